// The teams page's two line-up views of the side on show: the preview of its
// initial positioning with the way into the positioning editor, and the
// recovery of a line-up from one of the team's earlier analysed matches.
#include "setup/UnitConfig.h"
#include "setup/UnitConfigParts.h"
#include "setup/AnalysedMatches.h"
#include "setup/SetupRules.h"

#include "analysis/PositioningDrawing.h"
#include "analysis/Unit_Dibujo.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/RichTree.h"
#include "platform/SafeNames.h"
#include "platform/SystemHelpers.h"
#include "platform/TrcTreeView.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "teams/PitchDrawings.h"
#include "teams/TeamServices.h"
#include "teams/TeamSeasonText.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace ConfigParts;

namespace {
// Height of a view's title strip and also the side of the square buttons in it. The content below
// starts at y = kCaption + 2 and is kCaption + 3 shorter than the panel: in a panel 200 high it
// covers rows 22 to 198, which leaves row 199 to the panel's frame.
constexpr int kCaption = 20;
constexpr int kRecoveryLockOwner = 17;
} // namespace

// Builds both views hidden and in the same rectangle, so the click handlers must hide one before
// they show the other. The observations box and the two page buttons must exist already: the
// geometry is read from the first, once, and the others are connected here.
void TFormConfig::BuildLineupViews()
{
    // Both views take the place of the observations.
    const QRect area = MemoObsEquipoA->geometry();
    QWidget *page = PanelConfig_Equipos;

    Panel_PosicInicial = MakeFlatPanel(page, "Panel_PosicInicial", Qt::white, QColor(0x5A, 0x5A, 0x5A));
    Panel_PosicInicial->setGeometry(area);
    Panel_PosicInicial->hide();
    Panel2_PosicInicial = MakeCaption(Panel_PosicInicial, "Panel2_PosicInicial", LangText[5424]);
    Panel2_PosicInicial->setGeometry(1, 1, area.width() - 2, kCaption);
    Btn_EditPosic = MakeNamed<QToolButton>(Panel2_PosicInicial, "Btn_EditPosic");
    Btn_Max_Panel_PosicInicial = MakeNamed<QToolButton>(Panel2_PosicInicial, "Btn_Max_Panel_PosicInicial");
    Btn_EditPosic->setText(QStringLiteral("✎"));
    Btn_EditPosic->setToolTip(LangText[5424]);
    Btn_Max_Panel_PosicInicial->setText(QStringLiteral("✕"));
    // Placed from the right edge inwards, so the order of the list is the order from the right. In
    // a strip 298 wide the close button gets x = 276 and the edit button x = 254.
    int right = Panel2_PosicInicial->width();
    for (QToolButton *b : {Btn_Max_Panel_PosicInicial, Btn_EditPosic}) {
        b->setAutoRaise(true);
        b->setStyleSheet(QStringLiteral("color:white;"));
        right -= kCaption + 2;
        b->setGeometry(right, 0, kCaption, kCaption);
    }
    SG_PosInicial_MIN = new DiagramView(Panel_PosicInicial);
    SG_PosInicial_MIN->setObjectName(QStringLiteral("SG_PosInicial_MIN"));
    // Only a starting size: Btn_PosicionamClick fits the view to the pitch each time the preview
    // is opened.
    SG_PosInicial_MIN->setGeometry(1, kCaption + 2, area.width() - 2, area.height() - kCaption - 3);
    SG_PosInicial_MIN->Graph().SetCommandMode(0);
    connect(Btn_EditPosic, &QToolButton::clicked, this, &TFormConfig::Btn_EditPosicClick);
    connect(Btn_Max_Panel_PosicInicial, &QToolButton::clicked, this, &TFormConfig::Btn_Max_Panel_PosicInicialClick);
    for (QWidget *w : std::initializer_list<QWidget *>{Panel_PosicInicial, Panel2_PosicInicial, SG_PosInicial_MIN})
        OnEventDo(w, QEvent::MouseButtonDblClick, [this] { Btn_EditPosicClick(); });

    Panel_RecAlineacion = MakeFlatPanel(page, "Panel_RecAlineacion", Qt::white, QColor(0x5A, 0x5A, 0x5A));
    Panel_RecAlineacion->setGeometry(area);
    Panel_RecAlineacion->hide();
    MakeCaption(Panel_RecAlineacion, "Panel2_RecAlineacion", LangText[2141])->setGeometry(1, 1, area.width() - 2, kCaption);
    TV_RecAlineac = MakeNamed<QTreeWidget>(Panel_RecAlineacion, "TV_RecAlineac");
    TV_RecAlineac->setHeaderHidden(true);
    TV_RecAlineac->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tree orders entries by their text, so an entry's position says nothing about the search
    // row it came from; the row number travels in the item's data instead.
    TV_RecAlineac->setSortingEnabled(true);
    TV_RecAlineac->sortByColumn(0, Qt::AscendingOrder);
    TV_RecAlineac->setGeometry(1, kCaption + 2, area.width() - 2, area.height() - kCaption - 3);
    // This signal also comes while the tree is being rebuilt. The tree's tag, set to 1 for that
    // time, tells the handler to ignore it.
    connect(TV_RecAlineac, &QTreeWidget::itemSelectionChanged, this, &TFormConfig::TV_RecAlineacChange);
    connect(Btn_Posicionam, &QPushButton::clicked, this, &TFormConfig::Btn_PosicionamClick);
    connect(Btn_RecAlineacion, &QPushButton::clicked, this, &TFormConfig::Btn_RecAlineacionClick);
}

