/*
 * Converts colours between their stored number, their text form and QColor, and computes shades.
 * Text passes through ColorValue on its way to or from QColor, so TextToQColor and QColorToText
 * just chain two steps. System colours are resolved against a fixed table rather than the
 * desktop's palette, so they look the same everywhere. The functions keep no state.
 */
#include "formats/Colors.h"

#include "formats/ColorNames.h"

#include <array>
#include <cstdlib>

namespace {

// The classic Windows system colours ($00BBGGRR), by index 0 to 30.
constexpr std::array<ColorValue, 31> kSystemRgb = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
    0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000,
    0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933,
    0xF0F0F0};

// Needed for percentages outside 0 to 100: darkening 200 by 150 gives 200 - 300 = -100, which
// becomes 0.
int channel(int c) { return c < 0 ? 0 : (c > 255 ? 255 : c); }

} // namespace

QString ColorToText(ColorValue color)
{
    // The names are those of the diagram stream's colour table: one table for
    // every file of the program.
    if (const char *name = ColorToIdent(TColor(color)))
        return QString::fromLatin1(name);
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<ColorValue> TextToColor(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.startsWith(QLatin1String("cl"), Qt::CaseInsensitive)) {
        if (const std::optional<TColor> named = IdentToColor(t.toLatin1()))
            return ColorValue(quint32(*named));
    }
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(u'$'))
        v = t.mid(1).size() <= 8 ? t.mid(1).toLongLong(&ok, 16) : 0;
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).size() <= 8 ? t.mid(2).toLongLong(&ok, 16) : 0;
    else
        v = t.toLongLong(&ok, 10);
    // Signed and unsigned spellings of the same 32 bits are both taken: -16777211 and 4278190085
    // each become $FF000005, clWindow.
    if (!ok || v < INT32_MIN || v > UINT32_MAX)
        return std::nullopt;
    return ColorValue(quint32(v));
}

QColor ColorValueToQColor(ColorValue color)
{
    // Tested before the masking below, which would turn clNone into opaque white and clDefault
    // into opaque black.
    if (color == kColorNone || color == kColorDefault)
        return QColor(Qt::transparent);
    if ((color & 0xFF000000) == kSystemColorBase) {
        const unsigned index = color & 0xFF;
        color = index < kSystemRgb.size() ? kSystemRgb[index] : 0;
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

ColorValue QColorToColorValue(const QColor &color)
{
    // Alpha is dropped, so the transparent colour made from clNone comes back as 0, clBlack.
    const QColor c = color.toRgb();
    return ColorValue(c.red()) | (ColorValue(c.green()) << 8) | (ColorValue(c.blue()) << 16);
}

QColor TextToQColor(QStringView text, const QColor &fallback)
{
    const std::optional<ColorValue> v = TextToColor(text);
    return v ? ColorValueToQColor(*v) : fallback;
}

QString QColorToText(const QColor &color)
{
    return ColorToText(QColorToColorValue(color));
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const long long num = static_cast<long long>(a) * b;
    // The sign is set aside because integer division truncates towards zero; on magnitudes one
    // formula rounds both signs alike: 5 x 1 / 2 gives (10 + 2) / 4 = 3, and -5 x 1 / 2 gives -3.
    const bool negative = (num < 0) != (c < 0);
    const long long n = std::llabs(num), d = std::llabs(static_cast<long long>(c));
    const long long q = (2 * n + d) / (2 * d);   // nearest, halves up in magnitude
    return int(negative ? -q : q);
}

QColor DarkenColor(const QColor &color, int percent)
{
    const QColor c = color.toRgb();
    auto shade = [percent](int v) { return channel(v - MulDiv(v, percent, 100)); };
    return QColor(shade(c.red()), shade(c.green()), shade(c.blue()));
}

QColor LightenColor(const QColor &color, int percent)
{
    const QColor c = color.toRgb();
    auto shade = [percent](int v) { return channel(v + MulDiv(255 - v, percent, 100)); };
    return QColor(shade(c.red()), shade(c.green()), shade(c.blue()));
}

bool IsLightColor(const QColor &color)
{
    const QColor c = color.toRgb();
    // Grey 128 sums to 1024 and is light, grey 127 to 1016 and is dark.
    return 2 * c.red() + 5 * c.green() + c.blue() > 1023;
}
