#include "ScreenRecorder.h"

#include "EncoderPictures.h"
#include "EngineLog.h"
#include "MediaWriter.h"
#include "Processors.h"
#include "WorkQueue.h"
#include "platform/SafeNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <functional>
#include <cmath>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ModerateQuantiser = 4;
constexpr int FinestQuantiser = 1;
constexpr Clock::duration Period = std::chrono::nanoseconds(1'000'000'000 / ScreenRecorder::PicturesPerSecond);
// Pictures as the screen gives them wait for their conversion, a few at a
// time (each is a whole screen of 32-bit pixels); beyond that the oldest
// give way, and the picture before stands in for their periods. A picture
// asked for (NoticeNextPicture) never gives way: it is what the show needs
// in the recording (a clip's first or last picture, on the screen only
// until it is taken).
constexpr size_t TakenBacklog = 6;
// A second of converted pictures may wait for the encoder.
constexpr size_t PictureBacklog = 25;
constexpr size_t SoundBacklog = 2000;
constexpr int ConvertThreads = 4;
constexpr int MaxEncoders = 4;
// The converting threads yield this much to the program's others (a nice
// value): on a busy machine the pictures the show plays come first, and the
// recorder keeps the pictures asked for and leaves out others. The
// encoder keeps its priority: it writes a picture for every period whatever
// was left out, and one that fell behind would hold the recording's end
// back long after the show. The screen's and the sound's capture threads
// keep their pace.
constexpr int YieldingNice = 8;   // above the program's own
// Sound is written this long after it arrived: a device that held samples
// back (before the start, or on a busy machine) hands them over at once,
// and only the chunks after them tell where the older ones belong.
constexpr double SoundSettles = 0.5;

// A picture of the screen and the picture period it was taken in, counted
// from the start: it shows the screen as it was at most a period after the
// time it takes in the file.
struct Picture {
    FramePtr Frame;
    Clock::time_point Taken;
    int64_t Slot = 0;
    bool Asked = false;   // taken for a notice: never left out
};

// Names the calling thread (the first 15 bytes; threads it starts take the
// name) and, when `yielding`, lowers its priority by YieldingNice: on Linux
// each thread has its own, and those it starts inherit it. Counted from the
// thread's own, so that in a program started at a lower priority the
// thread still yields to it, never the other way round.
void SetUpThisThread(const char *name, bool yielding)
{
    pthread_setname_np(pthread_self(), name);
    if (!yielding)
        return;
    const id_t self = static_cast<id_t>(gettid());
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, self);
    if ((own == -1 && errno != 0) || setpriority(PRIO_PROCESS, self, std::min(19, own + YieldingNice)) != 0)
        WriteEngineLog(QStringLiteral("Screen recording: the recorder's threads keep their priority"));
}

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
    int64_t First = 0;   // the device's count of its first sample
};

