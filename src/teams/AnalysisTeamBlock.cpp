#include "teams/AnalysisTeamBlock.h"

#include "platform/Cp1252.h"
#include "formats/DataFiles.h"

#include <QFile>

bool ReadAnalysisRecordText(const QString &path, QStringList *lines, QString *error, ReadFault *fault)
{
    QFile file(path);
    // A file that cannot be read fails again below, which says why.
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        file.close();
        if (bytes.contains("#VER#") || bytes.contains("#TIPO ANALISIS#")) {
            *lines = SplitLines(FromCp1252(bytes));
            return true;
        }
    }
    return ReadEncryptedTextFile(path, lines, error, QString(), fault);
}

std::optional<QStringList> ReadTeamBlock(const QStringList &record, const QString &team)
{
    if (team.isEmpty())
        return std::nullopt;
    const qsizetype section = record.indexOf(QStringLiteral("#EQUIPOS/DEPORTISTAS#"));
    if (section < 0)
        return std::nullopt;
    qsizetype start = -1;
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
        if (line.isEmpty() && (i + 1 >= record.size() || next.startsWith(u'#') || next.startsWith(QLatin1String("::"))))
            break; // the empty line that closes the block
        const QString text = line.section(u';', 0, 0);
        if (!text.isEmpty())
            nodes.append(text);
    }
    return nodes;
}
