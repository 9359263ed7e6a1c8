#pragma once
#include "options/ClipOverlays.h"
#include "options/ClipTrimBar.h"
#include "options/CoverPicture.h"
#include "options/ExportClipTree.h"
#include "options/StorageFolders.h"
#include "platform/DimmedDialog.h"
#include "platform/FileWrites.h"
#include "platform/ImageList.h"
#include "platform/TextTable.h"
#include "platform/video/VideoPlayer.h"

#include <QColor>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class ClickLabel;
class FolderRowButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFileSystemModel;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QKeyEvent;
class QMouseEvent;
class QAction;
class QMenu;
class QSlider;
class QProgressBar;
class QRadioButton;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class TVideoEngine;

// A persistence bar with its always-visible box, its first window line and
// the kind line of its image (-1: the text).
struct PersistenceBar {
    QFrame *bar = nullptr;
    QCheckBox *box = nullptr;
    int fromLine = 0;
    int kindLine = -1;
};

// A hidden text memo of the window: its lines and the hint it carries.
struct HiddenMemo : QStringList {
    using QStringList::QStringList;
    using QStringList::operator=;
    QString Hint;
};

// The options window: one window in three roles, chosen by the mode that
// ShowOptionsMode lays out and keeps in the Tag of the Accept button:
//   0 general (storage) options, 1-4 video-analysis pages, 5-7 report pages,
//   8 analyst tools, 10 clip editor, 11 clip export panel; any other value
//   (9, and -1 when no user profile exists) keeps the default panels.
// Every caller creates it, lays it out, shows it modally and frees it.
//
// Files: UnitOptions.cpp (frame, modes, create/show/close, Accept),
// UnitOptionsMenu.cpp (side menu, tabs, page layout), UnitOptionsStorage.cpp
// (storage page, analyst tools, committing the options),
// UnitOptionsFolders.cpp (folder picker), UnitOptionsRecording.cpp
// (compressors and presentation recording), UnitOptionsClipFrame.cpp (the
// clip editor's and export panel's frames), UnitOptionsOverlayPictures.cpp
// (the cover and the initial-frame drawings as overlay pictures).
class TForm_Options : public DimmedDialog
{
    Q_OBJECT
public:
    explicit TForm_Options(QWidget *parent = nullptr);
    ~TForm_Options() override;

    // ---- mode and frame ----
    // Lays the window out for a mode and keeps the mode in Accept's Tag.
    void ShowOptionsMode(int mode);
    // The mode Accept acts on (Accept's Tag; the report tabs set it too).
    int OptionsMode() const;
    void BitBtnAceptarOClick();
    void BitBtnCancelarOClick();

    // ---- fields of the frame and the clip roles ----
    qint64 ClipInFrame = 0, ClipOutFrame = 0;
    int CoverFrames = 0, InitialFrameFrames = 0;
    QString ClipOutputExt;          // ".wmv" at creation
    QString ClipDestinationFolder;
    QString ClipRecordFileName;     // "Clip_NNNN.tmp_rec" of the clip in the editor; empty for a new one
    QString TmpRecFolder;           // the user's pending-clip folder with "/"; empty without a user
    bool ClipTreeUpdating = false;  // the pending-clip tree's change handler waits while set
    int ExportSelectedCount = 0, SavedPendingCount = 0;
    int ExportStartedCount = 0;
    QTreeWidgetItem *LastSelectedClipNode = nullptr;
    QString RenamedFileOldName;
    // The clip job record being edited or exported, and a copied one.
    HiddenMemo ExportClip_TXT, ExportClipTXT_Copia;
    // Clip-editor state set at creation.
    int TrimBarPixelsPerSecond = 25;
    int OverlayTab = -1;
    bool PlayPosDragging = false;
    QColor DrawColour1, DrawColour2;

    // ---- header and buttons ----
    QLabel *FlatPanelOptions_Actual;
    QLabel *Image1;                 // busy indicator at the header's right end
    QPushButton *BitBtnAceptarO, *BitBtnCancelarO, *BitBtnAyudaO;
    QTimer *Timer4;
    QTimer *Timer_NuevaGrabacion;   // next clip of an export run

    // ---- side menu (UnitOptionsMenu.cpp) ----
    QFrame *Panel_Menu_Opciones;
    QLabel *Panel2_Menu_Opciones;
    // Each entry: a small button and its highlighted twin on top of it.
    QPushButton *Btn_Config_General, *Btn_Op_User_Edit, *Btn_Op_User_Present;
    QPushButton *Btn_Config_General2, *Btn_Op_User_Edit2, *Btn_Op_User_Present2;
    void Btn_Config_General2Click();
    void Btn_Op_User_Edit2Click();
    void Btn_Op_User_Present2Click();
    void Btn_Op_EdicionClick();
    void Btn_Op_BusquedaClick();
    void Btn_Op_GrabacionClick();
    void Btn_Op_VisorClick();
    void Btn_Op_Informe_EdicionClick();
    void Btn_Op_Informe_PresentacionClick();
    void Btn_Op_Informe_GrabacionClick();
    // The analyst-tools tab and the storage tab of the General page (the
    // teams dialog calls the latter to show the storage page).
    void Panel2_Config_General1Click();
    void Panel2_Config_General2Click();

