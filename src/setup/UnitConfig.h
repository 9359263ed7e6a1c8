#pragma once
#include "platform/DimmedDialog.h"
#include "platform/TextTable.h"
#include "setup/ReportWizardRules.h"
#include "setup/VariableSet.h"

#include <QColor>
#include <QSet>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class ClickLabel;
class DiagramView;
class ColorDialog;
class QAbstractButton;
class QCalendarWidget;
class QDate;
class QPoint;
class QMenu;
class QTreeWidgetItem;
class FileDialog;
struct MatchFilter;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class TVideoEngine;
class TrcTreeView;
class TForm_Lumo;
class RichTreeNode;

// The set-up window (object FormConfig): the start menu of the
// video-analysis module, the new-analysis wizard, the editing of the open
// analysis's set-up, the analysis browser, the analysis-variables editor and
// the first steps of a new technical report. The opener sets the main
// window's ConfigMode, creates the window (which lays itself out for that
// mode), may prepare it further, shows it modally and frees it afterwards.
//
// One window, its code split by page:
//   UnitConfig.cpp          creation, modes, accept / cancel / help, form
//                           events, the 200 ms timer, the loading panel
//   UnitConfigMenu.cpp      start menu
//   UnitConfigWizard.cpp    wizard container, page bar, step panel, page
//                           switch and step buttons, the variables-editor layout
//   UnitConfigInfo.cpp      page 1: match data, the analysis file name, the
//                           file block and the team blocks' names
//   UnitConfigCalendar.cpp  the date calendar shared by the match-data page,
//                           the browser's filter and the new-report page
//   UnitConfigTeams.cpp     the two sides: choosing or creating a team, its
//                           colour, crest, short name and flag; the teams
//                           page's side switch and observations
//   UnitConfigLineups.cpp   the teams page's layout, the call-up and squad
//                           trees and the moves of players, the country chooser
//   UnitConfigPositions.cpp the side's initial-positioning preview and editor,
//                           the line-up recovery
//   UnitConfigVideo.cpp     preview player, seek bar, transport, the video
//                           page (file, properties, picture and sound)
//   UnitConfigTimes.cpp     the times page: period marks, caption, graph
//   UnitConfigBrowser.cpp   analysis browser layout, team box, filter tree and
//                           the scan, the matches chosen for a report
//   UnitConfigBrowserLists.cpp the analysed-matches tree, the selected list
//                           and its buttons, the match panel and preview,
//                           the splitters
//   UnitConfigReport.cpp    new-report launcher layouts
//   UnitConfigVariables.cpp the variables page: groups, the selected
//                           variable, files, hot keys and colours
//   UnitConfigVariableTree.cpp the variables tree editor: new, delete, move
//                           and drag variables, capture seconds, icon chooser
class TFormConfig : public DimmedDialog
{
    Q_OBJECT
    friend class TForm_Lumo; // fills the window with the open match
public:
    explicit TFormConfig(QWidget *parent = nullptr);
    ~TFormConfig() override;

    // ---- Window state ---------------------------------------------------------
    int WizardPage = 1;          // wizard page on show, 1..5
    int PageCount = 5;           // wizard pages (football: always 5)
    int ReportKind = 0;          // report being started: 1 playlist, 2 multimedia, 0 none
    int ReportSubtype = 0;       // 1 rival team, 2 game plan, 3 own team
    int SelectedTemplate = 0;    // tag of the highlighted template thumbnail
    quint8 BrowserRebuilding = 0; // 1: changes of the analysed-matches tree are ignored
    QString CurrentVariablesFile;
    // Time references of the analysis being set up at indexes 1 to 18 (2p - 1
    // the start, 2p the end frame of period p; 0 = not set), and the second
    // set kept beside them; index 0 unused.
    std::array<qint64, 19> PeriodMarks{};
    std::array<qint64, 19> SecondReferences{};

    // ---- Modes and commit (UnitConfig.cpp) ------------------------------------------
    // Lays the window out and fills it for a ConfigMode.
    void ShowConfigMode(int mode);
    void BitBtnAceptarSClick();
    void BitBtnCancelarClick();
    // The open matches (HG_ListaMultiPartidos) are the open analysis's until a
    // commit: whatever changes them here first keeps a copy, which a window
    // closed without a commit puts back. A commit is a finish, a load or a
    // report creation.
    void KeepOpenMatchesForCancel();
    void CommitOpenMatches();

    // ---- Handing analyses over (UnitConfigHandover.cpp) --------------------------------
    // The wizard's finish (and the Accept of the open analysis's set-up):
    // the match row, its kick-off, variables, teams and players, the
    // analysis player and window; no file is written.
    void BtnFinalizarClick();
    // Loads the matches of the selected list into the analysis window.
    void LoadSelectedAnalyses();

    // ---- Start menu (UnitConfigMenu.cpp) ----------------------------------------------
    void BtnMenuNuevoLumoClick();
    void BtnMenuCargarLumoClick();
    void BtnMenuNuevoLumoMouseEnter();
    void BtnMenuCargarLumoMouseEnter();
    void BtnMenuNuevoLumoMouseLeave();   // shared by both buttons

    // ---- Wizard (UnitConfigWizard.cpp) --------------------------------------------------
    // Shows the highlighted twin of page 1..5 on the page bar; other values
    // change nothing.
    void SetPageBarButton(int page);
    // Page handlers (a bar button and its twin share one).
    void BtnConfig_InfoClick();
    void BtnConfig_VideoClick();
    void BtnConfig_TiemposClick();
    void BtnConfig_EquiposClick();
    void BtnConfig_VariablesClick();
    // Shows page WizardPage: header, page bar, step caption and the bottom
    // buttons of a new analysis or of the open one's editing.
    void ShowWizardPage();
    // The step buttons: Next needs the analysis file name and creates the
    // match's folder; both go by the step number through the page handlers.
    void BtnSiguienteClick();
    void BtnAnteriorClick();

    // ---- Match-data page (UnitConfigInfo.cpp) ------------------------------------------
    // Rebuilds the proposed analysis file name from the page's fields (only
    // in a new analysis: an edited analysis keeps its file).
    void BuildAnalysisFileName();
    // Team combos: an item picked (a separator line picks the first item).
    void FCB_ConfigELocalChange();
    void FCB_ConfigEVisitanteChange();
    void FCB_ConfigELocalEnter();
    void FCB_ConfigEVisitanteEnter();
    void FCB_ConfigELocalExit();
    void FCB_ConfigEVisitanteExit();
    void Label_EquipoLocalClick();
    void Label_EquipoVisitanteClick();
    // Sets the team as the home (1) or away (2) side of the match.
    void SelectMatchTeam(const QString &team, int side);

