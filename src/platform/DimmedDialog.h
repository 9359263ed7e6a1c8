#pragma once
#include <QDialog>

#include <functional>

// Base of every modal dialog of the program: the program's dimming overlay
// darkens the screen behind it while it shows and goes away when the last open
// one closes. The overlay itself belongs to the frame above this layer, which
// hands its show and hide steps over at start-up; without them (tests of a
// single dialog) dialogs simply show undimmed.
class DimmedDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    ~DimmedDialog() override;
    // Whether Escape closes the dialog as its cancel (the default). A window
    // that gives Escape no action turns it off, so that an Escape meant for
    // a drop-down never throws away what was typed in it.
    void SetEscapeCloses(bool closes) { m_escapeCloses = closes; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void ReleaseOverlay();
    bool m_holdsOverlay = false;
    bool m_escapeCloses = true;
};

// Installs the overlay's steps: `show` lays the overlay under the dialog it
// is given (or under nothing), `hide` takes it away.
void SetDimmingOverlaySteps(std::function<void(QWidget *dialog)> show, std::function<void()> hide);

// Shows the overlay behind `dialog`, which is kept above it; hides it.
void ShowDimmingOverlay(QWidget *dialog = nullptr);
void HideDimmingOverlay();
