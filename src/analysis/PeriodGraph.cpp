/*
 * Paints the periods of a match as a horizontal strip and converts between pixels, percentages and
 * frames. PaintPeriodGraph checks the input and hands the image to the painter of its mode; the
 * painters rely on those checks and place every frame through PeriodGraphX, so bars, flags and
 * icons line up. PeriodBarClickFrame goes the other way, from a pixel to a frame. The marker
 * functions work apart from the painting: one gives a percentage, the other turns a percentage
 * into a left edge.
 */
#include "analysis/PeriodGraph.h"

#include "formats/Colors.h"

#include <QPainter>

#include <cmath>

// Halves go to the even pixel under the default rounding mode: frame 500 of 1000 on a width of 101
// is 50.5 and gives 50. A frame equal to the frame count gives the width itself, one past the last
// column.
int PeriodGraphX(qint64 frame, int width, qint64 frameCount)
{
    if (frameCount < 1)
        return 0;
    return int(std::nearbyint(double(frame) * width / double(frameCount)));
}

namespace {
// A rectangle as the classic canvas draws it: the right and bottom edges are
// outside; outlined in `pen` and filled with `brush`.
void canvasRectangle(QPainter &p, int x1, int y1, int x2, int y2, const QColor &pen, const QColor &brush)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    // The whole area is filled with the pen colour and the inside painted over, which leaves a
    // one-pixel outline. An area two pixels wide or high has no inside and stays all pen.
    p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), pen);
    if (x2 - x1 > 2 && y2 - y1 > 2)
        p.fillRect(QRect(x1 + 1, y1 + 1, x2 - x1 - 2, y2 - y1 - 2), brush);
}

void paintSetupBar(QImage &image, const PeriodGraphInput &in)
{
    const int w = image.width();
    const int b = image.height();
    const int y = b * 3 / 4;
    const QColor line = DarkenColor(in.parentColor, 25);
    const QColor periodPen = DarkenColor(in.parentColor, 75);
    const QColor played(0x80, 0x80, 0x80);

    QPainter p(&image);
    p.fillRect(QRect(-1, 0, w + 2, b), in.parentColor);
    p.setPen(line);
    p.drawLine(0, y, w - 1, y);
    p.drawLine(0, y - 3, 0, y + 3);
    p.drawLine(w - 1, y - 3, w - 1, y + 3);

    // Periods, once the first one has both ends: the bar in the period pen on
    // the background; the part already played in grey, 2 pixels inside it.
    const auto &f = in.periods;
    if (f[1] > 0 && f[2] > 0) {
        for (int k = 0; k < 9; ++k) {
            const qint64 start = f[2 * k + 1], end = f[2 * k + 2];
            if (start <= 0 || end <= start || f[k + 1] <= 0)
                continue;
            const int x1 = PeriodGraphX(start, w, in.frameCount);
            const int x2 = PeriodGraphX(end, w, in.frameCount);
            // The right and bottom edges are excluded, so x2 + 1 is needed to include the end
            // frame's own column.
            canvasRectangle(p, x1, y - 3, x2 + 1, y + 4, periodPen, in.parentColor);
            int playedTo = -1;
            if (in.position >= end)
                playedTo = x2 + 1;
            else if (in.position > start)
                playedTo = PeriodGraphX(in.position, w, in.frameCount);
            if (playedTo > x1 + 2)
                p.fillRect(QRect(x1 + 2, y - 1, qMin(playedTo, x2 - 1) - x1 - 2, 3), played);
        }
    }

    // The references set so far: a flag on a black pole at each.
    for (int i = 1; i <= 18; ++i) {
        // The flags come from the marks and not from the periods, so they appear even while no
        // period has both ends.
        if (in.marks[i] <= 0)
            continue;
        const int x = PeriodGraphX(in.marks[i], w, in.frameCount);
        p.setPen(Qt::black);
        p.drawLine(x, y - 4, x, 2);
        p.fillRect(QRect(x - 3, 1, 7, 4), QColor(0x00, 0x80, 0x00));
    }
}
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kLime = ColorValueToQColor(0x00FF80);

