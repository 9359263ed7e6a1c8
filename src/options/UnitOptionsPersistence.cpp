// The clip editor's persistence tab (three bars on a track say from which to
// which frame the text and the two images show) and the preview's sound
// controls on its caption bar.
#include "options/UnitOptions.h"
#include "app/LanguageTable.h"
#include "options/UnitOptionsParts.h"

#include "options/ClipJobRecord.h"
#include "options/ClipOverlays.h"
#include "platform/RichTree.h"
#include "platform/video/TVideoEngine.h"
#include "widgets/Glyphs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>

using namespace OptionsParts;

namespace {
// The text bar is black while there is text and grey when there is none; each image keeps one
// colour.
const QColor kBarText(Qt::black), kBarTextEmpty(0x80, 0x80, 0x80), kBarImage1(0, 128, 255), kBarImage2(0x00, 0x80, 0x00);
// Steps of the volume slider. The player's 0 to 65535 is spread over them, so one step is about
// 1310 units and the exact volume cannot be read back from the slider.
constexpr int kVolumeTravel = 50;

void PaintBar(QFrame *bar, const QColor &colour)
{
    bar->setStyleSheet(QStringLiteral("background:%1; border:none;").arg(colour.name()));
}
} // namespace

// ---------------------------------------------------------------- the bars

PersistenceBar TForm_Options::BarOf(QObject *o) const
{
    // A bar and its check box lead to the same descriptor, so mouse and tick handling can both ask
    // here. The three flat check boxes also stand for the text bar. The text has no kind line,
    // which -1 marks. For an unknown object the result is empty, and callers test its bar for
    // null.
    if (o == Panel_Persistencia_Texto || o == Check_Text_SiempreVisible || o == FlatCheckBox2 || o == FlatCheckBox3
        || o == FlatCheckBox4)
        return {Panel_Persistencia_Texto, Check_Text_SiempreVisible, ClipLine::TextFrom, -1};
    if (o == Panel_Persistencia_Image1 || o == Check_Image1_SiempreVisible)
        return {Panel_Persistencia_Image1, Check_Image1_SiempreVisible, ClipLine::Image1From, ClipLine::Image1Kind};
    if (o == Panel_Persistencia_Image2 || o == Check_Image2_SiempreVisible)
        return {Panel_Persistencia_Image2, Check_Image2_SiempreVisible, ClipLine::Image1From + ClipLine::kImage2Offset,
                ClipLine::Image2Kind};
    return {};
}

// For the text only the first line counts, so a text that starts with a line break is taken as
// empty. An image is there while its kind line in the record is 0 or more.
bool TForm_Options::BarHasContent(const PersistenceBar &b) const
{
    if (b.kindLine < 0)
        return !Edit_TextoOverlay->toPlainText().section(u'\n', 0, 0).isEmpty();
    return ClipRecordInt(ExportClip_TXT, b.kindLine, -1) >= 0;
}

// Turns an x of the tab page into a frame by linear scaling. With the track at 10, 400 wide, and a
// clip from 1000 to 3000, x 210 gives 1000 + 200 * 2000 / 400 = 2000. Nothing is clamped: an x
// outside the track gives a frame outside the clip. The minimum width of 1 avoids a division by
// zero.
qint64 TForm_Options::PersistenceFrameAt(int x) const
{
    const int left = Image_Persistencia->x(), w = qMax(1, Image_Persistencia->width());
    return ClipInFrame + qint64(x - left) * (ClipOutFrame - ClipInFrame) / w;
}

// The inverse of PersistenceFrameAt, rounded down to a pixel. On the same track frame 2003 lands
// on x 210, which reads back as 2000, so a round trip can lose frames. An empty clip gives the
// track's left end instead of dividing by zero.
int TForm_Options::PersistenceX(qint64 frame) const
{
    const int left = Image_Persistencia->x();
    return ClipOutFrame > ClipInFrame
               ? int((frame - ClipInFrame) * Image_Persistencia->width() / (ClipOutFrame - ClipInFrame)) + left
               : left;
}

