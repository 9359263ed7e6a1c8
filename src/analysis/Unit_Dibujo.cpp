/*
 * Runs a modal editor in which players are taken from one or two team lists and placed as markers
 * on a pitch. SetDrawingMode chooses mode 1, which saves the drawing for one side of a match, or
 * mode 2, which fills two lists from the report when shown and saves a slide's drawing; Accept
 * follows the same mode. An item's state index records that its player is placed: placing sets it,
 * and MarkPlacedPlayers derives it again from the markers. The tags of two buttons hold whether
 * names and links are shown, and new markers follow the names tag.
 */
#include "analysis/Unit_Dibujo.h"

#include "analysis/PositioningDrawing.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "pictures/EventIcons.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/SafeNames.h"
#include "platform/TextTable.h"
#include "platform/TrcTreeView.h"
#include "platform/video/JpegWriter.h"
#include "reports/UnitInformes.h"
#include "setup/UnitConfig.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "teams/TeamServices.h"
#include "teams/PitchDrawings.h"
#include "teams/Unit_DATOS.h"
#include "widgets/PictureControls.h"
#include "widgets/TextFilters.h"
#include "widgets/WindowParts.h"
#include "app/ReadFaultText.h"

#include <QAction>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QFrame>
#include <QLabel>

namespace {
constexpr int kTitleHeight = 24;
const QColor kTitleColour(0x00, 0x80, 0xFF); // $FF8000
// These values of an item's state index pick its picture in the list, and AlreadyPlaced reads the
// same index to refuse a second marker for a player.
constexpr int kPlacedState = 1, kNotPlacedState = 2;

// Columns are read by number in this code (1 the name used in the lists, 2 the dorsal, 13 the
// team), and whole rows are copied in from the data form's table, so both tables must keep the
// same order.
const char *const kPlayerColumns[] = {"Ref",   "Identificacion", "Dorsal", "Nacionalidad", "Foto",
                                      "Nombre", "Apellidos",      "Nacim.", "Talla",        "Peso",
                                      "Demarc1", "Pais",          "Demarc2", "Equipo",      "Observac"};

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = MakeNamed<QPushButton>(parent, name);
    b->setText(text);
    return b;
}

// Makes a marker picture from an icon by writing it as a BMP into memory, because TGraphPicture is
// built from the bytes of a picture file. A null pixmap gives an empty picture.
TGraphPicture PictureOf(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return {};
    // The icon's transparent parts become the marker's white.
    QImage image(pixmap.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block destroys the painter before the image is saved, so all painting has
        // ended by then.
        QPainter painter(&image);
        painter.drawPixmap(0, 0, pixmap);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return TGraphPicture::FromFileBytes(bytes);
}

// The list items of level 1 the user selected, in list order.
QVector<RichTreeNode *> SelectedPlayers(TrcTreeView *list)
{
    QVector<RichTreeNode *> players;
    if (!list->selectionModel())
        return players;
    // The nodes are walked instead of the selection's own indexes, whose order Qt does not
    // promise. Level 0, the team's root, is left out even when it is selected.
    for (RichTreeNode *node : list->Items()->Nodes())
        if (node->Level() == 1 && list->selectionModel()->isSelected(list->Items()->IndexOf(node)))
            players.append(node);
    return players;
}

void ShowAlreadyPlaced(const QString &itemText)
{
    ShowMessage(MsgIcon::Information,
                LangText[8587].arg(itemText),
                LangText[8588]);
}
} // namespace

TForm_Dibujo::TForm_Dibujo(QWidget *parent) : DimmedDialog(parent)
{
    setObjectName(QStringLiteral("Form_Dibujo"));
    // Its own title bar and no frame: the window cannot be moved.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    BuildControls();
    BuildMenus();
    // The drawing goes back to the set-up window in mode 1 and to the report window in mode 2.
    // Either may be null, so the code that uses them tests them first.
    SetupWindow = FormConfig;
    ReportWindow = Form_Informe1;
}

// ---- building ------------------------------------------------------------------------------

