#include "widgets/Glyphs.h"

#include "platform/ImageList.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

namespace {
// The shape of an icon at a size, drawn once: the windows ask for most
// shapes in two or more colours (at rest, under the pointer), as they build
// their buttons. Null when the theme has no such icon. The shapes are kept
// until the event loop next runs: a window built asks again only when a
// look changes, and the program would otherwise hold every shape it ever
// drew beside the glyphs made from them.
const QImage &GlyphShape(const QString &name, QSize size)
{
    static QHash<QString, QImage> shapes;
    if (shapes.isEmpty() && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { shapes.clear(); });
    const QString key = name + u'@' + QString::number(size.width()) + u'x' + QString::number(size.height());
    auto it = shapes.find(key);
    if (it == shapes.end()) {
        QImage shape;
        QSvgRenderer svg(QStringLiteral(":/glyphs/%1.svg").arg(name));
        if (svg.isValid()) {
            shape = QImage(size, QImage::Format_ARGB32_Premultiplied);
            shape.fill(Qt::transparent);
            QPainter p(&shape);
            svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        it = shapes.insert(key, shape);
    }
    return *it;
}
} // namespace

void PutGlyphLater(ImageList &list, int index, const char *name, const QColor &color)
{
    list.PutLater(index, [name, size = list.Size(), color] { return Glyph(QLatin1String(name), size, color); });
}

QPixmap Glyph(const QString &name, QSize size, const QColor &color)
{
    const QImage &shape = GlyphShape(name, size);
    QImage image = shape;
    if (image.isNull()) {
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    } else {
        // The theme's icons are one-colour shapes: keep their alpha, take our colour.
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
    }
    return QPixmap::fromImage(image);
}
