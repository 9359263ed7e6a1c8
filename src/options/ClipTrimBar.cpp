/*
 * Maps source frames to pixels on the trim bar, paints the bar's two pictures and moves overlay
 * windows along when a clip is trimmed. NewTrimBarScale has to run once the clip's frames are set,
 * because it derives pps and first from them; the handle positions and both painters then read
 * that scale. The scale and the strip are separate images, and their ticks line up only through
 * the strip's left offset. KeepOverlayWindowsOnTrim uses no scale and works on the record's lines
 * alone.
 */
#include "options/ClipTrimBar.h"

#include "formats/FrameScale.h"
#include "formats/Formats.h"
#include "options/ClipJobRecord.h"

#include <QPainter>
#include <QPolygon>

namespace {
const QColor kOutside(185, 185, 185);
const QColor kTriangle(219, 219, 219);
const QColor kPlayed(255, 128, 0);
const QColor kCoverZone(146, 86, 46);
const QColor kFrozenZone(194, 114, 61);
constexpr int kTickHeight = 4;

// An unset or negative rate counts as 1, so the division by it stays defined.
double Fps(const TrimBarScale &s)
{
    return s.fps > 0 ? s.fps : 1.0;
}

// The scale's tick pixels: one on the clip's first frame, then every pps.
template <typename Draw>
void ForEachTick(const TrimBarScale &s, int width, int shift, Draw draw)
{
    // A pps of 0 would break the modulo and stop the loop from advancing. Adding pps before the
    // second modulo turns a negative remainder into the first visible tick: base -7 with pps 25
    // gives 18, then 43 and 68.
    const int pps = qMax(1, s.pps);
    const int base = TrimBarX(s, s.clipIn) - 1 - shift;
    for (int x = ((base % pps) + pps) % pps; x < width; x += pps)
        draw(x);
}

void DrawTriangle(QPainter &p, int x, int bottom)
{
    // A small handle triangle pointing up: grey outline, two white edges and a black one.
    const QPolygon t({QPoint(x, bottom - 5), QPoint(x - 4, bottom), QPoint(x + 4, bottom)});
    p.setPen(Qt::gray);
    p.setBrush(kTriangle);
    p.drawPolygon(t);
    p.setPen(Qt::white);
    p.drawLine(x, bottom - 4, x - 3, bottom - 1);
    p.drawLine(x - 3, bottom - 1, x + 2, bottom - 1);
    p.setPen(Qt::black);
    p.drawLine(x + 1, bottom - 4, x + 4, bottom - 1);
}
} // namespace

qint64 TrimNearest(double x)
{
    return RoundHalfEven(x);
}

void NewTrimBarScale(TrimBarScale &s, int panelWidth, int imageWidth)
{
    const double fps = Fps(s);
    // Halves go to the even second, so 15 frames at 30 fps (0.5 s) give 0 and take the 10-second
    // scale, while 16 frames give 1.
    const qint64 seconds = TrimNearest(double(s.clipOut - s.clipIn) / fps);
    const int span = panelWidth * 60 / 100;
    int from;
    if (seconds > 0) {
        s.pps = FitPixelsPerSecond(span, double(seconds));
        from = imageWidth * 20 / 100;
    } else {
        s.pps = FitPixelsPerSecond(span, 10.0);
        from = imageWidth * 50 / 100;
    }
    s.first = FirstFrameBefore(s.clipIn, from, s.pps, fps);
}

int TrimBarX(const TrimBarScale &s, qint64 frame)
{
    return FrameScaleX({s.pps, s.first}, frame, Fps(s));
}

qint64 TrimBarFrameAt(const TrimBarScale &s, int x)
{
    return s.first + TrimBarFrames(s, x);
}

qint64 TrimBarFrames(const TrimBarScale &s, int dx)
{
    return FrameScaleFrames(s.pps, dx, Fps(s));
}

int TrimBarPixels(const TrimBarScale &s, qint64 frames)
{
    return FrameScalePixels(s.pps, frames, Fps(s));
}

QString TrimBarClock(qint64 seconds)
{
    const qint64 s = qMax<qint64>(0, seconds);
    // 3725 seconds give "02:05", since the full hour is dropped.
    return QStringLiteral("%1:%2").arg((s / 60) % 60, 2, 10, QChar(u'0')).arg(s % 60, 2, 10, QChar(u'0'));
}

int TrimBarInX(const TrimBarScale &s)
{
    return TrimBarX(s, s.clipIn + s.cover + s.initial);
}

int TrimBarOutX(const TrimBarScale &s)
{
    return TrimBarX(s, s.clipOut);
}

int TrimBarStripLeft(const TrimBarScale &s, int xin)
{
    return xin - TrimBarPixels(s, qint64(s.cover) + s.initial);
}

