// A report's show left or covered every way a person can, recorded or not:
// Esc, the window's close, Alt+F4 (the window manager's close), minimising,
// Alt+Tab to the desk and the desk's close question answered either way, a
// sign-in, the program's end and the session's end (SIGTERM). Each way ends
// the show as Esc ends it before anything else has the screen: the
// recording stopped first and whole, the full outline back, and the
// report's files as they were before the show.
#include "JourneyOutputs.h"
#include "ChildProcess.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "canvas/GraphNode.h"
#include "platform/RecorderSupport.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "reports/ReportOutline.h"
#include "reports/SlideFiles.h"
#include "reports/UnitInformes.h"
#include "shell/Calend.h"
#include "teams/UnitSujetos.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>

#include <csignal>

using namespace journey;

namespace {

QStringList OutlineTexts(TrcTreeView *tree)
{
    QStringList texts;
    for (RichTreeNode *node : tree->Items()->Nodes())
        texts << node->Text();
    return texts;
}

// The boxes the show asks, answered as the presenter answers them: yes to
// overwriting the recording of an earlier show, OK to the rest; the desk's
// close question ("Salir") as `quit` says. Whether a show was still running
// when the desk asked is kept.
struct PresenterAnswers {
    PresenterAnswers()
    {
        SetMessageResponder([this](const MessageRecord &r) {
            asked.append(r);
            if (r.title == LangText[1000]) {
                quitAskedInShow = quitAskedInShow || (Form_Informe1.Existing() && Form_Informe1->ShowRunning);
                return quit;
            }
            return r.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }
    ~PresenterAnswers() { SetMessageResponder({}); }
    QVector<MessageRecord> asked;
    QMessageBox::StandardButton quit = QMessageBox::Ok;
    bool quitAskedInShow = false;
};

// Every time the keyboard goes to a window that is not the report's while
// its show still runs: the show's window gave the screen away unended.
struct ScreenTakenWatch : QObject {
    explicit ScreenTakenWatch(TForm_Informe1 *r)
    {
        // Connected after the report's own watch: it sees what that left.
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this, r](QWindow *now) {
            if (now && now != r->windowHandle() && now->type() != Qt::Popup && r->ShowRunning)
                takenInShow << now->objectName();
        });
    }
    QStringList takenInShow;
};

// The report window on the screen and in front, with its outline, ready to
// show from `node`.
void ReportInFront(const QString &name, const QString &node = QStringLiteral("PORTADA"))
{
    TForm_Informe1 *r = Form_Informe1;
    if (!r->isVisible() || r->isMinimized()) {
        if (r->isMinimized())
            r->showNormal();
        if (!r->isVisible())
            ASSERT_NO_FATAL_FAILURE(OpenReportFromDesk(name));
    }
    ASSERT_TRUE(WaitInFront(r));
    if (r->WindowMode() != 3)
        Click(r->Btn_Informe_Diapo2);
    ClickNode(r->TV_Esquema, node);
}

// The slides of a report's folder, each by name with its bytes' hash, in
// one line.
QString SlideHashes(const QString &folderPath)
{
    const QDir folder(folderPath);
    QStringList hashes;
    for (const QString &slide : folder.entryList({QStringLiteral("*.dps")}, QDir::Files))
        hashes << slide + u':' + QString::fromLatin1(FileHash(folder.filePath(slide)).toHex());
    return hashes.join(u' ');
}

// The report's own files (its outline and its slides), each by name with
// its size and its bytes' hash.
QStringList ReportFiles(const TForm_Informe1 *r)
{
    QStringList files;
    const QDir folder(r->CurrentReportFolder);
    QStringList names = folder.entryList({QStringLiteral("*.dps")}, QDir::Files);
    names << r->CurrentOutlinePath;
    for (const QString &name : names) {
        const QString path = folder.filePath(name);
        files << QStringLiteral("%1 %2 %3").arg(QFileInfo(path).fileName()).arg(QFileInfo(path).size())
                     .arg(QString::fromLatin1(FileHash(path).toHex().left(12)));
    }
    return files;
}

// The event tree's chosen event dragged from the analysis window and let
// go in the middle of the slide. The offscreen platform has no drag
// service: the drop is delivered as the window system would.
void DropOnSlide(TForm_Informe1 *r, QObject *source)
{
    ASSERT_TRUE(r->SG_DiapositivaDragOver(source)) << "the slide takes the drop";
    r->SG_DiapositivaDragDrop(source, r->SG_Diapositiva->rect().center());
    QCoreApplication::processEvents();
}


// The club's report with two sections, a slide in each and the second slide
// hidden (so that the show's outline is not the report's), the analysis'
// sequence placed on the first slide as a clip, saved and opened again; the
// recorder takes a screen without a display.
struct ReportForTheShow {
    void Make()
    {
        StartUp();
        ClubWithNewAnalysis(club);
        TForm_Lumo *a = Form_Lumo;
        {
            ScriptedMessages boxes(QMessageBox::Ok);
            CutSequence(a, 400, 450);
            Click(a->Btn_AplicLumo_Guardar2);
        }
        const QString sequence = a->HyperGrid_Eventos.Cell(EventCol::Label, a->HyperGrid_Eventos.CurrentRow());
        ASSERT_FALSE(sequence.isEmpty());
        a->hide();
        ASSERT_NO_FATAL_FAILURE(NewReportOnTheMatch(name));
        r = Form_Informe1;
        QString slideName, slide;
        ASSERT_NO_FATAL_FAILURE(NewSectionAndSlide(r, &clipSlideName, &slide));
        // The sequence on the slide: its clip's marker stands there.
        ASSERT_TRUE(a->isVisible()) << "the analysis shows beside its report";
        ClickNode(a->TreeView_Eventos, sequence);
        ASSERT_NO_FATAL_FAILURE(DropOnSlide(r, a->TreeView_Eventos));
        {
            TDiagramGraph stored;
            stored.LoadFromFile(slide);
            int markers = 0;
            for (const TGraphObject *o : stored.Objects())
                markers += o->Tag() == SlideObjectTag::ClipMarker;
            ASSERT_EQ(markers, 1) << "the clip's marker is on the slide";
        }
        ASSERT_NO_FATAL_FAILURE(NewSectionAndSlide(r, &slideName, &slide));
        // The new slide (it stays chosen; both slides bear the same caption).
        RichTreeNode *hidden = r->TV_Esquema->Selected();
        ASSERT_NE(hidden, nullptr);
        Click(r->TV_Esquema->viewport(), Qt::RightButton, {}, NodePoint(r->TV_Esquema, hidden));
        ChooseFromMenu(r->PopupMenu_Esquema, r->Ocultar1);
        QList<int> slideImages;
        for (const RichTreeNode *node : r->TV_Esquema->Items()->Nodes())
            if (node->Text() == slideName)
                slideImages << node->ImageIndex();
        ASSERT_EQ(slideImages, QList<int>({6, 5})) << "the second slide is hidden, the clip's shows";
        // The analysis closed, then the report, which saves it; opened again
        // from the desk.
        {
            ScriptedMessages boxes(QMessageBox::Ok);
            Click(a->BtnFormMax);
        }
        ASSERT_FALSE(a->isVisible());
        Click(r->BtnFormMax);
        ASSERT_FALSE(r->isVisible());
        ASSERT_NO_FATAL_FAILURE(OpenReportFromDesk(name));
        outline = r->CurrentOutlinePath;
        fileBefore = FileHash(outline);
        ASSERT_FALSE(fileBefore.isEmpty());
        // What a show may rewrite: the slide it starts from, the cover. Each
        // opened once in the design first, as a person looks at the report.
        ASSERT_NO_FATAL_FAILURE(ReportInFront(name, clipSlideName));
        ASSERT_NO_FATAL_FAILURE(ReportInFront(name));
        filesBefore = ReportFiles(r);
        slidesBefore = SlideHashes(r->CurrentReportFolder);
        ASSERT_GE(filesBefore.size(), 5);
        outlineBefore = OutlineTexts(r->TV_Esquema);
        recorder = r->VG_Rec->Recorder();
        recorder->SetRecordingRegion(QRect(0, 0, 160, 120));
        recorder->SetScreenSourceFactory([given = given] {
            auto screen = std::make_unique<FakeScreen>();
            screen->Given = given;
            return screen;
        });
        recorder->SetSoundSourceFactory([] { return std::make_unique<MissingSound>(); });
    }

