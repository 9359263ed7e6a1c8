#include "platform/DimmedDialog.h"

#include <QKeyEvent>
#include <QPointer>
#include <QVector>

namespace {
std::function<void(QWidget *)> showOverlay;
std::function<void()> hideOverlay;
// Dialogs open one over another: the overlay stays until the last one closes,
// under the dialog opened last of those still open.
QVector<QPointer<QWidget>> &OpenDimmedDialogs()
{
    static QVector<QPointer<QWidget>> open;
    return open;
}
} // namespace

void SetDimmingOverlaySteps(std::function<void(QWidget *dialog)> show, std::function<void()> hide)
{
    showOverlay = std::move(show);
    hideOverlay = std::move(hide);
}

void ShowDimmingOverlay(QWidget *dialog)
{
    if (showOverlay)
        showOverlay(dialog);
}

void HideDimmingOverlay()
{
    if (hideOverlay)
        hideOverlay();
}

DimmedDialog::~DimmedDialog()
{
    // Hidden first: a dialog going away is never drawn under the overlay as
    // the dialog below it comes back over it.
    if (isVisible())
        hide();
    ReleaseOverlay();
}

void DimmedDialog::ReleaseOverlay()
{
    if (!m_holdsOverlay)
        return;
    m_holdsOverlay = false;
    auto &open = OpenDimmedDialogs();
    open.removeAll(QPointer<QWidget>(this));
    open.removeAll(QPointer<QWidget>());
    if (open.isEmpty())
        HideDimmingOverlay();
    else
        // The dialog below the one that closed comes back over the overlay.
        ShowDimmingOverlay(open.last());
}

void DimmedDialog::keyPressEvent(QKeyEvent *event)
{
    if (!m_escapeCloses && event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DimmedDialog::showEvent(QShowEvent *event)
{
    if (!m_holdsOverlay) {
        m_holdsOverlay = true;
        OpenDimmedDialogs().append(this);
    }
    ShowDimmingOverlay(this);
    QDialog::showEvent(event);
}

void DimmedDialog::hideEvent(QHideEvent *event)
{
    ReleaseOverlay();
    QDialog::hideEvent(event);
}
