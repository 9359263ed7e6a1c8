/*
 * Turns entries of the team lists into markers on a diagram graph, reads players back from them,
 * and edits the drawing by deleting, linking and turning. A marker carries its player in several
 * places: the name in the hint, the number in the text, the original list entry in the custom data
 * and its kind in the pen colour. AddPlayerNode sets all of these and the later functions depend
 * on them, so a change to one format has to be made on both sides. The last functions build file
 * names and look up drawings in the clip table.
 */
#include "analysis/PositioningDrawing.h"

#include "canvas/DiagramGraph.h"
#include "platform/TextTable.h"
#include "teams/PitchDrawings.h"

#include <algorithm>

namespace {
constexpr TColor kGreen = 0x008000;
// Blue sits in the high byte of these values, which is why 0x800000 is navy.
constexpr TColor kNavy = 0x800000;
constexpr TColor kSilver = 0xC0C0C0;

bool IsMarker(const TGraphObject *o)
{
    // The tag is not consulted: any selectable node counts as a marker, so making another node
    // selectable would also have it listed and moved by the half turn.
    return o->IsNode() && o->Options().Has(TGraphObjectOption::goSelectable);
}

void SetPlayerText(TGraphNode &node, bool compact, const QString &itemText)
{
    const PlayerItem player = ParsePlayerItem(itemText);
    node.SetHint(player.name);
    // MarkerPlayer and PlacedKey parse this text again. Number 7 gives "[7]" on a compact marker
    // and the name with "[7]" beneath it on a full one, where "[.]" stands for no number. The
    // number is filled in before the name is joined on, so a "%1" within a name is left alone.
    node.SetText(compact ? QStringLiteral("[%1]").arg(player.dorsal)
                         : player.name + QStringLiteral("\n\r") + QStringLiteral("[%1]").arg(player.hasDorsal ? player.dorsal : QStringLiteral(".")));
}
} // namespace

// Splits "[10] Name" into number "10" and name "Name". Text without a leading bracket, or without
// a closing one, is taken whole as the name; "[] Name" yields the name and no number.
PlayerItem ParsePlayerItem(const QString &itemText)
{
    PlayerItem item;
    if (!itemText.startsWith(u'[')) {
        item.name = itemText;
        return item;
    }
    const qsizetype close = itemText.indexOf(u']');
    if (close < 0) {
        item.name = itemText;
        return item;
    }
    item.dorsal = itemText.mid(1, close - 1);
    item.hasDorsal = !item.dorsal.isEmpty();
    item.name = itemText.mid(close + 1).trimmed();
    return item;
}

QString PlayerItemText(const QString &name, const QString &dorsal)
{
    return dorsal.isEmpty() ? name : u'[' + dorsal + QStringLiteral("] ") + name;
}

TGraphNode *AddPlayerNode(TDiagramGraph &graph, int kind, int x, int y, const QString &itemText, const TGraphPicture &icon,
                          QSize canvas)
{
    // The new marker is selected at the end, so clearing here leaves it as the only selected
    // object.
    graph.ClearSelection();
    TGraphNode *node = graph.InsertNode({0, 0, 24, 29}, &TRectangularNode::StaticClass());
    if (!node)
        return nullptr;
    const bool compact = kind == CompactMarker;
    const int w = compact ? 24 : 64, h = compact ? 29 : 43;
    node->BeginUpdate();
    node->SetTag(kMarkerTag);
    SetPlayerText(*node, compact, itemText);
    // The list item it is placed from, which the team lists are matched
    // against again when the drawing is opened (a renamed player keeps it).
    node->SetCustomData(itemText.toUtf8());
    node->SetBrush({clWhite, TBrushStyle::bsSolid});
    TGraphPen pen;
    // The pen is clear and so draws nothing, but its colour records the kind: ShowPlayer takes
    // white to mean a compact marker.
    pen.Color = compact ? clWhite : kGreen;
    pen.Style = TPenStyle::psClear;
    pen.Mode = TPenMode::pmMask;
    pen.Width = 1;
    node->SetPen(pen);
    TGraphFont font;
    font.Name = QStringLiteral("Arial");
    font.Height = -11; // 8 points
    font.Color = kNavy;
    node->SetFont(font);
    node->SetLayout(TTextLayout::tlBottom);
    node->SetAlignment(TAlignment::taCenter);
    node->SetMargin(0);
    node->SetBackground(icon);
    node->SetBackgroundMargins(compact ? TBackgroundMargins{15, 0, 15, 45} : TBackgroundMargins{37, 0, 37, 62});
    // The point is the marker's centre; a marker that would leave the
    // canvas ends one pixel inside its edge.
    const int left = std::clamp(x - w / 2, 0, std::max(0, canvas.width() - w - 1));
    const int top = std::clamp(y - h / 2, 0, std::max(0, canvas.height() - h - 1));
    node->SetBounds(left, top, w, h);
    // Not resizable once it has its size.
    node->SetNodeOptions({TGraphNodeOption::gnoMovable, TGraphNodeOption::gnoShowBackground});
    node->EndUpdate();
    node->SetSelected(true);
    return node;
}