void TForm_Dibujo::BuildControls()
{
    // The main window's tree states mean "adjusted" (a tick) at 2 and "not
    // adjusted" (an open circle) at 1; here 1 is a placed player and 2 one
    // still to place, so the two pictures change places.
    m_stateImages.Put(kPlacedState, QPixmap::fromImage(TreeStateIcon16(2)));
    m_stateImages.Put(kNotPlacedState, QPixmap::fromImage(TreeStateIcon16(1)));
    setStyleSheet(QStringLiteral("TForm_Dibujo{background:white;}"));
    PanelTipo_Campograma = MakeNamed<QFrame>(this, "PanelTipo_Campograma");
    PanelTipo_Campograma->setAutoFillBackground(true);
    QPalette titlePalette = PanelTipo_Campograma->palette();
    titlePalette.setColor(QPalette::Window, kTitleColour);
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    PanelTipo_Campograma->setPalette(titlePalette);
    LabelTipo_Campograma = MakeNamed<QLabel>(PanelTipo_Campograma, "LabelTipo_Campograma");
    LabelTipo_Campograma->setText(QStringLiteral("POSICIONAMIENTO"));
    QFont bold = LabelTipo_Campograma->font();
    bold.setBold(true);
    LabelTipo_Campograma->setFont(bold);
    Image1 = MakeNamed<QLabel>(PanelTipo_Campograma, "Image1");
    // The timer only moves the title bar's busy indicator. It is not started here: changeEvent
    // starts it when the window becomes active, and closeEvent stops it.
    Timer4 = new QTimer(this);
    Timer4->setObjectName(QStringLiteral("Timer4"));
    Timer4->setInterval(200);
    connect(Timer4, &QTimer::timeout, this, [this] { StepBusyIndicator(Image1, kTitleColour); });

    PanelMax_PosicInicial = MakeNamed<QFrame>(this, "PanelMax_PosicInicial");
    PanelMax_PosicInicial->setAutoFillBackground(true);
    PanelMax_PosicInicial->setGeometry(0, kTitleHeight - 2, 508, 540);
    OnEvent(PanelMax_PosicInicial, QEvent::MouseButtonDblClick, [this](QEvent *) {
        SG_PosInicial_MAX->setAttribute(Qt::WA_AlwaysShowToolTips, true);
        SG_PosInicial_MAX->setProperty("ShowHint", true);
        return false;
    });

    SG_PosInicial_MAX = MakeNamed<DiagramView>(PanelMax_PosicInicial, "SG_PosInicial_MAX");
    SG_PosInicial_MAX->setGeometry(10, 10, 280, 420);
    SetTag(SG_PosInicial_MAX, -2);
    TDiagramGraph &g = SG_PosInicial_MAX->Graph();
    g.SetShowGrid(false);
    g.SetSnapToGrid(false);
    g.HorzScrollBar().SetVisible(false);
    g.VertScrollBar().SetVisible(false);
    g.GraphConstraints().SetMaxRight(275);
    g.GraphConstraints().SetMaxBottom(412);
    SG_PosInicial_MAX->setProperty("ShowHint", true);
    SG_PosInicial_MAX->setAcceptDrops(true);
    // Players come from the two lists by drag and drop.
    auto fromList = [this](QObject *source) {
        // The source is compared with the two lists themselves, so a tree from elsewhere gives
        // null. The list members are read when a drag happens, which is why this can be written
        // before the lists are created below.
        return source == TreeView_Max_EquipoA || source == TreeView_Max_EquipoB ? static_cast<TrcTreeView *>(source) : nullptr;
    };
    for (QEvent::Type type : {QEvent::DragEnter, QEvent::DragMove})
        OnEvent(SG_PosInicial_MAX, type, [fromList](QEvent *e) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
            auto *drag = static_cast<QDragMoveEvent *>(e);
            if (qobject_cast<QTreeView *>(drag->source()) || fromList(drag->source()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        });
    OnEvent(SG_PosInicial_MAX, QEvent::Drop, [this, fromList](QEvent *e) {
        auto *drop = static_cast<QDropEvent *>(e);
        if (TrcTreeView *list = fromList(drop->source())) {
            drop->acceptProposedAction();
            // The drop position is in the widget's coordinates and markers live in the graph's, so
            // it is converted before placing.
            DropPlayers(list, SG_PosInicial_MAX->Graph().ClientToGraph(drop->position().toPoint()));
        }
        return true;
    });

    // Both sides are built alike, 0 for team A and 1 for team B. The members are assigned at the
    // end of each pass, so during the first pass those of side B are not set yet; the handlers
    // read them only when an event arrives.
    for (int side = 0; side < 2; ++side) {
        QFrame *panel = MakeNamed<QFrame>(PanelMax_PosicInicial, side == 0 ? "PanelTW_Max_EquipoA" : "PanelTW_Max_EquipoB");
        panel->setGeometry(side == 0 ? 300 : 500, 10, 190, 470);
        QLabel *crest = MakeNamed<QLabel>(panel, side == 0 ? "ImageMax_PanelPosInic_EA" : "ImageMax_PanelPosInic_EB");
        crest->setGeometry(65, 0, 60, 60);
        crest->setScaledContents(true);
        TrcTreeView *list = MakeNamed<TrcTreeView>(panel, side == 0 ? "TreeView_Max_EquipoA" : "TreeView_Max_EquipoB");
        // The list fills the panel below the crest: 64 + 406 = 470, the panel's height.
        // SetDrawingMode keeps this relation when it changes the panel's height.
        list->setGeometry(0, 64, 190, 406);
        list->SetReadOnly(true);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setDragEnabled(true);
        list->setDragDropMode(QAbstractItemView::DragOnly);
        list->setRootIsDecorated(false);
        list->setToolTip(LangText[9781]);
        list->SetImages(&Pictures().ImageList_Eventos);
        list->SetStateImages(&m_stateImages);
        // The lists cannot be collapsed.
        list->OnCollapsing = [](RichTreeNode *) { return false; };
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, list](const QItemSelection &added) { KeepSiblingSelection(list, added); });
        connect(list, &TrcTreeView::NodeSelected, this, [this, list] { ListChanged(list); });
        connect(list, &QTreeView::doubleClicked, this, [this, list] { PlaceSelectedPlayer(list); });
        // An item view receives its mouse presses through the viewport, so the handler sits there.
        // It returns false so that the view still does its own selecting.
        OnEvent(list->viewport(), QEvent::MouseButtonPress, [this, list](QEvent *e) {
            ListMouseDown(list, static_cast<QMouseEvent *>(e)->position().toPoint());
            return false;
        });
        // Return and Enter place the current player. The key is then reported as handled, since an
        // unhandled Enter in a dialog can go on to press its default button.
        OnEvent(list, QEvent::KeyPress, [this, list](QEvent *e) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter)
                return false;
            PlaceSelectedPlayer(list);
            return true;
        });
        // Entering one list drops the current item of the other while that other is visible.
        // PlayerEditKeyUp depends on this, as it finds the list to rename in by asking which one
        // has a current item.
        OnEvent(list, QEvent::FocusIn, [this, list](QEvent *) {
            TrcTreeView *other = list == TreeView_Max_EquipoA ? TreeView_Max_EquipoB : TreeView_Max_EquipoA;
            QFrame *otherPanel = list == TreeView_Max_EquipoA ? PanelTW_Max_EquipoB : PanelTW_Max_EquipoA;
            if (other && otherPanel && otherPanel->isVisible())
                other->SetSelected(nullptr);
            return false;
        });
        (side == 0 ? PanelTW_Max_EquipoA : PanelTW_Max_EquipoB) = panel;
        (side == 0 ? ImageMax_PanelPosInic_EA : ImageMax_PanelPosInic_EB) = crest;
        (side == 0 ? TreeView_Max_EquipoA : TreeView_Max_EquipoB) = list;
    }
    PanelTW_Max_EquipoB->hide();

    PanelBotonesPosMAX = MakeNamed<QFrame>(PanelMax_PosicInicial, "PanelBotonesPosMAX");
    PanelBotonesPosMAX->setGeometry(4, 440, 500, 26);
    Btn_GuardarPosInicial = MakeButton(PanelBotonesPosMAX, "Btn_GuardarPosInicial", LangText[8589]);
    Btn_VerLinksJugs = MakeButton(PanelBotonesPosMAX, "Btn_VerLinksJugs", LangText[8590]);
    SetTag(Btn_VerLinksJugs, 2);
    Btn_VerLinksJugs->setToolTip(LangText[8591]);
    Btn_OcultarNombreJug = MakeButton(PanelBotonesPosMAX, "Btn_OcultarNombreJug", LangText[8593]);
    // DropPlayers and PlaceSelectedPlayer read this tag for the kind of a new marker: 1 gives a
    // compact one, any other value a named one. Starting at 2 makes the first markers named.
    SetTag(Btn_OcultarNombreJug, 2);
    Btn_OcultarNombreJug->setToolTip(LangText[8594]);
    connect(Btn_GuardarPosInicial, &QPushButton::clicked, this, &TForm_Dibujo::ExportPicture);
    connect(Btn_VerLinksJugs, &QPushButton::clicked, this, &TForm_Dibujo::ToggleLinks);
    connect(Btn_OcultarNombreJug, &QPushButton::clicked, this, &TForm_Dibujo::ToggleNames);
    QFont small = PanelBotonesPosMAX->font();
    small.setPointSize(8);
    PanelBotonesPosMAX->setFont(small);
    OnEventDo(PanelBotonesPosMAX, QEvent::Resize, [this] { LayOutButtonBar(); });
    PanelBotonesPosMAX->hide();
    LayOutButtonBar();

    BtnVerBotonesPosMAX = MakeNamed<QToolButton>(PanelMax_PosicInicial, "BtnVerBotonesPosMAX");
    BtnVerBotonesPosMAX->setArrowType(Qt::DownArrow);
    BtnVerBotonesPosMAX->setToolTip(LangText[8596]);
    BtnOcultarBotonesPosMAX = MakeNamed<QToolButton>(PanelMax_PosicInicial, "BtnOcultarBotonesPosMAX");
    BtnOcultarBotonesPosMAX->setArrowType(Qt::UpArrow);
    BtnOcultarBotonesPosMAX->setToolTip(LangText[8597]);
    // Both arrows occupy the same rectangle, and raising one decides which can be seen and
    // clicked. The button bar starts hidden, so the down arrow is raised last.
    for (QToolButton *b : {BtnVerBotonesPosMAX, BtnOcultarBotonesPosMAX})
        b->setGeometry(0, 470, 24, 16);
    connect(BtnVerBotonesPosMAX, &QToolButton::clicked, this, [this] {
        PanelBotonesPosMAX->show();
        BtnOcultarBotonesPosMAX->raise();
    });
    connect(BtnOcultarBotonesPosMAX, &QToolButton::clicked, this, [this] {
        PanelBotonesPosMAX->hide();
        BtnVerBotonesPosMAX->raise();
    });
    BtnVerBotonesPosMAX->raise();

    // Row 0 of this table holds the headings, which is why ListChanged starts looking for players
    // at row 1.
    HG_Jug_EquiposDibujo = new TextTable(15, 1, this);
    HG_Jug_EquiposDibujo->setObjectName(QStringLiteral("HG_Jug_EquiposDibujo"));
    for (int c = 0; c < 15; ++c)
        HG_Jug_EquiposDibujo->SetCell(c, 0, QLatin1String(kPlayerColumns[c]));

    PanelJugSeleccDibujo = MakeFlatPanel(PanelMax_PosicInicial, "PanelJugSeleccDibujo");
    PanelJugSeleccDibujo->setGeometry(20, 120, 260, 120);
    Panel_NombreCortoJug = MakeNamed<QLabel>(PanelJugSeleccDibujo, "Panel_NombreCortoJug");
    Panel_NombreCortoJug->setGeometry(10, 10, 240, 22);
    EditNombreCortoJug = MakeNamed<QLineEdit>(PanelJugSeleccDibujo, "EditNombreCortoJug");
    EditNombreCortoJug->setGeometry(10, 38, 170, 22);
    EditDorsal = MakeNamed<QLineEdit>(PanelJugSeleccDibujo, "EditDorsal");
    EditDorsal->setGeometry(190, 38, 60, 22);
    // The name and the number go into the marker's text, where the
    // brackets round the number tell the two apart; a number is digits.
    FilterTyping(EditNombreCortoJug, Separators(QStringLiteral("[]")));
    FilterTyping(EditDorsal, [](QChar c) { return c.isDigit(); });
    FlatButton1 = MakeButton(PanelJugSeleccDibujo, "FlatButton1", LangText[8598]);
    FlatButton1->setGeometry(10, 80, 240, 26);
    connect(FlatButton1, &QPushButton::clicked, PanelJugSeleccDibujo, &QWidget::hide);
    // The player's row follows the boxes as they change.
    for (QLineEdit *edit : {EditNombreCortoJug, EditDorsal})
        OnTextEdited(edit, [this] { PlayerEditKeyUp(); });
    // On leaving the name box its text moves to the label and the box is hidden, unless the name
    // is empty or equals one of two fixed texts. EditPlayer shows the box again. While it is
    // hidden, PlayerEditKeyUp leaves the name column alone.
    OnEventDo(EditNombreCortoJug, QEvent::FocusOut, [this] {
        Panel_NombreCortoJug->setText(EditNombreCortoJug->text());
        const QString shown = Panel_NombreCortoJug->text();
        const bool keep = shown.isEmpty() || shown == LangText[2146] || shown == LangText[2116];
        EditNombreCortoJug->setVisible(keep);
    });
    PanelJugSeleccDibujo->hide();

    BitBtnAceptarD = MakeButton(this, "BitBtnAceptarD", LangText[2000]);
    BitBtnAceptarD->resize(100, 25);
    connect(BitBtnAceptarD, &QPushButton::clicked, this, &TForm_Dibujo::Accept);
    // The panel's top is at 22, so the window starts 22 + 540 = 562 high; SetDrawingMode sets the
    // final size.
    resize(508, kTitleHeight - 2 + 540);
}

