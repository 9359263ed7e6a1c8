/*
 * Keeps pictures by index and puts off drawing them in two ways: whole jobs wait in m_deferred,
 * single pictures in m_pending. Apart from Defer, the public methods here run the waiting jobs
 * first, so indexes come out in the order of the calls.
 */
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
    // Jobs still waiting would otherwise refill the list after the clear.
    RunDeferred();
    m_images.clear();
    m_pending.clear();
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
    if (index >= 0 && index < m_images.size()) {
        m_images[index] = pixmap;
        m_pending.remove(index);
    }
}

QPixmap ImageList::Get(int index) const
{
    RunDeferred();
    if (const auto drawing = m_pending.find(index); drawing != m_pending.end()) {
        // Taken out of m_pending before it runs, so a draw that reads its own index gets the null
        // placeholder instead of recursing.
        const auto draw = std::move(drawing.value());
        m_pending.erase(drawing);
        m_images[index] = draw();
    }
    return index >= 0 && index < m_images.size() ? m_images.at(index) : QPixmap();
}

void ImageList::Put(int index, const QPixmap &pixmap)
{
    RunDeferred();
    if (index < 0)
        return;
    QPixmap blank(m_size);
    blank.fill(Qt::transparent);
    // With 2 images and index 5, blanks fill 2 to 5 and the last is then overwritten.
    while (m_images.size() <= index)
        m_images.append(blank);
    m_images[index] = pixmap;
    m_pending.remove(index);
}

void ImageList::PutLater(int index, std::function<QPixmap()> draw)
{
    Put(index, QPixmap());
    if (index >= 0)
        m_pending.insert(index, std::move(draw));
}
