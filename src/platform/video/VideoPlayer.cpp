#include "VideoPlayer.h"

#include "JpegWriter.h"
#include "StepPolicy.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <optional>

namespace {

// Above this ratio not every frame can be shown: the picture follows the
// clock at a steady number of pictures per second instead.
constexpr double EveryFrameLimit = 2.5;
constexpr double FastPicturesPerSecond = 25.0;
// From this ratio on only keyframe pictures are shown: they cost one
// picture's decoding each, where any other frame costs its whole GOP.
constexpr double KeyFramesOnlyFrom = 8.0;
// Progress of an open reaches the GUI thread at most this often.
constexpr auto OpenProgressInterval = std::chrono::milliseconds(50);
// What the opener thread ends OpenPlayer's wait with.
constexpr int OpenDone = 1;

// While a file opens, user input reaches only one widget and its children
// (the progress display's cancel button); it is dropped elsewhere, as a
// modal dialog drops it. Windows pass input on to their widgets, which are
// judged then. A modal dialog raised meanwhile (by a timer, or by a window
// closing as the program quits) keeps the rest from input itself, and must
// be answerable: the gate stands aside while one is up.
class OpenInputGate : public QObject
{
public:
    explicit OpenInputGate(QObject *allowed) : allowed_(allowed)
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *target, QEvent *event) override
    {
        if (!IsUserInput(event->type()) || target->isWindowType() || QGuiApplication::modalWindow())
            return false;
        for (const QObject *o = target; o; o = o->parent())
            if (o == allowed_)
                return false;
        return true;
    }

private:
    static bool IsUserInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

    QPointer<QObject> allowed_;
};

} // namespace

// One open in progress. It lives on OpenPlayer's stack, so that the player
// may be destroyed while OpenPlayer waits.
struct VideoPlayer::OpenJob {
    std::atomic<bool> Cancel {false};
    bool PlayerGone = false;
    QEventLoop Wait;
    std::thread Opener;
    // Written by the opener thread, read after it is joined.
    bool Opened = false;
    QString Error;
    DecodedFrame First;
    QImage FirstImage;
};

VideoPlayer::VideoPlayer(QObject *parent) : QObject(parent)
{
    // The picture on screen, one on its way to it, and one being converted
    // by each of the decoding and showing threads.
    converter_.KeepImages(5);
}

VideoPlayer::~VideoPlayer()
{
    if (open_) {
        // Destroyed by a handler run while OpenPlayer waits.
        open_->PlayerGone = true;
        open_->Cancel = true;
        open_->Opener.join();
        open_->Wait.quit();
        open_ = nullptr;
    }
    FollowPlayer(nullptr);
    StopWorker();
    audio_.reset();
}

// ---------------------------------------------------------------- open/close

