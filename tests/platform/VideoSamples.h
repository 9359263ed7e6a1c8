#pragma once
// Small test videos, made with the ffmpeg tool on first use and kept in the
// build folder (under a lock, so parallel test processes make each only once),
// with ffmpeg's own md5 of every decoded picture as the reference.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

struct VideoSample {
    const char *Name;
    const char *Args;   // ffmpeg arguments between the inputs and the output name
    bool Audio;
};

inline void PrintTo(const VideoSample &sample, std::ostream *out)
{
    *out << sample.Name;
}

// 320x240 testsrc2 at 25 frames per second.
inline const std::vector<VideoSample> &VideoSamples()
{
    static const std::vector<VideoSample> samples = {
        {"h264_bframes.mp4", "-t 4 -c:v libx264 -g 12 -bf 3 -pix_fmt yuv420p", false},
        {"camera.ts", "-t 4 -c:v libx264 -g 15 -bf 2 -pix_fmt yuv420p -f mpegts", false},
        {"mjpeg.avi", "-t 3 -c:v mjpeg -q:v 6", false},
        {"wmv2.asf", "-t 3 -c:v wmv2 -g 10", false},
        {"mpeg4.mov", "-t 3 -c:v mpeg4 -g 12 -bf 2", false},
        // AVI keeps a pts only on B-frames, and none at all for H.264.
        {"xvid_bframes.avi", "-t 3 -c:v mpeg4 -vtag XVID -g 12 -bf 2", false},
        {"h264_bframes.avi", "-t 4 -c:v libx264 -g 12 -bf 3 -pix_fmt yuv420p", false},
        // DVD-style program stream: open GOPs, many pictures without a pts.
        {"interlaced_mpeg2.vob", "-t 3 -c:v mpeg2video -flags +ildct+ilme -top 1 -g 12 -bf 2 -f vob", false},
        {"vfr.mkv", "-t 4 -vf setpts=PTS+if(gt(N\\,30)\\,0.02*(N-30)/TB\\,0) -fps_mode vfr -c:v libx264 -g 10 -bf 2",
         false},
        {"open_gop.mp4", "-t 4 -c:v libx264 -g 12 -bf 3 -x264-params open-gop=1 -pix_fmt yuv420p", false},
        {"vfr.mp4", "-t 4 -vf setpts=PTS+if(gt(N\\,30)\\,0.02*(N-30)/TB\\,0) -fps_mode vfr -c:v libx264 -g 10", false},
        {"with_audio.mp4", "-t 3 -c:v libx264 -g 12 -pix_fmt yuv420p -c:a aac -shortest", true},
        {"wmv2_wma.asf", "-t 3 -c:v wmv2 -g 10 -c:a wmav2 -shortest", true},
    };
    return samples;
}

inline QString SampleFolder()
{
    return QStringLiteral(LUMORA_BINARY_DIR "/tests/video-samples/");
}

inline bool RunFfmpeg(const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-nostdin", "-y"} + args);
    if (!p.waitForFinished(60000))
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Path of the sample, made when missing; empty when ffmpeg failed.
inline QString SamplePath(const VideoSample &sample)
{
    QDir().mkpath(SampleFolder());
    const QString path = SampleFolder() + sample.Name;
    QLockFile lock(path + ".lock");
    lock.setStaleLockTime(120000);
    lock.lock();
    if (QFile::exists(path) && QFile::exists(path + ".md5"))
        return path;
    const QString temp = SampleFolder() + "making_" + sample.Name;
    QStringList args{"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25"};
    if (sample.Audio)
        args << "-f" << "lavfi" << "-i" << "sine=frequency=440:sample_rate=44100";
    args << QString::fromLatin1(sample.Args).split(' ') << temp;
    QByteArray md5;
    if (!RunFfmpeg(args)
        || !RunFfmpeg({"-i", temp, "-map", "0:v", "-fps_mode", "passthrough", "-f", "framemd5", "-"}, &md5))
        return {};
    QFile list(path + ".md5");
    if (!list.open(QIODevice::WriteOnly) || list.write(md5) != md5.size())
        return {};
    list.close();
    QFile::remove(path);
    QFile::rename(temp, path);
    return path;
}

inline QString SamplePath(const char *name)
{
    for (const VideoSample &s : VideoSamples())
        if (QByteArray(s.Name) == name)
            return SamplePath(s);
    return {};
}

// A camera stream of a minute in tiny pictures: its open reads 1500 packets,
// enough to report progress and to be stopped midway, still quickly.
inline QString LongCameraSamplePath()
{
    static const VideoSample sample {
        "long_camera.ts", "-t 60 -vf scale=96:64 -c:v libx264 -preset ultrafast -g 25 -f mpegts", false};
    return SamplePath(sample);
}

// GOPs of 100 frames with B-frames, 300 frames: stepping back through one
// decodes it again stretch by stretch.
inline QString LongGopSamplePath()
{
    static const VideoSample sample {
        "long_gop.mp4", "-t 12 -c:v libx264 -g 100 -keyint_min 100 -sc_threshold 0 -bf 3 -pix_fmt yuv420p", false};
    return SamplePath(sample);
}

// Full HD pictures, 100 frames in GOPs of 50: memory and decoding take long
// enough at this size for what runs beside them to show.
inline QString FullHdSamplePath()
{
    static const VideoSample sample {"full_hd.mp4",
                                     "-t 4 -vf scale=1920:1080 -c:v libx264 -preset ultrafast -g 50 -keyint_min 50 "
                                     "-sc_threshold 0 -bf 2 -pix_fmt yuv420p",
                                     false};
    return SamplePath(sample);
}

inline bool StrictlyIncreasing(const QList<int> &values)
{
    return std::adjacent_find(values.begin(), values.end(), std::greater_equal<int>()) == values.end();
}

// ffmpeg's md5 of each picture: element n - 1 is frame n.
inline QStringList ReferenceMd5(const QString &samplePath)
{
    QFile f(samplePath + ".md5");
    QStringList md5;
    if (!f.open(QIODevice::ReadOnly))
        return md5;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        md5 << QString::fromLatin1(line.split(',').last().trimmed());
    }
    return md5;
}

// Runs the event loop until cond holds or the time is up.
inline bool WaitFor(const std::function<bool()> &cond, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}
