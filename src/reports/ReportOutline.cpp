/*
 * Turns a report outline into lines of text and back, checks such lines before they are used, and
 * builds the outline tree from the slide rows. The text is a header read by line position,
 * followed by sections that each begin with a "#" tag; Lines writes it and Parse reads it. Parse
 * is lenient, so ReadOutlineFile first runs Examine and OutlineLineFault, and WriteOutlineFile
 * hands the same checks to the encrypted writer for the text it reads back. OutlinePlaces holds
 * the one rule for a row's parent, which both Examine and FillOutlineTree follow.
 */
#include "reports/ReportOutline.h"

#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "platform/RichTree.h"
#include "platform/TextTable.h"
#include "formats/Colors.h"
#include "formats/DataFiles.h"
#include "formats/LineRules.h"
#include "formats/RecordCodecs.h"
#include "platform/SafeNames.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// A whole number of 0 or more, as the grids and the header hold numbers.
std::optional<int> WholeNumber(const QString &text)
{
    // An empty cell fails the conversion, so it is no number rather than 0.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

// The fields of a data line, `count` of them from `first`, missing ones empty.
QStringList Fields(const QString &line, int first, int count)
{
    const QStringList all = SplitRecord(line);
    QStringList cells;
    // The result has exactly `count` cells whatever the line holds, so rows made here can be
    // indexed without asking their size.
    for (int k = first; k < first + count; ++k)
        cells.append(k < all.size() ? all[k] : QString());
    return cells;
}

const QStringList &SectionTags()
{
    // In the order Lines writes them. A line is a tag only when the whole of it equals one of
    // these.
    static const QStringList tags = {kTagSlides, kTagMatches, kTagAnalysisFiles, kTagClips, kTagUserOptions,
                                     kTagComments};
    return tags;
}

// A section tag once the line's leading blanks are passed.
bool TagAfterBlanks(const QString &line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] == u' ')
        ++i;
    return SectionTags().contains(line.mid(i));
}

// The comments' lines as the file holds them. The comments are the last
// section, so every line after their tag is one of them, empty lines too,
// and they come back as they were shown. A line that begins with "#" once
// its leading blanks are passed would end the section: it is written with
// one blank more in front, and read with that blank taken off.
bool HashAfterBlanks(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] == u' ')
        ++i;
    return i < line.size() && line[i] == u'#';
}

QString CommentLineOut(const QString &line)
{
    // "#1" is written as " #1" and " #1" as "  #1", so taking one blank off gives back each of
    // them.
    return HashAfterBlanks(line) ? u' ' + line : line;
}

QString CommentLineIn(const QString &line)
{
    // An indented line without "#" was written unchanged and keeps its blanks.
    return line.startsWith(u' ') && HashAfterBlanks(line) ? line.mid(1) : line;
}

QStringList CommentLines(const QStringList &lines)
{
    QStringList comments;
    // The search begins at index 9, past the team, subject and competition lines, whose free text
    // could equal a tag.
    const qsizetype at = lines.indexOf(kTagComments, 9);
    // Empty lines are kept here, where OutlineSection drops them. The test of `at` stops the loop
    // when there is no tag, since i would then start at 0.
    for (qsizetype i = at + 1; at >= 0 && i < lines.size() && !lines[i].startsWith(u'#'); ++i)
        comments.append(CommentLineIn(lines[i]));
    return comments;
}

QString Joined(const QStringList &cells, int from)
{
    QString line;
    // Missing cells are written empty, so the number of separators depends on `from` alone:
    // kOutlineColumns + 1 from cell 0, one less from cell 1. OutlineLineFault expects these same
    // counts.
    for (int c = from; c < kOutlineColumns; ++c)
        line += cells.value(c) + u';';
    return line + u';'; // the column after the last, always empty
}

} // namespace

QString OutlineAuthorLine(const QString &author)
{
    // The author stands at index 9, where the search for tags begins. An author text equal to a
    // tag would open a section, so it gets one blank more in front.
    return TagAfterBlanks(author) ? u' ' + author : author;
}

QString OutlineAuthor(const QString &line)
{
    // The blank comes off only when a tag follows; an author who merely begins with a blank is
    // returned unchanged.
    return line.startsWith(u' ') && TagAfterBlanks(line) ? line.mid(1) : line;
}

