// The reports window's slides: new slides named and sized from the cover,
// the templates' objects, the cover's autocomplete objects refreshed on every
// load, saving, and the failures that leave the window usable.
#include "ReportsFixture.h"

#include "app/ErrorLog.h"
#include "canvas/DiagramView.h"
#include "formats/Formats.h"
#include "analysis/Unit_Lumo.h"
#include "platform/RichTree.h"
#include "platform/VideoSamples.h"
#include "platform/video/TVideoEngine.h"
#include "platform/TrcTreeView.h"
#include "reports/ReportKeyImages.h"
#include "reports/ReportOutline.h"
#include "reports/SlideFiles.h"
#include "shell/Calend.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTextEdit>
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
    EXPECT_LT(QFileInfo(f.folder + QStringLiteral("D0002.dps")).size(), 512 * 1024) << "the background is no bitmap";
    TDiagramGraph &g = w->SG_Diapositiva->Graph();
    EXPECT_EQ(SlidePageExtent(g), QSize(1364, 766));
    const int W = 1364, H = 766;
    TGraphObject *title = ObjectWithTag(g, SlideObjectTag::SectionTitle);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->Text(), LangText[8126]);
    const GraphRect r = title->GetBoundsRect();
    EXPECT_EQ((QList<int>{r.Left, r.Top, r.Right, r.Bottom}),
              (QList<int>{W * 20 / 100, H * 40 / 100, W - W * 20 / 100, H - H * 45 / 100}));
    EXPECT_TRUE(w->OutlineModified());

    AddSectionRow(w, QStringLiteral("2"));
    w->LoadOrCreateSlide(5, QString());
    EXPECT_EQ(w->CurrentSlideFile, QStringLiteral("D0003.dps"));
    ASSERT_TRUE(ObjectWithTag(g, SlideObjectTag::SlideTitle));
    EXPECT_EQ(ObjectWithTag(g, SlideObjectTag::SlideTitle)->Text(), LangText[8127]);
    // Loading a slide other than the cover leaves it unmodified.
    w->LoadOrCreateSlide(5, QStringLiteral("D0003.dps"));
    EXPECT_FALSE(w->SlideModified());
    EXPECT_FALSE(w->TimelineBusy);
    EXPECT_EQ(RedrawLockOwner(), 0);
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
    // Crests keep their transparent surround in the file.
    auto *crest = dynamic_cast<TGraphNode *>(ObjectWithTag(stored, SlideObjectTag::HomeTeamCrest));
    ASSERT_TRUE(crest);
    const QImage kept = QImage::fromData(crest->Background().FileBytes());
    EXPECT_TRUE(kept.hasAlphaChannel());
    EXPECT_EQ(kept.convertToFormat(QImage::Format_ARGB32),
              w->Image_EqpoLocal->pixmap().toImage().convertToFormat(QImage::Format_ARGB32));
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
    EXPECT_EQ(RedrawLockOwner(), 0);
    EXPECT_TRUE(w->SG_Diapositiva->isVisibleTo(w->Diapo_Disenyo));
}

