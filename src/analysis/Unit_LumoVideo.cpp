// The match video's transport in the analysis window: play, pause, the two
// speeds and the sound, the volume / speed pop-up and its knob, the seek
// strip and its marker, the mouse on the video and the players' state.
#include "analysis/Unit_Lumo.h"
#include "analysis/Unit_LumoParts.h"

#include "analysis/Playback.h"
#include "analysis/SkipOverlay.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "formats/Formats.h"
#include "platform/RedrawLock.h"
#include "platform/TrcTreeView.h"
#include "platform/SystemHelpers.h"
#include "platform/video/TVideoEngine.h"
#include "shell/MainWindowParts.h"
#include "widgets/SharedPictures.h"
#include "teams/Unit_DATOS.h"
#include "widgets/Glyphs.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <optional>

using namespace LumoParts;
using namespace Playback;

namespace {
constexpr int kStripHeight = 32;      // transport strip and top button bar
constexpr int kSeekHeight = 15;       // seek strip
constexpr int kMarkerWidth = 40;
constexpr int kTransportButton = 32;
// The form's number keeps red in its lowest byte: $0013A6DD holds blue 13, green A6 and red DD,
// which QColor takes in the order DD, A6, 13.
const QColor kPopupColour(0xDD, 0xA6, 0x13);   // 1287901 as the form gives it ($0013A6DD)
// The face of a video strip button under the pointer: dark like the strip,
// so the white glyph it shows there reads.
const QColor kButtonFocused(0x3A, 0x3A, 0x3A);

int NoLockOwner = 0;
// Returned by reference, so the guards made in this unit work on the variable RedrawLockOwner()
// hands out and not on a copy.
int &LockOwner()
{
    return RedrawLockOwner();
}

QIcon Btn22(int index)
{
    return QIcon(Pictures().ImageList_Btn22.Get(index));
}

// Builds one flat button of the video strips. On the two speed buttons the tag is ten times the
// speed, so 5 stands for 0.5x and 15 for 1.5x, and SpeedButtonDown divides it again. Presses reach
// the window through VideoEvents, not through the button's clicked signal.
QToolButton *TransportButton(QWidget *parent, const char *name, int tag, const QIcon &icon)
{
    auto *b = Make<QToolButton>(parent, name);
    b->setAutoRaise(true);
    b->setIcon(icon);
    b->setIconSize(QSize(22, 22));
    // A press must not take the keyboard focus away from the widget that has it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(QStringLiteral("QToolButton{background:transparent; border:none;}"
                                    " QToolButton:hover, QToolButton:pressed{background:%1;}")
                         .arg(kButtonFocused.name()));
    SetTag(b, tag);
    return b;
}

// Passes the mouse on the video's own controls to the window's handlers.
class VideoEvents : public QObject
{
public:
    // The window is also the QObject parent, so it deletes this filter and m_w stays valid for the
    // filter's whole life.
    explicit VideoEvents(TForm_Lumo *w) : QObject(w), m_w(w) {}

protected:
    // Returning true swallows the event and the widget does not see it; false lets it through.
    // Handled presses are swallowed, so the tool buttons do not run their own press logic beside
    // the window's handlers. Moves that only reveal the strips, and resizes, are passed on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // Null for every event that is no mouse event: only the mouse branches read it.
        auto *mouse = dynamic_cast<QMouseEvent *>(event);
        if (type == QEvent::MouseButtonPress) {
            const Qt::MouseButton button = mouse->button();
            if (watched == m_w->BtnPlayPartido)
                m_w->BtnPlayPartidoMouseDown(button);
            else if (watched == m_w->BtnPausePartido)
                m_w->BtnPausePartidoMouseDown(button);
            else if (watched == m_w->BtnForwardPartido)
                m_w->BtnForwardPartidoMouseDown(button);
            else if (watched == m_w->BtnAvanceLentoPartido)
                m_w->BtnAvanceLentoPartidoMouseDown(button);
            else if (watched == m_w->BtnSonidoSI)
                m_w->BtnSonidoSIMouseDown(button);
            else if (watched == m_w->PositionTrackBar_Volumen && button == Qt::LeftButton)
                m_w->PositionTrackBar_VolumenPress(mouse->position().toPoint());
            else if (watched == m_w->PositionTrackBarPartido && button == Qt::LeftButton)
                m_w->PositionTrackBarPartidoPress(mouse->position().toPoint().x());
            else if (watched == m_w->GraficaPeriodosTiempo_Lumo)
                m_w->GraficaPeriodosTiempo_LumoMouseDown(mouse->position().toPoint().x());
            else if (watched == m_w->ImageCronograma1)
                m_w->ImageCronograma1MouseDown(mouse->position().toPoint().x());
            else
                return false;
            // Reached only when one of the branches above took the press; a right press on a knob
            // or marker falls to the last else and goes on to the widget.
            return true;
        }
        if (type == QEvent::MouseMove) {
            if (watched == m_w->PositionTrackBar_Volumen && m_w->VolumeKnobDragging) {
                m_w->PositionTrackBar_VolumenDrag(mouse->scenePosition().toPoint().y());
                return true;
            }
            if (watched == m_w->PositionTrackBarPartido && m_w->SeekMarkerDragging) {
                // Goes through global coordinates because the marker moves with the drag: a
                // position relative to the marker would shift with each step, one relative to the
                // window does not.
                m_w->PositionTrackBarPartidoDrag(m_w->mapFromGlobal(mouse->globalPosition().toPoint()).x());
                return true;
            }
            if (watched == m_w->PanelVideoPartido || watched == m_w->GraficaPeriodosTiempo_Lumo)
                m_w->GraficaPeriodosTiempo_LumoMouseMove();
            return false;
        }
        if (type == QEvent::MouseButtonRelease) {
            // The button is not checked: while the knob is dragged, the release of any button ends
            // the drag and frees the mouse.
            if (watched == m_w->PositionTrackBar_Volumen && m_w->VolumeKnobDragging) {
                m_w->PositionTrackBar_VolumenRelease();
                return true;
            }
            if (watched == m_w->PositionTrackBarPartido) {
                // The dragging flag may already be false here, since a paused or playing report
                // clears it in VG_Partido0PlayerStateChanged. A left release must still run the
                // handler, or the mouse grab taken at the press would stay.
                if (m_w->SeekMarkerDragging || mouse->button() == Qt::LeftButton)
                    m_w->PositionTrackBarPartidoRelease();
                return true;
            }
            // A release on the timeline ends a header drag (and after a
            // timeline drag in search mode runs the search again).
            if (watched == m_w->ImageCronograma1)
                m_w->FinishPanelDrag();
            return false;
        }
        if (type == QEvent::Resize && watched == m_w->PanelVideoPartido)
            m_w->PanelVideoPartidoResize();
        return false;
    }

