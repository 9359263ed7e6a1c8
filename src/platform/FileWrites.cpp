#include "platform/FileWrites.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <stdio.h>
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
// dangling link counts as no part that exists; the first one on the way goes
// to *dangling (the link's own path).
QString Resolved(const QString &path, QString *dangling = nullptr)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo part(existing);
        if (dangling && part.isSymLink())
            *dangling = existing;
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

bool WriteAll(int fd, const char *data, qint64 size, int *error)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// The temporary files of our own: the prefix, sixteen hexadecimal digits and
// the suffix, a name no user picks by chance (a file of the user's that
// merely begins like it, ".lumora-notes" say, is never taken for one).
constexpr char kTemporaryPrefix[] = ".lumora-save-";
constexpr char kTemporarySuffix[] = ".tmp";
constexpr std::size_t kTemporaryPrefixSize = sizeof kTemporaryPrefix - 1;
constexpr std::size_t kTemporaryDigits = 16;
constexpr std::size_t kTemporarySuffixSize = sizeof kTemporarySuffix - 1;

QByteArray NewTemporaryName()
{
    const quint64 number = QRandomGenerator::global()->generate64();
    return kTemporaryPrefix + QByteArray::number(number, 16).rightJustified(kTemporaryDigits, '0') + kTemporarySuffix;
}

bool IsOwnTemporary(const char *name)
{
    if (std::strlen(name) != kTemporaryPrefixSize + kTemporaryDigits + kTemporarySuffixSize
        || std::strncmp(name, kTemporaryPrefix, kTemporaryPrefixSize) != 0
        || std::strcmp(name + kTemporaryPrefixSize + kTemporaryDigits, kTemporarySuffix) != 0)
        return false;
    for (const char *c = name + kTemporaryPrefixSize; c < name + kTemporaryPrefixSize + kTemporaryDigits; ++c)
        if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'f')))
            return false;
    return true;
}

