// Tagging in the analysis window on a real video: point events, sequences
// that adopt what they hold, variable presses (new event, relabel,
// sub-event), the replay toggle, a photo's label as its file name, and the
// subjects: picks, substitutions and team colours.
#include "TwoMatchesFixture.h"

#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "pictures/ProceduralIcons.h"
#include "platform/ImageList.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "TestSupport.h"
#include "platform/TrcTreeView.h"
#include "teams/TeamServices.h"
#include "widgets/WindowParts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

using namespace EventCol;

namespace {
// Picks a player of team A as the subject button does.
void PickPlayer(TForm_Lumo *w, int player)
{
    w->TreeView_Equipo2->SetSelected(nullptr);
    RichTreeNode *node = w->TreeView_Equipo1->Items()->GetFirstNode()->Item(player);
    w->TreeView_Equipo1->SetSelected(node);
    w->EventSubjectText = "ATS --> " + node->Text();
}

// Presses the variable "Pase" of group 1 with a mouse button.
void PressPase(TForm_Lumo *w, Qt::MouseButton button = Qt::LeftButton)
{
    RichTreeNode *pase = w->TreeViewVariables_G1->Items()->GetFirstNode()->Item(0);
    SetTag(w->BtnMOVIL_Variables, pase->AbsoluteIndex());
    w->BtnMOVIL_VariablesMouseDown(button);
}

// Holds a key on the keyboard as the window system reports it.
struct HeldKey {
    HeldKey(QWidget *window, Qt::Key key, Qt::KeyboardModifier modifier) : window(window), key(key), modifier(modifier)
    {
        QTest::keyPress(window->windowHandle(), key, modifier);
    }
    ~HeldKey() { QTest::keyRelease(window->windowHandle(), key, Qt::NoModifier); }
    QWidget *window;
    Qt::Key key;
    Qt::KeyboardModifier modifier;
};

int EventCount(const TextTable &grid)
{
    return EventListEnd(grid) - 1;
}
} // namespace

TEST(LumoTagging, PointEventThenASequenceThatAdoptsIt)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->HG_ListaMultiPartidosClick(0);
    Program().PauseAfterEventOption = 0;
    TextTable &grid = w->HyperGrid_Eventos;
    TVideoEngine *p = w->VG_Partido0;

    p->SetPlayerFramePosition(30);
    w->Btn_InsertarEventClick();
    const int point = grid.CurrentRow();
    EXPECT_EQ(grid.Cell(Type, point), "2");
    EXPECT_EQ(grid.Cell(Start, point), "30");
    EXPECT_EQ(grid.Cell(End, point), "30");
    EXPECT_EQ(TagOf(w->BtnFrIniJug), 3);
    const QString pointKey = grid.Cell(Key, point);

    p->SetPlayerFramePosition(10);
    w->BtnFrIniJugMouseDown();
    w->BtnFrIniJugMouseUp();
    EXPECT_EQ(TagOf(w->BtnFrIniJug), 2);
    EXPECT_TRUE(w->BtnFrFinJug->isEnabled());
    EXPECT_TRUE(w->PanelInfo_TiempoPosesion->isVisibleTo(w->PanelInfo_TiempoPosesion->parentWidget()));
    // Playback started with the sequence; it ends while playing past 60.
    p->PausePlayer();
    w->SequenceStartFrame = 10;
    p->SetPlayerFramePosition(60);
    w->BtnPlayPartidoMouseDown(Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return p->PlayerState() == ps_Playing; }));
    w->BtnFrFinJugClick();
    // The end pauses although events do not pause the video.
    EXPECT_NE(p->PlayerState(), ps_Playing);
    EXPECT_EQ(w->SequenceStartFrame, 0);
    EXPECT_EQ(TagOf(w->BtnFrIniJug), 3);
    EXPECT_FALSE(w->BtnFrFinJug->isEnabled());

    const int seq = grid.CurrentRow();
    EXPECT_EQ(grid.Cell(Type, seq), "1");
    EXPECT_EQ(grid.Cell(Start, seq), "10");
    EXPECT_GE(grid.Cell(End, seq).toInt(), 60);
    EXPECT_EQ(grid.Cell(Label, seq), LangText[9002]);
    const int child = FindEventRow(grid, pointKey.toLongLong());
    EXPECT_EQ(child, seq + 1);
    EXPECT_EQ(grid.Cell(Parent, child), grid.Cell(Number, seq));
    EXPECT_EQ(grid.Cell(Level, child), "1");
    // The live events are the ones a rebuild gives (roots differ only in
    // which match is current).
    RichTreeModel rebuilt;
    w->MakeRegister().BuildTree(rebuilt);
    const auto eventLines = [](const RichTreeModel &tree) {
        QStringList lines = DumpTree(tree);
        lines.removeIf([](const QString &line) { return line.startsWith("0|"); });
        return lines;
    };
    EXPECT_EQ(eventLines(*w->TreeView_Eventos->Items()), eventLines(rebuilt));
    EXPECT_EQ(t.Matches().Cell(40, 0), "1");

    // Leaving the tree, the selection follows playback: the current row's
    // node while the video stands inside that event.
    RichTreeModel *items = w->TreeView_Eventos->Items();
    RichTreeNode *seqNode = items->FindByData(grid.Cell(Key, seq).toLongLong(), 1);
    RichTreeNode *pointNode = items->FindByData(pointKey.toLongLong(), 1);
    for (const qint64 frame : {5, 20}) {
        w->TreeView_Eventos->SetSelected(pointNode);
        grid.SetCurrentRow(seq);
        p->SetPlayerFramePosition(frame);
        w->SelectEventAtPlayback();
        EXPECT_EQ(w->TreeView_Eventos->Selected(), frame == 20 ? seqNode : pointNode) << frame;
    }

    // Escape drops an open sequence without a row.
    w->BtnFrIniJugMouseDown();
    w->BtnFrIniJugMouseUp();
    p->PausePlayer();
    const int events = EventCount(grid);
    w->CancelSequenceMark();
    EXPECT_EQ(TagOf(w->BtnFrIniJug), 1);
    EXPECT_FALSE(w->BtnFrFinJug->isEnabled());
    EXPECT_EQ(EventCount(grid), events);
}

