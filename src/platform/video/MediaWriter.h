#pragma once
// Writes one video file: a container with a picture stream and a sound
// stream, each through its encoder. The file is written under a temporary
// name beside its destination (FileWrites.h) and put in place only by
// Finish, so an earlier
// file of that name survives a failed or abandoned write and nobody ever
// sees half a file. Used from one thread at a time.
#include "EncoderCatalog.h"

#include <QString>

#include <cstdint>
#include <memory>

extern "C" {
#include <libavutil/rational.h>
}

struct AVCodec;
struct AVFrame;

struct VideoEncoding {
    const AVCodec *Codec = nullptr;
    int Width = 0;                    // of the pictures to write
    int Height = 0;
    int SourceFormat = -1;            // their AVPixelFormat: the encoder's closest format is chosen
    AVRational FrameRate {25, 1};
    AVRational SampleAspect {0, 1};   // 0: square pixels
    // Fixed quantiser on the MPEG scale, 1 (finest) to 31; encoders with
    // another quality scale take a setting of like quality.
    int Quantiser = 3;
    int Threads = 0;                  // 0: as many as the machine has
    // An encoder with no threads of its own that begins every group of
    // pictures afresh (the Windows Media and MS-MPEG-4 ones) is run this
    // many times at once, each instance encoding whole groups in turn; the
    // stream written is the one a single encoder makes. Other encoders use
    // their own threads (Threads) instead.
    int Encoders = 1;
};

struct AudioEncoding {
    const AVCodec *Codec = nullptr;
    int SampleRate = 0;               // of the samples to write
    int Channels = 0;
};

class MediaWriter
{
public:
    MediaWriter();
    ~MediaWriter();   // an unfinished file is abandoned
    MediaWriter(const MediaWriter &) = delete;
    MediaWriter &operator=(const MediaWriter &) = delete;

    // Starts the temporary file beside `path` through the program's one
    // write path; fails when its folder is missing or cannot be written, when
    // a link stands in the file's place (dangling or not) or leads its folder
    // out of the data folder, or when the file there may not be written.
    bool Open(const QString &path, TRecordingMethod method, QString *error);
    // The picture size the encoder takes is the source's, or, when the
    // encoder refuses that size, the nearest larger one it accepts (the
    // caller pads, never stretches). Sound keeps its rate and channels unless
    // the encoder refuses them; then it is resampled to what it takes.
    bool AddVideo(const VideoEncoding &video, QString *error);
    bool AddAudio(const AudioEncoding &audio, QString *error);
    bool Begin(QString *error);

    bool HasVideo() const;
    bool HasAudio() const;
    int PictureFormat() const;     // AVPixelFormat WriteVideo takes
    int PictureWidth() const;      // the encoded size, at least the source's
    int PictureHeight() const;
    QString VideoCodecName() const;

    // The next picture, in PictureFormat at the encoded size. Pictures are
    // timed one frame period apart from 0.
    bool WriteVideo(AVFrame *picture, QString *error);
    // Interleaved 16-bit samples at the source rate and channel count.
    bool WriteAudio(const int16_t *samples, int frames, QString *error);

    // Drains the encoders, ends the container and puts the file in place
    // of any earlier one.
    bool Finish(QString *error);
    // Drops the temporary file; an earlier file of the name stays as it was.
    void Abandon();
    // The system's error number (errno) of the file operation that made the
    // write fail, such as EACCES or EROFS for a folder that takes no file and
    // ENOSPC for a full disk; 0 when no file operation failed since Open.
    int SystemError() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
