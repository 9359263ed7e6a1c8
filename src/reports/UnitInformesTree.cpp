// The reports window's outline tree as the user edits it: selecting a node
// shows its slide or clip, new sections and slides, duplicates, deletion,
// hiding, finished marks, renaming in place, moving among siblings, dropping,
// collapsing, the tool bar, the popup menu and the header drag.
#include "reports/UnitInformes.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "platform/Cp1252.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "reports/ReportClips.h"
#include "reports/SlideFiles.h"
#include "teams/Unit_DATOS.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/Glyphs.h"
#include "widgets/MouseEvents.h"
#include "widgets/TextFilters.h"
#include "widgets/WindowParts.h"
#include "platform/FileWrites.h"

#include <QGuiApplication>
#include <QAbstractItemDelegate>
#include <QScopedValueRollback>
#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <optional>

namespace {

// Font colours that carry a node's state: white for a shown section, silver for a shown slide or
// clip, grey for a hidden node of either sort. SetNodeHidden and the commands that make new nodes
// must pick the same ones.
const QColor kWhite(0xFF, 0xFF, 0xFF), kSilver(0xC0, 0xC0, 0xC0), kGrey(0x80, 0x80, 0x80);

// Clips use four images: 21 hidden and 22 shown, with 23 and 24 as the highlighted forms of those
// two. TV_EsquemaChange turns 23 back to 21 and 24 back to 22, so a test for a clip has to accept
// the whole range.
bool IsClipImage(int image)
{
    return image >= 21 && image <= 24;
}

// The images a node takes when hidden / shown (image, selected image); the
// same pair back when the image has no hidden or shown form.
std::pair<int, int> HiddenImages(int image, int selected)
{
    // A shown section (9) becomes 10 and a shown slide (6) becomes 5, both with one image for
    // either state. A shown clip (22) becomes 21 and takes 23 while selected.
    switch (image) {
    case 9: return {10, 10};
    case 6: return {5, 5};
    case 22: return {21, 23};
    default: return {image, selected};
    }
}

// The inverse of HiddenImages: a clip that went from 22 to the pair 21 and 23 comes back as 22 and
// 24. A new kind of node with a hidden form needs its case in both functions, or it could be
// hidden and not shown again.
std::pair<int, int> ShownImages(int image, int selected)
{
    switch (image) {
    case 10: return {9, 9};
    case 5: return {6, 6};
    case 21: return {22, 24};
    default: return {image, selected};
    }
}

// The node and every node below it, deepest first.
void CollectDeepestFirst(RichTreeNode *node, QVector<RichTreeNode *> &out)
{
    // Children are appended before their parent: a section holding slides A and B gives A, B,
    // section. The list holds plain pointers, so it is good only until the first of these nodes is
    // deleted.
    for (int i = 0; i < node->Count(); ++i)
        CollectDeepestFirst(node->Item(i), out);
    out.append(node);
}

// The parent owns the button and deletes it. Both icons are drawn once here and kept as dynamic
// properties, so OutlineToolsEvent only has to pick a property name when the mouse enters or
// leaves.
QToolButton *ToolButton(QWidget *parent, const char *name, const QString &hint, const char *glyph)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setIconSize(QSize(20, 20));
    // The rest and lit glyphs; Enter and Leave switch them.
    b->setProperty("RestIcon", QIcon(Glyph(QLatin1String(glyph), QSize(20, 20), QColor(0xC8, 0xC8, 0xC8))));
    b->setProperty("LitIcon", QIcon(Glyph(QLatin1String(glyph), QSize(20, 20), QColor(0x00, 0xA8, 0xFF))));
    b->setIcon(b->property("RestIcon").value<QIcon>());
    return b;
}

} // namespace

// Needs PanelBotonesEsquema, TV_Esquema and the slide table to exist already. It makes the buttons
// and the popup menu, then ties the tree and the table to the handlers; the event filters
// installed here feed OutlineToolsEvent.
void TForm_Informe1::BuildOutlineTools()
{
    // Each entry holds the address of a member pointer, so the loop can both create the button and
    // store it in the form.
    const struct {
        QToolButton **button;
        const char *name;
        const char *glyph;
    } kButtons[] = {
        {&BtnAbrirEsquema, "BtnAbrirEsquema", "document-open"},
        {&BtnNuevaCarpeta, "BtnNuevaCarpeta", "folder-new"},
        {&Btn_ImportarClip, "Btn_ImportarClip", "camera-video"},
        {&Btn_NuevaDiapo, "Btn_NuevaDiapo", "document-new"},
        {&BtnContraer, "BtnContraer", "collapse-all"},
        {&BtnNoContraer, "BtnNoContraer", "expand-all"},
        {&Btn_ClipAdelantar, "Btn_ClipAdelantar", "go-up"},
        {&Btn_ClipRetrasar, "Btn_ClipRetrasar", "go-down"},
        {&Btn_ImprimirDiapo, "Btn_ImprimirDiapo", "document-print"},
        {&Btn_VerMiniaturas, "Btn_VerMiniaturas", "view-visible"},
    };
    // Buttons start without a hint. Most get a fixed one below, while BtnAbrirEsquema,
    // Btn_ClipAdelantar and Btn_ClipRetrasar have wording that depends on ReportKind and get
    // theirs in PanelBotonesEsquemaResize.
    for (const auto &b : kButtons) {
        *b.button = ToolButton(PanelBotonesEsquema, b.name, QString(), b.glyph);
        (*b.button)->installEventFilter(this);
    }
    Btn_VerMiniaturas->hide();
    BtnNuevaCarpeta->setToolTip(LangText[8372]);
    Btn_NuevaDiapo->setToolTip(LangText[8373]);
    Btn_ImportarClip->setToolTip(LangText[8374]);
    Btn_ImprimirDiapo->setToolTip(LangText[8375]);
    Btn_VerMiniaturas->setToolTip(LangText[8376]);
    BtnContraer->setToolTip(LangText[8377]);
    BtnNoContraer->setToolTip(LangText[8378]);
    connect(BtnAbrirEsquema, &QToolButton::clicked, this, &TForm_Informe1::BtnAbrirEsquemaClick);
    connect(BtnNuevaCarpeta, &QToolButton::clicked, this, &TForm_Informe1::BtnNuevaCarpetaClick);
    connect(Btn_NuevaDiapo, &QToolButton::clicked, this, &TForm_Informe1::Btn_NuevaDiapoClick);
    connect(BtnContraer, &QToolButton::clicked, this, &TForm_Informe1::BtnContraerClick);
    connect(BtnNoContraer, &QToolButton::clicked, this, &TForm_Informe1::BtnNoContraerClick);
    connect(Btn_ClipAdelantar, &QToolButton::clicked, this, &TForm_Informe1::Btn_ClipAdelantarClick);
    connect(Btn_ClipRetrasar, &QToolButton::clicked, this, &TForm_Informe1::Btn_ClipRetrasarClick);
    SayUnavailableWhenUsed(Btn_ImprimirDiapo);
    connect(Btn_ImportarClip, &QToolButton::clicked, this, &TForm_Informe1::Btn_ImportarClipClick);
    PanelBotonesEsquema->installEventFilter(this);

    PopupMenu_Esquema = new QMenu(this);
    PopupMenu_Esquema->setObjectName(QStringLiteral("PopupMenu_Esquema"));
    // Actions are made without a caption because the wording depends on the node:
    // PopupMenu_EsquemaPopup sets text, icon and state each time the menu is about to open.
    auto item = [this](QAction **action, const char *name, void (TForm_Informe1::*handler)()) {
        *action = PopupMenu_Esquema->addAction(QString());
        (*action)->setObjectName(QLatin1String(name));
        if (handler)
            connect(*action, &QAction::triggered, this, handler);
    };
    item(&NuevaSeccion1, "NuevaSeccion1", &TForm_Informe1::NuevaSeccion1Click);
    item(&NuevaDiapositiva1, "NuevaDiapositiva1", &TForm_Informe1::NuevaDiapositiva1Click);
    item(&DuplicarDiapositiva1, "DuplicarDiapositiva1", &TForm_Informe1::DuplicarDiapositiva1Click);
    item(&Eliminar1, "Eliminar1", &TForm_Informe1::Eliminar1Click);
    // The separator is an action of the menu like the others, so PopupMenu_EsquemaPopup hides it
    // along with them and shows it again just for slides and clips.
    N3 = PopupMenu_Esquema->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    item(&Mostrar1, "Mostrar1", &TForm_Informe1::Mostrar1Click);
    item(&Ocultar1, "Ocultar1", &TForm_Informe1::Ocultar1Click);
    item(&NoTerminada1, "NoTerminada1", &TForm_Informe1::NoTerminada1Click);
    item(&Terminada1, "Terminada1", &TForm_Informe1::Terminada1Click);
    item(&Formatodefondo1, "Formatodefondo1", nullptr);
    Formatodefondo1->setText(LangText[8339]);

    connect(TV_Esquema, &TrcTreeView::NodeSelected, this, &TForm_Informe1::TV_EsquemaChange);
    // A freed node is never "the node handled last" (another may take its place).
    connect(TV_Esquema->Items(), &RichTreeModel::NodeDeleting, this, [this](RichTreeNode *node) {
        if (node == LastHandledNode)
            LastHandledNode = nullptr;
    });
    // A change of the current row made by code arrives here as well as one made by the user, and
    // loads that row's slide. Code that moves the row without wanting this sets
    // OutlineChangeSuspended first.
    connect(&HG_Diapos, &TextTable::CurrentRowChanged, this, [this] { HG_DiaposClick(); });
    TV_Esquema->SetReadOnly(false);
    // A slide's title is a field of its outline record: the record's
    // separators (";" and line breaks) are refused with the reason, however
    // they come in, never left out of the title quietly.
    FilterTyping(TV_Esquema, Separators(QStringLiteral(";\r\n")));
    // OnEditing can refuse an edit before it opens. OnEdited receives the text by reference, so
    // TV_EsquemaEdited can correct the title before it is kept.
    TV_Esquema->OnEditing = [this](RichTreeNode *node) { return TV_EsquemaEditing(node); };
    TV_Esquema->OnEdited = [this](RichTreeNode *node, QString &text) { TV_EsquemaEdited(node, text); };
    // In a scrolling view the mouse, drag, drop and context menu events arrive at the viewport,
    // not at the view itself, so the viewport needs a filter of its own.
    TV_Esquema->viewport()->installEventFilter(this);
    TV_Esquema->viewport()->setMouseTracking(true);
    TV_Esquema->setAcceptDrops(true);
    TV_Esquema->setAutoScroll(true);
    TV_Esquema->setDragDropMode(QAbstractItemView::DragDrop);
}

