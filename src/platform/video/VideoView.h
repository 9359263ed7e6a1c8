#pragma once
// Paints a video picture scaled to the widget with its aspect ratio kept,
// black around it, and reports the mouse in widget and video pixels.
#include <QImage>
#include <QWidget>

class VideoView : public QWidget
{
    Q_OBJECT
public:
    explicit VideoView(QWidget *parent = nullptr);
    ~VideoView() override;

    // Keeps only this picture: an older one waiting to be painted is dropped.
    void SetPicture(const QImage &picture, double displayAspect);
    QImage Picture() const { return picture_; }
    // Where the picture lies inside the widget.
    QRect PictureRect() const;
    // The video pixel under a widget point (may lie outside the picture).
    QPoint ToVideo(const QPointF &widgetPoint) const;
    int PaintCount() const { return paints_; }

signals:
    void MousePressed(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint widgetPoint);
    void MouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint widgetPoint);
    void MouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint widgetPoint);
    void Clicked();
    void Wheeled(bool directionUp, QPoint widgetPoint);
    // The picture held was painted (it reaches the screen as the paint ends).
    void Painted();
    // Sent first thing in the destructor, while the view is still whole: a
    // holder drops it here, since the events a going widget still sends
    // reach application-wide event filters that would ask for it.
    void Destroying();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QImage picture_;
    double aspect_ = 0;
    int paints_ = 0;
    bool pressed_ = false;
};