    // ---- General page (UnitOptionsStorage.cpp) ----
    QFrame *Panel_Config_General2;          // the General page
    ClickLabel *Panel2_Config_General1;     // tab "Herramientas de Analista"
    ClickLabel *Panel2_Config_General2;     // tab "Opciones de almacenamiento"
    QFrame *Panel_Config_General1;          // analyst tools
    QFrame *Panel_EditorVariables, *Panel_EditorComenTec, *Panel_EditorPlantInformes;
    QToolButton *Btn_EditorVariables, *Btn_EditorComenTec, *Btn_EditorPlantInformes;
    QLabel *Label_EditorVariables, *Label_EditorComenTec, *Label_EditorPlantInformes;
    void Btn_EditorVariablesClick();
    void Btn_EditorComenTecClick();
    void Btn_EditorPlantInformesClick();
    // Folder groups: frame, title, big button and three rows each.
    QFrame *Panel_Path_DATA, *Panel_Path_Videos, *Panel_Path_Informes;
    QLabel *Panel2_Path_DATA, *Panel2_Path_Videos, *Panel2_Path_Informes;
    QToolButton *Btn_Path_DATA, *Btn_Path_Videos, *Btn_Path_Informes;
    FolderRowButton *Label_Path_DATA1, *Label_Path_DATA2, *Label_Path_DATA3;
    FolderRowButton *Label_Path_Videos1, *Label_Path_Videos2, *Label_Path_Videos3;
    FolderRowButton *Label_Path_Informes1, *Label_Path_Informes2, *Label_Path_Informes3;
    // The storage page's groups as they stand.
    std::array<FolderGroupState, 3> StorageGroups() const;

    // ---- Vídeo-Análisis page ----
    QFrame *Panel_Config_Lumo;
    QPushButton *Btn_Op_Edicion, *Btn_Op_Busqueda, *Btn_Op_Grabacion, *Btn_Op_Visor;
    QFrame *Panel_Op_Edicion, *Panel_Op_Busqueda, *Panel_Op_Grabacion, *Panel_Op_Visor;
    QCheckBox *FCB_Opcion_MostrarTeclasAccesoRapido;
    QCheckBox *FCB_PausarVideoTrasInsertarEvento;
    QCheckBox *FCB_Opcion_RebobinarAlPrincipioDeSecuencia;
    QCheckBox *FCB_Opcion_BuscarXTextoSoloObservaciones;
    QCheckBox *FCB_PausarVideoAlEncontrarFoto;
    // Page 3 (UnitOptionsRecording.cpp): the compressors of the clip export;
    // each check box's Tag is the index chosen in its list (-1 = none).
    QGroupBox *GroupBox_Compresores;
    QCheckBox *FCB_UsarCompresorVideo, *FCB_UsarCompresorAudio;
    QComboBox *FCB_ListadoCompresoresVideo, *FCB_ListadoCompresoresAudio;
    // Clip destination rows of page 3; hidden in every mode.
    QLabel *Panel2_Op_Grabacion, *Panel_Path_REC_Clip, *Panel2_FileNameClipVideo, *Panel_FileNameClipVideo;

    // ---- Informes page ----
    QFrame *Panel_Config_Presentacion;
    QPushButton *Btn_Op_Informe_Edicion, *Btn_Op_Informe_Presentacion, *Btn_Op_Informe_Grabacion;
    QFrame *Panel_Op_Informe_Edicion, *Panel_Op_Informe_Presentacion, *Panel_Op_Informe_Grabacion;
    QCheckBox *FCB_Op_MostrarPosicionamiento, *FCB_Op_MostrarCronograma, *FCB_Op_MostrarComentarios;
    QCheckBox *FCB_Op_MostrarNumeroDiapositiva;
    // Page 7: the presentation recording.
    QCheckBox *Check_Op_GE_GrabacionAudio, *Check_Op_GE_FormatoNativo, *Check_Op_GE_GrabarCursor;
    ClickLabel *Panel2_Path_REC_Exposicion, *Panel_Path_REC_Exposicion;
    QLabel *Panel2_FileNameRecExposicion;
    ClickLabel *Panel_FileNameRecExposicion;
    QLineEdit *Edit_NameArchivoRecExposicion;
    QCheckBox *FlatCheckBox1;               // tactical board
    QRadioButton *FCB_Cur1, *FCB_Cur2, *FCB_Cur3, *FCB_Cur4;
    QLabel *Icon_PunteroLaser;
    QFrame *Pnel_GrsosorLineaPT;
    QSpinBox *GrosorLinea;
    // True once page 7 was filled from the recorder in this window; only
    // then does Accept hand the page's settings to the recorder.
    bool RecordingPageLoaded = false;
    void Panel_Path_REC_ExposicionClick();
    void Panel_FileNameRecExposicionClick();
    void Edit_NameArchivoRecExposicionChange();
    void FCB_Cur1Click();

    // ---- folder picker (UnitOptionsFolders.cpp) ----
    QFrame *Panel_Select_Dir;
    QLabel *Panel2_Select_Dir;
    QToolButton *Btn_CerrarSelectDir;
    QPushButton *Btn_NuevaCarpeta;
    QTreeView *ShellTreeView1;
    QPushButton *Btn_SelectDir;
    // Opens the picker for a target (2, 3, 12, 13, 22, 23, 100, 200) on the
    // folder of the row's text when it exists.
    void ShowDirectorySelector(int tag, QWidget *row, const QString &text);
    void Btn_SelectDirClick();
    void Btn_NuevaCarpetaClick();
    void Btn_CerrarSelectDirClick();
    // The folder selected in the picker (empty when none).
    QString SelectedDirectory() const;
    // Selects a folder in the picker's tree.
    void SelectDirectory(const QString &folder);
    // The export panel's retarget of a folder node to the chosen folder
    // (picker tag 100); set by the export panel.
    std::function<void(const QString &folder)> RetargetExportFolder;

