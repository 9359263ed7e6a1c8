// The two sides of the match: choosing or creating each team, its colour,
// crest, short name and country flag on the match-data page, and the teams
// page that shows one side at a time with its observations.
#include "setup/UnitConfig.h"
#include "platform/SafeNames.h"
#include "setup/UnitConfigParts.h"
#include "setup/SetupRules.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "platform/ClickLabel.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemHelpers.h"
#include "app/ProgramState.h"
#include "teams/TeamSeasonText.h"
#include "teams/RivalTeams.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "widgets/PictureControls.h"
#include "widgets/TextFilters.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>
#include <QFrame>
#include <QLabel>

using namespace ConfigParts;

namespace {
// Fallback colours that Side() hands out as defaultColour. They are used for a side whose team is
// unknown or whose box was emptied, and as the fallback passed to TextToQColor for a team's
// recorded colour.
const QColor kHomeColour(0x00, 0xCE, 0x00); // $0000CE00
const QColor kAwayColour(0x00, 0x00, 0xFF); // clBlue
// Background of the tree panel of the side that is not on show on the teams page; the side on show
// gets white.
const QColor kPageColour(0xF7, 0xF7, 0xF7);

// The `HG_Equipos` row of a team, searched from row 1 up to the first row
// without a Ref; -1 when none.
int teamRow(const QString &team)
{
    // The name is compared exactly, letter case included, so callers must pass the table's own
    // spelling. Form_Datos is dereferenced unchecked here, and the callers test it first. A row
    // lying beyond a gap in the Ref column is not found.
    const TextTable &teams = Form_Datos->HG_Equipos;
    for (int r = 1; r < teams.RowCount() && !teams.Cell(TableStore::TeamRef, r).isEmpty(); ++r)
        if (teams.Cell(TableStore::TeamName, r) == team)
            return r;
    return -1;
}

QString firstLine(const QPlainTextEdit *memo)
{
    // A text block ends at a line break, so later lines of the memo are left out; an empty memo
    // gives an empty string.
    return memo->document()->firstBlock().text();
}
} // namespace

// ---------------------------------------------------------------- sides

TFormConfig::SideParts TFormConfig::Side(int side) const
{
    // The values fill SideParts by position, so both lists must keep the order of its fields.
    // Sides count from 1 here and any number other than 2 means the home side. The struct holds
    // pointers to the form's own widgets, so changing one through it changes the form.
    if (side == 2)
        return {FCB_ConfigEVisitante, Label_EquipoVisitante, Color_EB, PanelEscudo_EB, Image_Escud_EB,
                Label_NombreCorto_EB, NomCorto_EB, Image_Bandera_EB, Panel2_EquipoVisitante, TreeView_EquipoB,
                TreeView_EB_Plantilla, PanelTW_EquipoB, Separador_EB, MemoObsEquipoB, Btn_EquipoB, 2, kAwayColour};
    return {FCB_ConfigELocal, Label_EquipoLocal, Color_EA, PanelEscudo_EA, Image_Escud_EA, Label_NombreCorto_EA,
            NomCorto_EA, Image_Bandera_EA, Panel2_EquipoLocal, TreeView_EquipoA, TreeView_EA_Plantilla,
            PanelTW_EquipoA, Separador_EA, MemoObsEquipoA, Btn_EquipoA, 1, kHomeColour};
}

int TFormConfig::CurrentSide() const
{
    // ShowSideOnTeamsPage writes this tag. The result counts from 0, while Side(),
    // ChooseSideColour and ChooseCrest count from 1, hence the "+ 1" wherever it is passed on to
    // them.
    return TagOf(Panel_Equipo_No) == 1 ? 1 : 0;
}

// ---------------------------------------------------------------- choosing a team

