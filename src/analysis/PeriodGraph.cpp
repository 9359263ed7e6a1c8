#include "analysis/PeriodGraph.h"

#include "formats/Colors.h"

#include <QPainter>

#include <cmath>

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
        if (in.marks[i] <= 0)
            continue;
        const int x = PeriodGraphX(in.marks[i], w, in.frameCount);
        p.setPen(Qt::black);
        p.drawLine(x, y - 4, x, 2);
        p.fillRect(QRect(x - 3, 1, 7, 4), QColor(0x00, 0x80, 0x00));
    }
}
} // namespace

bool PaintPeriodGraph(QImage &image, const PeriodGraphInput &input)
{
    if (image.isNull() || input.frameCount < 1 || input.position < 0)
        return false;
    switch (input.mode) {
    case 3:
        paintSetupBar(image, input);
        return true;
    default:
        return false;
    }
}
