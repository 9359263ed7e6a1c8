#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

// Numbers, dates and times as the program writes them in files and on
// screen, whatever the process locale: "," decimal separator, "." thousands
// separator, dates "dd/mm/yyyy", times "hh:nn:ss".

// The value with `decimals` digits after ",", optionally grouped by "." in
// thousands: FormatNumber(1234.5, 2, true) = "1.234,50".
QString FormatNumber(double value, int decimals, bool thousands = false);
QString FormatInteger(qint64 value, bool thousands = false);
// A number written by FormatNumber (thousands dots allowed when the text also
// has a ","); a text with "." but no "," reads "." as the decimal point, as a
// text from another locale would be meant. No value for anything else.
std::optional<double> ParseNumber(QStringView text);

// A frame rate with eleven decimals: "25,00000000000".
inline QString FormatFrameRate(double framesPerSecond) { return FormatNumber(framesPerSecond, 11); }

QString FormatDate(const QDate &date);                 // "dd/mm/yyyy"
QString FormatTime(const QTime &time);                 // "hh:nn:ss"
QString FormatDateTime(const QDateTime &dateTime);     // "dd/mm/yyyy hh:nn:ss"
// "d/m/yyyy" with one or two digits for day and month; an invalid date otherwise.
QDate ParseDate(QStringView text);
// "h:m" or "h:m:s"; an invalid time otherwise.
QTime ParseTime(QStringView text);

// Rounding of frame and time arithmetic: to the nearest integer, halves to
// the even neighbour (2.5 gives 2, 3.5 gives 4).
qint64 RoundHalfEven(double value);

// A clock text of whole seconds. Style 0 "hh:nn:ss" (hours zero-padded, at
// least two digits), style 1 the same with the hours padded by a blank
// (" 1:02:05"), style 2 "nn:ss" (whole hours dropped); any other style gives
// an empty text.
QString SecondsToClockText(int seconds, int style);
