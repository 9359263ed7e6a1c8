#pragma once
#include <QPixmap>
#include <QSize>
#include <QVector>

// A list of same-sized pictures addressed by index, as the windows' glyph,
// flag and icon lists are. Indexes named by the windows keep their meaning.
class ImageList
{
public:
    explicit ImageList(QSize size = QSize(16, 16)) : m_size(size) {}

    QSize Size() const { return m_size; }
    int Count() const { return m_images.size(); }
    int Add(const QPixmap &pixmap);
    void Replace(int index, const QPixmap &pixmap);
    // Sets image `index`, first growing the list with blank (transparent)
    // images up to it, so that a list keeps the indexes its users name.
    void Put(int index, const QPixmap &pixmap);
    // A null pixmap for an index the list does not hold.
    QPixmap Get(int index) const;
    void Clear() { m_images.clear(); }

private:
    QSize m_size;
    QVector<QPixmap> m_images;
};
