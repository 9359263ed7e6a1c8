// The analysis-variables text without a window: writing the groups and the
// grid, reading them back, the parser's edge cases and the file container.
#include "DamagedText.h"
#include "setup/VariableSet.h"
#include "pictures/ProceduralIcons.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
// A variable with its grid row (Ref = row).
VariableNode Variable(VariableSet &set, int group, const QString &name, int ref, int image, const QString &key = {},
                      const QString &colour = QStringLiteral("clWhite"))
{
    // The cells follow the grid's column order: ref, group, name, three place cells, icon, seconds
    // before and after, description, short name, match, hot key, colour. The place cells stay
    // blank because Text() works the place out from the tree.
    set.Grid.SetRow(ref, {QString::number(ref), QString::number(group), name, "", "", "", QString::number(image), "10",
                          "3", "$$", name.left(3).toUpper(), "7", key, colour});
    // The node holds just the name, row number and icon. Everything else about the variable is
    // found in the grid through Ref, so the two must agree.
    VariableNode n;
    n.Text = name;
    n.Ref = ref;
    n.Image = image;
    return n;
}

// Texts and Refs of a tree in display order, with their depth.
QStringList Shape(const std::vector<VariableNode> &nodes, int depth = 0)
{
    QStringList out;
    for (const VariableNode &n : nodes) {
        // One dash per level goes before the name and the Ref after it: a child at depth 1 with
        // row 2 gives "-Contraataque#2".
        out << QStringLiteral("%1%2#%3").arg(QString(depth, u'-'), n.Text).arg(n.Ref);
        // Children follow their parent directly, before its next sibling, which is the order the
        // text lists them in.
        out << Shape(n.Children, depth + 1);
    }
    return out;
}
} // namespace

TEST(VariableSet, AVariableAndItsChildRoundTripExactly)
{
    VariableSet set;
    set.Groups[0].Name = "Ofensiva";
    set.Groups[0].Description = "$Fase ofensiva$del equipo$";
    VariableNode attack = Variable(set, 1, "Ataque", 1, 30, "a", "$00FF0000");
    // The child has to be attached before the parent goes into Roots: push_back stores a copy, and
    // a child added to the local node later would not reach the set.
    attack.Children.push_back(Variable(set, 1, "Contraataque", 2, 31));
    set.Groups[0].Roots.push_back(attack);

    // After each name come the position within the group, the level and the index among siblings.
    // Contraataque is the second entry, one level down and the first child, hence 1;1;0. Groups
    // without variables still get their header line.
    const QStringList expected = {
        "#VARIABLES/CATEGORIAS#",
        "::GRUPO1::Ofensiva;$Fase ofensiva$del equipo$",
        "Ataque;0;0;0;30;10;3;$$;ATA;7;a;$00FF0000;",
        "Contraataque;1;1;0;31;10;3;$$;CON;7;;clWhite;",
        "::GRUPO2::;",
        "::GRUPO3::;",
        "::GRUPO4::;",
        "::GRUPO5::;",
    };
    EXPECT_EQ(set.Text(), expected);

    VariableSet back;
    // The second argument is the match the variables now belong to. It replaces the 7 in the text,
    // so the rows end up holding 12.
    ASSERT_TRUE(back.Read(expected, 12));
    EXPECT_EQ(back.Groups[0].Name, "Ofensiva");
    EXPECT_EQ(back.Groups[0].Description, "$Fase ofensiva$del equipo$");
    EXPECT_EQ(Shape(back.Groups[0].Roots), (QStringList{"Ataque#1", "-Contraataque#2"}));
    // Weight isn't in the text. It follows from the level: the root is bold and its child is not.
    EXPECT_TRUE(back.Groups[0].Roots[0].Bold);
    EXPECT_FALSE(back.Groups[0].Roots[0].Children[0].Bold);
    EXPECT_EQ(back.Groups[0].Roots[0].StateImage, 1) << "a hot key gives the state image";
    EXPECT_EQ(back.Groups[0].Roots[0].Children[0].StateImage, -1);
    EXPECT_EQ(back.Grid.Row(2), (QStringList{"2", "1", "Contraataque", "1", "1", "0", "31", "10", "3", "$$", "CON",
                                             "12", "", "clWhite"}));
    // Written again it is the same text but for the match it now belongs to.
    QStringList again = expected;
    // Entries 2 and 3 are the variable lines, after the section tag and the first group header.
    // The surrounding semicolons keep the replacement to the match field, as ";7;" occurs once in
    // each line.
    again[2].replace(";7;", ";12;");
    again[3].replace(";7;", ";12;");
    EXPECT_EQ(back.Text(), again);
}

