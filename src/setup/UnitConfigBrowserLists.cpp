// The analysis browser's lists: the analysed matches of the team on show,
// the selected matches with their buttons, the match panel with the preview
// of its video, and the splitters between the panels.
#include "setup/UnitConfig.h"
#include "setup/UnitConfigParts.h"
#include "setup/AnalysedMatches.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/RichTree.h"
#include "platform/VideoFileFilter.h"
#include "platform/video/TVideoEngine.h"
#include "teams/TeamServices.h"
#include "teams/TeamSeasonText.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QFrame>
#include <QLabel>

#include <memory>

using namespace ConfigParts;

namespace {
constexpr int kCaption = 20;
constexpr int kSplitter = 6;
// Image numbers that also serve as state: SetEntryLook puts one of them on an entry, and
// TreeView_ListadoPDragOver reads the image back to refuse a match that is already listed.
constexpr int kListed = 17;
constexpr int kNotListed = 18;

// The current item counts only while it is also selected. Qt's clearSelection leaves the current
// item in place, so without the second test a list whose selection was just cleared would still
// seem to have a match chosen.
QTreeWidgetItem *Selected(const QTreeWidget *tree)
{
    QTreeWidgetItem *item = tree->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

// The number links an entry to its table row: it is the value of the row's column 0, not a
// position in the tree. Handlers turn it back into a row with FindRow(0, ...).
int EntryData(const QTreeWidgetItem *item)
{
    return item->data(0, ItemDataRole).toInt();
}

void SetEntryLook(QTreeWidgetItem *item, bool listed)
{
    SetItemImages(item, listed ? kListed : kNotListed, listed ? kListed : kNotListed);
    SetItemBold(item, listed);
}

TextTable &SearchTable()
{
    return Form_Datos->HyperGrid_BuscarPartidos;
}

TextTable &SelectedTable()
{
    return Form_Datos->HyperGrid_ListaPartidosSelect;
}
} // namespace

// Run this once per form, with the panels already at their starting geometry. Qt would add a
// second connection for each lambda on another run, so one click would be handled twice, and the
// splitters take their first places from the panels' rectangles.
void TFormConfig::BuildBrowserLists()
{
    TreeView_BuscarEquipo->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView_ListadoP->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView_BuscarEquipo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView_ListadoP->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The analysed matches: click, change, double click, Enter, entering,
    // and a drag towards the selected list.
    connect(TreeView_BuscarEquipo, &QTreeWidget::itemClicked, this, [this] { TreeView_BuscarEquipoClick(); });
    // A new choice arrives here as a selection change, by mouse or by keyboard. The click signal
    // above is still needed for a click on the entry that is already selected, which changes no
    // selection but must show its match again.
    connect(TreeView_BuscarEquipo, &QTreeWidget::itemSelectionChanged, this, [this] { TreeView_BuscarEquipoChange(); });
    connect(TreeView_BuscarEquipo, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView_BuscarEquipoDblClick(); });
    // Looked at once the tree has taken the press.
    OnEventDo(TreeView_BuscarEquipo->viewport(), QEvent::MouseButtonPress,
              [this] { QTimer::singleShot(0, this, [this] { TreeView_BuscarEquipoMouseDown(); }); });
    OnEvent(TreeView_BuscarEquipo, QEvent::KeyPress, [this](QEvent *e) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Selected(TreeView_BuscarEquipo)) {
            AddSelectedMatch();
            return true;
        }
        return false;
    });
    OnFocusEnter(TreeView_BuscarEquipo, [this] { TreeView_BuscarEquipoEnter(); });
    TreeView_BuscarEquipo->setDragEnabled(true);
    TreeView_BuscarEquipo->setDragDropMode(QAbstractItemView::DragOnly);

    // The selected list: click, change, entering, Del, drops.
    connect(TreeView_ListadoP, &QTreeWidget::itemClicked, this, [this] { TreeView_ListadoPClick(); });
    connect(TreeView_ListadoP, &QTreeWidget::itemSelectionChanged, this, [this] { TreeView_ListadoPClick(); });
    OnFocusEnter(TreeView_ListadoP, [this] { TreeView_ListadoPEnter(); });
    OnEvent(TreeView_ListadoP, QEvent::KeyPress, [this](QEvent *e) {
        // Del follows the state of the delete button, so UpdateMatchListButtons decides for both
        // and the key cannot remove an entry while the button is disabled.
        if (static_cast<QKeyEvent *>(e)->key() != Qt::Key_Delete || !BtnBorrarPLista->isEnabled())
            return false;
        BtnBorrarPListaClick();
        return true;
    });
    TreeView_ListadoP->setAcceptDrops(true);
    TreeView_ListadoP->viewport()->setAcceptDrops(true);
    // One handler serves both events because QDragEnterEvent derives from QDragMoveEvent, which
    // makes the cast valid for either. A drag from another application has a null source and is
    // refused by TreeView_ListadoPDragOver.
    for (QEvent::Type type : {QEvent::DragEnter, QEvent::DragMove}) {
        OnEvent(TreeView_ListadoP->viewport(), type, [this](QEvent *e) {
            auto *drag = static_cast<QDragMoveEvent *>(e);
            if (TreeView_ListadoPDragOver(drag->source()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        });
    }
    OnEvent(TreeView_ListadoP->viewport(), QEvent::Drop, [this](QEvent *e) {
        auto *drop = static_cast<QDropEvent *>(e);
        if (TreeView_ListadoPDragOver(drop->source())) {
            drop->acceptProposedAction();
            TreeView_ListadoPDragDrop(drop->source());
        }
        return true;
    });

    connect(BtnBorrarPLista, &QToolButton::clicked, this, &TFormConfig::BtnBorrarPListaClick);
    connect(BtnBorrarTodosPLista, &QToolButton::clicked, this, &TFormConfig::BtnBorrarTodosPListaClick);
    connect(BtnSubirPLista, &QToolButton::clicked, this, &TFormConfig::BtnSubirPListaClick);
    connect(BtnBajarPLista, &QToolButton::clicked, this, &TFormConfig::BtnBajarPListaClick);
    connect(BtnVerBotonesPSelect, &QToolButton::clicked, this, &TFormConfig::BtnVerBotonesPSelectClick);
    connect(BtnOcultarBotonesPSelect, &QToolButton::clicked, this, &TFormConfig::BtnOcultarBotonesPSelectClick);
    // Neighbouring strip buttons overlap by a pixel: the one under the mouse comes to the front.
    for (QToolButton *b : {BtnSubirPLista, BtnBajarPLista, BtnBorrarPLista, BtnBorrarTodosPLista})
        OnEventDo(b, QEvent::Enter, [b] { b->raise(); });

    // The filter: its switch (also by a click on its caption) and its nodes.
    connect(FCB_Aplicar_Filtro_Busqueda, &QCheckBox::clicked, this, [this] { FCB_Aplicar_Filtro_BusquedaClick(); });
    FlatPanel7->setCursor(Qt::PointingHandCursor);
    OnEventDo(FlatPanel7, QEvent::MouseButtonPress, [this] {
        // QCheckBox emits clicked for a user's click but not for toggle(), so the handler has to
        // be called by hand after the state has changed.
        FCB_Aplicar_Filtro_Busqueda->toggle();
        FCB_Aplicar_Filtro_BusquedaClick();
    });
    TreeView_FiltroBusqueda->setEditTriggers(QAbstractItemView::NoEditTriggers);
    OnEvent(TreeView_FiltroBusqueda->viewport(), QEvent::MouseButtonPress, [this](QEvent *e) {
        const QPoint at = static_cast<QMouseEvent *>(e)->position().toPoint();
        QTreeWidgetItem *item = TreeView_FiltroBusqueda->itemAt(at);
        if (!item)
            return false;
        // The node becomes current before its handler runs, and the handler also gets the
        // horizontal place of the press. A press beside the nodes has already returned false
        // above, leaving the event to the tree.
        TreeView_FiltroBusqueda->setCurrentItem(item);
        TreeView_FiltroBusquedaMouseDown(item, at.x());
        return true;
    });
    OnFocusExit(TreeView_FiltroBusqueda, [this](QWidget *now) {
        // Focus that moves to a widget inside the calendar panel keeps the panel open. Any other
        // target hides it, including none at all, since isAncestorOf gives false for null.
        if (!Panel_CalendarFecha->isAncestorOf(now))
            Panel_CalendarFecha->hide();
    });

    // The splitters: a press lets the user drag them.
    Panel_RedimensionH_Listado = MakeFlatPanel(PanelArchivoCargar, "Panel_RedimensionH_Listado", QColor(0xF0, 0xF0, 0xF0),
                                               QColor(0xF0, 0xF0, 0xF0));
    Panel_RedimensionH_Listado->setCursor(Qt::SplitHCursor);
    Panel_Redimension_Listado = MakeFlatPanel(PanelArchivoCargar, "Panel_Redimension_Listado", QColor(0xF0, 0xF0, 0xF0),
                                              QColor(0xF0, 0xF0, 0xF0));
    Panel_Redimension_Listado->setCursor(Qt::SplitVCursor);
    const auto drag = [this](QFrame *splitter, bool horizontal) {
        OnEventDo(splitter, QEvent::MouseMove, [this, splitter, horizontal] {
            if (!(QApplication::mouseButtons() & Qt::LeftButton))
                return;
            // The position is taken from the cursor in the parent's coordinates because the
            // splitter itself moves during the drag, so coordinates relative to it would shift
            // with each step. Half the thickness is subtracted to keep the bar centred: a mouse at
            // 303 puts its left edge at 300.
            const QPoint at = PanelArchivoCargar->mapFromGlobal(QCursor::pos());
            if (horizontal)
                MoveListSplitterH(at.x() - kSplitter / 2);
            else
                MoveListSplitterV(at.y() - kSplitter / 2);
        });
    };
    drag(Panel_RedimensionH_Listado, true);
    drag(Panel_Redimension_Listado, false);
    const QRect filter = Panel_Filtro_Busqueda->geometry();
    // QRect::right() and bottom() name the last pixel inside, hence the + 1. A filter panel at x 0
    // and 200 wide has right() 199, and the splitter starts at 200.
    Panel_RedimensionH_Listado->setGeometry(filter.right() + 1, 0, kSplitter, filter.bottom() + 1);
    const QRect matches = Panel_Listado_Partidos->geometry();
    Panel_Redimension_Listado->setGeometry(matches.x(), matches.bottom() + 1, matches.width(), kSplitter);
    LayoutBrowserPanels();
}

// ---------------------------------------------------------------- layout

void TFormConfig::LayoutBrowserPanels()
{
    // Works from the current sizes of the outer panels and changes only what lies inside them.
    // Whoever moves or resizes those panels must do so first and then call this, as both splitter
    // methods do.
    const int team = Panel_EquipoSelect->width();
    FlatPanel4->setGeometry(0, 0, team, kCaption);
    FCB_EquipoAnalisis->resize(team - FCB_EquipoAnalisis->x() - 6, FCB_EquipoAnalisis->height());
    NombreCorto_EquipoSelect->resize(team - NombreCorto_EquipoSelect->x() - 6, NombreCorto_EquipoSelect->height());
    const QSize filter = Panel_Filtro_Busqueda->size();
    FlatPanel7->setGeometry(0, 0, filter.width(), kCaption);
    FCB_Aplicar_Filtro_Busqueda->setGeometry(4, 0, filter.width() - 8, kCaption);
    TreeView_FiltroBusqueda->setGeometry(2, kCaption + 2, filter.width() - 4, filter.height() - kCaption - 4);
    const QSize matches = Panel_Listado_Partidos->size();
    Panel2_Listado_Partidos->setGeometry(0, 0, matches.width(), kCaption);
    TreeView_BuscarEquipo->setGeometry(2, kCaption + 2, matches.width() - 4, matches.height() - kCaption - 4);
    // The selected list: its show and hide buttons at the caption's right
    // end; the strip's four buttons a quarter wide each, overlapping by a
    // pixel, the last taking the rest.
    const int list = Panel_Listado_PartidosSelect->width();
    Panel2_Listado_PartidosSelect->setGeometry(0, 0, list, kCaption);
    // Both buttons get the same rectangle, so the one raised last is the one the user sees and can
    // press.
    for (QToolButton *b : {BtnVerBotonesPSelect, BtnOcultarBotonesPSelect})
        b->setGeometry(list - kCaption - 2, 0, kCaption, kCaption);
    PanelBotonesListadoP->setGeometry(2, kCaption + 2, list - 4, PanelBotonesListadoP->height());
    // With a strip 202 wide a quarter is 50, the buttons start at 0, 49, 98 and 147, and the last
    // one is 202 - 147 = 55 wide. It thus takes up both the division's remainder and the pixels
    // lost to the overlaps.
    const int quarter = PanelBotonesListadoP->width() / 4;
    QToolButton *strip[] = {BtnSubirPLista, BtnBajarPLista, BtnBorrarPLista, BtnBorrarTodosPLista};
    for (int i = 0; i < 4; ++i) {
        const int left = i * (quarter - 1);
        strip[i]->setGeometry(left, 0, i == 3 ? PanelBotonesListadoP->width() - left : quarter,
                              PanelBotonesListadoP->height());
    }
    // Must follow the placing of the strip and the hide button, because the tree's top edge is
    // computed from their geometry.
    LayoutMatchList();
    PanelCargarLumo_Date->findChild<QLabel *>(QStringLiteral("PanelCreacion"))
        ->setGeometry(0, 0, PanelCargarLumo_Date->width(), kCaption);
}

// Call this whenever the strip is shown or hidden. isVisibleTo asks whether the strip would show
// if its panel did, so the result is also right before the form is on screen. With the strip at y
// 22 and 24 high the tree starts at 52; without it, at 0 + 20 + 6 = 26.
void TFormConfig::LayoutMatchList()
{
    // Below the strip when it shows, else below the hide button.
    const int top = PanelBotonesListadoP->isVisibleTo(Panel_Listado_PartidosSelect)
                        ? PanelBotonesListadoP->y() + PanelBotonesListadoP->height() + 6
                        : BtnOcultarBotonesPSelect->y() + BtnOcultarBotonesPSelect->height() + 6;
    TreeView_ListadoP->setGeometry(2, top, Panel_Listado_PartidosSelect->width() - 4,
                                   Panel_Listado_PartidosSelect->height() - top - 3);
}

void TFormConfig::MoveListSplitterH(int x)
{
    const int width = PanelArchivoCargar->width();
    // The splitter stays between a sixth and a third of the width. For a width of 1200 that is 200
    // to 400, so a drag to 150 stops at 200 and one to 500 stops at 400.
    x = qBound(width / 6, x, width / 3);
    Panel_RedimensionH_Listado->move(x, Panel_RedimensionH_Listado->y());
    for (QFrame *left : {Panel_EquipoSelect, Panel_Filtro_Busqueda})
        left->resize(x - left->x(), left->height());
    const int from = x + Panel_RedimensionH_Listado->width();
    // The match panel on the right keeps its place; the two lists take what lies between the
    // splitter and 7 pixels before it.
    const int to = PanelCargarLumo_Match->x() - 7;
    for (QFrame *right : {Panel_Listado_Partidos, Panel_Listado_PartidosSelect})
        right->setGeometry(from, right->y(), to - from, right->height());
    Panel_Redimension_Listado->setGeometry(from, Panel_Redimension_Listado->y(), to - from,
                                           Panel_Redimension_Listado->height());
    LayoutBrowserPanels();
}

void TFormConfig::MoveListSplitterV(int y)
{
    const int height = PanelArchivoCargar->height();
    // The range runs from a quarter to two thirds of the height, in whole numbers. For a height of
    // 800 it is 200 to 266 * 2 = 532, so a drag to 700 stops at 532.
    y = qBound(height / 4, y, height / 3 * 2);
    Panel_Redimension_Listado->move(Panel_Redimension_Listado->x(), y);
    Panel_Listado_Partidos->resize(Panel_Listado_Partidos->width(), y - Panel_Listado_Partidos->y());
    const int top = y + Panel_Redimension_Listado->height();
    const QRect match = PanelCargarLumo_Match->geometry();
    // The lower list gets a new top while its bottom edge stays tied to the match panel, one pixel
    // below that panel's last row, wherever the splitter goes.
    Panel_Listado_PartidosSelect->setGeometry(Panel_Listado_PartidosSelect->x(), top,
                                              Panel_Listado_PartidosSelect->width(), match.bottom() + 2 - top);
    LayoutBrowserPanels();
}

// ---------------------------------------------------------------- the match list

void TFormConfig::CoverMatchDetails()
{
    // This only hides things: the player keeps its file, so ShowMatchPanel can show the same match
    // again without opening the video anew.
    Panel_TaparDatos->show();
    Panel_TaparDatos->raise();
    Panel_VideoConfig->hide();
}

void TFormConfig::BuildMatchList()
{
    if (!Form_Datos)
        return;
    // Clearing the tree and its selection makes Qt report selection changes. While this flag is 1,
    // TreeView_BuscarEquipoChange ignores them, so it must stay set until the last change to the
    // tree below is done.
    BrowserRebuilding = 1;
    TreeView_BuscarEquipo->setUpdatesEnabled(false);
    TreeView_BuscarEquipo->clear();
    const TextTable &search = SearchTable();
    for (int row : MatchListRows(search, FilterFromTree(), FCB_EquipoAnalisis->currentText())) {
        auto *entry = new QTreeWidgetItem(TreeView_BuscarEquipo, {MatchEntryText(search, row)});
        entry->setData(0, ItemDataRole, search.Cell(0, row).toInt());
        SetEntryLook(entry, false);
    }
    MarkSelectedMatches();
    TreeView_BuscarEquipo->setUpdatesEnabled(true);
    // The rebuilt list starts with nothing chosen, and the details are covered to match, because
    // the panel could otherwise go on showing a match that the filter has just removed.
    TreeView_BuscarEquipo->setCurrentItem(nullptr);
    TreeView_BuscarEquipo->clearSelection();
    CoverMatchDetails();
    BrowserRebuilding = 0;
}

// Entries are compared by their shown text, which AddSelectedMatch copies unchanged into the
// selected list, because the numbers stored in the two trees refer to different tables. Call this
// after either tree changes; the drag test relies on the images set here.
void TFormConfig::MarkSelectedMatches()
{
    QSet<QString> listed;
    for (int i = 0; i < TreeView_ListadoP->topLevelItemCount(); ++i)
        listed.insert(TreeView_ListadoP->topLevelItem(i)->text(0));
    for (int i = 0; i < TreeView_BuscarEquipo->topLevelItemCount(); ++i) {
        QTreeWidgetItem *entry = TreeView_BuscarEquipo->topLevelItem(i);
        SetEntryLook(entry, listed.contains(entry->text(0)));
    }
    TreeView_BuscarEquipo->viewport()->update();
}

void TFormConfig::AddSelectedMatch()
{
    QTreeWidgetItem *entry = Selected(TreeView_BuscarEquipo);
    if (!entry || !Form_Datos)
        return;
    // A match already in the list is left alone, judged by the same text comparison as the marks.
    // This comes before the check of the video, so the user is not asked to find a file for a
    // match that would not be added.
    for (int i = 0; i < TreeView_ListadoP->topLevelItemCount(); ++i)
        if (TreeView_ListadoP->topLevelItem(i)->text(0) == entry->text(0))
            return;
    TextTable &search = SearchTable();
    const int from = search.FindRow(0, QString::number(EntryData(entry)));
    if (from < 0)
        return;
    search.SetCurrentRow(from);
    bool relocated = false;
    const QString video = search.Cell(9, from);
    if (!QFileInfo::exists(video)) {
        QApplication::beep();
        ShowMessage(MsgIcon::Warning,
                    LangText[1021] + u' ' + LangText[1022] + QFileInfo(video).fileName() + QStringLiteral(")."),
                    LangText[1120]);
        FileDialog *dialog = DlgOpen();
        // Holds the dialog only when DlgOpen gives none, and frees it on every way out of this
        // block, including the return after a cancel.
        std::unique_ptr<FileDialog> own;
        if (!dialog) {
            own = std::make_unique<FileDialog>(DialogKind::OpenFile, QStringLiteral("DlgOpen"));
            dialog = own.get();
        }
        const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
        dialog->FileName.clear();
        dialog->InitialDir = place.IsValid() ? place.Folder() + QStringLiteral("Video_DataBase/") : QString();
        dialog->Title = LangText[2014];
        dialog->Filter = VideoFileFilter(LangText[8134]);
        dialog->FilterIndex = 1;
        if (!dialog->Execute(this))
            return;
        // The new path goes into the search table first, so the row copied below carries it and
        // later selections of this match find the video. A cancelled dialog has already returned,
        // with both tables' cells and the selected list unchanged.
        search.SetCell(9, from, dialog->FileName);
        relocated = true;
    }

    // Add: the first free row of the selected table (it grows when full).
    TextTable &selected = SelectedTable();
    int row = selected.FindRow(0, QString());
    if (row < 0)
        row = selected.RowCount();
    QStringList cells = search.Row(from);
    // Column 0 is renumbered to the row's own place in the selected table. A match numbered 12 in
    // the search table that lands in row 3 gets "3" here, and its entry stores 3, which is what
    // TreeView_ListadoPClick later looks up.
    cells[0] = QString::number(row);
    selected.SetRow(row, cells);
    if (relocated)
        selected.SetCell(TableStore::MatchUnsaved, row, QStringLiteral("1"));
    selected.SetCurrentRow(row);
    auto *listed = new QTreeWidgetItem(TreeView_ListadoP, {entry->text(0)});
    // The number must be stored before setCurrentItem: that call changes the selection, which runs
    // TreeView_ListadoPClick at once, and that handler reads the number to find the row.
    listed->setData(0, ItemDataRole, row);
    SetEntryLook(listed, true);
    TreeView_ListadoP->clearSelection();
    TreeView_ListadoP->setCurrentItem(listed);
    MarkSelectedMatches();
    ShowMatchPanel(selected);
    UpdateMatchListButtons();
}

// ---------------------------------------------------------------- the match panel

void TFormConfig::ShowMatchPanel(TextTable &grid)
{
    if (!Form_Datos)
        return;
    // The table's address tells which tree the request belongs to. If that tree has no selected
    // entry, the panel stays as it is, so the focus handlers can call this without checking first.
    const bool fromSelected = &grid == &SelectedTable();
    if (!Selected(fromSelected ? TreeView_ListadoP : TreeView_BuscarEquipo))
        return;
    const int row = grid.CurrentRow();
    if (row < 0 || grid.Cell(0, row).isEmpty())
        return;
    // Tag 0 means the preview is on and 1 that it is off; the two Btn_VerVideo handlers set it.
    const bool previewOn = TagOf(Btn_VerVideo_SI) == 0;
    if (!previewOn)
        VG_ConfigVideo->hide();
    Label_ELocal->setText(grid.Cell(1, row));
    Label_EVisitante->setText(grid.Cell(2, row));
    Label_Resultado->setText(grid.Cell(3, row));
    LabelCompeticion->setText(grid.Cell(5, row));
    LabelFechaCompetic->setText(grid.Cell(4, row));
    LabelFechaFC->setText(grid.Cell(6, row));
    LabelAutorLumo->setText(grid.Cell(7, row));
    const QString video = grid.Cell(9, row);
    // The tooltip is more than a hint: Image_Video_EncontradoClick reads the path of the video
    // back from it.
    for (QWidget *w : std::initializer_list<QWidget *>{Panel_VisorVideoConfig, Image_Video_Encontrado,
                                                       Image_Video_NoEncontrado, VG_ConfigVideo})
        w->setToolTip(video);
    Panel_TaparDatos->hide();
    Panel_VideoConfig->raise();
    Panel_VideoConfig->show();
    // Lets waiting events, painting among them, run before the video is opened. Such an event may
    // select another match and enter this method again, which is why OpenPreview checks for an
    // opening already under way.
    QCoreApplication::processEvents();

    // The same file is often asked for twice in a row, for instance by the selection change and
    // then the click of one mouse press. An already loaded video is only shown again, not stopped
    // and reopened.
    if (previewOn && VG_ConfigVideo->PlayerFileName() == video && HasVideo()) {
        VG_ConfigVideo->show();
        return;
    }
    if (QFileInfo::exists(video)) {
        Image_Video_Encontrado->show();
        Image_Video_NoEncontrado->hide();
        if (previewOn)
            OpenPreview(video, "MOST8901 ");
    } else {
        VG_ConfigVideo->hide();
        Image_Video_Encontrado->hide();
        Image_Video_NoEncontrado->show();
    }
}

// True means the video was opened and is on show. False covers both a failure, which is reported
// and logged here, and an opening already in progress, so callers need no message of their own.
// The code is put in the log line and tells which caller asked.
bool TFormConfig::OpenPreview(const QString &file, const char *code)
{
    // The match panel shown again by an event handled while its video opens:
    // that opening goes on, and is no failure to tell.
    if (VG_ConfigVideo->Player()->IsOpening())
        return false;
    BusyCursor busy;
    VG_ConfigVideo->StopPlayer();
    VG_ConfigVideo->SetPlayerFileName(file);
    if (!VG_ConfigVideo->OpenPlayer()) {
        // The error text is taken before anything else touches the player, and the busy cursor is
        // given back before the message box waits for the user.
        const QString why = VG_ConfigVideo->LastError();
        VG_ConfigVideo->hide();
        busy.Restore();
        QApplication::beep();
        ShowMessage(MsgIcon::Warning, LangText[1021], LangText[1119]);
        WriteLog(QStringLiteral("Exception: ") + QLatin1String(code) + why);
        return false;
    }
    SetTag(VG_ConfigVideo, 0);
    VG_ConfigVideo->show();
    VG_ConfigVideo->raise();
    PositionTrackBar_ConfigVideo->move(2, PositionTrackBar_ConfigVideo->y());
    return true;
}

void TFormConfig::Image_Video_EncontradoClick()
{
    const QString video = Image_Video_Encontrado->toolTip();
    if (VG_ConfigVideo->PlayerFileName() == video && HasVideo()) {
        VG_ConfigVideo->show();
        VG_ConfigVideo->raise();
        return;
    }
    // The file is looked up again because it may have been moved or deleted since the panel was
    // filled; the picture then changes to the one for a missing video.
    if (!QFileInfo::exists(video)) {
        VG_ConfigVideo->hide();
        Image_Video_Encontrado->hide();
        Image_Video_NoEncontrado->show();
        return;
    }
    // Opens the video even while the automatic preview is switched off, and leaves that switch as
    // it is.
    if (OpenPreview(video, "CARV3046 "))
        PlacePositionKnob();
}

void TFormConfig::Btn_VerVideo_SIClick()
{
    // Pressing this button turns the preview off, and its partner, brought to the front, turns it
    // on again. The file stays loaded in the player.
    SetTag(Btn_VerVideo_SI, 1);
    VG_ConfigVideo->hide();
    Btn_VerVideo_NO->raise();
    PositionTrackBar_ConfigVideo->move(2, PositionTrackBar_ConfigVideo->y());
}

void TFormConfig::Btn_VerVideo_NOClick()
{
    const bool inBrowser = Selected(TreeView_BuscarEquipo);
    if (!inBrowser && !Selected(TreeView_ListadoP))
        return;
    // The tag has to be cleared before ShowMatchPanel, which reads it to decide whether to open
    // the video. If both lists had a selection, the analysed matches would come first.
    SetTag(Btn_VerVideo_SI, 0);
    Btn_VerVideo_SI->raise();
    if (Form_Datos)
        ShowMatchPanel(inBrowser ? SearchTable() : SelectedTable());
}

// ---------------------------------------------------------------- analysed matches

void TFormConfig::TreeView_BuscarEquipoClick()
{
    QTreeWidgetItem *entry = Selected(TreeView_BuscarEquipo);
    if (!entry || !Form_Datos)
        return;
    const int row = SearchTable().FindRow(0, QString::number(EntryData(entry)));
    if (row < 0)
        return;
    // ShowMatchPanel shows the table's current row, not the tree's entry, so the row has to be set
    // first.
    SearchTable().SetCurrentRow(row);
    ShowMatchPanel(SearchTable());
}

void TFormConfig::TreeView_BuscarEquipoEnter()
{
    // Only one of the two lists should have a selection at a time. Clearing the other one also
    // runs its change handler, which finds no entry and just updates the buttons.
    TreeView_ListadoP->clearSelection();
    if (Form_Datos)
        ShowMatchPanel(SearchTable());
}

void TFormConfig::TreeView_BuscarEquipoMouseDown()
{
    if (!Selected(TreeView_BuscarEquipo)) {
        CoverMatchDetails();
        TreeView_BuscarEquipo->viewport()->update();
    }
}

void TFormConfig::TreeView_BuscarEquipoChange()
{
    if (BrowserRebuilding == 1)
        return;
    const QList<QTreeWidgetItem *> chosen = TreeView_BuscarEquipo->selectedItems();
    // An empty selection is no reason to cover the panel: it also occurs when a match is picked in
    // the selected list, which clears this one just before showing its own match.
    if (chosen.isEmpty())
        return;
    if (chosen.size() > 1) {
        CoverMatchDetails();
        return;
    }
    TreeView_ListadoP->clearSelection();
    TreeView_BuscarEquipoClick();
    PositionTrackBar_ConfigVideo->move(2, PositionTrackBar_ConfigVideo->y());
}

void TFormConfig::TreeView_BuscarEquipoDblClick()
{
    if (Selected(TreeView_BuscarEquipo))
        AddSelectedMatch();
}

// ---------------------------------------------------------------- the selected list

bool TFormConfig::TreeView_ListadoPDragOver(QObject *source) const
{
    // Only a match of the analysed-matches tree that is not listed yet.
    if (source != TreeView_BuscarEquipo)
        return false;
    const QTreeWidgetItem *entry = Selected(TreeView_BuscarEquipo);
    return entry && entry->data(0, ItemImageRole).toInt() != kListed;
}

void TFormConfig::TreeView_ListadoPDragDrop(QObject *source)
{
    if (TreeView_ListadoPDragOver(source))
        AddSelectedMatch();
}

void TFormConfig::TreeView_ListadoPClick()
{
    QTreeWidgetItem *entry = Selected(TreeView_ListadoP);
    if (entry && Form_Datos) {
        const int row = SelectedTable().FindRow(0, QString::number(EntryData(entry)));
        if (row >= 0) {
            SelectedTable().SetCurrentRow(row);
            TreeView_BuscarEquipo->clearSelection();
            ShowMatchPanel(SelectedTable());
        }
    }
    // Runs without a selected entry too, since the buttons must also follow a selection that has
    // been cleared.
    UpdateMatchListButtons();
}

void TFormConfig::TreeView_ListadoPEnter()
{
    TreeView_BuscarEquipo->clearSelection();
    if (Form_Datos)
        ShowMatchPanel(SelectedTable());
}

void TFormConfig::BtnBorrarPListaClick()
{
    // The entry goes; its row of the selected table stays.
    delete Selected(TreeView_ListadoP);
    // Deleting the item takes it out of the tree, and deleting null does nothing. The marks are
    // then renewed so that the match can be dragged in again. Its old table row keeps column 0
    // filled, so the search for a free row in AddSelectedMatch passes over it.
    MarkSelectedMatches();
    UpdateMatchListButtons();
}

void TFormConfig::BtnBorrarTodosPListaClick()
{
    if (!Selected(TreeView_ListadoP))
        return;
    TreeView_ListadoP->clear();
    UpdateMatchListButtons();
    MarkSelectedMatches();
}

void TFormConfig::BtnSubirPListaClick()
{
    QTreeWidgetItem *entry = Selected(TreeView_ListadoP);
    // For a null entry indexOfTopLevelItem gives -1, so no selection and the first place both end
    // here. The move reorders only the tree; the table rows and the numbers stored in the entries
    // stay the same.
    const int at = TreeView_ListadoP->indexOfTopLevelItem(entry);
    if (!entry || at <= 0)
        return;
    TreeView_ListadoP->takeTopLevelItem(at);
    TreeView_ListadoP->insertTopLevelItem(at - 1, entry);
    SetItemBold(entry, true);
    // Taking an item out of the tree also drops its selection, so it is chosen again for the next
    // press of the button to move the same match.
    TreeView_ListadoP->setCurrentItem(entry);
    TreeView_ListadoP->setFocus();
    UpdateMatchListButtons();
}

void TFormConfig::BtnBajarPListaClick()
{
    QTreeWidgetItem *entry = Selected(TreeView_ListadoP);
    const int at = TreeView_ListadoP->indexOfTopLevelItem(entry);
    if (!entry || at < 0 || at >= TreeView_ListadoP->topLevelItemCount() - 1)
        return;
    // The next entry moves in front of it.
    QTreeWidgetItem *next = TreeView_ListadoP->takeTopLevelItem(at + 1);
    // Moving the neighbour leaves the chosen entry in the tree throughout. With the entry at 1,
    // the item at 2 is taken out and put back at 1, which pushes the entry to 2.
    TreeView_ListadoP->insertTopLevelItem(at, next);
    SetItemBold(next, true);
    TreeView_ListadoP->setCurrentItem(entry);
    TreeView_ListadoP->setFocus();
    UpdateMatchListButtons();
}

void TFormConfig::BtnVerBotonesPSelectClick()
{
    if (TreeView_ListadoP->topLevelItemCount() == 0)
        return;
    PanelBotonesListadoP->show();
    // Has to come after show(), because the tree's top edge depends on whether the strip is
    // visible.
    LayoutMatchList();
    BtnOcultarBotonesPSelect->raise();
    UpdateMatchListButtons();
}

void TFormConfig::BtnOcultarBotonesPSelectClick()
{
    HideMatchListButtons();
}
