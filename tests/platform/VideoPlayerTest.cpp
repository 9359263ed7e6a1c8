// The player: open/close, events and their order, playback, photo stops,
// sound through a counting sink, picture settings, capture, followers.
#include "TestSupport.h"
#include "VideoSamples.h"

#include "platform/video/AudioSink.h"
#include "platform/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Records the player's events in order, as text.
struct EventLog {
    explicit EventLog(VideoPlayer &p)
    {
        QObject::connect(&p, &VideoPlayer::OnPlayerStateChanged, &p, [this](TPlayerState a, TPlayerState b) {
            events << QStringLiteral("state %1>%2").arg(a).arg(b);
        });
        QObject::connect(&p, &VideoPlayer::OnPlayerOpened, &p, [this] { events << "opened"; });
        QObject::connect(&p, &VideoPlayer::OnPlayerEndOfStream, &p, [this] { events << "end"; });
        QObject::connect(&p, &VideoPlayer::OnFrameProgress, &p, [this](qint64 n) { frames << n; });
    }
    QStringList events;
    QList<qint64> frames;
};

// Takes every sample at once and counts it; time runs on the steady clock.
class CountingSink : public AudioSink
{
public:
    explicit CountingSink(std::atomic<qint64> *frames) : frames_(frames) {}
    bool Start(int rate, int channels) override
    {
        rate_ = rate;
        channels_ = channels;
        start_ = std::chrono::steady_clock::now();
        return true;
    }
    void Stop() override {}
    qint64 Write(const char *, qint64 bytes) override
    {
        *frames_ += bytes / (2 * channels_);
        return bytes;
    }
    qint64 FreeBytes() const override { return rate_ * channels_ * 2 / 10; }
    qint64 PlayedUSecs() const override
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_)
            .count();
    }
    void SetVolume(double) override {}
    int PreferredSampleRate() const override { return 48000; }

private:
    std::atomic<qint64> *frames_;
    int rate_ = 0, channels_ = 2;
    std::chrono::steady_clock::time_point start_;
};

// Sound heard `factor` times faster than the steady clock runs: the
// pictures, which follow the sound, are behind their clock at once.
class RacingSink : public CountingSink
{
public:
    RacingSink(std::atomic<qint64> *frames, double factor) : CountingSink(frames), factor_(factor) {}
    qint64 PlayedUSecs() const override { return qint64(CountingSink::PlayedUSecs() * factor_); }

private:
    double factor_;
};

bool OpenSample(VideoPlayer &player, const char *name)
{
    player.SetPlayerFileName(SamplePath(name));
    return player.OpenPlayer();
}

// The sample with 100-frame GOPs, with a cache of a few dozen pictures.
bool OpenLongGop(VideoPlayer &player)
{
    player.SetFrameCacheBytes(24 * 320 * 240 * 3 / 2);
    player.SetPlayerFileName(LongGopSamplePath());
    return player.OpenPlayer();
}

} // namespace

TEST(VideoPlayer, OpensPausedOnFrameOneAndDescribesTheVideo)
{
    VideoPlayer player;
    EventLog log(player);
    EXPECT_EQ(player.PlayerState(), ps_Closed);
    ASSERT_TRUE(OpenSample(player, "h264_bframes.mp4")) << player.LastError().toStdString();
    EXPECT_EQ(log.events, QStringList({"state 0>2", "opened"}));
    EXPECT_EQ(log.frames, QList<qint64>({1}));
    EXPECT_EQ(player.PlayerState(), ps_Paused);
    EXPECT_EQ(player.PlayerFileName(), SamplePath("h264_bframes.mp4"));
    EXPECT_EQ(player.PlayerFrameCount(), 100);
    EXPECT_EQ(QString::number(player.PlayerFrameRate(), 'f', 11), "25.00000000000");
    EXPECT_EQ(player.VideoWidth(), 320);
    EXPECT_EQ(player.VideoHeight(), 240);
    EXPECT_EQ(player.VideoCodecName(), "h264");
    EXPECT_FALSE(player.VideoInterlaced());
    EXPECT_DOUBLE_EQ(player.PlayerDuration(), 4.0);
    EXPECT_EQ(player.PlayerFramePosition(), 1);
    EXPECT_EQ(player.CurrentFrameMd5(), ReferenceMd5(SamplePath("h264_bframes.mp4"))[0].toLatin1());

    // Naming the next file changes nothing until it is opened.
    player.SetPlayerFileName(SamplePath("camera.ts"));
    EXPECT_EQ(player.PlayerFileName(), SamplePath("h264_bframes.mp4"));

    player.ClosePlayer();
    EXPECT_EQ(player.PlayerState(), ps_Closed);
    EXPECT_TRUE(player.PlayerFileName().isEmpty());
    EXPECT_EQ(log.events.last(), "state 2>0");
}

TEST(VideoPlayer, BadFilesLeaveItClosedWithAMessage)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("clip.avi"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(5000, 'x'));
    f.close();
    for (const QString &path : {QString(), dir.filePath("none.mp4"), f.fileName()}) {
        VideoPlayer player;
        EventLog log(player);
        player.SetPlayerFileName(path);
        EXPECT_FALSE(player.OpenPlayer());
        EXPECT_EQ(player.PlayerState(), ps_Closed);
        EXPECT_FALSE(player.LastError().isEmpty());
        EXPECT_TRUE(player.PlayerFileName().isEmpty());
        EXPECT_TRUE(log.events.isEmpty());
        // Transport on a closed player does nothing.
        player.RunPlayer();
        player.SetPlayerFramePosition(10);
        EXPECT_EQ(player.PlayerState(), ps_Closed);
    }
}

