#include "setup/VariableSet.h"

#include "app/LanguageTable.h"
#include "formats/DataFiles.h"
#include "formats/LineRules.h"
#include "formats/RecordCodecs.h"
#include "platform/Cp1252.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {
const QStringList kColumnTitles = {"Ref", "Grupo", "Text", "AbsoluteIndex", "Level", "Index", "ImageIndex",
                                   "Seg_Antes", "Seg_Despues", "Observac", "NCorto", "REF_Match", "Tecla", "Color"};

int IntOr(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// The grid row of each variable number, as RowOf finds it (the first row
// from 1, up to the first row without a Ref), made once for a whole text.
QHash<int, int> RowsByRef(const TextTable &grid)
{
    QHash<int, int> rows;
    for (int r = 1; r < grid.RowCount() && !grid.Cell(VariableColumn::Ref, r).isEmpty(); ++r) {
        bool ok = false;
        const int ref = grid.Cell(VariableColumn::Ref, r).toInt(&ok);
        if (ok && QString::number(ref) == grid.Cell(VariableColumn::Ref, r) && !rows.contains(ref))
            rows.insert(ref, r);
    }
    return rows;
}

// Writes the nodes of one tree in display order. A node without a grid row
// (a heading whose line had no icon number) keeps its name and place, its
// icon field empty, so that it reads back as the same heading over the same
// children.
void WriteNodes(const VariableSet &set, const QHash<int, int> &rows, const std::vector<VariableNode> &nodes, int level,
                int &absolute, QStringList &out)
{
    for (size_t i = 0; i < nodes.size(); ++i) {
        const VariableNode &node = nodes[i];
        const int row = node.Ref > 0 ? rows.value(node.Ref, -1) : -1;
        if (row < 0) {
            out << JoinRecord({node.Text, QString::number(absolute), QString::number(level), QString::number(i),
                               QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString()});
        } else {
            const auto cell = [&](int col) { return set.Grid.Cell(col, row); };
            out << JoinRecord({cell(VariableColumn::Text), QString::number(absolute), QString::number(level),
                               QString::number(i), cell(VariableColumn::ImageIndex),
                               cell(VariableColumn::SecondsBefore), cell(VariableColumn::SecondsAfter),
                               cell(VariableColumn::Description), cell(VariableColumn::ShortName),
                               cell(VariableColumn::MatchRef), cell(VariableColumn::HotKey),
                               cell(VariableColumn::Colour)});
        }
        ++absolute;
        WriteNodes(set, rows, node.Children, level + 1, absolute, out);
    }
}
} // namespace

VariableSet::VariableSet() : Grid(VariableColumn::Count, kVariableGridRows)
{
    Clear();
}

void VariableSet::Clear()
{
    for (VariableGroup &g : Groups)
        g = VariableGroup{};
    Grid.Clear(kVariableGridRows);
    Grid.ColumnTitles = kColumnTitles;
    Grid.SetRow(0, kColumnTitles);
    Grid.SetCurrentRow(1);
}

QStringList VariableSet::Text() const
{
    QStringList out{kVariablesSectionTag};
    const QHash<int, int> rows = RowsByRef(Grid);
    for (int g = 0; g < kVariableGroups; ++g) {
        const VariableGroup &group = Groups[size_t(g)];
        out << QStringLiteral("::GRUPO%1::%2;%3").arg(g + 1).arg(group.Name, group.Description);
        int absolute = 0;
        WriteNodes(*this, rows, group.Roots, 0, absolute, out);
    }
    return out;
}

