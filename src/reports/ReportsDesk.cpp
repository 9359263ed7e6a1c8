/*
 * Shows the reports of the open team-season as a grid of preview tiles and lets the user filter,
 * play, edit, delete and create them. Data takes one path, through Refresh: report files are
 * listed into Memo_Files_Playlist, narrowed by the filter panel's choices, turned into tiles and
 * laid out in rows. A tile is known by its number, held in its object name and tag, and its tool
 * tip holds the report's path, which opening and deleting read back. SelectedReportTile links the
 * pointer, the edit button and the delete menu: -1 is no tile, 0 the new-report tile, 1 the newest
 * report, higher numbers older ones. Tiles must be shown before they are laid out, and those made
 * by one rebuild are destroyed by the next.
 */
#include "reports/ReportsDesk.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/SafeNames.h"
#include "platform/SystemHelpers.h"
#include "platform/ProgramFolder.h"
#include "platform/TrcTreeView.h"
#include "reports/ReportFiles.h"
#include "reports/UnitInformes.h"
#include "setup/UnitConfig.h"
#include "shell/MainWindowParts.h"
#include "teams/TeamServices.h"
#include "teams/UserProfiles.h"
#include "widgets/Glyphs.h"
#include "widgets/WindowParts.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "widgets/TextFilters.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <optional>
#include <memory>

namespace {

constexpr int kTitleHeight = 22;
// The tile area's resting top, and the limit at which FormMouseWheelUp stops when it scrolls back.
constexpr int kAreaTop = 25;
constexpr int kLabelHeight = 18;
const QColor kRestBorder(0xAA, 0xAA, 0xAA);
const QColor kSilver(0xC0, 0xC0, 0xC0);
// Middle part of the tiles' object names, as in "Panel_Cargar_IT_02". TilePanel, TileLabel and
// LayoutReportTiles find widgets by these names, and the name patterns below spell the same text
// out, so a change has to reach both.
const QLatin1String kNamePart("_Cargar_IT_");

// Two is the least width, not the greatest: 7 gives "07" and 120 gives "120", so names stay
// distinct past 99 tiles.
QString TwoDigits(int k)
{
    return QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
}

// The style is bound to the object name, which must therefore be set first; it also keeps the
// border off the widgets inside the tile. The property keeps the colour readable for MakeTile.
void SetTileBorder(QFrame *tile, const QColor &border)
{
    tile->setProperty("BorderColor", border);
    tile->setStyleSheet(QStringLiteral("QFrame#%1{background:white; border:1px solid %2;}")
                            .arg(tile->objectName(), border.name()));
}

// Sets both roles because labels and radio buttons draw with WindowText, while the spin box's
// number is drawn with Text.
void SetTextColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

// A glyph of the main window's small list, or our own drawing of it while
// that list does not hold the index.
QIcon SmallGlyph(int index)
{
    // An all-grey picture counts as missing, just like a null one, so the drawing below takes its
    // place.
    if (MainWindow()) {
        const QPixmap p = Pictures().ImageList_Btn22.Get(index);
        if (!p.isNull() && !p.toImage().allGray())
            return QIcon(p);
    }
    // Glyphs come in pairs: the even index is the grey one at rest, the next odd one the blue one
    // shown while the pointer is on the button.
    static const struct {
        int index;
        const char *name;
        QRgb colour;
    } kOwn[] = {{62, "document-edit", 0xFF606060}, {63, "document-edit", 0xFF0074AC},
                {66, "list-add", 0xFF606060},      {67, "list-add", 0xFF0074AC},
                {68, "edit-find", 0xFF606060},     {69, "edit-find", 0xFF0074AC}};
    for (const auto &o : kOwn)
        if (o.index == index)
            return QIcon(Glyph(QLatin1String(o.name), QSize(22, 22), QColor::fromRgba(o.colour)));
    // An index outside the table gives an empty icon, so the button merely shows no picture.
    return {};
}

// The window-update lock of the main window taken for one command and, at its
// end, released whoever holds it then.
struct DeskLock {
    // Without a main window the guard stays empty and the destructor has nothing to release.
    DeskLock(int number)
    {
        if (MainWindow())
            lock.emplace(RedrawLockOwner(), number, MainWindowWidget());
    }
    ~DeskLock()
    {
        // The guard goes first. Left to ordinary member destruction it would be destroyed after
        // this body, when the owner is already zero and updates are on again.
        lock.reset();
        if (MainWindow()) {
            RedrawLockOwner() = 0;
            EnableWindowUpdates(MainWindowWidget());
        }
    }
    std::optional<RedrawLockGuard> lock;
};

} // namespace