void TForm_Options::PlacePersistenceMarks()
{
    // The ends of the cover and of the frozen frame on the track's own scale,
    // the one its bars are laid on: each mark on the last pixel before the
    // frame it ends at.
    const int left = Image_Persistencia->x(), h = Image_Persistencia->height();
    // PersistenceX answers in page coordinates; taking left off again makes the x relative to the
    // track. With 50 cover frames in a clip of 2000 on 400 pixels the mark stands at 10 - 1 = 9.
    LinePortadaPersistencia->setGeometry(PersistenceX(ClipInFrame + CoverFrames) - left - 1, 0, 1, h);
    LineFrameIniPersistencia->setGeometry(PersistenceX(ClipInFrame + CoverFrames + InitialFrameFrames) - left - 1, 0,
                                          1, h);
}

// Tells whether the bar is exactly where the record's window would be laid. CommitPersistenceBars
// relies on it to tell an untouched bar from a dragged one.
bool TForm_Options::BarShowsItsWindow(const PersistenceBar &b) const
{
    const qint64 from = ClipRecordInt(ExportClip_TXT, b.fromLine, 0);
    const qint64 to = ClipRecordInt(ExportClip_TXT, b.fromLine + 1, 0);
    // A window that is reversed or reaches outside the clip has no place on the track, so no bar
    // can be showing it.
    if (from < ClipInFrame || to > ClipOutFrame || to < from)
        return false;
    const int left = PersistenceX(from);
    return b.bar->x() == left && b.bar->width() == PersistenceX(to) - left;
}

// Puts the bar outside the track, its right end 5 pixels before the track's left end, where it
// counts as parked but can still be grabbed. The record is not touched; callers that drop a window
// clear its lines themselves.
void TForm_Options::ParkBar(const PersistenceBar &b)
{
    b.bar->setGeometry(Image_Persistencia->x() - 15, b.bar->y(), 10, b.bar->height());
    b.box->setChecked(false);
}

