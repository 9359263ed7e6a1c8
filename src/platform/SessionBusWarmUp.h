#pragma once
#include <QByteArray>

#include <sys/types.h>

// Finds the desktop's session bus, when none is named in the environment,
// while Qt connects to the display. Qt's accessibility bridge connects to the
// bus when the first widget shows, and waits for it; without a bus named, the
// bus library asks `dbus-launch --autolaunch` for one, and it starts the
// launcher by forking the whole program: the program then pays a copy for
// every page it writes, the very pages Qt is setting up on the way to the
// first window. Here the launcher is started as the program starts, spawned
// without a copy of the program, and its answer names the bus in the
// environment before the first window shows, where the bus library takes it
// as if the desktop had named it. When the bus library would not ask the
// launcher (no display, a bus at $XDG_RUNTIME_DIR/bus, no machine id),
// nothing is started.
class SessionBusWarmUp
{
public:
    SessionBusWarmUp();
    // `launcher`: the program asked in place of the system's dbus-launch.
    explicit SessionBusWarmUp(const QByteArray &launcher);
    ~SessionBusWarmUp();
    SessionBusWarmUp(const SessionBusWarmUp &) = delete;
    SessionBusWarmUp &operator=(const SessionBusWarmUp &) = delete;

    // Waits for the launcher's answer (a few seconds at most) and names the
    // bus it gives in the environment. Called on the main thread before the
    // first window shows, while no other thread reads the environment; at
    // once when nothing was started or on later calls.
    void Finish();

private:
    pid_t m_pid = -1;
    int m_answer = -1;
};

// The bus address in dbus-launch's answer given --binary-syntax: the text up
// to its first NUL (a process id and a window id follow); empty when the
// answer holds none.
QByteArray LaunchedBusAddress(const QByteArray &answer);
