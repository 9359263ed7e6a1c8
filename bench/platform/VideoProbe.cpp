// video_probe [-threads T] [-cache gop|none] FILE info | seek N... | back N K | play
//   info  width, height, frame rate, frame count, codec
//   seek  one line "N <md5> <milliseconds>" per frame asked for
//   back  seeks to N, then steps back K times, a line per frame shown
//   play  decodes the whole file as fast as it can, prints frames per second
// The md5 is of the picture as rawvideo in the decoder's own pixel format, so
// frame N compares with line N - 1 of ffmpeg's framemd5 (passthrough).
#include "platform/video/VideoReader.h"

#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: video_probe [-threads T] [-cache gop|none] FILE info|seek N...|back N K|play\n");
    return 2;
}

void PrintFrame(const DecodedFrame &f, double ms)
{
    std::printf("%lld %s %.3f\n", static_cast<long long>(f.Number),
                f ? VideoReader::PictureMd5(f.Picture.get()).constData() : "-", ms);
}

} // namespace

int main(int argc, char **argv)
{
    int arg = 1;
    int threads = 0;
    CachingMode caching = CachingMode::Gop;   // as the player reads
    while (argc > arg + 1 && argv[arg][0] == '-') {
        const QByteArray option = argv[arg];
        if (option == "-threads")
            threads = std::atoi(argv[arg + 1]);
        else if (option == "-cache")
            caching = QByteArray(argv[arg + 1]) == "none" ? CachingMode::None : CachingMode::Gop;
        else
            return Usage();
        arg += 2;
    }
    if (argc - arg < 2)
        return Usage();
    const QString file = QString::fromLocal8Bit(argv[arg]);
    const QByteArray command = argv[arg + 1];
    QStringList rest;
    for (int i = arg + 2; i < argc; ++i)
        rest << QString::fromLocal8Bit(argv[i]);

    VideoReader reader;
    reader.SetDecoderThreads(threads);
    QString error;
    if (!reader.Open(file, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    reader.SetCachingMode(caching);
    const VideoInfo &info = reader.Info();
    QElapsedTimer timer;
    if (command == "info") {
        std::printf("width %d\nheight %d\nframerate %.11f\nframes %lld\ncodec %s\ninterlaced %s\n",
                    info.Width, info.Height, info.FrameRate, static_cast<long long>(info.FrameCount),
                    qPrintable(info.CodecName), info.Interlaced ? "yes" : "no");
    } else if (command == "keys") {
        // Not in the usage line: the keyframes the reader seeks from.
        std::printf("timed %s\nindex %s\n", reader.Index().Timed() ? "yes" : "no",
                    reader.IndexFromContainer() ? "sample table" : "scan");
        for (const KeyFrameEntry &k : reader.Index().KeyFrames())
            std::printf("key %lld pts %lld dts %lld pos %lld\n", static_cast<long long>(k.Number),
                        static_cast<long long>(k.Pts), static_cast<long long>(k.Dts),
                        static_cast<long long>(k.BytePos));
    } else if (command == "seek") {
        for (const QString &n : rest) {
            timer.start();
            const DecodedFrame f = reader.ReadFrame(n.toLongLong());
            PrintFrame(f, timer.nsecsElapsed() / 1e6);
        }
    } else if (command == "back" || command == "fwd") {
        // "fwd" is not in the usage line: forward steps after a seek, the
        // yardstick of "back".
        if (rest.size() != 2)
            return Usage();
        // The seek is timed before printing: an argument list would be free
        // to read the timer before the seek runs.
        timer.start();
        const DecodedFrame first = reader.ReadFrame(rest[0].toLongLong());
        PrintFrame(first, timer.nsecsElapsed() / 1e6);
        for (int k = rest[1].toInt(); k > 0; --k) {
            timer.start();
            const DecodedFrame f = command == "back" ? reader.ReadPrevious() : reader.ReadNext();
            PrintFrame(f, timer.nsecsElapsed() / 1e6);
        }
    } else if (command == "play") {
        reader.SetCachingMode(CachingMode::None);
        timer.start();
        int64_t frames = 0;
        DecodedFrame f = reader.ReadFrame(1);
        while (f) {
            ++frames;
            if (f.Number >= reader.Info().FrameCount)
                break;
            f = reader.ReadNext();
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf("frames %lld seconds %.3f fps %.1f\n", static_cast<long long>(frames), seconds,
                    seconds > 0 ? frames / seconds : 0.0);
    } else {
        return Usage();
    }
    return 0;
}
