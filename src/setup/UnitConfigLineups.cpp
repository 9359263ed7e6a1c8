// The teams page (page 4): the side buttons, each side's call-up and squad
// trees with their splitter, the side's information and observations, the
// country chooser; and the moves of players between and within the trees.
#include "setup/UnitConfig.h"
#include "platform/Cp1252.h"
#include "setup/UnitConfigParts.h"
#include "setup/SetupRules.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "platform/ClickLabel.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "widgets/TextFilters.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QFrame>
#include <QLabel>

#include <algorithm>
#include <functional>
#include <vector>

using namespace ConfigParts;

namespace {
// Page layout in pixels: the home panel starts at x 10 and the away one at 10 + 196 + 6 = 212,
// ending at 408. The insert button sits at 414 to 442, so kInfoLeft must stay right of that. A
// change of width here moves the panels, the side buttons above them and the insert button
// together.
constexpr int kTreePanelWidth = 196;
constexpr int kTreePanelTop = 42;
constexpr int kTreePanelHeight = 350;
constexpr int kInfoLeft = 450;
constexpr int kSplitterHeight = 4;
const QColor kPageColour(0xF7, 0xF7, 0xF7);

// A player tree: drops are the window's to decide (which trees a drag may
// come from, and what a drop does), never Qt's own item moves.
class PlayerTree : public QTreeWidget
{
public:
    using Accepts = std::function<bool(QTreeWidget *source)>;
    using Drops = std::function<void(QTreeWidget *source, QTreeWidgetItem *at)>;
    // Both callbacks are called later, during a drag, and not while the tree is being built. They
    // may therefore refer to trees that do not exist yet, as BuildSideTrees does.
    PlayerTree(QWidget *parent, Accepts accepts, Drops drops)
        : QTreeWidget(parent), m_accepts(std::move(accepts)), m_drops(std::move(drops))
    {
        setHeaderHidden(true);
        setIconSize(QSize(16, 16));
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::MoveAction);
        setContextMenuPolicy(Qt::CustomContextMenu);
    }

protected:
    // The enter event derives from the move event, so one test serves both.
    void dragEnterEvent(QDragEnterEvent *e) override { decide(e); }
    void dragMoveEvent(QDragMoveEvent *e) override
    {
        // The base class goes first, for its scrolling and drop indicator. It also accepts or
        // ignores the event by its own rules, so decide() must come after it to have the last
        // word.
        QTreeWidget::dragMoveEvent(e);
        decide(e);
    }
    void dropEvent(QDropEvent *e) override
    {
        auto *source = qobject_cast<QTreeWidget *>(e->source());
        // The source is null for a drag from another application or from a widget that is no tree.
        // Such a drop is refused before m_accepts sees it.
        if (!source || !m_accepts(source)) {
            e->ignore();
            return;
        }
        // The items stay the window's: no move by the view.
        e->setDropAction(Qt::CopyAction);
        // Plain accept() keeps the copy action just set, where acceptProposedAction() would put
        // the proposed one back. A drag that ends as a move makes the source view remove its
        // selected rows itself, on top of the deletions made in m_drops.
        e->accept();
        // The item is null when the drop lands on empty space below the rows; DropPlayers has to
        // cope with that.
        m_drops(source, itemAt(e->position().toPoint()));
    }

private:
    // Runs for each enter and move event, so the answer can change during a drag and m_accepts
    // should stay quick and free of side effects.
    void decide(QDragMoveEvent *e)
    {
        auto *source = qobject_cast<QTreeWidget *>(e->source());
        if (source && m_accepts(source))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    Accepts m_accepts;
    Drops m_drops;
};

// A row counts as a placeholder when the caption LangText[9032] occurs anywhere in its text, so a
// number before or after it does not matter. Callers differ in whether case counts.
bool isPlaceholder(const QTreeWidgetItem *item, bool ignoreCase)
{
    return item->text(0).contains(LangText[9032], ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

// Items of a selection kept among the siblings of the current one.
void keepSiblingsOnly(QTreeWidget *tree)
{
    // Without a current item there is nothing to compare parents with, and the selection is left
    // as it is. In a call-up this keeps the team root and its players from being selected
    // together; squad rows all lack a parent, so none is dropped there.
    const QTreeWidgetItem *current = tree->currentItem();
    if (!current)
        return;
    // Each setSelected(false) would otherwise emit itemSelectionChanged and run the handler that
    // called this function again.
    const QSignalBlocker block(tree);
    for (QTreeWidgetItem *item : tree->selectedItems())
        if (item->parent() != current->parent())
            item->setSelected(false);
}

QTreeWidgetItem *copyItem(const QTreeWidgetItem *from)
{
    // The copy carries the text and the ItemDataRole value, which ties the row to its player.
    // Icons are not copied, so callers set them with SetItemImages. The new item belongs to no
    // tree until the caller adds it.
    auto *item = new QTreeWidgetItem({from->text(0)});
    item->setData(0, ItemDataRole, from->data(0, ItemDataRole));
    return item;
}

// Locks trees for update while players move; unlocked and repainted on leaving.
class TreesLock
{
public:
    // The trees must outlive the lock, which keeps bare pointers to them.
    TreesLock(std::initializer_list<QTreeWidget *> trees) : m_trees(trees)
    {
        for (QTreeWidget *t : m_trees)
            t->setUpdatesEnabled(false);
    }
    ~TreesLock()
    {
        for (QTreeWidget *t : m_trees) {
            // Updates are switched on whatever their state was before, so locks on the same tree
            // do not nest: the inner one ends the outer one's effect. Inside a locked block, leave
            // RefreshTeamPlayerIcons, which takes its own lock, until the rows have been moved.
            t->setUpdatesEnabled(true);
            t->viewport()->update();
        }
    }

private:
    std::vector<QTreeWidget *> m_trees;
};
} // namespace

// ---------------------------------------------------------------- building

void TFormConfig::BuildTeamsPage()
{
    QWidget *page = PanelConfig_Equipos;
    Panel_Equipo_No = MakeNamed<QFrame>(page, "Panel_Equipo_No");
    Panel_Equipo_No->setGeometry(10, 8, 2 * kTreePanelWidth + 6, 30);
    Btn_EquipoA = MakeNamed<QPushButton>(Panel_Equipo_No, "Btn_EquipoA");
    Btn_EquipoB = MakeNamed<QPushButton>(Panel_Equipo_No, "Btn_EquipoB");
    // A button group is exclusive by default, so checking one side releases the other.
    auto *sides = new QButtonGroup(this);
    int x = 0;
    for (QPushButton *b : {Btn_EquipoA, Btn_EquipoB}) {
        b->setCheckable(true);
        // Keeps Enter, which moves players in the trees, from pressing a side button as the
        // dialog's default.
        b->setAutoDefault(false);
        b->setGeometry(x, 0, kTreePanelWidth, 30);
        sides->addButton(b);
        // The step equals panel width plus gap, which puts each button exactly above its side's
        // trees.
        x += kTreePanelWidth + 6;
    }
    Btn_EquipoA->setText(LangText[2530]);
    Btn_EquipoB->setText(LangText[2531]);
    connect(Btn_EquipoA, &QPushButton::clicked, this, &TFormConfig::Btn_EquipoAClick);
    connect(Btn_EquipoB, &QPushButton::clicked, this, &TFormConfig::Btn_EquipoBClick);

    // One menu serves the trees of both sides; PlayerMenuTree tells which of them opened it.
    PopupMenu_NuevoJug = new QMenu(this);
    PopupMenu_NuevoJug->setObjectName(QStringLiteral("PopupMenu_NuevoJug"));
    QAction *newPlayer = PopupMenu_NuevoJug->addAction(LangText[2116], this, &TFormConfig::NuevoJugador1Click);
    newPlayer->setObjectName(QStringLiteral("NuevoJugador1"));
    BuildSideTrees(0);
    BuildSideTrees(1);

    BtnInsertarJugador = MakeNamed<QToolButton>(page, "BtnInsertarJugador");
    BtnInsertarJugador->setGeometry(2 * kTreePanelWidth + 22, kTreePanelTop, 28, 28);
    BtnInsertarJugador->setText(QStringLiteral("+"));
    BtnInsertarJugador->setToolTip(LangText[2116]);
    connect(BtnInsertarJugador, &QToolButton::clicked, this, &TFormConfig::BtnInsertarJugadorClick);

    // The side on show: crest, name, short name, colour and flag.
    const int infoWidth = page->width() - kInfoLeft - 10;
    Panel_Info_EquipoAB = MakeFlatPanel(page, "Panel_Info_EquipoAB", Qt::white);
    // The width comes from the page's present size, so the page must already have its final size
    // when this runs. Nothing here lays the controls out again later.
    Panel_Info_EquipoAB->setGeometry(kInfoLeft, 8, infoWidth, 96);
    Panel_Escudo_EA = MakeFlatPanel(Panel_Info_EquipoAB, "Panel_Escudo_EA", Qt::white);
    Panel_Escudo_EA->setGeometry(0, 0, 96, 96);
    Image_Escudo_EAB = MakeNamed<QLabel>(Panel_Escudo_EA, "Image_Escudo_EAB");
    Image_Escudo_EAB->setGeometry(8, 8, 80, 80);
    Image_Escudo_EAB->setScaledContents(true);
    Image_Escudo_EAB->setCursor(Qt::PointingHandCursor);
    OnEvent(Image_Escudo_EAB, QEvent::MouseButtonPress, [this](QEvent *) {
        Image_Escudo_EABMouseDown();
        return true;
    });
    Label_Nombre_EquipoAB = MakeNamed<ClickLabel>(Panel_Info_EquipoAB, "Label_Nombre_EquipoAB");
    Label_Nombre_EquipoAB->setGeometry(104, 8, infoWidth - 112, 28);
    QFont big = Label_Nombre_EquipoAB->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    Label_Nombre_EquipoAB->setFont(big);
    Label_Nombre_EquipoAB->setCursor(Qt::PointingHandCursor);
    // One label stands for both sides, so the side is looked up at the click and not when the
    // connection is made.
    connect(Label_Nombre_EquipoAB, &ClickLabel::clicked, this, [this] {
        if (CurrentSide() == 0)
            Label_EquipoLocalClick();
        else
            Label_EquipoVisitanteClick();
    });
    Lab_NCorto_EquipoAB = MakeNamed<ClickLabel>(Panel_Info_EquipoAB, "Lab_NCorto_EquipoAB");
    EditNombreCortoEquipoAB = MakeNamed<QLineEdit>(Panel_Info_EquipoAB, "EditNombreCortoEquipoAB");
    // Label and edit field share one rectangle: the hidden field covers the label once it is
    // shown.
    for (QWidget *w : {static_cast<QWidget *>(Lab_NCorto_EquipoAB), static_cast<QWidget *>(EditNombreCortoEquipoAB)})
        w->setGeometry(104, 46, 60, 26);
    EditNombreCortoEquipoAB->setMaxLength(3);
    EditNombreCortoEquipoAB->hide();
    FilterTyping(EditNombreCortoEquipoAB, TextRule(IsShortNameCharacter, QStringLiteral("#;")), 3);
    connect(Lab_NCorto_EquipoAB, &ClickLabel::clicked, this, &TFormConfig::Lab_NCorto_EquipoABClick);
    // Every key: the short name goes to the side's own fields too.
    connect(EditNombreCortoEquipoAB, &QLineEdit::textEdited, this, [this] {
        // textEdited reports only the user's typing, so the setText calls below do not bring
        // control back here, as they would with textChanged.
        const QString text = EditNombreCortoEquipoAB->text();
        const QString upper = UpperCaseAsStored(text);
        // The text is replaced only when upper-casing changed it, because setText moves the cursor
        // to the end and would disturb typing in the middle.
        if (upper != text)
            EditNombreCortoEquipoAB->setText(upper);
        // Side() counts from 1 while CurrentSide() counts from 0, hence the + 1: home is 0 here
        // and 1 there.
        const SideParts s = Side(CurrentSide() + 1);
        Lab_NCorto_EquipoAB->setText(upper);
        s.shortEdit->setText(upper);
        s.shortLabel->setText(upper);
    });
    OnFocusExit(EditNombreCortoEquipoAB, [this](QWidget *) {
        // An empty short name keeps the field open, so that the user still has something to type
        // into; with an empty label alone there would be little to click on.
        if (!EditNombreCortoEquipoAB->text().isEmpty())
            EditNombreCortoEquipoAB->hide();
    });
    PanelColor_EquipoAB = MakeNamed<QFrame>(Panel_Info_EquipoAB, "PanelColor_EquipoAB");
    PanelColor_EquipoAB->setGeometry(172, 49, 30, 20);
    PanelColor_EquipoAB->setCursor(Qt::PointingHandCursor);
    PanelColor_EquipoAB->setToolTip(LangText[9780]);
    SetSwatch(PanelColor_EquipoAB, QColor(0x00, 0xCE, 0x00));
    OnEventDo(PanelColor_EquipoAB, QEvent::MouseButtonRelease, [this] { PanelColor_EquipoABClick(); });
    Image_IconoEquipoAB = MakeNamed<ClickLabel>(Panel_Info_EquipoAB, "Image_IconoEquipoAB");
    Image_IconoEquipoAB->setGeometry(212, 52, 20, 13);
    Image_IconoEquipoAB->setScaledContents(true);
    Image_IconoEquipoAB->setCursor(Qt::PointingHandCursor);
    connect(Image_IconoEquipoAB, &ClickLabel::clicked, this, &TFormConfig::Image_IconoEquipoABClick);

    // The view buttons: one down at a time.
    Btn_Observaciones = MakeNamed<QPushButton>(page, "Btn_Observaciones");
    Btn_RecAlineacion = MakeNamed<QPushButton>(page, "Btn_RecAlineacion");
    Btn_Posicionam = MakeNamed<QPushButton>(page, "Btn_Posicionam");
    auto *views = new QButtonGroup(this);
    // Three buttons and two gaps of 4 fill the width: with infoWidth 308 each button gets 100, at
    // x 450, 554 and 658, and the last ends at 758. When the division is not even, a pixel or two
    // stays free on the right.
    const int viewWidth = (infoWidth - 8) / 3;
    x = kInfoLeft;
    for (QPushButton *b : {Btn_Observaciones, Btn_RecAlineacion, Btn_Posicionam}) {
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setGeometry(x, 110, viewWidth, 26);
        views->addButton(b);
        x += viewWidth + 4;
    }
    Btn_Observaciones->setText(LangText[2521]);
    Btn_RecAlineacion->setText(LangText[2140]);
    Btn_RecAlineacion->setToolTip(LangText[2141]);
    Btn_Posicionam->setText(LangText[5424]);
    // A caption wider than its button ends in "…", whole in the hint.
    for (QPushButton *b : {Btn_Observaciones, Btn_RecAlineacion, Btn_Posicionam}) {
        // The hint has to be taken before the caption is shortened, or it would hold the shortened
        // text as well. Btn_RecAlineacion already has a hint of its own and keeps it.
        if (b->toolTip().isEmpty())
            b->setToolTip(b->text());
        b->setText(b->fontMetrics().elidedText(b->text(), Qt::ElideRight, b->width() - 10));
    }
    Btn_Observaciones->setChecked(true);
    connect(Btn_Observaciones, &QPushButton::clicked, this, &TFormConfig::Btn_ObservacionesClick);
    MemoObsEquipoA = MakeNamed<QPlainTextEdit>(page, "MemoObsEquipoA");
    MemoObsEquipoB = MakeNamed<QPlainTextEdit>(page, "MemoObsEquipoB");
    // The two notes lie on top of each other, one for each side, with the home one visible at
    // first to match a page that opens on the home side's controls.
    for (QPlainTextEdit *m : {MemoObsEquipoA, MemoObsEquipoB}) {
        m->setGeometry(kInfoLeft, 142, infoWidth, page->height() - 142 - 8);
        FilterTyping(m, SeparatorsRefusedBy(IsTeamNoteCharacter));
    }
    MemoObsEquipoB->hide();
    BuildLineupViews();
    BuildCountryChooser();
    BuildPlayerPanel();
}

void TFormConfig::BuildSideTrees(int side)
{
    const bool home = side == 0;
    QWidget *page = PanelConfig_Equipos;
    QFrame *panel = MakeFlatPanel(page, home ? "PanelTW_EquipoA" : "PanelTW_EquipoB", Qt::white, Qt::black);
    panel->setGeometry(10 + side * (kTreePanelWidth + 6), kTreePanelTop, kTreePanelWidth, kTreePanelHeight);
    // These point at the form's own members, not at the trees. The first tree's callbacks name the
    // squad before it is created, and reading through the pointer at drag time finds the finished
    // tree.
    QTreeWidget **callUp = home ? &TreeView_EquipoA : &TreeView_EquipoB;
    QTreeWidget **squad = home ? &TreeView_EA_Plantilla : &TreeView_EB_Plantilla;
    // A call-up takes drags from itself and its squad; a squad from itself
    // and from its call-up while a player (not the root) is selected there.
    *callUp = new PlayerTree(
        panel, [this, squad, callUp](QTreeWidget *source) { return source == *callUp || source == *squad; },
        [this, callUp](QTreeWidget *source, QTreeWidgetItem *at) { DropPlayers(source, *callUp, at); });
    *squad = new PlayerTree(
        panel,
        [this, squad, callUp](QTreeWidget *source) {
            if (source == *squad)
                return true;
            const QTreeWidgetItem *current = (*callUp)->currentItem();
            return source == *callUp && current && current->parent();
        },
        [this, squad](QTreeWidget *source, QTreeWidgetItem *at) { DropPlayers(source, *squad, at); });
    (*callUp)->setObjectName(QLatin1String(home ? "TreeView_EquipoA" : "TreeView_EquipoB"));
    (*squad)->setObjectName(QLatin1String(home ? "TreeView_EA_Plantilla" : "TreeView_EB_Plantilla"));
    (*callUp)->setToolTip(LangText[9781]);
    (*squad)->setToolTip(LangText[9782]);
    QFrame *splitter = MakeNamed<QFrame>(panel, home ? "Separador_EA" : "Separador_EB");
    splitter->setCursor(Qt::SizeVerCursor);
    splitter->setStyleSheet(QStringLiteral("QFrame{background:#c8c8c8;}"));
    // With a panel height of 350 the splitter starts at 210. The call-up above it is 203 high, and
    // the squad starts at 214 and is 132 high, ending 4 above the panel's bottom.
    const int splitTop = kTreePanelHeight * 3 / 5;
    (*callUp)->setGeometry(1, 1, kTreePanelWidth - 2, splitTop - 7);
    splitter->setGeometry(1, splitTop, kTreePanelWidth - 2, kSplitterHeight);
    (*squad)->setGeometry(1, splitTop + kSplitterHeight, kTreePanelWidth - 2,
                          kTreePanelHeight - splitTop - kSplitterHeight - 4);
    for (QTreeWidget *t : {*callUp, *squad})
        t->setFrameShape(QFrame::NoFrame);
    // The global position is used because the strip moves under the pointer: a position relative
    // to the strip would shift with every step of the drag.
    OnEvent(splitter, QEvent::MouseMove, [this, side](QEvent *e) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->buttons() & Qt::LeftButton)
            MoveSplitter(side, m->globalPosition().toPoint().y());
        return true;
    });
    if (home) {
        PanelTW_EquipoA = panel;
        Separador_EA = splitter;
    } else {
        PanelTW_EquipoB = panel;
        Separador_EB = splitter;
    }

