/*
 * Passes each line to one process-wide writer, or to qWarning while none is set, with a single
 * mutex covering both the swap and the call.
 */
#include "EngineLog.h"

#include <QDebug>

#include <mutex>

namespace {

std::mutex &WriterLock()
{
    static std::mutex lock;
    return lock;
}

std::function<void(const QString &)> &Writer()
{
    static std::function<void(const QString &)> writer;
    return writer;
}

} // namespace

void SetEngineLogWriter(std::function<void(const QString &line)> writer)
{
    std::lock_guard lock(WriterLock());
    Writer() = std::move(writer);
}

void WriteEngineLog(const QString &line)
{
    // Held while the writer runs, so a writer that calls back into either function here would
    // deadlock.
    std::lock_guard lock(WriterLock());
    if (Writer())
        Writer()(line);
    else
        qWarning().noquote() << line;
}
