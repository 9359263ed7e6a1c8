// Work put off on an image list runs on the list's next use, once, in order,
// so that the list then reads as if the work had been done at once.
#include "platform/ImageList.h"

#include <QColor>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace {
QPixmap Filled(QColor colour)
{
    QPixmap pm(4, 4);
    pm.fill(colour);
    return pm;
}

QRgb Colour(const ImageList &list, int index)
{
    return list.Get(index).toImage().pixel(0, 0);
}
} // namespace

TEST(ImageList, DeferredWorkRunsOnFirstUseOnceInOrder)
{
    ImageList list(QSize(4, 4));
    int runs = 0;
    list.Defer([&](ImageList &l) {
        ++runs;
        l.Put(2, Filled(Qt::red));
    });
    // Later work finds the earlier done: it replaces what that put.
    list.Defer([&](ImageList &l) {
        ++runs;
        EXPECT_EQ(l.Count(), 3);
        l.Replace(2, Filled(Qt::blue));
    });
    EXPECT_EQ(list.Size(), QSize(4, 4));
    EXPECT_EQ(runs, 0) << "the size alone draws nothing";

    const ImageList copy = list; // a copy keeps the work put off
    EXPECT_EQ(Colour(list, 2), QColor(Qt::blue).rgb());
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(runs, 2) << "done once";

    EXPECT_EQ(copy.Count(), 3);
    EXPECT_EQ(Colour(copy, 2), QColor(Qt::blue).rgb());
    EXPECT_EQ(runs, 4);
}

TEST(ImageList, EveryUseRunsTheWorkFirst)
{
    const struct {
        const char *use;
        std::function<void(ImageList &)> act;
        int count; // pictures afterwards
    } uses[] = {
        {"Count", [](ImageList &l) { (void)l.Count(); }, 1},
        {"Get", [](ImageList &l) { (void)l.Get(0); }, 1},
        {"Add", [](ImageList &l) { l.Add(Filled(Qt::green)); }, 2},
        {"Put", [](ImageList &l) { l.Put(3, Filled(Qt::green)); }, 4},
        {"Replace", [](ImageList &l) { l.Replace(0, Filled(Qt::green)); }, 1},
        {"Clear", [](ImageList &l) { l.Clear(); }, 0},
    };
    for (const auto &u : uses) {
        ImageList list(QSize(4, 4));
        bool ran = false;
        list.Defer([&](ImageList &l) {
            ran = true;
            l.Add(Filled(Qt::red));
        });
        u.act(list);
        EXPECT_TRUE(ran) << u.use;
        EXPECT_EQ(list.Count(), u.count) << u.use;
    }
}
