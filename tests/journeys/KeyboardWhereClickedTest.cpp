// In the analysis window the keyboard goes where the user put it: every
// text editor of the window (the comment box, the label editor, the search
// field), reached every way the keyboard may come to it (a click with the
// label editor open, a click after a box, Tab, after a match switch, after
// "Buscar"), takes what is typed ("tr", the hot key of "Tiro" and another
// letter), and no event changes: after the autosave both records read from
// disk hold the events they held (the comment box: its event's comment
// aside). A match switch or "Buscar" leaves nobody picked in the team trees
// of the match shown.
#include "TwoSavedMatches.h"

#include "analysis/EventRegister.h"
#include "widgets/WindowParts.h"

#include <QPlainTextEdit>
#include <QRadioButton>

using namespace journey;

namespace {

// A record's events with the comment field left out.
QStringList EventsBesideComments(const QString &record)
{
    QStringList events = RecordEvents(record);
    for (QString &line : events) {
        QStringList fields = line.split(u';');
        if (fields.size() > EventCol::Comment)
            fields[EventCol::Comment].clear();
        line = fields.join(u';');
    }
    return events;
}

// The first event of the match shown chosen in the event tree (one click:
// a second on the chosen event opens its label).
void ChooseAnEvent(TForm_Lumo *a)
{
    RichTreeNode *event = FirstEventOfTheShownMatch(a);
    ASSERT_NE(event, nullptr);
    if (a->TreeView_Eventos->Selected() != event)
        ASSERT_NO_FATAL_FAILURE(ClickTreeNode(a->TreeView_Eventos, event));
}

// The label editor opened on the chosen event: a second click on it.
void OpenLabelEditor(TForm_Lumo *a)
{
    ASSERT_NO_FATAL_FAILURE(ChooseAnEvent(a));
    RichTreeNode *event = a->TreeView_Eventos->Selected();
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    Click(a->TreeView_Eventos->viewport(), Qt::LeftButton, {}, NodePoint(a->TreeView_Eventos, event));
    ASSERT_EVENTUALLY(a->FCB_Autocompletar->isVisible(), 5000);
}

void ToEditMode(TForm_Lumo *a)
{
    if (TagOf(a->Panel_Menu_Lumo) != 0)
        Click(a->Btn_AplicLumo_Editar2);
}

struct Editor {
    const char *name;
    std::function<void(TForm_Lumo *)> reach; // brings it on screen
    std::function<QWidget *(TForm_Lumo *)> field;
    std::function<QString(TForm_Lumo *)> text;
    bool search = false;
};

const std::vector<Editor> &Editors()
{
    static const std::vector<Editor> editors = {
        {"the comment box",
         [](TForm_Lumo *a) {
             ToEditMode(a);
             ChooseAnEvent(a);
         },
         [](TForm_Lumo *a) -> QWidget * { return a->Memo_ComentarioEvento; },
         [](TForm_Lumo *a) { return a->Memo_ComentarioEvento->toPlainText(); }},
        {"the label editor",
         [](TForm_Lumo *a) {
             ToEditMode(a);
             if (!a->FCB_Autocompletar->isVisible())
                 OpenLabelEditor(a);
         },
         [](TForm_Lumo *a) -> QWidget * { return a->FCB_Autocompletar->lineEdit(); },
         [](TForm_Lumo *a) { return a->FCB_Autocompletar->currentText(); }},
        {"the search field",
         [](TForm_Lumo *a) {
             // A person clicks again when a click did not take (the window
             // manager handing the keyboard back after a box).
             for (int attempt = 0; attempt < 3 && TagOf(a->Panel_Menu_Lumo) != 1; ++attempt) {
                 QTest::qWait(QApplication::doubleClickInterval() + 50);
                 Click(a->Btn_AplicLumo_Buscar2);
             }
             for (int attempt = 0; attempt < 3 && !a->Edit_BuscarTexto->isVisible(); ++attempt) {
                 QTest::qWait(QApplication::doubleClickInterval() + 50);
                 // On its round mark: past its caption a click takes nothing.
                 Click(a->FCB_Bus_Texto, Qt::LeftButton, {}, QPoint(7, a->FCB_Bus_Texto->height() / 2));
             }
             ASSERT_EVENTUALLY(a->Edit_BuscarTexto->isVisible(), 5000);
         },
         [](TForm_Lumo *a) -> QWidget * { return a->Edit_BuscarTexto; },
         [](TForm_Lumo *a) { return a->Edit_BuscarTexto->currentText(); }, true},
    };
    return editors;
}

// A box of the window, answered: a preset tag with nobody picked, which
// asks for a team or player first.
void ABox(TForm_Lumo *a, ScriptedMessages &boxes)
{
    const qsizetype before = boxes.asked.size();
    ToEditMode(a);
    Click(a->BtnSujetos01);
    ASSERT_EVENTUALLY(boxes.asked.size() > before, 5000);
}

// The rival's number 9 picked in the match shown (the row a switch or a
// search must not leave picked).
void PickTheNine(TwoSavedMatches &m)
{
    ToEditMode(m.a);
    const Club *shown = m.Shown();
    ASSERT_NE(shown, nullptr);
    PickPlayer(m.a->TreeView_Equipo2, shown->rivalSquad[8]);
    ASSERT_NE(m.a->TreeView_Equipo2->Selected(), nullptr);
}

void ExpectNobodyPicked(TForm_Lumo *a)
{
    QCoreApplication::processEvents();
    for (TrcTreeView *team : {a->TreeView_Equipo1, a->TreeView_Equipo2})
        EXPECT_EQ(team->Selected(), nullptr) << team->objectName().toStdString() << " shows "
                                             << team->Selected()->Text().toStdString() << " picked";
}

enum class Way { ClickWithLabelEditorOpen, ClickAfterABox, Tab, AfterAMatchSwitch, AfterBuscar };

const char *Name(Way way)
{
    switch (way) {
    case Way::ClickWithLabelEditorOpen: return "a click with the label editor open";
    case Way::ClickAfterABox: return "a click after a box";
    case Way::Tab: return "Tab";
    case Way::AfterAMatchSwitch: return "a click after a match switch";
    case Way::AfterBuscar: return "a click after Buscar";
    }
    return "";
}

// The keyboard brought to the editor the way given; false when the way
// does not lead to that editor (the label editor opens in edit mode only,
// and holds the keyboard from its opening, so no Tab reaches it).
bool Reach(TwoSavedMatches &m, const Editor &editor, Way way, ScriptedMessages &boxes)
{
    TForm_Lumo *a = m.a;
    const bool label = std::string(editor.name) == "the label editor";
    switch (way) {
    case Way::ClickWithLabelEditorOpen:
        if (editor.search)
            return false;
        editor.reach(a);
        if (!a->FCB_Autocompletar->isVisible())
            OpenLabelEditor(a);
        break;
    case Way::ClickAfterABox:
        // The search field is reached in search mode, where the box's
        // button searches: the box comes first there.
        if (editor.search)
            ABox(a, boxes);
        editor.reach(a);
        if (!editor.search)
            ABox(a, boxes);
        break;
    case Way::Tab: {
        if (label)
            return false;
        editor.reach(a);
        QWidget *field = editor.field(a);
        for (int i = 0; i < 120 && QApplication::focusWidget() != field; ++i)
            Key(a->windowHandle(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), field) << "Tab never reached it";
        return true;
    }
    case Way::AfterAMatchSwitch: {
        PickTheNine(m);
        const Club *other = m.Other(m.Shown());
        ClickNode(a->TreeView_Eventos, other->date);
        EXPECT_EQ(m.Shown(), other);
        ExpectNobodyPicked(a);
        editor.reach(a);
        break;
    }
    case Way::AfterBuscar:
        PickTheNine(m);
        Click(a->Btn_AplicLumo_Buscar2);
        if (!editor.search) {
            Click(a->Btn_AplicLumo_Editar2);
            ExpectNobodyPicked(a);
        }
        editor.reach(a);
        break;
    }
    // Where it shows: a field the window's width leaves no room for (the
    // search field beside its button on the offscreen platform's small
    // screen) is no field a person clicks into.
    QWidget *field = editor.field(a);
    for (int x = 3; x < field->width(); x += 4) {
        const QPoint at(x, field->height() / 2);
        QWidget *under = field->window()->childAt(InWindow(field, at));
        if (under && (under == field || field->isAncestorOf(under))) {
            Click(field, Qt::LeftButton, {}, at);
            return true;
        }
    }
    return false;
}

void TypedWhereTheKeyboardIs(int editorIndex)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    TwoSavedMatches m;
    ASSERT_NO_FATAL_FAILURE(m.Make());
    const Editor &editor = Editors()[size_t(editorIndex)];
    for (Way way : {Way::ClickWithLabelEditorOpen, Way::ClickAfterABox, Way::Tab, Way::AfterAMatchSwitch,
                    Way::AfterBuscar}) {
        SCOPED_TRACE(std::string(editor.name) + ", " + Name(way));
        ASSERT_NO_FATAL_FAILURE(m.Load());
        TForm_Lumo *a = m.a;
        const QStringList first = EventsBesideComments(m.first.Record());
        const QStringList second = EventsBesideComments(m.second.Record());
        {
            ScriptedMessages boxes(QMessageBox::Ok);
            const bool reached = Reach(m, editor, way, boxes);
            if (reached && !::testing::Test::HasFatalFailure()) {
                Snapshot(a, QStringLiteral("keyboard_%1_%2").arg(editorIndex).arg(int(way)));
                Key(a->windowHandle(), Qt::Key_T);
                Key(a->windowHandle(), Qt::Key_R);
                EXPECT_TRUE(editor.text(a).contains(QStringLiteral("tr")))
                    << editor.text(a).toStdString() << "; the keyboard is in "
                    << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                    : std::string("nothing"));
                // The label editor left as it was, the autosave.
                if (a->FCB_Autocompletar->isVisible())
                    Key(a->FCB_Autocompletar->lineEdit(), Qt::Key_Escape);
                a->AutomaticSave();
                EXPECT_EQ(EventsBesideComments(m.first.Record()), first);
                EXPECT_EQ(EventsBesideComments(m.second.Record()), second);
                EXPECT_TRUE(boxes.asked.size() <= (way == Way::ClickAfterABox ? 1 : 0))
                    << boxes.asked.last().text.toStdString();
            }
        }
        // Saved or not, the analysis closes for the next case.
        ScriptedMessages unsaved(QMessageBox::No);
        a->hide();
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace

TEST(KeyboardWhereClicked, TheCommentBox)
{
    TypedWhereTheKeyboardIs(0);
}

TEST(KeyboardWhereClicked, TheLabelEditor)
{
    TypedWhereTheKeyboardIs(1);
}

TEST(KeyboardWhereClicked, TheSearchField)
{
    TypedWhereTheKeyboardIs(2);
}
