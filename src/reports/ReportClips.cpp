#include "reports/ReportClips.h"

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
        view.scale = int(RoundHalfEven(room / length));
        margin = 20;
    } else if (length > 0) {
        view.scale = int(RoundHalfEven(room / 6.0));
        const qint64 pixels = RoundHalfEven(double(out - in) * view.scale / fps);
        margin = width > 0 ? 50 - int(pixels * 100 / width) / 2 : 50;
    } else {
        view.scale = int(RoundHalfEven(room / 10.0));
    }
    view.scale = std::max(1, view.scale);
    const int gap = width * margin / 100;
    view.firstFrame = in - RoundHalfEven(fps * gap / view.scale);
    view.lastFrame = RoundHalfEven(fps * width / view.scale) + view.firstFrame - 1;
    return view;
}

int ClipGraphX(const ClipGraphView &view, qint64 frame, double fps)
{
    return int(RoundHalfEven(double(frame - view.firstFrame) * std::max(1, view.scale) / (fps > 0 ? fps : 25.0)));
}

qint64 ClipGraphFrameAt(const ClipGraphView &view, int x, double fps)
{
    return RoundHalfEven((fps > 0 ? fps : 25.0) * x / std::max(1, view.scale)) + view.firstFrame;
}

bool ZoomClipGraph(ClipGraphView &view, int width, double rate, bool zoomIn)
{
    const int old = std::max(1, view.scale);
    int scale = old;
    if (zoomIn && old < width / 8)
        scale = old + 1;
    else if (!zoomIn && old > 3)
        scale = old - 1;
    else
        return false;
    if (rate <= 0)
        rate = 25.0;
    const int half = width / 2;
    view.firstFrame += RoundHalfEven(rate * half / old) - RoundHalfEven(rate * half / scale);
    view.scale = scale;
    view.lastFrame = RoundHalfEven(rate * width / scale) + view.firstFrame - 1;
    return true;
}

qint64 MarkerDragOffset(int moved, qint64 framesBetween, int gap, double fps, int scale)
{
    if (gap >= 1)
        return qint64(moved) * framesBetween / gap;
    return RoundHalfEven((fps > 0 ? fps : 25.0) * moved / std::max(1, scale));
}
