#include "canvas/GraphCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace {
constexpr int kSize = 32;

QPen Outline()
{
    QPen pen(Qt::black, 1.5);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// A hand: the palm and four fingers, open (long fingers apart), closed
// (fingers folded into a fist) or pointing (the index finger alone).
QPixmap Hand(int kind)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Outline());
    p.setBrush(Qt::white);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(8, 14, 16, 14), 5, 5); // palm
    if (kind == 0) { // open: fingers spread
        for (int i = 0; i < 4; ++i)
            hand.addRoundedRect(QRectF(8.5 + i * 4, 4 + (i == 0 || i == 3 ? 3 : 0), 3.5, 13), 1.75, 1.75);
        hand.addRoundedRect(QRectF(2, 15, 9, 4), 2, 2); // thumb
    } else if (kind == 1) { // closed: knuckles only
        for (int i = 0; i < 4; ++i)
            hand.addRoundedRect(QRectF(8.5 + i * 4, 10, 3.5, 7), 1.75, 1.75);
        hand.addRoundedRect(QRectF(5, 16, 7, 4), 2, 2);
    } else { // pointing: the index finger up
        hand.addRoundedRect(QRectF(9, 2, 4, 15), 2, 2);
        for (int i = 1; i < 4; ++i)
            hand.addRoundedRect(QRectF(9 + i * 4, 11, 3.5, 6), 1.75, 1.75);
        hand.addRoundedRect(QRectF(4, 17, 8, 4), 2, 2);
    }
    p.drawPath(hand.simplified());
    return pixmap;
}

// A cross-hair centred on the hot spot, with a mark beside it: none, a
// small square (moving a point), a minus (removing one) or a chain link.
QPixmap CrossHair(int mark)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const int c = kSize / 2 - 1;
    // White under black, so it shows on any background.
    for (const auto &[colour, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(c, 1, c, c - 3);
        p.drawLine(c, c + 3, c, kSize - 3);
        p.drawLine(1, c, c - 3, c);
        p.drawLine(c + 3, c, kSize - 3, c);
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    switch (mark) {
    case 1:
        p.drawRect(QRectF(c + 5.5, c + 5.5, 7, 7));
        break;
    case 2:
        p.drawRect(QRectF(c + 5.5, c + 7.5, 9, 3));
        break;
    case 3:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 2));
        p.drawRoundedRect(QRectF(c + 4, c + 6, 8, 5), 2.5, 2.5);
        p.drawRoundedRect(QRectF(c + 9, c + 9, 8, 5), 2.5, 2.5);
        break;
    default:
        break;
    }
    return pixmap;
}

QCursor Make(TGraphCursor cursor)
{
    const QPoint centre(kSize / 2 - 1, kSize / 2 - 1);
    switch (cursor) {
    case crHandFlat: return QCursor(Hand(0), 16, 16);
    case crHandGrab: return QCursor(Hand(1), 16, 18);
    case crHandPnt: return QCursor(Hand(2), 11, 2);
    case crXHair1: return QCursor(CrossHair(0), centre.x(), centre.y());
    case crXHair2: return QCursor(CrossHair(1), centre.x(), centre.y());
    case crXHair3: return QCursor(CrossHair(2), centre.x(), centre.y());
    default: return QCursor(CrossHair(3), centre.x(), centre.y());
    }
}
} // namespace

QCursor GraphCursor(TGraphCursor cursor, const QCursor &fallback)
{
    if (cursor >= crHandFlat && cursor <= crXHairLink) {
        // Made once, on first use.
        static std::array<QCursor, crXHairLink - crHandFlat + 1> cursors = [] {
            std::array<QCursor, crXHairLink - crHandFlat + 1> made;
            for (int i = crHandFlat; i <= crXHairLink; ++i)
                made[std::size_t(i - crHandFlat)] = Make(i);
            return made;
        }();
        return cursors[std::size_t(cursor - crHandFlat)];
    }
    if (cursor >= 0 && cursor <= Qt::LastCursor && cursor != Qt::BitmapCursor)
        return QCursor(Qt::CursorShape(cursor));
    return fallback;
}
