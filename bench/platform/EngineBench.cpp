// engine_bench [-file FILE] [-videos DIR] [-rounds N] [-steps N] [-pace MS] [-threads N] [-players N]
//              [-peer-back N] [-pattern RRL,...] [-entry step,position] [-from-key N]
//              seeks|steps|rocking|afterjump|firstjump|oneway|together|stalls|all
// The video engine on a video file (by default a 1080p H.264 file with GOPs
// of 250 frames, made with the ffmpeg tool), each figure beside its peer's,
// measured in the same run, the two sides taken in turn. afterjump,
// firstjump, oneway and together measure every one of four 1080p files made
// with the ffmpeg tool (that one, a 2-minute MP4 with GOPs of 50 frames, an
// interlaced camera MPEG-TS with GOPs of 25 frames and sound whose clock
// starts an hour in, an HEVC MKV with the encoder's own open GOPs), or the
// one named; -videos keeps them in a folder, made there only when missing.
// Rounds: 7 by default (3 at most for together).
//   seeks  the first seek after opening against later seeks of the same
//          depth into a GOP (157 frames, or two thirds of the file's usual
//          GOP when that is shorter), each round in a fresh process; beside
//          them a bare libav decode of the same GOP stretches (also a fresh
//          process), the peer.
//          Each seek's minor page faults and decoder buffers made show where
//          a first seek's extra time goes. Beside them the player's jumps as
//          a user makes them: the first once the look-ahead after opening is
//          done, and the first at once after opening (as loading an analysis
//          opens the video and jumps to the first half's start), each later
//          one once its look-ahead is done. The GOPs sought are spread over
//          the file; the processes of a round run in a different order each
//          round. Budget: the reader's first seek and the player's first
//          jump, either way, each within 1.5 times a later one.
//   steps  steps back and forward in the player, paced as a held key
//          repeats (40 ms), in blocks taken in turn by two players on the
//          file (one stepping back from near its end, one forward from near
//          its start), and, when mpv is installed, by mpv doing the same
//          through its IPC socket (`frame-back-step`, `frame-step`, paused,
//          untimed, no video output: timed until its position has moved to
//          the frame). Every frame we show is checked against ffmpeg's own
//          md5 of it, every frame mpv shows by its position. Budgets:
//          forward steps' median and p99 within 1.5 times mpv's and within
//          2 times our steps back, none over 100 ms; no step back over 2
//          times a forward step, percentile by percentile, none over half a
//          second.
//   rocking  steps back and forth as an analyst rocks around a moment, each
//          pattern ('R' forward, 'L' back; by default RRL, LLR, RL, RRLRLLR
//          and RRLR, 300 steps or -steps) by a player of its own, paced as
//          above, beside players stepping one way forward and one way back
//          in the same run, in blocks taken in turn (each ending once its
//          look-ahead is quiet, so that the CPU time and pictures decoded of
//          a block are its player's). The players start deep into a GOP,
//          forward ones a quarter into the file, back ones three quarters
//          in. Each entry point in turn (-entry):
//          StepFrames, as the set-up window's wheel and Ctrl+click step, and
//          the frame position moved by one, as the analysis window steps.
//          Every frame shown is checked against ffmpeg's md5. Budgets, for
//          each entry point: the rocking players' forward and back steps
//          each within 2 times the one-way steps of their direction at the
//          median and p99 (or within 20 ms, half a held key's pace: steps of
//          a few milliseconds differ by the machine's noise), none over
//          100 ms; their CPU time within 1.5 times the one-way player's
//          in the direction they drift; the one-way steps back's CPU time
//          within 2 times the steps forward's.
//   afterjump  several players in one process (-players, 4 by default: as
//          the analysis window holds with several matches open beside the
//          set-up and clip-editor players), opened one after the other, each
//          jumping at once 39 frames into a GOP of its own (or to the last
//          frame of a shorter one) and all then stepping forward together at
//          the pace (16 steps or -steps); then, their look-ahead quiet, each
//          jumps again and steps on at once, and jumps once more and steps on
//          once its look-ahead after the jump is done. Beside them one
//          player alone doing the same, the sides taken in turn, a fresh
//          set of players each round, the entry points in turn. Each step
//          is timed per player until its frame shows, checked against
//          ffmpeg's md5, and marked when it was not shown from the
//          look-ahead's cache, with the time the look-ahead had for it (from
//          the frame before showing until the step). Budget: no step after a
//          jump over 100 ms, and none a miss of the cache when its
//          look-ahead had half a pace or more (the first step after a jump
//          comes as the jump shows, and one after a slow step as that
//          shows: theirs had none).
//   firstjump  the player's first jump at once after opening (as loading an
//          analysis jumps to the first half's start) beside the later jumps
//          of the same process, each once its look-ahead is quiet, as the
//          seeks measure makes them, in fresh processes; beside them a first
//          jump once the look-ahead after opening is done, and libav alone
//          decoding the same stretches (the floor). Budget: the first within
//          1.3 times a later one on every file.
//   oneway the rocking measure's one-way players alone (300 steps or -steps
//          each way). Budget: the steps back's CPU time, their look-ahead's
//          decoding included, within 1.5 times the steps forward's on every
//          file. Beside them libav alone decoding as many pictures in a row
//          (the floor). -from-key N: the players start N frames past a
//          keyframe, and exactly -steps steps are measured, none left out.
//   together  several players (-players, 4 by default) stepping forward
//          together at the pace of a held key, 40 then 20 ms (100 steps or
//          -steps), each set once the look-ahead after its jump is done,
//          beside one player alone doing the same; the sides taken in turn,
//          a fresh set each round, each step timed per player until its
//          frame shows and checked against ffmpeg's md5. Budget: none of the
//          players' steps together over 100 ms.
//   stalls one player rocking by a frame where both frames are readied
//          (1,500 steps or -steps), each step timed until shown, while
//          several others (-players) step back through GOPs and jump now
//          and then in the same process; beside them a thread asleep 5 ms
//          at a time (how late it wakes is the machine's own delay), and one
//          mapping and letting go of 8 MB each 5 ms (how long that takes is
//          a wait on the process's memory map, which every thread shares);
//          each step served from the cache over 50 ms is laid to the
//          sleeping thread's late wake-up at the same moment (the machine's
//          delay), else to a slow mapping then, else to neither (a hold of
//          the process's own). Budget: no step served from the cache over
//          50 ms, at load up to twice the cores.
// Times are wall clock (what a user waits) with the process's CPU time
// beside them (steadier on a busy machine), and the load average with each.
// "--short": every measure once on the first video made small (320x180),
// one round, 30 steps, one pattern by one entry point.
#include "BenchShort.h"

#include "platform/video/VideoPlayer.h"
#include "platform/video/VideoReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <chrono>
#include <thread>
#include <atomic>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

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

long MinorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// "load 3.21": the one-minute load average, printed with every figure.
QByteArray Load()
{
    double load[3] = {};
    return getloadavg(load, 3) > 0 ? QByteArray("load ") + QByteArray::number(load[0], 'f', 2) : "load ?";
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

// The videos measured, made with the ffmpeg tool at run time, all 1080p at
// 25 frames a second: the first is the one measured by default.
struct BenchVideo {
    const char *Name;
    const char *What;
    QStringList Args;   // between the picture source and the output
    bool Sound;
};

const std::vector<BenchVideo> &BenchVideos()
{
    static const std::vector<BenchVideo> videos = {
        {"gop250.mp4", "a 60 s 1080p H.264 video with GOPs of 250 frames",
         {"-t", "60", "-c:v", "libx264", "-g", "250", "-pix_fmt", "yuv420p"}, false},
        {"gop50.mp4", "a 2-minute 1080p H.264 MP4 with GOPs of 50 frames",
         {"-t", "120", "-c:v", "libx264", "-g", "50", "-pix_fmt", "yuv420p"}, false},
        // As a camera records a match: interlaced, B-frames, short GOPs,
        // sound, and a clock that starts an hour in.
        {"camera.ts", "a 60 s interlaced 1080i H.264 MPEG-TS with GOPs of 25 frames and sound, its clock starting "
                      "an hour in",
         {"-t", "60", "-c:v", "libx264", "-flags", "+ildct+ilme", "-x264-params", "tff=1", "-g", "25", "-bf", "2",
          "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", "-output_ts_offset", "3600", "-f", "mpegts"},
         true},
        // The encoder's own GOPs (250 frames), open, B-frames in a pyramid.
        {"hevc.mkv", "a 60 s 1080p HEVC MKV with open GOPs",
         {"-t", "60", "-c:v", "libx265", "-preset", "fast", "-x265-params", "log-level=error:open-gop=1", "-pix_fmt",
          "yuv420p"},
         false},
    };
    return videos;
}

// The video in `folder`, made there when it is not yet.
bool MakeVideo(const BenchVideo &video, const QString &folder, QString *path)
{
    *path = folder + '/' + video.Name;
    if (QFileInfo::exists(*path))
        return true;
    std::printf("making %s%s...\n", video.What, ShortRun() ? " (320x180 for the short form)" : "");
    std::fflush(stdout);
    const QString making = folder + "/making-" + video.Name;
    // The short form's are as long, with as many GOPs (the jumps want three
    // GOPs between the first and the last), but small.
    QStringList args{"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                     ShortRun() ? "testsrc2=size=320x180:rate=25" : "testsrc2=size=1920x1080:rate=25"};
    const QStringList &shape = video.Args;
    if (video.Sound)
        args << "-f" << "lavfi" << "-i" << "sine=frequency=440:sample_rate=48000";
    if (!Run("ffmpeg", args + shape + QStringList{making}))
        return false;
    return QFile::rename(making, *path);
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
// line per seek, "wall cpu faults buffers pictures": its minor page faults,
// the decoder buffers it made and the pictures it decoded. The open comes
// first, as a line of its own, then the warm-up the player runs while idle
// after opening (warm), or nothing, the seeks coming right after the open
// (a line of zeros).
int SeekChild(const QString &file, const std::vector<SeekTarget> &targets, int threads, bool warm)
{
    VideoReader reader;
    reader.SetDecoderThreads(threads);
    auto measure = [&](const std::function<bool()> &work) {
        QElapsedTimer wall;
        const double cpu = CpuMs();
        const long faults = MinorFaults();
        const int64_t buffers = reader.BuffersMade(), pictures = reader.PicturesDecoded();
        wall.start();
        if (!work())
            return false;
        const double ms = wall.nsecsElapsed() / 1e6;
        std::printf("%.3f %.3f %ld %lld %lld\n", ms, CpuMs() - cpu, MinorFaults() - faults,
                    static_cast<long long>(reader.BuffersMade() - buffers),
                    static_cast<long long>(reader.PicturesDecoded() - pictures));
        return true;
    };
    if (!measure([&] { return reader.Open(file); }))
        return 1;
    if (warm ? !measure([&] { return reader.WarmUp(1); }) : std::printf("0 0 0 0 0\n") < 0)
        return 1;
    for (const SeekTarget &t : targets)
        if (!measure([&] { return reader.ReadFrame(t.Frame).Number == t.Frame; }))
            return 1;
    return 0;
}

// In a fresh process: libav alone, seeking to each keyframe and decoding the
// same stretch, as the reader's decoder is set up.
// Decodes up to count pictures of the stream from where the file stands,
// draining the decoder at the file's end; how many came.
int DecodePictures(AVFormatContext *format, AVCodecContext *decoder, AVPacket *packet, AVFrame *frame, int stream, int count)
{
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
}

int BareChild(const QString &file, const std::vector<SeekTarget> &targets, int threads)
{
    // The open, to the first picture decoded: the floor of ours.
    QElapsedTimer opening;
    const double openCpu = CpuMs();
    const long openFaults = MinorFaults();
    opening.start();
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
    decoder->thread_count = threads;
    decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (avcodec_open2(decoder, codec, nullptr) < 0)
        return 1;
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    // As the reader does on opening: the first picture.
    auto decodeFrom = [&](int64_t dts, int count) {
        av_seek_frame(format, stream, dts, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(decoder);
        return DecodePictures(format, decoder, packet, frame, stream, count);
    };
    decodeFrom(INT64_MIN / 2, 1);
    std::printf("%.3f %.3f %ld 0 1\n0 0 0 0 0\n", opening.nsecsElapsed() / 1e6, CpuMs() - openCpu,
                MinorFaults() - openFaults);   // no warm-up
    for (const SeekTarget &t : targets) {
        QElapsedTimer wall;
        const double cpu = CpuMs();
        const long faults = MinorFaults();
        wall.start();
        const int got = decodeFrom(t.Dts, t.Length + 1);
        const double ms = wall.nsecsElapsed() / 1e6;
        if (got != t.Length + 1)
            return 1;
        std::printf("%.3f %.3f %ld 0 %d\n", ms, CpuMs() - cpu, MinorFaults() - faults, got);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return 0;
}

struct SeekFigures {
    std::vector<double> OpenMs, WarmMs, WarmCpu, FirstMs, FirstCpu, LaterMs, LaterCpu, FirstFaults, LaterFaults,
        FirstBuffers, LaterBuffers, OpenFaults, OpenBuffers;
    // A child's lines: the open, the warm-up, the first seek, the later ones.
    void Add(const QByteArray &lines)
    {
        std::vector<std::vector<double>> rows;
        for (const QByteArray &row : lines.trimmed().split('\n')) {
            std::vector<double> fields;
            for (const QByteArray &f : row.split(' '))
                fields.push_back(f.toDouble());
            fields.resize(5);
            rows.push_back(fields);
        }
        if (rows.size() < 4)
            return;
        auto later = [&](int field) {
            std::vector<double> v;
            for (size_t i = 3; i < rows.size(); ++i)
                v.push_back(rows[i][field]);
            return Median(v);
        };
        OpenMs.push_back(rows[0][0]);
        OpenFaults.push_back(rows[0][2]);
        OpenBuffers.push_back(rows[0][3]);
        WarmMs.push_back(rows[1][0]);
        WarmCpu.push_back(rows[1][1]);
        FirstMs.push_back(rows[2][0]);
        FirstCpu.push_back(rows[2][1]);
        FirstFaults.push_back(rows[2][2]);
        FirstBuffers.push_back(rows[2][3]);
        LaterMs.push_back(later(0));
        LaterCpu.push_back(later(1));
        LaterFaults.push_back(later(2));
        LaterBuffers.push_back(later(3));
    }
};

int PlayerChild(const QString &file, const std::vector<SeekTarget> &targets, int threads, bool atOnce);

// Seeks the same depth into several GOPs: the first into one GOP, the
// later ones into others. The depth is 157 frames where GOPs are long (as
// the slow first seek was found), else two thirds of the file's usual GOP,
// so that files of every GOP length are measured. Empty (said) when the
// file has too few GOPs.
std::vector<SeekTarget> SeekTargets(const QString &file, int *depth)
{
    VideoReader reader;
    if (!reader.Open(file))
        return {};
    const auto &keys = reader.Index().KeyFrames();
    std::vector<int64_t> gops;
    for (size_t i = 0; i < keys.size(); ++i)
        gops.push_back((i + 1 < keys.size() ? keys[i + 1].Number : reader.Info().FrameCount + 1) - keys[i].Number);
    const int64_t usualGop = int64_t(Median(std::vector<double>(gops.begin(), gops.end())));
    const int length = int(std::min<int64_t>(157, usualGop * 2 / 3));
    // Five GOPs spread over the file, so that no jump of the player lands
    // on a frame its look-ahead has readied after the jump before.
    std::vector<size_t> deep;
    for (size_t i = 0; i < keys.size(); ++i)
        if (gops[i] > length)
            deep.push_back(i);
    std::vector<SeekTarget> targets;
    for (size_t k = 0; k < 5 && !deep.empty(); ++k) {
        const KeyFrameEntry &key = keys[deep[k * (deep.size() - 1) / 4]];
        if (targets.empty() || targets.back().Frame != key.Number + length)
            targets.push_back({key.Number + length, key.Dts, length});
    }
    if (targets.size() < 3) {
        std::printf("the video has too few GOPs for three seeks %d frames deep\n", length);
        return {};
    }
    std::printf("GOPs of %lld frames at the median: seeks %d frames deep\n", static_cast<long long>(usualGop), length);
    std::rotate(targets.begin(), targets.begin() + 1, targets.end());   // not the file's start first
    *depth = length;
    return targets;
}

bool Seeks(const QString &file, int rounds, int threads)
{
    int length = 0;
    std::vector<SeekTarget> targets = SeekTargets(file, &length);
    if (targets.empty())
        return false;
    const QString self = QCoreApplication::applicationFilePath();
    const QString threadText = QString::number(threads);
    SeekFigures ours, cold, bare, player, atOnce;
    std::vector<std::pair<const char *, SeekFigures *>> children = {
        {"seek-child", &ours}, {"cold-child", &cold}, {"bare-child", &bare}, {"player-child", &player},
        {"player-now-child", &atOnce}};
    for (int r = 0; r < rounds; ++r) {
        // A different GOP first each round, each way in turn, and the ways
        // in a different order, so that a changing load falls on each alike.
        std::rotate(targets.begin(), targets.begin() + 1, targets.end());
        for (const auto &[child, figures] : children) {
            QByteArray out;
            if (!Run(self, {child, file, Encode(targets), threadText}, &out))
                return false;
            figures->Add(out);
        }
        std::rotate(children.begin(), children.begin() + 1, children.end());
        std::printf("round %d: ours first %7.1f ms (cpu %7.1f), later %7.1f ms (cpu %7.1f); "
                    "right after opening first %7.1f ms, later %7.1f ms; "
                    "libav first %7.1f ms (cpu %7.1f), later %7.1f ms (cpu %7.1f); "
                    "player first %7.1f ms, later %7.1f ms; at once after opening first %7.1f ms, later %7.1f ms; "
                    "%s\n",
                    r + 1, ours.FirstMs.back(), ours.FirstCpu.back(), ours.LaterMs.back(), ours.LaterCpu.back(),
                    cold.FirstMs.back(), cold.LaterMs.back(), bare.FirstMs.back(), bare.FirstCpu.back(),
                    bare.LaterMs.back(), bare.LaterCpu.back(), player.FirstMs.back(), player.LaterMs.back(),
                    atOnce.FirstMs.back(), atOnce.LaterMs.back(), Load().constData());
        std::fflush(stdout);
    }
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    auto line = [&](const char *name, const SeekFigures &f) {
        const double first = Median(f.FirstMs), later = Median(f.LaterMs);
        const double firstCpu = Median(f.FirstCpu), laterCpu = Median(f.LaterCpu);
        std::printf("  %-7s first %8.1f ms (cpu %8.1f)  later %8.1f ms (cpu %8.1f)  first/later %.2f (cpu %.2f); %s\n",
                    name, first, firstCpu, later, laterCpu, ratio(first, later), ratio(firstCpu, laterCpu),
                    Load().constData());
    };
    std::printf("seek %d frames into a GOP, medians of %d rounds, decoder threads %d (0: every core), %s:\n",
                length, rounds, threads, Load().constData());
    // The reader as the player uses it: warmed up while idle after opening.
    line("ours", ours);
    line("libav", bare);
    const double of = Median(ours.FirstMs), ol = Median(ours.LaterMs), bf = Median(bare.FirstMs),
                 bl = Median(bare.LaterMs);
    const double ofc = Median(ours.FirstCpu), olc = Median(ours.LaterCpu);
    std::printf("  ours/libav  first %.2f (cpu %.2f)  later %.2f (cpu %.2f); %s\n", ratio(of, bf),
                ratio(ofc, Median(bare.FirstCpu)), ratio(ol, bl), ratio(olc, Median(bare.LaterCpu)),
                Load().constData());
    std::printf("  the warm-up after opening, done while idle: %.1f ms (cpu %.1f), beside the open's %.1f ms; %s\n",
                Median(ours.WarmMs), Median(ours.WarmCpu), Median(ours.OpenMs), Load().constData());
    // The same reader sought right after opening, without the warm-up.
    line("unwarmed", cold);
    // What a user waits for: a jump in the player, the first once the
    // look-ahead after opening is done, each later one once the look-ahead
    // from the jump before is.
    auto playerLine = [&](const char *name, const SeekFigures &f) {
        const double first = Median(f.FirstMs), later = Median(f.LaterMs);
        std::printf("  player jumps, %s: first %8.1f ms (cpu %8.1f)  later %8.1f ms (cpu %8.1f)  first/later %.2f "
                    "(cpu %.2f); open %.1f ms, its look-ahead %.1f ms (cpu %.1f); %s\n",
                    name, first, Median(f.FirstCpu), later, Median(f.LaterCpu), ratio(first, later),
                    ratio(Median(f.FirstCpu), Median(f.LaterCpu)), Median(f.OpenMs), Median(f.WarmMs),
                    Median(f.WarmCpu), Load().constData());
        return ratio(first, later);
    };
    const double pr = playerLine("the first once the look-ahead after opening is done", player);
    // As loading an analysis jumps: at once, while the look-ahead after
    // opening would still be running.
    const double nr = playerLine("the first at once after opening", atOnce);
    // Fresh memory is what a first seek pays for and a later one does not:
    // each page's first touch costs a fault and a clearing.
    std::printf("  where it goes: open %.0f page faults, %.0f decoder buffers; first seek %.0f faults, %.0f buffers "
                "(unwarmed %.0f, %.0f); later seeks %.0f faults, %.0f buffers; libav first %.0f faults, later %.0f; "
                "%s\n",
                Median(ours.OpenFaults), Median(ours.OpenBuffers), Median(ours.FirstFaults),
                Median(ours.FirstBuffers), Median(cold.FirstFaults), Median(cold.FirstBuffers),
                Median(ours.LaterFaults), Median(ours.LaterBuffers), Median(bare.FirstFaults),
                Median(bare.LaterFaults), Load().constData());
    std::printf("  budget: first seek within 1.5x a later one: %s (reader wall %.2f, cpu %.2f; player wall %.2f, "
                "at once after opening %.2f); %s\n",
                ratio(of, ol) <= 1.5 && ratio(ofc, olc) <= 1.5 && pr <= 1.5 && nr <= 1.5 ? "met" : "misses",
                ratio(of, ol), ratio(ofc, olc), pr, nr, Load().constData());
    return true;
}

// ---------------------------------------------------------------- steps

// One side's paced steps: how long each took, and which frame it showed.
struct StepFigures {
    std::vector<double> Ms, Cpu;
    std::vector<int64_t> Frames;
    std::vector<long> Faults;   // ours: this process's minor page faults meanwhile
    std::vector<int> Directions;
    int Wrong = 0;
    // The steps of one direction only.
    StepFigures Only(int direction) const
    {
        StepFigures part;
        for (size_t i = 0; i < Ms.size(); ++i)
            if (Directions.empty() || Directions[i] == direction) {
                part.Ms.push_back(Ms[i]);
                part.Cpu.push_back(Cpu[i]);
                part.Frames.push_back(Frames[i]);
                part.Faults.push_back(Faults.empty() ? 0 : Faults[i]);
            }
        return part;
    }
};

struct Stepper {
    VideoPlayer Player;
    int64_t Next = 0;   // the frame the next step shows
    int Direction = 0;  // of the next step
    // Rocking: the steps' directions in turn, 'R' forward and 'L' back
    // (empty: every step in Direction).
    QByteArray Pattern;
    // How a step is asked for: StepFrames (the set-up window's wheel and
    // Ctrl+click), or the frame position moved by one (the analysis
    // window's keys, wheel and clicks).
    bool ByPosition = false;
    StepFigures Figures;
    bool Idle = false;   // the look-ahead is done since the last move
    double BlockCpu = 0; // the process's CPU time over this player's blocks of steps, look-ahead included
    int64_t BlockPictures = 0;   // pictures decoded over those blocks

    // Paused on `frame` after a jump, the first step to come from the pattern.
    void Begin(int64_t frame)
    {
        if (!Pattern.isEmpty())
            Direction = Pattern.front() == 'L' ? -1 : 1;
        Next = frame + Direction;
    }
};

// Handles events until `done`, asleep in between (a wait that polled would
// count its own CPU time as the players'); false after `limitMs`.
bool WaitUntil(const std::function<bool()> &done, qint64 limitMs)
{
    QElapsedTimer t;
    t.start();
    QTimer tick;   // wakes the wait now and then to look at the clock
    tick.start(50);
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
    return true;
}

bool WaitShown(VideoPlayer &player, int64_t frame)
{
    return WaitUntil([&] { return player.ShownFrameNumber() == frame; }, 60000);
}

// The rest of the pace, handling events meanwhile and otherwise asleep (the
// process's CPU time is the players').
void Pace(const QElapsedTimer &wall, int paceMs)
{
    const qint64 left = paceMs - wall.elapsed();
    if (left <= 0)
        return;
    QEventLoop wait;
    QTimer::singleShot(int(left), Qt::PreciseTimer, &wait, &QEventLoop::quit);
    wait.exec();
}

// One paced step: asked for, waited for, checked; then the rest of the pace.
bool Step(Stepper &s, const QList<QByteArray> &md5, int paceMs)
{
    QElapsedTimer wall;
    const double cpu = CpuMs();
    const long faults = MinorFaults();
    wall.start();
    s.Idle = false;
    if (s.ByPosition)
        s.Player.SetPlayerFramePosition(s.Player.PlayerFramePosition() + s.Direction);
    else
        s.Player.StepFrames(s.Direction);
    if (!WaitShown(s.Player, s.Next))
        return false;
    s.Figures.Ms.push_back(wall.nsecsElapsed() / 1e6);
    s.Figures.Cpu.push_back(CpuMs() - cpu);
    s.Figures.Faults.push_back(MinorFaults() - faults);
    s.Figures.Frames.push_back(s.Next);
    s.Figures.Directions.push_back(s.Direction);
    if (s.Player.CurrentFrameMd5() != md5.value(int(s.Next - 1)))
        ++s.Figures.Wrong;
    if (!s.Pattern.isEmpty())
        s.Direction = s.Pattern.at(qsizetype(s.Figures.Ms.size() % size_t(s.Pattern.size()))) == 'L' ? -1 : 1;
    s.Next += s.Direction;
    Pace(wall, paceMs);
    return true;
}

// Until the player's decoding thread has decoded ahead what it does after
// its last move and gone idle.
bool WaitLookAhead(const bool &done)
{
    return WaitUntil([&] { return done; }, 120000);
}

// A block of `count` paced steps, then until the look-ahead has gone quiet
// (so that the next block, another player's, runs alone).
bool StepBlock(Stepper &s, const QList<QByteArray> &md5, int count, int paceMs)
{
    for (int i = 0; i < count; ++i)
        if (!Step(s, md5, paceMs)) {
            std::printf("a step never showed its frame\n");
            return false;
        }
    if (!WaitLookAhead(s.Idle)) {
        std::printf("the look-ahead never finished\n");
        return false;
    }
    return true;
}

// mpv, paused on a frame, stepped through its JSON IPC socket. A step is
// timed from the command's sending until mpv reports its position on the
// frame stepped to: with no video output and untimed, that is when the
// frame has been decoded and handed to the output, not a frame period later.
class MpvPeer
{
public:
    ~MpvPeer()
    {
        if (socket_.state() == QLocalSocket::ConnectedState) {
            Send(R"({"command":["quit"]})");
            socket_.waitForBytesWritten(1000);
        }
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    static QString Program() { return QStandardPaths::findExecutable("mpv"); }

    // Paused on `frame` of the file.
    bool Start(const QString &file, int64_t frame, double rate, const QString &socketPath)
    {
        rate_ = rate;
        QFile::remove(socketPath);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start(Program(), {"--no-config", "--no-terminal", "--pause", "--untimed", "--vo=null", "--ao=null",
                                   "--keep-open=always", "--hr-seek=yes", "--input-ipc-server=" + socketPath,
                                   QStringLiteral("--start=%1").arg((frame - 1) / rate, 0, 'f', 6), file});
        if (!process_.waitForStarted(10000))
            return false;
        QElapsedTimer t;
        t.start();
        while (socket_.state() != QLocalSocket::ConnectedState) {
            if (t.elapsed() > 20000)
                return false;
            socket_.connectToServer(socketPath);
            if (!socket_.waitForConnected(200))
                QThread::msleep(50);
        }
        Send(R"({"command":["observe_property",1,"time-pos"]})");
        return WaitFor(frame, 20000);
    }

    // One step: the frame mpv moved to and how long it took (false when it
    // never got there).
    bool Step(int direction, int64_t expected, double *ms, double *cpu)
    {
        QElapsedTimer wall;
        wall.start();
        timespec before {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
        const qint64 mpvBefore = ChildCpuNs();
        Send(direction < 0 ? R"({"command":["frame-back-step"]})" : R"({"command":["frame-step"]})");
        const bool ok = WaitFor(expected, 20000);
        *ms = wall.nsecsElapsed() / 1e6;
        *cpu = (ChildCpuNs() - mpvBefore) / 1e6;
        return ok;
    }

    int64_t Shown() const { return shown_; }

private:
    void Send(const char *line)
    {
        socket_.write(line);
        socket_.write("\n");
        socket_.flush();
    }

    // mpv's own CPU time (user and system), from /proc.
    qint64 ChildCpuNs() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process_.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
        const long tick = sysconf(_SC_CLK_TCK);
        return f.size() > 12 ? (f[11].toLongLong() + f[12].toLongLong()) * 1000000000ll / tick : 0;
    }

    // Reads mpv's reports until its position is on `frame`.
    bool WaitFor(int64_t frame, int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            while (socket_.canReadLine()) {
                const QJsonObject o = QJsonDocument::fromJson(socket_.readLine()).object();
                if (o.value("event").toString() == "property-change" && o.value("name").toString() == "time-pos"
                    && o.value("data").isDouble())
                    shown_ = int64_t(std::floor(o.value("data").toDouble() * rate_ + 0.5)) + 1;
            }
            if (shown_ == frame)
                return true;
            const qint64 left = timeoutMs - t.elapsed();
            if (left <= 0 || !socket_.waitForReadyRead(int(left)))
                return false;
        }
    }

    QProcess process_;
    QLocalSocket socket_;
    double rate_ = 25;
    int64_t shown_ = 0;
};

// mpv's side of the steps: the frame it should reach, the figures.
struct MpvStepper {
    MpvPeer Peer;
    int64_t Next = 0;
    int Direction = 0;
    StepFigures Figures;
    bool Running = false;
};

bool MpvStep(MpvStepper &s, int paceMs)
{
    QElapsedTimer wall;
    wall.start();
    double ms = 0, cpu = 0;
    const bool ok = s.Peer.Step(s.Direction, s.Next, &ms, &cpu);
    s.Figures.Ms.push_back(ms);
    s.Figures.Cpu.push_back(cpu);
    s.Figures.Frames.push_back(s.Peer.Shown());
    if (!ok) {
        // Counted as wrong; the next step goes on from where mpv stands.
        ++s.Figures.Wrong;
        s.Next = s.Peer.Shown();
    }
    s.Next += s.Direction;
    Pace(wall, paceMs);
    return true;
}

void PrintSteps(const char *name, const StepFigures &s, const char *cpuOf = "cpu")
{
    std::printf("  %-12s %5zu steps  median %7.2f ms  p90 %7.2f  p99 %7.2f  max %7.2f  (%s median %7.2f, max %7.2f); "
                "%s\n",
                name, s.Ms.size(), Median(s.Ms), Percentile(s.Ms, 0.9), Percentile(s.Ms, 0.99),
                Percentile(s.Ms, 1.0), cpuOf, Median(s.Cpu), Percentile(s.Cpu, 1.0), Load().constData());
}

void PrintSlowest(const char *name, const StepFigures &s)
{
    std::vector<size_t> slowest(s.Ms.size());
    for (size_t i = 0; i < slowest.size(); ++i)
        slowest[i] = i;
    std::sort(slowest.begin(), slowest.end(), [&](size_t a, size_t b) { return s.Ms[a] > s.Ms[b]; });
    std::printf("  slowest %s (frame: ms, page faults):", name);
    for (size_t i = 0; i < std::min<size_t>(8, slowest.size()); ++i)
        std::printf(" %lld: %.0f, %ld", static_cast<long long>(s.Frames[slowest[i]]), s.Ms[slowest[i]],
                    s.Faults.empty() ? 0l : s.Faults[slowest[i]]);
    std::printf("\n");
}

double Ratio(double a, double b)
{
    return a / std::max(1e-3, b);
}

// ffmpeg's md5 of every frame, or none (said) when the file is too short for
// `steps` steps.
QList<QByteArray> StepReference(const QString &file, int steps)
{
    std::printf("ffmpeg's md5 of every frame...\n");
    std::fflush(stdout);
    const QList<QByteArray> md5 = ReferenceMd5(file);
    if (md5.size() < steps + 60) {
        std::printf("the video has too few frames for %d steps\n", steps);
        return {};
    }
    return md5;
}

bool Steps(const QString &file, int steps, int paceMs, int peerBack)
{
    const QList<QByteArray> md5 = StepReference(file, steps);
    if (md5.isEmpty())
        return false;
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
    const double rate = back.Player.PlayerFrameRate();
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
        || !WaitLookAhead(back.Idle) || !WaitLookAhead(forward.Idle)) {
        std::printf("a jump never showed its frame or the look-ahead never finished\n");
        return false;
    }
    const int64_t backFromCache = back.Player.MovesFromCache(), forwardFromCache = forward.Player.MovesFromCache();

    // mpv in two processes, paused where ours stand.
    QTemporaryDir sockets;
    MpvStepper mpvBack, mpvForward;
    const bool peer = !MpvPeer::Program().isEmpty();
    if (peer) {
        mpvBack.Direction = -1;
        mpvBack.Next = back.Next;
        mpvForward.Direction = 1;
        mpvForward.Next = forward.Next;
        mpvBack.Running = mpvBack.Peer.Start(file, back.Next + 1, rate, sockets.filePath("back"));
        mpvForward.Running = mpvForward.Peer.Start(file, forward.Next - 1, rate, sockets.filePath("forward"));
        if (!mpvBack.Running || !mpvForward.Running)
            std::printf("mpv did not start or never showed its first frame: its figures are left out\n");
    } else {
        std::printf("mpv is not installed: its figures are left out\n");
    }
    // mpv decodes a GOP again for each step back: it takes fewer of them.
    const int mpvBackSteps = std::min(steps, peerBack);

    const int block = 100;
    for (int done = 0; done < steps; done += block) {
        const int now = std::min(block, steps - done);
        for (Stepper *s : {&back, &forward}) {
            const double cpu = CpuMs();
            if (!StepBlock(*s, md5, now, paceMs))
                return false;
            s->BlockCpu += CpuMs() - cpu;
        }
        if (mpvForward.Running)
            for (int i = 0; i < now; ++i)
                MpvStep(mpvForward, paceMs);
        if (mpvBack.Running) {
            const int target = int(int64_t(mpvBackSteps) * (done + now) / steps);
            while (int(mpvBack.Figures.Ms.size()) < target)
                MpvStep(mpvBack, paceMs);
        }
        std::printf("%d steps each way (%s)\n", done + now, Load().constData());
        std::fflush(stdout);
    }

    std::printf("%d paced steps (%d ms) each way on %s, %s:\n", steps, paceMs, qPrintable(QFileInfo(file).fileName()),
                Load().constData());
    PrintSteps("ours back", back.Figures);
    PrintSteps("ours forward", forward.Figures);
    if (mpvBack.Running)
        PrintSteps("mpv back", mpvBack.Figures, "mpv cpu");
    if (mpvForward.Running)
        PrintSteps("mpv forward", mpvForward.Figures, "mpv cpu");
    const StepFigures &b = back.Figures, &f = forward.Figures;
    const double fm = Median(f.Ms), f99 = Percentile(f.Ms, 0.99);
    const long forwardOver = std::count_if(f.Ms.begin(), f.Ms.end(), [](double ms) { return ms > 100; });
    // Forward: beside mpv's and beside our own steps back.
    bool forwardMet = forwardOver == 0 && Ratio(fm, Median(b.Ms)) <= 2 && Ratio(f99, Percentile(b.Ms, 0.99)) <= 2;
    std::printf("  forward: ours/back median %.2f  p99 %.2f", Ratio(fm, Median(b.Ms)), Ratio(f99, Percentile(b.Ms, 0.99)));
    if (mpvForward.Running) {
        const StepFigures &m = mpvForward.Figures;
        forwardMet = forwardMet && Ratio(fm, Median(m.Ms)) <= 1.5 && Ratio(f99, Percentile(m.Ms, 0.99)) <= 1.5;
        std::printf(";  ours/mpv median %.2f  p99 %.2f", Ratio(fm, Median(m.Ms)), Ratio(f99, Percentile(m.Ms, 0.99)));
    }
    std::printf(";  over 100 ms: %ld; %s\n", forwardOver, Load().constData());
    if (mpvBack.Running)
        std::printf("  back: ours/mpv median %.2f  p99 %.2f; %s\n", Ratio(Median(b.Ms), Median(mpvBack.Figures.Ms)),
                    Ratio(Percentile(b.Ms, 0.99), Percentile(mpvBack.Figures.Ms, 0.99)), Load().constData());
    // Step for step, the slowest steps back beside the slowest forward (a
    // busy machine delays both now and then).
    bool backWithin = true;
    std::printf("  back/forward ");
    for (const double p : {0.5, 0.9, 0.99, 1.0}) {
        const double ratio = Ratio(Percentile(b.Ms, p), Percentile(f.Ms, p));
        backWithin = backWithin && ratio <= 2;
        std::printf(" %s %.2f", p == 0.5 ? "median" : p == 0.9 ? "p90" : p == 0.99 ? "p99" : "max", ratio);
    }
    std::printf("; CPU of the blocks back/forward %.2f; %s\n", Ratio(back.BlockCpu, forward.BlockCpu),
                Load().constData());
    const long overHalfSecond = std::count_if(b.Ms.begin(), b.Ms.end(), [](double ms) { return ms > 500; });
    std::printf("  steps back over 0.5 s: %ld; %s\n", overHalfSecond, Load().constData());
    PrintSlowest("steps back", b);
    PrintSlowest("steps forward", f);
    std::printf("  steps shown from the look-ahead's cache: back %lld of %zu, forward %lld of %zu\n",
                static_cast<long long>(back.Player.MovesFromCache() - backFromCache), b.Ms.size(),
                static_cast<long long>(forward.Player.MovesFromCache() - forwardFromCache), f.Ms.size());
    std::printf("  frames not the one asked for: ours back %d, forward %d", b.Wrong, f.Wrong);
    if (peer)
        std::printf("; mpv back %d, forward %d", mpvBack.Figures.Wrong, mpvForward.Figures.Wrong);
    std::printf("\n");
    std::printf("  budget: forward median and p99 within 1.5x mpv's and 2x our steps back, none over 100 ms: %s; %s\n",
                forwardMet ? "met" : "MISSED", Load().constData());
    std::printf("  budget: every percentile of the steps back within 2x the forward one, none over 0.5 s: %s; %s\n",
                backWithin && overHalfSecond == 0 ? "met" : "MISSED", Load().constData());
    return b.Wrong == 0 && f.Wrong == 0;
}

// ---------------------------------------------------------------- rocking

// The net move of one round of a pattern: above 0 it drifts forward.
int Drift(const QByteArray &pattern)
{
    return int(pattern.count('R')) - int(pattern.count('L'));
}

// The rocking measure's players step in turn, a block of steps each; the
// one-way measure's first block is not measured.
constexpr int RockingBlock = 50;
constexpr int OneWayWarmUp = RockingBlock;
// Half the pace of a held key's repeats: a step shown within it is as quick
// as a user can tell.
constexpr double RockingUnnoticedMs = 20;

// The file's GOP length at the median (0 when it cannot be opened).
int64_t UsualGop(const QString &file)
{
    VideoReader reader;
    if (!reader.Open(file))
        return 0;
    const auto &keys = reader.Index().KeyFrames();
    std::vector<double> gops;
    for (size_t i = 0; i + 1 < keys.size(); ++i)
        gops.push_back(double(keys[i + 1].Number - keys[i].Number));
    return gops.empty() ? reader.Info().FrameCount : int64_t(Median(gops));
}

// Where the players start: deep into a GOP (two thirds of the file's usual
// GOP after its keyframe), where going back to the keyframe costs most,
// forward from a quarter of the file and back from three quarters, with
// room for the steps either way.
// -from-key N: the one-way players start N frames past a keyframe instead,
// and every step is measured (none left out as a warm-up).
int64_t FromKey = -1;

bool RockingStarts(const QString &file, int steps, int64_t *forward, int64_t *back)
{
    VideoReader reader;
    if (!reader.Open(file))
        return false;
    const auto &keys = reader.Index().KeyFrames();
    const int64_t count = reader.Info().FrameCount;
    std::vector<double> gops;
    for (size_t i = 0; i + 1 < keys.size(); ++i)
        gops.push_back(double(keys[i + 1].Number - keys[i].Number));
    const int64_t depth = FromKey >= 0 ? FromKey : gops.empty() ? 0 : int64_t(Median(gops)) * 2 / 3;
    auto deepAfter = [&](int64_t frame) {
        const KeyFrameEntry *key = reader.Index().KeyFrameAtOrBefore(frame);
        return (key ? key->Number : 1) + depth;
    };
    *forward = std::clamp<int64_t>(deepAfter(count / 4), 30, count - steps - 30);
    *back = std::clamp<int64_t>(deepAfter(count * 3 / 4), steps + 30, count - 30);
    std::printf("forward from frame %lld, back from frame %lld (%lld frames into a GOP)\n",
                static_cast<long long>(*forward), static_cast<long long>(*back), static_cast<long long>(depth));
    return true;
}

// The least a run of `steps` steps back from `start` decodes (-from-key,
// every step measured): the jump to `start` has decoded its own GOP up to
// it, so the run must decode every frame it shows below that GOP's
// keyframe, and, below the last one shown, the pictures from the keyframe
// before it up to it (of those only the ones referred to). Forward, one
// picture a step.
struct BackFloor {
    int64_t Shown = 0, Leading = 0;
};

BackFloor BackStepsFloor(const QString &file, int64_t start, int steps)
{
    VideoReader reader;
    BackFloor floor;
    if (!reader.Open(file))
        return floor;
    const KeyFrameEntry *top = reader.Index().KeyFrameAtOrBefore(start);
    const int64_t lowest = std::max<int64_t>(1, start - steps);
    const KeyFrameEntry *bottom = reader.Index().KeyFrameAtOrBefore(lowest);
    if (!top || !bottom || lowest >= top->Number)
        return floor;
    floor.Shown = top->Number - lowest;
    floor.Leading = lowest - bottom->Number;
    return floor;
}

// A player of its own opened on the file, marked idle by its look-ahead.
bool AddStepper(const QString &file, std::vector<std::unique_ptr<Stepper>> *steppers)
{
    auto s = std::make_unique<Stepper>();
    QObject::connect(&s->Player, &VideoPlayer::LookAheadDone, [p = s.get()] { p->Idle = true; });
    s->Player.SetPlayerFileName(file);
    if (!s->Player.OpenPlayer()) {
        std::printf("%s\n", qPrintable(s->Player.LastError()));
        return false;
    }
    steppers->push_back(std::move(s));
    return true;
}

// The steps of one entry point: one player stepping one way forward, one
// one way back, and one per rocking pattern. The CPU time and pictures of
// the first `warmUp` steps (whole blocks) are left out of the players'.
bool RockingBy(const QString &file, const QList<QByteArray> &md5, int steps, int paceMs,
               const QList<QByteArray> &patterns, bool byPosition, double backWithin, bool *budgetsMet,
               int warmUp = 0)
{
    const char *entry = byPosition ? "the frame position moved by one" : "StepFrames";
    std::vector<std::unique_ptr<Stepper>> steppers;
    auto add = [&](const QByteArray &pattern) {
        if (!AddStepper(file, &steppers))
            return false;
        steppers.back()->Pattern = pattern;
        steppers.back()->ByPosition = byPosition;
        return true;
    };
    if (!add("R") || !add("L"))
        return false;
    for (const QByteArray &p : patterns)
        if (!add(p))
            return false;
    int64_t forwardStart = 0, backStart = 0;
    if (!RockingStarts(file, steps, &forwardStart, &backStart))
        return false;
    for (auto &s : steppers) {
        const int64_t start = Drift(s->Pattern) >= 0 ? forwardStart : backStart;
        s->Begin(start);
        s->Idle = false;
        s->Player.SetPlayerFramePosition(start);
        // Paused after a jump: the look-ahead fills the cache.
        if (!WaitShown(s->Player, start) || !WaitLookAhead(s->Idle)) {
            std::printf("a jump never showed its frame or the look-ahead never finished\n");
            return false;
        }
    }
    std::vector<int64_t> fromCache;
    for (auto &s : steppers)
        fromCache.push_back(s->Player.MovesFromCache());

    // In blocks, each player in turn (starting with another each round, so
    // that a changing load falls on every player alike): its steps, then its
    // look-ahead until it goes quiet, all on the process's CPU clock, so
    // that no player's decoding runs in another's turn.
    const int block = RockingBlock;
    std::vector<Stepper *> order;
    for (auto &s : steppers)
        order.push_back(s.get());
    for (int done = 0; done < steps; done += block) {
        const int now = std::min(block, steps - done);
        for (Stepper *s : order) {
            const double cpu = CpuMs();
            const int64_t pictures = s->Player.PicturesDecoded();
            if (!StepBlock(*s, md5, now, paceMs))
                return false;
            if (done >= warmUp) {
                s->BlockCpu += CpuMs() - cpu;
                s->BlockPictures += s->Player.PicturesDecoded() - pictures;
            }
        }
        std::rotate(order.begin(), order.begin() + 1, order.end());
        std::printf("%d steps each through %s (%s)\n", done + now, entry, Load().constData());
        std::fflush(stdout);
    }

    const Stepper &forward = *steppers[0], &back = *steppers[1];
    std::printf("%d paced steps (%d ms) each through %s on %s, %s:\n", steps, paceMs, entry,
                qPrintable(QFileInfo(file).fileName()), Load().constData());
    PrintSteps("one way R", forward.Figures);
    PrintSteps("one way L", back.Figures);
    bool met = true, cpuMet = true;
    int wrong = forward.Figures.Wrong + back.Figures.Wrong;
    auto perStep = [&](const Stepper &s) {
        return double(s.BlockPictures) / double(std::max<size_t>(1, s.Figures.Ms.size() - size_t(warmUp)));
    };
    for (size_t i = 2; i < steppers.size(); ++i) {
        const Stepper &r = *steppers[i];
        wrong += r.Figures.Wrong;
        const QByteArray name = "rocking " + r.Pattern;
        std::printf("  %s:\n", name.constData());
        long over = 0;
        for (const int direction : {1, -1}) {
            const StepFigures mine = r.Figures.Only(direction);
            const StepFigures &oneWay = (direction > 0 ? forward : back).Figures;
            if (mine.Ms.empty())
                continue;
            PrintSteps(direction > 0 ? "  its R" : "  its L", mine);
            const double median = Ratio(Median(mine.Ms), Median(oneWay.Ms));
            const double p99 = Ratio(Percentile(mine.Ms, 0.99), Percentile(oneWay.Ms, 0.99));
            over += std::count_if(mine.Ms.begin(), mine.Ms.end(), [](double ms) { return ms > 100; });
            std::printf("    its %s / one way %s: median %.2f  p99 %.2f; %s\n", direction > 0 ? "R" : "L",
                        direction > 0 ? "R" : "L", median, p99, Load().constData());
            // A step shown within half a key repeat's pace is as quick as
            // one can tell: there a ratio of two steps of a few
            // milliseconds measures the machine's noise, not the steps.
            const auto within = [](double ratio, double ms) { return ratio <= 2 || ms <= RockingUnnoticedMs; };
            met = met && within(median, Median(mine.Ms)) && within(p99, Percentile(mine.Ms, 0.99));
        }
        met = met && over == 0;
        // Beside the same number of steps one way, in the way it drifts (forward when it does not).
        const Stepper &peer = Drift(r.Pattern) >= 0 ? forward : back;
        const double cpu = Ratio(r.BlockCpu, peer.BlockCpu);
        cpuMet = cpuMet && cpu <= 1.5;
        std::printf("    over 100 ms: %ld;  CPU %.1f s beside %.1f s one way %s: %.2f;  pictures decoded %lld "
                    "(%.2f a step) beside %lld;  from the look-ahead's cache %lld of %zu; %s\n",
                    over, r.BlockCpu / 1e3, peer.BlockCpu / 1e3, peer.Pattern.constData(), cpu,
                    static_cast<long long>(r.BlockPictures), perStep(r), static_cast<long long>(peer.BlockPictures),
                    static_cast<long long>(r.Player.MovesFromCache() - fromCache[i]), r.Figures.Ms.size(),
                    Load().constData());
        PrintSlowest("rocking steps", r.Figures);
    }
    // A step back costs what a step forward costs: the look-ahead's CPU
    // time and pictures included.
    const double backCpu = Ratio(back.BlockCpu, forward.BlockCpu);
    std::printf("  one way: CPU R %.1f s, L %.1f s, L/R %.2f; pictures a step R %.2f, L %.2f; from the look-ahead's "
                "cache R %lld, L %lld of %d; %s\n",
                forward.BlockCpu / 1e3, back.BlockCpu / 1e3, backCpu, perStep(forward), perStep(back),
                static_cast<long long>(forward.Player.MovesFromCache() - fromCache[0]),
                static_cast<long long>(back.Player.MovesFromCache() - fromCache[1]), steps, Load().constData());
    if (warmUp == 0 && FromKey >= 0) {
        const BackFloor floor = BackStepsFloor(file, backStart, steps);
        std::printf("  one way L decoded %lld pictures, R %lld; L's floor %lld (%lld shown, %lld only leading to "
                    "the last shown, of which the unreferenced may be left out), R's %d; %s\n",
                    static_cast<long long>(back.BlockPictures), static_cast<long long>(forward.BlockPictures),
                    static_cast<long long>(floor.Shown + floor.Leading), static_cast<long long>(floor.Shown),
                    static_cast<long long>(floor.Leading), steps, Load().constData());
    }
    const long backOver = std::count_if(back.Figures.Ms.begin(), back.Figures.Ms.end(), [](double t) { return t > 100; });
    std::printf("  one way L: over 100 ms %ld; %s\n", backOver, Load().constData());
    PrintSlowest("one way L", back.Figures);
    std::printf("  frames not the one asked for: %d\n", wrong);
    std::printf("  budget (%s): steps back's CPU within %.1fx steps forward's (%.1f s beside %.1f s: %.2f): %s; %s\n",
                entry, backWithin, back.BlockCpu / 1e3, forward.BlockCpu / 1e3, backCpu,
                backCpu <= backWithin ? "met" : "misses", Load().constData());
    std::printf("  budget (%s): rocking CPU within 1.5x the same number of steps one way: %s; %s\n", entry,
                cpuMet ? "met" : "misses", Load().constData());
    std::printf("  budget (%s): rocking steps within 2x one-way steps (or within %.0f ms), none over 100 ms: %s; %s\n",
                entry, RockingUnnoticedMs,
                met ? "met" : "misses", Load().constData());
    *budgetsMet = *budgetsMet && backCpu <= backWithin && cpuMet && met;
    return wrong == 0;
}

bool Rocking(const QString &file, int steps, int paceMs, const QList<QByteArray> &patterns,
             const QList<QByteArray> &entries)
{
    const QList<QByteArray> md5 = StepReference(file, steps);
    if (md5.isEmpty())
        return false;
    bool ok = true, met = true;
    for (const QByteArray &entry : entries)
        ok = RockingBy(file, md5, steps, paceMs, patterns, entry == "position", 2.0, &met) && ok;
    std::printf("rocking on %s: every budget %s; %s\n", qPrintable(QFileInfo(file).fileName()),
                met ? "met" : "misses", Load().constData());
    return ok;
}

// The one-way players of the rocking measure alone, on each file: a step
// back, its look-ahead's decoding included, costs no more than 1.5 times a
// step forward. Stepping back the look-ahead runs up to a GOP ahead of the
// steps, stepping forward a few frames: measured over the last steps of a
// run, the frames decoded ahead beyond them were counted against the steps
// back. So each way is measured over whole GOPs (at least `steps` frames),
// after a first block of steps that sets the look-ahead going: it starts and
// ends as far ahead of the steps, and every picture it decodes meanwhile is
// one the measured steps show.
// The floor of a one-way run: libav alone decoding `pictures` pictures in
// a row from the keyframe at or before the middle of the file, set up as
// the reader's decoder is; the process's CPU time.
double BareDecodeCpu(const QString &file, int pictures)
{
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, file.toUtf8().constData(), nullptr, nullptr) < 0
        || avformat_find_stream_info(format, nullptr) < 0)
        return -1;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0) {
        avformat_close_input(&format);
        return -1;
    }
    const AVCodec *codec = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    AVCodecContext *decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar);
    decoder->thread_count = 0;
    decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    double cpu = -1;
    if (avcodec_open2(decoder, codec, nullptr) >= 0) {
        const AVStream *st = format->streams[stream];
        const int64_t middle = st->duration > 0 ? st->start_time + st->duration / 2 : 0;
        av_seek_frame(format, stream, middle, AVSEEK_FLAG_BACKWARD);
        const double before = CpuMs();
        DecodePictures(format, decoder, packet, frame, stream, pictures);
        cpu = CpuMs() - before;
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return cpu;
}

bool OneWay(const QStringList &files, int steps, int paceMs, const QList<QByteArray> &entries)
{
    bool ok = true, met = true;
    for (const QString &file : files) {
        const int64_t gop = UsualGop(file);
        if (gop <= 0)
            return false;
        const int warmUp = FromKey >= 0 ? 0 : OneWayWarmUp;
        const int measured = FromKey >= 0 ? steps : int((steps + gop - 1) / gop * gop);
        std::printf("one way on %s: %d steps measured (whole GOPs of %lld frames) after %d; %s\n",
                    qPrintable(QFileInfo(file).fileName()), measured, static_cast<long long>(gop), warmUp,
                    Load().constData());
        const QList<QByteArray> md5 = StepReference(file, warmUp + measured);
        if (md5.isEmpty())
            return false;
        bool fileMet = true;
        for (const QByteArray &entry : entries) {
            ok = RockingBy(file, md5, warmUp + measured, paceMs, {}, entry == "position", 1.5, &fileMet, warmUp)
                && ok;
            // The floor, in the same run: libav decoding as many pictures once.
            std::printf("  floor: libav alone decoding %d pictures in a row: CPU %.1f s; %s\n", measured,
                        BareDecodeCpu(file, measured) / 1e3, Load().constData());
        }
        std::printf("one way on %s: budget %s; %s\n", qPrintable(QFileInfo(file).fileName()),
                    fileMet ? "met" : "misses", Load().constData());
        met = met && fileMet;
    }
    std::printf("budget: one-way steps back's CPU within 1.5x steps forward's on every file: %s; %s\n",
                met ? "met" : "misses", Load().constData());
    return ok;
}

// ---------------------------------------------------------------- after a jump

// The steps after a jump of one or more players: each step's wall time,
// whether it came from the look-ahead's cache, whether it showed its frame.
struct JumpStepFigures {
    std::vector<double> Ms;
    std::vector<int> Index;     // of the step after its jump, from 1
    std::vector<int64_t> Frames;
    std::vector<bool> Missed;   // not shown from the look-ahead's cache
    // Time the look-ahead had for the step: from the frame before it (or
    // the jump's) showing until the step was asked for.
    std::vector<double> Ahead;
    int Wrong = 0;

    long Over(double ms) const { return std::count_if(Ms.begin(), Ms.end(), [ms](double t) { return t > ms; }); }
    // Misses of steps whose look-ahead had `ms` or more (each costs a
    // picture where the decoder stands, well within half a pace) or less.
    long Misses(double ms, bool orMore = true) const
    {
        long n = 0;
        for (size_t i = 0; i < Missed.size(); ++i)
            n += Missed[i] && (Ahead[i] >= ms) == orMore;
        return n;
    }
};

// Until every player shows its frame `k` frames after its target: when
// each did, in ms on `clock`.
bool WaitAllShown(const std::vector<std::unique_ptr<Stepper>> &players, const std::vector<int64_t> &targets, int k,
                  const QElapsedTimer &clock, std::vector<double> *at)
{
    at->assign(players.size(), -1);
    return WaitUntil(
        [&] {
            bool all = true;
            for (size_t i = 0; i < players.size(); ++i) {
                if ((*at)[i] < 0 && players[i]->Player.ShownFrameNumber() == targets[i] + k)
                    (*at)[i] = clock.nsecsElapsed() / 1e6;
                all = all && (*at)[i] >= 0;
            }
            return all;
        },
        60000);
}

// Every player jumps to its frame, then all step forward together, paced
// (as players following one another step when a key is held), each step
// timed per player until it shows its frame; with `settle`, the steps wait
// until every player's look-ahead after the jump is done.
bool JumpThenStep(std::vector<std::unique_ptr<Stepper>> &players, const std::vector<int64_t> &targets,
                  const QList<QByteArray> &md5, int steps, int paceMs, bool byPosition, bool settle,
                  JumpStepFigures *f)
{
    QElapsedTimer clock;   // since the jumps were asked for
    clock.start();
    for (size_t i = 0; i < players.size(); ++i) {
        players[i]->Idle = false;
        players[i]->Player.SetPlayerFramePosition(targets[i]);
    }
    std::vector<double> shownAt, at;
    if (!WaitAllShown(players, targets, 0, clock, &shownAt)) {
        std::printf("a jump never showed its frame\n");
        return false;
    }
    if (settle)
        for (auto &p : players)
            if (!WaitLookAhead(p->Idle)) {
                std::printf("the look-ahead never finished\n");
                return false;
            }
    for (int k = 1; k <= steps; ++k) {
        QElapsedTimer wall;
        wall.start();
        const double asked = clock.nsecsElapsed() / 1e6;
        std::vector<int64_t> fromCache;
        for (auto &p : players) {
            fromCache.push_back(p->Player.MovesFromCache());
            p->Idle = false;
            if (byPosition)
                p->Player.SetPlayerFramePosition(p->Player.PlayerFramePosition() + 1);
            else
                p->Player.StepFrames(1);
        }
        if (!WaitAllShown(players, targets, k, clock, &at)) {
            std::printf("a step never showed its frame\n");
            return false;
        }
        for (size_t i = 0; i < players.size(); ++i) {
            const int64_t frame = targets[i] + k;
            f->Ms.push_back(at[i] - asked);
            f->Index.push_back(k);
            f->Frames.push_back(frame);
            f->Missed.push_back(players[i]->Player.MovesFromCache() == fromCache[i]);
            f->Ahead.push_back(asked - shownAt[i]);
            shownAt[i] = at[i];
            if (players[i]->Player.CurrentFrameMd5() != md5.value(int(frame - 1)))
                ++f->Wrong;
        }
        Pace(wall, paceMs);
    }
    return true;
}

// How deep into a GOP the jumps land: as deep as the held-out files showed
// the ninth step after a jump waiting for its GOP's decoding again, or the
// last frame of a shorter GOP.
constexpr int64_t JumpDepth = 39;

// The frames jumped to: JumpDepth frames after a keyframe, in GOPs far
// enough apart (250 frames and more) that nothing readied around one is
// kept for the next, with room for the steps after each.
std::vector<int64_t> JumpTargets(const QString &file, int steps)
{
    VideoReader reader;
    if (!reader.Open(file))
        return {};
    const auto &keys = reader.Index().KeyFrames();
    std::vector<double> gops;
    for (size_t i = 0; i + 1 < keys.size(); ++i)
        gops.push_back(double(keys[i + 1].Number - keys[i].Number));
    const int64_t depth = gops.empty() ? 0 : std::min<int64_t>(JumpDepth, int64_t(Median(gops)) - 1);
    std::vector<int64_t> targets;
    for (size_t i = 1; i + 1 < keys.size(); ++i)
        if (keys[i + 1].Number - keys[i].Number > depth && keys[i].Number + depth + steps < reader.Info().FrameCount
            && (targets.empty() || keys[i].Number + depth >= targets.back() + 250))
            targets.push_back(keys[i].Number + depth);
    if (targets.size() < 3)
        std::printf("the video has too few GOPs for jumps %lld frames into one\n", static_cast<long long>(depth));
    else
        std::printf("jumps %lld frames into a GOP\n", static_cast<long long>(depth));
    return targets.size() < 3 ? std::vector<int64_t>() : targets;
}

void PrintJumpSteps(const char *name, const JumpStepFigures &f, double aheadMs)
{
    std::printf("    %-38s %4zu steps  median %7.2f ms  p99 %7.2f  max %7.2f  over 100 ms %ld  "
                "not from the look-ahead's cache: %ld with %.0f ms or more for it, %ld with less; %s\n",
                name, f.Ms.size(), Median(f.Ms), Percentile(f.Ms, 0.99), Percentile(f.Ms, 1.0), f.Over(100),
                f.Misses(aheadMs), aheadMs, f.Misses(aheadMs, false), Load().constData());
    std::vector<size_t> slowest(f.Ms.size());
    for (size_t i = 0; i < slowest.size(); ++i)
        slowest[i] = i;
    std::sort(slowest.begin(), slowest.end(), [&](size_t a, size_t b) { return f.Ms[a] > f.Ms[b]; });
    std::printf("      slowest (step after the jump: ms%s):", "");
    for (size_t i = 0; i < std::min<size_t>(6, slowest.size()); ++i)
        std::printf(" %d: %.0f%s", f.Index[slowest[i]], f.Ms[slowest[i]], f.Missed[slowest[i]] ? " (missed)" : "");
    std::printf("\n");
}

// Each call: the next frame each player of a set jumps to, in another GOP
// than its last.
using NextTargets = std::function<std::vector<int64_t>()>;

// Rounds of a set of `count` players and of one player alone, the sides
// taken in turn, a fresh set each round, the entry points in turn: `each`
// runs a set's jumps and steps (side 0 the several, 1 the one alone).
bool PlayerRounds(const QString &file, int count, int rounds, const std::vector<int64_t> &targets,
                  const QList<QByteArray> &entries, const char *what,
                  const std::function<bool(std::vector<std::unique_ptr<Stepper>> &, int, bool, const NextTargets &)> &each)
{
    size_t phases = 0;
    for (int r = 0; r < rounds; ++r) {
        for (const int players : r % 2 ? std::vector<int>{1, count} : std::vector<int>{count, 1}) {
            const bool byPosition = entries.value(r % entries.size()) == "position";
            std::vector<std::unique_ptr<Stepper>> stepping;
            for (int i = 0; i < players; ++i)
                if (!AddStepper(file, &stepping))
                    return false;
            const NextTargets next = [&] {
                std::vector<int64_t> to;
                for (int i = 0; i < players; ++i)
                    to.push_back(targets[(phases + size_t(i)) % targets.size()]);
                ++phases;
                return to;
            };
            if (!each(stepping, players == 1 ? 1 : 0, byPosition, next))
                return false;
        }
        std::printf("round %d of %s (%s)\n", r + 1, what, Load().constData());
        std::fflush(stdout);
    }
    return true;
}

// Several players in one process (as the analysis window holds with
// several matches open, beside the set-up and clip-editor players), and
// one alone beside them: opened one after the other, each jumps at once
// deep into a GOP and steps on forward at the pace of a held key; then,
// their look-ahead quiet, each jumps again and steps on at once, and jumps
// once more and steps on once its look-ahead after the jump is done.
bool AfterJump(const QStringList &files, int count, int rounds, int steps, int paceMs,
               const QList<QByteArray> &entries)
{
    bool ok = true, met = true;
    const char *phaseNames[] = {"at once after opening", "a later jump", "a later jump, its look-ahead done"};
    for (const QString &file : files) {
        const QList<QByteArray> md5 = StepReference(file, 0);
        const std::vector<int64_t> targets = JumpTargets(file, steps);
        if (md5.isEmpty() || targets.empty())
            return false;
        // [several or one][at once after opening, later, later once settled]
        JumpStepFigures figures[2][3];
        const bool ran = PlayerRounds(
            file, count, rounds, targets, entries, "jumps then steps",
            [&](std::vector<std::unique_ptr<Stepper>> &stepping, int side, bool byPosition, const NextTargets &next) {
                for (const int phase : {0, 1, 2}) {
                    if (!JumpThenStep(stepping, next(), md5, steps, paceMs, byPosition, phase == 2,
                                      &figures[side][phase]))
                        return false;
                    for (auto &s : stepping)
                        if (!WaitLookAhead(s->Idle)) {
                            std::printf("the look-ahead never finished\n");
                            return false;
                        }
                }
                return true;
            });
        if (!ran)
            return false;
        std::printf("jumps then %d paced steps (%d ms) on %s, %s:\n", steps, paceMs,
                    qPrintable(QFileInfo(file).fileName()), Load().constData());
        const QByteArray several = QByteArray::number(count) + " players";
        // Half a pace readies a picture where the decoder stands, loaded.
        const double ahead = paceMs / 2.0;
        for (int side : {0, 1})
            for (int phase : {0, 1, 2})
                PrintJumpSteps(((side == 0 ? several : QByteArray("one player")) + ", " + phaseNames[phase]).constData(),
                               figures[side][phase], ahead);
        bool fileMet = true;
        int wrong = 0;
        for (const auto &side : figures)
            for (const JumpStepFigures &f : side) {
                fileMet = fileMet && f.Over(100) == 0 && f.Misses(ahead) == 0;
                wrong += f.Wrong;
            }
        const auto misses = [&](int side) {
            long n = 0;
            for (const JumpStepFigures &f : figures[side])
                n += f.Misses(ahead);
            return n;
        };
        const auto slowest = [&](int side) {
            double most = 0;
            for (const JumpStepFigures &f : figures[side])
                most = std::max(most, Percentile(f.Ms, 1.0));
            return most;
        };
        std::printf("  frames not the one asked for: %d\n", wrong);
        std::printf("  budget: no step after a jump over 100 ms, none a miss of the look-ahead's cache that had "
                    "%.0f ms or more for it (%s: median %.1f ms, max %.1f, %ld missed; one alone: median %.1f ms, "
                    "max %.1f, %ld missed): %s; %s\n",
                    ahead, several.constData(), Median(figures[0][0].Ms), slowest(0), misses(0),
                    Median(figures[1][0].Ms), slowest(1), misses(1), fileMet ? "met" : "MISSED", Load().constData());
        met = met && fileMet;
        ok = ok && wrong == 0;
    }
    std::printf("budget: no step after a jump over 100 ms or a miss of the look-ahead's cache on every file: %s; "
                "%s\n", met ? "met" : "MISSED", Load().constData());
    return ok;
}

// ---------------------------------------------------------------- together

// Several players stepping forward together at the pace of a held key (the
// analysis window's players following one another), each once the
// look-ahead after its jump is done, at 40 and at 20 ms; beside them one
// player alone doing the same, the sides taken in turn, a fresh set of
// players each round.
bool Together(const QStringList &files, int count, int rounds, int steps, const QList<QByteArray> &entries)
{
    bool ok = true, met = true;
    const int paces[] = {40, 20};
    for (const QString &file : files) {
        const QList<QByteArray> md5 = StepReference(file, 0);
        const std::vector<int64_t> targets = JumpTargets(file, steps);
        if (md5.isEmpty() || targets.empty())
            return false;
        JumpStepFigures figures[2][2];   // [several or one][pace]
        const bool ran = PlayerRounds(
            file, count, rounds, targets, entries, "steps together",
            [&](std::vector<std::unique_ptr<Stepper>> &stepping, int side, bool byPosition, const NextTargets &next) {
                for (int pace = 0; pace < 2; ++pace)
                    if (!JumpThenStep(stepping, next(), md5, steps, paces[pace], byPosition, true,
                                      &figures[side][pace]))
                        return false;
                return true;
            });
        if (!ran)
            return false;
        std::printf("%d steps together on %s, %s:\n", steps, qPrintable(QFileInfo(file).fileName()),
                    Load().constData());
        const QByteArray several = QByteArray::number(count) + " players";
        bool fileMet = true;
        int wrong = 0;
        for (int pace = 0; pace < 2; ++pace) {
            const QByteArray at = ", " + QByteArray::number(paces[pace]) + " ms";
            PrintJumpSteps((several + at).constData(), figures[0][pace], paces[pace] / 2.0);
            PrintJumpSteps(("one player" + at).constData(), figures[1][pace], paces[pace] / 2.0);
            fileMet = fileMet && figures[0][pace].Over(100) == 0;
            wrong += figures[0][pace].Wrong + figures[1][pace].Wrong;
        }
        std::printf("  frames not the one asked for: %d\n", wrong);
        for (int pace = 0; pace < 2; ++pace)
            std::printf("  budget: %s stepping together at %d ms, none over 100 ms (%s: median %.1f ms, p99 %.1f, "
                        "max %.1f, %ld over; one alone: median %.1f ms, p99 %.1f, max %.1f, %ld over): %s; %s\n",
                        several.constData(), paces[pace], several.constData(), Median(figures[0][pace].Ms),
                        Percentile(figures[0][pace].Ms, 0.99), Percentile(figures[0][pace].Ms, 1.0),
                        figures[0][pace].Over(100), Median(figures[1][pace].Ms),
                        Percentile(figures[1][pace].Ms, 0.99), Percentile(figures[1][pace].Ms, 1.0),
                        figures[1][pace].Over(100), figures[0][pace].Over(100) == 0 ? "met" : "MISSED",
                        Load().constData());
        met = met && fileMet;
        ok = ok && wrong == 0;
    }
    std::printf("budget: players stepping together none over 100 ms on every file: %s; %s\n", met ? "met" : "MISSED",
                Load().constData());
    return ok;
}

// ---------------------------------------------------------------- first jump

// The player's jumps in fresh processes on each file: the first at once
// after opening (as loading an analysis jumps to the first half's start),
// beside the later ones of the same process, and beside a first jump once
// the look-ahead after opening is done.
bool FirstJump(const QStringList &files, int rounds, int threads)
{
    constexpr double FirstJumpBudget = 1.3;
    bool met = true;
    const QString self = QCoreApplication::applicationFilePath();
    for (const QString &file : files) {
        int length = 0;
        std::vector<SeekTarget> targets = SeekTargets(file, &length);
        if (targets.empty())
            return false;
        SeekFigures atOnce, idle, bare;
        // libav alone decoding the same stretches in a fresh process: the floor.
        std::vector<std::pair<const char *, SeekFigures *>> children = {
            {"player-now-child", &atOnce}, {"player-child", &idle}, {"bare-child", &bare}};
        for (int r = 0; r < rounds; ++r) {
            std::rotate(targets.begin(), targets.begin() + 1, targets.end());
            for (const auto &[child, figures] : children) {
                QByteArray out;
                if (!Run(self, {child, file, Encode(targets), QString::number(threads)}, &out))
                    return false;
                figures->Add(out);
            }
            std::rotate(children.begin(), children.begin() + 1, children.end());
            std::printf("round %d on %s: at once after opening first %7.1f ms (cpu %7.1f, faults %6.0f), later "
                        "%7.1f ms (cpu %7.1f, faults %6.0f); once idle first %7.1f ms, later %7.1f ms; libav first "
                        "%7.1f ms, later %7.1f ms; open %.1f ms; %s\n",
                        r + 1, qPrintable(QFileInfo(file).fileName()), atOnce.FirstMs.back(),
                        atOnce.FirstCpu.back(), atOnce.FirstFaults.back(), atOnce.LaterMs.back(),
                        atOnce.LaterCpu.back(), atOnce.LaterFaults.back(), idle.FirstMs.back(),
                        idle.LaterMs.back(), bare.FirstMs.back(), bare.LaterMs.back(), atOnce.OpenMs.back(),
                        Load().constData());
            std::fflush(stdout);
        }
        const double first = Median(atOnce.FirstMs), later = Median(atOnce.LaterMs);
        const double ratio = later > 0 ? first / later : 0;
        std::printf("  %s, jumps %d frames into a GOP, medians of %d rounds: at once after opening first %.1f ms "
                    "(cpu %.1f, %.0f page faults) beside later %.1f ms (cpu %.1f, %.0f page faults): %.2f; once the "
                    "look-ahead after opening is done first %.1f ms, later %.1f ms; open %.1f ms; %s\n",
                    qPrintable(QFileInfo(file).fileName()), length, rounds, first, Median(atOnce.FirstCpu),
                    Median(atOnce.FirstFaults), later, Median(atOnce.LaterCpu), Median(atOnce.LaterFaults), ratio,
                    Median(idle.FirstMs), Median(idle.LaterMs), Median(atOnce.OpenMs), Load().constData());
        std::printf("  the open, to its first picture: at once after opening %.1f ms, once idle %.1f ms, beside "
                    "libav's %.1f ms: %.2f; %s\n",
                    Median(atOnce.OpenMs), Median(idle.OpenMs), Median(bare.OpenMs),
                    Median(bare.OpenMs) > 0 ? Median(atOnce.OpenMs) / Median(bare.OpenMs) : 0.0, Load().constData());
        const double floorFirst = Median(bare.FirstMs), floorLater = Median(bare.LaterMs);
        std::printf("  budget: the first jump at once after opening within 1.3x a later one on %s: %.2f %s (libav "
                    "alone first %.1f ms, later %.1f ms: %.2f; ours/libav first %.2f, later %.2f); %s\n",
                    qPrintable(QFileInfo(file).fileName()), ratio, ratio <= FirstJumpBudget ? "met" : "MISSED", floorFirst,
                    floorLater, floorLater > 0 ? floorFirst / floorLater : 0.0,
                    floorFirst > 0 ? first / floorFirst : 0.0, floorLater > 0 ? later / floorLater : 0.0,
                    Load().constData());
        met = met && ratio <= FirstJumpBudget;
    }
    std::printf("budget: the first jump at once after opening within 1.3x a later one on every file: %s; %s\n",
                met ? "met" : "MISSED", Load().constData());
    return true;
}

// In a fresh process: the player's jumps, as a user makes them, each once
// the look-ahead from the move before is done (from opening, for the
// first); one line per jump as SeekChild's (without the reader's counts: the
// player's reader is its own), the open and the look-ahead after it first.
int PlayerChild(const QString &file, const std::vector<SeekTarget> &targets, int threads, bool atOnce)
{
    VideoPlayer player;
    player.SetDecoderThreads(threads);
    bool idle = false;
    QObject::connect(&player, &VideoPlayer::LookAheadDone, [&] { idle = true; });
    player.SetPlayerFileName(file);
    auto measure = [&](const std::function<bool()> &work) {
        QElapsedTimer wall;
        const double cpu = CpuMs();
        const long faults = MinorFaults();
        wall.start();
        if (!work())
            return false;
        std::printf("%.3f %.3f %ld 0 0\n", wall.nsecsElapsed() / 1e6, CpuMs() - cpu, MinorFaults() - faults);
        return true;
    };
    if (!measure([&] { return player.OpenPlayer(); }))
        return 1;
    // The look-ahead after opening, as a line of its own; none when the
    // first jump comes at once, as loading an analysis makes it.
    if (atOnce ? std::printf("0 0 0 0 0\n") < 0 : !measure([&] { return WaitLookAhead(idle); }))
        return 1;
    for (const SeekTarget &t : targets) {
        if (!(atOnce && &t == &targets.front()) && !WaitLookAhead(idle))
            return 1;
        idle = false;
        if (!measure([&] {
                player.SetPlayerFramePosition(t.Frame);
                return WaitShown(player, t.Frame);
            }))
            return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- stalls

// A thread of the process asleep 5 ms at a time: how late it wakes is the
// machine's own scheduling delay at this load, the peer of a step's wait.
// Beside it another maps and lets go of 8 MB each 5 ms, as an allocation
// of a picture's size does: how long that takes shows a wait on the
// process's memory map, which every thread that maps memory shares.
// A span of time on the steady clock, in milliseconds.
struct Span {
    double From = 0, To = 0;
    bool Overlaps(const Span &other) const { return From < other.To && other.From < To; }
};

double SteadyMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class Heartbeat
{
public:
    // Sleeps woken, and mappings taking, this long or more mark their span.
    static constexpr double SlowMs = 25;

    Heartbeat()
    {
        late_.reserve(1 << 17);
        mapMs_.reserve(1 << 17);
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                const double from = SteadyMs();
                QThread::msleep(5);
                const double to = SteadyMs();
                late_.push_back(std::max(0.0, to - from - 5));
                if (late_.back() >= SlowMs)
                    lateSpans_.push_back({from + 5, to});
            }
        });
        mapping_ = std::thread([this] {
            constexpr size_t bytes = size_t(8) << 20;
            while (!stop_.load()) {
                const double from = SteadyMs();
                void *m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                if (m != MAP_FAILED)
                    munmap(m, bytes);
                const double to = SteadyMs();
                mapMs_.push_back(to - from);
                if (mapMs_.back() >= SlowMs)
                    mapSpans_.push_back({from, to});
                QThread::msleep(5);
            }
        });
    }
    ~Heartbeat() { Stop(); }
    const std::vector<double> &Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (mapping_.joinable())
            mapping_.join();
        return late_;
    }
    // Once stopped: how long each mapping and letting go took.
    const std::vector<double> &MapMs() const { return mapMs_; }
    // Once stopped: when the sleeping thread was kept waiting past its
    // wake-up SlowMs or more (the machine's delay), and when a mapping took
    // that long (the process's memory map held).
    const std::vector<Span> &LateSpans() const { return lateSpans_; }
    const std::vector<Span> &MapSpans() const { return mapSpans_; }

