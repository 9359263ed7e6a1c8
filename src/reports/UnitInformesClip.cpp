// The reports window's clip player: the clip of the selected outline node
// played between its in and out frames, the clip graph with its markers,
// set buttons, position strip, zoom and pan, and the capture of a frame into
// a slide's video placeholder.
#include "reports/UnitInformes.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "formats/Colors.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/TrcTreeView.h"
#include "platform/video/JpegWriter.h"
#include "platform/video/TVideoEngine.h"
#include "reports/PanelPaint.h"
#include "reports/ReportClips.h"
#include "reports/SlideFiles.h"
#include "widgets/Glyphs.h"
#include "widgets/MouseEvents.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <optional>

namespace {

constexpr int kMarkerWidth = 9;
// Width of the play button left of the clip graph and of the capture button right of it;
// Panel_Videos_PlaylistResize derives the graph's place from it, so a change here moves the graph
// as well.
constexpr int kButtonWidth = 40;
const QColor kMargin(0xB9, 0xB9, 0xB9), kPointer(0xDB, 0xDB, 0xDB), kStrip(0xEC, 0xEC, 0xEC);

QToolButton *ClipButton(QWidget *parent, const char *name, const QString &hint = QString())
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setIconSize(QSize(22, 22));
    FlatButtonLook(b);
    return b;
}

QLabel *ClipLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Reads the number SetTag stored as a dynamic property, and gives 0 for a widget that never had
// one. The markers keep their frame numbers here; they are stored as 64-bit values but read back
// as int, so a frame has to fit in an int.
int TagOf(const QWidget *w)
{
    return w->property("Tag").toInt();
}

void SetTag(QWidget *w, qint64 value)
{
    w->setProperty("Tag", value);
}

// Accepts a null node, so callers can pass the tree's selection straight in. The test is wider
// than the one in MarkClipNodeAdjusted and HG_Clips_DiapoClick, which take image indexes 21 and 22
// alone.
bool IsClipNode(const RichTreeNode *node)
{
    return node && node->ImageIndex() > 20;
}

// Draws a tick at `from` and then one at each multiple of `scale` to both sides. The scale is in
// pixels per second, so ticks are one second apart. With width 100 and scale 30 they fall at from,
// from+30, from+60 and from+90, and as far to the left; those outside the pixmap are clipped by
// the painter.
void DrawTicks(QPainter &p, int from, int width, int scale)
{
    p.setPen(QPen(Qt::black, 1));
    // The scale divides below, so a zero or negative one is raised to one pixel.
    scale = std::max(1, scale);
    for (int i = 0; i <= width / scale; ++i)
        p.drawLine(from + i * scale, 0, from + i * scale, 3);
    for (int i = 1; i <= width / scale; ++i)
        p.drawLine(from - i * scale, 0, from - i * scale, 3);
}

// Blocks until `frame` is on screen, at most `limitMs` (the seek decodes on
// the player's own thread).
void WaitForFrame(TVideoEngine *player, qint64 frame, int limitMs)
{
    // The wait runs the event loop instead of sleeping, so other handlers of the window can run
    // before it returns. A player that closes meanwhile ends the wait at once, since no picture
    // would come.
    QElapsedTimer clock;
    clock.start();
    while (player->Player()->ShownFrameNumber() != frame && clock.elapsed() < limitMs
           && player->PlayerState() != ps_Closed)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

// Creates the player's widgets inside panels that must exist already, fills the glyph lists, and
// then links signals and event filters. Nothing gets its final place here: the resize handlers,
// reached through ClipPlayerEvent, do the layout.
void TForm_Informe1::BuildClipPlayer()
{
    VG_Clip_Playlist = new TVideoEngine(Panel_VG_Playlist);
    VG_Clip_Playlist->setObjectName(QStringLiteral("VG_Clip_Playlist"));
    Image_EsperaCargarClip = ClipLabel(Panel_VG_Playlist, "Image_EsperaCargarClip");
    Image_EsperaCargarClip->hide();
    Panel_ProgressBar_Clip = new QFrame(Panel_VG_Playlist);
    Panel_ProgressBar_Clip->setObjectName(QStringLiteral("Panel_ProgressBar_Clip"));
    ProgressBar_Clip = new QProgressBar(Panel_ProgressBar_Clip);
    ProgressBar_Clip->setObjectName(QStringLiteral("ProgressBar_Clip"));
    ProgressBar_Clip->setTextVisible(false);
    // A range of 0 to 0 would turn a QProgressBar into a busy indicator, so the empty bar starts
    // with 0 to 1. The code that later sets the maximum skips spans of zero or less for the same
    // reason.
    ProgressBar_Clip->setRange(0, 1);
    ProgressBar_Clip->setValue(0);

    Btn_ConfigClip = ClipButton(Panel_BotonesVideo, "Btn_ConfigClip");
    Btn_SonidoClip = ClipButton(Panel_BotonesVideo, "Btn_SonidoClip");
    // Tag 0 means the sound is on and 1 that it is muted; Btn_SonidoClipClick switches it and the
    // hover code picks the icon by it.
    SetTag(Btn_SonidoClip, 0);
    Btn_ReloadClip = ClipButton(Panel_BotonesVideo, "Btn_ReloadClip", LangText[8216]);
    Btn_MaximizarClip = ClipButton(Panel_BotonesVideo, "Btn_MaximizarClip");

    SB0_VideoPlaylist = new QFrame(Panel_Videos_Playlist);
    SB0_VideoPlaylist->setObjectName(QStringLiteral("SB0_VideoPlaylist"));
    SB_VideoPlaylist = new QFrame(SB0_VideoPlaylist);
    SB_VideoPlaylist->setObjectName(QStringLiteral("SB_VideoPlaylist"));
    Panel_DiapoPortadaClip_00 = new QFrame(SB_VideoPlaylist);
    Panel_DiapoPortadaClip_00->setObjectName(QStringLiteral("Panel_DiapoPortadaClip_00"));
    Paint(Panel_DiapoPortadaClip_00, Qt::white);
    Panel_DiapoPortadaClip_00->move(5, 3);
    Panel_DiapoPortadaClip_00->hide();
    SG_DiapoPortadaClip = new DiagramView(Panel_DiapoPortadaClip_00);
    SG_DiapoPortadaClip->setObjectName(QStringLiteral("SG_DiapoPortadaClip"));
    SG_DiapoPortadaClip->Graph().SetShowGrid(false);
    Btn_NuevaBusquedaClip = ClipButton(Panel_Menu_VideoClipsPL, "Btn_NuevaBusquedaClip",
                                       LangText[4315]);
    // Slot 4 is the resting picture; on hover ClipPlayerEvent shows slot 5 of the same list.
    ImageList_BtnG.Put(4, Glyph(QStringLiteral("view-refresh"), ImageList_BtnG.Size(), QColor(0x5A, 0x5A, 0x5A)));
    Btn_NuevaBusquedaClip->setIconSize(ImageList_BtnG.Size());
    Btn_NuevaBusquedaClip->setIcon(QIcon(ImageList_BtnG.Get(4)));
    Btn_NuevaBusquedaClip->installEventFilter(this);
    Panel_Menu_VideoClipsPL->installEventFilter(this);
    connect(Btn_NuevaBusquedaClip, &QToolButton::clicked, this, &TForm_Informe1::Btn_NuevaBusquedaClipClick);

    Btn_PlayClip = ClipButton(PanelBotonesPlay_VideoPL, "Btn_PlayClip");
    Btn_PauseClip = ClipButton(PanelBotonesPlay_VideoPL, "Btn_PauseClip");
    // Play and pause get the same rectangle in Panel_Videos_PlaylistResize, so the stacking order
    // decides which of them can be seen and pressed.
    Btn_PauseClip->lower();
    Btn_FotoClip = ClipButton(PanelBotonesPlay_VideoPL, "Btn_FotoClip");
    PositionTrackBar_IniJ = ClipLabel(PanelBotonesPlay_VideoPL, "PositionTrackBar_IniJ");
    PositionTrackBar_FinJ = ClipLabel(PanelBotonesPlay_VideoPL, "PositionTrackBar_FinJ");
    for (QLabel *marker : {PositionTrackBar_IniJ, PositionTrackBar_FinJ}) {
        marker->setAutoFillBackground(true);
        // The markers' tags hold the clip's in and out frames. DrawReportClipTrimBar refreshes
        // them, and the position strip and the tooltips read them.
        SetTag(marker, 0);
        marker->installEventFilter(this);
        marker->setMouseTracking(true);
    }
    Btn_IniClip = ClipButton(PanelTrackBar_ClipVideoPL, "Btn_IniClip");
    Btn_FinClip = ClipButton(PanelTrackBar_ClipVideoPL, "Btn_FinClip");
    Label_Duracion = ClipLabel(PanelTrackBar_ClipVideoPL, "Label_Duracion");
    Label_PanelDuracion = ClipLabel(PanelTrackBar_ClipVideoPL, "Label_PanelDuracion");
    for (QLabel *l : {Label_Duracion, Label_PanelDuracion}) {
        Paint(l, Qt::white, Qt::black);
        l->setAlignment(Qt::AlignCenter);
        l->installEventFilter(this);
    }

    // A button with its two slots in ImageList_Btn: one for rest and one for when the pointer is
    // over it.
    struct HoverGlyph {
        QToolButton *button;
        int rest, lit;
        const char *glyph;
    };
    const QColor rest(0xB0, 0xB0, 0xB0), lit(0xFF, 0xFF, 0xFF);
    for (const HoverGlyph &h : {HoverGlyph{Btn_PlayClip, 42, 43, "media-playback-start"},
                                HoverGlyph{Btn_PauseClip, 44, 45, "media-playback-pause"},
                                HoverGlyph{Btn_ConfigClip, 46, 47, "configure"},
                                HoverGlyph{Btn_ReloadClip, 48, 49, "view-refresh"},
                                HoverGlyph{Btn_FotoClip, 50, 51, "camera-video"},
                                HoverGlyph{Btn_IniClip, 58, 59, "media-seek-backward"},
                                HoverGlyph{Btn_FinClip, 60, 61, "media-seek-forward"},
                                HoverGlyph{Btn_MaximizarClip, 16, 17, "view-fullscreen"}}) {
        ImageList_Btn.Put(h.rest, Glyph(QLatin1String(h.glyph), ImageList_Btn.Size(), rest));
        ImageList_Btn.Put(h.lit, Glyph(QLatin1String(h.glyph), ImageList_Btn.Size(), lit));
        h.button->setIcon(QIcon(ImageList_Btn.Get(h.rest)));
        // ClipPlayerEvent finds the two pictures through these properties, so a button added to
        // the table above needs no further hover code. A button without them keeps its icon.
        h.button->setProperty("RestGlyph", h.rest);
        h.button->setProperty("LitGlyph", h.lit);
        h.button->installEventFilter(this);
    }
    // The sound button stays out of the table because it has four pictures, not two: 38 and 39 for
    // sound on, at rest and hovered, and 40 and 41 for muted.
    Btn_SonidoClip->setIcon(QIcon(ImageList_Btn.Get(38)));
    Btn_SonidoClip->installEventFilter(this);

    Popup_Grafica_EVC = new QMenu(this);
    Popup_Grafica_EVC->setObjectName(QStringLiteral("Popup_Grafica_EVC"));
    Centrargrfica1 = Popup_Grafica_EVC->addAction(LangText[8217], this, &TForm_Informe1::Centrargrfica1Click);
    Centrargrfica1->setObjectName(QStringLiteral("Centrargrfica1"));
    Zoom_Menos = Popup_Grafica_EVC->addAction(QStringLiteral("Zoom ( - )"), this, &TForm_Informe1::Zoom_MenosClick);
    Zoom_Mas = Popup_Grafica_EVC->addAction(QStringLiteral("Zoom ( + )"), this, &TForm_Informe1::Zoom_MasClick);
    // The labels and the position strip lie over the graph and would take the right click
    // themselves, so the same menu is attached to all four.
    for (QWidget *w : std::initializer_list<QWidget *>{Image_EVC, Image_Pos_EVC, Label_Duracion, Label_PanelDuracion}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &at) { Popup_Grafica_EVC->popup(w->mapToGlobal(at)); });
    }
    for (QWidget *w : std::initializer_list<QWidget *>{Image_EVC, Image_Pos_EVC, Panel_VG_Playlist, Panel_BotonesVideo,
                                                       PanelTrackBar_ClipVideoPL, PanelBotonesPlay_VideoPL,
                                                       Panel_Videos_Playlist, Panel2_Videos_Playlist}) {
        w->installEventFilter(this);
        w->setMouseTracking(true);
    }

    // Play acts on the press, while the other buttons wait for the full click.
    connect(Btn_PlayClip, &QToolButton::pressed, this, &TForm_Informe1::Btn_PlayClipMouseDown);
    connect(Btn_PauseClip, &QToolButton::clicked, this, &TForm_Informe1::Btn_PauseClipClick);
    connect(Btn_ReloadClip, &QToolButton::clicked, this, &TForm_Informe1::Btn_ReloadClipClick);
    connect(Btn_SonidoClip, &QToolButton::clicked, this, &TForm_Informe1::Btn_SonidoClipClick);
    connect(Btn_ConfigClip, &QToolButton::clicked, this, &TForm_Informe1::Btn_ConfigClipClick);
    connect(Btn_IniClip, &QToolButton::clicked, this, &TForm_Informe1::Btn_IniClipClick);
    connect(Btn_FinClip, &QToolButton::clicked, this, &TForm_Informe1::Btn_FinClipClick);
    connect(VG_Clip_Playlist, &TVideoEngine::OnClick, this, &TForm_Informe1::VG_Clip_PlaylistClick);
    connect(VG_Clip_Playlist, &TVideoEngine::OnFrameProgress, this, &TForm_Informe1::VG_Clip_PlaylistFrameProgress);
    // Where the progress handler ends a clip, the player ends its playing:
    // however far behind its clock, it shows nothing past the out frame.
    VG_Clip_Playlist->Player()->SetPlayingStop([this](int64_t from) -> int64_t {
        const int row = HG_Clips_Diapo.CurrentRow();
        const qint64 out = ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, row), 1);
        const bool clip = (ClipPlayMode == 2 && HG_Clips_Diapo.Cell(ccTipoObjeto, row) == QLatin1String("V"))
                          || ClipPlayMode == 4;
        return clip && out >= 1 && from < out ? out : 0;
    });
    connect(VG_Clip_Playlist, &TVideoEngine::OnPlayerStateChanged, this,
            [this](TPlayerState before, TPlayerState now) { VG_Clip_PlaylistPlayerStateChanged(before, now); });
    // This fires for row changes made by code too. Code that moves the row without wanting the
    // graph redrawn must set TimelineBusy first, as ShowSlideClipInPlayer does.
    connect(&HG_Clips_Diapo, &TextTable::CurrentRowChanged, this, [this] { HG_Clips_DiapoClick(); });
}