bool VideoPlayer::OpenPlayer(const std::function<void()> &meanwhile)
{
    // The caller's work is done once, whether or not the open starts.
    struct Once {
        const std::function<void()> &work;
        bool done = false;
        void operator()()
        {
            if (!done && work) {
                done = true;
                work();
            }
        }
        ~Once() { (*this)(); }
    } runMeanwhile {meanwhile};
    if (open_) {
        // Called again from an event handled while a file opens.
        lastError_ = QStringLiteral("Another video is being opened");
        return false;
    }
    ClosePlayer();
    lastError_.clear();
    openCancelled_ = false;
    if (fileName_.isEmpty()) {
        lastError_ = QStringLiteral("No video file was named");
        return false;
    }
    if (!QFileInfo(fileName_).isFile()) {
        lastError_ = QStringLiteral("The video file \"%1\" does not exist").arg(fileName_);
        return false;
    }
    // The name may be changed while the file opens; the opener keeps its own.
    const QString path = fileName_;
    reader_.SetDecoderThreads(decoderThreads_);
    reader_.SetCacheCap(cacheBytes_);
    reader_.SetCachingMode(CachingMode::Gop);
    // Only a player that moves about its video warms up for a first jump:
    // one asked for single pictures would make that memory for nothing.
    const bool readyForJumps = prefetching_;
    reader_.SetBuffersReadiedAhead(readyForJumps);
    // Opening may read every packet of the file once (the frame index): done
    // on a helper thread while this one keeps painting.
    OpenJob job;
    const uint64_t serial = ++openSerial_;
    const PictureSettings settings = picture_;
    job.Opener = std::thread([this, &job, path, serial, settings, readyForJumps] {
        std::chrono::steady_clock::time_point lastReport {};
        OpenMonitor monitor;
        monitor.Cancelled = [&job] { return job.Cancel.load(std::memory_order_relaxed); };
        monitor.Progress = [this, serial, &lastReport](int percent) {
            const auto now = std::chrono::steady_clock::now();
            if (percent < 100 && now - lastReport < OpenProgressInterval)
                return;
            lastReport = now;
            // Posted events are removed with the player, should it go first.
            QMetaObject::invokeMethod(
                this,
                [this, serial, percent] {
                    if (open_ && openSerial_ == serial)
                        emit OnOpenProgress(percent);
                },
                Qt::QueuedConnection);
        };
        job.Opened = reader_.Open(path, &job.Error, monitor);
        if (job.Opened && !readyForJumps) {
            job.First = reader_.ReadFrame(1);
            std::lock_guard guard(converterMutex_);
            job.FirstImage = converter_.ToImage(job.First.Picture.get(), settings);
        } else if (job.Opened) {
            job.First = reader_.ReadFrame(1);
            // The memory a first jump would make while the user waits is
            // made now, as loading an analysis jumps at once after opening:
            // the converter's images on a thread of their own (the first
            // picture's, then the others), the decoder's buffers on one of
            // the reader's, and meanwhile here the memory the decoder makes
            // on its first seek after its first pictures, with the few
            // frames after the first (see VideoReader::WarmUp). Done while
            // idle after opening instead, the warm-up would be cut short by
            // that jump, which then makes the memory itself. The images
            // made, their thread makes the buffers of the frames a jump
            // keeps for as long as the warm-up lasts: readied ahead only
            // while no read runs, they were otherwise all left to such a
            // jump, which made them on fresh memory while the user waited.
            const int width = reader_.Info().Width, height = reader_.Info().Height;
            const int64_t jumpBuffers = reader_.JumpBufferCount();
            std::atomic<bool> warmedUp {false};
            std::thread images([&] {
                {
                    std::lock_guard guard(converterMutex_);
                    job.FirstImage = converter_.ToImage(job.First.Picture.get(), settings);
                    converter_.PrepareImages(width, height);
                }
                reader_.MakeJumpBuffers(jumpBuffers, [&] { return warmedUp.load() || monitor.Cancelled(); });
            });
            reader_.WarmUp(1, monitor.Cancelled);
            warmedUp = true;
            images.join();
        }
        reader_.WaitBuffersReady();
        QMetaObject::invokeMethod(&job.Wait, [&job] { job.Wait.exit(OpenDone); }, Qt::QueuedConnection);
    });
    open_ = &job;
    {
        // Without a progress display, input waits for the open to end.
        const bool gated = !openInput_.isNull();
        std::optional<OpenInputGate> gate;
        if (gated)
            gate.emplace(openInput_);
        emit OpeningChanged(true);
        runMeanwhile();
        if (!job.PlayerGone) {
            const int ended = job.Wait.exec(gated ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
            // The wait also ends when the application quits (every event
            // loop is told to): then the open is given up, not waited for.
            if (ended != OpenDone)
                job.Cancel = true;
        }
    }
    if (job.PlayerGone)
        return false;   // the destructor has ended the open
    open_ = nullptr;
    job.Opener.join();
    emit OpeningChanged(false);
    if (job.Cancel) {
        reader_.Close();
        openCancelled_ = true;
        lastError_ = QStringLiteral("Opening \"%1\" was cancelled").arg(path);
        return false;
    }
    if (!job.Opened) {
        lastError_ = job.Error;
        return false;
    }
    const DecodedFrame &first = job.First;
    info_ = reader_.Info();
    picturesDecoded_ = reader_.PicturesDecoded();
    openFile_ = path;
    pictureRaw_ = first.Picture;
    // Settings changed meanwhile apply to the first picture too.
    picture_image_ = picture_ == settings ? job.FirstImage : converter_.ToImage(first.Picture.get(), picture_);
    position_ = shownNumber_ = first.Number;
    {
        std::lock_guard lock(mutex_);
        quit_ = workerPlaying_ = false;
        workerPicture_ = picture_;
        delivery_ = {};
        audioClock_ = nullptr;
        // Paused on the first frame, already shown: the look-ahead readies
        // the frames after it.
        seekPending_ = true;
        seekTo_ = position_;
        seekQuiet_ = seekShown_ = true;
        seekStandIn_ = StandIn::After;
        workerGeneration_ = generation_;
    }
    worker_ = std::thread(&VideoPlayer::WorkerLoop, this);
    shower_ = std::thread(&VideoPlayer::ShowingLoop, this);
    SetState(ps_Paused);
    Recompose();
    emit PictureChanged();
    emit OnPlayerOpened();
    emit OnFrameProgress(position_);
    emit OnPlayerUpdateTrackbarPosition(position_);
    return true;
}

void VideoPlayer::CancelOpen()
{
    if (open_)
        open_->Cancel = true;
}

void VideoPlayer::ClosePlayer()
{
    if (open_) {
        CancelOpen();   // the reader is busy on the opening thread
        return;
    }
    StopWorker();
    audio_.reset();
    noSoundOutput_ = false;
    reader_.Close();
    picturesDecoded_ = 0;
    ++generation_;
    playingSpeed_ = 0;
    info_ = {};
    position_ = shownNumber_ = 0;
    picture_image_ = composed_ = QImage();
    composeDue_ = false;
    pictureRaw_.reset();
    shownLowered_ = false;
    if (state_ != ps_Closed) {
        SetState(ps_Closed);
        RunPendingCaptures();   // nothing to capture: they complete without success
        emit PictureChanged();
    }
}

void VideoPlayer::StopWorker()
{
    if (!worker_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        readied_.reset();
    }
    wake_.notify_all();
    showWake_.notify_all();
    worker_.join();
    shower_.join();
}

// ------------------------------------------------------------------ transport

void VideoPlayer::SetState(TPlayerState state)
{
    if (state == state_)
        return;
    const TPlayerState old = state_;
    state_ = state;
    emit OnPlayerStateChanged(old, state);
}

void VideoPlayer::StartPlaying(double signedSpeed)
{
    if (state_ == ps_Closed)
        return;
    playingSpeed_ = signedSpeed;
    // While playing a capture takes the frame on screen.
    RunPendingCaptures();
    const int64_t stop = signedSpeed > 0 && playingStop_ ? playingStop_(position_) : 0;
    ++generation_;
    {
        std::lock_guard lock(mutex_);
        workerPlaying_ = true;
        workerSpeed_ = signedSpeed;
        workerStop_ = stop > position_ ? stop : 0;
        workerGeneration_ = generation_;
        startFrom_ = position_;
        // Run at once after a move, the frame moved to is not on screen yet
        // (its picture, asked for before the run, is dropped): playing shows it first.
        startShown_ = state_ == ps_Playing || shownNumber_ == position_;
        clockRestart_ = true;
    }
    wake_.notify_all();
    SetState(ps_Playing);
    UpdateAudio();
}

void VideoPlayer::RunPlayer()
{
    StartPlaying(speedRatio_);
}

void VideoPlayer::RunPlayerBackwards()
{
    StartPlaying(-fastRatio_);
}

void VideoPlayer::FastForwardPlayer()
{
    StartPlaying(fastRatio_);
}

void VideoPlayer::FastRewindPlayer()
{
    StartPlaying(-fastRatio_);
}

void VideoPlayer::PausePlayer()
{
    if (state_ != ps_Playing)
        return;
    playingSpeed_ = 0;
    ++generation_;
    {
        std::lock_guard lock(mutex_);
        workerPlaying_ = false;
        workerGeneration_ = generation_;
    }
    wake_.notify_all();
    UpdateAudio();
    SetState(ps_Paused);
    // Paused, the picture on screen is exact: one decoded with less work to
    // keep pace is decoded again.
    if (shownLowered_ && state_ == ps_Paused)
        RequestFrame(position_, true, StandIn::After, true);
}

void VideoPlayer::StopPlayer()
{
    if (state_ == ps_Closed)
        return;
    PausePlayer();
    SetState(ps_Stopped);
}

void VideoPlayer::RequestFrame(int64_t frame, bool quiet, StandIn standIn, bool fromCache)
{
    if (state_ == ps_Closed)
        return;
    ++generation_;
    requestedGeneration_ = generation_;
    requestedFrame_ = frame;
    // The decoding thread may be in the middle of a picture of the
    // look-ahead: a frame it has already decoded is shown without it, by the
    // showing thread. It is still told of the move, to decode ahead from
    // there.
    FramePtr ready = fromCache ? reader_.Cache().Get(frame) : nullptr;
    if (ready)
        ++movesFromCache_;
    {
        std::lock_guard lock(mutex_);
        workerPicture_ = picture_;
        seekPending_ = true;
        seekTo_ = frame;
        seekQuiet_ = quiet;
        seekShown_ = ready != nullptr;
        seekStandIn_ = standIn;
        workerGeneration_ = generation_;
        clockRestart_ = true;
        if (ready)
            readied_ = Readied{frame, std::move(ready), generation_, quiet, picture_};
        else
            readied_.reset();   // an earlier move's, no longer to be shown
    }
    wake_.notify_all();
    showWake_.notify_all();
}

QImage VideoPlayer::Convert(const AVFrame *picture, const PictureSettings &settings)
{
    std::lock_guard lock(converterMutex_);
    return converter_.ToImage(picture, settings);
}

void VideoPlayer::ShowingLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        showWake_.wait(lock, [&] { return quit_ || readied_; });
        if (quit_)
            return;
        const Readied frame = std::move(*readied_);
        readied_.reset();
        converting_ = true;
        lock.unlock();
        const QImage image = Convert(frame.Raw.get(), frame.Settings);
        lock.lock();
        converting_ = false;
        // A newer move shows its own frame; one whose picture cannot be
        // converted still reports its frame, as the decoding thread would.
        if (frame.Generation == workerGeneration_)
            Deliver({frame.Number, frame.Raw}, image, frame.Generation, frame.Quiet, false, 0);
        wake_.notify_all();
    }
}

