// The slide designer: the slide tool bar and its insert palettes, what a
// click, a key or the wheel does to the slide's objects, the edit commands,
// the object menu, the export of a slide as a picture and the widening of
// the design panel. The format panel is UnitInformesFormat.cpp.
#include "reports/UnitInformes.h"
#include "widgets/SaveFailures.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "formats/Colors.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/TrcTreeView.h"
#include "reports/SlideDesigner.h"
#include "reports/SlideFiles.h"
#include "reports/SlideFormatOps.h"
#include "shell/MainWindowParts.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/Glyphs.h"
#include "widgets/TextFilters.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QWheelEvent>

#include <optional>

namespace {

namespace Tag = SlideObjectTag;

// Width in pixels of a button in the fixed group. BuildSlideDesigner lays five of them from x = 2,
// so x ends at 2 + 5 * 32 = 162 and the group's frame becomes 164 wide.
constexpr int kGroupButton = 32;

// The parent owns the button, and the name becomes its object name. Qt::NoFocus matters: a click
// on the bar leaves the keyboard focus where it was, so the canvas keeps its shortcuts and
// EditDeleteExecute, which looks at the focused widget, is not misled.
QToolButton *ToolButton(QWidget *parent, const char *name, const QString &hint, const QString &caption = QString())
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setText(caption);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The node class of a basic-shape Tag (0-6).
const TGraphObjectClass *ShapeClass(int tag)
{
    // The tag is the index here, so this order must stay in step with the tags 0 to 6 of the
    // palette table in BuildSlideDesigner.
    static const char *const kClasses[] = {"TRectangularNode",  "TEllipticNode",    "TRoundRectangularNode",
                                           "TTriangularNode",   "TRhomboidalNode",  "TPentagonalNode",
                                           "THexagonalNode"};
    // The lines' tags 10 to 12 are no node classes and would read past the table; they give null.
    if (tag < 0 || tag > 6)
        return nullptr;
    return FindGraphClass(kClasses[tag]);
}

// The glyph of each palette button (shapes 0-6, lines 10-12).
QString ShapeGlyph(int tag)
{
    // Some shapes share a glyph: 0 and 2 the rectangle, 4 to 6 the polygon. Their tooltips tell
    // them apart.
    switch (tag) {
    case 0: return QStringLiteral("draw-rectangle");
    case 1: return QStringLiteral("draw-ellipse");
    case 2: return QStringLiteral("draw-rectangle");
    case 3: return QStringLiteral("draw-triangle");
    case 4: return QStringLiteral("draw-polygon");
    case 5: return QStringLiteral("draw-polygon");
    case 6: return QStringLiteral("draw-polygon");
    case 10: return QStringLiteral("draw-line");
    case 11: return QStringLiteral("draw-arrow-forward");
    // Tag 12, the line with an arrow at both ends, lands here, as does a tag that is not listed.
    default: return QStringLiteral("draw-arrow");
    }
}

} // namespace

// ---- Building -------------------------------------------------------------

