// The main window's reports desk over a team-season folder on disk: the
// tiles built from the reports' first slides, newest first; the filters; a
// tile opened to play or to edit; deleting a report's folder and nothing else.
#include "ReportsFixture.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "platform/TrcTreeView.h"
#include "app/ErrorLog.h"
#include "reports/ReportFiles.h"
#include "reports/ReportGeneralData.h"
#include "reports/ReportsDesk.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "shell/CalendSeason.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct DeskFixture : ReportsFixture {
    DeskFixture()
    {
        if (!app.ok)
            return;
        Program().TeamSeasonName = QStringLiteral("Atletico Sur [2026-2027]");
        season = Program().DataRoot + QStringLiteral("Teams/") + Program().TeamSeasonName + u'/';
        base = season + QStringLiteral("Report_DataBase/");
        QDir().mkpath(base);
        Form2->EnsureDesk();
        Form2->EnsureReportsDesk();
        desk = Form2->Desk_Informes;
        Form2->resize(1280, 800);
        Form2->show();
    }
    ~DeskFixture()
    {
        if (app.ok)
            Form2->hide();
    }

    // A report in its own folder, written `minutesAgo` before now, with a
    // first slide whose page is `page` (none when empty).
    QString AddReport(const QString &name, const QString &extension, int minutesAgo, QSize page = QSize(800, 600),
                      const QString &kindFolder = QStringLiteral("Report_2"))
    {
        const QString folder = base + kindFolder + u'/' + name + u'/';
        QDir().mkpath(folder);
        const QString outline = folder + name + extension;
        ReportOutlineText text;
        text.header.subject = name;
        // The cover, whose slide is the first slide below.
        text.slides.append({"0", "0", "", "PORTADA", "clWhite", "fsBold", "0", "0", "", "", "", "", "D0001.dps",
                            "", "", "", "", ""});
        EXPECT_TRUE(WriteOutlineFile(outline, text.Lines()));
        if (page.isValid()) {
            DiagramView slide;
            TGraphNode *node = slide.Graph().InsertNode({0, 0, page.width(), page.height()});
            node->SetTag(10001);
            slide.Graph().SaveToFile(folder + QStringLiteral("D0001.dps"));
        }
        Age(outline, minutesAgo);
        return outline;
    }
    // A section after the cover of the report at `outline`, with a slide
    // like the cover's.
    static void AddSection(const QString &outline, const QString &name)
    {
        QStringList lines;
        ASSERT_TRUE(ReadOutlineFile(outline, &lines));
        ReportOutlineText text = ReportOutlineText::Parse(lines);
        text.slides.append({"1", "0", "", name, "clWhite", "fsBold", "9", "9", "", "", "", "", "D0002.dps", "", "", "",
                            "", ""});
        ASSERT_TRUE(WriteOutlineFile(outline, text.Lines()));
        const QString folder = QFileInfo(outline).absolutePath() + u'/';
        ASSERT_TRUE(QFile::copy(folder + QStringLiteral("D0001.dps"), folder + QStringLiteral("D0002.dps")));
    }
    static void Age(const QString &path, int minutesAgo)
    {
        QFile f(path);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime);
    }
    // The "Informes" button, listing by last write so the tests set the order.
    void Open()
    {
        Form2->Btn_Aplic_PlanJuego2Click();
        if (!desk->FRB_ModificacionIT->isChecked())
            desk->FRB_ModificacionIT->click();
    }
    QStringList Captions() const
    {
        QStringList out;
        for (int tag = 1; desk->TilePanel(tag); ++tag)
            if (!desk->TilePanel(tag)->isHidden())
                out << desk->TileLabel(tag)->text();
        return out;
    }

    QString season, base;
    ReportsDesk *desk = nullptr;
};

