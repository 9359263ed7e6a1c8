#include "platform/RedrawLock.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(owner, RedrawLockGuard::kPanelDrag);
    RedrawLockGuard::EndPanelDrag(owner, &window);
    EXPECT_EQ(owner, 0);
    EXPECT_TRUE(window.updatesEnabled());
}