    for (QTreeWidget *tree : {*callUp, *squad}) {
        const bool isCallUp = tree == *callUp;
        QTreeWidget *other = isCallUp ? *squad : *callUp;
        // Works in both directions, since each tree is paired with the other one of its side. A
        // double click on the team root moves nothing, because MovePlayers refuses a selection
        // that holds the root.
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, tree, other] { MovePlayers(tree, other); });
        connect(tree, &QTreeWidget::customContextMenuRequested, this, [this, tree](const QPoint &at) {
            // A right click on a row makes it current first, so the menu acts on what was clicked;
            // on empty space the current row stays.
            if (QTreeWidgetItem *item = tree->itemAt(at))
                tree->setCurrentItem(item);
            // Must be set before the handler runs, since NuevoJugador1Click receives no tree as an
            // argument. The Insert key below does the same.
            PlayerMenuTree = tree;
            PopupMenu_NuevoJug->popup(tree->viewport()->mapToGlobal(at));
        });
        OnEvent(tree, QEvent::KeyPress, [this, tree, other, isCallUp](QEvent *e) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                MovePlayers(tree, other);
                return true;
            }
            // Insert in the home call-up: a whole new player.
            if (key == Qt::Key_Insert && tree == TreeView_EquipoA) {
                PlayerMenuTree = tree;
                NuevoJugador1Click();
                return true;
            }
            // Delete acts in call-ups only; in a squad the key falls through to the tree.
            if (key == Qt::Key_Delete && isCallUp) {
                DeletePlaceholders(tree);
                return true;
            }
            return false;
        });
        // Entering a tree makes its side the one on show: its name heads
        // the page, and what is drawn or saved for "the side" is its own.
        OnFocusEnter(tree, [this, side, tree, other] {
            if (CurrentSide() != side) {
                ShowSideOnTeamsPage(side);
                // Showing the other side may take the focus elsewhere, so it is given back to the
                // tree the user entered.
                tree->setFocus();
            }
            // At most one of the side's two trees then keeps a selection. This does not choose a
            // player in the other tree: its current row remains, but is no longer selected, and
            // the handler below tests for that.
            other->clearSelection();
        });
        connect(tree, &QTreeWidget::itemSelectionChanged, this, [this, tree] {
            // While AddingPlayer is set, the selection changes made by the code itself must not
            // count as the user's choice.
            if (AddingPlayer)
                return;
            keepSiblingsOnly(tree);
            QTreeWidgetItem *item = tree->currentItem();
            // clearSelection leaves the current item in place, so being current is not enough;
            // without this test, clearing a tree would choose its old player again.
            if (item && item->isSelected())
                TreePlayerChosen(tree, item);
        });
    }
}