    // ---- clip roles (UnitOptionsClipFrame.cpp) ----
    QFrame *Panel_Edit_Ovelay;              // Tag 1: opened from the export panel
    QPushButton *BtnMenu_Portada;           // first tab of the clip editor
    QFrame *Panel_Op_Portada;               // cover sub-panel
    QPlainTextEdit *Edit_TextoPortada, *Edit_TextoPortadaSub; // title (two lines), subtitle (one)
    QDoubleSpinBox *FlatSpinEdit_SegPortada; // cover length in seconds
    QLabel *Label5;                         // its unit, "Seg."
    QFrame *Panel_VideoConfigMarcaAgua;     // the preview
    TVideoEngine *VG_ConfigMarcaAgua;
    QProgressBar *Gauge_ClipVideo_Posicion;
    QFrame *PanelBotonesPlay_VideoPL;       // play bar
    QFrame *PanelTrackBar_ClipVideoPL;      // its trim bar
    QLabel *Image_EVC, *Image_Pos_EVC;
    QLabel *Image_Persistencia;
    QToolButton *Btn_SelectorImagen;        // Tag: overlay slot of the image edited (11, 12)
    QPlainTextEdit *Edit_TextoOverlay;
    QFrame *Panel_ExportClips;
    ExportClipTree *TV_ExportClips;
    QFrame *Panel_Info_Clip;
    QFrame *Panel_REC_Clip_Tiempo;          // export progress
    QPlainTextEdit *Memo2_InfoGneral;       // the clip's info; line 4 "Modificado:"
    // The editor's always-visible boxes of the images and the text, and its
    // select tool (checked: elements of the frozen frame can be picked).
    QCheckBox *Check_Image1_SiempreVisible, *Check_Image2_SiempreVisible, *Check_Text_SiempreVisible;
    QToolButton *Btn_Cursor;
    QPushButton *Btn_CancelarGrabacion;

    // ---- export panel (UnitOptionsExportPanel.cpp, UnitOptionsExportTree.cpp) ----
    // Tree panel: its title, the tool bar and the two counters.
    QLabel *Panel2_ExportClips;
    QFrame *Panel_BotonesExportClips;
    QToolButton *BtnNuevoDir, *Btn_MultiClip, *BtnVerTodos, *Btn_SelectAll;
    QCheckBox *FCB_ExportNow, *FCB_ExportSave;
    // Under the tree, the pending jobs that cannot be exported (damaged):
    // named while they are there, their files kept as they are.
    QLabel *Label_ClipsDanados;
    QMenu *PopupMenu_ExportClips;
    QAction *Copiarformato1, *Aplicarformato1, *Eliminar1;
    // Preview sound.
    QToolButton *Btn_Audio_Mute;
    QSlider *PosVol_Video;                  // Tag: the volume 0-65535
    // Clip info panel.
    QPushButton *Btn_EditExport;
    QLabel *Label_InfoGeneral, *Label_OpcionesAvanzadas;
    QPlainTextEdit *Memo1_InfoGneral;       // "Duración:", "Dimensiones:", "Modificado:" on lines 0, 2, 4
    QToolButton *Btn_Ver_OpAvanzadas;       // Tag 1 while the format panel shows
    QLabel *Panel2_Formato_REC;
    QFrame *Panel_Formato_REC;              // Tag: 1 WMV, 2 MP4, 3 AVI, 4 MKV, 5 FLV
    QRadioButton *FRB_WMV, *FRB_AVI, *FRB_MP4, *FRB_MKV, *FRB_FLV;
    ClickLabel *Label_Recomendado_WMV;
    // The tree's pictures by the indexes the nodes carry.
    ImageList ImageList_ExportClips{QSize(16, 16)};

    // Counts the clip states into the two counters, sets Btn_SelectAll's Tag
    // and makes the clips of missing folders unavailable.
    void UpdateExportClipCounters();
    // Names the damaged jobs the pending-clip scan found under the tree (one
    // line each, the file's name and why; `details` in its hint); none hides
    // the note.
    void ShowDamagedClipJobs(const QStringList &lines, const QString &details);
    // Duration, size, format and save time of the selected clip or file.
    void ShowClipInfo();
    // Opens a video in a grabber (the preview or the re-encoder) at a frame,
    // overlays off; the preview is re-fitted to the video's shape.
    void OpenClipSource(TVideoEngine *grabber, const QString &file, qint64 frame);
    // The job file of a clip number.
    QString ClipJobPath(int number) const;
    // Handlers of the tree.
    void TV_ExportClipsChange();
    void TV_ExportClipsChanging();
    void TV_ExportClipsDblClick();
    bool TV_ExportClipsKeyDown(QKeyEvent *key);
    bool TV_ExportClipsEditing(QTreeWidgetItem *node);
    void TV_ExportClipsEdited(QTreeWidgetItem *node, const QString &typed);
    bool TV_ExportClipsDragOver(QTreeWidgetItem *target) const;
    void TV_ExportClipsDragDrop(QTreeWidgetItem *target);
    // Readies the popup for the node under a point of the tree's viewport.
    void TV_ExportClipsPopup(const QPoint &point);
    // The picker's choice for the selected folder node (tag 100).
    void ExportFolderChosen(const QString &folder);
    // Buttons and popup items.
    void BtnNuevoDirClick();
    void BtnVerTodosClick();
    // The files a folder node lists while all of them are shown: those of
    // the folder it names now (listed again), or none.
    void ListFolderFiles(QTreeWidgetItem *folder, bool shown);
    void Btn_SelectAllClick();
    void Btn_MultiClipClick();
    void Btn_EditExportClick();
    void Btn_Ver_OpAvanzadasClick();
    void Btn_Audio_MuteClick();
    void FRB_WMVClick();
    void FRB_AVIClick();
    void FRB_MP4Click();
    void FRB_MKVClick();
    void FRB_FLVClick();
    void Copiarformato1Click();
    void Aplicarformato1Click();
    void Eliminar1Click();
    void Gauge_ClipVideo_PosicionMouseDown(int x);

