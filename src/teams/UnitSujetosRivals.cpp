// The teams dialog's rival page: the rival list (one entry per folder under
// the team-season's Team_DataBase), a rival's values read from its file when
// first shown, new rivals named in place, and rivals made from the fixture
// page's crests.
#include "teams/UnitSujetos.h"
#include "teams/UnitSujetosParts.h"

#include "analysis/Unit_Lumo.h"
#include "platform/FileDialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeNames.h"
#include "platform/SystemHelpers.h"
#include "app/ProgramState.h"
#include "app/ReadFaultText.h"
#include "platform/ClickLabel.h"
#include "widgets/SharedPictures.h"
#include "teams/RivalTeams.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "widgets/PictureControls.h"
#include "widgets/SaveFailures.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>
#include <QComboBox>
#include <QLabel>

using namespace SujetosParts;

namespace {
constexpr int kRivalImage = 51, kRivalSelectedImage = 52;
// Marks an entry "+" added: a rival that has a name only once the user gives one.
constexpr int kNewRivalRole = ItemStateImageRole + 1;

// A named competition type of international level (4 or more).
bool AnyInternationalCompetition(const TextTable &competitions)
{
    for (int row = 0; row < competitions.RowCount(); ++row)
        if (!competitions.Cell(1, row).trimmed().isEmpty() && competitions.Cell(4, row).trimmed().toInt() >= 4)
            return true;
    return false;
}
} // namespace

void TFormSujetos::LayoutRivalValuePanels(int left)
{
    // Rivals of a team that only plays at home share its country: the
    // short name then covers the country panel beside narrower colours.
    if (Form_Datos && AnyInternationalCompetition(Form_Datos->HG_Competiciones)) {
        MiniPanel_TempColor->setGeometry(left, 10, 130, 46);
        MiniPanel_Pais->setGeometry(left + 140, 10, 100, 46);
        MiniPanel_NCorto->setGeometry(left, 58, 240, 42);
        return;
    }
    MiniPanel_TempColor->setGeometry(left, 10, Panel_CampoJuego->width() / 2, 90);
    MiniPanel_Pais->setGeometry(left + 140, 10, 100, 46);
    const int shortLeft = MiniPanel_TempColor->geometry().right() + 7;
    MiniPanel_NCorto->setGeometry(shortLeft, 10, MiniPanel_Pais->geometry().right() + 1 - shortLeft, 90);
    MiniPanel_NCorto->raise();
}

