#include "DamagedText.h"
#include "TestSupport.h"
#include "app/LanguageTable.h"
#include "comments/ComenTecCatalogue.h"
#include "comments/ComenTecPanelFile.h"
#include "formats/AES.h"
#include "formats/DataFiles.h"
#include "formats/RichText.h"
#include "formats/TaggedText.h"
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <string>

using namespace ComenTec;

namespace {

// A catalogue over two trees of its own, as the window's tree views hold them.
struct Panel {
    RichTreeModel categories, comments;
    ComenTecCatalogue catalogue{&categories, &comments};
};

RichTreeNode *Rename(ComenTecCatalogue &c, RichTreeNode *node, QString text, bool category)
{
    if (category)
        c.RenameCategory(node, text);
    else
        c.RenameComment(node, text);
    node->SetText(text);
    return node;
}

// "text/level/bold/image/selected" of every node in tree order.
QStringList Shape(const RichTreeModel &tree)
{
    QStringList out;
    for (const RichTreeNode *n : tree.Nodes())
        out << QStringLiteral("%1/%2/%3/%4/%5/%6")
                   .arg(n->Text())
                   .arg(n->Level())
                   .arg(n->Bold() ? "b" : "")
                   .arg(n->ImageIndex())
                   .arg(n->SelectedIndex())
                   .arg(n->FontColor().name());
    return out;
}

QStringList Lines(const QStringList &text, const QString &tag)
{
    return SectionLines(text, tag);
}

} // namespace

TEST(ComenTecCatalogue, PanelRoundTripsThroughItsFile)
{
    TempProgramFolder home;
    Panel p;
    ComenTecCatalogue &c = p.catalogue;
    Rename(c, c.AddCategory(), "defensa", true);
    RichTreeNode *attack = Rename(c, c.AddCategory(), "Ataque", true);
    RichTreeNode *exit = Rename(c, c.AddSubcategory(attack), "Salida", true);
    RichTreeNode *wings = Rename(c, c.AddSubcategory(exit), "Por bandas", true);
    c.SetCategoryColor(wings, QColor(0, 0, 255));
    EXPECT_EQ(wings->Level(), 2);
    EXPECT_EQ(c.CurrentCategoryId, 4);

    c.CategorySelected(exit);
    RichTreeNode *press = Rename(c, c.AddComment(), "Presión; alta\r\ntras pérdida", false);
    EXPECT_EQ(press->Text(), "Presión alta tras pérdida") << "the file can carry no ';' or line break";
    c.ToggleCommentBold(press);
    RichTreeNode *good = Rename(c, c.AddRating(press), "Bien", false);
    c.SetCommentColor(good, QColor(255, 0, 0));
    RichTreeNode *cover = Rename(c, c.AddComment(), "Coberturas", false);
    c.SetCommentIcon(cover, 20);
    // Another category: the first one's entries go into the table.
    c.CategorySelected(c.Categories()->TopLevel(0));
    Rename(c, c.AddComment(), "Repliegue", false);
    EXPECT_TRUE(c.PanelModified());
    EXPECT_TRUE(c.CommentsModified());

    const QStringList text = c.PanelText(QDate(2026, 5, 9));
    EXPECT_FALSE(c.CommentsModified()) << "the comment tree was stored";
    EXPECT_EQ(text.mid(0, 11), QStringList({"09/05/2026", "", "", "", "", "", "", "", "", "", kCategoriesTag}));
    EXPECT_EQ(Lines(text, kCategoriesTag),
              QStringList({"1;0;;DEFENSA;clBlack;fsBold;", "2;0;;ATAQUE;clBlack;fsBold;", "3;1;2;Salida;clBlack;;",
                           "4;2;3;Por bandas;clBlue;;"}));
    EXPECT_EQ(Lines(text, kCommentsTag),
              QStringList({"1;0;;Presión alta tras pérdida;clBlack;fsBold;3;13;13;4;;", "2;1;1;Bien;clRed;;3;11;11;4;;",
                           "3;0;;Coberturas;clBlack;;3;20;20;4;;", "4;0;;Repliegue;clBlack;;1;13;13;4;;"}));
    EXPECT_EQ(text.mid(text.size() - 2), QStringList({kUserOptionsTag, kObservationsTag}));

    // On disk: an RTF document whose text deciphers to the panel text.
    const QString path = home.File("Defensa.ctc");
    ASSERT_TRUE(WriteComenTecPanelFile(path, text));
    const QByteArray bytes = ReadAll(path);
    ASSERT_TRUE(IsRtfDocument(bytes));
    EXPECT_EQ(DecryptString(RtfToPlainText(bytes), DataFilePassword()), FromCp1252(JoinCrLf(text)));

    // Read back into other trees: the same panel.
    QStringList read;
    ASSERT_TRUE(ReadComenTecPanelFile(path, &read));
    Panel q;
    q.catalogue.LoadLines(read);
    EXPECT_EQ(Shape(q.categories), Shape(p.categories));
    EXPECT_EQ(q.catalogue.CurrentCategoryId, 1) << "the first category is current";
    EXPECT_EQ(q.categories.Selected(), q.categories.TopLevel(0));
    q.catalogue.CategorySelected(q.categories.FindByData(3));
    c.CategorySelected(exit);
    EXPECT_EQ(Shape(q.comments), Shape(p.comments));
    EXPECT_EQ(Shape(q.comments),
              QStringList({"Presión alta tras pérdida/0/b/13/13/#000000", "Bien/1//11/11/#ff0000",
                           "Coberturas/0//20/20/#000000"}));
    EXPECT_FALSE(q.catalogue.PanelModified());
    EXPECT_EQ(q.comments.Selected(), nullptr);
}