    // ---- export run (UnitOptionsExportRun.cpp) ----
    TVideoEngine *VG_Reencoding;            // the clips' re-encoder; never shown
    QTreeWidget *TV2_ExportClips;           // the run's folders and clips (5 waiting, 17 failed, 18 exported)
    QFrame *Panel_Alinear;                  // inside the progress panel
    QLabel *Image_HourGlass, *Label_GrabandoClip;
    QProgressBar *ProgressBar_GrabandoClipVideo;
    // Accept in mode 11: re-encodes the clips chosen for export one after the other.
    void StartExportRun();
    void ExportNextClip();
    // VG_Reencoding set from ExportClip_TXT and started; false (logged) when
    // the clip cannot be encoded (missing video or folder, no valid name, an
    // out frame not after the start).
    bool StartClipReencoding();
    void VG_ReencodingReencodingStarted();
    void VG_ReencodingFrameProgress2(qint64 position);
    void VG_ReencodingReencodingCompleted(const QString &source, bool success, const QString &destination);
    void Timer_NuevaGrabacionTimer();
    // Cancels the run, or finishes it once over (Tag 1).
    void Btn_CancelarGrabacionClick();
    void Panel_REC_Clip_TiempoResize();
    // The window's Accept, Cancel and Help, hidden while the progress panel shows.
    void ShowWindowButtons(bool shown);

    // ---- clip editor (UnitOptionsClipEditor.cpp) ----
    // The tab row (Tags 1-7; the sound tab stays hidden) and the sub-panels.
    QPushButton *BtnMenu_FrameINI = nullptr, *BtnMenu_Image1 = nullptr, *BtnMenu_Image2 = nullptr,
                *BtnMenu_Texto = nullptr, *BtnMenu_Persistencia = nullptr, *BtnMenu_Sonido = nullptr;
    QFrame *Panel_Op_FrameIni, *Panel_Op_ImageOverlay, *Panel_Op_TextOverlay, *Panel_Op_Persistencia,
        *Panel_Op_Sonido;
    QToolButton *Btn_MoveToPortada, *Btn_MoveToFrameINI;
    QLabel *Panel_VideoAsociado2;           // the preview's caption bar
    QToolButton *BtnMaxFormVideo;           // full screen and back
    int DrawingTool = -1;                   // initial-frame drawing tool; above 0 a click does not play
    bool DrawingArmed = false;
    // The window's 22-pixel glyphs: tabs n normal and 7 + n highlighted;
    // drawing tools 25-38 (up/down); cover styles 40 (uniform off), 40 + style
    // (uniform on, styles 1-6), 47/48 default and 49/50 picture (off/on);
    // picture sources 71-78 (up/down: file, positive, negative, crest); the
    // jump buttons 79 normal, 80 highlighted.
    ImageList ImageList_Btn22{QSize(22, 22)};
    // Tabs: press pins (a second press unpins), release paints and opens,
    // hover opens while nothing is pinned.
    void BtnMenuMouseDown(int tab);
    void BtnMenuMouseUp(int tab);
    void BtnMenuMouseEnter(int tab);
    void HighlightOverlayTab(int tab);
    // The pinned tab's sub-panel shown and its button painted pinned.
    void ShowPinnedTab(int tab);
    void ShowOverlaySubPanel(int tab);
    void Panel_Edit_OvelayResize();
    // The record into the tab controls (nothing while the export panel shows).
    void LoadClipRecordIntoEditor();
    void UpdateCoverJumpButtons();
    // The analysis window's "record a clip": its video at its frame, the
    // event's frames and text, the destination folder; lays out mode 10.
    void StartNewClip(const QString &video, qint64 frame, qint64 inFrame, qint64 outFrame, const QString &eventText,
                      const QString &folder);
    // A clip whose record is in ExportClip_TXT shown in the editor.
    void OpenClipInEditor();
    // The trim bar's routines (drawn by the trim bar's own part).
    void DrawClipEditorTrimBar(bool keepScale, qint64 inFrame, qint64 outFrame);
    void DrawClipEditorPlayPosition(qint64 frame);
    // Preview events and keys.
    void VG_ConfigMarcaAguaClick();
    void VG_ConfigMarcaAguaFrameProgress(qint64 frame);
    void VG_ConfigMarcaAguaPlayerStateChanged(TPlayerState state);
    void VG_ConfigMarcaAguaMouseMove_Video();
    void BtnMaxFormVideoClick();
    // True when the key is used up (Esc, Space).
    bool ApplicationEvents1ShortCut(QKeyEvent *key);
    // Drawing tools released (DrawingTool -1 unless the select tool),
    // drawing-in-progress cleared; mode 2 also resets the colour swatches.
    void ResetDrawingTools(int mode);
    // The initial-frame length from lines 81 and 83 (grey 0 while off).
    void ShowInitialFrameLength();
    // The element being drawn, in video pixels; a start of (0, 0) is none.
    int DrawStartX = 0, DrawStartY = 0, DrawEndX = 0, DrawEndY = 0;

