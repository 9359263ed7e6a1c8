/*
 * Turns decoded pictures into pictures of the encoder's pixel format and size, with the overlays
 * composed on them. Make shares the source's buffers when nothing has to change; otherwise it
 * takes a pooled picture, converts the source into it, redraws from the source the rectangles that
 * overlays touch, and repeats the edges where the source does not reach. Pictures are cropped or
 * padded, not scaled. Overlay layouts, scalers and the buffer pool are kept between calls and no
 * lock guards them, so calls on one object must not overlap.
 */
#include "EncoderPictures.h"

#include "MediaInput.h"

#include <QFontMetrics>
#include <QImage>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int DotsPerMeter96 = 3780;   // as ComposeOverlays measures text

// A view of part of a frame, sharing its buffers.
struct FrameView {
    AVFrame *Frame = nullptr;
    // The part must lie inside the frame, or the crop sizes wrap around as unsigned numbers. The
    // clone has its own size and data pointers over the same pixels: cropping leaves the
    // original's fields alone, while writes through the view reach its pixels. Frame is null after
    // a failure, which callers test.
    FrameView(const AVFrame *frame, const QRect &part)
    {
        Frame = av_frame_clone(frame);
        if (!Frame)
            return;
        Frame->crop_left = size_t(part.x());
        Frame->crop_top = size_t(part.y());
        Frame->crop_right = size_t(frame->width - part.x() - part.width());
        Frame->crop_bottom = size_t(frame->height - part.y() - part.height());
        // Without the unaligned flag the left edge could be moved to keep the pointers aligned,
        // and the view would show other columns than those asked for.
        if (av_frame_apply_cropping(Frame, AV_FRAME_CROP_UNALIGNED) < 0)
            av_frame_free(&Frame);
    }
    ~FrameView() { av_frame_free(&Frame); }
    FrameView(const FrameView &) = delete;
    FrameView &operator=(const FrameView &) = delete;
};

// Chroma subsampling as a power of two: 4:2:0 gives 1 both ways, so a chroma sample spans 1 << 1 =
// 2 pixels. An unknown format counts as not subsampled.
int ChromaShift(int format, bool vertical)
{
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(AVPixelFormat(format));
    if (!desc)
        return 0;
    return vertical ? desc->log2_chroma_h : desc->log2_chroma_w;
}

// A scaler between two formats at one size; the JPEG formats are named as
// the plain ones at full range, as the player's converter names them. One
// of several threads is made anew (the cached ones have a single thread).
SwsContext *Scaler(SwsContext *old, int w, int h, int from, int to, bool fromFullRange, int threads = 1)
{
    bool sourceFull = fromFullRange, targetFull = false;
    const AVPixelFormat source = AVPixelFormat(PlainPixelFormat(from, &sourceFull));
    const AVPixelFormat target = AVPixelFormat(PlainPixelFormat(to, &targetFull));
    SwsContext *scaler = nullptr;
    // Either way the old scaler is used up, handed back if it still fits or else freed, so callers
    // must replace their pointer with the result, which is null on failure.
    if (threads <= 1) {
        scaler = sws_getCachedContext(old, w, h, source, w, h, target, SWS_BILINEAR, nullptr, nullptr, nullptr);
    } else {
        sws_freeContext(old);
        scaler = sws_alloc_context();
        const std::pair<const char *, int64_t> options[] = {
            {"srcw", w}, {"srch", h}, {"src_format", source}, {"dstw", w}, {"dsth", h}, {"dst_format", target},
            {"sws_flags", SWS_BILINEAR}, {"threads", threads}};
        for (const auto &[name, value] : options)
            if (scaler && av_opt_set_int(scaler, name, value, 0) < 0)
                sws_freeContext(std::exchange(scaler, nullptr));
        if (scaler && sws_init_context(scaler, nullptr, nullptr) < 0)
            sws_freeContext(std::exchange(scaler, nullptr));
    }
    int *inverse, *table, sourceRange, targetRange, brightness, contrast, saturation;
    // Once the JPEG formats go by their plain names, the format no longer tells the range, so it
    // is set here. A side not known to be full range keeps the scaler's own setting, and the other
    // colour details go back as read.
    if (scaler && (sourceFull || targetFull)
        && sws_getColorspaceDetails(scaler, &inverse, &sourceRange, &table, &targetRange, &brightness, &contrast,
                                    &saturation) >= 0)
        sws_setColorspaceDetails(scaler, inverse, sourceFull ? 1 : sourceRange, table, targetFull ? 1 : targetRange,
                                 brightness, contrast, saturation);
    return scaler;
}

