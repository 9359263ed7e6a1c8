#pragma once
#include <QDate>
#include <QString>

// A player's age in whole years from a "dd/mm/yyyy" birth date to `today`:
// one year less while this year's birthday (month and day) is still to
// come. 0 for a text that is no date, for "15/01/1900" (the value that
// stands for no date) and for a birth date after today.
int AgeFromBirthDate(const QString &text, QDate today = QDate::currentDate());
