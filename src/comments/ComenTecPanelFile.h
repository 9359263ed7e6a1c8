#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/FileWrites.h"

class TextTable;
struct ReadBackFault;
struct LineFault;

// The technical-comments panel file (".ctc"): an RTF document whose plain
// text is the enciphered panel text (see formats/RichText.h and DataFiles.h).
// The panel text, lines from 0:
//   0        the date of the save, "dd/mm/yyyy"
//   1 to 9   empty
//   10       "#CATEGORIAS/SUBCATEGORIAS#", then one category line per node of
//            the category tree, in tree order
//   next     "#COMENTARIOS TECNICOS#", then one comment line per row of the
//            comment table that has a level and a text
//   last two "#OPCIONES USUARIO#" and "#OBSERVACIONES#", always empty
// A category line is six fields, each followed by ";": id; level; parent id
// (empty at level 0); name; colour text; "fsBold" or empty. A comment line is
// the ten columns of the comment table and an eleventh, empty field.
// The format has no escape, so names and texts never hold ";" or a line break
// (CatalogueText makes them so).

namespace ComenTec {

inline const QString kCategoriesTag = QStringLiteral("#CATEGORIAS/SUBCATEGORIAS#");
inline const QString kCommentsTag = QStringLiteral("#COMENTARIOS TECNICOS#");
inline const QString kUserOptionsTag = QStringLiteral("#OPCIONES USUARIO#");
inline const QString kObservationsTag = QStringLiteral("#OBSERVACIONES#");
inline const QString kExtension = QStringLiteral(".ctc");
// Tags are looked for from this line on: the header lines are never tags.
constexpr int kFirstTagLine = 9;

// Columns of the category table HG_Categorias (the first six travel to the file).
enum CategoryColumn {
    CatRef, CatLevel, CatParent, CatText, CatColorFont, CatStyleFont,
    CatImageIndex, CatSelectedIndex, CatStateIndex, kCategoryColumns
};
// Columns of the comment table HG_ComenTec (all ten travel to the file).
enum CommentColumn {
    ComRef, ComLevel, ComParent, ComText, ComColorFont, ComStyleFont,
    ComCategory, ComImageIndex, ComSelectedIndex, ComStateIndex, kCommentColumns
};

inline const QString kBold = QStringLiteral("fsBold");

// Images of ImageList_TVCategorias.
constexpr int kCategoryImage = 0, kCategorySelected = 1;
constexpr int kSubcategoryImage = 7, kSubcategorySelected = 8;
constexpr int kDeepSubcategoryImage = 9, kDeepSubcategorySelected = 10;
constexpr int kRatingImage = 11, kCommentImage = 13;
constexpr int kFirstIcon = 11, kLastIcon = 55;
// State images of the comment tree in insert mode.
constexpr int kStateNotUsed = 4, kStateRatingUsed = 5, kStateUsed = 6;

} // namespace ComenTec

// A name or text on one line: every line break (CR LF, CR, LF, or the
// paragraph and line separators) becomes one blank.
QString CatalogueLine(const QString &text);
// A name or text as the file can carry it: on one line, and ";" goes.
QString CatalogueText(const QString &text);

// One category line of the file.
QString ComenTecCategoryLine(qint64 id, int level, qint64 parentId, const QString &name,
                             const QString &colorText, bool bold);
// One comment line: the row's ten cells and the empty eleventh field.
QString ComenTecCommentLine(const QStringList &row);

// The whole panel text.
QStringList ComposeComenTecPanelText(const QDate &date, const QStringList &categoryLines,
                                     const TextTable &comments);

// Fills a table from the section of the tag (found from line 9 on): the table
// is cleared to one empty row, then each record line up to the next line that
// starts with "#" fills the next row from row 0, field k into column k; blank
// lines are passed over. False, with the table left at one empty row, when
// the tag is missing.
bool ReadComenTecSection(const QStringList &lines, const QString &tag, TextTable &table);

// What a panel's reader makes of a panel text read back: both sections
// found, and each record of theirs read into a row whole (six fields for a
// category, eleven for a comment). Where it would not, with the line.
ReadBackFault ComenTecPanelReadBack(const QStringList &read);

// Reads and writes the panel file (atomically); false with the reason in
// *error when it cannot be read, deciphered or written. A text that would not
// read back whole (ComenTecPanelReadBack, and every line as written) is not
// written: the old file stays.
bool ReadComenTecPanelFile(const QString &path, QStringList *lines, QString *error = nullptr);
// The check of a panel text's lines (DataFiles.h, LineCheck): its date, and
// each record of its two sections with its fields, numbers, colour and style.
LineFault ComenTecLineFault(const QStringList &lines);
WriteResult WriteComenTecPanelFile(const QString &path, const QStringList &lines, QString *error = nullptr);

// Where panels are. usersRoot is DataRoot + "Users" (with or without the
// trailing "/"); every folder returned ends with "/".
QString ComenTecSharedFolder(const QString &usersRoot);
QString ComenTecUserFolder(const QString &usersRoot, const QString &userName);

// Whether a panel may bear the name: its file, the name + ".ctc", is a file
// the folders can hold (a path name that is no hidden file, see
// IsValidPathName, short enough for the file systems), so that the name
// shown is the name of the file made and listed.
bool IsPanelFileName(const QString &name);

// The panel names of the two folders, each once, sorted: files (not folders)
// whose extension is exactly ".ctc", without it. Missing folders give none.
QStringList ListComenTecPanelNames(const QString &sharedFolder, const QString &userFolder);

// The file of a panel chosen by name: the shared folder's when it exists,
// else the user folder's when that exists, else empty.
QString FindComenTecPanel(const QString &sharedFolder, const QString &userFolder, const QString &name);

// Where the open panel is saved: the current path when that file exists; else
// the user folder's file of the name when it exists; else the Users folder's
// when that exists; else the user folder's (a new file).
QString ComenTecSaveTarget(const QString &currentPath, const QString &userFolder,
                           const QString &usersRoot, const QString &name);

// The largest id of column 0 (a cell that is no number counts 0) plus one.
qint64 NextTableId(const TextTable &table);

// A cell read as a whole number; `fallback` when it is none.
qint64 CellNumber(const QString &cell, qint64 fallback = 0);
