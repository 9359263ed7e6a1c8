// The floating clip viewer: one clip (between its in and out frames) or a
// whole video with a trackbar of its own, beside the slide designer.
#include "reports/UnitInformes.h"

#include "app/LanguageTable.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "reports/PanelPaint.h"
#include "reports/ReportClipViewer.h"
#include "reports/ReportClips.h"
#include "widgets/SharedPictures.h"
#include "widgets/Glyphs.h"
#include "widgets/MouseEvents.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QFontMetrics>
#include <QToolButton>

#include <algorithm>

#include <optional>

namespace {

// The title height is also the side of its square buttons; the track height is also taken off the
// picture when the free viewer is laid out.
constexpr int kTitleHeight = 20;
constexpr int kTrackHeight = 18;

// Builds a flat 16-pixel tool button owned by its parent. A null glyph name is allowed and leaves
// the button without an icon; an empty hint leaves it without a tooltip.
QToolButton *ViewerButton(QWidget *parent, const char *name, const QString &hint, const char *glyph)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setIconSize(QSize(16, 16));
    FlatButtonLook(b);
    if (glyph)
        b->setIcon(QIcon(Glyph(QLatin1String(glyph), QSize(16, 16), Qt::white)));
    return b;
}

// Builds a grey 64 by 64 placeholder picture that starts hidden. Its position is not set here,
// because PanelVideoClipInformeResize centres it over the video area.
QLabel *ViewerPicture(QWidget *parent, const char *name, const char *glyph)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(Glyph(QLatin1String(glyph), QSize(64, 64), QColor(0xB0, 0xB0, 0xB0)));
    l->resize(64, 64);
    l->hide();
    return l;
}


} // namespace

// The panel's "Tag" property selects the viewer's mode. At 0 it plays a whole video with the
// draggable trackbar; with other values it plays a clip bounded by the in and out cells, with a
// progress bar, and 2 adds the red docked border.
int TForm_Informe1::ClipViewerStyle() const
{
    return PanelVideoClipInforme->property("Tag").toInt();
}

