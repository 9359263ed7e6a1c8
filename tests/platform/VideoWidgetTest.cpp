// The overlay compositor and the player control on screen (offscreen).
#include "RecorderSupport.h"
#include "VideoSamples.h"

#include "platform/video/OpenProgressOverlay.h"
#include "platform/video/OverlayCompositor.h"
#include "platform/video/ScreenRecorder.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"

#include <gtest/gtest.h>

#include <memory>

#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

TEST(OverlayCompositor, DrawsSlotsInOrderWithKeyColourAlphaAndText)
{
    QImage frame(100, 80, QImage::Format_RGB32);
    frame.fill(QColor(50, 50, 50));
    OverlaySet set;
    EXPECT_EQ(ComposeOverlays(frame, set), frame);   // nothing to draw

    ImageOverlaySlot keyed;   // left half blue (see-through), right half red
    keyed.Picture = QImage(10, 10, QImage::Format_RGB32);
    keyed.Picture.fill(Qt::blue);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            keyed.Picture.setPixel(x, y, qRgb(255, 0, 0));
    keyed.Left = 10;
    keyed.Top = 10;
    keyed.Width = 20;   // drawn twice as large
    keyed.Height = 20;
    keyed.UseTransparentColor = true;
    keyed.TransparentColorValue = Qt::blue;
    keyed.Enabled = true;
    set.Images[80] = keyed;

    ImageOverlaySlot half;
    half.Picture = QImage(10, 10, QImage::Format_RGB32);
    half.Picture.fill(Qt::white);
    half.Left = 60;
    half.Top = 10;
    half.AlphaBlend = true;
    half.AlphaBlendValue = 128;
    half.Enabled = true;
    set.Images[5] = half;
    ImageOverlaySlot hidden = half;
    hidden.Left = 0;
    hidden.Top = 60;
    hidden.Enabled = false;
    set.Images[6] = hidden;

    set.Text.Enabled = true;
    set.Text.String = "Gol";
    set.Text.Font = QFont("DejaVu Sans", 12);
    set.Text.Left = 40;
    set.Text.Top = 50;
    set.Text.Transparent = false;
    set.Text.BkColor = Qt::yellow;
    set.Text.FontColor = Qt::black;

    const QImage out = ComposeOverlays(frame, set);
    EXPECT_EQ(frame.pixel(15, 15), qRgb(50, 50, 50));     // the input is left alone
    EXPECT_EQ(out.pixel(12, 15), qRgb(50, 50, 50));       // key colour shows the frame
    EXPECT_EQ(out.pixel(25, 25), qRgb(255, 0, 0));        // scaled red half
    EXPECT_NEAR(qRed(out.pixel(65, 15)), (255 + 50) / 2, 3);   // half-transparent white
    EXPECT_EQ(out.pixel(5, 65), qRgb(50, 50, 50));        // hidden slot
    EXPECT_EQ(out.pixel(41, 51), QColor(Qt::yellow).rgb());    // text box
    bool ink = false;
    for (int y = 50; y < 70 && !ink; ++y)
        for (int x = 40; x < 70 && !ink; ++x)
            ink = qRed(out.pixel(x, y)) < 100;
    EXPECT_TRUE(ink);
}

TEST(TVideoEngine, PaintsTheFrameWithItsOverlayAspectKept)
{
    TVideoEngine engine;
    engine.resize(400, 400);
    engine.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&engine));
    engine.SetPlayerFileName(SamplePath("h264_bframes.mp4"));
    ASSERT_TRUE(engine.OpenPlayer());
    // 320x240 in 400x400: 400x300, 50 black pixels above and below.
    EXPECT_EQ(engine.View()->PictureRect(), QRect(0, 50, 400, 300));

    ImageOverlaySlot &slot = engine.Player()->ImageOverlay(80);
    slot.Picture = QImage(40, 40, QImage::Format_RGB32);
    slot.Picture.fill(Qt::green);
    slot.Left = 140;
    slot.Top = 100;
    slot.Enabled = true;
    engine.RefreshPlayerOverlays();
    engine.SetPlayerFramePosition(37);
    ASSERT_TRUE(WaitFor([&] { return engine.Player()->ShownFrameNumber() == 37; }));
    const QImage shot = engine.grab().toImage();
    // The overlay's centre (160, 120) in video pixels is (200, 200) on screen.
    EXPECT_EQ(shot.pixelColor(200, 200), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(200, 20), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(200, 380), QColor(Qt::black));
    // Elsewhere the picture is the video (testsrc2 is colourful, not black).
    const QColor video = shot.pixelColor(30, 120);
    EXPECT_GT(video.red() + video.green() + video.blue(), 60);
}

