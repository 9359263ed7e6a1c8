// The variables page of the set-up window: the five groups and their trees,
// the selected variable, the file panel (choose, save, save as, new, delete,
// recover), hot keys with their badges and colours.
#include "setup/UnitConfig.h"
#include "platform/Cp1252.h"
#include "setup/UnitConfigParts.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "formats/Colors.h"
#include "formats/DataFiles.h"
#include "formats/RecordCodecs.h"
#include "pictures/ProceduralIcons.h"
#include "widgets/PictureControls.h"
#include "platform/ClickLabel.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/SafeNames.h"
#include "platform/TrcTreeView.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "teams/Unit_DATOS.h"
#include "widgets/Glyphs.h"
#include "widgets/MemoFields.h"
#include "widgets/TextFilters.h"

#include <QComboBox>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QFrame>
#include <QLabel>

#include <functional>

using namespace ConfigParts;

namespace {
constexpr int kColumnLeft = 10, kColumnWidth = 360; // the trees
constexpr int kSideLeft = 380, kSideWidth = 421;    // file, group and variable panels
constexpr int kFileBarHeight = 76;                   // in the wizard's page
const QColor kBoxBorder(0xAA, 0xAA, 0xAA);           // $AAAAAA
const QColor kEmptyBox(0xEE, 0xEE, 0xEE);            // $EEEEEE
const QColor kNameBoxLeft(0xE4, 0xE4, 0xE4);         // $E4E4E4

// The returned rule holds its own copy of the refused characters, so it stays valid after the
// string passed in is gone.
CharacterRule Refusing(const QString &refused)
{
    return [refused](QChar c) { return !refused.contains(c); };
}

// Upper case as typed, the caret kept.
void KeepUpperCase(QLineEdit *edit)
{
    // The filter must be installed on the box before this is called, so that it has finished with
    // the text. setText() does not emit textEdited, so the correction does not call itself, and
    // edit handlers connected later already read the upper-case text.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] {
        // As the filter before left it.
        const QString text = edit->text();
        const QString upper = UpperCaseAsStored(text);
        if (text == upper)
            return;
        // setText() sends the caret to the end, so without this a letter typed in the middle would
        // throw the user out of place.
        const int caret = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(caret);
    });
}

int IntOr(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Copies a node and, through the recursion, the whole branch below it in display order. The result
// holds no pointers into the tree, so it remains usable after the tree is cleared. AddNode does
// the reverse.
VariableNode TakeNode(const RichTreeNode *node)
{
    VariableNode v;
    v.Text = node->Text();
    v.Ref = int(node->Data());
    v.Image = node->ImageIndex();
    v.StateImage = node->StateIndex();
    v.Bold = node->Bold();
    for (int i = 0; i < node->Count(); ++i)
        v.Children.push_back(TakeNode(node->Item(i)));
    return v;
}

// A null parent adds a root. The node is placed before its children because they need it as their
// parent. The same number serves as normal and selected image, so selecting a node does not change
// its picture.
void AddNode(RichTreeModel *items, RichTreeNode *parent, const VariableNode &v)
{
    RichTreeNode *node = items->AddChild(parent, v.Text);
    node->SetData(v.Ref);
    node->SetImageIndex(v.Image);
    node->SetSelectedIndex(v.Image);
    node->SetStateIndex(v.StateImage);
    node->SetBold(v.Bold);
    for (const VariableNode &child : v.Children)
        AddNode(items, node, child);
}

// Folder path with one trailing "/".
QString WithSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The file box keeps its names sorted without regard to case.
void AddFileName(QComboBox *box, const QString &name)
{
    // Equal names are compared with regard to case here, while the position below ignores it. With
    // "Alfa" and "Gamma" listed, "beta" goes between them.
    if (name.isEmpty() || box->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0)
        return;
    int at = 0;
    while (at < box->count() && box->itemText(at).compare(name, Qt::CaseInsensitive) < 0)
        ++at;
    // Inserting into an empty editable box makes the new item current and overwrites the text on
    // show, so the text is saved first and put back.
    const QString text = box->currentText();
    box->insertItem(at, name);
    box->setEditText(text);
}
} // namespace

// ---------------------------------------------------------------- building

