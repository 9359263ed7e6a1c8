// The report outline without a window: the text's header and sections, the
// score rule, section lookup, the file (RTF or plain, damaged) and the tree.
#include "DamagedText.h"
#include "TestSupport.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "formats/AES.h"
#include "formats/DataFiles.h"
#include "formats/RichText.h"
#include "platform/RichTree.h"
#include "platform/TextTable.h"
#include "reports/ReportOutline.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

// Builds a row as wide as the outline grid and fills cells by their column constants; cells not
// set here stay empty. The font colour is the same for each row, so another colour in the tree has
// to come from the tree's own rules, as it does for a hidden row.
QStringList SlideRow(const QString &ref, const QString &level, const QString &parent, const QString &text,
                     const QString &image, const QString &file, const QString &hidden = QString())
{
    QStringList row(kOutlineColumns);
    row[dcRef] = ref;
    row[dcLevel] = level;
    row[dcParent] = parent;
    row[dcTexto] = text;
    row[dcColorFont] = QStringLiteral("clSilver");
    row[dcImageIndex] = image;
    row[dcSelectedIndex] = image;
    row[dcOculta] = hidden;
    row[dcFile] = file;
    return row;
}

// Only a "V" item gets a length, from frame 100 to 250; the other kinds start and end on frame
// 100. The "Ref" cell is left empty.
QStringList ClipRow(int num, const QString &kind, const QString &slide)
{
    QStringList row(kOutlineColumns);
    row[ccNum] = QString::number(num);
    row[ccDiapo] = slide;
    row[ccInicio] = QStringLiteral("100");
    row[ccFin] = kind == QLatin1String("V") ? QStringLiteral("250") : QStringLiteral("100");
    row[ccCaption] = QStringLiteral("Juan  |||  Pase largo");
    row[ccTipoObjeto] = kind;
    return row;
}

// The outline most tests start from. They rely on its references, file names and row counts (five
// slides, six items, one match, one analysis file, two comments), so a change here means going
// through their expected values too.
ReportOutlineText RichOutline()
{
    ReportOutlineText t;
    t.header.subtype = 2;
    t.header.homeTeam = QStringLiteral("Atlético Sur");
    t.header.awayTeam = QStringLiteral("Real Norte");
    t.header.subject = QStringLiteral("12/09/2026");
    t.header.competition = QStringLiteral("Liga");
    t.header.matchDate = QStringLiteral("12/09/2026");
    t.header.homeScore = QStringLiteral("2");
    t.header.awayScore = QStringLiteral("1");
    t.header.matchTime = QStringLiteral("18:30");
    t.header.kind = 2;
    t.header.author = QStringLiteral("Ana");
    // References 1, 2 and 3 form one branch: a section at level 0, its slide at level 1 and a clip
    // at level 2, each naming the reference of the row above it as parent. Reference 4 is a hidden
    // section without children.
    t.slides = {SlideRow("0", "0", "", "PORTADA", "0", "D0001.dps"),
                SlideRow("1", "0", "", "NUEVA SECCIÓN", "9", "D0002.dps"),
                SlideRow("2", "1", "1", "Nueva Diapositiva", "6", "D0003.dps"),
                SlideRow("3", "2", "2", "Juan  |||  Pase", "22", "D0004.dps"),
                SlideRow("4", "0", "", "Oculta", "10", "D0005.dps", "SI")};
    t.matches = {QStringLiteral("[12/09/2026]  Atlético Sur [2-1] Real Norte  [Liga]")};
    t.analysisFiles = {QStringLiteral("/data/a.lum")};
    // The "F" item names D0006.dps, which no slide row has. The text is still accepted, because an
    // item must name a slide file but that file need not be in the outline.
    t.clips = {ClipRow(0, "P", "D0001.dps"), ClipRow(1, "D", "D0002.dps"), ClipRow(2, "DP", "D0004.dps"),
               ClipRow(3, "V", "D0004.dps"), ClipRow(4, "F", "D0006.dps"), ClipRow(5, "G", "D0003.dps")};
    // The second comment begins with "#", the mark that ends a section, so it shows whether such a
    // line is protected when written and restored when read.
    t.comments = {QStringLiteral("Primera línea"), QStringLiteral("#no es una sección")};
    return t;
}

