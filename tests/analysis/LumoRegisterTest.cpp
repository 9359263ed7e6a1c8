// The analysis window's register and saving on a real 25 fps video: live
// insertions and deletions against the rebuilt tree, deletions of branches
// with their sheet entries and photos, saving marked matches, failures, and
// what hiding the window does to unsaved work.
#include "AnalysisFixture.h"
#include "TestSupport.h"
#include "platform/VideoSamples.h"

#include "analysis/AnalysisRecord.h"
#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "formats/DataFiles.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "teams/TeamSeasonText.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

using namespace EventCol;

namespace {
const QString kTeamSeason = QStringLiteral("Atletico Sur [2026-2027]");

// The program started, a team-season open, and match 0 (and optionally 1)
// open on a 4-second video at 25 frames per second.
struct OpenAnalysis {
    explicit OpenAnalysis(int matchCount = 1)
    {
        ok = app.ok;
        if (!ok)
            return;
        Program().TeamSeasonName = kTeamSeason;
        Form2->Label_EQUIPO1->setText("Atletico Sur");
        place = TForm_Datos::CurrentPlace();
        TextTable &m = Form_Datos->HG_ListaMultiPartidos;
        m.Clear(0);
        for (int r = 0; r < matchCount; ++r) {
            const QString stem = QStringLiteral("Partido%1").arg(r + 1);
            SetMatchRow(m, r, r == 0 ? "Atletico Sur" : "Norte", r == 0 ? "Rival Norte" : "Atletico Sur",
                        RecordPath(stem));
            // Periods of 2 s each way around frame 50.
            m.SetCell(21, r, "1;49;51;100;0;0;0;0;0;0;0;0;0;0;0;0;0;0;");
        }
        m.SetCurrentRow(0);
        LangText[LangTextArray::kCurrentAnalysisName] = "Partido1.lumos";
        w = Form_Lumo;
        w->CurrentPlayer = w->VG_Partido0;
        w->VG_Partido0->SetPlayerFileName(SamplePath("h264_bframes.mp4"));
        ok = w->VG_Partido0->OpenPlayer();
        w->VideoFrameRate = w->VG_Partido0->PlayerFrameRate();
        w->ReadTimeReferences(0);
        w->DeleteAllEvents();
        Program().PauseAfterEventOption = 1;
    }
    QString MatchFolder(const QString &stem) const { return place.Folder() + "Match_DataBase/" + stem + "/"; }
    QString RecordPath(const QString &stem) const { return MatchFolder(stem) + stem + ".lumos"; }
    void Seek(qint64 frame) const { w->VG_Partido0->SetPlayerFramePosition(frame); }
    // Registers a variable event at the current frame.
    void Variable(const QString &text, int before, int after) const
    {
        w->EventSubjectText = "ATS --> [9] Juan";
        w->EventDescriptionText = text;
        w->InsertEvent(PlainEvent, 2, w->VG_Partido0->PlayerFramePosition(), before, after, 40, 41);
    }
    QStringList Live() const { return DumpTree(*w->TreeView_Eventos->Items()); }
    QStringList Rebuilt() const
    {
        w->BuildEventTree(w->TreeView_Eventos);
        return Live();
    }
    RichTreeNode *Node(qint64 key) const { return w->TreeView_Eventos->Items()->FindByData(key, 1); }
    TextTable &Grid() const { return w->HyperGrid_Eventos; }
    TextTable &Matches() const { return Form_Datos->HG_ListaMultiPartidos; }

    TempProgramFolder home;   // a data folder of its own for each test
    Started app;
    bool ok = false;
    TeamSeasonPlace place;
    TForm_Lumo *w = nullptr;
};

// The event rows of a match as they stand, for a before/after comparison.
QStringList EventRows(const TextTable &grid)
{
    QStringList rows;
    for (int r = 1; r < EventListEnd(grid); ++r)
        rows << grid.Row(r).join(u';');
    return rows;
}
} // namespace

