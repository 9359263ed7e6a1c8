// What the teams dialog's pages show is what the files keep, whichever way
// the page goes from the record it shows to another: a table over every
// kind of edit (squad players added, changed and reordered; observations;
// the crest; the web address; a day's fixture) and every way the shown team
// or record changes (another rival, the list's "+" and "-", a rival named,
// each page of the team menu, a refusal in between, another day, "Aceptar",
// the close and Escape with their question). After each case the files are
// read from disk: the team edited holds what its pages showed, and every
// other team's file is the same, byte for byte.
#include "JourneySteps.h"
#include "TextKeptAsShown.h"

#include "formats/DataFiles.h"
#include "formats/RecordCodecs.h"
#include "shell/CalendSeason.h"
#include "teams/RivalTeams.h"
#include "teams/SeasonCalendar.h"
#include "teams/SquadRules.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDirIterator>
#include <QImage>
#include <QPlainTextEdit>

using namespace journey;

namespace {
// A team as its file keeps it, and as its pages show it: the players in
// squad order with their first names, the observations, the web address and
// the crest's file name.
struct TeamView {
    QStringList players; // "name: first name"
    QString notes, web, crest;

    QStringList Lines() const
    {
        return {"players " + players.join(u','), "notes " + notes, "web " + web, "crest " + crest};
    }
    QString FirstName(const QString &player) const
    {
        for (const QString &p : players)
            if (p.section(QStringLiteral(": "), 0, 0) == player)
                return p.section(QStringLiteral(": "), 1);
        return {};
    }
};

TeamView RivalOnDisk(const QString &rival)
{
    TextTable teams(15, 3), players(15, 1);
    teams.SetCell(TableStore::TeamRef, 2, QStringLiteral("2"));
    teams.SetCell(TableStore::TeamName, 2, rival);
    QStringList buffer;
    TeamView view;
    if (!LoadRivalTeamFile(rival, teams, players, buffer, TForm_Datos::CurrentPlace())) {
        view.notes = QStringLiteral("(unread)");
        return view;
    }
    for (int r = 0; r < players.RowCount(); ++r)
        if (players.Cell(TableStore::PlayerTeam, r) == rival && !players.Cell(1, r).isEmpty())
            view.players << players.Cell(1, r) + QStringLiteral(": ") + players.Cell(5, r);
    view.notes = DollarTextToMemo(teams.Cell(TableStore::TeamNotes, 2));
    view.web = teams.Cell(TableStore::TeamWeb, 2);
    view.crest = QFileInfo(teams.Cell(TableStore::TeamCrest, 2)).fileName();
    return view;
}

TeamSeasonText TeamSeasonOnDisk(const Club &club)
{
    TeamSeasonText saved;
    if (!ReadTeamSeasonFile(club.Folder() + club.TeamSeason() + ".tam", &saved))
        saved.Lines = {QStringLiteral("(unread)")};
    return saved;
}

TeamView OwnTeamOnDisk(const Club &club)
{
    const TeamSeasonText saved = TeamSeasonOnDisk(club);
    TeamView view;
    for (const QString &record : saved.Records(TeamTags::DEPORTISTAS))
        if (!record.section(u';', 0, 0).isEmpty())
            view.players << record.section(u';', 0, 0) + QStringLiteral(": ") + record.section(u';', 4, 4);
    view.notes = DollarTextToMemo(saved.Header(TeamTags::OBS));
    view.web = saved.Header(TeamTags::WEB);
    view.crest = saved.Header(TeamTags::SKD);
    return view;
}

// Every team's file under the team-season but the one named: its bytes by path.
QMap<QString, QByteArray> OtherFiles(const Club &club, const QString &edited)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(club.Folder() + QStringLiteral("Team_DataBase"), {QStringLiteral("*.tdb")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).completeBaseName() != edited)
            files.insert(path, ReadAll(path));
    }
    if (edited != club.team)
        files.insert(club.Folder() + club.TeamSeason() + ".tam", ReadAll(club.Folder() + club.TeamSeason() + ".tam"));
    return files;
}

// ---------------------------------------------------------------- the hands on the team pages

