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

// A flat button on a panel of `background` (none: on whatever lies under it):
// no frame, and no light hover panel behind its glyphs, whose lit versions
// are light themselves; the hover shows in the glyph, or in a shade darker.
inline void FlatButtonLook(QWidget *button, const QColor &background = QColor())
{
    button->setStyleSheet(
        background.isValid()
            ? QStringLiteral("QToolButton { background: %1; border: none; } QToolButton:hover { background: %2; }")
                  .arg(background.name(), background.darker(110).name())
            : QStringLiteral("QToolButton { background: transparent; border: none; }"));
}

inline QColor Background(const QWidget *w)
{
    return w->palette().color(QPalette::Window);
}