TEST(LumoRegister, LiveTreeIsTheTreeItsRebuildMakes)
{
    OpenAnalysis a;
    ASSERT_TRUE(a.ok);
    ScriptedMessages answers(QMessageBox::Ok);
    TForm_Lumo *w = a.w;

    a.Seek(60);
    a.Variable("Ataque", 1, 1);                            // 35-85, the sequence
    a.Seek(70);
    w->InsertEvent(PlainEvent, 1, 70, 0, 0, 12, 11);       // a point inside it
    a.Seek(80);
    a.Variable("Pase", 0, 1);                              // 80-105: reaches past its parent
    a.Seek(95);
    w->InsertEvent(PlainEvent, 1, 95, 0, 0, 12, 11);       // inside the child only: level 2
    a.Seek(20);
    w->EventSubjectText = "ATS --> [9] Juan";
    w->EventDescriptionText = "Gol";
    w->InsertEvent(PresetEvent, 2, 20, 0, 0, 114, 113);    // a preset, never a child
    w->AddMatchSheetEntry(113, 20, 0);
    a.Seek(10);
    w->InsertEvent(PlainEvent, 1, 10, 0, 0, 12, 11);
    EXPECT_EQ(RedrawLockOwner(), 0);

    const RichTreeNode *root = w->TreeView_Eventos->Items()->TopLevel(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Count(), 3);
    EXPECT_EQ(a.Grid().Cell(Level, FindEventRow(a.Grid(), 4)), "2");
    EXPECT_EQ(a.Node(4)->Level(), 3);
    // Captions of top-level events carry the match clock of their in-frame.
    EXPECT_EQ(a.Node(1)->Text(), "(00:01)  ATS --> [9] Juan  |||  Ataque");
    EXPECT_EQ(a.Node(6)->Text(), "(00:00)  " + LangText[9003] + "  |||  006");
    EXPECT_EQ(a.Node(2)->Text(), LangText[9003] + "  |||  002");
    EXPECT_EQ(Form_Datos->HG_ActaDigital.Cell(1, 1), "5");
    EXPECT_EQ(a.Matches().Cell(40, 0), "1");
    EXPECT_EQ(w->CurrentEventStart, 10);
    EXPECT_EQ(w->TreeView_Eventos->Selected(), a.Node(6));
    EXPECT_EQ(a.Grid().CurrentRow(), FindEventRow(a.Grid(), 6));

    // Delete the child that holds the level-2 event, then compare.
    w->TreeView_Eventos->SetSelected(a.Node(3));
    w->EliminarEvento1Click();
    EXPECT_EQ(a.Node(4), nullptr);
    EXPECT_EQ(FindEventRow(a.Grid(), 4), -1);
    const QStringList live = a.Live();
    EXPECT_EQ(a.Rebuilt(), live);
    EXPECT_EQ(DumpTree(*w->TreeView_EventosBusqueda->Items()), live);

    // Before kick-off (frame 0 lies in no period) a caption carries no
    // prefix at all, not an empty "()  ".
    a.Seek(0);
    w->InsertEvent(PlainEvent, 1, 0, 0, 0, 12, 11);
    EXPECT_EQ(w->TreeView_Eventos->Selected()->Text(), LangText[9003] + "  |||  007");

    // With the prefix switched off no caption carries a clock.
    w->Btn_RefTiempoClip->setProperty("Tag", 0);
    a.Rebuilt();
    EXPECT_EQ(a.Node(1)->Text(), "ATS --> [9] Juan  |||  Ataque");
}

// The full tree kept for searches is what a build makes at the time it is
// asked for: taken over from the event tree's build when nothing it reads
// has changed since, built again after any change of what it shows.
TEST(LumoRegister, TheSearchTreeIsWhatABuildMakesAfterWhateverChangedSinceTheEventTree)
{
    OpenAnalysis a;
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = a.w;
    w->Btn_RefTiempoClip->setProperty("Tag", 1);
    for (int frame : {10, 60, 80}) {
        a.Seek(frame);
        a.Variable(QStringLiteral("Pase %1").arg(frame), 0, 1);
    }
    // One event unmarked and unadjusted: its caption takes the plain colour.
    a.Grid().SetCell(Mark, FindEventRow(a.Grid(), 1), "");
    a.Grid().SetCell(Adjusted, FindEventRow(a.Grid(), 1), "");
    RichTreeModel &search = *w->TreeView_EventosBusqueda->Items();
    const auto built = [&] {
        RichTreeModel fresh;
        w->MakeRegister().BuildTree(fresh);
        return DumpTree(fresh);
    };
    const struct {
        const char *what;
        std::function<void()> change;
    } cases[] = {
        {"nothing", [] {}},
        {"an event's text", [&] { a.Grid().SetCell(Text, FindEventRow(a.Grid(), 2), "Tiro"); }},
        {"the match's row", [&] { a.Matches().SetCell(1, 0, "Otro Sur"); }},
        {"the clock button", [&] { w->Btn_RefTiempoClip->setProperty("Tag", 0); }},
        {"the clock button back", [&] { w->Btn_RefTiempoClip->setProperty("Tag", 1); }},
        {"the plain colour", [&] { w->PlainEventColor = QColor(Qt::darkCyan); }},
        {"the search tree's own node", [&] { search.TopLevel(0)->SetText("stale"); }},
        {"the video closed", [&] { w->VG_Partido0->ClosePlayer(); }},
    };
    for (const auto &c : cases) {
        w->BuildEventTree(w->TreeView_Eventos);
        const QStringList before = built();
        c.change();
        const QStringList expected = built();
        if (QLatin1String(c.what) != QLatin1String("nothing") && QLatin1String(c.what) != QLatin1String("the search tree's own node"))
            EXPECT_NE(expected, before) << c.what << ": the change shows in a build";
        w->BuildEventTree(w->TreeView_EventosBusqueda);
        EXPECT_EQ(DumpTree(search), expected) << c.what;
        // Asked again with nothing changed, it stays what a build makes.
        w->BuildEventTree(w->TreeView_EventosBusqueda);
        EXPECT_EQ(DumpTree(search), expected) << c.what;
    }
}

