// The analysis browser offscreen: the team box and its scan, the filter
// tree, the selected list and its buttons, the match panel's preview, and
// the splitters.
#include "EncipheredFixtures.h"
#include "TestSupport.h"
#include "platform/VideoSamples.h"
#include "setup/AnalysedMatchFixtures.h"

#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "platform/RichTree.h"
#include "platform/video/TVideoEngine.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "teams/Unit_DATOS.h"

#include <functional>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {
class Browser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.ok);
        Program().DataRoot = home.Path() + "DATA/";
        Program().TeamSeasonName = "Alba [2024-2025]";
        Form2->Label_EQUIPO1->setText("Alba");
        matches = Program().DataRoot + "Teams/Alba [2024-2025]/Match_DataBase/";
        video = home.Path() + "match.mp4";
        // Opening for writing creates an empty file. That is enough wherever only the video's
        // existence counts, but it cannot be played; gone.mp4 is never created and plays the
        // missing video.
        QFile f(video);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        Form_Datos->HyperGrid_BuscarPartidos.Clear(500);
        Form_Datos->HyperGrid_ListaPartidosSelect.Clear(300);
    }
    void TearDown() override
    {
        Program().TeamSeasonName.clear();
        Form2->Label_EQUIPO1->clear();
    }

    // The date is passed apart from the stem because the list shows the date held in the record,
    // not the one in the file name. Nothing here keeps the two equal, so a caller has to.
    QString Record(const QString &stem, const QString &competition, const QString &date, const QString &videoPath)
    {
        RecordFixture r;
        r.competition = competition;
        r.matchDate = date;
        r.video = videoPath;
        return WriteRecord(matches, stem, r);
    }

    // Three matches of Sur (two leagues, a cup), one of Norte.
    void FourRecords()
    {
        Record("[2024-09-01] [Alba] (2-0) [Sur]", "Liga", "01/09/2024", video);
        Record("[2024-10-01] [Sur] (1-1) [Alba]", "Copa", "01/10/2024", video);
        Record("[2024-11-01] [Sur] (3-0) [Este]", "Liga", "01/11/2024", home.Path() + "gone.mp4");
        Record("[2024-12-01] [Norte] (0-1) [Alba]", "Liga", "01/12/2024", video);
    }

    // Sets the mode before the window is built, then lets pending events run so that the show and
    // its layout are done before a test reads visibility or sizes. The caller owns the window,
    // which goes when the pointer does.
    std::unique_ptr<TFormConfig> Open()
    {
        Program().ConfigMode = 2;
        auto w = std::make_unique<TFormConfig>(Form2);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    // The team must be in the box: findText gives -1 for an unknown one, which would leave the box
    // with no choice. The change handler is then called directly, and this is what the tests rely
    // on for the scan.
    static void Choose(TFormConfig *w, const QString &team)
    {
        w->FCB_EquipoAnalisis->setCurrentIndex(w->FCB_EquipoAnalisis->findText(team));
        w->FCB_EquipoAnalisisChange();
    }
    // Keeps the order on screen, so comparing the result with a list checks the sorting as well as
    // the contents.
    static QStringList Entries(const QTreeWidget *tree)
    {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << tree->topLevelItem(i)->text(0);
        return out;
    }
    // In the filter tree 21 is ticked and 22 unticked, while a group shows 23 with all its
    // children ticked and 24 with some. In the search list 17 is a match already selected and 18
    // one that is not.
    static int Image(const QTreeWidgetItem *item) { return item->data(0, ItemImageRole).toInt(); }
    // Without a child index this gives the group itself, so one helper serves both levels. Groups
    // are reached by position: 0 is home or away, 2 the dates and 3 the competitions.
    static QTreeWidgetItem *Node(TFormConfig *w, int root, int child = -1)
    {
        QTreeWidgetItem *r = w->TreeView_FiltroBusqueda->topLevelItem(root);
        return child < 0 ? r : r->child(child);
    }
    // The entry is made current before the handler runs, since the handler takes no argument to
    // say which was clicked. Indexes count from the newest match: after FourRecords and "Sur", 0
    // is the Este match with the missing video, 1 the cup match and 2 the oldest.
    static void Pick(TFormConfig *w, int index)
    {
        QTreeWidgetItem *entry = w->TreeView_BuscarEquipo->topLevelItem(index);
        w->TreeView_BuscarEquipo->setCurrentItem(entry);
        w->TreeView_BuscarEquipoClick();
    }

    // Members are built in this order and destroyed in reverse, so the temporary folder exists
    // before the program starts and outlasts it.
    TempProgramFolder home;
    Started app;
    QString matches, video;
};
} // namespace

