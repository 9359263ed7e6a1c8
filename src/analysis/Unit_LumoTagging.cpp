// Tagging in the analysis window: point events, competition sequences, the
// replay toggle, the variable groups with their floating button (new event,
// relabel or sub-event) and the variable info panel.
#include "analysis/Unit_Lumo.h"

#include "analysis/Unit_LumoParts.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "formats/RecordCodecs.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "teams/Unit_DATOS.h"
#include "widgets/MemoFields.h"
#include "setup/VariableSet.h"
#include "widgets/TextFilters.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <optional>

using namespace LumoParts;
using namespace EventCol;

namespace {
// The face of a floating button in a team's colour (or white with silver
// text for a bench player).
void PaintFloatingButton(QToolButton *button, const QColor &colour, bool bench)
{
    const QColor face = bench ? QColor(Qt::white) : colour;
    const QColor down = bench ? QColor(Qt::white) : LightenColor(colour, 30);
    // The caption must stay readable on whatever colour the team has: black on a light face, white
    // on a dark one.
    const QColor text = bench ? QColor(0xC0, 0xC0, 0xC0) : (IsLightColor(colour) ? QColor(Qt::black) : QColor(Qt::white));
    // The three-argument arg() fills all the places in one pass. %1 occurs twice, so the border
    // takes the colour of the face and does not show as a line of its own.
    button->setStyleSheet(QStringLiteral("QToolButton{background:%1; color:%2; border:1px solid %1; text-align:left;}"
                                         "QToolButton:pressed{background:%3;}")
                              .arg(face.name(), text.name(), down.name()));
}
} // namespace

// ---------------------------------------------------------------- controls

void TForm_Lumo::CreateTaggingControls()
{
    // TaggingFilter takes a null ButtonRepeticion as the sign that the tagging controls are not
    // there yet, so it is created before the first event filter is installed below.
    ButtonRepeticion = MakeButton(PanelInsertEvent, "ButtonRepeticion", LangText[9010]);
    ButtonRepeticion->setEnabled(false);
    ButtonRepeticion->hide();
    BtnInsertarEvent2 = MakeButton(PanelInsertEvent, "BtnInsertarEvent2", QString(),
                                   LangText[8571]);
    BtnInsertarEvent2->hide();
    Btn_InsertarEvent->setToolTip(LangText[8572]);
    SetTag(Btn_InsertarEvent, 1);
    BtnFrIniJug->setToolTip(LangText[8573]);
    BtnFrFinJug->setToolTip(LangText[8574]);
    connect(Btn_InsertarEvent, &QToolButton::clicked, this, &TForm_Lumo::Btn_InsertarEventClick);
    connect(BtnInsertarEvent2, &QToolButton::clicked, this, &TForm_Lumo::Btn_InsertarEventClick);
    connect(BtnFrFinJug, &QToolButton::clicked, this, &TForm_Lumo::BtnFrFinJugClick);
    connect(ButtonRepeticion, &QToolButton::clicked, this, &TForm_Lumo::ButtonRepeticionClick);
    // Press and release do different work here: the press starts the sequence mark, the release
    // shows the possession time. A clicked signal would not tell them apart, hence the event
    // filter.
    BtnFrIniJug->installEventFilter(this);

    QToolButton *groups[5] = {BtnVariables_G1, BtnVariables_G2, BtnVariables_G3, BtnVariables_G4, BtnVariables_G5};
    for (int g = 0; g < 5; ++g) {
        groups[g]->setCheckable(true);
        groups[g]->setAutoExclusive(true);
        // The lambda copies g, so the button keeps its own group number after the loop has ended.
        connect(groups[g], &QToolButton::clicked, this, [this, g] { BtnVariables_GClick(g); });
        TrcTreeView *tree = VariableTree(g);
        tree->viewport()->setMouseTracking(true);
        // Mouse events arrive at the viewport and focus events at the tree itself, so both need
        // the filter. With mouse tracking on, moves are reported without a button held, which lets
        // the floating button follow the pointer.
        tree->viewport()->installEventFilter(this);
        tree->installEventFilter(this);
    }
    // setChecked() emits toggled but not clicked, so BtnVariables_GClick does not run at this
    // point.
    BtnVariables_G1->setChecked(true);
    BtnMOVIL_Variables->setText(QStringLiteral("Botón MOVIL"));
    // The tag is the absolute index of the node under the button; -1 means none, and a press then
    // finds no variable.
    SetTag(BtnMOVIL_Variables, -1);
    BtnMOVIL_Variables->installEventFilter(this);

    Label_EstadoLumo = Make<QLabel>(PanelVideoPartido, "Label_EstadoLumo");
    Label_EstadoLumo->setWordWrap(true);
    Label_EstadoLumo->setAlignment(Qt::AlignCenter);
    Label_EstadoLumo->setStyleSheet(QStringLiteral(
        "QLabel#Label_EstadoLumo{background:#FFFFE1; color:black; border:1px solid gray; padding:4px;}"));
    Label_EstadoLumo->hide();
    Timer_EstadoLumo = new QTimer(this);
    // ShowStatusNote starts the timer again for a new note, so a second note within the 8 seconds
    // gets its full time too.
    Timer_EstadoLumo->setSingleShot(true);
    Timer_EstadoLumo->setInterval(8000);
    connect(Timer_EstadoLumo, &QTimer::timeout, Label_EstadoLumo, &QWidget::hide);

    Panel_InfoVariable = MakePanel(PanelVariables, "Panel_InfoVariable", QColor(0xFF, 0xFF, 0xE1), Qt::gray);
    Panel_InfoVariable->hide();
    Panel_InfoVariable->resize(180, 96);
    Pnel_ColorIcono = Make<QFrame>(Panel_InfoVariable, "Pnel_ColorIcono");
    Pnel_ColorIcono->setFrameShape(QFrame::Box);
    Pnel_ColorIcono->setAutoFillBackground(true);
    Pnel_ColorIcono->setGeometry(4, 4, 18, 18);
    Edit_TeclaRapidaVar = Make<QLineEdit>(Panel_InfoVariable, "Edit_TeclaRapidaVar");
    Edit_TeclaRapidaVar->setMaxLength(1);
    Edit_TeclaRapidaVar->setGeometry(26, 4, 22, 18);
    Label_SegAntes = Make<QLabel>(Panel_InfoVariable, "Label_SegAntes");
    Label_SegDespues = Make<QLabel>(Panel_InfoVariable, "Label_SegDespues");
    // The same 10 and 3 seconds that a press falls back on when the variable's cells hold no
    // number.
    Label_SegAntes->setText(QStringLiteral("10"));
    Label_SegDespues->setText(QStringLiteral("3"));
    Label_SegAntes->setToolTip(LangText[9749]);
    Label_SegDespues->setToolTip(LangText[9752]);
    // A QLabel has no clicked signal, so its presses and the pointer entering or leaving come
    // through TaggingFilter.
    for (QLabel *l : {Label_SegAntes, Label_SegDespues}) {
        l->setAlignment(Qt::AlignCenter);
        l->installEventFilter(this);
    }
    Label_SegAntes->setGeometry(100, 4, 34, 18);
    Label_SegDespues->setGeometry(140, 4, 34, 18);
    Memo_Observac_Variable = Make<QPlainTextEdit>(Panel_InfoVariable, "Memo_Observac_Variable");
    Memo_Observac_Variable->setToolTip(LangText[9753]);
    Memo_Observac_Variable->setGeometry(4, 26, 172, 66);
    Memo_Observac_Variable->setAcceptDrops(false);
    Memo_Observac_Variable->installEventFilter(this);
    // The explanation is one field of the variable's record, its lines
    // "$"-separated; Tab moves on, as in the event comment.
    Memo_Observac_Variable->setTabChangesFocus(true);
    FilterTyping(Memo_Observac_Variable, Separators(QStringLiteral(";&#$")));
    OnTextEdited(Memo_Observac_Variable, [this] { Memo_Observac_VariableKeyUp(); });
    FilterTyping(Edit_TeclaRapidaVar,
                 TextRule([](QChar c) { return !kHotKeyRefused.contains(c); }, kHotKeySeparators), 1);
    OnTextEdited(Edit_TeclaRapidaVar, [this] { Edit_TeclaRapidaVarKeyUp(); });
}

