// The desk's notes and favourites with a small team-season open: tiles read
// from and written into the team-season text, the drag, the typing filter,
// the exit, and the teams dialog's web address and favourite pages.
#include "TeamsFixture.h"
#include "EncipheredFixtures.h"
#include "TestSupport.h"

#include "app/LanguageTable.h"
#include "app/SettingsFile.h"
#include "formats/DataFiles.h"
#include "formats/Formats.h"
#include "platform/ExternalOpen.h"
#include "shell/Calend.h"
#include "shell/CalendSeason.h"
#include "shell/DeskTiles.h"
#include "teams/DeskRecords.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"
#include "teams/UserOptions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {
const QString kTeam = QStringLiteral("Atletico Sur");
const QString kSeason = QStringLiteral("2026-2027");

// A team-season open on the desk: one note and one web favourite.
struct OpenDesk {
    OpenDesk()
    {
        // Leaving here keeps `ok` false and both desk pointers null, so each test asserts `ok`
        // before it uses them.
        if (!started.ok)
            return;
        place = TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason);
        QDir().mkpath(place.RivalsFolder());
        TeamSeasonText text;
        text.Lines = SmallTeamSeasonText(Program().DataRoot);
        // As at sign-in: the window is on screen when the team-season is read.
        Form2->resize(1280, 860);
        Form2->show();
        Form2->ShowDesk();
        QCoreApplication::processEvents();
        // The load runs only if the save worked, and `ok` needs both. The tiles therefore come
        // from a real file that later saves can overwrite.
        ok = SaveTeamSeasonFile(text, place.FilePath()) && Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason);
        Form2->Desk_Calendario->SeasonOpened("01/08/2026", "30/06/2027", QString(), "https://example.org");
        notes = Form2->Desk_Notas;
        favourites = Form2->Desk_Favoritos;
    }
    ~OpenDesk()
    {
        // Tests install responders that capture their local lists by reference. An empty one here
        // keeps such a reference from being used after the test has ended.
        SetExternalOpenResponder({});
        if (started.ok)
            Form2->hide();
    }
    TeamSeasonText Saved() const
    {
        // The file is read afresh on each call, so the result shows what was really saved and not
        // what the form holds in memory.
        TeamSeasonText saved;
        ReadTeamSeasonFile(place.FilePath(), &saved);
        return saved;
    }
    static QPlainTextEdit *Memo(QFrame *tile)
    {
        // A child's name is its prefix plus the tile's own name, as in "Memo_Nota_00001". If the
        // tile is renamed without its children, findChild returns null.
        return tile->findChild<QPlainTextEdit *>("Memo_" + tile->objectName());
    }
    static QLabel *Image(QFrame *tile) { return tile->findChild<QLabel *>("Image_" + tile->objectName()); }
    // Members are built in this order and destroyed in reverse: the folder is there before
    // `started` is built and is still there while `started` is torn down.
    TempProgramFolder home;
    Started started;
    TeamSeasonPlace place;
    bool ok = false;
    DeskNotes *notes = nullptr;
    DeskFavourites *favourites = nullptr;
};

// Presses on `widget` at `at`, moves the mouse to `to` (in the widget's
// coordinates) and releases there.
void Drag(QWidget *widget, QPoint at, QPoint to)
{
    // The event is delivered synchronously, so its handlers have finished when Drag returns. The
    // global point is worked out at each send: if the move shifts the widget, the release at the
    // same local point has a different global one.
    const auto send = [widget](QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, widget->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &e);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    // The left button is named as the one released, while the set of buttons still held is empty,
    // as Qt reports a real release.
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

QSet<QPair<int, int>> Places(const QList<QFrame *> &tiles)
{
    QSet<QPair<int, int>> places;
    for (const QFrame *t : tiles)
        places.insert({t->x(), t->y()});
    return places;
}
} // namespace