bool VariableSet::Read(const QStringList &lines, int matchRef)
{
    Clear();
    const int tag = lines.indexOf(kVariablesSectionTag);
    if (tag < 0 || tag == lines.size() - 1)
        return false;
    int group = -1;
    bool anyGroup = false;
    int lastRef = 0;
    // The node made last at each level, per group: a parent is never taken
    // from another group's tree.
    // Each is the path (child indexes from the root) of that node.
    std::array<std::array<std::vector<size_t>, kVariableMaxLevel + 1>, kVariableGroups> lastPath{};
    std::array<std::vector<size_t>, kVariableMaxLevel + 1> *paths = nullptr;
    static const QRegularExpression header(QStringLiteral("^::GRUPO([1-5])::"));
    for (int i = tag + 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(u'#'))
            break;
        if (const auto m = header.match(line.left(10)); m.hasMatch()) {
            group = m.captured(1).toInt() - 1;
            anyGroup = true;
            paths = &lastPath[size_t(group)];
            VariableGroup &g = Groups[size_t(group)];
            const int semi = line.indexOf(u';');
            if (g.Name.isEmpty()) {
                g.Name = semi >= 0 ? line.mid(10, semi - 10) : line.mid(10);
                g.Description = semi >= 0 ? line.mid(semi + 1) : QString();
            }
            if (g.Description.isEmpty() && semi >= 0)
                g.Description = line.mid(semi + 1);
            continue;
        }
        if (group < 0)
            continue;
        const QStringList f = SplitRecord(line);
        const auto field = [&f](int k) { return k <= f.size() ? f[k - 1] : QString(); };
        const int level = IntOr(field(3), -1);
        if (level < 0 || level > kVariableMaxLevel)
            continue;
        VariableGroup &g = Groups[size_t(group)];
        // Where the node goes: under the node made last one level up in this
        // group, else (no such parent) at the top.
        std::vector<VariableNode> *siblings = &g.Roots;
        std::vector<size_t> path;
        int depth = 0;
        if (level > 0 && !(*paths)[size_t(level - 1)].empty()) {
            path = (*paths)[size_t(level - 1)];
            for (size_t k : path)
                siblings = &(*siblings)[k].Children;
            depth = level;
        }
        VariableNode node;
        node.Text = field(1);
        node.Bold = depth == 0;
        siblings->push_back(node);
        path.push_back(siblings->size() - 1);
        (*paths)[size_t(depth)] = path;
        VariableNode &made = siblings->back();

        const int image = IntOr(field(5), -1);
        bool isNumber = false;
        field(5).trimmed().toInt(&isNumber);
        if (!isNumber || image == -1)
            continue;
        made.Image = image;
        // Numbers and rows follow each other from an emptied grid.
        const int ref = ++lastRef;
        const int row = ref;
        if (row >= Grid.RowCount())
            Grid.SetRowCount(Grid.RowCount() + kVariableGridRows);
        made.Ref = ref;
        if (!field(11).isEmpty())
            made.StateImage = ref;
        const QString colour = field(12).isEmpty() ? QStringLiteral("clWhite") : field(12);
        Grid.SetRow(row, {QString::number(ref), QString::number(group + 1), made.Text, QString(),
                          QString::number(depth), QString::number(siblings->size() - 1), QString::number(image),
                          QString::number(IntOr(field(6), 10)), QString::number(IntOr(field(7), 3)), field(8),
                          field(9), QString::number(matchRef), field(11), colour});
    }
    // Each variable's place in its tree, once the trees are whole.
    for (const VariableGroup &g : Groups) {
        int absolute = 0;
        std::function<void(const std::vector<VariableNode> &)> place = [&](const std::vector<VariableNode> &nodes) {
            for (const VariableNode &n : nodes) {
                if (n.Ref > 0)
                    Grid.SetCell(VariableColumn::AbsoluteIndex, n.Ref, QString::number(absolute));
                ++absolute;
                place(n.Children);
            }
        };
        place(g.Roots);
    }
    return anyGroup;
}

bool VariableSet::HoldsVariables() const
{
    const std::function<bool(const std::vector<VariableNode> &)> any = [&any](const std::vector<VariableNode> &nodes) {
        return std::any_of(nodes.begin(), nodes.end(),
                           [&any](const VariableNode &n) { return n.Ref > 0 || any(n.Children); });
    };
    return std::any_of(Groups.begin(), Groups.end(), [&any](const VariableGroup &g) { return any(g.Roots); });
}

int VariableSet::RowOf(int ref) const
{
    const QString key = QString::number(ref);
    for (int r = 1; r < Grid.RowCount() && !Grid.Cell(VariableColumn::Ref, r).isEmpty(); ++r)
        if (Grid.Cell(VariableColumn::Ref, r) == key)
            return r;
    return -1;
}

int VariableSet::FreeRow()
{
    int r = 1;
    while (r < Grid.RowCount() && IntOr(Grid.Cell(VariableColumn::Ref, r), 0) > 0)
        ++r;
    if (r >= Grid.RowCount())
        Grid.SetRowCount(Grid.RowCount() + kVariableGridRows);
    return r;
}

