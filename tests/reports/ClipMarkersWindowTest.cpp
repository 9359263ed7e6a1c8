// Clip markers and pitch pictures on the reports window's slide: sequences
// and timeline clips dropped as markers, a marker's click, double click and
// deletion, and a pitch picture's shape, flip, click, drawing editor and
// palette.
#include "ClipFixture.h"
#include "TimelineFixture.h"

#include "analysis/Unit_Dibujo.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "canvas/GraphNode.h"
#include "platform/TrcTreeView.h"
#include "reports/SlideFiles.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

namespace Tag = SlideObjectTag;

// The highlight of a timeline panel that is not lit; a lit one reads as red.
const QColor kStrip(0x27, 0x27, 0x27);

// A slide page: the background alone.
void WriteSlide(const QString &path)
{
    TDiagramGraph g;
    TGraphNode *page = g.InsertNode({0, 0, 1000, 560});
    page->SetTag(Tag::Background);
    TGraphObjectOptions options = page->Options();
    // The options are changed on a copy and set back whole. Without goSelectable the page cannot
    // be picked, so a press on the bare slide, such as the one that starts a drawn shape, does not
    // take hold of the background.
    options.Exclude(TGraphObjectOption::goSelectable);
    page->SetOptions(options);
    g.SaveToFile(path);
}

// The IDs of the clip markers a slide file holds.
QList<quint32> MarkersInFile(const QString &path)
{
    // Loads into a graph of its own, so the answer is what was stored and not what the canvas
    // shows. The IDs come in the order of the file's objects, which lets callers compare whole
    // lists.
    TDiagramGraph g;
    g.LoadFromFile(path);
    QList<quint32> ids;
    for (TGraphObject *o : g.Objects())
        if (o->Tag() == Tag::ClipMarker)
            ids.append(o->ID());
    return ids;
}

// The presentation of the timeline's tests, its slides on disk, slide s1
// (clips c1, on the slide by marker 77, and c2, preselected) in design.
struct Slide : TimelineFixture {
    Slide() : TimelineFixture(2)
    {
        // Without a running application the constructor stops here and g stays null, so a test has
        // to assert s.f.app.ok before it uses anything else.
        if (!f.app.ok)
            return;
        // The files are written before the selection below, so that the slide it brings up is
        // there to be loaded.
        for (const char *name : {"D0002.dps", "D0003.dps", "D0004.dps", "D0005.dps"})
            WriteSlide(f.folder + QLatin1String(name));
        Select("s1");
        w->HighlightArea(3); // the pointer over the design area shows the slide tools
        // The window's own graph and not a copy: a node inserted through g is on the canvas at
        // once, while the slide file changes only when the window stores it.
        g = &w->SG_Diapositiva->Graph();
    }
    // A double click as the mouse makes it: a click, the double click, the release.
    void DoubleClick(const TGraphNode *n)
    {
        // The place is worked out once, before the first click, so that all the events land on the
        // same pixel even if the click changes the node.
        const QPoint at = Centre(n);
        QTest::mouseClick(w->SG_Diapositiva, Qt::LeftButton, {}, at);
        QTest::mouseDClick(w->SG_Diapositiva, Qt::LeftButton, {}, at);
        QTest::mouseRelease(w->SG_Diapositiva, Qt::LeftButton, {}, at);
    }
    QList<TGraphNode *> Markers() const
    {
        // The static_cast rests on the tag: an object tagged as a clip marker is taken to be a
        // node. The list keeps the graph's order, as MarkersInFile does, so the two can be
        // compared directly.
        QList<TGraphNode *> markers;
        for (TGraphObject *o : g->Objects())
            if (o->Tag() == Tag::ClipMarker)
                markers.append(static_cast<TGraphNode *>(o));
        return markers;
    }
    // Goes from graph units to canvas pixels, so a click hits the node at whatever zoom the slide
    // was fitted to.
    QPoint Centre(const TGraphNode *n) const { return g->GraphToClient(n->GetBoundsRect()).center(); }
    TGraphNode *Pitch(int tag, GraphRect r)
    {
        // Builds a pitch node by hand, since the palette inserts none. The tag says which pitch it
        // is and picks the picture; it must be one that PitchPicture has a label for, because the
        // result is used unchecked. The slide is not stored here.
        TGraphNode *n = g->InsertNode(r);
        n->SetTag(tag);
        n->SetBackground(GraphPictureOf(Form_Datos->PitchPicture(tag)->pixmap()));
        return n;
    }
    void SelectOnly(TGraphObject *o)
    {
        // Selects through the graph and sends no mouse event, so what the window does on a click,
        // such as making the marker's clip current, does not run.
        g->ClearSelection();
        o->SetSelected(true);
    }
    // Follows the slide now selected: after another selection the same call names another file.
    QString SlidePath() const { return f.folder + w->CurrentSlideFile; }
    TDiagramGraph *g = nullptr;
};

