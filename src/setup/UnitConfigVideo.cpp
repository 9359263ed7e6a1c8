// The set-up window's preview player and the video page: the panel shared
// by the video and times pages (and the browser) with its position bar and
// transport, the match video's choice and properties, its picture and sound.
#include "setup/UnitConfig.h"
#include "platform/SafeNames.h"
#include "setup/UnitConfigParts.h"
#include "setup/SetupRules.h"
#include "setup/VideoPageRules.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/VideoFileFilter.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "reports/UnitInformes.h"
#include "app/ProgramState.h"
#include "teams/TeamSeasonText.h"
#include "teams/Unit_DATOS.h"
#include "widgets/Glyphs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QFrame>
#include <QLabel>

#include <algorithm>
#include <memory>

using namespace ConfigParts;

namespace {
// Height in pixels of the caption bars, and also the side of the square buttons that
// LayoutVideoPanel puts in the preview's caption, so changing it resizes both.
constexpr int kCaptionHeight = 20;
const QColor kKnob(0xB9, 0xB9, 0xB9);         // $00B9B9B9
const QColor kKnobDragged(0x80, 0x80, 0x80);
const QColor kTrack(0x40, 0x40, 0x40);
const QColor kGlyph(0xE0, 0xE0, 0xE0);


// The style rule is bound to the knob's object name, so the knob must have its name before it is
// painted; a rule for another name would match nothing. Each call replaces the whole style sheet,
// which is how a drag swaps the grey and back.
void PaintKnob(QFrame *knob, const QColor &colour)
{
    knob->setStyleSheet(QStringLiteral("QFrame#%1{background:%2; border:1px solid #808080;}")
                            .arg(knob->objectName(), colour.name()));
}

// The pictures belong to the report window, so without Form_Informe1 the icon is empty. The hover
// handlers ask again at each enter and leave, so a button built too early gets its picture once
// the pointer passes over it.
QIcon ReportGlyph(int image)
{
    return Form_Informe1 ? QIcon(ReportButtonGlyph(image)) : QIcon();
}

// A caption and its value, one row of a properties panel. The caption column
// is as wide as the longest caption of the panel (at least 130 pixels), so that
// no language's caption is cut; the value takes the rest of the row.
QLabel *MakeValueRow(QWidget *panel, const char *name, const QString &caption, int captionWidth, int top)
{
    // The row has 8 pixels at the left, 4 between the labels and 8 at the right. In a panel 340
    // wide with a caption column of 130, the value starts at 142 and is 190 wide, ending at 332.
    auto *c = new QLabel(caption, panel);
    c->setGeometry(8, top, captionWidth, 20);
    auto *v = MakeNamed<QLabel>(panel, name);
    v->setGeometry(8 + captionWidth + 4, top, panel->width() - captionWidth - 20, 20);
    QFont f = v->font();
    f.setBold(true);
    v->setFont(f);
    return v;
}
} // namespace

// ---------------------------------------------------------------- building