// The desk is a child of the panel and is destroyed with it. `main` may be null: the desk then has
// no filter or "+" button, lists no reports and still builds its widgets.
ReportsDesk::ReportsDesk(MainWindowParts *main, QFrame *panel)
    : QObject(panel)
    , PanelInformes(panel)
    , m_main(main)
{
    setObjectName(QStringLiteral("ReportsDesk"));
    Panel_Titulo_InformesTec = MakeNamed<QLabel>(panel, "Panel_Titulo_InformesTec");
    Panel_Titulo_InformesTec->setText(LangText[2164]);
    Panel_Titulo_InformesTec->setAlignment(Qt::AlignCenter);
    Panel_Titulo_InformesTec->setStyleSheet(QStringLiteral("background:#e9e9e9; color:#404040; font-weight:bold;"));

    Panel2Informes = MakeNamed<QFrame>(panel, "Panel2Informes");
    // Only a starting size: PanelInformesResize sets the width, LayoutReportTiles the height.
    Panel2Informes->setGeometry(5, kAreaTop, 400, 200);

    // The new-report tile.
    Panel_Cargar_IT_00 = MakeNamed<QFrame>(Panel2Informes, "Panel_Cargar_IT_00");
    SetTag(Panel_Cargar_IT_00, 0);
    Panel_Cargar_IT_00->setGeometry(8, 8, 162, 122);
    Image_Cargar_IT_00 = MakeNamed<QLabel>(Panel_Cargar_IT_00, "Image_Cargar_IT_00");
    Image_Cargar_IT_00->setPixmap(Glyph(QStringLiteral("document-new"), QSize(48, 48), QColor(0x80, 0x80, 0x80)));
    Image_Cargar_IT_00->setAlignment(Qt::AlignCenter);
    Label_Cargar_IT_00 = MakeNamed<QLabel>(Panel2Informes, "Label_Cargar_IT_00");
    Label_Cargar_IT_00->setText(LangText[727]);
    SetTag(Label_Cargar_IT_00, 0);

    // Tile 1, the newest report.
    Panel_Cargar_IT_01 = MakeNamed<QFrame>(Panel2Informes, "Panel_Cargar_IT_01");
    SetTag(Panel_Cargar_IT_01, 1);
    // The same place as the new-report tile: RebuildReportTiles shows one of the two and hides the
    // other.
    Panel_Cargar_IT_01->setGeometry(8, 8, 162, 122);
    SG_Cargar_IT_01 = MakeNamed<DiagramView>(Panel_Cargar_IT_01, "SG_Cargar_IT_01");
    SetTag(SG_Cargar_IT_01, 1);
    // One pixel in from each side of the 162 x 122 tile, so that the canvas leaves the border
    // uncovered.
    SG_Cargar_IT_01->setGeometry(1, 1, 160, 120);
    Label_Cargar_IT_01 = MakeNamed<QLabel>(Panel2Informes, "Label_Cargar_IT_01");
    SetTag(Label_Cargar_IT_01, 1);
    for (QLabel *l : {Label_Cargar_IT_00, Label_Cargar_IT_01}) {
        l->setAlignment(Qt::AlignCenter);
        l->resize(162, kLabelHeight);
    }
    for (QFrame *tile : {Panel_Cargar_IT_00, Panel_Cargar_IT_01})
        SetTileBorder(tile, kRestBorder);

    Panel_Selected = MakeNamed<QFrame>(Panel2Informes, "Panel_Selected");
    Panel_Selected->setStyleSheet(QStringLiteral("QFrame#Panel_Selected{background:transparent; border:2px solid red;}"));
    // The frame lies on top of the selected tile; without this it would take the clicks and moves
    // meant for the canvas under it.
    Panel_Selected->setAttribute(Qt::WA_TransparentForMouseEvents);
    Panel_Selected->hide();
    // A child of the area and not of a tile, since it moves from tile to tile and has to outlive
    // those that a rebuild deletes.
    Btn_EditarInforme = MakeNamed<QToolButton>(Panel2Informes, "Btn_EditarInforme");
    Btn_EditarInforme->setText(LangText[726]);
    Btn_EditarInforme->setToolTip(LangText[726]);
    Btn_EditarInforme->setIcon(SmallGlyph(62));
    Btn_EditarInforme->setAutoRaise(true);
    Btn_EditarInforme->hide();

    // A one-pixel white line that PanelInformesResize keeps on the panel's bottom edge, above the
    // tile area that runs on beneath it.
    Linea_Tapar = MakeNamed<QFrame>(panel, "Linea_Tapar");
    Linea_Tapar->setStyleSheet(QStringLiteral("background:white;"));

    PopupMenu_IT = MakeNamed<QMenu>(panel, "PopupMenu_IT");
    Eliminar_IT = PopupMenu_IT->addAction(LangText[737]);
    Eliminar_IT->setObjectName(QStringLiteral("Eliminar_IT"));
    PopupMenu_NuevoElemento = MakeNamed<QMenu>(panel, "PopupMenu_NuevoElemento");
    Nuevo1 = PopupMenu_NuevoElemento->addAction(LangText[727]);
    Nuevo1->setObjectName(QStringLiteral("Nuevo1"));
    connect(Eliminar_IT, &QAction::triggered, this, &ReportsDesk::Eliminar_ITClick);
    connect(Nuevo1, &QAction::triggered, this, &ReportsDesk::Panel_Cargar_IT_00Click);
    // The entry takes the tile's caption each time the menu opens, so a caption changed later
    // shows here too.
    connect(PopupMenu_NuevoElemento, &QMenu::aboutToShow, this, [this] { Nuevo1->setText(Label_Cargar_IT_00->text()); });
    panel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(panel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu_NuevoElemento->popup(PanelInformes->mapToGlobal(at)); });

    // Has to come before the event hooks below: one is installed on PanelInformes_Buscar itself,
    // and PanelInformesResize reads that pointer.
    BuildFilterPanel();

    // Tile 1's handlers; the tiles made later take the same.
    WireTile(1, SG_Cargar_IT_01, Label_Cargar_IT_01);
    for (QWidget *w : std::initializer_list<QWidget *>{Panel_Cargar_IT_00, Image_Cargar_IT_00, Label_Cargar_IT_00}) {
        // Without tracking, Qt reports moves only while a button is held, and hovering would not
        // select the tile.
        w->setMouseTracking(true);
        OnEventDo(w, QEvent::MouseMove, [this] {
            if (SelectedReportTile != 0)
                SelectReportTile(0);
        });
        // Taken here: left to travel on, a release on the picture would reach
        // the tile under it too and open a second wizard once the first closed.
        OnEvent(w, QEvent::MouseButtonRelease, [this](QEvent *e) {
            if (static_cast<QMouseEvent *>(e)->button() != Qt::LeftButton)
                return false;
            Panel_Cargar_IT_00Click();
            return true;
        });
    }
    OnEventDo(Label_Cargar_IT_00, QEvent::Enter, [this] {
        if (SelectedReportTile != 0)
            SelectReportTile(0);
    });
    // No layout manages the picture, so it follows the tile by hand whenever the tile changes
    // size.
    OnEventDo(Panel_Cargar_IT_00, QEvent::Resize, [this] { Image_Cargar_IT_00->setGeometry(Panel_Cargar_IT_00->rect()); });
    connect(Btn_EditarInforme, &QToolButton::clicked, this, &ReportsDesk::Btn_EditarInformeMouseUp);
    OnEventDo(Btn_EditarInforme, QEvent::Enter, [this] {
        Btn_EditarInforme->setIcon(SmallGlyph(63));
        Btn_EditarInforme->setFocus();
    });
    OnEventDo(Btn_EditarInforme, QEvent::Leave, [this] { Btn_EditarInforme->setIcon(SmallGlyph(62)); });
    OnEventDo(panel, QEvent::Resize, [this] { PanelInformesResize(); });
    OnEventDo(PanelInformes_Buscar, QEvent::Resize, [this] { PanelInformes_BuscarResize(); });
    OnEvent(Panel_Titulo_InformesTec, QEvent::MouseButtonDblClick, [this](QEvent *) {
        Panel_Titulo_InformesTecDblClick();
        return true;
    });
    // The wheel moves the tile area wherever the pointer is on the desk.
    for (QWidget *w : std::initializer_list<QWidget *>{panel, Panel2Informes})
        OnEvent(w, QEvent::Wheel, [this](QEvent *e) {
            // Only the sign counts: an event moves the area by the same five pixels however far
            // the wheel turned.
            const int dy = static_cast<QWheelEvent *>(e)->angleDelta().y();
            if (dy < 0)
                FormMouseWheelDown();
            else if (dy > 0)
                FormMouseWheelUp();
            // Taken here, so that a turn over Panel2Informes does not go on to the panel and
            // scroll a second time.
            return true;
        });

    if (main) {
        main->Btn_Mas->setIcon(SmallGlyph(66));
        OnEventDo(main->Btn_Mas, QEvent::Enter, [main] { main->Btn_Mas->setIcon(SmallGlyph(67)); });
        OnEventDo(main->Btn_Mas, QEvent::Leave, [main] { main->Btn_Mas->setIcon(SmallGlyph(66)); });
        main->BtnBuscarForm2->setIcon(SmallGlyph(68));
        // The filter and "+" buttons act on the desk while it shows the
        // reports, whatever module was opened last: the video-analysis
        // set-up, opened over this desk, leaves it on screen.
        OnEventDo(main->BtnBuscarForm2, QEvent::Enter, [this] {
            if (OnScreen())
                m_main->BtnBuscarForm2->setIcon(SmallGlyph(69));
        });
        OnEventDo(main->BtnBuscarForm2, QEvent::Leave, [this] {
            if (OnScreen())
                m_main->BtnBuscarForm2->setIcon(SmallGlyph(68));
        });
        connect(main->BtnBuscarForm2, &QToolButton::clicked, this, [this] {
            if (OnScreen())
                BtnBuscarForm2Click();
        });
        connect(main->Btn_Mas, &QToolButton::clicked, this, [this] {
            if (OnScreen())
                Panel_Cargar_IT_00Click();
        });
    }
}