// Runs `open` and answers the drawing editor it opens with `answer`.
bool WithEditor(const std::function<void()> &open, const std::function<void(TForm_Dibujo *)> &answer)
{
    // The editor is modal, so open() does not return while it is up. The timer fires inside the
    // editor's own event loop, finds it there and hands it to `answer`, which must close it by
    // accepting or rejecting, or open() would never come back. The result is false when no editor
    // appeared.
    bool seen = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *editor = qobject_cast<TForm_Dibujo *>(QApplication::activeModalWidget())) {
            // Stopped before answering: should the answer run an event loop itself, a further tick
            // would answer the same editor twice.
            closer.stop();
            seen = true;
            answer(editor);
        }
    });
    closer.start(10);
    open();
    closer.stop();
    return seen;
}

} // namespace

// First pins the look of a marker inserted directly, then drops a sequence at another zoom and
// checks its rows, its marker, the stored slide and the saved outline.
TEST(ClipMarkersWindow, SequenceDroppedOnTheSlideSitsUnderItsMarker)
{
    Slide s;
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    ASSERT_EQ(w->CurrentSlideFile, QStringLiteral("D0003.dps"));
    // A screen as high as the canvas: at zoom 100 the marker is the icon's size.
    s.f.screen = QSize(1280, w->SG_Diapositiva->height());
    // A marker's size is the icon's times canvas over screen, divided by the zoom. With canvas and
    // screen equally high, an icon 24 wide gives 24 * 1 / 1.00 = 24 graph units, so the pixmap's
    // size can be compared as it is.
    s.g->SetZoom(100);
    const int reference = w->InsertClipMarkerNode(40, 40);
    auto *first = static_cast<TGraphNode *>(s.g->FindObjectByID(quint32(reference)));
    ASSERT_TRUE(first);
    const QSize size100(first->Width(), first->Height());
    EXPECT_EQ(size100, w->Image_Clip_Insertado->pixmap().size());
    EXPECT_EQ(first->Tag(), Tag::ClipMarker);
    EXPECT_EQ(first->Pen().Color, TColor(0x0000FF));
    EXPECT_EQ(first->Pen().Width, 1);
    EXPECT_EQ(first->NodeOptions(), (TGraphNodeOptions{TGraphNodeOption::gnoMovable, TGraphNodeOption::gnoShowBackground}));
    EXPECT_TRUE(first->Options().Has(TGraphObjectOption::goSelectable));
    EXPECT_EQ(s.g->Objects()[s.g->Objects().Count() - 1], first) << "in front";
    EXPECT_TRUE(MarkersInFile(s.SlidePath()).contains(first->ID())) << "the slide is stored";
    // Taken away before the drop, because the stored slide is later expected to hold the dropped
    // marker and no other.
    first->Delete();

    // An empty video leaves the analysis player closed; the selected event alone is enough for a
    // drop to make a clip.
    SelectedEvent event(s.f, QString());
    s.g->SetZoom(50);
    const int rows = w->HG_Clips_Diapo.RowCount();
    w->SG_DiapositivaDragDrop(Form_Lumo->TreeView_Eventos, QPoint(0, 0));
    // A sequence brings two rows to the clip table. With 6 rows before, the new ones are 6 and 7,
    // and the second, row 7, carries the placed flag and the marker's ID.
    ASSERT_EQ(w->HG_Clips_Diapo.RowCount(), rows + 2);
    const int clip = rows + 1;
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccInsertada, clip), QStringLiteral("SI"));
    const quint32 id = w->HG_Clips_Diapo.Cell(ccObjectID, clip).toUInt();
    EXPECT_EQ(w->CurrentSlideFile, QStringLiteral("D0003.dps")) << "the slide stays selected";
    auto *marker = dynamic_cast<TGraphNode *>(s.g->FindObjectByID(id));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->Tag(), Tag::ClipMarker);
    EXPECT_EQ(marker->Left(), 0);
    EXPECT_EQ(marker->Top(), 0);
    // Half the zoom needs twice the graph units for the same size on screen: 24 becomes 48.
    EXPECT_EQ(QSize(marker->Width(), marker->Height()), 2 * size100);
    EXPECT_EQ(MarkersInFile(s.SlidePath()), QList<quint32>{id});
    EXPECT_FALSE(w->OutlineModified()) << "the outline is saved";
    EXPECT_TRUE(QFileInfo::exists(w->CurrentOutlinePath));
}

