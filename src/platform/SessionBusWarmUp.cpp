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
    m_thread = std::thread([] { QDBusConnection::sessionBus(); });
}

SessionBusWarmUp::~SessionBusWarmUp()
{
    Wait();
}

void SessionBusWarmUp::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
