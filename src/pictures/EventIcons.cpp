/*
 * Draws the 16 × 16 icons with QPainter on a transparent image instead of loading picture files.
 * EventIcon16 chooses by number: 30 to 93 go to VariableIcon, which paints a coloured tile and
 * lets Pictogram draw on it; other known numbers go to one of the small drawing functions, with
 * Tick on top for the adjusted half of a pair; the remaining numbers get a NumberTile or stay
 * transparent. TreeStateIcon16 does the same for a tree state. The drawing functions share only
 * the painter and leave its pen and brush changed, so the next one sets what it needs, and what is
 * drawn later covers what was drawn earlier.
 */
#include "pictures/EventIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <utility>

namespace {
// The shared palette. Outlines are not listed here: the drawing functions derive them from the
// fill with darker(), so a change of colour carries its outline along. kGreen also colours the
// tick of the pairs and the adjusted disc of the tree.
const QColor kGrey(0x93, 0x93, 0x93);
const QColor kDark(0x40, 0x40, 0x40);
const QColor kGreen(0x00, 0xA0, 0x00);
const QColor kRed(0xD0, 0x10, 0x10);
const QColor kBlue(0x10, 0x60, 0xD0);
const QColor kOrange(0xEB, 0x95, 0x14);

// A new QImage holds uninitialised memory, so the fill is what makes the background transparent;
// without it, stray pixels would show around the drawing. The premultiplied format is the one
// QPainter blends into fastest.
QImage Blank()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Draws one symbol fitted to r: 0 ellipse, 1 rectangle, 2 triangle, 3 diamond, 4 star, 5 hexagon,
// 6 triangle pointing down, any other value a plus. The one-pixel outline is centred on the edge,
// so it reaches about half a pixel outside r.
void Shape(QPainter &p, int shape, const QRectF &r, const QColor &fill)
{
    p.setPen(QPen(fill.darker(150), 1));
    p.setBrush(fill);
    const QPointF c = r.center();
    // Half extents: the star and the hexagon use them as radii around the centre, so a rectangle
    // that is not square stretches them.
    const double w = r.width() / 2, h = r.height() / 2;
    switch (shape) {
    case 0:
        p.drawEllipse(r);
        break;
    case 1:
        p.drawRect(r);
        break;
    case 2:
        p.drawPolygon(QPolygonF({QPointF(c.x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        break;
    case 3:
        p.drawPolygon(QPolygonF({QPointF(c.x(), r.top()), QPointF(r.right(), c.y()), QPointF(c.x(), r.bottom()),
                                 QPointF(r.left(), c.y())}));
        break;
    case 4: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, starting at −90 degrees, which is the top because y
            // grows downwards. Even points lie at the full radius, odd ones at 0.45 of it: in an
            // 11 × 11 rectangle at (2.5, 2.5) the first point is (8, 2.5) and the inner radius is
            // 2.475.
            const double a = -M_PI / 2 + i * M_PI / 5, k = i % 2 ? 0.45 : 1.0;
            star << QPointF(c.x() + w * k * std::cos(a), c.y() + h * k * std::sin(a));
        }
        p.drawPolygon(star);
        break;
    }
    case 5: {
        QPolygonF hex;
        for (int i = 0; i < 6; ++i) {
            // Starts at 0 degrees, so corners touch the left and right sides of r, while the flat
            // top and bottom stay at sin 60°, about 0.87 of the half height.
            const double a = i * M_PI / 3;
            hex << QPointF(c.x() + w * std::cos(a), c.y() + h * std::sin(a));
        }
        p.drawPolygon(hex);
        break;
    }
    case 6:
        p.drawPolygon(QPolygonF({r.topLeft(), r.topRight(), QPointF(c.x(), r.bottom())}));
        break;
    default: {
        // Both bars take their thickness from the width, so the arms stay equally thick when r is
        // taller than wide.
        const double t = r.width() / 3;
        p.drawRect(QRectF(c.x() - t / 2, r.top(), t, r.height()));
        p.drawRect(QRectF(r.left(), c.y() - t / 2, r.width(), t));
        break;
    }
    }
}

// The adjusted look of a pair: a green tick in the lower right corner.
void Tick(QPainter &p)
{
    // The same line is drawn twice: white and 3 wide, then green and 1.6 wide, which leaves a
    // white rim of 0.7 on either side so that the tick stands out from any picture. It must
    // therefore be called after the picture is drawn.
    p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPolygonF tick({QPointF(9, 12), QPointF(11, 14), QPointF(15, 9)});
    p.drawPolyline(tick);
    p.setPen(QPen(kGreen, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(tick);
}

// The ball itself is white; colour fills only the pentagon in the middle, drawn without a pen so
// that it gets no outline.
void Ball(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(kDark, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(8, 5.5), QPointF(10.5, 7.3), QPointF(9.5, 10.3), QPointF(6.5, 10.3),
                             QPointF(5.5, 7.3)}));
}

// The strip is one filled rectangle; its holes and the frame in the middle are painted white over
// it, not cut out, so they stay white on any background.
void Film(QPainter &p, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(QRectF(1, 3, 14, 10));
    p.setBrush(Qt::white);
    for (int x = 2; x < 15; x += 3) {
        p.drawRect(QRectF(x, 4, 1.5, 1.5));
        p.drawRect(QRectF(x, 10.5, 1.5, 1.5));
    }
    p.drawRect(QRectF(4, 6, 8, 4));
}

void Replay(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. The arc runs
    // from 60 to 340 degrees and leaves a gap of 80 degrees at the right; the arrowhead below
    // covers the end at 60 degrees, near (10.5, 3.7).
    p.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(10, 1), QPointF(14, 4), QPointF(9.5, 6.5)}));
}

