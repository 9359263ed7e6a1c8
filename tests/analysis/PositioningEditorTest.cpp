// The positioning editor: player markers, drops from the team lists, the
// placed state of the lists, deleting, linking and turning the pitch,
// picture export, and accepting as a team's initial positioning or as a
// report slide's drawing.
#include "TestSupport.h"

#include "analysis/PositioningDrawing.h"
#include "analysis/Unit_Dibujo.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "platform/TextTable.h"
#include "platform/TrcTreeView.h"
#include "shell/Calend.h"
#include "teams/PitchDrawings.h"
#include "widgets/WindowParts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The canvas (280 x 420) within its drawing area (right 275, bottom 412).
const QSize kCanvas(276, 413);

// The editor with everything it needs around it. Members are built in the order written and
// destroyed in reverse, so the temporary folder, the started program and the scripted messages
// exist before the form and outlive it. Moving the form up would let it run without them.
struct Editor {
    TempProgramFolder folder;
    Started app;
    ScriptedMessages messages;
    TForm_Dibujo form;
    TDiagramGraph &g = form.SG_PosInicial_MAX->Graph();

    // No set-up or report window is attached, so a test that calls Accept has to set one first.
    // The empty file name loads a bare pitch with tag 201, which becomes object 0 of the graph; a
    // graph without players therefore already counts one object.
    explicit Editor(int mode = 1)
    {
        form.SetupWindow = nullptr;
        form.ReportWindow = nullptr;
        LoadDrawingFile(g, QString(), 201, kCanvas); // the opener's empty pitch
        form.SetDrawingMode(mode);
    }
    // A team of players "[n] Jugador n" (the first `withoutNumber` without a dorsal).
    RichTreeNode *FillList(TrcTreeView *list, int players, int withoutNumber = 0)
    {
        // The team is the top item and the players are its children, so player n is root->Item(n -
        // 1). The first `withoutNumber` items lack the "[n] " prefix, which is how a player
        // without a dorsal looks in the list.
        RichTreeModel *items = list->Items();
        RichTreeNode *root = items->AddChild(nullptr, QStringLiteral("Atletico Sur"));
        for (int i = 1; i <= players; ++i) {
            RichTreeNode *p = items->AddChild(root, i <= withoutNumber ? QStringLiteral("Jugador %1").arg(i)
                                                                      : QStringLiteral("[%1] Jugador %1").arg(i));
            p->SetSelectedIndex(154);
        }
        list->FullExpand();
        return root;
    }
    // Makes one item current and selects others independently of it, because a drop depends on
    // both. The order matters: the selection is emptied after the current item is set, and the
    // players are then added through the selection model, which leaves the current item alone.
    // `players` holds child indexes from 0.
    void Select(TrcTreeView *list, RichTreeNode *current, const QVector<int> &players)
    {
        list->SetSelected(current);
        list->clearSelection();
        RichTreeNode *root = list->Items()->TopLevel(0);
        for (int i : players)
            list->selectionModel()->select(list->Items()->IndexOf(root->Item(i)), QItemSelectionModel::Select);
    }
    // Collects the markers in the graph's object order. The tag is checked before the cast, which
    // keeps the pitch and the links out. The pointers belong to the graph, so fetch them again
    // after a deletion or after loading a drawing.
    QVector<TGraphNode *> Markers() const
    {
        QVector<TGraphNode *> markers;
        for (TGraphObject *o : g.Objects())
            if (o->Tag() == kMarkerTag)
                markers.append(static_cast<TGraphNode *>(o));
        return markers;
    }
};

// Integer halves, matching how markers are placed: a 24 x 29 marker centred on (100, 200) has its
// left at 88 and its top at 186, and adding 12 and 14 gives the point back.
QPoint Centre(const TGraphNode *n)
{
    return {n->Left() + n->Width() / 2, n->Top() + n->Height() / 2};
}
} // namespace

