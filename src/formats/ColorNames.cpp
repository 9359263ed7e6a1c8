/*
 * Translates between numeric values and identifier texts for two fixed sets, colours and font
 * character sets. Both tables are compile-time constants, so lookups need no set-up and no
 * locking. One pair of templates serves both: NameOf goes from value to name, ValueOf from name to
 * value, and the public conversion functions only choose the table. A failed lookup comes back as
 * nullptr or an empty optional, leaving the caller to pick another spelling.
 */
#include "formats/ColorNames.h"

#include <QtGlobal>

namespace {
// Index 25 is left out between clInfoBk and clHotLight, so ColorToIdent(SystemColor(25)) gives
// nullptr and ColorToText writes $FF000019. Values must stay unique here: the scan stops at the
// first match, so a second name for a value could be read but would never be written.
constexpr ColorNameEntry kColors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", SystemColor(0)},
    {"clBackground", SystemColor(1)},
    {"clActiveCaption", SystemColor(2)},
    {"clInactiveCaption", SystemColor(3)},
    {"clMenu", SystemColor(4)},
    {"clWindow", SystemColor(5)},
    {"clWindowFrame", SystemColor(6)},
    {"clMenuText", SystemColor(7)},
    {"clWindowText", SystemColor(8)},
    {"clCaptionText", SystemColor(9)},
    {"clActiveBorder", SystemColor(10)},
    {"clInactiveBorder", SystemColor(11)},
    {"clAppWorkSpace", SystemColor(12)},
    {"clHighlight", SystemColor(13)},
    {"clHighlightText", SystemColor(14)},
    {"clBtnFace", SystemColor(15)},
    {"clBtnShadow", SystemColor(16)},
    {"clGrayText", SystemColor(17)},
    {"clBtnText", SystemColor(18)},
    {"clInactiveCaptionText", SystemColor(19)},
    {"clBtnHighlight", SystemColor(20)},
    {"cl3DDkShadow", SystemColor(21)},
    {"cl3DLight", SystemColor(22)},
    {"clInfoText", SystemColor(23)},
    {"clInfoBk", SystemColor(24)},
    {"clHotLight", SystemColor(26)},
    {"clGradientActiveCaption", SystemColor(27)},
    {"clGradientInactiveCaption", SystemColor(28)},
    {"clMenuHighlight", SystemColor(29)},
    {"clMenuBar", SystemColor(30)},
};

struct CharsetEntry
{
    const char *name;
    int value;
};
constexpr CharsetEntry kCharsets[] = {
    {"ANSI_CHARSET", 0},        {"DEFAULT_CHARSET", 1},     {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},        {"SHIFTJIS_CHARSET", 128},  {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},     {"GB2312_CHARSET", 134},    {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},     {"TURKISH_CHARSET", 162},   {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178},    {"BALTIC_CHARSET", 186},    {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},      {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
};
} // namespace

const ColorNameEntry *ColorNameTable() { return kColors; }
int ColorNameCount() { return int(std::size(kColors)); }

namespace {
// The pointer returned is to a string literal, so it stays valid for the whole run and must not be
// freed.
template <class Table, class Value>
const char *NameOf(const Table &table, Value value)
{
    for (const auto &e : table)
        if (e.value == value)
            return e.name;
    return nullptr;
}

// The result type follows the table's value field: TColor for kColors, int for kCharsets. The
// whole name must match, so the caller has to trim blanks around it.
template <class Table>
auto ValueOf(const Table &table, const QByteArray &name) -> std::optional<decltype(table[0].value)>
{
    for (const auto &e : table)
        if (qstricmp(e.name, name.constData()) == 0)
            return e.value;
    return std::nullopt;
}
} // namespace

const char *ColorToIdent(TColor color) { return NameOf(kColors, color); }
std::optional<TColor> IdentToColor(const QByteArray &name) { return ValueOf(kColors, name); }
const char *CharsetToIdent(int charset) { return NameOf(kCharsets, charset); }
std::optional<int> IdentToCharset(const QByteArray &name) { return ValueOf(kCharsets, name); }