void TFormConfig::BuildVariablesPage()
{
    // The order of building matters: the group buttons and trees come first, then the panels at
    // the side, then the handlers attached to them, and last the click that shows group 0, which
    // touches nearly all of them.
    QFrame *page = PanelConfig_Variables;
    // Group buttons over the trees, one pixel overlapping.
    for (int g = 0; g < kVariableGroups; ++g) {
        const QByteArray name = "BtnVariables_G" + QByteArray::number(g + 1);
        auto *b = MakeNamed<QToolButton>(page, name.constData());
        b->setText(QStringLiteral("G%1").arg(g + 1));
        // Buttons 44 wide stand 43 apart, so two neighbours share one border line: they start at
        // 10, 53, 96 and so on.
        b->setGeometry(kColumnLeft + g * 43, 10, 44, 24);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QToolButton::clicked, this, [this, g] { BtnVariables_G1Click(g); });
        BtnVariables[size_t(g)] = b;
    }
    FlatPanelVariables_G1 = MakeFlatPanel(page, "FlatPanelVariables_G1", Qt::white, Qt::black);
    FlatPanelVariables_G1->setGeometry(kColumnLeft, 33, kColumnWidth, page->height() - 43);
    // One menu serves all the trees. PopupMenu_VariablesPopup runs just before it opens, to record
    // the tree clicked and to show the one entry that applies.
    PopupMenu_Variables = new QMenu(this);
    PopupMenu_Variables->setObjectName(QStringLiteral("PopupMenu_Variables"));
    QAction *show = PopupMenu_Variables->addAction(LangText[9740]);
    show->setObjectName(QStringLiteral("MostrarTeclasrapidas1"));
    connect(show, &QAction::triggered, this, &TFormConfig::MostrarTeclasrapidas1Click);
    QAction *hide = PopupMenu_Variables->addAction(LangText[9741]);
    hide->setObjectName(QStringLiteral("OcultarTeclasrapidas1"));
    connect(hide, &QAction::triggered, this, &TFormConfig::OcultarTeclasrapidas1Click);
    for (int g = 0; g < kVariableGroups; ++g) {
        const QByteArray name = "TreeViewVariables_G" + QByteArray::number(g + 1);
        auto *tree = MakeNamed<TrcTreeView>(FlatPanelVariables_G1, name.constData());
        tree->setGeometry(1, 1, FlatPanelVariables_G1->width() - 2, FlatPanelVariables_G1->height() - 2);
        tree->setFrameShape(QFrame::NoFrame);
        tree->SetReadOnly(true);
        tree->SetImages(&Pictures().ImageList_Eventos);
        // State pictures are the hot key badges, numbered by grid row: the variable in row 5 uses
        // picture 5. The ordinary images come from the icon list, except while SetHotKeyImages has
        // swapped them.
        tree->SetStateImages(&Pictures().ImageList_TeclasRapidas);
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint &at) {
            PopupMenu_VariablesPopup(tree);
            PopupMenu_Variables->exec(tree->viewport()->mapToGlobal(at));
        });
        // All the trees stay filled at the same time, one on top of the others. Signals from a
        // tree that is not the current group's are ignored, as the boxes show the current group
        // only.
        connect(tree, &TrcTreeView::NodeSelected, this, [this, tree] {
            if (tree == GroupTree(CurrentGroup()))
                TreeViewVariables_G1Change();
        });
        TreeViewVariables[size_t(g)] = tree;
    }

    // The group: caption, name and description.
    Panel_GrupoVariables_No = MakeFlatPanel(page, "Panel_GrupoVariables_No");
    Panel_GrupoVariables_No->setGeometry(kSideLeft, 98, kSideWidth, 200);
    Panel_Variables_GX = MakeCaption(Panel_GrupoVariables_No, "Panel_Variables_GX",
                                     LangText[121] + QStringLiteral(" (") + LangText[2118] + QStringLiteral(" 1)"));
    EditNombreGrupoN_Variables = MakeNamed<QLineEdit>(Panel_GrupoVariables_No, "EditNombreGrupoN_Variables");
    FilterTyping(EditNombreGrupoN_Variables, TextRule(Refusing(QStringLiteral("/\\:*?¿|<>\"")), QStringLiteral("$;#")));
    // textEdited comes only from the user's typing, so filling the box in code does not mark the
    // variables as changed. The description box needs a flag for this, because its textChanged
    // signal fires in both cases.
    connect(EditNombreGrupoN_Variables, &QLineEdit::textEdited, this, [this] {
        SetGroupName(CurrentGroup(), EditNombreGrupoN_Variables->text());
        MarkVariablesChanged();
    });
    MemoVariablesGrupo = MakeNamed<QPlainTextEdit>(Panel_GrupoVariables_No, "MemoVariablesGrupo");
    FilterTyping(MemoVariablesGrupo, Separators(kVariableSeparators));
    connect(MemoVariablesGrupo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showingVariables)
            return;
        QString text = MemoVariablesGrupo->toPlainText();
        if (text.size() > 200) { // the description's limit, pasted text included
            // Without the blocker, putting back the shortened text would run this same handler
            // again. Setting the text also moves the caret, which is then sent to the end: a
            // pasted text of 250 characters keeps its first 200.
            const QSignalBlocker quiet(MemoVariablesGrupo);
            text.truncate(200);
            MemoVariablesGrupo->setPlainText(text);
            MemoVariablesGrupo->moveCursor(QTextCursor::End);
        }
        // The description is kept as one line of text with marks for the line breaks, which is the
        // form the group's property and the variable set hold.
        SetGroupDescription(CurrentGroup(), MemoToDollarText(MemoVariablesGrupo));
        MarkVariablesChanged();
    });
    OnEventDo(Panel_GrupoVariables_No, QEvent::Resize, [this] {
        const int w = Panel_GrupoVariables_No->width();
        Panel_Variables_GX->setGeometry(0, 0, w, 20);
        EditNombreGrupoN_Variables->setGeometry(8, 28, w - 16, 24);
        MemoVariablesGrupo->setGeometry(8, 60, w - 16, Panel_GrupoVariables_No->height() - 60 - 8);
    });

    // The selected variable, over the group panel.
    PanelVarSelecc = MakeFlatPanel(page, "PanelVarSelecc");
    // It covers the group panel exactly, so showing or hiding this one panel switches between the
    // group's boxes and the variable's.
    PanelVarSelecc->setGeometry(Panel_GrupoVariables_No->geometry());
    Panel_Variable_Selecc = MakeCaption(PanelVarSelecc, "Panel_Variable_Selecc", LangText[9742]);
    Panel_IconoVariable = MakeFlatPanel(PanelVarSelecc, "Panel_IconoVariable");
    Panel_IconoVariable->setGeometry(8, 28, 30, 24);
    Panel_IconoVariable->setToolTip(LangText[9743]);
    Image_IconoVariable = MakeNamed<QLabel>(Panel_IconoVariable, "Image_IconoVariable");
    Image_IconoVariable->setGeometry(7, 4, 16, 16);
    Image_IconoVariable->setToolTip(LangText[9743]);
    EditVariableSeleccionada = MakeNamed<QLineEdit>(PanelVarSelecc, "EditVariableSeleccionada");
    EditVariableSeleccionada->setGeometry(44, 28, kSideWidth - 52, 24);
    FilterTyping(EditVariableSeleccionada, TextRule(Refusing(QStringLiteral(":/\\*|^?¿!¡\"")), QStringLiteral(";#$")), 30);
    connect(EditVariableSeleccionada, &QLineEdit::textEdited, this, [this] {
        const QString text = EditVariableSeleccionada->text();
        RichTreeNode *node = CurrentGroupTree ? CurrentGroupTree->Selected() : nullptr;
        const int row = VariableRow(node);
        // VariableRow gives -1 for a null node, so this check also guards the use of node below.
        // The name is then written twice, to the tree and to the row, and the two must stay equal:
        // the trees are what gets saved, the row is what a new selection shows.
        if (row < 0)
            return;
        node->SetText(text);
        HyperGrid_Variables.SetCell(VariableColumn::Text, row, text);
        MarkVariablesChanged();
    });
    const auto caption = [this](const char *name, const QString &text, int x, int y) {
        auto *l = MakeNamed<QLabel>(PanelVarSelecc, name);
        l->setText(text);
        l->adjustSize();
        l->move(x, y);
        return l;
    };
    QLabel *codeCaption = caption("Label_NCorto", LangText[9744], 8, 62);
    EditNombreCortoVariable = MakeNamed<QLineEdit>(PanelVarSelecc, "EditNombreCortoVariable");
    EditNombreCortoVariable->setGeometry(codeCaption->x() + codeCaption->width() + 4, 59, 56, 22);
    EditNombreCortoVariable->setToolTip(LangText[9745]);
    FilterTyping(EditNombreCortoVariable, TextRule(Refusing(QStringLiteral(".:/\\*<>|^?¿!¡\"")), QStringLiteral("#;")), 4);
    KeepUpperCase(EditNombreCortoVariable);
    connect(EditNombreCortoVariable, &QLineEdit::textEdited, this, [this] {
        const QString text = EditNombreCortoVariable->text();
        const int row = VariableRow(CurrentGroupTree ? CurrentGroupTree->Selected() : nullptr);
        // Text that is not in its stored upper-case form is not written. KeepUpperCase is
        // connected first, so a letter typed in lower case has normally been converted by the time
        // it is read here.
        if (row < 0 || text != UpperCaseAsStored(text))
            return;
        HyperGrid_Variables.SetCell(VariableColumn::ShortName, row, text);
        MarkVariablesChanged();
    });
    QLabel *keyCaption = caption("Label_TeclaRapida", LangText[9746],
                                  EditNombreCortoVariable->x() + EditNombreCortoVariable->width() + 14, 62);
    Edit_TeclaRapidaVar = MakeNamed<QLineEdit>(PanelVarSelecc, "Edit_TeclaRapidaVar");
    Edit_TeclaRapidaVar->setGeometry(keyCaption->x() + keyCaption->width() + 4, 59, 26, 22);
    Edit_TeclaRapidaVar->setAlignment(Qt::AlignCenter);
    QFont bold = Edit_TeclaRapidaVar->font();
    bold.setBold(true);
    Edit_TeclaRapidaVar->setFont(bold);
    // The filter allows a single character, so a hot key is one character or nothing.
    FilterTyping(Edit_TeclaRapidaVar, TextRule(Refusing(kHotKeyRefused), kHotKeySeparators), 1);
    KeepUpperCase(Edit_TeclaRapidaVar);
    OnTextEdited(Edit_TeclaRapidaVar, [this] { Edit_TeclaRapidaVarKeyUp(); });
    Pnel_ColorIcono = MakeNamed<QFrame>(PanelVarSelecc, "Pnel_ColorIcono");
    Pnel_ColorIcono->setGeometry(Edit_TeclaRapidaVar->x() + Edit_TeclaRapidaVar->width() + 10, 62, 15, 15);
    Pnel_ColorIcono->setCursor(Qt::PointingHandCursor);
    SetSwatch(Pnel_ColorIcono, Qt::white);
    OnEvent(Pnel_ColorIcono, QEvent::MouseButtonRelease, [this](QEvent *) {
        Pnel_ColorIconoClick();
        return true;
    });
    // "Inicio de captura: 10 seg. antes" over "Final de  captura: 3 seg. después",
    // each part placed after the one before.
    const auto seconds = [&](const char *pre, const QString &preText, const char *number, const char *post,
                             const QString &postText, const QString &hint, int y) {
        // Each part starts where the one before ends, measured after adjustSize(), so a
        // translation with longer words moves the number and the closing caption to the right. The
        // number itself has a fixed width of 22.
        QLabel *first = caption(pre, preText, 8, y);
        auto *value = MakeNamed<ClickLabel>(PanelVarSelecc, number);
        value->setGeometry(first->x() + first->width(), y, 22, first->height());
        value->setAlignment(Qt::AlignCenter);
        value->setToolTip(hint);
        caption(post, postText, value->x() + value->width(), y);
        return value;
    };
    Label_SegAntes = seconds("Label_SegAntesPre", LangText[9747], "Label_SegAntes",
                             "Label_SegAntesPost", LangText[9748],
                             LangText[9749], 88);
    Label_SegDespues = seconds("Label_SegDespuesPre", LangText[9750], "Label_SegDespues",
                               "Label_SegDespuesPost", LangText[9751],
                               LangText[9752], 108);
    Label_SegAntes->setText(QStringLiteral("10"));
    Label_SegDespues->setText(QStringLiteral("3"));
    Memo_Observac_Variable = MakeNamed<QPlainTextEdit>(PanelVarSelecc, "Memo_Observac_Variable");
    Memo_Observac_Variable->setToolTip(LangText[9753]);
    FilterTyping(Memo_Observac_Variable, Separators(kVariableSeparators));
    connect(Memo_Observac_Variable, &QPlainTextEdit::textChanged, this, [this] {
        // Filling the box on a new selection fires this signal too. The flag keeps that from
        // writing the text straight back and marking an untouched variable as changed.
        const int row = VariableRow(CurrentGroupTree ? CurrentGroupTree->Selected() : nullptr);
        if (m_showingVariables || row < 0)
            return;
        HyperGrid_Variables.SetCell(VariableColumn::Description, row, MemoToDollarText(Memo_Observac_Variable));
        MarkVariablesChanged();
    });
    OnEventDo(PanelVarSelecc, QEvent::Resize, [this] {
        const int w = PanelVarSelecc->width();
        Panel_Variable_Selecc->setGeometry(0, 0, w, 20);
        Memo_Observac_Variable->setGeometry(8, 132, w - 16, PanelVarSelecc->height() - 132 - 8);
    });
    PanelVarSelecc->hide();

    // The variable commands live under the group panel.
    Panel_GrupoVariables_Mas = MakeFlatPanel(page, "Panel_GrupoVariables_Mas");
    Panel_GrupoVariables_Mas->setGeometry(kSideLeft, 306, kSideWidth, page->height() - 316);

    // The file panel comes before the commands, whose insert handler uses its boxes, and both come
    // before the group click below.
    BuildVariablesFilePanel();
    BuildVariableCommands();
    SetTag(Panel_GrupoVariables_No, 0);
    // A widget that has not been shown may not have had its resize event yet, and the children's
    // places are set in those handlers. Sending the event by hand places them now; old and new
    // size are equal because only the handler's effect is wanted.
    for (QWidget *w : {static_cast<QWidget *>(Panel_GrupoVariables_No), static_cast<QWidget *>(PanelVarSelecc)}) {
        QResizeEvent resize(w->size(), w->size());
        QCoreApplication::sendEvent(w, &resize);
    }
    // Puts the page in its starting state: group 0 in front, no variable selected and the commands
    // that need one switched off.
    BtnVariables_G1Click(0);
}

