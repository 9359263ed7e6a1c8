// Handing analyses over without a window: the tables the finish writes and
// what the loader reads from a record's body sections, with the frame-rate
// rescale.
#include "DamagedText.h"
#include "AnalysedMatchFixtures.h"

#include "analysis/AnalysisRecord.h"
#include "analysis/EventRegister.h"
#include "platform/TextTable.h"
#include "setup/AnalysedMatches.h"
#include "setup/AnalysisHandover.h"
#include "setup/VariableSet.h"
#include "teams/TableStore.h"


#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
// A record's body as the analysis window writes it.
QStringList RecordLines()
{
    return {
        "#VER#", "13",
        "#VARIABLES/CATEGORIAS#",
        "::GRUPO1::Ataque;$Fases ofensivas$",
        "Pase;0;0;0;12;;;$$;PAS;0;P;;",
        "Tiro;1;1;0;13;5;2;$$;TIR;0;;$000000FF;",
        "::GRUPO2::Defensa;$$",
        "",
        "#ACTA DIGITAL#",
        "1;250;240;260;1;0;3;30;Alba --> [9] Nico;;;;;",
        "2;500;490;510;1;1;3;30;Cruz --> [7] Leo;;;;;",
        "",
        "#EVENTOS REGISTRADOS#",
        "1;;0;3;100;200;;;;Alba;;Pase;;;;;;;;;;;;;;",
        "2;;0;1;300;400;;;2//;Cruz;;Tiro;;;;;;;;;20;21;;;;",
        QString(";").repeated(27),
        "##",
    };
}
} // namespace

TEST(AnalysisHandover, RecordBodyFillsBuffersGroupsAndVariables)
{
    LoadBuffers buffers;
    std::array<QString, 5> groups;
    TextTable variables(14, 1000);
    QVector<std::pair<int, QString>> badges;
    ASSERT_TRUE(ReadRecordBody(RecordLines(), 2, buffers, groups, variables,
                               [&](int row, const QString &key, const QString &colour) { badges.append({row, key + colour}); }));
    // The kick-off line first; the closing lines of each section are not taken.
    EXPECT_EQ(buffers.sheet, QStringList({"2;0;0;0;0;;;0;7;", "2;1;250;240;260;1;0;3;30;Alba --> [9] Nico;;;;;",
                                          "2;2;500;490;510;1;1;3;30;Cruz --> [7] Leo;;;;;"}));
    ASSERT_EQ(buffers.events.size(), 2);
    EXPECT_TRUE(buffers.events[1].endsWith(";;;;2;"));
    EXPECT_EQ(groups[0], "Ataque;$Fases ofensivas$");
    EXPECT_EQ(groups[1], "Defensa;$$");
    EXPECT_TRUE(groups[2].isNull());
    // Variables from row 1: seconds that are no numbers read 0, an empty
    // colour white, the match in column 11; the hot key's badge drawn.
    EXPECT_EQ(variables.Row(1), QStringList({"1", "1", "Pase", "0", "0", "0", "12", "0", "0", "$$", "PAS", "2", "P",
                                             "clWhite"}));
    EXPECT_EQ(variables.Row(2).mid(0, 9), QStringList({"2", "1", "Tiro", "1", "1", "0", "13", "5", "2"}));
    EXPECT_EQ(variables.Cell(13, 2), "$000000FF");
    EXPECT_EQ(badges, (QVector<std::pair<int, QString>>{{1, "PclWhite"}}));

    // A record without the sections gives nothing.
    LoadBuffers none;
    EXPECT_FALSE(ReadRecordBody({"#VER#", "13", "#INFORMACION GENERAL#", "x"}, 0, none, groups, variables));
    EXPECT_TRUE(none.sheet.isEmpty() && none.events.isEmpty());
}

TEST(AnalysisHandover, BufferLinesBecomeRowsOfEveryMatch)
{
    LoadBuffers buffers;
    std::array<QString, 5> groups;
    TextTable variables(14, 1000), sheet(14, 1), events;
    ResetEventGrid(events);
    for (int match : {0, 1}) {
        const int sheetFrom = int(buffers.sheet.size()), eventFrom = int(buffers.events.size());
        ReadRecordBody(RecordLines(), match, buffers, groups, variables);
        PutSheetLines(buffers.sheet, sheetFrom, sheet);
        PutEventLines(buffers.events, eventFrom, 2, events);
    }
    ASSERT_EQ(sheet.RowCount(), 6);
    EXPECT_EQ(sheet.Row(3).mid(0, 9), QStringList({"1", "0", "0", "0", "0", "", "", "0", "7"}));
    EXPECT_EQ(sheet.Cell(0, 5), "1");
    EXPECT_EQ(sheet.Cell(2, 5), "500");
    // Events from row 1, keys 2 + j; default icons only where none was stored.
    EXPECT_EQ(EventListEnd(events), 5);
    EXPECT_EQ(events.Cell(EventCol::Match, 3), "1");
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(events.Cell(EventCol::Key, row), QString::number(2 + row - 1));
    EXPECT_EQ(events.Cell(EventCol::Image, 1), "8");
    EXPECT_EQ(events.Cell(EventCol::SelectedImage, 1), "8");
    EXPECT_EQ(events.Cell(EventCol::Image, 2), "20");
    // The variables of both matches, one after the other.
    EXPECT_EQ(variables.Cell(11, 3), "1");
    EXPECT_EQ(variables.Cell(0, 3), "3");
}

