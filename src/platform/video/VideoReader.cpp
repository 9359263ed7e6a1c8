#include "VideoReader.h"

#include "MediaInput.h"

#include <QCryptographicHash>

#include <algorithm>
#include <limits>
#include <vector>

#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

namespace {

// Reading forward is cheaper than seeking when the target is this close.
constexpr int64_t ForwardReadLimit = 12;
// Damaged timestamps can bring a picture out before lower-numbered ones: a
// frame that did not come out is waited for this many pictures longer (more
// than any decoder's reordering delay) before one after it stands in.
constexpr int ReorderSlack = 16;
// Decoding errors in a row after which a picture is given up for lost.
constexpr int MaxDecodeFailures = 64;
// Pictures a decoder holds at once deep into a GOP besides one per decoder
// thread: as many as an H.264 stream's references and pictures held back
// for reordering may come to. As many buffers are made ahead on opening, and
// a read that decodes as many after a seek has warmed the decoder up (see
// WarmUp).
constexpr int64_t WarmUpPictures = 16;
// Frames kept after the position while the steps drift back: the most a
// rocking pattern's steps forward come back to.
constexpr int64_t KeptAfterDriftingBack = 2;
// Stepping back from a jump that kept only the few frames before it, the
// longest stretch of its GOP decoded and kept ahead of the steps, in frames
// for each frame readied before it (see PrefetchOnward): a held key steps
// each 40 ms, while keeping a 1080p picture on memory made for it took up to
// 6 ms, its decoding 1 ms.
constexpr int64_t ReadiedLead = 8;

// Frames in the longest GOP (the whole video when none is known).
int64_t LongestGop(const FrameIndex &index, int64_t frameCount)
{
    const auto &keys = index.KeyFrames();
    if (keys.empty())
        return frameCount;
    int64_t longest = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        longest = std::max(longest, (i + 1 < keys.size() ? keys[i + 1].Number : frameCount + 1) - keys[i].Number);
    return longest;
}

// The memory the caches of all readers together may take beyond their caps
// while the steps drift back through GOPs longer than a cap holds: a
// sixteenth of the machine's, first come first served, so that several
// players stepping back at once (the analysis window's follow one another)
// stay within it however long their GOPs and large their pictures. A reader
// holds its share until its steps no longer drift back or it closes.
class SteppingBackMemory
{
public:
    // What a reader holding `held` bytes of it may hold when it wants
    // `wanted`: taken from what the others leave.
    static int64_t Take(int64_t held, int64_t wanted)
    {
        std::lock_guard lock(mutex_);
        taken_ -= held;
        const int64_t granted = std::clamp<int64_t>(all_ - taken_, 0, std::max<int64_t>(0, wanted));
        taken_ += granted;
        return granted;
    }
    static void Share(int64_t bytes)
    {
        std::lock_guard lock(mutex_);
        all_ = bytes < 0 ? MachineShare() : bytes;
    }

private:
    static int64_t MachineShare()
    {
        const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
        return pages > 0 && page > 0 ? int64_t(pages) * page / 16 : 0;
    }
    static inline std::mutex mutex_;
    static inline int64_t all_ = MachineShare();
    static inline int64_t taken_ = 0;
};

// The next picture in decoder order: one held back first, else a new one
// from the decoder (empty at the end or on failure).
template <class Decode>
DecodedFrame NextPicture(std::deque<DecodedFrame> &pending, Decode decode)
{
    if (pending.empty()) {
        DecodedFrame got;
        got.Picture = decode(&got.Number);
        return got;
    }
    const DecodedFrame got = pending.front();
    pending.pop_front();
    return got;
}

} // namespace

VideoReader::VideoReader() = default;

VideoReader::~VideoReader()
{
    Close();
}

void VideoReader::Close()
{
    if (pool_)
        pool_->StopReserving();
    {
        std::lock_guard lock(aheadMutex_);
        closingAhead_ = true;
    }
    aheadReady_.notify_all();
    if (buffersAhead_.joinable())
        buffersAhead_.join();
    {
        std::lock_guard lock(aheadMutex_);
        decoderBuffersReady_ = cacheBuffersReady_ = true;
        closingAhead_ = false;
    }
    cache_.Clear();
    current_ = {};
    pending_.clear();
    if (packet_)
        av_packet_free(&packet_);
    if (decoder_)
        avcodec_free_context(&decoder_);
    if (pool_) {
        pool_->Detach();   // freed with the last picture decoded into it
        pool_ = nullptr;
    }
    if (format_)
        avformat_close_input(&format_);
    stream_ = -1;
    path_.clear();
    info_ = {};
    index_.Clear();
    fromSampleTable_ = false;
    position_ = decoderPos_ = 0;
    loweredUpTo_ = 0;
    lowered_ = loweredFilter_ = false;
    decoded_ = decodedAtFlush_ = 0;
    warm_ = flushedAfterUse_ = false;
    back_ = false;
    fewKeptFrom_ = 0;
    longestGop_ = 0;
    grown_ = SteppingBackMemory::Take(grown_, 0);
    cache_.SetCap(baseCap_);
}

int VideoReader::InterruptRead(void *reader)
{
    return static_cast<const VideoReader *>(reader)->CancelRequested() ? 1 : 0;
}

bool VideoReader::CancelRequested() const
{
    return monitor_ && monitor_->Cancelled && monitor_->Cancelled();
}

