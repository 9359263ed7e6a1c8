/*
 * Turns a panel's category lines and comment table into one list of text lines and back, and works
 * out where the file holding that text is found and saved. Composing and reading share the same
 * tags, field counts and first tag line, so a change to one must be made in the other and in the
 * checks. The check of the lines is handed to the encrypted-file reader, and it is also the first
 * step of the read-back test handed to the writer, so both directions apply the same format rules.
 * The functions keep no state between calls; folder lookups ask the disk each time.
 */
#include "comments/ComenTecPanelFile.h"

#include "platform/SafeNames.h"
#include "platform/TextTable.h"
#include "formats/DataFiles.h"
#include "formats/Formats.h"
#include "formats/LineRules.h"
#include "formats/RecordCodecs.h"
#include "formats/TaggedText.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <set>

using namespace ComenTec;

namespace {

// Either kind of slash counts as an ending, so a folder given with a trailing backslash does not
// get a second separator.
QString WithSlash(const QString &folder)
{
    return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder : folder + u'/';
}

// False for a folder of that name as well as for a missing path, so a folder called like a panel
// is never taken for one.
bool IsFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

} // namespace

QString CatalogueLine(const QString &text)
{
    // CR LF stands first in the pattern so that the pair becomes one blank; matched singly, it
    // would leave two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\r\n\u2028\u2029]"));
    QString out = text;
    out.replace(breaks, QStringLiteral(" "));
    return out;
}

QString CatalogueText(const QString &text)
{
    // Breaks become blanks but semicolons vanish without a trace: "a;b", CR LF, "c" gives "ab c".
    // A semicolon left in would split the field when the record is read.
    return CatalogueLine(text).remove(u';');
}

QString ComenTecCategoryLine(qint64 id, int level, qint64 parentId, const QString &name,
                             const QString &colorText, bool bold)
{
    // At level 0 the parent field is left empty whatever parentId holds, so callers need not pass
    // a special value for top-level categories.
    return JoinRecord({QString::number(id), QString::number(level),
                       level == 0 ? QString() : QString::number(parentId), name, colorText,
                       bold ? kBold : QString()});
}

QString ComenTecCommentLine(const QStringList &row)
{
    // The row is cut or padded to exactly ten cells before the closing empty field is added. A row
    // of four cells gets six empty ones and then the eleventh, so the field count the checks
    // demand holds for rows of any length.
    QStringList fields = row.mid(0, kCommentColumns);
    while (fields.size() < kCommentColumns)
        fields.append(QString());
    fields.append(QString());
    return JoinRecord(fields);
}

QStringList ComposeComenTecPanelText(const QDate &date, const QStringList &categoryLines, const TextTable &comments)
{
    QStringList lines{FormatDate(date)};
    for (int i = 1; i <= 9; ++i)
        lines.append(QString());
    lines.append(kCategoriesTag);
    lines += categoryLines;
    lines.append(kCommentsTag);
    for (int r = 0; r < comments.RowCount(); ++r) {
        const QStringList &row = comments.Row(r);
        // This also drops the single empty row a cleared table keeps. Each row must reach at least
        // to the text column, since at() does not tolerate a missing cell.
        if (!row.at(ComLevel).isEmpty() && !row.at(ComText).isEmpty())
            lines.append(ComenTecCommentLine(row));
    }
    lines.append(kUserOptionsTag);
    lines.append(kObservationsTag);
    return lines;
}

