#pragma once
#include <QChar>
#include <QDate>
#include <QString>

#include <optional>

class TeamSeasonText;
struct RecordToOpen;

// Window-free rules of the new-report wizard and its template strip.

// Characters the report name box refuses: / \ : * ? ¿ < > | and the double
// quote.
bool IsReportNameCharacter(QChar c);

// The name box after a key release: a name that is only " " or only "." is
// emptied; anything else stays as typed.
QString CleanReportName(const QString &typed);

// The folder of a new report: `reportsFolder` (the team-season's
// "Report_DataBase/Report_n/", with "/") + the name, or, while that folder
// exists, the name followed by "_" and the first number 0001 ... 9999 whose
// folder does not exist. None for a name that is no valid path part, or
// when every variant is taken.
struct ReportFolderName {
    QString folder; // with no trailing "/"
    QString name;   // the name used, with its suffix
};
std::optional<ReportFolderName> FreeReportFolder(const QString &reportsFolder, const QString &name);

// The score a new report takes from its first match: the one its analysis
// shows (RecordScoreShown, its sheet's goals) when its record opens as the
// loader opens it (ReadRecordToOpen), else `setUpScore`, the score the match
// was set up with. *read: the record as read, with why it does not open.
QString ReportScoreOf(const QString &recordPath, const QString &setUpScore, RecordToOpen *read = nullptr);

// The match date handed to a new report: the text read as "dd/mm/yyyy", or
// 01/09/1969 when it is no date.
QDate ReportMatchDateOf(const QString &text);

// A game plan's fixture: the record "date;0;competition;home;away;0-0;0;0;$;".
QString GamePlanFixtureRecord(const QString &date, const QString &competition, const QString &home,
                              const QString &away);
// Adds that record right after the first line from line 20 on that holds
// "#CALEND#". Nothing is added (false) when the date already has a fixture,
// when competition or a team is empty, or when the text has no such line.
bool AddGamePlanFixture(TeamSeasonText &text, const QString &date, const QString &competition, const QString &home,
                        const QString &away);

// The template strip: `left` (0 or negative) is its scroll position inside
// a window `windowWidth` wide; the strip is `stripWidth` wide. A step to the
// right (towards the first cards) moves it by `step` and never past left 0;
// a step to the left never past the point where its right edge meets the
// window's. A strip narrower than its window stays at 0.
int StripLeftAfterRightStep(int left, int step);
int StripLeftAfterLeftStep(int left, int step, int stripWidth, int windowWidth);
// The step of one scroll: the blank-report button's width div 3.
inline int StripScrollStep(int buttonWidth)
{
    return buttonWidth / 3;
}

// What the wizard's finish hands to the report creation.
struct NewReportRequest {
    QString folder;    // the report's folder, no trailing "/"
    QString name;      // the report's name (its outline file's stem)
    int kind = 0;      // 1 playlist, 2 multimedia
    int subtype = 0;   // 1 rival team, 2 game plan, 3 own team, 4 player
    QString addressee; // the addressee label: a team, or a game plan's date
    QDate matchDate;   // 01/09/1969 when the wizard's date is no date
    QString home, away, competition, score;
    int matchCount = 0; // analysed matches listed (0: none chosen)
};
