#pragma once
#include <QString>

// Process-wide facts of the program that every subsystem reads.
inline QString ProductTitle() { return QStringLiteral("Lumora"); }

// Football: two halves of 45 minutes and two extra-time periods of 15.
constexpr unsigned kSportCode = 13;
