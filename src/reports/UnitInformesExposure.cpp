// The show's exposure panel: the talk-time counter (stopwatch or countdown),
// the screen recording of the show beside the report, and the buttons of the
// laser pointer, the tactical board and the feedback page.
#include "reports/UnitInformes.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramIni.h"
#include "platform/SystemHelpers.h"
#include "platform/video/TVideoEngine.h"
#include "reports/PanelPaint.h"
#include "reports/ReportShow.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/Glyphs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

namespace {

// The glyphs of these buttons by list and index; the lists lend them when
// they hold them, else they are drawn here.
enum class GlyphList { Main22, Main16, Own };

// Looks for the picture in the list the caller names and draws one of its own when the list has
// nothing usable. Main22 and Main16 are only asked while MainWindow() exists and Own only while
// Form_Informe1 exists, so an early call skips the list instead of reading through a null pointer.
QPixmap ExpoGlyph(GlyphList list, int index)
{
    QPixmap lent;
    if (list == GlyphList::Main22 && MainWindow())
        lent = Pictures().ImageList_Btn22.Get(index);
    else if (list == GlyphList::Main16 && MainWindow())
        lent = Pictures().ImageList_Btn16.Get(index);
    else if (list == GlyphList::Own && Form_Informe1)
        lent = Form_Informe1->ImageList_Btn.Get(index);
    // A picture counts as present only when its centre pixel is not 0, that is, not fully
    // transparent black. A blank slot in a list is thus treated like a missing one. The null tests
    // must come first, as pixel() needs a real image.
    if (!lent.isNull() && !lent.toImage().isNull() && lent.toImage().pixel(lent.width() / 2, lent.height() / 2) != 0)
        return lent;
    // Fallback drawings, searched by list and index together, because the same index means
    // different things in two lists: 76 is a brush in Main16 and a chronometer in Own. An index
    // the handlers start to use needs a row here, or it has no fallback.
    static const struct {
        GlyphList list;
        int index;
        const char *name;
        QRgb colour;
    } kOwn[] = {
        {GlyphList::Main22, 56, "media-record", 0xFFA0A0A0},     {GlyphList::Main22, 57, "media-record", 0xFFFF4040},
        {GlyphList::Main22, 70, "media-playback-stop", 0xFFFF4040},
        {GlyphList::Main16, 73, "audio-input-microphone", 0xFFA0A0A0},
        {GlyphList::Main16, 74, "audio-input-microphone", 0xFFFFFFFF},
        {GlyphList::Main16, 75, "draw-brush", 0xFFA0A0A0},       {GlyphList::Main16, 76, "draw-brush", 0xFFFF4040},
        {GlyphList::Main16, 77, "draw-brush", 0xFF40FF40},       {GlyphList::Main16, 78, "draw-brush", 0xFF4080FF},
        {GlyphList::Main16, 79, "draw-brush", 0xFFFFFF40},       {GlyphList::Main16, 80, "help-contents", 0xFFA0A0A0},
        {GlyphList::Main16, 81, "help-contents", 0xFFFFFFFF},    {GlyphList::Own, 20, "draw-rectangle", 0xFFA0A0A0},
        {GlyphList::Own, 21, "draw-rectangle", 0xFFFFFFFF},      {GlyphList::Own, 76, "chronometer", 0xFF808080},
        {GlyphList::Own, 77, "chronometer", 0xFF00FF00},         {GlyphList::Own, 78, "chronometer-start", 0xFF808080},
        {GlyphList::Own, 79, "chronometer-start", 0xFF00FFFF},
    };
    // Main22 and Own are drawn at 22 pixels, Main16 at 16.
    const int size = list == GlyphList::Main22 || list == GlyphList::Own ? 22 : 16;
    for (const auto &o : kOwn)
        if (o.list == list && o.index == index)
            return Glyph(QLatin1String(o.name), QSize(size, size), QColor::fromRgba(o.colour));
    // With no matching row the caller gets whatever the list gave, which may be a null or blank
    // pixmap.
    return lent;
}

// The parent owns the button through Qt. The Tag property carries small state for some of them:
// the counter mode on Btn_CronoExpo and the pointer style on Btn_PunteroLaser.
QToolButton *ExpoButton(QWidget *parent, const char *name, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setIconSize(QSize(22, 22));
    b->setProperty("Tag", 0);
    return b;
}

} // namespace

