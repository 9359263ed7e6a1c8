// The reports window's full-screen show: leaving it restores the design
// view; the show's window-free rules (clip buttons, quick view, replay,
// pruning, exposure counter, recording name).
#include "ReportsFixture.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "canvas/GraphNode.h"
#include "platform/TrcTreeView.h"
#include "platform/RecorderSupport.h"
#include "platform/VideoSamples.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "reports/ReportKeyImages.h"
#include "reports/ReportShow.h"
#include "reports/SlideFiles.h"
#include "shell/Calend.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDateTime>
#include <QSignalSpy>
#include <QLabel>
#include <QMenu>
#include <QTextEdit>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QScreen>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

RichTreeNode *NodeNamed(TForm_Informe1 *w, const QString &text)
{
    for (RichTreeNode *n : w->TV_Esquema->Items()->Nodes())
        if (n->Text() == OutlineCaption(text))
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
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << "the window never became active";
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
        video = SamplePath(VideoSamples()[0]);
        item({"3", "", "D0003.dps", video, "20", "60", "25", "Gol|1", "", "SI", id, "", "", "V"});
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

    void Start(const char *text)
    {
        Select(text);
        w->PlayPresentacion->trigger();
        QApplication::processEvents();
    }
    QWidget *ClipButton() const
    {
        return w->Diapo_Disenyo->findChild<QWidget *>(QStringLiteral("BtnClip_%1").arg(markerId));
    }
    TGraphObject *Marker() const
    {
        for (TGraphObject *o : w->SG_Diapositiva->Graph().Objects())
            if (o->Tag() == SlideObjectTag::ClipMarker)
                return o;
        return nullptr;
    }

    ReportsFixture f;
    TForm_Informe1 *w = nullptr;
    quint32 markerId = 0;
    QString video;
};

// The show from slide S1 recorded beside the report's outline file, the
// screen's pictures given out as the test's hand (`hold`) decides.
void RecordShowOfS1(ShowFixture &s, const std::shared_ptr<ScreenHold> &hold)
{
    TForm_Informe1 *w = s.w;
    w->CurrentOutlinePath = s.f.folder + QStringLiteral("Rival 3-1.im2");
    {
        QFile outline(w->CurrentOutlinePath);
        ASSERT_TRUE(outline.open(QIODevice::WriteOnly));
    }
    ScreenRecorder *recorder = w->VG_Rec->Recorder();
    recorder->SetRecordingRegion(QRect(0, 0, 160, 120));
    recorder->SetScreenSourceFactory([hold] {
        auto screen = std::make_unique<FakeScreen>();
        screen->Hold = hold;
        return screen;
    });
    recorder->SetSoundSourceFactory([] { return std::make_unique<MissingSound>(); });
    s.Start("S1");
    ASSERT_TRUE(s.ClipButton());
    s.f.messages.answers = {QMessageBox::Ok};
    w->Btn_Grabar_ExpoClick();
    ASSERT_EVENTUALLY_EQ(w->RecorderState(), 1, 15000);
}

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

    // The exposure panel (200 wide, 100 high) on a design panel 1000 wide:
    // centred for the middle third only while it stands above the slide.
    const struct {
        int third, slideTop, left;
    } places[] = {{0, 0, 0}, {1, 150, 400}, {1, 100, 400}, {1, 99, 800}, {1, 0, 800}, {2, 150, 800}};
    for (const auto &p : places)
        EXPECT_EQ(ExposurePanelLeft(p.third, 200, 1000, 100, p.slideTop), p.left) << p.third << ", " << p.slideTop;

    EXPECT_EQ(RecordingNameFor(QStringLiteral("/r/Informes/Rival 3-1.im1")), QStringLiteral("/r/Informes/Rival 3-1_REC.wmv"));
    EXPECT_EQ(RecordingNameFor(QStringLiteral("/r/a.b.pl2")), QStringLiteral("/r/a.b_REC.wmv"));
}