void Tag(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(1.5, 4.5), QPointF(10.5, 4.5), QPointF(14.5, 8), QPointF(10.5, 11.5),
                             QPointF(1.5, 11.5)}));
    // The hole is painted white rather than left transparent, and keeps the dark outline pen of
    // the tag.
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(9.5, 7, 2, 2));
}

void Camera(QPainter &p, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1, 4, 14, 10), 2, 2);
    p.drawRect(QRectF(5, 2, 5, 3));
    // The white lens and its darker middle share the centre (8, 9). They have to follow the body,
    // which would otherwise cover them.
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(5, 6, 6, 6));
    p.setBrush(colour.darker(160));
    p.drawEllipse(QRectF(6.5, 7.5, 3, 3));
}

void Pitch(QPainter &p, bool selected)
{
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(selected ? QColor(0x20, 0x90, 0x20) : QColor(0x40, 0xB0, 0x40));
    // Borders sit on half coordinates because a one-pixel line is centred on its path: at 0.5 it
    // fills exactly the first pixel column, and at 0.5 + 15 = 15.5 the last one, where whole
    // coordinates would smear it over two.
    p.drawRect(QRectF(0.5, 2.5, 15, 11));
    p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
    p.drawEllipse(QPointF(8, 8), 2, 2);
    // The yellow frame lies exactly over the white one and replaces it. The brush is switched off
    // first, or the rectangle would be filled again and hide the markings.
    if (selected) {
        p.setPen(QPen(Qt::yellow, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 2.5, 15, 11));
    }
}

void Formation(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(QColor(0x40, 0xB0, 0x40), 1));
    p.setBrush(QColor(0xE8, 0xF6, 0xE8));
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Nine dots of radius 1.3 in rows of one, four, three and one from top to bottom. The points
    // are the centres, as this form of drawEllipse takes a centre and two radii.
    for (const QPointF &pt : {QPointF(8, 2.5), QPointF(3, 6), QPointF(6.5, 6), QPointF(9.5, 6), QPointF(13, 6),
                              QPointF(4.5, 10), QPointF(8, 10), QPointF(11.5, 10), QPointF(8, 13.5)})
        p.drawEllipse(pt, 1.3, 1.3);
}

// The sign picks the symbol on the disc: positive gives a plus, zero a bar with a dot beneath it,
// negative the bar alone. The horizontal bar is common to all three, so only the addition is
// decided below.
void Mark(QPainter &p, const QColor &colour, int sign)
{
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
    if (sign > 0)
        p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
    else if (sign == 0)
        p.drawPoint(QPointF(8, 11.5));
}

