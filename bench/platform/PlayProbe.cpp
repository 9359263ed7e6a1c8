// play_probe [-size WxH] FILE IN OUT
//
// Plays frames IN to OUT of FILE as a report's show plays a clip: through
// the player and its display (a TVideoEngine window WxH, 1920x1080 by
// default), from the in frame shown paused to the player's stop at the out
// frame. One line:
//   shown N/M    distinct frames painted of the clip's M
//   fps F        of them per second of wall time, run to the stop
//   clock X      wall time over the clip's own time (1.00 keeps pace)
//   first A last B   first and last frame painted after the run
//   paused P     the frame the player stands on at the end
// Exit status 0 when the clip ran to its out frame.
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

bool WaitFor(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QSize size(1920, 1080);
    if (args.size() >= 2 && args[0] == QLatin1String("-size")) {
        const QStringList wh = args[1].split(u'x');
        if (wh.size() == 2)
            size = QSize(wh[0].toInt(), wh[1].toInt());
        args = args.mid(2);
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: play_probe [-size WxH] FILE IN OUT\n");
        return 2;
    }
    const qint64 in = args[1].toLongLong(), out = args[2].toLongLong();
    TVideoEngine engine;
    engine.resize(size);
    engine.show();
    engine.SetPlayerFileName(args[0]);
    if (!engine.OpenPlayer()) {
        std::fprintf(stderr, "%s\n", qPrintable(engine.LastError()));
        return 1;
    }
    VideoPlayer *player = engine.Player();
    player->SetPlayingStop([out](int64_t) { return out; });
    engine.SetPlayerFramePosition(in);
    int paintedIn = 0;
    auto inLink = QObject::connect(engine.View(), &VideoView::Painted, &engine, [&] {
        if (player->ShownFrameNumber() == in)
            ++paintedIn;
    });
    if (!WaitFor([&] { return paintedIn > 0; }, 120000)) {
        std::fprintf(stderr, "the in frame never came\n");
        return 1;
    }
    QObject::disconnect(inLink);

    std::set<qint64> painted;
    qint64 first = 0, last = 0;
    QObject::connect(engine.View(), &VideoView::Painted, &engine, [&] {
        const qint64 n = player->ShownFrameNumber();
        if (!first)
            first = n;
        last = n;
        painted.insert(n);
    });
    QElapsedTimer wall;
    wall.start();
    engine.RunPlayer();
    const bool ended = WaitFor([&] { return player->PlayerState() == ps_Paused; }, 600000);
    const double seconds = wall.nsecsElapsed() / 1e9;
    // The stop frame's own paint.
    WaitFor([&] { return last == player->ShownFrameNumber(); }, 5000);
    const double clipSeconds = (out - in) / player->PlayerFrameRate();
    std::printf("shown %zu/%lld fps %.2f clock %.2f first %lld last %lld paused %lld\n", painted.size(),
                static_cast<long long>(out - in + 1), seconds > 0 ? painted.size() / seconds : 0.0,
                clipSeconds > 0 ? seconds / clipSeconds : 0.0, static_cast<long long>(first),
                static_cast<long long>(last), static_cast<long long>(player->PlayerFramePosition()));
    return ended && player->PlayerFramePosition() == out ? 0 : 1;
}
