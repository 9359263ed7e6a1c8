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
#include <functional>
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
constexpr size_t SoundBacklog = 2000;

struct Picture {
    FramePtr Frame;
    Clock::time_point At;
    int64_t Index = 0;   // how many pictures the screen gave before this one
};

// Where a steady source stands on the clock. Its items arrive some time
// after they were due, and how long after varies with the machine's load:
// the least delay seen over the last seconds tells where the source is.
class LeastDelay
{
public:
    explicit LeastDelay(double window) : window_(window) {}

    // An item arrives at `arrival` (seconds) that was due at `due` by the
    // source's own count; returns the least of arrival - due lately.
    double Add(double arrival, double due)
    {
        seen_.emplace_back(arrival, arrival - due);
        while (seen_.size() > 1 && seen_.front().first < arrival - window_)
            seen_.pop_front();
        double least = seen_.front().second;
        for (const auto &s : seen_)
            least = std::min(least, s.second);
        return least;
    }

private:
    double window_;
    std::deque<std::pair<double, double>> seen_;   // arrival, delay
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
    QRect Region;
    bool Cursor = true;
    std::unique_ptr<ScreenSource> Screen;
    std::unique_ptr<SoundSource> Sound;
    int SoundRate = 0;
    int SoundChannels = 0;
    MediaWriter Writer;
    EncoderPictures Maker;              // the capture thread's, once recording
    Clock::time_point ScreenOpenedAt;   // the screen's pace counts from here
    int64_t ScreenReads = 0;            // pictures read since
    WorkQueue<Picture> Pictures {PictureBacklog};
    WorkQueue<Chunk> Chunks {SoundBacklog};
    std::atomic<bool> Stopping {false};
    std::atomic<int64_t> StopAt {-1};   // nanoseconds after Start
    // A picture taken from this time on (the clock's count) is noticed
    // through Noticed; -1 when none is asked for.
    std::atomic<Clock::rep> NoticeAfter {-1};
    std::function<void()> Noticed;
    Clock::time_point Start;
    bool Started = false;
    std::mutex Lock;
    QString ScreenError;                // under Lock
    std::atomic<int64_t> Overflowed {0};
    RecordingStatistics Statistics;     // the encoding thread's
    std::thread ScreenThread, SoundThread, EncodeThread;

    ~Session()
    {
        RequestStop();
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
        for (std::thread *t : {&ScreenThread, &SoundThread, &EncodeThread})
            if (t->joinable())
                t->join();
    }

    // The screen is read and its pictures converted for the encoder on one
    // thread, encoded on another. When converting falls behind, the screen
    // catches up with its own pace afterwards, so no picture is lost.
    void CaptureScreen()
    {
        for (int64_t index = ScreenReads; !Stopping; ++index) {
            QString error;
            // The picture is taken during the read, at its end when the
            // screen keeps its pace: one whose read began after a notice was
            // asked for shows the screen as it was then, or later.
            const Clock::rep began = Clock::now().time_since_epoch().count();
            FramePtr picture = Screen->Read(&error);
            const Clock::time_point at = Clock::now();
            if (picture)
                picture = Maker.Make(picture.get(), nullptr, &error);
            if (!picture) {
                {
                    std::lock_guard lock(Lock);
                    ScreenError = error;
                }
                RequestStop();
                break;
            }
            bool dropped = false;
            Pictures.PushDroppingOldest({std::move(picture), at, index}, &dropped);
            Overflowed += dropped ? 1 : 0;
            Clock::rep after = NoticeAfter;
            if (after >= 0 && began >= after && NoticeAfter.compare_exchange_strong(after, -1))
                Noticed();
        }
        Pictures.Close();
    }

