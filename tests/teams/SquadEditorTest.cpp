// The teams dialog's squad page: the tree and its order, the player's fields,
// photos, and what the accepts write.
#include "TeamsFixture.h"
#include "TestSupport.h"

#include "app/LanguageTable.h"
#include "formats/DataFiles.h"
#include "platform/ClickLabel.h"
#include "platform/ExternalOpen.h"
#include "setup/SetupRules.h"
#include "shell/Calend.h"
#include "teams/RivalTeams.h"
#include "teams/SquadRules.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {
const QString kTeam = QStringLiteral("Atletico Sur");
const QString kSeason = QStringLiteral("2026-2027");
const QString kRival = QStringLiteral("Rival Norte");

// The own team's squad as the file holds it: a row without a sporting name
// between the players, shirt numbers 0 and "00".
const QStringList kSquad = {
    "Juan;9;ESP - España;juan.jpg;Juan;Perez;01/01/2000;1,80;75;DC;ESP;ED;x;$$;",
    ";4;;;Sin;Nombre;;;;;;;x;$;",
    "Luis;0;;;Luis;Gomez;;;;PO;;;x;$;",
    "Pedro;00;;;Pedro;Ruiz;;;;;;;x;$;",
    "Ana;7;;;Ana;Sanz;;;;MC;;MC;x;$;",
};

// Built afresh on each call, because the data root belongs to the running program. Call it only
// once a program has been started.
TeamSeasonPlace place()
{
    return TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason);
}

// Starts from the small sample text and swaps only the DEPORTISTAS records, so the rest of the
// file stays well formed. It then loads the saved file into Form_Datos, which the dialogs opened
// later draw on. A failed ASSERT returns from this helper only; the calling test runs on.
void writeTeamSeason(const QStringList &squad)
{
    QDir().mkpath(place().Folder());
    TeamSeasonText text;
    text.Lines = SmallTeamSeasonText(Program().DataRoot);
    text.ReplaceRecords(TeamTags::DEPORTISTAS, squad);
    ASSERT_TRUE(SaveTeamSeasonFile(text, place().FilePath()));
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
}

// Reads the file from disk rather than the tables in memory, so it proves what an accept wrote.
// Only the text before the first semicolon is kept: "Juan;9;..." gives "Juan", and a record
// without a sporting name gives "".
QStringList savedSquad()
{
    TeamSeasonText saved;
    EXPECT_TRUE(ReadTeamSeasonFile(place().FilePath(), &saved));
    QStringList names;
    for (const QString &record : saved.Records(TeamTags::DEPORTISTAS))
        names << record.section(u';', 0, 0);
    return names;
}

QStringList entries(const TFormSujetos &d)
{
    QStringList texts;
    for (int i = 0; i < d.TreeView_Plantilla->topLevelItemCount(); ++i)
        texts << d.TreeView_Plantilla->topLevelItem(i)->text(0);
    return texts;
}

// Takes the entry's whole text, number included: "[9] Juan", not "Juan". Exactly one entry must
// match, so a text shown twice fails here; the ASSERT also returns before found[0] is read from an
// empty list.
void select(TFormSujetos &d, const QString &text)
{
    const QList<QTreeWidgetItem *> found = d.TreeView_Plantilla->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    d.TreeView_Plantilla->setCurrentItem(found[0]);
}

// The own team's squad page of a shown dialog.
std::unique_ptr<TFormSujetos> ownSquadPage()
{
    // The mode is set before the dialog is constructed. The wait for an active window matters
    // because several tests move the keyboard focus, and Qt gives focus only inside the active
    // window.
    Program().SujetosMode = 2;
    auto d = std::make_unique<TFormSujetos>(Form2);
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
    d->Btn_EquipoPropioClick();
    d->Btn_Menu_Plantilla2Click();
    return d;
}

// Makes the missing folders first. The file's suffix decides the format, and JPEG is lossy, so
// tests that read a colour back compare against a threshold and not the exact value.
void savePicture(const QString &path, Qt::GlobalColor colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(path));
}

// A started program with the own team's squad on disk and loaded.
class SquadEditor : public ::testing::Test
{
protected:
    // The start is checked first because writing the season file needs the program's data root and
    // Form_Datos.
    void SetUp() override
    {
        ASSERT_TRUE(started.ok);
        writeTeamSeason(kSquad);
    }
    // The order of these two members matters: home is constructed before the program starts and
    // destroyed after it has ended.
    TempProgramFolder home;
    Started started;
};
} // namespace