TEST(PositioningEditor, MarkersOfBothKinds)
{
    // Each kind appears with and without a dorsal. The missing number reads "[]" on a compact
    // marker but "[.]" on a named one, so code that reads the text back has to know both forms.
    const struct
    {
        int kind;
        QString item;
        QSize size;
        QString text;
        TBackgroundMargins margins;
        TColor pen;
    } cases[] = {
        {CompactMarker, QStringLiteral("[7] Jugador 7"), {24, 29}, QStringLiteral("[7]"), {15, 0, 15, 45}, 0xFFFFFF},
        {NamedMarker, QStringLiteral("[7] Jugador 7"), {64, 43}, QStringLiteral("Jugador 7\n\r[7]"), {37, 0, 37, 62}, 0x008000},
        {CompactMarker, QStringLiteral("Jugador 9"), {24, 29}, QStringLiteral("[]"), {15, 0, 15, 45}, 0xFFFFFF},
        {NamedMarker, QStringLiteral("Jugador 9"), {64, 43}, QStringLiteral("Jugador 9\n\r[.]"), {37, 0, 37, 62}, 0x008000},
    };
    for (const auto &c : cases) {
        TDiagramGraph g;
        TGraphNode *n = AddPlayerNode(g, c.kind, 100, 200, c.item, {}, kCanvas);
        ASSERT_TRUE(n);
        EXPECT_EQ(QSize(n->Width(), n->Height()), c.size) << c.item.toStdString();
        EXPECT_EQ(Centre(n), QPoint(100, 200));
        EXPECT_EQ(n->Text(), c.text);
        EXPECT_EQ(n->BackgroundMargins().Left, c.margins.Left);
        EXPECT_EQ(n->BackgroundMargins().Bottom, c.margins.Bottom);
        EXPECT_EQ(n->Pen().Color, c.pen);
        EXPECT_EQ(n->Pen().Style, TPenStyle::psClear);
        // The hint holds the bare name for both kinds. For a compact marker it is the only one of
        // the checked texts that still names the player, since its text shows just the number.
        EXPECT_EQ(n->Hint(), c.item.startsWith(u'[') ? QStringLiteral("Jugador 7") : QStringLiteral("Jugador 9"));
        EXPECT_EQ(n->Tag(), kMarkerTag);
        EXPECT_TRUE(n->Selected());
        EXPECT_FALSE(n->NodeOptions().Has(TGraphNodeOption::gnoResizable));
        // Near the far edges it ends one pixel inside.
        TGraphNode *edge = AddPlayerNode(g, c.kind, 275, 412, c.item, {}, kCanvas);
        // Centred on 275, a compact marker would reach to 287; it is moved left to 251 so that 251
        // + 24 = 275. The size stays as it was and only the position gives way.
        EXPECT_EQ(edge->Left() + edge->Width(), kCanvas.width() - 1);
        EXPECT_EQ(edge->Top() + edge->Height(), kCanvas.height() - 1);
        // Adding the second marker took the selection from the first, so a new marker ends up as
        // the only selected object.
        EXPECT_EQ(g.SelectedObjects().Count(), 1);
    }
}

TEST(PositioningEditor, DropsFromTheLists)
{
    for (int mode : {1, 2}) {
        Editor e(mode);
        TrcTreeView *list = e.form.TreeView_Max_EquipoA;
        RichTreeNode *root = e.FillList(list, 14);
        QVector<int> all;
        for (int i = 0; i < 14; ++i)
            all.append(i);
        e.Select(list, root->Item(0), all);
        e.form.DropPlayers(list, {60, 50});
        const QVector<TGraphNode *> markers = e.Markers();
        // With the same 14 players selected, mode 1 stops at 12 markers while mode 2 places them
        // all. The players left over in mode 1 keep their state of -1, which the last check of the
        // loop reads.
        ASSERT_EQ(markers.size(), mode == 1 ? 12 : 14) << mode;
        // Each marker goes 15 to the right and 30 below the one before, so the tenth is centred on
        // (195, 320). Only ten are compared: the thirteenth would be centred at y = 410, too close
        // to the bottom edge at 412 to stay there.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(Centre(markers[i]), QPoint(60 + 15 * i, 50 + 30 * i)) << i;
        EXPECT_EQ(markers[0]->Hint(), QStringLiteral("Jugador 1"));
        EXPECT_EQ(root->Item(0)->StateIndex(), 1);
        EXPECT_EQ(root->Item(13)->StateIndex(), mode == 1 ? -1 : 1);
    }
    // A current item with more than 7 children: the first marker on (35, 30);
    // a player already placed is answered and skipped.
    Editor e;
    TrcTreeView *list = e.form.TreeView_Max_EquipoA;
    RichTreeNode *root = e.FillList(list, 9);
    root->Item(1)->SetStateIndex(1);
    e.Select(list, root, {0, 1, 2});
    e.form.DropPlayers(list, {200, 300});
    const QVector<TGraphNode *> markers = e.Markers();
    ASSERT_EQ(markers.size(), 2);
    EXPECT_EQ(Centre(markers[0]), QPoint(35, 30));
    // The skipped player uses up no step: the third player takes the second place, 35 + 15 and 30
    // + 30, and leaves no gap where the second would have been.
    EXPECT_EQ(Centre(markers[1]), QPoint(50, 60));
    EXPECT_EQ(markers[1]->Hint(), QStringLiteral("Jugador 3"));
    ASSERT_EQ(e.messages.asked.size(), 1);
    EXPECT_EQ(e.messages.asked[0].title, LangText[8588]);
    EXPECT_TRUE(e.messages.asked[0].text.contains(QStringLiteral("\"[2] Jugador 2\"")));
}