bool ReadComenTecSection(const QStringList &lines, const QString &tag, TextTable &table)
{
    table.Clear(1);
    const LineRange range = SectionRange(lines, tag, kFirstTagLine);
    if (!range.found())
        return false;
    // Rows are counted apart from lines, so a blank line between two records leaves no gap in the
    // table. A section that is present but has no records still returns true, with the one empty
    // row.
    int row = 0;
    for (int i = range.first; i < range.end(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        table.SetRow(row++, SplitRecord(lines.at(i)));
    }
    return true;
}

LineFault ComenTecLineFault(const QStringList &lines)
{
    if (!lines.isEmpty() && !IsDateOrEmpty(lines.first()))
        return {0, QStringLiteral("holds no date")};
    // Then empty lines up to the first tag, and the last two tags, always
    // written, each on its own line.
    for (qsizetype i = 1; i < qMin<qsizetype>(lines.size(), kFirstTagLine + 1); ++i)
        if (!lines.at(i).isEmpty() && lines.at(i) != kCategoriesTag)
            return {i, QStringLiteral("stands where the header's empty lines do")};
    // Starting one below the first tag line lets a single comparison catch two cases: a missing
    // tag, where indexOf gives -1, and a tag standing before its predecessor. With the first tag
    // at 10 and the second at 14, previous moves from 8 to 10 to 14.
    qsizetype previous = kFirstTagLine - 1;
    for (const QString &tag : {kCategoriesTag, kCommentsTag, kUserOptionsTag, kObservationsTag}) {
        const qsizetype at = lines.indexOf(tag, kFirstTagLine);
        if (at <= previous)
            return {qBound<qsizetype>(0, previous + 1, lines.size() - 1),
                    QStringLiteral("stands where the tag %1 does").arg(tag)};
        previous = at;
    }
    // From the categories' tag to the user options' tag nothing but the
    // two sections' records and the comments' tag: a record garbled into a
    // line that begins with "#" would end its section there, and what
    // stands after it would be lost unseen.
    const qsizetype categories = lines.indexOf(kCategoriesTag, kFirstTagLine),
                    options = lines.indexOf(kUserOptionsTag, kFirstTagLine);
    for (qsizetype i = categories + 1; i < options; ++i)
        if (lines.at(i).startsWith(u'#') && lines.at(i) != kCommentsTag)
            return {i, QStringLiteral("is no tag of the file")};
    // Each record of the two sections: its fields, its numbers (ids, levels,
    // parents, a comment's category and icons), its colour and its style.
    for (const auto &[tag, fields] : {std::pair{kCategoriesTag, 6}, std::pair{kCommentsTag, kCommentColumns + 1}}) {
        const LineRange range = SectionRange(lines, tag, kFirstTagLine);
        for (int i = range.first; i < range.end(); ++i) {
            const QString &line = lines.at(i);
            if (line.trimmed().isEmpty())
                continue;
            // The count must be settled before the fields are used: the tests below index up to
            // f[9] for a comment and f[5] for a category.
            if (const int count = WholeFieldCount(line); count != fields)
                return {i, QStringLiteral("holds %1 fields, not %2").arg(count).arg(fields)};
            const QStringList f = SplitRecord(line);
            // Id and level are required, while the parent may be empty, as it is at level 0.
            // Testing for six fields first keeps a category record from being indexed at 6 to 9,
            // which only comments have.
            const bool numbers = IsNumberText(f[0]) && IsNumberText(f[1]) && IsNumberOrEmpty(f[2])
                                 && (fields == 6 || (IsNumberOrEmpty(f[6]) && IsNumberOrEmpty(f[7])
                                                     && IsNumberOrEmpty(f[8]) && IsNumberOrEmpty(f[9])));
            if (!numbers)
                return {i, QStringLiteral("holds no number where one stands")};
            if (!IsColourOrEmpty(f[4]))
                return {i, QStringLiteral("holds no colour in field 5")};
            if (!f[5].isEmpty() && f[5] != kBold)
                return {i, QStringLiteral("holds no style in field 6")};
        }
    }
    return {};
}

bool ReadComenTecPanelFile(const QString &path, QStringList *lines, QString *error)
{
    return ReadEncryptedRichTextFile(path, lines, error, nullptr, ComenTecLineFault);
}

ReadBackFault ComenTecPanelReadBack(const QStringList &read)
{
    // The format check comes first and its fault wins; the loop below then tests how the records
    // split.
    if (ReadBackFault wrong = LinesFollowFormat(read, ComenTecLineFault); wrong.Any())
        return wrong;
    ReadBackFault fault;
    // Read as a panel is opened: both sections found, and every record of
    // them read into its row whole, with the fields a row has.
    for (const auto &[tag, fields] : {std::pair{kCategoriesTag, 6}, std::pair{kCommentsTag, kCommentColumns + 1}}) {
        const LineRange range = SectionRange(read, tag, kFirstTagLine);
        if (!range.found()) {
            fault.line = int(read.size());
            fault.value = tag;
            fault.log = QStringLiteral("the section %1 would not be read back").arg(tag);
            return fault;
        }
        for (int i = range.first; i < range.end(); ++i) {
            const QString &line = read.at(i);
            if (line.trimmed().isEmpty())
                continue;
            const QStringList got = SplitRecord(line);
            // The closing semicolon is tested besides the count, because every field, the last
            // included, is followed by one.
            if (got.size() == fields && line.endsWith(u';'))
                continue;
            // The fault counts lines from 1, unlike LineFault above, which carries the index from
            // 0.
            fault.line = i + 1;
            fault.field = int(qMin<qsizetype>(got.size(), fields));
            fault.value = line;
            fault.log = QStringLiteral("line %1 \"%2\" would read back as %3 fields, not the %4 of its row")
                            .arg(i + 1)
                            .arg(line.left(60))
                            .arg(got.size())
                            .arg(fields);
            return fault;
        }
    }
    return fault;
}

WriteResult WriteComenTecPanelFile(const QString &path, const QStringList &lines, QString *error)
{
    // A panel is saved and opened wherever the user keeps it.
    return WriteEncryptedRichTextFile(path, lines, ComenTecPanelReadBack, error, true);
}

QString ComenTecSharedFolder(const QString &usersRoot)
{
    return WithSlash(usersRoot) + QStringLiteral("TechComments/");
}

QString ComenTecUserFolder(const QString &usersRoot, const QString &userName)
{
    // Without a user name the Users folder itself is returned, which avoids a path ending in two
    // slashes.
    return userName.isEmpty() ? WithSlash(usersRoot) : WithSlash(usersRoot) + userName + u'/';
}

bool IsPanelFileName(const QString &name)
{
    // The length is measured with the extension, since that is the name the file system has to
    // hold.
    return IsValidPathName(name) && FitsNameLength(name + kExtension);
}

QStringList ListComenTecPanelNames(const QString &sharedFolder, const QString &userFolder)
{
    // The set does both the merging and the sorting: a name found in both folders appears once,
    // and the order is QString's own, by character code, so capitals come before small letters.
    std::set<QString> names;
    for (const QString &folder : {sharedFolder, userFolder}) {
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &entry : entries) {
            const QString file = entry.fileName();
            // The extension counts with its letter case, as it always has.
            if (file.endsWith(kExtension, Qt::CaseSensitive) && file.size() > kExtension.size())
                names.insert(file.chopped(kExtension.size()));
        }
    }
    return QStringList(names.begin(), names.end());
}

