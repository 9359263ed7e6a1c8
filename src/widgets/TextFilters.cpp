#include "widgets/TextFilters.h"

#include "app/LanguageTable.h"
#include "platform/Cp1252.h"
#include "platform/MessageBoxes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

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

// The watch kept on each guarded editor: the refusals not told yet, told
// together once the editor's handling of the key, paste or drop is over (for
// a key, once it is released: what the window does on the key's release, such
// as keeping the text, is done first). A box opened from inside the editor
// would take the keyboard from an editor still at work: one opened in place
// would be committed with half a name, closed and deleted under it. While the
// box is up the editor's loss of the keyboard is held back from it and from
// whoever ends an edit on it; it has the keyboard again after.
class EditorGuard : public QObject
{
public:
    // The keys and the keyboard's comings and goings reach `editor` itself
    // or through its focus proxy, when it has one (a combo box's line edit:
    // the box).
    EditorGuard(QWidget *editor, QWidget *dropArea)
        : QObject(editor), m_text(editor), m_editor(editor->focusProxy() ? editor->focusProxy() : editor),
          m_dropArea(dropArea)
    {
        for (QWidget *w : {m_text, m_editor, m_dropArea})
            if (w)
                w->installEventFilter(this);
    }
    ~EditorGuard() override
    {
        // The editor went before the box: what it refused is told all the same.
        if (!m_refused.isEmpty() && !m_telling)
            QTimer::singleShot(0, qApp, [refused = m_refused] { TellRefused(refused); });
    }

    static EditorGuard *Of(QWidget *editor)
    {
        for (QObject *child : editor->children())
            if (auto *guard = dynamic_cast<EditorGuard *>(child))
                return guard;
        return nullptr;
    }

    // Whether what enters the editor now is the user's: typed, pasted or
    // dropped onto it, or entered otherwise while it has the keyboard.
    bool UserEntering() const { return m_editor->hasFocus() || m_keyDown || m_entering; }

    void Refused(const QStringList &refused)
    {
        for (const QString &c : refused)
            if (!m_refused.contains(c))
                m_refused.append(c);
        if (!m_keyDown)
            TellSoon();
        else // first to see the key's release, whoever else takes it
            for (QWidget *w : {m_text, m_editor})
                w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((watched == m_dropArea && type == QEvent::Drop) || (watched == m_editor && type == QEvent::InputMethod)) {
            m_entering = true;
            QTimer::singleShot(0, this, [this] { m_entering = false; });
        }
        if (watched != m_editor && watched != m_text)
            return false;
        switch (type) {
        case QEvent::KeyPress:
            // A key pressed again: the release of the one before went elsewhere.
            if (m_keyDown && !m_refused.isEmpty())
                TellSoon();
            m_keyDown = true;
            break;
        case QEvent::KeyRelease:
            m_keyDown = false;
            if (!m_refused.isEmpty())
                TellSoon();
            break;
        case QEvent::FocusOut:
            if (m_telling)
                return true;
            // Left with the key still down: its release comes elsewhere.
            m_keyDown = false;
            if (!m_refused.isEmpty())
                TellSoon();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void TellRefused(const QStringList &refused)
    {
        ShowMessage(MsgIcon::Warning, LangText[9953].arg(refused.join(u' ')), LangText[1014]);
    }

    void TellSoon()
    {
        if (m_tellQueued || m_telling)
            return;
        m_tellQueued = true;
        QTimer::singleShot(0, qApp, [guard = QPointer<EditorGuard>(this)] { Tell(guard); });
    }

    static void Tell(QPointer<EditorGuard> guard)
    {
        if (!guard)
            return; // told as its editor went
        guard->m_tellQueued = false;
        if (guard->m_refused.isEmpty())
            return;
        const QStringList refused = std::exchange(guard->m_refused, {});
        QPointer<QWidget> editor = guard->m_editor;
        guard->m_telling = true;
        // First of the editor's filters, before a list's that ends the edit.
        for (QWidget *w : {guard->m_text, guard->m_editor})
            w->installEventFilter(guard);
        TellRefused(refused);
        if (!guard)
            return;
        guard->m_telling = false;
        guard->m_keyDown = false; // a key pressed for the box was released there
        if (editor)
            editor->setFocus();
    }

    QWidget *m_text;
    QWidget *m_editor;
    QWidget *m_dropArea;
    QStringList m_refused;
    bool m_keyDown = false;
    bool m_entering = false;
    bool m_tellQueued = false;
    bool m_telling = false;
};

EditorGuard *GuardEditor(QWidget *editor, QWidget *dropArea = nullptr)
{
    SetTextGuard(editor, TextGuard::DataFile);
    if (EditorGuard *guard = EditorGuard::Of(editor))
        return guard;
    return new EditorGuard(editor, dropArea);
}

// Each editor a list opens in place, guarded as it is first shown.
class InPlaceGuard : public QObject
{
public:
    InPlaceGuard(QAbstractItemView *view, CharacterRule allowed) : QObject(view), m_allowed(std::move(allowed))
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
            FilterTyping(line, m_allowed);
        else if (auto *combo = qobject_cast<QComboBox *>(editor))
            FilterTyping(combo, m_allowed);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
            FilterTyping(memo, m_allowed);
        else if (auto *rich = qobject_cast<QTextEdit *>(editor))
            FilterTyping(rich, m_allowed);
        return false;
    }

private:
    CharacterRule m_allowed;
};

void FilterDocument(QWidget *memo, QTextDocument *doc, QWidget *viewport, CharacterRule allowed)
{
    if (!allowed)
        allowed = AnyCharacter;
    EditorGuard *guard = GuardEditor(memo, viewport);
    auto busy = std::make_shared<bool>(false);
    QObject::connect(doc, &QTextDocument::contentsChange, memo, [guard, doc, allowed, busy](int from, int, int added) {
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
        // Told only of what the user entered (found from the end: told in
        // the order typed).
        if (!refused.isEmpty() && guard->UserEntering()) {
            std::reverse(refused.begin(), refused.end());
            guard->Refused(refused);
        }
    });
}
} // namespace

bool AnyCharacter(QChar)
{
    return true;
}

void FilterTyping(QLineEdit *edit, CharacterRule allowed, int maxLength)
{
    if (!edit)
        return;
    if (!allowed)
        allowed = AnyCharacter;
    EditorGuard *guard = GuardEditor(edit);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, guard, allowed, maxLength] {
        // As it stands now: another handler of the same edit may have changed it.
        const QString text = edit->text();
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
        if (kept != text) {
            edit->setText(kept);
            edit->setCursorPosition(qMin(keptCursor, int(kept.size())));
        }
        if (!refused.isEmpty())
            guard->Refused(refused);
    });
}

void FilterTyping(QComboBox *combo, CharacterRule allowed, int maxLength)
{
    if (!combo || !combo->lineEdit())
        return;
    SetTextGuard(combo, TextGuard::DataFile);
    FilterTyping(combo->lineEdit(), std::move(allowed), maxLength);
}

void FilterTyping(QPlainTextEdit *memo, CharacterRule allowed)
{
    if (memo)
        FilterDocument(memo, memo->document(), memo->viewport(), std::move(allowed));
}

void FilterTyping(QTextEdit *memo, CharacterRule allowed)
{
    if (memo)
        FilterDocument(memo, memo->document(), memo->viewport(), std::move(allowed));
}

void FilterTyping(QAbstractItemView *view, CharacterRule allowed)
{
    if (!view)
        return;
    SetTextGuard(view, TextGuard::DataFile);
    new InPlaceGuard(view, allowed ? std::move(allowed) : CharacterRule(AnyCharacter));
}