TEST(PositioningEditor, PlacedStateDeletingAndLinking)
{
    Editor e;
    TrcTreeView *list = e.form.TreeView_Max_EquipoA;
    RichTreeNode *root = e.FillList(list, 4, 1);
    e.form.show();
    e.Select(list, root->Item(0), {0, 1, 2});
    e.form.DropPlayers(list, {100, 100});
    ASSERT_EQ(e.Markers().size(), 3);
    EXPECT_EQ(e.Markers()[0]->Text(), QStringLiteral("Jugador 1\n\r[.]"));
    // The list's placed state comes back from the markers, "[.]" by its hint.
    for (int i = 0; i < 4; ++i)
        root->Item(i)->SetStateIndex(2);
    // Every state was just set to 2, so a 1 found now can only come from this call and not from
    // the drop. The fourth player has no marker and stays at 2, which shows that the call does not
    // simply mark the whole list.
    e.form.MarkPlacedPlayers();
    EXPECT_EQ(root->Item(0)->StateIndex(), 1);
    EXPECT_EQ(root->Item(2)->StateIndex(), 1);
    EXPECT_EQ(root->Item(3)->StateIndex(), 2);

    // Linking: one selected is answered; three give two links, shown.
    e.g.ClearSelection();
    // The selection is emptied first so that exactly one marker is selected, whatever the drop
    // left behind. One marker has nothing to be linked to, so the call must answer with a message.
    e.Markers()[0]->SetSelected(true);
    e.form.LinkSelectedPlayers();
    ASSERT_EQ(e.messages.asked.size(), 1);
    EXPECT_EQ(e.messages.asked[0].title, LangText[1004]);
    // The button's tag starts at 1 so that the 2 checked below, together with the visible link,
    // proves that linking switched the display on.
    SetTag(e.form.Btn_VerLinksJugs, 1);
    const QVector<TGraphNode *> markers = e.Markers();
    for (TGraphNode *m : markers)
        m->SetSelected(true);
    e.form.LinkSelectedPlayers();
    QVector<TGraphLink *> links;
    for (TGraphObject *o : e.g.Objects())
        if (o->IsLink())
            links.append(static_cast<TGraphLink *>(o));
    // The links form a chain in the markers' order, 0 to 1 and 1 to 2, and not a closed ring: n
    // selected markers give n - 1 links.
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0]->Source(), markers[0]);
    EXPECT_EQ(links[0]->Target(), markers[1]);
    EXPECT_EQ(links[1]->Source(), markers[1]);
    EXPECT_EQ(links[1]->Target(), markers[2]);
    EXPECT_EQ(links[0]->Tag(), kPlayerLinkTag);
    EXPECT_EQ(TagOf(e.form.Btn_VerLinksJugs), 2);
    EXPECT_TRUE(links[0]->Visible());

    // Deleting the middle marker takes both links and its placed state.
    TGraphObject *middle = links[0]->Target();
    e.g.ClearSelection();
    middle->SetSelected(true);
    // The hint is copied before the deletion, because `middle` no longer points to a live object
    // afterwards and the failure text still needs the name.
    const QString hint = middle->Hint();
    e.form.DeleteSelection();
    EXPECT_EQ(e.Markers().size(), 2);
    for (TGraphObject *o : e.g.Objects())
        EXPECT_FALSE(o->IsLink());
    // The middle marker stands for the second player, whose state goes from 1, placed, back to 2,
    // free to be placed again.
    EXPECT_EQ(root->Item(1)->StateIndex(), 2) << hint.toStdString();
}

