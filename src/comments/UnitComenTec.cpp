/*
 * Runs the dialog in which technical comments are kept as two editable trees, categories and
 * comments, with a third panel for composing text when the dialog is in insert mode. The
 * constructor builds the widgets first and then hands the two trees' item lists to a catalogue
 * object, whose signals drive the modified flags and the marking of used comments. User input
 * arrives two ways: button clicks go to slots, while hovering, panel-edge dragging and category
 * dragging come through one event filter. Panel positions are computed here by hand, so a change
 * of mode, strip or edge must end in the layout methods. Saving is triggered by a timer, by the
 * pointer reaching certain buttons, by closing and by the end of the session.
 */
#include "comments/UnitComenTec.h"
#include "comments/UnitComenTecParts.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "comments/ComenTecPanelFile.h"
#include "platform/ClickLabel.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/SessionKeepers.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "widgets/Glyphs.h"
#include "widgets/PictureControls.h"
#include "widgets/TextFilters.h"
#include "widgets/WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace ComenTecParts;
using namespace ComenTec;

// The current window, for code outside the class. The constructor sets it and the destructor
// clears it, so it is null while no such window exists.
TForm_ComenTec *Form_ComenTec = nullptr;

namespace {

// Size of the area below the title bar; the window's full height is kTitleHeight more than this.
constexpr int kClientWidth = 900;
constexpr int kClientHeight = 600;
constexpr int kStripWidth = 440;
constexpr int kStripHeight = 52;
constexpr int kButton = 24;
constexpr int kAcceptWidth = 110;
constexpr int kAcceptHeight = 32;
// A save attempt every 151 ticks of 200 ms (about 30 s).
constexpr int kTicksPerSave = 150;

// Turns a colour into style sheet text, so QColor(70, 70, 70) becomes "rgb(70,70,70)". The alpha
// channel is dropped.
QString Rgb(const QColor &c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The buttons get no picture here. SetGlyphs gives one to those listed in HoverGlyphOf, and a
// button outside that table needs its icon or text set by its own code.
QToolButton *MakeBarButton(QWidget *parent, const char *name, const QString &hint)
{
    auto *b = MakeNamed<QToolButton>(parent, name);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setIconSize(QSize(16, 16));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}

QLabel *MakePanelTitle(QWidget *parent, const char *name, const QString &text)
{
    auto *l = MakeNamed<QLabel>(parent, name);
    l->setText(text);
    l->setIndent(6);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A glyph of one of the main window's lists (blank without a main window).
QIcon ListGlyph(const ImageList SharedPictures::*list, int index)
{
    return QIcon((Pictures().*list).Get(index));
}

} // namespace

TForm_ComenTec::TForm_ComenTec(QWidget *parent)
    : DimmedDialog(parent)
{
    // Set before anything is built, so that code run during the construction can already reach the
    // window through the global pointer.
    Form_ComenTec = this;
    setObjectName(QStringLiteral("Form_ComenTec"));
    // The visible title is the PanelPpal_ComenTec label, whose text SetComenTecMode chooses.
    setWindowTitle(QString());
    setStyleSheet(QStringLiteral("TForm_ComenTec{background:#f0f0f0;}"));
    OpenDialog_ComenTec = new FileDialog(DialogKind::OpenFile, QStringLiteral("OpenDialog_ComenTec"), this);
    SaveDialog_ComenTec = new FileDialog(DialogKind::SaveFile, QStringLiteral("SaveDialog_ComenTec"), this);
    // The widgets must exist before the catalogue, which is constructed on the item lists of the
    // two trees.
    BuildWindow();
    // Building installs event filters on widgets while others are still missing, and eventFilter
    // compares against members and reads through them. Filtering is therefore switched on once
    // BuildWindow has returned.
    m_filtering = true;
    Catalogue = new ComenTecCatalogue(TV_Categorias->Items(), TV_ComentariosT->Items(), this);
    connect(Catalogue, &ComenTecCatalogue::ModifiedChanged, this, &TForm_ComenTec::ModifiedChanged);
    connect(Catalogue, &ComenTecCatalogue::CommentTreeBuilt, this, &TForm_ComenTec::MarkUsedComments);
    // Called once by hand because the catalogue was built before the signal was connected; this
    // brings the two hidden flag buttons into line with its starting state.
    ModifiedChanged();
    // A failure while fetching pictures is logged and the window opens without them, since the
    // buttons work without an icon.
    try {
        SetGlyphs();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: OFCT8920 ") + QString::fromLocal8Bit(e.what()));
    }
    FillTreeImages();
    // Needs the catalogue and the finished widgets: it writes Catalogue->InsertMode and does the
    // first layout.
    SetComenTecMode(0);
    // The session ending with the window open keeps the catalogue as its
    // "Aceptar" does; a save that fails leaves it as stored.
    KeepAtSessionEnd(this, [this] {
        // True reports that nothing is left to save. After the attempt below the flags are read
        // again, because the click handler's outcome is judged here by whether the changes are
        // gone.
        if (!Catalogue->PanelModified() && !Catalogue->CommentsModified())
            return true;
        BitBtnAceptarComTecClick();
        return !Catalogue->PanelModified() && !Catalogue->CommentsModified();
    });
}

TForm_ComenTec::~TForm_ComenTec()
{
    // Events can still reach the filter while the window is being taken down; from here on it
    // returns at once and touches no member.
    m_filtering = false;
    // The controls go after this destructor: none may still call the window.
    DetachWindowHooks(this);
    // Another window may have been created since and taken the pointer over; in that case it stays
    // as it is.
    if (Form_ComenTec == this)
        Form_ComenTec = nullptr;
}

bool TForm_ComenTec::PanelModified() const
{
    // The modified flags live in the enabled state of two hidden buttons, which ModifiedChanged
    // copies from the catalogue. Code in this class that needs the current truth asks the
    // catalogue itself.
    return Btn_GuardarCategorias->isEnabled();
}

bool TForm_ComenTec::CommentsModified() const
{
    return Btn_GuardarComentariosT->isEnabled();
}

void TForm_ComenTec::ModifiedChanged()
{
    // Enabling works on hidden buttons too, so they can serve as flags without being shown. A new
    // way of changing the catalogue must raise ModifiedChanged there, or these go stale.
    Btn_GuardarCategorias->setEnabled(Catalogue->PanelModified());
    Btn_GuardarComentariosT->setEnabled(Catalogue->CommentsModified());
}

// ---------------------------------------------------------------- building

void TForm_ComenTec::BuildWindow()
{
    PanelPpal_ComenTec = MakeNamed<QLabel>(this, "PanelPpal_ComenTec");
    PanelPpal_ComenTec->setAlignment(Qt::AlignCenter);
    QFont tf = PanelPpal_ComenTec->font();
    tf.setBold(true);
    tf.setPointSize(tf.pointSize() + 2);
    PanelPpal_ComenTec->setFont(tf);
    PanelPpal_ComenTec->setStyleSheet(QStringLiteral("background:%1; color:white;").arg(Rgb(QColor(70, 70, 70))));
    Image1 = MakeNamed<QLabel>(PanelPpal_ComenTec, "Image1");

    Panel_ComenTec = MakeNamed<QFrame>(this, "Panel_ComenTec");
    // The content starts right under the title label, and children of Panel_ComenTec use
    // coordinates that begin at its own top left corner.
    Panel_ComenTec->setGeometry(0, kTitleHeight, kClientWidth, kClientHeight);

    Timer4 = MakeNamed<QTimer>(this, "Timer4");
    // Five ticks a second drive the busy indicator; the same timer counts up to the next save. It
    // is started in showEvent, not here.
    Timer4->setInterval(200);
    connect(Timer4, &QTimer::timeout, this, &TForm_ComenTec::Timer4Timer);

    // These four create the trees, the name field and the memo that the rest of this method
    // attaches actions and filters to, so they have to run first.
    BuildFileStrip();
    BuildCategoryPanel();
    BuildCommentPanel();
    BuildInsertPanel();

    BitBtnAceptarComTec = MakeNamed<QPushButton>(Panel_ComenTec, "BitBtnAceptarComTec");
    BitBtnAceptarComTec->setText(LangText[2000]);
    BitBtn_AyudaComTec = MakeNamed<QPushButton>(Panel_ComenTec, "BitBtn_AyudaComTec");
    BitBtn_AyudaComTec->setText(LangText[2004]);
    for (QPushButton *b : {BitBtnAceptarComTec, BitBtn_AyudaComTec}) {
        b->setIconSize(QSize(21, 21));
        // In a dialog a push button is an auto-default one, which Enter would press. Switched off,
        // Enter in the name field or in a tree does not trigger them.
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    connect(BitBtnAceptarComTec, &QPushButton::clicked, this, &TForm_ComenTec::BitBtnAceptarComTecClick);

    // Hidden buttons: the save of the open panel and the two modified flags.
    Btn_SaveComenT = MakeNamed<QPushButton>(this, "Btn_SaveComenT");
    Btn_SaveComenT->setToolTip(LangText[9680]);
    Btn_SaveComenT->hide();
    connect(Btn_SaveComenT, &QPushButton::clicked, this, &TForm_ComenTec::Btn_SaveComenTClick);
    Btn_GuardarCategorias = MakeNamed<QPushButton>(this, "Btn_GuardarCategorias");
    Btn_GuardarCategorias->hide();
    Btn_GuardarComentariosT = MakeNamed<QPushButton>(this, "Btn_GuardarComentariosT");
    Btn_GuardarComentariosT->hide();

    // One delete action serves both trees. With the widget-and-children context the Delete key
    // works when the focus is in a tree or in something inside it, and stays free for the memo and
    // the name field.
    EditDelete = new QAction(this);
    EditDelete->setObjectName(QStringLiteral("EditDelete"));
    EditDelete->setShortcut(QKeySequence::Delete);
    EditDelete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(EditDelete, &QAction::triggered, this, &TForm_ComenTec::EditDeleteExecute);
    TV_Categorias->addAction(EditDelete);
    TV_ComentariosT->addAction(EditDelete);

    Salir_NuevoArchivo = new QAction(this);
    Salir_NuevoArchivo->setObjectName(QStringLiteral("Salir_NuevoArchivo"));
    Salir_NuevoArchivo->setShortcut(Qt::Key_Escape);
    // Escape leaves the name field only while that field itself has the focus; elsewhere the key
    // keeps its usual meaning for a dialog.
    Salir_NuevoArchivo->setShortcutContext(Qt::WidgetShortcut);
    Edit_NuevaFile_ComenTec->addAction(Salir_NuevoArchivo);
    connect(Salir_NuevoArchivo, &QAction::triggered, this, &TForm_ComenTec::Salir_NuevoArchivoExecute);

    // Finds the tool buttons that exist at this moment. One created later gets no hover handling
    // unless its creator installs the filter as well.
    for (QToolButton *b : findChildren<QToolButton *>())
        b->installEventFilter(this);
    // Both the trees and their viewports are listed, because a scroll area gets its mouse events
    // on the viewport but its focus events on itself. Tracking makes moves arrive with no button
    // held, which the cursor at the comment panel's edge depends on.
    for (QWidget *w : {static_cast<QWidget *>(Panel_Categorias), static_cast<QWidget *>(Panel_ComentariosT),
                       static_cast<QWidget *>(Panel_TextoInsertar), static_cast<QWidget *>(Panel2_Categorias),
                       static_cast<QWidget *>(Panel2_ComentariosT), static_cast<QWidget *>(Panel2_TextoInsertar),
                       TV_Categorias->viewport(), TV_ComentariosT->viewport(), static_cast<QWidget *>(TV_Categorias),
                       static_cast<QWidget *>(TV_ComentariosT), static_cast<QWidget *>(FCB_File_ComenTec),
                       static_cast<QWidget *>(Edit_NuevaFile_ComenTec), static_cast<QWidget *>(Memo_ComentariosTecnicos)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    Panel_ComentariosT->setMouseTracking(true);
    // 900 pixels wide and kTitleHeight + 600 high. The layout code relies on the panel sizes
    // staying put except where the user drags an edge.
    setFixedSize(kClientWidth, kTitleHeight + kClientHeight);
}

void TForm_ComenTec::BuildFileStrip()
{
    Btn_EditorComTec = MakeNamed<QToolButton>(Panel_ComenTec, "Btn_EditorComTec");
    Btn_EditorComTec->setAutoRaise(true);
    Btn_EditorComTec->setIconSize(QSize(40, 40));
    Btn_EditorComTec->setFocusPolicy(Qt::NoFocus);
    Btn_EditorComTec->resize(kStripHeight, kStripHeight);

    Btn_MostrarOcultarPanel = MakeNamed<QToolButton>(Panel_ComenTec, "Btn_MostrarOcultarPanel");
    Btn_MostrarOcultarPanel->setAutoRaise(true);
    // The tag is the state of the strip: 1 shown, 0 covered. LayoutPanels takes the panels' top
    // from it and HoverGlyphOf the button's pictures.
    SetTag(Btn_MostrarOcultarPanel, 1);
    Btn_MostrarOcultarPanel->resize(kButton, kButton);
    connect(Btn_MostrarOcultarPanel, &QToolButton::clicked, this, &TForm_ComenTec::Btn_MostrarOcultarPanelClick);

    MiniPanel_FileComenTec = MakeFlatPanel(Panel_ComenTec, "MiniPanel_FileComenTec");
    MiniPanel_FileComenTec->resize(kStripWidth, kStripHeight);
    MiniPanel2_FileComenTec = MakePanelTitle(MiniPanel_FileComenTec, "MiniPanel2_FileComenTec",
                                             LangText[9681]);
    MiniPanel2_FileComenTec->setGeometry(1, 1, kStripWidth - 2, 20);
    // The colour every active title takes (the user strip's title colour).
    MiniPanel2_Usuario = MakeNamed<QLabel>(MiniPanel_FileComenTec, "MiniPanel2_Usuario");
    MiniPanel2_Usuario->hide();
    MiniPanel2_Usuario->setStyleSheet(QStringLiteral("background:%1;").arg(Rgb(kActiveTitle)));
    MiniPanel2_FileComenTec->setStyleSheet(QStringLiteral("background:%1;").arg(Rgb(kActiveTitle)));

    // Leaves room for four buttons with a gap of 2 after each: 440 - 8 - 4 * 26 = 328 pixels for
    // the field.
    const int fieldW = kStripWidth - 8 - 4 * (kButton + 2);
    const QRect field(4, 24, fieldW, kButton);
    // The label, the combo and the name edit lie on the same rectangle and take turns: the label
    // shows the open panel's name, the combo lets the user choose, the edit takes a new name. Code
    // showing one has to hide the others.
    Label_MiniPanel_FileComenT = MakeNamed<ClickLabel>(MiniPanel_FileComenTec, "Label_MiniPanel_FileComenT");
    Label_MiniPanel_FileComenT->setGeometry(field);
    QFont lf = Label_MiniPanel_FileComenT->font();
    lf.setBold(true);
    Label_MiniPanel_FileComenT->setFont(lf);
    Label_MiniPanel_FileComenT->setCursor(Qt::PointingHandCursor);
    Label_MiniPanel_FileComenT->hide();
    connect(Label_MiniPanel_FileComenT, &ClickLabel::clicked, this, &TForm_ComenTec::Label_MiniPanel_FileComenTClick);

    FCB_File_ComenTec = MakeNamed<QComboBox>(MiniPanel_FileComenTec, "FCB_File_ComenTec");
    FCB_File_ComenTec->setGeometry(field);
    // A choice from the list only: the text is set by the window, never typed.
    FCB_File_ComenTec->setEditable(true);
    // An editable combo is used so that its text can be set freely; the inner line edit is
    // read-only and its keys are filtered as well.
    FCB_File_ComenTec->lineEdit()->setReadOnly(true);
    FCB_File_ComenTec->setInsertPolicy(QComboBox::NoInsert);
    FCB_File_ComenTec->setStyleSheet(QStringLiteral("QComboBox{background:%1;}").arg(Rgb(kFieldIdle)));
    // Key presses go to the inner line edit rather than to the combo, so it needs the filter of
    // its own.
    FCB_File_ComenTec->lineEdit()->installEventFilter(this);
    // textActivated is sent for a choice made by the user, not when code changes the current text,
    // so filling the list or showing a name does not load a panel.
    connect(FCB_File_ComenTec, &QComboBox::textActivated, this, [this] { FCB_File_ComenTecChange(); });

    Edit_NuevaFile_ComenTec = MakeNamed<QLineEdit>(MiniPanel_FileComenTec, "Edit_NuevaFile_ComenTec");
    Edit_NuevaFile_ComenTec->setGeometry(field.adjusted(1, 1, -1, -1));
    Edit_NuevaFile_ComenTec->setStyleSheet(
        QStringLiteral("QLineEdit{border:1px solid %1;} QLineEdit:focus{border:1px solid white;}").arg(Rgb(kFieldIdle)));
    Edit_NuevaFile_ComenTec->hide();
    // The name is the panel file's name: what a file name cannot hold is
    // refused with that reason, however it comes in, never left out quietly.
    FilterTyping(Edit_NuevaFile_ComenTec, NameOfAFile(QStringLiteral("/\\:*?\u00bf\"<>|")));
    connect(Edit_NuevaFile_ComenTec, &QLineEdit::returnPressed, this, &TForm_ComenTec::Edit_NuevaFile_ComenTecKeyPress);

    // QRect::right() is the last pixel inside, here 4 + 328 - 1 = 331. The buttons then start at
    // 335, 361, 387 and 413, and the last one ends at 436, inside the strip's 440.
    int x = field.right() + 4;
    auto addButton = [&](QToolButton **b, const char *name, const QString &hint) {
        *b = MakeBarButton(MiniPanel_FileComenTec, name, hint);
        (*b)->setGeometry(x, field.top(), kButton, kButton);
        // x is captured by reference, so the order of the calls below is the order on screen from
        // left to right.
        x += kButton + 2;
    };
    addButton(&Btn_NewFileComenT, "Btn_NewFileComenT", LangText[9682]);
    addButton(&Btn_BorrarFileComenT, "Btn_BorrarFileComenT", LangText[9683]);
    addButton(&Btn_SaveAsComenT, "Btn_SaveAsComenT", LangText[9684]);
    addButton(&BtnRecuperarComenTec, "BtnRecuperarComenTec", LangText[9677]);
    connect(Btn_NewFileComenT, &QToolButton::clicked, this, &TForm_ComenTec::Btn_NewFileComenTClick);
    connect(Btn_BorrarFileComenT, &QToolButton::clicked, this, &TForm_ComenTec::Btn_BorrarFileComenTClick);
    connect(Btn_SaveAsComenT, &QToolButton::clicked, this, &TForm_ComenTec::Btn_SaveAsComenTClick);
    connect(BtnRecuperarComenTec, &QToolButton::clicked, this, &TForm_ComenTec::BtnRecuperarComenTecClick);
}

void TForm_ComenTec::BuildCategoryPanel()
{
    Panel_Categorias = MakeFlatPanel(Panel_ComenTec, "Panel_Categorias");
    Panel2_Categorias = MakePanelTitle(Panel_Categorias, "Panel2_Categorias", LangText[9685]);
    // The title bars double as drag handles: this one moves the edge between the two tree panels,
    // and the cursor says so.
    Panel2_Categorias->setCursor(Qt::SizeHorCursor);
    PanelBotonesCategorias = MakeNamed<QFrame>(Panel_Categorias, "PanelBotonesCategorias");
    PanelBotonesCategorias->setStyleSheet(QStringLiteral("QFrame#PanelBotonesCategorias{background:white;}"));
    // The bar is shown by SetActivePanel while its panel is the active one.
    PanelBotonesCategorias->hide();
    BtnNuevaCategoria = MakeBarButton(PanelBotonesCategorias, "BtnNuevaCategoria", LangText[9686]);
    Btn_NuevaSubCategoria = MakeBarButton(PanelBotonesCategorias, "Btn_NuevaSubCategoria", LangText[9687]);
    BtnContraer = MakeBarButton(PanelBotonesCategorias, "BtnContraer", LangText[8202]);
    BtnNoContraer = MakeBarButton(PanelBotonesCategorias, "BtnNoContraer", LangText[8815]);
    Btn_ColorCategorias = MakeBarButton(PanelBotonesCategorias, "Btn_ColorCategorias", LangText[9688]);
    // BtnContraer and BtnNoContraer are laid on the same spot, so the one on top is the one that
    // can be clicked. The window starts with collapsing on offer.
    BtnContraer->raise();
    connect(BtnNuevaCategoria, &QToolButton::clicked, this, &TForm_ComenTec::BtnNuevaCategoriaClick);
    connect(Btn_NuevaSubCategoria, &QToolButton::clicked, this, &TForm_ComenTec::Btn_NuevaSubCategoriaClick);
    connect(BtnContraer, &QToolButton::clicked, this, &TForm_ComenTec::BtnContraerClick);
    connect(BtnNoContraer, &QToolButton::clicked, this, &TForm_ComenTec::BtnNoContraerClick);
    connect(Btn_ColorCategorias, &QToolButton::clicked, this, &TForm_ComenTec::Btn_ColorCategoriasClick);

    // The menu entries call the same slots as the bar buttons, so a change to a slot changes both
    // ways in.
    TV_Categorias = MakeTree(Panel_Categorias, "TV_Categorias", &PopupMenu_Categorias, "PopupMenu_Categorias",
                             {{LangText[9686], [this] { BtnNuevaCategoriaClick(); }},
                              {LangText[9687], [this] { Btn_NuevaSubCategoriaClick(); }},
                              {LangText[9688], [this] { Btn_ColorCategoriasClick(); }}});
    // The text comes by reference, which lets the handler change what the tree goes on to use.
    TV_Categorias->OnEdited = [this](RichTreeNode *node, QString &text) { CategoryEdited(node, text); };
    connect(TV_Categorias, &TrcTreeView::NodeSelected, this, &TForm_ComenTec::TV_CategoriasChange);
}

// Builds a tree and its context menu together. The menu is returned through the pointer, is owned
// by the window, and gets the caller's entries first, then a separator and the delete entry common
// to both trees.
TrcTreeView *TForm_ComenTec::MakeTree(QWidget *panel, const char *name, QMenu **menu, const char *menuName,
                                      const QVector<QPair<QString, std::function<void()>>> &entries)
{
    auto *tree = MakeNamed<TrcTreeView>(panel, name);
    tree->setFrameShape(QFrame::NoFrame);
    // Makes the node labels editable in place; the finished text reaches the window through
    // OnEdited, which the caller sets.
    tree->SetReadOnly(false);
    // A name is a field of its record: the record's separator is refused.
    FilterTyping(tree, Separators(QStringLiteral(";")));
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    *menu = new QMenu(this);
    (*menu)->setObjectName(QLatin1String(menuName));
    for (const auto &entry : entries)
        (*menu)->addAction(entry.first, this, entry.second);
    (*menu)->addSeparator();
    (*menu)->addAction(LangText[737], this, [this, tree] {
        // The delete slot takes no argument saying which tree is meant, so the focus is put on the
        // tree whose menu was used before it runs.
        tree->setFocus();
        EditDeleteExecute();
    });
    // A plain copy of the pointer for the lambda, which runs long after this call and so must not
    // depend on the parameter.
    QMenu *popup = *menu;
    connect(tree, &QWidget::customContextMenuRequested, this,
            [this, tree, popup](const QPoint &pos) { ShowTreeMenu(tree, popup, pos); });
    return tree;
}

void TForm_ComenTec::BuildCommentPanel()
{
    Panel_ComentariosT = MakeFlatPanel(Panel_ComenTec, "Panel_ComentariosT");
    Panel2_ComentariosT = MakePanelTitle(Panel_ComentariosT, "Panel2_ComentariosT",
                                         LangText[9689]);
    Panel2_ComentariosT->setCursor(Qt::SizeHorCursor);
    PanelBotonesComenT = MakeNamed<QFrame>(Panel_ComentariosT, "PanelBotonesComenT");
    PanelBotonesComenT->setStyleSheet(QStringLiteral("QFrame#PanelBotonesComenT{background:white;}"));
    PanelBotonesComenT->hide();
    BtnNuevoComentarioT = MakeBarButton(PanelBotonesComenT, "BtnNuevoComentarioT", LangText[9690]);
    BtnNuevoSubComentarioT = MakeBarButton(PanelBotonesComenT, "BtnNuevoSubComentarioT", LangText[9691]);
    Btn_ContraerComenT = MakeBarButton(PanelBotonesComenT, "Btn_ContraerComenT", LangText[8202]);
    Btn_NoContraerComenT = MakeBarButton(PanelBotonesComenT, "Btn_NoContraerComenT", LangText[8815]);
    Btn_ColorComenTec = MakeBarButton(PanelBotonesComenT, "Btn_ColorComenTec", LangText[9688]);
    Btn_Font_Negrita = MakeBarButton(PanelBotonesComenT, "Btn_Font_Negrita", LangText[9692]);
    // Same arrangement as in the category bar: two buttons on one spot, with the collapse button
    // on top at the start.
    Btn_ContraerComenT->raise();
    connect(BtnNuevoComentarioT, &QToolButton::clicked, this, &TForm_ComenTec::BtnNuevoComentarioTClick);
    connect(BtnNuevoSubComentarioT, &QToolButton::clicked, this, &TForm_ComenTec::BtnNuevoSubComentarioTClick);
    connect(Btn_ContraerComenT, &QToolButton::clicked, this, &TForm_ComenTec::Btn_ContraerComenTClick);
    connect(Btn_NoContraerComenT, &QToolButton::clicked, this, &TForm_ComenTec::Btn_NoContraerComenTClick);
    connect(Btn_ColorComenTec, &QToolButton::clicked, this, &TForm_ComenTec::Btn_ColorComenTecClick);
    connect(Btn_Font_Negrita, &QToolButton::clicked, this, &TForm_ComenTec::Btn_Font_NegritaClick);

    // The icon palette is a child of the panel, not of the button bar, because when open it
    // reaches down over the tree. Its buttons are made by BuildIconPalette.
    Panel_Iconos_ComenT = MakeNamed<QFrame>(Panel_ComentariosT, "Panel_Iconos_ComenT");
    Panel_Iconos_ComenT->setStyleSheet(QStringLiteral("QFrame#Panel_Iconos_ComenT{background:white;}"));
    Panel_Iconos_ComenT->setFocusPolicy(Qt::StrongFocus);
    Panel_Iconos_ComenT->hide();
    Btn_MasIconos = MakeBarButton(Panel_ComentariosT, "Btn_MasIconos", LangText[9693]);
    Btn_MenosIconos = MakeBarButton(Panel_ComentariosT, "Btn_MenosIconos", LangText[9694]);
    // These two use a character instead of a picture, so they have no entry in HoverGlyphOf and
    // keep their look under the pointer.
    Btn_MasIconos->setText(QStringLiteral("▾"));
    Btn_MenosIconos->setText(QStringLiteral("▴"));
    Btn_MasIconos->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Btn_MenosIconos->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Btn_MasIconos->hide();
    Btn_MenosIconos->hide();
    connect(Btn_MasIconos, &QToolButton::clicked, this, &TForm_ComenTec::Btn_MasIconosClick);
    connect(Btn_MenosIconos, &QToolButton::clicked, this, &TForm_ComenTec::Btn_MenosIconosClick);

    TV_ComentariosT = MakeTree(Panel_ComentariosT, "TV_ComentariosT", &PopupMenu_ComenTec, "PopupMenu_ComenTec",
                               {{LangText[9690], [this] { BtnNuevoComentarioTClick(); }},
                                {LangText[9691], [this] { BtnNuevoSubComentarioTClick(); }},
                                {LangText[9688], [this] { Btn_ColorComenTecClick(); }}});
    TV_ComentariosT->OnEdited = [this](RichTreeNode *node, QString &text) { CommentEdited(node, text); };
    connect(TV_ComentariosT, &TrcTreeView::NodeSelected, this, &TForm_ComenTec::TV_ComentariosTChange);
}

void TForm_ComenTec::BuildInsertPanel()
{
    Panel_TextoInsertar = MakeFlatPanel(Panel_ComenTec, "Panel_TextoInsertar");
    Panel2_TextoInsertar = MakePanelTitle(Panel_TextoInsertar, "Panel2_TextoInsertar", LangText[9695]);
    Panel2_TextoInsertar->setCursor(Qt::SizeVerCursor);
    Memo_ComentariosTecnicos = MakeNamed<QTextEdit>(Panel_TextoInsertar, "Memo_ComentariosTecnicos");
    // Pasted text loses its formatting, in keeping with showEvent, which fills the memo with plain
    // text.
    Memo_ComentariosTecnicos->setAcceptRichText(false);
    Memo_ComentariosTecnicos->setFrameShape(QFrame::NoFrame);
    Memo_ComentariosTecnicos->setPlaceholderText(LangText[9696]);
    Memo_ComentariosTecnicos->setToolTip(LangText[9696]);
    FilterTyping(Memo_ComentariosTecnicos);
    // Stays hidden until SetComenTecMode(1); SetActivePanel and LayoutPanels both ask whether it
    // is shown.
    Panel_TextoInsertar->hide();
    BuildInsertCommands();
}

void TForm_ComenTec::SetGlyphs()
{
    // Buttons without an entry in HoverGlyphOf are skipped: the editor button gets its picture
    // below and the two palette arrows show text.
    for (QToolButton *button : findChildren<QToolButton *>())
        if (const auto glyph = HoverGlyphOf(button))
            button->setIcon(ListGlyph(&SharedPictures::ImageList_Btn16, glyph->rest));
    // The 21-pixel list holds a resting and a hovered picture for each of the two buttons: 0 and 1
    // for accept, 4 and 5 for help. AcceptEnter and AcceptLeave switch between them.
    BitBtnAceptarComTec->setIcon(ListGlyph(&SharedPictures::ImageList_Btn21x42, 0));
    BitBtn_AyudaComTec->setIcon(ListGlyph(&SharedPictures::ImageList_Btn21x42, 4));
    Btn_EditorComTec->setIcon(QIcon(Glyph(QStringLiteral("view-pim-notes"), QSize(40, 40), QColor(0x00, 0x74, 0xAC))));
}

// The pictures of the two trees: categories and subcategories by level, the
// default comment and rating icons, the 45 icons of the palette (11 to 55) and
// the insert mode's state images (4 not in the text, 5 a rating is, 6 it is).
void TForm_ComenTec::FillTreeImages()
{
    const QColor blue(0x1F, 0x5F, 0xA8), light(0x4E, 0x8C, 0xD0), teal(0x2A, 0x8A, 0x8A);
    const QColor green(0x2E, 0x8B, 0x3E), amber(0xD9, 0x8C, 0x10), red(0xC0, 0x39, 0x2B), grey(0x70, 0x70, 0x70);
    const QSize size = ImageList_TVCategorias.Size();
    // The index is the picture's fixed place in the list, so entries may be reordered here but not
    // renumbered. The gap before 7 leaves room for the state images put in further down.
    const struct { int index; const char *name; QColor color; } pictures[] = {
        {0, "folder", blue}, {1, "folder-open", blue}, {7, "folder", light}, {8, "folder-open", light},
        {9, "tag", teal}, {10, "tag", teal.darker(130)},
        {11, "draw-star", amber}, {12, "draw-star", green}, {13, "view-pim-notes", blue}, {14, "draw-star", red},
        {15, "checkmark", green}, {16, "checkmark", amber}, {17, "dialog-cancel", red},
        {18, "emblem-important", red}, {19, "dialog-warning", amber}, {20, "flag", green}, {21, "flag", amber},
        {22, "flag", red}, {23, "arrow-up", green}, {24, "arrow-right", amber}, {25, "arrow-down", red},
        {26, "love", red}, {27, "help-hint", blue}, {28, "tag", blue}, {29, "go-up", green}, {30, "go-down", red},
        {31, "zoom-in", blue}, {32, "zoom-out", blue}, {33, "user-online", green}, {34, "view-pim-notes", green},
        {35, "view-pim-notes", amber}, {36, "view-pim-notes", red}, {37, "bookmarks", blue},
        {38, "games-highscores", amber}, {39, "media-playback-start", green}, {40, "arrow-left", blue},
        {41, "arrow-right", blue}, {42, "arrow-up", blue}, {43, "arrow-down", blue}, {44, "task-complete", green},
        {45, "emblem-favorite", amber}, {46, "mail-mark-important", red}, {47, "view-filter", blue},
        {48, "note", green}, {49, "note", amber}, {50, "note", red}, {51, "rating", green},
        {52, "edit-delete", red}, {53, "list-add", green}, {54, "flag", blue}, {55, "checkmark", blue},
    };
    for (const auto &p : pictures)
        ImageList_TVCategorias.Put(p.index, Glyph(QLatin1String(p.name), size, p.color));
    // State images: an empty box, a half-filled one and a ticked one.
    auto box = [&](int fill) {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        painter.setPen(grey);
        // drawRect covers one pixel more than the width it is given. At a size of 16 the outline
        // runs from 2 to 13, which leaves two free pixels on both sides, and the amber square
        // fills 5 to 10.
        painter.drawRect(2, 2, size.width() - 5, size.height() - 5);
        if (fill == 1)
            painter.fillRect(5, 5, size.width() - 10, size.height() - 10, amber);
        else if (fill == 2)
            painter.drawPixmap(0, 0, Glyph(QStringLiteral("checkmark"), size, green));
        return pm;
    };
    ImageList_TVCategorias.Put(kStateNotUsed, box(0));
    ImageList_TVCategorias.Put(kStateRatingUsed, box(1));
    ImageList_TVCategorias.Put(kStateUsed, box(2));
    // Both trees get the address of the same list, so a picture replaced in it concerns both of
    // them.
    TV_Categorias->SetImages(&ImageList_TVCategorias);
    TV_ComentariosT->SetImages(&ImageList_TVCategorias);
}

// ---------------------------------------------------------------- modes and frame

void TForm_ComenTec::SetComenTecMode(int mode)
{
    // Mode 0 is editing the catalogue and mode 1 is composing a text to insert. Another value
    // keeps the previous title and otherwise behaves like 0.
    ComenTecMode = mode;
    Catalogue->InsertMode = mode == 1;
    if (mode == 0)
        PanelPpal_ComenTec->setText(LangText[9697]);
    else if (mode == 1)
        PanelPpal_ComenTec->setText(LangText[9698]);
    // Has to come before LayoutPanels, which splits the right-hand column according to whether
    // this panel is shown.
    Panel_TextoInsertar->setVisible(mode == 1);
    // The check boxes tell which comments are in the composed text, so without insert mode the
    // tree gets no state images.
    TV_ComentariosT->SetStateImages(mode == 1 ? &ImageList_TVCategorias : nullptr);
    // The order matters: LayoutPanels takes its top from the editor button and its bottom from the
    // accept button, both of which are placed here.
    PlaceStripAndButtons();
    LayoutPanels();
    if (mode == 1)
        Panel_TextoInsertar->raise();
}

void TForm_ComenTec::PlaceStripAndButtons()
{
    const int w = Panel_ComenTec->width();
    // The strip and its show/hide button are centred together; the editor
    // button stands 8 pixels left of the strip.
    const int group = kStripWidth + 8 + kButton;
    const int left = (w - group) / 2;
    MiniPanel_FileComenTec->move(left, kMargin);
    Btn_MostrarOcultarPanel->move(left + kStripWidth + 8, kMargin + (kStripHeight - kButton) / 2);
    Btn_EditorComTec->move(left - 8 - Btn_EditorComTec->width(), kMargin);
    const int h = Panel_ComenTec->height();
    // Placed from the bottom right corner inwards: help first, then accept measured from it.
    BitBtn_AyudaComTec->setGeometry(w - kMargin - kAcceptWidth, h - kMargin - kAcceptHeight, kAcceptWidth, kAcceptHeight);
    BitBtnAceptarComTec->setGeometry(BitBtn_AyudaComTec->x() - kMargin - kAcceptWidth, BitBtn_AyudaComTec->y(),
                                     kAcceptWidth, kAcceptHeight);
}

void TForm_ComenTec::LayoutPanels()
{
    const bool stripShown = TagOf(Btn_MostrarOcultarPanel) == 1;
    // With the strip shown the panels begin 15 pixels under the editor button; bottom() is the
    // last pixel inside, hence the + 1. With it hidden they begin at the button's own top and
    // cover the strip, which is not hidden itself.
    const int top = stripShown ? Btn_EditorComTec->geometry().bottom() + 1 + 15 : Btn_EditorComTec->y();
    const int w = Panel_ComenTec->width();
    // A new widget already has some default width, so a width alone does not prove that the panel
    // was laid out. The property does: the first time the panel gets two fifths (360 of 900), and
    // later calls keep the width the user dragged it to.
    int catW = Panel_Categorias->width();
    if (catW <= 0 || !Panel_Categorias->property("laidOut").toBool())
        catW = w * 2 / 5;
    Panel_Categorias->setProperty("laidOut", true);
    const int bottom = BitBtnAceptarComTec->y() - 15;
    Panel_Categorias->setGeometry(kMargin, top, catW, bottom - top);
    // right() is the last pixel column of the category panel, so the comment panel starts on it
    // and the two borders merge into a single line.
    const int commentsLeft = Panel_Categorias->geometry().right();
    const int commentsW = w - kMargin - commentsLeft;
    const int catH = Panel_Categorias->height();
    // isVisibleTo tells whether the panel would show once the window does. isVisible would be
    // false during the constructor's first layout and the insert panel would get no space.
    if (Panel_TextoInsertar->isVisibleTo(this)) {
        int insertH = Panel_TextoInsertar->height();
        if (insertH <= 0 || !Panel_TextoInsertar->property("laidOut").toBool())
            insertH = catH * 2 / 5;
        Panel_TextoInsertar->setProperty("laidOut", true);
        // The two stacked panels share one row. With catH = 400 the insert panel gets 160, the
        // comments 400 - 160 + 1 = 241, and the insert panel starts at top + 240 and ends level
        // with the categories.
        const int commentsH = catH - insertH + 1;
        Panel_ComentariosT->setGeometry(commentsLeft, top, commentsW, commentsH);
        Panel_TextoInsertar->setGeometry(commentsLeft, top + commentsH - 1, commentsW, catH - commentsH + 1);
    } else {
        Panel_ComentariosT->setGeometry(commentsLeft, top, commentsW, catH);
    }
    // The panels have no layout objects, so their contents are placed by these calls. Code that
    // changes a panel's size has to make them itself, as MovePanelDrag does.
    Panel_CategoriasResize();
    Panel_ComentariosTResize();
    Panel_TextoInsertarResize();
}

void TForm_ComenTec::Panel_CategoriasResize()
{
    const int w = Panel_Categorias->width();
    Panel2_Categorias->setGeometry(0, 0, w, kPanelTitleHeight);
    PanelBotonesCategorias->setGeometry(1, kPanelTitleHeight, w - 2, kBarHeight);
    const int treeTop = kPanelTitleHeight + kBarHeight + 2;
    TV_Categorias->setGeometry(kTreeInset, treeTop, w - 2 * kTreeInset, Panel_Categorias->height() - treeTop - kTreeInset);
    PanelBotonesCategoriasResize();
}

void TForm_ComenTec::PanelBotonesCategoriasResize()
{
    // Five buttons share four slots, because collapse and expand occupy the same one. The last
    // button takes what the division leaves over: a bar of 358 gives 89, 89, 89 and 91.
    const int bw = PanelBotonesCategorias->width() / 4;
    const int h = PanelBotonesCategorias->height();
    BtnNuevaCategoria->setGeometry(0, 0, bw, h);
    Btn_NuevaSubCategoria->setGeometry(bw, 0, bw, h);
    BtnContraer->setGeometry(2 * bw, 0, bw, h);
    BtnNoContraer->setGeometry(2 * bw, 0, bw, h);
    Btn_ColorCategorias->setGeometry(3 * bw, 0, PanelBotonesCategorias->width() - 3 * bw, h);
}

void TForm_ComenTec::Panel_ComentariosTResize()
{
    const int w = Panel_ComentariosT->width();
    Panel2_ComentariosT->setGeometry(0, 0, w, kPanelTitleHeight);
    const int barTop = kPanelTitleHeight;
    const int small = 16;
    // The row is filled from the right: the two arrows, then the palette, and what remains goes to
    // the button bar.
    Btn_MenosIconos->setGeometry(w - 1 - small, barTop, small, kBarHeight);
    Btn_MasIconos->setGeometry(Btn_MenosIconos->x() - small, barTop, small, kBarHeight);
    const int paletteW = w * 2 / 5;
    const int paletteLeft = Btn_MasIconos->x() - paletteW;
    // An open palette keeps the height it has now, while a closed one is cut to a single row, as
    // high as the bar.
    const bool open = Panel_Iconos_ComenT->property("open").toBool();
    Panel_Iconos_ComenT->setGeometry(paletteLeft, barTop, paletteW, open ? Panel_Iconos_ComenT->height() : kBarHeight);
    PanelBotonesComenT->setGeometry(1, barTop, paletteLeft - 1, kBarHeight);
    // Six buttons on five slots, again with collapse and expand on one. The first button takes the
    // remainder: a bar of 203 gives slots of 40 and a first button of 43.
    const int bw = PanelBotonesComenT->width() / 5;
    const int right = PanelBotonesComenT->width();
    Btn_Font_Negrita->setGeometry(right - bw, 0, bw, kBarHeight);
    Btn_ColorComenTec->setGeometry(right - 2 * bw, 0, bw, kBarHeight);
    Btn_NoContraerComenT->setGeometry(right - 3 * bw, 0, bw, kBarHeight);
    Btn_ContraerComenT->setGeometry(right - 3 * bw, 0, bw, kBarHeight);
    BtnNuevoSubComentarioT->setGeometry(right - 4 * bw, 0, bw, kBarHeight);
    BtnNuevoComentarioT->setGeometry(0, 0, right - 4 * bw, kBarHeight);
    const int treeTop = barTop + kBarHeight + 2;
    TV_ComentariosT->setGeometry(kTreeInset, treeTop, w - 2 * kTreeInset, Panel_ComentariosT->height() - treeTop - kTreeInset);
    // Comes last because the palette's width has just been set, and its icons have to be arranged
    // for it.
    BuildIconPalette();
}

void TForm_ComenTec::Panel_TextoInsertarResize()
{
    const int w = Panel_TextoInsertar->width();
    Panel2_TextoInsertar->setGeometry(0, 0, w, kPanelTitleHeight);
    const int inset = kTreeInset;
    Memo_ComentariosTecnicos->setGeometry(inset, kPanelTitleHeight + inset, w - 2 * inset,
                                          Panel_TextoInsertar->height() - kPanelTitleHeight - 2 * inset);
}

void TForm_ComenTec::Btn_MostrarOcultarPanelClick()
{
    const int tag = TagOf(Btn_MostrarOcultarPanel);
    SetTag(Btn_MostrarOcultarPanel, tag == 0 ? 1 : 0);
    // Read after the tag has changed, because the tag picks the pair of pictures. The result can
    // be used unchecked since this button is in the table.
    Btn_MostrarOcultarPanel->setIcon(ListGlyph(&SharedPictures::ImageList_Btn16, HoverGlyphOf(Btn_MostrarOcultarPanel)->rest));
    LayoutPanels();
    // When the panels move up they lie over the strip, so they must be on top of it in the
    // stacking order too.
    for (QWidget *w : {static_cast<QWidget *>(Panel_Categorias), static_cast<QWidget *>(Panel_ComentariosT),
                       static_cast<QWidget *>(Panel_TextoInsertar)})
        w->raise();
}

void TForm_ComenTec::resizeEvent(QResizeEvent *event)
{
    DimmedDialog::resizeEvent(event);
    // One pixel wider than the window on both sides, so that a frame at the label's ends would
    // fall outside.
    PanelPpal_ComenTec->setGeometry(-1, 0, width() + 2, kTitleHeight);
    Image1->setGeometry(PanelPpal_ComenTec->width() - kTitleHeight - 2, 0, kTitleHeight, kTitleHeight);
    // Centres the window on the part of the screen that task bars leave free.
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TForm_ComenTec::Timer4Timer()
{
    StepBusyIndicator(Image1, QColor(70, 70, 70).lighter(180));
    // The tick count is kept in the timer's tag. It starts from zero at each showing of the
    // window.
    int ticks = TagOf(Timer4) + 1;
    if (ticks > kTicksPerSave) {
        // Tells the save that nobody asked for it. The flag returns to its former value at the end
        // of this block, even when the save throws.
        const QScopedValueRollback unasked(m_savingUnasked, true);
        Btn_SaveComenTClick();
        // Reset whatever the save returned, so a failing save is tried again after a full interval
        // and not at the next tick.
        ticks = 0;
    }
    SetTag(Timer4, ticks);
}

void TForm_ComenTec::showEvent(QShowEvent *event)
{
    DimmedDialog::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Going on would list the panels again and overwrite the composed text.
    if (event->spontaneous())
        return;
    try {
        for (QFrame *p : {Panel_Categorias, Panel_ComentariosT})
            p->setStyleSheet(QStringLiteral("QFrame#%1{background:white; border:1px solid #c8c8c8;}").arg(p->objectName()));
        // The text is composed for the target, and takes what it takes.
        FilterTypingAs(Memo_ComentariosTecnicos, InsertTargetMemo);
        // The plain text target has precedence over the rich one; with neither set the memo keeps
        // what it holds.
        if (InsertTargetMemo)
            Memo_ComentariosTecnicos->setPlainText(InsertTargetMemo->toPlainText());
        else if (InsertTargetRichEdit)
            Memo_ComentariosTecnicos->setPlainText(InsertTargetRichEdit->toPlainText());
        const QString users = Program().DataRoot + QStringLiteral("Users");
        const QString user = Program().CurrentUserName;
        // The panel open last time, before listing opens a single panel found.
        const QString last = Program().LastComenTecPanelPath;
        ListComenTecPanels(users, ComenTecUserFolder(users, user));
        // The last panel is loaded unless the listing has already opened it, its file is gone, or
        // loading fails. The name is shown as a label after a successful load only.
        if (!last.isEmpty() && last != CurrentPanelPath && QFileInfo(last).isFile() && LoadPanelReporting(last)) {
            Edit_NuevaFile_ComenTec->hide();
            ShowNameAsLabel();
        }
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: OFCT7329 ") + QString::fromLocal8Bit(e.what()));
    }
    // The count starts afresh, so the first unasked save comes a full interval after the window
    // appears. This also runs after a logged exception.
    SetTag(Timer4, 0);
    Timer4->start();
    PanelBotonesCategoriasResize();
}

void TForm_ComenTec::done(int result)
{
    // The message box and processEvents below run the event loop, from which done() can be called
    // again. Such a nested call skips the saving and goes straight to the base class.
    if (!m_closing) {
        const QScopedValueRollback closing(m_closing, true);
        if (Catalogue->PanelModified() || Catalogue->CommentsModified()) {
            // A label still being edited and text still in a focused field have not reached the
            // catalogue yet. They are brought in before the save, which would otherwise miss them.
            CommitLabelEdits();
            if (QWidget *focus = focusWidget())
                focus->clearFocus();
            // A save that fails (told) keeps the window with its work: "Sí"
            // tries again, "No" lets the changes go.
            while (!Btn_SaveComenTClick()) {
                QMessageBox::StandardButton answer;
                {
                    ModalBoxFrame frame;
                    answer = ShowMessage(MsgIcon::Information, LangText[9930], LangText[1025],
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                }
                if (answer == QMessageBox::No)
                    break;
                // Cancel, or closing the box, leaves the window open. The closing flag falls back
                // to false on the way out, so the next attempt to close asks again.
                if (answer != QMessageBox::Yes)
                    return;
            }
        }
        // Stopped before the pending events are processed, so that no tick can start another save
        // at this point.
        Timer4->stop();
        QCoreApplication::processEvents();
        QApplication::restoreOverrideCursor();
    }
    DimmedDialog::done(result);
}

// ---------------------------------------------------------------- active panel and hover

void TForm_ComenTec::SetTitleActive(QLabel *title, bool active)
{
    const QColor c = active ? kActiveTitle : kInactiveTitle;
    title->setStyleSheet(QStringLiteral("background:%1; color:black;").arg(Rgb(c)));
}

void TForm_ComenTec::SetActivePanel(int panel)
{
    // The insert panel cannot become active while it is hidden, and the panel active until then
    // stays so.
    if (panel == 3 && !Panel_TextoInsertar->isVisible())
        return;
    ActivePanel = panel;
    SetTitleActive(Panel2_Categorias, panel == 1);
    SetTitleActive(Panel2_ComentariosT, panel == 2);
    SetTitleActive(Panel2_TextoInsertar, panel == 3);
    PanelBotonesCategorias->setVisible(panel == 1);
    const bool comments = panel == 2;
    PanelBotonesComenT->setVisible(comments);
    Panel_Iconos_ComenT->setVisible(comments);
    Btn_MasIconos->setVisible(comments);
    Btn_MenosIconos->setVisible(comments);
    if (panel == 1) {
        // An open label editor keeps the focus: moving it to the tree would take it away in the
        // middle of typing.
        if (TV_Categorias->Items()->Count() > 0 && !TV_Categorias->IsEditing())
            TV_Categorias->setFocus();
    } else if (panel == 2) {
        const bool open = Panel_Iconos_ComenT->property("open").toBool();
        // An open palette has its own background to stand out from the tree it covers; a closed
        // one is white like the bar next to it.
        Panel_Iconos_ComenT->setStyleSheet(QStringLiteral("QFrame#Panel_Iconos_ComenT{background:%1;}")
                                               .arg(open ? Rgb(kPaletteOpen) : QStringLiteral("white")));
        BuildIconPalette();
        if (!TV_ComentariosT->IsEditing())
            TV_ComentariosT->setFocus();
    } else if (panel == 3) {
        Memo_ComentariosTecnicos->setFocus();
    }
}

void TForm_ComenTec::ClearActivePanel()
{
    // 0 stands for no active panel, so entering any of the three afterwards counts as a change.
    ActivePanel = 0;
    for (QLabel *t : {Panel2_Categorias, Panel2_ComentariosT, Panel2_TextoInsertar})
        SetTitleActive(t, false);
    for (QWidget *w : {static_cast<QWidget *>(PanelBotonesCategorias), static_cast<QWidget *>(PanelBotonesComenT),
                       static_cast<QWidget *>(Panel_Iconos_ComenT), static_cast<QWidget *>(Btn_MasIconos),
                       static_cast<QWidget *>(Btn_MenosIconos)})
        w->hide();
    // The name goes back to being a label, except while a new panel's name is being typed or when
    // there is no name to show.
    if (!NewPanelEditShown() && !PanelName().isEmpty())
        ShowNameAsLabel();
}

// The panel buttons' glyphs of the main window's 16-pixel list: at rest and
// under the pointer.
std::optional<TForm_ComenTec::HoverGlyph> TForm_ComenTec::HoverGlyphOf(QToolButton *button) const
{
    // Built at each call, because the last entry depends on the current tag and the button
    // pointers belong to this window.
    const HoverGlyph table[] = {
        {BtnNuevaCategoria, 0, 1},       {Btn_NuevaSubCategoria, 2, 3},   {BtnContraer, 10, 11},
        {BtnNoContraer, 12, 13},         {Btn_ColorCategorias, 6, 7},     {BtnNuevoComentarioT, 14, 15},
        {BtnNuevoSubComentarioT, 16, 17}, {Btn_ContraerComenT, 10, 11},   {Btn_NoContraerComenT, 12, 13},
        {Btn_ColorComenTec, 6, 7},       {Btn_Font_Negrita, 22, 23},      {Btn_SaveAsComenT, 4, 25},
        {BtnRecuperarComenTec, 32, 33},  {Btn_NewFileComenT, 18, 19},     {Btn_BorrarFileComenT, 20, 21},
        // The strip button by its Tag: 1 (strip shown) 26 / 27, 0 28 / 29.
        {Btn_MostrarOcultarPanel, TagOf(Btn_MostrarOcultarPanel) == 1 ? 26 : 28,
         TagOf(Btn_MostrarOcultarPanel) == 1 ? 27 : 29},
    };
    for (const HoverGlyph &h : table)
        if (h.button == button)
            return h;
    // Callers must be ready for this: a button without an entry keeps the picture or text it has.
    return std::nullopt;
}

// Hovering prepares the click: by the time a bar button is pressed its panel is active, an open
// label edit has been committed and, for the new-entry buttons, the catalogue has had its chance
// to be saved.
void TForm_ComenTec::ButtonEnter(QToolButton *button)
{
    if (const auto glyph = HoverGlyphOf(button))
        button->setIcon(ListGlyph(&SharedPictures::ImageList_Btn16, glyph->hot));
    const bool categoryBar = button->parentWidget() == PanelBotonesCategorias;
    const bool commentBar = button->parentWidget() == PanelBotonesComenT;
    if (categoryBar || commentBar) {
        button->raise();
        if (categoryBar)
            SetActivePanel(1);
        // Every bar button but the two expand buttons ends a label edit.
        if (button != BtnNoContraer && button != Btn_NoContraerComenT) {
            // Asked before the commit, which ends the editing and with it the evidence.
            const bool categoryEdit = TV_Categorias->IsEditing();
            CommitLabelEdits();
            // After a renamed category the current id is taken again from the selected node, so
            // that what follows works on the category just edited.
            if (categoryEdit && categoryBar && SelectedCategory())
                Catalogue->CurrentCategoryId = SelectedCategory()->Data();
        }
        if (button == BtnNuevaCategoria || button == Btn_NuevaSubCategoria || button == BtnNuevoComentarioT ||
            button == BtnNuevoSubComentarioT)
            SaveWhenNamed();
    }
    // The bold button's bar is lifted over the palette while the pointer is on it; ButtonLeave
    // puts the palette back on top.
    if (button == Btn_Font_Negrita) {
        PanelBotonesComenT->raise();
        if (QWidget *focus = focusWidget())
            focus->clearFocus();
    } else if (button == Btn_SaveAsComenT || button == BtnRecuperarComenTec) {
        if (!NewPanelEditShown() && !PanelName().isEmpty())
            ShowNameAsLabel();
    } else if (button == Btn_MasIconos || button == Btn_MenosIconos) {
        RaisePalette();
    }
}

void TForm_ComenTec::ButtonLeave(QToolButton *button)
{
    if (const auto glyph = HoverGlyphOf(button))
        button->setIcon(ListGlyph(&SharedPictures::ImageList_Btn16, glyph->rest));
    if (button == Btn_Font_Negrita)
        RaisePalette();
}

void TForm_ComenTec::RaisePalette()
{
    // The last one raised lies highest: the arrows stay reachable over the palette, and the title
    // covers them all.
    Panel_Iconos_ComenT->raise();
    Btn_MasIconos->raise();
    Btn_MenosIconos->raise();
    Panel2_ComentariosT->raise();
}

void TForm_ComenTec::AcceptEnter(QPushButton *button)
{
    ClearActivePanel();
    // Takes the focus out of a tree or the memo, so that an edit under way there ends before the
    // save below.
    button->setFocus();
    if (button == BitBtnAceptarComTec) {
        button->setIcon(ListGlyph(&SharedPictures::ImageList_Btn21x42, 1));
        SaveWhenNamed();
    } else {
        button->setIcon(ListGlyph(&SharedPictures::ImageList_Btn21x42, 5));
    }
}

void TForm_ComenTec::AcceptLeave(QPushButton *button)
{
    button->setIcon(ListGlyph(&SharedPictures::ImageList_Btn21x42, button == BitBtnAceptarComTec ? 0 : 4));
}

void TForm_ComenTec::SaveWhenNamed()
{
    // A save nobody asked for in person (the pointer come onto "Aceptar", a
    // new entry): a failure told at every one would take the click meant
    // for the window, so it is told once, as the timer's.
    const QScopedValueRollback unasked(m_savingUnasked, true);
    // Without a panel name there is no file to save to, so nothing is attempted.
    if (!PanelName().isEmpty())
        Btn_SaveComenTClick();
}

// ---------------------------------------------------------------- panel-edge dragging

bool TForm_ComenTec::StartPanelDrag(QWidget *handle, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    // The geometry at the press is kept, and each move is computed from it and the total distance.
    // Nothing accumulates, and a move that was refused at a limit does no harm to the next one.
    m_drag.handle = handle;
    m_drag.pressAt = event->globalPosition().toPoint();
    m_drag.categories = Panel_Categorias->geometry();
    m_drag.comments = Panel_ComentariosT->geometry();
    m_drag.insert = Panel_TextoInsertar->geometry();
    m_drag.horizontal = handle != Panel2_TextoInsertar;
    // Opens a redraw lock that EndPanelDrag must close; a new way out of a drag has to go through
    // there.
    RedrawLockGuard::BeginPanelDrag(RedrawLockOwner(), this);
    // With the mouse grabbed, moves and the release keep coming to the handle when the pointer
    // leaves it. EndPanelDrag releases it.
    handle->grabMouse(handle == Panel_ComentariosT ? Qt::SplitHCursor
                      : m_drag.horizontal         ? Qt::SizeHorCursor
                                                  : Qt::SizeVerCursor);
    return true;
}

void TForm_ComenTec::MovePanelDrag(QMouseEvent *event)
{
    const QPoint delta = event->globalPosition().toPoint() - m_drag.pressAt;
    const int clientW = Panel_ComenTec->width();
    const int clientH = Panel_ComenTec->height();
    // The right edge of the comment panel stands still in a horizontal drag; its left edge and
    // width are worked out against it.
    const int right = m_drag.comments.right();
    if (m_drag.handle == Panel2_Categorias) {
        const int width = m_drag.categories.width() + delta.x();
        // At a width of 900 the category panel may be 181 to 599 pixels wide. A move beyond that
        // is ignored and the panels stay at the last accepted position.
        if (width >= clientW * 2 / 3 || width <= clientW / 5)
            return;
        Panel_Categorias->resize(width, Panel_Categorias->height());
        // Keeps the shared border column of LayoutPanels; right - left + 1 turns the two end
        // pixels back into a width.
        const int left = Panel_Categorias->geometry().right();
        Panel_ComentariosT->setGeometry(left, m_drag.comments.y(), right - left + 1, m_drag.comments.height());
    } else if (m_drag.handle == Panel2_ComentariosT || m_drag.handle == Panel_ComentariosT) {
        const int left = m_drag.comments.x() + delta.x();
        const int rest = clientW - left;
        // The space right of the new edge has to be 301 to 719 of 900 pixels, which puts the edge
        // between 181 and 599.
        if (rest >= clientW * 4 / 5 || rest <= clientW / 3)
            return;
        Panel_ComentariosT->setGeometry(left, m_drag.comments.y(), right - left + 1, m_drag.comments.height());
        Panel_Categorias->resize(left + 1 - Panel_Categorias->x() + 1, Panel_Categorias->height());
    } else if (m_drag.handle == Panel2_TextoInsertar) {
        const int top = m_drag.insert.y() + delta.y();
        const int below = clientH - top;
        // With a height of 600 the space below the edge has to be 151 to 299 pixels, so the edge
        // can stand from 301 to 449.
        if (below <= clientH / 4 || below >= clientH / 2)
            return;
        const int bottom = Panel_Categorias->geometry().bottom();
        Panel_TextoInsertar->setGeometry(m_drag.insert.x(), top, m_drag.insert.width(), bottom - top + 1);
        // The + 1 lets the comment panel end on the first row of the insert panel, as in
        // LayoutPanels.
        Panel_ComentariosT->resize(Panel_ComentariosT->width(), top - Panel_ComentariosT->y() + 1);
    }
    // The insert panel follows the comment panel's left edge and width in horizontal drags as
    // well, so the two stay aligned even while it is hidden.
    Panel_TextoInsertar->setGeometry(Panel_ComentariosT->x(), Panel_TextoInsertar->y(), Panel_ComentariosT->width(),
                                     Panel_TextoInsertar->height());
    Panel_CategoriasResize();
    Panel_ComentariosTResize();
    Panel_TextoInsertarResize();
}

void TForm_ComenTec::EndPanelDrag()
{
    // Makes the call harmless when no drag is running, so the mouse and the redraw lock are given
    // back once per drag.
    if (!m_drag.handle)
        return;
    m_drag.handle->releaseMouse();
    RedrawLockGuard::EndPanelDrag(RedrawLockOwner(), this);
    if (m_drag.horizontal)
        BuildIconPalette();
    // A null handle is how the event filter knows that no drag is under way.
    m_drag.handle = nullptr;
    unsetCursor();
}

// ---------------------------------------------------------------- events

bool TForm_ComenTec::eventFilter(QObject *watched, QEvent *event)
{
    // Passes events through untouched while the window is being built or destroyed, when the
    // members compared below cannot be relied on.
    if (!m_filtering)
        return false;
    const QEvent::Type type = event->type();
    if (auto *button = qobject_cast<QToolButton *>(watched)) {
        if (type == QEvent::Enter)
            ButtonEnter(button);
        else if (type == QEvent::Leave)
            ButtonLeave(button);
        // The button must still get the event, so hovering is observed but not consumed.
        return false;
    }
    if (watched == BitBtnAceptarComTec || watched == BitBtn_AyudaComTec) {
        if (type == QEvent::Enter)
            AcceptEnter(static_cast<QPushButton *>(watched));
        else if (type == QEvent::Leave)
            AcceptLeave(static_cast<QPushButton *>(watched));
        return false;
    }
    // Panel-edge dragging.
    const bool dragHandle = watched == Panel2_Categorias || watched == Panel2_ComentariosT ||
                            watched == Panel2_TextoInsertar || watched == Panel_ComentariosT;
    if (dragHandle) {
        auto *handle = static_cast<QWidget *>(watched);
        if (type == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            // The titles can be seized anywhere, the comment panel only in its leftmost three
            // pixels, 0 to 2. With another mouse button StartPanelDrag returns false and the event
            // goes its normal way.
            if (handle != Panel_ComentariosT || me->position().x() < 3)
                return StartPanelDrag(handle, me);
        } else if (type == QEvent::MouseMove && m_drag.handle == handle) {
            MovePanelDrag(static_cast<QMouseEvent *>(event));
            return true;
        } else if (type == QEvent::MouseButtonRelease && m_drag.handle == handle) {
            EndPanelDrag();
            return true;
        } else if (type == QEvent::MouseMove && handle == Panel_ComentariosT) {
            // Reached when this panel is not being dragged: the cursor shows beforehand where the
            // edge can be seized.
            const bool edge = static_cast<QMouseEvent *>(event)->position().x() < 3;
            Panel_ComentariosT->setCursor(edge ? Qt::SplitHCursor : Qt::ArrowCursor);
        }
    }
    // Moving over a panel, its title or its tree makes it active.
    if (type == QEvent::Enter || (type == QEvent::MouseMove && !m_drag.handle && !m_dragging)) {
        int panel = 0;
        if (watched == Panel_Categorias || watched == Panel2_Categorias || watched == TV_Categorias ||
            watched == TV_Categorias->viewport())
            panel = 1;
        else if (watched == Panel_ComentariosT || watched == Panel2_ComentariosT || watched == TV_ComentariosT ||
                 watched == TV_ComentariosT->viewport())
            panel = 2;
        else if (watched == Panel_TextoInsertar || watched == Panel2_TextoInsertar || watched == Memo_ComentariosTecnicos)
            panel = 3;
        // Entering the panel that is already active changes nothing, which avoids rebuilding the
        // palette and moving the focus again.
        if (panel && panel != ActivePanel && type == QEvent::Enter)
            SetActivePanel(panel);
        const bool overTree = watched == TV_Categorias->viewport() || watched == TV_ComentariosT->viewport();
        if (overTree && type == QEvent::Enter) {
            auto *tree = watched == TV_Categorias->viewport() ? TV_Categorias : TV_ComentariosT;
            // With a panel open the tree under the pointer takes the keyboard, unless a label is
            // being edited. With none open and a new name being typed, the focus goes back to the
            // name field.
            if (!PanelName().isEmpty()) {
                if (!tree->IsEditing())
                    tree->setFocus();
            } else if (NewPanelEditShown()) {
                Edit_NuevaFile_ComenTec->setFocus();
            }
        }
    }
    // Dragging a category within its tree.
    if (watched == TV_Categorias->viewport()) {
        if (type == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() == Qt::LeftButton) {
                // A press on empty space gives no node, and then the moves and the release below
                // are left to the tree.
                m_dragNode = TV_Categorias->GetNodeAt(me->position().toPoint());
                m_dragStart = me->position().toPoint();
                m_dragging = false;
            }
        } else if (type == QEvent::MouseMove && m_dragNode) {
            auto *me = static_cast<QMouseEvent *>(event);
            // The release happened where the filter did not see it, so the drag is forgotten.
            if (!(me->buttons() & Qt::LeftButton)) {
                m_dragNode = nullptr;
            } else if (!m_dragging &&
                       (me->position().toPoint() - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
                m_dragging = true;
                TV_Categorias->viewport()->setCursor(Qt::DragMoveCursor);
            }
            // Kept from the tree, which would otherwise act on the moves itself during the drag.
            if (m_dragging)
                return true;
        } else if (type == QEvent::MouseButtonRelease && m_dragNode) {
            // The node is copied and the drag state cleared before the drop is handled, so the
            // handler and events it causes find no drag in progress. A press without enough
            // movement passes on as a normal click.
            RichTreeNode *source = m_dragNode;
            const bool dropped = m_dragging;
            m_dragNode = nullptr;
            m_dragging = false;
            TV_Categorias->viewport()->unsetCursor();
            if (dropped) {
                TV_CategoriasDragDrop(source, static_cast<QMouseEvent *>(event)->position().toPoint());
                return true;
            }
        }
    }
    // Label editors are watched from their creation on, however the edit started.
    if ((watched == TV_Categorias->viewport() || watched == TV_ComentariosT->viewport()) && type == QEvent::ChildPolished)
        WatchLabelEditor(static_cast<QChildEvent *>(event)->child());
    if (watched == TV_Categorias && type == QEvent::FocusOut)
        CategoryTreeLeft();
    // The panel combo: white while the pointer is in it; typed keys are swallowed.
    if (watched == FCB_File_ComenTec) {
        if (type == QEvent::Enter) {
            FCB_File_ComenTec->setStyleSheet(QStringLiteral("QComboBox{background:white;}"));
            // With no panel active, coming back from the combo to the panel that was active before
            // counts as a change and activates it again.
            ActivePanel = 0;
        } else if (type == QEvent::Leave) {
            FCB_File_ComenTec->setStyleSheet(QStringLiteral("QComboBox{background:%1;}").arg(Rgb(kFieldIdle)));
        }
    }
    if (watched == FCB_File_ComenTec->lineEdit() && type == QEvent::KeyPress) {
        // The keys let through move in the list, leave the field, confirm, cancel or open the
        // list; the rest end here.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Down && key != Qt::Key_Up && key != Qt::Key_Tab && key != Qt::Key_Backtab &&
            key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape && key != Qt::Key_F4)
            return true;
    }
    // What was not consumed above goes on to the base class, which may have its own handling for
    // it.
    return DimmedDialog::eventFilter(watched, event);
}