// Pictures are compared by cache key, not by pixels: copies of one QImage match at once, while an
// equal picture loaded apart counts as different and merely costs a new Drawing.
bool SameSlot(const ImageOverlaySlot &a, const ImageOverlaySlot &b)
{
    return a.Enabled == b.Enabled && a.Picture.cacheKey() == b.Picture.cacheKey() && a.Left == b.Left
        && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height && a.AlphaBlend == b.AlphaBlend
        && a.AlphaBlendValue == b.AlphaBlendValue && a.Transparent == b.Transparent
        && a.UseTransparentColor == b.UseTransparentColor && a.TransparentColorValue == b.TransparentColorValue;
}

bool SameOverlays(const OverlaySet &a, const OverlaySet &b)
{
    const TextOverlaySettings &s = a.Text, &t = b.Text;
    if (s.Enabled != t.Enabled || s.String != t.String || s.Font != t.Font || s.FontColor != t.FontColor
        || s.Left != t.Left || s.Top != t.Top || s.Shadow != t.Shadow || s.ShadowColor != t.ShadowColor
        || s.BkColor != t.BkColor || s.Transparent != t.Transparent)
        return false;
    return std::equal(a.Images.begin(), a.Images.end(), b.Images.begin(), b.Images.end(),
                      [](const auto &x, const auto &y) { return x.first == y.first && SameSlot(x.second, y.second); });
}

bool Opaque(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return true;
    // Premultiplied pixels keep their alpha in the same byte as plain ones, so they are read
    // without a conversion.
    const QImage argb = picture.format() == QImage::Format_ARGB32_Premultiplied
        ? picture
        : picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        if (!std::all_of(line, line + argb.width(), [](QRgb p) { return qAlpha(p) == 255; }))
            return false;
    }
    return true;
}

// An overlay that hides all of a picture of this size: what shows there
// then no longer depends on the picture.
bool CoversPicture(const OverlaySet &set, const QSize &picture)
{
    return std::any_of(set.Images.begin(), set.Images.end(), [&](const auto &entry) {
        const ImageOverlaySlot &slot = entry.second;
        // Whatever may let the picture through rules the slot out: a wrong yes would freeze the
        // clip on its first picture, a wrong no only costs drawing time.
        if (!slot.Enabled || slot.Picture.isNull() || (slot.AlphaBlend && slot.AlphaBlendValue < 255)
            || slot.Transparent || slot.UseTransparentColor)
            return false;
        const int w = slot.Width > 0 ? slot.Width : slot.Picture.width();
        const int h = slot.Height > 0 ? slot.Height : slot.Picture.height();
        // One slot has to cover the picture alone; two halves side by side do not count. The cheap
        // rectangle test comes first, so pixels are scanned only for a slot that is large enough.
        return QRect(slot.Left, slot.Top, w, h).contains(QRect(QPoint(0, 0), picture)) && Opaque(slot.Picture);
    });
}

// Joins the rectangles that overlap until none do.
void JoinOverlapping(std::vector<QRect> &parts)
{
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
            if (parts[i].intersects(parts[j])) {
                parts[i] |= parts[j];
                parts.erase(parts.begin() + std::ptrdiff_t(j));
                j = i;   // the grown one may reach others now
            }
}

} // namespace

// What is worked out once for a set of overlays on pictures of one size and format, so that later
// frames showing the same overlays reuse it.
struct EncoderPictures::Drawing {
    OverlaySet Overlays;
    QSize Picture;
    int SourceFormat = -1;
    std::vector<QRect> Parts;   // aligned for the scalers, none overlapping
    bool Covered = false;       // every picture comes out as the first
    FramePtr Still;             // that picture, once made
};

struct EncoderPictures::PartScalers {
    QSize Size;
    FrameConverter ToRgb;                // the part to RGB, as the player converts
    SwsContext *FromRgb = nullptr;       // the composed part back into the target format
    ~PartScalers() { sws_freeContext(FromRgb); }
};

EncoderPictures::EncoderPictures() = default;

EncoderPictures::~EncoderPictures()
{
    sws_freeContext(toTarget_);
    sws_freeContext(toPacked_);
    av_buffer_pool_uninit(&pool_);   // freed once the last picture comes back
}

