/*
 * Lays out and paints a scroll bar from look settings copied out of the bar model. SetLook has to
 * run again after the model changes, since the style keeps no link to it. subControlRect computes
 * the geometry for all looks, and drawComplexControl asks it for the rectangles it paints, so the
 * drawn parts and the reported parts agree. The regular look, and controls other than scroll bars,
 * are painted by the base style.
 */
#include "canvas/GraphScrollBarStyle.h"

#include "canvas/GraphSurface.h"

#include <QPainter>
#include <QStyleOptionSlider>

void GraphScrollBarStyle::SetLook(const TGraphScrollBar &model)
{
    m_colour = GraphColor(model.Color());
    m_style = model.Style();
    m_buttonSize = model.ButtonSize();
    m_thumbSize = model.ThumbSize();
    // Thickness has already replaced a size of 0 by the system's, so pixelMetric can return it as
    // it is.
    m_thickness = model.Thickness();
}

int GraphScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_ScrollBarExtent)
        return m_thickness;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect GraphScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                                          const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect r = bar->rect;
    const int length = horizontal ? r.width() : r.height();
    // Without a size of its own the button is square, as long as the bar is thick. Half the length
    // is the limit, so the two buttons cannot overlap: a bar 30 long and 16 thick gets buttons of
    // 15 and no groove.
    const int button = std::min(m_buttonSize > 0 ? m_buttonSize : (horizontal ? r.height() : r.width()), length / 2);
    const int groove = std::max(0, length - 2 * button);
    // The thumb: its own size, or its share of the groove as the page is of
    // the whole.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    // For a bar 200 long and 16 thick the groove is 168; with a range of 300 and a page of 100 the
    // thumb gets 168 * 100 / 400 = 42. The product is formed in 64 bits because a large page could
    // overflow an int.
    int thumb = m_thumbSize > 0 ? m_thumbSize
                                : int(range + bar->pageStep > 0 ? qint64(groove) * bar->pageStep / (range + bar->pageStep) : groove);
    // At least 12 pixels to grab, unless the groove is shorter; taking the smaller of the two
    // keeps the lower limit from exceeding the upper one, which std::clamp requires.
    thumb = std::clamp(thumb, std::min(12, groove), groove);
    // The thumb's start can travel over groove - thumb pixels. In the example above, position 150
    // of 300 gives 16 + 63 = 79.
    const int start = button + QStyle::sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, groove - thumb,
                                                                bar->upsideDown);
    auto along = [&](int from, int size) {
        return horizontal ? QRect(r.left() + from, r.top(), size, r.height()) : QRect(r.left(), r.top() + from, r.width(), size);
    };
    QRect result;
    switch (sub) {
    case SC_ScrollBarSubLine: result = along(0, button); break;
    case SC_ScrollBarAddLine: result = along(length - button, button); break;
    case SC_ScrollBarGroove: result = along(button, groove); break;
    case SC_ScrollBarSlider: result = along(start, thumb); break;
    // The page areas fill what the thumb leaves of the groove: 63 before it and 200 - 16 - 79 - 42
    // = 63 after it in the example.
    case SC_ScrollBarSubPage: result = along(button, start - button); break;
    case SC_ScrollBarAddPage: result = along(start + thumb, length - button - start - thumb); break;
    default: result = r; break;
    }
    // The rectangles were computed left to right; this mirrors them for a right-to-left layout.
    return visualRect(bar->direction, r, result);
}

void GraphScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                             const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar || m_style == TScrollBarStyle::ssRegular) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const bool enabled = bar->state & State_Enabled;
    const QColor edge = m_colour.darker(150), thumb = m_colour.darker(120), arrow = enabled ? m_colour.darker(350) : edge;
    // Pressed takes precedence over hot, and pressing darkens the part in the flat look too;
    // lighting under the mouse needs ssHotTrack.
    auto lit = [&](SubControl sub, QColor c) {
        const bool hot = m_style == TScrollBarStyle::ssHotTrack && (bar->state & State_MouseOver) && (bar->activeSubControls & sub);
        const bool down = (bar->state & State_Sunken) && (bar->activeSubControls & sub);
        return down ? c.darker(115) : hot ? c.lighter(112) : c;
    };
    painter->save();
    painter->fillRect(bar->rect, m_colour);
    // The arrow buttons: a thin edge and a small triangle.
    for (SubControl sub : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
        const QRect r = subControlRect(control, option, sub, widget);
        if (r.isEmpty())
            continue;
        painter->fillRect(r, lit(sub, m_colour));
        painter->setPen(edge);
        painter->setBrush(Qt::NoBrush);
        // A one-pixel outline drawn by drawRect reaches one pixel beyond the rectangle's width and
        // height, hence the reduction.
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        const QPointF c = QRectF(r).center();
        // A button of 16 by 16 gives 16 / 3.5, about 4.6; the lower limit keeps the arrow
        // recognisable on tiny buttons.
        const double s = std::max(2.5, std::min(r.width(), r.height()) / 3.5);
        const bool forward = sub == SC_ScrollBarAddLine;
        QPolygonF triangle;
        if (horizontal)
            triangle = forward ? QPolygonF({c + QPointF(s / 2, 0), c + QPointF(-s / 2, -s), c + QPointF(-s / 2, s)})
                               : QPolygonF({c + QPointF(-s / 2, 0), c + QPointF(s / 2, -s), c + QPointF(s / 2, s)});
        else
            triangle = forward ? QPolygonF({c + QPointF(0, s / 2), c + QPointF(-s, -s / 2), c + QPointF(s, -s / 2)})
                               : QPolygonF({c + QPointF(0, -s / 2), c + QPointF(-s, s / 2), c + QPointF(s, s / 2)});
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(arrow);
        painter->drawPolygon(triangle);
        // Switched off again so that the straight edges drawn next stay sharp.
        painter->setRenderHint(QPainter::Antialiasing, false);
    }
    // A disabled bar, or one with nowhere to scroll, shows an empty groove.
    if (enabled && bar->maximum > bar->minimum) {
        const QRect r = subControlRect(control, option, SC_ScrollBarSlider, widget);
        painter->fillRect(r, lit(SC_ScrollBarSlider, thumb));
        painter->setPen(edge);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}
