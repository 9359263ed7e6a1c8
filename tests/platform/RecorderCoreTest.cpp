// The screen recorder without a display: file names, the platform check,
// real time over a stalled screen, no sound device, failures and quitting.
// (The recording of a real X screen is in ScreenRecorderTest.cpp.)
#include "EncodingSupport.h"
#include "RecorderSupport.h"
#include "TestSupport.h"

#include "platform/video/EngineLog.h"
#include "platform/video/ScreenRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// Records until `enough` holds, or until the recording ends by itself; the
// completion's success. False too when neither comes within a generous limit.
// `started`, when given, is a moment after the recording began.
bool RecordUntil(ScreenRecorder &recorder, const std::function<bool()> &enough,
                 std::chrono::steady_clock::time_point *started = nullptr)
{
    QSignalSpy done(&recorder, &ScreenRecorder::OnRecordingCompleted);
    if (!recorder.StartRecording())
        return false;
    if (started)
        *started = std::chrono::steady_clock::now();
    const bool came = WaitFor([&] { return enough() || !done.isEmpty(); }, 60000);
    recorder.StopRecording();
    return came && WaitFor([&] { return !done.isEmpty(); }, 20000) && done.first().at(1).toBool();
}

// A recorder of a small fake screen, set up by `screen`, into `file`. The
// count of pictures the screen has given since it was last opened (the
// recorder opens it afresh as the recording starts).
// `paceStart`, when given, is set to when the screen's pace began.
std::shared_ptr<std::atomic<int64_t>> UseFakeScreen(
    ScreenRecorder &recorder, const QString &file, std::function<void(FakeScreen &)> screen, SoundSourceFactory sound,
    std::shared_ptr<std::atomic<std::chrono::steady_clock::time_point>> paceStart = nullptr)
{
    recorder.SetRecordingFileName(file);
    recorder.SetRecordingRegion(QRect(0, 0, 160, 120));
    auto given = std::make_shared<std::atomic<int64_t>>(0);
    recorder.SetScreenSourceFactory([screen, given, paceStart] {
        auto fake = std::make_unique<FakeScreen>();
        fake->Given = given;
        fake->PaceStart = paceStart;
        screen(*fake);
        return fake;
    });
    recorder.SetSoundSourceFactory(std::move(sound));
    return given;
}

} // namespace

TEST(ScreenRecorder, RefusesWithoutAnX11ScreenAndSaysWhy)
{
    ASSERT_NE(QGuiApplication::platformName(), "xcb");
    QTemporaryDir dir;
    ScreenRecorder recorder;
    recorder.SetRecordingFileName(dir.filePath("show.wmv"));
    QSignalSpy done(&recorder, &ScreenRecorder::OnRecordingCompleted);
    EXPECT_FALSE(recorder.StartRecording());
    EXPECT_TRUE(recorder.LastError().contains("X11")) << qPrintable(recorder.LastError());
    ASSERT_TRUE(WaitFor([&] { return !done.isEmpty(); }));
    EXPECT_FALSE(done.first().at(1).toBool());
    EXPECT_TRUE(FolderFiles(dir.path()).isEmpty());
}

