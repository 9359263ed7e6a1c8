/*
 * Checks the numbered language tables from parsing up to the captions on screen. The first tests
 * apply tables to local text arrays and read the slots back; applying one table over another is
 * cumulative, so the order of the calls decides what a slot holds. Others compare the built-in
 * Spanish, English and Portuguese tables and country lists with each other, taking Spanish as the
 * reference, and check which language a locale selects. The last tests start the program in a
 * temporary folder, switch the language and read the widgets. There the folder is declared before
 * the started program, so that it outlives it.
 */
#include "TestSupport.h"
#include "analysis/Unit_Lumo.h"
#include "reports/UnitInformes.h"
#include "shell/Calend.h"
#include "app/LanguageTable.h"
#include "app/SettingsFile.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QComboBox>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {
// Number -> text of a table as its lines say, the later of two equal numbers winning.
std::map<int, QString> textsOf(const QStringList &lines)
{
    // The texts come from the real parser; the pattern below decides just which numbers become
    // keys. A number with an empty text therefore still has a key, while a number the table lacks
    // has none.
    LangTextArray texts;
    ApplyLanguageTable(lines, texts);
    const QRegularExpression textLine(QStringLiteral("^\\d{4}( |$)"));
    std::map<int, QString> out;
    for (int i = 4; i < lines.size(); ++i) {
        // The array is read after the whole table was applied, so both lines of a duplicate store
        // the same text: "0030 first" and "0030 second" each write "second" under 30.
        if (textLine.match(lines.at(i)).hasMatch())
            out[lines.at(i).left(4).toInt()] = texts[lines.at(i).left(4).toInt()];
    }
    return out;
}
} // namespace

TEST(LanguageTable, ParsesTextLinesOnly)
{
    LangTextArray texts;
    // Slots filled beforehand tell an untouched slot from one overwritten with an empty text: 20
    // has no line in the table below, 21 has a bare number.
    texts[20] = QStringLiteral("kept");
    texts[21] = QStringLiteral("old");
    const int copied = ApplyLanguageTable(
        {QStringLiteral("0001 banner lines are never read"), QStringLiteral("0002 x"), QStringLiteral("0003 x"),
         QStringLiteral("0004 x"),
         QStringLiteral("     //SECTION//"), QString(), QStringLiteral("::Fútbol::"),
         QStringLiteral("0013 Fútbol"),
         QStringLiteral("0605 Rendimiento global del Equipo: "),
         QStringLiteral("0100    &Menú Principal"),
         QStringLiteral("0030 first"), QStringLiteral("0030 second"),
         QStringLiteral("0021"),
         QStringLiteral("0014Baloncesto"), QStringLiteral("14 Baloncesto"), QStringLiteral(" 014 Baloncesto"),
         QStringLiteral("-014 Baloncesto"), QStringLiteral("+014 Baloncesto"), QStringLiteral("abcd Baloncesto"),
         QStringLiteral("9250 last")},
        texts);
    // The count is of accepted lines, not of distinct numbers: 0013, 0605, 0100, 0030 twice, the
    // bare 0021 and 9250 make seven.
    EXPECT_EQ(copied, 7);
    EXPECT_TRUE(texts[1].isEmpty() && texts[2].isEmpty() && texts[3].isEmpty()) << "lines 0 to 3 are the banner";
    EXPECT_TRUE(texts[4].isEmpty()) << "line 3 of the banner is the empty line";
    EXPECT_EQ(texts[13], QStringLiteral("Fútbol"));
    EXPECT_EQ(texts[605], QStringLiteral("Rendimiento global del Equipo: ")) << "trailing blanks belong to the text";
    // Just one blank separates number and text. The line has four after 0100, so three stay as
    // part of the caption.
    EXPECT_EQ(texts[100], QStringLiteral("   &Menú Principal"));
    EXPECT_EQ(texts[30], QStringLiteral("second")) << "the later of two equal numbers wins";
    EXPECT_EQ(texts[21], QString()) << "a bare number is an empty text";
    EXPECT_EQ(texts[20], QStringLiteral("kept")) << "a number the table lacks keeps its text";
    EXPECT_TRUE(texts[14].isEmpty()) << "malformed lines are skipped";
    EXPECT_EQ(texts[9250], QStringLiteral("last"));
    // 21 is left out of the exceptions on purpose, since its old text must be gone. The sweep also
    // catches a malformed line that lands in some unexpected slot.
    for (int n = 0; n < LangTextArray::kSize; ++n) {
        if (n != 13 && n != 605 && n != 100 && n != 30 && n != 20 && n != 9250)
            EXPECT_TRUE(texts[n].isEmpty()) << n;
    }
}

