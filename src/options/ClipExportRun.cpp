/*
 * Turns one clip job record into what an export run needs: a checked plan, a function giving
 * overlays and volume for a source frame, and the progress figures and texts of the run.
 * PlanClipReencoding stops at its first problem and puts it in Error, so the plan's other fields
 * count only while Error is empty. ClipFrameRangeError serves that plan without the video's
 * length, and serves ClipExportFailureReason with whatever length the caller passes. Nothing here
 * keeps state between calls.
 */
#include "options/ClipExportRun.h"

#include "app/LanguageTable.h"
#include "options/ClipJobRecord.h"
#include "options/ClipOverlays.h"
#include "platform/SafeNames.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include <QDir>
#include <QFileInfo>

namespace {
// A whole number that is not 0.
bool NonZero(const QStringList &record, int line)
{
    // A blank or unreadable line counts as 0, so it switches the sound off.
    bool ok = false;
    const qint64 v = record.value(line).trimmed().toLongLong(&ok);
    return ok && v != 0;
}
} // namespace

ClipReencodingPlan PlanClipReencoding(const QStringList &record)
{
    ClipReencodingPlan plan;
    plan.Source = ClipRecordPath(record, ClipLine::SourceVideo);
    if (plan.Source.isEmpty() || !QFileInfo(plan.Source).isFile()) {
        plan.Error = QStringLiteral("the clip's video is missing: ") + plan.Source;
        return plan;
    }
    const QString folder = ClipRecordPath(record, ClipLine::DestinationFolder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        plan.Error = QStringLiteral("the destination folder is missing: ") + folder;
        return plan;
    }
    // The container follows the name, so that a file's content matches its extension.
    const QString name = FileNamePart(record.value(ClipLine::OutputName).trimmed());
    const QFileInfo info(name);
    const bool avi = info.suffix().compare(QLatin1String("avi"), Qt::CaseInsensitive) == 0;
    plan.Method = avi ? rm_AVI : rm_ASF;
    // Only the last suffix is replaced: "goal.mp4" becomes "goal" + ".wmv", while "goal.AVI" keeps
    // ".AVI" in its own letter case.
    QString base = info.suffix().isEmpty() ? name : name.left(name.size() - info.suffix().size() - 1);
    const QString extension = avi ? QLatin1Char('.') + info.suffix()
                              : info.suffix().compare(QLatin1String("wmv"), Qt::CaseInsensitive) == 0
                                  ? QLatin1Char('.') + info.suffix()
                                  : QStringLiteral(".wmv");
    if (base.isEmpty() || !IsValidPathName(base + extension)) {
        plan.Error = QStringLiteral("the clip's output name is not a valid file name: ") + name;
        return plan;
    }
    // Never onto an existing file (the source above all), nor through a link
    // standing in a free name's place (dangling or not).
    const QDir dir(folder);
    plan.Destination = dir.filePath(base + extension);
    // exists() follows a link and is false for a dangling one, so isSymLink() has to be asked as
    // well. With "goal.wmv" taken, the first name tried is "goal_0001.wmv"; the error comes only
    // after 9999 has been tried too.
    for (int n = 1; QFileInfo::exists(plan.Destination) || QFileInfo(plan.Destination).isSymLink(); ++n) {
        if (n > 9999) {
            plan.Error = QStringLiteral("every numbered output name is taken: ") + base + extension;
            return plan;
        }
        plan.Destination = dir.filePath(base + QStringLiteral("_%1").arg(n, 4, 10, QLatin1Char('0')) + extension);
    }

    // The video's length is not known here, so -1 leaves the upper end open. Once this passes,
    // both frame lines are whole numbers of at least 1, and the fallbacks given when they are read
    // below do not come into play.
    plan.Error = ClipFrameRangeError(record, -1);
    if (!plan.Error.isEmpty())
        return plan;
    plan.CoverFrames = ClipCoverFrames(record);
    plan.InitialFrames = ClipInitialFrameFrames(record);
    // The cover and the frozen first frame are encoded from the frames before
    // the in frame; a start before the first frame begins at it: the cover is
    // shortened. Taken one at a time, so that no length overflows.
    plan.StartFrame = ClipRecordInt(record, ClipLine::InFrame, 1);
    // Each lead can take at most StartFrame - 1, so the start never falls below 1; a negative lead
    // counts as 0. With in frame 100, cover 75 and frozen frame 50, the start goes to 25, then the
    // second lead is cut to 24 and the start is 1.
    for (const qint64 lead : {plan.CoverFrames, plan.InitialFrames})
        plan.StartFrame -= std::clamp<qint64>(lead, 0, plan.StartFrame - 1);
    plan.StopFrame = ClipRecordInt(record, ClipLine::OutFrame, 1);
    if (plan.StopFrame <= plan.StartFrame) {
        plan.Error = QStringLiteral("the clip's out frame %1 is not after its start %2")
                         .arg(plan.StopFrame)
                         .arg(plan.StartFrame);
        return plan;
    }
    plan.Audio = NonZero(record, ClipLine::Audio) && NonZero(record, ClipLine::Volume);
    return plan;
}

