// What a field of the teams dialog shows is what its file keeps, on the
// pages the other tables leave: the team's web address, a favourite's
// identifier, description and address, the own team's players' sporting
// name and a new rival's name. Each field given text every way a person
// gives it, a character its file cannot hold refused on the way and more
// typed after, then left every way its page is left; the file is read from
// disk after each. On a real window system, as the other text-kept tables.
#include "TextKeptAsShown.h"
#include "JourneySteps.h"

#include "app/LanguageTable.h"
#include "shell/Calend.h"
#include "shell/CalendSeason.h"
#include "shell/DeskTiles.h"
#include "teams/DeskRecords.h"
#include "teams/RivalTeams.h"
#include "teams/TeamSeasonText.h"

#include <QDir>
#include <QMenu>

using namespace journey;

namespace {
// The club's team-season file as it is on disk now.
TeamSeasonText SavedTeamSeason(const Club &club)
{
    TeamSeasonText saved;
    if (!ReadTeamSeasonFile(club.Folder() + club.TeamSeason() + ".tam", &saved))
        saved.Lines = {QStringLiteral("(unread)")};
    return saved;
}

// A header line of the team-season file, without its tag.
QString SavedHeader(const Club &club, const QString &tag)
{
    for (const QString &line : SavedTeamSeason(club).Lines)
        if (line.startsWith(tag))
            return line.mid(tag.size());
    return QStringLiteral("(none)");
}

// The favourite `name` as the file keeps it.
FavouriteRecord SavedFavourite(const Club &club, const QString &name)
{
    for (const QString &record : SavedTeamSeason(club).Records(TeamTags::LINKS))
        if (ReadFavouriteRecord(record).name == name)
            return ReadFavouriteRecord(record);
    return {};
}

// The own team's player with shirt number `shirt`: its sporting name as the
// file keeps it.
QString SavedOwnPlayer(const Club &club, int shirt)
{
    for (const QString &record : SavedTeamSeason(club).Records(TeamTags::DEPORTISTAS))
        if (record.section(u';', 1, 1) == QString::number(shirt))
            return record.section(u';', 0, 0);
    return QStringLiteral("(none)");
}

// The rivals kept on disk: a folder under the team-season's with its file.
QStringList SavedRivals(const Club &club)
{
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    QStringList kept;
    for (const QString &name : QDir(place.RivalsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (name != club.team && QFileInfo(place.RivalFilePath(name)).isFile())
            kept << name;
    return kept;
}

// The club, its rival, and the dialog while it shows.
struct TeamsDialog {
    Club club;
    TFormSujetos *d = nullptr;

    void OpenTeams() const { Click(Form2->Btn_Aplic_Equipo2); }

    // The web address page, as the crest's menu item opens it.
    void OpenWebAddress() const
    {
        QAction *item = Form2->SeasonCalendar()->PopupMenu_Escudo->findChild<QAction *>(
            QStringLiteral("ModificarvnculoaWeb1"));
        ASSERT_NE(item, nullptr);
        item->trigger();
    }

    // The teams dialog on the own team's squad, its player with the shirt
    // number `shirt` chosen.
    void ChooseOwnPlayer(int shirt)
    {
        QTreeWidget *squad = d->TreeView_Plantilla;
        QTreeWidgetItem *entry = nullptr;
        for (int i = 0; i < squad->topLevelItemCount() && !entry; ++i) {
            const int row = squad->topLevelItem(i)->data(0, ItemDataRole).toInt();
            if (d->HG_Jug_FormSuj.Cell(TableStore::PlayerTeam, row) == club.team
                && d->HG_Jug_FormSuj.Cell(2, row) == QString::number(shirt))
                entry = squad->topLevelItem(i);
        }
        ASSERT_NE(entry, nullptr) << shirt;
        squad->scrollToItem(entry);
        Click(squad->viewport(), Qt::LeftButton, {}, squad->visualItemRect(entry).center());
        ASSERT_EQ(squad->currentItem(), entry);
    }

    void ChooseRival(const QString &name)
    {
        QTreeWidget *list = d->TreeView_Competic;
        QTreeWidgetItem *entry = list->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        list->scrollToItem(entry);
        Click(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(entry).center());
        ASSERT_EQ(list->currentItem(), entry);
    }

    // The in-place editor of the rival list, while it is open.
    QLineEdit *NameEditor() const
    {
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return line && d->TreeView_Competic->isAncestorOf(line) ? line : nullptr;
    }

    void Accept() const { Click(d->BitBtnAceptarS); }
};
} // namespace

namespace {
// Two favourites on the desk made as a person makes them: a web link, and a
// link to a document picked from disk.
struct Favourites : TeamsDialog {
    QString web, document; // the tiles' names
    QString documentPath;

    void Make(const QString &folder)
    {
        documentPath = folder + QStringLiteral("/plan.txt");
        QFile file(documentPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plan");
        file.close();
        ScriptedDialogs picker;
        picker.answers << ScriptedDialogs::File(documentPath);
        for (const bool webLink : {true, false}) {
            const bool shown = InModal<TFormSujetos>([] { Click(Form2->Desk_Favoritos->AddButton); },
                                                     [&](TFormSujetos *dialog) {
                                                         if (webLink) {
                                                             Type(dialog->Edit_URL, QStringLiteral("www.club.es"));
                                                         } else {
                                                             Click(dialog->Btn_Equipo);
                                                             Click(dialog->Btn_Selec_Link);
                                                         }
                                                         Type(dialog->Edit_Resultado, QStringLiteral("Club"));
                                                         Type(dialog->Edit_LinkDescripcion, QStringLiteral("Web"));
                                                         Click(dialog->BitBtnAceptarS);
                                                     });
            ASSERT_TRUE(shown);
            (webLink ? web : document) = Form2->Desk_Favoritos->CurrentFavouriteName;
        }
        ASSERT_EQ(SavedFavourite(club, web).target, QStringLiteral("www.club.es"));
        ASSERT_EQ(SavedFavourite(club, document).target, documentPath);
    }

    // The favourite's menu on its tile, "Modificar...".
    void Modify(const QString &tile) const
    {
        DeskFavourites *desk = Form2->Desk_Favoritos;
        desk->CurrentFavouriteName = tile;
        desk->Modificar1->trigger();
    }
};
} // namespace

// The program started on a new club, signed in.
class DISABLED_TextKeptAsShownTeamsChild : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.ok);
        StartUp();
        SignInAsANewClub(teams.club);
    }

