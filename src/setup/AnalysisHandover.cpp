#include "setup/AnalysisHandover.h"

#include "analysis/AnalysisRecord.h"
#include "analysis/EventRegister.h"
#include "analysis/MatchClock.h"
#include "analysis/OpenMatches.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "formats/Formats.h"
#include "formats/LineRules.h"
#include "formats/RecordCodecs.h"
#include "platform/SafeNames.h"
#include "platform/TextTable.h"
#include "setup/AnalysedMatches.h"
#include "setup/VariableSet.h"
#include "teams/TableStore.h"

#include <QFileInfo>
#include <QHash>
#include <QTime>

#include <algorithm>
#include <cstdint>
#include <functional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
// Whether a line begins with "#" (a tag, or the end mark): asked of every
// line of a record, several times.
inline bool OpensWithHash(const QString &line)
{
    return !line.isEmpty() && line.front() == u'#';
}

// The number of ";" in `text`, and where the first N of them stand (those
// beyond the count are left alone): one pass, eight characters compared at
// once, for each of a record's thousands of event lines.
template<int N>
qsizetype SemicolonsOf(QStringView text, qsizetype (&first)[N])
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0, count = 0;
#ifdef __SSE2__
    const __m128i want = _mm_set1_epi16(short(u';'));
    // Those past the first N only counted, each lane its own count (a lane
    // gains at most one a step: summed before it could overflow).
    __m128i lanes = _mm_setzero_si128();
    qsizetype steps = 0;
    const auto sumLanes = [&] {
        alignas(16) std::int16_t part[8];
        _mm_store_si128(reinterpret_cast<__m128i *>(part), lanes);
        for (const std::int16_t v : part)
            count += v;
        lanes = _mm_setzero_si128();
        steps = 0;
    };
    for (; i + 8 <= n; i += 8) {
        const __m128i hits = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i)), want);
        if (count >= N) {
            lanes = _mm_sub_epi16(lanes, hits);
            if (++steps == 32000)
                sumLanes();
            continue;
        }
        // Two bits for each character that is one.
        for (unsigned bits = unsigned(_mm_movemask_epi8(hits)); bits; bits &= bits - 1, bits &= bits - 1) {
            if (count < N)
                first[count] = i + __builtin_ctz(bits) / 2;
            ++count;
        }
    }
    sumLanes();
#endif
    for (; i < n; ++i)
        if (p[i] == u';') {
            if (count < N)
                first[count] = i;
            ++count;
        }
    return count;
}

const QString kSheetTag = QStringLiteral("#ACTA DIGITAL#");
const QString kEventsTag = QStringLiteral("#EVENTOS REGISTRADOS#");

bool isInteger(const QString &text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

// The group (1-5) of a "::GRUPOg::" line; 0 for any other line.
int groupOfLine(const QString &line)
{
    if (line.size() < 10 || !line.startsWith(QLatin1String("::GRUPO")) || line.mid(8, 2) != QLatin1String("::"))
        return 0;
    const int g = line.at(7).digitValue();
    return g >= 1 && g <= 5 ? g : 0;
}

// Texts joined in one allocation (a record's lines are many).
QString Joined(QStringView a, QStringView b, QStringView c)
{
    QString out;
    out.reserve(a.size() + b.size() + c.size());
    out.append(a).append(b).append(c);
    return out;
}

// `freeRow`: where the search for the first row from 1 whose column 0 is no
// integer goes on; every row before it is taken, so that a record of any
// number of variables is read in one pass.
void addVariableRow(TextTable &variables, const QString &line, int group, int match, const BadgeDrawer &badge,
                    int &freeRow)
{
    QStringList f = SplitRecord(line, u';', 12);
    while (f.size() < 12)
        f << QString();
    int r = std::max(1, freeRow);
    while (r < variables.RowCount() && isInteger(variables.Cell(0, r)))
        ++r;
    freeRow = r + 1;
    const auto integer = [](const QString &text) {
        bool ok = false;
        const int v = text.toInt(&ok);
        return QString::number(ok ? v : 0);
    };
    QStringList row = {QString::number(r), QString::number(group), f[0], f[1], f[2], f[3], f[4],
                       integer(f[5]), integer(f[6]), f[7], f[8], QString::number(match), f[10],
                       f[11].isEmpty() ? QStringLiteral("clWhite") : f[11]};
    if (!row[12].isEmpty() && badge) {
        const QString key = row[12], colour = row[13];
        variables.SetRow(r, std::move(row));
        badge(r, key, colour);
    } else {
        variables.SetRow(r, std::move(row));
    }
}
} // namespace

// ---------------------------------------------------------------- finish

QString TimeReferenceText(const std::array<qint64, 19> &values)
{
    QString text;
    for (int i = 1; i <= 18; ++i)
        text += QString::number(values[i]) + u';';
    return text;
}

