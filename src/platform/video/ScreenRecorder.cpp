#include "ScreenRecorder.h"

#include "EncoderPictures.h"
#include "EngineLog.h"
#include "MediaWriter.h"
#include "WorkQueue.h"
#include "platform/SafeNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <chrono>
#include <deque>
#include <cmath>
#include <mutex>
#include <thread>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ModerateQuantiser = 4;
constexpr int FinestQuantiser = 1;
// A second of pictures may wait for the encoder; beyond that the oldest
// give way (their times are filled by the picture before).
constexpr size_t PictureBacklog = 25;
constexpr size_t GrabbedBacklog = 3;
constexpr size_t SoundBacklog = 2000;

struct Picture {
    FramePtr Frame;
    Clock::time_point At;
};

struct Chunk {
    QByteArray Samples;
    Clock::time_point At;
};

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

struct ScreenRecorder::Session {
    uint64_t Serial = 0;
    QString File;
    std::unique_ptr<ScreenSource> Screen;
    std::unique_ptr<SoundSource> Sound;
    int SoundRate = 0;
    int SoundChannels = 0;
    MediaWriter Writer;
    WorkQueue<Picture> Grabbed {GrabbedBacklog};
    WorkQueue<Picture> Pictures {PictureBacklog};
    WorkQueue<Chunk> Chunks {SoundBacklog};
    std::atomic<bool> Stopping {false};
    std::atomic<int64_t> StopAt {-1};   // nanoseconds after Start
    Clock::time_point Start;
    bool Started = false;
    std::mutex Lock;
    QString ScreenError;                // under Lock
    std::atomic<int64_t> Overflowed {0};
    RecordingStatistics Statistics;     // the encoding thread's
    std::thread ScreenThread, ConvertThread, SoundThread, EncodeThread;

    ~Session()
    {
        RequestStop();
        Grabbed.Close();
        Pictures.Close();
        Chunks.Close();
        Join();
    }

    void RequestStop()
    {
        int64_t none = -1;
        StopAt.compare_exchange_strong(none, (Clock::now() - Start).count());
        Stopping = true;
    }

    void Join()
    {
        for (std::thread *t : {&ScreenThread, &ConvertThread, &SoundThread, &EncodeThread})
            if (t->joinable())
                t->join();
    }

    // The screen is read on a thread of its own, at its pace; pictures are
    // converted for the encoder on another, and encoded on a third. A
    // converter that falls behind gets only the newest pictures, so the
    // screen's buffers go back to the capture at once.
    void CaptureScreen()
    {
        while (!Stopping) {
            QString error;
            FramePtr picture = Screen->Read(&error);
            const Clock::time_point at = Clock::now();
            if (!picture) {
                {
                    std::lock_guard lock(Lock);
                    ScreenError = error;
                }
                RequestStop();
                break;
            }
            bool dropped = false;
            Grabbed.PushDroppingOldest({std::move(picture), at}, &dropped);
            Overflowed += dropped ? 1 : 0;
        }
        Grabbed.Close();
    }

    void ConvertPictures()
    {
        EncoderPictures maker;
        maker.SetTarget(Writer.PictureFormat(), Writer.PictureWidth(), Writer.PictureHeight());
        Picture picture;
        while (Grabbed.Pop(picture)) {
            QString error;
            picture.Frame = maker.Make(picture.Frame.get(), nullptr, &error);
            if (!picture.Frame) {
                {
                    std::lock_guard lock(Lock);
                    ScreenError = error;
                }
                RequestStop();
                break;
            }
            bool dropped = false;
            Pictures.PushDroppingOldest(std::move(picture), &dropped);
            Overflowed += dropped ? 1 : 0;
        }
        Grabbed.Close();
        Pictures.Close();
    }

    void CaptureSound()
    {
        while (!Stopping) {
            Chunk chunk;
            QString error;
            if (!Sound->Read(chunk.Samples, &error)) {
                WriteEngineLog(QStringLiteral("Screen recording: the sound stopped (%1); the rest is silent").arg(error));
                break;
            }
            chunk.At = Clock::now();
            Chunks.PushDroppingOldest(std::move(chunk));
        }
        Chunks.Close();
    }

    bool Encode(QString *error);
};