TEST_F(SquadEditor, TreeShowsNamedPlayersAndAcceptWritesTheDraggedOrder)
{
    // Answers Ok to every message, which here confirms the deletion asked for below.
    ScriptedMessages boxes(QMessageBox::Ok);
    {
        auto d = ownSquadPage();
        EXPECT_FALSE(d->PanelDatosSujeto->isHidden());
        EXPECT_EQ(d->Panel_Botones_FormSujetos->property("Tag").toInt(), 2);
        // Numbers "0" and "00" count as no number, so Luis and Pedro appear without brackets. The
        // row without a sporting name gets no entry at all.
        EXPECT_EQ(entries(*d), QStringList({"[9] Juan", "Luis", "Pedro", "[7] Ana"}));
        // Six rows are the title row 0 plus the five records, so a row's index in the table is not
        // the index of its entry in the tree.
        EXPECT_EQ(d->HG_Jug_EquipoActual.RowCount(), 6) << "the unnamed row is copied too";
        EXPECT_EQ(d->Panel_Identificacion->text(), "Juan") << "the first entry shown";
        EXPECT_EQ(d->Panel_Nacionalidad->text(), "ESP");
        EXPECT_EQ(d->Panel_Demarcacion->text(), "DC / ED");
        EXPECT_EQ(d->Panel_Talla->text(), "1,80");

        // Ana dragged onto Juan takes his place; Luis deleted.
        select(*d, "[7] Ana");
        // The dragged player is the current entry, so the selection must come first; the argument
        // is the entry he is dropped on. Ana moves from the last place to the first and the others
        // shift down by one.
        d->TreeView_PlantillaDragDrop(d->TreeView_Plantilla->topLevelItem(0));
        EXPECT_EQ(entries(*d), QStringList({"[7] Ana", "[9] Juan", "Luis", "Pedro"}));
        select(*d, "Luis");
        d->Btn_MenosPlantillaClick();
        // Guards the last() calls below, which must not run on an empty list.
        ASSERT_FALSE(boxes.asked.isEmpty());
        EXPECT_EQ(boxes.asked.last().text, LangText[9641].arg("\"Luis\""));
        EXPECT_EQ(boxes.asked.last().title, LangText[1002]);
        EXPECT_EQ(entries(*d), QStringList({"[7] Ana", "[9] Juan", "Pedro"}));
        d->BitBtnAceptarSClick();
    }
    // In the starting file the unnamed record stood second, after Juan. The accept writes it ahead
    // of the players, who follow in the order of the tree.
    EXPECT_EQ(savedSquad(), QStringList({"", "Ana", "Juan", "Pedro"})) << "the unnamed row stays, first";

    // The order the menu gives is kept as a drag's is (the file holds the
    // order the page showed); a drop beside the entries does nothing.
    {
        // A new dialog, opened after the first is destroyed, so the order it shows comes from what
        // the accept left behind. One step up takes Pedro from third to second, past Juan.
        auto d = ownSquadPage();
        select(*d, "Pedro");
        d->AdelantarJugador1Click();
        EXPECT_EQ(entries(*d), QStringList({"[7] Ana", "Pedro", "[9] Juan"}));
        d->TreeView_PlantillaDragDrop(nullptr);
        EXPECT_EQ(entries(*d), QStringList({"[7] Ana", "Pedro", "[9] Juan"}));
        d->BitBtnAceptarSClick();
    }
    EXPECT_EQ(savedSquad(), QStringList({"", "Ana", "Pedro", "Juan"}));
}

// OK while the team-season file cannot be written: the message names the
// file, the dialog and the edits stay, and the next OK writes them.
TEST_F(SquadEditor, AnAcceptThatCannotWriteNamesTheFileAndKeepsTheEdits)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    const QString file = place().FilePath(), aside = file + ".aside";
    auto d = ownSquadPage();
    select(*d, "Luis");
    d->Btn_MenosPlantillaClick();
    // The real file is moved away and a folder is made under its name. Opening that path for
    // writing then fails on any platform, without relying on file permissions.
    ASSERT_TRUE(QFile::rename(file, aside));
    ASSERT_TRUE(QDir().mkpath(file));
    // Drops the question asked by the deletion, so the count of one below covers the accept alone.
    boxes.asked.clear();
    d->BitBtnAceptarSClick();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_TRUE(boxes.asked[0].text.contains(QDir::toNativeSeparators(file))) << boxes.asked[0].text.toStdString();
    EXPECT_TRUE(d->isVisible());
    // Luis is still gone from the tree: the failed accept neither reloaded the squad nor undid the
    // deletion.
    EXPECT_EQ(entries(*d), QStringList({"[9] Juan", "Pedro", "[7] Ana"}));

    // The folder must go before the file can take its name back. The second accept then writes
    // from the same dialog, with no edit repeated.
    ASSERT_TRUE(QDir(file).removeRecursively());
    ASSERT_TRUE(QFile::rename(aside, file));
    d->BitBtnAceptarSClick();
    EXPECT_EQ(savedSquad(), QStringList({"", "Juan", "Pedro", "Ana"}));
}

