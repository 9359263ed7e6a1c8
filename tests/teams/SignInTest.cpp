// Sign-in end to end, profiles, the teams dialog's modes, pending clip jobs
// and the team services the other windows use.
#include "TeamsFixture.h"
#include "EncipheredFixtures.h"
#include "TestSupport.h"

#include "analysis/AnalysisRecord.h"
#include "analysis/EventRegister.h"
#include "analysis/Unit_Lumo.h"
#include "canvas/DiagramGraph.h"
#include "options/ClipJobRecord.h"
#include "options/UnitOptions.h"
#include "reports/UnitInformes.h"
#include "platform/ClickLabel.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "shell/CalendSeason.h"
#include "formats/AES.h"
#include "formats/DataFiles.h"
#include "formats/Formats.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "app/SettingsFile.h"
#include "teams/AnalysisTeamBlock.h"
#include "teams/PendingClipJobs.h"
#include "teams/PitchDrawings.h"
#include "teams/RivalTeams.h"
#include "teams/TeamLists.h"
#include "teams/TeamServices.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"
#include "teams/UserOptions.h"
#include "teams/UserProfiles.h"
#include "platform/Cp1252.h"
#include "platform/SafeNames.h"
#include "pictures/ProceduralIcons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTemporaryDir>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {
const QString kTeam = QStringLiteral("Atletico Sur");
const QString kSeason = QStringLiteral("2026-2027");
// The name a season's folder and its .tam file share: the team, a space, then the season in square
// brackets. It is spelled out instead of being joined from the two constants above, so the three
// have to be changed together.
const QString kTS = QStringLiteral("Atletico Sur [2026-2027]");

// Closes every options window that opens modally while it lives (a new
// profile opens its options).
struct OptionsCloser {
    // A modal window runs its own event loop inside the call that opens it, so code written after
    // that call could not close it. The timer keeps firing inside the nested loop and closes the
    // window from there. The object therefore has to exist before the click that opens the
    // options.
    OptionsCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // The cast gives null when no window is modal or when the modal one is of another
            // class, so a sign-in dialog running modally at the same time is left alone.
            if (auto *o = qobject_cast<TForm_Options *>(QApplication::activeModalWidget())) {
                ++closed;
                // Closes the window as a cancel would, which lets the call that opened it return
                // to the test. The count was raised just before, so a test can also prove that the
                // window did open.
                o->reject();
            }
        });
        timer.start(5);
    }
    // The lambda holds a pointer to this object. The connection belongs to the timer and ends when
    // the timer is destroyed as a member, so no tick can reach the object after its life.
    QTimer timer;
    int closed = 0;
};

// Writes a profile straight to disk, without the sign-in dialog. With the default argument its
// options file exists but has no lines, so no last team or season is remembered. The ASSERT leaves
// this helper alone: after a failure the calling test goes on and fails later on its own checks.
void makeProfile(const QString &name, const QStringList &options = {})
{
    QDir().mkpath(Program().DataRoot + "Users/" + name);
    ASSERT_TRUE(WriteEnciphered(UserOptionsPath(Program().DataRoot, name), options));
}

// Options as they stand after a sign-in to the sample season, which makes the next sign-in dialog
// preselect it.
QStringList optionsWithLastTeamSeason()
{
    QStringList o;
    // Fills the list with the default lines. It has to come first, because the two assignments
    // below write to existing lines by index and an empty list has none.
    ResetUserOptions(o, 1);
    o[UserOptionLine::LastTeam] = kTeam;
    o[UserOptionLine::LastSeason] = kSeason;
    return o;
}

// A team-season on disk, protected by `key` when it is not empty.
void makeTeamSeason(const QString &key)
{
    // Writes the season's file directly, replacing one already there. Tests use this also to
    // change the protection of a season that a dialog has listed already.
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason);
    QDir().mkpath(place.Folder());
    TeamSeasonText text;
    // The sample text brings a squad of two, two competitions, a link and one fixture dated
    // 12/09/2026, and later tests count on these numbers.
    text.Lines = SmallTeamSeasonText(Program().DataRoot);
    if (!key.isEmpty())
        ASSERT_TRUE(SetAccessKey(text, key));
    // The key was put into the text before this save, so the file is protected from the first time
    // it is written.
    ASSERT_TRUE(SaveTeamSeasonFile(text, place.FilePath()));
}

// Worked out anew at each call, because the data folder it starts from is a program-wide setting
// that tests change.
QString tamPath()
{
    return Program().DataRoot + "Teams/" + kTS + "/" + kTS + ".tam";
}

// A sign-in dialog shown without its own event loop, so a test can drive it.
struct SignInDialog {
    // The order matters. The mode is set before the dialog is built, as the constructor lays out
    // its pages by it, and the tables and the profile list are renewed first so that the dialog
    // starts from what is on disk now. show() returns at once, unlike a modal run, and
    // processEvents delivers the events still waiting.
    SignInDialog()
    {
        Program().SujetosMode = 1;
        Form_Datos->ClearTablesForSignIn();
        Form_Datos->RefillUserProfiles();
        d = new TFormSujetos(Form2);
        d->show();
        QCoreApplication::processEvents();
    }
    // The dialog dies with this object, so a test that puts it in an inner block can check the
    // files after the dialog is completely gone. Copies of d must not be used past that block.
    ~SignInDialog() { delete d; }
    TFormSujetos *d;
};

// Sends real key presses, so a field's own filtering of keys takes part, which setText would pass
// by. The keys go in at the cursor and nothing is cleared first: text already in the field stays.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClicks(edit, text);
}
} // namespace

TEST(SignIn, FromNothingToAnOpenTeamSeason)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    Form2->WriteSettingsLine(SettingsFile::NewsLine, "1");
    // Has to be alive before the profile is created further down, since the options window that
    // follows would otherwise wait for a user and block the test.
    OptionsCloser closer;

    // The checks sit in a callback. Should that callback find no dialog, none of them would run
    // and the test could pass empty, so this flag is asserted once the click has returned.
    bool driven = false;
    QString failure;
    // Queued before the click that opens the dialog. The click blocks in the dialog's event loop,
    // and that loop is what runs this callback, with the sign-in dialog as the active modal
    // window.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TFormSujetos *>(QApplication::activeModalWidget());
        if (!d) {
            failure = "no sign-in dialog";
            return;
        }
        driven = true;
        // (a) no profile: no box, no field, no team or season yet.
        EXPECT_FALSE(d->FCB_Select_UsuarioEquipo->isVisible());
        EXPECT_FALSE(d->Edit_Nuevo_UsuarioEquipo->isVisible());
        EXPECT_FALSE(d->FCB_Equipo->isVisible());
        EXPECT_FALSE(d->BitBtnAceptarS->isEnabled());
        EXPECT_TRUE(d->Btn_NuevoUsuario->isVisible());
        d->Btn_NuevoUsuario->click();
        EXPECT_TRUE(d->Edit_Nuevo_UsuarioEquipo->isVisible());
        typeInto(d->Edit_Nuevo_UsuarioEquipo, "Analista");
        // Called directly in place of the key that ends the entry. The options window opens
        // modally inside this call, and the closer's timer ends it so that the call can return.
        d->CreateUserProfile();
        EXPECT_EQ(Program().CurrentUserName, "Analista");
        // No team yet: the new-name fields.
        EXPECT_TRUE(d->Edit_Nuevo_EquipoTemp->isVisible());
        typeInto(d->Edit_Nuevo_EquipoTemp, kTeam);
        // Ten keys are pressed and nine stay: the digits and the hyphen go in, the final x does
        // not.
        typeInto(d->Edit_Nuevo_TempEquipo, "2026-2027x");
        EXPECT_EQ(d->Edit_Nuevo_TempEquipo->text(), kSeason) << "letters are refused";
        EXPECT_TRUE(d->BtnNuevoEquipoTemp->isVisible());
        EXPECT_EQ(d->FlatPanelSujetos->text(), LangText[2107]);
        d->BtnNuevoEquipoTemp->click();
        // The same dialog object goes from the sign-in, mode 1, to the own-team page, mode 2,
        // without closing in between. That is why the accept below is clicked on the same pointer.
        EXPECT_EQ(Program().SujetosMode, 2);
        EXPECT_FALSE(d->Panel_EPropio_Rivales->isVisible()) << "the own-team page opens";
        d->BitBtnAceptarS->click();
    });
    // Blocks until the dialog is accepted at the end of the callback above. Everything below looks
    // at the state left after the whole sign-in.
    Form2->BitBtnIniClick();
    ASSERT_TRUE(driven) << failure.toStdString();
    EXPECT_GE(closer.closed, 1) << "the new profile's options opened";

    const QString root = Program().DataRoot;
    EXPECT_TRUE(QFileInfo(root + "Users/Analista/Analista.usr").isFile());
    EXPECT_TRUE(QFileInfo(tamPath()).isFile());
    for (const char *sub : {"Match_DataBase", "Team_DataBase", "Report_DataBase", "Video_DataBase"})
        EXPECT_TRUE(QFileInfo(root + "Teams/" + kTS + "/" + sub).isDir()) << sub;
    EXPECT_TRUE(QFileInfo(root + "Teams/" + kTS + "/Team_DataBase/" + kTeam).isDir());
    EXPECT_EQ(Program().TeamSeasonName, kTS);
    EXPECT_EQ(Program().CurrentUserName, "Analista");
    EXPECT_TRUE(Form2->Panel_Inicio->isHidden());
    EXPECT_EQ(Form2->Label_EQUIPO1->text(), kTeam);

    // Read again from disk, because the text in memory would not show whether the accept had saved
    // it.
    TeamSeasonText saved;
    ASSERT_TRUE(ReadTeamSeasonFile(tamPath(), &saved));
    EXPECT_EQ(saved.Header(TeamTags::ET), kTS);
    EXPECT_FALSE(HasAccessKey(saved));
    QStringList options;
    // fromFile tells options that were read from the file apart from defaults filled in for want
    // of one. Without it, the check of the last team could not show that the sign-in wrote the
    // profile's options.
    const UserOptionsRead read = ReadUserOptions(options, root, "Analista", 1);
    EXPECT_TRUE(read.fromFile);
    EXPECT_EQ(read.lastTeam, kTeam);
    EXPECT_EQ(read.lastSeason, kSeason);

    // The next start preselects the team-season; the accept opens it at once.
    SignInDialog again;
    EXPECT_EQ(again.d->LabelMiniPanel_Equipo->text(), kTeam);
    EXPECT_EQ(again.d->LabelMiniPanel_Temporada->text(), kSeason);
    EXPECT_EQ(again.d->FlatPanelSujetos->text(), LangText[2106]);
    EXPECT_TRUE(again.d->BitBtnAceptarS->isEnabled());
}

TEST(SignIn, AccessKeyCheckedWrongKeyChangesNothing)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeProfile("Analista", optionsWithLastTeamSeason());
    makeTeamSeason("clave1");
    // The file's bytes from before any attempt. Comparing bytes also catches a save that would
    // write the same content again in another form.
    const QByteArray before = ReadAll(tamPath());

    SignInDialog s;
    TFormSujetos *d = s.d;
    // One profile: chosen at once; its last team-season asks for the key.
    EXPECT_EQ(Program().CurrentUserName, "Analista");
    // The key field and the key button take turns: a protected season shows the field at once, an
    // unprotected one shows the button that offers to set a key.
    EXPECT_TRUE(d->Edit_Password->isVisible());
    EXPECT_FALSE(d->Btn_Password->isVisible());

    ScriptedMessages boxes;
    // Differs from the real key in the case of its first letter alone, so a comparison that
    // ignored case would open the season here.
    d->Edit_Password->setText("Clave1");
    d->BitBtnAceptarS->click();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[9511]);
    EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
    EXPECT_TRUE(d->Edit_Password->text().isEmpty());
    EXPECT_TRUE(Program().TeamSeasonName.isEmpty());
    EXPECT_TRUE(Form_Datos->Memo_Temporal_Equipo.IsEmpty()) << "nothing loaded";
    EXPECT_FALSE(Form2->Panel_Inicio->isHidden());
    EXPECT_EQ(ReadAll(tamPath()), before) << "nothing saved";

    // The same dialog is used again after the refusal. The right key opens the season and the
    // number of messages stays at one.
    d->Edit_Password->setText("clave1");
    d->BitBtnAceptarS->click();
    EXPECT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(Program().TeamSeasonName, kTS);
    EXPECT_FALSE(Form_Datos->Memo_Temporal_Equipo.IsEmpty());
    EXPECT_FALSE(d->isVisible());
}

// A key for a season without one is entered twice. The first accept keeps the entry, changes the
// label to ask for it again and opens nothing. The second opens the season and writes the key to
// its file, provided the two entries agree.
TEST(SignIn, KeyGivenForAnOpenTeamSeasonIsWrittenAtOnce)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeProfile("Analista", optionsWithLastTeamSeason());
    makeTeamSeason(QString());

    SignInDialog s;
    TFormSujetos *d = s.d;
    ASSERT_TRUE(d->Btn_Password->isVisible());
    d->Btn_Password->click();
    ASSERT_TRUE(d->Edit_Password->isVisible());
    d->Edit_Password->setText("nueva");
    d->BitBtnAceptarS->click();
    EXPECT_EQ(d->Label_CA->text(), LangText[9601]);
    EXPECT_TRUE(Program().TeamSeasonName.isEmpty());

    // A different repetition is refused; the same one opens and protects it.
    ScriptedMessages boxes;
    d->Edit_Password->setText("otra");
    d->BitBtnAceptarS->click();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_TRUE(Program().TeamSeasonName.isEmpty());
    // One more entry is enough here. The first "nueva" was kept through the differing repetition,
    // so this one counts as its repeat and the two steps need not start over.
    d->Edit_Password->setText("nueva");
    d->BitBtnAceptarS->click();
    EXPECT_EQ(Program().TeamSeasonName, kTS);

    TeamSeasonText saved;
    ASSERT_TRUE(ReadTeamSeasonFile(tamPath(), &saved));
    EXPECT_TRUE(HasAccessKey(saved));
    // Both directions are checked, since a check that accepted whatever it was given would pass
    // the first line alone.
    EXPECT_TRUE(CheckAccessKey(saved, "nueva"));
    EXPECT_FALSE(CheckAccessKey(saved, "otra"));
    EXPECT_FALSE(saved.Header(TeamTags::LUMOS).contains("nueva")) << "never stored in clear";
}

TEST(SignIn, TeamAndSeasonChosenFromTheLists)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeProfile("Analista");
    // Both seasons are bare folders with no .tam file. The lists are filled from folder names, and
    // the accept at the end opens such a season all the same.
    QDir().mkpath(Program().DataRoot + "Teams/Atletico Sur [2025]");
    QDir().mkpath(Program().DataRoot + "Teams/Atletico Sur [2026]");
    SignInDialog s;
    TFormSujetos *d = s.d;
    // (b) a profile and no team-season yet: the boxes, nothing to accept.
    EXPECT_TRUE(d->FCB_Equipo->isVisible());
    EXPECT_FALSE(d->BitBtnAceptarS->isEnabled());
    EXPECT_EQ(d->FlatPanelSujetos->text(), LangText[2105]);

    // A combo box sends no change signal when the index set is the one it already has, so the
    // handler is called directly afterwards to make the step certain.
    d->FCB_Equipo->setCurrentIndex(0);
    d->FCB_EquipoChange();
    EXPECT_EQ(d->LabelMiniPanel_Equipo->text(), kTeam);
    EXPECT_EQ(d->LabelMiniPanel_Temporada->text(), "2026") << "the latest season is preselected";
    EXPECT_EQ(d->FlatPanelSujetos->text(), LangText[2106]);
    EXPECT_TRUE(d->BitBtnAceptarS->isEnabled());
    EXPECT_TRUE(d->Btn_Password->isVisible()) << "no key: the team-season may be protected";

    // The seasons are listed in ascending order, so index 0 is 2025, the one that was not
    // preselected. This proves that a choice by hand wins over the preselected latest season.
    d->FCB_Temporada->setCurrentIndex(0);
    d->FCB_TemporadaChange();
    EXPECT_EQ(d->LabelMiniPanel_Temporada->text(), "2025");
    d->BitBtnAceptarS->click();
    EXPECT_EQ(Program().TeamSeasonName, "Atletico Sur [2025]");
    // The working folders are made when a season is opened, and for that season alone: 2026 was
    // preselected for a while but never accepted, so its folder gains nothing.
    EXPECT_TRUE(QFileInfo(Program().DataRoot + "Teams/Atletico Sur [2025]/Video_DataBase").isDir());
    EXPECT_FALSE(QFileInfo::exists(Program().DataRoot + "Teams/Atletico Sur [2026]/Video_DataBase"));
}

