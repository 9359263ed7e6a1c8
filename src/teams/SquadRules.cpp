/*
 * Turns squad data into what an editor shows and decides which photo files may be removed or how a
 * copy is named. SquadEntryText and PlayerNodeName form a pair, one putting the number before the
 * name and the other taking it off again. Only PhotoCopyName looks at the disk; the rest work from
 * their arguments.
 */
#include "teams/SquadRules.h"

#include "formats/Formats.h"
#include "platform/SafeNames.h"
#include "platform/TextTable.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

int AgeFromBirthDate(const QString &text, QDate today)
{
    const QDate birth = ParseDate(text);
    if (!birth.isValid() || birth == QDate(1900, 1, 15) || birth > today)
        return 0;
    int age = today.year() - birth.year();
    // Born 20/09/2000 and asked on 10/03/2024, the year difference 24 drops to 23; on the birthday
    // itself nothing is taken off.
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --age;
    return age;
}

QString SquadEntryText(const QString &number, const QString &name)
{
    bool ok = false;
    const int n = number.trimmed().toInt(&ok);
    // The trimmed text is only tested; the brackets keep the number as typed, so "07" gives "[07]
    // name".
    return ok && n > 0 ? u'[' + number + QStringLiteral("] ") + name : name;
}

QString PlayerNodeName(const QString &nodeText)
{
    if (nodeText.startsWith(u'[')) {
        const qsizetype close = nodeText.indexOf(QLatin1String("] "));
        if (close > 0)
            return nodeText.mid(close + 2);
    }
    return nodeText;
}

QStringList SquadPositions(const TextTable &players, const TextTable &shownTeam)
{
    QStringList positions;
    for (const TextTable *table : {&players, &shownTeam})
        for (int r = 1; r < table->RowCount(); ++r)
            for (int c : {10, 12}) {
                const QString &position = table->Cell(c, r);
                if (!position.isEmpty() && !positions.contains(position))
                    positions.append(position);
            }
    std::sort(positions.begin(), positions.end(), [](const QString &a, const QString &b) {
        const int byLetters = QString::compare(a, b, Qt::CaseInsensitive);
        // Spellings that differ only in case are both kept, so the exact comparison gives them a
        // fixed order.
        return byLetters != 0 ? byLetters < 0 : a < b;
    });
    return positions;
}

bool PhotoMayBeDeleted(const QString &photo, const QStringList &stillNamed, const QString &crest)
{
    const QString name = FileNamePart(photo).trimmed();
    if (name.isEmpty())
        return false;
    if (FileNamePart(crest).trimmed() == name)
        return false;
    for (const QString &other : stillNamed)
        if (FileNamePart(other).trimmed() == name)
            return false;
    return true;
}

QString PhotoCopyName(const QString &picked, const QString &folder,
                      const std::function<bool(const QString &)> &named)
{
    const QFileInfo source(picked);
    // The name the copy takes (one every record holds), whose stem numbers it.
    const QString own = CopiedFileName(source.fileName());
    const QDir dir(folder);
    const QFileInfo there(dir.filePath(own));
    // Canonical paths tell the picked file itself from another file of the same name. A different
    // file that no player names does not count as taken.
    const bool taken = there.exists() && there.canonicalFilePath() != source.canonicalFilePath() && named(own);
    if (!taken)
        return own;
    const QFileInfo copy(own);
    // Only the last extension is split off: "a.b.jpg" becomes "a.b_1.jpg".
    const QString stem = copy.completeBaseName(), suffix = copy.suffix();
    for (int k = 1;; ++k) {
        const QString candidate = stem + u'_' + QString::number(k) + (suffix.isEmpty() ? QString() : u'.' + suffix);
        if (!dir.exists(candidate) && !named(candidate))
            return candidate;
    }
}