private:
    TForm_Lumo *m_w;
};
} // namespace

// ---------------------------------------------------------------- controls

void TForm_Lumo::CreateVideoControls()
{
    // PanelBotonesPartido, PanelVideoPartido, LabelForward_X, PanelLumo, PanelMarcador_Ppal,
    // PanelTituloPartido and ImageCronograma1 are used here without being made here, so they must
    // exist before this method runs.
    const QString white = QStringLiteral("color:white;");
    // The button bar at the top of the video (reparented from the match panel:
    // it lies over the picture like the other strips).
    PanelBotonesPartido->setParent(PanelVideoPartido);
    PanelBotonesPartido->setGeometry(0, 0, PanelVideoPartido->width(), kStripHeight);
    // The selector names the panel itself, so the half transparent background does not spread to
    // the buttons inside it.
    PanelBotonesPartido->setStyleSheet(QStringLiteral("QFrame#PanelBotonesPartido{background:rgba(0,0,0,160);}"));
    // The strips start hidden; a mouse move over the video or the period graph brings them up.
    PanelBotonesPartido->hide();
    BtnSonidoSI = TransportButton(PanelBotonesPartido, "BtnSonidoSI", 0, Btn22(3));
    BtnSonidoSI->setToolTip(LangText[143]);
    BtnSonidoSI->setGeometry(4, 1, kTransportButton, kStripHeight - 2);

    PanelPlayPartido = Make<QFrame>(PanelVideoPartido, "PanelPlayPartido");
    PanelPlayPartido->setStyleSheet(QStringLiteral("QFrame#PanelPlayPartido{background:rgba(0,0,0,160);}"));
    PanelPlayPartido->hide();
    BtnAvanceLentoPartido = TransportButton(PanelPlayPartido, "BtnAvanceLentoPartido", 5,
                                            QIcon(Glyph(QStringLiteral("media-seek-backward"), {22, 22}, Qt::white)));
    BtnPlayPartido = TransportButton(PanelPlayPartido, "BtnPlayPartido", 1, Btn22(43));
    BtnPausePartido = TransportButton(PanelPlayPartido, "BtnPausePartido", 1, Btn22(45));
    BtnForwardPartido = TransportButton(PanelPlayPartido, "BtnForwardPartido", 15,
                                        QIcon(Glyph(QStringLiteral("media-seek-forward"), {22, 22}, Qt::white)));
    // Play and pause are siblings sharing one place, and the stacking order decides which of them
    // is seen and clicked. Play starts in front.
    BtnPlayPartido->raise();

    PanelTrackBarPartido = Make<QFrame>(PanelVideoPartido, "PanelTrackBarPartido");
    PanelTrackBarPartido->setStyleSheet(QStringLiteral("QFrame#PanelTrackBarPartido{background:#202020;}"));
    GraficaPeriodosTiempo_Lumo = Make<QLabel>(PanelTrackBarPartido, "GraficaPeriodosTiempo_Lumo");
    // Without tracking, Qt reports moves only while a button is held, and hovering over the graph
    // could not reveal the strips.
    GraficaPeriodosTiempo_Lumo->setMouseTracking(true);
    // The marker is a child of the video panel, not of the seek strip, so code that places it must
    // add the strip's x to a position on the strip.
    PositionTrackBarPartido = Make<QLabel>(PanelVideoPartido, "PositionTrackBarPartido");
    PositionTrackBarPartido->setText(QStringLiteral("00:00"));
    PositionTrackBarPartido->setAlignment(Qt::AlignCenter);
    PositionTrackBarPartido->setStyleSheet(QStringLiteral("background:#E00000; color:white; font-size:9px;"));
    PositionTrackBarPartido->resize(kMarkerWidth, kSeekHeight);
    PositionTrackBarPartido->setCursor(Qt::SizeHorCursor);
    // A line one pixel wide that is kept under the middle of the marker; each move of the marker
    // has to move it too.
    Position2TrackBarPartido = Make<QFrame>(PanelVideoPartido, "Position2TrackBarPartido");
    Position2TrackBarPartido->setStyleSheet(QStringLiteral("background:#E00000;"));
    Position2TrackBarPartido->resize(1, kSeekHeight);
    PanelTrackBarPartido->hide();
    PositionTrackBarPartido->hide();
    Position2TrackBarPartido->hide();

    Panel_FotoPlay = Make<QFrame>(PanelVideoPartido, "Panel_FotoPlay");
    Image_FotoPlay = Make<QLabel>(Panel_FotoPlay, "Image_FotoPlay");
    Panel_FotoPlay->hide();

    LabelForward_X->setStyleSheet(QStringLiteral("background:rgba(0,0,0,150);") + white);
    LabelForward_X->setAlignment(Qt::AlignCenter);
    LabelForward_X->resize(96, 27);

    // The pop-up lies over the whole window.
    PanelVolSpeed = MakePanel(PanelLumo, "PanelVolSpeed", kPopupColour, kPopupColour);
    PanelVolSpeed->resize(26, 105);
    PanelVolSpeed->hide();
    // The pop-up's tag holds the mode it serves, volume or one of the two speeds.
    // PositionTrackBar_VolumenDrag reads it to decide what the knob changes.
    SetTag(PanelVolSpeed, 1);
    PanelTrackBar_Volumen = MakePanel(PanelVolSpeed, "PanelTrackBar_Volumen", QColor(0x30, 0x30, 0x30),
                                      QColor(0x30, 0x30, 0x30));
    PanelTrackBar_Volumen->setGeometry(4, 6, 19, 94);
    PositionTrackBar_Volumen = MakePanel(PanelTrackBar_Volumen, "PositionTrackBar_Volumen", Qt::white, Qt::white);
    // The knob moves only vertically, between 2 pixels from the top of the track and 2 from the
    // bottom: with a track of 94 and a knob of 10, its top runs from 2 to 82.
    PositionTrackBar_Volumen->setGeometry(2, 2, 15, 10);
    PositionTrackBar_Volumen->setCursor(Qt::SizeVerCursor);
    SpinEdit_SpeedVideo = Make<QDoubleSpinBox>(PanelLumo, "SpinEdit_SpeedVideo");
    SpinEdit_SpeedVideo->setRange(0.5, 2.5);
    SpinEdit_SpeedVideo->setSingleStep(0.5);
    SpinEdit_SpeedVideo->setDecimals(1);
    SpinEdit_SpeedVideo->setValue(1.0);
    SpinEdit_SpeedVideo->hide();

    // The scoreboard shows (Tag 1) with its second flag, whose height enters
    // the video's place; the enlarge button on the match title; F11.
    SetTag(PanelMarcador_Ppal, 1);
    PanelBanderaJ2_P = Make<QFrame>(PanelMarcador_Ppal, "PanelBanderaJ2_P");
    PanelBanderaJ2_P->resize(20, 20);
    BtnMaxVideo_VG_Objetivo = Make<QToolButton>(PanelTituloPartido, "BtnMaxVideo_VG_Objetivo");
    BtnMaxVideo_VG_Objetivo->setAutoRaise(true);
    BtnMaxVideo_VG_Objetivo->resize(18, 17);
    BtnMaxVideo_VG_Objetivo->setIconSize(QSize(14, 14));
    BtnMaxVideo_VG_Objetivo->setIcon(QIcon(Glyph(QStringLiteral("view-fullscreen"), {14, 14}, QColor(0x60, 0x60, 0x60))));
    BtnMaxVideo_VG_Objetivo->setToolTip(LangText[146]);
    BtnMaxVideo_VG_Objetivo->setFocusPolicy(Qt::NoFocus);
    connect(BtnMaxVideo_VG_Objetivo, &QToolButton::pressed, this, &TForm_Lumo::BtnMaxVideo_VG_ObjetivoMouseDown);
    Action_FullScream = new QAction(this);
    Action_FullScream->setObjectName(QStringLiteral("Action_FullScream"));
    Action_FullScream->setShortcut(QKeySequence(Qt::Key_F11));
    Action_FullScream->setShortcutContext(Qt::WindowShortcut);
    // The action sits in no menu here; adding it to the window is what makes its shortcut work.
    addAction(Action_FullScream);
    connect(Action_FullScream, &QAction::triggered, this, &TForm_Lumo::Action_FullScreamExecute);

    // One filter serves all the widgets below and tells them apart by pointer. A new control needs
    // both an entry in this list and a branch in VideoEvents::eventFilter.
    m_videoEvents = new VideoEvents(this);
    for (QWidget *w : {static_cast<QWidget *>(BtnPlayPartido), static_cast<QWidget *>(BtnPausePartido),
                       static_cast<QWidget *>(BtnForwardPartido), static_cast<QWidget *>(BtnAvanceLentoPartido),
                       static_cast<QWidget *>(BtnSonidoSI), static_cast<QWidget *>(PositionTrackBar_Volumen),
                       static_cast<QWidget *>(PositionTrackBarPartido), static_cast<QWidget *>(PanelVideoPartido),
                       static_cast<QWidget *>(GraficaPeriodosTiempo_Lumo), static_cast<QWidget *>(ImageCronograma1)})
        w->installEventFilter(m_videoEvents);
    // The panel needs tracking for the same reason as the graph: its hover moves arrive with no
    // button held.
    PanelVideoPartido->setMouseTracking(true);
}

