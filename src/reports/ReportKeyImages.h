#pragma once
// A clip's key images without a window: the next one the show stops on.
#include <QtGlobal>

class TextTable;

// The key image ("F" row) the playing clip reaches next: walking the rows
// below the clip's row `clipRow` of the presentation rows while they belong
// to the clip (their "Ref_HGDiapos" is the clip's "Diapo"), the first whose
// "Inicio" lies after `frame`. A frame at or past the clip's "Fin" searches
// from the clip's "Inicio" + 1 (the clip starts again). Row and frame are 0
// when there is none.
struct NextKeyImageHit {
    int row = 0;
    qint64 frame = 0;
};
NextKeyImageHit NextKeyImage(const TextTable &rows, int clipRow, qint64 frame);
