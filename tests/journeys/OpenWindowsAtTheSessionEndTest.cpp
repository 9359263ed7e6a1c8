// The desktop session ending (a logout's or a shutdown's SIGTERM) while a
// window that holds edits is open over the desk: what the window holds is
// kept as its own "Aceptar" keeps it, without a question, and is in the
// files afterwards; what could only be kept with an answer is left as it
// is stored, and the log names the window. And the same windows with their
// save refused: each stays with its work and says so until it can save.
#include "JourneyOutputs.h"
#include "TextKeptAsShown.h"

#include "app/ErrorLog.h"
#include "formats/RecordCodecs.h"
#include "options/FolderRowButton.h"
#include "platform/Cp1252.h"
#include "platform/DimmedDialog.h"
#include "shell/SessionEnd.h"
#include "shell/CalendSeason.h"
#include "teams/SeasonCalendar.h"
#include "teams/UserOptions.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QPlainTextEdit>

#include <csignal>

using namespace journey;

namespace {

const QString kNotes = QStringLiteral("Presionan arriba\nBalon parado: zona");

// The log's lines, each without its version and time.
QStringList LogMessages()
{
    QStringList out;
    for (const QString &line : SplitLines(FromCp1252(ReadAll(ErrorLogPath()))))
        out << line.section(QStringLiteral("] "), 2);
    return out;
}

// The notes a rival's file keeps.
QString RivalNotesOnDisk(const QString &rival)
{
    TextTable teams(15, 3), players(15, 1);
    teams.SetCell(TableStore::TeamRef, 2, QStringLiteral("2"));
    teams.SetCell(TableStore::TeamName, 2, rival);
    QStringList buffer;
    if (!LoadRivalTeamFile(rival, teams, players, buffer, TForm_Datos::CurrentPlace()))
        return QStringLiteral("(unread)");
    return DollarTextToMemo(teams.Cell(TableStore::TeamNotes, 2));
}

// The notes the own team's team-season file keeps.
QString OwnNotesOnDisk(const Club &club)
{
    TeamSeasonText saved;
    if (!ReadTeamSeasonFile(club.Folder() + club.TeamSeason() + ".tam", &saved))
        return QStringLiteral("(unread)");
    return DollarTextToMemo(saved.Header(TeamTags::OBS));
}

// The teams dialog's team page (not the squad's).
void ToTeamPage(TFormSujetos *d)
{
    if (d->PanelDatosSujeto->isVisible()) {
        Hover(d->Btn_Menu_Equipo);
        Click(d->Btn_Menu_Equipo2);
    }
    ASSERT_FALSE(d->PanelDatosSujeto->isVisible());
}

void TypeNotes(TFormSujetos *d)
{
    ToTeamPage(d);
    Click(d->MemoGrupoSujetos->viewport());
    QTest::keyClick(d->MemoGrupoSujetos, Qt::Key_A, Qt::ControlModifier);
    const QStringList lines = kNotes.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(d->MemoGrupoSujetos, Qt::Key_Return);
        QTest::keyClicks(d->MemoGrupoSujetos, lines[i]);
    }
    ASSERT_EQ(d->MemoGrupoSujetos->toPlainText(), kNotes);
}

// The fixture of `day` as the team-season file keeps it.
QStringList FixtureOnDisk(const Club &club, const QString &day)
{
    TeamSeasonText saved;
    if (!ReadTeamSeasonFile(club.Folder() + club.TeamSeason() + ".tam", &saved))
        return {QStringLiteral("(unread)")};
    for (const QString &record : saved.Records(TeamTags::CALEND))
        if (record.startsWith(day + u';'))
            return record.split(u';');
    return {QStringLiteral("(none)")};
}

