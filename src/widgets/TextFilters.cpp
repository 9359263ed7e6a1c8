#include "widgets/TextFilters.h"

#include "app/LanguageTable.h"
#include "platform/Cp1252.h"
#include "platform/MessageBoxes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {
// How many code units the character at `i` takes (2 for the two halves of
// one beyond the first 65536).
qsizetype CharacterLength(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// The events an entry into a field comes with: keys, an input method, the
// mouse (the middle button pastes), a drop, the context menu (its paste).
bool IsEntry(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Drop:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// The characters refused with the reason, each once, in the order entered.
struct Refusals {
    QStringList unstorable; // outside the files' code page
    QStringList separators; // the field's file separates its data with them
    QStringList lineBreaks; // a line break or control character in a one-line field
    bool leadingDot = false; // a name that would begin with "."
    int mostLines = 0;       // the lines a memo takes at most, when an entry would give it more

    bool Any() const
    {
        return !unstorable.isEmpty() || !separators.isEmpty() || !lineBreaks.isEmpty() || leadingDot || mostLines > 0;
    }
    static void Note(QStringList &list, const QString &c)
    {
        if (!list.contains(c))
            list.append(c);
    }
    void Add(const Refusals &other)
    {
        for (const QString &c : other.unstorable)
            Note(unstorable, c);
        for (const QString &c : other.separators)
            Note(separators, c);
        for (const QString &c : other.lineBreaks)
            Note(lineBreaks, c);
        leadingDot = leadingDot || other.leadingDot;
        mostLines = qMax(mostLines, other.mostLines);
    }
    // `names`: the field names a folder or a file (its separators are what
    // such a name cannot hold).
    QString Text(bool names) const
    {
        const auto named = [](const QStringList &list) {
            QStringList names;
            for (const QString &c : list)
                names << VisibleCharacterName(c);
            return names.join(u' ');
        };
        QStringList lines;
        if (!unstorable.isEmpty())
            lines << LangText[9953].arg(named(unstorable));
        if (!separators.isEmpty())
            lines << LangText[names ? 9994 : 9956].arg(named(separators));
        if (!lineBreaks.isEmpty())
            lines << LangText[9957].arg(named(lineBreaks));
        if (leadingDot)
            lines << LangText[9995];
        if (mostLines > 0)
            lines << LangText[9968].arg(mostLines);
        return lines.join(u'\n');
    }
};

// What ends a line, wherever it comes from: the breaks of a copied text
// (LF, CR, the next-line code), the line and paragraph separators an editor
// of rich text gives, the vertical tab and the form feed.
bool BreaksALine(QChar c)
{
    switch (c.unicode()) {
    case u'\n': case u'\r': case u'\v': case u'\f': case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// What a field's rule keeps of `entered`: the characters its shape refuses
// left out; those its file cannot hold noted in `told`. A one-line field
// (`oneLine`) holds no line break and no control character, not even a tab:
// each would split its line of the file or read as damage there. A memo's
// line breaks are its own, written as CR LF: each becomes a paragraph of
// its document, so that a memo read line by line has the lines it shows;
// a tab is kept, as the files hold it; any other control character is
// something no file holds.
QString Screen(const TextRule &rule, QStringView entered, Refusals *told, bool user = true, bool oneLine = false)
{
    const bool separatorsKept = !user && rule.programTextKeepsSeparators;
    QString kept;
    kept.reserve(entered.size());
    for (qsizetype i = 0; i < entered.size();) {
        const qsizetype length = CharacterLength(entered, i);
        const QString c = entered.mid(i, length).toString();
        i += length;
        const QChar first = c[0];
        const bool memoBreak = first == QChar::ParagraphSeparator || first == QChar::LineSeparator || first == u'\n'
                               || first == u'\r';
        const bool control = length == 1 && first.category() == QChar::Other_Control;
        if (length == 1 && !separatorsKept && rule.separator(first))
            Refusals::Note(told->separators, c);
        else if (oneLine && length == 1 && (control || BreaksALine(first)))
            Refusals::Note(told->lineBreaks, c);
        else if (!rule.allowed(first))
            continue; // the field's own shape: quietly
        else if (length == 1 && memoBreak)
            kept += QChar(QChar::ParagraphSeparator); // a memo's line break: one kind, its own paragraph
        else if (length == 1 && (first == u'\t' || (!control && IsCp1252Character(first))))
            kept += c;
        else
            Refusals::Note(told->unstorable, c);
    }
    return kept;
}

// The part of `now` that differs from `before`: from `from`, `oldLength`
// characters of `before` became `newLength` of `now`.
struct Change {
    qsizetype from = 0, oldLength = 0, newLength = 0;
};

Change ChangeBetween(QStringView before, QStringView now)
{
    const qsizetype shorter = qMin(before.size(), now.size());
    qsizetype start = 0;
    while (start < shorter && before[start] == now[start])
        ++start;
    qsizetype end = 0;
    while (end < shorter - start && before[before.size() - 1 - end] == now[now.size() - 1 - end])
        ++end;
    // Never between the two halves of one character.
    if (start > 0 && now[start - 1].isHighSurrogate())
        --start;
    return {start, before.size() - start - end, now.size() - start - end};
}

// The text an entry into a line edit brings, as far as its event tells:
// a paste's (by its keys, the context menu or the middle button) is the
// clipboard's or the selection's, a drop's its data's, an input method's
// its commit, a key's its own. None for an event that brings no text.
std::optional<QString> EntryText(QEvent *event)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste))
            return clipboard->text();
        return key->text();
    }
    case QEvent::ContextMenu:
        return clipboard->text();
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton && clipboard->supportsSelection())
            return clipboard->text(QClipboard::Selection);
        return std::nullopt;
    case QEvent::Drop:
        if (const QMimeData *data = static_cast<QDropEvent *>(event)->mimeData())
            return data->text();
        return std::nullopt;
    case QEvent::InputMethod:
        return static_cast<QInputMethodEvent *>(event)->commitString();
    default:
        return std::nullopt;
    }
}

