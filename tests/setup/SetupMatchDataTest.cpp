// The new-analysis wizard offscreen: the step buttons and page headers, the
// match-data page's fields, their key filters, the competition with its logo,
// the file block and the date calendar.
#include "TestSupport.h"
#include "teams/TeamsFixture.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "platform/ClickLabel.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "teams/TeamSeasonText.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// Drives the set-up window against a temporary data folder and then checks its labels, its fields,
// the shared tables and the files on disk. SetUp seeds the folder and the competition table, Open
// builds a window in one of two modes, and the tests act through clicks, keys or direct calls to
// the window's handlers. A field's closing effects come when focus leaves it, so the helpers move
// focus in a fixed order. Message boxes and file dialogs are met by scripted objects, which must
// exist before the action that raises them. Program() and Form_Datos carry state that the window
// reads, so they are set before Open.
class MatchData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed start ends SetUp here, and googletest then skips the test body, so no test
        // touches a half-started program.
        ASSERT_TRUE(app.ok);
        Program().DataRoot = home.Path() + "DATA/";
        Program().TeamSeasonName = "Alba [2010-2011]";
        // Paths are built by plain joining, so each folder string keeps its closing slash; without
        // it "Team_DataBase/" would run into the season's name.
        season = Program().DataRoot + "Teams/" + Program().TeamSeasonName + "/";
        // Folders are made for the two rivals alone. The tests also pick "Alba", the name in front
        // of the brackets in TeamSeasonName, which has no folder here.
        for (const char *rival : {"Cruz", "Duna"})
            ASSERT_TRUE(QDir().mkpath(season + "Team_DataBase/" + rival));
        matches = season + "Match_DataBase/";
        // Three rows are filled by column: 0 an index, 1 the name, 4 the level. Column 3, the logo
        // path, is left unset so that the logo tests start without one.
        TextTable &competitions = Form_Datos->HG_Competiciones;
        competitions.Clear(3);
        // The levels differ on purpose: the logo test expects both flags for "Copa Europa" with
        // level 4 and none for "Liga" with level 2. "Torneo" covers an empty level.
        const struct {
            const char *name, *level;
        } rows[] = {{"Liga", "2"}, {"Copa Europa", "4"}, {"Torneo", ""}};
        for (int r = 0; r < 3; ++r) {
            competitions.SetCell(0, r, QString::number(r));
            competitions.SetCell(1, r, rows[r].name);
            competitions.SetCell(4, r, rows[r].level);
        }
    }
    void TearDown() override
    {
        // Program() outlives the fixture object, so the name and the key, which the lock test
        // sets, are emptied before the next test can see them.
        Program().TeamSeasonName.clear();
        Program().TeamSeasonAccessKey.clear();
    }

    // The set-up window of a new analysis (from the start menu) or of the
    // open analysis's editing.
    std::unique_ptr<TFormConfig> Open(bool newAnalysis)
    {
        // Both values are set before the window is built: 0 and 1 for a new analysis, 3 and 0 for
        // editing the open one.
        Program().ConfigMode = newAnalysis ? 0 : 3;
        Program().IsNewAnalysis = newAnalysis ? 1 : 0;
        auto w = std::make_unique<TFormConfig>(Form2);
        w->show();
        w->activateWindow();
        // An EXPECT, since the fatal ASSERT macros return without a value and cannot be used in a
        // function that returns the window. The window must be active, or the focus changes the
        // tests rely on would not arrive.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // A new analysis goes through the start menu's button before its first page is there;
        // editing skips that step.
        if (newAnalysis)
            w->BtnMenuNuevoLumo->click();
        QCoreApplication::processEvents();
        return w;
    }

    // Chooses an item as a user would, by exact text. A text that is not in the list fails the
    // check and leaves this helper, but the calling test goes on.
    static void Pick(QComboBox *combo, const QString &text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
        // Qt sends activated for a user's choice and not for setCurrentIndex, so it is sent by
        // hand; otherwise handlers tied to that signal would never run.
        emit combo->activated(i);
    }

    // Moves the focus and lets pending events run, so that what the left field does on losing
    // focus is done before the next check.
    static void Focus(QWidget *w)
    {
        w->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }

    // Fills the page as a user would: both teams picked, score and date typed.
    void FillMatch(TFormConfig *w, const QString &score, const QString &date)
    {
        // Each label click opens the field behind it, so the click must come before the pick or
        // the keys meant for that field.
        w->Label_EquipoLocalClick();
        Pick(w->FCB_ConfigELocal, "Alba");
        w->Label_EquipoVisitanteClick(); // leaves the home combo
        Pick(w->FCB_ConfigEVisitante, "Cruz");
        w->Label_MarcadorArchivoClick();
        // Selecting first makes the typed score replace what the box holds instead of adding to
        // it.
        w->Edit_Marcador->selectAll();
        QTest::keyClicks(w->Edit_Marcador, score);
        w->Label_FechaClick();
        QTest::keyClicks(w->EditFechaComp, date);
        // Nothing follows the date, so the focus is moved away by hand; leaving the date field is
        // what closes it and finishes its text.
        Focus(w->Memo_Observaciones_Compet);
    }

    // Members are built in this order and destroyed in reverse, so the folder is there before the
    // program starts and is removed after the program has ended.
    TempProgramFolder home;
    Started app;
    QString season, matches;
};