void TForm_Dibujo::BuildMenus()
{
    auto action = [this](const char *name, const QString &text, void (TForm_Dibujo::*slot)()) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    BorrarJugador = action("BorrarJugador", LangText[737], &TForm_Dibujo::DeleteSelection);
    BorrarJugador->setShortcut(QKeySequence::Delete);
    BorrarJugador->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the window itself makes its Delete shortcut work while the popup menu
    // is closed.
    addAction(BorrarJugador);
    SeleccionarTodos = action("SeleccionarTodos", LangText[9815], &TForm_Dibujo::SelectAll);
    VincularJugadores = action("VincularJugadores", LangText[8599], &TForm_Dibujo::LinkSelectedPlayers);
    EditarJugador = action("EditarJugador", LangText[8600], &TForm_Dibujo::EditPlayer);
    // This action is built by hand because its slot takes an angle, while the helper above accepts
    // only slots without parameters.
    Rotar180 = new QAction(LangText[8601], this);
    Rotar180->setObjectName(QStringLiteral("Rotar180"));
    connect(Rotar180, &QAction::triggered, this, [this] { RotateHalfTurn(180); });

    PopupMenu_CampoMAX = new QMenu(this);
    PopupMenu_CampoMAX->setObjectName(QStringLiteral("PopupMenu_CampoMAX"));
    PopupMenu_CampoMAX->addAction(SeleccionarTodos);
    PopupMenu_CampoMAX->addAction(Rotar180);
    PopupMenu_JugCampoMAX = new QMenu(this);
    PopupMenu_JugCampoMAX->setObjectName(QStringLiteral("PopupMenu_JugCampoMAX"));
    PopupMenu_JugCampoMAX->addAction(VincularJugadores);
    PopupMenu_JugCampoMAX->addAction(EditarJugador);
    PopupMenu_JugCampoMAX->addAction(Rotar180);
    PopupMenu_JugCampoMAX->addSeparator();
    PopupMenu_JugCampoMAX->addAction(BorrarJugador);
    SG_PosInicial_MAX->SetObjectPopupMenu(PopupMenu_JugCampoMAX);
    SG_PosInicial_MAX->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SG_PosInicial_MAX, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { PopupMenu_CampoMAX->popup(SG_PosInicial_MAX->mapToGlobal(at)); });
    connect(PopupMenu_CampoMAX, &QMenu::aboutToShow, this,
            [this] { SeleccionarTodos->setEnabled(!SG_PosInicial_MAX->Graph().SelectedObjects().IsEmpty()); });
    // The panel edits a single marker, and EditPlayer takes one from the selection only when
    // exactly one object is selected, so the command is offered in that case alone.
    connect(PopupMenu_JugCampoMAX, &QMenu::aboutToShow, this,
            [this] { EditarJugador->setEnabled(SG_PosInicial_MAX->Graph().SelectedObjects().Count() == 1); });
}

