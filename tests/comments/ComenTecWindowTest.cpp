// The comments window as a user drives it: panels listed, created, opened,
// edited through the commands and the trees, saved and deleted.
#include "TestSupport.h"
#include "comments/ComenTecPanelFile.h"
#include "comments/UnitComenTec.h"

#include "analysis/AnalysisFixture.h"
#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "formats/RecordCodecs.h"
#include "formats/TaggedText.h"
#include "platform/ClickLabel.h"
#include "platform/Cp1252.h"
#include "platform/SessionKeepers.h"
#include "platform/TrcTreeView.h"
#include "shell/Calend.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QEnterEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ComenTec;

// PrintTo(QString) comes with the analysis fixture.

namespace {

const QString kUser = QStringLiteral("Ana");

// The program started with a signed-in user; the comments window is made by
// Open() and shown without a modal loop.
struct Fixture {
    Fixture()
    {
        Program().CurrentUserName = kUser;
        Program().LastComenTecPanelPath.clear();
        QDir().mkpath(UserFolder());
    }
    ~Fixture() { window.reset(); }

    QString Users() const { return Program().DataRoot + "Users"; }
    QString UserFolder() const { return Users() + "/" + kUser + "/"; }
    QString SharedFolder() const { return Users() + "/TechComments/"; }

    TForm_ComenTec *Open(int mode = 0)
    {
        window = std::make_unique<TForm_ComenTec>();
        window->SetComenTecMode(mode);
        window->show();
        QCoreApplication::processEvents();
        return window.get();
    }

    // Writes a panel file with these category and comment lines.
    static void WritePanel(const QString &path, const QStringList &categories, const QStringList &comments = {})
    {
        QDir().mkpath(QFileInfo(path).path());
        QStringList text{"01/02/2026", "", "", "", "", "", "", "", "", "", kCategoriesTag};
        text += categories;
        text << kCommentsTag;
        text += comments;
        text << kUserOptionsTag << kObservationsTag;
        ASSERT_TRUE(WriteComenTecPanelFile(path, text));
    }

    static QStringList ReadPanel(const QString &path)
    {
        QStringList lines;
        EXPECT_TRUE(ReadComenTecPanelFile(path, &lines)) << path.toStdString();
        return lines;
    }

    TempProgramFolder home;
    Started started;
    ScriptedMessages boxes{QMessageBox::Yes};
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm_ComenTec> window;
};

// Types a panel name into the new-panel edit and presses Enter.
void CreatePanel(TForm_ComenTec *w, const QString &name)
{
    w->Edit_NuevaFile_ComenTec->setText(name);
    QTest::keyClick(w->Edit_NuevaFile_ComenTec, Qt::Key_Return);
}

QLineEdit *LabelEditor(TrcTreeView *tree)
{
    return TForm_ComenTec::LabelEditorOf(tree);
}

// Ends a label edit with the text typed.
void FinishLabelEdit(TForm_ComenTec *w, TrcTreeView *tree, const QString &text)
{
    QLineEdit *editor = LabelEditor(tree);
    ASSERT_TRUE(editor);
    editor->selectAll();
    editor->insert(text);
    w->CommitLabelEdits();
    QCoreApplication::processEvents();
}

QPoint LabelPoint(TrcTreeView *tree, RichTreeNode *node)
{
    const QRect r = tree->visualRect(tree->Items()->IndexOf(node));
    // Editor mode: the image, then the caption.
    return QPoint(r.left() + 18 + 8, r.center().y());
}

} // namespace

TEST(ComenTecWindow, ListingOpeningAndCreatingPanels)
{
    Fixture f;
    // No panel anywhere: a new panel is started at once.
    TForm_ComenTec *w = f.Open();
    EXPECT_TRUE(QFileInfo(f.SharedFolder()).isDir()) << "listing makes the shared folder";
    EXPECT_TRUE(w->Edit_NuevaFile_ComenTec->isVisible());
    EXPECT_FALSE(w->FCB_File_ComenTec->isVisible());
    EXPECT_EQ(w->PanelPpal_ComenTec->text(), LangText[9697]);

    // Names that can't be panels are refused with the message, no file made.
    for (const QString name : {LangText[2162], QString(".."), QString("a/b")}) {
        f.boxes.asked.clear();
        CreatePanel(w, name);
        ASSERT_EQ(f.boxes.asked.size(), 1) << name.toStdString();
        EXPECT_EQ(f.boxes.asked[0].text, LangText[9675]);
        EXPECT_EQ(f.boxes.asked[0].title, LangText[1014]);
        EXPECT_TRUE(w->Edit_NuevaFile_ComenTec->isVisible());
    }
    EXPECT_TRUE(QDir(f.UserFolder()).entryList(QDir::Files).isEmpty());
    // Typing refuses what a file name cannot hold.
    w->Edit_NuevaFile_ComenTec->clear();
    QTest::keyClicks(w->Edit_NuevaFile_ComenTec, "De/fen:sa?");
    EXPECT_EQ(w->Edit_NuevaFile_ComenTec->text(), "Defensa");

    // Enter makes the empty panel file in the user's folder.
    f.boxes.asked.clear();
    QTest::keyClick(w->Edit_NuevaFile_ComenTec, Qt::Key_Return);
    EXPECT_TRUE(f.boxes.asked.isEmpty());
    const QString path = f.UserFolder() + "Defensa.ctc";
    ASSERT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(Fixture::ReadPanel(path).mid(1),
              QStringList({"", "", "", "", "", "", "", "", "", kCategoriesTag, kCommentsTag, kUserOptionsTag, kObservationsTag}));
    EXPECT_EQ(w->CurrentPanelPath, path);
    EXPECT_EQ(Program().LastComenTecPanelPath, path);
    EXPECT_FALSE(w->Edit_NuevaFile_ComenTec->isVisible());
    EXPECT_EQ(w->Label_MiniPanel_FileComenT->text(), "Defensa");
    EXPECT_FALSE(w->PanelModified());

    // The same name again is refused with the warning.
    w->Btn_NewFileComenTClick();
    CreatePanel(w, "Defensa");
    ASSERT_EQ(f.boxes.asked.size(), 1);
    EXPECT_EQ(f.boxes.asked[0].text, LangText[9673].arg("\"Defensa\""));
    EXPECT_EQ(f.boxes.asked[0].title, LangText[1004]);
    EXPECT_TRUE(w->Edit_NuevaFile_ComenTec->isVisible());
    // Escape gives the choice back.
    QTest::keyClick(w->Edit_NuevaFile_ComenTec, Qt::Key_Escape);
    EXPECT_FALSE(w->Edit_NuevaFile_ComenTec->isVisible());
    EXPECT_TRUE(w->FCB_File_ComenTec->isVisible());
}

