#include "widgets/TextFilters.h"

#include "app/LanguageTable.h"
#include "platform/Cp1252.h"
#include "platform/MessageBoxes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {
// The characters the data files cannot hold, each once, in the order typed
// (a character beyond the first 65536 stays whole).
void NoteUnstorable(QStringList &refused, QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())
        return; // told with its first half
    const QString whole = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                              ? text.mid(i, 2).toString()
                              : QString(c);
    if (!refused.contains(whole))
        refused.append(whole);
}

void TellUnstorable(const QStringList &refused)
{
    ShowMessage(MsgIcon::Warning, LangText[9953].arg(refused.join(u' ')), LangText[1014]);
}
} // namespace

bool AnyCharacter(QChar)
{
    return true;
}

void FilterTyping(QLineEdit *edit, CharacterRule allowed, int maxLength)
{
    if (!edit || !allowed)
        return;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, allowed, maxLength](const QString &text) {
        const int cursor = edit->cursorPosition();
        QString kept;
        QStringList refused;
        kept.reserve(text.size());
        int keptCursor = 0;
        for (int i = 0; i < text.size(); ++i) {
            if (!allowed(text[i]))
                continue;
            if (!IsCp1252Character(text[i])) {
                NoteUnstorable(refused, text, i);
                continue;
            }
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
        if (!refused.isEmpty()) {
            TellUnstorable(refused);
            edit->setFocus();
        }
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
    QObject::connect(doc, &QTextDocument::contentsChange, memo, [memo, doc, allowed, busy](int from, int, int added) {
        if (*busy || added <= 0)
            return;
        *busy = true;
        // The document's last character is its own end mark, never typed.
        const int end = qMin(from + added, doc->characterCount() - 1);
        QString entered;
        for (int i = from; i < end; ++i)
            entered += doc->characterAt(i);
        QStringList refused;
        QTextCursor cursor(doc);
        for (int i = end - 1; i >= from; --i) {
            const QChar c = doc->characterAt(i);
            // A line break is written as CR LF, which every file holds.
            const bool storable = c == QChar::ParagraphSeparator || c == QChar::LineSeparator || IsCp1252Character(c);
            if (allowed(c) && storable)
                continue;
            if (allowed(c))
                NoteUnstorable(refused, entered, i - from);
            cursor.setPosition(i);
            cursor.setPosition(i + 1, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        *busy = false;
        // Told after the change, and only of what the user entered (found
        // from the end: told in the order typed).
        if (!refused.isEmpty() && memo->hasFocus()) {
            std::reverse(refused.begin(), refused.end());
            QTimer::singleShot(0, memo, [memo, refused] {
                TellUnstorable(refused);
                memo->setFocus();
            });
        }
    });
}