TEST(LanguageTable, SwitchingKeepsNumbersTheNewTableLacks)
{
    LangTextArray texts;
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), texts);
    EXPECT_EQ(texts[13], QStringLiteral("Fútbol"));
    EXPECT_EQ(texts[2000], QStringLiteral("Aceptar"));
    EXPECT_EQ(texts[100], QStringLiteral("   &Menú Principal"));
    // Copied before the next table is applied. It must not be empty, or the comparison below could
    // not tell a kept text from a missing one.
    const QString spanish91 = texts[91];
    ASSERT_FALSE(spanish91.isEmpty());
    // A table that lacks a number (as an older Portuguese table lacked 91)
    // leaves the text loaded before in place.
    QStringList portugueseWithout91 = BuiltInLanguageTable(kPortuguese);
    // Exactly one line has to go. With none removed the table would still set 91 and the test
    // would no longer exercise the gap.
    ASSERT_EQ(portugueseWithout91.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("0091 ")); }), 1);
    ApplyLanguageTable(portugueseWithout91, texts);
    EXPECT_EQ(texts[91], spanish91);
    // Shows that the shortened table really was applied, so the unchanged 91 above is not the
    // result of a call that did nothing.
    EXPECT_EQ(texts[13], QStringLiteral("Futebol"));
    // Now English supplies 91 before the shortened table is applied again. What stays is the text
    // loaded last, not the Spanish one from the start.
    ApplyLanguageTable(BuiltInLanguageTable(kEnglish), texts);
    ApplyLanguageTable(portugueseWithout91, texts);
    EXPECT_EQ(texts[91], textsOf(BuiltInLanguageTable(kEnglish))[91]);

    // With nothing loaded earlier the gap shows as an empty text, until the full table fills it.
    LangTextArray fresh;
    ApplyLanguageTable(portugueseWithout91, fresh);
    EXPECT_TRUE(fresh[91].isEmpty());
    ApplyLanguageTable(BuiltInLanguageTable(kPortuguese), fresh);
    EXPECT_EQ(fresh[91], QStringLiteral("Base de Dados de Combates analisados"));
}

TEST(LanguageTable, EveryNumberStandsOnceAndMenuAcceleratorsDiffer)
{
    const QRegularExpression textLine(QStringLiteral("^\\d{4}( |$)"));
    for (int language : {kSpanish, kEnglish, kPortuguese}) {
        // Counted on the raw lines, because the map from textsOf has already merged duplicates.
        std::map<QString, int> seen;
        for (const QString &l : BuiltInLanguageTable(language))
            if (textLine.match(l).hasMatch())
                EXPECT_EQ(++seen[l.left(4)], 1) << language << ": number " << l.left(4).toStdString() << " twice";

        // The accelerators of the analysis window's menu buttons (texts 100 to 118).
        const std::map<int, QString> texts = textsOf(BuiltInLanguageTable(language));
        // Accelerator letter -> number of the text that took it first, so that a clash can name
        // both texts.
        std::map<QChar, int> keys;
        // The button captions are the even numbers, ten of them. A missing one makes at() throw,
        // which fails the test.
        for (int n = 100; n <= 118; n += 2) {
            const QString &t = texts.at(n);
            const qsizetype amp = t.indexOf(u'&');
            // No ampersand, or one at the very end, gives no letter to compare.
            if (amp < 0 || amp + 1 >= t.size())
                continue;
            // Accelerators ignore case, so &M and &m would clash. In "   &Menú Principal" the
            // ampersand is at index 3 and the key is m.
            const QChar key = t.at(amp + 1).toLower();
            EXPECT_EQ(keys.count(key), 0u) << language << ": texts " << keys[key] << " and " << n << " share &"
                                           << QString(key).toStdString();
            keys[key] = n;
        }
    }
    LangTextArray english;
    ApplyLanguageTable(BuiltInLanguageTable(kEnglish), english);
    EXPECT_EQ(english[1994], QStringLiteral("An unexpected error has occurred."));
}