bool IsPlayerMarker(const TGraphObject &object)
{
    return IsMarker(&object);
}

PlayerItem MarkerPlayer(const TGraphNode &marker)
{
    PlayerItem player;
    // Taken from the hint because the text of a compact marker holds only the number.
    player.name = marker.Hint();
    const QString text = marker.Text();
    // The number comes last in the text, so searching from the end skips brackets that belong to
    // the name.
    const qsizetype open = text.lastIndexOf(u'['), close = text.lastIndexOf(u']');
    const QString number = open >= 0 && close > open ? text.mid(open + 1, close - open - 1) : QString();
    if (number != QStringLiteral(".")) {
        player.dorsal = number;
        player.hasDorsal = !number.isEmpty();
    }
    return player;
}

// Changes the hint and the text but not the custom data, so PlacesItem still recognises the entry
// the marker was first placed from.
void ShowPlayer(TGraphNode &marker, const QString &itemText)
{
    marker.BeginUpdate();
    SetPlayerText(marker, marker.Pen().Color == clWhite, itemText);
    marker.EndUpdate();
}

// Rebuilds the entry as PlayerItemText writes it, such as "[7] Name", or the name alone when the
// text shows "[.]".
QString PlacedKey(const TGraphNode &marker)
{
    const QString text = marker.Text();
    if (text.contains(QStringLiteral("[.]")))
        return marker.Hint();
    const qsizetype open = text.indexOf(u'['), close = text.indexOf(u']');
    const QString number = open >= 0 && close > open ? text.mid(open, close - open + 1) : QString();
    return number + u' ' + marker.Hint();
}

bool PlacesItem(const TGraphNode &marker, const QString &itemText)
{
    const QString placedFrom = QString::fromUtf8(marker.CustomData());
    // The stored entry must match exactly, whereas the rebuilt key only has to occur in the item.
    // A marker without a number, whose key is "Name", therefore also matches "[7] Name".
    return (!placedFrom.isEmpty() && placedFrom == itemText) || itemText.contains(PlacedKey(marker));
}

QList<const TGraphNode *> PlayerMarkers(const TDiagramGraph &graph)
{
    QList<const TGraphNode *> markers;
    for (const TGraphObject *o : graph.Objects())
        if (IsMarker(o))
            markers.append(static_cast<const TGraphNode *>(o));
    return markers;
}

void DeleteSelectedWithLinks(TDiagramGraph &graph)
{
    graph.BeginUpdate();
    while (!graph.SelectedObjects().IsEmpty()) {
        TGraphObject *object = graph.SelectedObjects().Last();
        // Goes backwards so that removing a link does not shift the entries still to be visited.
        // The selected object can be a link itself; it is left out here and deleted below.
        for (int i = graph.Objects().Count() - 1; i >= 0; --i) {
            TGraphObject *o = graph.Objects()[i];
            if (!o->IsLink())
                continue;
            auto *link = static_cast<TGraphLink *>(o);
            if (link != object && (link->Source() == object || link->Target() == object))
                link->Delete();
        }
        // An object that refuses to go still leaves the selection.
        if (graph.Objects().Contains(object) && !object->Delete())
            object->SetSelected(false);
    }
    graph.EndUpdate();
}

int LinkSelectedObjects(TDiagramGraph &graph)
{
    // A copy, so that changes to the selection while links are inserted do not disturb the loop.
    const std::vector<TGraphObject *> selected(graph.SelectedObjects().Items());
    if (selected.size() < 2)
        return 0;
    int made = 0;
    graph.BeginUpdate();
    // Joins neighbours in selection order into an open chain: A, B and C give A-B and B-C, but no
    // link from C to A. A refused link leaves a gap and is not counted.
    for (std::size_t k = 0; k + 1 < selected.size(); ++k) {
        TGraphLink *link = graph.InsertLink(selected[k], selected[k + 1]);
        if (!link)
            continue;
        ++made;
        link->BeginUpdate();
        TGraphPen pen;
        pen.Color = kSilver;
        pen.Width = 1;
        link->SetPen(pen);
        link->SetTag(kPlayerLinkTag);
        link->SetBeginStyle(TLinkBeginEndStyle::lsNone);
        link->SetEndStyle(TLinkBeginEndStyle::lsNone);
        link->SetBeginSize(3);
        link->SetEndSize(3);
        TGraphObjectOptions options = link->Options();
        options.Include(TGraphObjectOption::goLinkable);
        options.Include(TGraphObjectOption::goSelectable);
        link->SetOptions(options);
        TGraphLinkOptions linkOptions = link->LinkOptions();
        linkOptions.Include(TGraphLinkOption::gloFixedAnchorStartPoint);
        linkOptions.Include(TGraphLinkOption::gloFixedAnchorEndPoint);
        linkOptions.Exclude(TGraphLinkOption::gloFixedStartPoint);
        linkOptions.Exclude(TGraphLinkOption::gloFixedEndPoint);
        link->SetLinkOptions(linkOptions);
        link->EndUpdate();
        // Raises both ends above the link just inserted, so that the line does not run across the
        // markers.
        selected[k]->BringToFront();
        selected[k + 1]->BringToFront();
    }
    graph.EndUpdate();
    return made;
}

