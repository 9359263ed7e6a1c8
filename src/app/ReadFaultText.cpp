/*
 * Turns fault codes from reading and writing data files into sentences from the language table. A
 * read fault is examined from the outside in: the file, then its cipher, then a garbled line, and
 * the first problem found decides the text. The write overloads build on each other: the one
 * taking a WriteResult unpacks it, the one with read-back details handles that single case, and
 * the plain one covers the rest. The WriteFaultLine versions wrap these texts for appending to a
 * message.
 */
#include "app/ReadFaultText.h"

#include "app/LanguageTable.h"

QString ReadFaultText(const ReadFault &fault)
{
    // None leaves the switch without a text, and so falls through to the next, more detailed
    // check.
    switch (fault.file) {
    case ReadFault::File::Missing: return LangText[9591];
    case ReadFault::File::NoPermission: return LangText[9592];
    case ReadFault::File::Unreadable: return LangText[9593];
    case ReadFault::File::None: break;
    }
    switch (fault.cipher) {
    case CipherFault::NotBase64: return LangText[9594];
    case CipherFault::TooShort: return LangText[9595];
    case CipherFault::NegativeLength: return LangText[9596];
    case CipherFault::PartialBlock: return LangText[9597];
    case CipherFault::LengthBeyondData: return LangText[9598];
    case CipherFault::None: break;
    }
    // garbledLine counts from 0 and is negative when there is none; people are shown it counted
    // from 1.
    if (fault.garbledLine >= 0 && fault.formatLine) {
        // The line as it reads, cut short: garbled bytes make no sense to
        // show whole, but they say which line it is.
        constexpr int kShown = 40;
        QString shown;
        for (const QChar c : fault.garbledText.left(kShown))
            shown += c.category() == QChar::Other_Control ? QChar(0x23CE) : c;
        if (fault.garbledText.size() > kShown)
            shown += QChar(0x2026);
        // The file's own text is inserted last, so a "%1" inside it is not taken for a place to
        // fill.
        return LangText[9996].arg(fault.garbledLine + 1).arg(shown);
    }
    if (fault.garbledLine >= 0)
        return LangText[9945].arg(fault.garbledLine + 1);
    return QString();
}

QString RefusedFileText(const ReadFault &fault)
{
    return fault.Any() ? ReadFaultText(fault) : LangText[9952];
}

QString WriteFaultText(WriteFault fault)
{
    switch (fault) {
    case WriteFault::Link: return LangText[9982];
    case WriteFault::Outside: return LangText[9983];
    case WriteFault::NoFolder: return LangText[9984];
    case WriteFault::NotWritable: return LangText[9985];
    case WriteFault::DiskFull: return LangText[9986];
    case WriteFault::ReadsBackDifferent:
    case WriteFault::Other:
    case WriteFault::None: break;
    }
    // Reasons without a sentence of their own end here, None included, so a caller must rule out
    // success first, as WriteFaultLine does.
    return LangText[9987];
}

QString WriteFaultLine(WriteFault fault)
{
    return fault == WriteFault::None ? QString() : u'\n' + LangText[9990].arg(WriteFaultText(fault));
}

namespace {
// A value as a box shows it on its line: its line breaks and other control
// characters seen as marks, and no longer than a line of the box.
QString ShownValue(const QString &value)
{
    QString shown;
    // U+2028 and U+2029 break lines but are not in the control category, so they are named
    // separately. Marks replace characters one for one: a CR LF pair shows as two.
    for (const QChar c : value)
        shown += c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029) ? QChar(0x23CE) : c;
    constexpr int kShown = 60;
    return shown.size() > kShown ? shown.left(kShown) + QChar(0x2026) : shown;
}
} // namespace

QString WriteFaultText(WriteFault fault, const ReadBackFault &readBack)
{
    if (fault != WriteFault::ReadsBackDifferent)
        return WriteFaultText(fault);
    // The most telling detail wins: a refusal to open again, then line and field, then the line
    // alone. With no line known, the general reason is given.
    if (!readBack.refusal.isEmpty())
        return LangText[9943].arg(readBack.refusal);
    if (readBack.line <= 0)
        return WriteFaultText(WriteFault::Other);
    const QString where = readBack.field > 0 ? LangText[9942].arg(readBack.line).arg(readBack.field)
                                             : LangText[9941].arg(readBack.line);
    // Both arguments are filled in a single pass, so percent signs in the shown value stay as they
    // are.
    return LangText[9940].arg(where, ShownValue(readBack.value));
}

QString WriteFaultText(const WriteResult &result)
{
    return WriteFaultText(result.fault, result.readBack);
}

QString WriteFaultLine(const WriteResult &result)
{
    return result.Ok() ? QString() : u'\n' + LangText[9990].arg(WriteFaultText(result));
}