std::optional<std::pair<QString, QString>> SplitScoreLine(const QString &line)
{
    if (line.isEmpty())
        return std::nullopt;
    // Split at the first dash: "2-1" gives "2" and "1", "3" gives "0" and "3", and "2-1-0" gives
    // "2" and "0", because "1-0" is no number.
    const qsizetype dash = line.indexOf(u'-');
    // Without a dash the home part is empty and the away part the whole line.
    const QString home = dash < 0 ? QString() : line.left(dash);
    // With dash at -1 this is mid(0), the whole line.
    const QString away = line.mid(dash + 1);
    auto value = [](const QString &text) {
        const auto n = WholeNumber(text);
        return n ? QString::number(*n) : QStringLiteral("0");
    };
    return std::make_pair(value(home), value(away));
}

QString MatchTimeLine(const QString &line)
{
    // Only the characters and the length are tested: "99:99" passes, while "20:45:00" is too long
    // and becomes empty.
    static const QRegularExpression shape(QStringLiteral("^[0-9:]{1,5}$"));
    return shape.match(line).hasMatch() ? line : QString();
}

QStringList OutlineSection(const QStringList &lines, const QString &tag)
{
    QStringList data;
    // Only the first such tag is found; Examine refuses a text where a section stands twice.
    const qsizetype at = lines.indexOf(tag, 9);
    if (at < 0)
        return data;
    for (qsizetype i = at + 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(u'#'))
            break;
        // Empty lines are dropped, so a position in the result is a row number and not a distance
        // from the tag.
        if (!line.isEmpty())
            data.append(line);
    }
    return data;
}

bool IsSlideFileName(const QString &name)
{
    // Takes "D" with four digits, and "D001.dps" as the one name with three.
    static const QRegularExpression pattern(QStringLiteral("^D(\\d{4}|001)\\.dps$"));
    return pattern.match(name).hasMatch();
}

QStringList ReportOutlineText::Lines() const
{
    QStringList out;
    // Parse reads the header by position, so each value must fill exactly one line: subtype at 0
    // to author at 9. Three empty lines follow, and the slides' tag stands at 13.
    out << QString::number(header.subtype) << header.homeTeam << header.awayTeam << header.subject
        << header.competition << header.matchDate << header.homeScore + u'-' + header.awayScore
        << MatchTimeLine(header.matchTime) << QString::number(header.kind) << OutlineAuthorLine(header.author)
        << QString() << QString() << QString()
        << kTagSlides;
    for (const QStringList &row : slides)
        out << Joined(row, 0);
    out << kTagMatches << matches;
    out << kTagAnalysisFiles;
    for (const QString &path : analysisFiles)
        if (!path.isEmpty())
            out << path;
    out << kTagClips;
    // An item without a slide is left out, because Examine would refuse the whole text for it.
    // Writing from cell 1 leaves out the item's number, which Parse gives anew.
    for (const QStringList &row : clips)
        if (!row.value(ccDiapo).isEmpty())
            out << Joined(row, 1);
    // The options section is written as a bare tag; Examine refuses lines under it.
    out << kTagUserOptions << kTagComments;
    for (const QString &line : comments)
        out << CommentLineOut(line);
    return out;
}

ReportOutlineText ReportOutlineText::Parse(const QStringList &lines)
{
    ReportOutlineText t;
    // A line past the end reads as empty, so a short text is filled with defaults and not
    // reported. Telling whether the text is whole is left to Examine.
    const auto line = [&lines](int i) { return lines.value(i); };
    t.header.subtype = WholeNumber(line(0)).value_or(0);
    t.header.homeTeam = line(1);
    t.header.awayTeam = line(2);
    t.header.subject = line(3);
    t.header.competition = line(4);
    t.header.matchDate = line(5);
    // An empty line leaves both scores and scoreRead as they were, which tells "no score" from a
    // score of 0-0.
    if (const auto score = SplitScoreLine(line(6))) {
        t.header.homeScore = score->first;
        t.header.awayScore = score->second;
        t.scoreRead = true;
    }
    t.header.matchTime = MatchTimeLine(line(7));
    bool ok = false;
    const int kind = line(8).toInt(&ok);
    // Text that is no number gives kind 1, a playlist.
    t.header.kind = ok ? kind : 1;
    t.header.author = OutlineAuthor(line(9));
    for (const QString &data : OutlineSection(lines, kTagSlides))
        t.slides.append(Fields(data, 0, kOutlineColumns));
    t.matches = OutlineSection(lines, kTagMatches);
    t.analysisFiles = OutlineSection(lines, kTagAnalysisFiles);
    for (const QString &data : OutlineSection(lines, kTagClips)) {
        // Field 0 is the "Ref" column, which is not restored.
        QStringList row = QStringList{QString::number(t.clips.size()), QString()} + Fields(data, 1, kOutlineColumns - 2);
        t.clips.append(row);
    }
    t.comments = CommentLines(lines);
    return t;
}