void TFormConfig::BuildVideoPanel()
{
    // The panel is a child of the form and not of a page, because several pages share it. Whoever
    // places it over a page must therefore add the positions of the page and of Panel_NuevoLumo.
    // The geometry given here only serves until a page's layout method sets its own.
    Panel_VideoConfig = MakeFlatPanel(this, "Panel_VideoConfig", Qt::black, QColor(0x5A, 0x5A, 0x5A));
    Panel_VideoConfig->setGeometry(10, 60, 400, 300);
    Panel_VideoConfig->hide();
    Panel2_VideoConfig = MakeCaption(Panel_VideoConfig, "Panel2_VideoConfig", LangText[2507]);
    BtnMaxFormVideo = MakeNamed<QToolButton>(Panel2_VideoConfig, "BtnMaxFormVideo");
    Btn_VerVideo_SI = MakeNamed<QToolButton>(Panel2_VideoConfig, "Btn_VerVideo_SI");
    Btn_VerVideo_NO = MakeNamed<QToolButton>(Panel2_VideoConfig, "Btn_VerVideo_NO");
    Btn_VerVideo_SI->setToolTip(LangText[9773]);
    Btn_VerVideo_NO->setToolTip(LangText[9774]);
    for (QToolButton *b : {BtnMaxFormVideo, Btn_VerVideo_SI, Btn_VerVideo_NO}) {
        b->setAutoRaise(true);
        b->hide();
    }
    BtnMaxFormVideo->setIcon(QIcon(Glyph(QStringLiteral("view-fullscreen"), QSize(16, 16), Qt::white)));
    BtnMaxFormVideo->setToolTip(LangText[147]);
    connect(BtnMaxFormVideo, &QToolButton::clicked, this, &TFormConfig::BtnMaxFormVideoClick);

    // The viewer: the player over it; with no video a click on it asks for one.
    Panel_VisorVideoConfig = MakeFlatPanel(Panel_VideoConfig, "Panel_VisorVideoConfig", Qt::black, Qt::black);
    Panel_VisorVideoConfig->setCursor(Qt::PointingHandCursor);
    // ShowNoVideo hides the engine that covers this panel, and clicks then land here. The test on
    // Panel_NuevoLumo keeps the browser's preview from opening the file dialog.
    OnEventDo(Panel_VisorVideoConfig, QEvent::MouseButtonRelease, [this] {
        if (Panel_NuevoLumo->isVisible())
            BtnCargarVideoClick();
    });
    VG_ConfigVideo = MakeNamed<TVideoEngine>(Panel_VisorVideoConfig, "VG_ConfigVideo");
    connect(VG_ConfigVideo, &TVideoEngine::OnClick, this, &TFormConfig::VG_ConfigVideoClick);
    connect(VG_ConfigVideo, &TVideoEngine::OnMouseDown, this,
            [this](int, Qt::MouseButton button, Qt::KeyboardModifiers shift, int, int) {
                VG_ConfigVideoMouseDown(button, shift);
            });
    connect(VG_ConfigVideo, &TVideoEngine::OnMouseWheel, this,
            [this](int, bool up, int, int) { VG_ConfigVideoMouseWheel(up); });
    connect(VG_ConfigVideo, &TVideoEngine::OnPlayerStateChanged, this,
            [this](TPlayerState, TPlayerState now) { VG_ConfigVideoPlayerStateChanged(now); });
    connect(VG_ConfigVideo, &TVideoEngine::OnPlayerUpdateTrackbarPosition, this,
            &TFormConfig::VG_ConfigVideoPlayerUpdateTrackbarPosition);
    connect(VG_ConfigVideo, &TVideoEngine::OnFrameProgress, this, &TFormConfig::VG_ConfigVideoFrameProgress);
    LabelForward_XConfig = MakeNamed<QLabel>(Panel_VisorVideoConfig, "LabelForward_XConfig");
    LabelForward_XConfig->setAlignment(Qt::AlignCenter);
    LabelForward_XConfig->hide();
    // Holds back the 5-second skip of a mouse press. Starting a running timer begins its wait
    // again, so presses less than half a second apart end in a single seek, made by
    // Timer_Ir_Al_FrameTimer.
    Timer_Ir_Al_Frame = new QTimer(this);
    Timer_Ir_Al_Frame->setObjectName(QStringLiteral("Timer_Ir_Al_Frame"));
    Timer_Ir_Al_Frame->setInterval(500);
    Timer_Ir_Al_Frame->setSingleShot(true);
    connect(Timer_Ir_Al_Frame, &QTimer::timeout, this, &TFormConfig::Timer_Ir_Al_FrameTimer);

    // Position bar: a click on the bar seeks there; the knob is dragged.
    PanelTrackBar_ConfigVideo = MakeFlatPanel(Panel_VideoConfig, "PanelTrackBar_ConfigVideo", kTrack, kTrack);
    PositionTrackBar_ConfigVideo = MakeNamed<QFrame>(PanelTrackBar_ConfigVideo, "PositionTrackBar_ConfigVideo");
    PaintKnob(PositionTrackBar_ConfigVideo, kKnob);
    PositionTrackBar_ConfigVideo->setGeometry(2, 2, 10, 10);
    MakeKnobDraggable(
        PositionTrackBar_ConfigVideo, PanelTrackBar_ConfigVideo,
        [this](int left) {
            // Strictly inside by the proportion; the ends to the first and the
            // last frame but one.
            PositionTrackBar_ConfigVideo->move(left, PositionTrackBar_ConfigVideo->y());
            // The drag has set PositionDragging, so this call leaves the knob where the pointer
            // put it and only brings the time marker along.
            PlacePositionKnob();
            UpdatePeriodCaption();
            DrawTimeReferenceGraph();
            if (const auto frame = FrameForKnobLeft(left, PanelTrackBar_ConfigVideo->width(),
                                                    PositionTrackBar_ConfigVideo->width(),
                                                    VG_ConfigVideo->PlayerFrameCount()))
                VG_ConfigVideo->SetPlayerFramePosition(*frame);
        },
        [this] {
            // Answers whether a drag may start. Without a video on show the knob goes back to its
            // leftmost place, 2, and the refusal keeps MakeKnobDraggable from sending any move.
            FCB_Ref_PeriodoX->hide();
            if (!HasVideo() || !VG_ConfigVideo->isVisible()) {
                PositionTrackBar_ConfigVideo->move(2, PositionTrackBar_ConfigVideo->y());
                return false;
            }
            // The picture must stand still while the knob chooses the frame. The release does not
            // start it again, so a drag leaves the video paused.
            if (VG_ConfigVideo->PlayerState() != ps_Paused)
                VG_ConfigVideo->PausePlayer();
            // While this is set the player's position updates do not move the knob, which would
            // otherwise jump between the pointer and the playing frame. The tag counts those
            // updates from zero, so that VG_ConfigVideoPlayerUpdateTrackbarPosition can end a drag
            // that lost its release.
            PositionDragging = true;
            SetTag(PositionTrackBar_ConfigVideo, 0);
            return true;
        },
        [this] { PositionDragging = false; });
    // The knob's place is a proportion of the track's width, so a new width needs it worked out
    // again from the current frame.
    OnEventDo(PanelTrackBar_ConfigVideo, QEvent::Resize, [this] { PlacePositionKnob(); });

    // Control row: rewind at the left, fast forward at the right, play and
    // pause sharing the space between.
    PanelControlesConfigVideo = MakeFlatPanel(Panel_VideoConfig, "PanelControlesConfigVideo", QColor(0x30, 0x30, 0x30),
                                              QColor(0x30, 0x30, 0x30));
    BtnPlayConfigVideo = MakeNamed<QToolButton>(PanelControlesConfigVideo, "BtnPlayConfigVideo");
    BtnPauseConfigVideo = MakeNamed<QToolButton>(PanelControlesConfigVideo, "BtnPauseConfigVideo");
    BtnForwardConfigVideo = MakeNamed<QToolButton>(PanelControlesConfigVideo, "BtnForwardConfigVideo");
    BtnRewindConfigVideo = MakeNamed<QToolButton>(PanelControlesConfigVideo, "BtnRewindConfigVideo");
    // Each button with its picture and its handler, so that the loop below sets up the four alike.
    const struct {
        QToolButton *button;
        const char *glyph;
        void (TFormConfig::*handler)();
    } transport[] = {{BtnPlayConfigVideo, "media-playback-start", &TFormConfig::BtnPlayConfigVideoClick},
                     {BtnPauseConfigVideo, "media-playback-pause", &TFormConfig::BtnPauseConfigVideoClick},
                     {BtnForwardConfigVideo, "media-seek-forward", &TFormConfig::BtnForwardConfigVideoClick},
                     {BtnRewindConfigVideo, "media-seek-backward", &TFormConfig::BtnRewindConfigVideoClick}};
    for (const auto &t : transport) {
        t.button->setAutoRaise(true);
        t.button->setIcon(QIcon(Glyph(QLatin1String(t.glyph), QSize(16, 16), kGlyph)));
        connect(t.button, &QToolButton::clicked, this, t.handler);
    }
    BtnPauseConfigVideo->hide();
    OnEventDo(PanelControlesConfigVideo, QEvent::Resize, [this] { LayoutControlRow(); });
    // LayoutVideoPanel ends in PlaceTimeMarker, which uses Marcador_FijTiempos; that marker has to
    // exist by the time a resize of this panel is handled.
    OnEventDo(Panel_VideoConfig, QEvent::Resize, [this] { LayoutVideoPanel(); });

    BuildVideoPage();
    BuildTimesPage();
}