// A profile's last team and season are offered only while they exist: a
// deleted season gives way to the team's latest one, a deleted team to no
// choice at all, and "Nuevo" never offers to make them again.
TEST(SignIn, TheLastTeamSeasonIsOfferedOnlyWhileItExists)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    QDir().mkpath(Program().DataRoot + "Teams/Atletico Sur [2025]");
    QDir().mkpath(Program().DataRoot + "Teams/Atletico Sur [2026]");
    // What the profile remembers, then what the dialog must show. In the first row 2027-2028 has
    // no folder, so the later of the two existing seasons, 2026, takes its place. In the second
    // the team has no folder, so both labels stay empty.
    const struct {
        const char *team, *season, *shownTeam, *shownSeason;
    } cases[] = {
        {"Atletico Sur", "2027-2028", "Atletico Sur", "2026"}, // its season deleted
        {"CD Norte", "2027-2028", "", ""},                     // the whole team deleted
        {"Atletico Sur", "2025", "Atletico Sur", "2025"},      // still there
    };
    for (const auto &c : cases) {
        QStringList options;
        ResetUserOptions(options, 1);
        options[UserOptionLine::LastTeam] = c.team;
        options[UserOptionLine::LastSeason] = c.season;
        // Writes the same profile over again in each round. It stays the only one, and the dialog
        // built next chooses it without any click.
        makeProfile("Analista", options);
        SignInDialog s;
        TFormSujetos *d = s.d;
        const std::string at = std::string(c.team) + " / " + c.season;
        EXPECT_EQ(d->LabelMiniPanel_Equipo->text(), c.shownTeam) << at;
        EXPECT_EQ(d->LabelMiniPanel_Temporada->text(), c.shownSeason) << at;
        EXPECT_FALSE(d->BtnNuevoEquipoTemp->isVisible()) << at;
        // The accept button must be enabled exactly when a season is shown, which in this table
        // means in the first and the last row.
        EXPECT_EQ(d->BitBtnAceptarS->isEnabled(), QString(c.shownSeason) != "") << at;
    }
}

namespace {
// A pending clip job as the analysis window writes it, of `video`, listed
// under `folder` with the name `name`.
QStringList JobRecord(const QString &video, const QString &folder, const QString &name)
{
    // Frames 10 to 60 at 25 frames a second describe a clip of 50 frames, or two seconds. The
    // tests only list such jobs, so the values need to be plausible and no more.
    ClipRecordInputs in;
    in.SourceVideo = video;
    in.OutputName = name;
    in.FrameRate = 25;
    in.InFrame = "10";
    in.OutFrame = "60";
    in.Video = QSize(320, 240);
    QStringList record = BuildClipRecord(in, kAnalysisRecordLines);
    // Set on the finished record, in place of whatever the builder left on that line. Jobs with
    // the same folder text are grouped under one entry in the export tree.
    record[ClipLine::DestinationFolder] = folder;
    return record;
}

// The profile "Analista" whose options file holds `bytes`; the file's path.
QString profileWithOptionsFile(const QByteArray &bytes)
{
    // Makes the whole profile first and then replaces its options file with raw bytes, not
    // enciphered. Opening for writing cuts the file to nothing, so an empty array leaves a file of
    // no length.
    makeProfile("Analista");
    const QString usr = UserOptionsPath(Program().DataRoot, "Analista");
    QFile f(usr);
    // EXPECT and not ASSERT, because an ASSERT returns without a value and can't be used in a
    // function that returns one.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return usr;
}
} // namespace

// A profile whose options can't be read (another data-file password, say,
// a file cut to nothing, which the program never writes, or a link put in
// the file's place, leading to another file or to none): the user is told
// once, signs in with the defaults, and the file stays as it is.
TEST(SignIn, UnreadableOptionsAreToldOnceAndKept)
{
    // Four ways for the options to be unusable. A file that does not decipher and an empty one are
    // wrong in their content, while in the two link rows the file's place is taken by a link, once
    // to a readable file and once to nothing.
    const struct {
        const char *what;
        QByteArray bytes;
        bool link = false;
        bool dangling = false;
    } cases[] = {
        {"garbled", "not deciphered with this password"},
        {"empty", QByteArray()},
        {"a link to another options file", QByteArray(), true},
        {"a link to none", QByteArray(), true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder home;
        Started started;
        ASSERT_TRUE(started.ok);
        const QString usr = profileWithOptionsFile(c.bytes);
        QString target;
        if (c.link) {
            QStringList options;
            ResetUserOptions(options, 1);
            target = home.File(c.dangling ? "ninguna.usr" : "otras.usr");
            if (!c.dangling) {
                QFile file(target);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                // The target holds good options, enciphered with the program's own password. If
                // they are refused, the reason can only be the link and not what it leads to.
                file.write(EncryptBytes(JoinCrLf(options), DataFilePassword()));
            }
            // The real file has to go first, as QFile::link does not replace something that
            // already has the name.
            ASSERT_TRUE(QFile::remove(usr));
            ASSERT_TRUE(QFile::link(target, usr));
        }
        // Read for the one case with an existing target. It stays empty for the others and is not
        // compared there.
        const QByteArray targetBytes = c.dangling || !c.link ? QByteArray() : ReadAll(target);
        QDir().mkpath(Program().DataRoot + "Teams/" + kTS);

        // Has to exist before the dialog, since a single profile is chosen while the dialog is
        // being built and the message about its options comes at that moment.
        ScriptedMessages boxes;
        {
            // The dialog lives in an inner block and is destroyed before the files are compared,
            // so a write made as it goes away would be noticed too.
            SignInDialog s;
            ASSERT_EQ(boxes.asked.size(), 1);
            EXPECT_EQ(boxes.asked[0].text, LangText[1240].arg("Analista"));
            EXPECT_EQ(boxes.asked[0].title, LangText[1014]);
            s.d->FCB_Equipo->setCurrentIndex(0);
            s.d->FCB_EquipoChange();
            s.d->BitBtnAceptarS->click();
            EXPECT_EQ(Program().TeamSeasonName, kTS);
        }
        if (c.link) {
            // Two things could go wrong in saving: putting a plain file in the link's place, or
            // writing through the link. The first would change the link's target as read here, the
            // second would alter the target's bytes or create the target that did not exist.
            EXPECT_EQ(QFileInfo(usr).symLinkTarget(), target);
            EXPECT_EQ(QFileInfo::exists(target), !c.dangling);
            if (!c.dangling)
                EXPECT_EQ(ReadAll(target), targetBytes);
        } else {
            EXPECT_EQ(ReadAll(usr), c.bytes);
        }
        // A second dialog meets the same unreadable options and must stay silent, so the notice is
        // remembered beyond the life of one dialog.
        SignInDialog again;
        EXPECT_EQ(boxes.asked.size(), 1) << "told once";
    }
}

// The same profile deleted and made again under its name: the new profile's
// options are its own, and what its sign-in sets is written (the old file's
// being unreadable no longer holds the saves back).
TEST(SignIn, AProfileMadeAgainAfterUnreadableOptionsKeepsWhatItSets)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const QString usr = profileWithOptionsFile("not deciphered with this password");
    makeTeamSeason(QString());

    ScriptedMessages boxes;
    OptionsCloser closer;
    SignInDialog s;
    TFormSujetos *d = s.d;
    ASSERT_EQ(boxes.asked.size(), 1) << "the unreadable options are told";
    d->FCB_Select_UsuarioEquipo->setCurrentIndex(d->FCB_Select_UsuarioEquipo->findText("Analista"));
    d->Btn_MenosUsuarioClick();
    // The delete has to remove the unreadable file itself. Were it still there, the creation that
    // follows would meet an existing profile and be refused.
    ASSERT_FALSE(QFileInfo::exists(usr));
    d->Btn_NuevoUsuario->click();
    d->Edit_Nuevo_UsuarioEquipo->setText("Analista");
    d->CreateUserProfile();
    // The new profile has an options file of its own from its creation, before any season has been
    // chosen.
    ASSERT_TRUE(QFileInfo(usr).isFile());
    ASSERT_EQ(Program().CurrentUserName, "Analista");

    d->FCB_Equipo->setCurrentIndex(d->FCB_Equipo->findText(kTeam));
    d->FCB_EquipoChange();
    d->FCB_Temporada->setCurrentIndex(d->FCB_Temporada->findText(kSeason));
    d->FCB_TemporadaChange();
    d->BitBtnAceptarS->click();
    ASSERT_EQ(Program().TeamSeasonName, kTS);

    // Read from disk after the accept. The new file must hold the team and season just chosen,
    // which shows that the block on saving ended with the old profile.
    QStringList options;
    const UserOptionsRead read = ReadUserOptions(options, Program().DataRoot, "Analista", 1);
    EXPECT_TRUE(read.fromFile);
    EXPECT_EQ(read.lastTeam, kTeam);
    EXPECT_EQ(read.lastSeason, kSeason);
    EXPECT_EQ(boxes.asked.size(), 2) << "only the delete was asked besides";
}

TEST(SignIn, ProfilesCreatedRefusedAndDeleted)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    OptionsCloser closer;
    SignInDialog s;
    TFormSujetos *d = s.d;
    const QString users = Program().DataRoot + "Users/";

    // The way a user goes: the button shows the name field, the name goes in, the profile is
    // created. setText passes by the filter on typed keys, so names such as ".." reach the checks
    // inside CreateUserProfile, which typing could not bring there.
    auto create = [&](const QString &name) {
        d->Btn_NuevoUsuario->click();
        d->Edit_Nuevo_UsuarioEquipo->setText(name);
        d->CreateUserProfile();
    };
    create("Analista");
    EXPECT_TRUE(QFileInfo(users + "Analista/Analista.usr").isFile());
    EXPECT_EQ(d->LabelMiniPanel_Usuario->text(), "Analista");

    {
        ScriptedMessages boxes;
        // The second creation under a name in use gives one message and empties the field. The
        // existing profile stays as it was.
        create("Analista");
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[1220] + " \"Analista\". " + LangText[1221]);
        EXPECT_TRUE(d->Edit_Nuevo_UsuarioEquipo->text().isEmpty());
        // Reserved and invalid names are refused, saying why; a reserved name
        // is emptied, an invalid one stays to be corrected.
        const struct { const char *name; QString message; bool kept; } refused[] = {
            {"Templates", LangText[9513].arg("Templates"), false}, {"Tmp_REC", LangText[9513].arg("Tmp_REC"), false},
            {"..", LangText[9512], true}, {".oculto", LangText[9512], true}, {"a|b", LangText[9512], true}};
        for (const auto &r : refused) {
            // Emptied in each round, so the count of one belongs to the name being tried and the
            // first message is its own.
            boxes.asked.clear();
            create(r.name);
            ASSERT_EQ(boxes.asked.size(), 1) << r.name;
            EXPECT_EQ(boxes.asked[0].text, r.message) << r.name;
            EXPECT_EQ(d->Edit_Nuevo_UsuarioEquipo->text(), r.kept ? QString(r.name) : QString()) << r.name;
            EXPECT_TRUE(d->Edit_Nuevo_UsuarioEquipo->isVisible()) << r.name;
        }
        // The refused names must leave nothing behind. Hidden entries are listed as well, or a
        // folder made for ".oculto" would go unnoticed. The three other folders are the program's
        // own.
        EXPECT_EQ(QDir(users).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  (QStringList{"Analista", "TechComments", "Templates", "Var"}));
        // Typing refuses a leading dot and every character a folder name
        // cannot hold, each key with the reason; the other keys go in.
        d->Btn_NuevoUsuario->click();
        // Key by key: the two dots are refused while the field is still empty, then both slashes
        // and the bar are refused wherever they come, and a, b and c go in. The last dot is no
        // longer leading, so it stays, which gives "abc.d".
        typeInto(d->Edit_Nuevo_UsuarioEquipo, "../a/b|c.d");
        EXPECT_EQ(d->Edit_Nuevo_UsuarioEquipo->text(), "abc.d");
        d->Edit_Nuevo_UsuarioEquipo->clear();
    }
    EXPECT_FALSE(QFileInfo::exists(users + "Templates/Templates.usr"));
    create("templates"); // the reserved names are case-sensitive
    // The profile's folder stands beside the reserved "Templates", which needs a file system that
    // tells upper and lower case apart.
    EXPECT_TRUE(QFileInfo(users + "templates/templates.usr").isFile());
    // The listing leaves out the reserved folders, although they lie in the same place as the
    // profiles.
    EXPECT_EQ(ListUserProfiles(Program().DataRoot), (QStringList{"Analista", "templates"}));

    // Deleting asks, then removes only that profile.
    ScriptedMessages boxes;
    d->FCB_Select_UsuarioEquipo->setCurrentIndex(d->FCB_Select_UsuarioEquipo->findText("Analista"));
    d->Btn_MenosUsuarioClick();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].title, LangText[1002]);
    EXPECT_FALSE(QFileInfo::exists(users + "Analista"));
    EXPECT_TRUE(QFileInfo(users + "templates/templates.usr").isFile());
    EXPECT_TRUE(QFileInfo(users + "Templates").isDir());
    // The deleted profile was the current one, so no user is signed in any more. The current name
    // must not go on pointing at a folder that is gone.
    EXPECT_TRUE(Program().CurrentUserName.isEmpty());
}

TEST(SignIn, KeysThatDifferAreSaidAndEscapeNeverUnprotects)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeProfile("Analista", optionsWithLastTeamSeason());
    makeTeamSeason("clave1");
    // One recorder serves the whole test, so its list is emptied between the parts and each count
    // starts again from zero.
    ScriptedMessages boxes;

    // A protected team-season: Escape in its key field leaves only the key
    // (the key button comes back, the sign-in stays), and the team-season
    // still opens only with its key.
    {
        SignInDialog left;
        ASSERT_TRUE(left.d->Edit_Password->isVisible());
        left.d->Edit_Password->setText("cla");
        QTest::keyClick(left.d->Edit_Password, Qt::Key_Escape);
        EXPECT_TRUE(left.d->isVisible()) << "the sign-in stays";
        EXPECT_FALSE(left.d->Edit_Password->isVisible());
        EXPECT_TRUE(left.d->Btn_Password->isVisible());
        // With the key field left, the accept is tried without any key. The refusal proves that
        // Escape put away the entry and not the protection.
        left.d->BitBtnAceptarS->click();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[9511]) << "still protected";
        EXPECT_TRUE(Program().TeamSeasonName.isEmpty());
        boxes.asked.clear();
    }
    SignInDialog s;
    TFormSujetos *d = s.d;
    ASSERT_TRUE(d->Edit_Password->isVisible());
    EXPECT_FALSE(d->Btn_Password->isVisible()) << "still protected";
    d->Edit_Password->setText("clave2");
    // Return in the key field does what the accept button does: the key is checked, and a wrong
    // one is told in the same words.
    QTest::keyClick(d->Edit_Password, Qt::Key_Return);
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[9511]);
    EXPECT_TRUE(Program().TeamSeasonName.isEmpty());

    // A new team-season protected at its creation: the repeat must match.
    boxes.asked.clear();
    // On the sign-in page this button leads to the fields for naming a new team-season. On the
    // own-team and rival pages the same method adds a competition or a rival.
    d->Btn_MasCompeticClick();
    typeInto(d->Edit_Nuevo_EquipoTemp, "Nuevo Club");
    typeInto(d->Edit_Nuevo_TempEquipo, "2027");
    d->Btn_Password->click();
    typeInto(d->Edit_Password, "uno");
    QTest::keyClick(d->Edit_Password, Qt::Key_Return);
    EXPECT_EQ(d->Label_CA->text(), LangText[9601]);
    // typeInto adds to what is in the field, so this entry is plain "dos" only because the first
    // Return emptied the field when it asked for the repeat.
    typeInto(d->Edit_Password, "dos");
    QTest::keyClick(d->Edit_Password, Qt::Key_Return);
    ASSERT_EQ(boxes.asked.size(), 1);
    // Text 9510 says that two entries differ. It is not text 9511, which refuses a wrong key for
    // an existing season.
    EXPECT_EQ(boxes.asked[0].text, LangText[9510]);
    EXPECT_EQ(d->Label_CA->text(), LangText[9601]) << "the first entry still waits";
    EXPECT_TRUE(d->Edit_Password->text().isEmpty());
    // Asked of the dialog and not of the application: this gives the child that has the focus
    // within the window, or would get it, even while the window itself is not active.
    EXPECT_EQ(d->focusWidget(), d->Edit_Password);
    EXPECT_FALSE(QFileInfo::exists(Program().DataRoot + "Teams/Nuevo Club [2027]"));
    // Matches the "uno" entered before the differing "dos", so the key is complete and the season
    // is created on this Return.
    typeInto(d->Edit_Password, "uno");
    QTest::keyClick(d->Edit_Password, Qt::Key_Return);
    EXPECT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(Program().SujetosMode, 2);
    TeamSeasonText made;
    ASSERT_TRUE(ReadTeamSeasonFile(Program().DataRoot + "Teams/Nuevo Club [2027]/Nuevo Club [2027].tam", &made));
    EXPECT_TRUE(CheckAccessKey(made, "uno"));

    // A name changed while the repeat is asked asks for the key anew, its label whole.
    SignInDialog again;
    again.d->Btn_MasCompeticClick();
    typeInto(again.d->Edit_Nuevo_EquipoTemp, "Otro Club");
    typeInto(again.d->Edit_Nuevo_TempEquipo, "2028");
    again.d->Btn_Password->click();
    typeInto(again.d->Edit_Password, "tres");
    QTest::keyClick(again.d->Edit_Password, Qt::Key_Return);
    ASSERT_EQ(again.d->Label_CA->text(), LangText[9601]);
    // One more digit makes it another season name. The label goes back from asking for the repeat
    // to asking for a key, so a key begun for one name is not finished for another.
    typeInto(again.d->Edit_Nuevo_TempEquipo, "9");
    EXPECT_EQ(again.d->Label_CA->text(), LangText[9600]);
    EXPECT_GE(again.d->Label_CA->width(), again.d->Label_CA->sizeHint().width()) << "not cut";

    // The protected team-season's key typed after Escape and the key button: it opens.
    boxes.asked.clear();
    // Nothing is chosen in this dialog. That it opens the sample season at the end shows that the
    // profile still remembers it, although "Nuevo Club" has been created in the meantime.
    SignInDialog last;
    ASSERT_TRUE(last.d->Edit_Password->isVisible());
    QTest::keyClick(last.d->Edit_Password, Qt::Key_Escape);
    last.d->Btn_Password->click();
    typeInto(last.d->Edit_Password, "clave1");
    QTest::keyClick(last.d->Edit_Password, Qt::Key_Return);
    EXPECT_EQ(Program().TeamSeasonName, kTS);
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
}

