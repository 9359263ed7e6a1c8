#pragma once
// What an export run needs of one clip job record, window-free: where the
// clip comes from and goes to, which frames, with or without sound, and
// which overlays each source frame shows; and the run's progress and
// result texts. The options window feeds these to its re-encoder.
#include "platform/video/ClipReencoder.h"

#include <QString>
#include <QStringList>

struct ClipReencodingPlan {
    QString Source;                 // line 0
    // Line 1 + line 2 with the container's extension; when that file exists
    // (the source itself included), the first free "_0001" ... "_9999".
    QString Destination;
    TRecordingMethod Method = rm_ASF;   // ".avi" (any case) AVI, anything else WMV
    // Frames: the clip's first (in frame - cover - frozen frame, at least 1)
    // and last (line 5), both encoded.
    qint64 StartFrame = 1, StopFrame = 1;
    qint64 CoverFrames = 0, InitialFrames = 0;
    bool Audio = false;             // lines 8 and 9 both non-zero integers
    QString Error;                  // set: the clip cannot be encoded, and why
};
ClipReencodingPlan PlanClipReencoding(const QStringList &record);

// Why a clip's frames cannot be encoded: an in frame (line 4) or an out frame
// (line 5) that is no whole number from 1 to the video's frame count
// (`videoFrames`; below 0 when not known yet, and then only the lower end is
// checked). Empty when both lie in the video.
QString ClipFrameRangeError(const QStringList &record, qint64 videoFrames);

// The overlays and the volume of each source frame of the clip (the editor's
// visibility rule, without the always-visible boxes: the record's windows).
FrameSwitchesFunction ClipFrameSwitches(const QStringList &record);

// The run's bar for a progress notice n of the started-th clip of `selected`
// (64-bit, in this order): n x 100 / (out - in) / selected, plus
// (started - 1) x 100 / selected after the first; 0 when out <= in.
int ClipRunProgress(qint64 n, qint64 in, qint64 out, int started, int selected);

// The place of `frame` in the clip from `in` to `out` in percent (0-100; 0
// when out <= in), and the frame `percent` of the way from `in` to `out`:
// exact for any 64-bit frames, a damaged record's included.
int ClipFramePercent(qint64 frame, qint64 in, qint64 out);
qint64 ClipFrameAtPercent(qint64 in, qint64 out, int percent);

// The result label of a finished run.
QString ClipRunResultText(int successes, int selected);

// What the user is told of a clip the run could not export, from the
// system's error number of the write that failed (`systemError`, 0 when no
// write did) and from what the record asks of the files (an empty record:
// its job could not be read); `videoFrames` as for ClipFrameRangeError.
// A read-only folder, a full disk, a missing folder or video each say so.
QString ClipExportFailureReason(int systemError, const QStringList &record, qint64 videoFrames);
