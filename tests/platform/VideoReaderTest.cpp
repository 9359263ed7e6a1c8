// Exact seeking and stepping compared with ffmpeg's own decode, per format.
#include "TestSupport.h"
#include "VideoSamples.h"

#include "platform/video/FrameConverter.h"
#include "platform/video/StepPolicy.h"
#include "platform/video/VideoReader.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <memory>
#include <random>
#include <set>

namespace {

class ReaderFormats : public ::testing::TestWithParam<VideoSample>
{
};

// First, last, the frames around every third keyframe and some at random,
// asked for in a shuffled order so seeks go both ways.
std::vector<int64_t> FramesToCheck(const VideoReader &reader)
{
    const int64_t count = reader.Info().FrameCount;
    std::vector<int64_t> frames{1, 2, count, count - 1};
    const auto &keys = reader.Index().KeyFrames();
    for (size_t i = 1; i < keys.size(); i += 3)
        for (int64_t d : {-1, 0, 1})
            frames.push_back(keys[i].Number + d);
    std::mt19937 random(7);
    for (int i = 0; i < 8; ++i)
        frames.push_back(1 + int64_t(random() % count));
    std::shuffle(frames.begin(), frames.end(), random);
    return frames;
}

// The mapping of this process holding `address`, as /proc/self/smaps tells
// it: where it starts, and its flags ("hg": advised to be backed by huge
// pages). Start 0 when none holds it.
struct MappingInfo {
    uintptr_t Start = 0;
    QList<QByteArray> Flags;
};

MappingInfo MappingOf(const void *address)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    MappingInfo found;
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        bool startOk = false, endOk = false;
        const uintptr_t start = dash > 0 && space > dash ? line.left(dash).toULongLong(&startOk, 16) : 0;
        const uintptr_t end = startOk ? line.mid(dash + 1, space - dash - 1).toULongLong(&endOk, 16) : 0;
        if (startOk && endOk) {
            inside = start <= at && at < end;
            if (inside)
                found.Start = start;
        } else if (inside && line.startsWith("VmFlags:")) {
            found.Flags = line.mid(8).simplified().split(' ');
        }
    }
    return found;
}

// The decoder buffers jumps deep into GOPs make, each jump checked against
// ffmpeg's picture: the first jump's, and the most a later one made.
struct JumpBuffers {
    int64_t First = 0;
    int64_t Later = 0;
};

JumpBuffers MakeJumps(VideoReader &reader, const QStringList &reference)
{
    std::vector<int64_t> made{reader.BuffersMade()};
    for (int64_t n : {180, 80, 280, 120}) {
        const DecodedFrame f = reader.ReadFrame(n);
        EXPECT_EQ(f.Number, n);
        EXPECT_EQ(VideoReader::PictureMd5(f.Picture.get()), reference[n - 1].toLatin1()) << n;
        made.push_back(reader.BuffersMade());
    }
    JumpBuffers jumps;
    jumps.First = made[1] - made[0];
    for (size_t i = 2; i < made.size(); ++i)
        jumps.Later = std::max(jumps.Later, made[i] - made[i - 1]);
    return jumps;
}

} // namespace

TEST_P(ReaderFormats, SeeksAndStepsGiveFfmpegsPictures)
{
    const QString path = SamplePath(GetParam());
    ASSERT_FALSE(path.isEmpty()) << "ffmpeg could not make " << GetParam().Name;
    const QStringList reference = ReferenceMd5(path);
    VideoReader reader;
    QString error;
    ASSERT_TRUE(reader.Open(path, &error)) << error.toStdString();
    const VideoInfo &info = reader.Info();
    ASSERT_EQ(info.FrameCount, reference.size());
    EXPECT_EQ(info.Width, 320);
    EXPECT_EQ(info.Height, 240);
    EXPECT_NEAR(info.FrameRate, 25.0, 1e-9);
    EXPECT_EQ(info.HasAudio, GetParam().Audio);
    EXPECT_EQ(info.Interlaced, QByteArray(GetParam().Name).startsWith("interlaced"));

    // With room for the whole video, and with room for a few pictures only,
    // so that a jump keeps a few and leaves out the unreferenced pictures
    // that lead up to them.
    const int64_t pictureBytes = 320 * 240 * 3 / 2;
    for (const int64_t cap : {reader.Cache().Cap(), 6 * pictureBytes}) {
        reader.SetCacheCap(cap);
        for (int64_t n : FramesToCheck(reader)) {
            const DecodedFrame f = reader.ReadFrame(n);
            ASSERT_TRUE(f) << "frame " << n;
            ASSERT_EQ(f.Number, n);
            EXPECT_EQ(VideoReader::PictureMd5(f.Picture.get()).toStdString(), reference[n - 1].toStdString())
                << GetParam().Name << " frame " << n << " cache " << cap;
        }
    }
    // Out of range: below 1 is frame 1, past the end the last frame.
    EXPECT_EQ(reader.ReadFrame(-5).Number, 1);
    EXPECT_EQ(reader.ReadFrame(0).Number, 1);
    EXPECT_EQ(reader.ReadFrame(info.FrameCount + 50).Number, info.FrameCount);

    // Back across a keyframe and forward again: the same pictures both ways.
    const int64_t start = std::min<int64_t>(info.FrameCount, 40);
    reader.ReadFrame(start);
    for (int64_t n = start - 1; n >= start - 20; --n) {
        const DecodedFrame f = reader.ReadPrevious();
        ASSERT_EQ(f.Number, n);
        EXPECT_EQ(VideoReader::PictureMd5(f.Picture.get()), reference[n - 1].toLatin1()) << "back to " << n;
    }
    for (int64_t n = start - 19; n <= start + 5; ++n) {
        const DecodedFrame f = reader.ReadNext();
        ASSERT_EQ(f.Number, n);
        EXPECT_EQ(VideoReader::PictureMd5(f.Picture.get()), reference[n - 1].toLatin1()) << "forward to " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Video, ReaderFormats, ::testing::ValuesIn(VideoSamples()),
                         [](const auto &info) {
                             std::string name = info.param.Name;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !isalnum(c); }, '_');
                             return name;
                         });

