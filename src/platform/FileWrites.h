#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// The one way the program writes a file. A file is written whole and
// atomically (a temporary file in its own folder, renamed over it), never
// through a symbolic link: the file must not be a link (to a file, or
// dangling), and its folder, every link on its way resolved, must lie inside
// the folder the file belongs in (the data folder for every data file, the
// program folder for the settings file and the log). A file that is there
// already must be one the program may write: a file its owner made
// read-only is refused, not replaced. The checks and the write both act on
// the folder that was opened, so a link planted in the meantime is never
// followed. A temporary file left by a write that was cut short (the program
// killed) is cleared by the next write into its folder, and by
// ClearLeftTemporaries when the program opens its folders.
//
// A data file's writer hands its reader to the write (ReadBack): the file is
// written to its temporary file, read back from there by that reader, and
// put in place only when it reads back as what the writer meant. A file that
// would read back different, or not at all, is not written: the old file
// stays as it was, and the result names the field that would have changed.

// Why a file was not written.
enum class WriteFault {
    None,
    Link,        // the file is a symbolic link: nothing is written through it
    Outside,     // its real folder lies outside the folder it belongs in
    NoFolder,    // its folder does not exist
    NotWritable, // its folder or the file may not be written
    DiskFull,    // no room is left (or a size limit is reached)
    ReadsBackDifferent, // read back, it would not give what was meant (WriteResult::readBack says where)
    Other,       // anything else: the system's words are in the error text
};

// Where a file about to be written would read back other than its writer
// meant: the reader refuses the text (`refusal`, in the user's words), or a
// line or one of its fields would come back different (`line` and `field`
// from 1, `value` what the writer meant there). Nothing when it reads back
// as meant.
struct ReadBackFault {
    int line = 0;     // the line of the text meant; 0 when none is named
    int field = 0;    // the field of that line; 0 for the whole line
    QString value;    // what the writer meant there
    QString refusal;  // why the reader would refuse the file, in the user's words
    QString log;      // all of it in the log's words
    bool Any() const { return line > 0 || !refusal.isEmpty() || !log.isEmpty(); }
};

struct WriteResult {
    WriteFault fault = WriteFault::None;
    QString error; // for the log: the path and why, in the system's words
    ReadBackFault readBack; // for WriteFault::ReadsBackDifferent: where
    bool Ok() const { return fault == WriteFault::None; }
    explicit operator bool() const { return Ok(); }
    // A refusal the next save meets again until the folder is mended.
    bool Lasting() const { return fault == WriteFault::Link || fault == WriteFault::Outside; }
};

// A file that could not be written, and why (WriteFault::Other when the
// caller knows no more than that it failed).
struct FileNotSaved {
    FileNotSaved(QString path, WriteFault fault = WriteFault::Other) : path(std::move(path)), fault(fault) {}
    FileNotSaved(QString path, const WriteResult &result)
        : path(std::move(path)), fault(result.fault), readBack(result.readBack)
    {
    }
    QString path;
    WriteFault fault;
    ReadBackFault readBack;
};

// A file a writer would not write for reasons of its own (no text to save,
// no valid name...), with the log's words.
inline WriteResult NotWritten(QString error)
{
    return {WriteFault::Other, std::move(error)};
}

// The data folder every data file lies in: the program's data root when it
// is set, else the program folder's DATA. The data root is read through the
// function the program's state registers (it lives above this layer).
QString DataFolder();
void SetDataFolderSource(QString (*source)());

// A file's reader as its writer hands it to the write: what it makes of the
// bytes about to be put in place, against what the writer meant.
using ReadBack = std::function<ReadBackFault(const QByteArray &bytes)>;

// Writes `bytes` as the whole file `path` when its real folder lies inside
// `folder`. An empty `folder` stands for a file the user chose: inside the
// data folder when it was chosen there, else in any folder (the user chose
// it), with the link rule only. An existing file keeps its permissions.
// With `readBack`, the bytes are read back from the file written before it
// is put in place, and it is put in place only when the reader finds them
// as meant (WriteFault::ReadsBackDifferent otherwise).
WriteResult WriteFileInside(const QString &path, const QByteArray &bytes, const QString &folder,
                            const ReadBack &readBack = {});
// The same for a data file: inside DataFolder().
WriteResult WriteDataFile(const QString &path, const QByteArray &bytes, const ReadBack &readBack = {});

// Copies the file `from` (wherever it lies) to `to` under the rules above.
WriteResult CopyFileInside(const QString &from, const QString &to, const QString &folder);

// What a rename does with a file that has the new name already.
enum class FileThere {
    Kept,     // the rename is refused, nothing changed
    Replaced, // the file (or a link) of that name gives way in the same step
};

// Gives the plain file `from` the name `to` (in its folder or another), both
// folders lying inside `folder` as above: never a link in either place, and
// never over a file that is there unless `there` says it is replaced (a link
// of the new name is then replaced itself, never followed).
WriteResult RenameFileInside(const QString &from, const QString &to, const QString &folder,
                             FileThere there = FileThere::Kept);

// Clears, in `folder` and (withSubfolders) every folder below it, never
// through a link, the temporary files that writes cut short left behind (the
// program killed mid-save): only files of the write path's own temporary
// names that no write under way holds. Files of other names stay, whatever
// they are. The program calls it on the folders it opens: its own folder and
// the data folder at start-up, a data folder chosen in the options.
void ClearLeftTemporaries(const QString &folder, bool withSubfolders = true);
// Whether a file name is one of the write path's temporary names.
bool IsWriteTemporaryName(const QString &name);

// A file written piece by piece under the same rules (a video as it is
// encoded): Open checks the file and its folder and makes the temporary file
// beside it, the caller writes through Descriptor() (and may seek in it),
// and Commit puts the whole file in place. Until then a file of the name
// stays as it was; Abandon, or the end of an unfinished one, drops the
// temporary file.
class FileBeingWritten
{
public:
    FileBeingWritten();
    ~FileBeingWritten();
    FileBeingWritten(const FileBeingWritten &) = delete;
    FileBeingWritten &operator=(const FileBeingWritten &) = delete;

    // `folder` as for WriteFileInside.
    WriteResult Open(const QString &path, const QString &folder);
    bool IsOpen() const;
    int Descriptor() const; // -1 when none is open
    // Writes `size` bytes at the current place; false with errno set.
    bool Write(const char *data, qint64 size);
    WriteResult Commit();
    void Abandon();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Appends `bytes` to `path` (made when missing) under the same rules, as the
// log is written: never through a link, only to a plain file of one name (a
// hard link would write a file that may lie anywhere).
WriteResult AppendFileInside(const QString &path, const QByteArray &bytes, const QString &folder);

// Whether the folder `path` lies inside `folder` once every link on its way
// that exists is resolved (the parts still to be made as they are written):
// no folder is made through a link that leads out of it. A link on its way
// that leads nowhere is refused for what it is (WriteFault::Link, or
// Outside when where it points lies outside): no folder is made through it.
// An empty `folder` stands for a folder the user chose, as above.
WriteResult CheckFolderInside(const QString &path, const QString &folder);
// Makes the folder `path` with its missing parents after that check.
WriteResult MakeFolderInside(const QString &path, const QString &folder);
