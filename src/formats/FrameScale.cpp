/*
 * Converts between frames and pixels on a horizontal scale and steps its zoom. Each conversion
 * rounds by itself, so a frame turned into an x and back can come out as a neighbouring frame.
 */
#include "formats/FrameScale.h"

#include "formats/Formats.h"

#include <algorithm>

int FrameScaleX(const FrameScale &s, qint64 frame, double fps)
{
    return FrameScalePixels(s.pixelsPerSecond, frame - s.firstFrame, fps);
}

qint64 FrameScaleFrameAt(const FrameScale &s, int x, double fps)
{
    return s.firstFrame + FrameScaleFrames(s.pixelsPerSecond, x, fps);
}

qint64 FrameScaleFrames(int pixelsPerSecond, int dx, double fps)
{
    return RoundHalfEven(fps * dx / std::max(1, pixelsPerSecond));
}

int FrameScalePixels(int pixelsPerSecond, qint64 frames, double fps)
{
    return int(RoundHalfEven(double(frames) * std::max(1, pixelsPerSecond) / fps));
}

int FitPixelsPerSecond(double span, double seconds)
{
    return int(std::max<qint64>(1, RoundHalfEven(span / seconds)));
}

qint64 FirstFrameBefore(qint64 in, double lead, int pixelsPerSecond, double fps)
{
    return in - RoundHalfEven(fps * lead / std::max(1, pixelsPerSecond));
}

bool StepFrameScaleZoom(FrameScale &s, double fps, int centreX, int limit, bool zoomIn)
{
    int next = s.pixelsPerSecond;
    if (zoomIn && next < limit)
        ++next;
    else if (!zoomIn && next > 3)
        --next;
    else
        return false;
    // The left edge moves by the change in frames between it and centreX. From 25 to 26 pixels per
    // second, at 25 fps and centreX 260, that is 260 - 250 = 10 frames.
    s.firstFrame += FrameScaleFrames(s.pixelsPerSecond, centreX, fps) - FrameScaleFrames(next, centreX, fps);
    s.pixelsPerSecond = next;
    return true;
}
