#pragma once
// The season calendar's rules, window-free: the 13 x 38 day cells of the
// twelve months shown, the results strip's time line, the fixtures of the
// "#CALEND#" section with their result codes and hints, and the rival search.
// The main window draws and hit-tests with these.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class TeamSeasonText;

namespace SeasonCalendar {

inline constexpr int kRows = 13;
inline constexpr int kColumns = 38;
inline constexpr int kCells = kRows * kColumns; // 494

struct CellRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool StrictlyContains(int x, int y) const { return Left < x && x < Right && Top < y && y < Bottom; }
};

// Cell r * 38 + k (r 0..12, k 1..38) of the calendar: row 0 the weekday
// header, rows 1 to 12 the months from the calendar start; column 1 the row
// label, columns 2 to 38 the day slots 1 to 37 (weeks start on Monday).
// Index 0 is unused; text 495 receives the last month's 38th slot.
struct Cells {
    std::array<CellRect, kCells + 1> Rect{};
    std::array<QString, kCells + 2> Text{};
};

// The slot (1..37) of a day: its day of the month plus the weekday of the
// month's first day (Monday 0 ... Sunday 6).
int DaySlot(QDate day);

// Rectangles for a calendar image of w x h pixels.
void BuildCellRects(Cells &cells, int w, int h);
// Texts for the twelve months from `calStart`'s month; `monthLabel(month,
// year)` gives a row label ("Enero - 2026"); `weekdays` the header's seven
// abbreviations from Monday ("Lu" ... "Do").
void BuildCellTexts(Cells &cells, QDate calStart, const std::function<QString(int, int)> &monthLabel,
                    const QStringList &weekdays);
// The date of a day cell's text; invalid for labels and empty slots.
QDate CellDate(const QString &text);
// The first cell 1..494 whose text is `date` ("dd/mm/yyyy"), 0 when none.
int CellOfDate(const Cells &cells, const QString &date);
// The first cell whose rectangle strictly contains the point and whose date
// lies inside the season; 0 when none.
int HitDayCell(const Cells &cells, int x, int y, QDate seasonStart, QDate seasonEnd);

// The title: "<word> 2011" within one year, "<word> 2010-2011" across two.
QString SeasonTitle(const QString &word, QDate start, QDate end);

// The dates a season runs between by its name: "2027-2028" (or "27-28")
// from 1 July of its first year to 30 June of its second, "2027" (or
// "2027-2027") the calendar year. A name of no such years: a year from
// `today`.
struct SeasonSpan {
    QDate start, end;
};
SeasonSpan SeasonSpanOfName(const QString &season, QDate today);

// x of a date on the strip relative to its left edge, in 64-bit: the days
// since the season start scaled to the strip's width over the season's
// length. A season of no length (or a reversed one) and a strip of no width
// put every date at 0.
qint64 StripX(QDate date, QDate start, QDate end, int left, int right);
// The date under x on the strip (left..right inclusive); invalid outside
// the strip, for a strip of no width, or past the season.
QDate StripDateAt(int x, int left, int right, QDate start, QDate end);
// The calendar start that shows `date`: unchanged while the date lies within
// the 365 days from it; else the first of the date's month (earlier dates) or
// of the month after it one year earlier (later dates).
QDate CalendarStartShowing(QDate date, QDate calStart);

// One record of the "#CALEND#" section.
struct Fixture {
    int line = -1;       // index into the team-season text
    QString date;        // field 1, "dd/mm/yyyy"
    QString competition; // field 3
    QString home, away;  // fields 4 and 5
    QString score;       // field 6
    QString observations; // field 9, a "$" field
};
Fixture ReadFixture(const QString &record, int line = -1);
QList<Fixture> Fixtures(const TeamSeasonText &text);
// The day's own fixture (field 1 equals the date), line -1 when none.
Fixture DayFixture(const TeamSeasonText &text, const QString &date);

// Home and away goals when the score reads as two whole numbers around "-".
bool ReadScore(const QString &score, int *home, int *away);
// 1 won, 0 drawn, 2 lost, -1 not played (no score, or one that does not read).
int ResultCode(const QString &score, bool ownTeamAtHome);
// A goal count as shown: the whole number without leading zeros, else empty.
QString GoalText(const QString &part);
// "home [2-1] away" for a score of 1 to 4 characters holding "-", else "home - away".
QString FixtureHint(const QString &home, const QString &score, const QString &away);
// True for observations that hold nothing ("$", " $", "  $").
bool ObservationsEmpty(const QString &field);

// The sorted result list without duplicates: "competition;yyyy/mm/dd;venue;code;"
// per fixture, venue 1 when the own team plays at home, else 2.
QStringList ResultList(const QList<Fixture> &fixtures, const QString &ownTeam);

// Case rule of the rival search: a to z folded to upper case, every other
// character (accented letters included) exact.
QString FoldAscii(const QString &text);
// The dates ("yyyy/mm/dd", sorted, each once) of the fixtures whose record
// holds `needle` under that rule and whose date reads.
QStringList RivalSearchDates(const TeamSeasonText &text, const QString &needle);

} // namespace SeasonCalendar