QString CallUpRecordsText(const QVector<CallUpNode> &nodes)
{
    QString text;
    for (const CallUpNode &n : nodes)
        text += JoinRecord({n.text, QString::number(n.absoluteIndex), QString::number(n.level), QString::number(n.index),
                            QString::number(n.image), QString::number(n.selectedImage)})
                + u'$';
    return text;
}

bool UpdateTeamIdentity(TextTable &teams, const QString &team, const QString &crest, const QString &country,
                        const QString &shortName)
{
    const int row = team.isEmpty() ? -1 : teams.FindRow(TableStore::TeamName, team, 1);
    if (row < 0)
        return false;
    teams.SetCell(TableStore::TeamCrest, row, crest);
    teams.SetCell(TableStore::TeamCountry, row, country);
    teams.SetCell(TableStore::TeamShortName, row, shortName);
    return true;
}

void ReplaceTeamPlayers(TextTable &players, const TextTable &setupPlayers, const QString &team)
{
    // A nameless team would take every row without a team (row 0 too).
    if (team.isEmpty())
        return;
    for (int r = players.RowCount() - 1; r >= 0; --r)
        if (players.Cell(TableStore::PlayerTeam, r) == team)
            players.DeleteRow(r);
    for (int r = 0; r < setupPlayers.RowCount(); ++r)
        if (setupPlayers.Cell(TableStore::PlayerTeam, r) == team)
            players.SetRow(players.AppendRow(), setupPlayers.Row(r));
}

void ReplaceMatchVariables(TextTable &variables, const VariableSet &set, const QString &matchRef)
{
    constexpr int kMatchColumn = 11;
    const auto empty = [&variables](int r) { return variables.Cell(0, r).isEmpty(); };
    // The match's rows go; the table keeps its size.
    const int size = variables.RowCount();
    for (int r = 0; r < variables.RowCount() && !(empty(r) && empty(r + 1));) {
        if (variables.Cell(kMatchColumn, r) == matchRef)
            variables.DeleteRow(r);
        else
            ++r;
    }
    while (variables.RowCount() < size)
        variables.AppendRow();
    // New rows after the last used one.
    int next = 1;
    while (!(empty(next) && empty(next + 1)))
        ++next;

    const TextTable &grid = set.Grid;
    const auto sourceRow = [&grid](int ref) {
        for (int r = 0; r < grid.RowCount(); ++r) {
            const QString &cell = grid.Cell(0, r);
            if (cell.isEmpty() && grid.Cell(0, r + 1).isEmpty())
                break;
            bool ok = false;
            const int value = cell.toInt(&ok);
            if ((ok ? value : -1) == ref)
                return r;
        }
        return -1;
    };
    for (int g = 0; g < int(set.Groups.size()); ++g) {
        int absolute = 0;
        const std::function<void(const VariableNode &, int, int)> walk = [&](const VariableNode &node, int level,
                                                                               int index) {
            const int at = absolute++;
            if (const int source = sourceRow(node.Ref); source >= 0) {
                QStringList row = grid.Row(source);
                row[1] = QString::number(g + 1);
                row[3] = QString::number(at);
                row[4] = QString::number(level);
                row[5] = QString::number(index);
                // The variable's own icon: while the hot keys show, a tree
                // node's picture is its badge, which is no icon.
                bool own = false;
                row[6].trimmed().toInt(&own);
                if (!own)
                    row[6] = QString::number(node.Image);
                row[kMatchColumn] = matchRef;
                variables.SetRow(next++, row);
            }
            for (int c = 0; c < int(node.Children.size()); ++c)
                walk(node.Children[c], level + 1, c);
        };
        const std::vector<VariableNode> &roots = set.Groups[g].Roots;
        for (int i = 0; i < int(roots.size()); ++i)
            walk(roots[i], 0, i);
    }
}

void StartMatchSheet(TextTable &sheet)
{
    sheet.Clear(1);
    sheet.SetRow(0, {"0", "0", "0", "0", "0", "0", "0", "0", "7"});
}

// ---------------------------------------------------------------- loader

