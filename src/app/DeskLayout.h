#pragma once
#include "formats/Colors.h"
#include <QColor>
#include <QRect>
#include <QSize>

// Geometry rules of the main window's desk, start panel and menu, and the
// team colours of its theme: plain arithmetic, so that each rule is checked
// without a window.

struct DeskGeometry {
    QRect TopBar;
    QRect Menu;       // Panel_Aplicaciones
    QRect Calendar;   // PanelCalendario (also where the reports browser sits)
    QRect Notes;      // Panel_Notas
    QRect Favourites; // Panel_Internet
};

// The desk of `desk` size with a top bar `topBarHeight` high, a menu
// `menuWidth` wide and `gap` pixels (PanelGap) between panels.
DeskGeometry ComputeDeskLayout(QSize desk, int topBarHeight, int menuWidth, int gap);

struct MenuGeometry {
    int ButtonHeight = 0;
    // Tops of the four module buttons.
    int CompeticTop = 0, EquipoTop = 0, EditarLumoTop = 0, PlanJuegoTop = 0;
};

// The module menu of `panelHeight` with a title `titleHeight` high: four equal
// buttons, the video-analysis one just below the middle, 2 pixels apart.
MenuGeometry ComputeMenuLayout(int panelHeight, int titleHeight);

// Size at which the custom cover "Image.jpg" of `picture` size is shown: at
// most half the screen wide, then at most two thirds of it high (each step
// keeping the picture's proportions from its own size).
QSize ScaleCustomCover(QSize picture, QSize screen);

// Colour helpers: each channel moved towards black or white by a percentage
// (rounded to the nearest, halves away from zero); light when 2R + 5G + B > 1023.

struct TeamTheme {
    QColor TopBar;
    QColor Accent;
    QColor Text;        // black on a light top bar, else white
    int DarkenPercent;  // 10 on a light top bar, else 5
};

// The theme from the own team's three colours. A colour is usable when it is
// not black, silver or white and differs from the desk colour.
TeamTheme ComputeTeamTheme(const QColor &c1, const QColor &c2, const QColor &c3, const QColor &desk);

// Default colours of the top bar and of the theme's accent.
QColor DefaultTopBarColor();
QColor DefaultThemeAccent();
QColor DeskColor();