// "Editar Jugador..." works at once: the panel opens on the chosen marker's
// player, with no box saying the tool is unfinished.
TEST(PositioningEditor, EditingAPlayerOpensHisPanelAtOnce)
{
    Editor e;
    TrcTreeView *list = e.form.TreeView_Max_EquipoA;
    RichTreeNode *root = e.FillList(list, 3);
    e.form.show();
    e.Select(list, root->Item(1), {1});
    e.form.DropPlayers(list, {100, 100});
    ASSERT_EQ(e.Markers().size(), 1);
    e.g.ClearSelection();
    e.Markers()[0]->SetSelected(true);
    e.form.EditarJugador->trigger();
    // value(0) gives an empty entry when nothing was asked, so building the failure text does not
    // read past the end of an empty list.
    EXPECT_TRUE(e.messages.asked.isEmpty()) << e.messages.asked.value(0).text.toStdString();
    EXPECT_TRUE(e.form.PanelJugSeleccDibujo->isVisible());
    // The item text "[2] Jugador 2" arrives split in two: the name without the brackets in one
    // field and the bare number in the other.
    EXPECT_EQ(e.form.EditNombreCortoJug->text(), QStringLiteral("Jugador 2"));
    EXPECT_EQ(e.form.EditDorsal->text(), QStringLiteral("2"));
}

// A player renamed and renumbered in the panel, the drawing saved and
// opened again with the side's call-up as it was: his list item is placed,
// and placing it again (a double click, a drop) is refused with the
// already-placed box instead of a second marker of him.
TEST(PositioningEditor, ARenamedPlayerStaysPlacedWhenOpenedAgain)
{
    Editor e;
    const QString file = e.folder.DataFile(QStringLiteral("PosB_0000.pos"));
    TrcTreeView *list = e.form.TreeView_Max_EquipoA;
    RichTreeNode *root = e.FillList(list, 3);
    e.form.show();
    e.Select(list, root->Item(1), {1});
    e.form.DropPlayers(list, {100, 100});
    ASSERT_EQ(e.Markers().size(), 1);
    e.g.ClearSelection();
    e.Markers()[0]->SetSelected(true);
    e.form.EditarJugador->trigger();
    ASSERT_TRUE(e.form.EditNombreCortoJug->isVisible());
    // Both fields are emptied and refilled with key presses instead of setText, so the change
    // takes the same path as a user's typing, including the signals Qt sends only for edits made
    // by hand.
    for (QLineEdit *edit : {e.form.EditNombreCortoJug, e.form.EditDorsal}) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    QTest::keyClicks(e.form.EditNombreCortoJug, QStringLiteral("Nuevo Nombre"));
    QTest::keyClicks(e.form.EditDorsal, QStringLiteral("12"));
    // The marker takes the new name while it is being typed; no button is pressed between the last
    // key and the saving.
    ASSERT_EQ(e.Markers()[0]->Hint(), QStringLiteral("Nuevo Nombre"));
    e.g.SaveToFile(file);

    // Opened again: the drawing read from its file, the list a new copy of
    // the call-up, which never took the new name.
    LoadDrawingFile(e.g, file, 201, kCanvas);
    ASSERT_EQ(e.Markers().size(), 1);
    list->Items()->Clear();
    // Clearing the list removed the old items, so `root` has to be taken again from the new team
    // before anything uses it.
    root = e.FillList(list, 3);
    e.form.MarkPlacedPlayers();
    EXPECT_EQ(root->Item(0)->StateIndex(), 2);
    // The marker now reads "Nuevo Nombre" and 12 while the list still says "[2] Jugador 2", so
    // neither name nor number can match them. What ties the marker to its list item has to survive
    // both the renaming and the trip through the file.
    EXPECT_EQ(root->Item(1)->StateIndex(), 1);
    EXPECT_EQ(root->Item(2)->StateIndex(), 2);
    e.Select(list, root->Item(1), {1});
    e.form.PlaceSelectedPlayer(list);
    e.form.DropPlayers(list, {60, 60});
    EXPECT_EQ(e.Markers().size(), 1);
    // Two boxes, one for each way in: PlaceSelectedPlayer and DropPlayers each refuse the player
    // by themselves.
    ASSERT_EQ(e.messages.asked.size(), 2);
    EXPECT_EQ(e.messages.asked[0].title, LangText[8588]);
    EXPECT_EQ(e.messages.asked[0].text, LangText[8587].arg(QStringLiteral("[2] Jugador 2")));
}

