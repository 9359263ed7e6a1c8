/*
 * Turns the text lines of a clip job record into overlay settings and tells which overlays show at
 * a given frame. ClipTextOverlay and ClipImageOverlay start from a copy of the current settings
 * and replace what the record decides; the image one also fills missing sizes into the caller's
 * record. The lengths from ClipCoverFrames and ClipInitialFrameFrames are meant for
 * OverlayVisibilityAt, which places the cover and frozen frame ahead of the in frame.
 * DrawingRowCells and SelectionFramePicture work from their arguments alone.
 */
#include "options/ClipOverlays.h"

#include "formats/Colors.h"
#include "formats/Formats.h"
#include "options/ClipJobRecord.h"
#include "options/ClipOverlayEditing.h"
#include "options/InitialFrameDrawings.h"
#include "pictures/BitmapCanvas.h"
#include "pictures/Pictures.h"

#include <QFileInfo>
#include <QFontMetrics>

#include <algorithm>

namespace {
constexpr int kMinTextSize = 14;
constexpr int kDrawingColumns = 13;   // column 13 is not kept in the record

// A line past the end of a short record reads as empty, so callers need no size check.
QString Line(const QStringList &record, int line)
{
    return record.value(line).trimmed();
}

bool ZeroOrEmpty(const QString &text)
{
    return text.isEmpty() || text == QLatin1String("0");
}

// Never taller than the frame: a larger size (a damaged record's, say)
// shows nothing more, and its top would leave the int range.
int TextSize(const QStringList &record, int height)
{
    // Without a size, a height of 1080 gives 43, while 300 gives 12, raised to 14. The upper bound
    // is itself at least 14, because std::clamp needs its bounds in order on a very low video.
    const qint64 size = ClipRecordInt(record, ClipLine::TextSize, 0);
    return int(std::clamp<qint64>(size < 1 ? height / 25 : size, kMinTextSize, std::max(kMinTextSize, height)));
}
} // namespace

TextOverlaySettings ClipTextOverlay(const QStringList &record, QSize video, const TextOverlaySettings &current)
{
    TextOverlaySettings t = current;
    const int W = video.width(), H = video.height();
    t.String = record.value(ClipLine::Text);
    // Decided before the blanks are added, so an empty text never turns into an enabled box of two
    // spaces.
    t.Enabled = !t.String.isEmpty();
    const qint64 opaque = ClipRecordInt(record, ClipLine::TextOpaque, 0);
    // On its box the text gets a blank at each end so that the box reaches
    // past the letters, in the export as in the editor's preview.
    if (opaque == 1 && t.Enabled)
        t.String = u' ' + t.String + u' ';
    const qint64 alignment = ClipRecordInt(record, ClipLine::TextAlignment, 2);
    const QString colour = Line(record, ClipLine::TextColor);
    t.FontColor = ZeroOrEmpty(colour) ? QColor(Qt::white) : TextToQColor(colour, Qt::white);
    const int size = TextSize(record, H);
    t.Font = BitmapFont(Line(record, ClipLine::TextFont), size, true, false);
    t.Top = OverlayTextTop(H, size);
    t.Shadow = true;
    t.ShadowColor = IsLightColor(t.FontColor) ? Qt::black : Qt::white;
    const QString background = Line(record, ClipLine::TextBackground);
    if (!ZeroOrEmpty(background))
        t.BkColor = TextToQColor(background, t.BkColor);
    // Other values keep the current setting; the fallback of 0 makes a record without this line
    // transparent.
    if (opaque == 0 || opaque == 1)
        t.Transparent = opaque == 0;
    // Measured as the compositor draws it: on a picture of 96 pixels per inch.
    QImage probe(1, 1, QImage::Format_RGB32);
    // 96 dots per inch / 0.0254 m is about 3780 dots per metre.
    probe.setDotsPerMeterX(3780);
    probe.setDotsPerMeterY(3780);
    // Needs the final font and string: the added blanks count in the width, so centring and right
    // alignment place the whole box.
    const int w = QFontMetrics(t.Font, &probe).size(Qt::TextSingleLine, t.String).width();
    // The range is tested in 64 bits before the cast, so a huge number cannot be cut down to a
    // valid alignment. 0 makes OverlayLeft keep the current left.
    t.Left = OverlayLeft(alignment >= 1 && alignment <= 3 ? int(alignment) : 0, W, w, t.Left);
    return t;
}

