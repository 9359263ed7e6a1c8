// The clip editor's trim bar under the preview: the scale with the in and
// out handles, the clip strip with the play position, the two "Fijar"
// buttons, and the mouse on them (handle drags, scrubbing, panning). Drags
// run on the widgets' own mouse events.
#include "options/UnitOptions.h"
#include "options/UnitOptionsParts.h"

#include "app/LanguageTable.h"
#include "options/ClipJobRecord.h"
#include "options/ClipOverlays.h"
#include "options/ClipTrimBar.h"
#include "platform/video/TVideoEngine.h"
#include "widgets/Glyphs.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QToolButton>

using namespace OptionsParts;

namespace {
// The margin of 40 on both sides makes room for the 36 pixel buttons: the left one covers x 1 to
// 36, and the right one starts at w - 38, just after the trim panel ends at w - 40. Larger buttons
// need a larger kTrimLeft.
constexpr int kTrimLeft = 40, kTrimHeight = 40, kHandleWidth = 11;
constexpr int kStripTop = 5, kStripHeight = 9;
constexpr int kButtonSize = 36;

// Draws the grip shared by both handles. The height is raised to at least 4, since a pixmap of
// height 0 is null and cannot be painted on.
QPixmap HandlePicture(int height)
{
    QPixmap pm(kHandleWidth, qMax(4, height));
    pm.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&pm);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // A one pixel outline is drawn along the far edges of the rectangle, so it is shrunk by one to
    // keep the right and bottom lines inside the picture.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    // Three grip lines at x = 3, 5 and 7, symmetric about the middle column 5 of the 11. At the
    // usual height of 20 they run from y = 4 to 15.
    for (int x = 3; x <= 7; x += 2)
        p.drawLine(x, 4, x, pm.height() - 5);
    return pm;
}

// Fits the label to its text but leaves its left edge where it was. The centring happens in
// DrawClipEditorTrimBar, which works out the position from the label's width.
void SetLabelCentred(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}
} // namespace