namespace {
// How the loader takes a line of a body section.
enum class BodyRole { Tag, Empty, Closing, SheetLine, EventLine, GroupLine, VariableLine, NotRead };
enum BodySection { Variables = 0, Sheet = 1, Events = 2 };
const QString *const kBodyTags[3] = {&kVariablesSectionTag, &kSheetTag, &kEventsTag};

int BodySectionOf(const QString &line)
{
    for (int k = 0; k < 3; ++k)
        if (line == *kBodyTags[k])
            return k;
    return -1;
}

// Calls visit(section, line, role) for each body section's tag and every
// line of the section as the loader takes it: the section runs to the next
// line that begins with "#", and its last line (the one before that) is its
// closing line, never a body line. Empty lines carry nothing (an empty event
// row would end the event list for every later match), nor does an event
// line of nothing but ";"; among the variables a line that begins with "::"
// and is no group's line is read by nobody.
// Returns whether any section was found.
template<typename Visit>
bool ForEachBodyLine(const QStringList &lines, Visit &&visit)
{
    bool any = false;
    for (qsizetype h = 0; h < lines.size(); ++h) {
        const QString &tag = lines.at(h);
        if (!OpensWithHash(tag))
            continue;
        const int section = BodySectionOf(tag);
        if (section < 0)
            continue;
        any = true;
        visit(section, h, BodyRole::Tag);
        qsizetype m = h + 1;
        for (; m < lines.size(); ++m) {
            const QString &line = lines.at(m);
            if (OpensWithHash(line))
                break;
            if (m + 1 < lines.size() && OpensWithHash(lines.at(m + 1))) {
                visit(section, m, BodyRole::Closing);
                ++m;
                break;
            }
            // The event list's end line (every field empty) carries nothing
            // either, also where no closing line follows it.
            const bool empty = line.isEmpty()
                               || (section == Events && line.startsWith(u';') && line.count(u';') == line.size());
            const BodyRole role = empty                    ? BodyRole::Empty
                                  : section == Sheet       ? BodyRole::SheetLine
                                  : section == Events      ? BodyRole::EventLine
                                  : groupOfLine(line)      ? BodyRole::GroupLine
                                  : line.startsWith(QLatin1String("::")) ? BodyRole::NotRead
                                                                         : BodyRole::VariableLine;
            visit(section, m, role);
        }
        h = m - 1;
    }
    return any;
}
} // namespace

bool ReadRecordBody(const QStringList &lines, int match, LoadBuffers &buffers, std::array<QString, 5> &groups,
                    TextTable &variables, const BadgeDrawer &badge)
{
    const QString number = QString::number(match);
    int freeRow = 1;
    int group = 1;
    return ForEachBodyLine(lines, [&](int section, qsizetype m, BodyRole role) {
        const QString &line = lines.at(m);
        switch (role) {
        case BodyRole::Tag:
            group = 1;
            if (section == Sheet)
                buffers.sheet << number + QStringLiteral(";0;0;0;0;;;0;7;");
            break;
        case BodyRole::SheetLine:
            buffers.sheet << Joined(number, u";", line);
            break;
        case BodyRole::EventLine:
            buffers.events << Joined(line, number, u";");
            break;
        case BodyRole::GroupLine:
            group = groupOfLine(line);
            groups[group - 1] = line.mid(10);
            break;
        case BodyRole::VariableLine:
            addVariableRow(variables, line, group, match, badge, freeRow);
            break;
        case BodyRole::Empty:
        case BodyRole::Closing:
        case BodyRole::NotRead:
            break;
        }
    });
}

namespace {
// The body lines a section gives the loader, as ReadRecordBody takes them:
// [from, to) of `lines`, empty lines skipped by the caller.
struct SectionRange {
    qsizetype from = 0, to = 0;
};

SectionRange BodyRange(const QStringList &lines, qsizetype tag)
{
    SectionRange range{tag + 1, tag + 1};
    for (qsizetype m = tag + 1; m < lines.size(); ++m) {
        if (OpensWithHash(lines.at(m)) || (m + 1 < lines.size() && OpensWithHash(lines.at(m + 1))))
            break;
        range.to = m + 1;
    }
    return range;
}

// Field `index` (from 0) of a record line, without cutting the others.
QStringView FieldOf(QStringView line, int index)
{
    qsizetype start = 0;
    for (int i = 0; i < index; ++i) {
        const qsizetype sep = line.indexOf(u';', start);
        if (sep < 0)
            return {};
        start = sep + 1;
    }
    const qsizetype end = line.indexOf(u';', start);
    return end < 0 ? QStringView() : line.mid(start, end - start);
}

// A record line of at most `fields` fields, each ended by ";": read into
// that many cells, nothing of it is left over.
bool FieldsWhole(const QString &line, int fields)
{
    return line.isEmpty() || (line.endsWith(u';') && line.count(u';') <= fields);
}

// A field that reads as a whole number, blanks around it aside.
bool IsWholeNumber(QStringView field)
{
    // Digits alone, as nearly every number stands, need no parser.
    if (!field.isEmpty() && field.size() <= 18
        && std::all_of(field.begin(), field.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return true;
    bool ok = false;
    [[maybe_unused]] const qint64 value = field.trimmed().toLongLong(&ok);
    return ok;
}

// A field a table holds as a number: a number, or nothing.
bool NumberOrEmpty(QStringView field)
{
    return IsWholeNumber(field) || field.trimmed().isEmpty();
}

// A variable line read whole: at most twelve fields, each ended by ";", its
// seconds before and after (fields 5 and 6) numbers or nothing, which the
// loader would read as 0. One pass over the line.
bool VariableLineWhole(QStringView line)
{
    if (!line.endsWith(u';'))
        return line.isEmpty();
    int field = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) != u';')
            continue;
        if ((field == 5 || field == 6) && !NumberOrEmpty(line.mid(start, i - start)))
            return false;
        if (++field > 12)
            return false;
        start = i + 1;
    }
    return true;
}

