#include "setup/AnalysisHandover.h"

#include "analysis/AnalysisRecord.h"
#include "analysis/EventRegister.h"
#include "analysis/MatchClock.h"
#include "app/LanguageTable.h"
#include "formats/Formats.h"
#include "formats/RecordCodecs.h"
#include "platform/TextTable.h"
#include "setup/AnalysedMatches.h"
#include "setup/VariableSet.h"
#include "teams/TableStore.h"

#include <algorithm>
#include <functional>

namespace {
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

bool ReadRecordBody(const QStringList &lines, int match, LoadBuffers &buffers, std::array<QString, 5> &groups,
                    TextTable &variables, const BadgeDrawer &badge)
{
    const QString number = QString::number(match);
    bool any = false;
    int freeRow = 1;
    for (qsizetype h = 0; h < lines.size(); ++h) {
        const QString &tag = lines.at(h);
        const int kind = tag == kSheetTag ? 1 : tag == kEventsTag ? 2 : tag == kVariablesSectionTag ? 3 : 0;
        if (kind == 0)
            continue;
        any = true;
        if (kind == 1)
            buffers.sheet << number + QStringLiteral(";0;0;0;0;;;0;7;");
        int group = 1;
        for (qsizetype m = h + 1; m < lines.size(); ++m) {
            const QString &line = lines.at(m);
            // The section's last line (the one before the next tag) is its
            // closing line, never a body line.
            if (line.startsWith(u'#') || (m + 1 < lines.size() && lines.at(m + 1).startsWith(u'#')))
                break;
            // Empty lines carry nothing (an empty event row would end the
            // event list for every later match).
            if (line.isEmpty())
                continue;
            if (kind == 1) {
                buffers.sheet << Joined(number, u";", line);
            } else if (kind == 2) {
                buffers.events << Joined(line, number, u";");
            } else if (const int g = groupOfLine(line)) {
                group = g;
                groups[g - 1] = line.mid(10);
            } else if (!line.startsWith(QLatin1String("::"))) {
                addVariableRow(variables, line, group, match, badge, freeRow);
            }
        }
    }
    return any;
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
        if (lines.at(m).startsWith(u'#') || (m + 1 < lines.size() && lines.at(m + 1).startsWith(u'#')))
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

// What the open match holds of a record's head: its match row (as the
// browser and the loader read it, as match 0) with the groups of its
// variables section.
struct OpenedHead {
    bool opened = false;
    QStringList row;
};

OpenedHead ReadHead(const QStringList &lines, qsizetype variablesTag)
{
    OpenedHead out;
    out.row = QStringList(48);
    out.row[0] = QStringLiteral("0");
    out.row[8] = QStringLiteral("record.lumos");
    // A fixed moment: what is saved of the time is never read back.
    if (!ReadRecordHead(lines, out.row, QDateTime(QDate(2000, 1, 1), QTime(0, 0))))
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

RecordProblem ExamineRecordBody(const QStringList &lines)
{
    using Kind = RecordProblem::Kind;
    const auto problem = [](Kind kind, const QString &log, const QString &section = QString(), qsizetype line = -1,
                            const QString &text = QString(), int count = 0) {
        return RecordProblem{kind, section, int(line + 1), text.left(60), count, log};
    };
    // Each body section once.
    qsizetype tags[3] = {-1, -1, -1};
    int counts[3] = {0, 0, 0};
    const QString *names[3] = {&kVariablesSectionTag, &kSheetTag, &kEventsTag};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (!line.startsWith(u'#'))
            continue;
        for (int k = 0; k < 3; ++k)
            if (line == *names[k]) {
                ++counts[k];
                tags[k] = i;
            }
    }
    for (int k = 0; k < 3; ++k)
        if (counts[k] != 1)
            return counts[k] == 0
                       ? problem(Kind::NoSection, QStringLiteral("the record has no section %1").arg(*names[k]), *names[k])
                       : problem(Kind::SectionTwice,
                                 QStringLiteral("the record has the section %1 %2 times").arg(*names[k]).arg(counts[k]),
                                 *names[k], -1, QString(), counts[k]);

    // Each body section runs to the next line that begins with "#", its
    // last line being its closing line, which the loader never takes. So
    // that nothing is lost unseen, that line must be another body section
    // or the record's end mark "##" (after which no section follows), and
    // the closing line must carry nothing: an empty line, or the events'
    // line of semicolons.
    const qsizetype endMark = lines.indexOf(QStringLiteral("##"));
    for (int k = 0; k < 3; ++k) {
        qsizetype end = tags[k] + 1;
        while (end < lines.size() && !lines.at(end).startsWith(u'#'))
            ++end;
        if (end < lines.size()) {
            const QString &next = lines.at(end);
            if (next != kVariablesSectionTag && next != kSheetTag && next != kEventsTag && next != QLatin1String("##"))
                return problem(Kind::StrayLine,
                               QStringLiteral("line %1 \"%2\" inside the section %3 is no section of a record")
                                   .arg(end + 1)
                                   .arg(next.left(60), *names[k]),
                               *names[k], end, next);
        }
        if (end == tags[k] + 1 || end == lines.size())
            continue; // no line to lose: an empty section, or one the file ends with
        const QString &closing = lines.at(end - 1);
        const bool carriesNothing = k == 2 ? closing.count(u';') == closing.size()
                                    : k == 0 ? closing.isEmpty()
                                                   || (closing.startsWith(QLatin1String("::")) && !groupOfLine(closing))
                                             : closing.isEmpty();
        if (!carriesNothing)
            return problem(Kind::NoClosingLine,
                           QStringLiteral("the section %1 has no closing line: its last line %2 \"%3\" would be lost")
                               .arg(*names[k])
                               .arg(end)
                               .arg(closing.left(60)),
                           *names[k], end - 1, closing);
    }
    for (int k = 0; k < 3; ++k)
        if (endMark >= 0 && tags[k] > endMark)
            return problem(Kind::AfterEndMark,
                           QStringLiteral("the section %1 comes after the end mark ##").arg(*names[k]), *names[k],
                           tags[k]);

    // Each body line as a save writes it back. The variables come back in
    // group order: a line of a lower group after a higher one would move.
    const SectionRange variables = BodyRange(lines, tags[0]);
    int group = 1, highest = 0;
    for (qsizetype m = variables.from; m < variables.to; ++m) {
        const QString &line = lines.at(m);
        if (line.isEmpty())
            continue;
        if (const int g = groupOfLine(line)) {
            group = g;
        } else if (!line.startsWith(QLatin1String("::"))) {
            if (group < highest)
                return problem(Kind::VariableOutOfOrder,
                               QStringLiteral("the variable line \"%1\" stands out of its group's order").arg(line.left(60)),
                               *names[0], m, line);
            highest = group;
        }
    }
    // A match-sheet line without its frame is never written back.
    const SectionRange sheet = BodyRange(lines, tags[1]);
    for (qsizetype m = sheet.from; m < sheet.to; ++m) {
        const QString &line = lines.at(m);
        if (line.isEmpty())
            continue;
        bool ok = false;
        if (FieldOf(line, 1).trimmed().toLongLong(&ok) <= 0 || !ok)
            return problem(Kind::SheetLineWithoutFrame,
                           QStringLiteral("the match-sheet line \"%1\" has no frame").arg(line.left(60)), *names[1], m,
                           line);
    }
    // An event takes its match from the field after its own: a line of
    // other than every field, each ended by ";", would move to another
    // match or be lost; one without its start frame would end the event list.
    const SectionRange events = BodyRange(lines, tags[2]);
    for (qsizetype m = events.from; m < events.to; ++m) {
        const QString &line = lines.at(m);
        if (line.isEmpty())
            continue;
        if (FieldOf(line, EventCol::Start).isEmpty())
            return problem(Kind::EventWithoutStart,
                           QStringLiteral("the event line \"%1\" has no start frame").arg(line.left(60)), *names[2], m,
                           line);
        if (line.count(u';') != EventCol::Match || !line.endsWith(u';'))
            return problem(Kind::EventNotWhole, QStringLiteral("the event line \"%1\" is not whole").arg(line.left(60)),
                           *names[2], m, line);
    }

    // The head: what the match row holds, saved and read again, the same.
    const OpenedHead first = ReadHead(lines, tags[0]);
    if (!first.opened)
        return problem(Kind::OtherSport, QStringLiteral("the record is of another sport"));
    TableStore store;
    store.HG_ListaMultiPartidos.SetRow(0, first.row);
    TextTable noEvents;
    ResetEventGrid(noEvents);
    const QStringList written =
        BuildAnalysisFileText(store, noEvents, 0, QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    const OpenedHead again = ReadHead(written, written.indexOf(kVariablesSectionTag));
    if (!again.opened || again.row != first.row)
        return problem(Kind::HeadChanged, QStringLiteral("the record would not be saved back as it is: it is damaged"));
    return {};
}

QString RecordBodyProblem(const QStringList &lines)
{
    return ExamineRecordBody(lines).log;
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
    case Kind::AfterEndMark: return LangText[9975].arg(problem.section);
    case Kind::VariableOutOfOrder: return LangText[9976].arg(line, problem.text);
    case Kind::SheetLineWithoutFrame: return LangText[9977].arg(line, problem.text);
    case Kind::EventWithoutStart: return LangText[9978].arg(line, problem.text);
    case Kind::EventNotWhole: return LangText[9979].arg(line, problem.text);
    case Kind::OtherSport: return LangText[9980];
    case Kind::HeadChanged: return LangText[9981];
    }
    return QString();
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
    const int side = score.isEmpty() ? 0 : score.left(1).toInt();
    const char *image = nullptr, *selected = nullptr;
    if (type == 1 && side == 1)
        image = "1", selected = "3";
    else if (type == 1 && side == 2)
        image = "2", selected = "4";
    else if (type == 2 && side == 1)
        image = selected = "5";
    else if (type == 2 && side == 2)
        image = selected = "6";
    else if (type == 3)
        image = selected = "8";
    else if (type == 4)
        image = selected = "9";
    if (!image)
        return;
    events.SetCell(EventCol::Image, row, QLatin1String(image));
    events.SetCell(EventCol::SelectedImage, row, QLatin1String(selected));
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