void TForm_Options::BuildTrimBar()
{
    // The handles are children of the outer panel, while the labels belong to the trim panel
    // inside it. Their x values therefore differ by the trim panel's x, which the drawing code
    // adds or subtracts as trimLeft.
    PositionTrackBar_Ini_J = MakeNamed<QLabel>(PanelBotonesPlay_VideoPL, "PositionTrackBar_Ini_J");
    PositionTrackBar_Fin_J = MakeNamed<QLabel>(PanelBotonesPlay_VideoPL, "PositionTrackBar_Fin_J");
    PositionTrackBar_Ini_J->setToolTip(LangText[723]);
    PositionTrackBar_Fin_J->setToolTip(LangText[724]);
    for (QLabel *h : {PositionTrackBar_Ini_J, PositionTrackBar_Fin_J}) {
        h->setCursor(Qt::SizeHorCursor);
        h->installEventFilter(this);
    }
    Label_PanelDuracion = MakeNamed<QLabel>(PanelTrackBar_ClipVideoPL, "Label_PanelDuracion");
    Label_PanelDuracion->setText(LangText[9012] + QStringLiteral(": 00:00"));
    Label_DuracionEventoAct = MakeNamed<QLabel>(PanelTrackBar_ClipVideoPL, "Label_DuracionEventoAct");
    Label_DuracionEventoAct->setText(QStringLiteral("00:00"));
    for (QLabel *l : {Label_PanelDuracion, Label_DuracionEventoAct}) {
        l->setStyleSheet(QStringLiteral("background:transparent; color:#404040;"));
        l->adjustSize();
        l->installEventFilter(this);
    }
    // Two pairs of pictures, each with the normal one first and the orange one next:
    // ShowFijarHover adds 1 to 58 or 60 to get the highlighted picture.
    ImageList_Btn22.Put(58, Glyph(QStringLiteral("go-previous"), ImageList_Btn22.Size(), kNavy));
    ImageList_Btn22.Put(59, Glyph(QStringLiteral("go-previous"), ImageList_Btn22.Size(), QColor(255, 128, 0)));
    ImageList_Btn22.Put(60, Glyph(QStringLiteral("go-next"), ImageList_Btn22.Size(), kNavy));
    ImageList_Btn22.Put(61, Glyph(QStringLiteral("go-next"), ImageList_Btn22.Size(), QColor(255, 128, 0)));
    Btn_IniClip = MakeNamed<QToolButton>(PanelBotonesPlay_VideoPL, "Btn_IniClip");
    Btn_FinClip = MakeNamed<QToolButton>(PanelBotonesPlay_VideoPL, "Btn_FinClip");
    for (QToolButton *b : {Btn_IniClip, Btn_FinClip}) {
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(22, 22));
        b->resize(kButtonSize, kButtonSize);
        b->installEventFilter(this);
    }
    Btn_IniClip->setIcon(ImageList_Btn22.Get(58));
    Btn_FinClip->setIcon(ImageList_Btn22.Get(60));
    connect(Btn_IniClip, &QToolButton::clicked, this, &TForm_Options::Btn_IniClipClick);
    connect(Btn_FinClip, &QToolButton::clicked, this, &TForm_Options::Btn_FinClipClick);
    Image_EVC->installEventFilter(this);
    // Without tracking, Qt sends no move events while no button is down, and the cursor could not
    // change when Shift is held over the scale.
    Image_EVC->setMouseTracking(true);
    Image_Pos_EVC->installEventFilter(this);
    // The stacking order is strip over scale and labels over strip. Presses on a label therefore
    // never reach the strip, which is why ClipEditorEvent maps the labels' events onto it.
    Image_Pos_EVC->raise();
    Label_PanelDuracion->raise();
    Label_DuracionEventoAct->raise();
    PanelBotonesPlay_VideoPL->installEventFilter(this);
    PanelTrackBar_ClipVideoPL->installEventFilter(this);
    // The cover's and the frozen frame's ends on the persistence track.
    LinePortadaPersistencia = MakeNamed<QFrame>(Image_Persistencia, "LinePortadaPersistencia");
    LineFrameIniPersistencia = MakeNamed<QFrame>(Image_Persistencia, "LineFrameIniPersistencia");
    for (QFrame *line : {LinePortadaPersistencia, LineFrameIniPersistencia})
        line->setStyleSheet(QStringLiteral("background:#808080;"));
    // The first layout. It reads the player through VG_ConfigMarcaAgua, which must exist by now.
    PanelBotonesPlay_VideoPLResize();
}

// Lays out the fixed parts, then has the frame-dependent parts drawn. What depends on frames, such
// as the x of the handles and the width of the strip, is kept as it was and is set by
// DrawClipEditorTrimBar.
void TForm_Options::PanelBotonesPlay_VideoPLResize()
{
    const int w = PanelBotonesPlay_VideoPL->width(), h = PanelBotonesPlay_VideoPL->height();
    // With w = 600 the trim panel starts at 40 and is 520 wide; its top is at h - 44. The lower
    // limit of 20 keeps the width positive in a very narrow panel.
    PanelTrackBar_ClipVideoPL->setGeometry(kTrimLeft, h - 4 - kTrimHeight, qMax(20, w - 2 * kTrimLeft), kTrimHeight);
    Image_EVC->setGeometry(0, 0, PanelTrackBar_ClipVideoPL->width(), kTrimHeight);
    Image_Pos_EVC->move(Image_Pos_EVC->x(), kStripTop);
    Image_Pos_EVC->resize(Image_Pos_EVC->width(), kStripHeight);
    const int handleHeight = kTrimHeight / 2;
    const QPixmap grip = HandlePicture(handleHeight);
    for (QLabel *handle : {PositionTrackBar_Ini_J, PositionTrackBar_Fin_J}) {
        handle->setPixmap(grip);
        // The y works out as (h - 44) + 40 + 4 - 20 = h - 20, so the handles end exactly at the
        // bottom of the outer panel.
        handle->setGeometry(handle->x(), PanelTrackBar_ClipVideoPL->y() + kTrimHeight + 4 - handleHeight, kHandleWidth,
                            handleHeight);
        handle->raise();
    }
    Label_DuracionEventoAct->move(Label_DuracionEventoAct->x(), kTrimHeight - 2 - Label_DuracionEventoAct->height());
    Label_DuracionEventoAct->show();
    Btn_IniClip->move(1, h / 2 - kButtonSize / 2 + 4);
    Btn_FinClip->move(w - 2 - kButtonSize, h / 2 - kButtonSize / 2 + 4);
    // The first argument asks for a new scale, because the available width may have changed.
    DrawClipEditorTrimBar(false, ClipInFrame, ClipOutFrame);
    DrawClipEditorPlayPosition(VG_ConfigMarcaAgua->PlayerFramePosition());
}

