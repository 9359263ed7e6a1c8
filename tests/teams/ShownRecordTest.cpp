// The teams dialog keeps what its pages show: the squad on show goes back
// into the dialog's tables before the page shows another rival, a new or a
// deleted one, another page, "Aceptar", the close or Escape; a rival left
// unnamed with something typed for it, and a page closed with edits, ask
// first; every page can be left with Escape.
#include "EncipheredFixtures.h"
#include "TeamsFixture.h"
#include "TestSupport.h"

#include "app/LanguageTable.h"
#include "formats/DataFiles.h"
#include "shell/Calend.h"
#include "teams/RivalTeams.h"
#include "teams/SquadRules.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {
const QString kTeam = QStringLiteral("Atletico Sur");
const QString kSeason = QStringLiteral("2026-2027");

TeamSeasonPlace place()
{
    return TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason);
}

// A rival's file on disk with these players (sporting names, numbered from 1).
void writeRival(const QString &name, const QStringList &players)
{
    ASSERT_TRUE(QDir().mkpath(place().RivalFolder(name)));
    QStringList squad;
    for (int i = 0; i < players.size(); ++i)
        squad << players[i] + ";" + QString::number(i + 1) + ";;;;;;;;;;;;;;";
    ASSERT_TRUE(WriteEnciphered(place().RivalFilePath(name), SmallRivalText(name.left(3).toUpper(), squad)));
}

// The sporting names a rival's file holds, in its order ("(unread)" when
// it cannot be read).
QStringList savedSquad(const QString &rival)
{
    TextTable teams(15, 3), players(15, 1);
    teams.SetCell(TableStore::TeamRef, 2, "2");
    teams.SetCell(TableStore::TeamName, 2, rival);
    QStringList buffer;
    if (!LoadRivalTeamFile(rival, teams, players, buffer, place()))
        return {"(unread)"};
    QStringList names;
    for (int r = 0; r < players.RowCount(); ++r)
        if (players.Cell(TableStore::PlayerTeam, r) == rival && !players.Cell(1, r).isEmpty())
            names << players.Cell(1, r);
    return names;
}

QStringList entries(const QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << PlayerNodeName(tree->topLevelItem(i)->text(0));
    return texts;
}

// A player added on the squad page shown, named.
void addPlayer(TFormSujetos &d, const QString &name)
{
    d.Btn_MasPlantillaClick();
    ASSERT_TRUE(d.Edit_Jug_Seleccionado->hasFocus());
    d.Edit_Jug_Seleccionado->selectAll();
    QTest::keyClicks(d.Edit_Jug_Seleccionado, name);
    d.TreeView_Plantilla->setFocus();
}

void chooseRival(TFormSujetos &d, const QString &name)
{
    QTreeWidgetItem *entry = d.TreeView_Competic->findItems(name, Qt::MatchExactly).value(0);
    ASSERT_TRUE(entry) << name.toStdString();
    d.TreeView_Competic->setCurrentItem(entry);
}

// The new rival "+" made, named as the list's editor names it.
void nameNewRival(TFormSujetos &d, const QString &name)
{
    QTreeWidgetItem *entry = d.TreeView_Competic->currentItem();
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->text(0), LangText[302]);
    d.TreeView_Competic->closePersistentEditor(entry, 0);
    entry->setText(0, name);
}

// A started program with the sample team-season open and two rivals on
// disk: "Rival Norte" (two players) and "Rival Sur" (one).
class RivalSquads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(started.ok);
        QDir().mkpath(place().Folder());
        TeamSeasonText text;
        text.Lines = SmallTeamSeasonText(Program().DataRoot);
        ASSERT_TRUE(SaveTeamSeasonFile(text, place().FilePath()));
        writeRival("Rival Norte", {"N1", "N2"});
        writeRival("Rival Sur", {"S1"});
        ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
        sur = ReadAll(place().RivalFilePath("Rival Sur"));
    }

    // The rival page shown, its first rival on show.
    std::unique_ptr<TFormSujetos> rivalPage()
    {
        Program().SujetosMode = 3;
        auto d = std::make_unique<TFormSujetos>(Form2);
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        d->Btn_EquiposRivalesClick();
        return d;
    }

    TempProgramFolder home;
    Started started;
    QByteArray sur; // Rival Sur's file as it was written
};
} // namespace

