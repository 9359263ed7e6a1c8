#pragma once
#include "platform/ImageList.h"
#include "platform/TextTable.h"
#include "reports/ReportOutline.h"
#include "reports/ReportTimeline.h"
#include "reports/SlideDesigner.h"
#include "widgets/LazyWindow.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QDate>
#include <QEvent>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWindow;
class QToolButton;
class QComboBox;
class QAction;
class TrcTreeView;
class FileDialog;
class TVideoEngine;
class RichTreeNode;
class DiagramView;
class TGraphNode;
class QTextEdit;
class QMenu;
class QProgressBar;
class QLineEdit;
class QSpinBox;
class QCheckBox;
class QRadioButton;
class TGraphObject;

// The technical-reports window. It lives for the whole run, hidden until a
// report is opened. The open report is held in the hidden grids, memos and
// tree below (the document is in UnitInformesOutline.cpp, the frame, its
// layout and modes in UnitInformesFrame.cpp).
class TForm_Informe1 : public QWidget
{
    Q_OBJECT
    // The positioning editor reads and writes these by name (see Unit_Dibujo.h).
    Q_PROPERTY(QString CurrentReportFolder MEMBER CurrentReportFolder)
    Q_PROPERTY(QString CurrentSlideFile MEMBER CurrentSlideFile)
public:
    explicit TForm_Informe1(QWidget *parent = nullptr);
    ~TForm_Informe1() override;

    // Button glyphs the report window lends other windows too: 6 / 7 open a
    // video (at rest / under the pointer), 38 / 39 sound on, 40 / 41 muted.
    ImageList ImageList_Btn{QSize(22, 22)};
    ImageList ImageList_BtnG{QSize(32, 32)};
    ImageList ImageList_TVDiapositivas{QSize(16, 16)};

    // The screen recorder of the presentations (hidden); the options window's
    // recording page edits its settings.
    TVideoEngine *VG_Rec;

    // ---- Report fields ----
    int ReportKind = 0;        // 1 playlist, 2 multimedia presentation
    int ReportSubtype = 0;     // 1-4, the digit of the file extension
    QString CurrentReportFolder; // always ends with "/"
    QString CurrentOutlinePath;
    QString CurrentSlideFile;
    QString ReportDate, ReportHomeTeam, ReportAwayTeam, ReportCompetition;
    // The texts a new report starts from (by subtype: the rival; or date, home,
    // away and competition of a game plan; or the own team), 1 to 4 at 0 to 3.
    std::array<QString, 4> NewReportPresets;

    // ---- Window state ----
    int CurrentNodeKind = -1;
    int ActiveArea = 0;
    QColor HighlightColor = QColor(0x80, 0x80, 0x80);
    QColor HeaderColor = QColor(0x3E, 0x3E, 0x3E);
    int ClipPlayMode = 2;
    bool ShowRunning = false;
    // The show took the analysis window away; its end gives it back.
    bool ShowHidAnalysis = false;
    bool TacticalBoardOn = false;
    QString SelectedKeyImageName;
    int ClipGraphScale = 25;
    bool OutlineChangeSuspended = false;
    bool TimelineBusy = false;
    int SavedFormWidth = 0, SavedFormHeight = 0;
    int ExposureCounter = 0;
    int NextKeyImageFrame = 0, NextKeyImageRow = 0;
    // Dragging an area header with the mouse (outline or timeline).
    struct HeaderDragState
    {
        bool outline = false, timeline = false;
        QPoint start;
        QRect bounds;
    } HeaderDrag;
    // Set by the outline tools around their own collapse (the tree refuses others).
    bool CollapseAllowed = false;
    // 1 when the report was opened only to be played.
    int Tag = 0;
    // The window mode: the Tag of Panel_Menu_Informe (0 none yet, 1 general data, 3 design).
    int WindowMode() const;

    // The screen the layout is computed for; tests set it, else the window's screen.
    static std::function<QSize()> ScreenSize;

    // ---- The document ----
    TextTable HG_Diapos{kOutlineColumns, 1};
    TextTable HG_Clips_Diapo{kOutlineColumns, 1};
    QStringList Memo1_Esquema, Memo2_Esquema, Memo0_Esquema, Memo_LUMOS_ANALIZADOS, Memo1;
    QPlainTextEdit *Memo_InformeComentarios;
    TrcTreeView *TV_Esquema, *TV_Copia_Esquema, *TV_PartidosAnalizados;
    QPushButton *Btn_GuardarEsquema, *Btn_GuardarDiapo; // the two modified flags (enabled = modified)
    QTimer *Timer_Guardar, *TimerDiapositiva;
    FileDialog *OpenDialog_Esquema;

    // ---- Header values (general-data page) ----
    QLabel *Label_EqpoLocal, *Label_EqpoVisit, *Label_EqpoPropioRival, *Label_Competic;
    QLabel *Panel_Fecha, *Panel_Marcador_L, *Panel_Marcador_V, *Panel_AutorInformeTecnico;
    QLabel *Panel_FileInformeTecnico, *Panel_Titulo_Informe, *Panel_Hora;
    // The general data's pictures: the subject's crest (or player photo), the teams' crests, the competition's icon.
    QLabel *Image_EqpoPropioRival, *Image_EqpoLocal, *Image_EqpoVisit, *Image_Competic;

    // ---- Areas ----
    QFrame *FlatPanel_Informes_Tecnicos, *Panel_IconoLumo;
    QLabel *LabelTitulo01FormInformes, *Label_INFORME1, *Label_INFORME2, *LabelVersionFormInformes;
    QToolButton *Btn_Ayudanos, *Btn_Config_FormInformes, *BtnFormMin, *BtnFormMax;
    QFrame *Panel_INFORMES;
    QToolButton *BtnExpandir_Menu;
    QFrame *Panel_Menu_Informe;
    QLabel *Panel2_Menu_Informe;
    QToolButton *Btn_Informe_Info2, *Btn_Informe_Diapo2, *Btn_Informe_Play2;
    QPushButton *Btn_Informe_Guardar2;
    QFrame *Modo_Selecc;
    QFrame *Panel_EsquemaTV, *PanelBotonesEsquema, *FlatPanelEsquema, *Panel_Menu_VideoClipsPL;
    QLabel *Panel2_EsquemaTV;
    QFrame *Panel_DisenioDiapo, *Panel_BotonesVideo, *PanelBotonesDiapo, *Panel_FormatoDlg;
    QLabel *Panel2_DisenioDiapo;
    QToolButton *BtnMaxVideo_Clip;
    QFrame *Panel_Info_ModoPresentac, *Diapo_Disenyo, *Panel_VG_Playlist, *Panel_DatosGenerales;
    QFrame *PanelVideoClipInforme;
    DiagramView *SG_Diapositiva;
    // The key image the show stops on, over the slide area.
    DiagramView *SG_Foto;
    // The selected slide object's text (the comments window inserts into it).
    QTextEdit *Edit_TextObjeto;
    // The design panel's maximise button: Tag 1 while the panel is maximised.
    QToolButton *Btn_MaxVentana;
    // The report's clip player (built with the clip player).
    TVideoEngine *VG_Clip_Playlist = nullptr;
    QFrame *Panel_TimeLine, *Panel_Videos_Playlist;
    QLabel *Panel2_VideosInforme, *Panel2_Videos_Playlist;
    QFrame *Panel_ListadoPartidosAnalizados, *Panel_InformeComentarios, *Panel_Info_ClipsVideo_Informe;
    QFrame *Panel_EqpoLocal, *Panel_EqpoVisit, *Panel_Competic, *Panel_EqpoPropioRival;
    QComboBox *cbxFontName;
    // General-data blocks' headers and the competition's logo and chooser.
    QLabel *Panel2_EqpoLocal, *Panel2_EqpoVisit, *Panel2_Competic, *Panel2_ListadoPartidosAnalizados;
    QFrame *Panel_ImageCompetic;
    QComboBox *FCB_Competic;
    // Picture canvases primed at creation: the clip graph and its position
    // strip, the timeline graph and the key-image mark strip. Their `PenColor`
    // property is the colour later drawing starts with.
    QLabel *Image_EVC, *Image_Pos_EVC, *Image_TimeLine_Informe, *Image_LineasFotos;
    QFrame *PanelBotonesPlay_VideoPL;