// Shared by the position bar, the picture knobs and the volume. This method only works out the new
// left edge: `moved` must itself move the knob and apply the value. `pressed` may be empty, and
// then a drag starts at once; if it returns false no drag starts. `released` may be empty too.
void TFormConfig::MakeKnobDraggable(QFrame *knob, QFrame *track, std::function<void(int)> moved,
                                    std::function<bool()> pressed, std::function<void()> released)
{
    // The knob lets its presses through to its track. A press on the knob
    // starts a drag: while the button is held, each move within the track
    // puts the knob's centre under the pointer (kept inside the track's
    // ends) and tells `moved`; the release ends it and tells `released`. The
    // drag runs in the event loop, so the video and the timers go on meanwhile.
    knob->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The three handlers below hold copies of their captures, so a plain bool would give each its
    // own. The shared pointer gives them one flag, which lives as long as they do.
    auto dragging = std::make_shared<bool>(false);
    OnEvent(track, QEvent::MouseButtonPress, [=, this](QEvent *e) {
        // As the knob lets the mouse through, x counts from the track's left edge, the same origin
        // as knob->x(), and the two can be compared directly.
        const int x = qRound(static_cast<QMouseEvent *>(e)->position().x());
        // Only the position bar treats a press beside the knob differently. On the other tracks a
        // press anywhere starts a drag, but the value changes only with the first move, which
        // brings the knob under the pointer.
        const bool onKnob = x >= knob->x() && x < knob->x() + knob->width();
        // The position bar seeks by a click away from its knob.
        if (track == PanelTrackBar_ConfigVideo && !onKnob) {
            PanelTrackBar_ConfigVideoMouseDown(x);
            return true;
        }
        // A refused press is still reported as handled, but the flag stays false, so the moves and
        // the release that follow it are ignored.
        if (pressed && !pressed())
            return true;
        *dragging = true;
        PaintKnob(knob, kKnobDragged);
        return true;
    });
    OnEvent(track, QEvent::MouseMove, [=, this](QEvent *e) {
        if (!*dragging)
            return false;
        // While the button is held Qt goes on sending moves from outside the track. Those are
        // dropped, and the knob waits where the last move inside left it.
        const int x = qRound(static_cast<QMouseEvent *>(e)->position().x());
        if (x < 0 || x >= track->width())
            return true;
        // On a track 200 wide with a knob of 10, a pointer at 100 gives a left edge of 95, one at
        // 1 gives 2 and one at 199 gives 188. The inner maximum keeps the upper bound from falling
        // below 2 on a track narrower than 14, since std::clamp needs its bounds in order.
        moved(std::clamp(x - knob->width() / 2, 2, std::max(2, track->width() - knob->width() - 2)));
        return true;
    });
    OnEvent(track, QEvent::MouseButtonRelease, [=](QEvent *) {
        if (!*dragging)
            return false;
        *dragging = false;
        PaintKnob(knob, kKnob);
        if (released)
            released();
        return true;
    });
}