// A cell copied from a spreadsheet comes with a line break at its end (LF,
// CR LF or CR): a one-line field leaves that one break out, when `entry`
// (the text that came in) is one line and that break. The break is the one
// line break within the change the entry made to `now`; true when it was
// left out of `now`, and `change` with it.
bool LeaveOutTrailingBreak(const std::optional<QString> &entry, QString &now, Change &change)
{
    if (!entry || entry->isEmpty())
        return false;
    const qsizetype breakLength = entry->endsWith(QLatin1String("\r\n")) ? 2 : BreaksALine(entry->back()) ? 1 : 0;
    if (breakLength == 0 || (breakLength == 1 && entry->back() != u'\n' && entry->back() != u'\r'))
        return false;
    const QStringView line = QStringView(*entry).chopped(breakLength);
    if (std::any_of(line.begin(), line.end(), BreaksALine))
        return false; // a text of several lines
    // Where the break stands in the field's text: the entry's one break,
    // or its CR alone when the field's length cut the LF off.
    const QStringView cellBreak = QStringView(*entry).right(breakLength);
    const qsizetype end = change.from + change.newLength;
    qsizetype at = -1, length = 0;
    for (qsizetype i = change.from; i < end; ++i) {
        if (!BreaksALine(now[i]))
            continue;
        // A memo's document holds the break as a paragraph.
        if (at >= 0 || (now[i] != cellBreak[0] && now[i] != QChar::ParagraphSeparator))
            return false;
        at = i;
        length = 1;
        if (breakLength == 2 && now[i] == cellBreak[0] && i + 1 < end && now[i + 1] == cellBreak[1])
            length = 2, ++i;
    }
    if (at < 0)
        return false;
    now.remove(at, length);
    change.newLength -= length;
    return true;
}

// What a one-line field keeps of a text that comes in whole (a drop): the
// text without the one line break that ends a cell copied from a
// spreadsheet (see above), composed.
QString WholeEntry(const QString &text, bool oneLine)
{
    QString entry = text;
    if (oneLine && !entry.isEmpty()) {
        const qsizetype breakLength = entry.endsWith(QLatin1String("\r\n")) ? 2
                                      : entry.back() == u'\n' || entry.back() == u'\r' ? 1
                                                                                      : 0;
        const QStringView line = QStringView(entry).chopped(breakLength);
        if (breakLength > 0 && std::none_of(line.begin(), line.end(), BreaksALine))
            entry.chop(breakLength);
    }
    return entry.normalized(QString::NormalizationForm_C);
}