void TForm_Dibujo::LayOutButtonBar()
{
    // Two buttons get a third of the bar less 6, and the last takes the rest. For a bar 500 wide,
    // w is 500 / 3 - 6 = 160, the second starts at 162, the third at 324, and its width is 500 - 2
    // - 324 = 174. QRect::right() is the last pixel inside, hence the + 1.
    const int w = PanelBotonesPosMAX->width() / 3 - 6, h = PanelBotonesPosMAX->height();
    Btn_GuardarPosInicial->setGeometry(0, 0, w, h);
    Btn_VerLinksJugs->setGeometry(Btn_GuardarPosInicial->geometry().right() + 1 + 2, 0, w, h);
    const int left = Btn_VerLinksJugs->geometry().right() + 1 + 2;
    Btn_OcultarNombreJug->setGeometry(left, 0, PanelBotonesPosMAX->width() - 2 - left, h);
}

// The drawing's room: the canvas, within the drawing area's limits (so a
// marker kept one pixel inside it, or turned half round, is not cut by them).
QSize TForm_Dibujo::CanvasSize() const
{
    const TGraphConstraints &area = SG_PosInicial_MAX->Graph().GraphConstraints();
    // The constraints name the last usable coordinate, so one is added to get a size: 275 and 412
    // give 276 x 413, which is smaller than the 280 x 420 widget and is therefore the result.
    return SG_PosInicial_MAX->size().boundedTo(QSize(area.MaxRight + 1, area.MaxBottom + 1));
}

// ---- layout and showing ---------------------------------------------------------------------

void TForm_Dibujo::SetDrawingMode(int mode)
{
    // Call this before the window is shown, because showEvent fills the lists only if the mode is
    // already 2. A value other than 1 or 2 keeps the previous mode and sizes, and only the palette
    // and the button positions below are set.
    PanelMax_PosicInicial->setPalette(QPalette(Qt::white));
    if (mode == 1 || mode == 2) {
        DrawingMode = mode;
        LabelTipo_Campograma->setText(mode == 1 ? LangText[8602] : LangText[8603]);
        QFrame *widest = mode == 1 ? PanelTW_Max_EquipoA : PanelTW_Max_EquipoB;
        if (mode == 2) {
            PanelTW_Max_EquipoB->show();
            ImageMax_PanelPosInic_EB->show();
            const QScreen *screen = QGuiApplication::primaryScreen();
            if (screen && screen->geometry().height() > 600)
                PanelTW_Max_EquipoA->resize(PanelTW_Max_EquipoA->width(), 390);
            PanelTW_Max_EquipoB->resize(PanelTW_Max_EquipoB->width(), PanelTW_Max_EquipoA->height());
            // Each list is made to end where its panel ends: a panel 390 high with its list at 64
            // gives a list of 326.
            for (TrcTreeView *list : {TreeView_Max_EquipoA, TreeView_Max_EquipoB})
                list->resize(list->width(), PanelTW_Max_EquipoA->height() - list->y());
        }
        // The rightmost visible panel decides the width, with a margin of 18. In mode 1 that is
        // 300 + 190 + 18 = 508, in mode 2 it is 500 + 190 + 18 = 708.
        const int width = widest->geometry().right() + 1 + 18;
        int height = PanelMax_PosicInicial->height();
        if (mode == 2) {
            // Below the canvas lie the button bar, its arrow and "Aceptar":
            // the panel keeps room for them as well as for the lists.
            constexpr int kBelowCanvas = 98;
            // The taller need wins. With panels 390 high the lists ask for 400 + 60 = 460 and the
            // canvas for 10 + 420 + 98 = 528, so the height is 528 and the canvas moves to (528 -
            // 98 - 420) / 2 = 5. With panels of 470 the height is 540 and the canvas lies at 11.
            height = std::max(PanelTW_Max_EquipoA->geometry().bottom() + 1 + 60, 10 + SG_PosInicial_MAX->height() + kBelowCanvas);
            SG_PosInicial_MAX->move(SG_PosInicial_MAX->x(), std::max(0, (height - kBelowCanvas - SG_PosInicial_MAX->height()) / 2));
        }
        PanelMax_PosicInicial->setGeometry(0, kTitleHeight - 2, width, height);
        PanelBotonesPosMAX->setGeometry(PanelBotonesPosMAX->x(), SG_PosInicial_MAX->geometry().bottom() + 8,
                                        width - 2 * PanelBotonesPosMAX->x(), PanelBotonesPosMAX->height());
        PanelMax_PosicInicial->show();
        resize(width, PanelMax_PosicInicial->geometry().bottom() + 1);
        // List A must already be filled when mode 1 is set if its first item is to become current;
        // an empty list is left as it is. Mode 2 fills its lists later, in showEvent.
        if (mode == 1 && TreeView_Max_EquipoA->Items()->Count() > 0) {
            TreeView_Max_EquipoA->SetSelected(TreeView_Max_EquipoA->Items()->NodeAt(0));
            TreeView_Max_EquipoA->setFocus();
        }
    }
    // The arrows are placed in the panel's coordinates and the accept button in the window's. One
    // centre serves both because the panel starts at x 0 and the window has just been given its
    // width.
    const int centre = width() / 2;
    const int barBottom = PanelBotonesPosMAX->geometry().bottom() + 1;
    BtnVerBotonesPosMAX->move(centre - BtnVerBotonesPosMAX->width() / 2, barBottom + 2);
    BtnOcultarBotonesPosMAX->move(centre - BtnOcultarBotonesPosMAX->width() / 2, barBottom + 2);
    BitBtnAceptarD->move(centre - BitBtnAceptarD->width() / 2, height() - 15 - BitBtnAceptarD->height());
    // The button is a sibling of the panel, not its child, and lies over the panel's lower part,
    // so it has to be raised to stay visible.
    BitBtnAceptarD->raise();
}

void TForm_Dibujo::showEvent(QShowEvent *event)
{
    DimmedDialog::showEvent(event);
    if (DrawingMode != 2)
        return;
    // Each showing in mode 2 rebuilds both lists, so names changed there by the edit panel are not
    // kept in them. In mode 1 the lists stay as they are.
    BuildTeamMarkerIcons(2);
    FillListsFromReport();
}

