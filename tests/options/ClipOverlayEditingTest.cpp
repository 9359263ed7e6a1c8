// The window-free rules of the clip editor's cover, text and image tabs.
#include "options/ClipOverlayEditing.h"
#include "app/LanguageTable.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ClipOverlayEditing, UniformStylesWrapAndTheFirstCoverLength)
{
    const struct { int style, step, next; } steps[] = {
        {6, 1, 1}, {1, -1, 6}, {3, 1, 4}, {3, -1, 2}, {-1, 1, 1}, {0, -1, 1},
    };
    for (const auto &s : steps)
        EXPECT_EQ(StepUniformCoverStyle(s.style, s.step), s.next) << s.style << " " << s.step;
    // 37.5 goes to the even neighbour.
    EXPECT_EQ(DefaultCoverFrames(25), 38);
    EXPECT_EQ(DefaultCoverFrames(29.97), 45);
}

TEST(ClipOverlayEditing, FontStyleCodes)
{
    EXPECT_EQ(FontStyleCode(false, false, false, false), "0");
    EXPECT_EQ(FontStyleCode(true, false, false, false), "1");
    EXPECT_EQ(FontStyleCode(false, true, false, false), "2");
    EXPECT_EQ(FontStyleCode(true, true, false, false), "3");
    EXPECT_EQ(FontStyleCode(true, false, true, false), "");
    EXPECT_EQ(FontStyleCode(false, false, false, true), "");
}

TEST(ClipOverlayEditing, PlacementOfTextAndImages)
{
    EXPECT_EQ(OverlayLeft(3, 1280, 200, 0), 1075);
    EXPECT_EQ(OverlayLeft(2, 1280, 200, 0), 540);
    EXPECT_EQ(OverlayLeft(1, 1280, 200, 0), 5);
    EXPECT_EQ(OverlayLeft(7, 1280, 200, 33), 33);
    // A right-aligned text stays 5 pixels from the edge whatever its width.
    for (int w : {1, 90, 700})
        EXPECT_EQ(OverlayLeft(3, 720, w, 0) + w, 715);
    EXPECT_EQ(OverlayTextTop(576, 20), 532);
    EXPECT_EQ(OverlayTextTop(720, 28), 720 - 28 - 34);
    // Sizes no frame shows give a top that is still a number.
    EXPECT_EQ(OverlayTextTop(720, 900000000), 720 - 900000000 - 1080000000);
    EXPECT_EQ(OverlayTextTop(720, std::numeric_limits<int>::max()), std::numeric_limits<int>::min());
    EXPECT_EQ(OverlayTextTop(720, std::numeric_limits<int>::min()), std::numeric_limits<int>::max());
}

TEST(ClipOverlayEditing, TransparencyGauge)
{
    // The hint speaks the chosen language: no level below 5 %, else the level.
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    ASSERT_FALSE(LangText[8641].isEmpty());
    const struct { int x, width, progress, alpha; bool blend; QColor bar; } clicks[] = {
        {0, 86, 0, 255, false, QColor(63, 63, 63)},
        {3, 86, 0, 255, false, QColor(63, 63, 63)},   // 4 % still counts as none
        {4, 86, 5, 243, true, QColor(63, 63, 63)},
        {42, 86, 51, 125, true, QColor(116, 116, 116)},
        {83, 86, 100, 0, true, QColor(180, 180, 180)},
        {86, 86, 100, 0, true, QColor(180, 180, 180)},   // past the bar: never below 0
    };
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.x);
        const GaugeTransparency t = TransparencyAt(c.x, c.width);
        EXPECT_EQ(t.Progress, c.progress);
        EXPECT_EQ(t.Alpha, c.alpha);
        EXPECT_EQ(t.Blend, c.blend);
        EXPECT_EQ(t.Hint, c.progress ? LangText[8640].arg(c.progress) : LangText[8641]);
        EXPECT_EQ(t.Bar, c.bar);
    }
}

TEST(ClipOverlayEditing, PictureSizesAndZoom)
{
    // An 8-pixel mark on a 1280-pixel video: a tenth of the video, in proportion.
    EXPECT_EQ(SourcePictureSize(2, QSize(8, 8), QSize(8, 6), 1280), QSize(128, 96));
    // The marks keep the slot's width; the crest and a file their own size.
    EXPECT_EQ(SourcePictureSize(3, QSize(60, 10), QSize(30, 20), 1280), QSize(60, 40));
    EXPECT_EQ(SourcePictureSize(1, QSize(60, 10), QSize(30, 20), 1280), QSize(30, 20));
    EXPECT_EQ(SourcePictureSize(1, QSize(60, 10), QSize(6, 12), 1280), QSize(128, 256));
    EXPECT_EQ(SourcePictureSize(4, QSize(60, 10), QSize(6, 12), 1280), QSize(6, 12));

    // The knob: the square of its travel, never below a fifteenth of the video + 2.
    EXPECT_EQ(ZoomKnobWidth(100, 100, 10, 1280), 200);
    EXPECT_EQ(ZoomKnobWidth(100, 100, -10, 1280), 87);
    EXPECT_EQ(ZoomKnobWidth(100, 100, -3, 1280), 91);
    EXPECT_EQ(ProportionalHeight(200, 100, 60), 120);
    EXPECT_EQ(ProportionalHeight(200, 0, 60), 60);

    // The minus button stops at the knob's minimum; a narrower image stays.
    int width = 100;
    for (int press = 0; press < 20; ++press)
        width = ZoomStepWidth(width, -2, 1280);
    EXPECT_EQ(width, 87);
    EXPECT_EQ(ZoomStepWidth(40, -2, 1280), 40);
    EXPECT_EQ(ZoomStepWidth(40, 2, 1280), 42);
}
