// The screen recorder without a display: file names, the platform check,
// real time over a stalled screen, no sound device, failures and quitting;
// its pictures' encoders at once.
// (The recording of a real X screen is in ScreenRecorderTest.cpp.)
#include "EncodingSupport.h"
#include "RecorderSupport.h"
#include "TestSupport.h"

#include "platform/video/EncoderPictures.h"
#include "platform/video/EngineLog.h"
#include "platform/video/MediaWriter.h"
#include "platform/video/ScreenRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>

#include <sched.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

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
// count of pictures the screen has given since it was last opened.
std::shared_ptr<std::atomic<int64_t>> UseFakeScreen(ScreenRecorder &recorder, const QString &file,
                                                    std::function<void(FakeScreen &)> screen, SoundSourceFactory sound)
{
    recorder.SetRecordingFileName(file);
    recorder.SetRecordingRegion(QRect(0, 0, 160, 120));
    // The finest quantiser: the clock strip reads back alike from every picture.
    recorder.SetRecordingInNativeFormat(true);
    auto given = std::make_shared<std::atomic<int64_t>>(0);
    recorder.SetScreenSourceFactory([screen, given] {
        auto fake = std::make_unique<FakeScreen>();
        fake->Given = given;
        screen(*fake);
        return fake;
    });
    recorder.SetSoundSourceFactory(std::move(sound));
    return given;
}

constexpr int64_t PeriodMs = 1000 / ScreenRecorder::PicturesPerSecond;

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

// Each picture takes the period it was taken in, whenever the machine lets
// the recorder take it: one that came late, or a screen that could not be
// read for a while, leaves the periods it missed to the picture before;
// none is ever placed where the screen showed something else.
TEST(ScreenRecorder, KeepsRealTimeOverAStalledScreenAndRecordsWithoutSoundDevice)
{
    struct Case {
        const char *Name;
        double Seconds, StallAt, StallFor, EachReadTakes, FirstLateFor;
    };
    const Case cases[] = {
        {"a screen that stalls once", 2.0, 0.4, 0.8, 0, 0},
        {"a screen slower than the pace", 2.0, -1, 0, 0.1, 0},
        // The machine woke the reading thread late at the start: the first
        // picture stands in for the periods before it.
        {"a first picture taken late", 2.0, -1, 0, 0, 0.1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList log;
        SetEngineLogWriter([&](const QString &line) { log << line; });
        QTemporaryDir dir;
        const QString file = dir.filePath("show.wmv");
        ScreenRecorder recorder;
        const auto given = UseFakeScreen(
            recorder, file,
            [c](FakeScreen &screen) {
                screen.StallAt = c.StallAt;
                screen.StallFor = c.StallFor;
                screen.EachReadTakes = c.EachReadTakes;
                screen.LateRead = 2;
                screen.LateFor = c.FirstLateFor;
            },
            [] { return std::make_unique<MissingSound>(); });
        const int64_t wanted = std::llround(c.Seconds / std::max(c.EachReadTakes, 0.04));
        ASSERT_TRUE(RecordUntil(recorder, [&] { return *given >= wanted; })) << qPrintable(recorder.LastError());
        SetEngineLogWriter({});
        EXPECT_EQ(StreamCodecs(file), QStringList{"wmv2"});
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log.first().contains("no capture device"));

        // The file runs in real time up to the stop, by the recorder's own
        // measure of how long it recorded: every period the stop falls in.
        const RecordingStatistics stats = recorder.LastStatistics();
        const std::vector<QImage> pictures = AllPictures(file);
        EXPECT_EQ(stats.Pictures, int64_t(pictures.size()));
        EXPECT_EQ(stats.Pictures, int64_t(std::ceil(stats.Seconds * ScreenRecorder::PicturesPerSecond - 1e-6)));

        // When the screen was as each picture shows it, against the
        // picture's time in the file: within one period for every picture
        // the screen gave (the clock strip counts whole units), the same
        // moment again for the periods it gave none.
        const std::vector<int64_t> shown = FakeScreenTimes(pictures);
        ASSERT_EQ(shown.size(), pictures.size()) << "every picture carries the clock";
        const std::vector<int64_t> reads = FakeScreenReads(pictures);
        // The first picture stands in for the periods before its own, which
        // a late start leaves it (or is followed by repeats, for a slow
        // screen): which period of its run is its own the file cannot tell.
        size_t leading = 0;
        while (leading + 1 < reads.size() && reads[leading + 1] == reads[0])
            ++leading;
        int64_t repeats = 0, longest = 0, run = 0, least = INT64_MAX, most = INT64_MIN;
        for (size_t k = 0; k < shown.size(); ++k) {
            ASSERT_GE(reads[k], 0) << "every picture carries its read";
            if (k > 0 && reads[k] == reads[k - 1]) {
                ++repeats;
                longest = std::max(longest, ++run);
                continue;
            }
            run = 0;
            if (k > 0)
                EXPECT_GE(shown[k], shown[k - 1]) << "none of the screen's pictures goes back in time";
            if (k == 0 && leading > 0)
                continue;
            const int64_t stands = shown[k] - int64_t(k) * PeriodMs;
            least = std::min(least, stands);
            most = std::max(most, stands);
        }
        EXPECT_LT(most - least, PeriodMs + FakeScreen::ClockUnit) << "each picture lies in the period it was taken in";
        EXPECT_EQ(stats.Repeated, repeats) << "the repeats the recorder counts are the file's";
        if (c.FirstLateFor > 0)
            EXPECT_GE(int64_t(leading), std::llround(c.FirstLateFor * ScreenRecorder::PicturesPerSecond) - 1)
                << "the late first picture fills the periods before its own";
        else if (c.StallFor > 0)
            EXPECT_GE(longest, std::llround(c.StallFor * ScreenRecorder::PicturesPerSecond) - 1)
                << "the stall's periods show the picture before it";
        else
            EXPECT_GE(repeats, int64_t(pictures.size()) / 2) << "a slow screen's missed periods";
    }
}

