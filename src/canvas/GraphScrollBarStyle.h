#pragma once
// The flat and hot-track looks of the canvas's scroll bars and their own
// sizes: a plain bar of the bar's colour with thin-edged arrow buttons of
// ButtonSize and a thumb of ThumbSize (0: the usual sizes); with hot
// tracking the part under the mouse is lit. The regular look is the
// application style's.
#include "canvas/GraphScrollBar.h"

#include <QProxyStyle>

class GraphScrollBarStyle : public QProxyStyle
{
public:
    GraphScrollBarStyle() = default;

    // Takes the bar model's look.
    void SetLook(const TGraphScrollBar &model);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr, const QWidget *widget = nullptr) const override;

private:
    QColor m_colour;
    TScrollBarStyle m_style = TScrollBarStyle::ssRegular;
    int m_buttonSize = 0;
    int m_thumbSize = 0;
    int m_thickness = 16;
};
