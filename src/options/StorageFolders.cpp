/*
 * Translates the three folder groups between option lines, row captions and the folders in force.
 * Opening a group turns its lines into captions and picks the ticked row. Committing goes the
 * other way: each group's folder is settled from its ticked row first, and the lines are written
 * from that result. Both directions use paths ending in one slash, which lets captions be compared
 * as plain strings.
 */
#include "options/StorageFolders.h"

#include "platform/SafeNames.h"
#include "teams/UserOptions.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kZero = QStringLiteral("0");

QString WithTrailingSlash(QString path)
{
    // The size test keeps a bare root: "//" shrinks to "/" and stops, while "C:/a//" ends as
    // "C:/a/". An empty path would come back as "/", so the callers rule it out first.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path.endsWith(u'/') ? path : path + u'/';
}

void SetLine(QStringList &options, int line, const QString &text)
{
    // Pads up to and including the line itself, so a short list grows with "0" and the write below
    // stays in range.
    while (options.size() <= line)
        options.append(kZero);
    options[line] = text;
}
} // namespace

FolderGroupLines LinesOfGroup(FolderGroup group)
{
    using namespace UserOptionLine;
    switch (group) {
    case FolderGroup::Data:
        return {{DataChoice1, DataChoice2, DataChoice3}, DataChosen};
    case FolderGroup::Videos:
        return {{VideoChoice1, VideoChoice2, VideoChoice3}, VideoChosen};
    case FolderGroup::Reports:
        break;
    }
    return {{ReportChoice1, ReportChoice2, ReportChoice3}, ReportChosen};
}

QString FolderRowCaption(const QString &line)
{
    const QString path = NormalizeStoredPath(line.trimmed());
    if (path.isEmpty() || path == kZero)
        return kNoFolderCaption;
    return WithTrailingSlash(path);
}

bool FolderRowExists(const QString &caption)
{
    return !caption.isEmpty() && caption != kNoFolderCaption && QFileInfo(caption).isDir();
}

QString FolderRowLine(const QString &caption)
{
    if (caption == kNoFolderCaption || caption.isEmpty())
        return kZero;
    if (QDir::isAbsolutePath(caption) || caption.contains(QStringLiteral(":\\")) || caption.contains(QStringLiteral(":/")))
        return WithTrailingSlash(caption);
    return kZero;
}

QString ChosenFolderLine(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? WithTrailingSlash(folder) : kZero;
}

FolderGroupState InitialFolderGroup(const QStringList &options, FolderGroup group, const QString &row1)
{
    const FolderGroupLines lines = LinesOfGroup(group);
    auto line = [&](int n) { return n < options.size() ? options[n] : kZero; };
    FolderGroupState state;
    state.rows[0] = row1.isEmpty() ? kNoFolderCaption : WithTrailingSlash(row1);
    state.rows[1] = FolderRowCaption(line(lines.rows[1]));
    state.rows[2] = FolderRowCaption(line(lines.rows[2]));
    const QString chosen = line(lines.chosen).trimmed();
    if (chosen != kZero && !chosen.isEmpty()) {
        const QString caption = FolderRowCaption(chosen);
        // The loop does not stop at a match: if rows 2 and 3 show the same folder, index 2 wins.
        for (int row = 1; row <= 2; ++row)
            if (state.rows[row] == caption && FolderRowExists(state.rows[row]))
                state.ticked = row;
    }
    return state;
}

StorageFolders CommitStorageFolders(const std::array<FolderGroupState, 3> &groups, const StorageFolders &current,
                                    QStringList &options, const QString &programFolder)
{
    StorageFolders result = current;
    // This order must match the values of FolderGroup, because g indexes both.
    QString *folders[3] = {&result.dataRoot, &result.videoFolder, &result.reportFolder};
    for (int g = 0; g < 3; ++g) {
        const FolderGroupState &group = groups[g];
        const QString ticked = group.ticked >= 0 && group.ticked <= 2 ? group.rows[group.ticked] : QString();
        if (FolderRowExists(ticked))
            *folders[g] = WithTrailingSlash(ticked);
        const FolderGroupLines lines = LinesOfGroup(FolderGroup(g));
        for (int row = 0; row < 3; ++row)
            SetLine(options, lines.rows[row], FolderRowLine(group.rows[row]));
        // Taken from the settled folder, not from the tick, so a ticked row whose folder is gone
        // stores the folder kept from before.
        SetLine(options, lines.chosen, ChosenFolderLine(*folders[g]));
    }
    QString program = programFolder;
    if (!program.isEmpty() && !program.endsWith(u'/'))
        program += u'/';
    // Must follow the loop, which has just written the data group's first row to this same line.
    SetLine(options, UserOptionLine::DataChoice1, program + QStringLiteral("DATA"));
    return result;
}
