/*
 * Shows a TDiagramGraph as a Qt widget: events become calls on the graph, which calls back through
 * SetView to repaint, scroll and change the cursor. An opaque canvas without drawing hooks is kept
 * as a picture in m_content, and m_contentValid is the region of it that still holds. Invalidating
 * cuts into that region, and the next paint draws what is missing and puts the edit states on top.
 * The scroll bars only mirror the graph's models, which hold the real positions.
 */
#include "canvas/DiagramView.h"

#include "canvas/GraphCursors.h"
#include "canvas/GraphScrollBarStyle.h"
#include "canvas/GraphSurface.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <cstring>

DiagramView::DiagramView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Moves must arrive without a button held too, for the graph to follow what lies under the
    // pointer.
    setMouseTracking(true);
    // paintEvent covers its whole area itself, so Qt need not clear it first; InvalidateAll takes
    // this back for a transparent canvas.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_hbar->setObjectName(QStringLiteral("HorzScrollBar"));
    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_vbar->setObjectName(QStringLiteral("VertScrollBar"));
    m_corner = new QWidget(this);
    m_corner->setAutoFillBackground(true);
    for (QScrollBar *bar : {m_hbar, m_vbar}) {
        bar->hide();
        bar->setCursor(Qt::ArrowCursor);
        TGraphScrollBar &model = bar == m_hbar ? m_graph.HorzScrollBar() : m_graph.VertScrollBar();
        model.SetSystemSize(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar));
        // The captured reference is to the model inside m_graph, not to the loop's variable, so it
        // stays valid after the loop.
        connect(bar, &QScrollBar::actionTriggered, this, [this, &model](int action) { BarAction(model, action); });
        // Values written by ScrollBarsChanged come back through this signal as well;
        // m_applyingBars keeps them from being taken for the user's moves.
        connect(bar, &QScrollBar::valueChanged, this, [this, &model](int value) {
            if (!m_applyingBars)
                model.SetPosition(value);
        });
    }
    m_corner->hide();
    m_smoothTimer.setInterval(10);
    connect(&m_smoothTimer, &QTimer::timeout, this, &DiagramView::SmoothStep);
    // Done once the bars exist, as the graph's callbacks use them.
    m_graph.SetView(this);
    ScrollBarLookChanged();
    setCursor(m_defaultCursor);
}

DiagramView::~DiagramView()
{
    // The graph is a member and is destroyed before the QWidget base; without a view it no longer
    // calls into a widget that is being taken down.
    m_graph.SetView(nullptr);
}

void DiagramView::SetDefaultCursor(const QCursor &cursor)
{
    m_defaultCursor = cursor;
    // While the graph shows another cursor, the new default is only kept; CursorChanged passes it
    // on later.
    if (m_graph.Cursor() == crGraphDefault)
        setCursor(cursor);
}

TShiftState DiagramView::ShiftStateOf(const QMouseEvent &event, bool doubleClick)
{
    TShiftState s;
    s.Keys = event.modifiers();
    s.Buttons = event.buttons();
    s.Double = doubleClick;
    return s;
}

bool DiagramView::IsOwnPart(const QObject *object) const
{
    // The bars and the corner are child widgets too, but must neither scroll with the contents nor
    // count in the scroll range.
    return object == m_hbar || object == m_vbar || object == m_corner;
}

// ---- repainting -------------------------------------------------------------------

QRect DiagramView::ClientRect() const
{
    return QRect(QPoint(0, 0), m_graph.ClientSize());
}

// Repaints cover the client area only: the bars repaint when they change.
void DiagramView::InvalidateGraphRect(const GraphRect &rect)
{
    // Scaled drawing may land a pixel beside the rounded edges of the area
    // (markers round an object at a zoom below 100 left bits behind): one
    // graph unit more all round, and at least one pixel.
    const int slack = std::max(1, (m_graph.Zoom() + 99) / 100);
    // The slack grows with the zoom: 1 pixel at 100, and (250 + 99) / 100 = 3 at 250.
    const QRect area = m_graph.GraphToClient(rect).adjusted(-slack, -slack, slack, slack) & ClientRect();
    if (!area.isEmpty()) {
        // Both steps are needed: without the first the paint would copy the old picture, and
        // without the second no paint would come.
        m_contentValid -= area;
        update(area);
    }
}

