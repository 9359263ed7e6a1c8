// The clip export panel over a pending-clip folder of four jobs in two export
// folders: one job's video is gone and one folder is missing.
#include "TestSupport.h"
#include "platform/VideoSamples.h"

#include "app/LanguageTable.h"
#include "options/ClipJobRecord.h"
#include "options/UnitOptions.h"
#include "platform/RichTree.h"
#include "platform/video/TVideoEngine.h"
#include "shell/Calend.h"
#include "teams/TeamServices.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <memory>

namespace {
const QString kUser = QStringLiteral("Analista");

struct ExportPanel : ::testing::Test {
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        video = dir->filePath("partido.mkv");
        if (!RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-t", "2", "-c:v", "ffv1", video}))
            video.clear();
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(started.ok);
        ASSERT_FALSE(video.isEmpty());
        Program().CurrentUserName = kUser;
        exported = work.filePath("Exportados") + "/";
        missing = work.filePath("Perdidos") + "/";
        ASSERT_TRUE(QDir().mkpath(exported));
        jobs = ClipJobFolder();
        ASSERT_TRUE(QDir().mkpath(jobs));
        // 1 and 4 available; 2 has lost its video; 3 lies in a missing folder.
        WriteJob(1, video, exported, "Gol.wmv", 10, 30);
        WriteJob(2, work.filePath("movido.mkv"), exported, "Falta.wmv", 5, 20);
        WriteJob(3, video, missing, "Lejos.wmv", 0, 15);
        WriteJob(4, video, exported, "Tiro.wmv", 20, 45, "Partido 7", "Evento 3");

        options = std::make_unique<TForm_Options>(Form2);
        options->ShowOptionsMode(11);
        ASSERT_EQ(ScanPendingClipExports(), 4);
        options->TV_ExportClips->sortItems(0, Qt::AscendingOrder);
        options->TV_ExportClips->expandAll();
        options->TV_ExportClips->setCurrentItem(options->TV_ExportClips->topLevelItem(0));
        options->UpdateExportClipCounters();
    }
    void TearDown() override
    {
        options.reset();
        Program().CurrentUserName.clear();
    }
    QString ClipJobFolder() const { return Program().DataRoot + "Users/" + kUser + "/Tmp_REC/"; }
    QString JobPath(int n) const { return jobs + QStringLiteral("Clip_%1.tmp_rec").arg(n, 4, 10, QChar('0')); }
    void WriteJob(int n, const QString &source, const QString &folder, const QString &name, int in, int out,
                  const QString &match = {}, const QString &event = {})
    {
        ClipRecordInputs i;
        i.SourceVideo = source;
        i.DestinationFolder = folder;
        i.OutputName = name;
        i.FrameRate = 25;
        i.InFrame = QString::number(in);
        i.OutFrame = QString::number(out);
        i.Video = QSize(320, 240);
        i.Match = match;
        i.Event = event;
        i.Text = name;
        QString why;
        ASSERT_TRUE(WriteClipJob(jobs, QFileInfo(JobPath(n)).fileName(), BuildClipRecord(i), &why)) << why.toStdString();
    }
    QStringList Job(int n) const
    {
        QStringList record;
        ReadClipJob(JobPath(n), &record);
        return record;
    }
    QTreeWidgetItem *Node(const QString &text) const
    {
        for (QTreeWidgetItemIterator it(options->TV_ExportClips); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }
    QTreeWidgetItem *Clip(int n) const
    {
        for (QTreeWidgetItemIterator it(options->TV_ExportClips); *it; ++it)
            if ((*it)->parent() && (*it)->data(0, ItemDataRole).toInt() == n)
                return *it;
        return nullptr;
    }
    static int State(const QTreeWidgetItem *node) { return node->data(0, ItemStateImageRole).toInt(); }
    static int Image(const QTreeWidgetItem *node) { return node->data(0, ItemImageRole).toInt(); }
    void Select(QTreeWidgetItem *node) { options->TV_ExportClips->setCurrentItem(node); }
    // The tree's popup menu, opened by a right click on `node` (the context
    // menu event the click gives).
    QMenu *PopupOn(QTreeWidgetItem *node)
    {
        QWidget *viewport = options->TV_ExportClips->viewport();
        const QPoint at = options->TV_ExportClips->visualItemRect(node).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &click);
        QMenu *menu = options->PopupMenu_ExportClips;
        return menu->isVisible() ? menu : nullptr;
    }
    // A click on `item` of the open popup `menu`.
    static void Choose(QMenu *menu, QAction *item)
    {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    static inline QTemporaryDir *dir = nullptr;
    static inline QString video;
    TempProgramFolder home;
    Started started;
    QTemporaryDir work;
    QString exported, missing, jobs;
    std::unique_ptr<TForm_Options> options;
};
} // namespace

TEST_F(ExportPanel, StatesCountersAndSelection)
{
    QTreeWidget *tree = options->TV_ExportClips;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(Image(Node(exported)), 0);
    EXPECT_TRUE(Node(exported)->font(0).bold());
    EXPECT_EQ(Image(Node(missing)), 33);
    EXPECT_EQ(State(Clip(1)), 8);
    EXPECT_EQ(Image(Clip(1)), 3);
    EXPECT_EQ(Clip(1)->foreground(0).color(), QColor(Qt::black));
    // A lost video and a missing folder both make a clip unavailable.
    for (int n : {2, 3}) {
        EXPECT_EQ(State(Clip(n)), 11) << n;
        EXPECT_EQ(Image(Clip(n)), 7) << n;
        EXPECT_NE(Clip(n)->foreground(0).color(), QColor(Qt::black)) << n;
    }
    EXPECT_EQ(options->SavedPendingCount, 2);
    EXPECT_EQ(options->FCB_ExportSave->text(), LangText[9834] + " 2");
    EXPECT_EQ(options->FCB_ExportNow->text(), LangText[9833] + " 0");
    // The counters only show.
    options->FCB_ExportNow->click();
    options->FCB_ExportSave->click();
    EXPECT_TRUE(options->FCB_ExportNow->isChecked());
    EXPECT_FALSE(options->FCB_ExportSave->isChecked());

    // "Seleccionar todos" takes only the available saved clips.
    options->Btn_SelectAllClick();
    EXPECT_EQ(State(Clip(1)), 10);
    EXPECT_EQ(State(Clip(4)), 10);
    EXPECT_EQ(State(Clip(2)), 11);
    EXPECT_EQ(State(Clip(3)), 11);
    EXPECT_EQ(options->ExportSelectedCount, 2);
    EXPECT_EQ(options->Btn_SelectAll->property("Tag").toInt(), 1);

    // Escape on a clip clears every choice.
    Select(Clip(1));
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_EQ(State(Clip(1)), 8);
    EXPECT_EQ(State(Clip(4)), 8);
    EXPECT_EQ(options->ExportSelectedCount, 0);

    // A double click (or Enter) toggles one clip.
    options->TV_ExportClipsDblClick();
    EXPECT_EQ(State(Clip(1)), 10);
    EXPECT_EQ(Image(Clip(1)), 1);
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(State(Clip(1)), 8);
    EXPECT_EQ(options->ExportSelectedCount, 0);

    // With no clip chosen for export, Accept closes the panel.
    QSignalSpy closed(options.get(), &QDialog::finished);
    options->BitBtnAceptarOClick();
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(ExportPanel, SelectingAClipPreviewsItAndFileNodesAreOnlyShown)
{
    Select(Clip(4));
    EXPECT_EQ(options->ExportClip_TXT.value(ClipLine::OutputName), "Tiro.wmv");
    EXPECT_EQ(options->VG_ConfigMarcaAgua->PlayerFileName(), video);
    EXPECT_EQ(options->VG_ConfigMarcaAgua->PlayerFramePosition(), 20);
    EXPECT_EQ(options->ClipInFrame, 20);
    EXPECT_EQ(options->ClipOutFrame, 45);
    EXPECT_EQ(options->Memo2_InfoGneral->toPlainText().split('\n').value(0), "00:01");
    EXPECT_EQ(options->Memo2_InfoGneral->toPlainText().split('\n').value(2), "320 x 240");
    EXPECT_TRUE(options->FRB_WMV->isChecked());
    // The preview is narrow here (182 pixels): the labels lose their left
    // part rather than cover the values.
    ASSERT_LT(options->Panel_Info_Clip->width(), 2 * options->Memo2_InfoGneral->width());
    EXPECT_LE(options->Memo1_InfoGneral->geometry().right(), options->Memo2_InfoGneral->x() - 4);

    // Existing files of the folders: listed, a double click does nothing.
    QFile other(exported + "notas.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    ASSERT_TRUE(QFile::copy(video, exported + "previo.mkv"));
    options->BtnVerTodosClick();
    QTreeWidgetItem *file = Node("notas.txt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->data(0, ItemDataRole).toInt(), -1);
    EXPECT_EQ(State(file), 13);
    EXPECT_EQ(Image(file), 22);
    EXPECT_EQ(Image(Node("previo.mkv")), 5);
    Select(file);
    options->TV_ExportClipsDblClick();
    EXPECT_EQ(State(file), 13);
    EXPECT_EQ(options->ExportSelectedCount, 0);
    // A video file names itself in the panel's title while it is selected.
    Select(Node("previo.mkv"));
    EXPECT_EQ(options->Panel2_ExportClips->text().trimmed(), exported + "previo.mkv");
    // Hiding them again keeps the folder selected, under the panel's own title.
    options->BtnVerTodosClick();
    EXPECT_EQ(Node("notas.txt"), nullptr);
    EXPECT_EQ(options->TV_ExportClips->currentItem(), Node(exported));
    EXPECT_EQ(options->Panel2_ExportClips->text().trimmed(), LangText[9811]);
}

TEST_F(ExportPanel, RenamingAClip)
{
    struct Case {
        QString typed, name;
        bool avi;
    };
    const Case cases[] = {
        {"Gol 1", "Gol 1.wmv", false},
        {"x.avi", "x.avi", true},
        {"x.mp4", "x.wmv", false},
        // A blank name, or one that cannot be a file name, changes nothing.
        {"", "x.wmv", false},
        {"   ", "x.wmv", false},
        {".avi", "x.wmv", false},
        {"a/b", "x.wmv", false},
    };
    Select(Clip(1));
    for (const Case &c : cases) {
        options->TV_ExportClipsEdited(Clip(1), c.typed);
        EXPECT_EQ(Clip(1)->text(0), c.name) << c.typed.toStdString();
        EXPECT_EQ(Job(1).value(ClipLine::OutputName), c.name) << c.typed.toStdString();
        EXPECT_EQ(options->FRB_AVI->isChecked(), c.avi) << c.typed.toStdString();
    }
    // Folders are not edited.
    EXPECT_FALSE(options->TV_ExportClipsEditing(Node(exported)));

    // Typed or pasted in the tree: refused characters never reach the name,
    // and the text rule says why, as in every field that names a file.
    QTreeWidget *tree = options->TV_ExportClips;
    tree->editItem(Clip(1));
    auto *editor = tree->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    {
        ScriptedMessages told;
        QTest::keyClicks(editor, "Gol#? final");
        EXPECT_EQ(editor->text(), "Gol final");
        QCoreApplication::processEvents();
        ASSERT_EQ(told.asked.size(), 1) << "refused with the reason";
        EXPECT_EQ(told.asked[0].text, LangText[9994].arg("# ?"));
    }
    {
        ScriptedMessages told;
        editor->selectAll();
        QApplication::clipboard()->setText("Gol\nfinal");
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editor->text(), "Gol final") << "two lines are refused whole";
        QCoreApplication::processEvents();
        ASSERT_EQ(told.asked.size(), 1);
        EXPECT_EQ(told.asked[0].text, LangText[9994].arg("U+000A"));
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the view commits the edit queued
    EXPECT_EQ(Job(1).value(ClipLine::OutputName), "Gol final.wmv");

    // Emptied in the tree and left with Enter: the clip shows and keeps its name.
    tree->editItem(Clip(1));
    editor = tree->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Clip(1)->text(0), "Gol final.wmv");
    EXPECT_EQ(Job(1).value(ClipLine::OutputName), "Gol final.wmv");
}

TEST_F(ExportPanel, RenamingAFileNeverOverwrites)
{
    for (const char *name : {"uno.mp4", "dos.mp4"}) {
        QFile f(exported + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    options->BtnVerTodosClick();
    QTreeWidgetItem *file = Node("uno.mp4");
    ASSERT_NE(file, nullptr);
    ScriptedMessages messages;
    ASSERT_TRUE(options->TV_ExportClipsEditing(file));
    options->TV_ExportClipsEdited(file, "dos.mp4");
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].text, LangText[9838]);
    EXPECT_EQ(file->text(0), "uno.mp4");
    EXPECT_EQ(ReadAll(exported + "uno.mp4"), "uno.mp4");
    EXPECT_EQ(ReadAll(exported + "dos.mp4"), "dos.mp4");
    options->TV_ExportClipsEdited(file, "..\\x|y");
    EXPECT_TRUE(QFileInfo::exists(exported + "uno.mp4"));

    ASSERT_TRUE(options->TV_ExportClipsEditing(file));
    options->TV_ExportClipsEdited(file, "tres.mp4");
    EXPECT_EQ(file->text(0), "tres.mp4");
    EXPECT_EQ(ReadAll(exported + "tres.mp4"), "uno.mp4");
    EXPECT_FALSE(QFileInfo::exists(exported + "uno.mp4"));
}

TEST_F(ExportPanel, MovingAndRetargetingRewriteTheDestination)
{
    Select(Clip(1));
    // Onto its own folder or onto a clip: refused.
    EXPECT_FALSE(options->TV_ExportClipsDragOver(Node(exported)));
    EXPECT_FALSE(options->TV_ExportClipsDragOver(Clip(4)));
    ASSERT_TRUE(options->TV_ExportClipsDragOver(Node(missing)));
    options->TV_ExportClipsDragDrop(Node(missing));
    EXPECT_EQ(Clip(1)->parent(), Node(missing));
    EXPECT_EQ(Node(missing)->indexOfChild(Clip(1)), Node(missing)->childCount() - 1);
    EXPECT_EQ(Job(1).value(ClipLine::DestinationFolder), missing);

    // The missing folder retargeted: every clip of it follows.
    ScriptedMessages messages;
    Select(Node(missing));
    const QString chosen = work.filePath("Nueva");
    ASSERT_TRUE(QDir().mkpath(chosen));
    options->ExportFolderChosen(chosen + "/");
    EXPECT_EQ(Job(1).value(ClipLine::DestinationFolder), chosen + "/");
    EXPECT_EQ(Job(3).value(ClipLine::DestinationFolder), chosen + "/");
    ASSERT_NE(Node(chosen + "/"), nullptr);
    EXPECT_EQ(Image(Node(chosen + "/")), 0);
    EXPECT_EQ(Image(Clip(3)), 3);
    EXPECT_EQ(Job(4).value(ClipLine::DestinationFolder), exported);

    // A job that cannot be saved keeps its node where it was.
    Select(Clip(4));
    const QString folder = options->TmpRecFolder;
    options->TmpRecFolder = work.filePath("no/such") + "/";
    options->TV_ExportClipsDragDrop(Node(chosen + "/"));
    options->TmpRecFolder = folder;
    EXPECT_EQ(Clip(4)->parent(), Node(exported));
    EXPECT_EQ(Job(4).value(ClipLine::DestinationFolder), exported);
}

TEST_F(ExportPanel, DeletingRemovesOnlyJobFiles)
{
    ScriptedMessages messages(QMessageBox::Ok);
    QSignalSpy closed(options.get(), &QDialog::finished);
    // The missing folder with its clip.
    Select(Node(missing));
    options->Eliminar1Click();
    EXPECT_FALSE(QFileInfo::exists(JobPath(3)));
    EXPECT_EQ(Node(missing), nullptr);
    // A folder delete keeps a clip whose job file is already gone.
    ASSERT_TRUE(QFile::remove(JobPath(2)));
    Select(Node(exported));
    options->Eliminar1Click();
    EXPECT_FALSE(QFileInfo::exists(JobPath(1)));
    EXPECT_FALSE(QFileInfo::exists(JobPath(4)));
    ASSERT_NE(Clip(2), nullptr);
    EXPECT_EQ(closed.count(), 0);
    // The last clip of the last folder: the window closes.
    Select(Clip(2));
    options->Eliminar1Click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(QFileInfo(video).isFile());
    EXPECT_TRUE(QFileInfo(exported).isDir());
}

TEST_F(ExportPanel, RelinkingAMovedVideo)
{
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    dialogs.answers << ScriptedDialogs::File(video);
    Select(Clip(2));
    EXPECT_EQ(State(Clip(2)), 11);
    options->TV_ExportClipsDblClick();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].title, LangText[2014]);
    EXPECT_TRUE(dialogs.asked[0].initialDir.endsWith("Video_DataBase/"));
    // The box names the video that is missing, as the list's tip does.
    EXPECT_TRUE(messages.asked.value(0).text.startsWith(LangText[9837] + "\n"))
        << messages.asked.value(0).text.toStdString();
    EXPECT_TRUE(messages.asked.value(0).text.contains("movido.mkv"))
        << messages.asked.value(0).text.toStdString();
    EXPECT_EQ(Job(2).value(ClipLine::SourceVideo), video);
    EXPECT_EQ(State(Clip(2)), 8);
    EXPECT_EQ(Image(Clip(2)), 3);
    EXPECT_EQ(options->VG_ConfigMarcaAgua->PlayerFramePosition(), 5);
    EXPECT_EQ(options->SavedPendingCount, 3);
    // Its info and "Editar..." show at once, as when the clip is selected.
    EXPECT_TRUE(options->Memo2_InfoGneral->isVisibleTo(options.get()));
    EXPECT_TRUE(options->Btn_EditExport->isVisibleTo(options.get()));
    const QStringList values = options->Memo2_InfoGneral->toPlainText().split('\n');
    EXPECT_EQ(values.value(0), "00:01");
    EXPECT_EQ(values.value(2), "320 x 240");
}

TEST_F(ExportPanel, ADoubleClickThatRelinksLeavesNoLabelEditOpen)
{
    // The first click of the double click lands on the selected clip and arms
    // a label edit; the edit's time comes while the relink's message is up.
    options->show();
    QTreeWidget *tree = options->TV_ExportClips;
    Select(Clip(2));
    tree->setFocus();
    struct TimerSeen : QObject {
        bool seen = false;
        bool eventFilter(QObject *, QEvent *e) override
        {
            seen = seen || e->type() == QEvent::Timer;
            return false;
        }
    } timers;
    tree->installEventFilter(&timers);
    ScriptedDialogs dialogs;
    dialogs.answers << ScriptedDialogs::File(video);
    bool armedEditCame = false;
    SetMessageResponder([&](const MessageRecord &) {
        timers.seen = false;
        QDeadlineTimer bound(30000);   // only a bound: the armed edit's timer ends the wait
        while (!timers.seen && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        armedEditCame = timers.seen;
        return QMessageBox::Ok;
    });
    const QPoint at = tree->visualItemRect(Clip(2)).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    SetMessageResponder({});
    ASSERT_TRUE(armedEditCame);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(State(Clip(2)), 8);
    EXPECT_FALSE(options->TV_ExportClips->IsEditing());
    EXPECT_EQ(tree->viewport()->findChildren<QLineEdit *>().size(), 0);
    EXPECT_EQ(Clip(2)->text(0), "Falta.wmv");
}

TEST_F(ExportPanel, CopyingAClipsFormat)
{
    // The model: clip 1 with a bigger text and AVI output.
    QStringList model = Job(1);
    model[ClipLine::TextSize] = "40";
    model[ClipLine::OutputName] = "Gol.avi";
    const QStringList copied = Job(1);
    Select(Clip(1));
    options->ExportClip_TXT = model;
    QMenu *menu = PopupOn(Clip(1));
    ASSERT_TRUE(menu);
    EXPECT_FALSE(options->Aplicarformato1->isEnabled()) << "nothing copied yet";
    Choose(menu, options->Copiarformato1);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(options->ExportClipTXT_Copia.value(ClipLine::TextSize), "40");

    // Not on the clip it was copied from: its item does nothing there.
    menu = PopupOn(Clip(1));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(options->Aplicarformato1->isVisible());
    EXPECT_FALSE(options->Aplicarformato1->isEnabled());
    Choose(menu, options->Aplicarformato1);
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(Job(1), copied);

    // On another clip, right-clicked without selecting it first.
    menu = PopupOn(Clip(4));
    ASSERT_TRUE(menu);
    EXPECT_EQ(options->TV_ExportClips->currentItem(), Clip(4));
    ASSERT_TRUE(options->Aplicarformato1->isEnabled());
    Choose(menu, options->Aplicarformato1);
    EXPECT_EQ(Job(4).value(ClipLine::TextSize), "40");
    EXPECT_EQ(Job(4).value(ClipLine::OutputName), "Tiro.avi");
    EXPECT_EQ(Job(4).value(ClipLine::InFrame), "20");
    EXPECT_EQ(Clip(4)->text(0), "Tiro.avi");
    EXPECT_TRUE(options->FRB_AVI->isChecked());

    // A model with no frame rate: an error and nothing changed.
    ScriptedMessages messages;
    options->ExportClipTXT_Copia[ClipLine::FrameRate] = "0";
    options->ExportClipTXT_Copia[ClipLine::TextSize] = "60";
    const QStringList before = Job(4);
    options->Aplicarformato1Click();
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].text, "Error code: GCEX8390");
    EXPECT_EQ(Job(4), before);
    EXPECT_EQ(options->ExportClip_TXT.value(ClipLine::TextSize), "40");
}

