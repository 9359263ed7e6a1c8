// The analysis window's search mode: the two modes, the search types, the
// search itself with its result tree and timeline marks, the filter picks in
// the team and variable trees, and the event matrix.
#include "analysis/Unit_Lumo.h"

#include "analysis/EventRegister.h"
#include "analysis/EventSearch.h"
#include "analysis/Unit_LumoParts.h"
#include "app/LanguageTable.h"
#include "app/ErrorLog.h"
#include "formats/Colors.h"
#include "formats/RecordCodecs.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/RichTree.h"
#include "platform/SystemHelpers.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "reports/UnitInformes.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "teams/Unit_DATOS.h"
#include "widgets/MemoFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

#include <optional>

using namespace LumoParts;
using namespace EventCol;

namespace {
// Runs the search mode of the analysis window, from the user's picks to the events shown. Handlers
// store the search type as the tag of PanelTB2 (-1 all events, 0 text, 1 variables, 2 matrix) and
// call RunEventSearch, which checks the request and hands it to ShowEventsFound. That builds a
// query from the trees, the text box or the matrix cell, and puts the hits into TreeView_Eventos
// and onto the timeline. The hits are copied from TreeView_EventosBusqueda, so
// Btn_AplicLumo_Buscar2Click must have filled that tree first. Picks live in the node images,
// which the query reads back.
const QColor kUnfoundGrey(0xB9, 0xB9, 0xB9);

void SetFontColour(QWidget *w, const QColor &colour)
{
    // Works on a copy of the widget's palette, so its other colours stay. Two roles are set
    // because buttons draw their text with ButtonText and labels with WindowText.
    QPalette p = w->palette();
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// The nodes of a tree in tree order.
template <class F>
void EachNode(TrcTreeView *tree, F f)
{
    // The next node is read after f has run on the current one, so f may change a node's image but
    // must not delete the node.
    for (RichTreeNode *n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
        f(n);
}

// A redraw lock held only when it was free.
void LockIfFree(std::optional<RedrawLockGuard> &lock, int number, QWidget *window)
{
    // The guard is built in the caller's optional, so the lock lasts until the caller's scope
    // ends. A handler called from another one that holds the lock finds an owner and leaves its
    // optional empty: Btn_MasMatrizDatosClick, called by FCB_Bus_MatrizDatosMouseUp, goes on under
    // lock 288 and does not take 368.
    if (RedrawLockOwner() == 0)
        lock.emplace(RedrawLockOwner(), number, window);
}
} // namespace

// ---------------------------------------------------------------- controls

void TForm_Lumo::CreateSearchControls()
{
    // An empty language entry leaves the caption the button already has. The panels, radio buttons
    // and variable trees used below must exist before this method is called.
    FCB_Bus_Variables->setText(LangText[709].isEmpty() ? FCB_Bus_Variables->text() : LangText[709]);
    Btn_MostrarTodos = MakeButton(PanelVariables, "Btn_MostrarTodos",
                                  LangText[718].isEmpty() ? QStringLiteral("  Seleccionar todas...") : LangText[718]);
    Btn_MostrarTodos->hide();

    Btn_MatrizDatos->setText(LangText[8507]);
    // The close button is a child of the title button, so it moves and hides with it. The resize
    // hook further down keeps it at the right end.
    BtnCerrarVentanaMatriz = MakeButton(Btn_MatrizDatos, "BtnCerrarVentanaMatriz", QStringLiteral("×"),
                                        LangText[8561]);
    BtnCerrarVentanaMatriz->resize(kHeaderHeight, kHeaderHeight);
    Btn_MasMatrizDatos = MakeButton(Panel_MatrizDatos, "Btn_MasMatrizDatos", QStringLiteral("+"),
                                    LangText[8562]);
    Btn_MenosMatrizDatos = MakeButton(Panel_MatrizDatos, "Btn_MenosMatrizDatos", QStringLiteral("-"),
                                      LangText[8563]);
    Btn_MasMatrizDatos->hide();
    Btn_MenosMatrizDatos->hide();
    Grid_MatrizDatos = Make<QTableWidget>(Panel_MatrizDatos, "Grid_MatrizDatos");
    Grid_MatrizDatos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_MatrizDatos->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid_MatrizDatos->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid_MatrizDatos->verticalHeader()->hide();
    Grid_MatrizDatos->verticalHeader()->setDefaultSectionSize(21);
    Grid_MatrizDatos->horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    Grid_MatrizDatos->horizontalHeader()->setMinimumHeight(3 * 15);
    Panel_MatrizDatos->hide();

    connect(Btn_AplicLumo_Editar2, &QToolButton::clicked, this, &TForm_Lumo::Btn_AplicLumo_Editar2Click);
    connect(Btn_AplicLumo_Buscar2, &QToolButton::clicked, this, &TForm_Lumo::Btn_AplicLumo_Buscar2Click);
    connect(FCB_Bus_MostrarTodos, &QRadioButton::clicked, this, &TForm_Lumo::FCB_Bus_MostrarTodosMouseUp);
    connect(FCB_Bus_Texto, &QRadioButton::clicked, this, &TForm_Lumo::FCB_Bus_TextoMouseUp);
    connect(FCB_Bus_Variables, &QRadioButton::clicked, this, &TForm_Lumo::FCB_Bus_VariablesMouseUp);
    connect(FCB_Bus_MatrizDatos, &QRadioButton::clicked, this, &TForm_Lumo::FCB_Bus_MatrizDatosMouseUp);
    connect(BitBtnInicioBusqueda, &QToolButton::clicked, this, &TForm_Lumo::BitBtnInicioBusquedaClick);
    BitBtnInicioBusqueda->setToolTip(LangText[8564]);
    // Edit_BuscarTextoKeyPress adds the typed text to the list itself, sorted and without
    // duplicates, so the combo must not insert it on its own as well.
    Edit_BuscarTexto->setInsertPolicy(QComboBox::NoInsert);
    // The keys reach the box itself, which hands them to its line edit
    // directly (past any filter of the line edit's own).
    OnEvent(Edit_BuscarTexto, QEvent::KeyRelease, [this](QEvent *) {
        // The search runs on the release, when the character of the pressed key is already in the
        // text.
        Edit_BuscarTextoKeyUp();
        return false;
    });
    OnEvent(Edit_BuscarTexto, QEvent::KeyPress, [this](QEvent *e) {
        Edit_BuscarTextoKeyPress(static_cast<QKeyEvent *>(e)->key());
        return false;
    });
    OnFocusEnter(Edit_BuscarTexto, [this] { Edit_BuscarTextoEnter(); });
    OnFocusExit(Edit_BuscarTexto, [this](QWidget *) { ModalBoxOpen = 0; });
    connect(Btn_MostrarTodos, &QToolButton::clicked, this, &TForm_Lumo::Btn_MostrarTodosClick);
    connect(FCB_FiltrosChecks, &QCheckBox::clicked, this, &TForm_Lumo::FCB_FiltrosChecksClick);
    for (QToolButton *b : {Btn_FiltroRojo, Btn_FiltroNaranja, Btn_FiltroVerde})
        connect(b, &QToolButton::clicked, this, &TForm_Lumo::Btn_FiltroRojoClick);
    OnEventDo(Panel_TipoBusqueda, QEvent::Resize, [this] { Panel_TipoBusquedaResize(); });
    OnEventDo(PanelTB2, QEvent::Resize, [this] {
        FCB_Bus_MatrizDatos->move(PanelTB2->width() - FCB_Bus_MatrizDatos->width() - FCB_Bus_MostrarTodos->x(),
                                  FCB_Bus_MatrizDatos->y());
    });
    OnEventDo(PanelVariables, QEvent::Resize, [this] { FlatPanelVariables_G1Resize(); });
    OnEvent(PanelTituloPartido, QEvent::MouseButtonRelease, [this](QEvent *) {
        PanelTituloPartidoClick();
        return false;
    });

    connect(Grid_MatrizDatos, &QTableWidget::cellClicked, this, &TForm_Lumo::Grid_MatrizDatosClick);
    connect(BtnCerrarVentanaMatriz, &QToolButton::clicked, this, &TForm_Lumo::BtnCerrarVentanaMatrizClick);
    connect(Btn_MasMatrizDatos, &QToolButton::clicked, this, &TForm_Lumo::Btn_MasMatrizDatosClick);
    connect(Btn_MenosMatrizDatos, &QToolButton::clicked, this, &TForm_Lumo::Btn_MenosMatrizDatosClick);
    OnEventDo(Panel_MatrizDatos, QEvent::Resize, [this] { Panel_MatrizDatosResize(); });
    OnEventDo(Btn_MatrizDatos, QEvent::Resize, [this] {
        BtnCerrarVentanaMatriz->move(Btn_MatrizDatos->width() - BtnCerrarVentanaMatriz->width(), 0);
    });

    // Variable picks: a release in a group's tree in search mode.
    for (int g = 0; g < 5; ++g) {
        // Mouse events of an item view arrive at its viewport, so the hook goes there. The tree is
        // captured by value because the variable ends with each turn of the loop. The mode is
        // tested at each release, since the hook stays in place when the user goes back to
        // editing.
        TrcTreeView *tree = VariableTree(g);
        OnEvent(tree->viewport(), QEvent::MouseButtonRelease, [this, tree](QEvent *e) {
            if (TagOf(Panel_Menu_Lumo) == 1)
                TreeViewVariables_G1MouseUp(tree, static_cast<QMouseEvent *>(e)->modifiers());
            return false;
        });
    }
}

// ---------------------------------------------------------------- modes

void TForm_Lumo::PlaceModeMarker(QToolButton *mode)
{
    // The marker is a bar 3 pixels high that leaves one pixel of the button free beneath it. For a
    // button at y 10 with height 40 it starts at 46 and covers rows 46 to 48, while the button
    // ends at row 49.
    Modo_Selecc->setGeometry(mode->x(), mode->y() + mode->height() - 3 - 1, mode->width(), 3);
    Modo_Selecc->show();
    Modo_Selecc->raise();
}

// Remembers the two indexes into LangText rather than the strings, so that ApplyStateTexts can
// read the texts again from the table later on.
void TForm_Lumo::SetModeTitle(int text, int header)
{
    ModeTitleText = text;
    ModeHeaderText = header;
    Label_PanelTop_Lumo_02->setText(LangText[text]);
    Label_PanelTop_Lumo_01->setText(LangText[text]);
    Panel2_Menu_Lumo->setText(LangText[header]);
    LayoutPanelInsides();
}

// Writes the texts that depend on the window's state again. A ModeTitleText of 0 means that no
// mode has set its title, and the neutral texts are shown, so 0 cannot serve as a mode's title
// index. The two subject hints are neighbours in LangText, the second one at SubjectHintText + 1.
void TForm_Lumo::ApplyStateTexts()
{
    if (ModeTitleText) {
        SetModeTitle(ModeTitleText, ModeHeaderText);
    } else {
        Label_PanelTop_Lumo_02->setText(LangText[8500]);
        Label_PanelTop_Lumo_01->setText(LangText[8500]);
        Panel2_Menu_Lumo->setText(LangText[351]);
    }
    BtnSujetos2_01->setToolTip(LangText[SubjectHintText]);
    BtnSujetos2_02->setToolTip(LangText[SubjectHintText + 1]);
    UpdateMatchTitle();
}

// Goes back to tagging. The tag of Panel_Menu_Lumo is set to 0 near the start because
// PaintSearchMarks, TreePickNode and the filter handlers test it: from then on no search marks are
// painted and a click in a tree is no longer a filter pick.
void TForm_Lumo::Btn_AplicLumo_Editar2Click()
{
    std::optional<RedrawLockGuard> lock;
    LockIfFree(lock, 66, this);
    SetTag(Panel_Menu_Lumo, 0);
    Panel_MatrizDatos->hide();
    // A radio button set from code does not emit clicked, so FCB_Bus_MostrarTodosMouseUp does not
    // run. The tag it would set is therefore written on the next line.
    FCB_Bus_MostrarTodos->setChecked(true);
    SetTag(PanelTB2, -1);
    PlaceModeMarker(Btn_AplicLumo_Editar2);
    // The full register comes back when a search showed its result.
    if (Panel_TipoBusqueda->height() > 0)
        BuildEventTree(TreeView_Eventos);
    TrimWorkingSet();
    SetModeTitle(151, 702);

    ArrangeWorkspace(0);
    PanelInsertEvent->show();
    PanelInsertEvent->raise();
    PanelPartido->raise();
    PanelCronograma->hide();
    Btn_Config->hide();
    Btn_InserVoz->hide();
    SetTag(PanelTituloPartido, 0);
    // These buttons are looked up by object name, and one that does not exist is passed over.
    // Btn_AplicLumo_Buscar2Click disables the same two.
    for (const char *name : {"BtnFotoPartido", "ButtonRepeticion"})
        if (auto *b = findChild<QWidget *>(QLatin1String(name)))
            b->setEnabled(true);
    Btn_MostrarTodos->hide();
    Btn_TeclasRapidas->show();
    if (auto *exportPanel = findChild<QWidget *>(QStringLiteral("PanelExportar")))
        exportPanel->hide();

    ResetTreeHighlights(1, 1);
    Destacar_EquipoJugador_Seleccionado();
    RefreshEventPanel();
    ShowSelectedComment();
}

// Enters the search mode. The tag 1 on Panel_Menu_Lumo comes first, since the timeline marks, the
// tree picks and the colour filters work only while it is set. No search runs here: the user
// starts one with a search type, a pick or a key.
void TForm_Lumo::Btn_AplicLumo_Buscar2Click()
{
    std::optional<RedrawLockGuard> lock;
    LockIfFree(lock, 67, this);
    SetTag(Panel_Menu_Lumo, 1);
    PlaceModeMarker(Btn_AplicLumo_Buscar2);
    TrimWorkingSet();
    SetModeTitle(152, 703);

    PanelPartido->raise();
    // The casts give the list one element type, which a braced list in a for loop needs. A control
    // that was not created is null and is skipped.
    for (QWidget *w : {static_cast<QWidget *>(BtnMOVIL_Equipos), static_cast<QWidget *>(BtnMOVIL_Variables),
                       static_cast<QWidget *>(Btn_Config), static_cast<QWidget *>(Btn_InserVoz)})
        if (w)
            w->hide();
    SetTag(PanelTituloPartido, 0);
    for (const char *name : {"BtnFotoPartido", "ButtonRepeticion"})
        if (auto *b = findChild<QWidget *>(QLatin1String(name)))
            b->setEnabled(false);

    // The layouts beside a report only while one is shown.
    const bool beside = ReportWindowVisible() && (WorkspaceLayout == 8 || WorkspaceLayout == 9);
    ArrangeWorkspace(beside ? WorkspaceLayout : 0);
    // The timeline is brought up only when no report is visible. PaintSearchMarks tests the
    // visibility of this panel, so without it no marks are painted.
    if (!ReportWindowVisible()) {
        PanelCronograma->show();
        PanelCronograma->raise();
        PanelCronogramaResize();
    }
    PanelInsertEvent->hide();
    Destacar_EquipoJugador_Seleccionado();
    FlatPanelVariables_G1Resize();
    Btn_MostrarTodos->show();
    Btn_MostrarTodos->raise();

    UpdateTimelinePositionMarker(1);
    DrawPeriodGraph(1, ImageCronograma1, CurrentPlayer);
    // ShowSearchResult copies the branch of each hit from this tree and drops hits it does not
    // find there, so the tree has to be filled before the first search.
    BuildEventTree(TreeView_EventosBusqueda);

    // No hot keys and no picks while searching.
    if (Btn_TeclasRapidas->isChecked()) {
        // setChecked does not emit clicked, so the handler is called by hand to let the rest of
        // the window follow the button.
        Btn_TeclasRapidas->setChecked(false);
        Btn_TeclasRapidasClick();
    }
    ResetTreeHighlights(0, 0);
    Btn_TeclasRapidas->hide();
    UpdatePlayAllButton(-1);
    ShowSelectedComment();
}

// Shows how many events can be played one after another. A negative argument means no search
// result: the events under the match roots are counted, so two matches with 3 and 4 events give 7
// in both the caption and the tag. After a search the caption shows FoundSequenceCount and the tag
// keeps the number matched, and the two may differ. With 0 matched the caption turns grey and
// shows 0.
void TForm_Lumo::UpdatePlayAllButton(int matched)
{
    int n = FoundSequenceCount;
    if (matched < 0) {
        // The top-level events shown: the match roots' children.
        n = 0;
        const RichTreeModel *items = TreeView_Eventos->Items();
        for (int m = 0; m < items->TopLevelCount(); ++m)
            n += items->TopLevel(m)->Count();
        matched = n;
    }
    const bool none = matched == 0;
    SetFontColour(BtnJugadaxJugada, none ? kUnfoundGrey : QColor(Qt::black));
    BtnJugadaxJugada->setText(LangText[713] + QString::number(none ? 0 : n));
    SetTag(BtnJugadaxJugada, none ? 0 : matched);
}

void TForm_Lumo::FlatPanelVariables_G1Resize()
{
    // The button is made in CreateSearchControls, and a call before that has nothing to place. In
    // a panel 200 high the button lies at y 178, across the whole width.
    if (!Btn_MostrarTodos)
        return;
    const int height = 22;
    Btn_MostrarTodos->setGeometry(0, PanelVariables->height() - height, PanelVariables->width(), height);
    Btn_MostrarTodos->raise();
}

// ---------------------------------------------------------------- search types

void TForm_Lumo::ArrangeBesideReport(int eighths, int layout)
{
    // A layout that already stands is left alone, so clicking the same search type again does not
    // resize the two windows.
    if (!ReportWindowVisible() || WorkspaceLayout == layout || !MainWindow() || !Form_Informe1)
        return;
    const QRect main = MainWindowWidget()->geometry();
    // The report takes the given eighths of the main window and the analysis the rest, overlapping
    // it by one pixel. With a main window 1600 wide and both windows starting at x 0, 6 eighths
    // make the report 1200 wide, left is 1199 and the analysis gets 401.
    Form_Informe1->resize(main.width() * eighths / 8, Form_Informe1->height());
    const int left = Form_Informe1->x() + Form_Informe1->width() - 1;
    setGeometry(left, main.y(), qMax(0, main.x() + main.width() - left), main.height());
    Panel_HourGlass->show();
    Panel_HourGlass->raise();
    // repaint draws at once. A mere update would wait for the event loop, and the hourglass would
    // appear only after ArrangeWorkspace had finished.
    Panel_HourGlass->repaint();
    ArrangeWorkspace(layout);
}

// Shows the whole register again. Also called when the matrix opens and closes, so callers that
// want another search type must set their radio button and the tag of PanelTB2 after this call.
void TForm_Lumo::FCB_Bus_MostrarTodosMouseUp()
{
    BusyCursor busy;
    SetTag(PanelTB2, -1);
    // The rebuild replaces the nodes, so the selection is remembered by its data number and looked
    // up again afterwards. The old pointer must not be used after BuildEventTree.
    RichTreeNode *selected = TreeView_Eventos->Selected();
    const qint64 data = selected ? selected->Data() : 0;
    BuildEventTree(TreeView_Eventos);
    if (RichTreeNode *again = TreeView_Eventos->Items()->FindByData(data))
        TreeView_Eventos->SetSelected(again);
    DrawPeriodGraph(1, ImageCronograma1, CurrentPlayer);
    ResetTreeHighlights(0, 0);
    LayoutSearchPanel(-1);
    Edit_BuscarTexto->setEditText(QString());
    // Unless FCB_Bus_Texto is checked, this call only sets the tag of Panel_TipoBusqueda to 1 and
    // returns, so the full tree built above stays.
    RunEventSearch(1);
    Edit_BuscarTexto->hide();
    BitBtnInicioBusqueda->hide();
    ArrangeBesideReport(6, 8);
    UpdatePlayAllButton(-1);
}

void TForm_Lumo::FCB_Bus_TextoMouseUp()
{
    BusyCursor busy;
    std::optional<RedrawLockGuard> lock;
    LockIfFree(lock, 210, this);
    SetTag(PanelTB2, 0);
    // Makes the search look beyond the comments: ShowEventsFound sets commentsOnly when this
    // option is 1.
    Program().SearchCommentsOnlyOption = 0;
    LayoutSearchPanel(0);
    ResetTreeHighlights(0, 0);
    RunEventSearch(1);
    ArrangeBesideReport(6, 8);
}

// Starts the search by variables and picked players. The tag 1 is what lets TreePickNode accept
// clicks in the trees. The report gets 5 eighths here instead of 6, which leaves the analysis more
// room for the trees.
void TForm_Lumo::FCB_Bus_VariablesMouseUp()
{
    BusyCursor busy;
    SetTag(PanelTB2, 1);
    ResetTreeHighlights(0, 0);
    LayoutSearchPanel(1);
    RunEventSearch(0);
    ArrangeBesideReport(5, 9);
}

void TForm_Lumo::BitBtnInicioBusquedaClick()
{
    RunEventSearch(1);
}

void TForm_Lumo::Edit_BuscarTextoKeyUp()
{
    // The search is repeated at each key release. When the text search is not the chosen type,
    // RunEventSearch returns without touching the tree.
    BitBtnInicioBusquedaClick();
    if (!Edit_BuscarTexto->currentText().isEmpty()) {
        Edit_BuscarTexto->show();
        BitBtnInicioBusqueda->show();
    }
}

void TForm_Lumo::Edit_BuscarTextoKeyPress(int key)
{
    if (WorkArea != 11)
        ActivateWorkArea(11);
    // Enter adds the text to the list of earlier searches, and only while the text search is
    // chosen. The search itself has no need of Enter, since it follows the key releases.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !FCB_Bus_Texto->isChecked())
        return;
    const QString text = Edit_BuscarTexto->currentText();
    if (text.isEmpty())
        return;
    QStringList items;
    for (int i = 0; i < Edit_BuscarTexto->count(); ++i)
        items << Edit_BuscarTexto->itemText(i);
    // The comparison is case-sensitive while the sort below is not, so "Gol" and "gol" are both
    // kept and end up next to each other.
    if (items.contains(text))
        return;
    items << text;
    items.sort(Qt::CaseInsensitive);
    // Clearing and refilling the box changes its current text and would send signals for each
    // step. They are held back until the typed text has been put back.
    Edit_BuscarTexto->blockSignals(true);
    Edit_BuscarTexto->clear();
    Edit_BuscarTexto->addItems(items);
    Edit_BuscarTexto->setEditText(text);
    Edit_BuscarTexto->blockSignals(false);
}

void TForm_Lumo::Edit_BuscarTextoEnter()
{
    if (Edit_BuscarTexto->isVisible())
        Edit_BuscarTexto->setFocus();
    // While the box has the focus this flag keeps Timer_GuardarTimer from saving in the middle of
    // typing. The focus-exit hook in CreateSearchControls sets it back to 0.
    ModalBoxOpen = 1;
    FCB_Bus_Texto->setChecked(true);
}

void TForm_Lumo::Btn_MostrarTodosClick()
{
    if (TagOf(Panel_Menu_Lumo) != 1)
        return;
    // Picking all variables makes sense only for the variables search; with another type the user
    // gets a message instead. The trees are changed before the search because SearchVariableKeys
    // reads the picks from their images.
    if (TagOf(PanelTB2) == 1) {
        ResetTreeHighlights(-1, 1);
        RunEventSearch(0);
        return;
    }
    ModalBoxScope modal(this);
    QApplication::beep();
    ShowMessage(MsgIcon::Information,
                LangText[8565],
                LangText[1004]);
}

bool TForm_Lumo::AnyColourFilterDown() const
{
    return Btn_FiltroRojo->isChecked() || Btn_FiltroNaranja->isChecked() || Btn_FiltroVerde->isChecked();
}

void TForm_Lumo::FCB_FiltrosChecksClick()
{
    // The box cannot stay checked with no colour chosen: it is switched off again and the result
    // shown is left as it is.
    if (!AnyColourFilterDown()) {
        FCB_FiltrosChecks->setChecked(false);
        return;
    }
    // RunEventSearch stores its kind in this tag, so the same kind of search is run again, now
    // with the changed filter.
    if (TagOf(Panel_Menu_Lumo) == 1)
        RunEventSearch(TagOf(Panel_TipoBusqueda));
}

void TForm_Lumo::Btn_FiltroRojoClick()
{
    // The box follows the three colour buttons, which share this handler. Setting it from code
    // does not emit clicked, so FCB_FiltrosChecksClick does not start a second search.
    FCB_FiltrosChecks->setChecked(AnyColourFilterDown());
    if (TagOf(Panel_Menu_Lumo) == 1)
        RunEventSearch(TagOf(Panel_TipoBusqueda));
}

void TForm_Lumo::Panel_TipoBusquedaResize()
{
    // During a panel drag the contents are not laid out at each step.
    if (RedrawLockOwner() == RedrawLockGuard::kPanelDrag)
        return;
    Panel_Variables_GX->resize(Panel_TipoBusqueda->width(), Panel_Variables_GX->height());
    // The order counts: the panel gets its width first, the search button is placed from the
    // panel's right edge, and the text box then fills the space up to the button. With a panel 300
    // wide, a button 24 wide and a box at x 8, the button goes to 272 and the box becomes 262
    // wide. The box never gets narrower than 40.
    PanelTB2->resize(qMax(0, Panel_TipoBusqueda->width() - 2 * PanelTB2->x()), PanelTB2->height());
    BtnJugadaxJugada->resize(PanelTB2->width(), BtnJugadaxJugada->height());
    BitBtnInicioBusqueda->setGeometry(PanelTB2->width() - BitBtnInicioBusqueda->width() - 4, Edit_BuscarTexto->y(),
                                      BitBtnInicioBusqueda->width(), Edit_BuscarTexto->height());
    Edit_BuscarTexto->resize(qMax(40, BitBtnInicioBusqueda->x() - Edit_BuscarTexto->x() - 2),
                             Edit_BuscarTexto->height());
}

void TForm_Lumo::PanelTituloPartidoClick()
{
    VG_Partido0->show();
    VG_Partido0->raise();
}

// ---------------------------------------------------------------- the search

QStringList TForm_Lumo::SearchSubjectKeys(int kind) const
{
    // Gives the subjects the search is limited to: the picked teams and players for kinds 0 and 2,
    // the matches of the chosen matrix column for kind 4. For the text search the list stays
    // empty.
    QStringList keys;
    if (kind == 0 || kind == 2) {
        const TrcTreeView *trees[] = {TreeView_Equipo1, TreeView_Equipo2};
        for (int side = 0; side < 2; ++side) {
            const RichTreeNode *root = trees[side]->Items()->GetFirstNode();
            if (!root)
                continue;
            // Image 10 on the root marks a team not picked as a whole, and image 153 marks a
            // player not picked. TreeView_Equipo1MouseUp writes these images, so a change to the
            // numbers must be made in both places.
            TeamPick team{root->Text(), TeamShortNames[side], root->ImageIndex() != 10, {}};
            for (const RichTreeNode *n = root->GetNext(); n; n = n->GetNext())
                if (n->ImageIndex() != 153)
                    team.players << n->Text();
            keys << TeamSubjectKeys(team);
        }
        if (kind == 2)
            keys << LangText[2504];
    } else if (kind == 4 && Form_Datos) {
        const int c = Grid_MatrizDatos->currentColumn(), columns = Grid_MatrizDatos->columnCount();
        const QVector<int> open = OpenMatchRows(Form_Datos->HG_ListaMultiPartidos);
        // Column 0 holds the labels and column c the open match c - 1. With more than two columns
        // the last one stands for all open matches together. With three open matches and a total
        // there are 5 columns: column 2 gives the second match and column 4 all three. With two
        // columns, column 1 is simply the one match.
        if (c >= 1 && columns > 2 && c == columns - 1) {
            for (int m = 0; m < open.size(); ++m)
                keys << MatchKey(Form_Datos->HG_ListaMultiPartidos, open[m]);
        } else if (c >= 1) {
            // value gives -1 for a column that has no match, where indexing would read outside the
            // list.
            keys << MatchKey(Form_Datos->HG_ListaMultiPartidos, open.value(c - 1, -1));
        }
    }
    keys.removeAll(QString());
    return SortedKeys(keys);
}

QStringList TForm_Lumo::SearchVariableKeys(int kind)
{
    // Kind 2 does not look at the trees: the tooltip of the variables button, closed with a
    // semicolon, is the one key.
    if (kind == 2)
        return {FCB_Bus_Variables->toolTip() + u';'};
    QVector<VariablePick> picks;
    // With tag 0 every node counts, picked or not. Otherwise nodes showing image 29, the unpicked
    // mark, are left out. The paths are also gathered in SearchVariablePaths, which RunEventSearch
    // empties beforehand; without that they would pile up from search to search.
    const bool every = TagOf(PanelTB2) == 0;
    for (int g = 0; g < 5; ++g) {
        EachNode(VariableTree(g), [&](RichTreeNode *node) {
            if (!every && node->ImageIndex() == 29)
                return;
            const QString path = VariableNodePath(node);
            SearchVariablePaths << path;
            picks.append({path, node->HasChildren()});
        });
    }
    return VariableSearchKeys(picks);
}

// The gate that searches pass through. The kind is stored before any return, so the colour filters
// can repeat it later. Kind 1 needs the text button checked, kinds 0 and 2 the variables button,
// and kind 4, a matrix cell, needs neither; any other kind ends here. A call that does not fit the
// chosen button leaves the tree as it was.
void TForm_Lumo::RunEventSearch(int kind)
{
    SetTag(Panel_TipoBusqueda, kind);
    if (!Form_Datos)
        return;
    const QRadioButton *needed = kind == 1 ? FCB_Bus_Texto : (kind == 0 || kind == 2) ? FCB_Bus_Variables : nullptr;
    if (kind != 4 && (!needed || !needed->isChecked()))
        return;
    SearchVariablePaths.clear();
    FoundSequenceCount = 0;
    const QString text = Edit_BuscarTexto->currentText();
    // A refused text is cleared after the message and the method returns before the tree is
    // rebuilt. The inner braces end the modal scope before the focus goes back to the box.
    if (kind == 1 && SearchTextRefused(text)) {
        QApplication::beep();
        {
            ModalBoxScope modal(this);
            ShowMessage(MsgIcon::Warning, LangText[8566], LangText[1004]);
        }
        Edit_BuscarTexto->setEditText(QString());
        if (Edit_BuscarTexto->isVisible())
            Edit_BuscarTexto->setFocus();
        return;
    }

    BusyCursor busy;
    ShowEventsFound(kind, text);
    // Once the tree stands again: the event panel and the line over the
    // video show what the search selected (while the tree is rebuilt they
    // follow no selection).
    RefreshEventPanel();
}

// Builds the query, runs it and shows the result. Form_Datos must not be null, which
// RunEventSearch has checked.
void TForm_Lumo::ShowEventsFound(int kind, const QString &text)
{
    TreeView_Eventos->BeginUpdate();
    TreeRebuilding = true;
    // The destructor ends the rebuilding state however the method is left. The object stands
    // outside the try block, so it also covers the case where an exception is caught and logged.
    struct Resume {
        TForm_Lumo *w;
        ~Resume()
        {
            w->TreeRebuilding = false;
            w->TreeView_Eventos->EndUpdate();
            w->TreeView_Eventos->viewport()->update();
        }
    } resume{this};
    try {
        const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
        SearchQuery query;
        query.kind = kind;
        query.subjectKeys = SearchSubjectKeys(kind);
        if (kind == 1) {
            query.text = text;
            query.commentsOnly = Program().SearchCommentsOnlyOption == 1;
        } else if (kind == 4) {
            // View row r is grid row r + 1, whose key is line r.
            query.matrixKey = Memo_Matriz.value(Grid_MatrizDatos->currentRow());
            // A matrix key that begins with a space turns the title red, any other key grey. A
            // current row of -1 gives an empty key, and so grey.
            SetFontColour(Btn_MatrizDatos, query.matrixKey.startsWith(u' ') ? QColor(Qt::red) : QColor(Qt::gray));
        } else {
            query.variableKeys = SearchVariableKeys(kind);
        }
        // The colour buttons count only while the filter box is checked; otherwise the query keeps
        // its own defaults for the three colours.
        if (FCB_FiltrosChecks->isChecked()) {
            query.red = Btn_FiltroRojo->isChecked();
            query.orange = Btn_FiltroNaranja->isChecked();
            query.green = Btn_FiltroVerde->isChecked();
        }
        const SearchResult found = FindEvents(HyperGrid_Eventos, matches, query);
        // ShowSearchResult has to come before UpdatePlayAllButton, because it counts
        // FoundSequenceCount, which that method puts into the caption.
        ShowSearchResult(found.rows);
        DrawSearchMarks(found.rows);
        UpdatePlayAllButton(found.matched);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: BUSQ5108 ") + QString::fromLocal8Bit(e.what()));
    }
}

// Rebuilds TreeView_Eventos with a root for each open match and copies of the found events beneath
// it, then selects the first hit of the current match. Matches without hits keep their empty root.
void TForm_Lumo::ShowSearchResult(const QVector<int> &rows)
{
    const TextTable &grid = HyperGrid_Eventos;
    const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    RichTreeModel *items = TreeView_Eventos->Items();
    const EventRegister reg = MakeRegister();
    items->Clear();
    // Clearing the tree leaves the stored root pointers stale, so they are reset together with it.
    // There is room for match rows 0 to 100; a later row still gets its root in the tree but no
    // entry here.
    MatchRootNodes.fill(nullptr, 101);
    const QVector<int> open = OpenMatchRows(matches);
    // The first event found in the match shown: a search never changes the
    // match that the next tag goes to.
    RichTreeNode *firstFound = nullptr;
    for (int m : open) {
        RichTreeNode *root = reg.AddMatchRoot(*items, m);
        if (m == CurrentMatchRow())
            root->SetStateIndex(kCurrentMatchRootState);
        if (m < MatchRootNodes.size())
            MatchRootNodes[m] = root;
        const QString ref = matches.Cell(0, m);
        for (int row : rows) {
            const qint64 key = CellNumber(grid, Key, row);
            if (key <= 0 || grid.Cell(Match, row) != ref)
                continue;
            const RichTreeNode *source = TreeView_EventosBusqueda->Items()->FindByData(key, 1, 1);
            if (!source)
                continue;
            // Counts the branches really copied. A hit that is missing from the search tree, or
            // that belongs to no open match, is not included, so this may be less than the number
            // matched.
            ++FoundSequenceCount;
            RichTreeNode *copy = items->CopyBranch(root, source);
            if (!firstFound && m == CurrentMatchRow())
                firstFound = copy;
        }
    }

    if (!firstFound) {
        // EventListEnd is the row after the last event, so no event is current any more. The root
        // of the current match is selected instead, even when other matches do have hits.
        HyperGrid_Eventos.SetCurrentRow(EventListEnd(grid));
        TreeView_Eventos->SetSelected(items->FindByData(CurrentMatchRef().toLongLong(), 0, 0));
        ShowSelectedComment();
        return;
    }
    TreeView_Eventos->SetSelected(firstFound);
    const int row = FindEventRow(grid, firstFound->Data());
    // Row 0 holds no event, so a result of 0 or less means not found and the current row stays.
    if (row > 0)
        HyperGrid_Eventos.SetCurrentRow(row);
    ShowSelectedComment();
    // An entry in a colour of its own is highlighted in grey, a black or uncoloured one in the
    // usual highlight colour. That colour is read from the window's palette, not the tree's, so
    // the grey of an earlier search does not stay. It is set for the inactive state too, so the
    // look holds when the focus goes elsewhere.
    const QColor selection = firstFound->FontColor() != QColor(Qt::black) && firstFound->FontColor().isValid()
                                 ? QColor(Qt::gray)
                                 : palette().color(QPalette::Active, QPalette::Highlight);
    QPalette p = TreeView_Eventos->palette();
    p.setColor(QPalette::Active, QPalette::Highlight, selection);
    p.setColor(QPalette::Inactive, QPalette::Highlight, selection);
    TreeView_Eventos->setPalette(p);
}

void TForm_Lumo::DrawSearchMarks(const QVector<int> &rows)
{
    // The marks belong to the result the tree shows, not to this drawing:
    // every later drawing of the timeline (a layout, a resize, the match
    // sheet's button, a match switch, a return from the report) puts them
    // back over its background.
    SearchMarkKeys.clear();
    // The marks are kept by event key, not by row number, so they still fit when rows move in the
    // register. Rows without a positive key are left out.
    for (int row : rows)
        if (const qint64 key = CellNumber(HyperGrid_Eventos, Key, row); key > 0)
            SearchMarkKeys.insert(key);
    DrawPeriodGraph(1, ImageCronograma1, CurrentPlayer);
}

void TForm_Lumo::PaintSearchMarks()
{
    // Nothing is painted outside the search mode, without a player or while the timeline is
    // hidden. The keys stay stored, so a later drawing can still bring the marks back.
    if (SearchMarkKeys.isEmpty() || !CurrentPlayer || !MainWindow() || TagOf(Panel_Menu_Lumo) != 1
        || !PanelCronograma->isVisible())
        return;
    const qint64 count = CurrentPlayer->PlayerFrameCount();
    // The label's picture is copied, painted on and set again at the end. The frame count is the
    // divisor below, hence the test for less than 1.
    QPixmap picture = ImageCronograma1->pixmap();
    if (count < 1 || picture.isNull())
        return;
    const TextTable &grid = HyperGrid_Eventos;
    const QString ref = CurrentMatchRef();
    const SheetTeams teams = CurrentSheetTeams();
    const int width = ImageCronograma1->width(), height = picture.height();
    const int lineBottom = PanelCronograma1->height() - 1;
    QPainter painter(&picture);
    for (int row = 1; row < EventListEnd(grid); ++row) {
        if (!SearchMarkKeys.contains(CellNumber(grid, Key, row)))
            continue;
        bool nested = false;
        // A number in the parent column marks an event nested in another one. Such events get no
        // mark of their own, and neither do events of other matches.
        grid.Cell(Parent, row).toInt(&nested);
        if (nested || grid.Cell(Match, row) != ref)
            continue;
        qint64 start = CellNumber(grid, Start, row, 1);
        // Turns the start frame into a place on the timeline. Frame 4500 of 90000 is 5 percent,
        // which on a timeline 800 wide gives x 40.
        const int x = int(std::nearbyint(double(start) * 100.0 / double(count) * width / 100.0));
        bool numeric = false;
        int iconIndex = grid.Cell(SelectedImage, row).toInt(&numeric);
        if (!numeric)
            iconIndex = 17;
        const QPixmap icon = Pictures().ImageList_Eventos.Get(iconIndex);
        // The team by the team part of the subject, named exactly.
        const int team = SheetEntryTeam(EventSubjectAndPath(grid, row).subject, teams);
        const QColor colour = team == 2 ? TeamColors[1] : team == 1 ? TeamColors[0] : QColor(Qt::black);
        // Each team has its own height: team 1 near the top, team 2 near the bottom, and events of
        // neither in the middle. With icons 16 high in a picture 100 high the icons start at 18,
        // 66 and 42.
        const int iconTop = team == 1   ? icon.height() + 2
                            : team == 2 ? height - 2 * icon.height() - 2
                                        : (height - icon.height()) / 2;
        const int left = x - icon.width() / 2;
        painter.setBrush(Qt::NoBrush);
        // A light team colour (a white kit) would vanish on the white
        // timeline: its line and frame stand on a dark edge.
        if (IsLightColor(colour)) {
            // The dark edge is drawn first and 3 pixels wide, so that the thin line and frame in
            // the team colour, drawn afterwards, leave it visible on both sides.
            painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 3));
            painter.drawLine(x, 0, x, lineBottom);
            painter.drawRect(left - 2, iconTop - 2, icon.width() + 3, icon.height() + 3);
        }
        painter.setPen(colour);
        painter.drawLine(x, 0, x, lineBottom);
        painter.drawPixmap(left, iconTop, icon);
        // The frame runs just outside the icon: for an icon 16 wide starting at 32, which covers
        // 32 to 47, its sides lie at 31 and 48.
        painter.drawRect(left - 1, iconTop - 1, icon.width() + 1, icon.height() + 1);
    }
    // The painter must let go of the picture before it is handed to the label.
    painter.end();
    ImageCronograma1->setPixmap(picture);
}

