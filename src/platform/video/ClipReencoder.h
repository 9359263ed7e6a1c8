#pragma once
// Re-encodes a frame range of a video file into a new clip, with the
// player's overlays drawn on its pictures: the engine's re-encoding role
// (TVideoEngine forwards these names). Window-free.
//
// Frames follow the rule written in VideoReader.h. Output picture k (from 0)
// is source frame StartFrame + k, StopFrame - StartFrame + 1 pictures in all
// (StartFrame below 1 counts as 1, StopFrame past the end as the last frame).
// The sound is the source's own samples of exactly that span, each frame
// period scaled by its volume / 65535, as the player plays it.
//
// The work runs on threads of its own (decoding, drawing, encoding); every
// signal arrives queued on the thread that owns the re-encoder, which the
// work never waits for. The clip is written under a temporary name in the
// destination folder and put in place only when complete: a stop, a failure
// or quitting leaves no partial file and an earlier file of that name as it
// was.
#include "EncoderCatalog.h"
#include "OverlayCompositor.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>

// What one source frame shows and plays.
struct FrameSwitches {
    std::map<int, bool> Images;   // image slot -> shown; a slot not named stays as set at the start
    std::optional<bool> Text;     // the text overlay; unset: as set at the start
    int Volume = 65535;           // 0 (silent) to 65535 (the source's level)
};
// Called on an encoding thread, once per source frame in order; it may use
// only values captured when it was made.
using FrameSwitchesFunction = std::function<FrameSwitches(int64_t sourceFrame)>;

class ClipReencoder : public QObject
{
    Q_OBJECT
public:
    explicit ClipReencoder(QObject *parent = nullptr);
    ~ClipReencoder() override;   // stops a re-encoding, leaving no file

    // --- Settings, read when a re-encoding starts ------------------------------
    QString Reencoding_SourceVideoClip() const { return source_; }
    void SetReencoding_SourceVideoClip(const QString &path) { source_ = path; }
    QString Reencoding_NewVideoClip() const { return destination_; }
    void SetReencoding_NewVideoClip(const QString &path) { destination_ = path; }
    // The method alone picks the container and the default codecs.
    TRecordingMethod Reencoding_Method() const { return method_; }
    void SetReencoding_Method(TRecordingMethod method) { method_ = method; }
    // Kept for the callers that set it; the method decides.
    bool Reencoding_WMVOutput() const { return wmvOutput_; }
    void SetReencoding_WMVOutput(bool on) { wmvOutput_ = on; }
    int64_t Reencoding_StartFrame() const { return startFrame_; }
    void SetReencoding_StartFrame(int64_t frame) { startFrame_ = frame; }
    int64_t Reencoding_StopFrame() const { return stopFrame_; }
    void SetReencoding_StopFrame(int64_t frame) { stopFrame_ = frame; }
    // Seconds; -1 (the default) uses the frames above. A time t counts as
    // the frame on screen at t.
    double Reencoding_StartTime() const { return startTime_; }
    void SetReencoding_StartTime(double seconds) { startTime_ = seconds; }
    double Reencoding_StopTime() const { return stopTime_; }
    void SetReencoding_StopTime(double seconds) { stopTime_ = seconds; }
    bool Reencoding_IncludeAudioStream() const { return includeAudio_; }
    void SetReencoding_IncludeAudioStream(bool on) { includeAudio_ = on; }
    bool Reencoding_IncludeVideoStream() const { return includeVideo_; }
    void SetReencoding_IncludeVideoStream(bool on) { includeVideo_ = on; }
    // With these on, VideoCompressor / AudioCompressor (indexes into
    // VideoCompressors() / AudioCompressors(), -1 the method's default)
    // replace the method's encoders.
    bool Reencoding_UseVideoCompressor() const { return useVideoCompressor_; }
    void SetReencoding_UseVideoCompressor(bool on) { useVideoCompressor_ = on; }
    bool Reencoding_UseAudioCompressor() const { return useAudioCompressor_; }
    void SetReencoding_UseAudioCompressor(bool on) { useAudioCompressor_ = on; }
    int VideoCompressor() const { return videoCompressor_; }
    void SetVideoCompressor(int index) { videoCompressor_ = index; }
    int AudioCompressor() const { return audioCompressor_; }
    void SetAudioCompressor(int index) { audioCompressor_ = index; }
    // Draw the overlays on the pictures.
    bool Reencoding_UseFrameGrabber() const { return useFrameGrabber_; }
    void SetReencoding_UseFrameGrabber(bool on) { useFrameGrabber_ = on; }

