// Insert mode of the comments window: the text to insert, composed from
// catalogue entries and typed words, the marks of the entries it holds, the
// popup that creates entries from its selected text, and Accept handing the
// text to the memo or rich edit that opened the window (from the analysis
// window also into the observations of its event or match).
#include "comments/UnitComenTec.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramGraph.h"
#include "canvas/DiagramView.h"
#include "canvas/GraphObject.h"
#include "comments/ComenTecPanelFile.h"
#include "platform/TrcTreeView.h"
#include "reports/UnitInformes.h"
#include "app/ProgramState.h"
#include "widgets/WindowParts.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace {
bool IsEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}
} // namespace

void TForm_ComenTec::BuildInsertCommands()
{
    Popup_TextoInsertar = new QMenu(this);
    Popup_TextoInsertar->setObjectName(QStringLiteral("Popup_TextoInsertar"));
    auto item = [this](const char *name, const QString &caption, const QKeySequence &keys = {}) {
        QAction *a = Popup_TextoInsertar->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(keys);
        return a;
    };
    CrearCategoriaTexto = item("CrearCategoriaTexto", LangText[9699]);
    CrearSubCategoriaTexto = item("CrearSubCategoriaTexto", LangText[9700]);
    CrearComentarioTexto = item("CrearComentarioTexto", LangText[9701]);
    CrearValoracionTexto = item("CrearValoracionTexto", LangText[9702]);
    Popup_TextoInsertar->addSeparator();
    CortarTexto = item("CortarTexto", LangText[8250], QKeySequence::Cut);
    CopiarTexto = item("CopiarTexto", LangText[8251], QKeySequence::Copy);
    PegarTexto = item("PegarTexto", LangText[8252], QKeySequence::Paste);
    connect(CrearCategoriaTexto, &QAction::triggered, this,
            [this] { CreateFromSelectedText(&TForm_ComenTec::BtnNuevaCategoriaClick, TV_Categorias, false); });
    connect(CrearSubCategoriaTexto, &QAction::triggered, this,
            [this] { CreateFromSelectedText(&TForm_ComenTec::Btn_NuevaSubCategoriaClick, TV_Categorias, false); });
    connect(CrearComentarioTexto, &QAction::triggered, this,
            [this] { CreateFromSelectedText(&TForm_ComenTec::BtnNuevoComentarioTClick, TV_ComentariosT, true); });
    connect(CrearValoracionTexto, &QAction::triggered, this,
            [this] { CreateFromSelectedText(&TForm_ComenTec::BtnNuevoSubComentarioTClick, TV_ComentariosT, true); });
    connect(CortarTexto, &QAction::triggered, Memo_ComentariosTecnicos, &QTextEdit::cut);
    connect(CopiarTexto, &QAction::triggered, Memo_ComentariosTecnicos, &QTextEdit::copy);
    connect(PegarTexto, &QAction::triggered, Memo_ComentariosTecnicos, &QTextEdit::paste);

    Memo_ComentariosTecnicos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo_ComentariosTecnicos, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        Popup_TextoInsertarPopup();
        Popup_TextoInsertar->popup(Memo_ComentariosTecnicos->viewport()->mapToGlobal(at));
    });
    OnEvent(Memo_ComentariosTecnicos, QEvent::KeyPress, [this](QEvent *e) {
        // Delete takes the one character after the caret, never a selection.
        const auto *key = static_cast<QKeyEvent *>(e);
        if (key->key() != Qt::Key_Delete || key->modifiers() != Qt::NoModifier)
            return false;
        QTextCursor cursor = Memo_ComentariosTecnicos->textCursor();
        cursor.clearSelection();
        cursor.deleteChar();
        Memo_ComentariosTecnicos->setTextCursor(cursor);
        return true;
    });
    OnEvent(Memo_ComentariosTecnicos, QEvent::KeyRelease, [this](QEvent *e) {
        if (!IsEnter(static_cast<QKeyEvent *>(e)))
            MarkUsedComments();
        return false;
    });
    OnEvent(Panel2_TextoInsertar, QEvent::MouseButtonDblClick, [this](QEvent *) {
        Memo_ComentariosTecnicos->clear();
        return true;
    });
    // In insert mode a comment is taken into the text by a double click or
    // Enter (the label edit keeps Enter while it runs).
    OnEvent(TV_ComentariosT->viewport(), QEvent::MouseButtonDblClick, [this](QEvent *e) {
        if (ComenTecMode != 1)
            return false;
        RichTreeNode *node = TV_ComentariosT->GetNodeAt(static_cast<QMouseEvent *>(e)->position().toPoint());
        if (!node)
            return false;
        TV_ComentariosT->SetSelected(node);
        AppendSelectedComment();
        return true;
    });
    OnEvent(TV_ComentariosT, QEvent::KeyPress, [this](QEvent *e) {
        if (ComenTecMode != 1 || !IsEnter(static_cast<QKeyEvent *>(e)) || TV_ComentariosT->IsEditing())
            return false;
        AppendSelectedComment();
        return true;
    });
}