// Sequences dropped one after another onto the same slide, clicking it in
// the outline between the drops as a user does: each lands on the slide (not
// on a clip picture left over it), gets its marker there, and plays from a
// button in the show; the slide file keeps the slide and gains the markers.
TEST(ClipMarkersWindow, SequencesDroppedInTurnOnOneSlideEachGetAMarker)
{
    Slide s;
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    const QString slide = w->CurrentSlideFile;
    ASSERT_EQ(slide, QStringLiteral("D0003.dps"));
    SelectedEvent event(s.f, SamplePath(VideoSamples()[0]));
    // Whatever markers the slide has already are kept as the start of the expected list, so the
    // later comparison also shows that the drops lose none of them and add theirs behind, in the
    // order dropped.
    const QList<quint32> before = MarkersInFile(s.SlidePath());
    const QRect area = w->Diapo_Disenyo->rect();
    QList<quint32> ids;
    for (int drop = 0; drop < 3; ++drop) {
        SCOPED_TRACE(drop);
        if (drop > 0) {
            // The slide clicked again in the outline.
            const QRect row = w->TV_Esquema->visualRect(w->TV_Esquema->Items()->IndexOf(s.Node("s1")));
            QTest::mouseClick(w->TV_Esquema->viewport(), Qt::LeftButton, {}, row.center());
            QApplication::processEvents();
        }
        // The drop goes to the control under the pointer that takes drops.
        const QPoint at(area.width() / 4 + drop * 40, area.height() / 2);
        // childAt gives the innermost child, which may not take drops itself; climbing to the
        // first parent that does finds the real target. A clip panel left lying over the slide
        // would turn up here in place of the canvas.
        QWidget *under = w->Diapo_Disenyo->childAt(at);
        while (under && !under->acceptDrops())
            under = under->parentWidget();
        ASSERT_EQ(under, w->SG_Diapositiva) << "the drop lands on the slide";
        ASSERT_TRUE(w->SG_DiapositivaDragOver(Form_Lumo->TreeView_Eventos));
        const int rows = w->HG_Clips_Diapo.RowCount();
        // The point was chosen in the slide area's coordinates, while the drop handler expects the
        // canvas's own, hence the mapping.
        w->SG_DiapositivaDragDrop(Form_Lumo->TreeView_Eventos, w->SG_Diapositiva->mapFrom(w->Diapo_Disenyo, at));
        ASSERT_EQ(w->HG_Clips_Diapo.RowCount(), rows + 2);
        EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccInsertada, rows + 1), QStringLiteral("SI"));
        ids << w->HG_Clips_Diapo.Cell(ccObjectID, rows + 1).toUInt();
        EXPECT_EQ(w->CurrentSlideFile, slide) << "the slide stays selected";
        EXPECT_FALSE(w->Panel_VG_Playlist->isVisible()) << "no clip picture over the slide";
    }
    // Compares the order as well as the contents. A drop that stored its marker in another slide's
    // file, or wrote the file anew without the earlier markers, fails here.
    EXPECT_EQ(MarkersInFile(s.SlidePath()), before + ids);
    {
        // Loaded afresh from disk. A video placeholder in it would mean that a clip's cover had
        // been written over the slide's file.
        TDiagramGraph stored;
        stored.LoadFromFile(s.SlidePath());
        EXPECT_EQ(VideoPlaceholderOf(stored), nullptr) << "the slide is not a clip cover";
    }
    QList<quint32> shown;
    for (const TGraphNode *m : s.Markers())
        shown << m->ID();
    // The same list read from the live canvas: file and screen could each be right while the other
    // is not.
    EXPECT_EQ(shown, before + ids) << "the canvas shows the slide with its markers";

    // In the show the slide has a button for each of them.
    w->PlayPresentacionExecute();
    ASSERT_TRUE(w->ShowRunning);
    // A show button's name ends in its marker's ID, so marker 12 is played by BtnClip_12. Buttons
    // are looked for among the slide area's direct children.
    QStringList buttons;
    for (QFrame *b : w->Diapo_Disenyo->findChildren<QFrame *>(Qt::FindDirectChildrenOnly))
        if (b->objectName().startsWith(QLatin1String("BtnClip_")))
            buttons << b->objectName();
    for (quint32 id : ids)
        EXPECT_TRUE(buttons.contains(QStringLiteral("BtnClip_%1").arg(id))) << id;
    // Ends the show before the fixture goes, so that the window is not torn down in the middle of
    // it.
    w->RunShowKey(Qt::Key_Escape);
    EXPECT_FALSE(w->ShowRunning);
}

// The marker and the clip's rows must come together or not at all. Both ways of getting no clip
// are tried on a fresh window, and the canvas and the stored file are both checked.
TEST(ClipMarkersWindow, DropThatAddsNoClipLeavesNoMarker)
{
    const struct {
        const char *why;
        bool event;
        bool emptyOutline;
    } cases[] = {{"no event chosen", false, false}, {"an outline without numbered rows", true, true}};
    for (const auto &c : cases) {
        Slide s;
        ASSERT_TRUE(s.f.app.ok);
        TForm_Informe1 *w = s.w;
        // Declared after the slide and so destroyed before it: its destructor still puts back the
        // analysis window's player and clears its tree.
        std::optional<SelectedEvent> event;
        if (c.event)
            event.emplace(s.f, QString());
        // Every reference in the outline becomes text, which leaves no numbered row for a new clip
        // to go under although an event is selected.
        if (c.emptyOutline)
            for (int r = 0; r < w->HG_Diapos.RowCount(); ++r)
                w->HG_Diapos.SetCell(dcRef, r, QStringLiteral("x"));
        const int rows = w->HG_Clips_Diapo.RowCount();
        w->SG_DiapositivaDragDrop(Form_Lumo->TreeView_Eventos, QPoint(30, 30));
        EXPECT_EQ(w->HG_Clips_Diapo.RowCount(), rows) << c.why;
        EXPECT_TRUE(s.Markers().isEmpty()) << c.why;
        EXPECT_TRUE(MarkersInFile(s.f.folder + QStringLiteral("D0003.dps")).isEmpty()) << c.why;
    }
}

