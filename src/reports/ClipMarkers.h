#pragma once
// Clip markers and pitch pictures without a window: where a dropped marker
// goes and how large it is, the clip a marker stands for, the item rows of a
// pitch picture and the drawing editor's canvas for a pitch.
#include "canvas/GraphTypes.h"

#include <QSize>
#include <QString>

class TextTable;

// A clip marker dropped at (x, y) pixels of the slide canvas shown at `zoom`
// percent: its left and top in graph units, and a size that shows the icon
// at icon size × canvas height / screen height whatever the zoom.
GraphRect ClipMarkerBounds(int x, int y, int zoom, int canvasHeight, int screenHeight, QSize icon);

// The clip the marker `markerId` places: the item row with "Insertada" "SI"
// and that "Object_ID" whose "Diapo" is the File of an outline row under the
// outline row `parentRef` (the last such row); -1 for none.
int MarkerClipRow(const TextTable &slides, const TextTable &clips, const QString &parentRef, quint32 markerId);

// The first item row of the pitch picture `objectId` on `slideFile` (not
// empty): its "Object_ID" reads as that number; -1 for none.
int PitchPictureRow(const TextTable &clips, const QString &slideFile, quint32 objectId);

// The first drawing of the pitch picture `objectId` on `slideFile`: a row
// naming a file ("Archivo_LUMOS") that exists in `folder`; -1 for none. A
// name that reaches outside the folder ("../") names no drawing of the report.
int PitchDrawingRow(const TextTable &clips, const QString &slideFile, quint32 objectId, const QString &folder);

// The slide objects that are pitch pictures: 201 and 202 (a whole pitch,
// 2:3) and 211 to 214 (part of a pitch, square).
bool IsPitchPictureTag(int tag);
// The drawing editor's canvas for a pitch picture: 280 × 420 or 280 × 280;
// empty for any other Tag.
QSize PitchEditorCanvas(int tag);
