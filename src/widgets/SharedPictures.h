#pragma once
#include "platform/ImageList.h"

// The picture lists every window draws from, made once at start-up by the
// main window and read by all.
struct SharedPictures
{
    ImageList ImageList_TeclasRapidas; // hot-key icons, 501 images
    ImageList ImageList_Banderas;      // country flags: image k is the flag of country item k
    ImageList ImageList_Btn64;         // menu buttons at rest, start-panel buttons
    ImageList ImageList_Btn75;         // menu buttons under the pointer
    ImageList ImageList_Btn16;         // top-bar buttons
    ImageList ImageList_Btn21x42;      // accept / cancel glyphs of the dialogs
    ImageList ImageList_Btn22;         // small state glyphs
    ImageList ImageList_Btn16x32;      // 16 high, 32 wide: the access-key button's lock
    ImageList ImageList_Eventos;       // event and variable icons; team-coloured ones painted at run time
    ImageList ImageList_StateTreeView; // state images of the event tree and the positioning editor's lists
    ImageList ImageList_Color_Competic{QSize(12, 12)}; // image n: colour swatch of competition row n
};

SharedPictures &Pictures();