ImageOverlaySlot ClipImageOverlay(QStringList &record, int which, QSize video, const ClipMarkPictures &pictures,
                                  const ImageOverlaySlot &current)
{
    ImageOverlaySlot slot = current;
    const int off = which == 2 ? ClipLine::kImage2Offset : 0;
    const int kindLine = ClipLine::Image1Kind + off;
    // A missing or unreadable kind becomes -1, which switches the slot off at the end.
    const qint64 kind = ClipRecordInt(record, kindLine, -1);
    const QString file = ClipRecordPath(record, ClipLine::Image1File + off);
    const bool fileExists = !file.isEmpty() && QFileInfo(file).isFile();
    switch (kind) {
    case 1: slot.Picture = pictures.Crest; break;
    case 2: slot.Picture = pictures.Positive; break;
    case 3: slot.Picture = pictures.Negative; break;
    case 4:
        // A file that is missing or does not decode leaves the current picture in place.
        if (fileExists) {
            const QImage picture = ReadPictureFile(file);
            if (!picture.isNull())
                slot.Picture = picture;
        }
        break;
    default: break;
    }
    // On a video 1920 wide, a mark picture 200 wide puts image 2 at 960 - 100 = 860.
    const int defaultLeft = which == 2 ? video.width() / 2 - pictures.MarkPictureWidth / 2 : 5;
    slot.Left = int(ClipRecordInt(record, ClipLine::Image1Left + off, defaultLeft));
    slot.Top = int(ClipRecordInt(record, ClipLine::Image1Top + off, 5));
    const int widthLine = ClipLine::Image1Width + off, heightLine = ClipLine::Image1Height + off;
    // The size lines are written by index below, which must lie inside the list; the height line
    // is the higher of the two.
    if (record.size() <= heightLine)
        record.resize(heightLine + 1);
    if (ZeroOrEmpty(Line(record, widthLine)))
        record[widthLine] = QString::number(pictures.MarkControl.width());
    if (ZeroOrEmpty(Line(record, heightLine)))
        record[heightLine] = QString::number(pictures.MarkControl.height());
    // Read after the fill above, so the slot and the caller's record agree on a default size.
    slot.Width = int(ClipRecordInt(record, widthLine, pictures.MarkControl.width()));
    slot.Height = int(ClipRecordInt(record, heightLine, pictures.MarkControl.height()));
    const qint64 alpha = ClipRecordInt(record, ClipLine::Image1Alpha + off, 255);
    // An alpha of 255 or more means no blending and leaves the blend value as it was; a negative
    // one blends with 0.
    slot.AlphaBlend = alpha <= 254;
    if (slot.AlphaBlend)
        slot.AlphaBlendValue = int(std::clamp<qint64>(alpha, 0, 255));
    if (kind == -1 || kind == 0)
        slot.Enabled = false;
    else if (kind >= 1 && kind <= 3)
        slot.Enabled = true;
    else if (kind == 4)
        slot.Enabled = fileExists;
    return slot;
}

void SetFullFrameAttributes(ImageOverlaySlot &slot)
{
    slot.Left = 0;
    slot.Top = 0;
    slot.Width = 0;    // the picture's own size
    slot.Height = 0;
    slot.Transparent = false;
    slot.UseTransparentColor = false;
    slot.TransparentColorValue = Qt::white;
    slot.AlphaBlend = false;
    slot.AlphaBlendValue = 100;
}

qint64 ClipCoverFrames(const QStringList &record)
{
    // The style falls back to -1, so a record without that line has no cover whatever its length
    // line says.
    return ClipRecordInt(record, ClipLine::CoverStyle, -1) >= 1 ? ClipRecordInt(record, ClipLine::CoverLength, 0) : 0;
}

qint64 ClipInitialFrameFrames(const QStringList &record)
{
    return ClipRecordInt(record, ClipLine::InitialFrameOn, 0) >= 1
               ? ClipRecordInt(record, ClipLine::InitialFrameLength, 0)
               : 0;
}