// Players typed on a rival's squad page stay its own through "+": the new
// rival's squad page shows its own (empty) squad, and what is typed there is
// the new rival's, once.
TEST_F(RivalSquads, PlusKeepsTheSquadShownAndShowsTheNewRivalsOwn)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    {
        auto d = rivalPage();
        chooseRival(*d, "Rival Norte");
        d->Btn_Menu_Plantilla2Click();
        ASSERT_EQ(entries(d->TreeView_Plantilla), QStringList({"N1", "N2"}));
        addPlayer(*d, "N3");
        d->Btn_MasCompeticClick();
        EXPECT_EQ(entries(d->TreeView_Plantilla), QStringList()) << "the new rival's own squad";
        nameNewRival(*d, "Rival Este");
        addPlayer(*d, "E1");
        EXPECT_EQ(entries(d->TreeView_Plantilla), QStringList({"E1"}));
        d->BitBtnAceptarSClick();
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
    EXPECT_EQ(savedSquad("Rival Norte"), QStringList({"N1", "N2", "N3"}));
    EXPECT_EQ(savedSquad("Rival Este"), QStringList({"E1"}));
    EXPECT_EQ(ReadAll(place().RivalFilePath("Rival Sur")), sur) << "a rival only looked at is not written";
}

// A rival kept under the placeholder's own words (its folder made by an
// earlier version of the program) is a team like any other: the new rival
// waiting for its name never shows, takes or gives away its squad, nor
// puts a picture into its folder, whichever way the new rival then goes
// (named, deleted with "-", or let go at "Aceptar").
TEST_F(RivalSquads, ARivalKeptUnderThePlaceholdersWordsKeepsItsOwnSquad)
{
    writeRival(LangText[302], {"V1", "V2"});
    const QByteArray kept = ReadAll(place().RivalFilePath(LangText[302]));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(home.File("escudo.png")));
    const struct {
        const char *way;
        QMessageBox::StandardButton answer; // to the question the way asks
        std::function<void(TFormSujetos &, const QString &)> go;
        bool named;
    } ways[] = {
        {"named", QMessageBox::Ok, [](TFormSujetos &d, const QString &name) { nameNewRival(d, name); }, true},
        {"deleted with -", QMessageBox::Ok, [](TFormSujetos &d, const QString &) { d.Btn_MenosCompeticClick(); }, false},
        {"let go at Aceptar", QMessageBox::No, [](TFormSujetos &, const QString &) {}, false},
    };
    int n = 0;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        const QString name = QStringLiteral("Rival Este %1").arg(++n);
        Form_Datos->ClearTablesForSignIn();
        ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
        ScriptedMessages boxes(way.answer);
        ScriptedDialogs dialogs;
        dialogs.answers = {ScriptedDialogs::File(home.File("escudo.png")),
                           ScriptedDialogs::File(home.File("escudo.png"))};
        {
            auto d = rivalPage();
            QTreeWidgetItem *leftover = d->TreeView_Competic->findItems(LangText[302], Qt::MatchExactly).value(0);
            ASSERT_TRUE(leftover);
            EXPECT_FALSE(leftover->flags() & Qt::ItemIsEditable) << "a kept rival is not renamed in place";
            chooseRival(*d, LangText[302]);
            d->Btn_Menu_Plantilla2Click();
            ASSERT_EQ(entries(d->TreeView_Plantilla), QStringList({"V1", "V2"}));
            d->Btn_MasCompeticClick();
            EXPECT_EQ(entries(d->TreeView_Plantilla), QStringList()) << "the new rival's own squad";
            addPlayer(*d, "E1");
            EXPECT_EQ(entries(d->TreeView_Plantilla), QStringList({"E1"}));
            // Its pictures wait for its name (its own folder).
            d->TreeView_Plantilla->setCurrentItem(d->TreeView_Plantilla->topLevelItem(0));
            d->ImageFotoSujetoClick();
            d->ImageEscudoGrupoClick();
            EXPECT_TRUE(dialogs.asked.isEmpty()) << "no picture is taken for a rival without a name";
            way.go(*d, name);
            d->BitBtnAceptarSClick();
            EXPECT_FALSE(d->isVisible());
        }
        EXPECT_EQ(ReadAll(place().RivalFilePath(LangText[302])), kept) << "the kept rival is not written";
        EXPECT_EQ(QDir(place().RivalFolder(LangText[302])).entryList(QDir::Files), QStringList{LangText[302] + ".tdb"});
        EXPECT_EQ(savedSquad(name), way.named ? QStringList({"E1"}) : QStringList());
        EXPECT_EQ(QFileInfo::exists(place().RivalFolder(name)), way.named) << "filed only once named";
        EXPECT_EQ(ReadAll(place().RivalFilePath("Rival Sur")), sur);
        // Nor do the program's tables give its players to anyone else.
        const TextTable &players = Form_Datos->HG_Jugadores;
        QStringList held;
        for (int r = 0; r < players.RowCount(); ++r)
            if (players.Cell(TableStore::PlayerTeam, r) == LangText[302] || players.Cell(TableStore::PlayerTeam, r) == name)
                held << players.Cell(TableStore::PlayerTeam, r) + ": " + players.Cell(1, r);
        const QStringList expected = way.named ? QStringList({name + ": E1"}) : QStringList();
        for (const QString &player : expected)
            EXPECT_TRUE(held.contains(player)) << player.toStdString();
        EXPECT_FALSE(held.contains(name + ": V1")) << held.join(", ").toStdString();
    }
}

