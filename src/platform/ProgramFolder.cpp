/*
 * Works out where the program keeps its files and where its executable is. ProgramFolder takes the
 * first candidate that serves, and withSlash gives each result the same form, so a file name can
 * be appended directly.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString withSlash(QString p)
{
    // cleanPath drops a trailing slash except on the root: "/a/" and "/a" both become "/a/", while
    // "/" stays "/".
    p = QDir::cleanPath(p);
    if (!p.endsWith('/'))
        p += '/';
    return p;
}

bool isWritableFolder(const QString &path)
{
    QFileInfo fi(path);
    return fi.isDir() && fi.isWritable();
}
} // namespace

QString ProgramFolder()
{
    const QByteArray env = qgetenv("LUMORA_HOME");
    if (!env.isEmpty()) {
        const QString home = QString::fromLocal8Bit(env);
        QDir().mkpath(home);
        return withSlash(QFileInfo(home).absoluteFilePath());
    }
    // Qt can tell the executable's folder only once the application object exists; before that,
    // this candidate is skipped.
    if (QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        if (isWritableFolder(exeDir))
            return withSlash(exeDir);
    }
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + "/.local/share/Lumora";
    QDir().mkpath(data);
    return withSlash(data);
}

QString ProgramFilePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Linux links this path to the running executable, so no application object is needed.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}