// A snapshot of the members for the helper functions. Changes made to it are lost unless the
// caller copies them back, as DrawClipEditorTrimBar does after making a new scale.
TrimBarScale TForm_Options::TrimScale() const
{
    TrimBarScale s;
    s.fps = VG_ConfigMarcaAgua->PlayerFrameRate();
    // At least one pixel per second, so that the helpers never get a scale of zero, for example
    // before a first scale has been made.
    s.pps = qMax(1, TrimBarPixelsPerSecond);
    s.first = TrimBarFirstFrame;
    s.clipIn = ClipInFrame;
    s.clipOut = ClipOutFrame;
    s.cover = CoverFrames;
    s.initial = InitialFrameFrames;
    return s;
}

bool TForm_Options::TrimBarUsable() const
{
    // The lower limit on the frame rate also protects the divisions by fps in the drawing methods,
    // which test this first.
    return VG_ConfigMarcaAgua->PlayerState() != ps_Closed && VG_ConfigMarcaAgua->PlayerFrameRate() >= 2;
}

// The positions come from ClipInFrame and ClipOutFrame, so callers update these members before the
// call. The two frame arguments just choose, when keepScale is set, between placing the handles
// and reading them back; StepHandleDrag passes 0, 0 for the latter.
void TForm_Options::DrawClipEditorTrimBar(bool keepScale, qint64 inFrame, qint64 outFrame)
{
    if (!TrimBarUsable() || !PanelBotonesPlay_VideoPL->isVisible())
        return;
    TrimBarScale s = TrimScale();
    const int trimLeft = PanelTrackBar_ClipVideoPL->x();
    // 1. The composed clip's duration.
    const qint64 seconds = TrimNearest(double(ClipOutFrame - ClipInFrame) / s.fps);
    SetLabelCentred(Label_PanelDuracion, LangText[9012] + QStringLiteral(": ") + TrimBarClock(seconds));
    // 2. A new scale around the clip.
    if (!keepScale) {
        NewTrimBarScale(s, PanelTrackBar_ClipVideoPL->width(), Image_EVC->width());
        // Stored in the members so that later calls with keepScale, and the conversions from mouse
        // positions to frames, use the same scale.
        TrimBarPixelsPerSecond = s.pps;
        TrimBarFirstFrame = s.first;
    }
    // 3. The handles: placed from the frames, or (during a drag) read back.
    int xin, xout;
    if (keepScale && (inFrame <= 0 || outFrame <= 0)) {
        // The in point is the right edge of its handle and the out point the left edge of the
        // other. With trimLeft 40, an in handle at 100 gives 100 + 11 - 40 = 71, and an out handle
        // at 300 gives 260. The moves in the other branch are the exact reverse.
        xin = PositionTrackBar_Ini_J->x() + PositionTrackBar_Ini_J->width() - trimLeft;
        xout = PositionTrackBar_Fin_J->x() - trimLeft;
    } else {
        xin = TrimBarInX(s);
        xout = TrimBarOutX(s);
        PositionTrackBar_Ini_J->move(xin + trimLeft - PositionTrackBar_Ini_J->width(), PositionTrackBar_Ini_J->y());
        PositionTrackBar_Fin_J->move(xout + trimLeft, PositionTrackBar_Fin_J->y());
    }
    // 4. The scale.
    Image_EVC->setPixmap(QPixmap::fromImage(PaintTrimScale(s, Image_EVC->size(), xin, xout)));
    // 5. Handles and the labels between them.
    PositionTrackBar_Ini_J->show();
    PositionTrackBar_Fin_J->show();
    PositionTrackBar_Ini_J->raise();
    PositionTrackBar_Fin_J->raise();
    const int iniLeft = PositionTrackBar_Ini_J->x() - trimLeft, finLeft = PositionTrackBar_Fin_J->x() - trimLeft;
    // For example, with iniLeft 60, finLeft 260 and a label 40 wide, the label goes to (200 + 10)
    // / 2 + 60 - 20 - 7 = 138.
    Label_DuracionEventoAct->move((finLeft - iniLeft + 10) / 2 + iniLeft - Label_DuracionEventoAct->width() / 2 - 7,
                                  Label_DuracionEventoAct->y());
    Label_DuracionEventoAct->raise();
    // Centred over the label just placed and resting on its top edge, so this has to follow that
    // move.
    Label_PanelDuracion->move(Label_DuracionEventoAct->x() + Label_DuracionEventoAct->width() / 2
                                  - Label_PanelDuracion->width() / 2,
                              Label_DuracionEventoAct->y() - Label_PanelDuracion->height());
    Label_PanelDuracion->raise();
    // 6. The clip strip from the composed clip's first frame to the out handle.
    const int stripLeft = TrimBarStripLeft(s, xin);
    // At least one pixel wide, since the strip's size is used for the picture painted next and an
    // empty size would give a null pixmap.
    Image_Pos_EVC->setGeometry(stripLeft, kStripTop, qMax(1, xout - stripLeft), kStripHeight);
    // 7. The play position.
    DrawClipEditorPlayPosition(VG_ConfigMarcaAgua->PlayerFramePosition());
    // 8. The zones' ends on the persistence track.
    PlacePersistenceMarks();
}

