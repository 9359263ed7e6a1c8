#pragma once
// The arithmetic of a report clip without a window: its frame rate as the
// clip rows store it, clock texts, the clip graph (pixels per second and the
// frames at its edges), zoom, the frame under a graph pixel, the in / out
// buttons' rules and the marker drags' frame offsets.
#include <QString>
#include <QtGlobal>

// A clip row's "FrameRate": an unreadable rate, or one of 0 or below, counts
// as 25 (every length and position divides by it).
double ClipFrameRate(const QString &cell);
// A whole number from a clip cell; `fallback` when it is not one.
qint64 ClipCellFrame(const QString &cell, qint64 fallback = 0);
// "mm:ss" of the whole seconds (truncated): 59.6 s "00:59", 125 s "02:05".
QString ClipClockText(double seconds);

// The clip graph: pixels per second and the video frames at its left and
// right edges.
struct ClipGraphView {
    int scale = 25;
    qint64 firstFrame = 0;
    qint64 lastFrame = 0;
};

// Scale and edges for a clip from `in` to `out` in a graph `width` pixels
// wide: a clip above 4 s fills 60 % from 20 %; up to 4 s it is drawn at the
// scale of 6 s, centred; a clip without length sits at the centre on the
// scale of 10 s. The scale is never below 1.
ClipGraphView RescaleClipGraph(int width, qint64 in, qint64 out, double fps);
// The x of a frame on the graph, and the frame under an x.
int ClipGraphX(const ClipGraphView &view, qint64 frame, double fps);
qint64 ClipGraphFrameAt(const ClipGraphView &view, int x, double fps);
// One zoom step (in: +1 while below width / 8; out: -1 while above 3),
// keeping the frame at the graph's centre; false when the step is refused.
bool ZoomClipGraph(ClipGraphView &view, int width, double rate, bool zoomIn);

// The set buttons shorten the clip only, and never past its other end.
inline bool SetInAllowed(qint64 position, qint64 in, qint64 out) { return in < position && position <= out; }
inline bool SetOutAllowed(qint64 position, qint64 in, qint64 out) { return in <= position && position < out; }

// The frames a marker dragged `moved` pixels passes: proportional to the
// frames between the markers over the pixels between them (`gap`), or by
// the graph's scale when the markers touch.
qint64 MarkerDragOffset(int moved, qint64 framesBetween, int gap, double fps, int scale);