TEST(VariableSet, AMovedOrRegroupedVariableIsReadBackAtItsNewPlace)
{
    VariableSet set;
    // All three rows say group 1 and have blank level cells. The moves below touch the tree alone,
    // so the test shows that the tree decides the place and not the stale rows.
    VariableNode a = Variable(set, 1, "A", 1, 30);
    VariableNode b = Variable(set, 1, "B", 2, 31);
    VariableNode c = Variable(set, 1, "C", 3, 32);
    // C moved under B; A dragged to group 3 as a top-level variable.
    b.Children.push_back(c);
    set.Groups[0].Roots.push_back(b);
    set.Groups[2].Roots.push_back(a);
    set.Groups[2].Description = "$Transiciones$";

    VariableSet back;
    ASSERT_TRUE(back.Read(set.Text(), 0));
    // Refs are given out afresh in file order. B comes first and takes 1, its child C takes 2, and
    // A, now in group 3, drops from first to 3.
    EXPECT_EQ(Shape(back.Groups[0].Roots), (QStringList{"B#1", "-C#2"}));
    EXPECT_EQ(Shape(back.Groups[2].Roots), (QStringList{"A#3"}));
    EXPECT_EQ(back.Groups[2].Description, "$Transiciones$");
    // A's row was made with group 1; after the reload it carries the group whose header it was
    // written under.
    EXPECT_EQ(back.Grid.Cell(VariableColumn::Group, 3), "3");
    EXPECT_EQ(back.Grid.Cell(VariableColumn::Level, 2), "1");
}

TEST(VariableSet, ParserEdgeCases)
{
    // Lines before the section tag are skipped, a header without a semicolon is all name, and
    // level 16 drops the line. An icon of "x" or -1 makes a node without a row. A second header
    // for a group that was already read changes nothing.
    const QStringList text = {
        "#VER#1",
        "Child before any group;;1;;30;;;;;;;;",
        "#VARIABLES/CATEGORIAS#",
        "::GRUPO1::Sin descripcion",
        "Root;0;0;0;30;;;$$;;;;;",
        "Too deep;1;16;0;30;10;3;$$;;;;;",
        "Bare node;1;1;0;x;10;3;$$;;;;;",
        "Minus one;2;1;1;-1;10;3;$$;;;;;",
        "::GRUPO2::Defensa;$Repliegue$",
        // Its parent level has no node in group 2: it becomes top-level there.
        "Orphan;0;1;0;40;5;5;$$;;;k;clRed;",
        "::GRUPO2::Ignored;$Ignored too$",
        "#ACTA DIGITAL#",
        "::GRUPO3::After the section;",
    };
    VariableSet set;
    ASSERT_TRUE(set.Read(text, 4));
    EXPECT_EQ(set.Groups[0].Name, "Sin descripcion");
    EXPECT_TRUE(set.Groups[0].Description.isEmpty());
    // Nodes without a row have Ref 0 and use up no number, so Orphan in the next group gets 2 and
    // not 4.
    EXPECT_EQ(Shape(set.Groups[0].Roots), (QStringList{"Root#1", "-Bare node#0", "-Minus one#0"}));
    EXPECT_EQ(set.Grid.Cell(VariableColumn::SecondsBefore, 1), "10") << "empty seconds default";
    EXPECT_EQ(set.Grid.Cell(VariableColumn::SecondsAfter, 1), "3");
    EXPECT_EQ(set.Grid.Cell(VariableColumn::Colour, 1), "clWhite") << "empty colour default";
    EXPECT_EQ(set.Grid.Cell(VariableColumn::MatchRef, 1), "4");

    EXPECT_EQ(set.Groups[1].Name, "Defensa");
    EXPECT_EQ(set.Groups[1].Description, "$Repliegue$");
    EXPECT_EQ(Shape(set.Groups[1].Roots), (QStringList{"Orphan#2"}));
    EXPECT_TRUE(set.Groups[1].Roots[0].Bold);
    // The level cell is corrected along with the tree: the text said 1, but without a parent the
    // variable is stored at 0.
    EXPECT_EQ(set.Grid.Cell(VariableColumn::Level, 2), "0");
    EXPECT_EQ(set.Grid.Cell(VariableColumn::Group, 2), "2");
    EXPECT_TRUE(set.Groups[2].Name.isEmpty()) << "the section ends at the next tag line";
    // Root and Orphan are the two variables that take a row, so row 3 is still free.
    EXPECT_TRUE(set.Grid.Cell(VariableColumn::Ref, 3).isEmpty());

    // Read reports failure both when the section tag is absent and when no group follows it.
    EXPECT_FALSE(set.Read({"#VER#1", "no section"}, 0));
    EXPECT_FALSE(set.Read({"#VARIABLES/CATEGORIAS#"}, 0));
}