FramePtr EncoderPictures::NewPicture(QString *error)
{
    constexpr int Align = 64;
    const AVPixelFormat format = AVPixelFormat(format_);
    const int size = av_image_get_buffer_size(format, width_, height_, Align);
    // A pool hands out buffers of one size, so another size needs a new pool. Pictures still in
    // use keep the old pool's memory alive until they are freed.
    if (size > 0 && size != poolSize_) {
        av_buffer_pool_uninit(&pool_);
        // Room for the scaler's and the encoder's reads past the end.
        pool_ = av_buffer_pool_init(size_t(size) + Align * 4, av_buffer_alloc);
        poolSize_ = size;
    }
    AVBufferRef *buffer = pool_ ? av_buffer_pool_get(pool_) : nullptr;
    if (!buffer) {
        *error = QStringLiteral("Out of memory for a picture of %1 x %2").arg(width_).arg(height_);
        return nullptr;
    }
    FramePtr out = WrapFrame(av_frame_alloc());
    out->format = format_;
    out->width = width_;
    out->height = height_;
    // The picture owns the buffer from here on: dropping its last reference returns the buffer to
    // the pool.
    out->buf[0] = buffer;
    av_image_fill_arrays(out->data, out->linesize, buffer->data, format, width_, height_, Align);
    return out;
}

void EncoderPictures::SetTarget(int pixelFormat, int width, int height)
{
    format_ = pixelFormat;
    width_ = width;
    height_ = height;
}

FramePtr EncoderPictures::Make(const AVFrame *source, const OverlaySet *overlays, QString *error)
{
    if (!source || source->width <= 0 || source->height <= 0 || format_ < 0) {
        *error = QStringLiteral("No picture to encode");
        return nullptr;
    }
    const bool drawing = overlays && !overlays->Empty();
    const bool sameShape = source->format == format_ && source->width == width_ && source->height == height_;
    // A clone shares the pixels but has fields of its own, so timing set on it does not change the
    // decoder's picture.
    if (sameShape && !drawing)
        return WrapFrame(av_frame_clone(source));
    Drawing *shown = drawing ? &DrawingFor(*overlays, source) : nullptr;
    if (shown && shown->Still)
        return WrapFrame(av_frame_clone(shown->Still.get()));
    FramePtr out = NewPicture(error);
    if (!out)
        return nullptr;
    out->sample_aspect_ratio = source->sample_aspect_ratio;
    // Range and colour space still describe pixels that are copied as they are. A conversion may
    // change both, so then they stay unset.
    if (source->format == format_) {
        out->color_range = source->color_range;
        out->colorspace = source->colorspace;
    }
    if (!Convert(source, out.get(), error))
        return nullptr;
    if (shown)
        for (const QRect &part : shown->Parts)
            if (!DrawPart(source, out.get(), *overlays, part, error))
                return nullptr;
    // Comes last, so that overlays touching the edge are repeated too. A 1918 x 1078 source in a
    // 1920 x 1080 target gets the two columns and two lines it lacks here.
    RepeatEdges(out.get(), std::min(source->width, width_), std::min(source->height, height_));
    // Kept apart from the one handed out, whose timing the encoder sets.
    if (shown && shown->Covered)
        shown->Still = WrapFrame(av_frame_clone(out.get()));
    return out;
}