// The slide in design lies inside its panel, already fitted to it.
void ExpectSlideFitted(TForm_Informe1 *w)
{
    const QRect area = w->Diapo_Disenyo->geometry();
    const int zoom = w->SG_Diapositiva->Graph().Zoom();
    EXPECT_TRUE(w->Panel_DisenioDiapo->rect().contains(area)) << "the slide lies inside its panel";
    w->FitSlideToPanel();
    EXPECT_EQ(w->SG_Diapositiva->Graph().Zoom(), zoom) << "the slide is already fitted";
    EXPECT_EQ(w->Diapo_Disenyo->geometry(), area);
}

} // namespace

TEST(ReportsDesk, TilesNewestFirstAndTheFilters)
{
    DeskFixture f;
    ASSERT_TRUE(f.app.ok);
    ReportsDesk *d = f.desk;

    // No report: only the new-report tile, no "more" button.
    f.Open();
    EXPECT_FALSE(d->Panel_Cargar_IT_00->isHidden());
    EXPECT_TRUE(d->Panel_Cargar_IT_01->isHidden());
    EXPECT_TRUE(Form2->Btn_Mas->isHidden());
    EXPECT_EQ(d->PanelResultadoBusquedaIT->text(), QStringLiteral("(0) ") + LangText[736]);

    // Twelve reports, the newest written last; "Máximo" 10 keeps the ten newest.
    for (int i = 1; i <= 12; ++i) {
        const QString team = i % 2 ? QStringLiteral("Real Norte") : QStringLiteral("Club Este");
        f.AddReport(QStringLiteral("R%1 [%2]").arg(i, 2, 10, QLatin1Char('0')).arg(team), i % 3 ? ".im2" : ".pl1", 100 - i);
    }
    f.Open();
    d->FRB_MaxNumIT->click();
    EXPECT_EQ(d->PanelResultadoBusquedaIT->text(), QStringLiteral("(12) ") + LangText[736]);
    QStringList expected;
    for (int i = 12; i >= 3; --i)
        expected << QStringLiteral("R%1 [%2]").arg(i, 2, 10, QLatin1Char('0')).arg(i % 2 ? "Real Norte" : "Club Este");
    EXPECT_EQ(f.Captions(), expected);
    EXPECT_TRUE(d->Panel_Cargar_IT_00->isHidden());
    EXPECT_FALSE(Form2->Btn_Mas->isHidden());
    // The preview shows the first slide, its page fitted to the tile's height.
    EXPECT_GT(d->SG_Cargar_IT_01->Graph().Objects().Count(), 0);
    EXPECT_EQ(d->SG_Cargar_IT_01->width() * 600, d->SG_Cargar_IT_01->height() * 800);
    d->FRB_TodosNumIT->click();

    const struct {
        const char *what;
        QRadioButton *choice;
        QComboBox *combo;
        QString typed;
        int found;
    } kFilters[] = {
        {"team, folded a to z", d->FRB_FiltrarEquipo, d->FCB_FiltrarPorEquipo, QStringLiteral("real norte"), 6},
        {"empty text filters nothing", d->FRB_FiltrarTexto_Texto, d->Edit_BuscarTexto, QString(), 12},
        {"file-name text", d->FRB_FiltrarTexto_Texto, d->Edit_BuscarTexto, QStringLiteral("r1"), 3},
        {"playlists", d->FRB_TipoIT_Playlist, nullptr, QString(), 4},
        {"presentations", d->FRB_TipoIT_Multimedia, nullptr, QString(), 8},
    };
    for (const auto &c : kFilters) {
        if (c.combo)
            c.combo->setCurrentText(c.typed);
        c.choice->click();
        if (c.combo) {
            c.combo->setCurrentText(c.typed);
            d->Refresh();
        }
        EXPECT_EQ(d->PanelResultadoBusquedaIT->text(), QStringLiteral("(%1) ").arg(c.found) + LangText[736])
            << c.what;
        EXPECT_EQ(f.Captions().size(), c.found) << c.what;
        for (QRadioButton *all : {d->FRB_TodosEquipos, d->FRB_FiltrarTexto_Todos, d->FRB_TipoIT_Todos})
            all->click();
    }
}