TEST(ComenTecCatalogue, ReadingFollowsTheTreeRules)
{
    const QStringList lines = {
        "01/01/2026", "", "", "", "", "", "", "", "", "", kCategoriesTag,
        "2;0;;defensa;;fsBold;",     // lower case: capitals at the top level
        "3;1;2;name;clBlack;fsBold;",  // a bold subcategory reads back not bold
        "5;1;9;huérfana;clBlack;;",    // no parent: no node
        "6;0;;;clBlack;;",             // a category without a name: no node
        ";0;;sin id;;;",               // no id: no node
        "7;x;2;nivel raro;$000080FF;;", // a level that is no number is no top level
        kCommentsTag,
        "11;0;;texto;clBlack;fsBold;3;;;4;;",  // bold; default icon 13
        "12;1;11;text;clBlack;;3;;;4;;",       // default icon 11
        "13;1;99;sin comentario;;;3;;;4;;",    // no comment: no node
        "14;0;;otra categoría;;;2;20;21;4;;",
        kUserOptionsTag, kObservationsTag};
    Panel p;
    p.catalogue.LoadLines(lines);
    EXPECT_EQ(Shape(p.categories), QStringList({"DEFENSA/0/b/0/1/#000000", "name/1//7/8/#000000",
                                                "nivel raro/1//7/8/#ff8000"}));
    EXPECT_EQ(p.catalogue.CurrentCategoryId, 2);
    EXPECT_EQ(Shape(p.comments), QStringList({"otra categoría/0//20/21/#000000"}));

    p.catalogue.CategorySelected(p.categories.FindByData(3));
    EXPECT_EQ(Shape(p.comments), QStringList({"texto/0/b/13/13/#000000", "text/1//11/11/#000000"}));
    EXPECT_EQ(p.comments.Nodes().at(1)->StateIndex(), -1) << "no state image in editor mode";

    // Saved again after a change: the lines of the trees.
    p.catalogue.SetBothModified();
    const QStringList text = p.catalogue.PanelText(QDate(2026, 1, 2));
    EXPECT_EQ(Lines(text, kCategoriesTag),
              QStringList({"2;0;;DEFENSA;clBlack;fsBold;", "3;1;2;name;clBlack;;", "7;1;2;nivel raro;$000080FF;;"}));
    EXPECT_EQ(Lines(text, kCommentsTag),
              QStringList({"14;0;;otra categoría;;;2;20;21;4;;", "11;0;;texto;clBlack;fsBold;3;13;13;4;;",
                           "12;1;11;text;clBlack;;3;11;11;4;;"}));

    // Insert mode marks every entry as not yet in the text.
    p.catalogue.InsertMode = true;
    p.catalogue.BuildCommentTree(3);
    for (const RichTreeNode *n : p.comments.Nodes())
        EXPECT_EQ(n->StateIndex(), kStateNotUsed);

    // A file without the tags loads empty trees; no category is current.
    p.catalogue.LoadLines({"01/01/2026"});
    EXPECT_EQ(p.categories.Count(), 0);
    EXPECT_EQ(p.comments.Count(), 0);
    EXPECT_EQ(p.catalogue.CurrentCategoryId, 0);
}

