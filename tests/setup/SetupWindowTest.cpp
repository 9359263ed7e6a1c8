// The set-up window offscreen: its layout per mode, the start menu, the
// frame's hovers, its timer, the preview player and the commit rules.
#include "TestSupport.h"
#include "platform/VideoSamples.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QCursor>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {
// Fixture for the tests of the set-up window. A test starts the application in a temporary folder,
// puts a mode into the shared program state and opens a real TFormConfig. It then clicks buttons,
// sends events or calls handlers directly and compares widgets, tables and the program state with
// what it expects. Tables such as those of Form_Datos live outside the window, so a test can
// compare them before it opens and after it closes.
class SetupWindow : public ::testing::Test
{
protected:
    // A fatal failure here makes googletest skip the test body, so no test touches forms that did
    // not start.
    void SetUp() override { ASSERT_TRUE(app.ok); }

    // The mode travels through Program().ConfigMode and not as an argument, so it has to be set
    // before the window is built. The caller owns the window, which is why many tests use inner
    // braces: the window is destroyed at the closing brace, before the next one opens. ConfigMode
    // keeps its value afterwards.
    std::unique_ptr<TFormConfig> Open(int mode)
    {
        Program().ConfigMode = mode;
        auto w = std::make_unique<TFormConfig>(Form2);
        w->show();
        // Delivers the pending show and layout events, so that sizes and visibility can be read as
        // soon as Open returns.
        QCoreApplication::processEvents();
        return w;
    }

    // Sends the event synchronously to the widget. The real cursor stays where it was, and no
    // matching Leave arrives by itself, so a test must send that too.
    static void Hover(QWidget *w, bool in)
    {
        QEvent e(in ? QEvent::Enter : QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }

    // The page whose bar button is highlighted (its twin shown); -1 for several.
    static int HighlightedPage(const TFormConfig *w)
    {
        // The order gives the page numbers, 1 for Info up to 5 for Variables, and must stay in
        // step with WizardPage.
        const QToolButton *twins[] = {w->BtnConfig_Info, w->BtnConfig_Video, w->BtnConfig_Tiempos,
                                      w->BtnConfig_Equipos, w->BtnConfig_Variables};
        // Stays 0 when no twin is visible, which is also the result while the window itself is
        // hidden.
        int page = 0;
        // The first visible twin stores its number and any further one turns it into -1. With
        // twins 1 and 4 shown, page becomes 1 and then -1; since -1 counts as true, a third one
        // leaves it at -1.
        for (int i = 0; i < 5; ++i)
            if (twins[i]->isVisible())
                page = page ? -1 : i + 1;
        return page;
    }

    // Declared before app on purpose: members are built in this order and destroyed in reverse, so
    // the folder exists before the application starts and outlives it.
    TempProgramFolder home;
    Started app;
};

const QColor kReportHeader(0xB0, 0x00, 0xB0);

// Reads LangText at the time of the call. The calls sit inside test bodies, after the fixture has
// started the application.
QString Upper(int text)
{
    return LangText[text].toUpper();
}
} // namespace