// Background, baseline and end ticks; returns the baseline's y.
int paintBase(QPainter &p, int w, int b, int y, const QColor &parent, const QColor &line)
{
    p.fillRect(QRect(-1, 0, w + 2, b), parent);
    p.setPen(line);
    p.drawLine(0, y, w - 1, y);
    p.drawLine(0, y - 3, 0, y + 3);
    p.drawLine(w - 1, y - 3, w - 1, y + 3);
    return y;
}

// Pairs k = 0..8 drawn: start above 0, end after it, the k-th number set
// too, and only once the first half has both ends.
template <class F>
void forEachPeriod(const std::array<qint64, 19> &f, F draw)
{
    if (f[1] <= 0 || f[2] <= 0)
        return;
    for (int k = 0; k < 9; ++k) {
        const qint64 start = f[2 * k + 1], end = f[2 * k + 2];
        if (start > 0 && end > start && f[k + 1] > 0)
            draw(start, end);
    }
}

void paintVideoBar(QImage &image, const PeriodGraphInput &in)
{
    const int w = image.width(), b = image.height();
    QPainter p(&image);
    const int y = paintBase(p, w, b, b / 2, in.parentColor, Qt::black);
    const int at = PeriodGraphX(in.position, w, in.frameCount);
    const bool any = in.periods[1] > 0 && in.periods[2] > 0;
    if (!any) {
        // The rectangle reaches one pixel past each side, so its left and right outlines fall
        // outside the image and only the top and bottom ones show.
        canvasRectangle(p, -1, y - 2, w + 1, y + 3, Qt::black, kGrey);
        if (at > 0)
            p.fillRect(QRect(0, y - 1, at, 3), kLime);
        return;
    }
    forEachPeriod(in.periods, [&](qint64 start, qint64 end) {
        const int x1 = PeriodGraphX(start, w, in.frameCount), x2 = PeriodGraphX(end, w, in.frameCount);
        p.fillRect(QRect(x1, y - 1, x2 + 1 - x1, 3), kGrey);
        // For a period not yet reached this stays -1, which can't exceed x1, so the period keeps
        // its grey.
        int playedTo = -1;
        if (in.position >= end)
            playedTo = x2 + 1;
        else if (in.position > start)
            playedTo = at + 1;
        if (playedTo > x1)
            p.fillRect(QRect(x1, y - 1, playedTo - x1, 3), kLime);
    });
}

void paintTimeline(QImage &image, const PeriodGraphInput &in)
{
    const int w = image.width(), b = image.height();
    QPainter p(&image);
    const int y = paintBase(p, w, b, b / 2, in.parentColor, QColor(0xC0, 0xC0, 0xC0));
    const QColor fill = in.sheetShown ? QColor(0xE2, 0xE2, 0xE2) : QColor(Qt::white);
    forEachPeriod(in.periods, [&](qint64 start, qint64 end) {
        canvasRectangle(p, PeriodGraphX(start, w, in.frameCount), y - 3, PeriodGraphX(end, w, in.frameCount) + 1,
                        y + 4, kGrey, fill);
    });
    if (!in.sheetShown)
        return;

    // Team A's icons above the line, team B's below; an icon that would
    // overlap the team's previous one stacks further away from the line.
    const int h = in.panelHeight > 0 ? in.panelHeight : b;
    // The last icon drawn for each team: e is its left edge, and g the height from which the next
    // one stacks. Both must be updated after every icon, or the following one is placed against
    // the wrong neighbour.
    struct Last {
        bool any = false;
        int g = 0, e = 0;
    } last[2];
    p.setPen(Qt::black);
    for (const PeriodGraphInput::SheetIcon &icon : in.sheetIcons) {
        if (icon.frame <= 0 || (icon.team != 1 && icon.team != 2))
            continue;
        const int x = PeriodGraphX(icon.frame, w, in.frameCount);
        const int iw = icon.picture.width(), ih = icon.picture.height();
        const int e = x - iw / 2 + 1;
        Last &prev = last[icon.team - 1];
        // The current icon's width stands for the previous one's: with 16 pixels and a previous
        // left edge of 100, the next is clear from 117 on. Only the team's previous icon is
        // compared, so the list has to run in frame order for overlaps to be noticed.
        const bool clear = !prev.any || iw + prev.e < e;
        if (icon.team == 1) {
            p.drawLine(x, h / 2 - 1, x, h / 2 - h / 8 + 2);
            // With h at 160 and icons 16 high, a clear icon has its top at 44, and two more that
            // overlap go to 27 and 11.
            const int g = clear ? h / 2 - h / 8 : prev.g - ih;
            p.drawImage(e, clear ? g - ih : g - ih - 1, icon.picture);
            prev = {true, g, e};
        } else {
            p.drawLine(x, h / 2 + 1, x, h / 2 + h / 8 - 2);
            // For team B, g lies one icon height above the drawn top, so a clear icon starts at h
            // / 2 + h / 8. With the same sizes the tops are 100, 117 and 133.
            const int g = clear ? h / 2 + h / 8 - ih : prev.g + ih;
            p.drawImage(e, clear ? g + ih : g + ih + 1, icon.picture);
            prev = {true, g, e};
        }
    }
}
} // namespace