TEST(ComenTecCatalogue, Ids)
{
    Panel p;
    ComenTecCatalogue &c = p.catalogue;
    EXPECT_EQ(c.NextCategoryId(), 1);
    EXPECT_EQ(c.NextCommentId(), 1);
    c.LoadLines({"", "", "", "", "", "", "", "", "", "", kCategoriesTag, "4;0;;A;;;", "9;1;4;B;;;", kCommentsTag,
                 "7;0;;x;;;4;;;4;;", "30;0;;y;;;9;;;4;;"});
    EXPECT_EQ(c.AddCategory()->Data(), 10);
    EXPECT_EQ(c.AddSubcategory(p.categories.FindByData(4))->Data(), 11);

    // Comment ids count over the whole table, every category.
    c.CategorySelected(p.categories.FindByData(4));
    RichTreeNode *first = c.AddComment();
    EXPECT_EQ(first->Data(), 31);
    EXPECT_EQ(c.AddRating(first)->Data(), 32);
    // Deleting the entry with the largest id makes it free again.
    RichTreeNode *last = c.AddComment();
    EXPECT_EQ(last->Data(), 33);
    c.DeleteComment(last);
    EXPECT_EQ(c.AddComment()->Data(), 33);
    // A comment's ratings leave the table with it.
    c.DeleteComment(first);
    EXPECT_EQ(c.HG_ComenTec.FindRow(ComRef, "32"), -1);
    EXPECT_EQ(c.NextCommentId(), 34);
}

TEST(ComenTecCatalogue, DeletingCategories)
{
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    Panel p;
    ComenTecCatalogue &c = p.catalogue;
    RichTreeNode *top = c.AddCategory();
    RichTreeNode *sub = c.AddSubcategory(top);
    RichTreeNode *other = c.AddCategory();
    c.CategorySelected(top);
    c.AddComment();
    c.CategorySelected(sub);
    c.AddRating(c.AddComment());
    c.CategorySelected(other);
    c.AddComment();
    c.CategorySelected(top);
    c.SetPanelModified(false);

    EXPECT_FALSE(c.DeleteCategory(top)) << "it still has a subcategory";
    EXPECT_EQ(p.categories.Count(), 3);
    EXPECT_FALSE(c.PanelModified());

    // The current category goes with its unsaved entries, for good.
    c.CategorySelected(sub);
    c.AddComment();
    ASSERT_TRUE(c.CommentsModified());
    ASSERT_TRUE(c.DeleteCategory(sub));
    EXPECT_TRUE(c.PanelModified());
    EXPECT_EQ(c.CurrentCategoryId, 1) << "the node that takes its place (its parent) is current";
    EXPECT_EQ(p.categories.Selected(), top);
    EXPECT_EQ(p.comments.Count(), 1);
    ASSERT_TRUE(c.DeleteCategory(top));
    EXPECT_EQ(c.CurrentCategoryId, 3);
    EXPECT_EQ(Shape(p.comments).size(), 1);

    c.SetBothModified();
    const QStringList text = c.PanelText(QDate(2026, 1, 1));
    EXPECT_EQ(Lines(text, kCategoriesTag), QStringList({"3;0;;NUEVA CATEGORÍA;clBlack;fsBold;"}));
    EXPECT_EQ(Lines(text, kCommentsTag), QStringList({"4;0;;Nuevo Comentario Técnico;clBlack;;3;13;13;4;;"}));

    ASSERT_TRUE(c.DeleteCategory(p.categories.TopLevel(0)));
    EXPECT_EQ(p.categories.Count(), 0);
    EXPECT_EQ(p.comments.Count(), 0) << "no category left: no entries shown";
    EXPECT_EQ(c.CurrentCategoryId, 0);
}

