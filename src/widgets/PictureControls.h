#pragma once
#include <QColor>
#include <QString>

class ImageList;
class QImage;
class QLabel;
class QPainter;
class QRect;
class QWidget;

// Stores a variable's hot-key badge as image `row` of the hot-key list, which
// first gets blank badges up to 501 images and up to the row (rows go past 500).
void PutHotKeyBadge(ImageList &badges, int row, const QString &key, const QColor &fill);

// Picture helpers for image controls (QLabel showing a pixmap).

// Loads a picture file into the control. A small picture shown smaller is
// smoothed with the 3 x 3 box blur. An empty path or a missing file clears
// the picture silently; a file that cannot be decoded clears it too, logs
// the reason and returns false.
bool LoadImageFile(const QString &path, QLabel *image);

// Takes a picture the user chose into `folder` (a folder of the team-season:
// crests, logos and photos are kept as the team's own copies) and shows it
// in `image`: the picture is read, then copied (one already in the folder is
// used where it lies; `copyName`, when given, names the copy), and only the
// copy is shown, so that the control never shows a picture that was not
// kept. A picture that cannot be read or copied, or no folder, leaves the
// control as it was, with the log line "Exception: " + `logCode` + the
// reason and the box that says the picture was not taken. Returns the
// copy's path, or empty.
QString TakePictureInto(const QString &file, const QString &folder, QLabel *image, const QString &logCode,
                        const QString &copyName = QString());

// From now on the control shows a picture larger than its frame scaled
// down to fit, keeping its aspect and the control's alignment (a smaller one
// as it is), whatever sets the picture; the picture itself is kept whole.
void FitPictureToFrame(QLabel *image);

// Sizes the control to its picture and the panel (scaled down to fit when
// larger) and centres it in the panel, its parent; then repaints it.
void FitImageInPanel(QWidget *panel, QLabel *image);

// Paints the next frame of the busy animation over the whole control; the
// control's "Tag" property keeps the animation's step between calls.
void StepBusyIndicator(QLabel *image, const QColor &base);

// Fills `area` with `colour` as one fillRect would, in bands of fewer rows
// than Qt hands to its painting threads: a translucent fill of a large area
// would otherwise start a pool of threads that then idle, each with its
// stack and heap, long after the one fill.
void FillWithoutPaintingThreads(QPainter &p, const QRect &area, const QColor &colour);

// A picture shown under a dark veil (the start panel's cover): the veil is a
// child laid over the control and painted with it, so the control shows the
// picture itself and no dimmed copy of it is kept. `veiled` false lifts it.
void SetPictureVeil(QLabel *image, bool veiled);
// The control's picture as it shows: under the veil when veiled.
QImage PictureAsShown(const QLabel *image);
// A picture under the veil, as a veiled control shows it.
QImage VeiledPicture(QImage picture);