void TForm_Lumo::ConnectVideoHandlers()
{
    ConnectMatchPlayer(VG_Partido0);
    InstallWindowWheel();
    ConnectClockHandlers();
}

// Wires one player to the window. Each lambda carries its own player, so the handlers can compare
// it with CurrentPlayer and ignore the others. Call it once per player: lambda connections are not
// checked for duplicates, and a second call would handle each click twice. A null player is
// skipped.
void TForm_Lumo::ConnectMatchPlayer(TVideoEngine *player)
{
    if (!player)
        return;
    connect(player, &TVideoEngine::OnMouseDown, this,
            [this, player](int, Qt::MouseButton button, Qt::KeyboardModifiers shift, int, int) {
                VG_Partido0MouseDown(player, button, shift);
            });
    connect(player, &TVideoEngine::OnMouseMove, this,
            [this, player](int, Qt::MouseButtons, Qt::KeyboardModifiers, int, int y) { VG_Partido0MouseMove(player, y); });
    connect(player, &TVideoEngine::OnMouseUp, this, [this] { VG_Partido0MouseUp(); });
    connect(player, &TVideoEngine::OnMouseWheel, this,
            [this, player](int, bool up, int, int) { VG_Partido0MouseWheel(player, up); });
    connect(player, &TVideoEngine::OnPlayerStateChanged, this,
            [this, player] { VG_Partido0PlayerStateChanged(player); });
    connect(player, &TVideoEngine::OnPlayerEndOfStream, this, [this, player] { VG_Partido0PlayerEndOfStream(player); });
    connect(player, &TVideoEngine::OnFrameProgress, this,
            [this, player](qint64 frame) { VG_Partido0FrameProgress(player, frame); });
    connect(player, &TVideoEngine::OnPlayerUpdateTrackbarPosition, this,
            [this, player](qint64 frame) { VG_Partido0PlayerUpdateTrackbarPosition(player, frame); });
}

