// The set-up window's video and times pages on real videos made at test
// time: loading and properties, transport, the position and sound knobs,
// the mouse on the picture, and the period marks.
#include "TestSupport.h"
#include "platform/VideoSamples.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "widgets/WindowParts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {
// 20 seconds at 25 frames a second, and the interlaced MPEG-2 sample.
const VideoSample kMatch{"page_match_20s.mp4", "-t 20 -c:v libx264 -g 25 -bf 2 -pix_fmt yuv420p", false};

const VideoSample &Interlaced()
{
    // The sample is found by the start of its name, so its place in the list may change.
    for (const VideoSample &s : VideoSamples())
        if (QString::fromLatin1(s.Name).startsWith("interlaced"))
            return s;
    // Without a match the first sample stands in, which needs a list that is not empty. The codec
    // and interlacing expected of it would then tell that the wrong video was used.
    return VideoSamples().front();
}

class SetupVideoPage : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running when the program did not start.
    void SetUp() override { ASSERT_TRUE(app.ok); }

    // The new-analysis wizard on the video page.
    std::unique_ptr<TFormConfig> OpenWizard()
    {
        // Mode 1 is the wizard. The page's handler is called directly, and the pending events are
        // then run so that layout and visibility have settled before the checks. The caller owns
        // the window, which closes with the pointer.
        Program().ConfigMode = 1;
        auto w = std::make_unique<TFormConfig>(Form2);
        w->show();
        w->BtnConfig_VideoClick();
        QCoreApplication::processEvents();
        return w;
    }

    // Chooses `file` through the load button.
    static void Load(TFormConfig &w, ScriptedDialogs &dialogs, const QString &file)
    {
        // The answer must be queued before the click, since the click asks for the file and loads
        // it before it returns.
        dialogs.answers << ScriptedDialogs::File(file);
        w.BtnCargarVideo->click();
        QCoreApplication::processEvents();
    }

    static void Mouse(QWidget *w, QEvent::Type type, int x, Qt::MouseButtons buttons)
    {
        // x is in the coordinates of w, and the height is always the middle, because the knobs
        // move sideways only.
        const QPointF at(x, w->height() / 2);
        // A move has no button that caused it, while press and release name the left one. The
        // buttons argument is what is held after the event: left for press and move, none for
        // release.
        QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    // Drags the knob on `track` from its centre to `x`.
    static void Drag(QWidget *track, QWidget *knob, int x)
    {
        // The events go to the track and not to the knob, so the knob's x is used as a position on
        // the track. The release ends the drag and has to follow the move.
        Mouse(track, QEvent::MouseButtonPress, knob->x() + knob->width() / 2, Qt::LeftButton);
        Mouse(track, QEvent::MouseMove, x, Qt::LeftButton);
        Mouse(track, QEvent::MouseButtonRelease, x, Qt::NoButton);
    }

    // Members are built in this order and destroyed in reverse, so the temporary folder exists
    // before the program starts and is removed after it has ended.
    TempProgramFolder home;
    Started app;
};
} // namespace

