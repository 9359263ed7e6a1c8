/*
 * Paints 16 x 16 icons, key badges and an animated busy strip into QImages, deriving most tones
 * from a few colours the caller gives. DrawIcon16 chooses a drawing by number and lets block,
 * figure and card paint the shared shapes with its own painter, so a shift set before the switch
 * moves them too. Both badges start from one common frame. Nothing is remembered between calls:
 * the busy strip advances only because the caller passes each returned tag to the next call.
 */
#include "pictures/ProceduralIcons.h"

#include "formats/Colors.h"

#include <QFont>
#include <QPainter>
#include <QPolygon>

namespace {

struct Shades
{
    QColor main;
    QColor D(int p) const { return DarkenColor(main, p); }
    QColor L(int p) const { return LightenColor(main, p); }
};

// Rectangles as the icons are laid out: corners inclusive of the first,
// exclusive of the second, as the drawing grid counts them.
QRect box(int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)); }

// Columns 2 to 13 are the inside of block's frame, so a band never touches the outline.
void band(QPainter &p, int y1, int y2, const QColor &c) { p.fillRect(box(2, y1, 14, y2), c); }

// Paints a framed tile shaded by horizontal bands: light colours darken towards the bottom, dark
// ones are lightest at the top and lighten again below. With a null frame the outline is derived
// from the main colour.
void block(QPainter &p, const Shades &s, const QColor *frame)
{
    const bool light = IsLightColor(s.main);
    p.setPen(frame ? *frame : (light ? s.D(35) : s.L(30)));
    p.setBrush(s.main);
    // A one-pixel pen makes drawRect cover one column and row more than the rectangle's size, so
    // the box is shrunk by one: the outline lands on columns 1 to 14 and rows 2 to 14.
    p.drawRect(box(1, 2, 15, 15).adjusted(0, 0, -1, -1));
    if (light) {
        band(p, 3, 5, s.L(30));
        band(p, 9, 11, s.D(5));
        band(p, 11, 13, s.D(10));
        band(p, 13, 14, s.D(15));
    } else {
        band(p, 3, 4, s.L(40));
        band(p, 4, 5, s.L(35));
        band(p, 7, 10, s.main);
        band(p, 10, 12, s.L(10));
        band(p, 12, 14, s.L(20));
    }
}

// Expects a painter that may already be shifted; it leaves the pen off and its last brush set, so
// callers set their own before drawing more.
void figure(QPainter &p, const QColor &shirt, const QColor &shorts, bool highlighted)
{
    const Shades s{shirt};
    p.setPen(Qt::NoPen);
    // Head.
    p.setBrush(highlighted ? s.L(45) : s.L(25));
    p.drawEllipse(box(6, 0, 11, 5));
    // Shirt with sleeves.
    p.setBrush(shirt);
    p.drawPolygon(QPolygon({QPoint(4, 5), QPoint(13, 5), QPoint(14, 9), QPoint(12, 9), QPoint(12, 10), QPoint(5, 10),
                            QPoint(5, 9), QPoint(3, 9)}));
    p.fillRect(box(7, 6, 10, 9), highlighted ? s.L(65) : s.L(45));
    if (highlighted) {
        p.fillRect(box(6, 1, 8, 2), s.L(95));
        p.fillRect(box(5, 6, 6, 8), s.L(85));
    }
    // Shorts and socks.
    const Shades m{shorts};
    p.fillRect(box(5, 10, 12, 12), highlighted ? m.D(15) : shorts);
    p.fillRect(box(5, 12, 7, 16), highlighted ? m.D(25) : shorts);
    p.fillRect(box(10, 12, 12, 16), highlighted ? m.D(25) : shorts);
}

void card(QPainter &p, const QColor &colour)
{
    p.setPen(Qt::black);
    p.setBrush(colour);
    p.drawRect(box(11, 9, 16, 16).adjusted(0, 0, -1, -1));
}

} // namespace