TEST(DeskTiles, TheTeamSeasonsRecordsBecomeTilesAndGoBackAsTheyWere)
{
    OpenDesk desk;
    ASSERT_TRUE(desk.ok);
    ASSERT_EQ(desk.notes->Tiles().size(), 1);
    QFrame *note = desk.notes->Tiles()[0];
    EXPECT_EQ(note->objectName(), "Nota_00001");
    EXPECT_EQ(OpenDesk::Memo(note)->toPlainText(), "Llamar");
    EXPECT_EQ(note->toolTip(), "07/09/2026");
    ASSERT_EQ(desk.favourites->Tiles().size(), 1);
    QFrame *web = desk.favourites->Tiles()[0];
    EXPECT_EQ(web->objectName(), "Favorito_00001") << "renumbered in record order";
    EXPECT_EQ(web->property("Target").toString(), "https://example.org");
    EXPECT_EQ(OpenDesk::Image(web)->toolTip(), "Web del club");

    // Records -> tiles -> records, as a table.
    const QStringList noteRecords = {
        "Nota_00001;clWhite;8;25;07/09/2026;$primera$segunda$;",
        "Nota_00002;$009FFFFF;40;300;08/09/2026;$;",
        "Nota_00003;clRed;60;85;09/09/2026;$con dos$$lineas$;",
    };
    // Reading replaces the tiles that were there. These places fit the box, so the lines must come
    // back character for character, including the "$" of an empty note.
    desk.notes->ReadNotes(noteRecords);
    EXPECT_EQ(desk.notes->NoteRecords(), noteRecords);
    EXPECT_EQ(OpenDesk::Memo(desk.notes->Tile("Nota_00001"))->toPlainText(), "primera\nsegunda");
    const QStringList linkRecords = {
        "Favorito_00001;5;Club;Web del club;www.club.es;10;10;Icono;;;",
        "Favorito_00002;6;Informe;El informe;/tmp/informe.pdf;100;30;Icono;;;",
    };
    desk.favourites->ReadFavourites(linkRecords);
    EXPECT_EQ(desk.favourites->FavouriteRecords(), linkRecords);

    // More than 100 tiles are all kept, and the section is replaced whole.
    QStringList many;
    // Neighbours are one pixel apart and overlap heavily, yet the records must come back equal. A
    // tile whose own place fits the box is not moved to uncover another.
    for (int i = 1; i <= 105; ++i)
        many.append(NoteRecordLine({DeskTileName("Nota_", i), "clYellow", 8, 25 + i, "01/01/2027", "$n$"}));
    desk.notes->ReadNotes(many);
    ASSERT_EQ(desk.notes->Tiles().size(), 105);
    desk.notes->SaveNotesSection();
    EXPECT_EQ(Form_Datos->Memo_Temporal_Equipo.Records(TeamTags::NOTAS), many);
    // Going from 105 records down to 3 shows that saving drops the old section. Merging or
    // overwriting line by line would leave 102 stale notes.
    desk.notes->ReadNotes(many.mid(0, 3));
    desk.notes->SaveNotesSection();
    EXPECT_EQ(Form_Datos->Memo_Temporal_Equipo.Records(TeamTags::NOTAS).size(), 3);
}

TEST(DeskTiles, PlacesAreClampedCascadedAndKeptInTheScrolledArea)
{
    OpenDesk desk;
    ASSERT_TRUE(desk.ok);
    const int panelWidth = Form2->Panel_Notas->width();
    desk.notes->ReadNotes({"Nota_00001;clWhite;1;1;01/01/2027;$;", "Nota_00002;clWhite;5000;x;01/01/2027;$;"});
    const QList<QFrame *> read = desk.notes->Tiles();
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0]->pos(), QPoint(2, 2)) << "left 1 reads as 2";
    // 143 is the tile width of 141 plus the margin of 2, so a left of 5000 ends at the last place
    // that fits.
    EXPECT_EQ(read[1]->pos(), QPoint(panelWidth - 143, 3)) << "pulled back inside; a top that is no number is 3";

    // Notes added in a row: the first at (8, 25), each next one at a free
    // place, covering none of the others.
    desk.notes->ClearNotes();
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(desk.notes->AddButton, Qt::LeftButton);
    const QList<QFrame *> added = desk.notes->Tiles();
    ASSERT_EQ(added.size(), 4);
    EXPECT_EQ(added[0]->pos(), QPoint(8, 25));
    // Each pair is checked once. QRect::intersects needs a shared pixel, so tiles that merely
    // touch edge to edge pass.
    for (int i = 0; i < added.size(); ++i)
        for (int j = i + 1; j < added.size(); ++j)
            EXPECT_FALSE(added[i]->geometry().intersects(added[j]->geometry()))
                << "note " << i + 1 << " at " << added[i]->x() << "," << added[i]->y() << " is under note " << j + 1
                << " at " << added[j]->x() << "," << added[j]->y();
    EXPECT_EQ(added[1]->toolTip(), FormatDate(QDate::currentDate()));
    EXPECT_EQ(desk.notes->NoteColour(added[1]), QColor(0xFF, 0xFF, 0x9F));

    // A note added while the box is scrolled by 40 keeps its place in the
    // scrolled area: its top plus 40.
    desk.notes->ReadNotes({"Nota_00001;clWhite;8;900;01/01/2027;$;"});
    desk.notes->SetScrollPosition(40);
    ASSERT_EQ(desk.notes->ScrollPosition(), 40);
    desk.notes->Btn_AddNotaClick();
    const NoteRecord scrolled = ReadNoteRecord(desk.notes->NoteRecords().last());
    // The new note appears at 25 in the visible part, but its record counts from the top of the
    // content: 25 + 40 = 65. Saving the visible top would move the note up by 40 at the next read.
    EXPECT_EQ(scrolled.top, 25 + 40);

    // A favourite read with a left beyond its box comes back inside.
    const int boxWidth = desk.favourites->ScrollBox->width();
    desk.favourites->ReadFavourites({"Favorito_00001;5;a;b;www.a.es;9999;1;Icono;;;"});
    // The favourite's tile is 81 wide, so the limit is the box width - 81 - 2. The top of 1 is
    // raised to 2.
    EXPECT_EQ(desk.favourites->Tiles()[0]->pos(), QPoint(boxWidth - 81 - 2, 2));
}

