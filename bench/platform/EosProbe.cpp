// eos_probe [-watch S] [-size WxH] [-seconds S] [-sink counting|device|none] [-only TEXT] [-dir DIR]
//
// What the player does once playing has reached the end of the stream. Videos
// are made with the ffmpeg tool (GOPs of 250 and 25, 25 and 30 frames a
// second, with and without sound, open GOPs, sound longer than the pictures,
// an edit list, a cut-off file, a camera stream). Each is played through the
// player as the analysis window plays it, in several ways (speeds, a jump
// near the end, a second play, a step forward or back at the end); once the
// end has come the program stands idle for -watch seconds while the probe
// measures what still runs:
//   cpu%     CPU time of the whole process over the wall time watched
//   top      the busiest thread then (its name and CPU %)
//   rss      resident memory when the end came, and its change since
//   after    signals the player still sent (frames, trackbar, pictures,
//            states, look-ahead done, ends) and events the GUI thread still
//            handled (timers, queued calls, all)
// One line per case; a case that keeps a core busy or memory growing after
// the end ends its line with "<-- BUSY" or "<-- GROWS".
//   -watch S     seconds watched after the end (default 5)
//   -size WxH    picture size of the made videos (default 1280x720)
//   -seconds S   length of the made videos (default 10)
//   -sink        where sound goes at 1x: a counting stand-in for a device
//                that keeps the sound clock running (default), the machine's
//                sound output, or none
//   -only TEXT   only the cases whose name (video/way) holds TEXT
//   -dir DIR     keep the made videos there (made again only when missing)
//   --short      the first video only, 320x180 for 3 s, watched 0.5 s
// The exit status says whether every case opened and came to its end.
#include "BenchShort.h"

#include "platform/video/AudioSink.h"
#include "platform/video/VideoPlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