bool ScreenRecorder::Session::Encode(QString *error)
{
    const double rate = ScreenRecorder::PicturesPerSecond;
    int64_t next = 0;   // pictures written
    FramePtr last;
    auto writePicture = [&](const FramePtr &picture) {
        AVFrame *copy = av_frame_clone(picture.get());
        const bool ok = copy && Writer.WriteVideo(copy, error);
        av_frame_free(&copy);
        ++next;
        Statistics.Repeated += picture == last ? 1 : 0;
        return ok;
    };

    // Sound follows the same clock. A chunk arrives some time after it was
    // heard, and how long after varies with the load; the least delay seen
    // over the last seconds tells where the device's samples stand on the
    // clock. The samples are written one after the other; only when they
    // drift from that place by more than a picture period (a device clock
    // running apart, samples the device lost) does silence fill the gap or
    // a chunk lose its start.
    const bool withSound = Sound && Writer.HasAudio();
    const int64_t tolerance = SoundRate * 3 / PicturesPerSecond / 2;
    constexpr double OffsetWindow = 3.0;   // seconds
    int64_t soundWritten = 0;
    int64_t delivered = 0;                 // samples the device gave
    std::deque<std::pair<double, double>> offsets;   // arrival, arrival - delivered time
    QByteArray silence;
    auto writeSilence = [&](int64_t frames) {
        while (frames > 0) {
            const int n = int(std::min<int64_t>(frames, 4096));
            silence.fill(0, n * SoundChannels * 2);
            if (!Writer.WriteAudio(reinterpret_cast<const int16_t *>(silence.constData()), n, error))
                return false;
            soundWritten += n;
            frames -= n;
        }
        return true;
    };
    auto writeChunk = [&](const Chunk &chunk, int64_t limit) {
        const int bytesPerFrame = SoundChannels * 2;
        const int64_t frames = chunk.Samples.size() / bytesPerFrame;
        const double arrival = Seconds(chunk.At - Start);
        const bool first = delivered == 0;
        delivered += frames;
        offsets.emplace_back(arrival, arrival - double(delivered) / SoundRate);
        while (offsets.size() > 1 && offsets.front().first < arrival - OffsetWindow)
            offsets.pop_front();
        double least = offsets.front().second;
        for (const auto &o : offsets)
            least = std::min(least, o.second);
        // Where this chunk's first sample belongs in the file.
        const int64_t place = delivered - frames + std::llround(least * SoundRate);
        const int64_t gap = place - soundWritten;
        int64_t skip = 0;
        if (gap > (first ? 0 : tolerance)) {
            if (!writeSilence(std::min(gap, limit - soundWritten)))
                return false;
        } else if (gap < (first ? 0 : -tolerance)) {
            skip = std::min(-gap, frames);
        }
        const int64_t take = std::min(frames - skip, limit - soundWritten);
        if (take <= 0)
            return true;
        soundWritten += take;
        return Writer.WriteAudio(reinterpret_cast<const int16_t *>(chunk.Samples.constData() + skip * bytesPerFrame),
                                 int(take), error);
    };
    constexpr int64_t NoLimit = INT64_MAX / 2;

    // Each picture takes the next time of the file unless the clock says it
    // is more than half a picture period early (dropped) or a whole period
    // late (the picture before stands in meanwhile): a steady screen fills
    // every time once, whatever its phase against the clock.
    Picture picture;
    while (Pictures.Pop(picture)) {
        const int64_t stopAt = StopAt;
        const int64_t limit = stopAt >= 0 ? std::llround(Seconds(Clock::duration(stopAt)) * rate) : INT64_MAX;
        const double ideal = Seconds(picture.At - Start) * rate;
        if ((stopAt >= 0 && (picture.At - Start).count() > stopAt) || next >= limit || ideal < double(next) - 0.5) {
            ++Statistics.Dropped;
            continue;
        }
        const FramePtr &converted = picture.Frame;
        while (double(next) + 1.0 < ideal && next + 1 < limit)
            if (!writePicture(last ? last : converted))
                return false;
        if (!writePicture(converted))
            return false;
        last = converted;
        Chunk chunk;
        while (withSound && Chunks.TryPop(chunk))
            if (!writeChunk(chunk, NoLimit))
                return false;
    }
    // Everything up to the stop, in real time.
    const double length = Seconds(Clock::duration(std::max<int64_t>(StopAt, 0)));
    Statistics.Seconds = length;
    const int64_t pictures = std::llround(length * rate);
    while (last && next < pictures)
        if (!writePicture(last))
            return false;
    if (withSound) {
        const int64_t samples = std::llround(length * SoundRate);
        Chunk chunk;
        while (Chunks.Pop(chunk))
            if (!writeChunk(chunk, samples))
                return false;
        if (soundWritten < samples && !writeSilence(samples - soundWritten))
            return false;
    }
    Statistics.Pictures = next;
    Statistics.Dropped += Overflowed;
    if (next == 0) {
        std::lock_guard lock(Lock);
        *error = ScreenError.isEmpty() ? QStringLiteral("No picture of the screen was recorded") : ScreenError;
        return false;
    }
    return Writer.Finish(error);
}

