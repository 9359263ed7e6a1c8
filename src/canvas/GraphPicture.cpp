/*
 * Recognises a picture file's kind from its leading bytes and converts between the raw file and
 * the stored entry, which is a class name followed by that class's own layout. Serialize and
 * Deserialize must agree on each layout; the file bytes pass through both unchanged. ToImage alone
 * decodes them.
 */
#include "canvas/GraphPicture.h"

#include "canvas/GraphStream.h"
#include "pictures/Pictures.h"

namespace {
// Indexed by Kind, so the order must follow the enum; Deserialize compares against the same names.
constexpr const char *kClassNames[] = {"", "TBitmap", "TJPEGImage", "TMetafile", "TIcon"};

bool StartsWith(const QByteArray &b, std::initializer_list<unsigned char> head)
{
    // Checked first, so that the loop cannot read past the end of a short file.
    if (b.size() < qsizetype(head.size()))
        return false;
    int i = 0;
    for (unsigned char c : head)
        if (quint8(b[i++]) != c)
            return false;
    return true;
}
} // namespace

const char *TGraphPicture::ClassName() const
{
    return kClassNames[int(m_kind)];
}

TGraphPicture::Kind TGraphPicture::Sniff(const QByteArray &b)
{
    if (StartsWith(b, {'B', 'M'}))
        return Kind::Bitmap;
    if (StartsWith(b, {0xFF, 0xD8}))
        return Kind::JPEG;
    // An enhanced metafile starts with its header record (type 1, " EMF" at
    // offset 40); a placeable Windows metafile with its key.
    if ((StartsWith(b, {1, 0, 0, 0}) && b.size() >= 44 && b.mid(40, 4) == " EMF") || StartsWith(b, {0xD7, 0xCD, 0xC6, 0x9A}))
        return Kind::Metafile;
    if (StartsWith(b, {0, 0, 1, 0}))
        return Kind::Icon;
    return Kind::None;
}

TGraphPicture TGraphPicture::FromFileBytes(const QByteArray &fileBytes)
{
    const Kind k = Sniff(fileBytes);
    // Unrecognised bytes are dropped, not kept under Kind::None.
    return k == Kind::None ? TGraphPicture() : TGraphPicture(k, fileBytes);
}

QByteArray TGraphPicture::Serialize() const
{
    QByteArray out;
    GraphByteWriter w(out);
    w.ShortString(QByteArray(ClassName()));
    switch (m_kind) {
    case Kind::None:
        break;
    case Kind::Bitmap:
    case Kind::JPEG:
        w.Int32(qint32(m_bytes.size()));
        w.Raw(m_bytes);
        break;
    case Kind::Metafile: // the count includes its own four bytes
        // A metafile of 100 bytes is stored with the count 104.
        w.Int32(qint32(m_bytes.size() + 4));
        w.Raw(m_bytes);
        break;
    case Kind::Icon: // the icon file as it is
        // No length is written, so the icon has to be the last thing in its block; Deserialize
        // takes all that remains.
        w.Raw(m_bytes);
        break;
    }
    return out;
}

TGraphPicture TGraphPicture::Deserialize(const QByteArray &block)
{
    GraphByteReader r(block);
    const QByteArray name = r.ShortString();
    if (name.isEmpty())
        return {};
    if (name == "TBitmap" || name == "TJPEGImage") {
        const Kind k = name == "TBitmap" ? Kind::Bitmap : Kind::JPEG;
        return TGraphPicture(k, r.Bytes(r.Count()));
    }
    if (name == "TMetafile") {
        const qint32 n = r.Int32();
        // The count covers itself, so less than 4 is impossible; exactly 4 gives a metafile
        // without bytes.
        if (n < 4)
            throw EGraphReadError(GraphMessage(8809, "Stream read error"));
        return TGraphPicture(Kind::Metafile, r.Bytes(qint64(n) - 4));
    }
    if (name == "TIcon")
        return TGraphPicture(Kind::Icon, r.Bytes(r.Remaining()));
    throw EGraphClassNotFound(QString::fromLatin1(name));
}

QImage TGraphPicture::ToImage() const
{
    switch (m_kind) {
    case Kind::Bitmap:
        // The format is named, so the stored kind decides the decoder.
        return QImage::fromData(m_bytes, "BMP");
    case Kind::JPEG:
        return DecodeJpeg(m_bytes);
    case Kind::Icon:
        return QImage::fromData(m_bytes, "ICO");
    default:
        return {};
    }
}