void TFormConfig::SelectMatchTeam(const QString &team, int side)
{
    // An empty name leaves the side exactly as it was; giving a side back its defaults is the work
    // of TeamComboEmptied.
    if (team.isEmpty() || !Form_Datos)
        return;
    const SideParts s = Side(side);
    TextTable &teams = Form_Datos->HG_Equipos;
    int row = teamRow(team);
    // An empty TeamLoaded cell marks a team whose file has still to be read. The row is searched
    // again after the load, because an index taken before the table was filled cannot be relied
    // on.
    if (row >= 0 && teams.Cell(TableStore::TeamLoaded, row).isEmpty()) {
        Form_Datos->LoadRivalTeamFile(team);
        row = teamRow(team);
    }
    // The side's players: this team's rows of the squad table, copied anew
    // (rows of an earlier choice of the same team lose their team). They are
    // in place before the trees are filled, which point at them.
    TextTable &players = HG_Jug_EquiposConfig;
    // The old rows are blanked, not removed, so the other rows keep their numbers and the tree
    // items pointing at them stay right.
    for (int r = players.RowCount() - 1; r >= 0; --r)
        if (players.Cell(TableStore::PlayerTeam, r) == team)
            players.SetCell(TableStore::PlayerTeam, r, QString());
    if (row >= 0) {
        const TextTable &squad = Form_Datos->HG_Jugadores;
        // Whole rows are copied and appended at the end of the set-up's own table, so later edits
        // to players on this form go to the copy and not to the squad table.
        for (int r = 0; r < squad.RowCount(); ++r)
            if (squad.Cell(TableStore::PlayerTeam, r) == team)
                players.SetRow(players.AppendRow(), squad.Row(r));
    }

    // The label takes the text of the box here, not the team argument. No trees are filled on this
    // way, and the short-name box is shown so that a name can be typed.
    if (row < 0) {
        // A team the table does not know: the side's defaults.
        s.crest->setPixmap(Form_Datos->ImageEscudo_X_Defecto->pixmap());
        s.crest->setToolTip(QString());
        s.shortEdit->clear();
        s.shortLabel->clear();
        s.shortEdit->show();
        s.name->setText(s.combo->currentText());
        s.combo->hide();
        SetSwatch(s.colour, s.defaultColour);
        s.flag->clear();
        s.flag->setToolTip(QString());
        s.code->setToolTip(QString());
        return;
    }
    teams.SetCurrentRow(row);
    // The flag's tooltip doubles as the record of the chosen country. LangText[2172] stands for
    // "none yet" and stays if no country is found below; OpenCountryChooser reads it back in that
    // sense.
    s.flag->setToolTip(LangText[2172]);
    s.code->setToolTip(QString());
    // A team without a recorded colour leaves the swatch as it is; a recorded text goes through
    // TextToQColor with the side's default as fallback.
    if (const QString colour = teams.Cell(TableStore::TeamColor1, row); !colour.isEmpty())
        SetSwatch(s.colour, TextToQColor(colour, s.defaultColour));
    s.combo->setEditText(team);
    s.combo->hide();
    s.name->setText(team);
    // This call is handed the short-name label, whose text is read back below, so the short-name
    // box has to be filled after it.
    Form_Datos->ShowTeamCrest(team, s.crest, s.shortLabel);
    const QString crestFile = teams.Cell(TableStore::TeamCrest, row);
    // The crest's tooltip carries the path of its file, and stays empty unless that file exists on
    // disk.
    s.crest->setToolTip(QFileInfo(crestFile).isFile() ? crestFile : QString());
    s.shortEdit->setText(s.shortLabel->text());
    // The box appears just when the team has no short name; otherwise the label alone shows it.
    s.shortEdit->setVisible(s.shortLabel->text().isEmpty());
    const QStringList countries = CountryEntries();
    // Entry 0 of the country list is the blank one, so an index must be above 0 to name a country.
    if (const int country = CountryIndexOf(countries, teams.Cell(TableStore::TeamCountry, row)); country > 0) {
        s.flag->setPixmap(FlagPicture(country));
        s.flag->setToolTip(CountryNameOf(countries[country]));
        s.code->setToolTip(CountryCodeOf(countries[country]));
    }
    FillLineupTrees({s.callUp, s.squad, &players, &AddingPlayer}, team, QString());
    // This call counts sides from 0, so side 2 is passed as 1.
    RefreshTeamPlayerIcons(side - 1);
}