// Seven tiles made on a large desk, read at a smaller one and back: no tile
// ever covers another, neither where they were brought inside nor where the
// places kept then take them on the large desk again.
TEST(DeskTiles, TilesReadAtASmallerDeskTakeFreePlaces)
{
    OpenDesk desk;
    ASSERT_TRUE(desk.ok);
    // Notes and favourites differ in how they are added, read and written. Wrapping those calls
    // lets both go through exactly the same steps below.
    const struct {
        const char *name;
        DeskTileBox *box;
        std::function<void()> add;
        std::function<QStringList()> records;
        std::function<void(const QStringList &)> read;
    } kDesks[] = {
        {"notes", desk.notes, [&] { desk.notes->Btn_AddNotaClick(); }, [&] { return desk.notes->NoteRecords(); },
         [&](const QStringList &r) { desk.notes->ReadNotes(r); }},
        {"favourites", desk.favourites, [] { Form2->PutFavourite(false, 5, "Club", "Web", "www.club.es"); },
         [&] { return desk.favourites->FavouriteRecords(); },
         [&](const QStringList &r) { desk.favourites->ReadFavourites(r); }},
    };
    // EXPECT is used instead of ASSERT, so one run reports each overlapping pair with both places.
    const auto noneCovers = [](DeskTileBox *box, const char *when) {
        const QList<QFrame *> tiles = box->Tiles();
        for (int i = 0; i < tiles.size(); ++i) {
            for (int j = i + 1; j < tiles.size(); ++j)
                EXPECT_FALSE(tiles[i]->geometry().intersects(tiles[j]->geometry()))
                    << when << ": " << tiles[i]->objectName().toStdString() << " at " << tiles[i]->x() << ","
                    << tiles[i]->y() << " covers " << tiles[j]->objectName().toStdString() << " at "
                    << tiles[j]->x() << "," << tiles[j]->y();
        }
    };
    for (const auto &d : kDesks) {
        SCOPED_TRACE(d.name);
        Form2->resize(1920, 1080);
        // The layout has to settle before anything is read or added, because tiles are limited by
        // the box's width at that moment.
        QCoreApplication::processEvents();
        // Clears the tile that came with the team-season, so that exactly seven are counted below.
        d.read({});
        for (int i = 0; i < 7; ++i)
            d.add();
        const QStringList large = d.records();
        ASSERT_EQ(large.size(), 7);

        Form2->resize(1366, 768);
        QCoreApplication::processEvents();
        d.read(large);
        ASSERT_EQ(d.box->Tiles().size(), 7);
        noneCovers(d.box, "read at 1366 x 768");
        // These are the places after the move to the narrower box. Tiles pushed in from the right
        // have new places by now, and those must also be free of overlaps when read at the large
        // size.
        const QStringList small = d.records();

        Form2->resize(1920, 1080);
        QCoreApplication::processEvents();
        d.read(small);
        noneCovers(d.box, "read back at 1920 x 1080");
    }
    Form2->resize(1280, 860);
}

