// A team-season deleted while it is the open one, through the sign-in asked
// for again: it stays deleted whatever window is accepted afterwards, and
// no save brings its folder or its file back.
#include "JourneySteps.h"

#include "app/LanguageTable.h"
#include "teams/TeamLists.h"

#include <QToolButton>

using namespace journey;

namespace {
// The sign-in asked for again from the desk: the teams button's right
// click, which opens it as the button goes down.
void AskForTheSignInAgain()
{
    Click(Form2->Btn_Aplic_Equipo2, Qt::RightButton);
}

// The club's own season chosen in that sign-in with its key, then deleted.
void DeleteTheOpenSeason(TFormSujetos *d, const Club &club, ScriptedMessages &boxes)
{
    // The right button comes up over the desk, before the pointer moves on
    // (a test's click sends its release only when the sign-in is over).
    QTest::mouseRelease(Form2->windowHandle(), Qt::RightButton, {},
                        InWindow(Form2->Btn_Aplic_Equipo2, Form2->Btn_Aplic_Equipo2->rect().center()));
    ASSERT_EQ(d->LabelMiniPanel_Equipo->text(), club.team);
    ASSERT_EQ(d->LabelMiniPanel_Temporada->text(), club.season);
    ASSERT_TRUE(d->Edit_Password->isVisible()) << "the key is asked";
    Type(d->Edit_Password, club.key);
    boxes.answers = {QMessageBox::Ok};
    Click(d->Btn_MenosCompetic);
    ASSERT_FALSE(boxes.asked.isEmpty());
    EXPECT_EQ(boxes.asked.last().text, LangText[9634].arg("\"" + club.team + "\"", club.season));
    ASSERT_FALSE(QFileInfo::exists(club.Folder())) << "deleted";
}

// The club signed in, its season open on the desk.
class DeletedSeason : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.ok);
        StartUp();
        SignInAsANewClub(club);
    }
    TempProgramFolder home;
    Started program;
    const Club club;
};

// What was said besides the deletion's question.
QStringList SaidBesides(const ScriptedMessages &boxes, const Club &club)
{
    QStringList said;
    for (const MessageRecord &r : boxes.asked)
        if (r.text != LangText[9634].arg("\"" + club.team + "\"", club.season))
            said << r.text;
    return said;
}
} // namespace

// Deleted, then an options window accepted and another season signed in:
// no folder, no file, nothing said of a save.
TEST_F(DeletedSeason, StaysDeletedWhenAnotherIsSignedIn)
{
    AnotherTeamSeason("Otro Club", "2026");
    ScriptedMessages boxes(QMessageBox::Ok);
    const bool opened = InModal<TFormSujetos>(AskForTheSignInAgain,
                                              [&](TFormSujetos *d) {
        DeleteTheOpenSeason(d, club, boxes);
        EXPECT_TRUE(Program().TeamSeasonName.isEmpty()) << "open no more";
        const bool options = InModal<TForm_Options>([&] { Click(d->Btn_Usuario); },
                                                    [](TForm_Options *o) { Click(o->BitBtnAceptarO); });
        EXPECT_TRUE(options);
        EXPECT_FALSE(QFileInfo::exists(club.Folder())) << "the options window's accept";
        EXPECT_EQ(d->FCB_Equipo->findText(club.team), -1) << "no longer offered";
        Choose(d->FCB_Equipo, "Otro Club");
        ASSERT_EQ(d->LabelMiniPanel_Temporada->text(), "2026");
        Click(d->BitBtnAceptarS);
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(Program().TeamSeasonName, "Otro Club [2026]");
    EXPECT_FALSE(QFileInfo::exists(club.Folder())) << "signing in to another season";
    SaveDeskSections();
    EXPECT_FALSE(QFileInfo::exists(club.Folder())) << "leaving";
    EXPECT_EQ(TeamFolderNames(Program().DataRoot), QStringList{"Otro Club"}) << "the next start lists it no more";
    EXPECT_EQ(SaidBesides(boxes, club), QStringList());
}

// Deleted, then the sign-in left: the main window is back at its start, and
// neither the next sign-in nor an options window accepted there brings the
// season back.
TEST_F(DeletedSeason, StaysDeletedWhenTheSignInIsLeft)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    const bool opened = InModal<TFormSujetos>(AskForTheSignInAgain,
                                              [&](TFormSujetos *d) {
        DeleteTheOpenSeason(d, club, boxes);
        Key(d->windowHandle(), Qt::Key_Escape); // the sign-in left
    });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(Program().TeamSeasonName.isEmpty());
    EXPECT_FALSE(Form2->Panel_Inicio->isHidden()) << "the start panel again";
    EXPECT_TRUE(Form2->Label_EQUIPO1->text().isEmpty());
    SaveDeskSections();
    EXPECT_FALSE(QFileInfo::exists(club.Folder()));
    const bool again = InModal<TFormSujetos>([] { Click(Form2->BitBtnIni); }, [&](TFormSujetos *d) {
        EXPECT_TRUE(d->LabelMiniPanel_Equipo->text().isEmpty()) << "the deleted season is not offered";
        EXPECT_EQ(d->FCB_Equipo->count(), 0);
        const bool options = InModal<TForm_Options>([&] { Click(d->Btn_Usuario); },
                                                    [](TForm_Options *o) { Click(o->BitBtnAceptarO); });
        EXPECT_TRUE(options);
        EXPECT_FALSE(QFileInfo::exists(club.Folder())) << "the options window's accept";
        ASSERT_TRUE(WaitInFront(d));
        Key(d->windowHandle(), Qt::Key_Escape); // left again
    });
    EXPECT_TRUE(again);
    EXPECT_FALSE(QFileInfo::exists(club.Folder()));
    EXPECT_EQ(SaidBesides(boxes, club), QStringList());
}