    // The show from the slide with the clip, recorded when asked; the
    // recording's file.
    void StartShow(bool recording, QString *file)
    {
        ASSERT_NO_FATAL_FAILURE(ReportInFront(name, clipSlideName));
        Key(r->windowHandle(), Qt::Key_F9);
        ASSERT_EVENTUALLY(r->ShowRunning, 5000);
        ASSERT_NE(OutlineTexts(r->TV_Esquema), outlineBefore) << "the show leaves the hidden slide out";
        if (!recording)
            return;
        // F1 shows the exposure panel with its record button.
        Key(r->windowHandle(), Qt::Key_F1);
        ASSERT_TRUE(r->Btn_Grabar_Expo->isVisible());
        Click(r->Btn_Grabar_Expo);
        ASSERT_EVENTUALLY_EQ(r->RecorderState(), 1, 15000);
        *file = r->VG_Rec->RecordingFileName();
        const int64_t from = *given;
        ASSERT_EVENTUALLY(*given >= from + 10, 15000);
    }

    const Club club;
    const QString name = QStringLiteral("Salida del balon");
    TForm_Informe1 *r = nullptr;
    QString clipSlideName;
    QString outline;
    QByteArray fileBefore;
    QStringList filesBefore;
    QString slidesBefore;
    QStringList outlineBefore;
    ScreenRecorder *recorder = nullptr;
    const std::shared_ptr<std::atomic<int64_t>> given = std::make_shared<std::atomic<int64_t>>(0);
};

} // namespace