TEST_F(SetupVideoPage, LoadingShowsTheVideosOwnProperties)
{
    // Frames follow from duration times rate: 20 s at 25 give 500, and 3 s give 75. The field
    // interlaced is not a flag but the index of the text the label should show.
    const struct {
        const VideoSample *sample;
        const char *duration, *rate, *size, *frames;
        int interlaced;
        const char *codec;
    } cases[] = {
        {&kMatch, "00:00:20", "25,00", "320x240", "500", 9791, "h264"},
        {&Interlaced(), "00:00:03", "25,00", "320x240", "75", 9775, "mpeg2video"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sample->Name);
        const QString video = SamplePath(*c.sample);
        ASSERT_FALSE(video.isEmpty());
        auto w = OpenWizard();
        ScriptedDialogs dialogs;
        // Cancel changes nothing.
        w->BtnCargarVideo->click();
        ASSERT_EQ(dialogs.asked.size(), 1);
        EXPECT_EQ(dialogs.asked[0].title, LangText[2014]);
        EXPECT_TRUE(dialogs.asked[0].filter.startsWith(LangText[8134] + " (*.mp*;*.vro;"));
        EXPECT_EQ(w->VG_ConfigVideo->PlayerState(), ps_Closed);
        EXPECT_TRUE(w->LabelDuracion->text().isEmpty());
        EXPECT_FALSE(w->PanelAjustesImagen->isEnabled());

        Load(*w, dialogs, video);
        ASSERT_EQ(w->VG_ConfigVideo->PlayerState(), ps_Paused);
        // Frames count from 1, so a freshly loaded video stands paused on frame 1, and the knob
        // rests at its leftmost place, x = 2.
        EXPECT_EQ(w->VG_ConfigVideo->PlayerFramePosition(), 1);
        EXPECT_EQ(w->LabelDuracion->text(), c.duration);
        EXPECT_EQ(w->LabelFrameRate->text(), c.rate);
        EXPECT_EQ(w->LabelTamano->text(), c.size);
        EXPECT_EQ(w->LabelNFrames->text(), c.frames);
        EXPECT_EQ(w->LabelEntrelazado->text(), LangText[c.interlaced]);
        EXPECT_EQ(w->LabelVideoCodec->text(), c.codec);
        EXPECT_EQ(w->Edit_PathVideo->text(), QDir::toNativeSeparators(video));
        // A path short enough to be shown whole needs no tool tip. The next test has the other
        // case.
        EXPECT_TRUE(w->Edit_PathVideo->toolTip().isEmpty());
        EXPECT_TRUE(w->VG_ConfigVideo->isVisible());
        EXPECT_TRUE(w->PanelAjustesImagen->isEnabled());
        EXPECT_TRUE(w->PanelAjustesSonido->isEnabled());
        EXPECT_EQ(w->PositionTrackBar_ConfigVideo->x(), 2);
    }
}

TEST_F(SetupVideoPage, ALongPathIsShortenedAndAnUnreadableFileRefused)
{
    QTemporaryDir dir;
    // A folder name of 150 letters makes the path too long for the box wherever the temporary
    // folder lies.
    const QString folder = dir.filePath(QString(150, u'd'));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString video = folder + "/match.mp4";
    ASSERT_TRUE(QFile::copy(SamplePath(kMatch), video));
    auto w = OpenWizard();
    ScriptedDialogs dialogs;
    Load(*w, dialogs, video);
    const QString native = QDir::toNativeSeparators(video);
    // What remains is the first three characters, a gap and the file name. The tool tip keeps the
    // full path, so nothing is lost to the user.
    EXPECT_EQ(w->Edit_PathVideo->text(), native.left(3) + " .../match.mp4");
    EXPECT_EQ(w->Edit_PathVideo->toolTip(), native);

    // A file that is no video: the box, the player hidden, the log line.
    const QString bad = dir.filePath("bad.mp4");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 equal bytes hold no container or stream that could be opened, so the load fails
    // although the file exists and can be read.
    f.write(QByteArray(4096, 'x'));
    f.close();
    ScriptedMessages boxes;
    Load(*w, dialogs, bad);
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[1021]);
    EXPECT_EQ(boxes.asked[0].title, LangText[1119]);
    // A good video was showing before, so the hidden player is the result of the failed load and
    // not its starting state.
    EXPECT_FALSE(w->VG_ConfigVideo->isVisible());
    QFile log(ErrorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Exception: CARV9332 "));
}