// Creates the viewer's widgets inside PanelVideoClipInforme and wires them. VG_Clip_Playlist and
// Panel_BotonesVideo are used here as well, so they must exist before this runs. No positions are
// set, since PanelVideoClipInformeResize does the layout.
void TForm_Informe1::BuildClipViewer()
{
    PanelVideoClipInforme->setProperty("Tag", 0);
    PanelVideoClipInforme->setFrameShape(QFrame::Box);
    PanelVideoClipInforme->setFrameShadow(QFrame::Plain);
    // The title bar is a label that carries the clip's caption and is also the parent of the
    // buttons, so button positions are relative to it.
    PanelVideoAsociado = new QLabel(PanelVideoClipInforme);
    PanelVideoAsociado->setObjectName(QStringLiteral("PanelVideoAsociado"));
    PanelVideoAsociado->setAlignment(Qt::AlignCenter);
    PanelVideoAsociado->setAutoFillBackground(true);
    Btn_CerrarVentanaClipInforme = ViewerButton(PanelVideoAsociado, "Btn_CerrarVentanaClipInforme",
                                                LangText[76], "window-close");
    Btn_MaxClipInforme = ViewerButton(PanelVideoAsociado, "Btn_MaxClipInforme", QString(), "view-fullscreen");
    BtnGrabarClipInforme = ViewerButton(PanelVideoAsociado, "BtnGrabarClipInforme", QString(), "media-record");
    BtnEditarClipInforme = ViewerButton(PanelVideoAsociado, "BtnEditarClipInforme", QString(), "document-edit");
    Btn_MasInfo_Clip = ViewerButton(PanelVideoAsociado, "Btn_MasInfo_Clip", QString(), "help-hint");
    Btn_RedimensionarVisorClip = ViewerButton(PanelVideoAsociado, "Btn_RedimensionarVisorClip", QString(), nullptr);
    for (QToolButton *b : {BtnGrabarClipInforme, BtnEditarClipInforme})
        b->setEnabled(false);
    for (QToolButton *b : {Btn_MasInfo_Clip, Btn_RedimensionarVisorClip})
        b->hide();
    // While this tag is 0, the clip layout derives the panel's height from its width.
    Btn_MasInfo_Clip->setProperty("Tag", 0);

    Panel_Clip_Informe = new QFrame(PanelVideoClipInforme);
    Panel_Clip_Informe->setObjectName(QStringLiteral("Panel_Clip_Informe"));
    Paint(Panel_Clip_Informe, Qt::black);
    VG_Clip_Informe = new TVideoEngine(Panel_Clip_Informe);
    VG_Clip_Informe->setObjectName(QStringLiteral("VG_Clip_Informe"));
    Image_Video_NoEncontrado = ViewerPicture(Panel_Clip_Informe, "Image_Video_NoEncontrado", "video-missing");
    Image_Video_Encontrado = ViewerPicture(Panel_Clip_Informe, "Image_Video_Encontrado", "camera-video");
    Memo_ComentarioClipInforme = new QPlainTextEdit(PanelVideoClipInforme);
    Memo_ComentarioClipInforme->setObjectName(QStringLiteral("Memo_ComentarioClipInforme"));
    Memo_ComentarioClipInforme->setReadOnly(true);
    Memo_ComentarioClipInforme->hide();

    ProgressBar_Clip2 = new QProgressBar(PanelVideoClipInforme);
    ProgressBar_Clip2->setObjectName(QStringLiteral("ProgressBar_Clip2"));
    ProgressBar_Clip2->setTextVisible(false);
    // A provisional range. Image_Clip_000DblClick replaces the maximum with the clip's length in
    // frames, so that the bar's value is a frame offset from the in point.
    ProgressBar_Clip2->setRange(0, 100);
    ProgressBar_Clip2->setValue(0);
    // The fixed height matters to the layout, which adds it to the picture's height when it sizes
    // the whole panel.
    ProgressBar_Clip2->setFixedHeight(8);
    PanelTrackBar_ClipVideo = new QFrame(PanelVideoClipInforme);
    PanelTrackBar_ClipVideo->setObjectName(QStringLiteral("PanelTrackBar_ClipVideo"));
    Paint(PanelTrackBar_ClipVideo, QColor(0x30, 0x30, 0x30));
    PositionTrackBar_ClipVideo = new QLabel(PanelTrackBar_ClipVideo);
    PositionTrackBar_ClipVideo->setObjectName(QStringLiteral("PositionTrackBar_ClipVideo"));
    PositionTrackBar_ClipVideo->setAlignment(Qt::AlignCenter);
    // On the thumb, "Tag" counts the position updates received since the last press that took hold
    // of it.
    PositionTrackBar_ClipVideo->setProperty("Tag", 0);
    Paint(PositionTrackBar_ClipVideo, QColor(0xC8, 0xC8, 0xC8), Qt::black);
    QFont small = PositionTrackBar_ClipVideo->font();
    small.setPixelSize(9);
    PositionTrackBar_ClipVideo->setFont(small);

    // Nothing may be dropped on the two players or the clip panels.
    for (QWidget *w : std::initializer_list<QWidget *>{VG_Clip_Informe, VG_Clip_Playlist})
        w->setAcceptDrops(false);
    // The viewer's events reach ClipViewerEvent through the window's application-wide filter.

    Btn_CampoClip = ViewerButton(Panel_BotonesVideo, "Btn_CampoClip", LangText[8231],
                                 "draw-rectangle");
    // Starts hidden, and its click does no more than show a message.
    Btn_CampoClip->hide();
    connect(Btn_CampoClip, &QToolButton::clicked, this, &TForm_Informe1::Btn_CampoClipClick);
    connect(Btn_CerrarVentanaClipInforme, &QToolButton::clicked, this, &TForm_Informe1::Btn_CerrarVentanaClipInformeClick);
    connect(Btn_MaxClipInforme, &QToolButton::clicked, this, &TForm_Informe1::Btn_MaxClipInformeClick);
    // The engine reports playback in two ways: OnFrameProgress drives the progress bar and the
    // stop at the out frame in the clip styles, while OnPlayerUpdateTrackbarPosition moves the
    // thumb in style 0.
    connect(VG_Clip_Informe, &TVideoEngine::OnClick, this, &TForm_Informe1::VG_Clip_InformeClick);
    connect(VG_Clip_Informe, &TVideoEngine::OnFrameProgress, this, &TForm_Informe1::VG_Clip_InformeFrameProgress);
    connect(VG_Clip_Informe, &TVideoEngine::OnPlayerUpdateTrackbarPosition, this,
            &TForm_Informe1::VG_Clip_InformePlayerUpdateTrackbarPosition);
}

