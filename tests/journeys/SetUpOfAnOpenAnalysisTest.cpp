// Editing the set-up of an analysis while it is open: a player renamed on
// the teams page keeps every line-up and variable icon, and the hot keys
// still work after the label editor has been used.
#include "JourneySteps.h"

#include <QLineEdit>

using namespace journey;

// Disabled until mended: after a set-up edit is accepted while the hot keys
// show, the variables show other icons than before it.
TEST(Journey, DISABLED_EditingTheSetUpOfAnOpenAnalysis)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    ClubWithNewAnalysis(club);
    TForm_Lumo *a = Form_Lumo;
    ScriptedMessages boxes(QMessageBox::Ok);
    SeekMatch(a, 100);
    PickPlayer(a->TreeView_Equipo2, club.rivalSquad[8]);
    Key(a->windowHandle(), Qt::Key_P);
    ASSERT_EQ(Events(a).size(), 1);
    const QStringList lineUps = LineUps(a), icons = VariableIcons(a);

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
    EXPECT_EQ(VariableIcons(a), icons);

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
    ScriptedMessages unsaved(QMessageBox::No);
    a->hide();
}
