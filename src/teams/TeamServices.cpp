/*
 * Fills the lists, trees and combo boxes of the team, options and analysis windows, and files
 * rival teams the user names for the first time. The callers hand over most of the widgets; their
 * contents come from folders on disk, from the tables of Form_Datos or from its team-season text,
 * Memo_Temporal_Equipo. Typed team names pass through ReadTeamName, and a name it finds new gets
 * its folder first and its table row second. The scan for pending clips keeps the damaged jobs it
 * met in one shared list, which the text functions below read, so their answers are those of the
 * latest scan.
 */
#include "teams/TeamServices.h"
#include "platform/SafeNames.h"
#include "setup/UnitConfig.h"

#include "analysis/Unit_Lumo.h"
#include "options/UnitOptions.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "widgets/PictureControls.h"
#include "formats/Colors.h"
#include "app/ErrorLog.h"
#include "app/FolderMessages.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "pictures/EventIcons.h"
#include "pictures/ProceduralIcons.h"
#include "setup/AnalysisHandover.h"
#include "teams/AnalysisTeamBlock.h"
#include "teams/PendingClipJobs.h"
#include "teams/RivalTeams.h"
#include "teams/SquadRules.h"
#include "teams/TeamLists.h"
#include "teams/TeamMarkerIcons.h"
#include "teams/TeamSeasonText.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"
#include "platform/SystemHelpers.h"
#include "teams/UserOptions.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTreeWidget>
#include <QToolButton>

#include <array>
#include <memory>

// All three numbers are stored under roles in column 0, but only `image` is drawn here; `selected`
// and `state` wait there for whoever reads those roles.
void SetItemImages(QTreeWidgetItem *item, int image, int selected, int state)
{
    item->setData(0, ItemImageRole, image);
    item->setData(0, ItemSelectedImageRole, selected);
    item->setData(0, ItemStateImageRole, state);
    item->setIcon(0, Pictures().ImageList_Eventos.Get(image));
}

// Starts from the item's present font, so family and size stay and the weight alone changes.
void SetItemBold(QTreeWidgetItem *item, bool bold)
{
    QFont f = item->font(0);
    f.setBold(bold);
    item->setFont(0, f);
}

namespace {
// The user sees the team without its season ("Lions" for "Lions [2024]"), while `code` goes to the
// log alone, to tell which list failed.
void WarnCompetitionList(const QString &code)
{
    ShowMessage(MsgIcon::Warning, LangText[1213] + u' ' + TeamSeasonPlace::TeamOf(Program().TeamSeasonName) + u'.',
                LangText[1006]);
    WriteLog(QStringLiteral("Exception: ") + code);
}

// Searches every widget of the application, hidden ones included, and takes the first of the type.
// Null when there is none, so callers must test the result.
TForm_Options *OpenOptionsWindow()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *options = qobject_cast<TForm_Options *>(w))
            return options;
    return nullptr;
}

// Reads the colour from the panel's palette (Window role). The fallback serves a missing panel,
// not one that has kept its default colour.
QColor PanelColour(const QWidget *panel, const QColor &fallback)
{
    return panel ? panel->palette().color(QPalette::Window) : fallback;
}

} // namespace

// ---------------------------------------------------------------- lists

void ListTeamFolders(int mode, const QString &root, QComboBox *combo)
{
    if (!combo)
        return;
    combo->clear();
    combo->setCurrentText(QString());
    combo->addItems(TeamFolderNames(root));
    // In mode 1 an empty result is told on the panel of the window that holds the combo. The cast
    // gives null when that window is of another type, and then nothing is said.
    if (mode == 1 && combo->count() == 0)
        if (auto *dialog = qobject_cast<TFormSujetos *>(combo->window()))
            dialog->FlatPanelSujetos->setText(LangText[2107]);
}

void ListTeamSeasons(const QString &root, const QString &team, QComboBox *combo)
{
    if (!combo)
        return;
    // The combo's signals are blocked to the end of the function, so no handler runs for the
    // season selected below; the caller has to act on it. The last name is selected, and an empty
    // list gives index -1, which is no selection.
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItems(TeamSeasonNames(root, team));
    combo->setCurrentIndex(combo->count() - 1);
}