// Most positions here are worked out once from the present size of PanelConfig_Video, so the page
// must have its size before this runs. Only the sound panel lays out its contents again when it is
// resized.
void TFormConfig::BuildVideoPage()
{
    // File: the load button and the path.
    PanelArchivoVideo = MakeFlatPanel(PanelConfig_Video, "PanelArchivoVideo", Qt::white);
    PanelArchivoVideo->setGeometry(0, 0, PanelConfig_Video->width(), 36);
    BtnCargarVideo = MakeNamed<QToolButton>(PanelArchivoVideo, "BtnCargarVideo");
    BtnCargarVideo->setGeometry(4, 3, 30, 30);
    BtnCargarVideo->setToolTip(LangText[2014]);
    BtnCargarVideo->setAutoRaise(true);
    BtnCargarVideo->setIconSize(QSize(22, 22));
    // Pictures 6 and 7 (hover) of the report window's buttons.
    BtnCargarVideo->setIcon(ReportGlyph(6));
    OnEventDo(BtnCargarVideo, QEvent::Enter, [this] { BtnCargarVideo->setIcon(ReportGlyph(7)); });
    OnEventDo(BtnCargarVideo, QEvent::Leave, [this] { BtnCargarVideo->setIcon(ReportGlyph(6)); });
    Edit_PathVideo = MakeNamed<QLabel>(PanelArchivoVideo, "Edit_PathVideo");
    Edit_PathVideo->setGeometry(40, 8, PanelArchivoVideo->width() - 48, 20);
    connect(BtnCargarVideo, &QToolButton::clicked, this, &TFormConfig::BtnCargarVideoClick);

    // Properties at the right; the video panel stands beside them.
    PanelPropiedadesVideo = MakeFlatPanel(PanelConfig_Video, "PanelPropiedadesVideo", Qt::white);
    // This left edge also decides the preview's width: ShowVideoPageLayout stretches the video
    // panel up to it.
    PanelPropiedadesVideo->setGeometry(560, 44, PanelConfig_Video->width() - 560, 250);
    MakeCaption(PanelPropiedadesVideo, "Panel2_PropiedadesVideo", LangText[2541])->setGeometry(0, 0, PanelPropiedadesVideo->width(), kCaptionHeight);
    // The table points at the label members, which the second loop fills. The rows appear in the
    // order given here.
    const struct {
        QLabel **label;
        const char *name;
        int caption;
    } rows[] = {{&LabelDuracion, "LabelDuracion", 2542},   {&LabelFrameRate, "LabelFrameRate", 2543},
                {&LabelTamano, "LabelTamano", 2544},       {&LabelNFrames, "LabelNFrames", 2545},
                {&LabelEntrelazado, "LabelEntrelazado", 2546}, {&LabelVideoCodec, "LabelVideoCodec", 2547}};
    // All the rows share one caption column, so the widest caption must be known before the first
    // row is built; that is why the table is walked twice. The measuring labels are temporaries,
    // made as children of the panel to take its font, and are gone after each measurement.
    int captionWidth = 130;
    for (const auto &r : rows)
        captionWidth = std::max(captionWidth, QLabel(LangText[r.caption], PanelPropiedadesVideo).sizeHint().width());
    // The first row stands at 32 and each next one 32 lower, so the sixth starts at 192 and ends
    // at 212, inside the panel's 250.
    int top = kCaptionHeight + 12;
    for (const auto &r : rows) {
        *r.label = MakeValueRow(PanelPropiedadesVideo, r.name, LangText[r.caption], captionWidth, top);
        top += 32;
    }

    // Picture and sound settings under the video panel.
    const int settingsTop = 300, settingsHeight = PanelConfig_Video->height() - settingsTop - 4;
    PanelAjustesImagen = MakeFlatPanel(PanelConfig_Video, "PanelAjustesImagen", Qt::white);
    PanelAjustesImagen->setGeometry(0, settingsTop, 400, settingsHeight);
    PanelAjustesSonido = MakeFlatPanel(PanelConfig_Video, "PanelAjustesSonido", Qt::white);
    MakeCaption(PanelAjustesImagen, "Panel2_AjustesImagen", LangText[2548])->setGeometry(0, 0, 400, kCaptionHeight);
    auto *soundCaption = MakeCaption(PanelAjustesSonido, "Panel2_AjustesSonido", LangText[2549]);
    OnEventDo(PanelAjustesSonido, QEvent::Resize,
              [this, soundCaption] { soundCaption->setGeometry(0, 0, PanelAjustesSonido->width(), kCaptionHeight); });
    // Makes one track with its knob halfway along. In a panel 400 wide the track runs from 110 to
    // 390, 280 pixels, and the knob's left edge is at 135. The panel must have its width already,
    // as the track does not follow later changes.
    const auto makeTrack = [](QWidget *panel, const char *track, const char *knob, int top, QFrame **trackOut,
                              QFrame **knobOut) {
        *trackOut = MakeFlatPanel(panel, track, QColor(0xE4, 0xE4, 0xE4), QColor(0xA0, 0xA0, 0xA0));
        (*trackOut)->setGeometry(110, top, panel->width() - 120, 16);
        *knobOut = MakeNamed<QFrame>(*trackOut, knob);
        PaintKnob(*knobOut, kKnob);
        (*knobOut)->setGeometry(((*trackOut)->width() - 10) / 2, 2, 10, 12);
    };
    // The order matters: the knob's handler tells brightness, contrast and saturation apart by
    // their place in this table, 0, 1 and 2.
    const struct {
        QFrame **track, **knob;
        const char *trackName, *knobName;
        int caption;
    } pictureKnobs[] = {
        {&PanelTrackBar_Brillo, &PositionTrackBar_Brillo, "PanelTrackBar_Brillo", "PositionTrackBar_Brillo", 2550},
        {&PanelTrackBar_Contraste, &PositionTrackBar_Contraste, "PanelTrackBar_Contraste", "PositionTrackBar_Contraste",
         2551},
        {&PanelTrackBar_Saturacion, &PositionTrackBar_Saturacion, "PanelTrackBar_Saturacion",
         "PositionTrackBar_Saturacion", 2552},
    };
    top = kCaptionHeight + 8;
    for (const auto &k : pictureKnobs) {
        auto *caption = new QLabel(LangText[k.caption], PanelAjustesImagen);
        caption->setGeometry(8, top - 2, 100, 20);
        makeTrack(PanelAjustesImagen, k.trackName, k.knobName, top, k.track, k.knob);
        // The handler outlives this local table, so it takes copies of the two pointers and of the
        // index. Capturing k by reference would leave it pointing at a row that is gone.
        QFrame *knob = *k.knob, *track = *k.track;
        // The index comes from the row's address within the table, which works because the loop
        // goes over the rows by reference and not over copies.
        const int which = int(&k - pictureKnobs);
        MakeKnobDraggable(knob, track, [this, knob, track, which](int left) {
            knob->move(left, knob->y());
            const int value = PictureKnobValue(left, track->width(), knob->width());
            VideoPlayer *player = VG_ConfigVideo->Player();
            if (which == 0)
                player->SetBrightness(value);
            else if (which == 1)
                player->SetContrast(value);
            else
                player->SetSaturation(value);
            // The tooltip shows what the player reports after the change and not the value asked
            // for, so it stays right if the player settles on another one.
            const int shown = which == 0 ? player->Brightness() : which == 1 ? player->Contrast() : player->Saturation();
            knob->setToolTip(QString::number(shown));
        });
        top += 22;
    }

    // Sound: the volume knob and the mute button.
    BtnMute = MakeNamed<QToolButton>(PanelAjustesSonido, "BtnMute");
    BtnMute->setCheckable(true);
    BtnMute->setAutoRaise(true);
    BtnMute->setIconSize(QSize(22, 22));
    // Four pictures serve this button: 38 and 39 (hover) with sound, 40 and 41 (hover) when muted.
    // The handlers that change the mute state must choose from the matching pair.
    BtnMute->setIcon(ReportGlyph(38));
    OnEventDo(BtnMute, QEvent::Enter, [this] { BtnMute->setIcon(ReportGlyph(BtnMute->isChecked() ? 41 : 39)); });
    OnEventDo(BtnMute, QEvent::Leave, [this] { BtnMute->setIcon(ReportGlyph(BtnMute->isChecked() ? 40 : 38)); });
    connect(BtnMute, &QToolButton::clicked, this, &TFormConfig::BtnMuteClick);
    PanelTrackBar_Volumen = MakeFlatPanel(PanelAjustesSonido, "PanelTrackBar_Volumen", QColor(0xE4, 0xE4, 0xE4),
                                          QColor(0xA0, 0xA0, 0xA0));
    PositionTrackBar_Volumen = MakeNamed<QFrame>(PanelTrackBar_Volumen, "PositionTrackBar_Volumen");
    PaintKnob(PositionTrackBar_Volumen, kKnob);
    // The track leaves 48 pixels for the button and 10 at the right. The knob goes to the track's
    // width less 12, which is the rightmost place a drag can give a knob of 10.
    OnEventDo(PanelAjustesSonido, QEvent::Resize, [this] {
        const int w = PanelAjustesSonido->width();
        BtnMute->setGeometry(8, kCaptionHeight + 8, 30, 30);
        PanelTrackBar_Volumen->setGeometry(48, kCaptionHeight + 15, w - 58, 16);
        PositionTrackBar_Volumen->setGeometry(PanelTrackBar_Volumen->width() - 12, 2, 10, 12);
    });
    MakeKnobDraggable(PositionTrackBar_Volumen, PanelTrackBar_Volumen, [this](int left) {
        PositionTrackBar_Volumen->move(left, PositionTrackBar_Volumen->y());
        // Below VolumeMuteLevel the knob counts as silence: the volume becomes 0, the sound is
        // muted and the button goes down. From that level up all three are undone, so dragging the
        // knob also lifts a mute made with the button.
        const int volume = VolumeForKnob(left, PanelTrackBar_Volumen->width());
        const bool mute = volume < VolumeMuteLevel;
        VG_ConfigVideo->SetAudioVolume(mute ? 0 : volume);
        VG_ConfigVideo->SetMuteAudioRendering(mute);
        BtnMute->setChecked(mute);
        BtnMute->setIcon(ReportGlyph(mute ? 40 : 38));
        // The number shown is the knob's distance in pixels from its leftmost place, so it reads 0
        // at the left end; it is not the volume handed to the player.
        PositionTrackBar_Volumen->setToolTip(LangText[148] + QStringLiteral(": ") + QString::number(left - 2));
    });
    // The size comes last, when the resize handlers above are in place, because they are what
    // positions the caption, the mute button and the volume track.
    PanelAjustesSonido->setGeometry(PanelAjustesImagen->x() + PanelAjustesImagen->width() + 4, settingsTop,
                                    PanelArchivoVideo->width() - (PanelAjustesImagen->width() + 4), settingsHeight);
    // With no video open there is nothing to adjust. BtnCargarVideoClick enables both panels after
    // a successful open and ShowNoVideo disables them again.
    for (QWidget *w : {static_cast<QWidget *>(PanelAjustesImagen), static_cast<QWidget *>(PanelAjustesSonido)})
        w->setEnabled(false);
}

// ---------------------------------------------------------------- layout

