#include "ClipReencoder.h"

#include "AudioReader.h"
#include "EncoderPictures.h"
#include "MediaWriter.h"
#include "Processors.h"
#include "VideoReader.h"
#include "WorkQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/rational.h>
}

namespace {

// Progress reaches the owner's thread about this often.
constexpr auto ProgressInterval = std::chrono::milliseconds(40);
// Decoded pictures waiting to be drawn on, and drawn ones waiting for the
// encoder: enough to keep every stage busy, few enough for 4K pictures.
constexpr size_t PicturesInFlight = 8;
// Instances of an encoder without threads of its own run at once.
constexpr int MaxEncoders = 4;

struct Decoded {
    int64_t Position = 0;
    int64_t Frame = 0;
    FramePtr Picture;
    FrameSwitches Switches;
    QString Error;
};

struct Ready {
    FramePtr Picture;
    int Volume = 65535;
    int64_t Frame = 0;
    QString Error;
};

// Drawn pictures handed to the encoder in order, whichever drawing thread
// finished them. Close() says no more will come (or none is wanted).
class InOrder
{
public:
    explicit InOrder(size_t window) : window_(int64_t(window)) {}

    bool Put(int64_t position, Ready ready)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return closed_ || position < next_ + window_; });
        if (closed_)
            return false;
        items_.emplace(position, std::move(ready));
        changed_.notify_all();
        return true;
    }

    bool Take(int64_t position, Ready &ready)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return closed_ || items_.count(position); });
        auto it = items_.find(position);
        if (it == items_.end())
            return false;
        ready = std::move(it->second);
        items_.erase(it);
        next_ = position + 1;
        changed_.notify_all();
        return true;
    }

    void Close()
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<int64_t, Ready> items_;
    int64_t next_ = 0;
    int64_t window_;
    bool closed_ = false;
};

// The overlays one source frame shows.
OverlaySet Switched(const OverlaySet &prepared, const FrameSwitches &switches)
{
    OverlaySet set = prepared;
    for (const auto &[slot, on] : switches.Images) {
        auto it = set.Images.find(slot);
        if (it != set.Images.end())
            it->second.Enabled = on;
    }
    if (switches.Text)
        set.Text.Enabled = *switches.Text;
    return set;
}

bool SameFile(const QString &a, const QString &b)
{
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(a.toStdString()), std::filesystem::path(b.toStdString()),
                                       error);
}

} // namespace

// A source opened (and so indexed) on a thread of its own until the job
// that uses it takes it. Whoever lets it go last waits for that thread.
struct ClipReencoder::PreparedSource {
    QString Path;
    int Threads = 0;
    std::atomic<bool> Cancel {false};
    std::unique_ptr<VideoReader> Reader;
    bool Opened = false;
    std::thread Opener;

    void Start()
    {
        Reader = std::make_unique<VideoReader>();
        Reader->SetDecoderThreads(Threads);
        Reader->SetCachingMode(CachingMode::None);
        Opener = std::thread([this] {
            OpenMonitor monitor;
            monitor.Cancelled = [this] { return Cancel.load(); };
            Opened = Reader->Open(Path, nullptr, monitor) && !Cancel;
        });
    }
    // The opened reader, once the thread is done; none when the open
    // failed or was cancelled (the job then opens the source itself, to
    // tell why).
    std::unique_ptr<VideoReader> Take()
    {
        if (Opener.joinable())
            Opener.join();
        return Opened ? std::move(Reader) : nullptr;
    }
    ~PreparedSource()
    {
        Cancel = true;
        if (Opener.joinable())
            Opener.join();
    }
};

