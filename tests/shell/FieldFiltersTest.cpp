// The one text filter of the fields whose text goes into a data file, on a
// real window system (the middle button pastes the X selection there): every
// way text comes in is judged alike, what the field refuses is refused whole
// with a notice naming it, and what keeps the field's text follows every
// change the user makes, never the program's.
#include "TestSupport.h"

#include "app/LanguageTable.h"
#include "widgets/TextFilters.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include <xcb/xcb.h>

namespace {
// A field of each kind the windows make, with what a window keeps of it.
struct Field {
    QString kind;
    QWidget *widget = nullptr;
    QWidget *input = nullptr;    // where keys and an input method's text go
    QWidget *dropArea = nullptr; // where drops and the middle button land
    std::function<QString()> text;
    std::function<void(const QString &)> set; // as the program sets it
    QString kept;                             // what the window keeps
    int edits = 0;                            // how often it was told of an edit
};

class Fields
{
public:
    explicit Fields(const TextRule &rule)
    {
        window.setLayout(new QVBoxLayout);
        auto *line = new QLineEdit;
        add("line edit", line, line, line, [line] { return line->text(); }, [line](const QString &t) { line->setText(t); });
        FilterTyping(line, rule);
        OnTextEdited(line, follower(0));
        auto *combo = new QComboBox;
        combo->setEditable(true);
        add("combo box", combo, combo->lineEdit(), combo->lineEdit(), [combo] { return combo->currentText(); },
            [combo](const QString &t) { combo->setEditText(t); });
        FilterTyping(combo, rule);
        OnTextEdited(combo, follower(1));
        auto *memo = new QPlainTextEdit;
        add("memo", memo, memo, memo->viewport(), [memo] { return memo->toPlainText(); },
            [memo](const QString &t) { memo->setPlainText(t); });
        FilterTyping(memo, rule);
        OnTextEdited(memo, follower(2));
        auto *rich = new QTextEdit;
        rich->setAcceptRichText(false);
        add("rich memo", rich, rich, rich->viewport(), [rich] { return rich->toPlainText(); },
            [rich](const QString &t) { rich->setPlainText(t); });
        FilterTyping(rich, rule);
        OnTextEdited(rich, follower(3));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    std::vector<Field> all;

private:
    void add(const char *kind, QWidget *widget, QWidget *input, QWidget *dropArea, std::function<QString()> text,
             std::function<void(const QString &)> set)
    {
        window.layout()->addWidget(widget);
        all.push_back({QString::fromLatin1(kind), widget, input, dropArea, std::move(text), std::move(set), {}, 0});
    }
    std::function<void()> follower(size_t i)
    {
        return [this, i] {
            all[i].kept = all[i].text();
            ++all[i].edits;
        };
    }
};

// Each way text comes in: by itself a key at a time, or as one entry.
struct WayIn {
    const char *name;
    bool keyByKey;
    std::function<void(Field &, const QString &)> enter;
};

void SendDrag(QWidget *area, const QString &text)
{
    DropText(area, text, QPoint(3, 3));
}

const WayIn kWaysIn[] = {
    {"typed", true,
     [](Field &f, const QString &text) {
         for (const QChar c : text)
             QTest::sendKeyEvent(QTest::Click, f.input, Qt::Key_unknown, QString(c), Qt::NoModifier);
     }},
    {"Ctrl+V", false,
     [](Field &f, const QString &text) {
         QApplication::clipboard()->setText(text);
         QTest::keyClick(f.input, Qt::Key_V, Qt::ControlModifier);
     }},
    {"Shift+Insert", false,
     [](Field &f, const QString &text) {
         QApplication::clipboard()->setText(text);
         QTest::keyClick(f.input, Qt::Key_Insert, Qt::ShiftModifier);
     }},
    {"middle button", false,
     [](Field &f, const QString &text) {
         QApplication::clipboard()->setText(text, QClipboard::Selection);
         QTest::mouseClick(f.dropArea, Qt::MiddleButton, {}, QPoint(3, 3));
     }},
    {"dropped", false, [](Field &f, const QString &text) { SendDrag(f.dropArea, text); }},
    {"input method", false,
     [](Field &f, const QString &text) {
         QInputMethodEvent commit(QString(), {});
         commit.setCommitString(text);
         QCoreApplication::sendEvent(f.input, &commit);
     }},
};

// Whether `now` is `before` with `inserted` put in at some place.
bool IsWith(const QString &now, const QString &before, const QString &inserted)
{
    for (qsizetype at = 0; at <= before.size(); ++at)
        if (before.left(at) + inserted + before.mid(at) == now)
            return true;
    return false;
}

QString Told(const QStringList &unstorable, const QStringList &separators)
{
    QStringList lines;
    if (!unstorable.isEmpty())
        lines << LangText[9953].arg(unstorable.join(u' '));
    if (!separators.isEmpty())
        lines << LangText[9956].arg(separators.join(u' '));
    return lines.join(u'\n');
}

// The window the X server gives the keys to, asked after every request this
// program sent before the question (a round trip on its own connection).
WId XKeyboardWindow()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return 0;
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const WId focus = reply ? reply->focus : 0;
    std::free(reply);
    return focus;
}
} // namespace