TEST(ReportShow, StartingPrunesTheOutlineAndEscBringsItBack)
{
    const struct {
        int kind;
        const char *startOn;
        const char *shownFirst; // the node the show starts on
        bool counterReset;
        QStringList left;       // the nodes the show leaves out
    } kCases[] = {
        {2, "H", "PORTADA", true, {"c1", "H"}},
        {1, "H", "PORTADA", true, {"H"}},
        {2, "S2", "S2", false, {"c1", "H"}},
        {2, "c1", "S1", false, {"c1", "H"}}, // a presentation's clip gives way to its slide
    };
    for (const auto &c : kCases) {
        ShowFixture s(c.kind);
        ASSERT_TRUE(s.f.app.ok);
        TForm_Informe1 *w = s.w;
        const QStringList full = Texts(w->TV_Esquema->Items());
        const QSize size = w->size();
        w->ExposureCounter = 7;
        s.Start(c.startOn);
        SCOPED_TRACE(std::string(c.startOn) + " in kind " + std::to_string(c.kind));
        ASSERT_TRUE(w->ShowRunning);
        EXPECT_EQ(w->ClipPlayMode, c.kind == 1 ? 4 : 2);
        ASSERT_TRUE(w->TV_Esquema->Selected());
        EXPECT_EQ(w->TV_Esquema->Selected()->Text(), OutlineCaption(QLatin1String(c.shownFirst)));
        EXPECT_EQ(w->ExposureCounter, c.counterReset ? 0 : 7);
        QStringList shown = full;
        for (const QString &gone : c.left)
            shown.removeAll(gone);
        EXPECT_EQ(Texts(w->TV_Esquema->Items()), shown);
        EXPECT_EQ(Texts(w->TV_Copia_Esquema->Items()), full);
        EXPECT_TRUE(w->windowState() & Qt::WindowFullScreen);
        EXPECT_FALSE(w->Panel_EsquemaTV->isVisible());
        EXPECT_EQ(w->SG_Diapositiva->Graph().CommandMode(), 0);
        EXPECT_FALSE(w->VG_Rec->RecordingFileName().isEmpty() && QFileInfo::exists(w->CurrentOutlinePath));

        // Leaving the show writes no file, not even with the bytes it had:
        // every file of the report is dated far back, and must stay so.
        const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        const QFileInfoList files = QDir(s.f.folder).entryInfoList(QDir::Files);
        for (const QFileInfo &file : files) {
            QFile f(file.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        w->ShowKeyPress(Qt::Key_Escape);
        for (const QFileInfo &file : files)
            EXPECT_EQ(QFileInfo(file.filePath()).lastModified(), old) << file.fileName().toStdString();
        EXPECT_FALSE(w->ShowRunning);
        EXPECT_EQ(Texts(w->TV_Esquema->Items()), full);
        EXPECT_EQ(w->TV_Esquema->Selected()->Text(), OutlineCaption(QLatin1String(c.shownFirst)));
        EXPECT_FALSE(w->windowState() & Qt::WindowFullScreen);
        EXPECT_EQ(w->size(), size);
        EXPECT_TRUE(w->Panel_EsquemaTV->isVisible());
        EXPECT_EQ(w->SG_Diapositiva->Graph().CommandMode(), 2);
        EXPECT_EQ(w->ExposureCounter, 0);
    }
}

TEST(ReportShow, ClipButtonsCoverTheMarkersAndShowTheQuickView)
{
    ShowFixture s(2);
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    s.Start("S1");
    QWidget *button = s.ClipButton();
    ASSERT_TRUE(button);
    const int zoom = w->SG_Diapositiva->Graph().Zoom();
    EXPECT_EQ(button->geometry(), ClipButtonRect(201, 101, 321, 181, zoom));
    EXPECT_EQ(button->property("Tag").toInt(), 3) << "the clip's \"V\" row, the last of its rows";
    EXPECT_EQ(button->toolTip(), QStringLiteral("Gol/1"));
    ASSERT_TRUE(s.Marker());
    EXPECT_FALSE(s.Marker()->Visible());

    // Right press: the cover's quick view, kept inside the slide area.
    QTest::mousePress(button, Qt::RightButton, {}, QPoint(2, 2));
    ASSERT_TRUE(w->Panel_VistaRapida_DP->isVisible());
    const QRect view = w->Panel_VistaRapida_DP->geometry();
    const QRect area(w->Diapo_Disenyo->mapTo(w, QPoint(0, 0)), w->Diapo_Disenyo->size());
    EXPECT_GE(view.left(), area.left() + 5);
    EXPECT_GE(view.top(), area.top() + 5);
    EXPECT_LE(view.left() + view.width(), area.left() + area.width());
    EXPECT_LE(view.top() + view.height(), area.top() + area.height());
    const int viewZoom = (w->Diapo_Disenyo->width() / 6 + 2) * 100 / 1600;
    EXPECT_EQ(view.width(), 1600 * viewZoom / 100 + 2) << "a sixth of the slide area at a whole zoom";
    QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_FALSE(w->Panel_VistaRapida_DP->isVisible());

    // The next slide has none; going back makes them again; leaving removes them.
    w->ShowKeyPress(Qt::Key_Right);
    EXPECT_EQ(w->TV_Esquema->Selected()->Text(), QStringLiteral("S2"));
    EXPECT_FALSE(s.ClipButton());
    w->ShowKeyPress(Qt::Key_Left);
    EXPECT_TRUE(s.ClipButton());
    w->ShowKeyPress(Qt::Key_Escape);
    EXPECT_FALSE(w->ShowRunning);
    EXPECT_FALSE(s.ClipButton());
    ASSERT_TRUE(s.Marker());
    EXPECT_TRUE(s.Marker()->Visible());
    EXPECT_TRUE(w->SG_Diapositiva->isVisible()) << "the fixed children of the slide area stay";
}

TEST(ReportShow, TheShowMenuFollowsThePlaceInTheShow)
{
    ShowFixture s(2);
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    s.Start("PORTADA");
    const struct {
        bool last;
        bool back, forward;
    } kPlaces[] = {{false, false, true}, {true, true, false}};
    for (const auto &p : kPlaces) {
        if (p.last)
            w->Diapositivafinal1->trigger();
        w->PopupMenu_PRESENTACIONPopup();
        EXPECT_EQ(w->Anterior1->isEnabled(), p.back) << p.last;
        EXPECT_EQ(w->Diapositivainicial1->isEnabled(), p.back) << p.last;
        EXPECT_EQ(w->Siguiente1->isEnabled(), p.forward) << p.last;
        EXPECT_EQ(w->Diapositivafinal1->isEnabled(), p.forward) << p.last;
    }
    EXPECT_EQ(w->TV_Esquema->Selected()->Text(), QStringLiteral("S2"));
    // Right on the last item stays there and keeps the exposure timer running.
    w->TimerDiapositiva->stop();
    w->ShowKeyPress(Qt::Key_Right);
    EXPECT_EQ(w->TV_Esquema->Selected()->Text(), QStringLiteral("S2"));
    EXPECT_TRUE(w->TimerDiapositiva->isActive());
    EXPECT_EQ(w->TimerDiapositiva->interval(), 500);
}

TEST(ReportShow, KeysActOnlyWhereTheyBelong)
{
    ShowFixture s(1);
    ASSERT_TRUE(s.f.app.ok);
    ASSERT_FALSE(s.video.isEmpty());
    TForm_Informe1 *w = s.w;
    TVideoEngine *player = w->VG_Clip_Playlist;
    s.Start("c1");
    ASSERT_EQ(w->TV_Esquema->Selected()->Text(), QStringLiteral("c1"));
    // Enter starts the clip from its cover (once its in frame shows), pauses
    // it, resumes it.
    w->ShowKeyPress(Qt::Key_Return);
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccTipoObjeto, w->HG_Clips_Diapo.CurrentRow()), QStringLiteral("V"));
    ASSERT_EVENTUALLY_EQ(player->PlayerState(), ps_Playing, 10000);
    w->ShowKeyPress(Qt::Key_Space);
    EXPECT_EQ(player->PlayerState(), ps_Paused);
    w->ShowKeyPress(Qt::Key_Return);
    EXPECT_EQ(player->PlayerState(), ps_Playing);
    player->PausePlayer();

    // Left replays only the clip on show (its panel up, or playing), and only
    // inside it; otherwise Left goes back. A clip left in the player, as the
    // design's trimming leaves it, is not on show.
    const struct {
        qint64 position;
        bool onShow;
        bool replays;
    } kPositions[] = {{40, true, true}, {60, true, true}, {20, true, false}, {70, true, false}, {40, false, false}};
    for (const auto &p : kPositions) {
        SCOPED_TRACE(p.position * 10 + p.onShow);
        s.Select("c1");
        w->HG_Clips_Diapo.SetCurrentRow(3);
        w->Panel_VG_Playlist->setVisible(p.onShow);
        player->SetPlayerFramePosition(p.position);
        EXPECT_TRUE(QTest::qWaitFor([&] { return player->PlayerFramePosition() == p.position; }, 3000));
        w->ShowKeyPress(Qt::Key_Left);
        EXPECT_EQ(w->TV_Esquema->Selected()->Text(), QLatin1String(p.replays ? "c1" : "S1"));
        if (p.replays)
            EXPECT_TRUE(QTest::qWaitFor([&] { return player->PlayerFramePosition() == 20; }, 3000));
    }

    // R: from the analysis window too, never into a text field, never under a box.
    enum class Where { Report, Analysis, TextField, ModalBox, Overlay };
    const struct {
        Where where;
        bool replays;
    } kR[] = {{Where::Report, true}, {Where::Analysis, true}, {Where::TextField, false}, {Where::ModalBox, false}};
    for (const auto &r : kR) {
        s.Select("c1");
        w->HG_Clips_Diapo.SetCurrentRow(3);
        player->SetPlayerFramePosition(50);
        ASSERT_EVENTUALLY_EQ(player->PlayerFramePosition(), 50, 3000);
        QTextEdit field;
        if (r.where == Where::Analysis) {
            Form_Lumo->show();
            QApplication::setActiveWindow(Form_Lumo);
        } else if (r.where == Where::TextField) {
            field.show();
            QApplication::setActiveWindow(&field);
            field.setFocus();
            QApplication::processEvents();
        } else if (r.where == Where::ModalBox) {
            Form_Lumo->ModalBoxOpen = 1;
        }
        w->ShowKeyPress(Qt::Key_R);   // a replay moves the player at once
        EXPECT_EQ(player->PlayerFramePosition(), r.replays ? 20 : 50) << int(r.where);
        Form_Lumo->ModalBoxOpen = 0;
        Form_Lumo->hide();
        QApplication::setActiveWindow(w);
    }

    // The analysis and the text field in front took the screen from the
    // show, which ended as Esc ends it. Started again, the real key goes
    // through the window's filter: Right moves on.
    EXPECT_FALSE(w->ShowRunning);
    s.Start("S1");
    w->SG_Diapositiva->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Right);
    EXPECT_EQ(w->TV_Esquema->Selected()->Text(), QStringLiteral("c1"));
}

