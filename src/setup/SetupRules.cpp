/*
 * Holds the set-up window's decisions that need no widget: the frame for a seek click, the matches
 * to open, the file name of an analysis, the characters each field takes and the texts of the
 * player panel. The functions share no state and work on their arguments, with the disk consulted
 * for existing analysis files. ProposedAnalysisFileName builds on MatchDateOf, so a text that
 * gives no match date gives no name either.
 */
#include "setup/SetupRules.h"

#include "formats/Formats.h"
#include "platform/SafeNames.h"
#include "platform/TextTable.h"
#include "teams/SquadRules.h"

#include <QFileInfo>
#include <QMap>

#include <cmath>

std::optional<qint64> SeekFrameForBarClick(int x, int thumbWidth, int barWidth, qint64 frameCount)
{
    const int span = barWidth - thumbWidth - 4;
    if (span <= 0 || frameCount < 1)
        return std::nullopt;
    // Thumb 20 and bar 224 leave a span of 200: a click at x = 62 gives 50 x 100 / 200 = 25 per
    // cent, frame 250 of 1000.
    const double p = double(x - thumbWidth / 2 - 2) * 100.0 / span;
    if (p < 0)
        return 1;
    if (p > 0 && p < 100)
        return qint64(std::nearbyint(double(frameCount) * p / 100.0));
    // Values between 99 and 100 have already returned above, so this is reached from 100 on.
    if (p > 99)
        return frameCount - 1;
    return std::nullopt;
}

void FillOpenMatchesFromSelection(TextTable &open, const TextTable &selected, const QVector<int> &selectedRows)
{
    // The open table is widened first so that a whole row of the selected list fits.
    open.SetColCount(qMax(open.ColCount(), selected.ColCount()));
    open.Clear(qMax(1, int(selectedRows.size())));
    for (int i = 0; i < selectedRows.size(); ++i) {
        const QString key = QString::number(selectedRows[i]);
        for (int row = 0; row < selected.RowCount() && !selected.Cell(0, row).isEmpty(); ++row) {
            if (selected.Cell(0, row) != key)
                continue;
            const QString record = selected.Cell(8, row);
            if (!record.isEmpty() && QFileInfo(record).isFile())
                open.SetRow(i, selected.Row(row));
            // The first row with the key decides, even when its file is missing; a later duplicate
            // is not tried. The open row then stays empty, and the other rows keep their places.
            break;
        }
    }
    open.SetCurrentRow(0);
}

std::optional<QDate> MatchDateOf(QStringView text)
{
    const QDate date = ParseDate(text);
    if (!date.isValid() || date == QDate(1900, 9, 1))
        return std::nullopt;
    return date;
}

QString AnalysisFileStem(const QString &fileName)
{
    static const QString extension = QStringLiteral(".lumos");
    // The comparison is case-sensitive: a name ending in ".LUMOS" is returned whole.
    return fileName.endsWith(extension) ? fileName.chopped(extension.size()) : fileName;
}

QString ProposedAnalysisFileName(const QString &home, const QString &away, const QString &score,
                                 const QString &dateText, const QString &matchesFolder)
{
    // "1/2/2024" has 8 characters and gives no name, although a one-digit day and month can be
    // read as a date.
    if (home.isEmpty() || away.isEmpty() || dateText.size() < 10)
        return QString();
    const std::optional<QDate> date = MatchDateOf(dateText);
    if (!date)
        return QString();
    // All four values are filled in by one call, so a "%1" inside a team name is not taken for a
    // placeholder.
    const QString base = QStringLiteral("[%1] [%2] (%3) [%4]")
                             .arg(date->toString(QStringLiteral("yyyy-MM-dd")), home, score, away);
    if (!IsValidPathName(base))
        return QString();
    const auto taken = [&matchesFolder](const QString &stem) {
        // A match folder without its analysis file does not count as taken.
        return QFileInfo::exists(matchesFolder + stem + u'/' + stem + QStringLiteral(".lumos"));
    };
    QString stem = base;
    // The number is padded to three digits, not limited to them: after "_999" comes "_1000".
    for (int counter = 1; taken(stem); ++counter)
        stem = base + QStringLiteral("_%1").arg(counter, 3, 10, QLatin1Char('0'));
    return stem + QStringLiteral(".lumos");
}