TEST(ComenTecWindow, ListingTable)
{
    const struct {
        const char *name;
        QStringList shared, own;
        QStringList listed;
        QString opened; // "shared" / "own" / "" (none opened)
    } cases[] = {
        {"one in each folder, the same name", {"Defensa.ctc"}, {"Defensa.ctc"}, {"Defensa"}, "shared"},
        {"one of the user's", {}, {"Ataque.ctc", "Mayus.CTC"}, {"Ataque"}, "own"},
        {"several to choose from", {"B.ctc"}, {"A.ctc"}, {"A", "B"}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        for (const QString &file : c.shared)
            Fixture::WritePanel(f.SharedFolder() + file, {"1;0;;COMPARTIDO;clBlack;fsBold;"});
        for (const QString &file : c.own)
            Fixture::WritePanel(f.UserFolder() + file, {"1;0;;PROPIO;clBlack;fsBold;"});
        TForm_ComenTec *w = f.Open();
        QStringList listed;
        for (int i = 0; i < w->FCB_File_ComenTec->count(); ++i)
            listed << w->FCB_File_ComenTec->itemText(i);
        EXPECT_EQ(listed, c.listed);
        EXPECT_FALSE(w->Edit_NuevaFile_ComenTec->isVisible());
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(w->FCB_File_ComenTec->isVisible());
            EXPECT_EQ(w->TV_Categorias->Items()->Count(), 0);
            continue;
        }
        const QString folder = c.opened == "shared" ? f.SharedFolder() : f.UserFolder();
        EXPECT_EQ(w->CurrentPanelPath, folder + c.listed.first() + ".ctc");
        ASSERT_EQ(w->TV_Categorias->Items()->Count(), 1);
        EXPECT_EQ(w->TV_Categorias->Items()->TopLevel(0)->Text(), c.opened == "shared" ? "COMPARTIDO" : "PROPIO");
        EXPECT_TRUE(w->Label_MiniPanel_FileComenT->isVisible());
    }
}

TEST(ComenTecWindow, EditingCategoriesAndComments)
{
    Fixture f;
    TForm_ComenTec *w = f.Open();
    CreatePanel(w, "Defensa");
    const QString path = f.UserFolder() + "Defensa.ctc";
    TrcTreeView *cats = w->TV_Categorias, *coms = w->TV_ComentariosT;

    // A new category starts its label edit; a lower-case name shows in capitals.
    QTest::mouseClick(w->BtnNuevaCategoria, Qt::LeftButton);
    ASSERT_EQ(cats->Items()->Count(), 1);
    RichTreeNode *top = cats->Items()->TopLevel(0);
    EXPECT_EQ(top->Text(), LangText[8132]);
    EXPECT_TRUE(cats->IsEditing());
    FinishLabelEdit(w, cats, "defensa zonal");
    EXPECT_EQ(top->Text(), "DEFENSA ZONAL");
    EXPECT_TRUE(w->PanelModified());

    QTest::mouseClick(w->Btn_NuevaSubCategoria, Qt::LeftButton);
    FinishLabelEdit(w, cats, "Repliegue");
    RichTreeNode *sub = top->GetFirstChild();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->Text(), "Repliegue");
    EXPECT_EQ(cats->Selected(), sub);
    QTest::mouseClick(w->BtnNuevoComentarioT, Qt::LeftButton);
    FinishLabelEdit(w, coms, "Bloque bajo");
    QTest::mouseClick(w->BtnNuevoSubComentarioT, Qt::LeftButton);
    FinishLabelEdit(w, coms, "Bien");
    EXPECT_TRUE(w->CommentsModified());
    cats->SetSelected(top);
    EXPECT_EQ(coms->Items()->Count(), 0) << "the category shows its own entries";
    QTest::mouseClick(w->BtnNuevoComentarioT, Qt::LeftButton);
    FinishLabelEdit(w, coms, "Presión");
    w->Btn_SaveComenTClick();
    QStringList saved = Fixture::ReadPanel(path);
    EXPECT_EQ(SectionLines(saved, kCategoriesTag),
              QStringList({"1;0;;DEFENSA ZONAL;clBlack;fsBold;", "2;1;1;Repliegue;clBlack;;"}));
    EXPECT_EQ(SectionLines(saved, kCommentsTag),
              QStringList({"1;0;;Bloque bajo;clBlack;;2;13;13;4;;", "2;1;1;Bien;clBlack;;2;11;11;4;;",
                           "3;0;;Presión;clBlack;;1;13;13;4;;"}));
    EXPECT_FALSE(w->PanelModified());
    EXPECT_FALSE(w->CommentsModified());

    // A category with a subcategory is not deleted.
    cats->setFocus();
    cats->SetSelected(top);
    f.boxes.asked.clear();
    QTest::keyClick(cats, Qt::Key_Delete);
    ASSERT_EQ(f.boxes.asked.size(), 1);
    EXPECT_EQ(f.boxes.asked[0].text, LangText[9670]);
    EXPECT_EQ(f.boxes.asked[0].title, LangText[1004]);
    EXPECT_EQ(cats->Items()->Count(), 2);
    // No leaves everything as it was, and the analysis window's autosave free.
    cats->SetSelected(sub);
    f.boxes.answers << QMessageBox::No;
    w->EditDeleteExecute();
    EXPECT_EQ(f.boxes.asked.last().text, LangText[9671]);
    EXPECT_EQ(f.boxes.asked.last().title, LangText[1002]);
    EXPECT_EQ(cats->Items()->Count(), 2);
    EXPECT_FALSE(w->PanelModified());
    EXPECT_EQ(Form_Lumo->ModalBoxOpen, 0);
    // Yes: the subcategory, then the category, go with their entries.
    w->EditDeleteExecute();
    EXPECT_EQ(cats->Items()->Count(), 1);
    EXPECT_EQ(cats->Selected(), top);
    cats->setFocus();
    w->EditDeleteExecute();
    EXPECT_EQ(cats->Items()->Count(), 0);
    EXPECT_EQ(coms->Items()->Count(), 0);
    w->Btn_SaveComenTClick();
    saved = Fixture::ReadPanel(path);
    EXPECT_TRUE(SectionLines(saved, kCategoriesTag).isEmpty());
    EXPECT_TRUE(SectionLines(saved, kCommentsTag).isEmpty());
}

