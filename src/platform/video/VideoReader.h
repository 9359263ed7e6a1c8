#pragma once
// The one way the program reads pictures out of a video file: the player,
// the clip re-encoder and the screen-recording review all go through it.
//
// Frame numbering, the rule every part of the program follows:
//  - Frames are counted from the start of the video stream, in presentation
//    order. Frame 1 is the first picture, frame n the n-th, frame FrameCount
//    the last. There is no frame 0: asking for 0 or a negative frame gives
//    frame 1, asking past the end gives the last frame.
//  - Time: the stream start is time 0 and each frame lasts one period of the
//    nominal rate, so frame n is on screen from (n - 1) / FrameRate to
//    n / FrameRate. Counting the frame periods that have passed since the
//    stream start, "frame n is shown at n / FrameRate" marks the end of
//    frame n's period; the frame on screen at time t is floor(t * rate) + 1.
//  - FrameRate is the stream's nominal rate, also for a variable-frame-rate
//    stream: its n-th picture is still frame n and is given the time above.
//  - Frame n is picture n - 1 (counted from 0) of
//    `ffmpeg -i FILE -fps_mode passthrough -f framemd5 -`.
#include "DecodedFrame.h"
#include "FrameCache.h"
#include "FrameIndex.h"
#include "PicturePool.h"
#include "StepPolicy.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

struct AVFormatContext;
struct AVCodecContext;
struct AVPacket;
struct AVFrame;

struct VideoInfo {
    int Width = 0;
    int Height = 0;
    double DisplayAspect = 0;   // width / height as shown (sample aspect applied)
    double FrameRate = 0;       // nominal
    int64_t FrameCount = 0;
    double Duration = 0;        // FrameCount / FrameRate, in seconds
    double StartTime = 0;       // frame 1's timestamp, seconds of the file's clock
    bool Interlaced = false;
    QString CodecName;
    int PixelFormat = -1;       // an AVPixelFormat
    bool HasAudio = false;
};

// Watches an open from the thread that waits for it; both are called on the
// opening thread.
struct OpenMonitor {
    // How much of the file the read-through (to index it) has covered, in
    // whole percent, each time that grows; 100 when it is complete. Not called
    // for a file indexed from its sample table or one of unknown size.
    std::function<void(int percent)> Progress;
    // Asked between packets and during every read: true ends the open
    // promptly, failing with a "cancelled" message.
    std::function<bool()> Cancelled;
};

// Which picture answers for a frame that cannot be decoded (a damaged
// timestamp or packet leaves a gap in the numbering): the nearest one after
// it, or the nearest one before it, so that a step never stays in place.
enum class StandIn { After, Before };

enum class CachingMode {
    None,   // sequential reading (playback, encoding): only the frame returned
    Gop     // keep the decoded pictures around the position (stepping, scrubbing)
};

class VideoReader
{
public:
    VideoReader();
    ~VideoReader();
    VideoReader(const VideoReader &) = delete;
    VideoReader &operator=(const VideoReader &) = delete;

    // Decoder threads, 0 = as many as the machine has. Takes effect at Open.
    void SetDecoderThreads(int threads) { threads_ = threads; }
    bool Open(const QString &path, QString *error = nullptr, const OpenMonitor &monitor = {});
    void Close();
    bool IsOpen() const { return format_ != nullptr; }
    QString Path() const { return path_; }
    const VideoInfo &Info() const { return info_; }
    const FrameIndex &Index() const { return index_; }
    // True when the index came from the container's sample table rather than
    // from reading the file through.
    bool IndexFromContainer() const { return fromSampleTable_; }

    void SetCachingMode(CachingMode mode);
    CachingMode Caching() const { return mode_; }
    // The cache's cap; while the steps drift back through GOPs longer than
    // it holds, the look-ahead lets the cache grow beyond it (see LookAhead).
    void SetCacheCap(int64_t bytes);
    const FrameCache &Cache() const { return cache_; }
    // The memory the caches of all readers may take together beyond their
    // caps while the steps drift back (see LookAhead); below 0, a sixteenth
    // of the machine's, as it is at first.
    static void ShareSteppingBackMemory(int64_t bytes);