// What a report keeps of an outline text once loaded, as the window holds it:
// the header's values, the slide rows in outline order (the order a save
// writes), the analysis files, the items and the comments. The analysed
// matches are not restored by a load.
ReportOutlineText AsOpened(const QStringList &lines)
{
    ReportOutlineText t = ReportOutlineText::Parse(lines);
    TextTable grid(kOutlineColumns, 0);
    // The grid takes the rows in the order of the text, so a grid row number here equals the row's
    // position in the slides section.
    for (const QStringList &row : t.slides)
        grid.SetRow(grid.RowCount(), row);
    RichTreeModel tree;
    FillOutlineTree(tree, grid, t.header.kind);
    t.slides.clear();
    // The tree gives back grid row numbers in outline order. A row that got no node is missing
    // from them and so drops out of the slides, which is how a lost row shows up as a smaller
    // count.
    for (int row : OutlineRowsInTreeOrder(tree))
        t.slides.append(grid.Row(row));
    t.matches.clear();
    return t;
}

// Flattens an opened outline to text lines, so that two of them can be compared at once and a
// failure prints the line that differs. The analysed matches are left out, as a load does not
// restore them.
QStringList Dump(const ReportOutlineText &t)
{
    const ReportHeader &h = t.header;
    // The subtype fills %1, the seven strings fill %2 to %8 and the kind fills %9. Author and
    // match time are joined on afterwards, so a percent sign in them is not read as a placeholder.
    QStringList out = {QStringLiteral("header %1|%2|%3|%4|%5|%6|%7-%8|%9")
                           .arg(h.subtype)
                           .arg(h.homeTeam, h.awayTeam, h.subject, h.competition, h.matchDate, h.homeScore,
                                h.awayScore)
                           .arg(h.kind) + u'|' + h.author + u'|' + h.matchTime};
    for (const QStringList &row : t.slides)
        out << QStringLiteral("slide ") + row.join(u'|');
    for (const QString &path : t.analysisFiles)
        out << QStringLiteral("file ") + path;
    for (const QStringList &row : t.clips)
        out << QStringLiteral("item ") + row.join(u'|');
    for (const QString &line : t.comments)
        out << QStringLiteral("comment ") + line;
    return out;
}

// An outline text is either refused whole, or opened, saved and opened again
// with the same content; and what it holds all finds a place (nothing of it
// would be left out of the save).
void ExpectKeptWholeOrRefused(const QStringList &lines, const std::string &what)
{
    // A refusal is a valid outcome here, whatever its reason. Callers that expect a certain text
    // to be accepted or refused have to check that themselves.
    if (!ReportOutlineText::Problem(lines).isEmpty())
        return;
    const ReportOutlineText opened = AsOpened(lines);
    // Compares the rows that survived the tree with the lines the section held. A slide row
    // without a node makes the first number smaller, which means a save would lose it.
    EXPECT_EQ(opened.slides.size(), OutlineSection(lines, kTagSlides).size()) << what;
    EXPECT_EQ(opened.clips.size(), OutlineSection(lines, kTagClips).size()) << what;
    const QStringList saved = opened.Lines();
    EXPECT_EQ(ReportOutlineText::Problem(saved), QString()) << what << ": a saved outline always opens again";
    // Compares the two opened outlines and not the two texts, because a save may change the order
    // of lines: slides are written in outline order. After the first opening that order is
    // settled, so the second must give the same content.
    EXPECT_EQ(Dump(AsOpened(saved)), Dump(opened)) << what;
}

} // namespace

