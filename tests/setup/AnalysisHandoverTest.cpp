// Handing analyses over without a window: the tables the finish writes and
// what the loader reads from a record's body sections, with the frame-rate
// rescale.
#include "DamagedText.h"
#include "AnalysedMatchFixtures.h"

#include "analysis/AnalysisRecord.h"
#include "analysis/EventRegister.h"
#include "app/LanguageTable.h"
#include "formats/DataFiles.h"
#include "formats/RecordCodecs.h"
#include "platform/TextTable.h"
#include "setup/AnalysedMatches.h"
#include "setup/AnalysisHandover.h"
#include "setup/VariableSet.h"
#include "teams/TableStore.h"


#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <random>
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

// A record opened as the browser and the loader open it, as match 0 of the
// record file `path`. False when its head cannot be read.
bool LoadAsFirstMatch(const QStringList &lines, const QString &path, TableStore &store, TextTable &events)
{
    QStringList row(48);
    row[0] = "0";
    row[8] = path;
    if (!ReadRecordHead(lines, row, kSavedAt))
        return false;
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
    return true;
}

// A record opened as the loader opens it, then written as the analysis
// window writes it. False when the loader refuses it.
bool OpenAndWrite(const QStringList &lines, QStringList *written, QStringList *held)
{
    TableStore store;
    TextTable events;
    if (!RecordProblemLog(lines).isEmpty()
        || !LoadAsFirstMatch(lines, "/partidos/[2024-03-10] [A] (2-1) [B].lumos", store, events))
        return false;
    const QStringList row = store.HG_ListaMultiPartidos.Row(0);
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

// A record the loader opens is opened whole: every line of it is read into
// what the open match holds, so that a mark put into any line (into its
// last field) changes what opens, or makes the record refused. The line
// naming the record's file alone is written anew from the record's place.
// False when the loader refuses the record.
bool ExpectOpensWhole(const QStringList &lines, const std::string &what)
{
    QStringList written, held;
    if (!OpenAndWrite(lines, &written, &held))
        return false;
    const qsizetype name = lines.indexOf("#INFORMACION GENERAL#") + 1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (name > 0 && i == name)
            continue;
        QStringList marked = lines;
        marked[i].insert(std::max<qsizetype>(0, marked[i].size() - 1), u'Q');
        QStringList markedWritten, markedHeld;
        if (OpenAndWrite(marked, &markedWritten, &markedHeld))
            EXPECT_NE(markedHeld, held) << what << ": line " << i + 1 << " \"" << lines[i].toStdString()
                                        << "\" opens, and nothing of it is held";
    }
    ExpectRecordRoundTrip(lines, what);
    return true;
}

// The first of `lines` that begins with `start`.
qsizetype LineStartingWith(const QStringList &lines, const QString &start)
{
    const auto at = std::find_if(lines.cbegin(), lines.cend(), [&](const QString &l) { return l.startsWith(start); });
    EXPECT_NE(at, lines.cend()) << start.toStdString();
    return at - lines.cbegin();
}

// A record as the analysis window writes it, with every section filled: the
// head with both teams' players, and the body of RecordLines.
QStringList FullRecord()
{
    RecordFixture fixture;
    fixture.playersA = {"Alba;0;0;0;152;152;", "[1] Uno;1;1;0;152;152;", "[2] Dos;2;1;1;152;152;"};
    fixture.playersB = {"Cruz;0;0;0;153;153;", "[3] Tres;3;1;0;153;153;"};
    fixture.accessKey = "$pbkdf2-sha256$1000$c2FsdA$aGFzaA";
    fixture.notesA = "$Presiona alto$Sale en largo$";
    const QStringList lines = fixture.Lines("[2024-03-10] [A] (2-1) [B].lumos");
    return lines.mid(0, lines.indexOf("#VARIABLES/CATEGORIAS#")) + RecordLines().mid(2) + QStringList{QString()};
}
} // namespace

