#pragma once
#include "formats/DataFiles.h"

#include <QString>

// Why a data file was not read, in the chosen language: the file is
// missing, may not be read, cannot be read, or what is wrong with its
// enciphered text. Empty when nothing is wrong.
QString ReadFaultText(const ReadFault &fault);

// Why a file was refused: its fault as above, or, for a file that was read
// and deciphered (no fault), that it holds none of what its kind holds.
QString RefusedFileText(const ReadFault &fault);
