#pragma once
// The colour-name table of the diagram stream, which is also the table of the
// colour texts of every other data file ("clWhite" or "$" and eight hex
// digits): the shared colour codec reads its names from here. And the table of
// font character-set names, which the stream writes the same way.
#include <QByteArray>
#include <QtGlobal>

#include <optional>

// A colour as the diagram stream holds it: $00BBGGRR for plain colours,
// $FF000000 plus an index for system colours, and the two special values.
using TColor = qint32;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor SystemColor(int index) { return static_cast<TColor>(0xFF000000u | unsigned(index)); }
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowText = SystemColor(8);


struct ColorNameEntry
{
    const char *name;
    TColor value;
};

// Every named colour in table order: the sixteen basic colours, the four extra
// ones, clNone, clDefault and the system colours. No two share a value.
const ColorNameEntry *ColorNameTable();
int ColorNameCount();

// "clWhite" for $FFFFFF; nullptr when the colour has no name.
const char *ColorToIdent(TColor color);
// Value of a name, compared without regard to case; nothing when unknown.
std::optional<TColor> IdentToColor(const QByteArray &name);

// "ANSI_CHARSET" for 0 ...; nullptr when the character set has no name.
const char *CharsetToIdent(int charset);
std::optional<int> IdentToCharset(const QByteArray &name);
