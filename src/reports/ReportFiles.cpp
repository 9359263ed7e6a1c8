/*
 * Lists report files, narrows the list, and translates between a file's extension and its report
 * kind. ListReportFiles writes lines of an optional date stamp and a path; FilterReportList works
 * on those lines and uses ReportPathOf to get past the stamp. The stamp runs from year to minute,
 * so sorting stamped lines as text also sorts them by time. DeletableReportFolder stands apart: it
 * decides which folder may be removed as one report, and an empty answer means none.
 */
#include "reports/ReportFiles.h"

#include "platform/SafeNames.h"
#include "platform/SystemHelpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {
constexpr int kStampLength = 16; // "yyyy/mm/dd_hh:nn"

// Takes the suffix without its dot and in lower case only: "pl1" is a report, ".pl1" and "PL1" are
// not.
bool IsReportExtension(const QString &suffix)
{
    static const QStringList all = {QStringLiteral("plt"), QStringLiteral("pl1"), QStringLiteral("pl2"), QStringLiteral("pl3"),
                                    QStringLiteral("pl4"), QStringLiteral("pl5"), QStringLiteral("im1"), QStringLiteral("im2"),
                                    QStringLiteral("im3"), QStringLiteral("im4"), QStringLiteral("im5")};
    return all.contains(suffix);
}

// Only the letters a to z are folded, as the desk compares names.
QString FoldAz(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return folded;
}

// The suffix keeps its dot and starts at the last one in the file name, so dots in folder names do
// not count: "a.b/x.v2.pl1" gives ".pl1".
QString SuffixOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}
} // namespace

// Gives the file's own dates, except that a report alone in its folder takes the folder's birth
// time as its creation when that is earlier. `created` must not be null, as it is read and written
// here.
bool GetReportFileDates(const QString &path, QDateTime *created, QDateTime *accessed, QDateTime *written)
{
    if (!GetFileDates(path, created, accessed, written))
        return false;
    const QFileInfo file(path);
    const QDir folder = file.absoluteDir();
    // The reports database and its kinds' folders hold many reports.
    static const QRegularExpression kShared(QStringLiteral("^Report_(DataBase|[0-9]+)$"));
    if (kShared.match(folder.dirName()).hasMatch())
        return true;
    // A second report here, hidden ones included, means the folder's age says nothing about this
    // file, so its own dates stand.
    for (const QFileInfo &other : folder.entryInfoList(QDir::Files | QDir::Hidden))
        if (IsReportExtension(other.suffix()) && other.fileName() != file.fileName())
            return true;
    const QDateTime born = QFileInfo(folder.absolutePath()).birthTime();
    // The birth time is invalid where the file system does not record one; the file's date is then
    // kept.
    if (born.isValid() && born < *created)
        *created = born;
    return true;
}

// Appends to `list` without clearing it. A `dates` reader, when given, replaces
// GetReportFileDates.
void ListReportFiles(const QString &folder, const QString &filter, QStringList &list, bool byCreation, const FileDatesReader &dates)
{
    const QString wanted = filter.startsWith(u'.') ? filter.mid(1) : filter;
    QDirIterator it(folder, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList found;
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // A folder reached through a link is not walked (the iterator does
        // not follow linked folders; a linked file is skipped here).
        if (info.isSymLink())
            continue;
        const QString suffix = SuffixOf(path).mid(1);
        // The filter "***" accepts every report extension; any other must equal the suffix
        // exactly, case included.
        if (wanted == QLatin1String("***") ? !IsReportExtension(suffix) : suffix != wanted)
            continue;
        found.append(path);
    }
    // Directory order is not defined, so sorting by path makes the result repeatable.
    std::sort(found.begin(), found.end());
    for (const QString &path : found) {
        QDateTime created, accessed, written;
        const bool known = dates ? dates(path, &created, &accessed, &written)
                                 : GetReportFileDates(path, &created, &accessed, &written);
        const QDateTime stamp = byCreation ? created : written;
        if (known && stamp.isValid())
            list.append(stamp.toString(QStringLiteral("yyyy/MM/dd_hh:mm")) + u' ' + path);
        else
            list.append(path);
    }
}

QString ReportPathOf(const QString &line)
{
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}_\\d{2}:\\d{2} "));
    // Skips the 16 characters of the stamp and the space after it.
    return stamp.match(line).hasMatch() ? line.mid(kStampLength + 1) : line;
}

int FilterReportList(QStringList &lines, const ReportFilter &filter)
{
    // std::unique removes only neighbouring duplicates, so the sort must come first; the cut at
    // the end relies on this order too.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    if (!filter.team.isEmpty()) {
        // The brackets make the name match as a whole: "Red" finds "[red]" but not "[Red B]". This
        // looks at the entire line, folders included, while the text filter below sees the file
        // name only.
        const QString team = FoldAz(u'[' + filter.team + u']');
        lines.removeIf([&](const QString &line) { return !FoldAz(line).contains(team); });
    }
    if (!filter.text.isEmpty()) {
        const QString text = FoldAz(filter.text);
        lines.removeIf([&](const QString &line) { return !FoldAz(QFileInfo(ReportPathOf(line)).fileName()).contains(text); });
    }
    if (filter.kind == 1 || filter.kind == 2) {
        // Only the start is compared, so kind 1 also keeps ".plt".
        const QString start = filter.kind == 1 ? QStringLiteral(".pl") : QStringLiteral(".im");
        lines.removeIf([&](const QString &line) { return !SuffixOf(ReportPathOf(line)).startsWith(start); });
    }
    // Counted before the cut, so the caller learns how many matched: with 120 matches and a
    // maximum of 50, the first 70 lines go and 120 is returned.
    const int found = int(lines.size());
    if (filter.maximum > 0 && lines.size() > filter.maximum)
        lines.erase(lines.begin(), lines.end() - filter.maximum);
    return found;
}

// ".im3" gives kind 2 and subtype 3. Any other suffix, ".plt" among them, returns false and leaves
// both outputs as they were.
bool ReportKindOfFile(const QString &path, int *kind, int *subtype)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.(pl|im)([1-5])$"));
    const QRegularExpressionMatch m = pattern.match(SuffixOf(path));
    if (!m.hasMatch())
        return false;
    *kind = m.captured(1) == QLatin1String("pl") ? 1 : 2;
    *subtype = m.captured(2).toInt();
    return true;
}

// Accepts subtypes 1 to 4 only, so it gives nothing for the 5 that ReportKindOfFile reads.
QString ReportExtension(int kind, int subtype)
{
    if ((kind != 1 && kind != 2) || subtype < 1 || subtype > 4)
        return {};
    return (kind == 1 ? QStringLiteral(".pl") : QStringLiteral(".im")) + QString::number(subtype);
}

QString DeletableReportFolder(const QString &outlinePath, const QString &reportDataBase)
{
    if (outlinePath.isEmpty() || reportDataBase.isEmpty())
        return {};
    const QString folder = QFileInfo(outlinePath).absolutePath();
    if (!LiesInsideFolder(folder, reportDataBase))
        return {};
    // A kind's own folder ("Report_2") directly under the database holds
    // every report of that kind: never deleted as one report.
    static const QRegularExpression kindFolder(QStringLiteral("^Report_[^/]*$"));
    // The database path is made absolute and cleaned first, so that both sides compare alike.
    // "Report_2" is then refused, while "Report_2/abc" has a slash and passes.
    const QString relative = QDir(QDir::cleanPath(QFileInfo(reportDataBase).absoluteFilePath())).relativeFilePath(folder);
    if (kindFolder.match(relative).hasMatch())
        return {};
    return folder;
}
