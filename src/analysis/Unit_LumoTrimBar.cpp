// The clip trim bar under the event tree: the current event between two red
// handles on a ruler of seconds, its play position, trimming by handle, by
// click and by the set-start / set-end buttons, zoom and pan.
#include "analysis/Unit_Lumo.h"

#include "analysis/ClipTrimBar.h"
#include "analysis/LumoEventGrid.h"
#include "analysis/Unit_LumoParts.h"
#include "app/LanguageTable.h"
#include "formats/Formats.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "reports/UnitInformes.h"
#include "widgets/SharedPictures.h"

#include <QApplication>
#include <QMouseEvent>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

using namespace LumoParts;
using namespace EventCol;

namespace {
// The start handle marks the event's start with its right edge and the end handle marks the end
// with its left edge, so the handles stand outside the event. The conversions between handle and
// bar positions depend on this width.
constexpr int kHandleWidth = 10;
// Used as the margin on the left and right and also above and below the bar, which makes the play
// panel 6 + 33 + 6 = 45 high.
constexpr int kTrimLeft = 6;
constexpr int kTrimHeight = 33;
const QColor kPlayBarColour = Qt::white;

// Mouse tracking makes moves arrive with no button down. Image_EVCMouseMove needs them to claim
// the wheel as soon as the pointer is over the bar.
QLabel *MakePicture(QWidget *parent, const char *name)
{
    auto *l = Make<QLabel>(parent, name);
    l->setMouseTracking(true);
    return l;
}

// The set-start and set-end buttons' pictures of the report window's list
// (rest and hover); `report` is the window to take them from, none to leave
// the button as it is.
void SetClipButtonGlyph(QToolButton *button, int index, TForm_Informe1 *report)
{
    // With no window, or no picture at this index, the button keeps its present text and icon, so
    // it never ends up blank.
    if (report && !report->ImageList_Btn.Get(index).isNull()) {
        button->setText(QString());
        button->setIcon(report->ImageList_Btn.Get(index));
    }
}
} // namespace