// The list is gathered afresh on each call from the panel's direct children, so there is no
// separate register to keep in step. A player with another name prefix or another parent is missed
// by the muting and volume loops.
QList<TVideoEngine *> TForm_Lumo::AllMatchPlayers() const
{
    // Every match's player lives on the video panel, named after its match.
    QList<TVideoEngine *> players;
    for (TVideoEngine *p : PanelVideoPartido->findChildren<TVideoEngine *>(Qt::FindDirectChildrenOnly))
        if (p->objectName().startsWith(QLatin1String("VG_Partido")))
            players << p;
    return players;
}

// Mutes every match player first and then sets the current one to the argument. With true nothing
// is heard; with false only the current match is, so two matches cannot sound together.
void TForm_Lumo::MuteMatchPlayers(bool all)
{
    for (TVideoEngine *p : AllMatchPlayers())
        p->SetMuteAudioRendering(true);
    if (CurrentPlayer)
        CurrentPlayer->SetMuteAudioRendering(all);
}

// ---------------------------------------------------------------- transport

// The pause button over a transport button, in front, with its glyph.
static void CoverWithPause(TForm_Lumo *w, QToolButton *button)
{
    // The copied geometry is more than looks: BtnPausePartidoMouseDown compares it with the speed
    // buttons to learn which of them the pause button is covering.
    w->BtnPausePartido->setGeometry(button->geometry());
    w->BtnPausePartido->raise();
    w->BtnPausePartido->setIcon(Btn22(45));
}

// Any mouse button resets the mode and hides the still picture, but only the left one starts
// playback, at normal speed. Without a player or a loaded file nothing changes.
void TForm_Lumo::BtnPlayPartidoMouseDown(Qt::MouseButton button)
{
    if (!CurrentPlayer || CurrentPlayer->PlayerFileName().isEmpty())
        return;
    TrimWorkingSet();
    // Set before the player runs, because the playing state in mode 2 stretches the pause button
    // over the whole transport row.
    PlaybackMode = 1;
    Panel_FotoPlay->hide();
    if (!VolumeKnobDragging)
        PanelVolSpeed->hide();
    if (button == Qt::LeftButton) {
        // The speed goes back to 1.0 before the start, otherwise the player would go on at the
        // ratio the last speed button gave it.
        CurrentPlayer->SetPlayerSpeedRatio(1.0);
        LabelForward_X->hide();
        CurrentPlayer->RunPlayer();
        CoverWithPause(this, BtnPlayPartido);
        PanelVolSpeed->hide();
    }
    // A level above 0 means a row nested under another one; with a top row or no row selected the
    // title stays as it is.
    if (RichTreeNode *node = TreeView_Eventos->Selected(); node && node->Level() > 0)
        PanelTituloPartido->setText(LangText[9025]);
}

void TForm_Lumo::BtnPausePartidoMouseDown(Qt::MouseButton button)
{
    if (!CurrentPlayer)
        return;
    // While a faster or slower speed plays, the pause button stands over that
    // speed's button: a right press there is the speed button's own (pause
    // and its pop-up), not a pause that needs a second right press.
    if (button == Qt::RightButton)
        for (QToolButton *speed : {BtnForwardPartido, BtnAvanceLentoPartido})
            if (BtnPausePartido->geometry() == speed->geometry()) {
                // The speed button's handler does the pausing and toggles the pop-up, so this
                // method must return and not pause a second time.
                speed == BtnForwardPartido ? BtnForwardPartidoMouseDown(button)
                                           : BtnAvanceLentoPartidoMouseDown(button);
                return;
            }
    CurrentPlayer->PausePlayer();
    LabelForward_X->hide();
    if (CurrentPlayer->PlayerSpeedRatio() == 1.0)
        BtnPlayPartido->setIcon(Btn22(43));
}

namespace {
// What differs between the fast and the slow button, so that SpeedButtonDown can serve both: the
// button whose tag holds the speed, the pop-up mode, and the text put after the speed on the
// indicator.
struct SpeedButton {
    QToolButton *button;
    int mode;
    const char *tail;
};
} // namespace

