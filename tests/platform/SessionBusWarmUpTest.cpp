// The session bus looked for as the program starts, when none is named: the
// bus a launcher keeps on the display is taken without asking it again;
// otherwise the bus launcher is asked as the bus library would ask it, and
// only when the library would; its answer names the bus in the environment,
// and a launcher that fails names none.
#include "TestSupport.h"

#include "platform/SessionBusWarmUp.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray MachineIdForTest()
{
    for (const char *path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        QFile f(QString::fromLatin1(path));
        if (f.open(QIODevice::ReadOnly) && !f.readAll().trimmed().isEmpty()) {
            f.seek(0);
            return f.readAll().trimmed();
        }
    }
    return {};
}

// The environment variables the warm-up reads, set for one case and put back after.
class Environment
{
public:
    Environment()
    {
        for (const char *name : kNames)
            m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }
    ~Environment()
    {
        for (const Saved &s : m_saved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    static void Set(const char *name, const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

private:
    static constexpr const char *kNames[] = {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "XDG_RUNTIME_DIR"};
    struct Saved {
        const char *name;
        bool set;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

// A launcher that notes its arguments, answers as dbus-launch does given
// --binary-syntax (the address, a NUL, then a process and a window id), and
// ends with `exitCode`.
QByteArray WriteLauncher(const QTemporaryDir &dir, const QByteArray &address, int exitCode)
{
    const QString path = dir.filePath(QStringLiteral("launcher"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/asked\"\n");
    f.write("printf '" + address + "\\000\\001\\002\\003\\004\\005\\006\\007\\010\\011\\012\\013\\014'\n");
    f.write("exit " + QByteArray::number(exitCode) + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QFile::encodeName(path);
}

// A launcher's bus kept on an X display as dbus-launch keeps it: a window of
// its own owns the user's selection and holds the address.
class KeptBus
{
public:
    KeptBus(const QString &display, const QByteArray &user, const QByteArray &machineId, const QByteArray &address)
        : m_c(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        if (xcb_connection_has_error(m_c))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, Atom("_DBUS_SESSION_BUS_ADDRESS"), XCB_ATOM_STRING, 8,
                            uint32_t(address.size()), address.constData());
        xcb_set_selection_owner(m_c, m_window, Atom("_DBUS_SESSION_BUS_SELECTION_" + user + '_' + machineId),
                                XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }
    ~KeptBus() { xcb_disconnect(m_c); }
    bool Kept() const { return !xcb_connection_has_error(m_c) && m_window != 0; }
    // The launcher gone, and its window with it.
    void Drop()
    {
        xcb_destroy_window(m_c, m_window);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

private:
    xcb_atom_t Atom(const QByteArray &name)
    {
        xcb_intern_atom_reply_t *r =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(name.size()), name.constData()), nullptr);
        const xcb_atom_t atom = r ? r->atom : XCB_ATOM_NONE;
        std::free(r);
        return atom;
    }

    xcb_connection_t *m_c;
    xcb_window_t m_window = 0;
};

} // namespace

TEST(SessionBusWarmUp, TakesTheBusALauncherKeepsOnTheDisplayWithoutAskingIt)
{
    const QByteArray id = MachineIdForTest();
    if (id.isEmpty())
        GTEST_SKIP() << "this machine has no machine id";
    if (!OwnXServer::Available())
        GTEST_SKIP() << "no Xvfb to run an X server";
    OwnXServer server;
    ASSERT_FALSE(server.Display().isEmpty());
    const QByteArray user = ::getpwuid(::getuid())->pw_name;
    const QByteArray display = server.Display().toLocal8Bit();
    // A client of the test's own for the whole case, as the application's
    // is: an X server starts afresh when its last client leaves.
    xcb_connection_t *c = xcb_connect(display.constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    EXPECT_TRUE(BusKeptOnDisplay(c, user, id).isEmpty()) << "no launcher has been at work";
    KeptBus kept(server.Display(), user, id, "unix:path=/tmp/lumora-kept-bus,guid=42");
    ASSERT_TRUE(kept.Kept());
    EXPECT_EQ(BusKeptOnDisplay(c, user, id), "unix:path=/tmp/lumora-kept-bus,guid=42");
    EXPECT_TRUE(BusKeptOnDisplay(c, "someone-else", id).isEmpty());
    EXPECT_TRUE(BusKeptOnDisplay(c, user, "0123456789abcdef").isEmpty());

    // Kept: taken, and the launcher is not asked. Gone: the launcher is asked.
    for (const bool gone : {false, true}) {
        if (gone)
            kept.Drop();
        const Environment environment;
        Environment::Set("DBUS_SESSION_BUS_ADDRESS", QByteArray());
        Environment::Set("DISPLAY", display);
        Environment::Set("XDG_RUNTIME_DIR", QByteArray());
        const QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        SessionBusWarmUp bus(WriteLauncher(dir, "unix:path=/tmp/lumora-launched-bus", 0));
        bus.Finish();
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"),
                  gone ? "unix:path=/tmp/lumora-launched-bus" : "unix:path=/tmp/lumora-kept-bus,guid=42");
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("asked"))), gone);
    }
    xcb_disconnect(c);
}

TEST(SessionBusWarmUp, TakesTheAddressUpToTheFirstNul)
{
    const struct {
        QByteArray answer, address;
    } cases[] = {
        {QByteArray("unix:path=/tmp/dbus-x,guid=ab\0\x12\x34\0\0\x56\0\0\0\0\0\0\0", 42), "unix:path=/tmp/dbus-x,guid=ab"},
        {QByteArray("unix:abstract=/tmp/y\0", 21), "unix:abstract=/tmp/y"},
        {QByteArray("\0\x12\x34\0\0", 5), QByteArray()},
        {QByteArray("unix:path=/tmp/cut-short"), QByteArray()},
        {QByteArray(), QByteArray()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LaunchedBusAddress(c.answer), c.address) << c.answer.toHex().constData();
}

TEST(SessionBusWarmUp, NamesTheBusTheLauncherGivesAndNoneWhenItFails)
{
    const QByteArray id = MachineIdForTest();
    if (id.isEmpty())
        GTEST_SKIP() << "this machine has no machine id";
    const struct {
        int exitCode;
        QByteArray named;
    } cases[] = {{0, "unix:path=/tmp/lumora-test-bus,guid=0123"}, {1, QByteArray()}};
    for (const auto &c : cases) {
        const Environment environment;
        Environment::Set("DBUS_SESSION_BUS_ADDRESS", QByteArray());
        Environment::Set("DISPLAY", ":97");
        Environment::Set("XDG_RUNTIME_DIR", QByteArray());
        const QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        SessionBusWarmUp bus(WriteLauncher(dir, "unix:path=/tmp/lumora-test-bus,guid=0123", c.exitCode));
        bus.Finish();
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), c.named) << "launcher ending with " << c.exitCode;
        QFile asked(dir.filePath(QStringLiteral("asked")));
        ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
        EXPECT_EQ(asked.readAll().trimmed(), "--autolaunch=" + id + " --binary-syntax --close-stderr");
        bus.Finish();
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), c.named);
    }
}

TEST(SessionBusWarmUp, AsksNoLauncherWhereTheBusLibraryWouldNot)
{
    const QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // The user's bus socket, as a desktop session provides it.
    const QByteArray socketPath = QFile::encodeName(runtime.filePath(QStringLiteral("bus")));
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    const struct {
        const char *why;
        QByteArray named, display, runtime;
    } cases[] = {
        {"a bus named", "unix:path=/tmp/named-bus", ":97", QByteArray()},
        {"no display", QByteArray(), QByteArray(), QByteArray()},
        {"the user's bus socket", QByteArray(), ":97", QFile::encodeName(runtime.path())},
    };
    for (const auto &c : cases) {
        const Environment environment;
        Environment::Set("DBUS_SESSION_BUS_ADDRESS", c.named);
        Environment::Set("DISPLAY", c.display);
        Environment::Set("XDG_RUNTIME_DIR", c.runtime);
        const QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        SessionBusWarmUp bus(WriteLauncher(dir, "unix:path=/tmp/lumora-test-bus", 0));
        bus.Finish();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("asked")))) << c.why;
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), c.named) << c.why;
    }
    ::close(s);
}