// The day chosen on the desk's calendar, then Return, which opens its page.
void OpenDay(const QString &day)
{
    SeasonCalendarDesk *desk = Form2->SeasonCalendar();
    const int cell = SeasonCalendar::CellOfDate(desk->Cells, day);
    ASSERT_NE(cell, 0) << day.toStdString() << " is not on the calendar";
    const SeasonCalendar::CellRect &r = desk->Cells.Rect[cell];
    Click(desk->Image_Calendario_Temp, Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    Key(Form2->windowHandle(), Qt::Key_Return);
}

// On a day's fixture page: a league fixture of the club against its rival.
void TypeFixture(const Club &club, DimmedDialog *w)
{
    auto *d = qobject_cast<TFormSujetos *>(w);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(Program().SujetosMode, 0);
    Click(d->Label_TipoCompetic);
    Choose(d->FCB_Equipo, QStringLiteral("Liga"));
    Click(d->FCB_ELocal->isVisible() ? static_cast<QWidget *>(d->FCB_ELocal->lineEdit())
                                     : d->LabelMiniPanel_EquipoLocal);
    QTest::keyClicks(d->FCB_ELocal->lineEdit(), club.team);
    Click(d->FCB_EVisitante->isVisible() ? static_cast<QWidget *>(d->FCB_EVisitante->lineEdit())
                                         : d->LabelMiniPanel_EquipoVisitante);
    QTest::keyClicks(d->FCB_EVisitante->lineEdit(), club.rival);
}

// In the options window: `videos` picked as the videos' folder.
void PickVideosFolder(const QString &videos, DimmedDialog *w)
{
    auto *o = qobject_cast<TForm_Options *>(w);
    ASSERT_NE(o, nullptr);
    FolderRowButton *row = o->Label_Path_Videos2;
    Click(row, Qt::LeftButton, {}, QPoint(FolderRowButton::kMarkWidth + 40, row->height() / 2));
    ASSERT_TRUE(o->Panel_Select_Dir->isVisible());
    o->SelectDirectory(videos);
    Click(o->Btn_SelectDir);
    Click(row, Qt::LeftButton, {}, QPoint(6, row->height() / 2));
    ASSERT_EQ(row->text(), videos);
}

// The videos' folder the user's options file keeps.
QString VideosFolderOnDisk(const Club &club)
{
    QStringList lines;
    ReadEncryptedTextFile(UserOptionsPath(Program().DataRoot, club.user), &lines);
    return lines.value(16);
}

// A window with edits open over the desk, and the session's end.
struct OpenWindowCase {
    const char *name;
    std::function<void()> prepare;               // before, as the user works
    std::function<void()> open;                  // as the user opens it
    std::function<void(DimmedDialog *)> edit;    // what the user does in it
    std::function<QString()> stored;             // what its file holds afterwards
    QString expected;                            // ... when the window's work is kept
    QString leftIn;                              // the window the log names when it is not
};

} // namespace