TEST(ComenTecWindow, CommentCommands)
{
    Fixture f;
    Fixture::WritePanel(f.UserFolder() + "Defensa.ctc", {"1;0;;DEFENSA;clBlack;fsBold;"},
                        {"1;0;;Presión;clBlack;;1;;;4;;", "2;1;1;Bien;clBlack;;1;;;4;;"});
    TForm_ComenTec *w = f.Open();
    TrcTreeView *coms = w->TV_ComentariosT;
    ASSERT_EQ(coms->Items()->Count(), 2);
    RichTreeNode *press = coms->Items()->TopLevel(0);
    coms->SetSelected(press);
    // Colour, bold and an icon of the palette.
    f.dialogs.answers << ScriptedDialogs::Colour(QColor(0, 128, 0));
    QTest::mouseClick(w->Btn_ColorComenTec, Qt::LeftButton);
    EXPECT_EQ(press->FontColor(), QColor(0, 128, 0));
    QTest::mouseClick(w->Btn_Font_Negrita, Qt::LeftButton);
    EXPECT_TRUE(press->Bold());
    auto *icon = w->Panel_Iconos_ComenT->findChild<QToolButton *>("Icono_40");
    ASSERT_TRUE(icon);
    const auto icons = w->Panel_Iconos_ComenT->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(icons.size(), 45);
    icon->click();
    EXPECT_EQ(press->ImageIndex(), 40);
    EXPECT_TRUE(w->PanelModified() && w->CommentsModified());
    // The palette opens to its lowest icon and folds back.
    w->Btn_MasIconosClick();
    EXPECT_EQ(w->Panel_Iconos_ComenT->height(), 25 * 4 + 5 + 18 + 5);
    w->Btn_MenosIconosClick();
    EXPECT_EQ(w->Panel_Iconos_ComenT->height(), w->PanelBotonesComenT->height());

    // Deleting a comment asks first; its rating goes with it.
    coms->setFocus();
    coms->SetSelected(press);
    f.boxes.answers << QMessageBox::No;
    QTest::keyClick(coms, Qt::Key_Delete);
    EXPECT_EQ(f.boxes.asked.last().text, LangText[9672]);
    EXPECT_EQ(coms->Items()->Count(), 2);
    QTest::keyClick(coms, Qt::Key_Delete);
    EXPECT_EQ(coms->Items()->Count(), 0);
    w->Btn_SaveComenTClick();
    EXPECT_TRUE(SectionLines(Fixture::ReadPanel(w->CurrentPanelPath), kCommentsTag).isEmpty());

    // The guard: with the new-panel edit showing a command only focuses it.
    w->Btn_NewFileComenTClick();
    f.boxes.asked.clear();
    w->BtnNuevaCategoriaClick();
    EXPECT_EQ(w->TV_Categorias->Items()->Count(), 0);
    EXPECT_TRUE(f.boxes.asked.isEmpty());
    EXPECT_TRUE(w->Edit_NuevaFile_ComenTec->hasFocus());
    // With the panel name "Nuevo" the invalid-name message, and nothing added.
    w->Salir_NuevoArchivoExecute();
    w->FCB_File_ComenTec->setEditText(LangText[2162]);
    w->BtnNuevaCategoriaClick();
    ASSERT_EQ(f.boxes.asked.size(), 1);
    EXPECT_EQ(f.boxes.asked[0].text, LangText[9675]);
    EXPECT_EQ(w->TV_Categorias->Items()->Count(), 0);
}

TEST(ComenTecWindow, TextsNeverCarrySeparatorsOrLineBreaks)
{
    Fixture f;
    Fixture::WritePanel(f.UserFolder() + "Defensa.ctc", {"1;0;;DEFENSA;clBlack;fsBold;"});
    TForm_ComenTec *w = f.Open();
    QTest::mouseClick(w->BtnNuevoComentarioT, Qt::LeftButton);
    QLineEdit *editor = LabelEditor(w->TV_ComentariosT);
    ASSERT_TRUE(editor);
    editor->clear();
    QTest::keyClicks(editor, "uno;dos");
    EXPECT_EQ(editor->text(), "unodos") << "a typed ';' is refused";
    QGuiApplication::clipboard()->setText("tres;");
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "unodos") << "a pasted ';' is refused whole";
    QGuiApplication::clipboard()->setText("\r\ntres\ncuatro");
    editor->paste();
    EXPECT_EQ(editor->text(), "unodos") << "a one-line label refuses pasted line breaks whole";
    w->CommitLabelEdits();
    w->Btn_SaveComenTClick();
    const QStringList comments = SectionLines(Fixture::ReadPanel(w->CurrentPanelPath), kCommentsTag);
    ASSERT_EQ(comments.size(), 1);
    EXPECT_EQ(comments[0], "1;0;;unodos;clBlack;;1;13;13;4;;");
}

TEST(ComenTecWindow, CollapsingAndExpanding)
{
    Fixture f;
    Fixture::WritePanel(f.UserFolder() + "Defensa.ctc",
                        {"1;0;;A;clBlack;fsBold;", "2;1;1;A1;clBlack;;", "3;2;2;A11;clBlack;;", "4;0;;B;clBlack;fsBold;",
                         "5;1;4;B1;clBlack;;"});
    TForm_ComenTec *w = f.Open();
    TrcTreeView *cats = w->TV_Categorias;
    RichTreeModel *items = cats->Items();
    auto front = [&](QToolButton *b) {
        const QObjectList &kids = w->PanelBotonesCategorias->children();
        return kids.indexOf(b) > kids.indexOf(b == w->BtnContraer ? w->BtnNoContraer : w->BtnContraer);
    };
    cats->FullExpand();
    // First press folds the subcategories only; the second everything.
    w->BtnContraerClick();
    EXPECT_FALSE(cats->IsExpanded(items->FindByData(2)));
    EXPECT_TRUE(cats->IsExpanded(items->FindByData(1)));
    EXPECT_TRUE(front(w->BtnContraer));
    w->BtnContraerClick();
    EXPECT_FALSE(cats->IsExpanded(items->FindByData(1)));
    EXPECT_FALSE(cats->IsExpanded(items->FindByData(4)));
    EXPECT_TRUE(front(w->BtnNoContraer));
    // Expanding from nothing shows the categories' subcategories only...
    w->BtnNoContraerClick();
    EXPECT_TRUE(cats->IsExpanded(items->FindByData(1)));
    EXPECT_FALSE(cats->IsExpanded(items->FindByData(2)));
    EXPECT_TRUE(front(w->BtnNoContraer));
    // ...and a second press shows everything, the collapse button in front.
    w->BtnNoContraerClick();
    EXPECT_TRUE(cats->IsExpanded(items->FindByData(2)));
    EXPECT_TRUE(front(w->BtnContraer));
}

TEST(ComenTecWindow, DraggingCategories)
{
    Fixture f;
    Fixture::WritePanel(f.UserFolder() + "Defensa.ctc",
                        {"1;0;;A;clBlack;fsBold;", "2;0;;B;clBlack;fsBold;", "3;1;2;b1;clBlack;;", "4;0;;C;clBlack;fsBold;"});
    TForm_ComenTec *w = f.Open();
    TrcTreeView *cats = w->TV_Categorias;
    RichTreeModel *items = cats->Items();
    cats->FullExpand();
    QCoreApplication::processEvents();
    RichTreeNode *a = items->FindByData(1), *b = items->FindByData(2), *b1 = items->FindByData(3), *c = items->FindByData(4);

    // On a label: the last child of that node (dragged with the mouse).
    QWidget *viewport = cats->viewport();
    const QPoint from = LabelPoint(cats, c), to = LabelPoint(cats, a);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(viewport, from + (to - from) * step / 4);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(c->Parent(), a);
    EXPECT_FALSE(c->Bold());
    EXPECT_EQ(c->ImageIndex(), kSubcategoryImage);
    EXPECT_TRUE(w->PanelModified());
    // On an indent: just before that node.
    cats->FullExpand();
    QCoreApplication::processEvents();
    const QRect cRow = cats->visualRect(items->IndexOf(c));
    w->TV_CategoriasDragDrop(b1, QPoint(cRow.left() - 4, cRow.center().y()));
    EXPECT_EQ(b1->Parent(), a);
    EXPECT_EQ(b1->Index(), 0);
    EXPECT_EQ(c->Index(), 1);
    // On empty space: the last top-level node, in capitals and bold.
    w->TV_CategoriasDragDrop(b1, QPoint(5, cats->viewport()->height() - 3));
    EXPECT_EQ(b1->Parent(), nullptr);
    EXPECT_EQ(b1->Index(), 2);
    EXPECT_EQ(b1->Text(), "B1");
    EXPECT_TRUE(b1->Bold());
    EXPECT_EQ(b->Count(), 0);
    w->Btn_SaveComenTClick();
    EXPECT_EQ(SectionLines(Fixture::ReadPanel(w->CurrentPanelPath), kCategoriesTag),
              QStringList({"1;0;;A;clBlack;fsBold;", "4;1;1;C;clBlack;;", "2;0;;B;clBlack;fsBold;",
                           "3;0;;B1;clBlack;fsBold;"}));
}

