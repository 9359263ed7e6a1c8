/*
 * Checks the RTF writer and reader against each other, then the reader alone on hand-written and
 * damaged documents, and finally the enciphered files built on them. Lines become an ASCII
 * document with one paragraph per line, and reading it back gives text with a line feed after
 * each. For an enciphered file the lines are joined with CR LF and encrypted, and the Base64
 * result is what the document carries as its text.
 */
#include "TestSupport.h"
#include "platform/Cp1252.h"
#include "formats/AES.h"
#include "formats/DataFiles.h"
#include "formats/RichText.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <string>

namespace {

// A failed ASSERT here leaves only this helper, so the calling test goes on. The file is closed on
// return, which flushes the bytes before anything reads them.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(RichText, WrittenDocumentReadsBackLineByLine)
{
    struct Case
    {
        const char *name;
        QStringList lines;
        QStringList readBack; // empty: the lines themselves
    };
    // Some lines would be misread if written carelessly: digits right after a control word look
    // like its parameter, and one blank after it is swallowed as a delimiter. Only the
    // control-character case sets readBack, because the tab survives and character 7 is dropped.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"ascii and empty lines", {"01/02/2026", "", "", "#CATEGORIAS/SUBCATEGORIAS#", "1;0;;DEFENSA;clBlack;fsBold;"}, {}},
        {"escaped characters", {"a\\b", "{llave}", "\\par no es un párrafo"}, {}},
        {"digits and blanks after marks", {"123", "  sangría", "9"}, {}},
        {"CP1252 letters", {"Valoración ñandú €uro «comillas» — guión"}, {}},
        {"outside CP1252", {"αβγ 😀 x"}, {}},
        {"tab and controls", {QString("uno\tdos") + QChar(7) + "tres"}, {"uno\tdostres"}},
        {"Base64", {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "ZXN0by+9=="}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray rtf = PlainTextToRtf(c.lines);
        EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
        EXPECT_TRUE(IsRtfDocument(rtf));
        for (const char b : rtf)
            ASSERT_TRUE(uchar(b) < 0x80) << "the document is ASCII";
        const QString plain = RtfToPlainText(rtf);
        EXPECT_EQ(SplitLines(plain), c.readBack.isEmpty() ? c.lines : c.readBack);
        // The last line is closed by a paragraph mark too, so the count equals the number of
        // lines, and no lines give no marks.
        EXPECT_EQ(plain.count(u'\n'), c.lines.size()) << "one paragraph per line";
    }
}

TEST(RichText, ReaderTakesOnlyTheBodyText)
{
    struct Case
    {
        const char *name;
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        {"rich-edit document with font and colour tables",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3082{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
         "{\\f1\\fnil Tahoma;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
         "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
         "\\pard\\cf1\\f0\\fs20 uno\\par\r\ndos\\cf0\\par\r\n}\r\n",
         "uno\ndos\n"},
        {"hex and unicode escapes", "{\\rtf1 Valoraci\\'f3n \\u8364? \\u-10179?\\u-8704?\\par}", u"Valoración € 😀\n"_qs},
        {"fallback width from uc", "{\\rtf1\\uc2 a\\u945 xyb{\\uc0 \\u946 c}\\u947\\'3f\\'3fd}", u"aαbβcγd"_qs},
        {"line marks and symbols", "{\\rtf1 a\\line b\\tab c\\~d\\_e\\-f\\emdash\\lquote x\\rquote\\par}",
         u"a\nb\tc\u00A0d-ef\u2014\u2018x\u2019\n"_qs},
        {"skipped groups", "{\\rtf1{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}"
                           "{\\pict\\pngblip 89504e47}{\\header cabecera}{\\*\\unknown z}texto{\\b  negrita}\\par}",
         "texto negrita\n"},
        {"binary data passed over", "{\\rtf1 a{\\pict\\bin4 }{}\\}b\\par}", "ab\n"},
        {"word delimiter and parameters", "{\\rtf1\\fs20 12\\b0\\i-3 x\\par\n\\par}", "12x\n\n"},
        {"text after the document", "{\\rtf1 a\\par}trailing", "a\n"},
        {"unbalanced close", "{\\rtf1 a}}}b", "a"},
        {"escaped brackets and backslash", "{\\rtf1 \\{x\\}\\\\\\par}", "{x}\\\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RtfToPlainText(c.rtf), c.text);
    }
}

TEST(RichText, PlainFilesAndDamage)
{
    // A file that is no RTF document is its own text (CP1252).
    EXPECT_FALSE(IsRtfDocument("hola\r\n{\\rtf1"));
    EXPECT_TRUE(IsRtfDocument(" \r\n{\\rtf1 x}"));
    // A plain file keeps its CR LF pairs, while text read from RTF has bare line feeds.
    EXPECT_EQ(DocumentPlainText(ToCp1252("línea 1\r\nlínea 2\r\n")), "línea 1\r\nlínea 2\r\n");
    EXPECT_EQ(DocumentPlainText(PlainTextToRtf({"x"})), "x\n");

    // Truncated and randomly damaged documents are read without fault; what
    // is read of them, written and read again, is the same text (but for
    // control characters, which no document carries).
    const auto roundTrip = [](const QByteArray &bytes, const std::string &what) {
        // A damaged document has no known right text, so the first reading serves as the reference
        // for the second.
        QStringList lines = SplitLines(RtfToPlainText(bytes));
        for (QString &line : lines)
            line.removeIf([](QChar c) { return c.category() == QChar::Other_Control && c != u'\t'; });
        EXPECT_EQ(SplitLines(RtfToPlainText(PlainTextToRtf(lines))), lines) << what;
    };
    // The sample mixes escaped characters, letters outside CP1252 and a tab, so that cuts also
    // fall inside escapes.
    const QByteArray good = PlainTextToRtf({"Categoría \\ {uno}", "αβγ", "\tfin"});
    for (int n = 0; n < good.size(); ++n)
        roundTrip(good.left(n), "cut at " + std::to_string(n));
    // The fixed seed repeats the same damage on each run, so a failing round can be reproduced
    // from its number.
    QRandomGenerator rng(7);
    for (int round = 0; round < 300; ++round) {
        QByteArray bad = good;
        for (int k = 0; k < 6; ++k)
            bad[rng.bounded(int(bad.size()))] = char(rng.bounded(256));
        const QString text = RtfToPlainText(bad);
        // A character of text takes at least one byte of input, so the text can never be longer
        // than the document.
        EXPECT_LE(text.size(), bad.size());
        roundTrip(bad, "damage round " + std::to_string(round));
    }
    // Deep nesting is no recursion.
    RtfToPlainText("{\\rtf1 " + QByteArray(200000, '{') + "x");
}

TEST(DataFiles, EncipheredRichTextFiles)
{
    TempProgramFolder home;
    const QString path = home.DataFile("panel.ctc");
    const QStringList lines = {"12/03/2026", "", "#CATEGORIAS/SUBCATEGORIAS#", "1;0;;PRESIÓN;clBlack;fsBold;"};
    QString error;
    // The callback receives lines and reports no particular fault, returning a default
    // ReadBackFault; the write is expected to succeed with it.
    ASSERT_TRUE(WriteEncryptedRichTextFile(path, lines, [](const QStringList &) { return ReadBackFault{}; }, &error))
        << error.toStdString();
    const QByteArray onDisk = ReadAll(path);
    ASSERT_TRUE(IsRtfDocument(onDisk));
    // The document's text is the Base64 cipher text, line for line.
    EXPECT_EQ(DecryptString(RtfToPlainText(onDisk), DataFilePassword()), FromCp1252(JoinCrLf(lines)));

    QStringList read;
    ASSERT_TRUE(ReadEncryptedRichTextFile(path, &read, &error)) << error.toStdString();
    EXPECT_EQ(read, lines);

    // The cipher text as a plain-text file reads the same.
    const QString plainPath = home.File("plano.ctc");
    WriteBytes(plainPath, EncryptBytes(JoinCrLf(lines), DataFilePassword()));
    // Cleared so that the lines from the first reading cannot make the next comparison pass.
    read.clear();
    ASSERT_TRUE(ReadEncryptedRichTextFile(plainPath, &read, &error));
    EXPECT_EQ(read, lines);

    // Damage gives a clear error and leaves the caller's lines alone.
    const QString badPath = home.File("roto.ctc");
    // The RTF itself is well formed; it is the text inside, with its blanks and exclamation mark,
    // that is not Base64.
    WriteBytes(badPath, PlainTextToRtf({"esto no es base64!"}));
    read = {"kept"};
    EXPECT_FALSE(ReadEncryptedRichTextFile(badPath, &read, &error));
    EXPECT_TRUE(error.contains("roto.ctc"));
    EXPECT_EQ(read, QStringList{"kept"});
    // A file that does not exist must fail in the same way, with the caller's lines untouched.
    EXPECT_FALSE(ReadEncryptedRichTextFile(home.File("missing.ctc"), &read, &error));
    EXPECT_EQ(read, QStringList{"kept"});
}