QString FindComenTecPanel(const QString &sharedFolder, const QString &userFolder, const QString &name)
{
    // The order of the folders decides which file opens when both hold the name: the shared one
    // hides the user's.
    for (const QString &folder : {sharedFolder, userFolder}) {
        const QString path = WithSlash(folder) + name + kExtension;
        if (IsFile(path))
            return path;
    }
    return QString();
}

QString ComenTecSaveTarget(const QString &currentPath, const QString &userFolder, const QString &usersRoot,
                           const QString &name)
{
    // A panel opened from the shared folder is saved back there only through this path; the shared
    // folder is not searched below. If the file has since been removed, the save goes to the
    // user's or the Users folder instead.
    if (!currentPath.isEmpty() && IsFile(currentPath))
        return currentPath;
    const QString own = WithSlash(userFolder) + name + kExtension;
    if (IsFile(own))
        return own;
    const QString users = WithSlash(usersRoot) + name + kExtension;
    if (IsFile(users))
        return users;
    return own;
}

qint64 CellNumber(const QString &cell, qint64 fallback)
{
    bool ok = false;
    // Empty cells, text and numbers too large for 64 bits all fail the conversion and give the
    // fallback.
    const qint64 n = cell.trimmed().toLongLong(&ok);
    return ok ? n : fallback;
}

qint64 NextTableId(const TextTable &table)
{
    // Starting from 0 makes the first id of an empty table 1 and keeps negative ids from counting.
    // Cells "3", "" and "7" give 8; gaps below the largest id are not filled.
    qint64 top = 0;
    for (int r = 0; r < table.RowCount(); ++r)
        top = std::max(top, CellNumber(table.Cell(0, r)));
    return top + 1;
}