namespace {

QPixmap Solid(int width, int height, Qt::GlobalColor colour)
{
    QPixmap p(width, height);
    p.fill(colour);
    return p;
}

QList<int> Bounds(const TGraphObject *o)
{
    const GraphRect r = o->GetBoundsRect();
    return {r.Left, r.Top, r.Right, r.Bottom};
}

QColor PictureColour(const TGraphNode *n)
{
    const QImage image = QImage::fromData(n->Background().FileBytes());
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// The cover of `subtype` built afresh at 1364 x 766 from known pictures and
// names, then loaded again as the window does.
TDiagramGraph &RebuiltCover(ReportsFixture &f, int subtype, const QString &subject)
{
    f.screen = QSize(1366, 768);
    f.NewReport(2, subtype);
    TForm_Informe1 *w = f.w;
    w->Image_EqpoPropioRival->setPixmap(Solid(200, 100, Qt::green));
    for (QLabel *image : {w->Image_EqpoLocal, w->Image_EqpoVisit, w->Image_Competic})
        image->setPixmap(Solid(100, 100, Qt::red));
    w->Label_EqpoPropioRival->setText(subject);
    QFile::remove(f.folder + kCoverSlide);
    w->HG_Diapos.SetCurrentRow(0);
    w->LoadOrCreateSlide(3, kCoverSlide);
    return w->SG_Diapositiva->Graph();
}

} // namespace

TEST(ReportSlides, CoverObjectsFollowTheSubtypeTables)
{
    // Bounds worked out by hand from the tables for W 1364, H 766 (L 477,
    // M 238, C 682, X 444), the subject (or own) picture 2:1, the others square.
    struct Case {
        int subtype;
        std::vector<std::pair<int, QList<int>>> objects;
    };
    const std::vector<Case> cases = {
        {1, {{SlideObjectTag::RivalTeamCrest, {185, 45, 1179, 542}},
             {SlideObjectTag::RivalTeamName, {444, 557, 921, 648}},
             {SlideObjectTag::Ordinary, {444, 648, 921, 739}}}},
        {3, {{SlideObjectTag::OwnTeamCrest, {261, 45, 1103, 466}},
             {SlideObjectTag::CompetitionIcon, {637, 511, 728, 602}},
             {SlideObjectTag::HomeScore, {528, 511, 637, 602}},
             {SlideObjectTag::AwayScore, {728, 511, 837, 602}},
             {SlideObjectTag::MatchDate, {528, 595, 837, 671}},
             {SlideObjectTag::HomeTeamCrest, {364, 496, 501, 633}},
             {SlideObjectTag::HomeTeamName, {194, 633, 670, 724}},
             {SlideObjectTag::AwayTeamCrest, {864, 496, 1001, 633}},
             {SlideObjectTag::AwayTeamName, {694, 633, 1170, 724}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.subtype);
        ReportsFixture f;
        ASSERT_TRUE(f.app.ok);
        TDiagramGraph &g = RebuiltCover(f, c.subtype, QStringLiteral("Rival"));
        for (const auto &[tag, bounds] : c.objects) {
            SCOPED_TRACE(tag);
            // The cover's objects come after its background; Tag 0 is the date row.
            TGraphObject *o = nullptr;
            for (TGraphObject *candidate : g.Objects())
                if (candidate->Tag() == tag && !(tag == 0 && candidate->Text().isEmpty()))
                    o = candidate;
            ASSERT_TRUE(o);
            EXPECT_EQ(Bounds(o), bounds);
        }
        EXPECT_EQ(ObjectWithTag(g, SlideObjectTag::Background)->GetBoundsRect().Right, 1364);
        // No own crest is signed in: the refresh keeps the picture the cover was built with.
        if (c.subtype == 3)
            EXPECT_FALSE(dynamic_cast<TGraphNode *>(ObjectWithTag(g, SlideObjectTag::OwnTeamCrest))->Background().IsEmpty());
    }
}

// The rival and player covers' date row: today as the program writes every
// date (dd/mm/yyyy), not in the system's own short format.
TEST(ReportSlides, CoverDatesAreWrittenAsEveryDateIs)
{
    for (const int subtype : {1, 4}) {
        SCOPED_TRACE(subtype);
        ReportsFixture f;
        ASSERT_TRUE(f.app.ok);
        const QDate before = QDate::currentDate();
        TDiagramGraph &g = RebuiltCover(f, subtype, QStringLiteral("Rival"));
        const QDate after = QDate::currentDate();
        QString date;
        for (const TGraphObject *o : g.Objects())
            if (o->Tag() == SlideObjectTag::Ordinary && !o->Text().isEmpty())
                date = o->Text();
        EXPECT_TRUE(date == FormatDate(before) || date == FormatDate(after)) << date.toStdString();
    }
}

TEST(ReportSlides, CoverNamesWidenAndPlayerCoversTurnGreen)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    // A name wider than the screen takes W - 10 and a font two points smaller.
    TDiagramGraph &g = RebuiltCover(f, 4, QString(200, u'W'));
    TGraphObject *name = ObjectWithTag(g, SlideObjectTag::RivalTeamName);
    ASSERT_TRUE(name);
    EXPECT_EQ(Bounds(name), (QList<int>{5, 557, 1359, 648}));
    EXPECT_EQ(name->Font().Height, -((36 * 96 + 36) / 72));
    EXPECT_EQ(name->Font().Name, QStringLiteral("Arial"));
    EXPECT_EQ(name->Brush().Color, TColor(0x008000));
    // The player's photo keeps a solid black outline.
    TGraphObject *photo = ObjectWithTag(g, SlideObjectTag::RivalTeamCrest);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->Pen().Style, TPenStyle::psSolid);
    EXPECT_EQ(photo->Pen().Color, clBlack);
}

TEST(ReportSlides, AutocompleteCommandsFillTheSelectedObjects)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    f.NewReport(2, 2);
    TForm_Informe1 *w = f.w;
    w->Image_EqpoLocal->setPixmap(Solid(100, 100, Qt::red));
    w->Image_EqpoVisit->setPixmap(Solid(50, 100, Qt::blue));
    TDiagramGraph &g = w->SG_Diapositiva->Graph();
    TGraphNode *box = g.InsertNode({100, 100, 300, 200});
    auto run = [w](const char *item) {
        QAction *a = w->PopupMenu_Object->findChild<QAction *>(QLatin1String(item));
        ASSERT_TRUE(a) << item;
        a->trigger();
    };
    auto select = [&] {
        while (!g.SelectedObjects().IsEmpty())
            g.SelectedObjects()[0]->SetSelected(false);
        box->SetSelected(true);
        w->SetSlideModified(false);
    };

