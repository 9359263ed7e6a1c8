/*
 * Keeps the events of the open matches as rows of a text grid and mirrors them in a tree of match
 * roots, events and sub-events. Row 0 holds titles and the events run from row 1 to the first row
 * with an empty Number, so code that inserts a row must fill that cell before the list is scanned
 * again. A sub-event names its parent by Number, which is unique within a match, while tree nodes
 * carry the grid-wide Key. Free functions find positions and change rows; EventRegister builds the
 * tree and keeps it in step on insertion. The match sheet is a second table, tied to events by
 * match and Number.
 */
#include "analysis/EventRegister.h"

#include "analysis/OpenMatches.h"
#include "formats/Formats.h"
#include "platform/SafeNames.h"

#include <QRegularExpression>

#include <climits>

using namespace EventCol;

namespace {
const QColor kNavy(0x00, 0x00, 0x80);

// Tells a usable number from a blank or damaged cell: "12" and " 12 " pass, while "" and "12a" do
// not, since the whole text must convert.
bool IsNumber(const QString &text)
{
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

// A substitution: the subject event that only a drag between players makes
// (its icon is the substitution's own).
bool IsSubstitutionRow(const TextTable &grid, int row)
{
    return grid.Cell(Type, row).trimmed() == QString::number(PlainEvent)
           && grid.Cell(Image, row).trimmed() == QLatin1String("168");
}
} // namespace

QStringList EventColumnTitles()
{
    // The order must follow the EventCol constants, because EventColumnMap and ResetEventGrid use
    // a column's index to pick its title.
    return {QStringLiteral("Nº"), QStringLiteral("Ref."), QStringLiteral("Nivel"), QStringLiteral("Tipo"),
            QStringLiteral("Inicio"), QStringLiteral("Fin"), QStringLiteral("Marcador1"),
            QStringLiteral("Marcador2"), QStringLiteral("Marcador3"), QStringLiteral("Equipo/Jugador"),
            QStringLiteral("Oculto"), QStringLiteral("Evento02"), QStringLiteral("Tiempo01"),
            QStringLiteral("Tiempo02"), QStringLiteral("Graficas01"), QStringLiteral("Graficas02"),
            QStringLiteral("Observaciones"), QStringLiteral("Fotografia"), QStringLiteral("Titulares EquipoA"),
            QStringLiteral("Titulares EquipoB"), QStringLiteral("ImageIndex"), QStringLiteral("SelectedIndex"),
            QStringLiteral("Select"), QStringLiteral("Busqueda"), QStringLiteral("Path"),
            QStringLiteral("Ref_Match"), QStringLiteral("RefTV_Evento")};
}

QHash<QString, int> EventColumnMap()
{
    QHash<QString, int> map;
    const QStringList titles = EventColumnTitles();
    // Starts at Level, so the titles of the columns ahead of it are not in the map and a lookup by
    // those names finds nothing.
    for (int c = Level; c < Count; ++c)
        map.insert(titles[c], c);
    return map;
}

void ResetEventGrid(TextTable &grid)
{
    grid.SetColCount(Count);
    grid.Clear(kEventGridRows);
    grid.ColumnTitles = EventColumnTitles();
    // The titles go into row 0 as well, which is why the scans for events start at row 1.
    grid.SetRow(0, grid.ColumnTitles);
    grid.SetCurrentRow(1);
}

// Returns the row just past the last event, which is also where an appended event goes. A gap ends
// the list: with Number filled in rows 1, 2 and 4 the result is 3. A full grid gives its row
// count, and even an empty grid gives 1, so the title row is not taken for a free one.
int EventListEnd(const TextTable &grid)
{
    for (int r = 1; r < grid.RowCount(); ++r)
        if (grid.Cell(Number, r).isEmpty())
            return r;
    return qMax(1, grid.RowCount());
}

// Searches upwards from the end of the list. A match without events gives the end of the list, not
// -1, so a caller can't take the result as proof that an event exists.
int LastEventRowOfMatch(const TextTable &grid, const QString &match)
{
    const int end = EventListEnd(grid);
    for (int r = end - 1; r >= 1; --r)
        if (grid.Cell(Match, r) == match)
            return r;
    return end;
}

void KeepFreeRowAfterEvents(TextTable &grid)
{
    const int end = EventListEnd(grid);
    // With the last row in use the list end equals the row count, so one row is added. The loop
    // below keeps that free row, since it stops once the last row is the list end.
    if (end >= grid.RowCount())
        grid.SetRowCount(end + 1);
    // Rows pushed past the start size by insertions go again once empty.
    while (grid.RowCount() > kEventGridRows && grid.RowCount() - 1 > end
           && grid.Cell(Number, grid.RowCount() - 1).isEmpty() && grid.Cell(Start, grid.RowCount() - 1).isEmpty())
        grid.SetRowCount(grid.RowCount() - 1);
}

// A blank, unreadable or overflowing cell gives the fallback. Callers choose it to steer the
// comparison that follows, such as -1 for "matches no key" or 1 for a missing start frame.
qint64 CellNumber(const TextTable &table, int col, int row, qint64 fallback)
{
    bool ok = false;
    const qint64 v = table.Cell(col, row).trimmed().toLongLong(&ok);
    return ok ? v : fallback;
}

int FindEventRow(const TextTable &grid, qint64 key)
{
    // Compared as text, so a key cell has to hold the plain decimal form: "7" is found for 7, " 7"
    // or "07" is not.
    const QString text = QString::number(key);
    const int end = EventListEnd(grid);
    for (int r = 1; r < end; ++r)
        if (grid.Cell(Key, r) == text)
            return r;
    return -1;
}

// Number counts within the match, the key across the matches. With numbers 1, 2 and 5 in this
// match and 9 as the highest key in the grid, the result is 6 and 10. Gaps are not filled. Call it
// before inserting the new row, because a row with an empty Number would cut the scan short.
EventNumbers NextEventNumbers(const TextTable &grid, const QString &match)
{
    qint64 number = 0, key = 0;
    const int end = EventListEnd(grid);
    for (int r = 1; r < end; ++r) {
        if (grid.Cell(Match, r) == match)
            number = qMax(number, CellNumber(grid, Number, r));
        key = qMax(key, CellNumber(grid, Key, r));
    }
    return {number + 1, key + 1};
}

int FindParentRow(const TextTable &grid, const QString &match, qint64 frame)
{
    const int end = EventListEnd(grid);
    for (int r = 1; r < end; ++r) {
        if (grid.Cell(Match, r) != match)
            continue;
        // The end frame is excluded: an event from 100 to 200 takes in frame 199 but not 200. A
        // row whose start and end are equal, as InsertChildRow makes them, therefore can't become
        // a parent here. The first row that fits wins, even if a deeper one fits too.
        if (CellNumber(grid, Start, r, 1) <= frame && frame < CellNumber(grid, End, r, 1))
            return r;
    }
    return -1;
}

qint64 CaptureFrames(double frameRate, int seconds)
{
    // For example, 29.97 frames a second over 5 seconds give 149.85, hence 150 frames.
    return RoundHalfEven(frameRate * seconds);
}

int ChildRowPosition(const TextTable &grid, int parentRow, qint64 start)
{
    // A parent that is itself a sub-event gets the new row directly below it, without sorting by
    // start.
    if (!grid.Cell(Parent, parentRow).isEmpty())
        return parentRow + 1;
    const QString match = grid.Cell(Match, parentRow);
    const QString parentNumber = grid.Cell(Number, parentRow);
    const qint64 parentLevel = CellNumber(grid, Level, parentRow);
    const int end = EventListEnd(grid);
    int r = parentRow + 1;
    for (; r < end; ++r) {
        // The parent's branch ends at the next row of its level or of another match.
        if (grid.Cell(Match, r) != match || CellNumber(grid, Level, r) <= parentLevel)
            break;
        // Direct children are compared by start, and deeper rows are passed over as part of the
        // child above them. With children at 100 and 200, a start of 150 goes before the second; a
        // start of 200 goes after it and its own sub-events.
        if (grid.Cell(Parent, r) == parentNumber && CellNumber(grid, Start, r, 1) > start)
            return r;
    }
    return r;
}

int TopLevelRowPosition(const TextTable &grid, const QString &match, qint64 start)
{
    const int end = EventListEnd(grid);
    // Rows of other matches may lie in between, as BuildTree filters by match. When no later event
    // exists, the row goes to the end of the whole list, not behind the last event of its match.
    for (int r = 1; r < end; ++r)
        if (grid.Cell(Parent, r).isEmpty() && grid.Cell(Match, r) == match && CellNumber(grid, Start, r, 1) > start)
            return r;
    return end;
}

bool IsAdjustedEvent(const QStringList &row)
{
    return row.value(Adjusted) == QLatin1String("2");
}

int EventIcon(const QStringList &row)
{
    const bool adjusted = IsAdjustedEvent(row);
    bool ok = false;
    const int image = row.value(Image).trimmed().toInt(&ok);
    const int shown = ok ? image : 18;
    // On failure toInt returns 0, and the inner switch below tests this raw value rather than
    // `chosen`. An unreadable cell thus reaches its default and shows `shown`.
    const int selected = row.value(SelectedImage).trimmed().toInt(&ok);
    const int chosen = ok ? selected : 17;
    const int type = row.value(Type).trimmed().toInt(&ok);
    // A type that is not a number is treated as a sequence and lands in the default case. The
    // fallbacks 18 and 17 are the same pair that CloseSequenceRow stores.
    switch (ok ? type : CompetitionSequence) {
    case PresetEvent:
        // An unadjusted preset event takes its icon from the selected image, so 160 or 161 shows
        // 159, while an adjusted one shows the selected image itself.
        if (adjusted)
            return chosen;
        switch (selected) {
        case 113: return 114;
        case 125: return 126;
        case 160: case 161: return 159;
        case 164: case 165: return 163;
        default: return shown;
        }
    case Replay: return adjusted ? 8 : 9;
    case PhotoEvent: return adjusted ? 98 : 99;
    case PlayingFormation: return adjusted ? 138 : 139;
    case LabelEvent: return adjusted ? 25 : 26;
    default: return adjusted ? chosen : shown;
    }
}

QColor EventFontColor(const QStringList &row, const QColor &plainColor)
{
    // The mark comes first: a marked event keeps its mark's color whether or not it is adjusted.
    // Otherwise a filled Adjusted cell gives black, which is also what Insert sets for a capture
    // window.
    const QString mark = row.value(Mark);
    if (mark == QLatin1String("147"))
        return QColor(Qt::red);
    if (mark == QLatin1String("148"))
        return QColor(0xEB, 0x95, 0x14);
    if (mark == QLatin1String("149"))
        return QColor(0x00, 0xC6, 0x00);
    return row.value(Adjusted).isEmpty() ? plainColor : QColor(Qt::black);
}

// Builds "[c4]  c1 [score] c2", followed by "  [c5]" when column 5 has text.
QString MatchRootCaption(const TextTable &matches, int matchRow, const QString &score)
{
    auto c = [&](int col) { return matches.Cell(col, matchRow); };
    QString caption = u'[' + c(4) + QStringLiteral("]  ") + c(1) + QStringLiteral(" [") + score + QStringLiteral("] ")
                      + c(2);
    if (!c(5).isEmpty())
        caption += QStringLiteral("  [") + c(5) + u']';
    return caption;
}

// The results are row indexes of the match table and can have gaps, so they must not be taken for
// positions among the open matches. Unlike the event grid, this table is read from row 0.
QVector<int> OpenMatchRows(const TextTable &matches)
{
    QVector<int> rows;
    for (int r = 0; r < matches.RowCount(); ++r)
        if (!matches.Cell(0, r).isEmpty())
            rows.append(r);
    return rows;
}

// The first text is left alone. With neither serve flag set the third keeps its earlier value, and
// with both set side A wins.
void UpdateSetScores(ScoreTexts &texts, const QString &goalsA, const QString &goalsB, bool serveA, bool serveB)
{
    texts[1] = goalsA + u'-' + goalsB;
    if (serveA)
        texts[2] = QStringLiteral("1//");
    else if (serveB)
        texts[2] = QStringLiteral("2//");
}

// ---------------------------------------------------------------- register

QString EventRegister::RootCaption(int matchRow) const
{
    return MatchRootCaption(Matches, matchRow,
                            Sheet ? MatchScoreShown(Matches, *Sheet, matchRow) : Matches.Cell(3, matchRow));
}

RichTreeNode *EventRegister::AddMatchRoot(RichTreeModel &tree, int matchRow) const
{
    RichTreeNode *root = tree.AddChild(nullptr, RootCaption(matchRow));
    // A root carries its match row as data, whereas an event node carries its key. The two ranges
    // can overlap, so a lookup by data has to give the level as well.
    root->SetData(matchRow);
    root->SetImageIndex(kMatchRootImage);
    root->SetSelectedIndex(kMatchRootSelectedImage);
    root->SetStateIndex(kMatchRootState);
    root->SetBold(true);
    root->SetFontColor(kNavy);
    return root;
}

void EventRegister::DressEventNode(RichTreeNode *node, int row) const
{
    const QStringList &cells = Grid.Row(row);
    node->SetData(cells.value(Key).toLongLong());
    const int icon = EventIcon(cells);
    // Both states get the same icon, so selecting an event does not change its picture.
    node->SetImageIndex(icon);
    node->SetSelectedIndex(icon);
    node->SetFontColor(EventFontColor(cells, PlainEventColor));
}

QString EventRegister::EventCaption(int row, int matchRow) const
{
    const qint64 type = CellNumber(Grid, Type, row, -1);
    const QString subject = Grid.Cell(Subject, row), text = Grid.Cell(Text, row), label = Grid.Cell(Label, row);
    QString caption = SequenceText;
    // Relies on the order of the type constants from PresetEvent to Replay. Subject and text
    // together win over the label; with neither available the sequence text stays.
    if (type >= PresetEvent && type <= Replay) {
        if (!label.isEmpty())
            caption = label;
        if (!subject.isEmpty() && !text.isEmpty())
            caption = subject + kCaptionSeparator + text;
    } else if (type == PhotoEvent) {
        caption = FileNamePart(Grid.Cell(Photo, row));
        const int dot = caption.lastIndexOf(u'.');
        // Cuts the extension alone: "goal.1.jpg" becomes "goal.1". A name whose sole dot comes
        // first is kept whole.
        if (dot > 0)
            caption.truncate(dot);
    } else if (type == LabelEvent) {
        caption = label;
    }
    return CaptionClock(row, matchRow) + caption;
}

QString EventRegister::CaptionClock(int row, int matchRow) const
{
    const qint64 type = CellNumber(Grid, Type, row, -1);
    // The range stops before Replay, so replays, and types above it, get no clock. Sub-events get
    // none either, except substitutions. The callback may be unset, and then no caption has a
    // clock.
    if (!ClockPrefix || type < PresetEvent || type >= Replay
        || (CellNumber(Grid, Level, row) > 0 && !IsSubstitutionRow(Grid, row)))
        return {};
    return ClockPrefix(matchRow, CellNumber(Grid, Start, row, 1));
}

// Adds the row first and the node afterwards, since the node's clock and its place among its
// siblings are read from the finished row. Kind 1 replaces subject and description with a numbered
// event word, and kind 2 records a window around the frame.
EventRegister::Inserted EventRegister::Insert(RichTreeModel &tree, const Request &q)
{
    Inserted out;
    const QString match = Matches.Cell(0, q.matchRow);
    const EventNumbers numbers = NextEventNumbers(Grid, match);
    // A preset event stays at the top level even when its frame lies inside another event.
    const int parentRow = q.type == PresetEvent ? -1 : FindParentRow(Grid, match, q.frame);
    const bool child = parentRow >= 0;
    // At 25 frames a second and 5 seconds before, frame 50 would start at -75 and is raised to 1.
    // Frame 0 stays 0, because the lower bound is the smaller of the frame and 1. Other kinds
    // start and end on the frame itself.
    const qint64 before = q.kind == 2 ? CaptureFrames(q.frameRate, q.secondsBefore) : 0;
    const qint64 after = q.kind == 2 ? CaptureFrames(q.frameRate, q.secondsAfter) : 0;
    // A capture window reaching before the video starts begins at its first frame.
    out.start = qMax(q.frame - before, qMin<qint64>(q.frame, 1));
    out.end = q.frame + after;
    out.subject = q.subject;
    out.description = q.description;
    if (q.kind == 1) {
        out.subject = EventWord;
        // Padded to three digits: number 7 gives "007", and 1234 stays as it is.
        out.description = QStringLiteral("%1").arg(numbers.number, 3, 10, QLatin1Char('0'));
    }

    // The row.
    const int row = child ? ChildRowPosition(Grid, parentRow, out.start) : TopLevelRowPosition(Grid, match, out.start);
    // Numbers, parent and position are settled by now. Until Number is filled in, the new row
    // would end the list for EventListEnd and hide the events below it.
    Grid.InsertRow(row);
    auto set = [&](int col, const QString &text) { Grid.SetCell(col, row, text); };
    set(Number, QString::number(numbers.number));
    set(Type, QString::number(q.type));
    set(Start, QString::number(out.start));
    set(End, QString::number(out.end));
    set(Registered, QString::number(q.playing ? q.frame + 1 : q.frame));
    set(Subject, out.subject);
    set(Adjusted, q.kind == 2 ? QStringLiteral("1") : QString());
    set(Text, out.description);
    set(Image, QString::number(q.image));
    set(SelectedImage, QString::number(q.selectedImage));
    set(Key, QString::number(numbers.key));
    set(Match, match);
    // parentRow is still right after the insertion, because ChildRowPosition returns a row below
    // the parent. A child takes over the parent's scores, a top-level event those of the request.
    if (child) {
        set(Parent, Grid.Cell(Number, parentRow));
        set(Level, QString::number(CellNumber(Grid, Level, parentRow) + 1));
        for (int c : {Score1, Score2, Score3})
            set(c, Grid.Cell(c, parentRow));
    } else {
        set(Parent, QString());
        set(Level, QStringLiteral("0"));
        for (int i = 0; i < 3; ++i)
            set(Score1 + i, q.scores[size_t(i)]);
    }
    Grid.SetCurrentRow(row);
    KeepFreeRowAfterEvents(Grid);
    out.row = row;

    // The node: under its parent before its next sibling, or under the match
    // root before the next top-level event of the match.
    QString caption = out.subject + kCaptionSeparator + out.description;
    // May be null when the parent has no node in the tree; the event then goes under the match
    // root.
    RichTreeNode *parentNode = child ? tree.FindByData(CellNumber(Grid, Key, parentRow, -1), 1) : nullptr;
    const int next = row + 1;
    const bool nextIsEvent = next < Grid.RowCount() && !Grid.Cell(Number, next).isEmpty()
                             && Grid.Cell(Match, next) == match;
    RichTreeNode *node = nullptr;
    caption = CaptionClock(row, q.matchRow) + caption;
    if (parentNode) {
        // The next row counts as a sibling if it names the same parent. Its node is also checked
        // to hang under that parent before the new one is placed ahead of it; otherwise the new
        // node goes last.
        RichTreeNode *sibling = nextIsEvent && Grid.Cell(Parent, next) == Grid.Cell(Parent, row)
                                    ? tree.FindByData(CellNumber(Grid, Key, next, -1), 1)
                                    : nullptr;
        node = sibling && sibling->Parent() == parentNode ? tree.Insert(sibling, caption)
                                                          : tree.AddChild(parentNode, caption);
    } else {
        RichTreeNode *root = tree.FindByData(q.matchRow, 0, 0);
        // The match may not have a root yet, so one is made on demand.
        if (!root)
            root = AddMatchRoot(tree, q.matchRow);
        RichTreeNode *later = nextIsEvent && Grid.Cell(Parent, next).isEmpty()
                                  ? tree.FindByData(CellNumber(Grid, Key, next, -1), 1, 1)
                                  : nullptr;
        node = later && later->Parent() == root ? tree.Insert(later, caption) : tree.AddChild(root, caption);
    }
    // The key must be on the node for later lookups, such as the search for a parent or a sibling
    // in the next Insert.
    node->SetData(numbers.key);
    node->SetImageIndex(q.image);
    node->SetSelectedIndex(q.image);
    node->SetFontColor(q.kind == 2 ? QColor(Qt::black) : PlainEventColor);
    node->SetStateIndex(node->Level() == 1 ? 1 : -1);
    tree.SetSelected(node);
    out.node = node;
    return out;
}

// Rebuilds the whole tree from the grid, so node pointers taken earlier must not be used
// afterwards. `roots` is indexed by match row, with null for rows that hold no open match. The
// photo callback runs for each photo row that gets a node.
void EventRegister::BuildTree(RichTreeModel &tree, QVector<RichTreeNode *> *roots,
                              const std::function<void(int row)> &photoRow) const
{
    tree.BeginUpdate();
    tree.Clear();
    const QVector<int> matchRows = OpenMatchRows(Matches);
    QVector<RichTreeNode *> rootOf(Matches.RowCount(), nullptr);
    // The roots are made first, so a match without events still shows and the roots follow the
    // order of the match table.
    for (int m : matchRows)
        rootOf[m] = AddMatchRoot(tree, m);
    const int end = EventListEnd(Grid);
    QHash<qint64, RichTreeNode *> nodeOfKey;
    nodeOfKey.reserve(end);
    for (int m : matchRows) {
        const QString match = Matches.Cell(0, m);
        // Starts afresh for each match, so a row with a lost parent can't end up under an event of
        // another match.
        RichTreeNode *lastParent = nullptr;
        for (int r = 1; r < end; ++r) {
            if (Grid.Cell(Match, r) != match || !IsNumber(Grid.Cell(Number, r)))
                continue;
            const QString caption = EventCaption(r, m);
            RichTreeNode *node = nullptr;
            if (CellNumber(Grid, Level, r) <= 0) {
                node = tree.AddChild(rootOf[m], caption);
                const qint64 adjusted = CellNumber(Grid, Adjusted, r);
                // An Adjusted value of 1 or more becomes the state index; an empty or smaller one
                // gives 1.
                node->SetStateIndex(adjusted >= 1 ? int(adjusted) : 1);
            } else {
                // The parent is the nearest row above of the match with the
                // "Nº" this row refers to; without one, the last parent found.
                const QString parentNumber = Grid.Cell(Parent, r);
                RichTreeNode *parent = nullptr;
                for (int p = r - 1; p >= 1 && !parent; --p)
                    if (Grid.Cell(Match, p) == match && Grid.Cell(Number, p) == parentNumber)
                        parent = nodeOfKey.value(CellNumber(Grid, Key, p, -1));
                if (parent)
                    lastParent = parent;
                // The chain ends at the match root, so a row whose parent is not found above it
                // still gets a node.
                node = tree.AddChild(parent ? parent : lastParent ? lastParent : rootOf[m], caption);
            }
            DressEventNode(node, r);
            // DressEventNode has just put the key on the node, so it must run before this line.
            // Rows further down find their parent through this entry.
            nodeOfKey.insert(node->Data(), node);
            if (CellNumber(Grid, Type, r, -1) == PhotoEvent && photoRow)
                photoRow(r);
        }
    }
    if (roots)
        *roots = rootOf;
    tree.EndUpdate();
}

void EventRegister::DeleteEventRows(const QVector<qint64> &keys, const std::function<void(int row)> &beforeRow)
{
    for (qint64 key : keys) {
        // Looked up anew for each key, because a deletion moves the rows below it up. Unknown or
        // repeated keys are passed over. Sub-events do not go with their parent; their keys must
        // be in the list too.
        const int row = FindEventRow(Grid, key);
        if (row < 0)
            continue;
        // Runs while the row is still in the grid, so the callback can read its cells.
        if (beforeRow)
            beforeRow(row);
        Grid.DeleteRow(row);
    }
    KeepFreeRowAfterEvents(Grid);
}

// ---------------------------------------------------------------- labels and replays

QString StripClockPrefix(const QString &caption)
{
    // Takes two or three minute digits and both blanks: "(07:30)  Goal" becomes "Goal", and a
    // caption without the prefix comes back unchanged.
    static const QRegularExpression clockPrefix(QStringLiteral("^\\(\\d{2,3}:\\d{2}\\)  "));
    QString text = caption;
    text.remove(clockPrefix);
    return text;
}

VariableAction ChooseVariableAction(const VariablePress &p)
{
    // Later tests overrule earlier ones, so their order matters. With in 100 and out 200, frame 50
    // gives a new event unless the modifier is held. Frame 150 relabels when paused with an event
    // selected, and does nothing while playing. The modifier with an event selected makes a
    // sub-event at whatever frame.
    VariableAction action = VariableAction::None;
    if (!p.modifier && p.frame < p.in)
        action = VariableAction::NewEvent;
    if (p.frame > p.out)
        action = VariableAction::NewEvent;
    if (p.paused && p.selectedLevel >= 1 && p.in <= p.frame && p.frame <= p.out)
        action = VariableAction::Relabel;
    if (p.modifier && p.selectedLevel >= 1)
        action = VariableAction::SubEvent;
    return action;
}

EventTagging EventSubjectAndPath(const TextTable &grid, int row)
{
    const QString subject = grid.Cell(Subject, row), text = grid.Cell(Text, row);
    if (!subject.isEmpty() && !text.isEmpty())
        return {subject, text};
    const QString label = grid.Cell(Label, row);
    const qsizetype at = label.indexOf(kCaptionSeparator);
    // Also catches a label that begins with the separator: without a subject the result is empty.
    if (at <= 0)
        return {};
    return {label.left(at), label.mid(at + kCaptionSeparator.size())};
}

// Climbs from the node to its root, prepending, so the path reads from the outermost caption
// inwards. A null node gives an empty text.
QString VariableNodePath(const RichTreeNode *node)
{
    QStringList captions;
    for (const RichTreeNode *n = node; n; n = n->Parent())
        captions.prepend(n->Text());
    return captions.join(QStringLiteral(" --> "));
}

bool IsMatchSheetEvent(const TextTable &grid, int row)
{
    // A sub-event copies its parent's Tipo but no sheet entry points at it.
    return (grid.Cell(Type, row).trimmed() == QString::number(PresetEvent) && CellNumber(grid, Level, row, 0) <= 0)
           || IsSubstitutionRow(grid, row);
}

QString LabelEditText(const QString &caption)
{
    static const QRegularExpression clockPrefix(QStringLiteral("^\\(\\d{2,3}:\\d{2}\\) "));
    QString text = caption;
    text.remove(clockPrefix);
    // The expression above took one of the two blanks after the clock; this takes the other.
    // "(12:05)  Team||| Goal" ends up as "Goal".
    if (text.startsWith(u' '))
        text.remove(0, 1);
    const int separator = text.indexOf(QLatin1String("||| "));
    if (separator >= 0)
        text = text.mid(separator + 4).trimmed();
    return text;
}

QStringList LabelChoices(const TextTable &grid, const TextTable &variables)
{
    QStringList labels;
    const int end = EventListEnd(grid);
    for (int r = 1; r < end; ++r) {
        if (grid.Cell(Level, r).isEmpty())
            continue;
        QString label = grid.Cell(Label, r);
        const int separator = label.indexOf(QLatin1String("||| "));
        if (separator >= 0)
            label = label.mid(separator + 4).trimmed();
        if (!label.isEmpty())
            labels << label;
    }
    // Sorting ignores case but removing duplicates does not, so "Goal" and "goal" both stay. The
    // variables are added afterwards in table order and may repeat a label.
    labels.sort(Qt::CaseInsensitive);
    labels.removeDuplicates();
    for (int r = 1; r < variables.RowCount() && !variables.Cell(0, r).isEmpty(); ++r)
        labels << variables.Cell(2, r);
    return labels;
}

int InsertChildRow(TextTable &grid, int parentRow, qint64 frame, int type, const QString &label, int image,
                   int selectedImage)
{
    const int end = EventListEnd(grid);
    int row = parentRow + 1;
    // Passes sub-events that start at or before the frame and stops at a top-level row, whose
    // Parent is empty.
    while (row < end && CellNumber(grid, Start, row, 1) <= frame && IsNumber(grid.Cell(Parent, row)))
        ++row;
    const EventNumbers numbers = NextEventNumbers(grid, grid.Cell(Match, parentRow));
    grid.InsertRow(row);
    QStringList cells = grid.Row(row);
    // Copies the parent's cells from Type onwards, which brings along the match and the scores.
    // The cells that must differ are overwritten or cleared below, so a new column is inherited
    // unless it is handled there.
    for (int c = Type; c < Count; ++c)
        cells[c] = grid.Cell(c, parentRow);
    cells[Number] = QString::number(numbers.number);
    cells[Parent] = grid.Cell(Number, parentRow);
    cells[Level] = QString::number(CellNumber(grid, Level, parentRow) + 1);
    // A negative type keeps the one copied from the parent.
    if (type >= 0)
        cells[Type] = QString::number(type);
    cells[Start] = cells[End] = QString::number(frame);
    // EventCaption prefers subject and text to the label, so leftovers from the parent would hide
    // the new label.
    for (int c : {Registered, Subject, Text, Adjusted})
        cells[c].clear();
    // The new row starts without a comment, as the memo shows it.
    cells[Comment].clear();
    cells[Label] = label;
    cells[Image] = QString::number(image);
    cells[SelectedImage] = QString::number(selectedImage);
    cells[Key] = QString::number(numbers.key);
    grid.SetRow(row, cells);
    grid.SetCurrentRow(row);
    KeepFreeRowAfterEvents(grid);
    return row;
}

int InsertLabelRow(TextTable &grid, int parentRow, qint64 frame, const QString &text)
{
    // 26 and 25 are the icons EventIcon gives a label event, plain and adjusted.
    return InsertChildRow(grid, parentRow, frame, LabelEvent, text, 26, 25);
}

// Returns the row after the last descendant, so a row without sub-events gives row + 1. It goes by
// level alone, which requires a branch to lie in one unbroken run.
int BranchEnd(const TextTable &grid, int row)
{
    const int end = EventListEnd(grid);
    const QString match = grid.Cell(Match, row);
    const qint64 level = CellNumber(grid, Level, row);
    int r = row + 1;
    while (r < end && grid.Cell(Match, r) == match && CellNumber(grid, Level, r) > level)
        ++r;
    return r;
}

ClosedSequence CloseSequenceRow(TextTable &grid, const QString &match, qint64 start, qint64 end,
                                const ScoreTexts &scores, const QString &label)
{
    ClosedSequence out;
    const EventNumbers numbers = NextEventNumbers(grid, match);
    const int listEnd = EventListEnd(grid);
    int row = listEnd;
    // Unlike TopLevelRowPosition this also stops at an equal start, so an event beginning on the
    // same frame lies below the sequence, where the adoption loop can reach it.
    for (int r = 1; r < listEnd; ++r)
        if (grid.Cell(Parent, r).isEmpty() && grid.Cell(Match, r) == match && CellNumber(grid, Start, r, 1) >= start) {
            row = r;
            break;
        }
    grid.InsertRow(row);
    QStringList cells = grid.Row(row);
    cells[Number] = QString::number(numbers.number);
    cells[Level] = QStringLiteral("0");
    cells[Type] = QString::number(CompetitionSequence);
    cells[Start] = QString::number(start >= 1 ? start : 0);
    cells[End] = QString::number(end);
    cells[Label] = label;
    for (int i = 0; i < 3; ++i)
        cells[Score1 + i] = scores[size_t(i)];
    cells[Image] = QStringLiteral("18");
    cells[SelectedImage] = QStringLiteral("17");
    cells[Key] = QString::number(numbers.key);
    cells[Match] = match;
    grid.SetRow(row, cells);

    // The top-level events of the match inside the sequence, with their
    // branches, follow it one level deeper.
    const qint64 in = CellNumber(grid, Start, row);
    QVector<QStringList> adopted;
    // The list end is read again on each pass because rows are removed on the way. For a sequence
    // from 100 to 500, an event from 100 to 499 is taken in, but one ending at 500 is not.
    for (int r = row + 1; r < EventListEnd(grid);) {
        if (!grid.Cell(Parent, r).isEmpty() || grid.Cell(Match, r) != match || CellNumber(grid, Start, r, 1) < in
            || CellNumber(grid, End, r, 1) >= end) {
            ++r;
            continue;
        }
        const int branchEnd = BranchEnd(grid, r);
        for (int b = r; b < branchEnd; ++b) {
            QStringList moved = grid.Row(b);
            moved[Level] = QString::number(CellNumber(grid, Level, b) + 1);
            // The head of the branch alone gets the new parent and scores. Its sub-events keep
            // their Parent cells, since the head's Number does not change.
            if (b == r) {
                moved[Parent] = cells[Number];
                for (int c : {Score1, Score2, Score3})
                    moved[c] = cells[c];
                out.adoptedKeys << CellNumber(grid, Key, b);
            }
            adopted << moved;
        }
        // Deleted from the bottom up so that the remaining indexes stay right. Afterwards r points
        // at the row that moved up, so it is not advanced.
        for (int b = branchEnd - 1; b >= r; --b)
            grid.DeleteRow(b);
    }
    // Put back in the order collected, directly below the sequence. Its own row has not moved, as
    // the deletions were all below it.
    for (int i = 0; i < adopted.size(); ++i) {
        grid.InsertRow(row + 1 + i);
        grid.SetRow(row + 1 + i, adopted[i]);
    }
    grid.SetCurrentRow(row);
    KeepFreeRowAfterEvents(grid);
    out.row = row;
    return out;
}

bool ReplayDropAllowed(const TextTable &grid, int sourceRow, int targetRow)
{
    const int end = EventListEnd(grid);
    if (sourceRow <= 0 || targetRow <= 0 || sourceRow >= end || targetRow >= end || sourceRow == targetRow)
        return false;
    // The target must be a top-level event; an unreadable level becomes -1 and is refused.
    if (grid.Cell(Type, sourceRow) != QLatin1String("3") || CellNumber(grid, Level, targetRow, -1) != 0)
        return false;
    const QString match = grid.Cell(Match, sourceRow);
    if (grid.Cell(Match, targetRow) != match)
        return false;
    // Already under this target, so there is nothing to move.
    if (grid.Cell(Parent, sourceRow) == grid.Cell(Number, targetRow))
        return false;
    // A replay with events of its own would leave them behind in the grid.
    for (int r = 1; r < end; ++r)
        if (grid.Cell(Match, r) == match && !grid.Cell(Parent, r).isEmpty()
            && grid.Cell(Parent, r) == grid.Cell(Number, sourceRow))
            return false;
    return true;
}

// Does not check the rows itself; ReplayDropAllowed holds the conditions. Returns the row where
// the target ends up, not that of the replay. Number and key go along unchanged.
int MoveReplayUnder(TextTable &grid, int sourceRow, int targetRow)
{
    const int end = EventListEnd(grid);
    const QString match = grid.Cell(Match, targetRow);
    const QString targetNumber = grid.Cell(Number, targetRow);
    const qint64 replayStart = CellNumber(grid, Start, sourceRow);
    // Past the target's children that end before the replay starts (with
    // their own descendants), up to the end of its branch.
    int at = targetRow + 1;
    for (int r = targetRow + 1; r < end; ++r) {
        if (r == sourceRow)
            continue;
        if (grid.Cell(Match, r) != match || CellNumber(grid, Level, r) <= 0)
            break;
        // With children ending at 120 and 180 and a replay starting at 150, the replay goes
        // between them, behind the first child's own sub-events.
        if (grid.Cell(Parent, r) == targetNumber && CellNumber(grid, End, r) >= replayStart)
            break;
        at = r + 1;
    }
    QStringList cells = grid.Row(sourceRow);
    cells[Parent] = targetNumber;
    cells[Level] = QStringLiteral("1");
    for (int c : {Score1, Score2, Score3})
        cells[c] = grid.Cell(c, targetRow);
    grid.InsertRow(at);
    grid.SetRow(at, cells);
    // The copy goes in before the original goes out, which pushes the original down if it lay at
    // or below the new place: source 9 and place 5 leave it at row 10.
    const int oldRow = sourceRow >= at ? sourceRow + 1 : sourceRow;
    grid.DeleteRow(oldRow);
    KeepFreeRowAfterEvents(grid);
    // The copy went in below the target, so it did not move the target; removing an original above
    // it moves it up by one.
    return oldRow < targetRow ? targetRow - 1 : targetRow;
}

// ---------------------------------------------------------------- match sheet

int SheetEntryTeam(const QString &subject, const SheetTeams &teams)
{
    const int arrow = subject.indexOf(QStringLiteral(" --> "));
    const QString team = arrow >= 0 ? subject.left(arrow) : subject;
    auto names = [&](const QString &root, const QString &shortName) {
        return (!root.isEmpty() && team == root) || (!shortName.isEmpty() && team == shortName);
    };
    // Side B is tested first, so it wins when both sides have the same name. An empty name matches
    // nothing, and 0 means neither side.
    if (names(teams.rootB, teams.shortB))
        return 2;
    if (names(teams.rootA, teams.shortA))
        return 1;
    return 0;
}

// Gives each open match a starting row. Its "0" in column 2 lets AddMatchSheetEntry place entries
// below it for frames from 0 upwards.
void ResetMatchSheet(TextTable &sheet, const TextTable &matches)
{
    const QVector<int> rows = OpenMatchRows(matches);
    sheet.SetColCount(kMatchSheetColumns);
    sheet.Clear(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        sheet.SetCell(0, i, matches.Cell(0, rows[i]));
        for (int c = 1; c <= 7; ++c)
            sheet.SetCell(c, i, QStringLiteral("0"));
        sheet.SetCell(8, i, QStringLiteral("7"));
    }
}

int AddMatchSheetEntry(TextTable &sheet, const TextTable &grid, int eventRow, int code, qint64 frame,
                       const SheetPick &pick)
{
    const QString match = grid.Cell(Match, eventRow);
    int after = -1;
    // Finds the match's last row at or before the frame, so entries with equal frames keep the
    // order they came in. An unreadable frame counts as the latest possible and is not chosen
    // unless `frame` is as large. Without a hit the entry goes to the end.
    for (int r = 0; r < sheet.RowCount(); ++r)
        if (sheet.Cell(0, r) == match && CellNumber(sheet, 2, r, LLONG_MAX) <= frame)
            after = r;
    const int row = after >= 0 ? after + 1 : sheet.RowCount();
    sheet.InsertRow(row);
    sheet.SetCurrentRow(row);
    auto set = [&](int col, const QString &text) { sheet.SetCell(col, row, text); };
    set(0, match);
    set(1, grid.Cell(Number, eventRow));
    set(2, grid.Cell(Registered, eventRow));
    set(3, grid.Cell(Start, eventRow));
    set(4, grid.Cell(End, eventRow));
    set(7, QString::number(code));
    set(8, grid.Cell(SelectedImage, eventRow));
    const QString subject = grid.Cell(Subject, eventRow);
    set(9, subject);
    const int team = SheetEntryTeam(subject, pick.teams);
    if (code == 113 && team != 0)
        set(team == 1 ? 5 : 6, QStringLiteral("1"));
    // The player comes from the selection of the subject's own side and goes to column 12 or 13.
    // Without a recognized side or a selected player, both cells stay unset.
    if ((code == 158 || code == 162) && team != 0) {
        const QString &player = team == 1 ? pick.selectedA : pick.selectedB;
        if (!player.isEmpty())
            set(team == 1 ? 12 : 13, player);
    }
    return row;
}

bool DeleteMatchSheetEntryOfEvent(TextTable &sheet, const TextTable &grid, int eventRow)
{
    if (grid.Cell(Type, eventRow) != QLatin1String("0"))
        return false;
    const QString match = grid.Cell(Match, eventRow), number = grid.Cell(Number, eventRow);
    for (int r = 0; r < sheet.RowCount(); ++r) {
        // Number repeats between matches, so the match must agree too. The event's row must still
        // be in the grid, because match and number are read from it.
        if (sheet.Cell(0, r) == match && sheet.Cell(1, r) == number) {
            sheet.DeleteRow(r);
            return true;
        }
    }
    return false;
}

// Returns 0 for "none", which is free for that use because row 0 holds titles. The children must
// follow the row directly; the first row with another parent ends the search.
int FindPhotoStop(const TextTable &grid, int row, qint64 position, const QString &match)
{
    // A row without a number has no children (and top-level rows, whose
    // "Ref." is empty, must not pass for them).
    const qint64 number = CellNumber(grid, EventCol::Number, row, -1);
    if (number < 0)
        return 0;
    const int end = EventListEnd(grid);
    for (int r = row + 1; r < end; ++r) {
        if (CellNumber(grid, EventCol::Parent, r, -1) != number)
            break;
        // Strictly later than the position, so a photo at the current frame is not found again:
        // with photos at 300 and 450, position 300 gives the second.
        if (grid.Cell(EventCol::Type, r) == QLatin1String("4") && CellNumber(grid, EventCol::Start, r, 1) > position
            && grid.Cell(EventCol::Match, r) == match)
            return r;
    }
    return 0;
}

QString SequenceClockText(qint64 elapsedFrames, double frameRate)
{
    // Also keeps a zero frame rate out of the division below. Otherwise 1500 frames at 25 a second
    // are 60 seconds.
    if (elapsedFrames <= 0 || frameRate <= 0)
        return QStringLiteral("00:00");
    return SecondsToClockText(int(RoundHalfEven(elapsedFrames / frameRate)), 2);
}
