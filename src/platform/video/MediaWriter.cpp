/*
 * Encodes pictures and sound and joins them in one file, which is put in place when Finish
 * succeeds. The calls run Open, AddVideo and AddAudio as wanted, Begin, WriteVideo and WriteAudio
 * in turn, then Finish; Abandon drops the work. Pictures go to one encoder, or through
 * GroupEncoders to several on threads of their own; sound passes a resampler and a FIFO that cuts
 * it to the encoder's frame size. The packets of both meet in WritePacket on the caller's thread
 * and reach the temporary file through the container's callbacks. Private holds this state between
 * the calls.
 */
#include "MediaWriter.h"

#include "FrameConverter.h"
#include "MediaInput.h"

#include "platform/FileWrites.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
}

namespace {

constexpr int IoBufferSize = 1 << 16;
// Pictures from one key picture to the next.
constexpr int GroupSize = 12;

// The file being written through the program's one write path (never
// through a link, put in place whole), and the error number of its first
// failed operation.
struct FileSink {
    FileBeingWritten File;
    int Error = 0;

    // Keeps the reason of a failure that just happened (errno as the system
    // left it).
    int Failed()
    {
        // A failed call may have left errno at 0; EIO stands in, so that a failure does not read
        // as success.
        const int e = errno != 0 ? errno : EIO;
        // Later failures often follow from the first, so that one is kept for SystemError, while
        // the caller gets the present one.
        if (Error == 0)
            Error = e;
        return e;
    }
    // The same for a refusal of the write path: the system's nearest number.
    void Refused(WriteFault fault)
    {
        // The number goes through errno because Failed reads it from there: DiskFull becomes
        // ENOSPC, and is kept unless an earlier failure was.
        switch (fault) {
        case WriteFault::Link: errno = ELOOP; break;
        case WriteFault::Outside: errno = EXDEV; break;
        case WriteFault::NoFolder: errno = ENOENT; break;
        case WriteFault::NotWritable: errno = EACCES; break;
        case WriteFault::DiskFull: errno = ENOSPC; break;
        case WriteFault::Other:
        case WriteFault::None: errno = EIO; break;
        }
        Failed();
    }
};

// The container writes through the temporary file.
int WriteToFile(void *opaque, uint8_t *data, int size)
{
    auto *sink = static_cast<FileSink *>(opaque);
    // Cleared first: a call that succeeds need not reset errno, and an old number would pass for
    // this write's reason.
    errno = 0;
    if (sink->File.Write(reinterpret_cast<const char *>(data), size))
        return size;
    // FFmpeg takes a negative result for a failure, which AVERROR makes of the errno value.
    return AVERROR(sink->Failed());
}

// Lets the container go back and fill in what it could not know at first, such as sizes in a
// header. Gives the new position, or for AVSEEK_SIZE the file's size without moving.
int64_t SeekInFile(void *opaque, int64_t offset, int whence)
{
    const int fd = static_cast<FileSink *>(opaque)->File.Descriptor();
    // AVSEEK_FORCE is a hint added to the real value; left in, it would make the comparisons below
    // fail.
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) {
        struct stat file {};
        return ::fstat(fd, &file) == 0 ? int64_t(file.st_size) : AVERROR(errno);
    }
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
        return AVERROR(EINVAL);
    const off_t target = ::lseek(fd, off_t(offset), whence);
    return target >= 0 ? int64_t(target) : AVERROR(EIO);
}

// The source size first; then, for encoders that want multiples of a block
// size or one of a few fixed sizes, the nearest larger ones.
std::vector<std::pair<int, int>> CandidateSizes(int w, int h)
{
    std::vector<std::pair<int, int>> sizes{{w, h}};
    auto add = [&](int cw, int ch) {
        // A candidate smaller in either direction is left out, and so is one already listed, which
        // would only repeat a refused open.
        if (cw >= w && ch >= h && std::find(sizes.begin(), sizes.end(), std::pair(cw, ch)) == sizes.end())
            sizes.emplace_back(cw, ch);
    };
    // Rounds up in whole numbers: 50 with m = 4 gives (50 + 3) / 4 * 4 = 52. A source of 100 x 50
    // adds 100 x 52, 104 x 56, 112 x 64 and 128 x 64 here, and then the fixed sizes from 128 x 96
    // on.
    for (int m : {2, 4, 8, 16, 32, 64})
        add((w + m - 1) / m * m, (h + m - 1) / m * m);
    static const std::pair<int, int> fixed[] = {{128, 96},   {176, 144},   {352, 288},   {704, 576},
                                                {720, 480},  {720, 576},   {960, 720},   {1280, 720},
                                                {1280, 1080}, {1408, 1152}, {1440, 1080}, {1920, 1080},
                                                {2048, 1080}, {3840, 2160}, {4096, 2160}};
    std::vector<std::pair<int, int>> larger(std::begin(fixed), std::end(fixed));
    // By area, so that the first fixed size an encoder accepts adds the fewest pixels. The table
    // is not in that order itself: 704 x 576 stands before the smaller 720 x 480.
    std::sort(larger.begin(), larger.end(),
              [](auto a, auto b) { return int64_t(a.first) * a.second < int64_t(b.first) * b.second; });
    for (auto [cw, ch] : larger)
        add(cw, ch);
    return sizes;
}

