#pragma once
// Shared helpers of the canvas tests: the fixtures and a drawing that holds
// every object kind with every stored property away from its default.
#include "TestSupport.h"
#include "canvas/DiagramGraph.h"
#include "canvas/GraphSurface.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

inline QByteArray Fixture(const char *name)
{
    return ReadAll(QStringLiteral(CANVAS_FIXTURES "/") + QLatin1String(name));
}

inline TGraphPicture MakePicture(TGraphPicture::Kind kind)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (kind) {
    case TGraphPicture::Kind::Bitmap:
        image.save(&buffer, "BMP");
        break;
    case TGraphPicture::Kind::JPEG:
        image.save(&buffer, "JPG");
        break;
    case TGraphPicture::Kind::Icon:
        image.save(&buffer, "ICO");
        break;
    case TGraphPicture::Kind::Metafile:
        // The bytes are kept, not decoded: an enhanced-metafile header start.
        bytes = QByteArray("\x01\x00\x00\x00\x6C\x00\x00\x00", 8) + QByteArray(32, '\x11') + " EMF" + QByteArray(64, '\x22');
        break;
    case TGraphPicture::Kind::None:
        break;
    }
    return TGraphPicture(kind, bytes);
}

inline TGraphFont OwnFont()
{
    TGraphFont f;
    f.Charset = 0;
    f.Color = 0x336699;
    f.Height = -13;
    f.Name = QStringLiteral("Arial");
    f.Pitch = TFontPitch::fpVariable;
    f.Style = {TFontStyle::fsBold, TFontStyle::fsItalic};
    return f;
}

// Seven nodes (one per shape), a hooked link, a free link and a link hooked
// to a link (its font nameless); all with non-default properties (pictures
// optional).
inline void FillRichDrawing(TDiagramGraph &g, bool pictures = true)
{
    const TGraphPicture::Kind kinds[] = {TGraphPicture::Kind::Bitmap, TGraphPicture::Kind::JPEG,
                                         TGraphPicture::Kind::Metafile, TGraphPicture::Kind::Icon};
    QVector<TGraphNode *> nodes;
    for (int i = 0; i < NodeClassCount(); ++i) {
        TGraphNode *n = g.InsertNode({10 + i * 120, 10 + i * 7, 110 + i * 120, 90 + i * 9}, NodeClasses(i));
        n->SetText(QStringLiteral("Jugador %1").arg(i + 1));
        n->SetHint(QStringLiteral("hint %1").arg(i));
        n->SetBrush({0x336699, TBrushStyle(i % 8)});
        n->SetPen({0x0000FF, TPenMode::pmXor, TPenStyle::psDash, 3 + i});
        n->SetFont(OwnFont());
        n->SetOptions({TGraphObjectOption::goLinkable, TGraphObjectOption::goShowCaption});
        n->SetVisible(i % 2 == 0);
        n->SetTag(-70000 + i * 1000);
        n->SetAlignment(TAlignment::taLeftJustify);
        n->SetLayout(TTextLayout::tlBottom);
        n->SetMargin(300);
        n->SetNodeOptions({TGraphNodeOption::gnoMovable});
        n->SetBackgroundMargins({5, 10, 15, 200});
        if (pictures)
            n->SetBackground(MakePicture(kinds[i % 4]));
        nodes.append(n);
    }
    TGraphLink *hooked = g.InsertLink(nodes[0], nodes[1]);
    hooked->SetText(QStringLiteral("pase"));
    hooked->SetBeginStyle(TLinkBeginEndStyle::lsCircle);
    hooked->SetBeginSize(12);
    hooked->SetEndStyle(TLinkBeginEndStyle::lsDiamond);
    hooked->SetEndSize(200);
    hooked->SetLinkOptions({TGraphLinkOption::gloFixedBreakPoints, TGraphLinkOption::gloFixedAnchorEndPoint});
    hooked->SetTextPosition(0);
    hooked->SetTextSpacing(-4);
    TGraphLink *free = g.InsertLink(QVector<QPoint>{{5, 500}, {-40000, 600}, {70000, 700}, {900, 800}});
    free->SetPen({clBlack, TPenMode::pmCopy, TPenStyle::psDot, 2});
    free->SetParentFont(false);
    // An own font without a name: drawn with the default face, kept so.
    TGraphFont nameless = OwnFont();
    nameless.Name.clear();
    g.InsertLink(hooked, nodes[2])->SetFont(nameless);
}

// The canvas's objects drawn onto a white image (device = graph × zoom /
// 100 − origin). CANVAS_RENDER_DIR keeps a copy of each picture by name.
inline QImage RenderGraph(TDiagramGraph &g, QSize size, const char *name = nullptr, int zoom = 100, QPoint origin = {},
                          GraphSurfaceKind kind = GraphSurfaceKind::Bitmap)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        GraphSurface surface(painter, zoom, origin, kind);
        g.DrawObjects(surface, g.Objects());
    }
    if (name && qEnvironmentVariableIsSet("CANVAS_RENDER_DIR"))
        image.save(qEnvironmentVariable("CANVAS_RENDER_DIR") + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    return image;
}

// A pixel within a small tolerance of a colour (anti-aliased text and
// rounding at shape edges aside).
inline bool Near(QRgb pixel, QColor expected, int tolerance = 40)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance && std::abs(qGreen(pixel) - expected.green()) <= tolerance
           && std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

// A colour as the canvas stores it ($00BBGGRR).
inline TColor ToTColor(QColor c)
{
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// A one-colour picture file of the kind.
inline QByteArray SolidPictureBytes(const char *format, QColor colour, QSize size = {40, 30})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The canvas's caption font in tests: DejaVu Sans, 12 pixels.
inline TGraphFont DejaVuFont(int height = -12)
{
    TGraphFont f;
    f.Name = QStringLiteral("DejaVu Sans");
    f.Height = height;
    f.Color = clBlack;
    return f;
}