void TFormConfig::BuildVariablesFilePanel()
{
    Panel_Archivo_Var = MakeFlatPanel(Panel_NuevoLumo, "Panel_Archivo_Var", kPanelGrey, kFileBarBorder);
    // This panel belongs to Panel_NuevoLumo and not to the page, so the page's own position is
    // added to place it over the page's right-hand column.
    Panel_Archivo_Var->setGeometry(PanelConfig_Variables->x() + kSideLeft, PanelConfig_Variables->y() + 10, kSideWidth,
                                   kFileBarHeight);
    Panel_Archivo_Var->hide();
    Panel2_Archivo_Var = MakeCaption(Panel_Archivo_Var, "Panel2_Archivo_Var", LangText[9754]);
    FCB_File_Var = MakeNamed<QComboBox>(Panel_Archivo_Var, "FCB_File_Var");
    FCB_File_Var->setEditable(true);
    FCB_File_Var->setInsertPolicy(QComboBox::NoInsert);
    // Names are picked, never typed.
    FCB_File_Var->lineEdit()->setReadOnly(true);
    FCB_File_Var->resize(212, 24);
    connect(FCB_File_Var, &QComboBox::activated, this, [this](int index) {
        // The name is set first because FCB_File_VarChange reads the box's text, not the index.
        // The activated signal comes from the user's choice alone, so setting the text in code
        // does not open a file.
        FCB_File_Var->setEditText(FCB_File_Var->itemText(index));
        FCB_File_VarChange();
    });
    // Unsaved changes are written before the user can pick another file, since loading one empties
    // the trees. The save handler returns by itself when nothing has changed.
    OnFocusEnter(FCB_File_Var, [this] {
        SetBoxColour(FCB_File_Var, Qt::white);
        Btn_SaveVar->click();
    });
    OnFocusExit(FCB_File_Var, [this](QWidget *) {
        if (Mode() != 10)
            SetBoxColour(FCB_File_Var, kPanelGrey);
    });
    Label_ArchivoVAR_Actual = MakeNamed<ClickLabel>(Panel_Archivo_Var, "Label_ArchivoVAR_Actual");
    Label_ArchivoVAR_Actual->setAlignment(Qt::AlignCenter);
    QFont bold = Label_ArchivoVAR_Actual->font();
    bold.setBold(true);
    Label_ArchivoVAR_Actual->setFont(bold);
    Label_ArchivoVAR_Actual->setCursor(Qt::PointingHandCursor);
    connect(Label_ArchivoVAR_Actual, &ClickLabel::clicked, this, &TFormConfig::Label_ArchivoVAR_ActualClick);
    Edit_Nuevo_ArchivoVar = MakeNamed<QLineEdit>(Panel_Archivo_Var, "Edit_Nuevo_ArchivoVar");
    Edit_Nuevo_ArchivoVar->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid red;}"));
    // It names the variables file: what a file name cannot hold is refused
    // with the reason, so the file made and listed has the name shown.
    FilterTyping(Edit_Nuevo_ArchivoVar, NameOfAFile(QStringLiteral("/\\:*?¿<>|\"")));
    connect(Edit_Nuevo_ArchivoVar, &QLineEdit::returnPressed, this, [this] { Edit_Nuevo_ArchivoVarEnter(); });
    OnFocusEnter(Edit_Nuevo_ArchivoVar, [this] { SetBoxColour(Edit_Nuevo_ArchivoVar, Qt::white); });
    OnFocusExit(Edit_Nuevo_ArchivoVar, [this](QWidget *) { SetBoxColour(Edit_Nuevo_ArchivoVar, kNameBoxLeft); });
    Edit_Nuevo_ArchivoVar->hide();

    // rest and hot are picture numbers for the button alone and under the mouse. The icon is
    // fetched again at each change, so nothing has to be stored besides the two numbers.
    const auto button = [this](const char *name, const QString &hint, int rest, int hot) {
        auto *b = MakeNamed<QToolButton>(Panel_Archivo_Var, name);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setIcon(Pictures().ImageList_Btn16.Get(rest));
        OnEventDo(b, QEvent::Enter, [b, hot] { b->setIcon(Pictures().ImageList_Btn16.Get(hot)); });
        OnEventDo(b, QEvent::Leave, [b, rest] { b->setIcon(Pictures().ImageList_Btn16.Get(rest)); });
        return b;
    };
    // New and delete sit on the dark caption bar: light glyphs.
    const auto captionButton = [this](const char *name, const QString &hint, const char *glyph) {
        auto *b = MakeNamed<QToolButton>(Panel_Archivo_Var, name);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        const QPixmap rest = Glyph(QLatin1String(glyph), QSize(14, 14), Qt::white);
        const QPixmap hot = Glyph(QLatin1String(glyph), QSize(14, 14), QColor(0xC8, 0xDC, 0xF0));
        b->setIcon(rest);
        OnEventDo(b, QEvent::Enter, [b, hot] { b->setIcon(hot); });
        OnEventDo(b, QEvent::Leave, [b, rest] { b->setIcon(rest); });
        return b;
    };
    Btn_NewFileVar = captionButton("Btn_NewFileVar", LangText[9756], "document-new");
    Btn_BorrarFileVar =
        captionButton("Btn_BorrarFileVar", LangText[9757], "edit-delete");
    Btn_SaveAsVar = button("Btn_SaveAsVar", LangText[9684], 4, 25);
    BtnRecuperarVariables =
        button("BtnRecuperarVariables", LangText[9758], 67, 68);
    // Moving on to these buttons folds the open file box back into its plain label. This is
    // skipped while a new name is being typed, or when there is no name to show.
    for (QToolButton *b : {Btn_SaveAsVar, BtnRecuperarVariables})
        OnEventDo(b, QEvent::Enter, [this, b] {
            b->raise();
            if (Edit_Nuevo_ArchivoVar->isHidden() && !FCB_File_Var->currentText().isEmpty())
                FoldFileBox();
        });
    connect(Btn_NewFileVar, &QToolButton::clicked, this, &TFormConfig::Btn_NewFileVarClick);
    connect(Btn_BorrarFileVar, &QToolButton::clicked, this, &TFormConfig::Btn_BorrarFileVarClick);
    connect(Btn_SaveAsVar, &QToolButton::clicked, this, &TFormConfig::Btn_SaveAsVarClick);
    connect(BtnRecuperarVariables, &QToolButton::clicked, this, &TFormConfig::BtnRecuperarVariablesClick);

    Btn_EditorVarA = MakeNamed<QToolButton>(Panel_NuevoLumo, "Btn_EditorVarA");
    Btn_EditorVarA->resize(48, 48);
    Btn_EditorVarA->setIconSize(QSize(40, 40));
    Btn_EditorVarA->setIcon(Glyph(QStringLiteral("view-list-tree"), QSize(40, 40), kFileBarBorder));
    Btn_EditorVarA->setAutoRaise(true);
    Btn_EditorVarA->hide();
    // Hidden on purpose: other methods call click() on it as the common way to save pending
    // changes, and its handler decides whether there is anything to write.
    Btn_SaveVar = MakeNamed<QPushButton>(Panel_NuevoLumo, "Btn_SaveVar");
    Btn_SaveVar->setToolTip(LangText[9680]);
    Btn_SaveVar->hide();
    connect(Btn_SaveVar, &QPushButton::clicked, this, &TFormConfig::Btn_SaveVarClick);
    // This hidden button serves as the "changed" flag: enabled means unsaved changes.
    // MarkVariablesChanged sets it, VariablesChanged reads it, and a successful save, a load or an
    // emptied editor switches it off.
    Btn_GuardarVarAnalisis = MakeNamed<QPushButton>(Panel_NuevoLumo, "Btn_GuardarVarAnalisis");
    Btn_GuardarVarAnalisis->setToolTip(LangText[9759]);
    Btn_GuardarVarAnalisis->setEnabled(false);
    Btn_GuardarVarAnalisis->hide();
    OnEventDo(Panel_Archivo_Var, QEvent::Resize, [this] { Panel_Archivo_VarResize(); });
}

