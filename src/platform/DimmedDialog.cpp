#include "platform/DimmedDialog.h"

namespace {
std::function<void(QWidget *)> showOverlay;
std::function<void()> hideOverlay;
// Dialogs open one over another: the overlay stays until the last one closes.
int openDimmedDialogs = 0;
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
    ReleaseOverlay();
}

void DimmedDialog::ReleaseOverlay()
{
    if (!m_holdsOverlay)
        return;
    m_holdsOverlay = false;
    if (--openDimmedDialogs == 0)
        HideDimmingOverlay();
}

void DimmedDialog::showEvent(QShowEvent *event)
{
    if (!m_holdsOverlay) {
        m_holdsOverlay = true;
        ++openDimmedDialogs;
    }
    ShowDimmingOverlay(this);
    QDialog::showEvent(event);
}

void DimmedDialog::hideEvent(QHideEvent *event)
{
    ReleaseOverlay();
    QDialog::hideEvent(event);
}