// Types a text key by key, accented letters too.
void Type(QWidget *w, const QString &text)
{
    // Qt's key codes for Latin-1 letters equal the code of the capital, so "ñ" (U+00F1) is sent as
    // key U+00D1 with the text "ñ". Giving both avoids QTest::keyClicks, which maps plain ASCII
    // characters to keys.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

QString StepCaption(int step)
{
    // The closing 5 is the fixed number of pages. Step 2 gives text 2110, two spaces, "2", two
    // spaces, text 2111, one space and "5".
    return QString("%1  %2  %3 5").arg(LangText[2110]).arg(step).arg(LangText[2111]);
}
} // namespace

// Walks pages 1, 2, a refused 3 and back to 1, checking at each stop that the page number, the
// step caption and the Back button agree.
TEST_F(MatchData, NextNeedsTheFileNameAndCreatesTheMatchFolder)
{
    ScriptedMessages boxes;
    auto w = Open(true);
    EXPECT_EQ(w->Panel_PasoN->text(), StepCaption(1));
    EXPECT_FALSE(w->BtnAnterior->isEnabled());

    // No name yet: the box, no page change, no folder.
    w->BtnSiguiente->click();
    // Fatal, because the next line reads the first entry and would run past an empty list.
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_TRUE(boxes.asked[0].text.startsWith(LangText[1108])) << "and then names what is missing";
    EXPECT_EQ(w->WizardPage, 1);
    // The whole match folder is still missing, so the refused click left nothing on disk.
    EXPECT_FALSE(QFileInfo::exists(matches));

    FillMatch(w.get(), "2-1", "03/04/2011");
    // The day-first date is turned round to year-month-day: "03/04/2011" becomes "2011-04-03".
    // Home team, score in round brackets and visitor follow.
    const QString name = "[2011-04-03] [Alba] (2-1) [Cruz].lumos";
    EXPECT_EQ(w->EditNombreArchivo->text(), name);
    EXPECT_EQ(w->Panel2_ArchivoLumo->text(), name);
    EXPECT_EQ(w->Label_MarcadorArchivo->text(), "2-1");
    EXPECT_EQ(w->Label_Fecha->text(), "03/04/2011");

    w->BtnSiguiente->click();
    // The match's folder takes the file name without its ".lumos" ending.
    EXPECT_TRUE(QFileInfo(matches + "[2011-04-03] [Alba] (2-1) [Cruz]").isDir());
    EXPECT_EQ(w->WizardPage, 2);
    EXPECT_EQ(w->Panel_PasoN->text(), StepCaption(2));
    EXPECT_TRUE(w->BtnAnterior->isEnabled());
    EXPECT_TRUE(w->PanelConfig_Video->isVisible());
    EXPECT_FALSE(w->PanelConfig_Info->isVisible());
    // The score box belongs to page 1 and must not stay open over the video page.
    EXPECT_TRUE(w->Edit_Marcador->isHidden());

    // Page 3 without a video: the warning, then the video page again with
    // its file dialog (cancelled here).
    boxes.asked.clear();
    {
        // No answer is queued, which stands for a cancelled dialog. The inner block ends the
        // script before the later steps.
        ScriptedDialogs dialogs;
        w->BtnSiguiente->click();
        ASSERT_EQ(dialogs.asked.size(), 1);
        EXPECT_EQ(dialogs.asked[0].title, LangText[2014]);
    }
    ASSERT_GE(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[1034]);
    EXPECT_EQ(boxes.asked[0].title, LangText[1014]);
    // The refused step ends on page 2, not 3, and the caption below has to follow it back.
    EXPECT_EQ(w->WizardPage, 2);
    EXPECT_EQ(w->Panel_PasoN->text(), StepCaption(2));

    w->BtnAnterior->click();
    EXPECT_EQ(w->WizardPage, 1);
    EXPECT_EQ(w->Panel_PasoN->text(), StepCaption(1));
    EXPECT_FALSE(w->BtnAnterior->isEnabled());
    EXPECT_TRUE(w->PanelConfig_Info->isVisible());
}

