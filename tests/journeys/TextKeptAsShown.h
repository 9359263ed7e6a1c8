// The hands and the table of the text-kept journeys: a field given text
// every way a person gives it, a character its file cannot hold refused on
// the way and more typed after, then left every way it is left; the file is
// read from disk after each.
#pragma once

#include "JourneyOutputs.h"
#include "JourneySteps.h"

#include "app/LanguageTable.h"
#include "formats/DataFiles.h"
#include "platform/MessageBoxes.h"

#include <QClipboard>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>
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
    BoxAnswerer()
    {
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
    const QPointer<QWidget> working = QApplication::activeWindow();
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
};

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

inline void TryAll(const std::vector<FieldCase> &fields, const std::vector<WayOut> &ways)
{
    int n = 0;
    for (const FieldCase &field : fields)
        for (const WayIn &in : kWaysIn)
            for (const WayOut &out : ways)
                Try(field, in, out, ++n);
}

// The same for the fields of a modal dialog, opened anew by `open` for each
// case; `current` is the dialog while it shows.
template <class Dialog>
inline void TryAllInADialog(const std::function<void()> &open, Dialog *&current, const std::vector<FieldCase> &fields,
                     const std::vector<WayOut> &ways)
{
    int n = 0;
    for (const FieldCase &field : fields)
        for (const WayIn &in : kWaysIn)
            for (const WayOut &out : ways) {
                const bool shown = InModal<Dialog>(open, [&](Dialog *dialog) {
                    current = dialog;
                    Try(field, in, out, ++n);
                    if (current->isVisible())
                        current->reject();
                });
                current = nullptr;
                ASSERT_TRUE(shown);
            }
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
