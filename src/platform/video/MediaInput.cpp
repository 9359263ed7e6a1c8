/*
 * Opens a media file with FFmpeg and prepares one of its streams for decoding. The context from
 * OpenContainer goes on to OpenStreamDecoder, whose stream index must lie within it. After success
 * the caller owns both results and has to free them.
 */
#include "MediaInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

QString AvErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

bool OpenContainer(const QString &path, AVFormatContext **format, QString *error, const AVIOInterruptCB *interrupt)
{
    const QByteArray name = path.toUtf8();
    *format = avformat_alloc_context();
    if (!*format) {
        *error = QStringLiteral("Cannot open \"%1\": out of memory").arg(path);
        return false;
    }
    // Set before the open, so that the open itself and the probing after it can be interrupted
    // too.
    if (interrupt)
        (*format)->interrupt_callback = *interrupt;
    // On failure this frees the context.
    int r = avformat_open_input(format, name.constData(), nullptr, nullptr);
    if (r < 0) {
        *format = nullptr;
        *error = QStringLiteral("Cannot open \"%1\": %2").arg(path, AvErrorText(r));
        return false;
    }
    r = avformat_find_stream_info(*format, nullptr);
    if (r < 0) {
        avformat_close_input(format);
        *error = QStringLiteral("Cannot read the streams of \"%1\": %2").arg(path, AvErrorText(r));
        return false;
    }
    return true;
}

bool OpenStreamDecoder(AVFormatContext *format, int stream, int threads, AVCodecContext **decoder, QString *error)
{
    // The demuxer drops the packets of discarded streams, so the reader is not handed them. The
    // setting stays in the context: a second call for another stream would find that one already
    // discarded, so one context serves one stream.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (int(i) != stream)
            format->streams[i]->discard = AVDISCARD_ALL;
    const AVStream *st = format->streams[stream];
    const AVCodec *codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) {
        *error = QStringLiteral("No decoder for %1").arg(QString::fromUtf8(avcodec_get_name(st->codecpar->codec_id)));
        return false;
    }
    *decoder = avcodec_alloc_context3(codec);
    // Brings the size, the format and the codec's header data from the container, which many
    // decoders need before they are opened.
    avcodec_parameters_to_context(*decoder, st->codecpar);
    (*decoder)->pkt_timebase = st->time_base;
    (*decoder)->thread_count = threads;
    if (threads != 1)
        (*decoder)->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    const int r = avcodec_open2(*decoder, codec, nullptr);
    if (r < 0) {
        avcodec_free_context(decoder);
        *error = QStringLiteral("Cannot open the %1 decoder: %2").arg(QString::fromUtf8(codec->name), AvErrorText(r));
        return false;
    }
    return true;
}
