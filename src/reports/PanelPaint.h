#pragma once
// The reports window's panel colours: a panel's background (and text) set
// through its palette, and read back.
#include <QColor>
#include <QPalette>
#include <QWidget>

inline void Paint(QWidget *w, const QColor &background, const QColor &text = QColor())
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Base, background);
    if (text.isValid()) {
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::ButtonText, text);
        p.setColor(QPalette::Text, text);
    }
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

inline QColor Background(const QWidget *w)
{
    return w->palette().color(QPalette::Window);
}
