// Where the match video stands in the analysis window (in the match panel,
// filling the window, or the panel without its title), the controls inside
// it, F11 and the enlarge button, and the indicator label over the video.
#include "analysis/Unit_Lumo.h"
#include "analysis/Unit_LumoParts.h"

#include "analysis/Playback.h"
#include "platform/RedrawLock.h"
#include "platform/SystemHelpers.h"
#include "platform/video/TVideoEngine.h"
#include "reports/UnitInformes.h"
#include "shell/MainWindowParts.h"
#include "widgets/SharedPictures.h"
#include "widgets/WindowParts.h"

#include <QAction>

using namespace LumoParts;

namespace {
// Moves the match video between three layouts and refits everything drawn over it. A layout
// request goes through LayoutVideoArea, which holds the redraw lock while PlaceVideoArea computes
// the new rectangle, records the mode and re-places the time label, seek markers and speed label.
// PanelVideoPartidoResize does the inner fitting from the panel's own size. VideoLayoutMode and
// VideoFullScreen are the shared state: the first decides which way the toggle goes, the second
// picks the indicator's size. LabelForward_X serves both as speed label and as enlarge picture, so
// its content is reset between uses.
int NoLockOwner = 0;
int &LockOwner()
{
    return RedrawLockOwner();
}
} // namespace

bool TForm_Lumo::ReportWindowVisible() const
{
    return Form_Informe1.IsVisible();
}

// Rectangles are worked out in PanelLumo's coordinates, which is why the match panel's origin is
// mapped there first. The scoreboard argument matters only to layout 0; an unknown layout returns
// with mode and video geometry unchanged.
void TForm_Lumo::PlaceVideoArea(int layout, int scoreboard)
{
    PanelMarcador_Ppal->resize(PanelPartido->width() - 2 * PanelMarcador_Ppal->x(), PanelMarcador_Ppal->height());
    const QPoint match = PanelPartido->mapTo(PanelLumo, QPoint(0, 0));
    QRect video;
    switch (layout) {
    case 0: {
        VideoLayoutMode = 0;
        VideoFullScreen = false;
        int top = match.y() + PanelMarcador_Ppal->y();
        PanelMarcador_Ppal->setVisible(scoreboard == 1);
        // With the scoreboard shown the video starts below it. For match.y() 10, scoreboard at x 4
        // and y 30 and a flag 40 high, top is 10 + 30 + 4 + 40 + 2 = 86; in a panel 500 high the
        // video is then 420 high and ends 4 pixels above the panel's bottom.
        if (scoreboard == 1)
            top += PanelMarcador_Ppal->x() + PanelBanderaJ2_P->height() + 2;
        video = QRect(match.x() + 4, top, PanelPartido->width() - 8, match.y() + PanelPartido->height() - top - 4);
        PanelInfo_TiempoPosesion->resize(60, 19);
        Label_TiempoPosesion->setStyleSheet(QStringLiteral("font-size:10pt;"));
        break;
    }
    case 1:
        VideoLayoutMode = 1;
        // With any other tag VideoFullScreen keeps its earlier value, so layout 1 alone does not
        // imply that it is true.
        if (LumoParts::TagOf(Panel_Menu_Lumo) == 0)
            VideoFullScreen = true;
        video = QRect(QPoint(0, 0), PanelLumo->size());
        PanelInfo_TiempoPosesion->resize(80, 24);
        Label_TiempoPosesion->setStyleSheet(QStringLiteral("font-size:14pt;"));
        break;
    case 2: {
        VideoLayoutMode = 2;
        VideoFullScreen = false;
        const int top = match.y() + PanelTituloPartido->height() - 1;
        video = QRect(match.x(), top, PanelPartido->width(), match.y() + PanelPartido->height() - top);
        break;
    }
    default:
        return;
    }
    PanelVideoPartido->setGeometry(video);
    Label_TiempoPosesion->resize(PanelInfo_TiempoPosesion->size());
    DrawPeriodGraph(0, GraficaPeriodosTiempo_Lumo, CurrentPlayer);
    if (CurrentPlayer)
        PlaceSeekMarker(CurrentPlayer->PlayerFramePosition());
    else
        PositionTrackBarPartido->move(PanelTrackBarPartido->x(), PositionTrackBarPartido->y());
    // Reads the first marker's new x, so it must follow the placement above: a marker at 100 and
    // 20 wide puts this one at 110.
    Position2TrackBarPartido->move(PositionTrackBarPartido->x() + PositionTrackBarPartido->width() / 2,
                                   Position2TrackBarPartido->y());
    PanelVideoPartido->show();
    PanelVideoPartido->raise();
    PanelInfo_TiempoPosesion->move(video.width() / 2 - PanelInfo_TiempoPosesion->width() / 2,
                                   PanelInfo_TiempoPosesion->y());
    if (CurrentPlayer) {
        if (CurrentPlayer->PlayerSpeedRatio() != 1.0) {
            LabelForward_X->show();
            LabelForward_X->raise();
            LabelForward_X->repaint();
        } else {
            LabelForward_X->hide();
        }
    }
}

void TForm_Lumo::LayoutVideoArea(int layout, int scoreboard)
{
    RedrawLockGuard lock(LockOwner(), 63, this);
    PlaceVideoArea(layout, scoreboard);
    // The wait happens while the guard is still in scope, and is skipped when this guard did not
    // take the lock itself.
    if (lock.Taken())
        DelayWithMessages(150);
}

