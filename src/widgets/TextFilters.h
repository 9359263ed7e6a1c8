#pragma once
#include "platform/TextGuard.h"

#include <QChar>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

// Character filters of the input fields: the one way every editor whose text
// goes into a data file takes text, whatever way it comes in: typed, pasted
// (Ctrl+V, Shift+Insert, the middle button, the context menu), dropped, or
// given by an input method.
//
// The text that comes in is composed first (NFC): an accent entered as a
// letter and a combining mark is the one accented letter the files hold.
// Then two kinds of refusal:
// - what the field's file cannot hold there: a character outside the files'
//   code page (CP1252, which would store '?'), a control character other
//   than a memo's tab, or one of the field's `separators` (the characters its
//   file separates what it holds with, such as the fields of a record). A
//   one-line field (a line edit, a combo box, a caption edited in place)
//   takes one line: a line break of any kind (LF, CR, the line and paragraph
//   separators, a vertical tab) or a tab is what it cannot hold, but for
//   the one line break that ends a cell copied from a spreadsheet, which is
//   left out. What the user enters with such a character
//   in it is refused whole: the field keeps what it showed before, and a
//   notice names the characters (an invisible one by its code) and why. The
//   notice leaves the keyboard in the field, so typing goes on there;
// - the field's own shape (`allowed`: the digits of a number, the letters of
//   a date): any other character is left out quietly, as a key the field
//   does not take.
// Text the program puts in a field is never refused; what the files cannot
// hold is left out of it.
using CharacterRule = std::function<bool(QChar)>;

// Any character the data files can hold (a field with no refusals of its own).
bool AnyCharacter(QChar c);

// What a field takes (see above): `allowed` its shape, `separator` the
// characters its file separates what it holds with.
bool NoCharacter(QChar c);
struct TextRule {
    CharacterRule allowed = AnyCharacter;
    CharacterRule separator = NoCharacter;
    // The separators are refused from the user only: the file holds them
    // where the program puts them (a text read from it), so such a text
    // keeps them whole and goes back to the file as it came.
    bool programTextKeepsSeparators = false;
    // The field's text names a folder or a file: its separators are the
    // characters such a name cannot hold, and it never begins with ".";
    // the notice says so.
    bool namesAFile = false;
    // A memo whose file keeps one line of it takes one line from the user,
    // as a line edit does (a line edit always does).
    bool oneLine = false;
    // A memo whose file keeps at most this many lines of it (0: any): what
    // the user enters that would give it more is refused whole, with the
    // notice, as a character it cannot hold is.
    int mostLines = 0;

    TextRule() = default;
    template <class Rule, std::enable_if_t<std::is_invocable_r_v<bool, Rule, QChar>, int> = 0>
    TextRule(Rule rule) // NOLINT: a character rule is a text rule
        : allowed(std::move(rule))
    {
    }
    template <class Rule, std::enable_if_t<std::is_invocable_r_v<bool, Rule, QChar>, int> = 0>
    TextRule(Rule rule, CharacterRule separatorRule) : allowed(std::move(rule)), separator(std::move(separatorRule))
    {
    }
    template <class Rule, std::enable_if_t<std::is_invocable_r_v<bool, Rule, QChar>, int> = 0>
    TextRule(Rule rule, const QString &separators)
        : allowed(std::move(rule)), separator([separators](QChar c) { return separators.contains(c); })
    {
    }
};

// A field that takes any character its file can hold but `separators`.
TextRule Separators(const QString &separators);
// The same for a field whose file holds `separators` in what the program
// puts in it, though the user may not enter them.
TextRule SeparatorsOfTheUser(const QString &separators);
// The same for a field whose rule `takes` refuses only such separators.
TextRule SeparatorsRefusedBy(CharacterRule takes);
// The same rule for a memo whose file keeps one line of it.
TextRule OneLine(TextRule rule = {});
// The same rule for a memo whose file keeps at most `most` lines of it.
TextRule MostLines(int most, TextRule rule = {});
// A line edit whose text names a folder or a file: `refused` (the characters
// a name cannot hold), the control characters and a leading "." are refused
// with the notice, like everything else the files cannot hold; `shape` as
// above.
TextRule NameOfAFile(const QString &refused, CharacterRule shape = AnyCharacter);
// The same with the refused characters told by a rule.
TextRule NameOfAFile(CharacterRule refused, CharacterRule shape);

// A line edit: only the user's edits are filtered (a text the program sets,
// such as an item picked from a list, stays whole). `maxLength` > 0 cuts a
// longer edit there.
void FilterTyping(QLineEdit *edit, TextRule rule = {}, int maxLength = 0);
// An editable combo box: its line edit, as above.
void FilterTyping(QComboBox *combo, TextRule rule = {}, int maxLength = 0);
// A memo (line breaks are characters too: QChar::ParagraphSeparator).
void FilterTyping(QPlainTextEdit *memo, TextRule rule = {});
void FilterTyping(QTextEdit *memo, TextRule rule = {});
// A memo whose text is composed for `field`, to be handed to it whole: it
// takes what that field takes.
void FilterTypingAs(QTextEdit *memo, QWidget *field);
// A list, tree or table whose captions are edited in place: every editor it
// opens, as a line edit above.
void FilterTyping(QAbstractItemView *view, TextRule rule = {});

// `edited` runs after each change the user makes to a field's text, however
// it came in and once the filter above has had its say; never for a text the
// program puts in the field. What a window keeps of a field follows it here,
// not on a key or on leaving the field: so no way out of the field (another
// row chosen, a button, the window closed, a box in between) leaves the kept
// text behind what the field shows.
void OnTextEdited(QLineEdit *edit, std::function<void()> edited);
void OnTextEdited(QComboBox *combo, std::function<void()> edited);
void OnTextEdited(QPlainTextEdit *memo, std::function<void()> edited);
void OnTextEdited(QTextEdit *memo, std::function<void()> edited);

// How the notice names a refused character: itself when it shows, else its
// code ("U+200B"), so that a zero-width or other invisible one is seen.
QString VisibleCharacterName(const QString &character);
