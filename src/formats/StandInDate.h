#pragma once
#include "formats/Formats.h"

#include <QDate>
#include <QString>

// The date the program hands on and stores where a date text did not read as
// one (1 September 1969). It means "no date" and is never shown as a date.
inline QDate StandInDate() { return QDate(1969, 9, 1); }

// FormatDate, but empty for an invalid date and for the stand-in date.
inline QString FormatKnownDate(const QDate &date) { return date == StandInDate() ? QString() : FormatDate(date); }
