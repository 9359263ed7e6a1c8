#pragma once
#include <QByteArray>

#include <thread>

struct xcb_connection_t;

// Finds the desktop's session bus, when none is named in the environment,
// while Qt connects to the display. Qt's accessibility bridge connects to the
// bus when the first widget shows, and waits for it; without a bus named, the
// bus library asks `dbus-launch --autolaunch` for one, and it starts the
// launcher by forking the whole program: the program then pays a copy for
// every page it writes, the very pages Qt is setting up on the way to the
// first window. Here, on a thread of its own, the bus is looked up where the
// launcher keeps it on the display, and only when none is there is the
// launcher started, spawned without a copy of the program; what either gives
// names the bus in the environment before the first window shows, where the
// bus library takes it as if the desktop had named it. When the bus library
// would not ask the launcher (no display, a bus at $XDG_RUNTIME_DIR/bus, no
// machine id), nothing is looked up or started.
class SessionBusWarmUp
{
public:
    SessionBusWarmUp();
    // `launcher`: the program asked in place of the system's dbus-launch.
    explicit SessionBusWarmUp(const QByteArray &launcher);
    ~SessionBusWarmUp();
    SessionBusWarmUp(const SessionBusWarmUp &) = delete;
    SessionBusWarmUp &operator=(const SessionBusWarmUp &) = delete;

    // Waits for the look-up or the launcher's answer (a few seconds at most)
    // and names the bus found in the environment. Called on the main thread
    // before the first window shows, while no other thread reads the
    // environment; at once when nothing was begun or on later calls.
    void Finish();

private:
    std::thread m_thread;
    QByteArray m_address;
    // The look-up's connection to the display, kept until Finish(): the X
    // server starts afresh when its last client leaves, and a connection the
    // application makes meanwhile fails.
    xcb_connection_t *m_display = nullptr;
};

// The bus address in dbus-launch's answer given --binary-syntax: the text up
// to its first NUL (a process id and a window id follow); empty when the
// answer holds none.
QByteArray LaunchedBusAddress(const QByteArray &answer);

// The bus a launcher has already started on the X display of `display` for
// `user` on the machine `machineId`, found as the launcher itself finds it:
// the owner of the selection _DBUS_SESSION_BUS_SELECTION_<user>_<machine id>
// keeps the address in its _DBUS_SESSION_BUS_ADDRESS property. Empty when
// none is kept there or the connection has failed.
QByteArray BusKeptOnDisplay(xcb_connection_t *display, const QByteArray &user, const QByteArray &machineId);
