#pragma once
#include <QString>
#include <QStringView>

#include <system_error>

// The one gate through which a name typed by the user or read from a data
// file becomes part of a path (a team, season, rival or profile folder, a
// file name). A valid name is not empty, does not begin with "." (so it is
// never "." or "..", and no folder the program makes is hidden), holds no
// control character and none of / \ : * ? " < > |.
bool IsValidPathName(const QString &name);
// The characters besides the control characters that no valid name holds.
inline constexpr QStringView kPathNameRefused = u"/\\:*?\"<>|";

// The name the program gives its own copy of a file the user chose (a
// crest, a logo, a photo kept in a data folder), which the data files then
// name: every record that names it must hold it whole. So the file's own
// name, blanks trimmed at its ends (the readers trim a stored name), with
// "_" in place of each character that a path part cannot hold, that
// separates what a record holds (";", "$", "&", "#"), or that the files'
// code page cannot hold; a leading "." becomes "_" too. A name that needs
// none of this is itself. It names new copies only: a name a file holds
// already keeps its meaning. Empty for an empty name.
QString CopiedFileName(const QString &name);

// The longest file or folder name the file systems take, in bytes of its
// encoded form; a name (with its extension) must fit it.
inline constexpr int kMaxNameBytes = 255;
bool FitsNameLength(const QString &name);

// Why a folder could not be made (Outside: a link would lead it out of the
// data folder).
// Why a folder could not be made: Link when a link that leads nowhere
// stands on its way (nothing is made through it).
enum class FolderFailure { None, NameTooLong, NotWritable, Outside, Link, Other };
// The reason a system error stands for.
FolderFailure FolderFailureFor(std::error_code error);
// Makes the folder `path` of the data folder with its missing parents
// (nothing to do when it is a folder already), never through a link that
// leads out of the data folder (FileWrites.h). On failure says why; `detail`
// gets the path and the system's own words for the log.
FolderFailure MakeFolderPath(const QString &path, QString *detail = nullptr);

// A path read from a data file as the program writes paths: every "\"
// becomes "/".
QString NormalizeStoredPath(const QString &path);

// The last part of a stored path (after the last "/" or "\"), the whole text
// when it has no separator.
QString FileNamePart(const QString &path);

// A picture or file named in a data file that must lie in a known folder:
// the folder + the stored name's file-name part (blanks trimmed), or empty
// when that part is no valid name.
QString FileInFolder(const QString &folder, const QString &storedName);

// True when `path` lies inside `folder` (strictly below it) once both are
// made absolute and cleaned of "." and ".." parts; symbolic links are
// resolved when the paths exist. Folders are deleted or renamed only after
// this check.
bool LiesInsideFolder(const QString &path, const QString &folder);
