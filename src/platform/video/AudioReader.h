#pragma once
// The sound track of a video file, decoded and resampled (libswresample) to
// 16-bit interleaved samples at the rate the sink asks for.
#include <QByteArray>
#include <QString>

struct AVFormatContext;
struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwrContext;

class AudioReader
{
public:
    AudioReader() = default;
    ~AudioReader();
    AudioReader(const AudioReader &) = delete;
    AudioReader &operator=(const AudioReader &) = delete;

    // sampleRate or channels 0: the track's own.
    bool Open(const QString &path, int sampleRate, int channels, QString *error = nullptr);
    void Close();
    bool IsOpen() const { return format_ != nullptr; }
    int SampleRate() const { return rate_; }
    int Channels() const { return channels_; }

    // The next samples read start at this time, in seconds of the file's
    // own clock (the time base the video timestamps use too); silence stands
    // in for any time before the track's first sample.
    bool Seek(double seconds);
    // Appends up to maxFrames sample frames; 0 at the end of the track.
    int Read(QByteArray &out, int maxFrames);

private:
    bool DecodeMore();

    AVFormatContext *format_ = nullptr;
    AVCodecContext *decoder_ = nullptr;
    AVPacket *packet_ = nullptr;
    AVFrame *frame_ = nullptr;
    SwrContext *swr_ = nullptr;
    int stream_ = -1;
    int rate_ = 0;
    int channels_ = 0;
    double target_ = 0;         // samples before this time are dropped
    bool dropping_ = false;
    bool ended_ = false;
    bool flushing_ = false;
    QByteArray ready_;          // resampled, not yet read
};
