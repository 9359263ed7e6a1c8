#pragma once
#include <QLocale>
#include <QString>
#include <QStringList>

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

// Copies the text lines of a table from line 4 on into `texts`: the first
// four characters as a decimal number (lines that do not start with one are
// skipped), the text from the sixth character to the end (trailing blanks
// kept). The later of two equal numbers wins. Returns the numbers that lay
// outside the array (the caller logs them).
QList<int> ApplyLanguageTable(const QStringList &lines, LangTextArray &texts);

// Language chosen by a Windows language identifier (LANGID, as four
// hexadecimal digits on Windows): Spanish of every region, Catalan and
// Galician give Spanish; English of every region and the neutral/default
// identifiers give English; Portuguese gives Portuguese; anything else Spanish.
int LanguageForLangId(quint16 langId);
// The same choice made on a QLocale (the user's locale when there is no
// settings file).
int LanguageForLocale(const QLocale &locale);

// Country list of a language: item 0 is a tab (Spanish) or empty, then
// "AFG - Afganistán" and so on, 114 items in all.
QStringList CountryList(int languageIndex);