TEST(ScreenRecorder, NamesItsFileFromTheAutomaticNameSettings)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    const QDateTime start(QDate(2025, 3, 7), QTime(9, 5, 4, 7));
    {
        QFile taken(folder + "wmv001Lumo-Report.wmv");
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char *Name;
        std::function<void(ScreenRecorder &)> Set;
        QString Expected;
    };
    const Case cases[] = {
        {"the defaults", [&](ScreenRecorder &r) { r.SetStoragePath(folder); },
         folder + "wmv250307_090504_007Lumo-Report.wmv"},
        {"a folder without its last separator", [&](ScreenRecorder &r) { r.SetStoragePath(dir.path()); },
         folder + "wmv250307_090504_007Lumo-Report.wmv"},
        {"a name chosen", [&](ScreenRecorder &r) { r.SetRecordingFileName(folder + "Rival 3-1_REC.wmv"); },
         folder + "Rival 3-1_REC.wmv"},
        {"a stored name", [&](ScreenRecorder &r) { r.SetRecordingFileName(QString(folder + "a\\b.wmv")); },
         folder + "a/b.wmv"},
        {"no date format: the first free counter",
         [&](ScreenRecorder &r) {
             r.SetStoragePath(folder);
             r.SetAutoFileNameDateTimeFormat({});
         },
         folder + "wmv002Lumo-Report.wmv"},
        {"AVI",
         [&](ScreenRecorder &r) {
             r.SetStoragePath(folder);
             r.SetRecordingMethod(rm_AVI);
             r.SetAutoFileNameDateTimeFormat("yyyy-mm-dd hh.nn");
         },
         folder + "wmv2025-03-07 09.05Lumo-Report.avi"},
        {"a prefix that is no file name",
         [&](ScreenRecorder &r) {
             r.SetStoragePath(folder);
             r.SetAutoFilePrefix("../up/");
         },
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ScreenRecorder recorder;
        c.Set(recorder);
        EXPECT_EQ(recorder.FileNameFor(start), c.Expected);
    }
    EXPECT_EQ(FormatAutoFileNameDateTime("d/m/yy h:mm:ss \"at\" zzz", start), "7/3/25 9:05:04 at 007");
}