void TFormConfig::CommitTeamName(int side)
{
    // Turns what stands in the side's box into a settled team: the list's spelling is taken first,
    // then TakeOpponent decides whether the name is a kept rival, a new one or refused, and the
    // result is carried to the label, the call-up tree and the match row.
    const SideParts s = Side(side);
    QComboBox *combo = s.combo;
    ModalBoxFlag modal;
    // The list's spelling of a listed name.
    QString name = combo->currentText();
    // With "Rovers" in the list, a typed "rovers" becomes "Rovers" in the box and on the label.
    // The first match ends the search, and a name that is not listed goes on as typed.
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            name = combo->itemText(i);
            combo->setCurrentIndex(i);
            combo->setEditText(name);
            s.name->setText(name);
            break;
        }
    }
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    // The own team lives in the team-season folder itself, never as a rival;
    // any other name goes the one way a typed opponent becomes a rival.
    if (!name.isEmpty() && !name.startsWith(QStringLiteral("----")) && Form_Datos) {
        // Text beginning with four dashes is a list entry that names no team, so it does not get
        // this far; neither does an empty box.
        const TeamNameReading team = TakeOpponent(place, Form_Datos->HG_Equipos, name, QStringLiteral("NUEQ3142"));
        switch (team.kind) {
        case TeamNameKind::KeptRival:
        case TeamNameKind::NewRival:
            if (team.name != name) {
                // A rival kept under another spelling (letter case aside) is that rival.
                name = team.name;
                combo->setEditText(name);
                s.name->setText(name);
            }
            SetBoxColour(combo, kCommittedBox);
            combo->hide();
            // A rival made just now is missing from the lists filled earlier, so they are filled
            // again and the name is then selected by its place in the new list.
            if (team.kind == TeamNameKind::NewRival) {
                RefillTeamLists();
                combo->setCurrentIndex(combo->findText(name));
                combo->setEditText(name);
            }
            break;
        case TeamNameKind::Refused:
            // Refused (said), or not wanted: neither folder nor row; the box waits.
            combo->setEditText(QString());
            combo->show();
            combo->setFocus();
            break;
        // Other kinds need nothing of their own; the common steps below still run for them.
        default:
            break;
        }
    }
    // On every way: the label, the team picked up, the call-up's root and
    // the match row.
    s.name->setText(combo->currentText());
    TeamComboChange(side);
    // The root keeps its old caption when the name is empty, as after a refusal, so the tree does
    // not end up with a nameless team node.
    if (QTreeWidgetItem *root = s.callUp->topLevelItem(0); root && !s.name->text().isEmpty())
        root->setText(0, s.name->text());
    if (Form_Datos) {
        TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
        // A table without a current row falls back to row 0, so the cells below are written to a
        // row index that is not negative.
        const int current = qMax(0, matches.CurrentRow());
        matches.SetCell(s.matchColumn, current, s.name->text());
        matches.SetCell(3, current, firstLine(Edit_Marcador));
    }
}

void TFormConfig::TeamComboEnterKey(int side)
{
    // Enter takes the choice in a fixed order: the label and the match row get the name,
    // SelectMatchTeam fills the side, and the box is hidden last because hiding it sets off the
    // commit, which reads the box again.
    const SideParts s = Side(side);
    BusyCursor busy;
    // A dashed entry is no team, so Enter on it falls back to the first entry of the list.
    if (s.combo->currentText().startsWith(QStringLiteral("----")) && s.combo->count() > 0) {
        s.combo->setCurrentIndex(0);
        s.combo->setEditText(s.combo->itemText(0));
    }
    BuildAnalysisFileName();
    const QString name = s.combo->currentText();
    s.name->setText(name);
    if (Form_Datos) {
        TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
        matches.SetCell(s.matchColumn, qMax(0, matches.CurrentRow()), name);
        const int row = teamRow(name);
        if (row >= 0 && Form_Datos->HG_Equipos.Cell(TableStore::TeamLoaded, row).isEmpty())
            Form_Datos->LoadRivalTeamFile(name);
    }
    // With an empty name this returns at once, so Enter on an empty box clears the label and the
    // match cell but leaves the side's players alone.
    SelectMatchTeam(name, side);
    if (QTreeWidgetItem *root = s.callUp->topLevelItem(0); root && !name.isEmpty())
        root->setText(0, name);
    // Hiding the combo leaves it, which commits a new name.
    s.combo->hide();
    if (side == 1 && PanelEscudo_EA->isVisible())
        PanelEscudo_EA->setFocus();
}

void TFormConfig::TeamComboEmptied(int side)
{
    // Puts the side's widgets on the match-data page back to a state without a team. The match row
    // and the copied players are not written here. The box is shown again because the label that
    // stood in for it is now empty.
    const SideParts s = Side(side);
    s.combo->setCurrentIndex(-1);
    if (Form_Datos)
        s.crest->setPixmap(Form_Datos->ImageEscudo_X_Defecto->pixmap());
    s.crest->setToolTip(QString());
    s.shortEdit->clear();
    s.shortLabel->clear();
    s.shortEdit->show();
    s.name->clear();
    s.combo->show();
    SetSwatch(s.colour, s.defaultColour);
    s.flag->setPixmap(FlagPicture(0));
    s.flag->setToolTip(QString());
    s.code->setToolTip(QString());
}

void TFormConfig::RefillTeamLists()
{
    // Filling the lists empties the boxes: each keeps the text it shows.
    QComboBox *boxes[] = {FCB_ConfigELocal, FCB_ConfigEVisitante, EditCompeticion};
    QStringList texts;
    for (QComboBox *b : boxes)
        texts << b->currentText();
    FillRivalLists(true, true, true, EditCompeticion, FCB_ConfigELocal, FCB_ConfigEVisitante);
    for (int i = 0; i < 3; ++i) {
        // findText gives -1 for a text that is no longer listed. Choosing an index also rewrites
        // the edit text, so the kept text is put back last; the other way round, a name typed
        // freely would be lost.
        boxes[i]->setCurrentIndex(boxes[i]->findText(texts[i]));
        boxes[i]->setEditText(texts[i]);
    }
}