TEST(LanguageTable, LocaleChoice)
{
    // Windows language identifiers keep the primary language in the low ten bits and the region
    // above them. The choice goes by more than the primary language: 0x0409 gives English, but
    // 0x4009 and 0x0009, with the same low bits, give Spanish, as do the German 0x0407 and the
    // French 0x040C.
    const struct { quint16 langId; int language; } ids[] = {
        {0x0C0A, kSpanish}, {0x040A, kSpanish}, {0x500A, kSpanish}, {0x0403, kSpanish}, {0x0456, kSpanish},
        {0x0416, kPortuguese}, {0x0816, kPortuguese},
        {0x0409, kEnglish}, {0x0809, kEnglish}, {0x3409, kEnglish}, {0x0000, kEnglish}, {0x007F, kEnglish},
        {0x0400, kEnglish}, {0x0800, kEnglish},
        {0x0407, kSpanish}, {0x040C, kSpanish}, {0x4009, kSpanish}, {0x0009, kSpanish}, {0x0016, kSpanish}};
    for (const auto &c : ids)
        EXPECT_EQ(LanguageForLangId(c.langId), c.language) << std::hex << c.langId;

    // The same rule by locale name: en_GB is English while en_IN is Spanish, and pt_PT is
    // Portuguese while pt_AO is Spanish. The neutral C locale counts as English.
    const struct { const char *locale; int language; } locales[] = {
        {"es_ES", kSpanish}, {"es_MX", kSpanish}, {"ca_ES", kSpanish}, {"gl_ES", kSpanish},
        {"pt_BR", kPortuguese}, {"pt_PT", kPortuguese}, {"pt_AO", kSpanish},
        {"en_US", kEnglish}, {"en_GB", kEnglish}, {"en_PH", kEnglish}, {"en_IN", kSpanish},
        {"C", kEnglish}, {"de_DE", kSpanish}, {"fr_FR", kSpanish}};
    for (const auto &c : locales)
        EXPECT_EQ(LanguageForLocale(QLocale(QLatin1String(c.locale))), c.language) << c.locale;
    EXPECT_EQ(LangIdForLocale(QLocale(QStringLiteral("es_ES"))), std::optional<quint16>(0x0C0A));
    EXPECT_EQ(LangIdForLocale(QLocale(QStringLiteral("pt_BR"))), std::optional<quint16>(0x0416));
    // A locale may have no identifier here and still get a language: de_DE gives none, yet Spanish
    // is chosen for it above.
    EXPECT_EQ(LangIdForLocale(QLocale(QStringLiteral("de_DE"))), std::nullopt);
}