// The encoder's pixel formats it may take pictures in, the one closest to
// the source's first.
std::vector<AVPixelFormat> PixelFormats(const AVCodec *codec, AVPixelFormat source)
{
    // AV_PIX_FMT_NONE also ends the lists of formats and cannot be compared with others, so a
    // source of unknown format is treated as 4:2:0.
    if (source == AV_PIX_FMT_NONE)
        source = AV_PIX_FMT_YUV420P;
    if (!codec->pix_fmts)
        return {source};
    std::vector<AVPixelFormat> usable;
    for (const AVPixelFormat *f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f) {
        const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(*f);
        // Formats that live in hardware, are packed as a bit stream or go through a palette cannot
        // be filled as plain planes of samples.
        if (desc && !(desc->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_PAL)))
            usable.push_back(*f);
    }
    // The result is not left empty, so AddVideo has at least one format to open the encoder with.
    if (usable.empty())
        return {codec->pix_fmts[0]};
    // The search reads up to a closing AV_PIX_FMT_NONE, which is taken off again before the list
    // is returned.
    usable.push_back(AV_PIX_FMT_NONE);
    const AVPixelFormat best = avcodec_find_best_pix_fmt_of_list(usable.data(), source, 0, nullptr);
    usable.pop_back();
    // The best match moves to the front; the others keep the encoder's own order and serve
    // AddVideo as fallbacks.
    std::stable_partition(usable.begin(), usable.end(), [best](AVPixelFormat f) { return f == best; });
    return usable;
}

// Encoders whose quality is not set by the MPEG quantiser get a setting of
// like quality, and speeds an export can live with.
void SetQuality(AVCodecContext *ctx, const AVCodec *codec, int quantiser)
{
    // The quantiser is passed in lambda units: with FF_QP2LAMBDA at 118, quantiser 4 becomes 472.
    // WriteVideo later copies the value into each picture.
    ctx->flags |= AV_CODEC_FLAG_QSCALE;
    ctx->global_quality = quantiser * FF_QP2LAMBDA;
    const QByteArray name(codec->name);
    void *priv = ctx->priv_data;
    // These are the encoder's private options and have to be set before avcodec_open2 reads them.
    // A name the encoder does not know leaves its default in place.
    auto set = [priv](const char *key, const char *value) {
        if (priv)
            av_opt_set(priv, key, value, 0);
    };
    if (name.startsWith("libx264")) {
        set("crf", "18");
    } else if (name == "libvpx") {
        set("crf", "10");
        // With libvpx, crf is a quality level that works under a bit rate ceiling, so a rate goes
        // with it.
        ctx->bit_rate = 8000000;
        set("cpu-used", "4");
    } else if (name == "libvpx-vp9") {
        set("crf", "31");
        // A rate of 0 puts libvpx-vp9 into constant quality; with a rate, crf would work under
        // that ceiling instead.
        ctx->bit_rate = 0;
        set("cpu-used", "4");
        set("row-mt", "1");
    } else if (name == "libaom-av1") {
        set("crf", "30");
        ctx->bit_rate = 0;
        set("cpu-used", "8");
        set("usage", "realtime");
    } else if (name == "libsvtav1") {
        set("crf", "35");
        set("preset", "10");
    } else if (name == "librav1e") {
        set("qp", "80");
        set("speed", "10");
    }
}

// The encoder's sample rate nearest the source's (the source's when taken).
int ChooseSampleRate(const AVCodec *codec, int source)
{
    // No list means no known limits, so the source's rate is tried as it is.
    if (!codec->supported_samplerates)
        return source;
    int best = 0;
    for (const int *r = codec->supported_samplerates; *r; ++r) {
        if (*r == source)
            return source;
        // The lowest rate above the source wins, and failing that the highest below it. For a
        // source of 16000 and a list of 8000, 11025 and 22050, best goes through all three and
        // ends at 22050; for 48000 and a list of 44100 and 32000 it stays at 44100.
        const bool better = best == 0 || (*r >= source && (best < source || *r < best))
            || (best < source && *r > best);
        if (better)
            best = *r;
    }
    return best > 0 ? best : source;
}

bool SameLayout(const AVChannelLayout &a, const AVChannelLayout &b)
{
    return av_channel_layout_compare(&a, &b) == 0;
}

// Encoders that begin every group of pictures afresh: a group decodes
// without any picture before it, and the encoder keeps nothing from one
// group into the next, so instances encoding alternate groups make the
// bytes a single one makes. Each gives its packet as soon as it has its
// picture (no B-frames), so the groups hold no picture back.
bool EncodesGroupsAfresh(const AVCodec *codec)
{
    // GroupEncoders::Run asks for one packet right after each picture and takes its absence as a
    // failure, so encoders with threads of their own or a delay are kept out.
    if (codec->capabilities & (AV_CODEC_CAP_FRAME_THREADS | AV_CODEC_CAP_SLICE_THREADS | AV_CODEC_CAP_DELAY))
        return false;
    switch (codec->id) {
    case AV_CODEC_ID_WMV1:
    case AV_CODEC_ID_WMV2:
    case AV_CODEC_ID_MSMPEG4V2:
    case AV_CODEC_ID_MSMPEG4V3:
        return true;
    default:
        return false;
    }
}

