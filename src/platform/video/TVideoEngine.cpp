#include "TVideoEngine.h"

#include "EngineLog.h"
#include "OpenProgressOverlay.h"
#include "VideoView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {
// A quicker open shows no progress: it would only flash.
constexpr int ProgressDelayMs = 300;

// Returns once the display server has done what was sent to it before (a
// picture painted, for one), so that another client reading the screen
// from then on sees it. Nothing to wait for on other platforms.
void WaitForDisplayServer()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c))
        return;
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}
} // namespace

TVideoEngine::TVideoEngine(QWidget *parent)
    : QWidget(parent), player_(new VideoPlayer(this)), reencoder_(new ClipReencoder(this)),
      recorder_(new ScreenRecorder(this)), view_(new VideoView(this)),
      progress_(new OpenProgressOverlay(this))
{
    view_->setGeometry(rect());
    WireView(view_, 0);
    pendingLimit_.setParent(this);
    pendingLimit_.setSingleShot(true);
    pendingLimit_.setObjectName(QStringLiteral("ShownWaitLimit"));
    pendingLimit_.setInterval(ShownWaitLimitMs);
    connect(&pendingLimit_, &QTimer::timeout, this, [this] {
        // A player still decoding its way to the frame shows it late on a
        // busy machine, not never: played on meanwhile, the clip's first
        // frame would be left out of the screen and of the recording. The
        // wait goes on, within FrameWaitLimitMs for a frame that never comes.
        if (!pendingPainted_ && player_->PlayerState() != ps_Closed && player_->ShownFrameNumber() != pendingRun_
            && ++pendingExtensions_ * std::max(1, pendingLimit_.interval()) < FrameWaitLimitMs) {
            pendingLimit_.start();
            return;
        }
        WriteEngineLog(QStringLiteral("A clip's %1 waited in vain for its frame %2 to be %3; it goes on now")
                           .arg(pendingStart_ ? QStringLiteral("start") : QStringLiteral("end"))
                           .arg(pendingRun_)
                           .arg(pendingPainted_ ? QStringLiteral("recorded") : QStringLiteral("painted")));
        RunPendingStart();
    });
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

bool TVideoEngine::OpenPlayer(const std::function<void()> &meanwhile)
{
    const bool opened = player_->OpenPlayer(meanwhile);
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
    viewFrame_ = picture.isNull() ? 0 : player_->ShownFrameNumber();
    if (here)
        view_->SetPicture(picture, player_->VideoDisplayAspect());
    if (fullScreen_)
        fullScreen_->SetPicture(picture, player_->VideoDisplayAspect());
}

void TVideoEngine::RunPlayerOnceShown(ScreenRecorder *recorder)
{
    WhenShown(recorder, [this] {
        if (player_->PlayerState() != ps_Playing && player_->PlayerState() != ps_Closed)
            player_->RunPlayer();
    });
    pendingStart_ = pendingRun_ > 0;
}

void TVideoEngine::WhenShown(ScreenRecorder *recorder, std::function<void()> then)
{
    GiveUpPendingRun();
    if (player_->PlayerState() == ps_Closed)
        return;
    pendingRun_ = std::max<int64_t>(1, player_->PlayerFramePosition());
    pendingThen_ = std::move(then);
    pendingPainted_ = false;
    pendingRecorder_ = recorder;
    pendingExtensions_ = 0;
    pendingLimit_.start();
    // A display that holds the frame already paints it again: that paint
    // is the one known to come after this call.
    view_->update();
    if (fullScreen_)
        fullScreen_->update();
}

void TVideoEngine::Painted(int64_t frame)
{
    if (pendingRun_ == 0 || pendingPainted_ || frame != pendingRun_)
        return;
    // The paint reaches the screen as the window's painting ends: after that.
    pendingPainted_ = true;
    QMetaObject::invokeMethod(this, &TVideoEngine::PendingRunShown, Qt::QueuedConnection);
}

void TVideoEngine::PendingRunShown()
{
    if (pendingRun_ == 0)
        return;
    if (player_->PlayerState() == ps_Closed || player_->PlayerState() == ps_Playing) {
        GiveUpPendingRun();
        return;
    }
    WaitForDisplayServer();
    if (!pendingRecorder_) {
        RunPendingStart();
        return;
    }
    pendingNotice_ = connect(pendingRecorder_, &ScreenRecorder::OnScreenPictureTaken, this,
                             &TVideoEngine::RunPendingStart, Qt::SingleShotConnection);
    // The recorder gets a wait of its own once the frame is on the screen.
    pendingLimit_.start();
    pendingRecorder_->NoticeNextPicture();
}

void TVideoEngine::RunPendingStart()
{
    if (pendingRun_ == 0)
        return;
    const std::function<void()> then = std::move(pendingThen_);
    GiveUpPendingRun();
    if (then)
        then();
}

void TVideoEngine::GiveUpPendingRun()
{
    pendingRun_ = 0;
    pendingStart_ = false;
    pendingThen_ = nullptr;
    pendingPainted_ = false;
    pendingRecorder_ = nullptr;
    pendingLimit_.stop();
    disconnect(pendingNotice_);
}

void TVideoEngine::hideEvent(QHideEvent *)
{
    // Hidden, the frame cannot come on screen here.
    if (!fullScreen_)
        GiveUpPendingRun();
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
    connect(view, &VideoView::Painted, this, [this, view] {
        // A display shows the frame only while it holds that frame's picture.
        if (!view->Picture().isNull())
            Painted(viewFrame_);
    });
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
