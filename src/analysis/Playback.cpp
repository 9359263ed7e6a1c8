/*
 * Converts between what the video controls show and what they mean: pixels to frames, knob
 * positions to speed tags or volumes, and back. The functions keep no state between calls, so the
 * caller passes sizes, bounds and modes every time. A drag runs through SeekMarkerFrame, whose raw
 * result SeekTarget then limits, while SeekMarkerLeft goes the other way with the same span. The
 * speed knob uses two fixed tables read in both directions. The skip picture derives all its
 * lengths from the video width.
 */
#include "analysis/Playback.h"

#include "formats/Colors.h"
#include "formats/Formats.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <iterator>
#include <cstdlib>

namespace Playback {

namespace {
// Knob tops of the speed tags, from the slowest to the fastest.
constexpr int kSlowTops[] = {102, 90, 77, 65, 52, 40, 27, 15, 2};                                // tags 1..9
// Tag 10 belongs to neither table. The tops within a table must stay distinct, or the way back
// from a top to its tag becomes ambiguous.
constexpr int kFastTops[] = {102, 96, 88, 81, 74, 67, 60, 52, 45, 38, 31, 24, 16, 9, 2};          // tags 11..25
constexpr int kSlowFirst = 1;
constexpr int kFastFirst = 11;

int SpanOf(int stripWidth, int markerWidth)
{
    // Counts the left edges a marker can take: a strip of 400 with a marker of 11 has 390, from 0
    // to 389.
    return stripWidth - markerWidth + 1;
}
} // namespace

int SeekMarkerLeft(qint64 frame, qint64 frameCount, int stripWidth, int markerWidth)
{
    if (frameCount <= 0)
        return 0;
    const qint64 left = RoundHalfEven(double(frame) * SpanOf(stripWidth, markerWidth) / double(frameCount));
    return int(std::max<qint64>(0, left));
}

qint64 SeekMarkerFrame(int markerLeft, qint64 frameCount, int stripWidth, int markerWidth)
{
    const int span = SpanOf(stripWidth, markerWidth);
    if (span <= 0)
        return 0;
    // With a span of 390 and 3900 frames each pixel is worth 10 frames, so left edge 39 gives
    // frame 390.
    return RoundHalfEven(double(markerLeft) * double(frameCount) / span);
}

qint64 SeekTarget(int markerLeft, qint64 frameCount, int stripWidth, int markerWidth)
{
    const qint64 frame = SeekMarkerFrame(markerLeft, frameCount, stripWidth, markerWidth);
    if (frame < 1)
        return 1;
    return std::min(frame, std::max<qint64>(frameCount, 1));
}

qint64 SkipTarget(qint64 current, double frameRate, int seconds, qint64 lower, qint64 upper)
{
    // At 25 frames a second, 5 seconds are 125 frames: from frame 1000 the skip lands on 874 going
    // back and on 1124 going forward, unless a bound stops it.
    const qint64 step = RoundHalfEven(frameRate * std::abs(seconds));
    if (seconds < 0)
        return lower < current - step ? current - step - 1 : lower;
    return std::min(current + step - 1, upper);
}

int SpeedKnobTop(int mode, int tag)
{
    if (mode == SlowMode && tag >= kSlowFirst && tag < kSlowFirst + int(std::size(kSlowTops)))
        return kSlowTops[tag - kSlowFirst];
    if (mode == FastMode && tag >= kFastFirst && tag < kFastFirst + int(std::size(kFastTops)))
        return kFastTops[tag - kFastFirst];
    return -1;
}

int SpeedTagAtKnobTop(int mode, int top)
{
    const int *tops = mode == SlowMode ? kSlowTops : kFastTops;
    const int count = mode == SlowMode ? int(std::size(kSlowTops)) : int(std::size(kFastTops));
    const int first = mode == SlowMode ? kSlowFirst : kFastFirst;
    // Must come before the search, because an unknown mode has picked the fast table above.
    if (mode != SlowMode && mode != FastMode)
        return 0;
    // Only an exact top counts: 52 is tag 5 in slow mode and tag 18 in fast mode, while 53 gives 0
    // in both.
    for (int i = 0; i < count; ++i)
        if (tops[i] == top)
            return first + i;
    return 0;
}

int VolumeKnobTop(int volume, int trackHeight, int knobHeight)
{
    const int d = trackHeight - knobHeight;
    // With a track of 120 and a knob of 18, d is 102: full volume gives top 2, and volume 0 gives
    // 102, which the next line holds to 100.
    const int top = d - int(RoundHalfEven(double(volume) * (d - 2) / 65535.0));
    return std::min(std::max(top, 2), trackHeight - knobHeight - 2);
}

KnobVolume VolumeAtKnobTop(int knobTop, int trackHeight, int knobHeight)
{
    const int d = trackHeight - knobHeight;
    if (d <= 0)
        return {0, 0};
    // The distance from the knob's lowest place, d - 2. With d = 102, top 100 gives volume 0 and
    // top 2 gives 62965 with level 10.
    const int h = std::abs(knobTop + knobHeight - trackHeight + 2);
    return {int(RoundHalfEven(double(h) * 65535.0 / d)), int(RoundHalfEven(double(h) * 10.0 / d))};
}

int KnobVolumeGlyph(int volume)
{
    if (volume > 44000)
        return 3;
    if (volume > 22000)
        return 2;
    if (volume >= 11)
        return 1;
    return 0;
}

int SoundOnGlyph(int volume)
{
    if (volume > 35835)
        return 53;
    if (volume > 16035)
        return 52;
    if (volume >= 1)
        return 51;
    return -1;
}

QString SpeedText(int tag)
{
    return QString::number(tag / 10.0, 'f', 1).replace(u'.', u',');
}

QImage SkipOverlayPicture(int videoWidth, int seconds, const QString &unit, int *left)
{
    // At least 16, so that d is 1 or more and the picture has pixels. A video 800 wide gives d =
    // 50 and g = 10, a picture of 200 x 50.
    const int w = std::max(videoWidth, 16);
    const int d = w / 16;
    const int g = w / 80;
    const int f = 2 * d;
    const int h = d / 2;
    const bool back = seconds < 0;
    const bool longSkip = std::abs(seconds) >= 30;
    QImage picture(4 * d, d, QImage::Format_RGB32);
    picture.fill(SkipOverlayTransparent());

    const QColor colour = back ? QColor(0x00, 0xFF, 0x00) : QColor(0xEC, 0xB4, 0x20);
    QPainter p(&picture);
    // Below a width of 300 this is pen width 0, which Qt still draws one pixel wide.
    QPen pen(colour, w / 300);
    p.setPen(pen);
    p.setBrush(Qt::black);
    QPolygon shape;
    if (back)
        shape << QPoint(4 * d, 0) << QPoint(f + 2 * g, 0) << QPoint(f + 2 * g - h, h) << QPoint(f + 2 * g, d)
              << QPoint(4 * d, d);
    else
        shape << QPoint(0, 0) << QPoint(2 * d - 2 * g, 0) << QPoint(2 * d - 2 * g + h, h) << QPoint(2 * d - 2 * g, d)
              << QPoint(0, d);
    p.drawPolygon(shape);

    const int chevrons = longSkip ? 9 : 5;
    const int c = longSkip ? d / 5 : d / 6;
    const int darken = longSkip ? 10 : 20;
    if (longSkip)
        pen.setWidth(w / 400);
    for (int i = 0; i < chevrons; ++i) {
        p.setPen(pen);
        const int x = back ? f - g * i : f + g * i;
        const int tip = back ? c + f - h - g * i : f + g * i + h - c;
        p.drawPolyline(QPolygon{QPoint(x, c), QPoint(tip, h), QPoint(x, d - c)});
        // Darkened after drawing, so the first chevron has the full colour and each later one is
        // darker than the one before.
        pen.setColor(DarkenColor(pen.color(), darken));
    }

    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // With d = 50 a short skip gets 18.5, rounded to 19 points and then to 25 pixels.
    const double points = longSkip ? d / 3.1 : d / 2.7;
    // Point sizes count at 96 pixels per inch, whatever the picture says.
    font.setPixelSize(std::max(1, int(RoundHalfEven(RoundHalfEven(points) * 96.0 / 72.0))));
    p.setFont(font);
    const QString text = (back ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(std::abs(seconds)) +
                         u' ' + unit;
    const QFontMetrics metrics(font);
    const int centreX = back ? 3 * d + g / 2 : d - w / 240;
    const QRect box(centreX - metrics.horizontalAdvance(text) / 2, h - metrics.height() / 2,
                    metrics.horizontalAdvance(text), metrics.height());
    if (!back)
        p.fillRect(box, Qt::black);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
    p.end();

    // Places the number near the middle of the video in both directions, since its centre is about
    // 3 d into the picture going back and about d going forward.
    if (left)
        *left = back ? videoWidth / 2 - 3 * d : videoWidth / 2 - d;
    return picture;
}

int TreeFontSizeForStep(int step)
{
    static constexpr int kSizes[] = {7, 8, 10, 11, 15, 19, 30};
    // Step 9 gives index 2, so 10 points; steps from 24 on stay at 30.
    return kSizes[qBound(0, step / 4, int(std::size(kSizes)) - 1)];
}

int NextFontStep(int step, bool down, int maxStep)
{
    const int next = step + (down ? 1 : -1);
    return next < 0 || next > maxStep ? -1 : next;
}

} // namespace Playback
