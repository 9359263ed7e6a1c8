/*
 * Turns panel and picture sizes into integer geometry, and team colours into a theme. The
 * functions keep no state between calls; ComputeTeamTheme starts from the default colours defined
 * here and replaces them where a team colour is usable. In the desk, later rectangles are derived
 * from earlier ones, so the order of the steps matters.
 */
#include "app/DeskLayout.h"

#include <cmath>

DeskGeometry ComputeDeskLayout(QSize desk, int topBarHeight, int menuWidth, int g)
{
    const int w = desk.width();
    const int h = desk.height();
    const int favouritesWidth = w / 3;
    DeskGeometry d;
    d.TopBar = QRect(0, 0, w, topBarHeight);

    const int menuTop = topBarHeight + g / 2 + g;
    d.Menu = QRect(g, menuTop, menuWidth, h - menuTop - g);

    const int calLeft = menuWidth + 2 * g;
    // The bottom edge falls at three quarters of the desk: with h = 1000 and menuTop = 100 the
    // height is 650.
    d.Calendar = QRect(calLeft, menuTop, w - calLeft - g, h * 3 / 4 - menuTop);

    const int notesTop = d.Calendar.y() + d.Calendar.height() + g;
    // The extra pixel makes Notes and Favourites share one column, while the right edge of
    // Favourites stays level with the calendar's.
    d.Notes = QRect(calLeft, notesTop, d.Calendar.width() - favouritesWidth + 1, h - notesTop - g);
    d.Favourites = QRect(d.Notes.x() + d.Notes.width() - 1, notesTop, favouritesWidth, d.Notes.height());
    return d;
}

MenuGeometry ComputeMenuLayout(int panelHeight, int titleHeight)
{
    MenuGeometry m;
    m.ButtonHeight = (panelHeight - titleHeight - 24) / 4;
    m.EditarLumoTop = panelHeight / 2 + titleHeight / 2;
    m.EquipoTop = m.EditarLumoTop - m.ButtonHeight - 2;
    m.CompeticTop = m.EquipoTop - m.ButtonHeight - 2;
    m.PlanJuegoTop = m.EditarLumoTop + m.ButtonHeight + 2;
    return m;
}

QSize ScaleCustomCover(QSize picture, QSize screen)
{
    const int w = picture.width();
    const int h = picture.height();
    if (w <= 0 || h <= 0)
        return QSize(0, 0);
    int width = w;
    int height = h;
    const int halfWidth = screen.width() - screen.width() / 2;
    if (w > halfWidth) {
        width = halfWidth;
        height = h * width / w;
    }
    // On a 1920x1080 screen a 2000x3000 picture becomes 960x1440, then 480x720. Smaller pictures
    // are never enlarged.
    const int twoThirds = screen.height() - screen.height() / 3;
    if (height > twoThirds) {
        height = twoThirds;
        width = w * height / h;
    }
    return QSize(width, height);
}

QColor DefaultTopBarColor()
{
    return QColor(0x00, 0xA5, 0xF4); // $F4A500 (BGR)
}

QColor DefaultThemeAccent()
{
    return QColor(0x00, 0x74, 0xAC); // $AC7400 (BGR)
}

QColor DeskColor()
{
    return QColor(0xF7, 0xF7, 0xF7);
}

TeamTheme ComputeTeamTheme(const QColor &c1, const QColor &c2, const QColor &c3, const QColor &desk)
{
    auto usable = [&desk](const QColor &c) {
        const QRgb v = c.rgb() & 0xFFFFFF;
        return c.isValid() && v != 0x000000 && v != 0xC0C0C0 && v != 0xFFFFFF && v != (desk.rgb() & 0xFFFFFF);
    };
    TeamTheme t;
    t.TopBar = DefaultTopBarColor();
    t.Accent = DefaultThemeAccent();
    if (usable(c1))
        t.TopBar = c1;
    else if (usable(c2))
        t.TopBar = c2;
    else if (usable(c3))
        t.TopBar = c3;

    // If c1 is unusable and c2 took the top bar, the accent passes to c3, or stays at the default
    // when c3 is unusable too.
    if (usable(c2) && c2.rgb() != t.TopBar.rgb())
        t.Accent = c2;
    else if (usable(c3))
        t.Accent = c3;

    const bool light = IsLightColor(t.TopBar);
    t.Text = light ? QColor(Qt::black) : QColor(Qt::white);
    t.DarkenPercent = light ? 10 : 5;
    return t;
}
