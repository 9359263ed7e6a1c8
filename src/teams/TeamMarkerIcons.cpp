/*
 * Draws the set of 16-pixel marker icons for two teams from a fixed table. Each row gives an
 * icon's index, shape kind and three colours, and DrawIcon16 turns it into a picture. Team colours
 * go in as the main colour, so the set has to be built again when either changes.
 */
#include "teams/TeamMarkerIcons.h"

#include "formats/Colors.h"
#include "pictures/ProceduralIcons.h"

namespace {
QColor C(ColorValue v)
{
    return ColorValueToQColor(v);
}
} // namespace

QColor ShadedTeamColor(const QColor &color)
{
    // Light colours go darker and dark ones lighter, so the shade moves towards the opposite end.
    return IsLightColor(color) ? DarkenColor(color, 35) : LightenColor(color, 50);
}

QVector<TeamMarkerIcon> TeamMarkerIcons(const QColor &a, const QColor &b)
{
    const QColor black = C(0x000000), grey = C(0x808080), green = C(0x008000), maroon = C(0x000080);
    const QColor blue1 = C(0x118EC4), blue2 = C(0x54A8ED);
    struct Row {
        int index, kind;
        QColor outline, main, second;
    };
    // Rows mostly come in pairs, `a` then `b`, while grey and green or maroon rows ignore both
    // colours. Indexes are neither sorted nor without gaps, so the index travels with each icon
    // and must not be taken from its position in the result.
    const Row rows[] = {
        {1, 1, black, a, black},           {2, 1, black, b, black},
        {10, 1, grey, C(0xC0C0C0), C(0x808080)},
        {3, 2, C(0xE3E3E3), a, C(0xC0C0C0)}, {4, 2, C(0xE3E3E3), b, C(0xC0C0C0)},
        {5, 3, black, a, black},           {6, 3, black, b, black},
        {13, 7, black, a, black},          {14, 7, black, b, black},
        {27, 6, green, C(0x00FF00), black}, {28, 6, maroon, C(0x0000FF), black},
        {152, 30, C(0x9E9E9E), C(0xB8B8B8), C(0xC0C0C0)},
        {153, 30, C(0xC9C9C9), C(0xEBEBEB), C(0xC9C9C9)},
        {154, 30, blue1, a, blue2},        {155, 30, blue1, b, blue2},
        {156, 30, blue1, ShadedTeamColor(a), blue2}, {157, 30, blue1, ShadedTeamColor(b), blue2},
        {158, 31, C(0x9E9E9E), C(0xB8B8B8), C(0xC0C0C0)},
        {159, 31, C(0xC9C9C9), C(0xEBEBEB), C(0xC9C9C9)},
        {160, 31, blue1, a, blue2},        {161, 31, blue1, b, blue2},
        {162, 32, C(0x9E9E9E), C(0xB8B8B8), C(0xC0C0C0)},
        {163, 32, C(0xC9C9C9), C(0xEBEBEB), C(0xC9C9C9)},
        {164, 32, blue1, a, blue2},        {165, 32, blue1, b, blue2},
        {166, 35, blue1, a, blue2},        {167, 35, blue1, b, blue2},
    };
    QVector<TeamMarkerIcon> icons;
    icons.reserve(int(std::size(rows)));
    for (const Row &r : rows)
        icons.append({r.index, DrawIcon16(r.kind, r.outline, r.main, r.second)});
    return icons;
}