TEST(VideoPlayer, SeekShowsExactlyTheFrameAskedFor)
{
    VideoPlayer player;
    EventLog log(player);
    ASSERT_TRUE(OpenSample(player, "camera.ts"));
    const QStringList reference = ReferenceMd5(SamplePath("camera.ts"));
    for (qint64 n : {47, 15, 16, 100, 1}) {
        player.SetPlayerFramePosition(n);
        EXPECT_EQ(player.PlayerFramePosition(), n);   // readable at once
        ASSERT_TRUE(WaitFor([&] { return player.ShownFrameNumber() == n && log.frames.last() == n; }));
        EXPECT_EQ(player.CurrentFrameMd5(), reference[n - 1].toLatin1()) << n;
    }
    player.SetPlayerFramePosition(-20);
    EXPECT_EQ(player.PlayerFramePosition(), 1);
    player.SetPlayerFramePosition(5000);
    EXPECT_EQ(player.PlayerFramePosition(), 100);
    ASSERT_TRUE(WaitFor([&] { return player.ShownFrameNumber() == 100; }));

    // Steps while paused, then back.
    player.SetPlayerFramePosition(30);
    for (int i = 0; i < 3; ++i)
        player.PreviousFrame();
    ASSERT_TRUE(WaitFor([&] { return player.ShownFrameNumber() == 27; }));
    EXPECT_EQ(player.CurrentFrameMd5(), reference[26].toLatin1());
    player.NextFrame();
    ASSERT_TRUE(WaitFor([&] { return player.ShownFrameNumber() == 28; }));
    EXPECT_EQ(player.PlayerState(), ps_Paused);

    // A long walk back across keyframes, as an analyst steps, paused.
    player.SetPlayerFramePosition(70);
    for (qint64 n = 69; n >= 20; --n) {
        player.PreviousFrame();
        ASSERT_TRUE(WaitFor([&] { return player.ShownFrameNumber() == n; })) << n;
        ASSERT_EQ(player.CurrentFrameMd5(), reference[n - 1].toLatin1()) << n;
    }
}

TEST(VideoPlayer, SteppingBackThroughLongGopsShowsEachFrameAskedFor)
{
    // GOPs of 100 frames and a cache of a few pictures: the look-ahead runs
    // between the steps, a stretch of the GOP at a time, across GOP bounds;
    // steps taken one by one and in a burst show exactly the frame asked for,
    // and stepping forward after them too.
    VideoPlayer player;
    ASSERT_TRUE(OpenLongGop(player)) << player.LastError().toStdString();
    const QStringList reference = ReferenceMd5(LongGopSamplePath());
    player.SetPlayerFramePosition(240);
    ASSERT_TRUE(WaitFor([&] { return player.ShownFrameNumber() == 240; }));
    for (qint64 n = 239; n >= 170; --n) {
        player.PreviousFrame();
        ASSERT_TRUE(WaitFor([&] { return player.ShownFrameNumber() == n; })) << n;
        ASSERT_EQ(player.CurrentFrameMd5(), reference[n - 1].toLatin1()) << n;
    }
    for (int i = 0; i < 75; ++i)
        player.PreviousFrame();
    EXPECT_EQ(player.PlayerFramePosition(), 95);
    ASSERT_TRUE(WaitFor([&] { return player.ShownFrameNumber() == 95; }));
    EXPECT_EQ(player.CurrentFrameMd5(), reference[94].toLatin1());
    for (qint64 n = 96; n <= 110; ++n) {
        player.NextFrame();
        ASSERT_TRUE(WaitFor([&] { return player.ShownFrameNumber() == n; })) << n;
        ASSERT_EQ(player.CurrentFrameMd5(), reference[n - 1].toLatin1()) << n;
    }
}

TEST(VideoPlayer, StepsBackAfterTheLookAheadAreShownFromItsCache)
{
    // An analyst stepping back, paused, each step once the look-ahead has
    // gone idle: across the bounds of 100-frame GOPs with a cache of a few
    // dozen pictures, every step is a frame already decoded ahead, shown
    // without waiting for the decoding thread, exactly, reported once. A
    // step asked for as a step or as the frame position a frame back is the
    // same step: the look-ahead decodes the same pictures for either.
    const QStringList reference = ReferenceMd5(LongGopSamplePath());
    std::vector<int64_t> decoded;
    for (const bool byPosition : {false, true}) {
        VideoPlayer player;
        ASSERT_TRUE(OpenLongGop(player)) << player.LastError().toStdString();
        bool idle = false;
        QObject::connect(&player, &VideoPlayer::LookAheadDone, [&] { idle = true; });
        // The buffers readied on opening are still in the making while the
        // first look-ahead runs, and a jump made before they are all made
        // keeps fewer frames before it: both runs jump to 240 once a
        // look-ahead is done (in another GOP), so that they start alike,
        // however busy the machine.
        player.SetPlayerFramePosition(20);
        ASSERT_EVENTUALLY(player.ShownFrameNumber() == 20 && idle, 20000);
        idle = false;
        player.SetPlayerFramePosition(240);
        ASSERT_EVENTUALLY(player.ShownFrameNumber() == 240 && idle, 20000);
        EventLog log(player);
        const int64_t before = player.MovesFromCache(), decodedBefore = player.PicturesDecoded();
        QList<qint64> expected;
        for (qint64 n = 239; n >= 150; --n) {
            idle = false;
            if (byPosition)
                player.SetPlayerFramePosition(player.PlayerFramePosition() - 1);
            else
                player.PreviousFrame();
            expected << n;
            ASSERT_EVENTUALLY(player.ShownFrameNumber() == n && idle, 20000) << n;
            ASSERT_EQ(player.CurrentFrameMd5(), reference[n - 1].toLatin1()) << n;
        }
        EXPECT_EQ(player.MovesFromCache() - before, 90) << byPosition;
        EXPECT_EQ(log.frames, expected);
        decoded.push_back(player.PicturesDecoded() - decodedBefore);
        // Forward again over frames still cached, then on past them: exact.
        for (qint64 n = 151; n <= 175; ++n) {
            player.NextFrame();
            ASSERT_EVENTUALLY(player.ShownFrameNumber() == n, 20000) << n;
            ASSERT_EQ(player.CurrentFrameMd5(), reference[n - 1].toLatin1()) << n;
        }
    }
    EXPECT_EQ(decoded[1], decoded[0]) << "pictures decoded stepping back by the frame position, and by steps";
}