// The names in the folder `dir` of our own temporary files and, when
// `folders` is given, of the entries that may be folders (a link among them
// is refused when it is opened).
void ListFolder(int dir, std::vector<QByteArray> *temporaries, std::vector<QByteArray> *folders)
{
    // A description of the folder of its own: reading the entries moves it.
    const int listing = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR *entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    while (const dirent *entry = ::readdir(entries)) {
        if (IsOwnTemporary(entry->d_name))
            temporaries->emplace_back(entry->d_name);
        else if (folders && (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN)
                 && std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            folders->emplace_back(entry->d_name);
    }
    ::closedir(entries);
}

// Removes the temporary files of our own in the folder `dir` that no write
// holds any more. A write holds its temporary file locked while it lasts, and
// the lock dies with the process that held it: a temporary file nobody holds
// is what a save cut short (the program killed) left behind.
void RemoveStale(int dir, const std::vector<QByteArray> &names)
{
    for (const QByteArray &name : names) {
        const Descriptor file(::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        struct stat opened {}, named {};
        if (file.Get() < 0 || ::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)
            || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (::fstatat(dir, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev
            && named.st_ino == opened.st_ino)
            ::unlinkat(dir, name.constData(), 0);
    }
}

// The stale temporary files of the folder `dir` and, down to `depth` folders
// below it, of the folders below it; a link to a folder is never entered.
void ClearStaleTemporaries(int dir, int depth = 0)
{
    std::vector<QByteArray> names, folders;
    ListFolder(dir, &names, depth > 0 ? &folders : nullptr);
    RemoveStale(dir, names);
    for (const QByteArray &name : folders) {
        // O_NOFOLLOW: a link in the folder's place is not opened at all.
        const Descriptor below(::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (below.Get() >= 0)
            ClearStaleTemporaries(below.Get(), depth - 1);
    }
}

// The whole file behind a descriptor, read from its start: what was written.
bool ReadBackAll(int fd, QByteArray *bytes, int *error)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        *error = errno;
        return false;
    }
    bytes->resize(qsizetype(info.st_size));
    qsizetype done = 0;
    while (done < bytes->size()) {
        const ssize_t got = ::pread(fd, bytes->data() + done, size_t(bytes->size() - done), off_t(done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        if (got == 0)
            break;
        done += got;
    }
    bytes->truncate(done);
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

struct FileBeingWritten::Private {
    QString path;
    ::Descriptor dir, file; // the class's own Descriptor() hides the name
    QByteArray name, temporary;
    mode_t mode = 0; // of the file it replaces; 0 when there is none

    void Drop()
    {
        if (file.Get() >= 0) {
            file.Close();
            ::unlinkat(dir.Get(), temporary.constData(), 0);
        }
        dir.Close();
    }
};

FileBeingWritten::FileBeingWritten() : d(std::make_unique<Private>()) {}

FileBeingWritten::~FileBeingWritten()
{
    Abandon();
}

WriteResult FileBeingWritten::Open(const QString &path, const QString &folder)
{
    Abandon();
    d->path = path;
    d->mode = 0;
    if (WriteResult opened = OpenFolderOf(path, RuleFolder(path, folder), d->dir, &d->name); !opened.Ok()) {
        d->dir.Close();
        return opened;
    }
    const int dir = d->dir.Get();
    // The file in place: no link, nothing but a plain file, one the program
    // may write (as the user sees it: the owner's read-only mark holds); an
    // existing one keeps its permissions.
    struct stat existing {};
    if (::fstatat(dir, d->name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        WriteResult refused;
        if (S_ISLNK(existing.st_mode))
            refused = Failed(WriteFault::Link, path, LinkRefusal());
        else if (!S_ISREG(existing.st_mode))
            refused = Failed(WriteFault::Other, path, QStringLiteral("is not a plain file"));
        else if (::faccessat(dir, d->name.constData(), W_OK, AT_EACCESS) != 0)
            refused = FailedWith(errno, path);
        if (!refused.Ok()) {
            d->dir.Close();
            return refused;
        }
        d->mode = existing.st_mode & 07777;
    }
    ClearStaleTemporaries(dir);
    // A temporary file of a short name in the same folder, made anew (never
    // through a link) and held locked while it is written: the file is
    // replaced whole or not at all, also when its own name is near the
    // system's limit. One that a clearing removed before it was locked is
    // left for another.
    for (int attempt = 0; attempt < 100 && d->file.Get() < 0; ++attempt) {
        d->temporary = NewTemporaryName();
        d->file.Reset(::openat(dir, d->temporary.constData(),
                               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (d->file.Get() < 0) {
            if (errno == EEXIST)
                continue;
            const int error = errno;
            d->dir.Close();
            return FailedWith(error, path);
        }
        struct stat made {};
        if (::flock(d->file.Get(), LOCK_EX) != 0 || ::fstat(d->file.Get(), &made) != 0 || made.st_nlink == 0) {
            d->file.Close();
            ::unlinkat(dir, d->temporary.constData(), 0);
        }
    }
    if (d->file.Get() < 0) {
        d->dir.Close();
        return Failed(WriteFault::Other, path, QStringLiteral("no temporary file could be made beside it"));
    }
    return {};
}

bool FileBeingWritten::IsOpen() const
{
    return d->file.Get() >= 0;
}

int FileBeingWritten::Descriptor() const
{
    return d->file.Get();
}

bool FileBeingWritten::Write(const char *data, qint64 size)
{
    int error = EBADF;
    if (d->file.Get() >= 0 && WriteAll(d->file.Get(), data, size, &error))
        return true;
    errno = error;
    return false;
}

WriteResult FileBeingWritten::Commit()
{
    if (d->file.Get() < 0)
        return Failed(WriteFault::Other, d->path, QStringLiteral("the file was never begun"));
    const int dir = d->dir.Get();
    int error = 0;
    bool written = ::fsync(d->file.Get()) == 0 || (error = errno, false);
    if (written && d->mode && ::fchmod(d->file.Get(), d->mode) != 0)
        written = (error = errno, false);
    if (!d->file.Close() && written)
        written = (error = errno, false);
    // A link planted while the file was written is refused as well: the
    // rename would replace the link, not follow it, but the link stays.
    struct stat existing {};
    WriteResult result;
    if (written && ::fstatat(dir, d->name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISLNK(existing.st_mode))
        result = Failed(WriteFault::Link, d->path, LinkRefusal());
    else if (written && ::renameat(dir, d->temporary.constData(), dir, d->name.constData()) != 0)
        result = FailedWith(errno, d->path);
    else if (!written)
        result = FailedWith(error, d->path);
    if (!result.Ok())
        ::unlinkat(dir, d->temporary.constData(), 0);
    d->dir.Close();
    return result;
}

void FileBeingWritten::Abandon()
{
    d->Drop();
}

WriteResult WriteFileInside(const QString &path, const QByteArray &bytes, const QString &folder,
                            const ReadBack &readBack)
{
    FileBeingWritten file;
    if (WriteResult opened = file.Open(path, folder); !opened.Ok())
        return opened;
    if (!file.Write(bytes.constData(), bytes.size())) {
        const int error = errno;
        file.Abandon();
        return FailedWith(error, path);
    }
    if (readBack) {
        // What the file holds now is what its reader will meet: read back
        // from the file itself, not from the bytes meant for it.
        QByteArray written;
        int error = 0;
        if (!ReadBackAll(file.Descriptor(), &written, &error)) {
            file.Abandon();
            return FailedWith(error, path);
        }
        if (ReadBackFault fault = readBack(written); fault.Any()) {
            file.Abandon();
            WriteResult refused = Failed(WriteFault::ReadsBackDifferent, path,
                                         QStringLiteral("read back, it would not be what was saved: ") + fault.log);
            refused.readBack = std::move(fault);
            return refused;
        }
    }
    return file.Commit();
}

WriteResult WriteDataFile(const QString &path, const QByteArray &bytes, const ReadBack &readBack)
{
    return WriteFileInside(path, bytes, DataFolder(), readBack);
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

WriteResult RenameFileInside(const QString &from, const QString &to, const QString &folder, FileThere there)
{
    Descriptor fromDir, toDir;
    QByteArray fromName, toName;
    if (WriteResult opened = OpenFolderOf(from, RuleFolder(from, folder), fromDir, &fromName); !opened.Ok())
        return opened;
    if (WriteResult opened = OpenFolderOf(to, RuleFolder(to, folder), toDir, &toName); !opened.Ok())
        return opened;
    struct stat existing {};
    if (::fstatat(fromDir.Get(), fromName.constData(), &existing, AT_SYMLINK_NOFOLLOW) != 0)
        return FailedWith(errno, from);
    if (S_ISLNK(existing.st_mode))
        return Failed(WriteFault::Link, from, LinkRefusal());
    if (!S_ISREG(existing.st_mode))
        return Failed(WriteFault::Other, from, QStringLiteral("is not a plain file"));
    if (there == FileThere::Replaced)
        return ::renameat(fromDir.Get(), fromName.constData(), toDir.Get(), toName.constData()) == 0
                   ? WriteResult{}
                   : FailedWith(errno, to);
    // Never over a file of the new name, also one made in the meantime: the
    // system refuses the rename itself when the name is taken.
    if (::renameat2(fromDir.Get(), fromName.constData(), toDir.Get(), toName.constData(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno == EEXIST)
        return Failed(WriteFault::Other, to, QStringLiteral("a file of that name is there already; nothing is renamed"));
    if (errno != EINVAL && errno != ENOSYS)
        return FailedWith(errno, to);
    // A file system that cannot rename without replacing: a second name
    // made (refused when taken), then the old one dropped.
    if (::linkat(fromDir.Get(), fromName.constData(), toDir.Get(), toName.constData(), 0) != 0)
        return errno == EEXIST ? Failed(WriteFault::Other, to,
                                        QStringLiteral("a file of that name is there already; nothing is renamed"))
                               : FailedWith(errno, to);
    if (::unlinkat(fromDir.Get(), fromName.constData(), 0) != 0) {
        const int error = errno;
        ::unlinkat(toDir.Get(), toName.constData(), 0);
        return FailedWith(error, from);
    }
    return {};
}

void ClearLeftTemporaries(const QString &folder, bool withSubfolders)
{
    // Deeper than any folder the program makes in its data folder.
    constexpr int kDepth = 16;
    if (folder.isEmpty())
        return;
    const Descriptor dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ClearStaleTemporaries(dir.Get(), withSubfolders ? kDepth : 0);
}

bool IsWriteTemporaryName(const QString &name)
{
    return IsOwnTemporary(QFile::encodeName(name).constData());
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
    // A file of several names (a hard link) is a file that may lie anywhere:
    // what is appended to it would be appended there.
    if (opened.st_nlink != 1)
        return Failed(WriteFault::Link, path,
                      QStringLiteral("has other names (hard links) that may lie anywhere; nothing is appended to it"));
    int error = 0;
    if (!WriteAll(fd, bytes.constData(), bytes.size(), &error))
        return FailedWith(error, path);
    if (!file.Close())
        return FailedWith(errno, path);
    return {};
}

WriteResult CheckFolderInside(const QString &path, const QString &given)
{
    const QString folder = RuleFolder(path, given);
    QString dangling;
    const QString resolved = Resolved(path, &dangling);
    if (!LiesIn(resolved, folder))
        return Failed(WriteFault::Outside, path,
                      QStringLiteral("it leads to %1, outside %2; no folder is made there")
                          .arg(resolved, QDir::cleanPath(folder)));
    // A link that leads nowhere stands where a folder is to be made: the
    // folder cannot be made there, and nothing is made where it points.
    if (!dangling.isEmpty()) {
        const QString target = QFileInfo(dangling).symLinkTarget();
        const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        const QString leads = Resolved(target + absolute.mid(dangling.size()));
        if (!LiesIn(leads, folder))
            return Failed(WriteFault::Outside, path,
                          QStringLiteral("the link %1 leads to %2, outside %3; no folder is made there")
                              .arg(dangling, target, QDir::cleanPath(folder)));
        return Failed(WriteFault::Link, path,
                      QStringLiteral("%1 is a symbolic link to %2, which does not exist; no folder is made through it")
                          .arg(dangling, target));
    }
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