// ---------------------------------------------------------------- initial positioning

QString TFormConfig::ProposedMatchStem() const
{
    // No name while the label is empty or still reads "...".
    const QString name = EditNombreArchivo->text();
    if (name.isEmpty() || name.contains(QLatin1String("...")))
        return QString();
    const QString stem = AnalysisFileStem(name);
    // A stem that cannot serve as a path name counts as no name at all, so callers need to test
    // only for an empty string.
    return IsValidPathName(stem) ? stem : QString();
}

// Goes by the team name on show, not by CurrentSide(): 202 when it equals the main window's first
// team, otherwise 201. Without a main window the result is 201 as well.
int TFormConfig::PitchCodeOfSide() const
{
    return MainWindow() && Label_Nombre_EquipoAB->text() == MainWindow()->Label_EQUIPO1->text() ? 202 : 201;
}

// An empty result means that there is no file to work with, for lack of either a usable analysis
// name or a main window. The preview then draws the empty pitch, while the editor refuses to open.
QString TFormConfig::PositioningFileOfSide() const
{
    const QString stem = ProposedMatchStem();
    if (stem.isEmpty() || !MainWindow())
        return QString();
    return PositioningFilePath(Program().DataRoot, Program().TeamSeasonName, stem, CurrentSide());
}

void TFormConfig::Btn_PosicionamClick()
{
    // A click toggles a checkable button before this slot runs; setting it again keeps it down
    // when the view is already open.
    Btn_Posicionam->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{MemoObsEquipoA, MemoObsEquipoB, Panel_RecAlineacion, PanelJugSelecc})
        w->hide();
    Panel_PosicInicial->show();
    Panel_PosicInicial->raise();
    // The pitch keeps its proportions in the view's room, centred: an
    // upright pitch is never stretched into the wide box.
    const QRect room(1, kCaption + 2, Panel_PosicInicial->width() - 2, Panel_PosicInicial->height() - kCaption - 3);
    // For example, a pitch of 400 x 800 in a room of 300 x 200 becomes 100 x 200. The spare width
    // of 200 is halved, so the view starts 100 pixels into the room.
    const QSize pitch = PitchPictureSize(PitchCodeOfSide()).scaled(room.size(), Qt::KeepAspectRatio);
    // The geometry must be set before the drawing is loaded, because the load is given the view's
    // size to fit the drawing to.
    SG_PosInicial_MIN->setGeometry(QRect(room.topLeft() + QPoint((room.width() - pitch.width()) / 2,
                                                                 (room.height() - pitch.height()) / 2),
                                         pitch));
    // Without an analysis name there is no match folder: the empty pitch,
    // and nothing read.
    LoadDrawingFile(SG_PosInicial_MIN->Graph(), PositioningFileOfSide(), PitchCodeOfSide(), SG_PosInicial_MIN->size());
    // Set after the load, so that the preview ends in mode 0 whatever the load leaves behind.
    SG_PosInicial_MIN->Graph().SetCommandMode(0);
}

