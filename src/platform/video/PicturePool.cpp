#include "PicturePool.h"

#include "HugePages.h"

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
// Just before each buffer: its size and the mapping it was cut from.
constexpr size_t Header = Alignment;

size_t AlignUp(size_t v, size_t to = Alignment)
{
    return (v + to - 1) / to * to;
}

struct BufferHeader {
    size_t Size;
    void *Mapping;   // nullptr: from the heap
};
static_assert(sizeof(BufferHeader) <= Header);

BufferHeader &HeaderOf(uint8_t *data)
{
    return *reinterpret_cast<BufferHeader *>(data - Header);
}

// Whole huge pages holding a few buffers of `span` bytes with little left
// over (an eighth at most): three 1080p pictures to 10 MB, sixteen of
// 320 x 240 to 2 MB.
size_t MappingLength(size_t span)
{
    for (size_t pages = 1; pages <= 64; ++pages) {
        const size_t length = pages * HugePageBytes;
        if (length >= span && (length % span) * 8 <= length)
            return length;
    }
    return AlignUp(span, HugePageBytes);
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

struct PicturePool::Mapping {
    uint8_t *Base = nullptr;
    size_t Length = 0;
    size_t Used = 0;   // bytes cut so far
    int Live = 0;      // buffers cut and not yet let go
};

PicturePool::~PicturePool()
{
    DropIdle();
}

void PicturePool::Detach()
{
    bool done;
    {
        std::lock_guard lock(mutex_);
        attached_ = false;
        DropIdle();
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

int64_t PicturePool::Reserved() const
{
    std::lock_guard lock(mutex_);
    return reserved_;
}

bool PicturePool::Reserve(int64_t count, const std::function<bool()> &stop)
{
    for (;;) {
        if (stop && stop())
            return false;
        uint8_t *data;
        size_t size;
        {
            std::lock_guard lock(mutex_);
            if (size_ == 0 || made_ >= count || !attached_ || !reserving_)
                return true;
            size = size_;
            data = Cut(size);
            if (!data)
                return true;
            ++made_;
            ++reserved_;
            ++out_;
        }
        // Outside the lock: the decoder takes and gives back buffers meanwhile.
        PrefaultPages(data, size);
        GiveBack(this, data);
    }
}

void PicturePool::StopReserving()
{
    std::lock_guard lock(mutex_);
    reserving_ = false;
}

void PicturePool::TrimIdle(int64_t count)
{
    std::lock_guard lock(mutex_);
    while (!idle_.empty() && int64_t(idle_.size() + out_) > count) {
        Drop(idle_.back());
        idle_.pop_back();
    }
}

void PicturePool::Unmap(Mapping *mapping)
{
    UnmapPages(mapping->Base, mapping->Length);
    delete mapping;
}

void PicturePool::StopCutting()
{
    Mapping *m = cutting_;
    cutting_ = nullptr;
    if (m && m->Live == 0)
        Unmap(m);
}

void PicturePool::DropIdle()
{
    StopCutting();
    for (uint8_t *data : idle_)
        Drop(data);
    idle_.clear();
}

void PicturePool::Drop(uint8_t *data)
{
    auto *m = static_cast<Mapping *>(HeaderOf(data).Mapping);
    if (!m)
        std::free(data - Header);
    else if (--m->Live == 0 && m != cutting_)
        Unmap(m);
}

uint8_t *PicturePool::Cut(size_t size)
{
    const size_t span = Header + AlignUp(size);
    if (!cutting_ || cutting_->Used + span > cutting_->Length) {
        StopCutting();
        const size_t length = MappingLength(span);
        if (uint8_t *base = MapForHugePages(length))
            cutting_ = new Mapping{base, length};
    }
    uint8_t *raw;
    if (cutting_) {
        raw = cutting_->Base + cutting_->Used;
        cutting_->Used += span;
        ++cutting_->Live;
    } else {
        // No mapping to be had: the heap, as a last resort.
        raw = static_cast<uint8_t *>(std::aligned_alloc(Alignment, span));
        if (!raw)
            return nullptr;
    }
    uint8_t *data = raw + Header;
    HeaderOf(data) = {size, cutting_};
    return data;
}

uint8_t *PicturePool::Take(size_t size)
{
    std::lock_guard lock(mutex_);
    if (size != size_) {
        // Pictures of another size from now on: the idle buffers go.
        DropIdle();
        size_ = size;
    }
    uint8_t *data;
    if (!idle_.empty()) {
        data = idle_.back();
        idle_.pop_back();
    } else {
        // Not cleared: a decoder writes a picture before anything reads it.
        data = Cut(size);
        if (!data)
            return nullptr;
        ++made_;
    }
    ++out_;
    return data;
}

void PicturePool::GiveBack(void *opaque, uint8_t *data)
{
    auto *pool = static_cast<PicturePool *>(opaque);
    bool done;
    {
        std::lock_guard lock(pool->mutex_);
        --pool->out_;
        if (pool->attached_ && HeaderOf(data).Size == pool->size_) {
            pool->idle_.push_back(data);
            return;
        }
        // A buffer of an earlier size, or of a pool whose decoder has gone.
        pool->Drop(data);
        done = !pool->attached_ && pool->out_ == 0;
    }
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
