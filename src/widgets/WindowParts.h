#pragma once
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFrame>
#include <QObject>
#include <QVariant>
#include <QStringList>
#include <QWidget>

#include <functional>

// Small building blocks of every window: controls made under their names,
// the controls' free integer (Tag) and the hourglass of a long command.

// A new control of type W on `parent`, named as the window names it.
template <class W>
inline W *MakeNamed(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A flat panel: its own background and a one-pixel border.
inline QFrame *MakeFlatPanel(QWidget *parent, const char *name, const QColor &colour = Qt::white,
                             const QColor &border = QColor(0xC8, 0xC8, 0xC8))
{
    auto *f = MakeNamed<QFrame>(parent, name);
    f->setStyleSheet(QStringLiteral("QFrame#%1{background:%2; border:1px solid %3;}")
                         .arg(QLatin1String(name), colour.name(), border.name()));
    return f;
}

// The free integer every control carries ("Tag"; 0 until set).
inline int TagOf(const QObject *o)
{
    return o ? o->property("Tag").toInt() : 0;
}
inline void SetTag(QObject *o, int tag)
{
    if (o)
        o->setProperty("Tag", tag);
}

// Runs `handler` on every event of `type` that `target` receives, before
// the target handles it; a handler that returns true consumes the event. The
// hook lives as long as the target. This is how a window answers events of
// its controls (mouse entering a button, a click on a panel, a resize)
// without a filter of its own.
void OnEvent(QObject *target, QEvent::Type type, std::function<bool(QEvent *)> handler);
// The same for a handler that never consumes the event.
inline void OnEventDo(QObject *target, QEvent::Type type, std::function<void()> handler)
{
    OnEvent(target, type, [handler = std::move(handler)](QEvent *) {
        handler();
        return false;
    });
}

// A control's "enter" and "exit": `handler` runs when the keyboard focus
// moves into, or out of, `area` (the widget or one of its children) from or
// to another widget of the same window. Activating another window or
// program (a message box, a popup, another application) is neither, so a
// field's exit does not run because a box showed. The exit's handler is
// given the widget that now has the focus.
void OnFocusEnter(QWidget *area, std::function<void()> handler);
void OnFocusExit(QWidget *area, std::function<void(QWidget *now)> handler);

// An editor shown in place of a label (a chooser, a field over a caption)
// closed: hidden, with the completion list it may show, which would
// otherwise outlive it and take the next click meant for the window. A
// window that does not have the keyboard while the editor opens and closes
// (a list just closed, the window's activation still on its way from the
// window system) keeps the hidden editor as the control the keyboard comes
// back to, and a click on another field then leaves that field without it:
// the window is left keeping no focus in the editor.
void CloseInPlaceEditor(QWidget *editor);

class QComboBox;
// An editable box's list replaced by `items`, nothing picked, the box keeping
// the text it shows.
void SetComboItemsKeepingText(QComboBox *combo, const QStringList &items);

// Called first in a window's destructor. Its controls go after the window's
// own part is gone, and the focus moves, the events and the signals they
// send while going must then no longer reach the window's handlers: the
// hooks above are removed, the window and its parts that are no controls
// stop filtering events (the application's and their controls'), and every
// connection from a control, or from the application, to the window or a
// control is cut.
void DetachWindowHooks(QWidget *window);

// For a top-level window's hide handler: once the event loop comes back and
// `window` is still hidden, `release` runs (a window that gives back its
// native window and the buffer it is painted in, made anew on its next showing).
void WhenStillHidden(QWidget *window, std::function<void()> release);

// The hourglass while a command runs; the default cursor comes back on every
// way out (or earlier, through Restore).
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { Restore(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
    void Restore()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};
