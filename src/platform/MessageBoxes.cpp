#include "platform/MessageBoxes.h"
#include "platform/UnattendedMessages.h"

#include <QApplication>

namespace {
MessageResponder &responder()
{
    static MessageResponder r;
    return r;
}

UnattendedNote &unattended()
{
    static UnattendedNote n;
    return n;
}

QMessageBox::Icon toQt(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}
// A break chance (a zero-width space) every few characters of a run longer
// than a line can hold, and after each path separator in it; shorter words
// keep wrapping whole.
QString BreakableLongWords(const QString &text)
{
    constexpr int kLongWord = 40, kPiece = 20;
    QString out;
    out.reserve(text.size() + text.size() / kPiece);
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QStringView word = QStringView(text).mid(i, end - i);
        if (word.size() <= kLongWord) {
            out += word;
        } else {
            int piece = 0;
            for (const QChar c : word) {
                out += c;
                if (c == u'/' || c == u'\\' || ++piece == kPiece) {
                    out += QChar(0x200B);
                    piece = 0;
                }
            }
        }
        for (i = end; i < text.size() && text.at(i).isSpace(); ++i)
            out += text.at(i);
    }
    return out;
}
} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageRecord &record, QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(toQt(record.icon), record.title, BreakableLongWords(record.text),
                                             record.buttons, parent);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

QMessageBox::StandardButton ShowMessage(MsgIcon icon, const QString &text, const QString &title,
                                        QMessageBox::StandardButtons buttons)
{
    const MessageRecord record{icon, text, title, buttons};
    if (unattended()) {
        unattended()(record);
        return UnattendedAnswer(buttons);
    }
    QApplication::beep();
    if (responder())
        return responder()(record);
    const auto answer =
        static_cast<QMessageBox::StandardButton>(MakeMessageBox(record, QApplication::activeWindow())->exec());
    // The session ended while the box was up: its loop ended with no choice.
    return unattended() ? UnattendedAnswer(buttons) : answer;
}

void SetMessageResponder(MessageResponder r)
{
    responder() = std::move(r);
}

void SetUnattendedMessages(UnattendedNote note)
{
    unattended() = std::move(note);
}

QMessageBox::StandardButton UnattendedAnswer(QMessageBox::StandardButtons buttons)
{
    for (const QMessageBox::StandardButton b :
         {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Close, QMessageBox::Abort, QMessageBox::Ignore})
        if (buttons.testFlag(b))
            return b;
    for (int b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1)
        if (buttons.testFlag(QMessageBox::StandardButton(b)))
            return QMessageBox::StandardButton(b);
    return QMessageBox::NoButton;
}