    // ---- The window's actions and their keys ----
    QAction *NuevaSeccion, *NuevaDiapositiva, *BorrarDiapo, *BorrarTodo;
    QAction *PlayPresentacion, *MostrarEsquema, *Ayuda;

    // ---- The document (UnitInformesOutline.cpp) ----
    // Opens a report; false (the reason shown and logged) when the file
    // exists but can't be read: the window then keeps what it held. The path
    // is a copy: a caller may pass CurrentOutlinePath, which the load resets.
    bool LoadReportOutline(int kind, QString path, int subtype);
    // The older call with its template and keep-lists flags (no effect here).
    bool LoadReportOutline(bool fromTemplate, int kind, bool keepLists, const QString &path, int subtype)
    {
        Q_UNUSED(fromTemplate);
        Q_UNUSED(keepLists);
        return LoadReportOutline(kind, path, subtype);
    }
    void InitReportFromAnalysis(int listMatches, const QString &score, const QString &competition,
                                const QString &awayTeam, const QString &homeTeam, const QDate &matchDate,
                                const QString &subject, int subtype, int kind);
    void CreateReportFromTemplate(const QString &templatePath, const QString &newFolder);
    void BuildOutlineText();
    void RebuildOutlineTree();
    void Btn_Informe_Guardar2MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Timer_GuardarTimer();
    void BtnAbrirEsquemaClick();
    void BtnFormMaxClick();
    void BtnFormMinClick();
    // Whether the open report's outline lies inside `folder`.
    bool HoldsReportIn(const QString &folder) const;
    // Closes the open report unsaved and hides the window (its files are being deleted).
    void LetGoOfReport();
    bool OutlineModified() const;
    void SetOutlineModified(bool modified);
    bool SlideModified() const;
    void SetSlideModified(bool modified);
    // The current document as outline values (header, rows in tree order, lists).
    ReportOutlineText CurrentOutline() const;

    // ---- Slides (UnitInformesSlides.cpp) ----
    // The path of a slide an outline or item row names (SlidePathInReport):
    // empty for a name that is no slide of the report's folder, which then
    // counts as a missing slide and is never read or written.
    QString SlidePath(const QString &name) const;
    // Loads a slide file of the report folder onto the slide canvas, or builds
    // and stores a new one (modes: -1 view only, 0, 3 cover, 4 section, 5
    // slide, 6-9 background only, 10 clip cover).
    void LoadOrCreateSlide(int mode, const QString &name);
    // Writes the modified slide in slide design (mode 3) to CurrentSlideFile.
    Q_INVOKABLE void SaveCurrentSlide(int mode, const QString &name);
    // The slide canvas's graph written to `path`, its clip markers with the
    // pens the file gave them rather than those shown.
    void WriteSlide(TDiagramGraph &g, const QString &path);
    // Zoom and size of the slide area for the design panel, or the screen in the show.
    void FitSlideToPanel();
    void BuildSectionOrSlideTemplate(int kind, int H, int W);
    void BuildCoverSlide(int subtype, int H, int W);
    void BuildClipCoverSlide(int mode, int H, int W);
    // Rewrites every autocomplete object of the slide from the report's data.
    void RefreshAutocompleteObjects();
    QString AutocompleteText(int tag) const;
    // The "Autocompletar con..." commands: every selected object takes the Tag
    // and its content (0: "Anular autocompletado", the content stays).
    void AutocompleteSelection(int tag);
    // The slide objects' menu; the autocomplete submenu and "Actualizar".
    QMenu *PopupMenu_Object = nullptr;
    QPixmap AutocompletePicture(int tag) const;
    // The screen the window is on (tests set ScreenSize).
    QSize SlideScreenSize() const;

    // ---- Frame, layout and modes (UnitInformesFrame.cpp) ----
    void FormCreate();
    void FormActivate();
    void ArrangeReportPanels(int mode);
    void Panel_Menu_InformeResize();
    // The title bar's window buttons: hidden beside the analysis window.
    void PlaceTitleButtons(bool besideAnalysis);
    // The title bar's window buttons and the mode bar laid out for the
    // analysis window as it now stands: beside the report or not.
    void FollowAnalysisWindow();
    void Btn_Informe_Info2Click();
    void Btn_Informe_Diapo2Click();
    void ResetAreaHeaders();
    void HighlightArea(int area);
    void ApplyHeaderTheme(const QColor &colour);
    void RefreshGeneralData();
    void Btn_Config_FormInformesClick();
    void Panel_EsquemaTVResize();
    void Panel_DisenioDiapoResize();
    void Panel_INFORMESResize();
    void BtnExpandir_MenuClick();
    // Re-captions what the main window's language switch cannot reach by
    // name: the title, the texts that follow the window's state or width, and
    // the captions made of more than one text.
    void ApplyLanguageTexts();
    // The open report's crests (and their hints), its titles and the headers of its kind.
    void ShowReportCrests();
    void ShowReportTitles();
    void ShowReportKindHeaders();
    void Panel2_EsquemaTVMouseUp();
    void Panel_CompeticResize();
    void Panel_ListadoPartidosAnalizadosResize();
    void Panel_EqpoLocalResize();
    void Panel_EqpoVisitResize();
    // Ctrl alone held: the clip graph takes the horizontal-size cursor.
    void FormKeyDown(Qt::KeyboardModifiers shift);