// Also called directly by LayoutVariablesPage, because a change of mode without a change of size
// sends no resize event, and mode 8 has its own arrangement.
void TFormConfig::Panel_Archivo_VarResize()
{
    const int w = Panel_Archivo_Var->width();
    const bool editor = Mode() == 8;
    Panel2_Archivo_Var->setGeometry(0, 0, w, 18);
    Panel2_Archivo_Var->setText(editor ? LangText[9755]
                                       : LangText[9754]);
    // With a width of 421, delete stands at 402 and new at 385, one pixel over each other, against
    // the right end of the caption bar.
    Btn_BorrarFileVar->setGeometry(w - 19, 0, 18, 18);
    Btn_NewFileVar->setGeometry(Btn_BorrarFileVar->x() - 17, 0, 18, 18);
    Btn_NewFileVar->setVisible(editor);
    Btn_BorrarFileVar->setVisible(editor);
    if (editor) {
        // The box keeps its own width and is centred between the two side buttons: 212 wide in a
        // panel of 421, it starts at (421 - 212) / 2 = 104.
        FCB_File_Var->setGeometry((w - FCB_File_Var->width()) / 2, 20, FCB_File_Var->width(), 24);
        Btn_SaveAsVar->setGeometry(5, 19, 34, 26);
        BtnRecuperarVariables->setGeometry(w - 5 - 34, 19, 34, 26);
    } else {
        FCB_File_Var->setGeometry(7, 45, w - 14, 24);
        Btn_SaveAsVar->setGeometry(5, 19, 34, 24);
        BtnRecuperarVariables->setGeometry(w - 5 - 34, 19, 34, 24);
    }
    SetBoxColour(FCB_File_Var, FCB_File_Var->currentText().isEmpty() ? kEmptyBox : Qt::white);
    const QRect box = FCB_File_Var->geometry();
    // The label takes the box's place and lies behind it. FoldFileBox and
    // Label_ArchivoVAR_ActualClick show one and hide the other, so both have to share this
    // rectangle.
    Label_ArchivoVAR_Actual->setGeometry(box.x() + 1, box.y(), box.width() - 2, box.height());
    Label_ArchivoVAR_Actual->lower();
    Edit_Nuevo_ArchivoVar->setGeometry(box.adjusted(1, 1, -1, -1));
}

// ---------------------------------------------------------------- groups

QString TFormConfig::GroupName(int group) const
{
    // The group's name has no store of its own: it lives in the tool tip of its button, so it also
    // shows when the mouse rests there. Changing that tool tip for another purpose would change
    // what is saved. A group out of range gives an empty text.
    return group >= 0 && group < kVariableGroups ? BtnVariables[size_t(group)]->toolTip() : QString();
}

void TFormConfig::SetGroupName(int group, const QString &name)
{
    if (group >= 0 && group < kVariableGroups)
        BtnVariables[size_t(group)]->setToolTip(name);
}

QString TFormConfig::GroupDescription(int group) const
{
    // The description is read from the "Hint" property and not from the tool tip, which holds the
    // text already converted to lines.
    return group >= 0 && group < kVariableGroups ? TreeViewVariables[size_t(group)]->property("Hint").toString()
                                                 : QString();
}

void TFormConfig::SetGroupDescription(int group, const QString &dollarText)
{
    if (group < 0 || group >= kVariableGroups)
        return;
    TrcTreeView *tree = TreeViewVariables[size_t(group)];
    tree->setProperty("Hint", dollarText);
    // The hint shows the description's lines, not the field's "$" marks.
    tree->setToolTip(DollarTextToMemo(dollarText));
}

TrcTreeView *TFormConfig::GroupTree(int group) const
{
    return group >= 0 && group < kVariableGroups ? TreeViewVariables[size_t(group)] : nullptr;
}

int TFormConfig::CurrentGroup() const
{
    // The current group is the tag of the group panel. It is brought into the valid range, so the
    // callers may use it as an index and GroupTree(CurrentGroup()) is not null once the page is
    // built.
    return qBound(0, TagOf(Panel_GrupoVariables_No), kVariableGroups - 1);
}

// A number outside the range, in practice -1, keeps the current group and only resets the view:
// boxes refilled, selection cleared, variable panel hidden. Deleting, loading and Escape use it
// this way.
void TFormConfig::BtnVariables_G1Click(int group)
{
    if (group >= 0 && group < kVariableGroups)
        SetTag(Panel_GrupoVariables_No, group);
    const int g = CurrentGroup();
    for (int i = 0; i < kVariableGroups; ++i)
        BtnVariables[size_t(i)]->setStyleSheet(
            i == g ? QStringLiteral("QToolButton{background:white; border:1px solid black; font-weight:bold;}")
                   : QStringLiteral("QToolButton{background:#f0f0f0; border:1px solid #c0c0c0;}"));
    BtnVariables[size_t(g)]->raise();
    CurrentGroupTree = GroupTree(g);
    CurrentGroupTree->raise();
    {
        // The description box signals changes made in code as well. Without the flag, merely
        // switching groups would mark the variables as changed.
        const QScopedValueRollback quiet(m_showingVariables, true);
        EditNombreGrupoN_Variables->setText(GroupName(g));
        DollarTextToMemo(GroupDescription(g), MemoVariablesGrupo);
    }
    Panel_Variables_GX->setText(LangText[121] + QStringLiteral(" (") + LangText[2118] + u' ' + QString::number(g + 1) +
                                u')');
    // With the selection gone, CurrentGroupTree->Selected() is null, so edit handlers find no row
    // and cannot write to the variable shown before.
    CurrentGroupTree->SetSelected(nullptr);
    Image_IconoVariable->clear();
    PanelVarSelecc->hide();
    Panel_ElegirIconoVariable->hide();
    EnableVariableCommands(false);
    HyperGrid_Variables.SetCurrentRow(HyperGrid_Variables.RowCount() - 1);
}

// The link runs from the node's Ref to the row that holds it. A null node or a Ref of 0 or less
// gives -1. Callers test the result before touching a cell.
int TFormConfig::VariableRow(const RichTreeNode *node) const
{
    return node && node->Data() > 0 ? Variables.RowOf(int(node->Data())) : -1;
}