// Every section of a record (the head's, each team's block, the body's and
// the end mark) against every kind of line too many, too few or astray:
// each edit either leaves a record that opens whole, or the record is
// refused with its reason, which names the line.
TEST(AnalysisHandover, EverySectionOpensWholeOrIsRefused)
{
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    const QStringList good = FullRecord();
    ASSERT_TRUE(ExpectOpensWhole(good, "as written"));

    // The sections: each "#" tag or team line with the lines up to the next.
    struct Section {
        QString name;
        qsizetype first = 0, end = 0; // its tag's line, and the line after its last
        bool closed = false;          // its last line is its closing line
    };
    QList<Section> sections;
    for (qsizetype i = 0; i < good.size(); ++i) {
        const QString &line = good.at(i);
        if (!line.startsWith(u'#') && !line.startsWith("::EQUIPO"))
            continue;
        qsizetype end = i + 1;
        while (end < good.size() && !good.at(end).startsWith(u'#') && !good.at(end).startsWith("::EQUIPO"))
            ++end;
        const bool closed = line.startsWith("::EQUIPO") || line == "#VARIABLES/CATEGORIAS#"
                            || line == "#ACTA DIGITAL#" || line == "#EVENTOS REGISTRADOS#";
        sections.append({line.left(20), i, end, closed});
    }
    ASSERT_EQ(sections.last().name, "##");

    const struct {
        const char *what;
        std::function<void(QStringList &, const Section &)> edit;
    } kinds[] = {
        {"a stray \"#\" line right after its first line",
         [](QStringList &l, const Section &s) { l.insert(s.first + 1, "#nota"); }},
        {"a stray \"#\" line at its end",
         [](QStringList &l, const Section &s) { l.insert(s.closed ? s.end - 1 : s.end, "# nota"); }},
        {"a line of text too many at its end",
         [](QStringList &l, const Section &s) { l.insert(s.closed ? s.end - 1 : s.end, "nota suelta"); }},
        {"a line of its own too many (its last read line twice)",
         [](QStringList &l, const Section &s) {
             const qsizetype last = s.closed ? s.end - 2 : s.end - 1;
             if (last > s.first)
                 l.insert(last + 1, l.at(last));
         }},
        {"an empty line too many at its end",
         [](QStringList &l, const Section &s) { l.insert(s.closed ? s.end - 1 : s.end, QString()); }},
        {"its last line missing", [](QStringList &l, const Section &s) {
             if (s.end - 1 > s.first)
                 l.removeAt(s.end - 1);
         }},
        {"its first line missing", [](QStringList &l, const Section &s) { l.removeAt(s.first); }},
        {"standing twice",
         [](QStringList &l, const Section &s) {
             const QStringList copy = l.mid(s.first, s.end - s.first);
             for (qsizetype k = 0; k < copy.size(); ++k)
                 l.insert(s.end + k, copy.at(k));
         }},
    };
    for (const Section &section : sections)
        for (const auto &kind : kinds) {
            const std::string what = section.name.toStdString() + ": " + kind.what;
            QStringList lines = good;
            kind.edit(lines, section);
            if (lines == good)
                continue;
            const RecordProblem why = ExamineRecord(lines);
            if (why.kind == RecordProblem::Kind::None) {
                EXPECT_TRUE(ExpectOpensWhole(lines, what)) << what;
                continue;
            }
            const QString told = RecordProblemText(why);
            EXPECT_FALSE(told.isEmpty()) << what;
            if (why.line > 0)
                EXPECT_TRUE(told.contains(QString::number(why.line))) << what << ": " << told.toStdString();
        }
}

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

    // Records that leave out what a save writes, or were edited by hand:
    // they open, and round-trip.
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
        // The dates that stand for none in a record: day 0 of the calendar
        // the file's dates count from, and the date a record without its
        // analysis date carries.
        {"no match date", edited([](QStringList &l) { l[l.indexOf("#COMPETICION#") + 2] = "30/12/1899"; })},
        {"no analysis date", edited([](QStringList &l) { l[l.indexOf("#INFORMACION GENERAL#") + 2] = "15/01/1900"; })},
        {"no competition section", edited([](QStringList &l) { l.remove(l.indexOf("#COMPETICION#"), 4); })},
        {"no comment", edited([](QStringList &l) { l[l.indexOf("#INFORMACION GENERAL#") + 6] = ""; })},
        {"an empty body", fixture.Lines("x.lumos")},
        // Marks the loader reads as part of a first field stay in it.
        {"a variable whose name begins with \":\"",
         edited([](QStringList &l) { l[l.indexOf("Pase;0;0;0;12;;;$$;PAS;0;P;;")] = ":Pase;0;0;0;12;;;$$;PAS;0;P;;"; })},
        {"a match-sheet line whose number begins with \"::\"",
         edited([](QStringList &l) { l[l.indexOf("#ACTA DIGITAL#") + 1] = "::1;250;240;260;1;0;3;30;;;;;;"; })},
        {"the end mark missing", edited([](QStringList &l) { l.remove(l.indexOf("##")); })},
    };
    for (const auto &o : opening) {
        EXPECT_EQ(RecordProblemLog(o.lines), QString()) << o.what;
        ExpectOpensWhole(o.lines, o.what);
    }

    // Whatever the damage, the record opens whole, or it is refused: no
    // record opens short.
    int opened = 0;
    ForEachDamagedVariant(good, 1053, 1000, {";", "#", "::", "$", "", "0", "1", "x", "#ACTA DIGITAL#", "::GRUPO2::"},
                          [&](const QStringList &lines, const std::string &what) {
                              const bool opens = ExpectOpensWhole(lines, what);
                              if (what.starts_with("damage"))
                                  opened += opens;
                          });
    EXPECT_GT(opened, 100) << "much damage (in texts, in values) leaves a record that opens";
}

