#include "analysis/AnalysisRecord.h"

#include "analysis/EventRegister.h"
#include "formats/DataFiles.h"
#include "formats/Formats.h"
#include "formats/RecordCodecs.h"
#include "platform/SafeNames.h"
#include "setup/AnalysisHandover.h"
#include "teams/AccessKey.h"
#include "teams/RivalTeams.h"
#include "teams/TableStore.h"
#include "teams/TeamSeasonText.h"

#include <QDir>

namespace {
// A text kept on one line of the record: a line break would cut it in two.
QString OneLine(QString text)
{
    return text.replace(u'\r', u' ').replace(u'\n', u' ');
}

// `text` without the leading characters of `marks`.
QString WithoutLeading(QString text, QStringView marks)
{
    qsizetype n = 0;
    while (n < text.size() && marks.contains(text.at(n)))
        ++n;
    return text.remove(0, n);
}

// A text that is a line of its own: a "#" at its start would read as a
// section's tag.
QString LineText(const QString &text)
{
    return WithoutLeading(OneLine(text), u"#");
}

// Fields each followed by ";". A ";" inside a text would cut its field in
// two and move every later field, so it goes. The first field changes only
// where the loader would read the line otherwise: a leading "#" would make it
// a tag, so it goes; among the variables a line beginning with "::" is a
// group's line, so there the first field keeps one leading ":" of several.
// A single ":" (":Pase") stays: the loader reads it back as it was.
QString Record(const QStringList &cells, int from, int to, bool variable = false)
{
    QString line;
    for (int c = from; c <= to; ++c) {
        QString field = OneLine(cells.value(c)).remove(u';');
        if (c == from) {
            field = WithoutLeading(field, u"#");
            while (variable && field.startsWith(QLatin1String("::")))
                field.remove(0, 1);
        }
        line += field;
        line += u';';
    }
    return line;
}

// A team's call-up cell: records each ended by "$". The text before the
// first "$" is a line, then every text between two "$" and the text after the
// last one, which is empty for a whole cell: the team's closing line. Every
// record is written, and the closing line always ends the team: a team cut
// short would lose its last players, and its last line would be read as its
// closing line.
void AppendPlayerLines(QStringList &out, const QString &cell)
{
    const QStringList parts = cell.split(u'$');
    out << parts;
    if (!parts.last().isEmpty())
        out << QString();
}
// A team's notes for this match, as the field after the crest on the team's
// line: nothing when there are none, so that the line of a team without
// notes keeps its three fields, which every reader of records takes. Their
// box refuses the ";", which would cut the field in two, as every field of
// the record does.
QString TeamNotesField(const QString &cell)
{
    const QString notes = OneLine(cell).remove(u';');
    if (!HoldsTeamNotes(notes))
        return {};
    return notes + u';';
}
} // namespace

bool HoldsTeamNotes(const QString &cell)
{
    return cell.startsWith(u'$') && !DollarTextToMemo(cell).isEmpty();
}

QStringList AnalysisRecordHeadLines(const TextTable &matches, int matchRow, const QDateTime &savedAt)
{
    auto m = [&](int col) { return matches.Cell(col, matchRow); };
    bool numeric = false;
    const int category = m(18).trimmed().toInt(&numeric);

    QStringList out;
    out << QStringLiteral("#VER#") << QStringLiteral("13") << QStringLiteral("#TIPO ANALISIS#") << QStringLiteral("1")
        << QStringLiteral("#LUMOS#") + UpgradedAccessKey(m(17)) << QStringLiteral("#INFORMACION GENERAL#")
        << FileNamePart(m(8)) << m(6) << m(13) << LineText(m(7)) << LineText(m(14)) << LineText(m(15))
        << QStringLiteral("#COMPETICION#") << LineText(m(5)) << m(4) << LineText(m(16)) << QStringLiteral("#CATEGORIA#")
        << QString::number(numeric ? category : 0) << QStringLiteral("#ARCHIVO DE VIDEO#") << LineText(m(9)) << m(10)
        << QStringLiteral("#FECHA Y HORA#")
        << FormatDate(savedAt.date()) << savedAt.time().toString(QStringLiteral("hh:mm"))
        << QStringLiteral("#REF. TEMPORALES#") << m(21) << m(22) << QStringLiteral("#CONFIGURACION#")
        << QStringLiteral("::CAMPO::") << QStringLiteral("1") << QStringLiteral("clSilver") << QStringLiteral("clWhite")
        << QStringLiteral("clWhite") << QStringLiteral("clWhite") << QStringLiteral("#ARCHIVO DE FC#") << m(6)
        << QString() << QStringLiteral("#EQUIPOS/DEPORTISTAS#");
    out << QStringLiteral("::EQUIPO1::") + m(23) + u';' + m(25) + u';' + m(36) + u';' + TeamNotesField(m(46));
    AppendPlayerLines(out, m(27));
    out << QStringLiteral("::EQUIPO2::") + m(24) + u';' + m(26) + u';' + m(37) + u';' + TeamNotesField(m(47));
    AppendPlayerLines(out, m(28));
    out << QStringLiteral("#VARIABLES/CATEGORIAS#");
    return out;
}