    // Exact: the picture of frame n (clamped to 1..FrameCount). Empty only
    // when the file cannot be decoded at all.
    // keepGop: keep the pictures decoded on the way as the cache allows (for
    // stepping or playing backwards from there), not only those just before n.
    // When frame n cannot be decoded, standIn picks the picture given instead;
    // one after the position never gives a picture at or before it (at a
    // damaged end the position's own picture comes back and FrameCount
    // shrinks to it), one before it never gives a picture at or after it.
    DecodedFrame ReadFrame(int64_t n, bool keepGop = false, StandIn standIn = StandIn::After)
    {
        return Read(n, keepGop, standIn);
    }
    DecodedFrame ReadNext() { return Read(position_ + 1, false, StandIn::After); }
    // Playing behind its clock: while on, reads decode with less work, as
    // players do to keep pace. The pictures before the frame asked for that
    // no other picture refers to are left out, and unless the picture asked
    // for must be whole, the unreferenced pictures are decoded without their
    // loop filter. The pictures referred to stay exact, and so do those after
    // them once it is off. Pictures decoded with less work are never cached.
    void SetLoweredWork(bool on, bool wholePicture = false)
    {
        lowered_ = on;
        loweredFilter_ = on && !wholePicture;
    }
    // Whether frame n's picture, as a read gives it now, may have been
    // decoded with less work.
    bool MayBeLowered(int64_t n) const { return n <= loweredUpTo_; }
    // Before reads that must be exact (paused, stepping): any picture held
    // that may have been decoded with less work is let go, so that the next
    // read decodes it again from a keyframe.
    void DropLoweredPictures();
    // Stepping back: a miss decodes the GOP again and keeps as much of it as
    // the cache holds, so that the following steps back are hits.
    DecodedFrame ReadPrevious() { return Read(position_ - 1, true, StandIn::Before); }
    // While idle: decodes into the cache the `count` frames before n that it
    // lacks (at most as many as it holds besides a few after n), nearest
    // first, so that stepping back from n stays a cache hit. Stops early
    // (returning false) when cancelled() turns true between two pictures, or
    // when the frames cannot be had.
    // onward: the user is stepping back, so the decoding runs ahead of need:
    // the frames passed beyond the few kept after n make room, and a GOP is
    // decoded from its keyframe once for each stretch of it that the cache
    // holds besides the frames still to be stepped through before it. The
    // part of the GOP before the stretch is decoded (and let go) at once, the
    // stretch itself a picture at a time as stepping back makes room for it
    // (the decoder waits meanwhile). A call interrupted between two
    // pictures, or waiting for room, is taken up where it stopped by the
    // next, as long as no read in between needed the decoder.
    bool PrefetchBefore(int64_t n, int64_t count, const std::function<bool()> &cancelled = {}, bool onward = false);
    // While idle: decodes into the cache the frames after n that it lacks, up
    // to `count` of them and no more than it keeps after a position, so that
    // stepping forward from n is a cache hit. Decoding goes on from where the
    // decoder stands when that leads there without passing a keyframe, else
    // from the keyframe before the first frame lacking. Stops early
    // (returning false) when cancelled() turns true between two pictures, or
    // when the frames cannot be had (a damaged stretch, the end).
    bool PrefetchAfter(int64_t n, int64_t count, const std::function<bool()> &cancelled = {});
    // While idle after a move to n: the frames after n, before it or both, as
    // the plan says (see StepPolicy), as many as the cache keeps on each side;
    // drifting back it keeps fewer after n and more before, and through GOPs
    // longer than the cap holds the cache grows to take four fifths of the
    // longest (within a sixteenth of the machine's memory shared by every
    // reader), back to its cap once the steps no longer drift back. With buffers
    // readied ahead on opening, it is over only once they are all made
    // (together with the thread making them). False when cancelled() turned
    // true between two pictures or buffers, or the frames cannot be had; a
    // later call takes up what this one left.
    bool LookAhead(int64_t n, const LookAheadPlan &plan, const std::function<bool()> &cancelled = {});
    // Once opened (the player does it while the file opens, before a jump
    // can come): makes the memory the decoder takes for a seek (some of it
    // only on the first seek after its first pictures, which then cost
    // several times a later one) by putting it through a seek to n and
    // decoding on for the few frames after n, kept as PrefetchAfter keeps
    // them. Once done (true), or once reads have done as much, later calls
    // do nothing; false when cancelled() turned true between two pictures.
    bool WarmUp(int64_t n, const std::function<bool()> &cancelled = {});
    // On: after each open, as soon as the first picture is decoded (its
    // buffers' size then known), a thread of its own makes the buffers the
    // decoder holds at once deep into a GOP, each page written once, while
    // that read goes on; then, never while a read is in progress, those
    // the cache takes, which a jump fills with the frames stepping back
    // from it needs. A first jump made at once after opening otherwise
    // makes them while the user waits (a warm-up while idle comes too late
    // for it), at up to twice or three times a later jump's cost.
    void SetBuffersReadiedAhead(bool on) { readyAhead_ = on; }
    // On: the cache's buffers readied ahead wait, once the decoder's are
    // made, for a read to begin (or the file to close). What a read leaves
    // to be made after it then shows the same whatever the machine's pace,
    // which otherwise decides whether they are all made before it begins.
    void SetCacheBuffersAwaitARead(bool on) { awaitRead_ = on; }
    // The buffers of the frames a jump keeps, as many as readied ahead
    // after opening, made by the calling thread until they are all made or
    // stop() turns true (checked between two). Unlike those readied ahead,
    // made while a read runs: a player makes them beside the warm-up its
    // open ends with, whose time they would otherwise wait out, and stops
    // once that is over. Safe beside any read.
    void MakeJumpBuffers(int64_t count, const std::function<bool()> &stop);
    int64_t JumpBufferCount() const { return JumpBuffers(); }
    // Until the decoder's are made, or with cacheToo the cache's too (at
    // once when none are being made); without, the cache's are made on
    // meanwhile.
    void WaitBuffersReady(bool cacheToo = false);
    // Pictures the decoder has put out since the file was opened, and
    // buffers made for it (not counting ones used again).
    int64_t PicturesDecoded() const { return decoded_; }
    int64_t BuffersMade() const { return pool_ ? pool_->Made() : 0; }
    // Of those, the ones readied ahead (see SetBuffersReadiedAhead) or by
    // the look-ahead rather than by the decoder as it decoded.
    int64_t BuffersMadeAhead() const { return pool_ ? pool_->Reserved() : 0; }
    // Of those, the ones made while a read was in progress (one whose
    // making had begun before it may end during it).
    int64_t BuffersMadeAheadDuringReads() const { return madeAheadDuringReads_.load(); }

