// The clip editor's image tabs: image 1 or 2 (the selector's Tag, slot 11
// or 12) from the club's crest, a positive or negative mark or a picture
// file; its size (zoom buttons and knob), alignment and transparency. Every
// change writes the image's record lines and the preview's slot is set from
// them as the export sets its own.
#include "options/UnitOptions.h"
#include "options/UnitOptionsParts.h"

#include "app/LanguageTable.h"
#include "options/ClipJobRecord.h"
#include "options/ClipOverlayEditing.h"
#include "options/ClipOverlays.h"
#include "pictures/Pictures.h"
#include "platform/video/TVideoEngine.h"
#include "teams/Unit_DATOS.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolButton>

using namespace OptionsParts;

namespace {
// Colours of the image selector: grey while the image being edited is not set, otherwise blue for
// image 1 and green for image 2.
const QColor kNoImage(174, 174, 174), kImage1(81, 168, 255), kImage2(0x00, 0x80, 0x00);
} // namespace

// Wires the tab's controls. The handlers share one pattern: write the edited image's record lines,
// then call ApplyImageLines to rebuild the preview from them.
void TForm_Options::BuildImageEditing()
{
    // These kind numbers are stored in the record and also index the button array in
    // Btn_Cargar_ImageClick as kind - 1, so both lists must keep the same order.
    const std::pair<QToolButton *, int> sources[] = {
        {Btn_Cargar_ImageEscudo, 1}, {Btn_Cargar_ImageTickSI, 2}, {Btn_Cargar_ImageTickNO, 3}, {Btn_CargarImagenOvelay, 4}};
    for (const auto &[button, kind] : sources) {
        connect(button, &QToolButton::clicked, this, [this, kind] { Btn_Cargar_ImageClick(kind); });
        // The button under the pointer is raised above its neighbours; when the pointer leaves,
        // the checked one returns to the top.
        OnEventDo(button, QEvent::Enter, [button] { button->raise(); });
        OnEventDo(button, QEvent::Leave, [this] {
            for (QToolButton *b : {Btn_Cargar_ImageTickSI, Btn_Cargar_ImageTickNO, Btn_Cargar_ImageEscudo})
                if (b->isChecked())
                    b->raise();
        });
    }
    const std::pair<QToolButton *, int> alignments[] = {{Btn_Imge_Left, 1}, {Btn_Imge_Center, 2}, {Btn_Imge_Rigth, 3}};
    for (const auto &[button, alignment] : alignments) {
        connect(button, &QToolButton::clicked, this, [this, alignment] { Btn_Imge_AlignClick(alignment); });
        OnEventDo(button, QEvent::Enter, [button] { button->raise(); });
        OnEventDo(button, QEvent::Leave, [this] {
            for (QToolButton *b : {Btn_Imge_Left, Btn_Imge_Center, Btn_Imge_Rigth})
                if (b->isChecked())
                    b->raise();
        });
    }
    // The sign of the step gives the direction: negative shrinks the image, positive enlarges it.
    const std::pair<QToolButton *, int> zooms[] = {{Btn_ZoomMenos, -2}, {Btn_ZoomMas, 2}};
    for (const auto &[button, step] : zooms) {
        // Zooming acts on the press and not on the click, so the size changes before the button is
        // let go.
        OnEvent(button, QEvent::MouseButtonPress, [this, step](QEvent *) {
            Btn_ZoomMouseDown(step);
            return false;
        });
        OnEventDo(button, QEvent::Enter, [button] { button->raise(); });
    }
    OnEvent(GaugeNivelTranparenciaImage, QEvent::MouseButtonPress, [this](QEvent *e) {
        GaugeNivelTranparenciaImageMouseDown(int(static_cast<QMouseEvent *>(e)->position().x()));
        return true;
    });
    OnEvent(PosZoomImage, QEvent::MouseButtonPress, [this](QEvent *e) {
        PosZoomImageMouseDown(int(static_cast<QMouseEvent *>(e)->position().x()));
        return true;
    });
    OnEvent(PosZoomImage, QEvent::MouseButtonRelease, [this](QEvent *) {
        PosZoomImageMouseUp();
        return true;
    });
    // The brackets show round the image edited while the pointer is over the tab.
    QList<QWidget *> tab = Panel_Op_ImageOverlay->findChildren<QWidget *>();
    // findChildren returns descendants only, so the panel itself has to be added.
    tab << Panel_Op_ImageOverlay;
    for (QWidget *w : tab) {
        // Without mouse tracking a widget gets move events only while a button is held, and the
        // brackets would not appear on plain hovering.
        w->setMouseTracking(true);
        OnEvent(w, QEvent::MouseMove, [this, w](QEvent *e) {
            // The knob has its own handler because a move there may be a drag; that handler
            // highlights the image as well.
            if (w == PosZoomImage)
                PosZoomImageMouseMove(int(static_cast<QMouseEvent *>(e)->position().x()));
            else
                HighlightOverlayAt(TagOf(Btn_SelectorImagen), -1, -1);
            return w == PosZoomImage;
        });
    }
}

