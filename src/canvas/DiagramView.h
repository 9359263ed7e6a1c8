#pragma once
// The window of a diagram canvas: every canvas the program shows (a slide,
// its previews, a pitch drawing, a thumbnail) is a DiagramView carrying the
// canvas's object name (SG_...). It owns one TDiagramGraph and answers its
// GraphViewHooks:
//
// - Painting: each update area is drawn into an off-screen image of that
//   area only (background, grid, objects, selection markers, drag
//   highlights, rubber band) and copied to the window. The background is
//   the canvas's Color; a Transparent canvas fills nothing, so its parent
//   shows through (and it repaints whole when it moves). An opaque canvas
//   keeps what it drew beneath the edit states while it shows: a paint
//   draws again only what the canvas invalidated since and what scrolling
//   brought into view; the rest is copied.
// - Scrolling: the two QScrollBars ("HorzScrollBar", "VertScrollBar") follow
//   the canvas's TGraphScrollBar models (range, page, position, Visible,
//   Style, Size, ButtonSize, ThumbSize, Color, Tracking, Smooth); a position
//   change moves the contents and the child widgets and repaints at once.
//   Line and page steps of a Smooth bar play as 4 or 12 steps 10 ms apart.
// - Child widgets: any widget made with the view as parent lies on the
//   canvas, scrolls with it and extends the scroll range.
// - Tool-tips: the object under the mouse gives the tip (its Hint's short
//   part, or its whole Text when the caption is shortened; OnInfoTip last),
//   shown over the object's visual rectangle; the Hint's long part goes to
//   the status bar as a status tip.
// - Cursors: the one the editing asks for (GraphCursors.h); the canvas's
//   own is SetDefaultCursor's.
// - Focus: the view takes it on a click; with HideSelection the selection
//   repaints when the focus comes or goes.
// - Editing: mouse presses, moves and releases go to the canvas's editing
//   (by CommandMode) between the control's own mouse events; keys go to its
//   key map first when DefaultKeyMap (Tab included), the rest on to the
//   widget. A new object's grab point gets the pointer (QCursor::setPos).
// - Context menu: swallowed during a drag; with a selection the canvas's
//   OnObjectContextPopup, then ObjectPopupMenu; otherwise the widget's own.
// - Events: Click and DblClick when nothing is selected (else the canvas's
//   OnObjectClick / OnObjectDblClick for the first selected object), and
//   the control's own mouse events in client coordinates.
#include "canvas/DiagramGraph.h"

#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <optional>

class QScrollBar;
class GraphScrollBarStyle;

class DiagramView : public QWidget, public GraphViewHooks
{
    Q_OBJECT
public:
    explicit DiagramView(QWidget *parent = nullptr);
    ~DiagramView() override;

    TDiagramGraph &Graph() { return m_graph; }
    const TDiagramGraph &Graph() const { return m_graph; }

    // The cursor shown when the editing asks for the canvas's own.
    void SetDefaultCursor(const QCursor &cursor);

    // The menu that pops up for a selection (not owned).
    QMenu *ObjectPopupMenu() const { return m_objectPopupMenu; }
    void SetObjectPopupMenu(QMenu *menu) { m_objectPopupMenu = menu; }

    // The modifier keys and buttons of a mouse event, as the editing reads
    // them.
    static TShiftState ShiftStateOf(const QMouseEvent &event, bool doubleClick = false);

    // GraphViewHooks
    void InvalidateGraphRect(const GraphRect &rect) override;
    void InvalidateAll() override;
    void ScrollBarsChanged() override;
    void ScrollBarLookChanged() override;
    void ContentsScrolled(int dx, int dy) override;
    QVector<QRect> ChildWidgetRects() const override;
    void CursorChanged(TGraphCursor cursor) override;
    void CancelToolTip() override;
    bool MovePointerTo(QPoint client) override;

signals:
    // The control's own events (nothing selected for the clicks).
    void Click();
    void DblClick();
    void MouseDown(Qt::MouseButton button, TShiftState shift, QPoint client);
    void MouseMove(TShiftState shift, QPoint client);
    void MouseUp(Qt::MouseButton button, TShiftState shift, QPoint client);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    bool IsOwnPart(const QObject *object) const;
    QRect ClientRect() const;
    QScrollBar *BarOf(const TGraphScrollBar &model) const;
    void BarAction(TGraphScrollBar &model, int action);
    void SmoothStep();
    void LayOutBars();
    void RepaintSelection();
    // The kept drawing: made current for the area (drawn where stale,
    // moved with the scroll position), then used as the area's background.
    void UpdateContent(const QRegion &area, qreal ratio);
    void ForgetContent() { m_contentValid = QRegion(); }
    void HandleClick();
    void HandleDblClick();
    bool HandleKey(QKeyEvent *event);
    bool HandleContextMenu(QContextMenuEvent *event);
    void RecheckPointer(Qt::KeyboardModifiers keys);
    void NoteMouse(const QMouseEvent &event);

    TDiagramGraph m_graph;
    QScrollBar *m_hbar = nullptr;
    QScrollBar *m_vbar = nullptr;
    QWidget *m_corner = nullptr;
    GraphScrollBarStyle *m_hStyle = nullptr, *m_vStyle = nullptr; // the flat looks, owned by the bars
    QCursor m_defaultCursor{Qt::ArrowCursor};
    QPointer<QMenu> m_objectPopupMenu;
    // Where the pointer stands on the canvas (none once it left) and the
    // buttons held, as its last event told.
    std::optional<QPoint> m_pointer;
    Qt::MouseButtons m_buttons;
    QImage m_buffer;
    // The canvas's background, grid and objects as last drawn, the whole
    // widget; valid where m_contentValid says, at this zoom and scroll
    // position.
    QImage m_content;
    QRegion m_contentValid;
    QPoint m_contentScroll;
    int m_contentZoom = 0;
    bool m_applyingBars = false;
    bool m_clickArmed = false;
    // Smooth scrolling: the steps still to play, per bar.
    QTimer m_smoothTimer;
    QVector<int> m_hSteps, m_vSteps;
};
