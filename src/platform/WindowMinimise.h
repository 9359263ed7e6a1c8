#pragma once
#include <QByteArray>
#include <QList>

class QWidget;

// Whether a window manager runs on the X display `display` (as in $DISPLAY):
// a client holds SubstructureRedirect on the root window of its first screen.
// Every X window manager takes that redirect to manage the windows, only one
// client can hold it, and it goes with the client, so the answer is never
// stale. Asked on a connection of its own, with the server grabbed while the
// redirect is tried and given back, so no other client's window is held up
// meanwhile. False when the display cannot be reached.
bool WindowManagerRunsOn(const QByteArray &display);

// Whether a window of the program can be minimised where it runs: on X only
// while a window manager runs (without one, nothing would go down on screen
// and Qt would still hold the window as minimised); on every other platform
// the platform minimises.
bool WindowsCanMinimise();

// Minimises `windows` where that can happen (see above) and says whether it
// did; without it every window is left as it is.
bool MinimiseWindows(const QList<QWidget *> &windows);