// Reads the panel's own hidden flag. Unlike isVisible(), which RadioClicked uses, it does not ask
// whether the parents are on screen as well.
bool ReportsDesk::OnScreen() const
{
    return !PanelInformes->isHidden();
}

// Makes the filter panel's widgets without placing them; PanelInformes_BuscarResize does that once
// the panel gets a size. The defaults are chosen before the change handlers are connected, so
// building the panel does not set those handlers off.
void ReportsDesk::BuildFilterPanel()
{
    PanelInformes_Buscar = MakeFlatPanel(PanelInformes, "PanelInformes_Buscar", QColor(0xF4, 0xF4, 0xF4));
    PanelInformes_Buscar->hide();
    auto label = [this](const char *name, const QString &text) {
        auto *l = MakeNamed<QLabel>(PanelInformes_Buscar, name);
        l->setText(text);
        return l;
    };
    auto radio = [this](const char *name, const QString &text) {
        auto *r = MakeNamed<QRadioButton>(PanelInformes_Buscar, name);
        r->setText(text);
        // The buttons of all five groups share one parent, so Qt's own exclusivity would leave a
        // single one checked in the whole panel.
        r->setAutoExclusive(false); // the groups are kept by the click handler
        // clicked() comes from the user's clicks and not from setChecked(), so RadioClicked can
        // set buttons without calling itself again.
        connect(r, &QRadioButton::clicked, this, [this, r] { RadioClicked(r); });
        return r;
    };
    Label_FiltrarPorEquipo = label("Label_FiltrarPorEquipo", LangText[728]);
    FRB_TodosEquipos = radio("FRB_TodosEquipos", LangText[731]);
    FRB_FiltrarEquipo = radio("FRB_FiltrarEquipo", LangText[9030] + QStringLiteral("..."));
    FCB_FiltrarPorEquipo = MakeNamed<QComboBox>(PanelInformes_Buscar, "FCB_FiltrarPorEquipo");
    FCB_FiltrarPorEquipo->setEditable(true);
    TakesAnyText(FCB_FiltrarPorEquipo); // a filter, never stored
    FCB_FiltrarPorEquipo->hide();
    Label_FiltrarXArchivo = label("Label_FiltrarXArchivo", LangText[729]);
    FRB_FiltrarTexto_Todos = radio("FRB_FiltrarTexto_Todos", LangText[731]);
    FRB_FiltrarTexto_Texto = radio("FRB_FiltrarTexto_Texto", LangText[732] + QStringLiteral("..."));
    Edit_BuscarTexto = MakeNamed<QComboBox>(PanelInformes_Buscar, "Edit_BuscarTexto");
    Edit_BuscarTexto->setEditable(true);
    TakesAnyText(Edit_BuscarTexto); // a search, never stored
    Edit_BuscarTexto->setInsertPolicy(QComboBox::InsertAlphabetically);
    Edit_BuscarTexto->hide();
    Label_FiltrarXIT = label("Label_FiltrarXIT", LangText[730]);
    FRB_TipoIT_Todos = radio("FRB_TipoIT_Todos", LangText[731]);
    FRB_TipoIT_Playlist = radio("FRB_TipoIT_Playlist", LangText[4300]);
    FRB_TipoIT_Multimedia = radio("FRB_TipoIT_Multimedia", LangText[4301]);
    FCB_OrdenarPorFecha = label("FCB_OrdenarPorFecha", LangText[733]);
    FRB_CreacionIT = radio("FRB_CreacionIT", LangText[2505]);
    FRB_ModificacionIT = radio("FRB_ModificacionIT", LangText[2506]);
    Label_NumITmostrados = label("Label_NumITmostrados", LangText[734]);
    FRB_TodosNumIT = radio("FRB_TodosNumIT", LangText[731]);
    FRB_MaxNumIT = radio("FRB_MaxNumIT", LangText[735]);
    FSE_MaximoNumIT = MakeNamed<QSpinBox>(PanelInformes_Buscar, "FSE_MaximoNumIT");
    // The lowest maximum is 1, because FilterReportList passes 0 when the user has set no maximum.
    FSE_MaximoNumIT->setRange(1, 99);
    FSE_MaximoNumIT->setValue(10);
    PanelResultadoBusquedaIT = label("PanelResultadoBusquedaIT", QStringLiteral("(0) ") + LangText[736]);
    PanelResultadoBusquedaIT->setAlignment(Qt::AlignCenter);
    // Waits until the radio buttons and fields exist: RadioClicked builds its groups from all of
    // the buttons and also hides or recolours the fields.
    for (QRadioButton *r : {FRB_TodosEquipos, FRB_FiltrarTexto_Todos, FRB_TipoIT_Todos, FRB_CreacionIT, FRB_TodosNumIT})
        RadioClicked(r), r->setChecked(true);
    SetTextColour(FSE_MaximoNumIT, kSilver);

    // Connected after setValue(10), so that the starting value does not switch the maximum on; a
    // later change of the number does, and filters again through RadioClicked.
    connect(FSE_MaximoNumIT, &QSpinBox::valueChanged, this, [this] {
        FRB_MaxNumIT->setChecked(true);
        RadioClicked(FRB_MaxNumIT);
    });
    // A choice from a combo's list, or Return with its filter on, filters again.
    connect(FCB_FiltrarPorEquipo, &QComboBox::activated, this, [this] {
        if (!FCB_FiltrarPorEquipo->currentText().isEmpty())
            Refresh();
    });
    connect(Edit_BuscarTexto, &QComboBox::activated, this, [this] { Refresh(); });
    OnEvent(FCB_FiltrarPorEquipo, QEvent::KeyPress, [this](QEvent *e) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // With the filter off or the field empty, Return is passed on to the combo as an ordinary
        // key.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FRB_FiltrarEquipo->isChecked()
            && !FCB_FiltrarPorEquipo->currentText().isEmpty()) {
            Refresh();
            return true;
        }
        return false;
    });
    OnEvent(Edit_BuscarTexto, QEvent::KeyPress, [this](QEvent *e) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        const QString text = Edit_BuscarTexto->currentText();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FRB_FiltrarTexto_Texto->isChecked() && !text.isEmpty()) {
            // findText() compares exactly and by case here, so "Final" and "final" become two
            // entries, while a repeated search adds none.
            if (Edit_BuscarTexto->findText(text) < 0)
                Edit_BuscarTexto->addItem(text);
            Edit_BuscarTexto->model()->sort(0);
            // Adding an entry and sorting can change the current one, so the text saved above is
            // put back before Refresh reads it.
            Edit_BuscarTexto->setCurrentText(text);
            Refresh();
            return true;
        }
        return false;
    });
    // Entering a field blackens its border, leaving greys it.
    for (QWidget *field : std::initializer_list<QWidget *>{FCB_FiltrarPorEquipo, Edit_BuscarTexto, FSE_MaximoNumIT}) {
        const QString name = field->objectName();
        // Class and object name together form the style's selector, which keeps the border off the
        // field's inner widgets.
        const QString cls = QLatin1String(field->metaObject()->className());
        // Copies are captured because the focus handlers run long after this loop's variables are
        // gone.
        auto border = [field, name, cls](const QColor &c) {
            field->setStyleSheet(QStringLiteral("%1#%2{border:1px solid %3;}").arg(cls, name, c.name()));
        };
        border(kSilver);
        OnFocusEnter(field, [border] { border(Qt::black); });
        OnFocusExit(field, [border](QWidget *) { border(kSilver); });
    }
}