// The table row ties everything together: it is the swatch's index and the tree item's data. Rows
// without a name are skipped but keep their number. With names in rows 0 and 2 only, the tree
// items carry 0 and 2 while the combo's entries stand at 0 and 1, so a combo index must not be
// used as a row.
void FillCompetitionList(QTreeWidget *tree, QComboBox *combo)
{
    if (combo) {
        combo->clear();
        combo->setCurrentText(QString());
    }
    if (tree) {
        tree->hide();
        tree->setUpdatesEnabled(false);
        tree->clear();
    }
    try {
        const TextTable &competitions = Form_Datos->HG_Competiciones;
        ImageList &swatches = Pictures().ImageList_Color_Competic;
        for (int row = 0; row < competitions.RowCount(); ++row) {
            const QString name = competitions.Cell(1, row);
            if (name.isEmpty())
                continue;
            if (combo)
                combo->addItem(name);
            // Replace needs an entry at this index, so the list is padded with empty pictures
            // first. With one swatch in it and row 2 next, two are added and the count becomes 3.
            while (swatches.Count() <= row)
                swatches.Add(QPixmap());
            const QImage swatch = DrawIcon16(10, Qt::white, Qt::white, TextToQColor(competitions.Cell(2, row)));
            swatches.Replace(row, QPixmap::fromImage(swatch));
            if (tree) {
                auto *item = new QTreeWidgetItem(tree, {name});
                item->setData(0, ItemDataRole, row);
                item->setData(0, ItemImageRole, row);
                item->setData(0, ItemSelectedImageRole, row);
                item->setIcon(0, swatches.Get(row));
                // Each new item becomes current in turn, which leaves the last competition
                // selected.
                tree->setCurrentItem(item);
            }
        }
    } catch (const std::exception &) {
        WarnCompetitionList(QStringLiteral("COMP2344 "));
    }
    // Stands after the catch so that a failed fill still gives the tree back visible and updating,
    // with the items added up to then.
    if (tree) {
        tree->setUpdatesEnabled(true);
        tree->show();
    }
}

// Returns true only when the folder was made without failure. Callers add the table row after
// that, so a failure here leaves the table as it was.
bool MakeNewRivalFolder(const TeamSeasonPlace &place, const QString &name, const QString &logCode)
{
    QString detail;
    const FolderFailure failure = MakeRivalFolder(place, name, &detail);
    if (failure == FolderFailure::None)
        return true;
    WriteLog(QStringLiteral("Exception: ") + logCode + u' ' + detail);
    ShowMessage(MsgIcon::Warning, FolderFailureMessage(failure, name, place.RivalsFolder(), detail), LangText[1014]);
    return false;
}

namespace {
void RefuseTeamName()
{
    // The analysis window's autosave and keys wait while the box is open.
    ModalBoxScope box;
    ShowMessage(MsgIcon::Warning, LangText[9530], LangText[1014]);
}
} // namespace