// The slide area stays where the fit puts it, under the slide tool bar,
// whatever lands on the slide and whatever the format dialog shows: a
// sequence from the analysis, a clip from the timeline, a shape drawn, or
// the panels laid out again as the analysis window's arrival does.
TEST(ClipMarkersWindow, SlideAreaKeepsItsPlaceWhateverLandsOnIt)
{
    // The ways are told apart below by comparing pointers with this array's own elements, which
    // holds because `way` is taken from the same array. Each of the four runs with the format
    // dialog folded and unfolded, eight fresh windows in all.
    const char *const kWays[] = {"sequence dropped", "timeline clip dropped", "shape drawn", "panels laid out again"};
    for (const char *way : kWays) {
        for (const bool unfolded : {false, true}) {
            SCOPED_TRACE(std::string(way) + (unfolded ? ", format dialog unfolded" : ", format dialog folded"));
            Slide s;
            ASSERT_TRUE(s.f.app.ok);
            TForm_Informe1 *w = s.w;
            std::optional<SelectedEvent> event;
            if (way == kWays[0])
                event.emplace(s.f, QString());
            if (unfolded) {
                // The dialog is opened for a selected box. The height check after it proves that
                // it really unfolded past the tool bar; otherwise the unfolded round would repeat
                // the folded one.
                TGraphNode *box = s.g->InsertNode({100, 100, 300, 200});
                s.SelectOnly(box);
                w->SetFormatPanelExpanded(1);
                ASSERT_GT(w->Panel_FormatoDlg->height(), w->PanelBotonesDiapo->height());
            }
            // Taken after the dialog is set up, so that its unfolding does not count as a move
            // caused by what follows.
            const QRect before = w->Diapo_Disenyo->geometry();
            const int zoom = s.g->Zoom();
            if (way == kWays[0]) {
                const int rows = w->HG_Clips_Diapo.RowCount();
                w->SG_DiapositivaDragDrop(Form_Lumo->TreeView_Eventos, QPoint(40, 40));
                ASSERT_EQ(w->HG_Clips_Diapo.RowCount(), rows + 2);
            } else if (way == kWays[1]) {
                QLabel *picture = s.Panel("002")->findChild<QLabel *>(QStringLiteral("Image_Clip_002"));
                ASSERT_TRUE(picture);
                QTest::mousePress(picture, Qt::LeftButton);
                QTest::mouseRelease(picture, Qt::LeftButton);
                w->SG_DiapositivaDragDrop(s.Panel("002"), QPoint(120, 80));
                ASSERT_EQ(s.Markers().size(), 1);
            } else if (way == kWays[2]) {
                const int objects = s.g->Objects().Count();
                w->ChooseShape(1);
                DiagramView *view = w->SG_Diapositiva;
                QTest::mousePress(view, Qt::LeftButton, {}, QPoint(60, 60));
                // Built by hand to look like a drag: no button changed with this event, but the
                // left one is held.
                QMouseEvent move(QEvent::MouseMove, QPointF(140, 120), view->mapToGlobal(QPointF(140, 120)),
                                 Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(view, &move);
                QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(140, 120));
                ASSERT_EQ(s.g->Objects().Count(), objects + 1);
            } else {
                w->ArrangeReportPanels(w->WindowMode());
            }
            QApplication::processEvents();
            // Read after the pending events have run, so that a layout put off until then is
            // included.
            const QRect after = w->Diapo_Disenyo->geometry();
            // bottom() is the last row inside a QRect: a bar 30 high at 0 gives 29, so the area
            // may start at 29 or below it.
            EXPECT_GE(after.top(), w->PanelBotonesDiapo->geometry().bottom()) << "below the slide tool bar";
            EXPECT_EQ(s.g->Zoom(), zoom);
            // Where the fit puts it, also when the drop folded the dialog.
            w->FitSlideToPanel();
            EXPECT_EQ(w->Diapo_Disenyo->geometry(), after) << "where the fit puts it";
            // When the dialog was unfolded, a drop may fold it and the fit may then choose another
            // place, so only the folded rounds have to end exactly where they began.
            if (!unfolded)
                EXPECT_EQ(after, before);
        }
    }
}

