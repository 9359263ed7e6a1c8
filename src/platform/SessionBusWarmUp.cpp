#include "platform/SessionBusWarmUp.h"

#include <QFile>
#include <QFileInfo>

#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// The user name the launcher keeps its bus under on the display.
QByteArray UserName()
{
    const passwd *user = ::getpwuid(::getuid());
    return user && user->pw_name ? QByteArray(user->pw_name) : QByteArray();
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

// Runs the launcher as the bus library would and returns the address of its
// answer; empty when it fails or gives none within the limit (a launcher
// still at work then is ended). `environment` is the program's, copied when
// it started: the launcher gets it as it was, whatever Qt sets meanwhile.
QByteArray AskLauncher(const QByteArray &launcher, const QByteArray &machineId, std::vector<std::string> environment)
{
    int answer[2];
    if (::pipe2(answer, O_CLOEXEC) != 0)
        return {};
    // The launcher's answer on its output; nothing for it to read, and its
    // complaints go nowhere, as the bus library has them.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, answer[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QByteArray program = launcher;
    QByteArray autolaunch = "--autolaunch=" + machineId;
    QByteArray binary = "--binary-syntax", closeStderr = "--close-stderr";
    char *argv[] = {program.data(), autolaunch.data(), binary.data(), closeStderr.data(), nullptr};
    std::vector<char *> envp;
    for (std::string &e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(answer[1]);
    if (failed) {
        ::close(answer[0]);
        return {};
    }

    QByteArray text;
    bool ended = false;
    const auto limit = std::chrono::steady_clock::now() + kAnswerLimit;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now()).count();
        pollfd p{answer[0], POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, int(left)) == 0)
            break;
        char buffer[512];
        const ssize_t n = ::read(answer[0], buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            // The whole answer: the launcher has ended, or is about to.
            ended = true;
            break;
        }
        text.append(buffer, n);
    }
    ::close(answer[0]);
    // Without an answer in time the bus library asks again itself, as it
    // would have.
    if (!ended)
        ::kill(pid, SIGTERM);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return LaunchedBusAddress(text);
}

} // namespace

QByteArray LaunchedBusAddress(const QByteArray &answer)
{
    const qsizetype end = answer.indexOf('\0');
    return end > 0 ? answer.left(end) : QByteArray();
}

QByteArray BusKeptOnDisplay(xcb_connection_t *c, const QByteArray &user, const QByteArray &machineId)
{
    if (!c || xcb_connection_has_error(c) || user.isEmpty() || machineId.isEmpty())
        return {};
    const QByteArray selectionName = "_DBUS_SESSION_BUS_SELECTION_" + user + '_' + machineId;
    const QByteArray addressName = "_DBUS_SESSION_BUS_ADDRESS";
    // Atoms that were never made mean no launcher has been at work here.
    const xcb_intern_atom_cookie_t selectionCookie =
        xcb_intern_atom(c, 1, uint16_t(selectionName.size()), selectionName.constData());
    const xcb_intern_atom_cookie_t addressCookie = xcb_intern_atom(c, 1, uint16_t(addressName.size()), addressName.constData());
    xcb_intern_atom_reply_t *selection = xcb_intern_atom_reply(c, selectionCookie, nullptr);
    xcb_intern_atom_reply_t *property = xcb_intern_atom_reply(c, addressCookie, nullptr);
    QByteArray address;
    if (selection && property && selection->atom != XCB_ATOM_NONE && property->atom != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t *owner =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection->atom), nullptr);
        if (owner && owner->owner != XCB_WINDOW_NONE) {
            // As the launcher reads it: a string of at most 4 KB, whole.
            xcb_get_property_reply_t *value = xcb_get_property_reply(
                c, xcb_get_property(c, 0, owner->owner, property->atom, XCB_ATOM_STRING, 0, 1024), nullptr);
            if (value && value->type == XCB_ATOM_STRING && value->format == 8 && value->bytes_after == 0) {
                // Up to a NUL, should the property hold one.
                const char *text = static_cast<const char *>(xcb_get_property_value(value));
                address = QByteArray(text, qstrnlen(text, uint(xcb_get_property_value_length(value))));
            }
            std::free(value);
        }
        std::free(owner);
    }
    std::free(selection);
    std::free(property);
    return address;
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
    std::vector<std::string> environment;
    for (char **e = environ; *e; ++e)
        environment.emplace_back(*e);
    m_thread = std::thread([this, launcher, id, environment = std::move(environment), display = qgetenv("DISPLAY"),
                            user = UserName()]() mutable {
        m_display = xcb_connect(display.constData(), nullptr);
        m_address = BusKeptOnDisplay(m_display, user, id);
        if (m_address.isEmpty())
            m_address = AskLauncher(launcher, id, std::move(environment));
    });
}

SessionBusWarmUp::~SessionBusWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_display)
        xcb_disconnect(m_display);
}

void SessionBusWarmUp::Finish()
{
    if (!m_thread.joinable())
        return;
    m_thread.join();
    if (!m_address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
    // The application is connected by now: leaving the display no longer
    // makes it start afresh under it.
    xcb_disconnect(m_display);
    m_display = nullptr;
}
