#include "PicturePool.h"

#include <cstdlib>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace {

// Every plane starts on this boundary, enough for the widest SIMD a decoder
// uses; each plane is followed by the slack the decoders' own allocator
// leaves (they may read a little past a plane's end).
constexpr size_t Alignment = 64;
constexpr size_t PlaneSlack = 16 + Alignment - 1;
// The buffer's size is kept just before it.
constexpr size_t Header = Alignment;

size_t AlignUp(size_t v)
{
    return (v + Alignment - 1) / Alignment * Alignment;
}

struct Layout {
    int Linesize[4] = {};
    size_t Offset[4] = {};
    size_t Size = 0;
};

// As the decoders' own allocator lays a picture out: dimensions aligned as
// the codec needs, line sizes multiples of the stride alignment.
bool LayOut(AVCodecContext *decoder, const AVFrame *frame, Layout *layout)
{
    const AVPixelFormat format = AVPixelFormat(frame->format);
    int w = frame->width, h = frame->height;
    int strideAlign[AV_NUM_DATA_POINTERS] = {};
    avcodec_align_dimensions2(decoder, &w, &h, strideAlign);
    for (int tries = 0;; ++tries) {
        if (tries > 16 || av_image_fill_linesizes(layout->Linesize, format, w) < 0)
            return false;
        bool aligned = true;
        for (int i = 0; i < 4; ++i)
            aligned = aligned && (strideAlign[i] <= 0 || layout->Linesize[i] % strideAlign[i] == 0);
        if (aligned)
            break;
        w += w & ~(w - 1);   // the lowest bit set: the next width aligned one step more
    }
    ptrdiff_t lines[4];
    size_t sizes[4];
    for (int i = 0; i < 4; ++i)
        lines[i] = layout->Linesize[i];
    if (av_image_fill_plane_sizes(sizes, format, h, lines) < 0)
        return false;
    for (int i = 0; i < 4; ++i) {
        layout->Offset[i] = layout->Size;
        if (sizes[i])
            layout->Size += AlignUp(sizes[i] + PlaneSlack);
    }
    return layout->Size > 0;
}

} // namespace

PicturePool *PicturePool::AttachTo(AVCodecContext *decoder)
{
    auto *pool = new PicturePool;
    decoder->opaque = pool;
    decoder->get_buffer2 = &PicturePool::GetBuffer;
    return pool;
}

PicturePool::~PicturePool()
{
    for (uint8_t *data : idle_)
        std::free(data - Header);
}

void PicturePool::Detach()
{
    bool done;
    {
        std::lock_guard lock(mutex_);
        attached_ = false;
        for (uint8_t *data : idle_)
            std::free(data - Header);
        idle_.clear();
        done = out_ == 0;
    }
    if (done)
        delete this;
}

int64_t PicturePool::Made() const
{
    std::lock_guard lock(mutex_);
    return made_;
}

uint8_t *PicturePool::Take(size_t size)
{
    {
        std::lock_guard lock(mutex_);
        if (size != size_) {
            // Pictures of another size from now on: the idle buffers go.
            for (uint8_t *data : idle_)
                std::free(data - Header);
            idle_.clear();
            size_ = size;
        }
        if (!idle_.empty()) {
            uint8_t *data = idle_.back();
            idle_.pop_back();
            ++out_;
            return data;
        }
    }
    // Not cleared: a decoder writes a picture before anything reads it.
    auto *raw = static_cast<uint8_t *>(std::aligned_alloc(Alignment, Header + size));
    if (!raw)
        return nullptr;
    *reinterpret_cast<size_t *>(raw) = size;
    std::lock_guard lock(mutex_);
    ++out_;
    ++made_;
    return raw + Header;
}

void PicturePool::GiveBack(void *opaque, uint8_t *data)
{
    auto *pool = static_cast<PicturePool *>(opaque);
    const size_t size = *reinterpret_cast<const size_t *>(data - Header);
    bool done;
    {
        std::lock_guard lock(pool->mutex_);
        --pool->out_;
        if (pool->attached_ && size == pool->size_) {
            pool->idle_.push_back(data);
            return;
        }
        // The last buffer of a pool whose decoder has gone.
        done = !pool->attached_ && pool->out_ == 0;
    }
    std::free(data - Header);
    if (done)
        delete pool;
}

int PicturePool::GetBuffer(AVCodecContext *decoder, AVFrame *frame, int flags)
{
    auto *pool = static_cast<PicturePool *>(decoder->opaque);
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    // Palettes, hardware and bit-packed pictures, and decoders that cannot
    // take buffers from outside, keep the decoders' own allocator.
    const bool plain = desc && !(desc->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM));
    Layout layout;
    if (!pool || !plain || decoder->hw_frames_ctx || !(decoder->codec->capabilities & AV_CODEC_CAP_DR1)
        || frame->width <= 0 || frame->height <= 0 || !LayOut(decoder, frame, &layout))
        return avcodec_default_get_buffer2(decoder, frame, flags);
    uint8_t *data = pool->Take(layout.Size);
    if (!data)
        return AVERROR(ENOMEM);
    frame->buf[0] = av_buffer_create(data, layout.Size, &PicturePool::GiveBack, pool, 0);
    if (!frame->buf[0]) {
        GiveBack(pool, data);
        return AVERROR(ENOMEM);
    }
    for (int i = 0; i < 4; ++i) {
        const bool used = layout.Linesize[i] > 0;
        frame->data[i] = used ? data + layout.Offset[i] : nullptr;
        frame->linesize[i] = used ? layout.Linesize[i] : 0;
    }
    frame->extended_data = frame->data;
    return 0;
}