void TFormConfig::BuildCountryChooser()
{
    // The chooser is a child of Panel_NuevoLumo and not of the teams page, so that panel must
    // exist before this runs.
    Panel_ElegirIconoEquipo = MakeFlatPanel(Panel_NuevoLumo, "Panel_ElegirIconoEquipo", Qt::white, QColor(0x5A, 0x5A, 0x5A));
    Panel_ElegirIconoEquipo->hide();
    TreeView_Banderas = MakeNamed<QTreeWidget>(Panel_ElegirIconoEquipo, "TreeView_Banderas");
    TreeView_Banderas->setHeaderHidden(true);
    TreeView_Banderas->setRootIsDecorated(false);
    TreeView_Banderas->setIconSize(QSize(20, 13));
    TreeView_Banderas->setFrameShape(QFrame::NoFrame);
    connect(TreeView_Banderas, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView_BanderasDblClick(); });
    OnEvent(TreeView_Banderas, QEvent::KeyPress, [this](QEvent *e) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // Enter without a current flag is left to the tree, so the double-click handler is not
        // called from the keyboard with nothing to choose.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && TreeView_Banderas->currentItem()) {
            TreeView_BanderasDblClick();
            return true;
        }
        return false;
    });
    OnFocusExit(Panel_ElegirIconoEquipo, [this](QWidget *) { TreeView_BanderasExit(); });
}