TEST(ReportsDesk, OpeningPlaysOrEditsTheReport)
{
    DeskFixture f;
    ASSERT_TRUE(f.app.ok);
    f.AddReport(QStringLiteral("Viejo"), QStringLiteral(".plt"), 30);
    f.AddReport(QStringLiteral("Plan"), QStringLiteral(".pl2"), 10);
    f.Open();
    ReportsDesk *d = f.desk;
    ASSERT_EQ(f.Captions(), (QStringList{"Plan", "Viejo"}));
    TForm_Informe1 *w = Form_Informe1;

    QTest::mouseClick(d->Label_Cargar_IT_01, Qt::LeftButton);
    EXPECT_EQ(w->ReportKind, 1);
    EXPECT_EQ(w->ReportSubtype, 2);
    EXPECT_TRUE(w->CurrentOutlinePath.endsWith(QStringLiteral("Plan/Plan.pl2")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Tag, 1);
    EXPECT_EQ(RedrawLockOwner(), 0);
    EXPECT_TRUE(Form_Lumo->Panel_HourGlass->isHidden());
    // Played from its cover: the show is on screen, not the general data.
    EXPECT_TRUE(w->ShowRunning);
    ASSERT_TRUE(w->TV_Esquema->Items()->Selected());
    EXPECT_EQ(w->TV_Esquema->Items()->Selected()->Text(), "PORTADA");
    EXPECT_TRUE(w->updatesEnabled());
    EXPECT_TRUE(w->Panel_DatosGenerales->isHidden());
    EXPECT_TRUE(w->Diapo_Disenyo->isVisible());
    EXPECT_TRUE(w->Panel_DisenioDiapo->isVisible());
    w->hide();

    // A ".plt" names no kind: the window shows with what it held.
    d->SelectReportTile(2);
    d->Btn_EditarInformeMouseUp();
    EXPECT_TRUE(w->CurrentOutlinePath.endsWith(QStringLiteral("Plan/Plan.pl2")));
    EXPECT_EQ(w->Tag, 0);
    EXPECT_TRUE(w->isVisible());
    w->hide();
}

// Played from its tile a report starts at its cover, whichever item was
// selected while it was edited.
TEST(ReportsDesk, PlayedFromItsTileAReportStartsAtItsCover)
{
    DeskFixture f;
    ASSERT_TRUE(f.app.ok);
    f.AddSection(f.AddReport(QStringLiteral("Presion"), QStringLiteral(".im2"), 10), QStringLiteral("ATAQUE"));
    f.Open();
    TForm_Informe1 *w = Form_Informe1;
    f.desk->SelectReportTile(1);
    f.desk->Btn_EditarInformeMouseUp();
    ASSERT_TRUE(w->isVisible());
    RichTreeModel *items = w->TV_Esquema->Items();
    ASSERT_EQ(items->Count(), 2);
    w->Btn_Informe_Diapo2Click();
    w->TV_Esquema->SetSelected(items->GetFirstNode()->GetNext());
    ASSERT_EQ(items->Selected()->Text(), QStringLiteral("ATAQUE"));
    w->hide();

    f.desk->OpenReportTile(1);
    ASSERT_TRUE(w->ShowRunning);
    ASSERT_TRUE(items->Selected());
    EXPECT_EQ(items->Selected(), items->GetFirstNode());
    w->ShowKeyPress(Qt::Key_Escape);
    w->hide();
}

TEST(ReportsDesk, OneClickOnTheNewReportTileOpensOneWizard)
{
    DeskFixture f;
    ASSERT_TRUE(f.app.ok);
    f.Open();
    ReportsDesk *d = f.desk;
    // Each wizard that shows is counted and cancelled at once.
    int opened = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (auto *wizard = qobject_cast<TFormConfig *>(QApplication::activeModalWidget())) {
            ++opened;
            wizard->close();
        }
    });
    closer.start(20);
    for (QWidget *target : {static_cast<QWidget *>(d->Image_Cargar_IT_00), static_cast<QWidget *>(d->Panel_Cargar_IT_00)}) {
        opened = 0;
        QTest::mouseClick(target, Qt::LeftButton);
        EXPECT_EQ(opened, 1) << target->objectName().toStdString();
    }
}

