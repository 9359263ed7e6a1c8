#pragma once
// The video player control the windows place: shows the player's newest
// picture, passes the mouse on (widget pixels in the classic events, video
// pixels in the *_Video ones) and can show the video full screen on a chosen
// screen. Everything else is the VideoPlayer it owns (Player()); the calls
// the windows use most are forwarded under the same names.
// An open that takes long (a match recording read through to index it)
// shows its progress over the picture, with a button that cancels it; while
// it lasts the rest of the program takes no input.
//
// The same control re-encodes clips (the Reencoding_ names, forwarded to
// its ClipReencoder) with the overlays its player shows, and records the
// screen (the recording names, forwarded to its ScreenRecorder).
#include "ClipReencoder.h"
#include "ScreenRecorder.h"
#include "VideoPlayer.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class OpenProgressOverlay;
class VideoView;

class TVideoEngine : public QWidget
{
    Q_OBJECT
public:
    explicit TVideoEngine(QWidget *parent = nullptr);
    ~TVideoEngine() override;

    VideoPlayer *Player() { return player_; }
    const VideoPlayer *Player() const { return player_; }
    ClipReencoder *Reencoder() { return reencoder_; }
    const ClipReencoder *Reencoder() const { return reencoder_; }
    ScreenRecorder *Recorder() { return recorder_; }
    const ScreenRecorder *Recorder() const { return recorder_; }
    VideoView *View() const { return view_; }
    OpenProgressOverlay *OpenProgress() const { return progress_; }

    // Full screen on screen `screen` (index into QGuiApplication::screens()).
    void SetDisplayFullScreen(int screen, bool on);
    bool DisplayFullScreen() const { return !fullScreen_.isNull(); }
    VideoView *FullScreenView() const;

    // Forwarded player calls.
    QString PlayerFileName() const { return player_->PlayerFileName(); }
    void SetPlayerFileName(const QString &path) { player_->SetPlayerFileName(path); }
    bool OpenPlayer(const std::function<void()> &meanwhile = {});
    // The transport calls give up a start waiting for its picture
    // (RunPlayerOnceShown).
    void ClosePlayer()
    {
        GiveUpPendingRun();
        player_->ClosePlayer();
    }
    TPlayerState PlayerState() const { return player_->PlayerState(); }
    void RunPlayer()
    {
        GiveUpPendingRun();
        player_->RunPlayer();
    }
    void RunPlayerBackwards()
    {
        GiveUpPendingRun();
        player_->RunPlayerBackwards();
    }
    void FastForwardPlayer()
    {
        GiveUpPendingRun();
        player_->FastForwardPlayer();
    }
    void FastRewindPlayer()
    {
        GiveUpPendingRun();
        player_->FastRewindPlayer();
    }
    void PausePlayer()
    {
        GiveUpPendingRun();
        player_->PausePlayer();
    }
    void StopPlayer()
    {
        GiveUpPendingRun();
        player_->StopPlayer();
    }
    // Plays forwards from the frame the player stands on once that frame is
    // painted on the screen and, while `recorder` records the screen, once
    // the recorder has taken a picture of the screen after that: a recording
    // of the screen holds the frame however late the display or the
    // recorder comes, and the frames after it follow. Another transport
    // call, a move, or the control hidden meanwhile gives the start up. A
    // wait that cannot end (a display that does not paint, a frame that
    // never comes, a recorder that takes no picture) ends after
    // ShownWaitLimitMs: the clip plays from where it stands all the same.
    // While the player is still decoding its way to the frame (late on a
    // busy machine), the wait goes on, up to FrameWaitLimitMs.
    void RunPlayerOnceShown(ScreenRecorder *recorder = nullptr);
    // The same wait for the frame the player stands on (paused there), then
    // `then` instead of playing: what follows a clip's last frame comes once
    // that frame is on the screen and in the recording.
    void WhenShown(ScreenRecorder *recorder, std::function<void()> then);
    // Far longer than a paint or a recorder's picture takes on a busy machine.
    static constexpr int ShownWaitLimitMs = 3000;
    static constexpr int FrameWaitLimitMs = 10 * ShownWaitLimitMs;
    // A start asked of RunPlayerOnceShown is waiting for its picture.
    bool RunPlayerPending() const { return pendingRun_ > 0 && pendingStart_; }
    int64_t PlayerFramePosition() const { return player_->PlayerFramePosition(); }
    void SetPlayerFramePosition(int64_t frame)
    {
        GiveUpPendingRun();
        player_->SetPlayerFramePosition(frame);
    }
    int64_t PlayerFrameCount() const { return player_->PlayerFrameCount(); }
    double PlayerFrameRate() const { return player_->PlayerFrameRate(); }
    int VideoWidth() const { return player_->VideoWidth(); }
    int VideoHeight() const { return player_->VideoHeight(); }
    double PlayerSpeedRatio() const { return player_->PlayerSpeedRatio(); }
    void SetPlayerSpeedRatio(double ratio) { player_->SetPlayerSpeedRatio(ratio); }
    bool MuteAudioRendering() const { return player_->MuteAudioRendering(); }
    void SetMuteAudioRendering(bool muted) { player_->SetMuteAudioRendering(muted); }
    int AudioVolume() const { return player_->AudioVolume(); }
    void SetAudioVolume(int volume) { player_->SetAudioVolume(volume); }
    void RefreshPlayerOverlays() { player_->RefreshPlayerOverlays(); }
    // Shows black, not the picture on screen, until the player shows
    // another frame: called after a seek, the display shows nothing more of
    // what it showed before (another clip's picture, when one player shows
    // clip after clip of one video) and next the frame sought.
    void BlankUntilNextPicture();
    void CancelOpen() { player_->CancelOpen(); }
    // The error of the last operation that failed, whichever role it was
    // (opening, re-encoding, recording).
    QString LastError() const;

