#include "app/ErrorLog.h"

#include "platform/Cp1252.h"
#include "platform/FileWrites.h"
#include "platform/ProgramFolder.h"
#include "app/Version.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>

#include <cstdlib>
#include <mutex>
#include <thread>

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

namespace {

QString LogLine(const QString &message)
{
    return LogVersionText() + QStringLiteral(" [")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd, HH:mm")) + QStringLiteral("] [")
        + QChar(kRunLetter) + QStringLiteral("] ") + message;
}

void AppendLine(const QString &path, const QString &line)
{
    try {
        // Cross-process lock: the size test, the rotation and the append all
        // happen while it is held, so no line is lost between them.
        QLockFile lock(path + QStringLiteral(".lock"));
        lock.setStaleLockTime(10000);
        if (!lock.lock())
            return;

        const QString folder = QFileInfo(path).absolutePath();
        const QFileInfo log(path);
        if (log.exists() && log.size() > kErrorLogRotateSize) {
            // The older generation gives way in the same step: no moment
            // without one, and never a link moved or followed.
            RenameFileInside(path, path + QStringLiteral(".1"), folder, FileThere::Replaced);
        }
        // Never through a link planted in the log's place, nor into a pipe.
        QByteArray bytes = ToCp1252(line);
        bytes += "\r\n";
        AppendFileInside(path, bytes, folder);
        lock.unlock();
    } catch (...) {
        // The log never raises.
    }
}

// The line being written in the background, if any: later lines wait for it.
class BackgroundLine
{
public:
    void Start(const QString &path, const QString &line)
    {
        std::lock_guard guard(m_mutex);
        if (m_thread.joinable())
            m_thread.join();
        m_thread = std::thread([path, line] { AppendLine(path, line); });
    }
    void Wait()
    {
        std::lock_guard guard(m_mutex);
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::thread m_thread;
};

BackgroundLine &Background()
{
    // Never destroyed, so that a line written as the program ends still
    // finds it; the program's end waits for the line in hand.
    static BackgroundLine *line = [] {
        auto *made = new BackgroundLine;
        std::atexit([] { Background().Wait(); });
        return made;
    }();
    return *line;
}

} // namespace

void WriteLog(const QString &message)
{
    try {
        const QString line = LogLine(message), path = ErrorLogPath();
        Background().Wait();
        AppendLine(path, line);
    } catch (...) {
        // The log never raises.
    }
}

void WriteLogInBackground(const QString &message)
{
    try {
        Background().Start(ErrorLogPath(), LogLine(message));
    } catch (...) {
        // The log never raises; a line that cannot be handed over is written here.
        WriteLog(message);
    }
}
