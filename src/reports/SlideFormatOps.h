#pragma once
// The slide designer's format rules without a window: the numbered format
// operations every command runs on the selected objects, the arrow size of
// a line width, and the sizes a node keeps while it is moved or resized.
#include <QSize>
#include <QString>

#include <optional>

class TGraphObject;

// What the operations that set a font read from the format panel.
struct FormatOpInput {
    QString fontName;   // operation 6
    int fontSize = 10;  // operation 7, in points
};

// A font size in points as the stored (negative) character height, and back.
int FontHeightOfSize(int points);
int FontSizeOfHeight(int height);

// One numbered operation on one object, as the canvas's ForEachObject runs
// it: 0 delete (its result: whether it went), 1 select, 2 toggle the
// selection, 3 to the back, 4 to the front, 5 / 25 selectable on / off, 6 font
// name, 7 font size, 8-10 / 11-13 bold, italic, underline on / off, 14-16
// (nodes) alignment left, centre, right, 17-19 (nodes) layout top, centre,
// bottom, 20-24 (lines) reverse, turn +90° / -90° about the points' centre,
// scale 1.25 / 0.75. A node-only or line-only operation leaves the other
// kind as it is; an unknown number does nothing and answers false.
bool ApplyObjectFormatOp(TGraphObject *object, int op, const FormatOpInput &input = {});

// The size of a line's arrow ends for its width: 1-2 → 4, 3-4 → 5, 5-6 → 6,
// 7-8 → 7, 9-10 → 8, 11-99 → 9; none (the ends stay) for 0 or anything else.
std::optional<int> ArrowSizeForLineWidth(int width);

// The width a node keeps at `height` while it is moved or resized: 2:3 for
// pitch pictures (Tags 200-209), square for 210-220, and the picture's own
// proportion for a clip marker (987) or, with "Proporcional" on, any node
// with a picture. None when no rule holds, and none for a picture without
// width or height (the node keeps its size).
std::optional<int> KeptNodeWidth(int tag, int height, QSize picture, bool proportional);