TEST(LumoRegister, DeletingABranchTakesItsRowsSheetEntriesAndPhotosInsideTheMatchFolderOnly)
{
    OpenAnalysis a;
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = a.w;
    // A sequence that adopted a preset (with its sheet entry) and a photo
    // whose stored name leads out of the match folder.
    TextTable &g = a.Grid();
    g.SetRow(1, {"1", "", "0", "1", "10", "90", "", "0-0", "1//", "", "", "", "Secuencia de vídeo", "", "", "10", "",
                 "", "", "", "18", "17", "", "", "", "0", "1"});
    g.SetRow(2, {"2", "1", "1", "0", "20", "40", "", "0-0", "1//", "ATS", "1", "Gol", "", "", "", "30", "", "", "", "",
                 "114", "113", "", "", "", "0", "2"});
    g.SetRow(3, {"3", "1", "1", "4", "50", "50", "", "0-0", "1//", "", "", "", "", "", "", "50", "", "../x.jpg", "",
                 "", "", "", "", "", "", "0", "3"});
    g.SetRow(4, {"4", "", "0", "2", "95", "99", "", "0-0", "1//", "ATS", "", "Tiro", "", "", "", "95", "", "", "", "",
                 "12", "11", "", "", "", "0", "4"});
    KeepFreeRowAfterEvents(g);
    TextTable &sheet = Form_Datos->HG_ActaDigital;
    sheet.SetRow(1, {"0", "2", "30", "20", "40", "1", "", "113", "113", "ATS", "", "", "", ""});
    QDir().mkpath(a.MatchFolder("Partido1"));
    const QString inside = a.MatchFolder("Partido1") + "x.jpg";
    const QString outside = a.place.Folder() + "Match_DataBase/x.jpg";
    for (const QString &path : {inside, outside}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpeg");
    }
    // A thumbnail past number 2000 goes with the rebuild.
    auto *stray = new QWidget(w->ScrollBoxFotos);
    stray->setObjectName("Imagen2500");
    w->PhotoThumbnailCount = 1;
    w->BuildEventTree(w->TreeView_Eventos);
    EXPECT_EQ(w->ScrollBoxFotos->findChild<QWidget *>("Imagen2500"), nullptr);
    a.Matches().SetCell(40, 0, "");

    // Cancelled: nothing changes.
    ScriptedMessages answers(QMessageBox::Cancel);
    w->TreeView_Eventos->SetSelected(a.Node(1));
    const QStringList before = EventRows(g);
    w->EliminarEvento1Click();
    EXPECT_EQ(EventRows(g), before);
    ASSERT_EQ(answers.asked.size(), 1);
    EXPECT_EQ(answers.asked[0].text, LangText[1016]);
    EXPECT_EQ(answers.asked[0].title, LangText[1002]);
    EXPECT_EQ(w->ModalBoxOpen, 0);

    answers.answers = {QMessageBox::Ok};
    w->EliminarEvento1Click();
    EXPECT_EQ(EventRows(g).size(), 1);
    EXPECT_EQ(g.Cell(Key, 1), "4");
    EXPECT_EQ(sheet.RowCount(), 1);   // the kick-off alone
    EXPECT_FALSE(QFileInfo::exists(inside));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_EQ(a.Matches().Cell(40, 0), "1");
    EXPECT_EQ(w->TreeView_Eventos->Items()->TopLevel(0)->Count(), 1);
    EXPECT_EQ(w->ModalBoxOpen, 0);
}

TEST(LumoRegister, DeleteAllEmptiesAndMarksEveryMatch)
{
    OpenAnalysis a(2);
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = a.w;
    a.Seek(30);
    w->InsertEvent(PlainEvent, 1, 30, 0, 0, 12, 11);
    for (int m : {0, 1})
        a.Matches().SetCell(40, m, "");
    ScriptedMessages answers(QMessageBox::Ok);
    w->TreeView_Eventos->SetSelected(nullptr);
    w->PopupMenu_EventosPopup();
    EXPECT_FALSE(w->EliminarEvento1->isVisible());
    EXPECT_TRUE(w->BorrartodoslosEventos1->isVisible());
    w->BorrartodoslosEventos1Click();
    EXPECT_EQ(EventListEnd(a.Grid()), 1);
    const TextTable &sheet = Form_Datos->HG_ActaDigital;
    ASSERT_EQ(sheet.RowCount(), 2);
    EXPECT_EQ(sheet.Row(1).mid(0, 9), QStringList({"1", "0", "0", "0", "0", "0", "0", "0", "7"}));
    const RichTreeModel &tree = *w->TreeView_Eventos->Items();
    ASSERT_EQ(tree.Count(), 2);
    EXPECT_EQ(tree.TopLevel(0)->StateIndex(), 6);
    EXPECT_EQ(tree.TopLevel(1)->StateIndex(), 5);
    EXPECT_EQ(w->MatchRootNodes[1], tree.TopLevel(1));
    EXPECT_EQ(a.Matches().Cell(40, 0), "1");
    EXPECT_EQ(a.Matches().Cell(40, 1), "1");
}