ScreenRecorder::ScreenRecorder(QObject *parent) : QObject(parent)
{
    // Quitting while recording keeps what was recorded.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ScreenRecorder::EndSession);
}

ScreenRecorder::~ScreenRecorder()
{
    EndSession();
}

bool ScreenRecorder::IsPrepared() const
{
    return session_ && !session_->Started;
}

bool ScreenRecorder::IsRecording() const
{
    return session_ && session_->Started && !session_->Stopping;
}

void ScreenRecorder::Fail(const QString &error)
{
    lastError_ = error;
    const QString file = file_;
    QMetaObject::invokeMethod(this, [this, file] { emit OnRecordingCompleted(file, false); }, Qt::QueuedConnection);
}

QString ScreenRecorder::FileNameFor(const QDateTime &start) const
{
    if (!fileName_.isEmpty())
        return NormalizeStoredPath(fileName_);
    QString folder = NormalizeStoredPath(storagePath_);
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
    }
    const QDir dir(folder);
    const QString extension = method_ == rm_AVI ? QStringLiteral(".avi") : QStringLiteral(".wmv");
    if (!dateFormat_.isEmpty()) {
        const QString name = prefix_ + FormatDelphiDateTime(dateFormat_, start) + suffix_ + extension;
        return IsValidPathName(name) ? dir.filePath(name) : QString();
    }
    for (int k = 1;; ++k) {
        const QString name = prefix_ + QString::number(k).rightJustified(std::max(1, minDigits_), '0') + suffix_ + extension;
        if (!IsValidPathName(name))
            return {};
        if (!QFileInfo::exists(dir.filePath(name)))
            return dir.filePath(name);
    }
}

bool ScreenRecorder::StartRecording()
{
    if (session_ && session_->Started) {
        lastError_ = session_->Stopping ? QStringLiteral("The last recording is still being completed")
                                                              : QStringLiteral("A recording is already running");
        return false;
    }
    session_.reset();   // a prepared one is given up for the new one
    lastError_.clear();
    file_ = FileNameFor(QDateTime::currentDateTime());
    if (file_.isEmpty()) {
        Fail(QStringLiteral("The automatic file-name settings (\"%1\", \"%2\") make no valid file name")
                 .arg(prefix_, suffix_));
        return false;
    }
    if (!QFileInfo(file_).dir().exists()) {
        Fail(QStringLiteral("The folder \"%1\" does not exist").arg(QDir::toNativeSeparators(QFileInfo(file_).absolutePath())));
        return false;
    }
    QRect region = region_;
    if (region.isEmpty()) {
        const QList<QScreen *> screens = QGuiApplication::screens();
        QScreen *screen = screens.value(screen_, QGuiApplication::primaryScreen());
        if (!screen) {
            Fail(QStringLiteral("There is no screen to record"));
            return false;
        }
        const qreal ratio = screen->devicePixelRatio();
        const QRect g = screen->geometry();
        region = QRect(qRound(g.x() * ratio), qRound(g.y() * ratio), qRound(g.width() * ratio),
                       qRound(g.height() * ratio));
    }
    auto session = std::make_unique<Session>();
    session->Serial = ++serial_;
    session->File = file_;
    session->Screen = screenFactory_ ? screenFactory_() : MakeX11ScreenSource();
    QString error;
    if (!session->Screen || !session->Screen->Open(region, PicturesPerSecond, cursor_, &error)) {
        Fail(error.isEmpty() ? QStringLiteral("The screen cannot be recorded") : error);
        return false;
    }
    if (audio_) {
        session->Sound = soundFactory_ ? soundFactory_() : MakeDeviceSoundSource();
        if (!session->Sound
            || !session->Sound->Open(&session->SoundRate, &session->SoundChannels, &error)) {
            WriteEngineLog(QStringLiteral("Screen recording without sound: %1").arg(error));
            session->Sound.reset();
        }
    }
    const bool native = native_;
    VideoEncoding video;
    video.Codec = ChooseVideoEncoder(method_, false, -1, &error);
    video.Width = region.width();
    video.Height = region.height();
    video.FrameRate = {PicturesPerSecond, 1};
    video.Quantiser = native ? FinestQuantiser : ModerateQuantiser;
    bool ok = video.Codec && session->Writer.Open(file_, method_, &error) && session->Writer.AddVideo(video, &error);
    if (ok && session->Sound) {
        AudioEncoding audio{ChooseAudioEncoder(method_, false, -1, &error), session->SoundRate, session->SoundChannels};
        ok = audio.Codec && session->Writer.AddAudio(audio, &error);
    }
    ok = ok && session->Writer.Begin(&error);
    if (!ok) {
        Fail(error);
        return false;
    }
    session_ = std::move(session);
    if (waits_) {
        const uint64_t serial = session_->Serial;
        QMetaObject::invokeMethod(
            this,
            [this, serial] {
                if (session_ && session_->Serial == serial && !session_->Started)
                    emit OnRecordingReadyToStart();
            },
            Qt::QueuedConnection);
        return true;
    }
    return StartPreparedRecording();
}

