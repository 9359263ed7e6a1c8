/*
 * Turns video frames into match time and brings stored period frames to the open video's rate.
 * ReadTimeReferences fills the array that MatchClock searches for the period holding a frame;
 * MatchClock works out whole seconds and has MatchClockText write them, and the caption functions
 * wrap the result. Nothing is kept between calls, so the frame, the array and the rate given to
 * MatchClock must belong to the same video.
 */
#include "analysis/MatchClock.h"

#include "formats/Formats.h"

#include <QStringList>

QString MatchClockText(qint64 seconds, int style, const QString &unchanged)
{
    const qint64 s = seconds % 60;
    switch (style) {
    case 0:
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
            .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
            .arg(s, 2, 10, QLatin1Char('0'));
    case 1:
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600, 2, 10, QLatin1Char(' '))
            .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
            .arg(s, 2, 10, QLatin1Char('0'));
    case 2:
        return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    default:
        return unchanged;
    }
}

QString MatchClock(qint64 frame, const PeriodFrameArray &periods, double frameRate)
{
    // The negated test refuses a NaN rate as well.
    if (!(frameRate > 0) || frame < 0)
        return {};
    auto end = [&](int period) { return periods[size_t(2 * period)]; };
    // A period counts once its end is set. One without its start (a record
    // saved before the set-up asked for the start first) counts from the
    // video's start, as such records always read.
    auto start = [&](int period) { return qMax<qint64>(periods[size_t(2 * period - 1)], 0); };
    auto counts = [&](int period) { return end(period) > 0; };
    auto inside = [&](int period) { return counts(period) && start(period) <= frame && frame <= end(period); };
    auto since = [&](int period) { return RoundHalfEven(double(frame - start(period)) / frameRate); };

    qint64 seconds = 0;
    // The later periods are tested first, so a frame that ends one period and starts the next
    // reads as the next one's start.
    if (inside(4)) {
        seconds = 6300 + since(4);
    } else if (inside(3)) {
        seconds = 5400 + since(3);
    } else if (inside(2)) {
        qint64 offset = 0;
        // Without a first half that has ended by this frame the offset stays 0. At 25 frames per
        // second, a half of 70000 frames lasts 2800 s and gives 2700; one of 60000 frames gives
        // its own 2400.
        if (counts(1) && frame >= start(1) && frame >= end(1)) {
            const double firstHalf = double(end(1) - start(1)) / frameRate;
            offset = firstHalf > 2699 && firstHalf < 3300 ? 2700 : RoundHalfEven(firstHalf);
        }
        seconds = offset + since(2);
    } else if (inside(1)) {
        seconds = since(1);
    } else {
        return {};
    }
    return MatchClockText(seconds, 2);
}

QString MatchClockCaption(qint64 frame, const PeriodFrameArray &periods, double frameRate, int style,
                          const QString &unchanged)
{
    switch (style) {
    case 0:
        return {};
    case 1:
        return u'(' + MatchClock(frame, periods, frameRate) + QStringLiteral(")  ");
    case 2:
        return MatchClock(frame, periods, frameRate);
    default:
        return unchanged;
    }
}

QString EventClockPrefix(const QString &clock)
{
    return clock.isEmpty() ? QString() : u'(' + clock + QStringLiteral(")  ");
}

PeriodFrameArray ReadTimeReferences(const QString &references, const QString &storedRate, double videoRate)
{
    PeriodFrameArray periods{};
    const QStringList fields = references.split(u';');
    for (int i = 1; i <= 18 && i <= fields.size(); ++i) {
        bool ok = false;
        const qint64 v = fields[i - 1].trimmed().toLongLong(&ok);
        periods[size_t(i)] = ok ? v : 0;
    }
    const std::optional<double> stored = ParseNumber(storedRate.trimmed());
    // The rates are compared as text, so "25" against a video at 25 still enters the loop, but the
    // factor is then 1 and the frames stay. Frame 1500 stored at 25 becomes 1800 at 30.
    if (stored && *stored > 0 && videoRate > 0 && FormatFrameRate(videoRate) != storedRate) {
        for (int i = 1; i <= 18; ++i)
            periods[size_t(i)] = RoundHalfEven(double(periods[size_t(i)]) * videoRate / *stored);
    }
    return periods;
}