TForm_Informe1::~TForm_Informe1()
{
    // The child controls outlive this part of the window: an open label
    // editor commits when its window closes, the tree reports its nodes as
    // they go, and the slide canvas its objects. None may reach the
    // document, which is gone by then.
    m_filtering = false;
    TV_Esquema->OnEditing = nullptr;
    TV_Esquema->OnEdited = nullptr;
    disconnect(TV_Esquema, nullptr, this, nullptr);
    disconnect(TV_Esquema->Items(), nullptr, this, nullptr);
    TDiagramGraph &slide = SG_Diapositiva->Graph();
    // These hooks are assigned members and not signal connections, so disconnect does not reach
    // them and each has to be emptied by hand. A new hook on the slide's graph that calls into
    // this form belongs in this list too.
    for (TDiagramGraph::ObjectEvent *handler : {&slide.OnObjectClick, &slide.OnObjectDblClick, &slide.OnObjectSelect,
                                                &slide.OnObjectInsert, &slide.OnObjectChange})
        *handler = nullptr;
    slide.OnNodeMoveResize = nullptr;
    slide.OnGraphChange = nullptr;
    slide.OnZoomChange = nullptr;
    DetachWindowHooks(this);
}

// The link between tree and table is the row number kept in each node's Data. This is the way back
// from row to node, by a linear search; it gives null when no node carries the row.
RichTreeNode *TForm_Informe1::NodeOfRow(int row) const
{
    for (RichTreeNode *n : TV_Esquema->Items()->Nodes())
        if (n->Data() == row)
            return n;
    return nullptr;
}

// A null node gives -1, which is no valid row. Callers that may hold a null node have to test for
// it, as DeleteNodeFiles does by refusing rows of 0 and below.
int TForm_Informe1::NodeRow(const RichTreeNode *node) const
{
    return node ? int(node->Data()) : -1;
}