// Brings the record in line with the bars after a drag: snaps each bar to the track, writes its
// frames, and drops the window of a bar narrowed to nothing.
void TForm_Options::CommitPersistenceBars()
{
    // The bars stand for the record only once laid out from it, which the
    // tab does when it shows; otherwise the record's windows stay as they are.
    if (!Panel_Op_Persistencia->isVisible() || ClipOutFrame <= ClipInFrame)
        return;
    const int left = Image_Persistencia->x(), w = Image_Persistencia->width();
    const auto commit = [&](const PersistenceBar &b) {
        // A bar where its window lays it keeps the window's frames: a pixel
        // spans several frames, and reading them back from the pixels would
        // move a window nobody moved.
        if (BarShowsItsWindow(b)) {
            b.box->setChecked(b.bar->x() == left && b.bar->width() == w);
            return;
        }
        QRect g = b.bar->geometry();
        // Snaps a bar that starts before the track, or within its first two pixels, to the track's
        // start while its right end stays. With the track at 10, a bar at 7 that is 50 wide
        // becomes 47 wide at 10, still ending at 57.
        if (g.left() < left + 2) {
            g.setWidth(g.width() - (left - g.left()));
            g.moveLeft(left);
        }
        // One pixel short of the whole track counts as the whole track, so the box gets its tick
        // without a pixel-exact drag.
        if (g.width() > w - 2)
            g.setWidth(w);
        // Cuts off what sticks out past the track's right end, so the end frame read below cannot
        // pass ClipOutFrame.
        g.setWidth(qMin(g.width(), left + w - g.left()));
        b.bar->setGeometry(g);
        b.box->setChecked(g.left() == left && g.width() == w);
        SetRecordLine(b.fromLine, QString::number(PersistenceFrameAt(g.left())));
        // The end is left plus width, not QRect::right(), which is one less. A bar over the whole
        // track therefore gives exactly ClipOutFrame.
        SetRecordLine(b.fromLine + 1, QString::number(PersistenceFrameAt(g.left() + g.width())));
    };
    // Parked means that no part of the bar reaches into the track. ParkBar leaves a bar so, and
    // one never pulled far enough in stays so.
    const auto parked = [&](const PersistenceBar &b) { return b.bar->x() + b.bar->width() <= left; };

    // 1. The text.
    const PersistenceBar text = BarOf(Panel_Persistencia_Texto);
    const bool hasText = BarHasContent(text);
    // The order of the tests matters: a parked bar is still 10 pixels wide and would otherwise be
    // committed as a window. The second test keeps a very short window, such as 3 frames at 5
    // frames a pixel, whose bar is rightly 0 or 1 pixel wide.
    if (parked(text)) {
        ParkBar(text);
    } else if (text.bar->width() > 1 || BarShowsItsWindow(text)) {
        PaintBar(text.bar, hasText ? kBarText : kBarTextEmpty);
        // The button shows the overlay's colours only while there is text and its Tag is 1; in the
        // other cases it goes back to its plain look.
        if (hasText && TagOf(Btn_FondoLetraOverlay) == 1) {
            const TextOverlaySettings &overlay = VG_ConfigMarcaAgua->Player()->TextOverlay();
            PaintSwatch(Btn_FondoLetraOverlay, overlay.BkColor, overlay.FontColor);
        } else {
            ResetSwatch(Btn_FondoLetraOverlay);
        }
        commit(text);
    } else {
        // Narrowed to nothing: no text window.
        ParkBar(text);
        SetRecordLine(ClipLine::TextFrom, QStringLiteral("0"));
        SetRecordLine(ClipLine::TextTo, QStringLiteral("0"));
        ResetSwatch(Btn_FondoLetraOverlay);
    }
    // 2 and 3. The images.
    for (QFrame *bar : {Panel_Persistencia_Image1, Panel_Persistencia_Image2}) {
        const PersistenceBar b = BarOf(bar);
        const bool second = bar == Panel_Persistencia_Image2;
        // An image that is absent or parked only has its bar put away. Its record lines stay,
        // unlike those of a bar narrowed to nothing below.
        if (!BarHasContent(b) || parked(b)) {
            ParkBar(b);
        } else if (bar->width() > 1 || BarShowsItsWindow(b)) {
            PaintBar(bar, second ? kBarImage2 : kBarImage1);
            commit(b);
        } else {
            // Narrowed to nothing: the image goes.
            ParkBar(b);
            // With -1 here BarHasContent turns false, so later commits park this bar and presses
            // on it start no drag.
            SetRecordLine(b.kindLine, QStringLiteral("-1"));
            SetRecordLine(b.fromLine, QStringLiteral("0"));
            SetRecordLine(b.fromLine + 1, QStringLiteral("0"));
            SetRecordLine(b.fromLine + 3, QString());
            // The image buttons serve whichever slot is selected. They are released only when that
            // slot is the image just removed, so the other image's choice stays on show.
            if (TagOf(Btn_SelectorImagen) == (second ? ClipSlot::Image2 : ClipSlot::Image1)) {
                ShowPressed(Btn_Cargar_ImageEscudo, false, ImageList_Btn22, 77);
                ShowPressed(Btn_Cargar_ImageTickSI, false, ImageList_Btn22, 73);
                ShowPressed(Btn_Cargar_ImageTickNO, false, ImageList_Btn22, 75);
                ShowPressed(Btn_CargarImagenOvelay, false, ImageList_Btn22, 71);
                SetTag(Btn_Cargar_ImageEscudo, -1);
            }
        }
    }
}

// Stretches a bar over the whole track, from a double click on the bar or a tick in its box.
void TForm_Options::WholeClipBar(QObject *sender)
{
    const PersistenceBar b = BarOf(sender);
    if (!b.bar)
        return;
    // Nothing to show means nothing to stretch: the tick is taken back and the record stays as it
    // was.
    if (!BarHasContent(b)) {
        const QSignalBlocker block(b.box);
        b.box->setChecked(false);
        return;
    }
    b.bar->setGeometry(Image_Persistencia->x(), b.bar->y(), Image_Persistencia->width(), b.bar->height());
    PaintBar(b.bar, b.kindLine < 0 ? kBarText : b.kindLine == ClipLine::Image1Kind ? kBarImage1 : kBarImage2);
    {
        const QSignalBlocker block(b.box);
        b.box->setChecked(true);
    }
    // The clip's own ends are written directly, without the detour over pixels, and before the
    // overlays are refreshed for the current frame.
    SetRecordLine(b.fromLine, QString::number(ClipInFrame));
    SetRecordLine(b.fromLine + 1, QString::number(ClipOutFrame));
    UpdateOverlayVisibility(VG_ConfigMarcaAgua, VG_ConfigMarcaAgua->PlayerFramePosition());
}

