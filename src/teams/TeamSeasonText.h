#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <optional>

#include "formats/DataFiles.h"
#include "platform/FileWrites.h"

class TableStore;
class TextTable;
struct ReadFault;
struct ReadBackFault;

// Tags of the team-season text (and of the rival-team text, which shares its
// layout with "#TDB#" in place of "#TAM#").
namespace TeamTags {
inline constexpr QStringView DTA = u"#DTA#";
inline constexpr QStringView TAM = u"#TAM#";
inline constexpr QStringView TDB = u"#TDB#";
inline constexpr QStringView ET = u"#E-T#";
inline constexpr QStringView LUMOS = u"#LUMOS#";
inline constexpr QStringView INI = u"#INI#";
inline constexpr QStringView FIN = u"#FIN#";
inline constexpr QStringView SKD = u"#SKD#";
inline constexpr QStringView CR1 = u"#CR1#";
inline constexpr QStringView CR2 = u"#CR2#";
inline constexpr QStringView CR3 = u"#CR3#";
inline constexpr QStringView OBS = u"#OBS#";
inline constexpr QStringView WEB = u"#WEB#";
inline constexpr QStringView IDI = u"#IDI#";
inline constexpr QStringView CAM = u"#CAM#";
inline constexpr QStringView PAIS = u"#PAIS#";
inline constexpr QStringView COR = u"#COR#";
inline constexpr QStringView COMPETIC = u"#COMPETIC#";
inline constexpr QStringView CALEND = u"#CALEND#";
inline constexpr QStringView LUMONAS = u"#LUMONAS#";
inline constexpr QStringView DEPORTISTAS = u"#DEPORTISTAS#";
inline constexpr QStringView TECNICOS = u"#TECNICOS#";
inline constexpr QStringView NOTAS = u"#NOTAS#";
inline constexpr QStringView LINKS = u"#LINKS#";
inline constexpr QStringView CONFIG = u"#CONFIG#";
inline constexpr QStringView END = u"#END#";
} // namespace TeamTags

// Where a team-season lives. TS is "team [season]"; the folder is
// DataRoot + "Teams/" + TS, the file that folder + "/" + TS + ".tam".
struct TeamSeasonPlace {
    QString dataRoot;   // ends with "/"
    QString teamSeason; // TS
    QString ownTeam;    // the own team's name

    static TeamSeasonPlace For(const QString &dataRoot, const QString &team, const QString &season);
    // The own team of a TS: the text before its last " [".
    static QString TeamOf(const QString &teamSeason);
    // Its season: the text inside those brackets.
    static QString SeasonOf(const QString &teamSeason);

    // Team and season names pass the path-name check (and the data root is set).
    bool IsValid() const;
    QString Folder() const;       // with "/"
    QString FilePath() const;
    QString RivalsFolder() const; // "Team_DataBase/", with "/"
    QString MatchesFolder() const; // "Match_DataBase/", with "/": one folder per analysed match
    // A rival's folder (with "/") and file; empty for a name that is no valid path part.
    QString RivalFolder(const QString &rival) const;
    QString RivalFilePath(const QString &rival) const;
};

// The deciphered team-season text, line by line, as windows edit it in place:
// lines 0 to 20 are the tagged header ("#TAG#value", the tag at the start of
// the line), then the sections in order COMPETIC (line 20), CALEND, LUMONAS,
// DEPORTISTAS, TECNICOS, NOTAS, LINKS, CONFIG and "#END#". A section is a
// line that is its tag alone and the records up to the next line starting
// with "#". Everything is found by its tag, never by its line number: a
// header value is that of the first line with the tag, and a section written
// twice (a damaged text) reads and writes as one.
class TeamSeasonText
{
public:
    QStringList Lines;

    // Header value of the first line starting with the tag.
    QString Header(QStringView tag, bool *found = nullptr) const;
    // Sets it; false when no line starts with the tag.
    bool SetHeader(QStringView tag, const QString &value);
    // The records of every section with the tag, in order.
    QStringList Records(QStringView sectionTag) const;
    // Replaces them, leaving one section with the tag; false when the
    // section is missing. The records are what the next save means to
    // write there: it is refused when they would not read back as given.
    bool ReplaceRecords(QStringView sectionTag, const QStringList &records);
    // The same for records given as their fields (each followed by ";" when
    // written): the save checks that each reads back into these fields.
    bool ReplaceRecordFields(QStringView sectionTag, const QVector<QStringList> &records);
    // Removes the records of every section with the tag, however many.
    void ClearRecords(QStringView sectionTag);
    // The line (index into Lines) of a day's fixture: the first #CALEND#
    // record after the header whose date field (field 1) is `date`
    // ("dd/mm/yyyy"); -1 when the day has none. A record that only mentions
    // the date elsewhere, in its observations say, is never the day's.
    int DayFixtureLine(const QString &date) const;
    // The line indexes of the records of every section with the tag, in order.
    QList<int> RecordLines(QStringView sectionTag) const;
    // True when the text has the access-key header line, which every
    // team-season text has from its creation on.
    bool LooksLikeTeamSeason() const;