void TFormConfig::Panel2_EquipoLocalClick()
{
    RefillTeamLists();
}

// ---------------------------------------------------------------- short names

void TFormConfig::Label_NombreCorto_EAClick()
{
    // On the match-data page a short name can be reopened just while IsNewAnalysis is 1. The
    // label's text is copied into the box first, so editing starts from what is shown.
    if (Program().IsNewAnalysis != 1)
        return;
    NomCorto_EA->setText(Label_NombreCorto_EA->text());
    OpenValueEditor(NomCorto_EA);
}

void TFormConfig::Label_NombreCorto_EBClick()
{
    if (Program().IsNewAnalysis != 1)
        return;
    NomCorto_EB->setText(Label_NombreCorto_EB->text());
    OpenValueEditor(NomCorto_EB);
}

void TFormConfig::Lab_NCorto_EquipoABClick()
{
    // The teams page has no IsNewAnalysis condition; its short name opens for editing at any time.
    EditNombreCortoEquipoAB->setText(Lab_NCorto_EquipoAB->text());
    OpenValueEditor(EditNombreCortoEquipoAB);
}

// ---------------------------------------------------------------- colours

void TFormConfig::Color_EAClick()
{
    ChooseSideColour(1, false);
}

void TFormConfig::Color_EBClick()
{
    ChooseSideColour(2, false);
}

void TFormConfig::PanelColor_EquipoABClick()
{
    ChooseSideColour(CurrentSide() + 1, true);
}

void TFormConfig::ChooseSideColour(int side, bool teamsPage)
{
    // Serves both pages. On the match-data page a side without a team gets its team box opened
    // instead of the colour dialog. Cancelling the dialog leaves the swatches and TeamColors as
    // they were.
    const SideParts s = Side(side);
    if (!teamsPage && s.name->text().isEmpty()) {
        OpenValueEditor(s.combo);
        return;
    }
    if (teamsPage)
        Panel_ElegirIconoEquipo->hide();
    QFrame *panel = teamsPage ? PanelColor_EquipoAB : s.colour;
    ColorDialog_Config->Color = SwatchColour(panel);
    if (!ColorDialog_Config->Execute(this))
        return;
    BusyCursor busy;
    ModalBoxFlag modal;
    const QColor chosen = ColorDialog_Config->Color;
    SetSwatch(panel, chosen);
    // TeamColors counts from 0: side 1 goes to entry 0 and side 2 to entry 1.
    if (Form_Lumo)
        Form_Lumo->TeamColors[side - 1] = chosen;
    if (!teamsPage)
        return;
    // A colour chosen on the teams page is copied to the match-data page at once, and the marker
    // and player icons are redrawn with it. The opposite way needs no copy here, as
    // ShowSideOnTeamsPage reads the side's swatch each time it shows a side.
    SetSwatch(s.colour, chosen);
    BuildTeamMarkerIcons(0);
    RefreshTeamPlayerIcons(side - 1);
}

// ---------------------------------------------------------------- crests

void TFormConfig::Image_Escud_EAMouseDown()
{
    ChooseCrest(1, false);
}

void TFormConfig::Image_Escud_EBMouseDown()
{
    ChooseCrest(2, false);
}

void TFormConfig::Image_Escudo_EABMouseDown()
{
    ChooseCrest(CurrentSide() + 1, true);
}

