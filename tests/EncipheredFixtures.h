#pragma once
// Data files as the tests lay them down.
#include "formats/AES.h"
#include "formats/DataFiles.h"
#include "formats/RichText.h"
#include "platform/Cp1252.h"

#include <QString>
#include <QStringList>

// A data file as a test lays it down, whatever its text holds (damaged,
// foreign or of another kind on purpose): enciphered as the program's files
// are, through the one write path, without the read-back a format's own
// writer hands it.
inline WriteResult WriteEnciphered(const QString &path, const QStringList &lines, QString *error = nullptr)
{
    const WriteResult written = WriteDataFile(path, EncryptBytes(JoinCrLf(lines), DataFilePassword()));
    if (!written && error)
        *error = written.error;
    return written;
}

// The same as the paragraphs of a rich-text document, as the report outline
// and the comment catalogue files are.
inline WriteResult WriteEncipheredRichText(const QString &path, const QStringList &lines)
{
    const QByteArray base64 = EncryptBytes(JoinCrLf(lines), DataFilePassword());
    return WriteDataFile(path, PlainTextToRtf(SplitLines(QString::fromLatin1(base64))));
}