// Takes a group number out of range to the nearest tree: -1 gives the first, 7 the fifth. Callers
// can therefore pass a panel's tag without checking it.
TrcTreeView *TForm_Lumo::VariableTree(int g) const
{
    TrcTreeView *trees[5] = {TreeViewVariables_G1, TreeViewVariables_G2, TreeViewVariables_G3, TreeViewVariables_G4,
                             TreeViewVariables_G5};
    return trees[qBound(0, g, 4)];
}

// Serves the filters installed in CreateTaggingControls. It returns true, which keeps the event
// from the widget, for a press or release on the floating button and for a press on the two
// seconds labels; everything else goes on to its widget.
bool TForm_Lumo::TaggingFilter(QObject *watched, QEvent *event)
{
    if (!ButtonRepeticion)
        return false;
    const QEvent::Type type = event->type();
    if (watched == BtnFrIniJug) {
        // A filter runs before the widget's own handling, and it is there that a disabled button
        // drops mouse input. Without the isEnabled() tests a disabled button would still start a
        // mark.
        if (type == QEvent::MouseButtonPress && BtnFrIniJug->isEnabled())
            BtnFrIniJugMouseDown();
        else if (type == QEvent::MouseButtonRelease && BtnFrIniJug->isEnabled())
            BtnFrIniJugMouseUp();
        return false;
    }
    if (watched == BtnMOVIL_Variables) {
        if (type == QEvent::MouseButtonPress) {
            BtnMOVIL_VariablesMouseDown(static_cast<QMouseEvent *>(event)->button());
            // The button never sees its press or release, so it emits no clicked signal; the whole
            // action happens on the press.
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            // A right press leaves the info panel open for editing.
            if (static_cast<QMouseEvent *>(event)->button() != Qt::RightButton)
                BtnMOVIL_VariablesMouseUp();
            return true;
        }
        return false;
    }
    if (watched == Label_SegAntes || watched == Label_SegDespues) {
        auto *label = static_cast<QLabel *>(watched);
        if (type == QEvent::MouseButtonPress) {
            const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
            label == Label_SegAntes ? Label_SegAntesMouseDown(button) : Label_SegDespuesMouseDown(button);
            return true;
        }
        if (type == QEvent::Enter || type == QEvent::Leave) {
            QFont f = label->font();
            // Bold shows which label a press would change. The panel's tag keeps the same answer
            // as a number: 101 for the seconds before, 102 for the seconds after, 0 once the
            // pointer has left.
            f.setBold(type == QEvent::Enter);
            label->setFont(f);
            SetTag(Panel_InfoVariable, type == QEvent::Leave ? 0 : label == Label_SegAntes ? 101 : 102);
        }
        return false;
    }
    if (watched == Memo_Observac_Variable) {
        // The flag follows the memo's focus here, without a message box being open: 1 while the
        // memo has the focus, 0 after it.
        if (type == QEvent::FocusIn)
            ModalBoxOpen = 1;
        else if (type == QEvent::FocusOut)
            ModalBoxOpen = 0;
        return false;
    }
    for (int g = 0; g < 5; ++g) {
        TrcTreeView *tree = VariableTree(g);
        if (watched == tree->viewport()) {
            // The press is passed on after the work area changes, so the tree still does its own
            // selecting.
            if (type == QEvent::MouseMove)
                TreeViewVariables_G1MouseMove(tree, static_cast<QMouseEvent *>(event)->position().toPoint());
            else if (type == QEvent::MouseButtonPress && WorkArea != 2)
                ActivateWorkArea(2);
            return false;
        }
        if (watched == tree) {
            // The focus may leave because the floating button is being pressed. Clearing it then
            // would set its tag to -1, and the press would no longer know its variable, so the
            // tree is left as it is while the pointer is over the button.
            if (type == QEvent::FocusIn)
                ActiveTree = tree;
            else if (type == QEvent::FocusOut && !BtnMOVIL_Variables->underMouse())
                TreeViewVariables_G1Exit();
            return false;
        }
    }
    return false;
}