void VideoPlayer::SetPlayerFramePosition(int64_t frame)
{
    MoveTo(frame, StandIn::After);
}

void VideoPlayer::MoveTo(int64_t frame, StandIn standIn)
{
    if (state_ == ps_Closed)
        return;
    position_ = std::clamp<int64_t>(frame, 1, std::max<int64_t>(1, info_.FrameCount));
    RequestFrame(position_, false, standIn, state_ != ps_Playing);
    if (state_ != ps_Playing)
        awaitedGeneration_ = generation_;
    if (state_ == ps_Playing)
        UpdateAudio();
}

void VideoPlayer::StepFrames(int64_t delta)
{
    if (state_ == ps_Closed)
        return;
    PausePlayer();
    MoveTo(position_ + delta, delta < 0 ? StandIn::Before : StandIn::After);
}

double VideoPlayer::PlayerTimePosition() const
{
    if (info_.FrameRate <= 0 || position_ < 1)
        return 0;
    return (position_ - 1) / info_.FrameRate;
}

void VideoPlayer::PlayerTimeParts(int &hours, int &minutes, int &seconds) const
{
    const int64_t total = int64_t(std::floor(PlayerTimePosition()));
    hours = int(total / 3600);
    minutes = int(total / 60 % 60);
    seconds = int(total % 60);
}