// Whatever the sign-in holds, Escape leaves it: with no profile at all, and
// with the last profile deleted while a protected season's key was asked.
TEST(SignIn, TheSignInCanAlwaysBeLeft)
{
    for (const bool profile : {false, true}) {
        SCOPED_TRACE(profile ? "last profile deleted" : "no profile");
        TempProgramFolder home;
        Started started;
        ASSERT_TRUE(started.ok);
        if (profile) {
            makeProfile("Analista", optionsWithLastTeamSeason());
            makeTeamSeason("clave1");
        }
        SignInDialog s;
        TFormSujetos *d = s.d;
        d->activateWindow();
        // The application reports a focus widget only for an active window, so the test waits for
        // the activation before it looks at the focus or sends a key to it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        if (profile) {
            ASSERT_EQ(QApplication::focusWidget(), d->Edit_Password) << "the key is asked";
            ScriptedMessages boxes(QMessageBox::Ok);
            // Deletes the profile while the focus is in its season's key field. The fields for the
            // key go with it, and the dialog must still have a place from which Escape works.
            d->Btn_MenosUsuario->click();
            ASSERT_EQ(boxes.asked.size(), 1);
            ASSERT_FALSE(QFileInfo::exists(Program().DataRoot + "Users/Analista"));
        }
        EXPECT_FALSE(d->BitBtnAceptarS->isEnabled()) << "nothing to accept";
        // With the focus in no widget the key goes to the dialog itself. The name of the receiver
        // is added to the failure text, since it decides whether Escape is heard.
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : d;
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible()) << "left with " << focus->objectName().toStdString();
        // Hidden is not enough: the caller of a modal sign-in tells leaving from accepting by this
        // result.
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_TRUE(Program().TeamSeasonName.isEmpty());
    }
}

// A users folder the program may not write into: a read-only folder, or for
// the superuser (who writes anywhere) a folder of the kernel's file system.
// Empty when neither is to be had here.
QString UnwritableDataRoot(const TempProgramFolder &home)
{
    // Tries to provide a data folder where no profile folder can be created, and proves it with a
    // probe before handing it out. The caller gets an empty text when the attempt does not behave
    // that way on this machine.
    QString root = home.Path() + "ro/DATA/";
    if (geteuid() == 0)
        root = "/sys/lumora-unwritable/DATA/";
    else {
        QDir().mkpath(root + "Users");
        // Reading and entering stay allowed and writing does not, so the path can be followed but
        // nothing can be made in it. Permission bits do not stop the superuser, hence the other
        // branch.
        QFile::setPermissions(root + "Users", QFile::ReadOwner | QFile::ExeOwner);
    }
    // Folders are made only inside the data folder: this one, for the probe.
    const QString kept = Program().DataRoot;
    Program().DataRoot = root;
    // Only the answer "not writable" will do. A probe that failed for another reason would lead to
    // a different message from the one the caller compares.
    const bool unwritable = MakeFolderPath(root + "Users/probe") == FolderFailure::NotWritable;
    Program().DataRoot = kept;
    return unwritable ? root : QString();
}

TEST(SignIn, FoldersThatCannotBeMadeSayWhyAndKeepTheName)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeProfile("Analista");
    SignInDialog s;
    TFormSujetos *d = s.d;
    ScriptedMessages boxes;
    const QString log = home.File("Lumora.log");

    // A profile name too long for its folder and options file.
    const QString longName(260, u'p');
    // The name has 260 letters, more than the 255 bytes that the usual Linux file systems allow
    // for one entry, so the system refuses the folder whatever the program thinks of the name.
    d->Btn_NuevoUsuario->click();
    d->Edit_Nuevo_UsuarioEquipo->setText(longName);
    d->CreateUserProfile();
    ASSERT_EQ(boxes.asked.size(), 1);
    // The message has two lines: what could not be made, then why. The last part of this test uses
    // the same first line with another reason.
    EXPECT_EQ(boxes.asked[0].text, LangText[9514].arg(longName) + "\n" + LangText[9515]);
    EXPECT_EQ(d->Edit_Nuevo_UsuarioEquipo->text(), longName) << "kept to be shortened";
    EXPECT_TRUE(ReadAll(log).contains("CRUS3121"));
    EXPECT_FALSE(QFileInfo::exists(Program().DataRoot + "Users/" + longName));

    // A team-season name too long for its folder and file: the names stay
    // on the page, which still offers to create them.
    boxes.asked.clear();
    d->FCB_Select_UsuarioEquipo->setCurrentIndex(0);
    d->FCB_Select_UsuarioEquipoChange();
    d->Btn_MasCompeticClick();
    // 250 letters would fit as a folder name by themselves. With " [2027]" added they come to 257,
    // past the limit of 255, so it is the joined name that fails and the message has to quote that
    // one.
    const QString longTeam(250, u't');
    d->Edit_Nuevo_EquipoTemp->setText(longTeam);
    d->Edit_Nuevo_EquipoTempChange();
    typeInto(d->Edit_Nuevo_TempEquipo, "2027");
    d->BtnNuevoEquipoTemp->click();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[9514].arg(longTeam + " [2027]") + "\n" + LangText[9515]);
    EXPECT_TRUE(ReadAll(log).contains("NUEQ8443"));
    EXPECT_EQ(d->FlatPanelSujetos->text(), LangText[2107]);
    EXPECT_TRUE(d->Edit_Nuevo_EquipoTemp->isVisible());
    EXPECT_TRUE(d->Edit_Nuevo_TempEquipo->isVisible());
    EXPECT_EQ(d->Edit_Nuevo_EquipoTemp->text(), longTeam);
    EXPECT_EQ(d->Edit_Nuevo_TempEquipo->text(), "2027");
    EXPECT_TRUE(d->BtnNuevoEquipoTemp->isVisible() && d->BtnNuevoEquipoTemp->isEnabled());
    EXPECT_EQ(Program().SujetosMode, 1);
    // Looks at the folder that holds all team-seasons: the failed creation must not leave a part
    // of itself behind, such as an outer folder without its file.
    EXPECT_TRUE(QDir(Program().DataRoot + "Teams").isEmpty());

    // A data folder that cannot be written: create, not delete, and where.
    const QString unwritable = UnwritableDataRoot(home);
    if (unwritable.isEmpty())
        GTEST_SKIP() << "no unwritable folder here";
    boxes.asked.clear();
    // Changed under a dialog that was opened on a good folder. The page itself is therefore in
    // order, and creating the folder is the one step that fails.
    Program().DataRoot = unwritable;
    d->Btn_NuevoUsuario->click();
    d->Edit_Nuevo_UsuarioEquipo->setText("Ana");
    d->CreateUserProfile();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text,
              LangText[9514].arg("Ana") + "\n" + LangText[9516].arg(QDir::toNativeSeparators(unwritable + "Users")));
    EXPECT_NE(boxes.asked[0].text, LangText[1081]);
    EXPECT_EQ(d->Edit_Nuevo_UsuarioEquipo->text(), "Ana");
}

// Works on a folder of its own without starting the program, as the function is given its root.
// Each name tried must be refused and must leave the neighbouring folders standing, and then a
// real profile is deleted to show that the refusals are not general.
TEST(SignIn, ProfileDeleteNeverLeavesTheUsersFolder)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/DATA/";
    QDir().mkpath(root + "Users/Var");
    QDir().mkpath(root + "Teams/Keep");
    QDir().mkpath(dir.path() + "/outside/inner");
    // A link inside Users that leads out of it. A recursive delete that followed it would empty
    // the folder "outside", which is checked below through its inner folder.
    ASSERT_TRUE(QFile::link(dir.path() + "/outside", root + "Users/Evil"));
    QString why;
    // Joined to the Users path, ".." would be the data folder, "../Teams" the seasons, and the
    // empty name the Users folder itself. "Var" is an ordinary folder there but one of the
    // program's own, and "Evil" is the link.
    for (const QString &name : {QString(".."), QString("../Teams"), QString("Var"), QString(""), QString("Evil")}) {
        EXPECT_FALSE(DeleteUserProfileFolder(root, name, &why)) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(root + "Teams/Keep").isDir());
    EXPECT_TRUE(QFileInfo(root + "Users/Var").isDir());
    EXPECT_TRUE(QFileInfo(dir.path() + "/outside/inner").isDir());
    // The subfolder makes sure that the delete takes a profile with everything in it and not just
    // an empty folder.
    QDir().mkpath(root + "Users/Ana/sub");
    EXPECT_TRUE(DeleteUserProfileFolder(root, "Ana", &why));
    EXPECT_FALSE(QFileInfo::exists(root + "Users/Ana"));
}

TEST(PendingClips, DamagedJobSkippedAndLogged)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    // Without a user there is no folder to look in. The scan must answer zero and must not create
    // the folder, which the next line checks.
    EXPECT_EQ(ScanPendingClipExports(), 0) << "nobody signed in";
    EXPECT_FALSE(QFileInfo::exists(Program().DataRoot + "Users/Analista/Tmp_REC"));

    Program().CurrentUserName = "Analista";
    const QString jobs = Program().DataRoot + "Users/Analista/Tmp_REC/";
    QDir().mkpath(jobs);
    const QString video = home.File("match.mp4");
    // Creates an empty file. The scan cares whether the source video exists, not whether it can be
    // played.
    QFile(video).open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteEnciphered(jobs + "Clip_0001.tmp_rec", JobRecord(video, "Partidos", "Gol 1")));
    // This video is not created. The job is intact all the same, so it counts as pending and is
    // shown with another picture in the tree.
    ASSERT_TRUE(WriteEnciphered(jobs + "Clip_0002.tmp_rec", JobRecord(home.File("gone.mp4"), "Partidos", "Gol 2")));
    QFile damaged(jobs + "Clip_0003.tmp_rec");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a job at all");
    damaged.close();
    // Has another extension, so it is neither counted nor reported as damaged.
    QFile(jobs + "notes.txt").open(QIODevice::WriteOnly);

    const QByteArray damagedBytes = ReadAll(jobs + "Clip_0003.tmp_rec");
    ScriptedMessages boxes;
    // Four files lie in the folder: two jobs that can be read, a damaged one and a note. The two
    // readable ones are counted, even though one has lost its video.
    EXPECT_EQ(ScanPendingClipExports(), 2);
    EXPECT_TRUE(ReadAll(home.File("Lumora.log")).contains("CLCE8332"));
    // The unreadable job is named with why, once however often the list is
    // read again, and kept.
    ReadFault damage;
    QStringList none;
    // Reads the damaged file in the test to get the same fault the scan met. The expected texts
    // are then built from it, so they follow the wording instead of fixing it here.
    ASSERT_FALSE(ReadEncryptedTextFile(jobs + "Clip_0003.tmp_rec", &none, nullptr, QString(), &damage));
    ASSERT_TRUE(damage.Any());
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].title, LangText[1119]);
    EXPECT_TRUE(boxes.asked[0].text.contains(
        LangText[9950].arg(QDir::toNativeSeparators(jobs + "Clip_0003.tmp_rec"), ReadFaultText(damage))))
        << boxes.asked[0].text.toStdString();
    EXPECT_EQ(ReadAll(jobs + "Clip_0003.tmp_rec"), damagedBytes);

    // Listed into the export tree when the options window is open.
    TForm_Options options(Form2);
    // The first scan ran with no options window. With one open the same scan also fills its tree,
    // and the count stays the same while the box about the damaged job does not come again.
    EXPECT_EQ(ScanPendingClipExports(), 2);
    EXPECT_EQ(boxes.asked.size(), 1);
    QTreeWidget *tree = options.TV_ExportClips;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *group = tree->topLevelItem(0);
    EXPECT_EQ(group->text(0), "Partidos");
    ASSERT_EQ(group->childCount(), 2);
    EXPECT_EQ(group->child(0)->data(0, ItemDataRole).toInt(), 1);
    // State picture 8 goes with a job whose video is in place and 11 with one whose video is gone,
    // so the user can see which clips can't be exported.
    EXPECT_EQ(group->child(0)->data(0, ItemStateImageRole).toInt(), 8);
    EXPECT_EQ(group->child(1)->data(0, ItemDataRole).toInt(), 2);
    EXPECT_EQ(group->child(1)->data(0, ItemStateImageRole).toInt(), 11) << "its video is gone";
    // The flag is set back once the tree is filled. Left on, it would mark the tree as still being
    // updated.
    EXPECT_FALSE(options.ClipTreeUpdating);
    // Under the tree, the damaged job is named with why, every time.
    EXPECT_FALSE(options.Label_ClipsDanados->isHidden());
    EXPECT_TRUE(options.Label_ClipsDanados->text().contains("Clip_0003.tmp_rec: " + ReadFaultText(damage)))
        << options.Label_ClipsDanados->text().toStdString();
    EXPECT_TRUE(options.Label_ClipsDanados->toolTip().contains(QDir::toNativeSeparators(jobs + "Clip_0003.tmp_rec")));
    EXPECT_EQ(options.Label_ClipsDanados->y(), tree->y() + tree->height() + 2) << "below the tree, not over it";

    // The sign-in page offers them with the profile, and names the damaged one.
    const QString damagedText = LangText[9847] + "\n"
                                + LangText[9950].arg(QDir::toNativeSeparators(jobs + "Clip_0003.tmp_rec"),
                                                     ReadFaultText(damage));
    {
        // Up to here the user's folder held nothing but the jobs. The options file turns it into a
        // profile that the sign-in lists and, as the only one, chooses at once.
        makeProfile("Analista", optionsWithLastTeamSeason());
        makeTeamSeason("clave1");
        SignInDialog signIn;
        EXPECT_TRUE(signIn.d->Edit_Password->isVisible()) << "the key is asked";
        EXPECT_TRUE(signIn.d->Btn_PanelGrabacion->isVisible());
        // The count of good jobs comes first, then a blank line and the damaged one. Damaged jobs
        // are not part of the count.
        EXPECT_EQ(signIn.d->Btn_PanelGrabacion->toolTip(), LangText[9645].arg(2) + "\n\n" + damagedText);
    }
    EXPECT_EQ(boxes.asked.size(), 1) << "the box comes once; the hint every time";

    // The exit question counts them.
    boxes.asked.clear();
    // One answer for each of the two boxes, in the order they come: No to the question about the
    // two pending clips, then Cancel, which keeps the program from closing.
    boxes.answers = {QMessageBox::No, QMessageBox::Cancel};
    Form2->BtnFormMaxClick();
    ASSERT_EQ(boxes.asked.size(), 2);
    EXPECT_EQ(boxes.asked[0].text, LangText[9653].arg(2));
    EXPECT_FALSE(Form2->ExitConfirmed());

    // The good jobs gone, the damaged one is still named where pending
    // clips are offered: the button stays, and its panel says why it opens
    // on nothing.
    QFile::remove(jobs + "Clip_0001.tmp_rec");
    // With both good jobs removed the count is zero and the hint consists of the damaged job
    // alone. The button stays visible for it.
    QFile::remove(jobs + "Clip_0002.tmp_rec");
    boxes.asked.clear();
    boxes.answers = {QMessageBox::Ok};
    {
        SignInDialog signIn;
        ASSERT_TRUE(signIn.d->Btn_PanelGrabacion->isVisible());
        EXPECT_EQ(signIn.d->Btn_PanelGrabacion->toolTip(), damagedText);
        signIn.d->Btn_PanelGrabacionClick();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[9648] + "\n\n" + damagedText);
        EXPECT_TRUE(signIn.d->Btn_PanelGrabacion->isVisible());
    }
    EXPECT_EQ(ReadAll(jobs + "Clip_0003.tmp_rec"), damagedBytes);
}

