// The screen recorder on a real X screen (this executable's own Xvfb):
// the two-step start, real time, the pictures in order, the sound.
#include "EncodingSupport.h"
#include "RecorderSupport.h"
#include "TestSupport.h"

#include "platform/video/ScreenRecorder.h"

#include <gtest/gtest.h>

#include <chrono>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// A window over the whole screen that shows its colours one after another,
// about every 500 ms, and notes on the steady clock when it put each on the
// screen; after the last colour its timer goes on ticking.
class ColourWindow : public QWidget
{
public:
    using Clock = std::chrono::steady_clock;

    explicit ColourWindow(const std::vector<QColor> &colours) : colours_(colours)
    {
        setWindowFlag(Qt::FramelessWindowHint);
        setGeometry(QGuiApplication::primaryScreen()->geometry());
        setAutoFillBackground(true);
        Show(0);
        timer_.setInterval(500);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            ++ticks_;
            if (shown_ + 1 < colours_.size())
                Show(shown_ + 1);
        });
    }
    void Start() { timer_.start(); }
    int Ticks() const { return ticks_; }
    // When colour k came on the screen (colour 0: when the window was made).
    Clock::time_point ShownAt(size_t k) const { return shownAt_.at(k); }

private:
    void Show(size_t k)
    {
        shown_ = k;
        QPalette p = palette();
        p.setColor(QPalette::Window, colours_[shown_]);
        setPalette(p);
        repaint();
        shownAt_.push_back(Clock::now());
    }

    std::vector<QColor> colours_;
    std::vector<Clock::time_point> shownAt_;
    size_t shown_ = 0;
    int ticks_ = 0;
    QTimer timer_;
};

// The presentation times of a file's pictures, in seconds, as ffprobe reads them.
std::vector<double> PictureTimes(const QString &file)
{
    QProcess p;
    p.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "frame=pts_time", "-of",
                        "csv=p=0", file});
    p.waitForFinished(60000);
    std::vector<double> times;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            times.push_back(line.trimmed().toDouble());
    return times;
}