// Translates raw events of the viewer's widgets into calls to the handlers below. Returning true
// consumes the event; returning false lets the widget handle it too, which the resize, hover and
// title cases rely on to keep their normal Qt behaviour.
bool TForm_Informe1::ClipViewerEvent(QObject *watched, QEvent *event)
{
    if (!VG_Clip_Informe)
        return false; // still being built
    const QEvent::Type type = event->type();
    if (watched == PanelVideoClipInforme && type == QEvent::Resize) {
        PanelVideoClipInformeResize();
        return false;
    }
    // The two panels share one layout method, so a resize of either lays out both.
    if ((watched == Panel_Info_ClipsVideo_Informe || watched == Panel_InformeComentarios) && type == QEvent::Resize) {
        Panel_Info_ClipsVideo_InformeResize();
        return false;
    }
    // Entering goes through BtnFormMaxMouseEnter, which stores the resting icon in "RestIcon";
    // leaving puts it back. If nothing was stored, the icon is left as it is.
    if (watched == BtnFormMax && (type == QEvent::Enter || type == QEvent::Leave)) {
        if (type == QEvent::Enter)
            BtnFormMaxMouseEnter();
        else if (const QVariant rest = BtnFormMax->property("RestIcon"); rest.isValid())
            BtnFormMax->setIcon(rest.value<QIcon>());
        return false;
    }
    if (watched == SB_VideoPlaylist && type == QEvent::MouseButtonDblClick) {
        Image_Clip_000DblClick();
        return true;
    }
    if (watched == PanelVideoAsociado && type == QEvent::MouseButtonRelease) {
        PanelVideoAsociadoClick();
        return false;
    }
    const QMouseEvent *mouse = MouseEventOf(event);
    if (mouse && watched == ProgressBar_Clip2 && type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        ProgressBar_Clip2MouseDown(int(mouse->position().x()));
        return true;
    }
    if (mouse && watched == PanelTrackBar_ClipVideo && type == QEvent::MouseButtonPress
        && mouse->button() == Qt::LeftButton) {
        PanelTrackBar_ClipVideoMouseDown(int(mouse->position().x()));
        return true;
    }
    // The pointer is converted to the bar's coordinates because the thumb moves under it: with the
    // thumb at 120 and the pointer 10 pixels inside it, x is 130. Positions relative to the thumb
    // would shift with each move of the thumb itself.
    if (mouse && watched == PositionTrackBar_ClipVideo
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        // The thumb follows the pointer inside the bar while it is held.
        const int x = PositionTrackBar_ClipVideo->mapToParent(mouse->position().toPoint()).x();
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            PositionTrackBar_ClipVideoMouseDown(x);
            return true;
        }
        // Qt reports no button in button() for a move event, so the held button has to be read
        // from buttons().
        if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            PositionTrackBar_ClipVideoMouseMove(x);
            return true;
        }
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            PositionTrackBar_ClipVideoMouseUp();
            return true;
        }
    }
    // Full screen: Esc or a double click brings the picture back to the viewer.
    if (VG_Clip_Informe->DisplayFullScreen() && watched == static_cast<QObject *>(VG_Clip_Informe->FullScreenView())
        && (type == QEvent::MouseButtonDblClick
            || (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape))) {
        VG_Clip_Informe->SetDisplayFullScreen(ScreenIndex(), false);
        return true;
    }
    return false;
}

// ---- Opening ----