QImage PaintTrimScale(const TrimBarScale &s, QSize size, int xin, int xout)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const int w = image.width(), h = image.height();
    p.setPen(Qt::black);
    p.setBrush(kOutside);
    if (xin > 0)
        p.drawRect(0, 0, qMin(xin, w - 1), h - 1);
    if (xout < w - 1)
        p.drawRect(qMax(0, xout), 0, w - 1 - qMax(0, xout), h - 1);
    // The frame is drawn after the grey areas and without a brush, or it would fill over them.
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, w - 1, h - 1);
    // A triangle reaches 4 pixels to either side, so the shift of 5 keeps it just outside the kept
    // range: xin - 9 to xin - 1, and xout + 1 to xout + 9.
    DrawTriangle(p, xin - 5, h - 1);
    DrawTriangle(p, xout + 5, h - 1);
    p.setPen(Qt::black);
    ForEachTick(s, w, 0, [&](int x) { p.drawLine(x, 0, x, kTickHeight - 1); });
    return image;
}

QImage PaintClipStrip(const TrimBarScale &s, QSize size, int stripLeft, qint64 f)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const int w = image.width(), h = image.height();
    const qint64 played = f - s.clipIn;
    const int d = TrimBarPixels(s, played);
    if (d > 0)
        p.fillRect(0, 0, qMin(d, w), h, kPlayed);
    // The zones overpaint the played colour. With a cover of 50 frames, a frozen part of 25 and 60
    // frames played, the cover colour spans 50 frames and the frozen colour the next 10.
    if (s.cover > 0 && played > 0)
        p.fillRect(0, 0, TrimBarPixels(s, qMin<qint64>(played, s.cover)), h, kCoverZone);
    if (s.initial > 0 && played > s.cover) {
        const int from = TrimBarPixels(s, s.cover);
        const int to = TrimBarPixels(s, qMin<qint64>(played, qint64(s.cover) + s.initial));
        p.fillRect(from, 0, to - from, h, kFrozenZone);
    }
    if (d >= 0 && d < w) {
        p.setPen(Qt::red);
        p.drawLine(d, 0, d, h - 1);
    }
    p.setPen(Qt::black);
    ForEachTick(s, w, stripLeft, [&](int x) { p.drawLine(x, 0, x, kTickHeight - 1); });
    if (s.cover > 0 || s.initial > 0) {
        // The last pixel of the two zones, just before the in frame.
        const int start = TrimBarPixels(s, qint64(s.cover) + s.initial) - 1;
        p.drawLine(0, 0, 0, h - 1);
        p.drawLine(start, 0, start, h - 1);
        DrawTriangle(p, start, h - 1);
    }
    return image;
}

void KeepOverlayWindowsOnTrim(QStringList &record, qint64 oldIn, qint64 oldOut, qint64 lead)
{
    // The record must already hold the new in and out frames; the old ones come only as arguments.
    const qint64 in = ClipRecordInt(record, ClipLine::InFrame, 1), out = ClipRecordInt(record, ClipLine::OutFrame, 1);
    // Past this check first <= in <= out holds, which the qBound calls below need.
    if (out < in)
        return;
    const qint64 first = in - qMax<qint64>(0, lead);
    // Where an end lands before it is kept inside the composed clip.
    const auto place = [&](qint64 e) {
        if (e == oldIn)
            return in;
        if (e == oldOut)
            return out;
        // An end in the lead keeps its distance to the in frame: with the in frame moved from 100
        // to 120, an end on 80 goes to 100.
        return e < oldIn ? e + (in - oldIn) : e;
    };
    for (int fromLine : {int(ClipLine::TextFrom), int(ClipLine::Image1From),
                         int(ClipLine::Image1From + ClipLine::kImage2Offset)}) {
        const qint64 from = ClipRecordInt(record, fromLine, 0), to = ClipRecordInt(record, fromLine + 1, 0);
        if (from == 0 && to == 0)
            continue;
        qint64 newFrom = place(from), newTo = place(to);
        // With the in frame moved from 100 to 150, a window 110 to 130 ends before the clip and is
        // spread over it. A window that lay wholly in the lead fails the second test and stays
        // there.
        if (newFrom > out || (to >= oldIn && newTo < in)) {
            newFrom = in;
            newTo = out;
        }
        // An end that lay in the clip proper stays there, off the frozen frame.
        newFrom = qBound(from >= oldIn ? in : first, newFrom, out);
        newTo = qBound(to >= oldIn ? in : first, newTo, out);
        // Writing by index needs both lines to exist, and a short record may end before them.
        while (record.size() <= fromLine + 1)
            record << QString();
        record[fromLine] = QString::number(newFrom);
        record[fromLine + 1] = QString::number(newTo);
    }
}
