// The teams column's last two panels of the analysis window on a real 25 fps
// match video: the match-sheet presets (what each registers for a picked
// subject, the sheet and score they change, the presses that register
// nothing, search mode) and the pitch view (scale, shrinking, looks, the
// header's double-click and the team markers).
#include "AnalysisFixture.h"
#include "TestSupport.h"
#include "analysis/OpenMatches.h"
#include "platform/VideoSamples.h"

#include "analysis/PitchField.h"
#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "shell/Calend.h"
#include "teams/Unit_DATOS.h"
#include "widgets/WindowParts.h"
#include "teams/TeamServices.h"

#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace EventCol;

namespace {
// A match long enough to stand at frame 5000 with room after it.
QString LongMatchVideo()
{
    static const VideoSample sample{
        "long_match.mp4", "-t 210 -vf scale=64:48 -c:v libx264 -preset ultrafast -g 250 -pix_fmt yuv420p", false};
    return SamplePath(sample);
}

// The current match shown: team A with 16 players, team B with two, the
// video at frame 5000, the presets set up for football.
struct PresetMatch {
    PresetMatch()
    {
        if (!app.ok)
            return;
        Program().TeamSeasonName = "Atletico Sur [2026-2027]";
        Form2->Label_EQUIPO1->setText("Atletico Sur");
        TextTable &m = Form_Datos->HG_ListaMultiPartidos;
        m.Clear(0);
        SetMatchRow(m, 0, "Atletico Sur", "Rival Norte");
        m.SetCell(3, 0, "0-0");
        m.SetCell(9, 0, LongMatchVideo());
        m.SetCell(21, 0, "1;2500;2600;5200;0;0;0;0;0;0;0;0;0;0;0;0;0;0;");
        QString a = "Atletico Sur;0;0;0;10;1;$";
        for (int n = 1; n <= 16; ++n)
            a += QStringLiteral("[%1] Jugador %1;1;1;0;%2;154;$").arg(n).arg(n <= 11 ? 152 : 153);
        m.SetCell(27, 0, a);
        m.SetCell(28, 0, "Rival Norte;0;0;0;10;2;$[4] Pedro;1;1;0;152;155;$[7] Ana;2;1;1;152;155;$");
        m.SetCurrentRow(0);
        ResetMatchSheet(Form_Datos->HG_ActaDigital, m);
        ConfigureScoreboardForSport();
        Program().PauseAfterEventOption = 1;

        w = Form_Lumo;
        w->VG_Partido0->SetPlayerFileName(LongMatchVideo());
        ok = w->VG_Partido0->OpenPlayer();
        w->DeleteAllEvents();
        // Shown, so that the panels arrange themselves as they are resized.
        w->show();
        w->HG_ListaMultiPartidosClick(0);
        w->VG_Partido0->SetPlayerFramePosition(5000);
        ok = ok && w->CurrentPlayer == w->VG_Partido0 && w->VG_Partido0->PlayerFramePosition() == 5000;
        m.SetCell(TableStore::MatchUnsaved, 0, "");
    }
    ~PresetMatch()
    {
        if (w) {
            SetTag(w->Panel_Menu_Lumo, 0);
            w->CurrentPlayer = nullptr;
        }
    }
    RichTreeNode *Root(int team) const
    {
        return (team == 1 ? w->TreeView_Equipo1 : w->TreeView_Equipo2)->Items()->GetFirstNode();
    }
    // Picks a subject as the subject button does: the node selected, the
    // other tree cleared, the subject text set.
    void Pick(int team, int player) const
    {
        TrcTreeView *tree = team == 1 ? w->TreeView_Equipo1 : w->TreeView_Equipo2;
        (team == 1 ? w->TreeView_Equipo2 : w->TreeView_Equipo1)->SetSelected(nullptr);
        RichTreeNode *root = tree->Items()->GetFirstNode();
        const QString teamText = w->TeamShortNames[team - 1];
        RichTreeNode *node = player < 0 ? root : root->Item(player);
        tree->SetSelected(node);
        w->EventSubjectText = player < 0 ? teamText : teamText + " --> " + node->Text();
    }
    void Press(QToolButton *b) const { QTest::mouseClick(b, Qt::LeftButton); }
    int Events() const
    {
        int n = 0;
        for (int r = 1; r < w->HyperGrid_Eventos.RowCount() && !w->HyperGrid_Eventos.Cell(Number, r).isEmpty(); ++r)
            ++n;
        return n;
    }
    QString Last(int col) const { return w->HyperGrid_Eventos.Cell(col, w->HyperGrid_Eventos.CurrentRow()); }
    int SheetRows(int code) const
    {
        const TextTable &s = Form_Datos->HG_ActaDigital;
        int n = 0;
        for (int r = 0; r < s.RowCount(); ++r)
            n += s.Cell(7, r) == QString::number(code);
        return n;
    }
    QString Unsaved() const { return Form_Datos->HG_ListaMultiPartidos.Cell(TableStore::MatchUnsaved, 0); }