TEST(ReportOutline, WhatCannotBeKeptIsRefusedAndEverythingElseRoundTrips)
{
    const QStringList good = RichOutline().Lines();
    ASSERT_EQ(good[13], kTagSlides);
    const qsizetype slides = good.indexOf(kTagSlides);
    // Finds a slide row by its leading reference and semicolon. It searches the unedited text, so
    // the index fits the copy being edited only until a line above that row is added or removed.
    const auto rowOf = [&](const QString &ref) {
        for (qsizetype i = slides + 1; i < good.size(); ++i)
            if (good[i].startsWith(ref + u';'))
                return i;
        return qsizetype(-1);
    };
    // Each case edits its own copy of the good text, so the damage of one case does not reach the
    // next.
    const auto edited = [&](const std::function<void(QStringList &)> &edit) {
        QStringList lines = good;
        edit(lines);
        return lines;
    };
    const struct {
        const char *what;
        QStringList lines;
        const char *refusedFor; // nullptr: opened, and it round-trips
    } cases[] = {
        {"as written", good, nullptr},
        // The issue's file: nine header lines, the tag read as the author.
        {"header short of a line",
         edited([](QStringList &l) {
             for (int i : {12, 11, 10, 7})
                 l.removeAt(i);
         }),
         "author's line"},
        {"header short of an empty line", edited([](QStringList &l) { l.removeAt(12); }), nullptr},
        {"another tag in the author's line", edited([](QStringList &l) { l[9] = kTagClips; }), "author's line"},
        {"text after the header", edited([](QStringList &l) { l[11] = QStringLiteral("nota"); }), "between"},
        {"a section twice", edited([](QStringList &l) { l << kTagClips << l[l.indexOf(kTagClips) + 1]; }), "twice"},
        {"an unknown section",
         edited([&](QStringList &l) {
             // The file name goes in first and its tag then goes one line above it: with the
             // matches tag at m, the name lands at m and pushes the tag to m + 1, so inserting at
             // m + 1 - 1 puts "#FOTOS#" before the name.
             l.insert(l.indexOf(kTagMatches), QStringLiteral("a.jpg"));
             l.insert(l.indexOf(kTagMatches) - 1, QStringLiteral("#FOTOS#"));
         }),
         "no section"},
        {"a comment that ends its section", edited([](QStringList &l) { l << QStringLiteral("#nota"); }), "no section"},
        {"user options with a line",
         edited([](QStringList &l) { l.insert(l.indexOf(kTagUserOptions) + 1, QStringLiteral("x")); }),
         "does not keep"},
        {"a slide without its parent", edited([&](QStringList &l) { l[rowOf("3")].replace(";2;2;", ";2;99;"); }),
         "no place"},
        {"a slide before its parent",
         edited([&](QStringList &l) { l.move(rowOf("3"), rowOf("2")); }), "no place"},
        {"a slide without a file", edited([&](QStringList &l) { l[rowOf("4")].replace("D0005.dps", ""); }),
         "no place"},
        // Saved in outline order, it reads back as the same outline.
        {"a section between a section and its slides",
         edited([&](QStringList &l) {
             // The row is copied before its removal. Index slides + 3 is where reference 2 stands,
             // so section 4 comes between section 1 and that slide. The slide still finds its
             // parent by reference, and a save moves section 4 back behind the whole branch.
             const QString section = l[rowOf("4")];
             l.removeAt(rowOf("4"));
             l.insert(slides + 3, section);
         }),
         nullptr},
        {"two sections of one reference",
         edited([&](QStringList &l) { l.insert(rowOf("4") + 1, QString(l[rowOf("1")]).replace("D0002", "D0009")); }),
         "several rows share"},
        {"a slide row a field too long", edited([&](QStringList &l) { l[rowOf("2")] += QStringLiteral("x;"); }),
         "more fields"},
        {"an item without its slide",
         edited([](QStringList &l) { l[l.indexOf(kTagClips) + 2].replace(";D0002.dps;", ";;"); }), "names no slide"},
        {"an item a field too long", edited([](QStringList &l) { l[l.indexOf(kTagClips) + 1] += QStringLiteral("x;"); }),
         "more fields"},
        {"no slides tag", edited([&](QStringList &l) { l.removeAt(slides); }), "not a report outline"},
    };
    // An empty reason means the text is accepted. For a refusal only a part of the reason is
    // compared, enough to tell that the intended rule refused it and not another one.
    for (const auto &c : cases) {
        const QString why = ReportOutlineText::Problem(c.lines);
        if (c.refusedFor)
            EXPECT_TRUE(why.contains(QLatin1String(c.refusedFor))) << c.what << ": " << why.toStdString();
        else
            EXPECT_TRUE(why.isEmpty()) << c.what << ": " << why.toStdString();
        ExpectKeptWholeOrRefused(c.lines, c.what);
        // The user is told the same in each language, from its table, with
        // the lines, rows and texts the log names.
        const OutlineProblem problem = ReportOutlineText::Examine(c.lines);
        // Both calls must give the same log text, so what is logged and what the user is told come
        // from the same finding.
        EXPECT_EQ(problem.log, why) << c.what;
        if (!c.refusedFor)
            continue;
        // Applying a table replaces the texts in the shared LangText, so the order matters: first
        // the table, then the message built from it.
        for (int language : {kSpanish, kEnglish, kPortuguese}) {
            ApplyLanguageTable(BuiltInLanguageTable(language), LangText);
            // The empty first member stands for a file that was read without fault, which leaves
            // the outline's own problem as the only thing to tell.
            const QString told = OutlineReadFaultText({{}, problem});
            EXPECT_FALSE(told.isEmpty()) << c.what << " in " << language;
            // A percent sign left in the message would be a placeholder that no argument filled.
            // The loop after it checks the opposite: that no argument is missing from a
            // translation.
            EXPECT_FALSE(told.contains(u'%')) << told.toStdString();
            for (const QString &arg : problem.args)
                EXPECT_TRUE(told.contains(arg)) << told.toStdString();
        }
    }
    // The loop leaves the Portuguese texts in LangText, which outlives this test, so Spanish is
    // put back for whatever runs next.
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);

    // Cut short anywhere, or damaged at random: refused, or kept whole.
    ForEachDamagedVariant(good, 82, 400, {";", "#", "", "0", "1", "2", "x", kTagClips, "D0003.dps"},
                          [&](const QStringList &lines, const std::string &what) { ExpectKeptWholeOrRefused(lines, what); });
}