// Builds the bar's pictures and takes over labels, buttons and handles that already exist. The
// event filter is installed at the end, when all the widgets it compares against have been made.
void TForm_Lumo::CreateTrimBarControls()
{
    // The bar's panel and its handles sit on the play-button panel at the
    // foot of the events panel; the duration strip with the play and pause
    // buttons stands right above it.
    PanelBotonesPlay_VideoPL = MakePanel(PanelEventos, "PanelBotonesPlay_VideoPL", kPlayBarColour, kPlayBarColour);
    PanelBotonesPlay_VideoPL->setFocusPolicy(Qt::ClickFocus);
    PanelTrackBar_ClipVideoPL->setParent(PanelBotonesPlay_VideoPL);
    PanelTrackBar_ClipVideoPL->setStyleSheet(QString());
    Image_EVC = MakePicture(PanelTrackBar_ClipVideoPL, "Image_EVC");
    Image_Pos_EVC = MakePicture(PanelTrackBar_ClipVideoPL, "Image_Pos_EVC");
    Label_PanelDuracion->setParent(PanelTrackBar_ClipVideoPL);
    Label_PanelDuracion->setText(LangText[9012] + QStringLiteral(": 00:00"));
    Label_PanelDuracion->setAlignment(Qt::AlignCenter);
    Label_DuracionEventoAct = MakePicture(PanelTrackBar_ClipVideoPL, "Label_DuracionEventoAct");
    Label_DuracionEventoAct->setText(QStringLiteral("00:00"));
    Label_DuracionEventoAct->setAlignment(Qt::AlignCenter);
    // Both labels must receive the mouse themselves: TrimBarFilter adds their offset and hands the
    // press or move on to the bar beneath.
    for (QLabel *label : {Label_PanelDuracion, Label_DuracionEventoAct}) {
        QFont f = label->font();
        f.setPointSize(7);
        label->setFont(f);
        label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    Btn_IniClip->setParent(PanelTrackBar_ClipVideoPL);
    Btn_FinClip->setParent(PanelTrackBar_ClipVideoPL);
    Btn_IniClip->setToolTip(LangText[8583]);
    Btn_FinClip->setToolTip(LangText[8584]);
    // Made before the report window, the buttons keep their brackets until
    // first pointed at.
    SetClipButtonGlyph(Btn_IniClip, 58, Form_Informe1.Existing());
    SetClipButtonGlyph(Btn_FinClip, 60, Form_Informe1.Existing());
    // The handles are siblings of the bar's panel, not its children, so their x counts from the
    // play panel. Code that compares them with bar positions must subtract the bar's x. They stay
    // hidden until DrawClipTrimBar places them.
    for (QFrame *handle : {PositionTrackBar_IniJ, PositionTrackBar_FinJ}) {
        handle->setParent(PanelBotonesPlay_VideoPL);
        handle->setStyleSheet(QStringLiteral("QFrame#%1{background:red;}").arg(handle->objectName()));
        handle->setCursor(Qt::SizeHorCursor);
        handle->hide();
    }
    PositionTrackBar_IniJ->setToolTip(LangText[723]);
    PositionTrackBar_FinJ->setToolTip(LangText[724]);
    BtnPlayJugada->setToolTip(LangText[720]);
    BtnPauseJugada->setToolTip(LangText[721]);
    BtnPlayJugada->setIcon(Pictures().ImageList_Btn22.Get(54));
    BtnPauseJugada->setIcon(Pictures().ImageList_Btn22.Get(55));
    for (QToolButton *b : {BtnPlayJugada, BtnPauseJugada}) {
        b->setText(QString());
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIconSize(QSize(22, 22));
        // Stacked: the one in front hides the other.
        b->setAutoFillBackground(true);
    }
    // The width is a starting value only; LayoutEventsFoot fits it to the events panel.
    PanelTrackBar_ClipVideoPL->resize(272, kTrimHeight);
    PanelBotonesPlay_VideoPL->hide();

    // These are the widgets TrimBarFilter has branches for. A widget given a new branch there has
    // to be added here too.
    for (QObject *o : std::initializer_list<QObject *>{
             Image_EVC, Image_Pos_EVC, Label_DuracionEventoAct, Label_PanelDuracion, PositionTrackBar_IniJ,
             PositionTrackBar_FinJ, Btn_IniClip, Btn_FinClip, PanelTrackBar_ClipVideoPL, PanelDuracion_J,
             BtnPlayJugada, BtnPauseJugada})
        o->installEventFilter(this);
    connect(Btn_IniClip, &QToolButton::clicked, this, &TForm_Lumo::Btn_IniClipClick);
    connect(Btn_FinClip, &QToolButton::clicked, this, &TForm_Lumo::Btn_FinClipClick);
}

// Sends the watched widgets' events to the methods below and returns true for those it has used
// up. Positions arrive in the coordinates of the widget hit, so several branches convert x before
// passing it on.
bool TForm_Lumo::TrimBarFilter(QObject *watched, QEvent *event)
{
    // Covers events that arrive before CreateTrimBarControls has made the panel.
    if (!PanelBotonesPlay_VideoPL)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize) {
        if (watched == PanelTrackBar_ClipVideoPL)
            PanelTrackBar_ClipVideoPLResize();
        else if (watched == PanelDuracion_J)
            PanelDuracion_JResize();
        // Not used up, so the widget's own resize handling still runs.
        return false;
    }
    // The handles stand beside the bar's panel and come and go with it.
    if (watched == PanelTrackBar_ClipVideoPL && type == QEvent::HideToParent) {
        // HideToParent comes when the bar itself is hidden. When the play panel around it is
        // hidden the handles need no help, being its children.
        PositionTrackBar_IniJ->hide();
        PositionTrackBar_FinJ->hide();
        return false;
    }
    if (watched == Btn_IniClip || watched == Btn_FinClip) {
        // Entering may set the hover picture and leaving puts the rest picture back, 58 for the
        // start and 60 for the end. Returning false leaves the button's own hover and click
        // handling in force.
        const bool start = watched == Btn_IniClip;
        if (type == QEvent::Enter)
            start ? Btn_IniClipMouseEnter() : Btn_FinClipMouseEnter();
        else if (type == QEvent::Leave)
            SetClipButtonGlyph(start ? Btn_IniClip : Btn_FinClip, start ? 58 : 60, Form_Informe1);
        return false;
    }
    // From here on the event is a mouse event, which the cast below relies on.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const int x = mouse->position().toPoint().x();
    if (watched == BtnPlayJugada || watched == BtnPauseJugada) {
        if (type != QEvent::MouseButtonPress)
            return false;
        // An event filter sees the press before the widget can reject it, so a disabled button has
        // to be checked here.
        if (!static_cast<QWidget *>(watched)->isEnabled())
            return false;
        if (watched == BtnPlayJugada)
            BtnPlayJugadaMouseDown(mouse->button());
        else
            BtnPauseJugadaMouseDown();
        return true;
    }
    if (watched == PositionTrackBar_IniJ || watched == PositionTrackBar_FinJ) {
        // A move event has no single button of its own, so the branch for moves tests the held
        // buttons while press and release test the button that changed.
        auto *handle = static_cast<QWidget *>(watched);
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            watched == PositionTrackBar_IniJ ? PositionTrackBar_IniJMouseDown(x) : PositionTrackBar_FinJMouseDown(x);
        } else if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            // The handle moves during the drag, so an x inside it would shift along with it.
            // Parent coordinates give a steady reference.
            PositionTrackBarClipMouseMove(handle->mapToParent(QPoint(x, 0)).x());
        } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            PositionTrackBarClipMouseUp();
        }
        return true;
    }
    if (watched == Image_EVC || watched == Label_DuracionEventoAct) {
        // The label's x plus its place on the bar gives the bar position, because the bar picture
        // starts at 0 of the same panel.
        const bool label = watched == Label_DuracionEventoAct;
        if (type == QEvent::MouseButtonPress) {
            if (label)
                Label_DuracionEventoActMouseDown(x);
            else
                Image_EVCMouseDown(mouse->button(), mouse->modifiers(), x);
        } else if (type == QEvent::MouseMove) {
            Image_EVCMouseMove(label ? x + Label_DuracionEventoAct->x() : x);
        } else {
            Image_EVCMouseUp();
        }
        // Taken here, so the panels below do not reset the wheel's target.
        return true;
    }
    if (type == QEvent::MouseButtonPress && watched == Image_Pos_EVC) {
        Image_Pos_EVCMouseDown(mouse->button(), x);
        return true;
    }
    if (watched == Label_PanelDuracion) {
        if (type == QEvent::MouseButtonPress)
            Label_PanelDuracionMouseDown(mouse->button(), x);
        // The caption lies over the bar: the wheel still zooms it.
        else if (type == QEvent::MouseMove)
            Image_EVCMouseMove(x + Label_PanelDuracion->x());
        // Presses and moves over the caption are used up; a release goes on to the label.
        return type != QEvent::MouseButtonRelease;
    }
    return false;
}