TEST_F(ExportPanel, GaugeWithAnEmptyClipShowsZero)
{
    Select(Clip(4));
    options->ClipInFrame = 30;
    options->ClipOutFrame = 30;
    options->Gauge_ClipVideo_PosicionMouseDown(50);
    EXPECT_EQ(options->Gauge_ClipVideo_Posicion->value(), 0);
    options->ClipOutFrame = 10;
    options->Gauge_ClipVideo_PosicionMouseDown(50);
    EXPECT_EQ(options->Gauge_ClipVideo_Posicion->value(), 0);
}

// A damaged job's frames at the ends of the 64-bit numbers: selected, its
// preview and gauge stay within the video, and a click on the gauge goes to
// the frame it points at.
TEST_F(ExportPanel, ADamagedJobsFramesKeepThePreviewWithinTheVideo)
{
    const auto damage = [&](const char *in, const char *out) {
        QStringList record = Job(4);
        record[ClipLine::InFrame] = in;
        record[ClipLine::OutFrame] = out;
        QString why;
        ASSERT_TRUE(WriteClipJob(jobs, QFileInfo(JobPath(4)).fileName(), record, &why)) << why.toStdString();
        Select(Clip(1));
        Select(Clip(4));
    };
    damage("-9223372036854775808", "45");
    EXPECT_EQ(options->ClipInFrame, 1 - options->CoverFrames - options->InitialFrameFrames)
        << "no frame lies before the first";
    EXPECT_EQ(options->ClipOutFrame, 45);
    EXPECT_EQ(options->VG_ConfigMarcaAgua->PlayerFramePosition(), 1);
    const qint64 lead = options->CoverFrames + options->InitialFrameFrames;
    EXPECT_EQ(options->Gauge_ClipVideo_Posicion->value(), int(lead * 100 / (45 - options->ClipInFrame)));

    damage("20", "9223372036854775807");
    EXPECT_EQ(options->ClipOutFrame, qint64(1) << 62);
    options->Gauge_ClipVideo_PosicionMouseDown(options->Gauge_ClipVideo_Posicion->width() / 2);
    EXPECT_EQ(options->VG_ConfigMarcaAgua->PlayerFramePosition(), options->VG_ConfigMarcaAgua->PlayerFrameCount())
        << "half way through the longest clip lies past the video's end";
    EXPECT_EQ(options->Gauge_ClipVideo_Posicion->value(), 0);

    damage("-9223372036854775808", "-9223372036854775808");
    EXPECT_EQ(options->ClipOutFrame, 1);
    EXPECT_EQ(options->Gauge_ClipVideo_Posicion->value(), 0);
}

