/*
 * Builds the match analysis window: the constructor makes the timers and the event grid, then the
 * top bar and the work area with its panels, and only then connects signals and event filters,
 * because these need the widgets to exist. From there on a resize rearranges the panels and user
 * input reaches the handlers through signals or eventFilter. The match helpers all read one shared
 * table, Form_Datos->HG_ListaMultiPartidos, where a row is a match and column 0 its reference, and
 * they return a neutral result while Form_Datos is absent. Unsaved work is a mark in that same
 * table plus a list of rival files. ModalBoxScope raises a static flag for as long as a box is
 * open.
 */
#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"

#include "analysis/LumoEventGrid.h"

#include "analysis/Unit_LumoParts.h"
#include "platform/DeferredPlainText.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "platform/SafeNames.h"
#include "widgets/SharedPictures.h"
#include "teams/Unit_DATOS.h"

#include <QAction>
#include <QMouseEvent>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

using namespace LumoParts;

LazyWindow<TForm_Lumo> Form_Lumo;

namespace {
// Returns the timer stopped, so the caller decides whether it starts with the window. The parent
// owns it and deletes it.
QTimer *MakeTimer(QObject *parent, const char *name, int ms)
{
    auto *t = new QTimer(parent);
    t->setObjectName(QLatin1String(name));
    t->setInterval(ms);
    return t;
}

// A tree of the window: the event icons and the tree states of the main window.
TrcTreeView *MakeTree(QWidget *parent, const char *name)
{
    auto *tree = Make<TrcTreeView>(parent, name);
    tree->setFrameShape(QFrame::NoFrame);
    tree->SetImages(&Pictures().ImageList_Eventos);
    tree->SetStateImages(&Pictures().ImageList_StateTreeView);
    return tree;
}

// A child widget normally lets its parent's background show through, so setting the palette colour
// alone would change nothing visible; the auto-fill flag makes Qt paint it. The palette is copied
// and only its Window role replaced, which keeps the other colours.
void Fill(QWidget *w, const QColor &colour)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
}
} // namespace

// The order of the steps matters. CreateTopBar and CreateWorkspace fill the pointers that
// ConnectHandlers passes to connect and installEventFilter, and ArrangeWorkspace comes after the
// panels and controls have been made. A new control has to be created before the step that
// connects or arranges it.
TForm_Lumo::TForm_Lumo(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_Lumo"));
    // The title is never shown; it names the window for the checks of
    // whether this window is in front.
    setWindowTitle(QStringLiteral("Form_Lumo"));
    // The window is still hidden here, so Qt holds the resize event back until it is shown, and
    // resizeEvent does not run on panels that do not exist yet. The size is also the base for the
    // minimum sizes set further down.
    resize(1028, 592);

    // These three are only created here and stay stopped until other code starts them;
    // StopExitTimers stops exactly this group.
    Timer_Ir_Al_Frame = MakeTimer(this, "Timer_Ir_Al_Frame", 500);
    Timer_TiempoCompeticion = MakeTimer(this, "Timer_TiempoCompeticion", 5000);
    Timer_Scroll = MakeTimer(this, "Timer_Scroll", 50);
    // The autosave runs for the whole life of the window, shown or hidden.
    Timer_Guardar = MakeTimer(this, "Timer_Guardar", 30000);
    connect(Timer_Guardar, &QTimer::timeout, this, &TForm_Lumo::Timer_GuardarTimer);
    Timer_Guardar->start();

    HyperGrid_Eventos.setObjectName(QStringLiteral("HyperGrid_Eventos"));
    ResetEventGrid(HyperGrid_Eventos);
    EventColumns = EventColumnMap();
    // Makes 101 null entries, so indexes 0 to 100 can be read before any match has a root node.
    MatchRootNodes.fill(nullptr, 101);

    PanelLumo = MakePanel(this, "PanelLumo", kBackground, kBackground);
    CreateTopBar();
    CreateWorkspace();

    // Size limits from the designed client size.
    PanelPartido->setMinimumSize(width() / 6, height() / 6);
    // Integer division: from 592 pixels the minimum height is 98, and the match panel above gets
    // at least 171 by 98. The values are fixed now and do not follow later changes of the window's
    // size.
    PanelEquipos->setMinimumHeight(height() / 6);
    ConnectHandlers();
    ConnectEventEditing();
    CreateTaggingControls();
    CreateSubjectControls();
    CreateKeyboardControls();
    CreateHotKeyControls();
    CreateTrimBarControls();
    CreateSearchControls();
    CreateExportControls();
    CreateResizeRules();
    new EventGridPanel(this);
    ArrangeWorkspace(0);
    InstallWorkAreaTracking();
    CreatePanelDragHandlers();
    ResetWorkspaceAppearance();
}