// Several instances of one encoder, each on a thread of its own, take whole
// groups of pictures in turn; the packets go out in the groups' order
// through the caller's thread, which alone writes the file.
class GroupEncoders
{
public:
    // The first encoder stays the caller's; the rest are owned.
    GroupEncoders(std::vector<AVCodecContext *> encoders, int groupSize)
        : encoders_(std::move(encoders)), groupSize_(std::max(1, groupSize)), queues_(encoders_.size())
    {
        // Started in the body, when the mutex, the conditions and the queues already exist, since
        // Run uses them at once.
        for (size_t w = 0; w < encoders_.size(); ++w)
            threads_.emplace_back([this, w] { Run(w); });
    }

    ~GroupEncoders()
    {
        {
            std::lock_guard lock(mutex_);
            // A thread leaves only when its queue is empty, so groups already handed out are still
            // encoded before join returns, and their unwritten packets are dropped. Abandoning a
            // file can therefore take as long as that work.
            stopping_ = true;
        }
        work_.notify_all();
        for (std::thread &t : threads_)
            t.join();
        // Counts from 1 because the first encoder belongs to Private, which frees it in Close
        // after this object is gone.
        for (size_t w = 1; w < encoders_.size(); ++w)
            avcodec_free_context(&encoders_[w]);
    }

    GroupEncoders(const GroupEncoders &) = delete;
    GroupEncoders &operator=(const GroupEncoders &) = delete;

    // Takes the picture (its pts set); the packets of groups encoded by
    // now are written in order. A full set of groups in hand waits for the
    // oldest.
    bool Add(AVFrame *picture, const std::function<bool(AVPacket *)> &write, QString *error)
    {
        if (!current_)
            current_ = std::make_shared<Group>();
        // The clone has its own type and timestamp but refers to the same buffers when the picture
        // is reference counted. The caller must not write into them again until the group is
        // encoded.
        AVFrame *copy = av_frame_clone(picture);
        if (!copy) {
            *error = QStringLiteral("Out of memory while encoding the pictures");
            return false;
        }
        // Each group begins with a key picture wherever its encoder counts.
        copy->pict_type = current_->Frames.empty() ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        current_->Frames.push_back(copy);
        // With groups of 12, the twelfth picture hands the group over. Submit moves current_ away,
        // so the thirteenth starts a new group.
        if (int(current_->Frames.size()) == groupSize_ && !Submit(write, error))
            return false;
        return WriteEncoded(false, write, error);
    }

    // Encodes what is left and writes every packet.
    bool Finish(const std::function<bool(AVPacket *)> &write, QString *error)
    {
        // The last group may be short: 30 pictures make groups of 12, 12 and 6.
        if (current_ && !current_->Frames.empty() && !Submit(write, error))
            return false;
        return WriteEncoded(true, write, error);
    }

private:
    // From Submit until Done, the worker has the group's frames, packets and error to itself.
    // Afterwards the caller reads them without the lock: Done is set and seen under mutex_, which
    // makes the earlier writes visible too.
    struct Group {
        std::vector<AVFrame *> Frames;
        std::vector<AVPacket *> Packets;
        bool Done = false;
        QString Error;
        // Covers groups dropped halfway, with frames not encoded or packets not written. A packet
        // already written is an empty shell by then, but still has to be freed.
        ~Group()
        {
            for (AVFrame *f : Frames)
                av_frame_free(&f);
            for (AVPacket *p : Packets)
                av_packet_free(&p);
        }
    };

    // Hands the group to the next instance, first writing old groups until there is room. With 4
    // instances at most 8 groups are pending, or 96 pictures at 12 each, which bounds the memory
    // when pictures come faster than they are encoded.
    bool Submit(const std::function<bool(AVPacket *)> &write, QString *error)
    {
        // Each instance has one group at work and one waiting.
        while (pending_.size() >= 2 * encoders_.size())
            if (!WriteOldest(write, error))
                return false;
        {
            std::lock_guard lock(mutex_);
            // The instances take turns: with three, the fourth group goes to the first again. Its
            // place in pending_, not the moment it is done, decides when its packets are written.
            queues_[next_].push_back(current_);
        }
        // Wakes all of them because each thread waits for its own queue; a single wake-up could
        // reach one that has nothing to do.
        work_.notify_all();
        pending_.push_back(std::move(current_));
        next_ = (next_ + 1) % encoders_.size();
        return true;
    }

    bool WriteEncoded(bool all, const std::function<bool(AVPacket *)> &write, QString *error)
    {
        while (!pending_.empty()) {
            // Without `all`, this stops at the first unfinished group rather than wait. A later
            // group that is already done stays behind it, or its packets would reach the file out
            // of order.
            if (!all) {
                std::lock_guard lock(mutex_);
                if (!pending_.front()->Done)
                    return true;
            }
            if (!WriteOldest(write, error))
                return false;
        }
        return true;
    }

    bool WriteOldest(const std::function<bool(AVPacket *)> &write, QString *error)
    {
        const std::shared_ptr<Group> group = pending_.front();
        {
            // Blocks until the worker is done with the oldest group. The lock is released before
            // the packets are written, so a slow disk does not hold up the workers.
            std::unique_lock lock(mutex_);
            done_.wait(lock, [&] { return group->Done; });
        }
        pending_.pop_front();
        // Nothing of a failed group is written, not even the packets made before the failure.
        if (!group->Error.isEmpty()) {
            *error = group->Error;
            return false;
        }
        for (AVPacket *packet : group->Packets)
            if (!write(packet))
                return false;
        return true;
    }

