#pragma once
// Feeds a file's sound to a sink from a thread of its own and tells how far
// playback has got, so that the pictures can follow the sound.
#include "AudioReader.h"
#include "AudioSink.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;

class AudioPump : public QObject
{
    Q_OBJECT
public:
    AudioPump(const QString &path, AudioSinkFactory factory);
    ~AudioPump() override;

    // Callable from any thread.
    void Start(double seconds);     // play from this time of the file's clock
    void Stop();
    void SetVolume(double linear);
    // The time of the file now being heard; NaN while nothing plays.
    double Clock() const { return clock_.load(); }
    qint64 FramesWritten() const { return written_.load(); }

private:
    void DoStart(double seconds);
    void DoStop();
    void Pump();

    QThread thread_;
    QString path_;
    AudioSinkFactory factory_;
    AudioReader reader_;
    std::unique_ptr<AudioSink> sink_;
    QTimer *timer_ = nullptr;
    double start_ = 0;
    bool drained_ = false;
    qint64 startWritten_ = 0;
    QByteArray pending_;
    std::atomic<double> clock_;
    std::atomic<qint64> written_ {0};
    std::atomic<double> volume_ {1.0};
};
