// What the analysis window shows of the current match, without a window:
// call-up records of the team trees, the score, the sheet row of a frame,
// goals and cards up to a sheet row, and the variable tree nodes.
#include "analysis/OpenMatches.h"
#include "platform/TextTable.h"

#include <gtest/gtest.h>

TEST(OpenMatches, CallUpRecordsAreNotCappedAndNeedTheirEnd)
{
    QString column = "Atletico Sur;0;0;0;10;1;$";
    for (int i = 1; i <= 120; ++i)
        column += QStringLiteral("[%1] Jugador;%1;1;%2;152;154;$").arg(i).arg(i - 1);
    const QVector<QStringList> records = TeamCallUpRecords(column + "sin terminar;1;");
    ASSERT_EQ(records.size(), 121);
    EXPECT_EQ(records[0].value(0), "Atletico Sur");
    EXPECT_EQ(records[120].value(0), "[120] Jugador");
    EXPECT_EQ(records[120].value(4), "152");
    EXPECT_TRUE(TeamCallUpRecords("Equipo;0;0;0;10;1;").isEmpty());
    EXPECT_TRUE(TeamCallUpRecords(QString()).isEmpty());
}

TEST(OpenMatches, ScoresSplitAtTheFirstHyphen)
{
    const struct {
        const char *cell;
        int a, b;
    } cases[] = {{"3-1", 3, 1}, {"", 0, 0}, {"2-", 2, 0}, {"x-4", 0, 4}, {"1-2-3", 1, 0}, {" 10 - 0 ", 10, 0}};
    for (const auto &c : cases) {
        const ScorePair s = SplitScore(QString::fromUtf8(c.cell));
        EXPECT_EQ(s.a, c.a) << c.cell;
        EXPECT_EQ(s.b, c.b) << c.cell;
    }
}

namespace {
// Kick-offs of matches 0 and 1, then match 0's goal by A at 1150, a yellow
// card for B's "[4] Pedro" at 2000, a red card for A's "[9] Juan" at 3000 and
// a goal by B at 4000; one entry of match 1 at 1000.
void FillSheet(TextTable &s)
{
    s.SetColCount(14);
    s.SetRow(0, {"0", "0", "0", "0", "0", "0", "0", "0", "7"});
    s.SetRow(1, {"1", "0", "0", "0", "0", "0", "0", "0", "7"});
    s.SetRow(2, {"0", "3", "1200", "1150", "1300", "1", "", "113", "113", "ATS --> [9] Juan"});
    s.SetRow(3, {"1", "1", "1000", "1000", "1100", "1", "", "113", "113", "NOR"});
    s.SetRow(4, {"0", "5", "2000", "2000", "2100", "", "", "158", "158", "RNO --> [4] Pedro", "", "", "",
                 "[4] Pedro"});
    s.SetRow(5, {"0", "6", "3000", "3000", "3100", "", "", "162", "162", "ATS --> [9] Juan", "", "",
                 "[9] Juan"});
    s.SetRow(6, {"0", "8", "4000", "4000", "4100", "", "1", "113", "113", "RNO"});
}
} // namespace

TEST(OpenMatches, TheSheetRowOfAFrame)
{
    TextTable s;
    FillSheet(s);
    EXPECT_EQ(MatchSheetRowAtFrame(s, "0", 100, 100), 0);   // first half's start: the kick-off
    EXPECT_EQ(MatchSheetRowAtFrame(s, "1", 100, 100), 1);
    EXPECT_EQ(MatchSheetRowAtFrame(s, "0", 2999, 100), 4);
    EXPECT_EQ(MatchSheetRowAtFrame(s, "0", 3000, 100), 5);
    EXPECT_EQ(MatchSheetRowAtFrame(s, "1", 999999, 100), 3);
    EXPECT_EQ(MatchSheetRowAtFrame(s, "7", 500, 100), 0);
    // Entries besides the kick-off: those the scoreboard follows.
    EXPECT_TRUE(MatchSheetHasEntries(s, "0"));
    EXPECT_TRUE(MatchSheetHasEntries(s, "1"));
    EXPECT_FALSE(MatchSheetHasEntries(s, "7"));
    TextTable kickOffOnly;
    kickOffOnly.SetColCount(14);
    kickOffOnly.SetRow(0, {"0", "0", "0", "0", "0", "0", "0", "0", "7"});
    EXPECT_FALSE(MatchSheetHasEntries(kickOffOnly, "0"));
}