TEST(ComenTecWindow, WhenPanelsAreWritten)
{
    Fixture f;
    const QString path = f.UserFolder() + "Defensa.ctc";
    Fixture::WritePanel(path, {"1;0;;DEFENSA;clBlack;fsBold;"});
    const QFileInfo before(path);
    const QByteArray bytes = ReadAll(path);
    TForm_ComenTec *w = f.Open();
    ASSERT_EQ(w->CurrentPanelPath, path);

    // An unchanged panel is never written: not by the timer, not on closing.
    for (int i = 0; i < 400; ++i)
        w->Timer4Timer();
    w->Btn_SaveComenTClick();
    w->reject();
    EXPECT_EQ(ReadAll(path), bytes);
    EXPECT_EQ(QFileInfo(path).lastModified(), before.lastModified());

    // A changed one is saved by the 151st tick of the timer.
    w = f.Open();
    w->TV_ComentariosT->SetSelected(nullptr);
    QTest::mouseClick(w->BtnNuevoComentarioT, Qt::LeftButton);
    w->CommitLabelEdits();
    for (int i = 0; i < 150; ++i)
        w->Timer4Timer();
    EXPECT_EQ(ReadAll(path), bytes);
    w->Timer4Timer();
    EXPECT_NE(ReadAll(path), bytes);
    EXPECT_EQ(SectionLines(Fixture::ReadPanel(path), kCommentsTag).size(), 1);
    EXPECT_FALSE(w->PanelModified());

    // "Guardar como" always writes, and the panel goes on under its new name.
    const QString copy = f.home.File("copia.ctc");
    f.dialogs.answers << ScriptedDialogs::File(copy);
    w->Btn_SaveAsComenTClick();
    ASSERT_EQ(f.dialogs.asked.size(), 1);
    EXPECT_EQ(f.dialogs.asked[0].title, LangText[9678]);
    EXPECT_EQ(f.dialogs.asked[0].initialDir + "/", f.UserFolder());
    EXPECT_EQ(Fixture::ReadPanel(copy), Fixture::ReadPanel(path));
    EXPECT_EQ(w->CurrentPanelPath, copy);
    EXPECT_EQ(Program().LastComenTecPanelPath, copy);
    EXPECT_EQ(w->PanelName(), "copia");

    // A change and closing: saved.
    QTest::mouseClick(w->BtnNuevaCategoria, Qt::LeftButton);
    w->reject();
    EXPECT_EQ(SectionLines(Fixture::ReadPanel(copy), kCategoriesTag).size(), 2);
    // Reopening shows the last panel again.
    w = f.Open();
    EXPECT_EQ(w->CurrentPanelPath, copy);
    EXPECT_EQ(w->TV_Categorias->Items()->Count(), 2);
}

TEST(ComenTecWindow, AFailedSaveKeepsTheChanges)
{
    Fixture f;
    const QString path = f.UserFolder() + "Defensa.ctc";
    Fixture::WritePanel(path, {"1;0;;DEFENSA;clBlack;fsBold;"});
    TForm_ComenTec *w = f.Open();
    QTest::mouseClick(w->BtnNuevoComentarioT, Qt::LeftButton);
    w->CommitLabelEdits();
    // The folder can't be written (for a user who could write anyway, a
    // folder stands where the file must go).
    QFile::setPermissions(f.UserFolder(), QFile::ReadOwner | QFile::ExeOwner);
    QFile::remove(path);
    const bool stillWritable = QFile(f.UserFolder() + "probe").open(QIODevice::WriteOnly);
    QFile::remove(f.UserFolder() + "probe");
    if (stillWritable)
        QDir().mkpath(path);
    f.boxes.asked.clear();
    w->Btn_SaveComenTClick();
    EXPECT_TRUE(w->PanelModified());
    EXPECT_TRUE(w->CommentsModified());
    ASSERT_EQ(f.boxes.asked.size(), 1);
    EXPECT_TRUE(f.boxes.asked[0].text.startsWith(LangText[1230]));
    EXPECT_TRUE(ReadAll(Program().DataRoot + "../Lumora.log").contains("GCTC4651"));
    // Said once: the next attempts are quiet, and the flags stay.
    for (int i = 0; i < 151; ++i)
        w->Timer4Timer();
    EXPECT_EQ(f.boxes.asked.size(), 1);
    EXPECT_TRUE(w->PanelModified());
    // Once the folder can be written again the changes reach the file.
    QFile::setPermissions(f.UserFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(path).removeRecursively();
    w->Btn_SaveComenTClick();
    EXPECT_FALSE(w->PanelModified());
    EXPECT_EQ(SectionLines(Fixture::ReadPanel(path), kCommentsTag).size(), 1);
}

TEST(ComenTecWindow, OpeningAndDeletingPanels)
{
    Fixture f;
    const QString own = f.UserFolder() + "Defensa.ctc";
    Fixture::WritePanel(own, {"1;0;;DEFENSA;clBlack;fsBold;"});
    const QString elsewhere = f.home.File("otros/Ataque.ctc");
    Fixture::WritePanel(elsewhere, {"1;0;;ATAQUE;clBlack;fsBold;"});
    const QString damaged = f.home.File("otros/Roto.ctc");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1 esto no es un panel\\par}");
    }
    const QByteArray ownBytes = ReadAll(own);
    TForm_ComenTec *w = f.Open();
    ASSERT_EQ(w->CurrentPanelPath, own);

    // A damaged file: the message, and the open panel stays.
    f.dialogs.answers << ScriptedDialogs::File(damaged);
    w->BtnRecuperarComenTecClick();
    ASSERT_EQ(f.dialogs.asked.size(), 1);
    EXPECT_EQ(f.dialogs.asked[0].title, LangText[9677]);
    EXPECT_EQ(f.dialogs.asked[0].filter, LangText[8147] + " (*.ctc)|*.ctc");
    EXPECT_EQ(f.dialogs.asked[0].initialDir, f.Users());
    ASSERT_EQ(f.boxes.asked.size(), 1);
    EXPECT_EQ(f.boxes.asked[0].text, LangText[9674]);
    EXPECT_EQ(w->CurrentPanelPath, own);
    EXPECT_EQ(w->TV_Categorias->Items()->TopLevel(0)->Text(), "DEFENSA");
    EXPECT_TRUE(ReadAll(Program().DataRoot + "../Lumora.log").contains("RCCT0390"));

    // A panel from anywhere.
    f.dialogs.answers << ScriptedDialogs::File(elsewhere);
    w->BtnRecuperarComenTecClick();
    EXPECT_EQ(w->CurrentPanelPath, elsewhere);
    EXPECT_EQ(w->Label_MiniPanel_FileComenT->text(), "Ataque");
    EXPECT_EQ(w->TV_Categorias->Items()->TopLevel(0)->Text(), "ATAQUE");

    // Deleting asks first; Cancel keeps the file.
    f.boxes.asked.clear();
    f.boxes.answers << QMessageBox::Cancel;
    w->Btn_BorrarFileComenTClick();
    ASSERT_EQ(f.boxes.asked.size(), 1);
    EXPECT_EQ(f.boxes.asked[0].text, LangText[9676].arg("\"Ataque\""));
    EXPECT_EQ(f.boxes.asked[0].title, LangText[1002]);
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
    f.boxes.answers << QMessageBox::Ok;
    w->Btn_BorrarFileComenTClick();
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_NE(Program().LastComenTecPanelPath, elsewhere);
    EXPECT_TRUE(w->Edit_NuevaFile_ComenTec->isVisible()) << "a new panel is started";
    EXPECT_EQ(ReadAll(own), ownBytes) << "the other panel is left as it was";
}

