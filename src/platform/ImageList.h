#pragma once
#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QVector>

#include <functional>
#include <vector>

// A list of same-sized pictures addressed by index, as the windows' glyph,
// flag and icon lists are. Indexes named by the windows keep their meaning.
class ImageList
{
public:
    explicit ImageList(QSize size = QSize(16, 16)) : m_size(size) {}

    QSize Size() const { return m_size; }
    int Count() const;
    int Add(const QPixmap &pixmap);
    void Replace(int index, const QPixmap &pixmap);
    // Sets image `index`, first growing the list with blank (transparent)
    // images up to it, so that a list keeps the indexes its users name.
    void Put(int index, const QPixmap &pixmap);
    // A null pixmap for an index the list does not hold.
    QPixmap Get(int index) const;
    void Clear();

    // Work on the list (drawing its pictures) done on its next use instead of
    // now, in the order given: the list then reads as if it had been done
    // now. `work` takes whatever it reads from elsewhere as it stands now.
    // So a start draws no picture that no window has asked for yet.
    void Defer(std::function<void(ImageList &)> work);
    // True while deferred work waits for the list's next use.
    bool HasDeferredWork() const { return !m_deferred.empty(); }
    // Sets image `index` as Put does, but draws it with `draw` only when that
    // index is first read: a list of many glyphs draws those a window shows.
    void PutLater(int index, std::function<QPixmap()> draw);
    // True while image `index` waits to be drawn.
    bool IsPending(int index) const { return m_pending.contains(index); }

private:
    void RunDeferred() const;

    QSize m_size;
    mutable QVector<QPixmap> m_images;
    mutable QHash<int, std::function<QPixmap()>> m_pending;
    mutable std::vector<std::function<void(ImageList &)>> m_deferred;
};
