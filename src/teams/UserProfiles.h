#pragma once
#include "platform/SafeNames.h"

#include <QString>

struct TeamSeasonPlace;

// User profiles and the folders a sign-in makes. Window-free.

// "Var", "TechComments", "Templates" and "Tmp_REC" hold shared data under
// "Users": they are never profiles (case-sensitive, as the folder names are).
bool IsReservedProfileName(const QString &name);

enum class ProfileCreation { Created, Reserved, Invalid, Exists, Failed };

// Creates DataRoot + "Users/" + name with an options file holding an empty
// enciphered text (the next reading gives the defaults). The name passes the
// path-name check first. A failure says why in `why` (the name too long for
// its options file, the users folder not writable, another reason) and
// gives the system's words in `error`; nothing is left half made.
ProfileCreation CreateUserProfileFolder(const QString &dataRoot, const QString &name, QString *error = nullptr,
                                        FolderFailure *why = nullptr);

// Deletes one profile's folder with all it holds. Only a valid, non-reserved
// name whose folder lies inside DataRoot + "Users" is deleted; false with the
// reason otherwise.
bool DeleteUserProfileFolder(const QString &dataRoot, const QString &name, QString *error = nullptr);

// Deletes a folder tree only when it lies inside `container` (a link
// pointing out of it counts as outside). A folder that is itself a link is
// removed as a link; links below it are removed, never followed.
bool DeleteFolderTreeInside(const QString &folder, const QString &container, QString *error = nullptr);

// The folders every team-season holds, created when missing: "Match_DataBase",
// "Team_DataBase", "Team_DataBase/" + own team, "Report_DataBase" and
// "Video_DataBase". False with the reason when one cannot be made.
bool MakeTeamSeasonSubfolders(const TeamSeasonPlace &place, QString *error = nullptr);
