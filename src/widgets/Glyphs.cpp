#include "widgets/Glyphs.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

QPixmap Glyph(const QString &name, QSize size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/glyphs/%1.svg").arg(name));
    QPainter p(&image);
    if (svg.isValid()) {
        // The theme's icons are one-colour shapes: keep their alpha, take our colour.
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
    }
    p.end();
    return QPixmap::fromImage(image);
}