bool IsTeamNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == ' ' || u == '-')
        return true;
    static const QString accented = QStringLiteral("áéíóúÁÉÍÓÚñÑÇ");
    return accented.contains(c);
}

bool IsScoreCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'-';
}

bool IsDateCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'/';
}

bool IsObservationCharacter(QChar c)
{
    return c != u'$' && c != u';';
}

bool IsDescriptionCharacter(QChar c)
{
    return c != u';' && c != u'#' && c != u'$';
}

int CountryIndexOf(const QStringList &countries, const QString &country)
{
    // "afg" and "Afganistán" both give "AFG".
    const QString code = country.left(3).toUpper();
    if (code.size() < 3)
        return 0;
    // Index 0 means "no country", so the search starts at 1.
    for (int i = 1; i < countries.size(); ++i)
        if (countries[i].left(3).toUpper() == code)
            return i;
    return 0;
}

QString CountryCodeOf(const QString &entry)
{
    return entry.left(3);
}

QString CountryNameOf(const QString &entry)
{
    // In "AFG - Afganistán" the code and " - " fill six characters; a shorter entry gives an empty
    // name.
    return entry.mid(6);
}

bool IsShortNameCharacter(QChar c)
{
    static const QString refused = QStringLiteral(".:/\\*<>#|^?¿!¡\";");
    return !refused.contains(c);
}

bool IsTeamNoteCharacter(QChar c)
{
    return c != u';' && c != u'&' && c != u'#' && c != u'$';
}

// ---------------------------------------------------------------- player panel

QString PlayerPositionsText(const QString &first, const QString &second)
{
    if (!first.isEmpty() && !second.isEmpty() && first != second)
        return first + QStringLiteral(" / ") + second;
    return first.isEmpty() ? second : first;
}

QString TrimMeasureCommas(const QString &text)
{
    // ",1,85," becomes "1,85". One comma goes at each end, and a lone "," is gone after the first
    // test.
    QString out = text;
    if (out.startsWith(u','))
        out.remove(0, 1);
    if (out.endsWith(u','))
        out.chop(1);
    return out;
}

QString KeepMeasureText(const QString &text)
{
    QString kept;
    bool comma = false;
    // "1,8,5 m" becomes "1,85". A leading comma is kept here.
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            kept += c;
        else if (c == u',' && !comma) {
            kept += c;
            comma = true;
        }
    }
    return kept;
}

QString AgeHint(const QString &birthDate, const QString &years, QDate today)
{
    const int age = AgeFromBirthDate(birthDate, today);
    return age >= 1 && age <= 99 ? QString::number(age) + u' ' + years : QString();
}

QString PlayerNodeText(const QString &number, const QString &name)
{
    return number.isEmpty() ? name : u'[' + number + QStringLiteral("] ") + name;
}

QStringList CollectPositions(const TextTable &players, const TextTable &setupPlayers)
{
    // The map's key order sorts the result by case-folded text. As `players` is read first, its
    // spelling wins over the one in `setupPlayers`.
    QMap<QString, QString> byKey; // case-folded -> the first spelling met
    for (const TextTable *table : {&players, &setupPlayers}) {
        // Ending before the last row keeps r + 1 inside the table: with 5 rows, rows 1 to 3 are
        // read.
        for (int r = 1; r < table->RowCount() - 1; ++r) {
            if (table->Cell(1, r).isEmpty() && table->Cell(1, r + 1).isEmpty())
                break;
            for (int c : {10, 12}) {
                const QString &position = table->Cell(c, r);
                if (!position.isEmpty() && !byKey.contains(position.toCaseFolded()))
                    byKey.insert(position.toCaseFolded(), position);
            }
        }
    }
    return byKey.values();
}
