// The reports window's slides: new slides named and sized from the cover,
// the templates' objects, the cover's autocomplete objects refreshed on every
// load, saving, and the failures that leave the window usable.
#include "ReportsFixture.h"

#include "app/ErrorLog.h"
#include "canvas/DiagramView.h"
#include "platform/TrcTreeView.h"
#include "reports/SlideFiles.h"
#include "shell/Calend.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TGraphObject *ObjectWithTag(TDiagramGraph &g, int tag)
{
    for (TGraphObject *o : g.Objects())
        if (o->Tag() == tag)
            return o;
    return nullptr;
}

QString LogText()
{
    return QString::fromUtf8(ReadAll(ErrorLogPath()));
}

// A section row under the cover, made current.
void AddSectionRow(TForm_Informe1 *w, const QString &ref)
{
    const int row = w->HG_Diapos.RowCount();
    w->HG_Diapos.SetRow(row, {ref, "0", "", "NUEVA SECCIÓN", "clWhite", "", "9", "9"});
    w->HG_Diapos.SetCurrentRow(row);
}

} // namespace

TEST(ReportSlides, NewSlidesAreNamedAndSizedFromTheCover)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    f.screen = QSize(1366, 768);
    f.NewReport();
    TForm_Informe1 *w = f.w;
    // The new report's cover exists at once, at the screen's 16:9 size.
    EXPECT_EQ(w->CurrentSlideFile, kCoverSlide);
    TDiagramGraph cover;
    cover.LoadFromFile(f.folder + kCoverSlide);
    EXPECT_EQ(SlidePageExtent(cover), QSize(1364, 766));

    // A section and a slide take the next free names and the cover's size,
    // also after the screen changed.
    f.screen = QSize(1024, 768);
    AddSectionRow(w, QStringLiteral("1"));
    w->LoadOrCreateSlide(4, QString());
    EXPECT_EQ(w->CurrentSlideFile, QStringLiteral("D0002.dps"));
    EXPECT_EQ(w->HG_Diapos.Cell(dcFile, 1), QStringLiteral("D0002.dps"));
    EXPECT_TRUE(QFileInfo::exists(f.folder + QStringLiteral("D0002.dps")));
    TDiagramGraph &g = w->SG_Diapositiva->Graph();
    EXPECT_EQ(SlidePageExtent(g), QSize(1364, 766));
    const int W = 1364, H = 766;
    TGraphObject *title = ObjectWithTag(g, SlideObjectTag::SectionTitle);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->Text(), QStringLiteral("NUEVA SECCIÓN"));
    const GraphRect r = title->GetBoundsRect();
    EXPECT_EQ((QList<int>{r.Left, r.Top, r.Right, r.Bottom}),
              (QList<int>{W * 20 / 100, H * 40 / 100, W - W * 20 / 100, H - H * 45 / 100}));
    EXPECT_TRUE(w->OutlineModified());

    AddSectionRow(w, QStringLiteral("2"));
    w->LoadOrCreateSlide(5, QString());
    EXPECT_EQ(w->CurrentSlideFile, QStringLiteral("D0003.dps"));
    ASSERT_TRUE(ObjectWithTag(g, SlideObjectTag::SlideTitle));
    EXPECT_EQ(ObjectWithTag(g, SlideObjectTag::SlideTitle)->Text(), QStringLiteral("Nueva Diapositiva"));
    // Loading a slide other than the cover leaves it unmodified.
    w->LoadOrCreateSlide(5, QStringLiteral("D0003.dps"));
    EXPECT_FALSE(w->SlideModified());
    EXPECT_FALSE(w->TimelineBusy);
    EXPECT_EQ(Form2->RedrawLockOwner, 0);
}