// Each case on an X server of its own (below).
TEST(FieldFilters, EveryWayInIsJudgedAlikeAndKeptAsShown)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_FieldFiltersChild.EveryWayInIsJudgedAlikeAndKeptAsShown");
}

TEST(FieldFilters, AFieldsOwnShapeLeavesOtherCharactersOutQuietly)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_FieldFiltersChild.AFieldsOwnShapeLeavesOtherCharactersOutQuietly");
}

TEST(FieldFilters, TypingGoesOnInTheFieldWhileTheNoticeShows)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_FieldFiltersChild.TypingGoesOnInTheFieldWhileTheNoticeShows");
}

// Every kind of field by every way in: what fits comes in whole (an accent
// typed or pasted as a letter and a combining mark as the one letter the
// files hold); what holds a character the files or the field's file cannot
// take is refused whole, the field keeping what it showed, with one notice
// naming it (an invisible character by its code); typed a key at a time,
// only the refused key goes. What the window keeps is always what the field
// shows.
TEST(DISABLED_FieldFiltersChild, EveryWayInIsJudgedAlikeAndKeptAsShown)
{
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    ASSERT_TRUE(QApplication::clipboard()->supportsSelection()) << "the X selection, for the middle button";
    Fields fields(Separators(QStringLiteral(";$")));
    const QString zeroWidth(QChar(0x200B));
    const struct {
        QString entered;
        QString keyByKey; // what comes in when it is typed
        QString told;     // the notice; none when it all fits
    } cases[] = {
        {QString::fromUtf8("Çalar"), QString::fromUtf8("Çalar"), {}},
        {QString::fromUtf8("ğlar"), QStringLiteral("lar"), Told({QString::fromUtf8("ğ")}, {})},
        {QStringLiteral("2;1 tras falta $10"), QStringLiteral("21 tras falta 10"), Told({}, {";", "$"})},
        {QString::fromUtf8("Jose\u0301"), QString::fromUtf8("José"), {}},
        {QStringLiteral("a") + zeroWidth + QStringLiteral("b"), QStringLiteral("ab"), Told({"U+200B"}, {})},
        {QString::fromUtf8("Łódź;"), QString::fromUtf8("ód"), Told({QString::fromUtf8("Ł"), QString::fromUtf8("ź")}, {";"})},
    };
    for (Field &field : fields.all) {
        for (const WayIn &way : kWaysIn) {
            for (const auto &c : cases) {
                SCOPED_TRACE((field.kind + ", " + way.name + ": " + c.entered).toStdString());
                field.set(QString());
                field.input->setFocus();
                QTest::keyClicks(field.input, QStringLiteral("Ok"));
                ASSERT_EQ(field.kept, QStringLiteral("Ok"));
                ScriptedMessages boxes;
                way.enter(field, c.entered);
                QCoreApplication::processEvents();
                const QString shown = field.text();
                const QString in = way.keyByKey ? c.keyByKey : c.told.isEmpty() ? c.keyByKey : QString();
                EXPECT_TRUE(IsWith(shown, QStringLiteral("Ok"), in)) << "shows " << shown.toStdString();
                EXPECT_EQ(field.kept, shown) << "what the window keeps is what the field shows";
                ASSERT_EQ(boxes.asked.size(), c.told.isEmpty() ? 0 : 1);
                if (!c.told.isEmpty())
                    EXPECT_EQ(boxes.asked[0].text, c.told);
            }
        }
        // A text the program puts in is neither refused nor followed.
        const int edits = field.edits;
        ScriptedMessages boxes;
        field.set(QStringLiteral("2;1"));
        QCoreApplication::processEvents();
        EXPECT_EQ(field.edits, edits) << field.kind.toStdString();
        EXPECT_TRUE(boxes.asked.isEmpty()) << field.kind.toStdString();
    }
}