// The pending clips offered at the sign-in: listed sorted by text, folders
// and clips, however the jobs were numbered; and the button's count follows
// what the list left (a clip exported from it is no longer counted, the
// last one gone hides the button).
TEST(PendingClips, SignInListIsSortedAndItsButtonFollowsTheCount)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    Program().CurrentUserName = "Analista";
    const QString jobs = Program().DataRoot + "Users/Analista/Tmp_REC/";
    QDir().mkpath(jobs);
    const QString video = home.File("match.mp4");
    QFile(video).open(QIODevice::WriteOnly);
    // The numbers run against the alphabet both for the folders and for the clips in "Partidos". A
    // list in job order would be Zeta, Alfa, Beta, so it can't pass for a sorted one.
    const struct {
        const char *file, *folder, *name;
    } queued[] = {{"Clip_0001.tmp_rec", "Partidos", "Zeta.wmv"},
                  {"Clip_0002.tmp_rec", "Partidos", "Alfa.wmv"},
                  {"Clip_0003.tmp_rec", "Entrenos", "Beta.wmv"}};
    for (const auto &q : queued)
        ASSERT_TRUE(WriteEnciphered(jobs + q.file, JobRecord(video, q.folder, q.name)));
    makeProfile("Analista", optionsWithLastTeamSeason());
    makeTeamSeason("clave1");
    SignInDialog signIn;
    QToolButton *button = signIn.d->Btn_PanelGrabacion;
    ASSERT_TRUE(button->isVisible());
    ASSERT_EQ(button->toolTip(), LangText[9645].arg(3));

    const struct {
        const char *gone; // the job the export takes from the list
        QString hint;
        bool shown;
    } rounds[] = {{"Clip_0001.tmp_rec", LangText[9645].arg(2), true}, {"Clip_0002.tmp_rec", QString(), false}};
    QStringList firstListing;
    bool first = true;
    // Three jobs at the start. In the first round job 1 goes while the window is open, which
    // leaves two and the hint for two. In the second, job 3 goes before the window opens and job 2
    // during it, which leaves none, so the button hides.
    for (const auto &r : rounds) {
        bool opened = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *o = qobject_cast<TForm_Options *>(QApplication::activeModalWidget());
            if (!o || opened)
                return;
            // The timer may tick again before the window is gone, so this flag holds each round to
            // one pass.
            opened = true;
            if (std::exchange(first, false))
                for (QTreeWidgetItemIterator it(o->TV_ExportClips); *it; ++it)
                    firstListing << (*it)->text(0);
            // Takes the place of a finished export: all that the page can see of it afterwards is
            // that the job file is no longer there.
            QFile::remove(jobs + r.gone);
            o->reject();
        });
        answer.start(5);
        // The exported clip leaves one job, then none (the third went meanwhile).
        if (!first)
            QFile::remove(jobs + "Clip_0003.tmp_rec");
        // Blocks while the options window is open and is ended by the timer above. The button's
        // new state is worked out after the window closes, so it can be checked as soon as this
        // returns.
        signIn.d->Btn_PanelGrabacionClick();
        answer.stop();
        ASSERT_TRUE(opened) << r.gone;
        EXPECT_EQ(button->isVisible(), r.shown) << r.gone;
        if (r.shown)
            EXPECT_EQ(button->toolTip(), r.hint) << r.gone;
    }
    // The iterator visits each folder before its clips, so the flat list shows both orders at
    // once: Entrenos before Partidos, and Alfa before Zeta inside it.
    EXPECT_EQ(firstListing, (QStringList{"Entrenos", "Beta.wmv", "Partidos", "Alfa.wmv", "Zeta.wmv"}));
}

TEST(TeamsDialog, EachModeShowsItsPages)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const QStringList chooser = {"Panel_EPropio_Rivales"};
    const QStringList teamPages = {"Panel_Menu_Equipo", "PanelDatosRegistro", "MiniPanel_LogoEquipo",
                                   "MiniPanel_TempColor", "MiniPanel_NCorto", "MiniPanel_Pais",
                                   "PanelObservaciones", "Panel_CampoJuego", "Panel_TW_Competic"};
    const QStringList linkPages = {"PanelDatosRegistro", "MiniPanel_LogoEquipo", "MiniPanel_Resultado",
                                   "Panel_Descripcion", "MiniPanel_EquipoVisitante"};
    // The pages each mode must show, by object name. Whatever a row does not name has to be
    // hidden, so a panel added to a mode must be added here as well. Modes 5 and 6 look alike, and
    // so do 8 and 9.
    const QVector<QPair<int, QStringList>> table = {
        {0, {"PanelDatosRegistro", "MiniPanel_Equipo", "MiniPanel_Resultado", "MiniPanel_EquipoLocal",
             "MiniPanel_EquipoVisitante", "PanelObservaciones", "Img_EscudoEA", "Img_EscudoEB",
             "Btn_CrearLumo_desdeCompetic", "Btn_InformesTecnicos", "Btn_Informe_Rival0",
             "Btn_Informe_PlanJuego0", "Btn_Informe_Equipo0"}},
        {1, {"Panel_Usuario", "PanelDatosRegistro", "MiniPanel_Equipo", "MiniPanel_Temporada",
             "ImgEscudoEquipoTemp", "MiniPanel_EquipoLocal"}},
        {2, chooser + teamPages + QStringList{"MiniPanel_Temporada", "Panel_Web", "MiniPanel_Equipo", "Panel_Icon"}},
        {3, chooser + teamPages + QStringList{"Panel_Web"}},
        {4, {"PanelDatosRegistro", "MiniPanel_LogoEquipo", "MiniPanel_EquipoVisitante"}},
        {5, linkPages},
        {6, linkPages},
        {8, {"Panel_Usuario"}},
        {9, {"Panel_Usuario"}},
    };
    const QStringList all = TFormSujetos::AllPages();
    for (const auto &[mode, pages] : table) {
        Program().SujetosMode = mode;
        TFormSujetos d(Form2);
        for (const QString &page : all) {
            // Finds the panel by its object name. A renamed panel fails here at once instead of
            // silently dropping out of the comparison.
            QWidget *w = d.findChild<QWidget *>(page);
            ASSERT_TRUE(w) << page.toStdString();
            // The crest thumbnail shows only when a team-season has a crest.
            if (page == "ImgEscudoEquipoTemp")
                continue;
            // The dialog is not shown in this test, so isVisible would be false for every widget.
            // isHidden tells what the mode decided for each panel by itself.
            EXPECT_EQ(!w->isHidden(), pages.contains(page)) << "mode " << mode << " " << page.toStdString();
        }
        // Accept and help sit 15 pixels above the bottom, 7 pixels either side of the centre.
        EXPECT_EQ(d.BitBtnAceptarS->geometry().bottom() + 1, d.height() - 15);
        // A QRect's right() is the last pixel inside, one less than x plus width, hence the added
        // 1. The button ends 7 pixels left of the centre and the help button starts 7 pixels right
        // of it.
        EXPECT_EQ(d.BitBtnAceptarS->geometry().right() + 1, d.width() / 2 - 7) << "mode " << mode;
        EXPECT_EQ(d.BitBtnAyudaS->x(), d.width() / 2 + 7);
    }
    // The chooser's accept button cancels.
    Program().SujetosMode = 2;
    TFormSujetos d(Form2);
    EXPECT_EQ(d.BitBtnAceptarS->text(), LangText[2002]);
    EXPECT_EQ(d.BitBtnAceptarS->property("Tag").toInt(), 0);
}

TEST(TeamsDialog, SeasonPanelKeepsItsPartsAlignedAndTheKeyButtonLightsItsLock)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    for (const int mode : {1, 2}) {
        Program().SujetosMode = mode;
        TFormSujetos d(Form2);
        d.show();
        // Narrow, wide and odd widths. The odd one shows up rounding that even widths would hide.
        for (const int width : {100, 230, 301}) {
            d.MiniPanel_Temporada->resize(width, 90);
            QCoreApplication::processEvents();
            const QRect box = d.FCB_Temporada->geometry();
            // The free space on the right is width - 1 - right(). A box 80 wide at x 10 in a panel
            // of 100 has right() at 89, which leaves 100 - 1 - 89 = 10, as much as on the left.
            EXPECT_EQ(box.x(), width - 1 - box.right()) << "equal margins, width " << width;
            EXPECT_EQ(box.bottom() + 1, 90 - 6);
            // The label, and the edit below it, lie over the box one pixel inside its edge all
            // round, so the three must move and grow together.
            EXPECT_EQ(d.LabelMiniPanel_Temporada->geometry(), box.adjusted(1, 1, -1, -1));
            EXPECT_EQ(d.Edit_Nuevo_TempEquipo->geometry(), box.adjusted(1, 1, -1, -1));
            EXPECT_EQ(d.MiniPanel2_Temporada->width(), width);
            const QRect start = d.Label_Inicio1->geometry(), end = d.Label_Final1->geometry();
            // One pixel of difference is allowed: when the label's width and the panel's are not
            // both even or both odd, the space left over can't be split into equal halves.
            EXPECT_LE(qAbs(start.x() - (width - 1 - start.right())), 1) << "start date centred";
            EXPECT_EQ(d.Label_Inicio0->geometry().right() + 1 + 4, start.x());
            EXPECT_EQ(end.x(), start.x());
            EXPECT_GT(end.y(), start.bottom());
            EXPECT_EQ(d.Label_Final0->x(), d.Label_Inicio0->x());
        }
    }

    // "Proteger con Clave": the wide list's lock, lit under the pointer.
    const ImageList &locks = Pictures().ImageList_Btn16x32;
    ASSERT_EQ(locks.Size(), QSize(32, 16));
    // Compares pictures, not icon objects, because a button's icon gives no number that would say
    // which glyph it was made from.
    const auto shows = [&](const QPushButton *b, int glyph) {
        return b->icon().pixmap(locks.Size()).toImage() == locks.Get(glyph).toImage();
    };
    QImage blank(locks.Size(), QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    // The comparisons below would also succeed if both glyphs were blank or the same. These two
    // checks rule that out first.
    EXPECT_NE(locks.Get(0).toImage().convertToFormat(blank.format()), blank);
    EXPECT_NE(locks.Get(0).toImage(), locks.Get(1).toImage());
    Program().SujetosMode = 1;
    TFormSujetos d(Form2);
    EXPECT_TRUE(shows(d.Btn_Password, 0));
    // The events are made by hand and sent straight to the button, so the test does not depend on
    // where the real pointer is.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(d.Btn_Password, &enter);
    EXPECT_TRUE(shows(d.Btn_Password, 1));
    QApplication::sendEvent(d.Btn_Password, &leave);
    EXPECT_TRUE(shows(d.Btn_Password, 0));
}

TEST(TeamsDialog, FixtureRecordReplacedAndSeasonDatesChecked)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeTeamSeason(QString());
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    // Another day's record that mentions the date is not the day's.
    QStringList &lines = Form_Datos->Memo_Temporal_Equipo.Lines;
    const QString mention = "05/09/2026;0;Liga;Atletico Sur;Rival Sur;1-1;0;0;$revancha el 12/09/2026$;";
    // Put directly after the tag, ahead of the day's own record. A search for the date anywhere in
    // a line would meet this one first and replace the wrong fixture.
    lines.insert(lines.indexOf("#CALEND#") + 1, mention);
    // The title panel's tooltip carries the day selected in the calendar, and the fixture page
    // takes its date from there. It must be set before the dialog is built.
    Form2->Panel_Titulo_Temp->setToolTip("12/09/2026");
    Program().SujetosMode = 0;
    {
        TFormSujetos d(Form2);
        EXPECT_EQ(d.FlatPanelSujetos->text(), "12  " + LangText[509] + "  2026");
        d.FCB_Equipo->setCurrentIndex(d.FCB_Equipo->findText("Copa"));
        d.FCB_ELocal->setCurrentText(kTeam);
        d.FCB_EVisitante->setCurrentText("Club Este");
        d.Edit_Resultado->setText("3-0");
        // Replaces the record in memory and saves the season. The observations field is not
        // touched here, so the text it showed goes back into the record.
        d.BitBtnAceptarSClick();
    }
    TeamSeasonText saved;
    ASSERT_TRUE(ReadTeamSeasonFile(tamPath(), &saved));
    const QStringList fixtures = saved.Records(TeamTags::CALEND);
    ASSERT_EQ(fixtures.size(), 2) << "the day's record is replaced";
    // The fifth field was typed above, while the text between the dollar signs comes from the old
    // record. The # in it must not be taken for the start of a section.
    EXPECT_EQ(fixtures[0], "12/09/2026;0;Copa;Atletico Sur;Club Este;3-0;0;0;$nota # con almohadilla$;")
        << "the day's observations were shown and kept";
    // Before the accept the mention stood first. Now the day's record does, so the accept took the
    // old record out and put the new one in directly after the tag.
    EXPECT_EQ(fixtures[1], mention);

    // The own-team page shows the open team-season's dates and refuses a
    // season that ends when it starts.
    ScriptedMessages boxes;
    Program().TeamSeasonName = kTS;
    Program().SujetosMode = 2;
    TFormSujetos d(Form2);
    d.Btn_EquipoPropioClick();
    EXPECT_EQ(d.Label_Inicio1->text(), "01/08/2026");
    EXPECT_EQ(d.Label_Final1->text(), "30/06/2027");
    d.Label_Final1->setText(d.Label_Inicio1->text());
    const QByteArray before = ReadAll(tamPath());
    d.BitBtnAceptarSClick();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[9650]);
    // The refusal must come before anything is written. The dialog stays usable, and the next step
    // corrects the date in it.
    EXPECT_EQ(ReadAll(tamPath()), before);

    // Accepted unchanged, the header keeps the team-season's own values.
    d.Label_Final1->setText("30/06/2027");
    d.BitBtnAceptarSClick();
    ASSERT_TRUE(ReadTeamSeasonFile(tamPath(), &saved));
    // The accept rewrites the header from the page's fields. Colours, web address and squad must
    // come back as they were, including values the user did not look at.
    EXPECT_EQ(saved.Header(TeamTags::INI), "01/08/2026");
    EXPECT_EQ(saved.Header(TeamTags::CR1), "clRed");
    EXPECT_EQ(saved.Header(TeamTags::WEB), "https://example.org");
    EXPECT_EQ(saved.Records(TeamTags::DEPORTISTAS).size(), 2) << "the squad stays";
}