void TForm_Informe1::Image_Clip_000DblClick()
{
    // Opens the clip of the current grid row. Override cursors stack in Qt, so both ways out of
    // this method must restore the one set here.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard sits in an optional so that it can be destroyed by hand before the cursor is
    // restored, instead of at the end of the scope.
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 42, this);
    // Pending events run before the row is read, so a selection change still waiting in the queue
    // is taken into account.
    QApplication::processEvents();
    const int row = HG_Clips_Diapo.CurrentRow();
    const QString video = HG_Clips_Diapo.Cell(ccPathVideo, row);
    // The in and out cells are kept in members because later handlers need them during playback:
    // for the progress offset, the stop at the end, the rewind and the seek from the progress bar.
    ViewerInCell = HG_Clips_Diapo.Cell(ccInicio, row);
    ViewerOutCell = HG_Clips_Diapo.Cell(ccFin, row);
    const QColor bar = Background(FlatPanel_Informes_Tecnicos);
    const QColor text = FlatPanel_Informes_Tecnicos->palette().color(QPalette::WindowText);
    Paint(PanelVideoAsociado, bar, text);
    FlatButtonLook(Btn_CerrarVentanaClipInforme, bar);
    PanelVideoAsociado->setText(HG_Clips_Diapo.Cell(ccCaption, row));
    Memo_ComentarioClipInforme->setPlainText(HG_Clips_Diapo.Cell(ccText, row));
    // A width under 40 pixels is taken as a panel without a place of its own; a wider one keeps
    // the position and size it has. For a design panel at (200, 50) of 1000 by 600, the viewer
    // goes to (700, 70) with a size of 490 by 300.
    if (PanelVideoClipInforme->width() < 40) {
        // Never placed yet: beside the slide, over the design panel's right half.
        const QRect design = Panel_DisenioDiapo->geometry();
        PanelVideoClipInforme->setGeometry(design.x() + design.width() / 2, design.y() + kTitleHeight,
                                           design.width() / 2 - 10, design.height() / 2);
    }
    if (row < 0 || video.isEmpty() || !QFileInfo(video).isFile()) {
        // The viewer shows that the clip's video is missing (it is shown, so the double click is answered).
        VG_Clip_Informe->hide();
        Image_Video_NoEncontrado->show();
        Image_Video_NoEncontrado->raise();
        PanelVideoClipInforme->show();
        PanelVideoClipInforme->raise();
        lock.reset();
        QApplication::restoreOverrideCursor();
        return;
    }
    Image_Video_NoEncontrado->hide();
    const qint64 in = ClipCellFrame(ViewerInCell, 1);
    // Rows of type "V" are opened in the player here, starting from the in frame.
    if (HG_Clips_Diapo.Cell(ccTipoObjeto, row) == QLatin1String("V")) {
        OpenClipInPlayer(VG_Clip_Informe, video, in);
        // The clip's length becomes the bar's maximum: in 100 and out 350 give 250. A zero or
        // negative length leaves the earlier maximum in place, and a length beyond the int range
        // is capped because QProgressBar takes an int.
        const qint64 span = ClipCellFrame(ViewerOutCell, 0) - in;
        if (span > 0)
            ProgressBar_Clip2->setMaximum(int(std::min<qint64>(span, INT_MAX)));
    }
    ProgressBar_Clip2->setValue(0);
    if (VG_Clip_Informe->PlayerState() != ps_Closed) {
        VG_Clip_Informe->SetPlayerFramePosition(in);
        VG_Clip_Informe->RunPlayer();
    }
    PanelVideoClipInforme->show();
    PanelVideoClipInforme->raise();
    // Called directly because showing a panel whose size has not changed need not bring a resize
    // event, while the bars and pictures must still match the current style.
    PanelVideoClipInformeResize();
    VG_Clip_Informe->show();
    VG_Clip_Informe->raise();
    lock.reset();
    QApplication::restoreOverrideCursor();
}

// ---- Playing ----

void TForm_Informe1::Btn_CerrarVentanaClipInformeClick()
{
    // Playback is paused and full screen left before the panel is hidden. The widgets and the
    // engine are kept, so the next double click reuses them.
    VG_Clip_Informe->PausePlayer();
    if (VG_Clip_Informe->DisplayFullScreen())
        VG_Clip_Informe->SetDisplayFullScreen(ScreenIndex(), false);
    PanelVideoClipInforme->hide();
}

// A click on the picture toggles between playing and pausing. In states other than paused, stopped
// and playing it does nothing.
void TForm_Informe1::VG_Clip_InformeClick()
{
    const TPlayerState state = VG_Clip_Informe->PlayerState();
    if (state == ps_Paused || state == ps_Stopped) {
        // A clip standing at or past its out frame is rewound to its in frame first. Without this,
        // the next frame report would reach the out test in VG_Clip_InformeFrameProgress and pause
        // it again at once. Style 0 has no out frame to respect.
        if (ClipViewerStyle() != 0 && VG_Clip_Informe->PlayerFramePosition() >= ClipCellFrame(ViewerOutCell, 1)) {
            VG_Clip_Informe->SetPlayerFramePosition(ClipCellFrame(ViewerInCell, 1));
            ProgressBar_Clip2->setValue(0);
        }
        QApplication::processEvents();
        VG_Clip_Informe->RunPlayer();
    } else if (state == ps_Playing) {
        VG_Clip_Informe->PausePlayer();
    }
}