    TempProgramFolder home;
    Started app;
    ScriptedMessages boxes;
    bool ok = false;
    TForm_Lumo *w = nullptr;
};
} // namespace

TEST(LumoPresets, ButtonsAreSetUpForFootball)
{
    PresetMatch t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    const struct {
        QToolButton *button;
        int tag;
        QString hint;
    } expected[] = {
        {w->BtnSujetos01, 113, LangText[5422]},  {w->BtnSujetos02, 124, LangText[6516]},
        {w->BtnSujetos03, 168, LangText[6528]},  {w->BtnSujetos04, 158, LangText[6520]},
        {w->BtnSujetos05, 162, LangText[6521]},  {w->BtnSujetos2_01, 27, LangText[8552]},
        {w->BtnSujetos2_02, 28, LangText[8553]},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.button->objectName().toStdString());
        EXPECT_EQ(TagOf(e.button), e.tag);
        EXPECT_EQ(e.button->toolTip(), e.hint);
        EXPECT_FALSE(e.button->isHidden());
    }
    for (QToolButton *b : {w->BtnSujetos06, w->BtnSujetos07, w->BtnSujetos08})
        EXPECT_TRUE(b->isHidden());
    // The preset bar shares the sheet panel with the interventions, buttons
    // overlapping by a pixel.
    w->PanelActa->resize(300, w->PanelActa->height());
    EXPECT_EQ(w->PanelBotonesSujetos2->x() + w->PanelBotonesSujetos2->width(), 300 - w->PanelBotonesSujetos->x() - 1);
    EXPECT_EQ(w->BtnSujetos05->x() + w->BtnSujetos05->width(), w->PanelBotonesSujetos->width());
    EXPECT_EQ(w->BtnSujetos02->x(), w->BtnSujetos01->x() + w->BtnSujetos01->width() - 1);
}

