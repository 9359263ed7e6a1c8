// The analysis window beside a report and on its own again: however the
// report closes, the analysis is left in its own layout; an analysis loaded
// from the desk after a report comes in that layout; a report opened over
// the analysis keeps its own window buttons.
#include "JourneyOutputs.h"

#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"

#include <QPlainTextEdit>
#include <QRadioButton>

#include <functional>

using namespace journey;

namespace {

// Shown, and what the pointer finds at its middle is the control itself (or
// part of it), not a panel lying over it.
bool Reachable(QWidget *w)
{
    if (!w || !w->isVisible())
        return false;
    QWidget *window = w->window();
    QWidget *under = window->childAt(w->mapTo(window, w->rect().center()));
    return under && (under == w || w->isAncestorOf(under));
}

// The analysis window on its own: the main window's place, its mode bar,
// variables, event tree and timeline within reach, the video in its own
// panel, and its two modes working.
void ExpectStandingAlone(TForm_Lumo *a)
{
    ASSERT_TRUE(a->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(a->geometry(), Form2->geometry());
    EXPECT_EQ(a->WorkspaceLayout, 0);
    const struct {
        const char *what;
        QWidget *control;
    } reachable[] = {
        {"edit mode", a->Btn_AplicLumo_Editar2},   {"search mode", a->Btn_AplicLumo_Buscar2},
        {"event tree", a->TreeView_Eventos},       {"variables", a->BtnPanelVariables},
        {"timeline", a->ImageCronograma1},         {"teams", a->BtnPanelEquipos},
    };
    for (const auto &r : reachable)
        EXPECT_TRUE(Reachable(r.control)) << r.what;
    const QRect match(a->PanelPartido->mapTo(a->PanelLumo, QPoint(0, 0)), a->PanelPartido->size());
    EXPECT_TRUE(match.contains(a->PanelVideoPartido->geometry())) << "the video stays in its panel";
    Click(a->Btn_AplicLumo_Editar2);
    EXPECT_TRUE(Reachable(a->BtnFrIniJug)) << "edit mode tags";
    Click(a->Btn_AplicLumo_Buscar2);
    EXPECT_TRUE(Reachable(a->FCB_Bus_Texto)) << "search mode searches";
    EXPECT_TRUE(Reachable(a->TreeView_Eventos)) << "search mode lists";
}

// The analysis window stands beside the report, in its search layout, and the
// report gives it its window buttons and its general-data mode.
void ExpectBeside(TForm_Lumo *a, TForm_Informe1 *r)
{
    ASSERT_TRUE(a->isVisible()) << "the analysis shows beside its report";
    EXPECT_EQ(a->x(), r->x() + r->width() - 1);
    EXPECT_NE(a->WorkspaceLayout, 0);
    EXPECT_FALSE(r->BtnFormMax->isVisible());
    EXPECT_FALSE(r->BtnFormMin->isVisible());
    EXPECT_FALSE(r->Btn_Informe_Info2->isVisible());
}

} // namespace

TEST(Journey, AnalysisBesideAReportAndOnItsOwn)
{
    const Sitting sitting;
    const Club club;
    ASSERT_NO_FATAL_FAILURE(StartWithNewAnalysis(sitting, club));
    TForm_Lumo *a = Form_Lumo;
    ScriptedMessages boxes(QMessageBox::Ok);

    // A sequence of the match, saved; the analysis closed.
    CutSequence(a, 400, 450);
    Click(a->Btn_AplicLumo_Guardar2);
    ASSERT_TRUE(QFileInfo::exists(club.Record()));
    Click(a->BtnFormMax);
    ASSERT_FALSE(a->isVisible());

    // 1. A report on the match from the desk: the analysis beside it.
    ASSERT_NO_FATAL_FAILURE(NewReportOnTheMatch(QStringLiteral("Primero")));
    TForm_Informe1 *r = Form_Informe1;
    ExpectBeside(a, r);

    // 2. The analysis closed, then the report: an analysis loaded from the
    // desk afterwards comes in its own layout.
    Click(a->BtnFormMax);
    ASSERT_FALSE(a->isVisible());
    Click(r->BtnFormMax);
    ASSERT_FALSE(r->isVisible());
    ASSERT_NO_FATAL_FAILURE(LoadAnalysis(club));
    ASSERT_EVENTUALLY(a->isVisible(), 10000);
    Snapshot(a, "alone1");
    ExpectStandingAlone(a);

    // 3. A second report beside the analysis, closed by the window system
    // (Alt+F4) while the analysis stands beside it: the analysis is on its
    // own again.
    Click(a->BtnFormMax);
    ASSERT_NO_FATAL_FAILURE(NewReportOnTheMatch(QStringLiteral("Segundo")));
    ExpectBeside(a, r);
    ASSERT_TRUE(r->close());
    ASSERT_FALSE(r->isVisible());
    Snapshot(a, "alone2");
    ExpectStandingAlone(a);

    // 4. A report opened from the desk over the analysis on its own: its
    // own window buttons and all three modes. Closed, the analysis stays as
    // it was.
    ASSERT_NO_FATAL_FAILURE(OpenReportFromDesk(QStringLiteral("Primero")));
    Snapshot(r, "over");
    EXPECT_TRUE(r->BtnFormMax->isVisible());
    EXPECT_TRUE(r->BtnFormMin->isVisible());
    EXPECT_TRUE(r->Btn_Informe_Info2->isVisible());
    EXPECT_GT(r->BtnFormMax->x(), r->BtnFormMin->x());
    Click(r->BtnFormMax);
    ASSERT_FALSE(r->isVisible());
    ExpectStandingAlone(a);
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();

    ScriptedMessages unsaved(QMessageBox::No);
    a->hide();
}

namespace {

// The start frames of the events the match's record holds on disk.
QStringList StoredEventStarts(const Club &club)
{
    QStringList text, starts;
    EXPECT_TRUE(ReadEncryptedTextFile(club.Record(), &text));
    for (qsizetype i = text.indexOf("#EVENTOS REGISTRADOS#") + 1; i > 0 && i < text.size(); ++i) {
        if (text[i].startsWith("##") || text[i].section(u';', 4, 4).isEmpty())
            break;
        starts << text[i].section(u';', 4, 4);
    }
    return starts;
}

// The start frames of the events the analysis window holds.
QStringList HeldEventStarts(TForm_Lumo *a)
{
    QStringList starts;
    const TextTable &grid = a->HyperGrid_Eventos;
    for (int row = 1; row < EventListEnd(grid); ++row)
        starts << grid.Cell(EventCol::Start, row);
    return starts;
}

} // namespace

// A report's show started beside an analysis holding unsaved work (a
// sequence's comment typed beside the report): the show takes the analysis
// off the screen only. Left, the analysis is back with every sequence and
// the comment, nothing asked; the next save writes them, and a comment
// typed for the match afterwards is saved too.
TEST(Journey, AShowBesideAnUnsavedAnalysisLeavesItAsItWas)
{
    const Sitting sitting;
    const Club club;
    ASSERT_NO_FATAL_FAILURE(StartWithNewAnalysis(sitting, club));
    TForm_Lumo *a = Form_Lumo;
    ScriptedMessages boxes(QMessageBox::Ok);
    CutSequence(a, 400, 450);
    CutSequence(a, 600, 650);
    Click(a->Btn_AplicLumo_Guardar2);
    Click(a->BtnFormMax);
    ASSERT_NO_FATAL_FAILURE(NewReportOnTheMatch(QStringLiteral("Presion")));
    TForm_Informe1 *r = Form_Informe1;
    ExpectBeside(a, r);

    // The second sequence's comment typed beside the report, not saved yet.
    const QStringList held = HeldEventStarts(a);
    ASSERT_EQ(held, QStringList({"400", "600"}));
    const QStringList shown = Events(a);
    ASSERT_EQ(shown.size(), 2);
    ClickNode(a->TreeView_Eventos, shown[1]);
    Type(a->Memo_ComentarioEvento, QStringLiteral("Robo alto"));
    ASSERT_EQ(Form_Datos->HG_ListaMultiPartidos.Cell(TableStore::MatchUnsaved, 0), "1");

    // The analysis as it stands, its match playing.
    const QRect place = a->geometry();
    const int layout = a->WorkspaceLayout;
    const RichTreeNode *selected = a->TreeView_Eventos->Selected();
    a->CurrentPlayer->RunPlayer();

    // The show from the cover, left with Esc.
    ClickNode(r->TV_Esquema, "PORTADA");
    ASSERT_TRUE(WaitInFront(r));
    Key(r->windowHandle(), Qt::Key_F9);
    ASSERT_EVENTUALLY(r->ShowRunning, 5000);
    EXPECT_FALSE(a->isVisible()) << "the show covers the analysis";
    EXPECT_EQ(a->CurrentPlayer->PlayerState(), ps_Paused) << "the match is not heard under the show";
    const int64_t frame = a->CurrentPlayer->PlayerFramePosition();
    Key(r->windowHandle(), Qt::Key_Escape);
    ASSERT_EVENTUALLY(!r->ShowRunning, 5000);

    // The analysis is back beside the report exactly as it was.
    ASSERT_TRUE(a->isVisible());
    ExpectBeside(a, r);
    EXPECT_EQ(a->geometry(), place);
    EXPECT_EQ(a->WorkspaceLayout, layout);
    EXPECT_EQ(a->TreeView_Eventos->Selected(), selected);
    EXPECT_EQ(a->CurrentPlayer->PlayerFramePosition(), frame);
    EXPECT_EQ(HeldEventStarts(a), held);
    EXPECT_EQ(Events(a), shown);
    EXPECT_EQ(a->Memo_ComentarioEvento->toPlainText(), "Robo alto");
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
    EXPECT_EQ(Form_Datos->HG_ListaMultiPartidos.Cell(TableStore::MatchUnsaved, 0), "1");

    // The comment left for the event tree, the next save (the autosave's)
    // writes every sequence and the comment.
    ClickNode(a->TreeView_Eventos, shown[0]);
    a->Timer_GuardarTimer();
    EXPECT_EQ(Form_Datos->HG_ListaMultiPartidos.Cell(TableStore::MatchUnsaved, 0), "");
    EXPECT_EQ(StoredEventStarts(club), held);
    QStringList text;
    ASSERT_TRUE(ReadEncryptedTextFile(club.Record(), &text));
    EXPECT_TRUE(text.join(u'\n').contains("$Robo alto$"));

    // A comment typed for the match afterwards is saved too.
    ClickNode(a->TreeView_Eventos, a->TreeView_Eventos->Items()->GetFirstNode()->Text());
    ASSERT_EQ(a->TreeView_Eventos->Selected()->Level(), 0);
    Type(a->Memo_ComentarioEvento, QStringLiteral("Buena presion"));
    ClickNode(a->TreeView_Eventos, shown[0]);
    a->Timer_GuardarTimer();
    ASSERT_TRUE(ReadEncryptedTextFile(club.Record(), &text));
    EXPECT_TRUE(text.join(u'\n').contains("$Buena presion$"));
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();

    // A show broken into by the report's close (the program's end closes
    // the report first): the analysis is back, on its own, with its unsaved
    // work for its own close to ask about.
    ClickNode(a->TreeView_Eventos, shown[1]);
    Type(a->Memo_ComentarioEvento, QStringLiteral(" y rapido"));
    ClickNode(r->TV_Esquema, "PORTADA");
    ASSERT_TRUE(WaitInFront(r));
    Key(r->windowHandle(), Qt::Key_F9);
    ASSERT_EVENTUALLY(r->ShowRunning, 5000);
    ASSERT_FALSE(a->isVisible());
    r->hide();
    ASSERT_TRUE(a->isVisible());
    EXPECT_EQ(a->geometry(), Form2->geometry());
    EXPECT_EQ(HeldEventStarts(a), held);
    EXPECT_EQ(Form_Datos->HG_ListaMultiPartidos.Cell(TableStore::MatchUnsaved, 0), "1");
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
    {
        ScriptedMessages keep(QMessageBox::Yes);
        a->hide();
        ASSERT_EQ(keep.asked.size(), 1);
        EXPECT_EQ(keep.asked[0].text, LangText[1026]);
    }
    ASSERT_TRUE(ReadEncryptedTextFile(club.Record(), &text));
    EXPECT_TRUE(text.join(u'\n').contains(" y rapido"));
}

namespace {

// The report laid out on its own: its window buttons and its three modes
// within reach.
void ExpectReportOnItsOwn(TForm_Informe1 *r)
{
    ASSERT_TRUE(r->isVisible());
    QCoreApplication::processEvents();
    for (QWidget *w : {static_cast<QWidget *>(r->BtnFormMax), static_cast<QWidget *>(r->BtnFormMin),
                       static_cast<QWidget *>(r->Btn_Config_FormInformes), static_cast<QWidget *>(r->Btn_Informe_Info2),
                       static_cast<QWidget *>(r->Btn_Informe_Diapo2), static_cast<QWidget *>(r->Btn_Informe_Play2)})
        EXPECT_TRUE(Reachable(w)) << w->objectName().toStdString();
}

// Both windows side by side and within reach: the analysis' own window
// buttons and modes, the report's modes and its configuration button.
void ExpectBothUsable(TForm_Lumo *a, TForm_Informe1 *r)
{
    ExpectBeside(a, r);
    QCoreApplication::processEvents();
    EXPECT_FALSE(a->geometry().intersects(r->geometry().adjusted(0, 0, -1, 0))) << "the windows do not overlap";
    for (QWidget *w : {static_cast<QWidget *>(a->BtnFormMax), static_cast<QWidget *>(a->BtnFormMin),
                       static_cast<QWidget *>(a->TreeView_Eventos),
                       static_cast<QWidget *>(r->Btn_Config_FormInformes), static_cast<QWidget *>(r->Btn_Informe_Diapo2),
                       static_cast<QWidget *>(r->Btn_Informe_Play2)})
        EXPECT_TRUE(Reachable(w)) << w->objectName().toStdString();
}

// A sequence of the match saved in the analysis `a`, which closes; a report
// opened then on the match has the analysis beside it.
void OpenReportBesideTheAnalysis(TForm_Lumo *a)
{
    CutSequence(a, 400, 450);
    Click(a->Btn_AplicLumo_Guardar2);
    Click(a->BtnFormMax);
    ASSERT_NO_FATAL_FAILURE(NewReportOnTheMatch(QStringLiteral("Primero")));
}

} // namespace

// On X with no window manager nothing can minimise a window: each window's
// "_" leaves every window as it is, not held as minimised, and the report
// keeps the analysis beside it.
TEST(Journey, MinimisingWithoutAWindowManagerLeavesTheWindowsAsTheyAre)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_JourneyOnX.MinimisingWithoutAWindowManager");
}

