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

// A name the team lists and folders can take: a valid folder name that
// never splits a ";"-separated record.
bool IsValidTeamName(const QString &name)
{
    return IsValidPathName(name) && !name.contains(u';') && !name.startsWith(u'.');
}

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
    // Only a new rival is named in place.
    if (name == LangText[302])
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    else
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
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
        QTreeWidgetItem *first = TreeView_Competic->topLevelItem(0);
        TreeView_Competic->setCurrentItem(first);
        HG_Equipos.SetCurrentRow(first->data(0, ItemDataRole).toInt());
        Panel_Botones_FormSujetos->setProperty("Caption", first->text(0));
        HG_EquiposClick();
        if (TreeView_Competic->isVisible() && TreeView_Competic->isEnabled())
            TreeView_Competic->setFocus();
    }
}

void TFormSujetos::HG_EquiposClick()
{
    const QTreeWidgetItem *entry = TreeView_Competic->currentItem();
    if (!entry || ListsUpdating || !Form_Datos)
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
    if (ListsUpdating || !TreeView_Competic->isVisible())
        return;
    const QTreeWidgetItem *entry = TreeView_Competic->currentItem();
    if (mode == 3) {
        if (!entry) {
            ImageEscudoGrupo->setToolTip(QString());
            Image_BanderaPais->setToolTip(QString());
            return;
        }
        Panel_Botones_FormSujetos->setProperty("Caption", entry->text(0));
        HG_Equipos.SetCurrentRow(entry->data(0, ItemDataRole).toInt());
        HG_EquiposClick();
        return;
    }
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
    ListsUpdating = true;
    ShowTeamRow(-1);
    // The first free rival row (row 1 is the own team's); the table grows
    // when it has none.
    int row = HG_Equipos.FindEmptyRow(TableStore::TeamRef, TableStore::TeamName, kFirstRivalRow);
    if (row < kFirstRivalRow) {
        row = qMax(2, HG_Equipos.RowCount());
        HG_Equipos.SetRowCount(row + 1);
    }
    HG_Equipos.SetRow(row, {});
    HG_Equipos.SetCurrentRow(row);
    HG_Equipos.SetCell(TableStore::TeamRef, row, QString::number(row));
    HG_Equipos.SetCell(TableStore::TeamName, row, LangText[302]);
    for (int c : {TableStore::TeamColor1, TableStore::TeamColor2, TableStore::TeamColor3})
        HG_Equipos.SetCell(c, row, kRivalDefaultColor.toString());
    HG_Equipos.SetCell(TableStore::TeamLoaded, row, QStringLiteral("SI"));
    HG_Equipos.SetCell(TableStore::TeamModified, row, QStringLiteral("SI"));
    QTreeWidgetItem *entry = AddRivalEntry(LangText[302], row);
    entry->setData(0, kNewRivalRole, true);
    TreeView_Competic->setCurrentItem(entry);
    TreeView_Competic->setFocus();
    Panel_Botones_FormSujetos->setProperty("Caption", LangText[302]);
    HG_Jug_EquipoActual.Clear(1);
    ShowTeamRow(row);
    ListsUpdating = false;
    TreeView_Competic->editItem(entry, 0);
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
    if (!item || ListsUpdating)
        return;
    const int mode = Mode();
    if (mode == 3)
        NameRival(item);
    else if (mode == 0 || mode == 2)
        RenameCompetition(item);
}

