// The analysed-match scanner without a window: records written by the test
// in the record layout (enciphered, plain, of another sport, damaged) in
// nested match folders, the list of analysed teams, and the filter.
#include "EncipheredFixtures.h"
#include "TestSupport.h"
#include "setup/AnalysedMatchFixtures.h"

#include "analysis/AnalysisRecord.h"
#include "app/LanguageTable.h"
#include "formats/Formats.h"
#include "platform/TextTable.h"
#include "setup/AnalysedMatches.h"
#include "setup/AnalysisHandover.h"
#include "teams/AccessKey.h"
#include "teams/TableStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <functional>
#include <gtest/gtest.h>

namespace {
const QDateTime kNow(QDate(2026, 12, 10), QTime(18, 45));

class Scanner : public ::testing::Test
{
protected:
    QString Folder() const { return home.Path() + "Match_DataBase/"; }
    RecordScan Scan(const QString &team)
    {
        table.Clear(500);
        found = 0;
        return ScanAnalysisRecords(Folder(), team, table, found, kNow);
    }
    TempProgramFolder home;
    TextTable table{48, 500};
    int found = 0;
};
} // namespace

TEST_F(Scanner, FindsTheTeamsRecordsAndListsThemNewestFirst)
{
    RecordFixture first;
    first.matchDate = "10/03/2024";
    first.competition = "Liga";
    WriteRecord(Folder(), "[2024-03-10] [A] (2-1) [B]", first);
    RecordFixture second;
    second.matchDate = "17/03/2024";
    second.competition = "Copa";
    WriteRecord(Folder() + "deep/er/", "[2024-03-17] [C] (0-0) [A]", second);
    // Not the team's: another extension case, another team whose name holds "A".
    WriteRecord(Folder(), "[2024-03-24] [A] (1-0) [D]", first, ".LUMOS");
    WriteRecord(Folder(), "[2024-03-31] [AA] (1-0) [D]", first);

    const RecordScan scan = Scan("A");
    EXPECT_EQ(scan.found, 2);
    EXPECT_EQ(found, 2);
    EXPECT_TRUE(scan.skipped.isEmpty());
    EXPECT_EQ(scan.competitions, QStringList({"Copa", "Liga"}));
    EXPECT_EQ(table.Cell(0, 0), "1");
    EXPECT_EQ(table.Cell(0, 1), "2");
    EXPECT_TRUE(table.Cell(0, 2).isEmpty());

    const QVector<int> rows = MatchListRows(table, MatchFilter{}, "A", kNow.date());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(MatchEntryText(table, rows[0]), "[17/03/2024] [C] (0-0) [A]");
    EXPECT_EQ(MatchEntryText(table, rows[1]), "[10/03/2024] [A] (2-1) [B]");
    EXPECT_EQ(table.Cell(8, rows[0]), Folder() + "deep/er/[2024-03-17] [C] (0-0) [A]/[2024-03-17] [C] (0-0) [A].lumos");

    // A team whose name is contained in another's takes only its own records.
    EXPECT_EQ(Scan("AA").found, 1);
    EXPECT_EQ(table.Cell(1, 0), "AA");
    EXPECT_EQ(Scan("").found, 0);
}