TEST(LanguageTable, BuiltInTablesMatchNumberForNumber)
{
    const QRegularExpression textLine(QStringLiteral("^\\d{4}( |$)"));
    const QRegularExpression placeholder(QStringLiteral("%\\d|%[sd]|\\{\\d\\}"));
    // Indexed directly by the language constants, so these must stay below 4.
    std::map<int, QString> tables[4];
    for (int language : {kSpanish, kEnglish, kPortuguese}) {
        const QStringList lines = BuiltInLanguageTable(language);
        // Guards the four banner lines indexed next, and asks for at least one line after them.
        ASSERT_GT(lines.size(), 4);
        EXPECT_EQ(lines[0], QString(31, QLatin1Char('#')));
        EXPECT_EQ(lines[1].size(), 31);
        EXPECT_EQ(lines[2], QString(31, QLatin1Char('#')));
        EXPECT_EQ(lines[3], QString());
        for (int i = 4; i < lines.size(); ++i) {
            const QString &l = lines[i];
            // Accepts an empty line, a text line or one of the two heading forms. The parser skips
            // a malformed line such as "0014Baloncesto" without complaint, so a typing slip in a
            // table would go unnoticed without this check.
            const bool known = l.isEmpty() || textLine.match(l).hasMatch()
                               || (l.startsWith(QStringLiteral("     //")) && l.endsWith(QStringLiteral("//")))
                               || (l.startsWith(QStringLiteral("::")) && l.endsWith(QStringLiteral("::")));
            EXPECT_TRUE(known) << language << ": " << l.toStdString();
        }
        tables[language] = textsOf(lines);
    }
    const auto &es = tables[kSpanish];
    std::set<int> esNumbers, enNumbers, ptNumbers;
    for (const auto &[n, t] : es) esNumbers.insert(n);
    for (const auto &[n, t] : tables[kEnglish]) enNumbers.insert(n);
    for (const auto &[n, t] : tables[kPortuguese]) ptNumbers.insert(n);
    EXPECT_EQ(enNumbers, esNumbers);
    EXPECT_EQ(ptNumbers, esNumbers);
    EXPECT_TRUE(esNumbers.count(1996)) << "used by the program though not in the printed list";

    // Lists the placeholders in order of appearance, so the comparison below is strict about order
    // as well: "%1 of %2" does not match "%2 of %1".
    auto placeholders = [&](const QString &s) {
        QStringList out;
        for (auto it = placeholder.globalMatch(s); it.hasNext();)
            out << it.next().captured();
        return out;
    };
    for (const auto &[n, spanish] : es) {
        for (int language : {kEnglish, kPortuguese}) {
            // The set comparisons above have already reported a missing number, and at() would
            // throw on it.
            if (!tables[language].count(n))
                continue;
            const QString &other = tables[language].at(n);
            const std::string where = std::to_string(language) + " text " + std::to_string(n);
            EXPECT_FALSE(other.trimmed().isEmpty()) << where;
            EXPECT_EQ(placeholders(other), placeholders(spanish)) << where;
            EXPECT_EQ(other.count(QLatin1Char('&')), spanish.count(QLatin1Char('&'))) << where;
            // Blanks at the ends are compared as present or absent, not by their number.
            EXPECT_EQ(other.endsWith(QLatin1Char(' ')), spanish.endsWith(QLatin1Char(' '))) << where;
            EXPECT_EQ(other.startsWith(QLatin1Char(' ')), spanish.startsWith(QLatin1Char(' '))) << where;
            EXPECT_EQ(other.endsWith(QLatin1String("...")), spanish.endsWith(QLatin1String("..."))) << where;
            // Compares what follows the first bar, so the description before it may be translated:
            // "Vídeo|*.avi" and "Video|*.avi" both give "*.avi". Texts without a bar give an empty
            // string on both sides and pass.
            EXPECT_EQ(other.section(QLatin1Char('|'), 1), spanish.section(QLatin1Char('|'), 1))
                << where << ": file filters keep their patterns";
        }
    }
    // Checked in Spanish alone; the comparison above carries the trailing blank over to the other
    // two languages.
    for (int n : {605, 713, 1060, 1217, 1218})
        EXPECT_TRUE(es.at(n).endsWith(QLatin1Char(' '))) << n;
    EXPECT_EQ(es.at(142), QStringLiteral("Marcar la secuencia actual como \"Repetición\""));
    EXPECT_EQ(es.at(1996), QStringLiteral("Código de error:"));
}