    // ---- Match teams (UnitConfigTeams.cpp) ------------------------------------------
    // Sides are 1 home and 2 away on the match-data page.
    // Leaving a team combo: the typed name committed, a new team created.
    void CommitTeamName(int side);
    // Enter in a team combo.
    void TeamComboEnterKey(int side);
    // A team combo emptied by the user: the side back to its defaults.
    void TeamComboEmptied(int side);
    void Panel2_EquipoLocalClick();
    void Label_NombreCorto_EAClick();
    void Label_NombreCorto_EBClick();
    void Color_EAClick();
    void Color_EBClick();
    void Image_Escud_EAMouseDown();
    void Image_Escud_EBMouseDown();
    void Image_Bandera_EAClick();
    void Image_Bandera_EBClick();
    // The teams page (page 4).
    void Btn_EquipoAClick();
    void Btn_EquipoBClick();
    void Btn_ObservacionesClick();
    void Lab_NCorto_EquipoABClick();
    void PanelColor_EquipoABClick();
    void Image_Escudo_EABMouseDown();
    void Image_IconoEquipoABClick();
    // The line-up views (UnitConfigPositions.cpp): the side's initial
    // positioning preview and its editor, and the recovery of an earlier
    // line-up.
    void Btn_PosicionamClick();
    void Btn_EditPosicClick();
    void Btn_Max_Panel_PosicInicialClick();
    void Btn_RecAlineacionClick();
    void TV_RecAlineacChange();
    // The proposed analysis name without ".lumos" (empty while there is none).
    QString ProposedMatchStem() const;
    // 202 for the own team's side, 201 for a rival's.
    int PitchCodeOfSide() const;
    // The side's positioning file in the match folder; empty without a name.
    QString PositioningFileOfSide() const;
    // The selected player's panel (UnitConfigPlayer.cpp). Every edit writes
    // the player's row of HG_Jug_EquiposConfig as the user types.
    void HG_Jug_EquiposConfigClick();   // shows the grid's current row
    void NuevoJugador1Click();          // a whole new player in PlayerMenuTree
    void Btn_EditJugClick();
    void Panel_NombreCortoJugClick();
    void Panel_DorsalClick();
    void Panel_NacimientoClick();
    void Panel_TallaClick();
    void Panel_PesoClick();
    void Panel_NombreApellidosClick();
    void Panel_DemarcacionClick();
    void Image_BanderaPaisJugClick();
    void Image_Jug_ActualClick();
    void ClearPlayerPanel();
    // Both position combos get the positions of the squad tables.
    void FillPositionLists();
    // The photo folder of the side on show: the team-season's for the own
    // team, the rival's folder otherwise; empty without a team-season.
    QString PlayerPhotoFolder() const;
    // The country chooser: a country taken (double click, Enter).
    void TreeView_BanderasDblClick();
    void TreeView_BanderasExit();

    // ---- Call-up and squad trees (UnitConfigLineups.cpp) -------------------------------
    // Re-marks a side's call-up (side 0 home, 1 away): 11 starters, then substitutes.
    void RefreshTeamPlayerIcons(int side);
    // Moves the selected players to the side's other tree (placeholders stay).
    void MovePlayers(QTreeWidget *source, QTreeWidget *target);
    // A drag of `source`'s selection dropped on `target` at `at` (may be null).
    void DropPlayers(QTreeWidget *source, QTreeWidget *target, QTreeWidgetItem *at);
    // Delete in a call-up: removes the selected placeholders only.
    void DeletePlaceholders(QTreeWidget *callUp);
    void BtnInsertarJugadorClick();
    // The splitter of a side (0 home, 1 away) dragged to the screen height y.
    void MoveSplitter(int side, int globalY);
    void Label_MarcadorArchivoClick();
    void Edit_MarcadorChange();
    void Edit_MarcadorExit();
    void Label_FechaClick();
    void EditFechaCompChange();
    void EditFechaCompEnter();    // opens the calendar under or beside the date
    void EditFechaCompExit();
    void Label_CompeticionClick();
    void EditCompeticionEnter();
    void EditCompeticionExit();
    void EditCompeticionChange();
    void Image_IconCompeticMouseDown(); // chooses the competition's logo
    void Label_LugarClick();
    void EditLugarCompExit();
    void Memo_Observaciones_CompetEnter();
    void Memo_Observaciones_CompetExit();
    void Panel_ObservacionesResize();
    void Label_TextAutorClick();
    void EditAutorExit();
    void Label_TextoOrganizacionClick();
    void EditOrganizacionExit();
    void Btn_LockArchivoClick();
    void Btn_MostrarArchivoLumoClick();
    void Btn_OcultarArchivoLumoClick();

    // ---- Date calendar (UnitConfigCalendar.cpp) ----------------------------------------
    // A day double-clicked: the date goes where the calendar was opened for.
    void CalendarFecha_LumoDblClick();
    void CalendarFecha_LumoExit();

    // ---- Video panel (UnitConfigVideo.cpp) ----------------------------------------------
    // Asks for the match video and opens it in the preview player.
    void BtnCargarVideoClick();
    // The browser's preview: a click plays or pauses.
    void VG_ConfigVideoClick();
    // A press on the preview's seek bar at x (bar pixels).
    void PanelTrackBar_ConfigVideoMouseDown(int x);
    // Transport of the video and times pages; fast motion and rewind share
    // the step counter in BtnForwardConfigVideo's tag.
    void BtnPlayConfigVideoClick();
    void BtnPauseConfigVideoClick();
    void BtnForwardConfigVideoClick();
    void BtnRewindConfigVideoClick();
    // The wizard's preview: wheel steps, Ctrl-click steps, a click skips 5 s.
    void VG_ConfigVideoMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void VG_ConfigVideoMouseWheel(bool up);
    void VG_ConfigVideoPlayerStateChanged(int newState);
    void VG_ConfigVideoPlayerUpdateTrackbarPosition(qint64 frame);
    void VG_ConfigVideoFrameProgress();
    void Timer_Ir_Al_FrameTimer();
    void BtnMuteClick();
    void BtnMaxFormVideoClick();
    // The knob (and the time-reference marker) placed for the player's frame.
    void PlacePositionKnob();
    void PlaceTimeMarker();
    // Page layouts of the video panel (entering pages 2, 3 and 4).
    void ShowVideoPageLayout();
    void ShowTimesPageLayout();
    void LeaveVideoPages();