void DiagramView::InvalidateAll()
{
    // A transparent canvas lets the parent paint beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, !m_graph.Transparent());
    // The kept picture is dropped as well, or the paint asked for below would show it again.
    ForgetContent();
    update(ClientRect());
}

void DiagramView::paintEvent(QPaintEvent *event)
{
    const QRect area = event->rect() & rect();
    if (area.isEmpty())
        return;
    const bool transparent = m_graph.Transparent();
    const qreal ratio = devicePixelRatioF();
    // Drawing hooks may draw anything, changed or not: the canvas is drawn
    // afresh for them, as it is beneath a transparent one.
    if (!transparent && !m_graph.OnBeforeDraw && !m_graph.OnAfterDraw) {
        // If the picture cannot be allocated, m_content stays null and the paint goes on with the
        // buffer below.
        UpdateContent(event->region() & area, ratio);
        if (!m_content.isNull()) {
            // The kept drawing, with the edit states over it.
            QPainter window(this);
            window.setClipRect(area);
            window.setCompositionMode(QPainter::CompositionMode_Source);
            // The target is in widget coordinates, the source in image pixels: at ratio 2, an area
            // at (10, 20) of 100 x 50 is read from (20, 40) at 200 x 100.
            window.drawImage(area.topLeft(), m_content, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
            window.setCompositionMode(QPainter::CompositionMode_SourceOver);
            GraphSurface surface(window, m_graph.Zoom(), m_graph.ScrollPosition(), GraphSurfaceKind::Window);
            // Drawn on the window and not into m_content, so markers and the rubber band leave no
            // trace in the kept picture.
            m_graph.DrawEditStates(surface, hasFocus());
            return;
        }
    }
    const QSize pixels = (QSizeF(area.size()) * ratio).toSize();
    const QImage::Format format = transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    // The buffer's memory is kept from one paint to the next; the area uses
    // its top-left part.
    if (m_buffer.format() != format || m_buffer.width() < pixels.width() || m_buffer.height() < pixels.height())
        m_buffer = QImage(pixels.expandedTo(m_buffer.size()), format);
    if (m_buffer.isNull())
        return;
    // Wraps the memory of m_buffer without copying it. The row length has to be that of m_buffer,
    // which may be wider than this area.
    QImage buffer(m_buffer.bits(), pixels.width(), pixels.height(), m_buffer.bytesPerLine(), format);
    buffer.setDevicePixelRatio(ratio);
    // The memory still holds an earlier paint, so it is filled in either case.
    buffer.fill(transparent ? QColor(Qt::transparent) : GraphColor(m_graph.Color()));
    {
        QPainter painter(&buffer);
        // Pixel (0, 0) of the buffer is the area's top-left corner, so that offset is added to the
        // scroll position.
        GraphSurface surface(painter, m_graph.Zoom(), m_graph.ScrollPosition() + area.topLeft(), GraphSurfaceKind::Window);
        m_graph.Paint(surface, hasFocus());
    }
    QPainter window(this);
    window.setCompositionMode(transparent ? QPainter::CompositionMode_SourceOver : QPainter::CompositionMode_Source);
    window.drawImage(area.topLeft(), buffer);
}

// Brings the kept picture up to date for the given area: a change of size, ratio or zoom discards
// it, a scroll moves it, and then only the parts of the area that are not valid are drawn.
void DiagramView::UpdateContent(const QRegion &area, qreal ratio)
{
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const QPoint scroll = m_graph.ScrollPosition();
    if (m_content.size() != pixels || m_content.devicePixelRatio() != ratio || m_contentZoom != m_graph.Zoom()) {
        if (m_content.size() != pixels)
            m_content = QImage(pixels, QImage::Format_RGB32);
        m_content.setDevicePixelRatio(ratio);
        m_contentZoom = m_graph.Zoom();
        // Taken over here so that the scroll step below finds nothing to move.
        m_contentScroll = scroll;
        ForgetContent();
    }
    if (m_content.isNull())
        return;
    if (scroll != m_contentScroll) {
        // Scrolled: what stays in view moves; only what came in is drawn.
        // Hatches lie on the device's grid once scaled, and would not meet
        // across the seam: then everything is drawn again.
        const QPoint shift = m_contentScroll - scroll;
        // The shift is old minus new: scrolling down from 100 to 130 gives -30, and the picture
        // moves up.
        m_contentScroll = scroll;
        const QRect whole = rect();
        // The part of the old picture that stays in view. In a widget 300 high, a shift of -30
        // keeps rows 30 to 299, which move to 0 to 269.
        const QRect from = whole & whole.translated(-shift);
        const auto hatched = [this] {
            for (const TGraphObject *o : m_graph.Objects())
                if (o->Showing() && o->Brush().Style != TBrushStyle::bsSolid && o->Brush().Style != TBrushStyle::bsClear)
                    return true;
            return false;
        };
        // The byte arithmetic below takes one widget pixel for one image pixel, which holds only
        // at ratio 1. An empty rectangle means a scroll by more than the whole view.
        if (ratio != 1.0 || from.isEmpty() || (m_contentZoom != 100 && hatched())) {
            ForgetContent();
        } else {
            const QRegion valid = (m_contentValid & from).translated(shift);
            // Four bytes a pixel, as m_content is Format_RGB32.
            const int rowBytes = from.width() * 4;
            const qsizetype stride = m_content.bytesPerLine();
            uchar *bits = m_content.bits();
            auto row = [&](int y) { return bits + y * stride + from.left() * 4; };
            // The horizontal shift is in bytes. In a purely horizontal scroll each row is copied
            // onto itself, which is why memmove is used: it allows the overlap.
            const int dy = shift.y(), dx = shift.x() * 4;
            // Rows in the order that never reads a row already overwritten.
            if (dy > 0)
                for (int y = from.bottom(); y >= from.top(); --y)
                    std::memmove(row(y + dy) + dx, row(y), size_t(rowBytes));
            else
                for (int y = from.top(); y <= from.bottom(); ++y)
                    std::memmove(row(y + dy) + dx, row(y), size_t(rowBytes));
            // The strip that came into view is not in this region, so it counts as stale below.
            m_contentValid = valid;
        }
    }
    const QRegion stale = area - m_contentValid;
    // An area that was merely uncovered is still valid and costs only the copy in paintEvent.
    if (stale.isEmpty())
        return;
    // A region with holes (widgets over the canvas) comes in many bands:
    // drawn band by band, an object that crosses several is drawn in each.
    // When the holes are small, the whole span is drawn once: what lies
    // under the holes is the canvas too.
    QRegion drawn = stale;
    if (stale.rectCount() > 1) {
        const QRect span = stale.boundingRect();
        qint64 staleArea = 0;
        for (const QRect &r : stale)
            staleArea += qint64(r.width()) * r.height();
        // With a span of 200 x 100 = 20000 pixels, a stale area of 12000 draws the span once, as
        // 20000 <= 24000; one of 8000 draws band by band.
        if (qint64(span.width()) * span.height() <= 2 * staleArea)
            drawn = span;
    }
    QPainter painter(&m_content);
    // What an opaque rectangle (a slide's page) paints over needs no
    // background first: a whole screen's filling less per drawing.
    const QRect covered =
        m_graph.OpaquelyPaintedArea(QTransform(m_graph.Zoom() / 100.0, 0, 0, m_graph.Zoom() / 100.0, -scroll.x(), -scroll.y()));
    for (const QRect &r : drawn) {
        painter.save();
        // Objects reaching beyond this piece must not be drawn again over parts that are already
        // finished.
        painter.setClipRect(r);
        for (const QRect &bare : QRegion(r) - covered)
            painter.fillRect(bare, GraphColor(m_graph.Color()));
        {
            GraphSurface surface(painter, m_graph.Zoom(), scroll, GraphSurfaceKind::Window);
            m_graph.DrawContent(surface);
        }
        painter.restore();
    }
    // Adds what was drawn, not just what was stale: when the whole span was drawn, the holes in it
    // are valid too.
    m_contentValid += drawn;
}

void DiagramView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hidden canvas keeps no picture of itself.
    m_content = QImage();
    ForgetContent();
}