TEST(LanguageTable, CountryListsAndFlags)
{
    const QStringList es = CountryList(kSpanish), en = CountryList(kEnglish), pt = CountryList(kPortuguese);
    // The sizes are asserted first because the rows up to 113 are indexed directly below.
    ASSERT_EQ(es.size(), 114);
    ASSERT_EQ(en.size(), 114);
    ASSERT_EQ(pt.size(), 114);
    // Row 0 stands for no country. Its text is a tab in Spanish and empty in the other lists, and
    // its flag is transparent.
    EXPECT_EQ(es[0], QStringLiteral("\t"));
    EXPECT_EQ(en[0], QString());
    EXPECT_EQ(pt[0], QString());
    EXPECT_EQ(es[1], QStringLiteral("AFG - Afganistán"));
    // The uneven spacing here and the trailing blank of row 30 are part of the expected texts.
    // That is why the loop below takes just the three-letter code from the Spanish rows.
    EXPECT_EQ(es[22], QStringLiteral("CMR -Camerún"));
    EXPECT_EQ(es[30], QStringLiteral("DOM - Rep. Dominicana "));
    EXPECT_EQ(es[113], QStringLiteral("ZIM - Zimbabwe"));
    EXPECT_EQ(es[109], QStringLiteral("USA - Estados Unidos"));
    EXPECT_EQ(pt[109].left(6), QStringLiteral("EUA - "));
    EXPECT_EQ(en[109].left(6), QStringLiteral("USA - "));
    const QImage none = CountryFlag(0);
    EXPECT_EQ(none.size(), QSize(16, 11));
    EXPECT_EQ(qAlpha(none.pixel(8, 5)), 0);
    for (int k = 1; k < 114; ++k) {
        const QString code = es[k].left(3);
        // Row 109 is the exception, EUA in Portuguese against USA in Spanish.
        if (k != 109)
            EXPECT_EQ(pt[k].left(6), code + QStringLiteral(" - ")) << k;
        EXPECT_EQ(en[k].left(6), code + QStringLiteral(" - ")) << k;
        // A prefix such as "AFG - " is six characters long, so a longer row has a country name
        // after it.
        EXPECT_GT(en[k].size(), 6) << k;
        EXPECT_GT(pt[k].size(), 6) << k;
        const QImage flag = CountryFlag(k);
        EXPECT_EQ(flag.size(), QSize(16, 11)) << code.toStdString();
        // The centre pixel of the 16 by 11 picture tells a drawn flag from the transparent one of
        // row 0.
        EXPECT_GT(qAlpha(flag.pixel(8, 5)), 0) << code.toStdString() << " has a real flag";
    }
    // A few flags by their colours: the three-letter codes are not ISO codes.
    EXPECT_EQ(CountryFlag(QStringLiteral("GER")).pixelColor(8, 9).red() > 200, true) << "gold band of Germany";
    EXPECT_NE(CountryFlag(QStringLiteral("GER")), CountryFlag(QStringLiteral("NED")));
}

TEST(LanguageTable, FlagsSwitchTheLanguageAtOnceAndARestartKeepsIt)
{
    // One folder serves both starts, which lets the second find the settings written during the
    // first.
    TempProgramFolder home;
    auto startText = [] { return Form2->BitBtnIni->text(); };
    {
        // The inner block ends the first run before the second one starts.
        Started s;
        ASSERT_TRUE(s.ok);
        ShowMainWindow();
        // The flags come in pairs: the picture ending in 2 is the one to click, and once its
        // language is active it gives way to the one ending in 1.
        Form2->ImageESP2Click();
        EXPECT_EQ(startText(), QStringLiteral("&Empezar..."));
        EXPECT_TRUE(Form2->ImageESP1->isVisible());
        EXPECT_FALSE(Form2->ImageESP2->isVisible());

        Form2->ImageING2Click();
        EXPECT_EQ(Program().LanguageIndex, kEnglish);
        EXPECT_EQ(startText(), QStringLiteral("&Start..."));
        EXPECT_EQ(Form2->BtnFormMax->toolTip(), QStringLiteral("Close Lumora"));
        EXPECT_TRUE(Form2->ImageING1->isVisible());
        EXPECT_FALSE(Form2->ImageESP1->isVisible());
        EXPECT_TRUE(Form2->ImageESP2->isVisible());
        EXPECT_EQ(Form2->ComboBox_BanderaPais->itemText(34), QStringLiteral("ESP - Spain"));

        Form2->ImagePOR2Click();
        EXPECT_EQ(startText(), QStringLiteral("&Começar..."));
        EXPECT_EQ(Form2->ComboBox_BanderaPais->itemText(109), QStringLiteral("EUA - Estados Unidos"));
        // Still 114 after several switches, so the list and its flags are replaced and not
        // appended to.
        EXPECT_EQ(Form2->ComboBox_BanderaPais->count(), 114);
        EXPECT_EQ(Pictures().ImageList_Banderas.Count(), 114);
        // Read back while the program is still running: the choice is saved at the click, not on
        // exit.
        SettingsFile saved;
        ASSERT_TRUE(saved.Load());
        EXPECT_EQ(saved.Text(SettingsFile::LanguageLine), QStringLiteral("3"));

        // One more change and back, so the restart has to follow the last click.
        Form2->ImageESP2Click();
        EXPECT_EQ(startText(), QStringLiteral("&Empezar..."));
        Form2->ImagePOR2Click();
    }
    Started again;
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(Program().LanguageIndex, kPortuguese);
    EXPECT_EQ(startText(), QStringLiteral("&Começar..."));
    // isHidden() looks at the widget's own state. isVisible() would also need the main window to
    // be on screen, and this run does not call ShowMainWindow().
    EXPECT_FALSE(Form2->ImagePOR1->isHidden());
    EXPECT_TRUE(Form2->ImagePOR2->isHidden());
}

