#pragma once
// The byte level of the diagram stream: the value types of the component
// stream in which every object is stored, a bounds-checked reader and a
// writer. Every length taken from the bytes is checked against what remains,
// so a damaged stream ends in EGraphReadError, never in an overrun or an
// unbounded allocation.
#include "canvas/GraphTypes.h"

#include <QList>
#include <vector>

enum GraphValueType : quint8 {
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaString = 0x06,
    vaIdent = 0x07,
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaBinary = 0x0A,
    vaSet = 0x0B,
    vaLString = 0x0C,
    vaWString = 0x12,
    vaInt64 = 0x13,
    vaUTF8String = 0x14,
};

// "0.GS" read as one little-endian 32-bit integer.
constexpr qint32 GraphStreamSignature = 0x53472E30;

// One value of a property entry as read.
struct GraphValue
{
    quint8 type = 0;
    qint64 integer = 0;       // integer types
    QByteArray bytes;         // strings, identifiers, byte blocks
    QList<QByteArray> members; // sets

    // Conversions raise EGraphReadError "Invalid property value" on a type
    // that does not fit.
    qint32 ToInt() const;
    // An integer as a coordinate or length: kept within GraphCoordinateLimit.
    qint32 ToCoordinate() const { return ClampGraphCoordinate(ToInt()); }
    bool ToBool() const;
    QString ToText() const;
    TColor ToColor() const;
    int ToCharset() const;
    int ToEnum(const EnumNames &names) const;
    quint32 ToSetBits(const EnumNames &names) const;
    const QByteArray &ToBinary() const;
};

// A property entry: its path ("G.Brush.Color") and its value (four values for
// the margins entry).
struct GraphEntry
{
    QByteArray name;
    std::vector<GraphValue> values;
    const GraphValue &Value() const { return values.front(); }
};

class GraphByteReader
{
public:
    explicit GraphByteReader(const QByteArray &bytes) : m_data(bytes.constData()), m_size(bytes.size()) {}
    GraphByteReader(const char *data, qint64 size) : m_data(data), m_size(size) {}

    qint64 Position() const { return m_pos; }
    qint64 Remaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos >= m_size; }

    quint8 Byte();
    qint16 Int16();
    qint32 Int32();
    qint64 Int64();
    // n bytes, n checked against what remains.
    QByteArray Bytes(qint64 n);
    // A length-prefixed (one byte) string.
    QByteArray ShortString();
    // A signed 32-bit count that must lie within 0 .. Remaining() / unit.
    qint32 Count(qint64 unit = 1);

    GraphValue Value();
    // One component stream ("TPF0" ... two end bytes) as its entries.
    std::vector<GraphEntry> Component();

private:
    void Need(qint64 n) const;
    const char *m_data;
    qint64 m_size;
    qint64 m_pos = 0;
};

class GraphByteWriter
{
public:
    explicit GraphByteWriter(QByteArray &out) : m_out(out) {}

    void Byte(quint8 b) { m_out.append(char(b)); }
    void Int32(qint32 v);
    void Raw(const QByteArray &bytes) { m_out.append(bytes); }
    void ShortString(const QByteArray &s);

    // Component stream frame: "TPF0", wrapper class, empty name ... end marks.
    void BeginComponent();
    void EndComponent();

    // Property entries: the name, then one value.
    void Name(const char *name) { ShortString(QByteArray(name)); }
    void Integer(qint64 v);               // smallest integer type that holds it
    void Bool(bool v) { Byte(v ? vaTrue : vaFalse); }
    void Ident(const char *ident);
    void Text(const QString &text);       // short, long or UTF-8 string
    void Binary(const QByteArray &bytes);
    void Set(quint32 bits, const EnumNames &names);
    void Color(TColor color);             // name when it has one
    void Charset(int charset);

    // A whole entry: name and value.
    void IntegerEntry(const char *name, qint64 v) { Name(name); Integer(v); }
    void BoolEntry(const char *name, bool v) { Name(name); Bool(v); }
    void IdentEntry(const char *name, const char *ident) { Name(name); Ident(ident); }
    void TextEntry(const char *name, const QString &text) { Name(name); Text(text); }
    void BinaryEntry(const char *name, const QByteArray &bytes) { Name(name); Binary(bytes); }
    void SetEntry(const char *name, quint32 bits, const EnumNames &names) { Name(name); Set(bits, names); }
    void ColorEntry(const char *name, TColor color) { Name(name); Color(color); }
    void CharsetEntry(const char *name, int charset) { Name(name); Charset(charset); }

private:
    QByteArray &m_out;
};

// Name of the wrapper component class in every component stream.
constexpr char GraphStreamableClassName[] = "TGraphStreamableObject";
