/*
 * Lays out a calendar of month rows, turns dates into positions and back, and reads the fixtures
 * of a season's text. Cells are numbered from 1, row after row, so 0 can mean no cell; row 0 holds
 * the weekday headings and the first cell of each later row its month label. BuildCellRects and
 * BuildCellTexts fill the same indices, which lets HitDayCell go from a point to a rectangle and
 * then to the date in its text. The fixture functions share ReadFixture, and ResultList takes its
 * result codes from ResultCode.
 */
#include "teams/SeasonCalendar.h"

#include "formats/Formats.h"
#include "formats/StandInDate.h"
#include "formats/RecordCodecs.h"
#include "teams/TeamSeasonText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace SeasonCalendar {

int DaySlot(QDate day)
{
    const int firstWeekday = QDate(day.year(), day.month(), 1).dayOfWeek() - 1; // Monday 0
    // In a month that begins on a Wednesday this is 2, so day 1 takes slot 3 and day 31 slot 33.
    return day.day() + firstWeekday;
}

void BuildCellRects(Cells &cells, int w, int h)
{
    // Whole-number units: a canvas of 880 x 300 gives u = 20 and v = 20. The label of row 0 then
    // spans x 20 to 120 and y 21 to 40, and its first column x 121 to 140 from y 27, as headings
    // start a third of a unit lower.
    const int u = w / 44, v = h / 15;
    for (int r = 0; r < kRows; ++r) {
        CellRect label{u, (r + 1) * v + 1, 6 * u, (r + 2) * v};
        cells.Rect[r * kColumns + 1] = label;
        const int top = r == 0 ? label.Top + v / 3 : label.Top;
        int right = label.Right;
        for (int k = 2; k <= kColumns; ++k) {
            cells.Rect[r * kColumns + k] = CellRect{right + 1, top, right + u, label.Bottom};
            right += u;
        }
    }
}

void BuildCellTexts(Cells &cells, QDate calStart, const std::function<QString(int, int)> &monthLabel,
                    const QStringList &weekdays)
{
    const QDate first(calStart.year(), calStart.month(), 1);
    for (int r = 1; r < kRows; ++r) {
        const QDate month = first.addMonths(r - 1);
        const int weekday = month.dayOfWeek() - 1;
        const QString tail = QStringLiteral("/%1/%2").arg(month.month(), 2, 10, QLatin1Char('0')).arg(month.year(), 4, 10, QLatin1Char('0'));
        for (int s = 1; s <= kColumns; ++s) {
            // The inverse of DaySlot: with a month starting on Wednesday, slot 3 gives day 1.
            // Slots before or after the month get day 00 but keep its month and year.
            const int d = s - weekday;
            const int day = d >= 1 && d <= month.daysInMonth() ? d : 0;
            cells.Text[r * kColumns + 1 + s] = QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')) + tail;
        }
        cells.Text[r * kColumns + 1] = monthLabel(month.month(), month.year());
    }
    cells.Text[1].clear();
    // The list must start with Monday to agree with DaySlot; columns 2 and 9 both take its first
    // entry.
    for (int k = 2; k <= kColumns; ++k)
        cells.Text[k] = weekdays.value((k - 2) % 7);
}

QDate CellDate(const QString &text)
{
    if (text.size() != 10 || text.at(2) != u'/' || text.at(5) != u'/')
        return {};
    return ParseDate(text);
}

int CellOfDate(const Cells &cells, const QString &date)
{
    // Without this an empty date would match cell 1, whose text is cleared.
    if (date.isEmpty())
        return 0;
    for (int i = 1; i <= kCells; ++i)
        if (cells.Text[i] == date)
            return i;
    return 0;
}

int HitDayCell(const Cells &cells, int x, int y, QDate seasonStart, QDate seasonEnd)
{
    for (int i = 1; i <= kCells; ++i) {
        if (!cells.Rect[i].StrictlyContains(x, y))
            continue;
        const QDate day = CellDate(cells.Text[i]);
        if (day.isValid() && day >= seasonStart && day <= seasonEnd)
            return i;
    }
    return 0;
}

QString SeasonTitle(const QString &word, QDate start, QDate end)
{
    if (start.year() == end.year())
        return word + u' ' + QString::number(start.year());
    return word + u' ' + QString::number(start.year()) + u'-' + QString::number(end.year());
}

// "24-25" gives 1 July 2024 to 30 June 2025, and "2024" or "2024-2024" the calendar year. A name
// of another form, or years that do not follow each other such as "24-26", gives one year from
// today.
SeasonSpan SeasonSpanOfName(const QString &season, QDate today)
{
    QList<int> years;
    for (const QString &part : season.split(u'-')) {
        bool ok = false;
        const int year = part.toInt(&ok);
        if (!ok || (part.size() != 2 && part.size() != 4))
            return {today, today.addYears(1).addDays(-1)};
        years.append(part.size() == 2 ? 2000 + year : year);
    }
    if (years.size() == 1 || (years.size() == 2 && years[1] == years[0]))
        return {QDate(years[0], 1, 1), QDate(years[0], 12, 31)};
    if (years.size() == 2 && years[1] == years[0] + 1)
        return {QDate(years[0], 7, 1), QDate(years[1], 6, 30)};
    return {today, today.addYears(1).addDays(-1)};
}

