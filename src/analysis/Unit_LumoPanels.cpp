// The analysis window's movable panels: header drags that resize the
// columns and rows of the workspace (nothing repaints until the release),
// header double-clicks that collapse and restore panels, and the events or
// teams-and-variables column floating over the video while it fills the
// window (the workspace container itself, moved over the video).
#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"

#include "analysis/Unit_LumoParts.h"
#include "platform/RedrawLock.h"
#include "platform/RichTree.h"
#include "platform/TrcTreeView.h"
#include "reports/UnitInformes.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "widgets/WindowParts.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include <optional>

using namespace LumoParts;

namespace {
int NoOwner = 0;
// Returns a reference to the shared owner number, so FinishPanelDrag can free the lock by writing
// 0 through it.
int &RedrawOwner()
{
    return RedrawLockOwner();
}

// The hourglass and the lock (taken only when free) for one double-click;
// the lock goes first, then the cursor.
struct HeaderLock {
    HeaderLock(int number, QWidget *window) : guard(RedrawOwner(), number, window) {}
    // The order of these two members matters: C++ destroys them in reverse, and that is what frees
    // the lock before the cursor.
    BusyCursor busy;
    RedrawLockGuard guard;
};
} // namespace

// ---------------------------------------------------------------- wiring

void TForm_Lumo::CreatePanelDragHandlers()
{
    // One row for each header that can be dragged. The kind tells FinishPanelDrag what to lay out
    // again, the panel is the one whose bounds are kept at the press, and the move handler does
    // the resizing.
    struct Header {
        QWidget *header;
        int kind;
        QFrame *panel;
        int area;
        void (TForm_Lumo::*move)(QWidget *, const QPoint &);
    };
    // The search header has no move handler: it resizes nothing, but its press and release still
    // run through the drag, so the release lays out the panels of kind 11.
    const Header headers[] = {
        {BtnPanelEquipos, 1, PanelEquipos, 1, &TForm_Lumo::TeamsHeaderMouseMove},
        {BtnPanelCampo, 6, PanelCampo, 6, &TForm_Lumo::TeamsHeaderMouseMove},
        {BtnPanelVariables, 2, PanelVariables, 2, &TForm_Lumo::VariablesHeaderMouseMove},
        {BtnPanelActa, 9, PanelActa, 9, &TForm_Lumo::VariablesHeaderMouseMove},
        {BtnPanelEventos, 4, PanelEventos, 4, &TForm_Lumo::EventsHeaderMouseMove},
        {BtnPanelCronograma, 5, PanelCronograma, 5, &TForm_Lumo::TimelineHeaderMouseMove},
        {BtnPanelInsertEvent, 7, PanelInsertEvent, 7, &TForm_Lumo::TaggingHeaderMouseMove},
        {Panel_Variables_GX, 11, Panel_TipoBusqueda, 11, nullptr},
    };
    for (const Header &h : headers) {
        // With tracking on, moves arrive without a button held. The move handlers use them to
        // activate the work area under the mouse, and PanelDragInProgress keeps them from resizing
        // anything.
        h.header->setMouseTracking(true);
        // The row is captured by value, because the table is local and is gone by the time an
        // event arrives.
        OnEvent(h.header, QEvent::MouseButtonPress, [this, h](QEvent *e) {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() == Qt::LeftButton)
                PanelHeaderMouseDown(h.kind, h.panel, m->globalPosition().toPoint());
            return false;
        });
        OnEvent(h.header, QEvent::MouseMove, [this, h](QEvent *e) {
            if (h.move)
                (this->*h.move)(h.header, static_cast<QMouseEvent *>(e)->globalPosition().toPoint());
            return false;
        });
        OnEvent(h.header, QEvent::MouseButtonRelease, [this](QEvent *) {
            FinishPanelDrag();
            return false;
        });
    }
    OnEvent(BtnPanelEquipos, QEvent::MouseButtonDblClick, [this](QEvent *) {
        BtnPanelEquiposDblClick();
        return true;
    });
    OnEvent(BtnPanelActa, QEvent::MouseButtonDblClick, [this](QEvent *) {
        BtnPanelActaDblClick();
        return true;
    });
    OnEvent(PanelTituloPartido, QEvent::MouseButtonDblClick, [this](QEvent *) {
        PanelTituloPartidoDblClick();
        return true;
    });
    // Tells a click from a drag by PanelDragMoved. FinishPanelDrag leaves that flag alone, so it
    // does not matter which of the two release handlers of this header runs first.
    OnEvent(BtnPanelVariables, QEvent::MouseButtonRelease, [this](QEvent *e) {
        if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton && !PanelDragMoved)
            BtnPanelVariablesClick();
        return false;
    });
    // Tag 1 means the panel is open, 0 that it is collapsed. The first double-click therefore
    // collapses.
    SetTag(BtnPanelEquipos, 1);
    SetTag(BtnPanelActa, 1);

    // The top bar's window buttons and its double-click.
    connect(BtnFormMin, &QToolButton::clicked, this, &TForm_Lumo::BtnFormMinClick);
    connect(Btn_Ayudanos, &QToolButton::clicked, this, &TForm_Lumo::Btn_AyudanosClick);
    connect(Btn_Config_FormLumo, &QToolButton::clicked, this, &TForm_Lumo::Btn_Config_FormLumoClick);
    // The icon and the title lie on the bar and would receive the double-click themselves, so all
    // three get the same handler.
    for (QWidget *bar : {static_cast<QWidget *>(PanelTop_Lumo), static_cast<QWidget *>(Panel_IconoLumo),
                         static_cast<QWidget *>(LabelTitulo01FormLumo)})
        OnEvent(bar, QEvent::MouseButtonDblClick, [this](QEvent *) {
            PanelTop_LumoDblClick();
            return true;
        });

    // The floating events window's close button, on the events header.
    BtnCerrarVentanaEventos = MakeButton(BtnPanelEventos, "BtnCerrarVentanaEventos", QStringLiteral("x"),
                                         LangText[76]);
    // A square as high as the header at its right end. ShowEventsWindow moves it again, since the
    // header's width may have changed by then.
    BtnCerrarVentanaEventos->setGeometry(BtnPanelEventos->width() - kHeaderHeight, 0, kHeaderHeight, kHeaderHeight);
    BtnCerrarVentanaEventos->hide();
    connect(BtnCerrarVentanaEventos, &QToolButton::clicked, this, &TForm_Lumo::BtnCerrarVentanaEventosClick);

    // Makes a window-wide shortcut. The action has to be added to the window, because Qt ignores
    // the shortcut of an action that belongs to no widget.
    const auto action = [this](const char *name, Qt::Key key, void (TForm_Lumo::*run)()) {
        auto *a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(QKeySequence(key));
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    Action_MostrarPanelEventos = action("Action_MostrarPanelEventos", Qt::Key_F3, &TForm_Lumo::Action_MostrarPanelEventosExecute);
    Action_MostrarPanelVariables =
        action("Action_MostrarPanelVariables", Qt::Key_F2, &TForm_Lumo::Action_MostrarPanelVariablesExecute);
}