// The caller can go by the kind it gets back. None and OwnTeam return without a message or a
// change; a placeholder, a refused name, a cancelled question and a failed folder all come back as
// Refused. NewRival is returned only once both the folder and the row have been dealt with.
TeamNameReading TakeOpponent(const TeamSeasonPlace &place, TextTable &teams, const QString &typed,
                             const QString &logCode)
{
    TeamNameReading reading = ReadTeamName(place, typed);
    switch (reading.kind) {
    case TeamNameKind::None:
    case TeamNameKind::OwnTeam:
        return reading;
    case TeamNameKind::KeptRival: {
        // Its row, read from its file when it is not yet, so that a later
        // save writes all its values.
        int row = teams.FindRow(TableStore::TeamName, reading.name, kFirstRivalRow);
        // The rival is known but the table has no row for it, so the rivals' folder is registered
        // again and the row looked up a second time. It can still be -1, and the reading is
        // returned all the same.
        if (row < 0) {
            RegisterRivalTeams(teams, place.RivalsFolder(), place.ownTeam);
            row = teams.FindRow(TableStore::TeamName, reading.name, kFirstRivalRow);
        }
        // LoadRivalTeamFile belongs to Form_Datos and takes no table, so it is called only when
        // `teams` is that object's own table, compared by address. An empty TeamLoaded cell marks
        // a row whose file has not been read.
        if (row >= 0 && teams.Cell(TableStore::TeamLoaded, row).isEmpty() && Form_Datos
            && &teams == &Form_Datos->HG_Equipos)
            Form_Datos->LoadRivalTeamFile(reading.name);
        return reading;
    }
    case TeamNameKind::Placeholder:
    case TeamNameKind::Refused:
        RefuseTeamName();
        return {TeamNameKind::Refused, reading.name};
    case TeamNameKind::NewRival:
        break;
    }
    {
        // One scope covers the question and the message a failed folder may bring; it ends before
        // the row is filed.
        ModalBoxScope box;
        if (ShowMessage(MsgIcon::Information, LangText[1203] + QStringLiteral(" \"") + reading.name + QStringLiteral("\"."),
                        LangText[1004], QMessageBox::Ok | QMessageBox::Cancel)
            != QMessageBox::Ok)
            return {TeamNameKind::Refused, reading.name};
        // The current folder is shared by the whole process; setting it makes a relative path
        // resolve from the program's folder.
        QDir::setCurrent(ProgramFolder());
        if (!MakeNewRivalFolder(place, reading.name, logCode))
            return {TeamNameKind::Refused, reading.name};
    }
    // Reached only after the folder exists, so a cancelled or failed creation leaves no row
    // behind.
    FileRivalRow(teams, reading.name);
    return reading;
}

// Gives `row` the name of a rival that must be new, and returns what FileRivalRow answers, or -1
// when nothing was filed. Unlike TakeOpponent, it turns down a rival already kept and asks for no
// confirmation. An empty name or a placeholder ends it without a message.
int NameNewRival(const TeamSeasonPlace &place, TextTable &teams, int row, const QString &typed,
                 const QString &logCode)
{
    const TeamNameReading reading = ReadTeamName(place, typed);
    ModalBoxScope box;
    switch (reading.kind) {
    case TeamNameKind::None:
    case TeamNameKind::Placeholder:
        return -1;
    case TeamNameKind::Refused:
        ShowMessage(MsgIcon::Warning, LangText[9530], LangText[1014]);
        return -1;
    case TeamNameKind::OwnTeam:
        // The own team is no rival: said for what it is.
        ShowMessage(MsgIcon::Warning, LangText[9967].arg(u'"' + typed.trimmed() + u'"'), LangText[1014]);
        return -1;
    case TeamNameKind::KeptRival:
        // The name as typed: the user sees which name is taken.
        ShowMessage(MsgIcon::Warning,
                    LangText[1110] + QStringLiteral(" \"") + typed.trimmed() + QStringLiteral("\". ") + LangText[1111]
                        + u'.',
                    LangText[1109]);
        return -1;
    case TeamNameKind::NewRival:
        break;
    }
    QDir::setCurrent(ProgramFolder());
    if (!MakeNewRivalFolder(place, reading.name, logCode))
        return -1;
    return FileRivalRow(teams, reading.name, row);
}

// The name is read here first because the own team's folder comes from place.Folder(), while a
// rival's comes from RivalFolder. Any other name goes to TakeOpponent, which may ask the user and
// create the rival. If that is cancelled or refused, the owner returned is empty.
CrestOwner TakeCrestOwner(const TeamSeasonPlace &place, const QString &typed, const QString &logCode)
{
    if (!Form_Datos || !place.IsValid())
        return {};
    const TeamNameReading reading = ReadTeamName(place, typed);
    if (reading.kind == TeamNameKind::OwnTeam)
        return {true, reading.name, place.Folder()};
    const TeamNameReading rival = TakeOpponent(place, Form_Datos->HG_Equipos, typed, logCode);
    if (rival.kind != TeamNameKind::KeptRival && rival.kind != TeamNameKind::NewRival)
        return {};
    return {false, rival.name, place.RivalFolder(rival.name)};
}