void ToSquadPage(TFormSujetos *d)
{
    if (!d->PanelDatosSujeto->isVisible()) {
        Hover(d->Btn_Menu_Plantilla);
        Click(d->Btn_Menu_Plantilla2);
    }
    ASSERT_TRUE(d->PanelDatosSujeto->isVisible());
}

void ToTeamPage(TFormSujetos *d)
{
    if (d->PanelDatosSujeto->isVisible()) {
        Hover(d->Btn_Menu_Equipo);
        Click(d->Btn_Menu_Equipo2);
    }
    ASSERT_FALSE(d->PanelDatosSujeto->isVisible());
}

void ClickEntry(QTreeWidget *tree, QTreeWidgetItem *entry)
{
    ASSERT_NE(entry, nullptr);
    tree->scrollToItem(entry);
    Click(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(entry).center());
    ASSERT_EQ(tree->currentItem(), entry);
}

void ChooseRival(TFormSujetos *d, const QString &name)
{
    ClickEntry(d->TreeView_Competic, d->TreeView_Competic->findItems(name, Qt::MatchExactly).value(0));
}

// The list's editor of a new rival's name, while it is open.
QLineEdit *NameEditor(TFormSujetos *d)
{
    auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return line && d->TreeView_Competic->isAncestorOf(line) ? line : nullptr;
}

// The squad as the page shows it: its entries' players, each with the
// first name the file held (a new player has none), one shown changed.
QStringList ShownPlayers(TFormSujetos *d, const TeamView &before, const QString &changed = {},
                         const QString &firstName = {})
{
    QStringList players;
    for (int i = 0; i < d->TreeView_Plantilla->topLevelItemCount(); ++i) {
        const QString name = PlayerNodeName(d->TreeView_Plantilla->topLevelItem(i)->text(0));
        players << name + QStringLiteral(": ") + (name == changed ? firstName : before.FirstName(name));
    }
    return players;
}

// An edit of the team shown: made as a person makes it, then `shown` takes
// what the page shows of it.
struct Edit {
    const char *name;
    std::function<void(TFormSujetos *d, int n, TeamView &shown)> make;
};

