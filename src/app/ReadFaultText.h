#pragma once
#include "formats/DataFiles.h"
#include "platform/FileWrites.h"

#include <QString>

// Why a data file was not read, in the chosen language: the file is
// missing, may not be read, cannot be read, or what is wrong with its
// enciphered text. Empty when nothing is wrong.
QString ReadFaultText(const ReadFault &fault);

// Why a file was refused: its fault as above, or, for a file that was read
// and deciphered (no fault), that it holds none of what its kind holds.
QString RefusedFileText(const ReadFault &fault);

// Why a file was not written, in the chosen language: it is a link, a link
// leads its folder out of the data folder, its folder is missing or may not
// be written, the disk is full, or (any other reason) it could not be
// written.
QString WriteFaultText(WriteFault fault);
// The same as a line of its own for a box that says a file was not written
// ("\nMotivo: ..."); empty for WriteFault::None.
QString WriteFaultLine(WriteFault fault);
// The same naming, for a file that would not read back as it was meant
// (WriteFault::ReadsBackDifferent), the field that would change or why the
// file would not open again.
QString WriteFaultText(WriteFault fault, const ReadBackFault &readBack);
QString WriteFaultText(const WriteResult &result);
QString WriteFaultLine(const WriteResult &result);
