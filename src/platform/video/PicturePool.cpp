#include "PicturePool.h"

#include "HugePages.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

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
#if FF_API_THREAD_SAFE_CALLBACKS
    // GetBuffer may be called from any of the decoder's threads at once.
    // Left unsaid, libavcodec before 60 hands every frame thread's request
    // to the thread feeding the decoder, which then waits on each thread's
    // set-up in turn: the decoding threads take turns instead of working
    // together, worst while the pool still makes memory for new buffers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    decoder->thread_safe_callbacks = 1;
#pragma GCC diagnostic pop
#endif
    return pool;
}

struct PicturePool::Mapping {
    uint8_t *Base = nullptr;
    size_t Length = 0;
    size_t Used = 0;   // bytes cut so far
    int Live = 0;      // buffers cut and not yet let go
    Mapping *Next = nullptr;   // in a Releases
};

// The memory let go while the pool's lock is held, given back to the system
// once the lock is released (declared before the lock, it ends after it).
// Mapping, unmapping and freeing a picture's memory take the process's
// memory-map lock, which a page populate elsewhere in the process may hold
// for a long while on a busy machine: under the pool's lock, that wait
// held every decoder thread, and the cache and the player waiting on them.
// The lists run through the mappings and the freed buffers themselves, so
// that nothing is allocated under the lock.
class PicturePool::Releases
{
public:
    Releases() = default;
    Releases(const Releases &) = delete;
    Releases &operator=(const Releases &) = delete;
    ~Releases()
    {
        while (Mapping *m = mappings_) {
            mappings_ = m->Next;
            UnmapPages(m->Base, m->Length);
            delete m;
        }
        while (uint8_t *raw = heap_) {
            std::memcpy(&heap_, raw, sizeof heap_);
            std::free(raw);
        }
    }
    void Add(Mapping *mapping)
    {
        mapping->Next = mappings_;
        mappings_ = mapping;
    }
    // A buffer from the heap, by the start of its header (no longer read).
    void AddHeap(uint8_t *raw)
    {
        std::memcpy(raw, &heap_, sizeof heap_);
        heap_ = raw;
    }

private:
    Mapping *mappings_ = nullptr;
    uint8_t *heap_ = nullptr;
};

PicturePool::~PicturePool()
{
    Releases released;
    DropIdle(released);
}

void PicturePool::Detach()
{
    bool done;
    Releases released;
    {
        std::lock_guard lock(mutex_);
        attached_ = false;
        DropIdle(released);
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
        bool done = false;
        {
            Releases released;
            std::unique_lock lock(mutex_);
            if (size_ == 0 || !attached_ || !reserving_)
                return true;
            if (made_ >= count) {
                // Counted as made, a buffer another thread makes may still
                // be in the making (its mapping made, or its pages made
                // present, with the lock let go): all are made only once it
                // is. Counted out meanwhile: the pool lives on even if
                // detached while this thread waits.
                if (making_ == 0)
                    return true;
                ++out_;
                madeOne_.wait_for(lock, std::chrono::milliseconds(20));
                --out_;
                if (!attached_ && out_ == 0) {
                    lock.unlock();
                    delete this;
                    return true;
                }
                continue;
            }
            size = size_;
            // Counted made, and out, before the lock is let go for a mapping:
            // no other thread makes one too many meanwhile, and the pool
            // lives on until it is given back, even if detached meanwhile.
            ++made_;
            ++reserved_;
            ++making_;
            ++out_;
            data = Cut(lock, size, released);
            if (!data) {
                --made_;
                --reserved_;
                --making_;
                --out_;
                done = !attached_ && out_ == 0;
            }
        }
        if (!data) {
            madeOne_.notify_all();
            if (done)
                delete this;
            return true;
        }
        // Outside the lock: the decoder takes and gives back buffers meanwhile.
        PrefaultPages(data, size);
        {
            std::lock_guard lock(mutex_);
            --making_;
        }
        madeOne_.notify_all();
        GiveBack(this, data);
    }
}

void PicturePool::StopReserving()
{
    {
        std::lock_guard lock(mutex_);
        reserving_ = false;
    }
    madeOne_.notify_all();
}

void PicturePool::TrimIdle(int64_t count)
{
    Releases released;
    std::lock_guard lock(mutex_);
    while (!idle_.empty() && int64_t(idle_.size() + out_) > count) {
        Drop(idle_.back(), released);
        idle_.pop_back();
    }
}

void PicturePool::StopCutting(Releases &released)
{
    Mapping *m = cutting_;
    cutting_ = nullptr;
    if (m && m->Live == 0)
        released.Add(m);
}

void PicturePool::DropIdle(Releases &released)
{
    StopCutting(released);
    for (uint8_t *data : idle_)
        Drop(data, released);
    idle_.clear();
}

void PicturePool::Drop(uint8_t *data, Releases &released)
{
    auto *m = static_cast<Mapping *>(HeaderOf(data).Mapping);
    if (!m)
        released.AddHeap(data - Header);
    else if (--m->Live == 0 && m != cutting_)
        released.Add(m);
}

uint8_t *PicturePool::Cut(std::unique_lock<std::mutex> &lock, size_t size, Releases &released)
{
    const size_t span = Header + AlignUp(size);
    for (;;) {
        if (cutting_ && cutting_->Used + span <= cutting_->Length) {
            uint8_t *data = cutting_->Base + cutting_->Used + Header;
            cutting_->Used += span;
            ++cutting_->Live;
            HeaderOf(data) = {size, cutting_};
            return data;
        }
        // A new mapping, made with the lock let go: the decoder's other
        // threads take and give back idle buffers meanwhile.
        lock.unlock();
        const size_t length = MappingLength(span);
        Mapping *fresh = nullptr;
        uint8_t *raw = nullptr;
        if (uint8_t *base = MapForHugePages(length))
            fresh = new Mapping{base, length};
        else   // no mapping to be had: the heap, as a last resort
            raw = static_cast<uint8_t *>(std::aligned_alloc(Alignment, span));
        lock.lock();
        if (!fresh) {
            if (!raw)
                return nullptr;
            uint8_t *data = raw + Header;
            HeaderOf(data) = {size, nullptr};
            return data;
        }
        if (cutting_ && cutting_->Used + span <= cutting_->Length) {
            // Another thread's new mapping came first: cut from that one.
            released.Add(fresh);
            continue;
        }
        StopCutting(released);
        cutting_ = fresh;
    }
}

uint8_t *PicturePool::Take(size_t size)
{
    Releases released;
    std::unique_lock lock(mutex_);
    if (size != size_) {
        // Pictures of another size from now on: the idle buffers go.
        DropIdle(released);
        size_ = size;
    }
    ++out_;
    if (!idle_.empty()) {
        uint8_t *data = idle_.back();
        idle_.pop_back();
        return data;
    }
    // Not cleared: a decoder writes a picture before anything reads it.
    // Counted made before the lock is let go for a mapping (see Reserve).
    ++made_;
    uint8_t *data = Cut(lock, size, released);
    if (!data) {
        --made_;
        --out_;
    }
    return data;
}

void PicturePool::GiveBack(void *opaque, uint8_t *data)
{
    auto *pool = static_cast<PicturePool *>(opaque);
    bool done;
    Releases released;
    {
        std::lock_guard lock(pool->mutex_);
        --pool->out_;
        if (pool->attached_ && HeaderOf(data).Size == pool->size_) {
            pool->idle_.push_back(data);
            return;
        }
        // A buffer of an earlier size, or of a pool whose decoder has gone.
        pool->Drop(data, released);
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
