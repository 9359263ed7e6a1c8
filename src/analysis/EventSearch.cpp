/*
 * Searches the event grid and counts events for a matrix of variables or captions against the open
 * matches. Picks from the trees become key texts, which FindEvents turns into sets and tests
 * against each event's subject and path; other search kinds look for text in the cells or reuse
 * the matrix's counting rule. The matrix builders make rows whose key form decides how they count,
 * and BuildEventMatrixTable fills a table from them in one pass over the events. The grid and
 * matches are only read, and each scan of the grid ends at EventListEnd.
 */
#include "analysis/EventSearch.h"

#include "analysis/EventRegister.h"
#include "platform/TextTable.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <set>

using namespace EventCol;

namespace {
const QString kArrow = QStringLiteral(" --> ");
// Besides joining subject and path, it opens the key of a matrix row that stands for a variable.
// MatrixRowCount and BuildEventMatrixTable tell the two row kinds apart by it.
const QString kBars = QStringLiteral("  |||  ");

bool CaseLess(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// Subject keys: "team  |||" the team's own events, "team -->" its players',
// "team --> player" or a plain name the subject itself or one below it;
// variable keys: "path;" the path itself, a bare path the path or one below
// it. Compared field by field, so "Sur" is not "Atletico Sur" and a comment
// naming a team matches nothing.
// The keys of one list as sets: a value matches when it is one of `exact`,
// or when it or the part of it before one of its " --> " is one of `above`
// (the rules written above, looked up at once).
struct KeySet {
    QSet<QString> exact, above, below;   // `below`: only what lies under the name
    // Tests the whole value first, then each part that ends before an arrow: "A --> B --> C" is
    // looked up as itself, then "A" and "A --> B" in `above` and `below`. An empty value matches
    // nothing, so an event without subject or path is never found this way.
    bool Matches(const QString &value) const
    {
        if (value.isEmpty())
            return false;
        if (exact.contains(value) || above.contains(value))
            return true;
        for (qsizetype at = value.indexOf(kArrow); at >= 0; at = value.indexOf(kArrow, at + 1)) {
            const QString part = value.left(at);
            if (above.contains(part) || below.contains(part))
                return true;
        }
        return false;
    }
};

// The ending decides the set, so the two marked forms must be tested before the bare one. The
// chopped lengths are those of the markers: "Sur  |||" loses 5 characters and "Sur -->" loses 4,
// both leaving "Sur". Empty keys are dropped.
KeySet SubjectKeySet(const QStringList &keys)
{
    KeySet set;
    for (const QString &key : keys) {
        if (key.endsWith(QStringLiteral("  |||")))
            set.exact.insert(key.chopped(5));
        else if (key.endsWith(QStringLiteral(" -->")))
            set.below.insert(key.chopped(4));
        else if (!key.isEmpty())
            set.above.insert(key);
    }
    return set;
}

KeySet VariableKeySet(const QStringList &keys)
{
    KeySet set;
    for (const QString &key : keys) {
        if (key.endsWith(u';'))
            set.exact.insert(key.chopped(1));
        else if (!key.isEmpty())
            set.above.insert(key);
    }
    return set;
}

// Text that is no number reads as 0, so an empty "Ref." means no parent to FindEvents.
int CellInt(const TextTable &t, int col, int row)
{
    bool ok = false;
    const int v = t.Cell(col, row).trimmed().toInt(&ok);
    return ok ? v : 0;
}
} // namespace

// Equality ignores case here as in the sort, which brings equal keys together for std::unique.
// Since the sort is stable, the spelling that came first in the input is the one kept.
QStringList SortedKeys(const QStringList &keys)
{
    QStringList sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end(), CaseLess);
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const QString &a, const QString &b) {
                                 return QString::compare(a, b, Qt::CaseInsensitive) == 0;
                             }),
                 sorted.end());
    return sorted;
}

// The three cells are joined without a separator, and a row outside the table gives an empty key.
// Kind 4 of FindEvents compares this text whole, so whoever fills its subjectKeys must build the
// keys the same way.
QString MatchKey(const TextTable &matches, int matchRow)
{
    if (matchRow < 0 || matchRow >= matches.RowCount())
        return {};
    return matches.Cell(4, matchRow) + matches.Cell(1, matchRow) + matches.Cell(2, matchRow);
}

QString EventMatchKey(const TextTable &grid, int row, const TextTable &matches)
{
    const QString ref = grid.Cell(Match, row);
    return ref.isEmpty() ? QString() : MatchKey(matches, matches.FindRow(0, ref));
}