TEST(OpenMatches, GoalsAndCardsCountUpToTheCurrentRowOnly)
{
    TextTable s;
    FillSheet(s);
    const SheetTally atKickOff = TallyMatchSheet(s, "0", 0);
    EXPECT_EQ(atKickOff.goalsA + atKickOff.goalsB, 0);
    EXPECT_TRUE(atKickOff.cards.isEmpty());

    const SheetTally afterYellow = TallyMatchSheet(s, "0", 4);
    EXPECT_EQ(afterYellow.goalsA, 1);
    EXPECT_EQ(afterYellow.goalsB, 0);
    ASSERT_EQ(afterYellow.cards.size(), 1);
    EXPECT_EQ(afterYellow.cards[0].team, 2);
    EXPECT_EQ(afterYellow.cards[0].code, 158);
    EXPECT_EQ(afterYellow.cards[0].player, "[4] Pedro");

    const SheetTally all = TallyMatchSheet(s, "0", 6);
    EXPECT_EQ(all.goalsA, 1);
    EXPECT_EQ(all.goalsB, 1);
    ASSERT_EQ(all.cards.size(), 2);
    EXPECT_EQ(all.cards[1].team, 1);
    EXPECT_EQ(all.cards[1].code, 162);
    // The other match's goal never counts.
    EXPECT_EQ(TallyMatchSheet(s, "1", 3).goalsA, 1);
}

// The score a match root shows: the set-up score until the sheet holds an
// entry of the match, then the goals of its whole sheet, whatever row is
// current; another match's entries never count.
TEST(OpenMatches, TheScoreShownOverTheEventsIsTheSheetsOnceItHasEntries)
{
    TextTable sheet;
    FillSheet(sheet);
    sheet.SetRow(7, {"2", "0", "0", "0", "0", "0", "0", "0", "7"});
    sheet.SetRow(8, {"3", "0", "0", "0", "0", "0", "0", "0", "7"});
    sheet.SetRow(9, {"3", "9", "500", "500", "600", "", "", "158", "158", "RNO --> [4] Pedro", "", "", "",
                     "[4] Pedro"});
    sheet.SetCurrentRow(0);
    TextTable matches(48, 5);
    const struct {
        const char *ref, *setUp, *shown;
    } cases[] = {
        {"0", "0-0", "1-1"},   // a goal each among cards
        {"1", "3-2", "1-0"},   // the sheet's goals, not the score typed at set-up
        {"2", "2-1", "2-1"},   // only its kick-off on the sheet
        {"3", "0-0", "0-0"},   // a card and no goal
        {"", "4-4", "4-4"},    // a row with no match
    };
    for (int r = 0; r < int(std::size(cases)); ++r) {
        matches.SetCell(0, r, QString::fromLatin1(cases[r].ref));
        matches.SetCell(3, r, QString::fromLatin1(cases[r].setUp));
    }
    for (int r = 0; r < int(std::size(cases)); ++r)
        EXPECT_EQ(MatchScoreShown(matches, sheet, r), QString::fromLatin1(cases[r].shown)) << "match " << r;
}

TEST(OpenMatches, VariableNodesOfTheMatchUpToTheFirstRowWithoutGroup)
{
    TextTable v(14, 1);
    v.SetRow(0, {"Ref", "Grupo", "Text"});
    v.SetRow(1, {"1", "1", "Ataque", "0", "0", "0", "", "10", "3", "", "", "0", "", ""});
    v.SetRow(2, {"2", "1", "Pase", "0", "1", "0", "40", "10", "3", "", "", "0", "P", ""});
    v.SetRow(3, {"3", "2", "Robo", "0", "0", "0", "50", "10", "3", "", "", "1", "R", ""});
    v.SetRow(4, {"4", "3", "Presion", "0", "0", "0", "x", "10", "3", "", "", "0", "", ""});
    v.SetRow(6, {"5", "1", "Tras el hueco", "0", "0", "0", "7", "10", "3", "", "", "0", "", ""});
    const QVector<MatchVariableNode> nodes = MatchVariableNodes(v, "0");
    ASSERT_EQ(nodes.size(), 3);
    EXPECT_EQ(nodes[0].text, "Ataque");
    EXPECT_EQ(nodes[0].image, 7);   // no picture: the default
    EXPECT_EQ(nodes[1].level, 1);
    EXPECT_TRUE(nodes[1].hotKey);
    EXPECT_EQ(nodes[1].ref, 2);
    EXPECT_EQ(nodes[2].group, 3);
    EXPECT_EQ(nodes[2].image, 7);
    EXPECT_FALSE(nodes[2].hotKey);
    EXPECT_EQ(GroupName("Ataque;Fases de ataque"), "Ataque");
    EXPECT_EQ(GroupDescription("Ataque;Fases de ataque"), "Fases de ataque");
    EXPECT_EQ(GroupDescription("Defensa"), "");
}