void TFormConfig::TreeViewVariables_G1Change()
{
    // The flag is 1 while a variable is being inserted or a file saved, when the node and its row
    // may not agree yet.
    if (VariablesUpdating == 1 || !CurrentGroupTree)
        return;
    RichTreeNode *node = CurrentGroupTree->Selected();
    if (!node)
        return;
    const int row = VariableRow(node);
    if (row > 0) {
        // The row has to be current before the next call, which takes no argument and fills the
        // boxes from the grid's current row.
        HyperGrid_Variables.SetCurrentRow(row);
        HyperGrid_VariablesClick();
    }
    EditVariableSeleccionada->setText(row > 0 ? HyperGrid_Variables.Cell(VariableColumn::Text, row) : node->Text());
    // The icon number is taken from the row because the node's own image may be a badge at this
    // moment. A node without a row shows its name and an empty icon box.
    ShowVariableIcon(row > 0 ? IntOr(HyperGrid_Variables.Cell(VariableColumn::ImageIndex, row), -1) : -1);
    PanelVarSelecc->show();
    PanelVarSelecc->raise();
    Panel_ElegirIconoVariable->raise();
    BtnInsertarNodoHijo->setEnabled(true);
    BtnEliminarVariable->setEnabled(true);
    UpdateVariableMoveButtons();
}

void TFormConfig::HyperGrid_VariablesClick()
{
    const int row = HyperGrid_Variables.CurrentRow();
    // A row without a positive Ref is free or a heading and has nothing to show, so the boxes keep
    // their contents.
    if (VariablesUpdating == 1 || IntOr(HyperGrid_Variables.Cell(VariableColumn::Ref, row), 0) <= 0)
        return;
    const auto cell = [&](int col) { return HyperGrid_Variables.Cell(col, row); };
    const QScopedValueRollback quiet(m_showingVariables, true);
    // A blank or unreadable cell shows the usual 10 seconds before and 3 after. This changes the
    // labels only: the cell is written when the user clicks a number.
    Label_SegAntes->setText(QString::number(IntOr(cell(VariableColumn::SecondsBefore), 10)));
    Label_SegDespues->setText(QString::number(IntOr(cell(VariableColumn::SecondsAfter), 3)));
    DollarTextToMemo(cell(VariableColumn::Description), Memo_Observac_Variable);
    EditNombreCortoVariable->setText(cell(VariableColumn::ShortName));
    Edit_TeclaRapidaVar->setText(cell(VariableColumn::HotKey));
    SetSwatch(Pnel_ColorIcono, TextToQColor(cell(VariableColumn::Colour), Qt::white));
}

bool TFormConfig::VariablesChanged() const
{
    return Btn_GuardarVarAnalisis->isEnabled();
}

void TFormConfig::MarkVariablesChanged()
{
    Btn_GuardarVarAnalisis->setEnabled(true);
}

// ---------------------------------------------------------------- trees and text

void TFormConfig::ClearVariablesEditor()
{
    // The flag covers the whole method, since emptying the two description boxes fires their
    // signals. CurrentVariablesFile is not reset here: callers decide which file the emptied
    // editor belongs to.
    const QScopedValueRollback quiet(m_showingVariables, true);
    for (int g = 0; g < kVariableGroups; ++g) {
        SetGroupName(g, QString());
        SetGroupDescription(g, QString());
        TreeViewVariables[size_t(g)]->Items()->Clear();
    }
    Variables.Clear();
    // This empties the text a load works from, so LoadVariablesText keeps a copy before it calls
    // this method.
    MemoRecuperarVariables.clear();
    EditNombreGrupoN_Variables->clear();
    MemoVariablesGrupo->clear();
    EditVariableSeleccionada->clear();
    EditNombreCortoVariable->clear();
    Image_IconoVariable->clear();
    Memo_Observac_Variable->clear();
    Edit_TeclaRapidaVar->clear();
    PanelVarSelecc->hide();
    SetSwatch(Pnel_ColorIcono, Qt::white);
    Label_SegAntes->setText(QStringLiteral("10"));
    Label_SegDespues->setText(QStringLiteral("3"));
    // An emptied editor has nothing left to save.
    Btn_GuardarVarAnalisis->setEnabled(false);
}

// Each tree is emptied before it is filled, so a second call does not double the variables. The
// set is only read, and the nodes are matched to the grid rows by the Ref that AddNode stores in
// them.
void TFormConfig::FillVariableTrees(const VariableSet &set)
{
    for (int g = 0; g < kVariableGroups; ++g) {
        const VariableGroup &group = set.Groups[size_t(g)];
        SetGroupName(g, group.Name);
        SetGroupDescription(g, group.Description);
        TrcTreeView *tree = TreeViewVariables[size_t(g)];
        tree->Items()->Clear();
        for (const VariableNode &root : group.Roots)
            AddNode(tree->Items(), nullptr, root);
    }
}

// The trees decide order, nesting and names, so this has to run before a save. The old roots are
// dropped first; a deleted variable thus disappears from the groups while its row stays in the
// table.
void TFormConfig::TakeVariableTrees(VariableSet &set) const
{
    for (int g = 0; g < kVariableGroups; ++g) {
        VariableGroup &group = set.Groups[size_t(g)];
        group.Name = GroupName(g);
        group.Description = GroupDescription(g);
        group.Roots.clear();
        const RichTreeModel *items = TreeViewVariables[size_t(g)]->Items();
        for (int i = 0; i < items->TopLevelCount(); ++i)
            group.Roots.push_back(TakeNode(items->TopLevel(i)));
    }
}

void TFormConfig::DrawHotKeyBadge(int row, const QString &key, const QColor &fill)
{
    PutHotKeyBadge(Pictures().ImageList_TeclasRapidas, row, key, fill);
}

void TFormConfig::SaveVariablesFile(const QString &path)
{
    // Both flags are set for the whole save and set back by hand at the end, so a return added in
    // between has to reset them too. CurrentVariablesFile takes the new path before the write,
    // whatever its outcome.
    VariablesBusy = 1;
    VariablesUpdating = 1;
    CurrentVariablesFile = path;
    QString error;
    // Moves and deletes have changed only the trees so far. Without this step the file would get
    // the groups as they were last read or saved.
    TakeVariableTrees(Variables);
    const WriteResult written = WriteVariablesFile(path, Variables, &error);
    if (written) {
        // The name is taken from the path for the search and from the box for the insert, so
        // callers put the new name in the box before they save.
        if (FCB_File_Var->findText(QFileInfo(path).completeBaseName()) < 0)
            AddFileName(FCB_File_Var, FCB_File_Var->currentText());
        if (CurrentGroupTree && CurrentGroupTree->Items()->Count() > 0) {
            const int row = VariableRow(CurrentGroupTree->Selected());
            if (row > 0)
                HyperGrid_Variables.SetCurrentRow(row);
        }
        Btn_GuardarVarAnalisis->setEnabled(false);
    } else {
        // The set stays marked: the next save writes it.
        ShowMessage(MsgIcon::Warning,
                    LangText[1996] + QStringLiteral("CD4747632\n") + QDir::toNativeSeparators(path)
                        + QStringLiteral(": ") + WriteFaultText(written),
                    LangText[1006]);
        WriteLog(QStringLiteral("Exception: CD4747632 ") + error);
    }
    // Reached after success and after failure alike, so the editor reacts to selections again and
    // the modal flag that Btn_SaveAsVarClick raises is lowered here.
    VariablesBusy = 0;
    VariablesUpdating = 0;
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = 0;
}

namespace {
// Why a variables file was not read, in the user's words.
QString ReadFaultWords(const ReadFault &fault)
{
    // A fault that has no wording of its own gets a general sentence, so the message does not end
    // in an empty reason.
    const QString words = ReadFaultText(fault);
    return words.isEmpty() ? LangText[9593] : words;
}
} // namespace

void TFormConfig::RefuseVariablesFile(const QString &path, const QString &reason, const QString &detail)
{
    ShowMessage(MsgIcon::Information, LangText[8609].arg(QDir::toNativeSeparators(path), reason), LangText[1014]);
    WriteLog(QStringLiteral("Exception: CARV0344 ") + detail);
    // Left out of the file list, it is not offered, nor refused, again.
    const QFileInfo file(path);
    // Both sides are made absolute and cleaned before they are compared, so a trailing slash or a
    // ".." does not make one folder look like two. Files from other folders are not in the list,
    // and a namesake there must not remove a listed file.
    const QString folder = QDir::cleanPath(file.absolutePath());
    if (folder == QDir::cleanPath(QFileInfo(SharedVariablesFolder()).absoluteFilePath())
        || folder == QDir::cleanPath(QFileInfo(UserVariablesFolder()).absoluteFilePath())) {
        // Removing the entry clears it from the box now; this set keeps ListVariablesFiles from
        // adding it again when the folders are next read.
        RefusedVariablesFiles.insert(file.completeBaseName());
        if (const int at = FCB_File_Var->findText(file.completeBaseName()); at >= 0)
            FCB_File_Var->removeItem(at);
    }
}

