// Operations of the analysis window whose parts are built by other steps of
// the window (work areas, the current-event panel, the video area, the
// timeline, captured frames, search, playback). Each does here only what the
// register and the saving rely on; its own part replaces the body.
#include "analysis/Unit_Lumo.h"