TEST(ComenTecWindow, Accept)
{
    Fixture f;
    Fixture::WritePanel(f.UserFolder() + "A.ctc", {});
    Fixture::WritePanel(f.UserFolder() + "B.ctc", {});
    TForm_ComenTec *w = f.Open();
    // Several panels and none chosen: Accept closes.
    ASSERT_TRUE(w->FCB_File_ComenTec->isVisible());
    ASSERT_TRUE(w->PanelName().isEmpty());
    w->BitBtnAceptarComTecClick();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);

    // A name in the new-panel edit: the panel is made, then the window closes.
    w = f.Open();
    w->Btn_NewFileComenTClick();
    w->Edit_NuevaFile_ComenTec->setText("Nuevo panel");
    w->BitBtnAceptarComTecClick();
    EXPECT_TRUE(QFileInfo::exists(f.UserFolder() + "Nuevo panel.ctc"));
    EXPECT_FALSE(w->isVisible());

    // An empty new-panel edit keeps the window open with the edit focused.
    w = f.Open();
    w->Btn_NewFileComenTClick();
    w->BitBtnAceptarComTecClick();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Edit_NuevaFile_ComenTec->hasFocus());
}

TEST(ComenTecWindow, PointerOverTheWindow)
{
    Fixture f;
    const QString path = f.UserFolder() + "Defensa.ctc";
    Fixture::WritePanel(path, {"1;0;;DEFENSA;clBlack;fsBold;"});
    TForm_ComenTec *w = f.Open(1);
    auto enter = [](QWidget *widget) {
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(widget, &e);
    };
    auto leave = [](QWidget *widget) {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(widget, &e);
    };
    auto sameGlyph = [](QToolButton *b, const ImageList &list, int index) {
        return b->icon().pixmap(16, 16).toImage() == list.Get(index).toImage();
    };

    // A tree panel under the pointer is the active one, with its button bar.
    enter(w->TV_ComentariosT->viewport());
    EXPECT_EQ(w->ActivePanel, 2);
    EXPECT_TRUE(w->PanelBotonesComenT->isVisible());
    EXPECT_TRUE(w->Panel_Iconos_ComenT->isVisible());
    EXPECT_FALSE(w->PanelBotonesCategorias->isVisible());
    enter(w->Panel2_Categorias);
    EXPECT_EQ(w->ActivePanel, 1);
    EXPECT_TRUE(w->PanelBotonesCategorias->isVisible());
    EXPECT_FALSE(w->PanelBotonesComenT->isVisible());
    enter(w->Panel2_TextoInsertar);
    EXPECT_EQ(w->ActivePanel, 3);
    EXPECT_TRUE(w->Memo_ComentariosTecnicos->hasFocus());

    // Hover glyphs; entering a "new" button saves a changed panel.
    w->TV_Categorias->SetSelected(w->TV_Categorias->Items()->TopLevel(0));
    w->BtnNuevoComentarioTClick();
    w->CommitLabelEdits();
    ASSERT_TRUE(w->PanelModified());
    enter(w->BtnNuevaCategoria);
    EXPECT_TRUE(sameGlyph(w->BtnNuevaCategoria, Pictures().ImageList_Btn16, 1));
    EXPECT_FALSE(w->PanelModified());
    EXPECT_EQ(SectionLines(Fixture::ReadPanel(path), kCommentsTag).size(), 1);
    leave(w->BtnNuevaCategoria);
    EXPECT_TRUE(sameGlyph(w->BtnNuevaCategoria, Pictures().ImageList_Btn16, 0));
    // Accept too, and it clears the active panel.
    w->BtnNuevoComentarioTClick();
    w->CommitLabelEdits();
    enter(w->BitBtnAceptarComTec);
    EXPECT_FALSE(w->PanelModified());
    EXPECT_EQ(w->ActivePanel, 0);
    EXPECT_FALSE(w->PanelBotonesCategorias->isVisible());

    // The strip button hides and shows the panel-file strip.
    const int top = w->Panel_Categorias->y();
    w->Btn_MostrarOcultarPanelClick();
    EXPECT_EQ(w->Panel_Categorias->y(), w->Btn_EditorComTec->y());
    EXPECT_EQ(w->Panel_ComentariosT->y(), w->Btn_EditorComTec->y());
    w->Btn_MostrarOcultarPanelClick();
    EXPECT_EQ(w->Panel_Categorias->y(), top);
    EXPECT_EQ(top, w->Btn_EditorComTec->geometry().bottom() + 1 + 15);
    EXPECT_EQ(w->Panel_Categorias->geometry().bottom() + 1 + 15, w->BitBtnAceptarComTec->y());
}

