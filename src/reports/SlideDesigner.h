#pragma once
// The slide designer's rules without a window: what the delete command may
// delete, the format the copy-format tool carries from one object to
// another, the extent the position section shows, the selection markers'
// colour and the JPEG export of a slide.
#include "canvas/GraphPicture.h"
#include "canvas/GraphTypes.h"

#include <QString>

class TGraphObject;
class TGraphObjectList;
class TDiagramGraph;

// What the delete command does with a selection.
enum class SlideDeleteVerdict {
    Nothing,             // a background or page object (Tag above 10000), or a clip marker among several
    ConfirmAutocomplete, // one autocomplete object (51-149): asked first
    ClipMarker,          // one clip marker: its clip is taken off the slide, then it goes
    DeleteAll,           // every selected object goes
};
SlideDeleteVerdict DeleteVerdictFor(const TGraphObjectList &selected);

// The format the copy-format tool carries. A capture writes only the fields
// its source's kind has; the others keep what an earlier capture left.
struct CopiedFormat {
    TColor fillColor = clWhite;
    TGraphPicture fillPicture;
    QString alignment;  // "taLeftJustify", "taRightJustify", "taCenter"
    TColor penColor = clBlack;
    int penWidth = 1;
    QString penStyle;   // "psSolid", "psDash", "psDot", "psClear" (other styles: none)
    TColor fontColor = clBlack;
    QString fontName = QStringLiteral("Arial");
    int fontHeight = -19;
    TFontStyles fontStyle;
    TLinkBeginEndStyle beginStyle = TLinkBeginEndStyle::lsNone;
    TLinkBeginEndStyle endStyle = TLinkBeginEndStyle::lsNone;
};
void CaptureCopiedFormat(const TGraphObject *object, CopiedFormat &format);
// A line gets a white brush and the stored ends; a node the stored brush
// colour, picture and alignment; every object pen colour and width, font and
// the pen style named. Brush style, layout and node options stay.
void ApplyCopiedFormat(TGraphObject *object, const CopiedFormat &format);

// The position section: the bounds of the selected nodes (all -1 when none
// is a node) and which lock button comes to the front.
struct SelectionExtent {
    int x = -1, y = -1, right = -1, bottom = -1;
    bool lockInFront = true; // "Bloquear objeto" in front, else "Desbloquear objeto"
};
SelectionExtent ReadSelectionExtent(const TGraphObjectList &selected);

// The selection markers' colour for the first selected object's Tag: red for
// autocomplete objects (50-100), green for pitch pictures (200-250), blue for
// clip markers (900-999), black otherwise.
TColor MarkerColorForTag(int tag);

// The file a slide is exported to: the chosen name with the extension of
// the chosen filter (1 BMP, 2 JPG, 3 WMF). A name without it gets it added;
// one ending in another export's extension (as the dialog's default "bmp"
// on a bare name) has that replaced.
QString SlideExportPath(const QString &chosen, int filterIndex);
// The slide exported as a JPEG under `path`, drawn straight into the
// picture and written once. False, with the reason, on any failure.
bool ExportSlideAsJpeg(TDiagramGraph &graph, const QString &path, QString *error = nullptr);