void DiagramView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // What shows through a transparent canvas changed everywhere.
    if (m_graph.Transparent())
        update();
}

void DiagramView::RepaintSelection()
{
    // The markers depend on the focus only when the selection is hidden without it.
    if (!m_graph.HideSelection() || m_graph.SelectedObjects().IsEmpty())
        return;
    GraphRect area;
    for (const TGraphObject *o : m_graph.SelectedObjects())
        area = area.United(o->SelectedVisualRect());
    InvalidateGraphRect(area);
}

void DiagramView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    RepaintSelection();
}

void DiagramView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    RepaintSelection();
}

// ---- scroll bars ---------------------------------------------------------------------

QScrollBar *DiagramView::BarOf(const TGraphScrollBar &model) const
{
    return model.Kind() == Qt::Horizontal ? m_hbar : m_vbar;
}

void DiagramView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_graph.SetViewSize(size());
    // SetViewSize returns early when the size is unchanged, so the bars are placed here in any
    // case.
    LayOutBars();
}

void DiagramView::LayOutBars()
{
    const TGraphScrollBar &h = m_graph.HorzScrollBar(), &v = m_graph.VertScrollBar();
    // A bar that is not shown has no thickness, so the other one runs to the widget's edge.
    const int th = h.IsShown() ? h.Thickness() : 0, tv = v.IsShown() ? v.Thickness() : 0;
    m_hbar->setGeometry(0, height() - th, width() - tv, th);
    m_vbar->setGeometry(width() - tv, 0, tv, height() - th);
    m_corner->setGeometry(width() - tv, height() - th, tv, th);
    m_hbar->setVisible(h.IsShown());
    m_vbar->setVisible(v.IsShown());
    m_corner->setVisible(h.IsShown() && v.IsShown());
    // Child widgets added later would otherwise lie over the bars.
    for (QWidget *w : {static_cast<QWidget *>(m_hbar), static_cast<QWidget *>(m_vbar), m_corner})
        w->raise();
}

