#pragma once
// A sound source for the recorder's tests: a steady tone delivered in real
// time, 20 ms at a time, as a capture device delivers.
#include "platform/video/CaptureSources.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ToneSource : public SoundSource
{
public:
    using Clock = std::chrono::steady_clock;

    ToneSource(double frequency, int rate, int channels) : frequency_(frequency), rate_(rate), channels_(channels) {}

    // Sounds only in the first `length` of every `every` of the steady
    // clock's milliseconds (beeps a recording's pictures can be set against).
    ToneSource &Beeping(int every, int length)
    {
        beepEvery_ = every;
        beepLength_ = length;
        return *this;
    }

    // Captures from its opening on, as a device does: what was not read yet
    // waits for the next reads.
    bool Open(int *sampleRate, int *channels, QString *) override
    {
        *sampleRate = rate_;
        *channels = channels_;
        start_ = Clock::now();
        return true;
    }

    bool Read(QByteArray &samples, QString *) override
    {
        const int frames = rate_ / 50;
        // Each chunk is delivered once it has been "heard".
        std::this_thread::sleep_until(At(sent_ + frames));
        for (int i = 0; i < frames; ++i, ++sent_) {
            int16_t v = int16_t(8000 * std::sin(2 * M_PI * frequency_ * double(sent_) / rate_));
            if (beepEvery_ > 0) {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(At(sent_).time_since_epoch());
                v = ms.count() % beepEvery_ < beepLength_ ? v : 0;
            }
            for (int c = 0; c < channels_; ++c)
                samples.append(reinterpret_cast<const char *>(&v), 2);
        }
        return true;
    }

private:
    Clock::time_point At(int64_t sample) const
    {
        return start_ + std::chrono::microseconds(sample * 1000000 / rate_);
    }

    double frequency_;
    int rate_;
    int channels_;
    int beepEvery_ = 0;
    int beepLength_ = 0;
    int64_t sent_ = 0;
    Clock::time_point start_;
};

// The frequency of a tone, from the zero crossings of its first channel
// between two times (seconds).
inline double DominantFrequency(const std::vector<int16_t> &samples, int channels, int rate, double from, double to)
{
    const size_t first = size_t(from * rate), last = std::min(size_t(to * rate), samples.size() / size_t(channels));
    if (last <= first + 1)
        return 0;
    int crossings = 0;
    for (size_t i = first + 1; i < last; ++i)
        if ((samples[(i - 1) * channels] < 0) != (samples[i * channels] < 0))
            ++crossings;
    return crossings / 2.0 / (double(last - first) / rate);
}

extern "C" {
#include <libavutil/frame.h>
}

// The test's hand on a fake screen's pictures: while it holds them, each
// read waits until the test lets one picture go, so that the test decides
// when the recorder takes its pictures, and sees the reads begin.
class ScreenHold
{
public:
    void Hold()
    {
        std::lock_guard guard(lock_);
        held_ = true;
    }
    // Every read goes on at its own pace again.
    void Release()
    {
        std::lock_guard guard(lock_);
        held_ = false;
        changed_.notify_all();
    }
    // One read waiting (or the next) takes its picture.
    void Give()
    {
        std::lock_guard guard(lock_);
        ++permits_;
        changed_.notify_all();
    }
    // The reads that have begun to wait while held.
    int64_t ReadsWaiting() const
    {
        std::lock_guard guard(lock_);
        return waiting_;
    }
    // The screen's side: returns once the read may take its picture.
    void Wait()
    {
        std::unique_lock guard(lock_);
        if (!held_)
            return;
        ++waiting_;
        changed_.wait(guard, [this] { return permits_ > 0 || !held_; });
        if (permits_ > 0)
            --permits_;
    }

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool held_ = false;
    int permits_ = 0;
    int64_t waiting_ = 0;
};

