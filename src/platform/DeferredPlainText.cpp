/*
 * Keeps given lines aside until the box is visible: m_pending tells whether the current text
 * stands in m_lines or in the document, and Fill moves it across.
 */
#include "platform/DeferredPlainText.h"

DeferredPlainText::DeferredPlainText(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

void DeferredPlainText::SetLines(const QStringList &lines)
{
    m_lines = lines;
    m_pending = true;
    if (isVisible())
        Fill();
}

QString DeferredPlainText::Text() const
{
    return m_pending ? m_lines.join(u'\n') : toPlainText();
}

void DeferredPlainText::showEvent(QShowEvent *event)
{
    if (m_pending)
        Fill();
    QPlainTextEdit::showEvent(event);
}

void DeferredPlainText::Fill()
{
    m_pending = false;
    setPlainText(m_lines.join(u'\n'));
    m_lines.clear();
}
