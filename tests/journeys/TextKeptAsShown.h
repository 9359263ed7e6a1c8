// The hands and the table of the text-kept journeys: a field given text
// every way a person gives it, a character its file cannot hold refused on
// the way and more typed after, then left every way it is left; the file is
// read from disk after each. Then each field given each hostile value (line
// breaks, control characters, the files' separators and tags, blanks
// alone): its file, read again, holds what the field shows, or the save was
// refused with the file as it was.
#pragma once

#include "JourneyOutputs.h"
#include "JourneySteps.h"

#include "app/LanguageTable.h"
#include "formats/DataFiles.h"
#include "formats/RecordCodecs.h"
#include "platform/Cp1252.h"
#include "platform/MessageBoxes.h"

#include <QClipboard>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace journey {
// ---------------------------------------------------------------- the hands

// Where keys go in a field, and where the pointer pastes and drops.
inline QWidget *InputOf(QWidget *field)
{
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->lineEdit();
    return field;
}

inline QWidget *AreaOf(QWidget *field)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        return memo->viewport();
    if (auto *rich = qobject_cast<QTextEdit *>(field))
        return rich->viewport();
    return InputOf(field);
}

inline QString TextOf(QWidget *field)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        return memo->toPlainText();
    if (auto *rich = qobject_cast<QTextEdit *>(field))
        return rich->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->currentText();
    return static_cast<QLineEdit *>(field)->text();
}

// Keys as a keyboard that has them gives them, one character at a time.
inline void TypeKeys(QWidget *field, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, InputOf(field), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

struct WayIn {
    const char *name;
    std::function<void(QWidget *field, const QString &text)> enter;
};

inline const WayIn kWaysIn[] = {
    {"typed", TypeKeys},
    {"Ctrl+V",
     [](QWidget *field, const QString &text) {
         QApplication::clipboard()->setText(text);
         QTest::keyClick(InputOf(field), Qt::Key_V, Qt::ControlModifier);
     }},
    {"Shift+Insert",
     [](QWidget *field, const QString &text) {
         QApplication::clipboard()->setText(text);
         QTest::keyClick(InputOf(field), Qt::Key_Insert, Qt::ShiftModifier);
     }},
    {"middle button",
     [](QWidget *field, const QString &text) {
         QApplication::clipboard()->setText(text, QClipboard::Selection);
         Click(AreaOf(field), Qt::MiddleButton);
     }},
    {"dropped", [](QWidget *field, const QString &text) { DropText(AreaOf(field), text); }},
};

// The answer the next box that offers it gets, instead of its "Yes": a
// window closed on purpose without its changes answers "No".
inline QMessageBox::StandardButton &NextBoxAnswer()
{
    static QMessageBox::StandardButton answer = QMessageBox::NoButton;
    return answer;
}

// A window closed as a person closes it to let its changes go: asked
// whether to keep them, "No".
inline void CloseDropping(QWidget *window)
{
    NextBoxAnswer() = QMessageBox::No;
    window->close();
    NextBoxAnswer() = QMessageBox::NoButton;
}

// Answers each modal box that comes as a person does, with its "Yes" (keep
// the changes) or its "OK"; the notices beside a field need no answer.
class BoxAnswerer
{
public:
    // The answerer at work, whose boxes a case counts.
    static BoxAnswerer *&Current()
    {
        static BoxAnswerer *current = nullptr;
        return current;
    }
    ~BoxAnswerer()
    {
        if (Current() == this)
            Current() = nullptr;
    }
    BoxAnswerer()
    {
        Current() = this;
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            QAbstractButton *button = box->button(NextBoxAnswer());
            if (button)
                NextBoxAnswer() = QMessageBox::NoButton;
            else
                button = box->button(QMessageBox::Yes);
            if (!button)
                button = box->button(QMessageBox::Ok);
            if (!button)
                button = box->buttons().value(0);
            asked << box->text();
            if (button)
                button->click();
        });
        m_poll.start();
    }
    QStringList asked;

private:
    QTimer m_poll;
};

