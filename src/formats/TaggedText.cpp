/*
 * Finds and rewrites header lines and sections in a text held as a list of lines. SectionRange
 * gives positions in that list, so a range holds only until the list changes. The two section
 * replacers therefore copy the kept parts and the new records into a fresh list and assign it at
 * the end. They test for the section first, so an absent tag leaves the lines untouched.
 */
#include "formats/TaggedText.h"

#include "formats/RecordCodecs.h"

QString HeaderLine(QStringView tag, QStringView value)
{
    QString line;
    line.reserve(tag.size() + value.size());
    line += tag;
    line += value;
    return line;
}

int FindHeaderLine(const QStringList &lines, QStringView tag, int from)
{
    // A negative start counts as 0; one past the end skips the loop and gives -1.
    for (int i = qMax(0, from); i < lines.size(); ++i)
        if (lines[i].startsWith(tag))
            return i;
    return -1;
}

QString HeaderValue(const QStringList &lines, QStringView tag, bool *found)
{
    const int i = FindHeaderLine(lines, tag);
    if (found)
        *found = i >= 0;
    return i < 0 ? QString() : lines[i].mid(tag.size());
}

bool SetHeaderValue(QStringList &lines, QStringView tag, QStringView value)
{
    const int i = FindHeaderLine(lines, tag);
    if (i < 0)
        return false;
    lines[i] = HeaderLine(tag, value);
    return true;
}

bool IsSectionLine(QStringView line, QStringView tag)
{
    // For the tag "#INI#", the line "#INI#  " opens a section, while "#INI#01/08/2026" does not.
    return line.startsWith(tag) && TrimBlanks(line.mid(tag.size())).isEmpty();
}

int FindSection(const QStringList &lines, QStringView tag, int from)
{
    for (int i = qMax(0, from); i < lines.size(); ++i)
        if (IsSectionLine(lines[i], tag))
            return i;
    return -1;
}

LineRange SectionRange(const QStringList &lines, QStringView tag, int from)
{
    LineRange range;
    const int t = FindSection(lines, tag, from);
    if (t < 0)
        return range;
    // A tag line followed directly by another tag line gives count 0 but is still found, unlike an
    // absent section.
    range.first = t + 1;
    int e = range.first;
    while (e < lines.size() && !IsTagLine(lines[e]))
        ++e;
    range.count = e - range.first;
    return range;
}

QStringList SectionLines(const QStringList &lines, QStringView tag)
{
    const LineRange r = SectionRange(lines, tag);
    return r.found() ? lines.mid(r.first, r.count) : QStringList();
}

bool ReplaceSection(QStringList &lines, QStringView tag, const QStringList &records)
{
    const LineRange r = SectionRange(lines, tag);
    if (!r.found())
        return false;
    QStringList out;
    out.reserve(lines.size() - r.count + records.size());
    out += lines.mid(0, r.first);
    out += records;
    out += lines.mid(r.end());
    lines = std::move(out);
    return true;
}

QStringList MergedSectionLines(const QStringList &lines, QStringView tag)
{
    QStringList records;
    // r.end() is the line that stopped the section, so a repeated tag standing right there is
    // found next. "#A#", "x", "#A#", "y" gives the ranges [1, 2) and [3, 4).
    for (LineRange r = SectionRange(lines, tag); r.found(); r = SectionRange(lines, tag, r.end()))
        records += lines.mid(r.first, r.count);
    return records;
}

bool ReplaceMergedSection(QStringList &lines, QStringView tag, const QStringList &records)
{
    const LineRange first = SectionRange(lines, tag);
    if (!first.found())
        return false;
    QStringList out;
    out.reserve(lines.size() + records.size());
    out += lines.mid(0, first.first);
    out += records;
    int from = first.end();
    for (LineRange r = SectionRange(lines, tag, from); r.found(); r = SectionRange(lines, tag, r.end())) {
        // The search began at `from`, so this length is never below 0.
        out += lines.mid(from, r.first - 1 - from);   // up to the repeated tag line
        from = r.end();
    }
    out += lines.mid(from);
    lines = std::move(out);
    return true;
}
