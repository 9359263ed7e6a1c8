#include "DamagedText.h"
#include "TeamsFixture.h"
#include "EncipheredFixtures.h"
#include "TestSupport.h"
#include "formats/DataFiles.h"
#include "formats/RecordCodecs.h"
#include "formats/TaggedText.h"
#include "teams/RivalTeams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <string>

using namespace TeamTags;

namespace {
class RivalTeamFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name : {"Rival Norte", "Rival Este", "Atletico Sur"})
            QDir().mkpath(ts.place.RivalsFolder() + name);
    }
    TeamSeasonFolder ts;
    TableStore store;
};
} // namespace

TEST_F(RivalTeamFile, RegistersRivalFoldersOnceAndSkipsOwnTeam)
{
    EXPECT_EQ(RegisterRivalTeams(store.HG_Equipos, ts.place.RivalsFolder(), ts.place.ownTeam), 2);
    EXPECT_EQ(RegisterRivalTeams(store.HG_Equipos, ts.place.RivalsFolder(), ts.place.ownTeam), 0);
    const QStringList names = {store.HG_Equipos.Cell(1, 2), store.HG_Equipos.Cell(1, 3)};
    EXPECT_TRUE(names.contains("Rival Norte") && names.contains("Rival Este"));
    EXPECT_EQ(store.HG_Equipos.Cell(0, 2), "2");
    EXPECT_EQ(store.HG_Equipos.Cell(0, 3), "3");
    EXPECT_EQ(store.HG_Equipos.FindRow(1, "Atletico Sur"), -1);
    EXPECT_TRUE(store.HG_Equipos.Cell(TableStore::TeamLoaded, 2).isEmpty());
}

// A rival without a file is loaded with defaults, marked changed, and the
// next commit writes its file (15-field squad records) and clears the mark;
// reading it back gives the same row and players, once.
TEST_F(RivalTeamFile, RivalWithoutFileIsWrittenOnCommitAndReadsBack)
{
    RegisterRivalTeams(store.HG_Equipos, ts.place.RivalsFolder(), ts.place.ownTeam);
    const int row = store.HG_Equipos.FindRow(1, "Rival Norte");
    ASSERT_TRUE(LoadRivalTeamFile("Rival Norte", store, ts.place));
    EXPECT_EQ(store.HG_Equipos.CurrentRow(), row);
    for (int c : {4, 5, 6})
        EXPECT_EQ(store.HG_Equipos.Cell(c, row), "$00F7F7F7");
    EXPECT_EQ(store.HG_Equipos.Cell(TableStore::TeamLoaded, row), "SI");
    EXPECT_EQ(store.HG_Equipos.Cell(TableStore::TeamModified, row), "SI");

    // The rival editor's changes: crest, observations, two players.
    TextTable &teams = store.HG_Equipos;
    teams.SetCell(TableStore::TeamCrest, row, ts.place.RivalFolder("Rival Norte") + "escudo.png");
    teams.SetCell(TableStore::TeamNotes, row, "$Presiona alto$");
    teams.SetCell(TableStore::TeamShortName, row, "RNO");
    for (const char *player : {"Ana", "Bea"}) {
        const int p = store.HG_Jugadores.AppendRow();
        store.HG_Jugadores.SetRow(p, {QString::number(p), player, "10", "ESP", "", player, "X", "", "", "", "DC",
                                      "ESP", "", "Rival Norte", "$obs$"});
    }

    EXPECT_EQ(SaveModifiedRivalTeams(store, ts.place), 1);
    EXPECT_TRUE(teams.Cell(TableStore::TeamModified, row).isEmpty());
    const QString path = ts.place.RivalFilePath("Rival Norte");
    QStringList lines;
    ASSERT_TRUE(ReadEncryptedTextFile(path, &lines));
    EXPECT_EQ(lines[1], "#TDB#" + path);
    EXPECT_EQ(lines[6], "#SKD#escudo.png");
    EXPECT_EQ(lines[21], "");
    EXPECT_EQ(lines.last(), "#END#");
    const QStringList squad = SectionLines(lines, DEPORTISTAS);
    ASSERT_EQ(squad.size(), 2);
    EXPECT_EQ(SplitRecord(squad[0]).size(), 15);
    EXPECT_TRUE(squad[0].endsWith(";;"));

    TableStore other;
    RegisterRivalTeams(other.HG_Equipos, ts.place.RivalsFolder(), ts.place.ownTeam);
    ASSERT_TRUE(LoadRivalTeamFile("Rival Norte", other, ts.place));
    ASSERT_TRUE(LoadRivalTeamFile("Rival Norte", other, ts.place));   // twice: players once
    const int r2 = other.HG_Equipos.FindRow(1, "Rival Norte");
    for (int c : {2, 3, 4, 5, 6, 7, 8, 9, 10, 12})
        EXPECT_EQ(other.HG_Equipos.Cell(c, r2), teams.Cell(c, row)) << c;
    EXPECT_TRUE(other.HG_Equipos.Cell(TableStore::TeamModified, r2).isEmpty());
    ASSERT_EQ(other.HG_Jugadores.RowCount(), 3);
    for (int r = 1; r < 3; ++r)
        EXPECT_EQ(other.HG_Jugadores.Row(r), store.HG_Jugadores.Row(r));
}

