// The trim bar's scale, its click rules and its pictures; the photo stop and
// the sequence clock of event playback.
#include "AnalysisFixture.h"
#include "analysis/ClipTrimBar.h"
#include "analysis/EventRegister.h"

#include <gtest/gtest.h>

using namespace EventCol;

TEST(ClipTrimBar, FitsTheEventOrATenSecondScaleAroundIt)
{
    // 5 s at 25 fps on 272 pixels: 33 pixels a second, the in-frame at 20 %.
    const ClipBarScale five = FitClipBarScale(100, 225, 25, 272, 272);
    EXPECT_EQ(five.Zoom, 33);
    EXPECT_EQ(ClipBarX(100, five, 25), 54);
    EXPECT_NEAR(ClipBarX(225, five, 25), 54 + 165, 1);
    // No length: the 10-second scale with the in-frame in the middle.
    const ClipBarScale none = FitClipBarScale(100, 100, 25, 272, 272);
    EXPECT_EQ(none.Zoom, 16);
    EXPECT_EQ(ClipBarX(100, none, 25), 136);
    // A long event keeps a usable scale (no division by zero later).
    const ClipBarScale hour = FitClipBarScale(0, 90000, 25, 272, 272);
    EXPECT_EQ(hour.Zoom, 1);
    EXPECT_NEAR(ClipBarFrame(ClipBarX(4000, hour, 25), hour, 25), 4000, 13);
    // x and frame agree both ways at the bar's own resolution.
    for (int x : {0, 13, 54, 271})
        EXPECT_EQ(ClipBarX(ClipBarFrame(x, five, 25), five, 25), x) << x;
}

TEST(ClipTrimBar, TheWheelStopsAtAnEighthOfThePanelAndAtThree)
{
    ClipBarScale s = FitClipBarScale(100, 225, 25, 272, 272);
    const qint64 centre = ClipBarFrame(136, s, 25);
    for (int step = 0; step < 3; ++step)
        s = ZoomClipBar(s, 25, 272, 272, true);
    EXPECT_EQ(s.Zoom, 34);
    EXPECT_NEAR(ClipBarFrame(136, s, 25), centre, 1);
    for (int step = 0; step < 40; ++step)
        s = ZoomClipBar(s, 25, 272, 272, false);
    EXPECT_EQ(s.Zoom, 3);
    EXPECT_NEAR(ClipBarFrame(136, s, 25), centre, 1);
}

TEST(ClipTrimBar, APressStretchesOutsideSeeksInsideAndNeverLeavesTheVideo)
{
    struct Case {
        qint64 t;
        int x;
        ClipBarPress::Kind kind;
        qint64 frame;
    };
    // Event 100..225 on a 272-pixel bar of a 250-frame video.
    const Case cases[] = {
        {80, 30, ClipBarPress::MoveStart, 80},  {80, 10, ClipBarPress::Nothing, 0},
        {150, 120, ClipBarPress::Seek, 150},    {240, 250, ClipBarPress::MoveEnd, 240},
        {240, 261, ClipBarPress::Nothing, 0},   {-20, 15, ClipBarPress::MoveStart, 0},
        {300, 255, ClipBarPress::MoveEnd, 250},
    };
    for (const Case &c : cases) {
        const ClipBarPress press = ClassifyClipBarPress(100, 225, c.t, c.x, 272, 250);
        EXPECT_EQ(press.Action, c.kind) << c.t << " " << c.x;
        if (c.kind != ClipBarPress::Nothing)
            EXPECT_EQ(press.Frame, c.frame) << c.t;
    }
    // Without a known frame count the end is not held.
    EXPECT_EQ(ClassifyClipBarPress(100, 225, 300, 255, 272, 0).Frame, 300);
}

TEST(ClipTrimBar, DurationsTakeMinutesAndSecondsFromTheSameSeconds)
{
    const std::pair<double, const char *> cases[] = {
        {59.6, "01:00"}, {61.2, "01:01"}, {59.4, "00:59"}, {0, "00:00"}, {-3, "00:00"}, {125, "02:05"}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(ClipDurationText(seconds), text) << seconds;
}

TEST(ClipTrimBar, PicturesShowTheEventWhiteTheRestGreyAndTicksEverySecond)
{
    QImage bar(272, 33, QImage::Format_RGB32);
    PaintClipTrimBar(bar, 54, 219, 44, 219, 10, 33);
    EXPECT_EQ(QColor(bar.pixel(30, 20)), kClipBarOutside);
    EXPECT_EQ(QColor(bar.pixel(100, 20)), QColor(Qt::white));
    EXPECT_EQ(QColor(bar.pixel(245, 20)), kClipBarOutside);
    // Ticks one second apart, one on the in-frame, none between.
    for (int x : {53, 53 + 33, 53 + 66, 53 - 33})
        EXPECT_EQ(QColor(bar.pixel(x, 2)), QColor(Qt::black)) << x;
    EXPECT_EQ(QColor(bar.pixel(53 + 16, 2)), QColor(Qt::white));

    QImage strip(165, 31, QImage::Format_RGB32);
    PaintClipPlayStrip(strip, Qt::white, 40, 0, 33);
    EXPECT_EQ(QColor(strip.pixel(20, 15)), kClipBarPlayed);
    EXPECT_EQ(QColor(strip.pixel(60, 15)), QColor(Qt::white));
    EXPECT_EQ(QColor(strip.pixel(65, 2)), QColor(Qt::black));
}

TEST(EventPlayback, ThePhotoStopIsTheFirstLaterPhotoOfTheEventsOwnChildren)
{
    TextTable grid;
    ResetEventGrid(grid);
    // Nº, Ref., Nivel, Tipo, Inicio, Fin ... Ref_Match.
    const auto row = [&](int r, const QString &number, const QString &parent, const QString &type, int start,
                         const QString &match) {
        grid.SetCell(Number, r, number);
        grid.SetCell(Parent, r, parent);
        grid.SetCell(Type, r, type);
        grid.SetCell(Start, r, QString::number(start));
        grid.SetCell(End, r, QString::number(start));
        grid.SetCell(Match, r, match);
    };
    row(1, "1", "", "1", 50, "0");
    row(2, "2", "1", "4", 55, "1");   // another match's photo
    row(3, "3", "1", "2", 58, "0");   // no photo
    row(4, "4", "1", "4", 60, "0");
    row(5, "5", "1", "4", 70, "0");
    row(6, "6", "", "4", 75, "0");    // a top-level photo: outside the event
    const std::pair<qint64, int> cases[] = {{50, 4}, {59, 4}, {60, 5}, {69, 5}, {70, 0}};
    for (const auto &[position, stop] : cases)
        EXPECT_EQ(FindPhotoStop(grid, 1, position, "0"), stop) << position;
    // A damaged number stops nothing and walks nothing.
    grid.SetCell(Number, 1, "x");
    grid.SetCell(Parent, 4, "");
    EXPECT_EQ(FindPhotoStop(grid, 1, 50, "0"), 0);
}

TEST(EventPlayback, TheSequenceClockCountsWholeSecondsFromTheStart)
{
    const struct {
        qint64 frames;
        double rate;
        const char *text;
    } cases[] = {{-10, 25, "00:00"}, {0, 25, "00:00"}, {12, 25, "00:00"}, {13, 25, "00:01"},
                 {1875, 25, "01:15"}, {3750, 50, "01:15"}, {100, 0, "00:00"}};
    for (const auto &c : cases)
        EXPECT_EQ(SequenceClockText(c.frames, c.rate), c.text) << c.frames << " at " << c.rate;
}
