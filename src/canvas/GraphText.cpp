/*
 * Lays out captions as plain strings: text is split into paragraphs, each paragraph is wrapped
 * greedily to a width, and the lines are joined again with CR LF. Cutting and measuring split the
 * laid-out text with the same splitter, so a caption that is wrapped and cut has to be wrapped
 * first. Widths come from the TextMeasure handed in, and what lasts between calls is the advance
 * cache inside a measure made from a font.
 */
#include "canvas/GraphText.h"

#include <QFontMetrics>
#include <QHash>
#include <QSize>

#include <algorithm>
#include <memory>

namespace {
const QString kLineBreak = QStringLiteral("\r\n");

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool IsBreakCharacter(QChar c)
{
    // The space is in this set but the tab is not, so a wrap that backs up can stop after a space
    // and passes over a tab.
    return QStringView(u" !),-./:;>?\\]}").contains(c);
}

bool IsLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Splits at CR, LF and the pairs CR LF and LF CR; *trailingBreak tells
// whether the text ends with such a break (which starts no further line).
QStringList Paragraphs(const QString &text, bool *trailingBreak = nullptr)
{
    QStringList out;
    qsizetype start = 0;
    bool trailing = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (!IsLineEnd(text[i]))
            continue;
        out.append(text.mid(start, i - start));
        // A different second character is the other half of a pair; an equal one is a break of its
        // own, so "a\n\nb" gives "a", "" and "b".
        if (i + 1 < n && IsLineEnd(text[i + 1]) && text[i + 1] != text[i])
            ++i;
        start = i + 1;
        trailing = start == n;
    }
    // An empty text still gives one empty line, while "a\n" gives just "a" with the trailing flag
    // set.
    if (!trailing && (start < n || out.isEmpty()))
        out.append(text.mid(start));
    if (trailingBreak)
        *trailingBreak = trailing;
    return out;
}

qsizetype SkipBlanks(const QString &s, qsizetype i)
{
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return i;
}

QString DropTrailingBlanks(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && IsBlank(s[n - 1]))
        --n;
    s.truncate(n);
    return s;
}

// The lines one paragraph (no line breaks in it) wraps into.
void WrapParagraph(const QString &text, qsizetype p, int width, const TextMeasure &m, QStringList &lines)
{
    const qsizetype n = text.size();
    // An empty paragraph, or a first one of blanks alone, still takes up a line.
    if (p >= n) {
        lines.append(QString());
        return;
    }
    while (p < n) {
        // The first character is always taken; then while the line fits.
        // Advances add up, as the canvas measures text.
        // Each character is measured in place, not copied out.
        const auto character = [&text](qsizetype i) { return QString::fromRawData(text.constData() + i, 1); };
        // Starting one past p uses up at least one character in each round, so the loop ends even
        // when the width is smaller than a single advance.
        qsizetype k = p + 1;
        // 64 bits hold the width plus one more advance even when the width is close to the largest
        // int.
        qint64 lineWidth = m.Width(character(p));
        while (k < n && (lineWidth += m.Width(character(k))) <= width)
            ++k;
        qsizetype end = k, next = k;
        // A line that stopped at a blank ends there. Otherwise it backs up to just after the last
        // break character, and a word without one is cut at k. With advances of 1 and width 5, "ab
        // cdef" stops at k = 5, backs up to 3 and gives "ab", then "cdef".
        if (k < n && !IsBlank(text[k])) {
            for (qsizetype q = k - 1; q >= p; --q)
                if (IsBreakCharacter(text[q])) {
                    end = next = q + 1;
                    break;
                }
        }
        lines.append(DropTrailingBlanks(text.mid(p, end - p)));
        p = SkipBlanks(text, next);
    }
}
} // namespace

TextMeasure FontTextMeasure(const QFont &font)
{
    // The sum of the characters' advances (no kerning between them), each
    // measured once.
    const QFontMetrics fm(font);
    // Held by a shared pointer, so copies of the measure use one cache and the const call operator
    // can still add to it.
    auto advances = std::make_shared<QHash<char16_t, int>>();
    auto width = [fm, advances](const QString &s) {
        int total = 0;
        for (QChar c : s) {
            auto it = advances->constFind(c.unicode());
            if (it == advances->constEnd())
                it = advances->insert(c.unicode(), fm.horizontalAdvance(c));
            total += *it;
        }
        return total;
    };
    return {width, fm.height()};
}

QString WrapCaption(const QString &text, int width, const TextMeasure &measure)
{
    bool trailingBreak = false;
    const QStringList paragraphs = Paragraphs(text, &trailingBreak);
    QStringList lines;
    // Only the first paragraph loses its leading blanks; later ones keep their indentation.
    for (qsizetype i = 0; i < paragraphs.size(); ++i)
        WrapParagraph(paragraphs[i], i == 0 ? SkipBlanks(paragraphs[i], 0) : 0, width, measure, lines);
    QString out = lines.join(kLineBreak);
    if (trailingBreak)
        out += kLineBreak;
    return out;
}

QString CutCaption(const QString &wrapped, int width, int height, const TextMeasure &measure, const QString &ellipsis)
{
    const QStringList lines = CaptionLines(wrapped);
    // At least 1, so that the division below cannot be by zero when the measure has no line
    // height.
    const int lineHeight = std::max(1, measure.LineHeight);
    if (qint64(lines.size()) * lineHeight <= height)
        return wrapped;
    const int fit = height <= 0 ? 0 : height / lineHeight;
    if (fit <= 0)
        return QString();
    QString kept = lines.mid(0, fit).join(kLineBreak);
    // Empty lines at the end of the kept part go, so that the ellipsis follows text where there is
    // any.
    while (!kept.isEmpty() && IsLineEnd(kept.back()))
        kept.chop(1);
    // lastIndexOf gives -1 when there is no break, so a single line starts at 0.
    const qsizetype lastStart = std::max(kept.lastIndexOf(u'\n'), kept.lastIndexOf(u'\r')) + 1;
    QString last = kept.mid(lastStart) + ellipsis;
    // Takes out the character just before the ellipsis; the ellipsis itself stays even when it
    // alone is wider than the width.
    while (measure.Width(last) > width && last.size() > ellipsis.size())
        last.remove(last.size() - ellipsis.size() - 1, 1);
    return kept.left(lastStart) + last;
}

QString EndEllipsis(const QString &text, int width, const TextMeasure &measure, const QString &ellipsis)
{
    bool trailingBreak = false;
    QStringList lines = Paragraphs(text, &trailingBreak);
    for (QString &line : lines) {
        if (measure.Width(line) <= width)
            continue;
        while (!line.isEmpty() && measure.Width(line + ellipsis) > width)
            line.chop(1);
        line += ellipsis;
    }
    QString out = lines.join(kLineBreak);
    if (trailingBreak)
        out += kLineBreak;
    return out;
}

QStringList CaptionLines(const QString &text)
{
    // Paragraphs would give one empty line for an empty text; here it has none, so its extent is 0
    // by 0.
    return text.isEmpty() ? QStringList() : Paragraphs(text);
}

QSize CaptionExtent(const QString &text, const TextMeasure &measure)
{
    const QStringList lines = CaptionLines(text);
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, measure.Width(line));
    return {width, int(lines.size()) * measure.LineHeight};
}