void DiagramView::ScrollBarsChanged()
{
    // Changing the range can already move a bar's value, so the flag is set before the first call.
    m_applyingBars = true;
    for (const TGraphScrollBar *model : {&m_graph.HorzScrollBar(), &m_graph.VertScrollBar()}) {
        QScrollBar *bar = BarOf(*model);
        // The range goes before the value, which the bar would clamp to its old range.
        bar->setRange(0, model->MaxPosition());
        bar->setPageStep(std::max(1, model->Page()));
        bar->setSingleStep(model->Increment());
        bar->setTracking(model->Tracking());
        bar->setValue(model->Position());
    }
    m_applyingBars = false;
    LayOutBars();
}

void DiagramView::ScrollBarLookChanged()
{
    for (const TGraphScrollBar *model : {&m_graph.HorzScrollBar(), &m_graph.VertScrollBar()}) {
        QScrollBar *bar = BarOf(*model);
        bar->setTracking(model->Tracking());
        // A colour of its own tints the regular look too.
        QPalette palette;
        if (!model->ParentColor()) {
            const QColor colour = GraphColor(model->Color());
            for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Dark})
                palette.setColor(role, colour);
        }
        // Set in either case: with the parent's colour the palette is a default one, which clears
        // an earlier tint.
        bar->setPalette(palette);
        // A reference to the member pointer, so that a style made below is kept and used again.
        GraphScrollBarStyle *&style = model->Kind() == Qt::Horizontal ? m_hStyle : m_vStyle;
        if (model->Style() == TScrollBarStyle::ssRegular && model->ButtonSize() == 0 && model->ThumbSize() == 0) {
            // Null gives the bar the application's style again; a style made earlier is kept for
            // later.
            bar->setStyle(nullptr);
            continue;
        }
        if (!style) {
            style = new GraphScrollBarStyle;
            // QWidget::setStyle does not take ownership, so the bar is made the parent and deletes
            // the style with itself.
            style->setParent(bar);
        }
        style->SetLook(*model);
        bar->setStyle(style);
        // Makes Qt repaint the bar when the pointer enters or leaves it, which the hot-track look
        // depends on.
        bar->setAttribute(Qt::WA_Hover, model->Style() == TScrollBarStyle::ssHotTrack);
        bar->update();
    }
    m_corner->setPalette(GraphColor(m_graph.HorzScrollBar().Color()));
    LayOutBars();
}