void TFormConfig::LayoutVideoPanel()
{
    // Caption bar (buttons at its right end), viewer, position track and
    // control row; the row 7 % of the panel's height, the track as high.
    const int w = Panel_VideoConfig->width(), h = Panel_VideoConfig->height();
    // For a panel 300 high the row is 21: the viewer takes 237 pixels from 20 to 257, the track
    // follows from 257 to 278 and the controls from 278 to 299, with one pixel left for the
    // border. The minimum of 12 keeps the controls usable in a low panel.
    const int row = std::max(12, qRound(h * 0.07));
    Panel2_VideoConfig->setGeometry(0, 0, w, kCaptionHeight);
    int right = w - 2;
    // Placed from the right end inwards. In a panel 400 wide the full-size button stands at 378
    // and the next at 356; Btn_VerVideo_SI then gets the same place as Btn_VerVideo_NO.
    for (QToolButton *b : {BtnMaxFormVideo, Btn_VerVideo_NO}) {
        b->setGeometry(right - kCaptionHeight, 0, kCaptionHeight, kCaptionHeight);
        right -= kCaptionHeight + 2;
    }
    Btn_VerVideo_SI->setGeometry(Btn_VerVideo_NO->geometry());
    Panel_VisorVideoConfig->setGeometry(1, kCaptionHeight, w - 2, h - kCaptionHeight - 2 * row - 1);
    VG_ConfigVideo->setGeometry(Panel_VisorVideoConfig->rect());
    PanelTrackBar_ConfigVideo->setGeometry(1, h - 2 * row - 1, w - 2, row);
    // Only the height changes here, leaving 2 pixels above and below. The horizontal place is kept
    // for the moment and set by PlacePositionKnob at the end, when the track has its new width.
    PositionTrackBar_ConfigVideo->setGeometry(PositionTrackBar_ConfigVideo->x(), 2, 10, row - 4);
    PanelControlesConfigVideo->setGeometry(1, h - row - 1, w - 2, row);
    // The label hangs from the viewer's right edge, which has just moved; showing the same text
    // again puts it back in its corner.
    if (LabelForward_XConfig->isVisible())
        ShowSpeedLabel(LabelForward_XConfig->text());
    PlacePositionKnob();
}

void TFormConfig::LayoutControlRow()
{
    const int w = PanelControlesConfigVideo->width(), h = PanelControlesConfigVideo->height();
    // The side buttons are twice as wide as the row is high, up to 48 pixels. In a row of 398 by
    // 21 each takes 42, and play and pause get the 314 between them.
    const int side = std::min(h * 2, 48);
    BtnRewindConfigVideo->setGeometry(0, 0, side, h);
    BtnForwardConfigVideo->setGeometry(w - side, 0, side, h);
    for (QToolButton *b : {BtnPlayConfigVideo, BtnPauseConfigVideo}) {
        b->setGeometry(side, 0, w - 2 * side, h);
        b->setIconSize(QSize(h - 2, h - 2));
    }
    for (QToolButton *b : {BtnRewindConfigVideo, BtnForwardConfigVideo})
        b->setIconSize(QSize(h - 2, h - 2));
}

void TFormConfig::ShowVideoPageLayout()
{
    BtnConfig_Video->setToolTip(LangText[2122]);
    BtnConfig_VideoBN->setToolTip(LangText[2122]);
    SetTag(PanelConfig_Video, 1);
    // Over the page's left area, beside the properties.
    const QPoint container = Panel_NuevoLumo->pos();
    const QPoint page = PanelConfig_Video->pos();
    // The page's coordinates count from Panel_NuevoLumo, while the video panel is a child of the
    // form, hence the container's position added to both. It takes the top and the height of the
    // properties panel, so the two stand level.
    Panel_VideoConfig->setGeometry(page.x() + PanelArchivoVideo->x() + container.x(),
                                   page.y() + PanelPropiedadesVideo->y() + container.y(),
                                   PanelPropiedadesVideo->x() - page.x() + 3, PanelPropiedadesVideo->height());
    // On wizard page 4 the caption is overwritten with the playing time, so the title has to be
    // put back on return.
    Panel2_VideoConfig->setText(LangText[2507]);
    PanelAjustesSonido->setGeometry(PanelAjustesImagen->x() + PanelAjustesImagen->width() + 4, PanelAjustesImagen->y(),
                                    PanelArchivoVideo->x() + PanelArchivoVideo->width()
                                        - (PanelAjustesImagen->x() + PanelAjustesImagen->width() + 4),
                                    PanelAjustesImagen->height());
    Marcador_FijTiempos->hide();
    Panel_VideoConfig->show();
    // The panel overlaps the wizard's container, a sibling in the form, and would be hidden behind
    // it if it were not raised.
    Panel_VideoConfig->raise();
    BtnMaxFormVideo->show();
    BtnMaxFormVideo->raise();
    PanelConfig_Video->setFocus();
}

void TFormConfig::LeaveVideoPages()
{
    // The teams page and the others have no preview: a playing video stops.
    if (VG_ConfigVideo->PlayerState() == ps_Playing)
        VG_ConfigVideo->PausePlayer();
}

// ---------------------------------------------------------------- loading

bool TFormConfig::HasVideo() const
{
    // The file name alone does not prove an open video, since BtnCargarVideoClick sets it before
    // it tries to open the file. The player must also have left its closed state.
    return VG_ConfigVideo->PlayerState() != ps_Closed && !VG_ConfigVideo->PlayerFileName().isEmpty();
}

