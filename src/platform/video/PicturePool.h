#pragma once
// The buffers a video decoder decodes into, kept for reuse. Fresh memory is
// dear: the first write to each new page costs the kernel a fault and a
// clearing, which for a 1080p picture costs more than decoding it. So a
// buffer given back (the last reference to its picture went) is handed out
// again, never cleared (a decoder writes every byte it reads). New buffers
// are cut, a few at a time, from mappings laid out for huge pages: where
// the system grants them, a 1080p picture's first write costs two faults
// rather than some 800, which is most of what a first seek after opening,
// and the filling of the frame cache, pay for fresh memory.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

struct AVCodecContext;
struct AVFrame;

class PicturePool
{
public:
    // Makes a pool and gives `decoder` its buffers from it (before the
    // decoder is opened). The pool lives on until the decoder is freed and
    // the last picture decoded into it has gone, whichever comes last.
    static PicturePool *AttachTo(AVCodecContext *decoder);
    // Called once, when the decoder is freed.
    void Detach();

    // Buffers made since the pool began (idle ones handed out again do not
    // count); of those, the ones Reserve made.
    int64_t Made() const;
    int64_t Reserved() const;
    // Makes idle buffers of the size last taken, each page made present,
    // until `count` buffers have been made in all (a decoder takes them
    // without a page fault then); stops early when StopReserving is called,
    // the pool is detached or stop() turns true between two buffers (then
    // false). Several threads may make them together.
    bool Reserve(int64_t count, const std::function<bool()> &stop = {});
    void StopReserving();
    // Lets idle buffers go until no more than `count` are made and not let
    // go (handed out or idle): their memory goes back to the system.
    void TrimIdle(int64_t count);

private:
    struct Mapping;
    PicturePool() = default;
    ~PicturePool();
    static int GetBuffer(AVCodecContext *decoder, AVFrame *frame, int flags);
    static void GiveBack(void *pool, uint8_t *data);
    uint8_t *Take(size_t size);
    // Under mutex_: cuts a new buffer; lets one go for good (its mapping
    // goes with its last buffer, once no more are cut from it).
    uint8_t *Cut(size_t size);
    void Drop(uint8_t *data);
    void DropIdle();
    void StopCutting();
    static void Unmap(Mapping *mapping);

    mutable std::mutex mutex_;
    size_t size_ = 0;                 // of the buffers kept for reuse
    std::vector<uint8_t *> idle_;
    size_t out_ = 0;                  // handed out, not yet given back
    int64_t made_ = 0;
    int64_t reserved_ = 0;
    bool attached_ = true;
    bool reserving_ = true;
    Mapping *cutting_ = nullptr;      // the mapping new buffers are cut from
};
