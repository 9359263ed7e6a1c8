// The keyboard of the analysis window: the program-wide shortcut handler
// that sees every key press before the focused control (and never takes
// it), the variables' hot keys, the player pick by shirt number with Ctrl,
// Escape, and the window's actions with their shortcuts.
#include "analysis/Unit_Lumo.h"

#include "analysis/SkipOverlay.h"
#include "analysis/Unit_LumoParts.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "platform/Cp1252.h"
#include "widgets/PictureControls.h"
#include "platform/FileDialogs.h"
#include "platform/SystemHelpers.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "widgets/TextFilters.h"
#include "teams/Unit_DATOS.h"
#include "widgets/WindowParts.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextEdit>
#include <QToolButton>

#include <optional>

using namespace LumoParts;

namespace {
// Hands each key press and release of the program to the analysis window
// once (not again for each parent it propagates to). A key typed in the
// analysis window that the window acted on (Space, Enter, the arrows, a hot
// key...) is the window's alone: the control that happens to hold the
// keyboard there (a button, a check box, a tree) never acts on it as well,
// so one key never does two things. Any other key goes on to that control.
class ShortcutFilter : public QObject
{
public:
    // The window is the filter's QObject parent as well as its target, so the filter is deleted
    // along with the window and has no other owner.
    explicit ShortcutFilter(TForm_Lumo *window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Presses and releases aimed at widgets are the sole events of interest. The widget test
        // also makes the static_cast below valid, because the filter sees events for plain
        // QObjects too.
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        QWidget *first = QApplication::focusWidget();
        // Qt offers an unaccepted key to each parent in turn, and an application filter sees all
        // of those deliveries. Accepting just the one for the focus widget, or for the window
        // itself when nothing has the focus, makes one key press count once.
        if (widget != (first ? first : widget->window()))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // The shortcut handler runs first, and for keys typed in other windows of the program too.
        // Releases never reach it, so acted stays false for them.
        const bool acted = type == QEvent::KeyPress && m_window->ApplicationEvents1ShortCut(key);
        // For a key typed in another window the result is dropped, so that window's control still
        // receives the key even if the handler did something with it.
        if (widget->window() != m_window)
            return false;
        // FormKeyDown runs even when the shortcut handler has acted. Returning true afterwards
        // stops the event before the focused control gets it.
        type == QEvent::KeyPress ? m_window->FormKeyDown(key) : m_window->FormKeyUp(key);
        return acted;
    }

private:
    TForm_Lumo *m_window;
};

} // namespace

bool LumoParts::TextEditorHasKeyboard()
{
    // An open menu or drop-down list counts as a text editor here, so keys typed to move through
    // it do not trigger window actions as well.
    if (QApplication::activePopupWidget())
        return true;
    const QWidget *focus = QApplication::focusWidget();
    if (const auto *combo = qobject_cast<const QComboBox *>(focus))
        return combo->isEditable();
    // qobject_cast passes null through, so with no focused widget all of these tests fail and the
    // answer is false.
    return qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QPlainTextEdit *>(focus)
           || qobject_cast<const QTextEdit *>(focus) || qobject_cast<const QAbstractSpinBox *>(focus);
}

// Works from the key code, not the typed text, so Shift and Caps Lock make no difference: Key_C is
// Key_A + 2 and gives 'A' + 2 = 'C'. Other keys give a null QChar, which HotKeyVariableRow answers
// with -1.
QChar HotKeyCharacter(int key)
{
    // Only letters and digits: navigation and function keys never fire a
    // variable, whatever their key codes read as characters.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(u'A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QChar(u'0' + (key - Qt::Key_0));
    return {};
}

// Finds the first row whose match reference (column 11) and hot key (column 12) both fit, or -1.
// Row 0 is never examined, so a valid result is at least 1. The comparison is exact, which is why
// Edit_TeclaRapidaVarKeyUp stores keys in upper case.
int HotKeyVariableRow(const TextTable &variables, const QString &match, QChar key)
{
    if (key.isNull())
        return -1;
    for (int r = 1; r < variables.RowCount(); ++r) {
        // A row with both column 0 and column 1 empty ends the list; rows after it are not
        // searched.
        if (variables.Cell(0, r).isEmpty() && variables.Cell(1, r).isEmpty())
            break;
        if (variables.Cell(11, r) == match && !variables.Cell(12, r).isEmpty() && variables.Cell(12, r) == QString(key))
            return r;
    }
    return -1;
}

