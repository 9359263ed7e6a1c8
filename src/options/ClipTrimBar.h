#pragma once
// The clip editor's trim bar without its window: the time scale that maps
// source frames onto the bar's pixels, and the two pictures the bar shows
// (the background scale with its second ticks and handle triangles, and the
// clip strip with the played part and the cover and frozen-frame zones).
#include <QImage>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The scale and the composed clip it shows. Frames are source frames.
struct TrimBarScale {
    double fps = 25;
    int pps = 25;             // pixels per second, never below 1
    qint64 first = 0;         // frame at the scale's left edge
    qint64 clipIn = 0, clipOut = 0;
    int cover = 0, initial = 0;
};

// nearest(x) with halves to the even neighbour.
qint64 TrimNearest(double x);

// A new scale around the clip: the composed clip on 60 % of the bar from
// 20 % of it; a clip of under half a second on a 10-second scale from the
// middle. The scale keeps at least one pixel per second.
void NewTrimBarScale(TrimBarScale &s, int panelWidth, int imageWidth);

// Pixel of a frame on the scale, and the frame under a pixel.
int TrimBarX(const TrimBarScale &s, qint64 frame);
qint64 TrimBarFrameAt(const TrimBarScale &s, int x);
// Frames a move of dx pixels stands for.
qint64 TrimBarFrames(const TrimBarScale &s, int dx);
// Pixels a number of frames takes.
int TrimBarPixels(const TrimBarScale &s, qint64 frames);

// "MM:SS" of whole seconds (minutes mod 60); negative gives "00:00".
QString TrimBarClock(qint64 seconds);

// The handles' pixels: the in handle's right edge on the in frame (line 4,
// after the cover and the frozen frame) and the out handle's left edge on
// the out frame, so that the strip's x = 0 is the composed clip's first frame.
int TrimBarInX(const TrimBarScale &s);
int TrimBarOutX(const TrimBarScale &s);
// The strip's left on the scale: the in handle less the two zones.
int TrimBarStripLeft(const TrimBarScale &s, int xin);

// The background scale: white, black frame, grey outside xin..xout, a
// triangle under each handle, second ticks with one on the clip's first frame.
QImage PaintTrimScale(const TrimBarScale &s, QSize size, int xin, int xout);
// The clip strip (left at stripLeft on the scale) with the play position f.
QImage PaintClipStrip(const TrimBarScale &s, QSize size, int stripLeft, qint64 f);

// The overlay windows of a clip record (the text's lines 28-29 and the two
// images' 38-39 and 52-53) after a trim moved the in frame (line 4) from
// `oldIn` or the out frame (line 5) from `oldOut`; `lead` is the cover and
// frozen frame shown before line 4. Trimming never moves where a window
// starts or ends in the clip proper: an end on the clip's first or last
// frame stays on it, an end in the cover or frozen frame keeps its place
// there, any other keeps its frame, brought inside the clip proper, never
// into the frozen frame. A window left wholly outside the clip proper spans
// it. Windows of "0" to "0" (none) stay as they are.
void KeepOverlayWindowsOnTrim(QStringList &record, qint64 oldIn, qint64 oldOut, qint64 lead);