TEST(TeamsDialog, FixtureAndWebAcceptRefuseIncompleteInput)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    ScriptedMessages boxes;
    Program().SujetosMode = 0;
    {
        TFormSujetos d(Form2);
        d.BitBtnAceptarSClick();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[9642]);
    }
    Program().SujetosMode = 4;
    TFormSujetos d(Form2);
    // One address with another scheme and one with none. Both are refused in the same words.
    for (const QString &url : {QString("ftp://club.example"), QString("club.example")}) {
        d.Edit_URL->setText(url);
        d.BitBtnAceptarSClick();
        EXPECT_EQ(boxes.asked.last().text, LangText[9632]);
    }
    // One box for the empty fixture and one for each of the two addresses, so no refusal was told
    // twice.
    EXPECT_EQ(boxes.asked.size(), 3);
}

TEST(TeamBlock, NameFieldMatchedExactly)
{
    // Each team has a header line, a line starting with its name and then its players down to an
    // empty line. "Sur" is also the end of "Atletico Sur" and starts a line in the section after
    // the teams, so a loose search would find the wrong place for it.
    const QStringList record = {
        "#VER#", "13", "#EQUIPOS/DEPORTISTAS#",
        "::EQUIPO1::clRed;ATS;crest.jpg;",
        "Atletico Sur;1;",
        "[9] Juan;x;",
        "[1] Luis;x;",
        "",
        "::EQUIPO2::clBlue;SUR;;",
        "Sur;2;",
        "[5] Pedro;y;",
        "",
        "#VARIABLES/CATEGORIAS#",
        "Sur;not a team line;",
    };
    EXPECT_EQ(ReadTeamBlock(record, "Sur"), QStringList{"[5] Pedro"});
    EXPECT_EQ(ReadTeamBlock(record, "Atletico Sur"), (QStringList{"[9] Juan", "[1] Luis"}));
    // A name that is just the start of a team's name finds nothing. The result tests false, which
    // the caller can tell from a team whose squad is empty.
    EXPECT_FALSE(ReadTeamBlock(record, "Atletico"));
    EXPECT_FALSE(ReadTeamBlock(record, ""));
}

TEST(TeamServices, LineupTreesFromAnAnalysisRecord)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    // A record as a save writes it: the one kind the call-up is read from.
    const QString file = home.DataFile("match.lumos");
    {
        TableStore store;
        QStringList row(48);
        row[0] = "0";
        row[1] = "Atletico Sur";
        row[2] = "Sur";
        row[8] = file;
        row[23] = "clRed";
        row[24] = "clBlue";
        // Cells 27 and 28 hold the two call-ups, each as one text: the team's name and five
        // numbers, then the called-up player between dollar signs, written with the shirt number
        // as "[9] Juan".
        row[27] = "Atletico Sur;0;0;0;0;0;$[9] Juan;1;1;0;152;154;$";
        row[28] = "Sur;0;0;0;0;0;$[5] Pedro;1;1;0;152;154;$";
        store.HG_ListaMultiPartidos.SetRow(0, row);
        TextTable events;
        ResetEventGrid(events);
        const WriteResult saved = WriteAnalysisRecord(
            BuildAnalysisFileText(store, events, 0, QDateTime(QDate(2025, 9, 1), QTime(20, 0))), file);
        ASSERT_TRUE(saved) << saved.error.toStdString();
    }
    TextTable players(15, 1);
    // "Jua" is part of the called-up "[9] Juan" and still in the squad.
    const QStringList squad[] = {{"", "Juan", "9"}, {"", "Luis", "0"}, {"", "Ana", "7"}, {"", "Pedro", "5"}, {"", "Jua", "4"}};
    for (int i = 0; i < 5; ++i) {
        players.SetRow(i, squad[i]);
        // Column 13 names the player's team. Index 3, Pedro, belongs to the other side, and the
        // remaining four belong to the team asked for.
        players.SetCell(13, i, i == 3 ? "Sur" : "Atletico Sur");
    }
    QTreeWidget callUp, squadTree;
    bool busy = false;
    // Of the five players Juan is in the record's call-up and Pedro plays for "Sur". Luis, Ana and
    // Jua are left for the squad tree, in the order of the table.
    FillLineupTrees({&callUp, &squadTree, &players, &busy}, "Atletico Sur", file);
    ASSERT_EQ(callUp.topLevelItemCount(), 1);
    EXPECT_EQ(callUp.topLevelItem(0)->text(0), "Atletico Sur");
    ASSERT_EQ(callUp.topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(callUp.topLevelItem(0)->child(0)->text(0), "[9] Juan");
    ASSERT_EQ(squadTree.topLevelItemCount(), 3) << "Juan is called up; Pedro plays for the other team";
    // Luis has the number 0, which counts as no number, so his name stands without brackets. Ana
    // with 7 becomes "[7] Ana".
    EXPECT_EQ(squadTree.topLevelItem(0)->text(0), "Luis");
    EXPECT_EQ(squadTree.topLevelItem(1)->text(0), "[7] Ana");
    // "Jua" is contained in "Juan" but is another player. The call-up has to be compared by whole
    // names, or he would drop out of the squad.
    EXPECT_EQ(squadTree.topLevelItem(2)->text(0), "[4] Jua");
    EXPECT_EQ(squadTree.topLevelItem(1)->data(0, ItemImageRole).toInt(), 153);
    // The caller's flag is raised for the filling at most and must be down again at the end, or
    // the caller would take the trees as still being filled.
    EXPECT_FALSE(busy);
}

TEST(TeamServices, TeamsSeasonsAndOpponents)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    for (const char *folder : {"Atletico Sur [2011]", "Atletico Sur [2010]", "Atletico [2012]", "Sin corchetes"})
        QDir().mkpath(root + "Teams/" + folder);
    // Each team is listed once, however many seasons it has, and in alphabetical order. The folder
    // without brackets names no season and is passed over.
    EXPECT_EQ(TeamFolderNames(root), (QStringList{"Atletico", "Atletico Sur"}));
    EXPECT_EQ(TeamSeasonNames(root, "Atletico Sur"), (QStringList{"2010", "2011"}));
    // "Atletico" is also the start of "Atletico Sur". Its seasons must not take in 2010 and 2011
    // from the longer name.
    EXPECT_EQ(TeamSeasonNames(root, "Atletico"), QStringList{"2012"});

    const TeamSeasonPlace place = TeamSeasonPlace::For(root, "Atletico Sur", "2026-2027");
    QDir().mkpath(place.RivalsFolder() + "Rival Norte");
    // A folder for the own team among the rivals. The list of opponents has to leave it out,
    // because a team does not play itself.
    QDir().mkpath(place.RivalsFolder() + "Atletico Sur");
    QDir().mkpath(place.RivalsFolder() + "Club Este");
    TeamSeasonText text;
    text.Lines = SmallTeamSeasonText(root);
    EXPECT_EQ(OpponentNames(text, place, true, true), (QStringList{"Club Este", "Rival Norte"}));
    // Competitions keep the order of their records, unlike the team, season and opponent lists
    // above, which are sorted.
    EXPECT_EQ(CompetitionNames(text), (QStringList{"Liga", "Copa"}));
}

TEST(TeamServices, SquadOrderCommitted)
{
    TextTable editing(15, 1), current(15, 1);
    const QStringList rows[] = {{"", "Juan"}, {"", "Otro"}, {"", "Luis"}};
    for (int i = 0; i < 3; ++i) {
        editing.SetRow(i, rows[i]);
        editing.SetCell(13, i, i == 1 ? "Rival" : "Atletico Sur");
        current.SetRow(i, rows[i]);
        current.SetCell(13, i, "Atletico Sur");
    }
    // The order {2, 0} refers to rows of `current`: first Luis, then Juan. The team's old rows
    // leave `editing`, the rival's row stays, and the two are added after it, which gives Otro,
    // Luis, Juan.
    CommitSquadOrder(editing, current, "Atletico Sur", {2, 0});
    ASSERT_EQ(editing.RowCount(), 3);
    EXPECT_EQ(editing.Cell(1, 0), "Otro") << "another team's player stays";
    EXPECT_EQ(editing.Cell(1, 1), "Luis");
    EXPECT_EQ(editing.Cell(1, 2), "Juan");
}

TEST(TeamServices, ScoreboardAndTeamIcons)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    // Zero stands for no limit chosen yet. Configuring the sport then puts in its own number, 18.
    Program().CallUpLimit = 0;
    ConfigureScoreboardForSport();
    EXPECT_EQ(Program().CallUpLimit, 18);
    EXPECT_EQ(Program().StartersTeamA, 11);
    // Nothing drawn for an analysis window not made yet; it takes its
    // subject glyphs once made.
    EXPECT_EQ(Form_Lumo.Existing(), nullptr);
    EXPECT_TRUE(Pictures().ImageList_Eventos.HasDeferredWork());
    // The arrow makes the analysis window on first use, while Existing() above just looks whether
    // there is one. The order counts: any earlier use of the arrow would spoil the check that
    // nothing had been made.
    const QImage subject = Form_Lumo->BtnSujetos01->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(subject, Pictures().ImageList_Eventos.Get(113).toImage().convertToFormat(subject.format()));
    EXPECT_EQ(Form_Lumo->BtnSujetos02->property("Tag").toInt(), 124);
    EXPECT_EQ(Form_Lumo->BtnSujetos05->toolTip(), LangText[6521]);
    EXPECT_EQ(Form_Lumo->PanelBotonesSujetos->property("Tag").toInt(), 5);
    EXPECT_EQ(Form_Lumo->PanelEquipos_2->height(), 200);
    // The second tree starts after the left margin, the first tree and the same margin again,
    // hence the width plus twice the x.
    EXPECT_EQ(Form_Lumo->PanelTW_Equipo2->x(), Form_Lumo->PanelTW_Equipo1->width() + 2 * Form_Lumo->PanelTW_Equipo1->x());
    // The scale follows the screen: 0.6 at a width of 1680, and half of that, 0.3, at 840. It is
    // worked out from the primary screen, so the test holds on any display.
    EXPECT_DOUBLE_EQ(Form_Lumo->PitchScale, 0.6 * QGuiApplication::primaryScreen()->geometry().width() / 1680.0);
    EXPECT_EQ(Form_Lumo->PitchHeightFactor, 217);

    // The team-coloured icons follow the analysis window's team colours.
    QPalette pal = Form_Lumo->PanelColorJ1_P->palette();
    pal.setColor(QPalette::Window, QColor(200, 0, 0));
    Form_Lumo->PanelColorJ1_P->setPalette(pal);
    // The marker icons are painted when this is called and do not watch the palette, so it has to
    // run after the colour has been set.
    BuildTeamMarkerIcons(1);
    const QImage painted = Pictures().ImageList_Eventos.Get(1).toImage();
    EXPECT_EQ(painted, DrawIcon16(1, Qt::black, QColor(200, 0, 0), Qt::black).convertToFormat(painted.format()));
}

TEST(PitchDrawing, FitKeepsMarkersWhereTheyWere)
{
    TDiagramGraph graph;
    // No file name: nothing is loaded, but the drawing still gets its pitch, sized 400 by 300 and
    // placed first in the object list. Markers are laid over it.
    const DrawingLook look = LoadDrawingFile(graph, QString(), 201, QSize(400, 300));
    EXPECT_FALSE(look.loaded);
    ASSERT_EQ(graph.Objects().Count(), 1);
    auto *pitch = static_cast<TGraphNode *>(graph.Objects()[0]);
    EXPECT_EQ(pitch->Tag(), 201);
    EXPECT_FALSE(pitch->Background().IsEmpty());
    // The pitch covers the whole drawing. If it could be selected, a click meant for a marker
    // could take hold of the background.
    EXPECT_FALSE(pitch->Options().Has(TGraphObjectOption::goSelectable));

    TGraphNode *marker = graph.InsertNode({100, 75, 164, 118}); // centred at 33 %, 31 %
    marker->SetHint("Juan");
    marker->SetText("Juan\n\r[9]");
    TGraphPen green;
    green.Color = 0x008000;
    marker->SetPen(green);
    SetPlayerNodeStyle(graph, 1);
    EXPECT_EQ(marker->Text(), "[9]");
    EXPECT_EQ(marker->Width(), 24);
    // The marker was 64 wide from 100, so its centre was at 132. At a width of 24 it has to start
    // at 120 to keep that centre.
    EXPECT_EQ(marker->Left(), 132 - 12) << "same horizontal centre";
    const GraphRect once = marker->GetBoundsRect();
    // Run a second time on the same marker: its centre and size must settle after the first call,
    // since a drawing can be styled more than once.
    SetPlayerNodeStyle(graph, 1);
    EXPECT_EQ(marker->GetBoundsRect(), once) << "a compact marker stays as it is";

    // The centre as a whole percentage of the pitch: (12 + 120) * 100 / 400 = 33. The division
    // drops the remainder, so at a width of 800 any centre from 264 to 271 gives 33 again.
    const int xp = (marker->Width() / 2 + marker->Left()) * 100 / pitch->Width();
    AdjustGraphNodes(graph, QSize(800, 600));
    EXPECT_EQ(pitch->Width(), 800);
    EXPECT_EQ((marker->Width() / 2 + marker->Left()) * 100 / 800, xp);

    // Opened and saved again and again at one size, or shown at another and
    // back: the marker stays where it was put.
    const GraphRect placed = marker->GetBoundsRect();
    // A position that is turned into a percentage and back loses a little to rounding each time.
    // Repeating the fit at the same size would add these losses up.
    for (int round = 0; round < 5; ++round)
        AdjustGraphNodes(graph, QSize(800, 600));
    EXPECT_EQ(marker->GetBoundsRect(), placed) << "no drift at one size";
    AdjustGraphNodes(graph, QSize(400, 300));
    AdjustGraphNodes(graph, QSize(800, 600));
    // Going to half the size and back may cost one pixel, because an odd coordinate has no exact
    // half.
    EXPECT_NEAR(marker->Left(), placed.Left, 1);
    EXPECT_NEAR(marker->Top(), placed.Top, 1);
}

namespace {
// A profile, the team's latest season with a crest, a rival and an
// analysed match, and the sign-in page naming a new season of the team.
struct NewSeasonPage {
    // Runs after the members have been set up, so the dialog is there already. The page is left
    // with the team and the new season typed in and nothing created yet. Tests must start the
    // program first, as the files go into its data folder.
    NewSeasonPage()
    {
        d = s.d;
        d->Btn_MasCompetic->click();
        typeInto(d->Edit_Nuevo_EquipoTemp, kTeam);
        typeInto(d->Edit_Nuevo_TempEquipo, "2027-2028");
    }
    static bool Prepare()
    {
        makeProfile("Analista");
        makeTeamSeason(QString());
        const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason);
        // A crest and an analysis of one letter each. They are there to see which files a copy
        // takes along, so their content does not matter.
        for (const QString &file : {place.Folder() + "crest.jpg", place.MatchesFolder() + "Partido/Partido.lum"}) {
            QDir().mkpath(QFileInfo(file).path());
            QFile f(file);
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        QDir().mkpath(place.RivalFolder("Rival Norte"));
        return true;
    }
    // Members are set up in the order of their declaration. Below `s` this would run too late, and
    // the dialog would find neither profile nor team. The function returns a value just so that it
    // can stand here.
    bool prepared = Prepare(); // before the dialog lists the teams
    SignInDialog s;
    TFormSujetos *d = nullptr;
    // The paths the new season will have. Working them out creates nothing, so tests can also use
    // them to check that the folder does not exist.
    TeamSeasonPlace next = TeamSeasonPlace::For(Program().DataRoot, kTeam, "2027-2028");
};
} // namespace