void TFormConfig::ChooseCrest(int side, bool teamsPage)
{
    if (!Form_Datos)
        return;
    // Finds whose crest it is, lets the user pick a picture, has it copied into that team's folder
    // and shows the copy. The early returns come before anything is shown or recorded.
    const SideParts s = Side(side);
    if (!teamsPage && s.combo->currentText().isEmpty() && s.name->text().isEmpty()) {
        OpenValueEditor(s.combo);
        return;
    }
    TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    const int match = qMax(0, matches.CurrentRow());
    // The name in the match row comes first and the label is the fallback; a name of blanks alone
    // counts as no team.
    QString team = matches.Cell(s.matchColumn, match);
    if (team.isEmpty())
        team = s.name->text();
    if (team.trimmed().isEmpty()) {
        if (!teamsPage)
            OpenValueEditor(s.combo);
        return;
    }
    const char *code = teamsPage ? (side == 1 ? "ESCU9302" : "ESCU9303") : (side == 1 ? "ESCA8802" : "ESCB8802");
    // The own team's crest lies in the team-season's folder and any other
    // team is a rival, taken the one way every window takes one.
    const CrestOwner owner = TakeCrestOwner(TForm_Datos::CurrentPlace(), team, QLatin1String(code));
    // An empty folder means there is nowhere to keep the picture, so the dialog is not opened.
    if (owner.folder.isEmpty())
        return;
    // The dialog opens where the side's crest lies, else in the team's folder.
    const QString recorded = matches.Cell(side == 1 ? 36 : 37, match);
    const QString initial = QFileInfo(recorded).isFile() ? QFileInfo(recorded).absolutePath() : owner.folder;
    // The team's folder is created just when the dialog is about to open in it; a crest already
    // recorded elsewhere opens its own folder instead.
    if (initial == owner.folder)
        MakeFolderPath(owner.folder);
    FileDialog *dialog = OpenPictureDialogSuj();
    // The dialog object is not made here and may still hold an earlier choice, so its file name is
    // cleared before it opens.
    dialog->FileName.clear();
    dialog->InitialDir = initial;
    if (!dialog->Execute(this))
        return;
    ModalBoxFlag modal;
    QLabel *shown = teamsPage ? Image_Escudo_EAB : s.crest;
    const QString copy = TakePictureInto(dialog->FileName, owner.folder, shown, QLatin1String(code));
    // An empty result means no copy was taken, and then neither the tooltip nor the list of picked
    // crests changes. On the teams page the picture is loaded into that page's label first and
    // then handed to the side's own crest.
    if (!copy.isEmpty()) {
        if (teamsPage)
            s.crest->setPixmap(Image_Escudo_EAB->pixmap());
        s.crest->setToolTip(copy);
    }
    // The teams page's crest is the match's alone; the match page's is the
    // team's, one of the set-up's edits: kept as every window keeps it by
    // the set-up's finish, asked about at its close, let go with it.
    if (teamsPage || copy.isEmpty())
        return;
    m_pickedCrests.push_back({owner.own, owner.name, owner.folder, copy, QLatin1String(code)});
    m_typed = true;
}

// ---------------------------------------------------------------- country chooser

void TFormConfig::Image_Bandera_EAClick()
{
    OpenCountryChooser(1);
}

void TFormConfig::Image_Bandera_EBClick()
{
    OpenCountryChooser(2);
}

void TFormConfig::Image_IconoEquipoABClick()
{
    OpenCountryChooser(0);
}

