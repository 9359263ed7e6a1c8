#pragma once
// Records the screen with its sound into a video file: the engine's
// recording role (TVideoEngine forwards these names). Window-free.
//
// A picture of a region of the screen is taken through x11grab at the
// beginning of each of 25 periods a second, on a thread that does nothing
// else; the pictures are converted on a second and encoded on a third.
// Sound comes from the default capture device (none: pictures only, and a
// line in the log). One monotonic clock places both, and the file keeps
// real time: each picture takes the period it was taken in, a period with
// none (the machine too busy to take it, or a picture left out) shows the
// picture before again, and the sound lies where the same clock says.
// WMV8 pictures and WMA2 sound in ASF (".wmv"); rm_AVI writes AVI with
// MPEG-4 and PCM instead.
//
// The file is written under a temporary name beside its final one, so an
// earlier file of that name is replaced only by a complete recording. A
// failure after pictures were written keeps what was recorded and reports
// false with the reason. Quitting while recording stops and keeps the file.
// Every signal arrives queued on the thread that owns the recorder.
//
// On a busy machine the program's other threads come first: the converting
// threads yield to them (a lower priority), the converting and encoding
// threads are counted from the processors the process may run on, and
// pictures the converter cannot take in time are left out, except a picture
// asked for through NoticeNextPicture, which is always recorded.
#include "CaptureSources.h"
#include "EncoderCatalog.h"

#include <QDateTime>
#include <QObject>
#include <QRect>
#include <QString>

#include <memory>

enum TVideoSource { vs_ScreenRecording = 0 };

// How a completed recording went: pictures written, how many of them
// repeat the one before because none was taken in their period, how many
// taken from the screen were left out (more than the encoder could take, or
// after the stop); the recorded time; and the latest a picture was taken
// after its period began, in seconds (a period or more leaves that period
// to the picture before).
struct RecordingStatistics {
    int64_t Pictures = 0;
    int64_t Repeated = 0;
    int64_t Dropped = 0;
    double Seconds = 0;
    double Behind = 0;
};

class ScreenRecorder : public QObject
{
    Q_OBJECT
public:
    static constexpr int PicturesPerSecond = 25;

    explicit ScreenRecorder(QObject *parent = nullptr);
    ~ScreenRecorder() override;   // a recording is stopped and kept, a prepared one released

    // --- Settings, read when a recording is started ---------------------------
    TVideoSource VideoSource() const { return source_; }
    void SetVideoSource(TVideoSource source) { source_ = source; }
    TRecordingMethod RecordingMethod() const { return method_; }
    void SetRecordingMethod(TRecordingMethod method) { method_ = method; }
    bool AudioRecording() const { return audio_; }
    void SetAudioRecording(bool on) { audio_ = on; }
    // The finest quantiser instead of a moderate one: a ".wmv" file cannot
    // hold the pictures uncompressed.
    bool RecordingInNativeFormat() const { return native_; }
    void SetRecordingInNativeFormat(bool on) { native_ = on; }
    bool ScreenRecordingWithCursor() const { return cursor_; }
    void SetScreenRecordingWithCursor(bool on) { cursor_ = on; }
    // The file to write; empty: named from the automatic-name settings in
    // StoragePath: prefix + the start time in the date-time format + suffix
    // + ".wmv" (".avi" for rm_AVI), or, with no format, prefix + the first
    // free counter of at least AutoFileNameMinDigits digits + suffix.
    QString RecordingFileName() const { return fileName_; }
    void SetRecordingFileName(const QString &path) { fileName_ = path; }
    QString StoragePath() const { return storagePath_; }
    void SetStoragePath(const QString &path) { storagePath_ = path; }
    QString AutoFilePrefix() const { return prefix_; }
    void SetAutoFilePrefix(const QString &prefix) { prefix_ = prefix; }
    QString AutoFileSuffix() const { return suffix_; }
    void SetAutoFileSuffix(const QString &suffix) { suffix_ = suffix; }
    // The format's letters (either case): y or yy the year in two digits,
    // yyy or yyyy in four; m the month, or the minutes right after an hour's
    // letter; d the day, h the hour, n the minutes, s the seconds (each
    // doubled: two digits); z the milliseconds (zzz: three digits). Text in
    // double or single quotes, and any other character, stands as it is.
    QString AutoFileNameDateTimeFormat() const { return dateFormat_; }
    void SetAutoFileNameDateTimeFormat(const QString &format) { dateFormat_ = format; }
    int AutoFileNameMinDigits() const { return minDigits_; }
    void SetAutoFileNameMinDigits(int digits) { minDigits_ = digits; }
    // With this on, StartRecording only prepares the recording and says so
    // with OnRecordingReadyToStart; StartPreparedRecording then starts it.
    bool RecordingWaitsForConfirmation() const { return waits_; }
    void SetRecordingWaitsForConfirmation(bool on) { waits_ = on; }
    // The screen recorded (index into QGuiApplication::screens(), -1 the
    // primary one), or a region of the display in its own pixels.
    int RecordingScreen() const { return screen_; }
    void SetRecordingScreen(int screen) { screen_ = screen; }
    QRect RecordingRegion() const { return region_; }
    void SetRecordingRegion(const QRect &region) { region_ = region; }

