/*
 * Plays 16-bit PCM on one audio output through Qt, behind the AudioSink interface. The factory
 * fixes the device; a sink it makes opens that device in Start, takes samples through Write and
 * lets go of it in Stop. Before Start and after Stop, writing, free space and position answer 0.
 */
#include "AudioSink.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

namespace {

class DeviceAudioSink final : public AudioSink
{
public:
    explicit DeviceAudioSink(const QAudioDevice &device) : device_(device) {}
    ~DeviceAudioSink() override { Stop(); }

    bool Start(int sampleRate, int channels) override
    {
        Stop();
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(channels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device_.isFormatSupported(format))
            return false;
        bytesPerSecond_ = sampleRate * channels * 2;
        sink_ = std::make_unique<QAudioSink>(device_, format);
        // A fifth of a second: 48000 Hz stereo makes 192000 bytes a second, so 38400 bytes are
        // asked for.
        sink_->setBufferSize(int(bytesPerSecond_ / 5));
        sink_->setVolume(volume_);
        io_ = sink_->start();
        return io_ != nullptr;
    }
    void Stop() override
    {
        if (sink_)
            sink_->stop();
        // The device belongs to the sink and goes with it, so the pointer must not outlive it.
        io_ = nullptr;
        sink_.reset();
    }
    qint64 Write(const char *data, qint64 bytes) override { return io_ ? io_->write(data, bytes) : 0; }
    qint64 FreeBytes() const override { return sink_ ? sink_->bytesFree() : 0; }
    qint64 PlayedUSecs() const override
    {
        if (!sink_ || bytesPerSecond_ <= 0)
            return 0;
        // What the device took minus what still waits in its buffer.
        const qint64 queued = sink_->bufferSize() - sink_->bytesFree();
        return std::max<qint64>(0, sink_->processedUSecs() - queued * 1000000 / bytesPerSecond_);
    }
    void SetVolume(double linear) override
    {
        // Kept as well as applied, so a volume set while stopped reaches the sink of the next
        // Start.
        volume_ = linear;
        if (sink_)
            sink_->setVolume(linear);
    }
    int PreferredSampleRate() const override { return device_.preferredFormat().sampleRate(); }

private:
    QAudioDevice device_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice *io_ = nullptr;
    qint64 bytesPerSecond_ = 0;
    double volume_ = 1.0;
};

} // namespace

AudioSinkFactory DeviceAudioSinkFactory()
{
    if (QMediaDevices::audioOutputs().isEmpty())
        return {};
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    return [device]() -> std::unique_ptr<AudioSink> { return std::make_unique<DeviceAudioSink>(device); };
}
