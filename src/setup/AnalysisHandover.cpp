#include "setup/AnalysisHandover.h"

#include "analysis/AnalysisRecord.h"
#include "analysis/EventRegister.h"
#include "analysis/MatchClock.h"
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

// `freeRow`: where the search for the first row from 1 whose column 0 is no
// integer goes on; every row before it is taken, so that a record of any
// number of variables is read in one pass.
// A record opened as the browser and the loader open it (as match 0): what
// the open match holds of it, and the text a save writes.
struct OpenedRecord {
    bool opened = false;
    QStringList held;
    QStringList written;
};
OpenedRecord OpenAndWrite(const QStringList &lines);

void addVariableRow(TextTable &variables, const QString &line, int group, int match, const BadgeDrawer &badge,
                    int &freeRow)
{
    QStringList f = SplitRecord(line);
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
    const QStringList row = {QString::number(r), QString::number(group), f[0], f[1], f[2], f[3], f[4],
                             integer(f[5]), integer(f[6]), f[7], f[8], QString::number(match), f[10],
                             f[11].isEmpty() ? QStringLiteral("clWhite") : f[11]};
    variables.SetRow(r, row);
    if (!row[12].isEmpty() && badge)
        badge(r, row[12], row[13]);
}
} // namespace

namespace {
OpenedRecord OpenAndWrite(const QStringList &lines)
{
    OpenedRecord out;
    QStringList row(48);
    row[0] = QStringLiteral("0");
    row[8] = QStringLiteral("record.lumos");
    // A fixed moment: what is saved of the time is never read back.
    const QDateTime moment(QDate(2000, 1, 1), QTime(0, 0));
    if (!ReadRecordHead(lines, row, moment))
        return out;
    TableStore store;
    TextTable events;
    ResetEventGrid(events);
    LoadBuffers buffers;
    std::array<QString, 5> groups;
    ReadRecordBody(lines, 0, buffers, groups, store.HyperGrid_Lumo_Variables);
    for (int g = 0; g < 5; ++g)
        if (!groups[g].isNull())
            row[41 + g] = groups[g];
    store.HG_ListaMultiPartidos.SetRow(0, row);
    PutSheetLines(buffers.sheet, 0, store.HG_ActaDigital);
    PutEventLines(buffers.events, 0, 1, events);
    out.opened = true;
    out.written = BuildAnalysisFileText(store, events, 0, moment);
    out.held = QStringList{row.join(u';')};
    for (int r = 0; r < store.HG_ActaDigital.RowCount(); ++r)
        out.held << store.HG_ActaDigital.Row(r).join(u';');
    const TextTable &variables = store.HyperGrid_Lumo_Variables;
    for (int r = 1; r < variables.RowCount() && !variables.Cell(0, r).isEmpty(); ++r)
        out.held << variables.Row(r).join(u';');
    for (int r = 1, end = EventListEnd(events); r < end; ++r)
        out.held << events.Row(r).mid(0, EventCol::Key).join(u';');
    return out;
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
                buffers.sheet << number + u';' + line;
            } else if (kind == 2) {
                buffers.events << line + number + u';';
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
// The record's own rules: each body section once, the match sheet's
// frames, the events' start frames.
QString BodyRulesProblem(const QStringList &lines)
{
    for (const QString &tag : {kSheetTag, kEventsTag, kVariablesSectionTag}) {
        const qsizetype count = lines.count(tag);
        if (count != 1)
            return count == 0 ? QStringLiteral("the record has no section %1").arg(tag)
                              : QStringLiteral("the record has the section %1 %2 times").arg(tag).arg(count);
    }
    // Lines a save would not write back: a match-sheet line without a frame,
    // an event without its start frame (it would end the event list).
    const auto bodyLines = [&lines](const QString &tag) {
        QStringList body;
        const qsizetype at = lines.indexOf(tag);
        for (qsizetype m = at + 1; m < lines.size(); ++m) {
            if (lines.at(m).startsWith(u'#') || (m + 1 < lines.size() && lines.at(m + 1).startsWith(u'#')))
                break;
            if (!lines.at(m).isEmpty())
                body.append(lines.at(m));
        }
        return body;
    };
    for (const QString &line : bodyLines(kSheetTag)) {
        bool ok = false;
        if (SplitRecord(line).value(1).trimmed().toLongLong(&ok) <= 0 || !ok)
            return QStringLiteral("the match-sheet line \"%1\" has no frame").arg(line.left(60));
    }
    for (const QString &line : bodyLines(kEventsTag))
        if (SplitRecord(line).value(EventCol::Start).isEmpty())
            return QStringLiteral("the event line \"%1\" has no start frame").arg(line.left(60));
    return {};
}
} // namespace

QString RecordBodyProblem(const QStringList &lines)
{
    if (const QString why = BodyRulesProblem(lines); !why.isEmpty())
        return why;
    // Whatever else a save would not write back as it was read (lines out of
    // their places in a damaged record).
    const OpenedRecord first = OpenAndWrite(lines);
    if (!first.opened)
        return QStringLiteral("the record is of another sport");
    const OpenedRecord again = OpenAndWrite(first.written);
    if (!again.opened || again.held != first.held || !BodyRulesProblem(first.written).isEmpty())
        return QStringLiteral("the record would not be saved back as it is: it is damaged");
    return {};
}

void PutSheetLines(const QStringList &lines, int from, TextTable &sheet)
{
    for (int j = qMax(0, from); j < lines.size(); ++j)
        sheet.SetRow(j, SplitRecord(lines.at(j)));
    sheet.SetRowCount(qMax(1, int(lines.size())));
}

void PutEventLines(const QStringList &lines, int from, int matchCount, TextTable &events)
{
    for (int j = qMax(0, from); j < lines.size(); ++j) {
        events.SetRow(j + 1, SplitRecord(lines.at(j)));
        events.SetCell(EventCol::Key, j + 1, QString::number(matchCount + j));
        SetDefaultEventIcons(events, j + 1);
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
