/*
 * Turns a set of field values into the ordered lines of an analysis record and puts them on disk
 * for tests to scan and load. A test changes the RecordFixture fields it cares about, Lines lays
 * them out section by section, and a writer saves the result where RecordPath says. The damaged
 * writer skips the fixture and stores bytes of its own.
 */
#pragma once
// Analysis records written by the tests in the record layout: the head
// sections the browser reads and an empty body.
#include "EncipheredFixtures.h"
#include "formats/DataFiles.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// The defaults alone make a record that the scan lists. Values go in unescaped, so a ";" inside a
// team's field starts another field.
struct RecordFixture {
    QString sport = "13";
    QString accessKey;
    QString analysisDate = "01/05/2024";
    QString analysisTime = "20:15";
    QString author = "Autor";
    QString organisation = "Club";
    QString comment = "$";
    QString competition = "Liga";
    QString matchDate = "10/03/2024";
    QString venue = "Estadio";
    QString video = "match.mp4";
    QString frameRate = "25";
    QString timeReferences = "1;0;100;"; // the periods' frames
    QString colourA = "clRed", colourB = "clBlue";
    QString shortA = "AAA", shortB = "BBB";
    QString crestA, crestB;
    QString notesA, notesB; // the teams' notes, "$"-joined lines; empty for none
    QStringList playersA, playersB;
    QStringList events; // lines of the body's event section

    // Readers and tests find values by their distance from a tag, such as the match date two lines
    // after "#COMPETICION#", so keep order and count.
    QStringList Lines(const QString &fileName) const
    {
        QStringList out = {"#VER#", sport, "#TIPO ANALISIS#", "1", "#LUMOS#" + accessKey,
                           "#INFORMACION GENERAL#", fileName, analysisDate, analysisTime, author, organisation,
                           comment, "#COMPETICION#", competition, matchDate, venue, "#CATEGORIA#", "0",
                           "#ARCHIVO DE VIDEO#", video, frameRate, "#FECHA Y HORA#", "01/05/2024", "20:30",
                           "#REF. TEMPORALES#", timeReferences, "0;", "#CONFIGURACION#", "::CAMPO::", "1",
                           "clSilver", "clWhite", "clWhite", "clWhite", "#ARCHIVO DE FC#", analysisDate, "",
                           "#EQUIPOS/DEPORTISTAS#"};
        // Empty notes add no field at all: the defaults give "::EQUIPO1::clRed;AAA;;", ending
        // after the empty crest.
        const auto notes = [](const QString &n) { return n.isEmpty() ? n : n + ";"; };
        out << "::EQUIPO1::" + colourA + ";" + shortA + ";" + crestA + ";" + notes(notesA);
        out << playersA << "";
        out << "::EQUIPO2::" + colourB + ";" + shortB + ";" + crestB + ";" + notes(notesB);
        // The empty line closes the team's block; a record lacking it is refused.
        out << playersB << "";
        out << "#VARIABLES/CATEGORIAS#" << "::GRUPO1::" << "::GRUPO2::" << "::GRUPO3::" << "::GRUPO4::"
            << "::GRUPO5::" << "" << "#ACTA DIGITAL#"  << "" << "#EVENTOS REGISTRADOS#" << events
            << ";;;;;;;;;;;;;;;;;;;;;;;;;;;" << "##" << "";
        return out;
    }
};

// The record "stem" + extension in its own match folder under `folder`;
// returns its path.
inline QString RecordPath(const QString &folder, const QString &stem, const QString &extension = ".lumos")
{
    // Paths are joined as text, so `folder` must end in "/": "m/" and "S" give "m/S/S.lumos".
    // Missing parent folders are created too.
    QDir().mkpath(folder + stem);
    return folder + stem + "/" + stem + extension;
}

inline QString WriteRecord(const QString &folder, const QString &stem, const RecordFixture &r,
                           const QString &extension = ".lumos")
{
    const QString path = RecordPath(folder, stem, extension);
    WriteEnciphered(path, r.Lines(stem + extension));
    return path;
}

inline QString WritePlainRecord(const QString &folder, const QString &stem, const RecordFixture &r)
{
    const QString path = RecordPath(folder, stem);
    QFile f(path);
    // Opening this way empties an existing file, so writing the same stem again replaces the
    // record.
    if (f.open(QIODevice::WriteOnly))
        f.write(r.Lines(stem + ".lumos").join("\r\n").toLatin1() + "\r\n");
    return path;
}

// Bytes that are neither a plain record nor an enciphered one.
inline QString WriteDamagedRecord(const QString &folder, const QString &stem)
{
    const QString path = RecordPath(folder, stem);
    QFile f(path);
    // The text is written up to its terminator, so a zero byte added inside would cut it short.
    if (f.open(QIODevice::WriteOnly))
        f.write("\x01\x02 not a record \xff\xfe");
    return path;
}