TEST(LumoTagging, AVariablePressMakesANewEventARelabelOrASubEvent)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->HG_ListaMultiPartidosClick(0);
    Program().PauseAfterEventOption = 1;
    TextTable &grid = w->HyperGrid_Eventos;
    TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    TVideoEngine *p = w->VG_Partido0;
    // "Pase": no seconds before (10 s as the panel shows), one after.
    variables.SetCell(7, 2, "");
    variables.SetCell(8, 2, "1");

    // No subject: a box, nothing registered.
    ScriptedMessages boxes;
    w->TreeView_Equipo1->SetSelected(nullptr);
    w->TreeView_Equipo2->SetSelected(nullptr);
    PressPase(w);
    EXPECT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(EventCount(grid), 0);

    // A right press opens the info panel with the seconds a press uses.
    PickPlayer(w, 1);
    PressPase(w, Qt::RightButton);
    EXPECT_TRUE(w->Panel_InfoVariable->isVisibleTo(w->PanelVariables));
    EXPECT_EQ(w->Label_SegAntes->text(), "10");
    EXPECT_EQ(w->Label_SegDespues->text(), "1");
    EXPECT_EQ(variables.CurrentRow(), 2);
    w->BtnMOVIL_VariablesMouseUp();
    EXPECT_EQ(EventCount(grid), 0);

    // New event: the variable's window at the video's rate.
    p->SetPlayerFramePosition(50);
    PressPase(w);
    ASSERT_EQ(EventCount(grid), 1);
    int row = grid.CurrentRow();
    EXPECT_EQ(grid.Cell(Start, row), "1");   // 10 s before frame 50: held to the first frame
    EXPECT_EQ(grid.Cell(End, row), "75");
    EXPECT_EQ(grid.Cell(Subject, row), "ATS --> [9] Juan");
    EXPECT_EQ(grid.Cell(Text, row), "Ataque --> Pase");
    EXPECT_EQ(grid.Cell(Image, row), "41");

    // Paused inside the current event: the press relabels it.
    const qsizetype relabelBoxes = boxes.asked.size();
    PickPlayer(w, 0);
    p->SetPlayerFramePosition(60);
    PressPase(w);
    EXPECT_EQ(EventCount(grid), 1);
    EXPECT_EQ(grid.Cell(Label, row), "ATS --> [1] Luis  |||  Ataque --> Pase");
    EXPECT_EQ(grid.Cell(Subject, row), "");
    EXPECT_TRUE(w->TreeView_Eventos->Selected()->Text().endsWith("ATS --> [1] Luis  |||  Ataque --> Pase"));
    EXPECT_EQ(boxes.asked.size(), relabelBoxes);

    // With Shift held: a zero-length sub-event, the video back at the press.
    {
        QWidget keys;
        keys.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&keys));
        HeldKey shift(&keys, Qt::Key_Shift, Qt::ShiftModifier);
        p->SetPlayerFramePosition(65);
        PressPase(w);
    }
    ASSERT_EQ(EventCount(grid), 2);
    const int sub = row + 1;
    EXPECT_EQ(grid.Cell(Parent, sub), grid.Cell(Number, row));
    EXPECT_EQ(grid.Cell(Level, sub), "1");
    EXPECT_EQ(grid.Cell(Start, sub), "65");
    EXPECT_EQ(grid.Cell(End, sub), "65");
    EXPECT_EQ(grid.Cell(Label, sub), "ATS --> [1] Luis  |||  Ataque --> Pase");
    EXPECT_EQ(grid.CurrentRow(), row);
    EXPECT_EQ(p->PlayerFramePosition(), 65);
    EXPECT_EQ(w->TreeView_Eventos->Selected()->Data(), grid.Cell(Key, row).toLongLong());
    EXPECT_EQ(w->TreeView_Eventos->Selected()->Item(0)->Data(), grid.Cell(Key, sub).toLongLong());

    // Playing inside the current event: nothing.
    grid.SetCell(End, row, "5000");
    w->BtnPlayPartidoMouseDown(Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return p->PlayerState() == ps_Playing; }));
    PressPase(w);
    p->PausePlayer();
    EXPECT_EQ(EventCount(grid), 2);

    // Before the current event: a new one.
    grid.SetCell(Start, row, "90");
    p->SetPlayerFramePosition(50);
    PressPase(w);
    EXPECT_EQ(EventCount(grid), 3);
}

TEST(LumoTagging, ReplayToggleBothWaysAndRefusedOnAChild)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->HG_ListaMultiPartidosClick(0);
    TextTable &grid = w->HyperGrid_Eventos;
    SetTag(w->Btn_RefTiempoClip, 1);
    w->VG_Partido0->SetPlayerFramePosition(20);
    w->SequenceStartFrame = 10;
    w->BtnFrFinJugClick();
    const int seq = grid.CurrentRow();
    RichTreeNode *node = w->TreeView_Eventos->Selected();
    const QString caption = node->Text();
    ASSERT_TRUE(caption.startsWith("("));
    t.Matches().SetCell(40, 0, "");

    w->ButtonRepeticionClick();
    EXPECT_EQ(grid.Cell(Type, seq), "3");
    EXPECT_EQ(node->ImageIndex(), 7);
    EXPECT_EQ(node->Text(), LangText[9002]);
    EXPECT_EQ(t.Matches().Cell(40, 0), "1");

    w->ButtonRepeticionClick();
    EXPECT_EQ(grid.Cell(Type, seq), "1");
    EXPECT_EQ(node->ImageIndex(), 18);
    EXPECT_EQ(node->SelectedIndex(), 17);
    EXPECT_EQ(node->Text(), caption);

    // A child cannot be a replay.
    w->VG_Partido0->SetPlayerFramePosition(15);
    w->MultiEtiquetar1Click();
    w->FCB_Autocompletar->hide();
    ScriptedMessages boxes;
    const int label = grid.CurrentRow();
    const QString type = grid.Cell(Type, label);
    w->ButtonRepeticionClick();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].title, LangText[1006]);
    EXPECT_EQ(grid.Cell(Type, label), type);
}

// Whoever writes an event's caption (a new event, a new label, the replay
// switch) writes it with the clock a rebuild gives it: a substitution inside
// a sequence with its clock, a replay or a label event without one.
TEST(LumoTagging, EveryCaptionWrittenHasTheClockARebuildGivesIt)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->resize(1200, 800);
    w->show();
    w->HG_ListaMultiPartidosClick(0);
    SetTag(w->Btn_RefTiempoClip, 1);
    TextTable &grid = w->HyperGrid_Eventos;
    RichTreeModel *items = w->TreeView_Eventos->Items();
    const auto captions = [&] {
        QStringList out;
        for (const RichTreeNode *n : items->Nodes())
            out << n->Text();
        return out;
    };
    const auto asRebuilt = [&](const char *after) {
        const QStringList shown = captions();
        w->BuildEventTree(w->TreeView_Eventos);
        EXPECT_EQ(shown, captions()) << "after " << after;
    };
    const auto label = [&](RichTreeNode *node, const QString &text) {
        w->TreeView_Eventos->SetSelected(node);
        w->TreeView_Eventos->EditText(node);
        w->FCB_Autocompletar->setEditText(text);
        QTest::keyClick(w->FCB_Autocompletar, Qt::Key_Return);
    };
    // A sequence from 10 to 40 with two substitutions in it.
    w->VG_Partido0->SetPlayerFramePosition(40);
    w->SequenceStartFrame = 10;
    w->BtnFrFinJugClick();
    const qint64 sequence = w->TreeView_Eventos->Selected()->Data();
    for (const qint64 frame : {20, 30}) {
        w->VG_Partido0->SetPlayerFramePosition(frame);
        w->EventSubjectText = "ATS";
        w->EventDescriptionText = LangText[6528] + ": [1] Luis --> [9] Juan";
        w->InsertEvent(PlainEvent, 3, frame, 0, 0, 168, 166);
        ASSERT_EQ(w->TreeView_Eventos->Selected()->Level(), 2);
    }
    asRebuilt("the substitutions");
    // The sequence made a replay, then given a label of its own.
    w->TreeView_Eventos->SetSelected(items->FindByData(sequence, 1, 1));
    grid.SetCurrentRow(FindEventRow(grid, sequence));
    w->ButtonRepeticionClick();
    ASSERT_EQ(grid.Cell(Type, FindEventRow(grid, sequence)), "3");
    asRebuilt("the replay switch");
    label(items->FindByData(sequence, 1, 1), "Contra");
    asRebuilt("the replay's label");
    ScriptedMessages unsaved(QMessageBox::No);
    w->hide();
}