TEST_F(SquadEditor, OrderMenuEnablingAndMoves)
{
    auto d = ownSquadPage();
    // Runs the handler that prepares the menu, then packs its result into four digits: up visible,
    // up enabled, down visible, down enabled. "1011" therefore means both are shown but only down
    // can be used.
    const auto state = [&] {
        d->PopupMenu_TreeViewEquipoPopup();
        return QString("%1%2%3%4")
            .arg(d->AdelantarJugador1->isVisible())
            .arg(d->AdelantarJugador1->isEnabled())
            .arg(d->RetrasarJugador1->isVisible())
            .arg(d->RetrasarJugador1->isEnabled());
    };
    select(*d, "[9] Juan");
    EXPECT_EQ(state(), "1011") << "first: only down";
    select(*d, "Pedro");
    // Pedro is third of four here, so this checks the step into the very last place, where an
    // off-by-one in the bounds would show.
    d->RetrasarJugador1Click();
    EXPECT_EQ(entries(*d), QStringList({"[9] Juan", "Luis", "[7] Ana", "Pedro"})) << "second-to-last swaps with last";
    EXPECT_EQ(state(), "1110") << "last: only up";
    select(*d, "Luis");
    d->RetrasarJugador1Click();
    EXPECT_EQ(entries(*d), QStringList({"[9] Juan", "[7] Ana", "Luis", "Pedro"}));
    // The moved player stays the current one, so repeated moves keep acting on him.
    EXPECT_EQ(d->TreeView_Plantilla->currentItem()->text(0), "Luis");
    // A move alone marks the team as modified, with no field edited. Row 1 is the own team; rivals
    // come from row 2 on.
    EXPECT_EQ(d->HG_Equipos.Cell(TableStore::TeamModified, 1), "SI") << "the order shown is the order kept";
    // Needed from here on because each deletion asks for confirmation.
    ScriptedMessages boxes(QMessageBox::Ok);
    for (const QString &name : {"[9] Juan", "[7] Ana", "Luis"}) {
        select(*d, name);
        d->Btn_MenosPlantillaClick();
    }
    // Only Pedro is left. He is first and last at once, so both actions stay visible but neither
    // can be used.
    EXPECT_EQ(state(), "1010") << "one entry: both disabled";
    select(*d, "Pedro");
    d->Btn_MenosPlantillaClick();
    EXPECT_EQ(state(), "0000") << "no entry: both hidden";
    EXPECT_FALSE(d->Panel_Identificacion->isEnabled()) << "nothing to edit without a player";
    EXPECT_FALSE(d->MemoObservaciones->isEnabled());
}

TEST(SquadRules, EntryTextsPositionsAndMeasures)
{
    // Brackets appear only for a number above zero. The text is kept as typed, so "07" gives "[07]
    // Eva", while "0", "00", an empty number and "x" leave the bare name.
    const struct { const char *number, *name, *entry; } entriesTable[] = {
        {"9", "Juan", "[9] Juan"}, {"0", "Luis", "Luis"}, {"00", "Pedro", "Pedro"}, {"", "Ana", "Ana"},
        {"07", "Eva", "[07] Eva"}, {"x", "Leo", "Leo"},
    };
    for (const auto &c : entriesTable)
        EXPECT_EQ(SquadEntryText(c.number, c.name), c.entry) << c.number;

    // Only commas at the ends go. The one inside "1,80" is the decimal sign and must stay.
    const struct { const char *typed, *shown; } measures[] = {{",75", "75"}, {"1,", "1"}, {",", ""}, {"1,80", "1,80"}};
    for (const auto &c : measures)
        EXPECT_EQ(TrimMeasureCommas(c.typed), c.shown) << c.typed;

    // The day is passed in, so the results don't depend on the clock. Someone born on 29 February
    // is still 25 on 28 February 2026 and turns 26 on 1 March. A birth date in the future gives no
    // hint, and neither does one that would make the player 126.
    const struct { const char *birth; QDate today; const char *hint; } ages[] = {
        {"29/02/2000", QDate(2026, 2, 28), "25 años"}, {"29/02/2000", QDate(2026, 3, 1), "26 años"},
        {"01/01/2030", QDate(2026, 3, 1), ""},         {"15/01/1900", QDate(2026, 3, 1), ""},
    };
    for (const auto &c : ages)
        EXPECT_EQ(AgeHint(c.birth, "años", c.today), QString::fromUtf8(c.hint)) << c.birth;

    // Two equal positions are shown once, and the slash appears only between two different ones.
    const struct { const char *first, *second, *caption; } positions[] = {
        {"MC", "MC", "MC"}, {"DC", "", "DC"}, {"", "ED", "ED"}, {"DC", "ED", "DC / ED"}, {"", "", ""}};
    for (const auto &c : positions)
        EXPECT_EQ(PlayerPositionsText(c.first, c.second), c.caption) << c.first << "/" << c.second;

    // Positions are gathered from columns 10 and 12 of both tables. "DC" occurs twice but is
    // listed once, "mc" keeps its lower case, and the title in row 0 is left out.
    TextTable a(15, 3), b(15, 2);
    a.SetCell(10, 0, "Titles"); // row 0 is never a player
    a.SetCell(10, 1, "mc");
    a.SetCell(12, 1, "DC");
    a.SetCell(10, 2, "DC");
    b.SetCell(12, 1, "ED");
    EXPECT_EQ(SquadPositions(a, b), QStringList({"DC", "ED", "mc"}));
}