// Sorts the events of the watched widgets to their handlers. It returns false on every path, so
// the widget still gets the event: buttons go on to emit their signals and panels to do their own
// resizing.
bool TForm_Informe1::ClipPlayerEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize) {
        if (watched == Panel_Videos_Playlist)
            Panel_Videos_PlaylistResize();
        else if (watched == PanelTrackBar_ClipVideoPL)
            PanelTrackBar_ClipVideoPLResize();
        else if (watched == Panel_VG_Playlist)
            Panel_VG_PlaylistResize();
        else if (watched == Panel_BotonesVideo)
            Panel_BotonesVideoResize();
        else if (watched == Panel_Menu_VideoClipsPL) {
            Paint(Panel_Menu_VideoClipsPL, Background(Panel_EsquemaTV));
            Btn_NuevaBusquedaClip->setGeometry(Panel_Menu_VideoClipsPL->rect());
        }
        return false;
    }
    if (auto *button = qobject_cast<QToolButton *>(watched); button && (type == QEvent::Enter || type == QEvent::Leave)) {
        const bool in = type == QEvent::Enter;
        if (button == Btn_NuevaBusquedaClip) {
            button->setIcon(QIcon(ImageList_BtnG.Get(in ? 5 : 4)));
            if (in)
                button->raise();
            return false;
        }
        if (button == Btn_SonidoClip) {
            const bool muted = TagOf(Btn_SonidoClip) == 1;
            Btn_SonidoClip->setIcon(QIcon(ImageList_Btn.Get(muted ? (in ? 41 : 40) : (in ? 39 : 38))));
            return false;
        }
        // Other tool buttons may pass through here; without the property there is no picture to
        // switch to.
        if (!button->property("RestGlyph").isValid())
            return false;
        bool lit = in;
        if (in && (button == Btn_IniClip || button == Btn_FinClip)) {
            // Lit, with its hint, only when a set would act.
            const int row = FindCurrentClipRow();
            const qint64 at = VG_Clip_Playlist->PlayerFramePosition();
            const qint64 from = ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row), 1);
            const qint64 to = ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, row), 1);
            // These are the tests SetClipEndAtPosition makes on the position, the row and the
            // allowed range, so the button lights up by the rule the click follows. A change to
            // one belongs in the other.
            lit = row >= 0 && at > 0
                  && (button == Btn_IniClip ? SetInAllowed(at, from, to) : SetOutAllowed(at, from, to));
            button->setToolTip(!lit ? QString()
                               : button == Btn_IniClip ? LangText[8219]
                                                       : LangText[8220]);
        }
        button->setIcon(QIcon(ImageList_Btn.Get(button->property(lit ? "LitGlyph" : "RestGlyph").toInt())));
        return false;
    }
    if (watched == PositionTrackBar_IniJ || watched == PositionTrackBar_FinJ) {
        auto *marker = static_cast<QLabel *>(watched);
        // The hint is built on entering, from the frame in the marker's tag. During a drag
        // MarkerMouseMove keeps it current, because no new Enter event comes then.
        if (type == QEvent::Enter)
            marker->setToolTip((marker == PositionTrackBar_IniJ ? LangText[8221] + QLatin1Char(' ')
                                                                 : LangText[8222] + QLatin1Char(' '))
                               + QString::number(TagOf(marker)));
        const QMouseEvent *mouse = MouseEventOf(event);
        if (!mouse)
            return false;
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            MarkerMouseDown(marker, mouse->position().toPoint());
        else if (type == QEvent::MouseMove)
            MarkerMouseMove(marker, mouse->position().toPoint());
        else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
            MarkerMouseUp(marker);
        return false;
    }
    if (watched == Image_EVC) {
        const QMouseEvent *mouse = MouseEventOf(event);
        if (mouse && type == QEvent::MouseButtonPress)
            Image_EVCMouseDown(mouse->button(), mouse->modifiers(), int(mouse->position().x()));
        else if (mouse && type == QEvent::MouseMove)
            Image_EVCMouseMove(mouse->buttons(), mouse->modifiers(), int(mouse->position().x()));
        return false;
    }
    if (watched == Image_Pos_EVC && type == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        Image_Pos_EVCMouseDown(mouse->button(), int(mouse->position().x()));
        return false;
    }
    if ((watched == Label_Duracion || watched == Label_PanelDuracion) && type == QEvent::MouseButtonPress) {
        // A press on a label is a press on the position strip at the same screen x.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The label and the strip have different origins, so the point goes through screen
        // coordinates to become an x on the strip.
        const QPoint global = mouse->globalPosition().toPoint();
        Image_Pos_EVCMouseDown(mouse->button(), Image_Pos_EVC->mapFromGlobal(global).x());
        return false;
    }
    // Qt delivers a double click as press, release, then this event. The first press has therefore
    // already passed through the branch above and may have moved the player.
    if (watched == Label_PanelDuracion && type == QEvent::MouseButtonDblClick) {
        Label_PanelDuracionDblClick();
        return false;
    }
    if (watched == Label_Duracion && type == QEvent::MouseMove)
        SetTag(PanelBotonesPlay_VideoPL, -4);
    return false;
}