// The sound lies beside the pictures taken at the same moment, also when
// the device held samples back before the start (a two-step start with a
// wait between) and whatever the machine's load: each beep the device
// heard lies in the file where a picture shows the screen's clock at it.
TEST(ScreenRecorder, KeepsTheSoundWithThePicturesOfTheSameMoment)
{
    // Beeps at whole multiples of 512 ms, a period the screen's clock count
    // (which goes round every 2^18 ms) keeps.
    constexpr int Every = 512, Length = 128, Rate = 48000;
    QTemporaryDir dir;
    const QString file = dir.filePath("show.avi");
    ScreenRecorder recorder;
    const auto given = UseFakeScreen(
        recorder, file, [](FakeScreen &) {},
        [] { return std::make_unique<ToneSource>(ToneSource(1000.0, Rate, 2).Beeping(Every, Length)); });
    recorder.SetRecordingMethod(rm_AVI);   // sound as it was heard, no coding delay
    recorder.SetRecordingWaitsForConfirmation(true);
    QSignalSpy ready(&recorder, &ScreenRecorder::OnRecordingReadyToStart);
    QSignalSpy done(&recorder, &ScreenRecorder::OnRecordingCompleted);
    ASSERT_TRUE(recorder.StartRecording()) << qPrintable(recorder.LastError());
    ASSERT_TRUE(WaitFor([&] { return !ready.isEmpty(); }));
    // The device goes on hearing while the start waits.
    QTest::qWait(300);
    ASSERT_TRUE(recorder.StartPreparedRecording());
    ASSERT_TRUE(WaitFor([&] { return *given >= 75; }, 60000));
    recorder.StopRecording();
    ASSERT_TRUE(WaitFor([&] { return !done.isEmpty(); }, 20000));
    ASSERT_TRUE(done.first().at(1).toBool()) << qPrintable(recorder.LastError());

    const std::vector<int64_t> shown = FakeScreenTimes(AllPictures(file));
    ASSERT_FALSE(shown.empty());
    int rate = 0, channels = 0;
    const std::vector<int16_t> heard = AllSamples(file, &rate, &channels);
    ASSERT_EQ(rate, Rate);
    ASSERT_EQ(channels, 2);
    // Where the file's time stands against the screen's clock, by the
    // pictures: each shows the screen within its period.
    std::vector<int64_t> stands;
    for (size_t k = 0; k < shown.size(); ++k)
        if (k == 0 || shown[k] != shown[k - 1])
            stands.push_back(shown[k] - int64_t(k) * PeriodMs);
    const int64_t clockAtFileStart = *std::min_element(stands.begin(), stands.end());
    // Each beep's beginning in the file, and on the screen's clock.
    int beeps = 0;
    const size_t frames = heard.size() / 2;
    for (size_t i = 1; i < frames; ++i) {
        if (heard[(i - 1) * 2] != 0 || heard[i * 2] == 0)
            continue;
        bool quietBefore = true;
        for (size_t j = i > size_t(Rate / 50) ? i - Rate / 50 : 0; j < i; ++j)
            quietBefore = quietBefore && heard[j * 2] == 0;
        if (!quietBefore || i < size_t(Rate / 50))
            continue;
        const int64_t inFile = int64_t(i) * 1000 / Rate;
        const int64_t onClock = clockAtFileStart + inFile;
        const int64_t fromBeep = ((onClock % Every) + Every) % Every;
        const int64_t apart = std::min(fromBeep, Every - fromBeep);
        // The first picture shows the moment the recording began, and the
        // device hands its samples over a chunk (20 ms) at a time.
        EXPECT_LE(apart, 20 + FakeScreen::ClockUnit) << "the beep at " << inFile << " ms in the file";
        ++beeps;
    }
    EXPECT_GE(beeps, 4);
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
    EXPECT_EQ(stats.Pictures, int64_t(std::ceil(stats.Seconds * ScreenRecorder::PicturesPerSecond - 1e-6)));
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

// A show asks for the picture that holds a clip's first or last frame and
// then moves on: the screen shows that frame only until it is taken. A
// recorder too busy to convert what the screen gives (here held by the
// test) leaves out pictures, never those asked for: each lies in the file,
// in its order, however many pictures come after it before the converter
// is back.
TEST(ScreenRecorder, KeepsThePicturesAskedForWhenTooBusyToConvertTheRest)
{
    struct Case {
        const char *Name;
        int Before;                  // pictures before the first asked for
        std::vector<int> Between;    // pictures after each asked for
    };
    const Case cases[] = {
        {"one asked for, then many more", 3, {30}},
        {"a clip's first and last", 2, {12, 20}},
        {"asked for one after the other", 1, {0, 0, 9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString file = dir.filePath("show.wmv");
        ScreenRecorder recorder;
        const auto screen = std::make_shared<ScreenHold>();
        const auto converter = std::make_shared<ScreenHold>();
        const auto given = UseFakeScreen(
            recorder, file, [screen](FakeScreen &fake) { fake.Hold = screen; },
            [] { return std::make_unique<MissingSound>(); });
        recorder.SetBeforeConverting([converter] { converter->Wait(); });
        QSignalSpy started(&recorder, &ScreenRecorder::OnRecordingStarted);
        QSignalSpy done(&recorder, &ScreenRecorder::OnRecordingCompleted);
        QSignalSpy notice(&recorder, &ScreenRecorder::OnScreenPictureTaken);
        converter->Hold();
        ASSERT_TRUE(recorder.StartRecording()) << qPrintable(recorder.LastError());
        ASSERT_TRUE(WaitFor([&] { return !started.isEmpty(); }));
        screen->Hold();
        ASSERT_TRUE(WaitFor([&] { return screen->ReadsWaiting() >= 1; }));
        // Lets one read take its picture; once the next read waits, that
        // picture is queued (and noticed). The read's serial.
        auto take = [&] {
            const int64_t waiting = screen->ReadsWaiting();
            screen->Give();
            EXPECT_TRUE(WaitFor([&] { return screen->ReadsWaiting() > waiting; }));
            return *given - 1;
        };
        for (int k = 0; k < c.Before; ++k)
            take();
        std::vector<int64_t> asked;
        for (int after : c.Between) {
            // The read waiting began before the notice was asked: the one
            // after it is the picture asked for.
            const qsizetype notices = notice.size();
            recorder.NoticeNextPicture();
            take();
            asked.push_back(take());
            ASSERT_TRUE(WaitFor([&] { return notice.size() > notices; }));
            for (int k = 0; k < after; ++k)
                take();
        }
        recorder.StopRecording();
        screen->Release();
        converter->Release();
        ASSERT_TRUE(WaitFor([&] { return !done.isEmpty(); }, 60000));
        ASSERT_TRUE(done.first().at(1).toBool()) << qPrintable(recorder.LastError());

        const std::vector<int64_t> reads = FakeScreenReads(AllPictures(file));
        size_t from = 0;
        for (int64_t serial : asked) {
            const int64_t low = serial & ((int64_t(1) << FakeScreen::SerialBits) - 1);
            const auto at = std::find(reads.begin() + from, reads.end(), low);
            EXPECT_TRUE(at != reads.end()) << "the picture of read " << serial << " is recorded, after those asked before it";
            from = at == reads.end() ? from : size_t(at - reads.begin()) + 1;
        }
        EXPECT_GT(recorder.LastStatistics().Dropped, 0) << "the converter held back, pictures were left out";
    }
}

namespace {

// The process's threads of a name: their nice values.
std::vector<int> NiceOfThreads(const QString &name)
{
    std::vector<int> nice;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!comm.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly)
            || QString::fromUtf8(comm.readAll()).trimmed() != name)
            continue;
        // The fields after the command's closing parenthesis: state is the
        // 3rd field of the line, nice the 19th.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 16)
            nice.push_back(fields[16].toInt());
    }
    return nice;
}

} // namespace