// A record that a save would not write back whole is refused, whichever
// way it would lose or move what it holds.
TEST(AnalysisHandover, RecordsASaveWouldChangeAreRefused)
{
    // The reasons are read in the program's own language.
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    const QStringList good = FullRecord();
    ASSERT_EQ(RecordProblemLog(good), QString());
    const qsizetype event = good.indexOf("1;;0;3;100;200;;;;Alba;;Pase;;;;;;;;;;;;;;");
    ASSERT_GT(event, 0);
    const auto edited = [&](const std::function<void(QStringList &)> &edit) {
        QStringList lines = good;
        edit(lines);
        return lines;
    };
    const struct {
        const char *what;
        QStringList lines;
    } refused[] = {
        {"an event with a field more (its match would move)", edited([&](QStringList &l) { l[event] += "x;"; })},
        {"an event with a field less", edited([&](QStringList &l) { l[event].chop(1); l[event].chop(1); l[event] += ';'; })},
        {"an event with text after its last field", edited([&](QStringList &l) { l[event] += "x"; })},
        {"an event without its start frame", edited([&](QStringList &l) { l[event] = "1;;0;3;;200;;;;Alba;;Pase;;;;;;;;;;;;;;"; })},
        {"a match-sheet line without its frame", edited([](QStringList &l) { l[l.indexOf("#ACTA DIGITAL#") + 1] = "1;;240;260;"; })},
        {"a variable of group 2 before those of group 1", edited([](QStringList &l) {
             const qsizetype at = l.indexOf("#VARIABLES/CATEGORIAS#") + 1;
             l.insert(at, "::GRUPO2::Defensa;$$");
             l.insert(at + 1, "Tarde;0;0;0;12;;;$$;T;0;;;");
         })},
        {"the events twice", edited([](QStringList &l) { l.insert(l.indexOf("##"), "#EVENTOS REGISTRADOS#"); })},
        {"no match sheet", edited([](QStringList &l) { l.remove(l.indexOf("#ACTA DIGITAL#")); })},
        {"another sport", edited([](QStringList &l) { l[1] = "7"; })},
        // What the head's readers would not read whole.
        {"a match date that is no date", edited([](QStringList &l) { l[l.indexOf("#COMPETICION#") + 2] = "31/02/2024"; })},
        {"a comment that is no \"$\" text (its words would go)",
         edited([](QStringList &l) { l[l.indexOf("#INFORMACION GENERAL#") + 6] = "sin dólar"; })},
        {"a stray \"#\" line among team 1's players (team 2 would be lost)",
         edited([](QStringList &l) { l.insert(l.indexOf("#EQUIPOS/DEPORTISTAS#") + 2, "#"); })},
        {"a stray \"#\" line among team 2's players",
         edited([](QStringList &l) { l.insert(l.indexOf("#VARIABLES/CATEGORIAS#") - 1, "# nota"); })},
        {"team 1 without its closing line",
         edited([](QStringList &l) { l.removeAt(LineStartingWith(l, "::EQUIPO2::") - 1); })},
        {"team 2 without its closing line",
         edited([](QStringList &l) { l.removeAt(l.indexOf("#VARIABLES/CATEGORIAS#") - 1); })},
        {"team 2 without its line (its players would be read as team 1's)",
         edited([](QStringList &l) { l.removeAt(LineStartingWith(l, "::EQUIPO2::")); })},
        {"team 1 without its line", edited([](QStringList &l) { l.removeAt(LineStartingWith(l, "::EQUIPO1::")); })},
        {"a team's line with a field more", edited([](QStringList &l) {
             l[LineStartingWith(l, "::EQUIPO1::")] += "de más;";
         })},
        {"a line too many in a head section",
         edited([](QStringList &l) { l.insert(l.indexOf("#CATEGORIA#"), "Juvenil"); })},
        // What the body's readers would not read whole.
        {"an empty line and the end mark inside the events, events after it", edited([&](QStringList &l) {
             l.insert(event + 1, "##");
             l.insert(event + 1, QString());
         })},
        {"an event after the end mark", edited([&](QStringList &l) { l.append(l.at(event)); })},
        {"an event with an empty number", edited([&](QStringList &l) { l[event] = l[event].mid(1); })},
        {"an event whose number begins with \":\" (left out of the tree and search)",
         edited([&](QStringList &l) { l[event] = ":" + l[event]; })},
        {"a variable with a field more", edited([](QStringList &l) {
             l[l.indexOf("Pase;0;0;0;12;;;$$;PAS;0;P;;")] += "de más;";
         })},
        {"a match-sheet line with text after its last field",
         edited([](QStringList &l) { l[l.indexOf("#ACTA DIGITAL#") + 1] += "de más"; })},
        // A section runs to the next "#" line, its last line being its
        // closing line: a stray "#" line or a lost closing line would drop
        // lines unseen.
        {"a stray \"#\" line before the events",
         edited([&](QStringList &l) { l.insert(l.indexOf("#EVENTOS REGISTRADOS#") + 1, "#nota"); })},
        {"a stray \"#\" line between two events", edited([&](QStringList &l) { l.insert(event + 1, "#"); })},
        {"a stray \"#\" line among the variables",
         edited([](QStringList &l) { l.insert(l.indexOf("#VARIABLES/CATEGORIAS#") + 2, "# comentario"); })},
        {"a stray \"#\" line in the match sheet",
         edited([](QStringList &l) { l.insert(l.indexOf("#ACTA DIGITAL#") + 2, "#x#"); })},
        {"the events without their closing line",
         edited([](QStringList &l) { l.remove(l.indexOf(QString(";").repeated(27))); })},
        {"the match sheet without its closing line",
         edited([](QStringList &l) { l.remove(l.indexOf("#EVENTOS REGISTRADOS#") - 1); })},
        {"the variables without their closing line",
         edited([](QStringList &l) { l.remove(l.indexOf("#ACTA DIGITAL#") - 1); })},
        {"the end mark among the variables, the rest after it",
         edited([](QStringList &l) { l.insert(l.indexOf("#ACTA DIGITAL#"), "##"); })},
    };
    for (const auto &r : refused)
        EXPECT_NE(RecordProblemLog(r.lines), QString()) << r.what;

    // The user is told where: a stray line and a lost closing line by their
    // line and section.
    QStringList stray = good;
    stray.insert(stray.indexOf("#EVENTOS REGISTRADOS#") + 1, "#nota");
    RecordProblem why = ExamineRecord(stray);
    EXPECT_EQ(why.kind, RecordProblem::Kind::StrayLine);
    EXPECT_EQ(why.line, stray.indexOf("#nota") + 1);
    EXPECT_EQ(why.section, "#EVENTOS REGISTRADOS#");
    EXPECT_TRUE(RecordProblemText(why).contains("#nota")) << RecordProblemText(why).toStdString();
    QStringList open = good;
    open.remove(open.indexOf(QString(";").repeated(27)));
    why = ExamineRecord(open);
    EXPECT_EQ(why.kind, RecordProblem::Kind::NoClosingLine);
    EXPECT_EQ(why.text, open.at(open.indexOf("##") - 1));
    // A team's line lost: the line named.
    QStringList oneTeam = good;
    oneTeam.removeAt(LineStartingWith(oneTeam, "::EQUIPO2::"));
    why = ExamineRecord(oneTeam);
    EXPECT_EQ(why.kind, RecordProblem::Kind::NoTeamLine);
    EXPECT_EQ(RecordProblemText(why), LangText[9946].arg("::EQUIPO2::"));
}