    select();
    run("NameEqpoLocal");
    EXPECT_EQ(box->Tag(), SlideObjectTag::HomeTeamName);
    EXPECT_EQ(box->Text(), QStringLiteral("Atlético Sur"));
    EXPECT_EQ(w->Edit_TextObjeto->toPlainText(), QStringLiteral("Atlético Sur"));
    EXPECT_EQ(g.MarkerColor(), TColor(0x0000FF));
    EXPECT_TRUE(w->SlideModified());

    // Neither side is the own team: the rival's name does nothing, its crest is the default one.
    Form2->Label_EQUIPO1->setText(QStringLiteral("Otro Club"));
    select();
    run("NameEqpoRival");
    EXPECT_EQ(box->Tag(), SlideObjectTag::HomeTeamName);
    EXPECT_FALSE(w->SlideModified());
    run("ImageEqpoRival");
    EXPECT_EQ(box->Tag(), SlideObjectTag::RivalTeamCrest);
    const QImage fallback = Form_Datos->ImageEscudo_X_Defecto->pixmap().toImage();
    EXPECT_EQ(PictureColour(box), fallback.pixelColor(fallback.width() / 2, fallback.height() / 2));
    EXPECT_TRUE(box->Text().isEmpty());

    // The home team is the own team: the rival is the away side, its crest
    // 1:2 about the old centre (200).
    Form2->Label_EQUIPO1->setText(QStringLiteral("Atlético Sur"));
    select();
    run("ImageEqpoRival");
    EXPECT_GT(PictureColour(box).blue(), 240); // stored as a JPEG: nearly blue
    EXPECT_LT(PictureColour(box).red(), 16);
    EXPECT_EQ(Bounds(box), (QList<int>{175, 100, 225, 200}));
    run("NameEqpoRival");
    EXPECT_EQ(box->Text(), QStringLiteral("Real Norte"));

    // Titles need a selected outline node; cancelling keeps the text and marks nothing.
    w->TV_Esquema->SetSelected(nullptr);
    select();
    run("TitulodeDiapositiva1");
    EXPECT_EQ(box->Tag(), SlideObjectTag::RivalTeamName);
    run("AnularAutocompletado");
    EXPECT_EQ(box->Tag(), 0);
    EXPECT_EQ(box->Text(), QStringLiteral("Real Norte"));
    EXPECT_EQ(g.MarkerColor(), clBlack);
    EXPECT_FALSE(w->SlideModified());
}

TEST(ReportSlides, TitlesFollowTheSelectedOutlineNode)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    f.NewReport(1, 1);
    TForm_Informe1 *w = f.w;
    RichTreeModel *items = w->TV_Esquema->Items();
    RichTreeNode *section = items->AddChild(nullptr, QStringLiteral("ATAQUE"));
    RichTreeNode *slide = items->AddChild(section, QStringLiteral("Salida de balón"));
    RichTreeNode *clip = items->AddChild(slide, QStringLiteral("Clip 1"));
    TDiagramGraph &g = w->SG_Diapositiva->Graph();
    TGraphNode *sectionTitle = g.InsertNode({0, 0, 10, 10});
    sectionTitle->SetTag(SlideObjectTag::SectionTitle);
    TGraphNode *slideTitle = g.InsertNode({0, 0, 10, 10});
    slideTitle->SetTag(SlideObjectTag::SlideTitle);
    slideTitle->SetText(QStringLiteral("old"));
    // A clip selected: both titles come from its ancestors.
    w->TV_Esquema->SetSelected(clip);
    w->RefreshAutocompleteObjects();
    EXPECT_EQ(sectionTitle->Text(), QStringLiteral("ATAQUE"));
    EXPECT_EQ(slideTitle->Text(), QStringLiteral("Salida de balón"));
    // A section selected leaves the slide title as it was.
    slideTitle->SetText(QStringLiteral("old"));
    w->TV_Esquema->SetSelected(section);
    w->RefreshAutocompleteObjects();
    EXPECT_EQ(slideTitle->Text(), QStringLiteral("old"));
}