    // ---- Time references (UnitConfigTimes.cpp) -------------------------------------------
    void Btn_INI_RefTempClick();
    void Btn_FIN_RefTempClick();
    void FCB_Ref_PeriodoXChange();
    // The period under the knob with the time since its start, in the caption
    // of Panel_Btns_RefTemp ("Primera Parte (12:07)").
    void UpdatePeriodCaption();
    void FillPeriodList();
    void PanelFijacionTiemposClick();
    void PanelFijacionTiemposResize();
    // The time-reference graph GraficaPeriodosTiempo_C redrawn for the
    // preview player (the analysis window's period graph in mode 3).
    void DrawTimeReferenceGraph();

    // ---- Variables page (UnitConfigVariables.cpp) ----------------------------------------
    // Groups are 0..4 (G1..G5). A group's name is the hint of its button;
    // its description, a "$" text field, is kept by its tree (shown as the
    // tree's hint in plain lines).
    QString GroupName(int group) const;
    void SetGroupName(int group, const QString &name);
    QString GroupDescription(int group) const;
    void SetGroupDescription(int group, const QString &dollarText);
    TrcTreeView *GroupTree(int group) const;
    int CurrentGroup() const; // the tag of Panel_GrupoVariables_No
    // A group button's click; any other group (-1) refreshes the current one.
    void BtnVariables_G1Click(int group = -1);
    void TreeViewVariables_G1Change();
    void HyperGrid_VariablesClick();
    // The grid row of a node (by its Ref); -1 when it has none.
    int VariableRow(const RichTreeNode *node) const;
    // Unsaved changes: the enabled state of Btn_GuardarVarAnalisis.
    bool VariablesChanged() const;
    void MarkVariablesChanged();
    // Writes the editor's variables to `path` (enciphered, atomically).
    void SaveVariablesFile(const QString &path);
    // Reads MemoRecuperarVariables, the text of `file`, into the editor. A
    // text without variables is refused (RefuseVariablesFile) and changes
    // nothing: false.
    bool LoadVariablesText(const QString &file);
    // The one message for a variables file that is not taken, naming it and
    // why (`detail` goes to the log); a file of the listed folders leaves the
    // file list for the rest of the set-up.
    void RefuseVariablesFile(const QString &path, const QString &reason, const QString &detail);
    QSet<QString> RefusedVariablesFiles;   // names left out of the file list
    // Fills the file box from both folders: one file opens, none starts a
    // new set, two or more open nothing.
    void ListVariablesFiles(const QString &usersFolder, const QString &userFolder);
    // The folder of the signed-in user (DataRoot + "Users/" when none) and
    // the shared one, each with a trailing "/".
    QString UserVariablesFolder() const;
    QString SharedVariablesFolder() const;
    // The file panel.
    void FCB_File_VarChange();
    void Label_ArchivoVAR_ActualClick();
    void FoldFileBox();
    void Btn_SaveVarClick();
    void Btn_SaveAsVarClick();
    void Btn_NewFileVarClick();
    // Enter in the new-name box; false when the name was refused.
    bool Edit_Nuevo_ArchivoVarEnter();
    void Btn_BorrarFileVarClick();
    void BtnRecuperarVariablesClick();
    void Panel_Archivo_VarResize();
    // Hot key, colour and the hot-key badges.
    void Edit_TeclaRapidaVarKeyUp();
    void Pnel_ColorIconoClick();
    // The trees' context menu opened on `tree`: its show or hide item.
    void PopupMenu_VariablesPopup(TrcTreeView *tree);
    void MostrarTeclasrapidas1Click();
    void OcultarTeclasrapidas1Click();
    // Draws the badge of grid row `row` into ImageList_TeclasRapidas, which
    // grows to hold it.
    void DrawHotKeyBadge(int row, const QString &key, const QColor &fill);

    // ---- Variables tree editor (UnitConfigVariableTree.cpp) -------------------------------
    // New primary variable (after the last root), new secondary variable
    // (after the selected one's last child, down to level 8), delete with the
    // branch, move among the siblings.
    void BtnInsertarNodoClick();
    void BtnInsertarNodoHijoClick();
    void BtnEliminarVariableClick();
    void BtnSubirJugClick();
    void BtnBajarJugClick();
    // Up and down enabled exactly when the selected variable has a sibling
    // before / after it; no selection changes nothing.
    void UpdateVariableMoveButtons();
    // Drags inside a tree: accepted from that tree only. The drop moves the
    // tree's selected variable by the hit test at `at` (viewport point);
    // false when nothing moved (a refused or empty drop).
    bool TreeViewVariables_G1DragOver(const QObject *source, const TrcTreeView *target) const;
    bool TreeViewVariables_G1DragDrop(TrcTreeView *target, const QPoint &at);
    // Drags onto a group button: accepted from another group's tree; the
    // drop moves the dragged variable with its branch as a bold root there.
    bool BtnVariables_G1DragOver(int group, const QObject *source) const;
    void BtnVariables_G1DragDrop(int group, QObject *source);
    // Copies `source` with its branch (text, Ref, images, state image, in
    // order) under `parent` of `target` (its top level when null); the copy.
    RichTreeNode *CopyTreeBranch(RichTreeNode *parent, const RichTreeNode *source, TrcTreeView *target);
    // The trees' Del, Ins and Esc.
    void TreeViewVariables_G1KeyUp(int key);
    // Capture seconds: 101 = before, 102 = after.
    void Label_SegMouseDown(int which, Qt::MouseButton button);
    void Label_SegMouseEnter(int which);
    void Label_SegMouseLeave();
    // The wheel over the seconds (the form's Tag 101/102): down adds one.
    void FormMouseWheel(bool down);
    // The icon chooser.
    void BuildVariableIconPanel(int mode);
    void Image_IconoVariableClick();
    void BtnOcultarPanelElegirIconoClick();
    void PickVariableIcon(QObject *sender);
    void Panel_Variable_SeleccClick();

    // The variables grid (row 0 the titles) and the groups it is read with.
    VariableSet Variables;
    TextTable &HyperGrid_Variables = Variables.Grid;
    quint8 VariablesBusy = 0;      // a file is being written
    quint8 VariablesUpdating = 0;  // a variable is being inserted or written
    TrcTreeView *CurrentGroupTree = nullptr;
    // The text a file or record was read into for LoadVariablesText.
    QStringList MemoRecuperarVariables;