TEST(LumoTagging, APhotoTakesItsLabelAsFileNameUnlessTakenOrInvalid)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->resize(1200, 800);
    w->show();
    w->HG_ListaMultiPartidosClick(0);
    TextTable &grid = w->HyperGrid_Eventos;
    w->VG_Partido0->SetPlayerFramePosition(40);
    w->SequenceStartFrame = 10;
    w->BtnFrFinJugClick();
    w->VG_Partido0->SetPlayerFramePosition(20);
    w->MultiEtiquetar1Click();
    QComboBox *combo = w->FCB_Autocompletar;
    QTest::keyClick(combo, Qt::Key_Escape);
    RichTreeNode *node = w->TreeView_Eventos->Selected();
    const int row = grid.CurrentRow();
    grid.SetCell(Type, row, "4");
    grid.SetCell(Photo, row, "foto1.jpg");
    const QString folder = t.place.Folder() + "Match_DataBase/Partido1/";
    QDir().mkpath(folder);
    for (const char *name : {"foto1.jpg", "taken.jpg"}) {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpeg");
    }
    const auto label = [&](const QString &text) {
        w->TreeView_Eventos->EditText(node);
        combo->setEditText(text);
        QTest::keyClick(combo, Qt::Key_Return);
    };

    label("Saque");
    EXPECT_EQ(grid.Cell(Photo, row), "Saque.jpg");
    EXPECT_TRUE(QFile::exists(folder + "Saque.jpg"));
    EXPECT_FALSE(QFile::exists(folder + "foto1.jpg"));

    ScriptedMessages boxes;
    label("taken");
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_TRUE(boxes.asked[0].text.startsWith(LangText[1112]));
    EXPECT_TRUE(boxes.asked[0].text.contains("\"taken.jpg\""));
    EXPECT_EQ(grid.Cell(Photo, row), "Saque.jpg");
    EXPECT_EQ(node->Text(), "Saque");

    // A name that would lead out of the match folder is refused.
    label("../fuera");
    ASSERT_EQ(boxes.asked.size(), 2);
    EXPECT_EQ(boxes.asked[1].text, LangText[1113]);
    EXPECT_EQ(grid.Cell(Photo, row), "Saque.jpg");
    EXPECT_TRUE(QFile::exists(folder + "Saque.jpg"));
    EXPECT_FALSE(QFile::exists(t.place.Folder() + "Match_DataBase/fuera.jpg"));
    ScriptedMessages unsaved(QMessageBox::No);
    w->hide();
}

TEST(LumoSubjects, TheSubjectIsTheTeamOrTheTeamAndPlayer)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->HG_ListaMultiPartidosClick(0);
    RichTreeNode *rootA = w->TreeView_Equipo1->Items()->GetFirstNode();
    RichTreeNode *rootB = w->TreeView_Equipo2->Items()->GetFirstNode();
    struct Case {
        TrcTreeView *tree;
        RichTreeNode *node;
        QString shortName;
        QString subject, hint;
    };
    const Case cases[] = {
        {w->TreeView_Equipo2, rootB, "RNO", "RNO", LangText[8568]},
        {w->TreeView_Equipo2, rootB->Item(0), "RNO", "RNO --> [4] Pedro", LangText[8552]},
        {w->TreeView_Equipo1, rootA, "", "Atletico Sur", LangText[8568]},
        {w->TreeView_Equipo1, rootA->Item(1), "", "Atletico Sur --> [9] Juan", LangText[8552]},
    };
    for (const Case &c : cases) {
        w->TeamShortNames[c.tree == w->TreeView_Equipo1 ? 0 : 1] = c.shortName;
        PressSubject(w, c.tree, c.node);
        EXPECT_EQ(w->EventSubjectText, c.subject);
        EXPECT_EQ(w->BtnSujetos2_01->toolTip(), c.hint);
        EXPECT_EQ(c.tree->Selected(), c.node);
        TrcTreeView *other = c.tree == w->TreeView_Equipo1 ? w->TreeView_Equipo2 : w->TreeView_Equipo1;
        EXPECT_EQ(other->Selected(), nullptr);
        EXPECT_EQ(TagOf(c.tree), c.node->AbsoluteIndex());
        EXPECT_EQ(TagOf(other), -1);
    }
}

TEST(LumoSubjects, SubstitutionsBothWaysAreRegisteredAndKept)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    // Juan starts on the bench.
    t.Matches().SetCell(27, 0, "Atletico Sur;0;0;0;10;1;$[1] Luis;1;1;0;152;154;$[9] Juan;2;1;1;153;153;$");
    w->resize(1200, 800);
    w->show();
    w->HG_ListaMultiPartidosClick(0);
    // The call-up's places (showing a match resets the trees' marks).
    w->FillTeamTrees();
    TrcTreeView *tree = w->TreeView_Equipo1;
    RichTreeNode *root = tree->Items()->GetFirstNode();
    RichTreeNode *luis = root->Item(0), *juan = root->Item(1);
    ASSERT_EQ(juan->ImageIndex(), 153);
    t.Matches().SetCell(40, 0, "");
    w->VG_Partido0->SetPlayerFramePosition(40);

    // The bench player dragged onto the starter.
    PressSubject(w, tree, juan);
    EXPECT_FALSE(w->TreeView_Equipo1DragOver(tree, At(tree, root)));   // not onto the team
    ASSERT_TRUE(w->TreeView_Equipo1DragOver(tree, At(tree, luis)));
    w->TreeView_Equipo1DragDrop(tree, At(tree, luis));
    TextTable &grid = w->HyperGrid_Eventos;
    int row = grid.CurrentRow();
    EXPECT_EQ(grid.Cell(EventCol::Text, row), LangText[6528] + ": [1] Luis --> [9] Juan");
    EXPECT_EQ(grid.Cell(EventCol::Subject, row), "ATS");
    EXPECT_EQ(grid.Cell(EventCol::Start, row), "40");
    EXPECT_EQ(grid.Cell(EventCol::End, row), "40");
    EXPECT_EQ(grid.Cell(EventCol::Image, row), "168");
    EXPECT_EQ(luis->ImageIndex(), 153);
    EXPECT_EQ(juan->ImageIndex(), 152);
    EXPECT_EQ(juan->SelectedIndex(), 154);
    EXPECT_EQ(w->EventSubjectText, "ATS");
    EXPECT_EQ(t.Matches().Cell(40, 0), "1");

    // The starter (booked) dragged onto the substitute: the booking stays.
    juan->SetImageIndex(158);
    PressSubject(w, tree, juan);
    EXPECT_FALSE(w->TreeView_Equipo1DragOver(tree, At(tree, juan)));
    ASSERT_TRUE(w->TreeView_Equipo1DragOver(tree, At(tree, luis)));
    w->TreeView_Equipo1DragDrop(tree, At(tree, luis));
    row = grid.CurrentRow();
    EXPECT_EQ(grid.Cell(EventCol::Text, row), LangText[6528] + ": [9] Juan --> [1] Luis");
    EXPECT_EQ(juan->ImageIndex(), 159);
    EXPECT_EQ(luis->ImageIndex(), 152);

    // Refilled trees (as after a goal) and the record keep the change.
    const QString column = t.Matches().Cell(27, 0);
    EXPECT_TRUE(column.contains("$[9] Juan;2;1;1;159;159;$"));
    EXPECT_TRUE(column.contains("$[1] Luis;1;1;0;152;154;$"));
    w->FillTeamTrees();
    root = tree->Items()->GetFirstNode();
    EXPECT_EQ(root->Item(0)->ImageIndex(), 152);
    EXPECT_EQ(root->Item(1)->ImageIndex(), 159);
    ScriptedMessages unsaved(QMessageBox::No);
    w->hide();
}