    // Frame number of the picture last returned (0 before the first).
    int64_t Position() const { return position_; }

    // MD5 (hex) of the picture laid out as rawvideo in its own pixel format.
    static QByteArray PictureMd5(const AVFrame *picture);

private:
    struct BackgroundDecoding;
    struct Reading;
    static int InterruptRead(void *reader);
    bool CancelRequested() const;
    bool ScanPackets();
    bool IndexFromSampleTable();
    bool SeekTo(int64_t n, int keysBack = 0);
    bool SeekDemuxer(const KeyFrameEntry *key, bool byBytes);
    FramePtr DecodeNextPicture(int64_t *number);
    bool StartsDecoding(const AVPacket *packet);
    DecodedFrame Read(int64_t n, bool keepAll, StandIn standIn);
    // Frame number below which the pictures still to come from the decoder
    // (or held back) do not reach.
    int64_t DecodedUpTo() const;
    // True when reading on from where the decoder stands reaches frame n
    // without passing a keyframe that a seek could start from.
    bool ReadsOnTo(int64_t n) const;
    // Decodes and lets go the pictures before frame `low` (the first one at
    // or after it waits in pending_). False when cancelled.
    bool DecodeBefore(int64_t low, const std::function<bool()> &cancelled);
    // The cache's cap while the steps drift back (taking its share of the
    // memory for it); sets the cap, letting the pictures and the decoder's
    // idle buffers beyond a smaller one go, and the share with them.
    int64_t GrowForSteppingBack();
    void TakeCap(int64_t n, int64_t bytes);
    // Stepping back (see PrefetchBefore): the frames below n, a stretch of a
    // GOP at a time as the cache makes room.
    bool PrefetchOnward(int64_t n, int64_t window, const std::function<bool()> &cancelled);
    // Bytes the cache counts for one of this video's pictures.
    int64_t PictureBytes() const;
    // Frames the cache holds at this video's size; of those, the ones kept
    // behind a position and the few kept after it (fewer while the steps
    // drift back); the anchor that trims the cache to them.
    int64_t CacheFrames() const;
    int64_t KeptAfter() const;
    int64_t KeptBefore() const;
    int64_t KeepAnchor(int64_t n) const;
    // Pictures the decoder holds at once deep into a GOP: the buffers made
    // ahead, and the pictures a read decoding after a seek has warmed the
    // decoder up with (see WarmUp).
    int64_t WarmUpDepth() const;
    // The buffers a jump deep into the longest GOP holds at once: the
    // decoder's and those of the frames it keeps.
    int64_t JumpBuffers() const;
    // Whether a decoded picture may stay in the cache. Reading on (playing,
    // a step forward) takes no fresh memory to keep pictures: that is done
    // in the background (or by a step back or a jump) instead.
    bool MayKeep(const AVFrame *picture) const;
    // Puts the picture of position n, when it is the one last returned, into
    // the cache (from the look-ahead, which may take fresh memory).
    void KeepPosition(int64_t n);
    // The decoder leaves out the pictures nothing refers to below this frame
    // (0: none): they only lead up to the frames asked for.
    bool SkipsPicture(const AVPacket *packet) const;
    // Decodes on to frame n; caches pictures from keepFrom, anchored at
    // `anchor` (0: at n). Without frame n: the first picture past it (After),
    // else the nearest before it that lies above `floor`.
    DecodedFrame DecodeUntil(int64_t n, int64_t keepFrom, int64_t anchor = 0,
                             const std::function<bool()> &cancelled = {}, StandIn standIn = StandIn::After,
                             int64_t floor = 0);

