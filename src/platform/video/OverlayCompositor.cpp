/*
 * Draws image overlays and then one text overlay onto a frame, so the text lies on top.
 * ComposeOverlays first asks OverlaySet::Empty whether there is anything to draw, and passes each
 * image slot through PreparedOverlayPicture for keying and scaling. Nothing is kept between calls:
 * a slot's picture is prepared anew for each frame.
 */
#include "OverlayCompositor.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int DotsPerMeter96 = 3780;   // 96 pixels per inch
}

// Uses the same conditions as the drawing in ComposeOverlays; the two must change together, or a
// visible overlay is skipped.
bool OverlaySet::Empty() const
{
    if (Text.Enabled && !Text.String.isEmpty())
        return false;
    return std::none_of(Images.begin(), Images.end(),
                        [](const auto &s) { return s.second.Enabled && !s.second.Picture.isNull(); });
}

QImage PreparedOverlayPicture(const ImageOverlaySlot &slot)
{
    if (slot.Picture.isNull())
        return {};
    // Each side falls back on its own, without keeping proportions: a 40 x 30 picture with Width
    // 100 and Height 0 becomes 100 x 30.
    const int w = slot.Width > 0 ? slot.Width : slot.Picture.width();
    const int h = slot.Height > 0 ? slot.Height : slot.Picture.height();
    const bool keyed = slot.UseTransparentColor || slot.Transparent;
    // The painter blends premultiplied and opaque pictures in its fast paths;
    // a picture with straight alpha is converted pixel by pixel on every
    // draw, which at full frame costs more than the frame itself.
    QImage picture = slot.Picture.convertToFormat(keyed ? QImage::Format_ARGB32
                                                  : slot.Picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                                   : QImage::Format_RGB32);
    if (keyed) {
        // Alpha is masked off here and in the comparison, so only the colour counts. The corner
        // pixel is read before the loop clears anything.
        const QRgb key = (slot.UseTransparentColor ? slot.TransparentColorValue.rgb()
                                                   : picture.pixel(0, picture.height() - 1))
            & 0xffffff;
        // The key colour is removed before scaling, so that smoothing cannot
        // leave a fringe of it around the shape.
        for (int y = 0; y < picture.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if ((line[x] & 0xffffff) == key)
                    line[x] = 0;
        }
    }
    // A keyed picture is scaled without smoothing, which would blend its edges with the cleared
    // pixels.
    if (w != picture.width() || h != picture.height())
        picture = picture.scaled(w, h, Qt::IgnoreAspectRatio, keyed ? Qt::FastTransformation : Qt::SmoothTransformation);
    return picture.hasAlphaChannel() ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied) : picture;
}

QImage ComposeOverlays(QImage frame, const OverlaySet &overlays)
{
    if (frame.isNull() || overlays.Empty())
        return frame;
    QImage out = std::move(frame).convertToFormat(QImage::Format_RGB32);
    // Point sizes follow the image's resolution: fixed at 96 per inch, a 12 point font is 16
    // pixels whatever the frame carried.
    out.setDotsPerMeterX(DotsPerMeter96);
    out.setDotsPerMeterY(DotsPerMeter96);
    QPainter p(&out);
    for (const auto &[slotNumber, slot] : overlays.Images) {
        if (!slot.Enabled || slot.Picture.isNull())
            continue;
        p.setOpacity(slot.AlphaBlend ? std::clamp(slot.AlphaBlendValue, 0, 255) / 255.0 : 1.0);
        p.drawImage(slot.Left, slot.Top, PreparedOverlayPicture(slot));
    }
    // The last image's opacity would otherwise carry over to the text.
    p.setOpacity(1.0);
    const TextOverlaySettings &t = overlays.Text;
    if (t.Enabled && !t.String.isEmpty()) {
        p.setFont(t.Font);
        const QFontMetrics metrics(t.Font, &out);
        const QRect box(QPoint(t.Left, t.Top), metrics.size(Qt::TextSingleLine, t.String));
        if (!t.Transparent)
            p.fillRect(box, t.BkColor);
        // Drawn before the text, one pixel right and down, so the text covers it where they
        // overlap.
        if (t.Shadow) {
            p.setPen(t.ShadowColor);
            p.drawText(box.translated(1, 1), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t.String);
        }
        p.setPen(t.FontColor);
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t.String);
    }
    return out;
}
