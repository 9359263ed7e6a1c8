/*
 * Works out the figures and small decisions behind a report's general data: clip counts and
 * lengths, the text of a file time, the check of a new outline name, score steps and picture
 * sizes. CountReportClips does the main work: it walks the item rows once and, where a row's type
 * needs it, asks how many visible outline rows show the same slide. No state is kept between
 * calls. CheckReportRename looks at the disk but renames nothing.
 */
#include "reports/ReportGeneralData.h"

#include "formats/Formats.h"
#include "platform/SafeNames.h"
#include "platform/TextTable.h"
#include "reports/ReportClips.h"
#include "reports/ReportOutline.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

bool Filled(const QString &cell)
{
    return !cell.isEmpty();
}

// The outline rows that show the slide file `name` (not hidden).
int VisibleRowsShowing(const TextTable &slides, const QString &name)
{
    // One slide file may stand in several outline rows; each visible one counts.
    int rows = 0;
    for (int r = 0; r < slides.RowCount(); ++r)
        if (slides.Cell(dcFile, r) == name && slides.Cell(dcOculta, r) != QLatin1String("SI"))
            ++rows;
    return rows;
}

} // namespace

int ClipRowSeconds(const QString &in, const QString &out, const QString &rate)
{
    const qint64 frames = ClipCellFrame(out) - ClipCellFrame(in);
    // 75 frames at 30 give 2.5 and round to 2; 105 frames give 3.5 and round to 4.
    return int(RoundHalfEven(double(frames) / ClipFrameRate(rate)));
}

ReportClipCounts CountReportClips(const TextTable &slides, const TextTable &clips, int kind, int rootNodes,
                                  int levelOneNodes)
{
    ReportClipCounts c;
    for (int r = 0; r < clips.RowCount(); ++r) {
        auto cell = [&](int col) -> const QString & { return clips.Cell(col, r); };
        const QString &type = cell(ccTipoObjeto);
        const int seconds = ClipRowSeconds(cell(ccInicio), cell(ccFin), cell(ccFrameRate));
        if (type == QLatin1String("V")) {
            // Gathered before the "Num" test below, so a clip row without a number still names its
            // analysis file.
            if (Filled(cell(ccDiapo)) && Filled(cell(ccArchivoLumos)) && !c.analysisFiles.contains(cell(ccArchivoLumos)))
                c.analysisFiles.append(cell(ccArchivoLumos));
            if (!Filled(cell(ccDiapo)) || !Filled(cell(ccNum)))
                continue;
            // A clip whose in or out frame is 0, or whose rate is empty, still counts as
            // preselected but adds no seconds.
            const bool timed = ClipCellFrame(cell(ccInicio)) > 0 && ClipCellFrame(cell(ccFin)) > 0
                               && Filled(cell(ccFrameRate));
            ++c.preselected;
            if (timed)
                c.preselectedSeconds += seconds;
            if (cell(ccInsertada) == QLatin1String("SI")) {
                // A clip of 8 s shown in two visible rows adds 2 inserted clips and 16 s.
                const int shown = VisibleRowsShowing(slides, cell(ccDiapo));
                c.inserted += shown;
                if (timed)
                    c.insertedSeconds += shown * seconds;
            }
        } else if (kind == 1 && (type == QLatin1String("D") || type == QLatin1String("DP"))
                   && Filled(cell(ccDiapo)) && VisibleRowsShowing(slides, cell(ccDiapo)) > 0) {
            // Unlike an inserted clip, a base row adds its length once, however many visible rows
            // show it.
            c.baseSeconds += seconds;
        }
    }
    // 3 root nodes and 4 level-1 nodes give 30 + 200 = 230 s.
    if (kind != 1)
        c.baseSeconds = 10 * rootNodes + 50 * levelOneNodes;
    std::sort(c.analysisFiles.begin(), c.analysisFiles.end());
    return c;
}

QString ReportFileTimeText(const QDateTime &time)
{
    return FormatDate(time.date()) + QStringLiteral("  (") + time.toString(QStringLiteral("hh:mm")) + u')';
}

QString ReportFileExtension(int kind, int subtype)
{
    return (kind == 1 ? QStringLiteral(".pl") : QStringLiteral(".im")) + QString::number(subtype);
}

ReportRename CheckReportRename(const QString &currentPath, const QString &typed, int kind, int subtype,
                               QString *newPath)
{
    const QString name = typed.section(u'\n', 0, 0);
    const QString extension = ReportFileExtension(kind, subtype);
    // Refused before the target is built, so *newPath stays as it was for an invalid name.
    if (!IsValidPathName(name + extension))
        return ReportRename::Invalid;
    const QString target = QFileInfo(currentPath).absolutePath() + u'/' + name + extension;
    if (newPath)
        *newPath = target;
    // Must come before the test for existence: an outline that keeps its name is on the disk
    // already and would be reported as Exists.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(currentPath).absoluteFilePath())
        return ReportRename::Same;
    return QFileInfo::exists(target) ? ReportRename::Exists : ReportRename::Ready;
}

QString StepScore(const QString &caption, int step)
{
    bool number = false;
    const int value = caption.trimmed().toInt(&number);
    // "0" with step -1 stays "0"; a caption of letters with step 1 becomes "1".
    return QString::number(std::max(0, (number ? value : 0) + step));
}

QSize FittedPictureSize(QSize picture, QSize room)
{
    if (picture.isEmpty() || room.isEmpty())
        return {};
    if (picture.width() <= room.width() && picture.height() <= room.height())
        return picture;
    // 400 x 200 in a room of 100 x 100 becomes 100 x 50.
    return picture.scaled(room, Qt::KeepAspectRatio);
}
