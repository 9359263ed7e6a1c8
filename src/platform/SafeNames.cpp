/*
 * Turns names and paths from users and data files into ones the file system can take, and makes or
 * compares folders. IsValidPathName and CopiedFileName share one test of characters: the former
 * refuses the name, the latter replaces what offends. FileInFolder cuts a stored path to its last
 * part before validating it. MakeFolderPath checks the location and the length of each part before
 * it creates anything.
 */
#include "platform/SafeNames.h"

#include "platform/Cp1252.h"
#include "platform/FileWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

namespace {
// What no part of a path holds: a control character or / \ : * ? " < > |.
bool RefusedInAPathPart(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || kPathNameRefused.contains(c);
}
} // namespace

bool IsValidPathName(const QString &name)
{
    // Length and blanks at the ends are not judged here; FitsNameLength measures the length
    // separately.
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    return std::none_of(name.begin(), name.end(), RefusedInAPathPart);
}

QString CopiedFileName(const QString &name)
{
    const QString trimmed = name.trimmed();
    QString copy;
    copy.reserve(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        // A character beyond the first 65536 is two halves: one "_" for it.
        if (c.isHighSurrogate() && i + 1 < trimmed.size() && trimmed[i + 1].isLowSurrogate())
            ++i;
        // For example " .a;b#1.png" is trimmed, becomes ".a_b_1.png" here and "_a_b_1.png" below.
        // Different names can end up the same: "a;b" and "a#b" both give "a_b".
        const bool refused = RefusedInAPathPart(c) || !IsCp1252Character(c) || QStringView(u";$&#").contains(c);
        copy += refused ? QChar(u'_') : c;
    }
    if (copy.startsWith(u'.'))
        copy[0] = u'_';
    return copy;
}

bool FitsNameLength(const QString &name)
{
    // Bytes, not characters: in UTF-8, 200 letters "é" take 400 bytes and do not fit.
    return QFile::encodeName(name).size() <= kMaxNameBytes;
}

FolderFailure FolderFailureFor(std::error_code error)
{
    if (!error)
        return FolderFailure::None;
    if (error == std::errc::filename_too_long)
        return FolderFailure::NameTooLong;
    if (error == std::errc::permission_denied || error == std::errc::read_only_file_system
        || error == std::errc::operation_not_permitted)
        return FolderFailure::NotWritable;
    return FolderFailure::Other;
}

FolderFailure MakeFolderPath(const QString &path, QString *detail)
{
    const QString clean = QDir::cleanPath(path);
    // Each fault other than Link is reported as Outside.
    if (const WriteResult inside = CheckFolderInside(clean, DataFolder()); !inside) {
        if (detail)
            *detail = inside.error;
        return inside.fault == WriteFault::Link ? FolderFailure::Link : FolderFailure::Outside;
    }
    std::error_code error;
    // A part longer than the file systems take is said so before the system
    // is asked (some answer such a name with a less telling error).
    for (const QString &part : clean.split(u'/', Qt::SkipEmptyParts))
        if (!FitsNameLength(part))
            error = std::make_error_code(std::errc::filename_too_long);
    // With a part too long nothing is made, not even its parents. This overload reports through
    // `error` where the other would throw, and an existing folder leaves it clear.
    if (!error)
        std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(clean).toStdString()), error);
    if (error && detail)
        *detail = clean + QStringLiteral(": ") + QString::fromLocal8Bit(error.message());
    return FolderFailureFor(error);
}

QString NormalizeStoredPath(const QString &path)
{
    QString out = path;
    out.replace(u'\\', u'/');
    return out;
}

QString FileNamePart(const QString &path)
{
    // Either separator may come last: "a/b\c.png" gives "c.png". A path ending in one gives an
    // empty name.
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut < 0 ? path : path.mid(cut + 1);
}

QString FileInFolder(const QString &folder, const QString &storedName)
{
    const QString name = FileNamePart(storedName.trimmed());
    // No separator is added, so `folder` must end with "/". With "crests/", the stored
    // "old\logo.png" gives "crests/logo.png", while "old/.." leaves ".." and gives an empty
    // result.
    return IsValidPathName(name) ? folder + name : QString();
}

namespace {
QString Canonical(const QString &path)
{
    const QFileInfo info(path);
    // canonicalFilePath is empty for a path that does not exist, so such a path is only made
    // absolute and cleaned.
    const QString real = info.exists() ? info.canonicalFilePath() : QString();
    return QDir::cleanPath(real.isEmpty() ? info.absoluteFilePath() : real);
}
} // namespace

bool LiesInsideFolder(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    QString base = Canonical(folder);
    const QString inner = Canonical(path);
    // The closing "/" keeps "/data/teams2" from passing as inside "/data/teams".
    if (!base.endsWith(u'/'))
        base += u'/';
    // The size test matters for the root folder, where both texts are "/" and the prefix alone
    // would match.
    return inner.startsWith(base) && inner.size() > base.size();
}