// A screen for the recorder's tests without a display: pictures of one
// colour per second since it was opened (red, green, blue, ...), each
// carrying the steady clock at its taking, in units of ClockUnit ms (the
// low CountBits bits), as two rows of dark or light blocks along its
// bottom edge, least significant first, and the read's serial as a row
// along its top edge. A read may stall for a while at a
// given time after the picture was taken, or every read may be slow, or
// fail at a given time.
class FakeScreen : public ScreenSource
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int CountBits = 16;
    static constexpr int RowBlocks = 8;
    static constexpr int CountHeight = 32;   // two rows
    // A row along the top edge carries the read's serial (its low
    // SerialBits bits), which tells two reads apart within one clock unit.
    static constexpr int SerialBits = 8;
    static constexpr int SerialHeight = 16;
    static constexpr int ClockUnit = 4;
    // Grey levels of the blocks: a step between them the encoders take
    // whole at every quantiser (black to white overflows the finest).
    static constexpr QRgb Dark = 0x303030, Light = 0xd0d0d0;

    double StallAt = -1, StallFor = 0;   // seconds
    double EachReadTakes = 0;            // seconds
    // The read with this serial begins LateFor seconds late, as when the
    // machine wakes the reading thread late (reads 0 and 1 are the
    // recorder's own before its start).
    int64_t LateRead = -1;
    double LateFor = 0;                  // seconds
    double FailAt = -1;
    // When set: how many pictures the screen gave since it was last opened.
    std::shared_ptr<std::atomic<int64_t>> Given;
    // When set, the test hands the pictures out (see ScreenHold).
    std::shared_ptr<ScreenHold> Hold;

    bool Open(const QRect &region, bool, QString *) override
    {
        size_ = region.size();
        count_ = 0;
        stalled_ = false;
        opened_ = Clock::now();
        if (Given)
            *Given = 0;
        return true;
    }

    FramePtr Read(Clock::time_point *taken, QString *error) override
    {
        if (count_ == LateRead)
            std::this_thread::sleep_for(std::chrono::microseconds(int64_t(LateFor * 1e6)));
        const Clock::time_point now = Clock::now();
        *taken = now;
        const double at = std::chrono::duration<double>(now - opened_).count();
        if (Hold)
            Hold->Wait();
        if (StallAt >= 0 && at >= StallAt && !stalled_) {
            stalled_ = true;
            std::this_thread::sleep_for(std::chrono::microseconds(int64_t(StallFor * 1e6)));
        }
        if (EachReadTakes > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(int64_t(EachReadTakes * 1e6)));
        if (FailAt >= 0 && at >= FailAt) {
            *error = QStringLiteral("The display went away");
            return nullptr;
        }
        static const QRgb colours[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0xff00ff, 0x00ffff};
        const QRgb c = colours[size_t(at) % 6];
        const int64_t count = ClockCount(now);
        AVFrame *frame = av_frame_alloc();
        frame->format = AV_PIX_FMT_BGR0;
        frame->width = size_.width();
        frame->height = size_.height();
        av_frame_get_buffer(frame, 0);
        const int block = std::max(1, frame->width / RowBlocks);
        for (int y = 0; y < frame->height; ++y) {
            uint8_t *line = frame->data[0] + y * frame->linesize[0];
            const int row = (y - (frame->height - CountHeight)) / (CountHeight / 2);
            for (int x = 0; x < frame->width; ++x) {
                QRgb pixel = c;
                if (y >= frame->height - CountHeight && x / block < RowBlocks)
                    pixel = (count >> (row * RowBlocks + x / block)) & 1 ? Light : Dark;
                else if (y < SerialHeight && x / block < SerialBits)
                    pixel = (count_ >> (x / block)) & 1 ? Light : Dark;
                line[4 * x] = uint8_t(qBlue(pixel));
                line[4 * x + 1] = uint8_t(qGreen(pixel));
                line[4 * x + 2] = uint8_t(qRed(pixel));
                line[4 * x + 3] = 0;
            }
        }
        ++count_;
        if (Given)
            *Given = count_;
        return WrapFrame(frame);
    }

    // What a picture taken at `when` carries.
    static int64_t ClockCount(Clock::time_point when)
    {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
        return (ms / ClockUnit) & ((int64_t(1) << CountBits) - 1);
    }

private:
    QSize size_;
    int64_t count_ = 0;
    bool stalled_ = false;
    Clock::time_point opened_;
};

// The level of the strip's block at (x, y) as read from a recording: 1
// light, 0 dark, -1 neither (the strip is not there).
inline int FakeScreenBit(const QImage &p, int x, int y)
{
    int level = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            level += qGray(p.pixel(x + dx, y + dy));
    level /= 25;
    return level > 160 ? 1 : level > 96 ? -1 : 0;
}

// The clock count a picture of the fake screen carries, as read from a
// recording of it; -1 when the strip is not there.
inline int64_t FakeScreenCount(const QImage &picture)
{
    const QImage p = picture.convertToFormat(QImage::Format_RGB32);
    const int block = p.width() / FakeScreen::RowBlocks;
    const int rowHeight = FakeScreen::CountHeight / 2;
    int64_t count = 0;
    for (int bit = 0; bit < FakeScreen::CountBits; ++bit) {
        // The middle of the block, away from its edges' coding blur.
        const int x = (bit % FakeScreen::RowBlocks) * block + block / 2;
        const int y = p.height() - FakeScreen::CountHeight + (bit / FakeScreen::RowBlocks) * rowHeight + rowHeight / 2;
        const int b = FakeScreenBit(p, x, y);
        if (b < 0)
            return -1;
        count |= int64_t(b) << bit;
    }
    return count;
}

// Which of the screen's reads each picture of a recording is (the low bits
// of its serial; -1 when the row is not there): two pictures of one read are
// a repeat, whatever their clocks, and two reads may fall in one clock unit.
inline std::vector<int64_t> FakeScreenReads(const std::vector<QImage> &pictures)
{
    std::vector<int64_t> reads;
    for (const QImage &picture : pictures) {
        const QImage p = picture.convertToFormat(QImage::Format_RGB32);
        const int block = p.width() / FakeScreen::RowBlocks;
        int64_t serial = 0;
        for (int bit = 0; bit < FakeScreen::SerialBits && serial >= 0; ++bit) {
            const int b = FakeScreenBit(p, bit * block + block / 2, FakeScreen::SerialHeight / 2);
            serial = b < 0 ? -1 : serial | (int64_t(b) << bit);
        }
        reads.push_back(serial);
    }
    return reads;
}

// The clock counts of a recording's pictures in milliseconds, unwrapped from
// the first one (the count goes round every few minutes); empty when a
// picture carries none.
inline std::vector<int64_t> FakeScreenTimes(const std::vector<QImage> &pictures)
{
    std::vector<int64_t> times;
    const int64_t round = int64_t(1) << FakeScreen::CountBits;
    for (const QImage &picture : pictures) {
        int64_t count = FakeScreenCount(picture);
        if (count < 0)
            return {};
        if (!times.empty())
            while (count * FakeScreen::ClockUnit < times.back() - round / 2 * FakeScreen::ClockUnit)
                count += round;
        times.push_back(count * FakeScreen::ClockUnit);
    }
    return times;
}

// A sound device that is not there.
class MissingSound : public SoundSource
{
public:
    bool Open(int *, int *, QString *error) override
    {
        *error = QStringLiteral("no capture device");
        return false;
    }
    bool Read(QByteArray &, QString *) override { return false; }
};