// A process pinned to one processor (taskset) records with one converting
// and one encoding thread, not as many as the machine has; the converting
// thread yields to the program's others, while the screen is read and the
// pictures are encoded at the program's own priority, whatever that is.
TEST(ScreenRecorder, YieldsToTheProgramOnTheProcessorsItMayUse)
{
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    cpu_set_t all, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    QTemporaryDir dir;
    ScreenRecorder recorder;
    const auto given = UseFakeScreen(
        recorder, dir.filePath("show.wmv"), [](FakeScreen &) {}, [] { return std::make_unique<MissingSound>(); });
    std::vector<int> screen, convert, encode;
    const bool recorded = RecordUntil(recorder, [&] {
        if (*given < 3)
            return false;
        screen = NiceOfThreads(QStringLiteral("rec-screen"));
        convert = NiceOfThreads(QStringLiteral("rec-convert"));
        encode = NiceOfThreads(QStringLiteral("rec-encode"));
        // Each thread names itself once it runs.
        return !screen.empty() && !convert.empty() && !encode.empty();
    });
    sched_setaffinity(0, sizeof all, &all);
    ASSERT_TRUE(recorded) << qPrintable(recorder.LastError());
    EXPECT_EQ(screen, std::vector<int>{own});
    ASSERT_EQ(convert.size(), 1u) << "one converting thread on one processor";
    if (own < 19)   // none yields below the least priority
        EXPECT_GT(convert[0], own) << "the converting thread yields";
    EXPECT_EQ(encode, std::vector<int>{own}) << "one encoding thread, at the program's priority";
}