void VideoPlayer::SetPlayerSpeedRatio(double ratio)
{
    speedRatio_ = std::clamp(ratio, 0.1, 2.5);
    if (state_ == ps_Playing && playingSpeed_ > 0 && playingSpeed_ <= EveryFrameLimit)
        StartPlaying(speedRatio_);
}

void VideoPlayer::SetPlayerFastSeekSpeedRatio(double ratio)
{
    fastRatio_ = std::clamp(ratio, 2.0, 64.0);
}

// ---------------------------------------------------------------------- sound

void VideoPlayer::SetAudioVolume(int volume)
{
    volume_ = std::clamp(volume, 0, 65535);
    if (audio_)
        audio_->SetVolume(volume_ / 65535.0);
}

void VideoPlayer::SetMuteAudioRendering(bool muted)
{
    muted_ = muted;
    UpdateAudio();
}

void VideoPlayer::UpdateAudio()
{
    const bool wanted = state_ == ps_Playing && playingSpeed_ == 1.0 && !muted_ && info_.HasAudio;
    if (wanted && !audio_ && !noSoundOutput_) {
        // Asked once per open file: a machine without sound plays on.
        const AudioSinkFactory factory = sinkFactory_ ? sinkFactory_ : DeviceAudioSinkFactory();
        if (factory)
            audio_ = std::make_unique<AudioPump>(openFile_, factory);
        noSoundOutput_ = !factory;
    }
    PlaybackClock::Source source;
    if (wanted && audio_) {
        audio_->SetVolume(volume_ / 65535.0);
        audio_->Start(info_.StartTime + PlayerTimePosition());
        const AudioPump *pump = audio_.get();
        const double origin = info_.StartTime;
        source = [pump, origin] { return pump->Clock() - origin; };
    } else if (audio_) {
        audio_->Stop();
    }
    {
        std::lock_guard lock(mutex_);
        audioClock_ = source;
        clockRestart_ = true;
    }
    wake_.notify_all();
}

// -------------------------------------------------------------------- picture

void VideoPlayer::SetBrightness(int value)
{
    picture_.Brightness = std::clamp(value, -255, 255);
    RequestFrame(position_, true);
}