bool VideoReader::Open(const QString &path, QString *error, const OpenMonitor &monitor)
{
    Close();
    // The monitor is the caller's and lives only as long as this call.
    monitor_ = &monitor;
    struct Unwatch {
        VideoReader *Reader;
        ~Unwatch()
        {
            Reader->monitor_ = nullptr;
            if (Reader->format_)
                Reader->format_->interrupt_callback = {};
        }
    } unwatch{this};
    auto fail = [&](const QString &why) {
        // Whatever broke after a cancel broke because of it.
        if (error)
            *error = CancelRequested() ? QStringLiteral("Opening \"%1\" was cancelled").arg(path) : why;
        Close();
        return false;
    };
    QString why;
    const AVIOInterruptCB interrupt{&VideoReader::InterruptRead, this};
    if (!OpenContainer(path, &format_, &why, &interrupt))
        return fail(why);
    stream_ = -1;
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        const AVStream *s = format_->streams[i];
        if (s->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            info_.HasAudio = true;
        if (stream_ < 0 && s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO
            && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC))
            stream_ = int(i);
    }
    if (stream_ < 0)
        return fail(QStringLiteral("\"%1\" holds no video stream").arg(path));
    AVStream *st = format_->streams[stream_];
    if (!OpenStreamDecoder(format_, stream_, threads_, &decoder_, &why))
        return fail(QStringLiteral("The video of \"%1\" cannot be decoded: %2").arg(path, why));
    pool_ = PicturePool::AttachTo(decoder_);
    packet_ = av_packet_alloc();

    if (!ScanPackets())
        return fail(QStringLiteral("\"%1\" holds no readable video frames").arg(path));

    path_ = path;
    info_.Width = st->codecpar->width;
    info_.Height = st->codecpar->height;
    AVRational rate = av_guess_frame_rate(format_, st, nullptr);
    if (rate.num <= 0 || rate.den <= 0)
        rate = st->avg_frame_rate;
    info_.FrameRate = (rate.num > 0 && rate.den > 0) ? av_q2d(rate) : 25.0;
    info_.FrameCount = index_.FrameCount();
    info_.Duration = info_.FrameCount / info_.FrameRate;
    info_.StartTime = index_.PtsOf(1) * av_q2d(st->time_base);
    info_.CodecName = QString::fromUtf8(decoder_->codec->name);
    info_.PixelFormat = st->codecpar->format;
    const AVFieldOrder order = st->codecpar->field_order;
    info_.Interlaced = order != AV_FIELD_UNKNOWN && order != AV_FIELD_PROGRESSIVE;
    const AVRational sar = av_guess_sample_aspect_ratio(format_, st, nullptr);
    const double sampleAspect = sar.num > 0 && sar.den > 0 ? av_q2d(sar) : 1.0;
    info_.DisplayAspect = info_.Height > 0 ? info_.Width * sampleAspect / info_.Height : 0;
    longestGop_ = LongestGop(index_, info_.FrameCount);

    const DecodedFrame first = ReadFrame(1);
    if (!first)
        return fail(QStringLiteral("The video of \"%1\" cannot be decoded").arg(path));
    const AVFrame *f = first.Picture.get();
    info_.Width = f->width;
    info_.Height = f->height;
    info_.PixelFormat = f->format;
    info_.Interlaced = info_.Interlaced || f->interlaced_frame;
    if (info_.DisplayAspect <= 0 && f->height > 0)
        info_.DisplayAspect = double(f->width) / f->height;
    if (CancelRequested())
        return fail(QString());
    return true;
}

bool VideoReader::IndexFromSampleTable()
{
    // MP4 and MOV list every sample with its decode time, place and keyframe
    // flag. At a constant rate the presentation times are those decode times
    // moved by the reordering delay, which the first packets tell: a match
    // file of gigabytes opens without being read through.
    if (!QByteArray(format_->iformat->name).startsWith("mov,"))
        return false;
    AVStream *st = format_->streams[stream_];
    const int count = avformat_index_get_entries_count(st);
    if (count < 2 || st->nb_frames != count)
        return false;
    std::vector<int64_t> decodeTimes;
    std::vector<KeyFrameEntry> keys;
    decodeTimes.reserve(size_t(count));
    int64_t step = 0;
    for (int i = 0; i < count; ++i) {
        const AVIndexEntry *e = avformat_index_get_entry(st, i);
        if (e->flags & AVINDEX_DISCARD_FRAME)
            return false;
        if (i == 1)
            step = e->timestamp - decodeTimes.front();
        if (i > 0 && (step <= 0 || e->timestamp - decodeTimes.back() != step))
            return false;   // not a constant rate
        decodeTimes.push_back(e->timestamp);
        if (e->flags & AVINDEX_KEYFRAME)
            keys.push_back({0, 0, e->timestamp, e->pos});
    }
    if (keys.empty() || keys.front().Dts != decodeTimes.front())
        return false;
    // The first GOPs: the delay, and proof that GOPs are closed (a picture
    // shown before its GOP's keyframe would need the GOP before).
    std::vector<std::pair<int64_t, int64_t>> seen;   // pts, dts
    int keysSeen = 0;
    int64_t keyPts = 0;
    bool closed = true;
    while (closed && seen.size() < 600 && av_read_frame(format_, packet_) >= 0) {
        if (packet_->stream_index == stream_) {
            const bool key = packet_->flags & AV_PKT_FLAG_KEY;
            if (key && ++keysSeen > 2) {
                av_packet_unref(packet_);
                break;
            }
            if (packet_->pts == AV_NOPTS_VALUE || packet_->dts == AV_NOPTS_VALUE)
                closed = false;
            else if (key)
                keyPts = packet_->pts;
            else if (packet_->pts < keyPts)
                closed = false;
            seen.emplace_back(packet_->pts, packet_->dts);
        }
        av_packet_unref(packet_);
    }
    // Back to the start for the full scan, or for the first picture.
    av_seek_frame(format_, stream_, decodeTimes.front(), AVSEEK_FLAG_BACKWARD);
    if (!closed || seen.empty() || seen.front().second != decodeTimes.front())
        return false;
    int64_t firstPts = seen.front().first;
    for (const auto &[pts, dts] : seen)
        firstPts = std::min(firstPts, pts);
    index_.BuildConstantRate(decodeTimes, std::move(keys), firstPts - decodeTimes.front());
    for (const auto &[pts, dts] : seen)
        if (index_.PtsOf(index_.FrameOfPts(pts)) != pts) {
            index_.Clear();
            return false;
        }
    return true;
}

