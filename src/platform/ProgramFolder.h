#pragma once
#include <QString>

// The program folder: where the settings file, the error log and DATA live.
// LUMORA_HOME wins (tests always set it); else the executable's folder when
// it is writable; else the per-user application data folder. The result ends
// with "/" and is created when missing.
QString ProgramFolder();

// Path of the running program file (argument 0 resolved), used for its
// last-write date and as the identity of the cross-process log lock.
QString ProgramFilePath();