// The result is an offset from `left`, not a canvas position: 73 days into a span of 365 on a
// strip 500 wide gives 100. It is not clipped, so a date before `start` comes out negative.
qint64 StripX(QDate date, QDate start, QDate end, int left, int right)
{
    const qint64 days = start.daysTo(end);
    if (days <= 0 || !date.isValid())
        return 0;
    return start.daysTo(date) * qint64(right - left) / days;
}

QDate StripDateAt(int x, int left, int right, QDate start, QDate end)
{
    if (right <= left || x < left || x > right || !start.isValid() || !end.isValid())
        return {};
    const qint64 days = start.daysTo(end);
    if (days < 0)
        return {};
    const double width = right - left;
    const QDate under = start.addDays(std::llround(double(days) * (x - left) / width));
    if (under < start || under > end)
        return {};
    // The date returned is that of the next pixel, capped at `end`. With 100 days over 50 pixels,
    // x = 10 lies over day 20 and gives day 22; at x = 50 day 102 is cut back to 100.
    return std::min(end, start.addDays(std::llround(double(days) * (x - left + 1) / width)));
}

QDate CalendarStartShowing(QDate date, QDate calStart)
{
    if (!date.isValid() || !calStart.isValid())
        return calStart;
    if (date < calStart)
        return QDate(date.year(), date.month(), 1);
    // Makes the date's month the twelfth shown: from a start of 01/01/2025, 15/03/2026 is 438 days
    // on and moves the start to 01/04/2025.
    if (calStart.daysTo(date) > 365)
        return QDate(date.year(), date.month(), 1).addMonths(1).addYears(-1);
    return calStart;
}

Fixture ReadFixture(const QString &record, int line)
{
    Fixture f;
    f.line = line;
    f.date = TrimBlanks(RecordField(record, 1));
    f.competition = RecordField(record, 3);
    f.home = RecordField(record, 4);
    f.away = RecordField(record, 5);
    f.score = RecordField(record, 6);
    f.observations = RecordField(record, 9);
    return f;
}

QList<Fixture> Fixtures(const TeamSeasonText &text)
{
    QList<Fixture> out;
    for (int line : text.RecordLines(TeamTags::CALEND))
        out.append(ReadFixture(text.Lines.at(line), line));
    return out;
}

Fixture DayFixture(const TeamSeasonText &text, const QString &date)
{
    const int line = text.DayFixtureLine(date);
    return line < 0 ? Fixture{} : ReadFixture(text.Lines.at(line), line);
}

bool ReadScore(const QString &score, int *home, int *away)
{
    // Six digits at most keep both numbers within an int; on a mismatch the outputs are left
    // untouched.
    static const QRegularExpression kScore(QStringLiteral("^\\s*(\\d{1,6})\\s*-\\s*(\\d{1,6})\\s*$"));
    const QRegularExpressionMatch m = kScore.match(score);
    if (!m.hasMatch())
        return false;
    *home = m.captured(1).toInt();
    *away = m.captured(2).toInt();
    return true;
}

int ResultCode(const QString &score, bool ownTeamAtHome)
{
    int home = 0, away = 0;
    // A score that does not read is no result: nothing left over from an
    // earlier fixture counts in its place.
    if (!ReadScore(score, &home, &away))
        return -1;
    if (home == away)
        return 0;
    // 1 is a win for the own team and 2 a defeat: "1-3" away from home compares false with false
    // and gives 1.
    return (home > away) == ownTeamAtHome ? 1 : 2;
}

QString GoalText(const QString &part)
{
    const QString t = part.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return {};
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return {};
    return QString::number(t.toInt());
}

QString FixtureHint(const QString &home, const QString &score, const QString &away)
{
    const bool shown = !score.isEmpty() && score.size() <= 4 && score.contains(u'-');
    return home + (shown ? QStringLiteral(" [") + score + QStringLiteral("] ") : QStringLiteral(" - ")) + away;
}

bool ObservationsEmpty(const QString &field)
{
    return field == u"$" || field == u" $" || field == u"  $";
}

QStringList ResultList(const QList<Fixture> &fixtures, const QString &ownTeam)
{
    QStringList out;
    for (const Fixture &f : fixtures) {
        QDate day = ParseDate(f.date);
        if (!day.isValid())
            day = QDate(1900, 9, 1);
        const bool atHome = f.home == ownTeam;
        out.append(f.competition + u';' + day.toString(QStringLiteral("yyyy/MM/dd")) + u';'
                   + (atHome ? u'1' : u'2') + u';' + QString::number(ResultCode(f.score, atHome)) + u';');
    }
    // With year first in the date, text order is by competition and then by day; entries alike in
    // all four fields merge into one.
    out.sort();
    out.removeDuplicates();
    return out;
}

QString FoldAscii(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

QStringList RivalSearchDates(const TeamSeasonText &text, const QString &needle)
{
    const QString folded = FoldAscii(needle);
    QStringList out;
    for (int line : text.RecordLines(TeamTags::CALEND)) {
        const QString &record = text.Lines.at(line);
        // The whole record is searched, not just the team names, and an empty needle matches every
        // record.
        if (!FoldAscii(record).contains(folded))
            continue;
        const QDate day = ParseDate(TrimBlanks(RecordField(record, 1)));
        if (day.isValid() && day != StandInDate())
            out.append(day.toString(QStringLiteral("yyyy/MM/dd")));
    }
    out.sort();
    out.removeDuplicates();
    return out;
}

} // namespace SeasonCalendar