    // (Re)opens the screen, which counts its pace from then, and reads and
    // converts a few pictures: the screen and the converter set up their
    // buffers now rather than in the first second of the recording, and a
    // screen that cannot be read says so now.
    bool OpenScreen(int pictures, QString *error)
    {
        if (!Screen->Open(Region, ScreenRecorder::PicturesPerSecond, Cursor, error))
            return false;
        ScreenOpenedAt = Clock::now();
        ScreenReads = 0;
        Maker.SetTarget(Writer.PictureFormat(), Writer.PictureWidth(), Writer.PictureHeight());
        std::vector<FramePtr> held;   // held together, so that each buffer is a new one
        for (; ScreenReads < pictures; ++ScreenReads) {
            FramePtr picture = Screen->Read(error);
            if (!picture || !Maker.Make(picture.get(), nullptr, error))
                return false;
            held.push_back(std::move(picture));
        }
        return true;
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

    // Sound follows the same clock, its samples placed where the least delay
    // of their chunks says the device stands. They are written one after
    // the other; only when they drift from that place by more than a picture
    // period (a device clock running apart, samples the device lost) does
    // silence fill the gap or a chunk lose its start.
    const bool withSound = Sound && Writer.HasAudio();
    const int64_t tolerance = SoundRate * 3 / PicturesPerSecond / 2;
    LeastDelay soundDelay(3.0);
    int64_t soundWritten = 0;
    int64_t delivered = 0;                 // samples the device gave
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
        const bool first = delivered == 0;
        delivered += frames;
        const double least = soundDelay.Add(Seconds(chunk.At - Start), double(delivered) / SoundRate);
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

    // The screen gives a picture every period from its opening, catching up
    // after a slow moment: picture i belongs at time i periods after the
    // opening, and pictures before the start are left out. A screen that
    // keeps more than PaceKeptWithin behind its pace (one too slow to catch
    // up, or that skips) is followed by the clock instead: the picture
    // before stands in for the time it missed.
    LeastDelay pictureDelay(1.0);
    const double opened = Seconds(ScreenOpenedAt - Start);
    Picture picture;
    while (Pictures.Pop(picture)) {
        const int64_t stopAt = StopAt;
        const int64_t limit = stopAt >= 0 ? std::llround(Seconds(Clock::duration(stopAt)) * rate) : INT64_MAX;
        const double due = opened + double(picture.Index) / rate;
        const double least = pictureDelay.Add(Seconds(picture.At - Start), due);
        Statistics.Behind = std::max(Statistics.Behind, least);
        const int64_t place = std::llround((due + (least > PaceKeptWithin ? least : 0.0)) * rate);
        // A picture taken before the stop keeps its place, the period
        // nearest its time, which may begin just after the stop; whether it
        // is encoded before or after the stop is asked for makes no
        // difference.
        if ((stopAt >= 0 && (picture.At - Start).count() > stopAt) || place > limit || place < next) {
            // One due before the start was never part of the recording.
            Statistics.Dropped += place >= 0 ? 1 : 0;
            continue;
        }
        const FramePtr &converted = picture.Frame;
        while (next < place)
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
        const QString name = prefix_ + FormatAutoFileNameDateTime(dateFormat_, start) + suffix_ + extension;
        return IsValidPathName(name) ? dir.filePath(name) : QString();
    }
    for (int k = 1;; ++k) {
        const QString name = prefix_ + QString::number(k).rightJustified(std::max(1, minDigits_), '0') + suffix_ + extension;
        if (!IsValidPathName(name))
            return {};
        // A name a link stands in (dangling or not) is taken: nothing is
        // written through it.
        if (const QFileInfo file(dir.filePath(name)); !file.exists() && !file.isSymLink())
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
    session->Region = region;
    session->Cursor = cursor_;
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
    ok = ok && session->Writer.Begin(&error) && session->OpenScreen(1, &error);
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
    // The screen starts its pace afresh: a wait for confirmation would
    // otherwise come out as a burst of stale pictures.
    QString error;
    if (!s->OpenScreen(2, &error)) {
        session_.reset();
        Fail(error);
        return false;
    }
    const uint64_t serial = s->Serial;
    s->Noticed = [this] {
        QMetaObject::invokeMethod(this, [this] { emit OnScreenPictureTaken(); }, Qt::QueuedConnection);
    };
    s->Start = Clock::now();
    s->Started = true;
    s->ScreenThread = std::thread([s] { s->CaptureScreen(); });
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

void ScreenRecorder::NoticeNextPicture()
{
    if (!session_ || !session_->Started || session_->Stopping) {
        QMetaObject::invokeMethod(this, [this] { emit OnScreenPictureTaken(); }, Qt::QueuedConnection);
        return;
    }
    session_->NoticeAfter = Clock::now().time_since_epoch().count();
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
    // A notice still asked for waits on no further picture.
    const bool noticeAsked = session_->NoticeAfter >= 0;
    session_.reset();
    lastError_ = error;
    statistics_ = statistics;
    if (noticeAsked)
        emit OnScreenPictureTaken();
    emit OnRecordingCompleted(file, success);
}

void ScreenRecorder::EndSession()
{
    // The session's end waits for its threads: a recording's file is
    // completed before this returns.
    session_.reset();
}

QString FormatAutoFileNameDateTime(const QString &format, const QDateTime &when)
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