// One event as text, each field closed by ";". With commentsOnly, fixed fillers replace several
// fields, so the number and order of fields stay the same in both forms.
QString EventSearchLine(const TextTable &grid, int row, const TextTable &matches, bool commentsOnly)
{
    QString line;
    line.reserve(256);
    const auto add = [&](const QString &field) {
        line += field;
        line += u';';
    };
    // Padded to five digits: row 12 becomes "00012".
    add(QStringLiteral("%1").arg(row, 5, 10, QChar(u'0')));
    add(grid.Cell(Key, row));
    for (int c = Number; c <= End; ++c)
        add(grid.Cell(c, row));
    for (int c = Score1; c <= Registered; ++c)
        add(commentsOnly ? QStringLiteral("55") : grid.Cell(c, row));
    add(grid.Cell(Comment, row));
    add(commentsOnly ? QStringLiteral("kk") : grid.Cell(Photo, row));
    // Two empty fields stand in the places of StartersA and StartersB, whose contents are left out
    // of the line.
    add(QString());
    add(QString());
    for (int c = Image; c <= Key; ++c)
        add(grid.Cell(c, row));
    const QString subject = grid.Cell(Subject, row), path = grid.Cell(Text, row);
    add(commentsOnly ? QStringLiteral("55") : (!subject.isEmpty() && !path.isEmpty() ? subject + kBars + path : QString()));
    add(EventMatchKey(grid, row, matches));
    return line;
}

// A whole team gives both marked forms, for its own events and for those of its players. Picked
// players give bare "team --> player" keys, which also match anything below the player. Caption
// and short name are both offered because an event's subject may carry either.
QStringList TeamSubjectKeys(const TeamPick &team)
{
    QStringList keys;
    if (team.whole) {
        keys << team.caption + QStringLiteral("  |||") << team.caption + QStringLiteral(" -->");
        // An empty short name would leave the bare markers as keys.
        if (!team.shortName.isEmpty())
            keys << team.shortName + QStringLiteral(" -->") << team.shortName + QStringLiteral("  |||");
        return keys;
    }
    for (const QString &player : team.players) {
        keys << team.caption + kArrow + player;
        // Without a short name the key would name the player of any team.
        if (!team.shortName.isEmpty())
            keys << team.shortName + kArrow + player;
    }
    return keys;
}

QStringList VariableSearchKeys(const QVector<VariablePick> &picks)
{
    QStringList keys;
    for (const VariablePick &p : picks) {
        if (p.path.isEmpty())
            continue;
        // The closing ";" makes VariableKeySet treat the path as exact.
        keys << p.path + u';';
        if (p.hasChildren)
            keys << p.path;
    }
    keys = SortedKeys(keys);
    QStringList pruned;
    for (int i = 0; i < keys.size(); ++i) {
        bool inside = false;
        for (int j = i + 1; j < keys.size() && !inside; ++j)
            inside = keys[j].contains(keys[i]);
        if (!inside)
            pruned << keys[i];
    }
    return pruned;
}

// True for text that reads as a whole number from 1 up: "12" is refused, while "0", "-3", "12a"
// and empty text are not. Blanks around the number don't matter.
bool SearchTextRefused(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok && value >= 1;
}

