#pragma once
#include "formats/DataFiles.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class RichTreeModel;
class RichTreeNode;
class TextTable;

// The report document without a window: the columns of the two outline
// grids, the outline text (header lines and sections) with its writer and
// reader, the outline file, and the rebuilding of the outline tree from the
// slide grid.

// HG_Diapos: one row per outline node.
enum DiaposColumn {
    dcRef, dcLevel, dcParent, dcTexto, dcColorFont, dcStyleFont, dcImageIndex, dcSelectedIndex, dcStateIndex,
    dcAjustada, dcOculta, dcOtros, dcFile, dcFileTemp, dcFondo, dcFondoTemp, dcMask, dcMaskTemp,
};
// HG_Clips_Diapo: one row per presentation item.
enum ClipsColumn {
    ccNum, ccRef, ccDiapo, ccPathVideo, ccInicio, ccFin, ccFrameRate, ccCaption, ccText, ccInsertada, ccObjectID,
    ccPanelID, ccArchivoLumos, ccTipoObjeto, ccRefHGDiapos, ccFondoTemp, ccMask, ccMaskTemp,
};
constexpr int kOutlineColumns = 18;

// Section tags of the outline text, in their order.
inline const QString kTagSlides = QStringLiteral("#DIAPOSITIVAS#");
inline const QString kTagMatches = QStringLiteral("#MATCH VIDEOS#");
inline const QString kTagAnalysisFiles = QStringLiteral("#LUMOS ANALIZADOS#");
inline const QString kTagClips = QStringLiteral("#CLIPS VIDEO#");
inline const QString kTagUserOptions = QStringLiteral("#OPCIONES USUARIO#");
inline const QString kTagComments = QStringLiteral("#OBSERVACIONES#");

// The values the header lines carry.
struct ReportHeader {
    int subtype = 0;      // line 0
    QString homeTeam;     // 1
    QString awayTeam;     // 2
    QString subject;      // 3 (also the report date field)
    QString competition;  // 4
    QString matchDate;    // 5
    QString homeScore = QStringLiteral("0");
    QString awayScore = QStringLiteral("0"); // 6: home "-" away
    QString matchTime;    // 7: empty in reports saved before it was kept
    int kind = 1;         // 8
    QString author;       // 9
};

// What makes an outline text one a report cannot keep (see
// ReportOutlineText::Problem): which fault, the values its message names
// (line or row numbers, a quoted text, a reference) and the log's English.
struct OutlineProblem {
    enum class Kind {
        None,
        NotAnOutline,
        AuthorLineTag,
        UnknownSection,
        SectionTwice,
        TextBeforeSections,
        UserOptionsLines,
        SlideRowTooLong,
        SlideRowWithoutPlace,
        SharedParent,
        ItemWithoutSlide,
        ItemRowTooLong,
    };
    Kind kind = Kind::None;
    QStringList args;
    QString log;
};

// The whole outline text as values.
struct ReportOutlineText {
    ReportHeader header;
    bool scoreRead = false;          // reading: line 6 held a score
    QVector<QStringList> slides;     // slide-grid rows (18 cells), in tree order
    QStringList matches;             // captions of the analysed-match list
    QStringList analysisFiles;       // analysis-record paths
    QVector<QStringList> clips;      // clip-grid rows (18 cells, "Num" = row index)
    QStringList comments;            // the comment text's lines

    // The outline text: 14 header lines, then the six sections. Clip rows
    // with an empty "Diapo" and empty analysis paths are left out; a comment
    // line that begins with "#" after its leading blanks (if any) is written
    // with one blank more, so that it cannot end the comments section.
    QStringList Lines() const;
    // Reads an outline text, however its sections are ordered or spaced out
    // (a text saved with empty lines among its rows opens the same): sections
    // found by tag from line 9 on, each ending at the next line that begins with
    // "#"; empty lines skipped, but for the comments: their section is the
    // last, so its empty lines are the comments' own and are kept, and the
    // blank written in front of a "#" line is taken off again. Nothing is
    // checked against the disk here.
    static ReportOutlineText Parse(const QStringList &lines);
    // True when the text carries the slides tag where a reader looks for it:
    // a text deciphered with a wrong password never does.
    static bool LooksLikeOutline(const QStringList &lines);
    // Why a report could not keep what the text holds, empty when it can:
    // every line must be read into a place the next save writes back. So the
    // text is refused when it has no slides tag from line 9 on; when the
    // author's line (9) is a section tag (a header a line short) or the
    // header's empty lines (10 up to the first tag) hold text; when a
    // section tag stands twice, a "#" line is no section tag, or the user
    // options' section has lines; when a slide row gets no node of the
    // outline, or its parent's reference is shared by rows of the parent's
    // level; and when an item row names no slide.
    static QString Problem(const QStringList &lines);
    // The same with what is wrong told apart, for the user's message.
    static OutlineProblem Examine(const QStringList &lines);
};