// An author named as a section (with blanks before it or not), or
// beginning with "#" or a blank, reads back as it was written, and the
// sections stay whole.
TEST(ReportOutline, AnAuthorNamedAsASectionIsWrittenSoThatItReadsBack)
{
    // The written form must be reversible for near neighbours as well: a tag, the same tag after
    // one blank and a tag after two blanks are different authors, so they may not end up as the
    // same line. An author of blanks only must also stay apart from an empty one.
    for (const QString &author : {kTagComments, kTagSlides, u' ' + kTagSlides, QStringLiteral("  ") + kTagClips,
                                  QStringLiteral("#nota"), QStringLiteral(" Ana"), QStringLiteral("   "), QString()}) {
        SCOPED_TRACE(author.toStdString());
        ReportOutlineText t = RichOutline();
        t.header.author = author;
        const QStringList lines = t.Lines();
        EXPECT_EQ(ReportOutlineText::Problem(lines), QString());
        EXPECT_EQ(ReportOutlineText::Parse(lines).header.author, author);
        EXPECT_EQ(OutlineAuthor(lines[9]), author);
        // The counts and rows show that the author's line was not taken for the start of a
        // section: the two comments and the slides are still found under their own tags.
        EXPECT_EQ(ReportOutlineText::Parse(lines).comments.size(), 2);
        EXPECT_EQ(ReportOutlineText::Parse(lines).slides, t.slides);
    }
}

TEST(ReportOutline, TextRoundTripsWithItsLayout)
{
    const ReportOutlineText t = RichOutline();
    const QStringList lines = t.Lines();
    // Stops the test before the fixed indexes up to 14 are read, as indexing past the end of a
    // list is not allowed.
    ASSERT_GT(lines.size(), 14);
    EXPECT_EQ(lines[6], "2-1");
    EXPECT_EQ(lines[7], "18:30");
    EXPECT_EQ(lines[13], kTagSlides);
    // The number of separators fixes the row layout: 19 in a slide row and 18 in an item row.
    // Adding or dropping a field changes these numbers and with them the file format.
    EXPECT_EQ(lines[14].count(u';'), 19);
    const qsizetype clips = lines.indexOf(kTagClips);
    EXPECT_EQ(lines[clips + 1].count(u';'), 18);
    // The user options section is written as a bare tag, so the comments tag follows on the very
    // next line. A line under it would be refused on opening, since it is not kept.
    EXPECT_EQ(lines.indexOf(kTagComments), lines.indexOf(kTagUserOptions) + 1);
    EXPECT_EQ(lines.last(), " #no es una sección") << "a comment line cannot end its section";

    const ReportOutlineText back = ReportOutlineText::Parse(lines);
    EXPECT_EQ(back.slides, t.slides);
    // Every clip cell comes back but "Ref", which is not restored.
    ASSERT_EQ(back.clips.size(), t.clips.size());
    for (int r = 0; r < t.clips.size(); ++r) {
        QStringList expected = t.clips[r];
        expected[ccRef].clear();
        EXPECT_EQ(back.clips[r], expected);
    }
    EXPECT_EQ(back.header.homeTeam, t.header.homeTeam);
    EXPECT_EQ(back.header.author, "Ana");
    EXPECT_EQ(back.header.kind, 2);
    EXPECT_EQ(back.header.homeScore, "2");
    EXPECT_EQ(back.header.matchTime, "18:30");
    EXPECT_EQ(back.matches, t.matches);
    EXPECT_EQ(back.analysisFiles, t.analysisFiles);
    EXPECT_EQ(back.comments, QStringList({"Primera línea", "#no es una sección"})) << "read as it was written";
    // Writing, reading and writing again must give the same text, so repeated saves do not add
    // blanks to protected lines or lose cells.
    EXPECT_EQ(ReportOutlineText::Parse(back.Lines()).Lines(), back.Lines());
}