    // ---- the trim bar (UnitOptionsTrimBar.cpp) ----
    // The handles of the in and out points over the trim panel, the two
    // durations, the "Fijar" buttons and the zones' ends on the persistence track.
    QLabel *PositionTrackBar_Ini_J, *PositionTrackBar_Fin_J;
    QLabel *Label_PanelDuracion, *Label_DuracionEventoAct;
    QToolButton *Btn_IniClip, *Btn_FinClip;
    QFrame *LinePortadaPersistencia, *LineFrameIniPersistencia;
    qint64 TrimBarFirstFrame = 0;           // source frame at the scale's left edge
    void Btn_IniClipClick();
    void Btn_FinClipClick();
    void PanelBotonesPlay_VideoPLResize();
    // Clears every drawing of the frozen frame.
    void Btn_BorrarTodosDibujosFIClick();

    // ---- the initial-frame tab (UnitOptionsFrameIni.cpp) ----
    void FlatSpinEdit_SegFrameIniChange(double seconds);
    void Btn_MoveToFrameINIClick();
    // The preview paused on the last frozen frame (the in frame without one).
    void ShowLastFrozenFrame();
    void Btn_CursorClick();
    // The shared handler of the five drawing tools.
    void Btn_CorchetesClick(QToolButton *tool);
    void Btn2_Color1DibujoPTClick();
    void Btn2_Color2DibujoPTMouseDown(Qt::MouseButton button);
    // The preview's mouse in video pixels.
    void VG_ConfigMarcaAguaMouseDown_Video(Qt::MouseButton button, int x, int y);
    void VG_ConfigMarcaAguaMouseMove(int x, int y);
    void VG_ConfigMarcaAguaMouseUp_Video(int x, int y);
    // The outline of the element being drawn, onto the picture shown.
    void VG_ConfigMarcaAguaFrameBitmap(QImage &picture);
    // The colour dialog framed for the analysis window; false on Cancel.
    bool ChooseClipColour(QColor &colour);

    // ---- persistence and sound (UnitOptionsPersistence.cpp) ----
    // Bars into lines 28/29, 38/39 and 52/53; a bar narrowed to one pixel
    // removes its text window or its image. Nothing while the tab is hidden.
    void CommitPersistenceBars();
    void Check_SiempreVisibleClick(QCheckBox *box);
    // The knob's travel in pixels (0-50) into the volume, line 9 and the mute.
    void PosVol_VideoMoved(int travel);
    // The pointer over the caption bar or the mute button shows the knob and
    // its line (placed from the preview's volume) unless muted; leaving the
    // button or moving over the picture hides them.
    void Panel_VideoAsociado2MouseMove();
    void ShowVolumeKnob(bool shown);
    // In the export panel, a chosen or saved clip's job saved at once.
    void SaveSoundOfSelectedClip();

    // ---- the cover tab (UnitOptionsCoverTab.cpp) ----
    // A press on a style button: any but the left button switches the cover
    // off; the left one chooses the uniform colour, the default cover or a picture.
    void Btn_FondoUniformeMouseDown(Qt::MouseButton button);
    void Btn_PortadaPredetMouseDown(Qt::MouseButton button);
    void Btn_PortadaImageMouseDown(Qt::MouseButton button);
    void Btn_FondoMasClick();
    void Btn_FondoMenosClick();
    void FlatSpinEdit_SegPortadaChange(double seconds);
    void Edit_TextoPortadaChange();
    void Edit_TextoPortadaSubChange();
    // The font (which 1 title, 2 subtitle) and the text background swatches.
    void Btn_TipoLetraPortadaClick(int which);
    void Btn_FondoLetraPortadaMouseDown(int which, Qt::MouseButton button);
    void Btn_MoveToPortadaClick();
    void LinePortadaPersistenciaMouseDown();

    // ---- the text tab (UnitOptionsTextTab.cpp) ----
    void Edit_TextoOverlayChange();
    void Edit_TextoOverlayKeyUp();
    void Btn_TipoLetraOverlayClick();
    void Btn_Font_AlignClick(int alignment);
    void Btn_FondoLetraOverlayMouseDown(Qt::MouseButton button);

    // ---- the image tabs (UnitOptionsImageTab.cpp) ----
    // A source button pressed down (kind 1 crest, 2 positive, 3 negative,
    // 4 file) puts its picture in; released, it takes the image away.
    void Btn_Cargar_ImageClick(int kind);
    void GaugeNivelTranparenciaImageMouseDown(int x);
    void Btn_ZoomMouseDown(int step);
    void PosZoomImageMouseDown(int x);
    void PosZoomImageMouseMove(int x);
    void PosZoomImageMouseUp();
    void Btn_Imge_AlignClick(int alignment);
    int ZoomBaseWidth = 0, ZoomBaseHeight = 0;
    int KnobGrabX = 0;
    bool KnobDragging = false;

