#pragma once
// Helpers of the re-encoding and recording tests: running a re-encoding to
// its end, reading what was written, comparing pictures and sound.
#include "VideoSamples.h"

#include "platform/video/AudioReader.h"
#include "platform/video/ClipReencoder.h"
#include "platform/video/FrameConverter.h"
#include "platform/video/VideoReader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>

#include <cmath>
#include <vector>

// Starts the re-encoding and waits for its completion; the completion's
// success (false when none came).
inline bool Reencode(ClipReencoder &encoder, int ms = 60000)
{
    encoder.SetThreads(2);   // tests run side by side
    QSignalSpy done(&encoder, &ClipReencoder::OnReencodingCompleted);
    encoder.StartReencoding();
    if (!WaitFor([&] { return !done.isEmpty(); }, ms))
        return false;
    return done.first().at(1).toBool();
}

// Every picture of a file as shown, in frame order.
inline std::vector<QImage> AllPictures(const QString &path, VideoInfo *info = nullptr)
{
    VideoReader reader;
    reader.SetCachingMode(CachingMode::None);
    std::vector<QImage> pictures;
    if (!reader.Open(path))
        return pictures;
    if (info)
        *info = reader.Info();
    FrameConverter converter;
    for (int64_t n = 1; n <= reader.Info().FrameCount; ++n) {
        const DecodedFrame f = reader.ReadFrame(n);
        if (!f)
            break;
        pictures.push_back(converter.ToImage(f.Picture.get(), {}));
    }
    return pictures;
}

// Peak signal-to-noise ratio of two RGB pictures of one size, in dB.
inline double Psnr(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int dr = qRed(p[col]) - qRed(q[col]), dg = qGreen(p[col]) - qGreen(q[col]),
                      db = qBlue(p[col]) - qBlue(q[col]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = sum / (3.0 * x.width() * x.height());
    return mse <= 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The mean colour of a part of a picture.
inline QColor MeanColour(const QImage &image, const QRect &part)
{
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
            ++n;
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

// All of a file's sound from its start, 16-bit at its own rate.
inline std::vector<int16_t> AllSamples(const QString &path, int *rate = nullptr, int *channels = nullptr,
                                       double from = -1)
{
    AudioReader reader;
    std::vector<int16_t> samples;
    if (!reader.Open(path, 0, 0))
        return samples;
    if (from >= 0)
        reader.Seek(from);
    if (rate)
        *rate = reader.SampleRate();
    if (channels)
        *channels = reader.Channels();
    QByteArray data;
    while (reader.Read(data, 4096) > 0) {
    }
    samples.resize(size_t(data.size() / 2));
    if (!samples.empty())
        std::memcpy(samples.data(), data.constData(), samples.size() * 2);
    return samples;
}

inline double Rms(const std::vector<int16_t> &samples, size_t from, size_t to)
{
    to = std::min(to, samples.size());
    if (to <= from)
        return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

// Writes a file whole; false when it cannot.
inline bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The files of a folder, for checking that nothing was left behind.
inline QStringList FolderFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// The codec of each stream of a file, in stream order ("wmv2", "wmav2").
inline QStringList StreamCodecs(const QString &path)
{
    AVFormatContext *format = nullptr;
    QStringList codecs;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return codecs;
    if (avformat_find_stream_info(format, nullptr) >= 0)
        for (unsigned i = 0; i < format->nb_streams; ++i)
            codecs << QString::fromUtf8(avcodec_get_name(format->streams[i]->codecpar->codec_id));
    avformat_close_input(&format);
    return codecs;
}

// The codec an encoder writes as StreamCodecs names it once the container
// has carried it (H.263+ comes back as H.263: they share a fourcc).
inline QString CodecOfEncoder(const QString &encoder, const char *container)
{
    const AVCodec *codec = avcodec_find_encoder_by_name(encoder.toUtf8().constData());
    const AVOutputFormat *format = av_guess_format(container, nullptr, nullptr);
    if (!codec || !format)
        return {};
    if (codec->type != AVMEDIA_TYPE_VIDEO)   // sound tags are not shared so
        return QString::fromUtf8(avcodec_get_name(codec->id));
    const unsigned tag = av_codec_get_tag(format->codec_tag, codec->id);
    const AVCodecID id = tag ? av_codec_get_id(format->codec_tag, tag) : codec->id;
    return QString::fromUtf8(avcodec_get_name(id == AV_CODEC_ID_NONE ? codec->id : id));
}