// Shows one frame in up to four places: the strip, the time label, the gauge and the line on the
// persistence track. Each is updated when its own panel is visible; a negative frame changes
// nothing.
void TForm_Options::DrawClipEditorPlayPosition(qint64 frame)
{
    if (!TrimBarUsable() || frame < 0 || !Panel_Edit_Ovelay->isVisible())
        return;
    const TrimBarScale s = TrimScale();
    if (PanelBotonesPlay_VideoPL->isVisible()) {
        Image_Pos_EVC->setPixmap(QPixmap::fromImage(PaintClipStrip(s, Image_Pos_EVC->size(), Image_Pos_EVC->x(), frame)));
        // The time counts from the composed clip's first frame: frame 150 with ClipInFrame 100 at
        // 25 frames per second reads 2 seconds.
        SetLabelCentred(Label_DuracionEventoAct, TrimBarClock(TrimNearest(double(frame - ClipInFrame) / s.fps)));
    }
    // An out point after the in point keeps the two divisions below from dividing by zero.
    if (ClipInFrame > 0 && ClipOutFrame > ClipInFrame) {
        if (Gauge_ClipVideo_Posicion->isVisible())
            Gauge_ClipVideo_Posicion->setValue(
                qBound(0, int((frame - ClipInFrame) * 100 / (ClipOutFrame - ClipInFrame)), 100));
        if (Panel_Op_Persistencia->isVisible()) {
            const int left = Image_Persistencia->x(), w = Image_Persistencia->width();
            // The same proportion in pixels: for frame 150 of 100 to 300, a track at x 10 and 400
            // wide gives 50 * 400 / 200 + 10 = 110. The line is then kept between 10 and 409, the
            // track's last pixel.
            const qint64 x = (frame - ClipInFrame) * w / (ClipOutFrame - ClipInFrame) + left;
            Linea_PosVideo_Persistencia->move(int(qBound(qint64(left), x, qint64(left + w - 1))),
                                              Linea_PosVideo_Persistencia->y());
        }
    }
}

// ---------------------------------------------------------------- the "Fijar" buttons

bool TForm_Options::IniClipActs() const
{
    // The tests are strict at both ends: with a clip from 100 to 300 the button acts from frame
    // 101 to 299.
    const qint64 p = VG_ConfigMarcaAgua->PlayerFramePosition();
    return TrimBarUsable() && p > 0 && p > ClipInFrame && p < ClipOutFrame;
}