TEST_F(SetupVideoPage, ACancelledOpenGivesThePreviousVideoBackOrNamesNone)
{
    auto w = OpenWizard();
    ScriptedDialogs dialogs;
    // The first video is a copy, so that it can go from its folder later.
    const QString first = home.Path() + "first.mp4";
    ASSERT_TRUE(QFile::copy(SamplePath(kMatch), first));
    Load(*w, dialogs, first);
    TVideoEngine *player = w->VG_ConfigVideo;
    ASSERT_EQ(player->PlayerState(), ps_Paused);
    const QString name = w->Edit_PathVideo->text(), duration = w->LabelDuracion->text();

    // Another video chosen, its open cancelled with the progress's button
    // the first time it shows.
    auto *cancel = player->findChild<QPushButton *>("OpenProgressCancel");
    // The button belongs to the player and is found by its object name. Without it the presses
    // below could not happen, so the test stops here.
    ASSERT_NE(cancel, nullptr);
    const auto loadCancelled = [&] {
        bool pressed = false;
        // Progress may be reported many times in one load. The exchange lets the first report
        // press the button and the rest pass, so reopening the previous video is not cancelled as
        // well.
        const auto press = QObject::connect(player, &TVideoEngine::OnOpenProgress, player, [&] {
            if (!std::exchange(pressed, true))
                QTest::mouseClick(cancel, Qt::LeftButton);
        });
        Load(*w, dialogs, LongCameraSamplePath());
        // The connected lambda holds a reference to the local pressed, so it must be disconnected
        // before this function returns. The result tells that the progress really showed, since a
        // load that ended without it would test nothing.
        QObject::disconnect(press);
        return pressed;
    };

    // Cancelled once: the first video is open again, named, shown, playing.
    ASSERT_TRUE(loadCancelled());
    // A cancelled open does not simply leave the old video alone: it has to be opened again, and
    // it comes back paused with its name and duration as before.
    ASSERT_EQ(player->PlayerState(), ps_Paused);
    EXPECT_EQ(player->PlayerFileName(), first);
    EXPECT_EQ(w->Edit_PathVideo->text(), name);
    EXPECT_EQ(w->LabelDuracion->text(), duration);
    EXPECT_TRUE(player->isVisible());
    ASSERT_FALSE(player->View()->Picture().isNull());
    w->BtnPlayConfigVideo->click();
    EXPECT_EQ(player->PlayerState(), ps_Playing);
    const qint64 from = player->PlayerFramePosition();
    // Labels alone could be right over a dead player, so it is played and must move past its frame
    // within 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->PlayerFramePosition() > from; }, 5000));
    w->BtnPauseConfigVideo->click();

    // Cancelled once the first video has gone from its folder: it cannot
    // open again, and the page names no video rather than one that no
    // longer plays.
    ASSERT_TRUE(QFile::remove(first));
    // Both opens fail this time, the new one by the cancel and the old one because its file is
    // gone. The labels have to be emptied along with the player.
    ASSERT_TRUE(loadCancelled());
    EXPECT_EQ(player->PlayerState(), ps_Closed);
    EXPECT_FALSE(player->isVisible());
    EXPECT_TRUE(w->Edit_PathVideo->text().isEmpty());
    EXPECT_TRUE(w->LabelDuracion->text().isEmpty());
    EXPECT_TRUE(w->LabelNFrames->text().isEmpty());
    EXPECT_FALSE(w->PanelAjustesImagen->isEnabled());
    // Play without a video must do nothing and leave the player closed.
    w->BtnPlayConfigVideo->click();
    EXPECT_EQ(player->PlayerState(), ps_Closed);
}

TEST_F(SetupVideoPage, TransportPlaysFromTheStartAndSharesTheFastMotionCounter)
{
    auto w = OpenWizard();
    ScriptedDialogs dialogs;
    Load(*w, dialogs, SamplePath(kMatch));
    TVideoEngine *player = w->VG_ConfigVideo;
    ASSERT_EQ(player->PlayerFrameCount(), 500);

    // Frame 500 is the last, so there is nothing left to play and the button starts over. The
    // limit of 20 leaves room for the frames that pass before the position is read.
    player->SetPlayerFramePosition(500);
    w->BtnPlayConfigVideo->click();
    EXPECT_EQ(player->PlayerState(), ps_Playing);
    EXPECT_LT(player->PlayerFramePosition(), 20) << "played again from frame 1";
    EXPECT_EQ(TagOf(player), 1);
    // Play and pause share one place: only the one that applies shows.
    EXPECT_TRUE(w->BtnPauseConfigVideo->isVisible());
    EXPECT_FALSE(w->BtnPlayConfigVideo->isVisible());
    w->BtnPauseConfigVideo->click();
    EXPECT_EQ(player->PlayerState(), ps_Paused);
    // The two buttons do not have to swap within the click, so the change is waited for, up to 2
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->BtnPlayConfigVideo->isVisible(); }, 2000));
    EXPECT_FALSE(w->BtnPauseConfigVideo->isVisible());

    // One counter serves both directions and doubles the speed at each click: 1 gives 2x, 2 gives
    // 4x, 3 gives 8x. Rewinding as the third click therefore starts at 8x and not at 2x.
    w->BtnForwardConfigVideo->click();
    EXPECT_EQ(w->LabelForward_XConfig->text(), "2x  >>");
    EXPECT_EQ(player->PlayerSpeedRatio(), 2);
    w->BtnForwardConfigVideo->click();
    EXPECT_EQ(w->LabelForward_XConfig->text(), "4x  >>");
    w->BtnRewindConfigVideo->click();
    EXPECT_EQ(w->LabelForward_XConfig->text(), "<<  8x");
    EXPECT_EQ(player->Player()->PlayerFastSeekSpeedRatio(), 8);
    // The counter is kept in the forward button's tag even when rewind was the button clicked.
    // Pausing sets it back to 0 and hides the caption, so the next fast motion begins at 2x.
    EXPECT_EQ(TagOf(w->BtnForwardConfigVideo), 3);
    EXPECT_TRUE(w->LabelForward_XConfig->isVisible());
    w->BtnPauseConfigVideo->click();
    EXPECT_FALSE(w->LabelForward_XConfig->isVisible());
    EXPECT_EQ(TagOf(w->BtnForwardConfigVideo), 0);

    // Entering the teams page pauses a playing video.
    w->BtnPlayConfigVideo->click();
    ASSERT_EQ(player->PlayerState(), ps_Playing);
    // The pages share one window, and the video would otherwise play on out of sight.
    w->BtnConfig_EquiposClick();
    EXPECT_EQ(player->PlayerState(), ps_Paused);
}