TEST_F(Browser, TheTeamBoxScansTheChosenTeam)
{
    FourRecords();
    // "Club Sur" contains "Sur", so this record shows that the scan compares whole team names:
    // choosing "Sur" must still find three matches, not four.
    WriteRecord(matches, "[2024-12-08] [Club Sur] (0-0) [Alba]", RecordFixture{});
    auto w = Open();
    QStringList items;
    for (int i = 0; i < w->FCB_EquipoAnalisis->count(); ++i)
        items << w->FCB_EquipoAnalisis->itemText(i);
    // The own team comes first, then the separator, then the other teams in alphabetical order,
    // each once although Sur plays in three records.
    EXPECT_EQ(items, QStringList({"Alba", "------------------", "Club Sur", "Este", "Norte", "Sur"}));
    EXPECT_EQ(w->TreeView_BuscarEquipo->topLevelItemCount(), 0);

    Choose(w.get(), "Sur");
    EXPECT_EQ(Entries(w->TreeView_BuscarEquipo),
              QStringList({"[01/11/2024] [Sur] (3-0) [Este]", "[01/10/2024] [Sur] (1-1) [Alba]",
                           "[01/09/2024] [Alba] (2-0) [Sur]"}));
    EXPECT_EQ(w->FoundRecordCount, 3);
    // The competitions are gathered from the scan: Sur's three records hold "Liga" twice and
    // "Copa" once, which gives two children in alphabetical order.
    QTreeWidgetItem *competitions = Node(w.get(), 3);
    EXPECT_EQ(competitions->text(0), LangText[2504]);
    ASSERT_EQ(competitions->childCount(), 2);
    EXPECT_EQ(competitions->child(0)->text(0), "Copa");
    EXPECT_EQ(competitions->child(1)->text(0), "Liga");
    EXPECT_TRUE(w->Panel_TaparDatos->isVisible());

    // A separator line takes the first team, the own one.
    w->FCB_EquipoAnalisis->setCurrentIndex(1);
    w->FCB_EquipoAnalisisChange();
    EXPECT_EQ(w->FCB_EquipoAnalisis->currentText(), "Alba");
    // Alba plays in three of the four basic records and in the one against Club Sur; Sur against
    // Este is left out, which makes four.
    EXPECT_EQ(w->TreeView_BuscarEquipo->topLevelItemCount(), 4);
    // A click on the team panel goes on to the next team, past the
    // separator, and rescans.
    w->Panel_EquipoSelectClick();
    EXPECT_EQ(w->FCB_EquipoAnalisis->currentText(), "Club Sur");
    // The stem says 2024-12-08, but the entry shows 10/03/2024, the date the default fixture
    // writes inside the record.
    EXPECT_EQ(Entries(w->TreeView_BuscarEquipo), QStringList({"[10/03/2024] [Club Sur] (0-0) [Alba]"}));
}