void TFormConfig::OpenCountryChooser(int tag)
{
    // The tag says whose flag is being chosen: 0 the side on the teams page, 1 or 2 a side on the
    // match-data page, 4 the selected player. A call while the chooser is open closes it, whatever
    // the tag.
    if (Panel_ElegirIconoEquipo->isVisible()) {
        Panel_ElegirIconoEquipo->hide();
        return;
    }
    QWidget *host = Panel_ElegirIconoEquipo->parentWidget();
    QLabel *flag = nullptr;
    if (tag == 1 || tag == 2) {
        const SideParts s = Side(tag);
        if (s.combo->currentText().isEmpty() || s.name->text().isEmpty())
            return;
        flag = s.flag;
        // Under the flag, centred on it, as wide as the competition block,
        // down to 5 pixels below the observations block.
        const int width = Panel_Competicion->width();
        const QPoint flagAt = flag->mapTo(host, QPoint(flag->width() / 2, flag->height()));
        const int bottom = Panel_Observaciones->mapTo(host, QPoint(0, Panel_Observaciones->height())).y() + 5;
        // In a host 1000 wide, with a block 300 wide and the flag centred at 100, the wanted left
        // edge of -50 becomes 0; the largest allowed is 700. The host must be at least as wide as
        // the block for these bounds to hold.
        const int left = qBound(0, flagAt.x() - width / 2, host->width() - width);
        // If the flag ends at 200 and the observations at 500, bottom is 505, the chooser starts
        // at 202 and is 303 high, so it ends at 505.
        Panel_ElegirIconoEquipo->setGeometry(left, flagAt.y() + 2, width, bottom - flagAt.y() - 2);
    } else if (tag == 0) {
        if (Label_Nombre_EquipoAB->text().isEmpty())
            return;
        flag = Image_IconoEquipoAB;
        QPlainTextEdit *memo = Side(CurrentSide() + 1).notes;
        // On the teams page the chooser covers exactly the observations memo of the side on show.
        Panel_ElegirIconoEquipo->setGeometry(QRect(memo->mapTo(host, QPoint()), memo->size()));
    } else if (tag == 4) {
        if (Label_Nombre_EquipoAB->text().isEmpty())
            return;
        flag = Image_BanderaPaisJug;
        // Under the player's flag from its left edge, two thirds of the
        // player panel wide, as high as the comment and the name panel.
        const QPoint at = flag->mapTo(host, QPoint(0, flag->height() + 2));
        const int width = PanelJugSelecc->width() * 2 / 3;
        // The height is cut to the room left below the flag, so the chooser does not run out of
        // its host.
        const int height = qMin(Comentario_Jug->height() + Panel_NombreApellidos->height(), host->height() - at.y());
        Panel_ElegirIconoEquipo->setGeometry(qBound(0, at.x(), host->width() - width), at.y(), width, height);
    } else {
        return;
    }
    // TreeView_BanderasDblClick reads this tag to know where the choice goes, so it must be set
    // before the chooser is shown.
    SetTag(Panel_ElegirIconoEquipo, tag);
    TreeView_Banderas->setGeometry(1, 1, Panel_ElegirIconoEquipo->width() - 2, Panel_ElegirIconoEquipo->height() - 2);
    const QStringList countries = CountryEntries();
    // The tree is filled once and reused while it holds 20 nodes or more. Node i stands for
    // countries[i] and FlagPicture(i), which lets a double click use the node's position as the
    // country index.
    if (TreeView_Banderas->topLevelItemCount() < 20) {
        TreeView_Banderas->clear();
        for (int i = 0; i < countries.size(); ++i) {
            auto *item = new QTreeWidgetItem(TreeView_Banderas, {i == 0 ? QString() : countries[i]});
            SetItemImages(item, i, i);
            item->setIcon(0, FlagPicture(i));
        }
    }
    // The flag's country preselected; else the empty first node.
    const QString hint = flag->toolTip();
    const bool named = tag == 0 ? !hint.isEmpty() : (!hint.isEmpty() && hint != LangText[2172]);
    if (named) {
        // The search skips the blank node 0. Nodes carry the whole entry while the tooltip carries
        // just the country's name, so each entry is reduced to its name before comparing.
        for (int i = 1; i < TreeView_Banderas->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = TreeView_Banderas->topLevelItem(i);
            if (CountryNameOf(item->text(0)) == hint) {
                TreeView_Banderas->setCurrentItem(item);
                break;
            }
        }
    } else if (TreeView_Banderas->topLevelItemCount() > 0) {
        TreeView_Banderas->setCurrentItem(TreeView_Banderas->topLevelItem(0));
    }
    Panel_ElegirIconoEquipo->show();
    Panel_ElegirIconoEquipo->raise();
    TreeView_Banderas->setFocus();
}

void TFormConfig::TreeView_BanderasDblClick()
{
    QTreeWidgetItem *item = TreeView_Banderas->currentItem();
    // No current item counts as the blank node, index 0. Past the index <= 0 returns below, item
    // is therefore not null.
    const int index = item ? TreeView_Banderas->indexOfTopLevelItem(item) : 0;
    const int tag = TagOf(Panel_ElegirIconoEquipo);
    if (tag == 4) {
        // The selected player's nationality: the whole entry.
        Image_BanderaPaisJug->setPixmap(FlagPicture(qMax(0, index)));
        if (index <= 0) {
            Image_BanderaPaisJug->setToolTip(LangText[2172]);
            return;
        }
        const int row = HG_Jug_EquiposConfig.CurrentRow();
        // A row without a PlayerRef is no player, so nothing is stored and the team is not marked
        // as modified. The cell gets the whole entry, whereas the tooltip gets just the name.
        if (!HG_Jug_EquiposConfig.Cell(TableStore::PlayerRef, row).isEmpty()) {
            HG_Jug_EquiposConfig.SetCell(3, row, item->text(0));
            MarkSideTeamModified();
        }
        Image_BanderaPaisJug->setToolTip(CountryNameOf(item->text(0)));
        Panel_ElegirIconoEquipo->hide();
        return;
    }
    // Tag 0 is turned into the side on show: with CurrentSide() at 1 it becomes side 2. Tags 1 and
    // 2 already are side numbers.
    const int side = tag == 0 ? CurrentSide() + 1 : tag;
    const SideParts s = Side(side);
    QLabel *flag = tag == 0 ? static_cast<QLabel *>(Image_IconoEquipoAB) : s.flag;
    flag->setPixmap(FlagPicture(qMax(0, index)));
    if (index <= 0) {
        // No country: the chooser stays for another choice.
        if (tag == 1 || tag == 2) {
            flag->setToolTip(LangText[2172]);
            s.code->setToolTip(QString());
        } else if (tag == 0) {
            flag->setToolTip(QString());
        }
        return;
    }
    const QString entry = item->text(0);
    // The country code is kept as the tooltip of the side's code widget, also when the choice was
    // made on the teams page.
    s.code->setToolTip(CountryCodeOf(entry));
    flag->setToolTip(CountryNameOf(entry));
    // The side's own flag shows the same country as the teams page's.
    if (tag == 0) {
        s.flag->setPixmap(flag->pixmap());
        s.flag->setToolTip(flag->toolTip());
    }
    Panel_ElegirIconoEquipo->hide();
}