    void Run(size_t w)
    {
        AVCodecContext *ctx = encoders_[w];
        for (;;) {
            std::shared_ptr<Group> group;
            {
                std::unique_lock lock(mutex_);
                work_.wait(lock, [&] { return stopping_ || !queues_[w].empty(); });
                if (queues_[w].empty())
                    return;
                // The lock covers only the taking of the group. Encoding runs outside it, or the
                // instances would wait for one another instead of working at once.
                group = std::move(queues_[w].front());
                queues_[w].pop_front();
            }
            QString error;
            for (AVFrame *frame : group->Frames) {
                int r = avcodec_send_frame(ctx, frame);
                AVPacket *packet = av_packet_alloc();
                if (r >= 0 && packet)
                    r = avcodec_receive_packet(ctx, packet);
                // When only the packet's allocation failed, r is not negative, and the message
                // uses ENOMEM instead.
                if (r < 0 || !packet) {
                    av_packet_free(&packet);
                    error = QStringLiteral("The %1 encoder failed: %2")
                                .arg(QString::fromUtf8(ctx->codec->name), AvErrorText(r < 0 ? r : AVERROR(ENOMEM)));
                    break;
                }
                group->Packets.push_back(packet);
            }
            for (AVFrame *&f : group->Frames)
                av_frame_free(&f);   // the pictures go back to their pool at once
            group->Frames.clear();
            {
                std::lock_guard lock(mutex_);
                // Done is set after a failure as well: WriteOldest waits for it and would
                // otherwise not return.
                group->Error = error;
                group->Done = true;
            }
            done_.notify_all();
        }
    }

    // Declared before queues_, whose size the constructor takes from it: members are built in the
    // order of their declaration.
    std::vector<AVCodecContext *> encoders_;
    const int groupSize_;
    std::shared_ptr<Group> current_;              // the caller's
    std::deque<std::shared_ptr<Group>> pending_;  // the caller's: handed out, not yet written
    size_t next_ = 0;                             // the caller's: the instance for the next group
    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::vector<std::deque<std::shared_ptr<Group>>> queues_;   // under mutex_
    bool stopping_ = false;                                    // under mutex_
    std::vector<std::thread> threads_;
};

} // namespace

struct MediaWriter::Private {
    FileSink Sink;   // the file and the reason its write failed
    AVFormatContext *Format = nullptr;
    AVIOContext *Io = nullptr;
    AVCodecContext *Video = nullptr;
    AVCodecContext *Audio = nullptr;
    AVStream *VideoStream = nullptr;
    AVStream *AudioStream = nullptr;
    AVPacket *Packet = nullptr;
    SwrContext *Swr = nullptr;
    AVAudioFifo *Fifo = nullptr;
    AVFrame *AudioFrame = nullptr;
    // Pictures taken so far, which is also the next picture's timestamp: each lasts one tick of
    // the encoder's time base.
    int64_t VideoCount = 0;
    int64_t AudioCount = 0;     // samples given to the encoder
    bool Begun = false;
    std::unique_ptr<GroupEncoders> Groups;   // the pictures' encoders at once, when more than one

    ~Private() { Close(); }

    // Frees the encoders and the container but leaves Sink, so that Finish can still commit the
    // file and SystemError keeps its number. The pointers are null afterwards, so Finish, Abandon
    // and the destructor may call this one after another.
    void Close()
    {
        Groups.reset();   // its threads end before the encoder they share goes
        if (Fifo)
            av_audio_fifo_free(Fifo);
        Fifo = nullptr;
        if (Swr)
            swr_free(&Swr);
        if (AudioFrame)
            av_frame_free(&AudioFrame);
        if (Packet)
            av_packet_free(&Packet);
        if (Video)
            avcodec_free_context(&Video);
        if (Audio)
            avcodec_free_context(&Audio);
        if (Format)
            avformat_free_context(Format);
        Format = nullptr;
        VideoStream = AudioStream = nullptr;
        if (Io) {
            // The library may have replaced the buffer that Open allocated, so the one Io holds
            // now is freed.
            av_freep(&Io->buffer);
            avio_context_free(&Io);
        }
        Begun = false;
    }

    // Writes every packet the encoder has ready.
    bool Drain(AVCodecContext *ctx, AVStream *stream, QString *error)
    {
        // One frame may yield no packet or several. EAGAIN says that the encoder wants more input,
        // EOF that it has been flushed; both end the loop as success.
        for (;;) {
            const int r = avcodec_receive_packet(ctx, Packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0) {
                *error = QStringLiteral("The %1 encoder failed: %2").arg(QString::fromUtf8(ctx->codec->name), AvErrorText(r));
                return false;
            }
            if (!WritePacket(ctx, stream, Packet, error))
                return false;
        }
    }

    bool WritePacket(AVCodecContext *ctx, AVStream *stream, AVPacket *packet, QString *error)
    {
        // The encoder and the container may count in different units: picture 30 at 1001/30000 s
        // per tick is at 1.001 s, which becomes 1001 in a stream that counts milliseconds.
        av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // Takes over the packet's data and leaves the packet blank, so Drain can use the same one
        // again. Packets may be held inside until those of the other stream catch up, which keeps
        // the two in order of time.
        const int w = av_interleaved_write_frame(Format, packet);
        if (w < 0) {
            *error = QStringLiteral("Cannot write the video file: %1").arg(AvErrorText(w));
            return false;
        }
        return true;
    }