    // ---- Outline editing (UnitInformesTree.cpp) ----
    // The node the selection handler handled last; selecting it again does nothing.
    RichTreeNode *LastHandledNode = nullptr;
    QToolButton *BtnAbrirEsquema, *BtnNuevaCarpeta, *Btn_ImportarClip, *Btn_NuevaDiapo, *BtnContraer, *BtnNoContraer;
    QToolButton *Btn_ClipAdelantar, *Btn_ClipRetrasar, *Btn_ImprimirDiapo, *Btn_VerMiniaturas;
    QMenu *PopupMenu_Esquema = nullptr;
    QAction *NuevaSeccion1, *NuevaDiapositiva1, *DuplicarDiapositiva1, *Eliminar1, *N3, *Mostrar1, *Ocultar1;
    QAction *NoTerminada1, *Terminada1, *Formatodefondo1;
    void TV_EsquemaChange(RichTreeNode *node);
    void HG_DiaposClick();
    void ShowItemEditor(int mode);
    void UpdateClipMoveButtons();
    void BtnNuevaCarpetaClick();
    void Btn_NuevaDiapoClick();
    void NuevaSeccion1Click();
    void NuevaDiapositiva1Click();
    void DuplicarDiapositiva1Click();
    void Eliminar1Click();
    void Ocultar1Click();
    void Mostrar1Click();
    void SetSelectedNodeHidden(bool hidden);
    void Terminada1Click();
    void NoTerminada1Click();
    // Prepares the popup menu for the selected node; false when it must not open.
    bool PopupMenu_EsquemaPopup();
    bool TV_EsquemaEditing(RichTreeNode *node);
    void TV_EsquemaEdited(RichTreeNode *node, QString &text);
    void TV_EsquemaEnter();
    void TV_EsquemaExit();
    // Whether a drag from `source` may drop on the node at `point` (viewport coordinates).
    bool TV_EsquemaDragOver(QObject *source, const QPoint &point);
    bool OutlineTakesDragsFrom(QObject *source) const;
    void TV_EsquemaDragDrop(QObject *source, const QPoint &point);
    void Btn_ClipAdelantarClick();
    void Btn_ClipRetrasarClick();
    void BtnContraerClick();
    void BtnNoContraerClick();
    void PanelBotonesEsquemaResize();
    void Panel2_EsquemaTVMouseDown(const QPoint &globalPos);
    void Panel2_EsquemaTVMouseMove(const QPoint &globalPos);
    void NuevaSeccionExecute();
    void NuevaDiapositivaExecute();
    void MostrarEsquemaExecute();