void VideoPlayer::SetContrast(int value)
{
    picture_.Contrast = std::clamp(value, -255, 255);
    RequestFrame(position_, true);
}

void VideoPlayer::SetSaturation(int value)
{
    picture_.Saturation = std::clamp(value, -255, 255);
    RequestFrame(position_, true);
}

bool VideoPlayer::ImageOverlayEnabled(int slot) const
{
    auto it = overlays_.Images.find(slot);
    return it != overlays_.Images.end() && it->second.Enabled;
}

void VideoPlayer::SetImageOverlayEnabled(int slot, bool enabled)
{
    overlays_.Images[slot].Enabled = enabled;
}

void VideoPlayer::RefreshPlayerOverlays()
{
    Recompose();
    emit PictureChanged();
}

void VideoPlayer::SetFrameDrawHook(FrameDrawHook hook)
{
    drawHook_ = std::move(hook);
    RefreshPlayerOverlays();
}

void VideoPlayer::Recompose()
{
    composeDue_ = true;
    // The hooks see every picture as it comes; without them composing waits
    // until the picture is asked for.
    if (drawHook_ || overlayHook_)
        ComposedPicture();
}

QImage VideoPlayer::ComposedPicture() const
{
    if (composeDue_) {
        QImage picture = picture_image_;
        if (drawHook_ && !picture.isNull())
            drawHook_(picture, shownNumber_);
        composed_ = ComposeOverlays(picture, overlays_);
        if (overlayHook_ && !composed_.isNull())
            overlayHook_(composed_, shownNumber_);
        composeDue_ = false;
    }
    return composed_;
}

void VideoPlayer::SetBeforeReadingMove(std::function<void(int64_t frame)> call)
{
    std::lock_guard lock(mutex_);
    beforeReadingMove_ = std::move(call);
}

void VideoPlayer::SetOverlayDrawHook(FrameDrawHook hook)
{
    overlayHook_ = std::move(hook);
    RefreshPlayerOverlays();
}

QByteArray VideoPlayer::CurrentFrameMd5() const
{
    return pictureRaw_ ? VideoReader::PictureMd5(pictureRaw_.get()) : QByteArray();
}

// -------------------------------------------------------------------- capture

QImage VideoPlayer::CaptureFrame(bool withOverlays) const
{
    return withOverlays ? ComposedPicture() : picture_image_;
}

QString VideoPlayer::NextAutoFileName() const
{
    const QString folder = storagePath_.isEmpty() ? QFileInfo(openFile_).absolutePath() : storagePath_;
    for (int k = 1;; ++k) {
        const QString name = autoPrefix_ + QString::number(k).rightJustified(std::max(1, autoDigits_), '0') + ".jpg";
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo::exists(path))
            return path;
    }
}

int VideoPlayer::CaptureFrameTo(TFrameCaptureDest dest, const QString &fileName)
{
    if (state_ == ps_Closed)
        return -1;
    const PendingCapture capture{++captureId_, dest, fileName};
    if (awaitedGeneration_ != 0)
        pendingCaptures_.push_back(capture);   // taken when the frame asked for is shown
    else
        Capture(capture);
    return capture.Id;
}

void VideoPlayer::RunPendingCaptures()
{
    awaitedGeneration_ = 0;
    const std::vector<PendingCapture> captures = std::move(pendingCaptures_);
    pendingCaptures_.clear();
    for (const PendingCapture &c : captures)
        Capture(c);
}

void VideoPlayer::Capture(const PendingCapture &capture)
{
    const QImage image = state_ == ps_Closed ? QImage() : CaptureFrame(!captureWithoutOverlay_);
    const TFrameCaptureDest dest = capture.Dest;
    bool ok = !image.isNull();
    QString path;
    if (dest == fc_JpegFile) {
        const QString &fileName = capture.FileName;
        if (fileName.isEmpty())
            path = NextAutoFileName();
        else if (QFileInfo(fileName).isAbsolute())
            path = fileName;
        else
            path = QDir(storagePath_.isEmpty() ? QFileInfo(openFile_).absolutePath() : storagePath_).filePath(fileName);
        QString error;
        ok = ok && WriteJpegFile(image, path, 90, &error);
        if (!ok)
            lastError_ = error;
    } else if (dest == fc_Clipboard && ok) {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setImage(image);
    }
    const qint64 number = shownNumber_;
    const double time = info_.FrameRate > 0 ? (number - 1) / info_.FrameRate : 0;
    const int id = capture.Id;
    QMetaObject::invokeMethod(
        this,
        [this, image, number, time, dest, path, ok, id] {
            emit OnFrameCaptureCompleted(image, image.width(), image.height(), number, time, dest, path, ok, id);
        },
        Qt::QueuedConnection);
}