TEST(LumoRegister, SequenceStartOpensASequenceAndPlays)
{
    OpenAnalysis a;
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = a.w;
    w->resize(1400, 800);
    a.Seek(40);
    w->StartSequenceMark();
    w->ShowPossessionTimePanel();
    EXPECT_EQ(w->BtnFrIniJug->property("Tag").toInt(), 2);
    EXPECT_TRUE(w->BtnFrFinJug->isEnabled());
    EXPECT_EQ(w->ScoreboardSide, 1);
    EXPECT_EQ(w->SequenceStartFrame, 40);
    EXPECT_EQ(w->VG_Partido0->PlayerState(), ps_Playing);
    EXPECT_EQ(w->BtnFrIniJug->width(), w->PanelInsertEvent->width() / 2);
    EXPECT_EQ(w->BtnFrFinJug->x(), w->BtnFrIniJug->x() + w->BtnFrIniJug->width() - 1);
    EXPECT_EQ(w->BtnFrFinJug->x() + w->BtnFrFinJug->width(), w->PanelInsertEvent->width());
    EXPECT_FALSE(w->PanelInfo_TiempoPosesion->isHidden());
    EXPECT_EQ(w->Label_TiempoPosesion->text(), "00:00");
    w->VG_Partido0->PausePlayer();
}

// ---------------------------------------------------------------- saving

TEST(LumoSave, MarkedMatchesAreWrittenWithTheirRivalsAndUnmarked)
{
    OpenAnalysis a(2);
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = a.w;
    TextTable &teams = Form_Datos->HG_Equipos;
    teams.SetRow(1, {"1", "Atletico Sur", "", "", "", "", "", "", "", "", "SI"});
    teams.SetRow(2, {"2", "Rival Norte", "", "", "clBlue", "", "", "", "", "", "SI", "SI"});
    teams.SetRow(3, {"3", "Norte", "", "", "", "", "", "", "", "", "", "SI"});   // never loaded
    a.Seek(30);
    w->InsertEvent(PlainEvent, 1, 30, 0, 0, 12, 11);
    a.Matches().SetCell(40, 1, "");

    // Another button only makes the folders.
    w->Btn_AplicLumo_Guardar2MouseDown(Qt::RightButton);
    EXPECT_TRUE(QFileInfo(a.MatchFolder("Partido1")).isDir());
    for (const char *sub : {"Team_DataBase", "Report_DataBase", "Video_DataBase"})
        EXPECT_TRUE(QFileInfo(a.place.Folder() + sub).isDir()) << sub;
    EXPECT_FALSE(QFileInfo::exists(a.RecordPath("Partido1")));
    EXPECT_EQ(a.Matches().Cell(40, 0), "1");

    QString cwd = QDir::currentPath();
    w->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
    EXPECT_EQ(QDir::currentPath(), cwd);
    EXPECT_FALSE(w->SavingAnalysis);
    QStringList text;
    ASSERT_TRUE(ReadEncryptedTextFile(a.RecordPath("Partido1"), &text));
    EXPECT_EQ(text.mid(0, 2), QStringList({"#VER#", "13"}));
    EXPECT_TRUE(text.contains("Partido1.lumos"));
    EXPECT_EQ(text[text.indexOf("#EVENTOS REGISTRADOS#") + 1].section(';', 11, 11), "001");
    EXPECT_EQ(Form_Datos->MemoEventos, text);
    EXPECT_EQ(a.Matches().Cell(40, 0), "");
    // Match 1 was not marked: no record.
    EXPECT_FALSE(QFileInfo::exists(a.RecordPath("Partido2")));
    // The loaded rival gets its file; the own team never does.
    EXPECT_TRUE(QFileInfo::exists(a.place.RivalFilePath("Rival Norte")));
    EXPECT_FALSE(QFileInfo::exists(a.place.RivalFilePath("Atletico Sur")));

    // The autosave does the same while no modal box is open.
    a.Matches().SetCell(40, 1, "1");
    QDir().mkpath(a.MatchFolder("Partido2"));
    w->ModalBoxOpen = 1;
    w->Timer_GuardarTimer();
    EXPECT_EQ(a.Matches().Cell(40, 1), "1");
    w->ModalBoxOpen = 0;
    w->Timer_GuardarTimer();
    EXPECT_EQ(a.Matches().Cell(40, 1), "");
    EXPECT_TRUE(QFileInfo::exists(a.RecordPath("Partido2")));
    // The unloaded rival of match 1 gets no file.
    EXPECT_FALSE(QFileInfo::exists(a.place.RivalFilePath("Norte")));
    EXPECT_EQ(w->Timer_Guardar->interval(), 30000);
    EXPECT_TRUE(w->Timer_Guardar->isActive());
}

