#pragma once
#include <QString>

// The records of the desk's tiles in the team-season text: notes under
// "#NOTAS#", favourites under "#LINKS#". Window-free.

// A note: "Nota_00001;$009FFFFF;8;25;07/09/2026;$Llamar$Revisar$;"
struct NoteRecord {
    QString name;   // "Nota_" and five digits
    QString colour; // colour text: a constant name or "$" and eight hex digits
    int left = 3;
    int top = 3;    // in the scrolled content: the tile's top plus the scroll position
    QString date;   // "dd/mm/yyyy"
    QString text;   // DollarTextField: "$", each line followed by "$"
};
QString NoteRecordLine(const NoteRecord &note);
// Left and top that are no numbers read as 3.
NoteRecord ReadNoteRecord(const QString &line);

// A favourite: "Fav_00001;5;Club;Web del club;https://club.es;10;10;Icono;;;"
struct FavouriteRecord {
    QString name;   // "Favorito_" and five digits
    int kind = 0;   // 5 web address, 6 document or program
    QString identifier;
    QString description;
    QString target; // the address or the file path
    int left = 10;
    int top = 10;
};
// Written as read: description in field 4, target in field 5, then
// "Icono" and two empty fields.
QString FavouriteRecordLine(const FavouriteRecord &favourite);
// Left and top that are no numbers read as 10; a kind that is none as 0.
FavouriteRecord ReadFavouriteRecord(const QString &line);

// A tile's place read back into a scroll box `boxWidth` wide, for a tile
// `tileWidth` wide: notes at least 2 and at most boxWidth - (tileWidth + 2)
// from the left; favourites at least 2, and pulled back to
// boxWidth - tileWidth - 2 when beyond boxWidth - tileWidth - 3. Tops at
// least 2.
int NoteLeftInside(int left, int boxWidth, int tileWidth);
int FavouriteLeftInside(int left, int boxWidth, int tileWidth);
inline int TileTopInside(int top) { return top < 2 ? 2 : top; }

// "Nota_00007", "Favorito_00012".
QString DeskTileName(const QString &prefix, int number);