// Does nothing for an owner without a folder, which is how a refused name from TakeCrestOwner
// passes through. The own team is saved at once; a rival is marked as modified and saved here only
// if `saveRival` says so.
void KeepTeamCrest(const CrestOwner &owner, const QString &copy, const QString &logCode, bool saveRival)
{
    if (!Form_Datos || owner.folder.isEmpty() || copy.isEmpty())
        return;
    TextTable &teams = Form_Datos->HG_Equipos;
    if (owner.own) {
        // Where the own team's page keeps it: the header names the file in
        // the team-season's folder.
        teams.SetCell(TableStore::TeamCrest, 1, copy);
        // The table keeps the full path and the header just the file name: a copy at "Teams/Lions
        // [2024]/crest.png" is written as "#SKD#crest.png".
        Form_Datos->Memo_Temporal_Equipo.SetHeader(TeamTags::SKD, QFileInfo(copy).fileName());
        Form_Datos->SaveTeamSeasonFileTelling(logCode);
        if (MainWindow() && MainWindow()->Desk_Calendario && MainWindow()->Desk_Calendario->ImageEscudoEquipo)
            LoadImageFile(copy, MainWindow()->Desk_Calendario->ImageEscudoEquipo);
        return;
    }
    const int row = teams.FindRow(TableStore::TeamName, owner.name, kFirstRivalRow);
    if (row < 0)
        return;
    teams.SetCurrentRow(row);
    teams.SetCell(TableStore::TeamCrest, row, copy);
    // With saveRival false the mark stays on the row and no file is written here.
    teams.SetCell(TableStore::TeamModified, row, QStringLiteral("SI"));
    if (saveRival)
        Form_Datos->SaveModifiedRivalTeams();
}

// Form_Datos must exist, as it is used without a test. If the opponents cannot be read, `names`
// stays empty and both combos still get the own team and the separator.
void FillRivalLists(bool competitions, bool rivalFolders, bool calendar, QComboBox *competitionsCombo,
                    QComboBox *home, QComboBox *away)
{
    // Override cursors are stacked, so this one needs the restore at the end. The two readings
    // catch their exceptions so that the function gets that far.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    const TeamSeasonText &text = Form_Datos->Memo_Temporal_Equipo;
    QStringList names;
    try {
        names = OpponentNames(text, place, calendar, rivalFolders);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: ERIV9838 ") + QString::fromLocal8Bit(e.what()));
    }
    if (competitions && competitionsCombo) {
        try {
            competitionsCombo->clear();
            competitionsCombo->addItems(CompetitionNames(text));
        } catch (const std::exception &) {
            WarnCompetitionList(QStringLiteral("ERIV9839 "));
        }
    }
    for (QComboBox *combo : {home, away}) {
        if (!combo)
            continue;
        combo->setUpdatesEnabled(false);
        combo->clear();
        combo->addItem(place.ownTeam);
        // The separator is an ordinary entry at index 1, so the opponents start at index 2.
        combo->addItem(QStringLiteral("------------------"));
        combo->addItems(names);
        combo->setUpdatesEnabled(true);
    }
    // Queued events run here, before the function returns, so other handlers may be called while
    // the wait cursor still shows.
    QCoreApplication::processEvents();
    QApplication::restoreOverrideCursor();
}

void ListUserProfiles(QComboBox *combo)
{
    if (!combo)
        return;
    combo->clear();
    combo->setCurrentText(QString());
    // The argument's type picks the overload that returns the names found under the data root;
    // this is no recursion.
    combo->addItems(ListUserProfiles(Program().DataRoot));
}