// What was selected while designing is not selected in the show; a right
// click there opens the show's menu, and the Esc that closes the menu closes
// only the menu.
TEST(ReportShow, TheShowStartsWithNothingSelectedAndEscClosesOnlyItsMenu)
{
    const struct {
        int kind;
        const char *node;
        bool background; // the background selected, else the slide's first other object
    } kCases[] = {{2, "S1", true}, {2, "S2", false}, {1, "S1", true}, {1, "c1", false}};
    for (const auto &c : kCases) {
        SCOPED_TRACE(std::string(c.node) + (c.background ? " background" : " object") + " kind " + std::to_string(c.kind));
        ShowFixture s(c.kind);
        ASSERT_TRUE(s.f.app.ok);
        TForm_Informe1 *w = s.w;
        s.Select(c.node);
        TDiagramGraph &g = w->SG_Diapositiva->Graph();
        ASSERT_GT(g.Objects().Count(), 0);
        TGraphObject *chosen = g.Objects()[0];
        for (TGraphObject *o : g.Objects())
            if ((o->Tag() == SlideObjectTag::Background) == c.background) {
                chosen = o;
                break;
            }
        chosen->SetSelected(true);
        ASSERT_FALSE(g.SelectedObjects().IsEmpty());
        w->PlayPresentacion->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(w->ShowRunning);
        EXPECT_TRUE(g.SelectedObjects().IsEmpty());

        // Every item the show moves to is only shown: a click selects nothing.
        w->ShowKeyPress(Qt::Key_Right);
        EXPECT_EQ(g.CommandMode(), 0);

        // The right button on the slide: the show's menu.
        QWidget *canvas = w->SG_Diapositiva;
        const QPoint at = canvas->rect().center();
        QTest::mousePress(canvas, Qt::RightButton, {}, at);
        QTest::mouseRelease(canvas, Qt::RightButton, {}, at);
        EXPECT_TRUE(g.SelectedObjects().IsEmpty());
        QMenu *menu = w->PopupMenu_PRESENTACION;
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
        EXPECT_TRUE(QApplication::activePopupWidget() == menu);
        // Esc goes to the open menu; with no window active (as under an X
        // server without a window manager) nothing else has the focus.
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000));
        EXPECT_TRUE(w->ShowRunning) << "the Esc belonged to the menu";
        // The next Esc leaves the show.
        canvas->setFocus();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
        EXPECT_FALSE(w->ShowRunning);
    }
}