TEST_F(Scanner, ReadsTheHeadSections)
{
    RecordFixture r;
    r.analysisDate = "31/02/2020"; // no date: today
    r.matchDate = "01/09/1900";    // the value kept for no date: today
    r.frameRate = "25.00000000000";
    r.video = "C:\\Videos\\match.mp4";
    r.crestB = "C:\\Teams\\B\\crest.png";
    r.accessKey = MakeAccessKeyVerifier("secret");
    r.playersA = {"Uno;1;1;0;152;152;", "Dos;2;1;1;152;152;"};
    r.playersB = {"Tres;3;1;0;152;"};
    r.comment = "no dollar";
    for (int i = 0; i < 2000; ++i)
        r.events << QString("%1;0;100;200;Evento;;;;;;;;;;;;;;;;;;;;;").arg(i);
    // Values the head's readers take in their own way (no date, no "$"
    // text): read as the head reader reads them. The load would refuse such
    // a record (a save would change it), so the scan does not list it.
    const QStringList lines = r.Lines("[2024-03-10] [A] (2-1) [B].lumos");
    QStringList row(48);
    row[1] = "A";
    row[2] = "B";
    row[3] = "2-1";
    ASSERT_TRUE(ReadRecordHead(lines, row, kNow));
    table.SetRow(0, row);

    const struct {
        int column;
        QString value;
    } cells[] = {
        {1, "A"}, {2, "B"}, {3, "2-1"}, {4, "10/12/2026"}, {5, "Liga"}, {6, "10/12/2026"}, {7, "Autor"},
        {9, "C:/Videos/match.mp4"}, {10, "25,00000000000"}, {13, "20:15"}, {14, "Club"}, {15, "$"},
        {16, "Estadio"}, {17, r.accessKey}, {21, "1;0;100;"}, {22, "0;"}, {23, "clRed"}, {24, "clBlue"},
        {25, "AAA"}, {26, "BBB"}, {27, "Uno;1;1;0;152;152;$Dos;2;1;1;152;152;$"}, {28, "Tres;3;1;0;152;155;$"},
        {36, ""}, {37, "C:/Teams/B/crest.png"},
    };
    for (const auto &c : cells)
        EXPECT_EQ(table.Cell(c.column, 0), c.value) << c.column;

    WriteRecord(Folder(), "[2024-03-10] [A] (2-1) [B]", r);
    const RecordScan scan = Scan("B");
    EXPECT_EQ(scan.found, 0);
    EXPECT_EQ(scan.skipped.size(), 1);
}

// Each record is read as the load opens it: enciphered, and whole. A record
// the load would refuse (in plain text, damaged, a team's line lost) is
// skipped with why, never listed as sound.
TEST_F(Scanner, SkipsWhatTheLoadWouldRefuseAndStopsAtAnotherSport)
{
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    RecordFixture r;
    WriteRecord(Folder(), "[2024-01-01] [A] (1-0) [B]", r);
    WritePlainRecord(Folder(), "[2024-01-02] [A] (1-1) [C]", r);
    WriteDamagedRecord(Folder(), "[2024-01-03] [A] (0-1) [D]");
    WriteRecord(Folder(), "[2024-01-04] [A] (2-2) [E]", r);
    QStringList oneTeam = r.Lines("[2024-01-05] [A] (0-0) [F].lumos");
    oneTeam.removeIf([](const QString &line) { return line.startsWith("::EQUIPO2::"); });
    ASSERT_TRUE(WriteEnciphered(RecordPath(Folder(), "[2024-01-05] [A] (0-0) [F]"), oneTeam));
    RecordScan scan = Scan("A");
    EXPECT_EQ(scan.found, 2);
    ASSERT_EQ(scan.skipped.size(), 3);
    EXPECT_TRUE(scan.skipped[0].endsWith("[2024-01-02] [A] (1-1) [C].lumos"));
    EXPECT_TRUE(scan.skipped[1].endsWith("[2024-01-03] [A] (0-1) [D].lumos"));
    EXPECT_TRUE(scan.skipped[2].endsWith("[2024-01-05] [A] (0-0) [F].lumos"));
    ASSERT_EQ(scan.skippedReasons.size(), 3);
    EXPECT_EQ(scan.skippedReasons[2], LangText[9946].arg("::EQUIPO2::"));
    EXPECT_EQ(table.Cell(2, 0), "B");
    EXPECT_EQ(table.Cell(2, 1), "E");
    EXPECT_TRUE(scan.otherSport.isEmpty());

    RecordFixture tennis;
    tennis.sport = "7";
    WriteRecord(Folder(), "[2024-01-03] [A] (9-9) [Z]", tennis);
    scan = Scan("A");
    EXPECT_TRUE(scan.otherSport.endsWith("[2024-01-03] [A] (9-9) [Z].lumos"));
    // The records met before it stay; the scan ends there.
    EXPECT_EQ(found, 1);
    EXPECT_EQ(table.Cell(2, 0), "B");
    EXPECT_TRUE(table.Cell(0, 1).isEmpty());
}