TEST(VariableSet, RowsRefsAndHotKeys)
{
    VariableSet set;
    EXPECT_EQ(set.Grid.RowCount(), kVariableGridRows);
    // Row 0 holds the column captions, which is why refs and free rows start at 1.
    EXPECT_EQ(set.Grid.Cell(VariableColumn::HotKey, 0), "Tecla");
    EXPECT_EQ(set.NextRef(), 1);
    EXPECT_EQ(set.FreeRow(), 1);
    // Filling rows 1 to kVariableGridRows - 1 leaves no free row. The next ref is one past the
    // highest used, which here equals the row count.
    for (int r = 1; r < kVariableGridRows; ++r)
        set.Grid.SetCell(VariableColumn::Ref, r, QString::number(r));
    EXPECT_EQ(set.NextRef(), kVariableGridRows);
    EXPECT_EQ(set.FreeRow(), kVariableGridRows) << "a full grid grows";
    // This check must come after FreeRow(), since that call is what adds the row.
    EXPECT_GT(set.Grid.RowCount(), kVariableGridRows);

    set.Grid.SetCell(VariableColumn::HotKey, 5, "q");
    set.Grid.SetCell(VariableColumn::HotKey, 700, "w");
    EXPECT_EQ(set.HotKeyOwner("q", 9), 5);
    // The second argument is the row being edited. It is left out of the search, so retyping a
    // variable's own key is no clash.
    EXPECT_EQ(set.HotKeyOwner("q", 5), -1) << "its own key";
    EXPECT_EQ(set.HotKeyOwner("w", 1), 700);
    // An empty key has no owner, although many rows have a blank key cell. Otherwise clearing a
    // key would count as a clash.
    EXPECT_EQ(set.HotKeyOwner("", 1), -1);

}

