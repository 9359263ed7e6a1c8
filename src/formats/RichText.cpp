#include "formats/RichText.h"

#include "platform/Cp1252.h"

#include <QVector>

#include <algorithm>
#include <array>

namespace {

QChar CharOfCp1252Byte(unsigned char byte)
{
    if (byte < 0x80)
        return QChar(byte);
    // Built once, on the first byte above 0x7F, so that later bytes cost a lookup and not a
    // conversion.
    static const std::array<QChar, 128> high = [] {
        std::array<QChar, 128> table{};
        for (int b = 0; b < 128; ++b)
            table[b] = FromCp1252(QByteArray(1, char(0x80 + b))).at(0);
        return table;
    }();
    return high[byte - 0x80];
}

// The CP1252 byte of a character, 0 when the code page has none.
unsigned char Cp1252ByteOf(QChar c)
{
    if (c.unicode() < 0x80)
        return uchar(c.unicode());
    const QByteArray b = ToCp1252(QString(c));
    // A "?" here means that the conversion found no byte; a real "?" has already returned above.
    return b.size() == 1 && b.at(0) != '?' ? uchar(b.at(0)) : 0;
}

void AppendEscaped(QByteArray &out, const QString &line)
{
    static const char hex[] = "0123456789abcdef";
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            // The blank ends the control word; without it a following "a" would be read as part of
            // the word "taba".
            out += "\\tab ";
        } else if (u < 0x20 || u == 0x7F) {
            // Other control characters are dropped, line breaks among them, so the caller must
            // have split the text into lines.
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else if (const unsigned char b = Cp1252ByteOf(c)) {
            out += "\\'";
            // Two hexadecimal digits, high half first: byte 0xE9 is written as \'e9.
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            // Signed 16-bit, as RTF readers expect, and "?" for those that can't.
            out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
        }
    }
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Destinations whose text is not part of the document's body.
bool IsSkippedDestination(QByteArrayView word)
{
    static const char *const names[] = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr",
        "headerf", "footer", "footerl", "footerr", "footerf", "listtable", "listoverridetable", "rsidtbl",
        "generator", "xmlnsdecl", "themedata", "colorschememapping", "latentstyles", "datastore",
        "filetbl", "revtbl", "fldinst", "footnote", "annotation", "pntext", "pntxta", "pntxtb",
        "bkmkstart", "bkmkend", "xe", "tc", "userprops", "nonshppict", "shppict", "private",
    };
    // Whole names are compared, which is why variants such as "headerl" have their own entries.
    for (const char *name : names)
        if (word == QByteArrayView(name))
            return true;
    return false;
}

// A named symbol's character, or a null QChar.
QChar SymbolOf(QByteArrayView word)
{
    struct Symbol { const char *word; char16_t c; };
    static const Symbol symbols[] = {
        {"tab", u'\t'},       {"emdash", 0x2014},    {"endash", 0x2013},    {"lquote", 0x2018},
        {"rquote", 0x2019},   {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"bullet", 0x2022},
        {"emspace", u' '},    {"enspace", u' '},     {"qmspace", u' '},
    };
    for (const Symbol &s : symbols)
        if (word == QByteArrayView(s.word))
            return QChar(s.c);
    return QChar();
}

class RtfReader
{
public:
    // Keeps a view, so the bytes must outlive the reader. Read starts from m_pos and never rewinds
    // it: use one reader for one pass.
    explicit RtfReader(QByteArrayView rtf) : m_in(rtf) {}

    QString Read()
    {
        const qsizetype n = m_in.size();
        while (m_pos < n) {
            const char c = m_in[m_pos];
            if (c == '{') {
                ++m_pos;
                // A group inherits its parent's state; the document's own starts as text.
                m_groups.append(m_groups.isEmpty() ? Group{} : m_groups.last());
                // A fallback ends at a brace, so a count not used up cannot swallow text from the
                // next group.
                m_fallback = 0;
            } else if (c == '}') {
                ++m_pos;
                if (m_groups.isEmpty())
                    break;
                // Brings back the outer group's skip and uc, since each level holds its own copy.
                m_groups.removeLast();
                m_fallback = 0;
                if (m_groups.isEmpty())
                    break; // the document's own group has ended
            } else if (c == '\\') {
                ++m_pos;
                Control();
            } else if (c == '\r' || c == '\n') {
                // Bare line breaks only lay out the RTF source; breaks in the text come from
                // control words.
                ++m_pos;
            } else {
                ++m_pos;
                Emit(CharOfCp1252Byte(uchar(c)), true);
            }
        }
        return m_out;
    }

private:
    struct Group { bool skip = false; int uc = 1; };

    // Outside every group (before the document or after damage) nothing is text.
    Group &Current() { return m_groups.isEmpty() ? m_outside : m_groups.last(); }

