/*
 * Converts between video frames and bar pixels, decides what a press on the bar does, and paints
 * the bar and its play strip. The caller keeps the ClipBarScale that fitting or zooming returns
 * and passes it to the conversions, which leave the arithmetic to the FrameScale helpers. Nothing
 * is remembered between calls, and the painters take ready pixel positions, not frames.
 */
#include "analysis/ClipTrimBar.h"

#include "analysis/MatchClock.h"
#include "formats/FrameScale.h"
#include "formats/Formats.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

ClipBarScale FitClipBarScale(qint64 inFrame, qint64 outFrame, double frameRate, int panelWidth, int imageWidth)
{
    ClipBarScale scale;
    // Without a frame rate the default scale is returned, which also avoids dividing by zero
    // below.
    if (frameRate <= 0)
        return scale;
    const double seconds = double(outFrame - inFrame) / frameRate;
    const bool empty = seconds <= 0;
    // For example, frames 100 to 350 at 25 per second last 10 seconds; on a 600-pixel panel they
    // get 360 pixels, about 36 per second. A 600-pixel image then leaves 120 pixels of lead, a
    // little over 3 seconds before frame 100.
    scale.Zoom = FitPixelsPerSecond(panelWidth * 60.0 / 100.0, empty ? 10.0 : seconds);
    const double lead = imageWidth * (empty ? 50.0 : 20.0) / 100.0;
    scale.Origin = FirstFrameBefore(inFrame, lead, scale.Zoom, frameRate);
    return scale;
}

int ClipBarX(qint64 frame, const ClipBarScale &scale, double frameRate)
{
    if (frameRate <= 0)
        return 0;
    return FrameScaleX({scale.Zoom, scale.Origin}, frame, frameRate);
}

qint64 ClipBarFrame(int x, const ClipBarScale &scale, double frameRate)
{
    return FrameScaleFrameAt({scale.Zoom, scale.Origin}, x, frameRate);
}

ClipBarScale ZoomClipBar(const ClipBarScale &scale, double frameRate, int imageWidth, int panelWidth, bool zoomIn)
{
    FrameScale s{scale.Zoom, scale.Origin};
    if (!StepFrameScaleZoom(s, frameRate, imageWidth / 2, panelWidth / 8, zoomIn))
        return scale;
    return {s.pixelsPerSecond, s.firstFrame};
}

QString ClipDurationText(double seconds)
{
    // Clamped before rounding, so an end before the start reads as zero; a half goes to the even
    // second, 2.5 to 2.
    return MatchClockText(RoundHalfEven(std::max(0.0, seconds)), 2);
}

ClipBarPress ClassifyClipBarPress(qint64 inFrame, qint64 outFrame, qint64 t, int x, int imageWidth,
                                  qint64 frameCount)
{
    // Tested first, so a press exactly on the in-frame counts as moving the start, even when the
    // event has no length.
    if (inFrame >= t && x > 10)
        return {ClipBarPress::MoveStart, std::max<qint64>(0, t)};
    if (inFrame < t && t < outFrame)
        return {ClipBarPress::Seek, t};
    // On a 600-pixel bar, x = 588 is the last position that moves the end.
    if (t >= outFrame && x < imageWidth - 11)
        return {ClipBarPress::MoveEnd, frameCount > 0 ? std::min(t, frameCount) : t};
    return {};
}

namespace {
void PaintTicks(QPainter &p, int width, int xi, int zoom)
{
    if (zoom < 1)
        return;
    p.setPen(Qt::black);
    // Enough steps to reach both edges from an xi inside the image. With width 100, zoom 30 and xi
    // 40 the ticks fall at 9, 39, 69 and 99; the other positions are skipped.
    const int steps = width / zoom;
    for (int k = -steps; k <= steps; ++k) {
        const int x = xi + k * zoom - 1;
        if (x >= 0 && x < width)
            p.drawLine(x, 0, x, 4);
    }
}
} // namespace

void PaintClipTrimBar(QImage &image, int xi, int xo, int inHandleLeft, int outHandleLeft, int handleWidth, int zoom)
{
    if (image.isNull())
        return;
    QPainter p(&image);
    const int w = image.width(), h = image.height();
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(0, 0, w - 1, h - 1);
    p.setBrush(kClipBarOutside);
    if (xi > 0)
        p.drawRect(0, 0, std::min(xi, w - 1), h - 1);
    if (xo < w - 1)
        p.drawRect(std::max(0, xo), 0, w - 1 - std::max(0, xo), h - 1);

    // The flags under the handles: a slanted top towards the event's inside.
    const int t = h - h / 2 - 4;
    const int rise = handleWidth - 3;
    // The sign of lightStep keeps the two white lines inside the flag: +1 draws them left of the
    // tall side, -1 right of it. The tall sides of the two flags face each other.
    const auto flag = [&](int bottomSide, int tallSide, int lightStep) {
        p.setPen(Qt::gray);
        p.setBrush(QColor(0xDB, 0xDB, 0xDB));
        p.drawPolygon(QPolygon({QPoint(bottomSide, h), QPoint(bottomSide, t), QPoint(tallSide, t - rise),
                                QPoint(tallSide, h)}));
        p.setPen(Qt::white);
        p.drawLine(tallSide - lightStep, t - rise + 2, tallSide - lightStep, h - 1);
        p.drawLine(tallSide - 2 * lightStep, t - rise + 4, tallSide - 2 * lightStep, h - 1);
        p.setPen(Qt::black);
        p.drawLine(tallSide, t - rise, tallSide, h);
    };
    const int c = inHandleLeft + 2;
    flag(c, c + handleWidth - 3, 1);
    flag(outHandleLeft + handleWidth - 3, outHandleLeft, -1);
    // Painted last, so the ticks stay visible over the grey parts.
    PaintTicks(p, w, xi, zoom);
}

void PaintClipPlayStrip(QImage &strip, const QColor &background, int played, int xi, int zoom)
{
    if (strip.isNull())
        return;
    strip.fill(background);
    QPainter p(&strip);
    if (played > 0)
        p.fillRect(0, 0, std::min(played, strip.width()), strip.height(), kClipBarPlayed);
    PaintTicks(p, strip.width(), xi, zoom);
}
