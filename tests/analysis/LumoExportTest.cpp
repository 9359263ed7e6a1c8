// Events out of the analysis window on two open matches: the CSV export
// through the save dialog, and the clip jobs of an event (queued, listed in
// the export panel, unmarked).
#include "TwoMatchesFixture.h"

#include "app/LanguageTable.h"
#include "formats/DataFiles.h"
#include "platform/Cp1252.h"
#include "options/ClipJobRecord.h"
#include "options/ExportClipTree.h"
#include "options/UnitOptions.h"
#include "platform/video/TVideoEngine.h"
#include "teams/PendingClipJobs.h"

#include <QFile>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// A variable event of match 0 (frames 35 to 85) and a plain one at 20.
std::pair<RichTreeNode *, RichTreeNode *> TwoEvents(TForm_Lumo *w)
{
    // Match 0 has to be current first, so that the frame set next and both events belong to it and
    // its player.
    w->HG_ListaMultiPartidosClick(0);
    w->VG_Partido0->SetPlayerFramePosition(60);
    w->EventSubjectText = "ATS --> [9] Juan";
    w->EventDescriptionText = "Pase";
    // Tagged at frame 60, the event reaches 25 frames to either side, one second at this match's
    // 25 fps: 60 - 25 = 35 and 60 + 25 = 85. The plain event below passes zeros there and keeps no
    // length.
    w->InsertEvent(PlainEvent, 2, 60, 1, 1, 40, 41);
    // InsertEvent leaves the new event selected, so the node has to be picked up before the next
    // insert moves the selection on.
    RichTreeNode *variable = w->TreeView_Eventos->Selected();
    w->InsertEvent(PlainEvent, 1, 20, 0, 0, 12, 11);
    return {variable, w->TreeView_Eventos->Selected()};
}

// The node's data is the event's key. The row is looked up again on each call because a row number
// kept from earlier can go stale when events are inserted.
QString Mark(TForm_Lumo *w, const RichTreeNode *node)
{
    return w->HyperGrid_Eventos.Cell(EventCol::Adjusted, FindEventRow(w->HyperGrid_Eventos, node->Data()));
}

// Signs a user in for the length of a scope. The name is program-wide, so the destructor clears
// it, or the next test would start signed in. It needs a named variable: a temporary would sign
// out at the end of its own statement.
struct SignedIn {
    SignedIn(const QString &user) { Program().CurrentUserName = user; }
    ~SignedIn() { Program().CurrentUserName.clear(); }
};

// "Grabar clip de vídeo..." on the selected event: `whileOpen` runs on the
// clip editor the window opens, which is then left with Cancel.
void RecordClip(TForm_Lumo *w, const std::function<void(TForm_Options *)> &whileOpen)
{
    // The menu handler does not return while the modal editor is open, so the callback has to run
    // from a timer inside the editor's own event loop.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *editor = qobject_cast<TForm_Options *>(QApplication::activeModalWidget());
        // A tick before the editor is up finds no modal widget, or one of another type, and the
        // cast gives null; the next tick tries again.
        if (!editor)
            return;
        // Stopped before the callback runs, because a callback that lets events through would
        // otherwise be entered a second time.
        closer.stop();
        whileOpen(editor);
        editor->reject();
    });
    closer.start(10);
    w->Grabarclipdevdeo1Click();
}
} // namespace

TEST(LumoClipJobs, EachJobTakesTheFirstFreeNumberAndMarksItsEvent)
{
    // Jobs are numbered in the order they are queued, so the variable event gets 0001 and the
    // plain one 0002.
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    SignedIn user("Ana");
    const auto [variable, plain] = TwoEvents(w);
    const QString folder = ClipJobFolder(Program().DataRoot, "Ana") + "/";
    w->TreeView_Eventos->SetSelected(variable);
    w->GuardarParaExportar1Click();
    w->TreeView_Eventos->SetSelected(plain);
    w->GuardarParaExportar1Click();
    ASSERT_TRUE(QFileInfo::exists(folder + "Clip_0001.tmp_rec"));
    ASSERT_TRUE(QFileInfo::exists(folder + "Clip_0002.tmp_rec"));
    // The mark lives in two places that must agree: the grid cell, which is stored, and the state
    // picture of the tree node. Queueing sets both to 3 and flags the match as unsaved.
    EXPECT_EQ(Mark(w, variable), "3");
    EXPECT_EQ(variable->StateIndex(), 3);
    EXPECT_EQ(t.Matches().Cell(TableStore::MatchUnsaved, 0), "1");

    QStringList record;
    ASSERT_TRUE(ReadClipJob(folder + "Clip_0001.tmp_rec", &record));
    // A job is a list of 100 lines read by position, so unused lines are still present as empty
    // strings, down to the last four checked below.
    ASSERT_EQ(record.size(), 100);
    const int row = FindEventRow(w->HyperGrid_Eventos, variable->Data());
    EXPECT_EQ(record[0], w->VG_Partido0->PlayerFileName());
    EXPECT_EQ(record[1], QFileInfo(record[0]).absolutePath() + "/");
    EXPECT_EQ(record[2], ClipOutputFileName(record[1], variable->Text(), ".wmv"));
    EXPECT_EQ(record[4], w->HyperGrid_Eventos.Cell(EventCol::Start, row));
    EXPECT_EQ(record[5], w->HyperGrid_Eventos.Cell(EventCol::End, row));
    EXPECT_EQ(record[10], t.Matches().Cell(8, 0));
    EXPECT_EQ(record[11], w->HyperGrid_Eventos.Cell(EventCol::Number, row));
    EXPECT_EQ(record[20], variable->Text());
    for (int line = 96; line < 100; ++line)
        EXPECT_EQ(record[line], QString()) << line;

    // A freed number is taken again.
    QFile::remove(folder + "Clip_0001.tmp_rec");
    // The plain event is still selected and already marked, yet it can be queued again. With 0002
    // taken and 0001 free, the new job fills the gap instead of becoming 0003.
    w->GuardarParaExportar1Click();
    EXPECT_TRUE(QFileInfo::exists(folder + "Clip_0001.tmp_rec"));
}

