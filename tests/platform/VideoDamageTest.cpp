// Damaged videos: a small H.264 MP4 with bytes of its sample tables or of its
// picture data changed. Whatever the damage, playing ends, every forward step
// moves forward and every step back moves back.
#include "TestSupport.h"
#include "VideoSamples.h"

#include "platform/video/VideoPlayer.h"
#include "platform/video/VideoReader.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <random>

namespace {

// Offset of the first box with this path ("moov/trak/.../ctts") in an MP4,
// -1 when there is none. The offset is the box's own start (size field).
qsizetype FindBox(const QByteArray &file, const QList<QByteArray> &path)
{
    qsizetype from = 0, end = file.size();
    for (int depth = 0; depth < path.size(); ++depth) {
        qsizetype at = from, found = -1;
        while (at + 8 <= end) {
            const quint32 size = qFromBigEndian<quint32>(file.constData() + at);
            if (size < 8 || at + size > end)
                return -1;
            if (file.mid(at + 4, 4) == path[depth]) {
                found = at;
                break;
            }
            at += size;
        }
        if (found < 0)
            return -1;
        if (depth == path.size() - 1)
            return found;
        from = found + 8;
        end = found + qFromBigEndian<quint32>(file.constData() + found);
    }
    return -1;
}

qsizetype SampleTable(const QByteArray &file, const char *box)
{
    return FindBox(file, {"moov", "trak", "mdia", "minf", "stbl", box});
}

void Put32(QByteArray &file, qsizetype at, quint32 value)
{
    qToBigEndian(value, file.data() + at);
}

struct Damage {
    const char *Name;
    std::function<bool(QByteArray &)> Apply;   // false when the sample lacks what it changes
};

// Field `field` of entry i (from 0) of a sample table whose entry count
// stands just before its first entry, at headerBytes - 4.
bool SetTableEntry(QByteArray &file, const char *box, qsizetype headerBytes, int entryBytes, int i, int field,
                   quint32 value)
{
    const qsizetype at = SampleTable(file, box);
    if (at < 0)
        return false;
    const quint32 count = qFromBigEndian<quint32>(file.constData() + at + headerBytes - 4);
    if (quint32(i) >= count)
        return false;
    Put32(file, at + headerBytes + qsizetype(i) * entryBytes + field * 4, value);
    return true;
}

const std::vector<Damage> &Damages()
{
    static const std::vector<Damage> damages = {
        // Composition offsets: one picture stamped on top of another, one
        // far past the end, one before the start, one invalid.
        {"ctts_zero", [](QByteArray &f) { return SetTableEntry(f, "ctts", 16, 8, 20, 1, 0); }},
        {"ctts_far", [](QByteArray &f) { return SetTableEntry(f, "ctts", 16, 8, 20, 1, 100000); }},
        {"ctts_ahead", [](QByteArray &f) { return SetTableEntry(f, "ctts", 16, 8, 5, 1, 7168); }},
        {"ctts_negative", [](QByteArray &f) { return SetTableEntry(f, "ctts", 16, 8, 40, 1, 0x80000000u); }},
        // A decode time step, a keyframe list naming a B-frame, a sample size.
        {"stts_step", [](QByteArray &f) { return SetTableEntry(f, "stts", 16, 8, 0, 1, 7); }},
        {"stss_wrong_key", [](QByteArray &f) { return SetTableEntry(f, "stss", 16, 4, 2, 0, 30); }},
        {"stsz_size", [](QByteArray &f) { return SetTableEntry(f, "stsz", 20, 4, 33, 0, 17); }},
        // Bytes of the coded pictures.
        {"picture_bytes",
         [](QByteArray &f) {
             const qsizetype mdat = FindBox(f, {"mdat"});
             if (mdat < 0)
                 return false;
             const qsizetype size = qFromBigEndian<quint32>(f.constData() + mdat);
             std::mt19937 random(3);
             for (int k = 0; k < 40; ++k)
                 f[mdat + 2000 + qsizetype(random() % quint32(size - 2100))] ^= char(0xFF);
             return true;
         }},
    };
    return damages;
}

void PrintTo(const Damage &damage, std::ostream *out)
{
    *out << damage.Name;
}

class DamagedVideo : public ::testing::TestWithParam<Damage>
{
protected:
    void SetUp() override
    {
        QByteArray bytes = ReadAll(SamplePath("h264_bframes.mp4"));
        ASSERT_FALSE(bytes.isEmpty());
        ASSERT_TRUE(GetParam().Apply(bytes)) << "the sample has no such table";
        path = dir.filePath(QString::fromLatin1(GetParam().Name) + ".mp4");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
    QString path;
};

// Steps the reader until the step stops moving (or far more steps than
// there are frames); the numbers it went through.
QList<int64_t> Walk(VideoReader &reader, DecodedFrame first, bool forward)
{
    QList<int64_t> numbers;
    for (DecodedFrame f = first; f && numbers.size() < 3 * reader.Info().FrameCount + 10;) {
        if (!numbers.isEmpty() && numbers.last() == f.Number)
            break;
        numbers << f.Number;
        f = forward ? reader.ReadNext() : reader.ReadPrevious();
    }
    return numbers;
}

bool Monotonic(const QList<int64_t> &numbers, bool increasing)
{
    for (qsizetype i = 1; i < numbers.size(); ++i)
        if (increasing ? numbers[i] <= numbers[i - 1] : numbers[i] >= numbers[i - 1])
            return false;
    return true;
}

} // namespace

TEST_P(DamagedVideo, PlaysAndStepsToTheEndsWithoutSticking)
{
    VideoReader reader;
    QString error;
    if (!reader.Open(path, &error)) {
        // Too damaged to open: a clear message and nothing open.
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(reader.IsOpen());
        return;
    }
    // Playing (sequential reading, no cache) reaches the last frame.
    reader.SetCachingMode(CachingMode::None);
    const DecodedFrame first = reader.ReadFrame(1);
    ASSERT_TRUE(first);
    const QList<int64_t> played = Walk(reader, first, true);
    EXPECT_TRUE(Monotonic(played, true)) << ::testing::PrintToString(played);
    EXPECT_EQ(played.last(), reader.Info().FrameCount);

    // Stepping forward through the pictures kept around the position.
    reader.SetCachingMode(CachingMode::Gop);
    const QList<int64_t> stepped = Walk(reader, reader.ReadFrame(1), true);
    EXPECT_TRUE(Monotonic(stepped, true)) << ::testing::PrintToString(stepped);
    EXPECT_EQ(stepped.last(), reader.Info().FrameCount);

    // Stepping back from the end reaches the first picture.
    const QList<int64_t> back = Walk(reader, reader.ReadFrame(reader.Info().FrameCount), false);
    EXPECT_TRUE(Monotonic(back, false)) << ::testing::PrintToString(back);
    EXPECT_EQ(back.last(), first.Number);
}

TEST_P(DamagedVideo, PlayerPlaysToTheEndAndStepsBothWays)
{
    VideoPlayer player;
    player.SetPlayerFileName(path);
    if (!player.OpenPlayer()) {
        EXPECT_FALSE(player.LastError().isEmpty());
        return;
    }
    QSignalSpy end(&player, &VideoPlayer::OnPlayerEndOfStream);
    player.SetPlayerSpeedRatio(2.5);
    player.RunPlayer();
    ASSERT_TRUE(WaitFor([&] { return !end.isEmpty(); }, 10000)) << "stuck at " << player.PlayerFramePosition();
    EXPECT_EQ(player.PlayerFramePosition(), player.PlayerFrameCount());

    // One step at a time, back to the first picture and forward again.
    // Every step reports the frame it lands on, moved or not.
    QSignalSpy progress(&player, &VideoPlayer::OnFrameProgress);
    auto stepUntilStill = [&](int64_t delta) {
        for (int k = 0; k < 3 * player.PlayerFrameCount(); ++k) {
            const int64_t before = player.PlayerFramePosition();
            const qsizetype reports = progress.size();
            player.StepFrames(delta);
            if (!WaitFor([&] { return progress.size() > reports; }, 10000))
                return int64_t(-3);   // no answer
            const int64_t now = player.PlayerFramePosition();
            if (now == before)
                return now;   // an end is reached
            if ((now - before) * delta < 0)
                return int64_t(-1);   // moved the wrong way
        }
        return int64_t(-2);
    };
    const int64_t start = stepUntilStill(-1);
    EXPECT_GE(start, 1);
    EXPECT_LE(start, 2);
    EXPECT_EQ(stepUntilStill(1), player.PlayerFrameCount());
}

INSTANTIATE_TEST_SUITE_P(Video, DamagedVideo, ::testing::ValuesIn(Damages()),
                         [](const auto &info) { return std::string(info.param.Name); });