void DiagramView::BarAction(TGraphScrollBar &model, int action)
{
    using R = TGraphScrollBar::Request;
    R request;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: request = R::LineDown; break;
    case QAbstractSlider::SliderSingleStepSub: request = R::LineUp; break;
    case QAbstractSlider::SliderPageStepAdd: request = R::PageDown; break;
    case QAbstractSlider::SliderPageStepSub: request = R::PageUp; break;
    case QAbstractSlider::SliderToMinimum: request = R::Top; break;
    case QAbstractSlider::SliderToMaximum: request = R::Bottom; break;
    default:
        update(); // the thumb: valueChanged follows (at once with Tracking)
        return;
    }
    // The canvas steps by its own rules: the bar's own move is undone.
    QScrollBar *bar = BarOf(model);
    // At this signal the slider has moved but its value has not been passed on, so putting it back
    // cancels the bar's step.
    bar->setSliderPosition(model.Position());
    const int target = model.RequestTarget(request);
    const int steps = model.Smooth() ? TGraphScrollBar::SmoothStepCount(request) : 0;
    QVector<int> &queue = model.Kind() == Qt::Horizontal ? m_hSteps : m_vSteps;
    if (steps == 0) {
        // A jump drops the steps still waiting, which would otherwise move the view away from the
        // target.
        queue.clear();
        model.SetPosition(target);
        update();
        return;
    }
    // Counted from where the view is now, so a request during an animation replaces the rest of
    // it. A page step of 360 becomes 12 steps of 30.
    queue = TGraphScrollBar::SmoothSteps(target - model.Position(), steps);
    // The first step is made at once, so the timer runs only for those that remain.
    SmoothStep();
    if (!m_hSteps.isEmpty() || !m_vSteps.isEmpty())
        m_smoothTimer.start();
}

void DiagramView::SmoothStep()
{
    // Each tick takes one step from each queue that has any, so both directions can move together.
    // SetPosition clamps if the range has shrunk meanwhile.
    for (auto [queue, model] : {std::pair{&m_hSteps, &m_graph.HorzScrollBar()}, std::pair{&m_vSteps, &m_graph.VertScrollBar()}})
        if (!queue->isEmpty())
            model->SetPosition(model->Position() + queue->takeFirst());
    if (m_hSteps.isEmpty() && m_vSteps.isEmpty())
        m_smoothTimer.stop();
}

void DiagramView::ContentsScrolled(int dx, int dy)
{
    // Keeps the child widgets from being repainted one by one at their new places.
    setUpdatesEnabled(false);
    // The children move against the scroll to stay with the drawing. Windows such as dialogs keep
    // their place, as their positions are on the screen.
    for (QObject *child : children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow() && !IsOwnPart(w))
            w->move(w->pos() - QPoint(dx, dy));
    setUpdatesEnabled(true);
    // Painted at once, not queued, so that each scroll step is shown before the next.
    if (isVisible())
        repaint();
    else
        update();
}

QVector<QRect> DiagramView::ChildWidgetRects() const
{
    QVector<QRect> rects;
    // Tests isHidden() and not isVisible(): children of a canvas that is not shown yet still count
    // in the range.
    for (QObject *child : children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow() && !IsOwnPart(w) && !w->isHidden())
            rects.append(w->geometry());
    return rects;
}

void DiagramView::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (IsOwnPart(event->child()) || !event->child()->isWidgetType())
        return;
    // The filter reports the child's later moves, resizes, shows and hides, which eventFilter
    // turns into a new scroll range.
    if (event->added())
        event->child()->installEventFilter(this);
    if (event->added() || event->removed())
        m_graph.CalcAutoRange();
}

