/*
 * Splits a radio button row into a mark that ticks and a caption that reports presses, and paints
 * the caption shortened while text() keeps it whole.
 */
#include "options/FolderRowButton.h"

#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

FolderRowButton::FolderRowButton(QWidget *parent, int pickerTag)
    : QRadioButton(parent)
    , m_pickerTag(pickerTag)
{
}

void FolderRowButton::SetFolder(const QString &caption, bool exists)
{
    m_exists = exists;
    setText(caption);
    setToolTip(caption);
    // A style sheet, not the palette: the group panel's style sheet would
    // override a palette colour.
    setStyleSheet(exists ? QStringLiteral("color:black;") : QStringLiteral("color:#c0c0c0;"));
}

void FolderRowButton::mousePressEvent(QMouseEvent *event)
{
    // A press at x = 16 still belongs to the mark and one at 17 to the caption; without a picker
    // the whole row ticks.
    m_captionPress = m_pickerTag > 0 && event->button() == Qt::LeftButton
                     && event->position().x() > kMarkWidth;
    if (m_captionPress) {
        event->accept();
        emit captionPressed(int(event->position().x()));
        return;
    }
    QRadioButton::mousePressEvent(event);
}

void FolderRowButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The release of a caption press is swallowed too, so the radio button sees neither half of
    // the click.
    if (m_captionPress) {
        m_captionPress = false;
        event->accept();
        return;
    }
    QRadioButton::mouseReleaseEvent(event);
}

void FolderRowButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect textRect = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    // The floor of 0 keeps a very narrow row from asking for a negative width.
    option.text = fontMetrics().elidedText(text(), Qt::ElideMiddle, qMax(0, textRect.width() - 2));
    p.drawControl(QStyle::CE_RadioButton, option);
}