    // ---- the tabs' controls (UnitOptionsEditorTabs.cpp) ----
    // The controls only show the record here; the tabs' editors make them write.
    // Cover tab: the three style buttons (one group), the uniform style's
    // arrows, and per text a background swatch (caption "A") and a font button.
    QToolButton *Btn_FondoUniforme, *Btn_FondoMas, *Btn_FondoMenos, *Btn_PortadaPredet, *Btn_PortadaImage;
    QToolButton *Btn_FondoLetraPortada1, *Btn_TipoLetraPortada1, *Btn_FondoLetraPortada2, *Btn_TipoLetraPortada2;
    QFrame *FlatPanel4, *FlatPanel5;        // separators
    // Initial-frame tab: length, drawing tools (Tags 1, 40, 50, 60, 61, 70, 80),
    // the two colour swatches inside their panel and the clear-all button.
    QDoubleSpinBox *FlatSpinEdit_SegFrameIni;
    QLabel *Label_SegFrameIni;              // its "Seg."
    QToolButton *Btn_Elipse, *Btn_Corchetes, *Btn_Focus60, *Btn_Focus61, *Btn_Oscurecer, *Btn_Texto;
    QFrame *Btn_ColorDibujoPT;
    QToolButton *Btn2_Color1DibujoPT, *Btn2_Color2DibujoPT, *Btn_BorrarTodosDibujosFI;
    // Image tab: picture sources (Escudo's Tag: kind last chosen), alignment
    // (Center's Tag: 1-3), zoom buttons, the zoom knob on its 70-pixel line
    // (knob Tag: its rest Left) and the transparency gauge.
    QToolButton *Btn_Cargar_ImageEscudo, *Btn_Cargar_ImageTickSI, *Btn_Cargar_ImageTickNO, *Btn_CargarImagenOvelay;
    QToolButton *Btn_Imge_Left, *Btn_Imge_Center, *Btn_Imge_Rigth, *Btn_ZoomMenos, *Btn_ZoomMas;
    QFrame *LineZoomImage, *Separador_Image1, *Separador_Image2;
    QLabel *PosZoomImage, *Image_Temp_MarcaAgua;
    QProgressBar *GaugeNivelTranparenciaImage;
    // Text tab: background swatch (Tag 0 off, 1 on), font button, alignment.
    QToolButton *Btn_FondoLetraOverlay, *Btn_TipoLetraOverlay, *Btn_Font_Left, *Btn_Font_Center, *Btn_Font_Rigth;
    // Persistence tab: the three 3-pixel bars over Image_Persistencia, the
    // position line and the hidden boxes sharing the text box's handler.
    QFrame *Panel_Persistencia_Texto, *Panel_Persistencia_Image1, *Panel_Persistencia_Image2;
    QFrame *Linea_PosVideo_Persistencia;
    QCheckBox *FlatCheckBox2, *FlatCheckBox3, *FlatCheckBox4;
    // Sound tab (never shown).
    QToolButton *Btn_AudioVolumen;
    QFrame *LineZoomSonido;
    QLabel *PosZoomSonido, *Label_VolSonido;
    // Caption bar of the preview: the volume line under PosVol_Video, and the
    // picture of a missing video behind the player.
    QFrame *LineVol_Video = nullptr;
    QLabel *Image_Video_NoEncontrado;
    // The window's 16-pixel glyphs: alignment 82-87 (up/down: right, centre, left).
    ImageList ImageList_Btn16{QSize(16, 16)};
    void Panel_Op_PortadaResize();
    void Panel_Op_ImageOverlayResize();
    void Panel_VideoConfigMarcaAguaResize();
    // The title memo in its one- or two-line layout.
    void LayoutCoverTitle(bool twoLines);
    // A swatch's face and caption; reset: grey with the sub-panel's caption.
    void PaintSwatch(QToolButton *swatch, const QColor &face, const QColor &caption);
    void ResetSwatch(QToolButton *swatch);
    // Accept in mode 10: saves the clip and hands over to the export panel;
    // false (the editor stays, the user told) when nothing could be saved.
    bool AcceptClipEditor();
    // Told when a new clip's job has been written (the opener saves what
    // belongs with it, such as the event's queued mark).
    std::function<void()> NewClipSaved;

    // ---- the clip job record and its overlays (UnitOptionsClipJobs.cpp) ----
    // The destination folder (missing: the program folder without an
    // analysis player, else its video's folder) and the output name made
    // from `text`, into Panel_Path_REC_Clip and Panel_FileNameClipVideo.
    void SetClipOutputName(const QString &folder, const QString &text);
    // A new record in ExportClip_TXT from the preview, the trim frames, the
    // output fields and the analysis window's player, match and event.
    // Nothing while the preview has no video; GCEX8390 on failure.
    void InitClipRecord();
    // Writes ExportClip_TXT as TmpRecFolder + fileName, enciphered and
    // atomically. False with the reason when nothing was written (no user,
    // no folder, no output name, a failed write); the callers tell the user.
    WriteResult SaveClipRecord(const QString &fileName, QString *why = nullptr);
    // The first free "Clip_NNNN.tmp_rec" of the user's folder (made when
    // missing); empty without a user or a free number.
    QString NewClipRecordFileName(QString *why = nullptr) const;
    // Reads a job file's whole record into ExportClip_TXT.
    bool ReadClipRecord(const QString &path, QString *why = nullptr);
    // Every overlay of the grabber from ExportClip_TXT (nothing without a
    // video in the grabber or while line 0 names no file); HG_TablaXY rows
    // 0-4 come from lines 91-95.
    void ApplyClipOverlays(TVideoEngine *grabber);
    // The editor's per-frame switch of the overlays and the volume (nothing
    // while the editor panel is hidden or a video file node is selected).
    // True when it switched and refreshed the grabber's overlays.
    bool UpdateOverlayVisibility(TVideoEngine *grabber, qint64 frame);
    // The same rule without the editor's guards (the export run).
    void ApplyOverlayVisibility(TVideoEngine *grabber, qint64 frame);
    // on <= 0: slots 5 and 6 off. Otherwise slot 5 := the frame stretched to
    // the video's size, full-frame attributes, not switched on. A failure is
    // logged (FOTO2998) and slot 5 keeps its picture.
    void LoadInitialFrameOverlay(TVideoEngine *grabber, int on, const QImage &frame = QImage());
    // The preview's capture handler: a captured picture is the frozen frame.
    void VG_ConfigMarcaAguaFrameCaptureCompleted(const QImage &frameBitmap, int destType, bool success);
    // The selection frame (slot 900) of the preview over a drawing element
    // at (x, y) (slot 6) or over image 11 or 12.
    void HighlightOverlayAt(int slot, int x, int y);
    int SelectedDrawingRow = -1;

