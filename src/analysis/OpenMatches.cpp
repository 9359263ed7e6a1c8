/*
 * Reads and rewrites the texts and tables that describe a match: the call-up columns, the match
 * sheet and the variables. The functions keep no state; those on tables scan the rows for the
 * match's reference, and those on columns return a new text that the caller has to store. A sheet
 * code of "0" marks a kick-off row, whose goal cells hold a score, while other rows add single
 * goals. MatchScoreShown and TallyMatchSheet both rest on that difference.
 */
#include "analysis/OpenMatches.h"

#include "formats/RecordCodecs.h"
#include "platform/TextTable.h"

namespace {
// The whole trimmed text has to be an integer: "2a" gives the fallback, not 2.
int NumberOr(const QString &text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// Match-sheet columns.
enum { SheetMatch = 0, SheetExactFrame = 2, SheetStart = 3, SheetGoalA = 5, SheetGoalB = 6, SheetCode = 7,
       SheetPlayerA = 12, SheetPlayerB = 13 };
} // namespace

QVector<QStringList> TeamCallUpRecords(const QString &column)
{
    QVector<QStringList> records;
    const int count = int(column.count(QStringLiteral(";$")));
    if (count == 0)
        return records;
    const QStringList parts = column.split(u'$');
    // Stopping at the number of terminators leaves out an unfinished tail: "A;1;$B;2;$C;3" has
    // two, so "C;3" is not read.
    for (int i = 0; i < parts.size() && records.size() < count; ++i)
        records.append(SplitRecord(parts[i]));
    return records;
}

int CallUpImage(const QStringList &record)
{
    bool ok = false;
    const int image = record.value(4).trimmed().toInt(&ok);
    // No icon (-1, written by an edit that lost the marks) counts as none given.
    return ok && image >= 0 ? image : 152;
}

QString WithCallUpIcons(const QString &column, const QString &player, int image, int selected)
{
    QStringList records = column.split(u'$');
    // Record 0 is the team itself.
    for (int i = 1; i < records.size(); ++i) {
        QStringList fields = records[i].split(u';');
        // A record ending in ";" splits into one more, empty field, so six written fields pass
        // this test, and the join puts the closing ";" back.
        if (fields.size() < 7 || fields[0] != player)
            continue;
        fields[4] = QString::number(image);
        fields[5] = QString::number(selected);
        records[i] = fields.join(u';');
        break;
    }
    return records.join(u'$');
}

QString WithPlayerLast(const QString &column, const QString &player)
{
    // Every part but the last ends with "$": those are the records.
    QStringList records = column.split(u'$');
    // The text after the last "$" is set aside so that the moved record lands before it and keeps
    // its own "$": moving P in "T;$P;$Q;$" gives "T;$Q;$P;$".
    const QString after = records.takeLast();
    int found = -1;
    for (int i = 1; i < records.size() && found < 0; ++i)
        if (records[i].section(u';', 0, 0) == player)
            found = i;
    if (found < 0)
        return column;
    records.append(records.takeAt(found));
    for (int i = 1; i < records.size(); ++i) {
        QStringList fields = records[i].split(u';');
        if (fields.size() < 7)
            continue;
        // The first number counts the team's own record and the second does not: the record at
        // index 3 gets 3 and 2.
        fields[1] = QString::number(i);
        fields[3] = QString::number(i - 1);
        records[i] = fields.join(u';');
    }
    records.append(after);
    return records.join(u'$');
}

ScorePair SplitScore(const QString &score)
{
    // "2-1" gives 2 and 1, "3" gives 3 and 0, and "-1" gives 0 and 1, because the first dash
    // splits even at the very start.
    const int dash = score.indexOf(u'-');
    if (dash < 0)
        return {NumberOr(score, 0), 0};
    return {NumberOr(score.left(dash), 0), NumberOr(score.mid(dash + 1), 0)};
}

int MatchSheetRowAtFrame(const TextTable &sheet, const QString &match, qint64 frame, qint64 firstPeriodStart)
{
    if (frame == firstPeriodStart) {
        for (int r = 0; r < sheet.RowCount(); ++r)
            if (sheet.Cell(SheetMatch, r) == match && sheet.Cell(SheetCode, r) == QLatin1String("0"))
                return r;
        // Row 0 may belong to another match; TallyMatchSheet then finds nothing to count in it and
        // returns an empty tally.
        return 0;
    }
    int found = 0;
    for (int r = 0; r < sheet.RowCount(); ++r) {
        if (sheet.Cell(SheetMatch, r) != match)
            continue;
        bool ok = false;
        const qint64 start = sheet.Cell(SheetStart, r).toLongLong(&ok);
        // Each fitting row replaces the one before, so the last in table order wins, even over a
        // row with a higher start frame.
        if (ok && start <= frame)
            found = r;
    }
    return found;
}

bool MatchSheetHasEntries(const TextTable &sheet, const QString &match)
{
    // Rows with a blank code do not count as entries, so they alone leave the set-up score on show
    // in MatchScoreShown.
    for (int r = 0; r < sheet.RowCount(); ++r)
        if (sheet.Cell(SheetMatch, r) == match && !sheet.Cell(SheetCode, r).isEmpty()
            && sheet.Cell(SheetCode, r) != QLatin1String("0"))
            return true;
    return false;
}

SheetTally TallyMatchSheet(const TextTable &sheet, const QString &match, int currentRow)
{
    SheetTally t;
    if (currentRow < 0 || currentRow >= sheet.RowCount())
        return t;
    if (sheet.Cell(SheetMatch, currentRow) == match && sheet.Cell(SheetCode, currentRow) == QLatin1String("0")) {
        // Here the goal cells are read as numbers; in the loop below a cell with any text adds one
        // goal, so "2" there still counts 1.
        t.goalsA = NumberOr(sheet.Cell(SheetGoalA, currentRow), 0);
        t.goalsB = NumberOr(sheet.Cell(SheetGoalB, currentRow), 0);
        return t;
    }
    for (int r = 0; r <= currentRow; ++r) {
        if (sheet.Cell(SheetMatch, r) != match || sheet.Cell(SheetCode, r) == QLatin1String("0"))
            continue;
        if (!sheet.Cell(SheetGoalA, r).isEmpty())
            ++t.goalsA;
        if (!sheet.Cell(SheetGoalB, r).isEmpty())
            ++t.goalsB;
        const int code = NumberOr(sheet.Cell(SheetCode, r), 0);
        // Goals are counted before this test, so a row needs no card code to score. A card row
        // with both player cells filled gives two cards.
        if (code != 158 && code != 162)
            continue;
        if (!sheet.Cell(SheetPlayerA, r).isEmpty())
            t.cards.append({1, code, sheet.Cell(SheetPlayerA, r)});
        if (!sheet.Cell(SheetPlayerB, r).isEmpty())
            t.cards.append({2, code, sheet.Cell(SheetPlayerB, r)});
    }
    return t;
}

QString MatchScoreShown(const TextTable &matches, const TextTable &sheet, int matchRow)
{
    const QString match = matches.Cell(0, matchRow);
    // An empty reference would equal the blank match cell of unused sheet rows, so it never
    // reaches the count.
    if (match.isEmpty() || !MatchSheetHasEntries(sheet, match))
        return matches.Cell(3, matchRow);
    int a = 0, b = 0;
    for (int r = 0; r < sheet.RowCount(); ++r) {
        if (sheet.Cell(SheetMatch, r) != match || sheet.Cell(SheetCode, r) == QLatin1String("0"))
            continue;
        a += sheet.Cell(SheetGoalA, r).isEmpty() ? 0 : 1;
        b += sheet.Cell(SheetGoalB, r).isEmpty() ? 0 : 1;
    }
    return QString::number(a) + u'-' + QString::number(b);
}

QVector<MatchVariableNode> MatchVariableNodes(const TextTable &variables, const QString &match)
{
    enum { Ref = 0, Group = 1, Text = 2, Level = 4, Image = 6, Match = 11, HotKey = 12 };
    QVector<MatchVariableNode> nodes;
    for (int r = 0; r < variables.RowCount(); ++r) {
        // This test comes before the match test, so a blank group ends the reading whichever match
        // is asked for. A blank row 0 does not end it; its group reads as 0 and the range test
        // below drops it.
        if (r > 0 && variables.Cell(Group, r).isEmpty())
            break;
        if (variables.Cell(Match, r) != match)
            continue;
        const int group = NumberOr(variables.Cell(Group, r), 0);
        // The fallback of -1 drops a node whose level is not a number; 0 would turn it into a
        // root.
        const int level = NumberOr(variables.Cell(Level, r), -1);
        if (group < 1 || group > 5 || level < 0 || level > 15)
            continue;
        MatchVariableNode n;
        n.group = group;
        n.level = level;
        n.text = variables.Cell(Text, r);
        n.image = NumberOr(variables.Cell(Image, r), 7);
        n.ref = variables.Cell(Ref, r).trimmed().toLongLong();
        n.key = variables.Cell(HotKey, r);
        n.hotKey = !n.key.isEmpty();
        n.colour = variables.Cell(13, r);
        n.row = r;
        nodes.append(n);
    }
    return nodes;
}

QString GroupName(const QString &cell)
{
    const int semi = cell.indexOf(u';');
    return semi < 0 ? cell : cell.left(semi);
}

QString GroupDescription(const QString &cell)
{
    // Only the first ";" divides the cell: "A;b;c" has the name "A" and the description "b;c".
    const int semi = cell.indexOf(u';');
    return semi < 0 ? QString() : cell.mid(semi + 1);
}
