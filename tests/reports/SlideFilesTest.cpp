// Slide files without a window: the next free name, a new slide's size from
// the cover or the screen, and the slide area's fit to the panel or screen.
#include "canvas/DiagramGraph.h"
#include "reports/SlideFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void Touch(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

void WriteSlide(const QString &path, QSize page)
{
    TDiagramGraph g;
    g.InsertNode({0, 0, page.width(), page.height()})->SetTag(SlideObjectTag::Background);
    g.SaveToFile(path);
}
} // namespace

TEST(SlideFiles, NextFreeNameAndNoneLeft)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    for (const char *name : {"D0001.dps", "D0002.dps", "D0004.dps"})
        Touch(folder + QLatin1String(name));
    EXPECT_EQ(NextFreeSlideName(folder), QStringLiteral("D0003.dps"));
    Touch(folder + QStringLiteral("D0003.dps"));
    EXPECT_EQ(NextFreeSlideName(folder), QStringLiteral("D0005.dps"));
    for (int n = 5; n <= 9999; ++n)
        Touch(folder + SlideFileName(n));
    EXPECT_EQ(NextFreeSlideName(folder), QString());
}

TEST(SlideFiles, NewSlideSizeFromTheCoverOrTheScreen)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    EXPECT_EQ(NewSlideSize(folder, 1366), QSize(1364, 766));
    // An older cover name is read first; the cover proper wins.
    WriteSlide(folder + QStringLiteral("D001.dps"), QSize(800, 600));
    EXPECT_EQ(NewSlideSize(folder, 1920), QSize(800, 600));
    WriteSlide(folder + QStringLiteral("D0001.dps"), QSize(1364, 766));
    EXPECT_EQ(NewSlideSize(folder, 1024), QSize(1364, 766));
    // A cover without a page, or an unreadable one, gives the screen's size.
    TDiagramGraph empty;
    empty.InsertNode({0, 0, 50, 50});
    empty.SaveToFile(folder + QStringLiteral("D0001.dps"));
    QFile::remove(folder + QStringLiteral("D001.dps"));
    EXPECT_EQ(NewSlideSize(folder, 1024), QSize(1022, 574));
    QFile bad(folder + QStringLiteral("D0001.dps"));
    bad.open(QIODevice::WriteOnly);
    bad.write("no slide");
    bad.close();
    EXPECT_EQ(NewSlideSize(folder, 1024), QSize(1022, 574));
}

TEST(SlideFiles, FitToThePanelAndTheShow)
{
    const QSize screen(1366, 768);
    const struct {
        const char *what;
        SlideFitInput in;
        int zoom;
    } kCases[] = {
        // pH = 60, pW = 66: p = 60, T = 822; zoom 822 * 100 / 1364 = 60.
        {"panel", {screen, {900, 461}, {1364, 766}, false, 920, 600, 0, 56, 22}, 60},
        {"no page", {screen, {900, 461}, {}, false, 920, 600, 0, 56, 22}, 60},
        {"format dialog, narrow room", {screen, {900, 461}, {1364, 766}, false, 920, 600, 300, 56, 22}, 60},
        {"show", {screen, screen, {1364, 766}, true, 1366, 768, 0, 56, 22}, 100},
    };
    for (const auto &c : kCases) {
        const SlideFit fit = ComputeSlideFit(c.in);
        EXPECT_EQ(fit.zoom, c.zoom) << c.what;
    }
    // The areas in full.
    SlideFit fit = ComputeSlideFit(kCases[0].in);
    EXPECT_EQ(fit.area.size(), QSize(RoundHalfEven(1364 * 0.60) + 2, RoundHalfEven(766 * 0.60) + 2));
    EXPECT_EQ(fit.area.left(), 920 / 2 - fit.area.width() / 2);
    EXPECT_EQ(fit.area.top(), 461 / 2 + 56 - fit.area.height() / 2 + 22);
    fit = ComputeSlideFit(kCases[1].in);
    EXPECT_EQ(fit.area.size(), QSize(RoundHalfEven(768.0 * 16 / 9 * 60 / 100) + 2, RoundHalfEven(768 * 0.60) + 2));
    EXPECT_EQ(ComputeSlideFit(kCases[2].in).area.left(), 5);
    fit = ComputeSlideFit(kCases[3].in);
    EXPECT_EQ(fit.area, QRect(0, 768 / 2 - 1366 * 9 / 16 / 2, 1366, 1366 * 9 / 16));
    EXPECT_EQ(fit.zoom, 1368 * 100 / 1364);
    // Halves go to the even neighbour.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
}
