#pragma once
#include <QColor>
#include <QImage>
#include <QVector>

// The team-coloured icons of the event image list: image number and picture,
// painted in the home (A) and away (B) team colours. The numbers are
// reserved for them and repainted whenever the team colours change.
struct TeamMarkerIcon {
    int index;
    QImage image;
};
QVector<TeamMarkerIcon> TeamMarkerIcons(const QColor &a, const QColor &b);

// The shade of a team colour on "active" player icons: a light colour
// darkened by 35 percent, any other lightened by 50.
QColor ShadedTeamColor(const QColor &color);
