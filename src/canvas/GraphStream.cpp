/*
 * Reads and writes a component stream: a signature, a header, then named properties whose values
 * each begin with a type byte. GraphByteReader checks the remaining length before it takes bytes,
 * and Component collects the properties as GraphEntry items. The To... methods of GraphValue
 * convert them later and throw when the stored type does not fit the one asked for. On the writing
 * side, BeginComponent comes first, then each property's name and value, then EndComponent.
 */
#include "canvas/GraphStream.h"

#include "formats/ColorNames.h"
#include "platform/Cp1252.h"

#include <QtEndian>
#include <cstring>

namespace {
[[noreturn]] void InvalidValue()
{
    throw EGraphReadError(GraphMessage(8810, "Invalid property value"));
}

bool IsAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}
} // namespace

// ---- values ----------------------------------------------------------------

qint32 GraphValue::ToInt() const
{
    switch (type) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
        return qint32(integer);
    case vaInt64:
        // Unsigned 32-bit values are accepted as well and keep their bit pattern: 4294967295
        // becomes -1.
        if (integer < INT_MIN || integer > qint64(UINT_MAX))
            InvalidValue();
        return qint32(quint32(integer));
    default:
        InvalidValue();
    }
}

bool GraphValue::ToBool() const
{
    if (type == vaTrue)
        return true;
    if (type == vaFalse)
        return false;
    // Besides the two dedicated type bytes, the words are accepted as identifiers in any letter
    // case.
    if (type == vaIdent) {
        if (qstricmp(bytes.constData(), "True") == 0)
            return true;
        if (qstricmp(bytes.constData(), "False") == 0)
            return false;
    }
    InvalidValue();
}

QString GraphValue::ToText() const
{
    switch (type) {
    case vaString:
    case vaLString:
        // The 8-bit string types carry no encoding of their own and are read as code page 1252, of
        // which the ASCII written by Text is a subset.
        return FromCp1252(bytes);
    case vaUTF8String:
        return QString::fromUtf8(bytes);
    case vaWString:
        // The length is in bytes and fromUtf16 wants 16-bit units.
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    default:
        InvalidValue();
    }
}

TColor GraphValue::ToColor() const
{
    // Colours come as a name or as a plain number, the two forms that GraphByteWriter::Color
    // produces.
    if (type == vaIdent) {
        if (auto c = IdentToColor(bytes))
            return *c;
        InvalidValue();
    }
    return ToInt();
}

int GraphValue::ToCharset() const
{
    if (type == vaIdent) {
        if (auto c = IdentToCharset(bytes))
            return *c;
        InvalidValue();
    }
    const qint32 v = ToInt();
    if (v < 0 || v > 255)
        InvalidValue();
    return v;
}

int GraphValue::ToEnum(const EnumNames &names) const
{
    if (type != vaIdent)
        InvalidValue();
    // The position in the name table is the enum's value, so the table must keep the enum's order.
    const int i = names.IndexOf(bytes);
    if (i < 0)
        InvalidValue();
    return i;
}

quint32 GraphValue::ToSetBits(const EnumNames &names) const
{
    if (type != vaSet)
        InvalidValue();
    quint32 bits = 0;
    for (const QByteArray &m : members) {
        const int i = names.IndexOf(m);
        if (i < 0)
            InvalidValue();
        // Members at table positions 0 and 2 give 1 | 4 = 5. The order of the members and repeats
        // make no difference, but a position must stay below 32 to fit the mask.
        bits |= 1u << i;
    }
    return bits;
}

const QByteArray &GraphValue::ToBinary() const
{
    if (type != vaBinary)
        InvalidValue();
    return bytes;
}

// ---- reader ----------------------------------------------------------------

void GraphByteReader::Need(qint64 n) const
{
    // Comparing with what remains, instead of adding to the position, cannot overflow. The readers
    // call this before they move, so a refused read leaves the position where it was.
    if (n < 0 || n > Remaining())
        throw EGraphReadError(GraphMessage(8809, "Stream read error"));
}

