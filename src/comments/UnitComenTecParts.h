#pragma once
// Building blocks shared by the files of the comments window; nothing outside
// the window includes this.
#include "analysis/Unit_Lumo.h"
#include "widgets/WindowParts.h"

#include <QFrame>
#include <QLabel>
#include <QString>
#include <QToolButton>

namespace ComenTecParts {

inline constexpr int kTitleHeight = 28;       // window title bar
inline constexpr int kPanelTitleHeight = 22;  // title of a tree panel
inline constexpr int kBarHeight = 28;         // button bars
inline constexpr int kTreeInset = 4;
inline constexpr int kMargin = 8;
inline const QColor kActiveTitle(185, 185, 185);
inline const QColor kInactiveTitle(226, 226, 226);
inline const QColor kPaletteOpen(236, 236, 236);
inline const QColor kFieldIdle(228, 228, 228);

// The lock owners of this window.
inline constexpr int kCategoryChangeLock = 8;

// Set while a box, a dialog or a deletion of this window runs, so that the
// analysis window's autosave and short-cuts wait (the window-free tests have
// no analysis window: the frame then only marks this window's own state).
class ModalBoxFrame
{
public:
    ModalBoxFrame() : m_old(Open())
    {
        Set(true);
    }
    ~ModalBoxFrame() { Set(m_old); }
    ModalBoxFrame(const ModalBoxFrame &) = delete;
    ModalBoxFrame &operator=(const ModalBoxFrame &) = delete;

    static bool Open() { return Form_Lumo ? TForm_Lumo::ModalBoxOpen != 0 : Fallback(); }

private:
    static bool &Fallback()
    {
        static bool open = false;
        return open;
    }
    static void Set(bool on)
    {
        if (Form_Lumo)
            TForm_Lumo::ModalBoxOpen = on ? 1 : 0;
        else
            Fallback() = on;
    }
    bool m_old;
};

inline QString Quoted(const QString &s)
{
    return u'"' + s + u'"';
}

} // namespace ComenTecParts