// Taking the tick away leaves the bar and the record's window as they are and only refreshes the
// overlays. The user then narrows the bar by dragging.
void TForm_Options::Check_SiempreVisibleClick(QCheckBox *box)
{
    if (box->isChecked())
        WholeClipBar(box);
    else
        UpdateOverlayVisibility(VG_ConfigMarcaAgua, VG_ConfigMarcaAgua->PlayerFramePosition());
}

// Takes an x of the tab page, the coordinates the bars are placed in, not one local to the track.
void TForm_Options::SeekPersistence(int x)
{
    // The play position also sets the gauge while both ends are inside the video.
    SeekEditor(PersistenceFrameAt(x));
}

// Handles the mouse on the track, the position line and the bars. True means the event is used up.
// A bar drag runs from a press, which picks m_barMode, over moves, which only change the geometry,
// to the release, which commits to the record.
bool TForm_Options::PersistenceEvent(QObject *watched, QEvent *e)
{
    const QEvent::Type type = e->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    // The cast is valid only because other event types have returned above.
    auto *m = static_cast<QMouseEvent *>(e);
    const int left = Image_Persistencia->x(), w = Image_Persistencia->width(), right = left + w;
    if (watched == Image_Persistencia) {
        // The event's x is local to the track, so the track's left is added to get a page x.
        if (type == QEvent::MouseButtonPress)
            SeekPersistence(int(m->position().x()) + left);
        return type == QEvent::MouseButtonPress;
    }
    if (watched == Linea_PosVideo_Persistencia) {
        if (type == QEvent::MouseButtonPress)
            m_barGrab = 1;
        else if (type == QEvent::MouseButtonRelease)
            m_barGrab = 0;
        else if (m_barGrab) {
            // The x is mapped to the page because the line itself moves under the pointer, which
            // makes its local x useless as a measure of the drag.
            const int v = Linea_PosVideo_Persistencia->mapTo(Panel_Op_Persistencia, m->position().toPoint()).x() - 2;
            if (v >= left - 1 && v <= right) {
                Linea_PosVideo_Persistencia->move(v, Linea_PosVideo_Persistencia->y());
                SeekPersistence(v);
            }
        }
        return true;
    }
    const PersistenceBar b = BarOf(watched);
    // BarOf also answers for check boxes, whose mouse events must go through untouched.
    if (!b.bar || watched != b.bar)
        return false;
    QFrame *bar = b.bar;
    const int x = int(m->position().x());
    // Qt sends press, release, double click and release. The last release finds m_barMode at 0 and
    // so does not commit again.
    if (type == QEvent::MouseButtonDblClick) {
        WholeClipBar(bar);
        return true;
    }
    if (type == QEvent::MouseButtonPress) {
        m_barMode = 0;
        // Another button, or a bar without content, leaves the mode at 0, so the moves and the
        // release that follow change nothing.
        if (m->button() != Qt::LeftButton || !BarHasContent(b))
            return true;
        // The last matching test wins: left edge, right edge, whole bar.
        if (x < 3)
            m_barMode = 1;
        // On a bar 50 wide, x 0 to 2 takes the left edge, 3 to 47 the whole bar and 48 to 49 the
        // right edge. A bar that starts before the track has its left edge treated as the right
        // one, so it can be stretched into the track; the commit then cuts it at the track's
        // start.
        if (x > bar->width() - 3 || bar->x() < left)
            m_barMode = 2;
        if (x > 2 && x < bar->width() - 2)
            m_barMode = 3;
        // Where in the bar the pointer took hold; subtracting it during the drag keeps the bar
        // from jumping to the pointer.
        m_barGrab = x;
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        if (m_barMode != 0) {
            m_barMode = 0;
            CommitPersistenceBars();
            UpdateOverlayVisibility(VG_ConfigMarcaAgua, VG_ConfigMarcaAgua->PlayerFramePosition());
        }
        return true;
    }
    // A move: the drag in progress, or the cursor for the part under the pointer.
    const int mouse = bar->mapTo(Panel_Op_Persistencia, m->position().toPoint()).x();
    // The x the bar's left edge gets if the pointer keeps its hold on the same spot.
    const int v = mouse - m_barGrab;
    switch (m_barMode) {
    case 1:
        if (v >= left) {
            // The right end stays put: a bar from 100 to 150 pulled to 120 becomes 30 wide. The
            // width never falls below 1, which the commit reads as narrowed to nothing unless the
            // record's window is that short.
            const int barRight = bar->x() + bar->width();
            bar->setGeometry(v, bar->y(), qMax(1, barRight - v), bar->height());
        }
        break;
    case 2:
        // The test amounts to mouse < right + 3. As the bar ends 2 pixels before the pointer, its
        // end can reach the track's right end but not pass it.
        if (v < right - m_barGrab + 3)
            bar->resize(qMax(1, mouse - bar->x() - 2), bar->height());
        break;
    case 3:
        // A move that would push either end off the track is ignored, and the bar waits at its
        // last place.
        if (v > left - 1 && v + bar->width() < right + 1)
            bar->move(v, bar->y());
        break;
    default:
        if (bar->x() < left || bar->width() > w - 6)
            bar->unsetCursor();
        else if (x < 3 || x > bar->width() - 3)
            bar->setCursor(Qt::SplitHCursor);
        else
            bar->setCursor(Qt::SizeHorCursor);
        break;
    }
    return true;
}