// ---------------------------------------------------------------- layout

void TForm_Lumo::LayoutEventsFoot()
{
    // Stacks the foot from the bottom up. For a panel 300 wide and 500 high the play panel is at y
    // 500 - 45 - 4 = 451 and 292 wide, the duration strip at 427, and the bar inside is 280 wide.
    // Resizing the bar then leads to PanelTrackBar_ClipVideoPLResize.
    const int w = PanelEventos->width();
    const int barHeight = kTrimLeft + kTrimHeight + kTrimLeft;
    PanelBotonesPlay_VideoPL->setGeometry(4, PanelEventos->height() - barHeight - 4, qMax(0, w - 8), barHeight);
    PanelDuracion_J->setGeometry(4, PanelBotonesPlay_VideoPL->y() - 24, qMax(0, w - 8), 24);
    PanelTrackBar_ClipVideoPL->setGeometry(kTrimLeft, kTrimLeft,
                                           qMax(0, PanelBotonesPlay_VideoPL->width() - 2 * kTrimLeft), kTrimHeight);
    if (EventGridPanel *part = EventGridPanel::Of(this))
        part->PlacePhotoEditButton();
}

void TForm_Lumo::PanelTrackBar_ClipVideoPLResize()
{
    // Places what depends on the bar's size and keeps the x of the handles and of the time label,
    // which DrawClipTrimBar sets from the event.
    QFrame *panel = PanelTrackBar_ClipVideoPL;
    Image_EVC->setGeometry(0, 0, panel->width(), panel->height());
    Image_EVC->lower();
    // The set buttons cover the ends where a click does not stretch the event.
    Btn_IniClip->setGeometry(1, 1, 9, panel->height() - 2);
    Btn_FinClip->setGeometry(panel->width() - 9 - 2, 1, 9, panel->height() - 2);
    // For a height of 33 the handles are 16 high and start at 6 + 33 - 16 + 4 = 27 in the play
    // panel, so they reach 4 pixels below the bar.
    const int handleHeight = panel->height() / 2;
    for (QFrame *handle : {PositionTrackBar_IniJ, PositionTrackBar_FinJ})
        handle->setGeometry(handle->x(), panel->y() + panel->height() - handleHeight + 4, kHandleWidth, handleHeight);
    // At y 33 - 12 - 2 = 19 the time label clears the caption, which is 12 high and is put at y 5.
    Label_DuracionEventoAct->resize(40, 12);
    Label_DuracionEventoAct->move(Label_DuracionEventoAct->x(), panel->height() - Label_DuracionEventoAct->height() - 2);
    Label_PanelDuracion->resize(110, 12);
    Label_DuracionEventoAct->show();
    const int row = HyperGrid_Eventos.CurrentRow();
    if (row > 0 && !HyperGrid_Eventos.Cell(Number, row).isEmpty()) {
        // Called without keepScale, so a new width also fits the scale to the event again.
        DrawClipTrimBar(CellNumber(HyperGrid_Eventos, Start, row, 1), CellNumber(HyperGrid_Eventos, End, row, 1));
        if (CurrentPlayer)
            DrawClipPlayPosition(CurrentPlayer->PlayerFramePosition());
    }
}

void TForm_Lumo::PanelDuracion_JResize()
{
    // Both buttons fill the same area inside the one-pixel frame, so the one in front is the one
    // that is seen and pressed.
    const QRect inner = PanelDuracion_J->rect().adjusted(1, 1, -1, -1);
    BtnPlayJugada->setGeometry(inner);
    BtnPauseJugada->setGeometry(inner);
}

