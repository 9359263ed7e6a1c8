#pragma once
// Captions as the canvas lays them out: wrapped to a width at blanks and
// break characters, cut to a height with an ellipsis, measured in graph
// units. The measure is passed in, so the rules can be checked with a
// fixed-advance measure as well as with a real font.
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

struct TextMeasure
{
    // Advance of a piece of one line; the advances of its parts add up.
    std::function<int(const QString &)> Width;
    int LineHeight = 0;
};

// The measure of a font in graph units (the font's pixel size is its height
// at zoom 100).
TextMeasure FontTextMeasure(const QFont &font);

// Wraps the text to the width: lines are joined with CR LF; a line break at
// the very end of the text is kept.
QString WrapCaption(const QString &text, int width, const TextMeasure &measure);
// Cuts wrapped text to the height: the lines that fit, the last of them
// ending with the ellipsis and shortened until it fits the width; empty when
// not even one line fits.
QString CutCaption(const QString &wrapped, int width, int height, const TextMeasure &measure, const QString &ellipsis);
// Shortens each line that is wider than the width by characters at its end,
// with the ellipsis after them.
QString EndEllipsis(const QString &text, int width, const TextMeasure &measure, const QString &ellipsis);
// The lines of laid-out text; a break at the end starts no further line.
QStringList CaptionLines(const QString &text);
// Width of the widest line and height of all lines.
QSize CaptionExtent(const QString &text, const TextMeasure &measure);
