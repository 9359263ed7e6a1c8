// The message box keeps to the screen and shows its whole text, also when
// the text holds a word longer than any line (a long name, a long path).
#include "platform/MessageBoxes.h"
#include "platform/UnattendedMessages.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVector>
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

// While nobody is there to answer, no box shows and none reaches the
// responder: each is noted and answered as a box closed without a choice.
TEST(MessageBox, UnattendedBoxesAreNotedAndAnsweredAsClosedWithoutAChoice)
{
    using B = QMessageBox;
    const struct {
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton answer;
    } cases[] = {
        {B::Ok, B::Ok},
        {B::Ok | B::Cancel, B::Cancel},
        {B::Yes | B::No, B::No},
        {B::Yes | B::No | B::Cancel, B::Cancel},
        {B::Save | B::Discard | B::Cancel, B::Cancel},
        {B::Retry | B::Abort, B::Abort},
        {B::Yes, B::Yes},
        {B::Close, B::Close},
    };
    int responded = 0;
    SetMessageResponder([&](const MessageRecord &) {
        ++responded;
        return QMessageBox::Yes;
    });
    QVector<MessageRecord> noted;
    SetUnattendedMessages([&](const MessageRecord &r) { noted.append(r); });
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.buttons));
        EXPECT_EQ(ShowMessage(MsgIcon::Question, "¿Guardar?", "Salir", c.buttons), c.answer);
        ASSERT_FALSE(noted.isEmpty());
        EXPECT_EQ(noted.last().text, "¿Guardar?");
        EXPECT_EQ(noted.last().buttons, c.buttons);
    }
    EXPECT_EQ(noted.size(), int(std::size(cases)));
    EXPECT_EQ(responded, 0);

    // Answered again once somebody is there.
    SetUnattendedMessages({});
    EXPECT_EQ(ShowMessage(MsgIcon::Question, "¿Guardar?", "Salir", B::Yes | B::No), B::Yes);
    EXPECT_EQ(responded, 1);
    SetMessageResponder({});
}

// A box on screen when nobody is there any more: once its loop ends without a
// choice, its answer is the unattended one, not whatever the loop returned.
TEST(MessageBox, ABoxOnScreenWhenTheSessionEndsGetsTheUnattendedAnswer)
{
    QTimer::singleShot(0, [] {
        (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        SetUnattendedMessages([](const MessageRecord &) {});
        // The session's end stops every loop, the box's among them.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->done(QMessageBox::Yes);
    });
    EXPECT_EQ(ShowMessage(MsgIcon::Question, "¿Guardar?", "Salir", QMessageBox::Yes | QMessageBox::No),
              QMessageBox::No);
    SetUnattendedMessages({});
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

// A box closes and the keyboard is back on the window the box came from,
// on the control that had it, so that the next key acts there without a
// click; also where nothing else would give it back (no window manager).
// From a window, and from a dialog over a window: the dialog, not the
// window under it.
TEST(MessageBox, TheKeyboardGoesBackToTheWindowTheBoxCameFrom)
{
    QWidget main;
    main.setObjectName(QStringLiteral("main"));
    auto *mainField = new QLineEdit(&main);
    main.resize(400, 300);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QDialog dialog(&main);
    auto *dialogField = new QLineEdit(&dialog);
    const struct {
        const char *from;
        QWidget *window;
        QLineEdit *field;
        QMessageBox::StandardButtons buttons;
        Qt::Key answer;
    } cases[] = {
        {"a window, Ok", &main, mainField, QMessageBox::Ok, Qt::Key_Return},
        {"a window, Yes/No by Escape", &main, mainField, QMessageBox::Yes | QMessageBox::No, Qt::Key_Escape},
        {"a dialog, Ok/Cancel", &dialog, dialogField, QMessageBox::Ok | QMessageBox::Cancel, Qt::Key_Return},
    };
    for (const auto &c : cases) {
        if (c.window == &dialog) {
            dialog.setWindowModality(Qt::ApplicationModal);
            dialog.show();
        }
        c.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&c] { return QApplication::activeWindow() == c.window; }, 5000)) << c.from;
        c.field->setFocus();
        c.field->clear();
        QTimer::singleShot(0, [&c] {
            const bool up = QTest::qWaitFor(
                [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr; }, 5000);
            if (up)
                QTest::keyClick(QApplication::activeModalWidget(), c.answer);
        });
        ShowMessage(MsgIcon::Information, QStringLiteral("Utilidad temporalmente no disponible."),
                    QStringLiteral("Atención"), c.buttons);
        EXPECT_TRUE(QTest::qWaitFor([&c] { return QApplication::activeWindow() == c.window; }, 5000)) << c.from;
        EXPECT_EQ(QApplication::focusWidget(), c.field) << c.from;
        // The next keys are typed where they were typed before the box.
        if (QWidget *typedIn = QApplication::focusWidget())
            QTest::keyClicks(typedIn, QStringLiteral("ab"));
        EXPECT_EQ(c.field->text(), QStringLiteral("ab")) << c.from;
    }
    dialog.hide();
}
