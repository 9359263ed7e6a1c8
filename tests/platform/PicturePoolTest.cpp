// The picture pool as a decoder's source of buffers.
#include "VideoSamples.h"

#include "platform/video/MediaInput.h"
#include "platform/video/PicturePool.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <atomic>
#include <thread>

namespace {

// Every buffer the decoder asks for, counted, and counted again when the
// thread asking is the one feeding it packets.
std::atomic<int> taken {0};
std::atomic<int> takenByFeeder {0};
std::thread::id feeder;
int (*poolGetBuffer)(AVCodecContext *, AVFrame *, int) = nullptr;

int CountingGetBuffer(AVCodecContext *decoder, AVFrame *frame, int flags)
{
    ++taken;
    if (std::this_thread::get_id() == feeder)
        ++takenByFeeder;
    return poolGetBuffer(decoder, frame, flags);
}

} // namespace

// A decoder decoding several pictures at once takes its buffers on its own
// threads. Had they all to be handed over by the thread feeding it, that
// thread would wait on each decoding thread's set-up in turn, and the
// pictures would be decoded one after another's start instead of together.
TEST(PicturePool, FrameThreadsTakeTheirBuffersThemselves)
{
    const QString path = SamplePath("h264_bframes.mp4");
    ASSERT_FALSE(path.isEmpty());
    AVFormatContext *format = nullptr;
    AVCodecContext *decoder = nullptr;
    QString error;
    ASSERT_TRUE(OpenContainer(path, &format, &error)) << error.toStdString();
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    ASSERT_GE(stream, 0);
    ASSERT_TRUE(OpenStreamDecoder(format, stream, 4, &decoder, &error)) << error.toStdString();
    ASSERT_TRUE(decoder->active_thread_type & FF_THREAD_FRAME);
    PicturePool *pool = PicturePool::AttachTo(decoder);
    poolGetBuffer = decoder->get_buffer2;
    decoder->get_buffer2 = &CountingGetBuffer;
    feeder = std::this_thread::get_id();
    taken = takenByFeeder = 0;

    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    int pictures = 0;
    bool input = true;
    while (input) {
        if (av_read_frame(format, packet) < 0) {
            avcodec_send_packet(decoder, nullptr);
            input = false;
        } else if (packet->stream_index == stream) {
            avcodec_send_packet(decoder, packet);
        }
        av_packet_unref(packet);
        while (avcodec_receive_frame(decoder, frame) == 0) {
            ++pictures;
            av_frame_unref(frame);
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    pool->Detach();
    avformat_close_input(&format);

    EXPECT_EQ(pictures, 100);
    EXPECT_GE(taken.load(), pictures);
    EXPECT_EQ(takenByFeeder.load(), 0);
}