// With reports on the desk "+" starts a new one, also after the
// video-analysis set-up was opened (and closed) over the reports desk.
TEST(ReportsDesk, PlusStartsANewReportWhileTheDeskShowsTheReports)
{
    DeskFixture f;
    ASSERT_TRUE(f.app.ok);
    f.AddReport(QStringLiteral("Rival"), QStringLiteral(".im1"), 10);
    f.Open();
    ASSERT_TRUE(Form2->Btn_Mas->isVisible());
    // The set-up windows that show: in which mode, each closed at once.
    QList<int> modes;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&modes] {
        if (auto *setup = qobject_cast<TFormConfig *>(QApplication::activeModalWidget())) {
            modes << Program().ConfigMode;
            setup->close();
        }
    });
    closer.start(20);
    QTest::mouseClick(Form2->Btn_Mas, Qt::LeftButton);
    EXPECT_EQ(modes, QList<int>{13}) << "the new-report wizard";
    modes.clear();
    QTest::mousePress(Form2->Btn_Aplic_EditarLumo2, Qt::LeftButton);
    ASSERT_EQ(modes, QList<int>{0}) << "the video-analysis set-up";
    ASSERT_TRUE(f.desk->PanelInformes->isVisible()) << "the reports desk stays on screen";
    modes.clear();
    QTest::mouseClick(Form2->Btn_Mas, Qt::LeftButton);
    EXPECT_EQ(modes, QList<int>{13}) << "+ follows the desk on screen";
    // The filter button too.
    const bool filters = f.desk->PanelInformes_Buscar->isVisible();
    QTest::mouseClick(Form2->BtnBuscarForm2, Qt::LeftButton);
    EXPECT_NE(f.desk->PanelInformes_Buscar->isVisible(), filters);
}

// The filter panel keeps its groups an eighteenth of its height apart where
// they fit; on a low screen the gaps close up and no option, nor the
// maximum's box, lies under the count of reports found.
TEST(ReportsDesk, FilterOptionsStayClearOfTheCountOnALowScreen)
{
    DeskFixture f;
    ASSERT_TRUE(f.app.ok);
    ReportsDesk *d = f.desk;
    f.Open();
    QFrame *panel = d->PanelInformes_Buscar;
    if (!panel->isVisible())
        QTest::mouseClick(Form2->BtnBuscarForm2, Qt::LeftButton);
    ASSERT_TRUE(panel->isVisible());
    for (int height : {900, 505, 420}) {
        panel->resize(240, height);
        QCoreApplication::processEvents();
        const int countTop = d->PanelResultadoBusquedaIT->geometry().top();
        EXPECT_EQ(d->PanelResultadoBusquedaIT->geometry().bottom(), height - 1) << height;
        EXPECT_LE(d->FRB_MaxNumIT->geometry().bottom(), countTop) << height;
        EXPECT_LE(d->FSE_MaximoNumIT->geometry().bottom(), countTop) << height;
        if (height == 900)
            EXPECT_EQ(d->Label_FiltrarPorEquipo->y(), 900 / 18) << "the gaps as wide as the panel allows";
    }
}