    AVFormatContext *format_ = nullptr;
    AVCodecContext *decoder_ = nullptr;
    AVPacket *packet_ = nullptr;
    PicturePool *pool_ = nullptr;   // the decoder's buffers
    int stream_ = -1;
    int threads_ = 0;
    const OpenMonitor *monitor_ = nullptr;   // during Open only
    QString path_;
    VideoInfo info_;
    FrameIndex index_;
    FrameCache cache_;
    CachingMode mode_ = CachingMode::Gop;
    int64_t baseCap_ = 256ll << 20;   // as FrameCache's own
    int64_t longestGop_ = 0;
    int64_t grown_ = 0;   // bytes the cap has grown by while the steps drift back

    int64_t position_ = 0;      // last frame returned
    DecodedFrame current_;
    int64_t decoderPos_ = 0;    // frame number of the decoder's last output
    int64_t acceptFrom_ = 1;    // pictures below this are leading pictures of a seek
    int64_t startNumber_ = 1;   // frame number of the keyframe a seek starts from
    bool fromSampleTable_ = false;
    bool waitingForKey_ = true;
    const KeyFrameEntry *seekKey_ = nullptr;   // after a seek, decoding starts at this keyframe
    bool inputDone_ = false;
    bool eof_ = false;
    int64_t decoded_ = 0;
    int64_t skipBelow_ = 0;     // see SkipsPicture
    bool lowered_ = false;      // see SetLoweredWork
    bool loweredFilter_ = false;
    // The highest frame whose packet went to the decoder with less work
    // (0: none since the last DropLoweredPictures).
    int64_t loweredUpTo_ = 0;
    bool growCache_ = false;    // see MayKeep
    bool back_ = false;         // the steps drift back (see LookAhead)
    // The first frame the last jump kept, when it kept only the few just
    // before it (see Read); 0 otherwise.
    int64_t fewKeptFrom_ = 0;
    // See WarmUp: whether the decoder has been flushed after its first
    // pictures, the pictures decoded by then, and whether as many as it
    // holds at once have been decoded since such a flush.
    bool flushedAfterUse_ = false;
    int64_t decodedAtFlush_ = 0;
    bool warm_ = false;
    // See SetBuffersReadiedAhead.
    void ReadyBuffersAhead();
    // Whether the buffers readied ahead for the cache are all made (true
    // when none are readied ahead).
    bool CacheBuffersMade() const;
    bool readyAhead_ = false;
    std::thread buffersAhead_;
    mutable std::mutex aheadMutex_;
    std::condition_variable aheadReady_;
    bool decoderBuffersReady_ = true;   // under aheadMutex_, as the next
    bool cacheBuffersReady_ = true;
    // See SetCacheBuffersAwaitARead: reads begun while it is on, and the
    // file closing, both under aheadMutex_.
    bool awaitRead_ = false;
    int64_t readsBegun_ = 0;
    bool closingAhead_ = false;
    // Reads in progress (changed to none under aheadMutex_), and see
    // BuffersMadeAheadDuringReads.
    std::atomic<int> reading_ {0};
    int64_t readBeganAt_ = 0;
    std::atomic<int64_t> madeAheadDuringReads_ {0};
    // Decoded but not yet handed out: the first picture after a seek, and
    // pictures read past a frame that never came out, in decoder order.
    std::deque<DecodedFrame> pending_;
};