TEST(LumoSave, AMatchThatCannotBeWrittenKeepsItsMarkAndItsOldFile)
{
    OpenAnalysis a(2);
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = a.w;
    a.Seek(30);
    w->InsertEvent(PlainEvent, 1, 30, 0, 0, 12, 11);
    w->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
    const QByteArray old = ReadAll(a.RecordPath("Partido1"));
    ASSERT_FALSE(old.isEmpty());

    a.Seek(60);
    w->InsertEvent(PlainEvent, 1, 60, 0, 0, 12, 11);
    // Match 2's folder does not exist: its record can never be written.
    a.Matches().SetCell(8, 1, a.RecordPath("Partido2"));
    a.Matches().SetCell(40, 1, "1");
    QFile::setPermissions(a.MatchFolder("Partido1"), QFile::ReadOwner | QFile::ExeOwner);
    ScriptedMessages answers;
    {
        WritesFail fail;
        w->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
    }
    QFile::setPermissions(a.MatchFolder("Partido1"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(answers.asked.size(), 2);
    // Each message names the file that could not be written, and why: a
    // folder that may not be written (or, for a user the system lets write
    // anyway, the size limit), and a folder that does not exist.
    const QString first = LangText[1037] + "\n" + QDir::toNativeSeparators(a.RecordPath("Partido1")) + "\n";
    EXPECT_TRUE(answers.asked[0].text == first + LangText[9990].arg(LangText[9985])
                || answers.asked[0].text == first + LangText[9990].arg(LangText[9986]))
        << answers.asked[0].text.toStdString();
    EXPECT_EQ(answers.asked[1].text, LangText[1037] + "\n" + QDir::toNativeSeparators(a.RecordPath("Partido2")) + "\n"
                                         + LangText[9990].arg(LangText[9984]));
    EXPECT_EQ(answers.asked[0].title, LangText[1014]);
    EXPECT_EQ(answers.asked[0].icon, MsgIcon::Warning);
    EXPECT_EQ(a.Matches().Cell(40, 0), "1");
    EXPECT_EQ(a.Matches().Cell(40, 1), "1");
    EXPECT_EQ(ReadAll(a.RecordPath("Partido1")), old);
    EXPECT_EQ(w->ModalBoxOpen, 0);
    EXPECT_FALSE(w->SavingAnalysis);

    // The next save writes the first; the second fails alone, and says so.
    answers.asked.clear();
    w->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
    EXPECT_EQ(a.Matches().Cell(40, 0), "");
    EXPECT_NE(ReadAll(a.RecordPath("Partido1")), old);
    EXPECT_EQ(a.Matches().Cell(40, 1), "1");
    EXPECT_EQ(answers.asked.size(), 1);
    EXPECT_TRUE(ReadAll(ErrorLogPath()).contains("Exception: GUAR2773 "));
}

// A rival file that could not be written once its match's record was is
// promised to the next save: that save writes it, though the match has
// nothing new; until then the window holds something unsaved.
TEST(LumoSave, ARivalFileNotWrittenIsWrittenByTheNextSave)
{
    OpenAnalysis a(2);
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = a.w;
    TextTable &teams = Form_Datos->HG_Equipos;
    teams.SetRow(1, {"1", "Atletico Sur", "", "", "", "", "", "", "", "", "SI"});
    teams.SetRow(2, {"2", "Rival Norte", "", "", "clBlue", "", "", "", "", "", "SI", "SI"});
    a.Seek(30);
    w->InsertEvent(PlainEvent, 1, 30, 0, 0, 12, 11);
    a.Matches().SetCell(40, 1, "");
    // A file stands where the rival's folder should be.
    const QString rivalFile = a.place.RivalFilePath("Rival Norte");
    const QString rivalFolder = QFileInfo(rivalFile).absolutePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(rivalFolder).absolutePath()));
    ASSERT_TRUE(QFile(rivalFolder).open(QIODevice::WriteOnly));
    ScriptedMessages answers;
    w->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
    ASSERT_EQ(answers.asked.size(), 1);
    EXPECT_TRUE(answers.asked[0].text.startsWith(LangText[8722] + "\n" + QDir::toNativeSeparators(rivalFile)))
        << answers.asked[0].text.toStdString();
    EXPECT_TRUE(answers.asked[0].text.endsWith(LangText[8723])) << "the next save is promised";
    EXPECT_TRUE(QFileInfo::exists(a.RecordPath("Partido1")));
    EXPECT_EQ(a.Matches().Cell(40, 0), "");
    EXPECT_TRUE(w->HasUnsavedMatches()) << "the rival's file is still to be written";

    // The folder mended, the next "Guardar" keeps the promise.
    ASSERT_TRUE(QFile::remove(rivalFolder));
    answers.asked.clear();
    w->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
    EXPECT_TRUE(answers.asked.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(rivalFile));
    EXPECT_FALSE(w->HasUnsavedMatches());
}

namespace {
// The pointer brought onto the window's close button, then away from it.
void PassOverCloseButton(TForm_Lumo *w)
{
    QWindow *window = w->windowHandle();
    const QPoint on = w->BtnFormMax->mapTo(w, w->BtnFormMax->rect().center());
    QTest::mouseMove(window, on);
    QTest::mouseMove(window, on - QPoint(0, on.y() - w->height() / 2));
    QCoreApplication::processEvents();
}
} // namespace