TEST(ReportSlides, ClipCoverTakesTheVideosProportionsAndTheClipsTitle)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    const QString video = SamplePath("h264_bframes.mp4"); // 320 x 240
    ASSERT_FALSE(video.isEmpty());
    f.screen = QSize(1366, 768);
    f.NewReport(1, 1);
    TForm_Informe1 *w = f.w;
    TVideoEngine player;
    player.SetPlayerFileName(video);
    ASSERT_TRUE(player.OpenPlayer());
    TVideoEngine *before = Form_Lumo->CurrentPlayer;
    Form_Lumo->CurrentPlayer = &player;
    // A clip of an analysed match, its node selected.
    w->HG_Clips_Diapo.SetRow(1, {"1", "1", "", video, "1", "50", "25", "Clip 1", "", "SI", "", "", "partido.lum", "V"});
    AddSectionRow(w, QStringLiteral("1"));
    RichTreeModel *items = w->TV_Esquema->Items();
    RichTreeNode *clip = items->AddChild(items->AddChild(nullptr, QStringLiteral("ATAQUE")), QStringLiteral("Contra 1"));
    w->TV_Esquema->SetSelected(clip);
    w->HG_Clips_Diapo.SetCurrentRow(1);
    w->LoadOrCreateSlide(10, QString());
    Form_Lumo->CurrentPlayer = before;

    TDiagramGraph &g = w->SG_Diapositiva->Graph();
    TGraphObject *page = ObjectWithTag(g, SlideObjectTag::Background);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Brush().Color, clBlack);
    EXPECT_FALSE(page->Options().Has(TGraphObjectOption::goSelectable));
    // Width rnd(320 x 767 / 240) + 1 = 1024, centred on 682, full height + 1.
    TGraphObject *frame = ObjectWithTag(g, SlideObjectTag::VideoPlaceholder);
    ASSERT_TRUE(frame);
    EXPECT_EQ(Bounds(frame), (QList<int>{170, 0, 1194, 767}));
    EXPECT_FALSE(frame->Options().Has(TGraphObjectOption::goSelectable));
    TGraphObject *title = ObjectWithTag(g, SlideObjectTag::SlideTitle);
    ASSERT_TRUE(title);
    EXPECT_EQ(Bounds(title), (QList<int>{136, 612, 1228, 697}));
    EXPECT_EQ(title->Text(), QStringLiteral("Contra 1"));
    EXPECT_EQ(title->Font().Color, clWhite);
}

// The shape tool's last choice is the canvas's default node class; every
// slide the window builds names its own class and keeps the rectangles its
// templates describe, on the canvas and in the file, and the tool's choice
// stays the tool's.
TEST(ReportSlides, BuiltSlidesStayRectanglesWhateverShapeTheToolChoseLast)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    const QString video = SamplePath("h264_bframes.mp4");
    ASSERT_FALSE(video.isEmpty());
    f.screen = QSize(1366, 768);
    f.NewReport(2, 1);
    TForm_Informe1 *w = f.w;
    TVideoEngine player;
    player.SetPlayerFileName(video);
    ASSERT_TRUE(player.OpenPlayer());
    TVideoEngine *before = Form_Lumo->CurrentPlayer;
    Form_Lumo->CurrentPlayer = &player;
    w->HG_Clips_Diapo.SetRow(1, {"1", "1", "", video, "1", "50", "25", "Clip 1", "", "SI", "", "", "partido.lum", "V"});
    TDiagramGraph &g = w->SG_Diapositiva->Graph();
    const auto classesOf = [](const TDiagramGraph &graph) {
        QStringList names;
        for (const TGraphObject *o : graph.Objects())
            names << QLatin1String(o->Class().name);
        return names;
    };

    const struct {
        const char *what;
        int mode, subtype, shape;
    } kBuilds[] = {{"rival cover", 3, 1, 1},   {"game plan cover", 3, 2, 3}, {"own team cover", 3, 3, 4},
                   {"player cover", 3, 4, 6},  {"section", 4, 1, 1},         {"slide", 5, 1, 2},
                   {"clip cover", 10, 1, 1}};
    int ref = 1;
    for (const auto &b : kBuilds) {
        SCOPED_TRACE(b.what);
        w->ChooseShape(b.shape);
        const TGraphObjectClass *chosen = g.DefaultNodeClass();
        ASSERT_TRUE(chosen);
        ASSERT_NE(QLatin1String(chosen->name), QLatin1String("TRectangularNode"));
        w->ReportSubtype = b.subtype;
        if (b.mode == 3) {
            QFile::remove(f.folder + kCoverSlide);
            w->HG_Diapos.SetCurrentRow(0);
            w->LoadOrCreateSlide(3, kCoverSlide);
        } else {
            AddSectionRow(w, QString::number(ref++));
            w->HG_Clips_Diapo.SetCurrentRow(1);
            w->LoadOrCreateSlide(b.mode, QString());
        }
        ASSERT_FALSE(w->CurrentSlideFile.isEmpty());
        const QStringList shown = classesOf(g);
        ASSERT_GE(shown.size(), 2);
        EXPECT_EQ(shown, QStringList(shown.size(), QStringLiteral("TRectangularNode")));
        TDiagramGraph stored;
        stored.LoadFromFile(f.folder + w->CurrentSlideFile);
        EXPECT_EQ(classesOf(stored), shown);
        EXPECT_EQ(g.DefaultNodeClass(), chosen);
    }
    Form_Lumo->CurrentPlayer = before;

    // A key image's slide, made on a thumbnail canvas, the same.
    TDiagramGraph thumbnail;
    thumbnail.SetDefaultNodeClass(g.DefaultNodeClass());
    MakeKeyImageSlide(thumbnail, QSize(1364, 766), QSize(320, 240));
    EXPECT_EQ(classesOf(thumbnail), QStringList(2, QStringLiteral("TRectangularNode")));
}