// Ball sets its own pen and brush, so the red pen for the cross can only be set after it returns.
void MissedPenalty(QPainter &p)
{
    Ball(p, kDark);
    p.setPen(QPen(kRed, 2));
    p.drawLine(QPointF(3, 3), QPointF(13, 13));
    p.drawLine(QPointF(13, 3), QPointF(3, 13));
}

void Goal(QPainter &p)
{
    p.setPen(QPen(kDark, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 2.5, 15, 9));
    // Net lines at x = 3, 6, 9, 12 and 15, inside the frame. The ball comes last and is filled
    // white, so the net does not show through it; it hangs below the frame, down to y = 14.
    for (int x = 3; x < 16; x += 3)
        p.drawLine(QPointF(x, 2.5), QPointF(x, 11.5));
    p.setPen(QPen(kDark, 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(6, 8, 6, 6));
}

// The two arrows are laid out so that they never overlap: the green head fills the upper left and
// the red head the lower right, with either shaft passing beside the other's head.
void Substitution(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({QPointF(1, 7), QPointF(5, 1), QPointF(9, 7)}));
    p.drawRect(QRectF(4, 7, 2, 7));
    p.setBrush(kRed);
    p.drawPolygon(QPolygonF({QPointF(7, 9), QPointF(11, 15), QPointF(15, 9)}));
    p.drawRect(QRectF(10, 2, 2, 7));
}

void TeamShield(QPainter &p, const QColor &colour, const QString &letter)
{
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(2.5, 1.5), QPointF(13.5, 1.5), QPointF(13.5, 9), QPointF(8, 14.5),
                             QPointF(2.5, 9)}));
    p.setPen(Qt::white);
    // The size is set in pixels, not points, so the letter fits the shield whatever the resolution
    // of the image. Drawing text needs a running QGuiApplication, unlike the purely geometric
    // icons.
    QFont f;
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(2, 1, 12, 11), Qt::AlignCenter, letter);
    // The letter is also told by a bar, so that the two never look alike
    // whatever fonts the system has.
    p.fillRect(QRectF(letter == QLatin1String("A") ? 3 : 10, 2, 3, 1), Qt::white);
}

// Tick boxes, for the analysed-match browser's filter: empty, ticked, all of
// a group ticked, some of it ticked (the last also marks the competition
// groups of the line-up recovery list).
void TickBox(QPainter &p, int state)
{
    p.setPen(QPen(kGrey, 1));
    p.setBrush(state == 23 ? kBlue : QColor(Qt::white));
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    const QPolygonF tick({QPointF(5, 8), QPointF(7, 10.5), QPointF(11, 5.5)});
    // The states are the icon numbers themselves, passed on unchanged by EventIcon16: 21 is a blue
    // tick on white, 23 a white tick on the blue box chosen above, 24 a blue square, and 22 falls
    // to the default and stays empty.
    switch (state) {
    case 21:
        p.setPen(QPen(kBlue, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(tick);
        break;
    case 23:
        p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(tick);
        break;
    case 24:
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(5, 5, 6, 6));
        break;
    default:
        break;
    }
}

// A plain tile for a number without a role: its bits as dots.
void NumberTile(QPainter &p, int index)
{
    p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1));
    p.setBrush(QColor(0xF2, 0xF2, 0xF2));
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x70, 0x70, 0x70));
    // Bits 0 to 3 form the upper row and 4 to 7 the lower, lowest bit at the left, with clear bits
    // left blank. Index 10 is binary 1010, so bits 1 and 3 give dots at x = 5 and x = 11 in the
    // upper row. Bits from 8 up are not shown, so indexes 256 apart look alike.
    for (int bit = 0; bit < 8; ++bit)
        if (index & (1 << bit))
            p.drawRect(QRectF(2 + (bit % 4) * 3, bit < 4 ? 4 : 9, 2, 3));
}

