// A report's show left every way a person can leave it, recorded or not:
// Esc, the window's close, Alt+F4 (the window manager's close), minimising,
// a sign-in, the program's end and the session's end (SIGTERM). Each way
// ends the show as Esc ends it: the recording stopped first and whole, the
// full outline back, and the report's file as it was before the show.
#include "JourneyOutputs.h"

#include "platform/RecorderSupport.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "reports/ReportOutline.h"
#include "reports/UnitInformes.h"
#include "shell/SessionEnd.h"
#include "teams/UnitSujetos.h"

#include <QSignalSpy>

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
// overwriting the recording of an earlier show, OK to the rest.
struct PresenterAnswers {
    PresenterAnswers()
    {
        SetMessageResponder([this](const MessageRecord &r) {
            asked.append(r);
            return r.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }
    ~PresenterAnswers() { SetMessageResponder({}); }
    QVector<MessageRecord> asked;
};

// Runs the message loop until the session's end stops it; false when it
// was stopped otherwise.
bool LoopUntilTheSessionEnds()
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(120000);
    return QApplication::exec() == 0 && SessionEndWatch::Ended();
}

// The report window on the screen and in front, with its outline, ready to
// show from the cover.
void ReportInFront(const QString &name)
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
    ClickNode(r->TV_Esquema, "PORTADA");
}

} // namespace