    // ---- overlay pictures (UnitOptionsOverlayPictures.cpp) ----
    // The drawings of the frozen initial frame: rows 0-4, one element each
    // (columns in options/InitialFrameDrawings.h).
    TextTable HG_TablaXY{14, 200};
    // Pen width of the element being drawn, from PerspectiveLineWidth.
    int DrawingLineWidth = 1;
    // Style below 1: switches the grabber's cover slot (10) off. Otherwise,
    // while record line 60 holds a style, enables the cover's controls in
    // black and puts the cover of `style` into slot 10 (full frame); the
    // slot is never switched on here.
    // A cover painted beforehand (PaintCoverAhead) of the same record, style
    // and size is taken rather than painted again.
    void RenderCoverOverlay(TVideoEngine *grabber, int style);
    // The export run's cover, painted on a thread of its own while the run
    // opens the clip's video, at the size the record gives; taken by
    // RenderCoverOverlay until DropCoverAhead, which waits for the thread.
    void PaintCoverAhead();
    void DropCoverAhead();
    // Paints rows 0-4 of HG_TablaXY into the grabber's drawing slot (6) on
    // the key colour; the slot is never switched on here.
    void RenderInitialFrameDrawings(TVideoEngine *grabber);
    // Sets DrawingLineWidth for a point of the grabber's video.
    void PerspectiveLineWidth(const TVideoEngine *grabber, int x, int y);
    // The cover textures' generator is seeded from the clock; tests seed it.
    void SeedCoverTextures(std::uint64_t seed) { m_coverRandom.Seed(seed); }

    // The window's own glyph lists.
    ImageList ImageList_BtnOp{QSize(48, 48)};
    ImageList ImageList_TVCategorias{QSize(21, 21)};

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Creation.
    void BuildFrame();
    void BuildMenu();
    void BuildGeneralPage();
    void BuildAnalysisPages();
    void BuildReportPages();
    void BuildFolderPicker();
    void BuildClipPanels();
    void BuildCompressorPage();
    void BuildRecordingPage();
    void FormCreate();
    void LoadOptionValues();
    void ApplyCaptions();
    // Frame.
    void FormActivate();
    void FormClose();
    void Timer4Timer();
    void LayoutFrame();
    void FrameButtonHover(QObject *button, bool entered);
    // Mode layouts.
    void LayoutOptionsMode(int mode);
    void LayoutAnalystToolsMode();
    void LayoutClipMode(int mode);
    void RestoreOptionsFrame();
    // Menu and tabs.
    void Panel_Menu_OpcionesResize();
    void ShowMenuTwin(QPushButton *twin);
    void ShowCurrentPageTwin();
    void MenuTwinLeft(QPushButton *twin);
    void SelectTab(int page);
    void SelectTabLook(int page);
    void LayoutTabs(QFrame *page, const QList<QPushButton *> &tabs, const QList<QFrame *> &pages);
    void Panel_Config_General2Resize();
    void LayoutAnalystTools();
    void LauncherHover(QToolButton *button, bool entered);
    // Storage page.
    void FolderRowPressed(FolderRowButton *row, int tag, int x);
    void SetFolderRow(FolderRowButton *row, const QString &caption);
    FolderRowButton *FolderRowOfTag(int tag) const;
    // Takes the pages' options and saves them; false (the box told which
    // file and why) when they could not be saved.
    bool CommitOptions();
    void UpdateTeamsDialog();
    // Recording pages.
    void FillCompressorLists();
    void SetCompressorBox(QCheckBox *box, QComboBox *list, bool on);
    void LoadRecordingPage();
    void CommitRecordingPage();
    bool RecordingNameKey(QKeyEvent *key);
    void LeaveRecordingNameEdit();
    void SetAcceptEnabled(bool enabled);
    // Folder picker.
    void LayoutFolderPicker();
    void PickerButtonHover(QObject *button, bool entered);
    // Clip frames.
    void LayoutPreviewWidth();
    void UpdatePositionGauge();
    // Export panel.
    void BuildExportPanel();
    void LayoutExportPanel();
    void ExportPanelHover(QObject *watched, bool entered);
    // Hover looks and the gauge's click; true when the event is used.
    bool ExportPanelEvent(QObject *watched, QEvent *event);
    void SetClipNodeState(QTreeWidgetItem *node, int state);
    void SetNodeImages(QTreeWidgetItem *node, int image, int selected, int state);
    bool LoadClipOfNode(QTreeWidgetItem *node, QString *why = nullptr);
    bool SaveClipOfNode(QTreeWidgetItem *node);
    void OpenPendingClipInPreview();
    void SetClipFrameBounds();
    void ShowClipSound();
    void ApplyNodeFormat(int format, bool save);
    void WarnNoExportFolder();
    void RemoveExportNode(QTreeWidgetItem *node);
    // Clip editor.
    void BuildClipEditor();
    QList<QFrame *> SubPanels() const;
    QList<QPushButton *> TabButtons() const;
    void SetImageSelector(int tab);
    void PaintTabButton(QPushButton *button, bool hot, const QColor &caption);
    void OpenTab(int tab);
    void LayoutPersistenceBar();
    void SeekEditor(qint64 frame);
    void BuildEditorTabControls();
    void BuildExportRun();
    void FinishExportRun();
    void VG_ReencodingStop();
    QTreeWidgetItem *m_runningNode = nullptr;   // the clip being encoded
    QTimer *m_runPause = nullptr;               // the pause before the next clip
    bool m_runStopped = false;                  // cancelled: nothing more starts
    QString m_clipFailure;                      // why the clip failed before the re-encoder took it
    void ShowClipFailure(QTreeWidgetItem *node, const QString &why);
    void LayoutFrameIniTab();
    void LayoutTextTab();
    void ShowCoverStyle(int style);
    void LoadImageTab();
    void LoadSoundTab();
    void LoadPersistenceBars();
    void ShowDrawingColours(int mode);
    void TellClipNotSaved(const WriteResult &why);
    void PaintExportTreeLook(QTreeWidgetItem *node);