TEST_F(ExportPanel, TheFourToolButtonsActWhenClicked)
{
    ScriptedMessages messages;
    // "Seleccionar todos": every available saved clip is chosen, a second click takes them back.
    options->Btn_SelectAll->click();
    EXPECT_EQ(options->FCB_ExportNow->text(), LangText[9833] + " 2");
    EXPECT_EQ(State(Clip(1)), 10);
    EXPECT_EQ(State(Clip(4)), 10);
    EXPECT_EQ(State(Clip(2)), 11);
    EXPECT_EQ(options->Btn_SelectAll->toolTip(), LangText[9827]);
    options->Btn_SelectAll->click();
    EXPECT_EQ(options->FCB_ExportNow->text(), LangText[9833] + " 0");
    EXPECT_EQ(State(Clip(1)), 8);
    EXPECT_EQ(options->Btn_SelectAll->toolTip(), LangText[9815]);

    // "Mostrar todos los archivos": the files already in the folders are listed, then hidden.
    ASSERT_TRUE(QFile::copy(video, exported + "previo.mkv"));
    options->BtnVerTodos->click();
    ASSERT_NE(Node("previo.mkv"), nullptr);
    EXPECT_EQ(Node("previo.mkv")->parent(), Node(exported));
    EXPECT_EQ(options->BtnVerTodos->toolTip(), LangText[9826]);
    options->BtnVerTodos->click();
    EXPECT_EQ(Node("previo.mkv"), nullptr);

    // "Crear un nuevo archivo de vídeo multi-clip...": not available in this version.
    options->Btn_MultiClip->click();
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].text, LangText[1210]);

    // "Nuevo directorio": a folder node waiting to be named in the picker.
    messages.asked.clear();
    options->BtnNuevoDir->click();
    const QString caption = QString::fromUtf8("Nuevo directorio de exportación");
    QTreeWidgetItem *fresh = Node(caption);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->parent(), nullptr);
    EXPECT_EQ(options->TV_ExportClips->currentItem(), fresh);
    EXPECT_EQ(fresh->data(0, ItemDataRole).toInt(), 0);
    EXPECT_EQ(Image(fresh), 33);
    EXPECT_TRUE(fresh->font(0).bold());
    EXPECT_FALSE(options->Panel_Select_Dir->isHidden());
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].text, LangText[9835]);
    // The picker has nothing chosen: its button names nothing until the user picks.
    EXPECT_TRUE(options->SelectedDirectory().isEmpty());
    options->Btn_SelectDir->click();
    EXPECT_EQ(Node(caption), fresh);
    const QString chosen = work.filePath("Resumen");
    ASSERT_TRUE(QDir().mkpath(chosen));
    options->SelectDirectory(chosen);
    options->Btn_SelectDir->click();
    EXPECT_EQ(fresh->text(0), chosen + "/");
    EXPECT_EQ(Image(fresh), 0);
}

