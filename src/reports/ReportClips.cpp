/*
 * Reads clip cells with fallbacks and does the pixel and frame arithmetic of the clip graph.
 * RescaleClipGraph sets up a view for a clip, ZoomClipGraph changes it in place, and both derive
 * the last frame from the new scale and first frame. ClipGraphX and ClipGraphFrameAt then
 * translate through that view, with 25 standing in for a rate of 0 or below.
 */
#include "reports/ReportClips.h"

#include "formats/FrameScale.h"
#include "formats/Formats.h"

#include <algorithm>

double ClipFrameRate(const QString &cell)
{
    const std::optional<double> rate = ParseNumber(cell.trimmed());
    return rate && *rate > 0 ? *rate : 25.0;
}

qint64 ClipCellFrame(const QString &cell, qint64 fallback)
{
    bool ok = false;
    const qint64 value = cell.trimmed().toLongLong(&ok);
    return ok ? value : fallback;
}

QString ClipClockText(double seconds)
{
    return SecondsToClockText(int(std::max(0.0, seconds)), 2);
}

ClipGraphView RescaleClipGraph(int width, qint64 in, qint64 out, double fps)
{
    if (fps <= 0)
        fps = 25.0;
    const double length = double(out - in) / fps;
    const int room = width * 60 / 100;
    ClipGraphView view;
    int margin = 50;
    if (length > 4) {
        // Width 600 and a 10 s clip: room 360, scale 36, and a gap of 120 puts the clip at 120 to
        // 480.
        view.scale = int(RoundHalfEven(room / length));
        margin = 20;
    } else if (length > 0) {
        view.scale = int(RoundHalfEven(room / 6.0));
        const qint64 pixels = RoundHalfEven(double(out - in) * view.scale / fps);
        // Half the clip's share of the width is taken from 50 %: at width 600 a 2 s clip has scale
        // 60 and 120 pixels, so margin 40 puts it at 240 to 360.
        margin = width > 0 ? 50 - int(pixels * 100 / width) / 2 : 50;
    } else {
        view.scale = int(RoundHalfEven(room / 10.0));
    }
    // Must come before the edges are computed, since a short room or a very long clip can round
    // the scale to 0.
    view.scale = std::max(1, view.scale);
    const int gap = width * margin / 100;
    view.firstFrame = FirstFrameBefore(in, gap, view.scale, fps);
    view.lastFrame = ClipGraphFrameAt(view, width, fps) - 1;
    return view;
}

int ClipGraphX(const ClipGraphView &view, qint64 frame, double fps)
{
    return FrameScaleX({view.scale, view.firstFrame}, frame, fps > 0 ? fps : 25.0);
}

qint64 ClipGraphFrameAt(const ClipGraphView &view, int x, double fps)
{
    return FrameScaleFrameAt({view.scale, view.firstFrame}, x, fps > 0 ? fps : 25.0);
}

bool ZoomClipGraph(ClipGraphView &view, int width, double rate, bool zoomIn)
{
    // Works on a copy, so a refused step leaves the view untouched.
    FrameScale s{std::max(1, view.scale), view.firstFrame};
    if (!StepFrameScaleZoom(s, rate > 0 ? rate : 25.0, width / 2, width / 8, zoomIn))
        return false;
    view.scale = s.pixelsPerSecond;
    view.firstFrame = s.firstFrame;
    view.lastFrame = ClipGraphFrameAt(view, width, rate) - 1;
    return true;
}

qint64 MarkerDragOffset(int moved, qint64 framesBetween, int gap, double fps, int scale)
{
    // Multiplies before dividing: 30 pixels with 200 frames over a gap of 120 is 50 frames. A drag
    // to the left gives a negative offset.
    if (gap >= 1)
        return qint64(moved) * framesBetween / gap;
    return FrameScaleFrames(scale, moved, fps > 0 ? fps : 25.0);
}