TEST_F(SetupVideoPage, KnobsSeekSetThePictureAndMuteBelowTheLevel)
{
    auto w = OpenWizard();
    ScriptedDialogs dialogs;
    Load(*w, dialogs, SamplePath(kMatch));
    TVideoEngine *player = w->VG_ConfigVideo;
    QWidget *track = w->PanelTrackBar_ConfigVideo;
    QWidget *knob = w->PositionTrackBar_ConfigVideo;

    // The position knob: the right end seeks to the count - 2, the left end
    // to frame 1, a position update places it again.
    Drag(track, knob, track->width() - 1);
    EXPECT_EQ(player->PlayerFramePosition(), 498);
    // The knob is kept 2 pixels from either end, so its x runs from 2 to the track's width less
    // its own width less 2, even when the mouse goes farther.
    EXPECT_EQ(knob->x(), track->width() - knob->width() - 2);
    Drag(track, knob, 0);
    EXPECT_EQ(player->PlayerFramePosition(), 1);
    player->SetPlayerFramePosition(250);
    // The travel is the track less the knob less 4 pixels. With a track of 204 and a knob of 10 it
    // is 190, and frame 250 of 500 lies half way, at 2 + 95 = 97. One pixel is allowed for
    // rounding.
    const int middle = 2 + (track->width() - knob->width() - 4) / 2;
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(knob->x() - middle) <= 1; }, 3000)) << knob->x();

    // Brightness: left of the centre raises it.
    Drag(w->PanelTrackBar_Brillo, w->PositionTrackBar_Brillo, 10);
    EXPECT_GT(player->Player()->Brightness(), 0);
    // The tool tip shows the value the player really has, so it is read back from there.
    EXPECT_EQ(w->PositionTrackBar_Brillo->toolTip(), QString::number(player->Player()->Brightness()));

    // Volume: the far left mutes and shows the button down; back up unmutes.
    Drag(w->PanelTrackBar_Volumen, w->PositionTrackBar_Volumen, 0);
    EXPECT_TRUE(player->MuteAudioRendering());
    EXPECT_EQ(player->AudioVolume(), 0);
    EXPECT_TRUE(w->BtnMute->isChecked());
    EXPECT_EQ(w->PositionTrackBar_Volumen->toolTip(), LangText[148] + ": 0");
    Drag(w->PanelTrackBar_Volumen, w->PositionTrackBar_Volumen, w->PanelTrackBar_Volumen->width() / 2);
    EXPECT_FALSE(player->MuteAudioRendering());
    // Half way along the track the level is at least 1500, and rising above the bottom lifts the
    // mute without a click on the button.
    EXPECT_GE(player->AudioVolume(), 1500);
    EXPECT_FALSE(w->BtnMute->isChecked());
    // The button mutes at any level, here with the volume still at the middle.
    w->BtnMute->click();
    EXPECT_TRUE(player->MuteAudioRendering());
}