// Mode 2: the report's two teams and their players.
void TForm_Dibujo::FillListsFromReport()
{
    // The team names are read from labels found by object name. If the report window or a label is
    // absent the name is empty, and the tests for empty team cells below keep players without a
    // team from matching it.
    const auto *local = ReportWindow ? ReportWindow->findChild<QLabel *>(QStringLiteral("Label_EqpoLocal")) : nullptr;
    const auto *visit = ReportWindow ? ReportWindow->findChild<QLabel *>(QStringLiteral("Label_EqpoVisit")) : nullptr;
    const QString home = local ? local->text() : QString(), away = visit ? visit->text() : QString();
    ImageMax_PanelPosInic_EA->clear();
    ImageMax_PanelPosInic_EB->clear();
    HG_Jug_EquiposDibujo->Clear(1);
    const TextTable *players = Form_Datos ? &Form_Datos->HG_Jugadores : nullptr;
    if (players)
        for (int row = 0; row < players->RowCount(); ++row) {
            const QString &team = players->Cell(13, row);
            if (!team.isEmpty() && (team == home || team == away))
                HG_Jug_EquiposDibujo->SetRow(HG_Jug_EquiposDibujo->AppendRow(), players->Row(row));
        }
    const bool reportShown = ReportWindow && ReportWindow->isVisible();
    // These general titles stay on the roots while the report is not visible. A player is listed
    // only under a root whose text equals his team, so replacing the titles with the team names is
    // what brings the players in.
    QString roots[2] = {LangText[8604], LangText[8605]};
    if (reportShown) {
        roots[0] = home;
        roots[1] = away;
        if (Form_Datos)
            for (int row = 0; row < Form_Datos->HG_Equipos.RowCount(); ++row) {
                const QString &team = Form_Datos->HG_Equipos.Cell(1, row);
                if (!team.isEmpty() && team == home)
                    LoadImageFile(Form_Datos->HG_Equipos.Cell(2, row), ImageMax_PanelPosInic_EA);
                // This is a test of its own, not an else: when both sides name the same team, both
                // crests are loaded.
                if (!team.isEmpty() && team == away)
                    LoadImageFile(Form_Datos->HG_Equipos.Cell(2, row), ImageMax_PanelPosInic_EB);
            }
    }
    TrcTreeView *lists[2] = {TreeView_Max_EquipoA, TreeView_Max_EquipoB};
    for (TrcTreeView *list : lists)
        list->BeginUpdate();
    for (int side = 0; side < 2; ++side) {
        RichTreeModel *items = lists[side]->Items();
        items->Clear();
        RichTreeNode *root = items->AddChild(nullptr, roots[side]);
        root->SetImageIndex(side + 1);
        root->SetSelectedIndex(side + 1);
        items->SetSelected(root);
        if (players)
            for (int row = 0; row < players->RowCount(); ++row) {
                const QString &id = players->Cell(1, row), &dorsal = players->Cell(2, row);
                if (players->Cell(13, row) != root->Text() || id.isEmpty())
                    continue;
                // The text has the form that the placing code reads back: dorsal "7" gives "[7] "
                // before the name, and an empty dorsal gives the name alone. ListChanged builds
                // its labels in the same form to find the player's row.
                RichTreeNode *child = items->AddChild(root, (dorsal.isEmpty() ? QString() : u'[' + dorsal + QStringLiteral("] ")) + id);
                child->SetImageIndex(154 + side);
                // The selected index also decides the marker's icon, because placing a player
                // passes it on to AddPlayerNode: 154 for the first side and 155 for the second.
                child->SetSelectedIndex(154 + side);
                items->SetSelected(child);
            }
        SetTreeNodeBold(root, true);
    }
    for (TrcTreeView *list : lists) {
        list->EndUpdate();
        list->FullExpand();
    }
    PanelTW_Max_EquipoB->show();
    // This has to follow the show() of panel B, since MarkPlacedPlayers passes over a panel that
    // is hidden. The rebuilt items also carry no marks from the previous showing.
    MarkPlacedPlayers();
}

void TForm_Dibujo::changeEvent(QEvent *event)
{
    DimmedDialog::changeEvent(event);
    // The event comes both when the window gains and when it loses activation. Only the gain
    // starts the timer, and one already running is left alone so that its interval is not begun
    // again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !Timer4->isActive())
        Timer4->start();
}

void TForm_Dibujo::closeEvent(QCloseEvent *event)
{
    Timer4->stop();
    // One override cursor is taken off if there is one; Qt ignores the call when none is set.
    QApplication::restoreOverrideCursor();
    DimmedDialog::closeEvent(event);
}

void TForm_Dibujo::resizeEvent(QResizeEvent *event)
{
    DimmedDialog::resizeEvent(event);
    PanelTipo_Campograma->setGeometry(-1, 0, width() + 2, kTitleHeight);
    LabelTipo_Campograma->setGeometry(8, 0, width() - kTitleHeight - 16, kTitleHeight);
    // The picture ends at the window's right edge. For a width of 508 the panel is 510 wide and
    // starts at -1, so the picture lies at 485 in the panel, which is 484 in the window, and 484 +
    // 24 = 508.
    Image1->setGeometry(PanelTipo_Campograma->width() - kTitleHeight - 1, 0, kTitleHeight, kTitleHeight);
}

// ---- the lists --------------------------------------------------------------------------------

void TForm_Dibujo::MarkPlacedPlayers()
{
    const QList<const TGraphNode *> markers = PlayerMarkers(SG_PosInicial_MAX->Graph());
    const std::pair<QFrame *, TrcTreeView *> sides[] = {{PanelTW_Max_EquipoA, TreeView_Max_EquipoA},
                                                        {PanelTW_Max_EquipoB, TreeView_Max_EquipoB}};
    for (auto [panel, list] : sides) {
        if (!panel->isVisibleTo(this))
            continue;
        const QVector<RichTreeNode *> nodes = list->Items()->Nodes();
        // Every player is first set to not placed, so marks of deleted markers disappear. Index 0
        // is the team's root and gets no state, which is why both loops start at 1.
        for (int i = 1; i < nodes.size(); ++i)
            nodes[i]->SetStateIndex(kNotPlacedState);
        for (const TGraphNode *marker : markers)
            for (int i = 1; i < nodes.size(); ++i)
                if (PlacesItem(*marker, nodes[i]->Text())) {
                    // A marker marks at most one item in a list: the search stops at the first
                    // item it stands for, so of two items with the same text the later one is not
                    // reached by it.
                    nodes[i]->SetStateIndex(kPlacedState);
                    break;
                }
    }
}

void TForm_Dibujo::AddPlayerNode(int kind, int x, int y, const QString &itemText, int iconIndex)
{
    // A marker is made only while one of the lists has a current item; otherwise the call does
    // nothing.
    if (!TreeView_Max_EquipoA->Selected() && !TreeView_Max_EquipoB->Selected())
        return;
    const QPixmap icon = Pictures().ImageList_Eventos.Get(iconIndex);
    ::AddPlayerNode(SG_PosInicial_MAX->Graph(), kind, x, y, itemText, PictureOf(icon), CanvasSize());
    // A compact marker shows the number alone, so hints are turned on for the name; a named marker
    // already shows it. The property belongs to the whole canvas, so the marker placed last
    // decides.
    SG_PosInicial_MAX->setProperty("ShowHint", kind == CompactMarker);
}

