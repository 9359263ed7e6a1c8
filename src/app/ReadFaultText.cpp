#include "app/ReadFaultText.h"

#include "app/LanguageTable.h"

QString ReadFaultText(const ReadFault &fault)
{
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
    case WriteFault::Other:
    case WriteFault::None: break;
    }
    return LangText[9987];
}

QString WriteFaultLine(WriteFault fault)
{
    return fault == WriteFault::None ? QString() : u'\n' + LangText[9990].arg(WriteFaultText(fault));
}
