#include "platform/ImageList.h"

int ImageList::Add(const QPixmap &pixmap)
{
    m_images.append(pixmap);
    return m_images.size() - 1;
}

void ImageList::Replace(int index, const QPixmap &pixmap)
{
    if (index >= 0 && index < m_images.size())
        m_images[index] = pixmap;
}

QPixmap ImageList::Get(int index) const
{
    return index >= 0 && index < m_images.size() ? m_images.at(index) : QPixmap();
}

void ImageList::Put(int index, const QPixmap &pixmap)
{
    if (index < 0)
        return;
    QPixmap blank(m_size);
    blank.fill(Qt::transparent);
    while (m_images.size() <= index)
        m_images.append(blank);
    m_images[index] = pixmap;
}