// ---- Opening and showing ----

int TForm_Informe1::FindCurrentClipRow() const
{
    // Finds the video row that belongs to the current row. A "V" row is its own answer; for "DP"
    // and "F" rows it is the first "V" row of the same slide. With row 0 "DP" of slide a, row 1
    // "V" of slide a and row 2 "F" referring to a, each of the three gives 1. The result is -1
    // without a current row, for other kinds, or when the slide has no video.
    const int current = HG_Clips_Diapo.CurrentRow();
    if (current < 0 || current >= HG_Clips_Diapo.RowCount())
        return -1;
    const QString kind = HG_Clips_Diapo.Cell(ccTipoObjeto, current);
    if (kind == QLatin1String("V"))
        return current;
    // The two kinds keep their slide in different columns: "DP" in ccDiapo, "F" in ccRefHGDiapos.
    // The search below compares either one with the ccDiapo cell of the video rows.
    QString slide;
    if (kind == QLatin1String("DP"))
        slide = HG_Clips_Diapo.Cell(ccDiapo, current);
    else if (kind == QLatin1String("F"))
        slide = HG_Clips_Diapo.Cell(ccRefHGDiapos, current);
    else
        return -1;
    for (int r = 0; r < HG_Clips_Diapo.RowCount(); ++r)
        if (HG_Clips_Diapo.Cell(ccTipoObjeto, r) == QLatin1String("V") && HG_Clips_Diapo.Cell(ccDiapo, r) == slide)
            return r;
    return -1;
}

// Opens `file` in the player, or merely seeks when it is already open there, and then waits
// briefly for the frame. A missing file leaves the player as it was, and a failed opening is
// logged. In neither case is the caller told, so it has to look at the player's state itself.
void TForm_Informe1::OpenClipInPlayer(TVideoEngine *player, const QString &file, qint64 frame)
{
    if (!player)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Held in an optional so that redrawing can be released before the cursor is restored, not at
    // the end of the scope.
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 887, this);
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        // Clips cut from the same video share one file, so going from one to the next costs a seek
        // and no reopening.
        if (player->PlayerFileName() != file || player->PlayerState() == ps_Closed) {
            // The panel is hidden for the change of file and is not shown again here: the show()
            // further down is for the player widget inside it. RevealClipPlayer brings the panel
            // back.
            if (player == VG_Clip_Playlist)
                Panel_VG_Playlist->hide();
            player->ClosePlayer();
            player->Player()->SetSynchronized(true);
            player->Player()->SetSynchronizationRole(sr_Master);
            player->SetPlayerFileName(file);
            if (!player->OpenPlayer())
                WriteLog(QStringLiteral("Exception: OPEN887 ") + player->LastError());
        }
        // Tested again because the opening above may have failed, and then there is nothing to
        // seek in.
        if (player->PlayerState() != ps_Closed) {
            player->SetPlayerFramePosition(frame);
            // Until the clip's frame is decoded the player would go on showing
            // what it showed last (the end of the clip before, when both come
            // from one match video): it shows black instead.
            if (player->Player()->ShownFrameNumber() != player->PlayerFramePosition())
                player->BlankUntilNextPicture();
        }
        if (player == VG_Clip_Playlist) {
            const int row = HG_Clips_Diapo.CurrentRow();
            // The bar counts frames from the in frame: in 100 and out 350 give a maximum of 250.
            // The span is capped because QProgressBar takes an int, and a span of zero or less
            // leaves the old maximum.
            const qint64 span = ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, row), 0)
                                - ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row), 1);
            ProgressBar_Clip->setValue(0);
            if (span > 0)
                ProgressBar_Clip->setMaximum(int(std::min<qint64>(span, INT_MAX)));
        }
    }
    // The clip player's picture comes to the front; another player (the viewer) is shown by its caller.
    if (player == VG_Clip_Playlist) {
        VG_Clip_Playlist->show();
        VG_Clip_Playlist->raise();
    }
    // Until the asked frame is on screen, at most 400 ms.
    if (player->PlayerState() != ps_Closed)
        WaitForFrame(player, player->PlayerFramePosition(), 400);
    lock.reset();
    QApplication::restoreOverrideCursor();
}

// Shows the video panel once the right picture is in it, at once if it is there already. Otherwise
// it leaves two connections behind that look again at each new picture or state change, so the
// panel can still be hidden when this returns.
void TForm_Informe1::RevealClipPlayer()
{
    // Drops the links of an earlier call that is still waiting, so that a late picture for an
    // older request cannot reveal the panel.
    for (const QMetaObject::Connection &c : std::as_const(ClipRevealLinks))
        disconnect(c);
    ClipRevealLinks.clear();
    VideoPlayer *player = VG_Clip_Playlist->Player();
    // Ready: the picture asked for has come, or one after it once the clip
    // plays on (never the picture shown before the call), or no picture is
    // coming (a closed player).
    const qint64 asked = player->PlayerFramePosition();
    const qint64 before = player->ShownFrameNumber();
    // Example: frame 500 is asked for while 900 from the clip before still shows. 900 is greater
    // than 500 but equals `before`, so it does not count. 500 does, and so does 503 if the player
    // is already playing and passed over 500.
    const auto ready = [player, asked, before] {
        const qint64 shown = player->ShownFrameNumber();
        return player->PlayerState() == ps_Closed || shown == asked
               || (player->PlayerState() == ps_Playing && shown > asked && shown != before);
    };
    const auto reveal = [this] {
        Panel_VG_Playlist->show();
        Panel_VG_Playlist->raise();
    };
    if (ready()) {
        reveal();
        return;
    }
    // The row, node and show state are noted now and compared when the picture comes. If the user
    // has gone elsewhere meanwhile, the links are dropped and the panel stays as it is.
    const int row = HG_Clips_Diapo.CurrentRow();
    const RichTreeNode *shown = TV_Esquema->Selected(); // only compared
    const bool running = ShowRunning;
    const auto check = [this, ready, reveal, row, shown, running] {
        if (!ready())
            return;
        // Unlinked before the reveal, so each request reveals the panel once at most.
        for (const QMetaObject::Connection &c : std::as_const(ClipRevealLinks))
            disconnect(c);
        ClipRevealLinks.clear();
        if (ShowRunning == running && HG_Clips_Diapo.CurrentRow() == row && TV_Esquema->Selected() == shown)
            reveal();
    };
    // Queued: the engine's display takes the picture first (it is connected
    // before), so the panel's first paint is that picture.
    ClipRevealLinks << connect(player, &VideoPlayer::PictureChanged, this, check, Qt::QueuedConnection)
                    << connect(player, &VideoPlayer::OnPlayerStateChanged, this, check, Qt::QueuedConnection);
}