// A saved squad is never written over with another's: one player typed,
// "+", the new rival named, the first rival chosen again, another rival
// chosen, "Aceptar"; read back after the tables are read anew from disk.
TEST_F(RivalSquads, ASavedSquadSurvivesTheRivalsChosenAfterANewOne)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    {
        auto d = rivalPage();
        chooseRival(*d, "Rival Norte");
        d->Btn_Menu_Plantilla2Click();
        addPlayer(*d, "N3");
        d->Btn_MasCompeticClick();
        nameNewRival(*d, "Rival Este");
        chooseRival(*d, "Rival Norte");
        EXPECT_EQ(entries(d->TreeView_Plantilla), QStringList({"N1", "N2", "N3"}));
        chooseRival(*d, "Rival Sur");
        EXPECT_EQ(entries(d->TreeView_Plantilla), QStringList({"S1"}));
        d->BitBtnAceptarSClick();
    }
    Form_Datos->ClearTablesForSignIn();
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    EXPECT_EQ(savedSquad("Rival Norte"), QStringList({"N1", "N2", "N3"}));
    EXPECT_EQ(savedSquad("Rival Este"), QStringList());
    EXPECT_EQ(ReadAll(place().RivalFilePath("Rival Sur")), sur);
}

// Every change of the squad shown is kept, whichever way the page then
// shows another record: players deleted down to none, the order changed
// with the menu, a player's values changed.
TEST_F(RivalSquads, EveryEditOfTheSquadIsKeptWhateverComesNext)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    const struct {
        const char *edit;
        std::function<void(TFormSujetos &)> make;
        QStringList squad;
    } edits[] = {
        {"every player deleted",
         [](TFormSujetos &d) {
             while (d.TreeView_Plantilla->topLevelItemCount() > 0) {
                 d.TreeView_Plantilla->setCurrentItem(d.TreeView_Plantilla->topLevelItem(0));
                 d.Btn_MenosPlantillaClick();
             }
         },
         {}},
        {"the order changed with the menu",
         [](TFormSujetos &d) {
             d.TreeView_Plantilla->setCurrentItem(d.TreeView_Plantilla->topLevelItem(0));
             d.RetrasarJugador1->trigger();
         },
         {"N2", "N1"}},
        {"a player renamed",
         [](TFormSujetos &d) {
             d.TreeView_Plantilla->setCurrentItem(d.TreeView_Plantilla->topLevelItem(1));
             d.Edit_Jug_Seleccionado->show();
             d.Edit_Jug_Seleccionado->setFocus();
             d.Edit_Jug_Seleccionado->selectAll();
             QTest::keyClicks(d.Edit_Jug_Seleccionado, "Otro");
             d.TreeView_Plantilla->setFocus();
         },
         {"N1", "Otro"}},
    };
    const struct {
        const char *way;
        std::function<void(TFormSujetos &)> leave;
    } ways[] = {
        {"another rival chosen", [](TFormSujetos &d) { chooseRival(d, "Rival Sur"); }},
        {"the team's page", [](TFormSujetos &d) { d.Btn_Menu_Equipo2->click(); }},
        {"+", [](TFormSujetos &d) { d.Btn_MasCompeticClick(); }},
        {"Aceptar alone", [](TFormSujetos &) {}},
    };
    for (const auto &edit : edits)
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(edit.edit) + ", then " + way.way);
            writeRival("Rival Norte", {"N1", "N2"});
            Form_Datos->ClearTablesForSignIn();
            ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
            auto d = rivalPage();
            chooseRival(*d, "Rival Norte");
            d->Btn_Menu_Plantilla2Click();
            edit.make(*d);
            way.leave(*d);
            d->BitBtnAceptarSClick();
            EXPECT_FALSE(d->isVisible());
            EXPECT_EQ(savedSquad("Rival Norte"), edit.squad);
            EXPECT_EQ(ReadAll(place().RivalFilePath("Rival Sur")), sur);
        }
}

