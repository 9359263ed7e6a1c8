#pragma once
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// A modal question for an access key: the text, a field that shows "*" for
// every character typed, and an accept and a cancel button. Tests answer it
// through a responder instead of showing it, as they answer message boxes.
struct KeyPromptRecord {
    QString text;
    QString title;
};

// The key typed, or nothing when the user cancelled.
std::optional<QString> AskForKey(QWidget *parent, const KeyPromptRecord &question, const QString &acceptText,
                                 const QString &cancelText, int maxLength);

// Tests: every prompt is handed to the responder and never shown; an empty
// function restores the real prompt.
using KeyPromptResponder = std::function<std::optional<QString>(const KeyPromptRecord &)>;
void SetKeyPromptResponder(KeyPromptResponder responder);