// Creates the panel's labels and buttons, then wires them. Panel_Info_ModoPresentac, Btn_Ayudanos,
// TimerDiapositiva and VG_Rec are used here without being created, so they must exist before the
// call. A second call would create the children again and double the connections.
void TForm_Informe1::BuildExposurePanel()
{
    QFrame *panel = Panel_Info_ModoPresentac;
    panel->resize(260, 124);
    Paint(panel, QColor(0x20, 0x20, 0x20), Qt::white);
    Panel2_Info_ModoPresentac = new QLabel(LangText[4346], panel);
    Panel2_Info_ModoPresentac->setObjectName(QStringLiteral("Panel2_Info_ModoPresentac"));
    Panel2_Info_ModoPresentac->setAlignment(Qt::AlignCenter);
    Paint(Panel2_Info_ModoPresentac, QColor(0x3E, 0x3E, 0x3E), Qt::white);
    PanelInfo_TiempoPresetacion = new QLabel(QStringLiteral("00:00"), panel);
    PanelInfo_TiempoPresetacion->setObjectName(QStringLiteral("PanelInfo_TiempoPresetacion"));
    PanelInfo_TiempoPresetacion->setAlignment(Qt::AlignCenter);
    QFont big = PanelInfo_TiempoPresetacion->font();
    big.setPointSize(28);
    big.setBold(true);
    PanelInfo_TiempoPresetacion->setFont(big);
    Paint(PanelInfo_TiempoPresetacion, Qt::black, Qt::green);
    // The two mode buttons are children of the time label, so their positions are relative to it
    // and they move along with it.
    Btn_CronoExpo = ExpoButton(PanelInfo_TiempoPresetacion, "Btn_CronoExpo", LangText[4344]);
    Btn_AtrasExpo = ExpoButton(PanelInfo_TiempoPresetacion, "Btn_AtrasExpo", LangText[4345]);
    Btn_Grabar_Expo = ExpoButton(panel, "Btn_Grabar_Expo", LangText[4340]);
    Btn_Audio_GrabarExpo =
        ExpoButton(panel, "Btn_Audio_GrabarExpo", LangText[8287]);
    Btn_PizarraTactica =
        ExpoButton(panel, "Btn_PizarraTactica", LangText[8286]);
    // ExposureEvent takes this pointer as the sign that the panel is complete, so this must stay
    // the last button created.
    Btn_PunteroLaser = ExpoButton(panel, "Btn_PunteroLaser", LangText[9735]);
    Btn_CronoExpo->setIcon(ExpoGlyph(GlyphList::Own, 77));
    Btn_AtrasExpo->setIcon(ExpoGlyph(GlyphList::Own, 78));
    Btn_Grabar_Expo->setIcon(ExpoGlyph(GlyphList::Main22, 56));
    Btn_Audio_GrabarExpo->setIcon(ExpoGlyph(GlyphList::Main16, 73));
    Btn_PizarraTactica->setIcon(ExpoGlyph(GlyphList::Own, 20));
    Btn_PunteroLaser->setIcon(ExpoGlyph(GlyphList::Main16, 75));
    Btn_Ayudanos->setToolTip(LangText[167]);

    connect(Btn_Grabar_Expo, &QToolButton::clicked, this, &TForm_Informe1::Btn_Grabar_ExpoClick);
    connect(Btn_Audio_GrabarExpo, &QToolButton::clicked, this, &TForm_Informe1::Btn_Audio_GrabarExpoClick);
    connect(Btn_PizarraTactica, &QToolButton::clicked, this, &TForm_Informe1::Btn_PizarraTacticaClick);
    connect(Btn_PunteroLaser, &QToolButton::clicked, this, &TForm_Informe1::Btn_PunteroLaserClick);
    connect(Btn_Ayudanos, &QToolButton::clicked, this, &TForm_Informe1::Btn_AyudanosClick);
    // The mode buttons react on press, while the buttons in the lower row wait for a full click.
    connect(Btn_CronoExpo, &QToolButton::pressed, this, &TForm_Informe1::Btn_CronoExpoMouseDown);
    connect(Btn_AtrasExpo, &QToolButton::pressed, this, &TForm_Informe1::Btn_AtrasExpoMouseDown);
    connect(TimerDiapositiva, &QTimer::timeout, this, &TForm_Informe1::TimerDiapositivaTimer);

    // The recorder's state is kept in its Tag: 0 idle, 1 recording, 2 paused. The four handlers
    // connected below maintain it and RecorderState() reads it.
    VG_Rec->setProperty("Tag", 0);
    connect(VG_Rec, &TVideoEngine::OnRecordingReadyToStart, this, &TForm_Informe1::VG_RecRecordingReadyToStart);
    connect(VG_Rec, &TVideoEngine::OnRecordingStarted, this, &TForm_Informe1::VG_RecRecordingStarted);
    connect(VG_Rec, &TVideoEngine::OnRecordingPaused, this, &TForm_Informe1::VG_RecRecordingPaused);
    connect(VG_Rec, &TVideoEngine::OnRecordingCompleted, this, &TForm_Informe1::VG_RecRecordingCompleted);
    // The first layout is done by hand, since ExposureEvent ignores a resize until the buttons
    // exist.
    Panel_Info_ModoPresentacResize();
}

