#pragma once
// The rules behind the clip editor's cover, text and image tabs that need no
// window: cycling the uniform cover styles, the cover's first length, font
// style codes, where an overlay stands, the transparency gauge and the image
// sizes of the zoom controls. Geometry is in video pixels.
#include <QColor>
#include <QSize>
#include <QString>

// The uniform cover styles 1-6 stepped by +1 or -1 with wrap-around; a style
// below 1 becomes 1.
int StepUniformCoverStyle(int style, int step);

// A cover's length when it goes on without one: nearest(1.5 x rate) frames.
int DefaultCoverFrames(double rate);

// The record's font style: "0" regular, "1" bold, "2" italic, "3" both;
// empty for any other combination (underline, strike-out), which leaves the
// line as it was.
QString FontStyleCode(bool bold, bool italic, bool underline, bool strikeOut);

// The left of an overlay `width` wide on a video `videoWidth` wide for an
// alignment: 1 five pixels in, 2 centred, 3 five pixels from the right;
// any other alignment keeps `current`.
int OverlayLeft(int alignment, int videoWidth, int width, int current);

// The text overlay's top for a font size in points: it stands
// nearest(1.2 x size) above the lower edge (held to the int range).
int OverlayTextTop(int videoHeight, int size);

// A click at x on the transparency gauge (`gaugeWidth` wide): progress
// 0-100 (clamped: a click past the bar's end is 100), the image's alpha,
// whether it blends (only above 4 %), the gauge's hint and bar colour.
struct GaugeTransparency {
    int Progress = 0;
    int Alpha = 255;
    bool Blend = false;
    QString Hint;
    QColor Bar;
};
GaugeTransparency TransparencyAt(int x, int gaugeWidth);
// The gauge's bar colour for a progress.
QColor TransparencyBarColour(int progress);

// The narrowest an image becomes through the zoom controls.
int MinimumImageWidth(int videoWidth);

// The size a picture takes when its source button puts it in (kind 1 crest,
// 2 positive, 3 negative mark, 4 file): crest and file their picture's size,
// the marks keep the slot's width; for crest and marks a width below 10
// becomes a tenth of the video's, and the marks (the crest only then) take
// the height in the picture's proportion.
QSize SourcePictureSize(int kind, QSize slot, QSize picture, int videoWidth);

// One press of a zoom button (step +2 or -2): the new width, never taken
// below MinimumImageWidth (an image already narrower stays as it is).
int ZoomStepWidth(int width, int step, int videoWidth);

// The zoom knob `travel` pixels from its rest: the base width grows or
// shrinks by the square of the travel (kept at `current` when that would
// not pass a fifteenth of the video), never below MinimumImageWidth.
int ZoomKnobWidth(int current, int baseWidth, int travel, int videoWidth);

// A height in the proportion of a base size (the base height when the base
// has no width).
int ProportionalHeight(int width, int baseWidth, int baseHeight);
