// Handing analyses to the analysis window offscreen: the finish of a new
// analysis and of an edited one, and the loading of analysed matches with
// their players, tables, failures and frame-rate question.
#include "EncipheredFixtures.h"
#include "TestSupport.h"
#include "platform/VideoSamples.h"
#include "setup/AnalysedMatchFixtures.h"

#include "analysis/EventRegister.h"
#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "platform/DeferredPlainText.h"
#include "platform/RichTree.h"
#include "platform/SafeNames.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "teams/Unit_DATOS.h"
#include "widgets/WindowParts.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {
class Handover : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.ok);
        Program().DataRoot = home.Path() + "DATA/";
        Program().TeamSeasonName = "Alba [2010-2011]";
        Form2->Label_EQUIPO1->setText("Alba");
        season = Program().DataRoot + "Teams/Alba [2010-2011]/";
        matchesFolder = season + "Match_DataBase/";
        ASSERT_TRUE(QDir().mkpath(season + "Team_DataBase/Cruz"));
        TextTable &teams = Form_Datos->HG_Equipos;
        teams.Clear(20);
        for (int r : {1, 2}) {
            teams.SetCell(0, r, QString::number(r));
            teams.SetCell(1, r, r == 1 ? "Alba" : "Cruz");
            teams.SetCell(TableStore::TeamLoaded, r, "SI");
        }
        Form_Datos->HyperGrid_ListaPartidosSelect.Clear(300);
        video25 = SamplePath("mjpeg.avi");
        ASSERT_FALSE(video25.isEmpty());
        Form_Lumo->hide();
    }
    void TearDown() override
    {
        Program().TeamSeasonName.clear();
        Form2->Label_EQUIPO1->clear();
        // Nothing left to save: hiding the window would ask.
        Form_Datos->HG_ListaMultiPartidos.Clear(1);
        Form_Lumo->hide();
        for (TVideoEngine *p : Form_Lumo->AllMatchPlayers())
            p->ClosePlayer();
    }

    std::unique_ptr<TFormConfig> Open(int mode)
    {
        Program().ConfigMode = mode;
        Program().IsNewAnalysis = mode == 3 ? 0 : 1;
        auto w = std::make_unique<TFormConfig>(Form2);
        w->show();
        return w;
    }

    // A 30 fps video of two seconds, made once per test.
    QString Video30()
    {
        const QString path = home.Path() + "video30.avi";
        if (!QFileInfo::exists(path))
            RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=30", "-t", "2", "-c:v", "mjpeg", path});
        return path;
    }

    // A record of Alba-Cruz with a sheet entry and an event at frame 100,
    // listed in the browser's selection under `entry`.
    QString Listed(int entry, const QString &stem, const QString &videoPath, const QString &rate, bool plain = false,
                   const QString &timeReferences = "1;0;100;")
    {
        RecordFixture r;
        r.timeReferences = timeReferences;
        r.video = videoPath;
        r.frameRate = rate;
        r.events = {"1;;0;2;100;150;;;1;Alba;;Pase;;;;;;;;;;;;;;"};
        QStringList lines = r.Lines(stem + ".lumos");
        lines.insert(lines.indexOf("#ACTA DIGITAL#") + 1, "1;100;90;110;1;0;3;30;Alba --> [9] Nico;;;;;");
        const QString path = RecordPath(matchesFolder, stem);
        if (plain) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(lines.join("\r\n").toLatin1());
        } else {
            EXPECT_TRUE(WriteEnciphered(path, lines));
        }
        TextTable &chosen = Form_Datos->HyperGrid_ListaPartidosSelect;
        const int row = chosen.FindRow(0, QString());
        const QStringList cells = {QString::number(entry), "Alba", "Cruz", "2-1", "03/04/2011", "Liga", "", "", path,
                                   videoPath, rate};
        for (int c = 0; c < cells.size(); ++c)
            chosen.SetCell(c, row, cells[c]);
        chosen.SetCell(21, row, timeReferences); // as the browser reads it from the record
        return path;
    }

    static void List(TFormConfig *w, const QVector<int> &entries)
    {
        w->TreeView_ListadoP->clear();
        for (int e : entries) {
            auto *item = new QTreeWidgetItem(w->TreeView_ListadoP, {QString::number(e)});
            item->setData(0, ItemDataRole, e);
        }
    }

    static TVideoEngine *Player(int n)
    {
        return Form_Lumo->findChild<TVideoEngine *>(QStringLiteral("VG_Partido%1").arg(n));
    }

    TempProgramFolder home;
    Started app;
    QString season, matchesFolder, video25;
};
} // namespace