TEST(ClipMarkersWindow, TimelineClipPlacedAndTakenOffAgain)
{
    Slide s;
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    QFrame *two = s.Panel("002");
    ASSERT_TRUE(two);
    auto *picture = two->findChild<QLabel *>(QStringLiteral("Image_Clip_002"));
    ASSERT_TRUE(picture);
    // Both icons are read from the window's own labels, so the panel's picture is compared with
    // what the window uses and not with a fixed image.
    const QImage placedIcon = w->Image_Clip_Insertado->pixmap().toImage();
    const QImage preselectedIcon = w->Image_Clip_PreSeleccionado->pixmap().toImage();
    // Row 6 is c2's clip and row 4, used further down, is c1's; `cover` is c2's row in the outline
    // table. The numbers are kept for the whole test, which works because placing and freeing a
    // clip adds and removes no rows.
    const int clip = s.Row(6), cover = w->HG_Diapos.FindRow(dcFile, QStringLiteral("D0005.dps"));
    RichTreeNode *c2 = s.Node("c2");

    // The press on the panel makes its clip current; the drop places it.
    QTest::mousePress(picture, Qt::LeftButton);
    QTest::mouseRelease(picture, Qt::LeftButton);
    ASSERT_TRUE(w->SG_DiapositivaDragOver(two));
    w->SG_DiapositivaDragDrop(two, QPoint(120, 80));
    ASSERT_EQ(s.Markers().size(), 1);
    TGraphNode *marker = s.Markers()[0];
    // A placed clip shows in many places at once: flag and marker ID in the clip table, hidden
    // mark and icons in the outline table, icon and colour in the tree, picture and label in the
    // timeline, and the total time. The checks go through them all, and again in reverse after the
    // deletion.
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccInsertada, clip), QStringLiteral("SI"));
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccObjectID, clip), QString::number(marker->ID()));
    EXPECT_EQ(w->HG_Diapos.Cell(dcOculta, cover), QString());
    EXPECT_EQ(w->HG_Diapos.Cell(dcImageIndex, cover), QStringLiteral("22"));
    EXPECT_EQ(w->HG_Diapos.Cell(dcSelectedIndex, cover), QStringLiteral("24"));
    // The outline table keeps 22 and 24 for the plain and the selected icon, but the tree shows 24
    // for both while the clip is the current one.
    EXPECT_EQ(c2->ImageIndex(), 24) << "still the marked clip";
    EXPECT_EQ(c2->SelectedIndex(), 24);
    EXPECT_EQ(c2->FontColor(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(picture->pixmap().toImage(), placedIcon);
    EXPECT_EQ(s.LabelColour("002"), QColor(Qt::white));
    EXPECT_EQ(w->Panel_Dur_ClpisInsertados->text(), QStringLiteral(" 00:14 ")) << "both clips count now";
    EXPECT_FALSE(w->SG_DiapositivaDragOver(two)) << "a placed clip is not dropped twice";
    EXPECT_FALSE(w->OutlineModified());
    EXPECT_EQ(MarkersInFile(s.SlidePath()), QList<quint32>{marker->ID()});

    // Selected without a click while the other clip is current, the marker
    // still frees its own clip when it goes.
    w->HG_Clips_Diapo.SetCurrentRow(s.Row(4));
    s.SelectOnly(marker);
    w->SG_Diapositiva->setFocus();
    w->EditDeleteExecute();
    EXPECT_TRUE(s.Markers().isEmpty());
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccInsertada, clip), QString());
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccObjectID, clip), QString());
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccInsertada, s.Row(4)), QStringLiteral("SI")) << "the other clip stays placed";
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccObjectID, s.Row(4)), QStringLiteral("77"));
    // A clip that is not on its slide has its cover marked hidden in the outline; placing it had
    // emptied this cell.
    EXPECT_EQ(w->HG_Diapos.Cell(dcOculta, cover), QStringLiteral("SI"));
    EXPECT_EQ(w->HG_Diapos.Cell(dcImageIndex, cover), QStringLiteral("21"));
    EXPECT_EQ(w->HG_Diapos.Cell(dcSelectedIndex, cover), QStringLiteral("23"));
    // Back to the preselected pair, 21 and 23, and no longer the same icon twice, since c1 is the
    // current clip now.
    EXPECT_EQ(c2->ImageIndex(), 21);
    EXPECT_EQ(c2->SelectedIndex(), 23);
    EXPECT_EQ(c2->FontColor(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(picture->pixmap().toImage(), preselectedIcon);
    EXPECT_EQ(s.LabelColour("002"), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(Highlight(two), kStrip);
    // The total fell from 14 to 4, so the 10 that c2 added are gone and c1's 4 remain.
    EXPECT_EQ(w->Panel_Dur_ClpisInsertados->text(), QStringLiteral(" 00:04 "));
    // Unlike the drop, which saved the outline, the deletion leaves it modified.
    EXPECT_TRUE(w->OutlineModified());
    EXPECT_TRUE(w->SG_DiapositivaDragOver(two)) << "the freed clip may be placed again";
}

TEST(ClipMarkersWindow, ClickingAMarkerHighlightsItsClipEverywhere)
{
    Slide s;
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    const int markerId = w->InsertClipMarkerNode(100, 100);
    const int otherId = w->InsertClipMarkerNode(300, 100);
    auto *marker = static_cast<TGraphNode *>(s.g->FindObjectByID(quint32(markerId)));
    auto *other = static_cast<TGraphNode *>(s.g->FindObjectByID(quint32(otherId)));
    // c1's clip is given to the first new marker in place of 77, and the second marker belongs to
    // no clip. Making c2's row current beforehand ensures that the click has something to change.
    w->HG_Clips_Diapo.SetCell(ccObjectID, s.Row(4), QString::number(markerId));
    w->HG_Clips_Diapo.SetCurrentRow(s.Row(6));

    QTest::mouseClick(w->SG_Diapositiva, Qt::LeftButton, {}, s.Centre(marker));
    ASSERT_TRUE(marker->Selected());
    EXPECT_EQ(w->HG_Clips_Diapo.CurrentRow(), s.Row(4));
    // The clicked marker gets a solid red pen 4 wide, against 1 on a new marker, and the other
    // marker's pen is cleared, so a single marker stands out.
    EXPECT_EQ(marker->Pen().Style, TPenStyle::psSolid);
    EXPECT_EQ(marker->Pen().Width, 4);
    EXPECT_EQ(marker->Pen().Color, TColor(0x0000FF));
    EXPECT_EQ(other->Pen().Style, TPenStyle::psClear);
    EXPECT_EQ(Highlight(s.Panel("001")), QColor(Qt::red));
    EXPECT_EQ(Highlight(s.Panel("002")), kStrip);
    EXPECT_EQ(s.Node("c1")->ImageIndex(), 24);
    EXPECT_EQ(s.Node("c2")->ImageIndex(), 21);
    // A click without a drag must leave no override cursor behind, and the marker must still be
    // movable.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(marker->NodeOptions().Has(TGraphNodeOption::gnoMovable));

    // A marker with no clip under this slide: nothing is current anew, nothing red, the marker lit.
    QTest::mouseClick(w->SG_Diapositiva, Qt::LeftButton, {}, s.Centre(other));
    // The current row stays at c1, yet its panel and tree icon lose the highlight: what is lit
    // follows the marker clicked, not the current row.
    EXPECT_EQ(w->HG_Clips_Diapo.CurrentRow(), s.Row(4));
    EXPECT_EQ(Highlight(s.Panel("001")), kStrip);
    EXPECT_EQ(s.Node("c1")->ImageIndex(), 22);
    EXPECT_EQ(other->Pen().Width, 4);
    EXPECT_EQ(marker->Pen().Style, TPenStyle::psClear);

    // The double click plays the marker's clip docked over its panel, only
    // while the design panel is wide enough.
    const int wide = w->Panel_DisenioDiapo->width();
    // The limit is 35 percent of the screen's width in whole numbers. On a screen 1280 wide it is
    // 1280 * 35 / 100 = 448, and the panel is set to 447 for the refusal. The assertion makes sure
    // that the normal width passes.
    ASSERT_GE(wide, w->SlideScreenSize().width() * 35 / 100);
    w->Panel_DisenioDiapo->resize(w->SlideScreenSize().width() * 35 / 100 - 1, w->Panel_DisenioDiapo->height());
    s.DoubleClick(marker);
    EXPECT_FALSE(w->PanelVideoClipInforme->isVisible()) << "too narrow";
    w->Panel_DisenioDiapo->resize(wide, w->Panel_DisenioDiapo->height());
    s.DoubleClick(marker);
    ASSERT_TRUE(w->PanelVideoClipInforme->isVisible());
    EXPECT_EQ(w->ClipViewerStyle(), 2);
    EXPECT_EQ(w->PanelVideoAsociado->text(), QStringLiteral("uno|dos"));
    // bottom() + 1 is the first row under the player, so the player ends two pixels above the
    // timeline panel. The panel's place is mapped to the window to bring both into the same
    // coordinates.
    EXPECT_EQ(w->PanelVideoClipInforme->geometry().bottom() + 1, s.Panel("001")->mapTo(w, QPoint(0, 0)).y() - 2);

    // Any other object unfolds the format dialog instead.
    TGraphNode *box = s.g->InsertNode({500, 300, 600, 360});
    // The button's Tag property tells the dialog's state: 1 means unfolded.
    s.DoubleClick(box);
    ASSERT_TRUE(box->Selected());
    EXPECT_EQ(w->Btn_FormatoDlg->property("Tag").toInt(), 1);
}

TEST(ClipMarkersWindow, PitchPicturesKeepTheirShapeFlipAndClick)
{
    Slide s;
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    // 201 is a whole pitch, 2 wide to 3 high, and 213 a square part. The height decides and the
    // width asked for is dropped: 300 high gives 300 * 2 / 3 = 200 wide although 100 was asked,
    // and 150 high gives 150 although 80 was asked.
    TGraphNode *whole = s.Pitch(201, {10, 10, 110, 160});
    TGraphNode *part = s.Pitch(213, {200, 10, 300, 110});
    whole->SetBounds(whole->Left(), whole->Top(), whole->Width(), 300);
    EXPECT_EQ(whole->Width(), 200);
    part->SetBounds(part->Left(), part->Top(), 80, 150);
    EXPECT_EQ(part->Width(), 150);

    // "Voltear verticalmente": the other orientation, and back.
    TGraphNode *square = s.Pitch(211, {400, 10, 500, 110});
    // Kept as a value of its own, because the flip replaces the node's background and the second
    // flip must bring back the same picture.
    const TGraphPicture original = square->Background();
    // The flip acts on the selected node. It swaps the tag between 211 and 212 and the picture
    // with it, so tag and background have to agree after each step.
    s.SelectOnly(square);
    w->Btn_Voltear_VClick();
    EXPECT_EQ(square->Tag(), 212);
    EXPECT_EQ(square->Background(), GraphPictureOf(Form_Datos->Image_Camp3b->pixmap()));
    EXPECT_TRUE(w->SlideModified());
    w->Btn_Voltear_VClick();
    EXPECT_EQ(square->Tag(), 211);
    EXPECT_EQ(square->Background(), original);
    // Any other single node stays as it is.
    TGraphNode *box = s.g->InsertNode({600, 10, 650, 60});
    s.SelectOnly(box);
    w->Btn_Voltear_VClick();
    // A node without a pitch tag gets neither a tag nor a picture from the flip.
    EXPECT_EQ(box->Tag(), 0);
    EXPECT_TRUE(box->Background().IsEmpty());

    // A click makes its drawing's row current, empties the text and folds the text section.
    w->HG_Clips_Diapo.SetRow(w->HG_Clips_Diapo.RowCount(), {"7", "", "D0003.dps", "", "", "", "", "", "", "",
                                                             QString::number(whole->ID()), "", "G_007.pos", "G"});
    // The row was appended last and ties the drawing to the slide's file and the node's ID. The
    // test writes no G_007.pos, so the click has to find the row without needing the drawing's
    // file.
    const int drawingRow = w->HG_Clips_Diapo.RowCount() - 1;
    // Text is put in and its section unfolded first; otherwise the empty and folded state expected
    // after the click could have been there all along.
    w->Edit_TextObjeto->setPlainText(QStringLiteral("texto"));
    w->SetFormatSectionExpanded(w->PFD_Texto, true);
    QTest::mouseClick(w->SG_Diapositiva, Qt::LeftButton, {}, s.Centre(whole));
    ASSERT_TRUE(whole->Selected());
    EXPECT_EQ(w->HG_Clips_Diapo.CurrentRow(), drawingRow);
    EXPECT_TRUE(w->Edit_TextObjeto->toPlainText().isEmpty());
    EXPECT_FALSE(w->FormatSectionExpanded(w->PFD_Texto));
}

TEST(ClipMarkersWindow, DoubleClickedPitchPictureOpensTheDrawingEditor)
{
    Slide s;
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    // A whole pitch is edited on a canvas of 280 by 420, a part on a square one of 280.
    const struct {
        int tag;
        QSize canvas;
    } pitches[] = {{202, {280, 420}}, {212, {280, 280}}};
    for (const auto &p : pitches) {
        TGraphNode *pitch = s.Pitch(p.tag, {100, 50, 300, 350});
        // The editor is freed by the time WithEditor returns, so what the checks need is copied
        // out while it is open. The two flags start as true, so they turn false only if a node was
        // really read.
        int mode = 0, object = 0, count = 0, nodeTag = 0;
        QSize canvas;
        bool selectable = true, resizable = true;
        const bool seen = WithEditor(
            [&] { s.DoubleClick(pitch); },
            [&](TForm_Dibujo *editor) {
                mode = editor->DrawingMode;
                object = editor->SlideObjectId;
                canvas = editor->SG_PosInicial_MAX->size();
                const TDiagramGraph &g = editor->SG_PosInicial_MAX->Graph();
                count = g.Objects().Count();
                // The first object is read only when it is the only one; with another count the
                // values stay as set above and the count check reports it.
                if (count == 1) {
                    const auto *n = static_cast<const TGraphNode *>(g.Objects()[0]);
                    nodeTag = n->Tag();
                    selectable = n->Options().Has(TGraphObjectOption::goSelectable);
                    resizable = n->NodeOptions().Has(TGraphNodeOption::gnoResizable);
                }
                editor->reject();
            });
        ASSERT_TRUE(seen) << p.tag;
        EXPECT_EQ(mode, 2);
        // The editor carries the ID of the slide's node, the link by which its drawing is stored
        // for this pitch and found again.
        EXPECT_EQ(object, int(pitch->ID()));
        EXPECT_EQ(canvas, p.canvas) << p.tag;
        ASSERT_EQ(count, 1) << p.tag;
        EXPECT_EQ(nodeTag, p.tag);
        EXPECT_FALSE(selectable);
        EXPECT_FALSE(resizable);
        EXPECT_TRUE(w->findChildren<TForm_Dibujo *>().isEmpty()) << "the editor is freed";
        EXPECT_EQ(w->Btn_FormatoDlg->property("Tag").toInt(), 1) << "the format dialog unfolds first";
        // The next pitch is put at the same place, so this one has to go or the double click could
        // hit it.
        pitch->Delete();
    }

    // Accepted, the drawing gets its file and "G" row, becomes the picture
    // on the stored slide, and opens again next time.
    TGraphNode *pitch = s.Pitch(201, {100, 50, 300, 350});
    // The count before is also the index of the row that accepting appends: with 8 rows, the new
    // one is row 8.
    const int rows = w->HG_Clips_Diapo.RowCount();
    ASSERT_TRUE(WithEditor([&] { s.DoubleClick(pitch); },
                           [&](TForm_Dibujo *editor) {
                               TDiagramGraph &g = editor->SG_PosInicial_MAX->Graph();
                               // The mark is put straight into the editor's graph, without the
                               // mouse. It makes the stored drawing differ from a bare pitch,
                               // which the reopening below relies on.
                               TGraphNode *mark = g.InsertNode({50, 50, 80, 80});
                               mark->SetText(QStringLiteral("7"));
                               editor->Accept();
                           }));
    ASSERT_EQ(w->HG_Clips_Diapo.RowCount(), rows + 1);
    const QString file = w->HG_Clips_Diapo.Cell(ccArchivoLumos, rows);
    EXPECT_TRUE(file.startsWith(QStringLiteral("G_")));
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccTipoObjeto, rows), QStringLiteral("G"));
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccObjectID, rows), QString::number(pitch->ID()));
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccDiapo, rows), QStringLiteral("D0003.dps"));
    EXPECT_TRUE(QFileInfo::exists(s.f.folder + file));
    // The picture is now a metafile, the pitch and the mark together, in place of the bitmap taken
    // from the pitch's label.
    EXPECT_EQ(pitch->Background().GetKind(), TGraphPicture::Kind::Metafile);
    TDiagramGraph stored;
    // Read back from disk and found by the same ID, which shows that accepting stored the slide
    // and did not just change the canvas.
    stored.LoadFromFile(s.SlidePath());
    const TGraphObject *storedPitch = stored.FindObjectByID(pitch->ID());
    ASSERT_TRUE(storedPitch);
    EXPECT_EQ(static_cast<const TGraphNode *>(storedPitch)->Background(), pitch->Background());

    int reopened = 0;
    ASSERT_TRUE(WithEditor([&] { s.DoubleClick(pitch); },
                           [&](TForm_Dibujo *editor) {
                               reopened = editor->SG_PosInicial_MAX->Graph().Objects().Count();
                               editor->reject();
                           }));
    // A fresh editor would hold the pitch alone, as in the loop above, so a second object proves
    // that the file was loaded.
    EXPECT_EQ(reopened, 2) << "the pitch and the drawn mark";
    EXPECT_EQ(w->HG_Clips_Diapo.CurrentRow(), rows);
}

