/*
 * Loads, scales, veils and animates pictures held in QLabel controls, and fills the hot-key badge
 * list. A chosen picture is read as a test, copied into its folder and then loaded from the copy.
 * Fitting to the frame and veiling leave the label's pixmap whole: the first is an event filter
 * that takes over the paint, the second a child widget laid on top. Both belong to the label and
 * are deleted with it.
 */
#include "widgets/PictureControls.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "pictures/Pictures.h"
#include "pictures/ProceduralIcons.h"
#include "platform/ImageList.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemHelpers.h"
#include "widgets/SaveFailures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPaintEvent>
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

QString TakePictureInto(const QString &file, const QString &folder, QLabel *image, const QString &logCode,
                        const QString &copyName)
{
    QString why, copy;
    // Stays None when there is no folder or the picture cannot be read, which makes
    // TellPictureNotTaken choose its could-not-be-loaded text.
    WriteFault fault = WriteFault::None;
    if (folder.isEmpty())
        why = QStringLiteral("no folder to keep the picture ") + file;
    else if (ReadPictureFile(file, &why).isNull())
        why = QStringLiteral("cannot read the picture ") + file + QStringLiteral(": ") + why;
    else
        copy = CopyFileInto(file, folder, &why, copyName, &fault);
    // An empty path stands for all three failures. The label has not been touched yet, so it keeps
    // its old picture.
    if (copy.isEmpty()) {
        WriteLog(QStringLiteral("Exception: ") + logCode + u' ' + why);
        TellPictureNotTaken(fault);
        return {};
    }
    LoadImageFile(copy, image);
    return copy;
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
        // A 400 x 200 picture in a 100 x 100 frame is drawn 100 x 50, then placed by the label's
        // alignment.
        const QSize size = picture.size().scaled(frame.size(), Qt::KeepAspectRatio);
        const QRect place = QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, frame);
        QPainter painter(label);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(place, picture);
        // True keeps the label's own paint from running and drawing the picture at full size.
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
    // The rectangle already has the fitted size, so the pixmap is stretched to fill the label.
    // This setting also makes a PictureFitter leave the paint to the label.
    image->setScaledContents(true);
    image->setGeometry(*place);
    image->repaint();
    // Pending events are handled before this returns, so handlers of other controls can run inside
    // the call.
    QCoreApplication::processEvents();
}

void StepBusyIndicator(QLabel *image, const QColor &base)
{
    QImage frame(image->size(), QImage::Format_RGB32);
    // A property that was never set reads as 0, so the first call starts at step 0; the value
    // returned is the step for the next call.
    const int next = DrawBusyIndicator(&frame, base, image->property("Tag").toInt());
    image->setProperty("Tag", next);
    image->setPixmap(QPixmap::fromImage(frame));
}

void PutHotKeyBadge(ImageList &badges, int row, const QString &key, const QColor &fill)
{
    if (row < 0)
        return;
    const QPixmap blank = QPixmap::fromImage(BlankHotKeyBadge());
    // Replace needs the row to exist: an empty list grows to 501 images for row 3 and to 601 for
    // row 600.
    while (badges.Count() < qMax(501, row + 1))
        badges.Add(blank);
    badges.Replace(row, QPixmap::fromImage(HotKeyBadge(key, fill)));
}

void FillWithoutPaintingThreads(QPainter &p, const QRect &area, const QColor &colour)
{
    constexpr int kBand = 64;
    // An area 150 rows high is filled in bands of 64, 64 and 22 rows. They must not overlap, or a
    // translucent colour would show darker stripes.
    for (int y = area.top(); y <= area.bottom(); y += kBand)
        p.fillRect(QRect(area.left(), y, area.width(), qMin(kBand, area.bottom() + 1 - y)), colour);
}

namespace {
const QColor kVeil(3, 22, 47, 110);
const QString kVeilName = QStringLiteral("PictureVeil");

// Shared by the veil widget and VeiledPicture, so that the screen and a veiled copy get the same
// colour.
void PaintVeil(QPainter &p, const QRect &area)
{
    FillWithoutPaintingThreads(p, area, kVeil);
}

class PictureVeil : public QWidget
{
public:
    explicit PictureVeil(QLabel *image)
        : QWidget(image)
    {
        setObjectName(kVeilName);
        // Clicks and moves pass through to the label beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(image->rect());
        // No layout sizes the veil, so it watches the label and takes on its new size at each
        // resize.
        image->installEventFilter(this);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        PaintVeil(p, event->rect());
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
};

// Found by its name: the veil is a plain widget to Qt's type lookup.
QWidget *VeilOf(const QLabel *image)
{
    return image ? image->findChild<QWidget *>(kVeilName, Qt::FindDirectChildrenOnly) : nullptr;
}
} // namespace

void SetPictureVeil(QLabel *image, bool veiled)
{
    if (!image)
        return;
    QWidget *veil = VeilOf(image);
    // Made at the first veiling and only hidden when lifted, so unveiling a label that never had a
    // veil creates nothing.
    if (veiled && !veil)
        veil = new PictureVeil(image);
    if (veil)
        veil->setVisible(veiled);
}

QImage PictureAsShown(const QLabel *image)
{
    if (!image)
        return {};
    const QImage picture = image->pixmap().toImage();
    const QWidget *veil = VeilOf(image);
    // isHidden() tells whether the veil itself was lifted; isVisible() would also be false while
    // the window is not shown.
    return veil && !veil->isHidden() ? VeiledPicture(picture) : picture;
}

// The picture comes by value and painting detaches it, so the caller's image stays unveiled. A
// null picture is returned as it is.
QImage VeiledPicture(QImage picture)
{
    if (!picture.isNull()) {
        QPainter p(&picture);
        PaintVeil(p, picture.rect());
    }
    return picture;
}