// Does what a button group would do, then shows or hides the field that belongs to the choice and
// lists the reports again. A choice that needs a text waits until there is one.
void ReportsDesk::RadioClicked(QRadioButton *button)
{
    const QList<QList<QRadioButton *>> groups{{FRB_TodosEquipos, FRB_FiltrarEquipo},
                                            {FRB_FiltrarTexto_Todos, FRB_FiltrarTexto_Texto},
                                            {FRB_TipoIT_Todos, FRB_TipoIT_Playlist, FRB_TipoIT_Multimedia},
                                            {FRB_CreacionIT, FRB_ModificacionIT},
                                            {FRB_TodosNumIT, FRB_MaxNumIT}};
    for (const QList<QRadioButton *> &group : groups) {
        if (!group.contains(button))
            continue;
        for (QRadioButton *r : group) {
            const bool on = r == button;
            // With auto-exclusivity off, a click on a checked button unchecks it. Setting it again
            // here keeps exactly one choice on in the group.
            r->setChecked(on);
            SetTextColour(r, on ? QColor(Qt::black) : kSilver);
            r->setProperty("BorderColor", on ? QColor(Qt::black) : kSilver);
        }
    }
    // Turned off below when the chosen filter still has an empty field, so that the list does not
    // change before the user has given a text.
    bool refresh = true;
    if (button == FRB_TodosEquipos)
        FCB_FiltrarPorEquipo->hide();
    else if (button == FRB_FiltrarEquipo) {
        // Kept across the refill of the list, which could replace what the user had typed.
        const QString typed = FCB_FiltrarPorEquipo->currentText();
        FillRivalLists(false, false, true, nullptr, FCB_FiltrarPorEquipo, nullptr);
        FCB_FiltrarPorEquipo->setCurrentText(typed);
        FCB_FiltrarPorEquipo->show();
        FCB_FiltrarPorEquipo->setFocus();
        refresh = !FCB_FiltrarPorEquipo->currentText().isEmpty();
    } else if (button == FRB_FiltrarTexto_Todos)
        Edit_BuscarTexto->hide();
    else if (button == FRB_FiltrarTexto_Texto) {
        Edit_BuscarTexto->show();
        refresh = !Edit_BuscarTexto->currentText().isEmpty();
    } else if (button == FRB_TodosNumIT)
        SetTextColour(FSE_MaximoNumIT, kSilver);
    else if (button == FRB_MaxNumIT)
        SetTextColour(FSE_MaximoNumIT, Qt::black);
    // The defaults chosen at creation list nothing yet.
    if (refresh && PanelInformes->isVisible())
        Refresh();
}

// The folder that holds the season's reports, or an empty string without a main window or a usable
// season name. Eliminar_ITClick uses it as the bound for what may be deleted.
QString ReportsDesk::ReportDataBase() const
{
    if (!m_main || !IsValidPathName(Program().TeamSeasonName))
        return {};
    return Program().DataRoot + QStringLiteral("Teams/") + Program().TeamSeasonName + QStringLiteral("/Report_DataBase");
}

