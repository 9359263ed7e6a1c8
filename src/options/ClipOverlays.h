#pragma once
// The overlays of a clip job record as values for the video engine's slots,
// and which of them show at a source frame. Window-free: the options window
// puts these values into its preview and its re-encoder, so both show the
// same overlays from the same record. Geometry is in video pixels.
//
// Slots: 5 frozen initial frame, 6 its drawings, 10 cover, 11 image 1,
// 12 image 2, 900 the editor's selection frame; the text overlay is the
// engine's single one.
#include "platform/video/OverlayCompositor.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace ClipSlot {
enum : int { InitialFrame = 5, Drawings = 6, Cover = 10, Image1 = 11, Image2 = 12, Selection = 900 };
}

// The text overlay from lines 20 to 27: string, font (line 23, bold; size
// line 25, below 1 the height div 25, never below 14), colour ("0" or empty
// white), shadow (black on a light colour, white on a dark one), position
// (standing 1.2 sizes above the lower edge; left by the alignment: 1 five
// pixels in, 2 centred, 3 five pixels from the right, others as it was),
// background colour (line 26 unless "0" or empty) and box (line 27: 0
// transparent, 1 opaque, others as it was). `current` gives what the
// record leaves unchanged.
TextOverlaySettings ClipTextOverlay(const QStringList &record, QSize video, const TextOverlaySettings &current);

// The pictures an image slot may show by kind: 1 the own team's crest, 2 the
// positive-action mark, 3 the negative one (4 is the record's own file).
struct ClipMarkPictures {
    QImage Crest, Positive, Negative;
    QSize MarkControl;          // the positive mark's control: the default image size
    int MarkPictureWidth = 0;   // its picture's width: image 2's default left
};

// Image 1 (`which` 1) or 2 into its slot from lines 32-41 (46-55): picture by
// kind (a kind-4 file that is missing leaves the picture), position, size,
// blending (below 255 blended with that value) and whether it shows (-1 or 0
// off, 1-3 on, 4 only while its file exists, other kinds as it was). Sizes
// that are "0" or empty are written back into the record as the mark's
// control size.
ImageOverlaySlot ClipImageOverlay(QStringList &record, int which, QSize video, const ClipMarkPictures &pictures,
                                  const ImageOverlaySlot &current);

// A picture over the whole frame: slots 5 and 10.
void SetFullFrameAttributes(ImageOverlaySlot &slot);

// What shows at one source frame.
struct ClipOverlayVisibility {
    bool Cover = false;
    bool InitialFrame = false;   // slots 5 and 6 together
    bool Image1 = false, Image2 = false, Text = false;
    int Volume = 0;
};
struct AlwaysVisibleBoxes {
    bool Image1 = false, Image2 = false, Text = false;
};

// The cover shows for the `coverFrames` before the frozen frame, the frozen
// frame for the `initialFrames` before the in frame (line 4), silent; from
// the in frame the clip with line 9's volume; images and text inside their
// windows (or always, with their boxes ticked). Signed 64-bit throughout.
ClipOverlayVisibility OverlayVisibilityAt(const QStringList &record, qint64 coverFrames, qint64 initialFrames,
                                          const AlwaysVisibleBoxes &always, qint64 frame);

// The cover and frozen-frame lengths of a record: line 76 while line 60 is 1
// or more, line 83 while line 81 is 1 or more, else 0.
qint64 ClipCoverFrames(const QStringList &record);
qint64 ClipInitialFrameFrames(const QStringList &record);

// Rows 0-4 of the drawing grid from record lines 91-95: cells split at ";",
// columns 0 to 12 (a field past the last ";" is empty).
QStringList DrawingRowCells(const QString &line);

// The selection frame of the clip editor: the picture of four corner
// brackets of a colour on the key colour for a box, and where it stands.
struct SelectionFrame {
    QImage Picture;
    int Left = 0, Top = 0;
};
SelectionFrame SelectionFramePicture(const QRect &box, int margin, const QColor &color);
