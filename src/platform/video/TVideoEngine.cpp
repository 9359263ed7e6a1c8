#include "TVideoEngine.h"

#include "OpenProgressOverlay.h"
#include "VideoView.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
// A quicker open shows no progress: it would only flash.
constexpr int ProgressDelayMs = 300;
}

TVideoEngine::TVideoEngine(QWidget *parent)
    : QWidget(parent), player_(new VideoPlayer(this)), reencoder_(new ClipReencoder(this)),
      recorder_(new ScreenRecorder(this)), view_(new VideoView(this)),
      progress_(new OpenProgressOverlay(this))
{
    view_->setGeometry(rect());
    WireView(view_, 0);
    progress_->hide();
    progressDelay_.setParent(this);
    progressDelay_.setObjectName(QStringLiteral("OpenProgressDelay"));
    progressDelay_.setSingleShot(true);
    progressDelay_.setInterval(ProgressDelayMs);
    connect(&progressDelay_, &QTimer::timeout, this, [this] {
        progress_->PlaceIn(size());
        progress_->raise();
        progress_->show();
    });
    // Only the progress display takes input while a file opens, so that
    // OpenPlayer stays a plain call for the windows and can still be given up.
    player_->SetOpenInputWidget(progress_);
    connect(progress_, &OpenProgressOverlay::CancelClicked, player_, &VideoPlayer::CancelOpen);
    connect(player_, &VideoPlayer::OpeningChanged, this, &TVideoEngine::ShowOpening);
    connect(player_, &VideoPlayer::OnOpenProgress, progress_, &OpenProgressOverlay::SetPercent);
    connect(player_, &VideoPlayer::OnOpenProgress, this, &TVideoEngine::OnOpenProgress);
    connect(player_, &VideoPlayer::PictureChanged, this, &TVideoEngine::ShowPicture);
    connect(player_, &VideoPlayer::OnPlayerOpened, this, &TVideoEngine::OnPlayerOpened);
    connect(player_, &VideoPlayer::OnPlayerStateChanged, this, &TVideoEngine::OnPlayerStateChanged);
    connect(player_, &VideoPlayer::OnPlayerEndOfStream, this, &TVideoEngine::OnPlayerEndOfStream);
    connect(player_, &VideoPlayer::OnFrameProgress, this, &TVideoEngine::OnFrameProgress);
    connect(player_, &VideoPlayer::OnPlayerUpdateTrackbarPosition, this,
            &TVideoEngine::OnPlayerUpdateTrackbarPosition);
    connect(player_, &VideoPlayer::OnFrameCaptureCompleted, this, &TVideoEngine::OnFrameCaptureCompleted);
    connect(reencoder_, &ClipReencoder::OnReencodingStarted, this, &TVideoEngine::OnReencodingStarted);
    connect(reencoder_, &ClipReencoder::OnFrameProgress2, this, &TVideoEngine::OnFrameProgress2);
    connect(reencoder_, &ClipReencoder::OnReencodingCompleted, this,
            [this](const QString &source, bool success, const QString &destination) {
                if (!success)
                    failedRole_ = Role::Reencoder;
                emit OnReencodingCompleted(source, success, destination);
            });
    connect(recorder_, &ScreenRecorder::OnRecordingReadyToStart, this, &TVideoEngine::OnRecordingReadyToStart);
    connect(recorder_, &ScreenRecorder::OnRecordingStarted, this, &TVideoEngine::OnRecordingStarted);
    connect(recorder_, &ScreenRecorder::OnRecordingPaused, this, &TVideoEngine::OnRecordingPaused);
    connect(recorder_, &ScreenRecorder::OnRecordingCompleted, this, [this](const QString &fileName, bool success) {
        if (!success)
            failedRole_ = Role::Recorder;
        emit OnRecordingCompleted(fileName, success);
    });
}

bool TVideoEngine::StartRecording()
{
    const bool started = recorder_->StartRecording();
    if (!started)
        failedRole_ = Role::Recorder;
    return started;
}

bool TVideoEngine::OpenPlayer()
{
    const bool opened = player_->OpenPlayer();
    if (!opened)
        failedRole_ = Role::Player;
    return opened;
}