TEST(ReportsDesk, DeletingTakesExactlyTheReportsFolder)
{
    DeskFixture f;
    ASSERT_TRUE(f.app.ok);
    const QString kept = f.AddReport(QStringLiteral("Rival"), QStringLiteral(".im1"), 40);
    const QString gone = f.AddReport(QStringLiteral("Plan"), QStringLiteral(".im2"), 20);
    // A stray outline lying in the team-season folder itself.
    const QString stray = f.season + QStringLiteral("suelto.pl1");
    QFile(kept).copy(stray);
    DeskFixture::Age(stray, 5);
    f.Open();
    ReportsDesk *d = f.desk;
    ASSERT_EQ(f.Captions(), (QStringList{"suelto", "Plan", "Rival"}));

    // Nothing selected: nothing deleted, nothing asked.
    f.messages.answers = {QMessageBox::Ok};
    d->Eliminar_ITClick();
    EXPECT_TRUE(QFileInfo::exists(stray));

    // The stray outline's folder is the season's: a warning, nothing deleted.
    f.messages.asked.clear();
    f.messages.answers = {QMessageBox::Ok, QMessageBox::Ok};
    d->SelectReportTile(1);
    d->Eliminar_ITClick();
    ASSERT_EQ(f.messages.asked.size(), 2);
    EXPECT_EQ(f.messages.asked[1].text, LangText[1215]);
    EXPECT_TRUE(QFileInfo::exists(stray));
    EXPECT_TRUE(QFileInfo::exists(gone));

    // Cancel keeps the report.
    f.messages.answers = {QMessageBox::Cancel};
    d->SelectReportTile(2);
    d->Eliminar_ITClick();
    EXPECT_TRUE(QFileInfo::exists(gone));

    f.messages.answers = {QMessageBox::Ok};
    d->SelectReportTile(2);
    d->Eliminar_ITClick();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(gone).absolutePath()));
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(QFileInfo::exists(f.base + QStringLiteral("Report_2")));
    EXPECT_EQ(f.Captions(), (QStringList{"suelto", "Rival"}));
    EXPECT_EQ(d->SelectedReportTile, -1);
}

// "Editar Informe" opens the report on its general data, filled at once.
TEST(ReportsDesk, EditingShowsTheReportsGeneralDataFilled)
{
    DeskFixture f;
    ASSERT_TRUE(f.app.ok);
    const QString outline = f.AddReport(QStringLiteral("Ofensiva"), QStringLiteral(".im2"), 10);
    f.Open();
    TForm_Informe1 *w = Form_Informe1;
    ASSERT_FALSE(w->isVisible());
    f.desk->SelectReportTile(1);
    f.desk->Btn_EditarInformeMouseUp();
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Panel_DatosGenerales->isVisible());
    EXPECT_EQ(w->Panel_FileInformeTecnico->text(), QStringLiteral("Ofensiva"));
    QDateTime created, accessed, written;
    ASSERT_TRUE(GetReportFileDates(outline, &created, &accessed, &written));
    EXPECT_EQ(w->Panel_CreacionArchivoIT->text(), ReportFileTimeText(created));
    EXPECT_EQ(w->Panel_ModifArchivoIT->text(), ReportFileTimeText(written));
    EXPECT_EQ(w->Label_Clips_PreSelect2->text(), QStringLiteral("0   (00:00)"));
    w->hide();
}

