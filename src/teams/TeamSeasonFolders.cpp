/*
 * Makes a new team-season folder out of an earlier one, and deletes team-season and rival folders.
 * A copy is put together in a temporary folder beside its target and takes the final name as the
 * last step, so an earlier failure leaves only something that removes itself. Names are judged
 * before paths are built from them, and deletions hand the shared delete routine both the folder
 * and the boundary it must lie inside.
 */
#include "teams/TeamSeasonFolders.h"

#include "platform/SafeNames.h"
#include "teams/TeamSeasonText.h"
#include "teams/UserProfiles.h"
#include "platform/FileWrites.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
// Stores the reason when the caller asked for one and returns false, so a failing check needs a
// single return statement.
bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Copies the tree below `from` into the existing folder `to`; links are
// skipped so that nothing outside the data folder comes along.
bool CopyTree(const QString &from, const QString &to, QString *error)
{
    const QDir source(from);
    // Hidden and System are asked for because QDir leaves such entries out by default; without
    // NoDotAndDotDot the recursion would walk into the folder itself and its parent.
    const QFileInfoList entries =
        source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // Tested before isDir(), which answers for the link's target: a linked folder would
        // otherwise be descended into.
        if (entry.isSymLink())
            continue;
        const QString target = to + u'/' + entry.fileName();
        if (entry.isDir()) {
            if (!QDir().mkpath(target))
                return Fail(error, target + QStringLiteral(": the folder cannot be made"));
            if (!CopyTree(entry.absoluteFilePath(), target, error))
                return false;
        } else if (const WriteResult copied = CopyFileInside(entry.absoluteFilePath(), target, DataFolder());
                   !copied) {
            return Fail(error, entry.absoluteFilePath() + QStringLiteral(": the file cannot be copied: ")
                                   + copied.error);
        }
    }
    return true;
}
} // namespace

bool CopyTeamSeasonFolder(const TeamSeasonPlace &from, const TeamSeasonPlace &to, QString *error)
{
    // Both places must share a data root, since the "Teams" path is taken from `from` alone and
    // the copy is later renamed into the folder of `to`.
    if (!from.IsValid() || !to.IsValid() || from.dataRoot != to.dataRoot)
        return Fail(error, QStringLiteral("invalid team or season name"));
    const QString teams = from.dataRoot + QStringLiteral("Teams");
    const QString source = QDir::cleanPath(from.Folder()), target = QDir::cleanPath(to.Folder());
    if (!QFileInfo(source).isDir() || QFileInfo(source).isSymLink() || !LiesInsideFolder(source, teams))
        return Fail(error, source + QStringLiteral(": no team-season folder to copy"));
    // exists() follows links and is false for one whose target is gone, yet such a link still
    // occupies the name; hence the second test.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return Fail(error, target + QStringLiteral(": the team-season exists already"));
    if (!FitsNameLength(to.teamSeason + QStringLiteral(".tam")))
        return Fail(error, target + QStringLiteral(": the name is too long for the team-season file"));

    // Made nowhere but inside the data folder.
    if (const WriteResult inside = CheckFolderInside(teams, DataFolder()); !inside)
        return Fail(error, inside.error);
    // A hidden temporary folder no list shows; removed unless it becomes the new season.
    QTemporaryDir work(teams + QStringLiteral("/.season-copy-XXXXXX"));
    if (!work.isValid())
        return Fail(error, teams + QStringLiteral(": ") + work.errorString());
    const QString made = work.path();

    const QFileInfoList top = QDir(source).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : top) {
        if (file.isSymLink())
            continue;
        // From "Lions [2023]" to "Lions [2024]", "Lions [2023].tam" becomes "Lions [2024].tam"
        // while "crest.png" keeps its name. The text inside is not changed here.
        const QString name = file.fileName() == from.teamSeason + QStringLiteral(".tam")
                                 ? to.teamSeason + QStringLiteral(".tam")
                                 : file.fileName();
        if (const WriteResult copied = CopyFileInside(file.absoluteFilePath(), made + u'/' + name, DataFolder());
            !copied)
            return Fail(error, file.absoluteFilePath() + QStringLiteral(": the file cannot be copied: ")
                                   + copied.error);
    }
    const QString rivals = source + QStringLiteral("/Team_DataBase");
    if (QFileInfo(rivals).isDir() && !QFileInfo(rivals).isSymLink()) {
        if (!QDir().mkpath(made + QStringLiteral("/Team_DataBase")))
            return Fail(error, made + QStringLiteral("/Team_DataBase: the folder cannot be made"));
        QString why;
        if (!CopyTree(rivals, made + QStringLiteral("/Team_DataBase"), &why))
            return Fail(error, why);
    }
    // mkpath() makes missing parents and accepts existing folders, so the last entry also creates
    // "Team_DataBase" when the source had none.
    for (const QString &sub : {QStringLiteral("Match_DataBase"), QStringLiteral("Report_DataBase"),
                               QStringLiteral("Video_DataBase"), QStringLiteral("Team_DataBase/") + to.ownTeam})
        if (!QDir().mkpath(made + u'/' + sub))
            return Fail(error, made + u'/' + sub + QStringLiteral(": the folder cannot be made"));

    // The temporary folder is made private; the season takes the permissions
    // of a folder made the ordinary way, as its subfolders just were.
    if (!QFile::setPermissions(made, QFileInfo(made + QStringLiteral("/Match_DataBase")).permissions()))
        return Fail(error, made + QStringLiteral(": the folder's permissions cannot be set"));
    if (!QDir().rename(made, target))
        return Fail(error, target + QStringLiteral(": the copy cannot take the new season's name"));
    // `work` still holds the old path. Removal is switched off only after the rename, so that each
    // earlier return cleans up.
    work.setAutoRemove(false);
    return true;
}

bool DeleteTeamSeasonFolder(const TeamSeasonPlace &place, QString *error)
{
    if (!place.IsValid())
        return Fail(error, QStringLiteral("invalid team or season name"));
    // Folder() joins its parts unchecked, which is why IsValid() has to come first.
    return DeleteFolderTreeInside(QDir::cleanPath(place.Folder()), place.dataRoot + QStringLiteral("Teams"), error);
}

bool DeleteRivalFolder(const TeamSeasonPlace &place, const QString &rival, QString *error)
{
    // RivalFolder() answers an empty string for an invalid name, so the name is refused before a
    // path is made of it.
    if (!place.IsValid() || !IsValidPathName(rival) || rival == place.ownTeam)
        return Fail(error, QStringLiteral("not a rival's name: ") + rival);
    return DeleteFolderTreeInside(QDir::cleanPath(place.RivalFolder(rival)), QDir::cleanPath(place.RivalsFolder()),
                                  error);
}