TEST(VideoPlayer, StepsForwardAfterTheLookAheadAreShownFromItsCache)
{
    // An analyst stepping forward, paused, each step once the look-ahead has
    // gone idle: from the first frame after opening, then from a jump on,
    // across the bound of 100-frame GOPs with a cache of a few dozen
    // pictures, every step is a frame already decoded ahead, shown without
    // waiting for the decoding thread, exactly, reported once. A burst of
    // steps without waiting still ends on the exact frame.
    VideoPlayer player;
    bool idle = false;
    QObject::connect(&player, &VideoPlayer::LookAheadDone, [&] { idle = true; });
    ASSERT_TRUE(OpenLongGop(player)) << player.LastError().toStdString();
    const QStringList reference = ReferenceMd5(LongGopSamplePath());
    ASSERT_EVENTUALLY(idle, 20000);
    EventLog log(player);
    QList<qint64> expected;
    auto stepForward = [&](qint64 from, qint64 to) {
        const int64_t before = player.MovesFromCache();
        for (qint64 n = from; n <= to; ++n) {
            idle = false;
            player.NextFrame();
            expected << n;
            ASSERT_EVENTUALLY(player.ShownFrameNumber() == n && idle, 20000) << n;
            ASSERT_EQ(player.CurrentFrameMd5(), reference[n - 1].toLatin1()) << n;
        }
        EXPECT_EQ(player.MovesFromCache() - before, to - from + 1) << from << " to " << to;
    };
    stepForward(2, 12);
    idle = false;
    player.SetPlayerFramePosition(70);
    expected << 70;
    ASSERT_EVENTUALLY(player.ShownFrameNumber() == 70 && idle, 20000);
    stepForward(71, 160);
    EXPECT_EQ(log.frames, expected);

    for (int i = 0; i < 40; ++i)
        player.NextFrame();
    EXPECT_EQ(player.PlayerFramePosition(), 200);
    ASSERT_EVENTUALLY(player.ShownFrameNumber() == 200, 20000);
    EXPECT_EQ(player.CurrentFrameMd5(), reference[199].toLatin1());
}

TEST(VideoPlayer, RockingAroundAMomentDecodesOnlyWhatItReachesAnew)
{
    // An analyst rocks around a moment, paused, each step once the
    // look-ahead has gone idle: right, right, left, over and over (drifting
    // forward), left, left, right (drifting back), right, left, or longer
    // rounds (right, right, left, right, left, left, right; right, right,
    // left, right), each step asked for as a step (the set-up window's wheel
    // and Ctrl+click) or as the frame position a frame away (the analysis
    // window). Across the bounds of 100-frame GOPs with a cache of a few
    // dozen pictures, every step is a frame already decoded ahead, exact,
    // the jump's own frame too when a step comes back to it; drifting
    // forward or not at all, the look-ahead decodes a picture or two for
    // each frame reached anew, not a GOP again after a step back.
    const QStringList reference = ReferenceMd5(LongGopSamplePath());
    struct Case {
        QByteArray Pattern;
        qint64 From;
    };
    for (const bool byPosition : {false, true}) {
        VideoPlayer player;
        ASSERT_TRUE(OpenLongGop(player)) << player.LastError().toStdString();
        bool idle = false;
        QObject::connect(&player, &VideoPlayer::LookAheadDone, [&] { idle = true; });
        for (const Case &c : {Case{"RRL", 190}, Case{"LLR", 110}, Case{"RL", 150}, Case{"RRLRLLR", 95},
                              Case{"RRLR", 185}}) {
            const std::string name = c.Pattern.toStdString() + (byPosition ? " by position" : " by steps");
            idle = false;
            player.SetPlayerFramePosition(c.From);
            ASSERT_EVENTUALLY(player.ShownFrameNumber() == c.From && idle, 20000) << name;
            const int64_t fromCache = player.MovesFromCache(), decoded = player.PicturesDecoded();
            qint64 at = c.From, highest = c.From;
            const int steps = 45;
            for (int i = 0; i < steps; ++i) {
                const int step = c.Pattern.at(i % c.Pattern.size()) == 'L' ? -1 : 1;
                at += step;
                highest = std::max(highest, at);
                idle = false;
                if (byPosition)
                    player.SetPlayerFramePosition(player.PlayerFramePosition() + step);
                else
                    player.StepFrames(step);
                ASSERT_EVENTUALLY(player.ShownFrameNumber() == at && idle, 20000) << name << ' ' << i;
                ASSERT_EQ(player.CurrentFrameMd5(), reference[at - 1].toLatin1()) << name << ' ' << at;
            }
            EXPECT_EQ(player.MovesFromCache() - fromCache, steps) << name;
            if (c.Pattern != "LLR")
                EXPECT_LE(player.PicturesDecoded() - decoded, 2 * (highest - c.From) + 10) << name;
        }
    }
}