// Runs the positioning editor on the file of the side on show; the edit button and a double click
// on the preview both lead here. The editor is filled completely, first the drawing and then the
// player list, before it opens.
void TFormConfig::Btn_EditPosicClick()
{
    const QString file = PositioningFileOfSide();
    if (file.isEmpty()) {
        ShowMessage(MsgIcon::Warning, LangText[1108], LangText[1014]);
        return;
    }
    auto editor = std::make_unique<TForm_Dibujo>(this);
    editor->SetupWindow = this;
    editor->SetDrawingMode(1);
    if (!Image_Escudo_EAB->pixmap().isNull())
        editor->ImageMax_PanelPosInic_EA->setPixmap(Image_Escudo_EAB->pixmap());
    // Fitted to the room the editor draws and saves it in: fitted to the
    // whole control, every save and reopen would move the players outwards.
    const DrawingLook look =
        LoadDrawingFile(editor->SG_PosInicial_MAX->Graph(), file, PitchCodeOfSide(), editor->CanvasSize());
    // The editor's list: a copy of the side's call-up.
    RichTreeModel *list = editor->TreeView_Max_EquipoA->Items();
    list->Clear();
    // Copies one item and then its children below the new node, so the copy keeps the depth and
    // order of the call-up. It is a std::function because the lambda has to call itself by name.
    const std::function<void(QTreeWidgetItem *, RichTreeNode *)> copy = [&](QTreeWidgetItem *from, RichTreeNode *parent) {
        RichTreeNode *node = list->AddChild(parent, from->text(0));
        node->SetData(from->data(0, ItemDataRole).toLongLong());
        node->SetImageIndex(from->data(0, ItemImageRole).toInt());
        node->SetSelectedIndex(from->data(0, ItemSelectedImageRole).toInt());
        // An item without a state image gets -1. Read directly, the missing value would turn into
        // 0 and could not be told from a stored index 0.
        node->SetStateIndex(from->data(0, ItemStateImageRole).isValid() ? from->data(0, ItemStateImageRole).toInt() : -1);
        for (int c = 0; c < from->childCount(); ++c)
            copy(from->child(c), node);
    };
    // Side 0 is team A; any other value takes team B's call-up.
    QTreeWidget *callUp = CurrentSide() == 0 ? TreeView_EquipoA : TreeView_EquipoB;
    for (int i = 0; i < callUp->topLevelItemCount(); ++i)
        copy(callUp->topLevelItem(i), nullptr);
    // A new drawing shows names and links; a saved one as it was left.
    editor->ShowDrawingLook(look);
    // Has to follow both the loading of the drawing and the copying of the list, since it works on
    // what the two have put into the editor.
    editor->MarkPlacedPlayers();
    // There is no first node when the call-up is empty.
    if (RichTreeNode *root = list->GetFirstNode())
        root->SetBold(true);
    editor->TreeView_Max_EquipoA->FullExpand();
    // Blocks until the editor is closed; the code below relies on that to delete it.
    editor->exec();
    // Deleted here rather than at the end of the scope, so that its memory is already released
    // when the working set is trimmed. Having this window as parent causes no second deletion,
    // because a destroyed QObject leaves its parent's list.
    editor.reset();
    TrimWorkingSet();
}

// Closes the preview, whatever the name suggests: it puts the crest panel back in the corner and
// returns to the observations through their own click handler.
void TFormConfig::Btn_Max_Panel_PosicInicialClick()
{
    for (QWidget *w : std::initializer_list<QWidget *>{Panel_PosicInicial, PanelJugSelecc}) {
        w->lower();
        w->hide();
    }
    Panel_Escudo_EA->move(0, 0);
    Panel_Escudo_EA->raise();
    Btn_ObservacionesClick();
}

// ---------------------------------------------------------------- line-up recovery