    TempProgramFolder home;
    Started program;
    Favourites teams;
};

// The team's web address on its own page, as the crest's menu opens it.
TEST_F(DISABLED_TextKeptAsShownTeamsChild, WebAddress)
{
    TeamsDialog &t = teams;
    BoxAnswerer answers;
    const std::vector<FieldCase> fields = {
        {"web address",
         [&t]() -> QWidget * {
             // The address shown on a label, opened by a click on it.
             if (!t.d->Edit_URL->isVisible())
                 Click(t.d->Label_Edit_URL);
             Click(t.d->Edit_URL);
             return t.d->Edit_URL;
         },
         [&t] { return SavedHeader(t.club, QStringLiteral("#WEB#")); },
         [](int n) { return QStringLiteral("www.sur%1.es").arg(n); }, QStringLiteral("/x")},
    };
    std::vector<WayOut> ways = DialogWaysOut(
        "", [] {}, [&t] { t.Accept(); }, [&t] { CloseDropping(t.d); });
    ways.front() = {"Enter", [&t] { Key(t.d->Edit_URL, Qt::Key_Return); }};
    TryAllInADialog<TFormSujetos>([&t] { t.OpenWebAddress(); }, t.d, fields, ways);
}

TEST(TextKeptAsShownTeams, WebAddress)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownTeamsChild.WebAddress");
}


// A favourite's identifier, description and web address, as "Modificar..."
// on its tile opens them; the document link's identifier and description.
TEST_F(DISABLED_TextKeptAsShownTeamsChild, Favourites)
{
    Favourites &f = teams;
    ASSERT_NO_FATAL_FAILURE(f.Make(home.Path()));
    BoxAnswerer answers;
    QString tile;
    using Field = std::function<QWidget *(TFormSujetos *)>;
    const auto field = [&f](Field which) {
        return [&f, which]() -> QWidget * {
            Click(AreaOf(which(f.d)));
            return which(f.d);
        };
    };
    const auto saved = [&f, &tile](QString FavouriteRecord::*part) {
        return [&f, &tile, part] { return SavedFavourite(f.club, tile).*part; };
    };
    const auto identifier = [](int n) { return QStringLiteral("Ñota %1").arg(n % 100); };
    const std::vector<FieldCase> fields = {
        {"identifier", field([](TFormSujetos *d) { return d->Edit_Resultado; }), saved(&FavouriteRecord::identifier),
         identifier, QStringLiteral(" y")},
        {"description", field([](TFormSujetos *d) { return d->Edit_LinkDescripcion; }),
         saved(&FavouriteRecord::description)},
        {"web address", field([](TFormSujetos *d) { return d->Edit_URL; }), saved(&FavouriteRecord::target),
         [](int n) { return QStringLiteral("www.club%1.es").arg(n); }, QStringLiteral("/x")},
    };
    // A favourite edited has no switch to the other kind of link.
    std::vector<WayOut> ways = DialogWaysOut(
        "", [] {}, [&f] { f.Accept(); }, [&f] { CloseDropping(f.d); });
    ways.erase(ways.begin());
    tile = f.web;
    TryAllInADialog<TFormSujetos>([&f] { f.Modify(f.web); }, f.d, fields, ways);
    tile = f.document;
    TryAllInADialog<TFormSujetos>([&f] { f.Modify(f.document); }, f.d, {fields[0], fields[1]}, ways);
    EXPECT_EQ(SavedFavourite(f.club, f.document).target, f.documentPath) << "the document stays linked";
}

TEST(TextKeptAsShownTeams, Favourites)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownTeamsChild.Favourites");
}