TEST(ComenTecWindow, DraggingPanelEdges)
{
    Fixture f;
    Fixture::WritePanel(f.UserFolder() + "Defensa.ctc", {"1;0;;DEFENSA;clBlack;fsBold;"});
    TForm_ComenTec *w = f.Open(1);
    const int clientW = w->Panel_ComenTec->width(), clientH = w->Panel_ComenTec->height();
    auto drag = [&](QWidget *handle, QPoint by, const std::function<void()> &whilePressed = {}) {
        // The comments panel is taken by its three leftmost pixels.
        const QPoint at(handle == w->Panel_ComentariosT ? 1 : 5, 5);
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(handle, at + by);
        if (whilePressed)
            whilePressed();
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, at + by);
    };
    // The categories title: a width between a fifth and two thirds of the window.
    const int width = w->Panel_Categorias->width();
    int lockWhilePressed = 0;
    drag(w->Panel2_Categorias, QPoint(60, 0), [&] { lockWhilePressed = RedrawLockOwner(); });
    EXPECT_EQ(lockWhilePressed, 100);
    EXPECT_EQ(RedrawLockOwner(), 0);
    EXPECT_TRUE(w->updatesEnabled());
    EXPECT_EQ(w->Panel_Categorias->width(), width + 60);
    EXPECT_EQ(w->Panel_ComentariosT->x(), w->Panel_Categorias->geometry().right());
    EXPECT_EQ(w->Panel_TextoInsertar->x(), w->Panel_ComentariosT->x());
    EXPECT_EQ(w->Panel_ComentariosT->geometry().right(), clientW - 1 - 8);
    drag(w->Panel2_Categorias, QPoint(clientW, 0));
    EXPECT_EQ(w->Panel_Categorias->width(), width + 60) << "beyond two thirds: nothing";
    // The comments panel's left edge.
    drag(w->Panel_ComentariosT, QPoint(-100, 0));
    EXPECT_EQ(w->Panel_ComentariosT->x(), width + 60 + 8 - 1 - 100);
    EXPECT_EQ(w->Panel_Categorias->geometry().right(), w->Panel_ComentariosT->x() + 1);
    // The text-to-insert title: the height below between a quarter and a half.
    const int insertTop = w->Panel_TextoInsertar->y();
    drag(w->Panel2_TextoInsertar, QPoint(0, -20));
    EXPECT_EQ(w->Panel_TextoInsertar->y(), insertTop - 20);
    EXPECT_EQ(w->Panel_ComentariosT->geometry().bottom(), insertTop - 20);
    EXPECT_EQ(w->Panel_TextoInsertar->geometry().bottom(), w->Panel_Categorias->geometry().bottom());
    drag(w->Panel2_TextoInsertar, QPoint(0, -clientH / 2));
    EXPECT_EQ(w->Panel_TextoInsertar->y(), insertTop - 20) << "above half the height: nothing";
}

TEST(ComenTecWindow, BoxesAndDialogsHoldTheAnalysisAutosave)
{
    Fixture f;
    Fixture::WritePanel(f.UserFolder() + "Defensa.ctc", {"1;0;;DEFENSA;clBlack;fsBold;"},
                        {"1;0;;Presión;clBlack;;1;;;4;;"});
    TForm_ComenTec *w = f.Open();
    EXPECT_GE(w->ImageList_TVCategorias.Count(), 56);
    // The flag while each box or dialog shows, and after.
    QVector<int> whileShown;
    SetMessageResponder([&](const MessageRecord &) {
        whileShown << Form_Lumo->ModalBoxOpen;
        return QMessageBox::No;
    });
    SetDialogResponder([&](const DialogRecord &) {
        whileShown << Form_Lumo->ModalBoxOpen;
        return DialogAnswer{};
    });
    w->TV_Categorias->setFocus();
    w->EditDeleteExecute();                 // confirmation
    w->TV_ComentariosT->SetSelected(w->TV_ComentariosT->Items()->TopLevel(0));
    w->TV_ComentariosT->setFocus();
    w->EditDeleteExecute();                 // confirmation
    w->Btn_ColorCategoriasClick();          // colour dialog
    w->BtnRecuperarComenTecClick();         // open dialog
    w->Btn_SaveAsComenTClick();             // save dialog
    w->Btn_BorrarFileComenTClick();         // confirmation
    w->FCB_File_ComenTec->setEditText(LangText[2162]);
    w->BtnNuevoComentarioTClick();          // invalid name
    EXPECT_EQ(whileShown, QVector<int>(7, 1));
    EXPECT_EQ(Form_Lumo->ModalBoxOpen, 0);
    SetDialogResponder({});
}

// ---------------------------------------------------------------- insert mode

