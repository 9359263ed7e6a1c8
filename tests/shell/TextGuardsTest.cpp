// Every text editor of every window whose text goes into a data file (their
// code page is CP1252) refuses, with the reason, what the files cannot hold,
// typed, pasted or dropped; an editor whose text is kept otherwise (a slide's
// text, as UTF-8; a search; an access key, as its hash) is marked as taking
// any text. A refusal in a name edited in place in a list leaves the editor
// open and uncommitted under the message, whatever the message box does to
// the keyboard.
#include "TestSupport.h"

#include "analysis/Unit_Dibujo.h"
#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "comments/UnitComenTec.h"
#include "options/UnitOptions.h"
#include "platform/Cp1252.h"
#include "platform/KeyPrompt.h"
#include "platform/RichTree.h"
#include "platform/TextGuard.h"
#include "platform/TrcTreeView.h"
#include "reports/UnitInformes.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "shell/UnitPerform.h"
#include "shell/UnitTransparent.h"
#include "teams/TeamsFixture.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {
const QString kTeam = QStringLiteral("Atletico Sur");
const QString kSeason = QStringLiteral("2026-2027");

TeamSeasonPlace OpenSeason()
{
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason);
    QDir().mkpath(place.RivalFolder("Rival Norte"));
    TeamSeasonText text;
    text.Lines = SmallTeamSeasonText(Program().DataRoot);
    EXPECT_TRUE(SaveTeamSeasonFile(text, place.FilePath()));
    EXPECT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    Program().CurrentUserName = "Analista";
    QDir().mkpath(Program().DataRoot + "Users/Analista");
    return place;
}

// Keys as a keyboard gives them, whatever the character.
void TypeText(QWidget *field, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A path of names from the window down to the control, for the failures.
QString PathOf(const QWidget *w)
{
    QStringList names;
    for (; w; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return names.join(u'/');
}

// Whether a view edits captions in place: a tree of the program's that is
// not read-only, or a view whose items can be edited.
bool EditsInPlace(const QAbstractItemView *view)
{
    if (auto *tree = qobject_cast<const TrcTreeView *>(view))
        return !tree->ReadOnly();
    const QAbstractItemModel *model = view->model();
    if (!model || view->editTriggers() == QAbstractItemView::NoEditTriggers)
        return false;
    if (auto *files = qobject_cast<const QFileSystemModel *>(model))
        return !files->isReadOnly();
    std::function<bool(const QModelIndex &)> any = [&](const QModelIndex &parent) {
        for (int r = 0; r < model->rowCount(parent); ++r)
            for (int c = 0; c < model->columnCount(parent); ++c) {
                const QModelIndex i = model->index(r, c, parent);
                if ((model->flags(i) & Qt::ItemIsEditable) || (c == 0 && any(i)))
                    return true;
            }
        return false;
    };
    return any(QModelIndex());
}

// The editors of a window the user can put text into, and the lists that
// edit their captions in place.
QList<QWidget *> EditorsOf(QWidget *window)
{
    QList<QWidget *> editors;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (auto *line = qobject_cast<QLineEdit *>(w)) {
            // A spin box's digits, or a box's text picked from its list only.
            if (qobject_cast<QAbstractSpinBox *>(w->parentWidget()) || line->isReadOnly())
                continue;
            editors << w;
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            if (!memo->isReadOnly())
                editors << w;
        } else if (auto *rich = qobject_cast<QTextEdit *>(w)) {
            if (!rich->isReadOnly())
                editors << w;
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w); view && !qobject_cast<QHeaderView *>(w)) {
            if (EditsInPlace(view))
                editors << w;
        }
    }
    return editors;
}

// The set-up window's team and competition names take the letters of their
// own list only: every other one is that field's own refusal, quiet.
bool TakesListedLettersOnly(const QWidget *editor)
{
    static const QStringList names = {"FCB_ConfigELocal", "FCB_ConfigEVisitante", "EditCompeticion", "FCB_ELocalVisit"};
    return editor->parentWidget() && names.contains(editor->parentWidget()->objectName());
}

