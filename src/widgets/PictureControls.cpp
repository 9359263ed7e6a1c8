#include "widgets/PictureControls.h"

#include "app/ErrorLog.h"
#include "pictures/Pictures.h"
#include "pictures/ProceduralIcons.h"
#include "platform/ImageList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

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
