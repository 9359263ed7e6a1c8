#pragma once
// Where a screen recording takes its pictures and its sound from. The
// recorder reads each source on a capture thread of its own and places what
// it gets by one monotonic clock (std::chrono::steady_clock); tests put
// sources of their own in place of the screen and the sound device.
#include "DecodedFrame.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class ScreenSource
{
public:
    virtual ~ScreenSource() = default;
    // Gets ready to take pictures of `region` (pixels of the display), with
    // the pointer drawn in when `cursor` is set. Opening again starts afresh.
    virtual bool Open(const QRect &region, bool cursor, QString *error) = 0;
    // Takes a picture of the screen at once (the recorder keeps the pace)
    // and says when the screen was as it shows; null with *error set when
    // the screen can no longer be read.
    virtual FramePtr Read(std::chrono::steady_clock::time_point *taken, QString *error) = 0;
};

class SoundSource
{
public:
    virtual ~SoundSource() = default;
    // Starts capturing; tells the rate and channel count it delivers.
    virtual bool Open(int *sampleRate, int *channels, QString *error) = 0;
    // Waits for the next samples (16-bit interleaved) and appends them;
    // false with *error set when the device fails.
    virtual bool Read(QByteArray &samples, QString *error) = 0;
};

using ScreenSourceFactory = std::function<std::unique_ptr<ScreenSource>()>;
using SoundSourceFactory = std::function<std::unique_ptr<SoundSource>()>;

// The X11 screen through libavdevice's x11grab (shared memory, the pointer
// drawn by the X server). Opening fails with a reason on any platform but
// Qt's "xcb" one.
std::unique_ptr<ScreenSource> MakeX11ScreenSource();
// The default capture device: PulseAudio, else ALSA's "default".
std::unique_ptr<SoundSource> MakeDeviceSoundSource();