TEST(VideoPlayer, AJumpAtOnceAfterOpeningDecodesWhatALaterJumpDecodes)
{
    // Loading an analysis opens the video and jumps at once. The decoder
    // makes the memory of its first seek while the file opens, not while
    // idle after it, where such a jump cut the warm-up short and the moves
    // after it took it up again, each from its GOP's keyframe: a jump at
    // once after opening, its look-ahead included, decodes no more pictures
    // than a later one as far into its GOP, and each shows its exact frame.
    VideoPlayer player;
    bool idle = false;
    QObject::connect(&player, &VideoPlayer::LookAheadDone, [&] { idle = true; });
    ASSERT_TRUE(OpenLongGop(player)) << player.LastError().toStdString();
    const QStringList reference = ReferenceMd5(LongGopSamplePath());
    std::vector<int64_t> decoded;
    for (const int64_t n : {112, 212}) {
        const int64_t before = player.PicturesDecoded();
        idle = false;
        player.SetPlayerFramePosition(n);
        ASSERT_EVENTUALLY(player.ShownFrameNumber() == n && idle, 20000) << n;
        EXPECT_EQ(player.CurrentFrameMd5(), reference[n - 1].toLatin1()) << n;
        decoded.push_back(player.PicturesDecoded() - before);
    }
    EXPECT_LE(decoded[0], decoded[1] + 2) << "pictures decoded by the jump at once after opening " << decoded[0]
                                          << ", by the later one " << decoded[1];
}

TEST(VideoPlayer, PlayersSteppingTogetherShowEachReadiedFrameExactly)
{
    // Four players stepping forward together, as the analysis window's
    // players follow one another while a key is held: each step of each is
    // a frame the look-ahead readied, shown (converted for the screen off
    // the GUI thread, the players' at once), exact, reported once; a burst
    // of steps without waiting ends on its exact frame, having reported only
    // the frames shown.
    const QStringList reference = ReferenceMd5(LongGopSamplePath());
    std::vector<std::unique_ptr<VideoPlayer>> players;
    std::vector<std::unique_ptr<EventLog>> logs;
    std::vector<int> idle(4, 0);
    for (int i = 0; i < 4; ++i) {
        players.push_back(std::make_unique<VideoPlayer>());
        VideoPlayer &player = *players.back();
        QObject::connect(&player, &VideoPlayer::LookAheadDone, [&idle, i] { idle[size_t(i)] = 1; });
        ASSERT_TRUE(OpenLongGop(player)) << player.LastError().toStdString();
        idle[size_t(i)] = 0;
        player.SetPlayerFramePosition(120 + 30 * i);
    }
    const auto all = [&](const std::function<bool(int)> &each) {
        for (int i = 0; i < 4; ++i)
            if (!each(i))
                return false;
        return true;
    };
    ASSERT_EVENTUALLY(
        all([&](int i) { return players[size_t(i)]->ShownFrameNumber() == 120 + 30 * i && idle[size_t(i)]; }), 20000);
    for (int i = 0; i < 4; ++i)
        logs.push_back(std::make_unique<EventLog>(*players[size_t(i)]));
    std::vector<int64_t> fromCache;
    for (const auto &p : players)
        fromCache.push_back(p->MovesFromCache());
    for (int k = 1; k <= 6; ++k) {
        for (int i = 0; i < 4; ++i) {
            idle[size_t(i)] = 0;
            players[size_t(i)]->NextFrame();
        }
        ASSERT_EVENTUALLY(all([&](int i) {
                              return players[size_t(i)]->ShownFrameNumber() == 120 + 30 * i + k && idle[size_t(i)];
                          }),
                          20000)
            << k;
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(players[size_t(i)]->CurrentFrameMd5(), reference[120 + 30 * i + k - 1].toLatin1())
                << i << ' ' << k;
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(players[size_t(i)]->MovesFromCache() - fromCache[size_t(i)], 6) << i;
        EXPECT_EQ(logs[size_t(i)]->frames, (QList<qint64>{121 + 30 * i, 122 + 30 * i, 123 + 30 * i, 124 + 30 * i,
                                                          125 + 30 * i, 126 + 30 * i}))
            << i;
    }
    for (int b = 0; b < 5; ++b)
        for (const auto &p : players)
            p->NextFrame();
    for (int i = 0; i < 4; ++i) {
        VideoPlayer &player = *players[size_t(i)];
        ASSERT_EVENTUALLY(player.ShownFrameNumber() == 131 + 30 * i, 20000) << i;
        EXPECT_EQ(player.CurrentFrameMd5(), reference[130 + 30 * i].toLatin1()) << i;
        EXPECT_EQ(logs[size_t(i)]->frames.last(), 131 + 30 * i) << i;
        EXPECT_EQ(QSet<qint64>(logs[size_t(i)]->frames.begin(), logs[size_t(i)]->frames.end()).size(),
                  logs[size_t(i)]->frames.size())
            << i;
    }
}