// Child widgets and timers are deleted by the QWidget base destructor, which runs after this
// class's own members are gone. Code that runs while a child is being destroyed must therefore not
// use members such as HyperGrid_Eventos.
TForm_Lumo::~TForm_Lumo() = default;

void TForm_Lumo::CreateTopBar()
{
    PanelTop_Lumo = Make<QFrame>(PanelLumo, "PanelTop_Lumo");
    Fill(PanelTop_Lumo, kTopBar);
    Panel_IconoLumo = Make<QFrame>(PanelTop_Lumo, "Panel_IconoLumo");
    LabelTitulo01FormLumo = Make<QLabel>(Panel_IconoLumo, "LabelTitulo01FormLumo");
    LabelTitulo01FormLumo->setStyleSheet(QStringLiteral("color:white; font-weight:bold; padding-left:6px;"));
    // The same caption goes into two labels, grey first and white second. The one created later
    // lies above its sibling, so where they overlap the white text is in front.
    const QString module = LangText[8500];
    Label_PanelTop_Lumo_02 = Make<QLabel>(PanelTop_Lumo, "Label_PanelTop_Lumo_02");
    Label_PanelTop_Lumo_02->setText(module);
    Label_PanelTop_Lumo_02->setStyleSheet(QStringLiteral("color:grey; font-weight:bold;"));
    Label_PanelTop_Lumo_01 = Make<QLabel>(PanelTop_Lumo, "Label_PanelTop_Lumo_01");
    Label_PanelTop_Lumo_01->setText(module);
    Label_PanelTop_Lumo_01->setStyleSheet(QStringLiteral("color:white; font-weight:bold;"));
    LabelVersionFormLumo = Make<QLabel>(PanelTop_Lumo, "LabelVersionFormLumo");
    LabelVersionFormLumo->setStyleSheet(QStringLiteral("color:white;"));
    Btn_Ayudanos = MakeButton(PanelTop_Lumo, "Btn_Ayudanos", QString());
    Btn_Config_FormLumo = MakeButton(PanelTop_Lumo, "Btn_Config_FormLumo", QString());
    BtnFormMin = MakeButton(PanelTop_Lumo, "BtnFormMin", QStringLiteral("_"), LangText[165]);
    BtnFormMax = MakeButton(PanelTop_Lumo, "BtnFormMax", QStringLiteral("X"),
                            LangText[8501]);
    // Qt draws the text of an icon-only tool button as long as it has no icon, so "_" and "X" stay
    // visible until a picture is set.
    for (QToolButton *b : {BtnFormMin, BtnFormMax, Btn_Config_FormLumo, Btn_Ayudanos}) {
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setStyleSheet(QStringLiteral("color:white; font-weight:bold;"));
    }
}