// ---------------------------------------------------------------- set-up

void TForm_Lumo::CreateKeyboardControls()
{
    // This hidden field is a buffer for the digits typed while Ctrl is held: RunHotKey appends to
    // it and FormKeyUp reads it. It is created before the event filter is installed because the
    // key methods use it unchecked.
    Capturar_Num = Make<QLineEdit>(PanelEquipos, "Capturar_Num");
    // QLineEdit cuts longer text to this length, so a third digit is dropped: Ctrl with 1, 0, 7
    // leaves "10".
    Capturar_Num->setMaxLength(2);
    Capturar_Num->hide();
    TakesAnyText(Capturar_Num); // a shirt number picked by keys, never stored
    qApp->installEventFilter(new ShortcutFilter(this));

    struct Shortcut {
        // The address of the window's member pointer, so the loop below can store the new action
        // in the right member.
        QAction **action;
        const char *name;
        QKeySequence keys;
        void (TForm_Lumo::*run)();
    };
    const Shortcut shortcuts[] = {
        {&Action_EquipoA, "Action_EquipoA", QKeySequence(Qt::CTRL | Qt::Key_A), &TForm_Lumo::Action_EquipoAExecute},
        {&Action_EquipoB, "Action_EquipoB", QKeySequence(Qt::CTRL | Qt::Key_B), &TForm_Lumo::Action_EquipoBExecute},
        {&Action_Repeticion, "Action_Repeticion", QKeySequence(Qt::CTRL | Qt::Key_R),
         &TForm_Lumo::Action_RepeticionExecute},
        {&Action_Foto, "Action_Foto", QKeySequence(Qt::CTRL | Qt::Key_F), &TForm_Lumo::Action_FotoExecute},
        {&Action_BorrarEvento, "Action_BorrarEvento", QKeySequence(Qt::CTRL | Qt::Key_Delete),
         &TForm_Lumo::Action_BorrarEventoExecute},
        {&Action_InsertarEtiqueta, "Action_InsertarEtiqueta", QKeySequence(Qt::CTRL | Qt::Key_Insert),
         &TForm_Lumo::Action_InsertarEtiquetaExecute},
    };
    for (const Shortcut &s : shortcuts) {
        auto *a = new QAction(this);
        a->setObjectName(QLatin1String(s.name));
        a->setShortcut(s.keys);
        // These actions fire through Qt's shortcut system while the window is active, and a key
        // that triggers one is not delivered as a key press. The conditions in
        // ApplicationEvents1ShortCut therefore do not cover them, and the Execute methods make
        // their own checks.
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, s.run);
        addAction(a);
        ActionList_AtajosTeclado << a;
        *s.action = a;
    }
    // The index is zero-based while names and keys count from one: g = 2 makes "Action_G3" on
    // Ctrl+F3 and calls Action_GExecute(2). The lambda must capture g by value, since the loop
    // variable is gone when the action fires.
    for (int g = 0; g < 5; ++g) {
        auto *a = new QAction(this);
        a->setObjectName(QStringLiteral("Action_G%1").arg(g + 1));
        a->setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_F1 + g))));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, g] { Action_GExecute(g); });
        addAction(a);
        ActionList_AtajosTeclado << a;
    }
}

// ---------------------------------------------------------------- the shortcut handler