namespace {

// A picture of a moving pattern: no two alike, so every group's predicted
// pictures carry motion and change.
FramePtr PatternPicture(int width, int height, int k)
{
    FramePtr frame = WrapFrame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool square = std::abs(x - 3 * k % width) < 12 && std::abs(y - 2 * k % height) < 12;
            frame->data[0][y * frame->linesize[0] + x] = uint8_t(square ? 235 : (x * 3 + y + k * 7) & 0xff);
        }
    for (int plane = 1; plane < 3; ++plane)
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x)
                frame->data[plane][y * frame->linesize[plane] + x] = uint8_t(128 + ((x + y * plane + k) % 40) - 20);
    return frame;
}

struct StoredPacket {
    QByteArray Bytes;
    bool Key = false;
    int64_t Pts = 0;
    bool operator==(const StoredPacket &) const = default;
};

// The packets of a file's picture stream as stored.
std::vector<StoredPacket> PicturePackets(const QString &path)
{
    std::vector<StoredPacket> packets;
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return packets;
    AVPacket *packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        if (format->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            packets.push_back({QByteArray(reinterpret_cast<const char *>(packet->data), packet->size),
                               (packet->flags & AV_PKT_FLAG_KEY) != 0, packet->pts});
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return packets;
}

} // namespace