// An unreadable record is named once in a visit of the browser, however
// many teams' scans meet it; the next visit names it again.
TEST_F(Browser, UnreadableRecordsAreNamedOncePerVisitAndAnotherSportStopsTheScan)
{
    FourRecords();
    WriteDamagedRecord(matches, "[2024-09-15] [Sur] (0-0) [Oeste]");
    auto w = Open();
    ScriptedMessages boxes;
    Choose(w.get(), "Sur");
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_TRUE(boxes.asked[0].text.startsWith(LangText[1053]));
    ReadFault notBase64;
    notBase64.cipher = CipherFault::NotBase64;
    EXPECT_TRUE(boxes.asked[0].text.contains("[2024-09-15] [Sur] (0-0) [Oeste].lumos: " + ReadFaultText(notBase64)))
        << "named with why: " << boxes.asked[0].text.toStdString();
    EXPECT_EQ(boxes.asked[0].title, LangText[1119]);
    EXPECT_EQ(w->TreeView_BuscarEquipo->topLevelItemCount(), 3);
    // The damaged record's name holds both teams, so these scans can meet it again; the count of
    // boxes must stay at one.
    Choose(w.get(), "Oeste");
    Choose(w.get(), "Sur");
    EXPECT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(w->TreeView_BuscarEquipo->topLevelItemCount(), 3);

    // The new window is built before the assignment destroys the old one. The memory of what was
    // already named must therefore belong to the visit, or the second box would not come.
    w = Open();
    Choose(w.get(), "Sur");
    ASSERT_EQ(boxes.asked.size(), 2);
    EXPECT_TRUE(boxes.asked[1].text.contains("[2024-09-15] [Sur] (0-0) [Oeste].lumos"));

    RecordFixture tennis;
    tennis.sport = "4";
    WriteRecord(matches, "[2024-09-20] [Sur] (6-4) [Oeste]", tennis);
    boxes.asked.clear();
    Choose(w.get(), "Sur");
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[1027] + " Lumora.");
    EXPECT_EQ(boxes.asked[0].title, LangText[1119]);
    // The records met before it stay.
    EXPECT_EQ(w->TreeView_BuscarEquipo->topLevelItemCount(), 1);
}

// The browser reads each record as the load opens it: a record damaged by
// hand (a stray "#" line among its events, a team's line lost) is named
// with why and never listed or shown as sound; the sound ones are.
TEST_F(Browser, HandDamagedRecordsAreNamedWithWhyAndNotListed)
{
    FourRecords();
    // Each case pairs a way to damage the plain lines with the reason expected for it. The reason
    // is worked out from the damaged lines, because a message may quote a line number that exists
    // only after the damage.
    const struct {
        QString stem;
        std::function<void(QStringList &)> damage;
        std::function<QString(const QStringList &)> why;
    } damaged[] = {
        {"[2024-09-15] [Sur] (0-0) [Oeste]",
         [](QStringList &l) { l.insert(l.indexOf("#EVENTOS REGISTRADOS#") + 1, "#nota"); },
         [](const QStringList &l) {
             // Messages count lines from 1 and indexOf counts from 0, hence the added one.
             return LangText[9973].arg(QString::number(l.indexOf("#nota") + 1), "#nota", "#EVENTOS REGISTRADOS#");
         }},
        {"[2024-09-22] [Oeste] (1-2) [Sur]",
         [](QStringList &l) { l.removeIf([](const QString &line) { return line.startsWith("::EQUIPO2::"); }); },
         [](const QStringList &) { return LangText[9946].arg("::EQUIPO2::"); }},
    };
    QStringList expected;
    for (const auto &d : damaged) {
        RecordFixture r;
        r.playersA = {"[1] Uno;1;1;0;152;152;"};
        r.playersB = {"[2] Dos;2;1;0;152;152;"};
        // The lines are damaged first and enciphered afterwards, so the file deciphers well and
        // only its structure is at fault, unlike a record that fails in the cipher itself.
        QStringList lines = r.Lines(d.stem + ".lumos");
        d.damage(lines);
        ASSERT_TRUE(WriteEnciphered(RecordPath(matches, d.stem), lines));
        expected << d.stem + ".lumos: " + d.why(lines);
    }
    auto w = Open();
    ScriptedMessages boxes;
    Choose(w.get(), "Sur");
    // One scan gathers its refusals into a single box, so both damaged records must be found in
    // the same text.
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].title, LangText[1119]);
    for (const QString &line : expected)
        EXPECT_TRUE(boxes.asked[0].text.contains(line)) << boxes.asked[0].text.toStdString();
    EXPECT_EQ(w->TreeView_BuscarEquipo->topLevelItemCount(), 3) << "only the sound records are listed";
    // Oeste plays only in the two damaged records, so its name in an entry would mean that one of
    // them was listed.
    for (const QString &entry : Entries(w->TreeView_BuscarEquipo))
        EXPECT_FALSE(entry.contains("Oeste")) << entry.toStdString();
}