    void Clear()
    {
        Lines.clear();
        m_meant.clear();
    }
    bool IsEmpty() const { return Lines.isEmpty(); }

    // What a reader of the file makes of `read` (the text as it would be
    // read back from a save of this one) against what the writers meant:
    // every section they replaced gives back their records, and each
    // record given as fields reads back into those fields. The first
    // difference, with its line and field in this text; nothing when none.
    ReadBackFault MeantSectionsReadBack(const QStringList &read) const;

private:
    // The records and fields the writers put in each section they replaced.
    struct MeantSection {
        QString tag;
        QStringList records;
        QVector<QStringList> fields; // empty when the records were given whole
    };
    QVector<MeantSection> m_meant;
    void Mean(QStringView tag, const QStringList &records, const QVector<QStringList> &fields);
};

// Keys a player's sporting name refuses, wherever it is edited: the record's
// separators and what a player's name on a tree, a pitch marker ("[7] Name")
// or a file name would trip over.
bool IsSportingNameCharacter(QChar c);

// ---- Access key (the "#LUMOS#" header line holds a verifier, see AccessKey.h) ----
bool HasAccessKey(const TeamSeasonText &text);
// True when the team-season has no key or the typed key is its key.
bool CheckAccessKey(const TeamSeasonText &text, const QString &typed);
// Stores the verifier of `key` (nothing for an empty key); false when the
// text has no "#LUMOS#" header line yet (the header rebuild writes it then).
bool SetAccessKey(TeamSeasonText &text, const QString &key);
// An old key in clear becomes its verifier; true when the text changed.
bool UpgradeAccessKey(TeamSeasonText &text);

// ---- File ----
// The check of a team-season's lines, and of a rival's file (`rival`: its
// "#TDB#" header and its squad's records of fifteen fields), against what
// the format holds where each line stands: the header's tags with their
// dates, colours and access key, its paths that name the file itself, and
// each section's records with their count of fields and the numbers, dates
// and colours in them; a competition's record begins with its number. The
// line that is none of it is named (a file damaged inside its cipher, or a
// record the reader could not keep through a save).
LineFault TeamSeasonLineFault(const QStringList &lines, bool rival);
// Reads a team-season file: enciphered, or plain when "#LUMOS#" stands in it
// in clear. False with the reason when the file cannot be read, cannot be
// deciphered, is damaged inside its cipher, or is no team-season text;
// *text is then left alone. *fault tells what kept the file from being read
// (none for a text of another kind).
bool ReadTeamSeasonFile(const QString &path, TeamSeasonText *text, QString *error = nullptr,
                        ReadFault *fault = nullptr);
// Writes the whole text enciphered, atomically (the folder must exist). An old
// key in clear is replaced by its verifier first. A text without the header
// (for instance one whose reading failed) is refused, so the file stays; so
// is a text that would not read back as it is (TeamSeasonText's sections
// as their writers meant them, every line as it stands).
WriteResult SaveTeamSeasonFile(TeamSeasonText &text, const QString &path, QString *error = nullptr);

// ---- Reading into the tables ----
// What the parse found for the windows that show it.
struct TeamSeasonData {
    QString accessKey;      // as stored (a verifier, or an old key in clear)
    QDate start, end;
    QString crestPath;      // full path when the crest file exists, else empty
    QString colors[3];
    QString observations;   // "$"-field
    QString pitch;          // "$"-field
    QString web, country, shortName;
    QStringList notes, links; // records of #NOTAS# and #LINKS# (mode 1)
};

