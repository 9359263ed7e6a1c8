/*
 * Decodes one audio stream of a container into 16-bit interleaved samples at a fixed rate and
 * channel count. Open builds the chain of demuxer, decoder and resampler, and must succeed before
 * Seek or Read does anything. Read calls DecodeMore until ready_ holds enough, and DecodeMore
 * pulls packets through the chain one decoded frame at a time. Seek empties every stage and sets
 * target_, which DecodeMore then uses to trim the first samples to the exact time.
 */
#include "AudioReader.h"

#include "MediaInput.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

AudioReader::~AudioReader()
{
    Close();
}

void AudioReader::Close()
{
    // Each free call also nulls its pointer, so Close may run twice or on a half-built chain, as
    // it does when Open fails. With format_ null, IsOpen turns false.
    if (swr_)
        swr_free(&swr_);
    if (frame_)
        av_frame_free(&frame_);
    if (packet_)
        av_packet_free(&packet_);
    if (decoder_)
        avcodec_free_context(&decoder_);
    if (format_)
        avformat_close_input(&format_);
    ready_.clear();
    stream_ = -1;
}

bool AudioReader::Open(const QString &path, int sampleRate, int channels, QString *error)
{
    Close();
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        Close();
        return false;
    };
    QString why;
    if (!OpenContainer(path, &format_, &why))
        return fail(why);
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream_ < 0)
        return fail(QStringLiteral("\"%1\" holds no sound").arg(path));
    if (!OpenStreamDecoder(format_, stream_, 1, &decoder_, &why))
        return fail(QStringLiteral("The sound of \"%1\" cannot be decoded: %2").arg(path, why));
    if (sampleRate <= 0)
        sampleRate = decoder_->sample_rate;
    if (channels <= 0)
        channels = std::max(1, decoder_->ch_layout.nb_channels);
    AVChannelLayout outLayout {};
    av_channel_layout_default(&outLayout, channels);
    AVChannelLayout inLayout {};
    // An unspecified order gives only a channel count, so the default layout for that count stands
    // in for the resampler's input.
    if (decoder_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&inLayout, decoder_->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&inLayout, &decoder_->ch_layout);
    const int r = swr_alloc_set_opts2(&swr_, &outLayout, AV_SAMPLE_FMT_S16, sampleRate, &inLayout,
                                      decoder_->sample_fmt, decoder_->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (r < 0 || swr_init(swr_) < 0)
        return fail(QStringLiteral("Cannot resample the sound of \"%1\"").arg(path));
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    rate_ = sampleRate;
    channels_ = channels;
    ended_ = false;
    flushing_ = false;
    return true;
}

bool AudioReader::Seek(double seconds)
{
    if (!IsOpen())
        return false;
    AVStream *st = format_->streams[stream_];
    // Rounded down and sought backward, so that decoding resumes at or before the time asked for;
    // DecodeMore cuts the surplus.
    const int64_t ts = int64_t(std::floor(seconds / av_q2d(st->time_base)));
    const int r = av_seek_frame(format_, stream_, ts, AVSEEK_FLAG_BACKWARD);
    // The decoder and the resampler still hold sound from the old position, which would otherwise
    // be heard after the jump.
    avcodec_flush_buffers(decoder_);
    swr_init(swr_);
    ready_.clear();
    target_ = seconds;
    dropping_ = true;
    ended_ = false;
    flushing_ = false;
    return r >= 0;
}

bool AudioReader::DecodeMore()
{
    const int bytesPerFrame = channels_ * 2;
    for (;;) {
        int r = avcodec_receive_frame(decoder_, frame_);
        if (r == 0) {
            // A frame without a timestamp is taken to start at the target, so nothing is cut from
            // it or put before it.
            double start = frame_->best_effort_timestamp == AV_NOPTS_VALUE
                ? target_
                : frame_->best_effort_timestamp * av_q2d(format_->streams[stream_]->time_base);
            // This is an upper bound that includes samples the resampler holds back; the chunk is
            // cut to the real count after converting.
            const int outMax = swr_get_out_samples(swr_, frame_->nb_samples);
            QByteArray chunk(outMax * bytesPerFrame, Qt::Uninitialized);
            uint8_t *out[1] = {reinterpret_cast<uint8_t *>(chunk.data())};
            const int got = swr_convert(swr_, out, outMax, const_cast<const uint8_t **>(frame_->extended_data),
                                        frame_->nb_samples);
            av_frame_unref(frame_);
            if (got <= 0)
                continue;
            chunk.truncate(got * bytesPerFrame);
            // With a target of 2.0 s at 48000 Hz, a chunk starting at 1.99 s loses its first 480
            // frames, and one starting at 2.01 s gets 480 silent frames in front. A chunk wholly
            // before the target is dropped and the trimming goes on with the next.
            if (dropping_) {
                // Sample-exact start: cut what lies before the time asked for.
                const int64_t skip = int64_t(std::llround((target_ - start) * rate_));
                if (skip >= got)
                    continue;
                if (skip > 0)
                    chunk.remove(0, int(skip * bytesPerFrame));
                // The track starts later than asked: silence until it does
                // (at most a few seconds, for a damaged timestamp).
                if (skip < 0)
                    chunk.prepend(QByteArray(int(std::min<int64_t>(-skip, int64_t(rate_) * 5) * bytesPerFrame), 0));
                dropping_ = false;
            }
            ready_.append(chunk);
            return true;
        }
        if (r == AVERROR_EOF || ended_) {
            ended_ = true;
            return false;
        }
        // EAGAIN means that the decoder wants another packet; any other error ends this call.
        // Frames are taken out before packets go in because one packet can yield several.
        if (r != AVERROR(EAGAIN))
            return false;
        if (flushing_)
            return false;
        r = av_read_frame(format_, packet_);
        if (r < 0) {
            // End of file: let the decoder give out what it still holds.
            avcodec_send_packet(decoder_, nullptr);
            flushing_ = true;
            continue;
        }
        if (packet_->stream_index == stream_)
            avcodec_send_packet(decoder_, packet_);
        // Packets of other streams are read too, and each one's data must be released before the
        // next read.
        av_packet_unref(packet_);
    }
}

int AudioReader::Read(QByteArray &out, int maxFrames)
{
    if (!IsOpen() || maxFrames <= 0)
        return 0;
    const int bytesPerFrame = channels_ * 2;
    // DecodeMore appends to ready_, so the loop needs no body. For 4096 stereo frames it runs
    // until 16384 bytes are there or no more come; any surplus stays for the next Read.
    while (ready_.size() < maxFrames * bytesPerFrame && DecodeMore()) {
    }
    const int frames = std::min<int>(maxFrames, int(ready_.size() / bytesPerFrame));
    out.append(ready_.constData(), frames * bytesPerFrame);
    ready_.remove(0, frames * bytesPerFrame);
    return frames;
}