namespace {

struct Options {
    double Watch = 5;
    QString Size = QStringLiteral("1280x720");
    int Seconds = 10;
    QString Sink = QStringLiteral("counting");
    QString Only;
    QString Dir;
};

// ------------------------------------------------------------------ videos

struct Video {
    QString Name;
    double Rate;
    bool Audio;
    // Makes the file from the test source; false when ffmpeg fails.
    std::function<bool(const QString &out, const Options &)> Make;
};

bool RunFfmpeg(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-nostdin", "-y"} + args);
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QStringList Source(const Options &o, double rate, double seconds)
{
    return {"-f", "lavfi", "-i",
            QStringLiteral("testsrc2=size=%1:rate=%2:duration=%3").arg(o.Size).arg(rate).arg(seconds)};
}

QStringList Sound(double seconds)
{
    return {"-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds)};
}

QStringList H264(int gop)
{
    return {"-c:v", "libx264", "-preset", "veryfast", "-g", QString::number(gop), "-keyint_min", QString::number(gop),
            "-sc_threshold", "0", "-pix_fmt", "yuv420p"};
}

// A GOP-250 video with sound, made whole and then cut off: only the first
// kept(size) bytes reach `out`.
bool CutOff(const QStringList &format, const QString &out, const Options &o, qint64 (*kept)(qint64 size))
{
    const QString whole = out + ".whole" + out.mid(out.lastIndexOf(u'.'));
    QStringList a = Source(o, 25, o.Seconds);
    a << Sound(o.Seconds) << H264(250) << "-c:a" << "aac" << format << whole;
    bool ok = RunFfmpeg(a);
    if (ok) {
        QFile in(whole), cut(out);
        ok = in.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly);
        const QByteArray bytes = ok ? in.read(kept(in.size())) : QByteArray();
        ok = ok && cut.write(bytes) == bytes.size();
    }
    QFile::remove(whole);
    return ok;
}

std::vector<Video> Videos()
{
    auto plain = [](int gop, double rate, bool audio, QString container) {
        return [=](const QString &out, const Options &o) {
            QStringList a = Source(o, rate, o.Seconds);
            if (audio)
                a << Sound(o.Seconds);
            a << H264(gop);
            if (audio)
                a << "-c:a" << "aac";
            if (container == "ts")
                a << "-f" << "mpegts";
            return RunFfmpeg(a << out);
        };
    };
    std::vector<Video> v;
    v.push_back({"gop250_25.mp4", 25, false, plain(250, 25, false, "mp4")});
    v.push_back({"gop25_25.mp4", 25, false, plain(25, 25, false, "mp4")});
    v.push_back({"gop250_30_audio.mp4", 30, true, plain(250, 30, true, "mp4")});
    v.push_back({"gop25_30_audio.mp4", 30, true, plain(25, 30, true, "mp4")});
    v.push_back({"gop250_25_audio.ts", 25, true, plain(250, 25, true, "ts")});
    // Open GOPs with B-frames: the last pictures come out of the decoder only
    // when it is drained, with no keyframe after them.
    v.push_back({"open_gop_bf3.mp4", 25, false, [](const QString &out, const Options &o) {
                     QStringList a = Source(o, 25, o.Seconds);
                     a << "-c:v" << "libx264" << "-preset" << "veryfast" << "-g" << "250" << "-bf" << "3"
                       << "-x264-params" << "open-gop=1" << "-pix_fmt" << "yuv420p";
                     return RunFfmpeg(a << out);
                 }});
    // The sound runs 4 s past the last picture: the container lasts longer
    // than the frames.
    v.push_back({"audio_longer.mp4", 25, true, [](const QString &out, const Options &o) {
                     QStringList a = Source(o, 25, o.Seconds);
                     a << Sound(o.Seconds + 4) << H264(250) << "-c:a" << "aac";
                     return RunFfmpeg(a << out);
                 }});
    // A copy started between keyframes: the container's edit list hides the
    // pictures before the cut.
    v.push_back({"edit_list.mp4", 25, true, [](const QString &out, const Options &o) {
                     const QString whole = out + ".whole.mp4";
                     QStringList a = Source(o, 25, o.Seconds + 1);
                     a << Sound(o.Seconds + 1) << H264(50) << "-c:a" << "aac" << whole;
                     const bool ok = RunFfmpeg(a) && RunFfmpeg({"-ss", "1.3", "-i", whole, "-c", "copy", out});
                     QFile::remove(whole);
                     return ok;
                 }});
    // The sample table up front names every frame, but the last 15 % of the
    // file is gone: the container promises frames that are not there.
    v.push_back({"cut_faststart.mp4", 25, true, [](const QString &out, const Options &o) {
                     return CutOff({"-movflags", "+faststart"}, out, o, [](qint64 size) { return size * 85 / 100; });
                 }});
    // A camera stream cut off mid-packet.
    v.push_back({"cut_camera.ts", 25, true, [](const QString &out, const Options &o) {
                     return CutOff({"-f", "mpegts"}, out, o, [](qint64 size) { return size * 9 / 10 + 77; });
                 }});
    return v;
}

// ------------------------------------------------------------------ process figures

struct ThreadTicks {
    QString Name;
    long long Ticks = 0;
};

std::map<int, ThreadTicks> Threads()
{
    std::map<int, ThreadTicks> out;
    for (const QString &tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // Fields after the name in parentheses; utime and stime are 14 and 15.
        const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (f.size() < 13)
            continue;
        ThreadTicks t;
        t.Ticks = f[11].toLongLong() + f[12].toLongLong();
        if (comm.open(QIODevice::ReadOnly))
            t.Name = QString::fromLocal8Bit(comm.readAll().trimmed());
        out[tid.toInt()] = t;
    }
    return out;
}

long long ProcessTicks()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return f.size() < 13 ? 0 : f[11].toLongLong() + f[12].toLongLong();
}

double RssMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> f = statm.readAll().split(' ');
    return f.size() < 2 ? 0 : f[1].toLongLong() * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

QString Load()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).section(' ', 0, 2);
}

// Events the GUI thread handles, by kind.
class EventCounter : public QObject
{
public:
    long long All = 0, Timers = 0, Calls = 0;
    bool On = false;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (On) {
            ++All;
            if (e->type() == QEvent::Timer)
                ++Timers;
            else if (e->type() == QEvent::MetaCall)
                ++Calls;
        }
        return false;
    }
};

// Takes every sample and keeps the sound clock running on the steady clock,
// as a sound device would.
class CountingSink : public AudioSink
{
public:
    bool Start(int rate, int channels) override
    {
        rate_ = rate;
        channels_ = channels;
        start_ = std::chrono::steady_clock::now();
        return true;
    }
    void Stop() override {}
    qint64 Write(const char *, qint64 bytes) override { return bytes; }
    qint64 FreeBytes() const override { return rate_ * channels_ * 2 / 10; }
    qint64 PlayedUSecs() const override
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
    }
    void SetVolume(double) override {}

private:
    int rate_ = 48000, channels_ = 2;
    std::chrono::steady_clock::time_point start_;
};

// ------------------------------------------------------------------ ways to reach the end