namespace {
// A text of a record field as users type them: accents, the record's own
// separators inside, tag and group marks at its start, or nothing at all.
QString TypedText(std::mt19937 &random)
{
    static const QStringList pieces = {"Pase", "Ñandú", "José Ángel", "çà€ü", "; ", ";", "$", " --> ", "|||", "#",
                                       ":", "::", "::GRUPO2::", "#ACTA DIGITAL#", "¿Qué?", "1", "", " "};
    QString text;
    for (int n = int(random() % 4); n > 0; --n)
        text += pieces.at(int(random() % pieces.size()));
    return text;
}

QString Number(std::mt19937 &random, int below)
{
    return QString::number(1 + int(random() % below));
}

// A match with every table of a record filled: head, teams and players,
// variables of every group, match-sheet rows and events.
struct GeneratedMatch {
    TableStore store;
    TextTable events;

    explicit GeneratedMatch(std::mt19937 &random)
    {
        const auto text = [&random] { return TypedText(random); };
        QStringList row(48);
        row[0] = "0";
        row[4] = "12/09/2026";
        row[5] = text();
        row[6] = "01/10/2026";
        row[7] = text();
        row[8] = "/partidos/record.lumos";
        row[9] = "/videos/" + text() + ".mp4";
        row[10] = "25,00000000000";
        row[13] = "18:30";
        row[14] = text();
        row[15] = "$" + text() + "$" + text() + "$";
        row[16] = text();
        row[18] = Number(random, 9);
        row[21] = QString("100;70000;").repeated(9);
        row[22] = QString("0;").repeated(18);
        row[23] = "clRed";
        row[24] = "$00FF0000";
        row[25] = "ATS";
        row[26] = "RNO";
        for (int side : {27, 28})
            for (int p = 0; p < 3; ++p)
                row[side] += QStringLiteral("[%1] Jugador %1;%1;1;%2;152;%3;$").arg(p + 1).arg(p).arg(side + 127);
        row[36] = "/escudos/a.png";
        row[37] = "/escudos/b.png";
        for (int g = 41; g <= 45; ++g)
            row[g] = text() + ";$" + text() + "$";
        // The teams' notes as their boxes hand them over: none, one line or
        // several.
        for (int notes : {46, 47})
            for (int n = int(random() % 3); n >= 0; --n)
                row[notes] += "$" + text();
        store.HG_ListaMultiPartidos.SetRow(0, row);

        TextTable &variables = store.HyperGrid_Lumo_Variables;
        variables.Clear(1000);
        for (int r = 1; r <= 12; ++r)
            variables.SetRow(r, {QString::number(r), QString::number((r - 1) / 3 + 1), text(), Number(random, 5),
                                 Number(random, 3), Number(random, 9), Number(random, 200), Number(random, 60),
                                 Number(random, 60), "$" + text() + "$", text(), "0", text(), "clYellow"});

        TextTable &sheet = store.HG_ActaDigital;
        sheet.Clear(1);
        sheet.SetRow(0, {"0", "0", "0", "0", "0", "", "", "0", "7"});
        for (int r = 1; r <= 4; ++r) {
            QStringList cells = {"0", QString::number(r), QString::number(r * 250), QString::number(r * 250 - 10),
                                 QString::number(r * 250 + 10)};
            for (int c = 5; c < 14; ++c)
                cells << text();
            sheet.SetRow(r, cells);
        }

        ResetEventGrid(events);
        for (int r = 1; r <= 8; ++r) {
            QStringList cells;
            for (int c = 0; c < EventCol::Count; ++c)
                cells << text();
            cells[EventCol::Number] = QString::number(r);
            cells[EventCol::Start] = QString::number(r * 100);
            cells[EventCol::End] = QString::number(r * 100 + 50);
            cells[EventCol::Image] = cells[EventCol::SelectedImage] = Number(random, 150);
            cells[EventCol::Match] = "0";
            cells[EventCol::Key] = QString::number(r);
            events.SetRow(r, cells);
        }
        KeepFreeRowAfterEvents(events);
    }
};

// What an open match holds of its record: the match row's columns the
// record keeps, and every row of its match sheet, variables and events.
// With `asWritten`, each text as a save writes it: no ";" inside a field,
// no tag mark at a line's start, and no group mark ("::") at the start of a
// variable's line; a single ":" stays.
QStringList Held(const TableStore &store, const TextTable &events, bool asWritten)
{
    const auto field = [asWritten](QString text, bool first, bool variable) {
        if (asWritten) {
            text.remove(u';');
            while (first && text.startsWith(u'#'))
                text.remove(0, 1);
            while (first && variable && text.startsWith(QLatin1String("::")))
                text.remove(0, 1);
        }
        return text;
    };
    const auto fields = [&](QStringList row, int from, int to, bool variable = false) {
        for (int c = from; c <= to; ++c)
            row[c] = field(row[c], c == from, variable);
        return row.join(u'|');
    };
    QStringList held;
    const QStringList row = store.HG_ListaMultiPartidos.Row(0);
    for (int c : {4, 5, 6, 7, 9, 10, 13, 14, 15, 16, 18, 21, 22, 23, 24, 25, 26, 27, 28, 36, 37, 41, 42, 43, 44, 45}) {
        QString cell = row[c];
        while (asWritten && cell.startsWith(u'#') && c < 41)
            cell.remove(0, 1);
        held << cell;
    }
    // The teams' notes as their boxes show them.
    for (int c : {46, 47})
        held << DollarTextToMemo(asWritten ? QString(row[c]).remove(u';') : row[c]);
    for (int r = 0; r < store.HG_ActaDigital.RowCount(); ++r)
        held << fields(store.HG_ActaDigital.Row(r), 1, 13);
    const TextTable &variables = store.HyperGrid_Lumo_Variables;
    for (int r = 1; r < variables.RowCount() && !variables.Cell(0, r).isEmpty(); ++r)
        held << fields(variables.Row(r), 2, 13, true);
    for (int r = 1, end = EventListEnd(events); r < end; ++r)
        held << fields(events.Row(r), 0, 24);
    return held;
}
} // namespace