TEST(AnalysisHandover, DefaultEventIcons)
{
    const struct {
        QString type, score3, image, selected;
    } cases[] = {
        {"1", "1//", "1", "3"}, {"1", "2//", "2", "4"}, {"2", "1", "5", "5"}, {"2", "2", "6", "6"},
        {"3", "", "8", "8"},    {"4", "x", "9", "9"},   {"1", "", "", ""},    {"0", "1", "", ""},
    };
    for (const auto &c : cases) {
        TextTable events(EventCol::Count, 2);
        events.SetCell(EventCol::Type, 1, c.type);
        events.SetCell(EventCol::Score3, 1, c.score3);
        SetDefaultEventIcons(events, 1);
        EXPECT_EQ(events.Cell(EventCol::Image, 1), c.image) << c.type.toStdString() << c.score3.toStdString();
        EXPECT_EQ(events.Cell(EventCol::SelectedImage, 1), c.selected);
    }
}

TEST(AnalysisHandover, FrameRateRescaleMovesEveryFrameOfTheMatchOnce)
{
    EXPECT_TRUE(FrameRateChanged(30, "25,00000000000"));
    EXPECT_FALSE(FrameRateChanged(25, "25,00000000000")); // the same text
    EXPECT_FALSE(FrameRateChanged(0, "25,00000000000"));  // no video
    EXPECT_FALSE(FrameRateChanged(30, ""));               // no stored rate: nothing to ask
    EXPECT_FALSE(FrameRateChanged(30, "0"));

    TextTable matches(48, 2), sheet(14, 1), events;
    ResetEventGrid(events);
    for (int m : {0, 1}) {
        matches.SetCell(0, m, QString::number(m));
        matches.SetCell(10, m, "25,00000000000");
        matches.SetCell(21, m, "250;1000;" + QString("0;").repeated(16));
    }
    const QStringList rows[] = {{"1", "100", "200", "0"}, {"2", "x", "50", "1"}, {"1", "100", "200", "1"}};
    for (int r = 0; r < 3; ++r) {
        events.SetCell(EventCol::Number, r + 1, rows[r][0]);
        events.SetCell(EventCol::Start, r + 1, rows[r][1]);
        events.SetCell(EventCol::End, r + 1, rows[r][2]);
        events.SetCell(EventCol::Match, r + 1, rows[r][3]);
    }
    sheet.SetRow(0, {"0", "0", "0", "0", "0"});
    sheet.SetRow(1, {"1", "1", "250", "240", "260"});
    RescaleMatchFrames(matches, 1, events, sheet, 30);
    // Match 1 only: 100 -> 120; a frame that is no number counts as 1.
    EXPECT_EQ(events.Cell(EventCol::Start, 2), "1");
    EXPECT_EQ(events.Cell(EventCol::End, 2), "60");
    EXPECT_EQ(events.Cell(EventCol::Start, 3), "120");
    EXPECT_EQ(events.Cell(EventCol::End, 3), "240");
    EXPECT_EQ(events.Cell(EventCol::Start, 1), "100");
    EXPECT_EQ(sheet.Row(1).mid(2, 3), QStringList({"300", "288", "312"}));
    EXPECT_EQ(matches.Cell(21, 1).section(u';', 0, 1), "300;1200");
    EXPECT_EQ(matches.Cell(21, 0).section(u';', 0, 1), "250;1000");
    EXPECT_EQ(matches.Cell(10, 1), "30,00000000000");
    EXPECT_EQ(matches.Cell(40, 1), "1");
    // The stored rate now matches the video: no second question.
    EXPECT_FALSE(FrameRateChanged(30, matches.Cell(10, 1)));
}