TEST_F(Scanner, FollowsNoLinkAndListsEachRecordOnce)
{
    RecordFixture r;
    WriteRecord(Folder() + "2024/", "[2024-01-01] [A] (1-0) [B]", r);
    // A link to the folder that holds it, one to the match folder above, and
    // one to a record file: none of them is walked.
    const QString match = Folder() + "2024/[2024-01-01] [A] (1-0) [B]/";
    ASSERT_TRUE(QFile::link(Folder() + "2024", match + "vuelta"));
    ASSERT_TRUE(QFile::link(Folder(), Folder() + "2024/arriba"));
    ASSERT_TRUE(QFile::link(match + "[2024-01-01] [A] (1-0) [B].lumos", Folder() + "[2024-01-09] [A] (5-0) [C].lumos"));
    const RecordScan scan = Scan("A");
    EXPECT_EQ(scan.found, 1);
    EXPECT_TRUE(scan.skipped.isEmpty());
    EXPECT_EQ(table.Cell(8, 0), match + "[2024-01-01] [A] (1-0) [B].lumos");
    EXPECT_TRUE(table.Cell(0, 1).isEmpty());
    EXPECT_EQ(ListAnalysedTeams(Folder(), "A"), QStringList{"B"});
}

TEST_F(Scanner, TakesBackWhatTheRecordWriterWrote)
{
    TableStore store;
    TextTable &m = store.HG_ListaMultiPartidos;
    m.SetColCount(48);
    const QString path = Folder() + "[2025-05-04] [Alba] (3-2) [Cruz]/[2025-05-04] [Alba] (3-2) [Cruz].lumos";
    const QStringList row = {"0", "Alba", "Cruz", "3-2", "04/05/2025", "Liga", "01/05/2025", "Ana", path,
                             "C:/v/match.mp4", "29,97002997003", "", "", "10:30", "Club", "$nota$", "Campo",
                             MakeAccessKeyVerifier("clave"), "", "", "", "1;0;5000;", "0;", "clRed", "clWhite",
                             "ALB", "CRU", "P1;1;1;0;152;152;$P2;2;1;1;153;153;$", "Q1;1;1;0;152;152;$"};
    m.SetRow(0, row);
    m.SetCell(36, 0, "C:/t/alba.png");
    m.SetCell(37, 0, "C:/t/cruz.png");
    TextTable events(27, 2);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(WriteAnalysisRecord(BuildAnalysisFileText(store, events, 0, kNow), path));

    ASSERT_EQ(Scan("Cruz").found, 1);
    for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27, 28, 36, 37})
        EXPECT_EQ(table.Cell(c, 0), m.Cell(c, 0)) << c;
    EXPECT_EQ(table.Cell(10, 0), "29,97002997003");
}

TEST(AnalysedTeams, ListsTheOtherTeamsOnceInOrder)
{
    TempProgramFolder home;
    const QString folder = home.Path() + "Match_DataBase/";
    RecordFixture r;
    WriteRecord(folder, "[2024-01-01] [Alba] (1-0) [Sur]", r);
    WriteRecord(folder + "x/", "[2024-01-02] [Norte] (1-1) [Alba]", r);
    WriteRecord(folder, "[2024-01-03] [Sur] (0-1) [Este]", r);
    WriteRecord(folder, "[2024-01-04] [Oeste]_sin_marcador", r);
    EXPECT_EQ(ListAnalysedTeams(folder, "Alba"), QStringList({"Este", "Norte", "Sur"}));
    EXPECT_TRUE(ListAnalysedTeams(folder + "none/", "Alba").isEmpty());
}