bool ReportOutlineText::LooksLikeOutline(const QStringList &lines)
{
    return lines.indexOf(kTagSlides, 9) >= 0;
}

QString ReportOutlineText::Problem(const QStringList &lines)
{
    return Examine(lines).log;
}

// Returns the first problem met. The log text is for messages in English, and args carries the
// same values for the translated text, in the order its places take them. The steps go from the
// sections to the rows, as rows can only be judged once the sections are known to be sound.
OutlineProblem ReportOutlineText::Examine(const QStringList &lines)
{
    using Kind = OutlineProblem::Kind;
    const auto problem = [](Kind kind, const QString &log, const QStringList &args = {}) {
        return OutlineProblem{kind, args, log};
    };
    if (!LooksLikeOutline(lines))
        return problem(Kind::NotAnOutline, QStringLiteral("not a report outline (damaged, or written with another password)"));
    const QStringList &tags = SectionTags();
    const auto quoted = [](const QString &text) { return u'"' + text.left(60) + u'"'; };
    // With a header line missing, everything below moves up by one and a tag lands where the
    // author is read.
    if (tags.contains(lines.value(9))) {
        const QString tag = quoted(lines.value(9));
        return problem(Kind::AuthorLineTag,
                       QStringLiteral("the tag %1 stands in the author's line: the header is short of a line").arg(tag),
                       {tag});
    }
    QString section;
    QStringList seen;
    for (qsizetype i = 10; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // Lines are counted from 1 in messages.
        const QString number = QString::number(i + 1);
        if (line.startsWith(u'#')) {
            if (!tags.contains(line))
                return problem(Kind::UnknownSection,
                               QStringLiteral("line %1 (%2) is no section of a report").arg(number, quoted(line)),
                               {number, quoted(line)});
            // OutlineSection reads the first of two equal sections, so the lines of the second
            // would be lost at the next save.
            if (seen.contains(line))
                return problem(Kind::SectionTwice, QStringLiteral("the section %1 stands twice").arg(line), {line});
            seen.append(line);
            section = line;
        } else if (line.isEmpty()) {
            // Empty lines are passed wherever they stand; the three after the header are among
            // them.
            continue;
        } else if (section.isEmpty()) {
            return problem(Kind::TextBeforeSections,
                           QStringLiteral("line %1 (%2) lies between the header and the first section").arg(number, quoted(line)),
                           {number, quoted(line)});
        } else if (section == kTagUserOptions) {
            return problem(Kind::UserOptionsLines,
                           QStringLiteral("the section %1 holds lines a report does not keep").arg(kTagUserOptions),
                           {kTagUserOptions});
        }
    }
    const QStringList slideLines = OutlineSection(lines, kTagSlides);
    // Parse keeps kOutlineColumns fields of a row, so text beyond them would vanish. Empty fields
    // there are harmless: they come from the separators that end each written row.
    for (qsizetype r = 0; r < slideLines.size(); ++r)
        if (!SplitRecord(slideLines[r]).mid(kOutlineColumns).join(QString()).isEmpty()) {
            const QString number = QString::number(r + 1);
            return problem(Kind::SlideRowTooLong,
                           QStringLiteral("slide row %1 holds more fields than a row has").arg(number), {number});
        }
    const ReportOutlineText t = Parse(lines);
    const QVector<int> places = OutlinePlaces(t.slides);
    // A child names its parent by reference alone, so the rows sharing a reference on one level
    // are counted to find the doubtful parents.
    QHash<QPair<QString, QString>, int> sharing; // (Ref, Level) -> rows
    for (const QStringList &row : t.slides)
        ++sharing[{row[dcRef], row[dcLevel]}];
    for (qsizetype r = 0; r < t.slides.size(); ++r) {
        const QStringList &row = t.slides[r];
        const QString number = QString::number(r + 1);
        if (places[r] == kOutlineNoNode)
            return problem(Kind::SlideRowWithoutPlace,
                           QStringLiteral("slide row %1 (%2) has no place in the outline: its reference, level, parent, "
                                          "name or file is missing or wrong")
                               .arg(number, quoted(row[dcTexto])),
                           {number, quoted(row[dcTexto])});
        // A place of 0 or more is the index of the parent's row. A shared reference is refused
        // only when a row hangs from it, since PlacesOf would take the first of the sharing rows
        // whichever was meant.
        if (places[r] >= 0) {
            const QStringList &parent = t.slides[places[r]];
            if (sharing.value({parent[dcRef], parent[dcLevel]}) > 1)
                return problem(Kind::SharedParent,
                               QStringLiteral("slide row %1 (%2) names a parent whose reference %3 several rows share")
                                   .arg(number, quoted(row[dcTexto]), parent[dcRef]),
                               {number, quoted(row[dcTexto]), parent[dcRef]});
        }
    }
    const QStringList clipLines = OutlineSection(lines, kTagClips);
    for (qsizetype r = 0; r < clipLines.size(); ++r) {
        const QStringList fields = SplitRecord(clipLines[r]);
        const QString number = QString::number(r + 1);
        // Field 0 is "Ref", so field 1 is the slide. Lines leaves out an item without one, and the
        // row would be gone after a save.
        if (fields.value(1).isEmpty())
            return problem(Kind::ItemWithoutSlide, QStringLiteral("item row %1 names no slide").arg(number), {number});
        // Parse reads up to field kOutlineColumns - 2; filled fields past that would be lost.
        if (!fields.mid(kOutlineColumns - 1).join(QString()).isEmpty())
            return problem(Kind::ItemRowTooLong, QStringLiteral("item row %1 holds more fields than a row has").arg(number),
                           {number});
    }
    return {};
}

