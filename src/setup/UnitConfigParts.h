#pragma once
// Building blocks shared by the files of the set-up window (one file per page
// of TFormConfig); nothing outside the window includes this.
#include "analysis/Unit_Lumo.h"
#include "shell/MainWindowParts.h"
#include "widgets/SharedPictures.h"
#include "widgets/WindowParts.h"
#include "platform/ClickLabel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>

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
// A value's combo or edit while it is open, and once committed.
inline const QColor kActiveBox{Qt::white};
inline const QColor kCommittedBox{0xE4, 0xE4, 0xE4};   // $00E4E4E4

// A caption bar of a panel.
inline QLabel *MakeCaption(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *l = MakeNamed<QLabel>(parent, name);
    l->setText(text);
    l->setStyleSheet(QStringLiteral("QLabel{background:#5a5a5a; color:white; padding-left:4px;}"));
    return l;
}
// A colour panel (a team's colour): painted in the colour, which it keeps
// as its "Color" property.
inline void SetSwatch(QWidget *panel, const QColor &colour)
{
    panel->setProperty("Color", colour);
    panel->setStyleSheet(QStringLiteral("QFrame#%1{background:%2; border:1px solid #7a7a7a;}")
                             .arg(panel->objectName(), colour.name()));
}
inline QColor SwatchColour(const QWidget *panel)
{
    return panel->property("Color").value<QColor>();
}
// The colour of an edit box (of a combo box, its line too).
inline void SetBoxColour(QWidget *box, const QColor &colour)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, colour);
    box->setPalette(pal);
    if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->lineEdit())
        combo->lineEdit()->setPalette(pal);
}

// While a box is open or a choice is applied, the analysis window's
// autosave and keys wait; cleared on every way out.
class ModalBoxFlag
{
public:
    ModalBoxFlag()
    {
        if (Form_Lumo)
            TForm_Lumo::ModalBoxOpen = 1;
    }
    ~ModalBoxFlag()
    {
        if (Form_Lumo)
            TForm_Lumo::ModalBoxOpen = 0;
    }
    ModalBoxFlag(const ModalBoxFlag &) = delete;
    ModalBoxFlag &operator=(const ModalBoxFlag &) = delete;
};
// The country list's entries ("AFG - Afganistán" from index 1) and the
// flag of an entry's index.
inline QStringList CountryEntries()
{
    QStringList entries;
    if (MainWindow() && MainWindow()->ComboBox_BanderaPais)
        for (int i = 0; i < MainWindow()->ComboBox_BanderaPais->count(); ++i)
            entries << MainWindow()->ComboBox_BanderaPais->itemText(i);
    return entries;
}
inline QPixmap FlagPicture(int index)
{
    return Pictures().ImageList_Banderas.Get(index);
}
} // namespace ConfigParts