// Every window of the program, each shown in its modes and pages, handed
// to `visit` while it is so.
void VisitEveryWindow(const std::function<void(const QString &, QWidget *)> &visit)
{
    ScriptedMessages boxes(QMessageBox::Cancel);
    ScriptedDialogs dialogs;
    Form2->ShowDesk();
    visit("main window", Form2);
    FormTransparent->ShowNews(QRect(Form2->Btn_Ayudanos->mapToGlobal(QPoint()), Form2->Btn_Ayudanos->size()));
    visit("news", FormTransparent);
    FormTransparent->BitBtnAceptarNovedadesClick();
    const std::pair<int, std::function<void(TFormSujetos *)>> teamPages[] = {
        {1, {}},
        {0, {}},
        {0, [](TFormSujetos *d) { d->Btn_EditCompeticClick(); }},
        {2, [](TFormSujetos *d) { d->Btn_EquipoPropioClick(); }},
        {2, [](TFormSujetos *d) {
             d->Btn_EquipoPropioClick();
             d->Btn_Menu_Plantilla2Click();
         }},
        {3, [](TFormSujetos *d) { d->Btn_EquiposRivalesClick(); }},
        {4, {}},
        {5, [](TFormSujetos *d) { d->PrepareFavourite(0, {}, {}, {}); }},
        {6, [](TFormSujetos *d) { d->PrepareFavourite(0, {}, {}, {}); }},
    };
    for (const auto &[mode, go] : teamPages) {
        Program().SujetosMode = mode;
        TFormSujetos d(Form2);
        d.show();
        if (go)
            go(&d);
        visit(QStringLiteral("teams dialog, mode %1").arg(mode), &d);
    }
    for (int page = 0; page <= 8; ++page) {
        Program().OptionsPage = page;
        TForm_Options o(Form2);
        o.ShowOptionsMode(page);
        o.show();
        visit(QStringLiteral("options, page %1").arg(page), &o);
    }
    for (int mode : {0, 1}) {
        TForm_ComenTec comments;
        comments.SetComenTecMode(mode);
        comments.show();
        visit(QStringLiteral("technical comments, mode %1").arg(mode), &comments);
    }
    {
        TFormConfig setup(Form2);
        setup.show();
        visit("set-up", &setup);
    }
    {
        TForm_Dibujo drawing(Form2);
        drawing.show();
        visit("drawing", &drawing);
    }
    {
        TFormPerformance about(Form2);
        about.show();
        visit("about", &about);
    }
    visit("analysis", Form_Lumo);
    visit("reports", Form_Informe1);
    {
        KeyPromptRecord question;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            if (QWidget *prompt = QApplication::activeModalWidget()) {
                visit("access key", prompt);
                seen = true;
                prompt->close();
            }
        });
        SetKeyPromptResponder({});
        AskForKey(Form2, question, "Aceptar", "Cancelar", 20);
        EXPECT_TRUE(seen);
    }
}
} // namespace

// No editor slips through: each is guarded or marked as taking any text.
TEST(TextGuards, EveryEditorOfEveryWindowIsGuardedOrTakesAnyText)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    OpenSeason();
    QStringList unguarded;
    int seen = 0;
    VisitEveryWindow([&](const QString &where, QWidget *window) {
        QCoreApplication::processEvents();
        for (QWidget *editor : EditorsOf(window)) {
            ++seen;
            if (GuardOf(editor) == TextGuard::None)
                unguarded << where + ": " + PathOf(editor);
        }
    });
    EXPECT_GT(seen, 80) << "the walk reaches the windows' editors";
    unguarded.removeDuplicates();
    EXPECT_EQ(unguarded.join("\n").toStdString(), "");
}

// Every guarded editor, typed into, pasted into and dropped onto: what the
// files cannot hold never stays, and it is refused with the reason (a field
// that takes no letters refuses it quietly, as its own).
TEST(TextGuards, EveryGuardedEditorRefusesWithTheReasonTypedPastedAndDropped)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    OpenSeason();
    // "ğ" first: a field of one character takes it first.
    const QString entered = QString::fromUtf8("ğÇağlar");
    const QString told = LangText[9953].arg(QString::fromUtf8("ğ"));
    int tried = 0;
    VisitEveryWindow([&](const QString &where, QWidget *window) {
        QCoreApplication::processEvents();
        for (QWidget *editor : EditorsOf(window)) {
            // Each editor but those that take any text on purpose.
            if (GuardOf(editor) == TextGuard::AnyText || qobject_cast<QAbstractItemView *>(editor)
                || !editor->isEnabled())
                continue;
            auto *line = qobject_cast<QLineEdit *>(editor);
            auto *plain = qobject_cast<QPlainTextEdit *>(editor);
            auto *rich = qobject_cast<QTextEdit *>(editor);
            QWidget *dropTarget = plain ? plain->viewport() : rich ? rich->viewport() : editor;
            const auto text = [&] { return line ? line->text() : plain ? plain->toPlainText() : rich->toPlainText(); };
            const auto clear = [&] { line ? line->clear() : plain ? plain->clear() : rich->clear(); };
            const std::pair<const char *, std::function<void()>> ways[] = {
                {"typed", [&] { TypeText(editor, entered); }},
                {"pasted",
                 [&] {
                     QApplication::clipboard()->setText(entered);
                     QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
                 }},
                {"dropped",
                 [&] {
                     QMimeData data;
                     data.setText(entered);
                     QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                     QCoreApplication::sendEvent(dropTarget, &drop);
                 }},
            };
            for (const auto &[way, enter] : ways) {
                // A person drops only where the editor takes drops.
                if (QLatin1String(way) == QLatin1String("dropped") && !dropTarget->acceptDrops())
                    continue;
                SCOPED_TRACE((where + ": " + PathOf(editor) + ", " + way).toStdString());
                ++tried;
                ScriptedMessages boxes;
                clear();
                enter();
                QCoreApplication::processEvents();
                const QString kept = text();
                for (const QChar c : kept)
                    EXPECT_TRUE(IsCp1252Character(c) || c == u'\n') << "kept " << kept.toStdString();
                QStringList asked;
                for (const MessageRecord &r : boxes.asked)
                    asked << r.text;
                // Told once, of that character; a field that takes letters always.
                EXPECT_LE(asked.size(), 1);
                if (!asked.isEmpty())
                    EXPECT_EQ(asked[0], told);
                if (kept.contains(u'Ç') && !TakesListedLettersOnly(editor))
                    EXPECT_EQ(asked.size(), 1) << "kept " << kept.toStdString();
                clear();
            }
        }
    });
    EXPECT_GT(tried, 150);
}