    // `counts`: a character that a "\uN" fallback may swallow.
    void Emit(QChar c, bool counts)
    {
        if (counts && m_fallback > 0) {
            --m_fallback;
            return;
        }
        if (!Current().skip)
            m_out += c;
    }

    void Control()
    {
        const qsizetype n = m_in.size();
        if (m_pos >= n)
            return;
        const char c = m_in[m_pos];
        if (!IsLetter(c)) {
            ++m_pos;
            switch (c) {
            case '\\': case '{': case '}':
                Emit(QChar(c), true);
                break;
            case '\'':
                // Without two hexadecimal digits only the \' is consumed, and what follows is read
                // as ordinary text.
                if (m_pos + 1 < n && HexValue(m_in[m_pos]) >= 0 && HexValue(m_in[m_pos + 1]) >= 0) {
                    Emit(CharOfCp1252Byte(uchar(HexValue(m_in[m_pos]) * 16 + HexValue(m_in[m_pos + 1]))), true);
                    m_pos += 2;
                }
                break;
            case '~':
                Emit(QChar(0x00A0), true);
                break;
            case '_':
                Emit(QChar(u'-'), true);
                break;
            case '*':
                // "\*" marks a destination that readers may ignore, and here its group is always
                // skipped. The outermost group is exempt, as skipping it would lose the whole
                // document.
                if (m_groups.size() > 1)
                    Current().skip = true;
                break;
            case '\r': case '\n':
                Emit(QChar(u'\n'), false);
                break;
            default:
                break; // "\-" (optional hyphen) and unknown symbols
            }
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < n && IsLetter(m_in[m_pos]) && m_pos - start < 32)
            ++m_pos;
        const QByteArrayView word = m_in.sliced(start, m_pos - start);
        bool hasParam = false;
        bool negative = false;
        qint64 param = 0;
        // A "-" belongs to the word only when a digit follows; otherwise it stays in the input as
        // text.
        if (m_pos < n && m_in[m_pos] == '-' && m_pos + 1 < n && IsDigit(m_in[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        const qsizetype digits = m_pos;
        // Ten digits at most keep param far inside qint64.
        while (m_pos < n && IsDigit(m_in[m_pos]) && m_pos - digits < 10) {
            param = param * 10 + (m_in[m_pos] - '0');
            ++m_pos;
        }
        hasParam = m_pos > digits;
        if (negative)
            param = -param;
        // One blank ends the control word and is part of it; a second one is text.
        if (m_pos < n && m_in[m_pos] == ' ')
            ++m_pos;
        Word(word, hasParam, param);
    }

    void Word(QByteArrayView word, bool hasParam, qint64 param)
    {
        if (word == "par" || word == "line") {
            Emit(QChar(u'\n'), false);
        } else if (word == "u" && hasParam) {
            Emit(QChar(char16_t(param < 0 ? param + 65536 : param)), false);
            m_fallback = Current().uc;
        } else if (word == "uc" && hasParam) {
            Current().uc = int(std::clamp<qint64>(param, 0, 16));
        } else if (word == "bin" && hasParam) {
            // Raw data may hold braces and backslashes, so it is jumped over unparsed. The clamp
            // keeps m_pos from passing the end of the input.
            m_pos += std::clamp<qint64>(param, 0, m_in.size() - m_pos);
        } else if (const QChar symbol = SymbolOf(word); !symbol.isNull()) {
            Emit(symbol, true);
        } else if (m_groups.size() > 1 && IsSkippedDestination(word)) {
            // Groups opened inside inherit the flag, so the destination is dropped with all it
            // contains until its own brace closes.
            Current().skip = true;
        }
    }

    QByteArrayView m_in;
    qsizetype m_pos = 0;
    QVector<Group> m_groups;
    Group m_outside{true, 1};
    int m_fallback = 0;
    QString m_out;
};

} // namespace

QByteArray PlainTextToRtf(const QStringList &lines)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1034"
                     "{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}\r\n"
                     "\\viewkind4\\uc1\\pard\\f0\\fs16 ";
    // Each line is closed by "\par", the last one too, so "a" and "b" read back through
    // RtfToPlainText as "a\nb\n".
    for (const QString &line : lines) {
        AppendEscaped(out, line);
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

QString RtfToPlainText(QByteArrayView rtf)
{
    return RtfReader(rtf).Read();
}

bool IsRtfDocument(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    // Stops before the version digit, so any "{\rtf" number is accepted; empty or blank input is
    // not RTF.
    return bytes.sliced(i).startsWith("{\\rtf");
}

QString DocumentPlainText(QByteArrayView bytes)
{
    return IsRtfDocument(bytes) ? RtfToPlainText(bytes) : FromCp1252(bytes.toByteArray());
}
