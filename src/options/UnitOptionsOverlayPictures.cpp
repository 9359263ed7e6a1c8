// The cover and the drawings of the frozen initial frame as overlay
// pictures of a grabber (the clip editor's preview or the re-encoder): the
// pictures come from the window-free renderers; here they are put into
// their slots with the slot attributes of a full-frame overlay.
#include "options/UnitOptions.h"
#include "options/UnitOptionsParts.h"

#include "options/ClipOverlays.h"
#include "options/CoverPicture.h"
#include "options/InitialFrameDrawings.h"
#include "platform/video/TVideoEngine.h"
#include "shell/MainWindowParts.h"
#include "teams/Unit_DATOS.h"
#include "widgets/PictureControls.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

using namespace OptionsParts;

namespace {
constexpr int kCoverSlot = 10, kDrawingSlot = 6;

QSize VideoSize(const TVideoEngine *grabber)
{
    return QSize(grabber->VideoWidth(), grabber->VideoHeight());
}
} // namespace

void TForm_Options::RenderCoverOverlay(TVideoEngine *grabber, int style)
{
    if (!grabber)
        return;
    VideoPlayer *player = grabber->Player();
    if (style < 1) {
        player->SetImageOverlayEnabled(kCoverSlot, false);
        return;
    }
    bool ok = false;
    const int recordStyle = ExportClip_TXT.value(CoverLine::Style).trimmed().toInt(&ok);
    if (!ok || recordStyle <= 0)
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{FlatSpinEdit_SegPortada, Edit_TextoPortada, Edit_TextoPortadaSub})
        w->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{FlatSpinEdit_SegPortada, Label5, Edit_TextoPortada,
                                                       Edit_TextoPortadaSub})
        SetCaptionColour(w, Qt::black);

    const CoverStockPictures stock{Form_Datos ? Form_Datos->SlideBackgroundPicture().toImage() : QImage(),
                                   MainWindow() ? MainWindow()->StartCoverPicture() : QImage()};
    const QImage cover = RenderCoverPicture(ExportClip_TXT, style, VideoSize(grabber), stock, std::ref(m_coverRandom));
    if (cover.isNull())
        return;   // no video in the grabber
    ImageOverlaySlot &slot = player->ImageOverlay(kCoverSlot);
    slot.Picture = cover;
    SetFullFrameAttributes(slot);
    grabber->RefreshPlayerOverlays();
}

void TForm_Options::RenderInitialFrameDrawings(TVideoEngine *grabber)
{
    if (!grabber)
        return;
    if (!AnyDrawing(HG_TablaXY)) {
        // Nothing drawn is no picture: a whole frame of the key colour
        // would cost a frame's fresh memory and its keying on every
        // picture it stands over, to show nothing.
        grabber->Player()->ImageOverlay(kDrawingSlot).Picture = QImage();
        grabber->RefreshPlayerOverlays();
        return;
    }
    const DrawingLayer layer = RenderDrawingLayer(HG_TablaXY, VideoSize(grabber));
    if (layer.LineWidthMeasured)
        DrawingLineWidth = layer.LineWidth;
    if (layer.Picture.isNull())
        return;   // no video in the grabber
    ImageOverlaySlot &slot = grabber->Player()->ImageOverlay(kDrawingSlot);
    slot.Picture = layer.Picture;
    slot.Left = 0;
    slot.Top = 0;
    slot.Width = 0;
    slot.Height = 0;
    slot.Transparent = true;
    slot.UseTransparentColor = true;
    slot.TransparentColorValue = kOverlayKeyColor;
    slot.AlphaBlend = true;
    slot.AlphaBlendValue = layer.AlphaBlendValue;
    grabber->RefreshPlayerOverlays();
}

void TForm_Options::PerspectiveLineWidth(const TVideoEngine *grabber, int x, int y)
{
    if (grabber)
        DrawingLineWidth = ::PerspectiveLineWidth(x, y, VideoSize(grabber));
}