// ---------------------------------------------------------------- press

void TForm_Lumo::Btn_Config_FormLumoClick()
{
    if (!MainWindow())
        return;
    // The analysis's own options: its editing page, as the reports window
    // opens the report options.
    ModalBoxScope modal(this);
    Program().OptionsPage = 1;
    MainWindow()->OpenOptionsPage(1, 0);
}

void TForm_Lumo::PanelHeaderMouseDown(int kind, QWidget *panel, const QPoint &global)
{
    if (!panel)
        return;
    // The events header does not move while the matrix covers more than the timeline.
    if (kind == 4 && Panel_MatrizDatos->isVisible() && Panel_MatrizDatos->width() > PanelCronograma->width())
        return;
    // Starts a drag. The kind keeps its value after the release, while the moved flag is reset
    // here and not at the release, so a click handler can still read it.
    PanelDragKind = kind;
    PanelDragging = true;
    PanelDragArmed = true;
    PanelDragMoved = false;
    PanelDragStart = global;
    // Moves are measured from these starting bounds and not from the last position, so a refused
    // size does not shift the panel against the mouse later in the drag.
    PanelDragGeometry = panel->geometry();
    // Unconditional: a drag takes the lock whoever held it.
    RedrawLockGuard::BeginPanelDrag(RedrawOwner(), this);
}

