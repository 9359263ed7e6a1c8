// The main window's reports desk over a team-season folder on disk: the
// tiles built from the reports' first slides, newest first; the filters; a
// tile opened to play or to edit; deleting a report's folder and nothing else.
#include "ReportsFixture.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "platform/TrcTreeView.h"
#include "reports/ReportsDesk.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFrame>
#include <QLabel>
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
        Form2->TeamSeasonName = QStringLiteral("Atletico Sur [2026-2027]");
        season = Form2->DataRoot + QStringLiteral("Teams/") + Form2->TeamSeasonName + u'/';
        base = season + QStringLiteral("Report_DataBase/");
        QDir().mkpath(base);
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
    EXPECT_EQ(Form2->RedrawLockOwner, 0);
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