TEST(VideoPlayer, AStepTheMomentAJumpShowsFindsItsFrameReadied)
{
    // A key pressed as soon as a jump's frame shows (a trackbar jump, then
    // Right), full HD pictures: the frame after the jump's is already
    // decoded when the jump's shows, so that the step is shown from the
    // look-ahead's cache rather than waiting for its decoding, exactly.
    // Jumps deep into a GOP, right after a keyframe, onto a keyframe, onto
    // the frame before one, back within a GOP, and a move a dozen frames on
    // past those readied (a step, as the look-ahead judges it); each step
    // asked for as a step and as the frame position moved by one.
    const QStringList reference = ReferenceMd5(FullHdSamplePath());
    ASSERT_EQ(reference.size(), 100);
    for (const bool byPosition : {false, true}) {
        VideoPlayer player;
        bool idle = false;
        QObject::connect(&player, &VideoPlayer::LookAheadDone, [&] { idle = true; });
        player.SetPlayerFileName(FullHdSamplePath());
        ASSERT_TRUE(player.OpenPlayer()) << player.LastError().toStdString();
        ASSERT_EVENTUALLY(idle, 20000);
        for (const int64_t n : {40, 70, 52, 90, 51, 30, 43, 10, 50}) {
            int64_t fromCache = -1;   // the step's, once asked for
            const QMetaObject::Connection shown = QObject::connect(&player, &VideoPlayer::PictureChanged, [&] {
                if (player.ShownFrameNumber() != n || fromCache >= 0)
                    return;
                const int64_t before = player.MovesFromCache();
                if (byPosition)
                    player.SetPlayerFramePosition(n + 1);
                else
                    player.NextFrame();
                fromCache = player.MovesFromCache() - before;
            });
            idle = false;
            player.SetPlayerFramePosition(n);
            ASSERT_EVENTUALLY(player.ShownFrameNumber() == n + 1 && idle, 20000) << n;
            QObject::disconnect(shown);
            EXPECT_EQ(fromCache, 1) << "the step the moment " << n << " showed was not shown from the cache"
                                    << (byPosition ? " (by position)" : "");
            EXPECT_EQ(player.CurrentFrameMd5(), reference[n].toLatin1()) << n;
        }
    }
}

TEST(VideoPlayer, PlaysEveryFrameToTheEndThenPauses)
{
    VideoPlayer player;
    ASSERT_TRUE(OpenSample(player, "h264_bframes.mp4"));
    player.SetPlayerFramePosition(80);
    ASSERT_TRUE(WaitFor([&] { return player.ShownFrameNumber() == 80; }));
    EventLog log(player);
    QSignalSpy trackbar(&player, &VideoPlayer::OnPlayerUpdateTrackbarPosition);
    player.SetPlayerSpeedRatio(2.5);
    player.RunPlayer();
    EXPECT_EQ(player.PlayerState(), ps_Playing);
    ASSERT_TRUE(WaitFor([&] { return log.events.contains("end"); }));
    QList<qint64> expected;
    for (qint64 n = 81; n <= 100; ++n)
        expected << n;
    EXPECT_EQ(log.frames, expected);
    EXPECT_EQ(log.events, QStringList({"state 2>3", "state 3>2", "end"}));
    EXPECT_EQ(player.PlayerFramePosition(), 100);
    EXPECT_FALSE(trackbar.isEmpty());
    EXPECT_EQ(trackbar.last().at(0).toLongLong(), 100);

    // Backwards at the fast ratio down to frame 1.
    player.SetPlayerFastSeekSpeedRatio(64);
    log.events.clear();
    player.RunPlayerBackwards();
    ASSERT_TRUE(WaitFor([&] { return log.events.contains("end"); }));
    EXPECT_EQ(player.PlayerFramePosition(), 1);
    EXPECT_LT(log.frames.size(), 40);   // 64x shows a subset of the frames

    // From 8x on only keyframe pictures (cheap to decode) and the last frame.
    VideoReader reader;
    ASSERT_TRUE(reader.Open(SamplePath("h264_bframes.mp4")));
    QSet<qint64> allowed {100};
    for (const KeyFrameEntry &k : reader.Index().KeyFrames())
        allowed.insert(k.Number);
    log.frames.clear();
    log.events.clear();
    player.SetPlayerFastSeekSpeedRatio(16);
    player.FastForwardPlayer();
    ASSERT_TRUE(WaitFor([&] { return log.events.contains("end"); }));
    EXPECT_GT(log.frames.size(), 2);
    for (qint64 n : log.frames)
        EXPECT_TRUE(allowed.contains(n)) << n;
    EXPECT_EQ(log.frames.last(), 100);
}

// Behind its clock the player decodes with less work (see the reader's
// test), yet it reports every frame it crosses, shows nothing past its stop
// frame and stands on it; paused, what it shows is the exact picture, and so
// are the steps either way from there.
TEST(VideoPlayer, BehindItsClockItLowersItsWorkYetStopsAndPausesExactly)
{
    const QString path = SamplePath("with_audio.mp4");
    const QStringList md5 = ReferenceMd5(path);
    ASSERT_GE(md5.size(), 70);
    struct Case {
        double Factor;
        qint64 In, Out;
    };
    for (const Case c : {Case{100, 13, 36}, Case{100, 13, 37}, Case{3, 13, 60}}) {
        SCOPED_TRACE(QStringLiteral("%1 times, %2 to %3").arg(c.Factor).arg(c.In).arg(c.Out).toStdString());
        std::atomic<qint64> samples {0};
        VideoPlayer player;
        player.SetPrefetching(false);   // only the decoding the moves and the run ask for
        player.SetAudioSinkFactory([&samples, c] { return std::make_unique<RacingSink>(&samples, c.Factor); });
        player.SetPlayerFileName(path);
        ASSERT_TRUE(player.OpenPlayer()) << player.LastError().toStdString();
        player.SetPlayingStop([c](int64_t) { return c.Out; });
        QSignalSpy idle(&player, &VideoPlayer::LookAheadDone);
        auto exactOn = [&](qint64 n) {
            return player.ShownFrameNumber() == n && player.CurrentFrameMd5() == md5[n - 1].toLatin1();
        };
        player.SetPlayerFramePosition(c.In);
        ASSERT_TRUE(WaitFor([&] { return exactOn(c.In) && !idle.isEmpty(); }));

        EventLog log(player);
        player.RunPlayer();
        ASSERT_TRUE(WaitFor([&] { return player.PlayerState() == ps_Paused; }));
        QList<qint64> crossed;
        for (qint64 n = c.In + 1; n <= c.Out; ++n)
            crossed << n;
        EXPECT_EQ(log.frames, crossed);
        EXPECT_EQ(player.PlayerFramePosition(), c.Out);
        ASSERT_TRUE(WaitFor([&] { return exactOn(c.Out); })) << "paused on its stop frame's exact picture";

        idle.clear();
        player.SetPlayerFramePosition(c.Out);
        ASSERT_TRUE(WaitFor([&] { return !idle.isEmpty() && exactOn(c.Out); }));
        for (const int step : {-1, -1, 1, 1, 1}) {
            player.StepFrames(step);
            const qint64 to = player.PlayerFramePosition();
            ASSERT_TRUE(WaitFor([&] { return exactOn(to); })) << "the step to " << to;
        }
    }
}