TEST(AnalysisHandover, FinishWritesTeamsPlayersAndTheMatchsVariables)
{
    EXPECT_EQ(TimeReferenceText({0, 250, 1000}), "250;1000;" + QString("0;").repeated(16));
    EXPECT_EQ(CallUpRecordsText({{"Alba", 0, 0, 0, 1, 1}}), "Alba;0;0;0;1;1;$");

    TextTable teams(15, 3);
    teams.SetCell(1, 1, "Alba");
    EXPECT_TRUE(UpdateTeamIdentity(teams, "Alba", "/c.png", "ESP", "ALB"));
    EXPECT_TRUE(UpdateTeamIdentity(teams, "Alba", "/d.png", "ARG", "ALX")); // the away side wins
    EXPECT_EQ(teams.Row(1).mid(1, 3), QStringList({"Alba", "/d.png", "ARG"}));
    EXPECT_EQ(teams.Cell(12, 1), "ALX");
    EXPECT_FALSE(UpdateTeamIdentity(teams, "Nadie", "", "", ""));

    TextTable players(15, 1), setup(15, 1);
    const auto add = [](TextTable &t, const QString &name, const QString &team) {
        const int r = t.AppendRow();
        t.SetCell(1, r, name);
        t.SetCell(13, r, team);
    };
    add(players, "Viejo", "Alba");
    add(players, "Otro", "Cruz");
    add(setup, "Nuevo", "Alba");
    add(setup, "Leo", "Cruz");
    ReplaceTeamPlayers(players, setup, "Alba");
    ReplaceTeamPlayers(players, setup, "");   // no team: nothing goes
    EXPECT_EQ(players.RowCount(), 3);
    EXPECT_EQ(players.Cell(1, 1), "Otro");
    EXPECT_EQ(players.Cell(1, 2), "Nuevo");

    // Variables: the other match's rows stay; this match's rows are the
    // set's, in tree order with their positions.
    VariableSet set;
    set.Grid.SetRow(1, {"1", "", "Pase", "", "", "", "", "10", "3"});
    set.Grid.SetRow(2, {"2", "", "Tiro", "", "", "", "", "10", "3"});
    VariableNode pase{"Pase", 1, 12, -1, false, {}};
    VariableNode tiro{"Tiro", 2, 13, -1, false, {}};
    VariableNode bare{"Sin fila", 9, 7, -1, false, {}};
    pase.Children = {bare, tiro};
    set.Groups[1].Roots = {pase};
    TextTable variables(14, 1000);
    variables.SetRow(1, {"1", "1", "Viejo", "", "", "", "", "", "", "", "", "3"});
    variables.SetRow(2, {"1", "1", "Antiguo", "", "", "", "", "", "", "", "", "0"});
    ReplaceMatchVariables(variables, set, "3");
    EXPECT_EQ(variables.RowCount(), 1000);
    EXPECT_EQ(variables.Cell(2, 1), "Antiguo");
    EXPECT_EQ(variables.Row(2).mid(0, 7), QStringList({"1", "2", "Pase", "0", "0", "0", "12"}));
    EXPECT_EQ(variables.Row(3).mid(0, 7), QStringList({"2", "2", "Tiro", "2", "1", "1", "13"}));
    EXPECT_EQ(variables.Cell(11, 3), "3");
    EXPECT_TRUE(variables.Cell(0, 4).isEmpty());
    // While the hot keys show, a node's picture is its badge (its row): the
    // variable keeps the icon of its own row.
    set.Grid.SetCell(6, 1, "31");
    set.Grid.SetCell(12, 1, "P");
    set.Groups[1].Roots[0].Image = 1;
    ReplaceMatchVariables(variables, set, "3");
    EXPECT_EQ(variables.Row(2).mid(0, 7), QStringList({"1", "2", "Pase", "0", "0", "0", "31"}));
    EXPECT_EQ(variables.Cell(6, 3), "13") << "a row without an icon takes the node's";

    TextTable sheet(14, 5);
    StartMatchSheet(sheet);
    EXPECT_EQ(sheet.RowCount(), 1);
    EXPECT_EQ(sheet.Row(0).mid(0, 9), QStringList({"0", "0", "0", "0", "0", "0", "0", "0", "7"}));
}