// A field's own shape (here: digits) is kept quietly, whatever the way in.
TEST(DISABLED_FieldFiltersChild, AFieldsOwnShapeLeavesOtherCharactersOutQuietly)
{
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    Fields fields([](QChar c) { return c.isDigit(); });
    for (Field &field : fields.all)
        for (const WayIn &way : kWaysIn) {
            SCOPED_TRACE((field.kind + ", " + way.name).toStdString());
            field.set(QString());
            ScriptedMessages boxes;
            way.enter(field, QStringLiteral("12a3"));
            QCoreApplication::processEvents();
            EXPECT_EQ(field.text(), QStringLiteral("123"));
            EXPECT_EQ(field.kept, QStringLiteral("123"));
            EXPECT_TRUE(boxes.asked.isEmpty());
        }
}

// The notice of a refusal leaves the keyboard in the field: what is typed
// on while it shows goes into the field, none of it into the notice.
TEST(DISABLED_FieldFiltersChild, TypingGoesOnInTheFieldWhileTheNoticeShows)
{
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    for (const bool memo : {false, true}) {
        SCOPED_TRACE(memo ? "memo" : "line edit");
        Fields fields(TextRule{});
        Field &field = fields.all[memo ? 2 : 0];
        field.input->setFocus();
        ASSERT_EVENTUALLY(field.input->hasFocus(), 5000);
        QTest::keyClicks(field.input, QString::fromUtf8("Ça"));
        QTest::sendKeyEvent(QTest::Click, field.input, Qt::Key_unknown, QString::fromUtf8("ğ"), Qt::NoModifier);
        // The notice comes, and stays beside the field.
        QMessageBox *notice = nullptr;
        ASSERT_EVENTUALLY((notice = fields.window.findChild<QMessageBox *>(QStringLiteral("Notice"))) && notice->isVisible(),
                          5000);
        EXPECT_EQ(notice->text(), LangText[9953].arg(QString::fromUtf8("ğ")));
        // Shown and drawn, whatever the program and the window system do on
        // showing it done: the X server gives the keys to the field's window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(notice));
        QCoreApplication::processEvents();
        EXPECT_EQ(XKeyboardWindow(), fields.window.winId()) << "the notice takes no keyboard";
        EXPECT_TRUE(fields.window.isActiveWindow());
        EXPECT_FALSE(notice->isActiveWindow());
        // Typed on as the window system delivers keys: to the focus.
        ASSERT_EQ(QApplication::focusWidget(), field.input);
        for (const QChar c : QStringLiteral("lar Kupa"))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        EXPECT_EQ(field.text(), QString::fromUtf8("Çalar Kupa"));
        EXPECT_EQ(field.kept, QString::fromUtf8("Çalar Kupa"));
        EXPECT_TRUE(notice->isVisible()) << "until its button closes it";
        QTest::mouseClick(notice->button(QMessageBox::Ok), Qt::LeftButton);
        ASSERT_EVENTUALLY(!fields.window.findChild<QMessageBox *>(QStringLiteral("Notice")), 5000);
        EXPECT_EQ(field.text(), QString::fromUtf8("Çalar Kupa"));
    }
}

TEST(FieldFilters, AOneLineFieldTakesOneLine)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_FieldFiltersChild.AOneLineFieldTakesOneLine");
}

