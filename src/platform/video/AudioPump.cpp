/*
 * Feeds a file's sound to a sink on a worker thread, while other threads read the position being
 * heard through an atomic. The public calls queue their work to that thread's event loop, so
 * starting, stopping and pumping run there one after another without locks. DoStart fills the sink
 * with a first Pump, then a timer repeats it until DoStop.
 */
#include "AudioPump.h"

#include <QTimer>

#include <cmath>
#include <limits>

namespace {
constexpr int Channels = 2;
constexpr int ChunkFrames = 4096;
}

AudioPump::AudioPump(const QString &path, AudioSinkFactory factory)
    : path_(path), factory_(std::move(factory)), clock_(std::numeric_limits<double>::quiet_NaN())
{
    moveToThread(&thread_);
    thread_.start();
}

AudioPump::~AudioPump()
{
    // Blocking, so that the timer is deleted and the reader closed on the worker thread while its
    // event loop still runs. Called from that thread itself, this would deadlock.
    QMetaObject::invokeMethod(this, [this] { DoStop(); delete timer_; timer_ = nullptr; reader_.Close(); },
                              Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void AudioPump::Start(double seconds)
{
    QMetaObject::invokeMethod(this, [this, seconds] { DoStart(seconds); }, Qt::QueuedConnection);
}

void AudioPump::Stop()
{
    clock_ = std::numeric_limits<double>::quiet_NaN();
    // DoStop sets the clock to NaN again, since a Pump already under way may have written a time
    // in between.
    QMetaObject::invokeMethod(this, [this] { DoStop(); }, Qt::QueuedConnection);
}

void AudioPump::SetVolume(double linear)
{
    volume_ = linear;
    QMetaObject::invokeMethod(this, [this] { if (sink_) sink_->SetVolume(volume_); }, Qt::QueuedConnection);
}

void AudioPump::DoStart(double seconds)
{
    DoStop();
    if (!sink_ && factory_)
        sink_ = factory_();
    if (!sink_)
        return;
    const int rate = sink_->PreferredSampleRate() > 0 ? sink_->PreferredSampleRate() : 48000;
    if (!reader_.IsOpen() && !reader_.Open(path_, rate, Channels))
        return;
    if (!sink_->Start(reader_.SampleRate(), Channels))
        return;
    sink_->SetVolume(volume_);
    reader_.Seek(seconds);
    start_ = seconds;
    // written_ keeps counting across starts, so this marks where the present playback begins.
    startWritten_ = written_.load();
    pending_.clear();
    drained_ = false;
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setInterval(10);
        connect(timer_, &QTimer::timeout, this, &AudioPump::Pump);
    }
    Pump();
    timer_->start();
}

void AudioPump::DoStop()
{
    if (timer_)
        timer_->stop();
    if (sink_)
        sink_->Stop();
    clock_ = std::numeric_limits<double>::quiet_NaN();
}

void AudioPump::Pump()
{
    if (!sink_)
        return;
    const int bytesPerFrame = Channels * 2;
    for (;;) {
        if (pending_.isEmpty()) {
            const int frames = int(std::min<qint64>(sink_->FreeBytes() / bytesPerFrame, ChunkFrames));
            if (drained_ || frames <= 0)
                break;
            if (reader_.Read(pending_, frames) <= 0) {
                drained_ = true;
                break;
            }
        }
        const qint64 accepted = sink_->Write(pending_.constData(), pending_.size());
        if (accepted <= 0)
            break;
        written_ += accepted / bytesPerFrame;
        pending_.remove(0, int(accepted));
        // What the sink did not take stays in pending_ and goes first on the next tick.
        if (!pending_.isEmpty())
            break;
    }
    const double heard = start_ + sink_->PlayedUSecs() / 1e6;
    // Started at 10 s with 96000 frames written at 48000 Hz, the end is 12 s; once drained, the
    // clock turns NaN from 11.98 s on.
    const double end = start_ + double(written_.load() - startWritten_) / reader_.SampleRate();
    // Once the sound has run out the pictures go on by their own clock.
    clock_ = (drained_ && heard >= end - 0.02) ? std::numeric_limits<double>::quiet_NaN() : heard;
}