void TForm_Lumo::ShowSelectedComment()
{
    // The box never keeps the comment of an event no longer selected: the
    // selected event's own, the match's for a match root, else nothing. It is
    // shown whenever the tree's choice is (a rebuild, a match loaded, a
    // click), and rewritten only when it differs, so a box being typed in
    // keeps its cursor.
    const RichTreeNode *node = TreeView_Eventos->Selected();
    QString comment;
    // Nodes below the roots are events and their data is the event key. A root carries the match
    // reference, and its comment is in column 15 of the match table.
    if (node && node->Level() > 0) {
        if (const int row = FindEventRow(HyperGrid_Eventos, node->Data()); row > 0)
            comment = HyperGrid_Eventos.Cell(Comment, row);
    } else if (node && Form_Datos) {
        const int matchRow = MatchRowOfRef(QString::number(node->Data()));
        if (matchRow >= 0)
            comment = Form_Datos->HG_ListaMultiPartidos.Cell(15, matchRow);
    }
    // The stored text is converted before it is compared, since the box holds the converted form.
    // Comparing the raw text would report a difference whenever the two forms differ.
    if (DollarTextToMemo(comment) != Memo_ComentarioEvento->toPlainText())
        DollarTextToMemo(comment, Memo_ComentarioEvento);
}