    // Where pictures and sound come from (tests give their own).
    void SetScreenSourceFactory(ScreenSourceFactory factory) { screenFactory_ = std::move(factory); }
    void SetSoundSourceFactory(SoundSourceFactory factory) { soundFactory_ = std::move(factory); }
    // Called on the converting thread before each picture is converted
    // (tests hold it to stand for a machine too busy to convert).
    void SetBeforeConverting(std::function<void()> call) { beforeConverting_ = std::move(call); }

    // --- Running -------------------------------------------------------------
    // Prepares a recording (the screen, the sound device and the file) and,
    // unless it waits for confirmation, starts it. False with LastError()
    // and a queued OnRecordingCompleted(false) when it cannot (another
    // recording, a platform without X11, no folder to write in).
    bool StartRecording();
    // Starts the prepared recording; false when none is prepared.
    bool StartPreparedRecording();
    // Ends the recording: the file is completed on the recording thread and
    // OnRecordingCompleted follows. A prepared recording is released, with no
    // file left, and completes without success.
    void StopRecording();
    QString LastError() const { return lastError_; }
    // Asks for one OnScreenPictureTaken once the screen has given a picture
    // taken after this call, so that what the screen shows now is in the
    // recording: a picture whose taking had begun before the call does not
    // count. That picture is always in the recording, however far behind the
    // recorder is (a show asks for its clips' first and last pictures so).
    // Without a recording running (or once it ends) it comes at once.
    void NoticeNextPicture();
    // The file of the recording prepared, running or last completed.
    QString RecordingFile() const { return file_; }
    const RecordingStatistics &LastStatistics() const { return statistics_; }
    // The name a recording started at `start` would get.
    QString FileNameFor(const QDateTime &start) const;

signals:
    void OnRecordingReadyToStart();
    void OnRecordingStarted();
    // Declared for the callers that handle it; nothing pauses a recording.
    void OnRecordingPaused();
    void OnRecordingCompleted(const QString &fileName, bool success);
    // See NoticeNextPicture.
    void OnScreenPictureTaken();

private:
    struct Session;
    void Fail(const QString &error);
    void Finished(uint64_t serial, bool success, const QString &error, const RecordingStatistics &statistics);
    void EndSession();

    TVideoSource source_ = vs_ScreenRecording;
    TRecordingMethod method_ = rm_ASF;
    bool audio_ = true;
    bool native_ = false;
    bool cursor_ = true;
    QString fileName_;
    QString storagePath_;
    QString prefix_ = QStringLiteral("wmv");
    QString suffix_ = QStringLiteral("Lumo-Report");
    QString dateFormat_ = QStringLiteral("yymmdd_hhmmss_zzz");
    int minDigits_ = 3;
    bool waits_ = false;
    int screen_ = -1;
    QRect region_;
    ScreenSourceFactory screenFactory_;
    SoundSourceFactory soundFactory_;
    std::function<void()> beforeConverting_;

    QString lastError_;
    QString file_;
    uint64_t serial_ = 0;
    RecordingStatistics statistics_;
    std::unique_ptr<Session> session_;
};

// The date and time of an automatic file name, in the format letters of
// AutoFileNameDateTimeFormat.
QString FormatAutoFileNameDateTime(const QString &format, const QDateTime &when);
