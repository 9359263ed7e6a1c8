#pragma once
// The player: one open video, its position, playback, sound, picture
// settings, overlays and frame captures. Decoding runs on a thread of its own;
// every signal arrives on the thread that owns the player (the GUI thread).
// The display widget (TVideoEngine) paints what this class composes.
//
// Frame numbers follow the rule written in VideoReader.h: 1 to the frame
// count, frame n starting at (n - 1) / frame rate.
#include "AudioPump.h"
#include "FrameConverter.h"
#include "OverlayCompositor.h"
#include "PlaybackClock.h"
#include "VideoReader.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

enum TPlayerState { ps_Closed = 0, ps_Stopped = 1, ps_Paused = 2, ps_Playing = 3 };
enum TSynchronizationRole { sr_Master = 0, sr_Slave = 1, sr_Mixer = 2 };
enum TFrameCaptureDest { fc_TBitmap = 0, fc_JpegFile = 1, fc_Clipboard = 2 };

class VideoPlayer : public QObject
{
    Q_OBJECT
public:
    explicit VideoPlayer(QObject *parent = nullptr);
    ~VideoPlayer() override;

    // --- File -------------------------------------------------------------
    // The file the next OpenPlayer opens. PlayerFileName is the file open
    // now: empty while closed.
    void SetPlayerFileName(const QString &path) { fileName_ = path; }
    QString PlayerFileName() const { return state_ == ps_Closed ? QString() : openFile_; }
    // Opens the named file paused on frame 1, and returns when it is open (or
    // not). The file is indexed on a helper thread meanwhile: OpeningChanged
    // and OnOpenProgress tell how far, and this thread goes on painting and
    // running timers. User input meanwhile reaches only the widget given to
    // SetOpenInputWidget (a progress display with its cancel button) and is
    // dropped elsewhere; with none given, input waits until the open is over.
    // False with LastError() set when the file is missing, damaged or holds
    // no video, or the open was cancelled; the player stays closed.
    // A handler run meanwhile may destroy the player: OpenPlayer then
    // returns false touching nothing of it. `meanwhile`, when given, is run
    // once on this thread, while the helper opens the file and before any
    // wait (or before returning when no open starts): work of the caller's
    // that does not need the video and must not touch this player, done
    // instead of waiting idle.
    bool OpenPlayer(const std::function<void()> &meanwhile = {});
    // While opening (from a handler run meanwhile, e.g. of OnOpenProgress,
    // whose signals all come before OpenPlayer returns): OpenPlayer stops
    // reading the file and fails, with OpenCancelled() true. Closing or
    // destroying the player and quitting the application cancel the same way.
    void CancelOpen();
    bool IsOpening() const { return open_ != nullptr; }
    bool OpenCancelled() const { return openCancelled_; }
    void SetOpenInputWidget(QObject *widget) { openInput_ = widget; }
    void ClosePlayer();
    QString LastError() const { return lastError_; }
    // Where the sound goes; by default the sound device (none on a machine
    // without one: the pictures then play by the player's own clock).
    void SetAudioSinkFactory(AudioSinkFactory factory) { sinkFactory_ = std::move(factory); }
    // Decoder threads for the next open (0 = every core).
    void SetDecoderThreads(int threads) { decoderThreads_ = threads; }
    // After a move while paused the frames around the one shown are decoded
    // ahead, so that stepping either way is quick; a player only asked for
    // single pictures turns that off.
    void SetPrefetching(bool on) { prefetching_ = on; }
    void SetFrameCacheBytes(int64_t bytes) { cacheBytes_ = bytes; }
    // Moves (steps either way, jumps) onto a frame already decoded ahead,
    // shown without waiting for the decoding thread, which may be busy
    // decoding further ahead meanwhile.
    int64_t MovesFromCache() const { return movesFromCache_; }
    // Pictures the decoding thread has decoded since the file was opened
    // (current once LookAheadDone has come): what moves and their
    // look-ahead cost.
    int64_t PicturesDecoded() const { return picturesDecoded_.load(std::memory_order_relaxed); }
    // Decoder buffers made since the file was opened (fresh memory, which
    // costs a move more than the buffers used again).
    int64_t BuffersMade() const { return reader_.BuffersMade(); }