// Each key of the show moves it exactly one item, whichever control the
// focus went to when a slide was shown (changing the slide hides its canvas
// for a moment): Right past the last item stays, Left then goes back one.
TEST(ReportShow, EachKeyMovesTheShowOneItem)
{
    ShowFixture s(2);
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    s.Start("PORTADA");
    ASSERT_TRUE(w->ShowRunning);
    const struct {
        Qt::Key key;
        const char *shown;
    } kSteps[] = {
        {Qt::Key_Right, "S1"}, {Qt::Key_Right, "S2"}, {Qt::Key_Right, "S2"}, {Qt::Key_Right, "S2"},
        {Qt::Key_Left, "S1"},  {Qt::Key_Left, "PORTADA"}, {Qt::Key_Left, "PORTADA"}, {Qt::Key_Right, "S1"},
    };
    int step = 0;
    for (const auto &k : kSteps) {
        QTest::keyClick(w->windowHandle(), k.key);
        QApplication::processEvents();
        ASSERT_TRUE(w->TV_Esquema->Selected());
        EXPECT_EQ(w->TV_Esquema->Selected()->Text(), OutlineCaption(QLatin1String(k.shown))) << "step " << step;
        EXPECT_EQ(QApplication::focusWidget(), w->SG_Diapositiva) << "step " << step;
        ++step;
    }
    // A left click on the slide moves it on by one item; so does each click
    // of a double click made on the slide.
    QWidget *slide = w->SG_Diapositiva;
    QTest::mouseClick(slide, Qt::LeftButton, {}, slide->rect().center());
    EXPECT_EQ(w->TV_Esquema->Selected()->Text(), QStringLiteral("S2"));
    w->ShowKeyPress(Qt::Key_Left);
    w->ShowKeyPress(Qt::Key_Left);
    ASSERT_EQ(w->TV_Esquema->Selected(), w->TV_Esquema->Items()->GetFirstNode());
    // A double click as the window system delivers it: press, release,
    // double-click press, release.
    const QPoint at = slide->rect().center();
    QTest::mouseClick(slide, Qt::LeftButton, {}, at);
    QMouseEvent second(QEvent::MouseButtonDblClick, at, slide->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, slide->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(slide, &second);
    QApplication::sendEvent(slide, &release);
    EXPECT_EQ(w->TV_Esquema->Selected()->Text(), QStringLiteral("S2"));
    w->ShowKeyPress(Qt::Key_Left);
    ASSERT_EQ(w->TV_Esquema->Selected()->Text(), QStringLiteral("S1"));
    // Space and Enter move the show on, and press no button that has the focus.
    w->BtnExpandir_Menu->setFocus();
    const bool wide = w->Panel2_DisenioDiapo->property("Tag").toInt() == 1;
    QTest::keyClick(w->windowHandle(), Qt::Key_Space);
    EXPECT_EQ(w->TV_Esquema->Selected()->Text(), QStringLiteral("S2"));
    EXPECT_EQ(w->Panel2_DisenioDiapo->property("Tag").toInt() == 1, wide) << "the button was not pressed";
    EXPECT_TRUE(w->ShowRunning);
    w->ShowKeyPress(Qt::Key_Escape);
}

// A clip started from its marker shows its own in frame first, never the
// picture the player showed before (the end of another clip of the same
// match video), which would stay on screen while a long seek decodes.
// A slide with several clips: each one's button goes when the show moves on
// and when it ends, and every marker shows again, so that no button is left
// over the slides being designed.
TEST(ReportShow, EveryClipButtonGoesWhenTheShowMovesOnOrEnds)
{
    ShowFixture s(2);
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    {
        TDiagramGraph g;
        g.LoadFromFile(s.f.folder + QStringLiteral("D0002.dps"));
        for (int i = 1; i <= 3; ++i)
            g.InsertNode({201 + 360 * i, 101, 201 + 360 * i + 321, 101 + 181})->SetTag(SlideObjectTag::ClipMarker);
        g.SaveToFile(s.f.folder + QStringLiteral("D0002.dps"));
    }
    const auto buttons = [w] {
        int n = 0;
        for (const QObject *o : w->Diapo_Disenyo->children())
            n += o->objectName().startsWith(QLatin1String("BtnClip_"));
        return n;
    };
    const auto markersShown = [w] {
        int n = 0;
        for (const TGraphObject *o : w->SG_Diapositiva->Graph().Objects())
            n += o->Tag() == SlideObjectTag::ClipMarker && o->Visible();
        return n;
    };
    for (const bool playOnly : {false, true}) {
        SCOPED_TRACE(playOnly ? "opened only to play" : "opened to edit");
        s.Start("S1");
        ASSERT_TRUE(w->ShowRunning);
        EXPECT_EQ(buttons(), 4);
        w->ShowKeyPress(Qt::Key_Right);
        EXPECT_EQ(buttons(), 0) << "none over the next slide";
        w->ShowKeyPress(Qt::Key_Left);
        EXPECT_EQ(buttons(), 4);
        w->Tag = playOnly ? 1 : 0;
        w->ShowKeyPress(Qt::Key_Escape);
        w->Tag = 0;
        QApplication::processEvents();
        EXPECT_FALSE(w->ShowRunning);
        EXPECT_EQ(buttons(), 0);
        EXPECT_EQ(markersShown(), 4);
        w->show();
        s.Select("S2");
        s.Select("S1");
        EXPECT_EQ(buttons(), 0) << "none over the slides designed afterwards";
        EXPECT_EQ(markersShown(), 4);
    }
}

TEST(ReportShow, AClipStartsOnItsOwnPicture)
{
    // A match-like video: large pictures, a keyframe every 600 frames, so
    // that reaching the clip decodes a long stretch.
    static const VideoSample kMatch{"match_1080.mp4",
                                    "-t 24 -vf scale=1920:1080 -c:v libx264 -preset ultrafast -g 600 -keyint_min 600 "
                                    "-sc_threshold 0 -pix_fmt yuv420p",
                                    false};
    const QString video = SamplePath(kMatch);
    ASSERT_FALSE(video.isEmpty());
    ShowFixture s(2);
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    for (int row : {2, 3}) {
        w->HG_Clips_Diapo.SetCell(ccPathVideo, row, video);
        w->HG_Clips_Diapo.SetCell(ccInicio, row, QStringLiteral("540"));
        w->HG_Clips_Diapo.SetCell(ccFin, row, QLatin1String(row == 2 ? "540" : "580"));
    }
    s.Start("S1");
    ASSERT_TRUE(s.ClipButton());
    TVideoEngine *player = w->VG_Clip_Playlist;
    // The player showed another clip of the match last, up to its frame 20.
    w->OpenClipInPlayer(player, video, 20);
    ASSERT_EVENTUALLY_EQ(player->Player()->ShownFrameNumber(), 20, 10000);
    const QImage before = player->View()->Picture();
    ASSERT_FALSE(before.isNull());
    w->Panel_VG_Playlist->hide();

    // Every picture the player's display paints from the press on.
    struct Painted : QObject {
        VideoView *view;
        QList<QImage> pictures;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                pictures << view->Picture();
            return false;
        }
    } painted;
    painted.view = player->View();
    player->View()->installEventFilter(&painted);
    QTest::mousePress(s.ClipButton(), Qt::LeftButton, {}, QPoint(2, 2));
    painted.pictures << player->View()->Picture(); // what it holds as the press returns
    ASSERT_EVENTUALLY(player->Player()->ShownFrameNumber() >= 540, 20000);
    player->PausePlayer();
    player->View()->removeEventFilter(&painted);
    for (const QImage &picture : painted.pictures)
        EXPECT_FALSE(!picture.isNull() && picture == before) << "the clip before shows again";
    EXPECT_FALSE(player->View()->Picture().isNull()) << "the clip shows";
}

// What the show's screen holds while the clip player's panel is up: every
// time the panel comes up, whether its display held the clip's in frame,
// and after each paint of the display, whether the screen's grab of the
// panel's place is black (the display blank while the frame decodes).
struct ClipScreenWatch : QObject {
    ClipScreenWatch(TForm_Informe1 *w, qint64 in) : w(w), in(in)
    {
        w->Panel_VG_Playlist->installEventFilter(this);
        w->VG_Clip_Playlist->View()->installEventFilter(this);
    }
    ~ClipScreenWatch() override
    {
        w->Panel_VG_Playlist->removeEventFilter(this);
        w->VG_Clip_Playlist->View()->removeEventFilter(this);
    }
    bool eventFilter(QObject *target, QEvent *e) override
    {
        const VideoPlayer *player = w->VG_Clip_Playlist->Player();
        if (target == w->Panel_VG_Playlist && e->type() == QEvent::Show) {
            ++shows;
            if (w->VG_Clip_Playlist->View()->Picture().isNull() || player->ShownFrameNumber() != in)
                faults << QStringLiteral("the panel came up on frame %1 without the in frame's picture")
                              .arg(player->ShownFrameNumber());
        }
        if (target == w->VG_Clip_Playlist->View() && e->type() == QEvent::Paint && w->Panel_VG_Playlist->isVisible())
            // After the paint has reached the window's screen.
            QMetaObject::invokeMethod(this, [this] { Grab(); }, Qt::QueuedConnection);
        return false;
    }
    void Grab()
    {
        if (!w->Panel_VG_Playlist->isVisible())
            return;
        const QRect place(w->Panel_VG_Playlist->mapTo(w, QPoint(0, 0)), w->Panel_VG_Playlist->size());
        const QImage shot = w->screen()->grabWindow(w->winId()).toImage().copy(place);
        if (shot.isNull())
            return;
        ++grabs;
        qint64 dark = 0;
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4)
                if (qGray(shot.pixel(x, y)) < 16)
                    ++dark;
        const qint64 all = qint64((shot.height() + 3) / 4) * ((shot.width() + 3) / 4);
        if (dark * 10 > all * 9)
            faults << QStringLiteral("the screen grabbed black in the clip's place (frame %1)")
                          .arg(w->VG_Clip_Playlist->Player()->ShownFrameNumber());
    }
    TForm_Informe1 *w;
    qint64 in;
    int shows = 0, grabs = 0;
    QStringList faults;
};

