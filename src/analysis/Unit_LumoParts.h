#pragma once
// Building blocks shared by the files of the video-analysis window (one file
// per panel or job of TForm_Lumo); nothing outside the window includes this.
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QToolButton>
#include <QVariant>

#include "widgets/WindowParts.h"

namespace LumoParts {
// Every panel header is a flat strip of this height at the top of its panel.
inline constexpr int kHeaderHeight = 17;
inline constexpr int kTopBarHeight = 24;

// Colours of the workspace (written as the program's colour values
// $00BBGGRR would be read: plain RGB here).
inline const QColor kBackground{0xF7, 0xF7, 0xF7};
inline const QColor kNeutralHeader{0xD1, 0xD1, 0xD1};
inline const QColor kNeutralHeaderFont{0xAC, 0xAC, 0xAC};
inline const QColor kNeutralFrame{0xEC, 0xEC, 0xEC};
inline const QColor kTopBar{0x00, 0xA5, 0xF4};

template <class W>
inline W *Make(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A flat panel: a plain background and a one-pixel frame.
inline QFrame *MakePanel(QWidget *parent, const char *name, const QColor &colour = Qt::white,
                         const QColor &frame = kNeutralFrame)
{
    auto *f = Make<QFrame>(parent, name);
    f->setStyleSheet(QStringLiteral("QFrame#%1{background:%2; border:1px solid %3;}")
                         .arg(QLatin1String(name), colour.name(), frame.name()));
    return f;
}

// A panel header in its neutral look.
inline QLabel *MakeHeader(QWidget *parent, const char *name, const QString &caption)
{
    auto *l = Make<QLabel>(parent, name);
    l->setText(caption);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("QLabel#%1{background:%2; color:%3; padding-left:22px; font-weight:bold;}")
                         .arg(QLatin1String(name), kNeutralHeader.name(), kNeutralHeaderFont.name()));
    l->setFixedHeight(kHeaderHeight);
    return l;
}

inline QToolButton *MakeButton(QWidget *parent, const char *name, const QString &caption, const QString &hint = {})
{
    auto *b = Make<QToolButton>(parent, name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

// The one rule of the window's keys: a key typed while a text editor has the
// keyboard (a line, a memo, a number box, an editable combo such as the label
// and search boxes, of any window) or while a list is open is that control's
// own; it never also acts on events as one of this window's keys (Space, the
// arrows, Enter, Insert, Delete, Escape, the hot keys...). Nor does the
// window move the keyboard away from such an editor on its own (a pointer
// crossing a panel, an editor closing): only the user's click or Tab does.
bool TextEditorHasKeyboard();

// The controls' free integer: TagOf and SetTag of widgets/WindowParts.h.
using ::SetTag;
using ::TagOf;
} // namespace LumoParts