// A number without a case gives a fully transparent image, 33 and 34 included, although the shift
// covers them.
QImage DrawIcon16(int kind, const QColor &outline, const QColor &main, const QColor &second)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const Shades s{main};
    const bool light = IsLightColor(main);
    // The figures sit one pixel further left than the other icons.
    if (kind >= 30 && kind <= 35)
        p.translate(-1, 0);
    switch (kind) {
    case 1:
        block(p, s, nullptr);
        break;
    case 2: {
        p.fillRect(box(0, 0, 16, 16), second);
        // Leaves a one-pixel border of the second colour around the outline colour.
        p.fillRect(box(1, 1, 15, 15), outline);
        p.setPen(s.D(35));
        p.setBrush(main);
        p.drawPolygon(QPolygon({QPoint(3, 2), QPoint(12, 2), QPoint(12, 10), QPoint(7, 13), QPoint(3, 10)}));
        p.setPen(Qt::white);
        for (int x = 4; x <= 11; x += 2)
            p.drawPoint(x, 14);
        break;
    }
    case 3:
        p.setPen(Qt::NoPen);
        p.setBrush(s.D(25));
        p.drawEllipse(box(1, 1, 15, 15));
        p.setBrush(s.D(20));
        p.drawEllipse(box(2, 2, 14, 14));
        p.setBrush(s.D(10));
        p.drawEllipse(box(3, 3, 12, 12));
        p.setBrush(s.L(70));
        p.drawEllipse(box(5, 4, 8, 7));
        break;
    case 6:
        p.setPen(outline);
        p.setBrush(main);
        p.drawPolygon(QPolygon({QPoint(4, 1), QPoint(14, 3), QPoint(12, 6), QPoint(14, 9), QPoint(4, 8)}));
        p.setPen(Qt::NoPen);
        // Pure white gets a weaker shadow than other colours.
        p.setBrush(main == QColor(Qt::white) ? s.D(5) : s.D(20));
        p.drawPolygon(QPolygon({QPoint(5, 5), QPoint(12, 6), QPoint(13, 8), QPoint(5, 7)}));
        p.fillRect(box(3, 1, 4, 16), Qt::black);
        break;
    case 7: {
        const QColor frame = light ? Qt::black : Qt::white;
        block(p, s, &frame);
        p.setPen(frame);
        for (int x = 4; x <= 10; x += 3)
            p.drawLine(x, 11, x + 2, 6);
        break;
    }
    case 10:
        p.fillRect(box(2, 2, 14, 14), second);
        break;
    case 25:
        p.setPen(s.D(25));
        p.setBrush(main);
        p.drawPolygon(QPolygon({QPoint(3, 3), QPoint(14, 3), QPoint(14, 6), QPoint(11, 6), QPoint(11, 5), QPoint(10, 5),
                                QPoint(10, 12), QPoint(11, 12), QPoint(11, 14), QPoint(6, 14), QPoint(6, 12),
                                QPoint(7, 12), QPoint(7, 5), QPoint(6, 5), QPoint(6, 6), QPoint(3, 6)}));
        break;
    case 30:
    case 31:
    case 32:
        // The second colour goes to the shirt, the main one to shorts and socks.
        figure(p, second, main, false);
        if (kind == 31)
            card(p, Qt::yellow);
        else if (kind == 32)
            card(p, Qt::red);
        break;
    case 35:
        figure(p, second, main, true);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::green);
        // The tip at x = 16 is inside the image only because of the shift by -1.
        p.drawPolygon(QPolygon({QPoint(13, 10), QPoint(16, 12), QPoint(13, 14)}));
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawPolygon(QPolygon({QPoint(13, 1), QPoint(16, 3), QPoint(13, 5)}));
        break;
    default:
        break;
    }
    return image;
}

// Repaints the whole image as one frame and returns the next tag. Bars 2 to tag are lit: none at
// tag 1, all seven at 8 and 9. After 9 the answer is 1, giving a cycle of nine frames.
int DrawBusyIndicator(QImage *image, const QColor &base, int tag)
{
    const bool light = IsLightColor(base);
    QColor shade[8];
    for (int i = 0; i < 8; ++i)
        shade[i] = light ? DarkenColor(base, 3 * i + 3) : LightenColor(base, 5 * i + 10);
    // b is the bars' height, slant and spacing at once. With h = 30 it is 19: bar 2 spans x 29 to
    // 36 at the top and 10 to 17 at the bottom, and bar 8 reaches x 150, so a narrower image cuts
    // it off.
    const int h = image->height(), b = h - 11;
    QPainter p(image);
    p.setPen(DarkenColor(base, 50));
    p.setBrush(base);
    p.drawRect(image->rect().adjusted(0, 0, -1, -1));
    for (int j = 2; j <= 8; ++j) {
        const QPolygon bar({QPoint(b * j - 9, 5), QPoint(b * j - 2, 5), QPoint(b * j - b - 2, h - 6),
                            QPoint(b * j - b - 9, h - 6)});
        const bool lit = j <= tag;
        // Starting at j = 2 keeps both indices within the eight shades. Unlit bars take the base
        // colour and vanish into the background.
        p.setPen(lit ? shade[j - 1] : base);
        p.setBrush(lit ? shade[j - 2] : base);
        p.drawPolygon(bar);
    }
    if (tag > 8)
        tag = 0;
    return tag + 1;
}

namespace {
QImage BadgeFrame(const QColor &pen, const QColor &fill)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(pen);
    p.setBrush(fill);
    // With its pen this covers pixels 2 to 14, leaving 3 to 13 inside, the 11 x 11 square
    // HotKeyBadge writes in.
    p.drawRect(2, 2, 12, 12);
    return image;
}
} // namespace

QImage BlankHotKeyBadge()
{
    return BadgeFrame(QColor(0xC0, 0xC0, 0xC0), Qt::white);
}

QImage HotKeyBadge(const QString &key, const QColor &fill)
{
    QImage image = BadgeFrame(Qt::black, fill);
    QPainter p(&image);
    QFont font(QStringLiteral("Monospace"));
    // Steers the font choice to another typewriter face where no family has that name.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(TextColorOn(fill));
    // Centred in the frame, where the wide fixed-pitch key of old badges stood.
    p.drawText(QRect(3, 3, 11, 11), Qt::AlignCenter, key);
    return image;
}
