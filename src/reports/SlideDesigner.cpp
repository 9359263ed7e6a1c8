/*
 * Works out what a slide editor needs to know about a selection of diagram objects, without
 * touching a window. An object's integer Tag drives the delete verdict and the marker colour,
 * while its kind, link or node, settles which properties are copied and which bounds are read.
 * Formatting travels in two calls through a caller-owned `CopiedFormat`: a capture fills it from
 * one object and later applies write it to others. Exporting is split too, the path being settled
 * apart from the drawing and writing.
 */
#include "reports/SlideDesigner.h"

#include "canvas/DiagramGraph.h"
#include "platform/video/JpegWriter.h"
#include "reports/SlideFiles.h"

#include <QFileInfo>
#include <QImage>

namespace Tag = SlideObjectTag;

SlideDeleteVerdict DeleteVerdictFor(const TGraphObjectList &selected)
{
    const int count = selected.Count();
    if (count == 0)
        return SlideDeleteVerdict::Nothing;
    // The whole selection is checked before anything is allowed, so one protected object blocks
    // the rest: a text box (1) with a clip marker (987) gives Nothing, though either could go
    // alone.
    for (int i = count - 1; i >= 0; --i) {
        const int tag = selected[i]->Tag();
        if (tag > 10000 || (count > 1 && tag == Tag::ClipMarker))
            return SlideDeleteVerdict::Nothing;
    }
    // The question is asked for a lone object only; several autocomplete objects, say 51 and 52,
    // fall through to DeleteAll.
    if (count == 1) {
        const int tag = selected[0]->Tag();
        if (tag >= 51 && tag <= 149)
            return SlideDeleteVerdict::ConfirmAutocomplete;
        if (tag == Tag::ClipMarker)
            return SlideDeleteVerdict::ClipMarker;
    }
    return SlideDeleteVerdict::DeleteAll;
}

namespace {

QString PenStyleName(TPenStyle style)
{
    switch (style) {
    case TPenStyle::psSolid: return QStringLiteral("psSolid");
    case TPenStyle::psDash: return QStringLiteral("psDash");
    case TPenStyle::psDot: return QStringLiteral("psDot");
    case TPenStyle::psClear: return QStringLiteral("psClear");
    default: return QString();
    }
}

} // namespace

void CaptureCopiedFormat(const TGraphObject *object, CopiedFormat &format)
{
    if (!object)
        return;
    if (object->IsLink()) {
        const auto *link = static_cast<const TGraphLink *>(object);
        // Only the colour is reset here; the picture and alignment of an earlier node capture stay
        // and go onto the next node formatted.
        format.fillColor = clWhite;
        format.beginStyle = link->BeginStyle();
        format.endStyle = link->EndStyle();
    } else if (object->IsNode()) {
        const auto *node = static_cast<const TGraphNode *>(object);
        format.fillColor = node->Brush().Color;
        format.fillPicture = node->Background();
        format.alignment = QString::fromLatin1(AlignmentNames.Name(int(node->Alignment())));
    }
    format.penColor = object->Pen().Color;
    format.penWidth = object->Pen().Width;
    format.fontColor = object->Font().Color;
    format.fontName = object->Font().Name;
    format.fontHeight = object->Font().Height;
    format.fontStyle = object->Font().Style;
    // A style without a name leaves the one captured before.
    if (const QString name = PenStyleName(object->Pen().Style); !name.isEmpty())
        format.penStyle = name;
}

void ApplyCopiedFormat(TGraphObject *object, const CopiedFormat &format)
{
    if (!object)
        return;
    object->BeginUpdate();
    // Brush, pen and font are each read whole, changed in part and set back, so what the format
    // doesn't carry, such as the brush style, survives.
    TGraphBrush brush = object->Brush();
    if (object->IsLink()) {
        auto *link = static_cast<TGraphLink *>(object);
        brush.Color = clWhite;
        link->SetBeginStyle(format.beginStyle);
        link->SetEndStyle(format.endStyle);
    } else if (object->IsNode()) {
        auto *node = static_cast<TGraphNode *>(object);
        brush.Color = format.fillColor;
        node->SetBackground(format.fillPicture);
        // A name missing from the table gives a negative index and the node keeps its alignment;
        // the pen style below follows the same rule.
        const int a = AlignmentNames.IndexOf(format.alignment.toLatin1());
        if (a >= 0)
            node->SetAlignment(TAlignment(a));
    }
    object->SetBrush(brush);
    TGraphPen pen = object->Pen();
    pen.Color = format.penColor;
    pen.Width = format.penWidth;
    const int style = PenStyleNames.IndexOf(format.penStyle.toLatin1());
    if (style >= 0)
        pen.Style = TPenStyle(style);
    object->SetPen(pen);
    TGraphFont font = object->Font();
    font.Color = format.fontColor;
    font.Name = format.fontName;
    font.Height = format.fontHeight;
    font.Style = format.fontStyle;
    object->SetFont(font);
    object->EndUpdate();
}