TEST(LumoPresets, EachPresetRegistersItsEvent)
{
    struct Case {
        int tag;
        int player;   // -1: the team
        QString type, start, end, image, selected;
        int textNumber;   // the language text of the event text, or 0
        QString text;
        int sheetCode;    // 0: none
    };
    const Case cases[] = {
        {113, 8, "0", "4700", "5100", "114", "113", 5422, {}, 113},
        {124, 8, "0", "4850", "5100", "126", "125", 6516, {}, 124},
        {27, 8, "2", "5000", "5000", "172", "171", 8552, {}, 0},
        {28, -1, "2", "5000", "5000", "174", "173", 8553, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        PresetMatch t;
        ASSERT_TRUE(t.ok);
        TForm_Lumo *w = t.w;
        t.Pick(1, c.player);
        QToolButton *button = nullptr;
        for (QToolButton *b : w->findChildren<QToolButton *>())
            if (TagOf(b) == c.tag && b->objectName().startsWith("BtnSujetos"))
                button = b;
        ASSERT_NE(button, nullptr);
        const int sheetRows = Form_Datos->HG_ActaDigital.RowCount();
        t.Press(button);
        ASSERT_EQ(t.Events(), 1);
        EXPECT_EQ(t.Last(Type), c.type);
        EXPECT_EQ(t.Last(Start), c.start);
        EXPECT_EQ(t.Last(End), c.end);
        EXPECT_EQ(t.Last(Image), c.image);
        EXPECT_EQ(t.Last(SelectedImage), c.selected);
        EXPECT_EQ(t.Last(Text), c.textNumber ? LangText[c.textNumber] : c.text);
        EXPECT_EQ(t.Last(Subject), w->EventSubjectText);
        EXPECT_EQ(Form_Datos->HG_ActaDigital.RowCount(), sheetRows + (c.sheetCode ? 1 : 0));
        if (c.sheetCode)
            EXPECT_EQ(t.SheetRows(c.sheetCode), 1);
        EXPECT_EQ(t.Unsaved(), "1");
        EXPECT_TRUE(w->EventDescriptionText.isEmpty());
        EXPECT_EQ(TagOf(w->PanelActa), 0);
        if (c.tag == 113) {
            const TextTable &sheet = Form_Datos->HG_ActaDigital;
            EXPECT_EQ(sheet.Cell(5, sheet.CurrentRow()), "1");
            EXPECT_EQ(sheet.Cell(2, sheet.CurrentRow()), "5000");
            EXPECT_EQ(w->PanelJ1_Puntos_P->text(), "1");
            EXPECT_EQ(w->PanelJ2_Puntos_P->text(), "0");
        }
    }
}

TEST(LumoPresets, CardsMarkThePlayerOnceAndNeverTwice)
{
    PresetMatch t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;

    // Yellow twice for the same player: one event, the booking mark.
    t.Pick(2, 0);
    t.Press(w->BtnSujetos04);
    t.Press(w->BtnSujetos04);
    EXPECT_EQ(t.Events(), 1);
    EXPECT_EQ(t.SheetRows(158), 1);
    const RichTreeNode *pedro = t.Root(2)->Item(0);
    EXPECT_EQ(pedro->ImageIndex(), 158);
    EXPECT_EQ(pedro->SelectedIndex(), 161);
    const QString booked = pedro->Text();

    // Red for the third of 16: last in the list; a second press (the sheet
    // has redrawn the line-up meanwhile) changes nothing.
    t.Pick(1, 2);
    const QString third = t.Root(1)->Item(2)->Text();
    t.Press(w->BtnSujetos05);
    EXPECT_EQ(t.Events(), 2);
    EXPECT_EQ(t.Last(Image), "163");
    EXPECT_EQ(t.Last(SelectedImage), "164");
    const RichTreeNode *last = t.Root(1)->Item(15);
    EXPECT_EQ(last->Text(), third);
    EXPECT_TRUE(last->ImageIndex() == 162 || last->ImageIndex() == 163);
    EXPECT_EQ(t.Root(1)->Item(2)->Text(), "[4] Jugador 4");
    EXPECT_TRUE(w->BtnMOVIL_Equipos->isHidden());
    const QStringList before = DumpTree(*w->TreeView_Equipo1->Items());
    ASSERT_EQ(w->TreeView_Equipo1->Selected(), last);
    t.Press(w->BtnSujetos05);
    EXPECT_EQ(t.Events(), 2);
    EXPECT_EQ(t.SheetRows(162), 1);
    EXPECT_EQ(DumpTree(*w->TreeView_Equipo1->Items()), before);

    // The call-up keeps both marks, so the team trees refilled from it (a
    // return from search, the match loaded again) still show them.
    const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    const auto callUpImage = [&](int side, const QString &player) {
        for (const QStringList &r : TeamCallUpRecords(matches.Cell(27 + side, w->CurrentMatchRow())))
            if (r.value(0) == player)
                return CallUpImage(r);
        return -1;
    };
    EXPECT_EQ(callUpImage(1, booked), 158);
    EXPECT_EQ(callUpImage(0, third), 163);
    // It lists the sent-off player last as well, numbered in the new order,
    // so the tree refilled from it keeps him at the end.
    const QVector<QStringList> callUp = TeamCallUpRecords(matches.Cell(27, w->CurrentMatchRow()));
    ASSERT_EQ(callUp.size(), 17);
    EXPECT_EQ(callUp[16].mid(0, 4), QStringList({third, "16", "1", "15"}));
    EXPECT_EQ(callUp[2].mid(0, 4), QStringList({"[2] Jugador 2", "2", "1", "1"}));
    EXPECT_EQ(callUp[3].mid(0, 4), QStringList({"[4] Jugador 4", "3", "1", "2"}));
    w->FillTeamTrees();
    EXPECT_EQ(t.Root(1)->Item(15)->Text(), third);
    EXPECT_EQ(t.Root(1)->Item(2)->Text(), "[4] Jugador 4");

    // Cards are for players only.
    t.Pick(1, -1);
    t.Press(w->BtnSujetos04);
    t.Press(w->BtnSujetos05);
    EXPECT_EQ(t.Events(), 2);
}

TEST(LumoPresets, PressesThatRegisterNothing)
{
    PresetMatch t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;

    // "Sustitución": only the unavailable box; the preset's Tag stays on the
    // panel until the next registration resets it.
    t.Pick(1, 0);
    t.Press(w->BtnSujetos03);
    ASSERT_EQ(t.boxes.asked.size(), 1);
    EXPECT_EQ(t.boxes.asked[0].text, LangText[1210]);
    EXPECT_EQ(TagOf(w->PanelActa), 168);
    EXPECT_EQ(t.Events(), 0);
    t.Press(w->BtnSujetos2_01);
    EXPECT_EQ(TagOf(w->PanelActa), 0);
    EXPECT_EQ(t.Events(), 1);

    // No subject: the box, nothing else, the modal flag clear again.
    t.boxes.asked.clear();
    w->EventSubjectText.clear();
    t.Press(w->BtnSujetos01);
    ASSERT_EQ(t.boxes.asked.size(), 1);
    EXPECT_EQ(t.boxes.asked[0].text, LangText[8555]);
    EXPECT_EQ(t.boxes.asked[0].title, LangText[1004]);
    EXPECT_EQ(w->ModalBoxOpen, 0);

    // A subject but no tree selection: nothing, and no event text left over.
    t.Pick(1, 0);
    w->TreeView_Equipo1->SetSelected(nullptr);
    Form_Datos->HG_ListaMultiPartidos.SetCell(TableStore::MatchUnsaved, 0, "");
    t.Press(w->BtnSujetos01);
    EXPECT_EQ(t.Events(), 1);
    EXPECT_EQ(t.SheetRows(113), 0);
    EXPECT_TRUE(w->EventDescriptionText.isEmpty());
    EXPECT_EQ(t.Unsaved(), "");
    EXPECT_EQ(t.boxes.asked.size(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(LumoPresets, SearchModeSearchesTheButtonsEvent)
{
    PresetMatch t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    t.Pick(1, 8);
    SetTag(w->Panel_Menu_Lumo, 1);
    t.Press(w->BtnSujetos01);
    EXPECT_EQ(w->FCB_Bus_Variables->toolTip(), LangText[5422]);
    EXPECT_EQ(t.Events(), 0);
    EXPECT_EQ(TagOf(w->PanelActa), 0);
    EXPECT_EQ(t.Unsaved(), "");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---------------------------------------------------------------- pitch view

TEST(LumoPitch, ScaleFollowsTheScreenAndDoubleClicksShrinkIt)
{
    TempProgramFolder home;
    Started app;
    ASSERT_TRUE(app.ok);
    TForm_Lumo *w = Form_Lumo;
    w->show();
    // The pitch shown by its header, its free area open to double-clicks.
    w->ArrangeWorkspace(0);
    w->BtnPanelCampoDblClick();
    const int screenWidth = w->screen()->geometry().width();
    w->PanelCamp_2->resize(w->PanelCamp_2->width() + 7, w->PanelCamp_2->height());
    const double scale = PitchScaleAfterResize(screenWidth);
    EXPECT_DOUBLE_EQ(w->PitchScale, scale);
    const QImage drawn = DrawPlayingField(scale, PitchLook::PlayingSystem);
    EXPECT_EQ(w->CampoDeJuego->size(), drawn.size());
    EXPECT_EQ(w->PanelCampoDeJuego->size(), drawn.size() + QSize(2, 2));
    EXPECT_EQ(w->Panel_CampoA->size(), QSize(5, (drawn.height() + 2) / 4));

    // Double-clicks on the free area lower the scale by a tenth down to 0.1.
    const QPoint free(w->PanelCampo->width() - 2, w->PanelCampo->height() - 2);
    ASSERT_EQ(w->PanelCampo->childAt(free), nullptr);
    QTest::mouseDClick(w->PanelCampo, Qt::LeftButton, Qt::NoModifier, free);
    EXPECT_DOUBLE_EQ(w->PitchScale, RoundScaleToTenth(scale - 0.1));
    EXPECT_EQ(w->CampoDeJuego->size(), DrawPlayingField(w->PitchScale, PitchLook::PlayingSystem).size());
    for (int i = 0; i < 30; ++i)
        w->PanelCampoDblClick();
    EXPECT_DOUBLE_EQ(w->PitchScale, 0.1);
    // A double-click on the picture is not on the free area.
    QTest::mouseDClick(w->CampoDeJuego, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_DOUBLE_EQ(w->PitchScale, 0.1);
    // The next resize restores it; the frame stays centred, markers on its edges.
    w->PanelCamp_2->resize(w->PanelCamp_2->width() - 7, w->PanelCamp_2->height());
    EXPECT_DOUBLE_EQ(w->PitchScale, scale);
    const QRect frame = w->PanelCampoDeJuego->geometry();
    EXPECT_EQ(frame.x(), (w->PanelCamp_2->width() - frame.width()) / 2);
    EXPECT_EQ(w->Panel_CampoA->x(), frame.x() - 2);
    EXPECT_EQ(w->Panel_CampoB->x(), frame.x() + frame.width() - 3);
    EXPECT_EQ(w->Panel_CampoA->y() + w->Panel_CampoA->height() / 2, frame.y() + frame.height() / 2);
}

TEST(LumoPitch, ModesHeaderToolbarAndMarkers)
{
    PresetMatch t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    // The pitch shown first: collapsed to its header, its buttons are out
    // of reach.
    EXPECT_TRUE(w->PanelCamp_2->isHidden());
    QTest::mouseDClick(w->BtnPanelCampo, Qt::LeftButton);
    ASSERT_FALSE(w->PanelCamp_2->isHidden());

    // Looks: the header caption, the insert button and the picture follow.
    EXPECT_TRUE(w->Btn_SistemaJuego->isChecked());
    QTest::mouseClick(w->Btn_DibujoLibre, Qt::LeftButton);
    EXPECT_TRUE(w->Btn_DibujoLibre->isChecked());
    EXPECT_FALSE(w->Btn_SistemaJuego->isChecked());
    EXPECT_EQ(w->BtnPanelCampo->text(), LangText[8550]);
    EXPECT_TRUE(w->Btn_InsertarPosicionamiento->isHidden());
    const PitchGeometry p = PitchGeometryAt(w->PitchScale);
    EXPECT_EQ(w->CampoDeJuego->pixmap().toImage().pixel(p.a + p.h / 2, p.R(30)), QColor(Qt::white).rgb());
    QTest::mouseClick(w->Btn_SistemaJuego, Qt::LeftButton);
    EXPECT_EQ(w->BtnPanelCampo->text(), LangText[5424] + " / " + LangText[5423]);
    EXPECT_FALSE(w->Btn_InsertarPosicionamiento->isHidden());
    EXPECT_EQ(w->CampoDeJuego->pixmap().toImage().pixel(p.a + p.h / 2, p.R(30)),
              DarkenColor(QColor(0x00, 0xAA, 0x00), 5).rgb());
    QTest::mouseClick(w->Btn_InsertarPosicionamiento, Qt::LeftButton);
    ASSERT_EQ(t.boxes.asked.size(), 1);
    EXPECT_EQ(t.boxes.asked[0].text, LangText[1210]);

    // The header's double-click collapses the pitch to its header and shows
    // it again; the variables end where it begins.
    const int shownTop = w->PanelCampo->y();
    const int variablesHeight = w->PanelVariables->height();
    EXPECT_EQ(shownTop, w->Panel2Lumo->height() - w->PanelCampo->height());
    QTest::mouseDClick(w->BtnPanelCampo, Qt::LeftButton);
    EXPECT_EQ(w->PanelCampo->y(), w->Panel2Lumo->height() - w->BtnPanelCampo->height());
    EXPECT_EQ(w->PanelVariables->y() + w->PanelVariables->height() - 1, w->PanelCampo->y());
    EXPECT_TRUE(w->PanelCamp_2->isHidden());
    QTest::mouseDClick(w->BtnPanelCampo, Qt::LeftButton);
    EXPECT_EQ(w->PanelCampo->y(), shownTop);
    EXPECT_EQ(w->PanelVariables->height(), variablesHeight);
    EXPECT_FALSE(w->PanelCamp_2->isHidden());

    // The toolbar: shown above the pitch area, hidden again.
    const int areaTop = w->PanelCamp_2->y();
    w->WorkArea = 0;
    w->BtnVerBotonesCampoClick();
    EXPECT_EQ(w->WorkArea, 6);
    EXPECT_FALSE(w->PanelBotonesCampo->isHidden());
    EXPECT_EQ(w->PanelCamp_2->y(), w->PanelBotonesCampo->y() + w->PanelBotonesCampo->height() + 3);
    EXPECT_EQ(w->PanelModoCampograma->y(), w->PanelCamp_2->y());
    w->BtnOcultarBotonesCampoClick();
    EXPECT_TRUE(w->PanelBotonesCampo->isHidden());
    EXPECT_EQ(w->PanelCamp_2->y(), areaTop);

    // A click on team B's marker picks team B's root; team A's tree loses its pick.
    EXPECT_FALSE(w->Panel_CampoA->isHidden());
    EXPECT_FALSE(w->Panel_CampoB->isHidden());
    t.Pick(1, 3);
    QTest::mouseClick(w->Panel_CampoB, Qt::LeftButton);
    EXPECT_EQ(w->TreeView_Equipo2->Selected(), t.Root(2));
    EXPECT_EQ(w->TreeView_Equipo1->Selected(), nullptr);
    QTest::mouseClick(w->Panel_CampoA, Qt::LeftButton);
    EXPECT_EQ(w->TreeView_Equipo1->Selected(), t.Root(1));
    EXPECT_EQ(w->TreeView_Equipo2->Selected(), nullptr);
}