TEST_F(Browser, FilterClicksTickGroupsAndRebuildTheList)
{
    FourRecords();
    auto w = Open();
    Choose(w.get(), "Sur");
    // The handler tells the tick from the text by the horizontal position: 10 falls on the tick,
    // while 60, used below for "Desde", falls on the text.
    auto click = [&](int root, int child, int x = 10) { w->TreeView_FiltroBusquedaMouseDown(Node(w.get(), root, child), x); };

    // With the switch off the ticks change but not the list.
    click(0, 0);
    EXPECT_EQ(Image(Node(w.get(), 0, 0)), 21);
    EXPECT_EQ(Image(Node(w.get(), 0)), 24);
    EXPECT_EQ(w->TreeView_BuscarEquipo->topLevelItemCount(), 3);
    w->FCB_Aplicar_Filtro_Busqueda->setChecked(true);
    w->FCB_Aplicar_Filtro_BusquedaClick();
    // "Local" keeps the matches the chosen team plays at home: Sur is named first against Este and
    // Alba, and second in the September match.
    EXPECT_EQ(Entries(w->TreeView_BuscarEquipo),
              QStringList({"[01/11/2024] [Sur] (3-0) [Este]", "[01/10/2024] [Sur] (1-1) [Alba]"}));
    // "Visitante" unticks "Local".
    click(0, 1);
    EXPECT_EQ(Image(Node(w.get(), 0, 0)), 22);
    EXPECT_EQ(Entries(w->TreeView_BuscarEquipo), QStringList({"[01/09/2024] [Alba] (2-0) [Sur]"}));
    // A click on the group clears it.
    click(0, -1);
    EXPECT_EQ(Image(Node(w.get(), 0, 1)), 22);
    EXPECT_EQ(Image(Node(w.get(), 0)), 22);
    // A group with nothing ticked does not filter, so all three matches return although the switch
    // is still on.
    EXPECT_EQ(w->TreeView_BuscarEquipo->topLevelItemCount(), 3);

    // "Desde" is not ticked before a date is chosen; its text opens the calendar.
    click(2, 0);
    EXPECT_EQ(Image(Node(w.get(), 2, 0)), 22);
    EXPECT_EQ(Image(Node(w.get(), 2)), 22);
    click(2, 0, 60);
    EXPECT_TRUE(w->Panel_CalendarFecha->isVisible());
    w->CalendarFecha_Lumo->setSelectedDate(QDate(2024, 10, 1));
    w->CalendarFecha_LumoDblClick();
    EXPECT_FALSE(w->Panel_CalendarFecha->isVisible());
    EXPECT_EQ(Node(w.get(), 2, 0)->text(0), LangText[2537] + ": 01/10/2024");
    EXPECT_EQ(Image(Node(w.get(), 2, 0)), 21);
    EXPECT_EQ(Image(Node(w.get(), 2)), 24);
    // The first date counts as inside the range: with 01/10/2024 the October and November matches
    // stay and the September one goes.
    EXPECT_EQ(w->TreeView_BuscarEquipo->topLevelItemCount(), 2);

    // One of two competitions.
    click(3, 1);
    // Groups narrow the list together: "Liga" alone would keep September and November, and the
    // date still in force drops September.
    EXPECT_EQ(Entries(w->TreeView_BuscarEquipo), QStringList({"[01/11/2024] [Sur] (3-0) [Este]"}));
    // Both ticked: the group is full and stops filtering.
    click(3, 0);
    EXPECT_EQ(Image(Node(w.get(), 3)), 23);
    // Two and not three, since the full competition group lets everything through while the date
    // goes on filtering.
    EXPECT_EQ(w->TreeView_BuscarEquipo->topLevelItemCount(), 2);
}