bool ScreenRecorder::StartPreparedRecording()
{
    if (!session_ || session_->Started) {
        lastError_ = QStringLiteral("No recording is prepared");
        return false;
    }
    Session *s = session_.get();
    const uint64_t serial = s->Serial;
    s->Start = Clock::now();
    s->Started = true;
    s->ScreenThread = std::thread([s] { s->CaptureScreen(); });
    s->ConvertThread = std::thread([s] { s->ConvertPictures(); });
    if (s->Sound)
        s->SoundThread = std::thread([s] { s->CaptureSound(); });
    s->EncodeThread = std::thread([this, s, serial] {
        QString error;
        const bool ok = s->Encode(&error);
        if (!ok)
            s->Writer.Abandon();
        {
            // A failure after pictures were kept is still reported.
            std::lock_guard lock(s->Lock);
            if (ok && !s->ScreenError.isEmpty())
                error = s->ScreenError;
        }
        const bool success = ok && error.isEmpty();
        QMetaObject::invokeMethod(
            this,
            [this, serial, success, error, statistics = s->Statistics] { Finished(serial, success, error, statistics); },
            Qt::QueuedConnection);
    });
    QMetaObject::invokeMethod(
        this,
        [this, serial] {
            if (session_ && session_->Serial == serial)
                emit OnRecordingStarted();
        },
        Qt::QueuedConnection);
    return true;
}

void ScreenRecorder::StopRecording()
{
    if (!session_)
        return;
    if (!session_->Started) {
        session_.reset();   // nothing was recorded: the temporary file goes
        Fail(QStringLiteral("The prepared recording was not started"));
        return;
    }
    session_->RequestStop();
}

void ScreenRecorder::Finished(uint64_t serial, bool success, const QString &error,
                              const RecordingStatistics &statistics)
{
    if (!session_ || session_->Serial != serial)
        return;   // ended otherwise (quitting)
    const QString file = session_->File;
    session_.reset();
    lastError_ = error;
    statistics_ = statistics;
    emit OnRecordingCompleted(file, success);
}

void ScreenRecorder::EndSession()
{
    // The session's end waits for its threads: a recording's file is
    // completed before this returns.
    session_.reset();
}

QString FormatDelphiDateTime(const QString &format, const QDateTime &when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    QString out;
    bool afterHour = false;
    int i = 0;
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < format.size() && format[i + n].toLower() == c)
            ++n;
        return n;
    };
    auto two = [](int v) { return QString::number(v).rightJustified(2, '0'); };
    while (i < format.size()) {
        const QChar c = format[i].toLower();
        if (format[i] == '"' || format[i] == '\'') {
            const int end = format.indexOf(format[i], i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? int(format.size()) : end + 1;
            continue;
        }
        const int n = run(c);
        if (c == 'y') {
            out += n >= 3 ? QString::number(date.year()) : two(date.year() % 100);
        } else if (c == 'm') {
            const int value = afterHour ? time.minute() : date.month();
            out += n >= 2 ? two(value) : QString::number(value);
        } else if (c == 'd') {
            out += n >= 2 ? two(date.day()) : QString::number(date.day());
        } else if (c == 'h') {
            out += n >= 2 ? two(time.hour()) : QString::number(time.hour());
        } else if (c == 'n') {
            out += n >= 2 ? two(time.minute()) : QString::number(time.minute());
        } else if (c == 's') {
            out += n >= 2 ? two(time.second()) : QString::number(time.second());
        } else if (c == 'z') {
            out += n >= 3 ? QString::number(time.msec()).rightJustified(3, '0') : QString::number(time.msec());
        } else {
            out += format.mid(i, n);
        }
        if (c.isLetter())
            afterHour = c == 'h';
        i += n;
    }
    return out;
}
