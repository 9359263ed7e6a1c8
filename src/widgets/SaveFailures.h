#pragma once
#include "platform/FileWrites.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the user is told when data files could not be written: text 8722,
// the files one a line (as the system writes paths), each with why, then
// what becomes of what they were to hold: kept, and written at a later save
// (text 8723); or, when a file was refused for what lies in its place (a
// link), kept while the program runs, since every later save would be
// refused the same way. The system's own words go to the log; the caller
// writes them there.
QString FilesNotSavedMessage(const QList<FileNotSaved> &files);

// The warning box with that message.
void TellFilesNotSaved(const QList<FileNotSaved> &files);

// For a file written again and again without the user asking (a timer, the
// automatic saves of options and settings): the box is shown once, and again
// only after a save of that file has succeeded (FileSavedAgain).
void TellFileNotSavedOnce(const FileNotSaved &file);
void FileSavedAgain(const QString &path);

// A picture chosen for a crest, logo or photo that could not be taken into
// the data folder. Its copy refused: that the copy was not made, with why,
// as a warning; the picture itself unreadable (no refusal): text 1049, that
// it could not be loaded.
void TellPictureNotTaken(WriteFault fault);
