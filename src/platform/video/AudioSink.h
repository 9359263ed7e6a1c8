#pragma once
// Where decoded sound goes: 16-bit interleaved samples. The player writes to
// whatever sink it is given, so a test can count the samples instead of
// needing a sound device.
#include <QtGlobal>

#include <memory>

class AudioSink
{
public:
    virtual ~AudioSink() = default;
    // False when the sink cannot play this format (or has no device).
    virtual bool Start(int sampleRate, int channels) = 0;
    virtual void Stop() = 0;
    // Bytes accepted now; the rest is offered again later.
    virtual qint64 Write(const char *data, qint64 bytes) = 0;
    virtual qint64 FreeBytes() const = 0;
    // Microseconds of sound heard since Start.
    virtual qint64 PlayedUSecs() const = 0;
    virtual void SetVolume(double linear) = 0;   // 0 to 1
    // The rate the device prefers (0: any).
    virtual int PreferredSampleRate() const { return 48000; }
};

#include <functional>

using AudioSinkFactory = std::function<std::unique_ptr<AudioSink>()>;

// Sinks on the default sound output (Qt Multimedia), chosen now, on the
// calling (GUI) thread; the sinks are made later on the sound thread.
// Empty when the machine has no sound output.
AudioSinkFactory DeviceAudioSinkFactory();
