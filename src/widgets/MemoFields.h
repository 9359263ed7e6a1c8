#pragma once
#include <QString>

class QPlainTextEdit;
class QTextEdit;

// A memo's lines in one record field and back (see MemoToDollarText and
// DollarTextToMemo in RecordCodecs.h). Reading a field replaces the memo's
// text and puts the caret at the start with nothing selected.
QString MemoToDollarText(const QPlainTextEdit *memo);
QString MemoToDollarText(const QTextEdit *richEdit);
void DollarTextToMemo(const QString &field, QPlainTextEdit *memo);
void DollarTextToMemo(const QString &field, QTextEdit *richEdit);
