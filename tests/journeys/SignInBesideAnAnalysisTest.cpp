// The sign-in asked for again from the desk while the analysis window holds
// events tagged since its last save: it asks about them first, as leaving
// the program does, and the analysis of the season left never shows again.
#include "JourneySteps.h"

#include "app/LanguageTable.h"

using namespace journey;

namespace {
// The club's analysis open with a pass tagged and not saved yet.
class SignInBesideAnAnalysis : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.ok);
        StartUp();
        ClubWithNewAnalysis(club);
        TagPass();
        AnotherTeamSeason("Otro Club", "2026");
    }
    void TagPass()
    {
        ScriptedMessages boxes(QMessageBox::Ok);
        TagRivalPass(Form_Lumo, club);
        ASSERT_EQ(Events(Form_Lumo).size(), 1);
        ASSERT_TRUE(Form_Lumo->HasUnsavedMatches());
        ASSERT_LE(RecordLinesNaming(club.Record(), QStringLiteral("Pase")), 0) << "the pass is not saved yet";
    }
    int SavedPasses() const { return RecordLinesNaming(club.Record(), QStringLiteral("Pase")); }

    TempProgramFolder home;
    Started program;
    const Club club;
};

// What the boxes asked, one text each.
QStringList Asked(const ScriptedMessages &boxes)
{
    QStringList texts;
    for (const MessageRecord &r : boxes.asked)
        texts << r.text;
    return texts;
}

// The question over the unsaved events before a sign-in: the analysis's own
// question, then that the analysis closes whichever way it is answered.
bool SaysTheAnalysisCloses(const QString &question)
{
    return question.startsWith(LangText[1026]) && question.endsWith(LangText[9961]) && !LangText[9961].isEmpty();
}
} // namespace

TEST_F(SignInBesideAnAnalysis, CancelGoesBackToTheAnalysis)
{
    ScriptedMessages boxes(QMessageBox::Cancel);
    const bool signIn = SignInFromTheDesk([](TFormSujetos *d) {
        ADD_FAILURE() << "the sign-in came";
        d->reject();
    }, 100);
    EXPECT_FALSE(signIn);
    ASSERT_EQ(Asked(boxes).size(), 1);
    EXPECT_TRUE(SaysTheAnalysisCloses(Asked(boxes)[0])) << Asked(boxes)[0].toStdString();
    EXPECT_TRUE(Form_Lumo->isVisible()) << "the analysis as it was";
    EXPECT_EQ(Events(Form_Lumo).size(), 1);
    EXPECT_TRUE(Form_Lumo->HasUnsavedMatches());
    EXPECT_EQ(Program().TeamSeasonName, club.TeamSeason());
    EXPECT_LE(SavedPasses(), 0);
    // Kept for the next save.
    ScriptedMessages saving(QMessageBox::Ok);
    Form_Lumo->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
    EXPECT_GT(SavedPasses(), 0);
}

TEST_F(SignInBesideAnAnalysis, NoLetsTheEventsGoAndASwitchLeavesNoAnalysis)
{
    ScriptedMessages boxes(QMessageBox::No);
    const bool signIn = SignInFromTheDesk([&](TFormSujetos *d) {
        EXPECT_FALSE(Form_Lumo->isVisible()) << "the analysis closed before the sign-in";
        boxes.answers.clear();
        Choose(d->FCB_Equipo, "Otro Club");
        Click(d->BitBtnAceptarS);
    });
    ASSERT_TRUE(signIn);
    EXPECT_TRUE(SaysTheAnalysisCloses(Asked(boxes).value(0))) << Asked(boxes).value(0).toStdString();
    EXPECT_EQ(Program().TeamSeasonName, "Otro Club [2026]");
    EXPECT_LE(SavedPasses(), 0) << "not kept";
    EXPECT_FALSE(Form_Lumo->isVisible());
    EXPECT_TRUE(Events(Form_Lumo).isEmpty()) << "no event of the season left";
    EXPECT_FALSE(Form_Lumo->HasUnsavedMatches());
    // Neither the teams window nor the analysis chooser shows it again.
    const bool teams = InModal<TFormSujetos>([] { Click(Form2->Btn_Aplic_Equipo2); }, [](TFormSujetos *d) {
        EXPECT_FALSE(Form_Lumo->isVisible());
        d->reject();
    });
    EXPECT_TRUE(teams);
    const bool chooser = InModal<TFormConfig>([] { Click(Form2->Btn_Aplic_EditarLumo2); }, [](TFormConfig *w) {
        EXPECT_FALSE(Form_Lumo->isVisible());
        w->reject();
    });
    EXPECT_TRUE(chooser);
    EXPECT_FALSE(Form_Lumo->isVisible());
}

TEST_F(SignInBesideAnAnalysis, YesSavesTheEventsBeforeTheSignIn)
{
    ScriptedMessages boxes(QMessageBox::Yes);
    const bool signIn = SignInFromTheDesk([&](TFormSujetos *d) {
        EXPECT_GT(SavedPasses(), 0) << "saved before the sign-in shows";
        EXPECT_FALSE(Form_Lumo->isVisible());
        Key(d->windowHandle(), Qt::Key_Escape);
        if (d->isVisible())
            Key(d->windowHandle(), Qt::Key_Escape); // the key field first
    });
    ASSERT_TRUE(signIn);
    EXPECT_TRUE(SaysTheAnalysisCloses(Asked(boxes).value(0))) << Asked(boxes).value(0).toStdString();
    EXPECT_GT(SavedPasses(), 0);
    EXPECT_EQ(Program().TeamSeasonName, club.TeamSeason()) << "the sign-in left: the season stays open";
    EXPECT_FALSE(Form_Lumo->HasUnsavedMatches());
}

TEST_F(SignInBesideAnAnalysis, AnAnalysisThatCannotBeSavedStays)
{
    // A folder where the record goes: the save fails.
    QFile::remove(club.Record());
    ASSERT_TRUE(QDir().mkpath(club.Record()));
    ScriptedMessages boxes(QMessageBox::Yes);
    const bool signIn = SignInFromTheDesk([](TFormSujetos *d) {
        ADD_FAILURE() << "the sign-in came";
        d->reject();
    }, 100);
    EXPECT_FALSE(signIn);
    EXPECT_TRUE(SaysTheAnalysisCloses(Asked(boxes).value(0))) << Asked(boxes).value(0).toStdString();
    EXPECT_TRUE(Form_Lumo->isVisible()) << "the analysis shown again";
    EXPECT_EQ(Events(Form_Lumo).size(), 1) << "with its pass";
    EXPECT_TRUE(Form_Lumo->HasUnsavedMatches());
    EXPECT_EQ(Program().TeamSeasonName, club.TeamSeason());
    ScriptedMessages unsaved(QMessageBox::No);
    Form_Lumo->hide();
}
