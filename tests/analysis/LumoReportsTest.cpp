// The analysis window's report bridge: the new-report wizard's template page
// filled from the template folder, and a new report made on disk, alone or
// beside the analysis window.
#include "TestSupport.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "platform/ClickLabel.h"
#include "platform/MessageBoxes.h"
#include "reports/ReportOutline.h"
#include "reports/ReportsDesk.h"
#include "reports/UnitInformes.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "widgets/WindowParts.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture shared by the three tests. It starts the program on a temporary data folder, opens the
// setup window in mode 13 and borrows the analysis window. The settings it changes are global, so
// the destructor puts them back; otherwise they would carry over into the next test of the run.
struct Bridge {
    Bridge()
    {
        if (!app.ok)
            return;
        // Each box is kept as "title|text" and answered with Ok, so no test waits for a user. The
        // lambda holds this fixture's address, so the responder has to be removed before the
        // fixture dies.
        SetMessageResponder([this](const MessageRecord &box) {
            boxes << box.title + u'|' + box.text;
            return QMessageBox::Ok;
        });
        // A fixed screen size keeps the measured sizes independent of the machine running the
        // test.
        TForm_Informe1::ScreenSize = [] { return QSize(1280, 1024); };
        Program().DataRoot = home.Path() + "DATA/";
        Program().TeamSeasonName = QStringLiteral("Atletico Sur [2026-2027]");
        reports = Program().DataRoot + "Teams/" + Program().TeamSeasonName + "/Report_DataBase/";
        templates = Program().DataRoot + "Users/Templates/";
        Program().ConfigMode = 13;
        setup = std::make_unique<TFormConfig>(Form2);
        setup->ShowConfigMode(13);
        w = Form_Lumo;
    }
    ~Bridge()
    {
        // When the program did not start, the constructor returned before changing anything, so
        // there is nothing to undo.
        if (!app.ok)
            return;
        setup.reset();
        Form_Informe1->hide();
        if (w) {
            // Tags 0 and -1 are the ones the window has in edit mode; a report made beside it
            // leaves the menu tag at 1.
            SetTag(w->Panel_Menu_Lumo, 0);
            SetTag(w->PanelTB2, -1);
            w->ArrangeWorkspace(0);
            w->hide();
        }
        Program().ConfigMode = 0;
        Program().TeamSeasonName.clear();
        TForm_Informe1::ScreenSize = {};
        SetMessageResponder(nullptr);
    }

    // A template in its own folder, with a first slide of `page` (none when empty).
    void AddTemplate(const QString &name, const QString &extension, QSize page = QSize(800, 600))
    {
        // The template lies at name/name.extension, with its slide next to it. The ASSERT below
        // leaves only this helper when it fails; the calling test goes on.
        const QString folder = templates + name + u'/';
        QDir().mkpath(folder);
        ReportOutlineText text;
        text.header.subject = name;
        ASSERT_TRUE(WriteOutlineFile(folder + name + extension, text.Lines()));
        // A default QSize() is -1 x -1 and so not valid: no D0001.dps is written and the template
        // has no first slide.
        if (page.isValid()) {
            DiagramView slide;
            slide.Graph().InsertNode({0, 0, page.width(), page.height()})->SetTag(10001);
            slide.Graph().SaveToFile(folder + "D0001.dps");
        }
    }
    // Looks a preview up by its object name, padded to two digits: 2 gives Panel_CargarPL_02. The
    // result is null when that card does not exist, which the tests use to see that earlier cards
    // were freed.
    QFrame *Card(int n) const
    {
        return setup->Panel2_Nuevo_Cargar_Playlist->findChild<QFrame *>(
            QString("Panel_CargarPL_%1").arg(n, 2, 10, QChar('0')), Qt::FindDirectChildrenOnly);
    }
    QLabel *CardLabel(int n) const
    {
        return setup->Panel2_Nuevo_Cargar_Playlist->findChild<QLabel *>(
            QString("Label_CargarPL_%1").arg(n, 2, 10, QChar('0')), Qt::FindDirectChildrenOnly);
    }
    // Returns -1 when the card has no canvas at all, so that case differs from a canvas holding
    // nothing, which gives 0.
    static int Objects(const QFrame *card)
    {
        const auto *canvas = card->findChild<DiagramView *>();
        return canvas ? canvas->Graph().Objects().Count() : -1;
    }