// ---------------------------------------------------------------- point events and sequences

void TForm_Lumo::Btn_InsertarEventClick()
{
    if (!CurrentPlayer)
        return;
    // Zero seconds before and after make this a point event at the player's present frame. The
    // last two numbers are the icon and the selected icon, in the places where a variable press
    // passes its own.
    InsertEvent(PlainEvent, 1, CurrentPlayer->PlayerFramePosition(), 0, 0, 12, 11);
    if (TreeView_Eventos->Items()->Count() > 0 && TreeView_Eventos->Selected() && TreeView_Eventos->isVisible()) {
        TreeView_Eventos->setFocus();
        TreeView_Eventos->MakeVisible(TreeView_Eventos->Selected());
    }
}

void TForm_Lumo::BtnFrIniJugMouseDown()
{
    StartSequenceMark();
}

void TForm_Lumo::BtnFrIniJugMouseUp()
{
    ShowPossessionTimePanel();
}

void TForm_Lumo::BtnFrFinJugClick()
{
    // Closes the sequence that BtnFrIniJug opened. The register row is written first and the tree
    // node is then built from that row, so both show the same event; the events the sequence took
    // in move under its node last.
    if (!CurrentPlayer || !Form_Datos)
        return;
    BusyCursor busy;
    if (Program().PauseAfterEventOption == 1)
        CurrentPlayer->PausePlayer();
    SetTag(PanelActa, 0);
    UpdateSetScores();
    SetTag(BtnFrIniJug, 3);
    PanelInfo_TiempoPosesion->hide();
    if (VideoFullScreen)
        PanelEventos->raise();

    const int matchRow = CurrentMatchRow();
    const QString match = CurrentMatchRef();
    // A copy, because the shared mark is set back to 0 as soon as the row has been written.
    const qint64 start = SequenceStartFrame;
    TextTable &grid = HyperGrid_Eventos;
    const ClosedSequence closed = CloseSequenceRow(grid, match, start, CurrentPlayer->PlayerFramePosition(),
                                                   ScoreMarkerTexts, MakeRegister().SequenceText);
    if (start >= 1)
        SequenceStartFrame = 0;
    const int row = closed.row;
    // From here on the limits are read back from the row, so the current event has what was stored
    // and not what was asked for.
    CurrentEventStart = CellNumber(grid, Start, row);
    CurrentEventEnd = CellNumber(grid, End, row);
    if (PanelVideoPartido->pos() == QPoint(0, 0))
        ShowEventsWindow();

    RichTreeModel *items = TreeView_Eventos->Items();
    RichTreeNode *node = nullptr;
    {
        // The guard ends the update when the block is left, before the new node is selected and
        // brought into view.
        TreeView_Eventos->BeginUpdate();
        const auto update = qScopeGuard([this] { TreeView_Eventos->EndUpdate(); });
        const EventRegister reg = MakeRegister();
        // Match nodes are found by the number of the match's row, event nodes by the Key cell of
        // theirs. A match without a node yet gets one now.
        RichTreeNode *root = items->FindByData(matchRow, 0, 0);
        if (!root)
            root = reg.AddMatchRoot(*items, matchRow);
        // As a rebuild places it: before the next top-level event of the match.
        RichTreeNode *later = nullptr;
        // Looks down from the new row for a row of the same match with an empty Parent cell and a
        // node in the tree. With the sequence in row 5, its children in 6 and 7 and a top-level
        // event in 8, the new node goes in before that of row 8.
        const int end = EventListEnd(grid);
        for (int r = row + 1; r < end && !later; ++r)
            if (grid.Cell(Match, r) == match && grid.Cell(Parent, r).isEmpty())
                later = items->FindByData(CellNumber(grid, Key, r, -1), 1, 1);
        const QString caption = reg.EventCaption(row, matchRow);
        // With no later event, or one whose node hangs elsewhere, the sequence goes to the end of
        // the match.
        node = later && later->Parent() == root ? items->Insert(later, caption) : items->AddChild(root, caption);
        // The key, unlike the row number, still finds the event after rows have been inserted
        // above it.
        node->SetData(CellNumber(grid, Key, row));
        node->SetImageIndex(18);
        node->SetSelectedIndex(18);
        node->SetFontColor(PlainEventColor);
        node->SetStateIndex(1);
        // The new node has to exist before the adopted ones can move under it. A key without a
        // node is passed over, and so is one that leads to the sequence itself, which cannot
        // become its own child.
        for (qint64 key : closed.adoptedKeys)
            if (RichTreeNode *child = items->FindByData(key, 1); child && child != node) {
                items->MoveTo(child, node, RichTreeModel::Attach::AddChild);
                // Top-level events have state picture 1; -1 takes it away from a node that has
                // become a child.
                child->SetStateIndex(-1);
                // A child shows no clock, but for a substitution.
                child->SetText(reg.EventCaption(FindEventRow(grid, key), matchRow));
            }
        TreeView_Eventos->Expand(root);
    }
    TreeView_Eventos->SetSelected(node);
    Memo_ComentarioEvento->clear();
    // This pause does not depend on the option. With the option off the video has run on until
    // now, but the end frame was already taken when the row was closed.
    CurrentPlayer->PausePlayer();
    BtnFrIniJug->raise();
    // Nothing is open to be closed any more.
    BtnFrFinJug->setEnabled(false);
    RefreshEventPanel();
    if (items->Count() > 0 && TreeView_Eventos->Selected() && TreeView_Eventos->isVisible()) {
        TreeView_Eventos->setFocus();
        TreeView_Eventos->MakeVisible(TreeView_Eventos->Selected());
    }
    MarkMatchChanged(matchRow);
}