// ---------------------------------------------------------------- moves

void TFormConfig::RefreshTeamPlayerIcons(int side)
{
    // Icons depend on a player's place under the root, so this must follow every change in the
    // call-up's order or number. The first eleven children get 152 and later ones 153: when the
    // twelfth player is moved to third place, the former eleventh becomes twelfth and changes from
    // 152 to 153. An empty tree is left alone.
    QTreeWidget *tree = side == 0 ? TreeView_EquipoA : TreeView_EquipoB;
    QTreeWidgetItem *root = tree->topLevelItem(0);
    if (!root)
        return;
    TreesLock lock{tree};
    SetItemImages(root, side + 1, side + 1);
    for (int k = 1; k <= root->childCount(); ++k)
        SetItemImages(root->child(k - 1), k <= 11 ? 152 : 153, 154 + side);
}

void TFormConfig::MovePlayers(QTreeWidget *source, QTreeWidget *target)
{
    // The list is a snapshot of pointers, so rows can be deleted while it is walked, as long as
    // each is used before its own deletion.
    const QList<QTreeWidgetItem *> selected = source->selectedItems();
    if (selected.isEmpty())
        return;
    const bool fromCallUp = source == TreeView_EquipoA || source == TreeView_EquipoB;
    // One selected root blocks the whole move, whereas DropPlayers skips the root and moves the
    // rest.
    if (fromCallUp && std::any_of(selected.begin(), selected.end(), [](auto *i) { return !i->parent(); }))
        return;
    // Call-up players hang under the team root, while squad rows are top-level. A move into a
    // call-up therefore needs a root, and without one nothing is moved or deleted.
    QTreeWidgetItem *root = fromCallUp ? nullptr : target->topLevelItem(0);
    if (!fromCallUp && !root)
        return;
    {
        TreesLock lock{target};
        // The last selected first.
        for (int i = int(selected.size()) - 1; i >= 0; --i) {
            // Rows are appended from the back of the list, so a selection A, B, C arrives as C, B,
            // A.
            QTreeWidgetItem *from = selected[i];
            // Placeholders stand for no player and stay where they are, while the rest of the
            // selection still moves.
            if (isPlaceholder(from, false))
                continue;
            QTreeWidgetItem *item = copyItem(from);
            if (fromCallUp)
                target->addTopLevelItem(item);
            else
                root->addChild(item);
            // For a squad row these icons are final; for a call-up row they are provisional until
            // RefreshTeamPlayerIcons runs below.
            SetItemImages(item, 153, 152);
            target->setCurrentItem(item);
            // Deleting the item also takes it out of the source tree. It comes after the copy is
            // in place, so the player is never missing from both trees.
            delete from;
        }
    }
    // The call-up is refreshed even when players left it: if the fifth of twelve goes, the old
    // twelfth moves up to eleventh and needs icon 152.
    const bool home = target == TreeView_EquipoA || target == TreeView_EA_Plantilla;
    RefreshTeamPlayerIcons(home ? 0 : 1);
    target->clearSelection();
    // The focus returns to the source so that further players can be moved from the keyboard,
    // unless it has no rows left or is hidden.
    if (source->topLevelItemCount() > 0 && source->isVisible())
        source->setFocus();
}