bool VideoReader::ScanPackets()
{
    fromSampleTable_ = IndexFromSampleTable();
    if (fromSampleTable_)
        return true;
    // A demux-only pass: cheap next to decoding, and the only way to know the
    // true count and place of every picture (many containers store neither).
    // A match recording is gigabytes: the caller is told how far it has come
    // and may give up between any two packets.
    index_.Clear();
    bool sawKey = false;
    const int64_t size = format_->pb ? avio_size(format_->pb) : -1;
    const bool report = size > 0 && monitor_ && monitor_->Progress;
    int reported = -1;
    while (!CancelRequested() && av_read_frame(format_, packet_) >= 0) {
        if (packet_->stream_index == stream_ && !(packet_->flags & AV_PKT_FLAG_DISCARD)) {
            const bool key = packet_->flags & AV_PKT_FLAG_KEY;
            // Pictures before the first keyframe cannot be decoded.
            sawKey = sawKey || key;
            if (sawKey)
                index_.AddPacket(packet_->pts, packet_->dts, packet_->pos, key);
        }
        av_packet_unref(packet_);
        if (report) {
            const int percent = int(std::clamp<int64_t>(avio_tell(format_->pb) * 100 / size, 0, 99));
            if (percent > reported) {
                reported = percent;
                monitor_->Progress(percent);
            }
        }
    }
    if (CancelRequested())
        return false;
    if (report)
        monitor_->Progress(100);
    index_.Finish(format_->streams[stream_]->codecpar->video_delay);
    return index_.FrameCount() > 0 && !index_.KeyFrames().empty();
}

void VideoReader::SetCachingMode(CachingMode mode)
{
    mode_ = mode;
    if (mode_ == CachingMode::None)
        cache_.Clear();
}

bool VideoReader::SeekDemuxer(const KeyFrameEntry *key, bool byBytes)
{
    int r;
    if (!key) {
        const bool canBytes = !(format_->iformat->flags & AVFMT_NO_BYTE_SEEK);
        r = canBytes ? av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BYTE)
                     : av_seek_frame(format_, stream_, INT64_MIN / 2, AVSEEK_FLAG_BACKWARD);
        if (r < 0)
            r = avformat_seek_file(format_, -1, INT64_MIN, INT64_MIN, INT64_MIN, 0);
    } else if (byBytes) {
        if (key->BytePos < 0 || (format_->iformat->flags & AVFMT_NO_BYTE_SEEK))
            return false;
        r = av_seek_frame(format_, stream_, key->BytePos, AVSEEK_FLAG_BYTE);
    } else {
        r = av_seek_frame(format_, stream_, std::min(key->Dts, key->Pts), AVSEEK_FLAG_BACKWARD);
    }
    avcodec_flush_buffers(decoder_);
    // From the second flush on (the first comes before any picture), the
    // pictures decoded next make the decoder's memory for seeking.
    flushedAfterUse_ = flushedAfterUse_ || decoded_ > 0;
    decodedAtFlush_ = decoded_;
    waitingForKey_ = true;
    // Demuxers often land a keyframe or more early: reading on to the
    // keyframe asked for costs no decoding.
    seekKey_ = index_.Timed() ? key : nullptr;
    inputDone_ = false;
    eof_ = false;
    pending_.clear();
    decoderPos_ = 0;
    startNumber_ = key ? key->Number : 1;
    return r >= 0;
}

bool VideoReader::SeekTo(int64_t n, int keysBack)
{
    const KeyFrameEntry *key = index_.Timed() ? index_.KeyFrameAtOrBefore(n) : nullptr;
    for (; key && keysBack > 0; --keysBack)
        key = index_.KeyFrameBefore(key);
    // Demuxers may land after the keyframe asked for; then try by bytes, then
    // an earlier keyframe, then the start of the file.
    struct Attempt { const KeyFrameEntry *Key; bool Bytes; };
    std::vector<Attempt> attempts;
    if (key) {
        attempts.push_back({key, false});
        attempts.push_back({key, true});
        if (const KeyFrameEntry *earlier = index_.KeyFrameBefore(key))
            attempts.push_back({earlier, false});
    }
    attempts.push_back({nullptr, false});
    for (const Attempt &a : attempts) {
        if (!SeekDemuxer(a.Key, a.Bytes))
            continue;
        acceptFrom_ = a.Key ? a.Key->Number : 1;
        int64_t number = 0;
        FramePtr picture;
        while ((picture = DecodeNextPicture(&number)) && number < acceptFrom_) {
        }
        if (picture && number <= n) {
            pending_.push_back({number, picture});
            return true;
        }
    }
    return false;
}