// Splits a team between two trees. The call-up tree takes the nodes stored in the analysis record
// under a bold root with the team's name; the squad tree takes the players of that team who are
// not among them. Without an analysis file, or with one that does not exist, the call-up is just
// the root and the whole squad goes to the other tree.
void FillLineupTrees(const LineupTrees &trees, const QString &team, const QString &analysisFile)
{
    if (team.isEmpty() || !trees.callUp || !trees.squad)
        return;
    // Raised until the trees are complete, so that the owner's handlers can tell this filling from
    // the user's changes. The early return above comes before it, so the flag is never left raised
    // there.
    if (trees.busy)
        *trees.busy = true;
    trees.callUp->setUpdatesEnabled(false);
    trees.squad->setUpdatesEnabled(false);
    // A record that cannot be opened, as the user is told it.
    QString refused;
    try {
        trees.callUp->clear();
        trees.squad->clear();
        auto *root = new QTreeWidgetItem(trees.callUp, {team});
        SetItemBold(root, true);
        if (!analysisFile.isEmpty()) {
            Form_Datos->MemoTemporal_ED.clear();
            Form_Datos->MemoVariablesLumo.clear();
            if (const QString path = NormalizeStoredPath(analysisFile); QFileInfo::exists(path)) {
                // Read as the loader reads it: a record it would refuse is
                // named with its line and why, and none of it is taken as
                // the team's call-up.
                RecordToOpen read = ReadRecordToOpen(path);
                if (!read.Ok()) {
                    // Filled before the throw, because the catch chooses its message by it: with
                    // text it shows the reason for this record, without it the general message.
                    refused = RecordRefusedText(LangText[1051], path, read);
                    throw std::runtime_error(read.log.toStdString());
                }
                Form_Datos->MemoVariablesLumo = std::move(read.lines);
                // A record without a block for this team gives an empty list, so the root stays
                // without children and no error is raised.
                for (const QString &node : ReadTeamBlock(Form_Datos->MemoVariablesLumo, team).value_or(QStringList()))
                    new QTreeWidgetItem(root, {node});
            }
        }
        // A refused record jumps past this loop, so the squad tree stays empty rather than listing
        // called-up players as free.
        if (const TextTable *players = trees.players) {
            for (int row = 0; row < players->RowCount(); ++row) {
                const QString id = players->Cell(1, row);
                if (id.isEmpty() || players->Cell(13, row) != team)
                    continue;
                bool called = false;
                // Compared by the name PlayerNodeName takes from the node, since the node's text
                // can hold more than the name. The loop stops at the first match.
                for (int i = 0; i < root->childCount() && !called; ++i)
                    called = PlayerNodeName(root->child(i)->text(0)) == id;
                if (called)
                    continue;
                // toInt gives 0 for an empty or non-numeric cell, and the number is then left out:
                // "7" shows as "[7] " and the name, "" or "0" as the name alone.
                const int number = players->Cell(2, row).toInt();
                auto *item = new QTreeWidgetItem(trees.squad, {number >= 1 ? u'[' + QString::number(number) + QStringLiteral("] ") + id : id});
                // The table row goes with the item, because skipped rows make its position in the
                // tree differ from its row.
                item->setData(0, ItemDataRole, row);
                SetItemImages(item, 153, 152);
            }
        }
        trees.callUp->expandAll();
        trees.callUp->setCurrentItem(root);
    } catch (const std::exception &e) {
        if (refused.isEmpty())
            ShowMessage(MsgIcon::Information, LangText[1051], LangText[1014]);
        else
            ShowMessage(MsgIcon::Warning, refused, LangText[1119]);
        WriteLog(QStringLiteral("Exception: ALIN3383 ") + QString::fromLocal8Bit(e.what()));
    }
    trees.callUp->setUpdatesEnabled(true);
    trees.squad->setUpdatesEnabled(true);
    if (trees.busy)
        *trees.busy = false;
}

// ---------------------------------------------------------------- main window services