struct Way {
    QString Name;
    // Where to stand before playing (0: frame 1; negative: that many seconds
    // before the end), how to play, and what to do once the end has come.
    double From;
    std::function<void(VideoPlayer &)> Play;
    std::function<void(VideoPlayer &)> AtEnd;   // may be empty
};

std::vector<Way> Ways()
{
    auto at = [](double ratio) {
        return [ratio](VideoPlayer &p) {
            p.SetPlayerSpeedRatio(ratio);
            p.RunPlayer();
        };
    };
    auto fast = [](double ratio) {
        return [ratio](VideoPlayer &p) {
            p.SetPlayerFastSeekSpeedRatio(ratio);
            p.FastForwardPlayer();
        };
    };
    std::vector<Way> w;
    w.push_back({"1x", -3, at(1.0), {}});
    w.push_back({"2x_whole", 0, at(2.0), {}});
    w.push_back({"2x", -3, at(2.0), {}});
    w.push_back({"2.5x", -3, at(2.5), {}});
    w.push_back({"4x", -4, fast(4.0), {}});
    w.push_back({"8x", -6, fast(8.0), {}});
    w.push_back({"2x_seek_last", -0.2, at(2.0), {}});
    w.push_back({"2x_then_play", -2, at(2.0), [](VideoPlayer &p) { p.RunPlayer(); }});
    w.push_back({"2x_then_next", -2, at(2.0), [](VideoPlayer &p) { p.NextFrame(); }});
    w.push_back({"2x_then_back", -2, at(2.0), [](VideoPlayer &p) { p.PreviousFrame(); }});
    w.push_back({"1x_then_play", -2, at(1.0), [](VideoPlayer &p) { p.RunPlayer(); }});
    return w;
}

// Runs the event loop until done() holds or the seconds have passed.
bool RunUntil(const std::function<bool()> &done, double seconds)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!done())
            QThread::msleep(2);
    }
    return true;
}

void RunFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

struct Counts {
    long long Frames = 0, Trackbar = 0, Pictures = 0, States = 0, LookAheads = 0, Ends = 0;
};