FramePtr VideoReader::DecodeNextPicture(int64_t *number)
{
    int failures = 0;
    for (;;) {
        AVFrame *frame = av_frame_alloc();
        int r = avcodec_receive_frame(decoder_, frame);
        if (r == 0) {
            if (frame->flags & AV_FRAME_FLAG_DISCARD) {
                av_frame_free(&frame);
                continue;
            }
            int64_t n;
            if (index_.Timed() && frame->pts != AV_NOPTS_VALUE) {
                n = index_.FrameOfPts(frame->pts);
                if (n == 0)
                    n = index_.FrameCount();
            } else {
                // No timestamp on this picture: it follows the one before
                // (or is the keyframe decoding started from).
                n = decoderPos_ > 0 ? decoderPos_ + 1 : startNumber_;
            }
            decoderPos_ = n;
            *number = n;
            ++decoded_;
            if (readyAhead_ && !buffersAhead_.joinable() && pool_ && decoded_ == 1)
                ReadyBuffersAhead();
            if (flushedAfterUse_ && decoded_ - decodedAtFlush_ >= WarmUpDepth())
                warm_ = true;   // any read may warm the decoder up (see WarmUp)
            return WrapFrame(frame);
        }
        av_frame_free(&frame);
        if (r == AVERROR_EOF) {
            eof_ = true;
            return nullptr;
        }
        if (r != AVERROR(EAGAIN)) {
            // A threaded decoder reports a damaged picture here: it costs
            // only that picture. A decoder that keeps failing is given up.
            if (++failures > MaxDecodeFailures)
                return nullptr;
            continue;
        }
        if (inputDone_)
            return nullptr;
        r = av_read_frame(format_, packet_);
        if (r < 0) {
            inputDone_ = true;
            avcodec_send_packet(decoder_, nullptr);
            continue;
        }
        if (packet_->stream_index != stream_ || (waitingForKey_ && !StartsDecoding(packet_))) {
            av_packet_unref(packet_);
            continue;
        }
        waitingForKey_ = false;
        decoder_->skip_frame = SkipsPicture(packet_) ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        decoder_->skip_loop_filter = loweredFilter_ ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        if (loweredFilter_) {
            // Without a number of its own, the picture may be any after the last.
            const int64_t m = index_.Timed() && packet_->pts != AV_NOPTS_VALUE ? index_.FrameOfPts(packet_->pts) : 0;
            loweredUpTo_ = std::max(loweredUpTo_, m > 0 ? m : std::numeric_limits<int64_t>::max());
        }
        // A damaged packet only costs its own picture.
        avcodec_send_packet(decoder_, packet_);
        av_packet_unref(packet_);
    }
}

bool VideoReader::StartsDecoding(const AVPacket *packet)
{
    if (!(packet->flags & AV_PKT_FLAG_KEY))
        return false;
    if (!index_.Timed())
        return true;
    const KeyFrameEntry *key = index_.KeyFrameWith(packet->pts == AV_NOPTS_VALUE ? INT64_MIN : packet->pts,
                                                   packet->dts == AV_NOPTS_VALUE ? INT64_MIN : packet->dts);
    // Before the keyframe asked for: read on without decoding.
    if (seekKey_ && key && key->Number < seekKey_->Number)
        return false;
    if (key)
        startNumber_ = key->Number;
    return true;
}

DecodedFrame VideoReader::DecodeUntil(int64_t n, int64_t keepFrom, int64_t anchor,
                                      const std::function<bool()> &cancelled, StandIn standIn, int64_t floor)
{
    DecodedFrame before;               // the nearest picture below n seen so far
    std::vector<DecodedFrame> beyond;  // pictures past n, in decoder order
    auto answer = [&](const DecodedFrame &picture) {
        // What was read past the answer is handed out by the next reads.
        pending_.insert(pending_.begin(), beyond.begin(), beyond.end());
        return picture;
    };
    for (;;) {
        if (cancelled && cancelled())
            break;
        const DecodedFrame got = NextPicture(pending_, [this](int64_t *n) { return DecodeNextPicture(n); });
        if (!got)
            break;
        if (got.Number < acceptFrom_)
            continue;
        if (mode_ == CachingMode::Gop && got.Number >= keepFrom && !MayBeLowered(got.Number)
            && MayKeep(got.Picture.get()))
            cache_.Put(got.Number, got.Picture, anchor > 0 ? anchor : n);
        if (got.Number == n)
            return answer(got);
        if (got.Number > n) {
            // The picture asked for has not come out: a damaged timestamp
            // may have put it later, or a damaged packet lost it.
            beyond.push_back(got);
            if (int(beyond.size()) > ReorderSlack)
                break;
            continue;
        }
        // A damaged timestamp can number a picture below the position a
        // forward step starts from: it is no step forward.
        if (got.Number > floor && (!before || got.Number > before.Number))
            before = got;
    }
    if (!beyond.empty() && !(standIn == StandIn::Before && before)) {
        // Frame n never came: the nearest picture after it stands in.
        const auto nearest = std::min_element(beyond.begin(), beyond.end(), [](const auto &a, const auto &b) {
            return a.Number < b.Number;
        });
        const DecodedFrame standing = *nearest;
        beyond.erase(nearest);
        return answer(standing);
    }
    return answer(before);
}

int64_t VideoReader::DecodedUpTo() const
{
    int64_t reached = decoderPos_;
    for (const DecodedFrame &f : pending_)
        reached = std::min(reached, f.Number - 1);
    return reached;
}

bool VideoReader::ReadsOnTo(int64_t n) const
{
    const int64_t reached = DecodedUpTo();
    // A keyframe that is the next picture anyway saves nothing.
    return decoderPos_ > 0 && (!eof_ || !pending_.empty()) && n > reached && !index_.KeyFrameBetween(reached + 1, n);
}

