#pragma once
// The clip trim bar, window-free: the scale that maps the frames of a video
// onto the bar's pixels, the rules of a click on the bar and the pictures of
// the bar and of its play strip. The analysis window's bar (under the event
// tree) and the clip editor's bar draw through these.
#include <QColor>
#include <QImage>
#include <QString>

// Pixels per second of video and the frame at the bar's left edge.
struct ClipBarScale {
    int Zoom = 3;
    qint64 Origin = 0;
};

// The scale fitted to an event: it takes 60 % of the bar and starts at 20 %
// of it; an event of no length (out <= in) is shown on a 10-second scale
// with its in-frame in the middle. The zoom never falls below 1 pixel per
// second, so a long event still gets a usable scale.
ClipBarScale FitClipBarScale(qint64 inFrame, qint64 outFrame, double frameRate, int panelWidth, int imageWidth);
// x of a frame on the bar, and the frame under an x.
int ClipBarX(qint64 frame, const ClipBarScale &scale, double frameRate);
qint64 ClipBarFrame(int x, const ClipBarScale &scale, double frameRate);
// One wheel step: in adds a pixel per second while below panelWidth / 8,
// out takes one away while above 3; the frame at the bar's centre stays there.
ClipBarScale ZoomClipBar(const ClipBarScale &scale, double frameRate, int imageWidth, int panelWidth, bool zoomIn);

// The minutes:seconds text of a duration in seconds, minutes and seconds both
// from the same whole seconds (rounded), so 59.6 s reads "01:00".
QString ClipDurationText(double seconds);

// A plain press on the bar at x, over frame t: left of the event (beyond the
// bar's first 10 pixels) the in-frame moves there, inside it the video seeks
// there, right of it (before the bar's last 11 pixels) the out-frame moves
// there. A moved end never leaves the video: the in-frame stays at 0 or more
// and the out-frame at the frame count or less (when the count is known).
struct ClipBarPress {
    enum Kind { Nothing, MoveStart, Seek, MoveEnd } Action = Nothing;
    qint64 Frame = 0;
};
ClipBarPress ClassifyClipBarPress(qint64 inFrame, qint64 outFrame, qint64 t, int x, int imageWidth,
                                  qint64 frameCount);

// The bar's picture: white with a black outline, grey ($B9B9B9) before xi and
// after xo, a flag under each handle (the handles' lefts on the bar) and the
// second ticks aligned on xi.
void PaintClipTrimBar(QImage &image, int xi, int xo, int inHandleLeft, int outHandleLeft, int handleWidth, int zoom);
// The play strip between the handles: its background, the played part (from
// 0 to `played` pixels) in light blue and the ticks (xi in the strip's own
// pixels, one tick every `zoom` pixels aligned on it).
void PaintClipPlayStrip(QImage &strip, const QColor &background, int played, int xi, int zoom);

inline const QColor kClipBarOutside{0xB9, 0xB9, 0xB9};
inline const QColor kClipBarPlayed{0x72, 0xC2, 0xFE};