TEST(VideoPlayer, PausingFromFrameProgressStopsOnThatFrame)
{
    // The photo stop: a handler pauses when a given frame is reported.
    VideoPlayer player;
    ASSERT_TRUE(OpenSample(player, "camera.ts"));
    const QStringList reference = ReferenceMd5(SamplePath("camera.ts"));
    player.SetPlayerSpeedRatio(2.5);
    QObject::connect(&player, &VideoPlayer::OnFrameProgress, &player, [&](qint64 n) {
        if (n == 23)
            player.PausePlayer();
    });
    player.SetPlayerFramePosition(10);
    player.RunPlayer();
    ASSERT_TRUE(WaitFor([&] { return player.PlayerState() == ps_Paused; }));
    EXPECT_EQ(player.PlayerFramePosition(), 23);
    ASSERT_TRUE(WaitFor([&] { return player.ShownFrameNumber() == 23; }, 2000));
    EXPECT_EQ(player.CurrentFrameMd5(), reference[22].toLatin1());
    // Playing again continues from there.
    QList<qint64> after;
    QObject::connect(&player, &VideoPlayer::OnFrameProgress, &player, [&](qint64 n) { after << n; });
    player.RunPlayer();
    ASSERT_TRUE(WaitFor([&] { return after.size() >= 3; }));
    player.PausePlayer();
    EXPECT_EQ(after.mid(0, 3), QList<qint64>({24, 25, 26}));
}

TEST(VideoPlayer, SoundReachesTheSinkOnlyAtNormalSpeed)
{
    std::atomic<qint64> samples {0};
    VideoPlayer player;
    player.SetAudioSinkFactory([&] { return std::make_unique<CountingSink>(&samples); });
    ASSERT_TRUE(OpenSample(player, "with_audio.mp4"));
    EXPECT_TRUE(player.HasAudio());
    player.SetAudioVolume(70000);
    EXPECT_EQ(player.AudioVolume(), 65535);
    player.SetAudioVolume(-3);
    EXPECT_EQ(player.AudioVolume(), 0);
    player.SetAudioVolume(30000);

    player.SetPlayerFramePosition(51);   // 2 s into the sound: 1 s left
    player.RunPlayer();
    ASSERT_TRUE(WaitFor([&] { return player.PlayerState() == ps_Paused; }, 4000));
    // One second of 48 kHz sound, give or take a decoder frame.
    EXPECT_NEAR(double(samples.load()), 48000.0, 3000.0);
    EXPECT_EQ(player.PlayerFramePosition(), 75);

    samples = 0;
    player.SetPlayerFramePosition(40);
    player.SetMuteAudioRendering(true);
    player.RunPlayer();
    ASSERT_TRUE(WaitFor([&] { return player.PlayerFramePosition() >= 45; }));
    player.PausePlayer();
    player.SetMuteAudioRendering(false);
    player.SetPlayerSpeedRatio(2.0);
    player.RunPlayer();
    ASSERT_TRUE(WaitFor([&] { return player.PlayerFramePosition() >= 55; }));
    player.PausePlayer();
    QCoreApplication::processEvents();
    EXPECT_EQ(samples.load(), 0);

    // With no sound device at all the pictures play by the player's clock.
    VideoPlayer silent;
    silent.SetAudioSinkFactory([] { return std::unique_ptr<AudioSink>(); });
    ASSERT_TRUE(OpenSample(silent, "with_audio.mp4"));
    QList<qint64> shown;
    QObject::connect(&silent, &VideoPlayer::OnFrameProgress, &silent, [&](qint64 n) { shown << n; });
    silent.SetPlayerFramePosition(66);
    silent.RunPlayer();
    ASSERT_TRUE(WaitFor([&] { return silent.PlayerState() == ps_Paused; }, 4000));
    // Whether the seek to 66 is reported before the run starts depends on
    // when its picture lands; what is played after it is every frame in turn.
    QList<qint64> played;
    for (qint64 n : shown)
        if (n > 66)
            played << n;
    EXPECT_EQ(played, QList<qint64>({67, 68, 69, 70, 71, 72, 73, 74, 75}));
}

TEST(VideoPlayer, PictureSettingsChangeTheShownPicture)
{
    VideoPlayer player;
    ASSERT_TRUE(OpenSample(player, "h264_bframes.mp4"));
    auto mean = [](const QImage &image) {
        double sum = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                sum += qGray(image.pixel(x, y));
        return sum;
    };
    const double before = mean(player.CurrentPicture());
    player.SetBrightness(120);
    ASSERT_TRUE(WaitFor([&] { return mean(player.CurrentPicture()) > before * 1.1; }));
    EXPECT_EQ(player.PlayerFramePosition(), 1);
    player.SetBrightness(999);
    EXPECT_EQ(player.Brightness(), 255);
    player.SetBrightness(0);
    player.SetSaturation(-255);
    ASSERT_TRUE(WaitFor([&] {
        const QImage image = player.CurrentPicture();
        const QRgb c = image.pixel(image.width() / 2, image.height() / 3);
        return qAbs(qRed(c) - qGreen(c)) < 6 && qAbs(qGreen(c) - qBlue(c)) < 6;
    }));
}