TEST(LumoClipJobs, NoUserOrNoFolderQueuesNothing)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    const auto [variable, plain] = TwoEvents(w);
    w->TreeView_Eventos->SetSelected(variable);
    {
        // Collects the message boxes. An empty list afterwards shows that without a user the
        // request is dropped silently.
        ScriptedMessages boxes;
        w->GuardarParaExportar1Click();
        EXPECT_TRUE(boxes.asked.isEmpty());
        EXPECT_NE(Mark(w, variable), "3");
    }
    SignedIn user("Ana");
    // A file where the folder should be: the job cannot be written.
    const QString folder = ClipJobFolder(Program().DataRoot, "Ana");
    // The parent folder must exist, or the blocking file itself could not be created.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScriptedMessages boxes;
    w->GuardarParaExportar1Click();
    ASSERT_EQ(boxes.asked.size(), 1);
    // The message is nested: text 9987 fills the placeholder of text 9990, and the error code
    // stands on a line of its own in front.
    EXPECT_EQ(boxes.asked[0].text, "Error code: GCEX8391\n" + LangText[9990].arg(LangText[9987]));
    EXPECT_EQ(boxes.asked[0].title, "Error");
    // The mark depends on a written job: after the failed write neither the cell nor the tree node
    // shows 3.
    EXPECT_NE(Mark(w, variable), "3");
    EXPECT_NE(variable->StateIndex(), 3);
}

TEST(LumoClipJobs, ThePanelOpensOnTheEventsJobAndUnmarkingTakesTheMarkAway)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    SignedIn user("Ana");
    const auto [variable, plain] = TwoEvents(w);
    {
        // Nothing queued yet: the user is told, no panel opens.
        ScriptedMessages boxes;
        w->Btn_PanelGrabacClick();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[9648]);
        EXPECT_EQ(boxes.asked[0].title, LangText[1004]);
    }
    // Queued in this order, the plain event holds job 2, which is the number expected of the
    // panel's current item below.
    for (RichTreeNode *n : {variable, plain}) {
        w->TreeView_Eventos->SetSelected(n);
        w->GuardarParaExportar1Click();
    }
    w->TreeView_Eventos->SetSelected(plain);
    // The panel is returned without being run, and the caller owns it.
    std::unique_ptr<TForm_Options> panel(w->PrepareClipExportPanel(true));
    ASSERT_NE(panel, nullptr);
    QTreeWidgetItem *current = panel->TV_ExportClips->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->data(0, ItemDataRole).toInt(), 2);
    panel.reset();

    w->Desmarcar1Click();
    // Unmarking does not empty the cell: the event falls back from 3 to 2, the value of an
    // adjusted sequence.
    EXPECT_EQ(Mark(w, plain), "2");
    EXPECT_EQ(plain->StateIndex(), 2);
}

