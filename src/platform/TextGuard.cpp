/*
 * Stores a guard as a dynamic property on the widget and reads it back, looking at the owning
 * combo box or item view when the editor has none.
 */
#include "platform/TextGuard.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace {
const char *const kGuardProperty = "textGuard";

TextGuard OwnGuard(const QWidget *w)
{
    const QVariant v = w ? w->property(kGuardProperty) : QVariant();
    // A widget never given the property returns an invalid QVariant, read as None.
    return v.isValid() ? TextGuard(v.toInt()) : TextGuard::None;
}
} // namespace

void SetTextGuard(QWidget *editor, TextGuard guard)
{
    if (editor)
        editor->setProperty(kGuardProperty, int(guard));
}

void TakesAnyText(QWidget *editor)
{
    SetTextGuard(editor, TextGuard::AnyText);
}

TextGuard GuardOf(const QWidget *editor)
{
    if (const TextGuard own = OwnGuard(editor); own != TextGuard::None || !editor)
        return own;
    const QWidget *parent = editor->parentWidget();
    if (auto *combo = qobject_cast<const QComboBox *>(parent); combo && static_cast<const QWidget *>(combo->lineEdit()) == editor)
        return OwnGuard(combo);
    // An editor opened in place is a child of the view's viewport, so the view is its grandparent.
    if (parent)
        if (auto *view = qobject_cast<const QAbstractItemView *>(parent->parentWidget());
            view && view->viewport() == parent)
            return OwnGuard(view);
    return TextGuard::None;
}