TEST(MatchFilterRules, KeepTheMatchesOfTheActiveGroups)
{
    TextTable table(48, 10);
    const QStringList matches[] = {
        // home, away, score, date, competition
        {"T", "B", "2-0", "01/02/2024", "Liga"},  // 1 home win
        {"C", "T", "1-1", "05/02/2024", "Copa"},  // 2 away draw
        {"T", "D", "0-3", "10/02/2024", "Liga"},  // 3 home loss
        {"E", "T", "0-1", "15/02/2024", "Super"}, // 4 away win
        {"F", "T", "x-1", "20/02/2024", "Copa"},  // 5 away, score not two numbers
        {"G", "T", "3-1", "", "Liga"},            // 6 away loss, no date: today
    };
    for (int i = 0; i < 6; ++i) {
        table.SetCell(0, i, QString::number(i + 1));
        for (int c = 0; c < 5; ++c)
            table.SetCell(c + 1, i, matches[i][c]);
    }
    const QDate today(2024, 3, 1);
    MatchFilter side;
    side.on = side.sideActive = side.home = true;
    MatchFilter results;
    results.on = results.resultActive = results.won = results.drawn = true;
    MatchFilter competitions;
    competitions.on = competitions.competitionActive = true;
    competitions.competitions = {"Liga", "Super"};
    MatchFilter period;
    period.on = period.periodActive = true;
    period.from = QDate(2024, 2, 5);
    period.to = QDate(2024, 2, 15);
    MatchFilter from = period;
    from.to = QDate();
    MatchFilter off = side;
    off.on = false;
    const struct {
        const char *name;
        MatchFilter filter;
        QList<int> refs;
    } cases[] = {
        {"Local", side, {3, 1}},
        {"won and drawn", results, {5, 4, 2, 1}},
        {"two of three competitions", competitions, {6, 4, 3, 1}},
        {"from and to", period, {4, 3, 2}},
        {"from only", from, {6, 5, 4, 3, 2}},
        {"switch off", off, {6, 5, 4, 3, 2, 1}},
    };
    for (const auto &c : cases) {
        QList<int> refs;
        for (int row : MatchListRows(table, c.filter, "T", today))
            refs.append(table.Cell(0, row).toInt());
        EXPECT_EQ(refs, c.refs) << c.name;
    }
}

TEST(MatchFilterRules, EqualDatesGoInDescendingTextOrderOfTheirNumbers)
{
    TextTable table(48, 12);
    for (int i = 0; i < 10; ++i) {
        table.SetCell(0, i, QString::number(i + 1));
        table.SetCell(4, i, i == 8 || i == 9 ? "01/01/2024" : "01/01/2023");
    }
    const QVector<int> rows = MatchListRows(table, MatchFilter{}, "T");
    ASSERT_EQ(rows.size(), 10);
    // "9" sorts after "10" as text.
    EXPECT_EQ(table.Cell(0, rows[0]), "9");
    EXPECT_EQ(table.Cell(0, rows[1]), "10");
    EXPECT_EQ(table.Cell(0, rows[2]), "8");
}

namespace {
// Waits until the clock has passed the last change of `path`, as a record
// long on the disk is: a scan keeps only what it read of such a file.
void WaitUntilSettled(const QString &path)
{
    const qint64 changed = QFileInfo(path).fileTime(QFile::FileMetadataChangeTime).toMSecsSinceEpoch();
    while (QDateTime::currentMSecsSinceEpoch() <= changed + 20)
        QThread::msleep(5);
}

// One enciphered character changed in place for another of the cipher's
// alphabet: the file keeps its size; the block it falls in deciphers to
// other bytes.
void ChangeInPlace(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    qsizetype at = bytes.size() / 2;
    while (at < bytes.size() && !QChar(bytes[at]).isLetterOrNumber())
        ++at;
    ASSERT_LT(at, bytes.size());
    bytes[at] = bytes[at] == 'A' ? 'B' : 'A';
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
}
} // namespace

// Listing the matches again takes a record unchanged since the last scan as
// that scan found it, and reads anew every one that changed since: in place
// and of the same size, or written anew, sound or damaged.
TEST_F(Scanner, ListsAgainWhatChangedSinceTheLastScan)
{
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    RecordFixture r;
    r.competition = "Liga";
    const QString sound = WriteRecord(Folder(), "[2024-01-01] [A] (1-0) [B]", r);
    const QString other = WriteRecord(Folder(), "[2024-01-02] [A] (1-1) [C]", r);
    const QString plain = WritePlainRecord(Folder(), "[2024-01-03] [A] (0-1) [D]", r);
    for (const QString &path : {sound, other, plain})
        WaitUntilSettled(path);
    const RecordScan before = Scan("A");
    ASSERT_EQ(before.found, 2);
    ASSERT_EQ(before.skipped, QStringList{plain});

    // Nothing changed: the same rows, the same record named with why.
    RecordScan again = Scan("A");
    EXPECT_EQ(again.found, 2);
    EXPECT_EQ(again.skipped, QStringList{plain});
    EXPECT_EQ(again.skippedReasons, before.skippedReasons);
    EXPECT_EQ(table.Cell(8, 0), sound);
    EXPECT_EQ(table.Cell(5, 1), "Liga");

    // Damaged in place at once, its size kept: named, never listed.
    ChangeInPlace(sound);
    again = Scan("A");
    EXPECT_EQ(again.found, 1);
    EXPECT_EQ(again.skipped, QStringList({sound, plain}));
    EXPECT_EQ(table.Cell(8, 0), other);

    // Written again at once, sound and with another competition, and the
    // plain one enciphered: both listed as they now are.
    r.competition = "Copa";
    WriteRecord(Folder(), "[2024-01-01] [A] (1-0) [B]", r);
    WriteRecord(Folder(), "[2024-01-03] [A] (0-1) [D]", r);
    again = Scan("A");
    EXPECT_EQ(again.found, 3);
    EXPECT_TRUE(again.skipped.isEmpty());
    EXPECT_EQ(table.Cell(5, 0), "Copa");
    EXPECT_EQ(table.Cell(5, 1), "Liga");
    EXPECT_EQ(table.Cell(5, 2), "Copa");
    EXPECT_EQ(again.competitions, QStringList({"Copa", "Liga"}));
}