void TForm_Informe1::BuildSlideDesigner()
{
    // The two colours of the hover feedback: a glyph is stored once in rest and once in lit, and
    // DesignerEvent swaps the two numbers.
    const QColor rest(0x5A, 0x5A, 0x5A), lit(0x00, 0x74, 0xAC);
    // The palette's shapes are told apart by their outline alone: they need
    // more light against the dark panel than the tool bar's glyphs.
    const QColor shapeGlyph(0xC8, 0xC8, 0xC8);
    // The designer's glyphs (rest / lit pairs of the hover table, the width
    // toggle, the lock item, the autocomplete item, the copy-format tool).
    const struct {
        int index;
        const char *name;
        bool hover;
    } glyphs[] = {
        {0, "object-locked", false},          {1, "object-unlocked", false},
        {2, "document-export", false},        {3, "document-export", true},
        {4, "document-open", false},          {5, "document-open", true},
        {8, "document-new", false},           {9, "document-new", true},
        {10, "go-up", false},                 {11, "go-up", true},
        {12, "go-down", false},               {13, "go-down", true},
        {16, "view-restore", false},          {17, "view-restore", true},
        {18, "insert-text", false},           {19, "insert-text", true},
        {20, "games-config-board", false},    {21, "games-config-board", true},
        {22, "format-text-color", false},     {23, "format-text-color", true},
        {24, "document-import", false},       {25, "document-import", true},
        {26, "edit-undo", false},             {27, "edit-undo", true},
        {28, "edit-redo", false},             {29, "edit-redo", true},
        {32, "tools-wizard", false},          {33, "tools-wizard", true},
        {66, "view-fullscreen", false},       {67, "view-fullscreen", true},
        {69, "edit-paste", true},       {70, "view-list-text", false},
        {71, "view-list-text", true},
    };
    // The slots have to be filled before the buttons below fetch their icons by number. Later code
    // reads the same numbers, for example 18 at rest and 19 lit for Btn_InsertarTexto.
    for (const auto &g : glyphs)
        ImageList_Btn.Put(g.index, Glyph(QLatin1String(g.name), ImageList_Btn.Size(), g.hover ? lit : rest));
    // 68 (the copy-format tool at rest) is the window's template glyph already.

    // The tool bar: the fixed group, then text, basic shape, other shapes, pitch.
    Panel_BotonesPpales = new QFrame(PanelBotonesDiapo);
    Panel_BotonesPpales->setObjectName(QStringLiteral("Panel_BotonesPpales"));
    Btn_CargarDiapo = ToolButton(Panel_BotonesPpales, "Btn_CargarDiapo", LangText[8223]);
    Btn_GuardarComoDiapo = ToolButton(Panel_BotonesPpales, "Btn_GuardarComoDiapo", LangText[8224]);
    Btn_Deshacer = ToolButton(Panel_BotonesPpales, "Btn_Deshacer", LangText[8225]);
    Btn_Rahacer = ToolButton(Panel_BotonesPpales, "Btn_Rahacer", LangText[8226]);
    Btn_CopyFormat = ToolButton(Panel_BotonesPpales, "Btn_CopyFormat", LangText[8227]);
    // The checked state is the tool's mode: while it is down, SG_DiapositivaObjectClick applies
    // the copied format to the clicked object.
    Btn_CopyFormat->setCheckable(true);
    // With Tag 1 the tool is released after one use; SG_DiapositivaObjectClick leaves it pressed
    // for another value.
    Btn_CopyFormat->setProperty("Tag", 1);
    const struct {
        QToolButton *button;
        int glyph;
    } group[] = {{Btn_CargarDiapo, 24}, {Btn_GuardarComoDiapo, 2}, {Btn_Deshacer, 26}, {Btn_Rahacer, 28}, {Btn_CopyFormat, 68}};
    int x = 2;
    for (const auto &g : group) {
        g.button->setGeometry(x, 2, kGroupButton, 30);
        g.button->setIconSize(ImageList_Btn.Size());
        g.button->setIcon(QIcon(ImageList_Btn.Get(g.glyph)));
        x += kGroupButton;
    }
    // PanelBotonesDiapoResize later keeps this width and changes the height to that of the bar.
    Panel_BotonesPpales->setGeometry(0, 0, x + 2, 34);
    Btn_InsertarTexto = ToolButton(PanelBotonesDiapo, "Btn_InsertarTexto", LangText[8228],
                                   QLatin1Char(' ') + LangText[732] + QStringLiteral("..."));
    Btn_InsertFormaBasica = ToolButton(PanelBotonesDiapo, "Btn_InsertFormaBasica", LangText[8229],
                                       QLatin1Char(' ') + LangText[8232]);
    // Tag remembers the shape chosen last, which a click on the button itself inserts again.
    // Starting at 0, the first click draws a rectangle even if the palette was not used yet.
    Btn_InsertFormaBasica->setProperty("Tag", 0);
    Btn_InsertFormaAdic = ToolButton(PanelBotonesDiapo, "Btn_InsertFormaAdic", LangText[8230],
                                     QLatin1Char(' ') + LangText[8233]);
    Btn_InsertCampo = ToolButton(PanelBotonesDiapo, "Btn_InsertCampo", LangText[8231],
                                 QLatin1Char(' ') + LangText[8234]);
    for (QToolButton *b : {Btn_InsertarTexto, Btn_InsertFormaBasica, Btn_InsertFormaAdic, Btn_InsertCampo}) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(ImageList_Btn.Size());
        // The filter brings the pointer's entering and leaving to DesignerEvent, which swaps
        // glyphs and opens or closes the palettes.
        b->installEventFilter(this);
    }
    Btn_InsertarTexto->setIcon(QIcon(ImageList_Btn.Get(18)));
    // Drawn straight from ShapeGlyph and not taken from the image list, because ChooseShape
    // replaces this icon with that of the chosen shape.
    Btn_InsertFormaBasica->setIcon(QIcon(Glyph(ShapeGlyph(0), ImageList_Btn.Size(), rest)));
    Btn_InsertFormaAdic->setIcon(QIcon(Glyph(QStringLiteral("draw-star"), ImageList_Btn.Size(), rest)));
    Btn_InsertCampo->setIcon(QIcon(ImageList_Btn.Get(20)));
    for (QToolButton *b : {Btn_CargarDiapo, Btn_GuardarComoDiapo, Btn_Deshacer, Btn_Rahacer, Btn_CopyFormat})
        b->installEventFilter(this);
    // Resize events of the bar reach PanelBotonesDiapoResize this way; that is where the insert
    // buttons get their places and captions.
    PanelBotonesDiapo->installEventFilter(this);

    // The basic-shape palette: seven shapes, and below them the three lines.
    Panel_InsertarFormasBasicas = new QFrame(Panel_DisenioDiapo);
    Panel_InsertarFormasBasicas->setObjectName(QStringLiteral("Panel_InsertarFormasBasicas"));
    Panel_InsertarFormasBasicas->setFrameShape(QFrame::Box);
    Panel_InsertarFormasBasicas->setAutoFillBackground(true);
    Panel_InsertarFormasBasicas->hide();
    // The table holds the address of each button member, so that one loop can create the button
    // and store it. Tags below 10 are nodes, those from 10 on are lines; ChooseShape and
    // FinishInsertedObject rely on that split.
    const struct {
        QToolButton **button;
        const char *name;
        int hint; // language text
        int tag;
    } shapes[] = {
        {&Btn_Cuadrado, "Btn_Cuadrado", 8237, 0},
        {&Btn_Circulo, "Btn_Circulo", 8238, 1},
        {&Btn_RoundRect, "Btn_RoundRect", 8239, 2},
        {&Btn_Triangulo, "Btn_Triangulo", 8240, 3},
        {&Btn_Rombo, "Btn_Rombo", 8241, 4},
        {&Btn_Pentagono, "Btn_Pentagono", 8242, 5},
        {&Btn_Hexagono, "Btn_Hexagono", 8242, 6},
        {&Btn_Linea, "Btn_Linea", 8243, 10},
        {&Btn_Flecha1, "Btn_Flecha1", 8244, 11},
        {&Btn_Flecha2, "Btn_Flecha2", 8245, 12},
    };
    for (const auto &s : shapes) {
        QToolButton *b = ToolButton(Panel_InsertarFormasBasicas, s.name, LangText[s.hint]);
        *s.button = b;
        b->setProperty("Tag", s.tag);
        b->setIconSize(QSize(22, 22));
        b->setIcon(QIcon(Glyph(ShapeGlyph(s.tag), QSize(22, 22), shapeGlyph)));
        // The column in the palette: tags 0 to 6 fill the upper row, 10 to 12 become columns 0 to
        // 2 of the lower one. Tag 11 gives column 1, so its button sits at x = 2 + 30 = 32, y =
        // 34.
        const int i = s.tag < 10 ? s.tag : s.tag - 10;
        b->setGeometry(2 + i * 30, s.tag < 10 ? 2 : 34, 30, 30);
        // A copy of its own for the lambda, which outlives both the loop variable and the local
        // table.
        const int tag = s.tag;
        connect(b, &QToolButton::clicked, this, [this, tag] { ChooseShape(tag); });
    }
    // Seven columns of 30 with a margin of 2 on both sides make 214; the lower row ends at 34 + 30
    // = 64, plus 2 gives the height.
    Panel_InsertarFormasBasicas->resize(2 + 7 * 30 + 2, 66);
    // Flat buttons light up under the pointer in the button colour: on these
    // dark bars it stays dark, so that the white captions remain readable.
    for (QWidget *bar : {static_cast<QWidget *>(PanelBotonesDiapo), static_cast<QWidget *>(Panel_InsertarFormasBasicas),
                         static_cast<QWidget *>(Panel_Menu_Informe)}) {
        QPalette pal = bar->palette();
        pal.setColor(QPalette::Button, QColor(0x5A, 0x5A, 0x5A));
        pal.setColor(QPalette::ButtonText, Qt::white);
        bar->setPalette(pal);
    }

    connect(Btn_InsertarTexto, &QToolButton::clicked, this, &TForm_Informe1::Btn_InsertarTextoClick);
    connect(Btn_InsertFormaBasica, &QToolButton::clicked, this, &TForm_Informe1::Btn_InsertFormaBasicaClick);
    connect(Btn_InsertFormaAdic, &QToolButton::clicked, this, &TForm_Informe1::Btn_InsertFormaAdicClick);
    connect(Btn_InsertCampo, &QToolButton::clicked, this, &TForm_Informe1::EditBringToFrontExecute);
    connect(Btn_GuardarComoDiapo, &QToolButton::clicked, this, &TForm_Informe1::Btn_GuardarComoDiapoClick);
    connect(Btn_CargarDiapo, &QToolButton::clicked, this, &TForm_Informe1::Btn_CargarDiapoClick);
    for (QToolButton *b : {Btn_VerMiniaturas, Btn_Deshacer, Btn_Rahacer})
        connect(b, &QToolButton::clicked, this, &TForm_Informe1::Btn_VerMiniaturasClick);

    SaveAsDlg_Informe = new FileDialog(DialogKind::SaveFile, QStringLiteral("SaveAsDlg_Informe"), this);
    // Stays hidden and just holds the zoom as text; SG_DiapositivaZoomChange keeps it current.
    Label_ZoomActual = new QLabel(this);
    Label_ZoomActual->setObjectName(QStringLiteral("Label_ZoomActual"));
    Label_ZoomActual->hide();
    Btn_MinVentana = ToolButton(Panel_DisenioDiapo, "Btn_MinVentana", QString());
    Btn_MinVentana->hide();
    // Three buttons lead to one handler, which toggles between the wide and the normal panel; the
    // state itself is the Tag of Panel2_DisenioDiapo.
    connect(Btn_MaxVentana, &QToolButton::clicked, this, &TForm_Informe1::Btn_MaxVentanaClick);
    connect(Btn_MinVentana, &QToolButton::clicked, this, &TForm_Informe1::Btn_MaxVentanaClick);
    connect(Btn_MaximizarClip, &QToolButton::clicked, this, &TForm_Informe1::Btn_MaxVentanaClick);
    Btn_MaxVentana->installEventFilter(this);
    Btn_MaxVentana->setIconSize(ImageList_Btn.Size());
    Btn_MaxVentana->setIcon(QIcon(ImageList_Btn.Get(66)));
    Btn_MaxVentana->setToolTip(LangText[8246]);

    // The edit commands: their keys work on the slide canvas.
    const struct {
        QAction **action;
        const char *name;
        QKeySequence key;
        void (TForm_Informe1::*execute)();
    } actions[] = {
        {&EditCut, "EditCut", QKeySequence(Qt::CTRL | Qt::Key_X), &TForm_Informe1::EditCutExecute},
        {&EditCopy, "EditCopy", QKeySequence(Qt::CTRL | Qt::Key_C), &TForm_Informe1::EditCopyExecute},
        {&EditPaste, "EditPaste", QKeySequence(Qt::CTRL | Qt::Key_V), &TForm_Informe1::EditPasteExecute},
        {&EditDelete, "EditDelete", QKeySequence(), &TForm_Informe1::EditDeleteExecute},
        {&EditSelectAll, "EditSelectAll", QKeySequence(Qt::CTRL | Qt::Key_E), &TForm_Informe1::EditSelectAllExecute},
        {&EditBringToFront, "EditBringToFront", QKeySequence(), &TForm_Informe1::EditBringToFrontExecute},
        {&EditSendToBack, "EditSendToBack", QKeySequence(), &TForm_Informe1::EditSendToBackExecute},
    };
    for (const auto &a : actions) {
        *a.action = new QAction(this);
        (*a.action)->setObjectName(QLatin1String(a.name));
        if (!a.key.isEmpty()) {
            (*a.action)->setShortcut(a.key);
            (*a.action)->setShortcutContext(Qt::WidgetShortcut);
            // With Qt::WidgetShortcut a key works while the widget that holds the action has the
            // focus. Adding it to the canvas alone leaves Ctrl+C, Ctrl+X and Ctrl+V in the text
            // box to the text box.
            SG_Diapositiva->addAction(*a.action);
        }
        connect(*a.action, &QAction::triggered, this, a.execute);
    }

    // The object menu's own items, ahead of the autocomplete submenu.
    QAction *first = PopupMenu_Object->actions().isEmpty() ? nullptr : PopupMenu_Object->actions().first();
    // Creates a menu item owned by its menu and puts it ahead of "before"; with null, Qt appends
    // it at the end. The submenus use null, the object menu itself passes "first".
    auto item = [&](QMenu *menu, const char *name, const QString &text, std::function<void()> run, QAction *before) {
        auto *a = new QAction(text, menu);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, std::move(run));
        menu->insertAction(before, a);
        return a;
    };
    // Inserts a submenu ahead of the items the object menu already had. As the insertion point
    // stays the same for items and submenus, they appear in the order of the calls below.
    auto submenu = [&](const char *name, const QString &text) {
        auto *m = new QMenu(text, PopupMenu_Object);
        m->setObjectName(QLatin1String(name));
        PopupMenu_Object->insertMenu(first, m);
        return m;
    };
    Cortar1 = item(PopupMenu_Object, "Cortar1", LangText[8250], [this] { EditCutExecute(); }, first);
    Copiar1 = item(PopupMenu_Object, "Copiar1", LangText[8251], [this] { EditCopyExecute(); }, first);
    Pegar1 = item(PopupMenu_Object, "Pegar1", LangText[8252], [this] { EditPasteExecute(); }, first);
    Borrar1 = item(PopupMenu_Object, "Borrar1", LangText[2033], [this] { EditDeleteExecute(); }, first);
    PopupMenu_Object->insertSeparator(first);
    Ordenar1 = submenu("Ordenar1", LangText[8253]);
    item(Ordenar1, "Traeralfrente1", LangText[8254], [this] { EditBringToFrontExecute(); }, nullptr);
    item(Ordenar1, "Enviaralfondo1", LangText[8255], [this] { EditSendToBackExecute(); }, nullptr);
    Alineacion1 = submenu("Alineacion1", LangText[8256]);
    // The pair h, v is handed to AlignSlideSelection. An entry with a command sets one axis and
    // passes 0 for the other: "AlinearDerecha1" gives 3, 0 and "AlinearInferior1" gives 0, 3.
    const struct {
        const char *name;
        int text; // language text
        int h, v;
    } aligns[] = {
        {"AlinearIzquierda1", 8257, 1, 0},
        {"AlinearCentradoV1", 8258, 2, 0},
        {"AlinearDerecha1", 8259, 3, 0},
        {"DistribuirV1", 8260, 0, 4},
        {"AlinearSuperior1", 8261, 0, 1},
        {"AlinearCentradoH1", 8262, 0, 2},
        {"AlinearInferior1", 8263, 0, 3},
        {"DistribuirH1", 8264, 0, 0},
    };
    for (const auto &a : aligns) {
        // Copied by value, since the lambda runs long after the table is gone.
        const int h = a.h, v = a.v;
        // "Distribuir horizontalmente" of the menu has no command (h = v = 0).
        QAction *act = item(Alineacion1, a.name, LangText[a.text], [this, h, v] {
            if (h || v)
                AlignSlideSelection(h, v);
        }, nullptr);
        // The two distribution items are kept as members because PopupMenu_ObjectPopup enables
        // them by the size of the selection.
        if (QLatin1String(a.name) == QLatin1String("DistribuirV1"))
            DistribuirV1 = act;
        else if (QLatin1String(a.name) == QLatin1String("DistribuirH1"))
            DistribuirH1 = act;
    }
    GirarVoltear1 = submenu("GirarVoltear1", LangText[8265]);
    item(GirarVoltear1, "Girar90D1", LangText[8266], [this] { Btn_Girar_90DClick(); }, nullptr);
    item(GirarVoltear1, "Girar90I1", LangText[8267], [this] { Btn_Girar_90IClick(); }, nullptr);
    item(GirarVoltear1, "VoltearV1", LangText[8268], [this] { Btn_Voltear_VClick(); }, nullptr);
    item(GirarVoltear1, "VoltearH1", LangText[8269], [this] { Btn_Voltear_HClick(); }, nullptr);
    // One item for both directions. PopupMenu_ObjectPopup sets text, icon and Tag before the menu
    // opens: Tag 0 locks the selection, 1 unlocks it. A property that was not set yet reads as 0.
    Bloquear1 = item(PopupMenu_Object, "Bloquear1", LangText[8270], [this] {
        if (Bloquear1->property("Tag").toInt() == 0)
            Btn_BloqueadoClick();
        else
            Btn_DesBloqueadoClick();
    }, first);
    // Runs operation 20 on the selection, the same one that Btn_Voltear_VClick uses for links.
    InvertirDireccion1 = item(PopupMenu_Object, "InvertirDireccion1", LangText[8272],
                              [this] { ForEachSlideObject(20, true); SetSlideModified(true); }, first);
    InvertirDireccion1->setVisible(false);
    Formatodeobjeto1 = item(PopupMenu_Object, "Formatodeobjeto1", LangText[8273],
                            [this] { Formatodeobjeto1Click(); }, first);
    ColordeFondo1 = item(PopupMenu_Object, "ColordeFondo1", LangText[8274],
                         [this] { Btn_ColorFondoClick(); }, first);
    ImagendeFondo1 = item(PopupMenu_Object, "ImagendeFondo1", LangText[8275],
                          [this] { Btn_InsertImageFondoClick(); }, first);
    PopupMenu_Object->insertSeparator(first);
    // aboutToShow comes before the menu is drawn, so what PopupMenu_ObjectPopup shows, hides or
    // disables already holds for this opening.
    connect(PopupMenu_Object, &QMenu::aboutToShow, this, [this] { PopupMenu_ObjectPopup(); });

    // The canvas's events.
    TDiagramGraph &g = SG_Diapositiva->Graph();
    g.OnObjectClick = [this](TDiagramGraph &, TGraphObject *o) { SG_DiapositivaObjectClick(o); };
    g.OnObjectDblClick = [this](TDiagramGraph &, TGraphObject *o) { SG_DiapositivaObjectDblClick(o); };
    g.OnObjectSelect = [this](TDiagramGraph &, TGraphObject *o) { SG_DiapositivaObjectSelect(o); };
    g.OnObjectInsert = [this](TDiagramGraph &, TGraphObject *o) { SG_DiapositivaObjectInsert(o); };
    g.OnObjectChange = [this](TDiagramGraph &, TGraphObject *o) { SG_DiapositivaObjectChange(o); };
    g.OnNodeMoveResize = [this](TDiagramGraph &, TGraphNode *n) { SG_DiapositivaNodeMoveResize(n); };
    g.OnGraphChange = [this](TDiagramGraph &) { SG_DiapositivaGraphChange(); };
    g.OnZoomChange = [this](TDiagramGraph &) { SG_DiapositivaZoomChange(); };
    connect(SG_Diapositiva, &DiagramView::MouseMove, this,
            [this](TShiftState, QPoint at) { SG_DiapositivaMouseMove(at); });
    connect(SG_Diapositiva, &DiagramView::MouseUp, this,
            [this](Qt::MouseButton button, TShiftState, QPoint) { SG_DiapositivaMouseUp(button); });
    // For the wheel: DesignerEvent takes it over while objects are selected.
    SG_Diapositiva->installEventFilter(this);

    // Focus entering or leaving the box decides its background, and lets Edit_TextObjetoEnter turn
    // the focus away for autocomplete objects.
    Edit_TextObjeto->installEventFilter(this);
    // The selected object's text follows the box as it changes.
    OnTextEdited(Edit_TextObjeto, [this] { Edit_TextObjetoKeyUp(); });
    Panel2_DisenioDiapo->installEventFilter(this);
    Panel2_VideosInforme->installEventFilter(this);
    // A Qt item view gets its mouse events on the viewport, so a filter on the tree itself would
    // miss the double click.
    TV_Esquema->viewport()->installEventFilter(this);
    BuildFormatPanel();
    BuildPitchPalette();
}