bool VideoReader::DecodeBefore(int64_t low, const std::function<bool()> &cancelled)
{
    for (;;) {
        if (cancelled && cancelled())
            return false;
        const DecodedFrame got = NextPicture(pending_, [this](int64_t *n) { return DecodeNextPicture(n); });
        if (!got)
            return true;
        if (got.Number >= low) {
            pending_.push_front(got);
            return true;
        }
    }
}

int64_t VideoReader::PictureBytes() const
{
    return std::max(0, av_image_get_buffer_size(AVPixelFormat(info_.PixelFormat), info_.Width, info_.Height, 1));
}

int64_t VideoReader::CacheFrames() const
{
    const int64_t each = PictureBytes();
    return each > 0 ? cache_.Cap() / each : 0;
}

int64_t VideoReader::KeptAfter() const
{
    return std::clamp<int64_t>(CacheFrames() / 10, 1, back_ ? KeptAfterDriftingBack : 8);
}

int64_t VideoReader::KeptBefore() const
{
    // Besides the position's own picture, a spare frame each way: moving
    // back and forth by a frame then finds what the look-ahead readied from
    // either frame still kept, rather than each look-ahead letting go what
    // the other decoded.
    return std::max<int64_t>(0, CacheFrames() - KeptAfter() - 3);
}

int64_t VideoReader::KeepAnchor(int64_t n) const
{
    // The cache trims farthest from the anchor first, the lower of two as
    // far: from here it keeps KeptBefore frames before n and KeptAfter after
    // it, and the spare beyond each.
    return n - (KeptBefore() - KeptAfter() + 1) / 2;
}

bool VideoReader::MayKeep(const AVFrame *picture) const
{
    if (growCache_ || !pool_ || !picture->buf[0] || av_buffer_get_opaque(picture->buf[0]) != pool_)
        return true;
    // Once the look-ahead has filled the cache, the cache lets a picture go
    // for each it takes (but for the few kept after the position). Before,
    // a buffer idle now is one the decoder takes back in a moment.
    return cache_.Bytes() >= KeptBefore() * FrameBytes(picture);
}

bool VideoReader::SkipsPicture(const AVPacket *packet) const
{
    // Numbers come from the pictures' own timestamps only when every picture
    // has one; otherwise a picture left out would shift the count.
    if (skipBelow_ <= 1 || !index_.Timed() || !index_.EveryPtsGiven() || packet->pts == AV_NOPTS_VALUE)
        return false;
    const int64_t n = index_.FrameOfPts(packet->pts);
    return n > 0 && n < skipBelow_;
}

// A read is waited for, and so is the warm-up an open ends with: the
// buffers readied ahead for the cache wait for them (see ReadyBuffersAhead).
struct VideoReader::Reading {
    explicit Reading(VideoReader *reader) : Reader(reader)
    {
        if (Reader->reading_.fetch_add(1) == 0 && Reader->pool_)
            Reader->readBeganAt_ = Reader->pool_->Reserved();
        if (Reader->awaitRead_) {
            {
                std::lock_guard lock(Reader->aheadMutex_);
                ++Reader->readsBegun_;
            }
            Reader->aheadReady_.notify_all();
        }
    }
    ~Reading()
    {
        {
            std::lock_guard lock(Reader->aheadMutex_);
            // Counted while the read is still in progress: once none is, the
            // thread readying buffers ahead begins the next at once, without
            // this lock, and one counted after would be laid to the read.
            const int64_t reserved = Reader->pool_ ? Reader->pool_->Reserved() : 0;
            if (Reader->reading_.fetch_sub(1) == 1 && Reader->pool_)
                Reader->madeAheadDuringReads_ += reserved - Reader->readBeganAt_;
        }
        Reader->aheadReady_.notify_all();
    }
    VideoReader *Reader;
};