TEST(VideoPlayer, CapturesTheShownFrameToJpeg)
{
    QTemporaryDir dir;
    VideoPlayer player;
    ASSERT_TRUE(OpenSample(player, "mjpeg.avi"));
    player.SetStoragePath(dir.path());
    player.SetAutoFilePrefix("Foto_");
    ImageOverlaySlot &slot = player.ImageOverlay(3);
    slot.Picture = QImage(20, 20, QImage::Format_RGB32);
    slot.Picture.fill(Qt::red);
    slot.Left = 10;
    slot.Top = 10;
    slot.Enabled = true;
    player.RefreshPlayerOverlays();
    player.SetPlayerFramePosition(12);
    ASSERT_TRUE(WaitFor([&] { return player.ShownFrameNumber() == 12; }));

    QSignalSpy done(&player, &VideoPlayer::OnFrameCaptureCompleted);
    const int id = player.CaptureFrameTo(fc_JpegFile);
    player.CaptureFrameTo(fc_JpegFile, "temp01.jpg");
    ASSERT_TRUE(WaitFor([&] { return done.size() == 2; }));
    const QList<QVariant> first = done.at(0);
    EXPECT_EQ(first.at(3).toLongLong(), 12);
    EXPECT_NEAR(first.at(4).toDouble(), 11 / 25.0, 1e-9);
    EXPECT_EQ(first.at(5).toInt(), int(fc_JpegFile));
    EXPECT_EQ(first.at(6).toString(), dir.filePath("Foto_0001.jpg"));
    EXPECT_TRUE(first.at(7).toBool());
    EXPECT_EQ(first.at(8).toInt(), id);
    EXPECT_EQ(done.at(1).at(6).toString(), dir.filePath("temp01.jpg"));

    QImage written(dir.filePath("Foto_0001.jpg"));
    ASSERT_EQ(written.size(), QSize(320, 240));
    const QColor overlay = written.pixelColor(20, 20);
    EXPECT_GT(overlay.red(), 200);
    EXPECT_LT(overlay.green(), 60);
    EXPECT_EQ(player.NextAutoFileName(), dir.filePath("Foto_0002.jpg"));

    player.SetFrameCaptureWithoutOverlay(true);
    player.CaptureFrameTo(fc_JpegFile, "plain.jpg");
    ASSERT_TRUE(WaitFor([&] { return done.size() == 3; }));
    EXPECT_LT(QImage(dir.filePath("plain.jpg")).pixelColor(20, 20).red(), 200);

    // A folder that cannot be written reports failure, not success.
    player.CaptureFrameTo(fc_JpegFile, dir.filePath("no/such/folder/x.jpg"));
    ASSERT_TRUE(WaitFor([&] { return done.size() == 4; }));
    EXPECT_FALSE(done.at(3).at(7).toBool());
}

TEST(VideoPlayer, ACaptureRightAfterASeekCarriesTheFrameAskedFor)
{
    VideoPlayer player;
    ASSERT_TRUE(OpenSample(player, "h264_bframes.mp4"));
    const QStringList md5 = ReferenceMd5(SamplePath("h264_bframes.mp4"));
    QByteArray md5AtCapture;
    QObject::connect(&player, &VideoPlayer::OnFrameCaptureCompleted, &player,
                     [&] { md5AtCapture = player.CurrentFrameMd5(); });
    QSignalSpy done(&player, &VideoPlayer::OnFrameCaptureCompleted);
    struct Seek {
        const char *Name;
        std::vector<int64_t> Frames;   // asked one after the other, then the capture
    };
    const Seek seeks[] = {
        {"far ahead", {87}},
        {"back past keyframes", {14}},
        {"one step", {15}},
        {"two seeks at once", {60, 33}},
        {"the frame on screen", {33}},
    };
    for (const Seek &seek : seeks) {
        SCOPED_TRACE(seek.Name);
        done.clear();
        for (int64_t frame : seek.Frames)
            player.SetPlayerFramePosition(frame);
        const int id = player.CaptureFrameTo(fc_TBitmap);
        ASSERT_TRUE(WaitFor([&] { return !done.isEmpty(); }));
        const int64_t asked = seek.Frames.back();
        EXPECT_EQ(done.first().at(3).toLongLong(), asked);
        EXPECT_TRUE(done.first().at(7).toBool());
        EXPECT_EQ(done.first().at(8).toInt(), id);
        EXPECT_EQ(QString::fromLatin1(md5AtCapture), md5.value(int(asked - 1)));
        EXPECT_EQ(done.first().at(0).value<QImage>(), player.CaptureFrame(true));
    }
    // Closed before the frame came: completed, without a picture.
    done.clear();
    player.SetPlayerFramePosition(70);
    player.CaptureFrameTo(fc_TBitmap);
    player.ClosePlayer();
    ASSERT_TRUE(WaitFor([&] { return !done.isEmpty(); }));
    EXPECT_FALSE(done.first().at(7).toBool());
}

