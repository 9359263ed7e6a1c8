/*
 * Converts between pixels on the viewer's bars and video frames, and picks the texts shown with
 * them. For the trackbar, ViewerThumbLeft places the thumb from a position, while ViewerThumbFrame
 * and ViewerTrackClickFrame turn a drag or a click back into a frame. All three work on the
 * thumb's travel, which is the bar less the thumb and 4 pixels.
 */
#include "reports/ReportClipViewer.h"
#include "app/LanguageTable.h"

#include "formats/Formats.h"

#include <algorithm>

qint64 ViewerBarFrame(int x, int barWidth, int barMaximum, qint64 inFrame)
{
    if (barWidth <= 0)
        return inFrame;
    // Integer division makes the seek go in whole percents: x 97 on a bar of 200 gives 50, which
    // with a maximum of 300 is 150 frames after the in frame.
    const qint64 p = (qint64(x) + 3) * 100 / barWidth;
    return inFrame + p * barMaximum / 100;
}

std::optional<qint64> ViewerThumbFrame(const ViewerTrack &track, int thumbLeft)
{
    if (!track.Usable())
        return std::nullopt;
    const int room = track.bar - track.thumb - 4;
    if (thumbLeft <= 2)
        return 1;
    if (thumbLeft >= track.bar - track.thumb - 3)
        return std::max<qint64>(1, track.frames - 2);
    // With bar 214, thumb 10 and 1000 frames the room is 200, so a left edge of 102 gives frame
    // 500; from 201 on the branch above gives 998.
    return std::max<qint64>(1, RoundHalfEven(double(track.frames) * (thumbLeft - 2) / room));
}

std::optional<qint64> ViewerTrackClickFrame(const ViewerTrack &track, int x)
{
    if (!track.Usable())
        return std::nullopt;
    // Half the thumb is taken off so that the thumb's middle, not its left edge, answers to the
    // click.
    const double p = double(x - track.thumb / 2 - 2) * 100.0 / (track.bar - track.thumb - 4);
    if (p <= 0)
        return 1;
    if (p < 100)
        return std::max<qint64>(1, RoundHalfEven(double(track.frames) * p / 100.0));
    return std::max<qint64>(1, track.frames - 1);
}

std::optional<int> ViewerThumbLeft(const ViewerTrack &track, qint64 position)
{
    if (!track.Usable())
        return std::nullopt;
    const qint64 left = RoundHalfEven(double(position) * (track.bar - track.thumb - 4) / double(track.frames)) + 2;
    // Keeps the thumb on the bar for positions below 0 or beyond the last frame.
    return int(std::clamp<qint64>(left, 2, track.bar - track.thumb - 2));
}

QString ViewerThumbText(qint64 frame, double rate)
{
    // A negative frame counts as 0, and a rate of 0 or below gives "00:00"; frame 3130 at 25 gives
    // "02:05".
    const qint64 seconds = rate > 0 ? qint64(double(std::max<qint64>(0, frame)) / rate) : 0;
    return QString::asprintf("%.2lld:%.2lld", seconds / 60, seconds % 60);
}

ClipCounterCaptions ClipCounterCaptionsFor(int width, int kind)
{
    const bool narrow = width <= 350, playlist = kind == 1;
    ClipCounterCaptions c;
    if (narrow) {
        c.preselected = playlist ? LangText[8206] : LangText[8207];
        c.inserted = playlist ? LangText[8208] : LangText[8209];
        c.estimated = LangText[8210];
        c.matches = LangText[9795];
    } else {
        c.preselected = playlist ? LangText[8211]
                                 : LangText[8212];
        c.inserted = playlist ? LangText[8213]
                              : LangText[8214];
        c.estimated = LangText[8215];
        c.matches = LangText[8205];
    }
    return c;
}