// Whatever the analysis window writes, the loader opens and holds again as it
// was: texts keep everything but the characters that would cut their field
// (";" inside a field, a tag's or group line's mark at a line's start).
TEST(AnalysisHandover, EveryRecordTheWriterMakesLoadsWhole)
{
    QTemporaryDir folder;
    const QString path = folder.path() + "/record.lumos";
    std::mt19937 random(94);
    for (int i = 0; i < 200; ++i) {
        GeneratedMatch match(random);
        const QStringList text = BuildAnalysisFileText(match.store, match.events, 0, kSavedAt);
        ASSERT_TRUE(WriteAnalysisRecord(text, path));
        QStringList lines;
        ASSERT_TRUE(ReadEncryptedTextFile(path, &lines));
        ASSERT_EQ(RecordProblemLog(lines).toStdString(), "") << "record " << i;
        TableStore store;
        TextTable events;
        ASSERT_TRUE(LoadAsFirstMatch(lines, "/partidos/record.lumos", store, events)) << "record " << i;
        const QStringList loaded = Held(store, events, false), expected = Held(match.store, match.events, true);
        ASSERT_EQ(loaded.size(), expected.size()) << "record " << i;
        for (int k = 0; k < loaded.size(); ++k)
            EXPECT_EQ(loaded[k].toStdString(), expected[k].toStdString()) << "record " << i << ", line " << k;
        // Saved again, the same record.
        const QStringList again = BuildAnalysisFileText(store, events, 0, kSavedAt);
        ASSERT_EQ(again.size(), text.size()) << "record " << i;
        for (int k = 7; k < text.size(); ++k)
            EXPECT_EQ(again[k].toStdString(), text[k].toStdString()) << "record " << i << ", line " << k;
    }

    // A team of more than a hundred call-up lines is written whole, with
    // its closing line after the last: none is lost, nor read as that line.
    GeneratedMatch big(random);
    QString players;
    for (int p = 1; p <= 120; ++p)
        players += QStringLiteral("[%1] Jugador %1;%1;1;%2;152;154;$").arg(p).arg(p - 1);
    big.store.HG_ListaMultiPartidos.SetCell(27, 0, players);
    const QStringList text = BuildAnalysisFileText(big.store, big.events, 0, kSavedAt);
    ASSERT_EQ(RecordProblemLog(text).toStdString(), "");
    TableStore store;
    TextTable events;
    ASSERT_TRUE(LoadAsFirstMatch(text, "/partidos/record.lumos", store, events));
    EXPECT_EQ(store.HG_ListaMultiPartidos.Cell(27, 0), players);
}