TEST_F(MatchData, HeadersStepsAndButtonsOfBothModes)
{
    // Page headers carry a number and a colon, unlike the step panel's "n of 5" style caption, so
    // they are put together separately here.
    const QString step1 = LangText[2110] + " 1: ", step5 = LangText[2110] + " 5: ";
    {
        // Each mode has its own block, so the first window is destroyed before the second one is
        // opened in the other mode.
        auto w = Open(true);
        w->BtnConfig_InfoClick();
        EXPECT_EQ(w->FlatPanelConfig_Actual->text(), step1 + LangText[2120]);
        w->BtnConfig_VariablesClick();
        EXPECT_EQ(w->FlatPanelConfig_Actual->text(), step5 + LangText[2128]);
        EXPECT_EQ(w->Panel_PasoN->text(), StepCaption(5));
        // The last step shows Finish in place of Next.
        EXPECT_LT(w->Panel_PasoN->children().indexOf(w->BtnSiguiente),
                  w->Panel_PasoN->children().indexOf(w->BtnFinalizar));
        w->BtnAnterior->click();
        EXPECT_EQ(w->WizardPage, 4);
        // Among siblings, a later child is drawn over an earlier one, so the order of the two
        // buttons tells which is on top. Going back from page 5 to 4 must turn that order round.
        EXPECT_GT(w->Panel_PasoN->children().indexOf(w->BtnSiguiente),
                  w->Panel_PasoN->children().indexOf(w->BtnFinalizar));
        // The bar's buttons side by side one pixel apart, their twins over them.
        const QToolButton *bar[] = {w->BtnConfig_InfoBN, w->BtnConfig_VideoBN, w->BtnConfig_TiemposBN,
                                    w->BtnConfig_EquiposBN, w->BtnConfig_VariablesBN};
        const QToolButton *twins[] = {w->BtnConfig_Info, w->BtnConfig_Video, w->BtnConfig_Tiempos,
                                      w->BtnConfig_Equipos, w->BtnConfig_Variables};
        EXPECT_EQ(bar[0]->x(), 2);
        // QRect::right() is the last pixel inside, x + width - 1. A button at x 2 and 100 wide
        // ends at 101, so the next starts at 103 and pixel 102 stays free.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(twins[i]->geometry(), bar[i]->geometry()) << i;
            if (i > 0)
                EXPECT_EQ(bar[i]->x(), bar[i - 1]->geometry().right() + 2) << i;
        }
        // The two bounds leave a band of six pixels for the last button's right edge: a bar 500
        // wide accepts 492 to 497.
        EXPECT_LE(bar[4]->geometry().right(), w->Panel_BarraBotones->width() - 3);
        EXPECT_GE(bar[4]->geometry().right(), w->Panel_BarraBotones->width() - 8) << "the bar is filled";
    }
    {
        // Editing the open analysis: page 1 unnumbered, page 5 numbered, no
        // step panel, Accept on.
        auto w = Open(false);
        w->BtnConfig_InfoClick();
        EXPECT_EQ(w->FlatPanelConfig_Actual->text(), LangText[2120]);
        EXPECT_FALSE(w->Panel_PasoN->isVisible());
        EXPECT_TRUE(w->BitBtnAceptarS->isEnabled());
        w->BtnConfig_VariablesClick();
        EXPECT_EQ(w->FlatPanelConfig_Actual->text(), step5 + LangText[2128]);
    }
}

// Follows one file name through a name clash, a half-typed date, a separator chosen as a team and
// a text too wide for its panel.
TEST_F(MatchData, FileNameRules)
{
    auto w = Open(true);
    // A taken record moves the name on to "_001".
    const QString stem = "[2011-04-03] [Alba] (2-1) [Cruz]";
    ASSERT_TRUE(QDir().mkpath(matches + stem));
    // An empty file is enough, since the clash is about the record existing. It has to be on disk
    // before FillMatch makes the window build the name.
    QFile record(matches + stem + "/" + stem + ".lumos");
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.close();
    FillMatch(w.get(), "2-1", "03/04/2011");
    EXPECT_EQ(w->EditNombreArchivo->text(), stem + "_001.lumos");

    // A short date builds nothing until leaving the field rewrites it; the
    // match row takes the date.
    w->Label_FechaClick();
    w->EditFechaComp->selectAll();
    // Typed over the selected old date, "1/2/2010" has eight characters instead of ten, so the
    // name is emptied and the panel shows text 9000 until the field is left.
    QTest::keyClicks(w->EditFechaComp, "1/2/2010");
    EXPECT_EQ(w->EditNombreArchivo->text(), "");
    EXPECT_EQ(w->Panel2_ArchivoLumo->text(), LangText[9000]);
    Focus(w->Memo_Observaciones_Compet);
    EXPECT_EQ(w->EditFechaComp->text(), "01/02/2010");
    EXPECT_EQ(w->Label_Fecha->text(), "01/02/2010");
    EXPECT_TRUE(w->EditFechaComp->isHidden());
    EXPECT_FALSE(w->Panel_CalendarFecha->isVisible());
    const TextTable &open = Form_Datos->HG_ListaMultiPartidos;
    // CurrentRow can be below zero when no row is current, so qMax falls back to row 0.
    EXPECT_EQ(open.Cell(4, qMax(0, open.CurrentRow())), "01/02/2010");
    // The suffix is gone as well: no record exists for the new date, so the plain name is free
    // again.
    EXPECT_EQ(w->EditNombreArchivo->text(), "[2010-02-01] [Alba] (2-1) [Cruz].lumos");

    // A separator line picks the first item (the own team).
    w->Label_EquipoVisitanteClick();
    Pick(w->FCB_ConfigEVisitante, "------------------");
    // Item 0 is the own team, so home and visitor are both "Alba" here; this step is about the
    // index, not about a valid match.
    EXPECT_EQ(w->FCB_ConfigEVisitante->currentIndex(), 0);
    EXPECT_EQ(w->Label_EquipoVisitante->text(), "Alba");

    // A name wider than its panel is cut with the whole name as hint.
    EXPECT_TRUE(w->EditNombreArchivo->toolTip().isEmpty());
    // Sixty letters are put straight into the label, which the name is built from, to make a text
    // wider than the panel. The name label then keeps 5 pixels at each side, hence the panel's
    // width less 10.
    w->Label_EquipoLocal->setText(QString(60, 'A'));
    w->BuildAnalysisFileName();
    const int panel = w->EditNombreArchivo->parentWidget()->width();
    EXPECT_EQ(w->EditNombreArchivo->geometry().left(), 5);
    EXPECT_EQ(w->EditNombreArchivo->width(), panel - 10);
    EXPECT_EQ(w->EditNombreArchivo->toolTip(), w->EditNombreArchivo->text());
}