bool TForm_Options::FinClipActs() const
{
    // The lower limit is the record's in frame and not ClipInFrame, which lies earlier by the
    // cover and the frozen frame. As the position must also be before the present out point, this
    // button can shorten the clip but not lengthen it.
    const qint64 p = VG_ConfigMarcaAgua->PlayerFramePosition();
    return TrimBarUsable() && p > 0 && p < ClipOutFrame && p > ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1);
}

void TForm_Options::Btn_IniClipClick()
{
    // Never past the out point: the in point stays before it.
    if (!IniClipActs())
        return;
    const qint64 p = VG_ConfigMarcaAgua->PlayerFramePosition();
    // Read before the record line is overwritten: KeepOverlayWindowsAfterTrim needs the old in
    // frame.
    const qint64 oldIn = ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1);
    // The record holds the in frame in the video, the member the start of the composed clip,
    // earlier by the cover and the frozen frame. With p = 200, 50 cover frames and 25 frozen ones,
    // the record gets 200 and ClipInFrame 125.
    ClipInFrame = p - CoverFrames - InitialFrameFrames;
    SetRecordLine(ClipLine::InFrame, QString::number(p));
    KeepOverlayWindowsAfterTrim(oldIn, ClipOutFrame);
    DrawClipEditorTrimBar(true, ClipInFrame, ClipOutFrame);
    DrawClipEditorPlayPosition(p);
    // The drawings and the frozen frame go with the in frame, so a new in frame clears the first
    // and captures the second again.
    Btn_BorrarTodosDibujosFIClick();
    RetakeInitialFrame();
}

void TForm_Options::Btn_FinClipClick()
{
    if (!FinClipActs())
        return;
    // Kept before the member changes, for the adjustment of the overlay windows. Unlike the in
    // point, the out frame is the same number in the member and in the record.
    const qint64 oldOut = ClipOutFrame;
    ClipOutFrame = VG_ConfigMarcaAgua->PlayerFramePosition();
    SetRecordLine(ClipLine::OutFrame, QString::number(ClipOutFrame));
    KeepOverlayWindowsAfterTrim(ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1), oldOut);
    DrawClipEditorTrimBar(true, ClipInFrame, ClipOutFrame);
    DrawClipEditorPlayPosition(ClipOutFrame);
}

void TForm_Options::KeepOverlayWindowsAfterTrim(qint64 oldIn, qint64 oldOut)
{
    // The new range is taken from the record, so callers write the changed in or out line first
    // and pass the old values. The cast makes the sum 64 bits wide.
    KeepOverlayWindowsOnTrim(ExportClip_TXT, oldIn, oldOut, qint64(CoverFrames) + InitialFrameFrames);
    // The bars still stand for the old range: they are laid out again from
    // the record before anything reads them back.
    if (Panel_Op_Persistencia->isVisible() && ClipInFrame >= 0 && ClipOutFrame > 0)
        LoadPersistenceBars();
}

void TForm_Options::SetRecordLine(int line, const QString &value)
{
    while (ExportClip_TXT.size() <= line)
        ExportClip_TXT << QString();
    ExportClip_TXT[line] = value;
}

// Captures whatever the player shows, so the player must already stand on the new in frame. With a
// frozen-frame length of 0 there is nothing to retake.
void TForm_Options::RetakeInitialFrame()
{
    // The frame now shown becomes the frozen frame (the capture's completion loads it).
    if (FlatSpinEdit_SegFrameIni->value() > 0)
        VG_ConfigMarcaAgua->Player()->CaptureFrameTo(fc_TBitmap);
}

void TForm_Options::Btn_BorrarTodosDibujosFIClick()
{
    // The order matters: the table is emptied, the drawings are rendered from the empty table, and
    // then the preview is refreshed to show the result.
    HG_TablaXY.ClearCells();
    RenderInitialFrameDrawings(VG_ConfigMarcaAgua);
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
}