// Runs `work` on a thread set up as SetUpThisThread does and waits for it:
// the threads it starts (an encoder's, a converter's) are named and yield
// as that one does.
bool OnThreadSetUp(const char *name, bool yielding, const std::function<bool()> &work)
{
    bool ok = false;
    std::thread([&] {
        SetUpThisThread(name, yielding);
        ok = work();
    }).join();
    return ok;
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The picture periods from the start up to a moment: the last one may end
// after it, so that every picture taken before it has its period.
int64_t PeriodsUpTo(Clock::duration d)
{
    return std::max<int64_t>(0, (d + Period - Clock::duration(1)) / Period);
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
    EncoderPictures Maker;              // the converting thread's, once recording
    WorkQueue<Picture> Taken {TakenBacklog};
    WorkQueue<Picture> Pictures {PictureBacklog};
    WorkQueue<Chunk> Chunks {SoundBacklog};
    std::atomic<bool> Stopping {false};
    std::atomic<int64_t> StopAt {-1};   // nanoseconds after Start
    // A picture taken from this time on (the clock's count) is noticed
    // through Noticed; -1 when none is asked for.
    std::atomic<Clock::rep> NoticeAfter {-1};
    std::function<void()> Noticed;
    std::function<void()> BeforeConverting;
    Clock::time_point Start;
    bool Started = false;
    std::mutex Lock;
    QString ScreenError;                // under Lock
    std::atomic<int64_t> Overflowed {0};
    std::atomic<Clock::rep> Latest {0}; // the most a picture was taken after its period began
    RecordingStatistics Statistics;     // the encoding thread's
    std::thread ScreenThread, ConvertThread, SoundThread, EncodeThread;

    ~Session()
    {
        RequestStop();
        CloseQueues();
        Join();
    }

    void RequestStop()
    {
        int64_t none = -1;
        StopAt.compare_exchange_strong(none, (Clock::now() - Start).count());
        Stopping = true;
    }

    void CloseQueues()
    {
        Taken.Close();
        Pictures.Close();
        Chunks.Close();
    }

    void Join()
    {
        for (std::thread *t : {&ScreenThread, &ConvertThread, &SoundThread, &EncodeThread})
            if (t->joinable())
                t->join();
    }

    void Failed(const QString &error)
    {
        {
            std::lock_guard lock(Lock);
            if (ScreenError.isEmpty())
                ScreenError = error;
        }
        RequestStop();
    }

    // Takes a picture at the beginning of every picture period and nothing
    // else, so that a busy machine delays it as little as it can: each
    // picture shows the screen within its own period. One taken a period or
    // more late leaves the periods it missed to the picture before, and the
    // next is taken at the next period's beginning, never in a burst.
    void TakePictures()
    {
        SetUpThisThread("rec-screen", false);
        for (int64_t slot = 0; !Stopping;) {
            std::this_thread::sleep_until(Start + slot * Period);
            if (Stopping)
                break;
            QString error;
            Clock::time_point taken;
            FramePtr picture = Screen->Read(&taken, &error);
            if (!picture) {
                Failed(error);
                break;
            }
            const Clock::time_point due = Start + slot * Period;
            taken = std::max(taken, due);
            Latest = std::max(Latest.load(), (taken - due).count());
            const int64_t at = (taken - Start) / Period;
            Clock::rep after = NoticeAfter;
            const bool asked = after >= 0 && taken.time_since_epoch().count() >= after
                               && NoticeAfter.compare_exchange_strong(after, -1);
            bool dropped = false;
            Taken.PushDroppingOldest({std::move(picture), taken, at, asked},
                                     [](const Picture &p) { return !p.Asked; }, &dropped);
            Overflowed += dropped ? 1 : 0;
            if (asked)
                Noticed();
            slot = at + 1;
        }
        Taken.Close();
    }

    // Converts the pictures for the encoder on a thread of its own, beside
    // the taking and the encoding.
    void ConvertPictures()
    {
        SetUpThisThread("rec-convert", true);
        Picture picture;
        while (Taken.Pop(picture)) {
            if (BeforeConverting)
                BeforeConverting();
            QString error;
            FramePtr converted = Maker.Make(picture.Frame.get(), nullptr, &error);
            picture.Frame.reset();   // the screen's buffer goes back at once
            if (!converted) {
                Failed(error);
                break;
            }
            picture.Frame = std::move(converted);
            if (!Pictures.Push(std::move(picture)))
                break;
        }
        Pictures.Close();
    }

    // Opens the screen and takes and converts a few pictures: the screen and
    // the converter set up their buffers now rather than in the first
    // second of the recording, and a screen that cannot be read says so now.
    bool OpenScreen(int pictures, QString *error)
    {
        if (!Screen->Open(Region, Cursor, error))
            return false;
        Maker.SetTarget(Writer.PictureFormat(), Writer.PictureWidth(), Writer.PictureHeight());
        // A whole screen takes a thread longer to convert than the encoder
        // takes to encode it; a few share it where the process may run on
        // several processors.
        Maker.SetThreads(std::clamp(UsableProcessors() / 2, 1, ConvertThreads));
        std::vector<FramePtr> held;   // held together, so that each buffer is a new one
        for (int i = 0; i < pictures; ++i) {
            Clock::time_point taken;
            FramePtr picture = Screen->Read(&taken, error);
            if (!picture || !Maker.Make(picture.get(), nullptr, error))
                return false;
            held.push_back(std::move(picture));
        }
        return true;
    }

    void CaptureSound()
    {
        int64_t delivered = 0;
        while (!Stopping) {
            Chunk chunk;
            QString error;
            if (!Sound->Read(chunk.Samples, &error)) {
                WriteEngineLog(QStringLiteral("Screen recording: the sound stopped (%1); the rest is silent").arg(error));
                break;
            }
            chunk.At = Clock::now();
            chunk.First = delivered;
            delivered += chunk.Samples.size() / (SoundChannels * 2);
            Chunks.PushDroppingOldest(std::move(chunk));
        }
        Chunks.Close();
    }

    bool Encode(QString *error);
};

bool ScreenRecorder::Session::Encode(QString *error)
{
    int64_t next = 0;   // pictures written
    FramePtr last;
    // A repeat is the file's: the same picture as the one written before it,
    // also where a late first picture fills the periods before its own.
    const AVFrame *written = nullptr;
    auto writePicture = [&](const FramePtr &picture) {
        AVFrame *copy = av_frame_clone(picture.get());
        const bool ok = copy && Writer.WriteVideo(copy, error);
        av_frame_free(&copy);
        ++next;
        Statistics.Repeated += picture.get() == written ? 1 : 0;
        written = picture.get();
        return ok;
    };

    // Sound follows the same clock: each sample lies where the least delay
    // of the chunks says the device stands, judged once the chunks after it
    // have come. The samples are written one after the other; only when
    // they drift from that place by more than a picture period (a device
    // clock running apart, samples the device lost) does silence fill the
    // gap or a chunk lose its start.
    const bool withSound = Sound && Writer.HasAudio();
    const int64_t tolerance = SoundRate * 3 / PicturesPerSecond / 2;
    LeastDelay soundDelay(3.0);
    double least = 0;
    int64_t soundWritten = 0;
    std::deque<Chunk> arrived;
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
        // Where this chunk's first sample belongs in the file; the first
        // sample written lies exactly there.
        const int64_t place = chunk.First + std::llround(least * SoundRate);
        const int64_t gap = place - soundWritten;
        const int64_t kept = soundWritten == 0 ? 0 : tolerance;
        int64_t skip = 0;
        if (gap > kept) {
            if (!writeSilence(std::min(gap, limit - soundWritten)))
                return false;
        } else if (gap < -kept) {
            skip = std::min(-gap, frames);
        }
        const int64_t take = std::min(frames - skip, limit - soundWritten);
        if (take <= 0)
            return true;
        soundWritten += take;
        return Writer.WriteAudio(reinterpret_cast<const int16_t *>(chunk.Samples.constData() + skip * bytesPerFrame),
                                 int(take), error);
    };
    // The chunks come; those that have settled are written.
    auto takeSound = [&](bool all, int64_t limit) {
        Chunk chunk;
        while (all ? Chunks.Pop(chunk) : Chunks.TryPop(chunk)) {
            const int64_t frames = chunk.Samples.size() / (SoundChannels * 2);
            least = soundDelay.Add(Seconds(chunk.At - Start), double(chunk.First + frames) / SoundRate);
            arrived.push_back(std::move(chunk));
        }
        while (!arrived.empty()
               && (all || Seconds(arrived.back().At - arrived.front().At) >= SoundSettles)) {
            if (!writeChunk(arrived.front(), limit))
                return false;
            arrived.pop_front();
        }
        return true;
    };
    constexpr int64_t NoLimit = INT64_MAX / 2;

    // Each picture takes the period it was taken in; the periods with none
    // show the picture before (the first one stands in for any before it).
    // One taken after the stop is no part of the recording.
    Picture picture;
    while (Pictures.Pop(picture)) {
        const int64_t stopAt = StopAt;
        if ((stopAt >= 0 && (picture.Taken - Start).count() > stopAt) || picture.Slot < next) {
            ++Statistics.Dropped;
            continue;
        }
        while (next < picture.Slot)
            if (!writePicture(last ? last : picture.Frame))
                return false;
        if (!writePicture(picture.Frame))
            return false;
        last = picture.Frame;
        if (withSound && !takeSound(false, NoLimit))
            return false;
    }
    // Every period up to the stop, in real time.
    const Clock::duration length(std::max<int64_t>(StopAt, 0));
    Statistics.Seconds = Seconds(length);
    Statistics.Behind = Seconds(Clock::duration(Latest.load()));
    const int64_t pictures = std::max(next, PeriodsUpTo(length));
    while (last && next < pictures)
        if (!writePicture(last))
            return false;
    if (withSound) {
        const int64_t samples = pictures * SoundRate / PicturesPerSecond;
        if (!takeSound(true, samples))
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
    if (!session->Screen || !session->Screen->Open(region, cursor_, &error)) {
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
    // One encoder alone keeps up with a whole screen only on an idle
    // machine; several take the groups of pictures in turn, where the
    // process may run on more than one processor.
    const int processors = UsableProcessors();
    video.Encoders = processors == 1 ? 1 : std::clamp(processors / 2, 2, MaxEncoders);
    Session *s = session.get();
    bool ok = OnThreadSetUp("rec-encode", false, [&] {
        bool opened = video.Codec && s->Writer.Open(file_, method_, &error) && s->Writer.AddVideo(video, &error);
        if (opened && s->Sound) {
            AudioEncoding audio{ChooseAudioEncoder(method_, false, -1, &error), s->SoundRate, s->SoundChannels};
            opened = audio.Codec && s->Writer.AddAudio(audio, &error);
        }
        return opened && s->Writer.Begin(&error);
    });
    ok = ok && OnThreadSetUp("rec-convert", true, [&] { return s->OpenScreen(2, &error); });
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
    s->BeforeConverting = beforeConverting_;
    s->Noticed = [this] {
        QMetaObject::invokeMethod(this, [this] { emit OnScreenPictureTaken(); }, Qt::QueuedConnection);
    };
    s->Start = Clock::now();
    s->Started = true;
    s->ScreenThread = std::thread([s] { s->TakePictures(); });
    s->ConvertThread = std::thread([s] { s->ConvertPictures(); });
    if (s->Sound)
        s->SoundThread = std::thread([s] { s->CaptureSound(); });
    s->EncodeThread = std::thread([this, s, serial] {
        SetUpThisThread("rec-encode", false);
        QString error;
        const bool ok = s->Encode(&error);
        if (!ok) {
            // The other threads end too, none waiting on a full queue.
            s->RequestStop();
            s->CloseQueues();
            s->Writer.Abandon();
        }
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