// The tags of a record: the head's and the body's, each standing once.
bool IsRecordTag(const QString &line)
{
    static const QLatin1String head[] = {
        QLatin1String("#VER#"), QLatin1String("#TIPO ANALISIS#"), QLatin1String("#INFORMACION GENERAL#"),
        QLatin1String("#COMPETICION#"), QLatin1String("#CATEGORIA#"), QLatin1String("#ARCHIVO DE VIDEO#"),
        QLatin1String("#FECHA Y HORA#"), QLatin1String("#REF. TEMPORALES#"), QLatin1String("#CONFIGURACION#"),
        QLatin1String("#ARCHIVO DE FC#"), QLatin1String("#EQUIPOS/DEPORTISTAS#")};
    if (line.startsWith(QLatin1String("#LUMOS#")) || BodySectionOf(line) >= 0)
        return true;
    return std::find(std::begin(head), std::end(head), line) != std::end(head);
}

// What the open match holds of a record's head: its match row (as the
// browser and the loader read it, as match 0) with the groups of its
// variables section.
struct OpenedHead {
    bool opened = false;
    QStringList row;
};

// A fixed moment: what is saved of the time is never read back. Made once,
// and of no time zone: a local moment would ask the system's time zone, under
// a lock every thread shares, for each record examined.
const QDateTime &FixedMoment()
{
    static const QDateTime moment(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    return moment;
}

OpenedHead ReadHead(const QStringList &lines, qsizetype variablesTag, RecordLinesTaken *taken = nullptr)
{
    OpenedHead out;
    out.row = QStringList(48);
    out.row[0] = QStringLiteral("0");
    out.row[8] = QStringLiteral("record.lumos");
    if (!ReadRecordHead(lines, out.row, FixedMoment(), taken))
        return out;
    out.opened = true;
    if (variablesTag < 0)
        return out;
    const SectionRange body = BodyRange(lines, variablesTag);
    for (qsizetype m = body.from; m < body.to; ++m)
        if (const int g = groupOfLine(lines.at(m)))
            out.row[40 + g] = lines.at(m).mid(10);
    return out;
}
} // namespace

LineFault RecordLineFault(const QStringList &lines)
{
    // The head as every save writes it (AnalysisRecordHeadLines): each tag
    // on its line, from 0.
    struct AtLine {
        qsizetype line;
        QLatin1String tag;
    };
    static const AtLine kHead[] = {
        {0, QLatin1String("#VER#")},           {2, QLatin1String("#TIPO ANALISIS#")},
        {4, QLatin1String("#LUMOS#")},         {5, QLatin1String("#INFORMACION GENERAL#")},
        {12, QLatin1String("#COMPETICION#")},  {16, QLatin1String("#CATEGORIA#")},
        {18, QLatin1String("#ARCHIVO DE VIDEO#")}, {21, QLatin1String("#FECHA Y HORA#")},
        {24, QLatin1String("#REF. TEMPORALES#")}, {27, QLatin1String("#CONFIGURACION#")},
        {34, QLatin1String("#ARCHIVO DE FC#")}, {37, QLatin1String("#EQUIPOS/DEPORTISTAS#")}};
    const auto isHeadTag = [](const QString &line, const AtLine &at) {
        return at.tag == QLatin1String("#LUMOS#") ? line.startsWith(at.tag) : line == at.tag;
    };
    // Only a save writes the head's tags past "#VER#" and before the teams,
    // and it writes them all: a record that holds one holds the whole head.
    bool written = false;
    for (qsizetype i = 0; i < lines.size() && !written; ++i)
        if (lines.at(i).startsWith(u'#'))
            for (std::size_t k = 1; k + 1 < std::size(kHead) && !written; ++k)
                written = isHeadTag(lines.at(i), kHead[k]);
    if (!written)
        return {};
    // The first line the writer's head disagrees with: a tag where it has
    // none, or none where it has one (lines run together, or one lost).
    for (qsizetype i = 0; i <= kHead[std::size(kHead) - 1].line; ++i) {
        const auto at = std::find_if(std::begin(kHead), std::end(kHead), [i](const AtLine &a) { return a.line == i; });
        if (i >= lines.size())
            return {lines.size() - 1, QStringLiteral("ends the record's head before its line %1").arg(i + 1)};
        if (at != std::end(kHead) ? !isHeadTag(lines.at(i), *at) : lines.at(i).startsWith(u'#'))
            return {i, at != std::end(kHead) ? QStringLiteral("stands where the record's head has %1").arg(at->tag)
                                             : QStringLiteral("is a tag where the record's head has none")};
    }
    const auto isTime = [](const QString &text) {
        return text.isEmpty() || QTime::fromString(text, QStringLiteral("h:mm")).isValid()
            || QTime::fromString(text, QStringLiteral("h:mm:ss")).isValid();
    };
    if (!isTime(lines.at(8)))
        return {8, QStringLiteral("is no time")};
    if (!isTime(lines.at(23)))
        return {23, QStringLiteral("is no time")};
    if (!lines.at(20).trimmed().isEmpty() && !ParseNumber(lines.at(20)))
        return {20, QStringLiteral("is no frame rate")};
    // The teams: each team's line, its colour first; each player line (the
    // call-up node's text and its numbers, each field ended by ";") of at
    // least five fields, its numbers numbers. The team's last line closes it
    // and is never read.
    for (qsizetype i = 38; i < lines.size() && !lines.at(i).startsWith(u'#'); ++i) {
        const QString &line = lines.at(i);
        if (line.startsWith(QLatin1String("::EQUIPO1::")) || line.startsWith(QLatin1String("::EQUIPO2::"))) {
            // Colour, short name and crest, each ended by ";" (and the
            // team's notes, when it has them).
            if (line.count(u';') < 3 || !line.endsWith(u';'))
                return {i, QStringLiteral("is no team's line of three fields or more")};
            if (!IsColourOrEmpty(FieldOf(QStringView(line).mid(11), 0)))
                return {i, QStringLiteral("holds no colour")};
            continue;
        }
        // Empty: a team's closing line, or a line between the teams.
        if (line.isEmpty())
            continue;
        if (line.count(u';') < 5 || !line.endsWith(u';'))
            return {i, QStringLiteral("is no player line of five fields or more")};
        for (int f = 1; f <= 5; ++f)
            if (!IsNumberOrEmpty(FieldOf(line, f)))
                return {i, QStringLiteral("holds no number in its field %1").arg(f + 1)};
    }
    return {};
}

