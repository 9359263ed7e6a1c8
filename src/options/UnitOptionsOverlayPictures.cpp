// The cover and the drawings of the frozen initial frame as overlay
// pictures of a grabber (the clip editor's preview or the re-encoder): the
// pictures come from the window-free renderers; here they are put into
// their slots with the slot attributes of a full-frame overlay.
#include "options/UnitOptions.h"
#include "options/UnitOptionsParts.h"

#include "options/ClipJobRecord.h"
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
#include <future>
#include <memory>
#include <utility>

using namespace OptionsParts;

namespace {
constexpr int kCoverSlot = 10, kDrawingSlot = 6;

QSize VideoSize(const TVideoEngine *grabber)
{
    return QSize(grabber->VideoWidth(), grabber->VideoHeight());
}

// The stock pictures, drawn only for the styles that show them: each is a
// full picture's painting and memory.
CoverStockPictures StockPicturesFor(int style)
{
    CoverStockPictures stock;
    if (style == 10 && Form_Datos)
        stock.DefaultCover = Form_Datos->SlideBackgroundPicture().toImage();
    if (style == 20 && MainWindow())
        stock.MainCover = MainWindow()->StartCoverPicture();
    return stock;
}

// The record's cover style, when line 60 holds one.
bool RecordHasCoverStyle(const QStringList &record)
{
    bool ok = false;
    const int style = record.value(CoverLine::Style).trimmed().toInt(&ok);
    return ok && style > 0;
}
} // namespace

struct TForm_Options::CoverAhead {
    QStringList Record;
    int Style = 0;
    QSize Size;
    CoverRandom Random;   // the window's generator as it was, then as the painting left it
    std::future<QImage> Picture;
};

void TForm_Options::PaintCoverAhead()
{
    DropCoverAhead();
    const int style = int(ClipRecordInt(ExportClip_TXT, ClipLine::CoverStyle, -1));
    const QSize size(int(ClipRecordInt(ExportClip_TXT, ClipLine::VideoWidth, 0)),
                     int(ClipRecordInt(ExportClip_TXT, ClipLine::VideoHeight, 0)));
    if (style < 1 || !RecordHasCoverStyle(ExportClip_TXT) || size.width() < 1 || size.height() < 1
        || size.width() > 16384 || size.height() > 16384)
        return;
    auto ahead = std::make_shared<CoverAhead>();
    ahead->Record = ExportClip_TXT;
    ahead->Style = style;
    ahead->Size = size;
    ahead->Random = m_coverRandom;
    const CoverStockPictures stock = StockPicturesFor(style);
    // What the thread reads outlives it: the picture it makes is the last
    // member of what it reads, and whatever lets that go waits for the
    // thread first. Painting on a picture (texts included) needs no GUI
    // thread.
    ahead->Picture = std::async(std::launch::async, [ahead = ahead.get(), stock] {
        return RenderCoverPicture(ahead->Record, ahead->Style, ahead->Size, stock, std::ref(ahead->Random));
    });
    m_coverAhead = std::move(ahead);
}

void TForm_Options::DropCoverAhead()
{
    if (m_coverAhead && m_coverAhead->Picture.valid())
        m_coverAhead->Picture.wait();
    m_coverAhead.reset();
}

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

    QImage cover;
    const std::shared_ptr<CoverAhead> ahead = std::exchange(m_coverAhead, nullptr);
    if (ahead && ahead->Picture.valid()) {
        QImage painted = ahead->Picture.get();
        // Painted of the same record at the same size, it is the picture
        // painted here, and the generator goes on from where it left off.
        if (ahead->Record == ExportClip_TXT && ahead->Style == style && ahead->Size == VideoSize(grabber)
            && !painted.isNull()) {
            cover = std::move(painted);
            m_coverRandom = ahead->Random;
        }
    }
    if (cover.isNull())
        cover = RenderCoverPicture(ExportClip_TXT, style, VideoSize(grabber), StockPicturesFor(style),
                                   std::ref(m_coverRandom));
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