    // ---- Clip player and trimming (UnitInformesClip.cpp) ----
    QLabel *Image_EsperaCargarClip;
    QFrame *Panel_ProgressBar_Clip;
    QProgressBar *ProgressBar_Clip;
    QToolButton *Btn_ConfigClip, *Btn_SonidoClip, *Btn_ReloadClip, *Btn_MaximizarClip;
    QToolButton *Btn_PlayClip, *Btn_PauseClip, *Btn_FotoClip, *Btn_IniClip, *Btn_FinClip;
    QFrame *PanelTrackBar_ClipVideoPL;
    // The in and out markers; their `Tag` is the in / out frame last drawn.
    QLabel *PositionTrackBar_IniJ, *PositionTrackBar_FinJ;
    QLabel *Label_Duracion, *Label_PanelDuracion;
    QMenu *Popup_Grafica_EVC = nullptr;
    QAction *Centrargrfica1, *Zoom_Menos, *Zoom_Mas;
    // The frames at the clip graph's left and right edges.
    qint64 ClipGraphFirstFrame = 0, ClipGraphLastFrame = 0;
    // The marker being dragged (none while no drag runs).
    QLabel *MarkerDragging = nullptr;
    QPoint MarkerPressPoint;
    int MarkerStartLeft = 0;
    qint64 MarkerStartFrame = 0;
    // Opens `player` on `file` at `frame` (reopened only for another file or a closed player).
    void OpenClipInPlayer(TVideoEngine *player, const QString &file, qint64 frame);
    void ShowSlideClipInPlayer();
    // The "V" row the current item row belongs to; -1 for none.
    int FindCurrentClipRow() const;
    void DrawReportClipTrimBar(bool rescale, qint64 inFrame, qint64 outFrame);
    void DrawReportClipPlayPosition(qint64 frame);
    void Zoom_MasClick();
    void Zoom_MenosClick();
    void Centrargrfica1Click();
    void Image_EVCMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x);
    void Image_EVCMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x);
    // x in the position strip's own pixels.
    void Image_Pos_EVCMouseDown(Qt::MouseButton button, int x);
    // The two markers' drag (press, move and release on the same marker); points in the marker's pixels.
    void MarkerMouseDown(QLabel *marker, const QPoint &at);
    void MarkerMouseMove(QLabel *marker, const QPoint &at);
    void MarkerMouseUp(QLabel *marker);
    void Btn_IniClipClick();
    void Btn_FinClipClick();
    void VG_Clip_PlaylistClick();
    void Btn_PlayClipMouseDown();
    void Btn_PauseClipClick();
    void Btn_ReloadClipClick();
    void Btn_SonidoClipClick();
    void Btn_ConfigClipClick();
    void Label_PanelDuracionDblClick();
    void VG_Clip_PlaylistFrameProgress(qint64 frame);
    void VG_Clip_PlaylistPlayerStateChanged(int oldState, int newState);
    void SG_FotoMouseDown();
    void HG_Clips_DiapoClick();
    void TV_EsquemaMouseUp();
    void Panel_Videos_PlaylistResize();
    void PanelTrackBar_ClipVideoPLResize();
    void Panel_VG_PlaylistResize();
    void Panel_BotonesVideoResize();
    // Puts the frame `source` shows (0 the clip player, 1 the analysis
    // window's player) into the first video placeholder of the slide file,
    // shown on `canvas`; the slide saved and left unmodified.
    void CaptureFrameIntoSlide(int source, DiagramView *canvas, const QString &slideFile);

    // ---- Analysed sequences as clips (UnitInformesInsert.cpp) ----
    // The key-image strip (in its scroll box) and the clip cover's preview, its first picture.
    QFrame *SB0_VideoPlaylist, *SB_VideoPlaylist, *Panel_DiapoPortadaClip_00;
    DiagramView *SG_DiapoPortadaClip;
    QToolButton *Btn_NuevaBusquedaClip;
    // The analysis window's selected event as a clip under `target` (none:
    // the last top-level cover or section). Modes: -1 dropped on a
    // playlist's outline, -2 on a presentation's, 0 on the timeline, above 0
    // on the slide (the clip marker's ID).
    void InsertAnalysisSequence(RichTreeNode *target, int insertionMode);
    void ShowClipCoverPreview(const QString &slide);
    // Before a show: placed clips whose video moved send the user to the general data.
    void CheckClipVideoFiles();
    void Btn_NuevaBusquedaClipClick();
    // A clip's outline row (Ref, Level, Parent, caption, images) under `parent`
    // and its node, selected; none while the outline has no numeric Ref.
    RichTreeNode *AddClipOutlineRow(RichTreeNode *parent, const QString &text, bool visible, int image);
    // A clip's "DP" and "V" rows appended with the next numbers; the "V" row, made current.
    int AppendClipItemRows(QStringList cover, QStringList clip);

    // ---- The show (UnitInformesShow.cpp) ----
    // Leaves the full-screen design or the show: full outline, size and edit mode back.
    QAction *Min_DisenyoDiapo = nullptr;
    void Min_DisenyoDiapoExecute();
    // The template of the clip buttons laid over a presentation slide's clip markers during the show.
    QFrame *Btn_ClickVideo000 = nullptr;
    QLabel *Image_ClickVideo000 = nullptr;
    // The clip buttons of the shown slide (a presentation's show only); removing
    // frees every child of Diapo_Disenyo whose Tag is -1 or more.
    void CreateClipButtons();
    void RemoveClipButtons();
    // The window's geometry before the show made it full screen.
    QRect SavedGeometry;
    // The clip viewer of imported clips (built with clip import).
    TVideoEngine *VG_Clip_Informe = nullptr;
    // F9 / the play button: the report full screen, item by item.
    void PlayPresentacionExecute();
    // The one end of the show, whichever way it is left (Esc, the window
    // closed or minimised, hidden by a sign-in or the program's end, the
    // session's end): a running recording is stopped first, so that its
    // file is completed and nothing more is recorded, then the full outline,
    // the window's size and the design view come back. Nothing outside a show.
    void EndShow();
    // Whatever takes the screen from the show (another window of the program
    // or of another, the desk, a question of the desk's) ends it as Esc
    // does: the recording holds only the show. The show's own windows (its
    // menus, its clip shown full screen, the boxes it asks) leave it running.
    void ShowFocusMoved(QWindow *now);
    bool ShowsOwnWindow(const QWindow *w) const;
    void ShowNextItem();
    void ShowPreviousItem();
    // Plays the current presentation row (a clip cover starts its clip).
    void PlayCurrentItem();
    // The clip player plays from the frame it stands on (a clip's in frame)
    // once that frame is on the screen, and in a picture of the show's
    // recording when one runs: however late the decoding, the painting or
    // the recorder comes on a busy machine, the clip starts on its in frame.
    void RunClipOnceShown();
    // The clip player's panel comes over the slide once the picture of the
    // frame the player stands on is ready to paint (at once when it is):
    // until then the slide stays on the screen, not a black panel while the
    // clip's in frame decodes. A show that has moved on meanwhile (another
    // item, its end) or a newer call drops it.
    void RevealClipPlayer();
    QList<QMetaObject::Connection> ClipRevealLinks;
    // What follows a clip's out frame in the show, once that frame is shown
    // and recorded.
    void AfterClipsLastFrame(std::function<void()> next);
    // The show's keys, seen for every window of the program and never taken.
    // A key as the show sees it; true when it is one of the show's own keys
    // (and no message box or dimming holds the keys).
    bool ShowKeyPress(int key);
    void RunShowKey(int key);
    void FocusShownSlide();
    // The last key or click the show's share of the event filter saw (it
    // comes again through the control's own filter).
    struct {
        QObject *watched = nullptr;
        QEvent *event = nullptr;
        QEvent::Type type = QEvent::None;
    } ShowInputSeen;
    // A press on the slide in the show, which its release completes to a click.
    bool ShowCanvasPressed = false, ShowCanvasClickStarted = false;
    // A clip button (or its picture) pressed: left plays its clip, right shows its cover's quick view.
    void Btn_ClickVideo000MouseDown(QWidget *sender, Qt::MouseButton button);
    QFrame *Panel_VistaRapida_DP = nullptr;
    DiagramView *SG_VistaRapida_DP = nullptr;
    QMenu *PopupMenu_PRESENTACION = nullptr;
    QAction *Anterior1 = nullptr, *Siguiente1 = nullptr, *Diapositivainicial1 = nullptr, *Diapositivafinal1 = nullptr,
            *GrabarPresentacion1 = nullptr, *ConfigurarGrabacion1 = nullptr, *VerEsquemadeDiapositivas1 = nullptr;
    void PopupMenu_PRESENTACIONPopup();
    // F1: the exposure panel on or off during the show.
    void AyudaExecute();
    void Diapo_DisenyoResize();
    // The clip player's picture full screen (Esc or a double click brings it back).
    void BtnMaxVideo_ClipClick();
    // The slide canvas during the show (canvas pixels; the release point on the screen).
    void ShowCanvasMouseMove(const QPoint &at);
    // The pointer over the clip player during the show (video coordinates).
    void VG_Clip_PlaylistMouseMove(int x, int y);
    // The clip player's second display on monitor 1, when there is one.
    void SetClipSecondDisplay(bool on);
    void ShowCanvasMouseUp(Qt::MouseButton button, const QPoint &globalAt);

    // ---- Key images and clip import (UnitInformesKeyImages.cpp) ----
    // During the show: the key image the playing clip stops on next (NextKeyImageFrame / Row).
    void FindNextKeyImage(qint64 frame);
    // The key image of `row` on SG_Foto, fitted over the slide area.
    void ShowKeyImage(int row);
    // The playlist's import of a video file as a whole clip of the selected section.
    void Btn_ImportarClipClick();
    // The strip of the selected clip's thumbnails (cover first, then its key
    // images by frame) and the marks over the clip graph.
    QFrame *Panel_ImageClave_Selected = nullptr;
    QToolButton *Btn_MoverIzda_ImagClave = nullptr, *Btn_MoverDcha_ImagClave = nullptr;
    QMenu *PopupMenu_ClipInforme = nullptr;
    QAction *Eliminar2 = nullptr;
    void BuildKeyImageStrip();
    void ArrangeKeyImageStrip();
    void DrawKeyImageMarks();
    // The key-image thumbnails on the strip (their Tag is the frame), cover excluded.
    QList<QFrame *> KeyImageThumbs() const;
    // A key image of the clip player's frame.
    void Btn_FotoClipClick();
    // A thumbnail (its panel or canvas) pressed.
    void SG_DiapoPortadaClipMouseDown(QWidget *sender);
    // Prepares "Eliminar" (a key image only); false when it is not offered.
    bool PopupMenu_ClipInformePopup();
    void Eliminar2Click();
    void Btn_MoverIzda_ImagClaveClick();
    void Btn_MoverIzda_ImagClaveMouseDown();
    // Releasing either scroll button.
    void Btn_MoverIzda_ImagClaveMouseUp();
    void Btn_MoverDcha_ImagClaveClick();
    void Btn_MoverDcha_ImagClaveMouseDown();
    // TimerDiapositiva outside the show: one step of the strip in its Tag's direction.
    void ScrollKeyImageStrip();
    void VG_Clip_PlaylistPreviewStarted();
    void VG_Clip_PlaylistFrameCaptureCompleted();
    // The wheel over the clip graph: down zooms in, up zooms out.
    void FormMouseWheelDown();
    void FormMouseWheelUp();

    // ---- Exposure timer and recording (UnitInformesExposure.cpp) ----
    QLabel *Panel2_Info_ModoPresentac = nullptr, *PanelInfo_TiempoPresetacion = nullptr;
    // Btn_CronoExpo's Tag: 0 stopwatch, 1 countdown. Btn_PunteroLaser's Tag: the pointer style 0-4.
    QToolButton *Btn_CronoExpo = nullptr, *Btn_AtrasExpo = nullptr, *Btn_Grabar_Expo = nullptr,
                *Btn_Audio_GrabarExpo = nullptr, *Btn_PizarraTactica = nullptr, *Btn_PunteroLaser = nullptr;
    // The recording name last derived from an outline file (it follows the report open).
    QString DerivedRecordingName;
    // VG_Rec's Tag: 0 idle, 1 recording, 2 paused.
    int RecorderState() const;
    void TimerDiapositivaTimer();
    void Btn_CronoExpoMouseDown();
    void Btn_AtrasExpoMouseDown();
    void PanelInfo_TiempoPresetacionMouseDown(Qt::MouseButton button, int x);
    void Panel2_Info_ModoPresentacClick();
    void Panel_Info_ModoPresentacResize();
    void Btn_Grabar_ExpoClick();
    void Btn_Audio_GrabarExpoClick();
    void VG_RecRecordingReadyToStart();
    void VG_RecRecordingStarted();
    void VG_RecRecordingPaused();
    void VG_RecRecordingCompleted(const QString &fileName, bool success);
    void Btn_PunteroLaserClick();
    void Btn_PizarraTacticaClick();
    void Btn_AyudanosClick();

    // ---- The general-data page (UnitInformesGeneral.cpp) ----
    QFrame *Panel_FileInformeTec;
    QLabel *Panel2_FileInformeTecnico, *Panel2_AutorInformeTecnico, *Panel2_CreacionArchivoIT, *Panel_CreacionArchivoIT;
    QLabel *Panel2_ModifArchivoIT, *Panel_ModifArchivoIT, *Panel2_Fecha, *Panel2_InformeComentarios;
    QLabel *Panel2_Info_ClipsVideo_Informe, *Label_Clips_PreSelect1, *Label_Clips_PreSelect2;
    QLabel *Label_Clips_Insertados1, *Label_Clips_Insertados2, *Label_Diapos_Visibles1, *Label_Diapos_Visibles2;
    QLineEdit *Edit_FileInformeTecnico, *Edit_AutorInformeTecnico, *Edit_FechaCompeti, *Edit_HoraCompeti;
    // Refills the file block, the analysed-match list and the clip counters (only while the page shows).
    void ShowReportFileInfo();
    // The page's layout for the report's subtype.
    void Panel_DatosGeneralesResize();
    void Panel_FileInformeTecResize();
    void Panel_FileInformeTecnicoClick();
    void Edit_FileInformeTecnicoKeyDown(int key);
    void Edit_FileInformeTecnicoExit();
    void Panel_AutorInformeTecnicoClick();
    void Edit_AutorInformeTecnicoKeyDown(int key);
    void Edit_AutorInformeTecnicoExit();
    void KeepAuthor(); // the author's editor's text into the panel and the outline text
    void KeepMatchDate(); // the date's editor's text into its panel (the outline file's date)
    void KeepMatchTime(); // the time's editor's text into its panel (the outline file's time)
    void Image_EqpoLocalMouseDown();
    void Image_EqpoVisitMouseDown();
    void Panel_Marcador_LMouseDown(Qt::MouseButton button);
    void Panel_Marcador_VMouseDown(Qt::MouseButton button);
    void Panel_HoraClick();
    void Panel_FechaClick();
    void Edit_HoraCompetiExit();
    void Edit_FechaCompetiExit();
    void Label_CompeticClick();
    void Image_CompeticClick();
    // A competition chosen in FCB_Competic becomes the report's.
    void FCB_CompeticChange();
    void TV_PartidosAnalizadosDblClick();

    // ---- The floating clip viewer (UnitInformesViewer.cpp) ----
    // PanelVideoClipInforme's Tag: 0 a free viewer of a whole video with its
    // trackbar; any other value a viewer bound to a clip (it stops at the
    // clip's out frame); 2 also docked under the timeline in red.
    int ClipViewerStyle() const;
    QLabel *PanelVideoAsociado = nullptr, *Image_Video_NoEncontrado = nullptr, *Image_Video_Encontrado = nullptr;
    QToolButton *Btn_CerrarVentanaClipInforme = nullptr, *Btn_MaxClipInforme = nullptr, *BtnGrabarClipInforme = nullptr,
                *BtnEditarClipInforme = nullptr, *Btn_MasInfo_Clip = nullptr, *Btn_RedimensionarVisorClip = nullptr;
    QFrame *Panel_Clip_Informe = nullptr, *PanelTrackBar_ClipVideo = nullptr;
    QLabel *PositionTrackBar_ClipVideo = nullptr;
    QPlainTextEdit *Memo_ComentarioClipInforme = nullptr;
    QProgressBar *ProgressBar_Clip2 = nullptr;
    bool ViewerTrackDragging = false;
    // The in and out cells of the clip the viewer was opened on.
    QString ViewerInCell, ViewerOutCell;
    // Opens the viewer on the current presentation row (the key-image strip's
    // and the timeline clip panels' double click).
    void Image_Clip_000DblClick();
    void Btn_CerrarVentanaClipInformeClick();
    void VG_Clip_InformeClick();
    void VG_Clip_InformeFrameProgress(qint64 frame);
    void VG_Clip_InformePlayerUpdateTrackbarPosition(qint64 position);
    // x in the bar's own pixels.
    void PositionTrackBar_ClipVideoMouseDown(int x);
    void PositionTrackBar_ClipVideoMouseMove(int x);
    void PositionTrackBar_ClipVideoMouseUp();
    void PanelTrackBar_ClipVideoMouseDown(int x);
    void ProgressBar_Clip2MouseDown(int x);
    void PanelVideoClipInformeResize();
    void Btn_MaxClipInformeClick();
    void PanelVideoAsociadoClick();
    // The general data's comments and clip counters: captions by width and kind.
    void Panel_Info_ClipsVideo_InformeResize();
    // Hovering the window's close button writes the open report first.
    void BtnFormMaxMouseEnter();
    // "Insertar campo de juego..." (hidden): says it is not available.
    QToolButton *Btn_CampoClip = nullptr;
    void Btn_CampoClipClick();

    // ---- The presentation timeline (UnitInformesTimeline.cpp) ----
    // The strip of clip panels: the hidden template Panel_Clip_000 (Tag -2)
    // and "Panel_Clip_" + NNN panels whose Tag is their item row's Num.
    QFrame *SB_VideoSec = nullptr, *Panel_Clip_000 = nullptr;
    QLabel *Label_Clip_000 = nullptr, *Image_Clip_000 = nullptr;
    QLabel *Image_Clip_Insertado = nullptr, *Image_Clip_PreSeleccionado = nullptr;
    QToolButton *Btn_MoverIzda_PanelClips = nullptr, *Btn_MoverDcha_PanelClips = nullptr;
    QLabel *Panel_Dur_ClpisInsertados = nullptr, *Label_DuracTOTAL_Presentacion = nullptr;
    // A clip panel for item `num` (inserted: white number); its number "NNN", empty for num -1.
    QString AddTimelineClipPanel(int num, const QString &caption, bool inserted);
    void RebuildTimelineClipPanels(const QString &ref);
    void DrawPresentationTimeline();
    void Panel_TimeLineResize();
    // The strip's clip panels (Tag -1 or more; the template is not one).
    QList<QFrame *> TimelineClipPanels() const;
    // One panel further left (1) or right (-1), never past either end.
    void MoveTimelineStrip(int panels);
    bool SB_VideoSecDragOver(QObject *source);
    void SB_VideoSecDragDrop(QObject *source);
    bool SG_DiapositivaDragOver(QObject *source);
    // A clip panel, its number or picture pressed (the template: Panel_Clip_000MouseDown).
    void Image_Clip_000MouseDown(QWidget *sender, Qt::MouseButton button);
    void Panel_Clip_000MouseDown(QWidget *sender, Qt::MouseButton button);
    // The slide's clip markers: a red 4-pixel pen on the one whose ID is
    // `objectId`, clear pens on the others; the slide's selection cleared.
    void MarkClipMarkers(const QString &objectId);
    // The same pens, the selection left alone.
    void SetClipMarkerPens(const QString &objectId);
    // Every clip panel in the strip's colour.
    void ClearClipPanelHighlights();
    // The picture and number of the clip panel "NNN": placed on a slide or preselected.
    void ShowClipPanelPlaced(const QString &panelId, bool placed);
    // The selected node's clips unmarked, then the clip node of `file` marked (21 → 23, 22 → 24).
    void MarkClipNodeOfFile(const QString &file);
    void Panel2_VideosInformeMouseDown(const QPoint &globalPos);
    void Panel2_VideosInformeMouseMove(const QPoint &globalPos);
    void Panel2_VideosInformeMouseUp();

    // ---- Slide designer: tools, canvas events, edit commands (UnitInformesDesigner.cpp) ----
    // What the next object inserted by mouse becomes: 1 text box, 2 shape or line.
    int InsertKind = 1;
    QFrame *Panel_BotonesPpales = nullptr, *Panel_InsertarFormasBasicas = nullptr;
    QToolButton *Btn_CargarDiapo = nullptr, *Btn_GuardarComoDiapo = nullptr, *Btn_Deshacer = nullptr,
                *Btn_Rahacer = nullptr, *Btn_CopyFormat = nullptr;
    // Btn_InsertFormaBasica's Tag: the last shape (0-6) or line (10-12) chosen.
    QToolButton *Btn_InsertarTexto = nullptr, *Btn_InsertFormaBasica = nullptr, *Btn_InsertFormaAdic = nullptr,
                *Btn_InsertCampo = nullptr;
    QToolButton *Btn_Cuadrado = nullptr, *Btn_Circulo = nullptr, *Btn_RoundRect = nullptr, *Btn_Triangulo = nullptr,
                *Btn_Rombo = nullptr, *Btn_Pentagono = nullptr, *Btn_Hexagono = nullptr, *Btn_Linea = nullptr,
                *Btn_Flecha1 = nullptr, *Btn_Flecha2 = nullptr;
    QToolButton *Btn_MinVentana = nullptr, *Btn_EditorCoemenTec = nullptr;
    QLabel *Label_ZoomActual = nullptr;
    FileDialog *SaveAsDlg_Informe = nullptr;
    QAction *EditCut = nullptr, *EditCopy = nullptr, *EditPaste = nullptr, *EditDelete = nullptr,
            *EditSelectAll = nullptr, *EditBringToFront = nullptr, *EditSendToBack = nullptr;
    // The object menu's own items (the autocomplete submenu is the slide files').
    QAction *Cortar1 = nullptr, *Copiar1 = nullptr, *Pegar1 = nullptr, *Borrar1 = nullptr, *Bloquear1 = nullptr,
            *Formatodeobjeto1 = nullptr, *ColordeFondo1 = nullptr, *ImagendeFondo1 = nullptr,
            *InvertirDireccion1 = nullptr, *DistribuirH1 = nullptr, *DistribuirV1 = nullptr;
    QMenu *Ordenar1 = nullptr, *Alineacion1 = nullptr, *GirarVoltear1 = nullptr;
    void Btn_InsertarTextoClick();
    void Btn_InsertFormaBasicaClick();
    // The ten palette buttons: the shape (0-6) or line (10-12) of the Tag.
    void ChooseShape(int tag);
    void Btn_InsertFormaAdicClick();
    void Btn_GuardarComoDiapoClick();
    void Btn_CargarDiapoClick();
    void Btn_VerMiniaturasClick();
    void PanelBotonesDiapoResize();
    void HideInsertPalettes();
    void ShowBasicShapesPalette();
    void SG_DiapositivaObjectClick(TGraphObject *object);
    void SG_DiapositivaObjectSelect(TGraphObject *object);
    void SG_DiapositivaObjectInsert(TGraphObject *object);
    void SG_DiapositivaObjectChange(TGraphObject *object);
    void SG_DiapositivaNodeMoveResize(TGraphNode *node);
    void SG_DiapositivaGraphChange();
    void SG_DiapositivaZoomChange();
    void SG_DiapositivaMouseMove(const QPoint &at);
    void SG_DiapositivaMouseUp(Qt::MouseButton button);
    // The wheel with a selection: selected lines grow (down) or shrink (up).
    void SG_DiapositivaMouseWheel(bool down);
    void EditCutExecute();
    void EditCopyExecute();
    void EditPasteExecute();
    void EditDeleteExecute();
    void EditSelectAllExecute();
    void EditBringToFrontExecute();
    void EditSendToBackExecute();
    // The object menu's states for the selection; false when nothing is selected.
    bool PopupMenu_ObjectPopup();
    void Formatodeobjeto1Click();
    // Alignment (1 left/top, 2 centre, 3 right/bottom, 4 spacing; 0 leaves the axis).
    void AlignSlideSelection(int horizontal, int vertical);
    void Btn_Girar_90DClick();
    void Btn_Girar_90IClick();
    void Btn_Voltear_VClick();
    void Btn_Voltear_HClick();
    void Btn_BloqueadoClick();
    void Btn_DesBloqueadoClick();
    void Btn_NoSeleccionableClick();
    void Btn_TodoSeleccionableClick();
    void Edit_TextObjetoEnter();
    void Edit_TextObjetoExit();
    void Edit_TextObjetoKeyUp();
    void Btn_EditorCoemenTecClick();
    void Panel2_DisenioDiapoDblClick();
    void Btn_MaxVentanaClick();
    void TV_EsquemaDblClick();
    void Panel2_VideosInformeClick();
    // Clip-cover and key-image slides are stored, and their preview reloaded, on every change.
    void StoreItemSlide();
    // Runs a numbered format operation on every (selected) object inside one canvas update.
    void ForEachSlideObject(int op, bool selectedOnly);

    // ---- Clip markers and pitch pictures (UnitInformesMarkers.cpp) ----
    // The pitch palette, shown while the pitch button is hovered: three
    // thumbnails and the frame round the one under the mouse.
    QFrame *Panel_InsertarCamposJuego = nullptr, *Indicador_CampoSelect = nullptr;
    QLabel *Image_Campo1a = nullptr, *Image_Campo3a = nullptr, *Image_Campo4a = nullptr;
    // A clip marker dropped at (x, y) pixels of the slide canvas; its ID. The slide is stored.
    int InsertClipMarkerNode(int x, int y);
    // A drop on the slide at `at` (canvas pixels): an analysed sequence or a
    // timeline clip panel placed there under a new clip marker.
    void SG_DiapositivaDragDrop(QObject *source, const QPoint &at);
    void SG_DiapositivaObjectDblClick(TGraphObject *object);
    void Btn_InsertCampoMouseEnter();
    void Btn_InsertCampoMouseLeave();
    void Image_Campo1aClick();
    void Image_Campo1aMouseMove(QLabel *thumbnail);
    void Image_Campo1aMouseUp();

    // ---- Slide format panel (UnitInformesFormat.cpp) ----
    QFrame *Panel2_FormatoDlg = nullptr;
    QToolButton *Btn_FormatoDlg = nullptr; // Tag 0 folded, 1 unfolded
    // The eight sections in stacking order, and the background section.
    QFrame *PFD_Linea = nullptr, *PFD_Relleno = nullptr, *PFD_Texto = nullptr, *PFD_Alinear = nullptr,
           *PFD_Ordenar = nullptr, *PFD_Girar = nullptr, *PFD_Posicion = nullptr, *PFD_Plantilla = nullptr,
           *PFD_RellnoFondo = nullptr;
    QToolButton *Btn_Linea0 = nullptr, *Btn_Linea1 = nullptr, *Btn_Linea2 = nullptr, *Btn_Linea3 = nullptr,
                *Btn_LineaOrigen = nullptr, *Btn_LineaFinal = nullptr, *Color_Linea = nullptr;
    QSpinBox *Grosor_Linea = nullptr;
    QFrame *LineaHeight = nullptr;
    QToolButton *Color_Relleno = nullptr, *Btn_ImageRelleno = nullptr, *Btn_MargenImagen = nullptr;
    QCheckBox *Relleno_Trasparente = nullptr, *Image_Proporcional = nullptr;
    QSpinBox *FSE_Up = nullptr, *FSE_Rigth = nullptr, *FSE_Down = nullptr, *FSE_Left = nullptr;
    QToolButton *Color_Fuente = nullptr;
    QComboBox *cbxFontSize = nullptr;
    QToolButton *Btn_Font_Negrita = nullptr, *Btn_Font_Cursiva = nullptr, *Btn_Font_Subrayada = nullptr,
                *Btn_Font_Left = nullptr, *Btn_Font_Center = nullptr, *Btn_Font_Rigth = nullptr,
                *Btn_Font_Up = nullptr, *Btn_Font_Middle = nullptr, *Btn_Font_Down = nullptr;
    QFrame *Panel_TextObjeto = nullptr;
    QToolButton *Btn_Alinear_H_Left = nullptr, *Btn_Alinear_H_Center = nullptr, *Btn_Alinear_H_Rigth = nullptr,
                *Btn_Alinear_H_Space = nullptr, *Btn_Alinear_V_Up = nullptr, *Btn_Alinear_V_Center = nullptr,
                *Btn_Alinear_V_Down = nullptr, *Btn_Alinear_V_Space = nullptr;
    QToolButton *Btn_BringToFront = nullptr, *Btn_SendToBack = nullptr;
    QToolButton *Btn_Girar_90D = nullptr, *Btn_Girar_90I = nullptr, *Btn_Voltear_V = nullptr, *Btn_Voltear_H = nullptr;
    QLabel *Btn_Pos_X = nullptr, *Btn_Pos_Y = nullptr, *Btn_Height = nullptr, *Btn_Width = nullptr;
    QToolButton *Btn_Bloqueado = nullptr, *Btn_DesBloqueado = nullptr;
    QToolButton *Btn_NoSeleccionable = nullptr, *Btn_TodoSeleccionable = nullptr;
    QToolButton *Btn_ColorFondo = nullptr, *Btn_InsertImageFondo = nullptr;
    QRadioButton *FRB_AplicarFondoTodas = nullptr, *FRB_AplicarFondoDiapoActual = nullptr;
    // The copy-format tool's format (kept until the next capture).
    CopiedFormat CopiedFormatFields;
    // Set while "Proporcional" sizes the nodes itself: the move-resize rule keeps out.
    bool ProportionalSizing = false;
    // Sets the dialog up for the object (the first selected one) and reads its values back.
    void PrepareFormatPanel(int tag, TGraphObject *object);
    // 0 folds the dialog, 1 unfolds it (only with a selection).
    void SetFormatPanelExpanded(int expanded);
    // The format button's hint for the panel's state and the selection, its
    // caption for the last object prepared, and the sections' headers.
    void ApplyFormatPanelTexts();
    void RestackFormatDialog();
    // The design area's tool bars for what it shows (see the definition).
    void ShowDesignTools();
    // Unfolds (true) or folds one section; the fill section refuses a lone line.
    void SetFormatSectionExpanded(QFrame *section, bool unfold);
    bool FormatSectionExpanded(const QFrame *section) const;
    void ApplyFormatPanelToSelection();
    void CaptureCopiedFormat(TGraphObject *object);
    void ApplyCopiedFormat(TGraphObject *object);
    void GetLinea();
    void GetPosicion();
    void GetTexto();
    void GetRelleno();
    void Set_Linea();
    // The line section's controls set for the style button that is down
    // (thickness, its bar, the colour swatch); the selection is left alone.
    TPenStyle FollowLineStyleButtons();
    // A drawing tool is taken: a line section left at "Sin contorno" (read
    // back from a text box or a shape without outline) turns to a continuous
    // line, since a shape drawn transparent without outline shows nothing.
    void TakeVisibleLineForDrawing();
    void Btn_FormatoDlgClick();
    void Color_RellenoClick();
    void Color_LineaClick();
    void Color_FuenteClick();
    void Btn_ImageRellenoClick();
    void Relleno_TrasparenteClick();
    // Shift held: the picture's own size + 1.
    void Image_ProporcionalClick(bool shift);
    void FSE_UpChange();
    void Grosor_LineaChange();
    void cbxFontNameChange();
    void cbxFontSizeChange();
    void Btn_CopyFormatMouseDown(bool doubleClick);
    void Btn_CopyFormatMouseEnter();
    void Btn_CopyFormatMouseLeave();
    void Btn_ColorFondoClick();
    void Btn_InsertImageFondoClick();
    void FRB_AplicarFondoTodasMouseUp();
    // The swatch colour of a colour button.
    static QColor SwatchColor(const QToolButton *button);
    static void SetSwatchColor(QToolButton *button, const QColor &colour);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_filtering = false; // the event filter acts from the end of building to the start of destruction
    bool m_labelCommitting = false; // a slide's caption is being taken from its label editor
    void BuildAreas();
    void BuildActions();
    TGraphNode *SlideBackground();
    void MakePictureBackground();
    void BuildAutocompleteMenu();
    void BuildOutlineTools();
    void BuildClipPlayer();
    void BuildShow();
    void BuildExposurePanel();
    // The show's share of the window's event filter (keys, canvas, clip buttons); true when it took the event.
    bool ShowEvent(QObject *watched, QEvent *event);
    bool ExposureEvent(QObject *watched, QEvent *event);
    // The exposure panel along the top, for a third of the design panel (ExposurePanelLeft).
    void PlaceExposurePanel(int third);
    void PruneOutlineForShow();
    void LayOutShow();
    void NameShowRecording();
    void LeaveShow();
    bool ReplayCurrentClip();
    void ShowQuickView(QWidget *clipButton, int tag);
    void SelectShowItem(RichTreeNode *node);
    void SetRecordButtonIdle();
    void SetExposureMode(int mode);
    int ScreenIndex() const;
    bool RecordingCancelled = false;
    bool ShowEnding = false; // EndShow under way (its own window-state change comes back to it)
    bool ShowHadScreen = false; // the show's window has had the keyboard since the show began
    bool ShowLentScreen = false; // the show opened a window of the program's over itself
    // The outline as it was before the show, the shown node selected quietly.
    void RestoreOutlineFromCopy();
    void LeaveFullScreen();
    bool ClipPlayerEvent(QObject *watched, QEvent *event);
    // A clip node's trim: state image 1, "Ajustada" "SI".
    void MarkClipNodeAdjusted();
    // The in point's frame into the clip cover and its "DP" row.
    void TakeInFrameAsCover(int clipRow);
    void ClipGraphChanged();
    // The in or out point to the frame on screen when the clip gets shorter.
    void SetClipEndAtPosition(bool inPoint);
    void ZoomClipGraphStep(bool zoomIn);
    // The outline tools' share of the window's event filter; true when it took the event.
    bool OutlineToolsEvent(QObject *watched, QEvent *event);
    // Each edit in the outline's label editor marks the outline changed.
    void GuardOutlineEditor();
    RichTreeNode *NodeOfRow(int row) const;
    int NodeRow(const RichTreeNode *node) const;
    // The design header for the node's kind (slide design only).
    void ShowDesignHeaderFor(const RichTreeNode *node);
    void SetNodeHidden(RichTreeNode *node, bool hidden, bool sectionLevel);
    // The finished marks: the selected node's state image and its "Ajustada" cell.
    void MarkSelectedNodeFinished(int stateImage, const QString &adjusted);
    void DeleteNodeFiles(const RichTreeNode *node);
    void EndLabelEdit();
    void SwitchToSlideDesign();
    // After a command selected and showed a new node: it counts as handled.
    void AdoptSelection();
    QPixmap GeneralDataPicture(QLabel *image, bool playerPhoto);
    void FormHide();
    void ClearDocument();
    // The outline file whose failed save the user was told of (empty after a save that worked).
    QString OutlineSaveFailureShown;
    // The document emptied and no report open any more.
    void CloseDocument();
    // The outline values into the document (after the file was read whole).
    void ApplyOutline(const ReportOutlineText &outline, bool header);
    void SelectNodeOfCurrentRow();
    // The outline nodes the user opened, by "Ref", for each report read in
    // this session: when the report's outline is built again (read again,
    // after the show, a sequence dropped), they open again.
    QHash<QString, QSet<QString>> OpenOutlineRefs;
    void RememberOpenOutlineNodes();
    void ReopenOutlineNodes();
    int OutlineWidth() const;
    // The window over the main window's whole place, laid out again (the
    // analysis beside it has closed).
    void TakeWholePlace();
    // The general-data page's share of the window's event filter; true when it took the event.
    bool GeneralDataEvent(QObject *watched, QEvent *event);
    void BuildGeneralDataPage();
    // A crest chosen for the club a team block names (log code of the block).
    void ChooseClubCrest(QLabel *image, const QLabel *label, const char *code);
    // A left click adds a goal, a right click takes one away.
    void StepScorePanel(QLabel *score, Qt::MouseButton button);
    // The floating clip viewer's controls and its share of the window's event filter.
    void BuildClipViewer();
    bool ClipViewerEvent(QObject *watched, QEvent *event);

    // A clip panel pressed with the left button may start a drag.
    QFrame *ClipPanelDragPending = nullptr;
    QPoint ClipPanelPressPoint;
    void BuildTimeline();
    bool TimelineEvent(QObject *watched, QEvent *event);
    void SetClipPanelHighlight(QFrame *panel, const QColor &colour);
    // A clip panel's number: white (inserted) or grey (preselected); its "FontColor" property.
    void SetClipLabelColour(QLabel *label, const QColor &colour);
    // The clip viewer on the current row's clip: docked over the strip's
    // `panel` unless the viewer was made to float.
    void OpenClipViewerOverPanel(QFrame *panel, bool play);
    void ShowTimelineMoveButtons();
    void SelectClipPanel(QFrame *panel, const QColor &highlight, Qt::MouseButton button, bool dragWhileViewer);
    void StartClipPanelDrag();
    TimelineDragSource TimelineDragSourceOf(QObject *source) const;
    // The key-image strip's controls and its share of the window's event filter.
    void BuildKeyImageControls();
    bool KeyImageEvent(QObject *watched, QEvent *event);
    QFrame *AddKeyImageThumb(qint64 frame);
    bool LoadSlidePreview(DiagramView *canvas, const QString &path);
    void FrameKeyImage(QWidget *panel);
    // The cover thumbnail and every key image's sized to the strip's height.
    void FitKeyImageThumbs();
    // The File of the current outline row: the selected clip's cover slide.
    QString CurrentClipSlide() const;
    void OpenClipInformePopup(const QPoint &globalAt);
    void DeleteTimelineClip();
    int KeyImageStripStep() const;
    void MoveKeyImageStrip(int direction);
    void StartKeyImageScrolling();
    void WheelZoomClipGraph(bool zoomIn);
    // ---- Slide designer (UnitInformesDesigner.cpp, UnitInformesFormat.cpp) ----
    void BuildSlideDesigner();
    void BuildFormatPanel();
    bool DesignerEvent(QObject *watched, QEvent *event);
    bool FormatPanelEvent(QObject *watched, QEvent *event);
    // Finishes an object inserted by mouse (the click that ends the insertion).
    void FinishInsertedObject(TGraphObject *object);
    void SetDesignWide(bool wide);
    // The clip-marker and pitch-picture steps of the click, delete and flip
    // commands (UnitInformesMarkers.cpp).
    void ClipMarkerClicked(TGraphNode *marker);
    void PitchPictureClicked(TGraphNode *picture);
    void TakeClipOffSlide(TGraphNode *marker);
    void FlipPitchPicture(TGraphNode *picture);
    void BuildPitchPalette();
    bool MarkersEvent(QObject *watched, QEvent *event);
    // The drawing editor on a single pitch picture.
    void EditPitchDrawing(TGraphNode *picture);
    // Takes a marker that no clip came to bind off its slide again.
    void RemoveUnboundMarker(const QString &slideFile, quint32 markerId);
    // The background colour and picture commands: the change to a single
    // selected background, under the window-update lock of `lockOwner`.
    void ChangeSlideBackground(int lockOwner, const std::function<void(TGraphNode *)> &change);
    // Lock and unlock: every selected node's node options.
    void SetSelectedNodeOptions(TGraphNodeOptions options);
};

extern LazyWindow<TForm_Informe1> Form_Informe1;

// The report window's button pictures as the window starts with them (some of
// its panels then draw their own over a few).
const ImageList &ReportButtonGlyphs();
// Button picture `index` of the report window, without making the window for
// it: the window's own once made, else the one it starts with. For the
// pictures no panel of the window draws over (those the set-up window and the
// season calendar borrow).
QPixmap ReportButtonGlyph(int index);

// A picture as a slide object's picture: with its transparency as a bitmap,
// an opaque one as a JPEG.
TGraphPicture GraphPictureOf(const QPixmap &pixmap);