bool TForm_Dibujo::AlreadyPlaced(RichTreeNode *item)
{
    // This is more than a test: for a placed player it also shows the message. Callers should
    // therefore ask once, and only when they are about to place the item.
    if (item->StateIndex() != kPlacedState)
        return false;
    ShowAlreadyPlaced(item->Text());
    return true;
}

void TForm_Dibujo::DropPlayers(TrcTreeView *list, QPoint at)
{
    const QVector<RichTreeNode *> players = SelectedPlayers(list);
    if (players.isEmpty())
        return;
    const RichTreeNode *current = list->Selected();
    // A current item with more than 7 children, such as a team's root, starts the row at the fixed
    // point (35, 30) instead of the drop point. Each further player lies 15 to the right and 30
    // lower, so the twelfth comes to (200, 360), still inside a canvas of 276 x 413.
    const QPoint start = current && current->Count() > 7 ? QPoint(35, 30) : at;
    const int kind = TagOf(Btn_OcultarNombreJug) == 1 ? CompactMarker : NamedMarker;
    int placed = 0;
    for (RichTreeNode *item : players) {
        // In mode 1 one drop places at most 12 players. The count covers this drop only: markers
        // already on the pitch and items skipped below as already placed do not add to it.
        if (DrawingMode == 1 && placed >= 12)
            break;
        if (AlreadyPlaced(item))
            continue;
        AddPlayerNode(kind, start.x() + 15 * placed, start.y() + 30 * placed, item->Text(), item->SelectedIndex());
        // The item is marked at once, so the player is refused the next time without the markers
        // being searched again.
        item->SetStateIndex(kPlacedState);
        ++placed;
    }
}

void TForm_Dibujo::PlaceSelectedPlayer(TrcTreeView *list)
{
    RichTreeNode *item = list->Selected();
    // The order of the tests matters: a missing item and the team's root are ruled out before
    // AlreadyPlaced, which uses the item and may show a message.
    if (!item || item->Level() < 1 || AlreadyPlaced(item))
        return;
    // The marker goes to the middle of the usable area, not of the widget: 276 x 413 gives (138,
    // 206).
    const QSize canvas = CanvasSize();
    AddPlayerNode(TagOf(Btn_OcultarNombreJug) == 1 ? CompactMarker : NamedMarker, canvas.width() / 2, canvas.height() / 2,
                  item->Text(), item->SelectedIndex());
    item->SetStateIndex(kPlacedState);
}

// A press on an item selects it and makes it current (the list's own
// handling, which keeps Shift and Ctrl picks); on empty space the selection
// goes.
void TForm_Dibujo::ListMouseDown(TrcTreeView *list, QPoint at)
{
    if (!list->GetNodeAt(at))
        list->clearSelection();
}

// Several items may be picked, but only brothers: the last one picked
// drops those of another parent.
void TForm_Dibujo::KeepSiblingSelection(TrcTreeView *list, const QItemSelection &added)
{
    // Deselecting below changes the selection and brings this handler back with nothing added.
    // Returning here ends that repetition.
    if (added.isEmpty())
        return;
    const RichTreeNode *picked = list->Items()->NodeOf(added.indexes().front());
    if (!picked)
        return;
    QItemSelectionModel *selection = list->selectionModel();
    // selectedIndexes() returns a list of its own, so deselecting during the loop does not disturb
    // the walk.
    for (const QModelIndex &index : selection->selectedIndexes()) {
        const RichTreeNode *node = list->Items()->NodeOf(index);
        if (node && node->Parent() != picked->Parent())
            selection->select(index, QItemSelectionModel::Deselect);
    }
}

void TForm_Dibujo::ListChanged(TrcTreeView *list)
{
    const RichTreeNode *item = list->Selected();
    if (!item || item->Level() < 1 || !item->Parent())
        return;
    const TextTable &grid = *HG_Jug_EquiposDibujo;
    for (int row = 1; row < grid.RowCount(); ++row) {
        bool ok = false;
        const int dorsal = grid.Cell(2, row).trimmed().toInt(&ok);
        // The item text is built again from the row for comparison: "7" gives "[7] " and the name,
        // while an empty or non-numeric cell gives the name alone.
        const QString label = ok && dorsal > 0 ? u'[' + grid.Cell(2, row) + QStringLiteral("] ") + grid.Cell(1, row) : grid.Cell(1, row);
        // The team is compared too, because both teams may have a player with the same number and
        // name. The row made current here is the one PlayerEditKeyUp writes to; without a match
        // the current row stays unchanged.
        if (label == item->Text() && grid.Cell(13, row) == item->Parent()->Text()) {
            HG_Jug_EquiposDibujo->SetCurrentRow(row);
            return;
        }
    }
}

void TForm_Dibujo::PlayerEditKeyUp()
{
    // One edit goes to the label, the current list item, the edited marker and the table's current
    // row. The marker may have been deleted while the panel was open, so its pointer is used only
    // while the graph still lists that object.
    const QString name = EditNombreCortoJug->text(), dorsal = EditDorsal->text();
    Panel_NombreCortoJug->setText(name);
    const QString itemText = PlayerItemText(name, dorsal);
    // List B is used if it has a current item, otherwise list A. This finds the right player only
    // because focus changes and EditPlayer leave a current item in just one visible list.
    TrcTreeView *list = TreeView_Max_EquipoB->Selected() ? TreeView_Max_EquipoB : TreeView_Max_EquipoA;
    if (RichTreeNode *item = list->Selected())
        item->SetText(itemText);
    // The marker on the pitch shows what the panel shows: the drawing saved
    // keeps it.
    if (m_editedMarker && SG_PosInicial_MAX->Graph().Objects().Contains(m_editedMarker))
        ShowPlayer(*m_editedMarker, itemText);
    const int row = HG_Jug_EquiposDibujo->CurrentRow();
    if (row < 0)
        return;
    // Only the boxes on view are written back, so typing a number after the name box was hidden
    // does not touch the name column.
    if (EditNombreCortoJug->isVisible())
        HG_Jug_EquiposDibujo->SetCell(1, row, name);
    if (EditDorsal->isVisible())
        HG_Jug_EquiposDibujo->SetCell(2, row, dorsal);
}

// ---- canvas commands ----------------------------------------------------------------------

void TForm_Dibujo::DeleteSelection()
{
    DeleteSelectedWithLinks(SG_PosInicial_MAX->Graph());
    // The marks are worked out again from the markers that remain, so a player whose marker was
    // deleted can be placed once more.
    MarkPlacedPlayers();
}

void TForm_Dibujo::SelectAll()
{
    TDiagramGraph &g = SG_PosInicial_MAX->Graph();
    g.BeginUpdate();
    // Links are not added to the selection, so linking or deleting afterwards starts from nodes.
    // Links going with a deleted node are removed by the deletion itself.
    for (TGraphObject *o : g.Objects())
        if (o->IsNode())
            o->SetSelected(true);
    g.EndUpdate();
}