bool TForm_Lumo::ApplicationEvents1ShortCut(QKeyEvent *key)
{
    // Returning true tells the filter that the key is used up; false lets it go on to the focused
    // control. The three guards here leave keys alone while an overlay, a message box, a tree
    // edit, the variable panel or a text field has a claim on them.
    if (!CurrentPlayer || !Form_Datos)
        return false;
    if ((DimmingOverlay() && DimmingOverlay()->isVisible()) || QGuiApplication::applicationState() != Qt::ApplicationActive
        || TreeView_Eventos->IsEditing() || ModalBoxOpen != 0 || (Panel_InfoVariable && Panel_InfoVariable->isVisible()))
        return false;
    if (TextEditorHasKeyboard())
        return false;
    const bool active = AnalysisWindowInFront();
    const bool report = ReportWindowVisible();
    // Tag 0 on this panel means editing mode. With another tag, Enter first offers to switch to
    // editing, while Insert and the hot keys do nothing.
    const bool editing = TagOf(Panel_Menu_Lumo) == 0;
    TVideoEngine *player = CurrentPlayer;
    bool acted = false;
    // Disables the transport panel while the step runs. A return inside the step leaves just that
    // lambda, so the panel is enabled again on that path too.
    const auto withTransportOff = [this](auto &&step) {
        PanelPlayPartido->setEnabled(false);
        step();
        PanelPlayPartido->setEnabled(true);
    };

    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (!active || report)
            return false;
        if (!editing) {
            QApplication::beep();
            player->PausePlayer();
            // The lambda limits the modal scope to the message box: it has ended before the answer
            // is tested and before the edit button is clicked.
            const QMessageBox::StandardButton answer = [this] {
                ModalBoxScope modal(this);
                return ShowMessage(MsgIcon::Warning,
                                   LangText[8540],
                                   LangText[1014], QMessageBox::Yes | QMessageBox::No);
            }();
            // Anything but Yes still consumes the key, so Enter cannot also press the focused
            // button. The player stays paused. After Yes, the same key press goes on to mark the
            // sequence below.
            if (answer != QMessageBox::Yes)
                return true;
            Btn_AplicLumo_Editar2->click();
        }
        std::optional<RedrawLockGuard> lock;
        lock.emplace(RedrawLockOwner(), 75, this);
        withTransportOff([&] {
            // Shift+Enter always starts a new sequence.
            if (key->modifiers() & Qt::ShiftModifier)
                SetTag(BtnFrIniJug, 1);
            // The button's tag says what Enter does next: 1 starts a sequence, 2 ends the open one
            // if the end button is enabled. Because Shift has just set the tag to 1, Shift+Enter
            // lands in the first case even when the tag was 2.
            switch (TagOf(BtnFrIniJug)) {
            case 1:
                StartSequenceMark();
                ShowPossessionTimePanel();
                break;
            case 2:
                if (BtnFrFinJug->isEnabled())
                    BtnFrFinJugClick();
                break;
            default:
                break;
            }
        });
        // Set whatever the tag was, so Enter in this window is used up even when no mark was made.
        acted = true;
        break;
    }
    case Qt::Key_Pause:
        if (!active)
            return false;
        // The mouse-down handler is called directly, without a real click, so the enabled and
        // visible tests that a click would go through are made here. If they fail, the key passes
        // on.
        if (BtnPlayPartido->isEnabled() && BtnPlayPartido->isVisible() && player->PlayerState() == ps_Playing) {
            BtnPausePartidoMouseDown(Qt::LeftButton);
            acted = true;
        }
        break;
    case Qt::Key_MediaPlay:
        if (!active)
            return false;
        if (BtnPlayPartido->isEnabled() && BtnPlayPartido->isVisible() && player->PlayerState() != ps_Playing) {
            BtnPlayPartidoMouseDown(Qt::LeftButton);
            acted = true;
        }
        break;
    case Qt::Key_Escape:
        // Escape is handled in FormKeyDown, which the filter calls right after this method.
        return false;
    case Qt::Key_Space: {
        if (!active || report)
            return false;
        if (VideoLayoutMode == 0)
            ShowPlaybackIndicator(8);
        std::optional<RedrawLockGuard> lock;
        lock.emplace(RedrawLockOwner(), 76, this);
        if (VideoLayoutMode == 0)
            LayoutVideoArea(1, TagOf(PanelMarcador_Ppal));
        if (FloatingPanelMode == 4)
            DockEventsPanel();
        // The else matters: with two separate tests, a player just started by the first could be
        // paused again by the second. In any other state the player is left alone, but the key is
        // still used up.
        if (player->PlayerState() == ps_Paused)
            player->RunPlayer();
        else if (player->PlayerState() == ps_Playing)
            player->PausePlayer();
        acted = true;
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // The arrows ask for a visible window and no report, not for AnalysisWindowInFront() as
        // the other keys do.
        if (!isVisible() || report)
            return false;
        const int step = key->key() == Qt::Key_Left ? -1 : 1;
        withTransportOff([&] {
            // This return leaves acted false, and arrows have no hot-key character, so with no
            // usable video the arrow reaches the focused control.
            if (player->PlayerFileName().isEmpty() || player->PlayerFrameRate() <= 0 || WorkArea == 5)
                return;
            acted = true;
            // Paused, an arrow moves exactly one frame. Playing, it skips by 5, or 30 with Shift,
            // so Shift+Left passes -1 * 30 = -30, with 1 and the frame count less one as limits.
            if (player->PlayerState() == ps_Paused)
                player->SetPlayerFramePosition(player->PlayerFramePosition() + step);
            else if (player->PlayerState() == ps_Playing)
                ShowSkipOverlay(player, step * ((key->modifiers() & Qt::ShiftModifier) ? 30 : 5), 1,
                                player->PlayerFrameCount() - 1);
        });
        break;
    }
    case Qt::Key_Insert:
        // Ctrl+Insert belongs to Action_InsertarEtiqueta and Ctrl+Delete to Action_BorrarEvento,
        // so this case and the next turn away presses with Ctrl.
        if (!active || !editing || report || (key->modifiers() & Qt::ControlModifier))
            return false;
        withTransportOff([this] { Btn_InsertarEventClick(); });
        acted = true;
        break;
    case Qt::Key_Delete:
        if (!active || (key->modifiers() & Qt::ControlModifier))
            return false;
        // Level 0 nodes are excluded, so Delete on a top-level entry of the events tree removes
        // nothing and the key passes on.
        if (WorkArea == 4 && TreeView_Eventos->Selected() && TreeView_Eventos->Selected()->Level() >= 1) {
            EliminarEvento1Click();
            acted = true;
        }
        break;
    default:
        break;
    }
    // RunHotKey stands first so that it is called whatever acted says. The keys handled in the
    // switch are neither letters nor digits, so for them it returns false and acted decides.
    return RunHotKey(key) || acted;
}

