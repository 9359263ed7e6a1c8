#include "platform/SessionBusWarmUp.h"

#include <QDBusConnection>
#include <QThread>

SessionBusWarmUp::SessionBusWarmUp()
{
    // With a bus named, connecting is quick, and a thread for it costs more
    // than it saves.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // Qt takes the first thread that meets it for the main thread: this one,
    // not the thread below, whatever comes first.
    QThread::currentThread();
    Begin([] { QDBusConnection::sessionBus(); });
}
