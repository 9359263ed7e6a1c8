#pragma once
#include <QColor>
#include <QImage>

// The 16 x 16 icons the event and team image lists are painted with, in the
// colours of a team or a competition type. Kinds: 1 block, 2 pennant, 3 ball,
// 6 flag on a pole, 7 marked block, 10 colour swatch, 25 shirt, 30 player
// figure, 31 with a yellow card, 32 with a red card, 35 highlighted figure.
// Shades are darker (D) and lighter (L) versions of the main colour. The
// background is transparent; an unknown kind gives a blank icon.
QImage DrawIcon16(int kind, const QColor &outline, const QColor &main, const QColor &second);

// One frame of the seven-bar busy animation, painted over the whole image in
// shades of the base colour: the bars numbered up to `tag` (2 to 8) are lit.
// Returns the next tag: tags cycle 1 to 9, so repeated calls light 0, 1 ... 7,
// 7 bars and start again.
int DrawBusyIndicator(QImage *image, const QColor &base, int tag);
// The width that holds all seven bars of an image `height` pixels high
// (narrower, the image shows one bar stub in a frame, like a blank button).
inline int BusyIndicatorWidth(int height) { return 8 * height - 89; }

// Hot-key badges (16 x 16, a rectangle from (2, 2) to (14, 14)): the blank
// one with a silver frame on white, and a variable's one framed in black on
// its colour with the key written in a fixed-pitch font, black on light
// colours and white on dark ones.
QImage BlankHotKeyBadge();
QImage HotKeyBadge(const QString &key, const QColor &fill);