TEST(DeskTiles, ANoteDraggedPastTheEdgeIsClampedWithTheMarkerUnderIt)
{
    OpenDesk desk;
    ASSERT_TRUE(desk.ok);
    QFrame *note = desk.notes->Tiles()[0];
    QLabel *image = OpenDesk::Image(note);
    // Dragged by its header far to the right and above the box.
    Drag(image, QPoint(20, 5), QPoint(20 + 3000, 5 - 500));
    EXPECT_EQ(note->x(), desk.notes->MaxTileLeft());
    EXPECT_EQ(note->y(), 2);
    EXPECT_EQ(desk.notes->Marker->y(), note->y() + note->height());
    // Pressing a note to drag it also makes it the current one, which the colour and delete
    // commands then act on.
    EXPECT_EQ(desk.notes->CurrentNoteName, note->objectName());

    // A press below the header moves nothing.
    const QPoint before = note->pos();
    // The press is 5 above the tile's lower edge, outside the header. The long move that follows
    // would be plain to see if the drag had started.
    Drag(image, QPoint(20, note->height() - 5), QPoint(-300, 400));
    EXPECT_EQ(note->pos(), before);

    // Favourites are dragged by the whole tile, and the border turns back.
    QFrame *fav = desk.favourites->Tiles()[0];
    Drag(OpenDesk::Image(fav), QPoint(10, 10), QPoint(-500, 60));
    // The pointer moves 510 left and 50 down. The left is held at 2, and a top of 60 is 50 below a
    // start at 10.
    EXPECT_EQ(fav->pos(), QPoint(2, 60));
    EXPECT_EQ(desk.favourites->Marker->y(), fav->y() + fav->height());
    EXPECT_FALSE(fav->styleSheet().contains("black"));
}

TEST(DeskTiles, TypingKeepsRecordsWholeAndTheExitSavesWhatWasTyped)
{
    OpenDesk desk;
    ASSERT_TRUE(desk.ok);
    QFrame *note = desk.notes->Tiles()[0];
    QPlainTextEdit *memo = OpenDesk::Memo(note);
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    {
        ScriptedMessages told;
        QTest::keyClicks(memo, " al #delegado; & $ya");
        // Four characters are dropped one by one, but the spaces on both sides of "&" were
        // accepted. That is why two spaces stand before "ya".
        EXPECT_EQ(memo->toPlainText(), "Llamar al delegado  ya") << "separators are refused as typed";
        EXPECT_EQ(note->toolTip(), FormatDate(QDate::currentDate())) << "a stale date becomes today";
        // The message is shown from the event loop, not while the key is handled. One box covers
        // the whole run and lists the refused characters in the order typed.
        QCoreApplication::processEvents();
        ASSERT_EQ(told.asked.size(), 1);
        EXPECT_EQ(told.asked[0].text, LangText[9956].arg("# ; & $"));
        // A paste holding any separator is refused whole, unlike typing, where the other
        // characters stay. The next message lists the separators in the order they had in the
        // paste.
        memo->insertPlainText("pegado;con$y#&");
        EXPECT_EQ(memo->toPlainText(), "Llamar al delegado  ya") << "nor pasted";
        memo->insertPlainText("pegado");
        EXPECT_TRUE(memo->toPlainText().endsWith("yapegado"));
        QCoreApplication::processEvents();
        // The count goes from one to two: the refused paste asked once, and the plain "pegado"
        // after it added no box.
        ASSERT_EQ(told.asked.size(), 2);
        EXPECT_EQ(told.asked[1].text, LangText[9956].arg("; $ # &"));
    }

    // Quitting without leaving the panel: the file has the text.
    {
        ScriptedMessages boxes(QMessageBox::Ok);
        Form2->BtnFormMaxClick();
    }
    // The memo still has the focus and no other control was clicked, so the exit itself has to
    // collect the text before it saves.
    ASSERT_TRUE(Form2->ExitConfirmed());
    const QStringList saved = desk.Saved().Records(TeamTags::NOTAS);
    ASSERT_EQ(saved.size(), 1);
    // In the record each line of the memo lies between "$" signs. This memo has one line, so one
    // sign on each side is enough.
    EXPECT_EQ(ReadNoteRecord(saved[0]).text, "$" + memo->toPlainText() + "$");
}

namespace {
// The note's and the favourite's places and the note's text as the file has them.
struct SavedDesk {
    // Takes the first note and the first favourite. If a section is empty, its point stays at (0,
    // 0), which cannot equal a tile's place, since those start at 2.
    explicit SavedDesk(const TeamSeasonText &text)
    {
        const QStringList notes = text.Records(TeamTags::NOTAS), links = text.Records(TeamTags::LINKS);
        if (!notes.isEmpty()) {
            const NoteRecord n = ReadNoteRecord(notes[0]);
            note = QPoint(n.left, n.top);
            noteText = n.text;
        }
        if (!links.isEmpty()) {
            const FavouriteRecord f = ReadFavouriteRecord(links[0]);
            favourite = QPoint(f.left, f.top);
        }
    }
    QPoint note, favourite;
    QString noteText;
};

// A profile whose last team-season is the open one: the sign-in page offers it.
void profileWithThisTeamSeason()
{
    QStringList options;
    // Fills the list first, because the two assignments below index into lines that must already
    // exist.
    ResetUserOptions(options, 1);
    options[UserOptionLine::LastTeam] = kTeam;
    options[UserOptionLine::LastSeason] = kSeason;
    QDir().mkpath(Program().DataRoot + "Users/Analista");
    // ASSERT_TRUE leaves this helper alone, not the test that called it. The failure is recorded
    // and the caller goes on.
    ASSERT_TRUE(WriteEnciphered(UserOptionsPath(Program().DataRoot, "Analista"), options));
}
} // namespace