RecordProblem ExamineRecord(const QStringList &lines)
{
    using Kind = RecordProblem::Kind;
    const auto problem = [](Kind kind, const QString &log, const QString &section = QString(), qsizetype line = -1,
                            const QString &text = QString(), int count = 0) {
        return RecordProblem{kind, section, int(line + 1), text.left(60), count, log};
    };
    const auto lineProblem = [&](Kind kind, const char *what, const QString &section, qsizetype m) {
        return problem(kind, QStringLiteral("line %1 \"%2\" %3").arg(m + 1).arg(lines.at(m).left(60), QLatin1String(what)),
                       section, m, lines.at(m));
    };
    RecordLinesTaken taken(lines.size());

    // The head first: a record of another sport is no damaged one.
    qsizetype tags[3] = {-1, -1, -1};
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (OpensWithHash(lines.at(i)))
            if (const int k = BodySectionOf(lines.at(i)); k >= 0 && tags[k] < 0)
                tags[k] = i;
    const OpenedHead first = ReadHead(lines, tags[Variables], &taken);
    if (!first.opened)
        return problem(Kind::OtherSport, QStringLiteral("the record is of another sport"));

    // Every line that begins with "#" up to the end mark "##" is one of the
    // record's tags, each standing once; after the end mark nothing stands.
    const qsizetype endMark = lines.indexOf(QStringLiteral("##"));
    const qsizetype tagsEnd = endMark < 0 ? lines.size() : endMark;
    QHash<QString, int> seen;
    QString section;
    for (qsizetype i = 0; i < tagsEnd; ++i) {
        const QString &line = lines.at(i);
        if (!OpensWithHash(line))
            continue;
        const QString tag = line.startsWith(QLatin1String("#LUMOS#")) ? QStringLiteral("#LUMOS#") : line;
        if (!IsRecordTag(line))
            return problem(Kind::StrayLine,
                           QStringLiteral("line %1 \"%2\" inside the section %3 is no section of a record")
                               .arg(i + 1)
                               .arg(line.left(60), section),
                           section, i, line);
        if (const int count = ++seen[tag]; count > 1) {
            int total = 0;
            for (const QString &other : lines)
                total += other == line || (tag == QLatin1String("#LUMOS#") && other.startsWith(tag));
            return problem(Kind::SectionTwice, QStringLiteral("the record has the section %1 %2 times").arg(tag).arg(total),
                           tag, -1, QString(), total);
        }
        section = tag;
    }
    for (int k = 0; k < 3; ++k)
        if (tags[k] < 0)
            return problem(Kind::NoSection, QStringLiteral("the record has no section %1").arg(*kBodyTags[k]),
                           *kBodyTags[k]);
    if (endMark >= 0) {
        taken.Take(endMark);
        for (qsizetype i = endMark + 1; i < lines.size(); ++i) {
            if (lines.at(i).isEmpty()) {
                taken.Take(i);
                continue;
            }
            return lineProblem(Kind::AfterEndMark, "stands after the end mark ##", QString(), i);
        }
    }

    // Each body section ends with its closing line, which the loader never
    // takes: so that nothing is lost unseen, it must carry nothing (an
    // empty line, or the events' line of semicolons). A section the file
    // ends with has none to lose.
    for (int k = 0; k < 3; ++k) {
        qsizetype end = tags[k] + 1;
        while (end < lines.size() && !OpensWithHash(lines.at(end)))
            ++end;
        if (end == tags[k] + 1 || end == lines.size())
            continue;
        const QString &closing = lines.at(end - 1);
        if (k == Events ? closing.count(u';') != closing.size() : !closing.isEmpty())
            return problem(Kind::NoClosingLine,
                           QStringLiteral("the section %1 has no closing line: its last line %2 \"%3\" would be lost")
                               .arg(*kBodyTags[k])
                               .arg(end)
                               .arg(closing.left(60)),
                           *kBodyTags[k], end - 1, closing);
    }

    // Each body line as a save writes it back. The variables come back in
    // group order: a line of a lower group after a higher one would move;
    // a group's line stands once. A match-sheet line without its frame is
    // never written back. An event takes its match from the field after
    // its own: a line of other than every field, each ended by ";", would
    // move to another match or be lost; one without its number or its start
    // frame would end the event list, or be left out of it.
    RecordProblem found;
    int group = 1, highest = 0;
    unsigned groupsRead = 0;
    ForEachBodyLine(lines, [&](int k, qsizetype m, BodyRole role) {
        if (found.kind != Kind::None)
            return;
        const QString &line = lines.at(m);
        switch (role) {
        case BodyRole::Tag:
            group = 1;
            taken.Take(m);
            break;
        case BodyRole::Empty:
        case BodyRole::Closing: // checked above
            taken.Take(m);
            break;
        case BodyRole::GroupLine: {
            group = groupOfLine(line);
            const unsigned bit = 1u << unsigned(group);
            if (!(groupsRead & bit))
                taken.Take(m);
            groupsRead |= bit;
            break;
        }
        case BodyRole::VariableLine:
            if (group < highest) {
                found = lineProblem(Kind::VariableOutOfOrder, "stands out of its group's order", *kBodyTags[k], m);
                break;
            }
            highest = group;
            if (VariableLineWhole(line))
                taken.Take(m);
            break;
        case BodyRole::SheetLine: {
            bool ok = false;
            if (FieldOf(line, 1).trimmed().toLongLong(&ok) <= 0 || !ok) {
                found = lineProblem(Kind::SheetLineWithoutFrame, "has no frame", *kBodyTags[k], m);
                break;
            }
            if (FieldsWhole(line, 13))
                taken.Take(m);
            break;
        }
        case BodyRole::EventLine: {
            // One pass over the line: its ";" counted, and where its number
            // and its start frame end (a record holds thousands of events).
            static_assert(EventCol::Number == 0 && EventCol::Start > 0);
            qsizetype at[EventCol::Start + 1];
            const qsizetype semicolons = SemicolonsOf(line, at);
            const qsizetype numberEnd = semicolons > EventCol::Number ? at[EventCol::Number] : -1;
            const qsizetype startFrom = semicolons >= EventCol::Start ? at[EventCol::Start - 1] + 1 : -1;
            const qsizetype startEnd = semicolons > EventCol::Start ? at[EventCol::Start] : -1;
            const QStringView number = numberEnd < 0 ? QStringView() : QStringView(line).left(numberEnd);
            if (!IsWholeNumber(number))
                found = lineProblem(Kind::EventWithoutNumber, "has no number", *kBodyTags[k], m);
            else if (startEnd < 0 || startEnd == startFrom)
                found = lineProblem(Kind::EventWithoutStart, "has no start frame", *kBodyTags[k], m);
            else if (semicolons != EventCol::Match || !line.endsWith(u';'))
                found = lineProblem(Kind::EventNotWhole, "is not whole", *kBodyTags[k], m);
            else
                taken.Take(m);
            break;
        }
        case BodyRole::NotRead:
            break;
        }
    });
    if (found.kind != Kind::None)
        return found;

    // Both teams' lines, or neither: without the second team's line, the
    // rival's players would be read as the first team's (and saved so).
    if (const qsizetype teams = lines.indexOf(QStringLiteral("#EQUIPOS/DEPORTISTAS#")); teams >= 0) {
        bool one = false, two = false;
        for (qsizetype i = teams + 1; i < lines.size() && !OpensWithHash(lines.at(i)); ++i) {
            one = one || lines.at(i).startsWith(QLatin1String("::EQUIPO1::"));
            two = two || lines.at(i).startsWith(QLatin1String("::EQUIPO2::"));
        }
        if (one != two) {
            const QString missing = one ? QStringLiteral("::EQUIPO2::") : QStringLiteral("::EQUIPO1::");
            return problem(Kind::NoTeamLine, QStringLiteral("the teams section has no line %1").arg(missing),
                           QStringLiteral("#EQUIPOS/DEPORTISTAS#"), -1, missing);
        }
    }

    // Every line read whole into what the record holds, or the record is
    // refused: whatever section or field a reader skips, a save would lose.
    if (const qsizetype lost = taken.FirstNotTaken(lines); lost >= 0) {
        QString in;
        for (qsizetype i = lost; i >= 0 && in.isEmpty(); --i)
            if (OpensWithHash(lines.at(i)) && IsRecordTag(lines.at(i)))
                in = lines.at(i).startsWith(QLatin1String("#LUMOS#")) ? QStringLiteral("#LUMOS#") : lines.at(i);
        return lineProblem(Kind::LineNotRead, "is not read whole: a save would lose it", in, lost);
    }

    // The head: what the match row holds, saved and read again, the same.
    // Only the head is written for that: the tables a whole save reads
    // from (an event grid of ten thousand rows) would be made and freed
    // for every record a list reads.
    TextTable matches(48, 1);
    matches.SetRow(0, first.row);
    QStringList written = AnalysisRecordHeadLines(matches, 0, FixedMoment());
    const qsizetype variablesTag = written.size() - 1;
    for (int g = 1; g <= 5; ++g)
        written << AnalysisRecordGroupLine(matches, 0, g);
    const OpenedHead again = ReadHead(written, variablesTag);
    if (!again.opened || again.row != first.row)
        return problem(Kind::HeadChanged, QStringLiteral("the record would not be saved back as it is: it is damaged"));
    return {};
}