void TForm_Lumo::CancelSequenceMark()
{
    // The possession panel, shown when BtnFrIniJug is released, tells whether a mark is running.
    // isHidden() asks for the panel's own state, so a mark can be cancelled even while a parent of
    // the panel is off screen.
    if (PanelInfo_TiempoPosesion->isHidden())
        return;
    BtnFrIniJug->raise();
    SetTag(BtnFrIniJug, 1);
    BtnFrFinJug->setEnabled(false);
    ButtonRepeticion->setStyleSheet(QStringLiteral("color:red;"));
    ButtonRepeticion->setDown(false);
    PanelInfo_TiempoPosesion->hide();
}

void TForm_Lumo::ButtonRepeticionClick()
{
    // Switches a top-level event between type 1 and type 3, the replay, keeping cell, icon and
    // caption in step. A sub-event or an event of another type gets the message at the end;
    // without a selected node nothing happens.
    RichTreeNode *node = TreeView_Eventos->Selected();
    if (TagOf(Panel_Menu_Lumo) != 0 || !node)
        return;
    TextTable &grid = HyperGrid_Eventos;
    const int row = grid.CurrentRow();
    const QString type = grid.Cell(Type, row);
    // Taken without its clock, so that the clock added further down does not come on top of an old
    // one when the button is pressed again and again.
    const QString text = StripClockPrefix(node->Text());
    if (node->Level() == 1 && (type == QLatin1String("1") || type == QLatin1String("3"))) {
        TreeView_Eventos->BeginUpdate();
        const auto update = qScopeGuard([this] { TreeView_Eventos->EndUpdate(); });
        if (type == QLatin1String("1")) {
            grid.SetCell(Type, row, QStringLiteral("3"));
            // The Image and SelectedImage cells are left alone here. They still hold the
            // sequence's icons when the event is switched back.
            const int icon = grid.Cell(Adjusted, row) == QLatin1String("2") ? 8 : 7;
            node->SetImageIndex(icon);
            node->SetSelectedIndex(icon);
        } else {
            grid.SetCell(Type, row, QStringLiteral("1"));
            // Back to the icons kept in the row, or 17 where the cell holds no number.
            node->SetImageIndex(int(CellNumber(grid, Image, row, 17)));
            node->SetSelectedIndex(int(CellNumber(grid, SelectedImage, row, 17)));
        }
        // A replay shows no clock; a sequence again shows its own.
        node->SetText(MakeRegister().CaptionClock(row, MatchRowOfRef(grid.Cell(Match, row))) + text);
        // Saved with the match like every other change of the register.
        MarkMatchChanged(MatchRowOfRef(grid.Cell(Match, row)));
        return;
    }
    QApplication::beep();
    ModalBoxScope modal(this);
    ShowMessage(MsgIcon::Warning,
                LangText[8575],
                LangText[1006]);
}