void ConfigureScoreboardForSport()
{
    // Set before the test for the analysis window, so the limits hold even when the function
    // returns early.
    Program().CallUpLimit = 18;
    Program().StartersTeamA = 11;
    Program().StartersTeamB = 11;
    if (!Form_Lumo)
        return;
    // The glyphs are event icons no team colour or option changes: taken
    // when the window is made, so that a sign-in draws no icon list that no
    // window shows yet.
    struct SubjectButton {
        // A pointer to member names the button without needing a window, so this table can be
        // built before the window exists.
        QToolButton *TForm_Lumo::*button;
        // Picture and tag are kept apart because they can differ: the second button shows picture
        // 125 but carries tag 124.
        int glyph;
        int tag;
        QString hint;
    };
    const std::array<SubjectButton, 5> buttons = {{
        {&TForm_Lumo::BtnSujetos01, 113, 113, LangText[5422]},
        {&TForm_Lumo::BtnSujetos02, 125, 124, LangText[6516]},
        {&TForm_Lumo::BtnSujetos03, 168, 168, LangText[6528]},
        {&TForm_Lumo::BtnSujetos04, 158, 158, LangText[6520]},
        {&TForm_Lumo::BtnSujetos05, 162, 162, LangText[6521]},
    }};
    const QString possessionHint = LangText[9080];
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the width falls back to 1680, which leaves the pitch scale below unchanged.
    const int screenWidth = screen ? screen->geometry().width() : 1680;
    // The analysis window takes it now, or as soon as it is made, with the
    // pictures and texts of this moment.
    Form_Lumo.WhenMade([buttons, possessionHint, screenWidth](TForm_Lumo *lumo) {
        // The captures are copies, since this may run after the enclosing function has returned
        // and its locals are gone.
        for (const SubjectButton &b : buttons) {
            QToolButton *button = lumo->*b.button;
            button->setIcon(QIcon());
            button->setIcon(Pictures().ImageList_Eventos.Get(b.glyph));
            button->setProperty("Tag", b.tag);
            button->setToolTip(b.hint);
        }
        lumo->PanelBotonesSujetos->setProperty("Tag", 5);

        QWidget *team1 = lumo->PanelTW_Equipo1;
        // Leaves a gap between the panels equal to the first one's left margin: with x 8 and width
        // 200 the second starts at 216, 8 past the first one's right edge.
        lumo->PanelTW_Equipo2->move(team1->width() + 2 * team1->x(), team1->y());
        lumo->PanelInfo_TiempoPosesion->setToolTip(possessionHint);
        lumo->GraficaPeriodosTiempo_P->resize(195, lumo->GraficaPeriodosTiempo_P->height());
        lumo->PanelTiempo_P->resize(195 + 5, lumo->PanelTiempo_P->height());
        lumo->PitchScale = 0.6;
        lumo->PitchHeightFactor = 217;

        lumo->PanelEquipos_2->resize(lumo->PanelEquipos_2->width(), 200);
        // Scales with the screen: 0.6 at 1680 pixels, about 0.69 at 1920. Because 0.6 is assigned
        // afresh above, running this again does not multiply the factor twice.
        lumo->PitchScale = lumo->PitchScale * screenWidth / 1680.0;
        lumo->PanelMarcador_Ppal->raise();
        lumo->PanelBotonesPartido->raise();
    });
}

namespace {
// The damaged jobs the last scan found: each file with why, in the user's words.
QList<DamagedClipJob> &DamagedClipJobs()
{
    // One list for the whole run, made on first use. It is handed out by reference, so the scan
    // changes the very list the text functions read.
    static QList<DamagedClipJob> jobs;
    return jobs;
}

// A job that cannot be read is no pending clip: it is named, with why, in a
// box once in a run of the program (the list is scanned again and again),
// and wherever pending jobs are shown after that (DamagedClipJobList); its
// file is left as it is.
void TellDamagedClipJobs(const PendingClipScan &scan)
{
    // Outlives the call, unlike the list of damaged jobs, which is rebuilt on every scan. If one
    // scan finds A and the next finds A and B, the list then holds both but the second box names B
    // alone.
    static QSet<QString> named;
    QList<DamagedClipJob> &damaged = DamagedClipJobs();
    damaged.clear();
    QStringList lines;
    for (qsizetype i = 0; i < scan.damaged.size(); ++i) {
        const QString &path = scan.damaged.at(i);
        // value() gives an empty reason if there are fewer reasons than paths, where at() would
        // require the index to exist.
        damaged.append({path, scan.damagedReasons.value(i)});
        if (named.contains(path))
            continue;
        named.insert(path);
        lines << damaged.last().Line();
    }
    if (!lines.isEmpty())
        ShowMessage(MsgIcon::Warning, LangText[9847] + u'\n' + lines.join(u'\n'), LangText[1119]);
}
} // namespace

