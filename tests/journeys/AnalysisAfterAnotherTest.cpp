// An analysis after the first one: what the event tree and the variable
// trees show stays the analysis's own, whatever the first left behind, and
// what the first registered shows when it is loaded again.
#include "JourneySteps.h"

#include "widgets/SharedPictures.h"

#include <QFileInfo>

using namespace journey;

namespace {
// The hot-key badges a variable's node shows: its picture while its tree
// shows the badges in the icons' place, its state picture while beside them.
QList<int> BadgesShown(const TrcTreeView *tree, const RichTreeNode *node)
{
    const ImageList *badges = &Pictures().ImageList_TeclasRapidas;
    QList<int> shown;
    if (tree->Images() == badges && node->ImageIndex() >= 0)
        shown << node->ImageIndex();
    if (tree->StateImages() == badges && node->StateIndex() >= 0)
        shown << node->StateIndex();
    return shown;
}

// Each variable with a hot key of the shown match, with the badges it shows
// beside the one of its own row.
QStringList BadgesOfTheVariables(TForm_Lumo *a)
{
    const TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    const QString match = a->CurrentMatchRef();
    QStringList rows;
    for (TrcTreeView *tree : {a->TreeViewVariables_G1, a->TreeViewVariables_G2, a->TreeViewVariables_G3,
                              a->TreeViewVariables_G4, a->TreeViewVariables_G5})
        for (const RichTreeNode *node : tree->Items()->Nodes()) {
            int own = -1;
            for (int r = 1; r < variables.RowCount() && own < 0; ++r)
                if (variables.Cell(0, r).toLongLong() == node->Data() && variables.Cell(11, r) == match
                    && !variables.Cell(12, r).isEmpty())
                    own = r;
            if (own < 0)
                continue;
            QStringList shown;
            for (int badge : BadgesShown(tree, node))
                shown << QString::number(badge);
            rows << node->Text() + " [" + shown.join("][") + "] own " + QString::number(own);
        }
    return rows;
}

// What each variable should show: its own badge alone.
QStringList OwnBadgesOnly(const QStringList &rows)
{
    QStringList expected;
    for (const QString &row : rows) {
        const QString own = row.section(" own ", 1);
        expected << row.section(" [", 0, 0) + " [" + own + "] own " + own;
    }
    return expected;
}
} // namespace

// The first analysis closed without a save, a second made on the same
// match: with the hot keys shown, each variable shows one badge, its own,
// in the first analysis as in the second.
TEST(AnalysisAfterAnother, EachVariableShowsItsOwnHotKeyBadgeOnly)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    ClubWithNewAnalysis(club);
    TForm_Lumo *a = Form_Lumo;
    ASSERT_TRUE(a->Btn_TeclasRapidas->isChecked());
    const QStringList first = BadgesOfTheVariables(a);
    ASSERT_EQ(first.size(), 2) << first.join(", ").toStdString();
    EXPECT_EQ(first, OwnBadgesOnly(first));
    {
        ScriptedMessages unsaved(QMessageBox::No);
        a->hide();
    }
    const QString video = NumberedMatchVideo();
    NewAnalysis(club, video, [&](TFormConfig *w) { WizardPages(w, club, video); });
    ASSERT_EVENTUALLY(a->isVisible(), 10000);
    const QStringList second = BadgesOfTheVariables(a);
    ASSERT_EQ(second.size(), 2) << second.join(", ").toStdString();
    EXPECT_EQ(second, OwnBadgesOnly(second));
}

// A goal: the event tree's match root reads the new score at once, and so
// does it when the saved analysis is loaded again.
TEST(AnalysisAfterAnother, TheMatchRootReadsTheScoreOfItsGoals)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    ClubWithNewAnalysis(club);
    TForm_Lumo *a = Form_Lumo;
    const auto root = [a] {
        const RichTreeNode *node = a->TreeView_Eventos->Items()->GetFirstNode();
        return node ? node->Text() : QString();
    };
    ASSERT_TRUE(root().contains(" [0-0] ")) << root().toStdString();
    ScriptedMessages boxes(QMessageBox::Ok);
    SeekMatch(a, 300);
    PickPlayer(a->TreeView_Equipo1, club.ownSquad[8]);
    Click(a->BtnSujetos01);
    ASSERT_EQ(a->PanelJ1_Puntos_P->text(), "1");
    EXPECT_TRUE(root().contains(" [1-0] ")) << root().toStdString();

    Click(a->Btn_AplicLumo_Guardar2);
    ASSERT_TRUE(QFileInfo::exists(club.Record()));
    a->hide();
    LoadAnalysis(club);
    ASSERT_EVENTUALLY(a->isVisible(), 10000);
    EXPECT_TRUE(root().contains(" [1-0] ")) << root().toStdString();
}
