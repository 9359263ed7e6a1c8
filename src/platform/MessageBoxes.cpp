#include "platform/MessageBoxes.h"

#include <QApplication>

namespace {
MessageResponder &responder()
{
    static MessageResponder r;
    return r;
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
} // namespace

QMessageBox::StandardButton ShowMessage(MsgIcon icon, const QString &text, const QString &title,
                                        QMessageBox::StandardButtons buttons)
{
    QApplication::beep();
    if (responder())
        return responder()(MessageRecord{icon, text, title, buttons});
    QMessageBox box(toQt(icon), title, text, buttons, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void SetMessageResponder(MessageResponder r)
{
    responder() = std::move(r);
}