bool TForm_Lumo::RunHotKey(QKeyEvent *key)
{
    if (Program().ShowHotKeysOption != 1 || !AnalysisWindowInFront() || TagOf(Panel_Menu_Lumo) != 0
        || ModalBoxOpen != 0 || TextEditorHasKeyboard())
        return false;
    const QChar character = HotKeyCharacter(key->key());
    // With Ctrl held, a digit never fires a variable; it joins the shirt number that FormKeyUp
    // looks up when Ctrl is released. Since the guard above comes first, digits are collected only
    // while the hot keys are on.
    if (key->modifiers() & Qt::ControlModifier) {
        if (!character.isDigit())
            return false;
        Capturar_Num->setText(Capturar_Num->text() + character);
        return true;
    }
    TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    const int row = HotKeyVariableRow(variables, CurrentMatchRef(), character);
    if (row < 0)
        return false;
    bool ok = false;
    const int image = variables.Cell(6, row).toInt(&ok);
    // Column 6 holds the variable's image number; text that is not a number becomes 0.
    SetTag(TreeViewVariables_G1, ok ? image : 0);
    variables.SetCurrentRow(row);
    const int group = variables.Cell(1, row).toInt(&ok);
    // Column 1 holds the group from 1 to 5, while buttons and trees count from 0: "3" leads to
    // BtnVariables_GClick(2) and VariableTree(2). An invalid group still returns true, because the
    // current row has already moved and the key has had an effect.
    if (!ok || group < 1 || group > 5)
        return true;
    BtnVariables_GClick(group - 1);
    TrcTreeView *tree = VariableTree(group - 1);
    // Tree nodes carry the variable's number from column 0 as their data, which links a table row
    // to its node.
    RichTreeNode *node = tree->Items()->FindByData(variables.Cell(0, row).toLongLong());
    if (!node)
        return true;
    tree->SetSelected(node);
    SetTag(BtnMOVIL_Variables, node->AbsoluteIndex());
    BtnMOVIL_VariablesMouseDown(Qt::LeftButton);
    return true;
}

// ---------------------------------------------------------------- window keys

