#pragma once
// Value types shared by the diagram canvas: colours as the stream stores them,
// rectangles with exclusive right/bottom edges, the enumerations and sets of
// the object properties with their stream names, pens, brushes, fonts and the
// canvas's exceptions.
#include "formats/ColorNames.h"
#include "platform/FileWrites.h"

#include <QByteArray>
#include <QPoint>
#include <QtCore/qnamespace.h>
#include <QRect>
#include <QString>

#include <climits>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>

// Coordinates and lengths read from a stream are kept within
// -GraphCoordinateLimit .. GraphCoordinateLimit: the sum, difference or
// midpoint of any two, and a rectangle grown by any pen width, then stay
// within int. A drawing is a few thousand units across.
constexpr int GraphCoordinateLimit = 1 << 28;
constexpr int ClampGraphCoordinate(qint64 v)
{
    return int(v < -GraphCoordinateLimit ? -GraphCoordinateLimit : v > GraphCoordinateLimit ? GraphCoordinateLimit : v);
}

// Rectangle of graph coordinates as the canvas computes with it: Right and
// Bottom lie one past the last unit, so Width = Right - Left.
struct GraphRect
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(QPoint p) const { return p.x() >= Left && p.x() < Right && p.y() >= Top && p.y() < Bottom; }
    GraphRect Inflated(int d) const { return {Left - d, Top - d, Right + d, Bottom + d}; }
    GraphRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    GraphRect United(const GraphRect &o) const;
    // The common part; an empty rectangle when there is none.
    GraphRect Intersected(const GraphRect &o) const;
    bool Intersects(const GraphRect &o) const { return !Intersected(o).IsEmpty(); }
    GraphRect Normalized() const;
    QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
    bool operator==(const GraphRect &) const = default;

    // The rubber band's empty rectangle: inverted, so that any union with it
    // gives the other rectangle.
    static GraphRect Inverted() { return {INT_MAX, INT_MAX, -INT_MAX, -INT_MAX}; }
};

// A set of the members of an enumeration whose values are 0, 1, 2, ...
template <typename E>
class GraphSet
{
public:
    constexpr GraphSet() = default;
    constexpr GraphSet(std::initializer_list<E> members)
    {
        for (E e : members)
            m_bits |= Bit(e);
    }
    static constexpr GraphSet FromBits(quint32 bits)
    {
        GraphSet s;
        s.m_bits = bits;
        return s;
    }
    constexpr quint32 Bits() const { return m_bits; }
    constexpr bool Has(E e) const { return (m_bits & Bit(e)) != 0; }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    void Include(E e) { m_bits |= Bit(e); }
    void Exclude(E e) { m_bits &= ~Bit(e); }
    constexpr bool operator==(const GraphSet &) const = default;

private:
    static constexpr quint32 Bit(E e) { return 1u << static_cast<unsigned>(e); }
    quint32 m_bits = 0;
};

// Names of an enumeration's values in ordinal order, as the stream writes them.
struct EnumNames
{
    const char *const *names;
    int count;
    const char *Name(int ordinal) const { return ordinal >= 0 && ordinal < count ? names[ordinal] : nullptr; }
    // Case-insensitive, as identifiers are matched when read; -1 when unknown.
    int IndexOf(const QByteArray &name) const;
};

enum class TGraphObjectOption { goLinkable, goSelectable, goShowCaption };
enum class TGraphNodeOption { gnoMovable, gnoResizable, gnoShowBackground };
enum class TGraphLinkOption {
    gloFixedStartPoint,
    gloFixedEndPoint,
    gloFixedBreakPoints,
    gloFixedAnchorStartPoint,
    gloFixedAnchorEndPoint
};
enum class TLinkBeginEndStyle { lsNone, lsArrow, lsArrowSimple, lsCircle, lsDiamond };
enum class TGraphDrawOrder { doDefault, doNodesOnTop, doLinksOnTop };
enum class TGraphClipboardFormat { cfNative, cfMetafile, cfBitmap };
enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum class TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TFontPitch { fpDefault, fpVariable, fpFixed };
enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout { tlTop, tlCenter, tlBottom };

using TGraphObjectOptions = GraphSet<TGraphObjectOption>;
using TGraphNodeOptions = GraphSet<TGraphNodeOption>;
using TGraphLinkOptions = GraphSet<TGraphLinkOption>;
using TGraphClipboardFormats = GraphSet<TGraphClipboardFormat>;
using TFontStyles = GraphSet<TFontStyle>;

extern const EnumNames GraphObjectOptionNames;
extern const EnumNames GraphNodeOptionNames;
extern const EnumNames GraphLinkOptionNames;
extern const EnumNames LinkBeginEndStyleNames;
extern const EnumNames BrushStyleNames;
extern const EnumNames PenModeNames;
extern const EnumNames PenStyleNames;
extern const EnumNames FontPitchNames;
extern const EnumNames FontStyleNames;
extern const EnumNames AlignmentNames;
extern const EnumNames TextLayoutNames;