LineFault OutlineLineFault(const QStringList &lines)
{
    // The header's numbers, score and match time, as its writer puts them.
    const auto digitsAnd = [](const QString &line, QStringView others) {
        // An empty line passes, as there is no character to object to.
        return std::all_of(line.begin(), line.end(), [others](QChar c) { return c.isDigit() || others.contains(c); });
    };
    // Each test asks for the line first, so a text that ends early is not faulted here for what it
    // lacks.
    if (lines.size() > 0 && !IsNumberText(lines[0]))
        return {0, QStringLiteral("holds no number")};
    if (lines.size() > 6 && !digitsAnd(lines[6], u"- "))
        return {6, QStringLiteral("holds no score")};
    // Compares the line with what the reader would make of it, so an empty time passes and one
    // that would be dropped is a fault.
    if (lines.size() > 7 && lines[7] != MatchTimeLine(lines[7]))
        return {7, QStringLiteral("holds no match time")};
    if (lines.size() > 8 && !IsNumberText(lines[8]))
        return {8, QStringLiteral("holds no number")};
    // Each slide's and item's row with the fields a row has.
    for (const auto &[tag, fields] : {std::pair{kTagSlides, kOutlineColumns + 1}, std::pair{kTagClips, kOutlineColumns}}) {
        // A slide row has one field more than an item row, because an item is written from its
        // second cell.
        const qsizetype at = lines.indexOf(tag, 9);
        if (at < 0)
            continue;
        for (qsizetype i = at + 1; i < lines.size() && !lines.at(i).startsWith(u'#'); ++i)
            if (const int count = WholeFieldCount(lines.at(i)); count != 0 && count != fields)
                return {i, QStringLiteral("holds %1 fields, not %2").arg(count).arg(fields)};
    }
    return {};
}