QString RecordProblemLog(const QStringList &lines)
{
    return ExamineRecord(lines).log;
}

QString RecordProblemText(const RecordProblem &problem)
{
    using Kind = RecordProblem::Kind;
    const QString line = QString::number(problem.line);
    switch (problem.kind) {
    case Kind::None: break;
    case Kind::NoSection: return LangText[9971].arg(problem.section);
    case Kind::SectionTwice: return LangText[9972].arg(problem.section).arg(problem.count);
    case Kind::StrayLine: return LangText[9973].arg(line, problem.text, problem.section);
    case Kind::NoClosingLine: return LangText[9974].arg(problem.section, line, problem.text);
    case Kind::AfterEndMark: return LangText[9975].arg(line, problem.text);
    case Kind::VariableOutOfOrder: return LangText[9976].arg(line, problem.text);
    case Kind::SheetLineWithoutFrame: return LangText[9977].arg(line, problem.text);
    case Kind::EventWithoutNumber: return LangText[9993].arg(line, problem.text);
    case Kind::EventWithoutStart: return LangText[9978].arg(line, problem.text);
    case Kind::EventNotWhole: return LangText[9979].arg(line, problem.text);
    case Kind::LineNotRead: return LangText[9992].arg(line, problem.text);
    case Kind::OtherSport: return LangText[9980];
    case Kind::HeadChanged: return LangText[9981];
    case Kind::NoTeamLine: return LangText[9946].arg(problem.text);
    }
    return QString();
}