// The 64 icons offered to analysis variables: 32 football pictograms in
// white, each on a tile of two colours (icons 30-61 and 62-93), so that a
// category and its opposite (own team / rival, success / failure) can share
// a picture.
void Pictogram(QPainter &p, int k, const QColor &tile)
{
    const QPen thin(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QPen thick(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // The starting state for all pictograms is a thin white line and no fill. A case that wants a
    // solid shape sets the brush itself, and one that wants a heavier line sets the thick pen.
    p.setPen(thin);
    p.setBrush(Qt::NoBrush);
    // Draws a filled head at tip, pointing away from from. Only the direction counts, but the two
    // points must differ, as the vector is divided by its length. The base lies 3.2 behind the tip
    // and 2.2 to either side: tip (13.5, 8) with from (3, 8) gives the corners (10.3, 10.2) and
    // (10.3, 5.8). The current pen outlines it, and the brush is left empty afterwards.
    const auto arrowHead = [&](QPointF tip, QPointF from) {
        const QPointF d = tip - from;
        const double len = std::hypot(d.x(), d.y());
        const QPointF u = d / len, n(-u.y(), u.x());
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({tip, tip - 3.2 * u + 2.2 * n, tip - 3.2 * u - 2.2 * n}));
        p.setBrush(Qt::NoBrush);
    };
    switch (k) {
    case 0: // ball
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.setPen(Qt::NoPen);
        // The pentagon takes the tile's colour, so it looks like a hole in the white ball. This is
        // why the tile colour is passed in.
        p.setBrush(tile);
        p.drawPolygon(QPolygonF({QPointF(8, 6), QPointF(9.9, 7.4), QPointF(9.2, 9.6), QPointF(6.8, 9.6), QPointF(6.1, 7.4)}));
        break;
    case 1: // goal
        p.drawPolyline(QPolygonF({QPointF(2.5, 12.5), QPointF(2.5, 4.5), QPointF(13.5, 4.5), QPointF(13.5, 12.5)}));
        for (double x = 5; x < 13; x += 2.7)
            p.drawLine(QPointF(x, 5), QPointF(x, 12));
        p.drawLine(QPointF(3, 8.5), QPointF(13, 8.5));
        break;
    case 2: // short pass
        p.setPen(thick);
        p.drawLine(QPointF(3, 8), QPointF(10, 8));
        arrowHead(QPointF(13.5, 8), QPointF(3, 8));
        break;
    case 3: // long pass
        p.setPen(thin);
        // Three dashes, at x = 2.5, 5 and 7.5, all on one line rising 0.6 per pixel; the first
        // runs from (2.5, 11.5) to (3.7, 10.78). The arrowhead's two points have the same slope,
        // 2.7 over 4.5, so a change to one needs the other.
        for (double x = 2.5; x < 10; x += 2.5)
            p.drawLine(QPointF(x, 11.5 - (x - 2.5) * 0.6), QPointF(x + 1.2, 11.5 - (x - 1.3) * 0.6));
        arrowHead(QPointF(13.5, 4), QPointF(9, 6.7));
        break;
    case 4: { // cross
        QPainterPath path(QPointF(3, 12.5));
        // The first point only pulls the curve upwards and is not on it; the curve ends at (11.5,
        // 6), under the arrowhead.
        path.quadTo(QPointF(5, 2.5), QPointF(11.5, 6));
        p.setPen(thick);
        p.drawPath(path);
        arrowHead(QPointF(13.5, 8), QPointF(10, 5.2));
        break;
    }
    case 5: // shot at goal: a target
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7, 7, 2, 2));
        break;
    case 6: // dribble: a zig-zag
        p.setPen(thick);
        p.drawPolyline(QPolygonF({QPointF(2.5, 11), QPointF(5.5, 5), QPointF(8, 11), QPointF(10.5, 5)}));
        arrowHead(QPointF(13.5, 4), QPointF(10.5, 5));
        break;
    case 7: // corner: flag on its arc
        p.drawLine(QPointF(4.5, 13.5), QPointF(4.5, 2.5));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(4.5, 2.5), QPointF(11.5, 4.5), QPointF(4.5, 6.5)}));
        p.setBrush(Qt::NoBrush);
        // The arc's rectangle is centred on the foot of the pole, (4.5, 13.5), and the quarter
        // from 0 to 90 degrees is the part up and to the right of it.
        p.drawArc(QRectF(0.5, 9.5, 8, 8), 0, 90 * 16);
        break;
    case 8: // foul: whistle
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(2.5, 6.5, 7, 7));
        p.drawRect(QRectF(6, 6.5, 7.5, 3));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(4, 5), QPointF(3, 2.5));
        break;
    case 9: // card
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(4.5, 2.5, 7, 11), 1, 1);
        break;
    case 10: // offside: a raised flag and a line
        p.drawLine(QPointF(2.5, 12.5), QPointF(13.5, 12.5));
        p.drawLine(QPointF(7, 12), QPointF(7, 2.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 2.5, 5.5, 4));
        break;
    case 11: // defence: shield
        p.setPen(thick);
        p.drawPolygon(QPolygonF({QPointF(3.5, 3), QPointF(12.5, 3), QPointF(12.5, 8), QPointF(8, 13), QPointF(3.5, 8)}));
        break;
    case 12: // goalkeeper's save: a glove
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(4, 7, 8, 6.5), 1.5, 1.5);
        // The fingers reach half a pixel into the palm, so that the white shapes merge into one
        // hand.
        for (double x : {4.8, 7.0, 9.2})
            p.drawRoundedRect(QRectF(x, 2.5, 1.8, 5), 0.9, 0.9);
        p.drawRoundedRect(QRectF(11.2, 5, 1.8, 4), 0.9, 0.9);
        break;
    case 13: // time: stopwatch
        p.drawEllipse(QRectF(3, 4, 10, 10));
        p.drawLine(QPointF(8, 9), QPointF(8, 6));
        p.drawLine(QPointF(8, 9), QPointF(10, 10));
        p.drawLine(QPointF(6.5, 2), QPointF(9.5, 2));
        break;
    case 14: // substitution: swap arrows
        p.drawLine(QPointF(3, 5.5), QPointF(11, 5.5));
        arrowHead(QPointF(13.5, 5.5), QPointF(3, 5.5));
        p.drawLine(QPointF(5, 10.5), QPointF(13, 10.5));
        arrowHead(QPointF(2.5, 10.5), QPointF(13, 10.5));
        break;
    case 15: // counter-attack: lightning
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(9.5, 1.5), QPointF(4, 9), QPointF(7.5, 9), QPointF(6, 14.5),
                                 QPointF(12, 6.5), QPointF(8.5, 6.5)}));
        break;
    case 16: // pressing: arrows closing in
        for (const auto &[from, to] : {std::pair{QPointF(2, 2), QPointF(5.5, 5.5)}, std::pair{QPointF(14, 2), QPointF(10.5, 5.5)},
                                       std::pair{QPointF(2, 14), QPointF(5.5, 10.5)}, std::pair{QPointF(14, 14), QPointF(10.5, 10.5)}}) {
            p.drawLine(from, to);
            arrowHead(to, from);
        }
        // arrowHead leaves the brush empty, so white has to be set again for the dot in the
        // middle.
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7, 7, 2, 2));
        break;
    case 17: { // recovery: a circling arrow
        p.setPen(thick);
        // From the top anticlockwise through left and bottom to three o'clock, leaving the upper
        // right quarter open. The head sits at the starting end and points right, into the gap, so
        // the arrow reads as turning clockwise.
        p.drawArc(QRectF(3.5, 3.5, 9, 9), 90 * 16, 270 * 16);
        arrowHead(QPointF(11, 3.2), QPointF(7.5, 3.5));
        break;
    }
    case 18: // loss: a cross
        p.setPen(thick);
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case 19: // success: a tick
        p.setPen(thick);
        p.drawPolyline(QPolygonF({QPointF(3.5, 8.5), QPointF(6.5, 11.5), QPointF(12.5, 4.5)}));
        break;
    case 20: // chance: a star
        p.setBrush(Qt::white);
        // Shape sets its own pen from the fill, so this star gets a light grey outline (white
        // darkened by 1.5) instead of the white pen used elsewhere.
        Shape(p, 4, QRectF(2.5, 2.5, 11, 11), Qt::white);
        break;
    case 21: // warning: an exclamation mark
        p.setPen(thick);
        p.drawLine(QPointF(8, 3), QPointF(8, 9.5));
        // With the round cap of the thick pen, a single point comes out as a dot 2 pixels across.
        p.drawPoint(QPointF(8, 12.8));
        break;
    case 22: // header: a head and the ball above it
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(4.5, 7.5, 6, 6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(8.5, 1.5, 5, 5));
        break;
    case 23: // player
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6, 1.5, 4, 4));
        p.drawPolygon(QPolygonF({QPointF(4, 6.5), QPointF(12, 6.5), QPointF(10.5, 10), QPointF(10, 14.5),
                                 QPointF(6, 14.5), QPointF(5.5, 10)}));
        break;
    case 24: // duel: two players face to face
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(2, 2.5, 3.5, 3.5));
        p.drawEllipse(QRectF(10.5, 2.5, 3.5, 3.5));
        p.drawRect(QRectF(2.2, 7, 3.2, 6.5));
        p.drawRect(QRectF(10.6, 7, 3.2, 6.5));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(6.5, 9), QPointF(9.5, 9));
        break;
    case 25: // pitch
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        p.drawLine(QPointF(8, 3.5), QPointF(8, 12.5));
        p.drawEllipse(QPointF(8, 8), 2, 2);
        break;
    case 26: // penalty: the area and its spot
        p.drawPolyline(QPolygonF({QPointF(2.5, 2.5), QPointF(2.5, 10.5), QPointF(13.5, 10.5), QPointF(13.5, 2.5)}));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7, 5.5, 2, 2));
        p.setBrush(Qt::NoBrush);
        // The lower half of an ellipse, from 180 degrees through the bottom to 360, so the arc
        // bulges out beneath the area's line.
        p.drawArc(QRectF(5, 8.5, 6, 5), 180 * 16, 180 * 16);
        break;
    case 27: // free kick: the wall
        p.setBrush(Qt::white);
        for (double x : {2.5, 6.5, 10.5})
            p.drawRect(QRectF(x, 5.5, 3, 8));
        p.drawEllipse(QRectF(6.8, 1.5, 2.4, 2.4));
        break;
    case 28: // block / clearance: a raised hand
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(4.5, 7, 7, 7), 1.5, 1.5);
        for (double x : {4.5, 6.3, 8.1, 9.9})
            p.drawRect(QRectF(x, 3, 1.4, 5));
        p.drawRect(QRectF(2.5, 8, 2.5, 1.5));
        break;
    case 29: // advance: up arrow
        p.setPen(thick);
        p.drawLine(QPointF(8, 13.5), QPointF(8, 6));
        arrowHead(QPointF(8, 2.5), QPointF(8, 13.5));
        break;
    case 30: // observe: an eye
        p.drawPolygon(QPolygonF({QPointF(1.5, 8), QPointF(5, 4.5), QPointF(11, 4.5), QPointF(14.5, 8),
                                 QPointF(11, 11.5), QPointF(5, 11.5)}));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6, 6, 4, 4));
        break;
    // Reached with k = 31, the last of the 32. The three bars end at the same height, y = 13.5,
    // and differ only in where they start.
    default: // statistics: bars
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 9.5, 2.5, 4));
        p.drawRect(QRectF(6.7, 6, 2.5, 7.5));
        p.drawRect(QRectF(11, 2.5, 2.5, 11));
        break;
    }
}