TEST_F(RivalTeamFile, UnwritableOrDamagedRivalsKeepTheirMarks)
{
    RegisterRivalTeams(store.HG_Equipos, ts.place.RivalsFolder(), ts.place.ownTeam);
    const int row = store.HG_Equipos.FindRow(1, "Rival Este");
    // A damaged file: not loaded, so the next use tries again.
    {
        QFile f(ts.place.RivalFilePath("Rival Este"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no es un archivo cifrado");
    }
    QString error;
    EXPECT_FALSE(LoadRivalTeamFile("Rival Este", store, ts.place, &error));
    EXPECT_TRUE(store.HG_Equipos.Cell(TableStore::TeamLoaded, row).isEmpty());
    // Another file that deciphers holds nothing of a rival: refused the same
    // way, and no save writes over it.
    const QStringList foreign = {"#VARIABLES/CATEGORIAS#", "::GRUPO1::Ataque;", "Pase;0;0;0;31;10;3;$$;PAS;0;;;"};
    ASSERT_TRUE(WriteEnciphered(ts.place.RivalFilePath("Rival Este"), foreign));
    EXPECT_FALSE(LoadRivalTeamFile("Rival Este", store, ts.place, &error));
    EXPECT_TRUE(store.HG_Equipos.Cell(TableStore::TeamLoaded, row).isEmpty());
    store.HG_Equipos.SetCell(TableStore::TeamModified, row, "SI");
    SaveModifiedRivalTeams(store, ts.place);
    QStringList kept;
    ASSERT_TRUE(ReadEncryptedTextFile(ts.place.RivalFilePath("Rival Este"), &kept));
    EXPECT_EQ(kept, foreign);

    // A name that is no valid folder name is never written and keeps its mark.
    const int bad = store.HG_Equipos.FindEmptyRow(0, 1, 2);
    store.HG_Equipos.SetRow(bad, {QString::number(bad), "../Fuera", "", "", "", "", "", "", "", "", "SI", "SI"});
    QList<FileNotSaved> failures;
    EXPECT_EQ(SaveModifiedRivalTeams(store, ts.place, &failures), 0);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].path, "../Fuera");
    EXPECT_EQ(store.HG_Equipos.Cell(TableStore::TeamModified, bad), "SI");
    EXPECT_FALSE(QFile::exists(ts.place.RivalsFolder() + "../Fuera"));
}

namespace {
// The rival's row (its values, not the marks) and its players, as loaded.
QStringList HeldRival(const TableStore &store, const QString &name)
{
    const int row = store.HG_Equipos.FindRow(1, name);
    const QStringList &cells = store.HG_Equipos.Row(row);
    QStringList held = cells.mid(2, TableStore::TeamLoaded - 2) + cells.mid(TableStore::TeamModified + 1);
    for (int r = 0; r < store.HG_Jugadores.RowCount(); ++r)
        if (store.HG_Jugadores.Cell(TableStore::PlayerTeam, r) == name)
            held << store.HG_Jugadores.Row(r).mid(1).join(u';');
    return held;
}
} // namespace

// A rival file loaded, written by the next save and loaded again holds the
// same rival: for the file the program writes, cut short, or damaged.
TEST_F(RivalTeamFile, EveryRivalFileItReadsRoundTrips)
{
    RegisterRivalTeams(store.HG_Equipos, ts.place.RivalsFolder(), ts.place.ownTeam);
    const int row = store.HG_Equipos.FindRow(1, "Rival Norte");
    ASSERT_TRUE(LoadRivalTeamFile("Rival Norte", store, ts.place));
    store.HG_Equipos.SetCell(TableStore::TeamNotes, row, "$Presiona alto$");
    store.HG_Equipos.SetCell(TableStore::TeamShortName, row, "RNO");
    for (const char *player : {"Ana", "Bea"}) {
        const int p = store.HG_Jugadores.AppendRow();
        store.HG_Jugadores.SetRow(p, {QString::number(p), player, "10", "ESP", "", player, "X", "", "", "", "DC",
                                      "ESP", "", "Rival Norte", "$obs$"});
    }
    ASSERT_EQ(SaveModifiedRivalTeams(store, ts.place), 1);
    const QString path = ts.place.RivalFilePath("Rival Norte");
    QStringList good;
    ASSERT_TRUE(ReadEncryptedTextFile(path, &good));

    int loaded = 0;
    const auto roundTrip = [&](const QStringList &lines, const std::string &what) {
        ASSERT_TRUE(WriteEnciphered(path, lines));
        TableStore first;
        RegisterRivalTeams(first.HG_Equipos, ts.place.RivalsFolder(), ts.place.ownTeam);
        if (!LoadRivalTeamFile("Rival Norte", first, ts.place))
            return;
        ++loaded;
        const QStringList held = HeldRival(first, "Rival Norte");
        first.HG_Equipos.SetCell(TableStore::TeamModified, first.HG_Equipos.FindRow(1, "Rival Norte"), "SI");
        ASSERT_EQ(SaveModifiedRivalTeams(first, ts.place), 1) << what;
        TableStore again;
        RegisterRivalTeams(again.HG_Equipos, ts.place.RivalsFolder(), ts.place.ownTeam);
        ASSERT_TRUE(LoadRivalTeamFile("Rival Norte", again, ts.place)) << what;
        EXPECT_EQ(HeldRival(again, "Rival Norte").join(u'\n').toStdString(), held.join(u'\n').toStdString()) << what;
    };
    roundTrip(good, "as written");
    ForEachDamagedVariant(good, 103, 120, {";", "#", "$", "", "0", "x", "#DEPORTISTAS#", "#SKD#"},
                          [&](const QStringList &lines, const std::string &what) { roundTrip(lines, what); });
    // Damaged variants the reader refuses (a header line moved or cut, a
    // record cut short, a section out of its place or missing) no longer
    // count here: what does load still round-trips.
    EXPECT_GT(loaded, 5);
}