// ---------------------------------------------------------------- sound

void TForm_Options::ShowMuteButton(bool muted)
{
    // Shows the state and writes it to the record, 0 for muted and 1 for audible. The player is
    // not told here; callers mute it themselves.
    Btn_Audio_Mute->setChecked(muted);
    Btn_Audio_Mute->setIcon(ImageList_Btn16.Get(muted ? 89 : 88));
    Btn_Audio_Mute->setToolTip(muted ? LangText[9829] : LangText[9828]);
    SetRecordLine(ClipLine::Audio, muted ? QStringLiteral("0") : QStringLiteral("1"));
}

void TForm_Options::SaveSoundOfSelectedClip()
{
    // In the export panel the chosen or saved clip keeps its sound at once.
    if (Panel_ExportClips->isHidden())
        return;
    QTreeWidgetItem *node = TV_ExportClips->currentItem();
    // Only a child node with a positive number in its data can be saved; top-level nodes and an
    // empty selection are passed over.
    if (!node || !node->parent() || node->data(0, ItemDataRole).toInt() < 1)
        return;
    const int picture = node->data(0, ItemSelectedImageRole).toInt();
    if (picture != 2 && picture != 4)
        return;
    SaveClipOfNode(node);
}

void TForm_Options::Btn_Audio_MuteClick()
{
    // The click has already switched the button, so this is the new state. The player is told
    // first, then the button and the record follow.
    const bool muted = Btn_Audio_Mute->isChecked();
    VG_ConfigMarcaAgua->SetMuteAudioRendering(muted);
    ShowMuteButton(muted);
    if (!muted) {
        const int volume = VG_ConfigMarcaAgua->AudioVolume();
        {
            // Without the block PosVol_VideoMoved would run and write a rounded volume back: 40000
            // becomes step 30, and step 30 is 39321. The exact value is kept in the Tag.
            const QSignalBlocker block(PosVol_Video);
            PosVol_Video->setValue(int(qint64(volume) * kVolumeTravel / 65535));
        }
        SetTag(PosVol_Video, volume);
    }
    PosVol_Video->setVisible(!muted);
    LineVol_Video->setVisible(!muted);
    SaveSoundOfSelectedClip();
}