TEST(LumoSubjects, ATeamColourReachesTheMatchRowAndItsMarks)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->HG_ListaMultiPartidosClick(0);
    t.Matches().SetCell(40, 0, "");
    bool cancel = true;
    SetDialogResponder([&](const DialogRecord &r) {
        DialogAnswer a;
        a.accepted = !cancel && r.kind == DialogKind::Color;
        a.color = QColor(0x12, 0x34, 0x56);
        return a;
    });
    w->PanelColorJ2_PClick();
    EXPECT_EQ(t.Matches().Cell(24, 0), "clWhite");
    EXPECT_EQ(t.Matches().Cell(40, 0), "");
    cancel = false;
    w->PanelColorJ2_PClick();
    SetDialogResponder({});
    EXPECT_EQ(t.Matches().Cell(24, 0), "$00563412");
    EXPECT_EQ(w->TeamColors[1], QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(w->PanelColorJ2_P->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(w->EB_CronoG->styleSheet().contains("#123456"));
    EXPECT_TRUE(w->Panel_CampoB->styleSheet().contains("#123456"));
    EXPECT_EQ(t.Matches().Cell(40, 0), "1");
}

namespace {
// The analysis window shown and active, match 0 current, the video paused at 50.
struct ActiveWindow {
    explicit ActiveWindow(TwoMatches &t) : w(t.w)
    {
        w->resize(1200, 800);
        w->show();
        w->activateWindow();
        ok = QTest::qWaitForWindowActive(w);
        w->HG_ListaMultiPartidosClick(0);
        Program().PauseAfterEventOption = 1;
        w->VG_Partido0->PausePlayer();
        w->VG_Partido0->SetPlayerFramePosition(50);
        w->TreeView_Eventos->setFocus();
    }
    ~ActiveWindow()
    {
        w->ModalBoxOpen = 0;
        ScriptedMessages unsaved(QMessageBox::No);
        w->hide();
    }
    // A key typed as the window system delivers it (to the focused control).
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        QTest::keyClick(w->windowHandle(), key, mods);
    }
    TForm_Lumo *w;
    bool ok = false;
};
} // namespace

TEST(LumoKeys, EachKeyActsOnlyWhenNothingElseHasTheKeyboard)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    ActiveWindow a(t);
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = t.w;
    TextTable &grid = w->HyperGrid_Eventos;
    TVideoEngine *p = w->VG_Partido0;

    // Blocked: a modal box flag, the info panel, the comment memo.
    const std::function<void()> blockers[] = {
        [&] { w->ModalBoxOpen = 1; },
        [&] { w->Panel_InfoVariable->show(); },
        [&] { w->Memo_ComentarioEvento->setFocus(); },
    };
    for (const auto &block : blockers) {
        w->ModalBoxOpen = 0;
        w->Panel_InfoVariable->hide();
        w->TreeView_Eventos->setFocus();
        block();
        a.Key(Qt::Key_Insert);
        a.Key(Qt::Key_Right);
        EXPECT_EQ(EventCount(grid), 0);
        EXPECT_EQ(p->PlayerFramePosition(), 50);
    }
    w->ModalBoxOpen = 0;
    w->Panel_InfoVariable->hide();
    w->TreeView_Eventos->setFocus();

    // Right and Left step one frame while paused.
    a.Key(Qt::Key_Right);
    EXPECT_EQ(p->PlayerFramePosition(), 51);
    a.Key(Qt::Key_Left);
    a.Key(Qt::Key_Left);
    EXPECT_EQ(p->PlayerFramePosition(), 49);
    // Insert registers a point event.
    a.Key(Qt::Key_Insert);
    ASSERT_EQ(EventCount(grid), 1);
    EXPECT_EQ(grid.Cell(Start, grid.CurrentRow()), "49");
    const qint64 pointKey = grid.Cell(Key, grid.CurrentRow()).toLongLong();
    EXPECT_EQ(TagOf(w->BtnFrIniJug), 3);

    // Enter waits after an event (state 3); Shift+Enter starts at once,
    // Enter ends; Escape drops an open sequence without a row.
    a.Key(Qt::Key_Return);
    EXPECT_EQ(TagOf(w->BtnFrIniJug), 3);
    a.Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(TagOf(w->BtnFrIniJug), 2);
    p->PausePlayer();
    w->TreeView_Eventos->setFocus();
    a.Key(Qt::Key_Return);
    EXPECT_EQ(EventCount(grid), 2);
    EXPECT_EQ(grid.Cell(Type, grid.CurrentRow()), "1");
    SetTag(w->BtnFrIniJug, 1);
    a.Key(Qt::Key_Return);
    EXPECT_EQ(TagOf(w->BtnFrIniJug), 2);
    p->PausePlayer();
    a.Key(Qt::Key_Escape);
    EXPECT_EQ(TagOf(w->BtnFrIniJug), 1);
    EXPECT_EQ(EventCount(grid), 2);

    // Delete on a selected event in the events area asks and deletes it once.
    ScriptedMessages yes(QMessageBox::Ok);
    w->ActivateWorkArea(4);
    w->TreeView_Eventos->setFocus();
    w->TreeView_Eventos->SetSelected(w->TreeView_Eventos->Items()->FindByData(pointKey, 1));
    ASSERT_NE(w->TreeView_Eventos->Selected(), nullptr);
    a.Key(Qt::Key_Delete);
    EXPECT_EQ(yes.asked.size(), 1);
    EXPECT_EQ(EventCount(grid), 1);
}

