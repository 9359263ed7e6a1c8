/*
 * Takes the panel text from single lines up to whole files: table rows become lines, texts lose
 * the characters that would split them, sections are read back into tables by their tag, and
 * encrypted files are loaded from disk. A TextTable stands between the two directions, filled
 * either by SetRow or by ReadComenTecSection. The folder tests use real files under a temporary
 * home, so what a lookup or a save target returns depends on which files Touch made before the
 * call.
 */
#include "TestSupport.h"
#include "comments/ComenTecPanelFile.h"
#include "platform/TextTable.h"
#include "platform/Cp1252.h"
#include "formats/AES.h"
#include "formats/DataFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace ComenTec;

namespace {

// Opening with WriteOnly empties a file that already exists. A failed ASSERT leaves only this
// helper, so the calling test records the failure but goes on.
void Touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(ComenTecFile, LinesOfThePanelText)
{
    EXPECT_EQ(ComenTecCategoryLine(3, 1, 2, "name", "clBlack", false), "3;1;2;name;clBlack;;");
    // A parent of 0 is written as an empty field, "1;0;;", where the parent 2 above gives
    // "3;1;2;".
    EXPECT_EQ(ComenTecCategoryLine(1, 0, 0, "DEFENSA", "clBlack", true), "1;0;;DEFENSA;clBlack;fsBold;");
    // Ten cells go in and each is closed by ";". The one further ";" is an empty eleventh field.
    EXPECT_EQ(ComenTecCommentLine({"12", "1", "11", "text", "clBlack", "", "3", "11", "11", "4"}),
              "12;1;11;text;clBlack;;3;11;11;4;;");

    // An empty panel: the date, nine empty lines and the four tags.
    TextTable comments(kCommentColumns, 1);
    const QStringList empty = ComposeComenTecPanelText(QDate(2026, 3, 7), {}, comments);
    EXPECT_EQ(empty, QStringList({"07/03/2026", "", "", "", "", "", "", "", "", "", kCategoriesTag, kCommentsTag,
                                  kUserOptionsTag, kObservationsTag}));

    // Only comment rows with a level and a text are written, in table order.
    comments.SetRow(0, {"2", "0", "", "Presión tras pérdida", "clBlack", "fsBold", "1", "13", "13", "4"});
    comments.SetRow(1, {"3", "", "", "sin nivel", "", "", "1", "", "", "4"});
    comments.SetRow(2, {"4", "1", "2", "", "", "", "1", "", "", "4"});
    comments.SetRow(3, {"5", "1", "2", "Bien", "$00FF0000", "", "1", "", "", "4"});
    const QStringList text = ComposeComenTecPanelText(QDate(2026, 3, 7), {"1;0;;DEFENSA;clBlack;fsBold;"}, comments);
    // The date and the nine empty lines take indexes 0 to 9, so mid(10) starts at the categories
    // tag.
    EXPECT_EQ(text.mid(10), QStringList({kCategoriesTag, "1;0;;DEFENSA;clBlack;fsBold;", kCommentsTag,
                                         "2;0;;Presión tras pérdida;clBlack;fsBold;1;13;13;4;;",
                                         "5;1;2;Bien;$00FF0000;;1;;;4;;", kUserOptionsTag, kObservationsTag}));
}

TEST(ComenTecFile, TextsLoseWhatTheFormatCannotCarry)
{
    // A ";" is dropped with nothing in its place, while a line break becomes one blank, "\r\n"
    // counting as a single break. The Unicode separators matter because Qt's selected text uses
    // U+2029 between paragraphs.
    const struct
    {
        QString in, out;
    } cases[] = {
        {"Salida; en corto", "Salida en corto"},
        {"dos\r\nlíneas", "dos líneas"},
        {"a\nb\rc", "a b c"},
        {QString("x") + QChar(0x2029) + "y" + QChar(0x2028) + "z", "x y z"},
        {";;;", ""},
        {"sin cambios", "sin cambios"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CatalogueText(c.in), c.out) << c.in.toStdString();
}

TEST(ComenTecFile, SectionsAreReadFromLineNineOn)
{
    // The comments tag stands at index 1, inside the header, and again at 16; the categories tag
    // is at 10. Of the five lines between 10 and 16 the empty one and the one of blanks give no
    // row, which leaves three.
    QStringList lines = {"01/01/2026", kCommentsTag, "99;0;;cabecera;;;1;;;4;;", "", "", "", "", "", "",
                         "", kCategoriesTag, "1;0;;DEFENSA;clBlack;fsBold;", "", "   ", "2;1;1;Presión",
                         "3;1;1", kCommentsTag, "7;0;;Comentario;clBlack;;1;;;4;;", kUserOptionsTag,
                         "8;0;;fuera;;;1;;;4;;", kObservationsTag};
    // Both tables start with five rows, so the counts below also show that reading resizes the
    // table.
    TextTable categories(kCategoryColumns, 5), comments(kCommentColumns, 5);
    ASSERT_TRUE(ReadComenTecSection(lines, kCategoriesTag, categories));
    ASSERT_EQ(categories.RowCount(), 3);
    EXPECT_EQ(categories.Row(0), QStringList({"1", "0", "", "DEFENSA", "clBlack", "fsBold", "", "", ""}));
    // An unterminated field is no field; missing fields read empty.
    EXPECT_EQ(categories.Row(1), QStringList({"2", "1", "1", "", "", "", "", "", ""}));
    // Only "3" and "1" are closed by a ";", so the last "1" is lost and the parent reads empty.
    EXPECT_EQ(categories.Row(2), QStringList({"3", "1", "", "", "", "", "", "", ""}));

    // The tag in the header lines is never taken; the eleventh field is dropped.
    ASSERT_TRUE(ReadComenTecSection(lines, kCommentsTag, comments));
    // Row 99 lies in the header and row 8 after the next tag, so only row 7 belongs to the
    // section.
    ASSERT_EQ(comments.RowCount(), 1);
    EXPECT_EQ(comments.Cell(ComRef, 0), "7");
    EXPECT_EQ(comments.Cell(ComStateIndex, 0), "4");

    // A missing tag leaves one empty row.
    lines.removeAt(10);
    // Index 10 held the categories tag. Its lines are still there, but the three rows read earlier
    // must not survive the failed read.
    EXPECT_FALSE(ReadComenTecSection(lines, kCategoriesTag, categories));
    EXPECT_EQ(categories.RowCount(), 1);
    EXPECT_TRUE(categories.Row(0).join(QString()).isEmpty());
}

TEST(ComenTecFile, PanelsOfTheSharedAndTheUserFolders)
{
    TempProgramFolder home;
    const QString users = home.File("DATA/Users");
    const QString shared = ComenTecSharedFolder(users), own = ComenTecUserFolder(users, "Ana");
    EXPECT_EQ(shared, users + "/TechComments/");
    EXPECT_EQ(own, users + "/Ana/");
    // An empty user name gives the Users folder itself, and a slash already at the end is not
    // doubled.
    EXPECT_EQ(ComenTecUserFolder(users + "/", ""), users + "/");

    EXPECT_TRUE(ListComenTecPanelNames(shared, own).isEmpty()) << "missing folders list nothing";
    Touch(shared + "Defensa.ctc");
    Touch(own + "Defensa.ctc");
    Touch(own + "Ataque.ctc");
    Touch(own + "Mayus.CTC");
    Touch(own + "otro.ctc.bak");
    Touch(shared + ".ctc");
    QDir().mkpath(own + "carpeta.ctc");
    // The name present in both folders is listed once. The upper-case extension, the longer
    // suffix, the file without a base name and the directory are left out.
    EXPECT_EQ(ListComenTecPanelNames(shared, own), QStringList({"Ataque", "Defensa"}));

    // By name: the shared folder first, then the user's.
    EXPECT_EQ(FindComenTecPanel(shared, own, "Defensa"), shared + "Defensa.ctc");
    EXPECT_EQ(FindComenTecPanel(shared, own, "Ataque"), own + "Ataque.ctc");
    EXPECT_EQ(FindComenTecPanel(shared, own, "Nada"), QString());
    EXPECT_EQ(FindComenTecPanel(shared, own, "carpeta"), QString());
}

TEST(ComenTecFile, SaveTargets)
{
    TempProgramFolder home;
    const QString users = home.File("DATA/Users/");
    const QString own = users + "Ana/";
    Touch(own + "Propio.ctc");
    Touch(users + "Viejo.ctc");
    // The targets are tried in order: the open file if it still exists, whatever the panel name;
    // then that name in the user's folder; then in Users; and last a new path in the user's
    // folder.
    const struct
    {
        const char *name;
        QString current, panel, target;
    } cases[] = {
        {"the open file", own + "Propio.ctc", "Otro", own + "Propio.ctc"},
        {"open file gone, user's file", users + "Borrado.ctc", "Propio", own + "Propio.ctc"},
        {"a file in Users itself", QString(), "Viejo", users + "Viejo.ctc"},
        {"a new file in the user's folder", QString(), "Nuevo panel", own + "Nuevo panel.ctc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ComenTecSaveTarget(c.current, own, users, c.panel), c.target) << c.name;
}

TEST(ComenTecFile, NextIdsAndNumbers)
{
    TextTable t(kCommentColumns, 1);
    EXPECT_EQ(NextTableId(t), 1);
    t.SetRow(0, {"4"});
    t.SetRow(1, {"x"});
    t.SetRow(2, {"11"});
    t.SetRow(3, {"-3"});
    // The next id is the highest number plus one, 11 + 1; "x" does not count.
    EXPECT_EQ(NextTableId(t), 12);
    t.DeleteRow(2);
    // With 11 gone the highest is 4, so the id of a deleted last row can be given again.
    EXPECT_EQ(NextTableId(t), 5);
    EXPECT_EQ(CellNumber(" 7 "), 7);
    EXPECT_EQ(CellNumber("", 13), 13);
    // A cell that is only partly a number gives the fallback, not its leading 1.
    EXPECT_EQ(CellNumber("1a", -1), -1);
}

TEST(ComenTecFile, PlainTextAndRichEditFilesBothLoad)
{
    TempProgramFolder home;
    TextTable none(kCommentColumns, 1);
    const QStringList text = ComposeComenTecPanelText(QDate(2026, 4, 1), {"1;0;;DEFENSA;clRed;fsBold;"}, none);
    const QByteArray base64 = EncryptBytes(JoinCrLf(text), DataFilePassword());
    // As a rich-edit control writes it: font and colour tables, a generator
    // group, formatting words before the text.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang3082{\\fonttbl{\\f0\\fnil\\fcharset0 "
                     "Courier New;}{\\f1\\fswiss Arial;}}\r\n{\\colortbl ;\\red0\\green0\\blue255;}\r\n"
                     "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n\\pard\\cf1\\f0\\fs17\\lang1034 ";
    // Each line of the encoded text becomes a paragraph. Skipping blank ones loses nothing, since
    // the panel's own empty lines are inside the encrypted text.
    for (const QByteArray &line : base64.split('\n'))
        if (!line.trimmed().isEmpty())
            rtf += line.trimmed() + "\\par\r\n";
    rtf += "}\r\n";
    rtf.append('\0'); // rich-edit files may end with a NUL
    const struct {
        const char *name;
        QByteArray bytes;
    } files[] = {{"rich.ctc", rtf}, {"plain.ctc", base64}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        QFile file(home.File(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.bytes);
        // Closing flushes the buffered bytes before the file is read by its path.
        file.close();
        QStringList lines;
        ASSERT_TRUE(ReadComenTecPanelFile(home.File(f.name), &lines));
        EXPECT_EQ(lines, text);
    }
}