// ------------------------------------------------------------ several players

void VideoPlayer::FollowPlayer(VideoPlayer *master)
{
    for (const QMetaObject::Connection &c : std::as_const(masterLinks_))
        disconnect(c);
    masterLinks_.clear();
    master_ = master;
    if (!master)
        return;
    synchronized_ = true;
    role_ = sr_Slave;
    masterLinks_ << connect(master, &VideoPlayer::OnPlayerStateChanged, this,
                            [this](TPlayerState, TPlayerState now) {
                                if (!master_ || state_ == ps_Closed || now == ps_Closed)
                                    return;
                                if (now == ps_Playing) {
                                    SetPlayerFramePosition(master_->PlayerFramePosition());
                                    StartPlaying(master_->playingSpeed_);
                                } else {
                                    PausePlayer();
                                    if (now == ps_Stopped)
                                        SetState(ps_Stopped);
                                    SetPlayerFramePosition(master_->PlayerFramePosition());
                                }
                            });
    masterLinks_ << connect(master, &VideoPlayer::OnFrameProgress, this, [this](qint64 frame) {
        // While both play, only a real drift is corrected: a seek per frame
        // would cost more than it mends.
        if (state_ != ps_Closed && (state_ != ps_Playing || std::llabs(position_ - frame) > 2))
            SetPlayerFramePosition(frame);
    });
}

// ------------------------------------------------------------ decoding thread

void VideoPlayer::Deliver(const DecodedFrame &frame, const QImage &image, uint64_t generation, bool quiet,
                          bool endOfStream, int64_t frameCount, int64_t crossedFrom, bool lowered)
{
    // Called with mutex_ held. Pictures not yet taken by the GUI thread are
    // replaced (only the newest is painted); their frame numbers are kept.
    const bool posted = delivery_.Posted;
    if (delivery_.Generation != generation) {
        delivery_ = {};
        delivery_.Posted = posted;
    }
    delivery_.Generation = generation;
    if (frameCount > 0)
        delivery_.FrameCount = frameCount;
    if (frame) {
        delivery_.Image = image;
        delivery_.Raw = frame.Picture;
        delivery_.Number = frame.Number;
        delivery_.Lowered = lowered;
        if (crossedFrom > 0) {
            // Frames passed over to keep up with the clock still count as
            // crossed, so that a stop on one of them is not missed.
            const int64_t step = frame.Number > crossedFrom ? 1 : -1;
            for (int64_t n = crossedFrom; n != frame.Number; n += step)
                delivery_.Numbers.push_back(n);
        }
        if (!quiet)
            delivery_.Numbers.push_back(frame.Number);
    }
    delivery_.EndOfStream = delivery_.EndOfStream || endOfStream;
    if (!delivery_.Posted) {
        delivery_.Posted = true;
        QMetaObject::invokeMethod(this, [this] { TakeDelivery(); }, Qt::QueuedConnection);
    }
}