    // Members are built in this order and destroyed in reverse, so the temporary folder is there
    // before the program starts and goes after it has ended.
    TempProgramFolder home;
    Started app;
    ScriptedDialogs dialogs;
    QStringList boxes;
    QString reports, templates;
    std::unique_ptr<TFormConfig> setup;
    // Borrowed, not owned. It stays null when the program did not start, which is why each test
    // asserts app.ok before using it.
    TForm_Lumo *w = nullptr;
};

TEST(LumoReportBridge, TheTemplatePage)
{
    Bridge b;
    ASSERT_TRUE(b.app.ok);
    TFormConfig *s = b.setup.get();
    // A template of another kind or subtype is not listed: the blank report starts at once.
    b.AddTemplate("Otro", ".pl1");
    // Kind 2 with subtype 1 looks for .im1 files, so the .pl1 template just added does not count.
    b.w->ListReportTemplates(2, 1);
    EXPECT_TRUE(s->Panel04_NuevoInformeTecnico->isVisibleTo(s));
    EXPECT_EQ(s->Label_NuevoPlaylist->text(), LangText[9783]);

    // One template: no scroll buttons; the first preview fitted to the panel.
    b.AddTemplate("Previa", ".im1");
    b.w->ListReportTemplates(2, 1);
    EXPECT_TRUE(s->Btn_MoverIzda_CargarPL->isHidden());
    EXPECT_TRUE(s->Btn_MoverDcha_CargarPL->isHidden());
    EXPECT_EQ(s->Label_NuevoPlaylist->text(), LangText[8556]);
    EXPECT_EQ(s->Btn_NuevoPlaylist->toolTip(), LangText[8558]);
    EXPECT_EQ(s->Label_CargarPL_01->text(), "Previa");
    EXPECT_TRUE(s->Panel_CargarPL_01->toolTip().endsWith(b.templates + "Previa/Previa.im1"));
    EXPECT_EQ(b.Objects(s->Panel_CargarPL_01), 1);
    // Panel 150 high: zoom 148 * 100 div 600 = 24, the page 192 x 144, the panel 2 more.
    EXPECT_EQ(s->SG_CargarPL_01->Graph().Zoom(), 24);
    EXPECT_EQ(s->Panel_CargarPL_01->size(), QSize(194, 146));
    EXPECT_EQ(s->Btn_NuevoPlaylist->size(), QSize(194, 146));
    EXPECT_EQ(s->Btn_NuevoPlaylist->y(), (s->Panel2_Nuevo_Cargar_Playlist->height() - 146) / 2);
    // The gap left of the button is x and the gap between button and card is twice that: x + 194 +
    // 2x. With x = 8 this is 218, the same as the later cards' formula gives for r = 0.
    EXPECT_EQ(s->Panel_CargarPL_01->pos(), QPoint(3 * s->Btn_NuevoPlaylist->x() + 194, s->Btn_NuevoPlaylist->y()));
    EXPECT_EQ(s->Label_CargarPL_01->y(), s->Label_NuevoPlaylist->y());
    EXPECT_EQ(b.Card(2), nullptr);

    // Three: previews 02 and 03 at (r + 1) x (W + 16) + 8; the one without a first slide empty but named.
    b.AddTemplate("Sin portada", ".im1", QSize());
    b.AddTemplate("Tercera", ".im1");
    b.w->ListReportTemplates(2, 1);
    EXPECT_FALSE(s->Btn_MoverDcha_CargarPL->isHidden());
    ASSERT_TRUE(b.Card(2) && b.Card(3));
    // Card 2 has r = 1: 2 x 210 + 8 = 428. Card 3 follows one step of 210 further, at 638.
    EXPECT_EQ(b.Card(2)->geometry(), QRect(2 * (194 + 16) + 8, s->Panel_CargarPL_01->y(), 194, 146));
    EXPECT_EQ(b.Card(3)->x(), 3 * (194 + 16) + 8);
    EXPECT_EQ(TagOf(b.Card(3)), 3);
    EXPECT_EQ(b.CardLabel(2)->text(), "Sin portada");
    // Zero and not -1: the card has its canvas, but no slide was loaded into it.
    EXPECT_EQ(b.Objects(b.Card(2)), 0);
    EXPECT_EQ(b.CardLabel(3)->text(), "Tercera");
    EXPECT_EQ(b.Objects(b.Card(3)), 1);
    // QRect::bottom() is the last row inside the card, so + 3 leaves two free rows above the
    // label.
    EXPECT_EQ(b.CardLabel(3)->y(), b.Card(3)->geometry().bottom() + 3);
    // right() + 1 is the first column past card 3, 638 + 194 = 832, and 10 more are left as a
    // margin: 842, unless the outer panel is wider.
    EXPECT_EQ(s->Panel2_Nuevo_Cargar_Playlist->width(),
              qMax(s->Panel_Nuevo_Cargar_Playlist->width(), b.Card(3)->geometry().right() + 1 + 10));
    // A later card's label chooses its card: the wizard's template comes from its hint.
    s->SG_CargarPL_01MouseUp(b.CardLabel(3));
    EXPECT_EQ(s->ChosenTemplateCard, b.Card(3));

    // A second run frees the earlier previews first. A first template without
    // a first slide keeps the preview's picture and place but names itself.
    QDir(b.templates + "Previa").removeRecursively();
    QDir(b.templates + "Tercera").removeRecursively();
    // Taken while the card still has the size fitted to Previa's slide, to compare after the next
    // run.
    const QRect firstPlace = s->Panel_CargarPL_01->geometry();
    b.w->ListReportTemplates(2, 1);
    EXPECT_EQ(b.Card(2), nullptr);
    EXPECT_EQ(b.CardLabel(3), nullptr);
    EXPECT_EQ(s->Panel_CargarPL_01->geometry(), firstPlace);
    EXPECT_EQ(s->Label_CargarPL_01->text(), "Sin portada");
    EXPECT_TRUE(s->Panel_CargarPL_01->toolTip().endsWith("Sin portada.im1"));
    EXPECT_EQ(b.Objects(s->Panel_CargarPL_01), 0);
}