QString RecordScoreShown(const QStringList &lines, const QString &setUpScore)
{
    LoadBuffers buffers;
    std::array<QString, 5> groups;
    TextTable variables(14, 1);
    ReadRecordBody(lines, 0, buffers, groups, variables);
    TextTable sheet(14, 1);
    PutSheetLines(buffers.sheet, 0, sheet);
    TextTable matches(4, 1);
    matches.SetCell(0, 0, QStringLiteral("0"));
    matches.SetCell(3, 0, setUpScore);
    return MatchScoreShown(matches, sheet, 0);
}

QString RecordToOpen::Reason() const
{
    if (fault.Any())
        return ReadFaultText(fault);
    if (problem.kind != RecordProblem::Kind::None)
        return RecordProblemText(problem);
    return log.isEmpty() ? QString() : LangText[9952];
}

namespace {
RecordToOpen ReadRecord(const QString &path, const QString *password, QString *text)
{
    RecordToOpen record;
    if (!QFileInfo(path).isFile()) {
        record.fault.file = ReadFault::File::Missing;
        record.log = path + QStringLiteral(": no such record");
        return record;
    }
    // Enciphered, as every record is saved: the loader takes no other.
    const bool read = text ? ReadEncryptedTextFileViews(path, *password, text, &record.lines, &record.log, &record.fault,
                                                        RecordLineFault)
                           : ReadEncryptedTextFile(path, &record.lines, &record.log, QString(), &record.fault,
                                                   RecordLineFault);
    if (!read) {
        record.lines.clear();
        return record;
    }
    record.problem = ExamineRecord(record.lines);
    if (record.problem.kind != RecordProblem::Kind::None) {
        record.log = path + QStringLiteral(": ") + record.problem.log;
        // The problem's texts may be the lines' own (a line, a tag): kept
        // after the lines are let go, they hold copies.
        for (QString *own : {&record.problem.section, &record.problem.text})
            *own = QString(own->constData(), own->size());
    }
    return record;
}
} // namespace