TEST(ScreenRecorder, KeepsRealTimeOverAStalledScreenAndRecordsWithoutSoundDevice)
{
    struct Case {
        const char *Name;
        double Seconds, StallAt, StallFor;
        bool CatchesUp;
    };
    const Case cases[] = {
        // As x11grab: after a stall the screen catches up with its pace, and
        // each picture still takes its own time.
        {"a stall caught up", 2.0, 0.4, 0.8, true},
        // A screen that falls behind for good is followed by the clock: the
        // picture before stands in for the time it missed.
        {"a screen left behind", 4.0, 0.6, 2.2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList log;
        SetEngineLogWriter([&](const QString &line) { log << line; });
        QTemporaryDir dir;
        const QString file = dir.filePath("show.wmv");
        ScreenRecorder recorder;
        auto paceStart = std::make_shared<std::atomic<std::chrono::steady_clock::time_point>>();
        const auto given = UseFakeScreen(
            recorder, file,
            [c](FakeScreen &screen) {
                screen.StallAt = c.StallAt;
                screen.StallFor = c.StallFor;
                screen.CatchesUp = c.CatchesUp;
            },
            [] { return std::make_unique<MissingSound>(); }, paceStart);
        // Until the screen has given its pictures of those seconds.
        const int64_t shown = std::llround(c.Seconds * ScreenRecorder::PicturesPerSecond);
        std::chrono::steady_clock::time_point started;
        ASSERT_TRUE(RecordUntil(recorder, [&] { return *given >= shown; }, &started))
            << qPrintable(recorder.LastError());
        // The screen paces itself from its opening, a little before the
        // recording begins (more on a loaded machine): the pictures due before
        // the start belong to no time of the recording. At most this many.
        const int64_t late = 1 + std::chrono::duration_cast<std::chrono::milliseconds>(started - paceStart->load()).count()
                                     * ScreenRecorder::PicturesPerSecond / 1000;
        SetEngineLogWriter({});
        EXPECT_EQ(StreamCodecs(file), QStringList{"wmv2"});
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log.first().contains("no capture device"));

        // The file runs in real time up to the stop, by the recorder's own
        // measure of how long it recorded; a picture taken just before the
        // stop keeps its place, the picture period nearest its time, which
        // may begin just after the stop.
        const RecordingStatistics stats = recorder.LastStatistics();
        const std::vector<QImage> pictures = AllPictures(file);
        EXPECT_EQ(stats.Pictures, int64_t(pictures.size()));
        const int64_t upToTheStop = std::llround(stats.Seconds * ScreenRecorder::PicturesPerSecond);
        EXPECT_GE(stats.Pictures, upToTheStop);
        EXPECT_LE(stats.Pictures, upToTheStop + 1);
        EXPECT_GE(stats.Pictures, shown - late) << "the screen's pictures up to the stop";

        // Which of the screen's pictures the file shows, and where each first
        // shows: its place in the file less its count, the same for every
        // picture while each takes its own time. The pictures in front of the
        // first one stand in for the time before it and are no repeats.
        struct Run {
            int64_t Count, First, Last;
        };
        std::vector<Run> runs;
        for (size_t k = 0; k < pictures.size(); ++k) {
            const int64_t count = FakeScreenCount(pictures[k]);
            ASSERT_GE(count, 0) << "picture " << k;
            if (!runs.empty() && runs.back().Count == count)
                runs.back().Last = int64_t(k);
            else
                runs.push_back({count, int64_t(k), int64_t(k)});
        }
        ASSERT_FALSE(runs.empty());
        std::vector<int64_t> offsets;
        int64_t repeats = 0, longest = 0;
        for (size_t r = 0; r < runs.size(); ++r) {
            offsets.push_back((r == 0 ? runs[r].Last : runs[r].First) - runs[r].Count);
            if (r > 0) {
                EXPECT_GT(runs[r].Count, runs[r - 1].Count) << "none of the screen's pictures goes back in time";
                repeats += runs[r].Last - runs[r].First;
                longest = std::max(longest, runs[r].Last - runs[r].First);
            }
        }
        EXPECT_EQ(stats.Repeated, repeats) << "the repeats the recorder counts are the file's";

        if (c.CatchesUp) {
            // What the recorder measured of the screen's pace decides: a
            // screen that stood no further behind it than the recorder keeps
            // has each picture take its own time, the stall's included. The
            // picture before then stands in only for one the recorder left
            // out (too many at once) and, at the end, for the time after the
            // screen's last picture that came before the stop, however long
            // a loaded machine held them back.
            if (stats.Behind <= ScreenRecorder::PaceKeptWithin) {
                for (size_t r = 0; r < offsets.size(); ++r)
                    EXPECT_EQ(offsets[r], offsets.front()) << "picture " << runs[r].Count;
                // The pictures the screen was due before the recording began
                // belong to no time of it: each picture lies where its count
                // puts it, or those few pictures earlier.
                EXPECT_LE(offsets.front(), 0);
                EXPECT_GE(offsets.front(), -late);
            }
        } else {
            // Further behind, the clock takes over: the picture before
            // stands in for the time the screen missed.
            EXPECT_GT(stats.Behind, ScreenRecorder::PaceKeptWithin);
            EXPECT_GE(offsets.back() - offsets.front(), 25);
            EXPECT_GE(longest, 25);
        }
    }
}

TEST(ScreenRecorder, AFailureKeepsWhatWasRecordedAndSaysWhy)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("show.wmv");
    ScreenRecorder recorder;
    UseFakeScreen(
        recorder, file, [](FakeScreen &screen) { screen.FailAt = 1.0; },
        [] { return std::make_unique<ToneSource>(440.0, 48000, 2); });
    EXPECT_FALSE(RecordUntil(recorder, [] { return false; }));
    EXPECT_EQ(recorder.LastError(), "The display went away");
    EXPECT_EQ(FolderFiles(dir.path()), QStringList{"show.wmv"});
    // The file runs in real time up to the moment the failure was seen,
    // which a loaded machine notices late (and opens the screen late): its
    // length is the recorder's own measure, not a fixed second. What it
    // holds is the screen's first second (red) and nothing after it.
    const RecordingStatistics stats = recorder.LastStatistics();
    const std::vector<QImage> pictures = AllPictures(file);
    EXPECT_EQ(int64_t(pictures.size()), stats.Pictures);
    EXPECT_EQ(stats.Pictures, std::llround(stats.Seconds * ScreenRecorder::PicturesPerSecond));
    EXPECT_GE(stats.Pictures, 1);
    for (size_t k = 0; k < pictures.size(); ++k) {
        const QColor colour = MeanColour(pictures[k], QRect(40, 30, 80, 60));
        EXPECT_GT(colour.red(), 200) << "picture " << k;
        EXPECT_LT(colour.green(), 60) << "picture " << k;
    }
    EXPECT_EQ(StreamCodecs(file), (QStringList{"wmv2", "wmav2"}));
}