    // The function keeps the caller's error pointer, so it must not outlive the call it was made
    // for.
    std::function<bool(AVPacket *)> VideoPackets(QString *error)
    {
        return [this, error](AVPacket *packet) { return WritePacket(Video, VideoStream, packet, error); };
    }

    // A null frame tells the encoder that no more input comes, and makes it give up what it holds.
    // As every call drains the encoder, the next frame finds room in it.
    bool Encode(AVCodecContext *ctx, AVStream *stream, const AVFrame *frame, QString *error)
    {
        const int r = avcodec_send_frame(ctx, frame);
        if (r < 0 && r != AVERROR_EOF) {
            *error = QStringLiteral("The %1 encoder failed: %2").arg(QString::fromUtf8(ctx->codec->name), AvErrorText(r));
            return false;
        }
        return Drain(ctx, stream, error);
    }

    // Encodes whole encoder frames from the FIFO (and, at the end, the rest).
    bool EncodeFifo(bool last, QString *error)
    {
        // A frame_size of 0 stands for an encoder that takes any length. With frames of 1024 and
        // 2500 samples waiting, two frames go out and 452 samples stay for the next call, or go as
        // a short frame when `last` is set.
        const int frameSize = Audio->frame_size > 0 ? Audio->frame_size : 1024;
        while (av_audio_fifo_size(Fifo) >= frameSize || (last && av_audio_fifo_size(Fifo) > 0)) {
            const int n = std::min(frameSize, av_audio_fifo_size(Fifo));
            // The encoder may still refer to the previous frame's samples, so each round takes a
            // fresh buffer instead of writing over the old one.
            av_frame_unref(AudioFrame);
            AudioFrame->nb_samples = n;
            AudioFrame->format = Audio->sample_fmt;
            AudioFrame->sample_rate = Audio->sample_rate;
            av_channel_layout_copy(&AudioFrame->ch_layout, &Audio->ch_layout);
            if (av_frame_get_buffer(AudioFrame, 0) < 0) {
                *error = QStringLiteral("Out of memory while encoding the sound");
                return false;
            }
            av_audio_fifo_read(Fifo, reinterpret_cast<void **>(AudioFrame->data), n);
            // Counts samples, since the sound's time base is one over its rate: at 48000 Hz the
            // second frame of 1024 has the timestamp 1024, about 21 ms.
            AudioFrame->pts = AudioCount;
            AudioCount += n;
            if (!Encode(Audio, AudioStream, AudioFrame, error))
                return false;
        }
        return true;
    }
};

MediaWriter::MediaWriter() : d(std::make_unique<Private>()) {}

MediaWriter::~MediaWriter()
{
    Abandon();
}

bool MediaWriter::Open(const QString &path, TRecordingMethod method, QString *error)
{
    // Drops an earlier file that was not finished, and sets the counters back to 0.
    Abandon();
    const QFileInfo info(path);
    if (!info.dir().exists()) {
        *error = QStringLiteral("The folder \"%1\" does not exist").arg(QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    d->Sink.Error = 0;
    // A file the user chose, or the show's in its report's folder: held to
    // the data folder when it lies in it, never written through a link.
    if (const WriteResult opened = d->Sink.File.Open(path, QString()); !opened) {
        d->Sink.Refused(opened.fault);
        *error = QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), opened.error);
        return false;
    }
    const int r = avformat_alloc_output_context2(&d->Format, nullptr, MethodContainer(method), nullptr);
    if (r < 0 || !d->Format) {
        *error = QStringLiteral("Cannot start the %1 container: %2").arg(QLatin1String(MethodContainer(method)), AvErrorText(r));
        Abandon();
        return false;
    }
    auto *buffer = static_cast<unsigned char *>(av_malloc(IoBufferSize));
    // The 1 opens it for writing, so no read callback is needed. Io keeps the address of Sink,
    // which holds because Private stays at one place on the heap.
    d->Io = avio_alloc_context(buffer, IoBufferSize, 1, &d->Sink, nullptr, &WriteToFile, &SeekInFile);
    d->Format->pb = d->Io;
    // Marks pb as the caller's own, which the library must not close; Close frees it.
    d->Format->flags |= AVFMT_FLAG_CUSTOM_IO;
    d->Packet = av_packet_alloc();
    return true;
}