struct ClipReencoder::Job {
    QString Source;
    QString Destination;
    TRecordingMethod Method = rm_ASF;
    int64_t Start = 1;
    int64_t Stop = 1;
    double StartTime = -1;
    double StopTime = -1;
    bool Audio = true;
    bool Video = true;
    const AVCodec *VideoCodec = nullptr;
    const AVCodec *AudioCodec = nullptr;
    bool DrawOverlays = false;
    OverlaySet Overlays;   // prepared; read by the drawers once OverlaysIn
    FrameSwitchesFunction Switches;
    int Threads = 0;
    int Quantiser = 3;
    std::atomic<bool> Cancel {false};
    // Set before the job runs and kept: a stop must reach an open still
    // running on the prepared source's thread.
    std::shared_ptr<PreparedSource> Prepared;
    int SystemError = 0;   // of the write that failed, after Run
    // Set by the owner: hand a call to its thread.
    std::function<void(int64_t position, int64_t frame)> Progress;
    std::function<void()> Started;

    bool Run(QString *error);
    void Halt()
    {
        Cancel = true;
        if (Prepared)
            Prepared->Cancel = true;
        std::lock_guard lock(OverlayMutex);
        OverlayChanged.notify_all();
    }
    // Overlays handed over after the start; false when the job ends first.
    void PutOverlays(OverlaySet prepared)
    {
        std::lock_guard lock(OverlayMutex);
        Overlays = std::move(prepared);
        OverlaysIn = true;
        OverlayChanged.notify_all();
    }
    bool WaitOverlays()
    {
        std::unique_lock lock(OverlayMutex);
        OverlayChanged.wait(lock, [this] { return OverlaysIn || Cancel || Ending; });
        return OverlaysIn;
    }
    void End()
    {
        std::lock_guard lock(OverlayMutex);
        Ending = true;
        OverlayChanged.notify_all();
    }
    bool OverlaysIn = true;   // false while they are to follow (set before the job runs)

private:
    std::mutex OverlayMutex;
    std::condition_variable OverlayChanged;
    bool Ending = false;   // the encoding loop is over: nobody will draw

    bool Cancelled(QString *error) const
    {
        if (Cancel)
            *error = QStringLiteral("The re-encoding of \"%1\" was stopped").arg(QDir::toNativeSeparators(Source));
        return Cancel;
    }
};