TEST(TeamSeasons, NewSeasonCopiedFromTheLatestAndDatedOnTheOwnTeamPage)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    NewSeasonPage page;
    TFormSujetos *d = page.d;
    ScriptedMessages boxes(QMessageBox::Yes);
    ASSERT_TRUE(d->BtnNuevoEquipoTemp->isVisible());
    d->BtnNuevoEquipoTemp->click();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[9649].arg("\"Atletico Sur\"", "2026-2027"));
    EXPECT_EQ(boxes.asked[0].title, LangText[1004]);
    EXPECT_EQ(Program().SujetosMode, 2);
    EXPECT_TRUE(d->Panel_EPropio_Rivales->isVisible()) << "the chooser follows a copy";
    EXPECT_EQ(Program().TeamSeasonName, page.next.teamSeason);
    EXPECT_EQ(Form2->Panel_Titulo_Temp->text(), LangText[9086] + " 2027-2028");
    // Dates that fit the season's name, not a season of one day.
    EXPECT_EQ(Form2->Label_INI->text(), "01/07/2027");
    EXPECT_EQ(Form2->Label_FIN->text(), "30/06/2028");
    EXPECT_TRUE(QFileInfo(page.next.FilePath()).isFile());
    EXPECT_TRUE(QFileInfo(page.next.Folder() + "crest.jpg").isFile());
    EXPECT_TRUE(QFileInfo(page.next.RivalFolder("Rival Norte")).isDir());
    EXPECT_TRUE(QDir(page.next.MatchesFolder()).isEmpty()) << "last season's analyses stay with it";
    d->Btn_EquiposRivales->click();
    EXPECT_EQ(d->TreeView_Competic->findItems("Rival Norte", Qt::MatchExactly).size(), 1)
        << "the rivals came along";
    // The rivals page was opened just for a look. Setting the mode and showing it again returns
    // the dialog to the chooser, from which the own-team page is opened next.
    Program().SujetosMode = 2;
    d->ShowSujetosMode(2);

    // The own-team page: both dates picked in the calendar.
    d->Btn_EquipoPropio->click();
    EXPECT_EQ(d->Label_Inicio1->text(), "01/07/2027");
    EXPECT_EQ(d->Label_Final1->text(), "30/06/2028");
    // 300 days after 3 August 2027 is 29 May 2028, as February has 29 days that year. Both dates
    // differ from those the name gave, so the labels must really change.
    const QDate start = QDate(2027, 8, 3), end = start.addDays(300);
    QTest::mouseClick(d->Label_Final1, Qt::LeftButton);
    ASSERT_TRUE(d->CalendarIniFin->isVisible());
    EXPECT_EQ(d->CalendarIniFin->selectedDate(), QDate(2028, 6, 30));
    EXPECT_LE(d->CalendarIniFin->geometry().bottom(), d->BitBtnAceptarS->y() - 5);
    // The signals are sent by hand in place of choosing a day in the widget. The date goes to the
    // label clicked last: this one to the season's end, the later one to its start.
    emit d->CalendarIniFin->clicked(end);
    QTest::mouseClick(d->Label_Inicio0, Qt::LeftButton);
    EXPECT_TRUE(d->CalendarIniFin->isVisible()) << "switching from the end keeps the picker open";
    emit d->CalendarIniFin->activated(start);
    EXPECT_FALSE(d->CalendarIniFin->isVisible());
    EXPECT_EQ(d->Label_Inicio1->text(), FormatDate(start));
    EXPECT_EQ(d->Label_Final1->text(), FormatDate(end));
    EXPECT_EQ(Form2->Label_CalStart->text(), FormatDate(start)) << "a new start moves the calendar's start";
    QTest::mouseClick(d->Label_Final1, Qt::LeftButton);
    QTest::mouseClick(d->Label_Final1, Qt::LeftButton);
    EXPECT_FALSE(d->CalendarIniFin->isVisible()) << "the same date's label toggles the picker";

    d->BitBtnAceptarS->click();
    EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), FormatDate(start)) << "the season's first day is selected";
    EXPECT_FALSE(Form2->SeasonCalendar()->Celda_Selected->isHidden()) << "and marked";
    TeamSeasonText saved;
    ASSERT_TRUE(ReadTeamSeasonFile(page.next.FilePath(), &saved));
    EXPECT_EQ(saved.Header(TeamTags::ET), page.next.teamSeason);
    EXPECT_EQ(saved.Header(TeamTags::INI), FormatDate(start));
    EXPECT_EQ(saved.Header(TeamTags::FIN), FormatDate(end));
    EXPECT_EQ(saved.Header(TeamTags::SKD), "crest.jpg");
    // The sections that belong to last season's course have to be empty in the copy. The
    // competitions, squad and links checked below are carried over.
    for (QStringView gone : {TeamTags::CALEND, TeamTags::LUMONAS, TeamTags::NOTAS})
        EXPECT_TRUE(saved.Records(gone).isEmpty()) << gone.toString().toStdString();
    EXPECT_EQ(saved.Records(TeamTags::COMPETIC).size(), 2);
    EXPECT_EQ(saved.Records(TeamTags::DEPORTISTAS).size(), 2);
    EXPECT_EQ(saved.Records(TeamTags::LINKS).size(), 1);
    TeamSeasonText latest;
    ASSERT_TRUE(ReadTeamSeasonFile(tamPath(), &latest));
    EXPECT_EQ(latest.Records(TeamTags::CALEND).size(), 1) << "the latest season is untouched";
}

// The latest season is protected: its squad, rivals and favourites come
// into the new season only when its own key is given; a cancel or a wrong
// key copies nothing and the question is asked again.
TEST(TeamSeasons, AProtectedSeasonIsCopiedOnlyWithItsKey)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    NewSeasonPage page;
    // Writes the latest season again with a key, after the page has been opened on the one
    // without. The copy therefore has to look at the file as it is now, not as it was when the
    // teams were listed.
    makeTeamSeason("clave");
    TFormSujetos *d = page.d;
    ScriptedMessages boxes(QMessageBox::Yes);
    ScriptedKeys keys;
    // The first attempt cancels the key question, the second answers it with a wrong key. They
    // take the same path except for the message.
    keys.answers = {std::nullopt, QString("otra")};
    for (int attempt = 0; attempt < 2; ++attempt) {
        boxes.asked.clear();
        d->BtnNuevoEquipoTemp->click();
        ASSERT_EQ(keys.asked.size(), attempt + 1);
        EXPECT_TRUE(keys.asked.last().text.contains("\"Atletico Sur\"")) << keys.asked.last().text.toStdString();
        EXPECT_TRUE(keys.asked.last().text.contains(kSeason));
        // Asks for the folder and not just the file, since a copy begun before the key was checked
        // would leave the folder behind.
        EXPECT_FALSE(QFileInfo::exists(page.next.Folder())) << "nothing copied on attempt " << attempt;
        EXPECT_EQ(Program().SujetosMode, 1);
        EXPECT_TRUE(d->BtnNuevoEquipoTemp->isVisible());
    }
    // The list was emptied at the start of the second attempt, so it holds the question about
    // copying and the refusal of the wrong key. After the cancel nothing was said.
    ASSERT_EQ(boxes.asked.size(), 2) << "the question, then the wrong key said";
    EXPECT_EQ(boxes.asked[1].text, LangText[9511]);

    keys.answers = {QString("clave")};
    boxes.asked.clear();
    d->BtnNuevoEquipoTemp->click();
    ASSERT_EQ(boxes.asked.size(), 1) << "asked again after the refusals";
    EXPECT_EQ(Program().SujetosMode, 2);
    TeamSeasonText copied;
    ASSERT_TRUE(ReadTeamSeasonFile(page.next.FilePath(), &copied));
    EXPECT_TRUE(CheckAccessKey(copied, "clave")) << "the copy stays protected by the same key";
    EXPECT_TRUE(QFileInfo(page.next.RivalFolder("Rival Norte")).isDir());
}

// A copied season can be accepted as it comes (its dates fit its name and
// title it), on its own-team page or on its rivals page, its file its own
// at once; and left without saving from the chooser's "Cancelar": the copy,
// which holds nothing of the user's, goes again.
TEST(TeamSeasons, ACopiedSeasonIsAcceptedAsItComesOrLeftWithoutATrace)
{
    enum Way { Leave, OwnTeamPage, RivalsPage };
    for (const Way way : {Leave, OwnTeamPage, RivalsPage}) {
        SCOPED_TRACE(way);
        const bool leave = way == Leave;
        TempProgramFolder home;
        Started started;
        ASSERT_TRUE(started.ok);
        NewSeasonPage page;
        TFormSujetos *d = page.d;
        ScriptedMessages boxes(QMessageBox::Yes);
        d->BtnNuevoEquipoTemp->click();
        ASSERT_EQ(Program().SujetosMode, 2);
        ASSERT_TRUE(QFileInfo(page.next.FilePath()).isFile());
        // The question about copying has been answered. From here the list must stay empty,
        // whether the season is accepted or left.
        boxes.asked.clear();
        if (leave) {
            EXPECT_EQ(d->BitBtnAceptarS->text(), LangText[2002]);
            d->BitBtnAceptarS->click();
            EXPECT_EQ(d->result(), QDialog::Rejected);
            // The text after << is evaluated only when the check fails, that is when there is a
            // message to show, so reading the first entry of the list does no harm when the list
            // is empty.
            EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked[0].text.toStdString();
            EXPECT_FALSE(QFileInfo::exists(page.next.Folder())) << "no half-made season is left";
            EXPECT_TRUE(Program().TeamSeasonName.isEmpty());
            EXPECT_TRUE(Form2->Label_EQUIPO1->text().isEmpty()) << "the main window names no team of the copy";
            continue;
        }
        (way == OwnTeamPage ? d->Btn_EquipoPropio : d->Btn_EquiposRivales)->click();
        // No date has been touched on either page. A copy with unsuitable dates would be stopped
        // here by the check that a season must end after it starts.
        d->BitBtnAceptarS->click();
        EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked[0].text.toStdString();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(Form2->Panel_Titulo_Temp->text(), LangText[9086] + " 2027-2028");
        TeamSeasonText saved;
        ASSERT_TRUE(ReadTeamSeasonFile(page.next.FilePath(), &saved));
        EXPECT_EQ(saved.Header(TeamTags::INI), "01/07/2027");
        EXPECT_EQ(saved.Header(TeamTags::FIN), "30/06/2028");
        EXPECT_EQ(saved.Header(TeamTags::ET), page.next.teamSeason);
        EXPECT_TRUE(saved.Records(TeamTags::CALEND).isEmpty()) << "last season's fixtures stay with it";
    }
}

TEST(TeamSeasons, NoCopyCreatesAnEmptySeasonOnceItsKeyIsRepeated)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    NewSeasonPage page;
    TFormSujetos *d = page.d;
    ScriptedMessages boxes(QMessageBox::No);
    d->Btn_Password->click();
    typeInto(d->Edit_Password, "clave");
    // The first click brings both the question about copying, answered No, and the need to repeat
    // the key. Nothing may be created until the repeat has been given.
    d->BtnNuevoEquipoTemp->click();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(d->Label_CA->text(), LangText[9601]);
    EXPECT_FALSE(QFileInfo::exists(page.next.Folder())) << "a key typed once creates nothing";
    typeInto(d->Edit_Password, "clave");
    d->BtnNuevoEquipoTemp->click();
    EXPECT_EQ(boxes.asked.size(), 1) << "the answer No stands while the key is repeated";
    EXPECT_EQ(Program().SujetosMode, 2);
    TeamSeasonText saved;
    ASSERT_TRUE(ReadTeamSeasonFile(page.next.FilePath(), &saved));
    EXPECT_TRUE(CheckAccessKey(saved, "clave"));
    EXPECT_FALSE(CheckAccessKey(saved, "otra"));
    // Made empty and not copied: the latest season's two competitions are not in it, and neither
    // is the rival's folder checked below.
    EXPECT_TRUE(saved.Records(TeamTags::COMPETIC).isEmpty()) << "nothing of the latest season";
    EXPECT_FALSE(QFileInfo::exists(page.next.RivalFolder("Rival Norte")));
}

// A season made anew, not copied, is dated from its name as a copy is: its
// title is its own season, and so is the season the rival question names.
TEST(TeamSeasons, ANewSeasonIsDatedFromItsName)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeProfile("Analista");
    // "2025-26" runs from July to June and "2024" is a calendar year. The title is built from the
    // dates, so the first reads 2025-2026.
    const struct { const char *team, *season, *start, *end, *title; } seasons[] = {
        {"Club Nuevo", "2025-26", "01/07/2025", "30/06/2026", "2025-2026"},
        {"Club Otro", "2024", "01/01/2024", "31/12/2024", "2024"}};
    for (const auto &c : seasons) {
        SCOPED_TRACE(c.season);
        ScriptedMessages boxes;
        SignInDialog s;
        TFormSujetos *d = s.d;
        d->Btn_MasCompetic->click();
        typeInto(d->Edit_Nuevo_EquipoTemp, c.team);
        typeInto(d->Edit_Nuevo_TempEquipo, c.season);
        d->BtnNuevoEquipoTemp->click();
        ASSERT_EQ(Program().SujetosMode, 2);
        EXPECT_EQ(d->Label_Inicio1->text(), c.start);
        EXPECT_EQ(d->Label_Final1->text(), c.end);
        // The folder keeps the season as it was typed, "2025-26", although the title spells out
        // both years.
        const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, c.team, c.season);
        TeamSeasonText saved;
        ASSERT_TRUE(ReadTeamSeasonFile(place.FilePath(), &saved));
        EXPECT_EQ(saved.Header(TeamTags::INI), c.start);
        EXPECT_EQ(saved.Header(TeamTags::FIN), c.end);
        d->BitBtnAceptarS->click();
        ASSERT_FALSE(d->isVisible());
        EXPECT_EQ(Form2->Panel_Titulo_Temp->text(), LangText[9086] + " " + c.title);
        EXPECT_TRUE(boxes.asked.isEmpty());
    }
}

namespace {
// A picture of one colour: whatever scaling the program does, its centre keeps the colour, and the
// crest on show can be traced back to its file.
QString pictureFile(const QTemporaryDir &dir, const QString &name, Qt::GlobalColor colour)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(picture.save(path));
    return path;
}

QColor centreOf(const QLabel *image)
{
    const QImage shown = image->pixmap().toImage();
    // An empty label gives an invalid colour, whose parts are zero. It passes neither the check
    // for red nor the one for blue.
    return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

bool redOn(const QColor &c)
{
    // Limits instead of an exact red leave room for small changes from scaling the picture.
    return c.red() > 200 && c.blue() < 60;
}
} // namespace

TEST(TeamSeasons, ATeamSeasonMadeInThisRunKeepsItsOwnTeamWhenRivalsCome)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeProfile("Analista");
    ScriptedMessages boxes(QMessageBox::Ok);
    ScriptedDialogs dialogs;
    QTemporaryDir pictures;
    const QString red = pictureFile(pictures, "propio.png", Qt::red);
    const QString blue = pictureFile(pictures, "rival.png", Qt::blue);
    // A week after the day the test runs, so the fixture lies ahead whatever the date is.
    const QString day = FormatDate(QDate::currentDate().addDays(7));

    // Made at sign-in; the own-team page: crest, a competition type, one player.
    {
        SignInDialog s;
        TFormSujetos *d = s.d;
        d->Btn_MasCompetic->click();
        typeInto(d->Edit_Nuevo_EquipoTemp, kTeam);
        typeInto(d->Edit_Nuevo_TempEquipo, kSeason);
        d->BtnNuevoEquipoTemp->click();
        ASSERT_EQ(Program().SujetosMode, 2);
        // The answer has to be in place before the click, which asks for the file and goes on in
        // the same call.
        dialogs.answers = {ScriptedDialogs::File(red)};
        d->ImageEscudoGrupoClick();
        d->Btn_MasCompeticClick();
        // The plus opens an editor on the new entry. It is closed first, so that it can't put its
        // own text over the name set on the next line.
        d->TreeView_Competic->closePersistentEditor(d->TreeView_Competic->currentItem(), 0);
        d->TreeView_Competic->currentItem()->setText(0, "Liga");
        d->Btn_Menu_Plantilla2Click();
        d->Btn_MasPlantillaClick();
        // The new player comes with a text of its own in the field. Selecting it all lets the
        // typed name replace it instead of being added to it.
        d->Edit_Jug_Seleccionado->selectAll();
        QTest::keyClicks(d->Edit_Jug_Seleccionado, "Juan");
        d->TreeView_Plantilla->setFocus();
        d->BitBtnAceptarSClick();
    }
    ASSERT_EQ(Program().TeamSeasonName, kTS);
    // A rival with its crest, on the rival page.
    {
        Program().SujetosMode = 3;
        TFormSujetos d(Form2);
        d.show();
        d.Btn_EquiposRivalesClick();
        d.Btn_MasCompeticClick();
        d.TreeView_Competic->closePersistentEditor(d.TreeView_Competic->currentItem(), 0);
        d.TreeView_Competic->currentItem()->setText(0, "Rival Norte");
        dialogs.answers = {ScriptedDialogs::File(blue)};
        d.ImageEscudoGrupoClick();
        d.BitBtnAceptarSClick();
    }
    EXPECT_EQ(Form_Datos->HG_Equipos.Cell(TableStore::TeamName, 1), kTeam) << "row 1 stays the own team's";
    // A fixture of the two.
    {
        Form2->Panel_Titulo_Temp->setToolTip(day);
        Program().SujetosMode = 0;
        TFormSujetos d(Form2);
        d.show();
        d.FCB_Equipo->setCurrentText("Liga");
        d.FCB_ELocal->setCurrentText(kTeam);
        d.FCB_EVisitante->setCurrentText("Rival Norte");
        d.BitBtnAceptarSClick();
    }

    // The day's quick information: each team with its own crest.
    ASSERT_GT(Form2->Desk_Calendario->ShowCalendarEntry(4, day), 0);
    EXPECT_TRUE(redOn(centreOf(Form2->SeasonCalendar()->Imge_EscudoEA))) << "the own team's crest";
    EXPECT_EQ(centreOf(Form2->SeasonCalendar()->Imge_EscudoEB).blue(), 255) << "the rival's crest";

    // The set-up window's teams page offers the own team's squad.
    Program().ConfigMode = 0;
    Program().IsNewAnalysis = 1;
    auto w = std::make_unique<TFormConfig>(Form2);
    w->show();
    w->BtnMenuNuevoLumo->click();
    w->BtnConfig_EquiposClick();
    w->Label_EquipoLocalClick();
    w->FCB_ConfigELocal->setEditText(kTeam);
    w->CommitTeamName(1);
    QStringList offered;
    for (const QTreeWidget *tree : {w->TreeView_EquipoA, w->TreeView_EA_Plantilla})
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
            offered << (*it)->text(0);
    // Both trees are counted together: the player has to be offered exactly once, so neither lost
    // nor listed in the call-up and the squad at the same time.
    EXPECT_TRUE(offered.filter("Juan").size() == 1) << offered.join(", ").toStdString();
    EXPECT_TRUE(offered.filter(LangText[9032]).isEmpty()) << offered.join(", ").toStdString();
}