// Lists, filters, rebuilds and then drops the selection. It has to run after anything that changes
// the files or the filter, since the tiles are not updated one by one.
void ReportsDesk::Refresh()
{
    BusyCursor busy;
    // Cleared before the season is tested: with no season open the list stays empty and the
    // new-report tile alone is shown.
    Memo_Files_Playlist.clear();
    // Without an open team-season nothing is listed (never every season's reports).
    if (m_main && IsValidPathName(Program().TeamSeasonName))
        ListReportFiles(Program().DataRoot + QStringLiteral("Teams/") + Program().TeamSeasonName, QStringLiteral(".***"),
                        Memo_Files_Playlist, FRB_CreacionIT->isChecked());
    FilterReportList();
    RebuildReportTiles();
    Panel_Selected->hide();
    Btn_EditarInforme->hide();
    // Tile numbers are handed out anew by the rebuild, so the old number could now stand for a
    // different report.
    SelectedReportTile = -1;
    // QLabel derives from QFrame, so without the name pattern the captions and the red selection
    // frame would be given tile borders too.
    for (QFrame *tile : Panel2Informes->findChildren<QFrame *>(QRegularExpression(QStringLiteral("^Panel_Cargar_IT_"))))
        SetTileBorder(tile, kRestBorder);
    for (QLabel *label : Panel2Informes->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^Label_Cargar_IT_"))))
        SetTextColour(label, kSilver);
}

// Collects the panel's choices and cuts Memo_Files_Playlist down in place. The order by creation
// or modification is not among them: Refresh hands that to ListReportFiles earlier.
void ReportsDesk::FilterReportList()
{
    ReportFilter filter;
    // The combo can still hold a text while its filter is off, so the radio button decides whether
    // it counts.
    if (FRB_FiltrarEquipo->isChecked())
        filter.team = FCB_FiltrarPorEquipo->currentText();
    if (FRB_FiltrarTexto_Texto->isChecked())
        filter.text = Edit_BuscarTexto->currentText();
    // 1 for playlists, 2 for multimedia reports, 0 when neither button is checked.
    filter.kind = FRB_TipoIT_Playlist->isChecked() ? 1 : FRB_TipoIT_Multimedia->isChecked() ? 2 : 0;
    filter.maximum = FRB_MaxNumIT->isChecked() ? FSE_MaximoNumIT->value() : 0;
    // The leading "::" is needed: without it the name would mean this member, which takes no
    // arguments.
    const int found = ::FilterReportList(Memo_Files_Playlist, filter);
    PanelResultadoBusquedaIT->setText(QStringLiteral("(%1) ").arg(found) + LangText[736]);
    SetTextColour(PanelResultadoBusquedaIT, found == 0 ? kSilver : QColor(Qt::black));
}

// Loads the slide "D0001.dps" from the outline's folder into the canvas and returns how far its
// page reaches. The graph is cleared first, so a report without that file shows an empty preview
// and not the one from before.
QSize ReportsDesk::LoadPreview(DiagramView *canvas, const QString &outlinePath)
{
    TDiagramGraph &graph = canvas->Graph();
    graph.Clear();
    const QString slide = QFileInfo(outlinePath).absolutePath() + QStringLiteral("/D0001.dps");
    if (QFileInfo::exists(slide)) {
        try {
            graph.LoadFromFile(slide);
        } catch (const std::exception &e) {
            // A damaged first slide leaves its tile empty; the others are built.
            WriteLog(QStringLiteral("Exception: BOIT3910 ") + QString::fromLocal8Bit(e.what()) + u' ' + slide);
            graph.Clear();
        }
    }
    graph.SetCommandMode(0);
    graph.SetShowGrid(false);
    graph.HorzScrollBar().SetVisible(false);
    graph.VertScrollBar().SetVisible(false);
    for (const TGraphObject *o : graph.Objects())
        if (o->Tag() == 10001) {
            // The right and bottom edges are returned, so the extent counts from the drawing's
            // origin: a page from 10 to 810 gives a width of 810, not 800.
            const GraphRect page = o->GetBoundsRect();
            return QSize(page.Right, page.Bottom);
        }
    // A default QSize is -1 by -1, so the callers' tests for more than 0 fail and they keep the
    // size and zoom they already had.
    return {};
}

// Finds a tile by its name, so no list of tiles has to be kept in step with the rebuilds. Gives
// null for a number that has no tile.
QFrame *ReportsDesk::TilePanel(int tag) const
{
    return Panel2Informes->findChild<QFrame *>(QStringLiteral("Panel") + kNamePart + TwoDigits(tag), Qt::FindDirectChildrenOnly);
}

QLabel *ReportsDesk::TileLabel(int tag) const
{
    return Panel2Informes->findChild<QLabel *>(QStringLiteral("Label") + kNamePart + TwoDigits(tag), Qt::FindDirectChildrenOnly);
}

// The empty name matches whatever DiagramView lies directly in the tile. The new-report tile holds
// only a picture label and gives null.
DiagramView *ReportsDesk::TileCanvas(int tag) const
{
    QFrame *tile = TilePanel(tag);
    return tile ? tile->findChild<DiagramView *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The handlers remember the tile's number, not its report. That lets tile 1 be wired once and
// still open whichever report is newest after a refresh.
void ReportsDesk::WireTile(int tag, DiagramView *canvas, QLabel *label)
{
    canvas->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(canvas, &DiagramView::MouseUp, this, [this, tag](Qt::MouseButton b, TShiftState, QPoint) {
        if (b == Qt::LeftButton)
            OpenReportTile(tag);
    });
    // Moves arrive in quick succession; the test keeps the tiles from being restyled for every one
    // of them.
    connect(canvas, &DiagramView::MouseMove, this, [this, tag](TShiftState, QPoint) {
        if (SelectedReportTile != tag)
            SelectReportTile(tag);
    });
    // The menu's delete entry acts on SelectedReportTile and not on this canvas; moving the
    // pointer onto the canvas is what brings the two together.
    connect(canvas, &QWidget::customContextMenuRequested, this,
            [this, canvas](const QPoint &at) { PopupMenu_IT->popup(canvas->mapToGlobal(at)); });
    OnEvent(label, QEvent::MouseButtonRelease, [this, tag](QEvent *e) {
        if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
            OpenReportTile(tag);
        return false;
    });
    OnEventDo(label, QEvent::Enter, [this, tag] {
        if (SelectedReportTile != tag)
            SelectReportTile(tag);
    });
}

// Makes the panel, canvas and caption of tile 2 and up, modelled on tile 1. They stay hidden until
// RebuildReportTiles has filled them, and belong to the area, which deletes what is left of them.
QFrame *ReportsDesk::MakeTile(int tag, QSize tileSize)
{
    const QString number = TwoDigits(tag);
    auto *tile = new QFrame(Panel2Informes);
    tile->setObjectName(QStringLiteral("Panel") + kNamePart + number);
    SetTag(tile, tag);
    // A provisional place that LayoutReportTiles replaces: tile 2 beside a tile 1 of 162 pixels
    // starts at 2 x 178 + 8 = 364.
    tile->setGeometry(tag * (Panel_Cargar_IT_01->width() + 16) + 8, 8, tileSize.width(), tileSize.height());
    SetTileBorder(tile, Panel_Cargar_IT_01->property("BorderColor").value<QColor>());
    auto *canvas = new DiagramView(tile);
    canvas->setObjectName(QStringLiteral("SG") + kNamePart + number);
    SetTag(canvas, tag);
    // The caller changes only the canvas's width afterwards, so this height is common to all the
    // tiles it makes.
    canvas->setGeometry(1, 1, SG_Cargar_IT_01->width(), SG_Cargar_IT_01->height());
    auto *label = new QLabel(Panel2Informes);
    label->setObjectName(QStringLiteral("Label") + kNamePart + number);
    SetTag(label, tag);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Label_Cargar_IT_01->font());
    WireTile(tag, canvas, label);
    return tile;
}

// Turns the filtered list into tiles. Tiles 0 and 1 are kept and reused, since members and
// handlers refer to them; the others are made anew. Tile 1 comes first because the later ones take
// their height and their fallback zoom from it.
void ReportsDesk::RebuildReportTiles()
{
    // Deleted at once and not with deleteLater(): the new tiles take the same names, and a
    // lingering old one could be what a search by name finds.
    for (QFrame *tile : Panel2Informes->findChildren<QFrame *>(QRegularExpression(QStringLiteral("^Panel_Cargar_IT_")),
                                                                Qt::FindDirectChildrenOnly))
        if (tile != Panel_Cargar_IT_00 && tile != Panel_Cargar_IT_01)
            delete tile;
    for (QLabel *label : Panel2Informes->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^Label_Cargar_IT_")),
                                                                Qt::FindDirectChildrenOnly))
        if (label != Label_Cargar_IT_00 && label != Label_Cargar_IT_01)
            delete label;
    Panel_Cargar_IT_01->hide();
    Label_Cargar_IT_01->hide();
    QToolButton *more = m_main ? m_main->Btn_Mas : nullptr;

    const int lines = int(Memo_Files_Playlist.size());
    if (lines == 0) {
        Panel_Cargar_IT_00->show();
        Label_Cargar_IT_00->show();
        if (more)
            more->hide();
    } else {
        // The list runs from oldest to newest, so its last line is tile 1.
        const QString newest = ReportPathOf(Memo_Files_Playlist.last());
        const QSize extent = LoadPreview(SG_Cargar_IT_01, newest);
        const QString caption = QFileInfo(newest).completeBaseName();
        Label_Cargar_IT_01->setText(caption);
        Label_Cargar_IT_01->setToolTip(newest);
        Panel_Cargar_IT_01->setToolTip(newest);
        // The zoom that stays when the slide has no page to measure; tile 1 then also keeps its
        // present size.
        SG_Cargar_IT_01->Graph().SetZoom(100);
        if (extent.width() > 0 && extent.height() > 0) {
            const int a = extent.height(), b = extent.width();
            // A preview is a fifth of the desk's height, or a sixth with more than nine reports.
            // With a desk 900 high, 12 reports and a page of 800 x 600, the zoom is 150 x 100 /
            // 600 = 25 and the canvas 200 x 150. The test above rules out a division by zero.
            const int zoom = (PanelInformes->height() / (lines > 9 ? 6 : 5)) * 100 / a;
            SG_Cargar_IT_01->Graph().SetZoom(zoom);
            SG_Cargar_IT_01->resize(int(std::lround(b * zoom / 100.0)), int(std::lround(a * zoom / 100.0)));
            // Two more pixels each way for the border, one on either side.
            Panel_Cargar_IT_01->resize(SG_Cargar_IT_01->width() + 2, SG_Cargar_IT_01->height() + 2);
        }
        // Sized although it is hidden below: the layout's cell height and tile width are read from
        // the new-report tile and its caption.
        Panel_Cargar_IT_00->setGeometry(Panel_Cargar_IT_00->x(), 8, Panel_Cargar_IT_01->width(), Panel_Cargar_IT_01->height());
        Label_Cargar_IT_00->setGeometry(Panel_Cargar_IT_00->x(), Panel_Cargar_IT_00->geometry().bottom() + 3,
                                        Panel_Cargar_IT_01->width(), kLabelHeight);
        Panel_Cargar_IT_01->show();
        Label_Cargar_IT_01->show();
        Label_Cargar_IT_01->resize(Panel_Cargar_IT_01->width(), kLabelHeight);
        Panel_Cargar_IT_00->hide();
        Label_Cargar_IT_00->hide();
        // With the new-report tile hidden, the "+" button takes over its task; with no reports it
        // is the other way round.
        if (more) {
            more->show();
            more->raise();
        }
        // The others, from the second newest back to the oldest.
        const int zoom1 = SG_Cargar_IT_01->Graph().Zoom();
        for (int i = lines - 2, tag = 2; i >= 0; --i, ++tag) {
            const QString path = ReportPathOf(Memo_Files_Playlist[i]);
            QFrame *tile = MakeTile(tag, Panel_Cargar_IT_01->size());
            tile->setToolTip(path);
            DiagramView *canvas = TileCanvas(tag);
            const QSize own = LoadPreview(canvas, path);
            int zoom = zoom1;
            // The height is shared and the width follows the page: in a tile 152 high, a page of
            // 1280 x 720 gets zoom 21, a canvas 269 wide and a tile of 271.
            if (own.width() > 0 && own.height() > 0)
                zoom = tile->height() * 100 / own.height();
            canvas->Graph().SetZoom(zoom);
            const int width = own.width() > 0 ? int(std::lround(own.width() * zoom / 100.0)) : SG_Cargar_IT_01->width();
            canvas->resize(width, canvas->height());
            tile->resize(width + 2, tile->height());
            canvas->setToolTip(path);
            QLabel *label = TileLabel(tag);
            label->setGeometry(tile->x(), tile->geometry().bottom() + 3, tile->width(), Label_Cargar_IT_01->height());
            label->setText(QFileInfo(path).completeBaseName());
            label->setToolTip(path);
            // Has to happen before LayoutReportTiles, which passes over hidden tiles.
            tile->show();
            label->show();
        }
    }
    // A cell is the tile, a gap of 3 pixels and the caption.
    LayoutReportTiles(Panel2Informes, kNamePart, Panel_Cargar_IT_00->height() + Label_Cargar_IT_00->height() + 3,
                      Panel_Cargar_IT_00->width());
}

