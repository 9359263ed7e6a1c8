#pragma once
#include <QString>
#include <QStringList>

#include "formats/DataFiles.h"

#include <optional>

// Reads an analysis record (".lumos") into its lines: a record that shows
// "#VER#" or "#TIPO ANALISIS#" in clear is taken as it is, any other is
// deciphered. False with the reason when it cannot be read (*fault: why, as
// the user is told it).
bool ReadAnalysisRecordText(const QString &path, QStringList *lines, QString *error = nullptr,
                            ReadFault *fault = nullptr);

// The call-up of one team as the record keeps it: inside the section
// "#EQUIPOS/DEPORTISTAS#", the team's block opens with the line whose first
// field is exactly the team's name; each following line up to the empty line
// that closes the block (the one followed by "#" or "::") gives its first
// field, the text of a call-up node. No value when the record holds no block
// for the team.
std::optional<QStringList> ReadTeamBlock(const QStringList &record, const QString &team);
