// record_probe OUT SECONDS [--audio] [--native] [--no-cursor]
//   Records the screen of $DISPLAY (Qt's xcb platform) for SECONDS into OUT
//   through the screen recorder, with sound from the capture device when
//   asked. Prints "pictures N seconds S cpu C repeated R dropped D": the
//   pictures in the file, the recorded time, the processor seconds this
//   process spent meanwhile, and the pictures that stand in for late ones
//   and that were left out.
#include "platform/video/ScreenRecorder.h"
#include "platform/video/VideoReader.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

#include <sys/resource.h>

namespace {

double CpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: record_probe OUT SECONDS [--audio] [--native] [--no-cursor]\n");
        return 2;
    }
    ScreenRecorder recorder;
    recorder.SetRecordingFileName(args[0]);
    recorder.SetAudioRecording(args.contains("--audio"));
    recorder.SetRecordingInNativeFormat(args.contains("--native"));
    recorder.SetScreenRecordingWithCursor(!args.contains("--no-cursor"));
    const int ms = int(args[1].toDouble() * 1000);
    QEventLoop loop;
    bool success = false;
    double cpuAtStart = 0;
    QObject::connect(&recorder, &ScreenRecorder::OnRecordingStarted, [&] {
        cpuAtStart = CpuSeconds();
        QTimer::singleShot(ms, Qt::PreciseTimer, &recorder, &ScreenRecorder::StopRecording);
    });
    QObject::connect(&recorder, &ScreenRecorder::OnRecordingCompleted, [&](const QString &, bool ok) {
        success = ok;
        loop.quit();
    });
    if (!recorder.StartRecording()) {
        std::fprintf(stderr, "%s\n", qPrintable(recorder.LastError()));
        return 1;
    }
    loop.exec();
    const double cpu = CpuSeconds() - cpuAtStart;
    if (!success) {
        std::fprintf(stderr, "%s\n", qPrintable(recorder.LastError()));
        return 1;
    }
    VideoReader reader;
    if (!reader.Open(args[0]))
        return 1;
    const RecordingStatistics &s = recorder.LastStatistics();
    std::printf("pictures %lld seconds %.3f cpu %.3f repeated %lld dropped %lld behind %.3f\n",
                static_cast<long long>(reader.Info().FrameCount), s.Seconds, cpu,
                static_cast<long long>(s.Repeated), static_cast<long long>(s.Dropped), s.Behind);
    return 0;
}
