#pragma once
#include <QByteArray>
#include <QPaintDevice>
#include <QRectF>
#include <QSize>

#include <memory>

class EmfPaintEngine;

// A paint device that records what a QPainter draws as an enhanced metafile
// (EMF), written through libuemf: pens, brushes and fonts as metafile
// objects, polygons, polylines, ellipses, rectangles, rounded rectangles,
// paths (lines and Bézier curves), text as EXTTEXTOUTW (turned text through
// the font's escapement), clip regions, and bitmaps as STRETCHDIBITS (a
// picture with transparent parts as a mask and the picture, so that what
// lies beneath shows through). Coordinates are device pixels (one logical
// unit each); the picture has no background.
class EmfPaintDevice : public QPaintDevice
{
public:
    // A picture of the given size in pixels (bounds (0, 0, w − 1, h − 1)),
    // recorded against a reference screen of that many pixels at 96 pixels
    // per inch (its frame is the size in hundredths of a millimetre there).
    explicit EmfPaintDevice(QSize size, QSize referenceScreen = QSize(1920, 1080));
    ~EmfPaintDevice() override;
    EmfPaintDevice(const EmfPaintDevice &) = delete;
    EmfPaintDevice &operator=(const EmfPaintDevice &) = delete;

    QPaintEngine *paintEngine() const override;
    // The file's bytes: the records so far and the end record. Call after
    // the painter has ended.
    QByteArray Finish();
    // The next path the painter draws is this rounded rectangle (corner
    // radii in the painter's coordinates): it is written as one ROUNDRECT.
    void HintRoundRect(const QRectF &rect, qreal xRadius, qreal yRadius);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    QSize m_screen;
    std::unique_ptr<EmfPaintEngine> m_engine;
};