bool TForm_Lumo::PanelDragInProgress(QWidget *header, Qt::CursorShape cursor)
{
    if (!PanelDragging || !PanelDragArmed)
        return false;
    // Reached for any move with the button held, so the cursor changes and the press counts as a
    // drag even if the size asked for is refused afterwards.
    header->setCursor(cursor);
    PanelDragMoved = true;
    return true;
}

void TForm_Lumo::PlaceCornerButtons(QWidget *header, bool voice)
{
    // The buttons are placed in the coordinates of PanelLumo, so the header must lie somewhere
    // inside it for the mapping to hold.
    const QPoint corner = header->mapTo(PanelLumo, QPoint(0, 0));
    Btn_Config->setGeometry(corner.x(), corner.y(), Btn_Config->width(), header->height());
    // With the voice button shown, it takes the corner and the other moves to its right with their
    // borders overlapping: for a corner at x 10 and a Btn_Config 30 wide, that one goes to 39.
    if (voice) {
        Btn_InserVoz->setGeometry(corner.x(), corner.y(), Btn_InserVoz->width(), header->height());
        Btn_Config->move(corner.x() + Btn_Config->width() - 1, corner.y());
        Btn_InserVoz->show();
        Btn_InserVoz->raise();
    }
    Btn_Config->show();
    Btn_Config->raise();
}

// ---------------------------------------------------------------- moves

void TForm_Lumo::TeamsHeaderMouseMove(QWidget *header, const QPoint &global)
{
    const int area = header == BtnPanelCampo ? 6 : 1;
    // Also happens on a plain move over the header, before the drag test, so passing the mouse is
    // enough to change the work area.
    if (WorkArea != area)
        ActivateWorkArea(area);
    if (!PanelDragInProgress(header, Qt::SizeHorCursor) || VideoLayoutMode == 1)
        return;
    // The new width is the one at the press plus the way the mouse went: 300 at the press and 40
    // to the right make 340. In a window 1500 wide, only widths from 301 to 499 are accepted.
    const int width = PanelDragGeometry.width() + global.x() - PanelDragStart.x();
    if (width > this->width() / 5 && width < this->width() / 3)
        PanelEquipos->resize(width, PanelEquipos->height());
    // The dependants follow even when the width was refused.
    for (QFrame *p : {PanelVariables, PanelActa, PanelCampo})
        p->resize(PanelEquipos->width(), p->height());
    // Neighbours overlap by one pixel so that two borders show as one line; the 1 added or taken
    // off in the sizes below serves the same purpose.
    PanelPartido->move(PanelVariables->width() - 1, PanelPartido->y());
    // Beside a report the match panel reaches the right edge and the events panel shares its left
    // and width. Otherwise the match panel ends where the events column begins.
    if (ReportWindowVisible()) {
        PanelPartido->resize(Panel2Lumo->width() - PanelPartido->x(), PanelPartido->height());
        PanelTituloPartido->resize(PanelPartido->width(), PanelTituloPartido->height());
        PanelEventos->setGeometry(PanelPartido->x(), PanelEventos->y(), PanelPartido->width(), PanelEventos->height());
    } else {
        PanelPartido->resize(PanelEventos->x() - PanelPartido->x() + 1, PanelPartido->height());
        PanelInsertEvent->setGeometry(PanelPartido->x(), PanelInsertEvent->y(), PanelPartido->width(),
                                      PanelInsertEvent->height());
        // A timeline at x 0 lies under the left column too, so its left edge stays; one that
        // starts further right follows the video.
        if (PanelCronograma->x() > 0)
            PanelCronograma->move(PanelInsertEvent->x(), PanelCronograma->y());
        PanelCronograma->resize(PanelPartido->width(), PanelCronograma->height());
    }
    PlaceCornerButtons(BtnPanelEquipos, TagOf(Panel_Menu_Lumo) == 0);
}

