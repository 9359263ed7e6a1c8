// What the window shows of the canvas, drawn on any surface: the grid, the
// objects in their drawing order, the selection markers, drag highlights
// and the rubber band.
#include "canvas/DiagramGraph.h"
#include "canvas/GraphNode.h"
#include "canvas/GraphSurface.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {
// The first multiple of the step at or after v.
qint64 FirstMultiple(qint64 v, qint64 step)
{
    const qint64 r = ((v % step) + step) % step;
    return r == 0 ? v : v + (step - r);
}
} // namespace

void TDiagramGraph::DrawObjects(GraphSurface &surface, const TGraphObjectList &list)
{
    if (OnBeforeDraw)
        OnBeforeDraw(*this, surface);
    {
        TCanvasRecall recall(surface);
        if (!m_captionLayouts)
            m_captionLayouts = std::make_unique<CaptionLayouts>();
        m_captionLayouts->UseInThisThread();
        CaptionLayouts *const keptBefore = surface.KeptCaptionLayouts();
        surface.KeepCaptionLayoutsIn(m_captionLayouts.get());
        struct Restore {
            GraphSurface &surface;
            CaptionLayouts *kept;
            ~Restore() { surface.KeepCaptionLayoutsIn(kept); }
        } restore{surface, keptBefore};
        auto drawIf = [&surface](bool links) {
            return [&surface, links](TGraphObject *o) {
                if (o->IsLink() == links && o->IsVisibleOn(surface))
                    o->Draw(surface);
            };
        };
        const std::vector<TGraphObject *> objects = list.Items();
        switch (m_drawOrder) {
        case TGraphDrawOrder::doNodesOnTop:
            std::for_each(objects.begin(), objects.end(), drawIf(true));
            std::for_each(objects.begin(), objects.end(), drawIf(false));
            break;
        case TGraphDrawOrder::doLinksOnTop:
            std::for_each(objects.begin(), objects.end(), drawIf(false));
            std::for_each(objects.begin(), objects.end(), drawIf(true));
            break;
        default:
            for (TGraphObject *o : objects)
                if (o->IsVisibleOn(surface))
                    o->Draw(surface);
            break;
        }
    }
    if (OnAfterDraw)
        OnAfterDraw(*this, surface);
}

void TDiagramGraph::DrawGrid(GraphSurface &surface)
{
    const GraphRect area = surface.VisibleArea().Intersected(m_constraints.BoundsRect());
    if (area.IsEmpty())
        return;
    // Dots closer than a device pixel would all fall on one another: every
    // k-th grid line is enough to colour each pixel once.
    const qint64 g = m_gridSize;
    const qint64 k = std::max<qint64>(1, (100 + g * surface.Zoom() - 1) / (g * surface.Zoom()));
    const qint64 step = g * k;
    QPainter &painter = surface.Painter();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen pen(GraphColor(m_gridColor), 0);
    pen.setCosmetic(true);
    painter.setPen(pen);
    QPolygon dots;
    for (qint64 y = FirstMultiple(area.Top, g); y < area.Bottom; y += step) {
        dots.clear();
        for (qint64 x = FirstMultiple(area.Left, g); x < area.Right; x += step)
            dots.append(QPoint(int(x), int(y)));
        painter.drawPoints(dots);
    }
    painter.restore();
}

void TDiagramGraph::DrawEditStates(GraphSurface &surface, bool focused)
{
    if (!m_hideSelection || focused)
        for (TGraphObject *o : std::vector<TGraphObject *>(m_selectedObjects.Items()))
            if (o->IsVisibleOn(surface))
                o->DrawState(surface);
    if (m_rubberBand && !m_markedArea.IsEmpty()) {
        TCanvasRecall recall(surface);
        surface.SetBrush({clWhite, TBrushStyle::bsClear});
        surface.SetPen({clBlack, TPenMode::pmNot, TPenStyle::psDot, 0});
        const GraphRect &r = m_markedArea;
        surface.Painter().drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
    }
}

void TDiagramGraph::DrawContent(GraphSurface &surface)
{
    if (m_showGrid)
        DrawGrid(surface);
    DrawObjects(surface, m_objects);
}

QRect TDiagramGraph::OpaquelyPaintedArea(const QTransform &toDevice) const
{
    // A hook may draw anything, or change the surface an object draws with.
    if (OnBeforeDraw || OnAfterDraw || OnObjectBeforeDraw || OnObjectAfterDraw || !toDevice.isAffine()
        || toDevice.type() > QTransform::TxScale)
        return {};
    QRect best;
    for (const TGraphObject *o : m_objects.Items()) {
        if (&o->Class() != &TRectangularNode::StaticClass() || !o->Showing()
            || o->Brush().Style != TBrushStyle::bsSolid || o->Pen().Mode != TPenMode::pmCopy
            || GraphColor(o->Brush().Color).alpha() != 255)
            continue;
        // The brush fills the rectangle's inside, less the pen's width when
        // the outline keeps inside the bounds; a pixel more than one off its
        // edge anywhere is filled, however the mapping rounds.
        const GraphRect r = o->GetBoundsRect().Inflated(-(std::max(0, o->Pen().Width) + 1));
        if (r.IsEmpty())
            continue;
        const QRectF mapped = toDevice.mapRect(QRectF(r.Left, r.Top, r.Width(), r.Height()));
        const QRect inside(QPoint(int(std::ceil(mapped.left())) + 2, int(std::ceil(mapped.top())) + 2),
                           QPoint(int(std::floor(mapped.right())) - 3, int(std::floor(mapped.bottom())) - 3));
        if (inside.isValid() && qint64(inside.width()) * inside.height() > qint64(best.width()) * best.height())
            best = inside;
    }
    return best;
}

void TDiagramGraph::Paint(GraphSurface &surface, bool focused)
{
    DrawContent(surface);
    DrawEditStates(surface, focused);
}