int Usage()
{
    std::fprintf(stderr, "usage: eos_probe [-watch S] [-size WxH] [-seconds S] [-sink counting|device|none] "
                         "[-only TEXT] [-dir DIR]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The damaged files are damaged on purpose: their decoder's complaints
    // would only bury the lines.
    av_log_set_level(AV_LOG_QUIET);
    Options o;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return Usage();
        const QString &k = args[i], &v = args[i + 1];
        if (k == "-watch")
            o.Watch = v.toDouble();
        else if (k == "-size")
            o.Size = v;
        else if (k == "-seconds")
            o.Seconds = v.toInt();
        else if (k == "-sink")
            o.Sink = v;
        else if (k == "-only")
            o.Only = v;
        else if (k == "-dir")
            o.Dir = v;
        else
            return Usage();
    }
    if (ShortRun()) {
        o.Size = QStringLiteral("320x180");
        o.Seconds = 3;
        o.Watch = 0.5;
    }
    QTemporaryDir temp;
    const QString dir = o.Dir.isEmpty() ? temp.path() : o.Dir;
    QDir().mkpath(dir);

    EventCounter events;
    app.installEventFilter(&events);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    std::printf("# %s, %d s, sound to %s, %.0f s watched after each end; cpu and rss figures after the end\n",
                qPrintable(o.Size), o.Seconds, qPrintable(o.Sink), o.Watch);
    std::printf("%-22s %-14s %-9s %7s %6s %-22s %8s %7s  %-32s %-18s %s\n", "video", "way", "end", "frames",
                "cpu%", "top thread", "rss MB", "dRSS", "after: frm/trk/pic/st/la/end", "events tmr/call/all",
                "load");
    std::fflush(stdout);
    int failures = 0;
    const std::vector<Video> videos = Videos();
    for (const Video &video : videos) {
        if (ShortRun() && &video != &videos.front())
            break;
        const QString path = QDir(dir).filePath(video.Name);
        bool made = QFile::exists(path);
        for (const Way &way : Ways()) {
            const QString name = video.Name + "/" + way.Name;
            if (!o.Only.isEmpty() && !name.contains(o.Only))
                continue;
            if (!made && !(made = video.Make(path, o))) {
                std::printf("%-22s ffmpeg could not make it\n", qPrintable(video.Name));
                ++failures;
                break;
            }
            VideoPlayer player;
            if (o.Sink == "counting")
                player.SetAudioSinkFactory([] { return std::make_unique<CountingSink>(); });
            else if (o.Sink == "none")
                player.SetAudioSinkFactory([] { return std::unique_ptr<AudioSink>(); });
            player.SetPlayerFileName(path);
            if (!player.OpenPlayer()) {
                std::printf("%-22s %-14s does not open: %s\n", qPrintable(video.Name), qPrintable(way.Name),
                            qPrintable(player.LastError()));
                ++failures;
                continue;
            }
            Counts c;
            bool ended = false;
            QObject::connect(&player, &VideoPlayer::OnFrameProgress, [&] { ++c.Frames; });
            QObject::connect(&player, &VideoPlayer::OnPlayerUpdateTrackbarPosition, [&] { ++c.Trackbar; });
            QObject::connect(&player, &VideoPlayer::PictureChanged, [&] { ++c.Pictures; });
            QObject::connect(&player, &VideoPlayer::OnPlayerStateChanged, [&] { ++c.States; });
            QObject::connect(&player, &VideoPlayer::LookAheadDone, [&] { ++c.LookAheads; });
            QObject::connect(&player, &VideoPlayer::OnPlayerEndOfStream, [&] {
                ++c.Ends;
                ended = true;
            });
            const int64_t count = player.PlayerFrameCount();
            if (way.From < 0) {
                player.SetPlayerFramePosition(count + int64_t(way.From * player.PlayerFrameRate()));
                RunUntil([&] { return c.LookAheads > 0; }, 30);
            }
            way.Play(player);
            const double limit = o.Seconds * 4.0 + 30;
            if (!RunUntil([&] { return ended; }, limit)) {
                std::printf("%-22s %-14s no end after %.0f s (state %d, frame %lld of %lld)\n",
                            qPrintable(video.Name), qPrintable(way.Name), limit, int(player.PlayerState()),
                            static_cast<long long>(player.PlayerFramePosition()), static_cast<long long>(count));
                ++failures;
                continue;
            }
            const long long framesToEnd = c.Frames;
            const int64_t endFrame = player.PlayerFramePosition();
            if (way.AtEnd) {
                // What the user does at the end; its own answer (a picture,
                // a step) comes before the watch starts.
                way.AtEnd(player);
                RunFor(1.0);
            }
            c = {};
            events.All = events.Timers = events.Calls = 0;
            events.On = true;
            const double rss0 = RssMb();
            const long long cpu0 = ProcessTicks();
            const std::map<int, ThreadTicks> threads0 = Threads();
            QElapsedTimer wall;
            wall.start();
            RunFor(o.Watch);
            const double seconds = wall.elapsed() / 1000.0;
            const std::map<int, ThreadTicks> threads1 = Threads();
            const long long cpu1 = ProcessTicks();
            const double rss1 = RssMb();
            events.On = false;
            QString top = QStringLiteral("-");
            long long topTicks = 0;
            for (const auto &[tid, t] : threads1) {
                const auto before = threads0.find(tid);
                const long long used = t.Ticks - (before == threads0.end() ? 0 : before->second.Ticks);
                if (used > topTicks) {
                    topTicks = used;
                    top = t.Name;
                }
            }
            const double cpu = 100.0 * (cpu1 - cpu0) / ticksPerSecond / seconds;
            const double topCpu = 100.0 * topTicks / ticksPerSecond / seconds;
            const QString after = QStringLiteral("%1/%2/%3/%4/%5/%6")
                                      .arg(c.Frames)
                                      .arg(c.Trackbar)
                                      .arg(c.Pictures)
                                      .arg(c.States)
                                      .arg(c.LookAheads)
                                      .arg(c.Ends);
            const QString handled = QStringLiteral("%1/%2/%3").arg(events.Timers).arg(events.Calls).arg(events.All);
            QString verdict;
            if (cpu > 5)
                verdict += QStringLiteral("  <-- BUSY");
            if (rss1 - rss0 > 8)
                verdict += QStringLiteral("  <-- GROWS");
            std::printf("%-22s %-14s %-9s %7lld %6.1f %-22s %8.1f %+7.1f  %-32s %-18s %s%s\n",
                        qPrintable(video.Name), qPrintable(way.Name),
                        qPrintable(QStringLiteral("%1/%2").arg(endFrame).arg(player.PlayerFrameCount())), framesToEnd,
                        cpu, qPrintable(QStringLiteral("%1 %2").arg(top).arg(topCpu, 0, 'f', 1)), rss0,
                        rss1 - rss0, qPrintable(after), qPrintable(handled), qPrintable(Load()),
                        qPrintable(verdict));
            std::fflush(stdout);
        }
    }
    return failures ? 1 : 0;
}
