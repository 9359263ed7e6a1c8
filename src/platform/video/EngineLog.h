#pragma once
// Lines the video engine has for the program's error log, which lies above
// the engine: the program names where they go (its log) at start-up; until
// then they go to Qt's warning output. Callable from any thread.
#include <QString>

#include <functional>

void SetEngineLogWriter(std::function<void(const QString &line)> writer);
void WriteEngineLog(const QString &line);
