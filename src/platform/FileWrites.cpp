#include "platform/FileWrites.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString (*g_dataFolderSource)() = nullptr;

// A descriptor closed on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd)
    {
        Close();
        m_fd = fd;
    }
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

WriteResult Failed(WriteFault fault, const QString &path, const QString &why)
{
    return {fault, QStringLiteral("%1: %2").arg(path, why)};
}

WriteResult FailedWith(int error, const QString &path)
{
    WriteFault fault = WriteFault::Other;
    switch (error) {
    case ENOENT:
    case ENOTDIR: fault = WriteFault::NoFolder; break;
    case EACCES:
    case EPERM:
    case EROFS: fault = WriteFault::NotWritable; break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: fault = WriteFault::DiskFull; break;
    case ELOOP: fault = WriteFault::Link; break;
    default: break;
    }
    return Failed(fault, path, QString::fromLocal8Bit(std::strerror(error)));
}

QString LinkRefusal()
{
    return QStringLiteral("is a symbolic link; the file is not written through it");
}

// The real path of an open folder: where it lies, whatever links led to it
// when it was opened.
QString RealPathOf(int folder, const QString &opened)
{
    char buffer[4096];
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(folder);
    const ssize_t size = ::readlink(proc.constData(), buffer, sizeof buffer);
    if (size > 0 && size < ssize_t(sizeof buffer))
        return QFile::decodeName(QByteArray(buffer, size));
    return QFileInfo(opened).canonicalFilePath();
}

// A path with every link resolved as far as it exists: the deepest part that
// exists, made canonical, and the parts below it as they are written. A
// dangling link counts as no part that exists.
QString Resolved(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo part(existing);
        const QString up = part.absolutePath();
        if (up == existing)
            return QString();
        rest = u'/' + part.fileName() + rest;
        existing = up;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return canonical.isEmpty() ? QString() : QDir::cleanPath(canonical + rest);
}

bool LiesIn(const QString &real, const QString &folder)
{
    if (folder.isEmpty())
        return true;
    const QString root = Resolved(folder);
    if (root.isEmpty() || real.isEmpty())
        return false;
    return real == root || real.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

// The folder a file must lie in: the one given, or for a file the user chose
// (none given), the data folder when the file was chosen inside it.
QString RuleFolder(const QString &path, const QString &folder)
{
    if (!folder.isEmpty())
        return folder;
    const QString data = QDir::cleanPath(QFileInfo(DataFolder()).absoluteFilePath());
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return file.startsWith(data + u'/') ? data : QString();
}

// Opens the folder of `path` and checks it lies in `folder`; the name of the
// file in it goes to *name.
WriteResult OpenFolderOf(const QString &path, const QString &folder, Descriptor &opened, QByteArray *name)
{
    const QFileInfo info(path);
    *name = QFile::encodeName(info.fileName());
    if (name->isEmpty() || *name == "." || *name == "..")
        return Failed(WriteFault::Other, path, QStringLiteral("no file name"));
    const QString parent = info.absolutePath();
    opened.Reset(::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.Get() < 0)
        return FailedWith(errno, path);
    const QString real = RealPathOf(opened.Get(), parent);
    if (!LiesIn(real, folder))
        return Failed(WriteFault::Outside, path,
                      QStringLiteral("its folder lies in %1, outside %2; nothing is written there")
                          .arg(real, QDir::cleanPath(folder)));
    return {};
}

bool WriteAll(int fd, const QByteArray &bytes, int *error)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}
} // namespace

QString DataFolder()
{
    QString folder = g_dataFolderSource ? g_dataFolderSource() : QString();
    if (folder.isEmpty())
        folder = ProgramFolder() + QStringLiteral("DATA/");
    return folder;
}

void SetDataFolderSource(QString (*source)())
{
    g_dataFolderSource = source;
}