TEST(SquadRules, PhotoNamesKeptAndFreed)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    savePicture(folder + "foto.jpg", Qt::red);
    savePicture(folder + "foto_1.jpg", Qt::red);
    savePicture(dir.path() + "/otra/foto.jpg", Qt::blue);
    // Stands in for the question whether some player's record names this file. The answer decides
    // between replacing a file and finding a free name.
    const auto namedFoto = [](const QString &name) { return name == "foto.jpg"; };
    const auto nobody = [](const QString &) { return false; };
    // foto.jpg is in use, so a number is added. foto_1.jpg is skipped because it exists on disk,
    // although no record names it, which leaves foto_2.jpg.
    EXPECT_EQ(PhotoCopyName(dir.path() + "/otra/foto.jpg", folder, namedFoto), "foto_2.jpg");
    EXPECT_EQ(PhotoCopyName(dir.path() + "/otra/foto.jpg", folder, nobody), "foto.jpg") << "nobody's: replaced";
    EXPECT_EQ(PhotoCopyName(folder + "foto.jpg", folder, namedFoto), "foto.jpg") << "the file itself";

    // An empty photo name among the other players doesn't count as a use, and a crest with another
    // file name doesn't protect the photo.
    EXPECT_TRUE(PhotoMayBeDeleted("foto.jpg", {"otra.jpg", ""}, "/x/crest.png"));
    // The other player's entry has a leading space and still counts as the same file, so names are
    // compared trimmed.
    EXPECT_FALSE(PhotoMayBeDeleted("foto.jpg", {"otra.jpg", " foto.jpg"}, ""));
    // The crest is given as a full path but the photo as a bare name; the match is on the file
    // name.
    EXPECT_FALSE(PhotoMayBeDeleted("foto.jpg", {}, "/data/Teams/A [1]/foto.jpg"));
    EXPECT_FALSE(PhotoMayBeDeleted("", {}, ""));
}