TEST(Journey, TheSessionsEndKeepsWhatEachOpenWindowHoldsAsItsAceptarWould)
{
    const Club club;
    QTemporaryDir elsewhere;
    const QString videos = elsewhere.path() + QStringLiteral("/Videos Sur/");
    ASSERT_TRUE(QDir().mkpath(videos));
    const QString kDay = QStringLiteral("12/09/2026");
    std::vector<OpenWindowCase> cases = {
        {"the fixture page of a day: a new fixture",
         [] {
             ScriptedDialogs colours; // a type named anew offers its colour: left as it is
             ASSERT_NO_FATAL_FAILURE(AddTwoCompetitionTypes());
         },
         [&kDay] { OpenDay(kDay); },
         [&club](DimmedDialog *w) { TypeFixture(club, w); },
         [&club, &kDay] { return FixtureOnDisk(club, kDay).mid(3, 2).join(u'|'); }, club.team + u'|' + club.rival,
         {}},
        {"the teams dialog's rival page: its notes",
         {},
         [] { Click(Form2->Btn_Aplic_Equipo2); },
         [](DimmedDialog *w) {
             auto *d = qobject_cast<TFormSujetos *>(w);
             ASSERT_NE(d, nullptr);
             Click(d->Btn_EquiposRivales);
             ASSERT_EQ(Program().SujetosMode, 3);
             TypeNotes(d);
         },
         [&club] { return RivalNotesOnDisk(club.rival); }, kNotes, {}},
        {"the teams dialog's own team page: its notes",
         {},
         [] { Click(Form2->Btn_Aplic_Equipo2); },
         [](DimmedDialog *w) {
             auto *d = qobject_cast<TFormSujetos *>(w);
             ASSERT_NE(d, nullptr);
             Click(d->Btn_EquipoPropio);
             TypeNotes(d);
         },
         [&club] { return OwnNotesOnDisk(club); }, kNotes, {}},
        {"the options window: a folder picked for the videos",
         {},
         [] { Click(Form2->Btn_Config_Form2); },
         [&videos](DimmedDialog *w) { PickVideosFolder(videos, w); },
         [&club] { return VideosFolderOnDisk(club); },
         videos, {}},
        {"the new-analysis wizard, its first page typed: its finish stops at the missing video",
         {},
         [] { Click(Form2->Btn_Aplic_EditarLumo2); },
         [&club](DimmedDialog *w) {
             auto *c = qobject_cast<TFormConfig *>(w);
             ASSERT_NE(c, nullptr);
             Click(c->BtnMenuNuevoLumo);
             Click(c->Label_EquipoLocal);
             Choose(c->FCB_ConfigELocal, club.team);
             Click(c->Label_EquipoVisitante);
             Choose(c->FCB_ConfigEVisitante, club.rival);
             Click(c->EditLugarComp);
             QTest::keyClicks(c->EditLugarComp, QStringLiteral("Campo Sur"));
         },
         [&club] {
             return QString::number(QDir(club.Folder() + "Match_DataBase/")
                                        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                        .size());
         },
         QStringLiteral("0"), QStringLiteral("FormConfig")},
        {"the new-report wizard, a game plan named: it makes a report only when finished",
         {},
         [] {
             Click(Form2->Btn_Aplic_PlanJuego2);
             ReportsDesk *desk = Form2->Desk_Informes;
             Click(desk->Panel_Cargar_IT_00->isVisible() ? static_cast<QWidget *>(desk->Image_Cargar_IT_00)
                                                         : static_cast<QWidget *>(Form2->Btn_Mas));
         },
         [](DimmedDialog *w) {
             auto *c = qobject_cast<TFormConfig *>(w);
             ASSERT_NE(c, nullptr);
             Click(c->Btn_TipoMULTIMEDIA);
             Click(c->Btn_Informe_PlanJuego2);
             const QString teams[] = {QStringLiteral("Atletico Sur"), QStringLiteral("Real Norte")};
             ClickLabel *sides[] = {c->Image_Icono1_NuevoIT, c->Image_Icono2_NuevoIT};
             for (int i = 0; i < 2; ++i) {
                 // The chooser of the side before may still close under
                 // this click; a person clicks again.
                 for (int attempt = 0; attempt < 2 && !c->FCB_ELocalVisit->isVisible(); ++attempt)
                     Click(sides[i]);
                 ASSERT_TRUE(c->FCB_ELocalVisit->isVisible()) << "no team chooser " << i;
                 QTest::keyClicks(c->FCB_ELocalVisit->lineEdit(), teams[i]);
                 Key(c->FCB_ELocalVisit->lineEdit(), Qt::Key_Return);
             }
             ASSERT_TRUE(c->Edit_Name_Informe->isVisible());
             ASSERT_TRUE(WaitInFront(c));
             Click(c->Edit_Name_Informe);
             QTest::keyClicks(c->Edit_Name_Informe, QStringLiteral("Plan Sur"));
         },
         [&club] {
             // The reports' outline files anywhere in the club's folder.
             int outlines = 0;
             QDirIterator files(club.Folder(), {QStringLiteral("*.im?"), QStringLiteral("*.pl?")}, QDir::Files,
                                QDirIterator::Subdirectories);
             for (; files.hasNext(); files.next())
                 ++outlines;
             return QString::number(outlines);
         },
         QStringLiteral("0"), QStringLiteral("FormConfig")},
    };
    const QString overlay = QStringLiteral("Presion alta");
    cases.push_back(
        {"the clip editor: a text over a queued clip",
         [&club] {
             const QString video = NumberedMatchVideo();
             ASSERT_FALSE(video.isEmpty());
             BringVariablesFile(club);
             NewAnalysis(club, video, [&](TFormConfig *w) { WizardPages(w, club, video); });
             ASSERT_EVENTUALLY(Form_Lumo->isVisible(), 10000);
             ASSERT_TRUE(WaitInFront(Form_Lumo));
             if (!Form_Lumo->Btn_TeclasRapidas->isChecked())
                 Click(Form_Lumo->Btn_TeclasRapidas);
             ScriptedMessages boxes(QMessageBox::Ok);
             TagRivalPass(Form_Lumo, club);
             ASSERT_EQ(Events(Form_Lumo).size(), 1);
             QueueEvent(Form_Lumo, Events(Form_Lumo)[0]);
         },
         [] { Click(Form_Lumo->Btn_PanelGrabac); },
         [&overlay](DimmedDialog *w) {
             auto *o = qobject_cast<TForm_Options *>(w);
             ASSERT_NE(o, nullptr);
             QTreeWidget *clips = o->TV_ExportClips;
             ASSERT_TRUE(clips->topLevelItem(0) && clips->topLevelItem(0)->child(0));
             ClickRow(clips, clips->topLevelItem(0)->child(0));
             Click(o->Btn_EditExport);
             Click(o->BtnMenu_Texto);
             Click(AreaOf(o->Edit_TextoOverlay));
             // The clip's caption stands there: typed over.
             QTest::keyClick(o->Edit_TextoOverlay, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(o->Edit_TextoOverlay, overlay);
         },
         [] {
             // The text over the one clip queued, as its job file holds it.
             QDirIterator files(Program().DataRoot, {QStringLiteral("*.tmp_rec")}, QDir::Files,
                                QDirIterator::Subdirectories);
             QStringList record;
             if (!files.hasNext() || !ReadClipJob(files.next(), &record))
                 return QStringLiteral("(unread)");
             return record.value(ClipLine::Text);
         },
         overlay, {}});
    for (const OpenWindowCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Sitting sitting;
        ASSERT_TRUE(sitting.program.ok);
        StartUp();
        ASSERT_NO_FATAL_FAILURE(SignInAsANewClub(club));
        ASSERT_NO_FATAL_FAILURE(AddRivalWithSquad(club));
        if (c.prepare)
            ASSERT_NO_FATAL_FAILURE(c.prepare());
        const QString before = c.stored();
        bool shown = false, ended = false;
        {
            SessionEndWatch watch;
            ScriptedMessages boxes(QMessageBox::Ok);
            // The window opened from the program's own message loop, which
            // the session's end ends with the window's.
            QTimer::singleShot(0, [&] {
                shown = InModal<DimmedDialog>(c.open, [&](DimmedDialog *w) {
                    ASSERT_NO_FATAL_FAILURE(c.edit(w));
                    ::raise(SIGTERM);
                    ended = QTest::qWaitFor([] { return SessionEndWatch::Ended(); }, 30000);
                    // What its "Aceptar" could not keep stays on the screen
                    // until the window goes with the program.
                    if (w->isVisible())
                        w->reject();
                });
            });
            ASSERT_TRUE(LoopUntilTheSessionEnds());
            ASSERT_TRUE(shown);
            ASSERT_TRUE(ended);
        }
        const QStringList log = LogMessages();
        const QStringList left = log.filter(QStringLiteral("FSES1120"));
        if (c.leftIn.isEmpty()) {
            EXPECT_EQ(c.stored(), c.expected) << "kept, as stored before: " << before.toStdString();
            EXPECT_TRUE(left.isEmpty()) << left.join(u'|').toStdString();
        } else {
            EXPECT_EQ(c.stored(), c.expected) << "left as stored";
            ASSERT_EQ(left.size(), 1) << log.join(u'|').toStdString();
            EXPECT_TRUE(left[0].contains(c.leftIn)) << left[0].toStdString();
        }
        EXPECT_EQ(log.last(), QStringLiteral("/\\"));
    }
}

namespace {

// A window with edits open over the desk, whose save the file system
// refuses: a folder stands where its file must be written.
struct RefusedSaveCase {
    const char *name;
    std::function<void()> prepare;                 // before, as the user works
    std::function<void()> open;                    // as the user opens it
    std::function<void(DimmedDialog *)> edit;      // what the user does in it
    std::function<QString()> file;                 // the file its save writes
    std::function<void(DimmedDialog *)> save;      // the user's "Aceptar"
    std::function<QString(DimmedDialog *)> shown;  // what the window shows of the work
    std::function<QString()> stored;               // what its file holds
    QString expected;                              // ... shown, and stored once saved
};

QString ShownNotes(DimmedDialog *w)
{
    auto *d = qobject_cast<TFormSujetos *>(w);
    return d && d->MemoGrupoSujetos->isVisible() ? d->MemoGrupoSujetos->toPlainText() : QStringLiteral("(hidden)");
}

void AcceptTeams(DimmedDialog *w)
{
    auto *d = qobject_cast<TFormSujetos *>(w);
    ASSERT_NE(d, nullptr);
    Click(d->BitBtnAceptarS);
}

// The file of `c` replaced by a folder, the window's save given twice: it
// stays with its work, telling the user each time, and writes nothing; the
// folder gone and the file back, the save given once more.
template <class W, class Case>
void RefusedThenSaved(W *w, const Case &c, const QString &before, ScriptedMessages &boxes)
{
    const QString file = c.file(), aside = file + QStringLiteral(".aside");
    ASSERT_FALSE(file.isEmpty());
    const bool existed = QFileInfo::exists(file);
    if (existed)
        ASSERT_TRUE(QFile::rename(file, aside));
    ASSERT_TRUE(QDir().mkpath(file));
    boxes.asked.clear();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_NO_FATAL_FAILURE(c.save(w));
        ASSERT_TRUE(w->isVisible()) << "the window went with its work";
        EXPECT_EQ(c.shown(w), c.expected);
        EXPECT_EQ(boxes.asked.size(), attempt) << "the user is told at every attempt";
    }
    ASSERT_TRUE(QDir(file).removeRecursively());
    if (existed)
        ASSERT_TRUE(QFile::rename(aside, file));
    EXPECT_EQ(c.stored(), before) << "nothing written while refused";
    ASSERT_NO_FATAL_FAILURE(c.save(w));
}

} // namespace