// Reads with less work (playing behind its clock) leave out the pictures on
// the way that nothing refers to: fewer pictures decoded for the same frame.
// A picture that must be whole is exact; one decoded without its loop
// filter is marked, never cached, and gone once the pictures decoded with
// less work are dropped, so that the next read of it is exact again.
TEST(VideoReader, LoweredWorkLeavesOutUnreferencedPicturesAndKeepsWhatMustBeExact)
{
    const QString path = SamplePath("h264_bframes.mp4");
    const QStringList md5 = ReferenceMd5(path);
    ASSERT_GE(md5.size(), 100);
    struct Case {
        qint64 From, To;
    };
    // Reads on from where the decoder stands, as playing reads (keyframes
    // every 12 frames, at 1, 13, 25...), one picture at a time in the
    // decoder: a decoder of several threads has taken the packets of the
    // next few pictures before the read begins.
    for (const Case c : {Case{13, 36}, Case{13, 24}, Case{2, 12}}) {
        SCOPED_TRACE(QStringLiteral("%1 to %2").arg(c.From).arg(c.To).toStdString());
        auto decodedFor = [&](bool lowered, bool whole, QByteArray *shown, bool *marked) {
            VideoReader reader;
            reader.SetDecoderThreads(1);
            EXPECT_TRUE(reader.Open(path));
            EXPECT_TRUE(reader.ReadFrame(c.From));
            const int64_t before = reader.PicturesDecoded();
            reader.SetLoweredWork(lowered, whole);
            const DecodedFrame got = reader.ReadFrame(c.To);
            reader.SetLoweredWork(false);
            EXPECT_EQ(got.Number, c.To);
            *shown = got ? VideoReader::PictureMd5(got.Picture.get()) : QByteArray();
            *marked = reader.MayBeLowered(c.To);
            if (lowered && !whole) {
                EXPECT_FALSE(reader.Cache().Contains(c.To)) << "a picture decoded with less work was cached";
                reader.DropLoweredPictures();
                EXPECT_FALSE(reader.MayBeLowered(c.To));
                const DecodedFrame again = reader.ReadFrame(c.To);
                EXPECT_EQ(again.Number, c.To);
                EXPECT_EQ(again ? VideoReader::PictureMd5(again.Picture.get()) : QByteArray(), md5[c.To - 1].toLatin1())
                    << "read again after the drop";
            }
            return reader.PicturesDecoded() - before;
        };
        QByteArray full, whole, filtered;
        bool fullMarked = true, wholeMarked = true, filteredMarked = false;
        const int64_t all = decodedFor(false, false, &full, &fullMarked);
        const int64_t fewer = decodedFor(true, true, &whole, &wholeMarked);
        decodedFor(true, false, &filtered, &filteredMarked);
        EXPECT_EQ(full, md5[c.To - 1].toLatin1());
        EXPECT_EQ(whole, md5[c.To - 1].toLatin1()) << "a picture that must be whole";
        EXPECT_LT(fewer, all) << "the unreferenced pictures on the way were decoded";
        EXPECT_FALSE(fullMarked);
        EXPECT_FALSE(wholeMarked);
        EXPECT_TRUE(filteredMarked) << "a picture decoded without its loop filter is not marked";
    }
}

TEST(VideoReader, ConstantRateMp4IsIndexedFromItsSampleTable)
{
    // Without reading the file through; an open GOP or a variable rate needs
    // the full read, and both give the same exact frames (above).
    const std::pair<const char *, bool> cases[] = {
        {"h264_bframes.mp4", true}, {"with_audio.mp4", true}, {"open_gop.mp4", false}, {"vfr.mp4", false},
        {"camera.ts", false}};
    for (const auto &[name, fromTable] : cases) {
        VideoReader reader;
        ASSERT_TRUE(reader.Open(SamplePath(name))) << name;
        EXPECT_EQ(reader.IndexFromContainer(), fromTable) << name;
        EXPECT_EQ(reader.Info().FrameCount, ReferenceMd5(SamplePath(name)).size()) << name;
    }
}

TEST(VideoReader, CacheStaysWithinItsCap)
{
    VideoReader reader;
    ASSERT_TRUE(reader.Open(SamplePath("camera.ts")));
    const int64_t frameBytes = 320 * 240 * 3 / 2;
    reader.SetCacheCap(5 * frameBytes);
    reader.ReadFrame(15);    // keeps what it decodes just before, as the cache holds it
    EXPECT_LE(reader.Cache().Bytes(), 5 * frameBytes);
    reader.ReadPrevious();
    reader.ReadPrevious();   // past those: decodes the GOP again, keeping what the cache holds
    EXPECT_LE(reader.Cache().Bytes(), 5 * frameBytes);
    EXPECT_TRUE(reader.Cache().Contains(12));    // kept near the position
    EXPECT_FALSE(reader.Cache().Contains(1));
    reader.SetCachingMode(CachingMode::None);
    reader.ReadFrame(50);
    EXPECT_EQ(reader.Cache().Size(), 0u);
}