int TForm_Options::EditedImage() const
{
    // Any Tag other than Image2's slot counts as image 1.
    return TagOf(Btn_SelectorImagen) == ClipSlot::Image2 ? 2 : 1;
}

void TForm_Options::ApplyImageLines()
{
    // The slot from the record, as the export builds it, then switched for the frame shown.
    const int which = EditedImage();
    const int slot = which == 2 ? ClipSlot::Image2 : ClipSlot::Image1;
    VideoPlayer *player = VG_ConfigMarcaAgua->Player();
    // The slot is rebuilt entirely from the record and the overlay it held, so callers must write
    // their record lines first; a line written after this call would not reach the preview.
    player->ImageOverlay(slot) =
        ClipImageOverlay(ExportClip_TXT, which, QSize(VG_ConfigMarcaAgua->VideoWidth(), VG_ConfigMarcaAgua->VideoHeight()),
                         ClipMarks(), player->ImageOverlay(slot));
    UpdateOverlayVisibility(VG_ConfigMarcaAgua, VG_ConfigMarcaAgua->PlayerFramePosition());
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
    // A kind of -1, or no kind line at all, means the image is not set, and the selector turns
    // grey.
    const bool set = ClipRecordInt(ExportClip_TXT, ClipLine::Image1Kind + (which == 2 ? ClipLine::kImage2Offset : 0), -1) >= 0;
    const QColor selector = !set ? kNoImage : which == 2 ? kImage2 : kImage1;
    SetFlatLook(Btn_SelectorImagen, selector, Qt::white, selector);
}

// Common end of both zoom controls. It writes the new size and applies it to the preview.
void TForm_Options::WriteImageSize(int width, int height)
{
    const int off = EditedImage() == 2 ? ClipLine::kImage2Offset : 0;
    // The left edge depends on the width, so it is worked out again to keep the chosen alignment
    // at the new size. The recorded left, or 5 if there is none, goes in as the present position.
    const int left = OverlayLeft(TagOf(Btn_Imge_Center), VG_ConfigMarcaAgua->VideoWidth(), width,
                                 int(ClipRecordInt(ExportClip_TXT, ClipLine::Image1Left + off, 5)));
    SetRecordLine(ClipLine::Image1Left + off, QString::number(left));
    SetRecordLine(ClipLine::Image1Width + off, QString::number(width));
    SetRecordLine(ClipLine::Image1Height + off, QString::number(height));
    ApplyImageLines();
}