QString AnalysisRecordGroupLine(const TextTable &matches, int matchRow, int group)
{
    return QStringLiteral("::GRUPO%1::").arg(group) + OneLine(matches.Cell(40 + group, matchRow));
}

QStringList BuildAnalysisFileText(const TableStore &store, const TextTable &events, int matchRow,
                                  const QDateTime &savedAt)
{
    const TextTable &matches = store.HG_ListaMultiPartidos;
    const QString match = matches.Cell(0, matchRow);
    QStringList out = AnalysisRecordHeadLines(matches, matchRow, savedAt);
    const TextTable &variables = store.HyperGrid_Lumo_Variables;
    for (int g = 1; g <= 5; ++g) {
        out << AnalysisRecordGroupLine(matches, matchRow, g);
        const QString group = QString::number(g);
        for (int r = 1; r < variables.RowCount(); ++r) {
            const QString &owner = variables.Cell(11, r);
            if (owner.isEmpty())
                break;
            if (owner == match && variables.Cell(1, r) == group)
                out << Record(variables.Row(r), 2, 13, true);
        }
    }
    out << QString();

    out << QStringLiteral("#ACTA DIGITAL#");
    const TextTable &sheet = store.HG_ActaDigital;
    for (int r = 0; r < sheet.RowCount(); ++r)
        if (sheet.Cell(0, r) == match && CellNumber(sheet, 2, r) > 0)
            out << Record(sheet.Row(r), 1, 13);
    out << QString();

    out << QStringLiteral("#EVENTOS REGISTRADOS#");
    for (int r = 1; r < events.RowCount() && !events.Cell(EventCol::Start, r).isEmpty(); ++r)
        if (events.Cell(EventCol::Match, r) == match)
            out << Record(events.Row(r), 0, 24);
    out << QString(EventCol::Count, u';') << QStringLiteral("##") << QString();
    return out;
}

WriteResult WriteAnalysisRecord(const QStringList &text, const QString &path, QString *error)
{
    const QString target = NormalizeStoredPath(path);
    if (target.isEmpty() || FileNamePart(target).isEmpty()) {
        if (error)
            *error = QStringLiteral("the match has no record path");
        return NotWritten(QStringLiteral("the match has no record path"));
    }
    // Read back as the browser and the loader read a record: the record
    // must open again, whole.
    const auto reader = [](const QStringList &read) {
        ReadBackFault fault = LinesFollowFormat(read, RecordLineFault);
        if (fault.Any())
            return fault;
        if (const RecordProblem problem = ExamineRecord(read); problem.kind != RecordProblem::Kind::None) {
            fault.refusal = RecordProblemText(problem);
            fault.log = problem.log;
        }
        return fault;
    };
    return WriteEncryptedTextFile(target, text, reader, error);
}

WriteResult SaveTeamDatabaseFile(TableStore &store, const TeamSeasonPlace &place, const QString &team,
                                 const QString &ownTeam, QString *error)
{
    if (team.isEmpty() || team == ownTeam)
        return {};
    TextTable &teams = store.HG_Equipos;
    const int row = teams.FindRow(TableStore::TeamName, team, 1);
    if (row < 0 || teams.Cell(TableStore::TeamLoaded, row).isEmpty())
        return {};
    teams.SetCurrentRow(row);
    const QString folder = place.IsValid() ? place.RivalFolder(team) : QString();
    WriteResult written = NotWritten(team + QStringLiteral(": no valid team folder"));
    if (!folder.isEmpty())
        written = MakeFolderInside(folder, DataFolder());
    if (written) {
        written = WriteRivalTeamFile(store, row, place);
        if (written)
            teams.SetCell(TableStore::TeamModified, row, QString());
    }
    if (!written && error)
        *error = written.error;
    return written;
}