// Turns from a cover or key image row to the slide's video. It selects the first "V" row of that
// slide, seeks the player to the frame of the row left behind, and brings the player to the front.
// On a "V" row it does nothing, so mouse handlers can call it first without a check.
void TForm_Informe1::ShowSlideClipInPlayer()
{
    const int current = HG_Clips_Diapo.CurrentRow();
    if (HG_Clips_Diapo.Cell(ccTipoObjeto, current) != QLatin1String("V")) {
        // Read before the current row changes below: this is the frame of the cover or key image,
        // not the in frame of the video row.
        const qint64 start = ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, current), 0);
        SelectedKeyImageName.clear();
        const QString slide = HG_Diapos.Cell(dcFile, HG_Diapos.CurrentRow());
        for (int r = 0; r < HG_Clips_Diapo.RowCount(); ++r) {
            if (HG_Clips_Diapo.Cell(ccTipoObjeto, r) != QLatin1String("V") || HG_Clips_Diapo.Cell(ccDiapo, r) != slide)
                continue;
            // Setting the row emits CurrentRowChanged, and with TimelineBusy set
            // HG_Clips_DiapoClick returns without redrawing. The former values are put back
            // instead of false, so a caller that had suspended them keeps its suspension.
            const bool suspended = OutlineChangeSuspended, busy = TimelineBusy;
            OutlineChangeSuspended = TimelineBusy = true;
            HG_Clips_Diapo.SetCurrentRow(r);
            OutlineChangeSuspended = suspended;
            TimelineBusy = busy;
            SetTag(PositionTrackBar_IniJ, ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, r), 0));
            SetTag(PositionTrackBar_FinJ, ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, r), 0));
            break;
        }
        if (VG_Clip_Playlist->PlayerState() != ps_Closed)
            VG_Clip_Playlist->SetPlayerFramePosition(start);
        if (const RichTreeNode *node = TV_Esquema->Selected())
            Panel2_DisenioDiapo->setText(LangText[1084] + u' ' + node->Text());
        Panel_BotonesVideo->raise();
        for (QWidget *w : std::initializer_list<QWidget *>{VG_Clip_Playlist, Panel_ProgressBar_Clip}) {
            w->show();
            w->raise();
        }
        RevealClipPlayer();
        for (QLabel *marker : {PositionTrackBar_IniJ, PositionTrackBar_FinJ})
            Paint(marker, Qt::red);
        DrawKeyImageMarks();
    }
}

// ---- The clip graph ----

void TForm_Informe1::DrawReportClipTrimBar(bool rescale, qint64 inFrame, qint64 outFrame)
{
    // Draws the graph: the clip between two shaded margins, the markers, the set buttons and the
    // labels. With `rescale` the view is fitted to the clip anew. Without it the view is kept, and
    // the markers go to the given frames or, when one of these is below 1, stay where they are and
    // the drawing follows them.
    if (!Panel_Videos_Playlist->isVisible() || Panel_DatosGenerales->isVisible() || ShowRunning
        || !TV_Esquema->Selected())
        return;
    const int row = FindCurrentClipRow();
    if (row < 0)
        return;
    const int W = std::max(1, PanelTrackBar_ClipVideoPL->width());
    const int H = std::max(1, PanelTrackBar_ClipVideoPL->height());
    const int panelLeft = PanelTrackBar_ClipVideoPL->x();
    const double fps = ClipFrameRate(HG_Clips_Diapo.Cell(ccFrameRate, row));
    const qint64 in = ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row));
    const qint64 out = ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, row));
    // The tags must be fresh before DrawReportClipPlayPosition and the strip's mouse handler use
    // them, which is why callers draw this graph first and the position afterwards.
    SetTag(PositionTrackBar_IniJ, in);
    SetTag(PositionTrackBar_FinJ, out);
    // The length is the difference of the frames: in 100 and out 350 at 25 frames per second show
    // as 10 seconds.
    Label_PanelDuracion->setText(LangText[9012] + QStringLiteral(": ") + ClipClockText(double(out - in) / fps));

    ClipGraphView view{ClipGraphScale, ClipGraphFirstFrame, ClipGraphLastFrame};
    if (rescale)
        view = RescaleClipGraph(W, in, out, fps);
    int inEdge = 0, outEdge = 0;
    if (!rescale && (inFrame < 1 || outFrame < 1)) {
        // The markers belong to the surrounding panel, while edges are measured inside the graph,
        // hence `panelLeft`. The in marker touches its edge with its right side, the out marker
        // with its left. With panelLeft 46 and a 9 pixel marker, an in edge at 100 puts the marker
        // at 137, and 137 + 9 - 46 leads back to 100.
        inEdge = PositionTrackBar_IniJ->x() + PositionTrackBar_IniJ->width() - panelLeft;
        outEdge = PositionTrackBar_FinJ->x() - panelLeft;
    } else {
        inEdge = ClipGraphX(view, inFrame, fps);
        outEdge = ClipGraphX(view, outFrame, fps);
        PositionTrackBar_IniJ->move(panelLeft + inEdge - PositionTrackBar_IniJ->width(), PositionTrackBar_IniJ->y());
        PositionTrackBar_FinJ->move(panelLeft + outEdge, PositionTrackBar_FinJ->y());
    }
    view.scale = std::max(1, view.scale);
    // The view is kept for the next call, for zoom and pan, and for the position strip, which
    // draws with the same scale.
    ClipGraphScale = view.scale;
    ClipGraphFirstFrame = view.firstFrame;
    ClipGraphLastFrame = view.lastFrame;

    QPixmap graph(W, H);
    graph.fill(Qt::white);
    QPainter p(&graph);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(kMargin);
    // An edge at or beyond the graph's border means that end of the clip is scrolled out of view,
    // so there is no margin to shade on that side.
    if (inEdge > 0)
        p.drawRect(0, 0, inEdge, H - 1);
    if (outEdge < W)
        p.drawRect(outEdge, 0, W - outEdge - 1, H - 1);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, W - 1, H - 1);
    // The markers' pointers: small bevelled triangles in the lower half.
    auto pointer = [&p, H](int x, bool left) {
        const int d = left ? -6 : 6;
        const QPolygon tri({QPoint(x, H / 2), QPoint(x, H - 2), QPoint(x + d, H - 2)});
        p.setPen(QPen(Qt::gray, 1));
        p.setBrush(kPointer);
        p.drawPolygon(tri);
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(x, H / 2 + 1, x, H - 3);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(x, H - 2, x + d, H - 2);
    };
    pointer(inEdge, true);
    pointer(outEdge, false);
    // Ticks are counted from the in edge, so one always stands on the clip's start whatever the
    // zoom or pan.
    DrawTicks(p, inEdge, W, ClipGraphScale);
    p.end();
    Image_EVC->setPixmap(graph);

    const int iniW = Btn_IniClip->width();
    const int inLeft = PositionTrackBar_IniJ->x(), outLeft = PositionTrackBar_FinJ->x();
    // A marker shows only while it lies clear of the set buttons at both ends of the graph, and
    // its set button appears and vanishes with it. With panelLeft 46, a width of 600, 18 pixel
    // buttons and a 9 pixel marker, x has to be above 64 and below 619.
    const bool inShown = panelLeft + iniW < inLeft && inLeft < panelLeft + W - iniW - PositionTrackBar_FinJ->width();
    const bool outShown = panelLeft + iniW < outLeft && outLeft < panelLeft + W - iniW - PositionTrackBar_FinJ->width();
    PositionTrackBar_IniJ->setVisible(inShown);
    Btn_IniClip->setVisible(inShown);
    PositionTrackBar_FinJ->setVisible(outShown);
    Btn_FinClip->setVisible(outShown);

    // The free space between the markers, in graph coordinates. Both labels are centred in it: a
    // gap from 100 to 300 puts a 60 pixel label at 170.
    const int gapLeft = inLeft + PositionTrackBar_IniJ->width() - panelLeft, gapRight = outLeft - panelLeft;
    const int labelW = Label_Duracion->sizeHint().width();
    Label_Duracion->setGeometry((gapLeft + gapRight) / 2 - labelW / 2, Label_Duracion->y(), labelW, Label_Duracion->height());
    const int totalW = Label_PanelDuracion->sizeHint().width();
    Label_PanelDuracion->setGeometry((gapLeft + gapRight) / 2 - totalW / 2, Label_PanelDuracion->y(), totalW,
                                     Label_PanelDuracion->height());
    // The elapsed time shows only if it fits between the markers and the video is in view; the
    // strip below it stays in either case.
    Label_Duracion->setVisible(labelW < gapRight - gapLeft + 1 && Panel_VG_Playlist->isVisible());
    // The strip spans exactly this gap, so its x 0 is the in frame. DrawReportClipPlayPosition and
    // Image_Pos_EVCMouseDown both depend on that.
    Image_Pos_EVC->setGeometry(gapLeft, Image_Pos_EVC->y(), std::max(1, gapRight - gapLeft), Image_Pos_EVC->height());
}

// Paints the played part of the position strip and the elapsed time for `frame`. It takes the in
// frame from the marker's tag and the scale from the last graph drawn, so after a change of clip
// or zoom DrawReportClipTrimBar has to run first.
void TForm_Informe1::DrawReportClipPlayPosition(qint64 frame)
{
    if (!IsClipNode(TV_Esquema->Selected()) || frame < 0 || ShowRunning || !Panel_Videos_Playlist->isVisible())
        return;
    const int row = FindCurrentClipRow();
    if (row < 0)
        return;
    const double fps = ClipFrameRate(HG_Clips_Diapo.Cell(ccFrameRate, row));
    const qint64 in = ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row));
    // A frame before the in frame counts as zero time instead of a negative one.
    const double elapsed = std::max(0.0, double(frame - in) / fps);
    // A pixmap of zero size is null and cannot be painted on, so the strip is at least one pixel
    // each way.
    QPixmap strip(Image_Pos_EVC->size().expandedTo(QSize(1, 1)));
    strip.fill(kStrip);
    QPainter p(&strip);
    // Frames to pixels: frame 350 with in 100, at 25 frames per second and 20 pixels per second,
    // gives 250 * 20 / 25 = 200 pixels.
    const int done = int(RoundHalfEven(double(frame - TagOf(PositionTrackBar_IniJ)) * ClipGraphScale / fps));
    if (done > 0)
        p.fillRect(0, 0, done, strip.height(), LightenColor(Background(FlatPanel_Informes_Tecnicos), 40));
    DrawTicks(p, 0, strip.width(), ClipGraphScale);
    p.end();
    Image_Pos_EVC->setPixmap(strip);
    Paint(Label_Duracion, Background(Label_Duracion), Qt::black);
    Label_Duracion->setText(ClipClockText(elapsed));
    Label_Duracion->raise();
    Label_PanelDuracion->raise();
}

