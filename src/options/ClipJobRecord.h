#pragma once
// The clip job record: one pending clip as a line-indexed text (the line
// number is the field), stored enciphered as "Clip_NNNN.tmp_rec" in the
// user's pending-clip folder. Window-free: the options window and the
// analysis window build records here from plain inputs, so both writers give
// the same lines.
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

#include "platform/FileWrites.h"

struct ReadFault;

namespace ClipLine {
enum : int {
    SourceVideo = 0, DestinationFolder = 1, OutputName = 2, FrameRate = 3, InFrame = 4, OutFrame = 5,
    VideoWidth = 6, VideoHeight = 7, Audio = 8, Volume = 9, Match = 10, Event = 11,
    Text = 20, TextAlignment = 22, TextFont = 23, TextColor = 24, TextSize = 25, TextBackground = 26,
    TextOpaque = 27, TextFrom = 28, TextTo = 29,
    Image1Kind = 32, Image1Alignment = 33, Image1Left = 34, Image1Top = 35, Image1Width = 36, Image1Height = 37,
    Image1From = 38, Image1To = 39, Image1Alpha = 40, Image1File = 41,
    Image2Kind = 46,   // image 2's lines are image 1's + 14
    CoverStyle = 60, CoverTitle1 = 61, CoverLength = 76, CoverColor = 77,
    InitialFrameOn = 81, InitialFrameLength = 83, FirstDrawing = 91, LastDrawing = 95,
};
constexpr int kImage2Offset = Image2Kind - Image1Kind;
}

// The lines of a new record: the clip editor's record has 200, the analysis
// window's 100.
constexpr int kEditorRecordLines = 200;
constexpr int kAnalysisRecordLines = 100;

// What a new record is made of. In and out frames are texts because the
// analysis window writes its event's cells as they stand.
struct ClipRecordInputs {
    QString SourceVideo;
    QString DestinationFolder;     // with or without the final "/"
    QString OutputName;
    double FrameRate = 0;
    QString InFrame, OutFrame;
    QSize Video;
    // From the analysis window's current player when there is one: line 8
    // "0" when muted else "1", line 9 its volume; "0" and "0" otherwise.
    std::optional<bool> PlayerMuted;
    int PlayerVolume = 0;
    QString Match, Event;          // lines 10 and 11
    QString Text;                  // overlay text and cover title
    QSize MarkControl;             // the positive-action mark's control: default image size
    int MarkPictureWidth = 0;      // its picture's width: image 2 is centred on it
};

// Lines 0 to 95 with the defaults of a new clip; the rest empty.
QStringList BuildClipRecord(const ClipRecordInputs &in, int lineCount = kEditorRecordLines);

// Readers: the line as a whole number, or the default when it holds none. A
// number beyond +-2^62 (no sound record holds one) is taken at that bound, so
// that the sum or difference of two lines never overflows.
constexpr qint64 kClipRecordIntBound = qint64(1) << 62;
qint64 ClipRecordInt(const QStringList &record, int line, qint64 fallback);
// A path line (0, 1, 41, 55, 75) with "\" read as "/".
QString ClipRecordPath(const QStringList &record, int line);

// The output file name of a clip from a text (an event's caption): its first
// 249 characters with \ / ; . * ? ¿ " < > and control characters made "_",
// ":" "-" and "|" "="; "Clip" when that leaves nothing; then the extension.
// When the file exists in the folder, "_" and the first free number 0001 to
// 9999 go before the extension (all taken: the name stays). The name is
// shortened on a character boundary so that it stays within 255 bytes of
// UTF-8, number and extension included.
QString ClipOutputFileName(const QString &folder, const QString &text, const QString &extension);

// The first free "Clip_NNNN.tmp_rec" (1 to 9999) of the folder, which is
// created first (inside the data folder only); empty with the reason when the
// folder cannot be made or every number is taken.
QString NextClipJobFileName(const QString &folder, QString *why = nullptr, WriteFault *fault = nullptr);

// A job's file holds its record and one line more, the record's check: "#"
// and sixteen hexadecimal digits of the SHA-256 of its lines. The cipher's
// blocks stand alone, so a block damaged inside the file deciphers to a
// stretch of text that may hold no control character at all (a path, a
// name, an overlay text garbled into other letters): the check tells it.
// Records in memory have no such line; only the file holds it.
QString ClipJobCheck(const QStringList &record);

// Writes the record enciphered through the data files' write path, its check
// line filled. Refused with the reason when the folder is missing, the output
// name (line 2) is empty, the write fails, or the job would not read back as
// written (the old file kept).
WriteResult WriteClipJob(const QString &folder, const QString &fileName, const QStringList &record,
                         QString *why = nullptr);
// Why a deciphered text does not read back as a clip job, empty when it
// does. The cipher's blocks stand alone, so a file damaged inside still
// deciphers, with a stretch of garbled text that may move every line after
// it: a job is read only when its lines 0 to 95 are all there, none holds a
// control character, the output name (line 2) is given, every line the
// record holds as a number or a colour is one (or empty), and the lines
// after 95 are empty, as every writer leaves them.
QString ClipJobProblem(const QStringList &record);
// What a job's file holds as a job: its lines, read back as a record. A file
// that ends with a check line (after the 96 lines of a job at least) must
// match it, and the line is taken off; a job without one, as jobs were
// written before they had it, is read on its lines alone. Why not, empty
// when it reads; *checkFailed tells a check that did not match.
QString ClipJobFileProblem(QStringList &lines, bool *checkFailed = nullptr);
// Reads a job's whole record as it was written (its line count kept, its
// check line taken off); false with why when it cannot be read or does not read
// as a job. *fault tells what kept the file from being read (none when its
// text is no job); *checkFailed, that its check did not match.
bool ReadClipJob(const QString &path, QStringList *record, QString *why = nullptr, ReadFault *fault = nullptr,
                 bool *checkFailed = nullptr);