    // ---- Browser (UnitConfigBrowser.cpp, UnitConfigBrowserLists.cpp) ---------------------
    // Enable states of the selected list's buttons and of Accept.
    void UpdateMatchListButtons();
    int FoundRecordCount = 0;    // records found by the scans since the last reset
    QSet<QString> ReportedUnreadableRecords;   // named to the user in this visit of the browser
    // The team box: the own team, a separator line and the other teams with
    // analysed matches under `folder`.
    void ListAnalysedTeams(const QString &folder);
    // Scans `folder` for the team's records into HyperGrid_BuscarPartidos
    // after the rows found so far; flag 1 rebuilds the competition nodes of
    // the filter. Records that cannot be read are named in one warning.
    void ScanAnalysisRecords(const QString &folder, const QString &team, int flag);
    // The analysed-matches tree rebuilt from the scanned rows through the filter.
    void BuildMatchList();
    void MarkSelectedMatches();
    // The browser's selected match added to the selected list (once).
    void AddSelectedMatch();
    // Shows the current row of HyperGrid_BuscarPartidos or HyperGrid_ListaPartidosSelect.
    void ShowMatchPanel(TextTable &grid);
    // The browser's handlers.
    void FCB_EquipoAnalisisChange();
    void ImageMiniEscudoEquipoMouseDown();
    void FCB_Aplicar_Filtro_BusquedaClick();
    // A press on a filter node at x (tree viewport pixels).
    void TreeView_FiltroBusquedaMouseDown(QTreeWidgetItem *item, int x);
    void TreeView_BuscarEquipoClick();
    void TreeView_BuscarEquipoEnter();
    void TreeView_BuscarEquipoMouseDown();
    void TreeView_BuscarEquipoChange();
    void TreeView_BuscarEquipoDblClick();
    void TreeView_ListadoPClick();
    void TreeView_ListadoPEnter();
    // A drag from `source` over the selected list: accepted or not; a drop adds.
    bool TreeView_ListadoPDragOver(QObject *source) const;
    void TreeView_ListadoPDragDrop(QObject *source);
    void BtnBorrarPListaClick();
    void BtnBorrarTodosPListaClick();
    void BtnSubirPListaClick();
    void BtnBajarPListaClick();
    void BtnVerBotonesPSelectClick();
    void BtnOcultarBotonesPSelectClick();
    void Btn_VerVideo_SIClick();
    void Btn_VerVideo_NOClick();
    void Image_Video_EncontradoClick();
    void Panel_EquipoSelectClick();
    // The splitters moved to x or y (load-panel pixels), kept in their bounds.
    void MoveListSplitterH(int x);
    void MoveListSplitterV(int y);

    // ---- New-report wizard (UnitConfigReportWizard.cpp) ---------------------------------
    // Pages: kind, addressee, template (UnitConfigTemplates.cpp), details.
    void Btn_TipoPLAYLISTClick();
    void Btn_TipoMULTIMEDIAClick();
    void Btn_Informe_Rival2Click();
    void Btn_Informe_Equipo2Click();
    void Btn_Informe_PlanJuego2Click();
    void Btn_Informe_Jugador2Click();
    void Panel04_NuevoInformeTecnicoResize();
    void Panel04_NuevoInformeTecnicoClick();
    // The rival tree: a node chosen, a new rival added and named in place.
    void TreeView_Destinatario_ITChange();
    void Btn_MasEquipoClick();
    void TreeView_Destinatario_ITEdited(QTreeWidgetItem *node, const QString &name);
    // Crests: 1 the addressee or home team, 2 the away team.
    void Image_Icono1_NuevoITMouseDown();
    void Image_Icono2_NuevoITMouseDown();
    // The game plan: its date, teams and competition through the chooser.
    void Label_Destinatario_ITClick();
    void Label_Local_PJClick();
    void Label_Visit_PJClick();
    void Image_LogoCompeticMouseDown();
    void FCB_ELocalVisitChange();
    void FCB_ELocalVisitExit();
    void FCB_ELocalVisitKeyUp();
    // The game plan's date taken from the calendar (its double-click).
    void TakeGamePlanDate(const QDate &day);
    // The season calendar's fixture of the chosen date (found or not) shown
    // as the game plan's competition, teams and crests.
    void ShowGamePlanFixture(bool found, const QString &competition, const QString &home, const QString &away);
    void Btn_Select_Partido_ITClick();
    // The name box after a key release; Enter finishes.
    void Edit_Name_InformeKeyUp();
    void Edit_Name_InformeEnter();
    void Panel_FileNameITClick();
    // Hovering "Finalizar" computes the folder; the click finishes.
    void BitBtnFinalizarNuevoITMouseEnter();
    void BitBtnFinalizarNuevoITClick();
    void BitBtnAnteriorNuevoITClick();
    // The matches' values and the addressee handed to the new report.
    QString ReportMatchDate, ReportMatchHome, ReportMatchAway, ReportMatchCompetition, ReportMatchScore;
    quint8 AddresseeTreeUpdating = 0;
    // Creates the report; unset, the analysis window's CreateTechnicalReport
    // does it (tests put a recorder here). False when nothing was created.
    std::function<bool(const NewReportRequest &)> CreateReport;

    // ---- Template chooser (UnitConfigTemplates.cpp) ------------------------------------
    // The card of `tag` highlighted (0: none, the blank-report button's turn).
    void HighlightTemplate(int tag);
    void Btn_NuevoPlaylistClick();
    void Btn_NuevoPlaylistMouseEnter();
    void Btn_NuevoPlaylistMouseLeave();
    // A card's thumbnail moved over / released; a card label entered /
    // released (the first card's label only highlights).
    void SG_CargarPL_01MouseMove(QWidget *thumbnail);
    void SG_CargarPL_01MouseUp(QObject *sender);
    void Label_CargarPL_01MouseEnter(QLabel *label);
    // The handlers of a card made at run time: its thumbnail and label
    // answer as the first card's do.
    void ConnectTemplateCard(QWidget *thumbnail, QLabel *label);
    // Scrolling: 1 the left button (towards the first cards), 2 the right.
    void MoveStripClick(int button);
    void MoveStripMouseDown(int button);
    void MoveStripMouseUp();
    void MoveStripMouseEnter(int button);
    void MoveStripMouseLeave(int button);
    QFrame *ChosenTemplateCard = nullptr;
    int HighlightedCard() const { return SelectedTemplate; }

    // ---- Timer (UnitConfig.cpp) ---------------------------------------------------------
    void Timer4Timer();

    // ---- Controls -------------------------------------------------------------------------
    // Header with the busy animation at its right end.
    QLabel *FlatPanelConfig_Actual;
    QLabel *Image1;
    QTimer *Timer4;               // 200 ms; Tag counts the ticks of mode 8