// Redraws everything that depends on the view after a zoom, without fitting it anew, or the zoom
// would be lost. The position strip is drawn at the in frame here, not at the player's frame.
void TForm_Informe1::ClipGraphChanged()
{
    const int row = FindCurrentClipRow();
    DrawReportClipTrimBar(false, ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row)),
                          ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, row)));
    DrawReportClipPlayPosition(ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row)));
    DrawKeyImageMarks();
}

void TForm_Informe1::Zoom_MasClick()
{
    ZoomClipGraphStep(true);
}

void TForm_Informe1::Zoom_MenosClick()
{
    ZoomClipGraphStep(false);
}

void TForm_Informe1::ZoomClipGraphStep(bool zoomIn)
{
    // The step works on a copy, so a refused zoom leaves the stored view untouched and nothing is
    // redrawn.
    ClipGraphView view{ClipGraphScale, ClipGraphFirstFrame, ClipGraphLastFrame};
    if (!ZoomClipGraph(view, PanelTrackBar_ClipVideoPL->width(), VG_Clip_Playlist->PlayerFrameRate(), zoomIn))
        return;
    ClipGraphScale = view.scale;
    ClipGraphFirstFrame = view.firstFrame;
    ClipGraphLastFrame = view.lastFrame;
    ClipGraphChanged();
}

// Fits the view to the clip again, undoing zoom and pan, while the position strip keeps the
// player's frame.
void TForm_Informe1::Centrargrfica1Click()
{
    const int row = FindCurrentClipRow();
    DrawReportClipTrimBar(true, ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row)),
                          ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, row)));
    DrawReportClipPlayPosition(VG_Clip_Playlist->PlayerFramePosition());
}

void TForm_Informe1::Image_EVCMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x)
{
    ShowSlideClipInPlayer();
    SetTag(PanelBotonesPlay_VideoPL, -4);
    // Shift alone with the left button starts a pan, and the frame under the pointer is remembered
    // as a property. Any other press stores an invalid value, which tells Image_EVCMouseMove that
    // there is no pan.
    if (button == Qt::LeftButton && shift == Qt::ShiftModifier)
        Image_EVC->setProperty("PanFrame", qlonglong(ClipGraphFrameAt(
                                               ClipGraphView{ClipGraphScale, ClipGraphFirstFrame, ClipGraphLastFrame}, x,
                                               VG_Clip_Playlist->PlayerFrameRate())));
    else
        Image_EVC->setProperty("PanFrame", QVariant());
}

void TForm_Informe1::Image_EVCMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x)
{
    SetTag(PanelBotonesPlay_VideoPL, -4);
    Image_EVC->setCursor(shift & Qt::ShiftModifier ? Qt::SizeHorCursor : Qt::ArrowCursor);
    const QVariant pressed = Image_EVC->property("PanFrame");
    if (!pressed.isValid() || buttons != Qt::LeftButton || shift != Qt::ShiftModifier)
        return;
    // The frame under the press stays under the pointer.
    const ClipGraphView view{ClipGraphScale, ClipGraphFirstFrame, ClipGraphLastFrame};
    // Example: frame 500 was grabbed and the pointer is now over 480, so the view starts 20 frames
    // later and 500 is under the pointer again. The difference is taken against the view as
    // already panned, so repeated moves do not add up twice.
    ClipGraphFirstFrame += pressed.toLongLong() - ClipGraphFrameAt(view, x, VG_Clip_Playlist->PlayerFrameRate());
    // Without a usable rate from the player, 25 frames per second keeps the arithmetic going.
    const double rate = VG_Clip_Playlist->PlayerFrameRate() > 0 ? VG_Clip_Playlist->PlayerFrameRate() : 25.0;
    // The last frame follows from the width: 600 pixels at 20 pixels per second are 30 seconds, or
    // 750 frames at a rate of 25. A view that starts at 120 thus ends at 869.
    ClipGraphLastFrame = RoundHalfEven(rate * PanelTrackBar_ClipVideoPL->width() / std::max(1, ClipGraphScale))
                         + ClipGraphFirstFrame - 1;
    const int row = FindCurrentClipRow();
    DrawReportClipTrimBar(false, ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row)),
                          ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, row)));
    DrawKeyImageMarks();
}

void TForm_Informe1::Image_Pos_EVCMouseDown(Qt::MouseButton button, int x)
{
    if (button != Qt::LeftButton)
        return;
    ShowSlideClipInPlayer();
    const double rate = VG_Clip_Playlist->PlayerFrameRate() > 0 ? VG_Clip_Playlist->PlayerFrameRate() : 25.0;
    // The inverse of the drawing in DrawReportClipPlayPosition: x 200 at 20 pixels per second and
    // a rate of 25 is 250 frames after the in frame, so 350 for a clip that starts at 100.
    const qint64 frame = RoundHalfEven(rate * x / std::max(1, ClipGraphScale)) + TagOf(PositionTrackBar_IniJ);
    // Only frames strictly between the ends are taken; a press that works out to the in or out
    // frame itself, or outside them, leaves the player where it is.
    if (TagOf(PositionTrackBar_IniJ) < frame && frame < TagOf(PositionTrackBar_FinJ)) {
        VG_Clip_Playlist->SetPlayerFramePosition(frame);
        DrawReportClipPlayPosition(frame);
    }
}

// ---- Trimming ----

void TForm_Informe1::MarkClipNodeAdjusted()
{
    // Records that the clip was trimmed, on the tree node and in the current HG_Diapos row alike
    // so that the two agree, and marks the outline as changed. Nodes other than 21 and 22 are left
    // alone.
    RichTreeNode *node = TV_Esquema->Selected();
    if (!node || (node->ImageIndex() != 21 && node->ImageIndex() != 22))
        return;
    node->SetStateIndex(1);
    const int row = HG_Diapos.CurrentRow();
    HG_Diapos.SetCell(dcStateIndex, row, QStringLiteral("1"));
    HG_Diapos.SetCell(dcAjustada, row, QStringLiteral("SI"));
    SetOutlineModified(true);
}

// Makes the clip's in frame the picture of its slide. The player must already stand on that frame,
// because the capture takes whatever position the player has: MarkerMouseUp seeks there first, and
// SetClipEndAtPosition sets the in frame to the current position.
void TForm_Informe1::TakeInFrameAsCover(int clipRow)
{
    VG_Clip_Playlist->PausePlayer();
    VG_Clip_Playlist->RefreshPlayerOverlays();
    // Slide and in frame are copied before the capture, which runs the event loop while it waits.
    const QString slide = HG_Clips_Diapo.Cell(ccDiapo, clipRow);
    const QString in = HG_Clips_Diapo.Cell(ccInicio, clipRow);
    CaptureFrameIntoSlide(0, SG_Diapositiva, slide);
    for (int r = 0; r < HG_Clips_Diapo.RowCount(); ++r)
        if (HG_Clips_Diapo.Cell(ccTipoObjeto, r) == QLatin1String("DP") && HG_Clips_Diapo.Cell(ccDiapo, r) == slide) {
            // The cover is a single picture, so its in and out cells both take the clip's in
            // frame. ShowSlideClipInPlayer later seeks to this value when the cover row is
            // current.
            HG_Clips_Diapo.SetCell(ccInicio, r, in);
            HG_Clips_Diapo.SetCell(ccFin, r, in);
            break;
        }
}

// Notes where the drag begins, both in pixels and in frames. MarkerMouseMove works out each new
// frame from these start values and not from the previous step, so rounding does not pile up over
// a long drag.
void TForm_Informe1::MarkerMouseDown(QLabel *marker, const QPoint &at)
{
    const int row = HG_Clips_Diapo.CurrentRow();
    MarkerStartLeft = marker->x();
    MarkerStartFrame = ClipCellFrame(HG_Clips_Diapo.Cell(marker == PositionTrackBar_IniJ ? ccInicio : ccFin, row));
    MarkerPressPoint = at;
    MarkerDragging = marker;
    ShowSlideClipInPlayer();
    SetTag(PanelBotonesPlay_VideoPL, -4);
    if (VG_Clip_Playlist->PlayerState() != ps_Paused)
        VG_Clip_Playlist->PausePlayer();
}

