#pragma once
// A report's slide files without a window: their names, the meaning of the
// objects' Tags, the size a new slide takes and the slide area's fit to the
// design panel or the screen.
#include "formats/Formats.h"

#include <QRect>
#include <QSize>
#include <QString>

class TDiagramGraph;

// What a slide object is and what fills it (its integer Tag).
namespace SlideObjectTag {
constexpr int Ordinary = 0;
constexpr int TextBox = 1;
constexpr int OwnTeamName = 51, RivalTeamName = 52, OwnTeamCrest = 53, RivalTeamCrest = 54;
constexpr int HomeTeamName = 61, AwayTeamName = 62, HomeTeamCrest = 63, AwayTeamCrest = 64;
constexpr int CompetitionName = 69, CompetitionIcon = 70, MatchDate = 71, MatchTime = 72;
constexpr int HomeScore = 73, AwayScore = 74, MatchScore = 75;
constexpr int SectionTitle = 81, SlideTitle = 82;
constexpr int FirstAutocomplete = 51, LastAutocomplete = 82;
constexpr int PitchTall = 201, PitchTallTurned = 202, PitchSquare3 = 211, PitchSquare3Turned = 212,
              PitchSquare4 = 213, PitchSquare4Turned = 214;
constexpr int ClipMarker = 987;
constexpr int Background = 10001;
constexpr int OldBackground = -2; // treated as a background by the format tools
constexpr int VideoPlaceholder = 10004;
// Ranges other tools test: selection markers red (50-100), green (200-250),
// blue (900-999); typing refused (51-99); deleting asks (51-149); above
// 10000 never deleted.
inline bool IsAutocomplete(int tag) { return tag >= FirstAutocomplete && tag <= LastAutocomplete; }
inline bool IsBackground(int tag) { return tag == Background || tag == OldBackground; }
} // namespace SlideObjectTag

// "D" + four digits + ".dps"; "D0001.dps" is always the cover.
QString SlideFileName(int number);
inline const QString kCoverSlide = QStringLiteral("D0001.dps");
// The first name from D0001 (or D + `first`) to D9999 with no file in
// `folder`; empty when all are taken.
QString NextFreeSlideName(const QString &folder, int first = 1);

// The right and bottom edges of the first object with the background Tag
// (10001); an empty size when there is none.
QSize SlidePageExtent(const TDiagramGraph &graph);

// A new slide's size: the cover's page ("D001.dps" read first, then
// "D0001.dps", so the cover wins); without one, or with a side of 0 or less,
// the screen width less 2 by 16:9 of it less 2.
QSize NewSlideSize(const QString &folder, int screenWidth);

// The slide area's fit: what the design panel and the screen leave, the
// slide's page, and whether the show runs (or the design panel is maximised).
struct SlideFitInput {
    QSize screen;
    QSize available; // the room the panel leaves (the screen in the show)
    QSize page;      // the slide's page, empty when it has none
    bool show = false;
    int panelWidth = 0, panelHeight = 0;
    // The format dialog unfolded: the room left of it (0 when folded or hidden).
    int formatRoom = 0;
    int toolBarBottom = 0, headerHeight = 0; // top + height of the slide tool bar; the design header
};
struct SlideFit {
    int zoom = 100;
    QRect area; // the slide area within the design panel
};
SlideFit ComputeSlideFit(const SlideFitInput &in);