TEST(ReportOutline, ReadingRules)
{
    // A line without a dash is the away score, with 0 for the home side. With a dash, a part that
    // is not a number counts as 0 and leading zeros go: "07-x" gives 7 and 0. Only the empty line
    // gives no score at all.
    const struct {
        const char *line;
        bool read;
        const char *home, *away;
    } scores[] = {{"3", true, "0", "3"},   {"2-1", true, "2", "1"}, {"a-1", true, "0", "1"},
                  {"", false, "", ""},     {"07-x", true, "7", "0"}, {"-4", true, "0", "4"}};
    for (const auto &s : scores) {
        const auto split = SplitScoreLine(QString::fromUtf8(s.line));
        // Stops at a mismatch. For a line that is not read the expected scores in the table are
        // unused, so they are compared only when a pair came back.
        ASSERT_EQ(split.has_value(), s.read) << s.line;
        if (split) {
            EXPECT_EQ(split->first, s.home) << s.line;
            EXPECT_EQ(split->second, s.away) << s.line;
        }
    }

    // Line 7, the match time: a time as its editor takes it; empty in a
    // report saved before the time was kept, and anything else is no time.
    const struct {
        const char *line, *time;
    } times[] = {{"18:30", "18:30"}, {"", ""}, {"9", "9"}, {"18:30:00", ""}, {"18h30", ""}, {"#OBSERVACIONES#", ""}};
    for (const auto &c : times) {
        QStringList lines = RichOutline().Lines();
        lines[7] = QString::fromUtf8(c.line);
        EXPECT_EQ(ReportOutlineText::Problem(lines), QString()) << c.line << ": opened as before";
        const ReportOutlineText t = ReportOutlineText::Parse(lines);
        EXPECT_EQ(t.header.matchTime, QString::fromUtf8(c.time)) << c.line;
        EXPECT_EQ(t.Lines().value(7), QString::fromUtf8(c.time)) << c.line;
    }

    QStringList lines = RichOutline().Lines();
    lines[2] = kTagComments; // a tag in the header is never taken
    lines.insert(lines.indexOf(kTagComments, 9) + 1, QString());
    lines.insert(lines.indexOf(kTagClips) + 1, QString());
    lines[8] = QStringLiteral("x");
    const ReportOutlineText t = ReportOutlineText::Parse(lines);
    // The two comments and the inserted empty line make three. The empty line put into the items
    // section is skipped, so that count stays at six.
    EXPECT_EQ(t.comments.size(), 3) << "the comments' own empty lines are kept";
    EXPECT_EQ(t.clips.size(), 6);
    EXPECT_EQ(t.header.kind, 1) << "a kind that is no number reads as a playlist";

    // A missing section is empty; a section ends at the next "#" line.
    lines.removeAt(lines.indexOf(kTagAnalysisFiles));
    // Without its tag the section is empty, and its one path now lies under the matches tag, after
    // the one match caption: 1 + 1 = 2.
    EXPECT_TRUE(ReportOutlineText::Parse(lines).analysisFiles.isEmpty());
    EXPECT_EQ(ReportOutlineText::Parse(lines).matches.size(), 2) << "the paths now follow the match captions";
}