    // --- Description (valid while open) -------------------------------------
    int64_t PlayerFrameCount() const { return info_.FrameCount; }
    double PlayerFrameRate() const { return info_.FrameRate; }
    int VideoWidth() const { return info_.Width; }
    int VideoHeight() const { return info_.Height; }
    double VideoDisplayAspect() const { return info_.DisplayAspect; }
    double PlayerDuration() const { return info_.Duration; }
    bool VideoInterlaced() const { return info_.Interlaced; }
    QString VideoCodecName() const { return info_.CodecName; }
    bool HasAudio() const { return info_.HasAudio; }

    // --- Transport ----------------------------------------------------------
    TPlayerState PlayerState() const { return state_; }
    // Up to 2.5 times every frame is shown; faster, about 25 pictures a
    // second, from 8 times on keyframe pictures only.
    void RunPlayer();             // forwards at PlayerSpeedRatio
    void RunPlayerBackwards();    // backwards at PlayerFastSeekSpeedRatio
    void FastForwardPlayer();     // forwards at PlayerFastSeekSpeedRatio
    void FastRewindPlayer();      // backwards at PlayerFastSeekSpeedRatio
    void PausePlayer();           // does nothing unless playing
    void StopPlayer();            // halts where it stands, state ps_Stopped
    // Where playing forwards ends: asked at each start with the frame it
    // starts from, it answers a frame after it (0 for none). Playing shows
    // no picture past that frame however far behind its clock it is: it
    // shows that frame, reports it, and pauses there unless a handler of
    // its progress has paused there already.
    using PlayingStop = std::function<int64_t(int64_t from)>;
    void SetPlayingStop(PlayingStop stop) { playingStop_ = std::move(stop); }

    int64_t PlayerFramePosition() const { return position_; }
    // Exact: the frame shown is the frame asked for; below 1 gives frame 1,
    // past the end the last frame. While playing, playing goes on from there.
    void SetPlayerFramePosition(int64_t frame);
    void NextFrame() { StepFrames(1); }
    void PreviousFrame() { StepFrames(-1); }
    void StepFrames(int64_t delta);   // pauses first when playing
    double PlayerTimePosition() const;   // seconds, (frame - 1) / rate
    void PlayerTimeParts(int &hours, int &minutes, int &seconds) const;

    double PlayerSpeedRatio() const { return speedRatio_; }
    void SetPlayerSpeedRatio(double ratio);          // 0.1 to 2.5
    double PlayerFastSeekSpeedRatio() const { return fastRatio_; }
    void SetPlayerFastSeekSpeedRatio(double ratio);  // 2 to 64

    // --- Sound ----------------------------------------------------------------
    // Sound plays only forwards at ratio 1; at other speeds and backwards it
    // is silent, as the analysis window's speed buttons expect.
    int AudioVolume() const { return volume_; }
    void SetAudioVolume(int volume);                 // 0 to 65535
    bool MuteAudioRendering() const { return muted_; }
    void SetMuteAudioRendering(bool muted);
    const AudioPump *Audio() const { return audio_.get(); }

    // --- Picture ----------------------------------------------------------------
    int Brightness() const { return picture_.Brightness; }
    int Contrast() const { return picture_.Contrast; }
    int Saturation() const { return picture_.Saturation; }
    void SetBrightness(int value);
    void SetContrast(int value);
    void SetSaturation(int value);

    // --- Overlays -----------------------------------------------------------------
    ImageOverlaySlot &ImageOverlay(int slot) { return overlays_.Images[slot]; }
    bool ImageOverlayEnabled(int slot) const;
    void SetImageOverlayEnabled(int slot, bool enabled);
    TextOverlaySettings &TextOverlay() { return overlays_.Text; }
    const OverlaySet &Overlays() const { return overlays_; }
    // Shows overlay changes on the frame now on screen.
    void RefreshPlayerOverlays();
    // Drawn on every frame before the overlays (GUI thread).
    using FrameDrawHook = std::function<void(QImage &picture, int64_t frame)>;
    void SetFrameDrawHook(FrameDrawHook hook);
    // Drawn on every frame after the overlays, on what the screen shows (a
    // live outline that must stay above a full-frame overlay); captures
    // without overlays never see it.
    void SetOverlayDrawHook(FrameDrawHook hook);
    // Called on the decoding thread before it reads the frame a move asked
    // for (tests hold the decoding there, as a busy machine makes it late).
    void SetBeforeReadingMove(std::function<void(int64_t frame)> call);

    // --- Pictures out ----------------------------------------------------------------
    QImage CurrentPicture() const { return picture_image_; }     // decoded, settings applied
    QImage ComposedPicture() const;                               // what the screen shows
    QByteArray CurrentFrameMd5() const;                           // of the decoded picture
    int64_t ShownFrameNumber() const { return shownNumber_; }