// ---------------------------------------------------------------- drawing

int TForm_Lumo::InHandleX() const
{
    // Bar position of the event's start, the right edge of the handle. With the bar at 6 and the
    // handle at 50 it is 50 + 10 - 6 = 54. DrawClipTrimBar does the reverse when it places the
    // handle.
    return PositionTrackBar_IniJ->x() + kHandleWidth - PanelTrackBar_ClipVideoPL->x();
}

int TForm_Lumo::OutHandleX() const
{
    // Bar position of the event's end, the left edge of the handle: with the bar at 6, a handle at
    // 250 gives 244.
    return PositionTrackBar_FinJ->x() - PanelTrackBar_ClipVideoPL->x();
}

// Redraws the bar for an event given in frames. By default the scale is fitted to the event; with
// keepScale the present zoom and origin stay, as zooming, panning and trimming need. Store the
// event in the grid first, since the play position drawn at the end reads its limits there.
void TForm_Lumo::DrawClipTrimBar(qint64 start, qint64 end, bool keepScale)
{
    if (!CurrentPlayer || !PanelBotonesPlay_VideoPL || PanelTrackBar_ClipVideoPL->isHidden())
        return;
    const double rate = CurrentPlayer->PlayerFrameRate();
    // The rate is a divisor below; a player that reports less than 2 frames a second is treated as
    // not ready, and nothing is changed.
    if (rate < 2)
        return;
    QFrame *panel = PanelTrackBar_ClipVideoPL;
    // Frames 100 to 350 at 25 frames a second give 10 seconds. An end at or before the start gives
    // zero or less, which disables both play buttons.
    const double seconds = double(end - start) / rate;
    if (!keepScale) {
        const ClipBarScale scale = FitClipBarScale(start, end, rate, panel->width(), Image_EVC->width());
        ClipBarZoom = scale.Zoom;
        ClipBarOrigin = scale.Origin;
    }
    const ClipBarScale scale{ClipBarZoom, ClipBarOrigin};

    // 1. The duration; the event plays only when it lasts.
    Label_PanelDuracion->setText(LangText[9012] + QStringLiteral(": ") + ClipDurationText(seconds));
    BtnPlayJugada->setEnabled(seconds > 0);
    BtnPauseJugada->setEnabled(seconds > 0);

    // 2. The handles end and start at the event's frames.
    int xi, xo;
    // With a kept scale and a limit below 1 the handles are left where they stand and the bar
    // positions are read back from them. This is the case when a drag has brought the start to
    // frame 0.
    if (keepScale && (start < 1 || end < 1)) {
        xi = InHandleX();
        xo = OutHandleX();
    } else {
        xi = ClipBarX(start, scale, rate);
        xo = ClipBarX(end, scale, rate);
        PositionTrackBar_IniJ->move(panel->x() + xi - kHandleWidth, PositionTrackBar_IniJ->y());
        PositionTrackBar_FinJ->move(panel->x() + xo, PositionTrackBar_FinJ->y());
    }

    // 3-5. The picture.
    // The picture is drawn again only when what it shows moved: the events
    // area asks for it on every crossing of the pointer into it.
    const QSize size = Image_EVC->size().expandedTo(QSize(1, 1));
    const int inHandle = PositionTrackBar_IniJ->x() - panel->x(), outHandle = PositionTrackBar_FinJ->x() - panel->x();
    // The key holds the picture's size and every varying value passed to PaintClipTrimBar. The
    // origin needs no place in it, since it acts through the positions of start and end. A new
    // input to the painting must be added here, or the old picture would stay.
    const QString drawn = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                              .arg(size.width())
                              .arg(size.height())
                              .arg(xi)
                              .arg(xo)
                              .arg(inHandle)
                              .arg(outHandle)
                              .arg(ClipBarZoom);
    if (Image_EVC->property("drawnFor").toString() != drawn) {
        QImage picture(size, QImage::Format_RGB32);
        PaintClipTrimBar(picture, xi, xo, inHandle, outHandle, kHandleWidth, ClipBarZoom);
        Image_EVC->setPixmap(QPixmap::fromImage(picture));
        Image_EVC->setProperty("drawnFor", drawn);
    }

    // 6. Handles, labels and the play strip between the handles.
    PositionTrackBar_IniJ->show();
    PositionTrackBar_FinJ->show();
    PositionTrackBar_IniJ->raise();
    PositionTrackBar_FinJ->raise();
    const int inLeft = PositionTrackBar_IniJ->x(), outLeft = PositionTrackBar_FinJ->x();
    // The handles count from the play panel and the label from the bar, which starts 6 further
    // right; the final 7 makes up for that. With handles at 50 and 250 the label goes to 105 + 50
    // - 20 - 7 = 128.
    Label_DuracionEventoAct->move((outLeft - inLeft + 10) / 2 + inLeft - Label_DuracionEventoAct->width() / 2 - 7,
                                  Label_DuracionEventoAct->y());
    Label_DuracionEventoAct->raise();
    Label_PanelDuracion->move(Label_DuracionEventoAct->x() + Label_DuracionEventoAct->width() / 2
                                  - Label_PanelDuracion->width() / 2,
                              5);
    Label_PanelDuracion->raise();
    // The strip fills the space between the handles in bar coordinates. For handles at 50 and 250
    // with the bar at 6 it starts at 54 and is 244 - 54 = 190 wide; handles that overlap give a
    // width of 0.
    const int stripLeft = inLeft + kHandleWidth - panel->x();
    Image_Pos_EVC->setGeometry(stripLeft, 1, qMax(0, outLeft - panel->x() - stripLeft), panel->height() - 2);
    // Each raise puts a widget in front of those before it, so the order counts: strip, then
    // labels, then the set buttons on top.
    Image_Pos_EVC->raise();
    Label_DuracionEventoAct->raise();
    Label_PanelDuracion->raise();
    Btn_IniClip->raise();
    Btn_FinClip->raise();

    // 7. The play position.
    DrawClipPlayPosition(CurrentPlayer->PlayerFramePosition());
    // Must follow the play position, which may just have shown the label again. An event of a
    // second or less has no time label.
    if (seconds <= 1)
        Label_DuracionEventoAct->hide();
}

