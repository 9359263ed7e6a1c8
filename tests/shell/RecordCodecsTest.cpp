/*
 * Pins down three text formats: records whose fields end in a separator, memo text kept as lines
 * between $ marks, and tagged text made of header lines and sections. Record fields count from 1,
 * and the separator search, field lookup, splitter and joiner run on the same lines, so they have
 * to agree with one another. The memo conversions are tried on strings first, then through real
 * edit controls. The tagged-text tests share one constant list and edit only copies of it.
 */
#include "widgets/MemoFields.h"
#include "formats/RecordCodecs.h"
#include "formats/TaggedText.h"

#include <QPlainTextEdit>
#include <QTextEdit>
#include <gtest/gtest.h>

TEST(RecordCodecs, FindSeparatorsFillsTheTable)
{
    // Filled with stale values first, so the zeros expected in t[5] and t[500] prove that the
    // search clears the slots it does not use.
    SepPosTable t;
    t.fill(99);
    EXPECT_EQ(FindSeparators(u';', u"a;b;;c;", t), 4);
    // Positions count characters from 1, which leaves 0 free to mean an unused slot.
    EXPECT_EQ(t[1], 2);
    EXPECT_EQ(t[2], 4);
    EXPECT_EQ(t[3], 5);
    EXPECT_EQ(t[4], 7);
    EXPECT_EQ(t[5], 0);
    EXPECT_EQ(t[500], 0);

    EXPECT_EQ(FindSeparators(u';', u"no separator", t), 0);
    // The table still holds four positions from the first call, and a search that finds nothing
    // has to wipe them.
    for (int k = 1; k <= kSepPosSlots; ++k)
        ASSERT_EQ(t[k], 0) << k;
}

TEST(RecordCodecs, LongLinesKeepEveryField)
{
    QString line;
    for (int i = 1; i <= 600; ++i)
        line += QString::number(i) + u';';
    SepPosTable t;
    // The table keeps 500 positions but says how many there were.
    EXPECT_EQ(FindSeparators(u';', line, t), 600);
    // Slot 0 holds no position and is dropped, so that the end of field k sits at index k - 1, as
    // in the vector FindSeparatorPositions returns. Field 500 is the last one the table can serve.
    EXPECT_EQ(FieldAt(line, QVector<int>(t.begin() + 1, t.end()), 500), "500");

    const QVector<int> all = FindSeparatorPositions(line);
    ASSERT_EQ(all.size(), 600);
    EXPECT_EQ(FieldAt(line, all, 600), "600");
    EXPECT_EQ(SplitRecord(line).size(), 600);
    EXPECT_EQ(RecordField(line, 599), "599");
}