QTreeWidgetItem *TFormSujetos::AddRivalEntry(const QString &name, int row)
{
    auto *item = new QTreeWidgetItem(TreeView_Competic, {name});
    item->setData(0, ItemDataRole, row);
    SetItemImages(item, kRivalImage, kRivalSelectedImage);
    item->setIcon(0, Pictures().ImageList_Color_Competic.Get(kRivalImage));
    // Only a new rival is named in place (AddRival), never a kept one,
    // whatever its name.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QString TFormSujetos::RivalKey(const QTreeWidgetItem *entry) const
{
    if (!entry)
        return {};
    return entry == UnnamedRivalEntry() ? kUnnamedRivalKey : entry->text(0);
}

void TFormSujetos::EditRivalName(QTreeWidgetItem *entry)
{
    if (!entry)
        return;
    if (entry != TreeView_Competic->currentItem())
        ShowRival(entry);
    TreeView_Competic->setFocus();
    TreeView_Competic->editItem(entry, 0);
}

bool TFormSujetos::NameShownRivalFirst()
{
    QTreeWidgetItem *unnamed = UnnamedRivalEntry();
    if (Mode() != 3 || !unnamed || unnamed != TreeView_Competic->currentItem())
        return false;
    EditRivalName(unnamed);
    return true;
}

void TFormSujetos::Btn_EquiposRivalesClick()
{
    if (!Form_Datos)
        return;
    Program().SujetosMode = 3;
    ShowSujetosMode(3);
    Panel_EPropio_Rivales->hide();
    Panel_Botones_FormSujetos->setProperty("Tag", 1);
    SetAcceptLook(true);
    BitBtnAceptarS->setEnabled(true);

    for (QPushButton *b : {Btn_Menu_Equipo, Btn_Menu_Equipo2})
        b->setText(LangText[9531]);
    // The page reset; the list alphabetical, its selection white on orange.
    Panel_Botones_FormSujetos->setProperty("Caption", QString());
    Panel_NivelCompetic->hide();
    ForgetSquad();
    ListsUpdating = true;
    TreeView_Competic->clear();
    TreeView_Competic->setDragDropMode(QAbstractItemView::NoDragDrop);
    TreeView_Competic->setStyleSheet(QStringLiteral(
        "QTreeWidget{background:white;} QTreeWidget::item:selected{background:#208FFF; color:white;}"));
    ShowTeamRow(-1);

    // One entry per rival folder (never the own team's, never a name no
    // folder may have); each rival has its row.
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    if (place.IsValid())
        RegisterRivalTeams(HG_Equipos, place.RivalsFolder(), place.ownTeam);
    const QStringList folders =
        place.IsValid() ? QDir(place.RivalsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)
                        : QStringList();
    for (const QString &name : folders) {
        if (name == place.ownTeam || !IsValidPathName(name))
            continue;
        const int row = HG_Equipos.FindRow(TableStore::TeamName, name, kFirstRivalRow);
        AddRivalEntry(name, qMax(0, row));
    }
    TreeView_Competic->sortItems(0, Qt::AscendingOrder);
    ListsUpdating = false;
    if (TreeView_Competic->topLevelItemCount() > 0) {
        ShowRival(TreeView_Competic->topLevelItem(0));
        if (TreeView_Competic->isVisible() && TreeView_Competic->isEnabled())
            TreeView_Competic->setFocus();
    }
}

void TFormSujetos::ShowRival(QTreeWidgetItem *entry)
{
    CommitShownRecord();
    {
        const QScopedValueRollback updating(ListsUpdating, true);
        if (TreeView_Competic->currentItem() != entry)
            TreeView_Competic->setCurrentItem(entry);
    }
    const bool squadShown = Panel_Botones_FormSujetos->property("Tag").toInt() == 2 && !PanelDatosSujeto->isHidden();
    if (!entry) {
        ShowTeamRow(-1);
        Panel_Botones_FormSujetos->setProperty("Caption", QString());
        ImageEscudoGrupo->setToolTip(QString());
        Image_BanderaPais->setToolTip(QString());
        if (squadShown)
            FillSquadTree(QString());
        return;
    }
    Panel_Botones_FormSujetos->setProperty("Caption", entry->text(0));
    HG_Equipos.SetCurrentRow(entry->data(0, ItemDataRole).toInt());
    HG_EquiposClick();
    if (squadShown)
        FillSquadTree(RivalKey(entry));
}

void TFormSujetos::HG_EquiposClick()
{
    const QTreeWidgetItem *entry = TreeView_Competic->currentItem();
    if (!entry || !Form_Datos)
        return;
    ShowTeamRow(-1);
    int row = HG_Equipos.CurrentRow();
    if (row < 1)
        return;
    QString unreadable;
    if (HG_Equipos.Cell(TableStore::TeamLoaded, row).isEmpty()) {
        QString why;
        ReadFault fault;
        const QString name = HG_Equipos.Cell(TableStore::TeamName, row);
        const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
        if (!LoadRivalTeamFile(name, HG_Equipos, HG_Jug_FormSuj, MemoDatosEquipoTemp, place, &why, &fault)) {
            WriteLog(QStringLiteral("Exception: CARG3476 ") + why);
            // The file is there but cannot be read: it stays as it is, and
            // the user learns why nothing of the rival can be changed.
            if (QFileInfo(place.RivalFilePath(name)).isFile())
                unreadable = LangText[9950].arg(QDir::toNativeSeparators(place.RivalFilePath(name)),
                                                RefusedFileText(fault))
                             + QStringLiteral("\n\n") + LangText[9951].arg(Quoted(name));
        }
        row = HG_Equipos.CurrentRow();
    }
    ShowTeamRow(row);
    // Told once each time the rival is chosen (the page may show it twice).
    const QString shown = HG_Equipos.Cell(TableStore::TeamName, row);
    if (!unreadable.isEmpty() && shown != m_unreadableTold)
        ShowMessage(MsgIcon::Warning, unreadable, LangText[1014]);
    m_unreadableTold = unreadable.isEmpty() ? QString() : shown;
}

void TFormSujetos::TreeView_CompeticChange()
{
    const int mode = Mode();
    if (mode == 3) {
        // Another rival chosen: what the page shows is committed whatever
        // flag is up; a rebuild of the list shows its rival itself.
        CommitShownRecord();
        if (!ListsUpdating && TreeView_Competic->isVisible())
            ShowRival(TreeView_Competic->currentItem());
        return;
    }
    if (ListsUpdating || !TreeView_Competic->isVisible())
        return;
    const QTreeWidgetItem *entry = TreeView_Competic->currentItem();
    if ((mode != 0 && mode != 2) || CompetitionAdding || !entry || !Form_Datos)
        return;
    try {
        Form_Datos->HG_Competiciones.SetCurrentRow(entry->data(0, ItemDataRole).toInt());
        Form_Datos->HG_CompeticionesClick();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: COMP3213 ") + QString::fromLocal8Bit(e.what()));
    }
}

void TFormSujetos::AddRival()
{
    // One new rival waits for its name at a time: "+" goes back to it (two
    // under the one placeholder could not tell their squads apart).
    if (QTreeWidgetItem *waiting = UnnamedRivalEntry()) {
        EditRivalName(waiting);
        return;
    }
    CommitShownRecord();
    // The first free rival row (row 1 is the own team's); the table grows
    // when it has none.
    int row = HG_Equipos.FindEmptyRow(TableStore::TeamRef, TableStore::TeamName, kFirstRivalRow);
    if (row < kFirstRivalRow) {
        row = qMax(2, HG_Equipos.RowCount());
        HG_Equipos.SetRowCount(row + 1);
    }
    HG_Equipos.SetRow(row, {});
    HG_Equipos.SetCell(TableStore::TeamRef, row, QString::number(row));
    HG_Equipos.SetCell(TableStore::TeamName, row, kUnnamedRivalKey);
    for (int c : {TableStore::TeamColor1, TableStore::TeamColor2, TableStore::TeamColor3})
        HG_Equipos.SetCell(c, row, kRivalDefaultColor.toString());
    HG_Equipos.SetCell(TableStore::TeamLoaded, row, QStringLiteral("SI"));
    HG_Equipos.SetCell(TableStore::TeamModified, row, QStringLiteral("SI"));
    QTreeWidgetItem *entry = nullptr;
    {
        const QScopedValueRollback updating(ListsUpdating, true);
        entry = AddRivalEntry(LangText[302], row);
        entry->setData(0, kNewRivalRole, true);
        entry->setFlags(entry->flags() | Qt::ItemIsEditable);
    }
    ShowRival(entry);
    EditRivalName(entry);
}

QTreeWidgetItem *TFormSujetos::UnnamedRivalEntry() const
{
    for (int i = 0; i < TreeView_Competic->topLevelItemCount(); ++i) {
        QTreeWidgetItem *entry = TreeView_Competic->topLevelItem(i);
        if (entry->data(0, kNewRivalRole).toBool() && entry->text(0) == LangText[302])
            return entry;
    }
    return nullptr;
}

bool TFormSujetos::UnnamedRivalHoldsData(int row) const
{
    if (row < kFirstRivalRow)
        return false;
    for (int c : {TableStore::TeamCrest, TableStore::TeamCountry, TableStore::TeamWeb, TableStore::TeamShortName})
        if (!HG_Equipos.Cell(c, row).trimmed().isEmpty())
            return true;
    for (int c : {TableStore::TeamNotes, TableStore::TeamPitch}) {
        const QString memo = HG_Equipos.Cell(c, row);
        if (!QString(memo).remove(u'$').trimmed().isEmpty())
            return true;
    }
    for (int c : {TableStore::TeamColor1, TableStore::TeamColor2, TableStore::TeamColor3})
        if (HG_Equipos.Cell(c, row) != kRivalDefaultColor)
            return true;
    for (int r = 0; r < HG_Jug_FormSuj.RowCount(); ++r)
        if (HG_Jug_FormSuj.Cell(TableStore::PlayerTeam, r) == kUnnamedRivalKey)
            return true;
    return false;
}

bool TFormSujetos::NameUnnamedRivalFirst()
{
    QTreeWidgetItem *entry = UnnamedRivalEntry();
    if (!entry || !UnnamedRivalHoldsData(entry->data(0, ItemDataRole).toInt()))
        return false;
    if (ShowMessage(MsgIcon::Warning, LangText[9931], LangText[1014], QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::No)
        return false;
    EditRivalName(entry);
    return true;
}

QSet<int> TFormSujetos::UnnamedRivalRows() const
{
    QSet<int> rows;
    for (int i = 0; i < TreeView_Competic->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *entry = TreeView_Competic->topLevelItem(i);
        if (entry->data(0, kNewRivalRole).toBool() && entry->text(0) == LangText[302])
            rows.insert(entry->data(0, ItemDataRole).toInt());
    }
    return rows;
}

void TFormSujetos::TreeView_CompeticEdited(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const int mode = Mode();
    // A new rival's name is taken whatever flag is up (NameRival itself
    // tells a name given from the list's own changes).
    if (mode == 3)
        NameRival(item);
    else if ((mode == 0 || mode == 2) && !ListsUpdating)
        RenameCompetition(item);
}

void TFormSujetos::NameRival(QTreeWidgetItem *item)
{
    const QString placeholder = LangText[302];
    const int row = item->data(0, ItemDataRole).toInt();
    // The list also reports its icons and flags: only a name given to the
    // new rival still waiting for one counts.
    if (!item->data(0, kNewRivalRole).toBool() || row < kFirstRivalRow || item->text(0) == placeholder
        || HG_Equipos.Cell(TableStore::TeamName, row) != kUnnamedRivalKey)
        return;
    // Its squad, as the page shows it, is in the tables under the
    // placeholder before it takes the name.
    CommitShownRecord();
    const QString typed = item->text(0);
    const bool current = item == TreeView_Competic->currentItem();
    QDir::setCurrent(ProgramFolder());
    // The entry shows the placeholder again while a refusal is said (it is
    // not deleted here: the list is still sending its change).
    {
        const QScopedValueRollback updating(ListsUpdating, true);
        item->setText(0, placeholder);
    }
    if (NameNewRival(TForm_Datos::CurrentPlace(), HG_Equipos, row, typed, QStringLiteral("NUEQ3141")) < 0) {
        if (current)
            Panel_Botones_FormSujetos->setProperty("Caption", placeholder);
        TreeView_Competic->setFocus();
        return;
    }
    const QString name = HG_Equipos.Cell(TableStore::TeamName, row);
    m_editedTeams.insert(name);
    // What was typed for it while it had no name is the named rival's.
    for (TextTable *players : {&HG_Jug_FormSuj, &HG_Jug_EquipoActual})
        for (int r = 0; r < players->RowCount(); ++r)
            if (players->Cell(TableStore::PlayerTeam, r) == kUnnamedRivalKey)
                players->SetCell(TableStore::PlayerTeam, r, name);
    m_editedTeams.remove(kUnnamedRivalKey);
    if (m_squadTeam == kUnnamedRivalKey)
        m_squadTeam = name;
    {
        const QScopedValueRollback updating(ListsUpdating, true);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setText(0, name);
        TreeView_Competic->sortItems(0, Qt::AscendingOrder);
    }
    if (current)
        Panel_Botones_FormSujetos->setProperty("Caption", name);
    Btn_GuardarCambiosEquipos->setEnabled(true);
}

// ---------------------------------------------------------------- a rival made on the fixture page

void TFormSujetos::FixtureCrestPress(bool home)
{
    if (Mode() != 0 || !Form_Datos)
        return;
    QComboBox *side = home ? FCB_ELocal : FCB_EVisitante;
    QLabel *crest = home ? Img_EscudoEA : Img_EscudoEB;
    ClickLabel *caption = home ? LabelMiniPanel_EquipoLocal : LabelMiniPanel_EquipoVisitante;
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    const QString typed = side->currentText();
    const TeamNameKind kind = ReadTeamName(place, typed).kind;
    if (kind == TeamNameKind::None) {
        side->show();
        side->raise();
        side->setFocus();
        crest->setPixmap(Form_Datos->ImageEscudo_X_Defecto->pixmap());
        return;
    }
    // The own team has its crest on its own page.
    if (kind == TeamNameKind::OwnTeam || typed.startsWith(QStringLiteral("----")) || !place.IsValid())
        return;
    caption->setText(typed.trimmed());
    side->hide();
    if (home) {
        QDir::setCurrent(ProgramFolder());
        MakeFolderPath(place.MatchesFolder());
    }
    // The one way a typed opponent becomes a rival (a kept one, in other
    // letters too, is that rival: no second folder is made for it).
    const TeamNameReading rival =
        TakeOpponent(place, Form_Datos->HG_Equipos, typed, home ? QStringLiteral("ESCU3832") : QStringLiteral("ESCU3833"));
    if (rival.kind != TeamNameKind::KeptRival && rival.kind != TeamNameKind::NewRival) {
        OpenFixtureBox(side);
        return;
    }
    const QString name = rival.name;
    if (rival.kind == TeamNameKind::NewRival) {
        const QString homeText = FCB_ELocal->currentText(), awayText = FCB_EVisitante->currentText();
        FillRivalLists(false, true, true, nullptr, FCB_ELocal, FCB_EVisitante);
        FCB_ELocal->setCurrentText(homeText);
        FCB_EVisitante->setCurrentText(awayText);
    }
    if (side->currentText() != name)
        side->setCurrentText(name);
    caption->setText(name);
    // The crest picked, shown and copied into the rival's folder.
    const QString folder = place.RivalFolder(name);
    FileDialog *dialog = OpenPictureDialogSuj();
    dialog->FileName.clear();
    dialog->InitialDir = folder;
    if (!dialog->Execute(this) || !QFileInfo(dialog->FileName).isFile())
        return;
    const QString copy =
        TakePictureInto(dialog->FileName, folder, crest, home ? QStringLiteral("ESCU3832") : QStringLiteral("ESCU3833"));
    if (copy.isEmpty())
        return;
    crest->setToolTip(copy);
    // One of the page's edits, until its "Aceptar".
    m_fixtureCrests.insert(name, copy);
}
