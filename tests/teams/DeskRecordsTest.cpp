/*
 * Checks how desk notes and favourites are turned into semicolon-separated lines and read back,
 * and how the left and top of their tiles are kept inside a box. Records written by the Line
 * functions go through the matching Read functions, and the results are compared field by field or
 * as whole lines. Damaged lines are read too: what the first read makes of them has to survive a
 * further write and read unchanged. No desk window is needed, since plain values and strings are
 * enough.
 */
#include "teams/DeskRecords.h"
#include "formats/RecordCodecs.h"

#include <gtest/gtest.h>

TEST(DeskRecords, NotesAndFavouritesReadBackAsWritten)
{
    const NoteRecord notes[] = {
        {"Nota_00001", "$009FFFFF", 8, 25, "07/09/2026", "$primera$segunda$"},
        {"Nota_00002", "clWhite", 28, 85, "01/01/2027", "$"}, // a top scrolled by 40 kept in the content
    };
    for (const NoteRecord &n : notes) {
        const QString line = NoteRecordLine(n);
        const NoteRecord back = ReadNoteRecord(line);
        EXPECT_EQ(back.name, n.name);
        EXPECT_EQ(back.colour, n.colour);
        EXPECT_EQ(back.left, n.left);
        EXPECT_EQ(back.top, n.top);
        EXPECT_EQ(back.date, n.date);
        EXPECT_EQ(back.text, n.text) << line.toStdString();
    }
    // The literal pins the field order. The round trip above would still pass if writer and reader
    // swapped the same two fields.
    EXPECT_EQ(NoteRecordLine(notes[0]), "Nota_00001;$009FFFFF;8;25;07/09/2026;$primera$segunda$;");
    EXPECT_EQ(NoteRecordLine({"Nota_00003", "clRed", 2, 2, "", ""}), "Nota_00003;clRed;2;2;;$;") << "an empty note";

    const FavouriteRecord web{"Favorito_00001", 5, "Club", "Web del club", "https://club.es", 10, 10};
    const QString line = FavouriteRecordLine(web);
    EXPECT_EQ(line, "Favorito_00001;5;Club;Web del club;https://club.es;10;10;Icono;;;");
    const FavouriteRecord back = ReadFavouriteRecord(line);
    EXPECT_EQ(back.kind, 5);
    EXPECT_EQ(back.identifier, "Club");
    EXPECT_EQ(back.description, "Web del club") << "field 4, as written";
    EXPECT_EQ(back.target, "https://club.es") << "field 5, as written";

    // Places that are no numbers.
    EXPECT_EQ(ReadNoteRecord("Nota_00001;clRed;x;;01/01/2027;$;").left, 3);
    EXPECT_EQ(ReadNoteRecord("Nota_00001;clRed;x;;01/01/2027;$;").top, 3);
    EXPECT_EQ(ReadFavouriteRecord("F;6;a;b;c;;?;Icono;;;").left, 10);
    EXPECT_EQ(ReadFavouriteRecord("F;6;a;b;c;;?;Icono;;;").top, 10);
}

TEST(DeskRecords, TilesReadBackInsideTheirBox)
{
    // The right limit is box - tile - 2: 400 - 141 - 2 = 257 and 400 - 81 - 2 = 317. For the
    // narrow box it is 100 - 141 - 2 = -43, and there the left margin of 2 wins.
    const struct { int left, box, tile, note, favourite; } cases[] = {
        {1, 400, 141, 2, 2},       // left 1 becomes 2
        {100, 400, 141, 100, 100},
        {300, 400, 141, 257, 257}, // past the box: pulled back inside
        {256, 400, 81, 256, 256},
        {317, 400, 81, 317, 317},
        {318, 400, 81, 317, 317},
        {50, 100, 141, 2, 2},      // a box narrower than the tile
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NoteLeftInside(c.left, c.box, c.tile), c.note) << c.left << " in " << c.box;
        EXPECT_EQ(FavouriteLeftInside(c.left, c.box, c.tile), c.favourite) << c.left;
    }
    // A top has a lower bound and takes no box height, because the area scrolls downwards.
    EXPECT_EQ(TileTopInside(-5), 2);
    EXPECT_EQ(TileTopInside(40), 40);
    EXPECT_EQ(DeskTileName("Nota_", 7), "Nota_00007");
    EXPECT_EQ(DeskTileName("Favorito_", 12), "Favorito_00012");
}

// Each record as the desk reads it, written back and read again: the same
// tile (its note's text as the desk shows it).
TEST(DeskRecords, EveryRecordReadRoundTrips)
{
    const char *notes[] = {
        "Nota_00001;$009FFFFF;8;25;07/09/2026;$primera$segunda$;",
        "Nota_00002;clWhite;28;85;01/01/2027;$;",
        "Nota_00003;clRed;x;;01/01/2027;$;",     // places that are no numbers
        "Nota_00004;clRed;99999999999;-4;;;",    // a place past int, an empty text
        "Nota_00005",                            // fields missing
        "Nota_00006;clRed;1;2;3;$a$;extra;more;", // fields too many
        "",
    };
    for (const char *line : notes) {
        const NoteRecord first = ReadNoteRecord(QString::fromUtf8(line));
        const NoteRecord again = ReadNoteRecord(NoteRecordLine(first));
        EXPECT_EQ(again.name, first.name) << line;
        EXPECT_EQ(again.colour, first.colour) << line;
        EXPECT_EQ(again.left, first.left) << line;
        EXPECT_EQ(again.top, first.top) << line;
        EXPECT_EQ(again.date, first.date) << line;
        // An empty text is written as "$", so the raw field may change on the first trip. The memo
        // form is what has to stay equal.
        EXPECT_EQ(DollarTextToMemo(again.text), DollarTextToMemo(first.text)) << line;
        EXPECT_EQ(NoteRecordLine(again), NoteRecordLine(first)) << line;
    }
    const char *favourites[] = {
        "Favorito_00001;5;Club;Web del club;https://club.es;10;10;Icono;;;",
        "Favorito_00002;6;Doc;Informe;/home/ana/informe.pdf;-3;4000;Icono;;;",
        "F;6;a;b;c;;?;Icono;;;",
        "F;siete;a",
        "",
    };
    for (const char *line : favourites) {
        const FavouriteRecord first = ReadFavouriteRecord(QString::fromUtf8(line));
        const FavouriteRecord again = ReadFavouriteRecord(FavouriteRecordLine(first));
        // Comparing lines covers each field at once, including the places replaced by the default
        // 10.
        EXPECT_EQ(FavouriteRecordLine(again), FavouriteRecordLine(first)) << line;
        EXPECT_EQ(again.target, first.target) << line;
    }
}