bool TFormConfig::LoadVariablesText(const QString &file)
{
    // A text without variables (a damaged file, or another file that
    // deciphers) is refused before anything is emptied.
    if (VariableSet probe; !probe.Read(MemoRecuperarVariables, 0)) {
        RefuseVariablesFile(file, LangText[8610], file + QStringLiteral(": no variables in the text"));
        return false;
    }
    // ClearVariablesEditor empties MemoRecuperarVariables, the very text about to be read, so it
    // is kept here and put back afterwards.
    const QStringList text = MemoRecuperarVariables;
    ClearVariablesEditor();
    MemoRecuperarVariables = text;
    const int matchRef = CurrentMatchRef();
    // Held until the loop after the catch. An exception while reading is caught inside the
    // function, so each BeginUpdate still gets its EndUpdate.
    for (TrcTreeView *tree : TreeViewVariables)
        tree->BeginUpdate();
    try {
        Variables.Read(MemoRecuperarVariables, matchRef);
        FillVariableTrees(Variables);
        const QPixmap blank = QPixmap::fromImage(BlankHotKeyBadge());
        // Badges are stored by row number, so a picture has to exist before a row can draw on it.
        // The loop brings the list up to 501 entries, numbers 0 to 500. A later load finds them
        // there and adds none.
        while (Pictures().ImageList_TeclasRapidas.Count() < 501)
            Pictures().ImageList_TeclasRapidas.Add(blank);
        for (int r = 1; r < HyperGrid_Variables.RowCount(); ++r) {
            // Used rows stand together from row 1, so the first one without a positive Ref ends
            // the search.
            if (IntOr(HyperGrid_Variables.Cell(VariableColumn::Ref, r), 0) <= 0)
                break;
            const QString key = HyperGrid_Variables.Cell(VariableColumn::HotKey, r);
            if (!key.isEmpty())
                DrawHotKeyBadge(r, key, TextToQColor(HyperGrid_Variables.Cell(VariableColumn::Colour, r), Qt::white));
        }
        // The trees have just been filled with ordinary icon numbers. If badges are on, the
        // picture lists and the numbers have to be switched again, after the rows have been read.
        if (Program().ShowHotKeysOption == 1)
            SetHotKeyImages(true);
    } catch (const std::exception &e) {
        ShowMessage(MsgIcon::Information, LangText[1050], LangText[1014]);
        WriteLog(QStringLiteral("Exception: RECV0277 ") + QString::fromLocal8Bit(e.what()));
    }
    for (TrcTreeView *tree : TreeViewVariables) {
        tree->EndUpdate();
        tree->FullExpand();
    }
    BtnVariables_G1Click(-1);
    return true;
}

// ---------------------------------------------------------------- files

QString TFormConfig::SharedVariablesFolder() const
{
    return Program().DataRoot + QStringLiteral("Users/Var/");
}

QString TFormConfig::UserVariablesFolder() const
{
    const QString user = Program().CurrentUserName;
    // A user name read from the settings becomes a folder only when valid.
    if (user.isEmpty() || !IsValidPathName(user))
        return Program().DataRoot + QStringLiteral("Users/");
    return Program().DataRoot + QStringLiteral("Users/") + user + u'/';
}

namespace {
// The same two conditions as in UserVariablesFolder: when this is true, that method gives the
// user's own folder and not the common "Users/" one.
bool HasUser()
{
    return !Program().CurrentUserName.isEmpty() && IsValidPathName(Program().CurrentUserName);
}
} // namespace