// Asks for a file, opens it in the preview and fills in the page. Cancelling the dialog changes
// nothing; cancelling the opening goes back to the earlier video, and a file that fails to open
// leaves the page empty.
void TFormConfig::BtnCargarVideoClick()
{
    // 1. The team-season's video folder, made when missing.
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    // Stays empty when no valid team-season is current, and then no folder is made and the dialog
    // gets no starting place from here.
    QString folder;
    if (place.IsValid()) {
        folder = place.Folder() + QStringLiteral("Video_DataBase/");
        MakeFolderPath(folder);
    }
    // 2. The main window's open dialog.
    FileDialog *dialog = DlgOpen();
    // Owns the dialog made here when there is no shared one, and keeps it alive until the method
    // returns. The shared dialog is only borrowed and is never deleted here.
    std::unique_ptr<FileDialog> own;
    if (!dialog) {
        own = std::make_unique<FileDialog>(DialogKind::OpenFile, QStringLiteral("DlgOpen"));
        dialog = own.get();
    }
    // The shared dialog may still hold what its last use left, so every field this choice depends
    // on is set again.
    dialog->FileName.clear();
    dialog->InitialDir = folder;
    dialog->Title = LangText[2014];
    dialog->Filter = VideoFileFilter(LangText[8134]);
    dialog->FilterIndex = 1;
    if (!dialog->Execute(this))
        return;
    const QString file = dialog->FileName;

    // 3. Open it paused on frame 1; the engine shows its progress meanwhile.
    struct ModalBox {
        // The flag goes up for as long as this object lives and comes down by itself on each way
        // out of the method, the early returns included. It is set to 0 and not to its earlier
        // value, so such periods do not nest.
        ModalBox() { if (Form_Lumo) TForm_Lumo::ModalBoxOpen = 1; }
        ~ModalBox() { if (Form_Lumo) TForm_Lumo::ModalBoxOpen = 0; }
    } modal;
    // Both must be read before the new name is set, as they are all that is kept to bring the
    // earlier video back.
    const QString previous = VG_ConfigVideo->PlayerFileName();
    const qint64 previousFrame = VG_ConfigVideo->PlayerFramePosition();
    VG_ConfigVideo->show();
    VG_ConfigVideo->SetPlayerFileName(file);
    if (!VG_ConfigVideo->OpenPlayer()) {
        // The open closed the video the page had: a cancel opens it again;
        // when that cannot be (its own open cancelled too, the file gone),
        // or the chosen file is refused, the page names no video rather
        // than one that no longer plays.
        if (VG_ConfigVideo->Player()->OpenCancelled()) {
            // The labels are filled only after a successful open, so at this point they still
            // describe the earlier video. Once it is open again on its old frame, the page needs
            // no other repair.
            VG_ConfigVideo->SetPlayerFileName(previous);
            if (!previous.isEmpty() && VG_ConfigVideo->OpenPlayer())
                VG_ConfigVideo->SetPlayerFramePosition(previousFrame);
            else
                ShowNoVideo();
            return;
        }
        // The player's reason goes only to the log; the message on screen does not carry it.
        const QString why = VG_ConfigVideo->LastError();
        ShowNoVideo();
        ShowMessage(MsgIcon::Warning, LangText[1021], LangText[1119]);
        WriteLog(QStringLiteral("Exception: CARV9332 ") + why);
        return;
    }
    // The video opens paused, and 0 is the tag that makes the next click in the browser's preview
    // play it.
    SetTag(VG_ConfigVideo, 0);
    PositionTrackBar_ConfigVideo->move(2, PositionTrackBar_ConfigVideo->y());
    PlaceTimeMarker();

    // 4. The path, shortened when the label is too narrow.
    const QString shown = QDir::toNativeSeparators(file);
    // The full path goes into the tooltip only when the label shows the short form. The other
    // branch clears the tooltip, or the path of the video before would remain there.
    if (Edit_PathVideo->fontMetrics().horizontalAdvance(shown) > Edit_PathVideo->width()) {
        Edit_PathVideo->setText(ShortVideoPath(shown));
        Edit_PathVideo->setToolTip(shown);
    } else {
        Edit_PathVideo->setText(shown);
        Edit_PathVideo->setToolTip(QString());
    }
    // 5. Properties.
    ShowVideoProperties();
    VG_ConfigVideo->show();
    PanelAjustesImagen->setEnabled(true);
    PanelAjustesSonido->setEnabled(true);
    if (WizardPage == 3)
        DrawTimeReferenceGraph();
}

// Clears what the page shows and does not touch the player. With the engine hidden, the next click
// falls on the viewer panel, which asks for a video.
void TFormConfig::ShowNoVideo()
{
    VG_ConfigVideo->hide();
    SetTag(VG_ConfigVideo, 0);
    Edit_PathVideo->clear();
    Edit_PathVideo->setToolTip(QString());
    for (QLabel *label : {LabelDuracion, LabelFrameRate, LabelTamano, LabelNFrames, LabelEntrelazado, LabelVideoCodec})
        label->clear();
    PanelAjustesImagen->setEnabled(false);
    PanelAjustesSonido->setEnabled(false);
}

// All the values are read from the player, so this is called only after OpenPlayer has succeeded.
void TFormConfig::ShowVideoProperties()
{
    const qint64 frames = VG_ConfigVideo->PlayerFrameCount();
    const double rate = VG_ConfigVideo->PlayerFrameRate();
    LabelDuracion->setText(VideoDurationText(frames, rate));
    LabelFrameRate->setText(VideoRateText(rate));
    LabelTamano->setText(QStringLiteral("%1x%2").arg(VG_ConfigVideo->VideoWidth()).arg(VG_ConfigVideo->VideoHeight()));
    LabelNFrames->setText(QString::number(frames));
    LabelEntrelazado->setText(VG_ConfigVideo->Player()->VideoInterlaced() ? LangText[9775] : LangText[9791]);
    LabelVideoCodec->setText(VG_ConfigVideo->Player()->VideoCodecName());
}

// ---------------------------------------------------------------- transport

void TFormConfig::BtnPlayConfigVideoClick()
{
    if (!HasVideo())
        return;
    // Plain play returns to normal speed, whatever the fast-motion buttons had set.
    VG_ConfigVideo->SetPlayerSpeedRatio(1);
    const qint64 frame = VG_ConfigVideo->PlayerFramePosition();
    // At either end there is nothing sensible to go on from, so playing starts over. In a video of
    // 500 frames, position 0 or 500 goes to frame 1, while 499 just plays on.
    if (frame <= 0 || frame >= VG_ConfigVideo->PlayerFrameCount())
        VG_ConfigVideo->SetPlayerFramePosition(1);
    VG_ConfigVideo->RunPlayer();
    // The tag records playing (1) or paused (0) for VG_ConfigVideoClick, which decides by it
    // alone.
    SetTag(VG_ConfigVideo, 1);
    LabelForward_XConfig->hide();
    // This tag holds the step reached by fast forward and rewind; at 0 the next press of either
    // begins the series again.
    SetTag(BtnForwardConfigVideo, 0);
    PositionDragging = false;
    ShowPauseButton(true);
    Panel2_VideoConfig->setText(LangText[2507]);
}

// The button itself is not swapped here: the change to paused reaches
// VG_ConfigVideoPlayerStateChanged, which shows play again.
void TFormConfig::BtnPauseConfigVideoClick()
{
    VG_ConfigVideo->PausePlayer();
    SetTag(VG_ConfigVideo, 0);
    LabelForward_XConfig->hide();
    SetTag(BtnForwardConfigVideo, 0);
}

void TFormConfig::BtnForwardConfigVideoClick()
{
    if (!HasVideo())
        return;
    // The tag says which step the last press reached, and FastMotion answers with the speed, the
    // label and the tag to keep for the next press. Some steps use the player's fast seek and the
    // others normal playing at a higher or lower ratio, so each kind sets its own ratio before it
    // starts.
    const FastMotionStep step = FastMotion(TagOf(BtnForwardConfigVideo), true);
    if (step.FastSeek) {
        VG_ConfigVideo->Player()->SetPlayerFastSeekSpeedRatio(step.Ratio);
        VG_ConfigVideo->FastForwardPlayer();
    } else {
        VG_ConfigVideo->SetPlayerSpeedRatio(step.Ratio);
        VG_ConfigVideo->RunPlayer();
    }
    SetTag(BtnForwardConfigVideo, step.Next);
    Panel2_VideoConfig->setText(LangText[2507]);
    ShowSpeedLabel(step.Label);
}