// The side is worked out from the target alone. That is enough because a tree accepts drags only
// from itself and its partner. A squad dropped on itself matches none of the branches below, so
// its order stays the same and only the focus is set.
void TFormConfig::DropPlayers(QTreeWidget *source, QTreeWidget *target, QTreeWidgetItem *at)
{
    const bool home = target == TreeView_EquipoA || target == TreeView_EA_Plantilla;
    QTreeWidget *callUp = home ? TreeView_EquipoA : TreeView_EquipoB;
    QTreeWidget *squad = home ? TreeView_EA_Plantilla : TreeView_EB_Plantilla;
    const int side = home ? 0 : 1;
    {
        TreesLock lock{callUp, squad};
        const QList<QTreeWidgetItem *> selected = source->selectedItems();
        if (source == squad && target == callUp) {
            QTreeWidgetItem *root = callUp->topLevelItem(0);
            for (int i = int(selected.size()) - 1; i >= 0 && root; --i) {
                QTreeWidgetItem *item = copyItem(selected[i]);
                // Players from the squad always go to the end of the call-up, wherever on it they
                // were dropped. To give one a certain place, drag it again inside the call-up.
                root->addChild(item);
                SetItemImages(item, 153, 154 + side);
                delete selected[i];
            }
            RefreshTeamPlayerIcons(side);
        } else if (source == callUp && target == squad) {
            for (int i = int(selected.size()) - 1; i >= 0; --i) {
                // Neither the root nor a placeholder leaves the call-up.
                if (!selected[i]->parent() || isPlaceholder(selected[i], false))
                    continue;
                QTreeWidgetItem *item = copyItem(selected[i]);
                squad->addTopLevelItem(item);
                SetItemImages(item, 153, 152);
                delete selected[i];
            }
            RefreshTeamPlayerIcons(side);
        } else if (source == callUp && target == callUp) {
            // Reordering: one player dragged onto another place of the call-up.
            QTreeWidgetItem *root = callUp->topLevelItem(0);
            // Only a single row can be reordered. With several selected, or with the root dragged,
            // from becomes -1 and nothing moves.
            QTreeWidgetItem *player = selected.size() == 1 ? selected[0] : nullptr;
            const int from = root && player ? root->indexOfChild(player) : -1;
            // The player goes before a target above it and after one below
            // it; dropped on the team itself, first among the players.
            const int to = at == root ? 0 : (root ? root->indexOfChild(at) : -1);
            // The target place is measured before the player is taken out. With P0 to P4, P1
            // dropped on P3 gives to = 3 and the order P0, P2, P3, P1, P4; P3 dropped on P1 gives
            // to = 1 and P0, P3, P1, P2, P4. A drop on empty space gives -1 and changes nothing.
            if (from >= 0 && to >= 0 && root->childCount() >= 2 && at != player) {
                // removeChild hands the item over without deleting it, so it must go back in at
                // once. The same item is reused here, and its text and data need no copying.
                root->removeChild(player);
                root->insertChild(to, player);
                // Taking the row out loses its current state, so it is made current again.
                callUp->setCurrentItem(player);
                RefreshTeamPlayerIcons(side);
            }
        }
    }
    if (source->topLevelItemCount() > 0)
        source->setFocus();
    // For the away side the squad gets the focus even when its last player has just left, a case
    // the row test above leaves out.
    if (side == 1 && source == squad && target == callUp)
        squad->setFocus();
}

