#pragma once
#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <optional>

class TextTable;

// Window-free rules of the set-up window.

// The frame a click at `x` on the preview's seek bar asks for. With the
// thumb `thumbWidth` and the bar `barWidth` pixels wide, the click stands at
// p = (x - thumbWidth div 2 - 2) x 100 / (barWidth - thumbWidth - 4) per cent:
// below 0 frame 1; strictly between 0 and 100 round(frameCount x p / 100),
// halves to even; 100 and above the last frame but one. None at exactly 0,
// for a bar no wider than thumb + 4, or without frames.
std::optional<qint64> SeekFrameForBarClick(int x, int thumbWidth, int barWidth, qint64 frameCount);

// The matches chosen for a new report become the open matches: `open` gets
// one row per entry of `selectedRows` (the data of the selected list's
// nodes, in list order); row i is a copy of the row of `selected` whose
// column 0 equals entry i (searched from row 0 up to the first row with an
// empty column 0), copied only when the analysis file of its column 8
// exists; otherwise row i stays empty. At least one row is kept.
void FillOpenMatchesFromSelection(TextTable &open, const TextTable &selected, const QVector<int> &selectedRows);

// ---- Match data of a new analysis

// The match date a date text stands for: "d/m/yyyy" (one or two digits for
// day and month) read as a valid date other than 01/09/1900, the value the
// program keeps for a text that is no date. None otherwise.
std::optional<QDate> MatchDateOf(QStringView text);

// The analysis file name of a new match: "[" + date as yyyy-mm-dd + "] [" +
// home + "] (" + score + ") [" + away + "].lumos", or, while a record of that
// name lies in its own match folder (matchesFolder + stem + "/" + name, the
// stem being the name without ".lumos"), the same with "]_001.lumos",
// "]_002.lumos" ... The name is built only from two team names, a date text
// of at least 10 characters that MatchDateOf reads, and a stem that is a
// valid path part (the stem names the match folder); otherwise empty.
// `score` is the first line of the score box.
QString ProposedAnalysisFileName(const QString &home, const QString &away, const QString &score,
                                 const QString &dateText, const QString &matchesFolder);

// The file name without ".lumos": the name of its match folder.
QString AnalysisFileStem(const QString &fileName);

// Characters the match-data fields take (typed or pasted; the rest is dropped).
// Team and competition names: digits, A-Z, a-z, blank, "-", the accented
// vowels and ñ Ñ Ç.
bool IsTeamNameCharacter(QChar c);
// The score: digits and "-".
bool IsScoreCharacter(QChar c);
// The match date: digits and "/".
bool IsDateCharacter(QChar c);
// The observations: anything but "$" and ";", the separators of their field.
bool IsObservationCharacter(QChar c);
// Place, author and organisation, written as fields of the match's record
// line: anything but the record separators ";", "#" and "$".
bool IsDescriptionCharacter(QChar c);

// ---- Match teams

// The entry of the country list (entries "AFG - Afganistán", from index 1)
// whose first three letters equal the first three of `country` without
// regard to case; 0 when none does (a text of fewer than three letters
// matches none).
int CountryIndexOf(const QStringList &countries, const QString &country);
// The parts of a country entry: its three-letter code and its name (the
// entry from its seventh character).
QString CountryCodeOf(const QString &entry);
QString CountryNameOf(const QString &entry);
// Short names of the teams refuse . : / \ * < > # | ^ ? ¿ ! ¡ " and ;.
bool IsShortNameCharacter(QChar c);
// A team's observations for the match: anything but ";", "&", "#" and "$".
bool IsTeamNoteCharacter(QChar c);

// ---- The selected player's panel

// The positions panel: both filled and different "Demarc1 / Demarc2"; one
// filled, or both equal, that one alone; none empty.
QString PlayerPositionsText(const QString &first, const QString &second);
// A height or weight as the panel shows it: a leading "," and then a
// trailing "," dropped.
QString TrimMeasureCommas(const QString &text);
// What a height or weight box keeps of a typed or pasted text: its digits
// and its first ",".
QString KeepMeasureText(const QString &text);
// The birth date's hint: the age, a blank and `years` for an age of 1 to
// 99; else empty.
QString AgeHint(const QString &birthDate, const QString &years, QDate today = QDate::currentDate());
// A player's node: "[n] name", or the name alone without a number.
QString PlayerNodeText(const QString &number, const QString &name);
// The positions the squad tables know: every non-empty Demarc1 and Demarc2
// (columns 10 and 12) of `players` and then of `setupPlayers`, sorted and
// distinct without regard to letter case (the first spelling met stays).
// Each table is read from row 1 up to its second-last row, stopping at a row
// without Identificacion (column 1) that another such row follows.
QStringList CollectPositions(const TextTable &players, const TextTable &setupPlayers);