TEST(LumoReportBridge, ANewReportAloneOrBesideTheAnalysis)
{
    Bridge b;
    ASSERT_TRUE(b.app.ok);
    Form2->setGeometry(0, 0, 1200, 800);
    TForm_Informe1 *report = Form_Informe1;
    // Leaves open only what the cases vary; date, teams, competition and score are the same in
    // both.
    const auto create = [&](const QString &folder, const QString &name, int kind, int subtype, int count) {
        return b.w->CreateTechnicalReport(folder, name, kind, subtype, "04/10/2026", QDate(2026, 10, 4),
                                          "Atletico Sur", "Rival Norte", "Liga", "2-1", count);
    };

    // No analysed match: the whole width, the analysis window untouched.
    b.w->setGeometry(300, 200, 640, 480);
    const QString plan = b.reports + "Report_2/Plan";
    // The folder does not exist yet and is made by the call. Kind 2 with subtype 2 gives the
    // extension .im2.
    ASSERT_TRUE(create(plan, "Plan", 2, 2, 0));
    EXPECT_EQ(report->CurrentOutlinePath, plan + "/Plan.im2");
    EXPECT_TRUE(QFileInfo::exists(plan + "/Plan.im2"));
    EXPECT_EQ(report->CurrentReportFolder, plan + "/");
    EXPECT_EQ(report->Panel_FileInformeTecnico->toolTip(), plan + "/Plan.im2");
    // The page on show names the new file and its dates at once.
    EXPECT_EQ(report->Panel_FileInformeTecnico->text(), "Plan");
    EXPECT_FALSE(report->Panel_ModifArchivoIT->text().isEmpty());
    EXPECT_FALSE(report->Label_Diapos_Visibles2->text().isEmpty());
    EXPECT_EQ(report->ReportHomeTeam, "Atletico Sur");
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->width(), 1200);
    EXPECT_EQ(report->height(), 800);
    EXPECT_EQ(b.w->geometry(), QRect(300, 200, 640, 480));
    EXPECT_FALSE(b.w->isVisible());
    // The fixture had set mode 13, so the call itself changed it.
    EXPECT_EQ(Program().ConfigMode, 10);
    // A lock or wait cursor left behind would outlast the call, so both must be gone when it
    // returns.
    EXPECT_EQ(RedrawLockOwner(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Two analysed matches: side by side, layout 8, search mode.
    b.w->show();
    const QString rival = b.reports + "Report_1/Norte";
    ASSERT_TRUE(create(rival, "Norte", 1, 1, 2));
    EXPECT_TRUE(QFileInfo::exists(rival + "/Norte.pl1"));
    // Three quarters of the main window's 1200.
    EXPECT_EQ(report->width(), 900);
    // The window starts on the report's last column, 899, and its 301 columns end at 1199, the
    // main window's right edge.
    EXPECT_EQ(b.w->geometry(), QRect(899, 0, 301, 800));
    EXPECT_EQ(b.w->WorkspaceLayout, 8);
    EXPECT_EQ(TagOf(b.w->Panel_Menu_Lumo), 1);
    EXPECT_EQ(report->WindowMode(), 3);
    EXPECT_TRUE(report->BtnFormMax->isHidden());
    EXPECT_FALSE(b.w->Panel_HourGlass->isVisible());
    EXPECT_TRUE(b.w->Panel2Lumo->isVisible());
    EXPECT_EQ(RedrawLockOwner(), 0);
    EXPECT_TRUE(b.boxes.isEmpty()) << b.boxes.join('\n').toStdString();
}

TEST(LumoReportBridge, NothingIsMadeForAnUnknownKindOrABadNameOrFolder)
{
    Bridge b;
    ASSERT_TRUE(b.app.ok);
    TForm_Informe1 *report = Form_Informe1;
    // A marker path: finding it unchanged after each case shows that a refusal leaves the current
    // report alone.
    report->CurrentOutlinePath = b.home.Path() + "previous.im2";
    const struct {
        QString folder, name;
        int kind, subtype;
        // Whether the refusal shows a message. An unknown kind or subtype is refused silently; a
        // bad name or folder is reported.
        bool told;
    } cases[] = {
        {b.reports + "Report_1/X", "X", 3, 1, false},
        {b.reports + "Report_1/X", "X", 1, 5, false},
        {b.reports + "Report_1/X", "X", 0, 0, false},
        {b.reports + "Report_1/X", "..", 1, 1, true},
        {b.reports + "Report_1/X", "a/b", 1, 1, true},
        {b.reports + "Report_1/../../../X", "X", 1, 1, true},
        {b.home.Path() + "X", "X", 1, 1, true},
        {b.reports.chopped(1), "X", 1, 1, true},
    };
    // The folder cases are a path climbing out of the report folder with "..", one beside the data
    // folder, and the report folder itself without its final slash.
    for (const auto &c : cases) {
        // Emptied for each case, so the comparison below sees only the boxes of this call.
        b.boxes.clear();
        EXPECT_FALSE(b.w->CreateTechnicalReport(c.folder, c.name, c.kind, c.subtype, "", QDate(), "", "", "", "", 0))
            << c.folder.toStdString() << ' ' << c.name.toStdString();
        // No case may create anything, so even the report folder itself, the last case, must still
        // be missing.
        EXPECT_FALSE(QFileInfo::exists(c.folder)) << c.folder.toStdString();
        EXPECT_EQ(report->CurrentOutlinePath, b.home.Path() + "previous.im2");
        EXPECT_EQ(b.boxes, c.told ? QStringList{LangText[1119] + u'|' + LangText[1113]} : QStringList())
            << c.name.toStdString();
    }
    EXPECT_FALSE(report->isVisible());
    EXPECT_EQ(RedrawLockOwner(), 0);
}

} // namespace