TEST(TVideoEngine, ReportsTheMouseInWidgetAndVideoPixels)
{
    TVideoEngine engine;
    engine.resize(640, 240);   // the picture stands in the middle: 320 wide
    engine.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&engine));
    engine.SetPlayerFileName(SamplePath("mjpeg.avi"));
    ASSERT_TRUE(engine.OpenPlayer());
    QSignalSpy down(&engine, &TVideoEngine::OnMouseDown);
    QSignalSpy downVideo(&engine, &TVideoEngine::OnMouseDown_Video);
    QSignalSpy wheel(&engine, &TVideoEngine::OnMouseWheel);
    QSignalSpy click(&engine, &TVideoEngine::OnClick);

    QTest::mouseClick(engine.View(), Qt::RightButton, Qt::ShiftModifier, QPoint(170, 40));
    ASSERT_EQ(down.size(), 1);
    EXPECT_EQ(down.at(0).at(0).toInt(), 0);
    EXPECT_EQ(down.at(0).at(1).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(down.at(0).at(2).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(down.at(0).at(3).toInt(), 170);
    EXPECT_EQ(down.at(0).at(4).toInt(), 40);
    ASSERT_EQ(downVideo.size(), 1);
    EXPECT_EQ(downVideo.at(0).at(2).toInt(), 10);   // 170 - 160
    EXPECT_EQ(downVideo.at(0).at(3).toInt(), 40);
    EXPECT_EQ(click.size(), 1);

    QWheelEvent up(QPointF(300, 100), engine.View()->mapToGlobal(QPointF(300, 100)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(engine.View(), &up);
    ASSERT_EQ(wheel.size(), 1);
    EXPECT_TRUE(wheel.at(0).at(1).toBool());
}

TEST(TVideoEngine, FullScreenOnAChosenScreenShowsTheSamePicture)
{
    TVideoEngine engine;
    engine.resize(320, 240);
    engine.SetPlayerFileName(SamplePath("wmv2.asf"));
    ASSERT_TRUE(engine.OpenPlayer());
    engine.SetDisplayFullScreen(0, true);
    ASSERT_TRUE(engine.DisplayFullScreen());
    EXPECT_TRUE(engine.FullScreenView()->isVisible());
    EXPECT_EQ(engine.FullScreenView()->Picture(), engine.Player()->ComposedPicture());
    engine.SetPlayerFramePosition(20);
    ASSERT_TRUE(WaitFor([&] { return engine.Player()->ShownFrameNumber() == 20; }));
    EXPECT_EQ(engine.FullScreenView()->Picture(), engine.Player()->ComposedPicture());
    engine.SetDisplayFullScreen(0, false);
    EXPECT_FALSE(engine.DisplayFullScreen());
}

// A window's application-wide event filter asks the engine for its full-
// screen view on every event. While the view goes (switched off, closed by
// its own window) the engine never hands out a view that is no longer
// whole.
TEST(TVideoEngine, AFullScreenViewGoingIsNoLongerHandedOut)
{
    class Asker : public QObject
    {
    public:
        TVideoEngine *engine = nullptr;
        int seen = 0, broken = 0;
        bool eventFilter(QObject *watched, QEvent *) override
        {
            if (engine && engine->DisplayFullScreen() && watched == static_cast<QObject *>(engine->FullScreenView())) {
                ++seen;
                broken += qobject_cast<VideoView *>(watched) == nullptr;
            }
            return false;
        }
    };
    Asker asker;
    qApp->installEventFilter(&asker);
    const struct {
        const char *how;
        std::function<void(std::unique_ptr<TVideoEngine> &)> end;
    } cases[] = {
        {"switched off", [](auto &engine) { engine->SetDisplayFullScreen(0, false); }},
        {"closed by its window",
         [](auto &engine) {
             engine->FullScreenView()->close();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        auto engine = std::make_unique<TVideoEngine>();
        engine->resize(320, 240);
        engine->SetPlayerFileName(SamplePath("wmv2.asf"));
        ASSERT_TRUE(engine->OpenPlayer());
        engine->SetDisplayFullScreen(0, true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(engine->FullScreenView()));
        asker.engine = engine.get();
        asker.seen = asker.broken = 0;
        c.end(engine);
        EXPECT_FALSE(engine->DisplayFullScreen());
        asker.engine = nullptr;
        EXPECT_EQ(asker.broken, 0) << "of " << asker.seen << " events seen while the view went";
    }
    qApp->removeEventFilter(&asker);
}

TEST(TVideoEngine, ALongOpenShowsProgressAndOnlyItsCancelButtonTakesInput)
{
    TVideoEngine engine;
    engine.resize(400, 300);
    engine.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&engine));
    OpenProgressOverlay *progress = engine.OpenProgress();
    QSignalSpy down(&engine, &TVideoEngine::OnMouseDown);

    // An open shows nothing until its delay runs out (a quick one, never):
    // each progress notice is seen with whether the delay ran out before it.
    auto *delay = engine.findChild<QTimer *>("OpenProgressDelay");
    ASSERT_NE(delay, nullptr);
    QSignalSpy ranOut(delay, &QTimer::timeout);
    QList<std::pair<bool, bool>> duringOpen;   // shown, the delay ran out
    const auto watch = QObject::connect(&engine, &TVideoEngine::OnOpenProgress, &engine,
                                        [&] { duringOpen.append({progress->isVisible(), !ranOut.isEmpty()}); });
    engine.SetPlayerFileName(SamplePath("camera.ts"));
    ASSERT_TRUE(engine.OpenPlayer());
    QObject::disconnect(watch);
    EXPECT_FALSE(duringOpen.isEmpty());
    for (const auto &[shown, late] : duringOpen)
        EXPECT_TRUE(!shown || late) << "shown before its delay ran out";
    EXPECT_FALSE(progress->isVisible());

    // A slow one (the handler keeps this thread busy until the delay ran
    // out) shows the progress over the picture; a click elsewhere is
    // dropped, the cancel button ends the open.
    bool handled = false;
    QString text;
    bool visible = false;
    const qsizetype ranOutBefore = ranOut.size();
    QObject::connect(&engine, &TVideoEngine::OnOpenProgress, &engine, [&] {
        if (std::exchange(handled, true))
            return;
        WaitFor([&] { return ranOut.size() > ranOutBefore; }, 60000);
        visible = progress->isVisible();
        text = progress->Text();
        QTest::mouseClick(engine.View(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QTest::mouseClick(progress->CancelButton(), Qt::LeftButton);
    });
    engine.SetPlayerFileName(LongCameraSamplePath());
    EXPECT_FALSE(engine.OpenPlayer());
    EXPECT_TRUE(visible);
    EXPECT_TRUE(QRegularExpression("^Preparando el vídeo\\.\\.\\. \\d{1,3} %$").match(text).hasMatch())
        << text.toStdString();
    EXPECT_EQ(progress->CancelButton()->text(), "Cancelar");
    EXPECT_TRUE(engine.Player()->OpenCancelled());
    EXPECT_EQ(engine.PlayerState(), ps_Closed);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(down.isEmpty());
    // Input reaches the picture again.
    QTest::mouseClick(engine.View(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(down.size(), 1);
}

TEST(TVideoEngine, ADialogRaisedDuringAnOpenCanBeAnswered)
{
    // A handler run while the file opens asks something (a timer's message,
    // a window closing): its dialog takes input, or the open would never end.
    TVideoEngine engine;
    engine.resize(320, 240);
    engine.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&engine));
    bool asked = false;
    int answer = -1;
    QObject::connect(&engine, &TVideoEngine::OnOpenProgress, &engine, [&] {
        if (std::exchange(asked, true))
            return;
        QDialog dialog;
        auto *yes = new QPushButton("Sí", &dialog);
        QObject::connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
        QTimer::singleShot(20, yes, [yes] { QTest::mouseClick(yes, Qt::LeftButton); });
        QTimer::singleShot(3000, &dialog, &QDialog::reject);   // not answered: the test fails, not hangs
        answer = dialog.exec();
    });
    engine.SetPlayerFileName(LongCameraSamplePath());
    EXPECT_TRUE(engine.OpenPlayer());
    EXPECT_EQ(answer, QDialog::Accepted);
}

// A clip started at once after its seek (the show opens a clip at its in
// frame and runs it): the first picture it shows is the in frame itself,
// never black and then the frame after it; a clip whose in frame is already
// on screen goes on from the next one.
TEST(TVideoEngine, AClipRunRightAfterItsSeekStartsOnItsInFrame)
{
    const struct {
        const char *how;
        qint64 in;
        bool waitShown;
    } cases[] = {
        {"in frame decoded ahead", 13, false}, // the look-ahead from frame 10 holds it: no decoding waited for
        {"in frame to be decoded", 70, false},
        {"in frame on screen first", 40, true},
    };
    for (const char *sample : {"h264_bframes.mp4", "mjpeg.avi"}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(sample) + ", " + c.how);
            TVideoEngine engine;
            engine.resize(320, 240);
            engine.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&engine));
            bool idle = false;
            QObject::connect(engine.Player(), &VideoPlayer::LookAheadDone, &engine, [&] { idle = true; });
            engine.SetPlayerFileName(SamplePath(sample));
            ASSERT_TRUE(engine.OpenPlayer());
            idle = false;
            engine.SetPlayerFramePosition(10);
            ASSERT_TRUE(WaitFor([&] { return engine.Player()->ShownFrameNumber() == 10 && idle; }, 20000));
            QList<qint64> shown;   // 0: black
            QObject::connect(engine.Player(), &VideoPlayer::PictureChanged, &engine, [&] {
                shown << (engine.View()->Picture().isNull() ? 0 : engine.Player()->ShownFrameNumber());
            });
            engine.SetPlayerFramePosition(c.in);
            engine.BlankUntilNextPicture();
            if (c.waitShown)
                ASSERT_TRUE(WaitFor([&] { return engine.Player()->ShownFrameNumber() == c.in; }));
            const qsizetype before = shown.size();
            engine.RunPlayer();
            ASSERT_TRUE(WaitFor([&] { return engine.Player()->ShownFrameNumber() >= c.in + 3; }));
            engine.PausePlayer();
            QStringList seen;
            for (qint64 n : shown.mid(before))
                seen << QString::number(n);
            const QList<qint64> run = shown.mid(before);
            const auto first = std::find_if(run.begin(), run.end(), [](qint64 n) { return n > 0; });
            ASSERT_NE(first, run.end()) << seen.join(u',').toStdString();
            EXPECT_EQ(*first, c.waitShown ? c.in + 1 : c.in) << seen.join(u',').toStdString();
            EXPECT_TRUE(std::is_sorted(first, run.end())) << seen.join(u',').toStdString();
        }
    }
}

// A clip asked to start once its frame is on the screen (and in the
// recording) plays even when that can never be known: a display that never
// paints, a recorder that never takes its picture.
TEST(TVideoEngine, AStartWaitingForItsPictureStillPlaysWhenTheWaitCannotEnd)
{
    const struct {
        const char *how;
        bool displayPaints;
        bool recorded;
    } cases[] = {
        {"the display never paints", false, false},
        {"the recorder never takes its picture", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        QTemporaryDir dir;
        ScreenRecorder recorder;
        const auto hold = std::make_shared<ScreenHold>();
        recorder.SetRecordingFileName(dir.filePath("show.wmv"));
        recorder.SetRecordingRegion(QRect(0, 0, 160, 120));
        recorder.SetScreenSourceFactory([hold] {
            auto screen = std::make_unique<FakeScreen>();
            screen->Hold = hold;
            return screen;
        });
        recorder.SetSoundSourceFactory([] { return std::make_unique<MissingSound>(); });
        QSignalSpy done(&recorder, &ScreenRecorder::OnRecordingCompleted);
        if (c.recorded) {
            QSignalSpy started(&recorder, &ScreenRecorder::OnRecordingStarted);
            ASSERT_TRUE(recorder.StartRecording()) << qPrintable(recorder.LastError());
            ASSERT_TRUE(WaitFor([&] { return !started.isEmpty(); }));
            hold->Hold();
        }

        TVideoEngine engine;
        engine.resize(320, 240);
        engine.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&engine));
        engine.SetPlayerFileName(SamplePath("mjpeg.avi"));
        ASSERT_TRUE(engine.OpenPlayer());
        engine.SetPlayerFramePosition(20);
        ASSERT_TRUE(WaitFor([&] { return engine.Player()->ShownFrameNumber() == 20; }, 20000));
        engine.setUpdatesEnabled(c.displayPaints);
        engine.RunPlayerOnceShown(c.recorded ? &recorder : nullptr);
        EXPECT_TRUE(WaitFor([&] { return engine.PlayerState() == ps_Playing; }, 60000));
        EXPECT_GE(engine.PlayerFramePosition(), 20) << "it plays from its frame";
        engine.PausePlayer();
        if (c.recorded) {
            hold->Release();
            recorder.StopRecording();
            ASSERT_TRUE(WaitFor([&] { return !done.isEmpty(); }, 20000));
        }
    }
}

