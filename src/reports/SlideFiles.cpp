/*
 * Works out slide file names and slide geometry. A new slide takes its size from the cover's
 * background object, or from the screen when that yields none, and the fit turns a page and the
 * room left for it into a zoom and a rectangle.
 */
#include "reports/SlideFiles.h"

#include "canvas/DiagramGraph.h"
#include "canvas/GraphObject.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

QString SlideFileName(int number)
{
    return QStringLiteral("D%1.dps").arg(number, 4, 10, QLatin1Char('0'));
}

QString NextFreeSlideName(const QString &folder, int first)
{
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    // Gaps are filled: with D0001 and D0003 present the result is D0002. Nothing is reserved, so a
    // second call before saving returns the same name.
    for (int n = std::max(1, first); n <= 9999; ++n)
        if (!QFileInfo::exists(base + SlideFileName(n)))
            return SlideFileName(n);
    return {};
}

QSize SlidePageExtent(const TDiagramGraph &graph)
{
    for (const TGraphObject *o : graph.Objects())
        if (o->Tag() == SlideObjectTag::Background) {
            // These are edges, not width and height; they equal the page's size only when it
            // starts at 0,0.
            const GraphRect r = o->GetBoundsRect();
            return QSize(r.Right, r.Bottom);
        }
    return {};
}

QSize NewSlideSize(const QString &folder, int screenWidth)
{
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    QSize size;
    for (const QString name : {QStringLiteral("D001.dps"), kCoverSlide}) {
        if (!QFileInfo::exists(base + name))
            continue;
        try {
            TDiagramGraph cover;
            cover.LoadFromFile(base + name);
            size = SlidePageExtent(cover);
        } catch (const std::exception &) {
            // An unreadable cover gives no size; the default stands.
        }
    }
    // A screen 1920 wide gives 1918 by 1078.
    if (size.width() <= 0 || size.height() <= 0)
        size = QSize(screenWidth - 2, screenWidth * 9 / 16 - 2);
    return size;
}

SlideFit ComputeSlideFit(const SlideFitInput &in)
{
    auto Round = [](double v) { return int(RoundHalfEven(v)); };
    SlideFit fit;
    const int sw = std::max(1, in.screen.width()), sh = std::max(1, in.screen.height());
    const int pH = Round(double(in.available.height()) * 100 / sh);
    const int pW = Round(double(in.available.width()) * 100 / sw);
    // The tighter side decides. A 1920 by 1080 screen with 960 by 540 free gives p 50 and target
    // 962; a 1918 by 1078 page then gets zoom 96200 / 1918, cut to 50, and an area of 961 by 541.
    const int p = pW < pH ? pW : pH;
    const int target = Round(double(sw) * p / 100) + 2;
    const int W = in.page.width(), H = in.page.height();
    QRect &area = fit.area;
    if (!in.show) {
        if (W > 0 && H > 0) {
            fit.zoom = target * 100 / W;
            area.setSize(QSize(Round(double(W) * fit.zoom / 100) + 2, Round(double(H) * fit.zoom / 100) + 2));
        } else {
            fit.zoom = p;
            area.setSize(QSize(Round(double(sh) * 16 / 9 * p / 100) + 2, Round(double(sh) * p / 100) + 2));
        }
        if (in.formatRoom > 0)
            area.moveLeft(area.width() < in.formatRoom ? in.formatRoom / 2 - area.width() / 2 : 5);
        else
            area.moveLeft(in.panelWidth / 2 - area.width() / 2);
        area.moveTop(in.available.height() / 2 + in.toolBarBottom - area.height() / 2 + in.headerHeight);
    } else {
        // In the show the area is 16:9 of the panel width whatever the zoom; without a page the
        // zoom stays 100.
        area = QRect(0, 0, in.panelWidth, in.panelWidth * 9 / 16);
        if (W > 0)
            fit.zoom = target * 100 / W;
        area.moveTop(in.panelHeight / 2 - area.height() / 2);
    }
    return fit;
}