TEST(LanguageTable, WithoutSettingsTheLocaleChooses)
{
    const struct { const char *locale; const char *start; } cases[] = {
        {"pt_BR", "&Começar..."}, {"en_GB", "&Start..."}, {"de_DE", "&Empezar..."}};
    // A default-constructed QLocale takes the current default, which is put back at the end
    // because it applies to the whole process.
    const QLocale before;
    for (const auto &c : cases) {
        // A new folder for each case, so that no language saved by the case before can decide. The
        // locale must be set before the start, which is when it is consulted.
        TempProgramFolder home;
        QLocale::setDefault(QLocale(QLatin1String(c.locale)));
        Started s;
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(Form2->BitBtnIni->text(), QString::fromUtf8(c.start)) << c.locale;
    }
    QLocale::setDefault(before);
}

TEST(LanguageTable, CaptionsReachTheHiddenLongLivedWindows)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    QLabel *equipos = Form_Lumo->BtnPanelEquipos;
    QWidget *variablesPanel = Form_Lumo->PanelVariables;
    QLabel *variables = Form_Lumo->BtnPanelVariables;
    // Stand-ins for controls that the analysis and report windows build.
    auto *photo = new QPushButton(Form_Lumo);
    photo->setObjectName(QStringLiteral("BtnFotoPartido"));
    auto *menu = new QLabel(Form_Informe1);
    menu->setObjectName(QStringLiteral("Panel2_Menu_Informe"));
    auto *close = new QPushButton(Form_Informe1);
    close->setObjectName(QStringLiteral("BtnFormMax"));
    auto *deleteReport = new QAction(Form2);
    deleteReport->setObjectName(QStringLiteral("Eliminar_IT"));
    auto *colour = new QAction(Form2);
    colour->setObjectName(QStringLiteral("Color1"));
    // The point of the test: captions must change in a window that is not shown.
    ASSERT_FALSE(Form_Lumo->isVisible());

    // The width is set before each load, 281 here and 280 below, so the caption is checked at two
    // neighbouring widths.
    variablesPanel->resize(281, 100);
    Form2->LoadLanguage(kEnglish);
    EXPECT_EQ(equipos->text(), QStringLiteral("Teams / Players"));
    EXPECT_EQ(variables->text(), LangText[120]);
    EXPECT_EQ(photo->toolTip(), QStringLiteral("Capture current frame (Photo)"));
    EXPECT_EQ(menu->text(), QStringLiteral("Menu"));
    // The modules' title-bar buttons close and minimise the module, not the program.
    EXPECT_EQ(close->toolTip(), QStringLiteral("Close the module: Technical Reports"));
    // The same object name gets another hint depending on its window: BtnFormMax of the main
    // window closes the program.
    EXPECT_EQ(Form_Lumo->BtnFormMax->toolTip(), QStringLiteral("Close the module: Video Analysis"));
    EXPECT_EQ(Form_Lumo->BtnFormMin->toolTip(), QStringLiteral("Minimise"));
    EXPECT_EQ(deleteReport->text(), QStringLiteral("Delete"));
    EXPECT_EQ(colour->text(), QStringLiteral("Colour..."));

    // A second switch on the same widgets shows that captions are replaced again, not just filled
    // in once.
    variablesPanel->resize(280, 100);
    Form2->LoadLanguage(kSpanish);
    EXPECT_EQ(equipos->text(), QStringLiteral("Equipos / Jugadores"));
    EXPECT_EQ(variables->text(), QStringLiteral("Variables de análisis"));
    EXPECT_EQ(menu->text(), QStringLiteral("Menú"));
    EXPECT_EQ(close->toolTip(), QStringLiteral("Cerrar el Módulo: Informes Técnicos"));
    EXPECT_EQ(Form_Lumo->BtnFormMax->toolTip(), QStringLiteral("Cerrar el Módulo: Vídeo-Análisis"));
}
