#pragma once
#include <QImage>

// The pictures of the event image list and of the tree state list, 16 x 16,
// drawn by the program (window-free). Every number the analysis window names
// has a picture of its own, and no two numbers share one:
//   7 default variable, 8/9 replay (adjusted/not), 11/12 point event,
//   17/18 sequence, 25/26 label, 29 variable at rest, 30-93 the icons offered
//   to analysis variables, 96/97 match root, 98/99 photo, 113/114 goal,
//   125/126 missed penalty, 138/139 playing formation, 147/148/149 negative,
//   neutral and positive marks, 168 substitution, 171/172 and 173/174 the
//   team A and team B events; the team-coloured icons (1-6, 10, 13, 14, 27,
//   28, 152-167) are repainted in the teams' colours elsewhere. Numbers
//   without a role show a plain tile marked with their number's bits.
inline constexpr int kEventIconCount = 175;
QImage EventIcon16(int index);

// States of the event tree (and the positioning editor's lists): 1 not
// adjusted, 2 adjusted, 3 queued for recording, 5 a match root, 6 the current
// match's root. Other numbers are blank.
QImage TreeStateIcon16(int state);
inline constexpr int kTreeStateIconCount = 7;
