/*
 * Plain calculations for a running slide show, covering pixel geometry, nodes to skip, the
 * half-second counter and the recording's name. The functions keep no state and do not call one
 * another, so the counter is passed in and its new value returned.
 */
#include "reports/ReportShow.h"

#include "formats/Formats.h"

#include <QFileInfo>

#include <algorithm>

QRect ClipButtonRect(int left, int top, int width, int height, int zoom)
{
    // The extra pixels are added after scaling, so they stay the same at any zoom: a width of 25
    // at 50% is 12.5 + 1 = 13.5, rounded to 14.
    auto scaled = [zoom](int v, int extra) { return int(RoundHalfEven(double(v) * zoom / 100.0 + extra)); };
    return QRect(scaled(left, 0), scaled(top, 0), scaled(width, 1), scaled(height, 2));
}

QPoint QuickViewPosition(const QRect &button, const QSize &view, const QRect &area)
{
    int x = button.left() - button.width() / 2, y = button.top() - button.height() / 2;
    x = std::max(x, area.left() + 5);
    y = std::max(y, area.top() + 5);
    // Left plus width is used because QRect::right() is one pixel less.
    const int right = area.left() + area.width(), bottom = area.top() + area.height();
    if (x + view.width() > right)
        x = right - view.width() - 5;
    if (y + view.height() > bottom)
        y = bottom - view.height() - 5;
    return {x, y};
}

bool ShowLeavesOut(int image, int reportKind)
{
    if (image == 5 || image == 10 || image == 21 || image == 23)
        return true;
    return reportKind == 2 && (image == 22 || image == 24);
}

int ExposurePanelLeft(int third, int panelWidth, int designWidth, int panelHeight, int slideTop)
{
    if (third <= 0)
        return 0;
    if (third == 1 && slideTop >= panelHeight)
        return (designWidth - panelWidth) / 2;
    return designWidth - panelWidth;
}

int ExposureTick(int counter, int mode)
{
    return std::max(0, counter + (mode == 1 ? -1 : 1));
}

int AdjustCountdown(int counter, bool leftHalf, bool leftButton)
{
    const int step = leftHalf ? 120 : 10;
    return std::max(0, counter + (leftButton ? step : -step));
}

QString ExposureText(int counter)
{
    // Two ticks make a second and an odd one is dropped: 125 shows 62 seconds.
    return SecondsToClockText(counter / 2, 2);
}

QString RecordingNameFor(const QString &outlinePath)
{
    const QFileInfo info(outlinePath);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral("_REC.wmv");
}