SelectionExtent ReadSelectionExtent(const TGraphObjectList &selected)
{
    SelectionExtent e;
    if (selected.Count() == 0)
        return e;
    auto movable = [](const TGraphNode *n) { return n->NodeOptions().Has(TGraphNodeOption::gnoMovable); };
    auto resizable = [](const TGraphNode *n) { return n->NodeOptions().Has(TGraphNodeOption::gnoResizable); };
    if (selected[0]->IsNode()) {
        const auto *n = static_cast<const TGraphNode *>(selected[0]);
        e.x = n->Left();
        e.y = n->Top();
        e.right = n->Left() + n->Width();
        e.bottom = n->Top() + n->Height();
        e.lockInFront = movable(n) && resizable(n);
    }
    // The -1 start marks an extent not yet set, which a leading link leaves in place. With a link
    // first, then nodes at 40 and 10, each 20 wide, x goes from -1 to 40 to 10 and right ends at
    // 60.
    if (selected.Count() > 1) {
        for (int i = 0; i < selected.Count(); ++i) {
            if (!selected[i]->IsNode())
                continue;
            const auto *n = static_cast<const TGraphNode *>(selected[i]);
            // The first node found sets the extent when the first object is a line.
            e.x = e.x < 0 ? n->Left() : std::min(e.x, n->Left());
            e.y = e.y < 0 ? n->Top() : std::min(e.y, n->Top());
            e.bottom = std::max(e.bottom, n->Top() + n->Height());
            e.right = std::max(e.right, n->Left() + n->Width());
            // One node both movable and resizable is enough for the whole selection; nothing in
            // this loop sets the flag back to false.
            if (movable(n) && resizable(n))
                e.lockInFront = true;
        }
    }
    return e;
}

TColor MarkerColorForTag(int tag)
{
    if (tag >= 50 && tag <= 100)
        return 0x0000FF; // red (blue in the high byte)
    if (tag >= 200 && tag <= 250)
        return 0x00FF00;
    if (tag >= 900 && tag <= 999)
        return 0xFF0000; // blue
    return clBlack;
}

QString SlideExportPath(const QString &chosen, int filterIndex)
{
    const QString wanted = filterIndex == 2 ? QStringLiteral("jpg") : filterIndex == 3 ? QStringLiteral("wmf")
                                                                                    : QStringLiteral("bmp");
    const QFileInfo info(chosen);
    const QString suffix = info.suffix().toLower();
    if (suffix == wanted || (wanted == QLatin1String("jpg") && suffix == QLatin1String("jpeg")))
        return chosen;
    // Another export's extension (the dialog adds "bmp" to a bare name) gives way to the chosen one.
    static const QStringList kExportSuffixes = {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                                QStringLiteral("wmf")};
    // Only the suffix is cut and the dot stays: `Slide.bmp` with filter 2 keeps `Slide.` and
    // becomes `Slide.jpg`.
    if (kExportSuffixes.contains(suffix))
        return chosen.left(chosen.size() - suffix.size()) + wanted;
    // An unknown suffix counts as part of the name: `v1.2` with filter 3 becomes `v1.2.wmf`.
    return chosen + u'.' + wanted;
}

bool ExportSlideAsJpeg(TDiagramGraph &graph, const QString &path, QString *error)
{
    QImage picture;
    // A drawing exception becomes a false result carrying its text, before the writer is called;
    // after that the writer's own result and reason are passed on.
    try {
        picture = graph.GetAsBitmap(graph.Objects());
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    // The picture library's default quality.
    return bool(WriteJpegFile(picture, path, 75, error));
}