// The same windows, their save refused: the window stays with what the
// user did in it and says so at each "Aceptar"; once the file can be
// written, the next "Aceptar" puts the work in the files.
TEST(Journey, AWindowWhoseSaveIsRefusedStaysWithItsWorkAndSaysSoAtEachAttempt)
{
    const Club club;
    QTemporaryDir elsewhere;
    const QString videos = elsewhere.path() + QStringLiteral("/Videos Sur/");
    ASSERT_TRUE(QDir().mkpath(videos));
    const QString kDay = QStringLiteral("12/09/2026");
    const auto teamSeasonFile = [&club] { return club.Folder() + club.TeamSeason() + ".tam"; };
    const std::vector<RefusedSaveCase> cases = {
        {"the fixture page of a day: a new fixture",
         [] {
             ScriptedDialogs colours;
             ASSERT_NO_FATAL_FAILURE(AddTwoCompetitionTypes());
         },
         [&kDay] { OpenDay(kDay); },
         [&club](DimmedDialog *w) { TypeFixture(club, w); },
         teamSeasonFile, AcceptTeams,
         [](DimmedDialog *w) {
             auto *d = qobject_cast<TFormSujetos *>(w);
             return d->FCB_ELocal->lineEdit()->text() + u'|' + d->FCB_EVisitante->lineEdit()->text();
         },
         [&club, &kDay] { return FixtureOnDisk(club, kDay).mid(3, 2).join(u'|'); }, club.team + u'|' + club.rival},
        {"the teams dialog's rival page: its notes",
         {},
         [] { Click(Form2->Btn_Aplic_Equipo2); },
         [](DimmedDialog *w) {
             auto *d = qobject_cast<TFormSujetos *>(w);
             ASSERT_NE(d, nullptr);
             Click(d->Btn_EquiposRivales);
             ASSERT_EQ(Program().SujetosMode, 3);
             TypeNotes(d);
         },
         [&club] { return TForm_Datos::CurrentPlace().RivalFilePath(club.rival); }, AcceptTeams, ShownNotes,
         [&club] { return RivalNotesOnDisk(club.rival); }, kNotes},
        {"the teams dialog's own team page: its notes",
         {},
         [] { Click(Form2->Btn_Aplic_Equipo2); },
         [](DimmedDialog *w) {
             auto *d = qobject_cast<TFormSujetos *>(w);
             ASSERT_NE(d, nullptr);
             Click(d->Btn_EquipoPropio);
             TypeNotes(d);
         },
         teamSeasonFile, AcceptTeams, ShownNotes, [&club] { return OwnNotesOnDisk(club); }, kNotes},
        {"the options window: a folder picked for the videos",
         {},
         [] { Click(Form2->Btn_Config_Form2); },
         [&videos](DimmedDialog *w) { PickVideosFolder(videos, w); },
         [&club] { return UserOptionsPath(Program().DataRoot, club.user); },
         [](DimmedDialog *w) {
             auto *o = qobject_cast<TForm_Options *>(w);
             ASSERT_NE(o, nullptr);
             Click(o->BitBtnAceptarO);
         },
         [](DimmedDialog *w) { return qobject_cast<TForm_Options *>(w)->Label_Path_Videos2->text(); },
         [&club] { return VideosFolderOnDisk(club); }, videos},
    };
    for (const RefusedSaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Sitting sitting;
        ASSERT_TRUE(sitting.program.ok);
        StartUp();
        ASSERT_NO_FATAL_FAILURE(SignInAsANewClub(club));
        ASSERT_NO_FATAL_FAILURE(AddRivalWithSquad(club));
        if (c.prepare)
            ASSERT_NO_FATAL_FAILURE(c.prepare());
        const QString before = c.stored();
        ScriptedMessages boxes(QMessageBox::Ok);
        const bool shown = InModal<DimmedDialog>(c.open, [&](DimmedDialog *w) {
            ASSERT_NO_FATAL_FAILURE(c.edit(w));
            RefusedThenSaved<DimmedDialog>(w, c, before, boxes);
            EXPECT_FALSE(w->isVisible()) << "the save once possible ends the window";
        });
        ASSERT_TRUE(shown);
        EXPECT_EQ(c.stored(), c.expected);
    }
}