// Runs on the engine's frame reports. The bar shows the offset from the in frame, clamped to its
// range: with in 100 and a maximum of 250, frame 160 shows 60 and frame 90 shows 0.
void TForm_Informe1::VG_Clip_InformeFrameProgress(qint64 frame)
{
    if (ProgressBar_Clip2->isVisible())
        ProgressBar_Clip2->setValue(int(std::clamp<qint64>(frame - ClipCellFrame(ViewerInCell, 1), 0,
                                                             ProgressBar_Clip2->maximum())));
    // In the clip styles a playing clip is paused once it reaches its out frame; a negative out
    // frame pauses it at the first report. The test for ps_Playing keeps later reports from
    // pausing it again.
    const qint64 out = ClipCellFrame(ViewerOutCell, 1);
    if (ClipViewerStyle() != 0 && (out < 0 || frame >= out) && VG_Clip_Informe->PlayerState() == ps_Playing)
        VG_Clip_Informe->PausePlayer();
}

// Seeks within the clip. The bar counts frames from the in point, so the in frame is passed along
// with the bar's width and maximum to turn x into a frame of the video.
void TForm_Informe1::ProgressBar_Clip2MouseDown(int x)
{
    if (VG_Clip_Informe->PlayerState() == ps_Closed)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    VG_Clip_Informe->SetPlayerFramePosition(
        ViewerBarFrame(x, ProgressBar_Clip2->width(), ProgressBar_Clip2->maximum(), ClipCellFrame(ViewerInCell, 0)));
    QApplication::restoreOverrideCursor();
}

void TForm_Informe1::Btn_MaxClipInformeClick()
{
    // Full screen is offered only while the video itself is showing, so not when the missing-video
    // picture has replaced it.
    if (!VG_Clip_Informe->isVisible())
        return;
    VG_Clip_Informe->SetDisplayFullScreen(ScreenIndex(), true);
    // The full-screen view takes the keyboard focus so that Esc reaches it; ClipViewerEvent
    // watches that view for the key and returns the picture to the panel.
    if (QWidget *view = static_cast<QWidget *>(VG_Clip_Informe->FullScreenView()))
        view->setFocus();
}

void TForm_Informe1::PanelVideoAsociadoClick()
{
    // Drops a cursor set on the video widget, which then inherits its parent's cursor again.
    VG_Clip_Informe->unsetCursor();
}

// ---- The free viewer's trackbar ----

namespace {

// Gathers the measures for converting between thumb position and frame. A closed player counts as
// zero frames, so its frame count is not asked for.
ViewerTrack TrackOf(const QWidget *bar, const QWidget *thumb, const TVideoEngine *player)
{
    return ViewerTrack{bar->width(), thumb->width(), player->PlayerState() == ps_Closed ? 0 : player->PlayerFrameCount()};
}

} // namespace

// Starts a drag. The thumb is held only when a video is open and visible; otherwise no grip is
// stored here.
void TForm_Informe1::PositionTrackBar_ClipVideoMouseDown(int x)
{
    if (VG_Clip_Informe->PlayerFileName().isEmpty() || VG_Clip_Informe->PlayerState() == ps_Closed)
        return;
    if (!VG_Clip_Informe->isVisible()) {
        // With the video hidden, the thumb goes back to its leftmost place, the same 2 pixels the
        // layout uses as its minimum.
        PositionTrackBar_ClipVideo->move(2, PositionTrackBar_ClipVideo->y());
        return;
    }
    // Playback stops during the drag, so that the frames sought by the pointer do not compete with
    // running ones.
    if (VG_Clip_Informe->PlayerState() != ps_Paused)
        VG_Clip_Informe->PausePlayer();
    // The grip is the distance from the thumb's left edge to the pointer, so that the thumb does
    // not jump when grabbed. A press at 130 on a thumb at 120 stores 10, and moving to 200 then
    // puts the left edge at 190.
    PositionTrackBar_ClipVideo->setProperty("Grip", x - PositionTrackBar_ClipVideo->x());
    PositionTrackBar_ClipVideo->setProperty("Tag", 0);
}

