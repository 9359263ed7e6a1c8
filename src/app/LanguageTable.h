#pragma once
#include <QImage>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// The interface texts by number. Index n holds text n of the last table
// loaded; loading never clears, so a number missing from the new table keeps
// the text loaded before. Slot 10001 is no language text: it carries the file
// name of the active match's analysis record (CurrentAnalysisName).
class LangTextArray
{
public:
    static constexpr int kSize = 10002;
    static constexpr int kCurrentAnalysisName = 10001;

    QString &operator[](int n);
    const QString &operator[](int n) const;
    void Clear();

private:
    QString m_texts[kSize];
    QString m_outOfRange;
};

extern LangTextArray LangText;

enum LanguageIndexValue { kSpanish = 1, kEnglish = 2, kPortuguese = 3 };

// The built-in table of a language (1 Spanish, 2 English, 3 Portuguese) as
// its text lines: a banner of three lines and an empty line, then section
// headings, empty lines and text lines "NNNN text".
QStringList BuiltInLanguageTable(int languageIndex);

// Copies the text lines of a table from line 4 on into `texts`: a line that
// starts with four decimal digits followed by a blank (or nothing) is text
// number NNNN, its text running from the sixth character to the end with
// trailing blanks kept; every other line (banner, headings, empty lines,
// malformed lines) is skipped. The later of two equal numbers wins. Returns
// the number of text lines copied.
int ApplyLanguageTable(const QStringList &lines, LangTextArray &texts);

// Language chosen by a Windows language identifier (LANGID): Spanish of the
// twenty listed regions, Catalan and Galician give Spanish; English of the
// thirteen listed regions and the neutral, invariant and default identifiers
// give English; Portuguese of Brazil and Portugal gives Portuguese; any other
// identifier gives Spanish.
int LanguageForLangId(quint16 langId);
// The LANGID that stands for a locale's language and territory, for the
// locales the choice above names; none for the others.
std::optional<quint16> LangIdForLocale(const QLocale &locale);
// The same choice made on a QLocale (the user's locale when there is no
// settings file): the choice of its LANGID, Spanish when it has none.
int LanguageForLocale(const QLocale &locale);
// The locale whose month and day names a language's interface shows
// (whatever the user's own locale): English of the United Kingdom,
// Portuguese of Portugal, Spanish of Spain for any other index.
QLocale InterfaceLocale(int languageIndex);

// Country list of a language: item 0 is a tab (Spanish) or empty, then
// "AFG - Afganistán" and so on, 114 items in all. The items of the three
// lists stand for the same countries in the same order.
QStringList CountryList(int languageIndex);
// The flag (16 x 11) of item k of the country lists: transparent for item 0
// and for an item without a flag.
QImage CountryFlag(int item);
// The flag of a country by its three-letter code in the Spanish list ("ESP",
// "GBR", "POR", ...); a null image for an unknown code.
QImage CountryFlag(const QString &code);