// Kind 0 is a small text label at the top right, 8 and 10 are centred pictures; any other kind
// just shows the label as it stands.
void TForm_Lumo::ShowPlaybackIndicator(int kind, const QString &text)
{
    QWidget *video = PanelVideoPartido;
    if (kind == 0) {
        const bool big = VideoFullScreen;
        LabelForward_X->resize(big ? 96 : 70, big ? 27 : 21);
        LabelForward_X->setStyleSheet(QStringLiteral("background:rgba(0,0,0,150); color:white; font-size:%1pt;")
                                          .arg(big ? 12 : 10));
        // A QLabel holds either text or a pixmap, and setting one drops the other, so the pixmap
        // is cleared before the text is set; the picture branch goes the other way round.
        LabelForward_X->setPixmap(QPixmap());
        LabelForward_X->move(video->width() - LabelForward_X->width() - 5,
                             PanelBotonesPartido->height() + LabelForward_X->height() + 5);
        if (!text.isEmpty())
            LabelForward_X->setText(text);
    } else if (kind == 8 || kind == 10) {
        const int side = VideoFullScreen ? 120 : 100;
        LabelForward_X->resize(side, side);
        LabelForward_X->setStyleSheet(QStringLiteral("background:rgba(0,0,0,150); color:white; font-size:%1pt;")
                                          .arg(VideoFullScreen ? 12 : 10));
        LabelForward_X->move(video->width() / 2 - side / 2, video->height() / 2 - side / 2);
        LabelForward_X->setText(QString());
        LabelForward_X->setPixmap(Pictures().ImageList_Btn64.Get(kind == 8 ? 36 : 37));
    }
    LabelForward_X->show();
    LabelForward_X->raise();
    // Paints at once instead of waiting for the event loop, since callers go straight on to the
    // layout work.
    LabelForward_X->repaint();
}

// Toggles between layouts 0 and 1; in layout 2 the indicator only flashes and the layout stays.
void TForm_Lumo::Action_FullScreamExecute()
{
    if (ReportWindowVisible())
        return;
    BusyCursor busy;
    if (QWidget *overlay = DimmingOverlay())
        overlay->hide();
    ShowPlaybackIndicator(8);
    RedrawLockGuard lock(LockOwner(), 168, this);
    if (VideoLayoutMode == 0) {
        LayoutVideoArea(1, LumoParts::TagOf(PanelMarcador_Ppal));
    } else if (VideoLayoutMode == 1) {
        DockEventsPanel();
        LayoutVideoArea(0, LumoParts::TagOf(PanelMarcador_Ppal));
    }
    LabelForward_X->hide();
    // Dropping the picture keeps a later show() of this shared label from bringing it back.
    LabelForward_X->setPixmap(QPixmap());
}

// Goes to layout 1 from whichever mode is current and, unlike the toggle, never back.
void TForm_Lumo::BtnMaxVideo_VG_ObjetivoMouseDown()
{
    if (ReportWindowVisible())
        return;
    BusyCursor busy;
    ShowPlaybackIndicator(8);
    RedrawLockGuard lock(LockOwner(), 68, this);
    LayoutVideoArea(1, LumoParts::TagOf(PanelMarcador_Ppal));
    // The indicator is the caller's to hide when the layout is done.
    LabelForward_X->hide();
    LabelForward_X->setPixmap(QPixmap());
}

void TForm_Lumo::PanelVideoPartidoResize()
{
    // A resize can arrive before the track bar exists, and the code below dereferences it.
    if (!PanelTrackBarPartido)
        return;
    const int width = PanelVideoPartido->width(), height = PanelVideoPartido->height();
    FitStillPictureToVideo();
    for (TVideoEngine *p : AllMatchPlayers())
        p->setGeometry(0, 0, width, height);
    PanelTrackBarPartido->setGeometry(0, height - PanelTrackBarPartido->height() - 1, width,
                                      PanelTrackBarPartido->height());
    GraficaPeriodosTiempo_Lumo->setGeometry(0, 0, width, PanelTrackBarPartido->height());
    // Read after the track bar has been moved, because the markers and the play strip are stacked
    // upwards from its new top.
    const int stripTop = PanelTrackBarPartido->y();
    Position2TrackBarPartido->move(Position2TrackBarPartido->x(), stripTop - 4);
    PositionTrackBarPartido->move(PositionTrackBarPartido->x(), stripTop - 10);
    PanelPlayPartido->setGeometry(0, stripTop - PanelPlayPartido->height(), width, PanelPlayPartido->height());
    PanelBotonesPartido->resize(width, PanelBotonesPartido->height());
    // The transport buttons in the strip's middle: slower, play (pause over
    // it), faster.
    const int button = 32, middle = width / 2;
    // In a strip 640 wide the middle is 320, so the three buttons start at 272, 304 and 336, edge
    // to edge.
    BtnAvanceLentoPartido->setGeometry(middle - button * 3 / 2, 0, button, PanelPlayPartido->height());
    BtnPlayPartido->setGeometry(middle - button / 2, 0, button, PanelPlayPartido->height());
    BtnForwardPartido->setGeometry(middle + button / 2, 0, button, PanelPlayPartido->height());
    if (BtnPausePartido->width() < 2)
        BtnPausePartido->setGeometry(BtnPlayPartido->geometry());
    // The marker's x still belongs to the old width, so it is placed again from the current frame.
    if (CurrentPlayer)
        PlaceSeekMarker(CurrentPlayer->PlayerFramePosition());
}