constexpr TGraphObjectOptions AllGraphObjectOptions{
    TGraphObjectOption::goLinkable, TGraphObjectOption::goSelectable, TGraphObjectOption::goShowCaption};
constexpr TGraphNodeOptions AllGraphNodeOptions{
    TGraphNodeOption::gnoMovable, TGraphNodeOption::gnoResizable, TGraphNodeOption::gnoShowBackground};

struct TGraphBrush
{
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
    bool operator==(const TGraphBrush &) const = default;
};

struct TGraphPen
{
    TColor Color = clBlack;
    TPenMode Mode = TPenMode::pmCopy;
    TPenStyle Style = TPenStyle::psSolid;
    int Width = 1;
    bool operator==(const TGraphPen &) const = default;
};

// The stored attributes of a caption font. The size is not stored: Height is
// (negative = character height in pixels).
struct TGraphFont
{
    quint8 Charset = 1; // DEFAULT_CHARSET
    TColor Color = clWindowText;
    int Height = -11;
    QString Name = QStringLiteral("Tahoma");
    TFontPitch Pitch = TFontPitch::fpDefault;
    TFontStyles Style;
    bool operator==(const TGraphFont &) const = default;
};

// The modifier keys and mouse buttons of a mouse or key event, as the
// editing code reads them; the widget fills it from the Qt event.
struct TShiftState
{
    Qt::KeyboardModifiers Keys;
    Qt::MouseButtons Buttons; // buttons held
    bool Double = false;      // the press is the second of a double click
    bool Shift() const { return Keys & Qt::ShiftModifier; }
    bool Ctrl() const { return Keys & Qt::ControlModifier; }
    bool Alt() const { return Keys & Qt::AltModifier; }
};

// A cursor as the objects ask for it: a Qt::CursorShape, one of the canvas's
// own cursors by number (GraphCursors.cpp draws their shapes), or the canvas's
// own cursor (crGraphDefault).
using TGraphCursor = int;
constexpr TGraphCursor crGraphDefault = -1;
constexpr TGraphCursor crHandFlat = 51;  // pan mode
constexpr TGraphCursor crHandGrab = 52;  // panning
constexpr TGraphCursor crHandPnt = 53;
constexpr TGraphCursor crXHair1 = 54;    // inserting an object or a link point
constexpr TGraphCursor crXHair2 = 55;    // moving a link point
constexpr TGraphCursor crXHair3 = 56;    // removing a link point
constexpr TGraphCursor crXHairLink = 57; // a link end over an object that accepts it

// Change flags by which an object tells its canvas what changed.
enum GraphChangeFlag : unsigned {
    gcView = 1,       // repaint
    gcData = 2,       // stored data changed
    gcText = 4,       // caption placement must be recomputed
    gcBounds = 8,     // geometry changed
    gcDependency = 16 // hooked ends must be recomputed
};
using GraphChangeFlags = unsigned;

// A canvas message in the chosen language; the English text stands in while
// no language table is loaded.
QString GraphMessage(int text, const char *english);

// Errors of the canvas. Every fault of stream content is an EGraphStreamError
// (or one of its kinds), so a caller that loads a file catches one type.
class EGraphError : public std::runtime_error
{
public:
    explicit EGraphError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &Message() const { return m_message; }

private:
    QString m_message;
};
class EGraphStreamError : public EGraphError
{
public:
    using EGraphError::EGraphError;
    EGraphStreamError() : EGraphError(GraphMessage(8800, "Invalid stream content")) {}
};
class EGraphReadError : public EGraphStreamError
{
public:
    using EGraphStreamError::EGraphStreamError;
};
class EGraphClassNotFound : public EGraphStreamError
{
public:
    explicit EGraphClassNotFound(const QString &name) : EGraphStreamError(GraphMessage(8801, "Class %1 not found").arg(name)) {}
};
class EGraphFileError : public EGraphError
{
public:
    explicit EGraphFileError(const QString &message, WriteFault fault = WriteFault::Other)
        : EGraphError(message), m_fault(fault)
    {
    }
    // Why the file was not written.
    WriteFault Fault() const { return m_fault; }

private:
    WriteFault m_fault;
};
// Why a canvas file was not written: the fault of a failed write, Other for
// any other error that kept it from being written.
WriteFault WriteFaultOf(const std::exception &error);
// For a message box: a line with why a canvas file was not written, when
// `error` is a failed write; empty for any other error.
QString WriteFaultLine(const std::exception &error);

class EGraphListError : public EGraphError
{
public:
    using EGraphError::EGraphError;
};
class EGraphInvalidOperation : public EGraphError
{
public:
    EGraphInvalidOperation() : EGraphError(GraphMessage(8802, "Cannot create link with the specified parameters")) {}
};
class EPointListError : public EGraphError
{
public:
    explicit EPointListError(int index) : EGraphError(GraphMessage(8803, "Invalid point index. (%1)").arg(index)) {}
};