// Paints the strip between the handles up to the given frame and writes the time since the event's
// start. The limits come from the grid's current row, not from the caller.
void TForm_Lumo::DrawClipPlayPosition(qint64 frame)
{
    if (!CurrentPlayer || !PanelBotonesPlay_VideoPL || frame < 0)
        return;
    const double rate = CurrentPlayer->PlayerFrameRate();
    if (rate < 2)
        return;
    const int row = HyperGrid_Eventos.CurrentRow();
    const qint64 start = CellNumber(HyperGrid_Eventos, Start, row, 1);
    const qint64 end = CellNumber(HyperGrid_Eventos, End, row, 1);
    // Outside the event the time label is hidden and the strip keeps its last picture.
    if (frame < start || frame > end) {
        Label_DuracionEventoAct->hide();
        return;
    }
    QImage strip(Image_Pos_EVC->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // ClipBarZoom counts pixels per second. At 25 frames a second and a zoom of 20, frame 150 of
    // an event starting at 100 is 50 frames or 2 seconds in, so 40 pixels along the strip.
    PaintClipPlayStrip(strip, kPlayBarColour, int(RoundHalfEven(double(frame - start) * ClipBarZoom / rate)), 0,
                       ClipBarZoom);
    Image_Pos_EVC->setPixmap(QPixmap::fromImage(strip));
    Label_DuracionEventoAct->setText(ClipDurationText(qMax(0.0, double(frame - start) / rate)));
    Label_DuracionEventoAct->show();
    Label_DuracionEventoAct->raise();
}

// Moves the play position along with the video, and leaves the bar alone unless the selected tree
// node lies below the top level and stands for an event that can play.
void TForm_Lumo::SyncClipBarToPlayback()
{
    if (!CurrentPlayer || RoundHalfEven(CurrentPlayer->PlayerFrameRate()) == 0)
        return;
    const RichTreeNode *node = TreeView_Eventos->Selected();
    if (!node || node->Level() == 0)
        return;
    const TextTable &grid = HyperGrid_Eventos;
    const int row = grid.CurrentRow();
    // The grid row and the current event must each last at least one frame, and photo events are
    // left out.
    if (CellNumber(grid, End, row, 1) - CellNumber(grid, Start, row, 1) < 1 || CurrentEventEnd - CurrentEventStart < 1
        || CellNumber(grid, Type, row, 4) == PhotoEvent)
        return;
    // In playback mode 1 the bar follows the video only in work area 4.
    if (PlaybackMode == 1 && WorkArea != 4)
        return;
    DrawClipPlayPosition(CurrentPlayer->PlayerFramePosition());
}

void TForm_Lumo::ZoomClipTrimBar(bool zoomIn)
{
    if (!CurrentPlayer || !PanelBotonesPlay_VideoPL)
        return;
    // The new zoom and origin are stored before the redraw, which has to keep the scale; fitting
    // it again would undo the zoom at once.
    const ClipBarScale scale = ZoomClipBar({ClipBarZoom, ClipBarOrigin}, CurrentPlayer->PlayerFrameRate(),
                                           Image_EVC->width(), PanelTrackBar_ClipVideoPL->width(), zoomIn);
    ClipBarZoom = scale.Zoom;
    ClipBarOrigin = scale.Origin;
    const int row = HyperGrid_Eventos.CurrentRow();
    DrawClipTrimBar(CellNumber(HyperGrid_Eventos, Start, row, 1), CellNumber(HyperGrid_Eventos, End, row, 1), true);
}

// ---------------------------------------------------------------- trimming

int TForm_Lumo::TrimmedEventRow() const
{
    // Row 0 and rows with an empty number hold no event. The result is then -1, which callers must
    // test before they touch the grid.
    const int row = HyperGrid_Eventos.CurrentRow();
    return row > 0 && !HyperGrid_Eventos.Cell(Number, row).isEmpty() ? row : -1;
}

// The common end of a trim by click or button: grid, current event, player, bar and the adjusted
// mark, in that order. The caller must have checked the player and the row, as neither is checked
// here.
void TForm_Lumo::ApplyTrim(int row, qint64 start, qint64 end, bool seek)
{
    TextTable &grid = HyperGrid_Eventos;
    // Compared before the cells are overwritten; afterwards the old start would be gone. It
    // decides which edge the player is sent to.
    const bool startMoved = start != CellNumber(grid, Start, row, 1);
    // The grid row and the current event's limits hold the same two numbers and must change
    // together, because SyncClipBarToPlayback tests both.
    grid.SetCell(Start, row, QString::number(start));
    grid.SetCell(End, row, QString::number(end));
    CurrentEventStart = start;
    CurrentEventEnd = end;
    if (seek)
        CurrentPlayer->SetPlayerFramePosition(startMoved ? start : end);
    // The scale is kept, so the bar does not jump under the pointer after a trim.
    DrawClipTrimBar(start, end, true);
    // The event is marked adjusted (and its match changed) when it is one of
    // the tree's events.
    if (const RichTreeNode *node = TreeView_Eventos->Selected(); node && node->Level() > 0)
        SecuenciaAjustada1Click();
}

void TForm_Lumo::Btn_IniClipClick()
{
    const int row = TrimmedEventRow();
    if (!CurrentPlayer || row < 0)
        return;
    // With the start at frame 100 and the player at 140, the start becomes 140; with the player at
    // 90 nothing happens. No seek is asked for, as the player already stands on the new start.
    const qint64 p = CurrentPlayer->PlayerFramePosition();
    // The start only moves later here.
    if (p < 1 || p <= CellNumber(HyperGrid_Eventos, Start, row, 1))
        return;
    ApplyTrim(row, p, CellNumber(HyperGrid_Eventos, End, row, 1), false);
    DrawClipPlayPosition(p);
}

void TForm_Lumo::Btn_FinClipClick()
{
    const int row = TrimmedEventRow();
    if (!CurrentPlayer || row < 0)
        return;
    // The mirror of the start button: with the end at 350 and the player at 300 the end becomes
    // 300, while a position at or after 350 is ignored.
    const qint64 p = CurrentPlayer->PlayerFramePosition();
    // The end only moves earlier here.
    if (p < 1 || p >= CellNumber(HyperGrid_Eventos, End, row, 1))
        return;
    ApplyTrim(row, CellNumber(HyperGrid_Eventos, Start, row, 1), p, false);
    DrawClipPlayPosition(p);
}

void TForm_Lumo::Btn_IniClipMouseEnter()
{
    const int row = HyperGrid_Eventos.CurrentRow();
    // The same comparison as in the click: the hover picture and the hint appear only when the
    // player is past the start. Otherwise the hint is emptied and the rest picture stays.
    const bool acts = CurrentPlayer && CellNumber(HyperGrid_Eventos, Start, row, 1) < CurrentPlayer->PlayerFramePosition();
    Btn_IniClip->setToolTip(acts ? LangText[8583] : QString());
    if (acts)
        SetClipButtonGlyph(Btn_IniClip, 59, Form_Informe1);
}

void TForm_Lumo::Btn_FinClipMouseEnter()
{
    const int row = HyperGrid_Eventos.CurrentRow();
    // As for the start button, but the player has to be before the event's end.
    const bool acts = CurrentPlayer && CurrentPlayer->PlayerFramePosition() < CellNumber(HyperGrid_Eventos, End, row, 1);
    Btn_FinClip->setToolTip(acts ? LangText[8584] : QString());
    if (acts)
        SetClipButtonGlyph(Btn_FinClip, 61, Form_Informe1);
}

// A left press with Shift or Ctrl starts a pan, which needs no event. Other presses need a valid
// event row and are sorted by ClassifyClipBarPress into moving the start, moving the end, a seek
// or nothing.
void TForm_Lumo::Image_EVCMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x)
{
    if (!CurrentPlayer)
        return;
    const double rate = CurrentPlayer->PlayerFrameRate();
    const qint64 t = ClipBarFrame(x, {ClipBarZoom, ClipBarOrigin}, rate);
    if (button == Qt::LeftButton && (shift & (Qt::ShiftModifier | Qt::ControlModifier))) {
        // Pan: the grabbed frame stays under the pointer until the release.
        m_clipDrag = {3, t, 0, 0};
        Image_EVC->setCursor(Qt::SizeHorCursor);
        return;
    }
    const int row = TrimmedEventRow();
    if (row < 0)
        return;
    BusyCursor wait;
    const qint64 start = CellNumber(HyperGrid_Eventos, Start, row, 1);
    const qint64 end = CellNumber(HyperGrid_Eventos, End, row, 1);
    const ClipBarPress press =
        ClassifyClipBarPress(start, end, t, x, Image_EVC->width(), CurrentPlayer->PlayerFrameCount());
    switch (press.Action) {
    case ClipBarPress::MoveStart:
        // Hidden only for the moment of the change: the redraw inside ApplyTrim places the handle
        // at its new spot and shows it again. The end handle is treated the same way below.
        PositionTrackBar_IniJ->hide();
        ApplyTrim(row, press.Frame, end, true);
        break;
    case ClipBarPress::MoveEnd:
        PositionTrackBar_FinJ->hide();
        ApplyTrim(row, start, press.Frame, true);
        break;
    case ClipBarPress::Seek:
        DrawClipPlayPosition(t);
        CurrentPlayer->SetPlayerFramePosition(t);
        break;
    case ClipBarPress::Nothing:
        break;
    }
}