qint64 PeriodBarClickFrame(int x, int width, qint64 frameCount)
{
    if (width <= 0 || frameCount < 1)
        return -1;
    const double percent = double(x) * 100.0 / width;
    // The leftmost column gives -1, the same answer as a strip without width or frames, so callers
    // must test for it before seeking. Left of the strip gives frame 1, and the right edge or
    // beyond the last frame. In between, x 250 of 1000 with 8000 frames gives 2000.
    if (percent == 0.0)
        return -1;
    if (percent < 0)
        return 1;
    if (percent >= 100)
        return frameCount - 1;
    return qint64(std::nearbyint(double(frameCount) * percent / 100.0));
}

bool PaintPeriodGraph(QImage &image, const PeriodGraphInput &input)
{
    // A refused input or a mode without a painter, such as 2, leaves the image untouched, and only
    // the false result tells the caller.
    if (image.isNull() || input.frameCount < 1 || input.position < 0)
        return false;
    switch (input.mode) {
    case 0:
        paintVideoBar(image, input);
        return true;
    case 1:
        paintTimeline(image, input);
        return true;
    case 3:
        paintSetupBar(image, input);
        return true;
    default:
        return false;
    }
}

std::optional<double> TimelineMarkerPercent(int mode, qint64 position, qint64 frameCount, int markerLeft,
                                            int markerWidth, int stripWidth)
{
    if (frameCount <= 0)
        return std::nullopt;
    // Mode 1 takes the percentage from the playing position and mode 2 from where the marker
    // stands; other modes give 100.
    if (mode == 1)
        return double(position) * 100.0 / double(frameCount);
    if (mode != 2)
        return 100.0;
    if (stripWidth <= 0)
        return std::nullopt;
    if (markerLeft + markerWidth > stripWidth)
        return 100.0;
    if (markerLeft == 0)
        return 0.0;
    if (stripWidth - markerWidth <= 0)
        return std::nullopt;
    // The marker can travel only the strip's width less its own: on a strip of 400, a marker 20
    // wide with its left edge at 95 stands at 25 percent.
    return double(markerLeft) * 100.0 / double(stripWidth - markerWidth);
}

int TimelineMarkerLeft(double percent, int imageWidth, int imageLeft, int panelWidth)
{
    const int left = int(std::nearbyint(double(imageWidth) * percent / 100.0)) + imageLeft;
    // The cap keeps the left edge at least three pixels inside the panel's right end: an image 600
    // wide at offset 10 gives 310 for 50 percent, but 297 in a panel of 300. There is no lower
    // limit.
    return qMin(left, panelWidth - 3);
}

QString TimelinePictureName(const QString &chosen)
{
    static const QString extension = QStringLiteral(".jpg");
    // Case counts, so "goal.JPG" becomes "goal.JPG.jpg", and another extension is kept in front of
    // the added one.
    return chosen.endsWith(extension, Qt::CaseSensitive) ? chosen : chosen + extension;
}