TEST(PositioningEditor, TurningThePitch)
{
    Editor e;
    // A compact marker is 24 x 29, so the centre (12, 14) puts its corner exactly on (0, 0). After
    // half a turn its far corner must lie on (275, 412), the same inner edge that placing a marker
    // respects.
    TGraphNode *corner = AddPlayerNode(e.g, CompactMarker, 12, 14, QStringLiteral("[1] Portero"), {}, kCanvas);
    TGraphNode *other = AddPlayerNode(e.g, NamedMarker, 100, 150, QStringLiteral("[5] Central"), {}, kCanvas);
    ASSERT_EQ(corner->Left(), 0);
    ASSERT_EQ(corner->Top(), 0);
    const GraphRect otherBefore = other->GetBoundsRect();
    TGraphObject *pitch = e.g.Objects()[0];
    const QByteArray pitchBefore = static_cast<TGraphNode *>(pitch)->Background().FileBytes();
    e.form.RotateHalfTurn(180);
    EXPECT_EQ(corner->Left() + corner->Width(), kCanvas.width() - 1);
    EXPECT_EQ(corner->Top() + corner->Height(), kCanvas.height() - 1);
    // Turning swaps the pitch's tag between 201 and 202 along with its picture, so the tag tells
    // which way round the pitch lies.
    EXPECT_EQ(pitch->Tag(), 202);
    EXPECT_NE(static_cast<TGraphNode *>(pitch)->Background().FileBytes(), pitchBefore);
    // A second half turn has to restore everything exactly. A rounding error of one pixel in the
    // mirroring would show here as a marker that drifts with each turn.
    e.form.RotateHalfTurn(180);
    EXPECT_EQ(corner->Left(), 0);
    EXPECT_EQ(corner->Top(), 0);
    EXPECT_EQ(other->GetBoundsRect(), otherBefore);
    EXPECT_EQ(pitch->Tag(), 201);
    EXPECT_EQ(static_cast<TGraphNode *>(pitch)->Background().FileBytes(), pitchBefore);
}

TEST(PositioningEditor, PictureExport)
{
    Editor e;
    AddPlayerNode(e.g, NamedMarker, 100, 150, QStringLiteral("[5] Central"), {}, kCanvas);
    QTemporaryDir out;
    ScriptedDialogs dialogs;
    const struct
    {
        int filter;
        QString chosen, written;
    } cases[] = {{1, QStringLiteral("pos.bmp"), QStringLiteral("pos.bmp")},
                 {2, QStringLiteral("pos.jpg"), QStringLiteral("pos.jpg")},
                 {3, QStringLiteral("pos.wmf"), QStringLiteral("pos.wmf")}};
    // The answers are queued before the first export, one for each call, and the filter number
    // goes with the file type: 1 bitmap, 2 JPEG, 3 metafile.
    for (const auto &c : cases)
        dialogs.answers.append(DialogAnswer{true, out.filePath(c.chosen), QColor(), c.filter});
    for (int i = 0; i < 3; ++i)
        e.form.ExportPicture();
    ASSERT_EQ(dialogs.asked.size(), 3);
    EXPECT_EQ(dialogs.asked[0].defaultExt, QStringLiteral("bmp"));
    EXPECT_TRUE(dialogs.asked[0].fileName.startsWith(QStringLiteral("Untitled")));
    QImageReader bmp(out.filePath(QStringLiteral("pos.bmp")));
    EXPECT_EQ(bmp.size(), kCanvas);
    const QByteArray header = ReadAll(out.filePath(QStringLiteral("pos.bmp")));
    ASSERT_GT(header.size(), 30);
    // Byte 28 of a bitmap file is the low byte of its bits per pixel: 14 bytes of file header,
    // then offset 14 in the info header. The size check before it keeps this read inside the data.
    EXPECT_EQ(quint8(header[28]), 24);
    EXPECT_FALSE(QImage(out.filePath(QStringLiteral("pos.jpg")), "JPG").isNull());
    EXPECT_EQ(QDir(out.path()).entryList({QStringLiteral("*.bmp")}, QDir::Files).size(), 1); // no stray bitmap
    EXPECT_GT(QFileInfo(out.filePath(QStringLiteral("pos.wmf"))).size(), 100);
    EXPECT_TRUE(e.messages.asked.isEmpty());
}