// What a filter node shows must read as its tick: an empty box when unticked,
// a mark inside it when ticked, all ticked or some ticked, the last two told
// apart from a plain tick.
TEST_F(Browser, FilterTicksReadAsTicks)
{
    FourRecords();
    auto w = Open();
    Choose(w.get(), "Sur");
    w->FCB_Aplicar_Filtro_Busqueda->setChecked(true);
    w->FCB_Aplicar_Filtro_BusquedaClick();
    auto click = [&](int root, int child) { w->TreeView_FiltroBusquedaMouseDown(Node(w.get(), root, child), 10); };
    // Draws the icon as the tree would at 16 by 16 and brings it to one pixel format, so that two
    // pictures can be compared pixel by pixel.
    const auto shown = [](QTreeWidgetItem *item) {
        return item->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    // Pixels of the box's middle that carry a mark (neither background nor white).
    const auto ink = [](const QImage &picture) {
        int n = 0;
        for (int y = 5; y <= 10; ++y)
            for (int x = 5; x <= 10; ++x) {
                const QColor c = picture.pixelColor(x, y);
                n += c.alpha() > 128 && c.lightness() < 200;
            }
        return n;
    };
    // Each picture is taken at its moment and kept as an image, because the following clicks
    // change what the same node shows.
    const QImage unticked = shown(Node(w.get(), 1, 0));
    click(1, 0);
    const QImage ticked = shown(Node(w.get(), 1, 0)), some = shown(Node(w.get(), 1));
    click(1, 1);
    click(1, 2);
    const QImage all = shown(Node(w.get(), 1));
    // The first child is still ticked after its two siblings were clicked, so this group allows
    // several ticks at once, unlike "Local" and "Visitante".
    ASSERT_EQ(Image(Node(w.get(), 1, 0)), 21);
    ASSERT_EQ(Image(Node(w.get(), 1)), 23);
    const struct {
        const char *what;
        QImage picture;
        bool marked;
    } cases[] = {{"unticked", unticked, false}, {"ticked", ticked, true}, {"all ticked", all, true},
                 {"some ticked", some, true}};
    for (const auto &c : cases) {
        ASSERT_FALSE(c.picture.isNull()) << c.what;
        EXPECT_EQ(ink(c.picture) > 0, c.marked) << c.what << " shows " << ink(c.picture) << " marked pixels";
    }
    EXPECT_NE(some, ticked) << "some ticked is told from ticked";
    EXPECT_NE(some, all) << "some ticked is told from all ticked";
}

TEST_F(Browser, TheSelectedListTakesEachMatchOnceWithItsButtons)
{
    FourRecords();
    auto w = Open();
    Choose(w.get(), "Sur");
    ScriptedMessages boxes;
    ScriptedDialogs dialogs;
    // Turns the preview off, so that the picks below do not try to open them.
    w->Btn_VerVideo_SIClick(); // the test's video files are empty

    Pick(w.get(), 1);
    EXPECT_FALSE(w->Panel_TaparDatos->isVisible());
    EXPECT_EQ(w->Label_ELocal->text(), "Sur");
    EXPECT_EQ(w->LabelCompeticion->text(), "Copa");
    w->AddSelectedMatch();
    // The second call must change nothing: a match already in the list is not added again.
    w->AddSelectedMatch();
    ASSERT_EQ(w->TreeView_ListadoP->topLevelItemCount(), 1);
    EXPECT_EQ(Image(w->TreeView_BuscarEquipo->topLevelItem(1)), 17);
    EXPECT_TRUE(w->TreeView_BuscarEquipo->topLevelItem(1)->font(0).bold());
    // Column 0 holds the entry's number, which starts at 0 and equals its row here; the last check
    // of this test relies on it.
    EXPECT_EQ(Form_Datos->HyperGrid_ListaPartidosSelect.Cell(0, 0), "0");
    EXPECT_EQ(Form_Datos->HyperGrid_ListaPartidosSelect.Cell(1, 0), "Sur");
    // A listed match is not dragged in again; another one is.
    EXPECT_FALSE(w->TreeView_ListadoPDragOver(w->TreeView_BuscarEquipo));
    Pick(w.get(), 2);
    // The pick is now an unlisted match, so the refusal comes from the source: entries dragged
    // from the selected list itself are not taken.
    EXPECT_FALSE(w->TreeView_ListadoPDragOver(w->TreeView_ListadoP));
    w->TreeView_ListadoPDragDrop(w->TreeView_BuscarEquipo);
    EXPECT_EQ(w->TreeView_ListadoP->topLevelItemCount(), 2);

    // The missing video: the box, the dialog; cancelled adds nothing.
    Pick(w.get(), 0);
    // No answer has been scripted yet, so the dialog counts as cancelled. The box appears on
    // adding the match, not on picking it.
    w->AddSelectedMatch();
    EXPECT_EQ(w->TreeView_ListadoP->topLevelItemCount(), 2);
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[1021] + " " + LangText[1022] + "gone.mp4).");
    EXPECT_EQ(boxes.asked[0].title, LangText[1120]);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].title, LangText[2014]);
    EXPECT_TRUE(dialogs.asked[0].initialDir.endsWith("Alba [2024-2025]/Video_DataBase/"));
    // Relocated: the new path in both tables and the record marked for saving.
    dialogs.answers << ScriptedDialogs::File(video);
    w->AddSelectedMatch();
    ASSERT_EQ(w->TreeView_ListadoP->topLevelItemCount(), 3);
    const TextTable &selected = Form_Datos->HyperGrid_ListaPartidosSelect;
    // Rows 0 and 1 belong to the two matches added before, so the relocated one is in row 2.
    EXPECT_EQ(selected.Cell(9, 2), video);
    EXPECT_EQ(selected.Cell(40, 2), "1");
    // Only the relocated match is marked; the first one kept its video and has nothing new to
    // save.
    EXPECT_TRUE(selected.Cell(40, 0).isEmpty());
    const TextTable &search = Form_Datos->HyperGrid_BuscarPartidos;
    EXPECT_EQ(search.Cell(9, search.FindRow(2, "Este")), video);

    // The buttons for 3, 2, 1 and 0 entries.
    w->BtnVerBotonesPSelectClick();
    EXPECT_TRUE(w->PanelBotonesListadoP->isVisible());
    struct State {
        bool accept, show, up, down, remove, removeAll;
    };
    auto state = [&] {
        return State{w->BitBtnAceptarS->isEnabled(), w->BtnVerBotonesPSelect->isEnabled(), w->BtnSubirPLista->isEnabled(),
                     w->BtnBajarPLista->isEnabled(), w->BtnBorrarPLista->isEnabled(), w->BtnBorrarTodosPLista->isEnabled()};
    };
    auto expect = [&](State want, const char *what) {
        const State got = state();
        EXPECT_EQ(got.accept, want.accept) << what;
        EXPECT_EQ(got.show, want.show) << what;
        EXPECT_EQ(got.up, want.up) << what;
        EXPECT_EQ(got.down, want.down) << what;
        EXPECT_EQ(got.remove, want.remove) << what;
        EXPECT_EQ(got.removeAll, want.removeAll) << what;
    };
    QTreeWidget *list = w->TreeView_ListadoP;
    list->setCurrentItem(list->topLevelItem(0));
    w->TreeView_ListadoPClick();
    expect({true, true, false, true, true, true}, "3, first");
    const QString first = list->topLevelItem(0)->text(0);
    // The moved entry stays the current one, so the next click on the button carries the same
    // match further without choosing it again.
    w->BtnBajarPListaClick();
    EXPECT_EQ(list->topLevelItem(1)->text(0), first);
    expect({true, true, true, true, true, true}, "3, middle");
    w->BtnBajarPListaClick();
    EXPECT_EQ(list->topLevelItem(2)->text(0), first);
    expect({true, true, true, false, true, true}, "3, last");
    w->BtnSubirPListaClick();
    EXPECT_EQ(list->topLevelItem(1)->text(0), first);
    // The entry moved down twice and up once is in the middle, and it is the one removed, which
    // leaves the other two in their order.
    w->BtnBorrarPListaClick();
    list->setCurrentItem(list->topLevelItem(1));
    w->TreeView_ListadoPClick();
    expect({true, true, true, false, true, true}, "2, last");
    w->BtnBorrarPListaClick();
    list->setCurrentItem(list->topLevelItem(0));
    w->TreeView_ListadoPClick();
    // A single entry can be removed but not moved, and removing all is offered only from two
    // entries on.
    expect({true, true, false, false, true, false}, "1");
    // The removed rows stay taken: a new pick goes below them.
    w->BtnBorrarPListaClick();
    expect({false, false, false, false, true, false}, "0");
    EXPECT_FALSE(w->PanelBotonesListadoP->isVisible());
    EXPECT_EQ(Image(w->TreeView_BuscarEquipo->topLevelItem(1)), 18);
    Pick(w.get(), 1);
    w->AddSelectedMatch();
    // Rows 0, 1 and 2 were used by the removed matches, so the new entry carries 3. Numbering by
    // the length of the list would give 0 and point at an old row.
    EXPECT_EQ(list->topLevelItem(0)->data(0, ItemDataRole).toInt(), 3);
}

