#include "teams/SeasonCalendar.h"
#include "teams/TeamSeasonText.h"
#include "formats/Formats.h"

#include "TeamsFixture.h"

#include <gtest/gtest.h>

using namespace SeasonCalendar;

namespace {

Cells CellsFrom(QDate calStart)
{
    Cells cells;
    BuildCellRects(cells, 880, 600);
    BuildCellTexts(cells, calStart, [](int m, int y) { return QStringLiteral("M%1 - %2").arg(m).arg(y); },
                   {"Lu", "Ma", "Mi", "Ju", "Vi", QString::fromUtf8("Sá"), "Do"});
    return cells;
}

TeamSeasonText SeasonWith(const QStringList &records)
{
    TeamSeasonText text;
    text.Lines = SmallTeamSeasonText(QStringLiteral("/data/"));
    const int tag = text.Lines.indexOf(QStringLiteral("#CALEND#"));
    text.Lines.removeAt(tag + 1);
    for (int i = records.size() - 1; i >= 0; --i)
        text.Lines.insert(tag + 1, records.at(i));
    return text;
}

} // namespace

TEST(SeasonCalendar, DayCellsFollowTheMondayFirstSlotRule)
{
    // 1 Feb 2021 is a Monday, 1 Aug 2021 a Sunday (31 days: the last in slot 37).
    const Cells cells = CellsFrom(QDate(2021, 2, 1));
    struct Case { QString date; int row; int slot; } cases[] = {
        {"01/02/2021", 1, 1}, {"28/02/2021", 1, 28}, {"01/08/2021", 7, 7}, {"31/08/2021", 7, 37}, {"01/01/2022", 12, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toStdString());
        EXPECT_EQ(CellOfDate(cells, c.date), c.row * kColumns + 1 + c.slot);
        EXPECT_EQ(DaySlot(ParseDate(c.date)), c.slot);
    }
    // Slots before the first day read "00"; labels sit in column 1.
    EXPECT_EQ(cells.Text[7 * kColumns + 2], QStringLiteral("00/08/2021"));
    EXPECT_EQ(cells.Text[1 * kColumns + 1], QStringLiteral("M2 - 2021"));
    EXPECT_EQ(cells.Text[12 * kColumns + 1], QStringLiteral("M1 - 2022"));
    EXPECT_FALSE(CellDate(cells.Text[7 * kColumns + 2]).isValid());
    // The header: "Lu" in column 2, ending "Lu", "Ma" in columns 37 and 38.
    EXPECT_TRUE(cells.Text[1].isEmpty());
    EXPECT_EQ(cells.Text[2], QStringLiteral("Lu"));
    EXPECT_EQ(cells.Text[37], QStringLiteral("Lu"));
    EXPECT_EQ(cells.Text[38], QStringLiteral("Ma"));
    // Slot 38 is never a day: it is overwritten by the next row's label, and
    // the last month's lands in entry 495, which no lookup reads.
    EXPECT_EQ(cells.Text[495], QStringLiteral("00/01/2022"));
    EXPECT_EQ(cells.Text[2 * kColumns + 1], QStringLiteral("M3 - 2021"));
}

TEST(SeasonCalendar, CellRectanglesAndHitTest)
{
    const Cells cells = CellsFrom(QDate(2021, 2, 1));
    // 880 / 44 = 20 wide, 600 / 15 = 40 high; the label spans U to 6U.
    const CellRect label = cells.Rect[kColumns + 1];
    EXPECT_EQ(label.Left, 20);
    EXPECT_EQ(label.Right, 120);
    EXPECT_EQ(label.Top, 81);
    const CellRect first = cells.Rect[kColumns + 2];
    EXPECT_EQ(first.Left, 121);
    EXPECT_EQ(first.Right, 140);
    // The header's day cells start a third of a row lower.
    EXPECT_EQ(cells.Rect[2].Top, cells.Rect[1].Top + 40 / 3);

    const QDate start(2021, 2, 3), end(2021, 6, 30);
    const int inside = CellOfDate(cells, QStringLiteral("10/02/2021"));
    const CellRect r = cells.Rect[inside];
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    EXPECT_EQ(HitDayCell(cells, cx, cy, start, end), inside);
    // The edge itself is outside (strict test); a day before the season selects nothing.
    EXPECT_EQ(HitDayCell(cells, r.Left, cy, start, end), 0);
    const CellRect before = cells.Rect[CellOfDate(cells, QStringLiteral("02/02/2021"))];
    EXPECT_EQ(HitDayCell(cells, (before.Left + before.Right) / 2, cy, start, end), 0);
}

