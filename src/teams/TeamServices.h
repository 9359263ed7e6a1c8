#pragma once
#include "platform/RichTree.h" // TreeItemRole: tree items keep their icon numbers in its roles

#include <QList>
#include <QString>

#include "teams/RivalTeams.h"

class QComboBox;
class QTreeWidget;
class TextTable;
struct TeamSeasonPlace;

// The main window's services over the table store and the data folders for
// the boxes and trees of the other windows. They keep no state: each reads
// the tables or folders and fills the controls it is given.

// The own-team names of the team-season folders under root + "Teams/".
// Mode 1 from the teams dialog: an empty list turns its header into "Crear
// Equipo y Temporada".
void ListTeamFolders(int mode, const QString &root, QComboBox *combo);
// The seasons of `team`, the last one selected.
void ListTeamSeasons(const QString &root, const QString &team, QComboBox *combo);
// The competition types of HG_Competiciones: combo items and (when given) one
// root per competition in the tree, with its colour swatch.
void FillCompetitionList(QTreeWidget *tree, QComboBox *combo);
// The opponents of the open team-season into the home combo (own team first,
// then a separator line) and its copy into the away combo (may be null); the
// competition names into their combo when asked.
void FillRivalLists(bool competitions, bool rivalFolders, bool calendar, QComboBox *competitionsCombo,
                    QComboBox *home, QComboBox *away);
// The user profiles, sorted.
void ListUserProfiles(QComboBox *combo);
// Makes the folder of the new rival `name` of the team-season at `place`
// (MakeRivalFolder). When it cannot be made the reason goes to the log under
// `logCode` and the user is told why (a name too long for the rival's file
// among the reasons); false then, and no rival is to be kept.
bool MakeNewRivalFolder(const TeamSeasonPlace &place, const QString &name, const QString &logCode);

// The one way a window makes a rival, by ReadTeamName's rule. Both say a
// refused name with its reason (LangText 9530) and make nothing of it; a
// folder that cannot be made is said too (MakeNewRivalFolder).
//
// An opponent typed (the fixture page's crests, the set-up wizard's teams,
// the report wizard's crests): a kept rival is that rival (the row naming it
// in `teams` read from its file when it is not yet); a new name is made a
// rival after the question "Se creará en la base de datos un nuevo Equipo
// denominado" (its folder, and its row in `teams` filed to be written). The
// reading: OwnTeam and None as read; KeptRival, and NewRival once made;
// Refused for a refused name, a "Cancel" or a folder not made.
TeamNameReading TakeOpponent(const TeamSeasonPlace &place, TextTable &teams, const QString &typed,
                             const QString &logCode);
// A new rival's name, given where "+" made it (the teams dialog's rival
// list, the report wizard's addressees): only a name no team has is taken;
// a kept rival's or the own team's, letter case aside, is refused as taken
// (LangText 1109 to 1111). Its folder is made and it is filed in `teams`
// (FileRivalRow, `row` its own row when it has one). The placeholder given
// back changes nothing and says nothing. The row, or -1.
int NameNewRival(const TeamSeasonPlace &place, TextTable &teams, int row, const QString &typed,
                 const QString &logCode);

// One side of the set-up window: its call-up and squad trees, the players
// table they are filled from, and the busy flag kept while they are filled.
struct LineupTrees {
    QTreeWidget *callUp = nullptr;
    QTreeWidget *squad = nullptr;
    const TextTable *players = nullptr;
    bool *busy = nullptr;
};
// Fills the call-up tree (the team's root and, from an analysis record, the
// players called up in it) and the squad tree (the team's other players).
void FillLineupTrees(const LineupTrees &trees, const QString &team, const QString &analysisFile);

class QTreeWidgetItem;
// An item's image, selected image and state image (-1 none), showing the image.
void SetItemImages(QTreeWidgetItem *item, int image, int selected, int state = -1);
void SetItemBold(QTreeWidgetItem *item, bool bold);

// ---- Services the main window and the other windows call ----
// Scoreboard, subject buttons and squad limits of the video-analysis window
// for football.
void ConfigureScoreboardForSport();
// The signed-in user's pending clip jobs (0 with no user or on failure);
// lists them into the options window's export tree when it exists, and the
// jobs that cannot be exported (damaged) under it.
int ScanPendingClipExports();
// A job the last scan found damaged: wherever pending jobs are shown, it is
// named with why.
struct DamagedClipJob {
    QString path;
    QString reason;  // as the user is told it
    QString Line() const;       // the file's path, why, and that it is kept
    QString ShortLine() const;  // the file's name and why
};
QList<DamagedClipJob> DamagedClipJobList();
// The damaged jobs in the user's words, one line each after a title line;
// empty when the last scan found none.
QString DamagedClipJobsText();
// What the user is told when the last scan found no pending clip: that none
// is there, and the damaged jobs it found.
QString NoPendingClipsText();
// Repaints the team-coloured icons of ImageList_Eventos: mode 0 colours of
// the set-up window, 1 of the video-analysis window, 2 of the report teams.
void BuildTeamMarkerIcons(int mode);
// The set-up window laid out for a new technical report of `subtype`
// (1 rival, 2 game plan, 3 own team) and `kind` (2 multimedia, 0 not yet
// chosen), from the presets the caller set; over the main window.
void OpenNewReportSetup(int subtype, int kind);