    // The overlays drawn (copied at StartReencoding) and what each source
    // frame shows of them; with no function every overlay shows as set and
    // the sound keeps its level.
    void SetOverlays(const OverlaySet &overlays) { overlays_ = overlays; }
    const OverlaySet &Overlays() const { return overlays_; }
    // With this on, the next StartReencoding takes no overlays: the
    // re-encoding opens its files and decodes its first pictures while the
    // caller still makes them, and draws once DeliverOverlays hands them
    // over (a stop meanwhile ends it as any stop does). Off again at each
    // start.
    void SetOverlaysToFollow(bool on) { overlaysToFollow_ = on; }
    void DeliverOverlays(const OverlaySet &overlays);
    void SetFrameSwitches(FrameSwitchesFunction switches) { switches_ = std::move(switches); }
    // Decoder and encoder threads (0: as many as the machine has).
    void SetThreads(int threads) { threads_ = threads; }
    // Fixed quantiser on the MPEG scale (1 finest .. 31); 3 keeps a match
    // recording's detail.
    void SetQuantiser(int quantiser) { quantiser_ = quantiser; }
    int Quantiser() const { return quantiser_; }

    // --- Running -------------------------------------------------------------
    // Starts reading through the source on a thread of its own, ahead of a
    // StartReencoding for that source: a caller with work of its own before
    // the start (overlays to make) lets the source's indexing, the longest
    // part of a start, run meanwhile. A start for another source or with
    // other threads drops it unused; so does a stop or another call.
    void PrepareSource(const QString &path);
    void DropPreparedSource();
    // Starts a re-encoding with the settings above. False (and a queued
    // OnReencodingCompleted(false)) when it cannot start: a running one, no
    // source file, a missing destination folder, a destination that is the
    // source itself, a stop frame before the start frame. Other faults (an
    // unreadable source, one without pictures, an unwritable folder, an
    // encoder error) end it with OnReencodingCompleted(false) later. Every
    // failure sets LastError().
    bool StartReencoding();
    // Ends a running re-encoding and waits for its threads: the temporary
    // file is gone when this returns, and OnReencodingCompleted(false)
    // follows. Does nothing when none runs.
    void StopReencoding();
    bool IsReencoding() const { return worker_.joinable() && !finished_; }
    QString LastError() const { return lastError_; }
    // The system's error number of the write that failed the last
    // re-encoding (MediaWriter::SystemError); 0 when no file write failed.
    int LastSystemError() const { return lastSystemError_; }

signals:
    void OnReencodingStarted();
    // position counts the pictures from 0 at the start frame; sourceFrame is
    // the source frame it shows. About every 40 ms, and always for the last.
    void OnFrameProgress2(qint64 position, qint64 sourceFrame);
    void OnReencodingCompleted(const QString &source, bool success, const QString &destination);

private:
    struct Job;
    struct PreparedSource;
    void Fail(const QString &error);
    void Finished(uint64_t serial, bool success, const QString &error, int systemError, const QString &source,
                  const QString &destination);
    void Join();

    QString source_;
    QString destination_;
    TRecordingMethod method_ = rm_ASF;
    bool wmvOutput_ = true;
    int64_t startFrame_ = 1;
    int64_t stopFrame_ = 1;
    double startTime_ = -1;
    double stopTime_ = -1;
    bool includeAudio_ = true;
    bool includeVideo_ = true;
    bool useVideoCompressor_ = false;
    bool useAudioCompressor_ = false;
    int videoCompressor_ = -1;
    int audioCompressor_ = -1;
    bool useFrameGrabber_ = true;
    bool overlaysToFollow_ = false;
    OverlaySet overlays_;
    FrameSwitchesFunction switches_;
    int threads_ = 0;
    int quantiser_ = 3;

    QString lastError_;
    int lastSystemError_ = 0;
    uint64_t serial_ = 0;
    uint64_t reporting_ = 0;   // the job whose progress is still news (owner's thread)
    std::shared_ptr<Job> job_;
    std::shared_ptr<PreparedSource> prepared_;
    std::thread worker_;
    std::atomic<bool> finished_ {false};
};