private:
    std::atomic<bool> stop_ {false};
    std::thread thread_, mapping_;
    std::vector<double> late_, mapMs_;
    std::vector<Span> lateSpans_, mapSpans_;
};

// One player rocking by a frame (forward, back) where its look-ahead has
// readied both frames, each step timed until shown and marked when it came
// from the look-ahead's cache, while several other players in the process
// step back through long GOPs and jump now and then (their look-ahead
// decodes, grows and lets go of caches and buffers: the work that made the
// whole process stall). Beside them a thread asleep 5 ms at a time, the
// machine's own delay. Budget: no step served from the cache over 50 ms.
bool Stalls(const QString &file, int count, int steps, int paceMs)
{
    std::vector<std::unique_ptr<Stepper>> busy;
    for (int i = 0; i < count; ++i)
        if (!AddStepper(file, &busy))
            return false;
    Stepper probe;
    QObject::connect(&probe.Player, &VideoPlayer::LookAheadDone, [&] { probe.Idle = true; });
    probe.Player.SetPlayerFileName(file);
    if (!probe.Player.OpenPlayer()) {
        std::printf("%s\n", qPrintable(probe.Player.LastError()));
        return false;
    }
    const int64_t frames = probe.Player.PlayerFrameCount();
    const std::vector<int64_t> targets = JumpTargets(file, 10);
    if (targets.size() < 3)
        return false;
    // The busy ones step back from the end of GOPs of their own.
    std::vector<int64_t> at;
    for (size_t i = 0; i < busy.size(); ++i) {
        at.push_back(std::min(frames - 2, targets[(i + 1) % targets.size()] + 150));
        busy[i]->Player.SetPlayerFramePosition(at.back());
    }
    const int64_t home = targets.front();
    probe.Idle = false;
    probe.Player.SetPlayerFramePosition(home);
    if (!WaitShown(probe.Player, home) || !WaitLookAhead(probe.Idle))
        return false;
    // Its look-ahead readies the frame after; one step there and back
    // readies the one before as well.
    std::vector<double> ms, missedMs;
    std::vector<Span> slow;   // the steps served from the cache over 50 ms
    long missed = 0;
    Heartbeat heartbeat;
    int64_t probeAt = home;
    for (int k = 0; k < steps; ++k) {
        for (size_t i = 0; i < busy.size(); ++i) {
            Stepper &b = *busy[i];
            if (b.Player.ShownFrameNumber() != at[i])
                continue;   // still on its way
            at[i] = k % 120 == 119 ? std::min(frames - 2, targets[size_t(k + int(i)) % targets.size()] + 200)
                                   : std::max<int64_t>(2, at[i] - 1);
            b.Player.SetPlayerFramePosition(at[i]);
        }
        const int64_t next = probeAt == home ? home + 1 : home;
        QElapsedTimer wall;
        wall.start();
        const double began = SteadyMs();
        const int64_t fromCache = probe.Player.MovesFromCache();
        probe.Player.SetPlayerFramePosition(next);
        if (!WaitShown(probe.Player, next))
            return false;
        const double t = wall.nsecsElapsed() / 1e6;
        probeAt = next;
        if (probe.Player.MovesFromCache() != fromCache) {
            ms.push_back(t);
            if (t > 50)
                slow.push_back({began, began + t});
        } else {
            ++missed;
            missedMs.push_back(t);
        }
        Pace(wall, paceMs);
        if ((k + 1) % 250 == 0) {
            std::printf("%d steps (%s)\n", k + 1, Load().constData());
            std::fflush(stdout);
        }
    }
    const std::vector<double> late = heartbeat.Stop();
    const long over = std::count_if(ms.begin(), ms.end(), [](double t) { return t > 50; });
    std::printf("%d steps rocking by a frame from the cache beside %d players stepping back on %s, %s:\n", steps, count,
                qPrintable(QFileInfo(file).fileName()), Load().constData());
    std::printf("  served from the cache %5zu  median %7.2f ms  p99 %7.2f  p99.9 %7.2f  max %7.2f  over 50 ms %ld; %s\n",
                ms.size(), Median(ms), Percentile(ms, 0.99), Percentile(ms, 0.999), Percentile(ms, 1.0), over,
                Load().constData());
    std::printf("  not from the cache %5ld  max %7.2f ms\n", missed, Percentile(missedMs, 1.0));
    std::printf("  peer: a thread asleep 5 ms at a time, %zu wakes late by median %.2f ms  p99 %.2f  p99.9 %.2f  max "
                "%.2f; %s\n",
                late.size(), Median(late), Percentile(late, 0.99), Percentile(late, 0.999), Percentile(late, 1.0),
                Load().constData());
    const std::vector<double> &maps = heartbeat.MapMs();
    std::printf("  8 MB mapped and let go each 5 ms, %zu times: median %.2f ms  p99 %.2f  p99.9 %.2f  max %.2f; %s\n",
                maps.size(), Median(maps), Percentile(maps, 0.99), Percentile(maps, 0.999), Percentile(maps, 1.0),
                Load().constData());
    // Where a slow step overlaps the sleeping thread's late wake-up, the
    // machine kept the process waiting; where it overlaps only a slow
    // mapping, the process's memory map was held; where neither, something
    // of the process's own held the step.
    auto overlapsAny = [](const Span &step, const std::vector<Span> &spans) {
        return std::any_of(spans.begin(), spans.end(), [&](const Span &s) { return s.Overlaps(step); });
    };
    long machine = 0, mapLock = 0;
    for (const Span &step : slow) {
        if (overlapsAny(step, heartbeat.LateSpans()))
            ++machine;
        else if (overlapsAny(step, heartbeat.MapSpans()))
            ++mapLock;
    }
    std::printf("  of the %ld over 50 ms: %ld while the sleeping thread woke %.0f ms or more late, %ld (else) while "
                "a mapping took %.0f ms or more, %ld beside neither; %s\n",
                over, machine, Heartbeat::SlowMs, mapLock, Heartbeat::SlowMs, long(slow.size()) - machine - mapLock,
                Load().constData());
    double load[3] = {};
    const bool inRange = getloadavg(load, 3) > 0 && load[0] <= 2 * QThread::idealThreadCount();
    std::printf("  budget: no step served from the cache over 50 ms at load <= 2x the cores: %s; %s\n",
                over == 0 ? "met" : inRange ? "MISSED" : "missed (load above 2x the cores)", Load().constData());
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: engine_bench [-file FILE] [-videos DIR] [-rounds N] [-steps N] [-pace MS] "
                         "[-threads N] [-players N] [-peer-back N] [-pattern RRL,...] [-entry step,position] [-from-key N] "
                         "seeks|steps|rocking|afterjump|firstjump|oneway|together|stalls|all\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    const QByteArray child = argc == 5 ? QByteArray(argv[1]) : QByteArray();
    if (child == "seek-child" || child == "cold-child" || child == "bare-child") {
        const std::vector<SeekTarget> targets = Decode(QString::fromLatin1(argv[3]));
        const int threads = std::atoi(argv[4]);
        const QString file = QString::fromLocal8Bit(argv[2]);
        return child == "bare-child" ? BareChild(file, targets, threads)
                                     : SeekChild(file, targets, threads, child == "seek-child");
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    if (child == "player-child" || child == "player-now-child")
        return PlayerChild(QString::fromLocal8Bit(argv[2]), Decode(QString::fromLatin1(argv[3])), std::atoi(argv[4]),
                           child == "player-now-child");
    QString file, videos;
    int rounds = 7, steps = 1000, pace = 40, threads = 0, peerBack = 60, players = 4;
    int rockingSteps = 0;
    QList<QByteArray> patterns = {"RRL", "LLR", "RL", "RRLRLLR", "RRLR"};
    QList<QByteArray> entries = {"step", "position"};
    QByteArray what;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "-file" && i + 1 < argc)
            file = QString::fromLocal8Bit(argv[++i]);
        else if (a == "-videos" && i + 1 < argc)
            videos = QString::fromLocal8Bit(argv[++i]);
        else if (a == "-players" && i + 1 < argc)
            players = std::max(2, std::atoi(argv[++i]));
        else if (a == "-rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "-steps" && i + 1 < argc)
            steps = rockingSteps = std::max(1, std::atoi(argv[++i]));
        else if (a == "-pattern" && i + 1 < argc)
            patterns = QByteArray(argv[++i]).toUpper().split(',');
        else if (a == "-entry" && i + 1 < argc)
            entries = QByteArray(argv[++i]).toLower().split(',');
        else if (a == "-pace" && i + 1 < argc)
            pace = std::max(0, std::atoi(argv[++i]));
        else if (a == "-threads" && i + 1 < argc)
            threads = std::max(0, std::atoi(argv[++i]));
        else if (a == "-from-key" && i + 1 < argc)
            FromKey = std::max(0, std::atoi(argv[++i]));
        else if (a == "-peer-back" && i + 1 < argc)
            peerBack = std::max(0, std::atoi(argv[++i]));
        else if (what.isEmpty()
                 && (a == "seeks" || a == "steps" || a == "rocking" || a == "afterjump" || a == "firstjump"
                     || a == "oneway" || a == "together" || a == "stalls" || a == "all"))
            what = a;
        else
            return Usage();
    }
    if (ShortRun()) {
        rounds = 1;
        steps = rockingSteps = 30;
        patterns = {"RRL"};
        entries = {"step"};
        if (what.isEmpty())
            what = "all";
    }
    if (what.isEmpty())
        return Usage();
    for (const QByteArray &p : patterns)
        if (p.isEmpty() || p.count('R') + p.count('L') != p.size())
            return Usage();
    for (const QByteArray &e : entries)
        if (e != "step" && e != "position")
            return Usage();
    const bool everyFile = what == "afterjump" || what == "firstjump" || what == "oneway" || what == "together";
    QTemporaryDir dir;
    if (videos.isEmpty())
        videos = dir.path();
    QDir().mkpath(videos);
    // The modes measured on every file take the one named, else all four.
    QStringList files;
    if (!file.isEmpty())
        files << file;
    for (const BenchVideo &video : BenchVideos()) {
        if (!file.isEmpty() || (&video != &BenchVideos().front() && !everyFile))
            break;
        QString path;
        if (!MakeVideo(video, videos, &path))
            return 1;
        files << path;
    }
    file = files.front();
    double load[3] = {};
    if (getloadavg(load, 3) > 0)
        std::printf("load average %.2f %.2f %.2f on %d cores\n", load[0], load[1], load[2],
                    QThread::idealThreadCount());
    bool ok = true;
    if (what == "seeks" || what == "all")
        ok = Seeks(file, rounds, threads) && ok;
    if (what == "steps" || what == "all")
        ok = Steps(file, steps, pace, peerBack) && ok;
    if (what == "rocking" || what == "all")
        ok = Rocking(file, rockingSteps > 0 ? rockingSteps : 300, pace, patterns, entries) && ok;
    // The short form runs every measure once, on the first file alone.
    const bool every = ShortRun() && what == "all";
    if (what == "afterjump" || every)
        ok = AfterJump(files, players, rounds, rockingSteps > 0 ? rockingSteps : 16, pace, entries) && ok;
    if (what == "firstjump" || every)
        ok = FirstJump(files, rounds, threads) && ok;
    if (what == "oneway" || every)
        ok = OneWay(files, rockingSteps > 0 ? rockingSteps : 300, pace, entries) && ok;
    if (what == "together" || every)
        ok = Together(files, players, std::min(rounds, 3), rockingSteps > 0 ? rockingSteps : 100, entries) && ok;
    if (what == "stalls")
        ok = Stalls(file, players, rockingSteps > 0 ? rockingSteps : 1500, pace) && ok;
    return ok ? 0 : 1;
}