TEST_F(SetupVideoPage, MouseOnThePictureStepsAndSkipsFiveSeconds)
{
    auto w = OpenWizard();
    ScriptedDialogs dialogs;
    Load(*w, dialogs, SamplePath(kMatch));
    TVideoEngine *player = w->VG_ConfigVideo;
    QWidget *view = player->View();
    // Frame 300 leaves room for the skips on both sides: 125 frames either way stay within 1 to
    // 500.
    player->SetPlayerFramePosition(300);

    // Wheel and Ctrl-clicks step one frame.
    const auto wheel = [view](int delta) {
        const QPointF at = view->rect().center();
        QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &e);
    };
    // A delta of 120 is one notch of a common wheel. One forward gives 301, and the two back then
    // give 299.
    wheel(120);
    EXPECT_EQ(player->PlayerFramePosition(), 301);
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(player->PlayerFramePosition(), 299);
    // With Ctrl held, the right button goes one frame on and the left one goes back, so the pair
    // ends where it began.
    QTest::mouseClick(view, Qt::RightButton, Qt::ControlModifier, view->rect().center());
    EXPECT_EQ(player->PlayerFramePosition(), 300);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, view->rect().center());
    EXPECT_EQ(player->PlayerFramePosition(), 299);

    // A right click while paused: "+ 5 seg.", then 5 s on (s = 125), paused.
    player->SetPlayerFramePosition(300);
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, view->rect().center());
    EXPECT_EQ(w->LabelForward_XConfig->text(), "+ 5 " + LangText[2017]);
    // The click only prepares the skip: it puts the kind of jump into the timer's tag and starts
    // it. Tag 3 is forward and stay paused. The jump itself is made when the timer fires.
    EXPECT_EQ(TagOf(w->Timer_Ir_Al_Frame), 3);
    EXPECT_TRUE(w->Timer_Ir_Al_Frame->isActive());
    EXPECT_EQ(player->PlayerState(), ps_Paused) << "the click itself neither plays nor pauses here";
    // Once the timer has stopped, the skip is done: 300 + 125 - 1 = 424. The tag is back to 0 and
    // the override cursor is gone, so nothing of the skip is left behind.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->Timer_Ir_Al_Frame->isActive(); }, 2000));
    EXPECT_EQ(player->PlayerFramePosition(), 424);
    EXPECT_EQ(TagOf(w->Timer_Ir_Al_Frame), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Each tag of the timer by the arithmetic: back to 300 - 125 - 1, on to
    // 300 + 125 - 1; 2 and 4 play on; 100 moves nothing.
    const struct {
        int tag;
        qint64 frame;
        TPlayerState state;
    } cases[] = {{1, 174, ps_Paused}, {2, 174, ps_Playing}, {3, 424, ps_Paused}, {4, 424, ps_Playing},
                 {100, 300, ps_Paused}};
    for (const auto &c : cases) {
        player->PausePlayer();
        player->SetPlayerFramePosition(300);
        // The tag is set by hand and the handler called directly, which tries each kind without a
        // click or a wait. The player is paused and put on 300 first, so no round depends on the
        // one before.
        SetTag(w->Timer_Ir_Al_Frame, c.tag);
        w->Timer_Ir_Al_FrameTimer();
        EXPECT_EQ(player->PlayerState(), c.state) << "tag " << c.tag;
        // The state was checked above, so pausing now only holds the position still while it is
        // read. The playing cases may have run on, hence the margin of 30 frames.
        player->PausePlayer();
        if (c.state == ps_Paused)
            EXPECT_EQ(player->PlayerFramePosition(), c.frame) << "tag " << c.tag;
        else
            EXPECT_NEAR(double(player->PlayerFramePosition()), double(c.frame), 30) << "tag " << c.tag;
        EXPECT_EQ(TagOf(w->Timer_Ir_Al_Frame), 0);
    }
    // Near the start the skip stops at frame 1.
    player->SetPlayerFramePosition(50);
    SetTag(w->Timer_Ir_Al_Frame, 1);
    w->Timer_Ir_Al_FrameTimer();
    // 50 - 125 - 1 would be -76, which is raised to the first frame.
    EXPECT_EQ(player->PlayerFramePosition(), 1);
}