// A drag over a field that refuses its text, and its drop: the field says
// no to the drop itself, so that the drag's source is never told the text
// moved (it would delete it) and nothing changes anywhere. While the drag
// is over the field it is offered as a copy at most; at the drop it is
// ignored. True when the event is dealt with here.
bool RefuseDrag(QEvent *event)
{
    if (event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
        return true;
    }
    auto *move = static_cast<QDragMoveEvent *>(event);
    if (move->possibleActions() & Qt::CopyAction) {
        move->setDropAction(Qt::CopyAction);
        move->accept();
    } else {
        move->ignore();
    }
    return true;
}

bool IsDrag(QEvent::Type type)
{
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

// What came in, composed: an accent entered after its letter (a combining
// mark) is one character with it. The change then reaches back to the letter.
QString Entered(QStringView now, Change &change)
{
    if (change.newLength > 0 && change.from > 0 && now[change.from].isMark()) {
        --change.from;
        ++change.oldLength;
        ++change.newLength;
    }
    return now.mid(change.from, change.newLength).toString().normalized(QString::NormalizationForm_C);
}

// The watch kept on each field: its rule, what it showed before the change
// that comes, the refusals not told yet and who follows its edits.
class FieldGuard : public QObject
{
public:
    // The notice is shown beside `anchor` (a combo box for its line edit).
    explicit FieldGuard(QWidget *field)
        : QObject(field), m_anchor(field->focusProxy() ? field->focusProxy() : field), m_window(field->window())
    {
        if (auto *combo = qobject_cast<QComboBox *>(field->parentWidget());
            combo && static_cast<QWidget *>(combo->lineEdit()) == field)
            m_anchor = combo;
    }
    ~FieldGuard() override
    {
        // The field went before the notice (an editor of a list closed):
        // what it refused is told all the same, beside its window, unless
        // the window went too (the notice goes with it).
        if (m_pending.Any())
            QTimer::singleShot(0, qApp, [text = m_pending.Text(m_rule.namesAFile), window = m_window] {
                if (window && window->isVisible())
                    Tell(text, window);
            });
    }

    template <class Field>
    static FieldGuard *Of(Field *field)
    {
        for (QObject *child : field->children())
            if (auto *guard = dynamic_cast<FieldGuard *>(child))
                return guard;
        return nullptr;
    }

    void SetRule(TextRule rule, int maxLength)
    {
        m_rule = std::move(rule);
        if (!m_rule.allowed)
            m_rule.allowed = AnyCharacter;
        if (!m_rule.separator)
            m_rule.separator = NoCharacter;
        m_maxLength = maxLength;
        m_filtering = true;
    }
    virtual void AddFollower(std::function<void()> edited) { m_followers.push_back(std::move(edited)); }

protected:
    // What the field would refuse of `text` dropped on it whole, as it
    // refuses an entry; `atStart`: it would begin the field's text.
    Refusals DropRefusals(const QString &text, bool oneLine, bool atStart, const QString &before) const
    {
        Refusals told;
        if (!m_filtering)
            return told;
        const QString kept = Screen(m_rule, WholeEntry(text, oneLine), &told, true, oneLine);
        told.leadingDot = m_rule.namesAFile && atStart && !before.startsWith(u'.') && kept.startsWith(u'.');
        return told;
    }

    // A drag's events over the field (see RefuseDrag); true when refused.
    bool JudgeDrag(QEvent *event, const Refusals &told)
    {
        if (!told.Any())
            return false;
        if (event->type() == QEvent::Drop)
            Refused(told);
        return RefuseDrag(event);
    }

    // The user changed the text from `before` to what the field now shows:
    // the filter first, then the followers.
    void UserChanged(const QString &before, const QString &after)
    {
        if (after == before)
            return;
        for (const auto &follow : m_followers)
            follow();
    }

    void Refused(const Refusals &told)
    {
        m_pending.Add(told);
        if (m_tellQueued)
            return;
        m_tellQueued = true;
        // Once the key, paste or drop is over.
        QTimer::singleShot(0, this, [this] {
            m_tellQueued = false;
            const QString text = std::exchange(m_pending, {}).Text(m_rule.namesAFile);
            if (!text.isEmpty())
                Tell(text, m_anchor);
        });
    }

public:
    TextRule m_rule;
    int m_maxLength = 0;
    bool m_filtering = false;

private:
    static void Tell(const QString &text, QWidget *anchor)
    {
        ShowNotice(MsgIcon::Warning, text, LangText[1014], anchor);
    }

    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_window;
    std::vector<std::function<void()>> m_followers;
    Refusals m_pending;
    bool m_tellQueued = false;
};

// A line edit: its user's edits come as textEdited, before textChanged.
class LineGuard : public FieldGuard
{
public:
    explicit LineGuard(QLineEdit *edit) : FieldGuard(edit), m_edit(edit), m_shown(edit->text())
    {
        // The text as the field shows it (a change made within the user's
        // edit is followed by the edit's own, late, signal).
        connect(edit, &QLineEdit::textChanged, this, [this] { m_shown = m_edit->text(); });
        connect(edit, &QLineEdit::textEdited, this, [this] { Edited(); });
        edit->installEventFilter(this);
    }

    static LineGuard *For(QLineEdit *edit)
    {
        auto *guard = dynamic_cast<LineGuard *>(Of(edit));
        return guard ? guard : new LineGuard(edit);
    }

    // After the edit's other handlers connected before it (one that puts the
    // text in upper case), so that it finds the text as the field keeps it.
    void AddFollower(std::function<void()> edited) override
    {
        connect(m_edit, &QLineEdit::textEdited, this, [this, edited = std::move(edited)] {
            if (!m_refusedNow)
                edited();
        });
    }

protected:
    // Caret and selection as each entry begins, for a refusal to put back.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (IsDrag(event->type()) && !m_edit->isReadOnly()) {
            const auto *drag = static_cast<QDropEvent *>(event);
            const QString text = drag->mimeData() ? drag->mimeData()->text() : QString();
            const bool atStart = m_edit->cursorPositionAt(drag->position().toPoint()) == 0;
            if (!text.isEmpty() && JudgeDrag(event, DropRefusals(text, true, atStart, m_edit->text())))
                return true;
        }
        if (IsEntry(event->type())) {
            m_before = {m_edit->text(), m_edit->cursorPosition(), m_edit->selectionStart(),
                        int(m_edit->selectedText().size())};
            m_entry = EntryText(event);
        }
        return false;
    }