TEST_F(Handover, LoadingOneMatchFillsTheTablesWithoutExtraPlayers)
{
    Listed(0, "[2011-04-03] [Alba] (2-1) [Cruz]", video25, "25,00000000000");
    auto w = Open(2);
    List(w.get(), {0});
    QVector<int> bars;
    QObject::connect(w->ProgressBar_CargandoComponentes, &QProgressBar::valueChanged, [&](int v) { bars << v; });
    ScriptedMessages boxes;
    w->BitBtnAceptarSClick();

    EXPECT_TRUE(boxes.asked.isEmpty());
    EXPECT_EQ(bars, QVector<int>({15, 35, 65, 75, 90, 100}));
    EXPECT_EQ(w->Panel_Cargando->text(), LangText[2168] + "...");
    EXPECT_EQ(Player(1), nullptr);
    EXPECT_EQ(Form_Lumo->CurrentPlayer, Form_Lumo->VG_Partido0);
    EXPECT_EQ(Form_Lumo->VG_Partido0->PlayerFileName(), video25);
    const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    EXPECT_EQ(matches.RowCount(), 1);
    EXPECT_EQ(matches.Cell(0, 0), "0");
    EXPECT_EQ(matches.Cell(19, 0), "25,00000000000");
    const TextTable &sheet = Form_Datos->HG_ActaDigital;
    ASSERT_EQ(sheet.RowCount(), 2);
    EXPECT_EQ(sheet.Row(0).mid(0, 9), QStringList({"0", "0", "0", "0", "0", "", "", "0", "7"}));
    EXPECT_EQ(sheet.Cell(2, 1), "100");
    const TextTable &events = Form_Lumo->HyperGrid_Eventos;
    EXPECT_EQ(events.Cell(EventCol::Start, 1), "100");
    EXPECT_EQ(events.Cell(EventCol::Match, 1), "0");
    EXPECT_EQ(events.Cell(EventCol::Image, 1), "5");
    EXPECT_EQ(Form_Lumo->TreeView_Eventos->Items()->GetFirstNode()->StateIndex(), kCurrentMatchRootState);
    EXPECT_TRUE(Form_Lumo->isVisible());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Handover, SeveralMatchesGetTheirPlayersAndFailuresSkipOnlyTheirPart)
{
    Listed(0, "[2011-04-03] [Alba] (2-1) [Cruz]", video25, "25,00000000000");
    const QString plain = Listed(1, "[2011-04-10] [Cruz] (0-0) [Alba]", video25, "25,00000000000", true);
    const QString gone = Listed(2, "[2011-04-17] [Alba] (1-1) [Cruz]", video25, "25,00000000000");
    QFile::remove(gone);
    Listed(3, "[2011-04-24] [Alba] (3-0) [Cruz]", Video30(), "25,00000000000");
    // One that deciphers but has lost its sections.
    const QString cut = RecordPath(matchesFolder, "[2011-05-01] [Alba] (0-1) [Cruz]");
    Listed(4, "[2011-05-01] [Alba] (0-1) [Cruz]", video25, "25,00000000000");
    QStringList head;
    ASSERT_TRUE(ReadEncryptedTextFile(cut, &head));
    ASSERT_TRUE(WriteEnciphered(cut, head.mid(0, head.indexOf("#VARIABLES/CATEGORIAS#"))));
    // One whose event section holds a stray "#" line: opened, it would lose
    // the events after it at the next save.
    const QString stray = Listed(5, "[2011-05-08] [Alba] (1-0) [Cruz]", video25, "25,00000000000");
    QStringList strayLines;
    ASSERT_TRUE(ReadEncryptedTextFile(stray, &strayLines));
    strayLines.insert(strayLines.indexOf("#EVENTOS REGISTRADOS#") + 1, "#nota");
    ASSERT_TRUE(WriteEnciphered(stray, strayLines));
    // One whose teams section lost the rival's line: opened, the rival's
    // players would be read as the own team's.
    const QString oneTeam = Listed(6, "[2011-05-15] [Alba] (2-2) [Cruz]", video25, "25,00000000000");
    QStringList oneTeamLines;
    ASSERT_TRUE(ReadEncryptedTextFile(oneTeam, &oneTeamLines));
    oneTeamLines.removeIf([](const QString &line) { return line.startsWith("::EQUIPO2::"); });
    ASSERT_TRUE(WriteEnciphered(oneTeam, oneTeamLines));
    const QByteArray plainBytes = ReadAll(plain), cutBytes = ReadAll(cut), strayBytes = ReadAll(stray);
    const QByteArray oneTeamBytes = ReadAll(oneTeam);
    auto w = Open(2);
    List(w.get(), {0, 1, 2, 3, 4, 5, 6});
    ScriptedMessages boxes; // OK to every box: the rate question included
    w->LoadSelectedAnalyses();

    // Each refused record is named with why, and kept.
    const auto refused = [](const QString &name, const QString &why) {
        return LangText[1053] + " (" + name + ".lumos)\n" + LangText[9970].arg(why);
    };
    ReadFault notBase64, missing;
    notBase64.cipher = CipherFault::NotBase64;
    missing.file = ReadFault::File::Missing;
    // Every record is examined before any is loaded: the refusals come
    // first, then the question of the loading.
    ASSERT_EQ(boxes.asked.size(), 6);
    EXPECT_EQ(boxes.asked[0].text, refused("[2011-04-10] [Cruz] (0-0) [Alba]", ReadFaultText(notBase64)));
    EXPECT_EQ(boxes.asked[1].text, refused("[2011-04-17] [Alba] (1-1) [Cruz]", ReadFaultText(missing)));
    EXPECT_EQ(boxes.asked[2].text, refused("[2011-05-01] [Alba] (0-1) [Cruz]", LangText[9971].arg("#VARIABLES/CATEGORIAS#")));
    EXPECT_EQ(boxes.asked[3].text,
              refused("[2011-05-08] [Alba] (1-0) [Cruz]",
                      LangText[9973].arg(QString::number(strayLines.indexOf("#nota") + 1), "#nota",
                                         "#EVENTOS REGISTRADOS#")));
    EXPECT_EQ(boxes.asked[4].text, refused("[2011-05-15] [Alba] (2-2) [Cruz]", LangText[9946].arg("::EQUIPO2::")));
    // Each titled as a file that cannot be opened, as the browser titles
    // the records it cannot list.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(boxes.asked[i].title, LangText[1119]) << i;
    EXPECT_TRUE(boxes.asked[5].text.contains("30,00000000000"));
    EXPECT_TRUE(QString::fromUtf8(ReadAll(ErrorLogPath())).contains("Exception: CARV8480 "));

    // The vanished match and those whose records cannot be read (plain text,
    // sections lost, a stray line) are left out; the others are numbered 0
    // and 1.
    const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    ASSERT_EQ(matches.RowCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(matches.Cell(0, i), QString::number(i));
    ASSERT_NE(Player(1), nullptr);
    EXPECT_EQ(Player(2), nullptr);
    EXPECT_EQ(Player(1)->PlayerFileName(), Video30());
    // Each match has its kick-off row.
    const TextTable &sheet = Form_Datos->HG_ActaDigital;
    ASSERT_EQ(sheet.RowCount(), 4);
    EXPECT_EQ(sheet.Row(2).mid(0, 3), QStringList({"1", "0", "0"}));
    // The 30 fps match: OK moved its frames (100 -> 120) and marked it.
    EXPECT_EQ(sheet.Cell(2, 3), "120");
    const TextTable &events = Form_Lumo->HyperGrid_Eventos;
    EXPECT_EQ(events.Cell(EventCol::Start, 1), "100");
    EXPECT_EQ(events.Cell(EventCol::Start, 2), "120");
    EXPECT_EQ(events.Cell(EventCol::Match, 2), "1");
    EXPECT_EQ(matches.Cell(10, 1), "30,00000000000");
    EXPECT_EQ(matches.Cell(40, 1), "1");

    // The hidden event text holds the two opened records' event lines, the
    // same once shown; the full tree kept for searches is what a build of
    // the loaded register makes now.
    DeferredPlainText *memo = Form_Lumo->FlatMemo_DATOS_Eventos;
    const QStringList eventLines = memo->Text().split(u'\n');
    ASSERT_EQ(eventLines.size(), 2);
    for (const QString &line : eventLines)
        EXPECT_TRUE(line.contains(";Pase;")) << line.toStdString();
    memo->show();
    EXPECT_EQ(memo->toPlainText(), eventLines.join(u'\n'));
    memo->hide();
    const auto nodes = [](const RichTreeModel &tree) {
        QStringList out;
        for (const RichTreeNode *n : tree.Nodes())
            out << QStringLiteral("%1|%2|%3|%4|%5").arg(n->Level()).arg(n->Text()).arg(n->Data()).arg(n->StateIndex())
                       .arg(n->FontColor().name());
        return out;
    };
    RichTreeModel fresh;
    Form_Lumo->MakeRegister().BuildTree(fresh);
    EXPECT_EQ(nodes(*Form_Lumo->TreeView_EventosBusqueda->Items()), nodes(fresh));
    EXPECT_EQ(fresh.Count(), 4);

    // Every open match saved but the 30 fps one (loaded again below): the
    // records that could not be read keep everything they hold.
    for (int r = 0; r < matches.RowCount(); ++r)
        Form_Datos->HG_ListaMultiPartidos.SetCell(40, r, matches.Cell(9, r) == Video30() ? "" : "1");
    Form_Lumo->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
    EXPECT_EQ(matches.Cell(40, 0), "") << "the save ran";
    EXPECT_EQ(ReadAll(plain), plainBytes);
    EXPECT_EQ(ReadAll(cut), cutBytes);
    EXPECT_EQ(ReadAll(stray), strayBytes);
    EXPECT_EQ(ReadAll(oneTeam), oneTeamBytes);

    // A second load leaves nothing of the first; Cancel keeps the frames.
    auto again = Open(2);
    List(again.get(), {3});
    boxes.answers = {QMessageBox::Cancel};
    boxes.asked.clear();
    again->LoadSelectedAnalyses();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(Player(1), nullptr);
    EXPECT_EQ(Player(2), nullptr);
    EXPECT_EQ(matches.RowCount(), 1);
    EXPECT_EQ(Form_Lumo->HyperGrid_Eventos.Cell(EventCol::Start, 1), "100");
    EXPECT_EQ(EventListEnd(Form_Lumo->HyperGrid_Eventos), 2);
    // The event text is the second load's alone.
    EXPECT_EQ(memo->Text().split(u'\n').size(), 1);
    memo->show();
    EXPECT_EQ(memo->toPlainText(), memo->Text());
    EXPECT_FALSE(memo->toPlainText().contains(u'\n'));
    memo->hide();
}

TEST_F(Handover, TwoMatchesLoadedTogetherCaptionEachEventWithItsOwnClock)
{
    // Both events at frame 100 of a 25 fps video; the first match kicks off
    // at frame 50, the second at frame 75 (and its first half ends at 90).
    Listed(0, "[2011-04-03] [Alba] (2-1) [Cruz]", video25, "25,00000000000", false, "50;400;0;0;");
    Listed(1, "[2011-04-10] [Cruz] (0-0) [Alba]", video25, "25,00000000000", false, "75;90;95;400;");
    auto w = Open(2);
    List(w.get(), {0, 1});
    ScriptedMessages boxes;
    w->LoadSelectedAnalyses();
    ASSERT_EQ(Form_Datos->HG_ListaMultiPartidos.RowCount(), 2);

    TForm_Lumo *lumo = Form_Lumo;
    const auto captions = [&] {
        QString out;
        const RichTreeModel *tree = lumo->TreeView_Eventos->Items();
        for (int m = 0; m < tree->TopLevelCount(); ++m)
            for (int i = 0; i < tree->TopLevel(m)->Count(); ++i)
                out += tree->TopLevel(m)->Item(i)->Text() + " | ";
        return out.toStdString();
    };
    // 2 s after the first kick-off; in the second match 1 s (its short first
    // half) and 0 s into its second half.
    const std::string expected = "(00:02)  Alba  |||  Pase | (00:01)  Alba  |||  Pase | ";
    ASSERT_EQ(TagOf(lumo->Panel_Menu_Lumo), 1) << "the load ends in search mode";
    EXPECT_EQ(captions(), expected) << "the search tree";
    lumo->Btn_AplicLumo_Editar2->click();
    EXPECT_EQ(captions(), expected) << "the event tree";
    lumo->Btn_AplicLumo_Buscar2->click();
    EXPECT_EQ(captions(), expected) << "the search tree again";
}

// Two matches loaded together: whatever shows them again (the load, "Editar"
// and "Buscar", a search, an event of the other match chosen in the event
// grid), the event tree's choice and the register's current event lie in
// the match whose video and teams are on screen, where the next tag goes.
TEST_F(Handover, TwoMatchesLoadedTogetherKeepWhatATagActsOnInTheMatchShown)
{
    Listed(0, "[2011-04-03] [Alba] (2-1) [Cruz]", video25, "25,00000000000");
    Listed(1, "[2011-04-10] [Cruz] (0-0) [Alba]", video25, "25,00000000000");
    auto w = Open(2);
    List(w.get(), {0, 1});
    ScriptedMessages boxes;
    w->LoadSelectedAnalyses();
    TForm_Lumo *lumo = Form_Lumo;
    const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    const TextTable &events = lumo->HyperGrid_Eventos;
    ASSERT_EQ(matches.RowCount(), 2);
    const auto agree = [&](const char *after) {
        SCOPED_TRACE(after);
        const int current = lumo->CurrentMatchRow();
        EXPECT_EQ(lumo->CurrentPlayer, Player(current));
        EXPECT_EQ(lumo->PanelJugador1_TenisP->text().trimmed(), matches.Cell(1, current));
        const RichTreeNode *root = lumo->TreeView_Eventos->Selected();
        while (root && root->Parent())
            root = root->Parent();
        EXPECT_TRUE(!root || QString::number(root->Data()) == lumo->CurrentMatchRef())
            << "the event tree's choice lies in match " << root->Data();
        const int row = events.CurrentRow();
        EXPECT_TRUE(row >= EventListEnd(events) || events.Cell(EventCol::Match, row) == lumo->CurrentMatchRef())
            << "the current event is of match " << events.Cell(EventCol::Match, row).toStdString();
    };
    agree("the load");
    lumo->Btn_AplicLumo_Editar2->click();
    agree("Editar");
    lumo->Btn_AplicLumo_Buscar2->click();
    lumo->Btn_AplicLumo_Editar2->click();
    agree("Buscar, Editar");
    const int before = lumo->CurrentMatchRow();
    lumo->Btn_AplicLumo_Buscar2->click();
    lumo->FCB_Bus_Texto->setChecked(true);
    lumo->Edit_BuscarTexto->setEditText("nada de esto");
    lumo->RunEventSearch(1);
    EXPECT_EQ(lumo->CurrentMatchRow(), before) << "a search changes no match";
    agree("a search that finds nothing");
    lumo->Btn_AplicLumo_Editar2->click();
    // An event of the other match chosen in the grid shows that match.
    const int other = 1 - lumo->CurrentMatchRow();
    lumo->HyperGrid_EventosClick(events.FindRow(EventCol::Match, matches.Cell(0, other)));
    EXPECT_EQ(lumo->CurrentMatchRow(), other);
    agree("an event of the other match");
    lumo->Btn_AplicLumo_Editar2->click();
    agree("Editar after the other match");
}

TEST_F(Handover, FinishingANewAnalysisHandsItOver)
{
    auto w = Open(0);
    w->BtnMenuNuevoLumo->click();
    QCoreApplication::processEvents();
    // Without a name nothing is written and the analysis window stays hidden.
    {
        ScriptedMessages boxes;
        w->BtnFinalizarClick();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[1108] + "\n\n"
                                           + LangText[9906].arg(LangText[2510] + ", " + LangText[2511] + ", " + LangText[2515]));
        EXPECT_FALSE(Form_Lumo->isVisible());
        EXPECT_EQ(Form_Datos->HG_ListaMultiPartidos.Cell(40, 0), "");
    }
    w->SelectMatchTeam("Alba", 1);
    w->SelectMatchTeam("Cruz", 2);
    {
        // The first page names what is still missing: the date alone now.
        ScriptedMessages boxes;
        w->BtnSiguienteClick();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[1108] + "\n\n" + LangText[9906].arg(LangText[2515]));
    }
    w->Edit_Marcador->setPlainText("2-1");
    w->EditFechaComp->setText("03/04/2011");
    const QString name = "[2011-04-03] [Alba] (2-1) [Cruz].lumos";
    w->EditNombreArchivo->setText(name);
    w->VG_ConfigVideo->SetPlayerFileName(video25);
    ASSERT_TRUE(w->VG_ConfigVideo->OpenPlayer());
    // Players of an earlier analysis: gone after the finish.
    auto *extra = new TVideoEngine(Form_Lumo->PanelVideoPartido);
    extra->setObjectName("VG_Partido1");
    Form_Datos->HG_Jugadores.SetRow(Form_Datos->HG_Jugadores.AppendRow(),
                                    {"9", "Antiguo", "", "", "", "", "", "", "", "", "", "", "", "Cruz"});
    w->PlayerMenuTree = w->TreeView_EB_Plantilla;
    w->NuevoJugador1Click();

    // The set holds no variable: the finish asks first; "No" leads to the
    // variables page and hands nothing over.
    {
        ScriptedMessages boxes(QMessageBox::No);
        w->BtnFinalizarClick();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[8611]);
        EXPECT_EQ(w->WizardPage, 5);
        EXPECT_FALSE(Form_Lumo->isVisible());
        EXPECT_EQ(Form_Datos->HG_ListaMultiPartidos.Cell(40, 0), "");
    }
    ScriptedMessages boxes(QMessageBox::Yes);
    ScriptedDialogs dialogs;
    w->BtnFinalizarClick();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[8611]);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    EXPECT_EQ(matches.Cell(0, 0), "0");
    EXPECT_EQ(matches.Cell(8, 0), matchesFolder + "[2011-04-03] [Alba] (2-1) [Cruz]/" + name);
    EXPECT_EQ(matches.Cell(10, 0), "25,00000000000");
    EXPECT_EQ(matches.Cell(21, 0), QString("0;").repeated(18));
    EXPECT_TRUE(matches.Cell(27, 0).startsWith("Alba;0;0;0;1;1;$"));
    EXPECT_EQ(matches.Cell(40, 0), "1");
    EXPECT_TRUE(matches.Cell(17, 0).isEmpty());
    EXPECT_TRUE(QFileInfo(matchesFolder + "[2011-04-03] [Alba] (2-1) [Cruz]").isDir());
    EXPECT_FALSE(QFileInfo::exists(matches.Cell(8, 0)));
    const TextTable &sheet = Form_Datos->HG_ActaDigital;
    EXPECT_EQ(sheet.RowCount(), 1);
    EXPECT_EQ(sheet.Cell(8, 0), "7");
    // Cruz's players are the set-up's: the new one in, the old one out.
    const TextTable &players = Form_Datos->HG_Jugadores;
    EXPECT_EQ(players.FindRow(1, "Antiguo"), -1);
    EXPECT_GE(players.FindRow(1, LangText[2116]), 0);
    EXPECT_EQ(Player(1), nullptr);
    EXPECT_EQ(Form_Lumo->CurrentPlayer, Form_Lumo->VG_Partido0);
    EXPECT_EQ(Form_Lumo->VG_Partido0->PlayerFileName(), video25);
    EXPECT_TRUE(Form_Lumo->isVisible());
    RichTreeNode *root = Form_Lumo->TreeView_Eventos->Items()->GetFirstNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Text(), "[03/04/2011]  Alba [2-1] Cruz");
    EXPECT_EQ(Form_Lumo->TreeView_Eventos->Items()->Count(), 1);
}