// A report opened for editing from the desk designs as one just made: its
// slide fitted inside the design panel, the slide and outline tools shown
// under the pointer; a playlist and a presentation, through the mode bar's
// design button and through a double click on the outline's cover.
TEST(ReportsDesk, EditedReportDesignsAsANewOne)
{
    struct Case {
        const char *extension;
        bool doubleClick;
    };
    for (const Case &k : {Case{".pl2", false}, Case{".pl2", true}, Case{".im2", false}, Case{".im2", true}}) {
        SCOPED_TRACE(std::string(k.extension) + (k.doubleClick ? " double click" : " design button"));
        DeskFixture f;
        ASSERT_TRUE(f.app.ok);
        f.AddReport(QStringLiteral("Ofensiva"), QString::fromLatin1(k.extension), 10);
        f.Open();
        TForm_Informe1 *w = Form_Informe1;
        f.desk->SelectReportTile(1);
        f.desk->Btn_EditarInformeMouseUp();
        ASSERT_TRUE(w->isVisible());
        if (k.doubleClick) {
            TrcTreeView *tree = w->TV_Esquema;
            QPoint cover(-1, -1);
            for (int y = 1; y < tree->viewport()->height() && cover.y() < 0; y += 2)
                if (tree->GetNodeAt(QPoint(20, y)) == tree->Items()->GetFirstNode())
                    cover = QPoint(20, y + 2);
            ASSERT_GE(cover.y(), 0);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cover);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, cover);
            // The second press of a double click ends with its release.
            QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, cover);
        } else {
            QTest::mouseClick(w->Btn_Informe_Diapo2, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(w->WindowMode(), 3);
        ExpectSlideFitted(w);

        // In design the outline, which holds the focus, shows its tools at
        // once and while the pointer moves over it; the slide shows its own
        // at once too, wherever the pointer is.
        const auto hover = [w](QWidget *over) {
            QTest::mouseMove(w->windowHandle(), over->mapTo(w, over->rect().center()));
            QCoreApplication::processEvents();
        };
        EXPECT_TRUE(w->PanelBotonesEsquema->isVisible()) << "the outline tools on entering design";
        EXPECT_TRUE(w->PanelBotonesDiapo->isVisible()) << "the slide tools on entering design";
        EXPECT_TRUE(w->Panel_FormatoDlg->isVisible()) << "with the format dialog";
        hover(w->TV_Esquema->viewport());
        EXPECT_TRUE(w->PanelBotonesEsquema->isVisible()) << "the outline tools under the pointer";
        EXPECT_TRUE(w->PanelBotonesDiapo->isVisible()) << "the slide tools stay";
        hover(w->SG_Diapositiva);
        EXPECT_TRUE(w->PanelBotonesDiapo->isVisible()) << "the slide tools";
        // The general-data page has none.
        w->Btn_Informe_Info2Click();
        EXPECT_FALSE(w->PanelBotonesDiapo->isVisible());
        EXPECT_FALSE(w->Panel_FormatoDlg->isVisible());
        w->hide();
    }
}

// The report open in the reports window, deleted from the desk: the window
// lets go of it first, asking nothing, and later saves write nothing anywhere.
TEST(ReportsDesk, DeletingTheOpenReportClosesItFirst)
{
    DeskFixture f;
    ASSERT_TRUE(f.app.ok);
    const QString outline = f.AddReport(QStringLiteral("Abierto"), QStringLiteral(".im1"), 10);
    f.Open();
    TForm_Informe1 *w = Form_Informe1;
    f.desk->SelectReportTile(1);
    f.desk->Btn_EditarInformeMouseUp();
    ASSERT_TRUE(w->isVisible());
    ASSERT_EQ(w->CurrentOutlinePath, outline);
    w->SetOutlineModified(true);

    f.messages.asked.clear();
    f.messages.answers = {QMessageBox::Ok};
    f.desk->SelectReportTile(1);
    f.desk->Eliminar_ITClick();
    ASSERT_EQ(f.messages.asked.size(), 1) << "only the deletion is confirmed";
    EXPECT_EQ(f.messages.asked[0].text, LangText[1214]);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(outline).absolutePath()));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->CurrentOutlinePath.isEmpty());
    EXPECT_TRUE(w->CurrentReportFolder.isEmpty());
    EXPECT_EQ(w->TV_Esquema->Items()->Count(), 0);
    EXPECT_FALSE(w->OutlineModified());
    EXPECT_TRUE(f.Captions().isEmpty());

    // A save now has nothing to write and nothing to report.
    w->SetOutlineModified(true);
    w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    EXPECT_EQ(f.messages.asked.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(outline).absolutePath()));
}