// ---------------------------------------------------------------- the mouse on the bar

void TForm_Options::ScrubStripAt(int x)
{
    // The x counts from the strip's left edge. A position at or beyond either end of the clip is
    // ignored, not moved to the nearest frame, so the preview stays where it was.
    const TrimBarScale s = TrimScale();
    const qint64 f = ClipInFrame + TrimBarFrames(s, x);
    if (f > ClipInFrame && f < ClipOutFrame)
        SeekEditor(f);
}

// Records where the drag began: the point grabbed, the handle's left edge and its frame. Every
// step is worked out from these and not from the step before, so rounding does not add up. If the
// bar cannot be used, m_handleDrag is not set and later moves do nothing.
void TForm_Options::StartHandleDrag(QLabel *handle, int grabX)
{
    if (!TrimBarUsable() || !Image_EVC->isVisible())
        return;
    m_handleDrag = handle;
    m_handleGrabX = grabX;
    m_handleLeft = handle->x();
    m_handleFrame = handle == PositionTrackBar_Ini_J ? ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1)
                                                     : ClipOutFrame;
    if (VG_ConfigMarcaAgua->PlayerState() == ps_Playing)
        VG_ConfigMarcaAgua->PausePlayer();
    VideoPlayer *player = VG_ConfigMarcaAgua->Player();
    // Switched off so that the video frame itself is seen while seeking; EndHandleDrag has the
    // visibility worked out again.
    for (int slot : {int(ClipSlot::InitialFrame), int(ClipSlot::Drawings), int(ClipSlot::Cover)})
        player->SetImageOverlayEnabled(slot, false);
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
}

// The x is the wanted left edge of the handle in the outer panel's coordinates. A refused position
// leaves handle and frame as they were, and the preview then goes to the last accepted frame.
void TForm_Options::StepHandleDrag(int x)
{
    QLabel *handle = m_handleDrag;
    const TrimBarScale s = TrimScale();
    const int trimLeft = PanelTrackBar_ClipVideoPL->x();
    handle->setToolTip(QString());
    qint64 seekTo;
    if (handle == PositionTrackBar_Ini_J) {
        const qint64 line4 = m_handleFrame + TrimBarFrames(s, x - m_handleLeft);
        const qint64 current = ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1);
        // Within the panel, left of the out handle, never at or past the out
        // frame, and the composed clip never starting before the video.
        const bool inClip = line4 >= 1 && line4 < ClipOutFrame
                            && (line4 - CoverFrames - InitialFrameFrames >= 0 || line4 > current);
        // With trimLeft 40 the handle stops at x = 22 on the left; on the right it keeps more than
        // its own width from the out handle's left edge, so the two never overlap.
        if (x >= trimLeft / 2 + 2 && x < PositionTrackBar_Fin_J->x() - handle->width() && inClip) {
            handle->move(x, handle->y());
            SetRecordLine(ClipLine::InFrame, QString::number(line4));
            // The zeros make the drawing read the handles back, so the handle stays where the
            // pointer put it and is not placed again from its frame.
            DrawClipEditorTrimBar(true, 0, 0);
        }
        seekTo = ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1);
        ClipInFrame = seekTo - CoverFrames - InitialFrameFrames;
    } else {
        const QWidget *trim = PanelTrackBar_ClipVideoPL;
        const qint64 out = m_handleFrame + TrimBarFrames(s, x - m_handleLeft);
        // Since the trim panel's x is trimLeft, the limit comes to its width plus 20: for a width
        // of 520, 520 - 40 + 20 + 40 = 540, which is 20 pixels before the panel's right edge at
        // 560.
        if (x <= trim->width() - trim->x() + trim->x() / 2 + trimLeft
            && x > PositionTrackBar_Ini_J->x() + PositionTrackBar_Ini_J->width()
            && out > ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1)) {
            handle->move(x, handle->y());
            // Just the member changes during the drag; EndHandleDrag writes the out line of the
            // record. The in handle, by contrast, writes its line at each accepted step.
            ClipOutFrame = out;
            DrawClipEditorTrimBar(true, 0, 0);
        }
        seekTo = ClipOutFrame;
    }
    VG_ConfigMarcaAgua->SetPlayerFramePosition(seekTo);
    // Draws the frame asked for and not the one the player reports, so the bar does not depend on
    // the seek being finished.
    DrawClipEditorPlayPosition(seekTo);
}

