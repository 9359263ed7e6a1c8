#pragma once
#include <QEvent>
#include <QMouseEvent>

// The event as a mouse event (a press, a release, a double click or a move),
// else null: an Enter, a hover or a wheel event is none and must not be read
// as one.
inline QMouseEvent *MouseEventOf(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return static_cast<QMouseEvent *>(event);
    default:
        return nullptr;
    }
}