TEST(ReportOutline, FileIsRtfAndReadsPlainToo)
{
    TempProgramFolder home;
    const QString path = home.File(QStringLiteral("Informe.im2"));
    const QStringList lines = RichOutline().Lines();
    ASSERT_TRUE(WriteOutlineFile(path, lines));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    EXPECT_TRUE(IsRtfDocument(bytes));
    EXPECT_TRUE(RtfToPlainText(bytes).contains(QStringLiteral("\n")));
    QStringList back;
    ASSERT_TRUE(ReadOutlineFile(path, &back));
    EXPECT_EQ(back, lines);

    // The same cipher text in a plain file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The cipher text is Base64, which is plain ASCII, so turning it into Latin-1 bytes loses
    // nothing.
    f.write(RtfToPlainText(bytes).toLatin1());
    f.close();
    // Emptied so that the second read cannot pass on the lines left by the first.
    back.clear();
    ASSERT_TRUE(ReadOutlineFile(path, &back));
    EXPECT_EQ(back, lines);

    // Damage: not Base64, cut short, another password.
    const struct {
        const char *name;
        QByteArray bytes;
    } bad[] = {{"not base64", PlainTextToRtf({QStringLiteral("¡esto no es Base64!")})},
               {"truncated", bytes.left(bytes.size() / 2)},
               {"password", PlainTextToRtf(EncryptString(lines.join(QStringLiteral("\r\n")), "otra").split("\r\n"))},
               {"missing", QByteArray()}};
    for (const auto &b : bad) {
        const QString file = home.File(QString::fromLatin1(b.name) + QStringLiteral(".im2"));
        // An entry without bytes gets no file, so the reader meets a path that does not exist.
        if (b.bytes.size()) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(b.bytes);
        }
        // The list starts with a marker line to show that a failed read leaves the caller's list
        // as it was, with no partial text in it.
        QStringList read = {QStringLiteral("kept")};
        QString error;
        EXPECT_FALSE(ReadOutlineFile(file, &read, &error)) << b.name;
        EXPECT_EQ(read, QStringList{QStringLiteral("kept")}) << b.name;
        EXPECT_TRUE(error.contains(file)) << b.name << error.toStdString();
    }
}

// A file that cannot be read, or whose cipher text is damaged, is told in
// the chosen language: a missing file, one that may not be read, the
// cipher's faults.
TEST(ReportOutline, AFileThatIsNotReadSaysWhyInTheChosenLanguage)
{
    TempProgramFolder home;
    const QString good = home.File(QStringLiteral("bueno.im2"));
    ASSERT_TRUE(WriteOutlineFile(good, RichOutline().Lines()));
    const QString locked = home.File(QStringLiteral("cerrado.im2"));
    ASSERT_TRUE(QFile::copy(good, locked));
    // The owner may write but not read. The superuser reads it regardless, so the flag below
    // decides whether this case can be tested at all.
    QFile(locked).setPermissions(QFileDevice::WriteOwner);
    const bool unreadable = !QFileInfo(locked).isReadable(); // root reads everything
    const QString cut = home.File(QStringLiteral("cortado.im2"));
    {
        QFile out(cut);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // "AAAA" is valid Base64 but decodes to only three bytes, so the fault is one of length
        // and not of encoding.
        out.write(PlainTextToRtf({QStringLiteral("AAAA")}));
    }
    const struct {
        QString path;
        ReadFault::File file;
        CipherFault cipher;
    } cases[] = {
        {home.File(QStringLiteral("no.im2")), ReadFault::File::Missing, CipherFault::None},
        {locked, unreadable ? ReadFault::File::NoPermission : ReadFault::File::None, CipherFault::None},
        {cut, ReadFault::File::None, CipherFault::TooShort},
    };
    for (const auto &c : cases) {
        // An entry that expects no fault is the locked file on an account that can read it; there
        // is nothing to check then.
        if (c.file == ReadFault::File::None && c.cipher == CipherFault::None)
            continue;
        QStringList lines;
        OutlineReadFault fault;
        // No error text is asked for here, so the fault must be filled in on its own, without
        // depending on that argument.
        EXPECT_FALSE(ReadOutlineFile(c.path, &lines, nullptr, &fault)) << c.path.toStdString();
        EXPECT_EQ(fault.file.file, c.file) << c.path.toStdString();
        EXPECT_EQ(fault.file.cipher, c.cipher) << c.path.toStdString();
    }
    // Every fault has its text in every language.
    for (int language : {kSpanish, kEnglish, kPortuguese}) {
        ApplyLanguageTable(BuiltInLanguageTable(language), LangText);
        QStringList texts;
        for (ReadFault::File file : {ReadFault::File::Missing, ReadFault::File::NoPermission, ReadFault::File::Unreadable})
            texts << ReadFaultText({file, CipherFault::None});
        for (CipherFault cipher : {CipherFault::NotBase64, CipherFault::TooShort, CipherFault::NegativeLength,
                                   CipherFault::PartialBlock, CipherFault::LengthBeyondData})
            texts << ReadFaultText({ReadFault::File::None, cipher});
        // Three file faults and five cipher faults give eight texts. The set keeps only different
        // ones, so equal sizes mean that no two faults are told in the same words.
        EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()).size(), texts.size()) << language;
        EXPECT_FALSE(texts.contains(QString())) << language;
    }
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
}