// Moves one end of the clip with the pointer. The marker, the cell in HG_Clips_Diapo and the
// player's picture follow at once; the cover and the modified mark wait for MarkerMouseUp.
void TForm_Informe1::MarkerMouseMove(QLabel *marker, const QPoint &at)
{
    if (MarkerDragging != marker)
        return;
    const int row = HG_Clips_Diapo.CurrentRow();
    if (row < 0)
        return;
    const double fps = ClipFrameRate(HG_Clips_Diapo.Cell(ccFrameRate, row));
    qint64 in = ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row));
    qint64 out = ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, row));
    const int panelLeft = PanelTrackBar_ClipVideoPL->x(), W = PanelTrackBar_ClipVideoPL->width();
    // `at` is relative to the marker, which itself moves during the drag, so its distance from the
    // press point is the step still to go and not the whole way from the start.
    const int left = marker->x(), moved = left - MarkerStartLeft, step = at.x() - MarkerPressPoint.x();
    QLabel *other = marker == PositionTrackBar_IniJ ? PositionTrackBar_FinJ : PositionTrackBar_IniJ;
    const bool playerShown = Panel_VG_Playlist->isVisible() && VG_Clip_Playlist->PlayerState() != ps_Closed;
    if (marker == PositionTrackBar_IniJ) {
        // The pixels between the two markers when the drag began. Together with the frames between
        // them it relates distance to frames: an in marker at 137, 9 wide, and an out marker at
        // 346 leave 200.
        const int gap = other->x() - MarkerStartLeft - marker->width();
        const qint64 frame = MarkerStartFrame + MarkerDragOffset(moved, out - MarkerStartFrame, gap, fps, ClipGraphScale);
        if (frame > 0) {
            in = std::max<qint64>(1, frame);
            marker->setToolTip(LangText[8221] + QLatin1Char(' ') + QString::number(in));
            const int next = left + step;
            // The in marker may come up against the out marker but not overlap it, and it stops
            // short of the set button at the left. Past these limits the marker stays put.
            if (next > panelLeft + Btn_IniClip->width() && next < other->x() - other->width() + 1)
                marker->move(next, marker->y());
            in = std::min(in, out);
            // The in frame was limited to the out frame just above, so the cells never get a start
            // behind the end; the two may be equal.
            HG_Clips_Diapo.SetCell(ccInicio, row, QString::number(in));
            if (playerShown) {
                ProgressBar_Clip->setValue(0);
                VG_Clip_Playlist->SetPlayerFramePosition(in);
                if (out - in > 0)
                    ProgressBar_Clip->setMaximum(int(out - in));
            }
        }
    } else {
        const int gap = MarkerStartLeft - other->x() - other->width();
        const qint64 frame = MarkerStartFrame + MarkerDragOffset(moved, MarkerStartFrame - in, gap, fps, ClipGraphScale);
        // A closed player has no frame count to limit by, so the computed frame serves as its own
        // limit.
        const qint64 count = VG_Clip_Playlist->PlayerState() != ps_Closed ? VG_Clip_Playlist->PlayerFrameCount() : frame;
        if (frame > 0) {
            out = std::min(frame, std::max<qint64>(count, 1));
            marker->setToolTip(LangText[8222] + QLatin1Char(' ') + QString::number(out));
            const int next = left + step;
            if (next < panelLeft + W - Btn_FinClip->width() - marker->width() && next > other->x() + other->width() - 1)
                marker->move(next, marker->y());
            // The mirror of the rule for the other marker: the out frame stops at the in frame.
            out = std::max(out, in);
            HG_Clips_Diapo.SetCell(ccFin, row, QString::number(out));
            if (playerShown) {
                VG_Clip_Playlist->SetPlayerFramePosition(out);
                ProgressBar_Clip->setValue(ProgressBar_Clip->maximum());
            }
        }
    }
    // Zero frames tell the drawing to take the edges from the markers as they stand. Passing the
    // real frames would move the dragged marker to its rounded place and pull it away from the
    // pointer.
    DrawReportClipTrimBar(false, 0, 0);
    DrawReportClipPlayPosition(VG_Clip_Playlist->PlayerFramePosition());
}

// Finishes a drag: marks the clip as adjusted, stops the player on the frame chosen and, for the
// in marker, renews the slide's cover. A release without a drag of this marker is ignored.
void TForm_Informe1::MarkerMouseUp(QLabel *marker)
{
    if (MarkerDragging != marker)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 333, this);
    MarkClipNodeAdjusted();
    VG_Clip_Playlist->PausePlayer();
    VG_Clip_Playlist->RefreshPlayerOverlays();
    const int row = HG_Clips_Diapo.CurrentRow();
    if (marker == PositionTrackBar_IniJ) {
        // The seek has to come before TakeInFrameAsCover, which captures the frame the player is
        // on.
        if (VG_Clip_Playlist->PlayerState() != ps_Closed)
            VG_Clip_Playlist->SetPlayerFramePosition(ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row), 1));
        TakeInFrameAsCover(row);
    } else if (VG_Clip_Playlist->PlayerState() != ps_Closed) {
        VG_Clip_Playlist->SetPlayerFramePosition(ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, row), 1));
    }
    DrawKeyImageMarks();
    MarkerDragging = nullptr;
    lock.reset();
    QApplication::restoreOverrideCursor();
}

void TForm_Informe1::Btn_IniClipClick()
{
    SetClipEndAtPosition(true);
}

void TForm_Informe1::Btn_FinClipClick()
{
    SetClipEndAtPosition(false);
}

// Sets the in or out frame to the player's position. It acts on the row found by
// FindCurrentClipRow, so it also works while a cover or key image row is current, and it changes
// nothing if the position is refused by SetInAllowed or SetOutAllowed.
void TForm_Informe1::SetClipEndAtPosition(bool inPoint)
{
    const qint64 at = VG_Clip_Playlist->PlayerFramePosition();
    const int row = FindCurrentClipRow();
    if (at <= 0 || row < 0 || VG_Clip_Playlist->PlayerState() == ps_Closed)
        return;
    qint64 in = ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row), 1);
    qint64 out = ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, row), 1);
    if (inPoint ? !SetInAllowed(at, in, out) : !SetOutAllowed(at, in, out))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 334, this);
    (inPoint ? in : out) = at;
    HG_Clips_Diapo.SetCell(inPoint ? ccInicio : ccFin, row, QString::number(at));
    MarkClipNodeAdjusted();
    if (inPoint)
        TakeInFrameAsCover(row);
    // `in` and `out` already hold the new end here, so the markers go to their new places while
    // zoom and pan stay.
    DrawReportClipTrimBar(false, in, out);
    // Written after the graph is drawn, because that drawing puts the length into the same label.
    if (in == out)
        Label_PanelDuracion->setText(QStringLiteral("Pause"));
    DrawReportClipPlayPosition(VG_Clip_Playlist->PlayerFramePosition());
    DrawKeyImageMarks();
    lock.reset();
    QApplication::restoreOverrideCursor();
}

void TForm_Informe1::Label_PanelDuracionDblClick()
{
    if (!Diapo_Disenyo->isVisible())
        return;
    const int row = HG_Clips_Diapo.CurrentRow();
    if (row < 0)
        return;
    Label_PanelDuracion->setText(QStringLiteral("Pause"));
    // The clip shrinks to its in frame by copying the cell. The graph is then fitted anew, since
    // the old view was chosen for a longer clip.
    HG_Clips_Diapo.SetCell(ccFin, row, HG_Clips_Diapo.Cell(ccInicio, row));
    DrawReportClipTrimBar(true, ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row)),
                          ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, row)));
}

// ---- Playing ----

void TForm_Informe1::VG_Clip_PlaylistClick()
{
    // Switches between playing and paused; a closed player matches neither branch and nothing
    // happens.
    const TPlayerState state = VG_Clip_Playlist->PlayerState();
    // A clip about to start counts as playing: the click stops it.
    if (state == ps_Playing || VG_Clip_Playlist->RunPlayerPending()) {
        VG_Clip_Playlist->PausePlayer();
    } else if (state == ps_Paused) {
        const int row = HG_Clips_Diapo.CurrentRow();
        const qint64 in = ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row), 1);
        const qint64 out = ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, row), 1);
        // A clip standing at its end, or beyond it, starts over from the in frame. This holds for
        // "V" rows only; otherwise the player goes on from where it stands.
        if (VG_Clip_Playlist->PlayerFramePosition() >= out && HG_Clips_Diapo.Cell(ccTipoObjeto, row) == QLatin1String("V")) {
            VG_Clip_Playlist->SetPlayerFramePosition(in);
            ProgressBar_Clip->setValue(0);
            if (out - in > 0)
                ProgressBar_Clip->setMaximum(int(out - in));
            // Started again, the clip starts on its in frame, over the
            // slide once that frame is there.
            RevealClipPlayer();
            RunClipOnceShown();
            return;
        }
        RevealClipPlayer();
        VG_Clip_Playlist->RunPlayer();
    }
}

// The row is turned to the slide's video first, so the in and out frames read by the click handler
// are the video's. As that handler toggles, a press while the clip plays pauses it.
void TForm_Informe1::Btn_PlayClipMouseDown()
{
    ShowSlideClipInPlayer();
    VG_Clip_PlaylistClick();
    Label_Duracion->show();
    Label_Duracion->raise();
}

void TForm_Informe1::Btn_PauseClipClick()
{
    VG_Clip_Playlist->PausePlayer();
}

void TForm_Informe1::Btn_ReloadClipClick()
{
    if (VG_Clip_Playlist->PlayerState() == ps_Closed)
        return;
    ProgressBar_Clip->setValue(0);
    // Starts the clip over from any state but closed; the run itself waits in RunClipOnceShown
    // instead of starting on the old picture.
    VG_Clip_Playlist->SetPlayerFramePosition(ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, HG_Clips_Diapo.CurrentRow()), 1));
    RunClipOnceShown();
}