TEST_F(Browser, ThePreviewOpensTheRealVideoOrShowsItMissing)
{
    const QString real = SamplePath(VideoSamples()[0]);
    ASSERT_FALSE(real.isEmpty());
    Record("[2024-09-01] [Alba] (2-0) [Sur]", "Liga", "01/09/2024", real);
    Record("[2024-10-01] [Sur] (1-1) [Alba]", "Copa", "01/10/2024", home.Path() + "gone.mp4");
    auto w = Open();
    Choose(w.get(), "Sur");
    ScriptedMessages boxes;
    Pick(w.get(), 1);
    EXPECT_TRUE(w->Panel_VideoConfig->isVisible());
    EXPECT_TRUE(w->VG_ConfigVideo->isVisible());
    EXPECT_EQ(w->VG_ConfigVideo->PlayerFileName(), real);
    EXPECT_EQ(w->VG_ConfigVideo->PlayerState(), ps_Paused);
    EXPECT_EQ(w->Image_Video_Encontrado->toolTip(), real);

    // Picked again while its video still opens: the opening goes on, no box.
    w->VG_ConfigVideo->ClosePlayer();
    // Picks the same match again from inside the opening: the timer of zero waits for the event
    // loop to turn, which puts the second pick after the signal has returned. The window is the
    // context of both, so neither runs once it is gone.
    const QMetaObject::Connection again =
        QObject::connect(w->VG_ConfigVideo->Player(), &VideoPlayer::OpeningChanged, w.get(), [&w](bool opening) {
            if (opening)
                QTimer::singleShot(0, w.get(), [&w] { Pick(w.get(), 1); });
        });
    Pick(w.get(), 1);
    // Cut as soon as the pick returns, or the openings further down would each pick entry 1 again.
    QObject::disconnect(again);
    ASSERT_EVENTUALLY_EQ(w->VG_ConfigVideo->PlayerState(), ps_Paused, 10000);
    EXPECT_TRUE(boxes.asked.isEmpty());

    Pick(w.get(), 0);
    EXPECT_FALSE(w->VG_ConfigVideo->isVisible());
    EXPECT_TRUE(w->Image_Video_NoEncontrado->isVisible());
    EXPECT_FALSE(w->Image_Video_Encontrado->isVisible());
    // Picking a match with a missing video only changes the picture; the question about where it
    // is belongs to adding the match.
    EXPECT_TRUE(boxes.asked.isEmpty());

    // Preview off: the found picture shows and a click on it opens the video.
    w->Btn_VerVideo_SIClick();
    // Closed first, so that the paused state at the end can only come from the click on the
    // picture.
    w->VG_ConfigVideo->ClosePlayer();
    Pick(w.get(), 1);
    EXPECT_FALSE(w->VG_ConfigVideo->isVisible());
    EXPECT_TRUE(w->Image_Video_Encontrado->isVisible());
    w->Image_Video_EncontradoClick();
    EXPECT_TRUE(w->VG_ConfigVideo->isVisible());
    EXPECT_EQ(w->VG_ConfigVideo->PlayerState(), ps_Paused);
}

