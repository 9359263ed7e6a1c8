#pragma once
// The main window's technical-reports desk: the reports stored under the
// open team-season's folder as tiles showing each report's first slide,
// newest first, filtered by team, file-name text, kind and number; a tile
// opens its report to play it, its edit button opens it for editing, its menu
// deletes the report's folder, and the new-report tile starts a report. The
// desk lives on the main window's `PanelInformes`; the main window's "Informes"
// button, its filter button `BtnBuscarForm2` and `Btn_Mas` drive it.
#include <QObject>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QAction;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QWidget;
class DiagramView;
class MainWindowParts;

class ReportsDesk : public QObject
{
    Q_OBJECT
public:
    ReportsDesk(MainWindowParts *main, QFrame *panel);

    QFrame *PanelInformes;
    QLabel *Panel_Titulo_InformesTec;
    QFrame *Panel2Informes; // the tile area
    QFrame *Panel_Cargar_IT_00;
    QLabel *Image_Cargar_IT_00, *Label_Cargar_IT_00;
    QFrame *Panel_Cargar_IT_01;
    DiagramView *SG_Cargar_IT_01;
    QLabel *Label_Cargar_IT_01;
    QFrame *Panel_Selected;
    QToolButton *Btn_EditarInforme;
    QFrame *Linea_Tapar;
    QMenu *PopupMenu_IT, *PopupMenu_NuevoElemento;
    QAction *Eliminar_IT, *Nuevo1;

    // The filter panel.
    QFrame *PanelInformes_Buscar;
    QLabel *Label_FiltrarPorEquipo, *Label_FiltrarXArchivo, *Label_FiltrarXIT, *FCB_OrdenarPorFecha,
        *Label_NumITmostrados;
    QRadioButton *FRB_TodosEquipos, *FRB_FiltrarEquipo, *FRB_FiltrarTexto_Todos, *FRB_FiltrarTexto_Texto,
        *FRB_TipoIT_Todos, *FRB_TipoIT_Playlist, *FRB_TipoIT_Multimedia, *FRB_CreacionIT, *FRB_ModificacionIT,
        *FRB_TodosNumIT, *FRB_MaxNumIT;
    QComboBox *FCB_FiltrarPorEquipo, *Edit_BuscarTexto;
    QSpinBox *FSE_MaximoNumIT;
    QLabel *PanelResultadoBusquedaIT;

    // The report list: one `ReportFileEntry` per line, oldest first after filtering.
    QStringList Memo_Files_Playlist;
    // The Tag of the selected tile: -1 none, 0 the new-report tile.
    int SelectedReportTile = -1;

    // The "Informes" button's work on the desk: lists, filters and rebuilds the tiles.
    void Refresh();
    void FilterReportList();
    void RebuildReportTiles();
    void LayoutReportTiles(QWidget *area, const QString &namePart, int cellHeight, int tileWidth);
    void SelectReportTile(int tag);
    // Left-button release on a tile's canvas or label: the report opened to be played.
    void OpenReportTile(int tag);
    void Btn_EditarInformeMouseUp();
    void Eliminar_ITClick();
    // The new-report tile, `Btn_Mas` and the menu item: a report started in the set-up window.
    void Panel_Cargar_IT_00Click();
    void BtnBuscarForm2Click();
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    void PanelInformesResize();
    void PanelInformes_BuscarResize();
    void Panel_Titulo_InformesTecDblClick();
    // The main window's desk shows the reports (not the season calendar).
    bool OnScreen() const;

    // The tile panel, canvas and label of a Tag (null when there is none).
    QFrame *TilePanel(int tag) const;
    QLabel *TileLabel(int tag) const;
    DiagramView *TileCanvas(int tag) const;

    // Loads a report folder's first slide into a preview canvas (view only,
    // no grid, no scroll bars; empty when the slide is missing or damaged);
    // the slide's extent (page right and bottom), or an empty size when it
    // has no page.
    static QSize LoadPreview(DiagramView *canvas, const QString &outlinePath);

private:
    void BuildFilterPanel();
    void RadioClicked(QRadioButton *button);
    QFrame *MakeTile(int tag, QSize tileSize);
    // A tile's canvas and label: hover selects, a left release opens, the canvas's menu deletes.
    void WireTile(int tag, DiagramView *canvas, QLabel *label);
    // Opens the tile's report in the reports window; `play` shows it as a show.
    void OpenReport(int tag, bool play, int lockOwner);
    QString ReportDataBase() const;

    MainWindowParts *m_main;
};
