#pragma once
// What the lines of the data files hold where their formats put a number, a
// date, a colour or a count of fields: the pieces each format's line check
// (DataFiles.h, LineCheck) is made of. Each takes what the program writes
// there and what a reader of the format takes as the same value; a garbled
// stretch of a line reads as none of them.
#include <QString>
#include <QStringView>

// A whole number, blanks around it allowed.
bool IsNumberText(QStringView text);
// A number or nothing (a field a reader takes with its default).
bool IsNumberOrEmpty(QStringView text);
// A date "dd/mm/yyyy" (one-digit day and month allowed) that is a day.
bool IsDateText(QStringView text);
bool IsDateOrEmpty(QStringView text);
// A colour text: a colour's name, "$" and hexadecimal digits, or a number.
bool IsColourText(QStringView text);
bool IsColourOrEmpty(QStringView text);
// A "$" text field: "$", then each line followed by "$" (or nothing).
bool IsDollarTextOrEmpty(QStringView text);
// The fields of a record line, each followed by ";": how many there are,
// or -1 when text stands after the last ";" (a line cut or garbled).
int WholeFieldCount(QStringView line);