    // Bottom buttons.
    QPushButton *BitBtnAceptarS, *BitBtnCancelar, *BitBtnAyuda;

    // Loading panel.
    QFrame *Panel_CargandoComponentes;
    QFrame *FlatPanel_CargandoPlaylist;
    QLabel *Panel_Cargando;
    QProgressBar *ProgressBar_CargandoComponentes;
    QLabel *Label_CargandoComponentes;
    QLabel *ImageLogo3;
    QPushButton *Btn_CancelarCarga;   // under the inner panel while a match video opens

    // Start menu.
    QFrame *PanelConfig_Menu;
    QToolButton *BtnMenuNuevoLumo, *BtnMenuCargarLumo;

    // Wizard: container, page bar, step panel and the five pages.
    QFrame *Panel_NuevoLumo;
    QFrame *Panel_BarraBotones;
    QToolButton *BtnConfig_InfoBN, *BtnConfig_VideoBN, *BtnConfig_TiemposBN, *BtnConfig_EquiposBN,
        *BtnConfig_VariablesBN;
    QToolButton *BtnConfig_Info, *BtnConfig_Video, *BtnConfig_Tiempos, *BtnConfig_Equipos, *BtnConfig_Variables;
    QLabel *Panel_PasoN;          // "Paso 1 de 5"; Tag = the step number
    QPushButton *BtnAnterior, *BtnSiguiente, *BtnFinalizar;
    QFrame *PanelConfig_Info, *PanelConfig_Video, *PanelConfig_Tiempos, *PanelConfig_Equipos,
        *PanelConfig_Variables;
    // Page 1, match data: blocks stacked under the analysis file block.
    // Each value is a label with an edit (or combo) opening over it.
    QFrame *Panel_ArchivoLumo;    // file block: its title, or expanded
    QLabel *Panel2_ArchivoLumo;   // title: the file name, else text 9000
    QToolButton *Btn_MostrarArchivoLumo, *Btn_OcultarArchivoLumo;
    QFrame *Panel_NombreArcchivo, *Panel_FechaArchivo, *Panel_HoraArchivo, *Panel_Autor, *Panel_Organizacion;
    QLabel *Panel2_NombreArchivo;
    QLabel *EditNombreArchivo, *EditFecha, *EditHora;
    ClickLabel *Label_TextAutor, *Label_TextoOrganizacion;
    QLineEdit *EditAutor, *EditOrganizacion;
    QToolButton *Btn_LockArchivo; // Tag 0 open, 1 locked
    QFrame *Panel_EquipoLocal, *Panel_EquipoVisitante;
    QLabel *Panel2_EquipoLocal, *Panel2_EquipoVisitante; // hints: the country codes
    ClickLabel *Label_EquipoLocal, *Label_EquipoVisitante;
    QComboBox *FCB_ConfigELocal, *FCB_ConfigEVisitante;
    ClickLabel *Image_Bandera_EA, *Image_Bandera_EB; // hint: the country's name
    QFrame *Panel_Marcador;
    ClickLabel *Label_MarcadorArchivo;
    QPlainTextEdit *Edit_Marcador; // one line
    QFrame *Panel_Competicion;
    ClickLabel *Label_Competicion;
    QComboBox *EditCompeticion;
    QFrame *Panel_IconCompetic;
    QLabel *Image_IconCompetic;
    QFrame *Panel_Fecha;
    ClickLabel *Label_Fecha;
    QLineEdit *EditFechaComp;
    QFrame *Panel_Lugar;
    QLabel *Panel2_Lugar;
    ClickLabel *Label_Lugar;
    QLineEdit *EditLugarComp;
    QFrame *Panel_Observaciones;
    QPlainTextEdit *Memo_Observaciones_Compet;
    // The date calendar ("Seleccionar Partido"), over the pages.
    QFrame *Panel_CalendarFecha;
    QCalendarWidget *CalendarFecha_Lumo;
    // Page 2: the file, the video's properties, its picture and sound.
    QFrame *PanelArchivoVideo;
    QToolButton *BtnCargarVideo;
    QLabel *Edit_PathVideo;
    QFrame *PanelPropiedadesVideo;
    QLabel *LabelDuracion, *LabelFrameRate, *LabelTamano, *LabelNFrames, *LabelEntrelazado, *LabelVideoCodec;
    QFrame *PanelAjustesImagen, *PanelAjustesSonido;
    QFrame *PanelTrackBar_Brillo, *PanelTrackBar_Contraste, *PanelTrackBar_Saturacion, *PanelTrackBar_Volumen;
    QFrame *PositionTrackBar_Brillo, *PositionTrackBar_Contraste, *PositionTrackBar_Saturacion,
        *PositionTrackBar_Volumen;
    QToolButton *BtnMute;         // checked = sound off
    // Page 3: the time-reference panel.
    QFrame *PanelFijacionTiempos;
    QLabel *Panel2_FijacionTiempos;
    QLabel *Panel_Btns_RefTemp;   // its caption: the period under the knob
    QPushButton *Btn_INI_RefTemp, *Btn_FIN_RefTemp;
    QComboBox *FCB_Ref_PeriodoX;
    QLabel *GraficaPeriodosTiempo_C;
    // Page 1, the sides' colour, crest, short name (the flags and names above).
    QFrame *Color_EA, *Color_EB;
    QFrame *PanelEscudo_EA, *PanelEscudo_EB;
    QLabel *Image_Escud_EA, *Image_Escud_EB; // hint: the crest file
    ClickLabel *Label_NombreCorto_EA, *Label_NombreCorto_EB;
    QLineEdit *NomCorto_EA, *NomCorto_EB;
    // Page 4: the side on show (Panel_Equipo_No's tag: 0 home, 1 away), its
    // information, the view buttons and each side's call-up and squad trees.
    QFrame *Panel_Equipo_No;
    QPushButton *Btn_EquipoA, *Btn_EquipoB;
    QFrame *PanelTW_EquipoA, *PanelTW_EquipoB;
    QTreeWidget *TreeView_EquipoA, *TreeView_EquipoB;         // call-ups
    QTreeWidget *TreeView_EA_Plantilla, *TreeView_EB_Plantilla; // squads
    QFrame *Separador_EA, *Separador_EB;
    QToolButton *BtnInsertarJugador;
    QFrame *Panel_Info_EquipoAB;
    ClickLabel *Label_Nombre_EquipoAB;
    ClickLabel *Lab_NCorto_EquipoAB;
    QLineEdit *EditNombreCortoEquipoAB;
    QFrame *PanelColor_EquipoAB;
    QFrame *Panel_Escudo_EA;
    QLabel *Image_Escudo_EAB;
    ClickLabel *Image_IconoEquipoAB;
    QPushButton *Btn_Observaciones, *Btn_RecAlineacion, *Btn_Posicionam; // one down at a time
    QPlainTextEdit *MemoObsEquipoA, *MemoObsEquipoB;
    QFrame *Panel_PosicInicial;
    QLabel *Panel2_PosicInicial;
    DiagramView *SG_PosInicial_MIN; // view only
    QToolButton *Btn_EditPosic, *Btn_Max_Panel_PosicInicial;
    QFrame *Panel_RecAlineacion;
    QTreeWidget *TV_RecAlineac;     // Tag 1 while it is filled
    // The country chooser shared by every flag of the window; its tag names
    // the flag it serves (0 teams page, 1 home, 2 away, 4 the player's).
    QFrame *Panel_ElegirIconoEquipo;
    QTreeWidget *TreeView_Banderas;
    // The selected player (the grid's current row).
    QFrame *PanelJugSelecc;
    QLabel *Panel2_JugSelecc;     // caption "Jugador seleccionado"
    QToolButton *Btn_EditJug;
    QFrame *PanelFoto_jug;
    ClickLabel *Image_Jug_Actual, *Image_BanderaPaisJug;
    ClickLabel *Panel_Dorsal, *Panel_NombreCortoJug, *Panel_NombreApellidos, *Panel_Nacimiento, *Panel_Talla,
        *Panel_Peso, *Panel_Demarcacion;
    QLineEdit *EditDorsal, *EditNombreCortoJug, *EditNombre, *EditApellidos, *EditEdad, *EditAltura, *EditPeso;
    QComboBox *FCB_Demarcacion, *FCB_Demarcacion2;
    QPlainTextEdit *Comentario_Jug;
    QMenu *PopupMenu_NuevoJug;
    QTreeWidget *PlayerMenuTree = nullptr; // the tree a player command works on
    bool AddingPlayer = false;             // a new player is being added: tree selections wait
    // The players of both sides being set up (the squad table's 15 columns;
    // row 0 stays empty).
    TextTable HG_Jug_EquiposConfig{15, 1};
    // Page 5 and the variables editor: file bar, save command, selected variable.
    QFrame *Panel_Archivo_Var;
    QLabel *Panel2_Archivo_Var;   // caption bar
    QComboBox *FCB_File_Var;
    ClickLabel *Label_ArchivoVAR_Actual; // the open set's name over the folded box
    QLineEdit *Edit_Nuevo_ArchivoVar;
    QToolButton *Btn_NewFileVar, *Btn_BorrarFileVar, *Btn_SaveAsVar, *BtnRecuperarVariables;
    QToolButton *Btn_EditorVarA;
    QPushButton *Btn_SaveVar;     // hidden: the variables file's save command
    QPushButton *Btn_GuardarVarAnalisis; // hidden: enabled = unsaved changes
    // Groups: buttons, the five trees stacked in one panel, the group panel.
    std::array<QToolButton *, kVariableGroups> BtnVariables{};      // BtnVariables_G1..G5
    std::array<TrcTreeView *, kVariableGroups> TreeViewVariables{}; // TreeViewVariables_G1..G5
    QFrame *FlatPanelVariables_G1;
    QFrame *Panel_GrupoVariables_No; // Tag = the current group 0..4
    QLabel *Panel_Variables_GX;
    QLineEdit *EditNombreGrupoN_Variables;
    QPlainTextEdit *MemoVariablesGrupo;
    QFrame *Panel_GrupoVariables_Mas; // the variable commands
    QMenu *PopupMenu_Variables;
    // The selected variable, over the group panel.
    QFrame *PanelVarSelecc;
    QLabel *Panel_Variable_Selecc;
    QLineEdit *EditVariableSeleccionada;
    QFrame *Panel_IconoVariable;
    QLabel *Image_IconoVariable;
    QLineEdit *EditNombreCortoVariable, *Edit_TeclaRapidaVar;
    QFrame *Pnel_ColorIcono;
    ClickLabel *Label_SegAntes, *Label_SegDespues;
    QPlainTextEdit *Memo_Observac_Variable;
    // The variable commands and the icon chooser.
    QToolButton *BtnInsertarNodo, *BtnInsertarNodoHijo, *BtnEliminarVariable, *BtnSubirJug, *BtnBajarJug;
    QFrame *Panel_ElegirIconoVariable;
    QToolButton *BtnOcultarPanelElegirIcono;