quint8 GraphByteReader::Byte()
{
    Need(1);
    return quint8(m_data[m_pos++]);
}

qint16 GraphByteReader::Int16()
{
    Need(2);
    const qint16 v = qFromLittleEndian<qint16>(m_data + m_pos);
    m_pos += 2;
    return v;
}

qint32 GraphByteReader::Int32()
{
    Need(4);
    const qint32 v = qFromLittleEndian<qint32>(m_data + m_pos);
    m_pos += 4;
    return v;
}

qint64 GraphByteReader::Int64()
{
    Need(8);
    const qint64 v = qFromLittleEndian<qint64>(m_data + m_pos);
    m_pos += 8;
    return v;
}

QByteArray GraphByteReader::Bytes(qint64 n)
{
    Need(n);
    QByteArray out(m_data + m_pos, n);
    m_pos += n;
    return out;
}

QByteArray GraphByteReader::ShortString()
{
    // One length byte, then that many bytes, so at most 255.
    return Bytes(Byte());
}

qint32 GraphByteReader::Count(qint64 unit)
{
    const qint32 n = Int32();
    // Refuses a damaged count before anything is allocated for it. The unit is the size of one
    // element: 5 two-byte characters need 10 bytes, so with 9 left the count is rejected.
    if (n < 0 || qint64(n) * unit > Remaining())
        throw EGraphReadError(GraphMessage(8809, "Stream read error"));
    return n;
}

GraphValue GraphByteReader::Value()
{
    GraphValue v;
    v.type = Byte();
    switch (v.type) {
    case vaInt8:
        // The cast restores the sign: byte 0xFF is -1, not 255.
        v.integer = qint8(Byte());
        break;
    case vaInt16:
        v.integer = Int16();
        break;
    case vaInt32:
        v.integer = Int32();
        break;
    case vaInt64:
        v.integer = Int64();
        break;
    case vaString:
    case vaIdent:
        v.bytes = ShortString();
        break;
    case vaFalse:
    case vaTrue:
        // The type byte is the whole value; nothing follows it.
        break;
    case vaBinary:
    case vaLString:
    case vaUTF8String:
        v.bytes = Bytes(Count());
        break;
    case vaWString:
        // The stored count is in characters, the read in bytes.
        v.bytes = Bytes(qint64(Count(2)) * 2);
        break;
    case vaSet:
        // A set has no count; an empty name ends it.
        for (QByteArray m = ShortString(); !m.isEmpty(); m = ShortString())
            v.members.append(m);
        break;
    default:
        throw EGraphReadError(GraphMessage(8810, "Invalid property value"));
    }
    return v;
}

std::vector<GraphEntry> GraphByteReader::Component()
{
    Need(4);
    if (std::memcmp(m_data + m_pos, "TPF0", 4) != 0)
        throw EGraphReadError(GraphMessage(8811, "Invalid stream format"));
    m_pos += 4;
    // An optional flags byte (inherited, child position, inline) before the
    // class name; a child position follows it as an integer.
    Need(1);
    // Only looks at the byte, without consuming it: if the high four bits are not all set, it is
    // already the length of the class name and must be left for ShortString.
    if ((quint8(m_data[m_pos]) & 0xF0) == 0xF0) {
        const quint8 flags = Byte();
        // The child position is read only to get past it.
        if (flags & 0x02)
            Value().ToInt();
    }
    ShortString(); // wrapper class name
    ShortString(); // component name (empty)

    std::vector<GraphEntry> entries;
    // An empty name closes the property list.
    for (QByteArray name = ShortString(); !name.isEmpty(); name = ShortString()) {
        GraphEntry e;
        e.name = name;
        // The margins entry is the one entry that carries four values.
        const int count = qstricmp(name.constData(), "G.BackgroundMargins") == 0 ? 4 : 1;
        // Reading the wrong number of values would take the next type byte for a name length and
        // put all later entries out of step.
        for (int i = 0; i < count; ++i)
            e.values.push_back(Value());
        entries.push_back(std::move(e));
    }
    if (Byte() != 0) // the wrapper has no child components
        throw EGraphReadError(GraphMessage(8811, "Invalid stream format"));
    return entries;
}