// The outer panels come first because the Create...Panel calls below use them as parents. Some
// reach into several: CreateVideoPanel needs PanelPartido, PanelCronograma and PanelLumo. Moving a
// call above the creation of its panel would hand it an unset pointer.
void TForm_Lumo::CreateWorkspace()
{
    Panel2Lumo = MakePanel(PanelLumo, "Panel2Lumo", kBackground, kBackground);
    // Panels in the order of their stacking (later ones lie above).
    PanelEquipos = MakePanel(Panel2Lumo, "PanelEquipos");
    BtnPanelEquipos = MakeHeader(PanelEquipos, "BtnPanelEquipos", LangText[9034]);
    PanelActa = MakePanel(Panel2Lumo, "PanelActa");
    BtnPanelActa = MakeHeader(PanelActa, "BtnPanelActa", LangText[715]);
    PanelVariables = MakePanel(Panel2Lumo, "PanelVariables");
    BtnPanelVariables = MakeHeader(PanelVariables, "BtnPanelVariables",
                                   LangText[8502]);
    PanelCampo = MakePanel(Panel2Lumo, "PanelCampo");
    BtnPanelCampo = MakeHeader(PanelCampo, "BtnPanelCampo", LangText[8503]);
    PanelPartido = MakePanel(Panel2Lumo, "PanelPartido");
    PanelTituloPartido = MakeHeader(PanelPartido, "PanelTituloPartido", LangText[9025]);
    PanelEventos = MakePanel(Panel2Lumo, "PanelEventos");
    BtnPanelEventos = MakeHeader(PanelEventos, "BtnPanelEventos", LangText[8504]);
    PanelInsertEvent = MakePanel(Panel2Lumo, "PanelInsertEvent");
    BtnPanelInsertEvent = MakeHeader(PanelInsertEvent, "BtnPanelInsertEvent", LangText[2032]);
    PanelCronograma = MakePanel(Panel2Lumo, "PanelCronograma");
    BtnPanelCronograma = MakeHeader(PanelCronograma, "BtnPanelCronograma", LangText[8506]);
    PanelCronograma->hide();
    Panel_TipoBusqueda = MakePanel(Panel2Lumo, "Panel_TipoBusqueda");
    Panel_Variables_GX = MakeHeader(Panel_TipoBusqueda, "Panel_Variables_GX", LangText[705]);
    PanelTB2 = MakePanel(Panel_TipoBusqueda, "PanelTB2");
    SetTag(PanelTB2, -1);
    Panel_MatrizDatos = MakePanel(Panel2Lumo, "Panel_MatrizDatos");
    Btn_MatrizDatos = MakeHeader(Panel_MatrizDatos, "Btn_MatrizDatos", LangText[8507]);
    Panel_MatrizDatos->hide();
    Panel_Menu_Lumo = MakePanel(Panel2Lumo, "Panel_Menu_Lumo");
    Panel2_Menu_Lumo = MakeHeader(Panel_Menu_Lumo, "Panel2_Menu_Lumo", LangText[351]);
    SetTag(Panel_Menu_Lumo, 0);

    CreateTeamsPanel();
    CreateSheetPanel();
    CreateVariablesPanel();
    PanelModoCampograma = MakePanel(PanelCampo, "PanelModoCampograma");
    PanelModoCampograma->resize(25, 100);
    CreateVideoPanel();
    CreateEventsPanel();
    CreateTaggingPanel();
    CreateMenuPanel();
    CreateMatchViewControls();
    CreatePresetButtons();
    CreateSearchPanelControls();
    CreatePitchPanel();
    CreateTimelinePanel();

    // Created after Panel2Lumo and PanelVideoPartido, which have the same parent, so this panel
    // and the two small buttons lie above the work area and the video once they are shown.
    Panel_HourGlass = MakePanel(PanelLumo, "Panel_HourGlass");
    Panel_HourGlass->hide();
    Btn_Config = MakeButton(PanelLumo, "Btn_Config", QString(), LangText[8508]);
    Btn_InserVoz = MakeButton(PanelLumo, "Btn_InserVoz", QString(),
                              LangText[8509]);
    Btn_Config->resize(17, 17);
    Btn_InserVoz->resize(17, 17);
    Btn_Config->hide();
    connect(Btn_Config, &QToolButton::clicked, this, &TForm_Lumo::Btn_ConfigClick);
    Btn_InserVoz->hide();
}

void TForm_Lumo::CreateTeamsPanel()
{
    PanelEquipos_2 = MakePanel(PanelEquipos, "PanelEquipos_2");
    // The width is the sum of its parts: 4 margin, 180 for the first team, 4 gap, 180 for the
    // second and 4 margin make 372. The second team therefore starts at x = 188; a change to one
    // width has to be carried through the others.
    PanelEquipos_2->setGeometry(4, kHeaderHeight + 4, 372, 200);
    PanelTW_Equipo1 = Make<QFrame>(PanelEquipos_2, "PanelTW_Equipo1");
    PanelTW_Equipo2 = Make<QFrame>(PanelEquipos_2, "PanelTW_Equipo2");
    PanelTW_Equipo1->setGeometry(4, 4, 180, 190);
    PanelTW_Equipo2->setGeometry(188, 4, 180, 190);
    PanelColorJ1_P = Make<QFrame>(PanelTW_Equipo1, "PanelColorJ1_P");
    PanelColorJ2_P = Make<QFrame>(PanelTW_Equipo2, "PanelColorJ2_P");
    Fill(PanelColorJ1_P, QColor(0x00, 0x80, 0x00));
    Fill(PanelColorJ2_P, QColor(0x00, 0x00, 0xFF));
    PanelColorJ1_P->setGeometry(2, 2, 16, 16);
    PanelColorJ2_P->setGeometry(2, 2, 16, 16);
    TreeView_Equipo1 = MakeTree(PanelTW_Equipo1, "TreeView_Equipo1");
    TreeView_Equipo2 = MakeTree(PanelTW_Equipo2, "TreeView_Equipo2");
}

