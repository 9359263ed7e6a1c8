#pragma once
// Building blocks shared by the files of the set-up window (one file per page
// of TFormConfig); nothing outside the window includes this.
#include "widgets/WindowParts.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QString>

namespace ConfigParts {
// The header strip; panels under it start one pixel higher (top 21).
inline constexpr int kHeaderHeight = 22;
// The bottom buttons (Accept, Cancel, Help) and their distance from the
// client bottom.
inline constexpr int kButtonWidth = 120;
inline constexpr int kButtonHeight = 32;
inline constexpr int kButtonBottomGap = 15;

// Colours written as the program's colour values are read ($00BBGGRR).
inline const QColor kReportHeader{0xB0, 0x00, 0xB0};   // $00B000B0
inline const QColor kSilver{0xC0, 0xC0, 0xC0};         // $00C0C0C0
inline const QColor kPanelGrey{0xEE, 0xEE, 0xEE};      // $00EEEEEE
inline const QColor kFileBarBorder{0x5E, 0x5E, 0x5E};  // $005E5E5E

// A caption bar of a panel.
inline QLabel *MakeCaption(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *l = MakeNamed<QLabel>(parent, name);
    l->setText(text);
    l->setStyleSheet(QStringLiteral("QLabel{background:#5a5a5a; color:white; padding-left:4px;}"));
    return l;
}
} // namespace ConfigParts
