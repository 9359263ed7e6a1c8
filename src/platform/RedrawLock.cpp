#include "platform/RedrawLock.h"

#include <QCoreApplication>
#include <QEvent>

void EnableWindowUpdates(QWidget *window)
{
    if (!window)
        return;
    window->setUpdatesEnabled(true);
    // A repaint the window asked for before the lock, and that came while it
    // held, found updates off and painted nothing: the window still counts it
    // as asked for and asks no more, so nothing changed under the lock would
    // reach the screen until something else asked. Ask again.
    QCoreApplication::postEvent(window->window(), new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

RedrawLockGuard::RedrawLockGuard(int &owner, int number, QWidget *window)
    : m_owner(owner), m_number(number), m_window(window)
{
    if (m_owner == 0) {
        if (m_window)
            m_window->setUpdatesEnabled(false);
        m_owner = m_number;
        m_taken = true;
    }
}

RedrawLockGuard::~RedrawLockGuard()
{
    if (m_owner == m_number) {
        EnableWindowUpdates(m_window);
        m_owner = 0;
    }
}

void RedrawLockGuard::BeginPanelDrag(int &owner, QWidget *window)
{
    if (window)
        window->setUpdatesEnabled(false);
    owner = kPanelDrag;
}

void RedrawLockGuard::EndPanelDrag(int &owner, QWidget *window)
{
    owner = 0;
    EnableWindowUpdates(window);
}

int &RedrawLockOwner()
{
    static int owner = 0;
    return owner;
}