std::vector<Edit> Edits(const QString &pictures)
{
    return {
        {"a player added",
         [](TFormSujetos *d, int n, TeamView &shown) {
             ToSquadPage(d);
             AddPlayers(d, {QStringLiteral("Nuevo%1").arg(n)});
             shown.players = ShownPlayers(d, shown);
         }},
        {"a player's first name changed",
         [](TFormSujetos *d, int n, TeamView &shown) {
             ToSquadPage(d);
             QTreeWidgetItem *first = d->TreeView_Plantilla->topLevelItem(0);
             ClickEntry(d->TreeView_Plantilla, first);
             Click(d->Panel_Nombre);
             ASSERT_TRUE(d->EditNombre->hasFocus());
             d->EditNombre->selectAll();
             QTest::keyClicks(d->EditNombre, QStringLiteral("Nombre%1").arg(n));
             Click(d->TreeView_Plantilla->viewport(), Qt::LeftButton, {},
                   d->TreeView_Plantilla->visualItemRect(first).center());
             shown.players = ShownPlayers(d, shown, PlayerNodeName(first->text(0)), d->Panel_Nombre->text());
         }},
        {"the players reordered",
         [](TFormSujetos *d, int, TeamView &shown) {
             ToSquadPage(d);
             ClickEntry(d->TreeView_Plantilla, d->TreeView_Plantilla->topLevelItem(0));
             d->PopupMenu_TreeViewEquipoPopup();
             ASSERT_TRUE(d->RetrasarJugador1->isEnabled());
             d->RetrasarJugador1->trigger();
             shown.players = ShownPlayers(d, shown);
         }},
        {"the observations",
         [](TFormSujetos *d, int n, TeamView &shown) {
             ToTeamPage(d);
             Click(d->MemoGrupoSujetos->viewport());
             QTest::keyClick(d->MemoGrupoSujetos, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(d->MemoGrupoSujetos, QStringLiteral("Presiona arriba %1").arg(n));
             shown.notes = d->MemoGrupoSujetos->toPlainText();
         }},
        {"the crest",
         [pictures](TFormSujetos *d, int n, TeamView &shown) {
             ToTeamPage(d);
             const QString file = pictures + QStringLiteral("escudo%1.png").arg(n);
             QImage picture(8, 8, QImage::Format_RGB32);
             picture.fill(QColor::fromHsv(n * 37 % 360, 200, 200));
             ASSERT_TRUE(picture.save(file));
             ScriptedDialogs picker;
             picker.answers << ScriptedDialogs::File(file);
             Click(d->ImageEscudoGrupo);
             ASSERT_EVENTUALLY(picker.asked.size() == 1, 5000);
             shown.crest = QFileInfo(file).fileName();
         }},
        {"the web address",
         [](TFormSujetos *d, int n, TeamView &shown) {
             ToTeamPage(d);
             Click(d->Edit_URL->isVisible() ? static_cast<QWidget *>(d->Edit_URL) : d->Label_Edit_URL);
             ASSERT_TRUE(d->Edit_URL->hasFocus());
             d->Edit_URL->selectAll();
             QTest::keyClicks(d->Edit_URL, QStringLiteral("www.club%1.es").arg(n));
             Click(d->MemoGrupoSujetos->viewport());
             shown.web = d->Label_Edit_URL->text();
         }},
    };
}

// A way the page goes from the record it shows; `keeps` false when it lets
// the edits go on purpose.
struct Way {
    const char *name;
    std::function<void(TFormSujetos *d, int n)> go;
    bool keeps = true;
};

// The ways every team page is left, with the question about unsaved edits
// answered by `boxes`.
std::vector<Way> LeavingWays(ScriptedMessages &boxes)
{
    const auto answerWith = [&boxes](QMessageBox::StandardButton answer) { boxes.answers = {answer}; };
    const auto escape = [](TFormSujetos *d) { Key(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape); };
    return {
        {"Aceptar", [](TFormSujetos *d, int) { Click(d->BitBtnAceptarS); }},
        {"each page of the team menu",
         [](TFormSujetos *d, int) {
             for (auto [button, twin] : {std::pair{d->Btn_Menu_Equipo, d->Btn_Menu_Equipo2},
                                         std::pair{d->Btn_Menu_Plantilla, d->Btn_Menu_Plantilla2},
                                         std::pair{d->Btn_Menu_Stat, d->Btn_Menu_Stat2},
                                         std::pair{d->Btn_Menu_Video, d->Btn_Menu_Video2},
                                         std::pair{d->Btn_Menu_Equipo, d->Btn_Menu_Equipo2}}) {
                 Hover(button);
                 Click(twin);
             }
             Click(d->BitBtnAceptarS);
         }},
        {"the close, its changes kept",
         [answerWith](TFormSujetos *d, int) {
             answerWith(QMessageBox::Yes);
             d->close();
         }},
        {"Escape, its changes kept",
         [answerWith, escape](TFormSujetos *d, int) {
             answerWith(QMessageBox::Yes);
             escape(d);
         }},
        {"Escape cancelled, then Aceptar",
         [answerWith, escape](TFormSujetos *d, int) {
             answerWith(QMessageBox::Cancel);
             escape(d);
             ASSERT_TRUE(d->isVisible());
             Click(d->BitBtnAceptarS);
         }},
        {"the close, its changes let go",
         [answerWith](TFormSujetos *d, int) {
             answerWith(QMessageBox::No);
             d->close();
         },
         false},
    };
}

// The ways only the rival page has: the rival list changes what it shows.
std::vector<Way> RivalListWays(const Club &club)
{
    return {
        {"another rival chosen, then Aceptar",
         [&club](TFormSujetos *d, int) {
             ASSERT_NE(club.rival, QStringLiteral("Rival Sur"));
             ChooseRival(d, QStringLiteral("Rival Sur"));
             Click(d->BitBtnAceptarS);
         }},
        {"the list's +, the new rival named, then Aceptar",
         [](TFormSujetos *d, int n) {
             Click(d->Btn_MasCompetic);
             QLineEdit *name = NameEditor(d);
             ASSERT_NE(name, nullptr);
             name->selectAll();
             QTest::keyClicks(name, QStringLiteral("Otro %1").arg(n));
             Key(name, Qt::Key_Return);
             Click(d->BitBtnAceptarS);
         }},
        {"the list's +, then its - on the new rival, then Aceptar",
         [](TFormSujetos *d, int) {
             Click(d->Btn_MasCompetic);
             ASSERT_NE(NameEditor(d), nullptr);
             Key(NameEditor(d), Qt::Key_Escape);
             Click(d->Btn_MenosCompetic);
             EXPECT_TRUE(d->TreeView_Competic->findItems(LangText[302], Qt::MatchExactly).isEmpty());
             Click(d->BitBtnAceptarS);
         }},
        {"the list's +, the new rival named later with a double click, then Aceptar",
         [](TFormSujetos *d, int n) {
             Click(d->Btn_MasCompetic);
             ASSERT_NE(NameEditor(d), nullptr);
             Key(NameEditor(d), Qt::Key_Escape);
             QTreeWidgetItem *fresh = d->TreeView_Competic->findItems(LangText[302], Qt::MatchExactly).value(0);
             ASSERT_NE(fresh, nullptr);
             DoubleClick(d->TreeView_Competic->viewport(), d->TreeView_Competic->visualItemRect(fresh).center());
             ASSERT_EVENTUALLY(NameEditor(d) != nullptr, 5000);
             NameEditor(d)->selectAll();
             QTest::keyClicks(NameEditor(d), QStringLiteral("Otro %1").arg(n));
             Key(NameEditor(d), Qt::Key_Return);
             Click(d->BitBtnAceptarS);
         }},
        {"a refused name in between, then Aceptar",
         [&club](TFormSujetos *d, int) {
             Click(d->Btn_MasCompetic);
             ASSERT_NE(NameEditor(d), nullptr);
             NameEditor(d)->selectAll();
             QTest::keyClicks(NameEditor(d), QStringLiteral("Rival Sur"));
             Key(NameEditor(d), Qt::Key_Return);
             ASSERT_EQ(d->TreeView_Competic->currentItem()->text(0), LangText[302]) << "refused";
             Click(d->BitBtnAceptarS);
         }},
    };
}

// The club with its own squad and three rivals, each with a squad: the
// one every case edits and two it only looks at.
class ShownRecordKept : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.ok);
        StartUp();
        SignInAsANewClub(club);
        AddRivalWithSquad(club);
        for (const char *other : {"Rival Este", "Rival Sur"}) {
            Club look = club;
            look.rival = QString::fromLatin1(other);
            look.rivalSquad = {look.rival.right(3) + "1", look.rival.right(3) + "2"};
            AddRivalWithSquad(look);
        }
        pictures = home.Path() + "pictures/";
        ASSERT_TRUE(QDir().mkpath(pictures));
    }

    // One case of the table: the teams dialog opened from the desk, its
    // page and team chosen by `choose`, the edit made, the way taken; then
    // the files on disk.
    void Case(const Edit &edit, const Way &way, const std::function<void(TFormSujetos *)> &choose,
              const std::function<TeamView()> &onDisk, const QString &edited)
    {
        SCOPED_TRACE(std::string(edit.name) + ", " + way.name);
        const int n = ++cases;
        const TeamView before = onDisk();
        const QMap<QString, QByteArray> others = OtherFiles(club, edited);
        TeamView shown = before;
        const bool opened = InModal<TFormSujetos>([] { Click(Form2->Btn_Aplic_Equipo2); }, [&](TFormSujetos *d) {
            choose(d);
            edit.make(d, n, shown);
            way.go(d, n);
            EXPECT_FALSE(d->isVisible()) << "the dialog is left";
        });
        ASSERT_TRUE(opened);
        EXPECT_EQ(onDisk().Lines(), (way.keeps ? shown : before).Lines());
        for (auto it = others.cbegin(); it != others.cend(); ++it)
            EXPECT_EQ(ReadAll(it.key()), it.value()) << it.key().toStdString() << " was written";
    }

    TempProgramFolder home;
    Started program;
    Club club;
    QString pictures;
    int cases = 0;
};
} // namespace