// A one-line field (a line edit, a combo box) takes one line by every way
// in: a line break of any kind, a tab or another control character is
// refused whole with the notice that names it; the one line break that ends
// a cell copied from a spreadsheet (LF, or CR LF) is left out quietly,
// wherever the cell goes in. A memo keeps its line breaks and a tab, and
// refuses the other control characters as what the files cannot hold.
TEST(DISABLED_FieldFiltersChild, AOneLineFieldTakesOneLine)
{
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    Fields fields(Separators(QStringLiteral(";")));
    const auto oneLine = [](const QStringList &names) { return LangText[9957].arg(names.join(u' ')); };
    const struct {
        QString entered;
        QString oneLineKept; // what a one-line field takes; empty: refused
        QString told;        // its notice
        QString memoKept;    // what a memo takes; empty: refused
        QString memoTold;
    } cases[] = {
        {"Juan Carlos\n", "Juan Carlos", {}, "Juan Carlos\n", {}},
        {"Juan Carlos\r\n", "Juan Carlos", {}, "Juan Carlos\n", {}},
        {"Juan\nCarlos", {}, oneLine({"U+000A"}), "Juan\nCarlos", {}},
        {"Juan\rCarlos", {}, oneLine({"U+000D"}), "Juan\nCarlos", {}},
        {"Juan Carlos\n\n", {}, oneLine({"U+000A"}), "Juan Carlos\n\n", {}},
        {"\nJuan", {}, oneLine({"U+000A"}), "\nJuan", {}},
        {QString::fromUtf8("Juan\u2028Carlos"), {}, oneLine({"U+2028"}), "Juan\nCarlos", {}},
        {QString::fromUtf8("Juan\u2029Carlos"), {}, oneLine({"U+2029"}), "Juan\nCarlos", {}},
        {"Juan\vCarlos", {}, oneLine({"U+000B"}), {}, LangText[9953].arg("U+000B")},
        {"Juan\tCarlos", {}, oneLine({"U+0009"}), "Juan\tCarlos", {}},
        {"Juan\x01;", {}, LangText[9956].arg(";") + u'\n' + oneLine({"U+0001"}), {},
         LangText[9953].arg("U+0001") + u'\n' + LangText[9956].arg(";")},
    };
    for (Field &field : fields.all) {
        const bool memo = field.kind.contains(u"memo");
        for (const WayIn &way : kWaysIn) {
            if (way.keyByKey)
                continue; // no key gives a line break or a control character to a line
            for (const auto &c : cases) {
                SCOPED_TRACE((field.kind + ", " + way.name + ": " + c.entered).toStdString());
                field.set(QString());
                field.input->setFocus();
                QTest::keyClicks(field.input, QStringLiteral("Ok"));
                ScriptedMessages boxes;
                way.enter(field, c.entered);
                QCoreApplication::processEvents();
                const QString kept = memo ? c.memoKept : c.oneLineKept;
                const QString told = memo ? c.memoTold : c.told;
                const QString shown = field.text();
                EXPECT_TRUE(IsWith(shown, QStringLiteral("Ok"), kept)) << "shows " << shown.toStdString();
                EXPECT_EQ(field.kept, shown) << "what the window keeps is what the field shows";
                ASSERT_EQ(boxes.asked.size(), told.isEmpty() ? 0 : 1);
                if (!told.isEmpty())
                    EXPECT_EQ(boxes.asked[0].text, told);
            }
        }
    }
    // A cell pasted where the text before the caret ends as the cell does:
    // the break at the cell's end is the one left out.
    Field &line = fields.all[0];
    line.set(QString());
    line.input->setFocus();
    QTest::keyClicks(line.input, QStringLiteral("Ok"));
    QTest::keyClick(line.input, Qt::Key_Home);
    QApplication::clipboard()->setText(QStringLiteral("O\n"));
    QTest::keyClick(line.input, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(line.text(), QStringLiteral("OOk"));
    EXPECT_EQ(line.kept, QStringLiteral("OOk"));
}

// How a refused character is named: as it shows, else by its code.
TEST(FieldFilters, AnInvisibleCharacterIsNamedByItsCode)
{
    const struct {
        QString character;
        QString name;
    } cases[] = {
        {QString::fromUtf8("ğ"), QString::fromUtf8("ğ")},
        {QStringLiteral(";"), QStringLiteral(";")},
        {QString(QChar(0x200B)), QStringLiteral("U+200B")}, // zero-width space
        {QString(QChar(0x200D)), QStringLiteral("U+200D")}, // zero-width joiner
        {QString(QChar(0x0301)), QStringLiteral("U+0301")}, // an accent with no letter
        {QString(QChar(0x2028)), QStringLiteral("U+2028")},
        {QString::fromUtf8("😀"), QString::fromUtf8("😀")},
        {QString(QChar(0xE000)), QStringLiteral("U+E000")}, // private use
    };
    for (const auto &c : cases)
        EXPECT_EQ(VisibleCharacterName(c.character), c.name) << c.name.toStdString();
}

// A text dragged onto a field that refuses it is refused by the drop
// itself: the drag's source is never told the text moved, so it keeps it.
// Two lines of a memo dragged by the pointer onto a one-line field leave
// both fields as they were, with the notice; a text from another program,
// offered as a move, is refused before it is taken; a text the field takes
// still comes in by a drop.
TEST(FieldFilters, ARefusedDropLeavesItsSourceAsItWas)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_FieldFiltersChild.ARefusedDropLeavesItsSourceAsItWas");
}