void TForm_Informe1::PositionTrackBar_ClipVideoMouseMove(int x)
{
    // A valid grip is the sign that a press took hold of the thumb; moves without one are ignored.
    const QVariant grip = PositionTrackBar_ClipVideo->property("Grip");
    if (!grip.isValid())
        return;
    const ViewerTrack track = TrackOf(PanelTrackBar_ClipVideo, PositionTrackBar_ClipVideo, VG_Clip_Informe);
    if (!track.Usable())
        return;
    // While this is set, VG_Clip_InformePlayerUpdateTrackbarPosition leaves the thumb and its text
    // alone. It must be set before the seek and the processEvents below, which can let a position
    // update in.
    ViewerTrackDragging = true;
    // The thumb stays inside the bar: a 40-pixel thumb on a 600-pixel bar can go from 0 to 560.
    const int left = std::clamp(x - grip.toInt(), 0, track.bar - track.thumb);
    PositionTrackBar_ClipVideo->move(left, PositionTrackBar_ClipVideo->y());
    if (const std::optional<qint64> frame = ViewerThumbFrame(track, left)) {
        VG_Clip_Informe->SetPlayerFramePosition(*frame);
        PositionTrackBar_ClipVideo->setText(ViewerThumbText(*frame, VG_Clip_Informe->PlayerFrameRate()));
    }
    QApplication::processEvents();
}

void TForm_Informe1::PositionTrackBar_ClipVideoMouseUp()
{
    // Setting an invalid QVariant removes the dynamic property, so the grip test in the move
    // handler fails until the next press.
    PositionTrackBar_ClipVideo->setProperty("Grip", QVariant());
    ViewerTrackDragging = false;
}

// A press on the bar beside the thumb seeks straight to that point, without pausing or starting a
// drag. If no frame can be worked out for x, the position is left unchanged.
void TForm_Informe1::PanelTrackBar_ClipVideoMouseDown(int x)
{
    if (VG_Clip_Informe->PlayerFileName().isEmpty() || VG_Clip_Informe->PlayerFrameRate() < 1)
        return;
    if (const std::optional<qint64> frame =
            ViewerTrackClickFrame(TrackOf(PanelTrackBar_ClipVideo, PositionTrackBar_ClipVideo, VG_Clip_Informe), x))
        VG_Clip_Informe->SetPlayerFramePosition(*frame);
}

// Follows playback in style 0: the thumb and its time text are set from the reported position,
// unless the user is dragging and the pointer decides.
void TForm_Informe1::VG_Clip_InformePlayerUpdateTrackbarPosition(qint64 position)
{
    if (ClipViewerStyle() != 0 || VG_Clip_Informe->PlayerState() == ps_Closed
        || VG_Clip_Informe->PlayerFileName().isEmpty())
        return;
    if (!ViewerTrackDragging) {
        if (const std::optional<int> left =
                ViewerThumbLeft(TrackOf(PanelTrackBar_ClipVideo, PositionTrackBar_ClipVideo, VG_Clip_Informe), position))
            PositionTrackBar_ClipVideo->move(*left, PositionTrackBar_ClipVideo->y());
        PositionTrackBar_ClipVideo->setText(ViewerThumbText(position, VG_Clip_Informe->PlayerFrameRate()));
    }
    // A drag whose release was lost ends after about a second of updates.
    const int ticks = PositionTrackBar_ClipVideo->property("Tag").toInt() + 1;
    PositionTrackBar_ClipVideo->setProperty("Tag", ticks);
    if (VG_Clip_Informe->PlayerFrameRate() < ticks && !PositionTrackBar_ClipVideo->property("Grip").isValid())
        ViewerTrackDragging = false;
}

// ---- Layout ----

