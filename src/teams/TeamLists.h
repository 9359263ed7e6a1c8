#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

class TextTable;
class TeamSeasonText;
struct TeamSeasonPlace;

// The lists the team windows offer in their boxes, read from the data
// folders and the open team-season's text. Window-free.

// The distinct own-team names of the team-season folders under
// DataRoot + "Teams/" ("team [season]"), in listing order. Folders without
// "[" are no team-seasons.
QStringList TeamFolderNames(const QString &dataRoot);

// The seasons of one team: the bracketed part of every team-season folder
// whose team part is exactly `team`, sorted, each once.
QStringList TeamSeasonNames(const QString &dataRoot, const QString &team);

// The opponents of the open team-season, sorted, each once, never the own
// team: the home and away fields of the calendar records and/or the rival
// folders under "Team_DataBase".
QStringList OpponentNames(const TeamSeasonText &text, const TeamSeasonPlace &place, bool fromCalendar,
                          bool fromRivalFolders);

// The competition names of the "#COMPETIC#" records, each once, in record order.
QStringList CompetitionNames(const TeamSeasonText &text);

// Puts the squad a user arranged back into the editing players table: the
// team's rows leave `editing`; then come `current`'s rows of the team that
// have no identification and are not listed (kept as they were), then one
// copy of `current`'s row per entry of `orderedRows`, in that order.
void CommitSquadOrder(TextTable &editing, const TextTable &current, const QString &team,
                      const QVector<int> &orderedRows);