// A scan reads each record's lines as views of one text that goes once the
// record's row is read: what it keeps (the row; why a record is refused,
// quoting its line) holds its own copies. Each case quotes a line of the
// record; named alike when the scan finds it, when the next one keeps it,
// and as the loader names it, after the memory the lines stood in is used
// again.
TEST_F(Scanner, WhatTheScanKeepsOfARecordOutlivesItsLines)
{
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    struct Case {
        const char *stem;
        std::function<void(RecordFixture &)> change;
        std::function<void(QStringList &)> lines;
        QString quoted; // what the reason quotes of the record
    };
    const Case cases[] = {
        {"[2024-02-01] [A] (1-0) [B]", [](RecordFixture &r) { r.events = {"1;100;50;150;Tiro;1;12;;"}; }, {},
         "1;100;50;150;Tiro;1;12;;"},
        {"[2024-02-02] [A] (1-0) [C]", {}, [](QStringList &l) { l.append("resto"); }, "resto"},
        {"[2024-02-03] [A] (1-0) [D]", [](RecordFixture &r) { r.analysisTime = "nueve"; }, {}, "nueve"},
        {"[2024-02-04] [A] (1-0) [E]", {}, [](QStringList &l) { l.insert(l.indexOf("#ACTA DIGITAL#"), "#CATEGORIA#"); },
         "#CATEGORIA#"},
    };
    QStringList paths;
    for (const Case &c : cases) {
        RecordFixture r;
        if (c.change)
            c.change(r);
        QStringList lines = r.Lines(QString(c.stem) + ".lumos");
        if (c.lines)
            c.lines(lines);
        paths << RecordPath(Folder(), c.stem);
        ASSERT_TRUE(WriteEnciphered(paths.last(), lines));
    }
    RecordFixture sound;
    sound.author = "Autora";
    sound.playersA = {"Uno;1;1;0;152;152;"};
    const QString soundPath = WriteRecord(Folder(), "[2024-02-05] [A] (3-0) [F]", sound);
    for (const QString &path : paths + QStringList{soundPath})
        WaitUntilSettled(path);

    const auto reuse = [] {
        QStringList filler;
        for (int i = 0; i < 4000; ++i)
            filler << QString(60 + i % 50, QChar(u'x'));
    };
    for (const char *pass : {"found", "kept"}) {
        SCOPED_TRACE(pass);
        const RecordScan scan = Scan("A");
        reuse();
        ASSERT_EQ(scan.skipped, paths);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            SCOPED_TRACE(cases[i].stem);
            EXPECT_EQ(scan.skippedReasons[i], ReadRecordToOpen(paths[i]).Reason());
            EXPECT_TRUE(scan.skippedReasons[i].contains(cases[i].quoted)) << scan.skippedReasons[i].toStdString();
        }
        ASSERT_EQ(scan.found, 1);
        EXPECT_EQ(table.Cell(2, 0), "F");
        EXPECT_EQ(table.Cell(5, 0), "Liga");
        EXPECT_EQ(table.Cell(7, 0), "Autora");
        EXPECT_EQ(table.Cell(13, 0), "20:15");
        EXPECT_EQ(table.Cell(16, 0), "Estadio");
        EXPECT_EQ(table.Cell(27, 0), "Uno;1;1;0;152;152;$");
    }
}
