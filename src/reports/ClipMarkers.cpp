/*
 * Turns a dropped marker into graph bounds and finds the table rows that belong to markers and
 * pitch pictures. The lookups scan the clip table by slide file and object id, and give -1 when
 * nothing fits. Nothing is kept between calls, so each answer reflects the tables, and for
 * drawings the disk, at that moment.
 */
#include "reports/ClipMarkers.h"

#include "formats/Formats.h"
#include "platform/SafeNames.h"
#include "platform/TextTable.h"
#include "reports/ReportOutline.h"

#include <QFileInfo>

#include <algorithm>

GraphRect ClipMarkerBounds(int x, int y, int zoom, int canvasHeight, int screenHeight, QSize icon)
{
    zoom = std::max(1, zoom);
    const int left = int(RoundHalfEven(x * 100.0 / zoom));
    const int top = int(RoundHalfEven(y * 100.0 / zoom));
    // A percentage that goes with the zoom: canvas 540 on screen 1080 gives 50, so a 32 pixel icon
    // is 16 units at zoom 100 and 32 at zoom 50, which both show as 16 pixels.
    const double k = screenHeight > 0 ? canvasHeight * 100.0 / screenHeight : 100.0;
    const int width = int(RoundHalfEven(k * icon.width() / zoom));
    const int height = int(RoundHalfEven(k * icon.height() / zoom));
    return {left, top, left + width, top + height};
}

int MarkerClipRow(const TextTable &slides, const TextTable &clips, const QString &parentRef, quint32 markerId)
{
    // Compared as text, so a cell "007" does not match marker 7, unlike the numeric comparison in
    // SameObject.
    const QString id = QString::number(markerId);
    int found = -1;
    for (int r = 0; r < clips.RowCount(); ++r) {
        if (clips.Cell(ccInsertada, r) != QLatin1String("SI") || clips.Cell(ccObjectID, r).trimmed() != id)
            continue;
        const QString &slide = clips.Cell(ccDiapo, r);
        for (int s = 0; s < slides.RowCount(); ++s)
            if (!slide.isEmpty() && slides.Cell(dcFile, s) == slide && slides.Cell(dcParent, s) == parentRef) {
                found = r;
                // Leaves the outline loop only; the clip loop goes on, so a later match replaces
                // this one.
                break;
            }
    }
    return found;
}

namespace {

bool SameObject(const QString &cell, quint32 objectId)
{
    bool ok = false;
    const qint64 id = cell.trimmed().toLongLong(&ok);
    // An empty or non-numeric cell matches no object, not even 0, and a negative id is refused
    // before the unsigned cast could wrap it.
    return ok && id >= 0 && quint64(id) == objectId;
}

} // namespace

int PitchPictureRow(const TextTable &clips, const QString &slideFile, quint32 objectId)
{
    // An empty name would otherwise match clip rows whose slide cell is empty.
    if (slideFile.isEmpty())
        return -1;
    for (int r = 0; r < clips.RowCount(); ++r)
        if (clips.Cell(ccDiapo, r) == slideFile && SameObject(clips.Cell(ccObjectID, r), objectId))
            return r;
    return -1;
}

int PitchDrawingRow(const TextTable &clips, const QString &slideFile, quint32 objectId, const QString &folder)
{
    for (int r = 0; r < clips.RowCount(); ++r) {
        const QString &file = clips.Cell(ccArchivoLumos, r);
        // The folder and name are joined as they are, so `folder` must end with a separator. The
        // disk is asked only once the row's cells match.
        if (clips.Cell(ccDiapo, r) == slideFile && !file.isEmpty() && SameObject(clips.Cell(ccObjectID, r), objectId)
            && QFileInfo(folder + file).isFile() && LiesInsideFolder(folder + file, folder))
            return r;
    }
    return -1;
}

bool IsPitchPictureTag(int tag)
{
    return tag == 201 || tag == 202 || (tag >= 211 && tag <= 214);
}

QSize PitchEditorCanvas(int tag)
{
    if (tag == 201 || tag == 202)
        return {280, 420};
    if (tag >= 211 && tag <= 214)
        return {280, 280};
    return {};
}