void TForm_Lumo::VariablesHeaderMouseMove(QWidget *header, const QPoint &global)
{
    const bool sheet = header == BtnPanelActa;
    const int area = sheet ? 9 : 2;
    if (WorkArea != area)
        ActivateWorkArea(area);
    if (!sheet)
        BtnMOVIL_Variables->hide();
    if (!PanelDragInProgress(header, Qt::SizeVerCursor))
        return;
    const int top = PanelDragGeometry.top() + global.y() - PanelDragStart.y();
    const int below = Panel2Lumo->height() - top;
    // Keeps the height from the dragged edge to the foot between a quarter and three quarters of
    // the window: in one 800 high, 201 to 599. Outside that range the panels stay at the last size
    // accepted.
    if (below > height() / 4 && below < height() * 3 / 4) {
        // Dragging the sheet moves the variables along below it: with the edge at 300 and a sheet
        // 120 high they start at 419. Dragging the variables puts them at 299, and the sheet is
        // moved above them.
        const int variablesTop = sheet ? PanelActa->height() + top - 1 : top - 1;
        const bool timelineBelow = PanelCronograma->isVisible() && PanelCronograma->x() == 0;
        // The variables end on the timeline when it passes under the left column, otherwise on the
        // pitch panel.
        const int bottom = timelineBelow ? PanelCronograma->y() : PanelCampo->y();
        PanelVariables->setGeometry(PanelVariables->x(), variablesTop, PanelVariables->width(),
                                    qMax(0, bottom - variablesTop + 1));
        // The teams get the height left above the sheet. With the variables at 419, a sheet of 120
        // and the inner panel at y 20, the other offsets being 0, it becomes 281 high, the outer
        // panel 301, and the sheet lands on 300, one pixel over the variables.
        PanelEquipos_2->resize(PanelEquipos_2->width(),
                               qMax(0, PanelVariables->y() - PanelActa->height() - PanelEquipos_2->y() - PanelEquipos_2->x()
                                           - PanelEquipos->y() + 2));
        PanelEquipos->resize(PanelEquipos->width(), PanelEquipos_2->y() + PanelEquipos_2->height());
        PanelActa->move(PanelActa->x(), PanelEquipos->height() - 1);
    }
    PlaceCornerButtons(BtnPanelVariables, TagOf(Panel_Menu_Lumo) == 0);
    PanelVideoPartido->raise();
}

void TForm_Lumo::EventsHeaderMouseMove(QWidget *header, const QPoint &global)
{
    if (WorkArea != 4)
        ActivateWorkArea(4);
    if (!PanelDragInProgress(header, Qt::SizeHorCursor))
        return;
    // Beside a report or floating, the events column keeps its place.
    if (ReportWindowVisible() || PanelEventos->x() == 0)
        return;
    // Only the left edge is dragged; the right one stays at the container's edge, so the width is
    // the container's less this value. In a window 1800 wide it must lie between 300 and 900, both
    // excluded.
    const int left = PanelDragGeometry.left() + global.x() - PanelDragStart.x();
    const int width = Panel2Lumo->width() - left;
    if (width > this->width() / 6 && width < this->width() / 2)
        PanelEventos->move(left, PanelEventos->y());
    // The match panel, the tagging panel and the events column follow the edge wherever it now is,
    // also when the last move was refused.
    PanelPartido->resize(PanelEventos->x() - PanelPartido->x() + 1, PanelPartido->height());
    PanelInsertEvent->resize(PanelPartido->width(), PanelInsertEvent->height());
    PanelEventos->resize(Panel2Lumo->width() - PanelEventos->x(), PanelEventos->height());
    PanelEventos->raise();
    Panel_TipoBusqueda->setGeometry(PanelEventos->x(), Panel_TipoBusqueda->y(), PanelEventos->width(),
                                    Panel_TipoBusqueda->height());
    PanelCronograma->resize(PanelPartido->width(), PanelCronograma->height());
}

void TForm_Lumo::TimelineHeaderMouseMove(QWidget *header, const QPoint &global)
{
    // In a window 1000 high the share of 5 lets the timeline be between 200 and 500 high, both
    // excluded; the tagging panel, with 8, may go down to just over 125.
    DragPanelTop(header, global, 5, PanelCronograma, 5);
}

