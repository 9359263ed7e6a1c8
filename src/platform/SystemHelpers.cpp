#include "platform/SystemHelpers.h"

#include "platform/FileWrites.h"
#include "platform/SafeNames.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>
#include <QPixmapCache>
#include <QTimer>

#include <malloc.h>

void TrimWorkingSet()
{
    // The style keeps its small pictures (arrows, frames) under each palette
    // they were drawn with; a window that changes its colours (a mode switch,
    // a highlight) leaves pictures under palettes that are gone and would
    // never be drawn again. They go here, before the heap is given back.
    if (QCoreApplication::instance() && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QPixmapCache::clear();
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

QString CopyFileInto(const QString &file, const QString &folder, QString *error, const QString &targetName,
                     WriteFault *fault)
{
    if (fault)
        *fault = WriteFault::None;
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    const auto refused = [&](const WriteResult &written) {
        if (fault)
            *fault = written.fault;
        return fail(written.error);
    };
    const QFileInfo source(file);
    if (!source.isFile())
        return fail(QStringLiteral("no such file: ") + file);
    // A name every record that names the copy holds whole.
    const QString name = CopiedFileName(targetName.isEmpty() ? source.fileName() : targetName);
    if (!IsValidPathName(name))
        return fail(QStringLiteral("invalid file name: ") + name);
    const QString dir = QDir::cleanPath(folder);
    const QString target = dir + u'/' + name;
    // Chosen from the folder itself: nothing to copy.
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == source.canonicalFilePath())
        return target;
    if (const WriteResult made = MakeFolderInside(dir, DataFolder()); !made)
        return refused(made);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return fail(in.errorString());
    if (const WriteResult written = WriteDataFile(target, bytes); !written)
        return refused(written);
    return target;
}