TEST_F(ExportPanel, AFolderChosenForAnotherNodeStaysOneNode)
{
    ScriptedMessages messages;
    const auto nodesOf = [this](const QString &path) {
        int n = 0;
        for (int i = 0; i < options->TV_ExportClips->topLevelItemCount(); ++i)
            n += options->TV_ExportClips->topLevelItem(i)->text(0) == path;
        return n;
    };
    // A new folder named after a listed one gives way to it.
    options->BtnNuevoDir->click();
    options->ExportFolderChosen(exported);
    EXPECT_EQ(Node(QString::fromUtf8("Nuevo directorio de exportación")), nullptr);
    EXPECT_EQ(nodesOf(exported), 1);
    EXPECT_EQ(options->TV_ExportClips->currentItem(), Node(exported));
    // The missing folder retargeted onto a listed one: its clips join that node.
    Select(Node(missing));
    options->ExportFolderChosen(exported);
    EXPECT_EQ(Node(missing), nullptr);
    EXPECT_EQ(nodesOf(exported), 1);
    ASSERT_NE(Clip(3), nullptr);
    EXPECT_EQ(Clip(3)->parent(), Node(exported));
    EXPECT_EQ(Job(3).value(ClipLine::DestinationFolder), exported);
    EXPECT_EQ(options->TV_ExportClips->topLevelItemCount(), 1);
}