// Between a slide and its clip the slide stays on the screen until the
// clip's in frame is there to paint, whichever way the clip is started and
// however long its frame takes to decode: the screen never shows the
// player's panel black, nor another picture than the in frame first.
TEST(ReportShow, TheSlideStaysUntilTheClipsInFrameIsThere)
{
    // A keyframe every 600 frames at 1080p, and grain: the in frame takes
    // long, longer than the show waits for it before the panel comes up.
    static const VideoSample kMatch{"grainy_match_1080.mp4",
                                    "-t 24 -vf scale=1920:1080,noise=alls=5:allf=t -c:v libx264 -preset ultrafast "
                                    "-g 600 -keyint_min 600 -sc_threshold 0 -pix_fmt yuv420p",
                                    false};
    const QString video = SamplePath(kMatch);
    ASSERT_FALSE(video.isEmpty());
    constexpr qint64 kIn = 540;
    for (const int kind : {2, 1}) {
        SCOPED_TRACE(kind == 2 ? "a presentation's clip button" : "a playlist's slide played");
        ShowFixture s(kind);
        ASSERT_TRUE(s.f.app.ok);
        TForm_Informe1 *w = s.w;
        for (int row : {2, 3}) { // the clip's cover and the clip
            w->HG_Clips_Diapo.SetCell(ccPathVideo, row, video);
            w->HG_Clips_Diapo.SetCell(ccInicio, row, QString::number(kIn));
            w->HG_Clips_Diapo.SetCell(ccFin, row, QString::number(row == 2 ? kIn : kIn + 10));
        }
        TVideoEngine *player = w->VG_Clip_Playlist;
        // One decoding thread: on any machine the in frame comes later than
        // the show's own wait for it.
        player->Player()->SetDecoderThreads(1);
        if (kind == 2) {
            s.Start("S1");
            ASSERT_TRUE(s.ClipButton());
            // The player stands at the video's start, far from the clip.
            w->OpenClipInPlayer(player, video, 1);
            ASSERT_EVENTUALLY_EQ(player->Player()->ShownFrameNumber(), 1, 10000);
            w->Panel_VG_Playlist->hide();
        } else {
            s.Start("c1");
        }
        ASSERT_FALSE(w->Panel_VG_Playlist->isVisible()) << "the slide is shown";
        ClipScreenWatch watch(w, kIn);
        if (kind == 2)
            QTest::mousePress(s.ClipButton(), Qt::LeftButton, {}, QPoint(2, 2));
        else
            w->ShowKeyPress(Qt::Key_Return);
        ASSERT_EVENTUALLY(player->PlayerState() == ps_Playing || player->PlayerFramePosition() > kIn, 30000);
        ASSERT_EVENTUALLY(watch.grabs > 0, 20000);
        EXPECT_GE(watch.shows, 1) << "the clip came on the screen";
        EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join(QLatin1String("; ")).toStdString();
        w->ShowKeyPress(Qt::Key_Escape);
    }
}

TEST(ReportShow, APresentationsFirstEscClosesTheClipAndAPlayOnlyReportCloses)
{
    ShowFixture s(2);
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    s.Start("S1");
    QWidget *button = s.ClipButton();
    ASSERT_TRUE(button);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EVENTUALLY_EQ(w->VG_Clip_Playlist->PlayerState(), ps_Playing, 10000);
    EXPECT_TRUE(w->Panel_VG_Playlist->isVisible());
    w->ExposureCounter = 9;
    w->ShowKeyPress(Qt::Key_Escape);
    EXPECT_TRUE(w->ShowRunning) << "the first Esc closes the clip only";
    EXPECT_FALSE(w->Panel_VG_Playlist->isVisible());
    EXPECT_EQ(w->ExposureCounter, 0);
    w->ShowKeyPress(Qt::Key_Escape);
    EXPECT_FALSE(w->ShowRunning);
    EXPECT_TRUE(w->isVisible());

    // Opened only to play: leaving the show closes the window.
    s.Start("S2");
    w->Tag = 1;
    w->ShowKeyPress(Qt::Key_Escape);
    EXPECT_FALSE(w->ShowRunning);
    EXPECT_FALSE(w->isVisible());
    w->Tag = 0;
}

TEST(ReportShow, ExposureCounterModesInfoPanelAndTheToolsNotAvailable)
{
    ShowFixture s(2);
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    s.Start("PORTADA");
    QLabel *label = w->PanelInfo_TiempoPresetacion;
    w->Btn_CronoExpoMouseDown();
    w->AyudaExecute();
    ASSERT_TRUE(w->Panel_Info_ModoPresentac->isVisible());
    for (int i = 0; i < 3; ++i)
        w->TimerDiapositivaTimer();
    EXPECT_EQ(label->text(), QStringLiteral("00:01"));
    w->AyudaExecute();
    for (int i = 0; i < 4; ++i)
        w->TimerDiapositivaTimer();
    EXPECT_EQ(label->text(), QStringLiteral("00:01")) << "the label changes only while the panel shows";
    EXPECT_EQ(w->ExposureCounter, 7);
    // A stopwatch press changes nothing.
    w->PanelInfo_TiempoPresetacionMouseDown(Qt::LeftButton, 5);
    EXPECT_EQ(w->ExposureCounter, 7);

    const int half = label->width() / 2;
    const struct {
        Qt::MouseButton button;
        int x;
        const char *shows;
    } kPresses[] = {{Qt::LeftButton, half - 5, "16:00"}, {Qt::RightButton, half + 5, "14:55"}};
    for (const auto &p : kPresses) {
        w->Btn_AtrasExpoMouseDown();
        EXPECT_EQ(label->text(), QStringLiteral("15:00"));
        w->PanelInfo_TiempoPresetacionMouseDown(p.button, p.x);
        EXPECT_EQ(label->text(), QLatin1String(p.shows));
    }
    w->Panel2_Info_ModoPresentacClick(); // the header starts the counter
    ASSERT_TRUE(w->TimerDiapositiva->isActive());
    w->PanelInfo_TiempoPresetacionMouseDown(Qt::LeftButton, 5);
    EXPECT_EQ(label->text(), QStringLiteral("14:55")) << "no change while the counter runs";

    // The top edge of the slide shows the panel, lower down hides it.
    w->Panel_Info_ModoPresentac->hide();
    w->ShowCanvasMouseMove(QPoint(w->Panel_DisenioDiapo->width() - 3, 4));
    EXPECT_TRUE(w->Panel_Info_ModoPresentac->isVisible());
    EXPECT_EQ(w->Panel_Info_ModoPresentac->x() + w->Panel_Info_ModoPresentac->width(), w->Panel_DisenioDiapo->width());
    w->ShowCanvasMouseMove(QPoint(20, 40));
    EXPECT_FALSE(w->Panel_Info_ModoPresentac->isVisible());
    // So does the top edge of the clip player, by the pointer's third of the design panel.
    TVideoEngine *video = w->VG_Clip_Playlist;
    const QPoint videoLeft = video->mapFromGlobal(w->Panel_DisenioDiapo->mapToGlobal(QPoint(3, 0)));
    emit video->OnMouseMove(0, Qt::NoButton, Qt::NoModifier, videoLeft.x(), 2);
    EXPECT_TRUE(w->Panel_Info_ModoPresentac->isVisible());
    EXPECT_EQ(w->Panel_Info_ModoPresentac->x(), 0);
    emit video->OnMouseMove(0, Qt::NoButton, Qt::NoModifier, videoLeft.x(), 10);
    EXPECT_FALSE(w->Panel_Info_ModoPresentac->isVisible());

    // The laser pointer and the tactical board answer with the not-available box.
    const qsizetype boxes = s.f.messages.asked.size();
    for (int i = 0; i < 6; ++i)
        w->Btn_PunteroLaser->click();
    EXPECT_EQ(s.f.messages.asked.size(), boxes + 6);
    EXPECT_EQ(w->Btn_PunteroLaser->property("Tag").toInt(), 1);
    const bool board = w->TacticalBoardOn;
    w->Btn_PizarraTactica->click();
    EXPECT_NE(w->TacticalBoardOn, board);
    EXPECT_EQ(s.f.messages.asked.last().text, LangText[1210]);
}