// Places the visible tiles row by row in order of number and makes the area as high as they need.
// It sets no tile sizes, so it can be repeated whenever the area's width changes.
void ReportsDesk::LayoutReportTiles(QWidget *area, const QString &namePart, int cellHeight, int tileWidth)
{
    // An area 800 wide with tiles of 162 takes 800 / 178 = 4 in a row, and the gap is (800 - 648)
    // / 5 = 30. At least one tile a row is assumed, so an area narrower than a tile does not lead
    // to a division by zero.
    const int perRow = std::max(1, area->width() / (tileWidth + 16));
    const int gap = (area->width() - tileWidth * perRow) / (perRow + 1);
    int x = 15, placed = 0, i = 1, row = 0;
    // The end is included: number 0 is the new-report tile, and the reports run from 1 to the size
    // of the list.
    for (int k = 0; k <= Memo_Files_Playlist.size(); ++k) {
        auto *tile = area->findChild<QFrame *>(QStringLiteral("Panel") + namePart + TwoDigits(k), Qt::FindDirectChildrenOnly);
        if (!tile || tile->isHidden())
            continue;
        // Rows are 16 pixels apart and begin 30 below the area's top: with cells of 143, the
        // second row starts at 143 + 16 + 30 = 189.
        tile->move(x + gap, cellHeight * row + 16 * row + 30);
        ++placed;
        if (auto *label = area->findChild<QLabel *>(QStringLiteral("Label") + namePart + TwoDigits(k), Qt::FindDirectChildrenOnly)) {
            // Set from the bottom of the cell upwards, so the captions of a row line up whatever
            // the tiles' own heights.
            label->setGeometry(x + gap, cellHeight * (row + 1) + 16 * row - label->height() + 30, tileWidth, label->height());
            // The last caption placed decides the height, with 10 pixels to spare. The wheel
            // handlers compare this height with the desk's to see whether there is anything to
            // scroll.
            area->resize(area->width(), label->geometry().bottom() + 1 + 10);
        }
        ++i;
        // The next tile starts from this one's real right edge, because tiles differ in width.
        x = tile->geometry().right() + 1;
        // After four tiles with four to a row, this becomes 1 just as the column count below
        // starts again.
        row = placed / perRow;
        if (i > perRow) {
            i = 1;
            x = 15;
        }
    }
}

// Marks one tile and greys the rest. A number without a tile, such as -1, leaves nothing marked
// and the frame and edit button hidden.
void ReportsDesk::SelectReportTile(int tag)
{
    SelectedReportTile = tag;
    Panel_Selected->hide();
    Btn_EditarInforme->hide();
    for (QFrame *tile : Panel2Informes->findChildren<QFrame *>(QRegularExpression(QStringLiteral("^Panel_Cargar_IT_")),
                                                                Qt::FindDirectChildrenOnly)) {
        if (TagOf(tile) != tag) {
            SetTileBorder(tile, kRestBorder);
            continue;
        }
        SetTileBorder(tile, Qt::black);
        // Two pixels larger on every side, so the red line runs around the tile and not over its
        // preview.
        Panel_Selected->setGeometry(tile->geometry().adjusted(-2, -2, 2, 2));
        Panel_Selected->show();
        Panel_Selected->raise();
        // The new-report tile has no report behind it, so it gets the frame but no edit button.
        if (tag != 0) {
            Btn_EditarInforme->move(Panel_Selected->x() + 5, Panel_Selected->y() + 5);
            Btn_EditarInforme->show();
            // Raised after the frame, which would otherwise lie over it.
            Btn_EditarInforme->raise();
        }
    }
    for (QLabel *label : Panel2Informes->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^Label_Cargar_IT_")),
                                                                Qt::FindDirectChildrenOnly))
        SetTextColour(label, TagOf(label) == tag ? QColor(Qt::black) : kSilver);
}

