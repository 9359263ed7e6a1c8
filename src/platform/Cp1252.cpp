#include "platform/Cp1252.h"

#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
// 0x80..0x9F; the five bytes Windows leaves undefined map to the same C1
// control code points, as MultiByteToWideChar does, so they round-trip.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char encodeOne(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}
} // namespace

bool IsCp1252Character(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'?' || (!c.isSurrogate() && encodeOne(u) != '?');
}

QStringList CharactersOutsideCp1252(QStringView text)
{
    QStringList out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        if (length == 2 || !IsCp1252Character(text[i])) {
            const QString c = text.mid(i, length).toString();
            if (!out.contains(c))
                out.append(c);
        }
        i += length;
    }
    return out;
}

QString NamedCharacters(const QStringList &characters)
{
    QStringList named;
    for (const QString &c : characters) {
        const char32_t code = c.size() == 2 ? QChar::surrogateToUcs4(c[0], c[1]) : char32_t(c.isEmpty() ? 0 : c[0].unicode());
        named << QStringLiteral("«%1» U+%2").arg(c, QString::number(quint32(code), 16).toUpper().rightJustified(4, u'0'));
    }
    return named.join(QStringLiteral(", "));
}

QByteArray ToCp1252(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    out.truncate(ToCp1252(QStringView(text), out.data()));
    return out;
}

qsizetype ToCp1252(QStringView text, char *d)
{
    const qsizetype size = text.size();
    const char16_t *s = text.utf16();
    qsizetype i = 0, n = 0;
    while (i < size) {
#ifdef __SSE2__
        // Sixteen characters at a time while they are all Latin-1 outside
        // U+0080..U+009F, which is nearly every character of a data text.
        while (i + 16 <= size) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 8));
            const __m128i above = _mm_set1_epi16(short(0xFF00)), c1 = _mm_set1_epi16(short(0xFFE0));
            const __m128i zero = _mm_setzero_si128(), c1Start = _mm_set1_epi16(0x0080);
            const __m128i bad = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(a, c1), c1Start), _mm_cmpeq_epi16(_mm_and_si128(b, c1), c1Start)),
                _mm_or_si128(_mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(a, above), zero), _mm_set1_epi16(-1)),
                             _mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(b, above), zero), _mm_set1_epi16(-1))));
            if (_mm_movemask_epi8(bad) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d + n), _mm_packus_epi16(a, b));
            i += 16;
            n += 16;
        }
        if (i >= size)
            break;
#endif
        const char16_t c = s[i++];
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            d[n++] = char(c);
            continue;
        }
        // A surrogate pair is one character outside the code page: one '?'.
        if (QChar::isHighSurrogate(c) && i < size && QChar::isLowSurrogate(s[i]))
            ++i;
        d[n++] = encodeOne(c);
    }
    return n;
}

namespace {
// `size` CP1252 bytes into as many UTF-16 code units.
void ConvertFromCp1252(const unsigned char *b, qsizetype size, char16_t *d)
{
    auto one = [](unsigned char c) { return (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : char16_t(c); };
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time as Latin-1; 0x80..0x9F are mended afterwards.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i + 8), _mm_unpackhi_epi8(v, zero));
        const __m128i c1 = _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xE0))), _mm_set1_epi8(char(0x80)));
        if (_mm_movemask_epi8(c1) != 0)
            for (int k = 0; k < 16; ++k)
                d[i + k] = one(b[i + k]);
    }
#endif
    for (; i < size; ++i)
        d[i] = one(b[i]);
}

// Whether a byte reads as a control character other than a tab or a line
// break: below a space, DEL, and the five bytes left undefined.
bool IsControlByte(unsigned char c)
{
    if (c < 0x20)
        return c != '\t' && c != '\r' && c != '\n';
    if (c == 0x7F)
        return true;
    return c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] < 0xA0;
}
} // namespace

QString FromCp1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    ConvertFromCp1252(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(),
                      reinterpret_cast<char16_t *>(out.data()));
    return out;
}

namespace {
// Calls take(from, to) for each line of CP1252 bytes (CR LF, CR or LF end a
// line; a last line without its break counts).
template<typename Take>
void ForEachCp1252Line(QByteArrayView bytes, Take &&take)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
#ifdef __SSE2__
        // Sixteen bytes at a time up to the next line break.
        while (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
            const int breaks = _mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
            if (breaks != 0) {
                i += __builtin_ctz(unsigned(breaks));
                break;
            }
            i += 16;
        }
        if (i >= n)
            break;
#endif
        const unsigned char c = b[i];
        if (c == '\r' || c == '\n') {
            take(start, i);
            if (c == '\r' && i + 1 < n && b[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        take(start, n);
}
} // namespace

QStringList SplitCp1252Lines(QByteArrayView bytes)
{
    QStringList lines;
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    ForEachCp1252Line(bytes, [&](qsizetype from, qsizetype to) {
        QString line(to - from, Qt::Uninitialized);
        ConvertFromCp1252(b + from, to - from, reinterpret_cast<char16_t *>(line.data()));
        lines << line;
    });
    return lines;
}

QStringList SplitCp1252LineViews(QByteArrayView bytes, QString *text)
{
    // One conversion of the whole: a byte is one code unit, so each line
    // stands in the text where it stands in the bytes.
    // A text of room enough is written over, not made anew: a reader of
    // many files hands the same one for each.
    if (text->capacity() < bytes.size() || !text->isDetached())
        *text = QString(bytes.size(), Qt::Uninitialized);
    else
        text->resize(bytes.size());
    ConvertFromCp1252(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(),
                      reinterpret_cast<char16_t *>(text->data()));
    const QChar *at = text->constData();
    QStringList lines;
    // Lines of a data file run about sixty characters: one allocation for
    // the list in most files.
    lines.reserve(bytes.size() / 48 + 16);
    ForEachCp1252Line(bytes, [&](qsizetype from, qsizetype to) { lines << QString::fromRawData(at + from, to - from); });
    return lines;
}

bool HoldsCp1252Control(QByteArrayView bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time: those below a space other than a tab or a
    // line break, DEL, and 0x80..0x9F (looked at one by one: most of them
    // are letters and signs).
    const __m128i space = _mm_set1_epi8(0x1F);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, space), v);
        const __m128i breaks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                                                         _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
                                            _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
        const __m128i c1 = _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xE0))), _mm_set1_epi8(char(0x80)));
        const __m128i del = _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F));
        const __m128i maybe = _mm_or_si128(_mm_or_si128(_mm_andnot_si128(breaks, low), c1), del);
        if (_mm_movemask_epi8(maybe) != 0)
            for (int k = 0; k < 16; ++k)
                if (IsControlByte(b[i + k]))
                    return true;
    }
#endif
    for (; i < n; ++i)
        if (IsControlByte(b[i]))
            return true;
    return false;
}

QByteArray JoinCrLf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines) {
        out += ToCp1252(l);
        out += "\r\n";
    }
    return out;
}

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    int start = 0;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == '\r' || c == '\n') {
            lines << text.mid(start, i - start);
            if (c == '\r' && i + 1 < n && text.at(i + 1) == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QString UpperCaseAsStored(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper) {
        const QChar capital = c.toUpper();
        if (capital != c && IsCp1252Character(c) && IsCp1252Character(capital))
            c = capital;
    }
    return upper;
}
