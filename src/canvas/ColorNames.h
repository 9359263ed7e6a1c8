#pragma once
// The colour-name table of the diagram stream, which is also the table of the
// colour texts of every other data file ("clWhite" or "$" and eight hex
// digits): the shared colour codec reads its names from here. And the table of
// font character-set names, which the stream writes the same way.
#include "canvas/GraphTypes.h"

#include <optional>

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