// An outline that can't be written is said to the user, once per report,
// however often the autosave tries again.
TEST(ReportsDesk, AFailedSaveTellsTheUserOnce)
{
    DeskFixture f;
    ASSERT_TRUE(f.app.ok);
    const QString outline = f.AddReport(QStringLiteral("Perdido"), QStringLiteral(".im1"), 10);
    f.Open();
    TForm_Informe1 *w = Form_Informe1;
    f.desk->SelectReportTile(1);
    f.desk->Btn_EditarInformeMouseUp();
    ASSERT_EQ(w->CurrentOutlinePath, outline);
    // The folder goes behind the window's back.
    ASSERT_TRUE(QDir(QFileInfo(outline).absolutePath()).removeRecursively());
    f.messages.asked.clear();
    for (int attempt = 0; attempt < 3; ++attempt) {
        w->SetOutlineModified(true);
        w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
        EXPECT_TRUE(w->OutlineModified()) << "nothing was saved";
    }
    ASSERT_EQ(f.messages.asked.size(), 1);
    EXPECT_TRUE(f.messages.asked[0].text.startsWith(LangText[8358] + QLatin1Char('\n')));
    EXPECT_TRUE(f.messages.asked[0].text.contains(QStringLiteral("Perdido.im1")));
    EXPECT_TRUE(QString::fromUtf8(ReadAll(ErrorLogPath())).contains(QStringLiteral("Exception: GUAR3395 ")));

    // Once a save works again, a later failure is said again.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(outline).absolutePath()));
    w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    EXPECT_FALSE(w->OutlineModified());
    ASSERT_TRUE(QDir(QFileInfo(outline).absolutePath()).removeRecursively());
    w->SetOutlineModified(true);
    w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    EXPECT_EQ(f.messages.asked.size(), 2);
    w->SetOutlineModified(false);
    w->hide();
}

// The reports title's double click expands the panel over the desk, as the
// calendar title's does, and the next one restores it.
TEST(ReportsDesk, TitleDoubleClickExpandsAndRestores)
{
    DeskFixture f;
    ASSERT_TRUE(f.app.ok);
    f.AddReport(QStringLiteral("Rival"), QStringLiteral(".im1"), 10);
    // The desk of an open team-season, its calendar not expanded.
    Form2->Desk_Calendario->SeasonOpened(QString(), QString(), QString(), QString());
    f.Open();
    QFrame *panel = f.desk->PanelInformes;
    QApplication::processEvents();
    const QRect restored = panel->geometry();
    ASSERT_GT(restored.left(), Program().PanelGap) << "beside the menu at first";
    QTest::mouseDClick(f.desk->Panel_Titulo_InformesTec, Qt::LeftButton);
    const QRect expanded = panel->geometry();
    EXPECT_EQ(expanded.left(), Program().PanelGap);
    EXPECT_GT(expanded.width(), restored.width());
    EXPECT_GE(expanded.height(), restored.height());
    EXPECT_TRUE(panel->isVisible());
    QWidget *front = Form2->PanelEscritorio->childAt(expanded.topLeft() + QPoint(40, 40));
    EXPECT_TRUE(front && (front == panel || panel->isAncestorOf(front))) << "the reports panel lies in front";
    EXPECT_EQ(Form2->Btn_Mas->geometry().right(), expanded.right()) << "the new-report button at its corner";
    QTest::mouseDClick(f.desk->Panel_Titulo_InformesTec, Qt::LeftButton);
    EXPECT_EQ(panel->geometry(), restored);
    EXPECT_EQ(Form2->Btn_Mas->geometry().right(), restored.right());
}

TEST(ReportsDesk, DamagedFirstSlideLeavesAnEmptyPreview)
{
    DeskFixture f;
    ASSERT_TRUE(f.app.ok);
    f.AddReport(QStringLiteral("Bueno"), QStringLiteral(".im3"), 30);
    const QString bad = f.AddReport(QStringLiteral("Roto"), QStringLiteral(".im3"), 10);
    QFile slide(QFileInfo(bad).absolutePath() + QStringLiteral("/D0001.dps"));
    ASSERT_TRUE(slide.open(QIODevice::ReadWrite));
    slide.resize(slide.size() / 2);
    slide.close();
    f.Open();
    ReportsDesk *d = f.desk;
    EXPECT_EQ(f.Captions(), (QStringList{"Roto", "Bueno"}));
    EXPECT_EQ(d->SG_Cargar_IT_01->Graph().Objects().Count(), 0);
    EXPECT_GT(d->TileCanvas(2)->Graph().Objects().Count(), 0);
}

