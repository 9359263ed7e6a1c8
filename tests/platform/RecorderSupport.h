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
    ToneSource(double frequency, int rate, int channels) : frequency_(frequency), rate_(rate), channels_(channels) {}

    bool Open(int *sampleRate, int *channels, QString *) override
    {
        *sampleRate = rate_;
        *channels = channels_;
        return true;
    }

    bool Read(QByteArray &samples, QString *) override
    {
        using Clock = std::chrono::steady_clock;
        const int frames = rate_ / 50;
        if (sent_ == 0)
            start_ = Clock::now();
        // Each chunk is delivered once it has been "heard".
        std::this_thread::sleep_until(start_ + std::chrono::microseconds((sent_ + frames) * 1000000 / rate_));
        for (int i = 0; i < frames; ++i, ++sent_) {
            const auto v = int16_t(8000 * std::sin(2 * M_PI * frequency_ * double(sent_) / rate_));
            for (int c = 0; c < channels_; ++c)
                samples.append(reinterpret_cast<const char *>(&v), 2);
        }
        return true;
    }

private:
    double frequency_;
    int rate_;
    int channels_;
    int64_t sent_ = 0;
    std::chrono::steady_clock::time_point start_;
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
// colour per second of its own count (red, green, blue, ...) at the asked
// rate, as x11grab paces them, each carrying its count since the screen was
// opened as a strip of 8 black or white blocks along its bottom edge (16
// pixels high), least significant first. It may stall for a while at a
// given time and then catch up with its pace, as x11grab does, or fall
// behind for good; or fail at a given time.
class FakeScreen : public ScreenSource
{
public:
    static constexpr int CountBits = 8;
    static constexpr int CountHeight = 16;

    double StallAt = -1, StallFor = 0;   // seconds
    bool CatchesUp = true;
    double FailAt = -1;
    // When set: how many pictures the screen gave since it was last opened,
    // and when its pace began (its first picture after the last opening).
    std::shared_ptr<std::atomic<int64_t>> Given;
    std::shared_ptr<std::atomic<std::chrono::steady_clock::time_point>> PaceStart;
    // When set, the test hands the pictures out (see ScreenHold).
    std::shared_ptr<ScreenHold> Hold;

    bool Open(const QRect &region, int rate, bool, QString *) override
    {
        size_ = region.size();
        rate_ = rate;
        count_ = 0;
        if (Given)
            *Given = 0;
        return true;
    }

    FramePtr Read(QString *error) override
    {
        using Clock = std::chrono::steady_clock;
        if (count_ == 0) {
            start_ = Clock::now();
            if (PaceStart)
                *PaceStart = start_;
        }
        auto due = start_ + std::chrono::microseconds(count_ * 1000000 / rate_);
        const double at = double(count_) / rate_;
        const bool stalled = StallAt >= 0 && at >= StallAt;
        if (stalled && (!CatchesUp || at < StallAt + 1.0 / rate_))
            due += std::chrono::microseconds(int64_t(StallFor * 1e6));
        std::this_thread::sleep_until(due);
        if (Hold)
            Hold->Wait();
        if (FailAt >= 0 && at >= FailAt) {
            *error = QStringLiteral("The display went away");
            return nullptr;
        }
        static const QRgb colours[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0xff00ff, 0x00ffff};
        const QRgb c = colours[size_t(at) % 6];
        AVFrame *frame = av_frame_alloc();
        frame->format = AV_PIX_FMT_BGR0;
        frame->width = size_.width();
        frame->height = size_.height();
        av_frame_get_buffer(frame, 0);
        const int block = std::max(1, frame->width / CountBits);
        for (int y = 0; y < frame->height; ++y) {
            uint8_t *line = frame->data[0] + y * frame->linesize[0];
            for (int x = 0; x < frame->width; ++x) {
                QRgb pixel = c;
                if (y >= frame->height - CountHeight && x / block < CountBits)
                    pixel = (count_ >> (x / block)) & 1 ? 0xffffff : 0x000000;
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

private:
    QSize size_;
    int rate_ = 25;
    int64_t count_ = 0;
    std::chrono::steady_clock::time_point start_;
};

// The count a picture of the fake screen carries, as read from a recording
// of it; -1 when the strip is not there.
inline int64_t FakeScreenCount(const QImage &picture)
{
    const QImage p = picture.convertToFormat(QImage::Format_RGB32);
    const int block = p.width() / FakeScreen::CountBits;
    int64_t count = 0;
    for (int bit = 0; bit < FakeScreen::CountBits; ++bit) {
        // The middle of the block, away from its edges' coding blur.
        int level = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                level += qGray(p.pixel(bit * block + block / 2 + dx, p.height() - FakeScreen::CountHeight / 2 + dy));
        level /= 25;
        if (level > 200)
            count |= int64_t(1) << bit;
        else if (level > 55)
            return -1;
    }
    return count;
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