// The colour of a picture's centre, as the index of the nearest colour.
size_t Nearest(const QColor &c, const std::vector<QColor> &colours)
{
    size_t best = 0;
    int bestDistance = INT_MAX;
    for (size_t i = 0; i < colours.size(); ++i) {
        const int d = std::abs(c.red() - colours[i].red()) + std::abs(c.green() - colours[i].green())
            + std::abs(c.blue() - colours[i].blue());
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

TEST(ScreenRecorder, RecordsTheScreenWithItsSoundInRealTimeAfterATwoStepStart)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const std::vector<QColor> colours = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta, Qt::cyan};
    ColourWindow window(colours);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTemporaryDir dir;
    const QString file = dir.filePath("Rival 3-1_REC.wmv");
    ScreenRecorder recorder;
    recorder.SetRecordingFileName(file);
    recorder.SetRecordingWaitsForConfirmation(true);
    recorder.SetSoundSourceFactory([] { return std::make_unique<ToneSource>(1000.0, 44100, 2); });
    QStringList events;
    QObject::connect(&recorder, &ScreenRecorder::OnRecordingReadyToStart, [&] { events << "ready"; });
    QObject::connect(&recorder, &ScreenRecorder::OnRecordingStarted, [&] {
        events << "started";
        window.Start();
    });
    QObject::connect(&recorder, &ScreenRecorder::OnRecordingPaused, [&] { events << "paused"; });
    bool success = false;
    QObject::connect(&recorder, &ScreenRecorder::OnRecordingCompleted, [&](const QString &name, bool ok) {
        events << "completed";
        EXPECT_EQ(name, file);
        success = ok;
    });

    ASSERT_TRUE(recorder.StartRecording()) << qPrintable(recorder.LastError());
    ASSERT_TRUE(WaitFor([&] { return events == QStringList{"ready"}; }));
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_TRUE(recorder.StartPreparedRecording()) << "the recording was prepared";
    ASSERT_TRUE(WaitFor([&] { return events.contains("started"); }));
    // Every colour shown, the last one for a whole tick too.
    ASSERT_TRUE(WaitFor([&] { return window.Ticks() >= int(colours.size()); }, 60000));
    recorder.StopRecording();
    ASSERT_TRUE(WaitFor([&] { return events.contains("completed"); }, 20000));
    EXPECT_EQ(events, (QStringList{"ready", "started", "completed"}));
    ASSERT_TRUE(success) << qPrintable(recorder.LastError());
    EXPECT_EQ(FolderFiles(dir.path()), QStringList{"Rival 3-1_REC.wmv"});

    VideoInfo info;
    const std::vector<QImage> pictures = AllPictures(file, &info);
    EXPECT_EQ(StreamCodecs(file), (QStringList{"wmv2", "wmav2"}));
    EXPECT_NEAR(info.FrameRate, 25.0, 1e-6);
    // Each picture takes its own time in the file: one every 1/25 s, none
    // left out and none twice.
    const std::vector<double> times = PictureTimes(file);
    ASSERT_EQ(times.size(), pictures.size());
    for (size_t i = 1; i < times.size(); ++i)
        ASSERT_NEAR(times[i] - times[i - 1], 0.04, 0.0015) << "picture " << i;
    // The colours in the order shown, each as long as it was on the screen.
    std::vector<size_t> order;
    std::vector<int> lengths;
    for (const QImage &picture : pictures) {
        // Away from the middle, where the pointer is drawn.
        const size_t c = Nearest(MeanColour(picture, QRect(10, 10, 60, 40)), colours);
        if (order.empty() || order.back() != c) {
            order.push_back(c);
            lengths.push_back(0);
        }
        ++lengths.back();
    }
    ASSERT_EQ(order.size(), colours.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], i) << "colour run " << i;
    // Between two changes the file holds as many pictures as the screen had
    // time for, within a picture or two of the screen's own capture.
    for (size_t i = 1; i + 1 < lengths.size(); ++i) {
        const std::chrono::duration<double> shown = window.ShownAt(i + 1) - window.ShownAt(i);
        EXPECT_NEAR(lengths[i], shown.count() * 25, 2.5) << "colour run " << i;
    }

    int rate = 0, channels = 0;
    const std::vector<int16_t> heard = AllSamples(file, &rate, &channels);
    ASSERT_EQ(channels, 2);
    EXPECT_NEAR(double(heard.size()) / channels / rate, pictures.size() / 25.0, 0.1);
    EXPECT_NEAR(DominantFrequency(heard, channels, rate, 0.5, 2.5), 1000.0, 20.0);
}

TEST(ScreenRecorder, AReleasedPreparedRecordingLeavesNoFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("show.wmv");
    ASSERT_TRUE(WriteBytes(file, "an earlier recording"));
    ScreenRecorder recorder;
    recorder.SetRecordingFileName(file);
    recorder.SetRecordingWaitsForConfirmation(true);
    recorder.SetAudioRecording(false);
    QSignalSpy ready(&recorder, &ScreenRecorder::OnRecordingReadyToStart);
    QSignalSpy done(&recorder, &ScreenRecorder::OnRecordingCompleted);
    ASSERT_TRUE(recorder.StartRecording()) << qPrintable(recorder.LastError());
    ASSERT_TRUE(WaitFor([&] { return !ready.isEmpty(); }));
    recorder.StopRecording();
    EXPECT_EQ(FolderFiles(dir.path()), QStringList{"show.wmv"});
    EXPECT_EQ(ReadAll(file), QByteArray("an earlier recording"));
    ASSERT_TRUE(WaitFor([&] { return !done.isEmpty(); }));
    EXPECT_FALSE(done.first().at(1).toBool());
    EXPECT_FALSE(recorder.StartPreparedRecording());
}