// A child given to another parent may still have this filter, so the parent is tested before its
// events count.
bool DiagramView::eventFilter(QObject *watched, QEvent *event)
{
    // A child widget that moves, grows or shows changes the scroll range.
    if (watched->parent() == this && !IsOwnPart(watched))
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            m_graph.CalcAutoRange();
            break;
        default:
            break;
        }
    // The events are only watched; the child still receives them.
    return QWidget::eventFilter(watched, event);
}

// ---- tool-tips, cursors, direction ---------------------------------------------------

bool DiagramView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        TGraphObject *object = m_graph.FindObjectAt(m_graph.ClientToGraph(help->pos()));
        QString text;
        // A null object is refused here, so it can be used freely below.
        if (!m_graph.InfoTip(object, text))
            break; // the widget's own tip, if any
        // For a hint "Save|Writes the file", the tip is "Save" and the status text "Writes the
        // file"; a hint without a bar serves as both.
        QStatusTipEvent status(object->Hint().contains(QLatin1Char('|')) ? object->Hint().section(QLatin1Char('|'), 1)
                                                                         : object->Hint());
        QCoreApplication::sendEvent(this, &status);
        // The hook may have emptied the text.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this, m_graph.GraphToClient(object->VisualRect()));
        return true;
    }
    case QEvent::KeyPress:
        // Before the widget's own handling, which would take Tab for focus.
        if (HandleKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::KeyRelease: {
        // The widget handles the release first; then the pointer is given again with the modifiers
        // that are left.
        const bool result = QWidget::event(event);
        RecheckPointer(static_cast<QKeyEvent *>(event)->modifiers());
        return result;
    }
    case QEvent::ContextMenu:
        if (HandleContextMenu(static_cast<QContextMenuEvent *>(event)))
            return true;
        break; // the widget's own menu, by its policy
    case QEvent::LayoutDirectionChange:
        m_graph.SetRightToLeftReading(layoutDirection() == Qt::RightToLeft);
        break;
    case QEvent::StyleChange:
        // Another style may have bars of another thickness, which has to be known before the pages
        // are worked out again.
        m_graph.HorzScrollBar().SetSystemSize(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_hbar));
        m_graph.VertScrollBar().SetSystemSize(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_vbar));
        m_graph.UpdateScrollBars();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool DiagramView::HandleKey(QKeyEvent *event)
{
    // Done even when the graph's key map is off, as modifiers matter to the mouse as well.
    RecheckPointer(event->modifiers());
    if (!m_graph.DefaultKeyMap())
        return false;
    TShiftState shift;
    shift.Keys = event->modifiers();
    shift.Buttons = QGuiApplication::mouseButtons();
    int key = event->key();
    // Qt reports Shift+Tab as a key of its own; the graph gets it as Tab with Shift.
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        shift.Keys |= Qt::ShiftModifier;
    }
    // A key the graph does not use falls through to the widget's own handling.
    if (!m_graph.HandleKeyDown(key, shift))
        return false;
    event->accept();
    return true;
}

// The pointer is given again where it stands, as the keys may have changed
// what lies under it or what the modifiers mean (a link end offered to a
// node, a snapped drag).
void DiagramView::RecheckPointer(Qt::KeyboardModifiers keys)
{
    // Empty before the first mouse event and after the pointer has left.
    if (!m_pointer)
        return;
    TShiftState shift;
    shift.Keys = keys;
    shift.Buttons = m_buttons;
    // Goes to the graph alone; the MouseMove signal is not emitted, as the mouse did not move.
    m_graph.MouseMove(shift, *m_pointer);
}

void DiagramView::NoteMouse(const QMouseEvent &event)
{
    m_pointer = event.position().toPoint();
    m_buttons = event.buttons();
}

bool DiagramView::HandleContextMenu(QContextMenuEvent *event)
{
    if (m_graph.DragSource()) {
        // During a drag the request is swallowed, so no menu opens in the middle of it.
        event->accept();
        return true;
    }
    const TGraphObjectList &selected = m_graph.SelectedObjects();
    if (selected.IsEmpty())
        return false;
    bool handled = false;
    // The hook gets the first selected object and may handle the request itself, in which case the
    // view's popup menu stays closed.
    if (m_graph.OnObjectContextPopup)
        m_graph.OnObjectContextPopup(m_graph, selected.Items().front(), event->pos(), handled);
    if (!handled && m_objectPopupMenu) {
        m_objectPopupMenu->popup(event->globalPos());
        handled = true;
    }
    if (handled)
        event->accept();
    return handled;
}