// ---------------------------------------------------------------- variable groups

void TForm_Lumo::BtnVariables_GClick(int g)
{
    if (WorkArea != 2)
        ActivateWorkArea(2);
    // The tag is the record of the open group: the mouse move and the press both take their tree
    // from it, so it has to change together with the visible tree.
    SetTag(PanelVariables, g);
    TrcTreeView *tree = VariableTree(g);
    for (int i = 0; i < 5; ++i)
        VariableTree(i)->setVisible(i == g);
    tree->raise();
    ActiveTree = tree;
    QToolButton *groups[5] = {BtnVariables_G1, BtnVariables_G2, BtnVariables_G3, BtnVariables_G4, BtnVariables_G5};
    for (int i = 0; i < 5; ++i)
        groups[i]->setStyleSheet(i == g ? QStringLiteral("color:black;") : QStringLiteral("color:silver;"));
    // A click has checked the button already; this is for a call made directly.
    groups[g]->setChecked(true);
    // It lies over a node of the group that has just been left.
    BtnMOVIL_Variables->hide();
    groups[g]->raise();
}

void TForm_Lumo::TreeViewVariables_G1MouseMove(TrcTreeView *tree, const QPoint &at)
{
    if (WorkArea != 2)
        ActivateWorkArea(2);
    Panel_InfoVariable->hide();
    // The open group decides, not the tree that sent the event; the parameter is replaced on
    // purpose before its first use.
    tree = VariableTree(TagOf(PanelVariables));
    ActiveTree = tree;
    if (TagOf(Panel_Menu_Lumo) != 0 || tree->Items()->Count() == 0)
        return;
    // The button would cover the scroll bar, so it gives way near the right edge. In a tree 200
    // pixels wide it disappears once x is above 160.
    if (tree->verticalScrollBar()->isVisible() && at.x() > tree->width() - 40) {
        BtnMOVIL_Variables->hide();
        return;
    }
    RichTreeNode *node = tree->GetNodeAt(at);
    if (!node)
        return;
    // The press turns this index back into a node with NodeAt(). It is good as long as the tree's
    // nodes stay as they are.
    SetTag(BtnMOVIL_Variables, node->AbsoluteIndex());
    // The subject's team colour; silver while no subject is picked.
    QColor colour(0xC0, 0xC0, 0xC0);
    if (TreeView_Equipo1->Selected())
        colour = PanelColorJ1_P->palette().color(QPalette::Window);
    else if (TreeView_Equipo2->Selected())
        colour = PanelColorJ2_P->palette().color(QPalette::Window);
    PaintFloatingButton(BtnMOVIL_Variables, colour, false);
    // Finding the row also makes it the current row of the variables table, and that is the row
    // the info panel's fields write to.
    const int row = FindVariableRow(node);
    bool ok = false;
    // Form_Datos needs no test of its own: without it FindVariableRow returns -1 and the cell is
    // not read. Then ok stays false, the button has no icon and the tag becomes 0.
    const int image = row > 0 ? Form_Datos->HyperGrid_Lumo_Variables.Cell(6, row).toInt(&ok) : -1;
    BtnMOVIL_Variables->setIcon(ok ? QIcon(Pictures().ImageList_Eventos.Get(image)) : QIcon());
    SetTag(TreeViewVariables_G1, ok ? image : 0);
    BtnMOVIL_Variables->setText(node->Text());
    BtnMOVIL_Variables->setFont(tree->font());
    PlaceFloatingButton(BtnMOVIL_Variables, tree, node, node->Level() == 0 ? 20 : 24, 1);
}

void TForm_Lumo::TreeViewVariables_G1Exit()
{
    BtnMOVIL_Variables->hide();
    // A press that still comes in now finds no variable and registers nothing.
    SetTag(BtnMOVIL_Variables, -1);
}

// Finds the node's row by two cells, the reference in column 0 and the match in column 11, since
// the same reference may occur under another match. Row 0 is skipped. On success the row also
// becomes the table's current row; otherwise the result is -1 and the current row stays.
int TForm_Lumo::FindVariableRow(const RichTreeNode *node)
{
    if (!node || !Form_Datos)
        return -1;
    TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    const QString ref = QString::number(node->Data()), match = CurrentMatchRef();
    for (int r = 1; r < variables.RowCount(); ++r) {
        const QString cell = variables.Cell(0, r);
        if (cell.isEmpty() || cell != ref)
            continue;
        if (variables.Cell(11, r) == match) {
            variables.SetCurrentRow(r);
            return r;
        }
    }
    return -1;
}