TEST(LumoSave, WhileSavesFailTheCloseIsReachedAndEachFailureIsToldOnceWithItsReason)
{
    OpenAnalysis a;
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = a.w;
    const QString record = a.RecordPath("Partido1");
    const QString folder = a.MatchFolder("Partido1").chopped(1);
    a.Seek(30);
    w->InsertEvent(PlainEvent, 1, 30, 0, 0, 12, 11);
    w->resize(1200, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ScriptedMessages answers(QMessageBox::Ok);
    const auto told = [&](int box) { return answers.asked.value(box).text; };
    const auto saveOverAndOver = [&] {
        for (int pass = 0; pass < 3; ++pass) {
            PassOverCloseButton(w);
            w->Timer_GuardarTimer();
        }
    };

    // The match folder cannot take the record (a file stands in its place):
    // the first save that fails tells it, with the reason the log has; the
    // pointer coming onto the close button again and again, and the
    // autosave, tell it no more.
    ASSERT_TRUE(QDir().mkpath(a.place.Folder() + "Match_DataBase"));
    ASSERT_TRUE(QFile(folder).open(QIODevice::WriteOnly));
    saveOverAndOver();
    ASSERT_EQ(answers.asked.size(), 1);
    const QString blocked = told(0).section(u'\n', 2);
    EXPECT_EQ(told(0).section(u'\n', 0, 1), LangText[1037] + "\n" + QDir::toNativeSeparators(record));
    EXPECT_TRUE(blocked.startsWith(LangText[9990].section(u'%', 0, 0))) << told(0).toStdString();
    EXPECT_EQ(answers.asked[0].title, LangText[1014]);
    EXPECT_EQ(a.Matches().Cell(40, 0), "1");

    // Another condition (the disk takes nothing more) is told once in its turn.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        WritesFail full;
        saveOverAndOver();
    }
    ASSERT_EQ(answers.asked.size(), 2);
    const QString reason = told(1).section(u'\n', 2);
    EXPECT_EQ(told(1).section(u'\n', 0, 1), LangText[1037] + "\n" + QDir::toNativeSeparators(record));
    EXPECT_EQ(reason, LangText[9990].arg(LangText[9986]));
    EXPECT_NE(reason, blocked);

    // The "Guardar" the user presses always says that the save failed.
    {
        WritesFail full;
        w->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
    }
    EXPECT_EQ(answers.asked.size(), 3);

    // The close is reached: its question comes, and answered No it closes.
    answers.answers = {QMessageBox::No};
    {
        WritesFail full;
        const QPoint close = w->BtnFormMax->mapTo(w, w->BtnFormMax->rect().center());
        QTest::mouseMove(w->windowHandle(), close);
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, close);
    }
    ASSERT_EQ(answers.asked.size(), 4);
    EXPECT_EQ(told(3), LangText[1026]);
    EXPECT_FALSE(w->isVisible());

    // Once a save has written the file, its failure is told again.
    a.Seek(30);
    w->InsertEvent(PlainEvent, 1, 30, 0, 0, 12, 11);
    w->Timer_GuardarTimer();
    EXPECT_EQ(a.Matches().Cell(40, 0), "");
    w->InsertEvent(PlainEvent, 1, 60, 0, 0, 12, 11);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile(folder).open(QIODevice::WriteOnly));
    w->Timer_GuardarTimer();
    w->Timer_GuardarTimer();
    ASSERT_EQ(answers.asked.size(), 5);
    EXPECT_EQ(told(4), told(0));
    EXPECT_EQ(w->ModalBoxOpen, 0);
}

// A link in place of a record refuses every save while it stays: the
// automatic save, every 30 s, tells it once and not again while nothing
// changes; a save the user asks for tells it again; once the match is
// saved, a new failure is told anew.
TEST(LumoSave, TheAutomaticSaveTellsTheSameRefusalOnce)
{
    OpenAnalysis a;
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = a.w;
    a.Seek(30);
    w->InsertEvent(PlainEvent, 1, 30, 0, 0, 12, 11);
    w->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
    const QString record = a.RecordPath("Partido1");
    ASSERT_TRUE(QFileInfo(record).isFile());
    QTemporaryDir outside;
    const QString target = outside.filePath("ajeno.lumos");
    const auto plant = [&] {
        QFile::remove(record);
        ASSERT_TRUE(QFile::link(target, record));
    };
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ajeno");
    }
    plant();
    a.Seek(60);
    w->InsertEvent(PlainEvent, 1, 60, 0, 0, 12, 11);

    ScriptedMessages answers;
    w->Timer_GuardarTimer();
    w->Timer_GuardarTimer();
    w->Timer_GuardarTimer();
    ASSERT_EQ(answers.asked.size(), 1);
    EXPECT_EQ(answers.asked[0].text, LangText[1037] + "\n" + QDir::toNativeSeparators(record) + "\n"
                                         + LangText[9990].arg(LangText[9982]));
    EXPECT_EQ(a.Matches().Cell(40, 0), "1") << "the match keeps its mark";
    EXPECT_EQ(ReadAll(target), "ajeno");
    // Asked for by the user: told again, and the timer stays silent after it.
    w->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
    EXPECT_EQ(answers.asked.size(), 2);
    w->Timer_GuardarTimer();
    EXPECT_EQ(answers.asked.size(), 2);

    // The link taken away: the next tick saves, silently.
    QFile::remove(record);
    w->Timer_GuardarTimer();
    EXPECT_EQ(answers.asked.size(), 2);
    EXPECT_EQ(a.Matches().Cell(40, 0), "");
    EXPECT_TRUE(QFileInfo(record).isFile() && !QFileInfo(record).isSymLink());
    // Planted again: told again, once.
    plant();
    a.Seek(90);
    w->InsertEvent(PlainEvent, 1, 90, 0, 0, 12, 11);
    w->Timer_GuardarTimer();
    w->Timer_GuardarTimer();
    EXPECT_EQ(answers.asked.size(), 3);
    EXPECT_EQ(ReadAll(target), "ajeno");
}

