#pragma once
#include "platform/TextGuard.h"

#include <QChar>

#include <functional>

class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

// Character filters of the input fields: the one way every editor whose text
// goes into a data file takes text. What the user types, pastes or drops is
// kept only for the characters `allowed` accepts (the others are dropped, the
// caret staying where the kept text puts it), so a separator of the record a
// field is written into never reaches it by either way.
// Every filter also keeps out what the data files cannot hold (their code
// page, CP1252, would store '?' instead): such a character is refused with
// the reason, a message that names it, so that no text is ever stored other
// than as it was typed. The message comes once the editor's own handling of
// the key, paste or drop is over; an editor opened in place in a list is
// neither committed nor closed by it, and is handed the keyboard back after.
// The field's own refusals stay quiet.
using CharacterRule = std::function<bool(QChar)>;

// Any character the data files can hold (a field with no refusals of its own).
bool AnyCharacter(QChar c);

// A line edit: only the user's edits are filtered (a text the program sets,
// such as an item picked from a list, stays whole). `maxLength` > 0 cuts a
// longer edit there.
void FilterTyping(QLineEdit *edit, CharacterRule allowed = AnyCharacter, int maxLength = 0);
// An editable combo box: its line edit, as above.
void FilterTyping(QComboBox *combo, CharacterRule allowed = AnyCharacter, int maxLength = 0);
// A memo: every text that enters it, typed, pasted, dropped or set (line
// breaks are characters too: QChar::ParagraphSeparator); the reason is given
// only for what the user entered.
void FilterTyping(QPlainTextEdit *memo, CharacterRule allowed = AnyCharacter);
void FilterTyping(QTextEdit *memo, CharacterRule allowed = AnyCharacter);
// A list, tree or table whose captions are edited in place: every editor it
// opens, as a line edit above.
void FilterTyping(QAbstractItemView *view, CharacterRule allowed = AnyCharacter);