// ---------------------------------------------------------------- pressing a variable

void TForm_Lumo::ShowStatusNote(const QString &text)
{
    Label_EstadoLumo->setText(text);
    // The note keeps 8 pixels clear at both sides but grows no wider than 560. A panel 400 wide
    // gives a note of 384 at x = 8, one 1000 wide a note of 560 at x = 220. The height follows
    // from the wrapped text at that width.
    const int width = qMax(120, qMin(560, PanelVideoPartido->width() - 16));
    Label_EstadoLumo->resize(width, Label_EstadoLumo->heightForWidth(width));
    Label_EstadoLumo->move((PanelVideoPartido->width() - width) / 2, 8);
    Label_EstadoLumo->show();
    Label_EstadoLumo->raise();
    Timer_EstadoLumo->start();
}

// True means the event has to stay as it is and the user has been told so. The note is no message
// box, so tagging can go on at once.
bool TForm_Lumo::KeepSheetEvent(int row)
{
    // A goal, card or substitution keeps what the match sheet, the score and
    // the players' marks say of it.
    if (!IsMatchSheetEvent(HyperGrid_Eventos, row))
        return false;
    QApplication::beep();
    ShowStatusNote(LangText[8608]);
    return true;
}

void TForm_Lumo::BtnMOVIL_VariablesMouseDown(Qt::MouseButton button)
{
    // A right press opens the variable's info panel, a left press registers something. Both start
    // from the node index that the last mouse move left in the button's tag.
    if (!Form_Datos)
        return;
    Label_EstadoLumo->hide();
    SetTag(PanelActa, 0);
    const bool picked = TreeView_Equipo1->Selected() || TreeView_Equipo2->Selected();
    // Looking at or editing a variable needs no subject, so a right press goes on without one.
    if (button == Qt::LeftButton && !picked) {
        ModalBoxScope modal(this);
        QApplication::beep();
        ShowMessage(MsgIcon::Information,
                    LangText[8576],
                    LangText[1014]);
        return;
    }
    BusyCursor busy;
    TrcTreeView *tree = VariableTree(TagOf(PanelVariables));
    ActiveTree = tree;
    int variableRow = -1;
    RichTreeNode *variable = nullptr;
    if (TagOf(BtnMOVIL_Variables) >= 0) {
        variable = tree->Items()->NodeAt(TagOf(BtnMOVIL_Variables));
        if (variable) {
            tree->SetSelected(variable);
            // This also sets the current row for the seconds labels and the explanation, which
            // know their variable by nothing else.
            variableRow = FindVariableRow(variable);
        }
    }
    TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    // Without a row each cell reads as empty. The number conversions then fail and the fallback
    // values apply, with no separate test where a cell is used.
    const auto cell = [&](int col) { return variableRow > 0 ? variables.Cell(col, variableRow) : QString(); };

    if (button == Qt::RightButton) {
        LayoutInfoVariable();
        QPalette swatch = Pnel_ColorIcono->palette();
        swatch.setColor(QPalette::Window, cell(13).isEmpty() ? QColor(Qt::white) : TextToQColor(cell(13)));
        Pnel_ColorIcono->setPalette(swatch);
        Edit_TeclaRapidaVar->setText(cell(12));
        bool ok = false;
        if (cell(0).toInt(&ok) > 0 && ok) {
            // The panel shows what a press registers (10 s before, 3 after
            // when a cell holds no number).
            const int before = cell(7).toInt(&ok);
            Label_SegAntes->setText(QString::number(ok ? before : 10));
            const int after = cell(8).toInt(&ok);
            Label_SegDespues->setText(QString::number(ok ? after : 3));
            DollarTextToMemo(cell(9), Memo_Observac_Variable);
        }
        Panel_InfoVariable->show();
        Panel_InfoVariable->raise();
        return;
    }
    if (button != Qt::LeftButton || !variable)
        return;
    // The subject's text is the first part of the label, so no event is registered without it.
    if (EventSubjectText.isEmpty()) {
        ModalBoxScope modal(this);
        ShowMessage(MsgIcon::Information, LangText[8577],
                    LangText[1004]);
        return;
    }
    if (!CurrentPlayer)
        return;

    const qint64 frame = CurrentPlayer->PlayerFramePosition();
    const TextTable &grid = HyperGrid_Eventos;
    const int current = grid.CurrentRow();
    const RichTreeNode *selected = TreeView_Eventos->Selected();
    // The keys held with the press or hot key being handled, not those held
    // now: on X11 a quick Shift+key is often released before it is handled.
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    // Everything the choice depends on is gathered first: the frame, the limits of the current
    // event, the modifier keys, the pause and the level of the selected node, where -1 means no
    // selection. ChooseVariableAction then decides from these values alone.
    VariablePress press;
    press.frame = frame;
    press.in = CellNumber(grid, Start, current, -1);
    press.out = CellNumber(grid, End, current, -1);
    press.modifier = keys & (Qt::ShiftModifier | Qt::ControlModifier);
    press.paused = CurrentPlayer->PlayerState() == ps_Paused;
    press.selectedLevel = TreeView_Eventos->Items()->Count() > 0 && selected ? selected->Level() : -1;
    const VariableAction action = ChooseVariableAction(press);
    if (action == VariableAction::None)
        return;

    // The event text is the variable's path; the icons its ImageIndex cell,
    // whatever picture its node shows.
    EventDescriptionText = VariableNodePath(variable);
    bool ok = false;
    // A number in the cell serves as both icons. Without one the two come from the node, which may
    // have a different picture when selected.
    int image = cell(6).toInt(&ok);
    if (!ok)
        image = variable->ImageIndex();
    const int selectedImage = ok ? image : variable->SelectedIndex();

    switch (action) {
    case VariableAction::NewEvent: {
        const int before = cell(7).toInt(&ok);
        // Settled before ok is used again for the second cell. With "15" and an empty cell the
        // event gets 15 seconds before and 3 after.
        const int secondsBefore = ok ? before : 10;
        const int after = cell(8).toInt(&ok);
        InsertEvent(PlainEvent, 2, frame, secondsBefore, ok ? after : 3, image, selectedImage);
        // Asked for again, because the row in current was read before the insertion.
        const int row = HyperGrid_Eventos.CurrentRow();
        DrawClipTrimBar(CellNumber(HyperGrid_Eventos, Start, row, 1), CellNumber(HyperGrid_Eventos, End, row, 1));
        break;
    }
    case VariableAction::Relabel:
        // A goal, card or substitution keeps what the match sheet, the score
        // and the players' marks say of it.
        if (!KeepSheetEvent(current))
            RelabelCurrentEvent(image, selectedImage);
        break;
    case VariableAction::SubEvent:
        RegisterSubEvent(frame, image, selectedImage);
        break;
    case VariableAction::None:
        break;
    }
}