TEST(DeskTiles, MovesAndTypedLinesReachTheFileAtOnce)
{
    OpenDesk desk;
    ASSERT_TRUE(desk.ok);
    QFrame *note = desk.notes->Tiles()[0];
    QFrame *fav = desk.favourites->Tiles()[0];
    Drag(OpenDesk::Image(note), QPoint(20, 5), QPoint(60, 45));
    // The file is read directly after the release, with no event processing between, so the save
    // has to be part of the drag itself.
    EXPECT_EQ(SavedDesk(desk.Saved()).note, note->pos());
    Drag(OpenDesk::Image(fav), QPoint(10, 10), QPoint(50, 70));
    EXPECT_EQ(SavedDesk(desk.Saved()).favourite, fav->pos());

    // A typed line is in the file once the typing pauses, with no way out taken.
    QPlainTextEdit *memo = OpenDesk::Memo(note);
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, " al delegado");
    // Typing is saved after a pause and not at each key, so a single read at this point could come
    // too early. Each try reads the file again.
    ASSERT_EVENTUALLY_EQ(SavedDesk(desk.Saved()).noteText, QString("$Llamar al delegado$"), 5000);
}

TEST(DeskTiles, SigningInAgainKeepsWhatWasTypedAndMoved)
{
    OpenDesk desk;
    ASSERT_TRUE(desk.ok);
    profileWithThisTeamSeason();
    Form2->WriteSettingsLine(SettingsFile::NewsLine, "1");
    QFrame *note = desk.notes->Tiles()[0];
    Drag(OpenDesk::Image(note), QPoint(20, 5), QPoint(60, 45));
    const QPoint moved = note->pos();
    QPlainTextEdit *memo = OpenDesk::Memo(note);
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    // No wait follows, so the delayed save may still be pending when the sign-in page opens.
    // Loading the file without saving first would bring back the old text.
    QTest::keyClicks(memo, " al delegado");

    // At once, as the user would: the sign-in page, its accept on the same team-season.
    bool accepted = false;
    // Queued before the click because BitBtnIniClick does not return until the page is closed. The
    // page's own event loop runs this, and `accepted` tells the test that the right page was
    // found.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TFormSujetos *>(QApplication::activeModalWidget());
        if (!d || d->LabelMiniPanel_Temporada->text() != kSeason)
            return;
        d->BitBtnAceptarSClick();
        accepted = true;
    });
    Form2->BitBtnIniClick();
    ASSERT_TRUE(accepted);
    ASSERT_EQ(Program().TeamSeasonName, desk.place.teamSeason);
    ASSERT_EQ(desk.notes->Tiles().size(), 1);
    // The tile is looked up again because signing in reads the records anew. The earlier `note`
    // and `memo` pointers may no longer belong to the desk.
    QFrame *again = desk.notes->Tiles()[0];
    EXPECT_EQ(again->pos(), moved);
    EXPECT_EQ(OpenDesk::Memo(again)->toPlainText(), "Llamar al delegado");
    EXPECT_EQ(SavedDesk(desk.Saved()).noteText, "$Llamar al delegado$");
}

TEST(DeskTiles, NotesAreRecolouredAndDeletedAndTheFileFollows)
{
    OpenDesk desk;
    ASSERT_TRUE(desk.ok);
    QFrame *note = desk.notes->Tiles()[0];
    // The menu commands act on the tile named here, not on one passed to them. A press on the note
    // would set the same name.
    desk.notes->CurrentNoteName = note->objectName();
    ScriptedDialogs dialogs;
    dialogs.answers = {ScriptedDialogs::Colour(QColor(0x20, 0x20, 0x80))};
    desk.notes->Color1Click();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].color, QColor(0xFF, 0xFF, 0x9F)) << "starts on the note's colour";
    EXPECT_EQ(desk.notes->NoteColour(note), QColor(0x20, 0x20, 0x80));
    EXPECT_TRUE(OpenDesk::Memo(note)->styleSheet().contains("#ffffff")) << "white text on a dark note";
    // Recolouring counts as a change to the note, so its date becomes today's, as it does after
    // typing.
    EXPECT_EQ(note->toolTip(), FormatDate(QDate::currentDate()));

    desk.notes->EliminarNota1Click();
    EXPECT_TRUE(desk.notes->Tiles().isEmpty());
    EXPECT_TRUE(desk.Saved().Records(TeamTags::NOTAS).isEmpty()) << "deleted and saved at once";
    // Saving the notes replaces their own section alone; the favourite in the same file must still
    // be there.
    EXPECT_EQ(desk.Saved().Records(TeamTags::LINKS).size(), 1);
}