// One table row per mode, and a fresh window for it. Widgets are looked up by object name, so
// renaming one in the form means changing the table as well.
TEST_F(SetupWindow, EachModeLaysOutItsPanelsAndButtons)
{
    // Built inside the body and not as a global, because the expected headers come from LangText,
    // which is read here after start-up.
    const struct {
        int mode;
        QString header;
        QSize client;
        QStringList shown, hidden;
        // acceptEnabled is compared just for rows with acceptShown set; where the button is
        // hidden, its false carries no meaning.
        bool acceptShown, acceptEnabled, cancelShown, helpShown;
    } cases[] = {
        {0, Upper(9000), {450, 330}, {"PanelConfig_Menu", "BtnMenuNuevoLumo", "BtnMenuCargarLumo"},
         {"Panel_NuevoLumo", "PanelArchivoCargar", "Panel_NuevoInformeTecnico", "Panel_CargandoComponentes"},
         false, false, true, true},
        {1, Upper(9000) + " (" + Upper(2162) + ")", {829, 530}, {"Panel_NuevoLumo", "Panel_BarraBotones", "Panel_PasoN"},
         {"PanelConfig_Menu", "PanelArchivoCargar", "Btn_LockArchivo"}, false, false, true, true},
        {2, Upper(9000) + " (" + Upper(2163) + ")", {980, 623},
         {"PanelArchivoCargar", "TreeView_FiltroBusqueda", "Panel_TaparDatos"},
         {"PanelConfig_Menu", "Panel_NuevoLumo", "Panel_NuevoInformeTecnico", "BtnMaxFormVideo"}, true, false, true, true},
        {3, Upper(9000), {829, 530}, {"Panel_NuevoLumo", "Panel_BarraBotones"}, {"Panel_PasoN", "PanelConfig_Menu"},
         true, true, true, true},
        {5, Upper(9000), {980, 623}, {"PanelArchivoCargar"}, {"Panel_NuevoInformeTecnico"}, true, false, true, true},
        {8, LangText[9770], {831, 572},
         {"PanelConfig_Variables", "Panel_Archivo_Var", "Btn_EditorVarA"},
         {"PanelConfig_Info", "PanelConfig_Video", "PanelConfig_Tiempos", "PanelConfig_Equipos", "Panel_BarraBotones",
          "Panel_PasoN", "PanelArchivoCargar"},
         true, true, false, true},
        {10, LangText[9805], {450, 330}, {"Panel_CargandoComponentes", "Panel_NuevoInformeTecnico", "Panel_HourGlassIT"},
         {"Panel_Nuevo_Cargar_Playlist", "Btn_CancelarNuevoPlaylist"}, false, false, false, false},
        {11, LangText[9805], {698, 440},
         {"Panel03_NuevoInformeTecnico", "Panel_Nuevo_Cargar_Playlist", "Btn_CancelarNuevoPlaylist"},
         {"Panel_HourGlassIT", "BitBtnAnteriorNuevoIT", "BitBtnFinalizarNuevoIT"}, false, false, true, true},
        {13, LangText[9807], {698, 440}, {"Panel_NuevoInformeTecnico"},
         {"Panel02_NuevoInformeTecnico", "Panel04_NuevoInformeTecnico", "PanelConfig_Menu"}, false, false, true, true},
        // A mode no opener sets: nothing but the designed frame.
        {6, Upper(9000), {829, 530}, {}, {"PanelConfig_Menu", "Panel_NuevoLumo", "PanelArchivoCargar"}, false, false,
         true, true},
    };
    for (const auto &c : cases) {
        // Adds the mode to any failure message, since the checks below share the same source lines
        // for every row.
        SCOPED_TRACE(c.mode);
        auto w = Open(c.mode);
        EXPECT_EQ(w->FlatPanelConfig_Actual->text(), c.header);
        EXPECT_EQ(w->size(), c.client);
        for (const QString &name : c.shown) {
            auto *child = w->findChild<QWidget *>(name);
            // Guards the pointer used on the next line. Being fatal, it also ends the test, so
            // later modes are not checked after a missing widget.
            ASSERT_NE(child, nullptr) << name.toStdString();
            EXPECT_TRUE(child->isVisible()) << name.toStdString();
        }
        for (const QString &name : c.hidden) {
            auto *child = w->findChild<QWidget *>(name);
            // Hidden widgets must exist too; otherwise a misspelt name would pass as not visible.
            ASSERT_NE(child, nullptr) << name.toStdString();
            EXPECT_FALSE(child->isVisible()) << name.toStdString();
        }
        EXPECT_EQ(w->BitBtnAceptarS->isVisible(), c.acceptShown);
        if (c.acceptShown)
            EXPECT_EQ(w->BitBtnAceptarS->isEnabled(), c.acceptEnabled);
        // Buttons the client shows sit 15 pixels above its bottom.
        for (QPushButton *b : {w->BitBtnAceptarS, w->BitBtnCancelar, w->BitBtnAyuda})
            if (b->isVisible() && c.mode != 10 && c.mode < 11)
                EXPECT_EQ(b->y() + b->height(), w->height() - 15) << b->objectName().toStdString();
        EXPECT_EQ(w->BitBtnCancelar->isVisible() && w->BitBtnCancelar->isVisibleTo(w.get()), c.cancelShown);
        EXPECT_EQ(w->BitBtnAyuda->isVisible(), c.helpShown);
        // Centred on the screen (the platform's frame may add a pixel or two).
        const QPoint centre = w->screen()->availableGeometry().center();
        // The Manhattan length adds the horizontal and vertical offsets, so 4 allows for instance
        // 2 pixels each way. Mode 6 is exempt from the centring rule.
        if (c.mode != 6)
            EXPECT_LE((w->frameGeometry().center() - centre).manhattanLength(), 4);
        if (c.mode >= 10)
            EXPECT_EQ(w->HeaderColor(), kReportHeader);
    }
}