void TForm_Lumo::RelabelCurrentEvent(int image, int selectedImage)
{
    TextTable &grid = HyperGrid_Eventos;
    const int row = grid.CurrentRow();
    RichTreeNode *node = TreeView_Eventos->Selected();
    // Without a selected node, or a number in the row, there is no event to relabel.
    if (!node || grid.Cell(Number, row).isEmpty())
        return;
    const QString label = EventSubjectText + kCaptionSeparator + EventDescriptionText;
    // The label now says everything, so the parts of the old description are emptied. The start,
    // end and key stay, which leaves the event at its place in the video and its node within reach
    // by key.
    grid.SetCell(Registered, row, QString());
    grid.SetCell(Subject, row, QString());
    grid.SetCell(Text, row, QString());
    grid.SetCell(Label, row, label);
    // A row whose type is empty or 0 keeps its icons, both in the register and in the tree.
    const bool typed = CellNumber(grid, Type, row, 0) > 0;
    if (typed) {
        grid.SetCell(Image, row, QString::number(image));
        grid.SetCell(SelectedImage, row, QString::number(selectedImage));
    }
    const int matchRow = MatchRowOfRef(grid.Cell(Match, row));
    {
        TreeView_Eventos->BeginUpdate();
        const auto update = qScopeGuard([this] { TreeView_Eventos->EndUpdate(); });
        // The clock as a rebuild shows it.
        node->SetText(MakeRegister().CaptionClock(row, matchRow) + label);
        if (typed) {
            node->SetImageIndex(image);
            node->SetSelectedIndex(selectedImage);
        }
    }
    Image_TipoClip->clear();
    // Read from the node after the change, so an event that kept its icons also keeps this
    // picture.
    Image_TipoClip->setPixmap(Pictures().ImageList_Eventos.Get(node->SelectedIndex()));
    // Puts the picture's corner 8 pixels left of and 7 above the middle: in a panel of 40 by 30
    // that is 12, 8.
    Image_TipoClip->move(Panel_TipoClip->width() / 2 - 8, Panel_TipoClip->height() / 2 - 7);
    MarkMatchChanged(matchRow);
}