// Sets the edited image from source kind 1 to 4, or removes it when the click released the button.
// The picture is obtained and checked before any record line is written, so a cancelled or
// unreadable file leaves the record as it was.
void TForm_Options::Btn_Cargar_ImageClick(int kind)
{
    QToolButton *buttons[] = {Btn_Cargar_ImageEscudo, Btn_Cargar_ImageTickSI, Btn_Cargar_ImageTickNO,
                              Btn_CargarImagenOvelay};
    QToolButton *button = buttons[kind - 1];
    const int which = EditedImage();
    const int slot = which == 2 ? ClipSlot::Image2 : ClipSlot::Image1;
    const int off = which == 2 ? ClipLine::kImage2Offset : 0;
    const int W = VG_ConfigMarcaAgua->VideoWidth();
    // Reloading the editor from the record puts the buttons back in step with it, which matters
    // after a cancel, when the click has already checked a button whose image was not set.
    const auto finish = [&] {
        LoadClipRecordIntoEditor();
        VG_ConfigMarcaAgua->RefreshPlayerOverlays();
        QApplication::restoreOverrideCursor();
    };
    if (!button->isChecked()) {
        // Released: the image goes.
        VG_ConfigMarcaAgua->Player()->SetImageOverlayEnabled(slot, false);
        // Only the kind is cleared. Size and position stay in the record and are the starting
        // values if an image is chosen again.
        SetRecordLine(ClipLine::Image1Kind + off, QStringLiteral("-1"));
        ApplyImageLines();
        if (kind == 1 || kind == 4)
            HighlightOverlayAt(slot, -1, -1);
        finish();
        return;
    }
    const ClipMarkPictures marks = ClipMarks();
    QImage picture;
    QString file;
    if (kind == 1) {
        // A crest without height means none is available. The button is released by hand here
        // because this path does not reload the editor.
        if (marks.Crest.height() <= 0) {
            button->setChecked(false);
            ShowOptionsMessage(MsgIcon::Information,
                               LangText[8636],
                               LangText[1004]);
            return;
        }
        picture = marks.Crest;
    } else if (kind == 4) {
        file = OpenClipPicture(QString());
        // An empty name means no file was chosen.
        if (file.isEmpty()) {
            finish();
            return;
        }
        picture = ReadPictureFile(file);
        if (picture.isNull()) {
            ShowOptionsMessage(MsgIcon::Warning, LangText[1049], LangText[1004]);
            finish();
            return;
        }
    } else {
        picture = kind == 2 ? marks.Positive : marks.Negative;
    }
    SetTag(Btn_Cargar_ImageEscudo, kind);
    Image_Temp_MarcaAgua->setPixmap(QPixmap::fromImage(picture));

    const QStringList &r = ExportClip_TXT;
    // The recorded size is the slot to fill; if the record has none, the mark control's size takes
    // its place.
    const QSize slotSize(int(ClipRecordInt(r, ClipLine::Image1Width + off, marks.MarkControl.width())),
                         int(ClipRecordInt(r, ClipLine::Image1Height + off, marks.MarkControl.height())));
    const QSize size = SourcePictureSize(kind, slotSize, picture.size(), W);
    // The current alignment is kept in the Tag of the centre button, whichever alignment was
    // clicked.
    const int alignment = TagOf(Btn_Imge_Center);
    const int left = OverlayLeft(alignment, W, size.width(), int(ClipRecordInt(r, ClipLine::Image1Left + off, 5)));
    // A picture file keeps the recorded top edge, while the crest and the marks go to 5.
    const int top = kind == 4 ? int(ClipRecordInt(r, ClipLine::Image1Top + off, 5)) : 5;
    // This must be tested before the kind is written below. Replacing one source with another
    // finds a kind already there and keeps the frame range.
    if (ClipRecordInt(r, ClipLine::Image1Kind + off, -1) < 0) {
        // A new image shows from the frame on screen to the clip's end.
        SetRecordLine(ClipLine::Image1From + off, QString::number(VG_ConfigMarcaAgua->PlayerFramePosition()));
        SetRecordLine(ClipLine::Image1To + off, QString::number(ClipOutFrame));
    }
    SetRecordLine(ClipLine::Image1Kind + off, QString::number(kind));
    SetRecordLine(ClipLine::Image1Alignment + off, QString::number(alignment));
    SetRecordLine(ClipLine::Image1Left + off, QString::number(left));
    SetRecordLine(ClipLine::Image1Top + off, QString::number(top));
    SetRecordLine(ClipLine::Image1Width + off, QString::number(size.width()));
    SetRecordLine(ClipLine::Image1Height + off, QString::number(size.height()));
    // The gauge counts transparency in percent and the record keeps opacity: 0 gives 255, 40 gives
    // 255 - 102 = 153, and 100 gives 0.
    SetRecordLine(ClipLine::Image1Alpha + off,
                  QString::number(255 - GaugeNivelTranparenciaImage->value() * 255 / 100));
    // Written before ApplyImageLines, which builds the slot from the record and so needs the file
    // name there. The other kinds leave this line alone.
    if (kind == 4)
        SetRecordLine(ClipLine::Image1File + off, file);
    ApplyImageLines();
    // The crest and picture files get the brackets at once; the two marks do not.
    if (kind == 1 || kind == 4)
        HighlightOverlayAt(slot, -1, -1);
    finish();
}