namespace {
const QDateTime kSavedAt(QDate(2026, 12, 10), QTime(18, 45));

// A record opened as the browser and the loader open it (as match 0), then
// written as the analysis window writes it. False when the loader refuses it.
bool OpenAndWrite(const QStringList &lines, QStringList *written, QStringList *held)
{
    if (!RecordBodyProblem(lines).isEmpty())
        return false;
    QStringList row(48);
    row[0] = "0";
    row[8] = "/partidos/[2024-03-10] [A] (2-1) [B].lumos";
    if (!ReadRecordHead(lines, row, kSavedAt))
        return false;
    TableStore store;
    TextTable events;
    ResetEventGrid(events);
    store.HyperGrid_Lumo_Variables.Clear(1000);
    LoadBuffers buffers;
    std::array<QString, 5> groups;
    ReadRecordBody(lines, 0, buffers, groups, store.HyperGrid_Lumo_Variables);
    for (int g = 0; g < 5; ++g)
        if (!groups[g].isNull())
            row[41 + g] = groups[g];
    store.HG_ListaMultiPartidos.SetRow(0, row);
    PutSheetLines(buffers.sheet, 0, store.HG_ActaDigital);
    PutEventLines(buffers.events, 0, 1, events);
    *written = BuildAnalysisFileText(store, events, 0, kSavedAt);
    // What the window holds: the match row, and every row of the three tables.
    *held = QStringList{row.join(u'|')};
    for (int r = 0; r < store.HG_ActaDigital.RowCount(); ++r)
        *held << store.HG_ActaDigital.Row(r).join(u'|');
    const TextTable &variables = store.HyperGrid_Lumo_Variables;
    for (int r = 1; r < variables.RowCount() && !variables.Cell(0, r).isEmpty(); ++r)
        *held << variables.Row(r).join(u'|');
    for (int r = 1, end = EventListEnd(events); r < end; ++r)
        *held << events.Row(r).mid(0, EventCol::Count - 1).join(u'|');
    return true;
}

// Opened, saved and opened again: the same match, and the same text once
// more. False when the loader refuses the record.
bool ExpectRecordRoundTrip(const QStringList &lines, const std::string &what)
{
    QStringList written, held;
    if (!OpenAndWrite(lines, &written, &held))
        return false;
    QStringList again, heldAgain;
    EXPECT_TRUE(OpenAndWrite(written, &again, &heldAgain)) << what << ": a written record opens again";
    EXPECT_EQ(heldAgain.join(u'\n').toStdString(), held.join(u'\n').toStdString()) << what;
    EXPECT_EQ(again.join(u'\n').toStdString(), written.join(u'\n').toStdString()) << what;
    return true;
}
} // namespace

TEST(AnalysisHandover, EveryRecordTheLoaderOpensRoundTrips)
{
    RecordFixture fixture;
    fixture.playersA = {"[1] Uno;1;1;0;152;152;", "[2] Dos;2;1;1;152;152;"};
    fixture.playersB = {"[3] Tres;3;1;0;152;"};
    fixture.events = RecordLines().mid(RecordLines().indexOf("#EVENTOS REGISTRADOS#") + 1, 2);
    QStringList good = fixture.Lines("[2024-03-10] [A] (2-1) [B].lumos");
    // The body of RecordLines in place of the fixture's empty one.
    const qsizetype body = good.indexOf("#VARIABLES/CATEGORIAS#");
    good = good.mid(0, body) + RecordLines().mid(2) + QStringList{QString()};
    QStringList written, held;
    ASSERT_TRUE(OpenAndWrite(good, &written, &held));
    ASSERT_EQ(held.size(), 8) << "the fixture fills every table";
    ExpectRecordRoundTrip(good, "as written");

    // Records as older programs or hands left them open, and round-trip.
    const auto edited = [&](const std::function<void(QStringList &)> &edit) {
        QStringList lines = good;
        edit(lines);
        return lines;
    };
    const struct {
        const char *what;
        QStringList lines;
    } opening[] = {
        {"a player line short of fields", edited([](QStringList &l) { l[l.indexOf("[3] Tres;3;1;0;152;")] = "Tres;3"; })},
        {"no match date", edited([](QStringList &l) { l[l.indexOf("#COMPETICION#") + 2] = "31/02/2024"; })},
        {"no competition section", edited([](QStringList &l) { l.remove(l.indexOf("#COMPETICION#"), 4); })},
        {"no comment", edited([](QStringList &l) { l[l.indexOf("#INFORMACION GENERAL#") + 6] = "sin dólar"; })},
        {"an empty body", fixture.Lines("x.lumos")},
    };
    for (const auto &o : opening) {
        EXPECT_EQ(RecordBodyProblem(o.lines), QString()) << o.what;
        ExpectRecordRoundTrip(o.lines, o.what);
    }

    int opened = 0;
    ForEachDamagedVariant(good, 1053, 500, {";", "#", "::", "$", "", "0", "1", "x", "#ACTA DIGITAL#", "::GRUPO2::"},
                          [&](const QStringList &lines, const std::string &what) {
                              const bool opens = ExpectRecordRoundTrip(lines, what);
                              if (what.starts_with("damage"))
                                  opened += opens;
                          });
    EXPECT_GT(opened, 100) << "much damage (in texts, in values) leaves a record that opens";
}