TEST(TeamSeasons, ProtectedTeamSeasonDeletedOnlyWithItsKey)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeProfile("Analista", optionsWithLastTeamSeason());
    makeTeamSeason("clave");
    // Another team, so that the list is not empty after the delete and the check can tell one
    // team's removal from a list that was simply cleared.
    QDir().mkpath(Program().DataRoot + "Teams/Otro [2025]");
    SignInDialog s;
    TFormSujetos *d = s.d;
    ASSERT_EQ(d->LabelMiniPanel_Temporada->text(), kSeason);
    ScriptedMessages boxes(QMessageBox::Ok);
    const QString folder = Program().DataRoot + "Teams/" + kTS;
    // A row without `said` expects the refusal of the key. The third has the right key and gets as
    // far as the question, where the cancel still keeps the folder.
    struct Try {
        const char *key;
        QMessageBox::StandardButton answer;
        const char *said;
    } tries[] = {{"", QMessageBox::Ok, nullptr},
                 {"mala", QMessageBox::Ok, nullptr},
                 {"clave", QMessageBox::Cancel, "asked"}};
    for (const Try &t : tries) {
        d->Edit_Password->setText(t.key);
        boxes.answers = {t.answer};
        d->Btn_MenosCompetic->click();
        ASSERT_FALSE(boxes.asked.isEmpty());
        // No key or a wrong one: the sign-in's own words.
        EXPECT_EQ(boxes.asked.last().text,
                  t.said ? LangText[9634].arg("\"Atletico Sur\"", "2026-2027") : LangText[9511]) << t.key;
        EXPECT_TRUE(QFileInfo(folder).isDir()) << t.key;
    }
    d->Edit_Password->setText("clave");
    d->Btn_MenosCompetic->click();
    EXPECT_FALSE(QFileInfo::exists(folder));
    QStringList teams;
    for (int i = 0; i < d->FCB_Equipo->count(); ++i)
        teams << d->FCB_Equipo->itemText(i);
    EXPECT_EQ(teams, QStringList{"Otro"}) << "the team's last season took the team from the list";
    EXPECT_TRUE(d->LabelMiniPanel_Equipo->text().isEmpty());
    EXPECT_TRUE(d->LabelMiniPanel_Temporada->text().isEmpty());
    EXPECT_FALSE(d->BitBtnAceptarS->isEnabled());
    EXPECT_TRUE(d->Edit_Password->text().isEmpty());
}

TEST(TeamSeasons, DeletedCompetitionAndRivalStayDeletedAfterTheAccept)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeTeamSeason(QString());
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason);
    QDir().mkpath(place.RivalFolder("Rival Norte"));
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    // Puts the rival into the tables with its mark of a change, which is what makes an accept
    // write a rival's file. Had the delete removed just the folder, the accept at the end would
    // create it again.
    ASSERT_TRUE(Form_Datos->LoadRivalTeamFile("Rival Norte")) << "loaded and marked changed";
    ScriptedMessages boxes(QMessageBox::Ok);

    Program().SujetosMode = 2;
    {
        TFormSujetos d(Form2);
        d.Btn_EquipoPropioClick();
        ASSERT_EQ(d.TreeView_Competic->topLevelItemCount(), 2);
        // With nothing selected the minus explains itself and deletes nothing: the next lines
        // still find both competitions.
        d.TreeView_Competic->setCurrentItem(nullptr);
        d.Btn_MenosCompeticClick();
        EXPECT_EQ(boxes.asked.last().text, LangText[9637]);
        d.TreeView_Competic->setCurrentItem(d.TreeView_Competic->topLevelItem(1));
        d.Btn_MenosCompeticClick();
        EXPECT_EQ(boxes.asked.last().text, LangText[9638].arg("\"Copa\""));
        d.BitBtnAceptarSClick();
    }
    TeamSeasonText saved;
    ASSERT_TRUE(ReadTeamSeasonFile(tamPath(), &saved));
    const QStringList competitions = saved.Records(TeamTags::COMPETIC);
    ASSERT_EQ(competitions.size(), 1);
    EXPECT_TRUE(competitions[0].startsWith("0;Liga;"));
    {
        // The last type deleted: the competition panel shows nothing.
        Program().SujetosMode = 2;
        TFormSujetos d(Form2);
        d.Btn_EquipoPropioClick();
        ASSERT_EQ(d.TreeView_Competic->topLevelItemCount(), 1);
        // Sets the panel to values other than its empty state, so that the checks after the delete
        // show a real clearing.
        d.FRB_Nacional->setChecked(true);
        d.Label_TipoCompetic->setText("Liga");
        d.Btn_MenosCompeticClick();
        EXPECT_EQ(d.TreeView_Competic->topLevelItemCount(), 0);
        EXPECT_TRUE(d.FRB_Local->isChecked());
        EXPECT_TRUE(d.Label_TipoCompetic->text().isEmpty());
    }

    Program().SujetosMode = 3;
    TFormSujetos r(Form2);
    r.Btn_EquiposRivalesClick();
    const QList<QTreeWidgetItem *> found = r.TreeView_Competic->findItems("Rival Norte", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    r.TreeView_Competic->setCurrentItem(found[0]);
    r.Btn_MenosCompeticClick();
    EXPECT_EQ(boxes.asked.last().text, LangText[9635].arg("\"Rival Norte\"", Form2->Panel_Titulo_Temp->text()));
    EXPECT_FALSE(QFileInfo::exists(place.RivalFolder("Rival Norte")));
    EXPECT_TRUE(r.TreeView_Competic->findItems("Rival Norte", Qt::MatchExactly).isEmpty());
    r.BitBtnAceptarSClick();
    EXPECT_FALSE(QFileInfo::exists(place.RivalFolder("Rival Norte"))) << "the accept does not bring it back";
}

TEST(TeamsDialog, CrestAndLogoCopiedOnceIntoTheTeamSeason)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeTeamSeason(QString());
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(home.File("nuevo.jpg")));
    QFile broken(home.File("roto.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The name says picture and the content does not, so the file has to be judged by opening it
    // and not by its extension.
    broken.write("no picture");
    broken.close();
    ScriptedMessages boxes;
    ScriptedDialogs dialogs;

    Program().SujetosMode = 2;
    TFormSujetos d(Form2);
    d.show();
    d.Btn_EquipoPropioClick();
    const QString copy = place.Folder() + "nuevo.jpg";
    dialogs.answers = {ScriptedDialogs::File(home.File("nuevo.jpg"))};
    d.ImageEscudoGrupoClick();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].name, "OpenPictureDialogSuj");
    EXPECT_EQ(dialogs.asked[0].initialDir, place.Folder());
    ASSERT_TRUE(QFileInfo(copy).isFile());
    EXPECT_EQ(d.HG_Equipos.Cell(TableStore::TeamCrest, 1), copy);
    // "SI" marks the team's row as changed. Without it the accept would have no reason to save the
    // new crest.
    EXPECT_EQ(d.HG_Equipos.Cell(TableStore::TeamModified, 1), "SI");
    EXPECT_FALSE(d.ImageEscudoGrupo->pixmap().isNull());

    // The picture already in the folder is used where it lies.
    const QDateTime written = QFileInfo(copy).lastModified();
    dialogs.answers = {ScriptedDialogs::File(copy)};
    d.ImageEscudoGrupoClick();
    // The chosen file is the stored copy itself. Copying a file onto itself would at best renew
    // its date, so the unchanged date shows that the step was left out.
    EXPECT_EQ(QFileInfo(copy).lastModified(), written);
    EXPECT_TRUE(boxes.asked.isEmpty());
    // The key identifies the pixmap's content. Finding the same one after the refused file means
    // that the crest was neither replaced nor cleared.
    const qint64 shown = d.ImageEscudoGrupo->pixmap().cacheKey();

    // A file that is no picture: text 1049, nothing copied.
    dialogs.answers = {ScriptedDialogs::File(home.File("roto.jpg"))};
    d.ImageEscudoGrupoClick();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[1049]);
    EXPECT_FALSE(QFileInfo::exists(place.Folder() + "roto.jpg"));
    EXPECT_EQ(d.HG_Equipos.Cell(TableStore::TeamCrest, 1), copy);
    EXPECT_EQ(d.ImageEscudoGrupo->pixmap().cacheKey(), shown) << "the stored crest stays on view";

    // A competition's logo goes to its row, marking the competitions changed.
    Form_Datos->HG_Competiciones.Tag = 0;
    d.TreeView_Competic->setCurrentItem(d.TreeView_Competic->findItems("Copa", Qt::MatchExactly).value(0));
    dialogs.answers = {ScriptedDialogs::File(home.File("nuevo.jpg"))};
    d.Image_IconClick();
    const int copa = Form_Datos->HG_Competiciones.FindRow(1, "Copa");
    EXPECT_EQ(Form_Datos->HG_Competiciones.Cell(3, copa), copy);
    // The mark was set to 0 before the logo was chosen, so the 1 can only come from that change.
    EXPECT_EQ(Form_Datos->HG_Competiciones.Tag, 1);
}

TEST(TeamsDialog, NewReportButtonsSetTheirPresets)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeTeamSeason(QString());
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    Form2->Label_EQUIPO1->setText(kTeam);
    ScriptedMessages boxes;
    // Kind 1 presets the own team's opponent, whichever side it is on, and nothing if the own team
    // does not play. Kind 2 presets the day, both teams and the competition. Kind 3 presets the
    // own team even for a fixture of two others.
    struct Case {
        int kind;
        const char *home, *away, *day;
        QStringList presets; // empty: the button does nothing
    } cases[] = {
        {1, "Atletico Sur", "Club Este", "12/09/2026", {"Club Este", "", "", ""}},
        {1, "Club Este", "Atletico Sur", "12/09/2026", {"Club Este", "", "", ""}},
        {1, "Club Oeste", "Club Este", "12/09/2026", {"", "", "", ""}},
        {2, "Atletico Sur", "Club Este", "12/09/2026", {"12/09/2026", "Atletico Sur", "Club Este", "Copa"}},
        {3, "Club Oeste", "Club Este", "12/09/2026", {"Atletico Sur", "", "", ""}},
        {3, "Club Oeste", "Club Este", nullptr, {}}, // today
    };
    for (const Case &c : cases) {
        // The mode and the presets are program-wide and would carry over, so each round starts
        // with both reset. The row where the button does nothing relies on it.
        Program().ConfigMode = 0;
        Form_Informe1->NewReportPresets = {};
        // The list of messages is not emptied between the rounds, so each one counts from what was
        // there before it.
        const int said = boxes.asked.size();
        Form2->Panel_Titulo_Temp->setToolTip(c.day ? QString(c.day) : FormatDate(QDate::currentDate()));
        Program().SujetosMode = 0;
        TFormSujetos d(Form2);
        d.FCB_Equipo->setCurrentIndex(d.FCB_Equipo->findText("Copa"));
        d.FCB_ELocal->setCurrentText(c.home);
        d.FCB_EVisitante->setCurrentText(c.away);
        EXPECT_TRUE(d.Btn_Informe_Equipo0->isEnabled());
        // The set-up window opens modally on the new-report page: it is
        // looked at and closed from its own event loop.
        int subtype = -1, mode = -1;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            // Polled from the window's own event loop, as the click below does not return while it
            // is open. The subtype and mode are read before the close, while the window still
            // stands.
            if (FormConfig && FormConfig->isVisible()) {
                subtype = FormConfig->ReportSubtype;
                mode = Program().ConfigMode;
                FormConfig->close();
            }
        });
        if (!c.presets.isEmpty()) {
            // The fixture typed on the page is asked about before the
            // set-up window takes its place: let go here.
            boxes.answers = {QMessageBox::No};
            // Started only where the set-up window is expected. In the last row the click has to
            // return by itself, with no message and the mode still 0.
            closer.start();
        }
        d.NewReportClick(c.kind);
        closer.stop();
        const std::string what = std::to_string(c.kind) + " " + c.home;
        if (c.presets.isEmpty()) {
            EXPECT_EQ(Program().ConfigMode, 0) << what;
            EXPECT_EQ(boxes.asked.size(), said) << what;
            continue;
        }
        const auto &set = Form_Informe1->NewReportPresets;
        EXPECT_EQ(QStringList(set.begin(), set.end()), c.presets) << what;
        EXPECT_EQ(mode, 13) << what;
        EXPECT_EQ(subtype, c.kind) << what;
        EXPECT_EQ(RedrawLockOwner(), 0) << "the lock is released";
        EXPECT_EQ(boxes.asked.size(), said + 1) << what << ": only the question about the typed fixture";
    }
}

TEST(TeamsDialog, FixtureMovedWithItsOwnRecordAndCompetitionShown)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeTeamSeason(QString());
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    QStringList &lines = Form_Datos->Memo_Temporal_Equipo.Lines;
    const QString mention = "05/09/2026;0;Liga;Atletico Sur;Rival Sur;1-1;0;0;$revancha el 12/09/2026$;";
    lines.insert(lines.indexOf("#CALEND#") + 1, mention);
    // The file before the move. Choosing another date changes what the page shows, and the file
    // must stay the same until the accept.
    const QByteArray onDisk = ReadAll(tamPath());
    Form2->Panel_Titulo_Temp->setToolTip("12/09/2026");
    Program().SujetosMode = 0;
    TFormSujetos d(Form2);
    d.show();

    // The competition box shows the competition's name and level.
    for (const auto &[name, level] : {std::pair{"Liga", "FRB_Nacional"}, std::pair{"Copa", "FRB_Internacional"}}) {
        // No handler is called after this, so it is the box's own change signal that has to bring
        // the panel up to date.
        d.FCB_Equipo->setCurrentIndex(d.FCB_Equipo->findText(name));
        EXPECT_EQ(d.Label_TipoCompetic->text(), name);
        EXPECT_TRUE(d.findChild<QRadioButton *>(level)->isChecked()) << name;
    }

    QTest::mouseClick(d.FlatPanelSujetos, Qt::LeftButton);
    ASSERT_TRUE(d.CalendarIniFin->isVisible());
    EXPECT_EQ(d.CalendarIniFin->selectedDate(), QDate(2026, 9, 12));
    // Changed before the date is moved: the move must not read the fixture again and lose what was
    // entered.
    d.FCB_EVisitante->setCurrentText("Rival Norte");
    emit d.CalendarIniFin->activated(QDate(2026, 9, 19));
    EXPECT_FALSE(d.CalendarIniFin->isVisible());
    EXPECT_EQ(d.FlatPanelSujetos->text(), "19  " + LangText[509] + "  2026");
    EXPECT_EQ(d.FlatPanelSujetos->toolTip(), "19/09/2026");
    EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), "19/09/2026");
    const QStringList before = Form_Datos->Memo_Temporal_Equipo.Records(TeamTags::CALEND);
    ASSERT_EQ(before.size(), 2);
    EXPECT_EQ(before[0], mention);
    EXPECT_TRUE(before[1].startsWith("12/09/2026;")) << "moved only by the accept: " << before[1].toStdString();
    EXPECT_EQ(ReadAll(tamPath()), onDisk) << "saved only by the accept";
    d.BitBtnAceptarSClick();
    TeamSeasonText saved;
    ASSERT_TRUE(ReadTeamSeasonFile(tamPath(), &saved));
    const QStringList fixtures = saved.Records(TeamTags::CALEND);
    // Still two records: the one of the 12th was replaced by the one of the 19th. A third would
    // mean that the fixture had been copied instead of moved.
    ASSERT_EQ(fixtures.size(), 2);
    EXPECT_TRUE(fixtures[0].startsWith("19/09/2026;0;Copa;Atletico Sur;Rival Norte;")) << fixtures[0].toStdString();
    EXPECT_EQ(fixtures[1], mention) << "a record that only mentions the day stays";
}