// ---------------------------------------------------------------- picks in the trees

RichTreeNode *TForm_Lumo::TreePickNode(TrcTreeView *tree)
{
    // Decides whether a click in a tree counts as a filter pick. Outside the search mode it is
    // ignored silently; with a search type other than variables the user is told and the selection
    // is taken back. The result may be null in the variables search too, when nothing is selected,
    // so callers have to test it.
    if (!tree || TagOf(Panel_Menu_Lumo) != 1)
        return nullptr;
    if (TagOf(PanelTB2) == 1)
        return tree->Selected();
    // Picks filter only the variables search.
    ResetTreeHighlights(0, 0);
    {
        ModalBoxScope modal(this);
        QApplication::beep();
        ShowMessage(MsgIcon::Information,
                    LangText[8567],
                    LangText[1004]);
    }
    tree->SetSelected(nullptr);
    tree->viewport()->update();
    return nullptr;
}

// Handles a click in either team tree: changes the picks, brings the team's root into line with
// its players and searches again. The picks must be complete before the search, which reads them
// from the images.
void TForm_Lumo::TreeView_Equipo1MouseUp(TrcTreeView *Sender, Qt::MouseButton, Qt::KeyboardModifiers Shift, int,
                                         int)
{
    RichTreeNode *node = TreePickNode(Sender);
    if (!node)
        return;
    {
        Sender->BeginUpdate();
        struct End {
            TrcTreeView *t;
            ~End() { t->EndUpdate(); }
        } end{Sender};
        // Only Ctrl by itself adds to the earlier picks. With no key, or with Ctrl and Shift
        // together, the picks are reset first and the click starts a new choice.
        if (Shift != Qt::ControlModifier) {
            ResetTreeHighlights(0, -1);
            Sender->SetSelected(node);
            for (TrcTreeView *t : {TreeView_Equipo1, TreeView_Equipo2})
                t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        RichTreeNode *root = node->Level() == 0 ? node : node->Parent();
        // A picked player shows his selected image. A player substituted off
        // or sent off from the bench has the unpicked mark itself for one, so
        // he shows the team's own selected image instead: picked like any
        // other, and counted so by the search.
        const int teamImage = Sender == TreeView_Equipo1 ? 154 : 155;
        const auto toggle = [teamImage](RichTreeNode *n, bool pick) {
            const int selected = n->SelectedIndex();
            n->SetImageIndex(!pick ? 153 : selected == 153 || selected < 0 ? teamImage : selected);
        };
        if (node->Level() == 0 && node->HasChildren()) {
            // The whole team: every player takes the change.
            bool allPicked = true;
            // The team is picked as a whole unless each player already was. With Ctrl held, a
            // click on a team with 15 of 18 players picked picks all 18, and a second such click
            // clears them all.
            for (int i = 0; i < node->Count(); ++i)
                allPicked = allPicked && node->Item(i)->ImageIndex() != 153;
            for (int i = 0; i < node->Count(); ++i)
                toggle(node->Item(i), !allPicked);
        } else if (node->Level() > 0) {
            toggle(node, node->ImageIndex() == 153);
        }
        // The root's image is worked out again from the players, whichever node was clicked. One
        // unpicked player is enough to give it image 10, which SearchSubjectKeys reads as the team
        // not being picked. A root without players gets 10 as well.
        bool all = root && root->HasChildren(), any = false;
        for (int i = 0; root && i < root->Count(); ++i) {
            const bool picked = root->Item(i)->ImageIndex() != 153;
            all = all && picked;
            any = any || picked;
        }
        if (root)
            root->SetImageIndex(all ? root->SelectedIndex() : 10);
        if (any || (root && !root->HasChildren())) {
            Sender->parentWidget()->raise();
            Sender->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
        // The pick is held by the images, so the tree's own selection is dropped. This block ends
        // before the search, which lets the tree redraw first.
        Sender->SetSelected(nullptr);
    }
    SetTag(PanelTB2, 1);
    FCB_Bus_Variables->setChecked(true);
    RunEventSearch(0);
}

void TForm_Lumo::TreeViewVariables_G1MouseUp(TrcTreeView *tree, Qt::KeyboardModifiers Shift)
{
    RichTreeNode *node = TreePickNode(tree);
    if (!node)
        return;
    try {
        {
            tree->BeginUpdate();
            struct End {
                TrcTreeView *t;
                ~End() { t->EndUpdate(); }
            } end{tree};
            if (Shift != Qt::ControlModifier) {
                ResetTreeHighlights(-1, 0);
                tree->SetSelected(node);
            }
            // The clicked node alone decides: its new state is given to its whole branch, whatever
            // each node had before. The branch is the run of following nodes at a deeper level.
            // After a node of level 1, nodes of levels 2, 3 and 2 are changed and the next one of
            // level 1 ends the loop.
            const bool pick = node->ImageIndex() == 29;
            node->SetImageIndex(pick ? node->SelectedIndex() : 29);
            const int level = node->Level();
            for (RichTreeNode *n = node->GetNext(); n && n->Level() > level; n = n->GetNext())
                n->SetImageIndex(pick ? n->SelectedIndex() : 29);
            tree->SetSelected(nullptr);
        }
        PanelBotonesVariables->show();
        // Looks only at the tree just clicked. The border of the button is black while that tree
        // has a pick and silver when it has none.
        bool any = false;
        EachNode(tree, [&](RichTreeNode *n) { any = any || n->ImageIndex() != 29; });
        Btn_MostrarTodos->setStyleSheet(QStringLiteral("QToolButton{border:1px solid %1;}")
                                            .arg(any ? QStringLiteral("black") : QStringLiteral("silver")));
        SetTag(PanelTB2, 1);
        FCB_Bus_Variables->setChecked(true);
        RunEventSearch(0);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: VARG6364 ") + QString::fromLocal8Bit(e.what()));
    }
}

// ---------------------------------------------------------------- matrix

void TForm_Lumo::BuildEventMatrix()
{
    BusyCursor busy;
    if (!Form_Datos)
        return;
    QVector<MatrixRow> rows;
    // Without variables in the table the rows come from the captions of the events in
    // TreeView_Eventos. The full tree must therefore stand before this is called, which is why
    // FCB_Bus_MatrizDatosMouseUp shows all events first.
    if (Form_Datos->HyperGrid_Lumo_Variables.Cell(0, 1).isEmpty()) {
        QStringList captions;
        EachNode(TreeView_Eventos, [&](RichTreeNode *n) {
            if (n->Level() == 1)
                captions << n->Text();
        });
        rows = MatrixCaptionRows(captions);
    } else {
        QVector<MatrixNode> nodes;
        for (int g = 0; g < 5; ++g)
            EachNode(VariableTree(g), [&](RichTreeNode *node) {
                nodes.append({VariableNodePath(node), node->Text(), node->Level()});
            });
        rows = MatrixVariableRows(nodes);
    }
    const TextTable &grid = HyperGrid_Eventos, &matches = Form_Datos->HG_ListaMultiPartidos;
    TextTable table;
    BuildEventMatrixTable(table, rows, grid, matches);

    // Holds one key per matrix row in the order of the rows. ShowEventsFound finds the key of a
    // clicked cell by its view row, so the order must stay the same as in the grid.
    Memo_Matriz.clear();
    for (const MatrixRow &r : rows)
        Memo_Matriz << r.key;
    Memo_MatrizTodosEventos.clear();
    Memo_MatrizEventosXPartido.clear();
    const int end = EventListEnd(grid);
    const QVector<int> open = OpenMatchRows(matches);
    // The second list gets only the lines of the last open match; with no match open the reference
    // is empty.
    const QString lastRef = open.isEmpty() ? QString() : matches.Cell(0, open.last());
    for (int row = 1; row < end; ++row) {
        const QString line = EventMatrixLine(grid, row, matches);
        Memo_MatrizTodosEventos << line;
        if (grid.Cell(Match, row) == lastRef)
            Memo_MatrizEventosXPartido << line;
    }

    Grid_MatrizDatos->clear();
    Grid_MatrizDatos->setColumnCount(table.ColCount());
    // Row 0 of the table holds the titles, which go into the header, so the grid has one row less.
    // An empty table gives 0 rows, not -1.
    Grid_MatrizDatos->setRowCount(qMax(0, table.RowCount() - 1));
    for (int c = 0; c < table.ColCount(); ++c) {
        // The grid takes ownership of the items set on it. The carriage returns in a title become
        // line breaks, and FitEventMatrixGrid measures the title line by line.
        auto *title = new QTableWidgetItem(QString(table.Cell(c, 0)).replace(u'\r', u'\n'));
        title->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignBottom : Qt::AlignHCenter | Qt::AlignBottom);
        Grid_MatrizDatos->setHorizontalHeaderItem(c, title);
        for (int r = 1; r < table.RowCount(); ++r) {
            auto *cell = new QTableWidgetItem(table.Cell(c, r));
            cell->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            Grid_MatrizDatos->setItem(r - 1, c, cell);
        }
    }
}

void TForm_Lumo::FCB_Bus_MatrizDatosMouseUp()
{
    BusyCursor busy;
    Panel_MatrizDatos->move(0, 0);
    Btn_MatrizDatos->resize(PanelEquipos->width(), Btn_MatrizDatos->height());
    Panel_MatrizDatos->resize(Panel_MatrizDatos->width(), Panel2Lumo->height());
    std::optional<RedrawLockGuard> lock;
    LockIfFree(lock, 288, this);
    // Showing all events rebuilds the tree the matrix may read, but it also sets the tag of
    // PanelTB2 to -1. The matrix button and the tag 2 are therefore set after it.
    FCB_Bus_MostrarTodosMouseUp();
    FCB_Bus_MatrizDatos->setChecked(true);
    SetTag(PanelTB2, 2);
    ResetTreeHighlights(0, 0);
    LayoutSearchPanel(2);
    BuildEventMatrix();
    // With at most one open match the narrow form is used; with more, the matrix opens wide,
    // beside the video.
    if (OpenMatchRows(Form_Datos->HG_ListaMultiPartidos).size() <= 1)
        Btn_MenosMatrizDatosClick();
    else
        Btn_MasMatrizDatosClick();
    // White behind black text hides the grid's selection until the user clicks a cell;
    // Grid_MatrizDatosClick then brings the highlight back.
    Grid_MatrizDatos->setStyleSheet(QStringLiteral("QTableWidget{selection-background-color:white; "
                                                   "selection-color:black;}"));
}

void TForm_Lumo::Grid_MatrizDatosClick(int row, int column)
{
    std::optional<RedrawLockGuard> lock;
    LockIfFree(lock, 321, this);
    Grid_MatrizDatos->setStyleSheet(QStringLiteral("QTableWidget{selection-background-color:palette(highlight); "
                                                   "selection-color:white;}"));
    // The view's rows start under the titles: grid row r is view row r - 1.
    if (row >= 0 && column >= 0) {
        // The search reads the current row for the key and the current column for the match, so
        // the cell has to be current before RunEventSearch is called.
        Grid_MatrizDatos->setCurrentCell(row, column);
        RunEventSearch(4);
    }
}

void TForm_Lumo::PlaceVideoInMatchPanel()
{
    PlaceVideoArea(0, TagOf(PanelMarcador_Ppal));
    PanelVideoPartido->show();
}

void TForm_Lumo::Btn_MasMatrizDatosClick()
{
    std::optional<RedrawLockGuard> lock;
    LockIfFree(lock, 368, this);
    // The wide form reaches to the right end of the timeline and is never narrower than the team
    // panel. With the timeline at x 300, 900 wide, and the matrix at x 0, it becomes 1200 wide.
    Panel_MatrizDatos->resize(qMax(PanelEquipos->width(), PanelCronograma->x() + PanelCronograma->width() -
                                                              Panel_MatrizDatos->x()),
                              Panel_MatrizDatos->height());
    Btn_MatrizDatos->resize(Panel_MatrizDatos->width(), Btn_MatrizDatos->height());
    // The video over the menu and the search panel, beside the matrix.
    PanelVideoPartido->setGeometry(QRect(Panel_Menu_Lumo->mapTo(PanelLumo, QPoint(0, 0)),
                                         QSize(Panel_Menu_Lumo->width(),
                                               Panel_Menu_Lumo->height() + Panel_TipoBusqueda->height())));
    PanelVideoPartido->show();
    PanelVideoPartido->raise();
    FitEventMatrixGrid();
}

void TForm_Lumo::Btn_MenosMatrizDatosClick()
{
    std::optional<RedrawLockGuard> lock;
    LockIfFree(lock, 369, this);
    Panel_MatrizDatos->resize(PanelEquipos->width(), Panel_MatrizDatos->height());
    Btn_MatrizDatos->resize(Panel_MatrizDatos->width(), Btn_MatrizDatos->height());
    PlaceVideoInMatchPanel();
    FitEventMatrixGrid();
}

void TForm_Lumo::BtnCerrarVentanaMatrizClick()
{
    std::optional<RedrawLockGuard> lock;
    LockIfFree(lock, 369, this);
    // The video goes back to its place before all events are shown again. The radio button is set
    // explicitly because this click came from the matrix title, not from that button.
    PlaceVideoInMatchPanel();
    FCB_Bus_MostrarTodosMouseUp();
    FCB_Bus_MostrarTodos->setChecked(true);
    Panel_MatrizDatos->hide();
}

void TForm_Lumo::Panel_MatrizDatosResize()
{
    // A panel wider than the team panel is in the wide form, so the button that narrows it comes
    // to the top; otherwise the one that widens it does.
    if (Panel_MatrizDatos->width() > PanelEquipos->width())
        Btn_MenosMatrizDatos->raise();
    else
        Btn_MasMatrizDatos->raise();
    LayoutPanelInsides();
    FitEventMatrixGrid();
}

void TForm_Lumo::FitEventMatrixGrid()
{
    const int panelW = Panel_MatrizDatos->width(), panelH = Panel_MatrizDatos->height();
    const int title = Btn_MatrizDatos->height();
    const int columns = Grid_MatrizDatos->columnCount();
    // Resizes can arrive before the matrix has been built, and then there is nothing to measure.
    if (columns == 0)
        return;
    // Measured in the grid's own font, so that no label or title is cut: the
    // labels' column as wide as its longest label, each count column as wide
    // as its widest title line and never narrower than 100.
    const QFontMetrics metrics(Grid_MatrizDatos->font());
    const QFontMetrics titles(Grid_MatrizDatos->horizontalHeader()->font());
    constexpr int kPadding = 16;
    int first = 0;
    for (int r = 0; r < Grid_MatrizDatos->rowCount(); ++r)
        if (const QTableWidgetItem *item = Grid_MatrizDatos->item(r, 0))
            first = qMax(first, metrics.horizontalAdvance(item->text()) + kPadding);
    if (const QTableWidgetItem *head = Grid_MatrizDatos->horizontalHeaderItem(0))
        first = qMax(first, titles.horizontalAdvance(head->text()) + kPadding);
    // The limit of two thirds of the panel is applied last and wins over the minimum of 60. In a
    // panel 300 wide a label of 250 is held to 200; in one 75 wide the column gets 50.
    first = qMin(qMax(60, first), panelW * 2 / 3);
    Grid_MatrizDatos->setColumnWidth(0, first);
    for (int c = 1; c < columns; ++c) {
        int width = 100;
        if (const QTableWidgetItem *head = Grid_MatrizDatos->horizontalHeaderItem(c))
            for (const QString &line : head->text().split(QRegularExpression(QStringLiteral("[\\r\\n]+"))))
                width = qMax(width, titles.horizontalAdvance(line) + kPadding);
        Grid_MatrizDatos->setColumnWidth(c, width);
    }
    // The whole grid when the panel has room for it, its scroll bars
    // counted in (the last row never lies under the horizontal one).
    QHeaderView *header = Grid_MatrizDatos->horizontalHeader();
    const int frame = 2 * Grid_MatrizDatos->frameWidth();
    const int scrollBar = Grid_MatrizDatos->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int contentW = frame;
    for (int c = 0; c < columns; ++c)
        contentW += Grid_MatrizDatos->columnWidth(c);
    int contentH = frame + qMax(header->sizeHint().height(), header->minimumHeight());
    for (int r = 0; r < Grid_MatrizDatos->rowCount(); ++r)
        contentH += Grid_MatrizDatos->rowHeight(r);
    const int roomW = qMax(0, panelW - 22), roomH = qMax(0, panelH - title - 24);
    // A grid too wide for the panel gets a horizontal scroll bar, whose height is added before the
    // height is compared with the room. With room for 378 by 300, a content of 500 by 200 and bars
    // of 16, the height becomes 216 and the width is cut to 378.
    const bool wide = contentW > roomW;
    int height = contentH + (wide ? scrollBar : 0);
    int width = contentW + (height > roomH ? scrollBar : 0);
    if (!wide && width > roomW)
        height += scrollBar;   // the vertical bar made it too wide
    width = qMin(width, roomW);
    height = qMin(height, roomH);
    // Centres the grid across the panel and in the space under the title, never above the title's
    // lower edge. In a panel 600 high with a title of 24, a grid 216 high starts at 300 + 12 - 108
    // = 204.
    Grid_MatrizDatos->setGeometry(qMax(0, (panelW - width) / 2), qMax(title, panelH / 2 + title / 2 - height / 2),
                                  width, height);
}