private:
    void Edited()
    {
        m_refusedNow = false;
        const QString before = m_shown;
        const QString shown = m_edit->text();
        if (m_filtering) {
            QString now = shown;
            Change change = ChangeBetween(before, now);
            LeaveOutTrailingBreak(std::exchange(m_entry, std::nullopt), now, change);
            Refusals told;
            const QString kept = Screen(m_rule, Entered(now, change), &told, true, true);
            // A name that would begin with "." (hidden, or "." and "..",
            // which lead out of its folder).
            told.leadingDot = m_rule.namesAFile && !before.startsWith(u'.')
                              && QString(now).replace(change.from, change.newLength, kept).startsWith(u'.');
            if (told.Any()) {
                // Refused whole: the field keeps what it showed.
                m_edit->setText(before);
                if (m_before.text != before)
                    m_edit->setCursorPosition(int(change.from + change.oldLength));
                else if (m_before.selectionStart >= 0) // the caret at its end, as it was
                    m_edit->setSelection(m_before.cursor == m_before.selectionStart
                                             ? m_before.selectionStart + m_before.selectionLength
                                             : m_before.selectionStart,
                                         m_before.cursor == m_before.selectionStart ? -m_before.selectionLength
                                                                                    : m_before.selectionLength);
                else
                    m_edit->setCursorPosition(m_before.cursor);
                m_refusedNow = true;
                Refused(told);
                return;
            }
            QString text = now;
            text.replace(change.from, change.newLength, kept);
            const qsizetype cursor = change.from + kept.size();
            if (m_maxLength > 0 && text.size() > m_maxLength)
                text.truncate(m_maxLength);
            if (text != shown) {
                m_edit->setText(text);
                m_edit->setCursorPosition(int(qMin(cursor, text.size())));
            }
        }
    }

    QLineEdit *m_edit;
    QString m_shown;
    struct {
        QString text;
        int cursor = 0, selectionStart = -1, selectionLength = 0;
    } m_before;
    bool m_refusedNow = false; // the edit under way was refused whole
    std::optional<QString> m_entry; // the text the entry under way brings
};

