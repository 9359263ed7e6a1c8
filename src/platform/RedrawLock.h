#pragma once
#include <QPointer>
#include <QWidget>

// The window-update lock shared by every routine that rebuilds many controls.
// `owner` holds the number of the routine that holds the lock (0 = free).
// Take: only when the owner is 0 — lock the window's updates and store our
// number. Release (on destruction, also when the routine fails): only when the
// owner still is our number. A nested rebuild therefore never releases an
// outer routine's lock, and at most one window is locked at a time.
class RedrawLockGuard
{
public:
    RedrawLockGuard(int &owner, int number, QWidget *window);
    ~RedrawLockGuard();
    RedrawLockGuard(const RedrawLockGuard &) = delete;
    RedrawLockGuard &operator=(const RedrawLockGuard &) = delete;

    bool Taken() const { return m_taken; }

    // Owner number that marks a panel being dragged or resized with the mouse:
    // its mouse-down locks unconditionally, panel resize handlers of that
    // window return at once while it holds, mouse-up frees it.
    static constexpr int kPanelDrag = 100;
    static void BeginPanelDrag(int &owner, QWidget *window);
    static void EndPanelDrag(int &owner, QWidget *window);

private:
    int &m_owner;
    int m_number;
    QPointer<QWidget> m_window;
    bool m_taken = false;
};

// The owner number of the one lock the whole program shares.
int &RedrawLockOwner();

// Updates of `window` on again, and a repaint asked for: whatever changed
// while they were off reaches the screen (what releases the lock does this).
void EnableWindowUpdates(QWidget *window);