void TForm_Dibujo::LinkSelectedPlayers()
{
    TDiagramGraph &g = SG_PosInicial_MAX->Graph();
    const int selected = g.SelectedObjects().Count();
    if (selected == 0)
        return;
    // A link needs two ends. One selected object brings an explanation, while an empty selection
    // was passed over silently above.
    if (selected == 1) {
        ShowMessage(MsgIcon::Information, LangText[8606],
                    LangText[1004]);
        return;
    }
    LinkSelectedObjects(g);
    // Links are switched on so that the new ones can be seen even if links were hidden; this also
    // sets the button's tag and hint to match.
    ShowLinks(true);
}

void TForm_Dibujo::EditPlayer()
{
    // The panel edits the player of the marker chosen on the pitch: it
    // starts with his name and number, and his list item becomes the one
    // current item of the lists (the item the panel renames).
    const TGraphObjectList &selected = SG_PosInicial_MAX->Graph().SelectedObjects();
    TGraphObject *chosen = selected.Count() == 1 ? selected[0] : nullptr;
    // The cast is made only after the object has proved to be a player marker. In other cases the
    // pointer becomes null, so later typing cannot change the marker edited before.
    m_editedMarker = chosen && IsPlayerMarker(*chosen) ? static_cast<TGraphNode *>(chosen) : nullptr;
    if (m_editedMarker) {
        const PlayerItem player = MarkerPlayer(*m_editedMarker);
        const QString itemText = PlayerItemText(player.name, player.dorsal);
        bool found = false;
        for (TrcTreeView *list : {TreeView_Max_EquipoA, TreeView_Max_EquipoB}) {
            RichTreeNode *item = nullptr;
            const QVector<RichTreeNode *> nodes = list->Items()->Nodes();
            for (int i = 1; i < nodes.size() && !found && !item; ++i)
                if (nodes[i]->Level() >= 1 && nodes[i]->Text() == itemText)
                    item = nodes[i];
            // The call is made for both lists, also with null, so the list without the match loses
            // its current item. Once a match is found in list A, list B is not searched, and at
            // most one item is chosen.
            list->SetSelected(item);
            found = found || item;
        }
        EditNombreCortoJug->setText(player.name);
        EditDorsal->setText(player.dorsal);
        Panel_NombreCortoJug->setText(player.name);
        // Leaving the name box in an earlier edit may have hidden it, so it is shown again for
        // each marker.
        EditNombreCortoJug->show();
    }
    PanelJugSeleccDibujo->show();
    PanelJugSeleccDibujo->raise();
}

void TForm_Dibujo::RotateHalfTurn(int angle)
{
    ::RotateHalfTurn(SG_PosInicial_MAX->Graph(), angle, CanvasSize());
}

// The buttons' tags: 2 names (links) shown, 1 hidden; the hint offers the other.
void TForm_Dibujo::ToggleNames()
{
    ShowNames(TagOf(Btn_OcultarNombreJug) == 1);
}

void TForm_Dibujo::ToggleLinks()
{
    ShowLinks(TagOf(Btn_VerLinksJugs) == 1);
}

void TForm_Dibujo::ShowNames(bool shown)
{
    SetTag(Btn_OcultarNombreJug, shown ? 2 : 1);
    Btn_OcultarNombreJug->setToolTip(shown ? LangText[8594] : LangText[8595]);
    // The values passed are those of the marker kinds, 1 compact and 2 named. Existing markers are
    // restyled here, and the tag set above makes later ones match them.
    SetPlayerNodeStyle(SG_PosInicial_MAX->Graph(), shown ? 2 : 1);
}

void TForm_Dibujo::ShowLinks(bool shown)
{
    SetTag(Btn_VerLinksJugs, shown ? 2 : 1);
    Btn_VerLinksJugs->setToolTip(shown ? LangText[8591] : LangText[8592]);
    TDiagramGraph &g = SG_PosInicial_MAX->Graph();
    g.BeginUpdate();
    // Links are hidden, not removed, so they remain objects of the drawing and can be shown again.
    for (TGraphObject *o : g.Objects())
        if (o->IsLink())
            o->SetVisible(shown);
    g.EndUpdate();
}

void TForm_Dibujo::ShowDrawingLook(const DrawingLook &look)
{
    // The look is applied through the same methods the buttons use, so tags and hints agree with
    // what the canvas shows.
    ShowNames(look.namesShown);
    ShowLinks(look.linksShown);
}

void TForm_Dibujo::ExportPicture()
{
    FileDialog dialog(DialogKind::SavePicture, QStringLiteral("SavePictureDialog"), this);
    dialog.Filter = PictureSaveFilter(LangText[8139], LangText[8140]);
    dialog.DefaultExt = QStringLiteral("bmp");
    dialog.FileName = QStringLiteral("Untitled.dgp");
    if (!dialog.Execute(this))
        return;
    TDiagramGraph &g = SG_PosInicial_MAX->Graph();
    const QString file = dialog.FileName;
    try {
        // The filter picked in the dialog decides the format, not the typed extension: 2 is JPEG,
        // 3 a metafile, and any other value a bitmap.
        switch (dialog.FilterIndex) {
        case 2: {
            // The picture goes straight to JPEG: no bitmap is left behind.
            const QFileInfo info(file);
            // Only the last suffix is replaced, so "Untitled.dgp" becomes "Untitled.jpg" and
            // "a.b.bmp" becomes "a.b.jpg".
            const QString jpeg = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".jpg");
            QString error;
            // The JPEG writer reports failure through its result, so that case is logged and shown
            // here; the catch below deals with exceptions from the drawing and the other formats.
            if (const WriteResult written = WriteJpegFile(g.GetAsBitmap(g.Objects()), jpeg, 90, &error); !written) {
                WriteLog(QStringLiteral("Exception: %1 (%2)").arg(error, jpeg));
                ShowMessage(MsgIcon::Warning, LangText[8582] + WriteFaultLine(written.fault), LangText[1006]);
            }
            break;
        }
        case 3: g.SaveAsMetafile(file); break;
        default: g.SaveAsBitmap(file); break;
        }
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: %1").arg(QString::fromLocal8Bit(e.what())));
        ShowMessage(MsgIcon::Error, QString::fromLocal8Bit(e.what()), LangText[1006]);
    }
}

// ---- accept ---------------------------------------------------------------------------------

bool TForm_Dibujo::SaveGraph(const QString &file)
{
    try {
        // The folder is made before the drawing is written. A failure is thrown as a graph file
        // error so that it takes the same path as a failed save: logged, shown, and returned as
        // false. Callers stop on false and need not show a message again.
        if (const WriteResult made = MakeFolderInside(QFileInfo(file).path(), DataFolder()); !made)
            throw EGraphFileError(made.error, made.fault);
        SG_PosInicial_MAX->Graph().SaveToFile(file);
        return true;
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: %1 (%2)").arg(QString::fromLocal8Bit(e.what()), file));
        ShowMessage(MsgIcon::Error, LangText[8607] + WriteFaultLine(e), LangText[1006]);
        return false;
    }
}

