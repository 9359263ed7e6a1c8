#pragma once
#include "platform/WarmUpThread.h"

// Looks for the desktop's session bus, when none is named in the
// environment, on a thread of its own begun as the program starts. Qt's
// accessibility bridge connects to the bus when the first widget shows, and
// waits for it: without a bus named, that means starting `dbus-launch` to
// look for one, which kept the splash from the screen longer than the splash
// takes to build. Begun before the application connects to the display (the
// launcher's fork then copies the least), the connection is made by the time
// a window shows, and the bridge takes it as it is. Made on the thread that
// goes on to make the application.
class SessionBusWarmUp : public WarmUpThread
{
public:
    SessionBusWarmUp();
};
