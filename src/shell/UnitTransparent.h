#pragma once
#include "platform/DimmedDialog.h"

#include <QFrame>
#include <QLabel>
#include <QTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

// The dimming overlay: a borderless black window (alpha 180) laid over the
// screen behind every modal dialog. It holds the one-time news panel. While
// it is up, what it shows under its dimming follows the program's windows
// under it as they are drawn anew.
class TFormTransparent : public QWidget
{
    Q_OBJECT
public:
    explicit TFormTransparent(QWidget *parent = nullptr);

    // The news panel, made when the news first show (null until then).
    QFrame *Panel_InfoNovedades = nullptr;
    QTextEdit *Memo_InfoNovedades = nullptr;
    QLabel *Image_InfoNovedades = nullptr;
    QPushButton *BitBtnAceptarNovedades = nullptr;

    // The number of the current news.
    int NewsNumber() const;

    // Over the whole screen, under `dialog` (the dialog it dims for, if any),
    // showing what lies under it now.
    void ShowMaximised(QWidget *dialog = nullptr);
    // What the overlay shows under its dimming.
    const QPixmap &Picture() const { return m_background; }
    // Shows the news pointing at `button` (its place on the screen), under it.
    void ShowNews(const QRect &button);
    void BitBtnAceptarNovedadesClick();

signals:
    void newsAccepted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void MakeNewsPanel();
    void Panel_InfoNovedadesResize();
    void SetNewsText();

    QPixmap PictureUnder(const QWidget *dialog) const;
    // Whether `w` is one of the program's windows the overlay shows under its
    // dimming while it dims for `dialog`.
    bool LiesUnder(const QWidget *w, const QWidget *dialog) const;
    void TakePictureAgain();

    QPixmap m_screen;       // the screen as it was when the overlay last came up
    QPixmap m_background;   // what lies under the overlay, as it was last shown
    QRect m_spotlight;      // left undimmed: the button the news points at
    QPointer<QWidget> m_dialog; // the dialog dimmed for, if any
    QTimer m_redrawnUnder;      // a window under the overlay was drawn anew
};

extern TFormTransparent *FormTransparent;

// Installs the overlay's show and hide steps for every DimmedDialog.
void InstallDimmingOverlay();