void TFormSujetos::NameRival(QTreeWidgetItem *item)
{
    const QString name = item->text(0).trimmed();
    const int row = item->data(0, ItemDataRole).toInt();
    // The list also reports its icons and flags: only a new name counts.
    if (name == LangText[302] || row < 1 || name == HG_Equipos.Cell(TableStore::TeamName, row))
        return;
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    const auto restoreNewEntry = [&] {
        ListsUpdating = true;
        item->setText(0, LangText[302]);
        TreeView_Competic->setCurrentItem(item);
        ListsUpdating = false;
        Panel_Botones_FormSujetos->setProperty("Caption", LangText[302]);
    };
    // The name becomes a folder and a field of the fixture records.
    if (!IsValidTeamName(name) || !place.IsValid()) {
        restoreNewEntry();
        ShowMessage(MsgIcon::Warning, LangText[9530], LangText[1014]);
        return;
    }
    // A name like a kept rival's, letter case aside, is that rival's.
    const QString folder = place.RivalFolder(name);
    if (QFileInfo::exists(folder) || !KeptRivalName(place, name).isEmpty()
        || name.compare(place.ownTeam, Qt::CaseInsensitive) == 0) {
        // The entry is "Nuevo Equipo" of the same row again (it is not
        // deleted here: the list is still sending its change).
        restoreNewEntry();
        ShowMessage(MsgIcon::Warning, LangText[1110] + u' ' + Quoted(name) + QStringLiteral(". ") + LangText[1111] + u'.',
                    LangText[1109]);
        TreeView_Competic->setFocus();
        return;
    }
    QDir::setCurrent(ProgramFolder());
    // A name too long for the rival's file is refused here: kept, its squad
    // could never be written.
    if (!MakeNewRivalFolder(place, name, QStringLiteral("NUEQ3141"))) {
        restoreNewEntry();
        return;
    }
    ListsUpdating = true;
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setText(0, name);
    TreeView_Competic->sortItems(0, Qt::AscendingOrder);
    TreeView_Competic->setCurrentItem(item);
    ListsUpdating = false;
    HG_Equipos.SetCell(TableStore::TeamName, row, name);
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
    QString name = side->currentText().trimmed();
    // A rival typed in other letters is the rival kept: its folder takes the
    // crest, and no second folder is made for it.
    if (const QString kept = KeptRivalName(TForm_Datos::CurrentPlace(), name); !kept.isEmpty() && kept != name) {
        name = kept;
        side->setCurrentText(name);
    }
    if (name.isEmpty()) {
        side->show();
        side->raise();
        side->setFocus();
        crest->setPixmap(Form_Datos->ImageEscudo_X_Defecto->pixmap());
        return;
    }
    // The own team has its crest on its own page.
    if (name == TForm_Datos::CurrentPlace().ownTeam || name.startsWith(QStringLiteral("----")))
        return;
    caption->setText(name);
    side->hide();
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    if (!place.IsValid())
        return;
    if (!IsValidTeamName(name)) {
        ShowMessage(MsgIcon::Warning, LangText[9530], LangText[1014]);
        OpenFixtureBox(side);
        return;
    }
    QDir::setCurrent(ProgramFolder());
    if (home)
        MakeFolderPath(place.MatchesFolder());
    const QString folder = place.RivalFolder(name);
    if (!QFileInfo(folder).isDir()) {
        // The analysis window's shortcuts wait while the question shows.
        if (Form_Lumo)
            TForm_Lumo::ModalBoxOpen = 1;
        const auto answer = ShowMessage(MsgIcon::Information, LangText[1203] + u' ' + Quoted(name) + u'.',
                                        LangText[1004], QMessageBox::Ok | QMessageBox::Cancel);
        if (Form_Lumo)
            TForm_Lumo::ModalBoxOpen = 0;
        if (answer != QMessageBox::Ok)
            return;
        if (!MakeNewRivalFolder(place, name, home ? QStringLiteral("ESCU3832") : QStringLiteral("ESCU3833"))) {
            OpenFixtureBox(side);
            return;
        }
        const QString homeText = FCB_ELocal->currentText(), awayText = FCB_EVisitante->currentText();
        FillRivalLists(false, true, true, nullptr, FCB_ELocal, FCB_EVisitante);
        FCB_ELocal->setCurrentText(homeText);
        FCB_EVisitante->setCurrentText(awayText);
        TextTable &teams = Form_Datos->HG_Equipos;
        int row = teams.FindRow(TableStore::TeamName, name, kFirstRivalRow);
        if (row < 0)
            row = teams.FindEmptyRow(TableStore::TeamRef, TableStore::TeamName, kFirstRivalRow);
        if (row < kFirstRivalRow) {
            row = qMax(2, teams.RowCount());
            teams.SetRowCount(row + 1);
        }
        teams.SetCurrentRow(row);
        teams.SetCell(TableStore::TeamRef, row, QString::number(row));
        teams.SetCell(TableStore::TeamName, row, name);
        for (int c : {TableStore::TeamColor1, TableStore::TeamColor2, TableStore::TeamColor3})
            teams.SetCell(c, row, kRivalDefaultColor.toString());
        teams.SetCell(TableStore::TeamLoaded, row, QStringLiteral("SI"));
        teams.SetCell(TableStore::TeamModified, row, QStringLiteral("SI"));
    }
    // The crest picked, shown and copied into the rival's folder.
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
    TextTable &teams = Form_Datos->HG_Equipos;
    const int row = teams.FindRow(TableStore::TeamName, name, kFirstRivalRow);
    // A rival not read yet is read first, so that the save writes all its values.
    if (row >= kFirstRivalRow && teams.Cell(TableStore::TeamLoaded, row).isEmpty())
        Form_Datos->LoadRivalTeamFile(name);
    if (row >= kFirstRivalRow) {
        teams.SetCurrentRow(row);
        teams.SetCell(TableStore::TeamCrest, row, copy);
        teams.SetCell(TableStore::TeamModified, row, QStringLiteral("SI"));
    }
}
