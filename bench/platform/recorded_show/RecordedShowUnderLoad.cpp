// A recorded show of three clips, for measuring by hand what the recording
// holds on a loaded machine (not part of the suite; see README.txt).
// The whole 1920x1080 screen is recorded while a white slide stands for 1.5 s,
// then three times: a clip is opened at frame 20, played to its stop at 70
// (started and left as the show does, once its first and last frames are in
// the recording), held 0.6 s, and the slide shown again for 1 s.
// Usage: RecordedShowUnderLoad <recording.wmv | -> <clip>
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/ScreenRecorder.h"
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <cstdio>
static void wait(int ms) { QEventLoop l; QTimer::singleShot(ms, &l, &QEventLoop::quit); l.exec(); }
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStackedWidget stack;
    stack.setWindowFlags(Qt::FramelessWindowHint);
    auto *slide = new QLabel("SLIDE");
    slide->setAutoFillBackground(true);
    slide->setStyleSheet("background: white; color: white;");
    auto *engine = new TVideoEngine;
    stack.addWidget(slide);
    stack.addWidget(engine);
    stack.setGeometry(0, 0, 1920, 1080);
    stack.show();
    wait(1000);
    ScreenRecorder *rec = engine->Recorder();
    rec->SetAudioRecording(false);
    rec->SetRecordingRegion(QRect(0, 0, 1920, 1080));
    rec->SetRecordingFileName(argv[1]);
    bool done = false;
    QObject::connect(rec, &ScreenRecorder::OnRecordingCompleted, [&](const QString &, bool ok) { done = true; std::printf("completed %d %s\n", ok, qPrintable(rec->LastError())); });
    const bool none = QString(argv[1]) == "-";   // no recording: the show alone
    if (none)
        done = true;
    if (!none && !rec->StartRecording()) { std::printf("no start %s\n", qPrintable(rec->LastError())); return 1; }
    wait(1500);
    VideoPlayer *p = engine->Player();
    for (int c = 0; c < 3; ++c) {
        p->SetPlayerFileName(argv[2]);
        if (!engine->OpenPlayer()) { std::printf("open fail\n"); return 1; }
        while (p->IsOpening()) wait(10);
        p->SetPlayerFramePosition(20);
        wait(300);
        p->SetPlayingStop([](int64_t) { return int64_t(70); });
        stack.setCurrentWidget(engine);
        // As the show does: the clip runs once its first frame is on the
        // screen and in the recording, and what follows its last frame
        // comes once that one is.
        engine->RunPlayerOnceShown(none ? nullptr : rec);
        while (p->PlayerState() != ps_Playing && p->PlayerFramePosition() < 70) wait(10);
        while (p->PlayerState() == ps_Playing) wait(10);
        bool shown = false;
        engine->WhenShown(none ? nullptr : rec, [&] { shown = true; });
        while (!shown) wait(10);
        std::printf("clip %d stopped at %lld\n", c, (long long)p->PlayerFramePosition());
        wait(600);
        stack.setCurrentWidget(slide);
        engine->ClosePlayer();
        wait(1000);
    }
    if (!none)
        rec->StopRecording();
    while (!done) wait(20);
    const auto &s = rec->LastStatistics();
    std::printf("pictures %lld repeated %lld dropped %lld behind %.3f\n", (long long)s.Pictures, (long long)s.Repeated, (long long)s.Dropped, s.Behind);
    return 0;
}