TEST(DeskTiles, FavouritesOpenTheirTargetOnDoubleClick)
{
    OpenDesk desk;
    ASSERT_TRUE(desk.ok);
    QList<QUrl> opened;
    // Nothing on this desktop opens the second club's address.
    SetExternalOpenResponder([&opened](const QUrl &url) {
        opened.append(url);
        return url.host() != "www.nadie.es";
    });
    ScriptedMessages boxes;
    QTemporaryDir dir;
    const QString document = dir.filePath("acta.txt");
    QFile f(document);
    // Opening for writing creates the empty document. It must exist, because a missing one is
    // refused before the responder is asked.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    desk.favourites->ReadFavourites({
        "Favorito_00001;5;Blanco;x; ;10;10;Icono;;;",
        "Favorito_00002;5;Club;x;www.club.es;100;10;Icono;;;",
        "Favorito_00003;6;Acta;x;" + document + ";200;10;Icono;;;",
        "Favorito_00004;6;Perdido;x;" + dir.filePath("no.txt") + ";300;10;Icono;;;",
        "Favorito_00005;5;Nadie;x;www.nadie.es;400;10;Icono;;;",
    });
    for (QFrame *tile : desk.favourites->Tiles())
        QTest::mouseDClick(OpenDesk::Image(tile), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("http://www.club.es"), QUrl::fromLocalFile(document), QUrl("http://www.nadie.es")}))
        << "a blank target and a missing document open nothing";
    // Each favourite that did not open says which and why.
    QStringList said;
    for (const MessageRecord &box : boxes.asked)
        said << box.text;
    // The boxes follow the order of the clicks: the first, fourth and fifth favourites. The last
    // message quotes the completed address, not the stored one.
    EXPECT_EQ(said, (QStringList{LangText[9904], LangText[9903].arg('"' + dir.filePath("no.txt") + '"'),
                                 LangText[9901].arg("\"http://www.nadie.es\"")}));
    boxes.asked.clear();

    desk.favourites->CurrentFavouriteName = "Favorito_00002";
    desk.favourites->Eliminarfavorito1Click();
    // Five tiles less the deleted one leaves four in the file, so the delete saves the whole list
    // as it stands on the desk.
    EXPECT_EQ(desk.Saved().Records(TeamTags::LINKS).size(), 4);
}

// ---------------------------------------------------------------- the teams dialog's address pages