    // Preview player with its seek bar, shared by the video and time pages
    // and the browser.
    QFrame *Panel_VideoConfig;
    QLabel *Panel2_VideoConfig;   // caption bar
    QToolButton *BtnMaxFormVideo;
    QToolButton *Btn_VerVideo_SI, *Btn_VerVideo_NO;
    QFrame *Panel_VisorVideoConfig; // the viewer; a click on it empty loads a video
    TVideoEngine *VG_ConfigVideo; // Tag 0 paused or stopped, 1 playing
    QLabel *LabelForward_XConfig; // speed of fast motion, top right of the viewer
    QFrame *PanelTrackBar_ConfigVideo;
    QFrame *PositionTrackBar_ConfigVideo; // Tag counts the position updates
    QFrame *PanelControlesConfigVideo;
    QToolButton *BtnPlayConfigVideo, *BtnPauseConfigVideo, *BtnForwardConfigVideo, *BtnRewindConfigVideo;
    QFrame *Marcador_FijTiempos;  // follows the knob over the time-reference graph
    QTimer *Timer_Ir_Al_Frame;    // 500 ms, one shot; Tag = the pending skip
    bool PositionDragging = false;

    // Analysis browser.
    QFrame *PanelArchivoCargar;
    QFrame *Panel_EquipoSelect;
    QComboBox *FCB_EquipoAnalisis;
    QComboBox *ComboBoxCargar;    // lines of the team-season's "HistoryList.txt"
    QFrame *Panel_Filtro_Busqueda;
    QLabel *FlatPanel7;
    QCheckBox *FCB_Aplicar_Filtro_Busqueda;
    QTreeWidget *TreeView_FiltroBusqueda;
    QFrame *Panel_Listado_Partidos;
    QLabel *Panel2_Listado_Partidos;
    QTreeWidget *TreeView_BuscarEquipo;
    QFrame *Panel_Listado_PartidosSelect;
    QLabel *Panel2_Listado_PartidosSelect;
    QTreeWidget *TreeView_ListadoP;
    QFrame *PanelBotonesListadoP;
    QToolButton *BtnSubirPLista, *BtnBajarPLista, *BtnBorrarPLista, *BtnBorrarTodosPLista;
    QToolButton *BtnVerBotonesPSelect, *BtnOcultarBotonesPSelect;
    QFrame *PanelCargarLumo_Match;
    QFrame *PanelCargarLumo_Date;
    QFrame *Panel_TaparDatos;
    QLabel *FlatPanel4;           // "Equipo objeto de análisis"; Tag = the last valid team index
    QLabel *ImageMiniEscudoEquipo, *NombreCorto_EquipoSelect;
    QLabel *Label_ELocal, *Label_EVisitante, *Label_Resultado, *LabelCompeticion, *LabelFechaCompetic;
    QLabel *LabelFechaFC, *LabelAutorLumo;
    QLabel *Image_Video_Encontrado, *Image_Video_NoEncontrado; // hints: the video path
    QFrame *Panel_RedimensionH_Listado, *Panel_Redimension_Listado; // splitters

