#include "platform/ImageList.h"

#include <utility>

void ImageList::Defer(std::function<void(ImageList &)> work)
{
    m_deferred.push_back(std::move(work));
}

void ImageList::RunDeferred() const
{
    // The work uses the list itself: taken out first, it runs once.
    auto *self = const_cast<ImageList *>(this);
    while (!m_deferred.empty()) {
        const auto work = std::exchange(m_deferred, {});
        for (const auto &w : work)
            w(*self);
    }
}

int ImageList::Count() const
{
    RunDeferred();
    return m_images.size();
}

void ImageList::Clear()
{
    RunDeferred();
    m_images.clear();
}

int ImageList::Add(const QPixmap &pixmap)
{
    RunDeferred();
    m_images.append(pixmap);
    return m_images.size() - 1;
}

void ImageList::Replace(int index, const QPixmap &pixmap)
{
    RunDeferred();
    if (index >= 0 && index < m_images.size())
        m_images[index] = pixmap;
}

QPixmap ImageList::Get(int index) const
{
    RunDeferred();
    return index >= 0 && index < m_images.size() ? m_images.at(index) : QPixmap();
}

void ImageList::Put(int index, const QPixmap &pixmap)
{
    RunDeferred();
    if (index < 0)
        return;
    QPixmap blank(m_size);
    blank.fill(Qt::transparent);
    while (m_images.size() <= index)
        m_images.append(blank);
    m_images[index] = pixmap;
}