TEST(ReportSlides, CoverScoreIsRefreshedOnEveryLoad)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    // The analysis window starts a game plan; its cover of subtype 5 shows the score.
    w->Panel_Marcador_L->setText(QStringLiteral("2"));
    w->Panel_Marcador_V->setText(QStringLiteral("1"));
    f.NewReport(2, 5);
    // The cover built afresh writes the score with blanks.
    QFile::remove(f.folder + kCoverSlide);
    w->HG_Diapos.SetCurrentRow(0);
    w->LoadOrCreateSlide(3, kCoverSlide);
    TDiagramGraph &g = w->SG_Diapositiva->Graph();
    ASSERT_TRUE(ObjectWithTag(g, SlideObjectTag::MatchScore));
    EXPECT_EQ(ObjectWithTag(g, SlideObjectTag::MatchScore)->Text(), QStringLiteral("2 : 1"));
    EXPECT_EQ(ObjectWithTag(g, SlideObjectTag::HomeTeamName)->Text(), w->Label_EqpoLocal->text());
    w->Panel_Marcador_L->setText(QStringLiteral("3"));
    w->LoadOrCreateSlide(3, kCoverSlide);
    EXPECT_EQ(ObjectWithTag(g, SlideObjectTag::MatchScore)->Text(), QStringLiteral("3:1"));
    // The cover is written back after every load.
    TDiagramGraph stored;
    stored.LoadFromFile(f.folder + kCoverSlide);
    EXPECT_EQ(ObjectWithTag(stored, SlideObjectTag::MatchScore)->Text(), QStringLiteral("3:1"));
    EXPECT_FALSE(w->SlideModified());
}

TEST(ReportSlides, EmptyCrestPicturesStillGiveACover)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    for (QLabel *image : {w->Image_EqpoLocal, w->Image_EqpoVisit, w->Image_Competic})
        image->setPixmap(QPixmap());
    const QPixmap crest = Form_Datos->ImageEscudo_X_Defecto->pixmap();
    const QPixmap icon = Form_Datos->ImageCompetic_X_Defecto->pixmap();
    Form_Datos->ImageEscudo_X_Defecto->setPixmap(QPixmap());
    Form_Datos->ImageCompetic_X_Defecto->setPixmap(QPixmap());
    f.NewReport(2, 2);
    Form_Datos->ImageEscudo_X_Defecto->setPixmap(crest);
    Form_Datos->ImageCompetic_X_Defecto->setPixmap(icon);
    EXPECT_EQ(w->CurrentSlideFile, kCoverSlide);
    TDiagramGraph stored;
    stored.LoadFromFile(f.folder + kCoverSlide);
    TGraphObject *home = ObjectWithTag(stored, SlideObjectTag::HomeTeamCrest);
    ASSERT_TRUE(home);
    EXPECT_GT(home->GetBoundsRect().Width(), 0);
    EXPECT_EQ(home->Pen().Style, TPenStyle::psSolid); // an empty picture keeps its outline
}

TEST(ReportSlides, SavingHidesHelpersAndFailuresLeaveTheWindowUsable)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    f.NewReport();
    TForm_Informe1 *w = f.w;
    TDiagramGraph &g = w->SG_Diapositiva->Graph();
    TGraphNode *helper = g.InsertNode({10, 10, 40, 40});
    helper->SetTag(-5);
    helper->SetOptions({});
    w->SetSlideModified(true);
    w->SaveCurrentSlide(3, w->CurrentSlideFile);
    EXPECT_FALSE(w->SlideModified());
    TDiagramGraph stored;
    stored.LoadFromFile(f.folder + kCoverSlide);
    ASSERT_TRUE(ObjectWithTag(stored, -5));
    EXPECT_FALSE(ObjectWithTag(stored, -5)->Visible());

    // Not in slide design, or without changes: nothing is written.
    const QByteArray before = ReadAll(f.folder + kCoverSlide);
    w->SetSlideModified(true);
    w->SaveCurrentSlide(1, w->CurrentSlideFile);
    EXPECT_EQ(ReadAll(f.folder + kCoverSlide), before);

    // A folder that cannot be written keeps the slide modified.
    const QString folder = w->CurrentReportFolder;
    w->CurrentReportFolder = f.home.Path() + QStringLiteral("no/such/folder/");
    w->SaveCurrentSlide(3, w->CurrentSlideFile);
    EXPECT_TRUE(w->SlideModified());
    EXPECT_TRUE(LogText().contains(QStringLiteral("Exception: GUAR3394 ")));
    w->CurrentReportFolder = folder;

    // An unreadable slide file: logged, no current slide, lock and flag released.
    QFile bad(f.folder + QStringLiteral("D0007.dps"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a slide");
    bad.close();
    w->LoadOrCreateSlide(5, QStringLiteral("D0007.dps"));
    EXPECT_TRUE(LogText().contains(QStringLiteral("Exception: CARG3747 ")));
    EXPECT_TRUE(w->CurrentSlideFile.isEmpty());
    EXPECT_FALSE(w->TimelineBusy);
    EXPECT_EQ(Form2->RedrawLockOwner, 0);
    EXPECT_TRUE(w->SG_Diapositiva->isVisibleTo(w->Diapo_Disenyo));
}