// On a wide screen a 16:9 slide fills the show from its top edge: the
// exposure panel, shown by F1 or by the pointer at the top, never covers the
// slide's title; with a band above the slide it stands centred in it.
TEST(ReportShow, TheExposurePanelLeavesTheSlidesTitleClear)
{
    for (const QSize screen : {QSize(1366, 768), QSize(1280, 1024)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(screen.width()).arg(screen.height()).toStdString());
        ShowFixture s(2);
        ASSERT_TRUE(s.f.app.ok);
        TForm_Informe1 *w = s.w;
        s.f.screen = screen;
        s.Start("S1");
        QWidget *panel = w->Panel_Info_ModoPresentac;
        // The slide title's box, as the slide templates place it.
        const QRect slide = w->Diapo_Disenyo->geometry();
        const QRect title(slide.x() + slide.width() / 4, slide.y() + slide.height() * 5 / 100, slide.width() / 2,
                          slide.height() / 10);
        const bool band = slide.y() >= panel->height();
        EXPECT_EQ(band, screen.height() == 1024);
        w->AyudaExecute();
        ASSERT_TRUE(panel->isVisible());
        EXPECT_FALSE(panel->geometry().intersects(title)) << "F1";
        w->AyudaExecute();
        const int third = w->Panel_DisenioDiapo->width() / 3;
        // The pointer at the slide's top edge, in each third.
        for (const int x : {5, third + third / 2, 3 * third - 5}) {
            w->ShowCanvasMouseMove(QPoint(x, 2));
            ASSERT_TRUE(panel->isVisible()) << x;
            EXPECT_FALSE(panel->geometry().intersects(title)) << x;
        }
        w->ShowCanvasMouseMove(QPoint(third + third / 2, 2));
        EXPECT_EQ(panel->x() == (w->Panel_DisenioDiapo->width() - panel->width()) / 2, band) << "centred over a band";
        w->ShowKeyPress(Qt::Key_Escape);
    }
}

TEST(ReportShow, RecordingTheShowBesideTheReport)
{
    ShowFixture s(2);
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    auto touch = [](const QString &path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    w->CurrentOutlinePath = s.f.folder + QStringLiteral("Rival 3-1.im2");
    touch(w->CurrentOutlinePath);
    ScreenRecorder *recorder = w->VG_Rec->Recorder();
    recorder->SetRecordingRegion(QRect(0, 0, 160, 120));
    double failAt = -1;
    const auto given = std::make_shared<std::atomic<int64_t>>(0);
    recorder->SetScreenSourceFactory([&failAt, given] {
        auto screen = std::make_unique<FakeScreen>();
        screen->FailAt = failAt;
        screen->Given = given;
        return screen;
    });
    recorder->SetSoundSourceFactory([] { return std::make_unique<MissingSound>(); });
    QSignalSpy completed(recorder, &ScreenRecorder::OnRecordingCompleted);
    // The recording options page closes as soon as it opens.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->reject();
    });
    closer.start(50);
    auto &asked = s.f.messages.asked;
    auto &answers = s.f.messages.answers;
    const QString file = s.f.folder + QStringLiteral("Rival 3-1_REC.wmv");

    s.Start("PORTADA");
    EXPECT_EQ(w->VG_Rec->RecordingFileName(), file);
    answers = {QMessageBox::Ok};
    w->Btn_Grabar_ExpoClick();
    ASSERT_EVENTUALLY_EQ(w->RecorderState(), 1, 15000);
    EXPECT_EQ(asked.last().text, LangText[1501]);
    EXPECT_EQ(w->Btn_Grabar_Expo->toolTip(), LangText[4341]);
    // A few pictures of the screen beyond the two read as it starts.
    ASSERT_EVENTUALLY(*given >= 6, 15000);
    w->ShowKeyPress(Qt::Key_Escape); // stops the recording before leaving
    EXPECT_FALSE(w->ShowRunning);
    ASSERT_EVENTUALLY_EQ(completed.size(), 1, 20000);
    EXPECT_EQ(w->RecorderState(), 0);
    EXPECT_EQ(asked.last().text, LangText[8288] + QLatin1Char(' ') + file);
    EXPECT_TRUE(QFileInfo(file).size() > 0);
    EXPECT_EQ(w->Btn_Grabar_Expo->toolTip(), LangText[4340]);

    // A second time asks first; No opens the recording page and records nothing.
    s.Start("PORTADA");
    const qsizetype before = asked.size();
    answers = {QMessageBox::No};
    w->Btn_Grabar_ExpoClick();
    ASSERT_EQ(asked.size(), before + 1);
    EXPECT_EQ(asked.last().text, LangText[1222] + QStringLiteral(" Rival 3-1_REC.wmv. ") + LangText[1223]);
    EXPECT_EQ(Program().OptionsPage, 7);
    EXPECT_EQ(w->RecorderState(), 0);
    EXPECT_EQ(completed.size(), 1) << "nothing prepared, so nothing to release";

    // Cancel on the ready box releases the prepared recording, with no box after.
    answers = {QMessageBox::Yes, QMessageBox::Cancel};
    w->Btn_Grabar_ExpoClick();
    ASSERT_EVENTUALLY_EQ(completed.size(), 2, 15000);
    EXPECT_FALSE(completed.last().at(1).toBool());
    EXPECT_EQ(asked.last().text, LangText[1501]);
    EXPECT_EQ(w->RecorderState(), 0);

    // A screen that fails: the reason is told and logged, the buttons idle again.
    failAt = 0.1;
    answers = {QMessageBox::Yes, QMessageBox::Ok};
    w->Btn_Grabar_ExpoClick();
    ASSERT_EVENTUALLY_EQ(completed.size(), 3, 20000);
    EXPECT_FALSE(completed.last().at(1).toBool());
    // Said in the chosen language: the screen or the file that failed; the
    // recorder's own words go to the log.
    EXPECT_EQ(asked.last().text, LangText[9560].arg(LangText[9579].arg(QDir::toNativeSeparators(file))));
    EXPECT_TRUE(ReadAll(ErrorLogPath()).contains("GRAB4414"));
    EXPECT_EQ(w->RecorderState(), 0);
    EXPECT_EQ(w->Btn_Grabar_Expo->toolTip(), LangText[4340]);
    w->ShowKeyPress(Qt::Key_Escape);

    // Another report gets its own recording; a name chosen on the options page stays.
    w->CurrentOutlinePath = s.f.folder + QStringLiteral("Otro.im2");
    touch(w->CurrentOutlinePath);
    s.Start("PORTADA");
    EXPECT_EQ(w->VG_Rec->RecordingFileName(), s.f.folder + QStringLiteral("Otro_REC.wmv"));
    w->ShowKeyPress(Qt::Key_Escape);
    const QString chosen = s.f.folder + QStringLiteral("elegido.wmv");
    w->VG_Rec->SetRecordingFileName(chosen);
    s.Start("PORTADA");
    EXPECT_EQ(w->VG_Rec->RecordingFileName(), chosen);
    w->ShowKeyPress(Qt::Key_Escape);
}