void TForm_Lumo::TaggingHeaderMouseMove(QWidget *header, const QPoint &global)
{
    DragPanelTop(header, global, 7, PanelInsertEvent, 8);
}

// The top edge of a panel under the video: the height below it between a
// `share`-th and a half of the window; the video ends on it.
void TForm_Lumo::DragPanelTop(QWidget *header, const QPoint &global, int area, QFrame *panel, int share)
{
    if (WorkArea != area)
        ActivateWorkArea(area);
    if (!PanelDragInProgress(header, Qt::SizeVerCursor))
        return;
    const int container = Panel2Lumo->height();
    const int top = PanelDragGeometry.top() + global.y() - PanelDragStart.y();
    if (container - top > height() / share && container - top < height() / 2)
        panel->move(panel->x(), top);
    // The top may have stayed where it was, but the panel is still stretched to the container's
    // foot, and the match panel above is made to end one pixel inside it.
    panel->resize(panel->width(), container - panel->y());
    PanelPartido->resize(PanelPartido->width(), panel->y() + 1);
    // The timeline also bounds the events column, so that column is stretched to the container's
    // foot again.
    if (panel == PanelCronograma)
        PanelEventos->resize(PanelEventos->width(), container - PanelEventos->y());
    panel->raise();
}

// ---------------------------------------------------------------- release