void TForm_Informe1::Btn_SonidoClipClick()
{
    const bool mute = TagOf(Btn_SonidoClip) == 0;
    SetTag(Btn_SonidoClip, mute ? 1 : 0);
    VG_Clip_Playlist->SetMuteAudioRendering(mute);
    // The pointer is on the button when it is clicked, so the hovered pictures are used; leaving
    // the button brings the resting ones.
    Btn_SonidoClip->setIcon(QIcon(ImageList_Btn.Get(mute ? 41 : 39)));
}

void TForm_Informe1::Btn_ConfigClipClick()
{
    Panel2_DisenioDiapo->setText(QStringLiteral("W:%1   H:%2   Zoom:%3%")
                                     .arg(VG_Clip_Playlist->width())
                                     .arg(VG_Clip_Playlist->height())
                                     .arg(SG_Diapositiva->Graph().Zoom()));
    ShowMessage(MsgIcon::Information, LangText[9668],
                LangText[1004], QMessageBox::Ok);
}

// Runs for each frame the player reports: it stops the clip at its out frame, stops for a key
// image, and moves the progress displays. What follows a clip depends on the mode: in mode 2 the
// video panel goes away during a show, in mode 4 the next item comes.
void TForm_Informe1::VG_Clip_PlaylistFrameProgress(qint64 frame)
{
    const int row = HG_Clips_Diapo.CurrentRow();
    const qint64 in = ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row), 1);
    const qint64 out = ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, row), 1);
    // A clip ends at its out frame or past it: a player behind its clock
    // passes over frames, and it is the out frame that the clip stands on
    // at its end, whose own progress then ends it as below.
    const bool clipEnds = (ClipPlayMode == 2 && out >= 0 && HG_Clips_Diapo.Cell(ccTipoObjeto, row) == QLatin1String("V"))
                          || (ClipPlayMode == 4 && out >= 1);
    // Example: out is 500 and the player reports 503. It is paused and sent back to 500, and the
    // report for 500 then takes the normal end below. The test is a strict "greater", so that
    // landing on the out frame does not come back in here.
    if (clipEnds && frame > out && VG_Clip_Playlist->PlayerState() == ps_Playing) {
        VG_Clip_Playlist->PausePlayer();
        VG_Clip_Playlist->SetPlayerFramePosition(out);
        return;
    }
    if (ClipPlayMode == 2) {
        if (out >= 0 && frame == out && HG_Clips_Diapo.Cell(ccTipoObjeto, row) == QLatin1String("V")) {
            VG_Clip_Playlist->PausePlayer();
            if (ShowRunning)
                AfterClipsLastFrame([this] {
                    Panel_VG_Playlist->hide();
                    Panel_VG_Playlist->lower();
                });
        }
    } else if (ClipPlayMode == 4 && out >= 1 && frame == out) {
        VG_Clip_Playlist->PausePlayer();
        AfterClipsLastFrame([this] { ShowNextItem(); });
    }
    // A window of 25 frames instead of an exact match, so that frames passed over do not lose the
    // key image: one at 400 is caught from 400 to 424, but not after a jump to 425. In mode 2 key
    // images stop the clip only during a show.
    if (NextKeyImageFrame > 0 && row < NextKeyImageRow && (ClipPlayMode != 2 || ShowRunning)
        && frame >= NextKeyImageFrame && frame < NextKeyImageFrame + 25) {
        VG_Clip_Playlist->PausePlayer();
        // The key image's slide stands in for the video until the next click.
        ShowKeyImage(NextKeyImageRow);
    }
    // A stop above leaves the player paused, and then the strip keeps its last position.
    if (VG_Clip_Playlist->PlayerState() == ps_Playing)
        DrawReportClipPlayPosition(VG_Clip_Playlist->PlayerFramePosition());
    // Clamped because the frame can lie before the in frame or beyond the bar's maximum, and the
    // difference has to fit in an int.
    if (Panel_ProgressBar_Clip->isVisible())
        ProgressBar_Clip->setValue(int(std::clamp<qint64>(frame - in, 0, ProgressBar_Clip->maximum())));
}

// The clip's out frame is its own: what follows it in the show (the slide
// again, or the next item) comes once that frame is on the screen and, while
// the show is recorded, in the recording. Nothing follows when the show has
// moved on or ended meanwhile.
void TForm_Informe1::AfterClipsLastFrame(std::function<void()> next)
{
    // Row and node are noted at the moment the clip ends, and the step that follows runs only if
    // both are unchanged and the show still runs.
    const int row = HG_Clips_Diapo.CurrentRow();
    const RichTreeNode *shown = TV_Esquema->Selected(); // only compared
    VG_Clip_Playlist->WhenShown(RecorderState() == 1 ? VG_Rec->Recorder() : nullptr,
                                [this, row, shown, next = std::move(next)] {
                                    if (ShowRunning && HG_Clips_Diapo.CurrentRow() == row
                                        && TV_Esquema->Selected() == shown)
                                        next();
                                });
}

void TForm_Informe1::VG_Clip_PlaylistPlayerStateChanged(int oldState, int newState)
{
    Q_UNUSED(oldState);
    // A key image's slide stays up only while the show is paused on it; any other state change
    // takes SG_Foto away. That is also how it disappears when SG_FotoMouseDown runs the player
    // again.
    if (!(ShowRunning && newState == ps_Paused))
        SG_Foto->hide();
    // Each start looks for the next key image from the present position, so after a seek the frame
    // waited for in VG_Clip_PlaylistFrameProgress is up to date.
    if (ShowRunning && newState == ps_Playing && (ClipPlayMode == 2 || ClipPlayMode == 4))
        FindNextKeyImage(VG_Clip_Playlist->PlayerFramePosition());
}

// Ends the stop at a key image: the video returns to the front and runs on from the frame it was
// paused at, and the next key image is looked up.
void TForm_Informe1::SG_FotoMouseDown()
{
    Panel_VG_Playlist->show();
    Panel_VG_Playlist->raise();
    VG_Clip_Playlist->RunPlayer();
    FindNextKeyImage(VG_Clip_Playlist->PlayerFramePosition());
}

// Redraws the graph for the row just selected, fitted to its clip. It is reached on any change of
// the current row, so the guards keep it quiet while code moves rows, during a show, and for nodes
// without a clip.
void TForm_Informe1::HG_Clips_DiapoClick()
{
    const RichTreeNode *node = TV_Esquema->Selected();
    if (TimelineBusy || !node || ShowRunning || WindowMode() != 3
        || (node->ImageIndex() != 21 && node->ImageIndex() != 22))
        return;
    const int row = HG_Clips_Diapo.CurrentRow();
    const QString kind = HG_Clips_Diapo.Cell(ccTipoObjeto, row);
    if (kind != QLatin1String("V") && kind != QLatin1String("F") && kind != QLatin1String("DP"))
        return;
    Panel_Videos_Playlist->show();
    DrawReportClipTrimBar(true, ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row)),
                          ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, row)));
    DrawReportClipPlayPosition(VG_Clip_Playlist->PlayerFramePosition());
    DrawKeyImageMarks();
    Panel_Videos_Playlist->raise();
}

// Puts the position strip at the clip's start after a click in the outline, without touching the
// player.
void TForm_Informe1::TV_EsquemaMouseUp()
{
    const int row = HG_Clips_Diapo.CurrentRow();
    const qint64 in = ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row));
    if (VG_Clip_Playlist->PlayerState() != ps_Closed && IsClipNode(TV_Esquema->Selected()) && in > 0
        && HG_Clips_Diapo.Cell(ccTipoObjeto, row) == QLatin1String("V"))
        DrawReportClipPlayPosition(in);
}

// ---- Layout ----

