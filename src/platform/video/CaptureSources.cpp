/*
 * Captures the screen and the sound input through libavdevice, giving decoded pictures on one side
 * and raw 16-bit samples on the other. Both sources rest on one wrapper that opens a named input
 * and hands out its packets one at a time. The screen source passes each packet through a decoder
 * and works out when the picture was taken; the sound source copies the packet's bytes as they
 * are. Reading needs an Open that returned true, and failures come back as text through the error
 * pointer.
 */
#include "CaptureSources.h"

#include "MediaInput.h"

#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/time.h>
}

namespace {

void RegisterDevices()
{
    // Devices can be found by name only once registered; call_once also makes a second thread
    // opening at the same moment wait until that is done.
    static std::once_flag once;
    std::call_once(once, [] { avdevice_register_all(); });
}

// One libavdevice input, read packet by packet.
class DeviceInput
{
public:
    ~DeviceInput()
    {
        if (packet_)
            av_packet_free(&packet_);
        if (format_)
            avformat_close_input(&format_);
    }

    // Entries the device does not use stay in *options, so the caller frees the dictionary whether
    // or not the open succeeds.
    bool Open(const char *device, const QByteArray &url, AVDictionary **options, QString *error)
    {
        RegisterDevices();
        const AVInputFormat *input = av_find_input_format(device);
        if (!input) {
            *error = QStringLiteral("This FFmpeg has no %1 device").arg(QLatin1String(device));
            return false;
        }
        const int r = avformat_open_input(&format_, url.constData(), input, options);
        if (r < 0) {
            // FFmpeg frees the context itself when an open fails, so the destructor must find
            // nothing left to close.
            format_ = nullptr;
            *error = QStringLiteral("Cannot open the %1 device \"%2\": %3")
                         .arg(QLatin1String(device), QString::fromUtf8(url), AvErrorText(r));
            return false;
        }
        packet_ = av_packet_alloc();
        return format_->nb_streams > 0;
    }

    // The next packet of stream 0, or null.
    AVPacket *Next(QString *error)
    {
        // One packet is reused throughout: this releases the previous payload, so a returned
        // packet is good only until the next call and is never freed by the caller.
        av_packet_unref(packet_);
        const int r = av_read_frame(format_, packet_);
        if (r < 0) {
            *error = QStringLiteral("The capture device stopped: %1").arg(AvErrorText(r));
            return nullptr;
        }
        return packet_;
    }

    AVFormatContext *Format() const { return format_; }

private:
    AVFormatContext *format_ = nullptr;
    AVPacket *packet_ = nullptr;
};

class X11ScreenSource final : public ScreenSource
{
public:
    static constexpr int UnpacedRate = 1000;

    ~X11ScreenSource() override { Close(); }

    bool Open(const QRect &region, bool cursor, QString *error) override
    {
        Close();
        const QString platform = QGuiApplication::platformName();
        // DISPLAY alone would not settle this, since a Wayland session often sets it too, for
        // XWayland.
        if (platform != QLatin1String("xcb")) {
            *error = QStringLiteral("The screen can be recorded only in an X11 session; this one runs on \"%1\"")
                         .arg(platform.isEmpty() ? QStringLiteral("no display") : platform);
            return false;
        }
        const QByteArray display = qgetenv("DISPLAY");
        if (display.isEmpty()) {
            *error = QStringLiteral("No X display is named (DISPLAY is empty)");
            return false;
        }
        AVDictionary *options = nullptr;
        // x11grab keeps a pace of its own and, after a late read, catches up
        // with pictures taken at once one after another: several pictures of
        // one moment. The recorder keeps the pace instead, so x11grab is
        // given a rate it never waits for.
        av_dict_set_int(&options, "framerate", UnpacedRate, 0);
        // A 640 by 480 region at (10, 20) on display ":0" gives the size "640x480" here and the
        // input name ":0+10,20" below. The dictionary copies the text, so the temporary may go.
        av_dict_set(&options, "video_size",
                    QStringLiteral("%1x%2").arg(region.width()).arg(region.height()).toLatin1().constData(), 0);
        av_dict_set_int(&options, "draw_mouse", cursor ? 1 : 0, 0);
        const QByteArray url = display + QStringLiteral("+%1,%2").arg(region.x()).arg(region.y()).toLatin1();
        input_ = std::make_unique<DeviceInput>();
        const bool opened = input_->Open("x11grab", url, &options, error);
        av_dict_free(&options);
        if (!opened)
            return false;
        QString why;
        if (!OpenStreamDecoder(input_->Format(), 0, 1, &decoder_, &why)) {
            *error = QStringLiteral("Cannot read the screen's pictures: %1").arg(why);
            return false;
        }
        return true;
    }

