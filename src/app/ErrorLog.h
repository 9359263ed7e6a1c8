#pragma once
#include <QString>

// The error log "Lumora.log" in the program folder. One line per message:
//   v.1.3.8.1 [2026/12/12, 13:05] [L] message
// The file is opened, appended and closed for every line so that a line
// survives an abnormal end; above 1 MiB it is moved aside to "Lumora.log.1"
// before the next line. Several running copies share the file under a lock
// file beside it. WriteLog never throws and never reports its own failures.
void WriteLog(const QString &message);
// The same on a thread of its own, so that the caller does not wait for the
// disk: the lock file is synced to it, which can take tens of milliseconds
// (the start mark, on the way to the main window). A line written after it
// waits for it, so that the log keeps their order, and so does the
// program's end.
void WriteLogInBackground(const QString &message);

// The nine-character version text that starts every line ("v." + the file
// version, cut to nine characters).
QString LogVersionText();

// Path of the log in the current program folder.
QString ErrorLogPath();

// Size above which the log is rotated (bytes); exactly this size is kept.
constexpr qint64 kErrorLogRotateSize = 0x100000;
