#pragma once
// A set of analysis variables as the variables editor holds it, without a
// window: five groups, each with a name, a description and a tree of
// variables, and the variables grid (HyperGrid_Variables: 14 columns, row 0
// the titles). The text of a ".var" file (and of the "#VARIABLES/CATEGORIAS#"
// section of an analysis record) is written from it and read into it here;
// the editor's trees are views over the groups.
#include "platform/FileWrites.h"
#include "platform/TextTable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

struct ReadFault;
struct LineFault;

// Grid columns.
namespace VariableColumn {
enum {
    Ref = 0, Group, Text, AbsoluteIndex, Level, Index, ImageIndex, SecondsBefore, SecondsAfter, Description,
    ShortName, MatchRef, HotKey, Colour, Count
};
}

inline constexpr int kVariableGroups = 5;
inline constexpr int kVariableGridRows = 2000;
inline constexpr int kVariableMaxLevel = 15;
inline const QString kVariablesSectionTag = QStringLiteral("#VARIABLES/CATEGORIAS#");
// The characters that separate the fields of a variable's record (and the
// lines of a description): none of its texts holds them.
inline const QString kVariableSeparators = QStringLiteral(";&#$");
// What a hot key may not be: two of those separators, and other signs.
inline const QString kHotKeySeparators = QStringLiteral("#;");
inline const QString kHotKeyRefused = QStringLiteral(".:/\\*<>|^?¿!¡()-\"");

// A node of a group's tree: a variable with a grid row (Ref > 0), or a bare
// node (a line whose icon was no number).
struct VariableNode {
    QString Text;
    int Ref = 0;           // the variable's number, column 0 of its row; 0 = none
    int Image = -1;        // icon (and selected icon)
    int StateImage = -1;   // = Ref when the variable has a hot key
    bool Bold = false;
    std::vector<VariableNode> Children;
};

struct VariableGroup {
    QString Name;
    QString Description;   // a "$" text field
    std::vector<VariableNode> Roots;
};

class VariableSet
{
public:
    VariableSet();

    std::array<VariableGroup, kVariableGroups> Groups;
    TextTable Grid;

    // Empties the groups and the grid (2000 rows, row 0 the titles, row 1 current).
    void Clear();

    // The file's text: the section tag, then per group its header and one
    // line per node in tree order, with the level, index and sibling index
    // the tree has now.
    QStringList Text() const;

    // Reads the variables section of `lines` (from the first line equal to
    // the tag up to the next line starting with "#") into an emptied set;
    // `matchRef` goes into every row's match column. A child line whose
    // parent level has no node in its own group becomes a top-level node of
    // that group. False when the text has no section to read: no tag, or no
    // group line after it (a text that holds no variables).
    bool Read(const QStringList &lines, int matchRef);
    // True when a group's tree holds a variable (a node with a grid row): a
    // text of group headers alone holds none.
    bool HoldsVariables() const;

    // The grid row of variable `ref` (searched from row 1 up to the first
    // row without a Ref); -1 when none.
    int RowOf(int ref) const;
    // The first row from 1 whose Ref is not a positive number, growing the
    // grid when every row is taken.
    int FreeRow();
    // One above the largest Ref of the grid (1 for an empty grid).
    int NextRef() const;
    // The row that already uses hot key `key` (deleted variables' rows
    // included), other than `exceptRow`; -1 when none. An empty key is free.
    int HotKeyOwner(const QString &key, int exceptRow) const;
};


// The check of a variables text's lines (its section, from its tag to the
// next line that begins with "#") against what the section holds: the five
// groups' lines in their order, each a name and a "$" description, and each
// variable's twelve fields with its place in the tree, its icon, seconds and
// match as numbers and its colour as a colour (DataFiles.h, LineCheck).
LineFault VariablesLineFault(const QStringList &lines);

// Reads a variables file: plain lines when any line holds "#VER#",
// "#TIPO ANALISIS#" or "#VARIABLES/CATEGORIAS#", else the deciphered text.
// When it cannot, *fault says why as the user is told it.
bool ReadVariablesFile(const QString &path, QStringList *lines, QString *error, ReadFault *fault = nullptr);
// Writes the set's text enciphered through the data files' write path.
WriteResult WriteVariablesFile(const QString &path, const VariableSet &set, QString *error);