void TForm_Lumo::FinishPanelDrag()
{
    // Runs at every release on a header, also without a drag. All header cursors are reset, since
    // the moves may have set one on any of them.
    if (PanelDragging) {
        for (QWidget *header : {static_cast<QWidget *>(BtnPanelEquipos), static_cast<QWidget *>(BtnPanelCampo),
                                static_cast<QWidget *>(BtnPanelVariables), static_cast<QWidget *>(BtnPanelActa),
                                static_cast<QWidget *>(BtnPanelEventos), static_cast<QWidget *>(BtnPanelCronograma),
                                static_cast<QWidget *>(BtnPanelInsertEvent), static_cast<QWidget *>(Panel_Variables_GX)})
            header->unsetCursor();
        // A mouse grab left behind would send every later move and click to the same widget.
        if (QWidget *grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        PanelDragging = false;
        PanelDragArmed = false;
    }
    // After a timeline drag in search mode the search redraws its marks on
    // the resized timeline, on this and every later release.
    if (PanelDragKind == 5 && TagOf(Panel_Menu_Lumo) == 1)
        RunEventSearch(TagOf(Panel_TipoBusqueda));
    int &owner = RedrawOwner();
    // Only a lock taken by a panel drag is ended here; one that belongs to another operation is
    // left to its owner.
    if (owner == RedrawLockGuard::kPanelDrag) {
        // The resize handlers skip their work while the drag owns the lock.
        owner = 0;
        // The panels' insides follow their new sizes once, here.
        LayoutPanelInsides();
        const bool timeline = PanelCronograma->isVisible();
        // Lays out just what each kind can have changed. The left-column kinds all redo the pitch;
        // kind 2 stops there, 1 and 6 skip the search panel, and 9 and 11 include it. Kinds 4 and
        // 5 redo the search panel and the event tree. Kind 7 needs nothing more.
        switch (PanelDragKind) {
        case 1:
        case 2:
        case 6:
        case 9:
        case 11:
            PanelCampoResize();
            if (PanelDragKind == 2)
                break;
            if (PanelDragKind != 1 && PanelDragKind != 6)
                LayoutSearchPanelWidth();
            if (timeline) {
                PanelCronogramaResize();
                PanelCronograma1Resize();
            }
            break;
        case 4:
        case 5:
            LayoutSearchPanelWidth();
            FlatPanelEventosResize();
            // After a drag of the timeline itself its insides are laid out in any case; after a
            // drag of the events column only while it is visible.
            if (timeline || PanelDragKind == 5) {
                PanelCronogramaResize();
                PanelCronograma1Resize();
            }
            break;
        default:
            break;
        }
        // Comes after the layout calls, so the window is released with every panel at its final
        // size.
        RedrawLockGuard::EndPanelDrag(owner, this);
    }
    DrawPeriodGraph(0, GraficaPeriodosTiempo_Lumo, CurrentPlayer);
    unsetCursor();
}

// The search panel keeps the events column's left and width.
void TForm_Lumo::LayoutSearchPanelWidth()
{
    Panel_TipoBusqueda->setGeometry(PanelEventos->x(), Panel_TipoBusqueda->y(), PanelEventos->width(),
                                    Panel_TipoBusqueda->height());
    Panel_Variables_GX->resize(Panel_TipoBusqueda->width(), Panel_Variables_GX->height());
}

// ---------------------------------------------------------------- double-clicks

void TForm_Lumo::FollowVariablesUnderSheet()
{
    // The variables start on the last pixel row of the sheet: a sheet at 300 with a height of 120
    // gives 419. With a sheet of no height they follow the team panel instead.
    const int top = PanelActa->height() > 0 ? PanelActa->y() + PanelActa->height() - 1
                                            : PanelEquipos->y() + PanelEquipos->height() - 1;
    const bool timelineBelow = PanelCronograma->isVisible() && PanelCronograma->x() == 0;
    const int bottom = timelineBelow ? PanelCronograma->y() : PanelCampo->y();
    PanelVariables->setGeometry(PanelVariables->x(), top, PanelVariables->width(), qMax(0, bottom - top + 1));
}

void TForm_Lumo::BtnPanelEquiposDblClick()
{
    HeaderLock lock(78, this);
    // Only the sheet is moved. PanelEquipos keeps its full height while collapsed and is merely
    // covered, and that kept height is what tells the opening branch where the sheet belongs.
    if (TagOf(BtnPanelEquipos) == 0) {
        SetTag(BtnPanelEquipos, 1);
        PanelActa->move(PanelActa->x(), PanelEquipos->height() - 1);
    } else {
        SetTag(BtnPanelEquipos, 0);
        // The sheet and the variables cover the team trees.
        PanelActa->raise();
        PanelVariables->raise();
        PanelActa->move(PanelActa->x(), BtnPanelEquipos->height() - 1);
    }
    // Has to follow the move of the sheet, because the top of the variables is measured from it.
    FollowVariablesUnderSheet();
}

void TForm_Lumo::BtnPanelActaDblClick()
{
    HeaderLock lock(79, this);
    // Unlike the team panel, the sheet is really resized. Open, it ends below its buttons with
    // their left margin repeated: buttons at y 90, 24 high and 4 from the left give 118.
    // Collapsed, it is as high as its header.
    if (TagOf(BtnPanelActa) == 0) {
        SetTag(BtnPanelActa, 1);
        PanelActa->resize(PanelActa->width(),
                          PanelBotonesSujetos->y() + PanelBotonesSujetos->height() + PanelBotonesSujetos->x());
    } else {
        SetTag(BtnPanelActa, 0);
        PanelActa->raise();
        PanelVariables->raise();
        PanelActa->resize(PanelActa->width(), BtnPanelActa->height());
    }
    FollowVariablesUnderSheet();
    Btn_InserVoz->hide();
}

void TForm_Lumo::PanelTituloPartidoDblClick()
{
    // Beside a report the video area keeps its layout, so the double-click does nothing.
    if (ReportWindowVisible())
        return;
    HeaderLock lock(68, this);
    ShowPlaybackIndicator(8);
    LayoutVideoArea(1, TagOf(PanelMarcador_Ppal));
}

void TForm_Lumo::BtnPanelVariablesClick()
{
    if (RichTreeNode *first = TreeViewVariables_G1->Items()->GetFirstNode()) {
        SetTreeNodeBold(first, true);
        TreeViewVariables_G1->update();
    }
}

// ---------------------------------------------------------------- floating windows

void TForm_Lumo::ShowEventsWindow()
{
    // Floats the panel with the top and size it has at this moment.
    ShowEventsWindow(PanelEventos->y(), PanelEventos->width(), PanelEventos->height());
}

void TForm_Lumo::ShowEventsWindow(int topOffset, int width, int height)
{
    const int margin = Program().PanelGap;
    FloatingPanelMode = 4;
    // The whole container shrinks to the size of the events panel and goes to the right edge: in a
    // PanelLumo 1600 wide, with a width of 400 and a gap of 5, it starts at 1195.
    Panel2Lumo->setGeometry(PanelLumo->width() - width - margin,
                            topOffset + PanelTop_Lumo->y() + PanelTop_Lumo->height() + margin, width, height);
    // At 0,0 the panel fills the small container. EventsHeaderMouseMove takes x 0 as the sign that
    // the column floats and refuses to resize it.
    PanelEventos->move(0, 0);
    PanelEventos->show();
    PanelEventos->raise();
    Panel2Lumo->show();
    Panel2Lumo->raise();
    BtnCerrarVentanaEventos->move(BtnPanelEventos->width() - BtnCerrarVentanaEventos->width(), 0);
    BtnCerrarVentanaEventos->show();
    BtnCerrarVentanaEventos->raise();
    Btn_Config->hide();
    Btn_InserVoz->hide();
}

void TForm_Lumo::ShowVariablesWindow(int width, int height)
{
    const int margin = Program().PanelGap;
    FloatingPanelMode = 2;
    // Here the container stands at the left edge. The panels keep their places inside it, and its
    // size decides how much of the workspace is seen over the video.
    Panel2Lumo->setGeometry(margin, PanelTop_Lumo->y() + PanelTop_Lumo->height() + margin, width, height);
    for (QFrame *p : {PanelEquipos, PanelVariables, PanelActa}) {
        p->show();
        p->raise();
    }
    Panel2Lumo->show();
    Panel2Lumo->raise();
}

void TForm_Lumo::DockEventsPanel()
{
    const int margin = Program().PanelGap;
    // The video goes on top before the container grows back, so the full workspace does not cover
    // the picture.
    PanelVideoPartido->raise();
    FloatingPanelMode = 0;
    const int top = PanelTop_Lumo->y() + PanelTop_Lumo->height() + margin;
    // The container must have its full size before the events panel is placed, as that panel is
    // measured from the container's right edge: 1590 less a width of 400 gives 1190.
    Panel2Lumo->setGeometry(margin, top, qMax(0, PanelLumo->width() - 2 * margin),
                            qMax(0, PanelLumo->height() - top - margin));
    // The events panel starts on the last pixel row of the search panel and reaches the
    // container's foot; its width is the one it had while floating.
    const int eventsTop = Panel_TipoBusqueda->y() + Panel_TipoBusqueda->height() - 1;
    PanelEventos->setGeometry(Panel2Lumo->width() - PanelEventos->width(), eventsTop, PanelEventos->width(),
                              qMax(0, Panel2Lumo->height() - eventsTop));
    Panel_Menu_Lumo->move(PanelEventos->x(), Panel_Menu_Lumo->y());
    BtnCerrarVentanaEventos->hide();
    update();
}

void TForm_Lumo::Action_MostrarPanelEventosExecute()
{
    HeaderLock lock(82, this);
    if (VideoLayoutMode != 1)
        return;
    // The key switches between floating and docked. If the variables are floating instead, the
    // container is handed straight to the events without docking in between.
    if (FloatingPanelMode == 4)
        DockEventsPanel();
    else
        ShowEventsWindow(Panel_Menu_Lumo->height(), PanelEventos->width(), PanelEventos->height());
}

void TForm_Lumo::Action_MostrarPanelVariablesExecute()
{
    // The variables can float only outside search mode and with the video in full screen; the
    // layout mode is tested as well below.
    if (TagOf(Panel_Menu_Lumo) == 1 || !VideoFullScreen)
        return;
    HeaderLock lock(82, this);
    if (VideoLayoutMode != 1)
        return;
    if (FloatingPanelMode == 2)
        DockEventsPanel();
    else
        ShowVariablesWindow(PanelEquipos->width(), PanelVariables->y() + PanelVariables->height() + PitchPanelHeight);
}

void TForm_Lumo::BtnCerrarVentanaEventosClick()
{
    // The video covers the floating window; the container keeps its bounds
    // until the next dock.
    PanelVideoPartido->raise();
    // With the mode back at 0, the next shortcut opens a floating panel again instead of docking
    // one.
    FloatingPanelMode = 0;
    BtnCerrarVentanaEventos->hide();
}
