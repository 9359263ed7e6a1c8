#pragma once
// The video player control the windows place: shows the player's newest
// picture, passes the mouse on (widget pixels in the classic events, video
// pixels in the *_Video ones) and can show the video full screen on a chosen
// screen. Everything else is the VideoPlayer it owns (Player()); the calls
// the windows use most are forwarded under the same names.
// An open that takes long (a match recording read through to index it)
// shows its progress over the picture, with a button that cancels it; while
// it lasts the rest of the program takes no input.
#include "VideoPlayer.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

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
    VideoView *View() const { return view_; }
    OpenProgressOverlay *OpenProgress() const { return progress_; }

    // Full screen on screen `screen` (index into QGuiApplication::screens()).
    void SetDisplayFullScreen(int screen, bool on);
    bool DisplayFullScreen() const { return fullScreen_ != nullptr; }
    VideoView *FullScreenView() const { return fullScreen_; }

    // Forwarded player calls.
    QString PlayerFileName() const { return player_->PlayerFileName(); }
    void SetPlayerFileName(const QString &path) { player_->SetPlayerFileName(path); }
    bool OpenPlayer() { return player_->OpenPlayer(); }
    void ClosePlayer() { player_->ClosePlayer(); }
    TPlayerState PlayerState() const { return player_->PlayerState(); }
    void RunPlayer() { player_->RunPlayer(); }
    void RunPlayerBackwards() { player_->RunPlayerBackwards(); }
    void FastForwardPlayer() { player_->FastForwardPlayer(); }
    void FastRewindPlayer() { player_->FastRewindPlayer(); }
    void PausePlayer() { player_->PausePlayer(); }
    void StopPlayer() { player_->StopPlayer(); }
    int64_t PlayerFramePosition() const { return player_->PlayerFramePosition(); }
    void SetPlayerFramePosition(int64_t frame) { player_->SetPlayerFramePosition(frame); }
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
    void CancelOpen() { player_->CancelOpen(); }

signals:
    void OnOpenProgress(int percent);
    void OnPlayerOpened();
    void OnPlayerStateChanged(TPlayerState oldState, TPlayerState newState);
    void OnPlayerEndOfStream();
    void OnFrameProgress(qint64 frameNumber);
    void OnPlayerUpdateTrackbarPosition(qint64 frameNumber);
    void OnFrameCaptureCompleted(const QImage &frameBitmap, int bitmapWidth, int bitmapHeight, qint64 frameNumber,
                                 double frameTime, int destType, const QString &fileName, bool success, int frameId);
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

private:
    void ShowPicture();
    void WireView(VideoView *view, int videoWindow);
    void ShowOpening(bool opening);

    VideoPlayer *player_;
    VideoView *view_;
    OpenProgressOverlay *progress_;
    QTimer progressDelay_;
    QPointer<VideoView> fullScreen_;
};