void TForm_Informe1::PanelVideoClipInformeResize()
{
    const int W = PanelVideoClipInforme->width(), H = PanelVideoClipInforme->height();
    const int style = ClipViewerStyle();
    // The panel's colour and its one-pixel border: red when docked, else the window's with black.
    Paint(PanelVideoClipInforme, style == 2 ? QColor(Qt::red) : Background(Panel_INFORMES), style == 2 ? Qt::red : Qt::black);
    // The docked style keeps its two-pixel red edge visible around the title; in the other styles
    // the title fills the full width.
    const int inset = style == 2 ? 2 : 0;
    PanelVideoAsociado->setGeometry(inset, inset, std::max(0, W - 2 * inset), kTitleHeight);
    const int clipInset = style == 2 ? 2 : 1;
    Panel_Clip_Informe->setGeometry(clipInset, Panel_Clip_Informe->y(), std::max(0, W - 2 * clipInset),
                                    Panel_Clip_Informe->height());
    // The title's buttons from its right end: close, full screen, then the two disabled ones.
    int right = PanelVideoAsociado->width();
    for (QToolButton *b : {Btn_CerrarVentanaClipInforme, Btn_MaxClipInforme, BtnEditarClipInforme, BtnGrabarClipInforme}) {
        // Places the buttons leftwards from the end: with a 300-pixel title, close is at 280, full
        // screen at 260, edit at 240 and record at 220.
        right -= kTitleHeight;
        b->setGeometry(right, 0, kTitleHeight, kTitleHeight);
    }
    const int clipW = Panel_Clip_Informe->width();
    // The picture gets a 16:9 shape from its width, so 320 pixels give a height of 180. The clip
    // styles keep this height, while style 0 replaces it below.
    Panel_Clip_Informe->resize(clipW, clipW * 9 / 16);
    const int top = PanelVideoAsociado->y() + PanelVideoAsociado->height();
    if (style == 0) {
        ProgressBar_Clip2->hide();
        // The trackbar sits on the bottom edge, so a panel 300 high has it at 282.
        PanelTrackBar_ClipVideo->setGeometry(0, std::max(0, H - kTrackHeight), W, kTrackHeight);
        const int bar = PanelTrackBar_ClipVideo->width();
        const int thumbTop = 2;
        // The thumb keeps its place but stays at least 2 pixels from the left. Its width is a
        // fifteenth of the bar with a minimum of 30: a bar of 600 gives 40, a bar of 300 gives 30.
        PositionTrackBar_ClipVideo->setGeometry(std::max(2, PositionTrackBar_ClipVideo->x()), thumbTop,
                                                std::max(30, bar / 15), kTrackHeight - 2 * thumbTop);
        PanelTrackBar_ClipVideo->show();
        PanelTrackBar_ClipVideo->raise();
        // The picture fills what lies between title and trackbar, overlapping the trackbar by one
        // pixel. With H at 300 and the title ending at 20 it is 263 high.
        Panel_Clip_Informe->setGeometry(Panel_Clip_Informe->x(), top, Panel_Clip_Informe->width(),
                                        std::max(0, H - top - kTrackHeight + 1));
    } else {
        PanelTrackBar_ClipVideo->hide();
        if (Btn_MasInfo_Clip->property("Tag").toInt() == 0) {
            Panel_Clip_Informe->move(Panel_Clip_Informe->x(), top);
            ProgressBar_Clip2->setGeometry(Panel_Clip_Informe->x(), Panel_Clip_Informe->y() + Panel_Clip_Informe->height(),
                                           Panel_Clip_Informe->width(), ProgressBar_Clip2->height());
            ProgressBar_Clip2->show();
            ProgressBar_Clip2->raise();
            // In the clip styles the width decides the height. In style 1 a width of 322 gives 20
            // for the title, 180 for the picture, 8 for the bar and 1 for the border, so 209.
            const int height = Panel_Clip_Informe->y() + Panel_Clip_Informe->height() + ProgressBar_Clip2->height() + 1;
            // Resizing here brings a new resize event back into this method. The height depends on
            // W alone, so the second pass finds it equal to H and the recursion ends; a height
            // that depended on H could keep it going.
            if (height != H)
                PanelVideoClipInforme->resize(W, height);
        }
    }
    VG_Clip_Informe->setGeometry(1, 0, std::max(0, Panel_Clip_Informe->width() - 2), Panel_Clip_Informe->height());
    for (QLabel *picture : {Image_Video_NoEncontrado, Image_Video_Encontrado})
        picture->move((Panel_Clip_Informe->width() - picture->width()) / 2,
                      (Panel_Clip_Informe->height() - picture->height()) / 2);
    // The video is raised first and the missing-video picture after it, or the picture would be
    // covered. isVisibleTo is used because it also holds while the surrounding panel is still
    // hidden.
    VG_Clip_Informe->raise();
    if (Image_Video_NoEncontrado->isVisibleTo(Panel_Clip_Informe))
        Image_Video_NoEncontrado->raise();
}

// ---- The clip counters of the general data and the remaining small handlers ----