bool MediaWriter::AddVideo(const VideoEncoding &v, QString *error)
{
    if (!d->Format || !v.Codec || v.Width <= 0 || v.Height <= 0) {
        *error = QStringLiteral("No picture encoder to write with");
        return false;
    }
    const std::vector<AVPixelFormat> formats = PixelFormats(v.Codec, AVPixelFormat(v.SourceFormat));
    // One tick is one picture: 30000/1001 pictures a second give 1001/30000 s, which passes the
    // limit below unchanged.
    AVRational timeBase = av_inv_q(v.FrameRate);
    // MPEG-4 and kin cannot count in units finer than 1/65535 s.
    av_reduce(&timeBase.num, &timeBase.den, timeBase.num, timeBase.den, 65535);
    QString lastError;
    // Gives null when the encoder refuses, as avcodec_free_context clears the pointer, and leaves
    // the reason in lastError for the final message.
    auto open = [&](int w, int h, AVPixelFormat format) -> AVCodecContext * {
        AVCodecContext *ctx = avcodec_alloc_context3(v.Codec);
        ctx->width = w;
        ctx->height = h;
        ctx->pix_fmt = format;
        bool fullRange = false;
        PlainPixelFormat(format, &fullRange);
        if (fullRange)
            ctx->color_range = AVCOL_RANGE_JPEG;
        ctx->time_base = timeBase;
        ctx->framerate = v.FrameRate;
        ctx->sample_aspect_ratio = v.SampleAspect.num > 0 ? v.SampleAspect : AVRational{1, 1};
        ctx->gop_size = GroupSize;
        ctx->max_b_frames = 0;   // the containers keep no presentation order of their own
        ctx->thread_count = v.Threads;
        // Such containers store the codec's header once in their own, not among the pictures, and
        // the encoder must know that before it is opened.
        if (d->Format->oformat->flags & AVFMT_GLOBALHEADER)
            ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        SetQuality(ctx, v.Codec, std::clamp(v.Quantiser, 1, 31));
        const int r = avcodec_open2(ctx, v.Codec, nullptr);
        if (r < 0) {
            lastError = AvErrorText(r);
            avcodec_free_context(&ctx);
        }
        return ctx;
    };
    // A size the encoder refuses, then a pixel format it refuses (MJPEG wants
    // full-range pictures), is tried past.
    for (auto [w, h] : CandidateSizes(v.Width, v.Height)) {
        // Every format is tried at one size before the next size, so the source's size is kept if
        // the encoder takes it in some form.
        for (const AVPixelFormat format : formats)
            if ((d->Video = open(w, h, format)))
                break;
        if (d->Video)
            break;
    }
    if (!d->Video) {
        *error = QStringLiteral("The %1 encoder takes no picture of %2 x %3 pixels: %4")
                     .arg(QString::fromUtf8(v.Codec->name))
                     .arg(v.Width)
                     .arg(v.Height)
                     .arg(lastError);
        return false;
    }
    if (v.Encoders > 1 && EncodesGroupsAfresh(v.Codec)) {
        // The instances must write the same stream header; one that cannot
        // be opened alike leaves the pictures to the first alone.
        std::vector<AVCodecContext *> encoders{d->Video};
        auto sameHeader = [first = d->Video](const AVCodecContext *ctx) {
            return ctx->extradata_size == first->extradata_size
                && (first->extradata_size == 0
                    || std::equal(ctx->extradata, ctx->extradata + ctx->extradata_size, first->extradata));
        };
        // Opened at the size and format the first one settled on. If four are wanted and the third
        // cannot be had, the loop ends and two share the work.
        while (int(encoders.size()) < v.Encoders) {
            AVCodecContext *ctx = open(d->Video->width, d->Video->height, d->Video->pix_fmt);
            if (!ctx || !sameHeader(ctx)) {
                avcodec_free_context(&ctx);
                break;
            }
            encoders.push_back(ctx);
        }
        // GroupSize is also the encoders' gop_size, so a full group is exactly one run from a key
        // picture up to the next; the two must change together.
        if (encoders.size() > 1)
            d->Groups = std::make_unique<GroupEncoders>(std::move(encoders), GroupSize);
    }
    d->VideoStream = avformat_new_stream(d->Format, nullptr);
    avcodec_parameters_from_context(d->VideoStream->codecpar, d->Video);
    // Only a proposal: avformat_write_header may choose another unit, which is why WritePacket
    // converts.
    d->VideoStream->time_base = d->Video->time_base;
    d->VideoStream->avg_frame_rate = v.FrameRate;
    d->VideoStream->sample_aspect_ratio = d->Video->sample_aspect_ratio;
    return true;
}

