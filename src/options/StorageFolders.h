#pragma once
#include <QString>
#include <QStringList>

#include <array>

// The storage page of the options window, window-free: three groups (the data
// folder, the default video folder, the default report folder), each of three
// rows of which one is ticked, kept in user-options lines 11 to 22. Row 1 of a
// group is fixed by the program; rows 2 and 3 are folders the user chose.
// Captions are folders with a trailing "/", or "..." for none.

enum class FolderGroup { Data = 0, Videos = 1, Reports = 2 };

// User-options lines of a group: its three rows and the folder chosen.
struct FolderGroupLines {
    int rows[3];
    int chosen;
};
FolderGroupLines LinesOfGroup(FolderGroup group);

// The caption of a row with no folder.
inline const QString kNoFolderCaption = QStringLiteral("...");

// A row's caption from its line: "..." for "0" (or nothing), else the stored
// path ("\" read as "/") with one trailing "/".
QString FolderRowCaption(const QString &line);

// True when the caption names a folder that exists ("..." never does).
bool FolderRowExists(const QString &caption);

// The line a row's caption is stored as: a caption that is an absolute path,
// or holds ":\" or ":/" (a drive folder such as "C:\Videos\", which options
// files may name), is stored with one trailing "/"; "..." and anything else
// are stored as "0".
QString FolderRowLine(const QString &caption);

// A chosen-folder line: the folder with one trailing "/" when it exists,
// else "0".
QString ChosenFolderLine(const QString &folder);

// What a group shows: its row captions and the ticked row (0 to 2).
struct FolderGroupState {
    std::array<QString, 3> rows;
    int ticked = 0;
};

// A group as the page opens it: row 1 given, rows 2 and 3 from their lines;
// row 1 ticked unless the chosen line is not "0" and equals the caption of
// row 2 or 3 whose folder exists.
FolderGroupState InitialFolderGroup(const QStringList &options, FolderGroup group, const QString &row1);

// The folders the program works with.
struct StorageFolders {
    QString dataRoot;     // with a trailing "/"
    QString videoFolder;  // empty = none chosen
    QString reportFolder;
};

// Accept of the storage page: in each group the ticked row becomes the
// group's folder when that folder exists (otherwise the folder stays as it
// was), and lines 11 to 22 are written: 11 the program's own data folder,
// then the rows' lines and each group's chosen-folder line. Returns the
// folders after the commit.
StorageFolders CommitStorageFolders(const std::array<FolderGroupState, 3> &groups, const StorageFolders &current,
                                    QStringList &options, const QString &programFolder);
