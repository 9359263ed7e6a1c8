#include "app/LanguageTable.h"

#include "platform/Cp1252.h"
#include "platform/StoredPaths.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

LangTextArray LangText;

QString &LangTextArray::operator[](int n)
{
    if (n < 0 || n >= kSize) {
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

constexpr QSize kFlagSize(16, 11);

// The text number of a table line, or -1 when the line is no text line.
int textNumber(const QString &line)
{
    if (line.size() < 4 || (line.size() > 4 && line.at(4) != QLatin1Char(' ')))
        return -1;
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const QChar c = line.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// Locales that stand for the identifiers the language choice names. The
// Caribbean English region (2409) has no territory of its own.
struct LocaleLangId {
    QLocale::Language language;
    QLocale::Territory territory; // AnyTerritory: the language in every territory
    quint16 langId;
};
constexpr LocaleLangId kLocaleLangIds[] = {
    {QLocale::Spanish, QLocale::Spain, 0x0C0A},
    {QLocale::Spanish, QLocale::Mexico, 0x080A},
    {QLocale::Spanish, QLocale::Guatemala, 0x100A},
    {QLocale::Spanish, QLocale::CostaRica, 0x140A},
    {QLocale::Spanish, QLocale::Panama, 0x180A},
    {QLocale::Spanish, QLocale::DominicanRepublic, 0x1C0A},
    {QLocale::Spanish, QLocale::Venezuela, 0x200A},
    {QLocale::Spanish, QLocale::Colombia, 0x240A},
    {QLocale::Spanish, QLocale::Peru, 0x280A},
    {QLocale::Spanish, QLocale::Argentina, 0x2C0A},
    {QLocale::Spanish, QLocale::Ecuador, 0x300A},
    {QLocale::Spanish, QLocale::Chile, 0x340A},
    {QLocale::Spanish, QLocale::Uruguay, 0x380A},
    {QLocale::Spanish, QLocale::Paraguay, 0x3C0A},
    {QLocale::Spanish, QLocale::Bolivia, 0x400A},
    {QLocale::Spanish, QLocale::ElSalvador, 0x440A},
    {QLocale::Spanish, QLocale::Honduras, 0x480A},
    {QLocale::Spanish, QLocale::Nicaragua, 0x4C0A},
    {QLocale::Spanish, QLocale::PuertoRico, 0x500A},
    {QLocale::Catalan, QLocale::Spain, 0x0403},
    {QLocale::Galician, QLocale::Spain, 0x0456},
    {QLocale::English, QLocale::UnitedStates, 0x0409},
    {QLocale::English, QLocale::UnitedKingdom, 0x0809},
    {QLocale::English, QLocale::Australia, 0x0C09},
    {QLocale::English, QLocale::Canada, 0x1009},
    {QLocale::English, QLocale::NewZealand, 0x1409},
    {QLocale::English, QLocale::Ireland, 0x1809},
    {QLocale::English, QLocale::SouthAfrica, 0x1C09},
    {QLocale::English, QLocale::Jamaica, 0x2009},
    {QLocale::English, QLocale::Belize, 0x2809},
    {QLocale::English, QLocale::TrinidadAndTobago, 0x2C09},
    {QLocale::English, QLocale::Zimbabwe, 0x3009},
    {QLocale::English, QLocale::Philippines, 0x3409},
    {QLocale::Portuguese, QLocale::Brazil, 0x0416},
    {QLocale::Portuguese, QLocale::Portugal, 0x0816},
    // The "C" locale is the invariant one.
    {QLocale::C, QLocale::AnyTerritory, 0x007F},
};
} // namespace

QStringList BuiltInLanguageTable(int languageIndex)
{
    return readResourceLines(QStringLiteral(":/lang/Idioma_%1.txt").arg(languageCode(languageIndex)));
}

QStringList CountryList(int languageIndex)
{
    return readResourceLines(QStringLiteral(":/lang/Paises_%1.txt").arg(languageCode(languageIndex)));
}

QImage CountryFlag(const QString &code)
{
    QImage picture;
    if (!code.isEmpty()) {
        // The flags are PNG files of our own: read as such, without asking
        // every installed picture plugin whether it reads them first (which
        // loads them all, a cost the start panel's flags would pay).
        QImageReader reader(QStringLiteral(":/flags/%1.png").arg(code), "png");
        reader.setAutoDetectImageFormat(false);
        picture = reader.read();
    }
    if (picture.isNull() || picture.size() == kFlagSize)
        return picture;
    // A few flags keep their own proportions (Switzerland is square): they
    // are centred on a transparent picture of the list's size.
    QImage flag(kFlagSize, QImage::Format_ARGB32_Premultiplied);
    flag.fill(Qt::transparent);
    const QImage fitted = picture.scaled(kFlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&flag);
    p.drawImage((kFlagSize.width() - fitted.width()) / 2, (kFlagSize.height() - fitted.height()) / 2, fitted);
    return flag;
}

QImage CountryFlag(int item)
{
    // The flags go by the Spanish list's codes: the Portuguese list writes
    // "EUA" where the others write "USA".
    static const QStringList items = CountryList(kSpanish);
    QImage flag = item > 0 && item < items.size() ? CountryFlag(items.at(item).left(3)) : QImage();
    if (flag.isNull()) {
        flag = QImage(kFlagSize, QImage::Format_ARGB32_Premultiplied);
        flag.fill(Qt::transparent);
    }
    return flag;
}

int ApplyLanguageTable(const QStringList &lines, LangTextArray &texts)
{
    // Four digits never reach slot 10001, which is no language text.
    static_assert(LangTextArray::kCurrentAnalysisName > 9999);
    int copied = 0;
    for (int i = 4; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int n = textNumber(line);
        if (n < 0)
            continue;
        texts[n] = line.mid(5);
        ++copied;
    }
    // A picked path is refused (below the language table) in the language
    // just loaded.
    if (&texts == &LangText && copied > 0)
        SetUnstorablePathTexts(texts[9880], texts[1014]);
    return copied;
}

int LanguageForLangId(quint16 langId)
{
    const quint16 primary = langId & 0x3FF;
    const quint16 region = langId >> 10;
    if (langId == 0x0000 || langId == 0x007F || langId == 0x0400 || langId == 0x0800)
        return kEnglish;
    if (primary == 0x09 && region >= 0x01 && region <= 0x0D) // 0409 to 3409
        return kEnglish;
    if (langId == 0x0416 || langId == 0x0816)
        return kPortuguese;
    // Spanish of every region (040A to 500A), Catalan, Galician and any
    // other identifier.
    return kSpanish;
}

std::optional<quint16> LangIdForLocale(const QLocale &locale)
{
    for (const LocaleLangId &e : kLocaleLangIds) {
        if (e.language == locale.language()
            && (e.territory == QLocale::AnyTerritory || e.territory == locale.territory()))
            return e.langId;
    }
    return std::nullopt;
}

int LanguageForLocale(const QLocale &locale)
{
    const std::optional<quint16> langId = LangIdForLocale(locale);
    return langId ? LanguageForLangId(*langId) : kSpanish;
}

QLocale InterfaceLocale(int languageIndex)
{
    switch (languageIndex) {
    case kEnglish: return QLocale(QLocale::English, QLocale::UnitedKingdom);
    case kPortuguese: return QLocale(QLocale::Portuguese, QLocale::Portugal);
    default: return QLocale(QLocale::Spanish, QLocale::Spain);
    }
}
