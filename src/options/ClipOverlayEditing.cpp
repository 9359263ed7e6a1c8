/*
 * Works out positions, sizes, colours and style codes for the clip editor's controls from plain
 * numbers. The functions keep no changing state, so calls may come in any order. TransparencyAt
 * turns a click into a progress and takes its bar colour from TransparencyBarColour; ZoomStepWidth
 * and ZoomKnobWidth share the lower bound of MinimumImageWidth.
 */
#include "options/ClipOverlayEditing.h"
#include "app/LanguageTable.h"

#include "formats/Formats.h"

#include <algorithm>
#include <limits>

int StepUniformCoverStyle(int style, int step)
{
    if (style < 1)
        return 1;
    if (step > 0)
        return style >= 6 ? 1 : style + 1;
    // A step of 0 counts as down. The cap brings a style beyond the cycle back into it: 9 stepped
    // down gives 6, not 8.
    return style <= 1 ? 6 : std::min(style - 1, 6);
}

int DefaultCoverFrames(double rate)
{
    return int(RoundHalfEven(1.5 * rate));
}

QString FontStyleCode(bool bold, bool italic, bool underline, bool strikeOut)
{
    if (underline || strikeOut)
        return {};
    return QString::number((bold ? 1 : 0) + (italic ? 2 : 0));
}

int OverlayLeft(int alignment, int videoWidth, int width, int current)
{
    switch (alignment) {
    case 1: return 5;
    case 2: return videoWidth / 2 - width / 2;
    case 3: return videoWidth - width - 5;
    default: return current;
    }
}

int OverlayTextTop(int videoHeight, int size)
{
    // In 64 bits: an edited size of any int has a top, held to the int range.
    const qint64 top = qint64(videoHeight) - size - RoundHalfEven(size * 1.2);
    // With a height of 1080 and size 40 the top is 1080 - 40 - 48 = 992.
    return int(std::clamp<qint64>(top, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QColor TransparencyBarColour(int progress)
{
    static const struct {
        int upTo;
        QColor colour;
    } bands[] = {{15, QColor(63, 63, 63)},    {30, QColor(87, 87, 87)},    {45, QColor(100, 100, 100)},
                 {60, QColor(116, 116, 116)}, {75, QColor(139, 139, 139)}, {90, QColor(162, 162, 162)},
                 {100, QColor(180, 180, 180)}};
    for (const auto &b : bands)
        if (progress <= b.upTo)
            return b.colour;
    return bands[6].colour;
}

GaugeTransparency TransparencyAt(int x, int gaugeWidth)
{
    GaugeTransparency t;
    // At least 1, so that a gauge of 3 pixels or less does not divide by zero below.
    const int span = std::max(1, gaugeWidth - 3);
    t.Progress = std::clamp(int(RoundHalfEven(x * 100.0 / span)), 0, 100);
    if (t.Progress > 4) {
        // The division drops the fraction: progress 50 gives 255 - 127 = 128, and 100 gives 0.
        t.Alpha = 255 - t.Progress * 255 / 100;
        t.Blend = true;
        t.Hint = LangText[8640].arg(t.Progress);
    } else {
        t.Progress = 0;
        t.Alpha = 255;
        t.Hint = LangText[8641];
    }
    t.Bar = TransparencyBarColour(t.Progress);
    return t;
}

int MinimumImageWidth(int videoWidth)
{
    return videoWidth / 15 + 2;
}

QSize SourcePictureSize(int kind, QSize slot, QSize picture, int videoWidth)
{
    const bool mark = kind == 2 || kind == 3;
    QSize size = mark ? slot : picture;
    if (kind == 4)
        return size;
    // Remembers that the width was replaced, because a crest's own height would no longer fit it:
    // a 5 x 10 crest on a 1920 video becomes 192 x 384.
    bool widened = false;
    if (size.width() < 10) {
        size.setWidth(videoWidth * 10 / 100);
        widened = true;
    }
    if ((mark || widened) && picture.width() > 0)
        size.setHeight(size.width() * picture.height() / picture.width());
    return size;
}

int ZoomStepWidth(int width, int step, int videoWidth)
{
    const int wanted = width + step;
    if (step >= 0)
        return wanted;
    const int bound = MinimumImageWidth(videoWidth);
    // At a video width of 1920 the bound is 130: 131 stepped by -2 stops at 130, while an image
    // already 100 wide keeps 100.
    return wanted >= bound ? wanted : std::min(width, bound);
}

int ZoomKnobWidth(int current, int baseWidth, int travel, int videoWidth)
{
    // Squaring loses the direction, so the sign of the travel picks growth or shrinking below:
    // base 200 with travel -5 gives 175.
    const int square = travel * travel;
    int width = current;
    if (videoWidth / 15 < baseWidth + square)
        width = travel >= 0 ? baseWidth + square : baseWidth - square;
    if (width < videoWidth / 15)
        width = MinimumImageWidth(videoWidth);
    return width;
}

int ProportionalHeight(int width, int baseWidth, int baseHeight)
{
    // Multiplied in 64 bits, since the product of two int sizes may pass the int range before the
    // division.
    return baseWidth > 0 ? int(qint64(width) * baseHeight / baseWidth) : baseHeight;
}