// On a window system that drags (the offscreen one never starts a drag).
TEST(DISABLED_FieldFiltersChild, ARefusedDropLeavesItsSourceAsItWas)
{
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *memo = new QPlainTextEdit;
    auto *line = new QLineEdit;
    auto *oneLineMemo = new QTextEdit;
    oneLineMemo->setAcceptRichText(false);
    for (QWidget *w : {static_cast<QWidget *>(memo), static_cast<QWidget *>(line), static_cast<QWidget *>(oneLineMemo)})
        layout->addWidget(w);
    FilterTyping(memo);
    FilterTyping(line);
    FilterTyping(oneLineMemo, OneLine());
    const QString notes = QStringLiteral("Primera línea\nSegunda línea");
    const QString web = QStringLiteral("www.club.es");
    memo->setPlainText(notes);
    line->setText(web);
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWindow *handle = window.windowHandle();

    {
        SCOPED_TRACE("both lines of the memo dragged by the pointer onto the line edit");
        ScriptedMessages boxes;
        memo->selectAll();
        QTextCursor inside = memo->textCursor();
        inside.setPosition(3);
        const QPoint from = memo->viewport()->mapTo(&window, memo->cursorRect(inside).center());
        const QPoint to = line->mapTo(&window, line->rect().center());
        bool dropped = false;
        // The drag runs a loop of its own once it starts: the pointer goes
        // on from within it to the line edit and lets go there.
        QTimer hand;
        hand.setInterval(10);
        QObject::connect(&hand, &QTimer::timeout, [&] {
            if (!memo->findChild<QDrag *>())
                return;
            hand.stop();
            QTest::mouseMove(handle, (from + to) / 2);
            QTest::mouseMove(handle, to);
            QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
            dropped = true;
        });
        hand.start();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QTest::mouseMove(handle, from + QPoint(QApplication::startDragDistance() + 8, 0));
        QTest::mouseMove(handle, from + QPoint(2 * QApplication::startDragDistance() + 16, 2));
        ASSERT_EVENTUALLY(dropped, 5000);
        QCoreApplication::processEvents();
        EXPECT_EQ(memo->toPlainText(), notes) << "the source keeps its text";
        EXPECT_EQ(line->text(), web);
        ASSERT_EQ(boxes.asked.size(), 1) << "the refusal is told";
        EXPECT_EQ(boxes.asked[0].text, LangText[9957].arg(QStringLiteral("U+000A")));
    }

    // A drop from another program, offered as a move.
    const struct {
        const char *name;
        QWidget *area;
        QString text;
        bool taken;
    } cases[] = {
        {"two lines onto the line edit", line, notes, false},
        {"two lines onto a memo of one line", oneLineMemo->viewport(), notes, false},
        {"a character no file holds onto the memo", memo->viewport(), QString::fromUtf8("Łódź"), false},
        {"one line onto the line edit", line, QStringLiteral("Sur"), true},
        {"two lines onto the memo", memo->viewport(), notes, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages boxes;
        const QString memoBefore = memo->toPlainText(), lineBefore = line->text(),
                      oneLineBefore = oneLineMemo->toPlainText();
        QMimeData data;
        data.setText(c.text);
        const QPoint at = c.area->rect().center();
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c.area, &enter);
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c.area, &move);
        if (!c.taken)
            EXPECT_FALSE(move.isAccepted() && move.dropAction() == Qt::MoveAction) << "the source is never offered a move";
        QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c.area, &drop);
        QCoreApplication::processEvents();
        const bool moved = drop.isAccepted() && drop.dropAction() == Qt::MoveAction;
        if (c.taken) {
            EXPECT_TRUE(drop.isAccepted());
            EXPECT_TRUE(boxes.asked.isEmpty());
            continue;
        }
        EXPECT_FALSE(moved) << "a refused drop tells its source nothing moved";
        EXPECT_FALSE(drop.isAccepted());
        EXPECT_EQ(memo->toPlainText(), memoBefore);
        EXPECT_EQ(line->text(), lineBefore);
        EXPECT_EQ(oneLineMemo->toPlainText(), oneLineBefore);
        EXPECT_EQ(boxes.asked.size(), 1) << "the refusal is told";
    }
}