TEST_F(Handover, EditingALaterMatchKeepsItsNumberSheetAndOtherVariables)
{
    TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    matches.Clear(2);
    matches.SetCell(0, 0, "0");
    matches.SetCell(0, 1, "1");
    matches.SetCurrentRow(1);
    TextTable &sheet = Form_Datos->HG_ActaDigital;
    sheet.Clear(1);
    sheet.SetRow(0, {"1", "0", "0", "0", "0", "", "", "0", "7"});
    sheet.SetRow(1, {"1", "3", "250"});
    TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    variables.Clear(1000);
    variables.SetRow(1, {"1", "1", "DeCero", "", "", "", "", "", "", "", "", "0"});
    variables.SetRow(2, {"1", "1", "DeUno", "", "", "", "", "", "", "", "", "1"});
    auto w = Open(3);
    w->EditNombreArchivo->setText("[2011-04-03] [Alba] (2-1) [Cruz].lumos");
    w->VG_ConfigVideo->SetPlayerFileName(video25);
    ASSERT_TRUE(w->VG_ConfigVideo->OpenPlayer());
    ScriptedMessages boxes;
    ScriptedDialogs dialogs;
    w->BitBtnAceptarSClick();
    EXPECT_TRUE(boxes.asked.isEmpty());
    EXPECT_TRUE(dialogs.asked.isEmpty());

    EXPECT_EQ(matches.Cell(0, 1), "1");
    EXPECT_EQ(matches.Cell(0, 0), "0");
    EXPECT_EQ(matches.Cell(40, 1), "1");
    EXPECT_EQ(sheet.RowCount(), 2);
    EXPECT_EQ(sheet.Cell(2, 1), "250");
    EXPECT_EQ(variables.Cell(2, 1), "DeCero");
    EXPECT_NE(variables.Cell(2, 2), "DeUno");
}

