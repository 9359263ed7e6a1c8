/*
 * Turns the nodes of an event tree into a nine-column grid, the grid into lines and the lines into
 * a file. BuildEventExportGrid joins the nodes to the register rows by event key: the node gives
 * the caption texts, the register the frames and the match. The sequence number runs along with
 * the node order, so a sub-event must come after its top-level event to carry that event's number.
 * Nothing is kept between the steps.
 */
#include "analysis/EventExport.h"

#include "analysis/EventRegister.h"
#include "formats/Formats.h"
#include "platform/Cp1252.h"

#include <QHash>

namespace {
constexpr int kExportColumns = 9;
const QString kSubjectMark = QStringLiteral("||| ");
const QString kPlayerMark = QStringLiteral(" --> ");
} // namespace

EventCaptionParts SplitEventCaption(const QString &caption)
{
    QString text = caption;
    // "(hh:mm)  caption": the clock prefix goes.
    if (text.startsWith(u'(') && text.size() >= 7 && text.at(6) == u')')
        text = text.mid(8).trimmed();
    EventCaptionParts parts;
    const qsizetype p = text.indexOf(kSubjectMark);
    if (p < 0) {
        parts.event = text;
        return parts;
    }
    // The subject ends two blanks before the mark.
    const QString subject = text.left(qMax<qsizetype>(0, p - 2)).trimmed();
    parts.event = text.mid(p + kSubjectMark.size()).trimmed();
    const qsizetype arrow = subject.indexOf(kPlayerMark);
    if (arrow < 0) {
        parts.team = subject;
    } else {
        parts.team = subject.left(arrow).trimmed();
        parts.player = subject.mid(arrow + kPlayerMark.size()).trimmed();
    }
    return parts;
}

void BuildEventExportGrid(TextTable &grid, const QVector<ExportNode> &nodes, const TextTable &events,
                          const MatchFrameRate &rateOfMatch)
{
    grid.Clear(1);
    const QStringList titles = {QString(),
                                QStringLiteral("Nº Jugada"),
                                QStringLiteral("Ref. Jugada"),
                                QStringLiteral("Duración (seg)"),
                                QStringLiteral("Tiempo vídeo"),
                                QStringLiteral("Evento"),
                                QStringLiteral("Equipo"),
                                QStringLiteral("Jugador"),
                                QStringLiteral("-")};
    for (int c = 0; c < kExportColumns; ++c)
        grid.SetCell(c, 0, titles.at(c));
    // The rows of the register by key, read once.
    QHash<qint64, int> rowOfKey;
    const int end = EventListEnd(events);
    // Row 0 holds the titles. Should two rows share a key, the later one wins, because insert
    // replaces the value.
    for (int row = 1; row < end; ++row)
        rowOfKey.insert(CellNumber(events, EventCol::Key, row, -1), row);
    int sequence = 0;
    for (const ExportNode &node : nodes) {
        if (node.level < 1)
            continue;
        const int eventRow = rowOfKey.value(node.key, -1);
        // Tested before the counter moves, so a node without a register row uses up no sequence
        // number.
        if (eventRow < 0)
            continue;
        const int row = grid.AppendRow();
        if (node.level == 1) {
            ++sequence;
            grid.SetCell(1, row, QString::number(sequence));
            // Without a callback the rate is 0: the divisions below are not reached, the duration
            // stays 0 and the video time is not set.
            const double rate = rateOfMatch ? rateOfMatch(events.Cell(EventCol::Match, eventRow)) : 0.0;
            const qint64 start = CellNumber(events, EventCol::Start, eventRow);
            const qint64 finish = CellNumber(events, EventCol::End, eventRow);
            double seconds = 0;
            if (rate > 0) {
                seconds = double(finish - start) / rate;
                // Ten frames at 25 a second are 0.4 s, which rounds to 0 and is written as zero;
                // 20 frames are 0.8 s, which rounds to 1 and stays 0.8. Exactly half a second also
                // goes to 0, its even neighbour.
                if (RoundHalfEven(seconds) == 0)
                    seconds = 0;
                grid.SetCell(4, row, SecondsToClockText(int(RoundHalfEven(double(start) / rate)), 0));
            }
            grid.SetCell(3, row, FormatNumber(seconds, 2));
        } else {
            // Level 2 and deeper share the number of the top-level event counted last.
            grid.SetCell(2, row, sequence > 0 ? QString::number(sequence) : QString());
        }
        const EventCaptionParts parts = SplitEventCaption(node.caption);
        grid.SetCell(5, row, parts.event);
        grid.SetCell(6, row, parts.team);
        grid.SetCell(7, row, parts.player);
    }
}

QStringList EventExportLines(const TextTable &grid)
{
    QStringList lines;
    for (int row = 0; row < grid.RowCount(); ++row) {
        // The list stops at the first row with neither a sequence number nor a reference.
        if (row > 0 && grid.Cell(1, row).isEmpty() && grid.Cell(2, row).isEmpty())
            break;
        QString line;
        for (int c = 0; c < kExportColumns; ++c)
            line += grid.Cell(c, row) + QLatin1Char(';');
        lines << line;
    }
    return lines;
}

QString EventExportFileName(const QString &chosen)
{
    return chosen.endsWith(QLatin1String(".csv")) ? chosen : chosen + QStringLiteral(".csv");
}

WriteResult WriteEventExport(const QString &path, const QStringList &lines, QString *error)
{
    // A file the user chose: never written through a link in its place.
    const WriteResult written = WriteFileInside(path, JoinCrLf(lines), QString());
    // Set on failure alone, so a caller's string keeps its content after a success.
    if (!written && error)
        *error = written.error;
    return written;
}