TEST_F(SquadEditor, FieldsKeepWhatTheRecordTakesAndWriteTheRow)
{
    auto d = ownSquadPage();
    select(*d, "[9] Juan");
    const int row = d->HG_Jug_EquipoActual.CurrentRow();
    ASSERT_EQ(d->HG_Jug_EquipoActual.Cell(1, row), "Juan");
    // One step of the table: the widget's object name, how the text enters, the text itself, what
    // the field then shows, and the column and value expected in the record. The steps run in
    // order on one player, so a refused paste must leave the result of an earlier step, such as
    // "Jose" after "Pe;pe".
    struct Case {
        const char *field;
        bool pasted;
        const char *entered;
        const char *kept;
        int column;
        const char *stored;
    } cases[] = {
        // Typed, a refused key goes; pasted, a text with a separator of the
        // record is refused whole (the field keeps what it showed); the
        // field's own shape leaves other characters out either way.
        {"Edit_Jug_Seleccionado", false, "J:u/a*n;[", "Juan", 1, "Juan"},
        {"Edit_Jug_Seleccionado", true, "Jo:se?", "Jose", 1, "Jose"},
        {"Edit_Jug_Seleccionado", true, "Pe;pe", "Jose", 1, "Jose"},
        {"EditDorsal", false, "1a2", "12", 2, "12"},
        {"EditNombre", false, "Ju;an", "Juan", 5, "Juan"},
        {"EditApellidos", true, "Perez", "Perez", 6, "Perez"},
        {"EditApellidos", true, "Pe;rez", "Perez", 6, "Perez"},
        {"EditEdad", false, "29/02-2000x", "29/022000", 7, "29/022000"},
        {"EditAltura", false, ",75", ",75", 8, ",75"},
        {"EditPeso", false, "7,5,5", "7,55", 9, "7,55"},
        {"FCB_Demarcacion", false, "D;C", "DC", 10, "DC"},
        {"FCB_Demarcacion2", true, "ED", "ED", 12, "ED"},
        {"FCB_Demarcacion2", true, "E;D", "ED", 12, "ED"},
        {"MemoObservaciones", false, "a;b&c#d$e", "abcde", 14, "$abcde$"},
        {"MemoObservaciones", true, "x;y$", "abcde", 14, "$abcde$"},
    };
    for (const Case &c : cases) {
        // Found by object name, so renaming a widget breaks the table at run time and not at
        // compile time.
        QWidget *field = d->findChild<QWidget *>(c.field);
        ASSERT_TRUE(field) << c.field;
        // A combo box is driven through its inner line edit and the notes through a plain text
        // edit. Exactly one of edit and memo is non-null from here on.
        auto *combo = qobject_cast<QComboBox *>(field);
        auto *memo = qobject_cast<QPlainTextEdit *>(field);
        auto *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(field);
        // An editor may be hidden behind its caption, and a hidden widget can't take the focus.
        field->show();
        field->setFocus();
        if (memo)
            memo->selectAll();
        else
            edit->selectAll();
        // The two ways in are tested apart because they are filtered apart: "Pe;pe" pasted changes
        // nothing, while the same kind of separator typed loses only that key, as "Ju;an" gives
        // "Juan".
        if (c.pasted) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.entered));
            memo ? memo->paste() : edit->paste();
        } else {
            QTest::keyClicks(memo ? static_cast<QWidget *>(memo) : edit, QString::fromUtf8(c.entered));
        }
        EXPECT_EQ(memo ? memo->toPlainText() : edit->text(), QString::fromUtf8(c.kept)) << c.field << c.entered;
        // The cell is checked straight after the input, before the field loses focus, so the
        // record has to follow every change. Notes are stored between dollar signs, which is why a
        // typed one is dropped.
        EXPECT_EQ(d->HG_Jug_EquipoActual.Cell(c.column, row), QString::fromUtf8(c.stored)) << c.field << c.entered;
    }
    EXPECT_EQ(d->TreeView_Plantilla->currentItem()->text(0), "[12] Jose") << "the entry follows name and number";
    EXPECT_EQ(d->HG_Equipos.Cell(TableStore::TeamModified, 1), "SI");

    // Leaving: the height's caption loses its commas, the cell keeps them;
    // the positions caption joins both.
    d->EditAltura->setFocus();
    // Moving the focus to the tree is what leaves the field and makes its caption refresh and its
    // editor hide.
    d->TreeView_Plantilla->setFocus();
    EXPECT_EQ(d->Panel_Talla->text(), "75");
    EXPECT_TRUE(d->EditAltura->isHidden());
    // The trimming is for display only; the record still holds ",75".
    EXPECT_EQ(d->HG_Jug_EquipoActual.Cell(8, row), ",75");
    d->FCB_Demarcacion->setFocus();
    d->TreeView_Plantilla->setFocus();
    EXPECT_EQ(d->Panel_Demarcacion->text(), "DC / ED");
    EXPECT_TRUE(d->FCB_Demarcacion->isHidden());
    // A click on the height opens the stored text; a lone comma shows nothing.
    QTest::mouseClick(d->Panel_Talla, Qt::LeftButton);
    EXPECT_EQ(d->EditAltura->text(), ",75");
    d->EditAltura->selectAll();
    QTest::keyClicks(d->EditAltura, ",");
    d->TreeView_Plantilla->setFocus();
    EXPECT_EQ(d->Panel_Talla->text(), "");
    // With nothing in the caption there would be nothing to show in the editor's place, so it
    // stays open.
    EXPECT_FALSE(d->EditAltura->isHidden()) << "an empty caption keeps its editor";
    // Birth date: the age hint.
    d->EditEdad->show();
    d->EditEdad->setFocus();
    d->EditEdad->selectAll();
    QTest::keyClicks(d->EditEdad, "01/01/2000");
    // Computed at run time, because the expected age changes every year.
    const int age = AgeFromBirthDate("01/01/2000");
    EXPECT_EQ(d->Panel_Nacimiento->toolTip(), QString::number(age) + " " + LangText[2023]);
}

TEST_F(SquadEditor, NewPlayersAndRepeatedNames)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    auto d = ownSquadPage();
    const struct { const char *name; bool repeated; } cases[] = {
        {"Luis", true},  // Luis shows without a number: the same text
        {"Juan", false}, // Juan shows as "[9] Juan"
    };
    for (const auto &c : cases) {
        // Cleared in each round, so that an earlier warning isn't taken for this player's.
        boxes.asked.clear();
        d->Btn_MasPlantillaClick();
        EXPECT_EQ(d->TreeView_Plantilla->currentItem()->text(0), LangText[2116]);
        ASSERT_TRUE(d->Edit_Jug_Seleccionado->hasFocus());
        // The provisional name is selected whole, so the first key typed replaces it.
        EXPECT_EQ(d->Edit_Jug_Seleccionado->selectedText(), LangText[2116]);
        const int row = d->HG_Jug_EquipoActual.CurrentRow();
        EXPECT_EQ(d->HG_Jug_EquipoActual.Cell(13, row), kTeam);
        QTest::keyClicks(d->Edit_Jug_Seleccionado, c.name);
        // The check for a repeated name runs on leaving the field. It compares entry texts, number
        // included: a new "Juan" differs from "[9] Juan", but a new "Luis" equals the existing
        // one.
        d->TreeView_Plantilla->setFocus();
        EXPECT_EQ(!boxes.asked.isEmpty(), c.repeated) << c.name;
        if (c.repeated) {
            EXPECT_EQ(boxes.asked[0].title, LangText[9640]);
            EXPECT_EQ(boxes.asked[0].text, LangText[9639].arg("\"Luis\""));
        }
        EXPECT_EQ(d->HG_Jug_EquipoActual.Cell(1, row), c.name) << "the name stays in the record";
    }
    d->BitBtnAceptarSClick();
    // The warning doesn't block anything: both new players are written, after the existing ones
    // and in the order they were added.
    EXPECT_EQ(savedSquad(), QStringList({"", "Juan", "Luis", "Pedro", "Ana", "Luis", "Juan"}));
}

