#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// A record's lines are read from disk only as the loader reads them
// (ReadRecordToOpen, setup/AnalysisHandover.h): a record the loader would
// refuse is never read as a team's call-up either.

// The call-up of one team as the record keeps it: inside the section
// "#EQUIPOS/DEPORTISTAS#", the team's block opens with the line whose first
// field is exactly the team's name; each following line up to the empty line
// that closes the block (the one followed by "#" or "::") gives its first
// field, the text of a call-up node. No value when the record holds no block
// for the team.
std::optional<QStringList> ReadTeamBlock(const QStringList &record, const QString &team);
