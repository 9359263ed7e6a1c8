// clip_probe [-threads T] SRC OUT FIRST LAST [--no-audio] [--overlay PNG] [--text TEXT]
//            [--video-compressor NAME] [--audio-compressor NAME]
//   Re-encodes frames FIRST..LAST of SRC into OUT through the clip
//   re-encoder (".avi" writes AVI, anything else ASF/WMV), with an image
//   overlay in the top-left corner and a text overlay below it on every
//   picture when asked, and with an encoder of the compressor lists in
//   place of the container's default when named. Prints "frames N seconds S fps F" on
//   success; on failure prints the error and exits with 1.
#include "platform/video/ClipReencoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: clip_probe [-threads T] SRC OUT FIRST LAST [--no-audio] [--overlay PNG] "
                         "[--text TEXT] [--video-compressor NAME] [--audio-compressor NAME]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Text overlays need fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int threads = 0;
    if (args.size() >= 2 && args[0] == "-threads") {
        threads = args[1].toInt();
        args = args.mid(2);
    }
    if (args.size() < 4)
        return Usage();
    ClipReencoder encoder;
    encoder.SetThreads(threads);
    encoder.SetReencoding_SourceVideoClip(args[0]);
    encoder.SetReencoding_NewVideoClip(args[1]);
    encoder.SetReencoding_StartFrame(args[2].toLongLong());
    encoder.SetReencoding_StopFrame(args[3].toLongLong());
    encoder.SetReencoding_Method(QFileInfo(args[1]).suffix().compare("avi", Qt::CaseInsensitive) == 0 ? rm_AVI
                                                                                                     : rm_ASF);
    OverlaySet overlays;
    for (int i = 4; i < args.size(); ++i) {
        if (args[i] == "--no-audio") {
            encoder.SetReencoding_IncludeAudioStream(false);
        } else if (args[i] == "--overlay" && i + 1 < args.size()) {
            ImageOverlaySlot &slot = overlays.Images[11];
            slot.Picture = QImage(args[++i]);
            if (slot.Picture.isNull()) {
                std::fprintf(stderr, "cannot read the picture %s\n", qPrintable(args[i]));
                return 1;
            }
            slot.Enabled = true;
            slot.Left = slot.Top = 10;
        } else if (args[i] == "--text" && i + 1 < args.size()) {
            overlays.Text.Enabled = true;
            overlays.Text.String = args[++i];
            overlays.Text.Font.setPixelSize(36);
            overlays.Text.Font.setBold(true);
            overlays.Text.Shadow = true;
            overlays.Text.Left = 20;
            overlays.Text.Top = 80;
        } else if ((args[i] == "--video-compressor" || args[i] == "--audio-compressor") && i + 1 < args.size()) {
            const bool video = args[i] == "--video-compressor";
            const auto &list = video ? VideoCompressorList() : AudioCompressorList();
            const QString name = args[++i];
            const auto it = std::find_if(list.begin(), list.end(), [&](const CompressorEntry &e) { return e.Name == name; });
            if (it == list.end()) {
                std::fprintf(stderr, "no compressor %s in the list\n", qPrintable(name));
                return 1;
            }
            const int index = int(it - list.begin());
            if (video) {
                encoder.SetReencoding_UseVideoCompressor(true);
                encoder.SetVideoCompressor(index);
            } else {
                encoder.SetReencoding_UseAudioCompressor(true);
                encoder.SetAudioCompressor(index);
            }
        } else {
            return Usage();
        }
    }
    encoder.SetOverlays(overlays);

    QEventLoop loop;
    bool success = false;
    QElapsedTimer timer;
    long long frames = 0;
    QObject::connect(&encoder, &ClipReencoder::OnReencodingStarted, [&] { timer.start(); });
    QObject::connect(&encoder, &ClipReencoder::OnFrameProgress2, [&](qint64 position, qint64) { frames = position + 1; });
    QObject::connect(&encoder, &ClipReencoder::OnReencodingCompleted, [&](const QString &, bool ok, const QString &) {
        success = ok;
        loop.quit();
    });
    QElapsedTimer total;
    total.start();
    encoder.StartReencoding();
    loop.exec();
    if (!success) {
        std::fprintf(stderr, "%s\n", qPrintable(encoder.LastError()));
        return 1;
    }
    const double seconds = (timer.isValid() ? timer.nsecsElapsed() : total.nsecsElapsed()) / 1e9;
    std::printf("frames %lld seconds %.3f fps %.2f\n", frames, seconds, frames / seconds);
    return 0;
}