RecordToOpen ReadRecordToOpen(const QString &path)
{
    return ReadRecord(path, nullptr, nullptr);
}

RecordToOpen ReadRecordToOpen(const QString &path, const QString &password, QString *text)
{
    return ReadRecord(path, &password, text);
}

QString RecordRefusedText(const QString &what, const QString &path, const RecordToOpen &read)
{
    return what + QStringLiteral(" (") + FileNamePart(path) + QStringLiteral(")\n") + LangText[9970].arg(read.Reason());
}

void PutSheetLines(const QStringList &lines, int from, TextTable &sheet)
{
    for (int j = qMax(0, from); j < lines.size(); ++j)
        sheet.SetRow(j, SplitRecord(lines.at(j), u';', sheet.ColCount()));
    sheet.SetRowCount(qMax(1, int(lines.size())));
}

void PutEventLines(const QStringList &lines, int from, int matchCount, TextTable &events)
{
    // Most cells repeat the event's above (its match, type, subject,
    // pictures...): they share its text, so that a long record takes far
    // less fresh memory (whose first writes cost a page fault each) than a
    // heap string per cell.
    QStringList above;
    for (int j = qMax(0, from); j < lines.size(); ++j) {
        events.SetRow(j + 1, SplitRecord(lines.at(j), u';', events.ColCount(), above));
        events.SetCell(EventCol::Key, j + 1, QString::number(matchCount + j));
        SetDefaultEventIcons(events, j + 1);
        above = events.Row(j + 1);
    }
    KeepFreeRowAfterEvents(events);
}

void SetDefaultEventIcons(TextTable &events, int row)
{
    if (!events.Cell(EventCol::Image, row).isEmpty())
        return;
    const int type = events.Cell(EventCol::Type, row).toInt();
    const QString score = events.Cell(EventCol::Score3, row);
    const int side = score.isEmpty() ? 0 : QStringView(score).left(1).toInt();
    // One text of each number shared by every event that shows it: a
    // long record's events take no memory of their own for them.
    static const QString icon[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                   QStringLiteral("8"), QStringLiteral("9")};
    const QString *image = nullptr, *selected = nullptr;
    if (type == 1 && side == 1)
        image = &icon[0], selected = &icon[2];
    else if (type == 1 && side == 2)
        image = &icon[1], selected = &icon[3];
    else if (type == 2 && side == 1)
        image = selected = &icon[4];
    else if (type == 2 && side == 2)
        image = selected = &icon[5];
    else if (type == 3)
        image = selected = &icon[6];
    else if (type == 4)
        image = selected = &icon[7];
    if (!image)
        return;
    events.SetCell(EventCol::Image, row, *image);
    events.SetCell(EventCol::SelectedImage, row, *selected);
}

bool FrameRateChanged(double videoRate, const QString &storedRate)
{
    const std::optional<double> stored = ParseNumber(storedRate);
    return videoRate > 0 && stored && *stored > 0 && FormatFrameRate(videoRate) != storedRate;
}

void RescaleMatchFrames(TextTable &matches, int matchRow, TextTable &events, TextTable &sheet, double videoRate)
{
    const QString rateText = matches.Cell(10, matchRow);
    const std::optional<double> stored = ParseNumber(rateText);
    if (videoRate <= 0 || !stored || *stored <= 0)
        return;
    const QString ref = matches.Cell(0, matchRow);
    const auto scaled = [&](const QString &cell) {
        bool ok = false;
        const qint64 v = cell.toLongLong(&ok);
        return QString::number(RoundHalfEven(double(ok ? v : 1) * videoRate / *stored));
    };
    for (int r = 1, end = EventListEnd(events); r < end; ++r)
        if (events.Cell(EventCol::Match, r) == ref)
            for (int c : {EventCol::Start, EventCol::End})
                events.SetCell(c, r, scaled(events.Cell(c, r)));
    for (int r = 0; r < sheet.RowCount(); ++r)
        if (!sheet.Cell(0, r).isEmpty() && sheet.Cell(0, r) == ref)
            for (int c = 2; c <= 4; ++c)
                sheet.SetCell(c, r, scaled(sheet.Cell(c, r)));
    matches.SetCell(21, matchRow, TimeReferenceText(ReadTimeReferences(matches.Cell(21, matchRow), rateText, videoRate)));
    matches.SetCell(10, matchRow, FormatFrameRate(videoRate));
    matches.SetCell(TableStore::MatchUnsaved, matchRow, QStringLiteral("1"));
}