int VariableSet::NextRef() const
{
    int largest = 0;
    for (int r = 1; r < Grid.RowCount(); ++r) {
        const int ref = IntOr(Grid.Cell(VariableColumn::Ref, r), 0);
        if (ref <= 0)
            break;
        largest = std::max(largest, ref);
    }
    return largest + 1;
}

int VariableSet::HotKeyOwner(const QString &key, int exceptRow) const
{
    if (key.isEmpty())
        return -1;
    for (int r = 1; r < Grid.RowCount(); ++r)
        if (r != exceptRow && Grid.Cell(VariableColumn::HotKey, r) == key)
            return r;
    return -1;
}

LineFault VariablesLineFault(const QStringList &lines)
{
    const qsizetype tag = lines.indexOf(kVariablesSectionTag);
    if (tag < 0)
        return {};
    int lastGroup = 0;
    qsizetype i = tag + 1;
    for (; i < lines.size() && !lines.at(i).startsWith(u'#'); ++i) {
        const QString &line = lines.at(i);
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("::"))) {
            // A group's line: its number, after the last group's, then its
            // name, ";" and its description as a "$" text.
            const bool groupLine = line.size() >= 10 && line.startsWith(QLatin1String("::GRUPO")) && line.at(7) >= u'1'
                                   && line.at(7).unicode() <= u'0' + kVariableGroups && line.at(8) == u':' && line.at(9) == u':';
            if (!groupLine)
                return {i, QStringLiteral("is no group's line")};
            const int group = line.at(7).digitValue();
            if (group <= lastGroup)
                return {i, QStringLiteral("stands after the line of group %1").arg(lastGroup)};
            lastGroup = group;
            const qsizetype semi = line.indexOf(u';');
            if (semi < 0 || line.indexOf(u';', semi + 1) >= 0 || !IsDollarTextOrEmpty(QStringView(line).mid(semi + 1)))
                return {i, QStringLiteral("holds no name and \"$\" description")};
            continue;
        }
        // A variable: twelve fields, its places in the tree numbers, its
        // icon, seconds and match numbers or nothing, its colour a colour.
        if (lastGroup == 0)
            return {i, QStringLiteral("stands before the first group's line")};
        if (const int fields = WholeFieldCount(line); fields != 12)
            return {i, QStringLiteral("holds %1 fields, not 12").arg(fields)};
        const QStringList f = SplitRecord(line);
        const int level = IntOr(f[2], -1);
        if (!IsNumberOrEmpty(f[1]) || !IsNumberText(f[2]) || level < 0 || level > kVariableMaxLevel
            || !IsNumberOrEmpty(f[3]))
            return {i, QStringLiteral("holds no place in the tree")};
        for (int k : {4, 5, 6, 9})
            if (!IsNumberOrEmpty(f[k]))
                return {i, QStringLiteral("holds no number in field %1").arg(k + 1)};
        if (!IsColourOrEmpty(f[11]))
            return {i, QStringLiteral("holds no colour in field 12")};
    }
    // The section ends with the file, or, in an analysis record, with the
    // record's next section: a variable or a group's line garbled into one
    // that begins with "#" would end it there, and what stands after it
    // would be lost unseen.
    if (i < lines.size() && lines.at(i) != QLatin1String("#ACTA DIGITAL#")
        && lines.at(i) != QLatin1String("#EVENTOS REGISTRADOS#") && lines.at(i) != QLatin1String("##"))
        return {i, QStringLiteral("is no section after the variables")};
    return {};
}