TEST(LinkPages, AddressRulesOfTheWebAndFavouritePages)
{
    OpenDesk desk;
    ASSERT_TRUE(desk.ok);
    Program().SujetosMode = 5;
    TFormSujetos d(Form2);
    d.PrepareFavourite(0, {}, {}, {});
    EXPECT_FALSE(d.BitBtnAceptarS->isEnabled());
    // The picture panel holds the favourite's icon, not a crest.
    const auto pictureCaption = [&d] {
        // The caption is the panel's direct child label without an object name. If there is none
        // the result is empty, and the comparison fails instead of crashing.
        for (QLabel *l : d.MiniPanel_LogoEquipo->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (l->objectName().isEmpty())
                return l->text();
        return QString();
    };
    EXPECT_EQ(pictureCaption(), LangText[9506]);
    EXPECT_EQ(d.Btn_Selec_Link->text(), "↗") << "the web page's button goes to the address";
    // Two blanks leave the button off and three turn it on, so an enabled button does not mean a
    // valid address. That is checked when the page is accepted.
    const struct { QString typed; bool enabled; } addresses[] = {
        {"", false}, {" ", false}, {"  ", false}, {"   ", true}, {"www.club.es", true}, {"https://club.es", true}};
    for (const auto &a : addresses) {
        d.Edit_URL->setText(a.typed);
        EXPECT_EQ(d.BitBtnAceptarS->isEnabled(), a.enabled) << "'" << a.typed.toStdString() << "'";
    }
    // Typed characters by mode: a web address keeps every character its
    // record holds ("%", "&", "(", ...); ";", a separator of the link's
    // record, never: refused with the reason.
    const auto semicolonRefused = [](const ScriptedMessages &told) {
        QCoreApplication::processEvents();
        // Without this check the loop below would pass on an empty list, that is, when no reason
        // was given at all.
        EXPECT_FALSE(told.asked.isEmpty());
        for (const MessageRecord &r : told.asked)
            EXPECT_EQ(r.text, LangText[9956].arg(";"));
    };
    {
        ScriptedMessages told;
        d.Edit_URL->clear();
        QTest::keyClicks(d.Edit_URL, "https://club.example/p%C3%A1gina?a=1&b=(2)!*;");
        EXPECT_EQ(d.Edit_URL->text(), "https://club.example/p%C3%A1gina?a=1&b=(2)!*");
        QTest::keyClicks(d.Edit_Resultado, "Mi;club");
        QTest::keyClicks(d.Edit_LinkDescripcion, "uno;dos");
        EXPECT_EQ(d.Edit_Resultado->text(), "Miclub");
        EXPECT_EQ(d.Edit_LinkDescripcion->text(), "unodos");
        semicolonRefused(told);
    }

    // The kind switch: fields emptied, accept off, the document page.
    d.Btn_EquipoClick();
    EXPECT_EQ(Program().SujetosMode, 6);
    EXPECT_TRUE(d.Edit_URL->text().isEmpty());
    EXPECT_TRUE(d.Edit_Resultado->text().isEmpty());
    EXPECT_TRUE(d.Edit_LinkDescripcion->text().isEmpty());
    EXPECT_FALSE(d.BitBtnAceptarS->isEnabled());
    EXPECT_EQ(d.MiniPanel2_EquipoVisitante->text(), LangText[9623]);
    EXPECT_EQ(d.Btn_Equipo->text(), LangText[9505]);
    EXPECT_EQ(d.Btn_Selec_Link->text(), "…") << "the document page's button picks a file";
    EXPECT_EQ(pictureCaption(), LangText[9506]);
    {
        ScriptedMessages told;
        QTest::keyClicks(d.Edit_URL, "C:\\docs/a;b.pdf");
        // ":", "\", "/" and ";" are dropped, leaving "Cdocsab.pdf". The messages name ";" alone,
        // so the other three are refused without a box.
        EXPECT_EQ(d.Edit_URL->text(), "Cdocsab.pdf") << "a path is picked, not typed";
        semicolonRefused(told);
    }

    // A typed path is refused with the way to pick it.
    {
        ScriptedMessages refused;
        // The address field still holds "Cdocsab.pdf". A description is filled in, and the one
        // message that follows is about the path.
        d.Edit_LinkDescripcion->setText("Acta");
        d.BitBtnAceptarSClick();
        ASSERT_EQ(refused.asked.size(), 1);
        EXPECT_EQ(refused.asked[0].text, LangText[9633] + ' ' + LangText[9905]);
        EXPECT_EQ(d.Edit_URL->placeholderText(), LangText[9630]);
    }
    d.Edit_URL->clear();
    d.Edit_LinkDescripcion->clear();

    // The picker: a 14-character identifier from a long name; a ";" path refused.
    QTemporaryDir dir;
    const QString longName = dir.filePath("informe_del_partido.pdf");
    const QString semicolon = dir.filePath("a;b.pdf");
    // Both files really exist, so when the second is refused, the ";" in its path is the reason
    // and not a missing file.
    for (const QString &p : {longName, semicolon}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ScriptedDialogs dialogs;
    ScriptedMessages boxes;
    // The answers are used in order, one for each click: first the long name, then the path with
    // ";".
    dialogs.answers = {ScriptedDialogs::File(longName), ScriptedDialogs::File(semicolon)};
    d.SelectLinkClick();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].name, "Dlg_Select_Link");
    EXPECT_EQ(d.Edit_URL->text(), longName);
    // The file name is cut to its first 14 characters: "informe_del_" is 12, and "pa" makes 14.
    EXPECT_EQ(d.Edit_Resultado->text(), "informe_del_pa");
    EXPECT_TRUE(d.BitBtnAceptarS->isEnabled());
    d.SelectLinkClick();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[9633]);
    EXPECT_EQ(d.Edit_URL->text(), longName) << "the refused path is not taken";
    // An identifier typed before the document is picked stays.
    d.Edit_Resultado->setText("Mi acta");
    dialogs.answers = {ScriptedDialogs::File(longName)};
    d.SelectLinkClick();
    EXPECT_EQ(d.Edit_Resultado->text(), "Mi acta");

    // Mode 5 opens the typed address, else the club's.
    d.Btn_EquipoClick();
    QList<QUrl> opened;
    SetExternalOpenResponder([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    d.Edit_URL->setText("https://club.es");
    d.SelectLinkClick();
    d.Edit_URL->setText("club");
    Form2->Desk_Calendario->URL_Club->clear();
    d.SelectLinkClick(); // the club has no address either
    Form2->Desk_Calendario->URL_Club->setText("www.atletico.es");
    d.SelectLinkClick();
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://club.es"), QUrl("http://www.atletico.es")}));
}

TEST(LinkPages, FavouritesAndTheWebAddressAreInTheFileAtOnce)
{
    OpenDesk desk;
    ASSERT_TRUE(desk.ok);
    ScriptedMessages boxes;
    // A new web favourite.
    Program().SujetosMode = 5;
    {
        TFormSujetos d(Form2);
        d.PrepareFavourite(0, {}, {}, {});
        d.Edit_Resultado->setText("Liga");
        d.Edit_LinkDescripcion->setText("La liga");
        // This passes the typing stage but is refused on accept with one box. The dialog keeps its
        // fields, so correcting the address is enough for the second try.
        d.Edit_URL->setText("ftp://liga.es");
        d.BitBtnAceptarSClick();
        ASSERT_EQ(boxes.asked.size(), 1) << "no web address";
        d.Edit_URL->setText("https://liga.es");
        d.BitBtnAceptarSClick();
    }
    QStringList links = desk.Saved().Records(TeamTags::LINKS);
    ASSERT_EQ(links.size(), 2);
    FavouriteRecord added = ReadFavouriteRecord(links[1]);
    EXPECT_EQ(added.kind, 5);
    EXPECT_EQ(added.identifier, "Liga");
    EXPECT_EQ(added.description, "La liga");
    EXPECT_EQ(added.target, "https://liga.es");
    // A new tile takes a free place: the first one stays whole in sight.
    const FavouriteRecord first = ReadFavouriteRecord(links[0]);
    // A record holds just the corner of a tile, so the size is needed to tell whether two of them
    // overlap.
    const QSize tile = desk.favourites->TileSize();
    EXPECT_FALSE(QRect(QPoint(added.left, added.top), tile).intersects(QRect(QPoint(first.left, first.top), tile)))
        << added.left << "," << added.top;
    EXPECT_EQ(added.top, 10);

    // Editing the first one as a document: the same tile changes.
    QTemporaryDir dir;
    const QString document = dir.filePath("plan.txt");
    QFile f(document);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Names the tile to be changed. With 1 as its first argument PrepareFavourite edits that one,
    // where 0 starts a new favourite.
    desk.favourites->CurrentFavouriteName = "Favorito_00001";
    Program().SujetosMode = 6;
    {
        TFormSujetos d(Form2);
        d.PrepareFavourite(1, "Club", "Web del club", document);
        EXPECT_EQ(d.FlatPanelSujetos->text(), LangText[2174]);
        // isHidden tells whether the button itself was hidden. The dialog is never shown here, so
        // isVisible would be false for each control and prove nothing.
        EXPECT_TRUE(d.Btn_Equipo->isHidden());
        EXPECT_TRUE(d.BitBtnAceptarS->isEnabled());
        d.Edit_LinkDescripcion->setText("El plan");
        d.BitBtnAceptarSClick();
    }
    links = desk.Saved().Records(TeamTags::LINKS);
    // Still two records: accepting an edit replaces the record in its place and keeps its name,
    // even though the kind goes from web to document.
    ASSERT_EQ(links.size(), 2);
    const FavouriteRecord edited = ReadFavouriteRecord(links[0]);
    EXPECT_EQ(edited.name, "Favorito_00001");
    EXPECT_EQ(edited.description, "El plan");
    EXPECT_EQ(edited.target, document);

    // The team's web address (mode 4): https accepted, the main window follows.
    Program().SujetosMode = 4;
    {
        // The mode has to be set before this line, since the page already shows the club's address
        // once the constructor is done. No Prepare call is made for mode 4.
        TFormSujetos d(Form2);
        EXPECT_EQ(d.Label_Edit_URL->text(), "https://example.org") << "the club's address shown";
        EXPECT_TRUE(d.Edit_URL->isHidden());
        // The field is hidden until the user edits the address, but its text can be set all the
        // same, and accept takes the new address from it.
        d.Edit_URL->setText("https://nuevo.example");
        d.BitBtnAceptarSClick();
    }
    EXPECT_EQ(desk.Saved().Header(TeamTags::WEB), "https://nuevo.example");
    EXPECT_EQ(Form2->Desk_Calendario->URL_Club->text(), "https://nuevo.example");
}