QString ClipFrameRangeError(const QStringList &record, qint64 videoFrames)
{
    for (const int line : {int(ClipLine::InFrame), int(ClipLine::OutFrame)}) {
        bool ok = false;
        const QString text = record.value(line).trimmed();
        const qint64 frame = text.toLongLong(&ok);
        // The three values go into one arg() call, so a "%1" inside the record's text is not taken
        // for a placeholder. The text is cut to 40 characters to keep the message short.
        if (!ok || frame < 1 || (videoFrames >= 0 && frame > videoFrames))
            return QStringLiteral("the clip's %1 frame \"%2\" lies outside the video's frames 1 to %3")
                .arg(line == ClipLine::InFrame ? QStringLiteral("in") : QStringLiteral("out"), text.left(40),
                     videoFrames >= 0 ? QString::number(videoFrames) : QStringLiteral("its end"));
    }
    return {};
}

FrameSwitchesFunction ClipFrameSwitches(const QStringList &record)
{
    // Both lengths are worked out once, and the returned function holds its own copy of the
    // record, so it stays usable after the caller's record is gone.
    const qint64 cover = ClipCoverFrames(record), initial = ClipInitialFrameFrames(record);
    return [record, cover, initial](int64_t frame) {
        const ClipOverlayVisibility v = OverlayVisibilityAt(record, cover, initial, AlwaysVisibleBoxes{}, frame);
        FrameSwitches s;
        // The drawings have no visibility of their own: they show exactly when the frozen initial
        // frame does. The selection is never shown in an export.
        s.Images = {{ClipSlot::Cover, v.Cover},   {ClipSlot::InitialFrame, v.InitialFrame},
                    {ClipSlot::Drawings, v.InitialFrame}, {ClipSlot::Image1, v.Image1},
                    {ClipSlot::Image2, v.Image2}, {ClipSlot::Selection, false}};
        s.Text = v.Text;
        s.Volume = v.Volume;
        return s;
    };
}

int ClipRunProgress(qint64 n, qint64 in, qint64 out, int started, int selected)
{
    if (out <= in || selected <= 0 || started <= 0)
        return 0;
    // The divisions cut off one after the other, so their order affects the result. Halfway
    // through the second of two clips: 50 * 100 / 100 / 2 = 25, plus 100 / 2 = 75. At the end of
    // the third of three clips: 33 + 66 = 99, not 100.
    const qint64 share = n * 100 / (out - in) / selected;
    return int(started == 1 ? share : share + qint64(started - 1) * 100 / selected);
}

// Worked in 128 bits: the differences of two 64-bit frames, and their
// hundredfold, need them.
int ClipFramePercent(qint64 frame, qint64 in, qint64 out)
{
    if (out <= in)
        return 0;
    // The division cuts off, so ClipFrameAtPercent need not give the same frame back: from 0 to 3,
    // frame 1 is 33 percent, and 33 percent is frame 0.
    const __int128 percent = (__int128(frame) - in) * 100 / (__int128(out) - in);
    return int(std::clamp<__int128>(percent, 0, 100));
}

qint64 ClipFrameAtPercent(qint64 in, qint64 out, int percent)
{
    // The percentage itself is not limited: below 0 or above 100 it gives a frame outside the
    // clip, and only the 64-bit range bounds the result.
    const __int128 frame = in + (__int128(out) - in) * percent / 100;
    return qint64(std::clamp<__int128>(frame, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
}

QString ClipRunResultText(int successes, int selected)
{
    // A run of 0 out of 0 lands here too and takes the counted text.
    if (successes == selected)
        return successes == 1 ? LangText[8117] : LangText[8118].arg(successes);
    const int failed = selected - successes;
    return failed == 1 ? LangText[8119] : LangText[8120].arg(failed);
}

QString ClipExportFailureReason(int systemError, const QStringList &record, qint64 videoFrames)
{
    // An empty record has no source or folder to look at, so it is answered before anything else.
    if (record.isEmpty())
        return LangText[9847];
    // A listed error of the failed write decides the text by itself. Any other number, 0 included,
    // goes on to the record's own files.
    switch (systemError) {
    case EACCES:
    case EPERM:
    case EROFS:
        return LangText[9841];
    case ENOSPC:
    case EDQUOT:
        return LangText[9842];
    case EFBIG:
        return LangText[9843];
    case ELOOP:
        return LangText[9982];
    case EXDEV:
        return LangText[9983];
    default:
        break;
    }
    // Source, folder and frames are tested in the order PlanClipReencoding tests them, so the
    // first cause found agrees with the plan's. The last text is for a clip in which none of these
    // explains the failure.
    const QString source = ClipRecordPath(record, ClipLine::SourceVideo);
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return LangText[9845];
    const QString folder = ClipRecordPath(record, ClipLine::DestinationFolder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return LangText[9844];
    if (!ClipFrameRangeError(record, videoFrames).isEmpty())
        return LangText[9846];
    return LangText[9848];
}
