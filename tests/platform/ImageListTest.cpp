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

TEST(ImageList, AGlyphPutLaterIsDrawnWhenItsIndexIsFirstRead)
{
    int drawn = 0;
    auto red = [&] {
        ++drawn;
        return Filled(Qt::red);
    };
    ImageList list(QSize(4, 4));
    list.Put(0, Filled(Qt::green));
    list.PutLater(3, red);
    EXPECT_EQ(list.Count(), 4) << "the list keeps the index";
    EXPECT_EQ(Colour(list, 0), QColor(Qt::green).rgb());
    EXPECT_EQ(Colour(list, 2), qRgba(0, 0, 0, 0)) << "a blank between";
    EXPECT_EQ(drawn, 0) << "reading other indexes draws nothing";
    const ImageList copy = list;
    EXPECT_EQ(Colour(list, 3), QColor(Qt::red).rgb());
    EXPECT_EQ(Colour(list, 3), QColor(Qt::red).rgb());
    EXPECT_EQ(drawn, 1) << "drawn once";
    EXPECT_EQ(Colour(copy, 3), QColor(Qt::red).rgb()) << "a copy made before draws its own";
    EXPECT_EQ(drawn, 2);

    // What is set over a picture not drawn yet stands; it is never drawn.
    const struct {
        const char *use;
        std::function<void(ImageList &)> act;
        QRgb colour; // at index 1 afterwards
    } overrides[] = {
        {"Put", [](ImageList &l) { l.Put(1, Filled(Qt::blue)); }, QColor(Qt::blue).rgb()},
        {"Replace", [](ImageList &l) { l.Replace(1, Filled(Qt::blue)); }, QColor(Qt::blue).rgb()},
        {"Clear", [](ImageList &l) { l.Clear(); l.Put(1, Filled(Qt::blue)); }, QColor(Qt::blue).rgb()},
    };
    for (const auto &o : overrides) {
        ImageList l(QSize(4, 4));
        drawn = 0;
        l.PutLater(1, red);
        o.act(l);
        EXPECT_EQ(Colour(l, 1), o.colour) << o.use;
        EXPECT_EQ(drawn, 0) << o.use;
    }
}