// A new season's dates come from its name, and its title from them again.
TEST(SeasonCalendar, ASeasonsNameGivesItsDates)
{
    const QDate today(2026, 12, 14);
    const struct {
        const char *name;
        QDate start, end;
    } cases[] = {
        {"2027-2028", {2027, 7, 1}, {2028, 6, 30}}, {"27-28", {2027, 7, 1}, {2028, 6, 30}},
        {"2027", {2027, 1, 1}, {2027, 12, 31}},     {"2027-2027", {2027, 1, 1}, {2027, 12, 31}},
        {"2027-2030", today, {2027, 12, 13}},      {"2027-", today, {2027, 12, 13}},
        {"", today, {2027, 12, 13}},               {"202-203", today, {2027, 12, 13}},
    };
    for (const auto &c : cases) {
        const SeasonSpan span = SeasonSpanOfName(c.name, today);
        EXPECT_EQ(span.start, c.start) << c.name;
        EXPECT_EQ(span.end, c.end) << c.name;
        EXPECT_LT(span.start, span.end) << c.name;
    }
    const SeasonSpan span = SeasonSpanOfName("2027-2028", today);
    EXPECT_EQ(SeasonTitle("Temporada", span.start, span.end), "Temporada 2027-2028");
}

TEST(SeasonCalendar, TitleStripPositionsAndCalendarMoves)
{
    EXPECT_EQ(SeasonTitle("Temporada", QDate(2011, 1, 10), QDate(2011, 12, 1)), QStringLiteral("Temporada 2011"));
    EXPECT_EQ(SeasonTitle("Temporada", QDate(2010, 8, 1), QDate(2011, 6, 30)), QStringLiteral("Temporada 2010-2011"));

    const QDate s(2020, 1, 1);
    struct Case { QDate date, start, end; int left, right; qint64 x; } cases[] = {
        {s.addDays(5), s, s.addDays(10), 100, 300, 100},
        {s.addDays(10), s, s.addDays(10), 100, 300, 200},
        {s.addDays(3), s, s, 0, 500, 0},                  // a season of no length
        {s.addDays(3), s, s.addDays(-4), 0, 500, 0},      // a reversed one
        {s.addDays(1825), s, s.addDays(3650), 0, 2000000000, 1000000000}, // 3650 x 2e9 needs 64 bits
    };
    for (const Case &c : cases)
        EXPECT_EQ(StripX(c.date, c.start, c.end, c.left, c.right), c.x);

    // Clicks on the strip: the date under x, nothing beyond it or on a strip of no width.
    const QDate end = s.addDays(100);
    EXPECT_EQ(StripDateAt(0, 0, 100, s, end), s.addDays(1));
    EXPECT_EQ(StripDateAt(100, 0, 100, s, end), end);
    EXPECT_FALSE(StripDateAt(101, 0, 100, s, end).isValid());
    EXPECT_FALSE(StripDateAt(50, 50, 50, s, end).isValid());
    EXPECT_EQ(StripDateAt(30, 0, 100, s, s), s);

    // The calendar start moves back to the date's month, or forward so that
    // the date is in the last month shown.
    const QDate cal(2020, 9, 1);
    EXPECT_EQ(CalendarStartShowing(QDate(2020, 12, 5), cal), cal);
    EXPECT_EQ(CalendarStartShowing(QDate(2020, 7, 20), cal), QDate(2020, 7, 1));
    EXPECT_EQ(CalendarStartShowing(QDate(2021, 10, 3), cal), QDate(2020, 11, 1));
    EXPECT_EQ(CalendarStartShowing(QDate(2021, 12, 3), cal), QDate(2021, 1, 1));
}

