// The canvas's pictures: an enhanced metafile or a 24-bit bitmap of a list
// of objects at their own size, their files, the clipboard's picture items,
// and the drawing fitted into a rectangle (printing a slide).
#include "canvas/DiagramGraph.h"
#include "canvas/GraphSurface.h"
#include "pictures/EmfWriter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>

#include <cmath>

namespace {
QSize PrimaryScreenSize()
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (QScreen *screen = app->primaryScreen())
            return screen->size();
    return {1920, 1080};
}

// The picture's size: the bounds with right and bottom included.
QSize PictureSize(const GraphRect &r)
{
    return {std::max(1, r.Width() + 1), std::max(1, r.Height() + 1)};
}
} // namespace

QByteArray TDiagramGraph::GetAsMetafile(const TGraphObjectList &list, QSize referenceScreen)
{
    const GraphRect r = GetObjectsBounds(list);
    const QSize screen = referenceScreen.isEmpty() ? PrimaryScreenSize() : referenceScreen;
    EmfPaintDevice device(PictureSize(r), screen);
    {
        QPainter painter(&device);
        GraphSurface surface(painter, 100, QPoint(r.Left, r.Top), GraphSurfaceKind::Metafile);
        surface.SetScreenSize(screen);
        DrawObjects(surface, list);
    }
    return device.Finish();
}

QImage TDiagramGraph::GetAsBitmap(const TGraphObjectList &list)
{
    const GraphRect r = GetObjectsBounds(list);
    // Raster operations need 32-bit pixels; the picture is 24-bit.
    QImage image(PictureSize(r), QImage::Format_RGB32);
    if (image.isNull())
        throw EGraphError(GraphMessage(8804, "Not enough memory for a picture of %1 x %2 pixels")
                              .arg(PictureSize(r).width())
                              .arg(PictureSize(r).height()));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        GraphSurface surface(painter, 100, QPoint(r.Left, r.Top), GraphSurfaceKind::Bitmap);
        DrawObjects(surface, list);
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

void TDiagramGraph::SaveAsMetafile(const QString &fileName)
{
    WriteFileAtomically(fileName, GetAsMetafile(m_objects), QString());
}

void TDiagramGraph::SaveAsBitmap(const QString &fileName)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!GetAsBitmap(m_objects).save(&buffer, "BMP"))
        throw EGraphFileError(GraphMessage(8805, "Cannot write the picture \"%1\"").arg(fileName));
    WriteFileAtomically(fileName, bytes, QString());
}

void TDiagramGraph::DrawFittedToRect(QPainter &painter, const QRect &rect)
{
    const GraphRect b = ObjectsBounds();
    if (b.IsEmpty() || rect.isEmpty())
        return;
    const int w = rect.width(), h = rect.height(), bw = b.Width(), bh = b.Height();
    int width = 0, height = 0;
    if (double(h) / bh > double(w) / bw) {
        width = w;
        height = int(std::lround(double(bh) * w / bw));
    } else {
        width = int(std::lround(double(bw) * h / bh));
        height = h;
    }
    if (width <= 0 || height <= 0)
        return;
    // The metafile of every object (the bounds, right and bottom included)
    // stretched into the fitted rectangle: the same picture, still vector.
    const QSize picture = PictureSize(b);
    painter.save();
    painter.translate(rect.left() + (w - width) / 2, rect.top() + (h - height) / 2);
    painter.scale(double(width) / picture.width(), double(height) / picture.height());
    {
        GraphSurface surface(painter, 100, QPoint(b.Left, b.Top), GraphSurfaceKind::Metafile);
        DrawObjects(surface, m_objects);
    }
    painter.restore();
}

void TDiagramGraph::AddClipboardPictures(QMimeData &mime, const TGraphObjectList &list, TGraphClipboardFormats formats)
{
    if (formats.Has(TGraphClipboardFormat::cfMetafile))
        mime.setData(QStringLiteral("image/x-emf"), GetAsMetafile(list));
    if (formats.Has(TGraphClipboardFormat::cfBitmap))
        mime.setImageData(GetAsBitmap(list));
}