TEST(ComenTecCatalogue, NewCategoryKeepsUnsavedComments)
{
    Panel p;
    ComenTecCatalogue &c = p.catalogue;
    c.AddCategory();
    Rename(c, c.AddComment(), "Sin guardar", false);
    c.AddCategory();
    EXPECT_EQ(p.comments.Count(), 0) << "the new category shows no entries";
    EXPECT_NE(c.HG_ComenTec.FindRow(ComText, "Sin guardar"), -1);
    c.CategorySelected(p.categories.TopLevel(0));
    EXPECT_EQ(Shape(p.comments), QStringList({"Sin guardar/0//13/13/#000000"}));
}

TEST(ComenTecCatalogue, MovingCategories)
{
    Panel p;
    ComenTecCatalogue &c = p.catalogue;
    RichTreeNode *a = Rename(c, c.AddCategory(), "a", true);
    RichTreeNode *b = Rename(c, c.AddCategory(), "b", true);
    RichTreeNode *b1 = Rename(c, c.AddSubcategory(b), "b1", true);
    RichTreeNode *b11 = Rename(c, c.AddSubcategory(b1), "b11", true);
    c.SetPanelModified(false);
    using Place = ComenTecCatalogue::DropPlace;

    // Onto a label: the last child of that node, restyled by its new level.
    ASSERT_TRUE(c.MoveCategory(b, a, Place::OnNode));
    EXPECT_TRUE(c.PanelModified());
    EXPECT_EQ(Shape(p.categories), QStringList({"A/0/b/0/1/#000000", "B/1//7/8/#000000", "b1/2//9/10/#000000",
                                                "b11/3//9/10/#000000"}));
    // Onto an indent: just before that node.
    ASSERT_TRUE(c.MoveCategory(b11, b, Place::OnIndent));
    EXPECT_EQ(b11->Parent(), a);
    EXPECT_EQ(b11->Index(), 0);
    // Onto empty space: the last top-level node, in capitals and bold.
    ASSERT_TRUE(c.MoveCategory(b1, nullptr, Place::Nowhere));
    EXPECT_EQ(Shape(p.categories), QStringList({"A/0/b/0/1/#000000", "b11/1//7/8/#000000", "B/1//7/8/#000000",
                                                "B1/0/b/0/1/#000000"}));
    // The table follows; the file is written from the tree.
    EXPECT_EQ(c.HG_Categorias.Row(c.HG_Categorias.FindRow(CatRef, "3")).mid(0, 4), QStringList({"3", "0", "", "B1"}));
    EXPECT_EQ(c.CategoryLines(), QStringList({"1;0;;A;clBlack;fsBold;", "4;1;1;b11;clBlack;;", "2;1;1;B;clBlack;;",
                                              "3;0;;B1;clBlack;fsBold;"}));
    // Never into itself.
    EXPECT_FALSE(c.MoveCategory(a, b, Place::OnNode));
    EXPECT_FALSE(c.MoveCategory(a, a, Place::OnIndent));
}

namespace {

// The panel as the window shows it: the category tree, then each category's
// comment tree (the ids aside: a damaged file's repeated ids are renumbered).
QStringList Held(Panel &p)
{
    QStringList out = Shape(p.categories);
    for (RichTreeNode *category : p.categories.Nodes()) {
        p.catalogue.CategorySelected(category);
        out << QStringLiteral("in ") + category->Text() + u':' + Shape(p.comments).join(u',');
    }
    return out;
}

// A panel text opened, saved (as it stands, and after every category's
// entries were changed and stored) and opened again shows the same panel.
void ExpectPanelRoundTrip(const QStringList &lines, const std::string &what)
{
    Panel first;
    first.catalogue.LoadLines(lines);
    const QStringList saved = first.catalogue.PanelText(QDate(2026, 3, 1));
    const QStringList held = Held(first);
    Panel second;
    second.catalogue.LoadLines(saved);
    EXPECT_EQ(Held(second), held) << what;

    for (RichTreeNode *category : first.categories.Nodes()) {
        first.catalogue.CategorySelected(category);
        first.catalogue.SetCommentsModified(true);
    }
    Panel third;
    third.catalogue.LoadLines(first.catalogue.PanelText(QDate(2026, 3, 1)));
    EXPECT_EQ(Held(third), held) << what << " (every category stored)";
}

QStringList PanelLines(const QStringList &categories, const QStringList &comments)
{
    return QStringList{"01/03/2026", "", "", "", "", "", "", "", "", "", kCategoriesTag} + categories
           + QStringList{kCommentsTag} + comments + QStringList{kUserOptionsTag, kObservationsTag};
}

} // namespace