// Lays the children out from the panel's width; the heights are fixed and fill the 124 pixels set
// when it is built: title 0 to 22, time 26 to 86, buttons 90 to 120.
void TForm_Informe1::Panel_Info_ModoPresentacResize()
{
    QFrame *panel = Panel_Info_ModoPresentac;
    const int w = panel->width();
    Panel2_Info_ModoPresentac->setGeometry(0, 0, w, 22);
    PanelInfo_TiempoPresetacion->setGeometry(4, 26, w - 8, 60);
    Btn_CronoExpo->setGeometry(2, 2, 26, 26);
    Btn_AtrasExpo->setGeometry(PanelInfo_TiempoPresetacion->width() - 28, 2, 26, 26);
    // Integer division, so up to 3 pixels stay unused at the right. At the built width of 260 each
    // button gets (260 - 8) / 4 = 63 pixels.
    const int buttons = 4, bw = (w - 8) / buttons;
    int x = 4;
    for (QToolButton *b : {Btn_Grabar_Expo, Btn_Audio_GrabarExpo, Btn_PizarraTactica, Btn_PunteroLaser}) {
        b->setGeometry(x, 90, bw, 30);
        x += bw;
    }
    // Kept at the centre or the right edge of the design panel once moved away from its left.
    if (panel->x() > 10)
        PlaceExposurePanel(panel->x() < Panel_DisenioDiapo->width() / 2 ? 1 : 2);
}

// Only the left position is computed; the panel always sits at the top, y = 0.
void TForm_Informe1::PlaceExposurePanel(int third)
{
    QFrame *panel = Panel_Info_ModoPresentac;
    panel->move(ExposurePanelLeft(third, panel->width(), Panel_DisenioDiapo->width(), panel->height(),
                                  Diapo_Disenyo->y()),
                0);
}

// ---- The counter ----

int TForm_Informe1::RecorderState() const
{
    return VG_Rec->property("Tag").toInt();
}

// One timer serves two purposes: in a running show it drives the time display, otherwise it
// scrolls the strip of key images.
void TForm_Informe1::TimerDiapositivaTimer()
{
    // The count advances before the tests below, so it keeps going while the panel is hidden and
    // shows the right time when the panel returns. The mode comes from the Tag that
    // SetExposureMode writes.
    ExposureCounter = ExposureTick(ExposureCounter, Btn_CronoExpo->property("Tag").toInt());
    if (!ShowRunning) {
        ScrollKeyImageStrip();
        return;
    }
    if (!Panel_Info_ModoPresentac->isVisible())
        return;
    PanelInfo_TiempoPresetacion->setText(ExposureText(ExposureCounter));
    // While recording, the icon blinks between 57 on odd counts and 70 on even ones.
    if (RecorderState() == 1)
        Btn_Grabar_Expo->setIcon(ExpoGlyph(GlyphList::Main22, ExposureCounter % 2 ? 57 : 70));
}

void TForm_Informe1::Btn_CronoExpoMouseDown()
{
    SetExposureMode(0);
}

void TForm_Informe1::Btn_AtrasExpoMouseDown()
{
    SetExposureMode(1);
}