void TForm_Lumo::CreateSheetPanel()
{
    PanelBotonesSujetos = Make<QFrame>(PanelActa, "PanelBotonesSujetos");
    PanelBotonesSujetos->setGeometry(4, kHeaderHeight + 4, 5 * 26, 26);
    // An array of the members' addresses lets one loop create the buttons and still fill the
    // separately named pointers. Index 0 gives "BtnSujetos01" and index 4 "BtnSujetos05", so the
    // array's order must match the numbering. Each button is 24 wide in a step of 26: the last one
    // spans 104 to 128 inside the 130 wide bar.
    QToolButton **buttons[] = {&BtnSujetos01, &BtnSujetos02, &BtnSujetos03, &BtnSujetos04, &BtnSujetos05};
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "BtnSujetos0" + QByteArray::number(i + 1);
        *buttons[i] = Make<QToolButton>(PanelBotonesSujetos, name.constData());
        (*buttons[i])->setAutoRaise(true);
        (*buttons[i])->setGeometry(i * 26, 0, 24, 24);
    }
    PanelBotonesSujetos2 = Make<QFrame>(PanelActa, "PanelBotonesSujetos2");
    PanelBotonesSujetos2->hide();
}

void TForm_Lumo::CreateVariablesPanel()
{
    PanelBotonesVariables = Make<QFrame>(PanelVariables, "PanelBotonesVariables");
    // The same technique as for the subject buttons: the position in the array plus one gives both
    // the object name and the caption, so index 0 becomes "BtnVariables_G1" showing "G1".
    QToolButton **groups[] = {&BtnVariables_G1, &BtnVariables_G2, &BtnVariables_G3, &BtnVariables_G4,
                              &BtnVariables_G5};
    for (int g = 0; g < 5; ++g) {
        const QByteArray name = "BtnVariables_G" + QByteArray::number(g + 1);
        *groups[g] = MakeButton(PanelBotonesVariables, name.constData(), QStringLiteral("G%1").arg(g + 1));
    }
    // Kept in the same order as the buttons above, so that button and tree with the same index
    // belong to the same group number.
    TrcTreeView **trees[] = {&TreeViewVariables_G1, &TreeViewVariables_G2, &TreeViewVariables_G3,
                             &TreeViewVariables_G4, &TreeViewVariables_G5};
    for (int g = 0; g < 5; ++g) {
        const QByteArray name = "TreeViewVariables_G" + QByteArray::number(g + 1);
        *trees[g] = MakeTree(PanelVariables, name.constData());
    }
    SetTag(PanelVariables, 0);
}