void TFormConfig::ListVariablesFiles(const QString &usersFolder, const QString &userFolder)
{
    m_variableFilesListed = true;
    QStringList names;
    // Keeps the names sorted and free of duplicates without regard to case. The shared folder is
    // read first, so if it holds "Base" and the user's folder "BASE", the list shows "Base" once.
    // FCB_File_VarChange opens the shared file first as well.
    const auto add = [&names](const QString &name) {
        auto at = std::lower_bound(names.begin(), names.end(), name,
                                   [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        if (at != names.end() && at->compare(name, Qt::CaseInsensitive) == 0)
            return;
        names.insert(at, name);
    };
    FCB_File_Var->clear();
    FCB_File_Var->setEditText(QString());
    const QString users = WithSlash(usersFolder);
    const QString user = WithSlash(userFolder);
    if (!QFileInfo(SharedVariablesFolder()).isDir())
        MakeFolderPath(Program().DataRoot + QStringLiteral("Users/Var"));
    for (const QString &folder : {users + QStringLiteral("Var/"), user}) {
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
        // The extension must be "var" in small letters. completeBaseName() cuts only the last
        // part, so "team.b.var" is listed as "team.b", and adding ".var" leads back to the same
        // file.
        for (const QFileInfo &entry : entries)
            if (entry.suffix() == QLatin1String("var") && !RefusedVariablesFiles.contains(entry.completeBaseName()))
                add(entry.completeBaseName());
    }
    FCB_File_Var->addItems(names);
    FCB_File_Var->setEditText(QString());
    // A single file is opened at once, as there is nothing to choose. With none the new-file
    // command asks for a name, and with several the box waits empty for the user.
    if (names.size() == 1) {
        FCB_File_Var->setEditText(names.first());
        FCB_File_VarChange();
    } else if (names.isEmpty()) {
        Btn_NewFileVar->click();
    }
}

void TFormConfig::ShowNewNameBox()
{
    // The box and the label are hidden because the name field lies in the same place. While it is
    // visible, Btn_SaveVarClick refuses to save, so whoever hides it must do so before saving.
    Edit_Nuevo_ArchivoVar->clear();
    Edit_Nuevo_ArchivoVar->show();
    Edit_Nuevo_ArchivoVar->raise();
    Edit_Nuevo_ArchivoVar->setFocus();
    FCB_File_Var->hide();
    Label_ArchivoVAR_Actual->hide();
}

QString TFormConfig::NewFilesFolder() const
{
    return HasUser() ? UserVariablesFolder() : SharedVariablesFolder();
}

void TFormConfig::FoldFileBox()
{
    // The label takes over the name, so the box's text has to be right before this is called. The
    // label also serves as the record of the open set's name, which FCB_File_VarChange goes back
    // to after a failed read.
    Label_ArchivoVAR_Actual->setText(FCB_File_Var->currentText());
    const QRect box = FCB_File_Var->geometry();
    Label_ArchivoVAR_Actual->move(Label_ArchivoVAR_Actual->x(), box.y() + (box.height() - Label_ArchivoVAR_Actual->height()) / 2);
    Label_ArchivoVAR_Actual->show();
    FCB_File_Var->hide();
}

void TFormConfig::Label_ArchivoVAR_ActualClick()
{
    // With no file to choose, the click asks for a new name. Otherwise the box returns with the
    // label's text, and giving it the focus also saves pending changes through its focus handler.
    if (FCB_File_Var->count() == 0) {
        ShowNewNameBox();
        return;
    }
    FCB_File_Var->setEditText(Label_ArchivoVAR_Actual->text());
    Label_ArchivoVAR_Actual->hide();
    FCB_File_Var->show();
    FCB_File_Var->raise();
    FCB_File_Var->setFocus();
}

void TFormConfig::FCB_File_VarChange()
{
    const QString name = FCB_File_Var->currentText();
    if (name.isEmpty())
        return;
    // A chosen file that cannot be read or holds no variables changes
    // nothing: the open set keeps its file and name, so that its next save
    // never writes over the other file.
    const QString openFile = CurrentVariablesFile, openName = Label_ArchivoVAR_Actual->text();
    // The box's text is set back before folding, because FoldFileBox copies it into the label. In
    // the other order the label would keep the name of the file that could not be opened.
    const auto keepOpenSet = [&] {
        CurrentVariablesFile = openFile;
        FCB_File_Var->setEditText(openName);
        FoldFileBox();
    };
    QString path;
    // An invalid name leaves the path empty and is reported like a missing file. For a valid one
    // the shared folder is tried first, so a user's file of the same name is not reached.
    if (IsValidPathName(name + QStringLiteral(".var"))) {
        const QString shared = SharedVariablesFolder() + name + QStringLiteral(".var");
        const QString own = UserVariablesFolder() + name + QStringLiteral(".var");
        if (QFileInfo(shared).isFile())
            path = shared;
        else if (QFileInfo(own).isFile())
            path = own;
    }
    FoldFileBox();
    QStringList lines;
    QString error;
    ReadFault fault;
    if (path.isEmpty() || !ReadVariablesFile(path, &lines, &error, &fault)) {
        if (path.isEmpty())
            fault.file = ReadFault::File::Missing;
        RefuseVariablesFile(path.isEmpty() ? UserVariablesFolder() + name + QStringLiteral(".var") : path,
                            ReadFaultWords(fault), path.isEmpty() ? name : error);
        keepOpenSet();
        return;
    }
    // Set ahead of the load, so the editor and its file change together. When the text holds no
    // variables, LoadVariablesText returns before emptying anything and keepOpenSet restores the
    // old path.
    CurrentVariablesFile = path;
    MemoRecuperarVariables = lines;
    if (!LoadVariablesText(path)) {
        keepOpenSet();
        return;
    }
    // Some of the steps of a load may have marked the set as changed. It now equals its file, so
    // the next automatic save has nothing to do.
    Btn_GuardarVarAnalisis->setEnabled(false);
}

void TFormConfig::Btn_SaveVarClick()
{
    const QString name = FCB_File_Var->currentText();
    // Many handlers call this without checking first, so the conditions stand here: there must be
    // a change and a name, no message box open and no new name being typed. The loop below adds
    // that no node may be in the middle of an edit.
    if (!VariablesChanged() || name.isEmpty() || (Form_Lumo && TForm_Lumo::ModalBoxOpen) || !Edit_Nuevo_ArchivoVar->isHidden())
        return;
    for (TrcTreeView *tree : TreeViewVariables)
        if (tree->IsEditing())
            return;
    QString path;
    // The file that was read keeps its place: a name found in both folders
    // is read from the shared one, so the user's file is never written for it.
    if (!CurrentVariablesFile.isEmpty() && QFileInfo(CurrentVariablesFile).completeBaseName() == name)
        path = CurrentVariablesFile;
    else {
        if (!IsValidPathName(name + QStringLiteral(".var")))
            return;
        const QString own = UserVariablesFolder() + name + QStringLiteral(".var");
        const QString shared = SharedVariablesFolder() + name + QStringLiteral(".var");
        // Reached only when the name does not belong to the open file. An existing file is
        // preferred, the user's before the shared one, and a name found in neither folder starts a
        // new file in the folder for new files.
        if (QFileInfo(own).isFile())
            path = own;
        else if (QFileInfo(shared).isFile())
            path = shared;
        else
            path = NewFilesFolder() + name + QStringLiteral(".var");
    }
    MakeFolderPath(QFileInfo(path).absolutePath());
    Btn_SaveVar->setToolTip(LangText[9679].arg(path));
    SaveVariablesFile(path);
}

void TFormConfig::Btn_SaveAsVarClick()
{
    if (FCB_File_Var->currentText().isEmpty())
        return;
    const QString folder = NewFilesFolder();
    MakeFolderPath(folder);
    SaveDialogVariables->Title = LangText[2005];
    SaveDialogVariables->Filter = LangText[2031];
    SaveDialogVariables->FileName.clear();
    SaveDialogVariables->DefaultExt = QStringLiteral("var");
    SaveDialogVariables->InitialDir = folder;
    if (!SaveDialogVariables->Execute(this))
        return;
    const QString path = SaveDialogVariables->FileName;
    // The name must be in the box before the save, which adds the box's text to the list when the
    // file is not listed yet.
    FCB_File_Var->setEditText(QFileInfo(path).completeBaseName());
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = 1;
    SaveVariablesFile(path); // clears ModalBoxOpen on every way out
    CurrentVariablesFile = path;
    FoldFileBox();
}

void TFormConfig::Btn_NewFileVarClick()
{
    // The save has to come first: once the name box is visible the save handler refuses to work,
    // and ClearVariablesEditor would then discard the changes.
    Btn_SaveVar->click();
    ShowNewNameBox();
    FCB_File_Var->setEditText(LangText[2162]);
    ClearVariablesEditor();
    BtnVariables_G1Click(-1);
}

bool TFormConfig::Edit_Nuevo_ArchivoVarEnter()
{
    const QString name = Edit_Nuevo_ArchivoVar->text();
    if (name.isEmpty())
        return false;
    const QString file = name + QStringLiteral(".var");
    const QString shared = SharedVariablesFolder() + file;
    const QString own = UserVariablesFolder() + file;
    // A name held by either folder is refused: the shared file would hide a
    // new one of the user's, which could then never be opened.
    const bool valid = IsValidPathName(name) && FitsNameLength(file);
    if (!valid || QFileInfo::exists(shared) || QFileInfo::exists(own)) {
        // Marks a message box as open for the rest of this block, and Btn_SaveVarClick does not
        // save while that flag is up.
        ModalBoxFlag modal;
        const QString text = (valid ? LangText[8719] : LangText[8720]).arg(name);
        ShowMessage(MsgIcon::Warning, text, LangText[1004]);
        Edit_Nuevo_ArchivoVar->setFocus();
        return false;
    }
    // The save at the end of this method refuses to run while the modal flag is up, so it is
    // lowered first.
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = 0;
    // With the path and the name set to match, Btn_SaveVarClick takes its first branch and writes
    // to exactly this path without searching the folders again.
    CurrentVariablesFile = NewFilesFolder() + file;
    // Set before and after the insert, so the box shows the new name however the list reacts to
    // the added item.
    FCB_File_Var->setEditText(name);
    AddFileName(FCB_File_Var, name);
    FCB_File_Var->setEditText(name);
    // The order of these steps matters, because the save checks that the name box is hidden and
    // that something has changed. Marking the set as changed makes the file appear on disk even
    // when it has no variables yet.
    Edit_Nuevo_ArchivoVar->hide();
    FoldFileBox();
    MarkVariablesChanged();
    Btn_SaveVar->click();
    return true;
}

void TFormConfig::Btn_BorrarFileVarClick()
{
    // While a new name is being typed, this button cancels the typing and deletes nothing.
    if (!Edit_Nuevo_ArchivoVar->isHidden()) {
        Edit_Nuevo_ArchivoVar->clear();
        Edit_Nuevo_ArchivoVar->hide();
        FCB_File_Var->show();
        return;
    }
    if (!QFileInfo(CurrentVariablesFile).isFile())
        return;
    const auto answer = ShowMessage(MsgIcon::Warning,
                                    LangText[9760].arg(FCB_File_Var->currentText()),
                                    LangText[1002], QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return;
    // Only a file of the program's own folders is ever deleted.
    QFile file(CurrentVariablesFile);
    if (!LiesInsideFolder(CurrentVariablesFile, Program().DataRoot + QStringLiteral("Users")))
        WriteLog(QStringLiteral("Exception: BORV2202 ") + CurrentVariablesFile);
    else if (!file.remove())
        WriteLog(QStringLiteral("Exception: BORV2202 ") + file.errorString());
    // The path is forgotten before the folders are read again, so the commands below do not take
    // the deleted file for the open one. Reading the list may open a remaining file if it is the
    // only one; the new-file command after it leaves the editor empty in either case.
    CurrentVariablesFile.clear();
    ListVariablesFiles(Program().DataRoot + QStringLiteral("Users"), UserVariablesFolder());
    Btn_NewFileVarClick();
    if (FCB_File_Var->count() > 0) {
        // With files left to choose from, the name box just opened is closed again and the label
        // is shown empty. A click on it opens the list.
        Edit_Nuevo_ArchivoVar->hide();
        FCB_File_Var->setEditText(QString());
        FoldFileBox();
    }
}

void TFormConfig::BtnRecuperarVariablesClick()
{
    const QString own = NewFilesFolder();
    MakeFolderPath(own);
    OpenDialogEventos->Title = LangText[2007];
    OpenDialogEventos->Filter = LangText[2006];
    OpenDialogEventos->FileName.clear();
    OpenDialogEventos->DefaultExt = QStringLiteral("var");
    // The dialog starts in the match folder of the current team and season if that exists,
    // otherwise in "Users/" when there is a valid user, and otherwise in the folder for new files.
    QString initial = HasUser() ? Program().DataRoot + QStringLiteral("Users/") : own;
    if (!Program().TeamSeasonName.isEmpty() && IsValidPathName(Program().TeamSeasonName)) {
        const QString matches =
            Program().DataRoot + QStringLiteral("Teams/") + Program().TeamSeasonName + QStringLiteral("/Match_DataBase/");
        if (QFileInfo(matches).isDir())
            initial = matches;
    }
    OpenDialogEventos->InitialDir = initial;
    if (!OpenDialogEventos->Execute(this))
        return;
    const QString path = OpenDialogEventos->FileName;
    // Saves the open set while it is still intact. This must come before ModalBoxFlag, since the
    // save does nothing once that flag is up.
    Btn_SaveVar->click();
    ModalBoxFlag modal;
    QStringList lines;
    QString error;
    ReadFault fault;
    if (!ReadVariablesFile(path, &lines, &error, &fault)) {
        RefuseVariablesFile(path, ReadFaultWords(fault), error);
        return;
    }
    // The variables read replace the open set's under its name: a text of
    // group headers alone would empty the set and, at the next save, its file.
    if (VariableSet probe; probe.Read(lines, 0) && !probe.HoldsVariables()) {
        RefuseVariablesFile(path, LangText[8610], path + QStringLiteral(": group headers and no variable"));
        return;
    }
    MemoRecuperarVariables = lines;
    if (!LoadVariablesText(path))
        return;
    // The comparison ignores case, so "MATCH.LUMOS" counts too. Other files leave the name as it
    // was, and their variables are saved into the set already open.
    if (QFileInfo(path).suffix().compare(QLatin1String("lumos"), Qt::CaseInsensitive) == 0) {
        // A record's variables get a file only once the user names one.
        FCB_File_Var->setEditText(QString());
        ShowNewNameBox();
    }
    // The variables read are the open set's now: the next save writes them.
    MarkVariablesChanged();
}

// ---------------------------------------------------------------- hot keys and colours

void TFormConfig::Edit_TeclaRapidaVarKeyUp()
{
    RichTreeNode *node = CurrentGroupTree ? CurrentGroupTree->Selected() : nullptr;
    const int row = VariableRow(node);
    // A key belongs to a selected variable; without one no row takes it.
    if (row < 0)
        return;
    BusyCursor busy;
    const QString key = Edit_TeclaRapidaVar->text();
    // Typing the same key again needs no work. An empty text is let through even when the cell is
    // empty, so the state picture is removed in that case as well.
    if (key == HyperGrid_Variables.Cell(VariableColumn::HotKey, row) && !key.isEmpty())
        return;
    if (Variables.HotKeyOwner(key, row) >= 0) {
        // The busy cursor is put back before the message opens, so the user does not face a
        // waiting cursor over a box that needs a click.
        busy.Restore();
        ShowMessage(MsgIcon::Information,
                    LangText[9761].arg(key),
                    LangText[9762]);
        Edit_TeclaRapidaVar->clear();
        Edit_TeclaRapidaVar->setFocus();
        MarkVariablesChanged();
        return;
    }
    const QColor colour = SwatchColour(Pnel_ColorIcono);
    // The colour is stored together with the key, because the badge is drawn from both and
    // LoadVariablesText draws it again from these two cells.
    HyperGrid_Variables.SetCell(VariableColumn::HotKey, row, key);
    HyperGrid_Variables.SetCell(VariableColumn::Colour, row, QColorToText(colour));
    if (key.isEmpty()) {
        node->SetStateIndex(-1);
    } else {
        // The row number is also the picture number, so each variable has a badge of its own and
        // redrawing one leaves the others alone. A state index of -1 shows no badge.
        DrawHotKeyBadge(row, key, colour);
        node->SetStateIndex(row);
    }
    CurrentGroupTree->viewport()->update();
    MarkVariablesChanged();
}

void TFormConfig::Pnel_ColorIconoClick()
{
    ColorDialog_Config->Color = SwatchColour(Pnel_ColorIcono);
    if (!ColorDialog_Config->Execute(this))
        return;
    BusyCursor busy;
    ModalBoxFlag modal;
    const QColor colour = ColorDialog_Config->Color;
    // The swatch keeps the colour even when no variable is selected. When one is, the colour goes
    // to its row, and its badge is redrawn only if it has a key to show.
    SetSwatch(Pnel_ColorIcono, colour);
    RichTreeNode *node = CurrentGroupTree ? CurrentGroupTree->Selected() : nullptr;
    const int row = VariableRow(node);
    if (row > 0) {
        HyperGrid_Variables.SetCell(VariableColumn::Colour, row, QColorToText(colour));
        const QString key = HyperGrid_Variables.Cell(VariableColumn::HotKey, row);
        if (!key.isEmpty()) {
            DrawHotKeyBadge(row, key, colour);
            node->SetStateIndex(row);
        } else {
            node->SetStateIndex(-1);
        }
        CurrentGroupTree->viewport()->update();
    }
    MarkVariablesChanged();
}

void TFormConfig::PopupMenu_VariablesPopup(TrcTreeView *tree)
{
    // Only the entry that would change something is shown: "show" while the icons are on display,
    // "hide" while the badges are.
    CurrentGroupTree = tree;
    const bool shown = Program().ShowHotKeysOption == 1;
    for (QAction *a : PopupMenu_Variables->actions()) {
        if (a->objectName() == QLatin1String("MostrarTeclasrapidas1"))
            a->setVisible(!shown);
        else if (a->objectName() == QLatin1String("OcultarTeclasrapidas1"))
            a->setVisible(shown);
    }
}

void TFormConfig::SetHotKeyImages(bool badges)
{
    // Nodes without a row show the first free row's blank badge.
    int free = 1;
    // With rows 1 to 12 in use this stops at 13. If the table is full it stops at RowCount(), one
    // past the last row.
    while (free < HyperGrid_Variables.RowCount() && IntOr(HyperGrid_Variables.Cell(VariableColumn::Ref, free), 0) > 0)
        ++free;
    for (TrcTreeView *tree : TreeViewVariables) {
        tree->BeginUpdate();
        // The list and the numbers have to change together, because the same number means
        // different pictures in the two lists. A variable in row 5 with icon 42 uses picture 5
        // among the badges and picture 42 among the icons.
        tree->SetImages(badges ? &Pictures().ImageList_TeclasRapidas : &Pictures().ImageList_Eventos);
        for (RichTreeNode *node : tree->Items()->Nodes()) {
            const int row = VariableRow(node);
            const int image = badges ? (row > 0 ? row : free)
                                     : (row > 0 ? IntOr(HyperGrid_Variables.Cell(VariableColumn::ImageIndex, row), -1) : -1);
            node->SetImageIndex(image);
            node->SetSelectedIndex(image);
        }
        tree->EndUpdate();
        tree->viewport()->update();
    }
}

void TFormConfig::MostrarTeclasrapidas1Click()
{
    BusyCursor busy;
    // The option is set in the program's state, not only in the trees, because AddVariableRow and
    // LoadVariablesText read it to give later nodes the right kind of picture.
    Program().ShowHotKeysOption = 1;
    SetHotKeyImages(true);
}

void TFormConfig::OcultarTeclasrapidas1Click()
{
    BusyCursor busy;
    Program().ShowHotKeysOption = 0;
    SetHotKeyImages(false);
}

void TFormConfig::LayoutVariablesPage(bool editor)
{
    // In the editor the group panel starts at 10. In the wizard the file bar lies above it, so
    // with the bar 10 below the page's top it starts at 10 + 76 + 10 = 96. The height ends 8 above
    // the command panel: with that at 306, it is 288 or 202.
    const int top = editor ? 10 : Panel_Archivo_Var->y() - PanelConfig_Variables->y() + kFileBarHeight + 10;
    const int height = Panel_GrupoVariables_Mas->y() - 8 - top;
    Panel_GrupoVariables_No->setGeometry(kSideLeft, top, kSideWidth, height);
    // The variable panel must follow the group panel, or parts of the group's boxes would show
    // around it.
    PanelVarSelecc->setGeometry(Panel_GrupoVariables_No->geometry());
    if (!editor)
        Panel_Archivo_Var->setGeometry(PanelConfig_Variables->x() + kSideLeft, PanelConfig_Variables->y() + 10,
                                       kSideWidth, kFileBarHeight);
    Panel_Archivo_VarResize();
}
