#pragma once
// The arithmetic of the analysis window's video transport, window-free: the
// seek marker's place and target, the skip target, the volume and speed
// knob of the pop-up, the sound glyphs and the skip-arrow picture.
#include <QImage>
#include <QString>

namespace Playback {

// The seek marker's left edge for a frame on a strip: the position mapped
// linearly onto (strip width - marker width + 1); 0 without frames, never
// negative.
int SeekMarkerLeft(qint64 frame, qint64 frameCount, int stripWidth, int markerWidth);
// The frame a marker left edge stands for (rounded, halves to even; not held
// to the video).
qint64 SeekMarkerFrame(int markerLeft, qint64 frameCount, int stripWidth, int markerWidth);
// The frame a released marker seeks to: that frame held to 1 .. frameCount.
qint64 SeekTarget(int markerLeft, qint64 frameCount, int stripWidth, int markerWidth);

// Where a skip of `seconds` (-30, -5, +5 or +30) from `current` lands: back,
// current - round(rate x n) - 1 unless that reaches the lower bound, which is
// taken instead; forward, current + round(rate x n) - 1 held to the upper
// bound.
qint64 SkipTarget(qint64 current, double frameRate, int seconds, qint64 lower, qint64 upper);

// The pop-up's modes.
enum PopupMode { VolumeMode = 1, SlowMode = 2, FastMode = 3 };
// The knob top of a speed tag (slow 1..9, fast 11..25); -1 for a tag outside
// its mode's table.
int SpeedKnobTop(int mode, int tag);
// The speed tag whose knob top is exactly `top`, 0 for none.
int SpeedTagAtKnobTop(int mode, int top);
// The knob top that shows a volume (0..65535), held 2 pixels inside the track.
int VolumeKnobTop(int volume, int trackHeight, int knobHeight);
// The volume and the 0..10 level a knob top sets.
struct KnobVolume {
    int volume;
    int level;
};
KnobVolume VolumeAtKnobTop(int knobTop, int trackHeight, int knobHeight);

// The sound button's glyph (ImageList_Btn22) for a volume set with the knob:
// 3 above 44000, 2 to 44000, 1 to 22000, 0 below 11.
int KnobVolumeGlyph(int volume);
// The glyph when the sound is switched on: 51, 52 or 53 by volume band;
// -1 (glyph unchanged) at volume 0.
int SoundOnGlyph(int volume);
// A speed tag (speed x 10) as the window writes it: one decimal, ",".
QString SpeedText(int tag);

// The window wheel's font size of a tree for its size step (the tree's or
// its panel's Tag): 7, 8, 10, 11, 15, 19 and 30 points for each four steps
// from 0; the last step size beyond.
int TreeFontSizeForStep(int step);
// The size step after one wheel notch (down one more, up one less), or -1
// when that would leave 0..maxStep: at a limit nothing changes.
int NextFontStep(int step, bool down, int maxStep);

// The arrow drawn over the video while it skips `seconds` (-30, -5, 5, 30):
// blue where it is see-through, black shape, lime chevrons and text going
// back, amber going forward. `left` receives its x on a video `videoWidth`
// wide; `unit` follows the number ("seg.").
QImage SkipOverlayPicture(int videoWidth, int seconds, const QString &unit, int *left = nullptr);
// The blue that marks the picture's see-through parts.
inline QColor SkipOverlayTransparent()
{
    return QColor(0, 0, 0xFF);
}

} // namespace Playback