// A new rival that was never named goes at "Aceptar" only once the user
// says so, when something was typed for it; with nothing typed it goes
// without a word.
TEST_F(RivalSquads, AnUnnamedRivalWithTypedDataAsksBeforeItGoes)
{
    const struct {
        const char *typed;
        std::function<void(TFormSujetos &)> type;
    } typings[] = {
        {"observations", [](TFormSujetos &d) { d.MemoGrupoSujetos->setFocus(); QTest::keyClicks(d.MemoGrupoSujetos, "Presiona"); }},
        {"a player",
         [](TFormSujetos &d) {
             d.Btn_Menu_Plantilla2Click();
             addPlayer(d, "Sin equipo");
         }},
    };
    for (const auto &typing : typings) {
        SCOPED_TRACE(typing.typed);
        ScriptedMessages boxes(QMessageBox::Yes);
        auto d = rivalPage();
        d->Btn_MasCompeticClick();
        QTreeWidgetItem *fresh = d->TreeView_Competic->currentItem();
        d->TreeView_Competic->closePersistentEditor(fresh, 0);
        typing.type(*d);
        d->BitBtnAceptarSClick();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[9931]);
        EXPECT_TRUE(d->isVisible()) << "\"Sí\": the rival is named first";
        EXPECT_EQ(d->TreeView_Competic->currentItem(), fresh);
        boxes.answers = {QMessageBox::No};
        d->BitBtnAceptarSClick();
        EXPECT_EQ(boxes.asked.size(), 2);
        EXPECT_FALSE(d->isVisible()) << "\"No\": it goes";
        EXPECT_FALSE(QFileInfo::exists(place().RivalFolder(LangText[302])));
        EXPECT_LT(Form_Datos->HG_Equipos.FindRow(TableStore::TeamName, LangText[302], 2), 0);
    }
    ScriptedMessages boxes(QMessageBox::Yes);
    auto d = rivalPage();
    d->Btn_MasCompeticClick();
    d->BitBtnAceptarSClick();
    EXPECT_TRUE(boxes.asked.isEmpty()) << "nothing typed: nothing to ask";
    EXPECT_FALSE(d->isVisible());
}