bool ReadOutlineFile(const QString &path, QStringList *lines, QString *error, OutlineReadFault *fault)
{
    // Read into a local list, so *lines is untouched when the read or one of the checks fails.
    // `error` and `fault` may be null, `lines` may not.
    QStringList read;
    if (!ReadEncryptedRichTextFile(path, &read, error, fault ? &fault->file : nullptr))
        return false;
    // What a report could not keep is refused whole: opened, it would be
    // saved back with less than it holds.
    if (OutlineProblem why = ReportOutlineText::Examine(read); why.kind != OutlineProblem::Kind::None) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why.log);
        // `why` is given away here, so the message above has to be built before.
        if (fault)
            fault->outline = std::move(why);
        return false;
    }
    // An outline as the report holds it, whose lines are not what its
    // format holds where they stand: damaged inside its cipher.
    if (const LineFault wrong = OutlineLineFault(read); wrong.Any()) {
        // The quoted line and the reason go in with one call of arg, so a "%4" inside the quoted
        // line is not taken for a place to fill.
        if (error)
            *error = QStringLiteral("%1: line %2 \"%3\" %4: the file is damaged")
                         .arg(path)
                         .arg(wrong.line + 1)
                         .arg(read.value(wrong.line).left(60), wrong.why);
        if (fault) {
            // Kept counting from 0, unlike the number in the message above.
            fault->file.garbledLine = wrong.line;
            fault->file.garbledText = read.value(wrong.line);
            fault->file.formatLine = true;
        }
        return false;
    }
    *lines = read;
    return true;
}

QString OutlineReadFaultText(const OutlineReadFault &fault)
{
    using Kind = OutlineProblem::Kind;
    // A fault of the file itself goes first: the outline was not examined if the file could not be
    // read, and a garbled line is recorded there too.
    if (fault.file.Any())
        return ReadFaultText(fault.file);
    int number = 0;
    // Each kind has its own text, whose places must agree in number and order with the args
    // Examine gives for that kind.
    switch (fault.outline.kind) {
    case Kind::NotAnOutline: number = 9580; break;
    case Kind::AuthorLineTag: number = 9581; break;
    case Kind::UnknownSection: number = 9582; break;
    case Kind::SectionTwice: number = 9583; break;
    case Kind::TextBeforeSections: number = 9584; break;
    case Kind::UserOptionsLines: number = 9585; break;
    case Kind::SlideRowTooLong: number = 9586; break;
    case Kind::SlideRowWithoutPlace: number = 9587; break;
    case Kind::SharedParent: number = 9588; break;
    case Kind::ItemWithoutSlide: number = 9589; break;
    case Kind::ItemRowTooLong: number = 9590; break;
    case Kind::None: return QString();
    }
    // All at once: a quoted line of the file may hold "%1" itself.
    const QStringList &a = fault.outline.args;
    switch (a.size()) {
    case 0: return LangText[number];
    case 1: return LangText[number].arg(a[0]);
    case 2: return LangText[number].arg(a[0], a[1]);
    default: return LangText[number].arg(a[0], a[1], a[2]);
    }
}

