#pragma once
// The positioning editor: players dragged from one or two team lists onto a
// pitch drawing, moved, linked, turned half round, shown compact or with
// their names, exported as a picture and, on "Aceptar", saved as a team's
// initial positioning (mode 1, for the set-up window's preview) or as the
// drawing of a report slide's pitch object (mode 2). Its opener creates it,
// calls SetDrawingMode, runs it modally and frees it; closing it without
// "Aceptar" discards the edits.
//
// The windows it serves are found by their controls' names: the set-up
// window's "SG_PosInicial_MIN" (preview canvas), "Panel_Equipo_No" (Tag: 0
// team A, 1 team B) and "EditNombreArchivo" (the analysis file name), and
// the report window's "HG_Clips_Diapo" and "HG_Diapos" (tables),
// "SG_Diapositiva" (slide canvas), "Btn_GuardarEsquema", "Label_EqpoLocal"
// and "Label_EqpoVisit", with its "CurrentReportFolder" property and its
// SaveCurrentSlide(int, QString) slot.
#include "platform/DimmedDialog.h"
#include "platform/ImageList.h"

#include <QSize>

class DiagramView;
struct DrawingLook;
class QAction;
class TGraphNode;
class QLabel;
class QLineEdit;
class QFrame;
class QItemSelection;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class RichTreeNode;
class TextTable;
class TrcTreeView;

class TForm_Dibujo : public DimmedDialog
{
    Q_OBJECT
public:
    explicit TForm_Dibujo(QWidget *parent = nullptr);

    int DrawingMode = 0;  // 1 initial positioning, 2 a slide's drawing
    int SlideObjectId = 0; // mode 2: the slide object being edited

    // The windows the editor reads and writes (the set-up and report windows
    // of the program unless a caller gives others).
    QWidget *SetupWindow = nullptr;
    QWidget *ReportWindow = nullptr;

    void SetDrawingMode(int mode);
    // The drawing's room: the canvas within its drawing area's limits. A
    // drawing opened in the editor is fitted to it, the size it is saved at.
    QSize CanvasSize() const;
    // The lists' state icons from the markers on the pitch.
    void MarkPlacedPlayers();
    // A marker of the kind (1 compact, 2 named) centred on (x, y), for the
    // player of a list item; nothing unless a list has a selected item.
    void AddPlayerNode(int kind, int x, int y, const QString &itemText, int iconIndex);
    void RotateHalfTurn(int angle);
    // Places the selected players of a list from a drop point (graph
    // coordinates).
    void DropPlayers(TrcTreeView *list, QPoint at);
    // Places the list's selected player at the canvas's centre.
    void PlaceSelectedPlayer(TrcTreeView *list);

    // The canvas commands.
    void DeleteSelection();
    void SelectAll();
    void LinkSelectedPlayers();
    void EditPlayer();
    void ToggleNames();
    void ToggleLinks();
    // The names and links buttons (and the markers' style) follow what the
    // drawing being edited shows.
    void ShowDrawingLook(const DrawingLook &look);
    void ExportPicture();
    void Accept();

    QFrame *PanelTipo_Campograma;
    QLabel *LabelTipo_Campograma;
    QLabel *Image1;
    QTimer *Timer4;
    QFrame *PanelMax_PosicInicial;
    DiagramView *SG_PosInicial_MAX;
    QFrame *PanelTW_Max_EquipoA, *PanelTW_Max_EquipoB;
    QLabel *ImageMax_PanelPosInic_EA, *ImageMax_PanelPosInic_EB;
    TrcTreeView *TreeView_Max_EquipoA, *TreeView_Max_EquipoB;
    QFrame *PanelBotonesPosMAX;
    QPushButton *Btn_GuardarPosInicial, *Btn_VerLinksJugs, *Btn_OcultarNombreJug;
    QToolButton *BtnVerBotonesPosMAX, *BtnOcultarBotonesPosMAX;
    TextTable *HG_Jug_EquiposDibujo;
    QFrame *PanelJugSeleccDibujo;
    QLineEdit *EditNombreCortoJug, *EditDorsal;
    QLabel *Panel_NombreCortoJug;
    QPushButton *FlatButton1;
    QPushButton *BitBtnAceptarD;
    QMenu *PopupMenu_CampoMAX, *PopupMenu_JugCampoMAX;
    QAction *BorrarJugador, *SeleccionarTodos, *VincularJugadores, *EditarJugador, *Rotar180;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildControls();
    void BuildMenus();
    void FillListsFromReport();
    bool SaveGraph(const QString &file);
    bool AcceptPositioning();
    void AcceptSlideDrawing();
    void ListMouseDown(TrcTreeView *list, QPoint at);
    void ListChanged(TrcTreeView *list);
    void PlayerEditKeyUp();
    void LayOutButtonBar();
    void ShowNames(bool shown);
    void ShowLinks(bool shown);
    void KeepSiblingSelection(TrcTreeView *list, const QItemSelection &added);
    bool AlreadyPlaced(RichTreeNode *item);

    ImageList m_stateImages{QSize(16, 16)};
    TGraphNode *m_editedMarker = nullptr; // the player the panel edits, while on the pitch
};