void TForm_Informe1::Panel_Videos_PlaylistResize()
{
    const int W = Panel_Videos_Playlist->width(), H = Panel_Videos_Playlist->height();
    const int header = Panel2_Videos_Playlist->height();
    Panel2_Videos_Playlist->setGeometry(0, 0, W, header);
    const int screenH = SlideScreenSize().height();
    // The controls under the strip keep 12 % of the screen's height while the
    // strip keeps at least half of the panel: in a low window (beside the
    // analysis window, on a small screen) thumbnails would shrink to nothing.
    const int strip = std::max({0, H - screenH * 12 / 100, (H - header) / 2});
    // Example: a 1080 pixel screen reserves 129 pixels. With H 400 and a header of 20 the strip
    // gets 271 and `top` is 291; with H 200 the half rule wins with 90 and `top` is 110. At least
    // 48 pixels stay for the controls where the panel has them, and the inner max keeps the upper
    // bound from falling below the lower, which std::clamp requires.
    const int top = std::clamp(header + strip, header, std::max(header, H - 48));
    SB0_VideoPlaylist->setGeometry(20, header, std::max(0, W - 40), top - header);
    // The strip's scroll buttons on both sides of its window.
    if (Btn_MoverIzda_ImagClave) {
        Btn_MoverIzda_ImagClave->setGeometry(0, header, 20, top - header);
        Btn_MoverDcha_ImagClave->setGeometry(std::max(0, W - 20), header, 20, top - header);
    }
    // Thumbnails made while the strip was lower (or higher) take its new height.
    const int stripHeight = SB_VideoPlaylist->height();
    SB_VideoPlaylist->resize(SB_VideoPlaylist->width(), SB0_VideoPlaylist->height());
    // Thumbnails are refitted only if the height really changed and there is a selected one to
    // start from.
    if (SB_VideoPlaylist->height() != stripHeight && Panel_ImageClave_Selected)
        FitKeyImageThumbs();
    ArrangeKeyImageStrip();
    PanelBotonesPlay_VideoPL->setGeometry(0, top, W, H - top);
    const int inner = PanelBotonesPlay_VideoPL->height();
    const int trimLeft = 4 + kButtonWidth + 2;
    // The graph takes what the two buttons leave: with W 700 it starts at 46 and is 606 wide, and
    // it never gets narrower than 40.
    const int trimW = std::max(40, W - trimLeft - kButtonWidth - 8);
    const int trimH = std::clamp(inner - 16, 20, 40);
    PanelTrackBar_ClipVideoPL->setGeometry(trimLeft, inner - 4 - trimH, trimW, trimH);
    Btn_PlayClip->setGeometry(4, PanelTrackBar_ClipVideoPL->y(), kButtonWidth, trimH);
    Btn_PauseClip->setGeometry(Btn_PlayClip->geometry());
    Btn_PauseClip->lower();
    Btn_FotoClip->setGeometry(trimLeft + trimW + 2, PanelTrackBar_ClipVideoPL->y(), kButtonWidth, trimH);
    // The line overlay belongs to the outer panel, so it starts at `top` and reaches one pixel
    // into the graph. It is raised because the controls panel covers the same area.
    Image_LineasFotos->setGeometry(trimLeft, top, trimW, std::max(1, PanelTrackBar_ClipVideoPL->y() + 1));
    Image_LineasFotos->raise();
}

// Sets heights and vertical places inside the graph, then draws it. The horizontal places of
// strip, labels and markers are passed on unchanged, because DrawReportClipTrimBar works them out
// from the clip.
void TForm_Informe1::PanelTrackBar_ClipVideoPLResize()
{
    const QRect panel = PanelTrackBar_ClipVideoPL->geometry();
    Image_EVC->setGeometry(0, 0, panel.width(), panel.height());
    Image_Pos_EVC->setGeometry(Image_Pos_EVC->x(), 5, Image_Pos_EVC->width(), 8);
    const int markerH = std::max(4, panel.height() / 2);
    for (QLabel *marker : {PositionTrackBar_IniJ, PositionTrackBar_FinJ}) {
        marker->resize(kMarkerWidth, markerH);
        // The markers are children of the surrounding panel, hence the added panel.y(), and reach
        // 4 pixels below the graph: with y 65 and height 40 a marker is 20 high and starts at 89.
        marker->move(marker->x(), panel.y() + panel.height() - markerH + 4);
        marker->raise();
    }
    // The total length sits directly above the elapsed time: at height 40 both are 16 high, at 6
    // and 22.
    const int labelH = std::max(12, panel.height() / 2 - 4);
    Label_Duracion->setGeometry(Label_Duracion->x(), panel.height() - 2 - labelH, Label_Duracion->width(), labelH);
    Label_PanelDuracion->setGeometry(Label_PanelDuracion->x(), Label_Duracion->y() - labelH, Label_PanelDuracion->width(),
                                     labelH);
    const int buttonH = std::max(12, panel.height() - 12);
    Btn_IniClip->setGeometry(1, panel.height() - buttonH, 18, buttonH);
    Btn_FinClip->setGeometry(panel.width() - 18 - 2, panel.height() - buttonH, 18, buttonH);
    const int row = FindCurrentClipRow();
    // Fitted anew, because the stored scale and last frame belong to the old width.
    DrawReportClipTrimBar(true, ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row)),
                          ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, row)));
    DrawReportClipPlayPosition(VG_Clip_Playlist->PlayerFramePosition());
    DrawKeyImageMarks();
}

void TForm_Informe1::Panel_VG_PlaylistResize()
{
    Paint(Panel_VG_Playlist, Qt::black);
    const int W = Panel_VG_Playlist->width(), H = Panel_VG_Playlist->height();
    Panel_ProgressBar_Clip->setGeometry(0, H - 6, W, 6);
    // The bar is one pixel wider than its panel on each side, so its left and right borders are
    // cut off.
    ProgressBar_Clip->setGeometry(-1, 0, W + 2, 6);
    VG_Clip_Playlist->setGeometry(0, 0, W, H - 6);
    Image_EsperaCargarClip->move(W / 2 - Image_EsperaCargarClip->width() / 2, H / 2 - Image_EsperaCargarClip->height() / 2);
}

void TForm_Informe1::Panel_BotonesVideoResize()
{
    const int W = Panel_BotonesVideo->width(), H = Panel_BotonesVideo->height(), quarter = W / 4;
    int left = 0;
    for (QToolButton *b : {Btn_ConfigClip, Btn_SonidoClip, Btn_ReloadClip}) {
        b->setGeometry(left, 0, quarter, H);
        left += quarter;
    }
    // The last button takes the remainder of the division: with W 103 three buttons are 25 wide
    // and this one is 28.
    Btn_MaximizarClip->setGeometry(left, 0, W - left, H);
}

// ---- Frames into slides ----

void TForm_Informe1::CaptureFrameIntoSlide(int source, DiagramView *canvas, const QString &slideFile)
{
    // Captures a frame, writes it as the background of the slide's video placeholder and saves the
    // slide file. It can take several seconds and runs the event loop meanwhile. Failures are
    // logged and not passed on, so callers continue as if it had worked.
    if (slideFile.isEmpty() || !canvas)
        return;
    TVideoEngine *player = source == 0 ? VG_Clip_Playlist : (Form_Lumo.Existing() ? Form_Lumo->CurrentPlayer : nullptr);
    if (!player || player->PlayerFileName().isEmpty())
        return;
    try {
        if (player->PlayerState() == ps_Playing)
            player->PausePlayer();
        const QString path = SlidePath(slideFile);
        // A clip dropped on a slide has its cover made while the slide stays
        // on the canvas: the cover is changed in its file alone, and the
        // slide the canvas shows (and saves, and takes the next drop on)
        // stays the slide.
        std::optional<TDiagramGraph> detached;
        const bool elsewhere = canvas == SG_Diapositiva && slideFile != CurrentSlideFile;
        // The detached graph is made only when another slide is on the canvas. In both cases the
        // graph is cleared and filled from the slide's file, so the file is the starting point and
        // not what the canvas held before.
        TDiagramGraph &g = elsewhere ? detached.emplace() : canvas->Graph();
        g.Clear();
        if (!path.isEmpty() && QFileInfo::exists(path))
            g.LoadFromFile(path);
        // The clip player shows the wanted frame (the callers positioned it):
        // its capture waits until that frame is decoded.
        QImage frame;
        bool done = false;
        const int id = VG_Clip_Playlist->Player()->CaptureFrameTo(fc_TBitmap);
        if (id < 0)
            throw std::runtime_error("the clip player holds no video");
        const QMetaObject::Connection link = connect(
            VG_Clip_Playlist, &TVideoEngine::OnFrameCaptureCompleted, this,
            [&](const QImage &image, int, int, qint64, double, int, const QString &, bool success, int frameId) {
                // Captures asked for elsewhere complete through the same signal; the id picks out
                // this one.
                if (frameId != id)
                    return;
                done = true;
                if (success)
                    frame = image;
            });
        QElapsedTimer clock;
        clock.start();
        // After ten seconds without an answer the image is still null, which ends in the exception
        // below and leaves the slide's file unwritten.
        while (!done && clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        // The lambda refers to local variables, so the link has to be gone before they are.
        disconnect(link);
        QString error;
        const QByteArray jpeg = frame.isNull() ? QByteArray() : EncodeJpeg(frame, 90, &error);
        if (jpeg.isEmpty())
            throw std::runtime_error(error.isEmpty() ? "no frame captured" : error.toStdString());
        // The first video placeholder takes the picture and the loop ends there; further ones stay
        // as they were.
        for (TGraphObject *o : g.Objects()) {
            auto *node = dynamic_cast<TGraphNode *>(o);
            if (!node || o->Tag() != SlideObjectTag::VideoPlaceholder)
                continue;
            g.BeginUpdate();
            node->BeginUpdate();
            TGraphNodeOptions options = node->NodeOptions();
            options.Include(TGraphNodeOption::gnoShowBackground);
            node->SetNodeOptions(options);
            node->SetBackground(TGraphPicture(TGraphPicture::Kind::JPEG, jpeg));
            node->EndUpdate();
            g.EndUpdate();
            break;
        }
        // Only a slide that already has a file is written; none is created here.
        if (QFileInfo::exists(path)) {
            WriteSlide(g, path);
            // The canvas showed this slide, so it is loaded back from what was just written, and
            // with both equal the modified mark is cleared.
            if (!elsewhere) {
                g.Clear();
                g.LoadFromFile(path);
                SetSlideModified(false);
            }
            // The strip's cover thumbnail shows this slide too: it takes the new frame.
            if (canvas != SG_DiapoPortadaClip && SG_DiapoPortadaClip->toolTip() == path)
                ShowClipCoverPreview(slideFile);
        }
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: PONE4985 ") + QString::fromLocal8Bit(e.what()));
    }
}
