#include "reports/ReportKeyImages.h"

#include "platform/TextTable.h"
#include "reports/ReportClips.h"
#include "reports/ReportOutline.h"

NextKeyImageHit NextKeyImage(const TextTable &rows, int clipRow, qint64 frame)
{
    NextKeyImageHit hit;
    if (clipRow < 0 || clipRow >= rows.RowCount())
        return hit;
    if (frame >= ClipCellFrame(rows.Cell(ccFin, clipRow), 1))
        frame = ClipCellFrame(rows.Cell(ccInicio, clipRow), 1) + 1;
    const QString clip = rows.Cell(ccDiapo, clipRow);
    for (int r = clipRow + 1; r < rows.RowCount() && rows.Cell(ccRefHGDiapos, r) == clip && !clip.isEmpty(); ++r) {
        if (rows.Cell(ccTipoObjeto, r) != QLatin1String("F"))
            continue;
        const qint64 at = ClipCellFrame(rows.Cell(ccInicio, r), -1);
        if (at > frame) {
            hit.row = r;
            hit.frame = at;
            return hit;
        }
    }
    return hit;
}
