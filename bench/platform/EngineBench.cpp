// engine_bench [-file FILE] [-rounds N] [-steps N] [-pace MS] seeks|steps|all
// The video engine on a 1080p H.264 file with GOPs of 250 frames (made with
// the ffmpeg tool when no file is given), each figure beside its peer's,
// measured in the same run:
//   seeks  the first seek after opening against later seeks of the same
//          length, each round in a fresh process; beside them a bare libav
//          decode of the same GOP stretches (also a fresh process), the peer.
//          Budget: the first seek within 1.5 times a later one.
//   steps  steps back against steps forward in the player, paced as a held
//          key repeats (40 ms), in blocks taken in turn by two players on
//          the file (one stepping back from near its end, one forward from
//          near its start). Every frame shown is checked against ffmpeg's
//          own md5 of it. Budget: no step back over 2 times a forward step,
//          taken percentile by percentile (median to slowest), and none over
//          half a second.
// Times are wall clock (what a user waits) with the process's CPU time
// beside them (steadier on a busy machine).
#include "platform/video/VideoPlayer.h"
#include "platform/video/VideoReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

double CpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

double Median(const std::vector<double> &v)
{
    return Percentile(v, 0.5);
}

bool Run(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

bool MakeVideo(const QString &path)
{
    std::printf("making a 60 s 1080p H.264 video with GOPs of 250 frames...\n");
    std::fflush(stdout);
    return Run("ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25",
                          "-t", "60", "-c:v", "libx264", "-g", "250", "-pix_fmt", "yuv420p", path});
}

