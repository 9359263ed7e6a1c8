#include "app/ErrorLog.h"

#include "platform/Cp1252.h"
#include "platform/ProgramFolder.h"
#include "app/Version.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>

namespace {
// The letter in the third bracket: fixed for every line of every run.
constexpr char kRunLetter = 'L';
} // namespace

QString LogVersionText()
{
    return (QStringLiteral("v.") + QStringLiteral(LUMORA_FILE_VERSION)).left(9);
}

QString ErrorLogPath()
{
    return ProgramFolder() + QStringLiteral("Lumora.log");
}

void WriteLog(const QString &message)
{
    try {
        const QDateTime now = QDateTime::currentDateTime();
        const QString line = LogVersionText() + QStringLiteral(" [")
            + now.toString(QStringLiteral("yyyy/MM/dd, HH:mm")) + QStringLiteral("] [")
            + QChar(kRunLetter) + QStringLiteral("] ") + message;
        const QString path = ErrorLogPath();

        // Cross-process lock: the size test, the rotation and the append all
        // happen while it is held, so no line is lost between them.
        QLockFile lock(path + QStringLiteral(".lock"));
        lock.setStaleLockTime(10000);
        if (!lock.lock())
            return;

        QFile file(path);
        if (file.exists() && file.size() > kErrorLogRotateSize) {
            const QString old = path + QStringLiteral(".1");
            QFile::remove(old);
            file.rename(old);
            file.setFileName(path);
        }
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            QByteArray bytes = ToCp1252(line);
            bytes += "\r\n";
            file.write(bytes);
            file.close();
        }
        lock.unlock();
    } catch (...) {
        // The log never raises.
    }
}