void TForm_Options::EndHandleDrag()
{
    QLabel *handle = m_handleDrag;
    // Cleared first, so that mouse events arriving during the work below are no longer taken as
    // part of the drag.
    m_handleDrag = nullptr;
    const bool in = handle == PositionTrackBar_Ini_J;
    handle->setToolTip(in ? LangText[723]
                          : LangText[724]);
    if (in) {
        // The in point becomes the frame the player really stands on, which is also the one
        // captured below; ClipInFrame is then derived from it again.
        SetRecordLine(ClipLine::InFrame, QString::number(VG_ConfigMarcaAgua->PlayerFramePosition()));
        ClipInFrame = ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1) - CoverFrames - InitialFrameFrames;
        // m_handleFrame still holds the frame from before the drag, which is the old end of the
        // range needed here.
        KeepOverlayWindowsAfterTrim(m_handleFrame, ClipOutFrame);
        LoadClipRecordIntoEditor();
    } else {
        SetRecordLine(ClipLine::OutFrame, QString::number(ClipOutFrame));
        KeepOverlayWindowsAfterTrim(ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1), m_handleFrame);
    }
    // A new scale is made now and not during the drag, as the steps convert pixel distances with
    // the scale in force.
    DrawClipEditorTrimBar(false, ClipInFrame, ClipOutFrame);
    DrawClipEditorPlayPosition(VG_ConfigMarcaAgua->PlayerFramePosition());
    // Reads the bars back into the record. They were laid out again by KeepOverlayWindowsAfterTrim
    // when visible; without that, the old positions would be written over the adjusted ones.
    CommitPersistenceBars();
    if (in) {
        Btn_BorrarTodosDibujosFIClick();
        RetakeInitialFrame();
    }
    UpdateOverlayVisibility(VG_ConfigMarcaAgua, VG_ConfigMarcaAgua->PlayerFramePosition());
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
}

void TForm_Options::PressScale(const QMouseEvent *e)
{
    if (!TrimBarUsable())
        return;
    const TrimBarScale s = TrimScale();
    const int x = int(e->position().x());
    const qint64 f = TrimBarFrameAt(s, x);
    // The mask drops other modifiers, such as the keypad one, so that the comparisons test for
    // exactly Shift or exactly Control. Both together do not pan but seek.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (e->button() == Qt::LeftButton && (mods == Qt::ShiftModifier || mods == Qt::ControlModifier)) {
        // Panning: the frame pressed stays under the pointer.
        m_panFrame = f;
        m_panning = true;
        Image_EVC->setCursor(Qt::SizeHorCursor);
        return;
    }
    // Inside the clip the preview goes there; outside it only the preview
    // moves: neither point nor handle changes.
    SeekEditor(f);
}

// Whether the button would act is judged when the pointer enters. If it would, the orange picture,
// 59 or 61, and a hint are shown; otherwise the normal picture and no hint.
void TForm_Options::ShowFijarHover(QToolButton *button, bool entered)
{
    const bool in = button == Btn_IniClip;
    const bool acts = entered && (in ? IniClipActs() : FinClipActs());
    button->setIcon(ImageList_Btn22.Get((in ? 58 : 60) + (acts ? 1 : 0)));
    button->setToolTip(acts ? (in ? LangText[8583] : LangText[8584])
                            : QString());
}