void TForm_Lumo::Image_EVCMouseMove(int x)
{
    // The wheel over the bar zooms it.
    SetTag(PanelBotonesPlay_VideoPL, -4);
    // Runs on every move over the bar, also with no button held. The tag and the focus together
    // direct the wheel to this panel.
    PanelBotonesPlay_VideoPL->setFocus();
    // The first field of m_clipDrag tells the drags apart: 1 is the start handle, 2 the end handle
    // and 3 a pan. Moves without a pan stop here.
    if (m_clipDrag.handle != 3 || !CurrentPlayer)
        return;
    const ClipBarScale scale{ClipBarZoom, ClipBarOrigin};
    // The origin shifts by the difference between the grabbed frame and the one now under the
    // pointer. If frame 500 was grabbed and 480 is there now, the origin grows by 20.
    ClipBarOrigin += m_clipDrag.frame - ClipBarFrame(x, scale, CurrentPlayer->PlayerFrameRate());
    const int row = HyperGrid_Eventos.CurrentRow();
    DrawClipTrimBar(CellNumber(HyperGrid_Eventos, Start, row, 1), CellNumber(HyperGrid_Eventos, End, row, 1), true);
}

void TForm_Lumo::Image_EVCMouseUp()
{
    // Ends a pan only. Handle drags are closed by PositionTrackBarClipMouseUp, which also marks
    // the event.
    if (m_clipDrag.handle == 3) {
        m_clipDrag = {};
        Image_EVC->unsetCursor();
    }
}

