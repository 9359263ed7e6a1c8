#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>

class TDiagramGraph;

// Initial-positioning drawings of a match on the diagram canvas: the one
// object that is not selectable is the background (a rectangle showing a
// pitch picture); every selectable node is a player marker whose hint is the
// player's name and whose pen tells its style (white compact, green expanded).

// What a loaded drawing shows.
struct DrawingLook {
    bool loaded = false;     // the file existed and was read
    bool namesShown = true;  // no marker is compact (white pen)
    bool linksShown = true;  // every link is visible
};

// The pitch picture of a number (201, 202 the whole pitch, 2:3; 211 to 214
// a square part of it); null for any other number.
QImage PitchPicture(int pitchNumber);
// Its size (its proportions); empty for any other number.
QSize PitchPictureSize(int pitchNumber);
// The same as picture-file bytes; empty for any other number.
QByteArray PitchPictureBytes(int pitchNumber);

// What the drawing in the graph shows, as it was drawn (`loaded` false).
DrawingLook LookOfDrawing(const TDiagramGraph &graph);

// Loads the drawing file into the graph, or, when the file is missing, clears
// the graph and lays a new pitch of the given number over `graphSize`. A
// loaded drawing's markers become compact and are fitted to `graphSize`. A
// damaged file raises the canvas's stream error and leaves the graph as it was.
DrawingLook LoadDrawingFile(TDiagramGraph &graph, const QString &file, int pitchNumber, QSize graphSize);

// Mode 1 compact markers (number only, 24 x 29), mode 2 expanded (name and
// number, 64 x 43); each marker keeps its top and its horizontal centre.
void SetPlayerNodeStyle(TDiagramGraph &graph, int mode);

// Stretches the background to `graphSize` (as far as the drawing's limits
// let it) and keeps every marker's centre at the same share of it. Nothing
// without a background of non-zero size.
void AdjustGraphNodes(TDiagramGraph &graph, QSize graphSize);