// Returns true to consume an event and false to let the widget handle it as well. The persistence
// track is asked first, and what it takes never gets to the tests below.
bool TForm_Options::ClipEditorEvent(QObject *watched, QEvent *e)
{
    if (PersistenceEvent(watched, e))
        return true;
    const QEvent::Type type = e->type();
    if (watched == Btn2_Color2DibujoPT) {
        if (type == QEvent::MouseButtonPress)
            Btn2_Color2DibujoPTMouseDown(static_cast<QMouseEvent *>(e)->button());
        // Press and release are both consumed, so the button's own click handling does not run in
        // addition.
        return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease;
    }
    if (watched == PanelBotonesPlay_VideoPL || watched == PanelTrackBar_ClipVideoPL) {
        if (type == QEvent::Resize && watched == PanelBotonesPlay_VideoPL)
            PanelBotonesPlay_VideoPLResize();
        // Ends a scrub when the pointer or the focus leaves the panel, so that later moves without
        // a press do not go on seeking.
        if (type == QEvent::Leave || type == QEvent::FocusOut)
            PlayPosDragging = false;
        return false;
    }
    if (watched == Btn_IniClip || watched == Btn_FinClip) {
        if (type == QEvent::Enter || type == QEvent::Leave)
            ShowFijarHover(static_cast<QToolButton *>(watched), type == QEvent::Enter);
        return false;
    }
    const bool handle = watched == PositionTrackBar_Ini_J || watched == PositionTrackBar_Fin_J;
    const bool strip = watched == Image_Pos_EVC || watched == Label_PanelDuracion || watched == Label_DuracionEventoAct;
    if (!handle && !strip && watched != Image_EVC)
        return false;
    // The tests above have let through just the handles, the strip, its labels and the scale, so
    // the cast to QLabel holds.
    auto *label = static_cast<QLabel *>(watched);
    if (handle && type == QEvent::Enter) {
        label->setToolTip(label == PositionTrackBar_Ini_J
                              ? LangText[8638].arg(ClipInFrame)
                              : LangText[8639].arg(ClipOutFrame));
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *m = static_cast<QMouseEvent *>(e);
    const int x = int(m->position().x());
    // The handle moves under the pointer, so its local x is mapped to the outer panel before the
    // grab point is taken off: a handle at 100, grabbed at 4, with the pointer now at local 14,
    // goes to 114 - 4 = 110.
    if (handle) {
        if (type == QEvent::MouseButtonPress && m->button() == Qt::LeftButton)
            StartHandleDrag(label, x);
        else if (type == QEvent::MouseMove && m_handleDrag == label)
            StepHandleDrag(label->mapTo(PanelBotonesPlay_VideoPL, QPoint(x, 0)).x() - m_handleGrabX);
        else if (type == QEvent::MouseButtonRelease && m_handleDrag == label)
            EndHandleDrag();
        return true;
    }
    if (strip) {
        // The labels stand for the strip under them.
        const int stripX = label->mapTo(PanelTrackBar_ClipVideoPL, QPoint(x, 0)).x() - Image_Pos_EVC->x();
        if (type == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
            PlayPosDragging = true;
            Image_Pos_EVC->setCursor(Qt::PointingHandCursor);
            ScrubStripAt(stripX);
        } else if (type == QEvent::MouseMove && PlayPosDragging) {
            ScrubStripAt(stripX);
        } else if (type == QEvent::MouseButtonRelease) {
            PlayPosDragging = false;
            Image_Pos_EVC->unsetCursor();
        }
        // Moves without a scrub are passed on; presses and releases are consumed whatever the
        // button.
        return type != QEvent::MouseMove || PlayPosDragging;
    }
    // The background scale.
    if (type == QEvent::MouseButtonPress) {
        PressScale(m);
    } else if (type == QEvent::MouseMove) {
        if (m_panning) {
            // Shifts the first frame by the distance between the frame pressed and the one now
            // under the pointer. If 500 was pressed and the pointer is over 480, the first frame
            // grows by 20, which brings 500 back under it.
            TrimBarFirstFrame += m_panFrame - TrimBarFrameAt(TrimScale(), x);
            DrawClipEditorTrimBar(true, ClipInFrame, ClipOutFrame);
        } else {
            Image_EVC->setCursor((m->modifiers() & Qt::ShiftModifier) ? Qt::SizeHorCursor : Qt::ArrowCursor);
        }
    } else if (m_panning) {
        // The release of any button ends the panning and gives the scale its default cursor back.
        m_panning = false;
        Image_EVC->unsetCursor();
    }
    return true;
}