// A message box coming while the field is being worked in (the program
// telling something): it takes the keyboard, and gives it back when answered.
// A person goes on once the window worked in has the keyboard again: keys
// sent before then reach a window that is not yet active, where moving the
// focus leaves no field.
inline void BoxInBetween()
{
    const QPointer<QWidget> working = WindowWorkedIn();
    const auto answered = std::make_shared<bool>(false);
    QTimer::singleShot(0, [answered] {
        ShowMessage(MsgIcon::Information, QStringLiteral("Aviso"), LangText[1014]);
        *answered = true;
    });
    ASSERT_EVENTUALLY(*answered, 30000);
    if (working)
        ASSERT_EVENTUALLY(!working || working->isActiveWindow(), 30000);
}

// ---------------------------------------------------------------- the table

// A field of a window: how it is brought up for typing, what a text it
// takes whole looks like, and what its file holds of it now.
struct FieldCase {
    const char *name;
    std::function<QWidget *()> open;
    std::function<QString()> stored;
    std::function<QString(int n)> marker = [](int n) { return QStringLiteral("Ñota %1").arg(n); };
    QString more = QStringLiteral(" y más"); // typed after a refusal
    bool room = true; // false: the marker fills the field (nothing more goes in)
    // What its file gives back of a text the field shows, where that is not
    // the text itself: a memo kept in a "$"-field comes back as such a field
    // reads (its ends trimmed), which is the default for a memo.
    std::function<QString(const QString &shown)> asKept = {};
    // false: a field whose file is found by the marker it was given (a new
    // rival's folder), where a value without it cannot be looked for.
    bool hostile = true;
};

// A memo's text as a "$"-field gives it back.
inline QString AsDollarText(const QString &shown)
{
    return DollarTextToMemo(MemoToDollarText(shown));
}

// A memo whose file keeps its lines as they are.
inline QString AsShown(const QString &shown)
{
    return shown;
}

// A text kept without the blanks at its ends (a web address, a name that
// names a folder).
inline QString AsTrimmed(const QString &shown)
{
    return shown.trimmed();
}

// A field of a shape of its own (digits, a short name, a key): the marker
// fills it as the shape wants, nothing more goes in, and nothing the files
// cannot hold gets past the shape to be told.
inline FieldCase Shaped(FieldCase c, std::function<QString(int)> marker)
{
    c.marker = std::move(marker);
    c.more.clear();
    c.room = false;
    return c;
}

// One way a field is left; `keeps` false for a way that drops the window's
// changes on purpose (a dialog closed without its "Aceptar").
struct WayOut {
    const char *name;
    std::function<void()> leave;
    bool keeps = true;
};

// The ways a dialog is left: another of its pages shown, then its
// "Aceptar"; its "Aceptar"; a message box in between, then "Aceptar";
// closed without it (its changes let go, when it asks about them).
inline std::vector<WayOut> DialogWaysOut(const char *another, const std::function<void()> &show,
                                  const std::function<void()> &accept, const std::function<void()> &close)
{
    return {
        {another,
         [show, accept] {
             show();
             accept();
         }},
        {"Aceptar", accept},
        {"a message box in between",
         [accept] {
             BoxInBetween();
             accept();
         }},
        {"the window closed", close, false},
    };
}