void TForm_Informe1::EndLabelEdit()
{
    // The typed text is committed and the editor closed at once, as Enter
    // would do (the view's own commit on Enter waits for the event loop).
    if (!TV_Esquema->IsEditing())
        return;
    // Closed editors linger until deleted later: the open one is the visible one.
    for (QLineEdit *editor : TV_Esquema->viewport()->findChildren<QLineEdit *>()) {
        if (!editor->isVisible())
            continue;
        // Both are protected slots of the view, hence the call by name. The direct connection
        // makes them run before this line returns, and the commit has to come first because
        // closing an editor does not store its text.
        QMetaObject::invokeMethod(TV_Esquema, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(TV_Esquema, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

// Follows the event filter convention: true means the event is used up here, false lets the widget
// handle it too. Resize, hover, focus and mouse events are only observed; drags, drops and context
// menus on the viewport are taken over completely.
bool TForm_Informe1::OutlineToolsEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == PanelBotonesEsquema && type == QEvent::Resize) {
        PanelBotonesEsquemaResize();
        return false;
    }
    if (auto *button = qobject_cast<QToolButton *>(watched);
        button && button->parent() == PanelBotonesEsquema && (type == QEvent::Enter || type == QEvent::Leave)) {
        button->setIcon(button->property(type == QEvent::Enter ? "LitIcon" : "RestIcon").value<QIcon>());
        // Neighbouring buttons overlap by one pixel (see PanelBotonesEsquemaResize), so the lit
        // one is brought to the front to show its whole edge.
        if (type == QEvent::Enter)
            button->raise();
        return false;
    }
    if (watched == Panel2_EsquemaTV) {
        const QMouseEvent *mouse = MouseEventOf(event);
        if (mouse && type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            Panel2_EsquemaTVMouseDown(mouse->globalPosition().toPoint());
        else if (mouse && type == QEvent::MouseMove)
            Panel2_EsquemaTVMouseMove(mouse->globalPosition().toPoint());
        return false;
    }
    if (watched == TV_Esquema) {
        // Opening a label editor takes the focus away from the tree. That does not count as
        // leaving it, or TV_EsquemaExit would move the selection in the middle of a rename.
        if (type == QEvent::FocusIn)
            TV_EsquemaEnter();
        else if (type == QEvent::FocusOut && !TV_Esquema->IsEditing())
            TV_EsquemaExit();
        return false;
    }
    if (watched != TV_Esquema->viewport())
        return false;
    switch (type) {
    // The viewport hears of a label editor when that new child has been polished; this is the
    // moment GuardOutlineEditor can find it.
    case QEvent::ChildPolished:
        GuardOutlineEditor();
        return false;
    case QEvent::MouseButtonRelease:
        TV_EsquemaMouseUp();
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The enter event derives from the move event, so one cast serves both cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (TV_EsquemaDragOver(drag->source(), drag->position().toPoint())) {
            drag->acceptProposedAction();
        } else if (type == QEvent::DragEnter && OutlineTakesDragsFrom(drag->source())) {
            // A drag that comes in between the nodes is still let in: an
            // ignored enter gets no moves, so it could never reach a node.
            drag->accept();
            drag->setDropAction(Qt::IgnoreAction);
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // The rule is tested again at the drop point, so TV_EsquemaDragDrop is reached from here
        // only with a target that TV_EsquemaDragOver accepts. The event is used up either way,
        // which keeps the view from carrying out its own drop as well.
        if (TV_EsquemaDragOver(drop->source(), drop->position().toPoint())) {
            TV_EsquemaDragDrop(drop->source(), drop->position().toPoint());
            drop->setDropAction(Qt::IgnoreAction); // the tree moved the node itself
            drop->accept();
        }
        return true;
    }
    case QEvent::ContextMenu: {
        // MostrarEsquemaExecute switches the policy to NoContextMenu for the show; the event is
        // then swallowed without opening anything.
        if (TV_Esquema->contextMenuPolicy() != Qt::DefaultContextMenu)
            return true;
        auto *menu = static_cast<QContextMenuEvent *>(event);
        // The menu's commands work on the selected node, so the node under the pointer is selected
        // before the menu is built. A click on empty space keeps the selection as it was.
        if (RichTreeNode *under = TV_Esquema->GetNodeAt(menu->pos()))
            TV_Esquema->SetSelected(under);
        if (PopupMenu_EsquemaPopup())
            PopupMenu_Esquema->popup(menu->globalPos());
        return true;
    }
    default:
        return false;
    }
}

void TForm_Informe1::AdoptSelection()
{
    // A command selected its new node with the selection handler quiet and
    // showed that node's slide itself: the node counts as handled, so that
    // selecting the node handled before shows that one again.
    RichTreeNode *node = TV_Esquema->Selected();
    LastHandledNode = node;
    // A kind of -1 stands for no node at all; otherwise the kind is the node's image at the moment
    // it was selected.
    CurrentNodeKind = node ? node->ImageIndex() : -1;
    UpdateClipMoveButtons();
}

void TForm_Informe1::SwitchToSlideDesign()
{
    // Mode 3 is the slide design. The switch is skipped when already there, so the button's
    // handler does not run a second time.
    if (WindowMode() != 3)
        Btn_Informe_Diapo2Click();
}

void TForm_Informe1::ShowDesignHeaderFor(const RichTreeNode *n)
{
    if (!n)
        return;
    // The image decides the wording: with image 6 the header is LangText[4307], two spaces and the
    // node's title, while image 0 has a fixed text without the title. An image outside these
    // groups leaves the header as it stands.
    const int image = n->ImageIndex();
    if (image == 0)
        Panel2_DisenioDiapo->setText(LangText[4306]);
    else if (image == 5 || image == 6)
        Panel2_DisenioDiapo->setText(LangText[4307] + QStringLiteral("  ") + n->Text());
    else if (image == 9 || image == 10)
        Panel2_DisenioDiapo->setText(LangText[4308] + QStringLiteral("  ") + n->Text());
    else if (IsClipImage(image))
        Panel2_DisenioDiapo->setText(LangText[1084] + u' ' + n->Text());
}

// ---- Selecting ----

void TForm_Informe1::TV_EsquemaChange(RichTreeNode *)
{
    // Commands that select a node on their own raise OutlineChangeSuspended and afterwards call
    // AdoptSelection, so the work below is not done twice.
    if (OutlineChangeSuspended)
        return;
    RichTreeModel *items = TV_Esquema->Items();
    RichTreeNode *node = items->Selected();
    // A repeated report for the same node is dropped. A caller that needs the node handled again,
    // as Eliminar1Click does, sets LastHandledNode to null beforehand.
    if (node && node == LastHandledNode)
        return;
    SG_Foto->hide();
    if (!node || items->Count() == 0) {
        CurrentNodeKind = -1;
        return;
    }
    LastHandledNode = node;
    CurrentNodeKind = node->ImageIndex();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard sits in an optional so that it can be released by reset() near the end, before the
    // wait cursor is taken away, and not only when the method returns.
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 25, this);
    // No clip keeps its highlight.
    for (RichTreeNode *n : items->Nodes()) {
        if (n->ImageIndex() == 23)
            n->SetImageIndex(21);
        else if (n->ImageIndex() == 24)
            n->SetImageIndex(22);
    }
    const int row = NodeRow(node);
    const QString file = HG_Diapos.Cell(dcFile, row);
    if (ShowRunning) {
        HG_Diapos.SetCurrentRow(row);
        // If the clip has a DP item, that row becomes the current one. ShowItemEditor then finds
        // DP and not V there, and puts the player away instead of opening the video.
        if (IsClipImage(CurrentNodeKind)) {
            for (int r = 0; r < HG_Clips_Diapo.RowCount(); ++r)
                if (HG_Clips_Diapo.Cell(ccDiapo, r) == file && HG_Clips_Diapo.Cell(ccTipoObjeto, r) == QLatin1String("DP")) {
                    HG_Clips_Diapo.SetCurrentRow(r);
                    break;
                }
            SG_Diapositiva->Graph().Clear();
            // The canvas has just been emptied, so a clip without a slide file shows a blank one
            // and not the slide before it. The comma keeps the load and the new CurrentSlideFile
            // together under the same condition.
            if (const QString path = SlidePath(file); !path.isEmpty() && QFileInfo::exists(path))
                LoadOrCreateSlide(-1, file), CurrentSlideFile = file;
        }
        FitSlideToPanel();
        ShowItemEditor(0);
        // Every item of the show is only shown: a slide loaded on the way
        // leaves the canvas editing, where a click would select its objects.
        SG_Diapositiva->Graph().SetCommandMode(0);
    } else {
        // With the row already current there is no change for the table to report, so the handler
        // is called directly; otherwise the slide would not be loaded again.
        if (HG_Diapos.CurrentRow() == row)
            HG_DiaposClick();
        else
            HG_Diapos.SetCurrentRow(row);
        SetFormatPanelExpanded(0);
        if (WindowMode() == 3)
            ShowDesignHeaderFor(node);
        Panel_DisenioDiapoResize();
        if (IsClipImage(CurrentNodeKind)) {
            for (int r = 0; r < HG_Clips_Diapo.RowCount(); ++r) {
                // The order of the items matters. A DP row is previewed and the search goes on,
                // while the first V row becomes current and ends it. With DP in row 4 and V in row
                // 5, the cover is shown and row 5 ends up current.
                if (HG_Clips_Diapo.Cell(ccDiapo, r) != file)
                    continue;
                const QString kind = HG_Clips_Diapo.Cell(ccTipoObjeto, r);
                if (kind == QLatin1String("DP"))
                    ShowClipCoverPreview(file);
                else if (kind == QLatin1String("V")) {
                    HG_Clips_Diapo.SetCurrentRow(r);
                    break;
                }
            }
        } else if (const int r = HG_Clips_Diapo.FindRow(ccDiapo, file); r >= 0 && !file.isEmpty()) {
            // The condition above leaves out an empty file name, since that would match an item
            // whose ccDiapo is blank and belongs to no slide.
            HG_Clips_Diapo.SetCurrentRow(r);
        }
        ShowDesignTools();
        // Tests the item made current just above, so this has to come after the search. Only a
        // video has key images to lay out in the strip.
        if (HG_Clips_Diapo.Cell(ccTipoObjeto, HG_Clips_Diapo.CurrentRow()) == QLatin1String("V")) {
            BuildKeyImageStrip();
            ArrangeKeyImageStrip();
        }
        ShowItemEditor(WindowMode());
        FitSlideToPanel();
        DrawPresentationTimeline();
    }
    UpdateClipMoveButtons();
    lock.reset();
    QApplication::restoreOverrideCursor();
}

void TForm_Informe1::HG_DiaposClick()
{
    if (OutlineChangeSuspended)
        return;
    // The canvas stays hidden while its contents are exchanged and comes back once the slide has
    // been fitted. TimelineBusy is raised for the same stretch, so both have to be undone on every
    // way out added below.
    SG_Diapositiva->hide();
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 28, this);
    TimelineBusy = true;
    PanelBotonesDiapo->setEnabled(true);
    Panel_FormatoDlg->setEnabled(true);
    if (WindowMode() == 3) {
        PanelVideoClipInforme->hide();
        // CurrentSlideFile still names the slide being left, so the drawing has to be written
        // before the loads below replace both the canvas and that name.
        SaveCurrentSlide(WindowMode(), CurrentSlideFile);
        const int row = HG_Diapos.CurrentRow();
        const QString file = HG_Diapos.Cell(dcFile, row);
        LoadOrCreateSlide(-1, HG_Diapos.Cell(dcFondo, row));
        LoadOrCreateSlide(row == 0 ? 3 : 5, file);
        SB_VideoSec->hide();
        const RichTreeNode *n = TV_Esquema->Selected();
        const int ref = HG_Diapos.Cell(dcRef, row).toInt();
        // Only a node with something below it has clips for the time line: sections when
        // ReportKind is 1, slides when it is 2. A blank or non-numeric dcRef converts to 0 and is
        // left out by the test for a positive number.
        if (n && ref > 0 && n->HasChildren()
            && ((ReportKind == 1 && (n->ImageIndex() == 9 || n->ImageIndex() == 10))
                || (ReportKind == 2 && (n->ImageIndex() == 5 || n->ImageIndex() == 6))))
            RebuildTimelineClipPanels(HG_Diapos.Cell(dcRef, row));
    }
    FitSlideToPanel();
    SG_Diapositiva->show();
    TimelineBusy = false;
}

// Relies on three things the caller has set beforehand: the tree's selection, CurrentNodeKind and
// the current row of HG_Clips_Diapo. TV_EsquemaChange therefore calls it last, after its search
// for the item.
void TForm_Informe1::ShowItemEditor(int mode)
{
    const RichTreeNode *node = TV_Esquema->Selected();
    if (!node || TV_Esquema->Items()->Count() == 0)
        return;
    const int item = HG_Clips_Diapo.CurrentRow();
    const QString kind = HG_Clips_Diapo.Cell(ccTipoObjeto, item);
    if (ShowRunning) {
        // During the show the mode is not looked at. A video opens at its start frame and comes to
        // the front, other clip items put the player away, and the editing bars are hidden for
        // every node.
        if (IsClipImage(CurrentNodeKind)) {
            if (kind == QLatin1String("V")) {
                OpenClipInPlayer(VG_Clip_Playlist, HG_Clips_Diapo.Cell(ccPathVideo, item),
                                 ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, item)));
                RevealClipPlayer();
            } else {
                Panel_VG_Playlist->hide();
                Panel_VG_Playlist->lower();
            }
        }
        for (QWidget *bar : std::initializer_list<QWidget *>{Panel_BotonesVideo, PanelBotonesDiapo, Panel_FormatoDlg})
            bar->hide();
        return;
    }
    // While the general data panel is open, or a command is moving the selection itself, the
    // editors stay as they are.
    if (OutlineChangeSuspended || Panel_DatosGenerales->isVisible())
        return;
    if (mode == 1)
        Panel2_DisenioDiapo->setText(LangText[ReportKind == 1 ? 4304 : 4305]);
    if (mode != 3)
        return;
    Panel_DatosGenerales->hide();
    Diapo_Disenyo->show();
    const int image = CurrentNodeKind;
    // Sections, slides and image 0 have no video: the player goes to the back, the second display
    // is switched off and the time line takes the place of the clip strip.
    if (image == 0 || image == 5 || image == 6 || image == 9 || image == 10) {
        Panel_VG_Playlist->hide();
        Panel_VG_Playlist->lower();
        SetClipSecondDisplay(false);
        PanelBotonesDiapo->raise();
        Panel_TimeLine->show();
        Panel_TimeLine->raise();
        Panel_Videos_Playlist->hide();
    } else if (IsClipImage(image)) {
        // The kind of the current item decides, not just the node's image: a clip node may have a
        // DP or F item current, and then the player is hidden and the header names the item
        // instead.
        if (kind == QLatin1String("V")) {
            Panel2_DisenioDiapo->setText(LangText[1084] + u' ' + node->Text());
            Panel_BotonesVideo->raise();
            OpenClipInPlayer(VG_Clip_Playlist, HG_Clips_Diapo.Cell(ccPathVideo, item),
                             ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, item)));
            Panel_VG_Playlist->show();
            Panel_VG_Playlist->raise();
            SetClipSecondDisplay(true);
        } else {
            Panel2_DisenioDiapo->setText(LangText[kind == QLatin1String("F") ? 4310 : 4309] + QStringLiteral("  ")
                                         + node->Text());
            Panel_VG_Playlist->hide();
            SetClipSecondDisplay(false);
        }
        Panel_Videos_Playlist->show();
        Panel_Videos_Playlist->raise();
        Panel_TimeLine->hide();
        // The trim bar takes its limits from the clip's row, which FindCurrentClipRow looks up
        // afresh and which need not be the current item used above.
        const int clip = FindCurrentClipRow();
        DrawReportClipTrimBar(true, ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, clip)),
                              ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, clip)));
        DrawReportClipPlayPosition(VG_Clip_Playlist->PlayerFramePosition());
    }
    FitSlideToPanel();
    DrawKeyImageMarks();
}

