// Two saved analyses loaded together: the match whose video and squads are
// on screen is the match of every tag. Each way the current match changes
// (the load, "Editar" and "Buscar", a click in each team tree, an event of
// the other match, the other match's own line) is followed by each kind of
// tag (hot key, variable button, Shift and the hot key, the label combo);
// the analysis is saved and both records are read from disk: the match on
// screen has its events and the new tag, the other its own events alone.
#include "TwoSavedMatches.h"

using namespace journey;

namespace {

enum class Tag { HotKey, VariableButton, ShiftHotKey, LabelCombo };

const char *Name(Tag tag)
{
    switch (tag) {
    case Tag::HotKey: return "the hot key";
    case Tag::VariableButton: return "the variable button";
    case Tag::ShiftHotKey: return "Shift and the hot key";
    case Tag::LabelCombo: return "the label combo";
    }
    return "";
}

// One way the current match changes; `side` is the team tree whose player
// the tag is for.
struct Way {
    const char *name;
    std::function<void(TwoSavedMatches &)> go;
    int side = 2;
};

const std::vector<Way> &Ways()
{
    static const std::vector<Way> ways = {
        {"the load, then Editar", [](TwoSavedMatches &m) { Click(m.a->Btn_AplicLumo_Editar2); }},
        {"Editar, Buscar, Editar",
         [](TwoSavedMatches &m) {
             Click(m.a->Btn_AplicLumo_Editar2);
             Click(m.a->Btn_AplicLumo_Buscar2);
             Click(m.a->Btn_AplicLumo_Editar2);
         }},
        {"Editar, a player of the own team", [](TwoSavedMatches &m) { Click(m.a->Btn_AplicLumo_Editar2); }, 1},
        {"Editar, a player of the rival", [](TwoSavedMatches &m) { Click(m.a->Btn_AplicLumo_Editar2); }, 2},
        {"Editar, an event of the other match",
         [](TwoSavedMatches &m) {
             Click(m.a->Btn_AplicLumo_Editar2);
             const Club *other = m.Other(m.Shown());
             RichTreeModel *tree = m.a->TreeView_Eventos->Items();
             for (int i = 0; i < tree->TopLevelCount(); ++i)
                 if (tree->TopLevel(i)->Text().contains(other->date) && tree->TopLevel(i)->Count() > 0)
                     ClickTreeNode(m.a->TreeView_Eventos, tree->TopLevel(i)->Item(0));
         }},
        {"Editar, the other match's own line",
         [](TwoSavedMatches &m) {
             Click(m.a->Btn_AplicLumo_Editar2);
             ClickNode(m.a->TreeView_Eventos, m.Other(m.Shown())->date);
         }},
    };
    return ways;
}

// The tag of a player of the match shown, at frame 900 of its video (the
// label combo: the event chosen gets the label "Tiro").
void TagByWay(TwoSavedMatches &m, const Way &way, Tag tag)
{
    TForm_Lumo *a = m.a;
    const Club *shown = m.Shown();
    ASSERT_NE(shown, nullptr);
    TrcTreeView *team = way.side == 1 ? a->TreeView_Equipo1 : a->TreeView_Equipo2;
    const QString player = way.side == 1 ? shown->ownSquad[3] : shown->rivalSquad[8];
    SeekMatch(a, 900);
    PickPlayer(team, player);
    // The hot keys are off after a search: the person turns them on.
    if ((tag == Tag::HotKey || tag == Tag::ShiftHotKey) && !a->Btn_TeclasRapidas->isChecked())
        Click(a->Btn_TeclasRapidas);
    switch (tag) {
    case Tag::HotKey:
        Key(a->windowHandle(), Qt::Key_P);
        break;
    case Tag::VariableButton: {
        RichTreeNode *pass = FindNode(a->TreeViewVariables_G1, QStringLiteral("Pase"));
        ASSERT_NE(pass, nullptr);
        const QPoint at = NodePoint(a->TreeViewVariables_G1, pass);
        QTest::mouseMove(a->TreeViewVariables_G1->viewport(), at);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(a->TreeViewVariables_G1->viewport()->mapToGlobal(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(a->TreeViewVariables_G1->viewport(), &move);
        ASSERT_EVENTUALLY(a->BtnMOVIL_Variables->isVisible(), 3000);
        Click(a->BtnMOVIL_Variables);
        break;
    }
    case Tag::ShiftHotKey:
        QTest::keyPress(a->windowHandle(), Qt::Key_Shift);
        Key(a->windowHandle(), Qt::Key_P, Qt::ShiftModifier);
        QTest::keyRelease(a->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
        break;
    case Tag::LabelCombo: {
        // The event the window has chosen; with a match's own line chosen,
        // the first event of the match shown.
        RichTreeNode *event = a->TreeView_Eventos->Selected();
        if (!event || event->Level() == 0)
            ASSERT_NO_FATAL_FAILURE(ClickTreeNode(a->TreeView_Eventos, event = FirstEventOfTheShownMatch(a)));
        // A second click on the chosen event opens its label.
        Click(a->TreeView_Eventos->viewport(), Qt::LeftButton, {}, NodePoint(a->TreeView_Eventos, event));
        ASSERT_EVENTUALLY(a->FCB_Autocompletar->isVisible(), 5000);
        a->FCB_Autocompletar->lineEdit()->selectAll();
        QTest::keyClicks(a->FCB_Autocompletar->lineEdit(), QStringLiteral("Tiro"));
        Key(a->FCB_Autocompletar->lineEdit(), Qt::Key_Return);
        break;
    }
    }
    ASSERT_EQ(m.Shown(), shown) << "the tag keeps the match shown";
}

// One case: both matches loaded, the way, the tag, a save; both records read.
void TagAfterAWay(TwoSavedMatches &m, const Way &w, Tag tag, int n)
{
    ASSERT_NO_FATAL_FAILURE(m.Load());
    ScriptedMessages boxes(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(w.go(m));
    const Club *shown = m.Shown();
    ASSERT_NE(shown, nullptr);
    const QStringList shownBefore = RecordEvents(shown->Record());
    const QStringList otherBefore = RecordEvents(m.Other(shown)->Record());
    ASSERT_NO_FATAL_FAILURE(TagByWay(m, w, tag));
    Click(m.a->Btn_AplicLumo_Guardar2);
    Snapshot(m.a, QStringLiteral("two_matches_%1").arg(n));

    // The match on screen: its events and one more (the label combo: one
    // of its own relabelled), for the player of its squad.
    const QStringList shownAfter = RecordEvents(shown->Record());
    QStringList added = shownAfter;
    for (const QString &line : shownBefore)
        added.removeOne(line);
    ASSERT_EQ(added.size(), 1) << shownAfter.join(" / ").toStdString();
    if (tag == Tag::LabelCombo) {
        EXPECT_EQ(shownAfter.size(), shownBefore.size());
        EXPECT_TRUE(added[0].contains(QStringLiteral("Tiro"))) << added[0].toStdString();
    } else {
        EXPECT_EQ(shownAfter.size(), shownBefore.size() + 1);
        const QString player = w.side == 1 ? shown->ownSquad[3] : shown->rivalSquad[8];
        EXPECT_TRUE(added[0].contains(player)) << added[0].toStdString();
    }
    // The other match: its own events alone.
    EXPECT_EQ(RecordEvents(m.Other(shown)->Record()), otherBefore);
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
}

void TagAfterEachWay(int way)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    TwoSavedMatches m;
    ASSERT_NO_FATAL_FAILURE(m.Make());
    const Way &w = Ways()[size_t(way)];
    for (Tag tag : {Tag::HotKey, Tag::VariableButton, Tag::ShiftHotKey, Tag::LabelCombo}) {
        SCOPED_TRACE(std::string(w.name) + ", " + Name(tag));
        TagAfterAWay(m, w, tag, 10 * way + int(tag));
        // Saved or not, the analysis closes for the next case.
        ScriptedMessages unsaved(QMessageBox::No);
        m.a->hide();
    }
}

} // namespace

TEST(TwoMatchesTagged, AfterTheLoadAndEditar)
{
    TagAfterEachWay(0);
}

TEST(TwoMatchesTagged, AfterEditarBuscarEditar)
{
    TagAfterEachWay(1);
}

TEST(TwoMatchesTagged, AfterAClickInTheOwnTeamsTree)
{
    TagAfterEachWay(2);
}

TEST(TwoMatchesTagged, AfterAClickInTheRivalsTree)
{
    TagAfterEachWay(3);
}

TEST(TwoMatchesTagged, AfterAnEventOfTheOtherMatch)
{
    TagAfterEachWay(4);
}

TEST(TwoMatchesTagged, AfterTheOtherMatchsOwnLine)
{
    TagAfterEachWay(5);
}