void TForm_Lumo::RegisterSubEvent(qint64 frame, int image, int selectedImage)
{
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 70, this);
    RichTreeModel *items = TreeView_Eventos->Items();
    TextTable &grid = HyperGrid_Eventos;
    // Runs on the early returns too. Being declared after the lock it is destroyed first, so the
    // focus moves while the redraw lock is still held.
    const auto focus = qScopeGuard([this, items] {
        if (items->Count() > 0 && TreeView_Eventos->isVisible()) {
            TreeView_Eventos->setFocus();
            TreeView_Eventos->MakeVisible(TreeView_Eventos->Selected());
        }
    });
    RichTreeNode *selected = TreeView_Eventos->Selected();
    // Level 0 is the match itself, which takes no sub-events.
    if (!selected || selected->Level() < 1 || selected->Level() > 2)
        return;
    RichTreeNode *parentNode = selected;
    int parentRow = grid.CurrentRow();
    // With a sub-event selected the new one becomes its sibling. The way up relies on children
    // standing directly below their parent: from a child in row 6, with another in 5, it stops at
    // row 4, whose Parent cell is empty or negative.
    if (selected->Level() == 2) {
        parentNode = selected->Parent();
        while (parentRow > 0 && !grid.Cell(Parent, parentRow).trimmed().isEmpty()
               && CellNumber(grid, Parent, parentRow, -1) >= 0)
            --parentRow;
    }
    if (parentRow <= 0 || grid.Cell(Number, parentRow).isEmpty())
        return;
    const int matchRow = MatchRowOfRef(grid.Cell(Match, parentRow));
    {
        TreeView_Eventos->BeginUpdate();
        const auto update = qScopeGuard([this] { TreeView_Eventos->EndUpdate(); });
        const int row = InsertChildRow(grid, parentRow, frame, -1,
                                       EventSubjectText + kCaptionSeparator + EventDescriptionText, image,
                                       selectedImage);
        const QString caption = grid.Cell(Label, row);
        RichTreeNode *node = nullptr;
        // The tree has to follow the order of the rows. If the row below has the same parent, the
        // new node goes in before that row's node; otherwise it becomes the last child.
        const int next = row + 1;
        if (!grid.Cell(Number, next).isEmpty() && grid.Cell(Parent, next) == grid.Cell(Parent, row))
            if (RichTreeNode *sibling = items->FindByData(CellNumber(grid, Key, next, -1), 1);
                sibling && sibling->Parent() == parentNode)
                node = items->Insert(sibling, caption);
        if (!node)
            node = items->AddChild(parentNode, caption);
        MakeRegister().DressEventNode(node, row);
        // Set after the dressing, so that a sub-event ends up without a state picture like the
        // children of a closed sequence.
        node->SetStateIndex(-1);
        items->SetSelected(node);
        MarkMatchChanged(matchRow);
        // The parent is selected again and its row made current, so the next press is judged
        // against the parent's limits and can add another sub-event to it.
        TreeView_Eventos->SetSelected(parentNode);
        grid.SetCurrentRow(parentRow);
        // Whatever the selecting did, the player ends on the frame of the press.
        if (CurrentPlayer)
            CurrentPlayer->SetPlayerFramePosition(frame);
        // The search tree is a second view of the same register. The node above went into the main
        // tree alone, so this one is built anew.
        if (TagOf(Panel_Menu_Lumo) == 1)
            BuildEventTree(TreeView_EventosBusqueda);
    }
}

void TForm_Lumo::BtnMOVIL_VariablesMouseUp()
{
    Panel_InfoVariable->hide();
}

// ---------------------------------------------------------------- info panel

void TForm_Lumo::LayoutInfoVariable()
{
    const QRect b = BtnMOVIL_Variables->geometry();
    const int height = Panel_InfoVariable->height();
    // Below the button if the panel fits there with 5 pixels to spare, otherwise above it. For a
    // button from y = 100 to 119 and a panel 96 high, 119 + 1 + 96 = 216: in a parent 300 high the
    // panel goes to y = 119, in one 200 high to y = 4.
    const int top = b.bottom() + 1 + height < PanelVariables->height() - 5 ? b.bottom() : b.top() - height;
    Panel_InfoVariable->move(b.left(), top);
}

namespace {
// One step of a capture-seconds label: the left button adds a second, any
// other takes one away down to 0; returns the new caption.
QString StepSeconds(QLabel *label, Qt::MouseButton button)
{
    // The caption is itself the counter; a text that is no number counts as 0.
    int seconds = label->text().toInt();
    if (button == Qt::LeftButton)
        ++seconds;
    else if (seconds > 0)
        --seconds;
    label->setText(QString::number(seconds));
    return label->text();
}
} // namespace

void TForm_Lumo::Label_SegAntesMouseDown(Qt::MouseButton button)
{
    const QString text = StepSeconds(Label_SegAntes, button);
    if (!Form_Datos)
        return;
    TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    // Column 7 is the cell a new event takes its seconds before from. The current row is the one
    // FindVariableRow set when the variable was pointed at or pressed.
    variables.SetCell(7, variables.CurrentRow(), text);
    MarkMatchChanged();
}

void TForm_Lumo::Label_SegDespuesMouseDown(Qt::MouseButton button)
{
    const QString text = StepSeconds(Label_SegDespues, button);
    if (!Form_Datos)
        return;
    TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    // Column 8 holds the seconds after. A stored 0 is a number like any other, so it does not
    // bring back the fallback of 3.
    variables.SetCell(8, variables.CurrentRow(), text);
    MarkMatchChanged();
}

void TForm_Lumo::Memo_Observac_VariableKeyUp()
{
    if (!Form_Datos)
        return;
    TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    // Stored with every edit, so nothing is left to save when the panel is hidden. The lines are
    // joined into one cell here and split again by DollarTextToMemo when the panel opens.
    variables.SetCell(9, variables.CurrentRow(), MemoToDollarText(Memo_Observac_Variable->toPlainText()));
    MarkMatchChanged();
}