// The key's pixels inside the frame: black on light fills, white on dark
// ones, the line at 2R + 5G + B = 1023.
TEST(VariableSet, HotKeyBadgesWriteTheKeyInTheContrastingColour)
{
    // Yellow weighs 2*255 + 5*255 = 1785 and takes black text; blue weighs just 255 and takes
    // white. The two greys sit on either side of the limit.
    const struct {
        QColor fill;
        QColor text;
    } cases[] = {{Qt::white, Qt::black}, {Qt::yellow, Qt::black}, {Qt::blue, Qt::white},
                 {QColor(0x80, 0x80, 0x80), Qt::black} /* 1024 */, {QColor(0x7F, 0x7F, 0x7F), Qt::white} /* 1016 */};
    for (const auto &c : cases) {
        const QImage badge = HotKeyBadge("W", c.fill);
        ASSERT_EQ(badge.size(), QSize(16, 16));
        EXPECT_EQ(badge.pixelColor(2, 2), QColor(Qt::black)) << "black frame";
        // Only exact matches of the text colour count, so blended edge pixels are left out. A low
        // threshold shows that a letter was drawn without tying the test to one font's shape.
        int text = 0;
        for (int y = 3; y < 14; ++y)
            for (int x = 3; x < 14; ++x)
                text += badge.pixelColor(x, y) == c.text;
        EXPECT_GT(text, 4) << c.fill.name().toStdString();
    }
    const QImage blank = BlankHotKeyBadge();
    EXPECT_EQ(blank.pixelColor(2, 2), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(blank.pixelColor(8, 8), QColor(Qt::white));
}

// A variable named with a line break in it ("Tiro" and "Lejano" on two
// lines) would come back as another variable: the file is not written and
// the one saved before stays.
TEST(VariableSet, ANameWithALineBreakNeverBreaksTheFile)
{
    QTemporaryDir dir;
    VariableSet set;
    set.Groups[0].Name = "Ofensiva";
    set.Groups[0].Roots.push_back(Variable(set, 1, "Ataque", 1, 30));
    const QString path = dir.filePath("Sistema.var");
    QString error;
    // A good file has to exist first, so that the refused writes below have something they could
    // damage.
    ASSERT_TRUE(WriteVariablesFile(path, set, &error)) << error.toStdString();
    QStringList before;
    ASSERT_TRUE(ReadVariablesFile(path, &before, &error));
    for (const char *name : {"Tiro\nLejano", "Tiro Lejano\n", "Tiro\rLejano"}) {
        SCOPED_TRACE(name);
        // The node keeps the name "Ataque"; the break is in the grid cell alone, and that is
        // enough for the write to be refused.
        set.Grid.SetCell(VariableColumn::Text, 1, QString::fromUtf8(name));
        EXPECT_FALSE(WriteVariablesFile(path, set, &error));
        QStringList lines;
        ASSERT_TRUE(ReadVariablesFile(path, &lines, &error));
        EXPECT_EQ(lines, before);
    }
    set.Groups[0].Name = "Ofensiva\ndel equipo";
    // The variable's name is put right again, which leaves the group's name as the sole reason for
    // a refusal.
    set.Grid.SetCell(VariableColumn::Text, 1, "Ataque");
    EXPECT_FALSE(WriteVariablesFile(path, set, &error)) << "a group's name neither";
}

TEST(VariableSet, FilesAreEncipheredAndPlainTextIsReadAsItIs)
{
    QTemporaryDir dir;
    VariableSet set;
    set.Groups[0].Name = "Ofensiva";
    set.Groups[0].Roots.push_back(Variable(set, 1, "Ataque", 1, 30));
    const QString path = dir.filePath("Sistema.var");
    QString error;
    ASSERT_TRUE(WriteVariablesFile(path, set, &error)) << error.toStdString();
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("VARIABLES")) << "written enciphered";
    QStringList lines;
    ASSERT_TRUE(ReadVariablesFile(path, &lines, &error)) << error.toStdString();
    EXPECT_EQ(lines, set.Text());

    const QString plain = dir.filePath("plain.var");
    QFile out(plain);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The closing line break must not come back as an extra empty line, or the comparison with
    // Text() would fail.
    out.write(set.Text().join("\r\n").toLatin1() + "\r\n");
    // Closing flushes the buffered text to disk before the file is opened again by its path.
    out.close();
    ASSERT_TRUE(ReadVariablesFile(plain, &lines, &error));
    EXPECT_EQ(lines, set.Text());

    EXPECT_FALSE(ReadVariablesFile(dir.filePath("missing.var"), &lines, &error));
    EXPECT_FALSE(error.isEmpty());
}

namespace {

// The groups as the editor shows them: names, descriptions, and every node
// with its depth, weight, hot-key mark and, for a variable, its row's values
// (the variable numbers aside: a load numbers them in file order).
QStringList Held(const VariableSet &set)
{
    QStringList out;
    // A lambda can't call itself by an auto name, so the walk is a std::function that captures
    // itself by reference.
    std::function<void(const std::vector<VariableNode> &, int)> walk = [&](const std::vector<VariableNode> &nodes,
                                                                          int depth) {
        for (const VariableNode &n : nodes) {
            QString line = QString(depth, u'-') + n.Text + (n.Bold ? "/b" : "") + (n.StateImage > 0 ? "/k" : "");
            if (n.Ref > 0) {
                const QStringList row = set.Grid.Row(set.RowOf(n.Ref));
                // Cell 0, the ref, is left out because loading renumbers it, and cell 2, the name,
                // is already in the line. Contraataque read for match 12 gives
                // "-Contraataque|1|1|1|0|31|10|3|$$|CON|12||clWhite".
                line += u'|' + (row.mid(1, 1) + row.mid(3)).join(u'|');
            } else {
                line += QStringLiteral("|heading");
            }
            out << line;
            walk(n.Children, depth + 1);
        }
    };
    for (const VariableGroup &g : set.Groups) {
        out << QStringLiteral("group ") + g.Name + u'|' + g.Description;
        walk(g.Roots, 0);
    }
    return out;
}

// A text read, written and read again gives the same groups, and the written
// text is written again unchanged.
void ExpectVariablesRoundTrip(const QStringList &lines, const std::string &what)
{
    VariableSet first;
    // Text that Read refuses has nothing to compare, which is a valid outcome for a damaged
    // variant.
    if (!first.Read(lines, 7))
        return;
    VariableSet second;
    // The comparison is with first.Text() and not with the input, because reading fills in
    // defaults: empty seconds become 10 and 3. Both reads use match 7, so that field can't differ.
    ASSERT_TRUE(second.Read(first.Text(), 7)) << what;
    EXPECT_EQ(Held(second), Held(first)) << what;
    EXPECT_EQ(second.Text(), first.Text()) << what;
}

} // namespace

