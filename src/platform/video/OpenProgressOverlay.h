#pragma once
// Shown over the video while a long open reads the file through: what is
// happening, how far it has come, and a button to give up.
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class OpenProgressOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit OpenProgressOverlay(QWidget *parent = nullptr);

    // The caption and the button's text in the interface's language, for
    // every overlay from the next change of its progress on (Spanish until
    // the program gives them).
    static void SetTexts(const QString &preparing, const QString &cancel);

    // 0 to 100; below 0 while not known (the bar then only shows activity).
    void SetPercent(int percent);
    QString Text() const;
    QPushButton *CancelButton() const { return cancel_; }
    // Centred in an area of this size.
    void PlaceIn(const QSize &area);

signals:
    void CancelClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *text_;
    QProgressBar *bar_;
    QPushButton *cancel_;
};