// A memo: every change of its document, the user's told apart from the
// program's by the undo history (a text the program sets, or clears, is
// put in with the history off; whatever the user enters is recorded).
class DocumentGuard : public FieldGuard
{
public:
    template <class Memo>
    explicit DocumentGuard(Memo *memo)
        : FieldGuard(memo), m_doc(memo->document()), m_shown(m_doc->toRawText()),
          m_caret([memo] { return memo->textCursor(); }),
          m_setCaret([memo](const QTextCursor &c) { memo->setTextCursor(c); }),
          m_readOnly([memo] { return memo->isReadOnly(); })
    {
        connect(m_doc, &QTextDocument::contentsChange, this, [this] { Changed(); });
        memo->installEventFilter(this);
        memo->viewport()->installEventFilter(this);
    }

    template <class Memo>
    static DocumentGuard *For(Memo *memo)
    {
        auto *guard = dynamic_cast<DocumentGuard *>(Of(memo));
        return guard ? guard : new DocumentGuard(memo);
    }

protected:
    // Caret and selection as each entry begins, for a refusal to put back.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (IsDrag(event->type()) && !m_readOnly()) {
            const auto *drag = static_cast<QDropEvent *>(event);
            const QString text = drag->mimeData() ? drag->mimeData()->text() : QString();
            if (!text.isEmpty() && JudgeDrag(event, DropRefusals(text, m_rule.oneLine, false, m_shown)))
                return true;
        }
        if (IsEntry(event->type())) {
            const QTextCursor caret = m_caret();
            m_before = {m_shown, caret.anchor(), caret.position()};
            m_entry = EntryText(event);
        }
        return false;
    }

private:
    void Changed()
    {
        if (m_busy)
            return;
        const QString before = m_shown;
        const bool user = m_doc->isUndoRedoEnabled();
        const QString now = m_doc->toRawText();
        const std::optional<QString> entry = std::exchange(m_entry, std::nullopt);
        if (m_filtering) {
            // A memo whose file keeps one line takes what the user enters as
            // a line edit does.
            const bool oneLine = user && m_rule.oneLine;
            Change change = ChangeBetween(before, now);
            const qsizetype end = change.from + change.newLength; // where the entry ends in the document
            QString screened = now;
            if (oneLine)
                LeaveOutTrailingBreak(entry, screened, change);
            Refusals told;
            QString replacement = Screen(m_rule, Entered(screened, change), &told, user, oneLine);
            if (user && !told.Any() && m_rule.mostLines > 0) {
                // An entry that adds lines beyond the memo's last one.
                const auto lines = [](QStringView text) { return text.count(QChar(QChar::ParagraphSeparator)) + 1; };
                const qsizetype after = lines(QString(now.left(change.from) + replacement + now.mid(end)));
                if (after > m_rule.mostLines && after > lines(before))
                    told.mostLines = m_rule.mostLines;
            }
            if (told.Any() && user)
                replacement = before.mid(change.from, change.oldLength); // refused whole
            if (replacement != QStringView(now).mid(change.from, end - change.from)) {
                m_busy = true;
                QTextCursor cursor(m_doc);
                // One step of the undo history with the entry it mends.
                if (user)
                    cursor.joinPreviousEditBlock();
                cursor.setPosition(int(change.from));
                cursor.setPosition(int(end), QTextCursor::KeepAnchor);
                cursor.insertText(replacement);
                if (user)
                    cursor.endEditBlock();
                m_busy = false;
            }
            if (told.Any() && user) {
                if (m_before.text == before && m_doc->toRawText() == before) {
                    QTextCursor caret(m_doc);
                    caret.setPosition(m_before.anchor);
                    caret.setPosition(m_before.position, QTextCursor::KeepAnchor);
                    m_setCaret(caret);
                }
                Refused(told);
            }
        }
        m_shown = m_doc->toRawText();
        if (user)
            UserChanged(before, m_shown);
    }

    QTextDocument *m_doc;
    QString m_shown;
    std::function<QTextCursor()> m_caret;
    std::function<void(const QTextCursor &)> m_setCaret;
    std::function<bool()> m_readOnly;
    struct {
        QString text;
        int anchor = 0, position = 0;
    } m_before;
    bool m_busy = false;
    std::optional<QString> m_entry; // the text the entry under way brings
};

// Each editor a list opens in place, guarded as it is first shown.
class InPlaceGuard : public QObject
{
public:
    InPlaceGuard(QAbstractItemView *view, TextRule rule) : QObject(view), m_rule(std::move(rule))
    {
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ChildPolished)
            return false;
        auto *editor = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
        // Each editor once (it may be polished again).
        if (!editor || editor->property("inPlaceGuarded").toBool())
            return false;
        editor->setProperty("inPlaceGuarded", true);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            FilterTyping(line, m_rule);
        else if (auto *combo = qobject_cast<QComboBox *>(editor))
            FilterTyping(combo, m_rule);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
            FilterTyping(memo, m_rule);
        else if (auto *rich = qobject_cast<QTextEdit *>(editor))
            FilterTyping(rich, m_rule);
        return false;
    }