void TForm_Lumo::FormKeyDown(QKeyEvent *key)
{
    if (!isVisible())
        return;
    // Pressing Ctrl starts a new shirt number. Auto-repeat must be ignored: a held Ctrl can send
    // further presses, and clearing on those would wipe digits already typed.
    if (key->key() == Qt::Key_Control && !key->isAutoRepeat())
        Capturar_Num->clear();
    else if (key->key() == Qt::Key_Escape && !TextEditorHasKeyboard())
        FormKeyPressEscape();
}

void TForm_Lumo::FormKeyUp(QKeyEvent *key)
{
    if (!isVisible() || key->key() != Qt::Key_Control || key->isAutoRepeat())
        return;
    const int number = Capturar_Num->text().toInt();
    // From here on, each way out of the method empties the buffer, so a number that found nobody
    // cannot run into the next one. An empty buffer reads as 0 and ends at the next test.
    const auto clear = qScopeGuard([this] { Capturar_Num->clear(); });
    if (number <= 0 || TagOf(Panel_Menu_Lumo) != 0 || (TagOf(TreeView_Equipo1) < 0 && TagOf(TreeView_Equipo2) < 0))
        return;
    // The team searched is the one with a selected node; if both trees have one, the first tree
    // wins.
    TrcTreeView *tree = TreeView_Equipo1->Selected() ? TreeView_Equipo1
                        : TreeView_Equipo2->Selected() ? TreeView_Equipo2
                                                       : nullptr;
    if (!tree)
        return;
    const int side = tree == TreeView_Equipo1 ? 0 : 1;
    // The brackets make the match exact: "[7]" is not contained in "[17]". A typed "07" becomes 7
    // and also searches for "[7]".
    const QString shirt = QStringLiteral("[%1]").arg(number);
    const QVector<RichTreeNode *> nodes = tree->Items()->Nodes();
    // Starts at 1 because node 0 is the one PickTeamByKey selects for the team itself. The first
    // node containing the number is taken.
    for (int i = 1; i < nodes.size(); ++i) {
        if (!nodes[i]->Text().contains(shirt))
            continue;
        PickSubject(tree, nodes[i]);
        Destacar_EquipoJugador_Seleccionado();
        return;
    }
}

void TForm_Lumo::FormKeyPressEscape()
{
    BusyCursor busy;
    if (QWidget *overlay = DimmingOverlay())
        overlay->hide();
    // isHidden() reports whether the panel itself was hidden, so an open sequence is still
    // recognised when a parent is hidden; isVisible() would say false then. It is read before the
    // layout changes below.
    const bool sequenceOpen = !PanelInfo_TiempoPosesion->isHidden();
    // This branch does not return, so leaving full screen also cancels an open sequence at the end
    // of the method.
    if (CurrentPlayer && CurrentPlayer->DisplayFullScreen()) {
        CurrentPlayer->SetDisplayFullScreen(0, false);
        CurrentPlayer->PausePlayer();
    } else if (VideoLayoutMode == 1) {
        // Each Escape in the whole-window view does what the user sees: a
        // floating panel over the video goes first; otherwise the view is
        // left, an open sequence cancelled on the way (its clock is in the
        // match panel, under the video, so a cancel alone would look like
        // an Escape that did nothing, and one more cancel-only step would
        // come after every Inicio). A floating panel the video covers again
        // is no step of its own.
        const QObjectList &layers = PanelLumo->children();
        // Later children are drawn over earlier ones, so a higher index means the panel lies above
        // the video: 7 against 4 counts as on top, 4 against 7 as covered.
        if (FloatingPanelMode != 0 && Panel2Lumo->isVisible()
            && layers.indexOf(Panel2Lumo) > layers.indexOf(PanelVideoPartido)) {
            PanelVideoPartido->raise();
            DockEventsPanel();
            FloatingPanelMode = 0;
            return;
        }
        if (sequenceOpen)
            CancelSequenceMark();
        if (CurrentPlayer)
            CurrentPlayer->PausePlayer();
        DockEventsPanel();
        Action_FullScream->trigger();
        VideoFullScreen = false;
        return;
    }
    // Reached in the normal layout and after leaving full screen; the whole-window branch has
    // returned by now.
    if (sequenceOpen)
        CancelSequenceMark();
}

// ---------------------------------------------------------------- actions