TEST_F(Browser, TheSplittersStayWithinTheirBounds)
{
    auto w = Open();
    const int width = w->PanelArchivoCargar->width();
    const int height = w->PanelArchivoCargar->height();
    // Too small a position stops at a sixth of the width and too large a one at a third. The last
    // case is kept as asked only while the panel is about 750 to 1500 pixels wide.
    const struct {
        int to, want;
    } across[] = {{10, width / 6}, {width, width / 3}, {250, 250}};
    for (const auto &c : across) {
        w->MoveListSplitterH(c.to);
        EXPECT_EQ(w->Panel_RedimensionH_Listado->x(), c.want);
        EXPECT_EQ(w->Panel_Filtro_Busqueda->width(), c.want);
        EXPECT_EQ(w->Panel_Listado_Partidos->x(), c.want + w->Panel_RedimensionH_Listado->width());
        // QRect's right() is the last pixel inside, so one is added to reach the true edge; the
        // other 7 are the gap before the next panel.
        EXPECT_EQ(w->Panel_Listado_PartidosSelect->geometry().right() + 1 + 7, w->PanelCargarLumo_Match->x());
    }
    // The upper bound divides before it multiplies, in whole numbers: a height of 500 gives 166 *
    // 2 = 332, not 333. The case of 200 needs a height from 300 to about 800 to lie within both
    // bounds.
    const struct {
        int to, want;
    } down[] = {{0, height / 4}, {height, height / 3 * 2}, {200, 200}};
    for (const auto &c : down) {
        w->MoveListSplitterV(c.to);
        EXPECT_EQ(w->Panel_Redimension_Listado->y(), c.want);
        EXPECT_EQ(w->Panel_Listado_Partidos->geometry().bottom() + 1, c.want);
        EXPECT_EQ(w->Panel_Listado_PartidosSelect->y(), c.want + w->Panel_Redimension_Listado->height());
    }
}