// A clip played while the show is recorded starts on its in frame in the
// recording however late the recorder comes: the clip stands on its in
// frame, painted, until the recorder has taken a picture of the screen
// begun after that, and only then plays.
TEST(ReportShow, ARecordedClipPlaysOnceTheRecorderHasTakenItsInFrame)
{
    ShowFixture s(2);
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    const auto hold = std::make_shared<ScreenHold>();
    ASSERT_NO_FATAL_FAILURE(RecordShowOfS1(s, hold));
    QSignalSpy completed(w->VG_Rec->Recorder(), &ScreenRecorder::OnRecordingCompleted);

    // The recorder is taking a picture as the clip's button is pressed.
    hold->Hold();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hold->ReadsWaiting() >= 1; }, 15000));
    TVideoEngine *player = w->VG_Clip_Playlist;
    const int paints = player->View()->PaintCount();
    QTest::mousePress(s.ClipButton(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_NE(player->PlayerState(), ps_Playing) << "the clip waits for its in frame";
    constexpr qint64 kIn = 20;
    ASSERT_EVENTUALLY(player->Player()->ShownFrameNumber() == kIn && player->View()->PaintCount() > paints
                          && !player->View()->Picture().isNull(),
                      20000);

    // The picture begun before the in frame was painted does not count.
    hold->Give();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hold->ReadsWaiting() >= 2; }, 15000));
    QCoreApplication::processEvents();
    EXPECT_NE(player->PlayerState(), ps_Playing);
    EXPECT_EQ(player->PlayerFramePosition(), kIn);
    // The next picture the recorder takes shows the in frame; then the clip plays.
    EXPECT_EQ(player->Player()->ShownFrameNumber(), kIn);
    EXPECT_FALSE(player->View()->Picture().isNull());
    hold->Give();
    ASSERT_EVENTUALLY(player->PlayerState() == ps_Playing || player->PlayerFramePosition() > kIn, 20000);

    hold->Release();
    w->ShowKeyPress(Qt::Key_Escape); // stops the recording
    ASSERT_EVENTUALLY_EQ(completed.size(), 1, 20000);
}

// The frame the player's display painted last as the player's panel goes.
struct LastFrameWatch : QObject {
    LastFrameWatch(TVideoEngine *player, QWidget *panel) : player(player)
    {
        connect(player->View(), &VideoView::Painted, this, [this] { painted = this->player->Player()->ShownFrameNumber(); });
        panel->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide && atHide < 0)
            atHide = painted;
        return false;
    }
    TVideoEngine *player;
    qint64 painted = -1, atHide = -1;
};

// A clip's out frame is the clip's own: the show shows it before the player
// goes, back to the slide in a presentation, on to the next item in a
// playlist.
TEST(ReportShow, AClipsOutFrameShowsBeforeThePlayerGoes)
{
    for (const int kind : {2, 1}) {
        SCOPED_TRACE(kind == 2 ? "presentation" : "playlist");
        ShowFixture s(kind);
        ASSERT_TRUE(s.f.app.ok);
        TForm_Informe1 *w = s.w;
        TVideoEngine *player = w->VG_Clip_Playlist;
        if (kind == 2) {
            s.Start("S1");
            ASSERT_TRUE(s.ClipButton());
        } else {
            s.Start("c1");
        }
        const RichTreeNode *shown = w->TV_Esquema->Selected();
        LastFrameWatch watch(player, w->Panel_VG_Playlist);
        if (kind == 2)
            QTest::mousePress(s.ClipButton(), Qt::LeftButton, {}, QPoint(2, 2));
        else
            w->ShowKeyPress(Qt::Key_Return);
        ASSERT_EVENTUALLY(watch.atHide >= 0, 20000);
        EXPECT_EQ(watch.atHide, 60) << "the out frame was on the screen";
        EXPECT_EQ(player->PlayerFramePosition(), 60);
        EXPECT_EQ(w->TV_Esquema->Selected() != shown, kind == 1) << "a playlist goes on to its next item";
        w->ShowKeyPress(Qt::Key_Escape);
    }
}

// Recorded, the out frame is in the recording before the player goes: the
// player stays on it until the recorder has taken a picture of the screen
// begun after it was painted.
TEST(ReportShow, ARecordedClipGoesOnceTheRecorderHasTakenItsOutFrame)
{
    ShowFixture s(2);
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    const auto hold = std::make_shared<ScreenHold>();
    ASSERT_NO_FATAL_FAILURE(RecordShowOfS1(s, hold));
    QSignalSpy completed(w->VG_Rec->Recorder(), &ScreenRecorder::OnRecordingCompleted);

    TVideoEngine *player = w->VG_Clip_Playlist;
    LastFrameWatch watch(player, w->Panel_VG_Playlist);
    QTest::mousePress(s.ClipButton(), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EVENTUALLY(player->PlayerState() == ps_Playing, 20000);
    // The recorder is taking a picture as the clip reaches its out frame.
    hold->Hold();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hold->ReadsWaiting() >= 1; }, 15000));
    ASSERT_EVENTUALLY(watch.painted == 60 && player->PlayerState() == ps_Paused, 20000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->Panel_VG_Playlist->isVisible()) << "the out frame waits for the recorder";
    // The picture begun before the out frame was painted does not count.
    hold->Give();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hold->ReadsWaiting() >= 2; }, 15000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->Panel_VG_Playlist->isVisible());
    EXPECT_EQ(player->PlayerFramePosition(), 60);
    // The next picture shows the out frame; then the slide comes back.
    hold->Give();
    ASSERT_EVENTUALLY(!w->Panel_VG_Playlist->isVisible(), 20000);
    EXPECT_EQ(watch.atHide, 60);

    hold->Release();
    w->ShowKeyPress(Qt::Key_Escape); // stops the recording
    ASSERT_EVENTUALLY_EQ(completed.size(), 1, 20000);
}

