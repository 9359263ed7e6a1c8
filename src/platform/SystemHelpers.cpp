#include "platform/SystemHelpers.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <malloc.h>

void TrimWorkingSet()
{
    malloc_trim(0);
}

void DelayWithMessages(int milliseconds)
{
    // A local event loop sleeps between events: as responsive as a busy
    // loop of processEvents, without its load on the processor.
    QEventLoop loop;
    QTimer::singleShot(qMax(0, milliseconds), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool GetFileDates(const QString &path, QDateTime *created, QDateTime *accessed, QDateTime *written)
{
    *created = *accessed = *written = QDateTime();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QFileInfo info(path);
    *written = info.lastModified();
    *accessed = info.lastRead();
    *created = info.birthTime().isValid() ? info.birthTime() : *written;
    return true;
}
