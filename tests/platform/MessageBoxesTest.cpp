// The message box keeps to the screen and shows its whole text, also when
// the text holds a word longer than any line (a long name, a long path).
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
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

// A path wraps after its "/" by itself: the box shows it as it is, and what
// a user copies from a box is the box's own text, also where a long name got
// break chances to wrap.
TEST(MessageBox, WhatIsCopiedIsTheTextItself)
{
    const QString path = "/home/analista/Lumora/DATA/Teams/Atletico_Sur_[2026-2027]/Team_DataBase/Cruz/Cruz.tdb";
    const QString longName = "/home/analista/Lumora/DATA/Teams/" + QString(120, u'B') + "/Cruz.tdb";
    for (const QString &text : {"No se ha podido guardar:\n" + path, "No se ha podido guardar:\n" + longName}) {
        const auto box = MakeMessageBox({MsgIcon::Warning, text, "Atención", QMessageBox::Ok}, nullptr);
        box->show();
        QCoreApplication::processEvents();
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_TRUE(label);
        if (text.endsWith(path))
            EXPECT_EQ(label->text(), text) << "nothing is added to a path of short names";
        EXPECT_LE(label->minimumSizeHint().width(), label->width());
        QApplication::clipboard()->clear();
        label->setFocus();
        label->setSelection(0, int(label->text().size()));
        ASSERT_TRUE(label->hasSelectedText());
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), text);
    }
}