void TFormConfig::TreeView_BanderasExit()
{
    Panel_ElegirIconoEquipo->hide();
}

// ---------------------------------------------------------------- teams page

void TFormConfig::Btn_EquipoAClick()
{
    ShowSideOnTeamsPage(0);
}

void TFormConfig::Btn_EquipoBClick()
{
    ShowSideOnTeamsPage(1);
}

void TFormConfig::ShowSideOnTeamsPage(int side)
{
    // The argument counts from 0, so side 0 gives Side(1) with Side(2) as the other, and side 1
    // gives Side(2) with Side(1).
    const SideParts s = Side(side + 1), other = Side(2 - side);
    // The tag is set before anything else, because the view handler clicked at the end asks
    // CurrentSide() which side to show.
    SetTag(Panel_Equipo_No, side);
    Label_Nombre_EquipoAB->setText(s.name->text());
    s.button->setChecked(true);
    s.button->raise();
    s.button->setStyleSheet(QStringLiteral("QPushButton{color:black; font-weight:bold;}"));
    other.button->setStyleSheet(QStringLiteral("QPushButton{color:grey;}"));
    // The rule names the frame by its object name, which keeps the border off the tree inside it,
    // itself a kind of QFrame.
    s.treePanel->setStyleSheet(QStringLiteral("QFrame#%1{background:white; border:1px solid black;}"
                                              "QTreeWidget{background:white;}")
                                   .arg(s.treePanel->objectName()));
    other.treePanel->setStyleSheet(QStringLiteral("QFrame#%1{background:%2; border:1px solid #c0c0c0;}"
                                                  "QTreeWidget{background:%2;}")
                                       .arg(other.treePanel->objectName(), kPageColour.name()));
    s.treePanel->raise();
    // The side's items as the match-data page shows them.
    EditNombreCortoEquipoAB->setVisible(!s.shortEdit->isHidden());
    EditNombreCortoEquipoAB->setText(s.shortEdit->text());
    Lab_NCorto_EquipoAB->setText(s.shortLabel->text());
    SetSwatch(PanelColor_EquipoAB, SwatchColour(s.colour));
    Image_Escudo_EAB->setPixmap(s.crest->pixmap());
    Image_IconoEquipoAB->setPixmap(s.flag->pixmap());
    Image_IconoEquipoAB->setToolTip(s.flag->toolTip());
    // isHidden reads the flag's own setting. isVisible would also be false whenever the match-data
    // page is not on screen, and the teams page would then lose its flag.
    Image_IconoEquipoAB->setVisible(!s.flag->isHidden());
    if (Form_Datos) {
        TextTable &teams = Form_Datos->HG_Equipos;
        // The name is tested as well, since an empty one could match an empty row and move the
        // table's current row there.
        if (const int row = teams.FindRow(TableStore::TeamName, s.name->text()); row >= 0 && !s.name->text().isEmpty())
            teams.SetCurrentRow(row);
    }
    if (s.callUp->isVisible())
        s.callUp->setFocus();
    other.callUp->clearSelection();
    // The focused call-up shows its team node as the chosen one: it is, so
    // that "+" adds to this side at once.
    if (s.callUp->selectedItems().isEmpty())
        if (QTreeWidgetItem *root = s.callUp->topLevelItem(0))
            s.callUp->setCurrentItem(root);
    PanelJugSelecc->hide();
    // The view on show, for the new side.
    QPushButton *down = Btn_Observaciones;
    for (QPushButton *b : {Btn_RecAlineacion, Btn_Posicionam})
        if (b->isChecked())
            down = b;
    // The observations are the view when neither of the other two buttons is down. Clicking the
    // button, though it may be checked already, runs its handler again and so brings up the new
    // side's content.
    down->click();
}

void TFormConfig::Btn_ObservacionesClick()
{
    Btn_Observaciones->setChecked(true);
    const int side = CurrentSide();
    // Each side has its own memo; the other one is hidden along with the two other views and the
    // player panel, so one view is on show at a time.
    QPlainTextEdit *shown = side == 0 ? MemoObsEquipoA : MemoObsEquipoB;
    QPlainTextEdit *hidden = side == 0 ? MemoObsEquipoB : MemoObsEquipoA;
    hidden->hide();
    Panel_PosicInicial->hide();
    Panel_RecAlineacion->hide();
    PanelJugSelecc->hide();
    shown->show();
    shown->raise();
    Panel_Escudo_EA->move(0, 0);
}