QString DamagedClipJob::Line() const
{
    // Both values go in with one arg() call, so a "%1" or "%2" inside the path is not taken for a
    // placeholder.
    return LangText[9950].arg(QDir::toNativeSeparators(path), reason);
}

QString DamagedClipJob::ShortLine() const
{
    return QFileInfo(path).fileName() + QStringLiteral(": ") + reason;
}

// Returns a copy, so a later scan does not change what the caller holds.
QList<DamagedClipJob> DamagedClipJobList()
{
    return DamagedClipJobs();
}

QString NoPendingClipsText()
{
    const QString damaged = DamagedClipJobsText();
    return damaged.isEmpty() ? LangText[9648] : LangText[9648] + QStringLiteral("\n\n") + damaged;
}

// Empty when the last scan found no damage; NoPendingClipsText relies on that to leave out the
// blank line and the heading.
QString DamagedClipJobsText()
{
    QStringList lines;
    for (const DamagedClipJob &job : DamagedClipJobs())
        lines << job.Line();
    return lines.isEmpty() ? QString() : LangText[9847] + u'\n' + lines.join(u'\n');
}

// Returns how many jobs could be read, including those whose video is missing; damaged ones are
// not counted. Without a signed-in user, or after a failure, it returns 0. An open options window
// also gets its clip tree rebuilt, but the count does not need that window.
int ScanPendingClipExports()
{
    // Emptied before the first return, so that after a sign-out or a failed scan no jobs of the
    // previous scan are still shown.
    DamagedClipJobs().clear();
    if (Program().CurrentUserName.isEmpty())
        return 0;
    TForm_Options *options = OpenOptionsWindow();
    try {
        const QString folder = ClipJobFolder(Program().DataRoot, Program().CurrentUserName);
        // These throws lead to the catch below, so both failures end in the same log entry and
        // message.
        if (folder.isEmpty())
            throw std::runtime_error("invalid user name");
        if (MakeFolderPath(folder) != FolderFailure::None)
            throw std::runtime_error("the job folder cannot be created");
        QTreeWidget *tree = options ? options->TV_ExportClips : nullptr;
        if (tree) {
            tree->clear();
            tree->setUpdatesEnabled(false);
            // Marks the tree as being rebuilt. It has to be lowered on the normal path and in the
            // catch alike.
            options->ClipTreeUpdating = true;
        }
        const PendingClipScan scan = ScanClipJobFolder(folder);
        // Must come before the options window is served: this call fills the list that the lines
        // and the text below are made from.
        TellDamagedClipJobs(scan);
        if (options) {
            QStringList lines;
            for (const DamagedClipJob &job : DamagedClipJobs())
                lines << job.ShortLine();
            options->ShowDamagedClipJobs(lines, DamagedClipJobsText());
        }
        if (tree) {
            for (const PendingClipJob &job : scan.jobs) {
                options->ExportClip_TXT = job.record;
                QTreeWidgetItem *group = nullptr;
                // Looks for a group of the same name among those already added, so jobs of one
                // group share a node even when they do not follow one another.
                for (int i = 0; i < tree->topLevelItemCount() && !group; ++i)
                    if (tree->topLevelItem(i)->text(0) == job.group)
                        group = tree->topLevelItem(i);
                if (!group) {
                    group = new QTreeWidgetItem(tree, {job.group});
                    group->setData(0, ItemDataRole, 0);
                    SetItemImages(group, 0, 0);
                    SetItemBold(group, true);
                    group->setForeground(0, Qt::black);
                }
                tree->setCurrentItem(group);
                auto *clip = new QTreeWidgetItem(group, {job.name});
                // The job's number stays with the item, so the sort below cannot separate a clip
                // from its record.
                clip->setData(0, ItemDataRole, job.number);
                if (job.videoExists) {
                    SetItemImages(clip, 3, 4, 8);
                    clip->setForeground(0, Qt::black);
                } else {
                    SetItemImages(clip, 7, 7, 11);
                    clip->setForeground(0, Qt::gray);
                    // Greyed for a reason the list says: its video is not there.
                    clip->setToolTip(0, job.reason);
                }
                tree->setCurrentItem(clip);
            }
            // The list reads by text (folders, and the clips in each), in
            // whatever order the jobs were numbered.
            tree->sortItems(0, Qt::AscendingOrder);
            tree->setUpdatesEnabled(true);
            options->ClipTreeUpdating = false;
        }
        return int(scan.jobs.size());
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: CLCE8332 ") + QString::fromLocal8Bit(e.what()));
        ShowMessage(MsgIcon::Warning, QStringLiteral("Error code: CLCE8332"), QStringLiteral("Error"));
        // `tree` is local to the try block, so the widget is reached through `options` again to
        // undo the paused updates and the flag.
        if (options) {
            options->TV_ExportClips->setUpdatesEnabled(true);
            options->ClipTreeUpdating = false;
        }
        return 0;
    }
}