void TFormConfig::Btn_RecAlineacionClick()
{
    // The click may already have moved the checked state to this button. On refusal the button of
    // the view still showing is therefore checked again: the preview's if that is visible,
    // otherwise the observations'.
    if (!MainWindow() || !Form_Datos || Program().IsNewAnalysis != 1) {
        // Only a new analysis recovers a line-up; the view stays as it was.
        if (!Panel_RecAlineacion->isVisible())
            (Panel_PosicInicial->isVisible() ? Btn_Posicionam : Btn_Observaciones)->setChecked(true);
        return;
    }
    Btn_RecAlineacion->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{MemoObsEquipoA, MemoObsEquipoB, Panel_PosicInicial, PanelJugSelecc})
        w->hide();
    Panel_RecAlineacion->show();
    Panel_RecAlineacion->raise();
    // Locals are destroyed in reverse order: the closing steps below run first, then the redraw
    // lock ends, and the cursor is restored last.
    BusyCursor busy;
    RedrawLockGuard lock(RedrawLockOwner(), kRecoveryLockOwner, this);
    // While the tag is 1, TV_RecAlineacChange returns at once, so clearing and filling the tree
    // cannot load a line-up.
    SetTag(TV_RecAlineac, 1);
    TV_RecAlineac->setUpdatesEnabled(false);
    // The closing steps run on every way out.
    struct Closing {
        QTreeWidget *tree;
        // The tag falls last on purpose: selection changes raised by the pending events or by
        // clearing the selection still find it at 1. With nothing left selected, the user's first
        // click on an entry counts as a change.
        ~Closing()
        {
            tree->setUpdatesEnabled(true);
            QCoreApplication::processEvents();
            tree->clearSelection();
            SetTag(tree, 0);
        }
    } closing{TV_RecAlineac};

    // The entries keep only row numbers into this table, which belongs to Form_Datos, so its rows
    // must stay as they are for as long as the tree is in use.
    TextTable &search = Form_Datos->HyperGrid_BuscarPartidos;
    search.Clear(500);
    FoundRecordCount = 0;
    // Without a valid place the scan is skipped and the tree is filled from the table just
    // cleared.
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    if (place.IsValid())
        ScanAnalysisRecords(place.MatchesFolder(), Label_Nombre_EquipoAB->text(), 0);
    // Deletes the old items, which is why the map of roots starts empty only after this.
    TV_RecAlineac->clear();
    QMap<QString, QTreeWidgetItem *> roots;
    const auto root = [&](const QString &text) {
        // operator[] adds a null pointer for a new text, and the reference lets the new item be
        // stored straight into the map. Three matches of one competition thus share a single root.
        QTreeWidgetItem *&item = roots[text];
        if (!item) {
            item = new QTreeWidgetItem(TV_RecAlineac, {text});
            SetItemImages(item, 24, 24);
            SetItemBold(item, true);
        }
        return item;
    };
    for (const QString &competition : ScannedCompetitions(search))
        if (!competition.isEmpty())
            root(competition);
    // Cells are addressed by column, then row. The list ends at the first row whose column 0 is
    // empty, even if the table has more rows.
    for (int row = 0; row < search.RowCount() && !search.Cell(0, row).isEmpty(); ++row) {
        const QString &competition = search.Cell(5, row);
        // Matches that name no competition are gathered under one common root.
        auto *match = new QTreeWidgetItem(root(competition.isEmpty() ? LangText[2030] : competition),
                                          {MatchEntryText(search, row)});
        SetItemImages(match, 96, 97);
        match->setData(0, ItemDataRole, row);
    }
    TV_RecAlineac->expandAll();
}

void TFormConfig::TV_RecAlineacChange()
{
    QTreeWidgetItem *item = TV_RecAlineac->currentItem();
    // The current item can outlive its selection, so being current is not enough: it must also be
    // selected.
    if (TagOf(TV_RecAlineac) == 1 || !item || !item->isSelected() || !Form_Datos)
        return;
    // Side() counts from 1 and CurrentSide() from 0, so side 0 asks for Side(1).
    const SideParts s = Side(CurrentSide() + 1);
    const LineupTrees trees{s.callUp, s.squad, &HG_Jug_EquiposConfig, &AddingPlayer};
    const QString team = Label_Nombre_EquipoAB->text();
    // An item without a parent is a competition heading. It has no record, so the trees are filled
    // with an empty string in place of the one from column 8.
    if (!item->parent()) {
        FillLineupTrees(trees, team, QString());
    } else {
        BusyCursor busy;
        QApplication::beep();
        TextTable &search = Form_Datos->HyperGrid_BuscarPartidos;
        const int row = item->data(0, ItemDataRole).toInt();
        // A row number outside the table's present size loads nothing; only the icons below are
        // refreshed.
        if (row >= 0 && row < search.RowCount()) {
            search.SetCurrentRow(row);
            FillLineupTrees(trees, team, search.Cell(8, row));
        }
    }
    RefreshTeamPlayerIcons(CurrentSide());
}