    QString StoragePath() const { return storagePath_; }
    void SetStoragePath(const QString &path) { storagePath_ = path; }
    QString AutoFilePrefix() const { return autoPrefix_; }
    void SetAutoFilePrefix(const QString &prefix) { autoPrefix_ = prefix; }
    int AutoFileNameMinDigits() const { return autoDigits_; }
    void SetAutoFileNameMinDigits(int digits) { autoDigits_ = digits; }
    bool FrameCaptureWithoutOverlay() const { return captureWithoutOverlay_; }
    void SetFrameCaptureWithoutOverlay(bool without) { captureWithoutOverlay_ = without; }
    QImage CaptureFrame(bool withOverlays) const;
    // Captures the frame on screen; fc_JpegFile writes fileName (a bare name
    // goes into StoragePath; empty: prefix + counter). OnFrameCaptureCompleted
    // follows from the event loop. Returns the capture's id, -1 when closed.
    // Asked while the frame set by SetPlayerFramePosition is still being
    // decoded, the capture waits for it: the completion carries the frame
    // asked for, with no need to wait a while before capturing. Closing the
    // player meanwhile completes it without success.
    int CaptureFrameTo(TFrameCaptureDest dest, const QString &fileName = QString());
    QString NextAutoFileName() const;

    // --- Several players ------------------------------------------------------
    bool Synchronized() const { return synchronized_; }
    void SetSynchronized(bool on) { synchronized_ = on; }
    TSynchronizationRole SynchronizationRole() const { return role_; }
    void SetSynchronizationRole(TSynchronizationRole role) { role_ = role; }
    // This player follows the master's position, play and pause (role sr_Slave);
    // nullptr ends it.
    void FollowPlayer(VideoPlayer *master);

signals:
    // OpenPlayer starts (true) and ends (false) its wait for the file.
    void OpeningChanged(bool opening);
    // How much of the file the open has read to index it: whole percent,
    // increasing, at most about 20 a second, 100 when read through. A file
    // indexed from its sample table is not read through and sends none.
    void OnOpenProgress(int percent);
    void OnPlayerOpened();
    void OnPlayerStateChanged(TPlayerState oldState, TPlayerState newState);
    // Playing reached the last frame (or frame 1 playing backwards); the
    // player is paused there.
    void OnPlayerEndOfStream();
    // Every frame crossed while playing forwards or backwards at up to 2.5
    // times: shown, or passed over to keep up with the clock. Above that
    // ratio only the frames shown.
    void OnFrameProgress(qint64 frameNumber);
    void OnPlayerUpdateTrackbarPosition(qint64 frameNumber);
    void OnFrameCaptureCompleted(const QImage &frameBitmap, int bitmapWidth, int bitmapHeight, qint64 frameNumber,
                                 double frameTime, int destType, const QString &fileName, bool success, int frameId);
    // A new picture to paint (frame, settings or overlays changed).
    void PictureChanged();
    // Paused after a move, the decoding thread has done the decoding ahead
    // it does from there (filling the frame cache with the few frames after
    // the position, and with the frames before it, as far as the cache holds,
    // as the way the steps drift asks: see StepPolicy) and is idle. Not sent
    // when a newer move came meanwhile.
    void LookAheadDone();

private:
    struct OpenJob;
    struct Delivery {
        QImage Image;
        FramePtr Raw;
        int64_t Number = 0;
        std::vector<int64_t> Numbers;   // frames shown since the last hand-over
        uint64_t Generation = 0;
        bool EndOfStream = false;
        bool Stopped = false;           // playing reached its stop frame
        bool Lowered = false;           // the picture may have been decoded with less work
        bool Posted = false;
        int64_t FrameCount = 0;
    };

    void StartPlaying(double signedSpeed);
    void SetState(TPlayerState state);
    // standIn: which picture answers when the frame cannot be decoded, so
    // that a step back over a damaged frame still moves back.
    // fromCache: a frame the look-ahead has ready is shown at once.
    void RequestFrame(int64_t frame, bool quiet, StandIn standIn = StandIn::After, bool fromCache = false);
    void MoveTo(int64_t frame, StandIn standIn);
    void Recompose();
    void TakeDelivery();
    void UpdateAudio();
    void StopWorker();
    void WorkerLoop();
    void Deliver(const DecodedFrame &frame, const QImage &image, uint64_t generation, bool quiet, bool endOfStream,
                 int64_t frameCount, int64_t crossedFrom = 0, bool lowered = false);
    // The showing thread: converts the frames a move finds readied in the
    // cache for the screen, off the GUI thread, which meanwhile takes the
    // next player's move (several players stepping together convert theirs
    // at once, not one after another).
    void ShowingLoop();
    // Either thread: the decoding thread's pictures, and the ones shown from
    // the cache (one converter: setting one up costs more than a picture).
    QImage Convert(const AVFrame *picture, const PictureSettings &settings);
    struct PendingCapture {
        int Id;
        TFrameCaptureDest Dest;
        QString FileName;
    };
    void Capture(const PendingCapture &capture);
    void RunPendingCaptures();