TEST(ReportOutline, TreeFromTheSlideGrid)
{
    TextTable grid(kOutlineColumns, 0);
    const ReportOutlineText t = RichOutline();
    for (const QStringList &row : t.slides)
        grid.SetRow(grid.RowCount(), row);
    // Rows without a whole "Ref", "File", "Texto" or parent get no node.
    grid.SetRow(grid.RowCount(), SlideRow("x", "0", "", "Sin número", "9", "D0007.dps"));
    grid.SetRow(grid.RowCount(), SlideRow("6", "0", "", "Sin fichero", "9", ""));
    grid.SetRow(grid.RowCount(), SlideRow("7", "1", "99", "Huérfana", "6", "D0008.dps"));
    // Its parent exists but is a section at level 0, while a level 2 row needs a slide at level 1
    // above it, so it gets no node.
    grid.SetRow(grid.RowCount(), SlideRow("8", "2", "1", "Clip bajo sección", "22", "D0009.dps"));
    // A hidden section still takes children, so this row gets a node and appears as grid row 9 in
    // the expected order.
    grid.SetRow(grid.RowCount(), SlideRow("9", "1", "4", "Bajo la oculta", "6", "D0010.dps"));

    // Both kinds must build the same tree with the same colours; what differs between them is the
    // state image beside the nodes.
    for (int kind : {1, 2}) {
        RichTreeModel tree;
        FillOutlineTree(tree, grid, kind);
        EXPECT_EQ(OutlineRowsInTreeOrder(tree), QVector<int>({0, 1, 2, 3, 4, 9}));
        RichTreeNode *cover = tree.GetFirstNode();
        // The second top node is the section, its first child the slide and that slide's first
        // child the clip, following references 1, 2 and 3.
        RichTreeNode *slide = tree.TopLevel(1)->Item(0);
        RichTreeNode *clip = slide->Item(0);
        EXPECT_EQ(clip->ImageIndex(), 22);
        // The hidden row carries clSilver like the others, so its darker grey shows that being
        // hidden overrides the colour in the row. The visible slide below keeps clSilver, which is
        // C0 in each channel.
        EXPECT_EQ(tree.TopLevel(2)->FontColor(), QColor(0x80, 0x80, 0x80)) << "hidden nodes are grey";
        EXPECT_EQ(slide->FontColor(), QColor(0xC0, 0xC0, 0xC0));
        if (kind == 1) {
            EXPECT_EQ(slide->StateIndex(), 3);
            EXPECT_EQ(cover->StateIndex(), -1);
        } else {
            EXPECT_EQ(cover->ImageIndex(), 0);
            EXPECT_EQ(cover->StateIndex(), -1);
            for (RichTreeNode *n : tree.Nodes())
                if (n != cover)
                    EXPECT_EQ(n->StateIndex(), 20) << n->Text().toStdString();
        }
    }
}

TEST(ReportOutline, SlideNamesAndTemplateRows)
{
    for (const char *good : {"D0001.dps", "D9999.dps", "D001.dps"})
        EXPECT_TRUE(IsSlideFileName(QString::fromLatin1(good))) << good;
    // The whole name has to match, not a part of it: a path before or after, another letter case,
    // a trailing blank or the wrong number of digits is enough to refuse it.
    for (const char *bad : {"../D0001.dps", "D0001.dps/..", "d0001.dps", "D00001.dps", "D0001.DPS", "/etc/passwd",
                            "D12.dps", "D0001.dps "})
        EXPECT_FALSE(IsSlideFileName(QString::fromLatin1(bad))) << bad;

    ReportOutlineText t = RichOutline();
    // Trims the outline in place. Of the five slides the clip row and the hidden section go, and
    // of the six items two are left, with the "D" item second and its number unchanged.
    KeepTemplateRows(t);
    QStringList texts;
    for (const QStringList &row : t.slides)
        texts << row[dcTexto];
    EXPECT_EQ(texts, QStringList({"PORTADA", "NUEVA SECCIÓN", "Nueva Diapositiva"}));
    ASSERT_EQ(t.clips.size(), 2);
    EXPECT_EQ(t.clips[1][ccTipoObjeto], "D");
    EXPECT_EQ(t.clips[1][ccNum], "1");
}

