#include "platform/SessionBusWarmUp.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The time the launcher is given to answer: it starts a bus when none runs.
constexpr auto kAnswerLimit = std::chrono::seconds(5);

// The machine id the bus library names the launcher, from where it reads it.
QByteArray MachineId()
{
    for (const char *path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        QFile f(QString::fromLatin1(path));
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray id = f.readAll().trimmed();
            if (!id.isEmpty())
                return id;
        }
    }
    return {};
}

// Whether the bus library finds a bus without the launcher: the user's own
// socket at $XDG_RUNTIME_DIR/bus.
bool UserBusSocketExists()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return false;
    struct stat st {};
    const QByteArray path = runtime + "/bus";
    return ::stat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

} // namespace

QByteArray LaunchedBusAddress(const QByteArray &answer)
{
    const qsizetype end = answer.indexOf('\0');
    return end > 0 ? answer.left(end) : QByteArray();
}

SessionBusWarmUp::SessionBusWarmUp()
    // Where the bus library itself runs it from, never a program found on
    // the search path.
    : SessionBusWarmUp(QFileInfo::exists(QStringLiteral("/usr/bin/dbus-launch")) ? QByteArrayLiteral("/usr/bin/dbus-launch")
                                                                                  : QByteArray())
{
}

SessionBusWarmUp::SessionBusWarmUp(const QByteArray &launcher)
{
    if (!launcher.startsWith('/') || !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        || qEnvironmentVariableIsEmpty("DISPLAY") || UserBusSocketExists())
        return;
    const QByteArray id = MachineId();
    if (id.isEmpty())
        return;
    int answer[2];
    if (::pipe2(answer, O_CLOEXEC) != 0)
        return;
    // The launcher's answer on its output; nothing for it to read, and its
    // complaints go nowhere, as the bus library has them.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, answer[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QByteArray program = launcher;
    QByteArray autolaunch = "--autolaunch=" + id;
    QByteArray binary = "--binary-syntax", closeStderr = "--close-stderr";
    char *argv[] = {program.data(), autolaunch.data(), binary.data(), closeStderr.data(), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(answer[1]);
    if (failed) {
        ::close(answer[0]);
        return;
    }
    m_pid = pid;
    m_answer = answer[0];
}

SessionBusWarmUp::~SessionBusWarmUp()
{
    if (m_answer >= 0)
        ::close(m_answer);
    if (m_pid > 0) {
        // A launcher that never answered in time ends with the program.
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

void SessionBusWarmUp::Finish()
{
    if (m_answer < 0)
        return;
    QByteArray answer;
    const auto limit = std::chrono::steady_clock::now() + kAnswerLimit;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now()).count();
        pollfd p{m_answer, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, int(left)) == 0)
            break;
        char buffer[512];
        const ssize_t n = ::read(m_answer, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            // The whole answer: the launcher has ended, or is about to.
            int status = 0;
            if (::waitpid(m_pid, &status, 0) == m_pid) {
                m_pid = -1;
                const QByteArray address = LaunchedBusAddress(answer);
                if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !address.isEmpty())
                    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
            }
            break;
        }
        answer.append(buffer, n);
    }
    // Without an answer in time the bus library asks again itself, as it
    // would have.
    ::close(m_answer);
    m_answer = -1;
}