// Fills the tables from the text; row 1 of HG_Equipos is the own team in
// every mode. Mode 0: a team-season without a file (defaults: no key, start
// today, end today + 100 days); mode 1: full load
// (own team row 1, competitions, squad, notes and links); mode 2: own-team
// data and competitions only. Every mode ends by registering the rival
// folders. `today` stands in for the date so that callers can test it.
TeamSeasonData ParseTeamSeasonData(const TeamSeasonText &text, int mode, TableStore &store,
                                   const TeamSeasonPlace &place, QDate today = QDate::currentDate());

// Copy of the latest season for a new one: header lines DTA, TAM, E-T, INI,
// FIN and SKD follow the new place and dates, and the records of CALEND,
// LUMONAS and NOTAS are removed; competitions, squad and links stay.
void ApplySeasonCopy(TeamSeasonText &text, const TeamSeasonPlace &place, const QString &start,
                     const QString &end);

// ---- Writers ----
// The header values the teams dialog supplies.
struct TeamSeasonHeader {
    QString accessKey;    // stored form or a new key; always written as a verifier
    QString start, end;   // "dd/mm/yyyy"
    QString crestPath;    // its file-name part is written
    QString colors[3];
    QString observations; // "$"-field
    QString web;
    QString pitch;        // "$"-field
    QString country;
    QString shortName;
};

// The values a parse found, as the header rebuild takes them back.
TeamSeasonHeader HeaderFromData(const TeamSeasonData &data);

// Lines 0 to 20 of a team text, every value written as given: "#DTA#" +
// data root, fileTag + the file's own path, "#E-T#" + TS, "#LUMOS#", dates,
// the crest's file name, colours, observations, web, "#IDI#", pitch, country,
// short name, "#L16#" to "#L19#" and "#COMPETIC#". The rival-team file shares
// it with "#TDB#".
QStringList TeamHeaderLines(QStringView fileTag, const QString &filePath, const TeamSeasonPlace &place,
                            const TeamSeasonHeader &values);

// Rebuilds lines 0 to 20 and the sections, each line placed by its tag: the
// header lines are written anew (other lines with their tags go, as do
// "#END#" lines), then every section once, in order, with the records of all
// its copies; lines with unknown tags and their records follow, then
// "#END#". Records that start with neither a digit nor "#" are dropped, but
// those of NOTAS, LINKS and DEPORTISTAS, which start with letters, are kept
// so that nothing is lost when their writers have nothing new. A short text
// (under 21 lines) is records without a header: they go to COMPETIC, as the
// first section after the header.
void RebuildTeamSeasonHeader(TeamSeasonText &text, const TeamSeasonHeader &header,
                             const TeamSeasonPlace &place);

// Rewrites #COMPETIC# from the competitions table when its Tag is not 0:
// with a tree order (the dialog's competition names in order) one record per
// name numbered from 0, else one per row that holds a competition. Returns
// whether the section was rewritten.
bool SaveCompetitionsSection(TeamSeasonText &text, const TextTable &competitions,
                             const QStringList *treeOrder = nullptr);

// The competitions table put in a list's order: row i takes the type that
// was in rows[i], with i as its Ref, so that every writer and the next
// reading see the list's order; rows the list no longer names are gone (the
// table keeps at least its one empty row). The current row follows its type.
void OrderCompetitionRows(TextTable &competitions, const QVector<int> &rows);

// The squad records of one team from a players table: columns 1 to 14, each
// followed by ";"; the rival-file form adds an empty 15th field.
QStringList SquadRecords(const TextTable &players, const QString &team, bool rivalForm);
// The same records as their fields.
QVector<QStringList> SquadRecordFields(const TextTable &players, const QString &team, bool rivalForm);
// Appends one HG_Jugadores row per squad record (fields 1 to 12 and 14; the
// team column takes `team`, whatever field 13 says) and makes it current.
void AppendSquadRecords(const QStringList &records, TextTable &players, const QString &team);
// Rewrites #DEPORTISTAS# with the squad of `team` from the players table.
void WriteSquadSection(TeamSeasonText &text, const TextTable &players, const QString &team);

// What the header rebuild writes besides the header; an unset item keeps the
// section as it is.
struct TeamSeasonSections {
    const QStringList *competitionOrder = nullptr;
    std::optional<QStringList> notes;
    std::optional<QStringList> links;
    const TextTable *squad = nullptr; // the dialog's editing players table
};

// Header rebuild, section writers and save of Memo_Temporal_Equipo.
WriteResult WriteTeamSeasonHeader(TableStore &store, const TeamSeasonHeader &header, const TeamSeasonPlace &place,
                                  const TeamSeasonSections &sections, QString *error = nullptr);
