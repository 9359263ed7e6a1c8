#pragma once
#include <QString>
#include <QStringList>

// What the user is told when data files could not be written: text 8722,
// the files one a line (as the system writes paths), then text 8723: what
// they were to hold is kept, and a later save writes it. The reason itself
// goes to the log; the caller writes it there.
QString FilesNotSavedMessage(const QStringList &paths);

// The warning box with that message.
void TellFilesNotSaved(const QStringList &paths);

// For a file written again and again without the user asking (a timer, the
// automatic saves of options and settings): the box is shown once, and again
// only after a save of that file has succeeded (FileSavedAgain).
void TellFileNotSavedOnce(const QString &path);
void FileSavedAgain(const QString &path);