    // GUI-thread state
    QString fileName_;
    QString openFile_;
    QString lastError_;
    VideoInfo info_;
    TPlayerState state_ = ps_Closed;
    int64_t position_ = 0;
    int64_t shownNumber_ = 0;
    uint64_t generation_ = 0;
    uint64_t requestedGeneration_ = 0;
    int64_t requestedFrame_ = 0;
    double speedRatio_ = 1.0;
    double fastRatio_ = 2.0;
    double playingSpeed_ = 0;   // signed; 0 when not playing
    int volume_ = 65535;
    bool muted_ = false;
    PictureSettings picture_;
    OverlaySet overlays_;
    FrameDrawHook drawHook_;
    FrameDrawHook overlayHook_;
    std::function<void(int64_t)> beforeReadingMove_;   // guarded by mutex_
    QImage picture_image_;
    FramePtr pictureRaw_;
    // The picture on screen was decoded with less work (playing behind its
    // clock): paused, the player decodes it again in full.
    bool shownLowered_ = false;
    // Composed when asked for: a player whose pictures no one shows draws
    // no overlays.
    mutable QImage composed_;
    mutable bool composeDue_ = false;
    QString storagePath_;
    QString autoPrefix_;
    int autoDigits_ = 4;
    bool captureWithoutOverlay_ = false;
    int captureId_ = 0;
    // Captures asked while a seek is on its way, and the request they wait for.
    std::vector<PendingCapture> pendingCaptures_;
    uint64_t awaitedGeneration_ = 0;
    bool synchronized_ = false;
    TSynchronizationRole role_ = sr_Master;
    QPointer<VideoPlayer> master_;
    QList<QMetaObject::Connection> masterLinks_;
    AudioSinkFactory sinkFactory_;
    PlayingStop playingStop_;
    std::unique_ptr<AudioPump> audio_;
    bool noSoundOutput_ = false;
    int decoderThreads_ = 0;
    std::atomic<bool> prefetching_ {true};
    OpenJob *open_ = nullptr;   // on OpenPlayer's stack while it waits
    uint64_t openSerial_ = 0;
    bool openCancelled_ = false;
    QPointer<QObject> openInput_;
    int64_t cacheBytes_ = 256ll << 20;
    int64_t movesFromCache_ = 0;
    std::atomic<int64_t> picturesDecoded_ {0};

    // Shared with the decoding thread, under mutex_
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    bool seekPending_ = false;
    int64_t seekTo_ = 0;
    bool seekQuiet_ = false;
    bool seekShown_ = false;    // the frame asked for is already on its way to the screen
    StandIn seekStandIn_ = StandIn::After;
    bool workerPlaying_ = false;
    double workerSpeed_ = 1.0;
    int64_t workerStop_ = 0;    // playing forwards shows nothing past this frame (0: none)
    bool clockRestart_ = false;
    int64_t startFrom_ = 0;     // frame playing starts from (0: where the thread stands)
    bool startShown_ = true;    // that frame is on screen already (else playing shows it first)
    uint64_t workerGeneration_ = 0;
    PictureSettings workerPicture_;
    PlaybackClock::Source audioClock_;
    Delivery delivery_;
    std::thread worker_;
    // A frame readied in the cache, to be shown: only the newest move's.
    struct Readied {
        int64_t Number = 0;
        FramePtr Raw;
        uint64_t Generation = 0;
        bool Quiet = false;
        PictureSettings Settings;
    };
    std::optional<Readied> readied_;
    // The showing thread is converting a readied frame (taken from readied_).
    bool converting_ = false;
    std::condition_variable showWake_;
    std::thread shower_;
    // Owned by the decoding thread while it runs
    VideoReader reader_;
    std::mutex converterMutex_;
    FrameConverter converter_;   // under converterMutex_ while the decoding thread runs
};