bool ClipReencoder::Job::Run(QString *error)
{
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<VideoReader> opened = Prepared ? Prepared->Take() : nullptr;
    if (!opened) {
        opened = std::make_unique<VideoReader>();
        opened->SetDecoderThreads(Threads);
        opened->SetCachingMode(CachingMode::None);
        OpenMonitor monitor;
        monitor.Cancelled = [this] { return Cancel.load(); };
        if (!opened->Open(Source, error, monitor)) {
            Cancelled(error);
            return false;
        }
    }
    VideoReader &reader = *opened;
    const VideoInfo info = reader.Info();
    const AVRational rate = av_d2q(info.FrameRate, 1001000);
    auto frameAt = [&](double seconds) { return int64_t(std::floor(seconds * info.FrameRate + 1e-6)) + 1; };
    int64_t first = StartTime >= 0 ? frameAt(StartTime) : Start;
    int64_t last = StopTime >= 0 ? frameAt(StopTime) : Stop;
    first = std::max<int64_t>(first, 1);
    last = std::min<int64_t>(last, info.FrameCount);
    if (last < first) {
        *error = QStringLiteral("The clip's start frame %1 lies after its end frame %2 (the video has %3 frames)")
                     .arg(first)
                     .arg(last)
                     .arg(info.FrameCount);
        return false;
    }
    const int64_t count = last - first + 1;

    AudioReader audio;
    const bool withAudio = Audio && info.HasAudio;
    const double spanStart = info.StartTime + double(first - 1) * rate.den / rate.num;
    if (withAudio) {
        if (!audio.Open(Source, 0, 0, error))
            return false;
        audio.Seek(spanStart);
    }

    MediaWriter writer;
    // However the run ends, the reason a write failed goes with it.
    struct KeepSystemError {
        const MediaWriter &Writer;
        int &Into;
        ~KeepSystemError() { Into = Writer.SystemError(); }
    } keepSystemError {writer, SystemError};
    if (!writer.Open(Destination, Method, error))
        return false;
    if (Video) {
        VideoEncoding v;
        v.Codec = VideoCodec;
        v.Width = info.Width;
        v.Height = info.Height;
        v.SourceFormat = info.PixelFormat;
        v.FrameRate = rate;
        if (info.Width > 0 && info.Height > 0 && info.DisplayAspect > 0)
            v.SampleAspect = av_d2q(info.DisplayAspect * info.Height / info.Width, 1000);
        v.Quantiser = Quantiser;
        v.Threads = Threads;
        // The Windows Media and MS-MPEG-4 encoders have no threads of their
        // own: alone they are the slowest stage of a re-encoding, so several
        // instances take the groups of pictures in turn.
        const int processors = Threads > 0 ? Threads : UsableProcessors();
        v.Encoders = std::clamp(processors / 2, 1, MaxEncoders);
        if (!writer.AddVideo(v, error))
            return false;
    }
    if (withAudio && !writer.AddAudio({AudioCodec, audio.SampleRate(), audio.Channels()}, error))
        return false;
    if (!writer.Begin(error))
        return false;
    Started();

    // Sample s of the span belongs to output picture k when
    // S(k) <= s < S(k + 1), S(k) = round(k * sampleRate / frameRate).
    const int channels = withAudio ? audio.Channels() : 0;
    auto boundary = [&](int64_t k) {
        const int64_t num = int64_t(k) * audio.SampleRate() * rate.den;
        return (num + rate.num / 2) / rate.num;
    };
    QByteArray samples;
    auto writeSound = [&](int64_t k, int volume) {
        const int64_t frames = boundary(k + 1) - boundary(k);
        samples.clear();
        int64_t got = 0;
        while (got < frames) {
            const int n = audio.Read(samples, int(frames - got));
            if (n <= 0)
                break;
            got += n;
        }
        // The track may end before the pictures: silence to their end.
        samples.append(QByteArray(int((frames - got) * channels * 2), 0));
        auto *s = reinterpret_cast<int16_t *>(samples.data());
        if (volume < 65535) {
            const int64_t v = std::clamp(volume, 0, 65535);
            for (int64_t i = 0; i < frames * channels; ++i)
                s[i] = int16_t((s[i] * v + (s[i] >= 0 ? 32767 : -32767)) / 65535);
        }
        return writer.WriteAudio(s, int(frames), error);
    };

    Clock::time_point lastReport {};
    auto progress = [&](int64_t k) {
        const auto now = Clock::now();
        if (k + 1 == count || now - lastReport >= ProgressInterval) {
            lastReport = now;
            Progress(k, first + k);
        }
    };

    if (!Video) {
        for (int64_t k = 0; k < count; ++k) {
            if (Cancelled(error))
                return false;
            const FrameSwitches switches = Switches ? Switches(first + k) : FrameSwitches{};
            if (withAudio && !writeSound(k, switches.Volume))
                return false;
            progress(k);
        }
        return writer.Finish(error);
    }

    // Decoding, drawing and encoding each on threads of their own.
    WorkQueue<Decoded> decoded(PicturesInFlight);
    InOrder ready(PicturesInFlight);
    const bool converting = writer.PictureFormat() != info.PixelFormat || writer.PictureWidth() != info.Width
        || writer.PictureHeight() != info.Height;
    const int drawers = DrawOverlays || converting ? std::clamp(UsableProcessors() / 2, 1, 4) : 1;

    std::thread decoder([&] {
        for (int64_t k = 0; k < count && !Cancel; ++k) {
            Decoded d;
            d.Position = k;
            d.Frame = first + k;
            // The reader returns the nearest picture should this one be
            // missing from a damaged file.
            const DecodedFrame f = reader.ReadFrame(first + k);
            d.Picture = f.Picture;
            if (!f)
                d.Error = QStringLiteral("Frame %1 of \"%2\" cannot be decoded")
                              .arg(first + k)
                              .arg(QDir::toNativeSeparators(Source));
            d.Switches = Switches ? Switches(first + k) : FrameSwitches{};
            if (!decoded.Push(std::move(d)))
                break;
        }
        decoded.Close();
    });
    std::vector<std::thread> drawing;
    std::atomic<int> drawing_left {drawers};
    for (int i = 0; i < drawers; ++i)
        drawing.emplace_back([&] {
            EncoderPictures maker;
            maker.SetTarget(writer.PictureFormat(), writer.PictureWidth(), writer.PictureHeight());
            // Pictures drawn with overlays still to come would be wrong.
            const bool draw = !DrawOverlays || WaitOverlays();
            Decoded d;
            while (draw && decoded.Pop(d)) {
                Ready r;
                r.Volume = d.Switches.Volume;
                r.Frame = d.Frame;
                r.Error = d.Error;
                if (d.Picture) {
                    if (DrawOverlays) {
                        const OverlaySet shown = Switched(Overlays, d.Switches);
                        r.Picture = maker.Make(d.Picture.get(), &shown, &r.Error);
                    } else {
                        r.Picture = maker.Make(d.Picture.get(), nullptr, &r.Error);
                    }
                }
                if (!ready.Put(d.Position, std::move(r)))
                    break;
            }
            if (--drawing_left == 0)
                ready.Close();
        });

    bool ok = true;
    for (int64_t k = 0; k < count; ++k) {
        Ready r;
        if (Cancelled(error) || !ready.Take(k, r)) {
            if (!Cancelled(error))
                *error = QStringLiteral("The pictures of \"%1\" stopped coming").arg(QDir::toNativeSeparators(Source));
            ok = false;
            break;
        }
        if (!r.Picture) {
            *error = r.Error;
            ok = false;
            break;
        }
        if ((withAudio && !writeSound(k, r.Volume)) || !writer.WriteVideo(r.Picture.get(), error)) {
            ok = false;
            break;
        }
        progress(k);
    }
    End();
    ready.Close();
    decoded.Close();
    decoder.join();
    for (std::thread &t : drawing)
        t.join();
    if (!ok)
        return false;
    return !Cancelled(error) && writer.Finish(error);
}