// The set-up's close box with text typed asks as the analysis window's
// close does: "Sí" hands the set-up over as "Aceptar" does, "No" lets the
// text go; nothing typed, or "Cancelar", asks nothing. A finish that a
// check stops keeps the window with what it shows.
TEST_F(Handover, TheSetUpsCloseBoxAsksAboutTypedText)
{
    const struct {
        const char *how;
        int mode;
        bool type, cancel;
        QMessageBox::StandardButton answer;
        bool asked, closed, kept;
    } cases[] = {
        {"nothing typed, the close box", 3, false, false, QMessageBox::Yes, false, true, false},
        {"typed, Cancelar", 3, true, true, QMessageBox::Yes, false, true, false},
        {"typed, the close box, No", 3, true, false, QMessageBox::No, true, true, false},
        {"typed, the close box, Sí", 3, true, false, QMessageBox::Yes, true, true, true},
        {"typed in a new analysis, the close box, Sí, its data missing", 0, true, false, QMessageBox::Yes, true, false,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
        matches.Clear(1);
        matches.SetCell(0, 0, "0");
        matches.SetCell(16, 0, "Campo viejo");
        matches.SetCurrentRow(0);
        auto w = Open(c.mode);
        if (c.mode == 3) {
            w->EditNombreArchivo->setText("[2011-04-03] [Alba] (2-1) [Cruz].lumos");
            w->VG_ConfigVideo->SetPlayerFileName(video25);
            ASSERT_TRUE(w->VG_ConfigVideo->OpenPlayer());
        } else {
            w->BtnMenuNuevoLumo->click();
        }
        if (c.type) {
            w->EditLugarComp->show();
            w->EditLugarComp->setFocus();
            w->EditLugarComp->clear();
            QTest::keyClicks(w->EditLugarComp, "Campo nuevo");
        }
        ScriptedMessages boxes(c.answer);
        ScriptedDialogs dialogs;
        if (c.cancel)
            w->BitBtnCancelar->click();
        else
            w->close();
        ASSERT_EQ(!boxes.asked.isEmpty(), c.asked);
        if (c.asked) {
            EXPECT_EQ(boxes.asked[0].text, LangText[1026]);
            EXPECT_EQ(boxes.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
        }
        EXPECT_EQ(!w->isVisible(), c.closed);
        if (!c.closed) {
            ASSERT_EQ(boxes.asked.size(), 2) << "the check says why";
            EXPECT_EQ(w->EditLugarComp->text(), "Campo nuevo");
            w->BitBtnCancelar->click();
        }
        if (c.mode == 3)
            EXPECT_EQ(matches.Cell(16, 0), c.kept ? "Campo nuevo" : "Campo viejo");
        Form_Lumo->ForgetUnsavedMatches();
        Form_Lumo->hide();
    }
}

// When every chosen record is refused, no analysis opens: what was open
// stays as it was (or the window stays closed), and the browser stays to
// choose again. Each record is named with why and kept byte for byte.
TEST_F(Handover, RecordsRefusedAloneOpenNoAnalysis)
{
    const QString good = Listed(0, "[2011-04-03] [Alba] (2-1) [Cruz]", video25, "25,00000000000");
    const QString damaged = Listed(1, "[2011-04-10] [Cruz] (0-0) [Alba]", video25, "25,00000000000");
    QStringList lines;
    ASSERT_TRUE(ReadEncryptedTextFile(damaged, &lines));
    // A "#" line among team 1's players: opened, a save would write the
    // rival without its colour, name or players.
    lines.insert(lines.indexOf("#EQUIPOS/DEPORTISTAS#") + 2, "#");
    ASSERT_TRUE(WriteEnciphered(damaged, lines));
    const QByteArray bytes = ReadAll(damaged);
    const QString told = LangText[1053] + " ([2011-04-10] [Cruz] (0-0) [Alba].lumos)\n";

    // Nothing open: the analysis window stays closed.
    {
        auto w = Open(2);
        List(w.get(), {1});
        ScriptedMessages boxes;
        w->BitBtnAceptarSClick(); // the loading cover, then the load
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_TRUE(boxes.asked[0].text.startsWith(told)) << boxes.asked[0].text.toStdString();
        EXPECT_FALSE(Form_Lumo->isVisible()) << "no empty analysis opens";
        EXPECT_TRUE(w->isVisible()) << "the browser stays";
        EXPECT_FALSE(w->Panel_CargandoComponentes->isVisible());
        EXPECT_EQ(ReadAll(damaged), bytes);
    }

    // An analysis open: it stays as it was, with its unsaved event.
    {
        auto w = Open(2);
        List(w.get(), {0});
        ScriptedMessages boxes;
        w->LoadSelectedAnalyses();
        ASSERT_TRUE(Form_Lumo->isVisible());
    }
    const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    Form_Lumo->HyperGrid_Eventos.SetCell(EventCol::Comment, 1, "sin guardar");
    Form_Datos->HG_ListaMultiPartidos.SetCell(TableStore::MatchUnsaved, 0, "1");
    const QByteArray goodBytes = ReadAll(good);
    {
        auto w = Open(2);
        List(w.get(), {1});
        ScriptedMessages boxes;
        w->LoadSelectedAnalyses();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_TRUE(boxes.asked[0].text.startsWith(told));
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_TRUE(Form_Lumo->isVisible());
    ASSERT_EQ(matches.RowCount(), 1);
    EXPECT_EQ(NormalizeStoredPath(matches.Cell(8, 0)), good);
    EXPECT_EQ(matches.Cell(TableStore::MatchUnsaved, 0), "1");
    EXPECT_EQ(Form_Lumo->HyperGrid_Eventos.Cell(EventCol::Comment, 1), "sin guardar");
    EXPECT_EQ(ReadAll(good), goodBytes) << "nothing was saved for a load that did not happen";
    EXPECT_EQ(ReadAll(damaged), bytes);
    Form_Datos->HG_ListaMultiPartidos.SetCell(TableStore::MatchUnsaved, 0, "");
}

// A load over an open analysis: while it runs, neither the event tree nor
// the search tree shows the previous record; once done, both show what a
// build of the new register makes (captions, levels, data, states,
// colours), the previous record's nodes gone.
TEST_F(Handover, ALoadOverAnotherShowsNoneOfThePreviousRecord)
{
    Listed(0, "[2011-04-03] [Alba] (2-1) [Cruz]", video25, "25,00000000000");
    Listed(1, "[2011-04-10] [Cruz] (0-0) [Alba]", video25, "25,00000000000");
    ScriptedMessages boxes;
    auto first = Open(2);
    List(first.get(), {0, 1});
    first->LoadSelectedAnalyses();
    TForm_Lumo *lumo = Form_Lumo;
    ASSERT_EQ(lumo->TreeView_Eventos->Items()->Count(), 4);
    ASSERT_EQ(lumo->TreeView_EventosBusqueda->Items()->Count(), 4);

    auto second = Open(2);
    List(second.get(), {1});
    QStringList meanwhile;
    QObject::connect(second->ProgressBar_CargandoComponentes, &QProgressBar::valueChanged, [&](int v) {
        meanwhile << QStringLiteral("%1: %2 %3")
                         .arg(v)
                         .arg(lumo->TreeView_Eventos->Items()->Count())
                         .arg(lumo->TreeView_EventosBusqueda->Items()->Count());
    });
    second->LoadSelectedAnalyses();
    EXPECT_EQ(meanwhile, QStringList({"15: 0 0", "35: 0 0", "65: 0 0", "75: 0 0", "90: 0 0", "100: 2 2"}));

    const auto nodes = [](const RichTreeModel &tree) {
        QStringList out;
        for (const RichTreeNode *n : tree.Nodes())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(n->Level())
                       .arg(n->Text())
                       .arg(n->Data())
                       .arg(n->ImageIndex())
                       .arg(n->StateIndex())
                       .arg(n->FontColor().name())
                       .arg(n->Bold());
        return out;
    };
    RichTreeModel fresh;
    lumo->MakeRegister().BuildTree(fresh);
    ASSERT_EQ(fresh.Count(), 2);
    EXPECT_EQ(nodes(*lumo->TreeView_EventosBusqueda->Items()), nodes(fresh)) << "the search tree";
    lumo->Btn_AplicLumo_Editar2->click();
    fresh.GetFirstNode()->SetStateIndex(kCurrentMatchRootState);
    EXPECT_EQ(nodes(*lumo->TreeView_Eventos->Items()), nodes(fresh)) << "the event tree";
    EXPECT_EQ(EventListEnd(lumo->HyperGrid_Eventos), 2);
    Form_Datos->HG_ListaMultiPartidos.SetCell(TableStore::MatchUnsaved, 0, "");
}
