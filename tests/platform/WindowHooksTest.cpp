// What a window's destructor cuts before its controls go: the focus moves
// and signals of controls being deleted must not reach a half-gone window.
#include "TestSupport.h"
#include "widgets/WindowParts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(WindowHooks, DetachedWindowHearsNothingFromItsControls)
{
    QWidget window;
    auto *a = new QLineEdit(&window);
    auto *b = new QLineEdit(&window);
    b->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    int exits = 0, hooks = 0, changes = 0, appWide = 0;
    OnFocusExit(a, [&](QWidget *) { ++exits; });
    OnEventDo(a, QEvent::FocusOut, [&] { ++hooks; });
    QObject::connect(a, &QLineEdit::textChanged, &window, [&] { ++changes; });
    QObject::connect(qApp, &QApplication::focusChanged, &window, [&] { ++appWide; });

    a->setFocus();
    b->setFocus();
    a->setText(QStringLiteral("x"));
    ASSERT_EQ(exits, 1);
    ASSERT_EQ(hooks, 1);
    ASSERT_EQ(changes, 1);
    ASSERT_GE(appWide, 1);

    const int appWideBefore = appWide;
    DetachWindowHooks(&window);
    a->setFocus();
    b->setFocus();
    a->setText(QStringLiteral("y"));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(appWide, appWideBefore);
    EXPECT_TRUE(b->hasFocus()) << "the controls themselves still work";
}

// An editor shown over a label (a team chooser with its completion list)
// opened and closed while its window lacks the keyboard (another window has
// it, or a list just closed and the window's activation is still on its
// way): the hidden editor must not stay the control the keyboard comes back
// to, and its list must not outlive it to take the next click.
TEST(InPlaceEditor, ClosedItLeavesNoFocusAndNoListBehind)
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    auto *chooser = new QComboBox(&window);
    chooser->setEditable(true);
    chooser->addItems({QStringLiteral("Atletico Sur"), QStringLiteral("Real Norte")});
    chooser->completer()->setCompletionMode(QCompleter::PopupCompletion);
    chooser->move(0, 40);
    chooser->hide();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();

    struct Case {
        const char *name;
        bool keyboardElsewhere;
    };
    for (const Case c : {Case{"the window has the keyboard", false}, Case{"another window has it", true}}) {
        SCOPED_TRACE(c.name);
        QWidget other;
        if (c.keyboardElsewhere) {
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        }
        chooser->show();
        chooser->setFocus();
        chooser->lineEdit()->setText(QStringLiteral("Re"));
        chooser->completer()->setCompletionPrefix(QStringLiteral("Re"));
        chooser->completer()->complete();
        ASSERT_TRUE(chooser->completer()->popup()->isVisible());
        ASSERT_EQ(window.focusWidget(), chooser) << "the window records the chooser as where its keyboard is";

        CloseInPlaceEditor(chooser);
        EXPECT_FALSE(chooser->isVisible());
        EXPECT_FALSE(chooser->completer()->popup()->isVisible()) << "its list went with it";
        EXPECT_NE(window.focusWidget(), chooser) << "the hidden chooser is where the keyboard would come back";

        // The window has the keyboard again and the field is clicked: it
        // has the keyboard, as far as the window is concerned too.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(field, Qt::LeftButton);
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(window.focusWidget(), field);
    }
}