    // --- Compressors ------------------------------------------------------
    // The process's one list of each (see EncoderCatalog.h), the same on
    // every engine; VideoCompressor / AudioCompressor index it, -1 choosing
    // the method's default.
    QStringList VideoCompressors() const { return ::VideoCompressors(); }
    QStringList AudioCompressors() const { return ::AudioCompressors(); }
    int VideoCompressor() const { return reencoder_->VideoCompressor(); }
    void SetVideoCompressor(int index) { reencoder_->SetVideoCompressor(index); }
    int AudioCompressor() const { return reencoder_->AudioCompressor(); }
    void SetAudioCompressor(int index) { reencoder_->SetAudioCompressor(index); }

    // --- Re-encoding (ClipReencoder.h says what each setting does) -------------
    QString Reencoding_SourceVideoClip() const { return reencoder_->Reencoding_SourceVideoClip(); }
    void SetReencoding_SourceVideoClip(const QString &path) { reencoder_->SetReencoding_SourceVideoClip(path); }
    QString Reencoding_NewVideoClip() const { return reencoder_->Reencoding_NewVideoClip(); }
    void SetReencoding_NewVideoClip(const QString &path) { reencoder_->SetReencoding_NewVideoClip(path); }
    TRecordingMethod Reencoding_Method() const { return reencoder_->Reencoding_Method(); }
    void SetReencoding_Method(TRecordingMethod method) { reencoder_->SetReencoding_Method(method); }
    bool Reencoding_WMVOutput() const { return reencoder_->Reencoding_WMVOutput(); }
    void SetReencoding_WMVOutput(bool on) { reencoder_->SetReencoding_WMVOutput(on); }
    int64_t Reencoding_StartFrame() const { return reencoder_->Reencoding_StartFrame(); }
    void SetReencoding_StartFrame(int64_t frame) { reencoder_->SetReencoding_StartFrame(frame); }
    int64_t Reencoding_StopFrame() const { return reencoder_->Reencoding_StopFrame(); }
    void SetReencoding_StopFrame(int64_t frame) { reencoder_->SetReencoding_StopFrame(frame); }
    double Reencoding_StartTime() const { return reencoder_->Reencoding_StartTime(); }
    void SetReencoding_StartTime(double seconds) { reencoder_->SetReencoding_StartTime(seconds); }
    double Reencoding_StopTime() const { return reencoder_->Reencoding_StopTime(); }
    void SetReencoding_StopTime(double seconds) { reencoder_->SetReencoding_StopTime(seconds); }
    bool Reencoding_IncludeAudioStream() const { return reencoder_->Reencoding_IncludeAudioStream(); }
    void SetReencoding_IncludeAudioStream(bool on) { reencoder_->SetReencoding_IncludeAudioStream(on); }
    bool Reencoding_IncludeVideoStream() const { return reencoder_->Reencoding_IncludeVideoStream(); }
    void SetReencoding_IncludeVideoStream(bool on) { reencoder_->SetReencoding_IncludeVideoStream(on); }
    bool Reencoding_UseVideoCompressor() const { return reencoder_->Reencoding_UseVideoCompressor(); }
    void SetReencoding_UseVideoCompressor(bool on) { reencoder_->SetReencoding_UseVideoCompressor(on); }
    bool Reencoding_UseAudioCompressor() const { return reencoder_->Reencoding_UseAudioCompressor(); }
    void SetReencoding_UseAudioCompressor(bool on) { reencoder_->SetReencoding_UseAudioCompressor(on); }
    bool Reencoding_UseFrameGrabber() const { return reencoder_->Reencoding_UseFrameGrabber(); }
    void SetReencoding_UseFrameGrabber(bool on) { reencoder_->SetReencoding_UseFrameGrabber(on); }
    // Which overlays and what volume each source frame has; see FrameSwitches.
    void SetFrameSwitches(FrameSwitchesFunction switches) { reencoder_->SetFrameSwitches(std::move(switches)); }
    // Starts re-encoding with a copy of the overlays the player has now
    // (they may be changed or the player closed meanwhile).
    bool StartReencoding();
    void StopReencoding() { reencoder_->StopReencoding(); }

