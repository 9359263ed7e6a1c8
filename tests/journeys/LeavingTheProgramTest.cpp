// Leaving the program from the main window while the analysis window holds
// events not yet saved: the analysis asks to keep them before the program goes.
#include "JourneySteps.h"

#include "app/LanguageTable.h"

using namespace journey;

// The analysis with a pass tagged and not saved, reached from sign-in; the
// main window's close from the window system then confirmed, and "Yes"
// given to keeping the analysis's changes. What was asked is returned.
static QStringList LeaveWithAnUnsavedPass(const Club &club, const std::function<void()> &beforeLeaving)
{
    ClubWithNewAnalysis(club);
    TForm_Lumo *a = Form_Lumo;
    ScriptedMessages boxes(QMessageBox::Ok);
    TagRivalPass(a, club);
    EXPECT_EQ(Events(a).size(), 1);
    EXPECT_LE(RecordLinesNaming(club.Record(), QStringLiteral("Pase")), 0) << "the pass is not saved yet";
    beforeLeaving();
    boxes.answers = {QMessageBox::Ok, QMessageBox::Yes};
    Form2->close();
    QStringList asked;
    for (const auto &box : boxes.asked)
        asked << box.text;
    return asked;
}

TEST(Journey, LeavingFromTheMainWindowKeepsTheOpenAnalysis)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    const QStringList asked = LeaveWithAnUnsavedPass(club, [] {});
    ASSERT_TRUE(asked.contains(LangText[1026])) << "the unsaved analysis is asked about: " << asked.join(u'|').toStdString();
    EXPECT_GT(RecordLinesNaming(club.Record(), QStringLiteral("Pase")), 0) << "the pass is kept in the record";
    EXPECT_FALSE(Form_Lumo->isVisible());
}

TEST(Journey, LeavingFromTheMainWindowStaysWhenTheAnalysisCannotBeSaved)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    // A folder where the record goes: the save fails.
    const QStringList asked = LeaveWithAnUnsavedPass(club, [&] {
        QFile::remove(club.Record());
        ASSERT_TRUE(QDir().mkpath(club.Record()));
    });
    ASSERT_TRUE(asked.contains(LangText[1026])) << asked.join(u'|').toStdString();
    EXPECT_TRUE(Form_Lumo->isVisible()) << "the analysis is shown again";
    EXPECT_EQ(Events(Form_Lumo).size(), 1) << "with its pass";
    EXPECT_TRUE(Form_Lumo->HasUnsavedMatches());
    ScriptedMessages unsaved(QMessageBox::No);
    Form_Lumo->hide();
}
