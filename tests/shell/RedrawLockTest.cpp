/*
 * Checks a lock that stops a window from repainting while a routine rebuilds it. An int shared by
 * the routines holds the number of the current owner, with 0 for free; a guard takes the lock only
 * when it is free and gives it back in its destructor. A panel drag holds the same lock through a
 * pair of begin and end calls instead of a scope.
 */
#include "platform/RedrawLock.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

TEST(RedrawLock, NestedOwnersNeverReleaseTheOuterLock)
{
    QWidget window;
    int owner = 0;
    {
        RedrawLockGuard outer(owner, 4, &window);
        EXPECT_TRUE(outer.Taken());
        EXPECT_EQ(owner, 4);
        EXPECT_FALSE(window.updatesEnabled());
        {
            RedrawLockGuard inner(owner, 3, &window);
            EXPECT_FALSE(inner.Taken());
            EXPECT_EQ(owner, 4);
        }
        EXPECT_EQ(owner, 4) << "the nested routine left the lock alone";
        EXPECT_FALSE(window.updatesEnabled());
    }
    EXPECT_EQ(owner, 0);
    EXPECT_TRUE(window.updatesEnabled());
}

TEST(RedrawLock, ReleasedWhenTheRoutineFails)
{
    QWidget window;
    int owner = 0;
    try {
        // Unwinding destroys the guard before the handler runs, so the lock is already free when
        // the checks below are made.
        RedrawLockGuard g(owner, 14, &window);
        throw std::runtime_error("rebuild failed");
    } catch (const std::exception &) {
    }
    EXPECT_EQ(owner, 0);
    EXPECT_TRUE(window.updatesEnabled());
}

TEST(RedrawLock, PanelDragHoldsOffOtherRoutines)
{
    QWidget window;
    int owner = 0;
    RedrawLockGuard::BeginPanelDrag(owner, &window);
    {
        RedrawLockGuard g(owner, 3, &window);
        EXPECT_FALSE(g.Taken());
    }
    // The refused guard has been destroyed by now and must not have cleared an owner it never set.
    EXPECT_EQ(owner, RedrawLockGuard::kPanelDrag);
    RedrawLockGuard::EndPanelDrag(owner, &window);
    EXPECT_EQ(owner, 0);
    EXPECT_TRUE(window.updatesEnabled());
}

namespace {

class CountingPaints : public QWidget
{
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

// A repaint asked for just before the lock arrives while it holds and paints
// nothing: releasing the lock still brings what changed under it to the screen.
TEST(RedrawLock, WhatChangedUnderTheLockIsPaintedOnceReleased)
{
    QWidget window;
    window.resize(200, 100);
    auto *canvas = new CountingPaints(&window);
    canvas->setGeometry(0, 0, 100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The first paint has to be over before the loop, or it could be mistaken for the one that
    // follows a release.
    ASSERT_TRUE(QTest::qWaitFor([canvas] { return canvas->paints > 0; }));
    for (const bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "panel drag" : "lock");
        canvas->update();
        int owner = 0;
        if (drag)
            RedrawLockGuard::BeginPanelDrag(owner, &window);
        {
            // The optional lets the guard be created under a condition and still live until the
            // end of this block.
            std::optional<RedrawLockGuard> lock;
            if (!drag)
                lock.emplace(owner, 39, &window);
            QCoreApplication::processEvents(); // the repaint comes and finds updates off
            // Paints are counted from here, so only one that comes after the release can satisfy
            // the wait below.
            canvas->paints = 0;
        }
        if (drag)
            RedrawLockGuard::EndPanelDrag(owner, &window);
        EXPECT_TRUE(QTest::qWaitFor([canvas] { return canvas->paints > 0; }, 2000));
    }
}
