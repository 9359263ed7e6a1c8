#include "widgets/TextFilters.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

void FilterTyping(QLineEdit *edit, CharacterRule allowed, int maxLength)
{
    if (!edit || !allowed)
        return;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, allowed, maxLength](const QString &text) {
        const int cursor = edit->cursorPosition();
        QString kept;
        kept.reserve(text.size());
        int keptCursor = 0;
        for (int i = 0; i < text.size(); ++i) {
            if (!allowed(text[i]))
                continue;
            kept += text[i];
            if (i < cursor)
                ++keptCursor;
        }
        if (maxLength > 0 && kept.size() > maxLength)
            kept.truncate(maxLength);
        if (kept == text)
            return;
        edit->setText(kept);
        edit->setCursorPosition(qMin(keptCursor, int(kept.size())));
    });
}

void FilterTyping(QComboBox *combo, CharacterRule allowed, int maxLength)
{
    if (combo && combo->lineEdit())
        FilterTyping(combo->lineEdit(), std::move(allowed), maxLength);
}

void FilterTyping(QPlainTextEdit *memo, CharacterRule allowed)
{
    if (!memo || !allowed)
        return;
    auto busy = std::make_shared<bool>(false);
    QTextDocument *doc = memo->document();
    QObject::connect(doc, &QTextDocument::contentsChange, memo, [doc, allowed, busy](int from, int, int added) {
        if (*busy || added <= 0)
            return;
        *busy = true;
        // The document's last character is its own end mark, never typed.
        const int end = qMin(from + added, doc->characterCount() - 1);
        QTextCursor cursor(doc);
        for (int i = end - 1; i >= from; --i) {
            if (allowed(doc->characterAt(i)))
                continue;
            cursor.setPosition(i);
            cursor.setPosition(i + 1, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        *busy = false;
    });
}