DecodedFrame VideoReader::Read(int64_t n, bool keepAll, StandIn standIn)
{
    if (!IsOpen())
        return {};
    const Reading reading(this);
    n = std::clamp<int64_t>(n, 1, std::max<int64_t>(1, info_.FrameCount));
    if (current_ && current_.Number == n) {
        position_ = n;
        return current_;
    }
    if (FramePtr cached = cache_.Get(n)) {
        position_ = n;
        current_ = {n, cached};
        return current_;
    }
    // Moving forward, nothing at or before the position may answer.
    const int64_t floor = standIn == StandIn::After && current_ && current_.Number < n ? current_.Number : 0;
    const int64_t reached = DecodedUpTo();
    const bool forward = decoderPos_ > 0 && (!eof_ || !pending_.empty()) && n > reached
        && (n - reached <= ForwardReadLimit || !index_.KeyFrameBetween(reached, n));
    if (!forward) {
        if (mode_ == CachingMode::None)
            cache_.Clear();
        if (!SeekTo(n))
            return {};
    }
    const bool jump = !keepAll && !StepPolicy::IsStep(position_, n);
    int64_t keepFrom = keepAll ? 0 : n - KeptBefore();
    const bool fewKept = jump && !CacheBuffersMade();
    if (fewKept) {
        // A jump made before the buffers readied ahead on opening are all
        // made would make those of the frames it keeps itself, on fresh
        // memory, while the user waits: it keeps only the few frames just
        // before it, and stepping back further has them readied then.
        keepFrom = std::max(keepFrom, n - 2 * KeptAfter());
    }
    if (jump)
        fewKeptFrom_ = fewKept ? keepFrom : 0;
    const int64_t anchor = KeepAnchor(n);
    // Stepping back keeps what it decodes whatever the memory, and so does a
    // jump: the frames it decodes on its way are those stepping back from
    // there needs, and decoding them again in the background would take the
    // decoder away from the frames after it, which stepping forward needs.
    // A step forward, or playing, keeps what a filled cache lets go for it
    // (see MayKeep). Every read leaves out the unreferenced pictures that
    // only lead up to what it keeps.
    growCache_ = keepAll || jump;
    skipBelow_ = lowered_ ? std::max<int64_t>(keepFrom, n) : keepFrom;
    DecodedFrame got = DecodeUntil(n, keepFrom, anchor, {}, standIn, floor);
    skipBelow_ = 0;
    if (eof_ && (!got || got.Number < n) && index_.Timed() && SeekTo(n, 1)) {
        // The end came first. A decoder entering the last GOP at its open-GOP
        // keyframe may hold back its final pictures: from the GOP before,
        // they come out.
        if (const DecodedFrame again = DecodeUntil(n, keepFrom, anchor, {}, standIn, floor);
            again && (!got || again.Number > got.Number))
            got = again;
    }
    if (eof_ && !got && floor > 0)
        got = current_;   // nothing decodable follows the position
    // Moving back, nothing at or before n came out from here (a seek that
    // landed past it, or a decoder left mid-prefetch): look further back, at
    // doubling distances, so that a backward step never stays where it is.
    for (int64_t back = 1; standIn == StandIn::Before && got && got.Number > n && n - back >= 1; back *= 2) {
        if (!SeekTo(n - back))
            break;
        if (const DecodedFrame earlier = DecodeUntil(n - back, keepFrom, anchor, {}, StandIn::Before, 0);
            earlier && earlier.Number <= n)
            got = earlier;
    }
    growCache_ = false;
    if (eof_ && got && got.Number < n) {
        // Still short: the tail of the file is damaged, its last good
        // picture ends the video.
        info_.FrameCount = got.Number;
        info_.Duration = info_.FrameCount / info_.FrameRate;
    }
    if (got) {
        if (mode_ == CachingMode::Gop)
            cache_.Trim(KeepAnchor(got.Number));
        position_ = got.Number;
        current_ = got;
    }
    return got;
}

// The look-ahead's decoding: in the background, taking fresh memory costs no
// one a wait, so every picture decoded may be kept; reads keep and skip as
// they do once it is over.
struct VideoReader::BackgroundDecoding {
    explicit BackgroundDecoding(VideoReader *reader) : Reader(reader) { Reader->growCache_ = true; }
    ~BackgroundDecoding()
    {
        Reader->growCache_ = false;
        Reader->skipBelow_ = 0;
    }
    VideoReader *Reader;
};

void VideoReader::DropLoweredPictures()
{
    if (loweredUpTo_ == 0)
        return;
    current_ = {};
    pending_.clear();
    decoderPos_ = 0;   // the next read seeks
    loweredUpTo_ = 0;
}

void VideoReader::KeepPosition(int64_t n)
{
    // Read on to by a step forward, the position's own picture may have
    // been left out of the cache (such a read takes no fresh memory to keep
    // pictures): in the background it is kept, so that a step back to it
    // after a step away is no decoding.
    if (current_ && current_.Number == n && !cache_.Contains(n))
        cache_.Put(n, current_.Picture, KeepAnchor(n));
}

bool VideoReader::PrefetchBefore(int64_t n, int64_t count, const std::function<bool()> &cancelled, bool onward)
{
    if (!IsOpen() || mode_ != CachingMode::Gop)
        return true;
    KeepPosition(n);
    const int64_t window = std::min(count, KeptBefore());
    if (window < 1)
        return true;
    if (onward)
        return PrefetchOnward(n, window, cancelled);
    const int64_t first = std::max<int64_t>(1, n - window);
    const int64_t anchor = KeepAnchor(n);
    const BackgroundDecoding background(this);
    for (;;) {
        int64_t top = n - 1;
        while (top >= first && cache_.Contains(top))
            --top;
        if (top < first)
            return true;
        if (cancelled && cancelled())
            return false;
        // The part of the window ending at the nearest missing frame, within its GOP.
        const KeyFrameEntry *key = index_.Timed() ? index_.KeyFrameAtOrBefore(top) : nullptr;
        const int64_t low = std::max<int64_t>({first, key ? key->Number : 1});
        skipBelow_ = low;
        if (!ReadsOnTo(top) && !SeekTo(top))
            return false;
        DecodeUntil(top, low, anchor, cancelled);
        cache_.Trim(anchor);
        if (!cache_.Contains(top))
            return false;   // cancelled, undecodable, or no room left in the cache
    }
}

