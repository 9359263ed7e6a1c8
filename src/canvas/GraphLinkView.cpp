// What a link shows: the polyline with its end decorations, the caption laid
// along one segment so that it reads upright above the line, the area all
// of that covers, and the markers and drag highlight.
#include "canvas/DiagramGraph.h"
#include "canvas/GraphSurface.h"
#include "canvas/GraphText.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
// The rounded value must fit an int, as nothing is clamped here.
int RoundEven(double v)
{
    return int(std::nearbyint(v));
}

GraphRect BoundsOf(std::initializer_list<QPoint> points)
{
    // Starts inside out, so the first point sets all four sides.
    GraphRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (QPoint p : points)
        r = {std::min(r.Left, p.x()), std::min(r.Top, p.y()), std::max(r.Right, p.x()), std::max(r.Bottom, p.y())};
    return r;
}

// Expects an angle as LinkAngle returns it, within -pi to pi. Both vertical directions count as
// upright.
bool Upright(double angle)
{
    return angle >= -kPi / 2 && angle <= kPi / 2;
}
} // namespace

// Direction from a to b in radians. Y grows downwards, so positive angles turn clockwise on
// screen. The coordinates become double before the subtraction, so distant points can't overflow
// int. Coinciding points give 0.
double LinkAngle(QPoint a, QPoint b)
{
    return std::atan2(double(b.y()) - a.y(), double(b.x()) - a.x());
}

// Steps d from p against the direction; a negative d steps forwards. From (100, 50) with d 10 and
// angle 0 the result is (90, 50).
QPoint LinkBack(QPoint p, double d, double angle)
{
    return {RoundEven(p.x() - d * std::cos(angle)), RoundEven(p.y() - d * std::sin(angle))};
}

// ---- decorations --------------------------------------------------------------------

int TGraphLink::EndingLength(TLinkBeginEndStyle style, int size) const
{
    // Drawing, the covered area and the caption margins all take their measure from here, so they
    // stay in agreement. With size 6 and pen width 1 an arrow is 14 long.
    switch (style) {
    case TLinkBeginEndStyle::lsArrow:
    case TLinkBeginEndStyle::lsArrowSimple:
        return 2 * (size + Pen().Width);
    case TLinkBeginEndStyle::lsCircle:
    case TLinkBeginEndStyle::lsDiamond:
        // This is a radius around the end point, half of size plus pen rounded up: size 6 and pen
        // 1 give 4.
        return (size + Pen().Width + 1) / 2;
    default:
        return 0;
    }
}

// Repeats the geometry of DrawEnding without painting. A change to a shape there has to be made
// here too, or the visual rectangle no longer covers what is drawn.
GraphRect TGraphLink::CalcEnding(QPoint p, double angle, TLinkBeginEndStyle style, int size) const
{
    const int l = EndingLength(style, size);
    GraphRect r;
    switch (style) {
    case TLinkBeginEndStyle::lsArrow:
        // The barbs lie 20 degrees to either side of the line. The notch can be left out because
        // it falls inside this triangle.
        r = BoundsOf({p, LinkBack(p, l, angle + kPi / 9), LinkBack(p, l, angle - kPi / 9)});
        break;
    case TLinkBeginEndStyle::lsArrowSimple:
        r = BoundsOf({LinkBack(p, l, angle + kPi / 6), p, LinkBack(p, l, angle - kPi / 6)});
        break;
    case TLinkBeginEndStyle::lsCircle:
    case TLinkBeginEndStyle::lsDiamond:
        r = {p.x() - l, p.y() - l, p.x() + l, p.y() + l};
        break;
    default:
        r = {p.x() - 1, p.y() - 1, p.x() + 1, p.y() + 1};
        break;
    }
    // The stroke spills over the outline by half the pen width, with 1 more for rounding.
    return Pen().Style == TPenStyle::psInsideFrame ? r : r.Inflated(Pen().Width / 2 + 1);
}