namespace {
// A panel of one category: "Presión" with its rating "Bien", and "Buen pase.".
struct InsertFixture : Fixture {
    InsertFixture()
    {
        path = UserFolder() + "Defensa.ctc";
        WritePanel(path, {"1;0;;DEFENSA;clBlack;fsBold;"},
                   {"1;0;;Presión;clBlack;;1;;;4;;", "2;1;1;Bien;clBlack;;1;;;4;;", "3;0;;Buen pase.;clBlack;;1;;;4;;"});
        Program().LastComenTecPanelPath = path;
    }
    TForm_ComenTec *OpenInsert(QPlainTextEdit *memo)
    {
        window = std::make_unique<TForm_ComenTec>();
        window->InsertTargetMemo = memo;
        window->SetComenTecMode(1);
        window->show();
        QCoreApplication::processEvents();
        return window.get();
    }
    RichTreeNode *Entry(const QString &text) const
    {
        for (RichTreeNode *n : window->TV_ComentariosT->Items()->Nodes())
            if (n->Text() == text)
                return n;
        return nullptr;
    }
    void DoubleClick(const QString &text) const
    {
        TrcTreeView *tree = window->TV_ComentariosT;
        tree->FullExpand();
        const QRect r = tree->visualRect(tree->Items()->IndexOf(Entry(text)));
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    QString path;
    QPlainTextEdit target;
};
} // namespace

TEST(ComenTecInsert, AppendingAndMarkingEntries)
{
    InsertFixture f;
    f.target.setPlainText("Antes");
    TForm_ComenTec *w = f.OpenInsert(&f.target);
    QTextEdit *text = w->Memo_ComentariosTecnicos;
    EXPECT_EQ(text->toPlainText(), "Antes");
    ASSERT_EQ(w->TV_ComentariosT->Items()->Count(), 3);

    // Without a final full stop the piece ends with ". ", with one with " ";
    // a selection stays and the piece lands at its end.
    const struct {
        QString start;
        int selectFrom, selectTo;
        QString entry, result;
    } cases[] = {
        {"", 0, 0, "Presión", "Presión. "},
        {"", 0, 0, "Buen pase.", "Buen pase. "},
        {"abc def", 0, 3, "Bien", "abcBien.  def"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        text->setPlainText(c.start);
        QTextCursor cursor(text->document());
        cursor.setPosition(c.selectFrom);
        cursor.setPosition(c.selectTo, QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
        f.DoubleClick(c.entry);
        EXPECT_EQ(text->toPlainText(), c.result);
        // The caret ends after the piece.
        EXPECT_FALSE(text->textCursor().hasSelection());
        EXPECT_EQ(text->textCursor().position(), c.selectTo + c.result.size() - c.start.size());
    }
    // Enter in the comment tree appends the selected entry; typing goes on after it.
    text->clear();
    w->TV_ComentariosT->setFocus();
    w->TV_ComentariosT->SetSelected(f.Entry("Presión"));
    QTest::keyClick(w->TV_ComentariosT, Qt::Key_Return);
    f.DoubleClick("Buen pase.");
    QTest::keyClicks(text, "bien");
    EXPECT_EQ(text->toPlainText(), "Presión. Buen pase. bien");

    // Typed text marks what it holds on key release: a rating marks its
    // comment 5; Enter does not mark again.
    text->clear();
    QTest::keyClicks(text, "Muy Bien");
    EXPECT_EQ(f.Entry("Bien")->StateIndex(), kStateUsed);
    EXPECT_EQ(f.Entry("Presión")->StateIndex(), kStateRatingUsed);
    EXPECT_EQ(f.Entry("Buen pase.")->StateIndex(), kStateNotUsed);
    // (A key that types nothing: the release is what marks.)
    text->insertPlainText(" Presión");
    QTest::keyClick(text, Qt::Key_End);
    EXPECT_EQ(f.Entry("Presión")->StateIndex(), kStateUsed);
    text->clear();
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(f.Entry("Presión")->StateIndex(), kStateUsed);
    QTest::keyClick(text, Qt::Key_A);
    EXPECT_EQ(f.Entry("Presión")->StateIndex(), kStateNotUsed);

    // Delete takes the character after the caret, not the selection.
    text->setPlainText("abcd");
    QTextCursor cursor(text->document());
    cursor.setPosition(0);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
    QTest::keyClick(text, Qt::Key_Delete);
    EXPECT_EQ(text->toPlainText(), "abd");
    EXPECT_FALSE(text->textCursor().hasSelection());
    // A double click on the title empties the text.
    QTest::mouseDClick(w->Panel2_TextoInsertar, Qt::LeftButton);
    EXPECT_TRUE(text->toPlainText().isEmpty());
}

TEST(ComenTecInsert, CreatingEntriesFromTheSelectedText)
{
    InsertFixture f;
    TForm_ComenTec *w = f.OpenInsert(&f.target);
    QTextEdit *text = w->Memo_ComentariosTecnicos;
    ASSERT_EQ(w->PanelName(), "Defensa");

    // Without a category only "Crear nueva Categoría".
    w->TV_Categorias->SetSelected(nullptr);
    w->Popup_TextoInsertarPopup();
    EXPECT_TRUE(w->CrearCategoriaTexto->isEnabled());
    EXPECT_FALSE(w->CrearSubCategoriaTexto->isEnabled());
    EXPECT_FALSE(w->CrearComentarioTexto->isEnabled());
    EXPECT_FALSE(w->CrearValoracionTexto->isEnabled());

    // A comment from a selection over two lines: one name, joined by a
    // blank, and marked used at once.
    w->TV_Categorias->SetSelected(w->TV_Categorias->Items()->GetFirstNode());
    text->setPlainText("Cerrar la línea;\nde pase");
    text->selectAll();
    w->Popup_TextoInsertarPopup();
    ASSERT_TRUE(w->CrearComentarioTexto->isEnabled());
    w->CrearComentarioTexto->trigger();
    RichTreeNode *made = f.Entry("Cerrar la línea de pase");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->StateIndex(), kStateNotUsed);   // the text has ";" the name lost
    text->setPlainText("Cerrar la línea de pase");
    w->MarkUsedComments();
    EXPECT_EQ(made->StateIndex(), kStateUsed);

    // Without a panel path nothing can be created.
    Program().LastComenTecPanelPath.clear();
    w->Popup_TextoInsertarPopup();
    EXPECT_FALSE(w->CrearCategoriaTexto->isEnabled());
}

TEST(ComenTecInsert, AcceptHandsTheTextToTheAnalysisWindow)
{
    InsertFixture f;
    TForm_Lumo *lumo = Form_Lumo;
    TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    matches.Clear(0);
    SetMatchRow(matches, 0, "Atletico Sur", "Rival Norte");
    matches.SetCurrentRow(0);
    lumo->DeleteAllEvents();
    lumo->BuildEventTree(lumo->TreeView_Eventos);
    lumo->MakeRegister().Insert(*lumo->TreeView_Eventos->Items(), PlainRequest(50));
    const int eventRow = lumo->HyperGrid_Eventos.CurrentRow();
    lumo->show();
    RichTreeNode *root = lumo->TreeView_Eventos->Items()->GetFirstNode();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Count(), 1);

    // A match root: its observations and its save mark, no event touched.
    lumo->TreeView_Eventos->SetSelected(root);
    matches.SetCell(40, 0, "");
    TForm_ComenTec *w = f.OpenInsert(lumo->Memo_ComentarioEvento);
    w->Memo_ComentariosTecnicos->setPlainText("Presión alta;\nBuen pase $10\n");
    w->BitBtnAceptarComTecClick();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(lumo->Memo_ComentarioEvento->toPlainText(), "Presión alta\nBuen pase 10");
    EXPECT_EQ(matches.Cell(15, 0), MemoToDollarText(QStringLiteral("Presión alta\nBuen pase 10")));
    EXPECT_EQ(matches.Cell(40, 0), "1");
    EXPECT_TRUE(lumo->HyperGrid_Eventos.Cell(EventCol::Comment, eventRow).isEmpty());

    // An event: its own observations.
    lumo->TreeView_Eventos->SetSelected(root->Item(0));
    lumo->TreeView_EventosChange(root->Item(0));
    w = f.OpenInsert(lumo->Memo_ComentarioEvento);
    w->Memo_ComentariosTecnicos->setPlainText("a;b$c");
    w->BitBtnAceptarComTecClick();
    EXPECT_EQ(lumo->Memo_ComentarioEvento->toPlainText(), "abc");
    EXPECT_EQ(lumo->HyperGrid_Eventos.Cell(EventCol::Comment, eventRow), MemoToDollarText(QStringLiteral("abc")));
    EXPECT_EQ(matches.Cell(15, 0), MemoToDollarText(QStringLiteral("Presión alta\nBuen pase 10")));

    // The combo showing without a name: closes with no panel to keep, and
    // the text is inserted all the same.
    Fixture::WritePanel(f.UserFolder() + "Otro.ctc", {});
    Program().LastComenTecPanelPath.clear();
    w = f.OpenInsert(lumo->Memo_ComentarioEvento);
    ASSERT_TRUE(w->FCB_File_ComenTec->isVisible());
    w->FCB_File_ComenTec->setEditText(QString());
    w->Memo_ComentariosTecnicos->setPlainText("sin panel");
    w->BitBtnAceptarComTecClick();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(lumo->Memo_ComentarioEvento->toPlainText(), "sin panel");
    EXPECT_EQ(lumo->HyperGrid_Eventos.Cell(EventCol::Comment, eventRow), MemoToDollarText(QStringLiteral("sin panel")));
    // The name "Nuevo": the invalid-name message, the window stays.
    w = f.OpenInsert(lumo->Memo_ComentarioEvento);
    w->FCB_File_ComenTec->setEditText(LangText[2162]);
    w->Memo_ComentariosTecnicos->setPlainText("nada");
    f.boxes.asked.clear();
    w->BitBtnAceptarComTecClick();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(f.boxes.asked.size(), 1);
    EXPECT_EQ(lumo->Memo_ComentarioEvento->toPlainText(), "sin panel");
    matches.SetCell(40, 0, "");
    lumo->hide();
}

// A category's name shows, and is kept, in capitals: every character of
// the files' code page typed into it is saved and read back as the tree
// shows it, or refused as it is typed. A letter whose capital the files
// cannot hold ("µ", whose capital is the Greek "Μ") keeps its own form.
TEST(ComenTecWindow, EveryCharacterOfTheCodePageInACategoryIsSavedAsShown)
{
    Fixture f;
    TForm_ComenTec *w = f.Open();
    CreatePanel(w, "Defensa");
    TrcTreeView *cats = w->TV_Categorias;
    QString typed;
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        const QString c = FromCp1252(QByteArray(1, char(byte)));
        if (c.size() == 1 && IsCp1252Character(c[0]) && c[0].category() != QChar::Other_Control)
            typed += c;
    }
    ASSERT_GT(typed.size(), 200);
    for (const QChar c : typed) {
        QTest::mouseClick(w->BtnNuevaCategoria, Qt::LeftButton);
        QLineEdit *editor = LabelEditor(cats);
        ASSERT_TRUE(editor);
        editor->selectAll();
        for (const QString &key : {QStringLiteral("a"), QString(c), QStringLiteral("b")})
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, key, Qt::NoModifier);
        w->CommitLabelEdits();
        QCoreApplication::processEvents();
    }
    f.boxes.asked.clear();
    ASSERT_TRUE(w->Btn_SaveComenTClick());
    EXPECT_TRUE(f.boxes.asked.isEmpty());
    const QStringList saved = SectionLines(Fixture::ReadPanel(f.UserFolder() + "Defensa.ctc"), kCategoriesTag);
    ASSERT_EQ(saved.size(), cats->Items()->Count());
    for (int i = 0; i < cats->Items()->Count(); ++i) {
        RichTreeNode *node = cats->Items()->TopLevel(i);
        const QChar c = typed.at(i);
        SCOPED_TRACE(QString(c).toStdString());
        const QString shown = node->Text();
        EXPECT_EQ(saved.value(i).section(u';', 3, 3), shown) << "read back as shown";
        EXPECT_TRUE(shown == QStringLiteral("AB") || shown == u'A' + UpperCaseAsStored(QString(c)) + u'B')
            << shown.toStdString();
    }
    EXPECT_EQ(cats->Items()->TopLevel(int(typed.indexOf(QChar(0xB5))))->Text(), QString::fromUtf8("AµB"));
}

