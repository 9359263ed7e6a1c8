#pragma once
#include <QDateTime>
#include <QString>

#include "platform/FileWrites.h"

// Returns freed heap memory to the system after a dialog closes (the Linux
// counterpart of trimming the process working set), and drops the pictures
// the style cached for the colours windows had before.
void TrimWorkingSet();

// Waits the given milliseconds while pending events keep being processed, so
// that the windows stay responsive during short waits without a timer.
void DelayWithMessages(int milliseconds);

// The file's creation, last-access and last-write times as local date-times.
// Where the file system keeps no creation time, the last-write time stands
// for it. False, and three invalid date-times, when the file cannot be opened.
bool GetFileDates(const QString &path, QDateTime *created, QDateTime *accessed, QDateTime *written);

// Copies a file the user chose into `folder` under its own name made one
// every record holds (CopiedFileName, SafeNames.h), replacing a
// file of that name there (written whole, so a failed copy leaves the old
// one). A file that already lies in `folder` under that name is used where it lies and not
// copied onto itself. Returns the path in `folder`, or empty with the
// reason in *error (a missing or unreadable file, a name that is no valid
// path part, a folder that cannot be written). A `targetName` other than
// empty names the copy instead of the file's own name (made one every
// record holds the same way). The copy is a data
// file: written through the one write path (FileWrites.h), inside the data
// folder, never through a link; *fault says why a copy was not written
// (WriteFault::None when the chosen file could not be read).
QString CopyFileInto(const QString &file, const QString &folder, QString *error = nullptr,
                     const QString &targetName = QString(), WriteFault *fault = nullptr);