TEST_F(Browser, TheCrestOfTheTeamOnShowIsCopiedIntoItsFolder)
{
    FourRecords();
    TextTable &teams = Form_Datos->HG_Equipos;
    teams.Clear(5);
    // Sur is a rival kept in its folder, in a row of the rivals.
    teams.SetRow(1, {"1", "Alba"});
    teams.SetRow(2, {"2", "Sur", "", "ESP", "$000000FF"});
    teams.SetCell(TableStore::TeamLoaded, 2, "SI");
    const QString folder = Program().DataRoot + "Teams/Alba [2024-2025]/Team_DataBase/Sur/";
    // The folder has to exist beforehand, as the dialog is expected to start in it and the picture
    // to be copied there.
    ASSERT_TRUE(QDir().mkpath(folder));
    auto w = Open();
    Choose(w.get(), "Sur");
    const QString picture = home.Path() + "crest.png";
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    ScriptedDialogs dialogs;
    ScriptedMessages boxes;
    dialogs.answers << ScriptedDialogs::File(picture);
    w->ImageMiniEscudoEquipoMouseDown();
    ASSERT_EQ(dialogs.asked.size(), 1);
    // A final slash is added when it is absent, so the check holds for either spelling of the
    // folder.
    EXPECT_EQ(dialogs.asked[0].initialDir + (dialogs.asked[0].initialDir.endsWith('/') ? "" : "/"), folder);
    // The row is looked up by name instead of taken as 2, so the checks do not depend on where the
    // team stands in the table.
    const int row = teams.FindRow(TableStore::TeamName, "Sur");
    ASSERT_GE(row, 0);
    EXPECT_EQ(teams.Cell(TableStore::TeamCrest, row), folder + "crest.png");
    EXPECT_TRUE(QFile::exists(folder + "crest.png"));
    EXPECT_TRUE(boxes.asked.isEmpty());

    // A file that is no picture: the box, and the team keeps its crest.
    QFile bad(home.Path() + "bad.png");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no picture");
    bad.close();
    dialogs.answers << ScriptedDialogs::File(bad.fileName());
    w->ImageMiniEscudoEquipoMouseDown();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[1049]);
    EXPECT_EQ(teams.Cell(TableStore::TeamCrest, row), folder + "crest.png");
}