// A right press pauses and toggles the speed pop-up; a left press plays at the speed in the
// button's tag with the sound off. Other buttons only reset the mode and hide the still picture.
static void SpeedButtonDown(TForm_Lumo *w, const SpeedButton &s, Qt::MouseButton button)
{
    if (!w->CurrentPlayer)
        return;
    w->PlaybackMode = 1;
    w->Panel_FotoPlay->hide();
    if (button == Qt::RightButton) {
        SetTag(w->PanelVolSpeed, s.mode);
        // The pause comes before the toggle because VG_Partido0PlayerStateChanged hides the pop-up
        // on a pause; done afterwards, it could close what was just opened.
        if (w->CurrentPlayer->PlayerState() != ps_Paused)
            w->CurrentPlayer->PausePlayer();
        w->ShowVolumeSpeedPopup(s.mode, 0);
        w->PanelVolSpeed->setVisible(!w->PanelVolSpeed->isVisible());
        w->PanelVolSpeed->raise();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    TrimWorkingSet();
    const int tag = TagOf(s.button);
    // Tag 15 gives 1.5 and tag 5 gives 0.5. Tag 10 gives exactly 1.0, the value tested further
    // down for normal speed.
    w->CurrentPlayer->SetPlayerSpeedRatio(tag / 10.0);
    // The sound goes off whatever the tag, even at 10. PlayerMuted has to change together with the
    // players, since the sound button decides from it whether its next press mutes or unmutes.
    w->PlayerMuted = true;
    w->MuteMatchPlayers(true);
    w->BtnSonidoSI->setIcon(Btn22(0));
    w->BtnSonidoSI->setToolTip(LangText[144]);
    w->CurrentPlayer->RunPlayer();
    CoverWithPause(w, s.button);
    w->PanelVolSpeed->hide();
    if (w->CurrentPlayer->PlayerSpeedRatio() != 1.0)
        w->ShowPlaybackIndicator(0, SpeedText(tag) + QLatin1String(s.tail));
    else
        w->LabelForward_X->hide();
}

void TForm_Lumo::BtnForwardPartidoMouseDown(Qt::MouseButton button)
{
    SpeedButtonDown(this, {BtnForwardPartido, FastMode, "x  >>>"}, button);
}

void TForm_Lumo::BtnAvanceLentoPartidoMouseDown(Qt::MouseButton button)
{
    SpeedButtonDown(this, {BtnAvanceLentoPartido, SlowMode, "x  >"}, button);
}

// A left press switches between muted and heard, starting from PlayerMuted. A right press toggles
// the volume pop-up, but only when the volume is above 10 and the current player is not muted.
void TForm_Lumo::BtnSonidoSIMouseDown(Qt::MouseButton button)
{
    if (!CurrentPlayer)
        return;
    SetTag(PanelVolSpeed, VolumeMode);
    const int volume = CurrentPlayer->AudioVolume();
    if (button == Qt::LeftButton) {
        if (PlayerMuted) {
            PlayerMuted = false;
            MuteMatchPlayers(false);
            // A negative answer means there is no glyph for this volume, and the button keeps the
            // icon it has.
            if (const int glyph = SoundOnGlyph(volume); glyph >= 0)
                BtnSonidoSI->setIcon(Btn22(glyph));
            BtnSonidoSI->setToolTip(LangText[143]);
        } else {
            PlayerMuted = true;
            MuteMatchPlayers(true);
            PanelVolSpeed->hide();
            BtnSonidoSI->setIcon(Btn22(50));
            BtnSonidoSI->setToolTip(LangText[144]);
        }
    } else if (button == Qt::RightButton && volume > 10 && !CurrentPlayer->MuteAudioRendering()) {
        // Turns the volume into a level from 0 to 10 for the tooltip: 65535 gives 10, 32768 gives
        // about 5.0001 and so 5. The knob itself is placed from the volume, not from this level.
        ShowVolumeSpeedPopup(VolumeMode, int(RoundHalfEven(volume * 10.0 / 65535.0)));
        PanelVolSpeed->setVisible(!PanelVolSpeed->isVisible());
        PanelVolSpeed->raise();
    }
}

// Places the pop-up, its knob and its tooltip for one mode but does not show it; the callers
// toggle the visibility afterwards. The level is used in volume mode alone, so the speed buttons
// pass 0.
void TForm_Lumo::ShowVolumeSpeedPopup(int mode, int level)
{
    SetTag(PanelVolSpeed, mode);
    QWidget *knob = PositionTrackBar_Volumen;
    const int trackHeight = PanelTrackBar_Volumen->height();
    if (mode == VolumeMode) {
        // Centred under the sound button, its top 2 pixels into the button.
        const QPoint at = BtnSonidoSI->mapTo(PanelLumo, QPoint(0, 0));
        // With the sizes from CreateVideoControls, a button 32 wide and a pop-up 26 wide, the
        // pop-up starts 16 - 13 = 3 pixels right of the button's left edge. Coordinates are those
        // of PanelLumo, its parent.
        PanelVolSpeed->move(at.x() + BtnSonidoSI->width() / 2 - PanelVolSpeed->width() / 2,
                            at.y() + BtnSonidoSI->height() - 2);
        PanelVolSpeed->raise();
        knob->setToolTip(LangText[148] + QStringLiteral(": ") + QString::number(level));
        const int volume = CurrentPlayer ? CurrentPlayer->AudioVolume() : 0;
        knob->move(knob->x(), VolumeKnobTop(volume, trackHeight, knob->height()));
        // At 10 or below the icon is left alone.
        if (volume >= 11)
            BtnSonidoSI->setIcon(Btn22(KnobVolumeGlyph(volume)));
        return;
    }
    // Any mode other than volume and slow is taken as the fast one.
    QToolButton *button = mode == SlowMode ? BtnAvanceLentoPartido : BtnForwardPartido;
    // Centred over the button and standing on the transport strip, so the
    // button stays free for the right click that closes the pop-up.
    const QPoint at = button->mapTo(PanelLumo, QPoint(0, 0));
    const QPoint strip = PanelPlayPartido->mapTo(PanelLumo, QPoint(0, 0));
    PanelVolSpeed->move(at.x() + button->width() / 2 - PanelVolSpeed->width() / 2 + 3,
                        strip.y() - PanelVolSpeed->height());
    const int tag = TagOf(button);
    knob->setToolTip(LangText[149] + QStringLiteral(": ") + SpeedText(tag) + u'x');
    // A negative top means the track has no place for this tag, and the knob stays where it was.
    if (const int top = SpeedKnobTop(mode, tag); top >= 0)
        knob->move(knob->x(), top);
}

// Starts a knob drag. The grab offset is kept so that the knob does not jump to put its top edge
// under the pointer. The flag must be set, because VideoEvents passes moves on only while it is
// true.
void TForm_Lumo::PositionTrackBar_VolumenPress(const QPoint &grabbedAt)
{
    m_knobGrabY = grabbedAt.y();
    VolumeKnobDragging = true;
    // With the mouse grabbed, moves still arrive when the pointer leaves the narrow knob.
    // PositionTrackBar_VolumenRelease has to give it back.
    PositionTrackBar_Volumen->grabMouse();
}

void TForm_Lumo::PositionTrackBar_VolumenDrag(int pointerY)
{
    QWidget *knob = PositionTrackBar_Volumen;
    const int trackHeight = PanelTrackBar_Volumen->height();
    // The knob's new top within the track: with the pointer at 50 on the track and the knob
    // grabbed 4 pixels below its top, it is 46.
    const int top = PanelTrackBar_Volumen->mapFrom(this, QPoint(0, pointerY)).y() - m_knobGrabY;
    // A position past either end is dropped, not held to the limit, so the knob keeps its last
    // accepted place and nothing else is updated.
    if (top < 2 || top > trackHeight - knob->height() - 2)
        return;
    knob->move(knob->x(), top);
    const int mode = TagOf(PanelVolSpeed);
    if (mode == VolumeMode) {
        if (!CurrentPlayer)
            return;
        const KnobVolume v = VolumeAtKnobTop(top, trackHeight, knob->height());
        try {
            CurrentPlayer->SetAudioVolume(v.volume);
            // The other matches get the same volume, so switching to one of them does not change
            // the loudness. They stay silent, as MuteMatchPlayers below mutes all but the current
            // one.
            for (TVideoEngine *p : AllMatchPlayers())
                p->SetAudioVolume(v.volume);
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Exception: VOLM4336 ") + QString::fromLocal8Bit(e.what()));
        }
        knob->setToolTip(LangText[148] + QStringLiteral(": ") + QString::number(v.level));
        BtnSonidoSI->setIcon(Btn22(KnobVolumeGlyph(v.volume)));
        // Dragging down to volume 0 counts as muting, and any volume from 1 up also lifts a mute
        // set earlier by the sound button or a speed button.
        PlayerMuted = v.volume < 1;
        MuteMatchPlayers(PlayerMuted);
        BtnSonidoSI->setToolTip(LangText[PlayerMuted ? 144 : 143]);
        return;
    }
    LabelForward_X->show();
    LabelForward_X->raise();
    QToolButton *button = mode == SlowMode ? BtnAvanceLentoPartido : BtnForwardPartido;
    // Zero means no speed belongs to this position, and the button keeps its tag. Only the tag
    // changes here: the player takes the new speed at the next left press on that button.
    if (const int tag = SpeedTagAtKnobTop(mode, top))
        SetTag(button, tag);
    const QString text = SpeedText(TagOf(button)) + u'x';
    LabelForward_X->setText(text);
    knob->setToolTip(LangText[149] + QStringLiteral(": ") + text);
}

void TForm_Lumo::PositionTrackBar_VolumenRelease()
{
    PositionTrackBar_Volumen->releaseMouse();
    // The label was only a preview of the speed during the drag. In volume mode the drag did not
    // show it.
    LabelForward_X->hide();
    VolumeKnobDragging = false;
}

// ---------------------------------------------------------------- seek strip

void TForm_Lumo::PlaceSeekMarker(qint64 frame)
{
    // Puts the marker and its line where the given frame lies on the strip. The strip's own x is
    // added as both are children of the video panel: with the strip at x 0 and a left of 100, the
    // marker 40 wide stands at 100 and the line at 120. Heights are kept.
    if (!CurrentPlayer)
        return;
    const int left = SeekMarkerLeft(frame, CurrentPlayer->PlayerFrameCount(), PanelTrackBarPartido->width(),
                                    PositionTrackBarPartido->width());
    PositionTrackBarPartido->move(PanelTrackBarPartido->x() + left, PositionTrackBarPartido->y());
    Position2TrackBarPartido->move(PositionTrackBarPartido->x() + PositionTrackBarPartido->width() / 2,
                                   Position2TrackBarPartido->y());
}

void TForm_Lumo::VG_Partido0PlayerUpdateTrackbarPosition(TVideoEngine *player, qint64 frame)
{
    // Another match's player (muted and hidden) never moves this strip.
    if (player != CurrentPlayer || !CurrentPlayer || CurrentPlayer->PlayerFileName().isEmpty() || SeekMarkerDragging)
        return;
    PlaceSeekMarker(CurrentPlayer->PlayerFramePosition());
    PositionTrackBarPartido->setText(FrameToMatchClockText(frame, CurrentPlayer, 2, PositionTrackBarPartido->text()));
    UpdateTimelinePositionMarker(1);
}

void TForm_Lumo::PositionTrackBarPartidoPress(int grabX)
{
    PlaybackMode = 1;
    // Noted before the pause below, which would otherwise hide that the video was playing.
    // PositionTrackBarPartidoRelease uses it to resume.
    m_seekWasPlaying = CurrentPlayer && CurrentPlayer->PlayerState() == ps_Playing;
    if (CurrentPlayer && CurrentPlayer->PlayerState() != ps_Paused)
        CurrentPlayer->PausePlayer();
    if (auto *mark = findChild<QWidget *>(QStringLiteral("MarcadorCronoG1_EventoActual")))
        mark->hide();
    m_seekGrabX = grabX;
    // Set after PausePlayer, because the paused state clears this flag in
    // VG_Partido0PlayerStateChanged.
    SeekMarkerDragging = true;
    PositionTrackBarPartido->grabMouse();
}

void TForm_Lumo::PositionTrackBarPartidoDrag(int windowX)
{
    // The marker follows the pointer where it was grabbed, held to the strip
    // (a pointer past either end leaves it at that end).
    const int span = PanelTrackBarPartido->width() - PositionTrackBarPartido->width() + 1;
    const int stripX = PanelTrackBarPartido->mapFrom(this, QPoint(windowX, 0)).x();
    // For a strip of 800 and a marker of 40 the range is 0 to 761. The inner max keeps the upper
    // bound from falling below 0 on a strip narrower than the marker, where std::clamp would have
    // undefined behaviour.
    const int left = std::clamp(stripX - m_seekGrabX, 0, std::max(0, span));
    PositionTrackBarPartido->move(PanelTrackBarPartido->x() + left, PositionTrackBarPartido->y());
    Position2TrackBarPartido->move(PositionTrackBarPartido->x() + PositionTrackBarPartido->width() / 2,
                                   Position2TrackBarPartido->y());
    // During the drag only the clock text and the timeline marker follow; the player is moved
    // once, at the release. Without a frame rate the marker still moves, but its text stays.
    if (CurrentPlayer && CurrentPlayer->PlayerFrameRate() > 0) {
        const qint64 frame = SeekMarkerFrame(left, CurrentPlayer->PlayerFrameCount(), PanelTrackBarPartido->width(),
                                             PositionTrackBarPartido->width());
        PositionTrackBarPartido->setText(FrameToMatchClockText(frame, CurrentPlayer, 2, PositionTrackBarPartido->text()));
        UpdateTimelinePositionMarker(2);
    }
}

// Ends the drag, moves the player to the marker's place, brings the match sheet and the period
// graph in line with it, and resumes playback if the press had interrupted it.
void TForm_Lumo::PositionTrackBarPartidoRelease()
{
    PositionTrackBarPartido->releaseMouse();
    SeekMarkerDragging = false;
    Panel_FotoPlay->hide();
    if (CurrentPlayer) {
        // Takes off the strip's x that PlaceSeekMarker and the drag added, which gives the
        // position on the strip again.
        const int left = PositionTrackBarPartido->x() - PanelTrackBarPartido->x();
        CurrentPlayer->SetPlayerFramePosition(SeekTarget(left, CurrentPlayer->PlayerFrameCount(),
                                                         PanelTrackBarPartido->width(), PositionTrackBarPartido->width()));
        // The position is read back from the player, so the row chosen follows where the player
        // says it is and not the frame that was asked for.
        SelectMatchSheetRowAtFrame(CurrentPlayer->PlayerFramePosition());
    }
    DrawPeriodGraph(0, GraficaPeriodosTiempo_Lumo, CurrentPlayer);
    if (WorkArea != 10)
        ActivateWorkArea(10);
    if (MainWindow())
        MainWindowWidget()->setFocus();
    // Resumed last, once the seek and the work area are settled.
    if (m_seekWasPlaying && CurrentPlayer)
        CurrentPlayer->RunPlayer();
    m_seekWasPlaying = false;
}

// ---------------------------------------------------------------- mouse on the video

void TForm_Lumo::VG_Partido0MouseDown(TVideoEngine *player, Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    // A plain click with any button toggles between playing and paused. With Shift, the left
    // button goes back and the right one forward: a single frame when paused, a skip when playing.
    if (!CurrentPlayer || player != CurrentPlayer)
        return;
    // Work area 5 is the one the click comes from, before the video takes over.
    const int areaBefore = WorkArea;
    if (WorkArea != 10)
        ActivateWorkArea(10);
    if (!(shift & Qt::ShiftModifier)) {
        if (CurrentPlayer->PlayerState() == ps_Playing)
            CurrentPlayer->PausePlayer();
        else if (CurrentPlayer->PlayerState() == ps_Paused)
            CurrentPlayer->RunPlayer();
        return;
    }
    if ((button != Qt::LeftButton && button != Qt::RightButton) || !AnalysisWindowInFront() || ModalBoxOpen)
        return;
    const int step = button == Qt::LeftButton ? -1 : 1;
    // The transport strip is disabled while the step runs and must be enabled again below, so no
    // return may be added in between.
    PanelPlayPartido->setEnabled(false);
    // A Shift click that comes from work area 5 has already switched to area 10 above and does no
    // more than that.
    if (!CurrentPlayer->PlayerFileName().isEmpty() && CurrentPlayer->PlayerFrameRate() > 0 && areaBefore != 5) {
        if (CurrentPlayer->PlayerState() == ps_Paused)
            CurrentPlayer->SetPlayerFramePosition(CurrentPlayer->PlayerFramePosition() + step);
        else if (CurrentPlayer->PlayerState() == ps_Playing)
            ShowSkipOverlay(CurrentPlayer, 5 * step, 1, CurrentPlayer->PlayerFrameCount() - 1);
    }
    PanelPlayPartido->setEnabled(true);
}

void TForm_Lumo::VG_Partido0MouseMove(TVideoEngine *player, int y)
{
    if (player != CurrentPlayer)
        return;
    if (VideoFullScreen) {
        // Full screen shows the top bar only near the upper edge: with a bar 32 high, for y below
        // 64. The transport strip and seek marker are hidden there.
        const bool near = y < 2 * PanelBotonesPartido->height();
        PanelBotonesPartido->setVisible(near);
        if (near)
            PanelBotonesPartido->raise();
        if (PanelPlayPartido->isVisible()) {
            PanelPlayPartido->hide();
            PositionTrackBarPartido->hide();
            Position2TrackBarPartido->hide();
        }
    } else {
        if (WorkArea != 10)
            ActivateWorkArea(10);
        // Skipped once the transport strip is up, so ordinary moves do not show and raise
        // everything again. A visible report window or a floating panel keeps the strips away.
        if (PanelPlayPartido->isHidden() && !ReportWindowVisible() && FloatingPanelMode == 0) {
            // The optional lets the lock be taken only when paused and still last over the whole
            // loop; it is released at the end of this block.
            std::optional<RedrawLockGuard> lock;
            if (CurrentPlayer && CurrentPlayer->PlayerState() == ps_Paused)
                lock.emplace(LockOwner(), 256, this);
            // Each widget is raised over the ones before it, so the order matters: the line must
            // come after the strip, and the marker last, on top of both.
            for (QWidget *w : {static_cast<QWidget *>(PanelPlayPartido), static_cast<QWidget *>(PanelBotonesPartido),
                               static_cast<QWidget *>(PanelTrackBarPartido),
                               static_cast<QWidget *>(Position2TrackBarPartido),
                               static_cast<QWidget *>(PositionTrackBarPartido)}) {
                w->show();
                w->raise();
            }
        }
    }
    // Moving over the picture closes the pop-up, except during a knob drag, when it has to stay
    // under the hand.
    if (!VolumeKnobDragging)
        PanelVolSpeed->hide();
}

// The same reveal for moves over the period graph and the video panel itself, called by
// VideoEvents. It tests the position line to see whether the strips are already up.
void TForm_Lumo::GraficaPeriodosTiempo_LumoMouseMove()
{
    if (WorkArea != 10)
        ActivateWorkArea(10);
    if (Position2TrackBarPartido->isVisible() || ReportWindowVisible() || FloatingPanelMode != 0)
        return;
    std::optional<RedrawLockGuard> lock;
    if (CurrentPlayer && CurrentPlayer->PlayerState() == ps_Paused)
        lock.emplace(LockOwner(), 256, this);
    // As in VG_Partido0MouseMove, the line and then the marker come last to lie above the strip.
    for (QWidget *w : {static_cast<QWidget *>(PanelBotonesPartido), static_cast<QWidget *>(PanelPlayPartido),
                       static_cast<QWidget *>(PanelTrackBarPartido), static_cast<QWidget *>(Position2TrackBarPartido),
                       static_cast<QWidget *>(PositionTrackBarPartido)}) {
        w->show();
        w->raise();
    }
}

// A panel drag can end over the picture, and the player then gets the release.
void TForm_Lumo::VG_Partido0MouseUp()
{
    FinishPanelDrag();
}

// The wheel steps a paused video by one frame, up for the next and down for the previous; in any
// other state it does nothing.
void TForm_Lumo::VG_Partido0MouseWheel(TVideoEngine *player, bool directionUp)
{
    if (player != CurrentPlayer || !CurrentPlayer || CurrentPlayer->PlayerState() != ps_Paused)
        return;
    CurrentPlayer->SetPlayerFramePosition(CurrentPlayer->PlayerFramePosition() + (directionUp ? 1 : -1));
}

// ---------------------------------------------------------------- player state

void TForm_Lumo::VG_Partido0PlayerStateChanged(TVideoEngine *player)
{
    if (player != CurrentPlayer || !CurrentPlayer)
        return;
    // A stop, a pause and the end of the stream all need the play button back in front, so they
    // share one handler.
    auto playToFront = [this] { VG_Partido0PlayerEndOfStream(CurrentPlayer); };
    const double ratio = CurrentPlayer->PlayerSpeedRatio();
    switch (CurrentPlayer->PlayerState()) {
    case ps_Stopped:
        PlaybackMode = 1;
        playToFront();
        Timer_TiempoCompeticion->stop();
        LabelForward_X->hide();
        break;
    case ps_Paused:
        // A pause at another speed leaves the speed label to whoever caused it;
        // BtnPausePartidoMouseDown hides it itself.
        if (ratio == 1.0)
            LabelForward_X->hide();
        PlaybackMode = 1;
        BtnPlayPartido->setEnabled(true);
        playToFront();
        PanelVolSpeed->hide();
        Timer_TiempoCompeticion->stop();
        SeekMarkerDragging = false;
        // In full screen a pause triggers the action that shows the variables panel, if the window
        // has one, unless the button's tag is 3 or floating mode 4 is on.
        if (VideoFullScreen && TagOf(BtnFrIniJug) != 3 && FloatingPanelMode != 4)
            if (auto *show = findChild<QAction *>(QStringLiteral("Action_MostrarPanelVariables")))
                show->trigger();
        break;
    case ps_Playing:
        if (FloatingPanelMode != 4) {
            PanelVideoPartido->raise();
            FloatingPanelMode = 0;
        }
        // Tag 3 holds back the panel triggered on a pause. Starting playback turns it to 1, so the
        // hold lasts only until the next play.
        if (TagOf(BtnFrIniJug) == 3)
            SetTag(BtnFrIniJug, 1);
        // However playback started (the picture, a key, a skip, an event's
        // clip), the pause button stands over the button of the speed playing.
        CoverWithPause(this, ratio == 1.0  ? BtnPlayPartido
                             : ratio > 1.0 ? BtnForwardPartido
                                           : BtnAvanceLentoPartido);
        if (auto *b = findChild<QWidget *>(QStringLiteral("BtnPauseJugada")))
            b->raise();
        if (PlaybackMode == 2) {
            // Mode 2 widens the pause button from the left edge of the slow button to the right
            // edge of the fast one: at x 100 and 164, each 32 wide, it becomes 96 wide. This must
            // follow CoverWithPause, which resets the geometry.
            BtnPausePartido->move(BtnAvanceLentoPartido->x(), BtnPausePartido->y());
            BtnPausePartido->resize(BtnForwardPartido->x() + BtnForwardPartido->width() - BtnAvanceLentoPartido->x(),
                                    BtnPausePartido->height());
        }
        if (ratio != 1.0) {
            if (ratio < 1.0) {
                LabelForward_X->setText(SpeedText(TagOf(BtnAvanceLentoPartido)) + QStringLiteral("x  >"));
            } else {
                // Writes the real ratio back to the fast button, 2.0 as 20, so its next left press
                // repeats the speed now playing.
                SetTag(BtnForwardPartido, int(RoundHalfEven(ratio * 10)));
                LabelForward_X->setText(SpeedText(TagOf(BtnForwardPartido)) + QStringLiteral("x  >>>"));
            }
            LabelForward_X->show();
            LabelForward_X->raise();
            // Paints the label at once and does not wait for the event loop.
            LabelForward_X->repaint();
        }
        Timer_TiempoCompeticion->start();
        SeekMarkerDragging = false;
        break;
    default:
        break;
    }
    // Runs after each state of the current player, including those the switch does not handle.
    SyncClipBarToPlayback();
}

// Puts play in front of pause, here and on the clip bar if its buttons exist. The pause button
// keeps its geometry, only its place in the stack changes.
void TForm_Lumo::VG_Partido0PlayerEndOfStream(TVideoEngine *player)
{
    if (player != CurrentPlayer)
        return;
    BtnPlayPartido->raise();
    BtnPausePartido->lower();
    if (auto *b = findChild<QWidget *>(QStringLiteral("BtnPlayJugada")))
        b->raise();
    if (auto *b = findChild<QWidget *>(QStringLiteral("BtnPauseJugada")))
        b->lower();
}