// Encoders with no threads of their own are run several at once on whole
// groups of pictures: the file holds the very stream one encoder writes,
// byte for byte, whatever the number of instances and wherever the
// pictures end; an encoder that cannot be joined so keeps to one.
TEST(MediaWriter, SeveralEncodersAtOnceWriteTheStreamOneEncoderWrites)
{
    QTemporaryDir dir;
    const struct {
        const char *codec;
        TRecordingMethod method;
        int encoders;
        int pictures;
    } kCases[] = {
        // Each instance takes several groups over more than a second, the
        // last group short.
        {"wmv2", rm_ASF, 3, 80},
        {"wmv2", rm_ASF, 2, 12},      // one whole group
        {"wmv2", rm_ASF, 4, 3},       // fewer pictures than a group
        {"wmv1", rm_ASF, 3, 77},
        {"msmpeg4", rm_AVI, 2, 75},
        {"mpeg4", rm_AVI, 2, 80},     // threads of its own: one instance
    };
    constexpr int W = 176, H = 144;
    for (const auto &c : kCases) {
        SCOPED_TRACE(std::string(c.codec) + " x" + std::to_string(c.encoders));
        const AVCodec *codec = avcodec_find_encoder_by_name(c.codec);
        ASSERT_TRUE(codec);
        std::vector<StoredPacket> written[2];
        for (int run = 0; run < 2; ++run) {
            const QString file = dir.filePath(QStringLiteral("%1-%2-%3.%4")
                                                  .arg(c.codec)
                                                  .arg(c.encoders)
                                                  .arg(run)
                                                  .arg(c.method == rm_AVI ? "avi" : "wmv"));
            MediaWriter writer;
            QString error;
            VideoEncoding video;
            video.Codec = codec;
            video.Width = W;
            video.Height = H;
            video.SourceFormat = AV_PIX_FMT_YUV420P;
            video.Quantiser = 4;
            video.Threads = 1;
            video.Encoders = run == 0 ? 1 : c.encoders;
            ASSERT_TRUE(writer.Open(file, c.method, &error) && writer.AddVideo(video, &error) && writer.Begin(&error))
                << qPrintable(error);
            for (int k = 0; k < c.pictures; ++k) {
                FramePtr picture = PatternPicture(W, H, k);
                ASSERT_TRUE(picture && writer.WriteVideo(picture.get(), &error)) << qPrintable(error);
            }
            ASSERT_TRUE(writer.Finish(&error)) << qPrintable(error);
            written[run] = PicturePackets(file);
        }
        ASSERT_EQ(written[0].size(), size_t(c.pictures));
        EXPECT_TRUE(written[0] == written[1]);
        for (size_t k = 0; k < written[1].size(); ++k)
            EXPECT_EQ(written[1][k].Key, k % 12 == 0) << k;
    }
}

// The screen's 32-bit pictures reach the encoders' 4:2:0 (through 24-bit
// BGR): every pixel of every plane within a step of the BT.601 video-range
// value of its colour, at even and odd sizes, the padding repeating the
// last column and row.
TEST(EncoderPictures, ScreenPicturesConvertToTheirVideoRangeValues)
{
    const struct {
        AVPixelFormat format;
        int width, height, targetWidth, targetHeight, threads;
    } kCases[] = {
        {AV_PIX_FMT_BGR0, 320, 240, 320, 240, 1},
        {AV_PIX_FMT_BGRA, 320, 240, 320, 240, 3},
        {AV_PIX_FMT_BGR0, 162, 122, 176, 144, 2},
    };
    // Colours alike within each 2 x 2 block, which shares its chroma;
    // sharp edges between blocks.
    auto colour = [](int x, int y) {
        return std::array<int, 3>{(y / 2 * 7) & 0xff, (x / 8 + y / 8) % 2 ? 220 : 30, (x / 2 * 9) & 0xff};   // R, G, B
    };
    auto expected = [](const std::array<int, 3> &c, int plane) {
        const double r = c[0], g = c[1], b = c[2];
        const double v = plane == 0 ? 16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255
                       : plane == 1 ? 128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255
                                    : 128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255;
        return int(std::lround(v));
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " into "
                     + std::to_string(c.targetWidth) + "x" + std::to_string(c.targetHeight));
        FramePtr source = WrapFrame(av_frame_alloc());
        source->format = c.format;
        source->width = c.width;
        source->height = c.height;
        ASSERT_GE(av_frame_get_buffer(source.get(), 0), 0);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                uint8_t *p = source->data[0] + y * source->linesize[0] + x * 4;
                const auto rgb = colour(x, y);
                p[0] = uint8_t(rgb[2]);
                p[1] = uint8_t(rgb[1]);
                p[2] = uint8_t(rgb[0]);
                p[3] = 255;
            }
        EncoderPictures maker;
        maker.SetTarget(AV_PIX_FMT_YUV420P, c.targetWidth, c.targetHeight);
        maker.SetThreads(c.threads);
        QString error;
        FramePtr made = maker.Make(source.get(), nullptr, &error);
        ASSERT_TRUE(made) << qPrintable(error);
        for (int plane = 0; plane < 3; ++plane) {
            const int shift = plane ? 1 : 0;
            int worst = 0;
            for (int y = 0; y < c.targetHeight >> shift; ++y)
                for (int x = 0; x < c.targetWidth >> shift; ++x) {
                    const int sx = std::min(x << shift, c.width - 1), sy = std::min(y << shift, c.height - 1);
                    const int got = made->data[plane][y * made->linesize[plane] + x];
                    worst = std::max(worst, std::abs(got - expected(colour(sx, sy), plane)));
                }
            EXPECT_LE(worst, 2) << "plane " << plane;
        }
    }
}