void TForm_Lumo::CreateVideoPanel()
{
    // The video panel is a child of PanelLumo and not of PanelPartido, so it does not move or hide
    // along with the match panel; its place has to be set separately.
    PanelVideoPartido = MakePanel(PanelLumo, "PanelVideoPartido", Qt::black, Qt::black);
    VG_Partido0 = new TVideoEngine(PanelVideoPartido);
    // The object name is functional: MatchPlayer looks an engine up as "VG_Partido" followed by
    // the match reference, so this one is found for reference "0". Renaming it would break that
    // lookup.
    VG_Partido0->setObjectName(QStringLiteral("VG_Partido0"));

    PanelMarcador_Ppal = MakePanel(PanelPartido, "PanelMarcador_Ppal");
    PanelJ1_Puntos_P = Make<QLabel>(PanelMarcador_Ppal, "PanelJ1_Puntos_P");
    PanelJ2_Puntos_P = Make<QLabel>(PanelMarcador_Ppal, "PanelJ2_Puntos_P");
    for (QLabel *goals : {PanelJ1_Puntos_P, PanelJ2_Puntos_P}) {
        goals->setText(QStringLiteral("0"));
        goals->setAlignment(Qt::AlignCenter);
        goals->setStyleSheet(QStringLiteral("font-weight:bold; font-size:14px;"));
    }
    SaqueJ1_P = Make<QLabel>(PanelMarcador_Ppal, "SaqueJ1_P");
    SaqueJ2_P = Make<QLabel>(PanelMarcador_Ppal, "SaqueJ2_P");
    // Football keeps the first serve mark as the form has it, the second hidden.
    SaqueJ1_P->resize(0, 0);
    SaqueJ2_P->hide();
    PanelTiempo_P = Make<QFrame>(PanelMarcador_Ppal, "PanelTiempo_P");
    GraficaPeriodosTiempo_P = Make<QLabel>(PanelTiempo_P, "GraficaPeriodosTiempo_P");
    PanelInfo_TiempoPosesion = MakePanel(PanelMarcador_Ppal, "PanelInfo_TiempoPosesion");
    Label_TiempoPosesion = Make<QLabel>(PanelInfo_TiempoPosesion, "Label_TiempoPosesion");
    Label_TiempoPosesion->setText(QStringLiteral("00:00"));
    Label_TiempoPosesion->setAlignment(Qt::AlignCenter);
    PanelInfo_TiempoPosesion->hide();
    PanelBotonesPartido = Make<QFrame>(PanelPartido, "PanelBotonesPartido");
    LabelForward_X = Make<QLabel>(PanelVideoPartido, "LabelForward_X");
    LabelForward_X->hide();
    ImageCronograma1 = Make<QLabel>(PanelCronograma, "ImageCronograma1");
    CreateVideoControls();
}