// The field given text by the way in: a text it takes whole, then a
// character no file holds (refused, with the notice), then more typed;
// left by the way out; its file read. Returns the case number used.
inline void Try(const FieldCase &field, const WayIn &in, const WayOut &out, int n)
{
    SCOPED_TRACE(std::string(field.name) + ", " + in.name + ", " + out.name);
    QWidget *w = field.open();
    ASSERT_NE(w, nullptr);

    if (QLatin1String(in.name) == QLatin1String("dropped") && !AreaOf(w)->acceptDrops())
        return; // a person drops only where the field takes drops
    const QString before = field.stored();
    QTest::keyClick(InputOf(w), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(InputOf(w), Qt::Key_Delete);
    in.enter(w, field.marker(n));
    const QString entered = TextOf(w);
    EXPECT_TRUE(entered.contains(field.marker(n))) << "takes " << entered.toStdString();
    if (field.room) {
        in.enter(w, QString::fromUtf8("ğ"));
        ASSERT_EVENTUALLY(w->window()->findChild<QMessageBox *>(QStringLiteral("Notice")), 5000);
        QMessageBox *notice = w->window()->findChild<QMessageBox *>(QStringLiteral("Notice"));
        EXPECT_EQ(notice->text(), LangText[9953].arg(QString::fromUtf8("ğ")));
        EXPECT_EQ(TextOf(w), entered) << "refused: the field keeps what it showed";
        EXPECT_FALSE(notice->isActiveWindow()) << "the notice leaves the keyboard in the field";
        QWidget *focus = w->window()->focusWidget();
        EXPECT_TRUE(focus == w || focus == InputOf(w)) << (focus ? focus->objectName().toStdString() : "none");
        TypeKeys(w, field.more);
        notice->close();
    }
    const QString shown = TextOf(w);
    out.leave();
    QCoreApplication::processEvents();
    EXPECT_EQ(field.stored(), out.keeps ? shown : before);
}

// ---------------------------------------------------------------- hostile values

// What a person may put in a field that no line of a file holds as it
// stands: a line break inside and at the end (LF, CR LF: a cell copied from
// a spreadsheet), a CR, the line separator, a vertical tab, the separators
// the files' records use (";" between fields, "$" between a memo's lines,
// "&", "::" before a team's or a group's name, "[n]" before a player's
// name), a leading "#", blanks alone, and a section tag of each file. Each
// but the last two is made of the text the field takes (`marker`) and the
// hostile part.
struct Hostile {
    std::string name;
    std::function<QString(const QString &marker)> text;
    bool whole = false; // no marker in it: a field of a shape of its own takes nothing of it
};

inline std::vector<Hostile> HostileValues()
{
    const auto around = [](const QString &inside) {
        return [inside](const QString &marker) { return marker + inside + QStringLiteral("bis"); };
    };
    std::vector<Hostile> values = {
        {"a line break inside", around(QStringLiteral("\n"))},
        {"a line break at the end", [](const QString &marker) { return marker + u'\n'; }},
        {"CR LF at the end", [](const QString &marker) { return marker + QStringLiteral("\r\n"); }},
        {"a CR", around(QStringLiteral("\r"))},
        {"U+2028", around(QString(QChar(0x2028)))},
        {"a vertical tab", around(QStringLiteral("\v"))},
        {"a leading \"#\"", [](const QString &marker) { return u'#' + marker; }},
        {"blanks alone", [](const QString &) { return QStringLiteral("   "); }, true},
    };
    for (const char *separator : {";", "$", "&", "::", "[9]"})
        values.push_back({std::string("\"") + separator + "\" inside", around(QLatin1String(separator))});
    for (const char *tag : {"#DIAPOSITIVAS#", "#DEPORTISTAS#", "#EVENTOS REGISTRADOS#"})
        values.push_back({std::string("the tag ") + tag, [tag](const QString &) { return QString::fromLatin1(tag); }, true});
    return values;
}

// The field given a text it takes, then a hostile value over it by a way
// in that pastes or drops, then left by a way out that keeps it: its file,
// read again, holds what the field shows; or the save was refused, with a
// box, and the file holds what it held before. A one-line field never
// shows a line break.
inline void TryHostile(const FieldCase &field, const Hostile &value, const WayIn &in, const WayOut &out, int n)
{
    SCOPED_TRACE(std::string(field.name) + ": " + value.name + ", " + in.name + ", " + out.name);
    QWidget *w = field.open();
    ASSERT_NE(w, nullptr);
    const WayIn &way = QLatin1String(in.name) == QLatin1String("dropped") && !AreaOf(w)->acceptDrops() ? kWaysIn[1] : in;
    const QString before = field.stored();
    BoxAnswerer *answers = BoxAnswerer::Current();
    const qsizetype told = answers ? answers->asked.size() : 0;
    QTest::keyClick(InputOf(w), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(InputOf(w), Qt::Key_Delete);
    const QString marker = field.marker(n);
    TypeKeys(w, marker);
    QTest::keyClick(InputOf(w), Qt::Key_A, Qt::ControlModifier);
    way.enter(w, value.text(marker));
    QCoreApplication::processEvents();
    for (QMessageBox *notice : w->window()->findChildren<QMessageBox *>(QStringLiteral("Notice")))
        notice->close();
    const QString shown = TextOf(w);
    const bool memo = qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w);
    if (!memo)
        for (const QChar c : shown)
            EXPECT_FALSE(c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                << "a one-line field shows " << shown.toStdString();
    out.leave();
    QCoreApplication::processEvents();
    if (qEnvironmentVariableIsSet("B1DEBUG") && answers)
        for (qsizetype i = told; i < answers->asked.size(); ++i)
            qWarning() << "B1DEBUG" << value.name.c_str() << shown << answers->asked[i];
    const QString stored = field.stored();
    const QString kept = field.asKept ? field.asKept(shown) : memo ? AsDollarText(shown) : shown;
    if (stored == kept)
        return;
    EXPECT_EQ(stored, before) << "kept neither what it shows (" << kept.toStdString() << ") nor what it held";
    EXPECT_TRUE(answers && answers->asked.size() > told) << "a save refused is told";
}

// Each field given each hostile value, by the ways in that paste or drop
// and the ways out that keep, in turn.
inline void TryHostileValues(const std::vector<FieldCase> &fields, const std::vector<WayOut> &ways,
                             const std::function<void(const std::function<void()> &)> &around)
{
    std::vector<const WayOut *> keeping;
    for (const WayOut &out : ways)
        if (out.keeps)
            keeping.push_back(&out);
    if (keeping.empty())
        return;
    // Numbered apart from the other cases, so that no text repeats one of
    // theirs.
    int n = 1000;
    for (const FieldCase &field : fields)
        for (const Hostile &value : HostileValues()) {
            if (!field.hostile || (value.whole && !field.room))
                continue;
            const WayIn &in = kWaysIn[1 + n % (std::size(kWaysIn) - 1)];
            const WayOut &out = *keeping[size_t(n) % keeping.size()];
            ++n;
            around([&, n] { TryHostile(field, value, in, out, n); });
        }
}

inline void TryAll(const std::vector<FieldCase> &fields, const std::vector<WayOut> &ways)
{
    int n = 0;
    for (const FieldCase &field : fields)
        for (const WayIn &in : kWaysIn)
            for (const WayOut &out : ways)
                Try(field, in, out, ++n);
    TryHostileValues(fields, ways, [](const std::function<void()> &one) { one(); });
}

// The same for the fields of a modal dialog, opened anew by `open` for each
// case; `current` is the dialog while it shows.
template <class Dialog>
inline void TryAllInADialog(const std::function<void()> &open, Dialog *&current, const std::vector<FieldCase> &fields,
                     const std::vector<WayOut> &ways)
{
    int n = 0;
    const auto inTheDialog = [&](const std::function<void()> &one) {
        const bool shown = InModal<Dialog>(open, [&](Dialog *dialog) {
            current = dialog;
            one();
            if (current->isVisible())
                current->reject();
        });
        current = nullptr;
        ASSERT_TRUE(shown);
    };
    for (const FieldCase &field : fields)
        for (const WayIn &in : kWaysIn)
            for (const WayOut &out : ways)
                inTheDialog([&] { Try(field, in, out, ++n); });
    TryHostileValues(fields, ways, inTheDialog);
}
// ---------------------------------------------------------------- every character

// Every character of the files' code page a key can give, in its order.
inline QString CodePageCharacters()
{
    QString all;
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        const QString c = FromCp1252(QByteArray(1, char(byte)));
        if (c.size() == 1 && IsCp1252Character(c[0]) && c[0].category() != QChar::Other_Control)
            all += c;
    }
    return all;
}

// A field that shapes its text (upper case, a key) given every character of
// the code page, `length` at a time (what the field holds), each time left
// by `out`, a way that keeps: its file, read again, holds what the field
// showed, or the save was refused with a box and the file holds what it
// held; a character the field does not take is refused as it is typed. In
// `around` (a dialog opened anew for each, or nothing).
inline void TryEveryCharacter(const FieldCase &field, const WayOut &out, int length,
                              const std::function<void(const std::function<void()> &)> &around)
{
    const QString all = CodePageCharacters();
    for (qsizetype i = 0; i < all.size(); i += length) {
        const QString typed = all.mid(i, length);
        around([&] {
            SCOPED_TRACE(std::string(field.name) + ": " + typed.toStdString());
            QWidget *w = field.open();
            ASSERT_NE(w, nullptr);
            const QString before = field.stored();
            BoxAnswerer *answers = BoxAnswerer::Current();
            const qsizetype told = answers ? answers->asked.size() : 0;
            QTest::keyClick(InputOf(w), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(InputOf(w), Qt::Key_Delete);
            TypeKeys(w, typed);
            QCoreApplication::processEvents();
            for (QMessageBox *notice : w->window()->findChildren<QMessageBox *>(QStringLiteral("Notice")))
                notice->close();
            const QString shown = TextOf(w);
            for (const QChar c : shown)
                EXPECT_TRUE(IsCp1252Character(c)) << "shows " << shown.toStdString();
            if (shown.isEmpty())
                return; // nothing of it taken: refused as typed
            out.leave();
            QCoreApplication::processEvents();
            const QString stored = field.stored();
            if (stored == shown)
                return;
            EXPECT_EQ(stored, before) << "kept neither what it shows (" << shown.toStdString() << ") nor what it held";
            EXPECT_TRUE(answers && answers->asked.size() > told) << "a save refused is told";
        });
    }
}

// The same for the fields of a modal dialog, opened anew by `open` for each
// case; `current` is the dialog while it shows.
template <class Dialog>
inline void TryEveryCharacterInADialog(const std::function<void()> &open, Dialog *&current, const FieldCase &field,
                                       const WayOut &out, int length)
{
    TryEveryCharacter(field, out, length, [&](const std::function<void()> &one) {
        const bool shown = InModal<Dialog>(open, [&](Dialog *dialog) {
            current = dialog;
            one();
            if (current->isVisible())
                current->reject();
        });
        current = nullptr;
        ASSERT_TRUE(shown);
    });
}

// ---------------------------------------------------------------- the files

// The lines of the section `tag` of an analysis record on disk.
inline QStringList RecordSection(const Club &club, const QString &tag)
{
    QStringList lines;
    if (!ReadEncryptedTextFile(club.Record(), &lines))
        return {};
    const int at = lines.indexOf(tag);
    QStringList section;
    for (int i = at + 1; at >= 0 && i < lines.size() && !lines[i].startsWith(u'#'); ++i)
        section << lines[i];
    return section;
}

// A ";"-field of the record line of `section` that starts with `start`.
inline QString RecordField(const Club &club, const QString &section, const QString &start, int field)
{
    for (const QString &line : RecordSection(club, section))
        if (line.startsWith(start))
            return line.split(u';').value(field);
    return QStringLiteral("(none)");
}

// The cases of `fields` named in `which`, in their order: a table run in
// parts, each on a program of its own.
inline std::vector<FieldCase> Chosen(const std::vector<FieldCase> &fields, const QStringList &which)
{
    std::vector<FieldCase> chosen;
    for (const FieldCase &f : fields)
        if (which.contains(QLatin1String(f.name)))
            chosen.push_back(f);
    return chosen;
}

// The own team's competition types "Liga" and "Copa", each added by "+" in
// the teams dialog, named and kept with "Aceptar".
inline void AddTwoCompetitionTypes()
{
    for (const QString name : {QStringLiteral("Liga"), QStringLiteral("Copa")}) {
        const bool shown = InModal<TFormSujetos>([] { Click(Form2->Btn_Aplic_Equipo2); }, [&](TFormSujetos *dialog) {
            Click(dialog->Btn_EquipoPropio);
            Click(dialog->Btn_MasCompetic);
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr) << "the new type's name is open for typing";
            editor->selectAll();
            QTest::keyClicks(editor, name);
            Key(editor, Qt::Key_Return);
            Click(dialog->BitBtnAceptarS);
        });
        ASSERT_TRUE(shown);
    }
}

} // namespace journey