void TFormConfig::DeletePlaceholders(QTreeWidget *callUp)
{
    const QList<QTreeWidgetItem *> selected = callUp->selectedItems();
    if (selected.isEmpty())
        return;
    {
        TreesLock lock{callUp};
        // Only numbered placeholders go; real players go back to the squad instead.
        const bool home = callUp == TreeView_EquipoA;
        // The home call-up compares the placeholder caption without regard to case, the away one
        // exactly. Selected real players and the root are passed over and stay in the tree;
        // MovePlayers is what returns a player to the squad.
        for (int i = int(selected.size()) - 1; i >= 0; --i)
            if (selected[i]->parent() && isPlaceholder(selected[i], home))
                delete selected[i];
    }
    // Rows after a deleted one move up, so the first eleven may have changed.
    RefreshTeamPlayerIcons(callUp == TreeView_EquipoA ? 0 : 1);
}

void TFormConfig::BtnInsertarJugadorClick()
{
    const int side = CurrentSide();
    QTreeWidget *tree = side == 0 ? TreeView_EquipoA : TreeView_EquipoB;
    PlayerMenuTree = tree;
    QTreeWidgetItem *root = tree->topLevelItem(0);
    // Needs a team root and at least one selected row in the call-up on show; otherwise the click
    // does nothing and no table row is added.
    if (!root || tree->selectedItems().isEmpty())
        return;
    SetTag(tree, TagOf(tree) + 1);
    // The entry is a player of its own: a row the player's edits go to, and
    // that the finish carries into the squad table.
    TextTable &players = HG_Jug_EquiposConfig;
    // The new row's index serves as the player's reference and as the item's data: for row 40 the
    // table holds "40" and the tree item 40. Both must agree, or later edits would reach another
    // player.
    const int row = players.AppendRow();
    players.SetCell(TableStore::PlayerRef, row, QString::number(row));
    players.SetCell(TableStore::PlayerName, row, LangText[2116]);
    players.SetCell(2, row, QStringLiteral("0"));
    // The player is tied to the team by the name shown for the side at this moment.
    players.SetCell(TableStore::PlayerTeam, row, Side(side + 1).name->text());
    // Passing the root as parent appends the item as the last child. Its "[0] " matches the "0"
    // stored in column 2.
    auto *item = new QTreeWidgetItem(root, {QStringLiteral("[0] ") + LangText[2116]});
    item->setData(0, ItemDataRole, row);
    RefreshTeamPlayerIcons(side);
    tree->clearSelection();
    tree->setCurrentItem(item);
    // Called directly, so the player is chosen even if the selection handler is held back by
    // AddingPlayer. It has to come before the fields below are shown and their text selected.
    TreePlayerChosen(tree, item);
    // The entry's name and number are typed at once.
    EditDorsal->show();
    EditDorsal->raise();
    EditNombreCortoJug->show();
    EditNombreCortoJug->raise();
    EditNombreCortoJug->setFocus();
    // With the whole text selected, the first key typed replaces the default caption.
    EditNombreCortoJug->selectAll();
}