// The pairs work in both directions, so applying this twice gives the first tag again. 0 means
// that the pitch has no counterpart and keeps its picture.
int MirroredPitch(int pitchTag)
{
    switch (pitchTag) {
    case 201: return 202;
    case 202: return 201;
    case 211: return 212;
    case 212: return 211;
    case 213: return 214;
    case 214: return 213;
    default: return 0;
    }
}

void RotateHalfTurn(TDiagramGraph &graph, int angle, QSize canvas)
{
    graph.BeginUpdate();
    for (TGraphObject *o : graph.Objects()) {
        if (o->Tag() < 201 || o->Tag() > 249)
            continue;
        if (const int other = MirroredPitch(o->Tag()); other && o->IsNode()) {
            auto *pitch = static_cast<TGraphNode *>(o);
            pitch->SetBackground(TGraphPicture::FromFileBytes(PitchPictureBytes(other)));
            pitch->SetTag(other);
        }
        // Only the first object with a tag from 201 to 249 is treated as the pitch, whether or not
        // it could be swapped. This happens for every angle; the markers move only at 180.
        break;
    }
    if (angle == 180) {
        const int halfW = canvas.width() / 2, halfH = canvas.height() / 2;
        for (TGraphObject *o : std::vector<TGraphObject *>(graph.Objects().Items())) {
            if (!IsMarker(o))
                continue;
            auto *node = static_cast<TGraphNode *>(o);
            const int dx = node->Left() + node->Width() / 2 - halfW;
            const int dy = node->Top() + node->Height() / 2 - halfH;
            // Mirrors the marker's centre through the middle of the canvas, less one pixel. On a
            // width of 800, a marker 24 wide at left 100 has dx = -288 and goes to 675; a second
            // turn brings it back to 100.
            node->SetBounds(halfW - dx - node->Width() / 2 - 1, halfH - dy - node->Height() / 2 - 1, node->Width(),
                            node->Height());
        }
    }
    graph.EndUpdate();
}

QString PositioningFilePath(const QString &dataRoot, const QString &season, const QString &stem, int side)
{
    if (side != 0 && side != 1)
        return {};
    // The data root is joined without a separator, so it must already end in one.
    return dataRoot + QStringLiteral("Teams/") + season + QStringLiteral("/Match_DataBase/") + stem + u'/'
           + (side == 0 ? QStringLiteral("PosA_0000.pos") : QStringLiteral("PosB_0000.pos"));
}

int FindDrawingRow(const TextTable &clips, const QString &slideFile, int objectId)
{
    for (int row = 0; row < clips.RowCount(); ++row) {
        const QString &slide = clips.Cell(2, row);
        bool ok = false;
        int id = clips.Cell(10, row).trimmed().toInt(&ok);
        // An unreadable id counts as -1, so a search for object -1 also finds such rows. The first
        // matching row wins, and a row without a slide file never matches.
        if (!ok)
            id = -1;
        if (!slide.isEmpty() && slide == slideFile && id == objectId && clips.Cell(13, row) == QLatin1String("G"))
            return row;
    }
    return -1;
}

int NextDrawingNumber(const TextTable &clips)
{
    // Starting at 1 makes 2 the first number given for an empty table. Cells that are not numbers
    // count as 1, and gaps are not filled: 1, 7 and "x" give 8.
    int largest = 1;
    for (int row = 0; row < clips.RowCount(); ++row) {
        bool ok = false;
        const int n = clips.Cell(0, row).trimmed().toInt(&ok);
        largest = std::max(largest, ok ? n : 1);
    }
    return largest + 1;
}

QString DrawingFileName(int number)
{
    // Three digits are a minimum: 8 becomes "G_008.pos" and 1000 becomes "G_1000.pos".
    return QStringLiteral("G_%1.pos").arg(number, 3, 10, QLatin1Char('0'));
}