void TForm_Lumo::PickTeamByKey(int side)
{
    TrcTreeView *tree = side == 0 ? TreeView_Equipo1 : TreeView_Equipo2;
    // The count test guarantees that GetFirstNode() below has a node to return.
    if (!AnalysisWindowInFront() || ModalBoxOpen != 0 || tree->Items()->Count() == 0)
        return;
    PickSubject(tree, tree->Items()->GetFirstNode());
    // Runs the tree's mouse-up handler by hand, with neutral modifiers and position, so the key
    // continues as a click on the team would. The same handler is called for both trees.
    TreeView_Equipo1MouseUp(tree, Qt::LeftButton, Qt::NoModifier, 0, 0);
    BtnMOVIL_Equipos->show();
    Destacar_EquipoJugador_Seleccionado();
    // Ctrl is still held from the shortcut. Without this, digits typed before the letter would
    // make FormKeyUp pick a player as soon as Ctrl is released.
    Capturar_Num->clear();
    if (tree->isVisible())
        tree->setFocus();
}

void TForm_Lumo::Action_EquipoAExecute()
{
    PickTeamByKey(0);
}

void TForm_Lumo::Action_EquipoBExecute()
{
    PickTeamByKey(1);
}

void TForm_Lumo::Action_GExecute(int g)
{
    if (!AnalysisWindowInFront() || TagOf(Panel_Menu_Lumo) != 0)
        return;
    // ApplicationEvents1ShortCut ignores keys while this panel is visible, so hiding it also makes
    // the window's keys work again.
    Panel_InfoVariable->hide();
    BtnVariables_GClick(g);
}

void TForm_Lumo::Action_RepeticionExecute()
{
    if (AnalysisWindowInFront() && TagOf(Panel_Menu_Lumo) == 0 && ModalBoxOpen == 0)
        ButtonRepeticionClick();
}

void TForm_Lumo::Action_FotoExecute()
{
    // No frame is ever captured here: the key says so in either mode, rather
    // than doing nothing in the search mode a loaded analysis opens in.
    if (AnalysisWindowInFront() && ModalBoxOpen == 0)
        BtnFotoPartidoClick();
}

void TForm_Lumo::Action_BorrarEventoExecute()
{
    const RichTreeNode *node = TreeView_Eventos->Selected();
    if (AnalysisWindowInFront() && TagOf(Panel_Menu_Lumo) == 0 && ModalBoxOpen == 0 && WorkArea == 4 && node
        && node->Level() >= 1)
        EliminarEvento1Click();
}

void TForm_Lumo::Action_InsertarEtiquetaExecute()
{
    const RichTreeNode *node = TreeView_Eventos->Selected();
    // Tagging needs a node at exactly level 1, whereas deleting also accepts deeper ones. The null
    // test has to come before Level().
    if (AnalysisWindowInFront() && TagOf(Panel_Menu_Lumo) == 0 && ModalBoxOpen == 0 && WorkArea == 4 && node
        && node->Level() == 1)
        MultiEtiquetar1Click();
}

// ---------------------------------------------------------------- hot-key display

void TForm_Lumo::CreateHotKeyControls()
{
    Btn_TeclasRapidas = MakeButton(PanelBotonesVariables, "Btn_TeclasRapidas", LangText[8541],
                                   LangText[8542]);
    Btn_TeclasRapidas->setCheckable(true);
    Btn_TeclasRapidas->setChecked(Program().ShowHotKeysOption == 1);
    connect(Btn_TeclasRapidas, &QToolButton::clicked, this, &TForm_Lumo::Btn_TeclasRapidasClick);
    PopupMenu_VariablesLumo = new QMenu(this);
    PopupMenu_VariablesLumo->setObjectName(QStringLiteral("PopupMenu_VariablesLumo"));
    MostrarTeclasRapidasLumo = PopupMenu_VariablesLumo->addAction(LangText[9740]);
    MostrarTeclasRapidasLumo->setObjectName(QStringLiteral("MostrarTeclasRapidasLumo"));
    OcultarTeclasRapidasLumo = PopupMenu_VariablesLumo->addAction(LangText[9741]);
    OcultarTeclasRapidasLumo->setObjectName(QStringLiteral("OcultarTeclasRapidasLumo"));
    connect(MostrarTeclasRapidasLumo, &QAction::triggered, this, [this] {
        // setChecked() does not emit clicked(), so the click handler is called explicitly. The
        // button must be set first, because the handler reads its state.
        Btn_TeclasRapidas->setChecked(true);
        Btn_TeclasRapidasClick();
    });
    connect(OcultarTeclasRapidasLumo, &QAction::triggered, this, [this] {
        Btn_TeclasRapidas->setChecked(false);
        Btn_TeclasRapidasClick();
    });
    for (int g = 0; g < 5; ++g) {
        TrcTreeView *tree = VariableTree(g);
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint &at) {
            // The entries are set before popup(), which returns at once without waiting for a
            // choice. The position arrives in viewport coordinates, hence the mapping through the
            // viewport.
            PopupMenu_VariablesLumoPopup();
            PopupMenu_VariablesLumo->popup(tree->viewport()->mapToGlobal(at));
        });
    }
    Edit_TeclaRapidaVar->setToolTip(LangText[8543]);
    // The colour panel's mouse release is caught through this filter; HotKeyFilter turns it into
    // Pnel_ColorIconoClick.
    Pnel_ColorIcono->installEventFilter(this);
}