// Expects i from 0 to 63; i and i + 32 share a picture and differ in tile. Icon 40 arrives as 10
// and is the offside flag on blue, icon 72 arrives as 42 and is the same flag on red.
void VariableIcon(QPainter &p, int i)
{
    // Two tile colours per pictogram: deep blue, then deep red.
    const QColor tile = i < 32 ? QColor(0x1F, 0x5F, 0xB8) : QColor(0xB8, 0x2A, 0x1F);
    p.setPen(QPen(tile.darker(140), 1));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    Pictogram(p, i % 32, tile);
}
} // namespace

// Returns a 16 × 16 image for any number. In the pairs, the lower number is the adjusted one and
// the next is the same picture without the tick, as with 8 and 9 or 171 and 172; both calls must
// keep the same arguments, or the halves drift apart.
QImage EventIcon16(int index)
{
    QImage image = Blank();
    QPainter p(&image);
    // Many coordinates and radii are fractions of a pixel; without antialiasing they would snap to
    // whole pixels and the small shapes would lose their form.
    p.setRenderHint(QPainter::Antialiasing);
    // Handled before the switch, so a case added there for a number from 30 to 93 would never be
    // reached.
    if (index >= 30 && index <= 93) {
        VariableIcon(p, index - 30);
        return image;
    }
    switch (index) {
    case 7: Shape(p, 1, QRectF(4.5, 4.5, 7, 7), kGrey); break;
    case 8: Replay(p, kBlue); Tick(p); break;
    case 9: Replay(p, kBlue); break;
    case 11: Shape(p, 3, QRectF(2.5, 1.5, 11, 13), kOrange); Tick(p); break;
    case 12: Shape(p, 3, QRectF(2.5, 1.5, 11, 13), kOrange); break;
    case 17: Film(p, kDark); Tick(p); break;
    case 18: Film(p, kDark); break;
    case 21:
    case 22:
    case 23:
    case 24: TickBox(p, index); break;
    case 25: Tag(p, kBlue); Tick(p); break;
    case 26: Tag(p, kBlue); break;
    case 29: Shape(p, 0, QRectF(5.5, 5.5, 5, 5), QColor(0xC0, 0xC0, 0xC0)); break;
    case 96: Pitch(p, false); break;
    case 97: Pitch(p, true); break;
    case 98: Camera(p, kDark); Tick(p); break;
    case 99: Camera(p, kDark); break;
    case 113: Goal(p); Tick(p); break;
    case 114: Goal(p); break;
    case 125: MissedPenalty(p); Tick(p); break;
    case 126: MissedPenalty(p); break;
    case 138: Formation(p, kBlue); Tick(p); break;
    case 139: Formation(p, kBlue); break;
    case 147: Mark(p, kRed, -1); break;
    case 148: Mark(p, kOrange, 0); break;
    case 149: Mark(p, kGreen, 1); break;
    case 168: Substitution(p); break;
    case 171: TeamShield(p, kGreen, QStringLiteral("A")); Tick(p); break;
    case 172: TeamShield(p, kGreen, QStringLiteral("A")); break;
    case 173: TeamShield(p, kBlue, QStringLiteral("B")); Tick(p); break;
    case 174: TeamShield(p, kBlue, QStringLiteral("B")); break;
    default:
        // A number in range without a picture still gets a tile that tells it apart; one that is
        // negative or past the count gives a fully transparent image, not a null one.
        if (index >= 0 && index < kEventIconCount)
            NumberTile(p, index);
        break;
    }
    return image;
}

// States other than 1, 2, 3, 5 and 6, including 0 and 4, give a fully transparent image of the
// same size, so the caller always gets 16 × 16 pixels.
QImage TreeStateIcon16(int state)
{
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (state) {
    case 1:   // not adjusted: an open circle
        p.setPen(QPen(kGrey, 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
        break;
    case 2:   // adjusted: a green disc with a tick
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        // The tick is white here because the disc already has the green that Tick() draws with.
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(5, 8), QPointF(7, 10), QPointF(11, 5.5)}));
        break;
    case 3:   // queued for recording: a red dot in a ring
        p.setPen(QPen(kRed, 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        // The dot is drawn without a pen and is smaller than the white disc, which keeps a white
        // gap between it and the red ring.
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawEllipse(QRectF(5, 5, 6, 6));
        break;
    case 5:   // a match: a grey square
        p.setPen(QPen(kGrey, 1));
        p.setBrush(QColor(0xE6, 0xE6, 0xE6));
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        break;
    case 6:   // the current match: a blue arrow
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawPolygon(QPolygonF({QPointF(4, 2.5), QPointF(13, 8), QPointF(4, 13.5)}));
        break;
    default:
        break;
    }
    return image;
}
