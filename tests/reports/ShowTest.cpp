// The reports window's full-screen show: leaving it restores the design
// view; the show's window-free rules (clip buttons, quick view, replay,
// pruning, exposure counter, recording name).
#include "ReportsFixture.h"

#include "canvas/DiagramView.h"
#include "canvas/GraphNode.h"
#include "platform/TrcTreeView.h"
#include "reports/ReportShow.h"
#include "reports/SlideFiles.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

RichTreeNode *NodeNamed(TForm_Informe1 *w, const QString &text)
{
    for (RichTreeNode *n : w->TV_Esquema->Items()->Nodes())
        if (n->Text() == text)
            return n;
    return nullptr;
}

QStringList Texts(const RichTreeModel *tree)
{
    QStringList out;
    for (const RichTreeNode *n : tree->Nodes())
        out << n->Text();
    return out;
}

// A slide file with a 1600 x 900 page and, when asked, one clip marker;
// the marker's ID.
quint32 WriteSlide(const QString &path, bool marker)
{
    TDiagramGraph g;
    TGraphNode *page = g.InsertNode({0, 0, 1600, 900});
    page->SetTag(SlideObjectTag::Background);
    quint32 id = 0;
    if (marker) {
        TGraphNode *m = g.InsertNode({201, 101, 201 + 321, 101 + 181});
        m->SetTag(SlideObjectTag::ClipMarker);
        id = m->ID();
    }
    g.SaveToFile(path);
    return id;
}

// A report in slide design: the cover, slide S1 (with a clip marker and its
// clip c1 under it), a hidden slide H, slide S2.
struct ShowFixture {
    explicit ShowFixture(int kind)
    {
        if (!f.app.ok)
            return;
        w = f.w;
        f.NewReport(kind, kind == 1 ? 1 : 2);
        w->show();
        QApplication::setActiveWindow(w);
        QTest::qWaitForWindowActive(w);
        w->Btn_Informe_Diapo2Click();
        auto slide = [this](const QStringList &cells) { w->HG_Diapos.SetRow(w->HG_Diapos.RowCount(), cells); };
        slide({"1", "0", "", "S1", "clWhite", "", "6", "6", "", "", "", "", "D0002.dps"});
        slide({"2", "1", "1", "c1", "clSilver", "", "22", "24", "", "", "", "", "D0003.dps"});
        slide({"3", "0", "", "H", "clGray", "", "5", "5", "", "", "SI", "", "D0004.dps"});
        slide({"4", "0", "", "S2", "clWhite", "", "6", "6", "", "", "", "", "D0005.dps"});
        markerId = WriteSlide(f.folder + QStringLiteral("D0002.dps"), true);
        for (const char *name : {"D0003.dps", "D0004.dps", "D0005.dps"})
            WriteSlide(f.folder + QLatin1String(name), false);
        const QString id = QString::number(markerId);
        auto item = [this](const QStringList &cells) { w->HG_Clips_Diapo.SetRow(w->HG_Clips_Diapo.RowCount(), cells); };
        item({"1", "", "D0002.dps", "", "0", "0", "", "", "", "", "", "", "", "D"});
        item({"2", "", "D0003.dps", "", "20", "20", "25", "Gol|1", "", "SI", id, "", "", "DP"});
        item({"3", "", "D0003.dps", "clip.mp4", "20", "60", "25", "Gol|1", "", "SI", id, "", "", "V"});
        item({"4", "", "D0004.dps", "", "0", "0", "", "", "", "", "", "", "", "D"});
        item({"5", "", "D0005.dps", "", "0", "0", "", "", "", "", "", "", "", "D"});
        w->RebuildOutlineTree();
        w->TV_Esquema->FullExpand();
    }
    void Select(const char *text)
    {
        w->TV_Esquema->SetSelected(NodeNamed(w, QLatin1String(text)));
        QApplication::processEvents();
    }

    ReportsFixture f;
    TForm_Informe1 *w = nullptr;
    quint32 markerId = 0;
};

} // namespace

