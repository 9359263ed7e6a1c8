#pragma once
// The drawings on a clip's frozen initial frame: up to five elements (rows 0
// to 4 of the drawing grid) painted into one full-frame picture on the key
// colour, which the overlay shows as transparent. Window-free.
//
// Grid columns: 1 kind (40 circle/ellipse, 50 2D brackets, 60 3D spotlight,
// 61 3D ring, 70 darkening mask, 80 text, which is not drawn; empty or below
// 1 no element), 2-3 first corner, 4-5 opposite corner (video pixels), 6 and 7
// the two colours as colour texts. Each element's box is normalised (left and
// top the smaller coordinates; an empty cell counts 1). Rows are drawn in
// order, so a mask covers the rows above it.
#include <QColor>
#include <QImage>
#include <QSize>

class BitmapCanvas;
class TextTable;

// The key colour of the keyed overlay pictures.
inline const QColor kOverlayKeyColor(106, 106, 0);

namespace DrawingColumn {
enum : int { Kind = 1, X1 = 2, Y1 = 3, X2 = 4, Y2 = 5, Color1 = 6, Color2 = 7 };
}
namespace DrawingKind {
enum : int { Ellipse = 40, Brackets = 50, Spotlight = 60, Ring = 61, Mask = 70, Text = 80 };
}

// The line width of a point of a video of the given size: wider near the
// camera (9 at the bottom centre), 1 at the top centre, 0 at the top corners
// of a 16:9 frame; 1 for a video under 3 pixels high.
int PerspectiveLineWidth(int x, int y, QSize video);

// Lines from `top` to `bottom` - 1 (each from left to right - 1) shading from
// c1 to c2, reaching c2 at `bottom` (the renderer passes top 0). The lines
// are one pixel wide whatever the canvas's pen; its pen is kept.
void FillVerticalGradient(BitmapCanvas &canvas, int left, int top, int right, int bottom, const QColor &c1,
                          const QColor &c2);

struct DrawingLayer {
    QImage Picture;                // the video's size, the key colour where nothing is drawn
    int AlphaBlendValue = 80;      // the last element drawn decides: 200 a spotlight, 80 the others
    int LineWidth = 1;             // the last perspective width measured (brackets, rings)
    bool LineWidthMeasured = false;
};

// Whether any of rows 0 to 4 of the grid holds a drawing.
bool AnyDrawing(const TextTable &grid);
// Renders rows 0 to 4 of the grid at the video's size.
DrawingLayer RenderDrawingLayer(const TextTable &grid, QSize video);
