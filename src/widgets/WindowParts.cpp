/*
 * Builds window helpers on two Qt mechanisms: event filters owned by the object they watch, and
 * the application's focusChanged signal narrowed to moves within one window. Both keep running
 * until their target goes or DetachWindowHooks removes them, which finds the filters among the
 * window's descendants because each is a child of its target. The remaining helpers order their
 * steps around side effects of Qt calls: hiding a focused editor, refilling a combo box, or acting
 * only after the current event is done.
 */
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

namespace {
class EventHook : public QObject
{
public:
    EventHook(QObject *target, QEvent::Type type, std::function<bool(QEvent *)> handler)
        : QObject(target), m_type(type), m_handler(std::move(handler))
    {
        // Qt runs the filter installed last first, so of several hooks on one target the newest
        // sees the event first, and its true keeps the event from the older ones.
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == m_type)
            return m_handler(event);
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<bool(QEvent *)> m_handler;
};
} // namespace

void OnEvent(QObject *target, QEvent::Type type, std::function<bool(QEvent *)> handler)
{
    if (target && handler)
        new EventHook(target, type, std::move(handler));
}

namespace {
bool inside(const QWidget *area, const QWidget *w)
{
    // isAncestorOf stops at a window boundary, so a dialog parented to something in the area does
    // not count as inside it.
    return w && (w == area || area->isAncestorOf(w));
}

bool sameWindow(const QWidget *a, const QWidget *b)
{
    return a && b && a->window() == b->window();
}
} // namespace

void OnFocusEnter(QWidget *area, std::function<void()> handler)
{
    if (!area || !handler)
        return;
    // With `area` as context the connection ends when it is destroyed, so the captured pointer
    // cannot dangle.
    QObject::connect(qApp, &QApplication::focusChanged, area,
                     [area, handler = std::move(handler)](QWidget *old, QWidget *now) {
                         if (inside(area, now) && !inside(area, old) && sameWindow(old, now))
                             handler();
                     });
}

void OnFocusExit(QWidget *area, std::function<void(QWidget *now)> handler)
{
    if (!area || !handler)
        return;
    QObject::connect(qApp, &QApplication::focusChanged, area,
                     [area, handler = std::move(handler)](QWidget *old, QWidget *now) {
                         // Moving between two children of `area` fails the second test. `now`
                         // reaches the handler non-null, since sameWindow rejects null.
                         if (inside(area, old) && !inside(area, now) && sameWindow(old, now))
                             handler(now);
                     });
}

void DetachWindowHooks(QWidget *window)
{
    if (!window)
        return;
    // The hooks carry no meta-object of their own: found by their C++ type.
    for (QObject *part : window->findChildren<QObject *>())
        delete dynamic_cast<EventHook *>(part);
    // Listed afresh, because the earlier list still holds pointers to the hooks just deleted.
    const QList<QObject *> parts = window->findChildren<QObject *>();
    // Neither the window nor its helpers (the parts that are no control, such
    // as a desk watching the window's panels) watch any event any longer.
    QList<QObject *> watchers{window};
    for (QObject *part : parts)
        if (!part->isWidgetType())
            watchers << part;
    for (QObject *watcher : watchers) {
        qApp->removeEventFilter(watcher);
        window->removeEventFilter(watcher);
        for (QObject *part : parts)
            part->removeEventFilter(watcher);
    }
    QObject::disconnect(qApp, nullptr, window, nullptr);
    for (QObject *part : parts) {
        part->disconnect(window);
        QObject::disconnect(qApp, nullptr, part, nullptr);
    }
}

void CloseInPlaceEditor(QWidget *editor)
{
    if (!editor)
        return;
    QCompleter *completer = nullptr;
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        completer = combo->completer();
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        completer = line->completer();
    if (completer && completer->popup())
        completer->popup()->hide();
    // Read before hiding, which may itself move the focus.
    QWidget *const kept = editor->window()->focusWidget();
    const bool keptInside = inside(editor, kept);
    editor->hide();
    // With the keyboard, hiding hands the focus on; without it, the window
    // still records it here, which only clearing the editor's focus undoes.
    if (keptInside && editor->window()->focusWidget() == kept)
        kept->clearFocus();
}

void SetComboItemsKeepingText(QComboBox *combo, const QStringList &items)
{
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    // Filling an empty combo box selects its first item and shows it, so the text is put back
    // last.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

void WhenStillHidden(QWidget *window, std::function<void()> release)
{
    // Queued on `window`: if it is destroyed first, the call is dropped.
    QMetaObject::invokeMethod(
        window,
        [window, release = std::move(release)] {
            if (!window->isVisible())
                release();
        },
        Qt::QueuedConnection);
}
