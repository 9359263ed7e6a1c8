#pragma once
#include <QString>

#include <array>

// Match time of the analysis window: the periods of a match in frames and
// the clock texts of frames and seconds. Window-free.

// Start and end frame of up to nine periods in pairs (1, 2), (3, 4) ...
// (17, 18); element 0 is unused. Football uses the first four pairs: the two
// halves and the two extra-time periods. 0 or less = not set.
using PeriodFrameArray = std::array<qint64, 19>;

// Seconds as the analysis window writes them. Style 0 "hh:mm:ss" (each part
// at least two digits), style 1 the same with the hours right-aligned in two
// characters padded with a blank, style 2 minutes and seconds with every
// minute kept ("62:05" for 3725 s; the minutes are not taken modulo 60, unlike
// the program-wide SecondsToClockText). Any other style gives `unchanged`.
QString MatchClockText(qint64 seconds, int style, const QString &unchanged = QString());

// The match clock of a frame ("mm:ss" of match time: the second half from
// 45:00, extra time from 90:00 and 105:00), or empty when the frame rate is
// not above 0, the frame is negative or lies in no period. A period counts
// once its end is set; one with no start (0 or less: a record saved before
// the set-up asked for the start first) counts from the video's start.
// Periods include both end frames; where they overlap the later one wins.
// The second half starts at 45:00 when the first half lasted between 44:59
// and 55:00 of video, else at the first half's real length.
QString MatchClock(qint64 frame, const PeriodFrameArray &periods, double frameRate);

// The clock of a frame in a caption form: style 0 empty, 1 "(" clock ")  "
// ("()  " when the frame has no clock), 2 the clock alone; other styles
// `unchanged`. Event captions want no prefix outside the periods: they take
// style 2 and wrap it themselves (EventClockPrefix).
QString MatchClockCaption(qint64 frame, const PeriodFrameArray &periods, double frameRate, int style,
                          const QString &unchanged = QString());

// The periods of a match row: its time references (18 numbers each followed
// by ";"; a missing or non-numeric field is 0), taken at `storedRate` (the
// row's frame-rate text), rescaled to `videoRate` (rounded, halves to even)
// when both rates are above 0 and the video's rate written with eleven
// decimals differs from the stored text.
PeriodFrameArray ReadTimeReferences(const QString &references, const QString &storedRate, double videoRate);

// The prefix of an event caption made of a clock alone: "(" clock ")  ", or
// empty when the clock is (a frame outside the match periods).
QString EventClockPrefix(const QString &clock);
