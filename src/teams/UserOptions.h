#pragma once
#include <QString>
#include <QStringList>

#include "platform/FileWrites.h"

// The user-options text: 500 lines, line n is option n (see the line table
// beside ResetUserOptions). A profile's file is DataRoot + "Users/" + user +
// "/" + user + ".usr", enciphered; options are read from and written to that
// one place.
namespace UserOptionLine {
enum {
    ValidMark = 0,      // "0" in every valid options text
    CreatedMark = 1,    // "kk" at start-up, "0" once defaults came from a sign-in
    Language = 2,       // language number when the defaults were made
    LastTeam = 3,       // "0" = none
    LastSeason = 4,     // "0" = none
    StorageLabel = 10,  // "#DIRECTORIOS_ALMACENAMIENTO#"
    DataChoice1 = 11,   // program folder + "DATA"
    DataChoice2 = 12, DataChoice3 = 13, DataChosen = 14,
    VideoChoice1 = 15, VideoChoice2 = 16, VideoChoice3 = 17, VideoChosen = 18,
    ReportChoice1 = 19, ReportChoice2 = 20, ReportChoice3 = 21, ReportChosen = 22,
    LayoutLabel = 26,   // "#REDIMENSIONADO PANTALLAS#"
    CalendarEnlarged = 27,
    LaserWidth = 105,
};
}
constexpr int kUserOptionLines = 500;

// 500 lines "0", with the language number, the two block labels and the
// program's own data folder set.
void ResetUserOptions(QStringList &options, int languageIndex);

// The profile's options file; empty for a user name that is no valid path part.
QString UserOptionsPath(const QString &dataRoot, const QString &user);

// Writes the options enciphered, atomically, to the user's file, or to
// DataRoot + "Users/Config.usr" when the user's folder is missing. Nothing is
// written (and true returned) when no user is signed in; an invalid user name
// or a failed write gives false and the reason.
// A user's file that could not be read in this run (see ReadUserOptions)
// holds options the defaults in memory would wipe out: it is left untouched
// (false returned with the reason, *kept set) unless `replaceUnreadable` says
// the user chose new options; then it is first copied beside itself as
// ".bak" (no write when that copy fails).
WriteResult SaveUserOptions(const QStringList &options, const QString &dataRoot, const QString &user,
                            QString *error = nullptr, bool replaceUnreadable = false, bool *kept = nullptr);

// A new profile's options file: an empty text, which the sign-in reads as
// the defaults.
WriteResult WriteNewProfileOptions(const QString &path, QString *error = nullptr);

// The user's options file was made anew or deleted: whatever was held of an
// unreadable file under that name no longer holds, and saves write again.
void ForgetUserOptionsFile(const QString &dataRoot, const QString &user);

// Result of reading a profile's options at sign-in.
struct UserOptionsRead {
    bool fromFile = false;  // the file held a valid options text
    QString lastTeam;       // line 3, empty for "0" or a name that is no valid path part
    QString lastSeason;     // line 4, likewise
    QString error;          // why the defaults were taken (empty for a missing file)
    // The file exists but could not be read, deciphered or recognised: it is
    // kept as it is (see SaveUserOptions) while the defaults are in use.
    bool unreadable = false;
    bool firstReport = false;  // the first such failure of this file in this run: tell the user
};

// Reads the user's options into `options`. An enciphered file or one in
// clear (first line "0") is accepted when its text is an options text (line
// 0 "0") read whole: missing trailing lines take their defaults, empty lines
// past 500 carry nothing. Anything else gives the defaults, never the options
// of the profile signed in before: quietly for a missing file or a new
// profile's empty text (either ends the file's being held as unreadable); an
// unreadable, undecipherable, foreign or empty file (0 bytes: never written
// so), one garbled inside its cipher (a control character in a line, or a
// line that holds no number where the options hold one: a name or a folder
// stands only on its own lines), one with a line past the 500 options (an
// option moved out of its place), and
// a link in the file's place are logged and marked unreadable, and kept.
UserOptionsRead ReadUserOptions(QStringList &options, const QString &dataRoot, const QString &user,
                                int languageIndex);

// The user profiles: every folder under DataRoot + "Users/" that holds a
// "*.usr" file, except the shared folders "Var", "TechComments", "Templates"
// and "Tmp_REC" (case-sensitive) and names that are no valid path part;
// sorted, each once.
QStringList ListUserProfiles(const QString &dataRoot);
