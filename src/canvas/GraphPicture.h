#pragma once
// The background picture of a node, kept as the bytes of its picture file
// (bitmap, JPEG, metafile or icon) so that loading and saving a drawing gives
// back the same bytes. Decoding for display is done where it is drawn.
#include <QByteArray>
#include <QImage>
#include <QString>

class TGraphPicture
{
public:
    enum class Kind { None, Bitmap, JPEG, Metafile, Icon };

    TGraphPicture() = default;
    TGraphPicture(Kind kind, QByteArray fileBytes) : m_kind(kind), m_bytes(std::move(fileBytes)) {}

    Kind GetKind() const { return m_kind; }
    bool IsEmpty() const { return m_kind == Kind::None; }
    const QByteArray &FileBytes() const { return m_bytes; }
    // "TBitmap", "TJPEGImage", "TMetafile", "TIcon"; "" for none.
    const char *ClassName() const;

    // The picture file's kind from its first bytes; Kind::None when it is
    // none of the four.
    static Kind Sniff(const QByteArray &fileBytes);
    // A picture of a file's bytes; empty when the kind is not recognised.
    static TGraphPicture FromFileBytes(const QByteArray &fileBytes);

    // The bytes of the stored picture entry: class name as a short string,
    // then that class's data. Empty pictures give the single 0 byte.
    QByteArray Serialize() const;
    // Reverse of Serialize; raises EGraphReadError on a damaged block or an
    // unknown picture class.
    static TGraphPicture Deserialize(const QByteArray &block);

    // Bitmap, JPEG and icon pictures as an image (null for metafiles and on
    // undecodable data).
    QImage ToImage() const;

    bool operator==(const TGraphPicture &) const = default;

private:
    Kind m_kind = Kind::None;
    QByteArray m_bytes;
};