TEST_F(SetupVideoPage, PeriodMarksFollowTheirNeighboursOnTheTimesPage)
{
    auto w = OpenWizard();
    ScriptedDialogs dialogs;
    Load(*w, dialogs, SamplePath(kMatch));
    w->BtnConfig_TiemposClick();
    QCoreApplication::processEvents();
    TVideoEngine *player = w->VG_ConfigVideo;
    QComboBox *periods = w->FCB_Ref_PeriodoX;
    ASSERT_EQ(periods->count(), 4);
    EXPECT_EQ(periods->itemText(0), LangText[5411]);
    EXPECT_EQ(periods->itemText(3), LangText[5415] + " 2");
    EXPECT_TRUE(w->Panel_VideoConfig->isVisible());

    ScriptedMessages boxes;
    // No period chosen.
    w->Btn_INI_RefTemp->click();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[1058]);
    // Besides the message, the list of periods is opened for the user to choose from. It is closed
    // again by hand before the next steps.
    EXPECT_TRUE(periods->isVisible());
    periods->hidePopup();

    // Choose the period, go to the frame, then click: the button reads both, so it must come last.
    const auto mark = [&](int item, qint64 frame, QPushButton *button) {
        periods->setCurrentIndex(item);
        player->SetPlayerFramePosition(frame);
        button->click();
    };
    // An end before its period's start is set: refused, with the reason.
    mark(0, 200, w->Btn_FIN_RefTemp);
    ASSERT_EQ(boxes.asked.size(), 2);
    EXPECT_EQ(boxes.asked[1].text, LangText[9966]);
    EXPECT_EQ(boxes.asked[1].icon, MsgIcon::Warning);
    // Each period has two marks, its start at 2 * item + 1 and its end at 2 * item + 2. Item 0
    // uses 1 and 2, item 1 uses 3 and 4. A 0 means not set, and a refused mark stays 0.
    EXPECT_EQ(w->PeriodMarks[2], 0);
    // The warning is taken off the record so that the next refusal is again the second entry.
    boxes.asked.removeLast();
    mark(0, 10, w->Btn_INI_RefTemp);
    mark(0, 200, w->Btn_FIN_RefTemp);
    EXPECT_EQ(periods->currentText(), w->Panel_Btns_RefTemp->text());
    // The second half may not start before the first ends; equal is fine.
    mark(1, 199, w->Btn_INI_RefTemp);
    // Frame 199 lies one before the first period's end at 200, so it is refused. Frame 200 is then
    // accepted, and the two periods share that frame.
    ASSERT_EQ(boxes.asked.size(), 2);
    EXPECT_EQ(boxes.asked[1].text, LangText[1059]);
    EXPECT_EQ(w->PeriodMarks[3], 0);
    mark(1, 200, w->Btn_INI_RefTemp);
    mark(1, 450, w->Btn_FIN_RefTemp);
    EXPECT_EQ(boxes.asked.size(), 2);
    EXPECT_EQ(w->PeriodMarks[1], 10);
    EXPECT_EQ(w->PeriodMarks[2], 200);
    EXPECT_EQ(w->PeriodMarks[3], 200);
    EXPECT_EQ(w->PeriodMarks[4], 450);

    // The graph flags all four marks in green.
    const QImage graph = w->GraficaPeriodosTiempo_C->pixmap().toImage();
    ASSERT_FALSE(graph.isNull());
    // Four marks give three places, since the first end and the second start are both 200. A
    // frame's column is its share of 500 frames times the width: on a graph 250 pixels wide, 200
    // falls on column 100.
    for (qint64 m : {10, 200, 450})
        EXPECT_EQ(QColor(graph.pixel(qRound(double(m) * graph.width() / 500), 2)), QColor(0x00, 0x80, 0x00)) << m;

    // The knob exactly on the second half's start: its name and (00:00);
    // two seconds later (02).
    const int graphWidth = w->GraficaPeriodosTiempo_C->width();
    // This is the knob's x for frame 200, counted from its left limit of 2.
    const int left = 2 + qRound(200.0 * graphWidth / 500);
    // A pixel stands for more than one frame on a narrow graph, so the mark is worked back from
    // the pixel. At a width of 251, frame 200 falls on pixel 100, which reads back as 199. Without
    // this the caption's time could be off its start.
    w->PeriodMarks[3] = qRound(500.0 * (left - 2) / graphWidth);
    w->PositionTrackBar_ConfigVideo->move(left, w->PositionTrackBar_ConfigVideo->y());
    w->UpdatePeriodCaption();
    EXPECT_EQ(w->Panel_Btns_RefTemp->text(), LangText[5412] + " (00:00)");
    EXPECT_EQ(periods->currentIndex(), 1);
    // The mark moves and the knob stays: 50 frames at 25 a second put the knob 2 seconds into the
    // period.
    w->PeriodMarks[3] -= 50;
    w->UpdatePeriodCaption();
    EXPECT_EQ(w->Panel_Btns_RefTemp->text(), LangText[5412] + " (00:02)");
    // Before every mark: nothing.
    w->PositionTrackBar_ConfigVideo->move(2, w->PositionTrackBar_ConfigVideo->y());
    w->UpdatePeriodCaption();
    EXPECT_TRUE(w->Panel_Btns_RefTemp->text().isEmpty());
    EXPECT_EQ(periods->currentIndex(), -1);
}