// Checks distances between widgets instead of fixed coordinates, one window per block.
TEST_F(SetupWindow, LayoutRulesOfTheMenuWizardAndBrowser)
{
    {
        auto w = Open(0);
        // Cancel and Help either side of the centre; the buttons centred, 20 apart.
        EXPECT_EQ(w->BitBtnCancelar->x() + w->BitBtnCancelar->width(), w->width() / 2 - 4);
        // For the 450 pixel wide menu, Cancel ends at 225 - 4 = 221 and Help starts at 228, which
        // leaves 7 pixels between them.
        EXPECT_EQ(w->BitBtnAyuda->x(), w->width() / 2 + 3);
        // Twice x plus the width, less the window's width, is the left margin minus the right one.
        // A difference of 1 is allowed because an odd remainder cannot be split evenly.
        EXPECT_LE(std::abs(w->BtnMenuNuevoLumo->x() * 2 + w->BtnMenuNuevoLumo->width() - w->width()), 1);
        EXPECT_EQ(w->BtnMenuCargarLumo->y(), w->BtnMenuNuevoLumo->y() + w->BtnMenuNuevoLumo->height() + 20);
        // The menu panel fills what lies below the top 21 pixels: in a 450 by 330 window that is
        // 450 by 309.
        EXPECT_EQ(w->PanelConfig_Menu->geometry(), QRect(0, 21, w->width(), w->height() - 21));
    }
    {
        // The new analysis: Cancel 8 pixels right of the step panel, Help 8 right
        // of Cancel up to the pages' right edge. With an access key the lock
        // shows open and the author field makes room for it.
        Program().TeamSeasonAccessKey = "$pbkdf2-sha256$1$c2FsdA$aGFzaA";
        // The key has to be in place before this call, because the lock and the author field are
        // checked straight after opening.
        auto w = Open(1);
        // The step panel's corner is translated into window coordinates, so its position can be
        // compared with the buttons'.
        const QRect step(w->Panel_PasoN->mapTo(w.get(), QPoint()), w->Panel_PasoN->size());
        // QRect::right() is the last pixel inside the rectangle, x + width - 1, hence the extra 1
        // before the gap of 8.
        EXPECT_EQ(w->BitBtnCancelar->x(), step.right() + 1 + 8);
        EXPECT_EQ(w->BitBtnCancelar->y(), step.y());
        EXPECT_EQ(w->BitBtnAyuda->x(), w->BitBtnCancelar->x() + w->BitBtnCancelar->width() + 8);
        EXPECT_EQ(w->BitBtnAyuda->x() + w->BitBtnAyuda->width(),
                  w->PanelConfig_Info->mapTo(w.get(), QPoint(w->PanelConfig_Info->width(), 0)).x());
        // isHidden() reads the widget's own hide flag, so the answer does not depend on whether
        // its parents are on show.
        EXPECT_FALSE(w->Btn_LockArchivo->isHidden());
        EXPECT_EQ(w->Btn_LockArchivo->property("Tag").toInt(), 0);
        EXPECT_EQ(w->Btn_LockArchivo->toolTip(), LangText[2161]);
        EXPECT_LE(w->EditAutor->x() + w->EditAutor->width(), w->Btn_LockArchivo->x() - 4);
        // The program state outlives this window. With the key left in, the next windows would
        // open with the lock, which mode 1 keeps hidden without a key.
        Program().TeamSeasonAccessKey.clear();
    }
    {
        // Editing the open analysis: Cancel centred, Accept and Help 7 pixels beside it.
        auto w = Open(3);
        EXPECT_LE(std::abs(w->BitBtnCancelar->x() * 2 + w->BitBtnCancelar->width() - w->width()), 1);
        EXPECT_EQ(w->BitBtnAceptarS->x() + w->BitBtnAceptarS->width() + 7, w->BitBtnCancelar->x());
        EXPECT_EQ(w->BitBtnCancelar->x() + w->BitBtnCancelar->width() + 7, w->BitBtnAyuda->x());
    }
    {
        // The report's matches: the title names the kind.
        auto w = Open(5);
        // The kind is set on a window that is already open, so ShowConfigMode has to run again to
        // work out the title. With no kind set, mode 5 shows the general header, as the mode table
        // expects.
        w->ReportKind = 2;
        w->ShowConfigMode(5);
        EXPECT_EQ(w->FlatPanelConfig_Actual->text(), LangText[9800]);
        w->ReportKind = 1;
        w->ShowConfigMode(5);
        EXPECT_EQ(w->FlatPanelConfig_Actual->text(), LangText[9799]);
    }
}

// Both menu buttons turn the same window into another mode, from 0 to 1 or to 2, without creating
// a second window.
TEST_F(SetupWindow, StartMenuOpensTheWizardOrTheBrowser)
{
    {
        auto w = Open(0);
        w->BtnMenuNuevoLumo->click();
        EXPECT_EQ(Program().ConfigMode, 1);
        EXPECT_EQ(Program().IsNewAnalysis, 1);
        EXPECT_EQ(w->FlatPanelConfig_Actual->text(), Upper(9000) + " (" + Upper(2162) + ")");
        EXPECT_FALSE(w->PanelConfig_Menu->isVisible());
        EXPECT_TRUE(w->Panel_NuevoLumo->isVisible());
        EXPECT_EQ(w->WizardPage, 1);
        EXPECT_TRUE(w->PanelConfig_Info->isVisible());
        EXPECT_TRUE(w->BtnConfig_Info->isVisible());
        EXPECT_EQ(w->Panel_PasoN->text(), LangText[2110] + "  1  " + LangText[2111] + " 5");
        // The window has grown from the menu's 450 by 330.
        EXPECT_EQ(w->size(), QSize(829, 530));
    }
    {
        // The browser with its filter tree, node for node, and the team-season's
        // list of recent analyses.
        Program().DataRoot = home.Path() + "DATA/";
        Program().TeamSeasonName = "Atletico Sur [2026-2027]";
        // The recent list is looked for under the data root in the folder of the current
        // team-season, so both values must be set before the browser opens.
        const QString folder = Program().DataRoot + "Teams/" + Program().TeamSeasonName + "/";
        QDir().mkpath(folder);
        QFile history(folder + "HistoryList.txt");
        ASSERT_TRUE(history.open(QIODevice::WriteOnly));
        // Two entries, with a line break after the last one too. The combo box must end up with 2
        // items, so that final break may not add an empty entry.
        history.write("C:\\Partidos\\uno.lumos\r\nC:\\Partidos\\dos.lumos\r\n");
        // Closing flushes the text to disk before the window reads it.
        history.close();

        auto w = Open(0);
        w->BtnMenuCargarLumo->click();
        EXPECT_EQ(Program().ConfigMode, 2);
        EXPECT_TRUE(w->PanelArchivoCargar->isVisible());
        EXPECT_FALSE(w->PanelConfig_Menu->isVisible());
        EXPECT_EQ(w->FlatPanelConfig_Actual->text(), Upper(9000) + " (" + Upper(2163) + ")");
        QTreeWidget *tree = w->TreeView_FiltroBusqueda;
        const QStringList roots = {LangText[2530] + "/" + LangText[2531], LangText[2532], LangText[2536], LangText[2504]};
        const QList<QStringList> children = {{LangText[2530], LangText[2531]},
                                             {LangText[2533], LangText[2534], LangText[2535]},
                                             {LangText[2537] + " ...", LangText[2538] + " ..."},
                                             {}};
        // Fatal, because the loop below indexes the tree with the expected count and would
        // otherwise use a null item.
        ASSERT_EQ(tree->topLevelItemCount(), 4);
        for (int r = 0; r < 4; ++r) {
            QTreeWidgetItem *root = tree->topLevelItem(r);
            EXPECT_EQ(root->text(0), roots[r]);
            EXPECT_TRUE(root->font(0).bold());
            EXPECT_FALSE(root->isExpanded());
            EXPECT_EQ(root->data(0, ItemImageRole).toInt(), 22);
            ASSERT_EQ(root->childCount(), children[r].size());
            for (int c = 0; c < root->childCount(); ++c) {
                EXPECT_EQ(root->child(c)->text(0), children[r][c]);
                EXPECT_EQ(root->child(c)->data(0, ItemImageRole).toInt(), 22);
                EXPECT_EQ(root->child(c)->data(0, ItemSelectedImageRole).toInt(), 22);
            }
        }
        EXPECT_TRUE(tree->selectedItems().isEmpty());
        ASSERT_EQ(w->ComboBoxCargar->count(), 2);
        // Index 1 is the second line of the file, so the list keeps the file's order.
        EXPECT_EQ(w->ComboBoxCargar->itemText(1), "C:\\Partidos\\dos.lumos");
        EXPECT_FALSE(w->Btn_VerVideo_SI->isHidden());
        EXPECT_FALSE(w->Btn_VerVideo_NO->isHidden());
        // No match listed: Accept and the list's show button are off.
        EXPECT_FALSE(w->BitBtnAceptarS->isEnabled());
        EXPECT_FALSE(w->BtnVerBotonesPSelect->isEnabled());
        EXPECT_TRUE(QFile::exists(folder + "HistoryList.txt")) << "read only";
    }
}