// Stopwatch (0) from "00:00" in lime, or countdown (1) from "15:00" in aqua; the counter stopped.
void TForm_Informe1::SetExposureMode(int mode)
{
    // Any mode other than 1 behaves as the stopwatch here.
    const bool countdown = mode == 1;
    Btn_CronoExpo->setProperty("Tag", mode);
    // Choosing a mode discards the running count; it starts again only when the title is clicked
    // or a recording begins.
    TimerDiapositiva->stop();
    // The counter counts half seconds: 1800 steps of 500 ms are 900 seconds, shown as 15:00.
    ExposureCounter = countdown ? 1800 : 0;
    PanelInfo_TiempoPresetacion->setText(ExposureText(ExposureCounter));
    Paint(PanelInfo_TiempoPresetacion, Qt::black, countdown ? QColor(0x00, 0xFF, 0xFF) : QColor(0x00, 0xFF, 0x00));
    Btn_CronoExpo->setIcon(ExpoGlyph(GlyphList::Own, countdown ? 76 : 77));
    Btn_AtrasExpo->setIcon(ExpoGlyph(GlyphList::Own, countdown ? 79 : 78));
}

// Changes the countdown's starting time by clicking on it. It works only in countdown mode with
// the timer stopped, so a running count cannot be altered by a stray click.
void TForm_Informe1::PanelInfo_TiempoPresetacionMouseDown(Qt::MouseButton button, int x)
{
    if (Btn_CronoExpo->property("Tag").toInt() != 1 || TimerDiapositiva->isActive())
        return;
    // Setting the interval of a stopped timer does not start it.
    TimerDiapositiva->setInterval(500);
    // The half of the label that was hit and whether the left button was used are the two inputs
    // that decide the adjustment.
    ExposureCounter = AdjustCountdown(ExposureCounter, x < PanelInfo_TiempoPresetacion->width() / 2,
                                      button == Qt::LeftButton);
    PanelInfo_TiempoPresetacion->setText(ExposureText(ExposureCounter));
}

// Starts or halts the count without resetting it, so a second click resumes from the time on
// display.
void TForm_Informe1::Panel2_Info_ModoPresentacClick()
{
    if (TimerDiapositiva->isActive())
        TimerDiapositiva->stop();
    else
        TimerDiapositiva->start();
}

// ---- Recording the show ----

void TForm_Informe1::SetRecordButtonIdle()
{
    Btn_Grabar_Expo->setIcon(ExpoGlyph(GlyphList::Main22, 57));
    Btn_Grabar_Expo->setToolTip(LangText[4340]);
    GrabarPresentacion1->setText(LangText[4340]);
}

// Starts a recording, or stops the one in progress. Starting only prepares it: the recording
// proper begins in VG_RecRecordingReadyToStart once the user confirms.
void TForm_Informe1::Btn_Grabar_ExpoClick()
{
    if (RecorderState() == 1) {
        Panel_Info_ModoPresentac->hide();
        // The Tag is not cleared here; VG_RecRecordingCompleted does that when the recorder
        // reports the end.
        VG_Rec->StopRecording();
        TimerDiapositiva->stop();
        return;
    }
    // A click while paused does nothing.
    if (RecorderState() == 2)
        return;
    // A folder that is already set is kept for later recordings. absolutePath() has no final
    // slash, so one is added: a clip D:/clips/a.mp4 gives D:/clips/.
    if (VG_Rec->StoragePath().isEmpty()) {
        // With no clip open the report's folder holds the recording, never the root.
        const QString clip = VG_Clip_Playlist->PlayerFileName();
        VG_Rec->SetStoragePath(clip.isEmpty() ? CurrentReportFolder : QFileInfo(clip).absolutePath() + u'/');
    }
    // Done after the folder is settled and before the name is read for the test of an existing
    // file.
    NameShowRecording();
    const QString file = VG_Rec->RecordingFileName();
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        int answer = 0;
        {
            // The inner block ends the modal scope before the options page may be opened below.
            ModalBoxScope box;
            answer = ShowMessage(MsgIcon::Information,
                                 LangText[1222] + u' ' + QFileInfo(file).fileName() + QStringLiteral(". ") + LangText[1223],
                                 LangText[1004], QMessageBox::Yes | QMessageBox::No);
        }
        if (answer != QMessageBox::Yes) {
            // Refusing to overwrite leads to the options page instead of just giving up. The
            // recorder is idle at this point, so that handler's own guard lets it through.
            Btn_Audio_GrabarExpoClick();
            return;
        }
    }
    VG_Rec->SetRecordingScreen(ScreenIndex());
    VG_Rec->SetRecordingWaitsForConfirmation(true);
    // Must be cleared before the start: VG_RecRecordingCompleted stays silent when this is set,
    // and a leftover value would hide a genuine failure.
    RecordingCancelled = false;
    // A start that fails reports itself through the completion event.
    VG_Rec->StartRecording();
    ExposureCounter = 0;
    TimerDiapositiva->start();
}

