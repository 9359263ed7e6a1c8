#pragma once
#include "comments/ComenTecCatalogue.h"
#include "platform/DimmedDialog.h"
#include "platform/FileWrites.h"
#include "platform/ImageList.h"
#include "platform/TrcTreeView.h"

#include <QPoint>
#include <QPair>
#include <QVector>

#include <functional>
#include <optional>
#include <QRect>

class ClickLabel;
class FileDialog;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QTimer;
class QToolButton;

// The technical-comments window (object Form_ComenTec): a modal window in
// which a coach keeps panels of technical comments (categories and
// subcategories, their comments and each comment's ratings) and, in insert
// mode, picks comments for a text. Created by the main window's
// OpenTechCommentsEditor (or the teams dialog after a profile is chosen),
// moded with SetComenTecMode, shown modally and freed.
// The class is one window; its code is split by job:
//   UnitComenTec.cpp         creation, modes, showing and closing, timer, layout,
//                            active panel, panel-edge dragging, hover glyphs
//   UnitComenTecFiles.cpp    panel files: list, open, load, create, save, save
//                            as, delete, the panel-name checks
//   UnitComenTecEditing.cpp  category and comment commands, the trees' handlers,
//                            the icon palette
//   UnitComenTecInsert.cpp   insert mode: the text to insert, its marks and
//                            popup, appending entries, handing the text over
class TForm_ComenTec : public DimmedDialog
{
    Q_OBJECT
public:
    explicit TForm_ComenTec(QWidget *parent = nullptr);
    ~TForm_ComenTec() override;

    // ---- State ----
    int ComenTecMode = 0;                  // 0 editor, 1 insert
    QPlainTextEdit *InsertTargetMemo = nullptr;
    QTextEdit *InsertTargetRichEdit = nullptr;
    int ActivePanel = 0;                   // 0 none, 1 categories, 2 comments, 3 text to insert
    QString CurrentPanelPath;              // full path of the open panel file
    ComenTecCatalogue *Catalogue;          // tables, trees and their rules

    // The two modified flags, carried by the hidden save buttons.
    bool PanelModified() const;
    bool CommentsModified() const;

    // ---- Window parts ----
    QLabel *PanelPpal_ComenTec;            // title bar
    QLabel *Image1;                        // busy animation at its right end
    QFrame *Panel_ComenTec;                // everything below the title bar
    QToolButton *Btn_EditorComTec;
    QToolButton *Btn_MostrarOcultarPanel;  // Tag 1: panel-file strip shown
    QFrame *MiniPanel_FileComenTec;        // panel-file strip
    QLabel *MiniPanel2_FileComenTec;       // its title
    ClickLabel *Label_MiniPanel_FileComenT;
    QComboBox *FCB_File_ComenTec;
    QLineEdit *Edit_NuevaFile_ComenTec;
    QToolButton *Btn_NewFileComenT, *Btn_BorrarFileComenT, *Btn_SaveAsComenT, *BtnRecuperarComenTec;
    QLabel *MiniPanel2_Usuario;            // colour source of the active title

    QFrame *Panel_Categorias;
    QLabel *Panel2_Categorias;
    QFrame *PanelBotonesCategorias;
    QToolButton *BtnNuevaCategoria, *Btn_NuevaSubCategoria, *BtnContraer, *BtnNoContraer, *Btn_ColorCategorias;
    TrcTreeView *TV_Categorias;
    QMenu *PopupMenu_Categorias;

    QFrame *Panel_ComentariosT;
    QLabel *Panel2_ComentariosT;
    QFrame *PanelBotonesComenT;
    QToolButton *BtnNuevoComentarioT, *BtnNuevoSubComentarioT, *Btn_ContraerComenT, *Btn_NoContraerComenT,
        *Btn_ColorComenTec, *Btn_Font_Negrita;
    QFrame *Panel_Iconos_ComenT;
    QToolButton *Btn_MasIconos, *Btn_MenosIconos;
    TrcTreeView *TV_ComentariosT;
    QMenu *PopupMenu_ComenTec;

    QFrame *Panel_TextoInsertar;
    QLabel *Panel2_TextoInsertar;
    QTextEdit *Memo_ComentariosTecnicos;