    // New-report launcher.
    QFrame *Panel_NuevoInformeTecnico;
    QFrame *Panel02_NuevoInformeTecnico, *Panel03_NuevoInformeTecnico, *Panel04_NuevoInformeTecnico;
    QFrame *Panel_HourGlassIT;    // busy panel while a report is created
    QLabel *ImageLogoIT;
    QFrame *Panel_Nuevo_Cargar_Playlist; // template strip window
    QFrame *Panel2_Nuevo_Cargar_Playlist; // the strip; Tag = scroll request
    QToolButton *Btn_NuevoPlaylist;
    QToolButton *Btn_MoverIzda_CargarPL, *Btn_MoverDcha_CargarPL;
    QPushButton *BitBtnAnteriorNuevoIT, *BitBtnFinalizarNuevoIT, *Btn_CancelarNuevoPlaylist,
        *Btn_AyudaNuevoPlaylist;
    QPushButton *Btn_Select_Partido_IT;
    // Kind and addressee pages.
    QToolButton *Btn_TipoPLAYLIST, *Btn_TipoMULTIMEDIA;
    QToolButton *Btn_Informe_Equipo2, *Btn_Informe_Rival2, *Btn_Informe_PlanJuego2, *Btn_Informe_Jugador2;
    QFrame *Panel_EscudoEPropio;
    ClickLabel *Image_EscudoEPropio;
    // Template page: the first card, its caption and the selection frame.
    ClickLabel *Label_NuevoPlaylist;
    QFrame *Panel_CargarPL_01;
    DiagramView *SG_CargarPL_01;
    ClickLabel *Label_CargarPL_01;
    QFrame *Panel_Selected;
    // Details page.
    QFrame *Panel_Destinatario_IT;
    QLabel *MiniPanel2_Destinatario_IT;
    QTreeWidget *TreeView_Destinatario_IT; // node data: the team's row of HG_Equipos
    QToolButton *Btn_MasEquipo;
    ClickLabel *Image_Icono1_NuevoIT, *Image_Icono2_NuevoIT;
    ClickLabel *Label_Destinatario_IT, *Label_Local_PJ, *Label_Visit_PJ;
    ClickLabel *Image_LogoCompetic;       // hint: the competition
    QComboBox *FCB_ELocalVisit;           // Tag 1 home, 2 away, 3 competition
    ClickLabel *Panel_FileNameIT;         // caption: the name used; hint: the folder
    QLabel *Panel2_FileNameIT, *MiniPanel2_Partido_IT;
    QLineEdit *Edit_Name_Informe;

    // Dialogs of this window (tests answer them, see platform/FileDialogs.h).
    ColorDialog *ColorDialog_Config;
    FileDialog *SaveDialogVariables;
    FileDialog *OpenDialogEventos;