TEST(SeasonCalendar, ResultCodesHintsAndGoals)
{
    struct Case { QString score; bool home; int code; } codes[] = {
        {"2-1", true, 1}, {"2-1", false, 2}, {"1-2", true, 2}, {"1-1", true, 0}, {"", true, -1},
        {"2-x", true, -1}, {"-", false, -1}, {" 3 - 0 ", true, 1},
    };
    for (const Case &c : codes)
        EXPECT_EQ(ResultCode(c.score, c.home), c.code) << c.score.toStdString();

    // A malformed score after a played one is still "not played".
    const QList<Fixture> fixtures = {ReadFixture("01/09/2026;0;Liga;Atletico Sur;Rival Norte;2-1;0;0;$;"),
                                     ReadFixture("08/09/2026;0;Liga;Rival Este;Atletico Sur;2-x;0;0;$;")};
    EXPECT_EQ(ResultList(fixtures, QStringLiteral("Atletico Sur")),
              (QStringList{"Liga;2026/09/01;1;1;", "Liga;2026/09/08;2;-1;"}));

    struct Hint { QString score, hint; } hints[] = {
        {"2-1", "Club Alfa [2-1] Club Beta"}, {"10-10", "Club Alfa - Club Beta"},
        {"21", "Club Alfa - Club Beta"}, {"", "Club Alfa - Club Beta"},
    };
    for (const Hint &h : hints)
        EXPECT_EQ(FixtureHint("Club Alfa", h.score, "Club Beta"), h.hint);

    EXPECT_EQ(GoalText("007"), QStringLiteral("7"));
    EXPECT_EQ(GoalText("x"), QString());
    EXPECT_EQ(GoalText("-1"), QString());
    EXPECT_TRUE(ObservationsEmpty("  $"));
    EXPECT_FALSE(ObservationsEmpty("$nota$"));
}

TEST(SeasonCalendar, DayFixtureAndRivalSearch)
{
    const TeamSeasonText text = SeasonWith({
        "20/09/2026;0;Copa;Rival Norte;Atletico Sur;0-0;0;0;$Revancha del 12/09/2026$;",
        "12/09/2026;0;Liga;Atletico Sur;Rival Norte;2-1;0;0;$;",
        "03/10/2026;0;Liga;Atletico Sur;Real Ñandú;;0;0;$vimos al rival ESTE$;",
        "bad;0;Liga;Atletico Sur;Rival Norte;;0;0;$;",
    });
    // The day's fixture is the record dated that day, not the one mentioning it.
    const Fixture day = DayFixture(text, QStringLiteral("12/09/2026"));
    EXPECT_EQ(day.competition, QStringLiteral("Liga"));
    EXPECT_EQ(text.Lines.at(day.line).left(10), QStringLiteral("12/09/2026"));
    EXPECT_EQ(DayFixture(text, QStringLiteral("13/09/2026")).line, -1);
    EXPECT_EQ(Fixtures(text).size(), 4);

    struct Case { QString needle; QStringList dates; } cases[] = {
        {"rival norte", {"2026/09/12", "2026/09/20"}}, // folded; the undated record is left out
        {"real ñandú", {}},                            // accented letters must match exactly
        {"REAL Ñandú", {"2026/10/03"}},
        {"rival este", {"2026/10/03"}},                // found in the observations only
        {"Nadie", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RivalSearchDates(text, c.needle), c.dates) << c.needle.toStdString();
}