// Every one-line editor of every window (each line edit whose text goes
// into a data file, a combo box's too) takes one line, pasted or dropped: a
// text of two lines is refused whole with the notice naming the line break,
// and a cell copied from a spreadsheet comes in without the line break that
// ends it, with no notice.
TEST(TextGuards, EveryOneLineEditorTakesOneLine)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    OpenSeason();
    int tried = 0;
    VisitEveryWindow([&](const QString &where, QWidget *window) {
        QCoreApplication::processEvents();
        for (QWidget *editor : EditorsOf(window)) {
            auto *line = qobject_cast<QLineEdit *>(editor);
            if (!line || GuardOf(editor) != TextGuard::DataFile || !editor->isEnabled())
                continue;
            const std::pair<const char *, std::function<void(const QString &)>> ways[] = {
                {"pasted",
                 [&](const QString &text) {
                     QApplication::clipboard()->setText(text);
                     QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
                 }},
                {"dropped",
                 [&](const QString &text) {
                     QMimeData data;
                     data.setText(text);
                     QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                     QCoreApplication::sendEvent(editor, &drop);
                 }},
            };
            for (const auto &[way, enter] : ways) {
                if (QLatin1String(way) == QLatin1String("dropped") && !editor->acceptDrops())
                    continue;
                SCOPED_TRACE((where + ": " + PathOf(editor) + ", " + way).toStdString());
                ++tried;
                const auto oneLine = [&] {
                    const QString text = line->text();
                    return std::none_of(text.begin(), text.end(), [](QChar c) {
                        return c.category() == QChar::Other_Control || c == QChar::LineSeparator
                               || c == QChar::ParagraphSeparator;
                    });
                };
                {
                    ScriptedMessages boxes;
                    line->clear();
                    enter(QStringLiteral("Ab\nCd"));
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(oneLine()) << "kept " << line->text().toStdString();
                    // A field too short for both lines takes the first
                    // alone; one whose window takes its drops elsewhere
                    // takes none.
                    EXPECT_LE(boxes.asked.size(), 1);
                    if (!boxes.asked.isEmpty())
                        EXPECT_TRUE(boxes.asked[0].text.contains("U+000A")) << boxes.asked[0].text.toStdString();
                    if (line->maxLength() >= 5) {
                        EXPECT_TRUE(line->text().isEmpty()) << "kept " << line->text().toStdString();
                        if (QLatin1String(way) == QLatin1String("pasted"))
                            EXPECT_EQ(boxes.asked.size(), 1);
                    }
                }
                {
                    ScriptedMessages boxes;
                    line->clear();
                    enter(QStringLiteral("Ab\r\n"));
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(oneLine()) << "kept " << line->text().toStdString();
                    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
                }
                line->clear();
            }
        }
    });
    EXPECT_GT(tried, 150);
}