// Every way out of the show that leaves the program running, each recorded
// and not, one after the other in one sitting.
TEST(Journey, AShowEndsAsEscEndsItWhicheverWayItIsLeft)
{
    PresenterAnswers *answers = nullptr;
    // Alt+Tab: the window manager hands the keyboard to the desk and raises it.
    const auto deskInFront = [] { EXPECT_TRUE(WaitInFront(Form2)) << "the desk comes in front"; };
    const struct {
        const char *name;
        std::function<void(TForm_Informe1 *)> leave;
    } ways[] = {
        {"Esc", [](TForm_Informe1 *r) { Key(r->windowHandle(), Qt::Key_Escape); }},
        {"the window's close", [](TForm_Informe1 *r) { r->close(); }},
        // What the window manager does on Alt+F4 or its close box.
        {"Alt+F4", [](TForm_Informe1 *r) { r->windowHandle()->close(); }},
        // The window manager's minimise (the window's own button does the same).
        {"minimised", [](TForm_Informe1 *r) { r->windowHandle()->setWindowState(Qt::WindowMinimized); }},
        {"Alt+Tab to the desk", [&](TForm_Informe1 *) { deskInFront(); }},
        // Alt+F4 on the desk then: its close question, answered "Cancelar".
        {"Alt+Tab, the desk's close question cancelled",
         [&](TForm_Informe1 *) {
             deskInFront();
             answers->quit = QMessageBox::Cancel;
             const int asked = int(answers->asked.size());
             Form2->windowHandle()->close();
             QCoreApplication::processEvents();
             EXPECT_EQ(answers->asked.size(), asked + 1) << "the desk asks";
             answers->quit = QMessageBox::Ok;
             EXPECT_TRUE(Form2->isVisible()) << "the program goes on";
         }},
        {"a sign-in",
         [](TForm_Informe1 *) {
             EXPECT_TRUE(SignInFromTheDesk([](TFormSujetos *d) {
                 Key(d->windowHandle(), Qt::Key_Escape);
                 if (d->isVisible())
                     Key(d->windowHandle(), Qt::Key_Escape);
             }));
         }},
    };
    const Sitting sitting;
    ASSERT_TRUE(sitting.program.ok);
    ReportForTheShow report;
    ASSERT_NO_FATAL_FAILURE(report.Make());
    // After the report's making, whose steps answer their own boxes.
    PresenterAnswers boxes;
    answers = &boxes;
    TForm_Informe1 *r = report.r;
    QSignalSpy completed(report.recorder, &ScreenRecorder::OnRecordingCompleted);
    ScreenTakenWatch taken(r);
    for (const auto &way : ways) {
        for (const bool recording : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (recording ? ", recorded" : ""));
            const int recordings = int(completed.size());
            QString file;
            ASSERT_NO_FATAL_FAILURE(report.StartShow(recording, &file));
            way.leave(r);
            QCoreApplication::processEvents();
            EXPECT_FALSE(r->ShowRunning);
            EXPECT_TRUE(taken.takenInShow.isEmpty())
                << "the show gave the screen to " << taken.takenInShow.join(u',').toStdString();
            taken.takenInShow.clear();
            EXPECT_FALSE(boxes.quitAskedInShow) << "the desk asked over the show";
            EXPECT_EQ(OutlineTexts(r->TV_Esquema), report.outlineBefore) << "the whole outline is back";
            if (recording) {
                ASSERT_EVENTUALLY_EQ(int(completed.size()), recordings + 1, 30000);
                EXPECT_TRUE(completed.last().at(1).toBool())
                    << "the recording completed: " << report.recorder->LastError().toStdString();
                EXPECT_EQ(completed.last().at(0).toString(), file);
                EXPECT_EQ(r->RecorderState(), 0);
                // Whole: every picture the recorder wrote is in the file (a
                // loaded machine may drop some of those the screen gave).
                EXPECT_GT(report.recorder->LastStatistics().Pictures, 0);
                EXPECT_EQ(CountedFrames(file), report.recorder->LastStatistics().Pictures) << file.toStdString();
            } else {
                EXPECT_EQ(int(completed.size()), recordings);
            }
            EXPECT_EQ(FileHash(report.outline), report.fileBefore) << "the report's file is as before the show";
            EXPECT_EQ(ReportFiles(r), report.filesBefore) << "the report's slides are as before the show";

            // The report opened again shows its whole outline, in design,
            // and the show's keys do nothing there.
            ASSERT_NO_FATAL_FAILURE(ReportInFront(report.name));
            EXPECT_EQ(OutlineTexts(r->TV_Esquema), report.outlineBefore);
            EXPECT_TRUE(r->Panel_EsquemaTV->isVisible()) << "the outline panel";
            EXPECT_TRUE(r->Panel2_DisenioDiapo->isVisible()) << "the design header, not the show's black";
            EXPECT_FALSE(r->isFullScreen());
            const QString selected = r->TV_Esquema->Selected() ? r->TV_Esquema->Selected()->Text() : QString();
            Key(r->windowHandle(), Qt::Key_Right);
            EXPECT_EQ(r->TV_Esquema->Selected() ? r->TV_Esquema->Selected()->Text() : QString(), selected);
            EXPECT_FALSE(r->ShowRunning);
        }
    }
}