TEST(LumoSave, HidingAsksAndNeverLetsTheAutosaveWriteAnEmptiedRegister)
{
    OpenAnalysis a;
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = a.w;
    a.Seek(30);
    w->InsertEvent(PlainEvent, 1, 30, 0, 0, 12, 11);
    w->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
    const QByteArray saved = ReadAll(a.RecordPath("Partido1"));
    a.Seek(70);
    w->InsertEvent(PlainEvent, 1, 70, 0, 0, 12, 11);

    // Answered No: nothing is written, the register is emptied and unmarked.
    ScriptedMessages answers(QMessageBox::No);
    w->show();
    w->hide();
    ASSERT_EQ(answers.asked.size(), 1);
    EXPECT_EQ(answers.asked[0].text, LangText[1026]);
    EXPECT_EQ(answers.asked[0].title, LangText[1025]);
    EXPECT_EQ(EventListEnd(a.Grid()), 1);
    EXPECT_EQ(a.Matches().Cell(40, 0), "");
    EXPECT_EQ(w->ModalBoxOpen, 0);
    w->Timer_GuardarTimer();
    EXPECT_EQ(ReadAll(a.RecordPath("Partido1")), saved);

    // Answered Yes but the save fails: the events and the mark stay.
    a.Seek(30);
    w->InsertEvent(PlainEvent, 1, 30, 0, 0, 12, 11);
    answers.answers = {QMessageBox::Yes};
    w->show();
    {
        WritesFail fail;
        w->hide();
    }
    EXPECT_EQ(EventListEnd(a.Grid()), 2);
    EXPECT_EQ(a.Matches().Cell(40, 0), "1");
    w->Timer_GuardarTimer();
    EXPECT_EQ(a.Matches().Cell(40, 0), "");
    QStringList text;
    ASSERT_TRUE(ReadEncryptedTextFile(a.RecordPath("Partido1"), &text));
    EXPECT_EQ(text[text.indexOf("#EVENTOS REGISTRADOS#") + 1].section(';', 4, 4), "30");
}

// "Sí" to the close question, when the save it asks for fails: the window
// stays open with its match, its events and their unsaved mark, and the box
// of the failure names the record. However the window is closed.
TEST(LumoSave, ASaveAskedForOnCloseThatFailsKeepsTheWindowOpen)
{
    OpenAnalysis a;
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = a.w;
    a.Seek(30);
    w->InsertEvent(PlainEvent, 1, 30, 0, 0, 12, 11);
    ScriptedMessages answers(QMessageBox::Yes);
    w->show();
    const auto keptOpen = [&](const char *how) {
        EXPECT_TRUE(w->isVisible()) << how;
        EXPECT_EQ(EventListEnd(a.Grid()), 2) << how;
        EXPECT_EQ(a.Matches().Cell(40, 0), "1") << how;
        EXPECT_TRUE(w->CurrentPlayer && !w->CurrentPlayer->PlayerFileName().isEmpty()) << how;
        ASSERT_GE(answers.asked.size(), 2) << how;
        EXPECT_EQ(answers.asked[answers.asked.size() - 2].text, LangText[1026]) << how;
        EXPECT_TRUE(answers.asked.last().text.contains(QDir::toNativeSeparators(a.RecordPath("Partido1"))))
            << how << ": " << answers.asked.last().text.toStdString();
        answers.asked.clear();
    };
    {
        WritesFail fail;
        const QPoint close = w->BtnFormMax->mapTo(w, w->BtnFormMax->rect().center());
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, close);
    }
    keptOpen("the close button");
    {
        WritesFail fail;
        w->close();
    }
    keptOpen("the window manager's close");
    {
        WritesFail fail;
        w->hide();
    }
    ASSERT_TRUE(WaitFor([&] { return w->isVisible(); }, 60000)) << "the window comes back";
    keptOpen("a hide by other means");

    // The save can be written again: the close saves and closes.
    w->BtnFormMaxClick();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(a.Matches().Cell(40, 0), "");
    QStringList text;
    ASSERT_TRUE(ReadEncryptedTextFile(a.RecordPath("Partido1"), &text));
    EXPECT_EQ(text[text.indexOf("#EVENTOS REGISTRADOS#") + 1].section(';', 4, 4), "30");
}