namespace {
// What the window's own keys change: the video, the layout, the events and
// the open sequence.
struct KeyEffects {
    qint64 frame;
    int state, layout, events, sequence;
    bool sequencePanel;
    int variablePressed;   // the picture of the variable a hot key pressed
    bool operator==(const KeyEffects &) const = default;
};

KeyEffects EffectsNow(TForm_Lumo *w)
{
    return {w->VG_Partido0->PlayerFramePosition(), int(w->VG_Partido0->PlayerState()), w->VideoLayoutMode,
            EventCount(w->HyperGrid_Eventos), TagOf(w->BtnFrIniJug), !w->PanelInfo_TiempoPosesion->isHidden(),
            TagOf(w->TreeViewVariables_G1)};
}

std::ostream &operator<<(std::ostream &out, const KeyEffects &e)
{
    return out << "frame " << e.frame << ", state " << e.state << ", layout " << e.layout << ", events " << e.events
               << ", sequence " << e.sequence << (e.sequencePanel ? " (open)" : "")
               << ", variable " << e.variablePressed;
}
} // namespace

// A key typed into a text box is that box's own, kept or discarded there: it
// never also plays, steps, registers, ends or drops a sequence, or changes
// the layout. Every text box of the window (the comment box with and without
// an event, the label combo, the search box, the variable's hot key and
// explanation) and a box of another window, by every key the window takes as
// its own, hot keys on and a sequence open (which Enter would end and Escape
// drop). The event tree beside them shows the same keys do act when no box
// has the keyboard.
TEST(LumoKeys, AKeyTypedIntoATextBoxNeverActsOnTheWindow)
{
    ScriptedMessages answers(QMessageBox::Ok);
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    ActiveWindow a(t);
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = t.w;
    TVideoEngine *p = w->VG_Partido0;
    Program().ShowHotKeysOption = 1;
    PickPlayer(w, 1);
    qint64 eventKey = 0;
    // One point event alone, selected.
    const auto freshEvent = [&] {
        w->DeleteAllEvents();
        w->Btn_InsertarEventClick();
        ASSERT_EQ(EventCount(w->HyperGrid_Eventos), 1);
        ASSERT_NE(w->TreeView_Eventos->Selected(), nullptr);
        eventKey = w->TreeView_Eventos->Selected()->Data();
    };
    freshEvent();
    QWidget elsewhere;   // another window of the program, over the analysis
    auto *line = new QLineEdit(&elsewhere);

    const auto selectEvent = [&] {
        w->TreeView_Eventos->SetSelected(w->TreeView_Eventos->Items()->FindByData(eventKey, 1));
        w->ShowCurrentEventPanel();
    };
    // Into the box as a person does: a click on it.
    const auto clickInto = [](QWidget *box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 8));
        return box;
    };
    struct Box {
        const char *name;
        std::function<QWidget *()> focus;   // gives the keyboard, returns who types
        bool typing = true;
    };
    const Box boxes[] = {
        {"comment box, no event",
         [&] {
             w->DeleteAllEvents();
             w->TreeView_Eventos->SetSelected(nullptr);
             w->ShowCurrentEventPanel();
             return clickInto(w->Memo_ComentarioEvento->viewport());
         }},
        {"comment box, an event selected",
         [&] {
             selectEvent();
             return clickInto(w->Memo_ComentarioEvento->viewport());
         }},
        {"label combo",
         [&] {
             selectEvent();
             w->TreeView_Eventos->EditText(w->TreeView_Eventos->Selected());
             w->FCB_Autocompletar->setFocus();
             return static_cast<QWidget *>(w->FCB_Autocompletar);
         }},
        {"search box",
         [&] {
             w->Btn_AplicLumo_Buscar2->click();
             w->FCB_Bus_Texto->click();
             return clickInto(w->Edit_BuscarTexto);
         }},
        {"a box of another window",
         [&] {
             elsewhere.show();
             elsewhere.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
             line->setFocus();
             return static_cast<QWidget *>(line);
         }},
        {"the event tree", [&] {
             selectEvent();
             w->TreeView_Eventos->setFocus();
             return static_cast<QWidget *>(w->TreeView_Eventos);
         }, false},
        // Last: what is typed there is the variable's own hot key and explanation.
        {"the variable's hot key box",
         [&] {
             w->Panel_InfoVariable->show();
             return clickInto(w->Edit_TeclaRapidaVar);
         }},
        {"the variable's explanation",
         [&] {
             w->Panel_InfoVariable->show();
             return clickInto(w->Memo_Observac_Variable->viewport());
         }},
    };
    const Qt::Key keys[] = {Qt::Key_Space,  Qt::Key_Left,   Qt::Key_Right, Qt::Key_Return, Qt::Key_Enter,
                            Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Escape, Qt::Key_P};
    for (const Box &box : boxes) {
        for (Qt::Key key : keys) {
            SCOPED_TRACE(testing::Message() << box.name << ", key " << QKeySequence(key).toString().toStdString());
            // Edit mode, the video paused in the normal layout, the event
            // alone, a sequence open.
            w->Btn_AplicLumo_Editar2->click();
            if (w->VideoLayoutMode != 0)
                w->LayoutVideoArea(0, TagOf(w->PanelMarcador_Ppal));
            p->PausePlayer();
            ASSERT_TRUE(QTest::qWaitFor([&] { return p->PlayerState() == ps_Paused; }));
            p->SetPlayerFramePosition(50);
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            QWidget *typing = box.focus();
            EXPECT_TRUE(QTest::qWaitFor([&] {
                QWidget *f = QApplication::focusWidget();
                return f && (f == typing || f->isAncestorOf(typing) || typing->isAncestorOf(f));
            })) << "the box has the keyboard";
            SetTag(w->BtnFrIniJug, 2);
            w->BtnFrFinJug->setEnabled(true);
            w->ShowPossessionTimePanel();
            SetTag(w->TreeViewVariables_G1, 0);
            const KeyEffects before = EffectsNow(w);
            QTest::keyClick(QApplication::focusWidget()->window()->windowHandle(), key);
            QCoreApplication::processEvents();
            if (box.typing)
                EXPECT_EQ(EffectsNow(w), before);
            else if (key != Qt::Key_Delete)
                EXPECT_NE(EffectsNow(w), before) << "the key acts outside a text box";
            // Back to the start: the other window and the combo gone, the
            // sequence closed, the event alone again.
            elsewhere.hide();
            w->Panel_InfoVariable->hide();
            if (w->FCB_Autocompletar->isVisible())
                QTest::keyClick(w->FCB_Autocompletar, Qt::Key_Escape);
            w->CancelSequenceMark();
            if (!(EffectsNow(w) == before) || EventCount(w->HyperGrid_Eventos) != 1)
                freshEvent();
        }
    }
    Program().ShowHotKeysOption = 0;
}

namespace {
// Hot keys shown or not, a key that is no letter or digit, then a hot key
// and the same key with Shift: a new event, then its sub-event.
void HotKeysRegisterTheirVariableOnlyWhenShown()
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    ActiveWindow a(t);
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = t.w;
    TextTable &grid = w->HyperGrid_Eventos;
    TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    PickPlayer(w, 1);
    // "Ataque" is keyed "%": only letters and digits are hot keys.
    variables.SetCell(12, 1, "%");