ClipOverlayVisibility OverlayVisibilityAt(const QStringList &record, qint64 coverFrames, qint64 initialFrames,
                                          const AlwaysVisibleBoxes &always, qint64 frame)
{
    ClipOverlayVisibility v;
    const qint64 in = ClipRecordInt(record, ClipLine::InFrame, 0);
    // Only the end of the cover is tested, and coverFrames serves as a switch. With the in frame
    // at 100 and 25 initial frames, the cover shows below frame 75, and not at all if the initial
    // frames reach back before frame 0.
    v.Cover = coverFrames > 0 && ClipRecordInt(record, ClipLine::CoverLength, 0) > 0
              && ClipRecordInt(record, ClipLine::CoverStyle, -1) > 0 && in - initialFrames >= 0
              && frame < in - initialFrames;
    v.InitialFrame = initialFrames > 0 && ClipRecordInt(record, ClipLine::InitialFrameLength, 0) > 0
                     && ClipRecordInt(record, ClipLine::InitialFrameOn, 0) > 0 && in >= 0 && frame < in;
    // Silent throughout the cover and frozen frame, which both lie before the in frame.
    v.Volume = in >= 0 && frame < in ? 0 : int(ClipRecordInt(record, ClipLine::Volume, 0));
    // A negative or missing kind hides the image even with its box ticked. Kind 0 passes here;
    // ClipImageOverlay switches that slot off through Enabled.
    const auto image = [&](int off, bool box) {
        if (ClipRecordInt(record, ClipLine::Image1Kind + off, -1) < 0)
            return false;
        if (box)
            return true;
        // Both ends count: a window of 10 to 20 shows 11 frames. Empty lines read as 0, leaving
        // frame 0 alone.
        return ClipRecordInt(record, ClipLine::Image1From + off, 0) <= frame
               && frame <= ClipRecordInt(record, ClipLine::Image1To + off, 0);
    };
    v.Image1 = image(0, always.Image1);
    v.Image2 = image(ClipLine::kImage2Offset, always.Image2);
    if (record.value(ClipLine::Text).isEmpty())
        v.Text = false;
    else if (always.Text)
        v.Text = true;
    else
        v.Text = ClipRecordInt(record, ClipLine::TextFrom, 0) <= frame && frame <= ClipRecordInt(record, ClipLine::TextTo, 0);
    return v;
}

QStringList DrawingRowCells(const QString &line)
{
    const QStringList fields = line.split(u';');
    QStringList cells;
    // The row has a fixed number of cells whatever the line holds: "a;b" gives a, b and eleven
    // empty cells, and surplus fields are dropped.
    for (int k = 0; k < kDrawingColumns; ++k)
        cells << fields.value(k);
    return cells;
}

SelectionFrame SelectionFramePicture(const QRect &box, int margin, const QColor &color)
{
    SelectionFrame frame;
    const int w = box.width(), h = box.height();
    frame.Left = box.x() - margin / 2 + 1;
    frame.Top = box.y() - margin / 2 + 1;
    // A box without area returns a null picture, with its position already set.
    if (w < 1 || h < 1)
        return frame;
    // Arm and pen grow with the shorter side: a 60 x 48 box gives 48 / 6 = 8, so arms of 10 and a
    // pen of 5.
    const int a = std::min(w, h) / 6;
    int arm, pen;
    if (a <= 2) { arm = 4; pen = 2; }
    else if (a <= 4) { arm = 6; pen = 3; }
    else if (a <= 6) { arm = 8; pen = 4; }
    else if (a <= 8) { arm = 10; pen = 5; }
    else if (a <= 12) { arm = 12; pen = 6; }
    else { arm = a; pen = 8; }
    frame.Picture = QImage(w, h, QImage::Format_RGB32);
    {
    // The canvas points into frame.Picture, so the inner scope ends it before the frame is
    // returned.
    BitmapCanvas canvas(&frame.Picture);
    canvas.SetBrushColor(kOverlayKeyColor);
    canvas.FillRect(0, 0, w, h);
    canvas.SetPenColor(color);
    canvas.SetPenWidth(pen);
    canvas.Rectangle(0, 0, w, h);
    // Cut the middle of each side away, leaving the four corner brackets.
    canvas.SetPenClear(true);
    // For 60 x 48 with arms of 10, the first rectangle spans x 10 to 50 and opens the top and
    // bottom sides; the second spans y 10 to 38 and opens the left and right. Reaching one pixel
    // past the picture makes each cut cross the full border.
    canvas.Rectangle(arm, -1, w - arm, h + 1);
    canvas.Rectangle(-1, arm, w + 1, h - arm);
    }
    return frame;
}