void TFormConfig::BtnRewindConfigVideoClick()
{
    if (!HasVideo())
        return;
    // Rewind keeps its step in the forward button's tag, so the two share one series and
    // FastMotion sees what the other button left there.
    const FastMotionStep step = FastMotion(TagOf(BtnForwardConfigVideo), false);
    VG_ConfigVideo->Player()->SetPlayerFastSeekSpeedRatio(step.Ratio);
    if (step.Fast)
        VG_ConfigVideo->FastRewindPlayer();
    else
        VG_ConfigVideo->RunPlayerBackwards();
    SetTag(BtnForwardConfigVideo, step.Next);
    ShowSpeedLabel(step.Label);
}

void TFormConfig::ShowSpeedLabel(const QString &text)
{
    // 2 pixels from the viewer's right edge, grey border, white text.
    LabelForward_XConfig->setText(text);
    // The style is set every time because a 5-second skip paints this same label in another
    // colour.
    LabelForward_XConfig->setStyleSheet(
        QStringLiteral("QLabel{color:white; border:1px solid #808080; background:black; padding:1px 4px;}"));
    // The size must follow the new text before the move, since the label is placed by its right
    // edge.
    LabelForward_XConfig->adjustSize();
    LabelForward_XConfig->move(Panel_VisorVideoConfig->width() - LabelForward_XConfig->width() - 2, 2);
    LabelForward_XConfig->show();
    LabelForward_XConfig->raise();
    ShowPauseButton(true);
}

void TFormConfig::ShowPauseButton(bool pause)
{
    // Play and pause share their place: the one in front is the one shown.
    BtnPauseConfigVideo->setVisible(pause);
    BtnPlayConfigVideo->setVisible(!pause);
}

void TFormConfig::VG_ConfigVideoPlayerStateChanged(int newState)
{
    FCB_Ref_PeriodoX->hide();
    // The other states leave the buttons as they are; for fast motion ShowSpeedLabel has already
    // brought the pause button forward.
    if (newState == ps_Stopped || newState == ps_Paused)
        ShowPauseButton(false);
    else if (newState == ps_Playing)
        ShowPauseButton(true);
}

// ---------------------------------------------------------------- position bar

void TFormConfig::PlacePositionKnob()
{
    // During a drag the pointer decides the knob's place. When KnobLeftForFrame gives no answer
    // the knob stays put; the marker follows it in every case.
    if (HasVideo() && !PositionDragging) {
        if (const auto left = KnobLeftForFrame(VG_ConfigVideo->PlayerFramePosition(), PanelTrackBar_ConfigVideo->width(),
                                               PositionTrackBar_ConfigVideo->width(), VG_ConfigVideo->PlayerFrameCount()))
            PositionTrackBar_ConfigVideo->move(*left, PositionTrackBar_ConfigVideo->y());
    }
    PlaceTimeMarker();
}

void TFormConfig::PlaceTimeMarker()
{
    // The marker over the time-reference graph follows the knob's centre.
    Marcador_FijTiempos->move(PositionTrackBar_ConfigVideo->x() + PositionTrackBar_ConfigVideo->width() / 2 + 4,
                              Marcador_FijTiempos->y());
}

// The frame passed in is not used; PlacePositionKnob reads the position from the player.
void TFormConfig::VG_ConfigVideoPlayerUpdateTrackbarPosition(qint64)
{
    if (!HasVideo())
        return;
    if (!PositionDragging) {
        PlacePositionKnob();
        if (WizardPage == 4 && Panel_NuevoLumo->isVisible()) {
            int h = 0, m = 0, s = 0;
            VG_ConfigVideo->Player()->PlayerTimeParts(h, m, s);
            // Hours, minutes and seconds are each padded to two digits, so 1, 5 and 9 read
            // 01:05:09.
            Panel2_VideoConfig->setText(QString::asprintf("%02d:%.2d:%.2d", h, m, s));
        }
    }
    // Counts the updates since the knob was last pressed. At 25 frames per second the 26th update
    // ends the drag, and from the next one on the knob follows the video again.
    const int updates = TagOf(PositionTrackBar_ConfigVideo) + 1;
    SetTag(PositionTrackBar_ConfigVideo, updates);
    // A drag whose release never came ends after a second of updates.
    if (VG_ConfigVideo->PlayerFrameRate() < updates)
        PositionDragging = false;
}

void TFormConfig::VG_ConfigVideoFrameProgress()
{
    // The graph follows single steps and seeks while the video is paused; during playback this
    // handler does not redraw it for each frame.
    if (WizardPage == 3 && VG_ConfigVideo->PlayerState() == ps_Paused)
        DrawTimeReferenceGraph();
}