    // Cover, text and image tabs.
    void BuildOverlayTabsEditing();
    void CloseCoverStyleChoice();
    void CycleUniformStyle(int step);
    void BuildTextAndImageEditing();
    void BuildImageEditing();
    void ChooseCoverStyle(int style);
    void ShowCoverTextsEnabled(bool on, bool spinEnabled);
    void WriteCoverTexts();
    bool ChooseClipFont(QFont &font, QColor &colour);
    // The picture dialog of the cover and image tabs; the file, or empty on Cancel.
    QString OpenClipPicture(const QString &folder);
    void RefreshTextOverlay();
    void ShowTextBarAndSwatch();
    ClipMarkPictures ClipMarks() const;
    int EditedImage() const;        // 1 or 2, by the selector's Tag
    void ApplyImageLines();
    void WriteImageSize(int width, int height);
    // Initial-frame tab.
    void BuildFrameIniEditing();
    void RecolourSelectedDrawing(int column, const QColor &colour);
    int m_drawingRow = -1;                      // the grid row being drawn
    bool m_pressWithTool = false;               // the preview's last press was made with a drawing tool
    // Persistence and sound.
    void BuildPersistenceEditing();
    bool PersistenceEvent(QObject *watched, QEvent *event);
    PersistenceBar BarOf(QObject *o) const;
    bool BarHasContent(const PersistenceBar &b) const;
    qint64 PersistenceFrameAt(int x) const;
    int PersistenceX(qint64 frame) const;
    void PlacePersistenceMarks();
    bool BarShowsItsWindow(const PersistenceBar &b) const;
    void ParkBar(const PersistenceBar &b);
    void WholeClipBar(QObject *sender);
    void SeekPersistence(int x);
    void ShowMuteButton(bool muted);
    int m_barMode = 0;                          // 1 left edge, 2 right edge, 3 whole bar
    int m_barGrab = 0;                          // where the bar was taken
    // Trim bar.
    void BuildTrimBar();
    bool ClipEditorEvent(QObject *watched, QEvent *event);
    TrimBarScale TrimScale() const;
    bool TrimBarUsable() const;
    bool IniClipActs() const;
    bool FinClipActs() const;
    void ShowFijarHover(QToolButton *button, bool entered);
    void SetRecordLine(int line, const QString &value);
    void RetakeInitialFrame();
    void KeepOverlayWindowsAfterTrim(qint64 oldIn, qint64 oldOut);
    void ScrubStripAt(int x);
    void StartHandleDrag(QLabel *handle, int grabX);
    void StepHandleDrag(int x);
    void EndHandleDrag();
    void PressScale(const QMouseEvent *event);
    QLabel *m_handleDrag = nullptr;             // the handle being dragged
    int m_handleGrabX = 0, m_handleLeft = 0;
    qint64 m_handleFrame = 0;                   // its frame at the press
    bool m_panning = false;                     // the scale is being panned
    qint64 m_panFrame = 0;                      // the frame held under the pointer

    // The exact picture of a source frame; the grabber's position comes back
    // when `returnAfter` (a grabber closed right after may stay on the frame).
    QImage CaptureSourceFrame(TVideoEngine *grabber, qint64 frame, bool returnAfter);
    CoverRandom m_coverRandom;
    struct CoverAhead;
    std::shared_ptr<CoverAhead> m_coverAhead;
    QFileSystemModel *m_folderModel = nullptr;
    QString m_recordingRowBefore;   // the file-name row when its edit opened
    bool m_closing = false;
    bool m_filtering = false; // the event filter acts from the end of building to the start of destruction
};