void TForm_ComenTec::MarkUsedComments()
{
    if (ComenTecMode != 1)
        return;
    TV_ComentariosT->setUpdatesEnabled(false);
    Catalogue->MarkUsedComments(Memo_ComentariosTecnicos->toPlainText());
    TV_ComentariosT->setUpdatesEnabled(true);
}

void TForm_ComenTec::AppendSelectedComment()
{
    RichTreeNode *node = TV_ComentariosT->Selected();
    if (ComenTecMode != 1 || !node)
        return;
    // The piece goes after the selection, which stays as it is; the caret
    // ends after the piece so that typing goes on from there.
    const QString piece = ComenTecCatalogue::AppendedPiece(node->Text());
    QTextCursor cursor = Memo_ComentariosTecnicos->textCursor();
    const int end = cursor.selectionEnd();
    cursor.setPosition(end);
    cursor.insertText(piece);
    Memo_ComentariosTecnicos->setTextCursor(cursor);
    Memo_ComentariosTecnicos->setFocus();
    ComenTecCatalogue::MarkUsed(node);
    TV_ComentariosT->viewport()->update();
}

void TForm_ComenTec::Popup_TextoInsertarPopup()
{
    const bool panel = !PanelName().isEmpty() && !Program().LastComenTecPanelPath.isEmpty();
    const bool category = panel && SelectedCategory();
    CrearCategoriaTexto->setEnabled(panel);
    CrearSubCategoriaTexto->setEnabled(category);
    CrearComentarioTexto->setEnabled(category);
    CrearValoracionTexto->setEnabled(panel && SelectedComment());
}

void TForm_ComenTec::CreateFromSelectedText(void (TForm_ComenTec::*command)(), TrcTreeView *tree, bool remark)
{
    const QString name = Memo_ComentariosTecnicos->textCursor().selectedText();
    (this->*command)();
    // The new node's label edit ends with the selected text, cleaned as
    // every name of the catalogue is.
    if (QLineEdit *editor = LabelEditorOf(tree)) {
        editor->setText(name);
        CommitLabelEdits();
    }
    if (remark)
        MarkUsedComments();
}

void TForm_ComenTec::DeliverInsertedText()
{
    QString text = Memo_ComentariosTecnicos->toPlainText();
    if (text.endsWith(u'\n'))
        text.chop(1);

    if (InsertTargetMemo) {
        InsertTargetMemo->setPlainText(text);
        // The analysis window stores what its comment box now shows the one
        // way it stores every change of it: for the event or match its tree
        // has selected (the event grid's current row is the event made
        // last, not always the one chosen).
        TForm_Lumo *lumo = Form_Lumo.Existing();
        if (lumo && lumo->isVisible() && InsertTargetMemo == lumo->Memo_ComentarioEvento)
            lumo->Memo_ComentarioEventoKeyUp();
    }
    if (InsertTargetRichEdit) {
        InsertTargetRichEdit->setPlainText(text);
        TForm_Informe1 *reports = Form_Informe1.Existing();
        if (reports && reports->isVisible() && InsertTargetRichEdit == reports->Edit_TextObjeto) {
            DiagramView *slide = reports->SG_Diapositiva;
            if (slide && slide->Graph().SelectedObjects().Count() > 0) {
                slide->Graph().SelectedObjects().Items(0)->SetText(InsertTargetRichEdit->toPlainText());
                reports->Edit_TextObjeto->setToolTip(QString());
            }
        }
    }
}