void TFormConfig::LayoutTeamsPage()
{
    // Each non-empty call-up's root in bold; the side on show keeps the keys.
    for (QTreeWidget *tree : {TreeView_EquipoA, TreeView_EquipoB})
        if (QTreeWidgetItem *root = tree->topLevelItem(0))
            SetItemBold(root, true);
    Btn_EquipoA->setText(LangText[2530]);
    Btn_EquipoB->setText(LangText[2531]);
    BtnInsertarJugador->show();
    // If the away tree should have the keys but is not visible, the home tree gets them, provided
    // it is visible itself.
    if (CurrentSide() == 1 && TreeView_EquipoB->isVisible())
        TreeView_EquipoB->setFocus();
    else if (TreeView_EquipoA->isVisible())
        TreeView_EquipoA->setFocus();
    // An empty name means no team is on show yet, so the home side is shown through its button.
    if (Label_Nombre_EquipoAB->text().isEmpty())
        Btn_EquipoA->click();
}

// ---------------------------------------------------------------- wiring

void TFormConfig::TeamBlockConnections()
{
    for (int side : {1, 2}) {
        // The handlers below capture s by value: it is local to one turn of the loop, and a
        // reference would dangle once the turn ends. The copied pointers still lead to the form's
        // widgets.
        const SideParts s = Side(side);
        const auto colourClick = side == 1 ? &TFormConfig::Color_EAClick : &TFormConfig::Color_EBClick;
        OnEventDo(s.colour, QEvent::MouseButtonRelease, [this, colourClick] { (this->*colourClick)(); });
        const auto crestDown = side == 1 ? &TFormConfig::Image_Escud_EAMouseDown : &TFormConfig::Image_Escud_EBMouseDown;
        OnEvent(s.crest, QEvent::MouseButtonPress, [this, crestDown](QEvent *) {
            (this->*crestDown)();
            return true;
        });
        // The crest's panel takes the keys under the pointer.
        OnEventDo(s.crest, QEvent::Enter, [s] {
            if (s.crestPanel->isVisible() && !s.crestPanel->hasFocus())
                s.crestPanel->setFocus();
        });
        s.crest->setMouseTracking(true);
        // The flag is kept as a plain QLabel, but the clicked signal belongs to ClickLabel. The
        // cast is unchecked, so both flags must be created as ClickLabel.
        connect(static_cast<ClickLabel *>(s.flag), &ClickLabel::clicked, this,
                side == 1 ? &TFormConfig::Image_Bandera_EAClick : &TFormConfig::Image_Bandera_EBClick);
        connect(s.shortLabel, &ClickLabel::clicked, this,
                side == 1 ? &TFormConfig::Label_NombreCorto_EAClick : &TFormConfig::Label_NombreCorto_EBClick);
        // A short name needs its team first.
        OnFocusEnter(s.shortEdit, [this, s] {
            if (s.name->text().isEmpty())
                OpenValueEditor(s.combo);
        });
        // The caption the match is written from follows the box.
        OnTextEdited(s.shortEdit, [s] { s.shortLabel->setText(s.shortEdit->text()); });
        // On leaving, a box with text hides and its label takes over; an empty one stays visible,
        // ready for a name.
        OnFocusExit(s.shortEdit, [s](QWidget *) {
            s.shortLabel->setText(s.shortEdit->text());
            s.shortEdit->setVisible(s.shortEdit->text().isEmpty());
        });
        // Enter commits the choice; Delete does nothing; an emptied box
        // gives the side back its defaults.
        OnEvent(s.combo, QEvent::KeyPress, [this, side](QEvent *e) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                TeamComboEnterKey(side);
                return true;
            }
            // True ends the key's handling, which is how Delete is swallowed; other keys go on to
            // the box as usual.
            return key == Qt::Key_Delete;
        });
        // The release is used because the box already holds its new text by then. The visibility
        // test keeps a box that Enter has hidden from resetting its side.
        OnEvent(s.combo, QEvent::KeyRelease, [this, s, side](QEvent *) {
            if (s.combo->currentText().isEmpty() && s.combo->isVisible())
                TeamComboEmptied(side);
            return false;
        });
    }
    Panel2_EquipoLocal->setCursor(Qt::PointingHandCursor);
    OnEventDo(Panel2_EquipoLocal, QEvent::MouseButtonRelease, [this] { Panel2_EquipoLocalClick(); });
}
