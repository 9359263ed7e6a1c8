#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/FileWrites.h"

class TableStore;
class TextTable;
struct TeamSeasonPlace;

// The analysis-record file (".lumos") of one match, window-free: one
// enciphered text in the match's folder under "Match_DataBase" whose path is
// column 8 of the match row. The plain text is made of tagged lines and
// sections; each section takes only the rows of its match (by the match's
// reference, column 0 of its row): the variables of HyperGrid_Lumo_Variables,
// the match-sheet rows of HG_ActaDigital after the kick-off, and the events
// of the event grid in grid order.

// The record's lines (each ended by CR LF when written) as of `savedAt`. The
// access key (column 17) is written as its verifier, never in clear.
QStringList BuildAnalysisFileText(const TableStore &store, const TextTable &events, int matchRow,
                                  const QDateTime &savedAt);

// The record's head as BuildAnalysisFileText writes it: its lines up to the
// variables section's tag, and the line of each of its five groups. What
// reads a record's head checks it against these alone, without the tables.
QStringList AnalysisRecordHeadLines(const TextTable &matches, int matchRow, const QDateTime &savedAt);
QString AnalysisRecordGroupLine(const TextTable &matches, int matchRow, int group);

// A team's notes for the match (match columns 46 and 47, "$"-joined lines)
// are kept on the team's "::EQUIPOn::" line, as a fourth field after the
// crest, only when they hold some text: the line of a team without notes
// keeps its three fields, as records without notes have always had them.
// True when `cell` is notes such a line holds.
bool HoldsTeamNotes(const QString &cell);

// Writes a record text enciphered and atomically to `path` (a stored path:
// "\" read as "/"); an existing file is replaced only by a whole one, and
// only by one that opens again: read back, the text must pass the loader's
// check of a record whole (ExamineRecord) and hold every line as written.
// False with the reason when it cannot be written; the old file is then
// intact.
WriteResult WriteAnalysisRecord(const QStringList &text, const QString &path, QString *error = nullptr);

// Rewrites the rival-team file of one team of a saved match from its
// HG_Equipos row and its players, creating its folder (inside the data
// folder only). Nothing happens (and success is returned) for the own team, a
// team without a row and a team whose row was never loaded (its file would
// lose what the row does not hold). The result says why the file was not
// written.
WriteResult SaveTeamDatabaseFile(TableStore &store, const TeamSeasonPlace &place, const QString &team,
                                 const QString &ownTeam, QString *error = nullptr);
