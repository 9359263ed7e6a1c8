// What a window's destructor cuts before its controls go: the focus moves
// and signals of controls being deleted must not reach a half-gone window.
#include "TestSupport.h"
#include "widgets/WindowParts.h"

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