// A label still being typed in the label combo is kept as any other text:
// every close of the window asks about it, "Sí" saves it into the record,
// "No" lets it go with the window.
TEST(LumoSave, ALabelStillTypedIsAskedAboutAndKeptOnEveryClose)
{
    const struct {
        const char *how;
        std::function<void(TForm_Lumo *)> close;
    } ways[] = {
        {"the close button",
         [](TForm_Lumo *w) {
             QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {},
                               w->BtnFormMax->mapTo(w, w->BtnFormMax->rect().center()));
         }},
        {"the window manager's close", [](TForm_Lumo *w) { w->close(); }},
        {"a hide by other means", [](TForm_Lumo *w) { w->hide(); }},
    };
    for (const auto &way : ways)
        for (const QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
            SCOPED_TRACE(std::string(way.how) + (answer == QMessageBox::Yes ? ", Sí" : ", No"));
            OpenAnalysis a;
            ASSERT_TRUE(a.ok);
            TForm_Lumo *w = a.w;
            w->resize(1200, 800);
            w->show();
            a.Seek(30);
            w->InsertEvent(PlainEvent, 1, 30, 0, 0, 12, 11);
            w->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
            ASSERT_FALSE(w->HasUnsavedMatches());
            RichTreeNode *event = w->TreeView_Eventos->Selected();
            ASSERT_NE(event, nullptr);
            w->TreeView_Eventos->EditText(event);
            QLineEdit *typing = w->FCB_Autocompletar->lineEdit();
            ASSERT_TRUE(typing->isVisible());
            typing->selectAll();
            QTest::keyClicks(typing, "Presion alta");

            ScriptedMessages answers(answer);
            way.close(w);
            EXPECT_FALSE(w->isVisible());
            ASSERT_EQ(answers.asked.size(), 1);
            EXPECT_EQ(answers.asked[0].text, LangText[1026]);
            QStringList text;
            ASSERT_TRUE(ReadEncryptedTextFile(a.RecordPath("Partido1"), &text));
            const QString event0 = text.value(text.indexOf("#EVENTOS REGISTRADOS#") + 1);
            EXPECT_EQ(event0.contains("Presion alta"), answer == QMessageBox::Yes) << event0.toStdString();
            EXPECT_TRUE(w->FCB_Autocompletar->isHidden());
        }
}

TEST(LumoSave, NewAnalysisAsksFirstAndASaveEndsTheCommand)
{
    OpenAnalysis a;
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = a.w;
    a.Seek(30);
    w->InsertEvent(PlainEvent, 1, 30, 0, 0, 12, 11);
    ScriptedMessages answers(QMessageBox::Yes);
    bool setupShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *setup = qobject_cast<TFormConfig *>(top); setup && setup->isVisible()) {
                setupShown = true;
                setup->reject();
            }
    });
    closer.start(20);
    w->Btn_AplicLumo_Nuevo2Click();
    EXPECT_FALSE(setupShown);
    EXPECT_TRUE(QFileInfo::exists(a.RecordPath("Partido1")));
    EXPECT_EQ(a.Matches().Cell(40, 0), "");

    // Nothing unsaved: the set-up window opens on its start menu.
    w->Btn_AplicLumo_Nuevo2Click();
    EXPECT_TRUE(setupShown);
    EXPECT_EQ(Program().ConfigMode, 0);
    EXPECT_EQ(answers.asked.size(), 1);
}

TEST(LumoWindowFront, OnlyTheActiveWindowWithoutBoxesOrPopupsIsInFront)
{
    OpenAnalysis a;
    ASSERT_TRUE(a.ok);
    TForm_Lumo *w = a.w;
    EXPECT_FALSE(w->AnalysisWindowInFront());
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_TRUE(w->AnalysisWindowInFront());
    w->PopupMenu_Eventos->popup(w->mapToGlobal(QPoint(50, 50)));
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() == w->PopupMenu_Eventos, 10000);
    EXPECT_FALSE(w->AnalysisWindowInFront());
    w->PopupMenu_Eventos->close();
    QMessageBox box(w);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    ASSERT_EVENTUALLY(QApplication::activeModalWidget() == &box, 10000);
    EXPECT_FALSE(w->AnalysisWindowInFront());
    box.close();
    ScriptedMessages answers(QMessageBox::No);
    w->hide();
}

TEST(LumoWindowFront, ModalBoxScopeClearsOnEveryWayOut)
{
    OpenAnalysis a;
    ASSERT_TRUE(a.ok);
    try {
        ModalBoxScope modal(a.w);
        EXPECT_EQ(a.w->ModalBoxOpen, 1);
        throw std::runtime_error("box failed");
    } catch (const std::exception &) {
    }
    EXPECT_EQ(a.w->ModalBoxOpen, 0);
}
