/*
 * Finds one team's opening line in a record, then gathers the first field of the lines after it. A
 * missing block gives no value, while a block without nodes gives an empty list.
 */
#include "teams/AnalysisTeamBlock.h"

std::optional<QStringList> ReadTeamBlock(const QStringList &record, const QString &team)
{
    if (team.isEmpty())
        return std::nullopt;
    const qsizetype section = record.indexOf(QStringLiteral("#EQUIPOS/DEPORTISTAS#"));
    if (section < 0)
        return std::nullopt;
    qsizetype start = -1;
    // The search ends at the next "#" line, so a line with the team's name in a later section is
    // not taken.
    for (qsizetype i = section + 1; i < record.size() && !record.at(i).startsWith(u'#'); ++i) {
        const QString &line = record.at(i);
        const qsizetype semi = line.indexOf(u';');
        // The whole first field: "Sur" must not open the block of "Atletico Sur".
        if (semi >= 0 && QStringView(line).left(semi) == team) {
            start = i;
            break;
        }
    }
    if (start < 0)
        return std::nullopt;
    QStringList nodes;
    for (qsizetype i = start + 1; i < record.size(); ++i) {
        const QString &line = record.at(i);
        if (line.startsWith(u'#') || line.startsWith(QLatin1String("::")))
            break;
        const QString next = i + 1 < record.size() ? record.at(i + 1) : QString();
        // An empty line followed by ordinary text does not close the block; its empty first field
        // is just skipped below.
        if (line.isEmpty() && (i + 1 >= record.size() || next.startsWith(u'#') || next.startsWith(QLatin1String("::"))))
            break; // the empty line that closes the block
        const QString text = line.section(u';', 0, 0);
        if (!text.isEmpty())
            nodes.append(text);
    }
    return nodes;
}