void TFormConfig::PanelTrackBar_ConfigVideoMouseDown(int x)
{
    if (VG_ConfigVideo->PlayerFileName().isEmpty() || VG_ConfigVideo->PlayerFrameRate() < 1)
        return;
    // The bar's ends may work out to a frame outside the video, so the result is kept between 1
    // and the frame count.
    if (const auto frame = SeekFrameForBarClick(x, PositionTrackBar_ConfigVideo->width(),
                                                PanelTrackBar_ConfigVideo->width(), VG_ConfigVideo->PlayerFrameCount()))
        VG_ConfigVideo->SetPlayerFramePosition(std::clamp<qint64>(*frame, 1, VG_ConfigVideo->PlayerFrameCount()));
    // Lets waiting events, such as repaints, run before the press is finished. Other handlers of
    // this window can therefore run inside this call.
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------- mouse on the picture

void TFormConfig::VG_ConfigVideoClick()
{
    // The wizard's pages answer the press itself (VG_ConfigVideoMouseDown);
    // the browser's preview plays and pauses by a click.
    if (Panel_NuevoLumo->isVisible())
        return;
    // The choice rests on the tag and not on the player's state, so code that starts or pauses the
    // preview for the browser must keep the tag in step.
    if (TagOf(VG_ConfigVideo) == 0) {
        VG_ConfigVideo->RunPlayer();
        SetTag(VG_ConfigVideo, 1);
    } else {
        VG_ConfigVideo->PausePlayer();
        SetTag(VG_ConfigVideo, 0);
    }
}

// With Ctrl held a press steps one frame and only when paused; without it the press asks for a
// skip of 5 seconds. The right button goes forward, any other goes back. With no video the press
// can only open the file dialog.
void TFormConfig::VG_ConfigVideoMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    if (!Panel_NuevoLumo->isVisible())
        return;
    if (!HasVideo()) {
        if (WizardPage == 2 || VG_ConfigVideo->PlayerState() == ps_Closed)
            BtnCargarVideoClick();
        return;
    }
    const bool right = button == Qt::RightButton;
    if (shift & Qt::ControlModifier) {
        if (VG_ConfigVideo->PlayerState() == ps_Paused)
            VG_ConfigVideo->Player()->StepFrames(right ? 1 : -1);
    } else if (VG_ConfigVideo->PlayerFrameRate() > 0) {
        // The tooltip serves as a store for the speed text that the skip covers. It is filled only
        // when empty, so a second press before the timer fires does not save the first one's skip
        // text in its place.
        if (LabelForward_XConfig->toolTip().isEmpty())
            LabelForward_XConfig->setToolTip(LabelForward_XConfig->text());
        LabelForward_XConfig->setText((right ? QStringLiteral("+ 5 ") : QStringLiteral("- 5 ")) + LangText[2017]);
        const QColor matchPanel = Program().AccentColor.isValid() ? Program().AccentColor : HeaderColor();
        LabelForward_XConfig->setStyleSheet(QStringLiteral("QLabel{color:%1; border:1px solid white; background:black; "
                                                           "padding:1px 4px;}")
                                                .arg(matchPanel.name()));
        LabelForward_XConfig->adjustSize();
        LabelForward_XConfig->move(Panel_VisorVideoConfig->width() - LabelForward_XConfig->width() - 2, 2);
        LabelForward_XConfig->show();
        LabelForward_XConfig->raise();
        // Qt stacks override cursors, and each one set needs its own restore. The flag allows one
        // for a whole run of presses, matching the single restore in the timer.
        if (!m_skipCursor) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_skipCursor = true;
        }
        // The tag must be worked out before the pause below, because it depends on whether the
        // video was playing when the press came.
        SetTag(Timer_Ir_Al_Frame, SkipTagForPress(right, VG_ConfigVideo->PlayerState()));
        VG_ConfigVideo->PausePlayer();
        Timer_Ir_Al_Frame->start();
    }
    UpdatePeriodCaption();
}

void TFormConfig::Timer_Ir_Al_FrameTimer()
{
    Timer_Ir_Al_Frame->stop();
    // Turns the tag kept by the press into a target frame and whether to play on afterwards. An
    // empty frame means no move.
    const SkipMove move = SkipForTag(TagOf(Timer_Ir_Al_Frame), VG_ConfigVideo->PlayerFramePosition(),
                                     VG_ConfigVideo->PlayerFrameRate(), VG_ConfigVideo->PlayerFrameCount());
    if (move.Frame && HasVideo()) {
        VG_ConfigVideo->SetPlayerFramePosition(*move.Frame);
        if (move.PlayOn)
            VG_ConfigVideo->RunPlayer();
        // The speed label gets back what it showed.
        const QString saved = LabelForward_XConfig->toolTip();
        // Emptied so that the next skip saves the label's text afresh. The speed comes back only
        // if the player still runs at a ratio other than 1; at normal speed the label is hidden.
        LabelForward_XConfig->setToolTip(QString());
        if (VG_ConfigVideo->PlayerSpeedRatio() != 1 && !saved.isEmpty())
            ShowSpeedLabel(saved);
        else
            LabelForward_XConfig->hide();
    }
    SetTag(Timer_Ir_Al_Frame, 0);
    // Outside the test above, so the wait cursor goes away even when there was no frame to move
    // to.
    if (m_skipCursor) {
        QApplication::restoreOverrideCursor();
        m_skipCursor = false;
    }
}

void TFormConfig::VG_ConfigVideoMouseWheel(bool up)
{
    if (!HasVideo())
        return;
    // Single steps are taken from a paused video, so a playing one is paused first and stays so.
    // Each turn of the wheel moves one frame, up going forward.
    if (VG_ConfigVideo->PlayerState() != ps_Paused)
        VG_ConfigVideo->PausePlayer();
    VG_ConfigVideo->Player()->StepFrames(up ? 1 : -1);
}

// ---------------------------------------------------------------- sound and size

void TFormConfig::BtnMuteClick()
{
    // Qt changes a checkable button before it sends the click, so this is already the new state.
    // The hover pictures are used because the pointer is over the button.
    const bool down = BtnMute->isChecked();
    VG_ConfigVideo->SetMuteAudioRendering(down);
    BtnMute->setIcon(ReportGlyph(down ? 41 : 39));
}

void TFormConfig::BtnMaxFormVideoClick()
{
    if (!HasVideo())
        return;
    const QPoint container = Panel_NuevoLumo->pos();
    if (WizardPage == 2) {
        // The times page's area in the form's coordinates. No flag records the enlarged state: if
        // the panel already has exactly this geometry, the click takes it back to the normal
        // layout.
        const QRect times(PanelConfig_Tiempos->pos() + container, PanelConfig_Tiempos->size());
        if (Panel_VideoConfig->geometry() == times)
            ShowVideoPageLayout();
        else
            Panel_VideoConfig->setGeometry(times);
    } else if (WizardPage == 3) {
        // A left edge of 0 is the sign of the enlarged page, so the normal layout must place the
        // page elsewhere for this switch to work.
        if (PanelConfig_Tiempos->x() != 0) {
            // The times page fills the wizard, the references at its bottom.
            PanelConfig_Tiempos->setGeometry(0, 0, Panel_NuevoLumo->width(), Panel_NuevoLumo->height());
            // With a page 600 high and a references panel of 200, the references move to 396 and
            // the video gets 388 pixels from 4 down, ending 4 pixels above them.
            PanelFijacionTiempos->move(PanelFijacionTiempos->x(),
                                       PanelConfig_Tiempos->height() - PanelFijacionTiempos->height() - 4);
            PanelConfig_Tiempos->raise();
            Panel_VideoConfig->setGeometry(container.x() + PanelFijacionTiempos->x(), container.y() + 4,
                                           PanelFijacionTiempos->width(), PanelFijacionTiempos->y() - 8);
        } else {
            // The normal place is taken from PanelConfig_Variables, and the times layout then
            // positions the video panel again. The visible buttons are raised because the page was
            // brought to the front when it was enlarged.
            PanelConfig_Tiempos->setGeometry(PanelConfig_Variables->geometry());
            ShowTimesPageLayout();
            for (QPushButton *b : {BitBtnAceptarS, BitBtnCancelar, BitBtnAyuda})
                if (b->isVisible())
                    b->raise();
        }
    }
    // Needed after every branch: the pages raised or laid out above could otherwise cover the
    // video.
    Panel_VideoConfig->raise();
}
