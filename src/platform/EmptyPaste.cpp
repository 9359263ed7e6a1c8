#include "platform/EmptyPaste.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
QAbstractScrollArea *TextBox(QObject *o)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(o))
        return plain;
    return qobject_cast<QTextEdit *>(o);
}

bool IsReadOnly(const QAbstractScrollArea *box)
{
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        return plain->isReadOnly();
    return static_cast<const QTextEdit *>(box)->isReadOnly();
}

// Whether the clipboard (or the selection) is there and offers nothing.
bool OffersNothing(QClipboard::Mode mode)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard || (mode == QClipboard::Selection && !clipboard->supportsSelection()))
        return false;
    const QMimeData *data = clipboard->mimeData(mode);
    return data && data->formats().isEmpty();
}

class PasteOfNothingFilter : public QObject
{
public:
    static constexpr const char *Name = "PasteOfNothingFilter";

    explicit PasteOfNothingFilter(QObject *parent) : QObject(parent)
    {
        setObjectName(QLatin1String(Name));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            // Such a box claims before the window's shortcuts only the keys
            // it types, unshifted or shifted, and its other editing keys
            // with Ctrl: Shift+Insert, its paste, would go to a window's
            // shortcut on the same key. A box that takes text pastes with it.
            auto *key = static_cast<QKeyEvent *>(event);
            const QAbstractScrollArea *box = TextBox(watched);
            if (!box || !key->matches(QKeySequence::Paste) || IsReadOnly(box))
                return false;
            key->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (!TextBox(watched) || !key->matches(QKeySequence::Paste))
                return false;
            // Ctrl+Shift+Insert pastes the selection where there is one.
            const bool selection = key->key() == Qt::Key_Insert
                                   && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                                   && QGuiApplication::clipboard()->supportsSelection();
            return OffersNothing(selection ? QClipboard::Selection : QClipboard::Clipboard);
        }
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton) {
            // The middle button pastes the selection where it is let go: on a box's viewport.
            QAbstractScrollArea *box = TextBox(watched->parent());
            return box && box->viewport() == watched && OffersNothing(QClipboard::Selection);
        }
        return false;
    }
};
} // namespace

void IgnorePastesOfNothing()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->findChild<QObject *>(QLatin1String(PasteOfNothingFilter::Name), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new PasteOfNothingFilter(app));
}
