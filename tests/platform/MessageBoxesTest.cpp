// The message box keeps to the screen and shows its whole text, also when
// the text holds a word longer than any line (a long name, a long path).
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

TEST(MessageBox, LongWordsWrapInsideTheBox)
{
    const QString name(252, u'A');
    const QString path = "/home/analista/Lumora/DATA/Teams/Atletico_Sur_[2026-2027]/Team_DataBase/" + name + "/"
                         + name + ".tdb";
    struct Case {
        const char *what;
        QString text;
    };
    for (const Case &c : {Case{"a long name", "No se ha podido crear la carpeta «" + name + "».\nEl nombre es demasiado largo."},
                          Case{"a long path", "No se ha podido guardar:\n" + path},
                          Case{"short words", QStringLiteral("Una frase corriente, sin palabras largas.")}}) {
        const auto box = MakeMessageBox({MsgIcon::Warning, c.text, "Atención", QMessageBox::Ok}, nullptr);
        box->show();
        QCoreApplication::processEvents();
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_TRUE(label) << c.what;
        EXPECT_LE(box->frameGeometry().width(), box->screen()->availableGeometry().width()) << c.what;
        EXPECT_LE(label->minimumSizeHint().width(), label->width()) << c.what << ": the text runs off its box";
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << c.what;
        QString shown = label->text();
        shown.remove(QChar(0x200B));
        EXPECT_EQ(shown, c.text) << c.what << ": only break chances are added";
    }
}