// The close of the window (its title bar, under a window manager) with
// edits not stored asks as the analysis window asks: "Sí" stores them and
// closes, "No" closes without them, "Cancelar" stays with them.
TEST_F(RivalSquads, TheCloseWithUnsavedEditsAsks)
{
    const struct {
        QMessageBox::StandardButton answer;
        bool open;
        QStringList squad;
    } answers[] = {
        {QMessageBox::Cancel, true, {"N1", "N2"}},
        {QMessageBox::No, false, {"N1", "N2"}},
        {QMessageBox::Yes, false, {"N1", "N2", "N3"}},
    };
    for (const auto &a : answers) {
        SCOPED_TRACE(a.answer);
        ScriptedMessages boxes(a.answer);
        auto d = rivalPage();
        chooseRival(*d, "Rival Norte");
        d->Btn_Menu_Plantilla2Click();
        addPlayer(*d, "N3");
        d->close();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[9930]);
        EXPECT_EQ(boxes.asked[0].title, LangText[1025]);
        EXPECT_EQ(d->isVisible(), a.open);
        if (a.open)
            EXPECT_EQ(entries(d->TreeView_Plantilla), QStringList({"N1", "N2", "N3"})) << "the edits stay on show";
        EXPECT_EQ(savedSquad("Rival Norte"), a.squad);
    }
    // Nothing changed: nothing asked.
    ScriptedMessages boxes(QMessageBox::Cancel);
    auto d = rivalPage();
    chooseRival(*d, "Rival Norte");
    d->Btn_Menu_Plantilla2Click();
    d->close();
    EXPECT_TRUE(boxes.asked.isEmpty());
    EXPECT_FALSE(d->isVisible());
}

// Without a window manager every page is left with Escape, its cancel: at
// once when nothing is to be stored; after the question otherwise, which
// "Cancelar" answers by staying with the edits. An open list takes Escape
// for itself.
TEST_F(RivalSquads, EscapeLeavesEveryPageAndAsksForItsEdits)
{
    Form2->Panel_Titulo_Temp->setToolTip("20/09/2026");
    const struct {
        int mode;
        const char *page;
        std::function<void(TFormSujetos &)> open, edit;
    } pages[] = {
        {0, "fixture", [](TFormSujetos &) {},
         [](TFormSujetos &d) { d.Edit_Resultado->setText("2-0"); }},
        {2, "own team", [](TFormSujetos &d) { d.Btn_EquipoPropioClick(); },
         [](TFormSujetos &d) { d.MemoGrupoSujetos->setPlainText("Editado"); }},
        {3, "rivals", [](TFormSujetos &d) { d.Btn_EquiposRivalesClick(); },
         [](TFormSujetos &d) { d.Btn_Menu_Plantilla2Click(); addPlayer(d, "Nuevo"); }},
        {4, "web address", [](TFormSujetos &) {}, [](TFormSujetos &d) { d.Edit_URL->setText("www.nuevo.es"); }},
        {-1, "chooser", [](TFormSujetos &) {}, nullptr},
        {8, "profile", [](TFormSujetos &) {}, nullptr},
    };
    for (const auto &page : pages)
        for (const bool edited : {false, true}) {
            if (edited && !page.edit)
                continue;
            SCOPED_TRACE(std::string(page.page) + (edited ? ", edited" : ""));
            ScriptedMessages boxes(QMessageBox::Cancel);
            Program().SujetosMode = page.mode;
            TFormSujetos d(Form2);
            d.show();
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            page.open(d);
            if (edited)
                page.edit(d);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Escape);
            EXPECT_EQ(d.isVisible(), edited) << "Cancelar stays";
            EXPECT_EQ(boxes.asked.size(), edited ? 1 : 0);
            if (edited) {
                boxes.answers = {QMessageBox::No};
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Escape);
                EXPECT_FALSE(d.isVisible()) << "No leaves";
            }
        }
    // The flag list open: Escape closes the list alone.
    Program().SujetosMode = 2;
    TFormSujetos d(Form2);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.Btn_EquipoPropioClick();
    d.Image_BanderaPaisClick();
    ASSERT_TRUE(d.Panel_ElegirIconoEquipo->isVisible());
    QTest::keyClick(d.TreeView_Banderas, Qt::Key_Escape);
    EXPECT_FALSE(d.Panel_ElegirIconoEquipo->isVisible());
    EXPECT_TRUE(d.isVisible());
}
