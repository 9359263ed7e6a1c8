/*
 * Asks the user for a key and hands back what was typed. AskForKey first looks at the function
 * that SetKeyPromptResponder stored; when one is set, it answers and no widget is built. Otherwise
 * the dialog runs its own event loop inside the call, so the caller waits until the user accepts
 * or cancels.
 */
#include "platform/KeyPrompt.h"

#include "platform/DimmedDialog.h"
#include "platform/TextGuard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Being local to the function, the static is built on first use, so a responder can be set however
// early.
KeyPromptResponder &responder()
{
    static KeyPromptResponder r;
    return r;
}
} // namespace

std::optional<QString> AskForKey(QWidget *parent, const KeyPromptRecord &question, const QString &acceptText,
                                 const QString &cancelText, int maxLength)
{
    QApplication::beep();
    if (responder())
        return responder()(question);
    DimmedDialog dialog(parent ? parent : QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("KeyPrompt"));
    dialog.setWindowTitle(question.title);
    auto *text = new QLabel(question.text, &dialog);
    text->setWordWrap(true);
    text->setMinimumWidth(320);
    auto *field = new QLineEdit(&dialog);
    field->setObjectName(QStringLiteral("Edit_Clave"));
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(maxLength);
    TakesAnyText(field); // kept as its hash
    auto *accept = new QPushButton(acceptText, &dialog);
    accept->setObjectName(QStringLiteral("Btn_AceptarClave"));
    accept->setDefault(true);
    auto *cancel = new QPushButton(cancelText, &dialog);
    cancel->setObjectName(QStringLiteral("Btn_CancelarClave"));
    // Without this, focusing the cancel button would make it the default in place of accept.
    cancel->setAutoDefault(false);
    QObject::connect(accept, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(field);
    layout->addLayout(buttons);
    field->setFocus();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const QString key = field->text();
    dialog.hide();
    // The window under the prompt comes back on top now, before whatever
    // the caller shows next (a box would otherwise end up beneath it).
    QCoreApplication::processEvents();
    if (!accepted)
        return std::nullopt;
    // Accepting an empty field gives an empty string, which callers can tell from the nullopt of a
    // cancel.
    return key;
}

void SetKeyPromptResponder(KeyPromptResponder r)
{
    responder() = std::move(r);
}
