// The session bus looked for as the program starts, when none is named: the
// bus launcher is asked as the bus library would ask it, and only when the
// library would; its answer names the bus in the environment, and a launcher
// that fails names none.
#include "platform/SessionBusWarmUp.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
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

} // namespace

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