// Asks for the final go-ahead, clears the panel off the screen and only then lets the prepared
// recording run.
void TForm_Informe1::VG_RecRecordingReadyToStart()
{
    int answer = 0;
    {
        ModalBoxScope box;
        answer = ShowMessage(MsgIcon::Information, LangText[1501], LangText[1004], QMessageBox::Ok | QMessageBox::Cancel);
    }
    if (answer != QMessageBox::Ok) {
        // Cancel releases what was prepared: no device stays open and no file is left.
        RecordingCancelled = true;
        // The flag is set before stopping, so the completion handler finds it however soon it is
        // called.
        VG_Rec->StopRecording();
        return;
    }
    // Override cursors stack, so this one needs its matching restore at the end; do not add a
    // return in between.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ModalBoxScope box;
    try {
        Btn_Grabar_Expo->setToolTip(LangText[4341]);
        GrabarPresentacion1->setText(LangText[4341]);
        // The audio button does nothing during a recording, so its hint is removed;
        // VG_RecRecordingCompleted brings it back.
        Btn_Audio_GrabarExpo->setToolTip(QString());
        Panel_Info_ModoPresentac->hide();
        repaint();
        // Half a second with messages processed lets the hidden panel disappear from the screen
        // before capture. Because events run here, ShowRunning has to be tested again afterwards.
        DelayWithMessages(500);
    } catch (const std::exception &e) {
        // An exception in these preparations is logged and does not prevent the recording.
        WriteLog(QStringLiteral("Exception: GRAB4413 ") + QString::fromLocal8Bit(e.what()));
    }
    // The show may have ended while the screen settled (its window closed
    // or minimised): nothing is recorded after it.
    if (!ShowRunning) {
        RecordingCancelled = true;
        VG_Rec->StopRecording();
    } else if (VG_Rec->StartPreparedRecording()) {
        // Recording from here on, for whatever ends the show next (the
        // recorder's own word of it comes queued).
        VG_Rec->setProperty("Tag", 1);
    }
    QApplication::restoreOverrideCursor();
}

void TForm_Informe1::VG_RecRecordingStarted()
{
    // The same value that VG_RecRecordingReadyToStart sets after a successful start.
    VG_Rec->setProperty("Tag", 1);
}

void TForm_Informe1::VG_RecRecordingPaused()
{
    // State 2 stops the blinking in the timer and makes the record button inert.
    VG_Rec->setProperty("Tag", 2);
    SetRecordButtonIdle();
}

// The single end point for finished, cancelled and failed recordings: it resets the state and the
// buttons first, then decides what the user is told.
void TForm_Informe1::VG_RecRecordingCompleted(const QString &fileName, bool success)
{
    VG_Rec->setProperty("Tag", 0);
    SetRecordButtonIdle();
    Btn_Audio_GrabarExpo->setToolTip(LangText[8287]);
    // Copied and cleared before any box opens, so the flag cannot carry over into the next
    // recording.
    const bool cancelled = RecordingCancelled;
    RecordingCancelled = false;
    // Success is tested before cancellation, so a file that was completed is announced in either
    // case.
    if (success) {
        ModalBoxScope box;
        ShowMessage(MsgIcon::Information,
                    LangText[8288] + QLatin1Char(' ') + fileName,
                    LangText[1004], QMessageBox::Ok);
        return;
    }
    if (cancelled)
        return;
    WriteLog(QStringLiteral("Exception: GRAB4414 ") + VG_Rec->Recorder()->LastError());
    // The user is told why in the chosen language: a folder the recording
    // cannot be written to, or else the screen or the file that failed.
    const QString file = fileName.isEmpty() ? VG_Rec->RecordingFileName() : fileName;
    const QFileInfo target(file);
    const QFileInfo folder(target.absolutePath());
    // If the folder is missing or not writable, the message names the folder; otherwise it names
    // the file. An empty file name skips the folder test, so no unrelated folder gets blamed.
    const QString reason = !file.isEmpty() && !(folder.isDir() && folder.isWritable())
                               ? LangText[9578].arg(QDir::toNativeSeparators(folder.absoluteFilePath()))
                               : LangText[9579].arg(QDir::toNativeSeparators(file));
    ModalBoxScope box;
    ShowMessage(MsgIcon::Warning, LangText[9560].arg(reason), LangText[1014], QMessageBox::Ok);
}