ClipReencoder::ClipReencoder(QObject *parent) : QObject(parent)
{
    // Quitting while encoding leaves no partial file.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ClipReencoder::StopReencoding);
}

ClipReencoder::~ClipReencoder()
{
    if (job_)
        job_->Halt();
    Join();
    DropPreparedSource();
}

void ClipReencoder::DeliverOverlays(const OverlaySet &overlays)
{
    overlays_ = overlays;
    if (job_ && !finished_ && job_->DrawOverlays && !job_->OverlaysIn)
        job_->PutOverlays(PreparedOverlays(overlays_));
}

void ClipReencoder::PrepareSource(const QString &path)
{
    DropPreparedSource();
    if (path.isEmpty())
        return;
    prepared_ = std::make_shared<PreparedSource>();
    prepared_->Path = path;
    prepared_->Threads = threads_;
    prepared_->Start();
}

void ClipReencoder::DropPreparedSource()
{
    if (prepared_)
        prepared_->Cancel = true;
    prepared_.reset();   // waits for its thread
}

void ClipReencoder::Join()
{
    if (worker_.joinable())
        worker_.join();
}

void ClipReencoder::Fail(const QString &error)
{
    DropPreparedSource();
    lastError_ = error;
    const QString source = source_, destination = destination_;
    QMetaObject::invokeMethod(
        this, [this, source, destination] { emit OnReencodingCompleted(source, false, destination); },
        Qt::QueuedConnection);
}

