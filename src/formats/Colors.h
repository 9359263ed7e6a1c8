#pragma once
#include <QColor>
#include <QString>
#include <QStringView>

#include <optional>

// Colours as the data files hold them: a colour value $00BBGGRR (red in the
// low byte), a system colour $FF000000 + its index, "clNone" $1FFFFFFF or
// "clDefault" $20000000; written as a colour-constant name ("clWhite") when
// the value has one, else as "$" and eight hexadecimal digits.
using ColorValue = quint32;

constexpr ColorValue kColorNone = 0x1FFFFFFF;
constexpr ColorValue kColorDefault = 0x20000000;
constexpr ColorValue kSystemColorBase = 0xFF000000;

// The name when the value has one, else "$" + eight upper-case hex digits.
QString ColorToText(ColorValue color);
// A name (any letter case), "$" + hex digits, or a decimal number; no value
// for anything else.
std::optional<ColorValue> TextToColor(QStringView text);

// The RGB colour shown for a value: system colours take the classic Windows
// defaults; clNone and clDefault read as transparent.
QColor ColorValueToQColor(ColorValue color);
ColorValue QColorToColorValue(const QColor &color);
// Text straight to a QColor; the fallback for a text that is no colour.
QColor TextToQColor(QStringView text, const QColor &fallback = Qt::white);
QString QColorToText(const QColor &color);

// a x b / c rounded to the nearest integer, halves away from zero, as the
// Windows multiply-divide does (0 when c is 0).
int MulDiv(int a, int b, int c);

// Each channel c becomes c - round(c x percent / 100).
QColor DarkenColor(const QColor &color, int percent);
// Each channel c becomes c + round((255 - c) x percent / 100).
QColor LightenColor(const QColor &color, int percent);
// Light when 2R + 5G + B > 1023: text on it is black, else white.
bool IsLightColor(const QColor &color);
inline QColor TextColorOn(const QColor &background) { return IsLightColor(background) ? Qt::black : Qt::white; }