// Settles the two team colours now and leaves the drawing to the picture list. Mode 1 takes the
// colours of the analysis window's panels, mode 0 those chosen in the set-up; any other mode, or
// no window yet, gives green and blue. The colours are copied, so a later change shows only after
// another call.
void BuildTeamMarkerIcons(int mode)
{
    const QColor green(0x00, 0x80, 0x00), blue(0x00, 0x00, 0xFF);
    QColor a = green, b = blue;
    // An analysis window not made yet has these first colours and no chosen ones.
    const TForm_Lumo *lumo = Form_Lumo.Existing();
    if (mode == 1 && lumo) {
        a = PanelColour(lumo->PanelColorJ1_P, green);
        b = PanelColour(lumo->PanelColorJ2_P, blue);
    } else if (mode == 0 && lumo) {
        // The colours the set-up window chose for its sides.
        if (lumo->TeamColors[0].isValid())
            a = lumo->TeamColors[0];
        // Each side is tested on its own, so one chosen colour can stand beside the other side's
        // default.
        if (lumo->TeamColors[1].isValid())
            b = lumo->TeamColors[1];
    }
    // Drawn when a window first takes a picture from the list.
    Pictures().ImageList_Eventos.Defer([a, b](ImageList &list) {
        // The list holds a picture for every icon number the windows name.
        for (int i = list.Count(); i < kEventIconCount; ++i)
            list.Put(i, QPixmap::fromImage(EventIcon16(i)));
        // Runs after the padding, so the markers replace pictures already in the list. If drawing
        // them fails, the event icons put there remain.
        try {
            for (const TeamMarkerIcon &icon : TeamMarkerIcons(a, b))
                list.Replace(icon.index, QPixmap::fromImage(icon.image));
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Exception: ACTU7291 ") + QString::fromLocal8Bit(e.what()));
        }
    });
}


void OpenNewReportSetup(int subtype, int /*kind*/)
{
    // The opener has set ConfigMode 13 and the report window's presets; the
    // user still chooses the kind, and the preset subtype skips the
    // addressee page.
    {
        // The inner block destroys the window as soon as it closes, so its memory is already
        // released when TrimWorkingSet runs.
        std::unique_ptr<TFormConfig> setup(new TFormConfig(MainWindowWidget()));
        // Set before ShowConfigMode, so the preset is in place when the pages are prepared.
        setup->ReportSubtype = subtype;
        setup->ShowConfigMode(13);
        setup->exec();
    }
    TrimWorkingSet();
}