TEST(ScreenRecorder, DestroyedWhileRecordingKeepsTheFileComplete)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("show.avi");
    constexpr int64_t kGiven = 15;
    qint64 recorded = 0;   // milliseconds
    {
        ScreenRecorder recorder;
        const auto given = UseFakeScreen(
            recorder, file, [](FakeScreen &) {}, [] { return std::make_unique<ToneSource>(440.0, 48000, 2); });
        recorder.SetRecordingMethod(rm_AVI);
        ASSERT_TRUE(recorder.StartRecording());
        QElapsedTimer seen;
        seen.start();
        ASSERT_TRUE(WaitFor([&] { return *given >= kGiven; }, 60000));
        recorded = seen.elapsed();
    }
    EXPECT_EQ(FolderFiles(dir.path()), QStringList{"show.avi"});
    EXPECT_EQ(StreamCodecs(file), (QStringList{"mpeg4", "pcm_s16le"}));
    // The file runs in real time up to the end: at least as long as the
    // recording was seen running. (Not the count of pictures the screen gave:
    // those due before a slow start belong to no time of the recording.)
    EXPECT_GE(int64_t(AllPictures(file).size()),
              std::llround(recorded / 1000.0 * ScreenRecorder::PicturesPerSecond) - 1);
}

// A notice of the next picture: only a picture whose taking begins after
// the notice is asked for counts (one already being taken may show the
// screen as it was before); without a recording it comes at once.
TEST(ScreenRecorder, NoticesThePictureTakenAfterItIsAsked)
{
    ScreenRecorder idle;
    QSignalSpy idleNotice(&idle, &ScreenRecorder::OnScreenPictureTaken);
    idle.NoticeNextPicture();
    ASSERT_TRUE(WaitFor([&] { return !idleNotice.isEmpty(); }));

    QTemporaryDir dir;
    ScreenRecorder recorder;
    const auto hold = std::make_shared<ScreenHold>();
    UseFakeScreen(
        recorder, dir.filePath("show.wmv"), [hold](FakeScreen &screen) { screen.Hold = hold; },
        [] { return std::make_unique<MissingSound>(); });
    QSignalSpy started(&recorder, &ScreenRecorder::OnRecordingStarted);
    QSignalSpy done(&recorder, &ScreenRecorder::OnRecordingCompleted);
    QSignalSpy notice(&recorder, &ScreenRecorder::OnScreenPictureTaken);
    ASSERT_TRUE(recorder.StartRecording()) << qPrintable(recorder.LastError());
    ASSERT_TRUE(WaitFor([&] { return !started.isEmpty(); }));

    // The recorder in the middle of taking a picture when the notice is asked.
    hold->Hold();
    ASSERT_TRUE(WaitFor([&] { return hold->ReadsWaiting() >= 1; }));
    recorder.NoticeNextPicture();
    hold->Give();
    // Once the next picture is being taken, whatever the first one sent has come.
    ASSERT_TRUE(WaitFor([&] { return hold->ReadsWaiting() >= 2; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(notice.isEmpty()) << "a picture begun before the notice was asked for";
    hold->Give();
    ASSERT_TRUE(WaitFor([&] { return !notice.isEmpty(); }));

    // A notice still asked for when the recording ends comes with its end.
    ASSERT_TRUE(WaitFor([&] { return hold->ReadsWaiting() >= 3; }));
    recorder.NoticeNextPicture();
    recorder.StopRecording();
    hold->Release();
    ASSERT_TRUE(WaitFor([&] { return !done.isEmpty(); }));
    EXPECT_EQ(notice.size(), 2);
}