// Gathers hits and their direct parents, then applies the colour filter. `matched` counts the hits
// alone, before that filter, so it can differ from the size of `rows`.
SearchResult FindEvents(const TextTable &grid, const TextTable &matches, const SearchQuery &query)
{
    SearchResult result;
    const int end = EventListEnd(grid);
    const QString text = query.text.toUpper();
    const KeySet subjects = SubjectKeySet(query.subjectKeys), variables = VariableKeySet(query.variableKeys);
    // An ordered set: a parent brought in by several sub-events appears once, and the result comes
    // out in grid order.
    std::set<int> found;
    QHash<QString, int> eventRows;   // "match;Nº" -> first row, built at the first sub-event
    for (int row = 1; row < end; ++row) {
        bool hit = false;
        switch (query.kind) {
        case 0:
        case 2: {
            // However the event got its caption: a relabel or a sub-event
            // keeps subject and path in "Tiempo01".
            const EventTagging tag = EventSubjectAndPath(grid, row);
            // Both lists must have keys and both must match; an empty list finds nothing rather
            // than everything.
            hit = !query.subjectKeys.isEmpty() && !query.variableKeys.isEmpty() && subjects.Matches(tag.subject) &&
                  variables.Matches(tag.path);
            break;
        }
        case 1:
            if (!text.isEmpty())
                hit = query.commentsOnly ? grid.Cell(Comment, row).toUpper().contains(text)
                                         : EventSearchLine(grid, row, matches).toUpper().contains(text);
            break;
        case 4: {
            // For this kind, subjectKeys holds match keys instead of subjects. An event whose
            // match is not in the table has an empty key and is passed over.
            const QString key = EventMatchKey(grid, row, matches);
            hit = !key.isEmpty() && query.subjectKeys.contains(key) &&
                  MatrixRowCount(query.matrixKey, grid, row, matches) > 0;
            break;
        }
        default:
            break;
        }
        if (!hit)
            continue;
        ++result.matched;
        // A sub-event brings its sequence (the event of its match whose "Nº" is its "Ref.").
        const int parent = CellInt(grid, Parent, row);
        if (parent > 0) {
            // Filled from the bottom up because insert overwrites: if a number occurs twice in a
            // match, the topmost row wins. The match reference is part of the key since "Nº" is
            // unique only within a match.
            if (eventRows.isEmpty())
                for (int r = end - 1; r >= 1; --r)
                    eventRows.insert(grid.Cell(Match, r) + u';' + QString::number(CellInt(grid, Number, r)), r);
            const int r = eventRows.value(grid.Cell(Match, row) + u';' + QString::number(parent), -1);
            if (r > 0)
                found.insert(r);
        }
        found.insert(row);
    }
    // With no colour chosen every found row passes. Otherwise parents are filtered by their own
    // mark too, so a hit can be listed without its parent.
    const bool filter = query.red || query.orange || query.green;
    for (int row : found) {
        // Only the colour mark itself decides, not any field that reads alike.
        const QString mark = grid.Cell(Mark, row).trimmed();
        if (filter && !((query.red && mark == u"147") || (query.orange && mark == u"148") ||
                        (query.green && mark == u"149")))
            continue;
        result.rows << row;
    }
    return result;
}

// ---------------------------------------------------------------- matrix

int CountOccurrences(const QString &pattern, const QString &text)
{
    if (pattern.isEmpty() || text.isEmpty())
        return 0;
    return int(text.count(pattern));
}

// The leading bars in the key make it a variable row; the label only shows the depth, and levels
// past 3 share the deepest indent.
QVector<MatrixRow> MatrixVariableRows(const QVector<MatrixNode> &nodes)
{
    QVector<MatrixRow> rows;
    for (const MatrixNode &n : nodes) {
        static const QString indent[] = {QString(), QStringLiteral("    - "), QStringLiteral("          - "),
                                         QStringLiteral("                - ")};
        rows.append({kBars + n.path, indent[std::clamp(n.level, 0, 3)] + n.caption});
    }
    return rows;
}

QVector<MatrixRow> MatrixCaptionRows(const QStringList &captions)
{
    QStringList keys;
    for (const QString &c : captions) {
        // Cuts through the first ")  ", so "(12:05)  Corner" becomes "Corner" and the same caption
        // at different times gives one row. A caption with nothing after the clock is dropped.
        const int clock = c.indexOf(QStringLiteral(")  "));
        const QString key = clock >= 0 ? c.mid(clock + 3) : c;
        if (!key.isEmpty())
            keys << key;
    }
    QVector<MatrixRow> rows;
    for (const QString &k : SortedKeys(keys))
        rows.append({k, k});
    return rows;
}

// The text that caption rows are counted in. Unlike the search line it has no comment field, and
// it puts the bars before the event's path.
QString EventMatrixLine(const TextTable &grid, int row, const TextTable &matches)
{
    QString line = QStringLiteral("%1;").arg(row, 5, 10, QChar(u'0')) + grid.Cell(Key, row) + u';';
    for (int c = Number; c <= Adjusted; ++c)
        line += grid.Cell(c, row) + u';';
    line += kBars + grid.Cell(Text, row) + u';';
    for (int c = Label; c <= Registered; ++c)
        line += grid.Cell(c, row) + u';';
    line += grid.Cell(Photo, row) + u';';
    for (int c = Image; c <= Key; ++c)
        line += grid.Cell(c, row) + u';';
    return line + EventMatchKey(grid, row, matches);
}