// The child: the report's show, recorded when asked, as the program runs it
// (the message loop, the session's watch), until the program ends: by its
// main window's exit, or by the parent's SIGTERM. It says where its files
// are, and what the show left in the window.
TEST(DISABLED_ShowEndChild, TheShowUntilTheProgramEnds)
{
    const QByteArray home = qgetenv("LUMORA_SHOW_END_HOME");
    ASSERT_FALSE(home.isEmpty());
    qputenv("LUMORA_HOME", home);
    const bool recording = qgetenv("LUMORA_SHOW_END_RECORDED") == "1";
    const QByteArray way = qgetenv("LUMORA_SHOW_END_WAY");
    SessionEndWatch watch;
    Started program;
    ASSERT_TRUE(program.ok);
    ReportForTheShow report;
    ASSERT_NO_FATAL_FAILURE(report.Make());
    PresenterAnswers boxes;
    QString file;
    ASSERT_NO_FATAL_FAILURE(report.StartShow(recording, &file));
    printf("OUTLINE=%s\nHASH=%s\nSLIDES=%s\nRECORDING=%s\nREADY\n", qPrintable(report.outline),
           report.fileBefore.toHex().constData(), qPrintable(report.slidesBefore),
           qPrintable(file));
    fflush(stdout);
    if (way == "exit") // the main window's exit, confirmed
        QTimer::singleShot(0, Form2, [] { Form2->close(); });
    if (way == "alt-tab-exit") // Alt+Tab to the desk, Alt+F4 there, confirmed
        QTimer::singleShot(0, Form2, [] {
            EXPECT_TRUE(WaitInFront(Form2));
            Form2->windowHandle()->close();
        });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(report.r->ShowRunning);
    EXPECT_FALSE(boxes.quitAskedInShow) << "the desk asked over the show";
    EXPECT_EQ(OutlineTexts(report.r->TV_Esquema), report.outlineBefore) << "the whole outline is back";
}

