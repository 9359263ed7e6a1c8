#pragma once
// Window-free rules of the set-up window's video and times pages: the
// position bar, the fast-motion steps, the ±5 s skip, the picture and sound
// knobs, the shortened path and the time references. Rounding is the
// program's own (halves to even). A divisor of 0 (no frame rate, no frames,
// a bar without room) gives no position, so nothing moves.
#include <QString>

#include <array>
#include <optional>

// ---- Position bar -----------------------------------------------------------

// The knob's left edge for `frame`: frame x (track - knob - 4) / count,
// rounded, + 2, never below 2. None without frames.
std::optional<int> KnobLeftForFrame(qint64 frame, int trackWidth, int knobWidth, qint64 frameCount);
// The frame a knob dragged to `knobLeft` asks for: at 2 or less frame 1;
// beyond track - knob - 3 the frame count - 2; strictly inside
// count x (left - 2) / (track - knob - 4), rounded. Always within
// 1..count. None without frames or room.
std::optional<qint64> FrameForKnobLeft(int knobLeft, int trackWidth, int knobWidth, qint64 frameCount);

// ---- Fast motion --------------------------------------------------------------

// One press of fast forward or rewind at step `counter` (0..5, shared by
// both buttons).
struct FastMotionStep {
    double Ratio = 0;       // speed ratio (forward 2x) or fast-seek ratio
    bool FastSeek = false;  // the ratio is the fast-seek one
    bool Fast = false;      // FastForwardPlayer / FastRewindPlayer, else Run / RunBackwards
    QString Label;          // "2x  >>" ... "<<  64x"
    int Next = 0;           // the counter afterwards
};
FastMotionStep FastMotion(int counter, bool forward);

// ---- Skip by 5 seconds -----------------------------------------------------------

// What the skip timer does with its tag: tags 1 and 2 go back, 3 and 4
// forward by round(5 x rate) frames (from the current frame - 1, as the
// player counts), within 1..count; 2 and 4 play on afterwards. Any other
// tag, a rate of 0 or no frames: no seek.
struct SkipMove {
    std::optional<qint64> Frame;
    bool PlayOn = false;
};
SkipMove SkipForTag(int tag, qint64 currentFrame, double frameRate, qint64 frameCount);
// The tag a press on the picture gives the skip timer: 100 stopped (or
// closed), 3 (right) / 1 (left) paused, 4 / 2 playing.
int SkipTagForPress(bool rightButton, int playerState);

// ---- Picture and sound -------------------------------------------------------------

// A picture knob's value: 3 x (track / 2 - left - knob / 2), within -255..255.
int PictureKnobValue(int knobLeft, int trackWidth, int knobWidth);
// The volume knob's level: left x 65535 / track (0 without a track); below
// VolumeMuteLevel the player is muted.
int VolumeForKnob(int knobLeft, int trackWidth);
inline constexpr int VolumeMuteLevel = 1500;

// ---- Video file and properties -------------------------------------------------------

// The path shortened for a label too narrow: its first three characters,
// " .../" and the bare file name.
QString ShortVideoPath(const QString &path);
// "hh:nn:ss" of the video's whole seconds (round(frames / rate)); 00:00:00
// without a rate.
QString VideoDurationText(qint64 frameCount, double frameRate);
// "25,00": the rate with two decimals and ",".
QString VideoRateText(double frameRate);

// ---- Time references ------------------------------------------------------------------

// Marks of periods 1..9 at indexes 1..18 (2p - 1 start, 2p end; 0 unset).
using PeriodMarkArray = std::array<qint64, 19>;

enum class MarkResult { Stored, NoPeriod, WrongOrder, NoStart };
// Sets the start (or end) of period list item `item` (0-based, -1 none
// chosen) to `frame`, following its neighbours: a start not before the
// previous period's end nor after its own end; an end only after its own
// start is set (NoStart), not before it nor after the next period's start.
// Refused marks change nothing.
MarkResult SetPeriodStart(PeriodMarkArray &marks, int item, qint64 frame);
MarkResult SetPeriodEnd(PeriodMarkArray &marks, int item, qint64 frame);

// Where a frame stands among the marks: the latest set mark at or before it
// (searched from mark 17 down to 1). After a start mark: its item and the
// time since it as " (mm:ss)"; otherwise item -1 and no suffix.
struct PeriodPlace {
    int Item = -1;
    QString Suffix;
};
PeriodPlace PeriodPlaceOfFrame(const PeriodMarkArray &marks, qint64 frame, double frameRate);
// The frame under the knob for the caption: count x (left - 2) / graph width,
// rounded; 0 without a graph width.
qint64 CaptionFrameForKnob(int knobLeft, int graphWidth, qint64 frameCount);