TEST_F(SetupWindow, EscapeLeavesTheWizardAndTheBrowserOpenWithWhatWasTyped)
{
    // Escape pressed in a control of the window (to close a drop-down, say)
    // or on the window itself: nothing closes; only Cancelar leaves.
    const auto escapeIn = [](TFormConfig *w, QWidget *control) {
        // The first key press goes to the control, as it would for a user; a key event the control
        // ignores is passed on to its parents. The second press goes to the window itself.
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
    };
    {
        // The wizard's first page, something typed in its first box.
        auto w = Open(0);
        w->BtnMenuNuevoLumo->click();
        QLineEdit *box = nullptr;
        // The !box test keeps the first match, so the box is the first visible, enabled and
        // writable one in the order of the child list.
        for (QLineEdit *e : w->findChildren<QLineEdit *>())
            if (!box && e->isVisible() && e->isEnabled() && !e->isReadOnly())
                box = e;
        ASSERT_NE(box, nullptr);
        box->setText("Derbi");
        escapeIn(w.get(), box);
        EXPECT_EQ(box->text(), "Derbi");
    }
    {
        Program().DataRoot = home.Path() + "DATA/";
        Program().TeamSeasonName = "Atletico Sur [2026-2027]";
        // Creates the team-season folder but no history file, so here the browser opens without a
        // recent list.
        QDir().mkpath(Program().DataRoot + "Teams/" + Program().TeamSeasonName);
        auto w = Open(0);
        w->BtnMenuCargarLumo->click();
        escapeIn(w.get(), w->TreeView_FiltroBusqueda);
    }
}