namespace {
// Typed as a keyboard that has them would type them, one character at a time.
void typeAnyText(QWidget *field, const QString &text)
{
    // Goes through UTF-16 units, so a character outside the basic plane would arrive as two
    // halves. The row with such a character is therefore pasted and not typed.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
} // namespace

// What a field's record cannot hold (its separators) and what the data
// files (CP1252) cannot hold are refused with the reason, wherever names are
// typed, so that none is ever stored changed: a key at a time, the key goes;
// a paste holding one is refused whole. The field's own shape (a name's
// brackets, a box that is only picked from) is kept quietly.
TEST(TeamsDialog, FieldsRefuseSeparatorsAndWhatTheFilesCannotHoldWithTheReason)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    // Builds the notice for characters the data files can't hold. The next one does so for the
    // separators of a record. Both list the refused characters once each, with spaces between
    // them.
    const auto files = [](const char *chars) { return LangText[9953].arg(QString::fromUtf8(chars)); };
    const auto record = [](const char *chars) { return LangText[9956].arg(QString::fromUtf8(chars)); };
    // Some rows step by step: "Club;#Sur(B)" loses ; and # with a notice and the brackets without
    // one. "ğüş" keeps just ü, shown as a capital. "Jose" with a separate accent becomes the
    // single letter é, which CP1252 has, so it is kept without a word.
    struct Case {
        int mode;
        const char *field;
        const char *entered;
        bool pasted;
        // What must be in the field at the end. A paste with a refused character leaves it empty,
        // because nothing of the paste is taken, while typing loses just the refused keys.
        const char *kept;
        // A row with both kinds of refused characters typed in one go expects one notice of two
        // lines, not two boxes. An empty list means that the field changed or refused the text
        // quietly.
        QStringList told; // each notice: keys typed at once are told together
    } cases[] = {
        {0, "FCB_ELocal", "Club;#Sur(B)", false, "ClubSurB", {record("; #")}},
        {0, "FCB_EVisitante", "Club \"Este\"?", true, "Club Este", {}},
        {0, "MemoGrupoSujetos", "uno;dos$tres", false, "unodostres", {record("; $")}},
        {0, "MemoGrupoSujetos", "uno;dos$tres", true, "", {record("; $")}},
        {2, "Memo_CampoJuego", "uno;dos$tres", false, "uno;dostres", {record("$")}},
        {2, "Memo_CampoJuego", "uno;dos$tres", true, "", {record("$")}},
        {1, "FCB_ELocal", "Club", false, "", {}},
        {1, "Edit_Nuevo_EquipoTemp", "Çağlar FC", false, "Çalar FC", {files("ğ")}},
        {1, "Edit_Nuevo_UsuarioEquipo", "Łukasz Ödegaard", true, "", {files("Ł")}},
        {2, "Edit_NCorto", "ğüş", false, "Ü", {files("ğ ş")}},
        {2, "EditNombre", "Çağlar", true, "", {files("ğ")}},
        {2, "EditApellidos", "Kasımpaşa🙂", true, "", {files("ı ş 🙂")}},
        {0, "FCB_ELocal", "Çağlar;", false, "Çalar", {files("ğ") + u'\n' + record(";")}},
        {0, "MemoGrupoSujetos", "nota ğ €", true, "", {files("ğ")}},
        {2, "EditNombre", "Jose\u0301", true, "José", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.field + (c.pasted ? " pasted" : " typed"));
        Program().SujetosMode = c.mode;
        TFormSujetos d(Form2);
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QWidget *field = d.findChild<QWidget *>(c.field);
        ASSERT_TRUE(field);
        auto *combo = qobject_cast<QComboBox *>(field);
        auto *memo = qobject_cast<QPlainTextEdit *>(field);
        // An editable combo box takes its text through an inner line edit, so that one is cleared,
        // focused and read. The observation fields have no line edit and go the other way.
        auto *line = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(field);
        QWidget *input = line ? static_cast<QWidget *>(line) : field;
        line ? line->clear() : memo->clear();
        input->setFocus();
        // Made after the field has been cleared and focused, so it records just the notices that
        // the entry itself brings.
        ScriptedMessages boxes;
        if (c.pasted) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.entered));
            line ? line->paste() : memo->paste();
        } else {
            typeAnyText(input, QString::fromUtf8(c.entered));
        }
        // Notices wait until the keys of one go have all arrived. This runs what is still queued,
        // so that they are in the list before it is compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(line ? line->text() : memo->toPlainText(), QString::fromUtf8(c.kept));
        QStringList told;
        for (const MessageRecord &r : boxes.asked)
            told << r.text;
        EXPECT_EQ(told, c.told);
    }
}

// A team-season file that cannot be read: the sign-in names the file and
// why, says it is kept, and changes nothing: the season open before stays
// open, and nothing is offered to be saved under the one never read.
TEST(SignIn, AnUnreadableTeamSeasonIsNamedWithWhyAndNothingIsSaved)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeProfile("Analista", optionsWithLastTeamSeason());
    makeTeamSeason(QString());
    const TeamSeasonPlace other = TeamSeasonPlace::For(Program().DataRoot, "Otro", "2026");
    QDir().mkpath(other.Folder());
    {
        QFile f(other.FilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%%% cortado");
    }
    const QByteArray damaged = ReadAll(other.FilePath());
    ScriptedMessages boxes;
    {
        SignInDialog s;
        s.d->BitBtnAceptarS->click();
        ASSERT_EQ(Program().TeamSeasonName, kTS);
    }
    // Brings the text in memory up to date with the desk first. Otherwise the same step at the end
    // of the test could change the text and look like an effect of the failed sign-in.
    SaveDeskSections(); // the desk's tiles as the text keeps them
    const TeamSeasonText open = Form_Datos->Memo_Temporal_Equipo;
    ASSERT_TRUE(boxes.asked.isEmpty());

    SignInDialog s;
    TFormSujetos *d = s.d;
    d->FCB_Equipo->setCurrentIndex(d->FCB_Equipo->findText("Otro"));
    d->FCB_EquipoChange();
    ASSERT_EQ(d->LabelMiniPanel_Temporada->text(), "2026");
    // Said when it is chosen: nothing to accept, nor to protect.
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_FALSE(d->BitBtnAceptarS->isEnabled());
    EXPECT_FALSE(d->Btn_Password->isVisible() && d->Btn_Password->isEnabled());
    // The button is disabled, and click() on a disabled button does nothing, so the count of
    // messages stays at one.
    d->BitBtnAceptarS->click();
    ASSERT_EQ(boxes.asked.size(), 1);
    const QString said = boxes.asked[0].text;
    EXPECT_TRUE(said.startsWith(LangText[9517].arg("Otro", "2026"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(other.FilePath()))) << said.toStdString();
    EXPECT_TRUE(said.contains(LangText[9594])) << "why: " << said.toStdString();
    EXPECT_TRUE(d->isVisible()) << "the sign-in stays";
    EXPECT_EQ(Program().TeamSeasonName, kTS) << "the season open before stays open";
    // Compares the whole text line by line with the copy taken earlier: a failed reading must not
    // have emptied or mixed the season that was open.
    EXPECT_EQ(Form_Datos->Memo_Temporal_Equipo.Lines, open.Lines);
    // Leaving: the open season's desk goes to its own file; no failure to tell.
    SaveDeskSections();
    EXPECT_EQ(boxes.asked.size(), 1) << boxes.asked.last().text.toStdString();
    EXPECT_EQ(ReadAll(other.FilePath()), damaged) << "the file is kept";
    // Opening a season makes its working folders, so their absence shows that the opening was not
    // even begun.
    EXPECT_FALSE(QFileInfo::exists(other.Folder() + "Match_DataBase"));
}

namespace {
// Pixels of a picture clearly darker than the light face of a button: the
// strokes of a caption drawn in black, none of one drawn in silver.
int DarkPixels(const QImage &picture)
{
    // Black has a grey value of 0 and silver one of 192, so the limit of 100 separates the two
    // with room for softened edges.
    const QImage p = picture.convertToFormat(QImage::Format_RGB32);
    int dark = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            dark += qGray(p.pixel(x, y)) < 100 ? 1 : 0;
    return dark;
}

// Pixels of a part of a picture that stand out from its most common colour.
int PixelsApartFromTheGround(const QImage &picture, const QRect &part)
{
    // The ground is found by counting, because the chosen row has another background from the
    // rest. A caption in the same colour as its ground would give zero here.
    const QImage p = picture.copy(part).convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            ++counts[p.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    // Takes the most frequent colour. On a tie the one met first stays, and a QHash has no fixed
    // order, so the parts measured should have one clearly prevailing ground.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    int apart = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            apart += qAbs(qGray(p.pixel(x, y)) - qGray(ground)) > 60 ? 1 : 0;
    return apart;
}
} // namespace

// The fixture's new-report buttons look disabled only while they are: once
// the fixture is complete their captions are drawn in black, at rest and
// after the pointer has passed over them.
TEST(TeamsDialog, NewReportButtonsLookDisabledOnlyWhileTheyAre)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeTeamSeason(QString());
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    Form2->Label_EQUIPO1->setText(kTeam);
    Form2->Panel_Titulo_Temp->setToolTip("12/09/2026");
    Program().SujetosMode = 0;
    TFormSujetos d(Form2);
    d.show();
    QCoreApplication::processEvents();
    QPushButton *const buttons[] = {d.Btn_Informe_Rival0, d.Btn_Informe_PlanJuego0, d.Btn_Informe_Equipo0};
    // No competition and no home team make the fixture incomplete, which is what disables the
    // three buttons.
    d.FCB_Equipo->setCurrentIndex(-1);
    d.FCB_ELocal->setCurrentText(QString());
    d.CompetitionBoxChange();
    for (QPushButton *b : buttons) {
        ASSERT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_EQ(DarkPixels(b->grab().toImage()), 0) << b->objectName().toStdString() << " looks disabled";
    }
    d.FCB_Equipo->setCurrentIndex(d.FCB_Equipo->findText("Copa"));
    d.FCB_ELocal->setCurrentText(kTeam);
    d.FCB_EVisitante->setCurrentText("Club Este");
    d.CompetitionBoxChange();
    // A button may be drawn differently once the pointer has been over it. The buttons are looked
    // at after this, when the pointer has passed.
    PassPointerOver(&d);
    for (QPushButton *b : buttons) {
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_GT(DarkPixels(b->grab().toImage()), 0) << b->objectName().toStdString() << " looks enabled";
    }
}

// The sign-in's season list shows the chosen season's name on its row, as
// it shows the others.
TEST(SignIn, TheChosenSeasonShowsInTheSeasonList)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeProfile("Analista");
    QDir().mkpath(Program().DataRoot + "Teams/Atletico Sur [2025]");
    QDir().mkpath(Program().DataRoot + "Teams/Atletico Sur [2026]");
    SignInDialog s;
    TFormSujetos *d = s.d;
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    d->FCB_Equipo->setCurrentIndex(0);
    d->FCB_EquipoChange();
    ASSERT_EQ(d->FCB_Temporada->currentText(), "2026");
    d->FCB_Temporada->show();
    d->FCB_Temporada->setFocus(Qt::MouseFocusReason);
    d->FCB_Temporada->showPopup();
    QAbstractItemView *list = d->FCB_Temporada->view();
    // The list is a window of its own and is drawn when it appears on the screen. A picture taken
    // earlier could be empty.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QImage shown = list->viewport()->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    for (int row = 0; row < d->FCB_Temporada->count(); ++row) {
        // visualRect gives the row in logical units and the picture has device pixels. With a
        // ratio of 2, a row starting at 20 starts at pixel 40 of the picture, hence the
        // multiplication on the next line.
        const QRect at = list->visualRect(list->model()->index(row, 0));
        const QRect part(at.topLeft() * ratio, at.size() * ratio);
        // More than ten pixels apart from the ground stand for a readable name, even a short one.
        // The chosen row is measured against its own highlight.
        EXPECT_GT(PixelsApartFromTheGround(shown, part), 10) << d->FCB_Temporada->itemText(row).toStdString()
                                                             << (row == d->FCB_Temporada->currentIndex() ? " (chosen)" : "");
    }
    d->FCB_Temporada->hidePopup();
}

// A rival's file that is there but cannot be read (garbled inside its
// cipher, cut in half, emptied, or another file altogether) is named with
// why the first time it is met after the team-season is read, whoever asks
// for it (the analysis's load, a crest, a page): nothing is read of it, the
// file is kept byte for byte, and reading the team-season again names it
// again.
TEST(TeamsDialog, AnUnreadableRivalFileIsNamedAtTheLoad)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    makeTeamSeason(QString());
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason);
    const QString rival = QStringLiteral("Rival Norte");
    ASSERT_TRUE(QDir().mkpath(place.RivalFolder(rival)));
    const QString path = place.RivalFilePath(rival);
    TableStore store;
    store.HG_Equipos.SetCell(TableStore::TeamName, 2, rival);
    store.HG_Equipos.SetCell(TableStore::TeamLoaded, 2, "SI");
    // Column 13 ties the player to the rival by name, as in the squad tables elsewhere. With
    // another name there the player would not belong to this rival's file.
    store.HG_Jugadores.SetRow(1, {"1", "Ramos", "4", "", "", "", "", "", "", "", "", "", "", rival, "$"});
    ASSERT_TRUE(WriteRivalTeamFile(store, 2, place));
    const QByteArray good = ReadAll(path);
    QStringList lines = SplitLines(FromCp1252(*DecryptBytes(good, DataFilePassword())));
    const qsizetype player = lines.indexOf(QRegularExpression("^Ramos;.*"));
    ASSERT_GE(player, 0);
    // The separator after the 4 gives way to two other characters, so the player's line has a
    // field less. The file still deciphers and still looks like a rival's, and only its record is
    // wrong.
    lines[player].replace("Ramos;4;", QStringLiteral("Ramos;4¿Ñ"));
    // Enciphered again with the right password. The fault therefore lies inside the text, unlike
    // the file cut in half, where the cipher itself is broken.
    const QByteArray garbled = EncryptBytes(JoinCrLf(lines), DataFilePassword());
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    for (const Case &c : {Case{"garbled", garbled}, Case{"cut in half", good.left(good.size() / 2)},
                          Case{"emptied", QByteArray()}, Case{"another file", EncryptBytes("otra cosa\r\n", DataFilePassword())}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteDataFile(path, c.bytes));
        // Reading the team-season again also forgets which rivals have been named, so each round
        // expects its own message.
        ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
        ScriptedMessages boxes;
        EXPECT_FALSE(Form_Datos->LoadRivalTeamFile(rival));
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_TRUE(boxes.asked[0].text.contains(QDir::toNativeSeparators(path))) << boxes.asked[0].text.toStdString();
        EXPECT_TRUE(boxes.asked[0].text.contains(LangText[9951].arg('"' + rival + '"')));
        // A second request fails as the first did, but without a box: many places ask for the same
        // rival, and the user is told once.
        EXPECT_FALSE(Form_Datos->LoadRivalTeamFile(rival));
        EXPECT_EQ(boxes.asked.size(), 1) << "named once";
        EXPECT_EQ(ReadAll(path), c.bytes) << "the file is kept";
    }
    // Mended, it is read without a word.
    ASSERT_TRUE(WriteDataFile(path, good));
    ScriptedMessages boxes;
    // The team-season has not been read again since the last failure. A rival found unreadable is
    // thus tried afresh at each request and is available as soon as its file is whole.
    EXPECT_TRUE(Form_Datos->LoadRivalTeamFile(rival));
    EXPECT_TRUE(boxes.asked.isEmpty());
}