namespace {
// An outline text read back as a report is opened: a text the reports
// window would refuse is never put in place of one it opens.
ReadBackFault OutlineRefusal(const QStringList &read)
{
    ReadBackFault fault;
    if (OutlineProblem why = ReportOutlineText::Examine(read); why.kind != OutlineProblem::Kind::None) {
        // The log is copied before `why` is moved into the fault the translated text is made from.
        fault.log = why.log;
        OutlineReadFault told;
        told.outline = std::move(why);
        fault.refusal = OutlineReadFaultText(told);
    }
    return fault;
}

// Where the values of `back` (read back) part from those of `meant`, by the
// lines of `lines` (meant's own text) they stand on: the texts of the header,
// every cell of the slide and item rows the text keeps (an item's "Num" and
// "Ref" are its place, not restored), the analysed matches and files, and the
// comments. Numbers the reader takes as numbers are the lines' to tell.
ReadBackFault OutlineValuesReadBack(const ReportOutlineText &meant, const QStringList &lines,
                                    const ReportOutlineText &back)
{
    ReadBackFault fault;
    // Notes the first difference and returns true, so the chains of || below stop there and later
    // comparisons cannot overwrite it. Field 0 stands for the whole line.
    const auto differs = [&](qsizetype line, int field, const QString &want, const QString &got) {
        if (want == got)
            return false;
        fault.line = int(line + 1);
        fault.field = field;
        fault.value = want;
        fault.log = QStringLiteral("line %1 \"%2\" would read back as \"%3\"")
                        .arg(line + 1)
                        .arg(want.left(60), got.left(60));
        return true;
    };
    const ReportHeader &h = meant.header, &g = back.header;
    // Subtype, score, match time and kind are not compared here; OutlineLineFault looks at those
    // lines.
    if (differs(1, 0, h.homeTeam, g.homeTeam) || differs(2, 0, h.awayTeam, g.awayTeam)
        || differs(3, 0, h.subject, g.subject) || differs(4, 0, h.competition, g.competition)
        || differs(5, 0, h.matchDate, g.matchDate) || differs(9, 0, h.author, g.author))
        return fault;
    // Rows compared from `firstCell`; the text's fields count from the cell
    // the row's line begins with (`firstWritten`).
    const auto rows = [&](const QString &tag, const QVector<QStringList> &want, const QVector<QStringList> &got,
                          int firstCell, int firstWritten) {
        // Row r stands on line at + 1 + r, which holds because Lines writes one line for each row
        // compared here.
        const qsizetype at = lines.indexOf(tag, 9);
        for (qsizetype r = 0; r < want.size(); ++r)
            for (int c = firstCell; c < kOutlineColumns; ++c)
                if (differs(at + 1 + r, c + 1 - firstWritten, want[r].value(c), got.value(r).value(c)))
                    return true;
        // Every wanted row agreed, yet more came back: the first extra one is reported as a value
        // where nothing was meant.
        return got.size() > want.size() && differs(at + 1 + want.size(), 0, QString(), got[want.size()].join(u';'));
    };
    const auto texts = [&](const QString &tag, const QStringList &want, const QStringList &got) {
        const qsizetype at = lines.indexOf(tag, 9);
        // Runs over the longer list, so a lost line shows as well as an added one. The line
        // reported stays within those meant: with 2 wanted and 3 read back, the third is reported
        // at the second.
        for (qsizetype i = 0; i < qMax(want.size(), got.size()); ++i)
            if (differs(at + 1 + qMin(i, qMax<qsizetype>(want.size() - 1, 0)), 0, want.value(i), got.value(i)))
                return true;
        return false;
    };
    // Left out as in Lines, or the row numbers would no longer match the written lines.
    QVector<QStringList> clips;
    for (const QStringList &row : meant.clips)
        if (!row.value(ccDiapo).isEmpty())
            clips.append(row);
    QStringList files = meant.analysisFiles;
    files.removeAll(QString());
    // Items are compared from cell 2, because Parse makes cells 0 and 1 itself. Their lines begin
    // with cell 1, so cell 2 is reported as field 2.
    if (rows(kTagSlides, meant.slides, back.slides, 0, 0) || rows(kTagClips, clips, back.clips, 2, 1)
        || texts(kTagMatches, meant.matches, back.matches) || texts(kTagAnalysisFiles, files, back.analysisFiles)
        || texts(kTagComments, meant.comments, back.comments))
        return fault;
    return {};
}
} // namespace

WriteResult WriteOutlineFile(const QString &path, const QStringList &lines, QString *error)
{
    // Bare lines have no values to compare with, so this form checks only that the text read back
    // would open.
    return WriteEncryptedRichTextFile(path, lines, OutlineRefusal, error);
}

WriteResult WriteOutlineFile(const QString &path, const ReportOutlineText &outline, QString *error)
{
    const QStringList lines = outline.Lines();
    const auto reader = [&](const QStringList &read) {
        // The order matters: the format of the lines first, then whether the report would be
        // refused, and only then the values, because Parse fills gaps silently and its result
        // means little for a broken text.
        if (ReadBackFault wrong = LinesFollowFormat(read, OutlineLineFault); wrong.Any())
            return wrong;
        if (ReadBackFault refused = OutlineRefusal(read); refused.Any())
            return refused;
        return OutlineValuesReadBack(outline, lines, ReportOutlineText::Parse(read));
    };
    return WriteEncryptedRichTextFile(path, lines, reader, error);
}