void TForm_Dibujo::Accept()
{
    // Saving comes before accept(), so a refused name or a failed save in mode 1 leaves the editor
    // open with the drawing intact. In mode 2 the window closes after the attempt, as
    // AcceptSlideDrawing returns no result.
    if (DrawingMode == 1 && !AcceptPositioning())
        return;
    if (DrawingMode == 2)
        AcceptSlideDrawing();
    accept();
    QCoreApplication::processEvents();
}

// Mode 1: the side's initial positioning in the match folder, and the set-up
// window's preview from it. False keeps the editor open.
bool TForm_Dibujo::AcceptPositioning()
{
    DiagramView *preview = SetupWindow ? SetupWindow->findChild<DiagramView *>(QStringLiteral("SG_PosInicial_MIN")) : nullptr;
    // A file is written only while the set-up window is visible, since the analysis name and the
    // side are read from it. Otherwise nothing is saved and the result is still true, which lets
    // the editor close.
    if (SetupWindow && SetupWindow->isVisible()) {
        const auto *fileName = SetupWindow->findChild<QLabel *>(QStringLiteral("EditNombreArchivo"));
        // Only the last suffix is dropped: a file named "Cup.final.ext" gives the stem
        // "Cup.final".
        const QString stem = fileName ? QFileInfo(fileName->text()).completeBaseName() : QString();
        // Without a valid analysis name the drawing would land outside any
        // match folder, shared by every unnamed analysis.
        if (stem.isEmpty() || !IsValidPathName(stem)) {
            ShowMessage(MsgIcon::Warning, LangText[1108], LangText[1014]);
            return false;
        }
        const QWidget *side = SetupWindow->findChild<QWidget *>(QStringLiteral("Panel_Equipo_No"));
        // Without the side's panel the value -1 is passed, which is neither team; the path is then
        // empty and saving is passed over.
        const QString file = PositioningFilePath(Program().DataRoot, Program().TeamSeasonName,
                                                 stem, side ? TagOf(side) : -1);
        if (!file.isEmpty()) {
            if (!SaveGraph(file))
                return false;
            if (preview) {
                // The preview is read back from the file just written, so it shows what was
                // stored. A failure here is only logged, because the drawing itself has been saved
                // by now.
                try {
                    preview->Graph().LoadFromFile(file);
                } catch (const std::exception &e) {
                    WriteLog(QStringLiteral("Exception: %1 (%2)").arg(QString::fromLocal8Bit(e.what()), file));
                }
            }
        }
        if (preview) {
            // The preview gets compact markers whatever the editor was showing, and its nodes are
            // then adjusted to the preview's own size. The saved file is not affected.
            SetPlayerNodeStyle(preview->Graph(), 1);
            AdjustGraphNodes(preview->Graph(), preview->size());
        }
    }
    if (preview)
        preview->Graph().SetCommandMode(0);
    return true;
}

// Mode 2: the slide object's drawing file, its row among the presentation
// items, and the drawing as the object's picture on the saved slide.
void TForm_Dibujo::AcceptSlideDrawing()
{
    if (!ReportWindow)
        return;
    auto *clips = ReportWindow->findChild<TextTable *>(QStringLiteral("HG_Clips_Diapo"));
    auto *slides = ReportWindow->findChild<TextTable *>(QStringLiteral("HG_Diapos"));
    auto *slideView = ReportWindow->findChild<DiagramView *>(QStringLiteral("SG_Diapositiva"));
    if (!clips || !slides)
        return;
    QString folder = ReportWindow->property("CurrentReportFolder").toString();
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    const QString slideFile = slides->Cell(12, slides->CurrentRow());
    const int row = FindDrawingRow(*clips, ReportWindow->property("CurrentSlideFile").toString(), SlideObjectId);
    // A row found means this object already has a drawing: its file is written again under the
    // same name and no row is added. With -1 a new number, file and row are made.
    if (row >= 0) {
        clips->SetCurrentRow(row);
        // The cell may hold a path, so only its file name is taken, and that name must be valid
        // before it is joined to the report's folder.
        const QString name = FileNamePart(clips->Cell(12, row));
        if (!IsValidPathName(name) || !SaveGraph(folder + name))
            return;
    } else {
        const int number = NextDrawingNumber(*clips);
        const QString name = DrawingFileName(number);
        // The file is written before the row is added, so a failed save leaves no row pointing to
        // a drawing that does not exist.
        if (!SaveGraph(folder + name))
            return;
        const int added = clips->AppendRow();
        clips->SetCell(0, added, QString::number(number));
        clips->SetCell(2, added, slideFile);
        clips->SetCell(10, added, QString::number(SlideObjectId));
        clips->SetCell(12, added, name);
        clips->SetCell(13, added, QStringLiteral("G"));
        clips->SetCurrentRow(added);
        // Only this branch adds to the table, so only here is the report's save button enabled.
        if (auto *save = ReportWindow->findChild<QWidget *>(QStringLiteral("Btn_GuardarEsquema")))
            save->setEnabled(true);
    }
    // The drawing's own file is already saved at this point. An exception from here on concerns
    // the slide's picture or the slide's file, and it does not undo the row or the drawing.
    try {
        // The drawing's metafile goes straight into the slide's node.
        TDiagramGraph &drawing = SG_PosInicial_MAX->Graph();
        const QByteArray bytes = drawing.GetAsMetafile(drawing.Objects());
        if (slideView) {
            TDiagramGraph &slide = slideView->Graph();
            slide.BeginUpdate();
            // The picture goes to the first selected object of the slide, and only if that is a
            // node. With nothing suitable selected the slide is still saved, without a new
            // picture.
            if (TGraphObject *object = slide.SelectedObjects().IsEmpty() ? nullptr : slide.SelectedObjects()[0];
                object && object->IsNode()) {
                auto *node = static_cast<TGraphNode *>(object);
                node->BeginUpdate();
                // A metafile has no background of its own: the slide shows
                // through around the drawing.
                node->SetBackground(TGraphPicture::FromFileBytes(bytes));
                node->EndUpdate();
            }
            slide.EndUpdate();
        }
        ReportWindow->setProperty("CurrentSlideFile", slideFile);
        // The method is looked up by name at run time, and invokeMethod returns false when the
        // window has none with these arguments. In that case the slide's graph is written
        // directly, provided its file name is valid.
        bool saved = QMetaObject::invokeMethod(ReportWindow, "SaveCurrentSlide", Q_ARG(int, 3), Q_ARG(QString, slideFile));
        if (!saved && slideView && IsValidPathName(FileNamePart(slideFile)))
            slideView->Graph().SaveToFile(folder + FileNamePart(slideFile));
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: %1").arg(QString::fromLocal8Bit(e.what())));
        ShowMessage(MsgIcon::Error, LangText[8607] + WriteFaultLine(e), LangText[1006]);
    }
}