// ffmpeg's md5 of each picture: element n - 1 is frame n.
QList<QByteArray> ReferenceMd5(const QString &path)
{
    QByteArray out;
    QList<QByteArray> md5;
    if (!Run("ffmpeg", {"-v", "error", "-nostdin", "-i", path, "-map", "0:v", "-fps_mode", "passthrough", "-f",
                        "framemd5", "-"},
             &out))
        return md5;
    for (const QByteArray &line : out.split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            md5 << line.split(',').last().trimmed();
    return md5;
}

// ---------------------------------------------------------------- seeks

// A target: frame n, `length` frames after the keyframe whose decode
// timestamp is `dts`.
struct SeekTarget {
    int64_t Frame;
    int64_t Dts;
    int Length;
};

QString Encode(const std::vector<SeekTarget> &targets)
{
    QStringList parts;
    for (const SeekTarget &t : targets)
        parts << QStringLiteral("%1:%2:%3").arg(t.Frame).arg(t.Dts).arg(t.Length);
    return parts.join(',');
}

std::vector<SeekTarget> Decode(const QString &text)
{
    std::vector<SeekTarget> targets;
    for (const QString &part : text.split(',')) {
        const QStringList f = part.split(':');
        targets.push_back({f[0].toLongLong(), f[1].toLongLong(), f[2].toInt()});
    }
    return targets;
}

// In a fresh process: the reader's seeks, first then the later ones; one
// line per seek, "wall cpu".
int SeekChild(const QString &file, const std::vector<SeekTarget> &targets)
{
    VideoReader reader;
    if (!reader.Open(file))
        return 1;
    for (const SeekTarget &t : targets) {
        QElapsedTimer wall;
        const double cpu = CpuMs();
        wall.start();
        const DecodedFrame f = reader.ReadFrame(t.Frame);
        const double ms = wall.nsecsElapsed() / 1e6;
        if (f.Number != t.Frame)
            return 1;
        std::printf("%.3f %.3f\n", ms, CpuMs() - cpu);
    }
    return 0;
}

// In a fresh process: libav alone, seeking to each keyframe and decoding the
// same stretch, as the reader's decoder is set up.
int BareChild(const QString &file, const std::vector<SeekTarget> &targets)
{
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, file.toUtf8().constData(), nullptr, nullptr) < 0
        || avformat_find_stream_info(format, nullptr) < 0)
        return 1;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0)
        return 1;
    const AVCodec *codec = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    AVCodecContext *decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar);
    decoder->thread_count = 0;
    decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (avcodec_open2(decoder, codec, nullptr) < 0)
        return 1;
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    // As the reader does on opening: the first picture.
    auto decodeFrom = [&](int64_t dts, int count) {
        av_seek_frame(format, stream, dts, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(decoder);
        int got = 0;
        bool draining = false;
        while (got < count) {
            const int r = avcodec_receive_frame(decoder, frame);
            if (r == 0) {
                ++got;
                av_frame_unref(frame);
                continue;
            }
            if (r != AVERROR(EAGAIN) || draining)
                break;
            if (av_read_frame(format, packet) < 0) {
                avcodec_send_packet(decoder, nullptr);
                draining = true;
                continue;
            }
            if (packet->stream_index == stream)
                avcodec_send_packet(decoder, packet);
            av_packet_unref(packet);
        }
        return got;
    };
    decodeFrom(INT64_MIN / 2, 1);
    for (const SeekTarget &t : targets) {
        QElapsedTimer wall;
        const double cpu = CpuMs();
        wall.start();
        const int got = decodeFrom(t.Dts, t.Length + 1);
        const double ms = wall.nsecsElapsed() / 1e6;
        if (got != t.Length + 1)
            return 1;
        std::printf("%.3f %.3f\n", ms, CpuMs() - cpu);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return 0;
}

struct SeekFigures {
    std::vector<double> FirstMs, FirstCpu, LaterMs, LaterCpu;
    void Add(const QByteArray &lines)
    {
        const QList<QByteArray> rows = lines.trimmed().split('\n');
        std::vector<double> ms, cpu;
        for (const QByteArray &row : rows) {
            const QList<QByteArray> f = row.split(' ');
            ms.push_back(f.value(0).toDouble());
            cpu.push_back(f.value(1).toDouble());
        }
        if (ms.size() < 2)
            return;
        FirstMs.push_back(ms.front());
        FirstCpu.push_back(cpu.front());
        LaterMs.push_back(Median(std::vector<double>(ms.begin() + 1, ms.end())));
        LaterCpu.push_back(Median(std::vector<double>(cpu.begin() + 1, cpu.end())));
    }
};

bool Seeks(const QString &file, int rounds)
{
    VideoReader reader;
    if (!reader.Open(file))
        return false;
    // Seeks 157 frames into GOPs long enough, as the slow first seek was
    // found: the first into one GOP, the later ones into others.
    const int length = 157;
    std::vector<SeekTarget> targets;
    const auto &keys = reader.Index().KeyFrames();
    for (size_t i = 0; i + 1 < keys.size() && targets.size() < 5; ++i)
        if (keys[i + 1].Number - keys[i].Number > length)
            targets.push_back({keys[i].Number + length, keys[i].Dts, length});
    if (targets.size() < 3) {
        std::printf("the video has too few long GOPs\n");
        return false;
    }
    std::rotate(targets.begin(), targets.begin() + 1, targets.end());   // not the file's start first
    const QString self = QCoreApplication::applicationFilePath();
    SeekFigures ours, bare;
    for (int r = 0; r < rounds; ++r) {
        // A different GOP first each round, ours and libav's in turn.
        std::rotate(targets.begin(), targets.begin() + 1, targets.end());
        QByteArray out;
        if (!Run(self, {"seek-child", file, Encode(targets)}, &out))
            return false;
        ours.Add(out);
        if (!Run(self, {"bare-child", file, Encode(targets)}, &out))
            return false;
        bare.Add(out);
        std::printf("round %d: ours first %7.1f ms (cpu %7.1f), later %7.1f ms (cpu %7.1f); "
                    "libav first %7.1f ms (cpu %7.1f), later %7.1f ms (cpu %7.1f)\n",
                    r + 1, ours.FirstMs.back(), ours.FirstCpu.back(), ours.LaterMs.back(), ours.LaterCpu.back(),
                    bare.FirstMs.back(), bare.FirstCpu.back(), bare.LaterMs.back(), bare.LaterCpu.back());
        std::fflush(stdout);
    }
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    const double of = Median(ours.FirstMs), ol = Median(ours.LaterMs), bf = Median(bare.FirstMs),
                 bl = Median(bare.LaterMs);
    const double ofc = Median(ours.FirstCpu), olc = Median(ours.LaterCpu), bfc = Median(bare.FirstCpu),
                 blc = Median(bare.LaterCpu);
    std::printf("seek %d frames into a GOP, medians of %d rounds:\n", length, rounds);
    std::printf("  ours   first %8.1f ms (cpu %8.1f)  later %8.1f ms (cpu %8.1f)  first/later %.2f (cpu %.2f)\n", of,
                ofc, ol, olc, ratio(of, ol), ratio(ofc, olc));
    std::printf("  libav  first %8.1f ms (cpu %8.1f)  later %8.1f ms (cpu %8.1f)  first/later %.2f (cpu %.2f)\n", bf,
                bfc, bl, blc, ratio(bf, bl), ratio(bfc, blc));
    std::printf("  ours/libav  first %.2f (cpu %.2f)  later %.2f (cpu %.2f)\n", ratio(of, bf), ratio(ofc, bfc),
                ratio(ol, bl), ratio(olc, blc));
    std::printf("  budget: first seek within 1.5x a later one: %s (wall %.2f, cpu %.2f)\n",
                ratio(of, ol) <= 1.5 && ratio(ofc, olc) <= 1.5 ? "met" : "MISSED", ratio(of, ol), ratio(ofc, olc));
    return true;
}

// ---------------------------------------------------------------- steps

struct Stepper {
    VideoPlayer Player;
    int64_t Next = 0;   // the frame the next step shows
    int Direction = 0;
    std::vector<double> Ms, Cpu;
    std::vector<int64_t> Frames;
    int Wrong = 0;
    bool Idle = false;   // the look-ahead is done since the last move
};

bool WaitShown(VideoPlayer &player, int64_t frame)
{
    QElapsedTimer t;
    t.start();
    while (player.ShownFrameNumber() != frame) {
        if (t.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 5);
    }
    return true;
}

// One paced step: asked for, waited for, checked; then the rest of the pace.
bool Step(Stepper &s, const QList<QByteArray> &md5, int paceMs)
{
    QElapsedTimer wall;
    const double cpu = CpuMs();
    wall.start();
    s.Idle = false;
    if (s.Direction < 0)
        s.Player.PreviousFrame();
    else
        s.Player.NextFrame();
    if (!WaitShown(s.Player, s.Next))
        return false;
    s.Ms.push_back(wall.nsecsElapsed() / 1e6);
    s.Cpu.push_back(CpuMs() - cpu);
    s.Frames.push_back(s.Next);
    if (s.Player.CurrentFrameMd5() != md5.value(int(s.Next - 1)))
        ++s.Wrong;
    s.Next += s.Direction;
    while (wall.elapsed() < paceMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(paceMs - wall.elapsed()));
    return true;
}

// Until the player's decoding thread has decoded ahead what it does after
// its last move and gone idle.
bool WaitLookAhead(VideoPlayer &player, const bool &done)
{
    QElapsedTimer t;
    t.start();
    while (!done) {
        if (t.elapsed() > 120000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
    }
    return true;
}

bool Steps(const QString &file, int steps, int paceMs)
{
    std::printf("ffmpeg's md5 of every frame...\n");
    std::fflush(stdout);
    const QList<QByteArray> md5 = ReferenceMd5(file);
    if (md5.size() < steps + 60) {
        std::printf("the video has too few frames for %d steps\n", steps);
        return false;
    }
    Stepper back, forward;
    for (Stepper *s : {&back, &forward}) {
        QObject::connect(&s->Player, &VideoPlayer::LookAheadDone, [s] { s->Idle = true; });
        s->Player.SetPlayerFileName(file);
        if (!s->Player.OpenPlayer()) {
            std::printf("%s\n", qPrintable(s->Player.LastError()));
            return false;
        }
    }
    const int64_t count = back.Player.PlayerFrameCount();
    back.Direction = -1;
    back.Next = count - 30;
    for (Stepper *s : {&back, &forward})
        s->Idle = false;
    back.Player.SetPlayerFramePosition(back.Next + 1);
    forward.Direction = 1;
    forward.Next = 30;
    forward.Player.SetPlayerFramePosition(forward.Next - 1);
    // Paused after a jump: the look-ahead fills the cache.
    if (!WaitShown(back.Player, back.Next + 1) || !WaitShown(forward.Player, forward.Next - 1)
        || !WaitLookAhead(back.Player, back.Idle) || !WaitLookAhead(forward.Player, forward.Idle)) {
        std::printf("a jump never showed its frame or the look-ahead never finished\n");
        return false;
    }
    const int block = 100;
    for (int done = 0; done < steps; done += block) {
        for (Stepper *s : {&back, &forward}) {
            for (int i = 0; i < block && done + i < steps; ++i)
                if (!Step(*s, md5, paceMs)) {
                    std::printf("a step never showed its frame\n");
                    return false;
                }
            // The other player's look-ahead goes quiet before its turn.
            if (!WaitLookAhead(s->Player, s->Idle)) {
                std::printf("the look-ahead never finished\n");
                return false;
            }
        }
        std::printf("%d steps each way\n", std::min(steps, done + block));
        std::fflush(stdout);
    }
    auto line = [](const char *name, const Stepper &s) {
        std::printf("  %-8s median %7.2f ms  p90 %7.2f  p99 %7.2f  max %7.2f  (cpu median %7.2f, max %7.2f)\n", name,
                    Median(s.Ms), Percentile(s.Ms, 0.9), Percentile(s.Ms, 0.99), Percentile(s.Ms, 1.0),
                    Median(s.Cpu), Percentile(s.Cpu, 1.0));
    };
    std::printf("%d paced steps (%d ms) each way on a GOP-250 1080p video:\n", steps, paceMs);
    line("back", back);
    line("forward", forward);
    // Step for step, the slowest steps back beside the slowest forward (a
    // busy machine delays both now and then).
    bool within = true;
    std::printf("  back/forward ");
    for (const double p : {0.5, 0.9, 0.99, 1.0}) {
        const double ratio = Percentile(back.Ms, p) / std::max(1e-3, Percentile(forward.Ms, p));
        within = within && ratio <= 2;
        std::printf(" %s %.2f", p == 0.5 ? "median" : p == 0.9 ? "p90" : p == 0.99 ? "p99" : "max", ratio);
    }
    std::printf("\n");
    const double limit = 2 * Median(forward.Ms);
    const long over = std::count_if(back.Ms.begin(), back.Ms.end(), [&](double ms) { return ms > limit; });
    const long overHalfSecond = std::count_if(back.Ms.begin(), back.Ms.end(), [](double ms) { return ms > 500; });
    std::printf("  steps back over 2x the forward median (%.1f ms): %ld; over 0.5 s: %ld\n", limit, over,
                overHalfSecond);
    std::vector<size_t> slowest(back.Ms.size());
    for (size_t i = 0; i < slowest.size(); ++i)
        slowest[i] = i;
    std::sort(slowest.begin(), slowest.end(), [&](size_t a, size_t b) { return back.Ms[a] > back.Ms[b]; });
    std::printf("  slowest steps back (frame: ms):");
    for (size_t i = 0; i < std::min<size_t>(8, slowest.size()); ++i)
        std::printf(" %lld: %.0f", static_cast<long long>(back.Frames[slowest[i]]), back.Ms[slowest[i]]);
    std::printf("\n  steps shown from the look-ahead's cache: back %lld, forward %lld\n",
                static_cast<long long>(back.Player.MovesFromCache()),
                static_cast<long long>(forward.Player.MovesFromCache()));
    std::printf("  frames not the one asked for: back %d, forward %d\n", back.Wrong, forward.Wrong);
    std::printf("  budget: every percentile of the steps back within 2x the forward one, none over 0.5 s: %s\n",
                within && overHalfSecond == 0 ? "met" : "MISSED");
    return back.Wrong == 0 && forward.Wrong == 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: engine_bench [-file FILE] [-rounds N] [-steps N] [-pace MS] seeks|steps|all\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && (QByteArray(argv[1]) == "seek-child" || QByteArray(argv[1]) == "bare-child")) {
        const std::vector<SeekTarget> targets = Decode(QString::fromLatin1(argv[3]));
        return QByteArray(argv[1]) == "seek-child" ? SeekChild(QString::fromLocal8Bit(argv[2]), targets)
                                                   : BareChild(QString::fromLocal8Bit(argv[2]), targets);
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QString file;
    int rounds = 5, steps = 1000, pace = 40;
    QByteArray what;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "-file" && i + 1 < argc)
            file = QString::fromLocal8Bit(argv[++i]);
        else if (a == "-rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "-steps" && i + 1 < argc)
            steps = std::max(1, std::atoi(argv[++i]));
        else if (a == "-pace" && i + 1 < argc)
            pace = std::max(0, std::atoi(argv[++i]));
        else if (what.isEmpty() && (a == "seeks" || a == "steps" || a == "all"))
            what = a;
        else
            return Usage();
    }
    if (what.isEmpty())
        return Usage();
    QTemporaryDir dir;
    if (file.isEmpty()) {
        file = dir.filePath("gop250.mp4");
        if (!MakeVideo(file))
            return 1;
    }
    double load[3] = {};
    if (getloadavg(load, 3) > 0)
        std::printf("load average %.2f %.2f %.2f on %d cores\n", load[0], load[1], load[2],
                    QThread::idealThreadCount());
    bool ok = true;
    if (what == "seeks" || what == "all")
        ok = Seeks(file, rounds) && ok;
    if (what == "steps" || what == "all")
        ok = Steps(file, steps, pace) && ok;
    return ok ? 0 : 1;
}