namespace {
// The places of rows given by an accessor: "Parent" is looked up in an index
// of the first row of each reference and level, so that the outline is built
// in one pass however many rows it has.
template<typename RowAt>
QVector<int> PlacesOf(int count, RowAt rowAt)
{
    QHash<QPair<QString, QString>, int> firstRow;
    firstRow.reserve(count);
    // Filled from the end, so that the first row of each key is the one kept.
    for (int r = count - 1; r >= 0; --r) {
        const QStringList &cells = rowAt(r);
        // The key is the text of the cells, so a parent given as "01" does not find the reference
        // "1".
        firstRow.insert({cells.value(dcRef), cells.value(dcLevel)}, r);
    }
    // Rows that fail a test below keep this mark, and so do the rows hanging from them.
    QVector<int> places(count, kOutlineNoNode);
    for (int r = 0; r < count; ++r) {
        const QStringList &cells = rowAt(r);
        // A row needs a reference of 0 or more, a file and a text before its level is looked at.
        if (!WholeNumber(cells.value(dcRef)) || cells.value(dcFile).isEmpty() || cells.value(dcTexto).isEmpty())
            continue;
        const QString &level = cells[dcLevel];
        if (level == QLatin1String("0")) {
            places[r] = kOutlineRoot;
        } else if (level == QLatin1String("1") || level == QLatin1String("2")) {
            if (!WholeNumber(cells[dcParent]))
                continue;
            const QString parentLevel = level == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
            // The first row of the parent's reference and level, when it has
            // a node already (rows are placed in their order).
            const int parent = firstRow.value({cells[dcParent], parentLevel}, -1);
            // The parent must stand above its child. Reference 1 on level 0, followed by a level-1
            // row with parent 1, gives the places root and 0; in the other order the child gets
            // none.
            if (parent >= 0 && parent < r && places[parent] != kOutlineNoNode)
                places[r] = parent;
        }
    }
    return places;
}
} // namespace

QVector<int> OutlinePlaces(const QVector<QStringList> &rows)
{
    // The return type is written out so that the lambda hands over the row itself and not a copy.
    return PlacesOf(int(rows.size()), [&rows](int r) -> const QStringList & { return rows[r]; });
}

QVector<int> OutlinePlaces(const TextTable &slides)
{
    return PlacesOf(slides.RowCount(), [&slides](int r) -> const QStringList & { return slides.Row(r); });
}

void FillOutlineTree(RichTreeModel &tree, const TextTable &slides, int kind)
{
    // Nodes are added to whatever the tree holds; it is not emptied here.
    auto number = [](const QString &text, int fallback) { return WholeNumber(text).value_or(fallback); };
    const QVector<int> places = OutlinePlaces(slides);
    // The node made for each row (rows have one node each here).
    QVector<RichTreeNode *> nodeOfRow(slides.RowCount(), nullptr);
    for (int row = 0; row < slides.RowCount(); ++row) {
        const int place = places[row];
        if (place == kOutlineNoNode)
            continue;
        const QStringList &cells = slides.Row(row);
        const bool finished = cells[dcAjustada] == QLatin1String("SI");
        RichTreeNode *node = nullptr;
        if (place == kOutlineRoot) {
            node = tree.AddChild(nullptr, cells[dcTexto]);
            node->SetImageIndex(number(cells[dcImageIndex], 9));
            node->SetSelectedIndex(number(cells[dcSelectedIndex], 9));
            node->SetBold(cells[dcStyleFont] == QLatin1String("fsBold"));
            const int image = node->ImageIndex();
            // Among a playlist's root nodes only those with these four images show whether they
            // are finished; nodes below a root show it in both kinds.
            if (kind == 1 && (image == 21 || image == 22 || image == 5 || image == 6))
                node->SetStateIndex(finished ? 1 : 3);
        } else {
            // The parent's node exists by now, since OutlinePlaces accepts only parents in earlier
            // rows that have a place themselves.
            node = tree.AddChild(nodeOfRow[place], cells[dcTexto]);
            node->SetImageIndex(number(cells[dcImageIndex], 6));
            node->SetSelectedIndex(number(cells[dcSelectedIndex], 6));
            node->SetStateIndex(finished ? 1 : 3);
        }
        // The node keeps its row number, which OutlineRowsInTreeOrder reads back. Inserting or
        // removing table rows makes these numbers stale.
        node->SetData(row);
        nodeOfRow[row] = node;
        // Grey for a hidden row wins over the row's own colour.
        if (cells[dcOculta] == QLatin1String("SI"))
            node->SetFontColor(QColor(0x80, 0x80, 0x80));
        else if (!cells[dcColorFont].isEmpty())
            node->SetFontColor(TextToQColor(cells[dcColorFont], QColor()));
    }
    // Has to follow the loop, as it replaces images and states set there.
    if (kind == 2 && tree.Count() > 0) {
        RichTreeNode *first = tree.GetFirstNode();
        first->SetImageIndex(0);
        first->SetSelectedIndex(0);
        // Every item after the cover carries the presentation's state image.
        for (RichTreeNode *n : tree.Nodes())
            if (n != first)
                n->SetStateIndex(20);
    }
}