namespace {

// A window of the program's own (not a dialog) holding work, whose save the
// file system refuses.
struct RefusedSaveOfAWindow {
    const char *name;
    std::function<QWidget *()> reach;        // from sign-in to the window with the work
    std::function<QString()> file;           // the file its save writes
    std::function<void(QWidget *)> save;     // the user's save
    std::function<QString(QWidget *)> shown; // what the window shows of the work
    std::function<QString()> stored;         // what its file holds
    QString expected;                        // ... shown, and stored once saved
};

} // namespace

// The analysis window, its record's save refused: as the dialogs above.
TEST(Journey, AWindowOfTheProgramWhoseSaveIsRefusedStaysWithItsWorkAndSaysSoAtEachAttempt)
{
    const Club club;
    const std::vector<RefusedSaveOfAWindow> cases = {
        {"the analysis window: a pass tagged",
         [&club]() -> QWidget * {
             ClubWithNewAnalysis(club);
             if (!Form_Lumo || !Form_Lumo->isVisible())
                 return nullptr;
             ScriptedMessages boxes(QMessageBox::Ok);
             TagRivalPass(Form_Lumo, club);
             return Form_Lumo;
         },
         [&club] { return club.Record(); },
         [](QWidget *) { Click(Form_Lumo->Btn_AplicLumo_Guardar2); },
         [](QWidget *) { return Events(Form_Lumo).filter(QStringLiteral("Pase")).isEmpty() ? QString() : QStringLiteral("Pase"); },
         [&club] { return RecordLinesNaming(club.Record(), QStringLiteral("Pase")) > 0 ? QStringLiteral("Pase") : QString(); },
         QStringLiteral("Pase")},
    };
    for (const RefusedSaveOfAWindow &c : cases) {
        SCOPED_TRACE(c.name);
        const Sitting sitting;
        ASSERT_TRUE(sitting.program.ok);
        StartUp();
        QWidget *w = c.reach();
        ASSERT_NE(w, nullptr);
        const QString before = c.stored();
        ScriptedMessages boxes(QMessageBox::Ok);
        ASSERT_NO_FATAL_FAILURE(RefusedThenSaved<QWidget>(w, c, before, boxes));
        EXPECT_EQ(boxes.asked.size(), 2) << "nothing more to tell once saved";
        EXPECT_EQ(c.stored(), c.expected);
        ScriptedMessages left(QMessageBox::No);
        w->hide();
    }
}
