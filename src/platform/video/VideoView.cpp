/*
 * Holds one picture, paints it centred in the widget and passes mouse events on as signals in
 * widget pixels. SetPicture only stores and schedules a repaint; paintEvent draws later, into the
 * rectangle from PictureRect. ToVideo maps through that same rectangle, so it agrees with what is
 * drawn.
 */
#include "VideoView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

VideoView::VideoView(QWidget *parent) : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

VideoView::~VideoView()
{
    emit Destroying();
}

void VideoView::SetPicture(const QImage &picture, double displayAspect)
{
    picture_ = picture;
    aspect_ = displayAspect;
    update();
}

QRect VideoView::PictureRect() const
{
    if (picture_.isNull() || width() <= 0 || height() <= 0)
        return {};
    // Full width is tried first: in a 1000 × 500 widget an aspect of 1.6 needs a height of 625, so
    // the height becomes 500, the width 800 and x 100.
    const double aspect = aspect_ > 0 ? aspect_ : double(picture_.width()) / picture_.height();
    int w = width();
    int h = int(std::lround(w / aspect));
    if (h > height()) {
        h = height();
        w = int(std::lround(h * aspect));
    }
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

QPoint VideoView::ToVideo(const QPointF &widgetPoint) const
{
    const QRect r = PictureRect();
    if (r.isEmpty())
        return {};
    // Floor instead of truncation, so a point just left of the picture gives a negative x and not
    // pixel 0.
    return QPoint(int(std::floor((widgetPoint.x() - r.x()) * picture_.width() / r.width())),
                  int(std::floor((widgetPoint.y() - r.y()) * picture_.height() / r.height())));
}

void VideoView::paintEvent(QPaintEvent *)
{
    ++paints_;
    QPainter p(this);
    const QRect r = PictureRect();
    if (r.isEmpty()) {
        p.fillRect(rect(), Qt::black);
    } else {
        // Black only around the picture, so the picture area is painted once.
        const QRegion around = QRegion(rect()).subtracted(r);
        for (const QRect &band : around)
            p.fillRect(band, Qt::black);
        p.setRenderHint(QPainter::SmoothPixmapTransform, r.size() != picture_.size());
        p.drawImage(r, picture_);
    }
    // The painter ends first, so slots connected to Painted run with none active on the widget.
    p.end();
    emit Painted();
}

void VideoView::mousePressEvent(QMouseEvent *event)
{
    pressed_ = true;
    emit MousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void VideoView::mouseMoveEvent(QMouseEvent *event)
{
    emit MouseMoved(event->buttons(), event->modifiers(), event->position().toPoint());
}

void VideoView::mouseReleaseEvent(QMouseEvent *event)
{
    emit MouseReleased(event->button(), event->modifiers(), event->position().toPoint());
    // A release counts as a click only after a press on this view and while still inside it.
    if (pressed_ && rect().contains(event->position().toPoint()))
        emit Clicked();
    pressed_ = false;
}

void VideoView::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0)
        emit Wheeled(delta > 0, event->position().toPoint());
    event->accept();
}
