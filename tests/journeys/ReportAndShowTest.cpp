// A report and its show: a new multimedia report on the analysed match, a
// slide with a basic shape, a new section whose slide takes a sequence
// dropped from the analysis, the show item by item, closed, reopened and
// deleted from the reports desk.
#include "JourneyOutputs.h"

#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "reports/ReportOutline.h"
#include "reports/ReportsDesk.h"
#include "reports/SlideFiles.h"
#include "reports/UnitInformes.h"

using namespace journey;

namespace {

// The classes of the objects a slide holds, in order.
QStringList SlideClasses(const TDiagramGraph &slide)
{
    QStringList names;
    for (const TGraphObject *o : slide.Objects())
        names << QLatin1String(o->Class().name);
    return names;
}

// A drag from another window let go over an outline node. The offscreen
// platform has no drag service (QDrag::exec returns at once): the outline's
// drop is delivered as the window system would, over the node's row.
void DropOnOutline(TForm_Informe1 *r, QObject *source, RichTreeNode *node)
{
    const QPoint at = NodePoint(r->TV_Esquema, node);
    ASSERT_GE(at.y(), 0);
    ASSERT_TRUE(r->TV_EsquemaDragOver(source, at)) << "the outline takes the drop";
    r->TV_EsquemaDragDrop(source, at);
    QCoreApplication::processEvents();
}

// What the outline lists, in order.
QStringList OutlineTexts(TrcTreeView *tree)
{
    QStringList texts;
    for (RichTreeNode *node : tree->Items()->Nodes())
        texts << node->Text();
    return texts;
}

QString SelectedText(TrcTreeView *tree)
{
    QCoreApplication::processEvents();
    return tree->Selected() ? tree->Selected()->Text() : QString();
}

} // namespace