// The press is passed on as a plain left press without modifiers, so over this label it can trim
// or seek but not start a pan.
void TForm_Lumo::Label_DuracionEventoActMouseDown(int x)
{
    // The label does not block the bar under it.
    Image_EVCMouseDown(Qt::LeftButton, Qt::NoModifier, Label_DuracionEventoAct->x() + x);
}

void TForm_Lumo::Image_Pos_EVCMouseDown(Qt::MouseButton button, int x)
{
    const int row = TrimmedEventRow();
    if (!CurrentPlayer || button != Qt::LeftButton || row < 0)
        return;
    BusyCursor wait;
    const qint64 start = CellNumber(HyperGrid_Eventos, Start, row, 1);
    // The strip begins at the event's start, so x turns straight into time: at 25 frames a second
    // and a zoom of 20, x 40 is 2 seconds or 50 frames after the start. The lower limit of 1
    // avoids a division by zero.
    const qint64 t = start + RoundHalfEven(CurrentPlayer->PlayerFrameRate() * x / qMax(1, ClipBarZoom));
    // Both limits are excluded, so a press on the very first or last frame does not seek.
    if (start < t && t < CellNumber(HyperGrid_Eventos, End, row, 1)) {
        CurrentPlayer->SetPlayerFramePosition(t);
        DrawClipPlayPosition(t);
    }
}

void TForm_Lumo::Label_PanelDuracionMouseDown(Qt::MouseButton button, int x)
{
    // Converts from the caption to the bar and then to the strip. With the caption at 93 and the
    // strip at 54, x 10 becomes 10 + 93 - 54 = 49.
    if (button == Qt::LeftButton)
        Image_Pos_EVCMouseDown(button, x + Label_PanelDuracion->x() - Image_Pos_EVC->x());
}

// ---------------------------------------------------------------- handle drags

void TForm_Lumo::PositionTrackBar_IniJMouseDown(int x)
{
    const int row = TrimmedEventRow();
    // Returning here leaves m_clipDrag unset, so the moves and the release that follow do nothing.
    if (!CurrentPlayer || Image_EVC->isHidden() || row < 0)
        return;
    SetTag(PanelBotonesPlay_VideoPL, -4);
    // The player stands still, so its frame reports do not fight the handle.
    CurrentPlayer->PausePlayer();
    // Keeps the event's start, the handle's place and the grab point within the handle as they
    // were at the press. Each later move is worked out from these three.
    m_clipDrag = {1, CellNumber(HyperGrid_Eventos, Start, row, 1), PositionTrackBar_IniJ->x(), x};
}