    // --- Screen recording (ScreenRecorder.h says what each setting does) --------
    TVideoSource VideoSource() const { return recorder_->VideoSource(); }
    void SetVideoSource(TVideoSource source) { recorder_->SetVideoSource(source); }
    TRecordingMethod RecordingMethod() const { return recorder_->RecordingMethod(); }
    void SetRecordingMethod(TRecordingMethod method) { recorder_->SetRecordingMethod(method); }
    bool AudioRecording() const { return recorder_->AudioRecording(); }
    void SetAudioRecording(bool on) { recorder_->SetAudioRecording(on); }
    bool RecordingInNativeFormat() const { return recorder_->RecordingInNativeFormat(); }
    void SetRecordingInNativeFormat(bool on) { recorder_->SetRecordingInNativeFormat(on); }
    bool ScreenRecordingWithCursor() const { return recorder_->ScreenRecordingWithCursor(); }
    void SetScreenRecordingWithCursor(bool on) { recorder_->SetScreenRecordingWithCursor(on); }
    QString RecordingFileName() const { return recorder_->RecordingFileName(); }
    void SetRecordingFileName(const QString &path) { recorder_->SetRecordingFileName(path); }
    // One folder for the frame captures and the recordings.
    QString StoragePath() const { return recorder_->StoragePath(); }
    void SetStoragePath(const QString &path)
    {
        recorder_->SetStoragePath(path);
        player_->SetStoragePath(path);
    }
    // The recordings' automatic names (the frame captures' own are the
    // player's).
    QString AutoFilePrefix() const { return recorder_->AutoFilePrefix(); }
    void SetAutoFilePrefix(const QString &prefix) { recorder_->SetAutoFilePrefix(prefix); }
    QString AutoFileSuffix() const { return recorder_->AutoFileSuffix(); }
    void SetAutoFileSuffix(const QString &suffix) { recorder_->SetAutoFileSuffix(suffix); }
    QString AutoFileNameDateTimeFormat() const { return recorder_->AutoFileNameDateTimeFormat(); }
    void SetAutoFileNameDateTimeFormat(const QString &format) { recorder_->SetAutoFileNameDateTimeFormat(format); }
    int AutoFileNameMinDigits() const { return recorder_->AutoFileNameMinDigits(); }
    void SetAutoFileNameMinDigits(int digits) { recorder_->SetAutoFileNameMinDigits(digits); }
    bool RecordingWaitsForConfirmation() const { return recorder_->RecordingWaitsForConfirmation(); }
    void SetRecordingWaitsForConfirmation(bool on) { recorder_->SetRecordingWaitsForConfirmation(on); }
    int RecordingScreen() const { return recorder_->RecordingScreen(); }
    void SetRecordingScreen(int screen) { recorder_->SetRecordingScreen(screen); }
    bool StartRecording();
    bool StartPreparedRecording() { return recorder_->StartPreparedRecording(); }
    void StopRecording() { recorder_->StopRecording(); }

signals:
    void OnOpenProgress(int percent);
    void OnPlayerOpened();
    void OnPlayerStateChanged(TPlayerState oldState, TPlayerState newState);
    void OnPlayerEndOfStream();
    void OnFrameProgress(qint64 frameNumber);
    void OnPlayerUpdateTrackbarPosition(qint64 frameNumber);
    void OnFrameCaptureCompleted(const QImage &frameBitmap, int bitmapWidth, int bitmapHeight, qint64 frameNumber,
                                 double frameTime, int destType, const QString &fileName, bool success, int frameId);
    void OnReencodingStarted();
    void OnFrameProgress2(qint64 position, qint64 sourceFrame);
    void OnReencodingCompleted(const QString &source, bool success, const QString &destination);
    void OnRecordingReadyToStart();
    void OnRecordingStarted();
    void OnRecordingPaused();
    void OnRecordingCompleted(const QString &fileName, bool success);
    // videoWindow: 0 this control, 1 the full-screen display. X, Y in widget pixels.
    void OnMouseDown(int videoWindow, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseMove(int videoWindow, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseUp(int videoWindow, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseWheel(int videoWindow, bool directionUp, int x, int y);
    void OnClick();
    // The same in video pixels.
    void OnMouseDown_Video(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseMove_Video(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseUp_Video(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void ShowPicture();
    // A display painted the picture of `frame` (0: none of the video).
    void Painted(int64_t frame);
    // After the paint has reached the screen: the recorder is asked for its
    // picture, or the player runs.
    void PendingRunShown();
    // The start waited for runs, unless the player is closed or runs already.
    void RunPendingStart();
    void GiveUpPendingRun();
    void WireView(VideoView *view, int videoWindow);
    void ShowOpening(bool opening);

    enum class Role { Player, Reencoder, Recorder };
    VideoPlayer *player_;
    ClipReencoder *reencoder_;
    ScreenRecorder *recorder_;
    Role failedRole_ = Role::Player;
    VideoView *view_;
    OpenProgressOverlay *progress_;
    QTimer progressDelay_;
    QPointer<VideoView> fullScreen_;
    bool blank_ = false;
    int64_t blankedFrame_ = 0;
    int64_t viewFrame_ = 0;     // the frame of the picture the displays hold (0: none)
    int64_t pendingRun_ = 0;    // the frame a start waits to see on screen (0: none)
    bool pendingStart_ = false; // the wait ends in playing (RunPlayerOnceShown)
    std::function<void()> pendingThen_; // what the wait ends in
    bool pendingPainted_ = false;
    QPointer<ScreenRecorder> pendingRecorder_;
    QMetaObject::Connection pendingNotice_;
    QTimer pendingLimit_;
    int pendingExtensions_ = 0;   // limits the wait for a frame being decoded
};