TEST(ReportShowRules, TheNextKeyImageOfThePlayingClip)
{
    TextTable rows(kOutlineColumns, 1);
    auto row = [&rows](const QStringList &cells) { rows.SetRow(rows.RowCount(), cells); };
    QStringList v(kOutlineColumns), f1(kOutlineColumns), f2(kOutlineColumns), other(kOutlineColumns);
    v[ccDiapo] = "D0003.dps", v[ccInicio] = "20", v[ccFin] = "60", v[ccTipoObjeto] = "V";
    f1[ccDiapo] = "D0006.dps", f1[ccInicio] = "30", f1[ccTipoObjeto] = "F", f1[ccRefHGDiapos] = "D0003.dps";
    f2 = f1, f2[ccDiapo] = "D0007.dps", f2[ccInicio] = "45";
    other = f1, other[ccInicio] = "50", other[ccRefHGDiapos] = "D0009.dps";
    row(v), row(f1), row(f2), row(other);
    const struct {
        qint64 frame;
        int row;
        qint64 at;
    } kCases[] = {
        {20, 2, 30}, // before both
        {30, 3, 45}, // on the first: the next one
        {44, 3, 45}, // between
        {45, 0, 0},  // after the last of the clip (a row of another clip is not looked at)
        {60, 2, 30}, // at the out frame the clip starts again
        {75, 2, 30},
    };
    for (const auto &c : kCases) {
        const NextKeyImageHit hit = NextKeyImage(rows, 1, c.frame);
        EXPECT_EQ(hit.row, c.row) << c.frame;
        EXPECT_EQ(hit.frame, c.at) << c.frame;
    }
    EXPECT_EQ(NextKeyImage(rows, 9, 20).row, 0);
}

TEST(ReportShow, APlayingClipStopsOnItsKeyImage)
{
    ShowFixture s(1);
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    WriteSlide(s.f.folder + QStringLiteral("D0006.dps"), false);
    QStringList key(kOutlineColumns);
    key[ccNum] = "3", key[ccDiapo] = "D0006.dps", key[ccInicio] = key[ccFin] = "30", key[ccTipoObjeto] = "F";
    key[ccRefHGDiapos] = "D0003.dps";
    w->HG_Clips_Diapo.InsertRow(4);
    w->HG_Clips_Diapo.SetRow(4, key);
    s.Start("c1");
    w->ShowKeyPress(Qt::Key_Return);
    EXPECT_EQ(w->NextKeyImageFrame, 30);
    EXPECT_EQ(w->NextKeyImageRow, 4);
    // It plays from its in frame (20) and stops there.
    ASSERT_EVENTUALLY(w->VG_Clip_Playlist->PlayerFramePosition() >= 30
                          && w->VG_Clip_Playlist->PlayerState() == ps_Paused,
                      10000);
    EXPECT_LT(w->VG_Clip_Playlist->PlayerFramePosition(), 59) << "stopped by the key image, not the clip's end";
    EXPECT_TRUE(w->SG_Foto->isVisible());
    EXPECT_GT(w->SG_Foto->Graph().Objects().Count(), 0) << "the key image's slide is shown";
    w->ShowKeyPress(Qt::Key_Escape);
}

// With a second monitor, the clip chosen in slide design also plays full
// size on monitor 1; a slide switches that display off. Runs in a child on
// an offscreen desk of two screens.
TEST(ReportDesign, AClipAlsoPlaysOnTheSecondMonitor)
{
    QTemporaryDir dir;
    const QString platform = OffscreenScreens(dir, {QSize(1280, 1024), QSize(1024, 768)});
    ASSERT_FALSE(platform.isEmpty());
    QString output;
    EXPECT_TRUE(RunChild(QStringLiteral("DISABLED_ReportDesignChild.SecondMonitor"), ChildEnvironment(platform), &output))
        << qPrintable(output);
}

TEST(DISABLED_ReportDesignChild, SecondMonitor)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    ShowFixture s(2);
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    s.Select("c1");
    ASSERT_TRUE(w->VG_Clip_Playlist->DisplayFullScreen());
    EXPECT_EQ(w->VG_Clip_Playlist->FullScreenView()->screen(), screens[1]);
    s.Select("S2");
    EXPECT_FALSE(w->VG_Clip_Playlist->DisplayFullScreen());
}

TEST(ReportImport, AVideoFileBecomesAClipOfItsSection)
{
    ShowFixture s(1);
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    const QString text = s.f.folder + QStringLiteral("notas.txt");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a video");
    }
    const struct {
        const char *selected;
        QString file;
        bool added;
    } kCases[] = {
        {"PORTADA", s.video, false}, // never on the cover
        {"S1", text, false},         // a file that is no video
        {"S1", s.video, true},
        {"c1", s.video, true}, // a clip selected: the new one ends its section
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(std::string(c.selected) + " " + c.file.toStdString());
        s.Select(c.selected);
        const int outline = w->HG_Diapos.RowCount(), items = w->HG_Clips_Diapo.RowCount();
        const qsizetype boxes = s.f.messages.asked.size();
        s.f.dialogs.answers = {ScriptedDialogs::File(c.file)};
        w->Btn_ImportarClip->click();
        if (!c.added) {
            EXPECT_EQ(w->HG_Diapos.RowCount(), outline);
            EXPECT_EQ(w->HG_Clips_Diapo.RowCount(), items);
            ASSERT_EQ(s.f.messages.asked.size(), boxes + 1);
            // Why, in the chosen language.
            if (c.file == text)
                EXPECT_EQ(s.f.messages.asked.last().text, LangText[9561].arg(QStringLiteral("notas.txt"), LangText[9599]));
            continue;
        }
        const QString name = QFileInfo(s.video).completeBaseName();
        ASSERT_EQ(w->HG_Clips_Diapo.RowCount(), items + 2);
        const int dp = items, v = items + 1;
        EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccTipoObjeto, dp), QStringLiteral("DP"));
        EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccInicio, dp), QStringLiteral("1"));
        EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccFin, dp), QStringLiteral("1"));
        EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccTipoObjeto, v), QStringLiteral("V"));
        EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccPathVideo, v), s.video);
        EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccInicio, v), QStringLiteral("1"));
        EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccFin, v), QString::number(w->VG_Clip_Playlist->PlayerFrameCount()));
        EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccCaption, v), name);
        RichTreeNode *node = w->TV_Esquema->Selected();
        ASSERT_TRUE(node);
        EXPECT_EQ(node->Text(), name);
        ASSERT_TRUE(node->Parent());
        EXPECT_EQ(node->Parent()->Text(), QStringLiteral("S1"));
        EXPECT_EQ(node->Parent()->GetLastChild(), node);
        EXPECT_EQ(w->HG_Diapos.Cell(dcLevel, int(node->Data())), QStringLiteral("1"));
        EXPECT_EQ(w->HG_Diapos.Cell(dcParent, int(node->Data())), QStringLiteral("1"));
        EXPECT_TRUE(QFileInfo::exists(s.f.folder + w->HG_Clips_Diapo.Cell(ccDiapo, v)));
        EXPECT_TRUE(w->OutlineModified());
    }
}