void VideoPlayer::WorkerLoop()
{
    using Clock = std::chrono::steady_clock;
    PlaybackClock clock;
    int64_t last = reader_.Position();
    Clock::time_point lastShown = Clock::now() - std::chrono::hours(1);
    const double rate = reader_.Info().FrameRate;
    auto frameAt = [rate](double seconds) { return int64_t(std::floor(seconds * rate + 1e-6)) + 1; };
    StepPolicy steps;
    // Playing: its first picture is still to come (the frame it starts from
    // when not on screen yet, or the one after it).
    bool firstOfRun = true;

    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return quit_ || seekPending_ || workerPlaying_; });
        if (quit_)
            return;
        if (seekPending_) {
            const int64_t target = seekTo_;
            const bool quiet = seekQuiet_;
            const StandIn standIn = seekStandIn_;
            const bool shown = seekShown_;
            const uint64_t generation = workerGeneration_;
            const PictureSettings settings = workerPicture_;
            seekPending_ = false;
            // A frame shown from the cache is being converted by the showing
            // thread: the decoder decodes ahead once that picture is
            // delivered, so that the step does not share the processors with
            // the look-ahead and takes no longer than its conversion.
            if (shown)
                wake_.wait(lock, [&] { return quit_ || (!readied_ && !converting_); });
            if (quit_)
                return;
            const std::function<void(int64_t)> beforeReading = beforeReadingMove_;
            lock.unlock();
            if (beforeReading)
                beforeReading(target);
            // Moves are exact: nothing decoded with less work while playing
            // answers them.
            reader_.DropLoweredPictures();
            // A step back that misses keeps what it decodes for the next ones,
            // however it was asked for. A frame shown from the cache is read
            // again (from the cache) to move the reader there.
            const DecodedFrame frame = reader_.ReadFrame(target, StepPolicy::IsStepBack(last, target), standIn);
            const bool deliver = !shown || frame.Number != target;
            const auto cancelled = [this] {
                std::lock_guard guard(mutex_);
                return quit_ || seekPending_ || workerPlaying_;
            };
            QImage image;
            if (deliver && frame && prefetching_ && !StepPolicy::IsStepBack(last, frame.Number)) {
                // A jump, or a move forward whose frame was not readied:
                // while its picture is converted for the screen, the decoder
                // goes on to the frame after it, where it stands, so that a
                // step right after the move shows a frame readied rather than
                // waiting for its decoding. It costs the move only what that
                // picture takes beyond the conversion.
                std::future<QImage> converted = std::async(std::launch::async, [&] {
                    return Convert(frame.Picture.get(), settings);
                });
                reader_.PrefetchAfter(frame.Number, 1, cancelled);
                image = converted.get();
            } else if (deliver) {
                image = Convert(frame.Picture.get(), settings);
            }
            lock.lock();
            const int64_t previous = last;
            if (frame)
                last = frame.Number;
            if (deliver && generation == workerGeneration_)
                Deliver(frame, image, generation, quiet, false, reader_.Info().FrameCount);
            // While paused the frames around the one shown are decoded ahead,
            // so that a step either way is a picture already decoded: which
            // ones, the moves tell (see StepPolicy). After a jump or a step
            // forward the decoder stands right there, and each frame after it
            // costs one picture (a jump has kept those before it in its own
            // GOP); stepping back, the frames before the position, as many as
            // the cache holds, are decoded on ahead of the steps.
            if (frame)
                steps.Moved(previous, frame.Number);
            const LookAheadPlan plan = steps.Plan();
            if (!workerPlaying_ && !seekPending_ && frame && prefetching_) {
                lock.unlock();
                reader_.LookAhead(frame.Number, plan, cancelled);
                lock.lock();
            }
            picturesDecoded_.store(reader_.PicturesDecoded(), std::memory_order_relaxed);
            if (!quit_ && !seekPending_ && !workerPlaying_ && generation == workerGeneration_) {
                QMetaObject::invokeMethod(
                    this,
                    [this, generation] {
                        if (generation == generation_ && state_ != ps_Closed && state_ != ps_Playing)
                            emit LookAheadDone();
                    },
                    Qt::QueuedConnection);
            }
            continue;
        }

        // Playing.
        const uint64_t generation = workerGeneration_;
        const double speed = workerSpeed_;
        if (clockRestart_) {
            firstOfRun = true;
            steps.Clear();   // steps after playing start afresh
            if (startFrom_ > 0)
                last = startFrom_;
            clock.Start((last - 1) / rate, speed);
            if (startFrom_ > 0 && !startShown_)
                last -= speed > 0 ? 1 : -1;
            startFrom_ = 0;
            clock.SetSource(speed == 1.0 ? audioClock_ : nullptr);
            clockRestart_ = false;
        }
        const int64_t count = reader_.Info().FrameCount;
        const int direction = speed > 0 ? 1 : -1;
        auto interrupted = [&] {
            return quit_ || seekPending_ || !workerPlaying_ || workerGeneration_ != generation || clockRestart_;
        };
        if ((direction > 0 && last >= count) || (direction < 0 && last <= 1)) {
            workerPlaying_ = false;
            Deliver({}, QImage(), generation, true, true, reader_.Info().FrameCount);
            continue;
        }
        const bool everyFrame = std::abs(speed) <= EveryFrameLimit;
        int64_t next;
        bool late = false;
        if (everyFrame) {
            next = last + direction;
            const int64_t reached = frameAt(clock.Now());
            late = direction > 0 && reached > next;
            // Too late to show every frame: catch up with the clock.
            if (direction > 0 && reached > next + 2)
                next = reached;
            if (direction < 0 && reached < next - 2)
                next = reached;
        } else {
            const auto due = lastShown + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(1.0 / FastPicturesPerSecond));
            if (wake_.wait_until(lock, due, interrupted))
                continue;
            next = std::clamp<int64_t>(frameAt(clock.Now()), 1, count);
            if (std::abs(speed) >= KeyFramesOnlyFrom && next < count) {
                const KeyFrameEntry *key = reader_.Index().KeyFrameAtOrBefore(next);
                next = key ? key->Number : last;
            }
            if ((next - last) * direction <= 0) {
                if (std::abs(speed) >= KeyFramesOnlyFrom) {
                    lastShown = Clock::now();   // no new keyframe reached yet
                    continue;
                }
                next = last + direction;
            }
        }
        next = std::clamp<int64_t>(next, 1, count);
        // However late, playing shows its stop frame and nothing past it.
        const int64_t stop = direction > 0 ? workerStop_ : 0;
        if (stop > 0 && next > stop)
            next = std::max<int64_t>(stop, last + 1);
        const PictureSettings settings = workerPicture_;
        lock.unlock();
        // Behind its clock, the pictures on the way are decoded with less
        // work (as players do), and so is the picture shown unless it is the
        // first, the stop frame or the last: a clip shows its in and out
        // frames whole.
        reader_.SetLoweredWork(late, firstOfRun || next == stop || next >= count);
        const DecodedFrame frame =
            reader_.ReadFrame(next, direction < 0, direction < 0 ? StandIn::Before : StandIn::After);
        reader_.SetLoweredWork(false);
        const bool lowered = frame && reader_.MayBeLowered(frame.Number);
        const QImage image = Convert(frame.Picture.get(), settings);
        lock.lock();
        if (interrupted())
            continue;
        // Nothing decodable lies further in the playing direction (a damaged
        // stretch up to the end or the start): playing stops there.
        if (!frame || (frame.Number - last) * direction <= 0) {
            workerPlaying_ = false;
            Deliver({}, QImage(), generation, true, true, reader_.Info().FrameCount);
            continue;
        }
        if (everyFrame) {
            const double wait = ((frame.Number - 1) / rate - clock.Now()) / speed;
            if (wait > 0 && wake_.wait_for(lock, std::chrono::duration<double>(wait), interrupted))
                continue;
        }
        const int64_t crossedFrom = everyFrame && frame.Number != last + direction ? last + direction : 0;
        firstOfRun = false;
        last = frame.Number;
        lastShown = Clock::now();
        const bool end = (direction > 0 && last >= reader_.Info().FrameCount) || (direction < 0 && last <= 1);
        const bool stopped = stop > 0 && last >= stop;
        if (end || stopped)
            workerPlaying_ = false;
        Deliver(frame, image, generation, false, end, reader_.Info().FrameCount, crossedFrom, lowered);
        if (stopped)
            delivery_.Stopped = true;
    }
}