bool ReadVariablesFile(const QString &path, QStringList *lines, QString *error, ReadFault *fault)
{
    QFile file(path);
    // The enciphered reader words why a file cannot be opened.
    if (!file.open(QIODevice::ReadOnly))
        return ReadEncryptedTextFile(path, lines, error, QString(), fault, VariablesLineFault);
    const QByteArray bytes = file.readAll();
    for (const char *tag : {"#VER#", "#TIPO ANALISIS#", "#VARIABLES/CATEGORIAS#"})
        if (bytes.contains(tag)) {
            *lines = FromCp1252(bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
            if (!lines->isEmpty() && lines->last().isEmpty())
                lines->removeLast();
            return true;
        }
    return ReadEncryptedTextFile(path, lines, error, QString(), fault, VariablesLineFault);
}

namespace {
// Where the trees of `read` (the set read back) part from those of `meant`,
// walking both in the order the text lists them; `line` counts the text's
// lines as it goes (0: the section tag).
struct SetWalk {
    const VariableSet &meant, &read;
    QHash<int, int> meantRows;
    int line = 0;
    ReadBackFault fault;

    bool Differs(int field, const QString &wanted, const QString &got, const char *what)
    {
        if (wanted == got)
            return false;
        fault.line = line + 1;
        fault.field = field;
        fault.value = wanted;
        fault.log = QStringLiteral("the %1 \"%2\" of line %3 would read back as \"%4\"")
                        .arg(QLatin1String(what), wanted.left(60))
                        .arg(line + 1)
                        .arg(got.left(60));
        return true;
    }

    bool Nodes(const std::vector<VariableNode> &want, const std::vector<VariableNode> &got)
    {
        for (size_t i = 0; i < want.size(); ++i) {
            ++line;
            const VariableNode &w = want[i];
            if (i >= got.size())
                return Differs(1, w.Text, QString(), "variable");
            const VariableNode &g = got[i];
            if (Differs(1, w.Text, g.Text, "name"))
                return true;
            const int row = w.Ref > 0 ? meantRows.value(w.Ref, -1) : -1;
            const int back = g.Ref > 0 ? g.Ref : -1;
            if (row >= 0 && back >= 0) {
                // As the reader takes them: numbers (seconds with their
                // defaults), and a colour that is none is white.
                const auto cell = [&](int col) { return meant.Grid.Cell(col, row); };
                const auto got = [&](int col) { return read.Grid.Cell(col, back); };
                const QString colour = cell(VariableColumn::Colour).isEmpty() ? QStringLiteral("clWhite")
                                                                               : cell(VariableColumn::Colour);
                if (Differs(6, QString::number(IntOr(cell(VariableColumn::SecondsBefore), 10)),
                            got(VariableColumn::SecondsBefore), "seconds before")
                    || Differs(7, QString::number(IntOr(cell(VariableColumn::SecondsAfter), 3)),
                               got(VariableColumn::SecondsAfter), "seconds after")
                    || Differs(8, cell(VariableColumn::Description), got(VariableColumn::Description), "description")
                    || Differs(9, cell(VariableColumn::ShortName), got(VariableColumn::ShortName), "short name")
                    || Differs(11, cell(VariableColumn::HotKey), got(VariableColumn::HotKey), "hot key")
                    || Differs(12, colour, got(VariableColumn::Colour), "colour"))
                    return true;
            } else if ((row >= 0) != (back >= 0)) {
                return Differs(5, row >= 0 ? meant.Grid.Cell(VariableColumn::ImageIndex, row) : QString(),
                               back >= 0 ? read.Grid.Cell(VariableColumn::ImageIndex, back) : QString(), "icon");
            }
            if (Nodes(w.Children, g.Children))
                return true;
        }
        // More nodes read back than meant come from lines cut in two, which
        // the lines compared whole name.
        return false;
    }
};
} // namespace

WriteResult WriteVariablesFile(const QString &path, const VariableSet &set, QString *error)
{
    const auto reader = [&set](const QStringList &lines) {
        if (ReadBackFault wrong = LinesFollowFormat(lines, VariablesLineFault); wrong.Any())
            return wrong;
        VariableSet read;
        SetWalk walk{set, read, RowsByRef(set.Grid)};
        if (!read.Read(lines, 0)) {
            walk.fault.refusal = LangText[9952];
            walk.fault.log = QStringLiteral("no variables would be read back");
            return walk.fault;
        }
        for (int g = 0; g < kVariableGroups; ++g) {
            const VariableGroup &want = set.Groups[size_t(g)], &got = read.Groups[size_t(g)];
            ++walk.line;
            if (walk.Differs(1, want.Name, got.Name, "group name")
                || walk.Differs(2, want.Description, got.Description, "group description")
                || walk.Nodes(want.Roots, got.Roots))
                return walk.fault;
        }
        return walk.fault;
    };
    return WriteEncryptedTextFile(path, set.Text(), reader, error);
}