    // Header colour now shown.
    QColor HeaderColor() const { return m_headerColor; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The close box of the analysis set-up (the wizard, the set-up of an
    // open analysis) with text typed asks, as the analysis window's close
    // does: "Sí" runs the window's own finish, which keeps it open when it
    // refuses; "No" lets the text go. "Cancelar" and a finish ask nothing.
    void closeEvent(QCloseEvent *event) override;

private:
    // Creation (UnitConfig.cpp) and the parts built by each page's file.
    void FormCreate();
    void BuildFrame();
    void BuildStartMenu();
    void BuildWizard();
    void BuildInfoPage();
    void BuildTeamBlock(int side);
    void BuildTeamsPage();
    // The match-data page's side controls and their handlers.
    void TeamBlockConnections();
    void BuildCountryChooser();
    void BuildSideTrees(int side);
    void BuildLineupViews();
    void BuildPlayerPanel();
    // The loading panel's captions and bar (bar < 0 leaves it).
    void ShowLoadProgress(int match, int count, const QString &record, int bar);
    // Opens a match video, its progress and Cancel on the loading panel.
    bool OpenMatchVideo(TVideoEngine *player, const QString &video, const std::function<void()> &meanwhile);
    // The analysis window over the main window, or beside an open report.
    void PlaceAnalysisWindow(TForm_Lumo *lumo);
    // A node of a side's trees selected: its player shown (a call-up's
    // root hides the panel).
    void TreePlayerChosen(QTreeWidget *tree, QTreeWidgetItem *item);
    // The player panel's parts: the edits' behaviour, writing as typed.
    void PlayerEditConnections();
    void WritePlayerName();             // sporting name or shirt number typed
    void MarkSideTeamModified();
    void LeavePositionCombo(QWidget *now);
    void LeaveNameEdit(QWidget *now);
    bool m_showingPlayer = false;       // the panel is being filled, not edited

    void BuildDateCalendar();
    void BuildVideoPanel();
    void BuildVideoPage();
    void LayoutVideoPanel();
    void LayoutControlRow();
    // A knob dragged along its track: `moved` gets the new left edge.
    // `pressed` may refuse the drag (false).
    void MakeKnobDraggable(QFrame *knob, QFrame *track, std::function<void(int left)> moved,
                           std::function<bool()> pressed = {}, std::function<void()> released = {});
    void BuildTimesPage();
    void ShowSpeedLabel(const QString &text);
    void ShowPauseButton(bool pause);
    void ShowVideoProperties();
    // The video page with no video: no player shown, no name, no properties.
    void ShowNoVideo();
    bool HasVideo() const;
    void BuildBrowser();
    void BuildMatchPanel();
    void BuildBrowserLists();
    void BuildVariablesPage();
    void BuildVariablesFilePanel();
    void ClearVariablesEditor();
    // Group trees from a read set, and back for writing.
    void FillVariableTrees(const VariableSet &set);
    void TakeVariableTrees(VariableSet &set) const;
    void SetHotKeyImages(bool badges);
    void BuildVariableCommands();
    // Column 0 of the open match's row (0 when none or not a number).
    int CurrentMatchRef() const;
    // A new variable's row for `node` (Ref one above the largest, the first
    // free row, made current); the row.
    int AddVariableRow(RichTreeNode *node, int group, int icon, const QString &before, const QString &after);
    // The selected variable's boxes for a new variable named `name`.
    void ShowNewVariable(const QString &name, int icon);
    // Secondary, delete, up and down buttons.
    void EnableVariableCommands(bool enabled);
    void MoveSelectedVariable(bool up);
    void ShowVariableIcon(int icon);
    // The group and variable panels at the page's top in mode 8, under the
    // file panel elsewhere.
    void LayoutVariablesPage(bool editor);
    // The new-name box, empty and focused, over the folded file box.
    void ShowNewNameBox();
    // Where a new variables file goes: the user's folder, the shared one
    // when no user is signed in.
    QString NewFilesFolder() const;
    void BuildReportLauncher();
    // The new-report wizard's parts (UnitConfigReportWizard.cpp).
    void BuildReportWizardPages();
    void HideDetailsPopups();
    void SetReportTitle(const QString &addressee);
    void ChooseReportKind(int kind, int lockOwner);
    void ShowAddresseePage();
    // Lists the templates; the template page shows when there are any.
    void ListTemplates(int kind, int subtype);
    QTreeWidgetItem *AddAddresseeNode(const QString &name, int row);
    // A "Nuevo Equipo" node on HG_Equipos row `row`, opened for its name.
    void EditNewRivalNode(int row);
    void ChooseReportCrest(int which);
    void SetPlanTeam(int side, const QString &team);
    void OpenTeamChooser(int side);
    void TakeChooserText(bool lookUp);
    void FinishGamePlan();
    // The template strip's parts (UnitConfigTemplates.cpp).
    void BuildTemplateStrip();
    void GoToReportDetails();
    // One tick of the strip's continuous scroll (the strip's Tag asks).
    void ScrollTemplateStrip();

    // Form events.
    void FormActivate();
    void FormClose();
    void FormResize();
    void RestoreOpenMatchesUnlessCommitted();

    // Layout steps.
    void SetHeader(const QString &text);
    void SetHeaderColor(const QColor &color);
    // Client size; the window is then centred on the screen.
    void SetClientSize(int width, int height);
    void ShowMenuLayout();
    void ShowWizardLayout(int mode);
    void ShowVariablesEditorLayout();
    void ShowBrowserLayout(int mode);
    void BuildFilterTree();
    void ReadRecentAnalyses();
    void ShowCreationLayout();
    void ShowTemplateLayout();
    void ShowNewReportLayout();
    void ShowLauncherPage();
    void AlignVariableIcon();
    void CopyReportMatches();
    void ShowLoadingCover();
    // Bottom buttons: Cancel centred with Accept and Help 7 pixels beside it.
    void CentreBottomButtons();
    void PlaceBottomButtonsVertically();
    void LayoutLoadingPanel();
    void LayoutPageBar();
    // Page 1: editors shown over empty values, the captions' widths.
    void ShowInfoPage();
    // The file block and the blocks stacked under it.
    void RestackInfoBlocks();
    // The file-name label centred in its panel, or cut with its name as hint.
    void PlaceFileNameLabel();
    void TeamComboChange(int side);
    // The controls of one side (1 home, 2 away) on both pages.
    struct SideParts {
        QComboBox *combo;
        ClickLabel *name;
        QFrame *colour, *crestPanel;
        QLabel *crest;
        ClickLabel *shortLabel;
        QLineEdit *shortEdit;
        QLabel *flag, *code; // the country code is the hint of `code`
        QTreeWidget *callUp, *squad;
        QFrame *treePanel, *splitter;
        QPlainTextEdit *notes;
        QPushButton *button;
        int matchColumn;     // the name's column of the match row
        QColor defaultColour;
    };
    SideParts Side(int side) const;
    int CurrentSide() const; // teams page: 0 home, 1 away
    // The warning of match data that cannot name the analysis yet, naming
    // the fields still missing (teams, date).
    QString MissingMatchDataText() const;
    void ChooseSideColour(int side, bool teamsPage);
    void ChooseCrest(int side, bool teamsPage);
    void OpenCountryChooser(int tag);
    void ShowSideOnTeamsPage(int side);
    void RefillTeamLists();
    void LayoutTeamsPage();
    void OpenValueEditor(QWidget *editor);
    // Key presses the team and competition combos refuse.
    bool RefuseComboKey(QEvent *event);
    void HideMatchListButtons();
    void LayoutMatchList();
    void CoverMatchDetails();
    void RecomputeFilterIcons();
    // The calendar's day taken into the filter's date node it was opened for.
    void TakeFilterDate(const QDate &day);
    MatchFilter FilterFromTree() const;
    QTreeWidgetItem *FilterNode(int index) const;
    // Opens the video in the preview; false (box and log line) on failure.
    bool OpenPreview(const QString &file, const char *code);
    void LayoutBrowserPanels();
    QTreeWidgetItem *m_filterDateNode = nullptr; // the date node the calendar was opened for

    // Looks.
    void SetMenuButtonColors(const QColor &focused, const QColor &pressed);
    void SetMenuButtonFont(QToolButton *button, const QColor &color);
    void SetButtonGlyph(QAbstractButton *button, int image);

    int Mode() const;

    QColor m_headerColor;
    std::optional<TextTable::Contents> m_openMatchesAtOpen;
    bool m_openMatchesCommitted = false;
    bool m_closed = false;
    // Set by the user's first change to any text of the window, or a crest
    // picked.
    bool m_typed = false;
    // The team crests picked on the match page: the set-up's own edits,
    // kept by its finish (the team's file written then), let go with it.
    struct PickedCrest {
        bool own = false;
        QString name, folder, copy, logCode;
    };
    std::vector<PickedCrest> m_pickedCrests;
    // Set while the window closes as asked (Cancelar, a finish): no question.
    bool m_closingAsked = false;
    bool m_skipCursor = false;
    bool m_showingVariables = false;     // the page's boxes are being filled, not edited
    // The page bar's button whose page was just refused (the times page
    // without a video): the pointer still on it highlights it no more until
    // it leaves it, so that the bar shows the page that stays on show.
    int m_refusedBarPage = 0;
    bool m_variableFilesListed = false;  // the file box has been filled once   // the hourglass of a pending 5-second skip
};

extern TFormConfig *FormConfig;