TEST(VideoPlayer, FollowerTracksItsMaster)
{
    VideoPlayer master, follower;
    ASSERT_TRUE(OpenSample(master, "h264_bframes.mp4"));
    ASSERT_TRUE(OpenSample(follower, "camera.ts"));
    follower.FollowPlayer(&master);
    EXPECT_EQ(follower.SynchronizationRole(), sr_Slave);
    master.SetPlayerFramePosition(33);
    ASSERT_TRUE(WaitFor([&] { return follower.ShownFrameNumber() == 33; }));
    master.SetPlayerSpeedRatio(2.5);
    master.RunPlayer();
    EXPECT_EQ(follower.PlayerState(), ps_Playing);
    ASSERT_TRUE(WaitFor([&] { return master.PlayerFramePosition() >= 45; }));
    master.PausePlayer();
    EXPECT_EQ(follower.PlayerState(), ps_Paused);
    ASSERT_TRUE(WaitFor([&] { return follower.ShownFrameNumber() == master.PlayerFramePosition(); }));
    follower.FollowPlayer(nullptr);
    master.SetPlayerFramePosition(5);
    ASSERT_TRUE(WaitFor([&] { return master.ShownFrameNumber() == 5; }));
    EXPECT_NE(follower.PlayerFramePosition(), 5);
}

TEST(VideoPlayer, DrawHookMarksEveryShownFrameBeforeTheOverlays)
{
    VideoPlayer player;
    ASSERT_TRUE(OpenSample(player, "wmv2.asf"));
    QList<qint64> hooked;
    player.SetFrameDrawHook([&](QImage &picture, int64_t frame) {
        hooked << frame;
        picture.setPixelColor(5, 5, Qt::magenta);
    });
    ImageOverlaySlot &slot = player.ImageOverlay(900);
    slot.Picture = QImage(2, 2, QImage::Format_RGB32);
    slot.Picture.fill(Qt::cyan);
    slot.Left = 5;
    slot.Top = 5;
    slot.Enabled = true;
    player.SetPlayerFramePosition(10);
    ASSERT_TRUE(WaitFor([&] { return player.ShownFrameNumber() == 10; }));
    EXPECT_EQ(hooked.last(), 10);
    EXPECT_EQ(player.ComposedPicture().pixelColor(5, 5), QColor(Qt::cyan));   // overlay over the hook
    EXPECT_EQ(player.ComposedPicture().pixelColor(6, 7), player.CurrentPicture().pixelColor(6, 7));
    player.SetImageOverlayEnabled(900, false);
    player.RefreshPlayerOverlays();
    EXPECT_EQ(player.ComposedPicture().pixelColor(5, 5), QColor(Qt::magenta));
    EXPECT_NE(player.CaptureFrame(false).pixelColor(5, 5), QColor(Qt::magenta));   // the decoded picture
}

TEST(VideoPlayer, OpeningReportsProgressAndCanBeCancelled)
{
    const QString path = LongCameraSamplePath();
    ASSERT_FALSE(path.isEmpty());
    VideoPlayer player;
    EventLog log(player);
    QList<int> percents;
    QList<bool> opening;
    QObject::connect(&player, &VideoPlayer::OnOpenProgress, &player, [&](int percent) { percents << percent; });
    QObject::connect(&player, &VideoPlayer::OpeningChanged, &player, [&](bool on) { opening << on; });
    player.SetPlayerFileName(path);
    ASSERT_TRUE(player.OpenPlayer()) << player.LastError().toStdString();
    EXPECT_EQ(opening, QList<bool>({true, false}));
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_TRUE(StrictlyIncreasing(percents));
    EXPECT_EQ(percents.last(), 100);
    EXPECT_EQ(player.PlayerFrameCount(), 1500);

    // Cancelled, or closed, from a handler while the file is read: the player
    // stays closed with a clear error and sends no open events.
    for (const bool byClosing : {false, true}) {
        log.events.clear();
        const auto stop = QObject::connect(&player, &VideoPlayer::OnOpenProgress, &player, [&] {
            byClosing ? player.ClosePlayer() : player.CancelOpen();
        });
        EXPECT_FALSE(player.OpenPlayer());
        QObject::disconnect(stop);
        EXPECT_EQ(player.PlayerState(), ps_Closed);
        EXPECT_TRUE(player.OpenCancelled());
        EXPECT_TRUE(player.LastError().contains("cancelled")) << player.LastError().toStdString();
        EXPECT_TRUE(player.PlayerFileName().isEmpty());
        EXPECT_FALSE(player.IsOpening());
        EXPECT_FALSE(log.events.contains("opened")) << byClosing;
    }

    // The same file opens afterwards, exact.
    ASSERT_TRUE(player.OpenPlayer());
    EXPECT_FALSE(player.OpenCancelled());
    player.SetPlayerFramePosition(700);
    ASSERT_TRUE(WaitFor([&] { return player.ShownFrameNumber() == 700; }));
    EXPECT_EQ(player.CurrentFrameMd5(), ReferenceMd5(path)[699].toLatin1());
}

TEST(VideoPlayer, DestroyedOrQuittingWhileOpeningEndsTheOpen)
{
    const QString path = LongCameraSamplePath();
    ASSERT_FALSE(path.isEmpty());
    // A handler run during the open destroys the player (its window closed).
    QPointer<VideoPlayer> player = new VideoPlayer;
    QObject::connect(player, &VideoPlayer::OnOpenProgress, player, [&] {
        if (player)
            QTimer::singleShot(0, [&] { delete player; });
    });
    player->SetPlayerFileName(path);
    EXPECT_FALSE(player->OpenPlayer());
    EXPECT_TRUE(player.isNull());

    // The application quits during the open: it is given up, not waited for.
    VideoPlayer quitting;
    quitting.SetPlayerFileName(path);
    QObject::connect(&quitting, &VideoPlayer::OnOpenProgress, &quitting, [] { QCoreApplication::quit(); });
    bool opened = true;
    QTimer::singleShot(0, &quitting, [&] { opened = quitting.OpenPlayer(); });
    QCoreApplication::exec();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(quitting.OpenCancelled());
    EXPECT_EQ(quitting.PlayerState(), ps_Closed);
}
