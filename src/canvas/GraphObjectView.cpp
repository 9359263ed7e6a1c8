// The drawing every object shares: the surface set to the object's look
// around its body, the visibility test, and the selection markers and drag
// highlight.
#include "canvas/DiagramGraph.h"
#include "canvas/GraphSurface.h"

void TGraphObject::Draw(GraphSurface &surface)
{
    surface.SetBrush(m_brush);
    surface.SetPen(m_pen);
    surface.SetFont(m_font);
    m_owner.DoObjectBeforeDraw(this, surface);
    DrawBody(surface);
    m_owner.DoObjectAfterDraw(this, surface);
}

bool TGraphObject::IsVisibleOn(const GraphSurface &surface) const
{
    return Showing() && (!surface.IsRaster() || SelectedVisualRect().Intersects(surface.VisibleArea()));
}

void TGraphObject::DrawState(GraphSurface &surface)
{
    TCanvasRecall recall(surface);
    if (HasState(osDragging)) {
        // The outline that follows the drag, inverting what lies below.
        const int w = m_pen.Width;
        surface.SetBrush({clWhite, TBrushStyle::bsClear});
        surface.SetPen({clBlack, TPenMode::pmNot, TPenStyle::psSolid, w < 2 ? w + 2 : (w - 1) / 2});
        DrawHighlight(surface);
    } else {
        surface.SetPen({m_owner.MarkerColor(), TPenMode::pmCopy, TPenStyle::psInsideFrame, 1});
        surface.SetBrush({m_owner.Color(), TBrushStyle::bsSolid});
        DrawControlPoints(surface);
    }
}

void TGraphObject::DrawControlPoint(GraphSurface &surface, QPoint point, bool enabled) const
{
    // Squares with the right and bottom edges outside, as the canvas's
    // rectangles are.
    const int m = m_owner.MarkerSize();
    QPainter &p = surface.Painter();
    p.drawRect(QRect(point.x() - m, point.y() - m, 2 * m - 1, 2 * m - 1));
    if (!enabled)
        p.drawRect(QRect(point.x() - m + 2, point.y() - m + 2, 2 * m - 5, 2 * m - 5));
}
