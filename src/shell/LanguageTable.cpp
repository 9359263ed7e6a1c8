/*
 * Reads the interface texts and country names of three languages from Qt resources, and picks the
 * language that suits a Windows identifier or a locale. The chosen index goes to
 * BuiltInLanguageTable, and ApplyLanguageTable files the lines it returns by number in a
 * LangTextArray. LangText is the shared array for the whole program.
 */
#include "shell/LanguageTable.h"

#include "platform/Cp1252.h"

#include <QFile>

LangTextArray LangText;

QString &LangTextArray::operator[](int n)
{
    if (n < 0 || n >= kSize) {
        // Emptied at each such call, so a text written to a bad index is not read back later.
        m_outOfRange.clear();
        return m_outOfRange;
    }
    return m_texts[n];
}

const QString &LangTextArray::operator[](int n) const
{
    static const QString empty;
    return (n < 0 || n >= kSize) ? empty : m_texts[n];
}

void LangTextArray::Clear()
{
    for (QString &s : m_texts)
        s.clear();
}

namespace {
QStringList readResourceLines(const QString &path)
{
    QFile f(path);
    // A table that cannot be opened gives no lines, so applying it changes no text.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The tables are kept in UTF-8 in the sources.
    return SplitLines(QString::fromUtf8(f.readAll()));
}

QString languageCode(int languageIndex)
{
    switch (languageIndex) {
    case kEnglish: return QStringLiteral("ING");
    case kPortuguese: return QStringLiteral("POR");
    default: return QStringLiteral("ESP");
    }
}
} // namespace

QStringList BuiltInLanguageTable(int languageIndex)
{
    return readResourceLines(QStringLiteral(":/lang/Idioma_%1.txt").arg(languageCode(languageIndex)));
}

QStringList CountryList(int languageIndex)
{
    return readResourceLines(QStringLiteral(":/lang/Paises_%1.txt").arg(languageCode(languageIndex)));
}

QList<int> ApplyLanguageTable(const QStringList &lines, LangTextArray &texts)
{
    QList<int> outOfRange;
    for (int i = 4; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        bool ok = false;
        // "0012 Save" puts "Save" in slot 12. A line with a number alone empties its slot.
        const int n = line.left(4).toInt(&ok);
        if (!ok || n < 0)
            continue;
        if (n >= LangTextArray::kCurrentAnalysisName) {
            outOfRange << n;
            continue;
        }
        texts[n] = line.mid(5);
    }
    return outOfRange;
}

int LanguageForLangId(quint16 langId)
{
    // The low ten bits are the language without its region: 0x0C0A gives 0x0A, Spanish.
    const quint16 primary = langId & 0x3FF;
    if (primary == 0x0A || langId == 0x0403 || langId == 0x0456)
        return kSpanish;
    if (primary == 0x09 || langId == 0x0000 || langId == 0x007F || langId == 0x0400 || langId == 0x0800)
        return kEnglish;
    if (langId == 0x0416 || langId == 0x0816)
        return kPortuguese;
    return kSpanish;
}

int LanguageForLocale(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::Spanish:
    case QLocale::Catalan:
    case QLocale::Galician:
        return kSpanish;
    case QLocale::English:
    case QLocale::C:
        return kEnglish;
    case QLocale::Portuguese:
        return kPortuguese;
    default:
        return kSpanish;
    }
}