TEST(ReportsDesk, TilePositionsAndTheWheel)
{
    DeskFixture f;
    ASSERT_TRUE(f.app.ok);
    for (int i = 1; i <= 5; ++i)
        f.AddReport(QStringLiteral("R%1").arg(i), QStringLiteral(".im4"), 50 - i);
    f.Open();
    ReportsDesk *d = f.desk;
    // Three tiles of 100 in a 400-wide area: gap (400 - 300) / 4 = 25.
    for (int tag = 1; tag <= 5; ++tag) {
        d->TilePanel(tag)->resize(100, 80);
        d->TileLabel(tag)->resize(100, 18);
    }
    d->Panel2Informes->resize(400, d->Panel2Informes->height());
    d->LayoutReportTiles(d->Panel2Informes, QStringLiteral("_Cargar_IT_"), 101, 100);
    const QPoint kAt[] = {{40, 30}, {165, 30}, {290, 30}, {40, 147}, {165, 147}};
    for (int tag = 1; tag <= 5; ++tag)
        EXPECT_EQ(d->TilePanel(tag)->pos(), kAt[tag - 1]) << tag;
    EXPECT_EQ(d->TileLabel(4)->geometry().top(), 101 * 2 + 16 - 18 + 30);
    EXPECT_EQ(d->Panel2Informes->height(), d->TileLabel(5)->geometry().bottom() + 1 + 10);

    // An area shorter than the panel ignores the wheel; a taller one scrolls.
    d->PanelInformes->resize(d->PanelInformes->width(), 600);
    d->Panel2Informes->setGeometry(5, 25, 400, 300);
    d->FormMouseWheelDown();
    EXPECT_EQ(d->Panel2Informes->y(), 25);
    d->Panel2Informes->resize(400, 900);
    d->FormMouseWheelDown();
    EXPECT_EQ(d->Panel2Informes->y(), 20);
    d->FormMouseWheelUp();
    d->FormMouseWheelUp();
    EXPECT_EQ(d->Panel2Informes->y(), 25);
}

// A double click on a report's tile: the first click plays the report, the
// second reaches the desk before the show covers it and changes nothing; the
// show left, the report designs as one just made.
TEST(ReportsDesk, ADoubleClickedTileLeavesNoShowBehind)
{
    DeskFixture f;
    ASSERT_TRUE(f.app.ok);
    // A second item, which a click of the show's own would move to.
    f.AddSection(f.AddReport(QStringLiteral("Ofensiva"), QStringLiteral(".im2"), 10), QStringLiteral("ATAQUE"));
    f.Open();
    TForm_Informe1 *w = Form_Informe1;
    f.desk->OpenReportTile(1);
    ASSERT_TRUE(w->ShowRunning);
    const QRect shown = w->Diapo_Disenyo->geometry();
    f.desk->OpenReportTile(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->ShowRunning);
    EXPECT_EQ(w->Diapo_Disenyo->geometry(), shown) << "the show goes on as it was";
    // The second click's press and release come to the show's slide: they
    // are no click of the show's own, which starts at the cover still.
    QWidget *slide = w->SG_Diapositiva;
    const QPoint at = slide->rect().center();
    QMouseEvent second(QEvent::MouseButtonDblClick, at, slide->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, slide->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(slide, &second);
    QApplication::sendEvent(slide, &release);
    ASSERT_TRUE(w->TV_Esquema->Selected());
    EXPECT_EQ(w->TV_Esquema->Selected(), w->TV_Esquema->Items()->GetFirstNode());
    w->ShowKeyPress(Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_FALSE(w->ShowRunning);
    f.desk->SelectReportTile(1);
    f.desk->Btn_EditarInformeMouseUp();
    ASSERT_TRUE(w->isVisible());
    QTest::mouseClick(w->Btn_Informe_Diapo2, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(w->WindowMode(), 3);
    ExpectSlideFitted(w);
    EXPECT_TRUE(w->Panel2_DisenioDiapo->isVisible()) << "the design header";
    EXPECT_TRUE(w->PanelBotonesEsquema->isVisible()) << "the outline tools";
    w->hide();
}