TEST_F(ShownRecordKept, OnTheRivalPage)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    std::vector<Way> ways = RivalListWays(club);
    for (const Way &way : LeavingWays(boxes))
        ways.push_back(way);
    const auto choose = [this](TFormSujetos *d) {
        Click(d->Btn_EquiposRivales);
        ChooseRival(d, club.rival);
    };
    for (const Edit &edit : Edits(pictures))
        for (const Way &way : ways)
            Case(edit, way, choose, [this] { return RivalOnDisk(club.rival); }, club.rival);
}

TEST_F(ShownRecordKept, OnTheOwnTeamsPage)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    const auto choose = [](TFormSujetos *d) { Click(d->Btn_EquipoPropio); };
    for (const Edit &edit : Edits(pictures))
        for (const Way &way : LeavingWays(boxes))
            Case(edit, way, choose, [this] { return OwnTeamOnDisk(club); }, club.team);
}

// ---------------------------------------------------------------- a day's fixture

namespace {
// The record of `day` in the team-season file ("(none)" without one).
QString DayRecord(const Club &club, const QString &day)
{
    for (const QString &record : TeamSeasonOnDisk(club).Records(TeamTags::CALEND))
        if (record.startsWith(day + u';'))
            return record;
    return QStringLiteral("(none)");
}

// The day chosen on the desk's calendar and its page opened with Return.
void OpenDay(const QString &day)
{
    SeasonCalendarDesk *desk = Form2->SeasonCalendar();
    if (Form2->Panel_Titulo_Temp->toolTip() != day) {
        const int cell = SeasonCalendar::CellOfDate(desk->Cells, day);
        ASSERT_NE(cell, 0) << day.toStdString();
        const SeasonCalendar::CellRect &r = desk->Cells.Rect[cell];
        Click(desk->Image_Calendario_Temp, Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    }
    Key(Form2->windowHandle(), Qt::Key_Return);
}

// The header's date picker, moved `days` with the arrow keys, taken with Return.
void MoveToDay(TFormSujetos *d, int days)
{
    Click(d->FlatPanelSujetos);
    QCalendarWidget *picker = d->CalendarIniFin;
    ASSERT_TRUE(picker->isVisible());
    QWidget *cells = picker->findChild<QAbstractItemView *>();
    ASSERT_NE(cells, nullptr);
    for (int i = 0; i < qAbs(days); ++i)
        Key(cells, days > 0 ? Qt::Key_Right : Qt::Key_Left);
    Key(cells, Qt::Key_Return);
}
} // namespace

// A day's fixture: its result and observations typed, then the page left
// every way, a move to another day among them (a free day; a day that
// holds a fixture, asked: kept apart, or replaced). The day the page ends
// on holds what it showed; the other day's fixture is as it was, but for
// the one the user agreed to replace.
TEST_F(ShownRecordKept, OnADaysFixture)
{
    ScriptedDialogs colours; // a type named anew offers its colour: left as it is
    ASSERT_NO_FATAL_FAILURE(AddTwoCompetitionTypes());
    ScriptedMessages boxes(QMessageBox::Ok);
    const QDate first(2026, 9, 12);
    const auto text = [](const QDate &day) { return FormatDate(day); };
    // Two fixtures on two days next to each other.
    for (const QDate &day : {first, first.addDays(1)}) {
        const bool entered = InModal<TFormSujetos>([&] { OpenDay(text(day)); }, [&](TFormSujetos *d) {
            Click(d->Label_TipoCompetic);
            Choose(d->FCB_Equipo, d->FCB_Equipo->itemText(0));
            Click(d->FCB_ELocal->isVisible() ? static_cast<QWidget *>(d->FCB_ELocal->lineEdit()) : d->LabelMiniPanel_EquipoLocal);
            QTest::keyClicks(d->FCB_ELocal->lineEdit(), club.team);
            Click(d->FCB_EVisitante->isVisible() ? static_cast<QWidget *>(d->FCB_EVisitante->lineEdit())
                                                 : d->LabelMiniPanel_EquipoVisitante);
            QTest::keyClicks(d->FCB_EVisitante->lineEdit(), day == first ? club.rival : QStringLiteral("Rival Sur"));
            Click(d->BitBtnAceptarS);
        });
        ASSERT_TRUE(entered);
        ASSERT_NE(DayRecord(club, text(day)), "(none)");
    }
    struct DayWay {
        Way way;
        int move = 0;          // days the fixture ends away from the day it was on
        bool replaces = false; // onto the next day's fixture, agreed
    };
    std::vector<DayWay> ways;
    for (const Way &way : LeavingWays(boxes))
        if (QLatin1String(way.name) != QLatin1String("each page of the team menu")) // the fixture page has none
            ways.push_back({way});
    ways.push_back({{"a free day chosen, then Aceptar",
                     [](TFormSujetos *d, int) {
                         MoveToDay(d, -1);
                         Click(d->BitBtnAceptarS);
                     }},
                    -1});
    ways.push_back({{"the next day's fixture met and kept apart, then Aceptar",
                     [&boxes](TFormSujetos *d, int) {
                         boxes.answers = {QMessageBox::No};
                         const qsizetype asked = boxes.asked.size();
                         MoveToDay(d, 1);
                         ASSERT_EQ(boxes.asked.size(), asked + 1) << "asked";
                         Click(d->BitBtnAceptarS);
                     }}});
    ways.push_back({{"a refusal in between, then Aceptar",
                     [this](TFormSujetos *d, int) {
                         Click(d->LabelMiniPanel_EquipoLocal);
                         QTest::keyClick(d->FCB_ELocal->lineEdit(), Qt::Key_A, Qt::ControlModifier);
                         QTest::keyClick(d->FCB_ELocal->lineEdit(), Qt::Key_Delete);
                         Click(d->BitBtnAceptarS);
                         ASSERT_TRUE(d->isVisible()) << "refused: a team is missing";
                         QTest::keyClicks(d->FCB_ELocal->lineEdit(), club.team);
                         Click(d->BitBtnAceptarS);
                     }}});
    ways.push_back({{"the next day's fixture met and replaced, then Aceptar",
                     [&boxes](TFormSujetos *d, int) {
                         boxes.answers = {QMessageBox::Yes};
                         MoveToDay(d, 1);
                         Click(d->BitBtnAceptarS);
                     }},
                    1, true});
    int n = 0;
    for (const DayWay &w : ways) {
        SCOPED_TRACE(w.way.name);
        ++n;
        const QString day = text(first), next = text(first.addDays(1)), end = text(first.addDays(w.move));
        const QString before = DayRecord(club, day), nextBefore = DayRecord(club, next);
        QString shown;
        const bool opened = InModal<TFormSujetos>([&] { OpenDay(day); }, [&](TFormSujetos *d) {
            Click(d->Edit_Resultado->isVisible() ? static_cast<QWidget *>(d->Edit_Resultado) : d->LabelMiniPanel_Resultado);
            d->Edit_Resultado->selectAll();
            QTest::keyClicks(d->Edit_Resultado, QStringLiteral("%1-%2").arg(n % 10).arg(n / 10));
            Click(d->MemoGrupoSujetos->viewport());
            QTest::keyClick(d->MemoGrupoSujetos, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(d->MemoGrupoSujetos, QStringLiteral("Jornada %1").arg(n));
            shown = d->Edit_Resultado->text() + u'|' + d->MemoGrupoSujetos->toPlainText();
            w.way.go(d, n);
            EXPECT_FALSE(d->isVisible());
        });
        ASSERT_TRUE(opened);
        if (w.way.keeps) {
            const QStringList fields = DayRecord(club, end).split(u';');
            EXPECT_EQ(fields.value(5) + u'|' + DollarTextToMemo(fields.value(8)), shown) << fields.join(u';').toStdString();
            if (w.move != 0)
                EXPECT_EQ(DayRecord(club, day), "(none)") << "the fixture left the day it was on";
        } else {
            EXPECT_EQ(DayRecord(club, day), before);
        }
        if (!w.replaces)
            EXPECT_EQ(DayRecord(club, next), nextBefore) << "the next day's fixture is as it was";
        if (w.move < 0) {
            // Back on its day for the next cases, moved as a person moves it.
            const bool back = InModal<TFormSujetos>([&] { OpenDay(end); }, [&](TFormSujetos *d) {
                MoveToDay(d, 1);
                Click(d->BitBtnAceptarS);
            });
            ASSERT_TRUE(back);
            ASSERT_NE(DayRecord(club, day), "(none)");
        }
    }
}