TEST(RecordCodecs, FieldTable)
{
    struct Case
    {
        QString line;
        QChar sep;
        QStringList fields;
    };
    // A field exists only once its separator is there: "x;unterminated" gives just x, a lone
    // separator gives one empty field, and an empty line gives none.
    const Case cases[] = {
        {"a;b;;c;", u';', {"a", "b", "", "c"}},
        {"", u';', {}},
        {";", u';', {""}},
        {"tail without end", u';', {}},
        {"x;unterminated", u';', {"x"}},
        {"$uno$dos$", u'$', {"", "uno", "dos"}},
        {"ñandú;Ávila;", u';', {"ñandú", "Ávila"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(SplitRecord(c.line, c.sep), c.fields);
        const QVector<int> pos = FindSeparatorPositions(c.line, c.sep);
        for (int k = 1; k <= c.fields.size(); ++k) {
            EXPECT_EQ(RecordField(c.line, k, c.sep), c.fields[k - 1]);
            EXPECT_EQ(FieldAt(c.line, pos, k), c.fields[k - 1]);
        }
        // Beyond the last separator, and before field 1, there is nothing.
        EXPECT_EQ(RecordField(c.line, int(c.fields.size()) + 1, c.sep), QString());
        EXPECT_EQ(FieldAt(c.line, pos, int(c.fields.size()) + 1), QString());
        EXPECT_EQ(RecordField(c.line, 0, c.sep), QString());
        // Joining writes a separator after each field, so it can rebuild only a line that ended in
        // one; an unterminated tail is lost in the split.
        if (c.line.isEmpty() || c.line.endsWith(c.sep))
            EXPECT_EQ(JoinRecord(c.fields, c.sep), c.line);
        // Cut after a line with other fields (a longer, a shorter one, one
        // with some the same), the fields are the same.
        for (const QStringList &above : {QStringList{"x", "b", "", "c", "y", "z"}, QStringList{"a"}, c.fields})
            EXPECT_EQ(SplitRecord(c.line, c.sep, 0, above), c.fields);
    }
    // The fields equal to the line above's share its text.
    const QStringList above = SplitRecord(u"12;Liga;ATS --> [9] Juan;;");
    const QStringList below = SplitRecord(u"13;Liga;RNO;;", u';', 27, above);
    EXPECT_EQ(below, QStringList({"13", "Liga", "RNO", ""}));
    // Comparing values cannot tell a shared string from an equal copy, so the storage itself is
    // checked. Liga is field 2 in both lines and is shared; field 3 differs, so RNO has its own
    // text.
    EXPECT_TRUE(below[1].isSharedWith(above[1]));
    EXPECT_FALSE(below[2].isSharedWith(above[2]));
    EXPECT_EQ(JoinRecord({}), QString());
    // To the joiner a $ is ordinary text, so a memo field can sit inside a semicolon record.
    EXPECT_EQ(JoinRecord({"01/08/2026", "0", "", "$"}), "01/08/2026;0;;$;");
}

TEST(RecordCodecs, DollarTextTable)
{
    struct Case
    {
        QString memo;    // the control's text
        QString field;   // as stored
        QString shown;   // the control's text after reading the field back
    };
    // One $ opens the field and another closes each line, whichever line break the memo used. A
    // final break adds no line: a, CR, b, LF becomes $a$b$. Blanks around text are stored but cut
    // on reading, while a field of three blanks keeps them. A $ typed by the user is stored
    // unchanged and so reads back as a line break.
    const Case cases[] = {
        {"", "$", ""},
        {"abc", "$abc$", "abc"},
        {"Buen partido\r\nVer segunda parte", "$Buen partido$Ver segunda parte$", "Buen partido\nVer segunda parte"},
        {"a\n\nb", "$a$$b$", "a\n\nb"},
        {"a\rb\n", "$a$b$", "a\nb"},
        {"  blancos al borde  ", "$  blancos al borde  $", "blancos al borde"},
        {"   ", "$   $", "   "},
        {" \n \n", "$ $ $", " \n "},
        {"\n\n", "$$$", ""},
        {"con $ dentro", "$con $ dentro$", "con \n dentro"},
        {QString("uno") + QChar::ParagraphSeparator + "dos", "$uno$dos$", "uno\ndos"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.memo.toStdString());
        EXPECT_EQ(MemoToDollarText(c.memo), c.field);
        EXPECT_EQ(DollarTextToMemo(c.field), c.shown);
    }
    // Missing "$" are supplied; an empty field clears.
    EXPECT_EQ(DollarTextToMemo(u"abc"), "abc");
    EXPECT_EQ(DollarTextToMemo(u"abc$"), "abc");
    EXPECT_EQ(DollarTextToMemo(u"$abc"), "abc");
    EXPECT_EQ(DollarTextToMemo(u""), "");
    EXPECT_EQ(DollarTextLines(u"$a$$b$"), QStringList({"a", "", "b"}));
    // A lone $ is the opening mark with no line after it, so it yields no lines rather than one
    // empty line.
    EXPECT_EQ(DollarTextLines(u"$"), QStringList());
}

TEST(RecordCodecs, DollarTextKeepsEveryLine)
{
    QStringList lines;
    for (int i = 1; i <= 250; ++i)
        lines << QStringLiteral("línea %1").arg(i);
    const QString field = MemoToDollarText(lines.join("\r\n"));
    EXPECT_EQ(DollarTextLines(field), lines);
}

TEST(RecordCodecs, MemoControls)
{
    QPlainTextEdit memo;
    QTextEdit rich;
    DollarTextToMemo("$Buen partido$$Ver segunda parte$", &memo);
    DollarTextToMemo("$Buen partido$$Ver segunda parte$", &rich);
    EXPECT_EQ(memo.toPlainText(), "Buen partido\n\nVer segunda parte");
    EXPECT_EQ(rich.toPlainText(), "Buen partido\n\nVer segunda parte");
    // After filling, the cursor must be at the start with nothing selected, since typing would
    // replace a selection.
    EXPECT_EQ(memo.textCursor().position(), 0);
    EXPECT_FALSE(rich.textCursor().hasSelection());
    EXPECT_EQ(MemoToDollarText(&memo), "$Buen partido$$Ver segunda parte$");
    EXPECT_EQ(MemoToDollarText(&rich), "$Buen partido$$Ver segunda parte$");
    // Filling replaces the old text: $ empties the control, and an empty control gives $ back.
    DollarTextToMemo("$", &memo);
    EXPECT_EQ(MemoToDollarText(&memo), "$");
}

namespace {
const QStringList kText = {
    "#DTA#/datos/",
    "#LUMOS#clave",
    "#OBS#$nota con #LUMOS# dentro$",
    "#COMPETIC#",
    "1;Liga;clRed;;0;0;",
    "2;Copa;clBlue;;0;0;",
    "#CALEND#  ",
    "#NOTAS#",
    "n1;",
    "#END#",
};
}

TEST(TaggedText, HeaderLines)
{
    bool found = false;
    EXPECT_EQ(HeaderValue(kText, u"#LUMOS#", &found), "clave");
    EXPECT_TRUE(found);
    EXPECT_EQ(HeaderValue(kText, u"#DTA#"), "/datos/");
    // The flag is still true from the first call, so an absent tag has to set it to false.
    EXPECT_EQ(HeaderValue(kText, u"#WEB#", &found), QString());
    EXPECT_FALSE(found);
    // A tag inside another line's value is not a header.
    EXPECT_EQ(FindHeaderLine(kText, u"#LUMOS#", 2), -1);
    EXPECT_EQ(HeaderLine(u"#INI#", u"01/08/2026"), "#INI#01/08/2026");

    QStringList t = kText;
    // An empty value leaves the bare tag in place, whereas an absent tag is not added and the list
    // keeps its size.
    EXPECT_TRUE(SetHeaderValue(t, u"#LUMOS#", u""));
    EXPECT_EQ(t[1], "#LUMOS#");
    EXPECT_FALSE(SetHeaderValue(t, u"#WEB#", u"x"));
    EXPECT_EQ(t.size(), kText.size());
}

TEST(TaggedText, Sections)
{
    EXPECT_EQ(FindSection(kText, u"#COMPETIC#"), 3);
    EXPECT_EQ(FindSection(kText, u"#CALEND#"), 6);   // trailing blanks allowed
    EXPECT_EQ(FindSection(kText, u"#LUMOS#"), -1);   // a header with a value is no section
    EXPECT_EQ(SectionLines(kText, u"#COMPETIC#"), QStringList({"1;Liga;clRed;;0;0;", "2;Copa;clBlue;;0;0;"}));
    EXPECT_TRUE(SectionLines(kText, u"#CALEND#").isEmpty());
    // A section without records still counts as found, which its empty list of lines would not
    // show.
    EXPECT_TRUE(SectionRange(kText, u"#CALEND#").found());
    EXPECT_FALSE(SectionRange(kText, u"#LINKS#").found());

    // A section at the end of the text runs to the end, however long.
    QStringList big = {"#DEPORTISTAS#"};
    for (int i = 0; i < 1500; ++i)
        big << QString::number(i) + ";";
    EXPECT_EQ(SectionRange(big, u"#DEPORTISTAS#").count, 1500);

    QStringList t = kText;
    // One record in place of two moves #CALEND# from index 6 to 5, and its tag line keeps its
    // trailing blanks.
    EXPECT_TRUE(ReplaceSection(t, u"#COMPETIC#", {"9;Amistoso;clLime;;0;0;"}));
    EXPECT_EQ(t[3], "#COMPETIC#");
    EXPECT_EQ(t[4], "9;Amistoso;clLime;;0;0;");
    EXPECT_EQ(t[5], "#CALEND#  ");
    EXPECT_TRUE(ReplaceSection(t, u"#CALEND#", {"a;", "b;"}));
    EXPECT_EQ(SectionLines(t, u"#CALEND#"), QStringList({"a;", "b;"}));
    // An empty list removes n1; but not the tag, so #NOTAS# ends up right before #END#.
    EXPECT_TRUE(ReplaceSection(t, u"#NOTAS#", {}));
    EXPECT_EQ(t.last(), "#END#");
    EXPECT_EQ(t[t.size() - 2], "#NOTAS#");
    const QStringList before = t;
    EXPECT_FALSE(ReplaceSection(t, u"#LINKS#", {"x;"}));
    EXPECT_EQ(t, before);
}