void TForm_Informe1::Btn_Audio_GrabarExpoClick()
{
    // Options open only while the recorder is idle; both recording and paused block them.
    if (RecorderState() != 0 || !MainWindow())
        return;
    Program().OptionsPage = 7;
    // Asked for by the show (nothing is being recorded then), the options
    // page is the show's own until the show has the keyboard back.
    ShowLentScreen = ShowRunning;
    MainWindow()->OpenOptionsPage(7, -1);
}

// ---- Buttons of features the program does not have, and the feedback page ----

void TForm_Informe1::Btn_PunteroLaserClick()
{
    ShowFeatureUnavailable();
    // Cycles through styles 0 to 4, icons 75 to 79: from style 4, (4 + 1) % 5 gives 0 and icon 75
    // again. The modulus matters, as index 80 is already the help picture.
    const int style = (Btn_PunteroLaser->property("Tag").toInt() + 1) % 5;
    Btn_PunteroLaser->setProperty("Tag", style);
    Btn_PunteroLaser->setIcon(ExpoGlyph(GlyphList::Main16, 75 + style));
}

void TForm_Informe1::Btn_PizarraTacticaClick()
{
    ShowFeatureUnavailable();
    // Only the flag flips here; the button's icon follows the mouse in ExposureEvent.
    TacticalBoardOn = !TacticalBoardOn;
}

void TForm_Informe1::Btn_AyudanosClick()
{
    // A page that cannot be opened ends in the same notice as an unavailable feature.
    if (!OpenProgramIniPage(FeedbackPageKey()))
        ShowFeatureUnavailable();
}

// Handles the events of the panel's widgets that have no signal connected for them. It returns
// true only for the clicks on the two labels, which go no further; resize and hover events
// continue to the widget.
bool TForm_Informe1::ExposureEvent(QObject *watched, QEvent *event)
{
    if (!Btn_PunteroLaser)
        return false; // still being built
    const QEvent::Type type = event->type();
    if (watched == Panel_Info_ModoPresentac && type == QEvent::Resize) {
        Panel_Info_ModoPresentacResize();
        return false;
    }
    if (watched == PanelInfo_TiempoPresetacion && type == QEvent::MouseButtonPress) {
        const auto *m = static_cast<QMouseEvent *>(event);
        // The position is relative to the time label itself, which is what the comparison with
        // half its width expects.
        PanelInfo_TiempoPresetacionMouseDown(m->button(), int(m->position().x()));
        return true;
    }
    if (watched == Panel2_Info_ModoPresentac && type == QEvent::MouseButtonRelease) {
        Panel2_Info_ModoPresentacClick();
        return true;
    }
    if (type != QEvent::Enter && type != QEvent::Leave)
        return false;
    const bool in = type == QEvent::Enter;
    if (watched == Btn_Grabar_Expo) {
        // Leaving shows the grey icon even during a recording; the next timer tick on a visible
        // panel restores the blinking one.
        if (!in)
            Btn_Grabar_Expo->setIcon(ExpoGlyph(GlyphList::Main22, 56));
        else {
            const bool recording = RecorderState() == 1;
            Btn_Grabar_Expo->setIcon(ExpoGlyph(GlyphList::Main22, recording ? 70 : 57));
            Btn_Grabar_Expo->setToolTip(LangText[recording ? 4341 : 4340]);
        }
    } else if (watched == Btn_Audio_GrabarExpo) {
        // Entering changes nothing unless the recorder is idle, so the hint emptied for a
        // recording stays empty.
        if (!in)
            Btn_Audio_GrabarExpo->setIcon(ExpoGlyph(GlyphList::Main16, 73));
        else if (RecorderState() == 0) {
            Btn_Audio_GrabarExpo->setIcon(ExpoGlyph(GlyphList::Main16, 74));
            Btn_Audio_GrabarExpo->setToolTip(LangText[8287]);
        }
    } else if (watched == Btn_PizarraTactica) {
        Btn_PizarraTactica->setIcon(ExpoGlyph(GlyphList::Own, in ? 21 : 20));
    } else if (watched == Btn_Ayudanos) {
        Btn_Ayudanos->setIcon(ExpoGlyph(GlyphList::Main16, in ? 81 : 80));
    }
    return false;
}
