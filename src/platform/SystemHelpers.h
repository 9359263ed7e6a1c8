#pragma once
#include <QDateTime>
#include <QString>

// Returns freed heap memory to the system after a dialog closes (the Linux
// counterpart of trimming the process working set).
void TrimWorkingSet();

// Waits the given milliseconds while pending events keep being processed, so
// that the windows stay responsive during short waits without a timer.
void DelayWithMessages(int milliseconds);

// The file's creation, last-access and last-write times as local date-times.
// Where the file system keeps no creation time, the last-write time stands
// for it. False, and three invalid date-times, when the file cannot be opened.
bool GetFileDates(const QString &path, QDateTime *created, QDateTime *accessed, QDateTime *written);
