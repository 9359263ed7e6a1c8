/*
 * Holds one program-wide list of windows with their callbacks. KeepAtSessionEnd adds an entry and
 * ties its removal to the window's destruction; KeepOpenWindows walks a copy of the list
 * backwards.
 */
#include "platform/SessionKeepers.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {
struct Keeper {
    QPointer<QWidget> window;
    std::function<bool()> keep;
};

std::vector<Keeper> &keepers()
{
    static std::vector<Keeper> list;
    return list;
}
} // namespace

void KeepAtSessionEnd(QWidget *window, std::function<bool()> keep)
{
    if (!window || !keep)
        return;
    keepers().push_back({window, std::move(keep)});
    QObject::connect(window, &QObject::destroyed, [window] {
        // The QPointer already reads null when destroyed is emitted, so the null test is what
        // finds the dying window's entry.
        std::erase_if(keepers(), [window](const Keeper &k) { return k.window.isNull() || k.window == window; });
    });
}

QStringList KeepOpenWindows()
{
    // A keep may open or close windows: the list as it stands now.
    const std::vector<Keeper> now = keepers();
    QStringList left;
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (!it->window || !it->window->isVisible())
            continue;
        // Taken before the keep runs, which may delete the window.
        const QString name = it->window->objectName().isEmpty()
                                 ? QString::fromLatin1(it->window->metaObject()->className())
                                 : it->window->objectName();
        if (!it->keep())
            left << name;
    }
    return left;
}
