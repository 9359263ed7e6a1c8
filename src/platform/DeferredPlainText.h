#pragma once
#include <QPlainTextEdit>
#include <QStringList>

// A read-only text box the program fills with many lines while it is
// hidden: the lines are kept as given and laid out into the box's document
// only when it is first shown (laying out tens of thousands of lines costs
// as much as reading them, and a box nobody opens never needs it). Shown,
// it holds exactly the lines given, joined by line breaks.
class DeferredPlainText : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DeferredPlainText(QWidget *parent = nullptr);

    // Replaces the text by these lines: at once when the box is visible,
    // else when it is next shown.
    void SetLines(const QStringList &lines);
    // The text the box shows, or will show once shown.
    QString Text() const;
    bool Pending() const { return m_pending; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Fill();

    QStringList m_lines;
    bool m_pending = false;
};