// Paints one ending and returns the point where the line itself has to stop. The angle must point
// outwards, from the neighbouring point to p.
QPoint TGraphLink::DrawEnding(GraphSurface &surface, QPoint p, double angle, TLinkBeginEndStyle style, int size)
{
    const int l = EndingLength(style, size);
    QPainter &painter = surface.Painter();
    switch (style) {
    case TLinkBeginEndStyle::lsArrow: {
        // The notch lies six tenths of the length behind the tip: a length of 14 gives 8.4,
        // rounded to 8. Ending the line there keeps a thick pen from showing beside the tip.
        const QPoint notch = LinkBack(p, RoundEven(l * 6 / 10.0), angle);
        painter.drawPolygon(QPolygon({p, LinkBack(p, l, angle + kPi / 9), notch, LinkBack(p, l, angle - kPi / 9)}));
        return notch;
    }
    case TLinkBeginEndStyle::lsArrowSimple:
        painter.drawPolyline(QPolygon({LinkBack(p, l, angle + kPi / 6), p, LinkBack(p, l, angle - kPi / 6)}));
        return p;
    case TLinkBeginEndStyle::lsCircle:
        painter.drawEllipse(QRectF(p.x() - l, p.y() - l, 2 * l - 1, 2 * l - 1));
        return LinkBack(p, l, angle);
    case TLinkBeginEndStyle::lsDiamond:
        // The third corner uses -l and so lies beyond p, which centres the diamond on the end
        // point.
        painter.drawPolygon(QPolygon({LinkBack(p, l, angle), LinkBack(p, l, angle + kPi / 2), LinkBack(p, -l, angle),
                                      LinkBack(p, l, angle - kPi / 2)}));
        return LinkBack(p, l, angle);
    default:
        return p;
    }
}

// ---- caption --------------------------------------------------------------------------

void TGraphLink::CalcTextPlacement()
{
    // Cleared before the early returns, because an empty region is what tells DrawText and
    // QueryVisualRect that there is no caption.
    m_textToShow.clear();
    m_textRegion.clear();
    const int n = PointCount();
    if (Text().isEmpty() || n < 2)
        return;
    // With n points the segments are 0 to n - 2; a position outside that range selects the longest
    // one.
    const int segment = m_textPosition >= 0 && m_textPosition <= n - 2 ? m_textPosition : LongestSegment();
    const int pen = Pen().Width;
    // Only the first and last segments lose room to an ending.
    const int startMargin = pen + 1 + (segment == 0 ? EndingLength(m_beginStyle, m_beginSize) : 0);
    const int endMargin = pen + 1 + (segment == n - 2 ? EndingLength(m_endStyle, m_endSize) : 0);
    const QPoint a = m_points[segment], b = m_points[segment + 1];
    QPoint centre(int((qint64(a.x()) + b.x()) / 2), int((qint64(a.y()) + b.y()) / 2));
    const double angle = LinkAngle(a, b);
    // A segment 100 long with pen 1, no start ending and a 14 long arrow at its end has margins 2
    // and 16, which leaves 82.
    const double available = std::trunc(std::hypot(double(b.x()) - a.x(), double(b.y()) - a.y())) - startMargin - endMargin;
    if (available <= 0)
        return;
    const std::shared_ptr<const CaptionFont> font = Owner().CaptionFontOf(Font());
    const TextMeasure &measure = font->Measure;
    m_textToShow = EndEllipsis(Text(), int(std::min(available, double(INT_MAX))), measure, font->Ellipsis);
    const QSize size = CaptionExtent(m_textToShow, measure);
    // s units above the line as the text reads, centred on the free part.
    const int s = m_textSpacing + (pen + 1) / 2;
    // The sign flips with the reading direction, so the caption lands on the upper side whether
    // the link runs left or right.
    centre = LinkBack(centre, Upright(angle) ? -s : s, angle - kPi / 2);
    // Moves from the middle of the segment to the middle of the free part. Margins 2 and 16 on a
    // length of 100 shift it 7 towards the start, from 50 to 43.
    centre = LinkBack(centre, (endMargin - startMargin) / 2, angle);
    // The box is first laid out unturned, with the middle of its bottom edge on centre, and then
    // rotated about that point.
    const int left = centre.x() - size.width() / 2, top = centre.y() - size.height();
    // A link running leftwards would show its text upside down, so it gets a half turn: an angle
    // of pi becomes 0.
    const double turn = Upright(angle) ? angle : angle - kPi;
    const double c = std::cos(turn), sn = std::sin(turn);
    auto rotate = [&](int x, int y) {
        const double dx = x - centre.x(), dy = y - centre.y();
        return QPoint(RoundEven(centre.x() + dx * c - dy * sn), RoundEven(centre.y() + dx * sn + dy * c));
    };
    const int right = left + size.width(), bottom = centre.y();
    m_textRegion = QPolygon({rotate(left, top), rotate(right, top), rotate(right, bottom), rotate(left, bottom)});
    m_textCenter = centre;
    m_textAngle = turn;
}

void TGraphLink::UpdateTextPlacement(bool recalc, int dx, int dy)
{
    // A pure move leaves the shortened text and its angle valid, so shifting the region and its
    // anchor is enough.
    if (recalc) {
        CalcTextPlacement();
    } else if (!m_textRegion.isEmpty()) {
        m_textRegion.translate(dx, dy);
        m_textCenter += QPoint(dx, dy);
    }
}