bool VideoReader::PrefetchOnward(int64_t n, int64_t window, const std::function<bool()> &cancelled)
{
    // The frames passed over beyond the few kept after the position (and a
    // spare) are not stepped through again: they make room.
    cache_.DropAfter(n + KeptAfter() + 1);
    // Each GOP is decoded again for each stretch of it the cache takes: the
    // longer the stretch, the fewer times. A stretch is the most the cache
    // takes besides the frames before it still to be stepped through, less
    // a few: those the steps back pass while the stretch's last pictures
    // are decoded.
    const int64_t stretch = std::max<int64_t>(1, window - std::max<int64_t>(2, window / 16));
    const int64_t each = PictureBytes();
    // Room for the next picture of a stretch, besides what the steps back
    // need before it.
    const auto full = [&] { return (cancelled && cancelled()) || cache_.Bytes() + each > cache_.Cap(); };
    // Two of the longest GOPs readied below the position are as far ahead as
    // the steps need: the next GOP's decoding has a whole GOP's steps to
    // keep ahead of them. A cache holding many GOPs (small pictures, short
    // GOPs) was otherwise filled GOPs ahead, which steps that stop soon
    // never show.
    const int64_t reach = 2 * std::max<int64_t>(1, longestGop_);
    const BackgroundDecoding background(this);
    for (;;) {
        int64_t top = n - 1;
        while (top >= 1 && cache_.Contains(top))
            --top;
        if (top < 1 || n - top > reach)
            return true;
        if (cancelled && cancelled())
            return false;
        // The stretch ending at the nearest missing frame, within its GOP.
        const KeyFrameEntry *key = index_.Timed() ? index_.KeyFrameAtOrBefore(top) : nullptr;
        int64_t length = stretch;
        if (top < fewKeptFrom_ && key && key == index_.KeyFrameAtOrBefore(fewKeptFrom_)) {
            // Below the few frames a jump kept, within its GOP: no longer
            // than the steps leave time for. The frame they reach first
            // comes out last, once the whole stretch is decoded and kept,
            // and the memory it keeps may have to be made as it goes, much
            // slower than decoding: a whole stretch came after the steps
            // had reached it. A short one is ready in time; the frames
            // below it follow as the next.
            length = std::min(stretch, ReadiedLead * std::max<int64_t>(1, n - 1 - top));
        }
        const int64_t low = std::max<int64_t>({1, key ? key->Number : 1, top - length + 1});
        skipBelow_ = low;
        // Where a call before stopped, on the way to the stretch or inside
        // it, decoding goes on from there.
        if (!ReadsOnTo(top) && !SeekTo(low))
            return false;
        if (!DecodeBefore(low, cancelled))
            return false;
        // Kept anchored at the position: should the cache overflow, the
        // frames stepped through last go first.
        DecodeUntil(top, low, n, full);
        if (!cache_.Contains(top))
            return false;   // cancelled, waiting for room, or undecodable
    }
}

bool VideoReader::PrefetchAfter(int64_t n, int64_t count, const std::function<bool()> &cancelled)
{
    if (!IsOpen() || mode_ != CachingMode::Gop)
        return true;
    KeepPosition(n);
    const int64_t last = std::min(info_.FrameCount, n + std::min(count, KeptAfter()));
    int64_t first = n + 1;
    while (first <= last && cache_.Contains(first))
        ++first;
    if (first > last)
        return true;
    if (cancelled && cancelled())
        return false;
    const int64_t anchor = KeepAnchor(n);
    const BackgroundDecoding background(this);
    skipBelow_ = first;
    if (!ReadsOnTo(first) && !SeekTo(first))
        return false;
    DecodeUntil(last, first, anchor, cancelled);
    cache_.Trim(anchor);
    return cache_.Contains(last);
}

bool VideoReader::LookAhead(int64_t n, const LookAheadPlan &plan, const std::function<bool()> &cancelled)
{
    back_ = plan.Back;
    TakeCap(n, plan.Back ? GrowForSteppingBack() : baseCap_);
    bool done = true;
    if (plan.After)
        done = PrefetchAfter(n, std::numeric_limits<int64_t>::max(), cancelled) && done;
    if (plan.Before)
        done = PrefetchBefore(n, std::numeric_limits<int64_t>::max(), cancelled, plan.Onward) && done;
    // The buffers readied ahead on opening may still be in the making once
    // the frames are decoded (a 1080p GOP's take longer than the few frames
    // after the first): this thread makes them too, and the look-ahead is
    // over only once they are all made. A jump made meanwhile would share
    // the machine with their making and cost more than a later one; a jump
    // that cuts this short makes what is left itself.
    if (readyAhead_ && pool_ && mode_ == CachingMode::Gop)
        pool_->Reserve(JumpBuffers(), cancelled);
    return done && !(cancelled && cancelled());
}

void VideoReader::ShareSteppingBackMemory(int64_t bytes)
{
    SteppingBackMemory::Share(bytes);
}

void VideoReader::SetCacheCap(int64_t bytes)
{
    baseCap_ = bytes;
    cache_.SetCap(bytes);
}

int64_t VideoReader::GrowForSteppingBack()
{
    // Stepping back through a GOP longer than the cache holds, the
    // look-ahead decodes the GOP from its keyframe once for each stretch of
    // it the cache takes (see PrefetchOnward). Stretches of four fifths of
    // the longest GOP take it in two, the second short, and stepping back
    // decodes little more than stepping forward: while the steps drift back
    // the cache may grow to hold that much, as far as the memory shared by
    // all readers for it goes.
    const int64_t each = PictureBytes();
    if (each <= 0)
        return baseCap_;
    const int64_t stretch = (longestGop_ * 4 + 4) / 5;
    // The stretch, the few frames it leaves to the steps passing meanwhile,
    // those kept after the position while drifting back, and the spares.
    const int64_t frames = stretch + std::max<int64_t>(2, stretch / 15 + 1) + KeptAfterDriftingBack + 3 + 1;
    grown_ = SteppingBackMemory::Take(grown_, frames * each - baseCap_);
    return baseCap_ + grown_;
}