bool ClipReencoder::StartReencoding()
{
    const bool overlaysToFollow = std::exchange(overlaysToFollow_, false);
    if (IsReencoding()) {
        lastError_ = QStringLiteral("A re-encoding is already running");
        return false;   // the running one reports its own completion
    }
    Join();
    lastError_.clear();
    lastSystemError_ = 0;
    const QFileInfo source(source_);
    const QFileInfo destination(destination_);
    if (source_.isEmpty() || !source.isFile()) {
        Fail(QStringLiteral("The video file \"%1\" does not exist").arg(QDir::toNativeSeparators(source_)));
        return false;
    }
    if (destination_.isEmpty() || destination.fileName().isEmpty()) {
        Fail(QStringLiteral("No file name was given for the new clip"));
        return false;
    }
    if (!destination.dir().exists()) {
        Fail(QStringLiteral("The folder \"%1\" does not exist").arg(QDir::toNativeSeparators(destination.absolutePath())));
        return false;
    }
    if (SameFile(source_, destination_)) {
        Fail(QStringLiteral("The new clip \"%1\" would replace its own source").arg(QDir::toNativeSeparators(destination_)));
        return false;
    }
    const bool byTime = startTime_ >= 0 || stopTime_ >= 0;
    if (!byTime && stopFrame_ < startFrame_) {
        Fail(QStringLiteral("The clip's end frame %1 lies before its start frame %2").arg(stopFrame_).arg(startFrame_));
        return false;
    }
    if (!includeVideo_ && !includeAudio_) {
        Fail(QStringLiteral("Neither pictures nor sound were asked for"));
        return false;
    }
    auto job = std::make_shared<Job>();
    QString error;
    job->VideoCodec = ChooseVideoEncoder(method_, useVideoCompressor_, videoCompressor_, &error);
    job->AudioCodec = job->VideoCodec ? ChooseAudioEncoder(method_, useAudioCompressor_, audioCompressor_, &error)
                                      : nullptr;
    if (!job->VideoCodec || !job->AudioCodec) {
        Fail(error);
        return false;
    }
    job->Source = source_;
    job->Destination = destination_;
    job->Method = method_;
    job->Start = startFrame_;
    job->Stop = stopFrame_;
    job->StartTime = startTime_;
    job->StopTime = stopTime_;
    job->Audio = includeAudio_;
    job->Video = includeVideo_;
    job->DrawOverlays = useFrameGrabber_ && includeVideo_;
    if (job->DrawOverlays && overlaysToFollow)
        job->OverlaysIn = false;
    else if (job->DrawOverlays)
        job->Overlays = PreparedOverlays(overlays_);
    job->Switches = switches_;
    job->Threads = threads_;
    job->Quantiser = quantiser_;
    // A source read through ahead is the same file only under the same name.
    if (prepared_ && prepared_->Path == source_ && prepared_->Threads == threads_)
        job->Prepared = std::move(prepared_);
    DropPreparedSource();
    const uint64_t serial = ++serial_;
    job->Started = [this, serial] {
        QMetaObject::invokeMethod(
            this,
            [this, serial] {
                if (serial == reporting_)
                    emit OnReencodingStarted();
            },
            Qt::QueuedConnection);
    };
    job->Progress = [this, serial](int64_t position, int64_t frame) {
        QMetaObject::invokeMethod(
            this,
            [this, serial, position, frame] {
                if (serial == reporting_)
                    emit OnFrameProgress2(position, frame);
            },
            Qt::QueuedConnection);
    };
    job_ = job;
    reporting_ = serial;
    finished_ = false;
    worker_ = std::thread([this, job, serial] {
        QString why;
        const bool ok = job->Run(&why);
        const int systemError = job->SystemError;
        finished_ = true;
        QMetaObject::invokeMethod(
            this,
            [this, serial, ok, why, systemError, source = job->Source, destination = job->Destination] {
                Finished(serial, ok, why, systemError, source, destination);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void ClipReencoder::Finished(uint64_t serial, bool success, const QString &error, int systemError,
                             const QString &source, const QString &destination)
{
    // Every re-encoding started reports its completion once, with its own
    // files, even when a newer one runs by then.
    if (serial == serial_) {
        Join();
        job_.reset();
        reporting_ = 0;
        lastError_ = success ? QString() : error;
        lastSystemError_ = success ? 0 : systemError;
    }
    emit OnReencodingCompleted(source, success, destination);
}

void ClipReencoder::StopReencoding()
{
    DropPreparedSource();
    if (!job_ || finished_)
        return;   // none running, or it has already completed
    job_->Halt();
    Join();
    reporting_ = 0;   // what it still reported is no news after the stop
    lastError_ = QStringLiteral("The re-encoding of \"%1\" was stopped").arg(QDir::toNativeSeparators(job_->Source));
    lastSystemError_ = 0;
}