// An empty squad has no player to edit: its fields take nothing and look
// it (greyed, not the white of a field that takes typing); the first player
// added opens them, white, and what is typed lands in his row.
TEST(SquadEditorEmpty, FieldsWithoutAPlayerLookAsTheyAre)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    // Written here and not through the fixture, whose squad has players.
    writeTeamSeason({});
    auto d = ownSquadPage();
    ASSERT_EQ(d->TreeView_Plantilla->topLevelItemCount(), 0);
    // Paints the whole dialog into an image and reads one pixel four in from the field's right
    // edge, at half its height. That tests the colour on screen, which a style sheet could make
    // differ from the palette.
    const auto fillOf = [&](QWidget *field) {
        // Inside the frame, right of any text.
        const QPoint at = field->mapTo(d.get(), QPoint(field->width() - 4, field->height() / 2));
        return d->grab().toImage().pixelColor(at).name();
    };
    // With no player it is the captions that are visible, plus the notes. Once a player without
    // data is added, the editors take their place, so the second loop looks at those.
    QWidget *const fields[] = {d->Panel_Identificacion, d->Panel_Dorsal,   d->Panel_Nombre, d->Panel_Apellidos,
                               d->Panel_Nacimiento,     d->Panel_Talla,    d->Panel_Peso,   d->Panel_Demarcacion,
                               d->Panel_Nacionalidad,   d->MemoObservaciones};
    for (QWidget *field : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_FALSE(field->isEnabled());
        EXPECT_NE(fillOf(field), "#ffffff") << "looks as if it took typing";
    }
    d->Btn_MasPlantillaClick();
    for (QWidget *field : {static_cast<QWidget *>(d->EditNombre), static_cast<QWidget *>(d->EditApellidos),
                           static_cast<QWidget *>(d->MemoObservaciones)}) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_TRUE(field->isVisible() && field->isEnabled());
        EXPECT_EQ(fillOf(field), "#ffffff");
    }
    QTest::mouseClick(d->EditNombre, Qt::LeftButton);
    QTest::keyClicks(d->EditNombre, "Jorge");
    EXPECT_EQ(d->HG_Jug_EquipoActual.Cell(5, d->HG_Jug_EquipoActual.CurrentRow()), "Jorge");
}

