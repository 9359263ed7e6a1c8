#pragma once
#include "platform/WarmUpThread.h"

// Reads the system's font configuration (its files and caches) on a thread of
// its own. Begun before the application connects to the display, it is done
// by the time the first window draws text, which would otherwise read it
// then, on the way to the first window. Reading it twice is harmless, only
// slower: Wait() before the first text keeps the drawing from reading it
// again meanwhile.
class FontWarmUp : public WarmUpThread
{
public:
    FontWarmUp();
};