bool TVideoEngine::StartReencoding()
{
    reencoder_->SetOverlays(player_->Overlays());
    const bool started = reencoder_->StartReencoding();
    if (!started)
        failedRole_ = Role::Reencoder;
    return started;
}

QString TVideoEngine::LastError() const
{
    switch (failedRole_) {
    case Role::Reencoder: return reencoder_->LastError();
    case Role::Recorder: return recorder_->LastError();
    default: return player_->LastError();
    }
}

TVideoEngine::~TVideoEngine()
{
    delete fullScreen_;
}

void TVideoEngine::resizeEvent(QResizeEvent *)
{
    view_->setGeometry(rect());
    progress_->PlaceIn(size());
}

void TVideoEngine::ShowOpening(bool opening)
{
    progress_->SetPercent(-1);
    if (opening) {
        progressDelay_.start();
    } else {
        progressDelay_.stop();
        progress_->hide();
    }
}

void TVideoEngine::ShowPicture()
{
    // A hidden engine (the clips' re-encoder) shows nothing, so its player
    // composes nothing; it gets the picture when it is shown.
    const bool here = !isHidden();
    if (!here && !fullScreen_)
        return;
    // Any picture other than the one shown when the blank began is the one
    // the move was for (or a later one): it ends the blank.
    if (blank_ && (player_->PlayerState() == ps_Closed || player_->ShownFrameNumber() != blankedFrame_))
        blank_ = false;
    const QImage picture = blank_ ? QImage() : player_->ComposedPicture();
    if (here)
        view_->SetPicture(picture, player_->VideoDisplayAspect());
    if (fullScreen_)
        fullScreen_->SetPicture(picture, player_->VideoDisplayAspect());
}

void TVideoEngine::BlankUntilNextPicture()
{
    blank_ = true;
    blankedFrame_ = player_->ShownFrameNumber();
    ShowPicture();
}

void TVideoEngine::showEvent(QShowEvent *)
{
    ShowPicture();
}

void TVideoEngine::WireView(VideoView *view, int videoWindow)
{
    connect(view, &VideoView::MousePressed, this,
            [this, view, videoWindow](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at) {
                emit OnMouseDown(videoWindow, button, shift, at.x(), at.y());
                const QPoint v = view->ToVideo(at);
                emit OnMouseDown_Video(button, shift, v.x(), v.y());
            });
    connect(view, &VideoView::MouseMoved, this,
            [this, view, videoWindow](Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint at) {
                emit OnMouseMove(videoWindow, buttons, shift, at.x(), at.y());
                const QPoint v = view->ToVideo(at);
                emit OnMouseMove_Video(buttons, shift, v.x(), v.y());
            });
    connect(view, &VideoView::MouseReleased, this,
            [this, view, videoWindow](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at) {
                emit OnMouseUp(videoWindow, button, shift, at.x(), at.y());
                const QPoint v = view->ToVideo(at);
                emit OnMouseUp_Video(button, shift, v.x(), v.y());
            });
    connect(view, &VideoView::Clicked, this, &TVideoEngine::OnClick);
    connect(view, &VideoView::Wheeled, this, [this, videoWindow](bool up, QPoint at) {
        emit OnMouseWheel(videoWindow, up, at.x(), at.y());
    });
}

VideoView *TVideoEngine::FullScreenView() const
{
    return fullScreen_;
}

void TVideoEngine::SetDisplayFullScreen(int screen, bool on)
{
    if (!on) {
        delete fullScreen_;
        return;
    }
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    QScreen *target = screens.value(screen, screens.first());
    if (!fullScreen_) {
        fullScreen_ = new VideoView(nullptr);
        fullScreen_->setAttribute(Qt::WA_DeleteOnClose);
        fullScreen_->setWindowFlag(Qt::FramelessWindowHint);
        WireView(fullScreen_, 1);
        // Dropped before the view's destruction starts: the events it still
        // sends while going reach filters that ask for it.
        connect(fullScreen_, &VideoView::Destroying, this, [this] { fullScreen_ = nullptr; });
    }
    fullScreen_->setScreen(target);
    fullScreen_->setGeometry(target->geometry());
    fullScreen_->SetPicture(player_->ComposedPicture(), player_->VideoDisplayAspect());
    fullScreen_->showFullScreen();
}