TEST(Journey, ReportAndShow)
{
    const Sitting sitting;
    const Club club;
    ASSERT_NO_FATAL_FAILURE(StartWithNewAnalysis(sitting, club));
    TForm_Lumo *a = Form_Lumo;
    ScriptedMessages boxes(QMessageBox::Ok);

    // 1. The analysis holds a sequence from 400 to 450; saved.
    CutSequence(a, 400, 450);
    const QString sequence = a->HyperGrid_Eventos.Cell(EventCol::Label, a->HyperGrid_Eventos.CurrentRow());
    ASSERT_FALSE(sequence.isEmpty());
    Click(a->Btn_AplicLumo_Guardar2);
    ASSERT_TRUE(QFileInfo::exists(club.Record()));
    a->hide();

    // 2. The reports desk, the new-report tile: a multimedia report for the
    // own team on the analysed match.
    const QString name = QStringLiteral("Presion alta");
    ASSERT_NO_FATAL_FAILURE(NewReportOnTheMatch(name));
    TForm_Informe1 *r = Form_Informe1;
    const QString outline = r->CurrentOutlinePath, folder = r->CurrentReportFolder;
    TrcTreeView *tree = r->TV_Esquema;
    DiagramView *canvas = r->SG_Diapositiva;

    // 3. A first section, and in it a new slide with a triangle drawn on it.
    // The outline's tools show while the pointer is over the outline.
    Hover(tree);
    Click(r->BtnNuevaCarpeta);
    CommitOutlineLabel(r);
    Click(r->Btn_NuevaDiapo);
    CommitOutlineLabel(r);
    Snapshot(r, "r7");
    const QString shapeSlide = r->CurrentSlideFile;
    ASSERT_FALSE(shapeSlide.isEmpty());
    // The slide's tools show while the pointer is over the design area.
    Hover(canvas);
    ASSERT_TRUE(r->PanelBotonesDiapo->isVisible()) << "the slide tools show over the slide";
    Hover(r->Btn_InsertFormaBasica);
    ASSERT_TRUE(r->Panel_InsertarFormasBasicas->isVisible()) << "the basic shapes show under the pointer";
    Click(r->Btn_Triangulo);
    const QString triangle = QLatin1String(canvas->Graph().DefaultNodeClass()->name);
    ASSERT_NE(triangle, "TRectangularNode");
    const int objects = canvas->Graph().Objects().Count();
    Drag(canvas, QPoint(canvas->width() * 2 / 5, canvas->height() * 2 / 5), canvas,
         QPoint(canvas->width() * 3 / 5, canvas->height() * 3 / 5));
    ASSERT_EQ(canvas->Graph().Objects().Count(), objects + 1) << "the triangle is on the slide";
    EXPECT_TRUE(SlideClasses(canvas->Graph()).contains(triangle));
    Snapshot(r, "r8");

    // 4. A second section with a slide; the analysis' sequence dropped on
    // that slide (a presentation takes clips on its slides).
    Hover(tree);
    Click(r->BtnNuevaCarpeta);
    CommitOutlineLabel(r);
    RichTreeNode *section = tree->Selected();
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(section->Level(), 0);
    const QString sectionSlide = r->HG_Diapos.Cell(dcFile, int(section->Data()));
    Click(r->Btn_NuevaDiapo);
    CommitOutlineLabel(r);
    RichTreeNode *slide = tree->Selected();
    ASSERT_NE(slide, nullptr);
    ASSERT_EQ(slide->Parent(), section);
    const QString secondSlide = r->CurrentSlideFile;
    ASSERT_TRUE(a->isVisible()) << "the analysis shows beside its report";
    ClickNode(a->TreeView_Eventos, sequence);
    const int rows = r->HG_Diapos.RowCount();
    DropOnOutline(r, a->TreeView_Eventos, slide);
    ASSERT_EQ(r->HG_Diapos.RowCount(), rows + 1) << "the sequence is a clip of the report";
    const QString clipSlide = r->HG_Diapos.Cell(dcFile, rows);
    Snapshot(r, "r9");

    // Built slides are rectangles whatever shape was drawn last.
    for (const QString &file : {sectionSlide, secondSlide, clipSlide}) {
        TDiagramGraph stored;
        stored.LoadFromFile(folder + file);
        const QStringList classes = SlideClasses(stored);
        ASSERT_FALSE(classes.isEmpty()) << file.toStdString();
        EXPECT_EQ(classes, QStringList(classes.size(), "TRectangularNode")) << file.toStdString();
    }
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();

    // 5. The show from the cover: F9, Right through every item, Left back
    // to the cover, Esc.
    const QStringList outlineBefore = OutlineTexts(tree);
    ClickNode(tree, "PORTADA");
    ASSERT_TRUE(WaitInFront(r));
    Key(r->windowHandle(), Qt::Key_F9);
    ASSERT_EVENTUALLY(r->ShowRunning, 5000);
    const QStringList items = OutlineTexts(tree);
    ASSERT_GE(items.size(), 5) << items.join(u',').toStdString();
    QStringList forward{SelectedText(tree)};
    for (int step = 1; step < items.size(); ++step) {
        Key(r->windowHandle(), Qt::Key_Right);
        forward << SelectedText(tree);
    }
    EXPECT_EQ(forward, items) << "Right shows every item once, in order";
    // Right on the last item stays there; Left still goes back one item at a time.
    Key(r->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(SelectedText(tree), items.last()) << "the last item stays";
    QStringList backward{SelectedText(tree)};
    for (int step = 1; step < items.size(); ++step) {
        Key(r->windowHandle(), Qt::Key_Left);
        backward.prepend(SelectedText(tree));
    }
    EXPECT_EQ(backward, items) << "Left goes back item by item to the cover";
    Key(r->windowHandle(), Qt::Key_Escape);
    ASSERT_EVENTUALLY(!r->ShowRunning, 5000);
    EXPECT_EQ(OutlineTexts(tree), outlineBefore) << "Esc brings the whole outline back";

    // 6. The show took the analysis away; its end gives it back beside the
    // report, which is laid out for it again: no close button of its own,
    // only the design and play modes.
    const int clipRows = r->HG_Clips_Diapo.RowCount();
    const QStringList clip = r->HG_Clips_Diapo.Row(clipRows - 1);
    ASSERT_TRUE(a->isVisible()) << "the analysis is back after the show";
    EXPECT_EQ(a->x(), r->x() + r->width() - 1) << "beside the report";
    EXPECT_FALSE(r->BtnFormMax->isVisible());
    EXPECT_FALSE(r->Btn_Informe_Info2->isVisible());
    EXPECT_TRUE(r->Btn_Informe_Diapo2->isVisible() && r->Btn_Informe_Play2->isVisible());
    // Closed: the analysis with its own close button, then the report's
    // (it has no other save command), which writes it and hides it.
    Click(a->BtnFormMax);
    ASSERT_FALSE(a->isVisible());
    // The report has the whole place back, with its own close and minimise
    // buttons and its slide fitted to the wider design panel.
    EXPECT_EQ(r->geometry(), Form2->geometry());
    EXPECT_TRUE(r->BtnFormMin->isVisible());
    const int zoom = r->SG_Diapositiva->Graph().Zoom();
    const QRect slideArea = r->Diapo_Disenyo->geometry();
    r->FitSlideToPanel();
    EXPECT_EQ(r->SG_Diapositiva->Graph().Zoom(), zoom) << "the slide is fitted to the wider panel";
    EXPECT_EQ(r->Diapo_Disenyo->geometry(), slideArea);
    Click(r->BtnFormMax);
    ASSERT_FALSE(r->isVisible());

    // 7. Reopened from the desk: the outline, the slides and the clip back.
    ASSERT_NO_FATAL_FAILURE(OpenReportFromDesk(name));
    ASSERT_EQ(r->CurrentOutlinePath, outline);
    EXPECT_EQ(OutlineTexts(tree), outlineBefore);
    ASSERT_EQ(r->HG_Clips_Diapo.RowCount(), clipRows);
    // The clip's number, video, frames, caption and match as they were
    // dropped: the number is the one its place gives it when read again.
    for (int column : {ccNum, ccDiapo, ccPathVideo, ccInicio, ccFin, ccCaption, ccArchivoLumos, ccTipoObjeto})
        EXPECT_EQ(r->HG_Clips_Diapo.Cell(column, clipRows - 1), clip.value(column)) << column;
    EXPECT_EQ(r->HG_Clips_Diapo.Cell(ccInicio, clipRows - 1), "400");
    EXPECT_EQ(r->HG_Clips_Diapo.Cell(ccFin, clipRows - 1), "450");
    {
        TDiagramGraph stored;
        stored.LoadFromFile(folder + shapeSlide);
        EXPECT_TRUE(SlideClasses(stored).contains(triangle)) << "the triangle is kept";
    }
    for (const QString &file : {sectionSlide, secondSlide, clipSlide})
        EXPECT_TRUE(QFileInfo::exists(folder + file)) << file.toStdString();

    // 8. Deleted from the desk: its tile's menu, "Eliminar", confirmed.
    Click(Form2->Btn_Aplic_PlanJuego2);
    ReportsDesk *desk = Form2->Desk_Informes;
    DiagramView *tile = desk->TileCanvas(1);
    ASSERT_NE(tile, nullptr);
    const int asked = boxes.asked.size();
    Click(tile, Qt::RightButton);
    ChooseFromMenu(desk->PopupMenu_IT, desk->Eliminar_IT);
    ASSERT_EQ(boxes.asked.size(), asked + 1) << "the deletion is confirmed once";
    EXPECT_EQ(boxes.asked.last().text, LangText[1214]);
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the report's folder is gone";
    EXPECT_FALSE(r->isVisible());
    EXPECT_FALSE(desk->TilePanel(1) && desk->TilePanel(1)->isVisible()) << "no tile is left";
    ScriptedMessages unsaved(QMessageBox::No);
    a->hide();
}