    Program().ShowHotKeysOption = 0;
    a.Key(Qt::Key_P);
    EXPECT_EQ(EventCount(grid), 0);

    Program().ShowHotKeysOption = 1;
    a.Key(Qt::Key_Left);   // "%" is Left's key code read as a character
    EXPECT_EQ(EventCount(grid), 0);
    EXPECT_EQ(w->VG_Partido0->PlayerFramePosition(), 49);

    w->TreeView_Eventos->setFocus();
    a.Key(Qt::Key_P);
    ASSERT_EQ(EventCount(grid), 1);
    const int row = grid.CurrentRow();
    EXPECT_EQ(grid.Cell(Text, row), "Ataque --> Pase");
    EXPECT_EQ(grid.Cell(Start, row), "1");   // 10 s before frame 49 at 25 fps: the first frame
    // Shift+P on the selected event adds a sub-event.
    w->TreeView_Eventos->setFocus();
    QTest::keyPress(w->windowHandle(), Qt::Key_Shift);
    a.Key(Qt::Key_P, Qt::ShiftModifier);
    QTest::keyRelease(w->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    ASSERT_EQ(EventCount(grid), 2);
    EXPECT_EQ(grid.Cell(Parent, row + 1), grid.Cell(Number, row));
    Program().ShowHotKeysOption = 0;
}
} // namespace

// The line over the video names the current sequence by its caption: a hot
// key pressed on the paused event relabels it, and the line says the new
// caption at once.
TEST(LumoKeys, TheLineOverTheVideoFollowsAHotKeyRelabel)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    ActiveWindow a(t);
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = t.w;
    Program().ShowHotKeysOption = 1;
    a.Key(Qt::Key_Insert);
    ASSERT_EQ(EventCount(w->HyperGrid_Eventos), 1);
    RichTreeNode *node = w->TreeView_Eventos->Selected();
    ASSERT_NE(node, nullptr);
    ASSERT_GE(w->PanelTituloPartido->width(), 350);
    EXPECT_EQ(w->PanelTituloPartido->text(), LangText[9023] + ":  " + node->Text());

    PickPlayer(w, 0);
    w->TreeView_Eventos->setFocus();
    a.Key(Qt::Key_P);
    ASSERT_EQ(EventCount(w->HyperGrid_Eventos), 1) << "the event relabelled, none added";
    ASSERT_TRUE(node->Text().endsWith("Pase")) << node->Text().toStdString();
    EXPECT_EQ(w->PanelTituloPartido->text(), LangText[9023] + ":  " + node->Text());
    Program().ShowHotKeysOption = 0;
}

// The label editor relabels the selected event, a sequence or one of its
// sub-events: the line over the video still names the sequence it belongs
// to, as it does for any event chosen.
TEST(LumoKeys, TheLineOverTheVideoFollowsALabelEditorRelabel)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    ActiveWindow a(t);
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = t.w;
    ASSERT_GE(w->PanelTituloPartido->width(), 350);
    const struct {
        const char *what;
        bool subEvent;
    } cases[] = {{"a sequence", false}, {"a sub-event", true}};
    for (const auto &c : cases) {
        w->DeleteAllEvents();
        w->VG_Partido0->SetPlayerFramePosition(40);
        w->SequenceStartFrame = 10;
        w->BtnFrFinJugClick();
        RichTreeNode *sequence = w->TreeView_Eventos->Selected();
        ASSERT_NE(sequence, nullptr) << c.what;
        RichTreeNode *node = sequence;
        if (c.subEvent) {
            w->VG_Partido0->SetPlayerFramePosition(20);
            w->MultiEtiquetar1Click();
            QTest::keyClick(w->FCB_Autocompletar, Qt::Key_Escape);
            node = w->TreeView_Eventos->Selected();
            ASSERT_NE(node, sequence) << c.what;
        }
        w->TreeView_Eventos->EditText(node);
        ASSERT_TRUE(w->FCB_Autocompletar->isVisible()) << c.what;
        w->FCB_Autocompletar->setEditText("Presión alta");
        QTest::keyClick(w->FCB_Autocompletar, Qt::Key_Return);
        ASSERT_TRUE(node->Text().endsWith("Presión alta")) << c.what << ": " << node->Text().toStdString();
        EXPECT_EQ(w->PanelTituloPartido->text(), LangText[9023] + ":  " + sequence->Text()) << c.what;
    }
}

// Capturing a frame is not available: Ctrl+F says so in either mode (a
// loaded analysis opens for searching), and so does the capture button, which
// the screen reader names by its hint.
TEST(LumoKeys, CtrlFAndTheCaptureButtonSayACaptureIsNotAvailable)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    ActiveWindow a(t);
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = t.w;
    EXPECT_EQ(w->BtnFotoPartido->accessibleName(), LangText[141]);
    for (QToolButton *mode : {w->Btn_AplicLumo_Editar2, w->Btn_AplicLumo_Buscar2}) {
        SCOPED_TRACE(mode->objectName().toStdString());
        mode->click();
        ScriptedMessages boxes;
        w->TreeView_Eventos->setFocus();
        a.Key(Qt::Key_F, Qt::ControlModifier);
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[1210]);
        EXPECT_EQ(EventCount(w->HyperGrid_Eventos), 0);
    }
    w->Btn_AplicLumo_Editar2->click();
    ScriptedMessages boxes;
    w->ActivateWorkArea(4);
    ASSERT_TRUE(w->BtnFotoPartido->isVisible() && w->BtnFotoPartido->isEnabled());
    QTest::mouseClick(w->BtnFotoPartido, Qt::LeftButton);
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[1210]);
}

TEST(LumoKeys, HotKeysRegisterTheirVariableOnlyWhenShown)
{
    HotKeysRegisterTheirVariableOnlyWhenShown();
}

// On an X server the keys a person holds are the server's: a quick Shift+P
// often lets Shift go before the program handles the P, and the keys sent
// here carry Shift while the server never sees it held. Shift+P must still
// add the sub-event, not relabel the event.
TEST(LumoKeys, HotKeysRegisterTheirVariableOnAnXServer)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_LumoKeysChild.HotKeysOnX");
}

TEST(DISABLED_LumoKeysChild, HotKeysOnX)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    HotKeysRegisterTheirVariableOnlyWhenShown();
}