// Called for events of the watched widgets. True swallows the event, which happens for the wheel
// over a selection and for the double click on Panel2_DisenioDiapo. In the other cases it reacts
// and returns false, so that the widget still does its own work.
bool TForm_Informe1::DesignerEvent(QObject *watched, QEvent *event)
{
    if (!Btn_InsertarTexto)
        return false; // still being built
    const QEvent::Type type = event->type();
    // With a selection the wheel acts on the objects and is kept from the canvas. Without one, or
    // while a show runs, the event goes on as usual.
    if (watched == SG_Diapositiva && type == QEvent::Wheel && !ShowRunning
        && !SG_Diapositiva->Graph().SelectedObjects().IsEmpty()) {
        // A negative angle delta means the wheel was turned towards the user, which counts as
        // down.
        SG_DiapositivaMouseWheel(static_cast<QWheelEvent *>(event)->angleDelta().y() < 0);
        return true;
    }
    // False in both cases: the box needs its focus events itself, for instance for the cursor.
    if (watched == Edit_TextObjeto) {
        if (type == QEvent::FocusIn)
            Edit_TextObjetoEnter();
        else if (type == QEvent::FocusOut)
            Edit_TextObjetoExit();
        return false;
    }
    if (watched == TV_Esquema->viewport() && type == QEvent::MouseButtonDblClick) {
        TV_EsquemaDblClick();
        return false;
    }
    if (watched == Panel2_VideosInforme && type == QEvent::MouseButtonRelease) {
        Panel2_VideosInformeClick();
        return false;
    }
    // Consumed here, as the double click has changed the layout under the pointer.
    if (watched == Panel2_DisenioDiapo && type == QEvent::MouseButtonDblClick) {
        Panel2_DisenioDiapoDblClick();
        return true;
    }
    if (watched == PanelBotonesDiapo && type == QEvent::Resize) {
        PanelBotonesDiapoResize();
        return false;
    }
    // Hover feedback of the tool bar's buttons.
    if (type != QEvent::Enter && type != QEvent::Leave)
        return false;
    const bool enter = type == QEvent::Enter;
    // The canvas, the bars and the panels are watched too and also report Enter and Leave; the
    // cast sorts them out.
    auto *button = qobject_cast<QToolButton *>(watched);
    if (!button)
        return false;
    // Pairs of image numbers, lit and at rest. Buttons with a state of their own, such as
    // Btn_MaxVentana and Btn_CopyFormat, are handled separately below.
    const struct {
        QToolButton *button;
        int lit, rest;
    } hover[] = {
        {Btn_GuardarComoDiapo, 3, 2}, {Btn_InsertarTexto, 19, 18}, {Btn_CargarDiapo, 25, 24},
        {Btn_Deshacer, 27, 26},       {Btn_Rahacer, 29, 28},
    };
    // The outline tool bar's buttons have their hover glyphs there.
    for (const auto &h : hover) {
        if (h.button != button)
            continue;
        // The insert buttons overlap by one pixel, see PanelBotonesDiapoResize; raising the one
        // under the pointer keeps its border whole.
        if (enter)
            button->raise();
        button->setIcon(QIcon(ImageList_Btn.Get(enter ? h.lit : h.rest)));
    }
    if (button == Btn_MaxVentana) {
        // The glyph depends on two things: the panel's width, read from the Tag that SetDesignWide
        // writes, and the pointer. Wide gives 17 lit and 16 at rest, normal gives 67 and 66.
        const bool wide = Panel2_DisenioDiapo->property("Tag").toInt() == 1;
        Btn_MaxVentana->setIcon(QIcon(ImageList_Btn.Get(wide ? (enter ? 17 : 16) : (enter ? 67 : 66))));
    } else if (button == Btn_InsertFormaBasica && enter) {
        button->raise();
        // The palette opens on hovering, without a click; a click on the button repeats the last
        // shape instead.
        ShowBasicShapesPalette();
    } else if ((button == Btn_InsertarTexto || button == Btn_InsertFormaAdic || button == Btn_FormatoDlg) && enter) {
        button->raise();
        // Moving on to a neighbouring tool closes the palette that hovering had opened.
        HideInsertPalettes();
    } else if (button == Btn_CopyFormat) {
        if (enter)
            Btn_CopyFormatMouseEnter();
        else
            Btn_CopyFormatMouseLeave();
    }
    return false;
}