TEST(ReportShow, LeavingRestoresTheOutlineTheSizeAndEditMode)
{
    ShowFixture s(2);
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    const QStringList full = Texts(w->TV_Esquema->Items());
    // As a show leaves things: the pruned outline, its copy, a full-screen panel.
    w->TV_Copia_Esquema->Items()->Assign(*w->TV_Esquema->Items());
    w->TV_Esquema->Items()->Delete(NodeNamed(w, QStringLiteral("H")));
    s.Select("S2");
    w->SavedFormWidth = 1000;
    w->SavedFormHeight = 700;
    w->ShowRunning = true;
    w->Btn_MaxVentana->setProperty("Tag", 1);
    w->TimerDiapositiva->start();
    w->Min_DisenyoDiapo->trigger();
    EXPECT_EQ(Texts(w->TV_Esquema->Items()), full);
    ASSERT_TRUE(w->TV_Esquema->Selected());
    EXPECT_EQ(w->TV_Esquema->Selected()->Text(), QStringLiteral("S2"));
    EXPECT_EQ(w->TV_Copia_Esquema->Items()->Count(), 0) << "a later Esc must not bring back an old outline";
    EXPECT_FALSE(w->ShowRunning);
    EXPECT_EQ(w->size(), QSize(1000, 700));
    EXPECT_EQ(w->Btn_MaxVentana->property("Tag").toInt(), 0);
    EXPECT_FALSE(w->TimerDiapositiva->isActive());
    EXPECT_EQ(w->SG_Diapositiva->Graph().CommandMode(), 2);
    EXPECT_TRUE(w->Panel_EsquemaTV->isVisible());

    // Run again outside the show, it leaves an edited outline alone.
    w->TV_Esquema->Items()->Delete(NodeNamed(w, QStringLiteral("H")));
    w->Min_DisenyoDiapoExecute();
    EXPECT_FALSE(Texts(w->TV_Esquema->Items()).contains(QStringLiteral("H")));
}

TEST(ReportShowRules, ClipButtonsQuickViewAndReplay)
{
    // Marker 201,101 321 x 181 at 50 % and 100 %: halves go to the even neighbour.
    EXPECT_EQ(ClipButtonRect(201, 101, 321, 181, 50), QRect(100, 50, 162, 92));
    EXPECT_EQ(ClipButtonRect(201, 101, 321, 181, 100), QRect(201, 101, 322, 183));
    EXPECT_EQ(ClipButtonRect(3, 5, 7, 9, 50), QRect(2, 2, 4, 6));

    const QRect area(10, 20, 600, 400);
    const QSize view(100, 60);
    const struct {
        QRect button;
        QPoint at;
    } kViews[] = {
        {QRect(200, 200, 40, 20), QPoint(180, 190)}, // up and left by half the button
        {QRect(12, 22, 40, 20), QPoint(15, 25)},     // 5 pixels inside the left and top
        {QRect(590, 410, 40, 20), QPoint(505, 355)}, // 5 pixels inside the right and bottom
    };
    for (const auto &v : kViews)
        EXPECT_EQ(QuickViewPosition(v.button, view, area), v.at) << v.button.x();

    // Replay only after the in frame and up to the out frame.
    const struct {
        qint64 position;
        bool replay;
    } kReplay[] = {{20, false}, {21, true}, {60, true}, {61, false}, {0, false}};
    for (const auto &r : kReplay)
        EXPECT_EQ(ClipReplayAllowed(r.position, 20, 60), r.replay) << r.position;
}

TEST(ReportShowRules, PruningExposureAndRecordingName)
{
    for (int image : {5, 10, 21, 23})
        EXPECT_TRUE(ShowLeavesOut(image, 1) && ShowLeavesOut(image, 2)) << image;
    for (int image : {22, 24}) {
        EXPECT_FALSE(ShowLeavesOut(image, 1)) << image;
        EXPECT_TRUE(ShowLeavesOut(image, 2)) << image;
    }
    for (int image : {0, 6, 9})
        EXPECT_FALSE(ShowLeavesOut(image, 1) || ShowLeavesOut(image, 2)) << image;

    int counter = 0;
    for (int i = 0; i < 3; ++i)
        counter = ExposureTick(counter, 0);
    EXPECT_EQ(ExposureText(counter), QStringLiteral("00:01"));
    EXPECT_EQ(ExposureTick(0, 1), 0) << "a finished countdown stays at 0";
    EXPECT_EQ(ExposureText(AdjustCountdown(1800, true, true)), QStringLiteral("16:00"));
    EXPECT_EQ(ExposureText(AdjustCountdown(1800, false, false)), QStringLiteral("14:55"));
    EXPECT_EQ(AdjustCountdown(50, true, false), 0);

    EXPECT_EQ(RecordingNameFor(QStringLiteral("/r/Informes/Rival 3-1.im1")), QStringLiteral("/r/Informes/Rival 3-1_REC.wmv"));
    EXPECT_EQ(RecordingNameFor(QStringLiteral("/r/a.b.pl2")), QStringLiteral("/r/a.b_REC.wmv"));
}
