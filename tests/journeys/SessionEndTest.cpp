// The desktop session ending under the program: a logout's or a shutdown's
// SIGTERM, a closed terminal's SIGHUP, the session manager's own end. The
// work not yet saved — tagged events, a slide's new text box, a desk note —
// is kept without a question, the log gets its end marker once, and the
// program ends, also while one of its questions is on screen.
#include "JourneyOutputs.h"
#include "ChildProcess.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramGraph.h"
#include "canvas/DiagramView.h"
#include "platform/Cp1252.h"
#include "reports/UnitInformes.h"
#include "shell/DeskTiles.h"
#include "shell/SessionEnd.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollArea>

#include <csignal>

using namespace journey;

namespace {

const QString kNote = QStringLiteral("Llamar al delegado");
const QString kTextBox = QStringLiteral("Presion alta");

// The messages of a log, in order (each line without its version and time).
QStringList LogMessages(const QString &path = ErrorLogPath())
{
    QStringList out;
    for (const QString &line : SplitLines(FromCp1252(ReadAll(path))))
        out << line.section(QStringLiteral("] "), 2);
    return out;
}

// The end marker closes the log, written `times` times in all.
void ExpectEndMarkersLast(const QStringList &log, int times = 1)
{
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), QStringLiteral("/\\")) << log.join(u'|').toStdString();
    EXPECT_EQ(log.count(QStringLiteral("/\\")), times) << log.join(u'|').toStdString();
}

// The texts a stored slide's objects show.
QStringList SlideTexts(const QString &path)
{
    TDiagramGraph stored;
    stored.LoadFromFile(path);
    QStringList texts;
    for (const TGraphObject *o : stored.Objects())
        texts << o->Text();
    return texts;
}

// The passes a stored analysis record holds (its variables' list names the
// pass once more); -1 when it cannot be read.
int PassesIn(const QString &record)
{
    const int lines = RecordLinesNaming(record, QStringLiteral("Pase"));
    return lines < 0 ? -1 : lines - 1;
}

// A pass of the rival's number 9 at `frame`, not saved.
void TagUnsavedPass(TForm_Lumo *a, const Club &club, int frame)
{
    SeekMatch(a, frame);
    PickPlayer(a->TreeView_Equipo2, club.rivalSquad[8]);
    Key(a->windowHandle(), Qt::Key_P);
    ASSERT_TRUE(a->HasUnsavedMatches()) << Events(a).join(u'|').toStdString();
}

// A sitting's start up to the club's new analysis with a pass not saved.
void StartWithAnUnsavedPass(const Sitting &sitting, const Club &club)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNewAnalysis(sitting, club));
    ScriptedMessages boxes(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(TagUnsavedPass(Form_Lumo, club, 100));
}

} // namespace

// The child: a club's analysis with a pass saved and a second one not, a
// new report beside it whose slide has a text box not yet saved, a desk note
// being typed; then the message loop, as the program runs it, until a
// signal from the parent ends the session. It says where its files are.
TEST(DISABLED_SessionEndChild, UnsavedWorkThenTheMessageLoop)
{
    const QByteArray home = qgetenv("LUMORA_SESSION_END_HOME");
    ASSERT_FALSE(home.isEmpty());
    qputenv("LUMORA_HOME", home);
    // As in the program, the watch outlives the windows: none asks anything
    // as it is freed after the session's end.
    SessionEndWatch watch;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    ASSERT_NO_FATAL_FAILURE(ClubWithNewAnalysis(club));
    TForm_Lumo *a = Form_Lumo;
    {
        ScriptedMessages boxes(QMessageBox::Ok);
        ASSERT_NO_FATAL_FAILURE(TagUnsavedPass(a, club, 100));
        Click(a->Btn_AplicLumo_Guardar2);
        ASSERT_EQ(PassesIn(club.Record()), 1);
        Click(a->BtnFormMax);
        ASSERT_FALSE(a->isVisible());

        // A new report on the match with a section and a slide, closed
        // with the analysis beside it.
        ASSERT_NO_FATAL_FAILURE(NewReportOnTheMatch(QStringLiteral("Sesion")));
        TForm_Informe1 *r = Form_Informe1;
        QString slideName, slide;
        ASSERT_NO_FATAL_FAILURE(NewSectionAndSlide(r, &slideName, &slide));
        Click(a->BtnFormMax);
        Click(r->BtnFormMax);
        ASSERT_FALSE(r->isVisible());

        // The analysis loaded again from the desk: a second pass, not saved.
        ASSERT_NO_FATAL_FAILURE(LoadAnalysis(club));
        ASSERT_EVENTUALLY(a->isVisible(), 10000);
        ASSERT_TRUE(WaitInFront(a));
        Click(a->Btn_AplicLumo_Editar2);
        if (!a->Btn_TeclasRapidas->isChecked())
            Click(a->Btn_TeclasRapidas);
        ASSERT_NO_FATAL_FAILURE(TagUnsavedPass(a, club, 200));
        ASSERT_EQ(PassesIn(club.Record()), 1);

        // The report opened from the desk over it: a text box typed on the
        // slide, not saved.
        ASSERT_NO_FATAL_FAILURE(OpenReportFromDesk(QStringLiteral("Sesion")));
        Click(r->Btn_Informe_Diapo2);
        ClickNode(r->TV_Esquema, slideName);
        DiagramView *canvas = r->SG_Diapositiva;
        Hover(canvas);
        Click(r->Btn_InsertarTexto);
        Drag(canvas, QPoint(canvas->width() / 3, canvas->height() / 3), canvas,
             QPoint(canvas->width() / 3 + 10, canvas->height() / 3 + 8));
        r->Edit_TextObjeto->selectAll();
        QTest::keyClicks(r->Edit_TextObjeto, kTextBox);
        ASSERT_TRUE(r->SlideModified());
        ASSERT_FALSE(SlideTexts(slide).contains(kTextBox)) << "the text box is not saved yet";
        ASSERT_TRUE(a->HasUnsavedMatches());

        // A desk note, its text typed and not saved yet.
        Form2->Desk_Notas->Btn_AddNotaClick();
        ASSERT_NE(Form2->Desk_Notas->CurrentNoteMemo, nullptr);
        QTest::keyClicks(Form2->Desk_Notas->CurrentNoteMemo, kNote);
        EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();

        const QString tam = club.Folder() + club.TeamSeason() + ".tam";
        printf("RECORD=%s\nSLIDE=%s\nTEAMSEASON=%s\n", qPrintable(club.Record()), qPrintable(slide),
               qPrintable(tam));
    }
    printf("READY\n");
    fflush(stdout);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(SessionEndWatch::Ended());
}

