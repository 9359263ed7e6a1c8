#pragma once
#include "platform/DimmedDialog.h"

#include <QFrame>
#include <QLabel>
#include <QTextEdit>
#include <QPushButton>
#include <QWidget>

// The dimming overlay: a borderless black window (alpha 180) laid over the
// screen behind every modal dialog. It holds the one-time news panel.
class TFormTransparent : public QWidget
{
    Q_OBJECT
public:
    explicit TFormTransparent(QWidget *parent = nullptr);

    QFrame *Panel_InfoNovedades;   // Tag: number of the current news
    QTextEdit *Memo_InfoNovedades;
    QLabel *Image_InfoNovedades;
    QPushButton *BitBtnAceptarNovedades;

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
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void Panel_InfoNovedadesResize();
    void SetNewsText();

    QPixmap PictureUnder(const QWidget *dialog) const;

    QPixmap m_screen;       // the screen as it was when the overlay last came up
    QPixmap m_background;   // what lies under the overlay, as it was last shown
    QRect m_spotlight;      // left undimmed: the button the news points at
};

extern TFormTransparent *FormTransparent;

// Installs the overlay's show and hide steps for every DimmedDialog.
void InstallDimmingOverlay();