void TForm_Options::GaugeNivelTranparenciaImageMouseDown(int x)
{
    // One click position yields the gauge value, the hint, the bar colour and the alpha, so the
    // gauge and the record cannot disagree.
    const GaugeTransparency t = TransparencyAt(x, GaugeNivelTranparenciaImage->width());
    GaugeNivelTranparenciaImage->setValue(t.Progress);
    GaugeNivelTranparenciaImage->setToolTip(t.Hint);
    GaugeNivelTranparenciaImage->setStyleSheet(
        QStringLiteral("QProgressBar::chunk{background:%1;}").arg(t.Bar.name()));
    const int off = EditedImage() == 2 ? ClipLine::kImage2Offset : 0;
    SetRecordLine(ClipLine::Image1Alpha + off, QString::number(t.Alpha));
    ApplyImageLines();
}

void TForm_Options::Btn_ZoomMouseDown(int step)
{
    const int off = EditedImage() == 2 ? ClipLine::kImage2Offset : 0;
    const ClipMarkPictures marks = ClipMarks();
    // The base is read from the record at each press, so repeated presses build on one another.
    ZoomBaseWidth = int(ClipRecordInt(ExportClip_TXT, ClipLine::Image1Width + off, marks.MarkControl.width()));
    ZoomBaseHeight = int(ClipRecordInt(ExportClip_TXT, ClipLine::Image1Height + off, marks.MarkControl.height()));
    if (ZoomBaseWidth < -1)
        return;
    const int width = ZoomStepWidth(ZoomBaseWidth, step, VG_ConfigMarcaAgua->VideoWidth());
    // The height is derived from the base size and the new width, which keeps the picture's
    // proportions.
    WriteImageSize(width, ProportionalHeight(width, ZoomBaseWidth, ZoomBaseHeight));
    VG_ConfigMarcaAgua->setFocus();
    HighlightOverlayAt(TagOf(Btn_SelectorImagen), -1, -1);
}

// Starts a knob drag. KnobGrabX is the point grabbed inside the knob, the Tag keeps where the knob
// stood, and the base size stays fixed until the button is released.
void TForm_Options::PosZoomImageMouseDown(int x)
{
    KnobGrabX = x;
    KnobDragging = true;
    SetTag(PosZoomImage, PosZoomImage->x());
    const int off = EditedImage() == 2 ? ClipLine::kImage2Offset : 0;
    const QSize mark = ClipMarks().Positive.size();
    ZoomBaseWidth = int(ClipRecordInt(ExportClip_TXT, ClipLine::Image1Width + off, mark.width()));
    ZoomBaseHeight = int(ClipRecordInt(ExportClip_TXT, ClipLine::Image1Height + off, mark.height()));
}

