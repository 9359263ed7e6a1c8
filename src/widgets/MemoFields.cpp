/*
 * Carries text between a record field and either kind of Qt text editor, leaving the conversion to
 * the codec functions and sharing one template for both editors.
 */
#include "widgets/MemoFields.h"

#include "formats/RecordCodecs.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
template <typename Edit>
void showField(const QString &field, Edit *edit)
{
    edit->setPlainText(DollarTextToMemo(field));
    // textCursor() returns a copy, so the moved caret takes effect only when it is set back.
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::Start);
    edit->setTextCursor(cursor);
}
} // namespace

QString MemoToDollarText(const QPlainTextEdit *memo)
{
    return MemoToDollarText(QStringView(memo->toPlainText()));
}

QString MemoToDollarText(const QTextEdit *richEdit)
{
    return MemoToDollarText(QStringView(richEdit->toPlainText()));
}

void DollarTextToMemo(const QString &field, QPlainTextEdit *memo)
{
    showField(field, memo);
}

void DollarTextToMemo(const QString &field, QTextEdit *richEdit)
{
    showField(field, richEdit);
}
