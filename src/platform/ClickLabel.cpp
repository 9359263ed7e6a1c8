/*
 * Turns mouse releases and double clicks on a label into signals.
 */
#include "platform/ClickLabel.h"

#include <QMouseEvent>

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // With the left button, clicked() also fires on each release inside.
    emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}