    QPushButton *BitBtnAceptarComTec, *BitBtn_AyudaComTec;
    QPushButton *Btn_SaveComenT;           // hidden: the save of the open panel
    QPushButton *Btn_GuardarCategorias;    // hidden: enabled = PanelModified
    QPushButton *Btn_GuardarComentariosT;  // hidden: enabled = CommentsModified
    QTimer *Timer4;                        // 200 ms: busy animation, autosave
    QAction *EditDelete;                   // Delete key in the trees
    QAction *Salir_NuevoArchivo;           // Escape in the new-panel edit

    ImageList ImageList_TVCategorias{QSize(16, 16)};
    FileDialog *OpenDialog_ComenTec;
    FileDialog *SaveDialog_ComenTec;

    // ---- Modes and frame ----
    void SetComenTecMode(int mode);
    // Closing, however it comes (Accept, the close box, Escape): a changed
    // panel is saved, the timer stops. A save that fails keeps the window
    // open with its work, unless the user, told so, lets the changes go.
    void done(int result) override;
    void Timer4Timer();
    void SetActivePanel(int panel);
    void ClearActivePanel();
    void Btn_MostrarOcultarPanelClick();

    // ---- Panel files (UnitComenTecFiles.cpp) ----
    // Reads a panel file into the model and the trees; a missing file loads
    // nothing; a file that can't be read or holds no panel throws and changes
    // nothing.
    void LoadComenTecPanel(const QString &path);
    // The same, telling the user (and the log) when the file can't be loaded.
    bool LoadPanelReporting(const QString &path);
    void ListComenTecPanels(const QString &usersRoot, const QString &userFolder);
    void BuildCategoryTree() { Catalogue->BuildCategoryTree(); }
    void BuildCommentTree(qint64 categoryId) { Catalogue->BuildCommentTree(categoryId); }
    void StoreCommentsOfCategory(qint64 categoryId) { Catalogue->StoreCommentsOfCategory(categoryId); }
    // Writes the file when a flag is set; false when the write failed.
    bool SaveComenTecPanel(const QString &path);
    void CreateComenTecPanel();
    bool ValidatePanelName(const QString &name);
    // The panel name in use (the combo's text).
    QString PanelName() const;
    // Saves the open panel; false only when a save was tried and failed.
    bool Btn_SaveComenTClick();
    void Btn_SaveAsComenTClick();
    void BtnRecuperarComenTecClick();
    void Btn_BorrarFileComenTClick();
    void FCB_File_ComenTecChange();
    void Btn_NewFileComenTClick();
    void Edit_NuevaFile_ComenTecKeyPress();   // Enter in the new-panel edit
    void Salir_NuevoArchivoExecute();
    void Label_MiniPanel_FileComenTClick();
    void BitBtnAceptarComTecClick();

    // ---- Insert mode (UnitComenTecInsert.cpp) ----
    QMenu *Popup_TextoInsertar;            // popup of the text to insert
    QAction *CrearCategoriaTexto, *CrearSubCategoriaTexto, *CrearComentarioTexto, *CrearValoracionTexto;
    QAction *CortarTexto, *CopiarTexto, *PegarTexto;
    // The comment tree's marks for the text to insert.
    void MarkUsedComments();
    // The selected comment or rating appended to the text to insert.
    void AppendSelectedComment();
    void Popup_TextoInsertarPopup();
    // Accept in insert mode: the composed text into the targets (and, from
    // the analysis window, into the observations of its event or match).
    void DeliverInsertedText();