void TForm_Lumo::PositionTrackBar_FinJMouseDown(int x)
{
    const int row = TrimmedEventRow();
    if (!CurrentPlayer || Image_EVC->isHidden() || row < 0)
        return;
    SetTag(PanelBotonesPlay_VideoPL, -4);
    CurrentPlayer->PausePlayer();
    // The same record for the end handle, with the event's end as its frame.
    m_clipDrag = {2, CellNumber(HyperGrid_Eventos, End, row, 1), PositionTrackBar_FinJ->x(), x};
}

// Follows a dragged handle: moves it, writes the new limit to the grid and the current event,
// redraws the bar and sends the player to that frame. The adjusted mark is left to the release.
void TForm_Lumo::PositionTrackBarClipMouseMove(int parentX)
{
    const int row = TrimmedEventRow();
    if (m_clipDrag.handle != 1 && m_clipDrag.handle != 2)
        return;
    if (!CurrentPlayer || row < 0)
        return;
    TextTable &grid = HyperGrid_Eventos;
    const double rate = CurrentPlayer->PlayerFrameRate();
    // The grab point is subtracted, so the handle does not jump to put its left edge under the
    // pointer.
    const int x = parentX - m_clipDrag.grab;
    const int panelLeft = PanelTrackBar_ClipVideoPL->x();
    // Measured from the press and not from the last move, so rounding errors do not add up. At 25
    // frames a second and a zoom of 20, a drag of 40 pixels is 50 frames.
    const qint64 shift = RoundHalfEven(rate * (x - m_clipDrag.left) / qMax(1, ClipBarZoom));
    qint64 start = CellNumber(grid, Start, row, 1), end = CellNumber(grid, End, row, 1);
    if (m_clipDrag.handle == 1) {
        // The start handle stays inside the bar's left end and short of the end handle. Beyond
        // these limits the event is left as it is and the player is sent to the start already
        // stored.
        if (x >= panelLeft / 2 + 2 && x < PositionTrackBar_FinJ->x() - kHandleWidth) {
            PositionTrackBar_IniJ->move(x, PositionTrackBar_IniJ->y());
            // Never before the video's first frame.
            start = qMax<qint64>(0, m_clipDrag.frame + shift);
            // Written before the redraw, because the play position drawn there takes its limits
            // from the grid.
            grid.SetCell(Start, row, QString::number(start));
            CurrentEventStart = start;
            DrawClipTrimBar(start, end, true);
        }
        CurrentPlayer->SetPlayerFramePosition(start);
    } else {
        // The end handle must stay right of the start handle and inside the bar. With the bar at 6
        // and 280 wide its x may reach 3 + 280 - 6 = 277.
        if (x > PositionTrackBar_IniJ->x() + kHandleWidth
            && x <= panelLeft / 2 + PanelTrackBar_ClipVideoPL->width() - panelLeft) {
            PositionTrackBar_FinJ->move(x, PositionTrackBar_FinJ->y());
            end = m_clipDrag.frame + shift;
            // Never past the video's last frame.
            if (const qint64 count = CurrentPlayer->PlayerFrameCount(); count > 0)
                end = qMin(end, count);
            grid.SetCell(End, row, QString::number(end));
            CurrentEventEnd = end;
            DrawClipTrimBar(start, end, true);
        }
        CurrentPlayer->SetPlayerFramePosition(end);
    }
    DrawClipPlayPosition(CurrentPlayer->PlayerFramePosition());
}

void TForm_Lumo::PositionTrackBarClipMouseUp()
{
    if (m_clipDrag.handle != 1 && m_clipDrag.handle != 2)
        return;
    // Cleared before the checks below, so the drag is over even when there is no longer a player
    // or an event row.
    m_clipDrag = {};
    const int row = TrimmedEventRow();
    if (!CurrentPlayer || row < 0)
        return;
    // The event is marked adjusted once per drag, on release, and only when the selected tree node
    // lies below the top level.
    if (const RichTreeNode *node = TreeView_Eventos->Selected(); node && node->Level() > 0)
        SecuenciaAjustada1Click();
    // Drawn without keeping the scale, so the bar is fitted to the trimmed event once the handle
    // is let go.
    DrawClipTrimBar(CellNumber(HyperGrid_Eventos, Start, row, 1), CellNumber(HyperGrid_Eventos, End, row, 1));
    DrawClipPlayPosition(CurrentPlayer->PlayerFramePosition());
    // Drops the focus if a widget inside this form holds it, such as the play panel that took it
    // while the pointer crossed the bar.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
}
