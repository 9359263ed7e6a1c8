#pragma once
#include <QChar>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// Character filters of the input fields. What the user types, pastes or
// drops is kept only for the characters `allowed` accepts (the others are
// dropped, the caret staying where the kept text puts it), so a separator of
// the record a field is written into never reaches it by either way.
using CharacterRule = std::function<bool(QChar)>;

// A line edit: only the user's edits are filtered (a text the program sets,
// such as an item picked from a list, stays whole). `maxLength` > 0 cuts a
// longer edit there.
void FilterTyping(QLineEdit *edit, CharacterRule allowed, int maxLength = 0);
// An editable combo box: its line edit, as above.
void FilterTyping(QComboBox *combo, CharacterRule allowed, int maxLength = 0);
// A memo: every text that enters it, typed, pasted or set (line breaks are
// characters too: QChar::ParagraphSeparator).
void FilterTyping(QPlainTextEdit *memo, CharacterRule allowed);