void TForm_Informe1::SetClipSecondDisplay(bool on)
{
    // With a second monitor the clip being designed also plays full size there.
    if (QGuiApplication::screens().size() > 1)
        VG_Clip_Playlist->SetDisplayFullScreen(1, on);
}

// Asks the same OutlineMovesFor as the two move commands, so a button is enabled exactly when its
// command would find the move allowed. Without a selection the buttons keep their last state.
void TForm_Informe1::UpdateClipMoveButtons()
{
    const RichTreeNode *node = TV_Esquema->Selected();
    if (!node)
        return;
    const OutlineMoves moves = OutlineMovesFor(node);
    Btn_ClipAdelantar->setEnabled(moves.forward);
    Btn_ClipRetrasar->setEnabled(moves.back);
}

// On entering a filled tree that has no selection, the first node is selected, and through
// TV_EsquemaChange its slide is shown unless changes are suspended.
void TForm_Informe1::TV_EsquemaEnter()
{
    if (TV_Esquema->Items()->Count() == 0)
        return;
    HighlightArea(2);
    if (!TV_Esquema->Selected())
        TV_Esquema->SetSelected(TV_Esquema->Items()->GetFirstNode());
}

// Leaving the tree puts the selection back on the node of the table's current row, so the tree and
// the slide on the canvas name the same item.
void TForm_Informe1::TV_EsquemaExit()
{
    if (!TV_Esquema->Selected() || TV_Esquema->Items()->Count() == 0) {
        CurrentNodeKind = -1;
        return;
    }
    // The flag's former value is put back and not simply false, because focus can leave the tree
    // while a command has already suspended the handler.
    const bool suspended = OutlineChangeSuspended;
    OutlineChangeSuspended = true;
    if (RichTreeNode *n = NodeOfRow(HG_Diapos.CurrentRow()))
        TV_Esquema->SetSelected(n);
    OutlineChangeSuspended = suspended;
}

// ---- New sections, slides and copies ----

void TForm_Informe1::BtnNuevaCarpetaClick()
{
    // A title still being typed is committed first, while its node is still the selected one.
    EndLabelEdit();
    SwitchToSlideDesign();
    // The new node takes the canvas with the selection handler suspended:
    // what was drawn on the slide shown is written first.
    SaveCurrentSlide(WindowMode(), CurrentSlideFile);
    OutlineChangeSuspended = true;
    // Without a free reference no section is made, and the steps after this block still run so
    // that the flag is lowered again.
    if (const std::optional<int> ref = NextOutlineRef(HG_Diapos)) {
        const int row = HG_Diapos.RowCount();
        HG_Diapos.SetRow(row, {QString::number(*ref), QStringLiteral("0"), QString(), LangText[8126],
                               QStringLiteral("clWhite"), QStringLiteral("fsBold"), QStringLiteral("9"),
                               QStringLiteral("9"), QString()});
        // The handler is suspended here, so HG_DiaposClick returns at once and the slide is not
        // loaded from a row that is only half filled.
        HG_Diapos.SetCurrentRow(row);
        RichTreeNode *node = TV_Esquema->Items()->AddChild(nullptr, LangText[8126]);
        node->SetFontColor(kWhite);
        node->SetBold(true);
        node->SetImageIndex(9);
        node->SetSelectedIndex(9);
        // Links the node to its row. NodeRow and NodeOfRow depend on it, so it is set before the
        // node is selected.
        node->SetData(row);
        TV_Esquema->SetSelected(node);
        SG_Diapositiva->Graph().Clear();
        LoadOrCreateSlide(4, HG_Diapos.Cell(dcFile, row));
        ShowReportFileInfo();
        const int item = HG_Clips_Diapo.RowCount();
        HG_Clips_Diapo.SetCell(ccNum, item, QString::number(NextItemNumber(HG_Clips_Diapo)));
        HG_Clips_Diapo.SetCell(ccDiapo, item, HG_Diapos.Cell(dcFile, row));
        HG_Clips_Diapo.SetCell(ccInicio, item, QStringLiteral("0"));
        HG_Clips_Diapo.SetCell(ccFin, item, QStringLiteral("0"));
        // Without the teams form there is no match to take a frame rate from, and the cell is left
        // as it is.
        if (Form_Datos)
            HG_Clips_Diapo.SetCell(ccFrameRate, item,
                                   MatchFrameRate(Form_Datos->HG_ListaMultiPartidos,
                                                  Form_Datos->HG_ListaMultiPartidos.CurrentRow()));
        HG_Clips_Diapo.SetCell(ccTipoObjeto, item, QStringLiteral("D"));
        HG_Clips_Diapo.SetCurrentRow(item);
        DrawPresentationTimeline();
    }
    // Opens the title for editing straight away, so the user can replace the default name.
    if (RichTreeNode *node = TV_Esquema->Selected())
        TV_Esquema->EditText(node);
    Panel_VG_Playlist->hide();
    // The flag is lowered before AdoptSelection marks the node as handled. A later report of the
    // same node is then dropped, and selecting another one works as usual.
    OutlineChangeSuspended = false;
    AdoptSelection();
    SetOutlineModified(true);
}

void TForm_Informe1::NuevaSeccion1Click()
{
    BtnNuevaCarpetaClick();
    SetOutlineModified(true);
}