// The child is sent the signal once its work stands (and once more at once,
// while it handles the first); afterwards its files are read from the disk.
TEST(Journey, ASessionEndedBySignalKeepsTheEventsTheSlideAndTheNote)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        QTemporaryDir home;
        QProcessEnvironment env = ChildEnvironment(QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LUMORA_SESSION_END_HOME"), home.path());
        QProcess child;
        StartChild(child, QStringLiteral("DISABLED_SessionEndChild.UnsavedWorkThenTheMessageLoop"), env);
        QString output;
        while (!output.contains(QStringLiteral("READY\n")) && child.waitForReadyRead(300000))
            output += QString::fromLocal8Bit(child.readAll());
        ASSERT_TRUE(output.contains(QStringLiteral("READY\n"))) << qPrintable(output);
        ::kill(pid_t(child.processId()), signal);
        ::kill(pid_t(child.processId()), signal);
        ASSERT_TRUE(ChildPassed(child, &output)) << qPrintable(output);

        auto said = [&output](const QString &key) {
            const qsizetype at = output.indexOf(key + u'=');
            return at < 0 ? QString() : output.mid(at + key.size() + 1).section(u'\n', 0, 0);
        };
        EXPECT_EQ(PassesIn(said("RECORD")), 2) << "both passes are in the record";
        EXPECT_TRUE(SlideTexts(said("SLIDE")).contains(kTextBox)) << "the text box is on the stored slide";
        TeamSeasonText season;
        ASSERT_TRUE(ReadTeamSeasonFile(said("TEAMSEASON"), &season));
        EXPECT_TRUE(season.Records(TeamTags::NOTAS).join(u'|').contains(kNote)) << "the note is in the team-season";
        ExpectEndMarkersLast(LogMessages(home.filePath(QStringLiteral("Lumora.log"))));
    }
}

// The session ends while the program asks: the exit confirmed, the analysis
// asks whether to keep its pass, and nobody answers. The pass is kept once,
// the end marked once, the question goes away and the program ends.
TEST(Journey, ASessionEndingWhileTheAnalysisAsksKeepsItsPassOnceAndEnds)
{
    const Sitting sitting;
    const Club club;
    ASSERT_NO_FATAL_FAILURE(StartWithAnUnsavedPass(sitting, club));
    SessionEndWatch watch;
    // Real boxes on screen: the user confirms the exit, then leaves.
    QStringList shown;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || (!shown.isEmpty() && shown.last() == box->text()) || SessionEndWatch::Ended())
            return;
        shown << box->text();
        if (box->button(QMessageBox::Ok))
            box->button(QMessageBox::Ok)->click();
        else
            ::raise(SIGTERM); // the analysis asks, and the session ends
    });
    answering.start(20);
    QTimer::singleShot(0, Form2, [] { Form2->close(); });
    ASSERT_TRUE(LoopUntilTheSessionEnds());
    answering.stop();

    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[1].contains(LangText[1026])) << "the analysis asked about its pass";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no question is left on screen";
    EXPECT_EQ(PassesIn(club.Record()), 1);
    EXPECT_FALSE(Form2->ExitConfirmed()) << "the program's own exit went no further";
    ExpectEndMarkersLast(LogMessages());
}

// The session manager ends the session (the application's Quit): nothing is
// asked, the pass is kept and the end marked. A save that fails then is said
// in the log, not in a box nobody reads.
TEST(Journey, TheSessionManagersEndAsksNothingAndLogsASaveThatFails)
{
    const Sitting sitting;
    const Club club;
    ASSERT_NO_FATAL_FAILURE(StartWithAnUnsavedPass(sitting, club));
    TForm_Lumo *a = Form_Lumo;
    ScriptedMessages boxes(QMessageBox::Ok);
    {
        SessionEndWatch watch;
        QTimer::singleShot(0, [] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        });
        ASSERT_TRUE(LoopUntilTheSessionEnds());
        EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
        EXPECT_EQ(PassesIn(club.Record()), 1);
        ExpectEndMarkersLast(LogMessages());
    }

    // Another sitting's end, with a folder where the record goes.
    ASSERT_NO_FATAL_FAILURE(TagUnsavedPass(a, club, 200));
    ASSERT_TRUE(QFile::remove(club.Record()));
    ASSERT_TRUE(QDir().mkpath(club.Record()));
    {
        SessionEndWatch watch;
        ::raise(SIGTERM);
        ASSERT_TRUE(LoopUntilTheSessionEnds());
    }
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
    const QStringList log = LogMessages();
    const QString said = log.join(u'\n');
    EXPECT_TRUE(said.contains(QStringLiteral("Exception: GUAR2773 "))) << qPrintable(said);
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(club.Record()))) << "the log names the file";
    ExpectEndMarkersLast(log, 2);
    ScriptedMessages unsaved(QMessageBox::No);
    a->hide();
}
