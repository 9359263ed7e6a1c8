/*
 * Turns what the new-report wizard's fields hold into a report folder, a match date, a score and a
 * game plan's fixture, and works out scroll positions for its template strip. Nothing is
 * remembered between calls: results depend on the arguments, the disk and the team-season text
 * passed in. Input that cannot be used comes back as nullopt, false or a fallback value, so
 * callers test the result.
 */
#include "setup/ReportWizardRules.h"

#include "formats/Formats.h"
#include "formats/StandInDate.h"
#include "platform/SafeNames.h"
#include "setup/AnalysisHandover.h"
#include "teams/SeasonCalendar.h"
#include "teams/TeamLists.h"
#include "teams/TeamSeasonText.h"

#include <QFileInfo>

#include <algorithm>

bool IsReportNameCharacter(QChar c)
{
    static const QString refused = QStringLiteral("/\\:*?¿<>|\"");
    return !refused.contains(c);
}

QString CleanReportName(const QString &typed)
{
    return typed == QLatin1String(" ") || typed == QLatin1String(".") ? QString() : typed;
}

std::optional<ReportFolderName> FreeReportFolder(const QString &reportsFolder, const QString &name)
{
    // With an empty folder the existence test would run on a path relative to the working
    // directory.
    if (!IsValidPathName(name) || reportsFolder.isEmpty())
        return std::nullopt;
    const auto taken = [&](const QString &candidate) { return QFileInfo::exists(reportsFolder + candidate); };
    if (!taken(name))
        return ReportFolderName{reportsFolder + name, name};
    // With "Plan" and "Plan_0001" present, n = 2 gives "Plan_0002". The folder is only looked up
    // here, not created.
    for (int n = 1; n <= 9999; ++n) {
        const QString candidate = name + QLatin1Char('_') + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        // A suffixed name must still fit the file system's name length.
        if (!FitsNameLength(candidate))
            return std::nullopt;
        if (!taken(candidate))
            return ReportFolderName{reportsFolder + candidate, candidate};
    }
    return std::nullopt;
}

QDate ReportMatchDateOf(const QString &text)
{
    const QDate d = ParseDate(text);
    return d.isValid() ? d : StandInDate();
}

QString GamePlanFixtureRecord(const QString &date, const QString &competition, const QString &home,
                              const QString &away)
{
    return date + QStringLiteral(";0;") + competition + QLatin1Char(';') + home + QLatin1Char(';') + away
           + QStringLiteral(";0-0;0;0;$;");
}

bool AddGamePlanFixture(TeamSeasonText &text, const QString &date, const QString &competition, const QString &home,
                        const QString &away)
{
    // A fixture's competition is one the team-season holds: a type let go
    // with the page that named it files nothing.
    if (competition.isEmpty() || home.isEmpty() || away.isEmpty() || SeasonCalendar::DayFixture(text, date).line >= 0
        || !CompetitionNames(text).contains(competition))
        return false;
    for (int i = 20; i < text.Lines.size(); ++i) {
        if (text.Lines.at(i).contains(TeamTags::CALEND)) {
            // Inserting right behind the marker puts the newest fixture first and moves the
            // following lines down by one.
            text.Lines.insert(i + 1, GamePlanFixtureRecord(date, competition, home, away));
            return true;
        }
    }
    return false;
}

int StripLeftAfterRightStep(int left, int step)
{
    return left < 0 ? std::min(0, left + step) : std::min(0, left);
}

int StripLeftAfterLeftStep(int left, int step, int stripWidth, int windowWidth)
{
    // Strip 900, window 600: lowest is -300, so from -250 a step of 100 reaches -350 and is held
    // at -300.
    const int lowest = std::min(0, windowWidth - stripWidth);
    if (left + stripWidth > windowWidth)
        left -= step;
    return std::max(lowest, std::min(0, left));
}

QString ReportScoreOf(const QString &recordPath, const QString &setUpScore, RecordToOpen *read)
{
    RecordToOpen record = ReadRecordToOpen(NormalizeStoredPath(recordPath));
    // The score is taken before the record is moved into *read, which empties the local copy.
    const QString score = record.Ok() ? RecordScoreShown(record.lines, setUpScore) : setUpScore;
    if (read)
        *read = std::move(record);
    return score;
}