void TForm_Informe1::Btn_NuevaDiapoClick()
{
    RichTreeNode *selected = TV_Esquema->Selected();
    if (!selected)
        return;
    // The selected node's own kind: a section just made is selected before
    // the selection handler has seen it.
    const int image = selected->ImageIndex();
    // A slide goes into a section, so image 0 and clips are refused with a reason of their own.
    // The command stops here before anything has been saved or changed.
    if (image == 0 || IsClipImage(image)) {
        QApplication::beep();
        ShowMessage(MsgIcon::Information,
                    image == 0 ? LangText[8379]
                               : LangText[8380],
                    LangText[1004], QMessageBox::Ok | QMessageBox::Cancel);
        return;
    }
    EndLabelEdit();
    SwitchToSlideDesign();
    SaveCurrentSlide(WindowMode(), CurrentSlideFile);
    OutlineChangeSuspended = true;
    if (const std::optional<int> ref = NextOutlineRef(HG_Diapos)) {
        // Climbs to the top-level node, so that with a slide selected the new one becomes its
        // sibling in the same section and not its child.
        RichTreeNode *section = selected;
        while (section->Parent())
            section = section->Parent();
        // A new slide takes on the state of its section. In a hidden one (image 10) it gets image
        // 5, grey text and SI in dcOculta; in a shown one it gets image 6 and silver text.
        const bool hidden = section->ImageIndex() == 10;
        const int picture = hidden ? 5 : 6;
        const int row = HG_Diapos.RowCount();
        HG_Diapos.SetRow(row, {QString::number(*ref), QStringLiteral("1"), HG_Diapos.Cell(dcRef, NodeRow(section)),
                               LangText[8127], QStringLiteral("clSilver"), QString(),
                               QString::number(picture), QString::number(picture), QStringLiteral("3")});
        if (hidden)
            HG_Diapos.SetCell(dcOculta, row, QStringLiteral("SI"));
        HG_Diapos.SetCurrentRow(row);
        RichTreeNode *node = TV_Esquema->Items()->AddChild(section, LangText[8127]);
        node->SetFontColor(hidden ? kGrey : kSilver);
        node->SetImageIndex(picture);
        node->SetSelectedIndex(picture);
        // State image 3 is the not finished mark, the same one NoTerminada1Click sets.
        node->SetStateIndex(3);
        node->SetData(row);
        // The section is opened before the label editor, since the new node would otherwise lie
        // out of sight under a collapsed parent.
        TV_Esquema->Expand(section);
        TV_Esquema->SetSelected(node);
        TV_Esquema->EditText(node);
        SG_Diapositiva->Graph().Clear();
        LoadOrCreateSlide(5, HG_Diapos.Cell(dcFile, row));
        ShowReportFileInfo();
        const int item = HG_Clips_Diapo.RowCount();
        HG_Clips_Diapo.SetCell(ccNum, item, QString::number(NextItemNumber(HG_Clips_Diapo)));
        HG_Clips_Diapo.SetCell(ccRef, item, QString::number(section->Data()));
        HG_Clips_Diapo.SetCell(ccDiapo, item, HG_Diapos.Cell(dcFile, row));
        HG_Clips_Diapo.SetCell(ccInicio, item, QStringLiteral("0"));
        HG_Clips_Diapo.SetCell(ccFin, item, QStringLiteral("0"));
        if (Form_Datos)
            HG_Clips_Diapo.SetCell(ccFrameRate, item,
                                   MatchFrameRate(Form_Datos->HG_ListaMultiPartidos,
                                                  Form_Datos->HG_ListaMultiPartidos.CurrentRow()));
        HG_Clips_Diapo.SetCell(ccInsertada, item, QStringLiteral("SI"));
        HG_Clips_Diapo.SetCell(ccTipoObjeto, item, QStringLiteral("D"));
        DrawPresentationTimeline();
    }
    Panel_VG_Playlist->hide();
    OutlineChangeSuspended = false;
    AdoptSelection();
    SetOutlineModified(true);
}

void TForm_Informe1::NuevaDiapositiva1Click()
{
    Btn_NuevaDiapoClick();
    SetOutlineModified(true);
}

void TForm_Informe1::NuevaSeccionExecute()
{
    BtnNuevaCarpetaClick();
}

void TForm_Informe1::NuevaDiapositivaExecute()
{
    // This action respects the button's enabled state, which the popup menu's
    // NuevaDiapositiva1Click does not look at.
    if (TV_Esquema->Selected() && Btn_NuevaDiapo->isEnabled())
        Btn_NuevaDiapoClick();
}

void TForm_Informe1::DuplicarDiapositiva1Click()
{
    RichTreeNode *source = TV_Esquema->Selected();
    if (!source)
        return;
    EndLabelEdit();
    SwitchToSlideDesign();
    SaveCurrentSlide(WindowMode(), CurrentSlideFile);
    OutlineChangeSuspended = true;
    // Both source rows are noted now, because selecting the copy and making its row current would
    // change what these calls return.
    const int sourceRow = NodeRow(source), sourceItem = HG_Clips_Diapo.CurrentRow();
    if (const std::optional<int> ref = NextOutlineRef(HG_Diapos)) {
        // Only the selected node is copied, not what lies below it. A copied section goes to the
        // top level, and any other node becomes a sibling of its source.
        const bool section = source->Level() == 0;
        const int row = HG_Diapos.RowCount();
        QStringList cells = HG_Diapos.Row(sourceRow);
        cells[dcRef] = QString::number(*ref);
        cells[dcParent] = section ? QString() : HG_Diapos.Cell(dcParent, sourceRow);
        cells[dcStateIndex].clear();
        // Cells that name files are not carried over, so the copy does not share a file with its
        // source. DeleteNodeFiles removes files by name, and deleting one of the two would take
        // the other's slide along. dcFile gets a fresh name below.
        for (int c : {dcAjustada, dcOculta, dcOtros, dcFile, dcFileTemp, dcFondo, dcFondoTemp, dcMask, dcMaskTemp})
            cells[c].clear();
        HG_Diapos.SetRow(row, cells);
        HG_Diapos.SetCurrentRow(row);
        RichTreeNode *node = TV_Esquema->Items()->AddChild(section ? nullptr : source->Parent(), source->Text());
        node->SetFontColor(source->FontColor());
        node->SetBold(source->Bold());
        node->SetImageIndex(source->ImageIndex());
        node->SetSelectedIndex(source->SelectedIndex());
        node->SetStateIndex(source->StateIndex());
        node->SetData(row);
        TV_Esquema->SetSelected(node);
        const QString copy = NextFreeSlideName(CurrentReportFolder);
        HG_Diapos.SetCell(dcFile, row, copy);
        const QString from = SlideFilePathInFolder(CurrentReportFolder, HG_Diapos.Cell(dcFile, sourceRow));
        // Three outcomes are folded into one result: no free name, no source path, or the result
        // of the copy itself. A failure is only logged; the new node stays, and the canvas remains
        // empty because the file is not found below.
        const WriteResult copied = copy.isEmpty()   ? NotWritten(QStringLiteral("no free slide name"))
                                   : from.isEmpty() ? NotWritten(QStringLiteral("no slide file"))
                                                    : CopyFileInside(from, CurrentReportFolder + copy, DataFolder());
        if (!copied)
            WriteLog(QStringLiteral("Exception: DUPL3445 ") + copied.error);
        SG_Diapositiva->Graph().Clear();
        if (!copy.isEmpty() && QFileInfo::exists(CurrentReportFolder + copy))
            LoadOrCreateSlide(5, copy);
        ShowReportFileInfo();
        // The item that was current when the command began is copied as well, with a new number
        // and the new slide's file name, so it belongs to the copy and not to the source.
        if (ReportKind == 1) {
            QStringList item = HG_Clips_Diapo.Row(sourceItem);
            item[ccNum] = QString::number(NextItemNumber(HG_Clips_Diapo));
            item[ccRef].clear();
            item[ccDiapo] = copy;
            const int itemRow = HG_Clips_Diapo.RowCount();
            HG_Clips_Diapo.SetRow(itemRow, item);
        }
    }
    Panel_VG_Playlist->hide();
    OutlineChangeSuspended = false;
    AdoptSelection();
    if (RichTreeNode *node = TV_Esquema->Selected()) {
        TV_Esquema->setFocus();
        TV_Esquema->EditText(node);
    }
    SetOutlineModified(true);
}

// ---- Deleting ----

void TForm_Informe1::DeleteNodeFiles(const RichTreeNode *node)
{
    const int row = NodeRow(node);
    // Rejects the -1 of a null node and also row 0, so the first row of the table keeps its file
    // whatever the caller passes.
    if (row <= 0)
        return;
    const QString file = HG_Diapos.Cell(dcFile, row);
    if (!file.isEmpty()) {
        // Runs from the end because DeleteRow moves the later rows up, and a forward loop would
        // skip the one after each deletion. It stops at 1, so item row 0 is left alone.
        for (int r = HG_Clips_Diapo.RowCount() - 1; r >= 1; --r) {
            if (HG_Clips_Diapo.Cell(ccDiapo, r) != file && HG_Clips_Diapo.Cell(ccRefHGDiapos, r) != file)
                continue;
            const QString path = SlideFilePathInFolder(CurrentReportFolder, HG_Clips_Diapo.Cell(ccDiapo, r));
            if (!path.isEmpty() && QFileInfo::exists(path))
                QFile::remove(path);
            HG_Clips_Diapo.DeleteRow(r);
        }
        // The file may be gone already, if an item in the loop above carried the same name, so it
        // is looked for again.
        const QString path = SlideFilePathInFolder(CurrentReportFolder, file);
        if (!path.isEmpty() && QFileInfo::exists(path))
            QFile::remove(path);
    }
    // The row itself stays and only loses its file name. Removing it would shift the rows below,
    // and the row numbers kept in the other nodes' Data would then point at the wrong slides.
    HG_Diapos.SetCell(dcFile, row, QString());
}

