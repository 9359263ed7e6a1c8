#include "platform/RedrawLock.h"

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
        if (m_window)
            m_window->setUpdatesEnabled(true);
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
    if (window)
        window->setUpdatesEnabled(true);
}