void TForm_Lumo::CreateEventsPanel()
{
    PanelBotonesEventos = Make<QFrame>(PanelEventos, "PanelBotonesEventos");
    Btn_RefTiempoClip = MakeButton(PanelBotonesEventos, "Btn_RefTiempoClip", QStringLiteral("(00:00)"),
                                   LangText[8510]);
    SetTag(Btn_RefTiempoClip, 1);
    FlatPanelEventos = MakePanel(PanelEventos, "FlatPanelEventos");
    TreeView_Eventos = MakeTree(FlatPanelEventos, "TreeView_Eventos");
    // The search tree shares its parent with the event tree and starts hidden, so at first only
    // the event tree is seen.
    TreeView_EventosBusqueda = MakeTree(FlatPanelEventos, "TreeView_EventosBusqueda");
    TreeView_EventosBusqueda->hide();
    // With this policy Qt emits customContextMenuRequested instead of handling the menu itself;
    // ConnectHandlers opens PopupMenu_Eventos from that signal.
    TreeView_Eventos->setContextMenuPolicy(Qt::CustomContextMenu);
    Memo_ComentarioEvento = Make<QPlainTextEdit>(PanelEventos, "Memo_ComentarioEvento");
    FlatMemo_DATOS_Eventos = Make<DeferredPlainText>(PanelEventos, "FlatMemo_DATOS_Eventos");
    FlatMemo_DATOS_Eventos->hide();
    FlatMemo_DATOS_Eventos->setReadOnly(true); // filled by the program only
    CreatePhotosPanel();
    PanelNGolpes_P = Make<QFrame>(PanelEventos, "PanelNGolpes_P");
    PanelNGolpes_P->hide();
    SetTag(PanelNGolpes_P, 0);

    PopupMenu_Eventos = new QMenu(this);
    PopupMenu_Eventos->setObjectName(QStringLiteral("PopupMenu_Eventos"));
    // Gives each entry its object name and appends it to the menu, so the order of the calls and
    // separators below is the order the user sees.
    auto item = [this](const char *name, const QString &caption) {
        auto *a = PopupMenu_Eventos->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    SecuenciaAjustada1 = item("SecuenciaAjustada1", LangText[8511]);
    SecuenciaNoAjustada2 = item("SecuenciaNoAjustada2", LangText[8512]);
    Desmarcar1 = item("Desmarcar1", LangText[8513]);
    PopupMenu_Eventos->addSeparator();
    MultiEtiquetar1 = item("MultiEtiquetar1", LangText[8514]);
    MultiEtiquetar1->setToolTip(LangText[8515]);
    PopupMenu_Eventos->addSeparator();
    CambiarColorTexto1 = item("CambiarColorTexto1", LangText[8516]);
    CambiarColorTexto2 = item("CambiarColorTexto2", LangText[8517]);
    CambiarColorTexto3 = item("CambiarColorTexto3", LangText[8518]);
    PopupMenu_Eventos->addSeparator();
    EliminarEvento1 = item("EliminarEvento1", LangText[737]);
    BorrartodoslosEventos1 = item("BorrartodoslosEventos1", LangText[8522]);
    EliminarEvento1->setShortcut(QKeySequence::Delete);
    BorrartodoslosEventos1->setShortcut(QKeySequence::Delete);
    PopupMenu_Eventos->addSeparator();
    Grabarclipdevdeo1 = item("Grabarclipdevdeo1", LangText[8523]);
    GuardarParaExportar1 = item("GuardarParaExportar1", LangText[8524]);
    AbrirenPaneldeExportacin1 = item("AbrirenPaneldeExportacin1", LangText[8525]);
}

void TForm_Lumo::CreateTaggingPanel()
{
    BtnFrIniJug = MakeButton(PanelInsertEvent, "BtnFrIniJug", LangText[9776]);
    BtnFrFinJug = MakeButton(PanelInsertEvent, "BtnFrFinJug", LangText[9777]);
    for (QToolButton *b : {BtnFrIniJug, BtnFrFinJug}) {
        b->setAutoRaise(false);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    SetTag(BtnFrIniJug, 1);
    // Starts disabled while its partner BtnFrIniJug is enabled, so the first click of the pair can
    // only go to that one.
    BtnFrFinJug->setEnabled(false);
    Btn_InsertarEvent = MakeButton(PanelInsertEvent, "Btn_InsertarEvent", LangText[9003]);
    Btn_InsertarEvent->hide();
}

void TForm_Lumo::CreateMenuPanel()
{
    Btn_AplicLumo_Editar2 = MakeButton(Panel_Menu_Lumo, "Btn_AplicLumo_Editar2", LangText[2032]);
    Btn_AplicLumo_Buscar2 = MakeButton(Panel_Menu_Lumo, "Btn_AplicLumo_Buscar2", LangText[8526]);
    Btn_AplicLumo_Nuevo2 = MakeButton(Panel_Menu_Lumo, "Btn_AplicLumo_Nuevo2", LangText[2162],
                                      LangText[8528]);
    Btn_AplicLumo_Guardar2 = MakeButton(Panel_Menu_Lumo, "Btn_AplicLumo_Guardar2", LangText[8529],
                                        LangText[107]);
    Modo_Selecc = Make<QFrame>(Panel_Menu_Lumo, "Modo_Selecc");
    Fill(Modo_Selecc, Qt::gray);
}

// ---------------------------------------------------------------- arrangement

void TForm_Lumo::resizeEvent(QResizeEvent *event)
{
    // Qt's own handling comes first. Then the layout in use, WorkspaceLayout, is applied again for
    // the new size, and FormResize runs last, on panels that are already arranged.
    QWidget::resizeEvent(event);
    ArrangeWorkspace(WorkspaceLayout);
    FormResize();
}

// Runs once, after the widgets and menu entries exist. A second call would connect the slots again
// and each click would be handled twice.
void TForm_Lumo::ConnectHandlers()
{
    ConnectVideoHandlers();
    connect(TreeView_Eventos, &TrcTreeView::NodeSelected, this, &TForm_Lumo::TreeView_EventosChange);
    connect(TreeView_Eventos, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The node under the right button is selected before the menu opens.
        if (RichTreeNode *node = TreeView_Eventos->GetNodeAt(at))
            TreeView_Eventos->SetSelected(node);
        // Called after the selection has settled, so it sees the node under the pointer. A right
        // click where no node is found keeps the earlier selection and still opens the menu. The
        // position is relative to the viewport, which is why the viewport and not the tree
        // converts it to screen coordinates.
        PopupMenu_EventosPopup();
        PopupMenu_Eventos->popup(TreeView_Eventos->viewport()->mapToGlobal(at));
    });
    connect(EliminarEvento1, &QAction::triggered, this, &TForm_Lumo::EliminarEvento1Click);
    connect(BorrartodoslosEventos1, &QAction::triggered, this, &TForm_Lumo::BorrartodoslosEventos1Click);
    // Delete is the shortcut handler's (once); the menu only shows the key.
    EliminarEvento1->setShortcutContext(Qt::WidgetShortcut);
    BorrartodoslosEventos1->setShortcutContext(Qt::WidgetShortcut);
    // The menu's state is refreshed on selection changes too, not just when it opens, so its
    // actions match the selection even if the menu is not shown.
    connect(TreeView_Eventos->Items(), &RichTreeModel::SelectionChanged, this, [this] { PopupMenu_EventosPopup(); });
    // QToolButton emits clicked for the left button only. Presses of other buttons reach the same
    // handler through eventFilter, which passes on the button used.
    connect(Btn_AplicLumo_Guardar2, &QToolButton::clicked, this,
            [this] { Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton); });
    connect(Btn_AplicLumo_Nuevo2, &QToolButton::clicked, this, &TForm_Lumo::Btn_AplicLumo_Nuevo2Click);
    connect(BtnFormMax, &QToolButton::clicked, this, &TForm_Lumo::BtnFormMaxClick);
    // Buttons have no signals for the pointer entering or leaving, so both are watched through
    // eventFilter.
    BtnFormMax->installEventFilter(this);
    Btn_AplicLumo_Guardar2->installEventFilter(this);
}