void DiagramView::CancelToolTip()
{
    if (QToolTip::isVisible())
        QToolTip::hideText();
}

bool DiagramView::MovePointerTo(QPoint client)
{
    const QPoint global = mapToGlobal(client);
    QCursor::setPos(global);
    // The system may refuse or limit the move, so the result is read back; on failure the noted
    // position is left alone.
    if (QCursor::pos() != global)
        return false;
    m_pointer = client;
    return true;
}

void DiagramView::CursorChanged(TGraphCursor cursor)
{
    setCursor(GraphCursor(cursor, m_defaultCursor));
}

void DiagramView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Not while a button holds the mouse on the canvas.
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        // Forgotten so that later key presses do not replay a move at a place the pointer has
        // left.
        m_pointer.reset();
        m_graph.SetObjectAtCursor(nullptr);
        m_graph.SetCursor(crGraphDefault);
    }
}

// ---- mouse -----------------------------------------------------------------------------

void DiagramView::mousePressEvent(QMouseEvent *event)
{
    NoteMouse(*event);
    if (!hasFocus() && focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    // Any other button disarms the click, even if the left one is still held.
    m_clickArmed = event->button() == Qt::LeftButton;
    const QPoint client = event->position().toPoint();
    // On a press the signal goes out before the graph acts; on moves and releases the graph comes
    // first.
    emit MouseDown(event->button(), ShiftStateOf(*event), client);
    m_graph.MouseDown(event->button(), ShiftStateOf(*event), client);
}

void DiagramView::mouseMoveEvent(QMouseEvent *event)
{
    NoteMouse(*event);
    const QPoint client = event->position().toPoint();
    m_graph.MouseMove(ShiftStateOf(*event), client);
    emit MouseMove(ShiftStateOf(*event), client);
}

void DiagramView::mouseReleaseEvent(QMouseEvent *event)
{
    NoteMouse(*event);
    const QPoint client = event->position().toPoint();
    // A click needs a left press and a left release, the latter inside the widget.
    const bool click = m_clickArmed && event->button() == Qt::LeftButton && rect().contains(client);
    m_clickArmed = false;
    // Reported before the graph sees the release, so the handler finds the selection as it was
    // before MouseUp.
    if (click)
        HandleClick();
    m_graph.MouseUp(event->button(), ShiftStateOf(*event), client);
    emit MouseUp(event->button(), ShiftStateOf(*event), client);
}

void DiagramView::mouseDoubleClickEvent(QMouseEvent *event)
{
    NoteMouse(*event);
    if (event->button() == Qt::LeftButton)
        HandleDblClick();
    // The release that follows a double-click would otherwise be reported as another click.
    m_clickArmed = false;
    const QPoint client = event->position().toPoint();
    emit MouseDown(event->button(), ShiftStateOf(*event, true), client);
    m_graph.MouseDown(event->button(), ShiftStateOf(*event, true), client);
}

void DiagramView::HandleClick()
{
    const TGraphObjectList &selected = m_graph.SelectedObjects();
    // With nothing selected the click belongs to the canvas; otherwise the hook gets the first
    // selected object and the signal is not emitted.
    if (selected.IsEmpty())
        emit Click();
    else if (m_graph.OnObjectClick)
        m_graph.OnObjectClick(m_graph, selected.Items().front());
}

void DiagramView::HandleDblClick()
{
    // While a drag is under way, a double-click is reported neither to the hook nor by signal.
    if (m_graph.DragSource())
        return;
    const TGraphObjectList &selected = m_graph.SelectedObjects();
    if (selected.IsEmpty())
        emit DblClick();
    else if (m_graph.OnObjectDblClick)
        m_graph.OnObjectDblClick(m_graph, selected.Items().front());
}