TEST(LumoKeys, CtrlAndAShirtNumberPickThatPlayer)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    t.Matches().SetCell(27, 0, "Atletico Sur;0;0;0;10;1;$[1] Luis;1;1;0;152;154;$[10] Raul;2;1;1;152;154;$");
    ActiveWindow a(t);
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = t.w;
    Program().ShowHotKeysOption = 1;
    w->TeamShortNames[0] = "ATS";
    PressSubject(w, w->TreeView_Equipo1, w->TreeView_Equipo1->Items()->GetFirstNode());
    ASSERT_EQ(w->EventSubjectText, "ATS");
    w->TreeView_Eventos->setFocus();
    // Ctrl held down over both digits, as a user types them.
    QWindow *window = w->windowHandle();
    QTest::simulateEvent(window, true, Qt::Key_Control, Qt::NoModifier, QString(), false);
    for (const auto &[code, text] : {std::pair{Qt::Key_1, "1"}, std::pair{Qt::Key_0, "0"}}) {
        QTest::simulateEvent(window, true, code, Qt::ControlModifier, text, false);
        QTest::simulateEvent(window, false, code, Qt::ControlModifier, text, false);
    }
    EXPECT_EQ(w->Capturar_Num->text(), "10");
    QTest::simulateEvent(window, false, Qt::Key_Control, Qt::ControlModifier, QString(), false);
    EXPECT_EQ(w->EventSubjectText, "ATS --> [10] Raul");
    EXPECT_EQ(w->TreeView_Equipo1->Selected()->Text(), "[10] Raul");
    EXPECT_TRUE(w->Capturar_Num->text().isEmpty());
    Program().ShowHotKeysOption = 0;
}

TEST(LumoKeys, AHotKeyIsUniqueAcrossMatchesAndStoredWithItsBadge)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    ActiveWindow a(t);
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = t.w;
    TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    // "Robo" of match 1 is the current variable; "P" is match 0's "Pase".
    variables.SetCurrentRow(3);
    variables.SetCell(13, 3, "clYellow");
    w->Panel_InfoVariable->show();
    w->Edit_TeclaRapidaVar->setFocus();
    ScriptedMessages boxes;
    QTest::keyClick(w->Edit_TeclaRapidaVar, Qt::Key_P, Qt::NoModifier);
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[9761].arg("P"));
    EXPECT_EQ(boxes.asked[0].title, LangText[9762]);
    EXPECT_TRUE(w->Edit_TeclaRapidaVar->text().isEmpty());
    EXPECT_EQ(variables.Cell(12, 3), "");

    // A refused character never reaches the box; a free key is stored upper-case.
    QTest::keyClick(w->Edit_TeclaRapidaVar, Qt::Key_Question, Qt::NoModifier);
    EXPECT_TRUE(w->Edit_TeclaRapidaVar->text().isEmpty());
    QTest::keyClick(w->Edit_TeclaRapidaVar, Qt::Key_R, Qt::NoModifier);
    EXPECT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(w->Edit_TeclaRapidaVar->text(), "R");
    EXPECT_EQ(variables.Cell(12, 3), "R");
    const ImageList &badges = Pictures().ImageList_TeclasRapidas;
    ASSERT_GE(badges.Count(), 501);
    const QColor colour = TextToQColor(variables.Cell(13, 3));
    EXPECT_EQ(badges.Get(3).toImage().convertToFormat(QImage::Format_RGB32),
              HotKeyBadge("R", colour).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(t.Matches().Cell(40, 1), "1");
    w->Panel_InfoVariable->hide();
}

// The label editor opened on an event and left with Enter, its text as it
// opened, changes nothing: however the event got its caption, it keeps its
// subject, variable, label, icon and colour, and the saved record its bytes.
// (An event tagged with a player and a variable shows only the variable in
// the editor: taken as typed, it lost its player and became a free label.)
TEST(LumoEventLabels, TheLabelEditorConfirmedUnchangedLeavesTheEventAsItWas)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    ActiveWindow a(t);
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = t.w;
    TrcTreeView *tree = w->TreeView_Eventos, *team = w->TreeView_Equipo1;
    QComboBox *combo = w->FCB_Autocompletar;
    Program().ShowHotKeysOption = 1;
    RichTreeNode *luis = team->Items()->GetFirstNode()->Item(0);
    const auto key = [&](Qt::Key k) {
        tree->setFocus();
        a.Key(k);
    };
    const auto labelEditor = [&](const QString &text) {
        tree->EditText(tree->Selected());
        ASSERT_TRUE(combo->isVisible());
        combo->setEditText(text);
        QTest::keyClick(combo, Qt::Key_Return);
        ASSERT_FALSE(combo->isVisible());
    };
    struct Way {
        const char *name;
        std::function<void()> tag;
    };
    const Way ways[] = {
        {"hot key", [&] { PressSubject(w, team, luis); key(Qt::Key_P); }},
        {"point event", [&] { key(Qt::Key_Insert); }},
        {"hot key on the paused event: a relabel",
         [&] {
             key(Qt::Key_Insert);
             PressSubject(w, team, luis);
             key(Qt::Key_P);
         }},
        {"Shift and hot key: a sub-event",
         [&] {
             key(Qt::Key_Insert);
             PressSubject(w, team, luis);
             tree->setFocus();
             HeldKey shift(w, Qt::Key_Shift, Qt::ShiftModifier);
             a.Key(Qt::Key_P, Qt::ShiftModifier);
         }},
        {"label editor: a variable",
         [&] {
             key(Qt::Key_Insert);
             PressSubject(w, team, luis);
             labelEditor("Pase");
         }},
        {"label editor: a free label",
         [&] {
             key(Qt::Key_Insert);
             w->MultiEtiquetar1Click();
             ASSERT_TRUE(combo->isVisible());
             combo->setEditText("Presión alta");
             QTest::keyClick(combo, Qt::Key_Return);
         }},
    };
    const auto eventRows = [&] {
        QStringList rows;
        for (int r = 1; r < EventListEnd(w->HyperGrid_Eventos); ++r)
            rows << w->HyperGrid_Eventos.Row(r).join(u';');
        return rows;
    };
    const QString record = t.Record("Partido1");
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        w->DeleteAllEvents();
        w->VG_Partido0->PausePlayer();
        w->VG_Partido0->SetPlayerFramePosition(50);
        way.tag();
        RichTreeNode *node = tree->Selected();
        ASSERT_NE(node, nullptr);
        ASSERT_GT(node->Level(), 0);
        w->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
        ASSERT_EQ(t.Matches().Cell(40, 0), "");
        const QByteArray saved = ReadAll(record);
        ASSERT_FALSE(saved.isEmpty());
        const QStringList rows = eventRows(), shown = DumpTree(*tree->Items());
        const QString caption = node->Text();
        const QColor colour = node->FontColor();

        // The selected event clicked again opens the editor; Enter leaves it.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, At(tree, node));
        ASSERT_EVENTUALLY(combo->isVisible(), 5000);
        QTest::keyClick(combo, Qt::Key_Return);
        EXPECT_FALSE(combo->isVisible());
        EXPECT_EQ(eventRows(), rows);
        EXPECT_EQ(DumpTree(*tree->Items()), shown);
        EXPECT_EQ(node->Text(), caption);
        EXPECT_EQ(node->FontColor(), colour);
        EXPECT_EQ(t.Matches().Cell(40, 0), "");
        w->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
        EXPECT_EQ(ReadAll(record), saved);
    }
    // A text changed in the editor still relabels.
    labelEditor("Otra etiqueta");
    EXPECT_TRUE(tree->Selected()->Text().endsWith("Otra etiqueta"));
    EXPECT_EQ(t.Matches().Cell(40, 0), "1");
    Program().ShowHotKeysOption = 0;
}