TEST_F(SquadEditor, PhotosCopiedUnderFreeNamesAndDeletedOnlyWhenNobodyNamesThem)
{
    // The rival's folder made, the team-season read again to register it.
    QDir().mkpath(place().RivalFolder(kRival));
    // The tables are emptied first so that the load starts clean and picks up the folder just
    // made.
    Form_Datos->ClearTablesForSignIn();
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    ASSERT_TRUE(Form_Datos->LoadRivalTeamFile(kRival));
    const QString rivalFolder = place().RivalFolder(kRival);
    for (const char *file : {"uno.jpg", "comun.jpg", "escudo.png"})
        savePicture(rivalFolder + file, Qt::green);
    const int rivalRow = Form_Datos->HG_Equipos.FindRow(TableStore::TeamName, kRival);
    ASSERT_GE(rivalRow, 2);
    // Makes escudo.png the team's crest as well as Cuatro's photo, the case where no other player
    // uses the file but it must survive.
    Form_Datos->HG_Equipos.SetCell(TableStore::TeamCrest, rivalRow, rivalFolder + "escudo.png");
    const struct { const char *name, *photo; } rivals[] = {
        {"Uno", "uno.jpg"}, {"Dos", "comun.jpg"}, {"Tres", "comun.jpg"}, {"Cuatro", "escudo.png"}};
    for (const auto &p : rivals) {
        TextTable &players = Form_Datos->HG_Jugadores;
        // The new row's index doubles as the value of column 0. Column 13 ties the player to his
        // team, and column 4 holds only the file name, looked up in that team's folder.
        const int r = players.AppendRow();
        QStringList cells(15);
        cells[0] = QString::number(r);
        cells[1] = p.name;
        cells[4] = p.photo;
        cells[13] = kRival;
        players.SetRow(r, cells);
    }
    ScriptedMessages boxes(QMessageBox::Ok);
    ScriptedDialogs dialogs;
    {
        Program().SujetosMode = 3;
        TFormSujetos d(Form2);
        d.show();
        d.Btn_EquiposRivalesClick();
        // value(0) gives a null pointer if the rival isn't listed, so the test fails at the
        // entries check below instead of reading past the list.
        d.TreeView_Competic->setCurrentItem(d.TreeView_Competic->findItems(kRival, Qt::MatchExactly).value(0));
        d.Btn_Menu_Plantilla2Click();
        ASSERT_EQ(entries(d), QStringList({"Uno", "Dos", "Tres", "Cuatro"}));
        EXPECT_EQ(d.ImageFotoSujeto->toolTip(), "uno.jpg") << "read from the rival's folder";
        // Dos goes while Tres still names comun.jpg, so that file has a remaining user at the
        // moment of the deletion.
        for (const char *name : {"Uno", "Dos", "Cuatro"}) {
            select(d, name);
            d.Btn_MenosPlantillaClick();
        }
        // Checked before the accept: the photo is removed as soon as the player is deleted.
        EXPECT_FALSE(QFileInfo::exists(rivalFolder + "uno.jpg")) << "nobody else's: deleted";
        EXPECT_TRUE(QFileInfo::exists(rivalFolder + "comun.jpg")) << "Tres still shows it";
        EXPECT_TRUE(QFileInfo::exists(rivalFolder + "escudo.png")) << "the crest";
        d.BitBtnAceptarSClick();
    }
    // A separate store, filled from disk, so rows left in Form_Datos can't hide a failed write.
    // The rival is registered before its file is loaded into it.
    TableStore store;
    RegisterRivalTeams(store.HG_Equipos, place().RivalsFolder(), kTeam);
    ASSERT_TRUE(LoadRivalTeamFile(kRival, store, place()));
    QStringList names;
    for (int r = 0; r < store.HG_Jugadores.RowCount(); ++r)
        if (store.HG_Jugadores.Cell(13, r) == kRival)
            names << store.HG_Jugadores.Cell(1, r);
    EXPECT_EQ(names, QStringList({"Tres"}));

    // Own team: a second, different "juan.jpg" is copied beside the first.
    savePicture(place().Folder() + "juan.jpg", Qt::red);
    // Same file name but another colour, so the pixels below tell which picture ended up under
    // which name.
    savePicture(home.File("otra/juan.jpg"), Qt::blue);
    auto d = ownSquadPage();
    select(*d, "Pedro");
    const int pedro = d->HG_Jug_EquipoActual.CurrentRow();
    // Queues the answer for the next file dialog; it has to be set before the click that opens it.
    dialogs.answers = {ScriptedDialogs::File(home.File("otra/juan.jpg"))};
    d->ImageFotoSujetoClick();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].name, "OpenPictureDialogSuj");
    EXPECT_EQ(d->HG_Jug_EquipoActual.Cell(4, pedro), "juan_1.jpg");
    EXPECT_EQ(d->ImageFotoSujeto->toolTip(), "juan_1.jpg");
    EXPECT_GT(QImage(place().Folder() + "juan.jpg").pixelColor(0, 0).red(), 200) << "the first one untouched";
    EXPECT_GT(QImage(place().Folder() + "juan_1.jpg").pixelColor(0, 0).blue(), 200);
    // A file that is no picture: text 1049, the record unchanged.
    QFile broken(home.File("roto.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no picture");
    broken.close();
    // The deletions above left their questions in the list, so it is emptied before counting.
    boxes.asked.clear();
    dialogs.answers = {ScriptedDialogs::File(home.File("roto.jpg"))};
    d->ImageFotoSujetoClick();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[1049]);
    // The picture chosen before stays in the record when the new file can't be read.
    EXPECT_EQ(d->HG_Jug_EquipoActual.Cell(4, pedro), "juan_1.jpg");
}

// The flag lists open beside their flag and leave the dialog's buttons free,
// and Escape closes the list alone: the player's and the team's.
TEST_F(SquadEditor, FlagListsLeaveTheButtonsFreeAndCloseOnEscape)
{
    auto d = ownSquadPage();
    select(*d, "Luis");
    // Both flags use the same panel and tree, so one set of checks serves both. It ends by closing
    // the list, which leaves the dialog ready for the second call.
    const auto open = [&](const char *which) {
        QFrame *list = d->Panel_ElegirIconoEquipo;
        ASSERT_TRUE(list->isVisible()) << which;
        for (const QWidget *button : {static_cast<QWidget *>(d->BitBtnAceptarS), static_cast<QWidget *>(d->BitBtnAyudaS)})
            EXPECT_FALSE(list->geometry().intersects(button->geometry())) << which << ": a button is covered";
        EXPECT_TRUE(d->rect().contains(list->geometry())) << which;
        EXPECT_TRUE(d->TreeView_Banderas->hasFocus()) << which;
        QTest::keyClick(d->TreeView_Banderas, Qt::Key_Escape);
        EXPECT_FALSE(list->isVisible()) << which;
        EXPECT_TRUE(d->isVisible()) << which << ": only the list closes";
    };
    d->Image_IconoEquipoClick();
    open("the player's nationality");
    // Leaves the squad page for the team's own, where the country flag is.
    d->Btn_Menu_Equipo2->click();
    d->Image_BanderaPaisClick();
    open("the team's country");
}