TEST(Journey, AShowEndsAsEscEndsItWhicheverWayItIsLeft)
{
    const Sitting sitting;
    const Club club;
    ASSERT_TRUE(sitting.program.ok);
    StartUp();
    const QString name = QStringLiteral("Salida del balon");
    ASSERT_NO_FATAL_FAILURE(ReportOnANewAnalysis(club, name));
    TForm_Informe1 *r = Form_Informe1;
    PresenterAnswers boxes;

    // Two sections with a slide each; the second slide hidden, so that the
    // show's outline is not the report's.
    QString slideName, slide;
    ASSERT_NO_FATAL_FAILURE(NewSectionAndSlide(r, &slideName, &slide));
    ASSERT_NO_FATAL_FAILURE(NewSectionAndSlide(r, &slideName, &slide));
    RichTreeNode *hidden = FindNode(r->TV_Esquema, slideName);
    ASSERT_NE(hidden, nullptr);
    Click(r->TV_Esquema->viewport(), Qt::RightButton, {}, NodePoint(r->TV_Esquema, hidden));
    ChooseFromMenu(r->PopupMenu_Esquema, r->Ocultar1);
    ASSERT_EQ(FindNode(r->TV_Esquema, slideName)->ImageIndex(), 5) << "the slide is hidden";
    // Closed, which saves it, and opened again from the desk.
    Click(r->BtnFormMax);
    ASSERT_FALSE(r->isVisible());
    ASSERT_NO_FATAL_FAILURE(OpenReportFromDesk(name));
    const QString outline = r->CurrentOutlinePath;
    const QByteArray fileBefore = FileHash(outline);
    ASSERT_FALSE(fileBefore.isEmpty());
    const QStringList outlineBefore = OutlineTexts(r->TV_Esquema);

    // The screen the recorder takes, without a display.
    ScreenRecorder *recorder = r->VG_Rec->Recorder();
    recorder->SetRecordingRegion(QRect(0, 0, 160, 120));
    const auto given = std::make_shared<std::atomic<int64_t>>(0);
    recorder->SetScreenSourceFactory([given] {
        auto screen = std::make_unique<FakeScreen>();
        screen->Given = given;
        return screen;
    });
    recorder->SetSoundSourceFactory([] { return std::make_unique<MissingSound>(); });
    QSignalSpy completed(recorder, &ScreenRecorder::OnRecordingCompleted);

    const struct {
        const char *name;
        std::function<void()> leave;
    } ways[] = {
        {"Esc", [r] { Key(r->windowHandle(), Qt::Key_Escape); }},
        {"the window's close", [r] { r->close(); }},
        // What the window manager does on Alt+F4 or its close box.
        {"Alt+F4", [r] { r->windowHandle()->close(); }},
        // The window manager's minimise (the window's own button does the same).
        {"minimised", [r] { r->windowHandle()->setWindowState(Qt::WindowMinimized); }},
        {"a sign-in",
         [] {
             EXPECT_TRUE(SignInFromTheDesk([](TFormSujetos *d) {
                 Key(d->windowHandle(), Qt::Key_Escape);
                 if (d->isVisible())
                     Key(d->windowHandle(), Qt::Key_Escape);
             }));
         }},
        // The main window's exit, confirmed.
        {"the program's end", [] { Form2->close(); }},
        {"SIGTERM",
         [] {
             SessionEndWatch watch;
             ::raise(SIGTERM);
             EXPECT_TRUE(LoopUntilTheSessionEnds());
         }},
    };
    for (const auto &way : ways) {
        for (const bool recording : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (recording ? ", recorded" : ""));
            ASSERT_NO_FATAL_FAILURE(ReportInFront(name));
            Key(r->windowHandle(), Qt::Key_F9);
            ASSERT_EVENTUALLY(r->ShowRunning, 5000);
            ASSERT_NE(OutlineTexts(r->TV_Esquema), outlineBefore) << "the show leaves the hidden slide out";
            const int recordings = int(completed.size());
            QString file;
            if (recording) {
                // F1 shows the exposure panel with its record button.
                Key(r->windowHandle(), Qt::Key_F1);
                ASSERT_TRUE(r->Btn_Grabar_Expo->isVisible());
                Click(r->Btn_Grabar_Expo);
                ASSERT_EVENTUALLY_EQ(r->RecorderState(), 1, 15000);
                file = r->VG_Rec->RecordingFileName();
                const int64_t from = *given;
                ASSERT_EVENTUALLY(*given >= from + 10, 15000);
            }

            way.leave();
            QCoreApplication::processEvents();
            EXPECT_FALSE(r->ShowRunning);
            EXPECT_EQ(OutlineTexts(r->TV_Esquema), outlineBefore) << "the whole outline is back";
            if (recording) {
                ASSERT_EVENTUALLY_EQ(int(completed.size()), recordings + 1, 30000);
                EXPECT_TRUE(completed.last().at(1).toBool()) << "the recording completed";
                EXPECT_EQ(completed.last().at(0).toString(), file);
                EXPECT_EQ(r->RecorderState(), 0);
                // Whole: every picture the recorder wrote is in the file.
                EXPECT_GE(recorder->LastStatistics().Pictures, 10);
                EXPECT_EQ(CountedFrames(file), recorder->LastStatistics().Pictures) << file.toStdString();
            } else {
                EXPECT_EQ(int(completed.size()), recordings);
            }
            EXPECT_EQ(FileHash(outline), fileBefore) << "the report's file is as before the show";

            // The report opened again shows its whole outline, in design,
            // and the show's keys do nothing there.
            ASSERT_NO_FATAL_FAILURE(ReportInFront(name));
            EXPECT_EQ(OutlineTexts(r->TV_Esquema), outlineBefore);
            EXPECT_TRUE(r->Panel_EsquemaTV->isVisible()) << "the outline panel";
            EXPECT_TRUE(r->Panel2_DisenioDiapo->isVisible()) << "the design header, not the show's black";
            EXPECT_FALSE(r->isFullScreen());
            const QString selected = r->TV_Esquema->Selected() ? r->TV_Esquema->Selected()->Text() : QString();
            Key(r->windowHandle(), Qt::Key_Right);
            EXPECT_EQ(r->TV_Esquema->Selected() ? r->TV_Esquema->Selected()->Text() : QString(), selected);
            EXPECT_FALSE(r->ShowRunning);
        }
    }
    EXPECT_EQ(FileHash(outline), fileBefore);
}