// A hot key pressed while a goal, a card or a substitution is the current
// event and the video stands paused inside it would relabel it, and so would
// the label editor: the match sheet, the score and the players' marks would
// say one thing and the event another. The event stays as the sheet has it,
// and the status line says why.
TEST(LumoKeys, NeitherAHotKeyNorTheLabelEditorRelabelsAGoalACardOrASubstitution)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    // Juan starts on the bench.
    const QString squad = "Atletico Sur;0;0;0;10;1;$[1] Luis;1;1;0;152;154;$[9] Juan;2;1;1;153;153;$";
    t.Matches().SetCell(27, 0, squad);
    ConfigureScoreboardForSport();
    ActiveWindow a(t);
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = t.w;
    TextTable &grid = w->HyperGrid_Eventos;
    const TextTable &sheet = Form_Datos->HG_ActaDigital;
    TrcTreeView *team = w->TreeView_Equipo1, *rival = w->TreeView_Equipo2;
    Program().ShowHotKeysOption = 1;
    const auto player = [](TrcTreeView *tree, int i) { return tree->Items()->GetFirstNode()->Item(i); };
    struct Preset {
        const char *name;
        std::function<void()> make;
    };
    const Preset presets[] = {
        {"goal", [&] { PressSubject(w, team, player(team, 0)); w->BtnSujetos01->click(); }},
        {"yellow card", [&] { PressSubject(w, team, player(team, 0)); w->BtnSujetos04->click(); }},
        {"substitution",
         [&] {
             PressSubject(w, team, player(team, 1));
             w->TreeView_Equipo1DragDrop(team, At(team, player(team, 0)));
         }},
    };
    // Each way to relabel the selected event with the rival's player and "Pase".
    struct Relabel {
        const char *name;
        std::function<void(RichTreeNode *)> run;
    };
    const Relabel relabels[] = {
        {"hot key",
         [&](RichTreeNode *) {
             w->TreeView_Eventos->setFocus();
             a.Key(Qt::Key_P);
         }},
        {"label editor",
         [&](RichTreeNode *node) {
             // The editor asked for on the selected event, as a second click
             // on it asks (the click itself would also play the event, and
             // the scoreboard follow the picture back before the goal).
             w->TreeView_Eventos->EditText(node);
             if (w->FCB_Autocompletar->isVisible()) {
                 w->FCB_Autocompletar->setEditText("Pase");
                 QTest::keyClick(w->FCB_Autocompletar, Qt::Key_Return);
             }
         }},
    };
    const auto sheetText = [&] {
        QStringList rows;
        for (int r = 0; r < sheet.RowCount(); ++r)
            rows << sheet.Row(r).join(u'|');
        return rows;
    };
    for (const Preset &preset : presets)
        for (const Relabel &relabel : relabels) {
            SCOPED_TRACE(std::string(preset.name) + " met by the " + relabel.name);
            w->DeleteAllEvents();
            // The call-up as it started: no card yet, Juan on the bench.
            t.Matches().SetCell(27, 0, squad);
            w->FillTeamTrees();
            w->VG_Partido0->SetPlayerFramePosition(50);
            preset.make();
            ASSERT_EQ(EventCount(grid), 1);
            const int row = grid.CurrentRow();
            const QStringList cells = grid.Row(row), rows = sheetText();
            const QString scoreA = w->PanelJ1_Puntos_P->text(), scoreB = w->PanelJ2_Puntos_P->text();
            RichTreeNode *node = w->TreeView_Eventos->Selected();
            ASSERT_NE(node, nullptr);
            const QString caption = node->Text();
            const int icon = node->ImageIndex();
            const QStringList players = DumpTree(*team->Items());

            // Another player chosen, and the relabel on the paused event.
            PressSubject(w, rival, player(rival, 0));
            ASSERT_EQ(w->VG_Partido0->PlayerState(), ps_Paused);
            w->Label_EstadoLumo->hide();
            relabel.run(node);
            EXPECT_FALSE(w->FCB_Autocompletar->isVisible());
            EXPECT_EQ(EventCount(grid), 1);
            EXPECT_EQ(grid.Row(row), cells);
            EXPECT_EQ(sheetText(), rows);
            EXPECT_EQ(w->PanelJ1_Puntos_P->text(), scoreA);
            EXPECT_EQ(w->PanelJ2_Puntos_P->text(), scoreB);
            EXPECT_EQ(node->Text(), caption);
            EXPECT_EQ(node->ImageIndex(), icon);
            EXPECT_EQ(DumpTree(*team->Items()), players);
            EXPECT_TRUE(w->Label_EstadoLumo->isVisible());
            EXPECT_EQ(w->Label_EstadoLumo->text(), LangText[8608]);
        }
    // A sub-event under a goal takes the goal's Tipo, but no sheet entry
    // stands for it: the label editor relabels it and the goal stays.
    w->DeleteAllEvents();
    w->VG_Partido0->SetPlayerFramePosition(50);
    presets[0].make();
    const int goal = grid.CurrentRow();
    const QStringList goalCells = grid.Row(goal), goalSheet = sheetText();
    w->TreeView_Eventos->setFocus();
    {
        HeldKey shift(w, Qt::Key_Shift, Qt::ShiftModifier);
        a.Key(Qt::Key_P, Qt::ShiftModifier);
    }
    const RichTreeNode *goalNode = w->TreeView_Eventos->Items()->GetFirstNode()->Item(0);
    ASSERT_NE(goalNode, nullptr);
    RichTreeNode *sub = goalNode->Item(0);
    ASSERT_NE(sub, nullptr);
    w->Label_EstadoLumo->hide();
    w->TreeView_Eventos->EditText(sub);
    ASSERT_TRUE(w->FCB_Autocompletar->isVisible());
    w->FCB_Autocompletar->setEditText("Presión alta");
    QTest::keyClick(w->FCB_Autocompletar, Qt::Key_Return);
    EXPECT_EQ(sub->Text(), "Presión alta");
    EXPECT_EQ(grid.Row(goal), goalCells);
    EXPECT_EQ(sheetText(), goalSheet);
    EXPECT_FALSE(w->Label_EstadoLumo->isVisible());

    // Any other event the same key relabels, as ever.
    w->DeleteAllEvents();
    w->VG_Partido0->SetPlayerFramePosition(50);
    w->TreeView_Eventos->setFocus();
    a.Key(Qt::Key_Insert);
    PressSubject(w, rival, player(rival, 0));
    w->TreeView_Eventos->setFocus();
    a.Key(Qt::Key_P);
    EXPECT_FALSE(w->Label_EstadoLumo->isVisible());
    EXPECT_EQ(grid.Cell(Label, grid.CurrentRow()), "RNO --> [4] Pedro  |||  Ataque --> Pase");
    Program().ShowHotKeysOption = 0;
}
