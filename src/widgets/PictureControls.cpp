#include "widgets/PictureControls.h"

#include "app/ErrorLog.h"
#include "pictures/Pictures.h"
#include "pictures/ProceduralIcons.h"
#include "platform/ImageList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

bool LoadImageFile(const QString &path, QLabel *image)
{
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        image->clear();
        return true;
    }
    QString error;
    QImage picture = ReadPictureFile(path, &error);
    if (picture.isNull()) {
        image->clear();
        WriteLog(QStringLiteral("Exception: CARG6229 ") + error);
        return false;
    }
    if (ShouldSmoothPicture(picture.width(), image->width()))
        picture = BoxBlur3x3(picture);
    image->setPixmap(QPixmap::fromImage(picture));
    return true;
}

namespace {
// Paints a label's picture scaled down to its contents when it is larger;
// every other paint is the label's own.
class PictureFitter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *label = static_cast<QLabel *>(watched);
        const QPixmap picture = label->pixmap();
        const QRect frame = label->contentsRect();
        if (picture.isNull() || label->hasScaledContents() || frame.isEmpty()
            || (picture.width() <= frame.width() && picture.height() <= frame.height()))
            return false;
        const QSize size = picture.size().scaled(frame.size(), Qt::KeepAspectRatio);
        const QRect place = QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, frame);
        QPainter painter(label);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(place, picture);
        return true;
    }
};
} // namespace

void FitPictureToFrame(QLabel *image)
{
    if (!image || image->findChild<PictureFitter *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    image->installEventFilter(new PictureFitter(image));
    image->update();
}

void FitImageInPanel(QWidget *panel, QLabel *image)
{
    const std::optional<QRect> place = FitImageRect(image->pixmap().size(), panel->size());
    if (!place)
        return;
    image->setScaledContents(true);
    image->setGeometry(*place);
    image->repaint();
    QCoreApplication::processEvents();
}

void StepBusyIndicator(QLabel *image, const QColor &base)
{
    QImage frame(image->size(), QImage::Format_RGB32);
    const int next = DrawBusyIndicator(&frame, base, image->property("Tag").toInt());
    image->setProperty("Tag", next);
    image->setPixmap(QPixmap::fromImage(frame));
}

void PutHotKeyBadge(ImageList &badges, int row, const QString &key, const QColor &fill)
{
    if (row < 0)
        return;
    const QPixmap blank = QPixmap::fromImage(BlankHotKeyBadge());
    while (badges.Count() < qMax(501, row + 1))
        badges.Add(blank);
    badges.Replace(row, QPixmap::fromImage(HotKeyBadge(key, fill)));
}
