// What a field shows is what the record keeps, for the fields of the
// new-analysis wizard's first page that change only in a new analysis: the
// short names of both teams, the score and the match date. Each case makes
// an analysis of its own (a day of its own, so that no record is in the
// way), given its text every way a person gives it, then left every way the
// wizard is left; the record is read from disk after each.
#include "TextKeptAsShown.h"
#include "JourneySteps.h"

#include "formats/DataFiles.h"
#include "platform/SafeNames.h"
#include "setup/AnalysedMatches.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMessageBox>

using namespace journey;

namespace {

using Field = std::function<QWidget *(TFormConfig *)>;

// When the case on hand began: the record it made, if any, is newer.
QDateTime g_caseBegun;

// The record the case on hand made, read from disk; none when the case made
// none (the wizard was left without its "Finalizar").
QStringList OpenRecord()
{
    QFileInfo newest;
    QDirIterator records(Program().DataRoot, {QStringLiteral("*.lumos")}, QDir::Files, QDirIterator::Subdirectories);
    while (records.hasNext()) {
        const QFileInfo record(records.next());
        if (record.lastModified() >= g_caseBegun && (!newest.exists() || record.lastModified() > newest.lastModified()))
            newest = record;
    }
    QStringList lines;
    if (!newest.exists() || !ReadEncryptedTextFile(newest.filePath(), &lines))
        return {QStringLiteral("(no record)")};
    return lines;
}

// The line after `tag`'s that is `index` lines on, or the ";"-field
// `field` of the line that starts with `start`.
QString RecordLine(const QString &tag, int index)
{
    const QStringList lines = OpenRecord();
    const qsizetype at = lines.indexOf(tag);
    return at < 0 ? QStringLiteral("(none)") : lines.value(at + 1 + index);
}
QString TeamLineField(const QString &start, int field)
{
    for (const QString &line : OpenRecord())
        if (line.startsWith(start))
            return line.split(u';').value(field);
    return QStringLiteral("(none)");
}

void WizardFirstPage(const QStringList &which, bool everyCharacter = false)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    SignInAsANewClub(club);
    AddRivalWithSquad(club);
    BringVariablesFile(club);
    const QString video = NumberedMatchVideo();
    ASSERT_FALSE(video.isEmpty());
    BoxAnswerer answers;
    TFormConfig *w = nullptr;
    int made = 0; // analyses begun: each on a day of its own
    const auto day = [](int n) { return QDate(2026, 9, 1).addDays(n).toString(QStringLiteral("dd/MM/yyyy")); };

    // The first page with the teams chosen and, unless it is the field
    // tried, a day of the case's own; then the field's caption clicked.
    const auto firstPage = [&](Field field, Field caption, bool date = true) {
        return [&, field, caption, date]() -> QWidget * {
            g_caseBegun = QDateTime::currentDateTime();
            Click(w->BtnMenuNuevoLumo);
            Click(w->Label_EquipoLocal);
            Choose(w->FCB_ConfigELocal, club.team);
            Click(w->Label_EquipoVisitante);
            Choose(w->FCB_ConfigEVisitante, club.rival);
            if (date) {
                Click(w->Label_Fecha);
                Type(w->EditFechaComp, day(++made));
                Click(w->EditLugarComp);
            }
            Click(caption(w));
            return field(w);
        };
    };
    const std::vector<FieldCase> fields = {
        Shaped({"home short name",
                firstPage([](TFormConfig *w) { return w->NomCorto_EA; },
                          [](TFormConfig *w) { return w->Label_NombreCorto_EA; }),
                [] { return TeamLineField(QStringLiteral("::EQUIPO1::"), 1); }},
               [](int n) { return QStringLiteral("S%1").arg(n % 90 + 10); }),
        Shaped({"away short name",
                firstPage([](TFormConfig *w) { return w->NomCorto_EB; },
                          [](TFormConfig *w) { return w->Label_NombreCorto_EB; }),
                [] { return TeamLineField(QStringLiteral("::EQUIPO2::"), 1); }},
               [](int n) { return QStringLiteral("N%1").arg(n % 90 + 10); }),
        // The score is kept in the record's name.
        Shaped({"score",
                firstPage([](TFormConfig *w) { return w->Edit_Marcador; },
                          [](TFormConfig *w) { return w->Label_MarcadorArchivo; }),
                [] {
                    const auto parts = ParseRecordName(RecordLine(QStringLiteral("#INFORMACION GENERAL#"), 0));
                    return parts ? parts->score : QStringLiteral("(no name)");
                }},
               [](int n) { return QStringLiteral("%1-%2").arg(n % 7).arg(n % 5); }),
        Shaped({"match date",
                firstPage([](TFormConfig *w) { return w->EditFechaComp; },
                          [](TFormConfig *w) { return w->Label_Fecha; }, false),
                [] { return RecordLine(QStringLiteral("#COMPETICION#"), 1); }},
               [&day](int n) { return day(100 + n); }),
    };
    // "Finalizar" makes the analysis, which keeps its record once saved.
    const auto finish = [&] {
        WizardPagesAfterTheFirst(w, club, video);
        ASSERT_EVENTUALLY(Form_Lumo->isVisible(), 10000);
        Click(Form_Lumo->Btn_AplicLumo_Guardar2);
    };
    const std::vector<WayOut> ways = {
        {"Finalizar", finish},
        {"a message box in between",
         [&] {
             BoxInBetween();
             finish();
         }},
        {"the window closed", [&] { CloseDropping(w); }, false},
    };
    // The analysis of the case before is saved: it goes without a word.
    const auto openWizard = [] {
        if (TForm_Lumo *a = Form_Lumo.Existing())
            a->hide();
        Click(Form2->Btn_Aplic_EditarLumo2);
    };
    if (everyCharacter) {
        // A field that shapes its text (upper case), given every character
        // of the code page, as much at a time as it holds.
        for (const FieldCase &field : Chosen(fields, which))
            TryEveryCharacterInADialog<TFormConfig>(openWizard, w, field, ways[0], 3);
        return;
    }
    TryAllInADialog<TFormConfig>(openWizard, w, Chosen(fields, which), ways);
}
} // namespace

TEST(DISABLED_TextKeptAsShownWizardChild, ShortNames)
{
    WizardFirstPage({"home short name", "away short name"});
}

// The home side's short name, in upper case as typed, given every character
// of the code page (the away side's is the same field).
TEST(DISABLED_TextKeptAsShownWizardChild, ShortNameTakesEveryCharacter)
{
    WizardFirstPage({"home short name"}, true);
}

TEST(TextKeptAsShownWizard, ShortNameTakesEveryCharacter)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownWizardChild.ShortNameTakesEveryCharacter");
}

TEST(DISABLED_TextKeptAsShownWizardChild, Score)
{
    WizardFirstPage({"score"});
}

TEST(DISABLED_TextKeptAsShownWizardChild, MatchDate)
{
    WizardFirstPage({"match date"});
}

TEST(TextKeptAsShownWizard, ShortNames)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownWizardChild.ShortNames");
}

TEST(TextKeptAsShownWizard, Score)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownWizardChild.Score");
}

TEST(TextKeptAsShownWizard, MatchDate)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownWizardChild.MatchDate");
}