// Starting a new analysis overwrites the shared match table, so the window has to keep the old
// contents and put them back on Cancel. The test fills three rows, starts the wizard, checks the
// defaults and then cancels.
TEST_F(SetupWindow, NewAnalysisStartsFromDefaultsAndCancelGivesTheOpenMatchesBack)
{
    // An analysis is open: its match row must survive a cancelled new one.
    TextTable &open = Form_Datos->HG_ListaMultiPartidos;
    open.Clear(3);
    for (int row = 0; row < 3; ++row) {
        // SetCell takes the column first and the row second.
        open.SetCell(0, row, QString::number(row));
        open.SetCell(8, row, QString("/partidos/%1.lumos").arg(row));
    }
    open.SetCell(40, 2, "1");
    open.SetCurrentRow(2);
    // A saved copy, while open is a reference to the live table and changes with it.
    const TextTable::Contents before = open.Save();

    auto w = Open(0);
    // Spoils two entries beforehand, the last reference among them, so that the zeros checked
    // later prove a reset and not just untouched initial values.
    w->PeriodMarks[3] = 777;
    w->SecondReferences[18] = 5;
    w->BtnMenuNuevoLumo->click();
    ASSERT_EQ(open.RowCount(), 1);
    EXPECT_EQ(open.CurrentRow(), 0);
    EXPECT_EQ(open.Cell(23, 0), "clBlue");
    EXPECT_EQ(open.Cell(24, 0), "$0000CE00");
    EXPECT_EQ(open.Cell(8, 0), "");
    EXPECT_EQ(w->EditFecha->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(w->EditHora->text().size(), 5);
    // Both arrays are used from index 1, up to and including 18.
    for (int i = 1; i <= 18; ++i) {
        EXPECT_EQ(w->PeriodMarks[i], 0);
        EXPECT_EQ(w->SecondReferences[i], 0);
    }
    EXPECT_FALSE(w->Btn_RecAlineacion->isHidden());

    const struct {
        QTreeWidget *tree;
        QString root;
        int rootImage, selected;
    } sides[] = {{w->TreeView_EquipoA, LangText[9030] + " A", 1, 154}, {w->TreeView_EquipoB, LangText[9030] + " B", 2, 155}};
    for (const auto &side : sides) {
        ASSERT_EQ(side.tree->topLevelItemCount(), 1);
        QTreeWidgetItem *root = side.tree->topLevelItem(0);
        EXPECT_EQ(root->text(0), side.root);
        EXPECT_TRUE(root->font(0).bold());
        EXPECT_TRUE(root->isExpanded());
        EXPECT_EQ(root->data(0, ItemImageRole).toInt(), side.rootImage);
        EXPECT_EQ(root->data(0, ItemSelectedImageRole).toInt(), side.rootImage);
        ASSERT_EQ(root->childCount(), 18);
        int starters = 0;
        for (int n = 1; n <= 18; ++n) {
            QTreeWidgetItem *player = root->child(n - 1);
            // The first arg() replaces both %1 marks and the second fills %2, so player 7 reads
            // [7], the word from LangText, then 7.
            EXPECT_EQ(player->text(0), QString("[%1] %2 %1").arg(n).arg(LangText[9032]));
            const int image = player->data(0, ItemImageRole).toInt();
            EXPECT_EQ(image, n <= 11 ? 152 : 153);
            // The comparison adds 1 for each player with picture 152. Numbers 1 to 11 have it and
            // 12 to 18 have 153, so the sum must be 11.
            starters += image == 152;
            EXPECT_EQ(player->data(0, ItemSelectedImageRole).toInt(), side.selected);
        }
        EXPECT_EQ(starters, 11);
    }
    // If updates were still switched off after filling the tree, it would no longer repaint.
    EXPECT_TRUE(w->TreeView_EquipoA->updatesEnabled());

    // Cancel: the open analysis gets its rows and its current row back.
    w->BitBtnCancelar->click();
    EXPECT_FALSE(w->isVisible());
    // The column count is checked as well as the rows, because both belong to the saved contents.
    EXPECT_EQ(open.ColCount(), before.columns);
    EXPECT_EQ(open.Save().rows, before.rows);
    EXPECT_EQ(open.CurrentRow(), 2);
}

TEST_F(SetupWindow, MenuHoverFontsFollowTheHeaderLightness)
{
    // A dark accent calls for white text under the pointer and a light one for black. Away from
    // the pointer the text is black in both cases.
    const struct {
        QColor accent;
        QColor hovered;
    } cases[] = {{QColor(0x20, 0x20, 0x60), Qt::white}, {QColor(0xF0, 0xF0, 0xA0), Qt::black}};
    for (const auto &c : cases) {
        // Set before opening, since the buttons' style sheet already has to contain this colour.
        Program().AccentColor = c.accent;
        auto w = Open(0);
        const auto font = [](QToolButton *b) { return b->palette().color(QPalette::ButtonText); };
        Hover(w->BtnMenuNuevoLumo, true);
        EXPECT_EQ(font(w->BtnMenuNuevoLumo), c.hovered);
        EXPECT_EQ(font(w->BtnMenuCargarLumo), QColor(Qt::black));
        // Sent by hand: the Enter sent to the other button does not produce a Leave for this one.
        Hover(w->BtnMenuNuevoLumo, false);
        Hover(w->BtnMenuCargarLumo, true);
        EXPECT_EQ(font(w->BtnMenuCargarLumo), c.hovered);
        EXPECT_EQ(font(w->BtnMenuNuevoLumo), QColor(Qt::black));
        Hover(w->BtnMenuCargarLumo, false);
        EXPECT_EQ(font(w->BtnMenuCargarLumo), QColor(Qt::black));
        // The menu buttons take the header colour under the pointer.
        EXPECT_TRUE(w->BtnMenuNuevoLumo->styleSheet().contains(c.accent.name()));
    }
    // Activation repaints the header in the main window's accent, its text
    // black or white by lightness, and starts the timer.
    auto w = Open(0);
    // Stopped first, so that finding it active at the end proves that activation started it.
    w->Timer4->stop();
    // Changed while the window is already open, so the header can only match if activation reads
    // the accent again.
    Program().AccentColor = QColor(0x10, 0x60, 0x20);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w.get(), &activate);
    EXPECT_EQ(w->HeaderColor(), QColor(0x10, 0x60, 0x20));
    EXPECT_TRUE(w->FlatPanelConfig_Actual->styleSheet().contains("color:#ffffff"));
    EXPECT_TRUE(w->Timer4->isActive());
}