private:
    TextRule m_rule;
};
} // namespace

bool AnyCharacter(QChar)
{
    return true;
}

bool NoCharacter(QChar)
{
    return false;
}

TextRule Separators(const QString &separators)
{
    return TextRule(AnyCharacter, separators);
}

TextRule SeparatorsOfTheUser(const QString &separators)
{
    TextRule rule = Separators(separators);
    rule.programTextKeepsSeparators = true;
    return rule;
}

TextRule SeparatorsRefusedBy(CharacterRule takes)
{
    return TextRule(AnyCharacter, [takes = std::move(takes)](QChar c) { return !takes(c); });
}

TextRule OneLine(TextRule rule)
{
    rule.oneLine = true;
    return rule;
}

TextRule MostLines(int most, TextRule rule)
{
    rule.mostLines = most;
    return rule;
}

TextRule NameOfAFile(const QString &refused, CharacterRule shape)
{
    return NameOfAFile(CharacterRule([refused](QChar c) { return refused.contains(c); }), std::move(shape));
}

TextRule NameOfAFile(CharacterRule refused, CharacterRule shape)
{
    // A control character (a tab, a pasted line break) names nothing either.
    TextRule rule(std::move(shape), CharacterRule([refused = std::move(refused)](QChar c) {
                      return refused(c) || c.category() == QChar::Other_Control;
                  }));
    rule.namesAFile = true;
    return rule;
}

QString VisibleCharacterName(const QString &character)
{
    const char32_t code = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                                : char32_t(character.isEmpty() ? 0 : character[0].unicode());
    switch (QChar::category(code)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return character;
    default:
        // Spaces, marks on their own, format and control characters.
        return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    }
}

void FilterTyping(QLineEdit *edit, TextRule rule, int maxLength)
{
    if (!edit)
        return;
    SetTextGuard(edit, TextGuard::DataFile);
    LineGuard::For(edit)->SetRule(std::move(rule), maxLength);
}

void FilterTyping(QComboBox *combo, TextRule rule, int maxLength)
{
    if (!combo || !combo->lineEdit())
        return;
    SetTextGuard(combo, TextGuard::DataFile);
    FilterTyping(combo->lineEdit(), std::move(rule), maxLength);
}

void FilterTyping(QPlainTextEdit *memo, TextRule rule)
{
    if (!memo)
        return;
    SetTextGuard(memo, TextGuard::DataFile);
    DocumentGuard::For(memo)->SetRule(std::move(rule), 0);
}

void FilterTyping(QTextEdit *memo, TextRule rule)
{
    if (!memo)
        return;
    SetTextGuard(memo, TextGuard::DataFile);
    DocumentGuard::For(memo)->SetRule(std::move(rule), 0);
}

void FilterTypingAs(QTextEdit *memo, QWidget *field)
{
    const FieldGuard *own = field ? FieldGuard::Of(field) : nullptr;
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && !own)
        own = FieldGuard::Of(combo->lineEdit());
    if (own && own->m_filtering)
        FilterTyping(memo, own->m_rule);
    else
        FilterTyping(memo);
}

void FilterTyping(QAbstractItemView *view, TextRule rule)
{
    if (!view)
        return;
    SetTextGuard(view, TextGuard::DataFile);
    new InPlaceGuard(view, std::move(rule));
}

void OnTextEdited(QLineEdit *edit, std::function<void()> edited)
{
    if (edit && edited)
        LineGuard::For(edit)->AddFollower(std::move(edited));
}

void OnTextEdited(QComboBox *combo, std::function<void()> edited)
{
    if (combo)
        OnTextEdited(combo->lineEdit(), std::move(edited));
}

void OnTextEdited(QPlainTextEdit *memo, std::function<void()> edited)
{
    if (memo && edited)
        DocumentGuard::For(memo)->AddFollower(std::move(edited));
}

void OnTextEdited(QTextEdit *memo, std::function<void()> edited)
{
    if (memo && edited)
        DocumentGuard::For(memo)->AddFollower(std::move(edited));
}