void TForm_Lumo::PopupMenu_VariablesLumoPopup()
{
    // Exactly one of the two entries is offered: the one that would change the current state.
    MostrarTeclasRapidasLumo->setVisible(!Btn_TeclasRapidas->isChecked());
    OcultarTeclasRapidasLumo->setVisible(Btn_TeclasRapidas->isChecked());
}

void TForm_Lumo::Btn_TeclasRapidasClick()
{
    if (!Form_Datos)
        return;
    // The option has to be stored before the redraw, since ShowVariableImages reads it. Passing
    // false makes it set the node icons again as well.
    Program().ShowHotKeysOption = Btn_TeclasRapidas->isChecked() ? 1 : 0;
    BusyCursor busy;
    ShowVariableImages(false);
}

void TForm_Lumo::ShowVariableImages(bool keepIcons)
{
    if (!Form_Datos)
        return;
    // The badges stand in the icons' place while the button is down, not
    // beside them; up, the icons show, each with its badge beside it while
    // the hot keys are on. One badge for each variable, its own, either way.
    const bool inPlace = Btn_TeclasRapidas && Btn_TeclasRapidas->isChecked();
    const ImageList *states =
        !inPlace && Program().ShowHotKeysOption == 1 ? &Pictures().ImageList_TeclasRapidas : nullptr;
    VariableTreeStateImages = states;
    const TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    const QString match = CurrentMatchRef();
    for (int g = 0; g < 5; ++g) {
        TrcTreeView *tree = VariableTree(g);
        tree->BeginUpdate();
        tree->SetImages(inPlace ? &Pictures().ImageList_TeclasRapidas : &Pictures().ImageList_Eventos);
        tree->SetStateImages(states);
        // With keepIcons the pass over the nodes is skipped and just the image lists change,
        // except in place, where the image numbers are table rows and have to be set.
        if (inPlace || !keepIcons) {
            for (RichTreeNode *node : tree->Items()->Nodes()) {
                // The variable's row in the shown match (another open match may
                // use the same number), else the first row without a variable.
                int row = -1;
                for (int r = 1; r < variables.RowCount() && row < 0; ++r)
                    if (variables.Cell(0, r).isEmpty()
                        || (variables.Cell(0, r).toLongLong() == node->Data() && variables.Cell(11, r) == match))
                        row = r;
                bool ok = false;
                // A badge is stored under its table row, an icon under the number in column 6. A
                // variable in row 4 with "9" in column 6 gets image 4 in place and 9 otherwise.
                // Column 6 text that is not a number gives -1.
                const int icon = inPlace ? row : variables.Cell(6, row).toInt(&ok);
                node->SetImageIndex(inPlace || ok ? icon : -1);
                node->SetSelectedIndex(inPlace || ok ? icon : -1);
            }
        }
        tree->EndUpdate();
    }
}

// ---------------------------------------------------------------- hot-key editing

bool TForm_Lumo::HotKeyFilter(QObject *watched, QEvent *event)
{
    if (!Btn_TeclasRapidas)
        return false;
    if (watched == Pnel_ColorIcono && event->type() == QEvent::MouseButtonRelease) {
        Pnel_ColorIconoClick();
        return true;
    }
    return false;
}