TEST(FrameCache, PicturesItLetsGoAreFreedWithItsLockLetGo)
{
    // Freeing a picture gives its memory back to the decoder's pool or to
    // the system, which may wait on the process's memory map for as long as
    // another thread holds it; the player's own thread looks pictures up in
    // the cache meanwhile (a step shown from it), and must not wait on that.
    // Each way the cache lets pictures go frees them once its lock is let
    // go: a look-up made from another thread while one is freed is answered
    // at once.
    const struct {
        const char *Way;
        std::function<void(FrameCache &, const FramePtr &another)> LetGo;
    } ways[] = {
        {"a picture put beyond the cap", [](FrameCache &c, const FramePtr &another) { c.Put(4, another, 4); }},
        {"trimmed to a lower cap", [](FrameCache &c, const FramePtr &) { c.SetCap(1); c.Trim(1); }},
        {"dropped after a frame", [](FrameCache &c, const FramePtr &) { c.DropAfter(1); }},
        {"cleared", [](FrameCache &c, const FramePtr &) { c.Clear(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.Way);
        FrameCache cache(3 * 320 * 240 * 3 / 2);
        int freed = 0, answered = 0;
        std::vector<std::thread> lookUps;
        const auto joinLookUps = [&] {
            for (std::thread &t : lookUps)
                t.join();
            lookUps.clear();
        };
        auto picture = [&] {
            AVFrame *f = av_frame_alloc();
            f->format = AV_PIX_FMT_YUV420P;
            f->width = 320;
            f->height = 240;
            return FramePtr(f, [&](AVFrame *gone) {
                ++freed;
                auto done = std::make_shared<std::promise<void>>();
                std::future<void> answer = done->get_future();
                lookUps.emplace_back([&cache, done] {
                    cache.Contains(1);
                    done->set_value();
                });
                // Answered at once when the lock is free; held, never while
                // this waits (the look-up ends once the cache lets it go).
                if (answer.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
                    ++answered;
                av_frame_free(&gone);
            });
        };
        for (int64_t n = 1; n <= 3; ++n)
            cache.Put(n, picture(), 1);
        way.LetGo(cache, picture());
        joinLookUps();
        EXPECT_GT(freed, 0);
        EXPECT_EQ(answered, freed);
        cache.Clear();   // before the cache goes: the deleters look it up
        joinLookUps();
    }
}

TEST(VideoReader, PrefetchKeepsTheFramesBeforeThePosition)
{
    const QStringList reference = ReferenceMd5(SamplePath("camera.ts"));
    VideoReader reader;
    ASSERT_TRUE(reader.Open(SamplePath("camera.ts")));
    ASSERT_TRUE(reader.ReadFrame(80));
    // A cancelled prefetch stops and leaves the reader exact.
    EXPECT_FALSE(reader.PrefetchBefore(80, 40, [] { return true; }));
    EXPECT_EQ(VideoReader::PictureMd5(reader.ReadFrame(61).Picture.get()), reference[60].toLatin1());
    ASSERT_TRUE(reader.ReadFrame(80));
    EXPECT_TRUE(reader.PrefetchBefore(80, 40));
    for (int64_t n = 40; n < 80; ++n)
        EXPECT_TRUE(reader.Cache().Contains(n)) << n;
    EXPECT_EQ(reader.Position(), 80);   // the position is not moved
    for (int64_t n = 79; n >= 40; --n) {
        const DecodedFrame f = reader.ReadPrevious();
        ASSERT_EQ(f.Number, n);
        EXPECT_EQ(VideoReader::PictureMd5(f.Picture.get()), reference[n - 1].toLatin1()) << n;
    }
}

TEST(VideoReader, BadFilesFailWithAMessage)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.mp4");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a video\n");
    f.close();

    // An MP4 cut in half loses its index at the end.
    const QByteArray whole = ReadAll(SamplePath("h264_bframes.mp4"));
    const QString cut = dir.filePath("cut.mp4");
    QFile c(cut);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(whole.left(whole.size() / 2));
    c.close();

    for (const QString &path : {dir.filePath("missing.mp4"), text, cut}) {
        VideoReader reader;
        QString error;
        EXPECT_FALSE(reader.Open(path, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_FALSE(reader.ReadFrame(1));
    }
}

TEST(VideoReader, TruncatedStreamPlaysToItsLastGoodFrame)
{
    // A camera stream cut short mid-packet still opens; its count is what
    // can really be decoded, and reading the end never hangs.
    QTemporaryDir dir;
    const QByteArray whole = ReadAll(SamplePath("camera.ts"));
    const QString cut = dir.filePath("cut.ts");
    QFile c(cut);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(whole.left(whole.size() * 6 / 10 + 77));
    c.close();
    const QStringList reference = ReferenceMd5(SamplePath("camera.ts"));

    VideoReader reader;
    ASSERT_TRUE(reader.Open(cut));
    const int64_t count = reader.Info().FrameCount;
    EXPECT_GT(count, 30);
    EXPECT_LT(count, reference.size());
    const DecodedFrame last = reader.ReadFrame(count);
    ASSERT_TRUE(last);
    EXPECT_LE(last.Number, count);
    const DecodedFrame middle = reader.ReadFrame(20);
    EXPECT_EQ(VideoReader::PictureMd5(middle.Picture.get()), reference[19].toLatin1());
}

TEST(VideoReader, ReadingThroughReportsProgressAndCanBeCancelled)
{
    const QString path = LongCameraSamplePath();
    ASSERT_FALSE(path.isEmpty());
    QList<int> percents;
    OpenMonitor monitor;
    monitor.Progress = [&](int percent) { percents << percent; };
    VideoReader reader;
    ASSERT_TRUE(reader.Open(path, nullptr, monitor));
    EXPECT_EQ(reader.Info().FrameCount, 1500);
    EXPECT_GT(percents.size(), 20);
    EXPECT_TRUE(StrictlyIncreasing(percents)) << percents.size();
    EXPECT_EQ(percents.last(), 100);

    // Given up a third of the way: a clear failure and nothing left open.
    percents.clear();
    monitor.Cancelled = [&] { return !percents.isEmpty() && percents.last() >= 30; };
    QString error;
    EXPECT_FALSE(reader.Open(path, &error, monitor));
    EXPECT_TRUE(error.contains("cancelled")) << error.toStdString();
    EXPECT_FALSE(reader.IsOpen());
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_LT(percents.last(), 50);
    // The next open of the same file is whole and exact.
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(VideoReader::PictureMd5(reader.ReadFrame(700).Picture.get()), ReferenceMd5(path)[699].toLatin1());

    // An MP4 indexed from its sample table is not read through.
    percents.clear();
    ASSERT_TRUE(reader.Open(SamplePath("h264_bframes.mp4"), nullptr, monitor));
    EXPECT_TRUE(percents.isEmpty());
}

TEST(VideoReader, SteppingBackTheLookAheadKeepsUpAcrossGops)
{
    // A user stepping back faster than a GOP decodes: between two steps the
    // look-ahead may decode only a few pictures, and must still have every
    // frame ready by the time it is asked for, across GOP boundaries, with
    // a cache of a few pictures. Each frame is the one asked for.
    const QString path = LongGopSamplePath();
    ASSERT_FALSE(path.isEmpty());
    const QStringList reference = ReferenceMd5(path);
    VideoReader reader;
    ASSERT_TRUE(reader.Open(path));
    ASSERT_EQ(reader.Info().FrameCount, 300);
    ASSERT_EQ(reader.Index().KeyFrames().size(), 3u);
    reader.SetCacheCap(24 * 320 * 240 * 3 / 2);
    const int64_t start = 280;
    ASSERT_TRUE(reader.ReadFrame(start));
    EXPECT_TRUE(reader.PrefetchBefore(start, INT64_MAX));   // paused after the jump
    const int64_t perStep = 8;
    int misses = 0;
    for (int64_t n = start - 1; n >= 20; --n) {
        const int64_t decoded = reader.PicturesDecoded();
        reader.PrefetchBefore(n + 1, INT64_MAX, [&] { return reader.PicturesDecoded() >= decoded + perStep; }, true);
        if (!reader.Cache().Contains(n))
            ++misses;
        const DecodedFrame f = reader.ReadFrame(n, true, StandIn::Before);
        ASSERT_EQ(f.Number, n);
        ASSERT_EQ(VideoReader::PictureMd5(f.Picture.get()), reference[n - 1].toLatin1()) << n;
    }
    EXPECT_EQ(misses, 0);
    EXPECT_LE(reader.Cache().Bytes(), reader.Cache().Cap());
    // Forward again from there, then a jump: still exact.
    for (int64_t n = 20; n <= 40; ++n)
        ASSERT_EQ(VideoReader::PictureMd5(reader.ReadFrame(n).Picture.get()), reference[n - 1].toLatin1()) << n;
    EXPECT_EQ(VideoReader::PictureMd5(reader.ReadFrame(250).Picture.get()), reference[249].toLatin1());
}

TEST(VideoReader, PicturesStayIntactWhileHeldAndOutliveTheReader)
{
    // Decoder buffers are reused once their picture is let go, never while
    // anyone still holds it, and a picture held when the file closes stays.
    const QString path = SamplePath("h264_bframes.mp4");
    const QStringList reference = ReferenceMd5(path);
    std::vector<DecodedFrame> held;
    {
        VideoReader reader;
        ASSERT_TRUE(reader.Open(path));
        reader.SetCachingMode(CachingMode::None);
        for (int64_t n = 1; n <= 30; ++n)
            held.push_back(reader.ReadFrame(n));
        for (int64_t n : {90, 45, 70, 12})   // decoding on, into buffers let go meanwhile
            EXPECT_EQ(VideoReader::PictureMd5(reader.ReadFrame(n).Picture.get()), reference[n - 1].toLatin1());
        std::set<const uint8_t *> planes;
        for (const DecodedFrame &f : held)
            EXPECT_TRUE(planes.insert(f.Picture->data[0]).second) << "frame " << f.Number << " shares a buffer";
    }
    for (const DecodedFrame &f : held)
        EXPECT_EQ(VideoReader::PictureMd5(f.Picture.get()), reference[f.Number - 1].toLatin1()) << f.Number;
}

TEST(VideoReader, PicturesAreCutSeveralToAMappingLaidOutForHugePages)
{
    // Fresh memory costs the kernel a fault for each page on its first
    // write: decoded pictures are cut, several to a mapping, from memory
    // that starts on a huge page and is advised to be backed by them, so
    // that where the system grants huge pages a first seek after opening
    // pays a few faults for its pictures rather than hundreds for each.
    if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        GTEST_SKIP() << "this system has no huge pages";
    const QString path = SamplePath("h264_bframes.mp4");
    VideoReader reader;
    ASSERT_TRUE(reader.Open(path));
    reader.SetCachingMode(CachingMode::None);
    std::vector<DecodedFrame> held;
    for (int64_t n = 1; n <= 40; ++n)
        held.push_back(reader.ReadFrame(n));
    std::set<uintptr_t> mappings;
    for (const DecodedFrame &f : held) {
        const MappingInfo mapping = MappingOf(f.Picture->data[0]);
        ASSERT_NE(mapping.Start, 0u) << f.Number;
        EXPECT_EQ(mapping.Start % (2u << 20), 0u) << f.Number;
        EXPECT_TRUE(mapping.Flags.contains("hg")) << f.Number << ' ' << mapping.Flags.join(' ').toStdString();
        mappings.insert(mapping.Start);
    }
    EXPECT_LE(mappings.size(), held.size() / 4);
}

TEST(VideoReader, AConverterKeepingItsImagesWritesOnlyIntoOnesLetGo)
{
    // A player's converter writes each picture into an image it made before
    // and no one holds any more, not into fresh memory; an image still held
    // (on screen, captured) is never written into and keeps its picture.
    VideoReader reader;
    ASSERT_TRUE(reader.Open(SamplePath("h264_bframes.mp4")));
    FrameConverter converter;
    converter.KeepImages(2);
    const QImage first = converter.ToImage(reader.ReadFrame(10).Picture.get(), {});
    const QImage firstCopy = first.copy();
    const uchar *firstBits = first.constBits();
    QImage second = converter.ToImage(reader.ReadFrame(50).Picture.get(), {});
    const uchar *secondBits = second.constBits();
    EXPECT_NE(secondBits, firstBits);
    second = QImage();   // let go
    const QImage third = converter.ToImage(reader.ReadFrame(90).Picture.get(), {});
    EXPECT_EQ(third.constBits(), secondBits);
    EXPECT_EQ(third, converter.ToImage(reader.ReadFrame(90).Picture.get(), {}).copy());
    EXPECT_EQ(first, firstCopy);
    EXPECT_EQ(first.constBits(), firstBits);
}

TEST(VideoReader, AWarmUpWhileIdleMakesTheMemoryTheFirstSeekWouldMake)
{
    // A decoder makes much of its memory on the first seek after its first
    // pictures, which made the first seek in a process cost up to three
    // times a later one. Warmed up while idle after opening, a reader's
    // first seek deep into a GOP makes no more buffers than a later one, and
    // the frames after the position are ready meanwhile; a warm-up is done
    // once, taken up again when cancelled, and not needed by a reader whose
    // own seeks have done as much.
    const QString path = LongGopSamplePath();
    const QStringList reference = ReferenceMd5(path);
    VideoReader unwarmed, warmed;
    for (VideoReader *r : {&unwarmed, &warmed}) {
        r->SetDecoderThreads(4);
        ASSERT_TRUE(r->Open(path));
    }
    // The jumps keep nothing: the buffers they make are the decoder's.
    unwarmed.SetCachingMode(CachingMode::None);
    const int64_t opened = unwarmed.BuffersMade();
    ASSERT_EQ(unwarmed.ReadFrame(180).Number, 180);
    const int64_t unwarmedFirst = unwarmed.BuffersMade() - opened;

    EXPECT_FALSE(warmed.WarmUp(1, [] { return true; }));
    EXPECT_TRUE(warmed.WarmUp(1));
    EXPECT_EQ(warmed.Position(), 1);
    for (int64_t n = 2; n <= 9; ++n)
        EXPECT_TRUE(warmed.Cache().Contains(n)) << n;
    warmed.SetCachingMode(CachingMode::None);
    const JumpBuffers jumps = MakeJumps(warmed, reference);
    EXPECT_LE(jumps.First, jumps.Later);
    EXPECT_GT(unwarmedFirst, jumps.Later + 2);
    // Keeping what they decode, as jumps do, in a cache they soon fill, the
    // jumps take the buffers the warm-up made for it: the first makes no
    // more than a later one, but for a picture or two in flight.
    VideoReader keeping;
    keeping.SetDecoderThreads(4);
    keeping.SetCacheCap(40 * 320 * 240 * 3 / 2);
    ASSERT_TRUE(keeping.Open(path));
    ASSERT_TRUE(keeping.WarmUp(1));
    const JumpBuffers kept = MakeJumps(keeping, reference);
    EXPECT_LE(kept.First, kept.Later + 2) << "buffers made by the first jump " << kept.First << ", by a later one "
                                          << kept.Later;

    for (VideoReader *r : {&warmed, &unwarmed}) {
        const int64_t decoded = r->PicturesDecoded();
        EXPECT_TRUE(r->WarmUp(r->Position()));
        EXPECT_EQ(r->PicturesDecoded(), decoded);
    }
}

TEST(VideoReader, BuffersReadiedAheadOnOpeningServeAFirstJumpMadeAtOnce)
{
    // Loading an analysis opens the video and jumps at once, before any
    // warm-up while idle could run. A reader readying its buffers ahead has
    // made, by the end of its first read after opening, the buffers that a
    // first jump deep into a GOP would make: that jump makes no more than a
    // later one. Closing (or opening again) meanwhile stops the readying.
    const QString path = LongGopSamplePath();
    const QStringList reference = ReferenceMd5(path);
    VideoReader reader;
    reader.SetDecoderThreads(4);
    reader.SetBuffersReadiedAhead(true);
    ASSERT_TRUE(reader.Open(path));
    ASSERT_EQ(reader.ReadFrame(1).Number, 1);
    reader.WaitBuffersReady(true);
    const JumpBuffers jumps = MakeJumps(reader, reference);
    EXPECT_LE(jumps.First, jumps.Later);

    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(reader.Open(path));
        ASSERT_EQ(reader.ReadFrame(1).Number, 1);
    }
    reader.Close();
    EXPECT_EQ(reader.BuffersMade(), 0);
}

TEST(VideoReader, TheLookAheadAfterOpeningIsOverOnceTheBuffersReadiedAheadAreMade)
{
    // The buffers readied ahead on opening (a full HD GOP's: hundreds of
    // megabytes) may still be in the making when the look-ahead after the
    // first frame has nothing left to decode: a jump made then shared the
    // machine with their making, and the first jump once the look-ahead was
    // over cost a third more than a later one. The look-ahead makes them too
    // and is over only once they are all made: no buffer is made after it,
    // and the first jump deep into a GOP makes none. Cut short by a move, it
    // leaves what is left to the thread making them.
    const QString path = FullHdSamplePath();
    const QStringList reference = ReferenceMd5(path);
    ASSERT_EQ(reference.size(), 100);
    // Paused on the first frame, the frames after it readied (by the
    // warm-up, in a player), the look-ahead has nothing before it to decode.
    LookAheadPlan plan;
    plan.Before = true;
    VideoReader reader;
    reader.SetDecoderThreads(4);
    reader.SetBuffersReadiedAhead(true);
    for (const bool cut : {false, true}) {
        ASSERT_TRUE(reader.Open(path));
        EXPECT_EQ(reader.LookAhead(1, plan, [cut] { return cut; }), !cut);
        const int64_t made = reader.BuffersMade();
        reader.WaitBuffersReady(true);
        const int64_t ready = reader.BuffersMade();
        if (!cut)
            EXPECT_EQ(ready, made) << "buffers made after the look-ahead was over";
        const DecodedFrame jumped = reader.ReadFrame(90);
        EXPECT_EQ(VideoReader::PictureMd5(jumped.Picture.get()), reference[89].toLatin1());
        EXPECT_LE(reader.BuffersMade() - ready, 2) << "buffers made by the first jump";
    }
}

TEST(VideoReader, TheCachesBuffersReadiedAheadWaitWhileAReadIsWaitedFor)
{
    // Readied ahead after opening, the buffers of the frames a jump keeps (a
    // full HD GOP's: hundreds of megabytes) are made only while no read is
    // waited for: made beside a jump at once after opening they took the
    // machine from it, and waited for by the open they made it longer. Once
    // the decoder's buffers are made (all an open waits for), a jump deep
    // into a GOP, or the warm-up an open ends with, makes none ahead while
    // it runs; they are all made after it, and its frame is exact. The
    // cache's buffers wait for the read to begin: the moment between the
    // open and the read is the test's own, and a busy machine could see them
    // all made in it.
    const QString path = FullHdSamplePath();
    const QStringList reference = ReferenceMd5(path);
    ASSERT_EQ(reference.size(), 100);
    for (const bool warmUp : {false, true}) {
        SCOPED_TRACE(warmUp ? "the warm-up" : "the jump");
        VideoReader reader;
        reader.SetDecoderThreads(4);
        reader.SetBuffersReadiedAhead(true);
        reader.SetCacheBuffersAwaitARead(true);
        ASSERT_TRUE(reader.Open(path));
        reader.WaitBuffersReady();
        const int64_t ahead = reader.BuffersMadeAhead();
        // The decoder's are made while the open's own read goes on: how many
        // before it ends is the machine's pace.
        const int64_t duringOpen = reader.BuffersMadeAheadDuringReads();
        if (warmUp) {
            ASSERT_TRUE(reader.WarmUp(1));
        } else {
            const DecodedFrame jumped = reader.ReadFrame(95);
            EXPECT_EQ(VideoReader::PictureMd5(jumped.Picture.get()), reference[94].toLatin1());
        }
        EXPECT_EQ(reader.BuffersMadeAheadDuringReads() - duringOpen, 0);
        reader.WaitBuffersReady(true);
        EXPECT_GT(reader.BuffersMadeAhead() - ahead, 0);
    }
}

TEST(VideoReader, AConverterMakesItsFullHdImagesWhileIdleLaidOutForHugePages)
{
    // A fresh 1080p image costs thousands of page faults on its first
    // write, more than the conversion into it (the first jump in a player
    // cost several times a later one): a player's converter makes its
    // images while idle, but for the one on screen, in memory laid out for
    // huge pages, and the conversions that follow write into them without
    // a page fault.
    AVFrame *raw = av_frame_alloc();
    raw->format = AV_PIX_FMT_YUV420P;
    raw->width = 1920;
    raw->height = 1080;
    ASSERT_EQ(av_frame_get_buffer(raw, 0), 0);
    const FramePtr picture = WrapFrame(raw);
    for (int plane = 0; plane < 3; ++plane)
        std::fill_n(raw->data[plane], size_t(raw->linesize[plane]) * (plane ? 540 : 1080), uint8_t(100 + plane));
    FrameConverter converter;
    converter.KeepImages(3);
    const QImage onScreen = converter.ToImage(raw, {});
    converter.PrepareImages(1920, 1080);
    rusage before {}, after {};
    getrusage(RUSAGE_THREAD, &before);
    const QImage next = converter.ToImage(raw, {}), afterNext = converter.ToImage(raw, {});
    getrusage(RUSAGE_THREAD, &after);
    EXPECT_LE(after.ru_minflt - before.ru_minflt, 2);
    EXPECT_EQ(next, onScreen);
    EXPECT_EQ(afterNext, onScreen);
    std::set<const uchar *> images{onScreen.constBits(), next.constBits(), afterNext.constBits()};
    EXPECT_EQ(images.size(), 3u);
    for (const QImage &image : {next, afterNext}) {
        const MappingInfo mapping = MappingOf(image.constBits());
        EXPECT_EQ(mapping.Start % (2u << 20), 0u);
        if (QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
            EXPECT_TRUE(mapping.Flags.contains("hg")) << mapping.Flags.join(' ').toStdString();
    }
}

namespace {

// A reader decoding on one thread, its cache holding `pictures` of the
// samples' size, its buffers readied ahead on opening.
void ReadyBuffersAhead(VideoReader &reader, int64_t pictures)
{
    reader.SetDecoderThreads(1);
    reader.SetCacheCap(pictures * 320 * 240 * 3 / 2);
    reader.SetBuffersReadiedAhead(true);
}

} // namespace

TEST(VideoReader, AJumpKeepsTheFramesSteppingBackFromItNeeds)
{
    // The frames a jump decodes on its way to its frame, back to its GOP's
    // keyframe as far as the cache holds them, are those stepping back from
    // there needs: the jump keeps them, so that no decoding in the
    // background takes the decoder away from the frames after it, which
    // stepping forward needs. Their memory is readied ahead after opening:
    // the first jump takes buffers made before, and once the cache is full a
    // jump lets frames go for those it keeps and makes none.
    const QString path = LongGopSamplePath();
    const QStringList reference = ReferenceMd5(path);
    VideoReader reader;
    ReadyBuffersAhead(reader, 40);
    ASSERT_TRUE(reader.Open(path));
    reader.WaitBuffersReady(true);
    const int64_t opened = reader.BuffersMade();
    std::vector<int64_t> made;
    for (int64_t n : {190, 290, 95, 260, 130}) {
        EXPECT_EQ(VideoReader::PictureMd5(reader.ReadFrame(n).Picture.get()), reference[n - 1].toLatin1()) << n;
        for (int64_t kept = n - 25; kept < n; ++kept)
            EXPECT_TRUE(reader.Cache().Contains(kept)) << n << " keeps " << kept;
        EXPECT_LE(reader.Cache().Bytes(), reader.Cache().Cap());
        made.push_back(reader.BuffersMade());
    }
    // A buffer or two may come for the decoder's own pictures in flight.
    EXPECT_LE(made.front() - opened, 2);
    EXPECT_LE(made.back() - made.front(), 4);
    for (int64_t n = 129; n >= 105; --n)
        EXPECT_EQ(VideoReader::PictureMd5(reader.ReadPrevious().Picture.get()), reference[n - 1].toLatin1()) << n;
}

TEST(VideoReader, SteppingBackFromAJumpThatKeptFewFramesReadiesTheNextOneFirst)
{
    // A jump made before the buffers readied ahead on opening are made (at
    // once after opening) keeps only the few frames just before it. The
    // steps back pass those soon: the look-ahead readies the frame below
    // them having kept a short stretch, not a whole one (whose memory, made
    // as it went, came after a held key had reached that frame); the frames
    // below follow, and every step back to the GOP before is readied and
    // exact.
    const QString path = LongGopSamplePath();
    const QStringList reference = ReferenceMd5(path);
    VideoReader reader;
    ReadyBuffersAhead(reader, 30);
    reader.SetCacheBuffersAwaitARead(true);   // not made before the jump
    ASSERT_TRUE(reader.Open(path));
    reader.WaitBuffersReady();
    ASSERT_EQ(VideoReader::PictureMd5(reader.ReadFrame(290).Picture.get()), reference[289].toLatin1());
    int64_t below = 289;
    while (below > 201 && reader.Cache().Contains(below))
        --below;
    ASSERT_LT(290 - below, 12) << "the jump kept frames " << below + 1 << " to 289";
    StepPolicy steps;
    int64_t at = 290;
    int misses = 0;
    int keptBeforeReady = -1;
    for (int64_t n = 289; n >= 150; --n) {
        if (!reader.Cache().Contains(n))
            ++misses;
        const DecodedFrame f = reader.ReadFrame(n, true, StandIn::Before);
        ASSERT_EQ(f.Number, n);
        ASSERT_EQ(VideoReader::PictureMd5(f.Picture.get()), reference[n - 1].toLatin1()) << n;
        steps.Moved(at, n);
        at = n;
        const int64_t start = reader.PicturesDecoded();
        reader.LookAhead(n, steps.Plan(), [&] {
            if (keptBeforeReady < 0 && reader.Cache().Contains(below)) {
                keptBeforeReady = 0;
                for (int64_t k = 201; k <= below; ++k)
                    keptBeforeReady += reader.Cache().Contains(k);
            }
            return reader.PicturesDecoded() >= start + 16;   // a held key's pace
        });
    }
    EXPECT_EQ(misses, 0);
    EXPECT_GT(keptBeforeReady, 0);
    EXPECT_LE(keptBeforeReady, 8 * (289 - below)) << "frames kept before frame " << below << " was readied";
}

TEST(VideoReader, PrefetchAfterReadiesTheNextFramesWhereverTheDecoderStands)
{
    // The few frames after the position (and the position's own) are in
    // the cache without moving the position: after a jump (the decoder
    // right there), across a keyframe, with the decoder left in another
    // GOP, at the end; a cancelled one leaves the reader exact. Each frame
    // then read is the one asked for and costs no decoding.
    const QString path = LongGopSamplePath();
    const QStringList reference = ReferenceMd5(path);
    const int64_t kept = 8;   // after the position, with room for 100 frames
    struct Case {
        const char *What;
        std::vector<int64_t> Moves;   // each followed by its look-ahead but the last
    };
    for (const Case &c : {Case{"after a jump", {150}}, Case{"across a keyframe", {97}},
                          Case{"the decoder in another GOP", {150, 40, 155}}, Case{"at the end", {296}}}) {
        VideoReader reader;
        ASSERT_TRUE(reader.Open(path));
        reader.SetCacheCap(100 * 320 * 240 * 3 / 2);
        for (size_t i = 0; i < c.Moves.size(); ++i) {
            ASSERT_EQ(reader.ReadFrame(c.Moves[i]).Number, c.Moves[i]) << c.What;
            if (i + 1 < c.Moves.size())
                ASSERT_TRUE(reader.PrefetchAfter(c.Moves[i], INT64_MAX)) << c.What;
        }
        const int64_t at = c.Moves.back();
        const int64_t last = std::min<int64_t>(300, at + kept);
        ASSERT_FALSE(reader.Cache().Contains(last)) << c.What;
        EXPECT_FALSE(reader.PrefetchAfter(at, INT64_MAX, [] { return true; })) << c.What;
        EXPECT_TRUE(reader.PrefetchAfter(at, INT64_MAX)) << c.What;
        EXPECT_EQ(reader.Position(), at) << c.What;
        // The position's own picture too, which the read that jumped there
        // did not keep: a step back to it after a step on is no decoding.
        EXPECT_TRUE(reader.Cache().Contains(at)) << c.What;
        for (int64_t n = at + 1; n <= last; ++n)
            EXPECT_TRUE(reader.Cache().Contains(n)) << c.What << ' ' << n;
        const int64_t decoded = reader.PicturesDecoded();
        for (int64_t n = at + 1; n <= last; ++n) {
            const DecodedFrame f = reader.ReadNext();
            ASSERT_EQ(f.Number, n) << c.What;
            ASSERT_EQ(VideoReader::PictureMd5(f.Picture.get()), reference[n - 1].toLatin1()) << c.What << ' ' << n;
        }
        EXPECT_EQ(reader.PicturesDecoded(), decoded) << c.What;
        EXPECT_LE(reader.Cache().Bytes(), reader.Cache().Cap()) << c.What;
    }
}

TEST(VideoReader, SteppingForwardTheLookAheadKeepsUpWithinItsMemory)
{
    // A user stepping forward, the look-ahead topping up between steps:
    // through two GOP bounds every step is a frame already decoded, exact,
    // the cache stays within its cap and, once it is full, the decoder makes
    // no new buffers.
    const QString path = LongGopSamplePath();
    const QStringList reference = ReferenceMd5(path);
    VideoReader reader;
    reader.SetDecoderThreads(2);
    ASSERT_TRUE(reader.Open(path));
    reader.SetCacheCap(24 * 320 * 240 * 3 / 2);
    ASSERT_TRUE(reader.ReadFrame(30));
    ASSERT_TRUE(reader.PrefetchAfter(30, INT64_MAX));
    int misses = 0;
    int64_t buffers = 0;
    for (int64_t n = 31; n <= 280; ++n) {
        if (!reader.Cache().Contains(n))
            ++misses;
        const DecodedFrame f = reader.ReadFrame(n);
        ASSERT_EQ(f.Number, n);
        ASSERT_EQ(VideoReader::PictureMd5(f.Picture.get()), reference[n - 1].toLatin1()) << n;
        ASSERT_TRUE(reader.PrefetchAfter(n, INT64_MAX)) << n;
        ASSERT_LE(reader.Cache().Bytes(), reader.Cache().Cap()) << n;
        if (n == 80)
            buffers = reader.BuffersMade();
    }
    EXPECT_EQ(misses, 0);
    EXPECT_EQ(reader.BuffersMade(), buffers);
}

namespace {

// A reader of the GOP-100 sample moving as a player paused moves it: each
// move read as the player reads it, then the look-ahead its steps plan,
// given up to `pictures` pictures (0: as many as it takes), as a step coming
// meanwhile would cut it short.
struct Mover {
    explicit Mover(int64_t cacheFrames)
    {
        reader.SetCacheCap(cacheFrames * 320 * 240 * 3 / 2);
        opened = reader.Open(LongGopSamplePath());
        // As the player does while opening.
        opened = opened && reader.WarmUp(1);
    }

    // The frame shown, or 0 when it is not ffmpeg's; misses counts the moves
    // whose frame the look-ahead had not readied.
    int64_t MoveTo(int64_t n, int64_t pictures)
    {
        if (!reader.Cache().Contains(n))
            ++misses;
        const bool back = StepPolicy::IsStepBack(at, n);
        const int64_t before = reader.PicturesDecoded();
        const DecodedFrame f = reader.ReadFrame(n, back, back ? StandIn::Before : StandIn::After);
        readPictures = reader.PicturesDecoded() - before;
        if (f.Number != n || VideoReader::PictureMd5(f.Picture.get()) != reference[n - 1].toLatin1())
            return 0;
        steps.Moved(at, n);
        at = n;
        const int64_t start = reader.PicturesDecoded();
        reader.LookAhead(n, steps.Plan(), [&] { return pictures > 0 && reader.PicturesDecoded() >= start + pictures; });
        return n;
    }

    VideoReader reader;
    const QStringList reference = ReferenceMd5(LongGopSamplePath());
    StepPolicy steps;
    bool opened = false;
    int64_t at = 1;
    int misses = 0;
    int64_t readPictures = 0;   // decoded by the last move's own read
};

} // namespace

TEST(VideoReader, StepsForwardAfterAJumpFindTheirFramesReadiedAtAnyPace)
{
    // A key held down after a jump, other players busy beside: the
    // look-ahead after the jump is cut short by the first step at whatever
    // moment it comes, then each step cuts the look-ahead after it short
    // after one picture. Every step forward is a frame readied or the one
    // picture on from where the decoder stands: the look-ahead never leaves
    // the decoder away from the frames after the position (to decode frames
    // before it in the GOP before, or those the jump decoded on its way),
    // nor decodes again from a keyframe what a step cut short. Jumps deep
    // into a GOP, right after a keyframe and a little after one (the frames
    // before them in the GOP before), and reading on within a GOP; the
    // first step cutting the look-ahead after one picture, a few, many
    // (well into what a GOP before would take), or once it is done.
    struct Case {
        const char *What;
        std::vector<int64_t> Jumps;   // all but the last followed by their whole look-ahead
    };
    for (const Case &c : {Case{"deep into a GOP", {180}}, Case{"right after a keyframe", {104}},
                          Case{"a little after a keyframe", {121}}, Case{"reading on within a GOP", {150, 180}}}) {
        for (const int64_t given : {1, 3, 9, 30, 80, 0}) {
            Mover mover(40);
            ASSERT_TRUE(mover.opened) << c.What;
            for (size_t i = 0; i < c.Jumps.size(); ++i)
                ASSERT_EQ(mover.MoveTo(c.Jumps[i], i + 1 < c.Jumps.size() ? 0 : given), c.Jumps[i]) << c.What;
            for (int64_t n = c.Jumps.back() + 1; n <= c.Jumps.back() + 40; ++n) {
                ASSERT_EQ(mover.MoveTo(n, 1), n) << c.What;
                EXPECT_LE(mover.readPictures, 1) << c.What << ", the look-ahead cut after " << given
                                                 << " pictures: the step to " << n << " waited for "
                                                 << mover.readPictures;
            }
        }
    }
}

TEST(VideoReader, SteppingBackOneWayDecodesLittleMoreThanSteppingForward)
{
    // Stepping back through GOPs longer than the cache holds, the
    // look-ahead decodes a GOP from its keyframe once for each stretch of it
    // the cache takes: stretches as long as the cache holds besides the
    // frames still to be stepped through before them, decoded a picture at a
    // time as the steps make room. While the steps drift back the cache
    // grows to take four fifths of the longest GOP, so that it takes a GOP in
    // two stretches however small its cap; once they no longer drift back
    // it is back within its cap. Through two bounds of GOPs of 100 frames,
    // with a cache of 50 pictures and of 12, each step finds its frame
    // readied, exact, and stepping back decodes at most half as many
    // pictures again as stepping forward over as many frames.
    for (const int64_t cacheFrames : {50, 12}) {
        const auto walk = [&](int64_t from, int64_t to, Mover &mover) -> std::pair<int64_t, int> {
            if (!mover.opened || mover.MoveTo(from, 0) != from)
                return {-1, -1};
            const int64_t start = mover.reader.PicturesDecoded();
            mover.misses = 0;
            for (int64_t n = from; n != to;) {
                n += to > from ? 1 : -1;
                if (mover.MoveTo(n, 0) != n)
                    return {-1, -1};
            }
            return {mover.reader.PicturesDecoded() - start, mover.misses};
        };
        Mover forwardMover(cacheFrames), backMover(cacheFrames);
        const auto [forward, forwardMisses] = walk(10, 210, forwardMover);
        const auto [back, backMisses] = walk(290, 90, backMover);
        ASSERT_GT(forward, 0) << cacheFrames;
        ASSERT_GT(back, 0) << cacheFrames;
        EXPECT_EQ(forwardMisses, 0) << cacheFrames;
        EXPECT_EQ(backMisses, 0) << cacheFrames;
        EXPECT_LE(back * 2, forward * 3) << cacheFrames << " pictures: stepping back decoded " << back
                                         << ", forward " << forward;
        const int64_t cap = cacheFrames * 320 * 240 * 3 / 2;
        EXPECT_EQ(forwardMover.reader.Cache().Cap(), cap) << cacheFrames;
        EXPECT_GE(backMover.reader.Cache().Cap(), 80 * 320 * 240 * 3 / 2) << cacheFrames;
        // A jump after them: the cache is back within its cap.
        ASSERT_EQ(backMover.MoveTo(250, 0), 250) << cacheFrames;
        EXPECT_EQ(backMover.reader.Cache().Cap(), cap) << cacheFrames;
        EXPECT_LE(backMover.reader.Cache().Bytes(), cap) << cacheFrames;
    }
}

TEST(VideoReader, ReadersSteppingBackAtOnceShareTheMemoryTheirCachesGrowBy)
{
    // While the steps drift back through long GOPs a cache grows beyond its
    // cap; several players stepping back at once (the analysis window's
    // follow one another) grow theirs from one share of memory, first come
    // first served, so that together they stay within it however long their
    // GOPs and large their pictures. One that stops drifting back, or
    // closes, gives its growth back for the others. Three readers with room
    // for 12 pictures, GOPs of 100 frames, the share two and a half times
    // what one grows by.
    const int64_t cap = 12 * 320 * 240 * 3 / 2;
    const auto grown = [&](const Mover &m) { return m.reader.Cache().Cap() - cap; };
    int64_t alone = 0;
    {
        Mover mover(12);
        ASSERT_TRUE(mover.opened);
        for (int64_t n = 290; n >= 280; --n)
            ASSERT_EQ(mover.MoveTo(n, 0), n);
        alone = grown(mover);
    }
    ASSERT_GT(alone, 0);
    const int64_t share = alone * 5 / 2;
    VideoReader::ShareSteppingBackMemory(share);
    std::vector<std::unique_ptr<Mover>> movers;
    for (int i = 0; i < 3; ++i) {
        movers.push_back(std::make_unique<Mover>(12));
        ASSERT_TRUE(movers.back()->opened);
    }
    for (int64_t n = 290; n >= 280; --n)
        for (auto &m : movers)
            ASSERT_EQ(m->MoveTo(n, 0), n);
    EXPECT_EQ(grown(*movers[0]), alone);
    EXPECT_EQ(grown(*movers[1]), alone);
    EXPECT_EQ(grown(*movers[2]), share - 2 * alone);
    EXPECT_LE(movers[2]->reader.Cache().Bytes(), movers[2]->reader.Cache().Cap());
    // The first jumps away: the third's next step back takes what it gave.
    ASSERT_EQ(movers[0]->MoveTo(150, 0), 150);
    EXPECT_EQ(grown(*movers[0]), 0);
    ASSERT_EQ(movers[2]->MoveTo(279, 0), 279);
    EXPECT_EQ(grown(*movers[2]), alone);
    // Closing gives it back too.
    movers[1]->reader.Close();
    movers[2]->reader.Close();
    ASSERT_EQ(movers[0]->MoveTo(149, 0), 149);
    ASSERT_EQ(movers[0]->MoveTo(148, 0), 148);
    EXPECT_EQ(grown(*movers[0]), alone);
    VideoReader::ShareSteppingBackMemory(-1);
}
