#pragma once
// The show's rules without a window: where a clip button lies over its clip
// marker, where a clip's quick view goes, when Left and R replay a clip,
// which outline nodes a show leaves out, the exposure counter and the name
// of a show's recording.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

// A clip button over a clip marker: the marker's bounds at the canvas's zoom
// (in %), each rounded half to even; one pixel wider and two higher.
QRect ClipButtonRect(int left, int top, int width, int height, int zoom);

// The quick view's top-left corner: the button's corner moved up and left by
// half the button, at least 5 pixels inside `area` at its left and top, and
// 5 pixels inside its right or bottom edge when it would pass it.
QPoint QuickViewPosition(const QRect &button, const QSize &view, const QRect &area);

// Left and R replay a clip only while the player stands after its in frame
// and not after its out frame.
inline bool ClipReplayAllowed(qint64 position, qint64 in, qint64 out) { return in < position && position <= out; }

// Outline node kinds (their images) a show leaves out: the hidden ones, and
// in a presentation (kind 2) every clip node too.
bool ShowLeavesOut(int image, int reportKind);

// The exposure panel's left edge along the top of the design panel, for
// the pointer's third of it (0 left, 1 middle, 2 right): the left edge, the
// middle, the right edge. A slide's title is centred near its top, so the
// middle only when the panel stands above the slide (`slideTop`, the slide
// area's top, at least the panel's height); else the right edge, clear of it.
int ExposurePanelLeft(int third, int panelWidth, int designWidth, int panelHeight, int slideTop);

// One half-second tick of the exposure counter: up in stopwatch mode (0),
// down in countdown mode (1), never below 0.
int ExposureTick(int counter, int mode);
// A press on the countdown: the left half changes a minute (120 ticks), the
// right half five seconds (10); the left button adds, any other subtracts.
int AdjustCountdown(int counter, bool leftHalf, bool leftButton);
// "mm:ss" of the counter's whole seconds.
QString ExposureText(int counter);

// The show's recording beside its outline file: "Rival 3-1.im1" gives
// "Rival 3-1_REC.wmv" in the same folder.
QString RecordingNameFor(const QString &outlinePath);