bool MediaWriter::AddAudio(const AudioEncoding &a, QString *error)
{
    if (!d->Format || !a.Codec || a.SampleRate <= 0 || a.Channels <= 0) {
        *error = QStringLiteral("No sound encoder to write with");
        return false;
    }
    AVChannelLayout source {};
    // Only the number of channels is known, so the usual layout for it is assumed, such as stereo
    // for 2.
    av_channel_layout_default(&source, a.Channels);
    // What the encoder is tried with: the source's rate and layout first.
    std::vector<std::pair<int, AVChannelLayout>> tries;
    auto addTry = [&](int rate, const AVChannelLayout &layout) {
        for (const auto &t : tries)
            if (t.first == rate && SameLayout(t.second, layout))
                return;
        AVChannelLayout copy {};
        av_channel_layout_copy(&copy, &layout);
        tries.emplace_back(rate, copy);
    };
    const int rate = ChooseSampleRate(a.Codec, a.SampleRate);
    AVChannelLayout stereo {}, mono {};
    av_channel_layout_default(&stereo, 2);
    av_channel_layout_default(&mono, 1);
    std::vector<AVChannelLayout> layouts;
    // Preference runs from the source's layout, if listed, to plain stereo or mono, to the first
    // one listed. Six channels with an encoder that lists mono and stereo give stereo, then mono.
    if (a.Codec->ch_layouts) {
        bool taken = false;
        for (const AVChannelLayout *l = a.Codec->ch_layouts; l->nb_channels; ++l)
            taken = taken || SameLayout(*l, source);
        if (taken)
            layouts.push_back(source);
        for (const AVChannelLayout *l = a.Codec->ch_layouts; l->nb_channels; ++l)
            if (SameLayout(*l, a.Channels >= 2 ? stereo : mono))
                layouts.push_back(*l);
        layouts.push_back(a.Codec->ch_layouts[0]);
    } else {
        layouts = {source, stereo, mono};
    }
    // The chosen rate comes first with each layout, then common rates from the highest down.
    // Several may map to one: if the encoder lists 44100 and 48000, then 32000 and those below it
    // become 44100, and addTry drops the repeats.
    for (const AVChannelLayout &l : layouts)
        addTry(rate, l);
    for (int r : {48000, 44100, 32000, 22050, 16000, 11025, 8000})
        for (const AVChannelLayout &l : layouts)
            addTry(ChooseSampleRate(a.Codec, r), l);

    // Interleaved 16-bit samples are what WriteAudio receives, so they are preferred; otherwise
    // the encoder's first format is used and the resampler converts.
    AVSampleFormat sampleFormat = a.Codec->sample_fmts ? a.Codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    if (a.Codec->sample_fmts)
        for (const AVSampleFormat *f = a.Codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
            if (*f == AV_SAMPLE_FMT_S16)
                sampleFormat = *f;
    QString lastError;
    // Stops at the first form that opens. Two or more channels ask for 128000 bits a second, one
    // for 64000; the second attempt, with 0, leaves the encoder's default.
    for (auto &[tryRate, layout] : tries) {
        if (d->Audio)
            break;
        // Some encoders fix their own bit rate: tried with ours, then with theirs.
        for (const int64_t bitRate : {int64_t(64000) * std::min(layout.nb_channels, 2), int64_t(0)}) {
            if (d->Audio)
                break;
            AVCodecContext *ctx = avcodec_alloc_context3(a.Codec);
            ctx->sample_rate = tryRate;
            av_channel_layout_copy(&ctx->ch_layout, &layout);
            ctx->sample_fmt = sampleFormat;
            ctx->time_base = AVRational{1, tryRate};
            if (bitRate > 0)
                ctx->bit_rate = bitRate;
            if (d->Format->oformat->flags & AVFMT_GLOBALHEADER)
                ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            const int r = avcodec_open2(ctx, a.Codec, nullptr);
            if (r >= 0)
                d->Audio = ctx;
            else {
                lastError = AvErrorText(r);
                avcodec_free_context(&ctx);
            }
        }
    }
    // addTry made copies of its own, released here whether or not an encoder opened, which has its
    // own copy.
    for (auto &t : tries)
        av_channel_layout_uninit(&t.second);
    if (!d->Audio) {
        av_channel_layout_uninit(&source);
        *error = QStringLiteral("The %1 encoder takes none of the sound's forms: %2")
                     .arg(QString::fromUtf8(a.Codec->name), lastError);
        return false;
    }
    // The input side describes what WriteAudio is given; the output side is whatever form the
    // encoder opened with.
    const int r = swr_alloc_set_opts2(&d->Swr, &d->Audio->ch_layout, d->Audio->sample_fmt, d->Audio->sample_rate,
                                      &source, AV_SAMPLE_FMT_S16, a.SampleRate, 0, nullptr);
    av_channel_layout_uninit(&source);
    if (r < 0 || swr_init(d->Swr) < 0) {
        *error = QStringLiteral("Cannot convert the sound for the %1 encoder").arg(QString::fromUtf8(a.Codec->name));
        return false;
    }
    // 4096 samples are only the first size; the FIFO grows when more is written.
    d->Fifo = av_audio_fifo_alloc(d->Audio->sample_fmt, d->Audio->ch_layout.nb_channels, 4096);
    d->AudioFrame = av_frame_alloc();
    d->AudioStream = avformat_new_stream(d->Format, nullptr);
    avcodec_parameters_from_context(d->AudioStream->codecpar, d->Audio);
    d->AudioStream->time_base = d->Audio->time_base;
    return true;
}

bool MediaWriter::Begin(QString *error)
{
    if (!d->Format || (!d->Video && !d->Audio)) {
        *error = QStringLiteral("Nothing to write");
        return false;
    }
    // The header describes the streams, so both must have been added by now. It may also change
    // their time bases.
    const int r = avformat_write_header(d->Format, nullptr);
    if (r < 0) {
        *error = QStringLiteral("Cannot start the video file: %1").arg(AvErrorText(r));
        return false;
    }
    d->Begun = true;
    return true;
}

bool MediaWriter::HasVideo() const { return d->Video != nullptr; }
bool MediaWriter::HasAudio() const { return d->Audio != nullptr; }
// The form the encoder opened with, which WriteVideo expects as it converts nothing. It can differ
// from the source: if 1366 x 768 is refused for not being a multiple of 16, the encoder opens at
// 1376 x 768.
int MediaWriter::PictureFormat() const { return d->Video ? d->Video->pix_fmt : -1; }
int MediaWriter::PictureWidth() const { return d->Video ? d->Video->width : 0; }
int MediaWriter::PictureHeight() const { return d->Video ? d->Video->height : 0; }

QString MediaWriter::VideoCodecName() const
{
    return d->Video ? QString::fromUtf8(d->Video->codec->name) : QString();
}

bool MediaWriter::WriteVideo(AVFrame *picture, QString *error)
{
    if (!d->Begun || !d->Video) {
        *error = QStringLiteral("The video file is not open for pictures");
        return false;
    }
    picture->pts = d->VideoCount++;
    // A decoded picture still carries the type it had in its source, which an encoder could take
    // as an order; cleared, the choice is the encoder's.
    picture->pict_type = AV_PICTURE_TYPE_NONE;
    // A fixed quantiser is taken from each picture, not from the encoder's
    // setting: a picture without one is encoded at the finest the encoder
    // allows, in twice the bytes and time.
    picture->quality = d->Video->global_quality;
    if (d->Groups)
        return d->Groups->Add(picture, d->VideoPackets(error), error);
    return d->Encode(d->Video, d->VideoStream, picture, error);
}

// `samples` holds the channels interleaved, and `frames` counts samples per channel.
bool MediaWriter::WriteAudio(const int16_t *samples, int frames, QString *error)
{
    if (!d->Begun || !d->Audio) {
        *error = QStringLiteral("The video file is not open for sound");
        return false;
    }
    if (frames <= 0)
        return true;
    // An upper bound that includes what the resampler kept from earlier calls, so the output has
    // room for both.
    const int capacity = swr_get_out_samples(d->Swr, frames);
    uint8_t **converted = nullptr;
    if (av_samples_alloc_array_and_samples(&converted, nullptr, d->Audio->ch_layout.nb_channels, capacity,
                                           d->Audio->sample_fmt, 0) < 0) {
        *error = QStringLiteral("Out of memory while encoding the sound");
        return false;
    }
    const uint8_t *in[1] = {reinterpret_cast<const uint8_t *>(samples)};
    const int got = swr_convert(d->Swr, converted, capacity, in, frames);
    if (got > 0)
        av_audio_fifo_write(d->Fifo, reinterpret_cast<void **>(converted), got);
    // The planes are one allocation, freed through the first; the second call frees the array of
    // pointers. Both come before the check, so a failed conversion frees them too.
    av_freep(&converted[0]);
    av_freep(&converted);
    if (got < 0) {
        *error = QStringLiteral("Cannot convert the sound");
        return false;
    }
    return d->EncodeFifo(false, error);
}

// Empties the stages in the order the data passes them: resampler, FIFO, encoders, container,
// output buffer. Once an encoder or the container fails, the stages after it are skipped and the
// file is dropped.
bool MediaWriter::Finish(QString *error)
{
    if (!d->Begun) {
        *error = QStringLiteral("The video file was never started");
        Abandon();
        return false;
    }
    bool ok = true;
    if (d->Audio) {
        // What the resampler still holds, then the last short frame.
        const int capacity = std::max(1, swr_get_out_samples(d->Swr, 0));
        uint8_t **rest = nullptr;
        if (av_samples_alloc_array_and_samples(&rest, nullptr, d->Audio->ch_layout.nb_channels, capacity,
                                               d->Audio->sample_fmt, 0) >= 0) {
            const int got = swr_convert(d->Swr, rest, capacity, nullptr, 0);
            if (got > 0)
                av_audio_fifo_write(d->Fifo, reinterpret_cast<void **>(rest), got);
            av_freep(&rest[0]);
            av_freep(&rest);
        }
        ok = d->EncodeFifo(true, error) && d->Encode(d->Audio, d->AudioStream, nullptr, error);
    }
    if (ok && d->Groups)
        ok = d->Groups->Finish(d->VideoPackets(error), error);
    // With Groups, this flushes the first encoder from the caller's thread. That is possible
    // because Groups->Finish has waited for every group, so no worker is using it.
    if (ok && d->Video)
        ok = d->Encode(d->Video, d->VideoStream, nullptr, error);
    if (ok) {
        const int r = av_write_trailer(d->Format);
        if (r < 0) {
            *error = QStringLiteral("Cannot end the video file: %1").arg(AvErrorText(r));
            ok = false;
        }
    }
    if (ok) {
        // The last bytes may still be in Io's buffer. Its error is read after the flush, so that a
        // disk that filled up at the end is noticed before Commit.
        avio_flush(d->Io);
        if (d->Io->error < 0) {
            *error = QStringLiteral("Cannot write the video file: %1").arg(AvErrorText(d->Io->error));
            ok = false;
        }
    }
    d->Begun = false;
    // The container and its buffer go first, so that nothing can write to the file once it is in
    // place.
    d->Close();
    if (ok) {
        if (const WriteResult committed = d->Sink.File.Commit(); !committed) {
            d->Sink.Refused(committed.fault);
            *error = QStringLiteral("Cannot put the video file in place: %1").arg(committed.error);
            ok = false;
        }
    }
    if (!ok)
        Abandon();
    return ok;
}

// 0 when no write failed. The number outlasts Abandon, so it can be read after a failed Finish,
// until the next Open clears it.
int MediaWriter::SystemError() const
{
    return d->Sink.Error;
}

void MediaWriter::Abandon()
{
    // Ends the encoder threads and frees the container before the file they feed is dropped.
    d->Close();
    d->Sink.File.Abandon();   // removes the temporary file
    d->VideoCount = d->AudioCount = 0;
}