TEST(ClipMarkersWindow, PitchPaletteShowsThePitchesAndInsertsNothing)
{
    Slide s;
    ASSERT_TRUE(s.f.app.ok);
    TForm_Informe1 *w = s.w;
    // Sent directly to the button, so the result does not depend on where the real pointer is. The
    // same event serves for the later hovers.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w->Btn_InsertCampo, &enter);
    QFrame *palette = w->Panel_InsertarCamposJuego;
    ASSERT_TRUE(palette->isVisible());
    // bottom() is the bar's last row, so the palette overlaps it by one pixel and there is no gap
    // between them for the pointer to cross.
    EXPECT_EQ(palette->y(), w->PanelBotonesDiapo->geometry().bottom());
    // Mapped into the design panel, whose coordinates the palette uses. One pixel is allowed
    // because halving an odd width rounds down.
    const int buttonCentre = w->Btn_InsertCampo->mapTo(w->Panel_DisenioDiapo, QPoint(w->Btn_InsertCampo->width() / 2, 0)).x();
    EXPECT_NEAR(palette->x() + palette->width() / 2, buttonCentre, 1);
    EXPECT_EQ(w->Image_Campo1a->pixmap().toImage(), Form_Datos->Image_Camp1a->pixmap().toImage());
    EXPECT_EQ(w->Image_Campo4a->pixmap().toImage(), Form_Datos->Image_Camp4a->pixmap().toImage());
    // Picture 21 is the button's hovered look and 20, checked after the leave event, its normal
    // one. Both sides are drawn at 22 pixels through a QIcon, so like is compared with like.
    EXPECT_EQ(w->Btn_InsertCampo->icon().pixmap(22).toImage(), QIcon(w->ImageList_Btn.Get(21)).pixmap(22).toImage());

    // The frame follows the mouse; a click says the tool is not there yet.
    QTest::mouseMove(w->Image_Campo3a, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->Image_Campo3a->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Sent by hand as well, so that the frame does not hang on the window system passing on the
    // move above.
    QApplication::sendEvent(w->Image_Campo3a, &move);
    ASSERT_TRUE(w->Indicador_CampoSelect->isVisible());
    // Two pixels wider on every side: around a picture of 60 by 90 the frame is 64 by 94.
    EXPECT_EQ(w->Indicador_CampoSelect->geometry(), w->Image_Campo3a->geometry().adjusted(-2, -2, 2, 2));
    const int objects = s.g->Objects().Count();
    // Emptied first, so that the one message counted next is the answer to this click.
    s.f.messages.asked.clear();
    QTest::mouseClick(w->Image_Campo3a, Qt::LeftButton);
    ASSERT_EQ(s.f.messages.asked.size(), 1);
    EXPECT_EQ(s.f.messages.asked[0].text, LangText[9668]);
    EXPECT_EQ(s.f.messages.asked[0].title, LangText[1004]);
    EXPECT_EQ(s.g->Objects().Count(), objects);
    EXPECT_FALSE(w->Indicador_CampoSelect->isVisible());

    // Beside the unfolded format dialog the palette ends 10 pixels before it.
    TGraphNode *box = s.g->InsertNode({500, 300, 600, 360});
    s.SelectOnly(box);
    w->SetFormatPanelExpanded(1);
    ASSERT_GT(w->Panel_FormatoDlg->height(), w->PanelBotonesDiapo->height());
    // Hovering again makes the window place the palette anew, now with the dialog in its way.
    QApplication::sendEvent(w->Btn_InsertCampo, &enter);
    // The rule applies only where the centred palette would reach the dialog. With the button's
    // centre at 500, a palette 300 wide would end at 650; a dialog at 600 pushes it left to end at
    // 590. right() is the last column inside, hence the + 1.
    if (w->Panel_FormatoDlg->x() < buttonCentre + palette->width() / 2)
        EXPECT_EQ(palette->geometry().right() + 1, w->Panel_FormatoDlg->x() - 10);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w->Btn_InsertCampo, &leave);
    EXPECT_EQ(w->Btn_InsertCampo->icon().pixmap(22).toImage(), QIcon(w->ImageList_Btn.Get(20)).pixmap(22).toImage());
    // Hovering the text tool puts the palette away.
    QApplication::sendEvent(w->Btn_InsertarTexto, &enter);
    EXPECT_FALSE(palette->isVisible());
}