// A rival's folder is made only for a name its file can take too: a name of
// 252 characters makes a folder, but "name.tdb" would exceed what a file
// name may hold, and the rival's squad could never be written.
TEST_F(RivalTeamFile, ANameTooLongForTheRivalsFileMakesNoFolder)
{
    struct Case {
        int length;
        FolderFailure expected;
    };
    for (const Case &c : {Case{251, FolderFailure::None}, Case{252, FolderFailure::NameTooLong},
                          Case{255, FolderFailure::NameTooLong}}) {
        const QString name(c.length, u'R');
        QString detail;
        EXPECT_EQ(MakeRivalFolder(ts.place, name, &detail), c.expected) << c.length;
        EXPECT_EQ(QFileInfo(ts.place.RivalFolder(name)).isDir(), c.expected == FolderFailure::None) << c.length;
    }
    // A rival registered under such a name before keeps its changes and mark.
    const QString tooLong(252, u'R');
    const int row = store.HG_Equipos.FindEmptyRow(0, 1, kFirstRivalRow);
    store.HG_Equipos.SetRow(row, {QString::number(row), tooLong, "", "", "", "", "", "", "", "", "SI", "SI"});
    QList<FileNotSaved> failures;
    EXPECT_EQ(SaveModifiedRivalTeams(store, ts.place, &failures), 0);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].path, ts.place.RivalFilePath(tooLong));
    EXPECT_EQ(store.HG_Equipos.Cell(TableStore::TeamModified, row), "SI");
}

// A rival whose name leaves its file a name of up to the system's limit is
// saved again and again, each save replacing the file whole, with no file
// left beside it: a save through a temporary file named after it would fail
// from the second save on.
TEST_F(RivalTeamFile, ANameNearTheLimitIsSavedAgainAndAgain)
{
    // The permissions of a file written the ordinary way.
    ASSERT_TRUE(WriteEnciphered(ts.place.RivalFilePath("Rival Norte"), {"#TDB#"}));
    const QFileDevice::Permissions ordinary = QFileInfo(ts.place.RivalFilePath("Rival Norte")).permissions();
    for (const int length : {244, 245, 251}) {
        const QString name(length, u'N');
        ASSERT_EQ(MakeRivalFolder(ts.place, name), FolderFailure::None) << length;
        const int row = store.HG_Equipos.FindEmptyRow(0, 1, kFirstRivalRow);
        store.HG_Equipos.SetRow(row, {QString::number(row), name});
        ASSERT_TRUE(LoadRivalTeamFile(name, store, ts.place)) << length;
        for (const char *shortName : {"UNO", "DOS", "TRES"}) {
            store.HG_Equipos.SetCell(TableStore::TeamShortName, row, shortName);
            store.HG_Equipos.SetCell(TableStore::TeamModified, row, "SI");
            QList<FileNotSaved> failures;
            EXPECT_EQ(SaveModifiedRivalTeams(store, ts.place, &failures), 1) << length << ' ' << shortName;
            EXPECT_TRUE(failures.isEmpty()) << length << ' ' << shortName;
        }
        TableStore again;
        RegisterRivalTeams(again.HG_Equipos, ts.place.RivalsFolder(), ts.place.ownTeam);
        ASSERT_TRUE(LoadRivalTeamFile(name, again, ts.place)) << length;
        EXPECT_EQ(again.HG_Equipos.Cell(TableStore::TeamShortName, again.HG_Equipos.FindRow(1, name)), "TRES")
            << length;
        EXPECT_EQ(QDir(ts.place.RivalFolder(name)).entryList(QDir::Files | QDir::Hidden),
                  QStringList{name + ".tdb"})
            << length;
        EXPECT_EQ(QFileInfo(ts.place.RivalFilePath(name)).permissions(), ordinary) << length;
    }
}