TEST(LumoEventExport, TheTreeIsWrittenWhereTheUserChose)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    TwoEvents(w);
    ScriptedDialogs dialogs;
    dialogs.answers << ScriptedDialogs::File(t.home.File("eventos.txt"));
    w->BtnExportarCSVMouseDown();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].title, LangText[8539]);
    // The extension is appended to the chosen name, not swapped for the one it has, so eventos.txt
    // becomes eventos.txt.csv.
    QFile file(t.home.File("eventos.txt.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = FromCp1252(file.readAll()).split("\r\n");
    // Title, the two events of match 0 at 25 frames per second.
    EXPECT_EQ(lines.value(0), ";Nº Jugada;Ref. Jugada;Duración (seg);Tiempo vídeo;Evento;Equipo;Jugador;-;");
    // Lines begin with a semicolon, so field 0 is empty. Fields 1 and 2 are the number and an
    // empty reference, which join to "1;".
    EXPECT_EQ(lines.value(1).section(';', 1, 2), "1;");
    // The subject "ATS --> [9] Juan" is split at its arrow into the team and player columns.
    EXPECT_TRUE(lines.join('\n').contains(";Pase;ATS;[9] Juan;;"));
    EXPECT_FALSE(w->PanelExportar->isVisible());
}

TEST(LumoClipJobs, RecordingAClipOpensTheEditorOnTheEventAndMarksIt)
{
    // No user is signed in here: unlike queueing a job, opening the editor on an event works
    // without one.
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    const auto [variable, plain] = TwoEvents(w);
    const int row = FindEventRow(w->HyperGrid_Eventos, variable->Data());
    w->TreeView_Eventos->SetSelected(variable);
    // Reset after the events are inserted, so that the 1 found at the end comes from recording the
    // clip.
    t.Matches().SetCell(TableStore::MatchUnsaved, 0, "0");
    // Copied out while the editor is open, since the checks run after the click has returned and
    // the editor is closed.
    struct {
        int mode = -1;
        qint64 in = 0, out = 0;
        QString text, video, name;
        QString markWhileOpen, duration;
    } seen;
    RecordClip(w, [&](TForm_Options *editor) {
        seen.mode = editor->OptionsMode();
        seen.in = editor->ClipInFrame;
        seen.out = editor->ClipOutFrame;
        seen.text = editor->Edit_TextoOverlay->toPlainText();
        seen.video = editor->VG_ConfigMarcaAgua->PlayerFileName();
        seen.name = editor->ExportClip_TXT.value(ClipLine::OutputName);
        seen.markWhileOpen = Mark(w, variable);
        seen.duration = editor->Label_PanelDuracion->text();
    });
    EXPECT_EQ(seen.mode, 10);
    EXPECT_EQ(seen.in, w->HyperGrid_Eventos.Cell(EventCol::Start, row).toLongLong());
    EXPECT_EQ(seen.out, w->HyperGrid_Eventos.Cell(EventCol::End, row).toLongLong());
    EXPECT_EQ(seen.text, variable->Text());
    // The trim bar is drawn for the shown editor: frames 35 to 85 at 25 fps.
    EXPECT_TRUE(seen.duration.endsWith("00:02")) << seen.duration.toStdString();
    EXPECT_EQ(seen.video, w->VG_Partido0->PlayerFileName());
    EXPECT_EQ(seen.name, ClipOutputFileName(QFileInfo(seen.video).absolutePath(), variable->Text(), ".wmv"));
    // Marked before the editor shows, and kept when it is cancelled.
    EXPECT_EQ(seen.markWhileOpen, "3");
    EXPECT_EQ(Mark(w, variable), "3");
    EXPECT_EQ(variable->StateIndex(), 3);
    EXPECT_EQ(t.Matches().Cell(TableStore::MatchUnsaved, 0), "1");
}

TEST(LumoClipJobs, AClipSavedInTheEditorTakesItsEventsMarkToDiskWithIt)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    SignedIn user("Ana");
    ScriptedMessages boxes;
    const auto [variable, plain] = TwoEvents(w);
    const QString record = t.Matches().Cell(8, 0);
    // The match's record is saved into this folder during the test, so it is made beforehand.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(record).absolutePath()));
    const QString number = w->HyperGrid_Eventos.Cell(EventCol::Number,
                                                      FindEventRow(w->HyperGrid_Eventos, variable->Data()));
    w->TreeView_Eventos->SetSelected(variable);
    // What the disk holds once the editor has saved the clip and the window
    // still stands open: all that is left if the program dies there.
    bool jobOnDisk = false;
    // This value survives if the file cannot be read or lacks the event, which tells that failure
    // apart from a wrong mark.
    QString markOnDisk = "(no event)";
    RecordClip(w, [&](TForm_Options *editor) {
        editor->BitBtnAceptarOClick();
        jobOnDisk = QFileInfo::exists(ClipJobFolder(Program().DataRoot, "Ana") + "/Clip_0001.tmp_rec");
        QStringList text;
        // Events follow their heading. If the heading is missing, indexOf gives -1, i starts at 0
        // and the loop's i > 0 ends it at once.
        if (ReadEncryptedTextFile(record, &text))
            for (int i = text.indexOf("#EVENTOS REGISTRADOS#") + 1; i > 0 && i < text.size(); ++i)
                if (text[i].section(';', 0, 0) == number)
                    markOnDisk = text[i].section(';', EventCol::Adjusted, EventCol::Adjusted);
    });
    EXPECT_TRUE(jobOnDisk);
    EXPECT_EQ(markOnDisk, "3");
    EXPECT_TRUE(boxes.asked.isEmpty());
}