TEST(ReportSlides, ASlideNamedOutsideTheReportFolderIsMissingNeverReadOrWritten)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    // Another report's slide, beside this report's folder.
    const QString other = f.home.Path() + QStringLiteral("DATA/Otro/");
    ASSERT_TRUE(QDir().mkpath(other));
    {
        TDiagramGraph g;
        TGraphNode *n = g.InsertNode({0, 0, 300, 200});
        n->SetTag(SlideObjectTag::Background);
        n->SetText(QStringLiteral("ajena"));
        g.SaveToFile(other + QStringLiteral("D0002.dps"));
    }
    const QByteArray theirs = ReadAll(other + QStringLiteral("D0002.dps"));
    f.NewReport();
    TForm_Informe1 *w = f.w;
    // An outline row that names it through "..", saved and opened again.
    w->HG_Diapos.SetRow(1, {"1", "0", "", "AJENA", "clWhite", "", "9", "9", "", "", "", "", "../Otro/D0002.dps"});
    w->RebuildOutlineTree();
    w->SetOutlineModified(true);
    w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    ASSERT_TRUE(w->LoadReportOutline(2, w->CurrentOutlinePath, 2));
    w->show();
    w->Btn_Informe_Diapo2Click();

    // Selected in slide design: a missing slide, so a new one of the report's own.
    RichTreeNode *node = w->TV_Esquema->Items()->TopLevel(1);
    ASSERT_TRUE(node);
    w->TV_Esquema->SetSelected(node);
    TDiagramGraph &g = w->SG_Diapositiva->Graph();
    for (const TGraphObject *o : g.Objects())
        EXPECT_NE(o->Text(), QStringLiteral("ajena")) << "the other report's slide is never read";
    const QString own = w->HG_Diapos.Cell(dcFile, 1);
    EXPECT_TRUE(IsSlideFileName(own)) << own.toStdString();
    EXPECT_TRUE(QFileInfo::exists(f.folder + own));

    // An object added, another node selected: the slide is saved in the report's folder only.
    g.InsertNode({10, 10, 60, 60})->SetText(QStringLiteral("nuevo"));
    w->SetSlideModified(true);
    w->TV_Esquema->SetSelected(w->TV_Esquema->Items()->GetFirstNode());
    EXPECT_EQ(ReadAll(other + QStringLiteral("D0002.dps")), theirs);
    EXPECT_EQ(QDir(other).entryList(QDir::Files), QStringList{QStringLiteral("D0002.dps")});
    // Saved directly too, a name outside the folder writes nothing.
    w->CurrentSlideFile = QStringLiteral("../Otro/D0002.dps");
    w->SetSlideModified(true);
    w->SaveCurrentSlide(3, w->CurrentSlideFile);
    EXPECT_EQ(ReadAll(other + QStringLiteral("D0002.dps")), theirs);
    EXPECT_TRUE(LogText().contains(QStringLiteral("Exception: GUAR3394 ")));
}