// A paste from a clipboard that offers nothing at all (the X clipboard and
// selection while nobody owns them), into every editor of every window, by
// each key that pastes and by the middle button where there is a selection:
// nothing changes and the program goes on. A paste of text still pastes.
TEST(TextGuards, APasteOfNothingLeavesEveryEditorAsItWas)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    OpenSeason();
    QClipboard *clipboard = QApplication::clipboard();
    const auto offerNothing = [clipboard] {
        clipboard->setMimeData(new QMimeData);
        if (clipboard->supportsSelection())
            clipboard->setMimeData(new QMimeData, QClipboard::Selection);
    };
    int tried = 0;
    VisitEveryWindow([&](const QString &where, QWidget *window) {
        QCoreApplication::processEvents();
        for (QWidget *editor : EditorsOf(window)) {
            if (qobject_cast<QAbstractItemView *>(editor) || !editor->isEnabled())
                continue;
            auto *line = qobject_cast<QLineEdit *>(editor);
            auto *plain = qobject_cast<QPlainTextEdit *>(editor);
            auto *rich = qobject_cast<QTextEdit *>(editor);
            const auto text = [&] { return line ? line->text() : plain ? plain->toPlainText() : rich->toPlainText(); };
            const QString before = text();
            const std::pair<const char *, std::function<void()>> ways[] = {
                {"Ctrl+V", [&] { QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier); }},
                {"Shift+Insert", [&] { QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier); }},
                {"Ctrl+Shift+Insert",
                 [&] { QTest::keyClick(editor, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier); }},
                {"middle button",
                 [&] {
                     QWidget *area = plain ? plain->viewport() : rich ? rich->viewport() : editor;
                     QTest::mouseClick(area, Qt::MiddleButton, {}, QPoint(4, 4));
                 }},
            };
            for (const auto &[way, paste] : ways) {
                SCOPED_TRACE((where + ": " + PathOf(editor) + ", " + way).toStdString());
                ++tried;
                ScriptedMessages boxes;
                offerNothing();
                paste();
                QCoreApplication::processEvents();
                EXPECT_EQ(text(), before);
                EXPECT_TRUE(boxes.asked.isEmpty());
            }
        }
    });
    EXPECT_GT(tried, 300);

    QPlainTextEdit memo;
    clipboard->setText(QStringLiteral("Hola"));
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.toPlainText(), "Hola");
    clipboard->clear();
}

// A character the files cannot hold, typed into a new rival's name and into
// a new competition's, is refused with a notice that leaves the keyboard in
// the name: it is neither committed cut short nor closed (no rival folder,
// no colour dialog), and goes on being typed.
TEST(TextGuards, ARefusalInANameEditedInPlaceLeavesItsEditorOpenAndUncommitted)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const TeamSeasonPlace place = OpenSeason();
    for (int mode : {3, 0}) {
        SCOPED_TRACE(mode);
        Program().SujetosMode = mode;
        TFormSujetos d(Form2);
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        if (mode == 3)
            d.Btn_EquiposRivalesClick();
        else
            d.Btn_EditCompeticClick();
        ScriptedDialogs dialogs;
        d.Btn_MasCompeticClick();
        const auto editor = [&d] {
            auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            return line && d.TreeView_Competic->isAncestorOf(line) ? line : nullptr;
        };
        QLineEdit *line = editor();
        ASSERT_TRUE(line) << "the new name is open for typing";
        QTreeWidgetItem *entry = d.TreeView_Competic->currentItem();
        ASSERT_TRUE(entry);
        const QString placeholder = entry->text(0);
        const int rivals = QDir(place.RivalsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();

        ScriptedMessages boxes;
        line->selectAll();
        TypeText(line, QString::fromUtf8("çağ"));
        ASSERT_EVENTUALLY(boxes.asked.size() == 1, 5000);
        EXPECT_EQ(boxes.asked[0].text, LangText[9953].arg(QString::fromUtf8("ğ")));
        EXPECT_EQ(editor(), line) << "the editor keeps the keyboard";
        EXPECT_EQ(line->text(), QString::fromUtf8("ça"));
        EXPECT_EQ(entry->text(0), placeholder) << "nothing is committed";
        EXPECT_TRUE(dialogs.asked.isEmpty()) << "no colour dialog";
        EXPECT_EQ(QDir(place.RivalsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), rivals)
            << "no rival folder";

        TypeText(line, "lar");
        QTest::keyClick(line, Qt::Key_Return);
        ASSERT_EVENTUALLY(!editor(), 5000);
        EXPECT_EQ(entry->text(0), QString::fromUtf8("çalar"));
        if (mode == 3)
            EXPECT_TRUE(QFileInfo(place.RivalFolder(QString::fromUtf8("çalar"))).isDir());
        else
            EXPECT_EQ(Form_Datos->HG_Competiciones.Cell(1, entry->data(0, ItemDataRole).toInt()),
                      QString::fromUtf8("çalar"));
        EXPECT_EQ(boxes.asked.size(), 1);
    }
}