void TForm_Lumo::StoreHotKeyBadge(int row)
{
    // Expects the key (column 12) and colour (column 13) to be in the row already. The selected
    // node of the current group's tree is taken as the row's variable, so selection and current
    // row must agree.
    TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    TrcTreeView *tree = VariableTree(TagOf(PanelVariables));
    RichTreeNode *node = tree->Selected();
    const QString key = variables.Cell(12, row);
    if (key.isEmpty()) {
        if (node)
            node->SetStateIndex(-1);
    } else {
        tree->BeginUpdate();
        // The badge is stored at the index of the table row, the same number the node receives as
        // state index and ShowVariableImages uses as image number.
        PutHotKeyBadge(Pictures().ImageList_TeclasRapidas, row, key, TextToQColor(variables.Cell(13, row)));
        if (node)
            node->SetStateIndex(row);
        tree->EndUpdate();
    }
    tree->viewport()->update();
}

void TForm_Lumo::Edit_TeclaRapidaVarKeyUp()
{
    if (!Form_Datos)
        return;
    TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    const int current = variables.CurrentRow();
    if (current < 1)
        return;
    BusyCursor busy;
    // One character, upper case.
    const QString text = UpperCaseAsStored(Edit_TeclaRapidaVar->text().left(1));
    // Written back only if it changed, since setText() would move the cursor to the end. Typing
    // "ab" leaves "A".
    if (text != Edit_TeclaRapidaVar->text())
        Edit_TeclaRapidaVar->setText(text);
    if (!text.isEmpty()) {
        // Unique among the variables of every open match, compared as the
        // hot keys are matched.
        const QString wanted = text;
        int empty = 0;
        // Two empty rows in a row end the search, while a single gap does not: with row 4 empty
        // and row 5 filled, the counter goes to 1 and back to 0.
        for (int r = 1; r < variables.RowCount() && empty < 2; ++r) {
            empty = variables.Cell(0, r).isEmpty() ? empty + 1 : 0;
            // The current row is skipped, or typing a variable's own key again would be reported
            // as taken.
            if (r == current || variables.Cell(12, r) != wanted)
                continue;
            busy.Restore();
            {
                ModalBoxScope modal(this);
                QApplication::beep();
                ShowMessage(MsgIcon::Information,
                            LangText[9761].arg(wanted),
                            LangText[9762]);
            }
            // The method returns before the SetCell calls, so the row keeps the key and colour it
            // had.
            Edit_TeclaRapidaVar->clear();
            Edit_TeclaRapidaVar->setFocus();
            MarkMatchChanged();
            return;
        }
    }
    // An empty text is stored too, which is how a hot key is removed. Both cells must be written
    // before StoreHotKeyBadge, which reads them back.
    variables.SetCell(12, current, text);
    variables.SetCell(13, current, QColorToText(Pnel_ColorIcono->palette().color(QPalette::Window)));
    StoreHotKeyBadge(current);
    // The variable's own match is the one saved with it.
    MarkMatchChanged(MatchRowOfRef(variables.Cell(11, current)));
}

void TForm_Lumo::Pnel_ColorIconoClick()
{
    if (!Form_Datos)
        return;
    TrimWorkingSet();
    ColorDialog *dialog = ColorDialog1();
    dialog->Color = Pnel_ColorIcono->palette().color(QPalette::Window);
    bool chosen = false;
    {
        ModalBoxScope modal(this);
        chosen = dialog->Execute(this);
    }
    if (!chosen)
        return;
    BusyCursor busy;
    QPalette pal = Pnel_ColorIcono->palette();
    pal.setColor(QPalette::Window, dialog->Color);
    Pnel_ColorIcono->setPalette(pal);
    // A plain child widget does not paint its Window colour by itself; without this the new colour
    // could stay unseen.
    Pnel_ColorIcono->setAutoFillBackground(true);
    TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    const int current = variables.CurrentRow();
    // With no current row the colour stays in the panel's palette alone, where
    // Edit_TeclaRapidaVarKeyUp picks it up when a key is next stored.
    if (current > 0) {
        variables.SetCell(13, current, QColorToText(dialog->Color));
        StoreHotKeyBadge(current);
    }
    MarkMatchChanged();
}