// On a busy machine the player may still be decoding the clip's first frame
// when the wait for it runs out: the clip must not play on without it, or
// the screen and the recording lose the in frame. The decoding is held
// until the wait has run out several times (the limit made short).
TEST(TVideoEngine, AStartWaitsForAFrameStillBeingDecodedPastItsLimit)
{
    for (const bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "recorded" : "not recorded");
        QTemporaryDir dir;
        ScreenRecorder recorder;
        recorder.SetRecordingFileName(dir.filePath("show.wmv"));
        recorder.SetRecordingRegion(QRect(0, 0, 160, 120));
        recorder.SetScreenSourceFactory([] { return std::make_unique<FakeScreen>(); });
        recorder.SetSoundSourceFactory([] { return std::make_unique<MissingSound>(); });
        QSignalSpy done(&recorder, &ScreenRecorder::OnRecordingCompleted);
        if (recorded) {
            QSignalSpy started(&recorder, &ScreenRecorder::OnRecordingStarted);
            ASSERT_TRUE(recorder.StartRecording()) << qPrintable(recorder.LastError());
            ASSERT_TRUE(WaitFor([&] { return !started.isEmpty(); }));
        }

        TVideoEngine engine;
        engine.resize(320, 240);
        engine.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&engine));
        engine.SetPlayerFileName(SamplePath("mjpeg.avi"));
        ASSERT_TRUE(engine.OpenPlayer());
        engine.SetPlayerFramePosition(10);
        ASSERT_TRUE(WaitFor([&] { return engine.Player()->ShownFrameNumber() == 10; }, 20000));

        const auto decoding = std::make_shared<ScreenHold>();
        decoding->Hold();
        engine.Player()->SetBeforeReadingMove([decoding](int64_t frame) {
            if (frame == 20)
                decoding->Wait();
        });
        auto *limit = engine.findChild<QTimer *>(QStringLiteral("ShownWaitLimit"));
        ASSERT_NE(limit, nullptr);
        limit->setInterval(1);
        QSignalSpy ranOut(limit, &QTimer::timeout);

        bool inPainted = false;   // frame 20 painted
        bool inRecorded = false;  // a picture taken after that
        bool inBeforeRun = false;
        QObject::connect(engine.View(), &VideoView::Painted, &engine, [&] {
            if (!engine.View()->Picture().isNull() && engine.Player()->ShownFrameNumber() == 20)
                inPainted = true;
        });
        QObject::connect(&recorder, &ScreenRecorder::OnScreenPictureTaken, &engine, [&] {
            if (inPainted)
                inRecorded = true;
        });
        QObject::connect(engine.Player(), &VideoPlayer::OnPlayerStateChanged, &engine,
                         [&](TPlayerState, TPlayerState now) {
                             if (now == ps_Playing)
                                 inBeforeRun = inPainted && (!recorded || inRecorded);
                         });

        engine.SetPlayerFramePosition(20);
        engine.RunPlayerOnceShown(recorded ? &recorder : nullptr);
        ASSERT_TRUE(WaitFor([&] { return ranOut.size() >= 3 && decoding->ReadsWaiting() > 0; }));
        EXPECT_NE(engine.PlayerState(), ps_Playing) << "it played on without its first frame";
        EXPECT_TRUE(engine.RunPlayerPending());

        // The frame decoded, the paint and the recorder's picture get their
        // usual wait.
        limit->setInterval(TVideoEngine::ShownWaitLimitMs);
        decoding->Release();
        EXPECT_TRUE(WaitFor([&] { return engine.PlayerState() == ps_Playing; }, 60000));
        EXPECT_TRUE(inBeforeRun) << "its first frame was painted (and recorded) before it played";
        engine.PausePlayer();
        engine.Player()->SetBeforeReadingMove(nullptr);
        if (recorded) {
            recorder.StopRecording();
            ASSERT_TRUE(WaitFor([&] { return !done.isEmpty(); }, 20000));
        }
    }
}
