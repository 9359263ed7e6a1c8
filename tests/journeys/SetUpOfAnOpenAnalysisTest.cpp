// Editing the set-up of an analysis while it is open: a player renamed on
// the teams page keeps every line-up and variable icon, the hot keys still
// work after the label editor has been used, and two matches open together
// each keep their own frame when switched.
#include "JourneySteps.h"

#include <QFileInfo>
#include <QLineEdit>

using namespace journey;

TEST(Journey, EditingTheSetUpOfAnOpenAnalysis)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    ClubWithNewAnalysis(club);
    TForm_Lumo *a = Form_Lumo;
    ScriptedMessages boxes(QMessageBox::Ok);
    TagRivalPass(a, club);
    ASSERT_EQ(Events(a).size(), 1);
    const QStringList lineUps = LineUps(a), shown = VariableIcons(a), icons = OwnVariableIcons(a);

    // 1. The set-up button; the rival's number 9 renamed on the teams page; OK.
    const QString renamed = QStringLiteral("Nueve");
    const bool opened = InModal<TFormConfig>([&] { Click(a->Btn_Config); }, [&](TFormConfig *w) {
        // The teams page from the page bar.
        if (!w->TreeView_EquipoB->isVisible())
            Click(w->BtnConfig_EquiposBN);
        ASSERT_TRUE(w->TreeView_EquipoB->isVisible());
        QTreeWidget *callUp = w->TreeView_EquipoB;
        const QList<QTreeWidgetItem *> rows = callUp->findItems(club.rivalSquad[8], Qt::MatchContains | Qt::MatchRecursive);
        ASSERT_EQ(rows.size(), 1) << TreeNames(callUp).join(u',').toStdString();
        callUp->scrollToItem(rows[0]);
        Click(callUp->viewport(), Qt::LeftButton, {}, callUp->visualItemRect(rows[0]).center());
        Click(w->Panel_NombreCortoJug);
        ASSERT_TRUE(w->EditNombreCortoJug->hasFocus());
        w->EditNombreCortoJug->selectAll();
        QTest::keyClicks(w->EditNombreCortoJug, renamed);
        Click(callUp->viewport(), Qt::LeftButton, {}, callUp->visualItemRect(rows[0]).center());
        EXPECT_TRUE(rows[0]->text(0).contains(renamed)) << rows[0]->text(0).toStdString();
        Click(w->BitBtnAceptarS);
    });
    ASSERT_TRUE(opened);
    QStringList expected = lineUps;
    expected.replaceInStrings(club.rivalSquad[8], renamed);
    EXPECT_EQ(LineUps(a), expected) << "starters and substitutes as they were, the new name shown";
    // The variables come back from the set-up as the hot-key button shows
    // them (down: each its own badge in its icon's place), with their own
    // icons once the badges are hidden, and each keeps its hot key's badge.
    EXPECT_EQ(VariableIcons(a), shown);
    EXPECT_EQ(OwnVariableIcons(a), icons);
    for (RichTreeNode *node : a->TreeViewVariables_G1->Items()->Nodes())
        EXPECT_GT(node->StateIndex(), 0) << node->Text().toStdString() << " shows its hot key";

    // 2. The event's label opened for editing by a second click, left by a
    // click on the video; then a hot key tags again.
    ClickNode(a->TreeView_Eventos, "Pase");
    RichTreeNode *pass = FindNode(a->TreeView_Eventos, "Pase");
    Click(a->TreeView_Eventos->viewport(), Qt::LeftButton, {}, NodePoint(a->TreeView_Eventos, pass));
    Click(a->CurrentPlayer);
    a->CurrentPlayer->PausePlayer();
    SeekMatch(a, 600);
    PickPlayer(a->TreeView_Equipo2, club.rivalSquad[4]);
    Key(a->windowHandle(), Qt::Key_P);
    EXPECT_EQ(Events(a).size(), 2) << "the hot key tags after the label editor";
    Key(a->windowHandle(), Qt::Key_Insert);
    EXPECT_EQ(Events(a).size(), 3) << "Insert tags after the label editor";
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();

    // 3. Saved; the next week's match analysed and saved too; both loaded
    // together: each match, shown again, stands at the frame it was left on.
    Click(a->Btn_AplicLumo_Guardar2);
    Club next = club;
    next.date = QStringLiteral("12/09/2026");
    next.rivalSquad[8] = renamed;   // the rival's squad took the new name too
    const QString video = NumberedMatchVideo();
    NewAnalysis(next, video, [&](TFormConfig *w) { WizardPages(w, next, video); });
    ASSERT_EVENTUALLY(a->isVisible() && Events(a).isEmpty(), 10000);
    Click(a->Btn_AplicLumo_Guardar2);
    EXPECT_TRUE(QFileInfo::exists(next.Record())) << next.Record().toStdString();
    LoadAnalysis(club, 2);
    ASSERT_EVENTUALLY(a->isVisible() && a->TreeView_Eventos->Items()->TopLevelCount() == 2, 10000);
    // A match's own line in the event list shows it as it was left.
    ClickNode(a->TreeView_Eventos, club.date);
    TVideoEngine *first = a->CurrentPlayer;
    SeekMatch(a, 640);
    ClickNode(a->TreeView_Eventos, next.date);
    TVideoEngine *second = a->CurrentPlayer;
    ASSERT_NE(second, first);
    SeekMatch(a, 300);
    ClickNode(a->TreeView_Eventos, club.date);
    EXPECT_EQ(a->CurrentPlayer, first);
    EXPECT_EQ(ShownFrame(first), 640);
    ClickNode(a->TreeView_Eventos, next.date);
    EXPECT_EQ(a->CurrentPlayer, second);
    EXPECT_EQ(ShownFrame(second), 300);
    EXPECT_EQ(ShownFrame(first), 640);

    ScriptedMessages unsaved(QMessageBox::No);
    a->hide();
}