    // Asks the decoder first and feeds it one more packet only when it gives no picture, looping
    // until a picture comes out or a step fails.
    FramePtr Read(std::chrono::steady_clock::time_point *taken, QString *error) override
    {
        using namespace std::chrono;
        // Noted before anything is read, as the earliest moment the picture may be given.
        const steady_clock::time_point asked = steady_clock::now();
        for (;;) {
            AVFrame *frame = av_frame_alloc();
            if (avcodec_receive_frame(decoder_, frame) == 0) {
                // x11grab stamps the moment it asks the X server for the
                // picture on the wall clock, in microseconds: the same
                // moment on the steady clock, never before this read began.
                *taken = asked;
                if (frame->pts != AV_NOPTS_VALUE) {
                    const auto now = steady_clock::now();
                    // A stamp 3 ms behind the wall clock gives now minus 3 ms. If the wall clock
                    // was set meanwhile, the age may be an hour or negative; the clamp then gives
                    // the start of this read or now.
                    const auto age = microseconds(av_gettime() - frame->pts);
                    *taken = std::clamp(now - duration_cast<steady_clock::duration>(age), asked, now);
                }
                return WrapFrame(frame);
            }
            av_frame_free(&frame);
            AVPacket *packet = input_ ? input_->Next(error) : nullptr;
            if (!packet)
                return nullptr;
            if (avcodec_send_packet(decoder_, packet) < 0) {
                *error = QStringLiteral("A picture of the screen could not be read");
                return nullptr;
            }
        }
    }

private:
    void Close()
    {
        // Freeing also nulls the pointer, so closing twice, or before any open, does nothing.
        if (decoder_)
            avcodec_free_context(&decoder_);
        input_.reset();
    }

    std::unique_ptr<DeviceInput> input_;
    AVCodecContext *decoder_ = nullptr;
};

class DeviceSoundSource final : public SoundSource
{
public:
    bool Open(int *sampleRate, int *channels, QString *error) override
    {
        QStringList errors;
        // The first device that opens wins. The reasons of those that failed are joined into one
        // message, used only when none opens.
        for (const char *device : {"pulse", "alsa"}) {
            input_ = std::make_unique<DeviceInput>();
            AVDictionary *options = nullptr;
            // Rate and channel count are only requests; what the device really delivers is read
            // back from the stream below.
            av_dict_set_int(&options, "sample_rate", 48000, 0);
            av_dict_set_int(&options, "channels", 2, 0);
            QString why;
            const bool opened = input_->Open(device, "default", &options, &why);
            av_dict_free(&options);
            if (opened)
                break;
            errors << why;
            // A null input after the loop is the sign that no device opened.
            input_.reset();
        }
        if (!input_) {
            *error = errors.join(QStringLiteral("; "));
            return false;
        }
        const AVCodecParameters *par = input_->Format()->streams[0]->codecpar;
        // Read passes bytes on unconverted, so any other sample format would be heard as noise.
        if (par->codec_id != AV_CODEC_ID_PCM_S16LE || par->sample_rate <= 0 || par->ch_layout.nb_channels <= 0) {
            *error = QStringLiteral("The sound device gives %1 samples, not 16-bit ones")
                         .arg(QString::fromUtf8(avcodec_get_name(par->codec_id)));
            return false;
        }
        *sampleRate = par->sample_rate;
        *channels = par->ch_layout.nb_channels;
        return true;
    }

    bool Read(QByteArray &samples, QString *error) override
    {
        const AVPacket *packet = input_ ? input_->Next(error) : nullptr;
        if (!packet)
            return false;
        // Copied because the next read reuses the packet. Earlier samples in the array are kept,
        // so emptying it is up to the caller; 1024 stereo sample frames add 4096 bytes.
        samples.append(reinterpret_cast<const char *>(packet->data), packet->size);
        return true;
    }

private:
    std::unique_ptr<DeviceInput> input_;
};

} // namespace

// Succeeds on any platform, as the session and display are looked at only in Open.
std::unique_ptr<ScreenSource> MakeX11ScreenSource()
{
    return std::make_unique<X11ScreenSource>();
}

std::unique_ptr<SoundSource> MakeDeviceSoundSource()
{
    return std::make_unique<DeviceSoundSource>();
}