// Every part of the name is changed behind the window's back and the name rebuilt by a direct
// call, so that the editing mode alone can be what keeps the old text.
TEST_F(MatchData, EditingNeverRenamesTheFile)
{
    auto w = Open(false);
    w->EditNombreArchivo->setText("[2011-04-03] [Alba] (2-1) [Cruz].lumos");
    w->Label_EquipoLocal->setText("Duna");
    w->Edit_Marcador->setPlainText("5-0");
    w->EditFechaComp->setText("04/04/2011");
    w->BuildAnalysisFileName();
    EXPECT_EQ(w->EditNombreArchivo->text(), "[2011-04-03] [Alba] (2-1) [Cruz].lumos");
    // Score and date stay closed; the competition and the place still open.
    w->Label_MarcadorArchivoClick();
    w->Label_FechaClick();
    EXPECT_TRUE(w->Edit_Marcador->isHidden());
    EXPECT_TRUE(w->EditFechaComp->isHidden());
    // The place opens in the same mode, which shows that the two clicks above were refused for
    // their own fields and not because the page is locked.
    w->Label_LugarClick();
    EXPECT_FALSE(w->EditLugarComp->isHidden());
}

// Typed, a refused key goes; pasted, what holds a separator of the match's
// record is refused whole (the box keeps what it showed), while what only
// misses a box's own shape loses those characters either way.
TEST_F(MatchData, FieldsRefuseTypedOrPastedWhatTheRecordCannotHold)
{
    // Leaving the home box with a new name asks to create the team: no.
    ScriptedMessages boxes(QMessageBox::Cancel);
    auto w = Open(true);
    // Each click opens one field and leaves the one before, so all side effects of leaving, the
    // question about a new team among them, are over before the cases run.
    w->Label_EquipoLocalClick();
    w->Label_CompeticionClick();
    w->Label_MarcadorArchivoClick();
    w->Label_FechaClick();
    const auto lineOf = [](QComboBox *c) { return c->lineEdit(); };
    // Each row gives the input, the text left after typing and the text left after pasting. Typed,
    // "2 : 1;-0$" keeps only digits and hyphen, "21-0", and the date "03-04/2011;$" loses its
    // hyphen. Observations keep "#" where the place drops it. Both refuse the whole paste, and as
    // the field was just cleared, the result is empty.
    const struct {
        QWidget *field;
        const char *name;
        QString typed, kept, pasted;
    } cases[] = {
        {lineOf(w->FCB_ConfigELocal), "home", "Real; Ñu-1 #$%&/()\"!*ç^:¡?¿.", "Real Ñu-1 ", "Real Ñu-1 "},
        {lineOf(w->EditCompeticion), "competition", "Copa $Sur;", "Copa Sur", "Copa Sur"},
        {w->Edit_Marcador, "score", "2 : 1;-0$", "21-0", "21-0"},
        {w->EditFechaComp, "date", "03-04/2011;$", "0304/2011", "0304/2011"},
        {w->Memo_Observaciones_Compet, "observations", "Buen; partido $1#", "Buen partido 1#", ""},
        {w->EditLugarComp, "place", "Campo; #1$", "Campo 1", ""},
    };
    // The fields are of two widget classes, so reading and clearing go through a checked cast
    // first. The second cast is unchecked: a new row must hold a QLineEdit or a QPlainTextEdit.
    const auto textOf = [](QWidget *field) {
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            return edit->text();
        return static_cast<QPlainTextEdit *>(field)->toPlainText();
    };
    const auto clear = [](QWidget *field) {
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->clear();
        else
            static_cast<QPlainTextEdit *>(field)->clear();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaving a field can hide it, and a hidden widget takes no keyboard focus, so each one is
        // shown again before use.
        c.field->show();
        Focus(c.field);
        clear(c.field);
        Type(c.field, c.typed);
        EXPECT_EQ(textOf(c.field), c.kept) << "typed";
        clear(c.field);
        QApplication::clipboard()->setText(c.typed);
        // A real paste shortcut runs the widget's own paste path, which setText would bypass.
        QTest::keySequence(c.field, QKeySequence::Paste);
        EXPECT_EQ(textOf(c.field), c.pasted) << "pasted";
    }

    // While the home combo holds a selected text, the competition takes no
    // key (the keys reach a combo, which hands them to its line).
    w->FCB_ConfigELocal->show();
    // The selection is made in code and not by focus, so the refusal below depends on the selected
    // text itself. Once it is deselected, the same keys arrive.
    w->FCB_ConfigELocal->lineEdit()->setText("Alba");
    w->FCB_ConfigELocal->lineEdit()->selectAll();
    QLineEdit *competition = lineOf(w->EditCompeticion);
    competition->clear();
    QTest::keyClicks(w->EditCompeticion, "Liga");
    EXPECT_EQ(competition->text(), "");
    w->FCB_ConfigELocal->lineEdit()->deselect();
    QTest::keyClicks(w->EditCompeticion, "Liga");
    EXPECT_EQ(competition->text(), "Liga");
    // The score ignores Enter and Down: it stays one line.
    w->Edit_Marcador->setPlainText("1-1");
    QTest::keyClick(w->Edit_Marcador, Qt::Key_Return);
    QTest::keyClick(w->Edit_Marcador, Qt::Key_Down);
    // An accepted Enter would split the text into a second block and make the count 2.
    EXPECT_EQ(w->Edit_Marcador->document()->blockCount(), 1);
}