// Returning true stops an event; returning false lets the watched widget process it. The pointer
// reactions for the two buttons fall through to the base call, so the buttons still draw their own
// hover state.
bool TForm_Lumo::eventFilter(QObject *watched, QEvent *event)
{
    // The feature filters are asked from left to right and the first one that returns true ends
    // the chain: the later ones and the code below do not see that event. Their order is thus
    // their priority.
    if (EventEditingFilter(watched, event) || TaggingFilter(watched, event) || SubjectsFilter(watched, event)
        || HotKeyFilter(watched, event) || TrimBarFilter(watched, event))
        return true;
    if (watched == BtnFormMax && event->type() == QEvent::Enter)
        BtnFormMaxMouseEnter();
    else if (watched == Btn_AplicLumo_Guardar2 && event->type() == QEvent::Leave)
        Btn_AplicLumo_Guardar2MouseLeave();
    else if (watched == Btn_AplicLumo_Guardar2 && event->type() == QEvent::MouseButtonPress
             && static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton) {
        // A right press is handled here and consumed. A left press is left out of the condition
        // and goes on to the button, whose clicked signal then calls the handler; taking it here
        // as well would run the handler twice.
        Btn_AplicLumo_Guardar2MouseDown(static_cast<QMouseEvent *>(event)->button());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- open matches

int TForm_Lumo::CurrentMatchRow() const
{
    // A negative current row is raised to 0, so the result can be used as a row index. It does not
    // tell "no match selected" from "first match"; an empty reference from CurrentMatchRef does.
    return Form_Datos ? qMax(0, Form_Datos->HG_ListaMultiPartidos.CurrentRow()) : 0;
}

QString TForm_Lumo::CurrentMatchRef() const
{
    // The table's cells are addressed as column, then row, so this reads column 0, the reference,
    // of the current row.
    return Form_Datos ? Form_Datos->HG_ListaMultiPartidos.Cell(0, CurrentMatchRow()) : QString();
}

// Climbs to the root of the node's tree, since the root's Data holds the match reference as a
// number. A root with Data 12 belongs to the match whose reference is "12"; the comparison is of
// text, so "012" would not match. A null node gives false, and so does a missing Form_Datos,
// because a number's text is never empty.
bool TForm_Lumo::InCurrentMatch(const RichTreeNode *node) const
{
    while (node && node->Parent())
        node = node->Parent();
    return node && QString::number(node->Data()) == CurrentMatchRef();
}

int TForm_Lumo::MatchRowOfRef(const QString &ref) const
{
    // An empty reference gives -1 without a search, as it could otherwise match a row whose
    // reference cell is blank.
    return Form_Datos && !ref.isEmpty() ? Form_Datos->HG_ListaMultiPartidos.FindRow(0, ref) : -1;
}

// Finds the engine by its object name anywhere below this window: reference "3" looks for
// "VG_Partido3". The result is null without a table, for a row with no reference or when no engine
// has that name, so callers must test it.
TVideoEngine *TForm_Lumo::MatchPlayer(int matchRow) const
{
    if (!Form_Datos)
        return nullptr;
    const QString ref = Form_Datos->HG_ListaMultiPartidos.Cell(0, matchRow);
    if (ref.isEmpty())
        return nullptr;
    return findChild<TVideoEngine *>(QStringLiteral("VG_Partido") + ref);
}

QString TForm_Lumo::MatchFolder(int matchRow) const
{
    if (!Form_Datos)
        return {};
    const QString path = NormalizeStoredPath(Form_Datos->HG_ListaMultiPartidos.Cell(8, matchRow));
    // The trailing slash is kept so a file name can be appended directly: "D:/games/one.dat" gives
    // "D:/games/". A path without a slash (-1) or with its only slash at the start (0) gives an
    // empty text.
    const int slash = path.lastIndexOf(u'/');
    return slash > 0 ? path.left(slash + 1) : QString();
}

void TForm_Lumo::ReadTimeReferences(int matchRow)
{
    if (!Form_Datos)
        return;
    const TextTable &m = Form_Datos->HG_ListaMultiPartidos;
    // The leading :: is required. Inside the class the plain name means this method, which takes a
    // single row, and it would hide the free function that reads the texts. When Form_Datos is
    // absent, the early return leaves PeriodFrames as it was.
    PeriodFrames = ::ReadTimeReferences(m.Cell(21, matchRow), m.Cell(10, matchRow), VideoFrameRate);
}

// A negative row stands for the current match. A row without a reference is not marked, since
// HasUnsavedMatches searches the whole column and would then report unsaved work for a row that
// holds no match.
void TForm_Lumo::MarkMatchChanged(int matchRow)
{
    if (!Form_Datos)
        return;
    TextTable &m = Form_Datos->HG_ListaMultiPartidos;
    const int row = matchRow < 0 ? CurrentMatchRow() : matchRow;
    if (!m.Cell(0, row).isEmpty())
        m.SetCell(TableStore::MatchUnsaved, row, QStringLiteral("1"));
}

bool TForm_Lumo::HasUnsavedMatches() const
{
    if (!Form_Datos)
        return false;
    const TextTable &m = Form_Datos->HG_ListaMultiPartidos;
    // Three things count as unsaved: a match row marked "1", a rival file in the waiting list, and
    // a label combo that still has a target, as its edit has not reached the table yet.
    return m.FindRow(TableStore::MatchUnsaved, QStringLiteral("1")) >= 0 || !RivalFilesUnsaved.isEmpty()
           || LabelComboTarget();
}

void TForm_Lumo::ForgetUnsavedMatches()
{
    if (!Form_Datos)
        return;
    // Closed before the marks are cleared, so a mark set while closing is cleared with the rest.
    // Only the record of unsaved work is dropped here; the edited data itself is not restored.
    CloseLabelCombo(false);
    TextTable &m = Form_Datos->HG_ListaMultiPartidos;
    for (int row = 0; row < m.RowCount(); ++row)
        m.SetCell(TableStore::MatchUnsaved, row, QString());
    RivalFilesUnsaved.clear();
}

// ---------------------------------------------------------------- modal boxes

ModalBoxScope::ModalBoxScope(TForm_Lumo *window)
    : m_active(window || Form_Lumo)
{
    // The decision is stored in m_active, so the destructor lowers the flag only if this scope
    // raised it, even if Form_Lumo has come or gone meanwhile. With neither a window passed nor
    // Form_Lumo present, the flag is untouched.
    if (m_active)
        TForm_Lumo::ModalBoxOpen = 1;
}

// Runs on each way out of the enclosing block, early returns and exceptions included, so callers
// need no reset of their own.
ModalBoxScope::~ModalBoxScope()
{
    if (m_active)
        TForm_Lumo::ModalBoxOpen = 0;
}

bool TForm_Lumo::AnalysisWindowInFront() const
{
    // Being the active window is not enough: an open menu such as PopupMenu_Eventos can leave this
    // window active, so popups and modal boxes are tested separately.
    return isVisible() && QApplication::activeWindow() == this && !QApplication::activeModalWidget()
           && !QApplication::activePopupWidget();
}

// Stopping a timer that is not running does nothing, so this can be called at any time.
// Timer_Guardar is left out on purpose of its rule above: the autosave goes on.
void TForm_Lumo::StopExitTimers()
{
    Timer_Ir_Al_Frame->stop();
    Timer_TiempoCompeticion->stop();
    Timer_Scroll->stop();
}

