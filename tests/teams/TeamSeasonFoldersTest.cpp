// A new season copied from the latest one, and team-season and rival
// folders deleted only where they belong.
#include "TeamsFixture.h"

#include "teams/TeamSeasonFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
void Touch(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The latest season of a team with every kind of content, and a folder
// outside the data root that links point to.
struct LatestSeason {
    LatestSeason()
    {
        const QString f = ts.place.Folder();
        Touch(ts.place.FilePath(), "team-season");
        Touch(f + "crest.jpg", "crest");
        Touch(ts.place.RivalFilePath("Rival Norte"), "rival");
        Touch(ts.place.RivalFolder("Rival Norte") + "Rival Norte.jpg", "rival crest");
        Touch(ts.place.MatchesFolder() + "Partido 1/Partido 1.lum", "analysis");
        Touch(f + "Report_DataBase/Informe.rtf", "report");
        Touch(f + "Video_DataBase/Partido 1.mp4", "video");
        Touch(outside.path() + "/secret.txt", "secret");
        QFile::link(outside.path(), ts.place.RivalsFolder() + "Fuera");
    }
    TeamSeasonFolder ts;
    QTemporaryDir outside;
    TeamSeasonPlace next = TeamSeasonPlace::For(ts.dataRoot, ts.place.ownTeam, "2027-2028");
};
} // namespace

TEST(TeamSeasonCopy, KeepsTheTeamAndItsRivalsButNotTheSeasonsWork)
{
    LatestSeason s;
    QString why;
    ASSERT_TRUE(CopyTeamSeasonFolder(s.ts.place, s.next, &why)) << why.toStdString();

    const QString f = s.next.Folder();
    EXPECT_EQ(Entries(s.ts.dataRoot), QStringList{"Teams"}) << "nothing directly under the data root";
    EXPECT_EQ(Entries(s.ts.dataRoot + "Teams"), (QStringList{s.ts.place.teamSeason, s.next.teamSeason}))
        << "no temporary folder left";
    EXPECT_EQ(Entries(f), (QStringList{"Atletico Sur [2027-2028].tam", "Match_DataBase", "Report_DataBase",
                                       "Team_DataBase", "Video_DataBase", "crest.jpg"}));
    for (const char *empty : {"Match_DataBase", "Report_DataBase", "Video_DataBase", "Team_DataBase/Atletico Sur"})
        EXPECT_TRUE(QFileInfo(f + empty).isDir() && Entries(f + empty).isEmpty()) << empty;
    EXPECT_EQ(Entries(s.next.RivalsFolder()), (QStringList{"Atletico Sur", "Rival Norte"})) << "links are not copied";
    QFile rival(s.next.RivalFilePath("Rival Norte"));
    ASSERT_TRUE(rival.open(QIODevice::ReadOnly));
    EXPECT_EQ(rival.readAll(), "rival");
    EXPECT_TRUE(QFileInfo(s.next.RivalFolder("Rival Norte") + "Rival Norte.jpg").isFile());
    // The latest season is untouched.
    EXPECT_TRUE(QFileInfo(s.ts.place.MatchesFolder() + "Partido 1/Partido 1.lum").isFile());
    EXPECT_TRUE(QFileInfo(s.ts.place.FilePath()).isFile());
    // The copy is open to whoever may open a season made directly, not private.
    const QString direct = s.ts.dataRoot + "Teams/Made directly";
    ASSERT_TRUE(QDir().mkpath(direct));
    EXPECT_EQ(QFileInfo(f).permissions(), QFileInfo(direct).permissions());
}

TEST(TeamSeasonCopy, RefusedOrFailedLeavesNoPartialFolder)
{
    LatestSeason s;
    // The target exists: nothing is copied into it.
    const TeamSeasonPlace same = s.ts.place;
    EXPECT_FALSE(CopyTeamSeasonFolder(s.ts.place, same));
    // Names that are no folder names.
    EXPECT_FALSE(CopyTeamSeasonFolder(s.ts.place, TeamSeasonPlace::For(s.ts.dataRoot, "Atletico Sur", "../x")));
    EXPECT_FALSE(CopyTeamSeasonFolder(TeamSeasonPlace::For(s.ts.dataRoot, "..", "2026-2027"), s.next));
    // A failure half-way (the new own team's folder cannot be made where
    // the old season holds a file of that name): no trace of the copy.
    Touch(s.ts.place.RivalsFolder() + "Atletico Sur", "a file");
    QString why;
    EXPECT_FALSE(CopyTeamSeasonFolder(s.ts.place, s.next, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(Entries(s.ts.dataRoot + "Teams"), QStringList{s.ts.place.teamSeason});
    EXPECT_TRUE(QFileInfo(s.ts.place.FilePath()).isFile());
}

TEST(TeamSeasonDelete, OnlyFoldersInsideTheirPlaceAreDeleted)
{
    LatestSeason s;
    const QString root = s.ts.dataRoot;
    // Another team-season reached through a link inside "Teams", and one
    // outside the data root reached through a link.
    const TeamSeasonPlace other = TeamSeasonPlace::For(root, "Otro", "2026-2027");
    Touch(other.FilePath());
    QFile::link(QDir::cleanPath(other.Folder()), root + "Teams/Enlace [2026-2027]");
    QFile::link(s.outside.path(), root + "Teams/Fuera [2026-2027]");

    struct Case {
        const char *team, *season;
        bool deleted;
    } cases[] = {
        {"..", "2026-2027", false},     {"../Teams", "x", false}, {"", "2026-2027", false},
        {"Fuera", "2026-2027", false},  {"Enlace", "2026-2027", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DeleteTeamSeasonFolder(TeamSeasonPlace::For(root, c.team, c.season)), c.deleted) << c.team;
    EXPECT_TRUE(QFileInfo(s.outside.path() + "/secret.txt").isFile());
    EXPECT_TRUE(QFileInfo(other.FilePath()).isFile()) << "a link is removed, not followed";
    EXPECT_FALSE(QFileInfo(root + "Teams/Enlace [2026-2027]").isSymLink());
    EXPECT_TRUE(QFileInfo(s.ts.place.FilePath()).isFile());

    // Rivals: only a rival's own folder inside "Team_DataBase".
    for (const char *refused : {"..", "", "../../Otro [2026-2027]", "Atletico Sur", "Fuera"})
        EXPECT_FALSE(DeleteRivalFolder(s.ts.place, refused)) << refused;
    EXPECT_TRUE(QFileInfo(s.outside.path() + "/secret.txt").isFile());
    EXPECT_TRUE(QFileInfo(other.FilePath()).isFile());
    EXPECT_TRUE(DeleteRivalFolder(s.ts.place, "Rival Norte"));
    EXPECT_FALSE(QFileInfo::exists(s.ts.place.RivalFolder("Rival Norte")));

    EXPECT_TRUE(DeleteTeamSeasonFolder(s.ts.place));
    EXPECT_FALSE(QFileInfo::exists(s.ts.place.Folder()));
    EXPECT_TRUE(QFileInfo(s.outside.path() + "/secret.txt").isFile()) << "the rival link inside was not followed";
}
