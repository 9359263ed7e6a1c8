#pragma once
#include "formats/DataFiles.h"
#include "platform/SafeNames.h"

#include <QList>
#include <QString>
#include <QStringList>

class TableStore;
class TextTable;
struct TeamSeasonPlace;

// Rival teams of a team-season: one folder per rival under the team-season's
// "Team_DataBase", named after the team, holding its pictures and its
// enciphered ".tdb" file (the team-season layout with the rival's values and,
// under #DEPORTISTAS#, its squad in records of 15 fields).
// HG_Equipos rows go: registered (Ref and name) -> loaded (Cargado "SI") ->
// changed (Modificado "SI") -> written (Modificado emptied).

// Registers every subfolder of the rivals folder as a rival row (from row 2,
// in the first row whose Ref and name are empty), except the own team's
// folder, names already registered and names that are no valid path part.
// Returns how many rows were added.
int RegisterRivalTeams(TextTable &teams, const QString &folder, const QString &ownTeam);

// Names that differ only in letter case name one rival, as they name one
// folder where the data folder came from: the name under which the
// team-season keeps a rival named like `name` (its folder's own name, the
// name as given when kept so), or empty when it keeps none.
QString KeptRivalName(const TeamSeasonPlace &place, const QString &name);

// Makes the folder of rival `name` (and the rivals folder above it). The
// rival's file takes the name too, with ".tdb": a name too long for that file
// is refused before anything is made, so that no rival is kept whose data
// could never be written; so is a name like a kept rival's in other letters
// (KeptRivalName), which would make a second folder for one rival. None
// when made or there already; otherwise why, with the path and the system's
// words in *detail.
FolderFailure MakeRivalFolder(const TeamSeasonPlace &place, const QString &name, QString *detail = nullptr);

// What a name typed for a team stands for, by the one rule of every window
// that makes rivals (the teams dialog, the fixture page, the set-up wizard
// and the report wizard).
enum class TeamNameKind {
    None,        // empty, or blanks only
    OwnTeam,     // the own team's name, letter case aside: never a rival
    KeptRival,   // a rival the team-season keeps (its folder), letter case aside
    NewRival,    // a name a new rival may take
    Placeholder, // what a new rival is called until it is named ("Nuevo Equipo"): never a new rival's name
    Refused,     // no folder, or no field of a record, can hold it
};
struct TeamNameReading {
    TeamNameKind kind = TeamNameKind::None;
    QString name; // trimmed; the own team's or the kept rival's own spelling
};
TeamNameReading ReadTeamName(const TeamSeasonPlace &place, const QString &typed);

// Files rival `name` in `teams` and returns its row: the row that already
// names it (from row 2), else `row` when given (a new rival's own row),
// else the first free row from row 2, the table growing when it has none.
// The row gets its Ref and the name; a row not read yet also the default
// colours; it is marked loaded and changed, so the next save writes the
// rival's file (a rival read keeps its values).
int FileRivalRow(TextTable &teams, const QString &name, int row = -1);

// Reads a rival's file into its HG_Equipos row and its players into
// HG_Jugadores (its earlier players removed first), and marks it loaded. A
// rival without a file gets the default colours and is marked loaded and
// changed, so that the next save writes it. False (row not marked loaded,
// the reason in *error) when the file cannot be read or deciphered, when it
// holds nothing of a rival's file (neither its "#TDB#" line nor its squad
// section: another file that deciphers), or when the table has no row for
// the team. *fault tells what kept a file from being read (none for one of
// another kind).
bool LoadRivalTeamFile(const QString &name, TableStore &store, const TeamSeasonPlace &place,
                       QString *error = nullptr, ReadFault *fault = nullptr);
// The same into the tables given (the teams dialog reads rivals into its
// own copies): the teams table, the players table and the text buffer.
bool LoadRivalTeamFile(const QString &name, TextTable &teams, TextTable &players, QStringList &buffer,
                       const TeamSeasonPlace &place, QString *error = nullptr, ReadFault *fault = nullptr);

// The text of a rival's file from its HG_Equipos row and its players.
QStringList RivalTeamText(const TableStore &store, int row, const TeamSeasonPlace &place);

// Writes the rival file of HG_Equipos row `row` (its folder must exist),
// its text kept in MemoDatosEquipoTemp as the program always has: refused,
// the old file kept, when the rival's reader would not take the text back
// (neither its "#TDB#" line nor its squad) or a player's record would not
// read back into the player's fields.
WriteResult WriteRivalTeamFile(TableStore &store, int row, const TeamSeasonPlace &place, QString *error = nullptr);

// A rival changed whose file could not be read: its changes are not
// written (the file is kept as it is). Its name and what kept the file from
// being read (none for a file of another kind).
struct UnreadableRival {
    QString name;
    ReadFault fault;
};

// Writes the file of every rival row (never the own team's) that is named,
// loaded and changed, creating its folder when missing, and empties its
// Modificado mark. A rival that
// cannot be written keeps its mark; its failure is logged and listed in
// *failures (its file, or its name when it can have none, and why). A rival
// changed but never read, because its file cannot be, is listed in
// *unreadable. Returns how many files were written.
int SaveModifiedRivalTeams(TableStore &store, const TeamSeasonPlace &place, QList<FileNotSaved> *failures = nullptr,
                           QList<UnreadableRival> *unreadable = nullptr);

// Whether a rival row holds changes the save above writes and its file does
// not have yet: a save that could not write it left it so.
bool RivalChangesUnwritten(const TableStore &store, const TeamSeasonPlace &place);

// Colour of a rival that has no file yet.
inline constexpr QStringView kRivalDefaultColor = u"$00F7F7F7";
// HG_Equipos: row 1 is the own team, rivals have rows 2 onward.
inline constexpr int kFirstRivalRow = 2;
