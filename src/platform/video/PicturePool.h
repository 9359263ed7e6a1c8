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
#include <condition_variable>
#include <mutex>
#include <vector>

struct AVCodecContext;
struct AVFrame;

class PicturePool
{
public:
    // Makes a pool and gives `decoder` its buffers from it, taken by each of
    // the decoder's threads itself. The pool lives on until the decoder is
    // freed and the last picture decoded into it has gone, whichever comes
    // last.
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
    // false). Several threads may make them together: each buffer is counted
    // made as its making begins, so that none makes one too many, and a call
    // that finds them all counted returns once those still in the making
    // elsewhere are made.
    bool Reserve(int64_t count, const std::function<bool()> &stop = {});
    void StopReserving();
    // Lets idle buffers go until no more than `count` are made and not let
    // go (handed out or idle): their memory goes back to the system.
    void TrimIdle(int64_t count);

private:
    struct Mapping;
    class Releases;
    PicturePool() = default;
    ~PicturePool();
    static int GetBuffer(AVCodecContext *decoder, AVFrame *frame, int flags);
    static void GiveBack(void *pool, uint8_t *data);
    uint8_t *Take(size_t size);
    // Under mutex_ (held by `lock`), for a buffer already counted in out_:
    // cuts a new one, releasing the lock while a mapping is made.
    uint8_t *Cut(std::unique_lock<std::mutex> &lock, size_t size, Releases &released);
    // Under mutex_: lets a buffer go for good (its mapping goes with its
    // last buffer, once no more are cut from it); the memory goes back to
    // the system when `released` ends, after the lock.
    void Drop(uint8_t *data, Releases &released);
    void DropIdle(Releases &released);
    void StopCutting(Releases &released);

    mutable std::mutex mutex_;
    size_t size_ = 0;                 // of the buffers kept for reuse
    std::vector<uint8_t *> idle_;
    size_t out_ = 0;                  // handed out, not yet given back
    int64_t made_ = 0;
    int64_t reserved_ = 0;
    // Of those Reserve made, the ones whose making (the mapping, or the
    // pages made present) is not yet over; signalled as each ends.
    int64_t making_ = 0;
    std::condition_variable madeOne_;
    bool attached_ = true;
    bool reserving_ = true;
    Mapping *cutting_ = nullptr;      // the mapping new buffers are cut from
};
