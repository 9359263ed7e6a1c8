// A new report on an analysed match whose sheet holds a goal: the report
// takes the score the analysis shows, on its page, its cover and its file,
// not the score the match was set up with.
#include "JourneyOutputs.h"

#include "canvas/DiagramGraph.h"
#include "canvas/GraphObject.h"
#include "reports/ReportOutline.h"
#include "reports/SlideFiles.h"
#include "reports/UnitInformes.h"

using namespace journey;

TEST(Journey, ANewReportTakesTheScoreItsAnalysisShows)
{
    const Sitting sitting;
    const Club club;
    ASSERT_NO_FATAL_FAILURE(StartWithNewAnalysis(sitting, club));
    TForm_Lumo *a = Form_Lumo;
    ScriptedMessages boxes(QMessageBox::Ok);
    // A goal of the own team's number 9: the sheet reads 1-0.
    SeekMatch(a, 300);
    PickPlayer(a->TreeView_Equipo1, club.ownSquad[8]);
    Click(a->BtnSujetos01);
    ASSERT_EQ(a->PanelJ1_Puntos_P->text(), "1");
    Click(a->Btn_AplicLumo_Guardar2);
    ASSERT_TRUE(QFileInfo::exists(club.Record()));
    ASSERT_TRUE(club.Record().contains("(0-0)")) << "the record keeps the score it was set up with in its name";
    a->hide();

    ASSERT_NO_FATAL_FAILURE(NewReportOnTheMatch(QStringLiteral("Marcador")));
    TForm_Informe1 *r = Form_Informe1;
    EXPECT_EQ(r->Panel_Marcador_L->text(), "1");
    EXPECT_EQ(r->Panel_Marcador_V->text(), "0");
    QStringList lines;
    ASSERT_TRUE(ReadOutlineFile(r->CurrentOutlinePath, &lines));
    EXPECT_EQ(lines.value(6), "1-0") << "the file keeps it";
    // The cover shows it.
    TDiagramGraph cover;
    cover.LoadFromFile(r->CurrentReportFolder + QStringLiteral("D0001.dps"));
    QStringList scores;
    for (const TGraphObject *o : cover.Objects())
        if (o->Tag() == SlideObjectTag::HomeScore || o->Tag() == SlideObjectTag::AwayScore)
            scores << o->Text();
    EXPECT_EQ(scores, QStringList({"1", "0"}));
    if (a->isVisible()) {
        ScriptedMessages unsaved(QMessageBox::No);
        a->hide();
    }
}