TEST(VariableSet, AHeadingWithoutAnIconIsWrittenBackOverItsOwnChildren)
{
    const QStringList text = {
        "#VARIABLES/CATEGORIAS#",
        "::GRUPO1::Juego;$$",
        "Pase;0;0;0;31;10;3;$$;PAS;0;;clWhite;",
        "Corto;1;1;0;32;10;3;$$;COR;0;;clWhite;",
        "Fases;2;0;1;;;;;;;;;", // a heading: no icon number, no row
        "Ataque;3;1;0;33;10;3;$$;ATA;0;a;clRed;",
        "Defensa;4;1;1;34;10;3;$$;DEF;0;;clWhite;",
        "::GRUPO2::;", "::GRUPO3::;", "::GRUPO4::;", "::GRUPO5::;",
    };
    VariableSet set;
    ASSERT_TRUE(set.Read(text, 0));
    // The heading has Ref 0 yet still parents Ataque and Defensa, and the numbering goes on from 2
    // to 3 across it.
    EXPECT_EQ(Shape(set.Groups[0].Roots), (QStringList{"Pase#1", "-Corto#2", "Fases#0", "-Ataque#3", "-Defensa#4"}));
    // Entry 4 follows the tag, the group header, Pase and Corto. The fields after the place stay
    // empty, since a heading has no row to fill them from.
    EXPECT_EQ(set.Text().value(4), "Fases;2;0;1;;;;;;;;;") << "its name and place";
    VariableSet back;
    ASSERT_TRUE(back.Read(set.Text(), 0));
    EXPECT_EQ(Shape(back.Groups[0].Roots), Shape(set.Groups[0].Roots));
    EXPECT_EQ(Held(back), Held(set));
}

TEST(VariableSet, EveryTextItReadsRoundTrips)
{
    // The sample mixes headings at levels 0 and 2, one with a child below it, empty seconds,
    // accented letters and a group header without its semicolon.
    const QStringList good = {
        "#VARIABLES/CATEGORIAS#",
        "::GRUPO1::Ataque;$Jugadas$",
        "Pase;0;0;0;31;10;3;$$;PAS;0;;clWhite;",
        "Pase largo;1;1;0;32;8;2;$Más de 30 m$;PL;0;;clWhite;",
        "Fases;2;0;1;x;;;;;;;;",
        "Salida;3;1;0;33;;;$$;SAL;0;s;$00FF0000;",
        "Profunda;4;2;0;-1;;;$$;;0;;;",
        "Centro;5;3;0;35;5;5;$$;CEN;0;;clLime;",
        "::GRUPO2::Defensa;",
        "Robo;0;0;0;40;;;$$;ROB;0;Q;clYellow;",
        "::GRUPO3::;", "::GRUPO4::Transición", "::GRUPO5::;",
    };
    ExpectVariablesRoundTrip(good, "as written");
    // The same section now sits between others, so Read has to find its start and stop at the next
    // tag, passing over the blank line before it.
    QStringList record = QStringList{"#VER#", "13", "#TIPO ANALISIS#", "1"} + good;
    record << "" << "#ACTA DIGITAL#" << "" << "#EVENTOS REGISTRADOS#" << "##";
    ExpectVariablesRoundTrip(record, "an analysis record's section");
    // The inserted pieces are ones the parser reacts to: separators, tag marks, the level 16 it
    // drops, a non-numeric icon and a repeated group header. Whatever is still accepted must
    // survive the round trip.
    ForEachDamagedVariant(good, 122, 400, {";", "#", "::", "", "0", "1", "2", "16", "x", "::GRUPO2::"},
                          [&](const QStringList &lines, const std::string &what) { ExpectVariablesRoundTrip(lines, what); });
}