TEST(PositioningEditor, AcceptAsInitialPositioning)
{
    Editor e;
    ASSERT_TRUE(e.app.ok);
    QTemporaryDir data;
    // The data root is joined to file names directly, so it has to end in a slash.
    Program().DataRoot = data.path() + u'/';
    Program().TeamSeasonName = QStringLiteral("Atletico Sur [2026-2027]");
    // The set-up window as the editor finds it.
    QWidget setup;
    auto *preview = new DiagramView(&setup);
    // The set-up window is a plain QWidget, so the editor can reach these parts only by looking
    // them up. The object names are therefore part of the agreement, and changing one here or in
    // the real window breaks the link.
    preview->setObjectName(QStringLiteral("SG_PosInicial_MIN"));
    preview->setGeometry(0, 0, 140, 210);
    auto *side = new QFrame(&setup);
    side->setObjectName(QStringLiteral("Panel_Equipo_No"));
    SetTag(side, 0);
    auto *name = new QLabel(&setup);
    name->setObjectName(QStringLiteral("EditNombreArchivo"));
    setup.show();
    e.form.SetupWindow = &setup;
    AddPlayerNode(e.g, NamedMarker, 100, 150, QStringLiteral("[5] Central"), {}, kCanvas);

    // No analysis name yet: told, nothing written, the editor stays.
    for (const QString &bad : {QString(), QStringLiteral("..")}) {
        name->setText(bad);
        e.form.Accept();
        EXPECT_NE(e.form.result(), QDialog::Accepted);
    }
    ASSERT_EQ(e.messages.asked.size(), 2);
    EXPECT_EQ(e.messages.asked[0].text, LangText[1108]);
    EXPECT_EQ(e.messages.asked[0].title, LangText[1014]);
    EXPECT_TRUE(QDir(data.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // A folder that cannot be made (a file stands in its way): told, the
    // editor stays.
    name->setText(QStringLiteral("Partido 1.lumos"));
    QTemporaryDir blocked;
    // A plain file called Teams takes the place of the first folder on the path, so creating the
    // folders below it fails on any system and without changing permissions.
    QFile teams(blocked.filePath(QStringLiteral("Teams")));
    ASSERT_TRUE(teams.open(QIODevice::WriteOnly));
    teams.close();
    Program().DataRoot = blocked.path() + u'/';
    e.form.Accept();
    EXPECT_NE(e.form.result(), QDialog::Accepted);
    ASSERT_EQ(e.messages.asked.size(), 3);
    EXPECT_EQ(e.messages.asked[2].title, QStringLiteral("Error"));
    Program().DataRoot = data.path() + u'/';

    // The same editor, after three refused attempts, now accepts: a failure must leave the drawing
    // and the form ready for another try.
    e.form.Accept();
    EXPECT_EQ(e.form.result(), QDialog::Accepted);
    // The name "Partido 1.lumos" loses its extension to become the folder "Partido 1", and the
    // team's season name is used unchanged as a folder. The side panel's tag is 0 and the file is
    // PosA_0000.
    const QString file = data.path() + QStringLiteral("/Teams/Atletico Sur [2026-2027]/Match_DataBase/Partido 1/PosA_0000.pos");
    ASSERT_TRUE(QFileInfo::exists(file));
    TDiagramGraph &p = preview->Graph();
    EXPECT_EQ(p.Objects().Count(), 2);
    // The marker was added as a named one, with pen 0x008000. The white pen shows that the small
    // preview gets compact markers instead of a straight copy of the drawing.
    EXPECT_EQ(p.Objects()[1]->Pen().Color, TColor(0xFFFFFF)); // compact
    EXPECT_EQ(static_cast<TGraphNode *>(p.Objects()[0])->Width(), 140); // fitted
    EXPECT_EQ(p.CommandMode(), 0);
}

TEST(PositioningEditor, AcceptAsASlideDrawing)
{
    Editor e(2);
    // The report's folder, in the data folder as every report's is.
    ASSERT_TRUE(QDir().mkpath(Program().DataRoot));
    // QTemporaryDir creates only the last folder of its template, so the data folder has to exist
    // first; otherwise the report folder would silently be missing.
    QTemporaryDir report(Program().DataRoot + "Informe-XXXXXX");
    QWidget window;
    window.setProperty("CurrentReportFolder", report.path());
    window.setProperty("CurrentSlideFile", QStringLiteral("D0002.dps"));
    // Columns come first, then rows. The clip table starts with row 0 alone, so the row that
    // Accept adds is row 1.
    auto *clips = new TextTable(18, 1, &window);
    clips->setObjectName(QStringLiteral("HG_Clips_Diapo"));
    auto *slides = new TextTable(13, 3, &window);
    slides->setObjectName(QStringLiteral("HG_Diapos"));
    slides->SetCell(12, 1, QStringLiteral("D0002.dps"));
    slides->SetCurrentRow(1);
    auto *slide = new DiagramView(&window);
    slide->setObjectName(QStringLiteral("SG_Diapositiva"));
    TGraphNode *object = slide->Graph().InsertNode({10, 10, 150, 220});
    object->SetTag(201);
    object->SetSelected(true);
    auto *save = new QPushButton(&window);
    save->setObjectName(QStringLiteral("Btn_GuardarEsquema"));
    // Disabled on purpose, so that finding it enabled later proves that accepting marked the slide
    // as changed.
    save->setEnabled(false);
    e.form.ReportWindow = &window;
    e.form.SlideObjectId = int(object->ID());
    AddPlayerNode(e.g, CompactMarker, 100, 150, QStringLiteral("[5] Central"), {}, kCanvas);

    e.form.Accept();
    EXPECT_TRUE(e.messages.asked.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(report.filePath(QStringLiteral("G_002.pos"))));
    EXPECT_FALSE(QFileInfo::exists(report.filePath(QStringLiteral("Temp.wmf"))));
    EXPECT_TRUE(QFileInfo::exists(report.filePath(QStringLiteral("D0002.dps"))));
    ASSERT_EQ(clips->RowCount(), 2);
    EXPECT_EQ(clips->Row(1)[0], QStringLiteral("2"));
    // Three cells tie the row to its place: column 2 the slide file, column 10 the object on the
    // slide, column 12 the drawing. The second Accept below has to find this row again.
    EXPECT_EQ(clips->Row(1)[2], QStringLiteral("D0002.dps"));
    EXPECT_EQ(clips->Row(1)[10], QString::number(object->ID()));
    EXPECT_EQ(clips->Row(1)[12], QStringLiteral("G_002.pos"));
    EXPECT_EQ(clips->Row(1)[13], QStringLiteral("G"));
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(object->Background().IsEmpty());

    // Its row found again: the same file, no new row.
    AddPlayerNode(e.g, CompactMarker, 200, 150, QStringLiteral("[6] Lateral"), {}, kCanvas);
    e.form.Accept();
    EXPECT_EQ(clips->RowCount(), 2);
    TDiagramGraph reread;
    reread.LoadFromFile(report.filePath(QStringLiteral("G_002.pos")));
    // Read back from disk into a fresh graph: the pitch, the first marker and the new one. The
    // count shows that the existing file was rewritten and not just left in place.
    EXPECT_EQ(reread.Objects().Count(), 3);
    EXPECT_FALSE(QFileInfo::exists(report.filePath(QStringLiteral("G_003.pos"))));
}