// Reads the tile's report into the reports window and shows that window, starting the presentation
// when `play` is set. `lockOwner` is the number under which the redraw lock is taken.
void ReportsDesk::OpenReport(int tag, bool play, int lockOwner)
{
    // A running show keeps its report: the second click of a double click on
    // a tile reaches the desk before the show covers the screen, and reading
    // the report again under the show left the window half in the show.
    if (const TForm_Informe1 *shown = Form_Informe1.Existing(); shown && shown->ShowRunning && shown->isVisible())
        return;
    BusyCursor busy;
    DeskLock lock(lockOwner);
    // Makes the field that has the focus run its focus-out handlers now, before the report is
    // read.
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    // An analysis window not made yet has nothing to cover; made later it
    // shows as this leaves it.
    TForm_Lumo *lumo = Form_Lumo.Existing();
    if (lumo) {
        lumo->Panel_HourGlass->show();
        lumo->Panel_HourGlass->raise();
        lumo->Panel2Lumo->hide();
    }
    if (m_main)
        Program().ConfigMode = 10;
    // Lets the hourglass be painted before the load keeps the program busy. Handlers run in here
    // may rebuild the tiles, which is why the tile is looked up only afterwards.
    QCoreApplication::processEvents();
    try {
        QFrame *tile = tag > 0 ? TilePanel(tag) : nullptr;
        TForm_Informe1 *report = Form_Informe1;
        if (tile && report) {
            const QString path = tile->toolTip();
            int kind = 0, subtype = 0;
            // Turns false only when LoadReportOutline refuses the file; the window is then not
            // brought up.
            bool loaded = true;
            // A ".plt" names no kind: nothing is loaded and the window shows what it held.
            if (QFileInfo::exists(path) && ReportKindOfFile(path, &kind, &subtype))
                loaded = report->LoadReportOutline(false, kind, false, path, subtype);
            if (loaded) {
                if (!play)
                    report->Panel_DatosGeneralesResize();
                if (m_main)
                    report->resize(m_main->Window()->size());
                report->Btn_Informe_Info2->click();
                report->Diapo_Disenyo->hide();
                QFrame *outline = report->Panel_EsquemaTV;
                QFrame *holder = report->FlatPanelEsquema;
                QFrame *clips = report->Panel_Menu_VideoClipsPL;
                // The outline's holder fills the space down to the clip menu, with a bottom margin
                // equal to its left one: 600 high, holder at (5, 40) and a menu of 50 give 600 -
                // 40 - 5 - 50 = 505.
                holder->resize(holder->width(), std::max(0, outline->height() - holder->y() - holder->x() - clips->height()));
                clips->setGeometry(0, outline->height() - clips->height(), outline->width(), clips->height());
                clips->show();
                report->raise();
                if (play) {
                    // Played from its tile a report starts at its cover,
                    // whatever was selected in it before it was read.
                    RichTreeModel *items = report->TV_Esquema->Items();
                    items->SetSelected(items->GetFirstNode());
                    report->PlayPresentacion->trigger();
                }
                report->Tag = play ? 1 : 0;
                report->show();
                report->activateWindow();
                if (report->TV_Esquema->isVisible())
                    report->TV_Esquema->setFocus();
            }
        }
    } catch (const std::exception &e) {
        // Caught here so that the lines below still run: they take the hourglass off the analysis
        // window and show its contents again.
        WriteLog(QStringLiteral("Exception: BOIT3912 ") + QString::fromLocal8Bit(e.what()));
    }
    if (lumo) {
        if (QWidget *focus = lumo->focusWidget())
            focus->clearFocus();
    }
    TrimWorkingSet();
    if (lumo) {
        lumo->Panel_HourGlass->hide();
        lumo->Panel2Lumo->show();
    }
    QCoreApplication::processEvents();
}

// A click on a tile plays the report; the edit button is the way to open it for changes.
void ReportsDesk::OpenReportTile(int tag)
{
    OpenReport(tag, true, 236);
}

void ReportsDesk::Btn_EditarInformeMouseUp()
{
    // Leaves out both -1, no selection, and 0, the new-report tile.
    if (SelectedReportTile > 0)
        OpenReport(SelectedReportTile, false, 235);
}