// Uses three kinds of name, one with logo and level 4, one with level 2 and no logo, and one not
// in the table, to separate what is redrawn from what is left alone.
TEST_F(MatchData, CompetitionShowsItsLogoAndTheFlagsByLevel)
{
    auto w = Open(true);
    const QString logo = home.Path() + "copa.png";
    QImage picture(8, 8, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before it is saved.
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(logo));
    // Row 1 is "Copa Europa" and column 3 its logo; the file exists before the window is asked to
    // show it.
    Form_Datos->HG_Competiciones.SetCell(3, 1, logo);

    w->Label_CompeticionClick();
    EXPECT_EQ(w->EditCompeticion->currentText(), "") << "entering empties the text";
    EXPECT_EQ(w->EditCompeticion->count(), 3);
    Pick(w->EditCompeticion, "Copa Europa");
    EXPECT_EQ(w->Label_Competicion->text(), "Copa Europa");
    // The table's current row follows the pick, so code that reads the current row gets the chosen
    // competition.
    EXPECT_EQ(Form_Datos->HG_Competiciones.CurrentRow(), 1);
    EXPECT_FALSE(w->Image_Bandera_EA->isHidden());
    EXPECT_FALSE(w->Image_Bandera_EB->isHidden());
    EXPECT_FALSE(w->Image_IconCompetic->pixmap().isNull());
    Pick(w->EditCompeticion, "Liga");
    EXPECT_TRUE(w->Image_Bandera_EA->isHidden());
    EXPECT_TRUE(w->Image_Bandera_EB->isHidden());
    EXPECT_TRUE(w->Image_IconCompetic->pixmap().isNull()) << "no logo file";
    // An unknown name leaves logo and flags as they were.
    Pick(w->EditCompeticion, "Copa Europa");
    w->EditCompeticion->lineEdit()->clear();
    QTest::keyClicks(w->EditCompeticion->lineEdit(), "Otra");
    EXPECT_EQ(w->Label_Competicion->text(), "Otra");
    EXPECT_FALSE(w->Image_Bandera_EA->isHidden());
    EXPECT_FALSE(w->Image_IconCompetic->pixmap().isNull());

    // Leaving it empty keeps the combo shown; with a text it closes.
    w->EditCompeticion->lineEdit()->clear();
    // With nothing typed the combo has to stay open; after "Liga" is picked, the same move of
    // focus hides it.
    Focus(w->Memo_Observaciones_Compet);
    EXPECT_FALSE(w->EditCompeticion->isHidden());
    w->Label_CompeticionClick();
    Pick(w->EditCompeticion, "Liga");
    Focus(w->Memo_Observaciones_Compet);
    EXPECT_TRUE(w->EditCompeticion->isHidden());
    EXPECT_EQ(w->Label_Competicion->text(), "Liga");
}