// The program ended during the show, recorded and not, by its own exit and
// by SIGTERM: the recording is completed and whole, the report's file as it
// was before the show.
TEST(Journey, AShowEndsAsEscEndsItWhenTheProgramEnds)
{
    for (const char *way : {"exit", "alt-tab-exit", "sigterm"}) {
        for (const bool recording : {false, true}) {
            SCOPED_TRACE(std::string(way) + (recording ? ", recorded" : ""));
            QTemporaryDir home;
            QProcessEnvironment env = ChildEnvironment(QStringLiteral("offscreen"));
            env.insert(QStringLiteral("LUMORA_SHOW_END_HOME"), home.path());
            env.insert(QStringLiteral("LUMORA_SHOW_END_WAY"), QLatin1String(way));
            env.insert(QStringLiteral("LUMORA_SHOW_END_RECORDED"), recording ? QStringLiteral("1") : QStringLiteral("0"));
            QProcess child;
            StartChild(child, QStringLiteral("DISABLED_ShowEndChild.TheShowUntilTheProgramEnds"), env);
            QString output;
            while (!output.contains(QStringLiteral("READY\n")) && child.waitForReadyRead(300000))
                output += QString::fromLocal8Bit(child.readAll());
            ASSERT_TRUE(output.contains(QStringLiteral("READY\n"))) << qPrintable(output);
            if (QLatin1String(way) == QLatin1String("sigterm"))
                ::kill(pid_t(child.processId()), SIGTERM);
            ASSERT_TRUE(ChildPassed(child, &output)) << qPrintable(output);
            auto said = [&output](const QString &key) {
                const qsizetype at = output.indexOf(key + u'=');
                return at < 0 ? QString() : output.mid(at + key.size() + 1).section(u'\n', 0, 0);
            };
            EXPECT_EQ(QString::fromLatin1(FileHash(said("OUTLINE")).toHex()), said("HASH"))
                << "the report's file is as before the show";
            EXPECT_EQ(said("SLIDES"), SlideHashes(QFileInfo(said("OUTLINE")).path()))
                << "the report's slides are as before the show";
            if (recording) {
                const QString file = said("RECORDING");
                ASSERT_FALSE(file.isEmpty());
                // Completed under its own name, and whole: it reads to its end.
                EXPECT_GT(CountedFrames(file), 0) << file.toStdString();
                EXPECT_TRUE(QDir(QFileInfo(file).path()).entryList({QStringLiteral(".lumora-*")}, QDir::Hidden | QDir::Files).isEmpty())
                    << "no unfinished recording is left";
            }
        }
    }
}