void VideoPlayer::TakeDelivery()
{
    Delivery d;
    {
        std::lock_guard lock(mutex_);
        d = std::move(delivery_);
        delivery_ = {};
        delivery_.Generation = d.Generation;
    }
    if (d.Generation != generation_ || state_ == ps_Closed)
        return;
    if (d.FrameCount > 0)
        info_.FrameCount = d.FrameCount;   // a damaged tail shortens the video
    if (!d.Image.isNull()) {
        picture_image_ = d.Image;
        pictureRaw_ = d.Raw;
        shownNumber_ = d.Number;
        shownLowered_ = d.Lowered;
        Recompose();
        emit PictureChanged();
    }
    // The seek captures wait for has been answered (a failed decode too).
    if (awaitedGeneration_ != 0 && d.Generation >= awaitedGeneration_)
        RunPendingCaptures();
    const uint64_t generation = generation_;
    for (int64_t number : d.Numbers) {
        position_ = number;
        emit OnFrameProgress(number);
        if (generation_ != generation)
            break;
    }
    if (generation_ == generation) {
        if (!d.Numbers.empty())
            emit OnPlayerUpdateTrackbarPosition(position_);
        if (d.EndOfStream) {
            playingSpeed_ = 0;
            UpdateAudio();
            SetState(ps_Paused);
            emit OnPlayerEndOfStream();
        } else if (d.Stopped && state_ == ps_Playing) {
            // Its stop frame reached and no handler paused there: it pauses.
            PausePlayer();
        }
    }
    // A handler that paused on an earlier frame of this hand-over gets that
    // frame back on screen.
    const bool alreadyAsked = requestedGeneration_ == generation_ && requestedFrame_ == position_;
    // So does a picture decoded with less work to keep pace.
    if (state_ != ps_Playing && state_ != ps_Closed && (shownNumber_ != position_ || shownLowered_) && !alreadyAsked)
        RequestFrame(position_, true);
}