void TForm_Options::PosZoomImageMouseMove(int x)
{
    if (KnobDragging) {
        // x is relative to the knob, so the knob's own position is added: standing at 100, grabbed
        // at 5 and with the pointer at 12, it moves to 107.
        const int left = x + PosZoomImage->x() - KnobGrabX;
        // Keeps the knob on its line. With the line at 50 and 200 wide and a knob of 10, left may
        // run from 50 to 239; beyond that the knob stays where it last was.
        if (left > LineZoomImage->x() - 1 && left < LineZoomImage->x() + LineZoomImage->width() - PosZoomImage->width())
            PosZoomImage->move(left, PosZoomImage->y());
        const int off = EditedImage() == 2 ? ClipLine::kImage2Offset : 0;
        const int current = int(ClipRecordInt(ExportClip_TXT, ClipLine::Image1Width + off, ZoomBaseWidth));
        // The size follows the knob's distance from its starting point, 7 in the example of 100 to
        // 107, and is measured against the size at the press, so the many moves of one drag do not
        // add up.
        const int width =
            ZoomKnobWidth(current, ZoomBaseWidth, PosZoomImage->x() - TagOf(PosZoomImage), VG_ConfigMarcaAgua->VideoWidth());
        WriteImageSize(width, ProportionalHeight(width, ZoomBaseWidth, ZoomBaseHeight));
        VG_ConfigMarcaAgua->setFocus();
    }
    // Runs on plain hovering too, so the brackets also show when the knob is not being dragged.
    HighlightOverlayAt(TagOf(Btn_SelectorImagen), -1, -1);
}

void TForm_Options::PosZoomImageMouseUp()
{
    KnobDragging = false;
    // The knob springs back to the middle of its line, leaving room both ways for the next drag: a
    // line at 50, 200 wide, with a knob of 10 gives 50 + 100 - 5 = 145.
    const int rest = LineZoomImage->x() + LineZoomImage->width() / 2 - PosZoomImage->width() / 2;
    PosZoomImage->move(rest, PosZoomImage->y());
    SetTag(PosZoomImage, rest);
    const int off = EditedImage() == 2 ? ClipLine::kImage2Offset : 0;
    // Takes over the width the drag ended with; the next press reads width and height from the
    // record again.
    ZoomBaseWidth = int(ClipRecordInt(ExportClip_TXT, ClipLine::Image1Width + off, ZoomBaseWidth));
}

void TForm_Options::Btn_Imge_AlignClick(int alignment)
{
    // Stored on the centre button for all three alignments. WriteImageSize and
    // Btn_Cargar_ImageClick read it there, so later size or source changes keep the alignment.
    SetTag(Btn_Imge_Center, alignment);
    const int off = EditedImage() == 2 ? ClipLine::kImage2Offset : 0;
    const int width = int(ClipRecordInt(ExportClip_TXT, ClipLine::Image1Width + off, 0));
    // Only the horizontal position is recalculated; width, height and top edge stay as recorded.
    const int left = OverlayLeft(alignment, VG_ConfigMarcaAgua->VideoWidth(), width,
                                 int(ClipRecordInt(ExportClip_TXT, ClipLine::Image1Left + off, 5)));
    SetRecordLine(ClipLine::Image1Alignment + off, QString::number(alignment));
    SetRecordLine(ClipLine::Image1Left + off, QString::number(left));
    // All three are redrawn at each click, so exactly one looks pressed for alignments 1 to 3.
    ShowPressed(Btn_Imge_Left, alignment == 1, ImageList_Btn16, 86);
    ShowPressed(Btn_Imge_Center, alignment == 2, ImageList_Btn16, 84);
    ShowPressed(Btn_Imge_Rigth, alignment == 3, ImageList_Btn16, 82);
    ApplyImageLines();
}