// A variable row counts an event at most once, when its path is the row's or lies below it; the
// arrow in the test keeps "Goal" from taking in "Goal kick". A caption row counts each occurrence
// in the event's line, so one event can add more than 1.
int MatrixRowCount(const QString &key, const TextTable &grid, int row, const TextTable &matches)
{
    if (key.startsWith(kBars)) {
        const QString path = key.mid(kBars.size()), event = EventSubjectAndPath(grid, row).path;
        if (path.isEmpty() || event.isEmpty())
            return 0;
        return QString::compare(event, path, Qt::CaseInsensitive) == 0 ||
                       event.startsWith(path + kArrow, Qt::CaseInsensitive)
                   ? 1
                   : 0;
    }
    return CountOccurrences(key.toUpper(), EventMatrixLine(grid, row, matches).toUpper());
}

// Must count as MatrixRowCount does, since kind 4 of FindEvents uses that function to list the
// events behind a row. The variable rows are looked up by path here instead of being compared with
// every event.
void BuildEventMatrixTable(TextTable &out, const QVector<MatrixRow> &rows, const TextTable &grid,
                           const TextTable &matches)
{
    const QVector<int> open = OpenMatchRows(matches);
    const int matchCount = int(open.size());
    // Column 0 holds the labels. Three open matches give 5 columns, the last for the total; one
    // match needs no total, and with none open column 1 remains, filled with zeros.
    const int columns = matchCount <= 1 ? 2 : matchCount + 2;
    out.SetColCount(columns);
    out.Clear(int(rows.size()) + 1);
    out.SetCell(0, 0, QStringLiteral("Variables"));
    for (int m = 0; m < matchCount && m + 1 < columns; ++m) {
        const int r = open[m];
        out.SetCell(m + 1, 0, matches.Cell(4, r) + u'\r' + matches.Cell(1, r) + u'\r' + matches.Cell(2, r));
    }
    if (matchCount > 1)
        out.SetCell(columns - 1, 0, QStringLiteral("TOTAL"));
    for (int k = 0; k < rows.size(); ++k) {
        out.SetCell(0, k + 1, rows[k].label);
        for (int c = 1; c < columns; ++c)
            out.SetCell(c, k + 1, QStringLiteral("0"));
    }

    // Each event adds to the rows it falls under, in its match's column.
    QHash<QString, int> columnOfRef;
    for (int m = 0; m < matchCount; ++m)
        columnOfRef.insert(matches.Cell(0, open[m]), m + 1);
    QVector<QVector<int>> counts(rows.size(), QVector<int>(columns, 0));
    // Holds a list of rows per path, because the same path may be given more than once.
    QHash<QString, QVector<int>> variableRows;   // folded path -> matrix rows
    QVector<int> captionRows;
    for (int k = 0; k < rows.size(); ++k) {
        if (rows[k].key.startsWith(kBars))
            variableRows[rows[k].key.mid(kBars.size()).toCaseFolded()] << k;
        else
            captionRows << k;
    }
    const int end = EventListEnd(grid);
    for (int row = 1; row < end; ++row) {
        // Match columns start at 1, so 0 marks an event whose match is not open.
        const int column = columnOfRef.value(grid.Cell(Match, row), 0);
        if (column == 0)
            continue;
        // The event's path and every path above it.
        const QString path = EventSubjectAndPath(grid, row).path.toCaseFolded();
        // For "a --> b" this looks up "a", then the full path once no arrow is left. The prefixes
        // all differ in length, so an event adds at most 1 to each variable row.
        for (qsizetype from = 0; !path.isEmpty();) {
            const qsizetype arrow = path.indexOf(kArrow, from);
            for (int k : variableRows.value(arrow < 0 ? path : path.left(arrow)))
                ++counts[k][column];
            if (arrow < 0)
                break;
            from = arrow + kArrow.size();
        }
        // The line is built once per event and only when some caption row needs it.
        if (!captionRows.isEmpty()) {
            const QString line = EventMatrixLine(grid, row, matches).toUpper();
            for (int k : captionRows)
                counts[k][column] += CountOccurrences(rows[k].key.toUpper(), line);
        }
    }
    for (int k = 0; k < rows.size(); ++k) {
        int total = 0;
        for (int m = 1; m <= matchCount && m < columns; ++m) {
            out.SetCell(m, k + 1, QString::number(counts[k][m]));
            total += counts[k][m];
        }
        if (matchCount > 1)
            out.SetCell(columns - 1, k + 1, QString::number(total));
    }
}