TEST_F(SquadEditor, NationalityChosenFromTheFlagTree)
{
    auto d = ownSquadPage();
    select(*d, "Luis");
    const int row = d->HG_Jug_EquipoActual.CurrentRow();
    EXPECT_TRUE(d->Panel_Nacionalidad->text().isEmpty());
    d->Image_IconoEquipoClick();
    ASSERT_TRUE(d->Panel_ElegirIconoEquipo->isVisible());
    EXPECT_EQ(d->Panel_ElegirIconoEquipo->property("Tag").toInt(), 2);
    EXPECT_EQ(d->TreeView_Banderas->currentItem(), d->TreeView_Banderas->topLevelItem(0)) << "no country: the empty node";
    // The empty node: nothing shown, the record kept, the chooser open.
    d->TreeView_BanderasChoose();
    // Choosing the empty node counts as no choice, so the list stays open for another try.
    EXPECT_TRUE(d->Panel_ElegirIconoEquipo->isVisible());
    EXPECT_TRUE(d->HG_Jug_EquipoActual.Cell(3, row).isEmpty());
    // Any node after the empty one would do. The expected values are taken from its own text, so
    // the test doesn't depend on which country stands here.
    QTreeWidgetItem *country = d->TreeView_Banderas->topLevelItem(5);
    ASSERT_TRUE(country);
    d->TreeView_Banderas->setCurrentItem(country);
    QTest::keyClick(d->TreeView_Banderas, Qt::Key_Return);
    EXPECT_FALSE(d->Panel_ElegirIconoEquipo->isVisible());
    EXPECT_EQ(d->HG_Jug_EquipoActual.Cell(3, row), country->text(0));
    // The entry's text has the form "ESP - España": the first three characters are the code shown,
    // and the name for the tooltip starts at index 6, after the " - ".
    EXPECT_EQ(d->Panel_Nacionalidad->text(), country->text(0).left(3).toUpper());
    EXPECT_EQ(d->Panel_Nacionalidad->toolTip(), country->text(0).mid(6));
    EXPECT_EQ(d->HG_Equipos.Cell(TableStore::TeamModified, 1), "SI");
    // Opened again: the player's country preselected; a second click closes it.
    d->TreeView_Banderas->setCurrentItem(d->TreeView_Banderas->topLevelItem(0));
    d->Image_IconoEquipoClick();
    // The tree was set back to the empty node just before, so this selection can only come from
    // the player's record.
    EXPECT_EQ(d->TreeView_Banderas->currentItem(), country);
    EXPECT_TRUE(d->Panel_ElegirIconoEquipo->isVisible());
    d->Image_IconoEquipoClick();
    EXPECT_FALSE(d->Panel_ElegirIconoEquipo->isVisible());

    // With the mouse: a click on the flag opens the chooser once; a photo
    // picked with a click leaves it closed.
    QTest::mouseClick(d->Image_IconoEquipo, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(d->Panel_ElegirIconoEquipo->isVisible());
    // The second call closes the chooser again, so the check after the photo click starts from a
    // closed one.
    d->Image_IconoEquipoClick();
    ScriptedDialogs dialogs;
    QTest::mouseClick(d->ImageFotoSujeto, Qt::LeftButton);
    // Exactly one dialog: a click on the photo must not be handled twice or reach the flag.
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_FALSE(d->Panel_ElegirIconoEquipo->isVisible());
}

TEST(TeamWebPage, CrestOpensTheTypedAddress)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    QList<QUrl> opened;
    // Catches each address before it goes to the desktop's browser and reports it as opened.
    SetExternalOpenResponder([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    const struct { const char *typed, *opens; } cases[] = {
        {"", nullptr},
        {" ", nullptr},
        {"  ", nullptr},
        {"www.club.es", "http://www.club.es"},
        {"http://club.es/a", "http://club.es/a"},
        {"https://club.es", "https://club.es"},
        {"club.es", "http://club.es"},
    };
    Program().SujetosMode = 4;
    TFormSujetos d(Form2);
    ScriptedMessages boxes;
    for (const auto &c : cases) {
        opened.clear();
        boxes.asked.clear();
        d.Edit_URL->setText(c.typed);
        d.ImageEscudoGrupoClick();
        if (!c.opens) {
            EXPECT_TRUE(opened.isEmpty()) << '"' << c.typed << '"';
            ASSERT_EQ(boxes.asked.size(), 1) << "nothing to open is said: \"" << c.typed << '"';
            EXPECT_EQ(boxes.asked[0].text, LangText[9904]);
            continue;
        }
        EXPECT_TRUE(boxes.asked.isEmpty()) << c.typed;
        ASSERT_EQ(opened.size(), 1) << c.typed;
        EXPECT_EQ(opened[0], QUrl(c.opens)) << c.typed;
    }
    // Removes the responder because it holds a reference to the local list, which ends with this
    // test.
    SetExternalOpenResponder({});
}