// Covers a logo from outside, one already in place and one that cannot be copied, and checks after
// each that column 3 names a usable file.
TEST_F(MatchData, ChosenLogoIsCopiedIntoTheTeamSeason)
{
    auto w = Open(true);
    const QString outside = home.Path() + "pictures/";
    ASSERT_TRUE(QDir().mkpath(outside));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(outside + "liga.png"));
    ASSERT_TRUE(picture.save(outside + "copa.png"));
    w->Label_CompeticionClick();
    Pick(w->EditCompeticion, "Liga");
    {
        // The answer is queued before the handler runs, as the dialog is asked for inside that
        // call.
        ScriptedDialogs dialogs;
        dialogs.answers = {ScriptedDialogs::File(outside + "liga.png")};
        w->Image_IconCompeticMouseDown();
        ASSERT_EQ(dialogs.asked.size(), 1);
    }
    EXPECT_TRUE(QFileInfo::exists(season + "liga.png"));
    // The table stores the copy's full path, not the path that was chosen, so the logo no longer
    // depends on the outside folder.
    EXPECT_EQ(Form_Datos->HG_Competiciones.Cell(3, 0), season + "liga.png");
    EXPECT_FALSE(w->Image_IconCompetic->pixmap().isNull());

    // Chosen from the team-season folder itself: used where it lies.
    {
        ScriptedDialogs dialogs;
        dialogs.answers = {ScriptedDialogs::File(season + "liga.png")};
        w->Image_IconCompeticMouseDown();
    }
    // Source and target are the same file here. Comparing the bytes with the outside picture shows
    // that choosing it neither emptied nor changed it.
    EXPECT_EQ(ReadAll(season + "liga.png"), ReadAll(outside + "liga.png"));
    EXPECT_EQ(Form_Datos->HG_Competiciones.Cell(3, 0), season + "liga.png");

    // A copy that cannot be written: the box and the log line, the logo
    // column unchanged.
    ASSERT_TRUE(QDir().mkpath(season + "copa.png"));
    // Created only now, so that it counts the boxes of the failing copy alone. A folder named
    // "copa.png" already lies in the copy's place.
    ScriptedMessages boxes;
    {
        ScriptedDialogs dialogs;
        dialogs.answers = {ScriptedDialogs::File(outside + "copa.png")};
        w->Image_IconCompeticMouseDown();
    }
    ASSERT_EQ(boxes.asked.size(), 1);
    // A folder in the copy's place: it says the copy was not made, and why,
    // as a warning.
    EXPECT_EQ(boxes.asked[0].text, LangText[9962] + "\n" + LangText[9990].arg(LangText[9987]));
    EXPECT_EQ(boxes.asked[0].title, LangText[1014]);
    EXPECT_EQ(boxes.asked[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(QString::fromUtf8(ReadAll(ErrorLogPath())).contains("Exception: ICOC8322 "));
    // Still the earlier logo: the column is to change after a successful copy and not before.
    EXPECT_EQ(Form_Datos->HG_Competiciones.Cell(3, 0), season + "liga.png");
}

// A logo chosen here is in the team-season's file at once: read again from
// disk, as after a restart, the competition still has it.
TEST_F(MatchData, AChosenLogoIsKeptInTheTeamSeasonFile)
{
    // A second team-season is used, because this test needs a real file that can be loaded, saved
    // and read back.
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, "Atletico Sur", "2026-2027");
    ASSERT_TRUE(QDir().mkpath(place.Folder()));
    TeamSeasonText text;
    text.Lines = SmallTeamSeasonText(Program().DataRoot);
    ASSERT_TRUE(SaveTeamSeasonFile(text, place.FilePath()));
    // Loaded before the window opens. "Copa" comes from this file: Pick looks for the exact text,
    // so the fixture's "Copa Europa" would not match.
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, "Atletico Sur", "2026-2027"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(home.Path() + "copa.png"));
    auto w = Open(true);
    w->Label_CompeticionClick();
    Pick(w->EditCompeticion, "Copa");
    {
        ScriptedDialogs dialogs;
        dialogs.answers = {ScriptedDialogs::File(home.Path() + "copa.png")};
        w->Image_IconCompeticMouseDown();
        ASSERT_EQ(dialogs.asked.size(), 1);
    }
    TeamSeasonText saved;
    ASSERT_TRUE(ReadTeamSeasonFile(place.FilePath(), &saved));
    // A marker that no logo has, so a failure tells a missing "Copa" record apart from a record
    // with an empty logo field.
    QString logo = "(none)";
    // Sections count from 0 between semicolons, so 1 is the name and 3 the logo. In
    // "0;Copa;x;copa.png" they give "Copa" and "copa.png". The file keeps the bare name without a
    // folder.
    for (const QString &record : saved.Records(TeamTags::COMPETIC))
        if (record.section(u';', 1, 1) == "Copa")
            logo = record.section(u';', 3, 3);
    EXPECT_EQ(logo, "copa.png");
    // The tables are emptied first, otherwise the logo still in memory could make the reload seem
    // to work.
    Form_Datos->ClearTablesForSignIn();
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, "Atletico Sur", "2026-2027"));
    const TextTable &competitions = Form_Datos->HG_Competiciones;
    const int copa = competitions.FindRow(1, "Copa");
    ASSERT_GE(copa, 0);
    EXPECT_EQ(QFileInfo(competitions.Cell(3, copa)).fileName(), "copa.png");
}

TEST_F(MatchData, LockTogglesItsHints)
{
    // Set before Open, because the window is expected to show the lock button when the team-season
    // has a key.
    Program().TeamSeasonAccessKey = "$pbkdf2-sha256$1$c2FsdA$aGFzaA";
    auto w = Open(true);
    ASSERT_FALSE(w->Btn_LockArchivo->isHidden());
    EXPECT_EQ(w->Btn_LockArchivo->toolTip(), LangText[2161]);
    w->Btn_LockArchivo->click();
    // The button keeps its state in the "Tag" property, 0 or 1, and the hint has to change with it
    // in both directions.
    EXPECT_EQ(w->Btn_LockArchivo->property("Tag").toInt(), 1);
    EXPECT_EQ(w->Btn_LockArchivo->toolTip(), LangText[2160]);
    w->Btn_LockArchivo->click();
    EXPECT_EQ(w->Btn_LockArchivo->property("Tag").toInt(), 0);
    EXPECT_EQ(w->Btn_LockArchivo->toolTip(), LangText[2161]);
}