// The redraw lock has a single owner number, shared by the program. Creating the window may take
// it while it is free, but must leave it alone when somebody else holds it.
TEST_F(SetupWindow, CreationRespectsAnotherOwnersRedrawLock)
{
    // RedrawLockOwner() returns a reference, so this plays the part of another owner. Updates on
    // Form2 go off with it, as they would under a real lock.
    RedrawLockOwner() = 7;
    Form2->setUpdatesEnabled(false);
    {
        auto w = Open(0);
        EXPECT_EQ(RedrawLockOwner(), 7);
        EXPECT_TRUE(w->updatesEnabled()) << "the window was never locked";
    }
    // Releases the pretended lock, so that the second window finds the owner at 0 and can take it
    // for itself.
    RedrawLockOwner() = 0;
    Form2->setUpdatesEnabled(true);
    auto w = Open(1);
    EXPECT_EQ(RedrawLockOwner(), 0) << "taken as 14 and released";
    EXPECT_TRUE(w->updatesEnabled());
    EXPECT_EQ(Form_Lumo->ModalBoxOpen, 0);
    EXPECT_EQ(w->BitBtnAceptarS->text(), LangText[2000]);
    EXPECT_EQ(w->BtnMenuNuevoLumo->text(), LangText[2100]);
    EXPECT_EQ(w->BtnMenuCargarLumo->toolTip(), LangText[88]);
}

TEST_F(SetupWindow, PageBarHighlightsThePageUnderThePointer)
{
    auto w = Open(0);
    w->BtnMenuNuevoLumo->click();
    // A lambda, so that the twins are read anew at each check and not once at the start.
    const auto highlighted = [&] { return HighlightedPage(w.get()); };
    EXPECT_EQ(highlighted(), 1);
    // Hovering moves the highlight but not the page: once the pointer is back on the panel, page 1
    // lights up again.
    Hover(w->BtnConfig_EquiposBN, true);
    EXPECT_EQ(highlighted(), 4);
    // Back on the wizard's panel: the page on show.
    QTest::mouseMove(w->Panel_NuevoLumo, QPoint(3, w->Panel_NuevoLumo->height() - 3));
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 300), QPointF(3, 300), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Delivers a move with no button held directly to the panel, so its handling has run by the
    // time the highlight is read.
    QApplication::sendEvent(w->Panel_NuevoLumo, &move);
    EXPECT_EQ(highlighted(), 1);
    // 7 lies outside pages 1 to 5 and must leave the highlight as it was.
    w->SetPageBarButton(7);
    EXPECT_EQ(highlighted(), 1);
    // A page button shows its page.
    w->BtnConfig_VariablesBN->click();
    EXPECT_EQ(w->WizardPage, 5);
    EXPECT_EQ(highlighted(), 5);
    EXPECT_TRUE(w->Panel_Archivo_Var->isVisible());
    EXPECT_TRUE(w->BtnAnterior->isEnabled());
    // Bottom buttons show their hover pictures.
    Hover(w->BitBtnCancelar, true);
    // The pictures are compared as images, because QPixmap has no comparison of its pixels.
    // Picture 3 is the hovered state and picture 2 the normal one.
    EXPECT_EQ(w->BitBtnCancelar->icon().pixmap(21, 21).toImage(), Pictures().ImageList_Btn21x42.Get(3).toImage());
    Hover(w->BitBtnCancelar, false);
    EXPECT_EQ(w->BitBtnCancelar->icon().pixmap(21, 21).toImage(), Pictures().ImageList_Btn21x42.Get(2).toImage());
}

// The times page refused for want of a video: the video page stays on show
// and the bar highlights it, though the pointer rests on the times page's
// button as the boxes close; moved off it and back, the button lights again.
TEST_F(SetupWindow, ARefusedTimesPageLeavesTheVideoPageHighlighted)
{
    auto w = Open(0);
    w->BtnMenuNuevoLumo->click();
    const auto highlighted = [&] { return HighlightedPage(w.get()); };
    QToolButton *times = w->BtnConfig_TiemposBN;
    // Moves the real cursor and sends the hover event as well, so code that asks for the cursor
    // position and code that reacts to events see the same situation.
    const auto pointTo = [&](bool onTimes) {
        QCursor::setPos(onTimes ? times->mapToGlobal(times->rect().center())
                                : w->Panel_NuevoLumo->mapToGlobal(QPoint(3, w->Panel_NuevoLumo->height() - 3)));
        Hover(times, onTimes);
    };
    pointTo(true);
    ASSERT_EQ(highlighted(), 3);
    {
        // Both scripted objects must be alive during the click, since they answer the boxes that
        // would otherwise wait for a user. Their scope ends before the highlight is examined.
        ScriptedMessages boxes;
        ScriptedDialogs dialogs; // the video's file dialog, cancelled
        // Clicks the twin and not the BN button, because the twin is the one on show while page 3
        // is highlighted.
        w->BtnConfig_Tiempos->click();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[1034]);
    }
    // The wizard was on page 1, so the refused click has moved it to page 2.
    ASSERT_EQ(w->WizardPage, 2);
    // The boxes gone, the pointer is on the button again.
    Hover(times, true);
    EXPECT_EQ(highlighted(), 2);
    // Leaving the button and returning ends the exception, and from then on hovering lights page 3
    // as usual.
    pointTo(false);
    pointTo(true);
    EXPECT_EQ(highlighted(), 3);
}