void TForm_Informe1::Panel_Info_ClipsVideo_InformeResize()
{
    const int commentsW = Panel_InformeComentarios->width(), commentsH = Panel_InformeComentarios->height();
    Panel2_InformeComentarios->setGeometry(1, 1, std::max(0, commentsW - 2), Panel2_InformeComentarios->height());
    // With a heading 20 high in a comments panel of 300 by 200, the margin is 2 and the memo
    // starts at 22, which leaves it 296 by 176.
    const int margin = Panel2_InformeComentarios->x() + 1;
    const int memoTop = Panel2_InformeComentarios->y() + Panel2_InformeComentarios->height() + 1;
    Memo_InformeComentarios->setGeometry(margin, memoTop, std::max(0, commentsW - 2 * margin),
                                         std::max(0, commentsH - memoTop - margin));

    const int W = Panel_Info_ClipsVideo_Informe->width();
    Panel2_Info_ClipsVideo_Informe->setGeometry(1, 1, std::max(0, W - 2), Panel2_Info_ClipsVideo_Informe->height());
    // The wording is chosen from the panel's width and the kind of report, so it has to be set
    // again on each resize, before the captions are measured.
    const ClipCounterCaptions captions = ClipCounterCaptionsFor(W, ReportKind);
    Label_Clips_PreSelect1->setText(captions.preselected);
    Label_Clips_Insertados1->setText(captions.inserted);
    Label_Diapos_Visibles1->setText(captions.estimated);
    Panel2_ListadoPartidosAnalizados->setText(captions.matches);

    // Captions right-aligned up to one edge, their values 5 pixels after it;
    // the edge leaves room for the widest caption, which is never cut.
    const QFontMetrics metrics = Label_Clips_Insertados1->fontMetrics();
    int widest = 0;
    for (const QString &caption : {captions.preselected, captions.inserted, captions.estimated})
        widest = std::max(widest, metrics.horizontalAdvance(caption));
    // The edge is near the middle unless the widest caption needs more. With a caption of 90
    // pixels, a panel of 300 puts it at 155 and one of 160 puts it at 110. Captions start at 8, so
    // the 20 extra pixels leave 12 to spare.
    const int end = std::max(widest + 20, W / 2 + 5);
    const int left = 8;
    const int top = Panel2_Info_ClipsVideo_Informe->y() + Panel2_Info_ClipsVideo_Informe->height() + 8;
    // Three rows with half a row between them take four row heights, hence the division. With 90
    // pixels free, a row is 22 high and the step is 33, so the rows use 88. The limits of 16 and
    // 24 hold even when the space is smaller or larger.
    const int rowH = std::clamp((Panel_Info_ClipsVideo_Informe->height() - top) / 4, 16, 24);
    int y = top;
    for (const auto &[caption, value] : {std::pair{Label_Clips_PreSelect1, Label_Clips_PreSelect2},
                                         std::pair{Label_Clips_Insertados1, Label_Clips_Insertados2},
                                         std::pair{Label_Diapos_Visibles1, Label_Diapos_Visibles2}}) {
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setGeometry(left, y, std::max(0, end - left), rowH);
        value->setGeometry(end + 5, y, std::max(0, W - end - 5 - left), rowH);
        y += rowH + rowH / 2;
    }
}

// Hovering over the button lights its icon and also saves an open report.
void TForm_Informe1::BtnFormMaxMouseEnter()
{
    const QPixmap lit = Pictures().ImageList_Btn16.Get(41);
    if (!lit.isNull()) {
        // The current icon is stored before it is replaced, since the Leave event restores it from
        // this property. Without a lit picture neither step is taken.
        BtnFormMax->setProperty("RestIcon", BtnFormMax->icon());
        BtnFormMax->setIcon(QIcon(lit));
    }
    BtnFormMax->raise();
    // The report is written before the window may close.
    if (TV_Esquema->Items()->Count() > 0 && !ShowRunning && !CurrentOutlinePath.isEmpty()) {
        // Reached only with a non-empty outline, no show running and a known path. The outline is
        // marked as modified whatever its state, then the save button's handler is called directly
        // with a made-up left press.
        SetOutlineModified(true);
        Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    }
}

void TForm_Informe1::Btn_CampoClipClick()
{
    // The message has an OK button alone, and no clip or report data is changed.
    ShowMessage(MsgIcon::Information, LangText[9668], LangText[1004], QMessageBox::Ok);
}