// The sporting name of an own team's player, on the own team's squad page.
TEST_F(DISABLED_TextKeptAsShownTeamsChild, OwnPlayerSportingName)
{
    TeamsDialog &t = teams;
    BoxAnswerer answers;
    const auto squadPage = [&t] {
        Click(t.d->Btn_EquipoPropio);
        Hover(t.d->Btn_Menu_Plantilla);
        Click(t.d->Btn_Menu_Plantilla2);
    };
    const std::vector<FieldCase> fields = {
        {"sporting name",
         [&t, squadPage]() -> QWidget * {
             squadPage();
             t.ChooseOwnPlayer(1);
             Click(t.d->Panel_Identificacion);
             return t.d->Edit_Jug_Seleccionado;
         },
         [&t] { return SavedOwnPlayer(t.club, 1); }},
    };
    std::vector<WayOut> ways = DialogWaysOut(
        "another player chosen", [&t] { t.ChooseOwnPlayer(2); }, [&t] { t.Accept(); }, [&t] { CloseDropping(t.d); });
    ways.push_back({"+", [&t] {
                        // The new player named, as the squad takes no two alike.
                        Click(t.d->Btn_MasPlantilla);
                        ASSERT_EQ(QApplication::focusWidget(), t.d->Edit_Jug_Seleccionado);
                        t.d->Edit_Jug_Seleccionado->selectAll();
                        QTest::keyClicks(t.d->Edit_Jug_Seleccionado,
                                         QStringLiteral("Nuevo %1").arg(t.d->TreeView_Plantilla->topLevelItemCount()));
                        t.Accept();
                    }});
    TryAllInADialog<TFormSujetos>([&t] { t.OpenTeams(); }, t.d, fields, ways);
}

TEST(TextKeptAsShownTeams, OwnPlayerSportingName)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownTeamsChild.OwnPlayerSportingName");
}

// A new rival's name, typed in the rival list as "+" opens it: the rival is
// kept under the name the list showed, and only under a name given.
TEST_F(DISABLED_TextKeptAsShownTeamsChild, NewRivalName)
{
    TeamsDialog &t = teams;
    AddRivalWithSquad(t.club);
    BoxAnswerer answers;
    // Each case names its rival anew, and finds it on disk by that name.
    int cases = 0;
    QString prefix;
    const std::vector<FieldCase> fields = {
        {"new rival's name",
         [&t, &cases, &prefix]() -> QWidget * {
             prefix = QStringLiteral("Ñota %1").arg(++cases);
             Click(t.d->Btn_EquiposRivales);
             Click(t.d->Btn_MasCompetic);
             QLineEdit *name = t.NameEditor();
             EXPECT_NE(name, nullptr) << "the new rival's name is open for typing";
             return name;
         },
         [&t, &prefix] {
             QStringList mine;
             for (const QString &name : SavedRivals(t.club))
                 if (name == prefix || name.startsWith(prefix + u' '))
                     mine << name;
             return mine.join(u'|');
         },
         [&prefix](int) { return prefix; }},
    };
    std::vector<WayOut> ways = DialogWaysOut(
        "another rival chosen", [&t] { t.ChooseRival(t.club.rival); }, [&t] { t.Accept(); }, [&t] { CloseDropping(t.d); });
    // Another new rival, left unnamed: kept it is not.
    ways.push_back({"+", [&t] {
                        Click(t.d->Btn_MasCompetic);
                        t.Accept();
                    }});
    TryAllInADialog<TFormSujetos>([&t] { t.OpenTeams(); }, t.d, fields, ways);
    EXPECT_FALSE(SavedRivals(t.club).contains(LangText[302])) << "no rival is kept unnamed";

    // A name refused whole leaves the new rival unnamed: "Aceptar" keeps
    // nothing of it, neither a folder nor a row of the teams.
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    const bool shown = InModal<TFormSujetos>([&t] { t.OpenTeams(); }, [&t](TFormSujetos *d) {
        t.d = d;
        Click(d->Btn_EquiposRivales);
        Click(d->Btn_MasCompetic);
        QLineEdit *name = t.NameEditor();
        ASSERT_NE(name, nullptr);
        name->selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8("Łódź FC"));
        Key(name, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(name->text(), LangText[302]) << "refused whole";
        Key(name, Qt::Key_Return);
        EXPECT_EQ(d->TreeView_Competic->currentItem()->text(0), LangText[302]);
        t.Accept();
    });
    ASSERT_TRUE(shown);
    EXPECT_FALSE(QFileInfo::exists(place.RivalFolder(LangText[302])));
    EXPECT_LT(Form_Datos->HG_Equipos.FindRow(TableStore::TeamName, LangText[302], 2), 0);
    for (const QString &rival : SavedRivals(t.club))
        EXPECT_TRUE(rival == t.club.rival || rival.startsWith(QStringLiteral("Ñota"))) << rival.toStdString();
}

TEST(TextKeptAsShownTeams, NewRivalName)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownTeamsChild.NewRivalName");
}
