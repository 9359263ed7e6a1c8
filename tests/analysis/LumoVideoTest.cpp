// The analysis window's video transport: skips, the seek strip, the pop-up,
// the mouse on the video and the video area, on real sample videos.
#include "platform/VideoSamples.h"

#include "analysis/Playback.h"
#include "analysis/SkipOverlay.h"
#include "platform/video/TVideoEngine.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
bool HasColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}
} // namespace

TEST(LumoVideo, SkipShowsTheArrowWhileItSeeks)
{
    TVideoEngine engine;
    engine.resize(320, 240);
    engine.SetPlayerFileName(SamplePath("h264_bframes.mp4"));
    ASSERT_TRUE(engine.OpenPlayer());
    const qint64 count = engine.PlayerFrameCount();
    ASSERT_EQ(count, 100);
    engine.SetPlayerFramePosition(60);

    bool enabledMeanwhile = false, blueKey = false, amber = false;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    QTimer::singleShot(150, [&] {
        const ImageOverlaySlot &slot = engine.Player()->ImageOverlay(kSkipOverlaySlot);
        enabledMeanwhile = engine.Player()->ImageOverlayEnabled(kSkipOverlaySlot);
        blueKey = slot.UseTransparentColor && slot.TransparentColorValue == QColor(0, 0, 255);
        amber = HasColour(slot.Picture, QColor(0xEC, 0xB4, 0x20));
        if (QApplication::overrideCursor())
            cursor = QApplication::overrideCursor()->shape();
    });
    ShowSkipOverlay(&engine, 5, 1, count - 1);
    EXPECT_TRUE(enabledMeanwhile);
    EXPECT_TRUE(blueKey);
    EXPECT_TRUE(amber);
    EXPECT_EQ(cursor, Qt::WaitCursor);
    // 2 s before the end: held to the upper bound.
    EXPECT_EQ(engine.PlayerFramePosition(), count - 1);
    EXPECT_FALSE(engine.Player()->ImageOverlayEnabled(kSkipOverlaySlot));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_NE(engine.PlayerState(), ps_Playing);

    // Back from 3 s in while playing: to frame 1, playing on.
    engine.SetPlayerFramePosition(75);
    engine.RunPlayer();
    ShowSkipOverlay(&engine, -5, 1, count - 1);
    EXPECT_EQ(engine.PlayerState(), ps_Playing);
    EXPECT_LE(engine.PlayerFramePosition(), 1 + 25);  // seeks to 1, then 300 ms of play
    engine.PausePlayer();
    ShowSkipOverlay(nullptr, 5, 1, 10);  // no player: nothing
}