TEST_F(SetupWindow, TimerEndsTheCreationPanelAndSavesTheVariablesEditor)
{
    {
        auto w = Open(10);
        // With the timer stopped, ticks come from the direct calls alone and the counts below are
        // exact.
        w->Timer4->stop();
        EXPECT_EQ(w->ProgressBar_CargandoComponentes->value(), 30);
        for (int tick = 1; tick <= 6; ++tick)
            w->Timer4Timer();
        EXPECT_TRUE(w->isVisible());
        // Each tick adds 10: from 30, six ticks give 90, and the seventh closes the panel.
        EXPECT_EQ(w->ProgressBar_CargandoComponentes->value(), 90);
        w->Timer4Timer();
        EXPECT_FALSE(w->isVisible()) << "hidden after the seventh tick";
    }
    {
        auto w = Open(8);
        w->Timer4->stop();
        // Saving goes through a click on the save button, so counting its clicked signals counts
        // the saves.
        QSignalSpy saves(w->Btn_SaveVar, &QPushButton::clicked);
        // 150 ticks pass without a save and the 151st triggers it. The count then restarts, so the
        // second save comes after 151 more ticks, 302 in all.
        for (int tick = 1; tick <= 150; ++tick)
            w->Timer4Timer();
        EXPECT_EQ(saves.size(), 0);
        w->Timer4Timer();
        EXPECT_EQ(saves.size(), 1);
        for (int tick = 1; tick <= 151; ++tick)
            w->Timer4Timer();
        EXPECT_EQ(saves.size(), 2) << "the count starts again";

        // Accept with the new-name box shown and empty keeps the window and asks.
        ScriptedMessages boxes(QMessageBox::No);
        w->Edit_Nuevo_ArchivoVar->show();
        w->BitBtnAceptarS->click();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[9772]);
        EXPECT_EQ(boxes.asked[0].title, LangText[1025]);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(saves.size(), 2);
        // With a name it saves and closes; closing saves once more.
        w->Edit_Nuevo_ArchivoVar->setText("Ataque");
        w->BitBtnAceptarS->click();
        EXPECT_FALSE(w->isVisible());
        // The typed name is entered first (its file written at once).
        EXPECT_EQ(saves.size(), 5);
    }
    {
        // Hiding in another mode saves nothing.
        auto w = Open(0);
        QSignalSpy saves(w->Btn_SaveVar, &QPushButton::clicked);
        w->BitBtnCancelar->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(saves.size(), 0);
    }
}

// Cancel depends on ReportKind: any report under way leads back to the launcher in the same
// window, and 0 closes it.
TEST_F(SetupWindow, CancelGoesBackToTheReportLauncherWhileAReportIsStarted)
{
    auto w = Open(5);
    w->ReportKind = 2;
    w->BitBtnCancelar->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Panel_NuevoInformeTecnico->isVisible());
    EXPECT_EQ(w->FlatPanelConfig_Actual->text(), LangText[9809]);
    EXPECT_EQ(w->size(), QSize(698, 440));
    w->ReportKind = 0;
    w->BitBtnCancelar->click();
    EXPECT_FALSE(w->isVisible());
}