// Where each slide row stands in the outline the loaders build from the
// slide grid: kOutlineRoot for a root node, the row of its parent node, or
// kOutlineNoNode when the row gets no node (see FillOutlineTree).
constexpr int kOutlineRoot = -1, kOutlineNoNode = -2;
QVector<int> OutlinePlaces(const QVector<QStringList> &rows);
QVector<int> OutlinePlaces(const TextTable &slides);

// The author's line (9) of an outline text: an author that is a section
// tag once its leading blanks are passed is written with one blank more in
// front, so that no reader takes it for the section, and read with that
// blank taken off, so that it comes back as it was.
QString OutlineAuthorLine(const QString &author);
QString OutlineAuthor(const QString &line);

// The score line's two values: the text before the first "-" and the text
// after it (the whole line when there is none), each the decimal value of a
// whole number of 0 or more, else "0". No value for an empty line.
std::optional<std::pair<QString, QString>> SplitScoreLine(const QString &line);

// The match time a header's line 7 holds: a time as its editor takes it (at
// most five digits and ":"), else none, as before the line held it.
QString MatchTimeLine(const QString &line);

// The data lines of a section: after the first line from line 9 on that
// equals the tag, up to the next line beginning with "#"; empty lines skipped.
QStringList OutlineSection(const QStringList &lines, const QString &tag);

// A slide file name as a report names them: "D" + four digits + ".dps", or
// the older cover "D001.dps". Any other name in a file is not a slide file.
bool IsSlideFileName(const QString &name);
// The one way a slide name read from an outline becomes a path: the report
// folder + the name when it is a slide name lying inside that folder; empty
// for any other name, which is then a missing slide, never read or written.
QString SlidePathInReport(const QString &folder, const QString &name);

// The outline file: the enciphered outline text as the paragraphs of a
// rich-text document, written atomically. Reading deciphers it (an RTF or a
// plain-text file) and checks that it is an outline; false with the reason
// when it cannot be read, is damaged or was written under another password.
// `fault` tells the user why, worded by OutlineReadFaultText. Writing reads
// the text back as reading does: a text a report could not open again is
// not written (WriteFault::ReadsBackDifferent, the old file kept).
struct OutlineReadFault {
    ReadFault file;
    OutlineProblem outline;
};
// The check of an outline's lines (DataFiles.h, LineCheck): the header's
// numbers, score and match time, and each slide's and item's row with the
// fields a row has.
LineFault OutlineLineFault(const QStringList &lines);
bool ReadOutlineFile(const QString &path, QStringList *lines, QString *error = nullptr,
                     OutlineReadFault *fault = nullptr);
// Why an outline file was not opened, in the chosen language.
QString OutlineReadFaultText(const OutlineReadFault &fault);
WriteResult WriteOutlineFile(const QString &path, const QStringList &lines, QString *error = nullptr);
// The same for an outline given as its values: written as its Lines(), and
// only when the text read back opens and gives back every text and row the
// values hold (a header text, a slide's or an item's cell, a comment line).
WriteResult WriteOutlineFile(const QString &path, const ReportOutlineText &outline, QString *error = nullptr);

// The outline tree from the slide grid, as the loaders rebuild it: a root
// per level-0 row, children found by "Parent" and level, rows without a
// whole "Ref" of 0 or more, a "File" or a "Texto" left out. `kind` is the
// report kind (1 playlist, 2 presentation). The caller brackets the model
// with its own update and selection handling.
void FillOutlineTree(RichTreeModel &tree, const TextTable &slides, int kind);

// The rows of the slide grid in tree order: the data value of each node.
QVector<int> OutlineRowsInTreeOrder(const RichTreeModel &tree);

// A template's outline made fit for a new report: only the cover, visible
// sections and visible slides stay in the slide rows ("Ref" unchanged), and
// only the cover and section/slide rows in the clip rows, renumbered.
void KeepTemplateRows(ReportOutlineText &outline);

// The "Ref" of a new outline row: the largest whole "Ref" + 1; none while no
// row holds one (no report is loaded).
std::optional<int> NextOutlineRef(const TextTable &slides);
// The "Num" of a new item row: the largest "Num" + 1, so that an item appended
// to a report numbered from its cover's 0 has the number its place gives it
// when the report is read again; 2 while no row holds a number at all.
int NextItemNumber(const TextTable &clips);
// The frame rate a new item row copies from a match row of the analysed-match
// table: its column 19, else its column 10 "FrameRate1".
QString MatchFrameRate(const TextTable &matches, int row);
// The path of a slide file an outline row names, for deleting or copying it:
// as SlidePathInReport, but never the older cover "D001.dps".
QString SlideFilePathInFolder(const QString &folder, const QString &name);

// The two move buttons of the outline for the selected node: the cover moves
// neither way, nor does the node right after it forward; a root or level-1
// node moves forward past a preceding sibling and back past a following one;
// a level-2 node stays.
struct OutlineMoves {
    bool forward = false, back = false;
};
OutlineMoves OutlineMovesFor(const RichTreeNode *node);
