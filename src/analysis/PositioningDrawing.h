#pragma once
// The rules of the positioning editor's pitch drawing, without the window:
// player markers made from a team list's item text, the key by which a list
// knows a player is on the pitch, deleting with links, linking a selection,
// turning the pitch, and the files a drawing is saved to.
#include "canvas/GraphPicture.h"

#include <QSize>
#include <QString>
#include <QStringList>

class TDiagramGraph;
class TGraphNode;
class TGraphObject;
class TextTable;

// A list item "[7] Name" gives dorsal "7" and name "Name"; an item that does
// not start with "[" is the whole name, without a dorsal.
struct PlayerItem
{
    QString name;
    QString dorsal;
    bool hasDorsal = false;
};
PlayerItem ParsePlayerItem(const QString &itemText);
// The list item's text of a player: "[7] Name", or the name alone without
// a dorsal.
QString PlayerItemText(const QString &name, const QString &dorsal);

// Marker kinds: compact (24 x 29, the number only) and named (64 x 43, the
// name over the number).
enum MarkerKind { CompactMarker = 1, NamedMarker = 2 };
constexpr int kMarkerTag = 1001;
constexpr int kPlayerLinkTag = 101;

// A marker of the kind centred on (x, y) and kept inside a canvas of the
// given size, with the player's icon as its picture; the selection becomes
// that marker alone. Nothing when the canvas cannot make the node.
TGraphNode *AddPlayerNode(TDiagramGraph &graph, int kind, int x, int y, const QString &itemText, const TGraphPicture &icon,
                          QSize canvas);

// A marker made to show the player of a list item's text: the name as its
// hint and the text of its kind (told by its pen: white compact, green
// named), as AddPlayerNode makes them.
void ShowPlayer(TGraphNode &marker, const QString &itemText);

// A player marker: a selectable node of the drawing.
bool IsPlayerMarker(const TGraphObject &object);
// The player a marker shows: its hint's name and the number between its
// brackets ("." is none).
PlayerItem MarkerPlayer(const TGraphNode &marker);

// The key of a marker in the team lists: the hint (the name) of a marker
// without a dorsal ("[.]"), else "[dorsal] name".
QString PlacedKey(const TGraphNode &marker);
// Whether a marker stands for the list item of that text: the item it was
// placed from (which it keeps in the drawing file, whatever name and number
// the player panel gives it since), or an item holding its key.
bool PlacesItem(const TGraphNode &marker, const QString &itemText);
// The markers (selectable nodes) of the drawing.
QList<const TGraphNode *> PlayerMarkers(const TDiagramGraph &graph);

// Deletes the selection, last selected first, each object's links before it.
void DeleteSelectedWithLinks(TDiagramGraph &graph);

// Links each selected object to the next one in selection order (silver,
// no end shapes, fixed-anchor ends) and brings both ends to the front;
// returns the number of links made (0 for fewer than two selected).
int LinkSelectedObjects(TDiagramGraph &graph);

// Turns the drawing half round inside a canvas of the given size: the first
// object tagged 201 to 249 takes its mirrored pitch picture (201/202,
// 211/212, 213/214), and every selectable node is mirrored through the
// canvas's centre (a corner marker ends one pixel inside the far corner).
void RotateHalfTurn(TDiagramGraph &graph, int angle, QSize canvas);

// The pitch picture of a mirrored pair's other half; 0 for no pitch.
int MirroredPitch(int pitchTag);

// The initial-positioning file of a side (0 team A, 1 team B) of a match:
// DataRoot + "Teams/" + season + "/Match_DataBase/" + stem + "/PosA_0000.pos"
// (or PosB). Empty for another side.
QString PositioningFilePath(const QString &dataRoot, const QString &season, const QString &stem, int side);

// A slide's drawing objects in the presentation items' table ("Num",
// ..., "Diapo" 2, "Object_ID" 10, "Archivo_LUMOS" 12, "Tipo_Objeto" 13):
// the row of the slide's object (-1 for none), and the number a new drawing
// takes: one more than the largest of 1 and every "Num" (1 when not a number).
int FindDrawingRow(const TextTable &clips, const QString &slideFile, int objectId);
int NextDrawingNumber(const TextTable &clips);
QString DrawingFileName(int number); // "G_002.pos"