// Brings the slider up to date with the player on hovering, since the volume may have changed
// elsewhere, and then shows it unless the sound is muted.
void TForm_Options::Panel_VideoAsociado2MouseMove()
{
    const bool muted = Btn_Audio_Mute->isChecked();
    if (!muted) {
        const int volume = VG_ConfigMarcaAgua->AudioVolume();
        {
            const QSignalBlocker block(PosVol_Video);
            PosVol_Video->setValue(int(qint64(volume) * kVolumeTravel / 65535));
        }
        SetTag(PosVol_Video, volume);
        // The volume as a whole percentage, rounded down: 40000 gives 61.
        PosVol_Video->setToolTip(LangText[8662].arg(qint64(volume) * 100 / 65535));
    }
    ShowVolumeKnob(!muted);
}

void TForm_Options::ShowVolumeKnob(bool shown)
{
    PosVol_Video->setVisible(shown);
    if (LineVol_Video)
        LineVol_Video->setVisible(shown);
}

// Runs for slider moves only, as the code's own updates block the signal. It changes the player
// and the record; the clip itself is saved when the slider is released.
void TForm_Options::PosVol_VideoMoved(int travel)
{
    // Step 50 gives the full 65535, step 25 gives 32767. The 64-bit product keeps the
    // multiplication clear of overflow.
    const int volume = int(qint64(travel) * 65535 / kVolumeTravel);
    VG_ConfigMarcaAgua->SetAudioVolume(volume);
    SetTag(PosVol_Video, volume);
    ShowMuteButton(volume == 0);
    PosVol_Video->setToolTip(LangText[8662].arg(qint64(volume) * 100 / 65535));
    SetRecordLine(ClipLine::Volume, QString::number(volume));
    // Step 0 mutes and any other step unmutes, so dragging the knob up is enough to get the sound
    // back.
    VG_ConfigMarcaAgua->SetMuteAudioRendering(volume == 0);
}

void TForm_Options::BuildPersistenceEditing()
{
    // The two slots ShowMuteButton takes its icons from have to be filled before it first runs.
    ImageList_Btn16.Put(88, Glyph(QStringLiteral("audio-volume-high"), ImageList_Btn16.Size(), Qt::white));
    ImageList_Btn16.Put(89, Glyph(QStringLiteral("audio-volume-muted"), ImageList_Btn16.Size(), Qt::white));
    for (QWidget *w : std::initializer_list<QWidget *>{Image_Persistencia, Linea_PosVideo_Persistencia,
                                                       Panel_Persistencia_Texto, Panel_Persistencia_Image1,
                                                       Panel_Persistencia_Image2}) {
        w->installEventFilter(this);
        // Without tracking, moves arrive only while a button is held, and the cursor could not
        // change over a bar's edges.
        w->setMouseTracking(true);
    }
    Linea_PosVideo_Persistencia->setCursor(Qt::SizeHorCursor);
    // Connected to clicked, which Qt sends for the user's action but not for setChecked, so the
    // ticks set by the commit do not stretch a bar.
    for (QCheckBox *box : {Check_Text_SiempreVisible, Check_Image1_SiempreVisible, Check_Image2_SiempreVisible,
                           FlatCheckBox2, FlatCheckBox3, FlatCheckBox4})
        connect(box, &QCheckBox::clicked, this, [this, box] { Check_SiempreVisibleClick(box); });
    // The knob: its travel is the slider's value (0-50 pixels).
    connect(PosVol_Video, &QSlider::valueChanged, this, &TForm_Options::PosVol_VideoMoved);
    connect(PosVol_Video, &QSlider::sliderReleased, this, &TForm_Options::SaveSoundOfSelectedClip);
    Panel_VideoAsociado2->setMouseTracking(true);
    for (QEvent::Type type : {QEvent::MouseMove, QEvent::Enter})
        OnEventDo(Panel_VideoAsociado2, type, [this] { Panel_VideoAsociado2MouseMove(); });
    OnEventDo(Btn_Audio_Mute, QEvent::Enter, [this] { Panel_VideoAsociado2MouseMove(); });
    OnEventDo(Btn_Audio_Mute, QEvent::Leave, [this] { ShowVolumeKnob(false); });
}