// While all files are shown, a folder node given another folder lists that
// folder's files, not those of the folder it named before.
TEST_F(ExportPanel, AFolderChosenWhileAllFilesShowListsItsOwnFiles)
{
    ScriptedMessages messages;
    const QString chosen = work.filePath("Nueva") + "/";
    ASSERT_TRUE(QDir().mkpath(chosen));
    for (const QString &file : {exported + "notas.txt", chosen + "otro.txt"}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Select(Node(exported));
    EXPECT_EQ(options->Btn_SelectDir->text(), LangText[9836]);
    LangTextArray spanish;
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), spanish);
    EXPECT_EQ(spanish[9836], QString::fromUtf8("Seleccionar directorio de exportación"));
    options->BtnVerTodosClick();
    ASSERT_NE(Node("notas.txt"), nullptr);
    options->ExportFolderChosen(chosen);
    ASSERT_NE(Node(chosen), nullptr);
    EXPECT_EQ(Node("notas.txt"), nullptr) << "the old folder's file stays listed";
    ASSERT_NE(Node("otro.txt"), nullptr);
    EXPECT_EQ(Node("otro.txt")->parent(), Node(chosen));
    EXPECT_EQ(Clip(1)->parent(), Node(chosen));
}

TEST_F(ExportPanel, EditingOpensOnThePinnedTabShown)
{
    Select(Clip(1));
    options->Btn_EditExport->click();
    ASSERT_EQ(options->OptionsMode(), 10);
    QTest::mouseClick(options->BtnMenu_Persistencia, Qt::LeftButton);
    ASSERT_EQ(options->OverlayTab, 6);
    options->BitBtnAceptarOClick();
    ASSERT_EQ(options->OptionsMode(), 11);
    EXPECT_TRUE(options->Panel_Op_Persistencia->isHidden());

    // Another clip: the editor comes back on the pinned tab, its panel shown.
    Select(Clip(4));
    options->Btn_EditExport->click();
    ASSERT_EQ(options->OptionsMode(), 10);
    EXPECT_EQ(options->OverlayTab, 6);
    EXPECT_FALSE(options->Panel_Op_Persistencia->isHidden());
    for (QFrame *other : {options->Panel_Op_Portada, options->Panel_Op_FrameIni, options->Panel_Op_ImageOverlay,
                          options->Panel_Op_TextOverlay})
        EXPECT_TRUE(other->isHidden()) << other->objectName().toStdString();
    // One press still unpins it.
    QTest::mouseClick(options->BtnMenu_Persistencia, Qt::LeftButton);
    EXPECT_EQ(options->OverlayTab, -1);
}

