#pragma once
#include "analysis/EventRegister.h"
#include "analysis/MatchClock.h"
#include "platform/FileWrites.h"
#include "platform/ImageList.h"
#include "platform/TextTable.h"
#include "widgets/LazyWindow.h"

#include <QFrame>
#include <QHash>
#include <QSet>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

class QMenu;
class QDate;
class QComboBox;
class QCheckBox;
class QLineEdit;
class QKeyEvent;
class QMouseEvent;
class QAction;
class QDoubleSpinBox;
class QPlainTextEdit;
class DeferredPlainText;
class QRadioButton;
class QTableWidget;
class QScrollArea;
class ClickLabel;
class RichTreeNode;
class TVideoEngine;
class TrcTreeView;
class FileDialog;
class TForm_Options;

// The video-analysis window (object Form_Lumo). It comes into being on its
// first use and then lives for the whole run, hidden until an analysis is
// opened: a frameless window over the main
// window whose surface is a set of flat panels laid out by the program.
// The class is one window; its code is split by panel and job:
//   Unit_Lumo.cpp         creation, panel structure, plain arrangement
//   Unit_LumoEvents.cpp   event register: insertion, tree, deletions, clock
//   Unit_LumoSheet.cpp    digital match sheet entries and scores
//   Unit_LumoSave.cpp     analysis records, autosave, hide and new analysis
//   Unit_LumoMatches.cpp  open matches: switching, showing the current match,
//                         team and variable trees, score, event panel
//   Unit_LumoCrests.cpp   crest, competition logo and colour import
//   Unit_LumoSetup.cpp    the set-up bridge: filling the set-up window
//   Unit_LumoPresets.cpp  match-sheet preset buttons
//   Unit_LumoPitch.cpp    the pitch view
//   Unit_LumoTimeline.cpp the timeline panel and saving it as a picture
//   Unit_LumoWorkspace.cpp layouts, work areas, tree marks, the search panel's place
//   Unit_LumoReports.cpp  the report bridge: template page and new report
class TForm_Lumo : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_Lumo(QWidget *parent = nullptr);
    ~TForm_Lumo() override;
    // After a language switch: the texts that follow the window's state (the
    // mode's title and menu header, the subject buttons' hints, the match
    // panel's title), which a
    // fixed binding of control and text cannot give.
    void ApplyStateTexts();

    // ---- Shared state ------------------------------------------------------
    // Set by every window of the program while it shows a modal box, dialog or
    // in-window editor (use ModalBoxScope); while set the autosaves and the
    // keyboard shortcuts do nothing. Kept apart from the window, so that a box
    // shown before the window's first use holds it too.
    static inline quint8 ModalBoxOpen = 0;

    // The player of the match shown; none while no analysis is open.
    TVideoEngine *CurrentPlayer = nullptr;
    // The state images of the five variable trees: the hot-key images while
    // the hot keys show, none otherwise (the options window sets it).
    const ImageList *VariableTreeStateImages = nullptr;
    // Refills the five variable trees with the variables of a match.
    virtual void LoadVariableTrees(int matchRef);
    // Draws the hot-key badges of a match's variables at their rows of the
    // variables table (the set-up window draws its own rows' badges into the
    // same list while it is open).
    void DrawMatchHotKeyBadges(const QString &matchRef);

    // Pitch drawing scale and height factor (the field is scale x factor high).
    double PitchScale = 1.0;
    int PitchHeightFactor = 0;

    // The work area now highlighted (0 after a reset, -1 none).
    int WorkArea = 0;
    // The layout last applied to the workspace (0, 8 or 9).
    int WorkspaceLayout = 0;
    // Where the match video stands (0 in its panel, 1 filling the window,
    // 2 the panel without its title) and which panel floats over it.
    int VideoLayoutMode = 0;
    int FloatingPanelMode = 0;

    // True when this window is the active window and no modal widget,
    // message box or popup of the program is open: the condition under which
    // the window's keys and hot keys act.
    bool AnalysisWindowInFront() const;

    // ---- The open matches ------------------------------------------------------
    // The current match is the current row of HG_ListaMultiPartidos; its
    // column 0 is the match's reference, which the event rows, variables and
    // match-sheet rows carry.
    // The match whose video and squads are on screen is the current match of
    // every tag, and HG_ListaMultiPartidosClick is the one function that
    // changes it. What a tag acts on stays inside that match: the event
    // tree's selection and the register's current event. A node of another
    // match selected, by a click or by a rebuild, switches to its match
    // first; a switch or a rebuild that would leave them in another match
    // selects the current match's root with no event current.
    int CurrentMatchRow() const;
    QString CurrentMatchRef() const;
    // True when a node of the event tree lies under the current match's root.
    bool InCurrentMatch(const RichTreeNode *node) const;
    // The player of a match row ("VG_Partido" + its reference), or null.
    TVideoEngine *MatchPlayer(int matchRow) const;
    bool PlayerMuted = false;
    double VideoFrameRate = 0;
    PeriodFrameArray PeriodFrames{};      // periods of the current match (1..18)
    PeriodFrameArray SecondReferences{};
    QColor TeamColors[2];
    QString TeamShortNames[2];
    // Fills PeriodFrames from the match row's time references (rescaled to
    // VideoFrameRate when the row's rate differs).
    void ReadTimeReferences(int matchRow);
    // Marks a match row (the current one by default) as needing a save.
    void MarkMatchChanged(int matchRow = -1);
    // The comment as it shows, stored for the event or match the event tree
    // has selected: run on every change the user makes to it, and when the
    // technical comments put their text in it.
    void Memo_ComentarioEventoKeyUp();
    // Also true while the label combo shows a label not yet applied: it is
    // kept as any other text, by the save that the answer asks for.
    bool HasUnsavedMatches() const;
    // The user chose not to keep the changes: no match needs a save any
    // longer, the label combo goes without its text (the analysis's close
    // then empties the register).
    void ForgetUnsavedMatches();
    // Before the window closes: asks whether to save what is unsaved and
    // does as answered ("Sí" saves, "No" lets the changes go). Whether the
    // window may close: not when a save the user asked for failed, so that
    // the window stays with what it holds and its unsaved mark (the box of
    // the failure said which file and why).
    bool SettleUnsavedMatches();

    // ---- Match clock ----------------------------------------------------------
    // The clock of a frame for a player (style 0 empty, 1 "(" clock ")  ",
    // 2 the clock); `unchanged` without a player or for another style.
    QString FrameToMatchClockText(qint64 frame, const TVideoEngine *player, int style,
                                  const QString &unchanged = QString()) const;
    // The time prefix of an event caption of a match, or empty while the
    // prefix button is off (Btn_RefTiempoClip Tag 0). `read`, when given,
    // keeps each match's periods as read from its row for the next caption
    // (read again only when the row or the video's rate has changed), with
    // the prefix button's state and each match's player, which stay as they
    // are while one tree's captions are made.
    struct MatchPeriodsRead {
        QString references, storedRate;
        double videoRate = 0;
        PeriodFrameArray periods{};
    };
    struct MatchPeriodsCache {
        int prefixTag = -1; // the button's Tag, -1 until read
        QHash<int, const TVideoEngine *> players;
        QHash<int, MatchPeriodsRead> periods;
    };
    QString MatchClockPrefix(int matchRow, qint64 frame, MatchPeriodsCache *read = nullptr) const;

    // ---- Event register (Unit_LumoEvents.cpp) -----------------------------------
    TextTable HyperGrid_Eventos;
    QHash<QString, int> EventColumns;
    QString EventSubjectText;       // subject of the next event
    QString EventDescriptionText;   // event text of the next event
    qint64 CurrentEventStart = 0, CurrentEventEnd = 0;
    ScoreTexts ScoreMarkerTexts;
    QColor PlainEventColor{0x93, 0x93, 0x93};
    bool TreeRebuilding = false;
    QVector<RichTreeNode *> MatchRootNodes;   // root of each match row in TreeView_Eventos
    int PhotoThumbnailCount = 0;
    qint64 SequenceStartFrame = 0;
    int ScoreboardSide = 0;
    // The register's rules over this window's grid, tree texts and clock.
    EventRegister MakeRegister() const;

    void InsertEvent(int EventType, int EventKind, qint64 Frame, int SecondsBefore, int SecondsAfter,
                     int ImageIndex, int SelectedIndex);
    void BuildEventTree(TrcTreeView *tree);
    // Everything a tree build reads besides the grid's rows themselves: the
    // tables' revisions, the clock button, each open match's caption clock
    // player and its rate, the colours and words of the captions. Two builds
    // from equal inputs make the same nodes.
    struct EventTreeInputs {
        struct ClockPlayer {
            const TVideoEngine *player = nullptr;
            bool closed = true;
            double rate = 0;
            bool operator==(const ClockPlayer &) const = default;
        };
        quint64 grid = 0, matches = 0, sheet = 0;
        int prefixTag = 0;
        int currentMatch = 0;
        QVector<ClockPlayer> players;
        QColor plainColour;
        QString sequenceText, eventWord;
        bool operator==(const EventTreeInputs &) const = default;
    };
    EventTreeInputs CurrentEventTreeInputs() const;
    // The player whose clock an event caption of a match counts in.
    const TVideoEngine *CaptionClockPlayer(int matchRow) const;
    // The full tree kept for searches, as built (or copied from the event
    // tree's build) from these inputs, at this revision of its nodes, and
    // the photo events' rows that build told of.
    bool SearchTreeBuilt = false;
    EventTreeInputs SearchTreeInputs;
    quint64 SearchTreeRevision = 0;
    QVector<int> SearchTreePhotoRows;
    void DeleteAllEvents();
    void DeleteMatchSheetEntryOfEvent(int row);
    void DeleteEventPhoto(int row);
    void ClearPhotoThumbnails();
    void StartSequenceMark();
    void ShowPossessionTimePanel();
    void EliminarEvento1Click();
    void BorrartodoslosEventos1Click();
    // The selected node became current: its event row becomes the grid's
    // current row.
    void TreeView_EventosChange(RichTreeNode *node);
    void PopupMenu_EventosPopup();

    // ---- Match sheet (Unit_LumoSheet.cpp) ------------------------------------------
    void UpdateSetScores();
    // Adds the match-sheet entry of the current event row (Row is not used).
    void AddMatchSheetEntry(int Code, qint64 Frame, int Row);
    // The names the team of an entry is told by: the team trees' roots and
    // the current match's short names.
    SheetTeams CurrentSheetTeams() const;

    // ---- Saving (Unit_LumoSave.cpp) ----------------------------------------------
    bool SavingAnalysis = false;
    QTimer *Timer_Guardar;
    // Left button: writes every marked match's record and its rival files,
    // then the user options, a label the label combo shows applied first
    // unless nobody asked for the save; any other button only makes the
    // folders. A file
    // that cannot be written is told in a box with its reason (once, to a
    // save nobody asked for: see AutomaticSave).
    void Btn_AplicLumo_Guardar2MouseDown(Qt::MouseButton button);
    void Btn_AplicLumo_Guardar2MouseLeave();
    // Fills the table store's MemoEventos with the record text of a match row.
    void BuildAnalysisFileText(int matchRow);
    // Rewrites the rival file of the team in `column` (1 home, 2 away) of a
    // match row; the result says why it could not be written.
    WriteResult SaveTeamDatabaseFile(int ignored, int column, int matchRow);
    void Timer_GuardarTimer();
    // A save nobody asked for in person (the autosave, the pointer coming
    // onto the close button): a failure already told, for the same file and
    // the same reason, is not told again until that file has been saved.
    void AutomaticSave();
    void BtnFormMaxMouseEnter();
    // Closes the analysis, asking first to save what is unsaved; a save
    // asked for that fails keeps it open. A hide() by other means asks in
    // FormHide (which runs on every hide but a minimise's and the
    // screen-only one's), and brings the window back after such a failure.
    void BtnFormMaxClick();
    // Takes the window off the screen only: nothing is asked, nothing
    // emptied, the match's player paused; show() brings it back as it was
    // (the report's show).
    void HideForScreen();
    // The top bar's other window buttons, its double-click (the about box)
    // and the centring on the window's own screen (Unit_LumoSave.cpp).
    void BtnFormMinClick();
    void Btn_AyudanosClick();
    void PanelTop_LumoDblClick();
    void FormResize();
    void FormHide();
    void Btn_AplicLumo_Nuevo2Click();

    // ---- Open matches (Unit_LumoMatches.cpp) ------------------------------------
    // Makes a match row the current match and shows it (ignored while a save
    // runs): the match list's click, run wherever the window changes match.
    void HG_ListaMultiPartidosClick(int matchRow);
    // The event tree's selection and the register's current event brought
    // inside the current match (see the open matches above).
    void KeepSelectionInCurrentMatch();
    // Shows the current match: rate, periods, names, colours, crests, score,
    // trees, competition, the video (relocating a missing one) and comment.
    void LoadMatchIntoView();
    void FillTeamTrees();
    // A team's colour (side 0 team A) on its swatch, timeline badge and pitch
    // marker, and in TeamColors.
    void ShowTeamColour(int side, const QColor &colour);
    void ShowScoreAndLineups(int ignored);
    void RefreshMatchRootCaptions();
    void UpdateMatchTitle();
    void ShowCurrentEventPanel();
    void ShowEventDurationAndStrokes();
    void RefreshEventPanel();
    void SelectMatchSheetRowAtFrame(qint64 frame);
    void Btn_VerActaDigitalClick();
    void FormShow();
    // Opened, or given its matches by a load or a set-up, the window holds
    // the keyboard itself, so that its keys work at once and act here only.
    void TakeKeyboard();
    void FormActivate();
    void FormDeactivate();

    // ---- Choosing and editing events (Unit_LumoEventEdit.cpp) ---------------------
    int NextSequenceRow = 0;
    qint64 NextSequenceStart = 0, NextSequenceEnd = 0;
    int PhotoEventRow = 0;
    void TreeView_EventosMouseDown(Qt::MouseButtons buttons);
    void TreeView_EventosClick();
    // The pointer over the event tree: work area 4, the tree focused.
    void TreeView_EventosMouseMove();
    // Makes an event row current for the user: its match's player, its
    // frames, the video at its start, its photo and its comment.
    void HyperGrid_EventosClick(int row);
    // The event tree follows playback: the current row's node is selected
    // while the player stands inside that event.
    void SelectEventAtPlayback();
    void SecuenciaAjustada1Click();
    void SecuenciaNoAjustada2Click();
    void CambiarColorTexto1Click();
    void CambiarColorTexto2Click();
    void CambiarColorTexto3Click();
    void BtnContraerClick();
    void BtnNoContraerClick();
    void Btn_RefTiempoClipClick();
    void Memo_ComentarioEventoEnter();
    void Btn_EditorComenTecClick();
    // The top bar's settings button: the user options on the analysis page.
    void Btn_Config_FormLumoClick();
    QFrame *Panel_TipoClip;
    QLabel *Image_TipoClip;
    // A free label under the selected top-level event at the player's frame,
    // its caption edited at once.
    void MultiEtiquetar1Click();
    // The event tree's edit request: never its own editor; an event node's
    // label is edited in FCB_Autocompletar over the node (false always). A
    // goal, card or substitution is not relabelled (KeepSheetEvent).
    bool TreeView_EventosEditing(RichTreeNode *node);
    // The label combo's choice (or typed text) becomes the selected event's
    // label; the text it opened with, unchanged, leaves the event as it was.
    void ApplyAutocompleteLabel();
    // A photo event's picture takes its new label as file name (".jpg") in
    // the match folder; a taken or invalid name keeps the old one.
    void RenameEventPhoto(int row, const QString &name, RichTreeNode *node);
    QComboBox *FCB_Autocompletar = nullptr;
    RichTreeNode *AutocompleteTopItem = nullptr;   // the tree's top item while the combo is open
    // Dragging a replay under another top-level event of its match.
    void TreeView_EventosStartDrag();
    bool TreeView_EventosDragOver(const RichTreeNode *target) const;
    void TreeView_EventosDragDrop(RichTreeNode *target);

    // ---- Captured frames (Unit_LumoPhotos.cpp) --------------------------------
    // The thumbnails panel beside the event tree (hidden until shown), its
    // viewport and the column of thumbnails ("Imagen" + event key, each with
    // its image "Grafico" + key) moved by its top.
    QFrame *PanelFramesCapturados, *ScrollBoxFotos0;
    QFrame *Imagen00;
    QLabel *Grafico00;
    QToolButton *BtnPanelFotos_Up, *BtnPanelFotos_Down;
    QToolButton *BtnVerFramesCapturados, *BtnOcultarFramesCapturados;
    QToolButton *BtnFotoPartido;
    QString SelectedPhotoPanelName;
    // The image of the thumbnail last added, framed or clicked: the current
    // photo event's picture.
    QLabel *CurrentPhotoImage = nullptr;
    // Frames the thumbnail of an event row (no frame for a row without one).
    void HighlightEventPhoto(int row);
    void BtnFotoPartidoClick();
    void Grafico00MouseDown(QLabel *image, Qt::MouseButton button);
    void Grafico00MouseUp(QLabel *image);
    void BtnVerFramesCapturadosClick();
    void BtnOcultarFramesCapturadosClick();
    void FlatPanelEventosResize();
    void PanelFramesCapturadosResize();
    // The width drag at the panel's right edge (positions: press in the
    // panel, pointer on the screen).
    void PanelFramesCapturadosMouseDown(const QPoint &at, const QPoint &globalAt);
    void PanelFramesCapturadosMouseMove(const QPoint &globalAt);
    void PanelFramesCapturadosMouseUp();
    void Timer_ScrollTimer();
    // A captured frame's thumbnail made for its photo event (hidden until
    // the column is laid out), and the column laid out in the order of the
    // photo events' rows.
    void AddPhotoThumbnail(const QString &file, qint64 eventKey, int width, int height);
    void RestackPhotoThumbnails();

    // ---- Tagging: point events, sequences, variables (Unit_LumoTagging.cpp) -------
    QToolButton *ButtonRepeticion = nullptr;     // replay toggle, enabled in edit mode
    QToolButton *BtnInsertarEvent2 = nullptr;
    // The variable info panel (shown by a right press on a variable): its
    // colour and hot key, the capture seconds (Tag 101/102 while the pointer
    // is on one of them) and the explanation.
    QFrame *Panel_InfoVariable = nullptr, *Pnel_ColorIcono = nullptr;
    QLineEdit *Edit_TeclaRapidaVar = nullptr;
    QLabel *Label_SegAntes = nullptr, *Label_SegDespues = nullptr;
    QPlainTextEdit *Memo_Observac_Variable = nullptr;
    void Btn_InsertarEventClick();
    void BtnFrIniJugMouseDown();
    void BtnFrIniJugMouseUp();
    void BtnFrFinJugClick();
    // Escape while a sequence is open: it is dropped without a row.
    void CancelSequenceMark();
    void ButtonRepeticionClick();
    // Group button g (0 for G1 ... 4 for G5).
    void BtnVariables_GClick(int g);
    TrcTreeView *VariableTree(int g) const;
    void TreeViewVariables_G1MouseMove(TrcTreeView *tree, const QPoint &at);
    void TreeViewVariables_G1Exit();
    // The variable press (the hot keys call it with the left button after
    // selecting the node and setting BtnMOVIL_Variables' Tag).
    void BtnMOVIL_VariablesMouseDown(Qt::MouseButton button);
    void BtnMOVIL_VariablesMouseUp();
    // The variable row of a variable node in the current match (made the
    // table's current row); -1 when none.
    int FindVariableRow(const RichTreeNode *node);
    // The window's status line, over the top of the match video: why a
    // press changed nothing. It goes at the next press or after a while.
    QLabel *Label_EstadoLumo = nullptr;
    QTimer *Timer_EstadoLumo = nullptr;
    void ShowStatusNote(const QString &text);
    // True for a goal, card or substitution, which no relabel may touch:
    // beeps and says why in the status line.
    bool KeepSheetEvent(int row);
    void Label_SegAntesMouseDown(Qt::MouseButton button);
    void Label_SegDespuesMouseDown(Qt::MouseButton button);
    void Memo_Observac_VariableKeyUp();

    // ---- Subjects: team trees, substitutions, team colours (Unit_LumoSubjects.cpp) --
    // The subject text of a team (side 0 team A): its short name, else its
    // tree's root caption.
    QString TeamSubjectText(int side) const;
    void TreeView_Equipo1MouseMove(TrcTreeView *tree, const QPoint &at);
    // The subject button's press: the node under it becomes the subject.
    void BtnMOVIL_EquiposMouseDown(Qt::MouseButton button);
    // A substitution dragged from the subject button onto a player of the
    // same team (positions in the tree's viewport).
    bool TreeView_Equipo1DragOver(TrcTreeView *tree, const QPoint &at) const;
    void TreeView_Equipo1DragDrop(TrcTreeView *tree, const QPoint &at);
    // The call-up column of the current match takes these players' marks
    // (called up, bench, booked, sent off), so the team trees refilled later
    // and the saved record show them.
    void KeepCallUpMarks(int side, std::initializer_list<const RichTreeNode *> players);
    void PanelColorJ1_PClick();
    void PanelColorJ2_PClick();
    // The subject button beside the selected team or player, or hidden.
    void Destacar_EquipoJugador_Seleccionado();

    // ---- Clip trim bar (Unit_LumoTrimBar.cpp) ------------------------------------
    // The bar under the event tree: the current event between two red
    // handles on a ruler of seconds, the play position inside it, trimmed by
    // the handles, by clicks outside it and by the set-start / set-end
    // buttons; the wheel zooms it while the pointer is over it (Tag -4 on
    // PanelBotonesPlay_VideoPL).
    int ClipBarZoom = 3;          // pixels per second of video
    qint64 ClipBarOrigin = 0;     // frame at the bar's left edge
    QFrame *PanelBotonesPlay_VideoPL = nullptr;
    QLabel *Image_EVC = nullptr, *Image_Pos_EVC = nullptr, *Label_DuracionEventoAct = nullptr;
    // Draws the bar for the current event: the scale fitted to [start, end]
    // unless `keepScale`; with the scale kept and an end below 1, from where
    // the handles stand. The reports window and the clip editor call it too.
    void DrawClipTrimBar(qint64 start, qint64 end, bool keepScale = false);
    // The play position of a frame inside the event, on the strip and its label.
    void DrawClipPlayPosition(qint64 frame);
    // DrawClipPlayPosition of the player's frame when the bar applies.
    void SyncClipBarToPlayback();
    // One wheel step over the bar (in on wheel down).
    void ZoomClipTrimBar(bool zoomIn);
    void Btn_IniClipClick();
    void Btn_FinClipClick();
    void Btn_IniClipMouseEnter();
    void Btn_FinClipMouseEnter();
    // Presses on the bar (x in the pressed control's pixels). Shift or Ctrl
    // with the left button pans until the release.
    void Image_EVCMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x);
    void Image_EVCMouseMove(int x);
    void Image_EVCMouseUp();
    void Label_DuracionEventoActMouseDown(int x);
    void Image_Pos_EVCMouseDown(Qt::MouseButton button, int x);
    void Label_PanelDuracionMouseDown(Qt::MouseButton button, int x);
    // A handle drag: press (x inside the handle), moves (x in the handle's
    // parent), release.
    void PositionTrackBar_IniJMouseDown(int x);
    void PositionTrackBar_FinJMouseDown(int x);
    void PositionTrackBarClipMouseMove(int parentX);
    void PositionTrackBarClipMouseUp();
    void PanelTrackBar_ClipVideoPLResize();
    void PanelDuracion_JResize();

    // ---- Playing the current event (Unit_LumoPlayEvent.cpp) -----------------------
    // In-frame of the photo the event's playback stops at (0 none).
    qint64 PhotoStopFrame = 0;
    void BtnPlayJugadaMouseDown(Qt::MouseButton button);
    void BtnPauseJugadaMouseDown();
    // Every frame a match player shows: the sequence clock, and while an
    // event plays the trim bar, the photo stop and the stop at its end.
    void VG_Partido0FrameProgress(TVideoEngine *player, qint64 frameNumber);
    // Sizes and centres the still picture over the current video.
    void FitStillPictureToVideo();
    // A photo event's picture over the video (the thumbnail framed; no
    // picture when its file is missing).
    void ShowEventStill(int row);

    // ---- Keyboard: shortcuts, hot keys, actions (Unit_LumoKeys.cpp) ----------------
    // The digits typed while Ctrl is held (a player's shirt number).
    QLineEdit *Capturar_Num = nullptr;
    QList<QAction *> ActionList_AtajosTeclado;
    QAction *Action_EquipoA = nullptr, *Action_EquipoB = nullptr, *Action_Repeticion = nullptr,
            *Action_Foto = nullptr, *Action_BorrarEvento = nullptr, *Action_InsertarEtiqueta = nullptr;
    // Sees every key press of the program before the focused control: the
    // window's keys, then the variables' hot keys. True when the key did
    // one of them (the window then keeps it from the focused control).
    bool ApplicationEvents1ShortCut(QKeyEvent *key);
    void FormKeyDown(QKeyEvent *key);
    void FormKeyUp(QKeyEvent *key);
    void FormKeyPressEscape();
    void Action_EquipoAExecute();
    void Action_EquipoBExecute();
    void Action_GExecute(int g);
    void Action_RepeticionExecute();
    void Action_FotoExecute();
    void Action_BorrarEventoExecute();
    void Action_InsertarEtiquetaExecute();
    // Hot keys shown (down: ShowHotKeysOption 1 and the variables' badges as
    // their icons) or hidden; the variable trees' menu offers the one that applies.
    QToolButton *Btn_TeclasRapidas = nullptr;
    QMenu *PopupMenu_VariablesLumo = nullptr;
    QAction *MostrarTeclasRapidasLumo = nullptr, *OcultarTeclasRapidasLumo = nullptr;
    void Btn_TeclasRapidasClick();
    // The variable trees' pictures as the hot-key button and option say:
    // `keepIcons` leaves the icons the nodes were given while none is replaced.
    void ShowVariableImages(bool keepIcons);
    void PopupMenu_VariablesLumoPopup();
    // The info panel's hot key and colour of the current variable row.
    void Edit_TeclaRapidaVarKeyUp();
    void Pnel_ColorIconoClick();

    // ---- Crests, logo and competition colour (Unit_LumoCrests.cpp) ----------------
    void Image_Escudo_EAMouseDown();
    void Image_Escudo_EBMouseDown();
    void Image_InfoRap_LogoClick();
    void Panel_TipoCompeticClick();

    // ---- Report bridge (Unit_LumoReports.cpp) ------------------------------------
    // The set-up window's template page filled with the templates of a kind
    // and subtype, and a new report created from the wizard's values (false
    // when nothing was created).
    void ListReportTemplates(int kind, int subtype);
    bool CreateTechnicalReport(const QString &folder, const QString &name, int kind, int subtype,
                               const QString &addressee, const QDate &matchDate, const QString &home,
                               const QString &away, const QString &competition, const QString &score,
                               int matchCount);
    // Beside the analysis window the report window has no window buttons and
    // its options and feedback buttons stand at its header's right end.
    void PlaceReportHeaderButtons();
    // The report this window stood beside has gone: the window takes the
    // main window's place and its own layout (nothing when it stood alone
    // or is closed).
    void StandAlone();

    // ---- Events out: CSV export and clip jobs (Unit_LumoExport.cpp) -------------
    void CreateExportControls();
    // Fills HyperGrid_Export from the event tree as shown and writes it.
    void BtnExportarCSVMouseDown();
    void BtnExportarCSV2Click();
    void Btn_CerrarExportClick();
    // A match's frame rate: its player's, else the rate its row keeps.
    double MatchFrameRateOf(const QString &matchRef) const;
    void GuardarParaExportar1Click();
    void Desmarcar1Click();
    void Btn_PanelGrabacClick();
    void AbrirenPaneldeExportacin1Click();
    void Grabarclipdevdeo1Click();
    // The clip export panel prepared (mode 11, jobs listed, the event's job
    // selected when asked); the caller shows and frees it. Null when the
    // event's job is asked for without a signed-in user.
    TForm_Options *PrepareClipExportPanel(bool findEventJob);
    void OpenClipExportPanel(bool findEventJob);
    // The selected event node and its grid row; null for none or a match root.
    RichTreeNode *SelectedEventNode(int *row = nullptr) const;
    // The selected event's clip job record (100 lines).
    QStringList EventClipRecord(const RichTreeNode *node, int row) const;
    // "Oculto" 3 and state image 3: the event is queued for recording.
    void MarkEventQueued(RichTreeNode *node, int row);
    TextTable HyperGrid_Export{9, 1};
    QStringList ExportClip_TXT;
    QToolButton *BtnExportarCSV = nullptr, *Btn_PanelGrabac = nullptr, *Btn_ImportEvents = nullptr;
    QFrame *PanelExportar = nullptr;
    QLabel *PanelCapExport = nullptr;
    QToolButton *Btn_CerrarExport = nullptr, *BtnExportarCSV2 = nullptr;
    FileDialog *ExportCSVDialog = nullptr;

    // ---- Match video: transport, seek strip, pop-up (Unit_LumoVideo.cpp) -------
    // 0 at creation, 1 the whole match plays or pauses, 2 an event's clip plays.
    int PlaybackMode = 0;
    bool VolumeKnobDragging = false;
    bool SeekMarkerDragging = false;
    // Set while layout 1 shows in edit mode (Unit_LumoVideoArea.cpp).
    bool VideoFullScreen = false;
    QFrame *PanelPlayPartido;             // transport strip, shown by the pointer
    QToolButton *BtnAvanceLentoPartido, *BtnPlayPartido, *BtnPausePartido, *BtnForwardPartido;
    QToolButton *BtnSonidoSI;
    QFrame *PanelTrackBarPartido;         // seek strip with the period bar
    QLabel *GraficaPeriodosTiempo_Lumo;
    QLabel *PositionTrackBarPartido;      // seek marker (caption: the match clock)
    QFrame *Position2TrackBarPartido;     // red line under its centre
    QFrame *Panel_FotoPlay;
    QLabel *Image_FotoPlay;
    QFrame *PanelVolSpeed;                // volume / speed pop-up; Tag 1 volume, 2 slow, 3 fast
    QFrame *PanelTrackBar_Volumen;
    QFrame *PositionTrackBar_Volumen;
    QDoubleSpinBox *SpinEdit_SpeedVideo;
    // The players of the open matches ("VG_Partido" + match reference) on the video panel.
    QList<TVideoEngine *> AllMatchPlayers() const;
    // Mutes every match player, then unmutes the current one unless `all`.
    void MuteMatchPlayers(bool all);
    void BtnPlayPartidoMouseDown(Qt::MouseButton button);
    void BtnPausePartidoMouseDown(Qt::MouseButton button);
    void BtnForwardPartidoMouseDown(Qt::MouseButton button);
    void BtnAvanceLentoPartidoMouseDown(Qt::MouseButton button);
    void BtnSonidoSIMouseDown(Qt::MouseButton button);
    void ShowVolumeSpeedPopup(int mode, int level);
    // The knob drag: press, each move to a window point, release.
    void PositionTrackBar_VolumenPress(const QPoint &grabbedAt);
    void PositionTrackBar_VolumenDrag(int pointerY);
    void PositionTrackBar_VolumenRelease();
    // The seek marker drag: press (x inside the marker), moves (window x), release.
    void PositionTrackBarPartidoPress(int grabX);
    void PositionTrackBarPartidoDrag(int windowX);
    void PositionTrackBarPartidoRelease();
    // Places the seek marker and its line for a frame.
    void PlaceSeekMarker(qint64 frame);
    void VG_Partido0MouseDown(TVideoEngine *player, Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void VG_Partido0MouseMove(TVideoEngine *player, int y);
    void VG_Partido0MouseUp();
    void VG_Partido0MouseWheel(TVideoEngine *player, bool directionUp);
    void GraficaPeriodosTiempo_LumoMouseMove();
    void VG_Partido0PlayerStateChanged(TVideoEngine *player);
    void VG_Partido0PlayerEndOfStream(TVideoEngine *player);
    void VG_Partido0PlayerUpdateTrackbarPosition(TVideoEngine *player, qint64 frame);
    // Gives a match player the handlers of VG_Partido0.
    void ConnectMatchPlayer(TVideoEngine *player);
    // The team or variable tree the floating buttons act on (the trees'
    // handlers set it); the window wheel scrolls it.
    TrcTreeView *ActiveTree = nullptr;

    // ---- Window wheel (Unit_LumoWheel.cpp) -----------------------------------
    void InstallWindowWheel();
    // One notch (down increases), aimed at a control of the window when
    // known; true when a step took it.
    bool FormMouseWheelDown(Qt::KeyboardModifiers shift, QWidget *aimedAt = nullptr);
    bool FormMouseWheelUp(Qt::KeyboardModifiers shift, QWidget *aimedAt = nullptr);
    bool FormMouseWheel(bool down, Qt::KeyboardModifiers shift, QWidget *aimedAt = nullptr);

    // ---- Period bar and timeline (Unit_LumoClock.cpp) --------------------------
    // Clicks that seek: on the bar under the video, on the timeline picture.
    void GraficaPeriodosTiempo_LumoMouseDown(int x);
    void ImageCronograma1MouseDown(int x);
    void Timer_TiempoCompeticionTimer();
    void ConnectClockHandlers();
    // The period bar of an open video: mode 0 the strip under the video,
    // 1 the timeline picture.
    void DrawPeriodGraph(int mode, QLabel *image, TVideoEngine *player);
    // The timeline's position line: mode 1 at the player's position, 2 at
    // the seek marker under the video, others at the right end (search mode
    // with an open video only).
    void UpdateTimelinePositionMarker(int mode);

    // ---- Workspace (Unit_LumoWorkspace.cpp) ------------------------------------
    // Lays the panels out: 0 the window alone, 8 beside a report with the
    // events under the video, 9 beside a report with the teams and variables
    // column; any other value sizes only the top bar and the container.
    void ArrangeWorkspace(int layout);
    // Every area in its neutral look, no area current.
    void ResetWorkspaceAppearance();
    // Highlights one work area (0 menu, 1 teams, 2 variables, 4 events,
    // 5 timeline, 6 pitch, 7 tagging buttons, 9 match sheet, 10 video,
    // 11 search type, 12 event matrix; -1 none).
    void ActivateWorkArea(int area);
    // The header each area highlights (none for -1 and unknown areas).
    QLabel *WorkAreaHeader(int area) const;
    // The marks of the team trees (mode 0: nobody picked, 1: the register's
    // marks with the trees' selections restored from their Tags) and of the
    // variable trees (0: none picked, 1: every variable picked); other values
    // leave that side alone. Nothing while either team tree is empty.
    void ResetTreeHighlights(int teamMode, int variableMode);
    // The subject of the next tag: a side (the root of its team tree) or one
    // of its players, picked in the match on screen; none with a null node.
    // Its text, both trees' selections and their Tags (which edit mode
    // restores the selections from) change here together, so that a tree
    // never shows picked a subject the tags do not take.
    void PickSubject(TrcTreeView *tree, RichTreeNode *node);
    // Places the search-type panel over the events column and shows the
    // controls of a search type (-1 all, 0 text, 1 variables, 2 matrix).
    void LayoutSearchPanel(int kind);
    // Set while a header drag is armed (the panel-drag work sets it).
    bool PanelDragArmed = false;
    // The search panel's controls (the search work fills them).
    QRadioButton *FCB_Bus_MostrarTodos, *FCB_Bus_Texto, *FCB_Bus_MatrizDatos;
    QComboBox *Edit_BuscarTexto;
    QToolButton *BitBtnInicioBusqueda, *BtnJugadaxJugada;
    QCheckBox *FCB_FiltrosChecks;
    QToolButton *Btn_FiltroRojo, *Btn_FiltroNaranja, *Btn_FiltroVerde;

    // ---- Timeline panel (Unit_LumoTimeline.cpp) ---------------------------------
    // The optional button bar (eight buttons of no action) with its show and
    // hide strips; the drawing panel with the teams column at its left, the
    // picture, the three marks and the margin lines; the strips that show and
    // hide the teams column; the save-as-picture button.
    QFrame *PanelBotonesCronograma;
    QToolButton *BtnCronograma01, *BtnCronograma02, *BtnCronograma03, *BtnCronograma04, *BtnCronograma05,
        *BtnCronograma06, *BtnCronograma07, *BtnCronograma08;
    QToolButton *BtnVerBotonesCronograma, *BtnOcultarBotonesCronograma;
    QFrame *PanelCronograma1, *PanelCronograma0;
    QFrame *Linea_EntreEquipos;
    QFrame *MarcadorCronoG1_PosicionActual, *MarcadorCronoG1_VideoAnticipado, *MarcadorCronoG1_EventoActual;
    QFrame *LineaMargenIzdoCronograma1, *LineaMargenDchoCronograma1, *LineaMargenInfCronograma1;
    QToolButton *BtnVerEquipCronoG, *BtnOcultarEquipCronoG;
    QToolButton *Btn_CapturarCronograma;
    // The save dialog of the timeline picture (and of the event export).
    FileDialog *SaveDialogEventos;
    void PanelCronogramaResize();
    void PanelCronograma1Resize();
    void PanelCronograma0Resize();
    void BtnVerBotonesCronogramaClick();
    void BtnOcultarBotonesCronogramaClick();
    void BtnVerEquipCronoGClick();
    void BtnOcultarEquipCronoGClick();
    // Saves the drawing panel as a JPEG picture the user names.
    void Btn_CapturarCronogramaClick();

    // ---- Match video area (Unit_LumoVideoArea.cpp) -----------------------------
    QToolButton *BtnMaxVideo_VG_Objetivo;
    QFrame *PanelBanderaJ2_P;
    QAction *Action_FullScream;
    void LayoutVideoArea(int layout, int scoreboard);
    // Kind 0 the text (a speed) at the top right of the video; 8 and 10 a
    // large glyph in its centre.
    void ShowPlaybackIndicator(int kind, const QString &text = QString());
    void Action_FullScreamExecute();
    void BtnMaxVideo_VG_ObjetivoMouseDown();
    void PanelVideoPartidoResize();
    // What the video area asks of the rest of the window: the events panel
    // docked back on the right, a panel's drag ended (the cursor and the
    // mouse given back), and whether the report window shows.
    void DockEventsPanel();
    void FinishPanelDrag();
    bool ReportWindowVisible() const;

    // ---- Timers ------------------------------------------------------------
    QTimer *Timer_Ir_Al_Frame;
    QTimer *Timer_TiempoCompeticion;
    QTimer *Timer_Scroll;
    // Stops the timers that must not fire while the program ends.
    void StopExitTimers();

    // ---- Set-up bridge (Unit_LumoSetup.cpp) ----------------------------------
    // Fills the set-up window (FormConfig, which must exist) before it shows.
    void PrepareAnalysisSetup();
    // Its edit branch: the open match into the set-up window (Unit_LumoSetupEdit.cpp).
    void PrepareAnalysisSetupEdit();
    // The file name (no folder) of the active match's analysis record, as
    // the set-up of the open analysis last took it.
    QString CurrentAnalysisName;
    // The set-up button: saves, opens the set-up window in mode 3 on the
    // page of the current work area, frees it.
    void Btn_ConfigClick();

    // ---- Movable and floating panels (Unit_LumoPanels.cpp) -----------------------
    // The last header pressed (1 teams, 2 variables, 4 events, 5 timeline,
    // 6 pitch, 7 tagging, 9 match sheet, 11 search type); kept after the release.
    int PanelDragKind = 0;
    bool PanelDragging = false;
    bool PanelDragMoved = false;   // the press became a drag (a click otherwise)
    QPoint PanelDragStart;         // the cursor on the screen at the press
    QRect PanelDragGeometry;       // the pressed panel at the press
    QToolButton *BtnCerrarVentanaEventos = nullptr;
    QAction *Action_MostrarPanelEventos = nullptr, *Action_MostrarPanelVariables = nullptr;
    void CreatePanelDragHandlers();
    void PanelHeaderMouseDown(int kind, QWidget *panel, const QPoint &global);
    void TeamsHeaderMouseMove(QWidget *header, const QPoint &global);
    void VariablesHeaderMouseMove(QWidget *header, const QPoint &global);
    void EventsHeaderMouseMove(QWidget *header, const QPoint &global);
    void TimelineHeaderMouseMove(QWidget *header, const QPoint &global);
    void TaggingHeaderMouseMove(QWidget *header, const QPoint &global);
    void BtnPanelEquiposDblClick();
    void BtnPanelActaDblClick();
    void PanelTituloPartidoDblClick();
    void BtnPanelVariablesClick();
    // The events column floating at the right over the video (mode 4), the
    // teams-and-variables column at its left (mode 2).
    void ShowEventsWindow(int topOffset, int width, int height);
    void ShowEventsWindow();   // at the events panel's own place and size
    void ShowVariablesWindow(int width, int height);
    void Action_MostrarPanelEventosExecute();
    void Action_MostrarPanelVariablesExecute();
    void BtnCerrarVentanaEventosClick();

    // ---- Panel resize rules, top bar, scoreboard, button looks (Unit_LumoResize.cpp)
    // Each panel arranges its own children when its size changes; the quiet
    // ones do nothing while a header drag holds the redraw lock (owner 100)
    // and run once at its release.
    QLabel *Image_HourGlass = nullptr;
    QFrame *FlatPanelVariables_G1 = nullptr;        // frame of the five variable trees
    QLabel *Label_segbefore = nullptr, *Label_segafter = nullptr;
    QFrame *PanelBanderaJ1_P = nullptr;              // crest square of team A (B: PanelBanderaJ2_P)
    QToolButton *BtnOcultarBotonesVisor = nullptr, *BtnVerBotonesVisor = nullptr;
    // The window's own pictures: 0 under the pointer, 1 at rest.
    ImageList ImageList_Btn105{QSize(105, 75)};    // sequence start
    ImageList ImageList_Btn210{QSize(210, 75)};    // sequence end
    // The top bar's colour: the report window's header while it shows, else
    // the main window's top bar.
    QColor TopBarColor() const;
    void PanelLumoResize();
    void Panel_HourGlassResize();
    void PanelEquiposResize();
    void PanelEquipos_2Resize();
    void PanelVariablesResize();
    void BtnPanelVariablesResize();
    void Panel_InfoVariableResize();
    void PanelPartidoResize();
    void PanelTrackBarPartidoResize();
    void PanelEventosResize();
    void PanelBotonesEventosResize();
    void PanelInsertEventResize();
    void Panel_Menu_LumoResize();
    void PanelTop_LumoResize();
    void BtnOcultarBotonesVisorClick();
    void BtnVerBotonesVisorClick();

    // ---- Window structure (parents first) -------------------------------------
    QFrame *PanelLumo;                  // client-filling background
    QFrame *PanelTop_Lumo;              // top bar
    QFrame *Panel_IconoLumo;
    QLabel *LabelTitulo01FormLumo;
    QLabel *Label_PanelTop_Lumo_01, *Label_PanelTop_Lumo_02;
    QLabel *LabelVersionFormLumo;
    QToolButton *BtnFormMin, *BtnFormMax;
    QToolButton *Btn_Config_FormLumo, *Btn_Ayudanos;
    QFrame *Panel2Lumo;                 // workspace container
    QFrame *PanelVideoPartido;          // black panel carrying the match players
    TVideoEngine *VG_Partido0;
    QFrame *Panel_HourGlass;            // busy cover, hidden
    QToolButton *Btn_Config, *Btn_InserVoz;

    // The panels of the workspace with their headers.
    QFrame *PanelEquipos;        QLabel *BtnPanelEquipos;
    QFrame *PanelActa;           QLabel *BtnPanelActa;
    QFrame *PanelVariables;      QLabel *BtnPanelVariables;
    QFrame *PanelCampo;          QLabel *BtnPanelCampo;
    QFrame *PanelPartido;        QLabel *PanelTituloPartido;
    QFrame *PanelEventos;        QLabel *BtnPanelEventos;
    QFrame *PanelInsertEvent;    QLabel *BtnPanelInsertEvent;
    QFrame *PanelCronograma;     QLabel *BtnPanelCronograma;
    QFrame *Panel_TipoBusqueda;  QLabel *Panel_Variables_GX;
    QFrame *Panel_MatrizDatos;   QLabel *Btn_MatrizDatos;
    QFrame *Panel_Menu_Lumo;     QLabel *Panel2_Menu_Lumo;

    // Menu: the two mode buttons with the selection bar, new analysis, save.
    QToolButton *Btn_AplicLumo_Editar2, *Btn_AplicLumo_Buscar2;
    QFrame *Modo_Selecc;
    QToolButton *Btn_AplicLumo_Nuevo2, *Btn_AplicLumo_Guardar2;

    // Teams: the two team panels with their colours.
    QFrame *PanelEquipos_2;
    QFrame *PanelTW_Equipo1, *PanelTW_Equipo2;
    QFrame *PanelColorJ1_P, *PanelColorJ2_P;

    // Match sheet: subject buttons; each registers the event whose icon
    // number is its Tag; the panel's Tag is the number of buttons in use.
    QFrame *PanelBotonesSujetos, *PanelBotonesSujetos2;
    QToolButton *BtnSujetos01, *BtnSujetos02, *BtnSujetos03, *BtnSujetos04, *BtnSujetos05;

    // Variables: group buttons.
    QFrame *PanelBotonesVariables;
    QToolButton *BtnVariables_G1, *BtnVariables_G2, *BtnVariables_G3, *BtnVariables_G4, *BtnVariables_G5;

    // Pitch: its mode column.
    QFrame *PanelModoCampograma;

    // Video panel: scoreboard and transport strip.
    QFrame *PanelMarcador_Ppal;
    QLabel *LabelForward_X;                        // playback indicator over the video
    QLabel *PanelJ1_Puntos_P, *PanelJ2_Puntos_P;   // goal counters of team A and B
    QLabel *SaqueJ1_P, *SaqueJ2_P;                 // serve marks
    QFrame *PanelInfo_TiempoPosesion;              // sequence clock "00:00"
    QLabel *Label_TiempoPosesion;
    QFrame *PanelTiempo_P;
    QLabel *GraficaPeriodosTiempo_P;
    QFrame *PanelBotonesPartido;

    // Teams: the team trees of team A and B.
    TrcTreeView *TreeView_Equipo1, *TreeView_Equipo2;
    // Variables: the trees of the five groups.
    TrcTreeView *TreeViewVariables_G1, *TreeViewVariables_G2, *TreeViewVariables_G3, *TreeViewVariables_G4,
        *TreeViewVariables_G5;
    // Timeline picture.
    QLabel *ImageCronograma1;

    // Events: the register's panel; the event tree and its hidden full copy
    // kept for the search mode.
    TrcTreeView *TreeView_Eventos;
    TrcTreeView *TreeView_EventosBusqueda;
    QFrame *FlatPanelEventos;
    QFrame *PanelBotonesEventos;
    QToolButton *Btn_RefTiempoClip;       // clock prefix on the captions; Tag 1 = on
    QPlainTextEdit *Memo_ComentarioEvento;
    // The event text of the loaded records: hidden, laid out when first shown.
    DeferredPlainText *FlatMemo_DATOS_Eventos;
    QFrame *ScrollBoxFotos;               // column of the captured frames' thumbnails
    QFrame *MarcadorEjercicioActivo;      // frame around the thumbnail of the current photo
    QFrame *PanelNGolpes_P;               // stroke counter (hidden in football)
    QMenu *PopupMenu_Eventos;
    QAction *SecuenciaAjustada1, *SecuenciaNoAjustada2, *Desmarcar1, *MultiEtiquetar1;
    QAction *CambiarColorTexto1, *CambiarColorTexto2, *CambiarColorTexto3;
    QAction *EliminarEvento1, *BorrartodoslosEventos1;
    QAction *Grabarclipdevdeo1, *GuardarParaExportar1, *AbrirenPaneldeExportacin1;

    // Tagging buttons: sequence start and end; Tag of the start button:
    // 1 ready, 2 a sequence is open, 3 an event has just been registered.
    QToolButton *BtnFrIniJug, *BtnFrFinJug;
    QToolButton *Btn_InsertarEvent;

    // Search type panel.
    QFrame *PanelTB2;

    // The current match on the scoreboard and the pitch: names, colours,
    // clock badges, short names, crests, the competition's colour strip
    // (its hint the competition's name) and logo.
    QLabel *PanelJugador1_TenisP, *PanelJugador2_TenisP;
    QLabel *EA_CronoG, *EB_CronoG;
    QLabel *Panel_EA_Corto, *Panel_EB_Corto;
    ClickLabel *Image_Escudo_EA, *Image_Escudo_EB;
    QFrame *Panel_CampoA, *Panel_CampoB;
    ClickLabel *Panel_TipoCompetic;
    QFrame *Panel_EscudoCompetic;
    ClickLabel *Image_InfoRap_Logo;
    // Floating buttons of the teams and variables panels (hidden at a switch).
    QToolButton *BtnMOVIL_Equipos, *BtnMOVIL_Variables;
    // Timeline: match-sheet marks shown while down.
    QToolButton *Btn_VerActaDigital;

    // The area under the event tree: duration, event play and pause, the
    // clip trim bar's controls, the technical-comments button and the
    // collapse / expand buttons.
    QFrame *PanelDuracion_J;
    QLabel *Label_PanelDuracion;
    QToolButton *BtnPlayJugada, *BtnPauseJugada;
    QToolButton *Btn_IniClip, *Btn_FinClip;
    QFrame *PanelTrackBar_ClipVideoPL, *PositionTrackBar_IniJ, *PositionTrackBar_FinJ;
    QToolButton *Btn_EditorComenTec;
    QToolButton *BtnContraer, *BtnNoContraer;

    // ---- Match-sheet presets (Unit_LumoPresets.cpp) ------------------------------
    // BtnSujetos06-08 stay hidden in football; the two intervention buttons
    // sit on PanelBotonesSujetos2, their hints following the subject picked.
    QToolButton *BtnSujetos06, *BtnSujetos07, *BtnSujetos08;
    QToolButton *BtnSujetos2_01, *BtnSujetos2_02;
    // The search type "subjects and variables" of the search panel; its hint
    // is the variable key of a one-variable search.
    QRadioButton *FCB_Bus_Variables;
    // The click of every preset button, told apart by the sender's Tag: in
    // search mode it searches the button's event, in edit mode it registers
    // it for the subject picked in a team tree.
    void BtnSujetos01Click(QToolButton *Sender);

    // ---- Pitch view (Unit_LumoPitch.cpp) -----------------------------------------
    QFrame *PanelBotonesCampo;                   // toolbar, hidden at start
    QToolButton *BtnVerBotonesCampo, *BtnOcultarBotonesCampo;
    QToolButton *Btn_InsertarPosicionamiento;
    QToolButton *Btn_SistemaJuego, *Btn_DibujoLibre;   // the two looks, one pressed
    QFrame *PanelCamp_2;                         // centres the pitch
    QFrame *PanelCampoDeJuego;                   // frame, 2 pixels larger than the picture
    QLabel *CampoDeJuego;                        // the pitch picture
    // Sizes and draws the pitch picture at a scale in the look of the pressed
    // mode button, with its frame and the team markers.
    void DrawPlayingField(QLabel *picture, double scale);
    // Run after a team colour was chosen on the scoreboard: the pitch keeps
    // its picture.
    void PickTeamColor();
    void Btn_SistemaJuegoClick();
    void Btn_DibujoLibreClick();
    void Btn_InsertarPosicionamientoClick();
    void Panel_CampoAClick();
    void Panel_CampoBClick();
    void BtnVerBotonesCampoClick();
    void BtnOcultarBotonesCampoClick();
    void PanelCampoDblClick();
    void BtnPanelCampoDblClick();
    // The pitch panel stands at the foot of the teams column: collapsed it
    // is its header alone, so nothing of it lies below the window's edge;
    // shown (the header's Tag 1) it is PitchPanelHeight high.
    void PlacePitchPanel();
    int PitchPanelHeight = 0;
    void PanelCampoResize();
    void PanelModoCampogramaResize();
    void PanelCamp_2Resize();

    // A release in a team tree (search-mode filter picks; nothing in edit mode).
    void TreeView_Equipo1MouseUp(TrcTreeView *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                                 int Y);

    // ---- Search mode and the event matrix (Unit_LumoSearch.cpp) ------------------
    int FoundSequenceCount = 0;               // top-level events copied into the last result
    // The events ("RefTV_Evento") whose marks the timeline carries: those the
    // event tree shows as the last search's result; none while it lists the
    // whole register.
    QSet<qint64> SearchMarkKeys;
    QStringList SearchVariablePaths;          // paths of the variable nodes of the last variable search
    QToolButton *Btn_MostrarTodos = nullptr;  // "Seleccionar todas..." under the variable trees
    // The matrix grid (titles in its header, variable rows from view row 0),
    // its buttons, the row keys (line r - 1 for grid row r) and the lines counted.
    QTableWidget *Grid_MatrizDatos = nullptr;
    QToolButton *BtnCerrarVentanaMatriz = nullptr, *Btn_MasMatrizDatos = nullptr, *Btn_MenosMatrizDatos = nullptr;
    QStringList Memo_Matriz, Memo_MatrizTodosEventos, Memo_MatrizEventosXPartido;
    void Btn_AplicLumo_Editar2Click();
    void Btn_AplicLumo_Buscar2Click();
    void FCB_Bus_MostrarTodosMouseUp();
    void FCB_Bus_TextoMouseUp();
    void FCB_Bus_VariablesMouseUp();
    void FCB_Bus_MatrizDatosMouseUp();
    void BitBtnInicioBusquedaClick();
    void Edit_BuscarTextoKeyUp();
    void Edit_BuscarTextoKeyPress(int key);
    void Edit_BuscarTextoEnter();
    void Btn_MostrarTodosClick();
    void FCB_FiltrosChecksClick();
    void Btn_FiltroRojoClick();
    void Panel_TipoBusquedaResize();
    void FlatPanelVariables_G1Resize();
    void PanelTituloPartidoClick();
    // A release in a variable tree (search-mode filter picks).
    void TreeViewVariables_G1MouseUp(TrcTreeView *tree, Qt::KeyboardModifiers Shift);
    // A search of the open matches, its result in the event tree: 0 by the
    // players and variables picked in the trees, 1 by text, 2 by the one
    // variable of a preset button, 4 by the matches of a matrix cell.
    void RunEventSearch(int kind);
    // The search's result put in the event tree, rebuilt for it.
    void ShowEventsFound(int kind, const QString &text);
    void BuildEventMatrix();
    // A click on a cell of the matrix view (view row r is grid row r + 1).
    void Grid_MatrizDatosClick(int row, int column);
    void BtnCerrarVentanaMatrizClick();
    void Btn_MasMatrizDatosClick();
    void Btn_MenosMatrizDatosClick();
    void Panel_MatrizDatosResize();
    void FitEventMatrixGrid();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // A close by the window manager asks as the close button does.
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Saving (Unit_LumoSave.cpp): set while the window hides only from the
    // screen, and while a save runs that nobody asked for in person.
    bool HidingForScreen = false;
    bool SavingUnasked = false;
    // The box last told of each match whose save failed (by its record's
    // path), until that match is saved.
    QHash<QString, QString> SaveFailuresTold;
    // The rival teams whose file a save could not write once their match's
    // record was written: every later save tries them again.
    QSet<QString> RivalFilesUnsaved;
    // Tells that `file` (the match's record, or one of its rival files once
    // the record is written) was not saved, and why.
    void TellSaveFailure(const QString &record, const QString &file, const WriteResult &written, bool recordWritten);
    void CreateTopBar();
    void CreateWorkspace();
    void CreateTeamsPanel();
    void CreateSheetPanel();
    void CreateVariablesPanel();
    void CreateVideoPanel();
    void CreateEventsPanel();
    void CreateTaggingPanel();
    void CreateMenuPanel();
    void CreateMatchViewControls();
    void CreatePresetButtons();
    void CreatePitchPanel();
    void CreateTimelinePanel();
    void CreateSearchPanelControls();
    // Search mode (Unit_LumoSearch.cpp).
    void CreateSearchControls();
    void PlaceModeMarker(QToolButton *mode);
    void SetModeTitle(int text, int header);
    int ModeTitleText = 0, ModeHeaderText = 0; // last set; 0: no mode chosen yet
    int SubjectHintText = 8552; // first of the subject buttons' two hints
    // The play-all button's caption and Tag; -1 counts the shown top-level events.
    void UpdatePlayAllButton(int matched);
    void ArrangeBesideReport(int eighths, int layout);
    bool AnyColourFilterDown() const;
    QStringList SearchSubjectKeys(int kind) const;
    QStringList SearchVariableKeys(int kind);
    void ShowSearchResult(const QVector<int> &rows);
    // The comment box with the comment of what the event tree has selected.
    void ShowSelectedComment();
    void DrawSearchMarks(const QVector<int> &rows);
    // The marks of SearchMarkKeys over the timeline's background as it stands.
    void PaintSearchMarks();
    // The node a search-mode pick acts on; null, after the refusal box, outside
    // the variables search.
    RichTreeNode *TreePickNode(TrcTreeView *tree);
    void PlaceVideoInMatchPanel();
    // The pointer over a panel, its header or its controls makes its area current.
    void InstallWorkAreaTracking();
    // Area 4: the grid row follows a playback frame before its event.
    void SelectGridRowAtPlayback();
    // A click on a team's pitch marker picks that team in its tree.
    void PickTeamOfMarker(TrcTreeView *tree, TrcTreeView *other);
    void LayoutMatchViewControls();
    // The comment memo and the tree above it, by what is selected.
    void PlaceCommentMemo();
    // Fills one team tree from its call-up column; false when it has no records.
    bool FillTeamTree(TrcTreeView *tree, const QString &column, int selectedDefault, int rootSelected);
    // Crest import for one side (1 home, 2 away).
    void ImportCrest(int side);
    void ConnectEventEditing();
    bool EventEditingFilter(QObject *watched, QEvent *event);
    void SetAdjustedMark(bool adjusted);
    void ToggleColourMark(int mark);
    // Hides the label combo (applying its text first when asked).
    void CloseLabelCombo(bool apply);
    // The event whose label the open label combo would change: the selected
    // event, when the combo shows another text than its label; else null.
    RichTreeNode *LabelComboTarget() const;
    bool EventTreeDragFilter(QEvent *event);
    void CreateTaggingControls();
    void CreateSubjectControls();
    void CreateKeyboardControls();
    void CreateHotKeyControls();
    bool HotKeyFilter(QObject *watched, QEvent *event);
    void StoreHotKeyBadge(int row);
    bool RunHotKey(QKeyEvent *key);
    void PickTeamByKey(int side);
    bool SubjectsFilter(QObject *watched, QEvent *event);
    void PickTeamColour(int side);
    // Places the subject button over a team node in its team's look.
    void PlaceSubjectButton(TrcTreeView *tree, RichTreeNode *node);
    // Lays a floating button over a node of a tree: its glyph in the `lead`
    // pixels before the node's caption, its caption over the node's, its top
    // `rise` pixels above the caption's. A node scrolled out of its tree has
    // no button over it (hidden).
    void PlaceFloatingButton(QToolButton *button, TrcTreeView *tree, const RichTreeNode *node, int lead, int rise);
    // The team tree under a point of the screen, and the point in its
    // viewport; null when the point is over neither tree.
    TrcTreeView *SubjectDropTree(const QPoint &global, QPoint *at) const;
    // A press that picks the subject (on the subject button or straight on
    // a node), the moves of the drag it may start and its release, which
    // drops a substitution; `holder` is the control holding the pointer.
    void SubjectPress(QMouseEvent *mouse, QWidget *holder);
    bool SubjectDragMove(QMouseEvent *mouse, QWidget *holder);
    void SubjectRelease(QMouseEvent *mouse, QWidget *holder);
    // True while the subject button holds a left press: it then stays where
    // it is until the release, for hidden it would lose the rest of the
    // press (the moves and the release of a substitution under way).
    bool SubjectButtonHeld() const;
    QPoint m_subjectPressAt; // on the screen
    bool m_subjectPressed = false;
    bool m_subjectDragging = false;
    bool m_subjectOnButton = false; // the press landed on the subject button
    // Set while ActivateWorkArea runs (its pointer echoes are dropped).
    bool m_activatingWorkArea = false;
    // The current match row when the event tree was last pressed (-1 none).
    int m_matchRowAtPress = -1;
    bool TaggingFilter(QObject *watched, QEvent *event);
    void LayoutInfoVariable();
    void RegisterSubEvent(qint64 frame, int image, int selectedImage);
    void CreateTrimBarControls();
    bool TrimBarFilter(QObject *watched, QEvent *event);
    // Lays out the foot of the events panel: the duration strip over the
    // trim bar's panel.
    void LayoutEventsFoot();
    // The current event's row with its frames after a trim: cells, current
    // frames, the bar redrawn with the scale kept, the event marked adjusted.
    int TrimmedEventRow() const;
    void ApplyTrim(int row, qint64 start, qint64 end, bool seek);
    // The handles' x on the bar (their ends at the in- and out-frame).
    int InHandleX() const;
    int OutHandleX() const;
    struct ClipBarDrag {
        int handle = 0;            // 1 in-handle, 2 out-handle, 3 pan
        qint64 frame = 0;          // remembered in/out frame, or the grabbed frame
        int left = 0;              // remembered handle left
        int grab = 0;              // x inside the handle
    } m_clipDrag;
    void RelabelCurrentEvent(int image, int selectedImage);
    void CreatePhotosPanel();
    void FramePhotoThumbnail(QWidget *thumbnail);
    // The event tree's panel beside the thumbnails panel, or without it.
    void PlaceEventsBesidePhotos();
    bool m_photoDragging = false;
    int m_photoDragStartX = 0, m_photoDragStartWidth = 0;
    void LayoutPanelInsides();
    void CreateResizeRules();
    void LayoutFootballScoreboard();
    // The pictures of the hover table (Unit_LumoResize.cpp).
    bool ButtonLooksFilter(QObject *watched, QEvent *event);
    void ConnectHandlers();
    // Header drags (Unit_LumoPanels.cpp): true while a press drags, the
    // header then showing the resize cursor.
    bool PanelDragInProgress(QWidget *header, Qt::CursorShape cursor);
    // Btn_Config (and with `voice` Btn_InserVoz) over a header's left corner.
    void PlaceCornerButtons(QWidget *header, bool voice);
    void LayoutSearchPanelWidth();
    void FollowVariablesUnderSheet();
    void DragPanelTop(QWidget *header, const QPoint &global, int area, QFrame *panel, int share);
    // The controls over the match video and their handlers (Unit_LumoVideo.cpp).
    void CreateVideoControls();
    // LayoutVideoArea without its lock and wait (the window's own resizes).
    void PlaceVideoArea(int layout, int scoreboard);
    void ConnectVideoHandlers();
    QObject *m_videoEvents = nullptr;
    int m_knobGrabY = 0;
    int m_seekGrabX = 0;
    bool m_seekWasPlaying = false;
    // The folder of a match row's record (column 8), with "/"; empty without one.
    QString MatchFolder(int matchRow) const;
    int MatchRowOfRef(const QString &ref) const;
};

extern LazyWindow<TForm_Lumo> Form_Lumo;

// The hot-key character of a key: its letter (A-Z) or digit, null for any
// other key (so Shift never changes it and no other key fires a variable).
QChar HotKeyCharacter(int key);
// The first variable row of a match whose "Tecla" is that character, -1 when
// none (rows from 1 to the first without "Ref" and "Grupo").
int HotKeyVariableRow(const TextTable &variables, const QString &match, QChar key);

// Sets ModalBoxOpen of the analysis window for its lifetime and clears it on
// every way out (also after an exception); without an analysis window (one
// given, or the program's), no effect.
class ModalBoxScope
{
public:
    explicit ModalBoxScope(TForm_Lumo *window = nullptr);
    ~ModalBoxScope();
    ModalBoxScope(const ModalBoxScope &) = delete;
    ModalBoxScope &operator=(const ModalBoxScope &) = delete;

private:
    bool m_active;
};

// The last row of `players` whose Identificacion equals the node's name part
// and whose Equipo is `team`; -1 when none.
int LinkedPlayerRow(const QString &nodeText, const QString &team, const TextTable &players);