TEST_F(MatchData, CollapsingTheFileBlockMovesTheBlocksUp)
{
    auto w = Open(true);
    QWidget *page = w->PanelConfig_Info;
    // Free pixels between a block's lower edge and the page's: a page 600 high with a block at y
    // 400 and 190 high gives 10.
    const auto bottomGap = [page](QWidget *b) { return page->height() - b->y() - b->height(); };
    // The block is opened explicitly first, so that the positions noted next are those of the open
    // state, whatever the window started with.
    w->Btn_MostrarArchivoLumoClick();
    const int teamTop = w->Panel_EquipoLocal->y(), memoHeight = w->Memo_Observaciones_Compet->height();
    // Open, the block reaches below the author panel by the same margin that panel has at its
    // left.
    EXPECT_EQ(w->Panel_ArchivoLumo->height(),
              w->Panel_Autor->y() + w->Panel_Autor->height() + w->Panel_Autor->x());
    w->Btn_OcultarArchivoLumoClick();
    EXPECT_EQ(w->Panel_ArchivoLumo->height(), w->Panel2_ArchivoLumo->height());
    // The pixels the team row went up. The notes box must grow by exactly this much, so that the
    // page stays filled to the bottom margin checked below.
    const int moved = teamTop - w->Panel_EquipoLocal->y();
    EXPECT_GT(moved, 0);
    for (QWidget *b : {static_cast<QWidget *>(w->Panel_Marcador), static_cast<QWidget *>(w->Panel_EquipoVisitante)})
        EXPECT_EQ(b->y(), w->Panel_EquipoLocal->y());
    EXPECT_EQ(w->Panel_Competicion->y(), w->Panel_EquipoLocal->y() + w->Panel_EquipoLocal->height() + 8);
    EXPECT_EQ(w->Panel_Fecha->y(), w->Panel_Competicion->y());
    EXPECT_EQ(w->Memo_Observaciones_Compet->height(), memoHeight + moved);
    EXPECT_EQ(bottomGap(w->Panel_Observaciones), w->Panel_Observaciones->x());
    EXPECT_TRUE(w->Btn_MostrarArchivoLumo->isVisible());
    EXPECT_FALSE(w->Btn_OcultarArchivoLumo->isVisible());
}

// Calls the date field's enter handler again after each change, since that is where the calendar
// is placed and given its day.
TEST_F(MatchData, CalendarOpensOnTheTypedDateAndWritesTheChosenDay)
{
    auto w = Open(true);
    w->Label_FechaClick();
    ASSERT_TRUE(w->Panel_CalendarFecha->isVisible());
    EXPECT_EQ(w->CalendarFecha_Lumo->selectedDate(), QDate::currentDate()) << "no date typed";
    // Never over the place beside the date, which is filled next: under the
    // date block when there is room, else above it; with the file block open
    // (the date block lower) and closed.
    for (const bool fileBlockOpen : {true, false}) {
        if (fileBlockOpen)
            w->Btn_MostrarArchivoLumoClick();
        else
            w->Btn_OcultarArchivoLumoClick();
        w->EditFechaCompEnter();
        // The blocks lie inside nested panels, so mapTo brings both into the window's coordinates,
        // in which the calendar's rectangle is compared.
        const QRect block(w->Panel_Fecha->mapTo(w.get(), QPoint()), w->Panel_Fecha->size());
        const QRect place(w->Panel_Lugar->mapTo(w.get(), QPoint()), w->Panel_Lugar->size());
        const QRect calendar = w->Panel_CalendarFecha->geometry();
        EXPECT_FALSE(calendar.intersects(place)) << "file block open: " << fileBlockOpen;
        EXPECT_TRUE(w->rect().contains(calendar)) << "file block open: " << fileBlockOpen;
        // bottom() is the last pixel inside, so +1 +5 leaves five free rows: a block ending at 139
        // puts the calendar at 145. The second half is the same gap with the calendar above.
        EXPECT_TRUE(calendar.y() == block.bottom() + 1 + 5 || calendar.bottom() + 1 + 5 == block.y())
            << "file block open: " << fileBlockOpen;
    }

    QTest::keyClicks(w->EditFechaComp, "10/11/2012");
    w->EditFechaCompEnter();
    // The text is read day first: "10/11/2012" is 10 November.
    EXPECT_EQ(w->CalendarFecha_Lumo->selectedDate(), QDate(2012, 11, 10));
    w->EditFechaComp->setText("01/01/1900");
    w->EditFechaCompEnter();
    EXPECT_EQ(w->CalendarFecha_Lumo->selectedDate(), QDate::currentDate()) << "not after 15/01/1900";

    // Selecting a day in code does not send activated, so the signal is sent as well, as a click
    // on the day would.
    w->CalendarFecha_Lumo->setSelectedDate(QDate(2013, 5, 6));
    emit w->CalendarFecha_Lumo->activated(QDate(2013, 5, 6));
    EXPECT_EQ(w->EditFechaComp->text(), "06/05/2013");
    EXPECT_EQ(w->Label_Fecha->text(), "06/05/2013");
    EXPECT_FALSE(w->Panel_CalendarFecha->isVisible());
}

