#pragma once
#include <QString>

struct TeamSeasonPlace;

// Whole team-season and rival folders made from another or deleted.
// Window-free. Every name passes the path-name check and every folder lies
// inside DataRoot + "Teams" (a rival's inside its team-season's
// "Team_DataBase") before anything is written or deleted.

// A new team-season `to` as a copy of `from` (the team's latest season):
// the team-season file (renamed after the new season), the other files at
// the folder's top (the crest) and "Team_DataBase" (the rivals, links
// skipped); "Match_DataBase", "Report_DataBase" and "Video_DataBase" start
// empty, since the season's analyses, reports and videos stay with it. The
// copy is made in a temporary folder under "Teams" and takes the new name
// only when complete; on failure nothing is left of it and `from` is
// untouched. False with the reason when the names are not valid, `from`
// is missing, `to` exists, or a file cannot be copied.
bool CopyTeamSeasonFolder(const TeamSeasonPlace &from, const TeamSeasonPlace &to, QString *error = nullptr);

// Deletes a team-season folder with all it holds. Nothing is deleted for a
// name that is no valid path part or a folder that does not lie inside
// DataRoot + "Teams" (a link pointing out of it counts as outside).
bool DeleteTeamSeasonFolder(const TeamSeasonPlace &place, QString *error = nullptr);

// Deletes a rival's folder of the team-season at `place` (the same guards,
// inside its "Team_DataBase"). The own team's folder there is no rival.
bool DeleteRivalFolder(const TeamSeasonPlace &place, const QString &rival, QString *error = nullptr);