void VideoReader::TakeCap(int64_t n, int64_t bytes)
{
    if (bytes == cache_.Cap())
        return;
    const bool shrinking = bytes < cache_.Cap();
    if (bytes == baseCap_)
        grown_ = SteppingBackMemory::Take(grown_, 0);
    cache_.SetCap(bytes);
    if (!shrinking || mode_ != CachingMode::Gop)
        return;
    // The pictures let go are not made again soon: their memory goes back
    // to the system, but for what the decoder and a jump take.
    cache_.Trim(KeepAnchor(n));
    if (pool_)
        pool_->TrimIdle(JumpBuffers());
}

bool VideoReader::WarmUp(int64_t n, const std::function<bool()> &cancelled)
{
    if (!IsOpen() || warm_)
        return true;
    // A decoder makes much of its working memory again on its first seek
    // after its first pictures: flushed, it lets its tables go, and each of
    // its threads makes them anew for the pictures it decodes next. Fresh
    // memory costs a page fault on each first write, which made a first
    // jump cost up to three times a later one. Put through a seek here, and
    // decoding on with every thread at work for the few pictures after n
    // (kept, as PrefetchAfter keeps them: stepping on from n needs them),
    // the decoder makes that memory before a jump is waited for.
    n = std::clamp<int64_t>(n, 1, std::max<int64_t>(1, info_.FrameCount));
    if (cancelled && cancelled())
        return false;
    const Reading reading(this);
    if (!SeekTo(n)) {
        warm_ = true;   // undecodable here: nothing to warm up
        return true;
    }
    const int64_t last = std::min(info_.FrameCount, n + KeptAfter());
    if (mode_ == CachingMode::Gop) {
        const BackgroundDecoding background(this);
        const int64_t anchor = KeepAnchor(n);
        KeepPosition(n);
        DecodeUntil(last, n + 1, anchor, cancelled);
        cache_.Trim(anchor);
    } else {
        DecodeUntil(last, std::numeric_limits<int64_t>::max(), 0, cancelled);
    }
    if (cancelled && cancelled())
        return false;
    // Nor readied ahead on opening: the memory of what a jump keeps is made
    // here too, or the first jump makes it while the user waits.
    if (mode_ == CachingMode::Gop && pool_ && !readyAhead_)
        pool_->Reserve(JumpBuffers());
    warm_ = true;   // also when the video ends before
    return true;
}

void VideoReader::ReadyBuffersAhead()
{
    {
        std::lock_guard lock(aheadMutex_);
        decoderBuffersReady_ = cacheBuffersReady_ = false;
    }
    // The decoder's buffers, then those of the frames a jump keeps.
    const int64_t decoding = WarmUpDepth();
    const int64_t all = JumpBuffers();
    buffersAhead_ = std::thread([this, pool = pool_, decoding, all] {
        pool->Reserve(decoding);
        int64_t begun;
        {
            std::lock_guard lock(aheadMutex_);
            decoderBuffersReady_ = true;
            begun = readsBegun_;
        }
        aheadReady_.notify_all();
        if (awaitRead_) {
            std::unique_lock lock(aheadMutex_);
            aheadReady_.wait(lock, [&] { return readsBegun_ > begun || closingAhead_; });
        }
        // The cache's buffers are no one's wait: made only while no read is
        // waited for. Made beside a jump at once after opening, they took
        // the machine from it (the jump makes those it keeps itself, as it
        // decodes); waited for by the open, they made the open longer.
        // They are made at the usual priority all the same: a page made
        // present holds the process's memory map, and a thread of the
        // lowest priority that a busy machine left waiting in the middle of
        // one held every other thread's page faults and mappings with it,
        // for seconds.
        const auto reading = [this] { return reading_.load(std::memory_order_relaxed) > 0; };
        while (!pool->Reserve(all, reading)) {
            std::unique_lock lock(aheadMutex_);
            aheadReady_.wait(lock, [&] { return !reading(); });
        }
        {
            std::lock_guard lock(aheadMutex_);
            cacheBuffersReady_ = true;
        }
        aheadReady_.notify_all();
    });
}

bool VideoReader::CacheBuffersMade() const
{
    if (!readyAhead_ || !pool_ || mode_ != CachingMode::Gop)
        return true;
    std::lock_guard lock(aheadMutex_);
    return cacheBuffersReady_;
}

void VideoReader::MakeJumpBuffers(int64_t count, const std::function<bool()> &stop)
{
    if (pool_ && mode_ == CachingMode::Gop)
        pool_->Reserve(count, stop);
}

void VideoReader::WaitBuffersReady(bool cacheToo)
{
    std::unique_lock lock(aheadMutex_);
    aheadReady_.wait(lock, [&] { return decoderBuffersReady_ && (!cacheToo || cacheBuffersReady_); });
}

int64_t VideoReader::WarmUpDepth() const
{
    return std::max(1, decoder_ ? decoder_->thread_count : 1) + WarmUpPictures;
}

int64_t VideoReader::JumpBuffers() const
{
    // The frames before the one it lands on, back to its GOP's keyframe (see
    // Read), and the few after it; no more than the cache holds, nor than
    // the longest GOP with those.
    return WarmUpDepth() + std::min(CacheFrames(), longestGop_ + KeptAfter() + 1);
}

QByteArray VideoReader::PictureMd5(const AVFrame *picture)
{
    const AVPixelFormat format = AVPixelFormat(picture->format);
    const int size = av_image_get_buffer_size(format, picture->width, picture->height, 1);
    if (size <= 0)
        return {};
    QByteArray raw(size, Qt::Uninitialized);
    av_image_copy_to_buffer(reinterpret_cast<uint8_t *>(raw.data()), size, picture->data, picture->linesize,
                            format, picture->width, picture->height, 1);
    return QCryptographicHash::hash(raw, QCryptographicHash::Md5).toHex();
}
