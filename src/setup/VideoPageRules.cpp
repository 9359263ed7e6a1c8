/*
 * Pure arithmetic behind a video page: it turns knob positions into frames, picture values and
 * volume, works out fast-motion and skip moves, formats labels, and stores period marks. The
 * functions keep no state; callers pass in sizes, counters and marks, and take back a value or a
 * small result. A skip goes from SkipTagForPress through SkipForTag. Periods are written by
 * SetPeriodStart, then SetPeriodEnd, into one mark array that PeriodPlaceOfFrame reads.
 */
#include "setup/VideoPageRules.h"

#include "formats/Formats.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {
qint64 ClampFrame(qint64 frame, qint64 frameCount)
{
    // std::clamp needs its low bound not above its high one, so an empty video still gives frame
    // 1.
    return std::clamp<qint64>(frame, 1, std::max<qint64>(frameCount, 1));
}
} // namespace

std::optional<int> KnobLeftForFrame(qint64 frame, int trackWidth, int knobWidth, qint64 frameCount)
{
    if (frameCount <= 0)
        return std::nullopt;
    // With a track of 204 and a knob of 20, the travel is 180, so frame 50 of 100 lands at 92.
    const qint64 left = RoundHalfEven(double(frame) * (trackWidth - knobWidth - 4) / double(frameCount)) + 2;
    return int(std::max<qint64>(left, 2));
}

std::optional<qint64> FrameForKnobLeft(int knobLeft, int trackWidth, int knobWidth, qint64 frameCount)
{
    const int span = trackWidth - knobWidth - 4;
    if (frameCount <= 0 || span <= 0)
        return std::nullopt;
    if (knobLeft <= 2)
        return 1;
    // At the right end of the travel the knob stands for two frames before the count: 98 of 100.
    if (knobLeft > trackWidth - knobWidth - 3)
        return ClampFrame(frameCount - 2, frameCount);
    return ClampFrame(RoundHalfEven(double(frameCount) * (knobLeft - 2) / span), frameCount);
}

FastMotionStep FastMotion(int counter, bool forward)
{
    counter = std::clamp(counter, 0, 5);
    FastMotionStep step;
    step.Ratio = double(2 << counter);   // 2, 4, ... 64
    // The counter cycles 0 to 5, so after 64x the next step is 2x again.
    step.Next = counter == 5 ? 0 : counter + 1;
    // Forward 2x plays at speed 2; every other step runs at the fast-seek ratio.
    step.FastSeek = !(forward && counter == 0);
    step.Fast = counter > 0;
    const QString ratio = QString::number(int(step.Ratio)) + u'x';
    step.Label = forward ? ratio + QStringLiteral("  >>") : QStringLiteral("<<  ") + ratio;
    return step;
}

SkipMove SkipForTag(int tag, qint64 currentFrame, double frameRate, qint64 frameCount)
{
    SkipMove move;
    if (tag < 1 || tag > 4 || !(frameRate > 0) || frameCount <= 0)
        return move;
    const qint64 s = RoundHalfEven(5 * frameRate);
    // At 25 frames a second, frame 1000 goes to 874 or 1124.
    const qint64 target = tag <= 2 ? currentFrame - s - 1 : currentFrame + s - 1;
    move.Frame = ClampFrame(target, frameCount);
    move.PlayOn = tag == 2 || tag == 4;
    return move;
}

int SkipTagForPress(bool rightButton, int playerState)
{
    switch (playerState) {
    case 2:   // paused
        return rightButton ? 3 : 1;
    case 3:   // playing
        return rightButton ? 4 : 2;
    default:
        // Lies outside 1 to 4, so SkipForTag returns its default move.
        return 100;
    }
}

int PictureKnobValue(int knobLeft, int trackWidth, int knobWidth)
{
    // Zero when the knob is centred, positive to the left of it: track 200, knob 20, left 5 gives
    // 255.
    const double value = 3.0 * (trackWidth / 2.0 - knobLeft - knobWidth / 2.0);
    return int(std::clamp<qint64>(RoundHalfEven(value), -255, 255));
}

int VolumeForKnob(int knobLeft, int trackWidth)
{
    if (trackWidth <= 0)
        return 0;
    return std::clamp(int(qint64(std::max(knobLeft, 0)) * 65535 / trackWidth), 0, 65535);
}

QString ShortVideoPath(const QString &path)
{
    return path.left(3) + QStringLiteral(" .../") + QFileInfo(path).fileName();
}

QString VideoDurationText(qint64 frameCount, double frameRate)
{
    const qint64 seconds = frameRate > 0 ? RoundHalfEven(double(frameCount) / frameRate) : 0;
    return SecondsToClockText(int(seconds), 0);
}

QString VideoRateText(double frameRate)
{
    return FormatNumber(frameRate, 2);
}

MarkResult SetPeriodStart(PeriodMarkArray &marks, int item, qint64 frame)
{
    if (item < 0 || item > 8)
        return MarkResult::NoPeriod;
    // Item 0 uses marks 1 and 2, item 8 marks 17 and 18; a mark of 0 is unset.
    const int start = 2 * item + 1, end = start + 1;
    if ((item > 0 && frame < marks[start - 1]) || (marks[end] > 0 && frame > marks[end]))
        return MarkResult::WrongOrder;
    marks[start] = frame;
    return MarkResult::Stored;
}

MarkResult SetPeriodEnd(PeriodMarkArray &marks, int item, qint64 frame)
{
    if (item < 0 || item > 8)
        return MarkResult::NoPeriod;
    const int start = 2 * item + 1, end = start + 1;
    // Without its start the clock would count the period from the video's
    // first frame.
    if (marks[start] <= 0)
        return MarkResult::NoStart;
    // Equal frames are allowed, so a period may end on the frame where the next one starts.
    if (frame < marks[start] || (item < 8 && marks[end + 1] > 0 && frame > marks[end + 1]))
        return MarkResult::WrongOrder;
    marks[end] = frame;
    return MarkResult::Stored;
}

PeriodPlace PeriodPlaceOfFrame(const PeriodMarkArray &marks, qint64 frame, double frameRate)
{
    PeriodPlace place;
    // Searching downwards finds the nearest set mark not after the frame. An odd index is a start,
    // so the frame lies in that period; an even one is an end, and the place stays default.
    for (int k = 17; k >= 1; --k) {
        if (marks[k] == 0 || marks[k] > frame)
            continue;
        if (k % 2 == 1 && frameRate > 0) {
            const qint64 elapsed = RoundHalfEven(double(frame - marks[k]) / frameRate);
            place.Item = k / 2;
            place.Suffix = QString::asprintf(" (%02lld:%02lld)", (elapsed / 60) % 60, elapsed % 60);
        }
        break;
    }
    return place;
}

qint64 CaptionFrameForKnob(int knobLeft, int graphWidth, qint64 frameCount)
{
    if (graphWidth <= 0)
        return 0;
    return RoundHalfEven(double(frameCount) * (knobLeft - 2) / graphWidth);
}