    // ---- Editing (UnitComenTecEditing.cpp) ----
    void BtnNuevaCategoriaClick();
    void Btn_NuevaSubCategoriaClick();
    void Btn_ColorCategoriasClick();
    void BtnContraerClick();
    void BtnNoContraerClick();
    void TV_CategoriasChange(RichTreeNode *node);
    // A category node dragged and dropped at a point of the tree's viewport.
    void TV_CategoriasDragDrop(RichTreeNode *source, const QPoint &point);
    void BtnNuevoComentarioTClick();
    void BtnNuevoSubComentarioTClick();
    void Btn_ColorComenTecClick();
    void Btn_Font_NegritaClick();
    void Btn_ContraerComenTClick();
    void Btn_NoContraerComenTClick();
    void TV_ComentariosTChange(RichTreeNode *node);
    void SetCommentIcon(int imageIndex);
    void BuildIconPalette();
    void Btn_MasIconosClick();
    void Btn_MenosIconosClick();
    void EditDeleteExecute();
    // Ends a running label edit of either tree, keeping the typed text.
    void CommitLabelEdits();
    // The editor of a running label edit (none when the tree is not editing).
    static QLineEdit *LabelEditorOf(TrcTreeView *tree);

protected:
    void showEvent(QShowEvent *event) override;

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_filtering = false; // the event filter acts from the end of building to the start of destruction
    void BuildWindow();
    void BuildFileStrip();
    void BuildCategoryPanel();
    void BuildCommentPanel();
    void BuildInsertPanel();
    void BuildInsertCommands();
    // A create command of the popup, its new node named after the selected text.
    void CreateFromSelectedText(void (TForm_ComenTec::*command)(), TrcTreeView *tree, bool remark);
    // A tree of the window with its popup menu: the entries given, then "Eliminar".
    TrcTreeView *MakeTree(QWidget *panel, const char *name, QMenu **menu, const char *menuName,
                          const QVector<QPair<QString, std::function<void()>>> &entries);
    void SetGlyphs();
    void FillTreeImages();
    void ModifiedChanged();

    // Layout handlers.
    void LayoutPanels();
    void PanelBotonesCategoriasResize();
    void Panel_CategoriasResize();
    void Panel_ComentariosTResize();
    void Panel_TextoInsertarResize();
    void PlaceStripAndButtons();

    // Hover and panel dragging.
    struct HoverGlyph {
        QToolButton *button;
        int rest;
        int hot;
    };
    std::optional<HoverGlyph> HoverGlyphOf(QToolButton *button) const;
    void RaisePalette();
    void ButtonEnter(QToolButton *button);
    void ButtonLeave(QToolButton *button);
    void AcceptEnter(QPushButton *button);
    void AcceptLeave(QPushButton *button);
    bool StartPanelDrag(QWidget *handle, QMouseEvent *event);
    void MovePanelDrag(QMouseEvent *event);
    void EndPanelDrag();
    void SetTitleActive(QLabel *title, bool active);

    // The guard of the editing commands: false (after focusing the new-panel
    // edit or showing the invalid-name message) when they must not run.
    bool CommandAllowed();
    bool NewPanelEditShown() const;
    void ShowNameAsLabel();
    void ShowCombo();
    // Saves the open panel when it has a name (pointer over a "new" button or Accept).
    void SaveWhenNamed();
    // Collapse / expand rules shared by both trees.
    void CollapseTree(TrcTreeView *tree, QToolButton *collapse, QToolButton *expand);
    void ExpandTree(TrcTreeView *tree, QToolButton *collapse, QToolButton *expand, bool categories);
    void StartLabelEdit(TrcTreeView *tree, RichTreeNode *node);
    void WatchLabelEditor(QObject *editor);
    void CategoryEdited(RichTreeNode *node, QString &text);
    void CommentEdited(RichTreeNode *node, QString &text);
    RichTreeNode *SelectedCategory() const;
    RichTreeNode *SelectedComment() const;
    void ShowTreeMenu(TrcTreeView *tree, QMenu *menu, const QPoint &pos);
    void CategoryTreeLeft();
    void ReportSaveFailure(const QString &path, const WriteResult &why);
    void EmptyPanel();

    struct PanelDragState {
        QWidget *handle = nullptr;
        QPoint pressAt;
        QRect categories, comments, insert;
        bool horizontal = false;
    } m_drag;
    // Category drag within the tree.
    RichTreeNode *m_dragNode = nullptr;
    QPoint m_dragStart;
    bool m_dragging = false;
    bool m_saveFailureShown = false;
    bool m_savingUnasked = false; // the timer's save, which nobody asked for
    bool m_closing = false;
};

extern TForm_ComenTec *Form_ComenTec;