// ---- Tool bar ---------------------------------------------------------------

void TForm_Informe1::PanelBotonesDiapoResize()
{
    // Runs before the layout below, which moves the fixed group without changing the stacking
    // order.
    if (WindowMode() == 3)
        Panel_BotonesVideo->raise();
    const int barWidth = PanelBotonesDiapo->width(), h = PanelBotonesDiapo->height();
    const int group = Panel_BotonesPpales->width();
    Panel_BotonesPpales->setGeometry(0, 0, group, h);
    // A quarter of the space beside the fixed group, less 2. With a bar of 804 and a group of 164
    // this is 640 / 4 - 2 = 158, and the first three buttons start at 164, 321 and 478.
    const int w = (barWidth - group) / 4 - 2;
    int x = group;
    for (QToolButton *b : {Btn_InsertarTexto, Btn_InsertFormaBasica, Btn_InsertFormaAdic}) {
        b->setGeometry(x, 0, std::max(0, w), h);
        // One pixel less than the width, so that neighbours share their border line.
        x += w - 1;
    }
    // The last button takes what is left, which absorbs the rounding of the division: in the
    // example it starts at 635 and is 169 wide. The lower bound of 0 keeps a very narrow bar from
    // asking for a negative width.
    Btn_InsertCampo->setGeometry(x, 0, std::max(0, barWidth - x), h);
    // Three stages: long captions from 640 pixels on, shorter ones below that, and icons alone
    // once a button has less than 80. With a group of 164, a bar of 500 gives buttons of 82 and
    // keeps the short captions; one of 490 gives 79 and drops them.
    if (barWidth >= 640) {
        Btn_InsertarTexto->setText(QLatin1Char(' ') + LangText[732] + QStringLiteral("..."));
        Btn_InsertFormaBasica->setText(QLatin1Char(' ') + LangText[8232]);
        Btn_InsertCampo->setText(QLatin1Char(' ') + LangText[8234]);
        Btn_InsertFormaAdic->setText(QLatin1Char(' ') + LangText[8233]);
    } else {
        Btn_InsertarTexto->setText(QLatin1Char(' ') + LangText[732] + QStringLiteral("..."));
        Btn_InsertFormaBasica->setText(QLatin1Char(' ') + LangText[8235]);
        Btn_InsertCampo->setText(QLatin1Char(' ') + LangText[8236]);
        Btn_InsertFormaAdic->setText(QLatin1Char(' ') + LangText[2030] + QStringLiteral("..."));
        if (Btn_InsertarTexto->width() < 80)
            for (QToolButton *b : {Btn_InsertarTexto, Btn_InsertFormaBasica, Btn_InsertCampo, Btn_InsertFormaAdic})
                b->setText(QString());
    }
    // Set anew on each resize, since a caption may have gone or come back.
    for (QToolButton *b : {Btn_InsertarTexto, Btn_InsertFormaBasica, Btn_InsertCampo, Btn_InsertFormaAdic})
        b->setToolButtonStyle(b->text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

// Closes whatever insert palette is open. Called when the pointer moves over the canvas or enters
// another tool, after a shape is chosen, before a palette is shown and when the panel changes its
// width.
void TForm_Informe1::HideInsertPalettes()
{
    // The pointers are tested because this can be called while a palette has not been created.
    for (QFrame *palette : {Panel_InsertarFormasBasicas, Panel_InsertarCamposJuego})
        if (palette)
            palette->hide();
    // The additional-shape palette belongs to its own tool.
    if (auto *p = findChild<QWidget *>(QStringLiteral("Panel_InsertarFormasAdic")))
        p->hide();
}

// Opens the basic-shape palette under its button. It closes the others first, so two palettes are
// not open together.
void TForm_Informe1::ShowBasicShapesPalette()
{
    HideInsertPalettes();
    QPalette pal = Panel_InsertarFormasBasicas->palette();
    // The highlight colour is put on the buttons at each opening, so a change of HighlightColor
    // shows the next time.
    for (QToolButton *b : {Btn_Cuadrado, Btn_Circulo, Btn_RoundRect, Btn_Triangulo, Btn_Rombo, Btn_Pentagono, Btn_Hexagono}) {
        QPalette p = b->palette();
        p.setColor(QPalette::Light, HighlightColor);
        p.setColor(QPalette::Dark, HighlightColor);
        p.setColor(QPalette::Highlight, HighlightColor);
        b->setPalette(p);
    }
    // The palette is a child of Panel_DisenioDiapo, not of the bar, so the button's corner has to
    // be converted to that panel's coordinates.
    const QPoint below = Btn_InsertFormaBasica->mapTo(Panel_DisenioDiapo, QPoint(0, 0));
    // One pixel over the bar's lower edge. Without a gap the pointer can pass from the button to
    // the palette without touching the canvas, whose mouse move would close it.
    const int top = PanelBotonesDiapo->y() + PanelBotonesDiapo->height() - 1;
    // Centres the palette under the button; the move below then stops it at the panel's left edge.
    const int left = below.x() + Btn_InsertFormaBasica->width() / 2 - Panel_InsertarFormasBasicas->width() / 2;
    Panel_InsertarFormasBasicas->move(std::max(0, left), top);
    Panel_InsertarFormasBasicas->show();
    Panel_InsertarFormasBasicas->raise();
}

void TForm_Informe1::Btn_InsertarTextoClick()
{
    // InsertKind 1 with command mode 3 is what FinishInsertedObject recognises as a text box. The
    // node itself is the rectangle class of tag 0; it becomes a text box after the drawing,
    // through its pen, brush and Tag.
    InsertKind = 1;
    TDiagramGraph &g = SG_Diapositiva->Graph();
    g.SetDefaultNodeClass(ShapeClass(0));
    g.SetCommandMode(3);
}

// Arms the canvas for the shape picked in the palette. The object is created by the user's drag;
// SG_DiapositivaObjectClick then passes it to FinishInsertedObject, which needs InsertKind and the
// stored Tag.
void TForm_Informe1::ChooseShape(int tag)
{
    InsertKind = 2;
    // Stored for two readers: Btn_InsertFormaBasicaClick repeats this shape, and
    // FinishInsertedObject derives the arrow heads of a line from it.
    Btn_InsertFormaBasica->setProperty("Tag", tag);
    TakeVisibleLineForDrawing();
    TDiagramGraph &g = SG_Diapositiva->Graph();
    // Command mode 3 draws a node of the default class, mode 4 draws a link. Tags 0 to 6 are
    // nodes, 10 to 12 links.
    if (tag <= 6) {
        g.SetDefaultNodeClass(ShapeClass(tag));
        g.SetCommandMode(3);
        Btn_InsertFormaBasica->setIcon(QIcon(Glyph(ShapeGlyph(tag), ImageList_Btn.Size(), QColor(0x5A, 0x5A, 0x5A))));
        // FinishInsertedObject applies the format panel to the new shape, so this makes a freshly
        // picked shape start without a fill. A repeat through the button itself leaves the fill
        // setting as it stands.
        Relleno_Trasparente->setChecked(true);
    } else {
        g.SetCommandMode(4);
    }
    HideInsertPalettes();
}

void TForm_Informe1::Btn_InsertFormaBasicaClick()
{
    // Repeats the last shape from the palette. Unlike ChooseShape it touches neither the button's
    // icon nor the fill setting.
    const int tag = Btn_InsertFormaBasica->property("Tag").toInt();
    InsertKind = 2;
    TakeVisibleLineForDrawing();
    TDiagramGraph &g = SG_Diapositiva->Graph();
    if (tag <= 6) {
        g.SetDefaultNodeClass(ShapeClass(tag));
        g.SetCommandMode(3);
    } else {
        g.SetCommandMode(4);
    }
}

void TForm_Informe1::Btn_InsertFormaAdicClick()
{
    ShowToolInDevelopment();
}

void TForm_Informe1::Btn_CargarDiapoClick()
{
    const TDiagramGraph &g = SG_Diapositiva->Graph();
    // Shows the canvas size and the zoom in the panel's header before the notice appears.
    Panel2_DisenioDiapo->setText(QStringLiteral("W:%1   H:%2   Zoom:%3%")
                                     .arg(SG_Diapositiva->width())
                                     .arg(SG_Diapositiva->height())
                                     .arg(g.Zoom()));
    ShowToolInDevelopment();
}

void TForm_Informe1::Btn_VerMiniaturasClick()
{
    Btn_VerMiniaturas->setToolTip(QString::number(SG_Diapositiva->Graph().Zoom()));
    ShowToolInDevelopment();
}

// ---- Inserting and the canvas's events --------------------------------------

void TForm_Informe1::FinishInsertedObject(TGraphObject *object)
{
    // Gives a just drawn object its look, depending on the command mode and InsertKind: text box,
    // basic shape or line. The caller has made the object the whole selection, which the format
    // functions used here depend on. The canvas must still be in its insertion mode, as the mode
    // is read again.
    TDiagramGraph &g = SG_Diapositiva->Graph();
    const int mode = g.CommandMode();
    if (mode == 3 && InsertKind == 1 && object->IsNode()) {
        auto *node = static_cast<TGraphNode *>(object);
        // The changes up to EndUpdate are bracketed, so the node is treated as changed once and
        // not after each setter.
        node->BeginUpdate();
        // A clear brush and a clear pen leave nothing of the rectangle but its text.
        node->SetBrush({clWhite, TBrushStyle::bsClear});
        TGraphPen pen = node->Pen();
        pen.Color = clWhite;
        pen.Style = TPenStyle::psClear;
        node->SetPen(pen);
        TGraphFont font = node->Font();
        font.Name = cbxFontName->currentText();
        // The size comes from the combo box's Tag property, not from its displayed text, and has
        // to be turned into a font height.
        font.Height = FontHeightOfSize(cbxFontSize->property("Tag").toInt());
        font.Color = QColorToColorValue(SwatchColor(Color_Fuente));
        TFontStyles style;
        if (Btn_Font_Negrita->isChecked())
            style.Include(TFontStyle::fsBold);
        if (Btn_Font_Cursiva->isChecked())
            style.Include(TFontStyle::fsItalic);
        if (Btn_Font_Subrayada->isChecked())
            style.Include(TFontStyle::fsUnderline);
        font.Style = style;
        node->SetFont(font);
        // This Tag is how the object is recognised as a text box later, when a click opens the
        // text section for it.
        node->SetTag(Tag::TextBox);
        node->SetText(LangText[8128]);
        // A short drag, or a mere click, would leave a box too small to write in. The box grows to
        // at least 200 by 100 from its top left corner: 50 by 150 becomes 200 by 150.
        if (node->Width() < 200 || node->Height() < 100)
            node->SetBounds(node->Left(), node->Top(), std::max(200, node->Width()), std::max(100, node->Height()));
        node->EndUpdate();
        SetFormatPanelExpanded(1);
        SetFormatSectionExpanded(PFD_Texto, true);
        Edit_TextObjeto->setFocus();
        Edit_TextObjeto->setPlainText(LangText[8128]);
        // Selects the first paragraph of the sample text, with the anchor at the start, so that
        // typing replaces it at once.
        QTextCursor cursor = Edit_TextObjeto->textCursor();
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        Edit_TextObjeto->setTextCursor(cursor);
    } else if (mode == 3 && InsertKind == 2) {
        // Works on the selection, which at this point is the new object alone, so the panel's
        // settings do not spill over to other objects.
        ApplyFormatPanelToSelection();
        PrepareFormatPanel(0, object);
        Edit_TextObjeto->clear();
    } else if (mode == 4 && InsertKind == 2 && object->IsLink()) {
        // A line has no use for fill or text settings, so those sections fold and the line section
        // opens.
        SetFormatSectionExpanded(PFD_Relleno, false);
        SetFormatSectionExpanded(PFD_Texto, false);
        SetFormatSectionExpanded(PFD_Linea, true);
        auto *link = static_cast<TGraphLink *>(object);
        link->BeginUpdate();
        // Detaches both ends. The line then stands by itself and does not follow a node that it
        // happened to be drawn over.
        link->SetSource(nullptr);
        link->SetTarget(nullptr);
        TGraphPen pen = link->Pen();
        pen.Color = QColorToColorValue(SwatchColor(Color_Linea));
        pen.Style = TPenStyle::psSolid;
        pen.Width = Grosor_Linea->value();
        link->SetPen(pen);
        TGraphFont font = link->Font();
        font.Name = QStringLiteral("Arial");
        font.Height = FontHeightOfSize(12);
        link->SetFont(font);
        // The palette tag decides the heads: 10 has none, 11 has one at the end, 12 has one at
        // both ends.
        const int tag = Btn_InsertFormaBasica->property("Tag").toInt();
        link->SetBeginStyle(tag == 12 ? TLinkBeginEndStyle::lsArrowSimple : TLinkBeginEndStyle::lsNone);
        link->SetEndStyle(tag == 10 ? TLinkBeginEndStyle::lsNone : TLinkBeginEndStyle::lsArrowSimple);
        // The starting size of the heads; it stays if ArrowSizeForLineWidth has no value for the
        // pen's width.
        link->SetBeginSize(4);
        link->SetEndSize(4);
        TGraphObjectOptions options = link->Options();
        // Other links cannot be attached to this one, but it can still be selected and edited.
        options.Exclude(TGraphObjectOption::goLinkable);
        options.Include(TGraphObjectOption::goSelectable);
        link->SetOptions(options);
        link->SetLinkOptions({});
        if (const std::optional<int> size = ArrowSizeForLineWidth(pen.Width)) {
            link->SetBeginSize(*size);
            link->SetEndSize(*size);
        }
        link->EndUpdate();
        GetLinea();
    }
    // Any insertion releases the copy-format tool.
    Btn_CopyFormat->setChecked(false);
    // Unchecking alone would leave the glyph as it was; 68 is the one at rest.
    Btn_CopyFormat->setIcon(QIcon(ImageList_Btn.Get(68)));
    SetSlideModified(true);
}

// Splits the canvas's clicks by command mode. Modes 3 and 4 finish an insertion, mode 0 serves the
// show, and mode 2 is the editing of a selection. The format panel and the special objects are
// handled in that last one.
void TForm_Informe1::SG_DiapositivaObjectClick(TGraphObject *object)
{
    TDiagramGraph &g = SG_Diapositiva->Graph();
    if (!object)
        return;
    const int mode = g.CommandMode();
    if (mode == 3 || mode == 4) {
        // The new object is the one still being dragged to its size; it
        // alone stays selected.
        TGraphObject *inserted = g.DragSource() ? g.DragSource() : object;
        // The selection is cleared before the new object is selected, so that FinishInsertedObject
        // formats nothing else.
        g.ClearSelection();
        inserted->SetSelected(true);
        FinishInsertedObject(inserted);
        return;
    }
    // A reference to the graph's own list, not a copy: it follows the selection as that changes.
    const TGraphObjectList &selected = g.SelectedObjects();
    if (mode == 0) {
        // In this mode nothing is edited; the one click it answers is on a PitchTall object, and
        // that moves on to the next item.
        if (selected.Count() > 0 && selected[0]->Tag() == Tag::PitchTall)
            ShowNextItem();
        return;
    }
    if (mode != 2 || selected.IsEmpty())
        return;
    // The copied format goes to the first selected object, before the format panel is filled, so
    // that the panel shows the new values.
    if (Btn_CopyFormat->isChecked()) {
        ApplyCopiedFormat(selected[0]);
        if (Btn_CopyFormat->property("Tag").toInt() == 1) {
            Btn_CopyFormat->setChecked(false);
            Btn_CopyFormat->setIcon(QIcon(ImageList_Btn.Get(68)));
        }
    }
    TGraphObject *first = selected[0];
    // The clip panel belongs to clip markers and is hidden as soon as something else comes first
    // in the selection.
    if (first->Tag() != Tag::ClipMarker)
        PanelVideoClipInforme->hide();
    PrepareFormatPanel(first->Tag(), first);
    // The panel above follows the first object of a larger selection, but what comes next concerns
    // a single object.
    if (selected.Count() > 1)
        return;
    const int tag = first->Tag();
    if (tag == Tag::TextBox)
        SetFormatSectionExpanded(PFD_Texto, true);
    else if (tag >= 201 && tag <= 214 && first->IsNode())
        PitchPictureClicked(static_cast<TGraphNode *>(first));
    else if (tag == Tag::ClipMarker && first->IsNode())
        ClipMarkerClicked(static_cast<TGraphNode *>(first));
}

void TForm_Informe1::SG_DiapositivaObjectSelect(TGraphObject *object)
{
    // The marker colour belongs to the whole graph, so with several objects selected the one
    // reported last decides it. An object that has just been deselected does not change it.
    TDiagramGraph &g = SG_Diapositiva->Graph();
    if (object && object->Selected())
        g.SetMarkerColor(MarkerColorForTag(object->Tag()));
}

void TForm_Informe1::SG_DiapositivaObjectInsert(TGraphObject *object)
{
    Q_UNUSED(object);
    // Objects that arrive with a slide file are no insertion.
    if (TimelineBusy || SG_Diapositiva->Graph().IsReading() || !PFD_Linea)
        return;
    SetFormatSectionExpanded(PFD_Linea, true);
}

void TForm_Informe1::SG_DiapositivaObjectChange(TGraphObject *object)
{
    Q_UNUSED(object);
    // Loading a slide changes objects as well. Without this test, reading a file would write it
    // back while it is half loaded.
    if (TimelineBusy || SG_Diapositiva->Graph().IsReading())
        return;
    StoreItemSlide();
}

// Writes the canvas over the slide file of the current timeline row and refreshes that row's
// preview from it. It gives up quietly when there is nothing to store: during a show, with the
// designer hidden, without a valid row, without an existing file or without a preview for the
// row's kind.
void TForm_Informe1::StoreItemSlide()
{
    if (ShowRunning || !Diapo_Disenyo->isVisible())
        return;
    const int row = HG_Clips_Diapo.CurrentRow();
    if (row < 0 || row >= HG_Clips_Diapo.RowCount())
        return;
    const QString kind = HG_Clips_Diapo.Cell(ccTipoObjeto, row);
    const QString slide = HG_Clips_Diapo.Cell(ccDiapo, row);
    const QString path = SlidePath(slide);
    // Only a file that is already there is overwritten; this path does not create one.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // The row's kind picks the preview: "DP" is the cover, "F" a view looked up by the name in
    // SelectedKeyImageName. For other kinds the pointer stays null and nothing is written.
    DiagramView *preview = nullptr;
    if (kind == QLatin1String("DP"))
        preview = SG_DiapoPortadaClip;
    else if (kind == QLatin1String("F") && !SelectedKeyImageName.isEmpty())
        preview = findChild<DiagramView *>(SelectedKeyImageName);
    if (!preview)
        return;
    // Separates the two failures in the catch block. If the writing failed the user is told; if
    // the file was written and just the preview could not be loaded, the log is enough.
    bool saved = false;
    try {
        WriteSlide(SG_Diapositiva->Graph(), path);
        saved = true;
        if (preview == SG_DiapoPortadaClip) {
            ShowClipCoverPreview(slide);
        } else {
            // The preview is read back from the file, so it shows what was really stored.
            preview->Graph().LoadFromFile(path);
            preview->Graph().SetCommandMode(0);
        }
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: ") + QString::fromUtf8(e.what()));
        if (!saved)
            TellFileNotSavedOnce({path, WriteFaultOf(e)});
        // Leaves before the modified mark is cleared, so after a failure the slide still counts as
        // changed.
        return;
    }
    if (preview == SG_DiapoPortadaClip)
        SG_DiapoPortadaClip->Graph().SetCommandMode(0);
    // Last, once both the file and the preview are up to date.
    SetSlideModified(false);
}

void TForm_Informe1::SG_DiapositivaNodeMoveResize(TGraphNode *node)
{
    // Comes before the tests, so the position is refreshed for moves that need no correction of
    // the width too.
    GetPosicion();
    // ProportionalSizing marks a resize that already looks after the proportions; correcting it
    // here would interfere.
    if (!node || ProportionalSizing)
        return;
    const QImage picture = node->Background().ToImage();
    // The height leads and the width follows. An empty result means that this node may keep the
    // width it was given.
    const std::optional<int> width = KeptNodeWidth(node->Tag(), node->Height(), picture.size(),
                                                   Image_Proporcional->isChecked() && !node->Background().IsEmpty());
    // The width is set just when it differs. It is not among the values the kept width is worked
    // out from, so if SetBounds raises this event again, the second pass finds them equal and
    // stops.
    if (width && *width != node->Width())
        node->SetBounds(node->Left(), node->Top(), *width, node->Height());
}

void TForm_Informe1::SG_DiapositivaGraphChange()
{
    // While the timeline is busy the canvas changes through the program, and the mark must not
    // follow that.
    if (TimelineBusy)
        return;
    SetSlideModified(SG_Diapositiva->Graph().Modified());
}

void TForm_Informe1::SG_DiapositivaZoomChange()
{
    Label_ZoomActual->setText(QString::number(SG_Diapositiva->Graph().Zoom()));
}

void TForm_Informe1::SG_DiapositivaMouseMove(const QPoint &at)
{
    Q_UNUSED(at);
    // Mouse moves come in quick succession; the test keeps the area from being highlighted again
    // at each of them.
    if (ActiveArea != 3)
        HighlightArea(3);
    HideInsertPalettes();
}

void TForm_Informe1::SG_DiapositivaMouseUp(Qt::MouseButton button)
{
    // A left click that ends with nothing selected empties the text box and folds the format
    // panel. Emptying it costs no object its text, as Edit_TextObjetoKeyUp does nothing without a
    // selection.
    if (button == Qt::LeftButton && SG_Diapositiva->Graph().SelectedObjects().IsEmpty() && !ShowRunning) {
        Edit_TextObjeto->clear();
        SetFormatPanelExpanded(0);
    }
}

void TForm_Informe1::SG_DiapositivaMouseWheel(bool down)
{
    // Operation 23 for down and 24 for up, on the selected objects.
    ForEachSlideObject(down ? 23 : 24, true);
    SetSlideModified(true);
}

// Runs a numbered operation over the selected objects, or over the whole slide with selectedOnly
// false. The numbers are shared with ApplyObjectFormatOp. In this unit 0 deletes, 1 selects, 3 and
// 4 send to the back and the front, 5 and 25 make selectable and not selectable, 20 reverses
// links, 21 and 22 turn right and left, 23 and 24 serve the wheel. The caller marks the slide as
// modified.
void TForm_Informe1::ForEachSlideObject(int op, bool selectedOnly)
{
    // Font name and size are read once for the whole run. The callback holds them by reference, so
    // it must not be kept beyond this call.
    const FormatOpInput input{cbxFontName->currentText(), cbxFontSize->property("Tag").toInt()};
    SG_Diapositiva->Graph().ForEachObject(
        [&input](TGraphObject *o, int operation) { return ApplyObjectFormatOp(o, operation, input); }, op, selectedOnly);
}

// ---- Object text ----------------------------------------------------------------

void TForm_Informe1::Edit_TextObjetoEnter()
{
    const TGraphObjectList &selected = SG_Diapositiva->Graph().SelectedObjects();
    // Tags 51 to 99 are autocomplete objects, whose text is filled in by the program. The box
    // refuses to edit them: it explains why and gives the focus back to the canvas.
    if (!selected.IsEmpty() && selected[0]->Tag() >= 51 && selected[0]->Tag() <= 99) {
        ShowMessage(MsgIcon::Information,
                    LangText[8276],
                    LangText[1004]);
        SG_Diapositiva->setFocus();
        // Set after the focus has moved, so that the box ends up in its resting colour and does
        // not look ready for typing.
        Edit_TextObjeto->setStyleSheet(QStringLiteral("background: %1;").arg(ColorValueToQColor(9803157).name()));
        return;
    }
    Edit_TextObjeto->setStyleSheet(QStringLiteral("background: white;"));
}

void TForm_Informe1::Edit_TextObjetoExit()
{
    Edit_TextObjeto->setStyleSheet(QStringLiteral("background: %1;").arg(ColorValueToQColor(9803157).name()));
}

void TForm_Informe1::Edit_TextObjetoKeyUp()
{
    const TGraphObjectList &selected = SG_Diapositiva->Graph().SelectedObjects();
    if (selected.IsEmpty())
        return;
    // An autocomplete object keeps its text (the box refused the focus).
    if (selected[0]->Tag() >= 51 && selected[0]->Tag() <= 99)
        return;
    // The text goes to the first selected object, even if several are selected.
    selected[0]->SetText(Edit_TextObjeto->toPlainText());
    // A hint that the object carried does not outlive a change of its text by hand.
    selected[0]->SetHint(QString());
    SetSlideModified(true);
}

void TForm_Informe1::Btn_EditorCoemenTecClick()
{
    // The editor gets the text box as its target, not the slide object.
    if (MainWindow())
        MainWindow()->OpenTechCommentsEditor(1, nullptr, Edit_TextObjeto);
}

// ---- Edit commands --------------------------------------------------------------

void TForm_Informe1::EditCutExecute()
{
    // The order matters: deleting first would leave nothing selected to copy. The copy stays on
    // the clipboard even if EditDeleteExecute then refuses or the user cancels.
    EditCopyExecute();
    EditDeleteExecute();
}

void TForm_Informe1::EditCopyExecute()
{
    SG_Diapositiva->Graph().CopyToClipboard(true);
}

void TForm_Informe1::EditPasteExecute()
{
    try {
        // Pasted objects may include autocomplete ones, whose text has to be filled in for this
        // report. Nothing is refreshed if the clipboard held nothing to paste.
        if (SG_Diapositiva->Graph().PasteFromClipboard())
            RefreshAutocompleteObjects();
    } catch (const std::exception &e) {
        // A failed paste is logged without a message to the user.
        WriteLog(QStringLiteral("Exception: ") + QString::fromUtf8(e.what()));
    }
}

void TForm_Informe1::EditSelectAllExecute()
{
    TDiagramGraph &g = SG_Diapositiva->Graph();
    // Bracketed so that selecting many objects counts as one update. Objects without goSelectable
    // are passed over.
    g.BeginUpdate();
    for (TGraphObject *o : g.Objects())
        if (o->Options().Has(TGraphObjectOption::goSelectable))
            ApplyObjectFormatOp(o, 1);
    g.EndUpdate();
}

void TForm_Informe1::EditBringToFrontExecute()
{
    ForEachSlideObject(4, true);
    SetSlideModified(true);
}

void TForm_Informe1::EditSendToBackExecute()
{
    // First the selection goes to the back, then the background behind it; without the second step
    // the objects would vanish behind the background.
    ForEachSlideObject(3, true);
    TDiagramGraph &g = SG_Diapositiva->Graph();
    for (TGraphObject *o : g.Objects())
        if (Tag::IsBackground(o->Tag())) {
            o->SendToBack();
            // One background object is enough. Leaving at once also keeps the loop from going on
            // over a list whose order has just changed.
            break;
        }
    SetSlideModified(true);
}

void TForm_Informe1::EditDeleteExecute()
{
    // The focus tells what the user means to delete: in the outline tree or in the text box the
    // command is not about slide objects. Window mode 3 is required as well.
    QWidget *focus = QApplication::focusWidget();
    if (WindowMode() != 3 || focus == TV_Esquema || focus == Edit_TextObjeto)
        return;
    TDiagramGraph &g = SG_Diapositiva->Graph();
    const TGraphObjectList &selected = g.SelectedObjects();
    // The verdict is reached from the whole selection, before anything is removed.
    switch (DeleteVerdictFor(selected)) {
    case SlideDeleteVerdict::Nothing:
        return;
    case SlideDeleteVerdict::ConfirmAutocomplete:
        // Autocomplete objects go after a confirmation; an answer other than Ok leaves the slide
        // as it was.
        if (ShowMessage(MsgIcon::Warning,
                        LangText[8277],
                        LangText[1002], QMessageBox::Ok | QMessageBox::Cancel)
            == QMessageBox::Ok) {
            ForEachSlideObject(0, true);
            SetSlideModified(true);
        }
        return;
    case SlideDeleteVerdict::ClipMarker:
        if (selected[0]->IsNode())
            TakeClipOffSlide(static_cast<TGraphNode *>(selected[0]));
        break;
    case SlideDeleteVerdict::DeleteAll:
        break;
    }
    ForEachSlideObject(0, true);
    SetSlideModified(true);
    // Stores the slide at once, so that the file and the preview of the timeline row lose the
    // objects too.
    StoreItemSlide();
}

void TForm_Informe1::AlignSlideSelection(int horizontal, int vertical)
{
    SG_Diapositiva->Graph().AlignSelection(horizontal, vertical);
    SetSlideModified(true);
}

void TForm_Informe1::Btn_Girar_90DClick()
{
    ForEachSlideObject(21, true);
    SetSlideModified(true);
}

void TForm_Informe1::Btn_Girar_90IClick()
{
    ForEachSlideObject(22, true);
    SetSlideModified(true);
}

void TForm_Informe1::Btn_Voltear_VClick()
{
    TDiagramGraph &g = SG_Diapositiva->Graph();
    const TGraphObjectList &selected = g.SelectedObjects();
    bool nodes = false, links = false;
    // Finds out whether the selection holds nodes, links or both. A mixed one is left alone, as
    // flipping means different things for the two.
    for (TGraphObject *o : selected) {
        nodes = nodes || o->IsNode();
        links = links || o->IsLink();
    }
    if (nodes && links)
        return;
    if (nodes) {
        // A flip exchanges the picture of one pitch node, so with several nodes selected nothing
        // happens.
        if (selected.Count() == 1)
            FlipPitchPicture(static_cast<TGraphNode *>(selected[0]));
        return;
    }
    if (links) {
        // For links a flip means reversing their direction.
        ForEachSlideObject(20, true);
        SetSlideModified(true);
    }
}

void TForm_Informe1::Btn_Voltear_HClick()
{
    ShowFeatureUnavailable();
}

// Replaces the whole option set of the selected nodes, it does not add to it. Links in the
// selection are skipped, as they have no node options.
void TForm_Informe1::SetSelectedNodeOptions(TGraphNodeOptions options)
{
    TDiagramGraph &g = SG_Diapositiva->Graph();
    g.BeginUpdate();
    for (TGraphObject *o : g.SelectedObjects())
        if (o->IsNode())
            static_cast<TGraphNode *>(o)->SetNodeOptions(options);
    g.EndUpdate();
    SetSlideModified(true);
}

void TForm_Informe1::Btn_BloqueadoClick()
{
    // With the background option alone left, the node can be neither moved nor resized.
    // PopupMenu_ObjectPopup reads a lock from exactly those missing options.
    SetSelectedNodeOptions({TGraphNodeOption::gnoShowBackground});
    // Brings the opposite button to the front, so the one on top is the one that undoes this step.
    Btn_DesBloqueado->raise();
}

void TForm_Informe1::Btn_DesBloqueadoClick()
{
    // Gives back the full set, whatever options the node had before it was locked.
    SetSelectedNodeOptions(AllGraphNodeOptions);
    Btn_Bloqueado->raise();
}

void TForm_Informe1::Btn_NoSeleccionableClick()
{
    TDiagramGraph &g = SG_Diapositiva->Graph();
    g.BeginUpdate();
    // The selection changes as each object leaves it: work on a copy.
    const QList<TGraphObject *> selected(g.SelectedObjects().begin(), g.SelectedObjects().end());
    for (TGraphObject *o : selected)
        if (o->IsNode())
            ApplyObjectFormatOp(o, 25);
    // Objects that can no longer be selected must not remain in the selection, where commands
    // would still reach them.
    g.ClearSelection();
    g.EndUpdate();
    SetSlideModified(true);
}

void TForm_Informe1::Btn_TodoSeleccionableClick()
{
    // Runs over the whole slide, not the selection: objects that were made unselectable cannot be
    // picked to be released one by one.
    ForEachSlideObject(5, false);
    SetSlideModified(true);
}

// ---- Object menu ----------------------------------------------------------------

bool TForm_Informe1::PopupMenu_ObjectPopup()
{
    // Prepares the object menu for the current selection just before it opens. The same menu is
    // used again, so what one opening hides has to be shown by the next. The first selected object
    // stands for the selection, except that a background anywhere in it switches to the background
    // items.
    TDiagramGraph &g = SG_Diapositiva->Graph();
    const TGraphObjectList &selected = g.SelectedObjects();
    if (selected.IsEmpty())
        return false;
    // These entries are not members here, so they are looked up by object name and may stay null.
    QAction *autocomplete = nullptr, *refresh = nullptr;
    for (QAction *a : PopupMenu_Object->actions()) {
        if (a->menu() && a->menu()->objectName() == QLatin1String("Autocompletarcon1"))
            autocomplete = a;
        else if (a->objectName() == QLatin1String("Actualizarautocompletado1"))
            refresh = a;
    }
    bool background = false;
    for (TGraphObject *o : selected)
        background = background || Tag::IsBackground(o->Tag());
    const QList<QAction *> editItems{Cortar1, Copiar1, Pegar1, Borrar1};
    // For a background the two background commands remain; cutting, ordering, aligning, turning
    // and locking make no sense for it.
    if (background) {
        ColordeFondo1->setVisible(true);
        ImagendeFondo1->setVisible(true);
        for (QAction *a : editItems)
            a->setVisible(false);
        for (QAction *a : {Ordenar1->menuAction(), Alineacion1->menuAction(), GirarVoltear1->menuAction(), Bloquear1,
                           Formatodeobjeto1, autocomplete, InvertirDireccion1})
            if (a)
                a->setVisible(false);
        return true;
    }
    // Takes back what an opening over the background has changed.
    ColordeFondo1->setVisible(false);
    ImagendeFondo1->setVisible(false);
    for (QAction *a : editItems)
        a->setVisible(true);
    for (QAction *a : {Ordenar1->menuAction(), Alineacion1->menuAction(), GirarVoltear1->menuAction(), Bloquear1})
        a->setVisible(true);
    TGraphObject *first = selected[0];
    const int tag = first->Tag();
    if (autocomplete) {
        // Removes the ticks of the previous object. The search goes into the submenus too, where
        // the nested items were ticked.
        for (QAction *a : autocomplete->menu()->findChildren<QAction *>())
            a->setCheckable(false);
        autocomplete->setVisible(true);
        autocomplete->setEnabled(true);
        // The lit glyph shows that the object already is an autocomplete one.
        autocomplete->setIcon(QIcon(ImageList_Btn.Get(tag >= 51 && tag <= 99 ? 33 : 32)));
    }
    Formatodeobjeto1->setVisible(!(PanelBotonesDiapo->property("Tag").toInt() == 1
                                   && Btn_FormatoDlg->property("Tag").toInt() == 1));
    // Aligning needs a second object to align to; distributing needs a third one between two
    // others.
    Alineacion1->setEnabled(selected.Count() > 1);
    DistribuirH1->setEnabled(selected.Count() > 2);
    DistribuirV1->setEnabled(selected.Count() > 2);
    const bool pitch = tag >= 201 && tag <= 299;
    GirarVoltear1->setEnabled(pitch);
    // A pitch picture holds no text to be completed.
    if (pitch && autocomplete)
        autocomplete->setEnabled(false);
    // The lock item.
    const auto *node = first->IsNode() ? static_cast<const TGraphNode *>(first) : nullptr;
    // A link has no node options and counts as movable and resizable, so the menu offers to lock
    // it like a free node.
    const bool movable = !node || node->NodeOptions().Has(TGraphNodeOption::gnoMovable);
    const bool resizable = !node || node->NodeOptions().Has(TGraphNodeOption::gnoResizable);
    // True means that the object is free and the item offers to lock it. For a clip marker being
    // movable is enough, since it need not be resizable.
    const bool lockable = movable && (resizable || tag == Tag::ClipMarker);
    Bloquear1->setText(lockable ? LangText[8270] : LangText[8271]);
    Bloquear1->setIcon(QIcon(ImageList_Btn.Get(lockable ? 0 : 1)));
    // Bloquear1's handler reads this Tag to choose between locking and unlocking.
    Bloquear1->setProperty("Tag", lockable ? 0 : 1);
    // A locked object can be neither cut, copied, pasted over nor deleted from the menu, and the
    // two lines below hide ordering and alignment.
    for (QAction *a : editItems)
        a->setEnabled(lockable);
    Ordenar1->menuAction()->setVisible(lockable);
    Alineacion1->menuAction()->setVisible(lockable);
    // The autocomplete tick of a single object.
    if (selected.Count() == 1 && autocomplete) {
        // Maps a tag to the entries to tick. Tag 73 ticks the submenu with text 8280 and, inside
        // it, the items with texts 8418 and 2519. Tag 75 has no submenu and ticks the item with
        // text 8282 directly.
        const struct {
            int from, to;
            int menu, item; // language texts of the submenu and its item, 0 for none
        } ticks[] = {
            {51, 51, 8278, 0}, {53, 53, 8278, 0},
            {52, 52, 8279, 0}, {54, 54, 8279, 0},
            {61, 61, 8280, 0}, {63, 63, 8280, 0},
            {62, 62, 8281, 0}, {64, 64, 8281, 0},
            {69, 72, 2504, 0}, {73, 73, 8280, 2519},
            {74, 74, 8281, 2519}, {75, 75, 0, 8282},
            {81, 81, 0, 8283}, {82, 82, 0, 8284},
        };
        QMenu *fill = autocomplete->menu();
        auto tick = [](QAction *a) {
            a->setCheckable(true);
            a->setChecked(true);
        };
        for (const auto &t : ticks) {
            if (tag < t.from || tag > t.to)
                continue;
            for (QAction *a : fill->actions()) {
                // Entries are matched by caption, so the menu must have been built from the same
                // language texts as this table.
                if (t.menu && a->menu() && a->text() == LangText[t.menu]) {
                    tick(a);
                    if (t.item)
                        for (QAction *b : a->menu()->actions())
                            if (b->text() == LangText[8418] || b->text() == LangText[t.item])
                                tick(b);
                } else if (!t.menu && a->text() == LangText[t.item]) {
                    tick(a);
                }
            }
        }
    }
    // Comes last on purpose: it hides items that the general part above has just made visible.
    if (tag == Tag::ClipMarker) {
        for (QAction *a : {Cortar1, Copiar1, Pegar1, GirarVoltear1->menuAction(), Formatodeobjeto1, autocomplete, refresh})
            if (a)
                a->setVisible(false);
    }
    return true;
}

void TForm_Informe1::Formatodeobjeto1Click()
{
    SetFormatPanelExpanded(1);
}

// ---- Export ------------------------------------------------------------------------

void TForm_Informe1::Btn_GuardarComoDiapoClick()
{
    // The order of the dialog's filters decides the format: 2 is JPEG and 3 a metafile, while 1
    // and other values save a bitmap.
    SaveAsDlg_Informe->Filter = PictureSaveFilter(LangText[8139], LangText[8140]);
    SaveAsDlg_Informe->DefaultExt = QStringLiteral("bmp");
    // The dialog object is reused, so the name from the last export is removed.
    SaveAsDlg_Informe->FileName.clear();
    SaveAsDlg_Informe->InitialDir = CurrentReportFolder;
    if (!SaveAsDlg_Informe->Execute(this))
        return;
    TDiagramGraph &g = SG_Diapositiva->Graph();
    const int filter = SaveAsDlg_Informe->FilterIndex;
    // The path is worked out from the typed name and the chosen filter, so that both fit together.
    const QString name = SlideExportPath(SaveAsDlg_Informe->FileName, filter);
    switch (filter) {
    case 2: {
        QString error;
        // JPEG export reports a failure by its return value and the error text, the other two by
        // an exception; the user sees the same message either way.
        if (!ExportSlideAsJpeg(g, name, &error)) {
            ShowMessage(MsgIcon::Warning,
                        LangText[8285],
                        LangText[1006]);
            WriteLog(QStringLiteral("Exception: GUAR3636 ") + error);
        }
        break;
    }
    case 3:
    case 1:
    default:
        // A failed write of either keeps no file; the user is told in the
        // chosen language, the system's reason goes to the log.
        try {
            if (filter == 3)
                g.SaveAsMetafile(name);
            else
                g.SaveAsBitmap(name);
        } catch (const std::exception &e) {
            ShowMessage(MsgIcon::Warning, LangText[8285], LangText[1006]);
            WriteLog(QStringLiteral("Exception: GUAR3636 ") + QString::fromUtf8(e.what()));
        }
        break;
    }
}

// ---- The design panel's width ---------------------------------------------------

void TForm_Informe1::Panel2_DisenioDiapoDblClick()
{
    // A toggle: Tag 0 means normal width, and so does a Tag that was not set yet.
    SetDesignWide(Panel2_DisenioDiapo->property("Tag").toInt() == 0);
}

void TForm_Informe1::Btn_MaxVentanaClick()
{
    Panel2_DisenioDiapoDblClick();
}

// Widens the panel over the outline tree or puts it back beside it, then fits everything that
// depends on its width. The order counts: stacking and position first, then the size, then header,
// timeline and slide.
void TForm_Informe1::SetDesignWide(bool wide)
{
    std::optional<RedrawLockGuard> lock;
    // Held until the function returns, so the steps in between are not drawn on the screen.
    lock.emplace(RedrawLockOwner(), 29, this);
    HideInsertPalettes();
    // Set early, as the Tag is the record of the state that the toggle and the hover glyphs read.
    Panel2_DisenioDiapo->setProperty("Tag", wide ? 1 : 0);
    if (wide) {
        // Raised one after the other, so the last one ends up on top: the design panel covers the
        // tree, and the timeline lies over the design panel.
        for (QWidget *w : {static_cast<QWidget *>(Panel_EsquemaTV), static_cast<QWidget *>(Panel_INFORMES),
                           static_cast<QWidget *>(FlatPanel_Informes_Tecnicos), static_cast<QWidget *>(Panel_DisenioDiapo),
                           static_cast<QWidget *>(Panel_TimeLine), static_cast<QWidget *>(Panel_Videos_Playlist)})
            w->raise();
        // The panel takes over the tree's left edge; its width follows further down.
        Panel_DisenioDiapo->move(Panel_EsquemaTV->x(), Panel_DisenioDiapo->y());
        Btn_MaxVentana->setIcon(QIcon(ImageList_Btn.Get(16)));
        Btn_MaximizarClip->setIcon(QIcon(ImageList_Btn.Get(16)));
        Btn_MaxVentana->setToolTip(LangText[8247]);
        Btn_MaximizarClip->setToolTip(LangText[8249]);
        if (ReportKind == 1)
            Panel_Videos_Playlist->raise();
        // The general-data page reaches down over the timeline's place.
        if (Panel_DatosGenerales->isVisibleTo(Panel_DisenioDiapo))
            Panel_DisenioDiapo->raise();
        BtnExpandir_Menu->setIcon(QIcon(Glyph(QStringLiteral("go-previous"), QSize(9, 9), Qt::white)));
        BtnExpandir_Menu->setToolTip(LangText[8202]);
    } else {
        // The background goes back behind every area, as the window keeps it;
        // left in front it would cover the mode bar.
        Panel_INFORMES->lower();
        Panel_EsquemaTV->raise();
        // Back to the right of the tree, one pixel over its edge so that the borders coincide.
        Panel_DisenioDiapo->move(Panel_EsquemaTV->x() + Panel_EsquemaTV->width() - 1, Panel_DisenioDiapo->y());
        Btn_MaxVentana->setIcon(QIcon(ImageList_Btn.Get(66)));
        Btn_MaximizarClip->setIcon(QIcon(ImageList_Btn.Get(66)));
        Btn_MaxVentana->setToolTip(LangText[8246]);
        Btn_MaximizarClip->setToolTip(LangText[8248]);
        BtnExpandir_Menu->setIcon(QIcon(Glyph(QStringLiteral("go-next"), QSize(9, 9), Qt::white)));
        BtnExpandir_Menu->setToolTip(LangText[8201]);
    }
    // The panel reaches to the window's right side, less a margin equal to the menu panel's x. In
    // a window of 1200 with that x at 4 and the panel at 300, the width is 896 and the panel ends
    // at 1196.
    Panel_DisenioDiapo->resize(width() - Panel_DisenioDiapo->x() - Panel_Menu_Informe->x(), Panel_DisenioDiapo->height());
    // Its header and tool bars follow the new width.
    Panel_DisenioDiapoResize();
    // The timeline takes the x and the width of the panel above it, hence after the resize.
    Panel_TimeLine->setGeometry(Panel_DisenioDiapo->x(), Panel_TimeLine->y(), Panel_DisenioDiapo->width(),
                                Panel_TimeLine->height());
    // The mode's own layout back: in general data the page lies over the timeline raised for the wide panel.
    if (!wide)
        ArrangeReportPanels(WindowMode());
    FlatPanel_Informes_Tecnicos->raise();
    // Last, because the slide is fitted to the size that the panel has in the end.
    FitSlideToPanel();
}

// ---- Other handlers of the window ----------------------------------------------

void TForm_Informe1::TV_EsquemaDblClick()
{
    // A double click on the empty part of the tree with nothing selected opens nothing.
    if (TV_Esquema->Selected())
        Btn_Informe_Diapo2Click();
}

void TForm_Informe1::Panel2_VideosInformeClick()
{
    DrawPresentationTimeline();
}