TEST_F(ExportPanel, CaptionsAndHintsFollowTheChosenLanguage)
{
    const struct {
        const char *what;
        QString (*shown)(TForm_Options *);
        int text;
    } cases[] = {
        {"panel caption", [](TForm_Options *o) { return o->Panel2_ExportClips->text().trimmed(); }, 9811},
        {"new folder", [](TForm_Options *o) { return o->BtnNuevoDir->toolTip(); }, 9812},
        {"general information", [](TForm_Options *o) { return o->Label_InfoGeneral->text(); }, 9820},
        {"advanced options", [](TForm_Options *o) { return o->Btn_Ver_OpAvanzadas->text(); }, 9822},
        {"recording format", [](TForm_Options *o) { return o->Panel2_Formato_REC->text(); }, 9824},
        {"cancel hint", [](TForm_Options *o) { return o->Btn_CancelarGrabacion->toolTip(); }, 9830},
    };
    LangTextArray spanish;
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), spanish);
    for (int language : {kEnglish, kPortuguese}) {
        LangTextArray table;
        ApplyLanguageTable(BuiltInLanguageTable(language), table);
        Form2->LoadLanguage(language);
        auto shown = std::make_unique<TForm_Options>(Form2);
        shown->ShowOptionsMode(11);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", language " + std::to_string(language));
            ASSERT_NE(table[c.text], spanish[c.text]);
            EXPECT_EQ(c.shown(shown.get()), table[c.text]);
        }
    }
    Form2->LoadLanguage(kSpanish);
}