// Accepting the report's matches copies the chosen rows over the open analysis. Closing or
// destroying the window restores the old rows unless CommitOpenMatches was called before.
TEST_F(SetupWindow, ReportMatchesReplaceTheOpenOnesUntilTheWindowClosesWithoutCommit)
{
    TextTable &open = Form_Datos->HG_ListaMultiPartidos;
    TextTable &selected = Form_Datos->HyperGrid_ListaPartidosSelect;
    open.Clear(2);
    open.SetCell(0, 0, "0");
    open.SetCell(8, 0, "/partidos/abierto.lumos");
    open.SetCell(40, 1, "1");
    open.SetCurrentRow(1);
    const TextTable::Contents before = open.Save();

    // Three listed matches; the second one's analysis file is gone.
    QString files[3];
    for (int i = 0; i < 3; ++i) {
        files[i] = home.File(QString("m%1.lumos").arg(i));
        selected.SetCell(0, i, QString::number(i));
        selected.SetCell(1, i, QString("Equipo %1").arg(i));
        selected.SetCell(8, i, files[i]);
        // Row 1 gets a path but no file. For the others, opening for writing creates an empty
        // file, which is enough for the match to count as present.
        if (i != 1) {
            QFile f(files[i]);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    const auto openReport = [&] {
        auto w = Open(5);
        // The tree is filled in reverse order, so the test can tell whether the matches follow the
        // tree or the table.
        for (int row : {2, 1, 0}) {
            // Passing the tree to the constructor appends the node and hands its ownership to the
            // tree.
            auto *node = new QTreeWidgetItem(w->TreeView_ListadoP, {QString("Partido %1").arg(row)});
            // The stored row number links the node to its row in the selected table; the visible
            // text is not used for that.
            node->setData(0, ItemDataRole, row);
        }
        // Accept is off while the list is empty, so the buttons are brought up to date after
        // adding the nodes and before the click.
        w->UpdateMatchListButtons();
        EXPECT_TRUE(w->BitBtnAceptarS->isEnabled());
        w->BitBtnAceptarS->click();
        return w;
    };
    {
        auto w = openReport();
        EXPECT_TRUE(w->Panel04_NuevoInformeTecnico->isVisible());
        EXPECT_EQ(w->BitBtnAnteriorNuevoIT->property("Tag").toInt(), 3);
        EXPECT_EQ(w->Btn_Select_Partido_IT->text(), "Partido 2");
        ASSERT_EQ(open.RowCount(), 3);
        // The first node carries row 2, so the first open match is the third listed one. Row 1
        // keeps its place although it stays empty, which puts listed row 0 last.
        EXPECT_EQ(open.Row(0), selected.Row(2));
        EXPECT_TRUE(open.Row(1).join("").isEmpty()) << "the match without its file stays empty";
        EXPECT_EQ(open.Row(2), selected.Row(0));
        w->close();
    }
    // Closed without creating the report: the open analysis has its matches back.
    EXPECT_EQ(open.RowCount(), before.rows.size());
    EXPECT_EQ(open.Save().rows, before.rows);
    EXPECT_EQ(open.CurrentRow(), 1);
    {
        // A window freed without ever showing gives them back too.
        Program().ConfigMode = 5;
        // Never shown, so no closing or hiding takes place; the restore has to come from the
        // destructor at the end of the block.
        TFormConfig w(Form2);
        // Saves the current rows. It must run before Clear, or the emptied table would be what is
        // given back.
        w.KeepOpenMatchesForCancel();
        open.Clear(1);
    }
    EXPECT_EQ(open.Save().rows, before.rows);
    {
        auto w = openReport();
        // Makes the choice final, so the close that follows leaves the three chosen rows instead
        // of going back to the earlier two.
        w->CommitOpenMatches();
        w->close();
    }
    EXPECT_EQ(open.RowCount(), 3) << "a committed choice stays";
}

TEST_F(SetupWindow, PreviewPlaysPausesAndSeeksByClicks)
{
    const QString video = SamplePath(VideoSamples()[0]);
    ASSERT_FALSE(video.isEmpty());
    auto w = Open(2);
    TVideoEngine *player = w->VG_ConfigVideo;
    player->SetPlayerFileName(video);
    ASSERT_TRUE(player->OpenPlayer());
    w->Panel_VideoConfig->show();
    QCoreApplication::processEvents();
    const qint64 count = player->PlayerFrameCount();
    // The checks below rely on a sample of exactly 100 frames.
    ASSERT_EQ(count, 100);
    QWidget *bar = w->PanelTrackBar_ConfigVideo;
    const int thumb = w->PositionTrackBar_ConfigVideo->width();

    player->SetPlayerFramePosition(50);
    // A click left of the scale's start seeks to frame 1, not 0. At the other end the last pixel
    // gives count - 1, here 99.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(0, bar->height() / 2));
    EXPECT_EQ(player->PlayerFramePosition(), 1);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 1, bar->height() / 2));
    EXPECT_EQ(player->PlayerFramePosition(), count - 1);
    // Exactly at 0 per cent nothing moves.
    player->SetPlayerFramePosition(40);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(thumb / 2 + 2, bar->height() / 2));
    EXPECT_EQ(player->PlayerFramePosition(), 40);
    // Half way along the bar.
    const int span = bar->width() - thumb - 4;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(thumb / 2 + 2 + span / 2, bar->height() / 2));
    // span / 2 is an integer division, so the expected value is computed from the pixel really
    // clicked: with a span of 281 that is 140 / 281, or about 49.8. One frame of tolerance covers
    // rounding.
    EXPECT_NEAR(double(player->PlayerFramePosition()), count * double(span / 2) / span, 1.0);

    // Two clicks on the picture: play, then pause.
    QWidget *picture = player->View();
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
    EXPECT_EQ(player->PlayerState(), ps_Playing);
    // The player's Tag follows the state: 1 while playing, 0 once paused.
    EXPECT_EQ(player->property("Tag").toInt(), 1);
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
    EXPECT_EQ(player->PlayerState(), ps_Paused);
    EXPECT_EQ(player->property("Tag").toInt(), 0);

    // Closing the window closes the preview.
    w->close();
    EXPECT_EQ(player->PlayerState(), ps_Closed);
    EXPECT_EQ(w->BrowserRebuilding, 1);
}

TEST_F(SetupWindow, TimeReferenceGraphFlagsTheMarksOfTheOpenVideo)
{
    const QString video = SamplePath(VideoSamples()[0]);
    ASSERT_FALSE(video.isEmpty());
    auto w = Open(1);
    w->PeriodMarks[1] = 25;
    w->PeriodMarks[2] = 75;
    // Without a video nothing is drawn (and the times page does not open).
    w->PanelFijacionTiemposClick();
    EXPECT_TRUE(w->GraficaPeriodosTiempo_C->pixmap().isNull());
    w->VG_ConfigVideo->SetPlayerFileName(video);
    ASSERT_TRUE(w->VG_ConfigVideo->OpenPlayer());
    // With the video open the times page is accepted, and the graph is drawn while its panel is on
    // show.
    w->BtnConfig_TiemposClick();
    ASSERT_EQ(w->WizardPage, 3);
    w->PanelFijacionTiemposClick();
    const QImage graph = w->GraficaPeriodosTiempo_C->pixmap().toImage();
    ASSERT_FALSE(graph.isNull());
    // The label's x is the margin, left free on both sides of the panel.
    EXPECT_EQ(graph.width(), w->PanelFijacionTiempos->width() - 2 * w->GraficaPeriodosTiempo_C->x());
    // The mark at frame 25 of the sample's 100 falls at a quarter of the width: in a graph 400
    // pixels wide, at x = 100. The flag's green is looked for there, near the top edge.
    const int x = qRound(25.0 * graph.width() / 100);
    EXPECT_EQ(QColor(graph.pixel(x, 2)), QColor(0x00, 0x80, 0x00));
}