WriteResult WriteFileInside(const QString &path, const QByteArray &bytes, const QString &folder)
{
    Descriptor dir;
    QByteArray name;
    if (WriteResult opened = OpenFolderOf(path, RuleFolder(path, folder), dir, &name); !opened.Ok())
        return opened;
    // The file in place: no link, nothing but a plain file; an existing one
    // keeps its permissions.
    struct stat existing {};
    mode_t mode = 0;
    if (::fstatat(dir.Get(), name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(existing.st_mode))
            return Failed(WriteFault::Link, path, LinkRefusal());
        if (!S_ISREG(existing.st_mode))
            return Failed(WriteFault::Other, path, QStringLiteral("is not a plain file"));
        mode = existing.st_mode & 07777;
    }
    // A temporary file of a short name in the same folder, made anew (never
    // through a link), renamed over the file: the file is replaced whole or
    // not at all, also when its own name is near the system's limit.
    QByteArray temporary;
    Descriptor file;
    for (int attempt = 0; attempt < 100 && file.Get() < 0; ++attempt) {
        temporary = ".lumora-" + QByteArray::number(QRandomGenerator::global()->generate() % 0x7FFFFFFF, 36);
        file.Reset(::openat(dir.Get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            0666));
        if (file.Get() < 0 && errno != EEXIST)
            return FailedWith(errno, path);
    }
    if (file.Get() < 0)
        return Failed(WriteFault::Other, path, QStringLiteral("no temporary file could be made beside it"));
    int error = 0;
    bool written = WriteAll(file.Get(), bytes, &error) && (::fsync(file.Get()) == 0 || (error = errno, false));
    if (written && mode && ::fchmod(file.Get(), mode) != 0)
        written = (error = errno, false);
    if (!file.Close() && written)
        written = (error = errno, false);
    // A link planted while the file was written is refused as well: the
    // rename would replace the link, not follow it, but the link stays.
    if (written && ::fstatat(dir.Get(), name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISLNK(existing.st_mode)) {
        ::unlinkat(dir.Get(), temporary.constData(), 0);
        return Failed(WriteFault::Link, path, LinkRefusal());
    }
    if (written && ::renameat(dir.Get(), temporary.constData(), dir.Get(), name.constData()) != 0)
        written = (error = errno, false);
    if (!written) {
        ::unlinkat(dir.Get(), temporary.constData(), 0);
        return FailedWith(error, path);
    }
    return {};
}

WriteResult WriteDataFile(const QString &path, const QByteArray &bytes)
{
    return WriteFileInside(path, bytes, DataFolder());
}

WriteResult CopyFileInside(const QString &from, const QString &to, const QString &folder)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return Failed(WriteFault::Other, to, QStringLiteral("%1 cannot be read: %2").arg(from, source.errorString()));
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return Failed(WriteFault::Other, to, QStringLiteral("%1 cannot be read: %2").arg(from, source.errorString()));
    return WriteFileInside(to, bytes, folder);
}

WriteResult AppendFileInside(const QString &path, const QByteArray &bytes, const QString &folder)
{
    Descriptor dir;
    QByteArray name;
    if (WriteResult opened = OpenFolderOf(path, RuleFolder(path, folder), dir, &name); !opened.Ok())
        return opened;
    // Not blocking: a pipe planted in the file's place is refused below, not
    // waited on.
    const int fd = ::openat(dir.Get(), name.constData(),
                            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return errno == ELOOP ? Failed(WriteFault::Link, path, LinkRefusal()) : FailedWith(errno, path);
    Descriptor file(fd);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
        return Failed(WriteFault::Other, path, QStringLiteral("is not a plain file"));
    int error = 0;
    if (!WriteAll(fd, bytes, &error))
        return FailedWith(error, path);
    if (!file.Close())
        return FailedWith(errno, path);
    return {};
}

WriteResult CheckFolderInside(const QString &path, const QString &given)
{
    const QString folder = RuleFolder(path, given);
    const QString resolved = Resolved(path);
    if (!LiesIn(resolved, folder))
        return Failed(WriteFault::Outside, path,
                      QStringLiteral("it leads to %1, outside %2; no folder is made there")
                          .arg(resolved, QDir::cleanPath(folder)));
    return {};
}

WriteResult MakeFolderInside(const QString &path, const QString &folder)
{
    if (WriteResult inside = CheckFolderInside(path, folder); !inside)
        return inside;
    if (!QDir().mkpath(path))
        return Failed(QFileInfo(path).exists() || QFileInfo(path).isSymLink() ? WriteFault::Other
                                                                               : WriteFault::NotWritable,
                      path, QStringLiteral("the folder cannot be made"));
    return {};
}