// ---- writer ----------------------------------------------------------------

void GraphByteWriter::Int32(qint32 v)
{
    char b[4];
    qToLittleEndian<qint32>(v, b);
    m_out.append(b, 4);
}

void GraphByteWriter::ShortString(const QByteArray &s)
{
    // The length has to fit one byte; a longer string would store a wrong length and make the rest
    // unreadable. The assertion acts only in builds that enable it, so callers must keep to the
    // limit.
    Q_ASSERT(s.size() <= 255);
    Byte(quint8(s.size()));
    m_out.append(s);
}

void GraphByteWriter::BeginComponent()
{
    m_out.append("TPF0", 4);
    ShortString(QByteArray(GraphStreamableClassName));
    // The empty component name, which Component reads and ignores.
    Byte(0);
}

void GraphByteWriter::EndComponent()
{
    Byte(0); // end of the property list
    Byte(0); // end of the (empty) list of child components
}

void GraphByteWriter::Integer(qint64 v)
{
    // The smallest form that holds the value is chosen: 127 takes one byte, 128 two and 32768
    // four, each after its type byte.
    if (v >= -128 && v <= 127) {
        Byte(vaInt8);
        Byte(quint8(qint8(v)));
    } else if (v >= -32768 && v <= 32767) {
        Byte(vaInt16);
        char b[2];
        qToLittleEndian<qint16>(qint16(v), b);
        m_out.append(b, 2);
    } else {
        Byte(vaInt32);
        Int32(qint32(v));
    }
}

void GraphByteWriter::Ident(const char *ident)
{
    Byte(vaIdent);
    ShortString(QByteArray(ident));
}

void GraphByteWriter::Text(const QString &text)
{
    // A text whose UTF-8 form equals its 8-bit form (plain ASCII) is written
    // as a short or long string; any other as UTF-8.
    if (IsAscii(text)) {
        const QByteArray bytes = text.toLatin1();
        if (bytes.size() <= 255) {
            Byte(vaString);
            ShortString(bytes);
        } else {
            Byte(vaLString);
            // The long forms carry a four-byte count of bytes, not of characters; for UTF-8 the
            // two differ.
            Int32(qint32(bytes.size()));
            m_out.append(bytes);
        }
    } else {
        const QByteArray bytes = text.toUtf8();
        Byte(vaUTF8String);
        Int32(qint32(bytes.size()));
        m_out.append(bytes);
    }
}

void GraphByteWriter::Binary(const QByteArray &bytes)
{
    Byte(vaBinary);
    Int32(qint32(bytes.size()));
    m_out.append(bytes);
}

void GraphByteWriter::Set(quint32 bits, const EnumNames &names)
{
    Byte(vaSet);
    // Names go out in table order, lowest bit first, so equal sets give equal bytes. With bits 5
    // the names at 0 and 2 are written; bits beyond the table are left out.
    for (int i = 0; i < names.count; ++i)
        if (bits & (1u << i))
            ShortString(QByteArray(names.names[i]));
    // The zero length is the empty name at which Value stops.
    Byte(0);
}

void GraphByteWriter::Color(TColor color)
{
    // A colour without a name falls back to its number, which ToColor reads equally well.
    if (const char *name = ColorToIdent(color))
        Ident(name);
    else
        Integer(color);
}

void GraphByteWriter::Charset(int charset)
{
    // The same choice as for colours; ToCharset accepts a number only from 0 to 255.
    if (const char *name = CharsetToIdent(charset))
        Ident(name);
    else
        Integer(charset);
}
