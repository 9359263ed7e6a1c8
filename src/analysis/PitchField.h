#pragma once
// The pitch of the analysis window's pitch view, drawn by the program from a
// handful of proportions (in pitch units, 371 x 217 for the whole picture)
// at a scale that follows the screen width. Window-free: the window shows
// the picture and places its frame and the team markers.
#include "formats/Formats.h"

#include <QImage>

// The scale of a screen: its width / 1680 to one decimal, halves to the even
// tenth (1920 -> 1.1, 1680 -> 1.0, 1280 -> 0.8).
double ScreenPitchScale(int screenWidth);

// The scale the pitch area takes when it is resized: a tenth below the
// screen's (1920 -> 1.0, 1680 -> 0.9, 1280 -> 0.7).
double PitchScaleAfterResize(int screenWidth);

// One decimal of a scale, so that repeated steps of 0.1 never drift.
double RoundScaleToTenth(double scale);

// The lengths of a pitch at a scale s, in pixels; R(x) rounds x s.
struct PitchGeometry {
    double scale = 1.0;
    int a = 0;        // x of the left goal line, R(19)
    int h = 0;        // width of one of the 20 stripes
    int l = 0;        // halfway line, a + 10 h
    int m = 0;        // right goal line, a + 20 h
    int y1 = 0;       // top touchline, R(8)
    int y2 = 0;       // bottom touchline, R(208)
    int g = 0;        // goal depth, 10 h div 18
    int width = 0;    // picture: 2 a + 20 h
    int height = 0;   // picture: R(217)
    int penWidth = 1; // 1 while R(10) is below 16, else 2
    int R(double units) const { return int(RoundHalfEven(units * scale)); }
};

PitchGeometry PitchGeometryAt(double scale);

// The two looks of the pitch: green with white lines for the players'
// positioning, or a white drawing board with light-green lines.
enum class PitchLook { PlayingSystem, DrawingBoard };

struct PitchColors {
    QColor line, grass, stripe;
};
PitchColors PitchColorsOf(PitchLook look);

// The pitch picture at a scale (an empty image when the scale leaves it no
// area): grass, twenty stripes, lines, nets and spots as the scale allows.
QImage DrawPlayingField(double scale, PitchLook look);