QVector<int> OutlineRowsInTreeOrder(const RichTreeModel &tree)
{
    QVector<int> rows;
    // Relies on each node's data being a row number, as FillOutlineTree sets it.
    for (const RichTreeNode *n : tree.Nodes())
        rows.append(int(n->Data()));
    return rows;
}

void KeepTemplateRows(ReportOutlineText &outline)
{
    QVector<QStringList> slides;
    for (const QStringList &row : outline.slides) {
        // The image number decides whether a slide row stays in a template: 0, 6 and 9 do, and a
        // row with an empty image cell goes.
        const QString &image = row.value(dcImageIndex);
        if (image == QLatin1String("0") || image == QLatin1String("6") || image == QLatin1String("9"))
            slides.append(row);
    }
    outline.slides = slides;
    QVector<QStringList> clips;
    for (QStringList row : outline.clips) {
        const QString &kind = row.value(ccTipoObjeto);
        if (kind == QLatin1String("D") || kind == QLatin1String("P")) {
            // Numbered anew from 0, as Parse would do: of the types "V", "D" and "P" the last two
            // stay and become 0 and 1.
            row[ccNum] = QString::number(clips.size());
            clips.append(row);
        }
    }
    outline.clips = clips;
}

std::optional<int> NextOutlineRef(const TextTable &slides)
{
    std::optional<int> largest;
    // Cells that hold no number are passed over. References 1, 7 and 3 give 8; gaps are not
    // filled, so a new row does not take a reference below the largest.
    for (int r = 0; r < slides.RowCount(); ++r)
        if (const auto ref = WholeNumber(slides.Cell(dcRef, r)))
            largest = std::max(largest.value_or(*ref), *ref);
    if (!largest)
        return std::nullopt;
    return *largest + 1;
}

int NextItemNumber(const TextTable &clips)
{
    // Readers number the items by their rows from the cover's 0: counting the
    // cover as 1 would leave every new item one above its number after a reopen.
    std::optional<int> largest;
    for (int r = 0; r < clips.RowCount(); ++r)
        if (const auto num = WholeNumber(clips.Cell(ccNum, r)))
            largest = std::max(largest.value_or(*num), *num);
    // A cover numbered 0 alone gives 1; a table without any number gives 2.
    return largest.value_or(1) + 1;
}

QString MatchFrameRate(const TextTable &matches, int row)
{
    if (row < 0 || row >= matches.RowCount())
        return {};
    // Cell 10 is used only when cell 19 is blank, and the result may still be empty.
    const QString rate = matches.Cell(19, row).trimmed();
    return rate.isEmpty() ? matches.Cell(10, row).trimmed() : rate;
}

QString SlidePathInReport(const QString &folder, const QString &name)
{
    // An empty folder would give a path starting at the root. The name test leaves no room for
    // separators, so the name cannot lead into another folder.
    if (folder.isEmpty() || !IsSlideFileName(name))
        return {};
    const QString path = (folder.endsWith(u'/') ? folder : folder + u'/') + name;
    return LiesInsideFolder(path, folder) ? path : QString();
}

QString SlideFilePathInFolder(const QString &folder, const QString &name)
{
    // IsSlideFileName accepts this name, so it has to be turned away before the path is built.
    return name == QLatin1String("D001.dps") ? QString() : SlidePathInReport(folder, name);
}

OutlineMoves OutlineMovesFor(const RichTreeNode *node)
{
    OutlineMoves moves;
    if (!node)
        return moves;
    const RichTreeModel *tree = node->Owner();
    // The tree's first node stays where it is.
    if (node == tree->GetFirstNode())
        return moves;
    if (node->Level() == 0) {
        // The node at index 1 stands right behind the first node and may not pass it, so its
        // having a previous sibling is not enough to allow the move.
        moves.forward = node->Index() != 1;
        moves.back = node->GetNextSibling() != nullptr;
    } else if (node->Level() == 1) {
        moves.forward = node->GetPrevSibling() != nullptr;
        // Nodes below level 1 match neither branch and are offered no move.
        moves.back = node->GetNextSibling() != nullptr;
    }
    return moves;
}