void TFormConfig::MoveSplitter(int side, int globalY)
{
    QFrame *panel = side == 0 ? PanelTW_EquipoA : PanelTW_EquipoB;
    QFrame *splitter = side == 0 ? Separador_EA : Separador_EB;
    QTreeWidget *callUp = side == 0 ? TreeView_EquipoA : TreeView_EquipoB;
    QTreeWidget *squad = side == 0 ? TreeView_EA_Plantilla : TreeView_EB_Plantilla;
    // The mouse position is global, so the panel's top is converted to global too before they are
    // compared.
    const int top = panel->mapToGlobal(QPoint(0, 0)).y();
    // The call-up keeps at least a fifth of the panel.
    if (globalY < top + panel->height() / 5 + 4 || globalY > top + panel->height() - 4)
        return;
    // In a panel 350 high, at can run from 74 to 346; positions outside are ignored, and the
    // splitter stays where it last was.
    const int at = globalY - top;
    splitter->move(splitter->x(), at);
    callUp->resize(callUp->width(), at - 7);
    // The offsets 7 and 4 repeat those in BuildSideTrees and must change together with them: at =
    // 210 gives the starting heights again, 203 for the call-up and 132 for the squad.
    squad->setGeometry(squad->x(), at + kSplitterHeight, squad->width(), panel->height() - at - kSplitterHeight - 4);
    // Lets the trees repaint while the drag goes on. Waiting mouse moves may call this function
    // again from here, so it must stay the last step, after all three widgets have their new
    // places.
    QCoreApplication::processEvents();
}
