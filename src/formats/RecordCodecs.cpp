/*
 * Cuts record lines into fields, joins fields into lines, and packs a multi-line text into a
 * single field. Separator positions are kept 1-based, so each one is also the 0-based index where
 * the next field starts. Separators are not escaped on writing, so a field that holds one splits
 * in two when the line is read back.
 */
#include "formats/RecordCodecs.h"

#include <algorithm>

int FindSeparators(QChar sep, QStringView line, SepPosTable &SepPos)
{
    // Clears what an earlier, longer line may have left in a reused table.
    SepPos.fill(0);
    int count = 0;
    const QChar *d = line.data();
    const qsizetype n = line.size();
    for (qsizetype p = 0; p < n; ++p) {
        if (d[p] == sep) {
            ++count;
            if (count <= kSepPosSlots)
                SepPos[count] = int(p + 1);
        }
    }
    return count;
}

QVector<int> FindSeparatorPositions(QStringView line, QChar sep)
{
    QVector<int> positions;
    const QChar *d = line.data();
    const qsizetype n = line.size();
    for (qsizetype p = 0; p < n; ++p)
        if (d[p] == sep)
            positions.append(int(p + 1));
    return positions;
}

QString FieldAt(QStringView line, const QVector<int> &positions, int k)
{
    if (k < 1 || k > positions.size())
        return QString();
    // For "ab;c;" the positions are 3 and 5, so field 2 runs from index 3 up to index 4 and gives
    // "c".
    const int start = k == 1 ? 0 : positions[k - 2];   // 0-based index after the previous separator
    const int end = positions[k - 1] - 1;               // 0-based index of this separator
    return line.mid(start, end - start).toString();
}

QString RecordField(QStringView line, int k, QChar sep)
{
    if (k < 1)
        return QString();
    qsizetype start = 0;
    for (int field = 1;; ++field) {
        const qsizetype end = line.indexOf(sep, start);
        if (end < 0)
            return QString();
        if (field == k)
            return line.mid(start, end - start).toString();
        start = end + 1;
    }
}

QStringList SplitRecord(QStringView line, QChar sep)
{
    return SplitRecord(line, sep, 0);
}

QStringList SplitRecord(QStringView line, QChar sep, qsizetype room)
{
    return SplitRecord(line, sep, room, {});
}

QStringList SplitRecord(QStringView line, QChar sep, qsizetype room, const QStringList &above)
{
    QStringList fields;
    fields.reserve(std::max(room, line.count(sep)));
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = line.indexOf(sep, start);
        if (end < 0)
            break;
        const QStringView field = line.mid(start, end - start);
        const qsizetype i = fields.size();
        // Appending the QString of the line above shares its buffer, where toString would allocate
        // a new one. An empty field has no text worth sharing.
        if (i < above.size() && !field.isEmpty() && above.at(i) == field)
            fields.append(above.at(i));
        else
            fields.append(field.toString());
        start = end + 1;
    }
    return fields;
}

QString JoinRecord(const QStringList &fields, QChar sep)
{
    // Starts with one separator for each field, so the reserve below is exact.
    qsizetype size = fields.size();
    for (const QString &f : fields)
        size += f.size();
    QString out;
    out.reserve(size);
    for (const QString &f : fields) {
        out += f;
        out += sep;
    }
    return out;
}

namespace {
bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}
} // namespace

QString MemoToDollarText(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'$';
    const qsizetype n = text.size();
    qsizetype start = 0;
    // "a", CR LF, LF, "b" becomes "$a$$b$": the empty line in the middle is kept as two "$" side
    // by side.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (isLineBreak(c)) {
            out += text.mid(start, i - start);
            out += u'$';
            // CR LF is one break; without this step the LF would add an empty line.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // A final line break ends the last line; it does not open an empty one.
    if (start < n)
        out += text.mid(start), out += u'$';
    return out;
}

QString TrimBlanks(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 0x20)
        ++b;
    while (e > b && text[e - 1].unicode() <= 0x20)
        --e;
    return text.mid(b, e - b).toString();
}

QString DollarTextToMemo(QStringView field)
{
    QString text;
    text.reserve(field.size() + 2);
    if (!field.startsWith(u'$'))
        text += u'$';
    text += field;
    if (!text.endsWith(u'$'))
        text += u'$';
    // Between each pair of "$" stands one line; joined with line breaks, the
    // empty line after the last "$" only adds a break that the trim removes.
    text.remove(0, 1);
    // For a lone "$" the text is already empty here, and chop leaves it so.
    text.chop(1);
    text.replace(u'$', u'\n');
    // Blanks at the ends of the whole text go, including the indent of its first line; those on
    // inner lines stay.
    if (QString trimmed = TrimBlanks(text); !trimmed.isEmpty())
        return trimmed;
    // A text of blanks alone keeps them (trimmed, it would vanish); only the
    // line breaks at its ends go, as they go from every text.
    qsizetype b = 0, e = text.size();
    // Only characters up to the blank can be left here: "$  $" gives two blanks, and "$$$" gives
    // an empty text.
    while (b < e && text[b] == u'\n')
        ++b;
    while (e > b && text[e - 1] == u'\n')
        --e;
    return text.mid(b, e - b);
}

QStringList DollarTextLines(QStringView field)
{
    const QString text = DollarTextToMemo(field);
    // Splitting an empty text would give a list with one empty line instead of no lines.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}
