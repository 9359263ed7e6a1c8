#pragma once
#include <QRadioButton>

// A row of a folder group on the storage page: a radio button whose caption is
// a folder (shortened in the middle when it is too long to show whole; the
// tooltip holds it whole), black when the folder exists and silver otherwise.
// A row with a picker reports left presses on its caption, away from the
// radio mark, instead of ticking.
class FolderRowButton : public QRadioButton
{
    Q_OBJECT
public:
    FolderRowButton(QWidget *parent, int pickerTag);

    // The picker target of the row (0: the row has no picker).
    int PickerTag() const { return m_pickerTag; }
    // Sets the caption and its colour by whether the folder exists.
    void SetFolder(const QString &caption, bool exists);
    bool FolderExists() const { return m_exists; }

    // Presses further than this from the row's left edge are on the caption.
    static constexpr int kMarkWidth = 16;

signals:
    void captionPressed(int x);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_pickerTag;
    bool m_exists = false;
    bool m_captionPress = false;
};