TEST_F(MatchData, PageBarAndVideoPropertiesShowTheirWholeCaptionsInEveryLanguage)
{
    // What a caption needs beside what its control has: none may be cut.
    const auto cut = [](QWidget *root) {
        // Gathers the captions themselves, so that a failure prints which texts are too wide.
        QStringList out;
        for (QWidget *c : root->findChildren<QWidget *>()) {
            // Asked relative to the root, so children hidden on purpose are skipped while the
            // root's own visibility plays no part.
            if (!c->isVisibleTo(root))
                continue;
            QString text;
            // Labels that wrap are left out, as they can take more lines instead of more width.
            if (auto *l = qobject_cast<QLabel *>(c); l && !l->wordWrap())
                text = l->text();
            else if (auto *b = qobject_cast<QToolButton *>(c))
                text = b->text();
            // A caption counts as cut when its control wants more width than it has: a hint of 84
            // in 80 pixels is listed, 80 in 80 is not.
            if (!text.isEmpty() && c->sizeHint().width() > c->width())
                out << text;
        }
        return out;
    };
    for (int language : {kSpanish, kEnglish, kPortuguese}) {
        SCOPED_TRACE(language);
        // The language is loaded before the window is built, and each round opens a new window, so
        // no caption is left over from the round before.
        Form2->LoadLanguage(language);
        auto w = Open(true);
        QToolButton *twins[] = {w->BtnConfig_Info, w->BtnConfig_Video, w->BtnConfig_Tiempos, w->BtnConfig_Equipos,
                                w->BtnConfig_Variables};
        for (int page = 1; page <= 5; ++page) {
            // Each page's button is made the current one in turn, because the bar may have room
            // for one state and not for another.
            w->SetPageBarButton(page);
            EXPECT_EQ(cut(w->Panel_BarraBotones), QStringList()) << page;
            EXPECT_TRUE(w->Panel_BarraBotones->rect().contains(twins[page - 1]->geometry())) << page;
        }
        w->BtnConfig_VideoClick();
        EXPECT_EQ(cut(w->PanelPropiedadesVideo), QStringList());
        EXPECT_EQ(cut(w->PanelAjustesImagen), QStringList());
        // The values keep room beside the captions, inside the panel.
        const QRect values = w->LabelFrameRate->geometry();
        EXPECT_GE(values.width(), 70);
        EXPECT_LE(values.right(), w->PanelPropiedadesVideo->width() - 8);
    }
    // Back to Spanish, since the language is kept outside the window and would otherwise carry on
    // past this test.
    Form2->LoadLanguage(kSpanish);
}

TEST_F(MatchData, WizardCaptionsAndHintsFollowTheChosenLanguage)
{
    const struct {
        const char *what;
        // A function and not a stored text, because each language has its own window and the
        // caption must be read after that window exists.
        std::function<QString(TFormConfig *)> shown;
        int text;
    } cases[] = {
        {"hide-video hint", [](TFormConfig *w) { return w->Btn_VerVideo_SI->toolTip(); }, 9773},
        {"show-video hint", [](TFormConfig *w) { return w->Btn_VerVideo_NO->toolTip(); }, 9774},
        {"period start", [](TFormConfig *w) { return w->Btn_INI_RefTemp->text(); }, 9776},
        {"period end", [](TFormConfig *w) { return w->Btn_FIN_RefTemp->text(); }, 9777},
        {"period start hint", [](TFormConfig *w) { return w->Btn_INI_RefTemp->toolTip(); }, 9778},
        {"period end hint", [](TFormConfig *w) { return w->Btn_FIN_RefTemp->toolTip(); }, 9779},
        {"team colour hint", [](TFormConfig *w) { return w->PanelColor_EquipoAB->toolTip(); }, 9780},
        {"player edit hint", [](TFormConfig *w) { return w->Btn_EditJug->toolTip(); }, 9789},
        {"loading caption", [](TFormConfig *w) { return w->Panel_Cargando->text(); }, 9771},
        {"new playlist", [](TFormConfig *w) { return w->Label_NuevoPlaylist->text(); }, 9783},
        {"load playlist", [](TFormConfig *w) { return w->Label_CargarPL_01->text(); }, 9785},
        {"template hint", [](TFormConfig *w) { return w->SG_CargarPL_01->toolTip(); }, 9784},
        {"match caption", [](TFormConfig *w) {
             // This label is reached by its object name, so renaming the object makes findChild
             // return null here.
             return w->findChild<QLabel *>(QStringLiteral("Panel2_CargarLumo_Match"))->text(); }, 9046},
        {"list move-up hint", [](TFormConfig *w) { return w->BtnSubirPLista->toolTip(); }, 8700},
        {"list clear hint", [](TFormConfig *w) { return w->BtnBorrarTodosPLista->toolTip(); }, 8703},
        {"multimedia report", [](TFormConfig *w) { return w->Btn_TipoMULTIMEDIA->text(); }, 8406},
        {"opponent report hint", [](TFormConfig *w) { return w->Btn_Informe_Rival2->toolTip(); }, 8410},
        {"add opponent hint", [](TFormConfig *w) { return w->Btn_MasEquipo->toolTip(); }, 8414},
    };
    // The Spanish texts serve as the measure of what an untranslated caption would look like.
    LangTextArray spanish;
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), spanish);
    for (int language : {kEnglish, kPortuguese}) {
        LangTextArray table;
        ApplyLanguageTable(BuiltInLanguageTable(language), table);
        Form2->LoadLanguage(language);
        auto w = Open(true);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", language " + std::to_string(language));
            // If a translation equalled the Spanish text, a caption that never changed would pass
            // the next check, so such a case is stopped here.
            ASSERT_NE(table[c.text], spanish[c.text]);
            EXPECT_EQ(c.shown(w.get()), table[c.text]);
        }
    }
    Form2->LoadLanguage(kSpanish);
}