void TForm_Informe1::Eliminar1Click()
{
    RichTreeModel *items = TV_Esquema->Items();
    RichTreeNode *node = items->Selected();
    // The first node and the cover slide cannot be deleted. The cover is recognised by the current
    // item's file name, whichever node is selected.
    if (!node || node == items->GetFirstNode()
        || HG_Clips_Diapo.Cell(ccDiapo, HG_Clips_Diapo.CurrentRow()) == kCoverSlide)
        return;
    QString question;
    switch (node->ImageIndex()) {
    case 5: case 6:
        question = LangText[8381];
        break;
    case 9: case 10:
        question = LangText[8382];
        break;
    case 21: case 22: case 23: case 24:
        question = LangText[8383];
        break;
    default:
        return;
    }
    if (ShowMessage(MsgIcon::Information, question, LangText[1002], QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    OutlineChangeSuspended = true;
    QVector<RichTreeNode *> doomed;
    // The whole branch is gathered while it still exists. The files of each node go first, and
    // only then does items->Delete take the nodes, after which these pointers must not be used.
    CollectDeepestFirst(node, doomed);
    for (const RichTreeNode *n : doomed)
        DeleteNodeFiles(n);
    // DeleteNodeFiles has usually blanked the node's dcFile by now, so it is mostly the missing
    // file that shows the open slide was deleted. Keeping the name would hand a deleted slide to
    // the next SaveCurrentSlide.
    if (CurrentSlideFile == HG_Diapos.Cell(dcFile, NodeRow(node)) || !QFileInfo::exists(SlidePath(CurrentSlideFile)))
        CurrentSlideFile.clear();
    items->Delete(node);
    if (!items->Selected())
        items->SetSelected(items->GetFirstNode());
    OutlineChangeSuspended = false;
    // The canvas may still hold the deleted drawing. Its modified mark is dropped before the next
    // node is shown, as HG_DiaposClick saves the outgoing slide before loading another.
    SetSlideModified(false);
    if (RichTreeNode *now = items->Selected()) {
        // The row is moved quietly first. TV_EsquemaChange then finds it already current and calls
        // HG_DiaposClick itself, so the slide is loaded once. Clearing LastHandledNode makes sure
        // the node is not taken as handled.
        OutlineChangeSuspended = true;
        HG_Diapos.SetCurrentRow(NodeRow(now));
        OutlineChangeSuspended = false;
        LastHandledNode = nullptr;
        TV_EsquemaChange(now);
    }
    ShowReportFileInfo();
    SetOutlineModified(true);
}

// ---- Hiding, showing, finished marks ----

void TForm_Informe1::SetNodeHidden(RichTreeNode *node, bool hidden, bool top)
{
    // Node and row change together, so the stored outline matches what is seen. Hiding a slide
    // with image 6 gives image 5, grey text and SI in dcOculta; showing it again gives 6, silver
    // and a blank cell.
    const auto [image, selected] = hidden ? HiddenImages(node->ImageIndex(), node->SelectedIndex())
                                          : ShownImages(node->ImageIndex(), node->SelectedIndex());
    node->SetFontColor(hidden ? kGrey : top ? kWhite : kSilver);
    node->SetImageIndex(image);
    node->SetSelectedIndex(selected);
    const int row = NodeRow(node);
    HG_Diapos.SetCell(dcImageIndex, row, QString::number(image));
    HG_Diapos.SetCell(dcSelectedIndex, row, QString::number(selected));
    HG_Diapos.SetCell(dcOculta, row, hidden ? QStringLiteral("SI") : QString());
}

namespace {

// Visits what lies below the node but not the node itself, a parent before its children. It walks
// by index, so f must not add, move or delete nodes.
void ForEachBelow(RichTreeNode *node, const std::function<void(RichTreeNode *)> &f)
{
    for (int i = 0; i < node->Count(); ++i) {
        f(node->Item(i));
        ForEachBelow(node->Item(i), f);
    }
}

} // namespace

void TForm_Informe1::Ocultar1Click()
{
    SetSelectedNodeHidden(true);
}

void TForm_Informe1::Mostrar1Click()
{
    SetSelectedNodeHidden(false);
}

// Hides or shows the selected section with all it holds, or one slide; a
// shown slide shows its section too.
void TForm_Informe1::SetSelectedNodeHidden(bool hidden)
{
    RichTreeNode *node = TV_Esquema->Selected();
    if (!node)
        return;
    TV_Esquema->BeginUpdate();
    const int remembered = HG_Diapos.CurrentRow();
    // A section takes everything below it along, at any depth. For a slide only the node itself
    // changes, and nodes deeper than level 1 are not altered.
    if (node->Level() == 0) {
        SetNodeHidden(node, hidden, true);
        ForEachBelow(node, [this, hidden](RichTreeNode *n) { SetNodeHidden(n, hidden, false); });
    } else if (node->Level() == 1) {
        SetNodeHidden(node, hidden, false);
        // A shown slide cannot sit under a hidden section, so the section's own node and row are
        // shown too. Its other slides keep their state.
        if (!hidden) {
            RichTreeNode *section = node->Parent();
            section->SetFontColor(kWhite);
            section->SetImageIndex(9);
            section->SetSelectedIndex(9);
            const int row = NodeRow(section);
            HG_Diapos.SetCell(dcImageIndex, row, QStringLiteral("9"));
            HG_Diapos.SetCell(dcSelectedIndex, row, QStringLiteral("9"));
            HG_Diapos.SetCell(dcOculta, row, QString());
        }
    }
    HG_Diapos.SetCurrentRow(remembered);
    DrawPresentationTimeline();
    // A blank reference converts to 0, and there are then no clip panels to rebuild.
    if (HG_Diapos.Cell(dcRef, remembered).toInt() > 0)
        RebuildTimelineClipPanels(HG_Diapos.Cell(dcRef, remembered));
    ShowReportFileInfo();
    TV_Esquema->EndUpdate();
    SetOutlineModified(true);
}

void TForm_Informe1::Terminada1Click()
{
    MarkSelectedNodeFinished(1, QStringLiteral("SI"));
}

void TForm_Informe1::NoTerminada1Click()
{
    MarkSelectedNodeFinished(3, QString());
}

void TForm_Informe1::MarkSelectedNodeFinished(int stateImage, const QString &adjusted)
{
    RichTreeNode *node = TV_Esquema->Selected();
    // Sections carry no finished mark, and the popup menu offers neither command for them.
    if (!node || node->Level() == 0)
        return;
    node->SetStateIndex(stateImage);
    HG_Diapos.SetCell(dcStateIndex, NodeRow(node), QString::number(stateImage));
    HG_Diapos.SetCell(dcAjustada, NodeRow(node), adjusted);
    TV_Esquema->setFocus();
    SetOutlineModified(true);
}

// ---- The popup menu ----

bool TForm_Informe1::PopupMenu_EsquemaPopup()
{
    const RichTreeNode *node = TV_Esquema->Selected();
    if (!node || ShowRunning)
        return false;
    // Everything starts hidden, enabled and without an icon, so nothing remains from the node the
    // menu last opened for. An entry appears only if a branch below asks for it.
    for (QAction *a : PopupMenu_Esquema->actions()) {
        a->setVisible(false);
        a->setEnabled(true);
        a->setIcon(QIcon());
    }
    auto show = [this](QAction *a, const QString &text, int glyph, bool enabled = true) {
        a->setText(text);
        a->setIcon(QIcon(ImageList_TVDiapositivas.Get(glyph)));
        a->setEnabled(enabled);
        a->setVisible(true);
    };
    // Offered at first for every node, then taken back in the branches for slides and clips, so it
    // remains for sections and for the node with image 0.
    show(NuevaSeccion1, LangText[8384], 13);
    const int image = node->ImageIndex();
    // Under a hidden section the entry that shows a slide or clip is greyed out; the section has
    // to be shown first.
    const bool sectionHidden = node->Parent() && node->Parent()->ImageIndex() == 10;
    if (image == 5 || image == 6) {
        NuevaSeccion1->setVisible(false);
        show(DuplicarDiapositiva1, LangText[8385], 16);
        show(Eliminar1, LangText[8386], 12);
        N3->setVisible(true);
        // The icon is the image the node would take: a hidden slide (5) offers Mostrar1 with 6, a
        // shown one (6) offers Ocultar1 with 5.
        if (image == 5)
            show(Mostrar1, LangText[8387], 6, !sectionHidden);
        else
            show(Ocultar1, LangText[8388], 5);
        // Only the opposite mark is offered: state 1 can go to 3 and state 3 to 1. A node with
        // another state gets neither entry.
        if (node->StateIndex() == 1)
            show(NoTerminada1, LangText[8389], 3);
        else if (node->StateIndex() == 3)
            show(Terminada1, LangText[8390], 1);
    } else if (image == 9 || image == 10) {
        if (ReportKind == 2)
            show(NuevaDiapositiva1, LangText[8391], 14);
        show(DuplicarDiapositiva1, LangText[8392], 15);
        show(Eliminar1, LangText[8393], 11);
        if (image == 10)
            show(Mostrar1, LangText[8394], 9);
        else
            show(Ocultar1, LangText[8395], 10);
    } else if (IsClipImage(image)) {
        NuevaSeccion1->setVisible(false);
        show(Eliminar1, LangText[8396], 12);
        N3->setVisible(true);
        if (ReportKind == 1) {
            if (image == 21 || image == 23)
                show(Mostrar1, LangText[8397], 22, !sectionHidden);
            else
                show(Ocultar1, LangText[8398], 21);
        }
        if (node->StateIndex() == 1)
            show(NoTerminada1, LangText[8399], 3);
        else if (node->StateIndex() == 3)
            show(Terminada1, LangText[8400], 1);
    }
    return true;
}

// ---- Renaming ----

bool TForm_Informe1::TV_EsquemaEditing(RichTreeNode *node)
{
    // Nothing is renamed during the show, and the first node's title is fixed. When ReportKind is
    // 2, the nodes directly below the first one are fixed as well.
    if (ShowRunning || !node || node == TV_Esquema->Items()->GetFirstNode())
        return false;
    if (ReportKind == 2 && node->Parent() && node->Parent() == TV_Esquema->Items()->GetFirstNode())
        return false;
    return true;
}

void TForm_Informe1::GuardOutlineEditor()
{
    for (QLineEdit *editor : TV_Esquema->viewport()->findChildren<QLineEdit *>()) {
        // This runs each time a child of the viewport is polished and may meet the same editor
        // again. The property keeps it from being connected twice.
        if (editor->property("outlineFollowed").toBool())
            continue;
        editor->setProperty("outlineFollowed", true);
        // textEdited comes from typing and not from text set by the program, so opening an editor
        // does not mark the outline as modified, while the first key does, before anything is
        // committed.
        connect(editor, &QLineEdit::textEdited, this, [this] {
            if (!ShowRunning)
                SetOutlineModified(true);
        });
    }
}

void TForm_Informe1::TV_EsquemaEdited(RichTreeNode *node, QString &text)
{
    // Stays set until the method returns, so it also covers the handler called in the last line,
    // and then goes back to its former value.
    const QScopedValueRollback<bool> committing(m_labelCommitting, true);
    const int row = NodeRow(node);
    // The user cannot enter the separators (see the filter); a title the
    // program hands over never carries them into the record.
    text.remove(u';');
    text.remove(u'\r');
    text.remove(u'\n');
    // The first node has a default title, so its empty text is replaced before the general rule
    // below, which would otherwise bring back the old title.
    if (node == TV_Esquema->Items()->GetFirstNode() && text.isEmpty())
        text = LangText[8125];
    // A node without a caption would be left out of the outline when it is read again.
    if (text.trimmed().isEmpty())
        text = node->Text();
    // Titles of sections are kept in capitals. This comes before the text is written, so the row
    // and the node receive the same form.
    if (node->Level() == 0 && (node->ImageIndex() == 9 || node->ImageIndex() == 10))
        text = UpperCaseAsStored(text);
    HG_Diapos.SetCell(dcTexto, row, text);
    const int image = node->ImageIndex();
    // A clip's title is also the caption of its video item, but it is copied only if the current
    // item is a V row of this same slide; otherwise the caption of some other clip would be
    // overwritten.
    if (image == 21 || image == 22) {
        const int item = HG_Clips_Diapo.CurrentRow();
        if (HG_Clips_Diapo.Cell(ccDiapo, item) == HG_Diapos.Cell(dcFile, row)
            && HG_Clips_Diapo.Cell(ccTipoObjeto, item) == QLatin1String("V"))
            HG_Clips_Diapo.SetCell(ccCaption, item, text);
    }
    node->SetText(text);
    if (WindowMode() == 3) {
        RefreshAutocompleteObjects();
        if (image == 5 || image == 6 || image == 9 || image == 10 || image == 21 || image == 22)
            ShowDesignHeaderFor(node);
    }
    TV_Esquema->move(4, TV_Esquema->y());
    // A rename ends by running the handler of Btn_Informe_Guardar2 as if it had been pressed with
    // the left button. Node and row must both hold the new title by then.
    Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
}

// ---- Moving and dropping ----

void TForm_Informe1::Btn_ClipAdelantarClick()
{
    RichTreeNode *node = TV_Esquema->Selected();
    if (!node)
        return;
    // Swaps the node with the sibling before it: in A, B, C, moving B gives B, A, C. Only the tree
    // order changes; the node keeps its row in HG_Diapos, so its Data stays valid.
    if (RichTreeNode *before = node->GetPrevSibling(); before && OutlineMovesFor(node).forward) {
        // The move can disturb the selection. The handler is kept quiet until the node has been
        // selected again, so no slide is loaded on the way.
        OutlineChangeSuspended = true;
        TV_Esquema->BeginUpdate();
        TV_Esquema->Items()->MoveTo(node, before, RichTreeModel::Attach::Insert);
        TV_Esquema->EndUpdate();
        TV_Esquema->SetSelected(node);
        OutlineChangeSuspended = false;
        if (node->Level() == 0)
            DrawPresentationTimeline();
    }
    if (TV_Esquema->isVisible())
        TV_Esquema->setFocus();
    UpdateClipMoveButtons();
    SetOutlineModified(true);
}

void TForm_Informe1::Btn_ClipRetrasarClick()
{
    RichTreeNode *node = TV_Esquema->Selected();
    if (!node)
        return;
    // A node can only be inserted in front of another, so moving back means going before the
    // sibling after the next one. In A, B, C, moving A inserts it before C and gives B, A, C;
    // moving B finds nothing after C and adds it at the end.
    if (RichTreeNode *after = node->GetNextSibling(); after && OutlineMovesFor(node).back) {
        OutlineChangeSuspended = true;
        TV_Esquema->BeginUpdate();
        if (RichTreeNode *next = after->GetNextSibling())
            TV_Esquema->Items()->MoveTo(node, next, RichTreeModel::Attach::Insert);
        else
            TV_Esquema->Items()->MoveTo(node, after, RichTreeModel::Attach::Add);
        TV_Esquema->EndUpdate();
        TV_Esquema->SetSelected(node);
        OutlineChangeSuspended = false;
        if (node->Level() == 0)
            DrawPresentationTimeline();
    }
    if (TV_Esquema->isVisible())
        TV_Esquema->setFocus();
    UpdateClipMoveButtons();
    SetOutlineModified(true);
}

// Two sources are accepted: this tree itself and the TreeView_Eventos of Form_Lumo. That form is
// tested for existence first, since a drag can start before there is one.
bool TForm_Informe1::OutlineTakesDragsFrom(QObject *source) const
{
    return source
           && (source == TV_Esquema
               || (Form_Lumo.Existing()
                   && source == Form_Lumo.Existing()->findChild<QObject *>(QStringLiteral("TreeView_Eventos"))));
}

// The one rule for both hovering and dropping. Inside the tree a level 1 node may go onto a
// section; a drag from the other tree goes onto a section when ReportKind is 1 and onto a level 1
// node when it is 2. The first node is never a target.
bool TForm_Informe1::TV_EsquemaDragOver(QObject *source, const QPoint &point)
{
    const RichTreeNode *target = TV_Esquema->GetNodeAt(point);
    if (!target || target == TV_Esquema->Items()->GetFirstNode() || !OutlineTakesDragsFrom(source))
        return false;
    if (source == TV_Esquema) {
        const RichTreeNode *dragged = TV_Esquema->Selected();
        return dragged && dragged->Level() == 1 && target->Level() == 0;
    }
    return (ReportKind == 1 && target->Level() == 0) || (ReportKind == 2 && target->Level() == 1);
}

void TForm_Informe1::TV_EsquemaDragDrop(QObject *source, const QPoint &point)
{
    // What was drawn on the current slide is written first, because inserting a sequence may
    // change what the canvas shows.
    SaveCurrentSlide(WindowMode(), CurrentSlideFile);
    RichTreeNode *target = TV_Esquema->GetNodeAt(point);
    if (source && source != TV_Esquema) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SelectedKeyImageName.clear();
        InsertAnalysisSequence(target, ReportKind == 1 ? -1 : -2);
        DrawKeyImageMarks();
        QApplication::restoreOverrideCursor();
    } else if (RichTreeNode *dragged = TV_Esquema->Selected(); dragged && target && ReportKind == 1) {
        // The dragged node is the selected one, so it is selected again after the move, with the
        // handler quiet so its slide is not loaded again.
        OutlineChangeSuspended = true;
        TV_Esquema->BeginUpdate();
        TV_Esquema->Items()->MoveTo(dragged, target, RichTreeModel::Attach::AddChild);
        TV_Esquema->EndUpdate();
        TV_Esquema->SetSelected(dragged);
        // The row has to follow the tree: dcParent takes the dcRef of the new section, as it does
        // for a new slide.
        HG_Diapos.SetCell(dcParent, NodeRow(dragged), HG_Diapos.Cell(dcRef, NodeRow(target)));
        UpdateClipMoveButtons();
    }
    SetOutlineModified(true);
    OutlineChangeSuspended = false;
}

// ---- Collapsing and expanding ----

void TForm_Informe1::BtnContraerClick()
{
    RichTreeModel *items = TV_Esquema->Items();
    if (items->Count() <= 1)
        return;
    EndLabelEdit();
    // Raised only around the collapsing done here and in BtnNoContraerClick, and lowered again at
    // the end. A return added in between would leave it on.
    CollapseAllowed = true;
    // Collapsing goes in two steps. While a level 1 node is open, a click closes just those and
    // leaves the sections open; the next click finds none open and closes the whole tree.
    bool slideOpen = false;
    for (RichTreeNode *n : items->Nodes())
        if (n->Level() == 1 && n->HasChildren() && TV_Esquema->IsExpanded(n))
            slideOpen = true;
    if (slideOpen) {
        for (RichTreeNode *n : items->Nodes())
            if (n->Level() == 1 && n->HasChildren() && TV_Esquema->IsExpanded(n))
                TV_Esquema->Collapse(n);
    } else {
        TV_Esquema->FullCollapse();
        // Both buttons lie in the same place, so raising one covers the other. The expand button
        // comes up only once the tree is fully closed.
        BtnNoContraer->raise();
    }
    CollapseAllowed = false;
}

void TForm_Informe1::BtnNoContraerClick()
{
    RichTreeModel *items = TV_Esquema->Items();
    if (items->Count() < 2)
        return;
    TV_Esquema->BeginUpdate();
    CollapseAllowed = true;
    // Has to be read before FullExpand, which opens everything.
    bool sectionOpen = false;
    for (int i = 0; i < items->TopLevelCount(); ++i)
        if (items->TopLevel(i)->HasChildren() && TV_Esquema->IsExpanded(items->TopLevel(i)))
            sectionOpen = true;
    TV_Esquema->FullExpand();
    // Mirrors the two steps of collapsing. If no section was open, the level 1 nodes are closed
    // again, so the first click shows the slides and a second one shows their clips.
    if (!sectionOpen)
        for (RichTreeNode *n : items->Nodes())
            if (n->Level() == 1 && n->HasChildren())
                TV_Esquema->Collapse(n);
    CollapseAllowed = false;
    TV_Esquema->EndUpdate();
    BtnContraer->raise();
}

// ---- Tool bar and header ----

void TForm_Informe1::PanelBotonesEsquemaResize()
{
    // The captions and the set of buttons exist for these two kinds only; with another value the
    // bar stays as it was.
    if (ReportKind != 1 && ReportKind != 2)
        return;
    const bool playlist = ReportKind == 1;
    BtnAbrirEsquema->setToolTip(playlist ? LangText[8362]
                                         : LangText[8363]);
    Btn_ClipAdelantar->setToolTip(playlist ? LangText[8401]
                                           : LangText[8402]);
    Btn_ClipRetrasar->setToolTip(playlist ? LangText[8403]
                                          : LangText[8404]);
    Btn_ImportarClip->setVisible(playlist);
    Btn_NuevaDiapo->setVisible(!playlist);
    Btn_ImprimirDiapo->setVisible(!playlist);
    Btn_VerMiniaturas->hide();
    const int w = PanelBotonesEsquema->width(), h = PanelBotonesEsquema->height();
    // The two move buttons share about one slot. With a width of 300 and ReportKind 1 a slot is
    // 60: four places start at 0, 59, 118 and 177, the first move button takes 32 from 236, and
    // the last one the 33 left from 267 to 300.
    const int slot = w / (playlist ? 5 : 6);
    int left = 0;
    auto place = [&](QToolButton *b, int width) {
        b->setGeometry(left, 0, width, h);
        // Steps one pixel less than the width, so neighbouring buttons share an edge and no double
        // line appears.
        left += width - 1;
    };
    place(BtnAbrirEsquema, slot);
    place(BtnNuevaCarpeta, slot);
    place(playlist ? Btn_ImportarClip : Btn_NuevaDiapo, slot);
    // Placed without moving left on, so BtnContraer lands on exactly the same rectangle and the
    // two can take turns by being raised.
    BtnNoContraer->setGeometry(left, 0, slot, h);
    place(BtnContraer, slot);
    if (playlist) {
        place(Btn_ClipAdelantar, slot / 2 + 2);
        place(Btn_ClipRetrasar, w - left);
    } else {
        place(Btn_ClipAdelantar, slot / 2);
        place(Btn_ClipRetrasar, slot / 2);
        place(Btn_ImprimirDiapo, w - left);
    }
}

// Notes the pointer and the panel's size at the press, from which each later move is worked out.
// Grabbing the mouse keeps the moves coming when the pointer leaves the narrow header.
void TForm_Informe1::Panel2_EsquemaTVMouseDown(const QPoint &globalPos)
{
    if (ShowRunning)
        return;
    HeaderDrag.outline = HeaderDrag.timeline = true;
    Panel2_EsquemaTV->grabMouse();
    HeaderDrag.start = globalPos;
    HeaderDrag.bounds = Panel_EsquemaTV->geometry();
    RedrawLockGuard::BeginPanelDrag(RedrawLockOwner(), this);
}

void TForm_Informe1::Panel2_EsquemaTVMouseMove(const QPoint &globalPos)
{
    // Moves arrive here without a button held as well, so passing over the header is enough to
    // highlight the outline area.
    if (ActiveArea != 2)
        HighlightArea(2);
    if (HeaderDrag.outline && !ShowRunning) {
        const int client = width();
        // Counted from the press and not from the last move, so small errors cannot add up. A
        // panel 300 wide, pressed at x 500 and now at 540, becomes 340. In a window 1000 wide only
        // 201 to 499 is accepted; beyond that the panels keep their last size.
        const int newWidth = globalPos.x() + HeaderDrag.bounds.width() - HeaderDrag.start.x();
        if (newWidth < client / 2 && newWidth > client / 5) {
            Panel2_EsquemaTV->setCursor(Qt::SizeHorCursor);
            const QRect outline = Panel_EsquemaTV->geometry();
            Panel_EsquemaTV->setGeometry(outline.x(), outline.y(), newWidth, outline.height());
            Panel_Menu_Informe->resize(newWidth, Panel_Menu_Informe->height());
            // The design panel overlaps the outline by one pixel and takes up the change in width,
            // so its right side stays in place.
            const int designLeft = outline.x() + newWidth - 1;
            Panel_DisenioDiapo->setGeometry(designLeft, Panel_DisenioDiapo->y(),
                                            client - Panel_Menu_Informe->x() - designLeft, Panel_DisenioDiapo->height());
            // The time line follows the design panel only when it stands to the right of the
            // outline; in another layout it is left alone.
            if (Panel_EsquemaTV->x() < Panel_TimeLine->x())
                Panel_TimeLine->setGeometry(Panel_DisenioDiapo->x(), Panel_TimeLine->y(), Panel_DisenioDiapo->width(),
                                            Panel_TimeLine->height());
        }
    }
    Panel_INFORMESResize();
    FitSlideToPanel();
    // Keeps the outline's share of the window as a whole percentage, rounded down: 340 of 1000
    // gives 34. The width test avoids a division by zero.
    if (width() > 0)
        Panel_EsquemaTV->setProperty("Tag", Panel_EsquemaTV->width() * 100 / width());
}

// ---- The show's outline ----

void TForm_Informe1::MostrarEsquemaExecute()
{
    // Works as a switch, and only during the show: each call flips the panel between visible and
    // hidden, while the layout around it is set anew every time.
    if (!ShowRunning)
        return;
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 40, this);
    TV_Esquema->FullExpand();
    // The height leaves 6 pixels free at the bottom, matching the 6 at the left, so the outline
    // floats over the design panel with an even margin.
    Panel_EsquemaTV->setGeometry(6, Panel_EsquemaTV->y(), Panel_EsquemaTV->width(),
                                 Panel_DisenioDiapo->height() - Panel_EsquemaTV->y() - 6);
    PanelBotonesEsquema->hide();
    Panel_EsquemaTV->raise();
    Panel_EsquemaTV->setVisible(!Panel_EsquemaTV->isVisible());
    Panel_Menu_VideoClipsPL->hide();
    FlatPanelEsquema->resize(FlatPanelEsquema->width(),
                             Panel_EsquemaTV->height() - FlatPanelEsquema->y() - FlatPanelEsquema->x());
    // In the show the outline only serves to choose what is seen. OutlineToolsEvent reads this
    // policy and swallows context menu events, and with dragging off no node can be moved out of
    // its place.
    TV_Esquema->setContextMenuPolicy(Qt::NoContextMenu);
    TV_Esquema->setDragEnabled(false);
}
