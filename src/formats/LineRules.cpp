/*
 * Checks fields and whole lines of text records, leaving dates and colours to their parsers so
 * that a field passes only when they can read it.
 */
#include "formats/LineRules.h"

#include "formats/Colors.h"
#include "formats/Formats.h"

bool IsNumberText(QStringView text)
{
    bool ok = false;
    [[maybe_unused]] const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok;
}

bool IsNumberOrEmpty(QStringView text)
{
    return text.trimmed().isEmpty() || IsNumberText(text);
}

bool IsDateText(QStringView text)
{
    return ParseDate(text).isValid();
}

bool IsDateOrEmpty(QStringView text)
{
    return text.trimmed().isEmpty() || IsDateText(text);
}

bool IsColourText(QStringView text)
{
    return TextToColor(text.trimmed()).has_value();
}

bool IsColourOrEmpty(QStringView text)
{
    return text.trimmed().isEmpty() || IsColourText(text);
}

bool IsDollarTextOrEmpty(QStringView text)
{
    // Not trimmed, so a blank fails; a lone "$" passes as both start and end.
    return text.isEmpty() || (text.startsWith(u'$') && text.endsWith(u'$'));
}

int WholeFieldCount(QStringView line)
{
    if (line.isEmpty())
        return 0;
    if (!line.endsWith(u';'))
        return -1;
    // Separators equal fields here: "a;;b;" gives 3.
    return int(line.count(u';'));
}