// Deletes the selected report's folder after asking. The order matters: first the folder is
// checked against the season's reports, then the reports window lets go of it, then it is removed
// and the desk listed anew.
void ReportsDesk::Eliminar_ITClick()
{
    if (ShowMessage(MsgIcon::Question, LangText[1214], LangText[1002], QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    // Windows does not remove a folder that is a program's current directory, so the program first
    // moves to its own folder.
    QDir::setCurrent(ProgramFolder());
    QFrame *tile = SelectedReportTile > 0 ? TilePanel(SelectedReportTile) : nullptr;
    if (!tile)
        return;
    const QString base = ReportDataBase();
    // Only a report's own folder inside the team-season's reports is deleted.
    const QString folder = DeletableReportFolder(tile->toolTip(), base);
    // Collects the outcome of every step; an empty text at the end means that the report is gone.
    QString error;
    if (folder.isEmpty()) {
        error = QStringLiteral("not a report folder: ") + QFileInfo(tile->toolTip()).absolutePath();
    } else {
        // The reports window lets go of the report first: its saves would fail
        // on the gone folder. (Hiding it may rebuild the tiles: `tile` is not
        // used after this.)
        // A window not made yet holds no report.
        TForm_Informe1 *reports = Form_Informe1.Existing();
        if (reports && reports->HoldsReportIn(folder))
            reports->LetGoOfReport();
        // A folder that no longer exists counts as deleted. When the deletion fails without a
        // message, the folder's name stands in for one, so the failure is still reported below.
        if (QFileInfo(folder).isDir() && !DeleteFolderTreeInside(folder, base, &error) && error.isEmpty())
            error = folder;
    }
    // Leaves before Refresh, so the tiles and the selection stay as they were.
    if (!error.isEmpty()) {
        WriteLog(QStringLiteral("Exception: BOIT3911 ") + error);
        ShowMessage(MsgIcon::Warning, LangText[1215], LangText[1004]);
        return;
    }
    SelectedReportTile = -1;
    Panel_Selected->hide();
    Btn_EditarInforme->hide();
    Refresh();
    QDir::setCurrent(ProgramFolder());
}

// Opens the set-up window for a new report. The new-report tile, the desk's menu and the "+"
// button all end here.
void ReportsDesk::Panel_Cargar_IT_00Click()
{
    BusyCursor busy;
    if (m_main)
        Program().ConfigMode = 13;
    // Presets left from an earlier report would otherwise still be set when the set-up window
    // opens.
    if (Form_Informe1)
        for (QString &preset : Form_Informe1->NewReportPresets)
            preset.clear();
    {
        // The window lives only in this block, so it is already destroyed when the working set is
        // trimmed.
        std::unique_ptr<TFormConfig> setup(new TFormConfig(m_main ? m_main->Window() : nullptr));
        setup->ReportSubtype = 0;
        setup->ShowConfigMode(13);
        // exec() returns only once the window is closed, so without this the busy cursor would
        // stay for as long as the user works in it.
        busy.Restore();
        setup->exec();
    }
    TrimWorkingSet();
}

// Opens or closes the filter panel and gives the tiles the width that is left. On a desk 1000 wide
// the open panel takes 200, and the area starts at 204 with a width of 791; closed, it starts at 5
// with 990.
void ReportsDesk::BtnBuscarForm2Click()
{
    const int titleBottom = Panel_Titulo_InformesTec->geometry().bottom() + 1;
    if (PanelInformes_Buscar->isHidden()) {
        PanelInformes_Buscar->setGeometry(0, titleBottom, PanelInformes->width() / 5,
                                          std::max(0, PanelInformes->height() - titleBottom));
        PanelInformes_Buscar->show();
        PanelInformes_Buscar->raise();
        // Only the left edge changes; the top is kept, and with it how far the tiles are scrolled.
        Panel2Informes->move(PanelInformes_Buscar->geometry().right() + 1 + 4, Panel2Informes->y());
    } else {
        PanelInformes_Buscar->hide();
        Panel2Informes->move(5, Panel2Informes->y());
    }
    Panel2Informes->resize(std::max(0, PanelInformes->width() - 5 - Panel2Informes->x()), Panel2Informes->height());
    LayoutReportTiles(Panel2Informes, kNamePart, Panel_Cargar_IT_00->height() + Label_Cargar_IT_00->height() + 3,
                      Panel_Cargar_IT_00->width());
    // The tiles have just moved, so selecting the same one again brings the red frame and the edit
    // button to its new place.
    SelectReportTile(SelectedReportTile);
}

void ReportsDesk::FormMouseWheelDown()
{
    // Tiles that fit below the title with 10 pixels to spare are not scrolled: on a desk 700 high,
    // that is an area of less than 668.
    if (Panel2Informes->height() < PanelInformes->height() - Panel_Titulo_InformesTec->height() - 10)
        return;
    DeskLock lock(56);
    // Stops once the area's bottom edge has come up to the panel's, so the tiles cannot be
    // scrolled out of sight.
    if (PanelInformes->isVisible() && Panel2Informes->geometry().bottom() > PanelInformes->height() - 1)
        Panel2Informes->move(Panel2Informes->x(), Panel2Informes->y() - 5);
}

void ReportsDesk::FormMouseWheelUp()
{
    if (Panel2Informes->height() < PanelInformes->height() - Panel_Titulo_InformesTec->height() - 10)
        return;
    DeskLock lock(57);
    // The limit stops the area at its resting place: from 22, a step of five would give 27, and 25
    // is taken.
    if (PanelInformes->isVisible())
        Panel2Informes->move(Panel2Informes->x(), std::min(kAreaTop, Panel2Informes->y() + 5));
}

// Fits everything to the panel's new size. The tiles are only moved: their zoom was worked out
// from the desk's height in RebuildReportTiles and stays until the next Refresh.
void ReportsDesk::PanelInformesResize()
{
    Panel_Titulo_InformesTec->setGeometry(0, 0, PanelInformes->width(), kTitleHeight);
    Linea_Tapar->setGeometry(0, PanelInformes->height() - 1, PanelInformes->width(), 1);
    // Raised again so that it covers the lower end of a tile area that is longer than the panel.
    Linea_Tapar->raise();
    if (!PanelInformes_Buscar->isHidden())
        PanelInformes_Buscar->setGeometry(0, kTitleHeight, PanelInformes->width() / 5,
                                          std::max(0, PanelInformes->height() - kTitleHeight));
    Panel2Informes->resize(std::max(0, PanelInformes->width() - 5 - Panel2Informes->x()), Panel2Informes->height());
    LayoutReportTiles(Panel2Informes, kNamePart, Panel_Cargar_IT_00->height() + Label_Cargar_IT_00->height() + 3,
                      Panel_Cargar_IT_00->width());
}

void ReportsDesk::PanelInformes_BuscarResize()
{
    const int w = PanelInformes_Buscar->width();
    // The lowest 24 pixels are kept for the count of reports found.
    const int resultTop = PanelInformes_Buscar->height() - 24;
    const struct {
        QLabel *label;
        QList<QRadioButton *> radios;
        QWidget *field; // beside the last radio button
    } groups[] = {{Label_FiltrarPorEquipo, {FRB_TodosEquipos, FRB_FiltrarEquipo}, FCB_FiltrarPorEquipo},
                  {Label_FiltrarXArchivo, {FRB_FiltrarTexto_Todos, FRB_FiltrarTexto_Texto}, Edit_BuscarTexto},
                  {Label_FiltrarXIT, {FRB_TipoIT_Todos, FRB_TipoIT_Playlist, FRB_TipoIT_Multimedia}, nullptr},
                  {FCB_OrdenarPorFecha, {FRB_CreacionIT, FRB_ModificacionIT}, nullptr},
                  {Label_NumITmostrados, {FRB_TodosNumIT, FRB_MaxNumIT}, FSE_MaximoNumIT}};
    // Each group a gap of an eighteenth of the panel below the last; on a
    // panel too short for those gaps (a low screen) they close up as far as
    // needed, so that no option lies under the count of reports found.
    int content = 0;
    // Adds up what the groups take without the gaps between them; the 2 and the 5 have to match
    // the steps of the placing loop below.
    for (const auto &g : groups) {
        content += g.label->sizeHint().height() + 2;
        for (QRadioButton *r : g.radios)
            content += r->sizeHint().height() + 5;
    }
    // The last field stands 2 pixels above its radio button and may reach below it.
    const auto &last = groups[std::size(groups) - 1];
    content += std::max(0, last.field->sizeHint().height() - 2 - last.radios.last()->sizeHint().height());
    const int groupCount = int(std::size(groups));
    // With a panel 540 high and a content of 400, the gap is the smaller of 540 / 18 = 30 and (516
    // - 400) / 5 = 23. If even the bare content is too high, it is 0.
    const int v = std::max(0, std::min(PanelInformes_Buscar->height() / 18, (resultTop - content) / groupCount));
    int y = 0;
    for (const auto &g : groups) {
        g.label->setGeometry(8, y + v, w - 16, g.label->sizeHint().height());
        // With the 5 that each radio button adds, the first one stands 7 pixels below its label.
        y = g.label->geometry().bottom() + 1 + 7 - 5;
        for (QRadioButton *r : g.radios) {
            r->setGeometry(14, y + 5, r->sizeHint().width(), r->sizeHint().height());
            y = r->geometry().bottom() + 1;
        }
        if (g.field) {
            QRadioButton *last = g.radios.last();
            const int left = last->geometry().right() + 6;
            // The field takes the rest of the row up to 10 pixels from the edge, but is at least
            // 40 wide even if it then runs past it.
            g.field->setGeometry(left, last->y() - 2, std::max(40, w - 10 - left), g.field->sizeHint().height());
        }
    }
    PanelResultadoBusquedaIT->setGeometry(0, resultTop, w, 24);
}

void ReportsDesk::Panel_Titulo_InformesTecDblClick()
{
    // The reports panel lies on the calendar's place: expanded or restored
    // with it, and placed on it as the "Informes" button places it.
    if (m_main && m_main->Desk_Calendario) {
        m_main->Desk_Calendario->Panel_Titulo_TempDblClick();
        // Read after the calendar has changed, so the panel gets the new place. A change of size
        // also runs PanelInformesResize, which lays out the tiles again.
        PanelInformes->setGeometry(m_main->PanelCalendario->geometry());
        m_main->BtnBuscarForm2->move(PanelInformes->pos());
        m_main->Btn_Mas->move(PanelInformes->geometry().right() + 1 - m_main->Btn_Mas->width(), PanelInformes->y());
    }
    PanelInformes->raise();
    if (m_main) {
        // Raised after the panel, which would otherwise cover the two buttons in its upper
        // corners.
        m_main->BtnBuscarForm2->raise();
        m_main->Btn_Mas->raise();
        m_main->HideQuickInfo();
    }
}