TEST(ReportOutline, NewRowNumbersAndDeletableSlideNames)
{
    TextTable slides(kOutlineColumns, 1), clips(kOutlineColumns, 1);
    EXPECT_FALSE(NextOutlineRef(slides)) << "no report loaded";
    slides.SetRow(0, SlideRow("0", "0", "", "PORTADA", "0", "D0001.dps"));
    slides.SetRow(1, SlideRow("7", "0", "", "A", "9", "D0002.dps"));
    slides.SetRow(2, SlideRow("x", "0", "", "B", "9", "D0003.dps"));
    // The highest numeric reference is 7, so the next is 7 + 1 = 8. The number of rows plays no
    // part, and the row whose reference is "x" is passed over.
    EXPECT_EQ(NextOutlineRef(slides), 8);
    EXPECT_EQ(NextItemNumber(clips), 2) << "counting at least 1";
    clips.SetRow(1, ClipRow(5, "V", "D0002.dps"));
    // The highest item number counts, not the two rows: 5 + 1 = 6.
    EXPECT_EQ(NextItemNumber(clips), 6);

    TempProgramFolder home;
    // The folder is not created. The path functions judge the name alone, so an empty result means
    // a refused name and not an absent file.
    const QString folder = home.Path() + "Informe/";
    // Read or written: any slide name of the folder; deleted: never the older cover.
    const struct {
        const char *name;
        bool usable, deletable;
    } kNames[] = {
        {"D0002.dps", true, true},   {"../x.dps", false, false},      {"D0002.dps/../../x", false, false},
        {"D001.dps", true, false},   {"notes.txt", false, false},     {"", false, false},
        {"D12345.dps", false, false}, {"../Otro/D0002.dps", false, false}, {"/tmp/D0002.dps", false, false},
    };
    for (const auto &n : kNames) {
        EXPECT_EQ(!SlidePathInReport(folder, QString::fromUtf8(n.name)).isEmpty(), n.usable) << n.name;
        EXPECT_EQ(!SlideFilePathInFolder(folder, QString::fromUtf8(n.name)).isEmpty(), n.deletable) << n.name;
    }
    EXPECT_EQ(SlideFilePathInFolder(folder, "D0002.dps"), folder + "D0002.dps");
    // A folder given without its final slash must lead to the same path, so callers may pass
    // either form.
    EXPECT_EQ(SlidePathInReport(folder.chopped(1), "D001.dps"), folder + "D001.dps");
}

TEST(ReportOutline, MoveButtonsBySiblings)
{
    RichTreeModel tree;
    RichTreeNode *cover = tree.AddChild(nullptr, "PORTADA");
    RichTreeNode *first = tree.AddChild(nullptr, "A");
    RichTreeNode *last = tree.AddChild(nullptr, "B");
    RichTreeNode *child1 = tree.AddChild(first, "a1");
    RichTreeNode *child2 = tree.AddChild(first, "a2");
    RichTreeNode *clip = tree.AddChild(child1, "clip");
    // Forward means towards the start among the siblings and back towards the end. The cover stays
    // first, so it cannot move and the root after it cannot go forward past it. A node at level 2
    // gets neither move.
    const struct {
        const char *what;
        const RichTreeNode *node;
        bool forward, back;
    } kCases[] = {
        {"cover", cover, false, false},       {"right after the cover", first, false, true},
        {"last root", last, true, false},     {"first child", child1, false, true},
        {"last child", child2, true, false},  {"level 2", clip, false, false},
    };
    for (const auto &c : kCases) {
        const OutlineMoves m = OutlineMovesFor(c.node);
        EXPECT_EQ(m.forward, c.forward) << c.what;
        EXPECT_EQ(m.back, c.back) << c.what;
    }
}
