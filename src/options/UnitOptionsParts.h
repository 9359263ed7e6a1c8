#pragma once
// Building blocks shared by the files of the options window (one file per
// page or role of TForm_Options); nothing outside the window includes this.
#include "analysis/Unit_Lumo.h"
#include "platform/ImageList.h"
#include "platform/MessageBoxes.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QColor>
#include <QFrame>
#include <QString>
#include <QToolButton>
#include <QWidget>

class TFormSujetos;

namespace OptionsParts {
// The main window's window-update lock (a spare one without a main window).
int &LockOwner();
// The teams dialog while it is open (the options window may be opened from it).
TFormSujetos *OpenTeamsDialog();

// A message box of the window: the analysis window's shortcuts and autosave
// wait while it shows.
inline QMessageBox::StandardButton ShowOptionsMessage(MsgIcon icon, const QString &text, const QString &title,
                                                      QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = 1;
    const QMessageBox::StandardButton answer = ShowMessage(icon, text, title, buttons);
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = 0;
    return answer;
}

// Designed geometry of the options pages: the sizes are a design choice;
// what the layout keeps is how the pages stand to one another.
inline constexpr int kHeaderHeight = 40;
inline constexpr int kMenuLeft = 10, kMenuTop = 50, kMenuWidth = 160;
inline constexpr int kGeneralLeft = kMenuLeft + kMenuWidth + 10, kGeneralTop = kMenuTop;
inline constexpr int kGeneralWidth = 700, kGeneralHeight = 440;
inline constexpr int kTabHeight = 30;
inline constexpr int kButtonWidth = 110, kButtonHeight = 36;
inline constexpr int kLauncherWidth = 250, kLauncherHeight = 100;
inline constexpr int kGroupHeight = 110, kGroupMargin = 15;
inline constexpr int kRowHeight = 24;

// Colours of the pages.
inline const QColor kPageColour(0xF4, 0xF4, 0xF4);        // the General page
inline const QColor kTabPageColour(0xFF, 0xFF, 0xFF);     // Panel_Op_Edicion and its sibling pages
inline const QColor kIdleTabColour(226, 226, 226);
inline const QColor kIdleTabCaption(153, 153, 153);
inline const QColor kRecordingPageColour(212, 212, 212);
inline const QColor kLauncherTitleIdle(238, 238, 238);
inline const QColor kLauncherCaptionIdle(0x60, 0x60, 0x60);
inline const QColor kNavy(0x00, 0x00, 0x80);
inline const QColor kSilver(0xC0, 0xC0, 0xC0);
inline const QColor kClipSubPanelColour(0xFA, 0xFA, 0xFA); // the clip editor's sub-panels

// Repaints a flat panel.
inline void SetPanelLook(QWidget *panel, const QColor &colour, const QColor &border)
{
    panel->setStyleSheet(QStringLiteral("QFrame#%1{background:%2; border:1px solid %3;}")
                             .arg(panel->objectName(), colour.name(), border.name()));
}

// Background and caption colour of a label or flat button.
inline void SetFlatLook(QWidget *w, const QColor &background, const QColor &caption,
                        const QColor &border = QColor(0xB4, 0xB4, 0xB4))
{
    w->setStyleSheet(QStringLiteral("background:%1; color:%2; border:1px solid %3;")
                         .arg(background.name(), caption.name(), border.name()));
}

// The text colour of a check box (enabled look kept).
inline void SetCaptionColour(QWidget *w, const QColor &colour)
{
    w->setStyleSheet(QStringLiteral("color:%1;").arg(colour.name()));
}

// A two-state tool button down or up with its glyph (down = up glyph + 1).
inline void ShowPressed(QToolButton *b, bool down, const ImageList &list, int upGlyph)
{
    b->setChecked(down);
    b->setIcon(list.Get(down ? upGlyph + 1 : upGlyph));
}

} // namespace OptionsParts