EncoderPictures::Drawing &EncoderPictures::DrawingFor(const OverlaySet &overlays, const AVFrame *source)
{
    const QSize picture(std::min(source->width, width_), std::min(source->height, height_));
    for (auto it = drawings_.rbegin(); it != drawings_.rend(); ++it)
        if ((*it)->Picture == picture && (*it)->SourceFormat == source->format && SameOverlays((*it)->Overlays, overlays))
            return **it;
    auto d = std::make_unique<Drawing>();
    d->Overlays = overlays;
    d->Picture = picture;
    d->SourceFormat = source->format;
    // Whole chroma samples of both formats, and columns in whole blocks of
    // 16: the scaler's fast paths convert 8 or 16 pixels at a time and leave
    // a remainder unconverted.
    const int ax = std::max(16, 1 << std::max(ChromaShift(source->format, false), ChromaShift(format_, false)));
    const int ay = 1 << std::max(ChromaShift(source->format, true), ChromaShift(format_, true));
    for (const QRect &part : OverlayParts(overlays, picture)) {
        // Rounds outward: with ax at 16, columns 37 to 100 become 32 to 111, as (100 + 16) / 16 *
        // 16 = 112 is the first column past the part. At the picture's right and bottom edges the
        // limit to its size may leave less than a whole block.
        const int left = part.left() / ax * ax;
        const int top = part.top() / ay * ay;
        const int right = std::min((part.right() + ax) / ax * ax, picture.width());
        const int bottom = std::min((part.bottom() + ay) / ay * ay, picture.height());
        d->Parts.emplace_back(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    // Rounding can make parts meet that were apart: columns 0 to 9 and 12 to 20 grow to 0 to 15
    // and 0 to 31.
    JoinOverlapping(d->Parts);
    d->Covered = CoversPicture(overlays, picture);
    constexpr size_t Kept = 8;
    // The oldest entry goes, together with its Still, so a reference returned by an earlier call
    // must not be kept across this one.
    if (drawings_.size() >= Kept)
        drawings_.erase(drawings_.begin());
    drawings_.push_back(std::move(d));
    return *drawings_.back();
}

EncoderPictures::PartScalers &EncoderPictures::ScalersFor(const QSize &part)
{
    for (auto &s : scalers_)
        if (s->Size == part)
            return *s;
    constexpr size_t Kept = 8;
    if (scalers_.size() >= Kept)
        scalers_.erase(scalers_.begin());
    scalers_.push_back(std::make_unique<PartScalers>());
    scalers_.back()->Size = part;
    return *scalers_.back();
}

bool EncoderPictures::Convert(const AVFrame *source, AVFrame *out, QString *error)
{
    const int w = std::min(source->width, width_);
    const int h = std::min(source->height, height_);
    if (source->format == format_) {
        av_image_copy(out->data, out->linesize, const_cast<const uint8_t **>(source->data), source->linesize,
                      AVPixelFormat(format_), w, h);
        return true;
    }
    // Packed 32-bit BGR (the X server's pictures) reaches planar 4:2:0 in
    // half the time through packed 24-bit BGR: the scaler has a converter
    // of its own for each of those two steps, where the direct way filters
    // every line.
    if ((source->format == AV_PIX_FMT_BGR0 || source->format == AV_PIX_FMT_BGRA) && format_ == AV_PIX_FMT_YUV420P) {
        if (!packed_ || packed_->width != w || packed_->height != h) {
            packed_ = WrapFrame(av_frame_alloc());
            packed_->format = AV_PIX_FMT_BGR24;
            packed_->width = w;
            packed_->height = h;
            if (av_frame_get_buffer(packed_.get(), 64) < 0) {
                packed_.reset();
                *error = QStringLiteral("Out of memory for a picture of %1 x %2").arg(w).arg(h);
                return false;
            }
        }
        // Each step keeps its own scaler and shape; a shared one would be rebuilt twice for every
        // picture.
        return Step(toPacked_, toPackedShape_, source, packed_.get(), w, h, error)
            && Step(toTarget_, toTargetShape_, packed_.get(), out, w, h, error);
    }
    return Step(toTarget_, toTargetShape_, source, out, w, h, error);
}

bool EncoderPictures::Step(SwsContext *&scaler, std::array<int, 6> &shape, const AVFrame *source, AVFrame *out,
                           int w, int h, QString *error)
{
    const int target = out->format;
    const bool fullRange = source->color_range == AVCOL_RANGE_JPEG;
    // Everything a scaler is built for. A change in any of these, such as a source turning to full
    // range, makes a new one, and after a failure the next call tries again.
    const std::array<int, 6> asked = {w, h, source->format, target, fullRange, threads_};
    if (!scaler || asked != shape) {
        scaler = Scaler(scaler, w, h, source->format, target, fullRange, threads_);
        shape = asked;
    }
    if (!scaler) {
        *error = QStringLiteral("Cannot convert pictures from %1 to %2")
                     .arg(QString::fromUtf8(av_get_pix_fmt_name(AVPixelFormat(source->format))),
                          QString::fromUtf8(av_get_pix_fmt_name(AVPixelFormat(target))));
        return false;
    }
    if (threads_ <= 1) {
        sws_scale(scaler, source->data, source->linesize, 0, h, out->data, out->linesize);
        return true;
    }
    // A whole picture is cut among the threads only through frames of the
    // scaler's own size: views of the pictures' top-left parts.
    FramePtr from = WrapFrame(av_frame_clone(source)), to = WrapFrame(av_frame_clone(out));
    if (!from || !to) {
        *error = QStringLiteral("Out of memory for a picture of %1 x %2").arg(width_).arg(height_);
        return false;
    }
    // Only the clones shrink: source and out keep their sizes, and the converted pixels land in
    // out through the shared buffers.
    from->width = to->width = w;
    from->height = to->height = h;
    if (const int r = sws_scale_frame(scaler, to.get(), from.get()); r < 0) {
        *error = QStringLiteral("Cannot convert a picture: %1").arg(AvErrorText(r));
        return false;
    }
    return true;
}

// Starts from the source rather than from out, composes the overlays in RGB and writes the result
// over the same area of out. Pixels of the part that no overlay covers make the trip through RGB
// too, which is why parts are kept small.
bool EncoderPictures::DrawPart(const AVFrame *source, AVFrame *out, const OverlaySet &overlays, const QRect &part,
                               QString *error)
{
    PartScalers &scalers = ScalersFor(part.size());
    // The part as the player would show it, straight from the decoded picture.
    QImage region;
    {
        const FrameView view(source, part);
        if (!view.Frame) {
            *error = QStringLiteral("Cannot draw overlays on pictures in %1")
                         .arg(QString::fromUtf8(av_get_pix_fmt_name(AVPixelFormat(source->format))));
            return false;
        }
        region = scalers.ToRgb.ToImage(view.Frame, PictureSettings{});
    }
    // Overlay positions count from the picture's corner, but the region begins at the part's: an
    // image at column 100 in a part starting at 96 moves to 4. The shift is made on a copy, as the
    // caller's set serves the next part too.
    OverlaySet shifted = overlays;
    for (auto &[slot, image] : shifted.Images) {
        image.Left -= part.left();
        image.Top -= part.top();
    }
    shifted.Text.Left -= part.left();
    shifted.Text.Top -= part.top();
    QImage composed = ComposeOverlays(std::move(region), shifted).convertToFormat(QImage::Format_RGB32);
    if (composed.isNull()) {
        *error = QStringLiteral("Out of memory while drawing the overlays");
        return false;
    }
    // Converted apart and copied in: the scaler may write past the width it
    // is given, which inside the picture would spoil the pixels beside it.
    scalers.FromRgb = Scaler(scalers.FromRgb, part.width(), part.height(), AV_PIX_FMT_BGRA, format_, false);
    AVFrame *scratch = av_frame_alloc();
    scratch->format = format_;
    scratch->width = part.width();
    scratch->height = part.height();
    // Shares the pixels of out, so the copy below lands in the picture itself. The part starts on
    // whole chroma samples, hence the chroma planes line up with it.
    const FrameView target(out, part);
    const bool ready = scalers.FromRgb && target.Frame && av_frame_get_buffer(scratch, 0) >= 0;
    if (ready) {
        const uint8_t *src[4] = {composed.constBits(), nullptr, nullptr, nullptr};
        const int stride[4] = {int(composed.bytesPerLine()), 0, 0, 0};
        sws_scale(scalers.FromRgb, src, stride, 0, part.height(), scratch->data, scratch->linesize);
        av_image_copy(target.Frame->data, target.Frame->linesize, const_cast<const uint8_t **>(scratch->data),
                      scratch->linesize, AVPixelFormat(format_), part.width(), part.height());
    }
    av_frame_free(&scratch);
    if (!ready)
        *error = QStringLiteral("Cannot draw overlays on pictures in %1")
                     .arg(QString::fromUtf8(av_get_pix_fmt_name(AVPixelFormat(format_))));
    return ready;
}

// Swaps each slot's picture for its prepared one and resets the settings that would otherwise be
// applied a second time: size 0 stands for the picture's own size, and the transparency flags go
// off. AlphaBlend is left for the drawing. A slot without a picture passes unchanged.
OverlaySet PreparedOverlays(const OverlaySet &set)
{
    OverlaySet prepared = set;
    for (auto &[slot, image] : prepared.Images) {
        if (image.Picture.isNull())
            continue;
        image.Picture = PreparedOverlayPicture(image);
        image.Width = image.Height = 0;
        image.Transparent = image.UseTransparentColor = false;
    }
    return prepared;
}

// Finds the rectangles of a picture that the overlays may change, clipped to it. An overlay wholly
// outside adds none, and an empty result means that nothing is drawn.
std::vector<QRect> OverlayParts(const OverlaySet &set, const QSize &frame)
{
    const QRect whole(QPoint(0, 0), frame);
    std::vector<QRect> parts;
    auto add = [&](const QRect &r) {
        const QRect inside = r & whole;
        if (!inside.isEmpty())
            parts.push_back(inside);
    };
    for (const auto &[slot, image] : set.Images) {
        if (!image.Enabled || image.Picture.isNull())
            continue;
        const int w = image.Width > 0 ? image.Width : image.Picture.width();
        const int h = image.Height > 0 ? image.Height : image.Picture.height();
        add(QRect(image.Left, image.Top, w, h));
    }
    const TextOverlaySettings &t = set.Text;
    if (t.Enabled && !t.String.isEmpty()) {
        // Font metrics depend on the resolution of the device they are measured for, so a
        // one-pixel image at 96 dots per inch takes the picture's place. At another resolution the
        // box could miss part of the drawn text.
        QImage probe(1, 1, QImage::Format_RGB32);
        probe.setDotsPerMeterX(DotsPerMeter96);
        probe.setDotsPerMeterY(DotsPerMeter96);
        const QFontMetrics metrics(t.Font, &probe);
        const QRect box(QPoint(t.Left, t.Top), metrics.size(Qt::TextSingleLine, t.String));
        // Glyphs may reach past the box (slanted and overhanging letters)
        // and the shadow lies one pixel beyond it.
        const int margin = std::max(4, metrics.height() / 2);
        add(box.adjusted(-margin, -margin, margin + 1, margin + 1));
    }
    JoinOverlapping(parts);
    return parts;
}

// Fills the frame beyond the used width and height with copies of the last used column and line,
// in place. A pooled buffer still holds an earlier picture there, which would otherwise be
// encoded.
void RepeatEdges(AVFrame *frame, int width, int height)
{
    const AVPixelFormat format = AVPixelFormat(frame->format);
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(format);
    // Bitstream formats count their steps in bits, and hardware frames have no pixels here to
    // copy, so neither can be filled byte by byte.
    if (!desc || (desc->flags & (AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_HWACCEL)))
        return;
    if (width >= frame->width && height >= frame->height)
        return;
    const bool rgb = desc->flags & AV_PIX_FMT_FLAG_RGB;
    for (int plane = 0; plane < av_pix_fmt_count_planes(format); ++plane) {
        // The bytes of one repeated unit in this plane and how many pixels it covers.
        int unit = 0;
        bool chroma = false, luma = false;
        for (int c = 0; c < desc->nb_components; ++c) {
            if (desc->comp[c].plane != plane)
                continue;
            const bool isChroma = !rgb && (c == 1 || c == 2);
            chroma = chroma || isChroma;
            luma = luma || !isChroma;
            // The largest step spans a whole group. In the second plane of NV12 it is 2, a U and V
            // pair; in YUYV, Y has step 2 but U and V have 4, so 4 bytes covering two pixels are
            // repeated.
            unit = std::max(unit, desc->comp[c].step);
        }
        if (unit <= 0)
            continue;
        const int sw = chroma ? desc->log2_chroma_w : 0;
        // A plane that mixes luma and chroma, as in YUYV, has a row for every picture line, so
        // only its width counts in groups.
        const int sh = chroma && !luma ? desc->log2_chroma_h : 0;
        // Rounds up, as an odd last pixel still has a chroma sample: at half width, 1917 columns
        // use 959 samples of the 960 in a 1920 wide frame.
        const int usedW = (width + (1 << sw) - 1) >> sw;
        const int fullW = (frame->width + (1 << sw) - 1) >> sw;
        const int usedH = (height + (1 << sh) - 1) >> sh;
        const int fullH = (frame->height + (1 << sh) - 1) >> sh;
        uint8_t *data = frame->data[plane];
        const int stride = frame->linesize[plane];
        if (usedW < 1 || usedH < 1)
            continue;
        // Columns come before lines: the last used line is then complete to the full width, and
        // copying it down fills the corner as well.
        for (int y = 0; y < usedH; ++y) {
            uint8_t *line = data + int64_t(y) * stride;
            const uint8_t *last = line + (usedW - 1) * unit;
            for (int x = usedW; x < fullW; ++x)
                std::memcpy(line + x * unit, last, size_t(unit));
        }
        const uint8_t *lastLine = data + int64_t(usedH - 1) * stride;
        for (int y = usedH; y < fullH; ++y)
            std::memcpy(data + int64_t(y) * stride, lastLine, size_t(fullW) * unit);
    }
}