// The window whose save fails stays open with its work, and says so at
// every attempt: "Aceptar" again tells it again; told, the user may try
// again, stay, or let the changes go.
TEST(ComenTecWindow, ASaveThatFailsKeepsTheWindowWithItsWorkAndSaysSoEachTime)
{
    Fixture f;
    const QString path = f.UserFolder() + "Defensa.ctc";
    Fixture::WritePanel(path, {"1;0;;DEFENSA;clBlack;fsBold;"});
    const QByteArray before = ReadAll(path);
    TForm_ComenTec *w = f.Open();
    ASSERT_EQ(w->PanelName(), "Defensa");
    QTest::mouseClick(w->BtnNuevaCategoria, Qt::LeftButton);
    FinishLabelEdit(w, w->TV_Categorias, "ataque");
    ASSERT_TRUE(w->PanelModified());
    const auto failureTold = [&](qsizetype from) {
        int told = 0;
        for (qsizetype i = from; i < f.boxes.asked.size(); ++i)
            told += f.boxes.asked[i].text.startsWith(LangText[1230]) ? 1 : 0;
        return told;
    };
    {
        WritesFail fail;
        // The pointer come onto "Aceptar" saves unasked: told once.
        for (int pass = 0; pass < 2; ++pass) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QCoreApplication::sendEvent(w->BitBtnAceptarComTec, &enter);
        }
        EXPECT_EQ(failureTold(0), 1);
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            const qsizetype from = f.boxes.asked.size();
            // The failure, then the question: stay ("Cancelar").
            f.boxes.answers = {QMessageBox::Ok, QMessageBox::Cancel};
            w->BitBtnAceptarComTecClick();
            QCoreApplication::processEvents();
            EXPECT_TRUE(w->isVisible()) << "the window stays with its work";
            EXPECT_EQ(failureTold(from), 1) << "each attempt is told";
            EXPECT_EQ(f.boxes.asked.last().text, LangText[9930]);
            EXPECT_TRUE(w->PanelModified());
            EXPECT_EQ(w->TV_Categorias->Items()->Count(), 2);
        }
        // "Sí" tries again: told again, and asked again; "No" lets go.
        const qsizetype from = f.boxes.asked.size();
        f.boxes.answers = {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Ok, QMessageBox::No};
        w->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(failureTold(from), 2);
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(ReadAll(path), before);

    // Once the files take it, "Aceptar" saves and closes.
    w = f.Open();
    QTest::mouseClick(w->BtnNuevaCategoria, Qt::LeftButton);
    FinishLabelEdit(w, w->TV_Categorias, "ataque");
    f.boxes.asked.clear();
    w->BitBtnAceptarComTecClick();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(f.boxes.asked.isEmpty());
    EXPECT_EQ(SectionLines(Fixture::ReadPanel(path), kCategoriesTag).value(1), "2;0;;ATAQUE;clBlack;fsBold;");
}

// The session's end (a logout, a shutdown) with the window open: its
// categories and comments are kept as its "Aceptar" keeps them, without a
// question, and the window names nothing left unkept.
TEST(ComenTecWindow, WhatTheWindowHoldsIsKeptAtTheSessionsEnd)
{
    Fixture f;
    TForm_ComenTec *w = f.Open();
    CreatePanel(w, "Defensa");
    const QString path = f.UserFolder() + "Defensa.ctc";
    QTest::mouseClick(w->BtnNuevaCategoria, Qt::LeftButton);
    FinishLabelEdit(w, w->TV_Categorias, "Repliegue");
    QTest::mouseClick(w->BtnNuevoComentarioT, Qt::LeftButton);
    FinishLabelEdit(w, w->TV_ComentariosT, "Bloque bajo");
    ASSERT_TRUE(w->PanelModified());
    f.boxes.asked.clear();
    EXPECT_EQ(KeepOpenWindows(), QStringList());
    EXPECT_TRUE(f.boxes.asked.isEmpty()) << f.boxes.asked.value(0).text.toStdString();
    const QStringList saved = Fixture::ReadPanel(path);
    EXPECT_EQ(SectionLines(saved, kCategoriesTag), QStringList({"1;0;;REPLIEGUE;clBlack;fsBold;"}));
    EXPECT_EQ(SectionLines(saved, kCommentsTag).size(), 1);
    EXPECT_FALSE(w->PanelModified());
}
