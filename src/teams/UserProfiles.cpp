/*
 * Makes and deletes the folders of user profiles under "Users", and the subfolders of a
 * team-season. Creating a profile checks the name, makes the folder and then writes the options
 * file into it; if that write fails, the folder is deleted again. Deletions go through
 * DeleteFolderTreeInside, which tests that the path lies in its container before it touches the
 * disk. After a successful creation or deletion, ForgetUserOptionsFile drops any unreadable mark
 * held for that name, so a later profile of the same name can save.
 */
#include "teams/UserProfiles.h"

#include "platform/SafeNames.h"
#include "formats/DataFiles.h"
#include "teams/TeamSeasonText.h"
#include "teams/UserOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool IsReservedProfileName(const QString &name)
{
    return name == u"Var" || name == u"TechComments" || name == u"Templates" || name == u"Tmp_REC";
}

ProfileCreation CreateUserProfileFolder(const QString &dataRoot, const QString &name, QString *error,
                                        FolderFailure *why)
{
    if (IsReservedProfileName(name))
        return ProfileCreation::Reserved;
    // With an empty root the path would become the relative "Users/...", resolved against the
    // working directory.
    if (dataRoot.isEmpty() || !IsValidPathName(name))
        return ProfileCreation::Invalid;
    const QString folder = dataRoot + QStringLiteral("Users/") + name;
    if (QFileInfo::exists(folder))
        return ProfileCreation::Exists;
    const auto fail = [&](FolderFailure reason) {
        if (why)
            *why = reason;
        return ProfileCreation::Failed;
    };
    // The options file takes the name too: both must fit.
    if (!FitsNameLength(name + QStringLiteral(".usr"))) {
        if (error)
            *error = folder + QStringLiteral(": the name is too long for the options file");
        return fail(FolderFailure::NameTooLong);
    }
    const FolderFailure made = MakeFolderPath(folder, error);
    if (made != FolderFailure::None)
        return fail(made);
    if (!WriteNewProfileOptions(UserOptionsPath(dataRoot, name), error)) {
        // Left in place, the folder would make the next try with this name answer Exists. No error
        // pointer is passed, so the reason from the failed write stays in `error`.
        DeleteFolderTreeInside(folder, dataRoot + QStringLiteral("Users"));
        return fail(FolderFailure::Other);
    }
    ForgetUserOptionsFile(dataRoot, name);
    return ProfileCreation::Created;
}

bool DeleteFolderTreeInside(const QString &folder, const QString &container, QString *error)
{
    if (!LiesInsideFolder(folder, container)) {
        if (error)
            *error = folder + QStringLiteral(": not inside ") + container;
        return false;
    }
    // A link inside the container goes, never what it points to.
    const QFileInfo info(QDir::cleanPath(folder));
    // cleanPath has dropped a trailing slash, with which the system could look at the link's
    // target instead of the link.
    if (info.isSymLink()) {
        if (QFile::remove(info.absoluteFilePath()))
            return true;
        if (error)
            *error = folder + QStringLiteral(": the link could not be deleted");
        return false;
    }
    if (!QDir(folder).removeRecursively()) {
        if (error)
            *error = folder + QStringLiteral(": the folder could not be deleted");
        return false;
    }
    return true;
}

bool DeleteUserProfileFolder(const QString &dataRoot, const QString &name, QString *error)
{
    if (dataRoot.isEmpty() || !IsValidPathName(name) || IsReservedProfileName(name)) {
        if (error)
            *error = QStringLiteral("not a profile name: ") + name;
        return false;
    }
    const QString users = dataRoot + QStringLiteral("Users");
    if (!DeleteFolderTreeInside(users + u'/' + name, users, error))
        return false;
    // Only after the deletion succeeded: while the file may still be there, its unreadable mark
    // must go on protecting it from saves.
    ForgetUserOptionsFile(dataRoot, name);
    return true;
}

bool MakeTeamSeasonSubfolders(const TeamSeasonPlace &place, QString *error)
{
    if (!place.IsValid()) {
        if (error)
            *error = QStringLiteral("invalid team or season name");
        return false;
    }
    // The names below are appended without a separator, so Folder() has to end in a slash.
    const QString base = place.Folder();
    const QStringList subfolders = {QStringLiteral("Match_DataBase"), QStringLiteral("Team_DataBase"),
                                    QStringLiteral("Team_DataBase/") + place.ownTeam,
                                    QStringLiteral("Report_DataBase"), QStringLiteral("Video_DataBase")};
    for (const QString &sub : subfolders) {
        // Folders already there are skipped, so a call that failed halfway can be repeated.
        if (QFileInfo(base + sub).isDir())
            continue;
        if (MakeFolderPath(base + sub) != FolderFailure::None) {
            if (error)
                *error = base + sub + QStringLiteral(": the folder cannot be created");
            return false;
        }
    }
    return true;
}