TEST(ComenTecCatalogue, EveryCategoryKeepsItsOwnParentThroughASaveAndALoad)
{
    // A damaged panel whose subcategory "Presion" repeats the id of "DEFENSA";
    // "Alta" names DEFENSA as its parent.
    const QStringList damaged = PanelLines(
        {"1;0;;ATAQUE;clBlack;fsBold;", "3;0;;DEFENSA;clBlack;fsBold;", "4;1;3;Alta;clBlack;;",
         "3;1;1;Presion;clBlack;;"},
        {"1;0;;Cubrir;;;1;;;4;;", "1;0;;Saltar;;;3;;;4;;", "2;1;1;Bien;;;3;;;4;;", "5;1;1;;;;3;;;4;;"});
    Panel p;
    p.catalogue.LoadLines(damaged);
    const QStringList shape = {"ATAQUE/0/b/0/1/#000000", "Presion/1//7/8/#000000", "DEFENSA/0/b/0/1/#000000",
                               "Alta/1//7/8/#000000"};
    EXPECT_EQ(Shape(p.categories), shape);
    // DEFENSA's entries: its comment (whose id ATAQUE's comment has too) and
    // the rating of it; an entry without a text is none.
    p.catalogue.CategorySelected(p.categories.TopLevel(1));
    EXPECT_EQ(Shape(p.comments), QStringList({"Saltar/0//13/13/#000000", "Bien/1//11/11/#000000"}));
    // Renaming it changes it alone, never ATAQUE's comment of the same id.
    QString renamed = QStringLiteral("Saltar alto");
    p.catalogue.RenameComment(p.comments.TopLevel(0), renamed);
    p.comments.TopLevel(0)->SetText(renamed);

    Panel q;
    q.catalogue.LoadLines(p.catalogue.PanelText(QDate(2026, 3, 2)));
    EXPECT_EQ(Shape(q.categories), shape);
    q.catalogue.CategorySelected(q.categories.TopLevel(0));
    EXPECT_EQ(Shape(q.comments), QStringList({"Cubrir/0//13/13/#000000"}));
    q.catalogue.CategorySelected(q.categories.TopLevel(1));
    EXPECT_EQ(Shape(q.comments), QStringList({"Saltar alto/0//13/13/#000000", "Bien/1//11/11/#000000"}));

    ExpectPanelRoundTrip(damaged, "repeated ids");
}

TEST(ComenTecCatalogue, EveryPanelTextItOpensRoundTrips)
{
    const QStringList good = PanelLines(
        {"1;0;;DEFENSA;clBlack;fsBold;", "2;0;;ATAQUE;clBlack;fsBold;", "3;1;2;Salida;clBlack;;",
         "4;2;3;Por bandas;clBlue;;", "5;1;2;Finalizar;$000080FF;;"},
        {"1;0;;Presión alta;clBlack;fsBold;3;13;13;4;;", "2;1;1;Bien;clRed;;3;11;11;4;;",
         "3;0;;Coberturas;clBlack;;3;20;20;4;;", "4;0;;Repliegue;clBlack;;1;13;13;4;;",
         "6;1;4;Lento;clBlack;;1;11;11;4;;"});
    ExpectPanelRoundTrip(good, "as written");
    // Missing parents, no names, odd levels, entries of no category.
    ExpectPanelRoundTrip(PanelLines({"2;0;;defensa;;fsBold;", "3;1;2;name;clBlack;fsBold;", "5;1;9;huérfana;clBlack;;",
                                     "6;0;;;clBlack;;", ";0;;sin id;;;", "7;x;2;nivel raro;$000080FF;;",
                                     "8;1;7;;;;"},
                                    {"11;0;;texto;clBlack;fsBold;3;;;4;;", "12;1;11;text;clBlack;;3;;;4;;",
                                     "13;1;99;sin comentario;;;3;;;4;;", "14;0;;otra;;;2;20;21;4;;",
                                     "15;;;sin nivel;;;3;;;4;;", "16;0;;fuera;;;77;;;4;;"}),
                         "odd rows");
    ForEachDamagedVariant(good, 87, 300, {";", "#", "", "0", "1", "2", "3", "x", kCommentsTag},
                          [&](const QStringList &lines, const std::string &what) { ExpectPanelRoundTrip(lines, what); });
}