TEST(DISABLED_JourneyOnX, MinimisingWithoutAWindowManager)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const Sitting sitting;
    const Club club;
    ASSERT_NO_FATAL_FAILURE(StartWithNewAnalysis(sitting, club));
    TForm_Lumo *a = Form_Lumo;
    ScriptedMessages boxes(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(OpenReportBesideTheAnalysis(a));
    TForm_Informe1 *r = Form_Informe1;
    const QRect place = r->geometry();
    ExpectBothUsable(a, r);

    const struct {
        const char *what;
        std::function<void()> press;
    } buttons[] = {
        {"the analysis' \"_\"", [&] { Click(a->BtnFormMin); }},
        {"the report's \"_\"", [&] { r->BtnFormMinClick(); }},
        {"the main window's \"_\"", [&] { Form2->BtnFormMinClick(); }},
    };
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.what);
        b.press();
        QCoreApplication::processEvents();
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isMinimized()) << w->objectName().toStdString();
        EXPECT_EQ(r->geometry(), place);
        ExpectBothUsable(a, r);
    }
}

// The analysis beside a report minimised by its own button and restored in
// either order, then closed by the window system and by its button: each
// window stays laid out and within reach, and the close button saves the
// report beside with the analysis.
TEST(Journey, AnalysisMinimisedRestoredAndClosedBesideAReport)
{
    const Sitting sitting;
    const Club club;
    ASSERT_NO_FATAL_FAILURE(StartWithNewAnalysis(sitting, club));
    TForm_Lumo *a = Form_Lumo;
    ScriptedMessages boxes(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(OpenReportBesideTheAnalysis(a));
    TForm_Informe1 *r = Form_Informe1;
    ExpectBothUsable(a, r);
    const QRect place = r->geometry();

    // 1. "_": the program goes down as a whole. The report restored first
    // stands in its place with its own window buttons and modes; the
    // analysis restored then comes beside it.
    Click(a->BtnFormMin);
    ASSERT_TRUE(a->isMinimized() && r->isMinimized());
    r->showNormal();
    Snapshot(r, "minimised1");
    EXPECT_EQ(r->geometry(), place);
    ExpectReportOnItsOwn(r);
    a->showNormal();
    Snapshot(r, "restored1");
    ExpectBothUsable(a, r);

    // 2. The other way round: the analysis first, then the report.
    Click(a->BtnFormMin);
    a->showNormal();
    EXPECT_FALSE(a->geometry().intersects(place.adjusted(0, 0, -1, 0)));
    r->showNormal();
    ExpectBothUsable(a, r);
    Form2->showNormal();

    // 3. The pointer onto the analysis' close button saves the report's
    // change with the analysis: a triangle drawn on a new slide.
    Hover(r->TV_Esquema);
    Click(r->BtnNuevaCarpeta);
    CommitOutlineLabel(r);
    Click(r->Btn_NuevaDiapo);
    CommitOutlineLabel(r);
    DiagramView *canvas = r->SG_Diapositiva;
    Hover(canvas);
    Hover(r->Btn_InsertFormaBasica);
    Click(r->Btn_Triangulo);
    const QString triangle = QLatin1String(canvas->Graph().DefaultNodeClass()->name);
    Drag(canvas, QPoint(canvas->width() * 2 / 5, canvas->height() * 2 / 5), canvas,
         QPoint(canvas->width() * 3 / 5, canvas->height() * 3 / 5));
    ASSERT_TRUE(r->SlideModified());
    const QString slide = r->CurrentReportFolder + r->CurrentSlideFile;
    const auto stored = [&] {
        TDiagramGraph graph;
        graph.LoadFromFile(slide);
        QStringList classes;
        for (const TGraphObject *o : graph.Objects())
            classes << QLatin1String(o->Class().name);
        return classes;
    };
    ASSERT_FALSE(stored().contains(triangle));
    Hover(a->BtnFormMax);
    EXPECT_FALSE(r->SlideModified());
    EXPECT_TRUE(stored().contains(triangle)) << "the slide is saved with the analysis";

    // 4. Closed by the window system (Alt+F4): the report takes the whole
    // place, on its own.
    ASSERT_TRUE(a->close());
    EXPECT_EQ(r->geometry(), Form2->geometry());
    ExpectReportOnItsOwn(r);

    // 5. The analysis loaded beside the report again, closed by its button.
    Click(r->BtnFormMax);
    ASSERT_NO_FATAL_FAILURE(NewReportOnTheMatch(QStringLiteral("Segundo")));
    ExpectBothUsable(a, r);
    Click(a->BtnFormMax);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(r->geometry(), Form2->geometry());
    ExpectReportOnItsOwn(r);
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
    Click(r->BtnFormMax);
}