void TGraphLink::DrawText(GraphSurface &surface)
{
    if (m_textRegion.isEmpty())
        return;
    // Turned in tenths of a degree, as the caption font is.
    const double degrees = std::nearbyint(1800 * m_textAngle / kPi) / 10;
    surface.DrawTextAt(m_textCenter, degrees, CaptionLines(m_textToShow), Owner().RightToLeftReading());
}

// ---- the line ---------------------------------------------------------------------------

void TGraphLink::DrawBody(GraphSurface &surface)
{
    const int n = PointCount();
    if (n == 0)
        return;
    QPainter &painter = surface.Painter();
    if (n == 1) {
        // A dot: ellipses shrinking by 1 until nothing is left.
        const int half = Pen().Width / 2;
        const QPoint c = m_points[0];
        for (GraphRect r{c.x() - half, c.y() - half, c.x() + half, c.y() + half}; !r.IsEmpty(); r = r.Inflated(-1))
            painter.drawEllipse(QRectF(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
        return;
    }
    // A copy, since the ends are pulled back to the decorations below and the link's own points
    // must stay as they are.
    QVector<QPoint> line = m_points;
    if (m_beginStyle != TLinkBeginEndStyle::lsNone || m_endStyle != TLinkBeginEndStyle::lsNone) {
        const TGraphPen pen = surface.Pen();
        TGraphPen solid = pen;
        // A dashed line still gets endings with a solid outline; the original pen returns before
        // the line is drawn.
        solid.Style = TPenStyle::psSolid;
        surface.SetPen(solid);
        line.first() = DrawEnding(surface, m_points[0], LinkAngle(m_points[1], m_points[0]), m_beginStyle, m_beginSize);
        line.last() = DrawEnding(surface, m_points[n - 1], LinkAngle(m_points[n - 2], m_points[n - 1]), m_endStyle, m_endSize);
        surface.SetPen(pen);
    }
    // Set only now, because the endings are painted with the brush the surface had before.
    surface.SetBrush({Brush().Color, TBrushStyle::bsClear});
    painter.drawPolyline(QPolygon(line));
    if (Options().Has(TGraphObjectOption::goShowCaption))
        DrawText(surface);
}

GraphRect TGraphLink::QueryVisualRect() const
{
    const int n = PointCount();
    if (n == 0)
        return {};
    GraphRect r = GetBoundsRect().Inflated(Pen().Width / 2 + 1);
    if (n >= 2) {
        // Uses the same outward angles as DrawBody. The endings can reach outside the bounds of
        // the points.
        r = r.United(CalcEnding(m_points[0], LinkAngle(m_points[1], m_points[0]), m_beginStyle, m_beginSize));
        r = r.United(CalcEnding(m_points[n - 1], LinkAngle(m_points[n - 2], m_points[n - 1]), m_endStyle, m_endSize));
    }
    if (Options().Has(TGraphObjectOption::goShowCaption) && !m_textRegion.isEmpty()) {
        const QRect box = m_textRegion.boundingRect();
        r = r.United({box.left(), box.top(), box.right(), box.bottom()});
    }
    return r;
}

// ---- markers and highlight ----------------------------------------------------------------

void TGraphLink::DrawControlPoints(GraphSurface &surface)
{
    const bool locked = Owner().LockLinks();
    const int n = PointCount();
    for (int i = 0; i < n; ++i) {
        // A lone point counts as the start point.
        const TGraphLinkOption fixed = i == 0       ? TGraphLinkOption::gloFixedStartPoint
                                       : i == n - 1 ? TGraphLinkOption::gloFixedEndPoint
                                                    : TGraphLinkOption::gloFixedBreakPoints;
        DrawControlPoint(surface, m_points[i], !locked && !m_linkOptions.Has(fixed));
    }
}

void TGraphLink::DrawHighlight(GraphSurface &surface)
{
    const int n = PointCount();
    QPainter &painter = surface.Painter();
    if (n == 1) {
        const int w = surface.Pen().Width;
        painter.drawEllipse(QRectF(m_points[0].x() - w, m_points[0].y() - w, 2 * w, 2 * w));
        return;
    }
    // An index outside the points, such as a negative one, highlights the whole line.
    if (m_movingPoint >= 0 && m_movingPoint < n) {
        // Only the segments that move with the point.
        const int from = std::max(0, m_movingPoint - 1), to = std::min(n - 1, m_movingPoint + 1);
        // Moving point 2 of 5 draws points 1 to 3, two segments; moving an end point draws one.
        painter.drawPolyline(QPolygon(m_points.mid(from, to - from + 1)));
        return;
    }
    painter.drawPolyline(QPolygon(m_points));
}
