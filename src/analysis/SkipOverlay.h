#pragma once
#include <QtGlobal>

class TVideoEngine;

// The image-overlay slot the skip arrow takes on a player.
inline constexpr int kSkipOverlaySlot = 80;

// Skips a player by `seconds` (-30, -5, +5 or +30) with the arrow shown over
// the video meanwhile: the arrow comes on, 300 ms pass, the player seeks
// (backwards no further than `lower`, forwards no further than `upper`) and
// plays again if it played, 300 ms more pass and the arrow goes. The cursor
// is the hourglass throughout; the arrow goes and the cursor comes back on
// every way out. Nothing without a player.
void ShowSkipOverlay(TVideoEngine *player, int seconds, qint64 lower, qint64 upper);
