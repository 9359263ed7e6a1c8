/*
 * Turns numbers, dates and times into fixed text forms and reads them back, through Qt calls that
 * ignore the locale or by joining the pieces by hand. Thousands are grouped on bare digits, so
 * both number formatters take the sign off first and put it back last. The date and time parsers
 * check the shape of the text themselves and leave the range of the values to the QDate and QTime
 * constructors. Nothing here keeps state between calls.
 */
#include "formats/Formats.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Expects digits alone: a sign would count as a digit, and "-123" would come out as "-.123".
QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        // A dot goes in where a multiple of three digits remains: in "1234567" at i = 1 and i = 4,
        // giving "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            out += u'.';
        out += digits[i];
    }
    return out;
}

// Keeps out the signs and blanks that toInt would accept, such as "+5".
bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString FormatNumber(double value, int decimals, bool thousands)
{
    // QString::number is locale-independent ("C"): "-1234.50".
    QString text = QString::number(value, 'f', qMax(0, decimals));
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const qsizetype dot = text.indexOf(u'.');
    QString whole = dot < 0 ? text : text.left(dot);
    const QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    if (thousands)
        whole = groupThousands(whole);
    QString out = whole;
    if (!fraction.isEmpty())
        out += u',' + fraction;
    // "-0,00" reads oddly: a value that rounds to zero has no sign.
    if (negative && std::any_of(out.cbegin(), out.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        out.prepend(u'-');
    return out;
}

QString FormatInteger(qint64 value, bool thousands)
{
    if (!thousands)
        return QString::number(value);
    // Negating as unsigned also holds for the lowest qint64, whose magnitude 9223372036854775808
    // does not fit the signed type.
    const QString digits = QString::number(value < 0 ? -(quint64)value : (quint64)value);
    return (value < 0 ? QStringLiteral("-") : QString()) + groupThousands(digits);
}

std::optional<double> ParseNumber(QStringView text)
{
    QString t = text.trimmed().toString();
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    bool ok = false;
    const double v = t.toDouble(&ok);   // QString::toDouble is locale-independent
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString FormatDate(const QDate &date)
{
    return date.isValid() ? QStringLiteral("%1/%2/%3")
                                .arg(date.day(), 2, 10, QLatin1Char('0'))
                                .arg(date.month(), 2, 10, QLatin1Char('0'))
                                .arg(date.year(), 4, 10, QLatin1Char('0'))
                          : QString();
}

QString FormatTime(const QTime &time)
{
    return time.isValid() ? QStringLiteral("%1:%2:%3")
                                .arg(time.hour(), 2, 10, QLatin1Char('0'))
                                .arg(time.minute(), 2, 10, QLatin1Char('0'))
                                .arg(time.second(), 2, 10, QLatin1Char('0'))
                          : QString();
}

QString FormatDateTime(const QDateTime &dateTime)
{
    return dateTime.isValid() ? FormatDate(dateTime.date()) + u' ' + FormatTime(dateTime.time()) : QString();
}

QDate ParseDate(QStringView text)
{
    const QList<QStringView> parts = text.trimmed().split(u'/');
    if (parts.size() != 3 || parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() != 4
        || !allDigits(parts[0]) || !allDigits(parts[1]) || !allDigits(parts[2]))
        return QDate();
    // "29/2/2023" passes the checks above, but QDate makes it an invalid date.
    return QDate(parts[2].toInt(), parts[1].toInt(), parts[0].toInt());
}

QTime ParseTime(QStringView text)
{
    const QList<QStringView> parts = text.trimmed().split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return QTime();
    // Seconds left out stay 0: "9:05" reads as 09:05:00.
    int v[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        if (parts[i].size() > 2 || !allDigits(parts[i]))
            return QTime();
        v[i] = parts[i].toInt();
    }
    return QTime(v[0], v[1], v[2]);
}

QString SecondsToClockText(int seconds, int style)
{
    // 3725 seconds split into 1, 2 and 5.
    const int h = seconds / 3600, m = (seconds / 60) % 60, s = seconds % 60;
    switch (style) {
    case 0:
        return QString::asprintf("%.2d:%.2d:%.2d", h, m, s);
    case 1:
        return QString::asprintf("%2d:%.2d:%.2d", h, m, s);
    case 2:
        return QString::asprintf("%.2d:%.2d", m, s);
    default:
        return QString();
    }
}

qint64 RoundHalfEven(double value)
{
    // The default floating-point rounding mode rounds halves to even.
    return qint64(std::nearbyint(value));
}
