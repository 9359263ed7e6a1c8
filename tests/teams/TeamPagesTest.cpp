// The teams dialog's pages that edit a team-season's contents: the fixture
// page's captions, the own team's values, the rival teams and the
// competition types.
#include "TeamsFixture.h"
#include "EncipheredFixtures.h"
#include "TestSupport.h"

#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "formats/DataFiles.h"
#include "platform/ClickLabel.h"
#include "platform/ExternalOpen.h"
#include "platform/FileDialogs.h"
#include "platform/RichTree.h"
#include "reports/UnitInformes.h"
#include "shell/Calend.h"
#include "setup/UnitConfig.h"
#include "teams/RivalTeams.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"
#include "widgets/PictureControls.h"
#include "shell/CalendSeason.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QLabel>
#include <QImage>
#include <QTemporaryDir>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

namespace {
// Drives the real teams dialog over a sample team-season in a temporary program folder and checks
// what its widgets show, what the tables in memory hold and what reaches the files. The tests that
// open the dialog build the temporary folder, then the started program, then call
// openSampleSeason, and set Program().SujetosMode before building a TFormSujetos, because the mode
// picks the page. Data goes from the file through Form_Datos into the dialog, and back to the file
// at BitBtnAceptarSClick, after which savedSeason reads the disk again. Program(), Form_Datos and
// Form2 are shared by the tests, so each sets the mode, day and tables it depends on.
// ScriptedMessages and ScriptedDialogs answer in the user's place and keep what was asked, which
// is how questions, and their absence, are checked.
const QString kTeam = QStringLiteral("Atletico Sur");
const QString kSeason = QStringLiteral("2026-2027");

// The sample team-season on disk and open.
TeamSeasonPlace openSampleSeason()
{
    // The path hangs from Program().DataRoot, so this may run only once the temporary folder and
    // the started program exist. A second call writes the sample over the same file again, which a
    // loop can use to begin afresh.
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason);
    QDir().mkpath(place.Folder());
    TeamSeasonText text;
    text.Lines = SmallTeamSeasonText(Program().DataRoot);
    // EXPECT and not ASSERT: gtest's fatal checks return with no value, so they do not compile in
    // a function that returns one. A failure here is reported, and the test goes on.
    EXPECT_TRUE(SaveTeamSeasonFile(text, place.FilePath()));
    // The 1 is the own team's number; the tests below read that team's cells in HG_Equipos at row
    // 1.
    EXPECT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    return place;
}

// Reads the file from disk into a new text rather than looking at the tables in memory, so a value
// found here proves that the accept wrote it.
TeamSeasonText savedSeason(const TeamSeasonPlace &place)
{
    TeamSeasonText saved;
    EXPECT_TRUE(ReadTeamSeasonFile(place.FilePath(), &saved));
    return saved;
}

// Moves the focus to `target` in the active dialog, so that the field left
// runs its leaving rules.
void focusTo(QWidget *target)
{
    // Qt moves the focus at once only in an active window, so callers first wait for the dialog
    // with qWaitForWindowActive. The events are then processed so that work queued by the leaving
    // field is done before the test looks at the result.
    target->setFocus();
    QCoreApplication::processEvents();
}

// The addresses the program asked the desktop to open, while it lives.
struct OpenedAddresses {
    // The responder holds this object's address, so the object must stay where it was built; a
    // copy would still collect into the first one. The destructor takes the responder away before
    // `urls` is destroyed.
    OpenedAddresses()
    {
        SetExternalOpenResponder([this](const QUrl &url) {
            urls << url.toString();
            return true;
        });
    }
    ~OpenedAddresses() { SetExternalOpenResponder({}); }
    QStringList urls;
};

bool insideDialog(const QWidget *w)
{
    // geometry() is given in the parent's coordinates, so it is compared with the parent's size
    // placed at the origin. The widget needs a parent, and it is the direct parent that counts:
    // for a button in a panel, the panel and not the whole dialog.
    return QRect(QPoint(), w->parentWidget()->size()).contains(w->geometry());
}
} // namespace

TEST(TeamWebAddress, OnlyKnownPrefixesOpen)
{
    const struct { const char *typed, *opened; } cases[] = {
        {"www.club.org", "http://www.club.org"},
        {"http://club.org", "http://club.org"},
        {"https://club.org/a", "https://club.org/a"},
        {"club.org", ""},
        {"ftp://club.org", ""},
        {"WWW.club.org", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TeamWebAddressUrl(QString::fromUtf8(c.typed)).toString(), QString::fromUtf8(c.opened)) << c.typed;
}

TEST(FixturePage, ValuesShowAsCaptionsAndPanelsOpenTheirBoxes)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const TeamSeasonPlace place = openSampleSeason();
    // The day reaches the fixture page through this tool tip, so it has to be set before the
    // dialog is built. The sample season holds a fixture on 12/09/2026.
    Form2->Panel_Titulo_Temp->setToolTip("12/09/2026");
    Program().SujetosMode = 0;
    TFormSujetos d(Form2);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));

    // The day's fixture as captions, the boxes holding it hidden.
    EXPECT_EQ(d.Label_TipoCompetic->text(), "Liga");
    EXPECT_EQ(d.LabelMiniPanel_EquipoLocal->text(), kTeam);
    EXPECT_EQ(d.LabelMiniPanel_EquipoVisitante->text(), "Rival Norte");
    EXPECT_EQ(d.LabelMiniPanel_Resultado->text(), "2-1");
    // isHidden() tells whether the box itself was hidden, whereas isVisible() would also be false
    // merely because a parent is not shown. The casts give the list one element type, as the boxes
    // are of different classes.
    for (QWidget *box : {static_cast<QWidget *>(d.FCB_Equipo), static_cast<QWidget *>(d.FCB_ELocal),
                         static_cast<QWidget *>(d.FCB_EVisitante), static_cast<QWidget *>(d.Edit_Resultado)})
        EXPECT_TRUE(box->isHidden()) << box->objectName().toStdString();

    // A click on the caption opens its box with the value; leaving settles it again.
    QTest::mouseClick(d.LabelMiniPanel_EquipoVisitante, Qt::LeftButton);
    ASSERT_TRUE(d.FCB_EVisitante->isVisible());
    EXPECT_EQ(d.FCB_EVisitante->currentText(), "Rival Norte");
    // Typed in lower case on purpose: when the box is left, the name is looked up in the list and
    // the caption takes the list's "Rival Norte".
    d.FCB_EVisitante->setCurrentText("rival norte");
    focusTo(d.MemoGrupoSujetos);
    EXPECT_TRUE(d.FCB_EVisitante->isHidden());
    EXPECT_EQ(d.LabelMiniPanel_EquipoVisitante->text(), "Rival Norte") << "the list's spelling";

    // An emptied result leaves its box shown and the caption empty.
    QTest::mousePress(d.MiniPanel_Resultado, Qt::LeftButton, {}, QPoint(3, d.MiniPanel_Resultado->height() - 3));
    ASSERT_TRUE(d.Edit_Resultado->isVisible());
    EXPECT_EQ(d.Edit_Resultado->text(), "2-1");
    // Blanks alone count as empty: the result is trimmed, so three spaces must not be saved as a
    // result.
    d.Edit_Resultado->setText("   ");
    focusTo(d.MemoGrupoSujetos);
    EXPECT_TRUE(d.Edit_Resultado->isVisible());
    EXPECT_TRUE(d.LabelMiniPanel_Resultado->text().isEmpty());

    // The accept reads the boxes, shown or not.
    d.BitBtnAceptarSClick();
    const TeamSeasonText saved = savedSeason(place);
    // The sixth field, which held "2-1", is now empty, so two semicolons meet after "Rival
    // Norte;". The opponent comes from a box that is hidden by now, and the note between the
    // dollar signs keeps its "#", the sign that also begins a section line.
    EXPECT_EQ(saved.Records(TeamTags::CALEND).value(0), "12/09/2026;0;Liga;Atletico Sur;Rival Norte;;0;0;$nota # con almohadilla$;");
}

TEST(OwnTeamPage, EditedValuesReachTheHeaderAtTheAccept)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const TeamSeasonPlace place = openSampleSeason();
    ScriptedDialogs dialogs;
    ScriptedMessages boxes;
    Program().SujetosMode = 2;
    TFormSujetos d(Form2);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // Mode 2 opens on a choice between the own team and its rivals; this click goes on to the own
    // team's page.
    d.Btn_EquipoPropioClick();

    // The stored values shown.
    EXPECT_EQ(d.Label_NCorto->text(), "ATS");
    EXPECT_TRUE(d.Edit_NCorto->isHidden());
    EXPECT_EQ(d.Label_Pais->text(), "ESP");
    EXPECT_EQ(d.Label_Edit_URL->text(), "https://example.org");
    EXPECT_EQ(d.Memo_CampoJuego->toPlainText(), "Estadio Sur");
    // The swatch keeps its colour as text in a property, so the stored spelling "clRed" can be
    // compared without converting it to a colour.
    EXPECT_EQ(d.Equipo_Color1->property("ColorText").toString(), "clRed");

    // Colours: a chosen one, and a cancelled one that still writes the swatch's colour.
    const QColor blue(0x11, 0x22, 0x99);
    // One answer for two colour questions: the first takes the blue, and the second, for colour 3,
    // finds none left and counts as cancelled.
    dialogs.answers = {ScriptedDialogs::Colour(blue)};
    d.Equipo_ColorClick(1);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].color, TextToQColor(QStringLiteral("clRed")));
    // The modified mark and the third colour are emptied first, so that finding them filled
    // afterwards can only come from the cancelled choice.
    d.HG_Equipos.SetCell(TableStore::TeamModified, 1, QString());
    d.HG_Equipos.SetCell(TableStore::TeamColor3, 1, QString());
    d.Equipo_ColorClick(3);
    EXPECT_EQ(d.HG_Equipos.Cell(TableStore::TeamColor3, 1), QColorToText(Qt::black));
    EXPECT_EQ(d.HG_Equipos.Cell(TableStore::TeamModified, 1), "SI");

    // Country: a flag chosen; the empty node clears what shows but not the column.
    d.Image_BanderaPaisClick();
    ASSERT_TRUE(d.Panel_ElegirIconoEquipo->isVisible());
    EXPECT_TRUE(insideDialog(d.Panel_ElegirIconoEquipo));
    ASSERT_GE(d.TreeView_Banderas->topLevelItemCount(), 20);
    EXPECT_TRUE(d.TreeView_Banderas->currentItem()->text(0).startsWith("ESP")) << "preselected by the caption";
    // An entry well away from the first, which is the empty one chosen further down. The table
    // gets the entry's whole text, while the caption shows its first three letters in upper case.
    QTreeWidgetItem *chosen = d.TreeView_Banderas->topLevelItem(5);
    d.TreeView_Banderas->setCurrentItem(chosen);
    QTest::keyClick(d.TreeView_Banderas, Qt::Key_Return);
    const QString country = chosen->text(0);
    EXPECT_FALSE(d.Panel_ElegirIconoEquipo->isVisible());
    EXPECT_EQ(d.HG_Equipos.Cell(TableStore::TeamCountry, 1), country);
    EXPECT_EQ(d.Label_Pais->text(), country.left(3).toUpper());
    d.Image_BanderaPaisClick();
    d.TreeView_Banderas->setCurrentItem(d.TreeView_Banderas->topLevelItem(0));
    d.TreeView_BanderasChoose();
    EXPECT_TRUE(d.Label_Pais->text().isEmpty());
    EXPECT_TRUE(d.Panel_ElegirIconoEquipo->isVisible());
    // The column keeps the earlier country although the caption is empty, and the accept saves the
    // column: the PAIS header at the end must still be this entry.
    EXPECT_EQ(d.HG_Equipos.Cell(TableStore::TeamCountry, 1), country);
    // A player's nationality picked in the same tree is no team country.
    d.Panel_ElegirIconoEquipo->setProperty("Tag", 2);
    // Entry 9 is picked while the tree serves a player. That it did not become the team's country
    // shows only at the end, where the saved PAIS must still be entry 5's text.
    d.TreeView_Banderas->setCurrentItem(d.TreeView_Banderas->topLevelItem(9));
    d.TreeView_BanderasChoose();
    focusTo(d.Memo_CampoJuego);
    EXPECT_FALSE(d.Panel_ElegirIconoEquipo->isVisible()) << "leaving the tree hides it";

    // Short name: emptied keeps its editor; typed in upper case.
    QTest::mouseClick(d.Label_NCorto, Qt::LeftButton);
    ASSERT_TRUE(d.Edit_NCorto->isVisible());
    // Emptying the short name is accepted and stored as empty. The editor stays open because an
    // empty caption would leave nothing to click on.
    d.Edit_NCorto->clear();
    focusTo(d.Memo_CampoJuego);
    EXPECT_TRUE(d.Edit_NCorto->isVisible());
    EXPECT_TRUE(d.HG_Equipos.Cell(TableStore::TeamShortName, 1).isEmpty());
    d.Edit_NCorto->setFocus();
    // Sent as real key strokes so that the box's typing rules apply: the four letters "rsux" come
    // out as "RSU", in upper case and cut after the third.
    QTest::keyClicks(d.Edit_NCorto, "rsux");
    focusTo(d.Memo_CampoJuego);
    EXPECT_EQ(d.Label_NCorto->text(), "RSU");
    EXPECT_TRUE(d.Edit_NCorto->isHidden());

    // Web address: stored as typed; with no known prefix the button opens
    // nothing and says so.
    d.WebAddressClick();
    ASSERT_TRUE(d.Edit_URL->isVisible());
    d.Edit_URL->clear();
    // Typed key by key, so a filter that drops brackets while typing would show here.
    QTest::keyClicks(d.Edit_URL, "club(sur).example");
    focusTo(d.Memo_CampoJuego);
    EXPECT_EQ(d.Label_Edit_URL->text(), "club(sur).example") << "an address keeps its brackets";
    EXPECT_TRUE(d.Edit_URL->isHidden());
    OpenedAddresses opened;
    d.Btn_Selec_LinkClick();
    EXPECT_TRUE(opened.urls.isEmpty());
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[9904]);
    // The recorded messages are dropped so that the check after the accept covers only what is
    // asked from here on.
    boxes.asked.clear();
    d.WebAddressClick();
    d.Edit_URL->setText("www.sur.example");
    focusTo(d.Memo_CampoJuego);
    d.Btn_Selec_LinkClick();
    EXPECT_EQ(opened.urls, QStringList{"http://www.sur.example"});
    d.WebAddressClick();
    // Left without a prefix before the accept: such an address cannot be opened from the button,
    // but it must be saved unchanged and without a message.
    d.Edit_URL->setText("clubsur.example");
    focusTo(d.Memo_CampoJuego);

    // A line break is stored as a dollar sign between the opening and closing ones, so two lines
    // become "$Campo$nuevo$" and the value stays on one line of the file.
    d.Memo_CampoJuego->setPlainText("Campo\nnuevo");
    d.MemoGrupoSujetos->setPlainText("Obs");
    d.BitBtnAceptarSClick();
    EXPECT_TRUE(boxes.asked.isEmpty());
    const TeamSeasonText saved = savedSeason(place);
    EXPECT_EQ(saved.Header(TeamTags::CR1), QColorToText(blue));
    // Colour 2 was not touched on the page, yet the accept writes its header too.
    EXPECT_EQ(saved.Header(TeamTags::CR2), "$00FFFFFF");
    EXPECT_EQ(saved.Header(TeamTags::CR3), QColorToText(Qt::black));
    EXPECT_EQ(saved.Header(TeamTags::PAIS), country);
    EXPECT_EQ(saved.Header(TeamTags::COR), "RSU");
    EXPECT_EQ(saved.Header(TeamTags::WEB), "clubsur.example");
    EXPECT_EQ(saved.Header(TeamTags::OBS), "$Obs$");
    EXPECT_EQ(saved.Header(TeamTags::CAM), "$Campo$nuevo$");
    // The accept updates the table in memory as well as the file, so other windows see the new
    // short name without loading the season again.
    EXPECT_EQ(Form_Datos->HG_Equipos.Cell(TableStore::TeamShortName, 1), "RSU");
}

namespace {
// Gives the names in the order shown. Only top-level entries are read, which is enough because the
// lists of rivals and competition types are flat.
QStringList entries(const QTreeWidget *tree)
{
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    return names;
}

// Does what the end of typing does: the open editor is closed first, then the new text makes the
// dialog run its naming rules. It works on the current entry, so the caller must have just added
// or chosen it. The ASSERT inside leaves only this helper; the test itself goes on.
void nameNewEntry(TFormSujetos &d, const QString &name)
{
    QTreeWidgetItem *entry = d.TreeView_Competic->currentItem();
    ASSERT_TRUE(entry);
    d.TreeView_Competic->closePersistentEditor(entry, 0);
    entry->setText(0, name);
}
} // namespace

TEST(RivalPage, RivalsListedReadAddedNamedAndWritten)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const TeamSeasonPlace place = openSampleSeason();
    // A rival with a file, the own team's folder and a name no folder may have.
    QDir().mkpath(place.RivalFolder("Rival Norte"));
    // The list of rivals is built from folders. These two must be left out of it, so "Rival Norte"
    // has to be the only entry further down.
    QDir().mkpath(place.RivalsFolder() + kTeam);
    QDir().mkpath(place.RivalsFolder() + "Raro:Nombre");
    Form_Datos->ClearTablesForSignIn();
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    ASSERT_TRUE(Form_Datos->LoadRivalTeamFile("Rival Norte"));
    const int norte = Form_Datos->HG_Equipos.FindRow(TableStore::TeamName, "Rival Norte");
    // The rival's file is made by the program's own save: the row is filled, then
    // SaveModifiedRivalTeams writes it and returns 1, the number of files written.
    Form_Datos->HG_Equipos.SetCell(TableStore::TeamShortName, norte, "RNO");
    Form_Datos->HG_Equipos.SetCell(TableStore::TeamWeb, norte, "www.norte.org");
    ASSERT_EQ(Form_Datos->SaveModifiedRivalTeams(), 1);
    // Emptied and loaded again so that "RNO" can come only from the rival's file and not from the
    // row just filled.
    Form_Datos->ClearTablesForSignIn();
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    ScriptedMessages boxes;
    ScriptedDialogs dialogs;

    Program().SujetosMode = 3;
    TFormSujetos d(Form2);
    d.show();
    d.Btn_EquiposRivalesClick();
    EXPECT_EQ(entries(d.TreeView_Competic), QStringList{"Rival Norte"});
    EXPECT_TRUE(d.MiniPanel2_Rivales->isVisible());
    EXPECT_EQ(d.MiniPanel2_Rivales->text(), LangText[9085]) << "the list has its title";
    // The first show reads the file; the second shows the row as it is.
    const int row = d.HG_Equipos.CurrentRow();
    EXPECT_EQ(d.HG_Equipos.Cell(TableStore::TeamLoaded, row), "SI");
    EXPECT_EQ(d.Label_NCorto->text(), "RNO");
    EXPECT_EQ(d.Label_Edit_URL->text(), "www.norte.org");
    // "NOR" exists only in the table. Were the file read again at the second show, the caption
    // would fall back to "RNO" and unsaved edits would be lost with it.
    d.HG_Equipos.SetCell(TableStore::TeamShortName, row, "NOR");
    d.HG_EquiposClick();
    EXPECT_EQ(d.Label_NCorto->text(), "NOR");

    // A new rival: refused names leave one "Nuevo Equipo" and make nothing.
    d.Btn_MasCompeticClick();
    ASSERT_EQ(d.TreeView_Competic->currentItem()->text(0), LangText[302]);
    // Each entry carries its table row in ItemDataRole. The row is kept here to check later that
    // naming the rival fills this same row and does not take another.
    const int fresh = d.TreeView_Competic->currentItem()->data(0, ItemDataRole).toInt();
    EXPECT_EQ(d.HG_Equipos.FindRow(TableStore::TeamName, LangText[302], 1), -1) << "filed under no rival's name";
    // A name of 252 characters would make a folder, but not its file "name.tdb".
    const QString tooLong(252, u'L');
    // Two kinds of refusal: 1109 heads the message for a name already in use, 1014 the one for a
    // name that the files cannot hold.
    const struct { QString name; int title; } refused[] = {
        {"Rival Norte", 1109}, {"..", 1014}, {"a/b", 1014}, {tooLong, 1014}, {"x;y", 1014}};
    for (const auto &r : refused) {
        boxes.asked.clear();
        // A refusal puts "Nuevo Equipo" back on the same entry and leaves it current, so the next
        // round can name it again without adding another.
        nameNewEntry(d, r.name);
        ASSERT_EQ(boxes.asked.size(), 1) << r.name.left(20).toStdString();
        EXPECT_EQ(boxes.asked[0].title, LangText[r.title]) << r.name.left(20).toStdString();
        EXPECT_EQ(entries(d.TreeView_Competic).count(LangText[302]), 1) << r.name.left(20).toStdString();
        EXPECT_EQ(d.HG_Equipos.FindRow(TableStore::TeamName, LangText[302], 1), -1) << "filed under no rival's name";
        if (r.name == tooLong)
            EXPECT_EQ(boxes.asked[0].text, LangText[9514].arg(tooLong) + "\n" + LangText[9515]) << "the reason is given";
    }
    // `boxes` still holds the message of the last round, so "x;y" must stay the last of the
    // refused names.
    EXPECT_TRUE(boxes.asked[0].text.contains(";")) << "the message names the characters";
    EXPECT_FALSE(QFileInfo::exists(place.RivalsFolder() + "x;y"));
    EXPECT_FALSE(QFileInfo::exists(place.RivalFolder(tooLong)));
    // Refused names do not count as a change, so there is still nothing to save; the first
    // accepted name enables the button.
    EXPECT_FALSE(d.Btn_GuardarCambiosEquipos->isEnabled());
    boxes.asked.clear();
    nameNewEntry(d, "Rival Este");
    EXPECT_TRUE(boxes.asked.isEmpty());
    EXPECT_TRUE(d.Btn_GuardarCambiosEquipos->isEnabled());
    // The folder is made as soon as the name is accepted, before "Aceptar". The list is sorted, so
    // the newcomer stands ahead of "Rival Norte".
    EXPECT_TRUE(QFileInfo(place.RivalFolder("Rival Este")).isDir());
    EXPECT_EQ(entries(d.TreeView_Competic), (QStringList{"Rival Este", "Rival Norte"}));
    EXPECT_EQ(d.HG_Equipos.Cell(TableStore::TeamName, fresh), "Rival Este");

    // Its squad's fields show their captions and a date whole.
    d.Btn_Menu_Plantilla2Click();
    d.Panel_Nacimiento->setText("01/01/2000");
    // A label narrower than its size hint cuts its text, so each must be at least as wide as what
    // it now shows.
    for (const QLabel *field : {d.Panel_Nacimiento, d.Panel_Talla, d.Panel_Peso})
        EXPECT_GE(field->width(), field->sizeHint().width()) << field->text().toStdString();
    d.Btn_Menu_Equipo2->click();

    // Its values (the flag list at the page's right edge), then the accept writes its file.
    d.Image_BanderaPaisClick();
    ASSERT_TRUE(d.Panel_ElegirIconoEquipo->isVisible());
    // QRect::right() is the last column inside the rectangle, so width() - 6 leaves 5 free columns
    // to the dialog's edge.
    EXPECT_EQ(d.Panel_ElegirIconoEquipo->geometry().right(), d.width() - 6);
    EXPECT_TRUE(insideDialog(d.Panel_ElegirIconoEquipo));
    d.Panel_ElegirIconoEquipo->hide();
    const QColor green(0x10, 0x80, 0x20);
    dialogs.answers = {ScriptedDialogs::Colour(green)};
    d.Equipo_ColorClick(2);
    d.MiniPanel_NCortoClick();
    d.Edit_NCorto->setText("EST");
    // The leaving rule is called directly because this test does not wait for an active window,
    // and without one a focus change cannot be relied on.
    d.Edit_NCortoExit();
    // A file that cannot be written is named to the user, and the rival's
    // changes wait for the next save.
    const QString file = place.RivalFilePath("Rival Este");
    // A folder standing at the file's own path makes the write fail on any system, whatever rights
    // the user running the tests has.
    ASSERT_TRUE(QDir().mkpath(file));
    boxes.asked.clear();
    d.BitBtnAceptarSClick();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text,
              LangText[8722] + "\n" + QDir::toNativeSeparators(file) + ": " + LangText[9987] + "\n" + LangText[8723]);
    ASSERT_TRUE(QDir(file).removeRecursively());
    // A return of 1 shows that the failed save kept the rival marked as modified. Had the mark
    // been cleared, this save would find nothing to write and the edits would be gone.
    EXPECT_EQ(Form_Datos->SaveModifiedRivalTeams(), 1);
    // New tables, separate from the program's, so the values can come only from the file. The
    // rival's name and number are put in row 2 beforehand, and the values are looked for in that
    // row.
    TextTable teams(15, 500), players(15, 1);
    QStringList buffer;
    teams.SetCell(TableStore::TeamRef, 2, "2");
    teams.SetCell(TableStore::TeamName, 2, "Rival Este");
    ASSERT_TRUE(LoadRivalTeamFile("Rival Este", teams, players, buffer, place));
    EXPECT_EQ(teams.Cell(TableStore::TeamColor2, 2), QColorToText(green));
    EXPECT_EQ(teams.Cell(TableStore::TeamShortName, 2), "EST");
}

// Names that differ only in letter case name one rival, whichever way the
// name is given: the teams dialog refuses it as a kept rival's name, and
// the fixture page, the set-up wizard and the crests picked in the reports
// window and on the desk take the kept rival's; no way makes a second folder.
TEST(RivalPage, ANameInOtherLettersIsTheKeptRivals)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const TeamSeasonPlace place = openSampleSeason();
    ASSERT_TRUE(QDir().mkpath(place.RivalFolder("Rival Norte")));
    // The rival's folder was made after the season was opened, so the tables are emptied and
    // loaded again to take it in.
    Form_Datos->ClearTablesForSignIn();
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(home.File("escudo.png")));
    // A day on which the sample season has no fixture, so the opponent box does not already hold a
    // name.
    Form2->Panel_Titulo_Temp->setToolTip("20/09/2026");

    // Each way gives the name typed and tells the name it kept ("" refused).
    const struct {
        const char *way;
        // std::function lets lambdas with different captures share one table: some need `home` for
        // the picture's path, others capture nothing.
        std::function<QString(const QString &)> name;
        bool refused;
    } kWays[] = {
        {"the rival page names a new rival",
         [](const QString &typed) {
             Program().SujetosMode = 3;
             TFormSujetos d(Form2);
             d.show();
             d.Btn_EquiposRivalesClick();
             d.Btn_MasCompeticClick();
             nameNewEntry(d, typed);
             // An entry still called "Nuevo Equipo" means that the name was refused and is
             // reported as empty. If it is gone, the typed name is returned and the caller's check
             // fails.
             return d.TreeView_Competic->findItems(LangText[302], Qt::MatchExactly).size() == 1 ? QString()
                                                                                                : typed;
         },
         true},
        {"the fixture page's crest takes a typed opponent",
         [&](const QString &typed) {
             Program().SujetosMode = 0;
             TFormSujetos d(Form2);
             d.show();
             ScriptedDialogs dialogs;
             dialogs.answers = {ScriptedDialogs::File(home.File("escudo.png"))};
             d.FCB_EVisitante->setCurrentText(typed);
             d.FixtureCrestPress(false);
             return d.LabelMiniPanel_EquipoVisitante->text();
         },
         false},
        {"the fixture page's opponent box is left",
         [](const QString &typed) {
             Program().SujetosMode = 0;
             TFormSujetos d(Form2);
             d.show();
             d.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
             // The box has to hold the focus first; otherwise moving to the result would not be a
             // leaving of this box and its rule would not run.
             d.FCB_EVisitante->setFocus(Qt::MouseFocusReason);
             d.FCB_EVisitante->setCurrentText(typed);
             focusTo(d.Edit_Resultado);
             return d.FCB_EVisitante->currentText();
         },
         false},
        {"the set-up wizard's home team is typed",
         [](const QString &typed) {
             Program().ConfigMode = 0;
             Program().IsNewAnalysis = 1;
             TFormConfig w(Form2);
             w.show();
             w.BtnMenuNuevoLumo->click();
             w.BtnConfig_EquiposClick();
             w.Label_EquipoLocalClick();
             w.FCB_ConfigELocal->setEditText(typed);
             w.CommitTeamName(1);
             return w.Label_EquipoLocal->text();
         },
         false},
        {"the reports window's crest is picked for a club",
         [&](const QString &typed) {
             ScriptedDialogs dialogs;
             dialogs.answers = {ScriptedDialogs::File(home.File("escudo.png"))};
             TForm_Informe1 *w = Form_Informe1;
             w->Label_EqpoVisit->setText(typed);
             w->Image_EqpoVisitMouseDown();
             // The club is read from the folder the crest was copied to: ".../Rival
             // Norte/escudo.png" gives "Rival Norte". A folder made for the typed spelling would
             // show up here.
             return QFileInfo(w->Image_EqpoVisit->property("Hint").toString()).dir().dirName();
         },
         false},
        {"the desk's quick information picks a team's crest",
         [&](const QString &typed) {
             ScriptedDialogs dialogs;
             dialogs.answers = {ScriptedDialogs::File(home.File("escudo.png"))};
             SeasonCalendarDesk *desk = Form2->SeasonCalendar();
             desk->Panel_InfoRap_Visit->setText(typed);
             // Emptied so that a crest path left by the previous name cannot pass for the result
             // of this one.
             desk->Imge_EscudoEB->setToolTip(QString());
             desk->TeamCrestMouseDown(false);
             return QFileInfo(desk->Imge_EscudoEB->toolTip()).dir().dirName();
         },
         false},
    };
    // The reports window and the desk must exist before their rows of the table run; those lambdas
    // fetch Form_Informe1 and the calendar desk only when they are called.
    Form2->EnsureReportsDesk();
    Form2->ShowDesk();
    for (const auto &w : kWays)
        for (const QString typed : {"RIVAL NORTE", "rival norte"}) {
            SCOPED_TRACE(std::string(w.way) + ": " + typed.toStdString());
            // With Ok as the answer, a question whether to make a new rival would be agreed to, so
            // a mistake would show twice: as a message and as a second folder.
            ScriptedMessages boxes(QMessageBox::Ok);
            const QString kept = w.name(typed);
            if (w.refused) {
                EXPECT_EQ(kept, QString());
                ASSERT_EQ(boxes.asked.size(), 1);
                EXPECT_EQ(boxes.asked[0].title, LangText[1109]);
            } else {
                EXPECT_EQ(kept, "Rival Norte");
                EXPECT_TRUE(boxes.asked.isEmpty()) << "no question to make the rival";
            }
            EXPECT_EQ(QDir(place.RivalsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                      QStringList{"Rival Norte"});
            // FindRow tells letter case apart, so a negative result means that no row was added
            // under the typed spelling next to the kept "Rival Norte".
            EXPECT_LT(Form_Datos->HG_Equipos.FindRow(TableStore::TeamName, typed), 0);
        }
}

// A rival whose file is cut short, emptied or garbled: chosen, the page
// names the file and why it cannot be read; nothing of the rival takes an
// edit, the accept writes nothing over the file, and a change made to it
// elsewhere is said not to be saved.
TEST(RivalPage, AnUnreadableRivalSaysSoAndTakesNoEdit)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const TeamSeasonPlace place = openSampleSeason();
    const QString file = place.RivalFilePath("Rival Norte");
    QDir().mkpath(place.RivalFolder("Rival Norte"));
    // This rival has a folder but no file. That is no damage: it serves below as the rival that
    // can be edited.
    QDir().mkpath(place.RivalFolder("Rival Sur"));
    ASSERT_TRUE(WriteEnciphered(file, SmallRivalText("NOR", {"Uno;1;;;;;;;;;;;;;;"})));
    // The bytes of a well-formed file are kept so that the first damage is exactly its first half,
    // and not just any broken text.
    const QByteArray whole = ReadAll(file);
    const struct { const char *what; QByteArray bytes; } damages[] = {
        {"cut short", whole.left(whole.size() / 2)}, {"emptied", QByteArray()}, {"garbled", "%%% no es un archivo"}};
    for (const auto &damage : damages) {
        SCOPED_TRACE(damage.what);
        {
            // Opening for writing empties the file, so nothing of the previous damage remains. The
            // block ends before the dialog is built because QFile writes out what it still holds
            // when it closes.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(damage.bytes);
        }
        // Forgets the previous round's rows. Otherwise a rival already marked as loaded might not
        // be read again, and this damage would go unseen.
        Form_Datos->ClearTablesForSignIn();
        ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
        ScriptedMessages boxes;
        Program().SujetosMode = 3;
        TFormSujetos d(Form2);
        d.show();
        d.Btn_EquiposRivalesClick();
        ASSERT_EQ(d.TreeView_Competic->currentItem()->text(0), "Rival Norte");
        // Opening the rivals page chooses its first entry, so the message comes without a click.
        // The count rises in steps from here: 1 now, 2 when chosen again, 3 at the save below.
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_TRUE(boxes.asked[0].text.contains(QDir::toNativeSeparators(file))) << boxes.asked[0].text.toStdString();
        EXPECT_TRUE(boxes.asked[0].text.endsWith(LangText[9951].arg("\"Rival Norte\""))) << boxes.asked[0].text.toStdString();
        // Disabling the containers is enough, since Qt disables a widget's children with it; the
        // way to the squad is closed too.
        for (QWidget *values : {static_cast<QWidget *>(d.MiniPanel_TempColor), static_cast<QWidget *>(d.MiniPanel_NCorto),
                                static_cast<QWidget *>(d.PanelObservaciones), static_cast<QWidget *>(d.Btn_Menu_Plantilla2)})
            EXPECT_FALSE(values->isEnabled()) << values->objectName().toStdString();
        // A rival that reads takes edits again.
        d.TreeView_Competic->setCurrentItem(d.TreeView_Competic->topLevelItem(1));
        EXPECT_TRUE(d.MiniPanel_TempColor->isEnabled());
        EXPECT_TRUE(d.Btn_Menu_Plantilla2->isEnabled());
        d.TreeView_Competic->setCurrentItem(d.TreeView_Competic->topLevelItem(0));
        EXPECT_EQ(boxes.asked.size(), 2) << "said again when chosen again";
        d.BitBtnAceptarSClick();
        EXPECT_EQ(boxes.asked.size(), 2) << "nothing else to say";
        // Compared byte for byte with the damaged content: even a well-formed file written here
        // would destroy whatever could still be recovered from the old one.
        EXPECT_EQ(ReadAll(file), damage.bytes) << "the file is kept";

        // Changed by another window all the same: said not to be saved.
        TextTable &teams = Form_Datos->HG_Equipos;
        const int row = teams.FindRow(TableStore::TeamName, "Rival Norte");
        ASSERT_GE(row, 2);
        teams.SetCell(TableStore::TeamShortName, row, "RNO");
        // The mark is set by hand, as the page itself takes no edit of this rival. It makes the
        // save consider the row, which must then refuse and say so instead of writing what little
        // was read.
        teams.SetCell(TableStore::TeamModified, row, "SI");
        Form_Datos->SaveModifiedRivalTeams();
        ASSERT_EQ(boxes.asked.size(), 3);
        EXPECT_TRUE(boxes.asked[2].text.endsWith(LangText[9955].arg("\"Rival Norte\""))) << boxes.asked[2].text.toStdString();
        EXPECT_EQ(ReadAll(file), damage.bytes);
    }
}

// After a refused name, "Nuevo Equipo" is named again by a double click on
// it, as by a slow second click; its name keeps to what the files hold.
TEST(RivalPage, ADoubleClickOpensTheNewEntryAgainAfterARefusedName)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const TeamSeasonPlace place = openSampleSeason();
    QDir().mkpath(place.RivalFolder("Rival Norte"));
    Program().SujetosMode = 3;
    TFormSujetos d(Form2);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.Btn_EquiposRivalesClick();
    d.Btn_MasCompeticClick();
    // Looks up the open name editor each time and keeps no pointer, because the tree makes a new
    // line edit for each naming and destroys it afterwards. It gives null when the focus is
    // anywhere outside the tree.
    const auto editor = [&d] {
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return line && d.TreeView_Competic->isAncestorOf(line) ? line : nullptr;
    };
    QLineEdit *name = editor();
    ASSERT_TRUE(name) << "the new rival's name is open for typing";
    ScriptedMessages boxes;
    name->selectAll();
    QTest::keyClicks(name, "Rival Norte");
    QTest::keyClick(name, Qt::Key_Return);
    // The refusal comes after the key stroke has been handled, not within it, so the test waits up
    // to two seconds instead of checking at once.
    ASSERT_EVENTUALLY(!boxes.asked.isEmpty(), 2000);
    QTreeWidgetItem *entry = d.TreeView_Competic->currentItem();
    ASSERT_EQ(entry->text(0), LangText[302]);
    // The old editor must be gone before the double click; otherwise the next wait would be met by
    // it and prove nothing.
    ASSERT_EVENTUALLY(!editor(), 2000);
    // As the pointer gives it: pressed, released, pressed again and released.
    QWidget *list = d.TreeView_Competic->viewport();
    // Sent to the window and not to the tree, so that Qt itself finds the widget under the
    // pointer. The entry's rectangle is in the viewport's coordinates and has to be mapped to the
    // dialog's.
    QTest::mouseDClick(d.windowHandle(), Qt::LeftButton, {},
                       list->mapTo(&d, d.TreeView_Competic->visualItemRect(entry).center()));
    ASSERT_EVENTUALLY(editor() != nullptr, 2000);
    boxes.asked.clear();
    editor()->selectAll();
    const QString before = editor()->text();
    // The text breaks two rules at once: it holds letters the files cannot store and the separator
    // ";". The paste changes nothing in the box, and the one message gives a line to each rule.
    QApplication::clipboard()->setText(QString::fromUtf8("Kasımpaşa;"));
    editor()->paste();
    EXPECT_EQ(editor()->text(), before) << "refused whole";
    ASSERT_EVENTUALLY(boxes.asked.size() == 1, 2000);
    EXPECT_EQ(boxes.asked[0].text,
              LangText[9953].arg(QString::fromUtf8("ı ş")) + u'\n' + LangText[9956].arg(QStringLiteral(";")));
    QApplication::clipboard()->setText(QString::fromUtf8("Kasimpasa"));
    editor()->selectAll();
    editor()->paste();
    EXPECT_EQ(editor()->text(), "Kasimpasa");
}

TEST(RivalPage, FullTeamsTableGrowsForANewRival)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    openSampleSeason();
    Program().SujetosMode = 3;
    TFormSujetos d(Form2);
    d.Btn_EquiposRivalesClick();
    const int rows = d.HG_Equipos.RowCount();
    // Filling the rows from 1 to the last leaves no free one. Rows count from 0, so the added
    // row's index equals the old row count: with 500 rows the last is 499 and the new rival gets
    // 500.
    for (int r = 1; r < rows; ++r) {
        d.HG_Equipos.SetCell(TableStore::TeamRef, r, QString::number(r));
        d.HG_Equipos.SetCell(TableStore::TeamName, r, "Equipo " + QString::number(r));
    }
    d.Btn_MasCompeticClick();
    EXPECT_EQ(d.HG_Equipos.RowCount(), rows + 1);
    EXPECT_EQ(d.TreeView_Competic->currentItem()->data(0, ItemDataRole).toInt(), rows);
    EXPECT_EQ(d.HG_Equipos.Cell(TableStore::TeamRef, rows), QString::number(rows));
}

TEST(RivalPage, ShortNameCoversTheCountryUnlessACompetitionIsInternational)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    openSampleSeason();
    const int copa = Form_Datos->HG_Competiciones.FindRow(1, "Copa");
    ASSERT_GE(copa, 0);
    // Column 4 holds a type's level, and "4" is the international one. The dialog is built anew in
    // each round, so its layout is worked out with the level just set.
    for (const char *level : {"4", "2"}) {
        Form_Datos->HG_Competiciones.SetCell(4, copa, level);
        Program().SujetosMode = 3;
        TFormSujetos d(Form2);
        d.show();
        d.Btn_EquiposRivalesClick();
        const bool international = QByteArray(level) == "4";
        const QRect country = d.MiniPanel_Pais->geometry(), shortName = d.MiniPanel_NCorto->geometry();
        EXPECT_FALSE(d.MiniPanel_TempColor->geometry().intersects(shortName)) << level;
        if (international) {
            EXPECT_FALSE(shortName.intersects(country));
            EXPECT_FALSE(d.MiniPanel_TempColor->geometry().intersects(country));
        } else {
            EXPECT_EQ(d.MiniPanel_TempColor->width(), d.Panel_CampoJuego->width() / 2);
            EXPECT_TRUE(shortName.contains(country));
            // Geometry alone does not tell which of two overlapping panels is on top. childAt
            // gives the deepest widget at that point, which may be a child of the short name's
            // panel, so both cases are accepted.
            QWidget *front = d.PanelDatosRegistro->childAt(country.center());
            EXPECT_TRUE(front == d.MiniPanel_NCorto || d.MiniPanel_NCorto->isAncestorOf(front));
        }
    }
}

TEST(FixturePage, TypedOpponentBecomesARivalThroughItsCrest)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const TeamSeasonPlace place = openSampleSeason();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(home.File("escudo.png")));
    Form2->Panel_Titulo_Temp->setToolTip("20/09/2026");
    Program().SujetosMode = 0;
    TFormSujetos d(Form2);
    d.show();
    ScriptedMessages boxes(QMessageBox::Cancel);
    ScriptedDialogs dialogs;

    // Cancelled: no folder, no row, no picture dialog.
    d.FCB_EVisitante->setCurrentText("Deportivo Nuevo");
    // The argument picks the side: false is the visiting team, whose box has just been filled.
    d.FixtureCrestPress(false);
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[1203] + " \"Deportivo Nuevo\".");
    EXPECT_FALSE(QFileInfo::exists(place.RivalFolder("Deportivo Nuevo")));
    // Cancelling must leave nothing behind; a row without a folder would be taken for a rival the
    // next time the name is looked up.
    EXPECT_LT(Form_Datos->HG_Equipos.FindRow(TableStore::TeamName, "Deportivo Nuevo"), 0);
    EXPECT_TRUE(dialogs.asked.isEmpty());

    // A name with ";" never becomes a folder.
    boxes.asked.clear();
    d.FCB_EVisitante->setCurrentText("Club;Uno");
    d.FixtureCrestPress(false);
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[9530]);
    EXPECT_FALSE(QFileInfo::exists(place.RivalsFolder() + "Club;Uno"));

    // Accepted: the folder, the row and the crest copied into it.
    boxes.asked.clear();
    // The question is now answered with Ok, and the picture's path waits in `dialogs` for the
    // chooser that follows it.
    boxes.answers = {QMessageBox::Ok};
    dialogs.answers = {ScriptedDialogs::File(home.File("escudo.png"))};
    d.FCB_EVisitante->setCurrentText("Deportivo Nuevo");
    d.FixtureCrestPress(false);
    ASSERT_TRUE(QFileInfo(place.RivalFolder("Deportivo Nuevo")).isDir());
    ASSERT_EQ(dialogs.asked.size(), 1);
    const int row = Form_Datos->HG_Equipos.FindRow(TableStore::TeamName, "Deportivo Nuevo");
    ASSERT_GE(row, 1);
    const QString copy = place.RivalFolder("Deportivo Nuevo") + "escudo.png";
    EXPECT_TRUE(QFileInfo(copy).isFile());
    // The crest is one of the page's edits until its "Aceptar" (which the
    // picture pickers' tests follow): the rival's row holds none yet.
    EXPECT_TRUE(Form_Datos->HG_Equipos.Cell(TableStore::TeamCrest, row).isEmpty());
    EXPECT_EQ(d.LabelMiniPanel_EquipoVisitante->text(), "Deportivo Nuevo");
}

namespace {
// The own-team page of the open sample season, shown and active.
struct OwnTeamPage {
    // Sets the mode before building the dialog and then goes on to the own team's page. A
    // constructor cannot hold gtest's fatal checks, so the outcome of the wait is kept in `active`
    // for the test to assert.
    OwnTeamPage()
    {
        Program().SujetosMode = 2;
        d = new TFormSujetos(Form2);
        d->show();
        active = QTest::qWaitForWindowActive(d);
        d->Btn_EquipoPropioClick();
    }
    // The page owns its dialog and deletes it here, so it must not be copied. Tests end a page's
    // block to close the dialog before they build the next one or reload the tables.
    ~OwnTeamPage() { delete d; }
    QTreeWidgetItem *entry(const QString &name) const
    {
        // Gives null when no entry has exactly this name, so callers ask only for names known to
        // be in the list.
        return d->TreeView_Competic->findItems(name, Qt::MatchExactly).value(0);
    }
    // Stands in for typing a name, as nameNewEntry does, but on any entry. The events are
    // processed so that what follows the naming, such as the colour question, has happened on
    // return.
    void rename(QTreeWidgetItem *item, const QString &name) const
    {
        d->TreeView_Competic->closePersistentEditor(item, 0);
        item->setText(0, name);
        QCoreApplication::processEvents();
    }
    TFormSujetos *d;
    bool active = false;
};

// The fixture page of `day`, shown.
struct FixturePage {
    // The day has to be in the tool tip before the dialog is built, as the page takes its fixture
    // from there.
    explicit FixturePage(const QString &day)
    {
        Form2->Panel_Titulo_Temp->setToolTip(day);
        Program().SujetosMode = 0;
        d = new TFormSujetos(Form2);
        d->show();
        active = QTest::qWaitForWindowActive(d);
    }
    ~FixturePage() { delete d; }
    TFormSujetos *d;
    bool active = false;
};
} // namespace

TEST(CompetitionTypes, AddedRenamedColouredLevelledAndOrdered)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const TeamSeasonPlace place = openSampleSeason();
    ScriptedMessages boxes;
    ScriptedDialogs dialogs;
    OwnTeamPage page;
    ASSERT_TRUE(page.active);
    TFormSujetos &d = *page.d;
    TextTable &table = Form_Datos->HG_Competiciones;
    ASSERT_EQ(d.TreeView_Competic->topLevelItemCount(), 2);

    // Added in a new row, named (";" dropped), the colour chooser opened at once.
    table.Tag = 0;
    d.Btn_MasCompeticClick();
    QTreeWidgetItem *added = d.TreeView_Competic->currentItem();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->text(0), LangText[2171]);
    const int row = added->data(0, ItemDataRole).toInt();
    EXPECT_EQ(table.Cell(0, row), QString::number(row));
    EXPECT_EQ(table.Tag, 0) << "adding alone changes nothing";
    page.rename(added, "Super;copa");
    EXPECT_EQ(table.Cell(1, row), "Supercopa");
    EXPECT_EQ(table.Tag, 1);
    ASSERT_EQ(dialogs.asked.size(), 1) << "the default shade asks for a colour";
    EXPECT_EQ(dialogs.asked[0].kind, DialogKind::Color);
    EXPECT_EQ(TextToQColor(table.Cell(2, row)), QColor(0xE4, 0xE4, 0xE4)) << "cancelled: the shade stays";
    page.rename(added, LangText[302]);
    EXPECT_EQ(table.Cell(1, row), "Supercopa") << "\"Nuevo Equipo\" changes only the entry";
    // The name is put back on the entry as well, since the order of the list and the names shown
    // are used below.
    page.rename(added, "Supercopa");

    // Its colour, and a level changed with the keyboard on another type.
    const QColor gold(0xC0, 0xA0, 0x20);
    dialogs.answers = {ScriptedDialogs::Colour(gold)};
    d.Competicion_ColorClick();
    EXPECT_EQ(TextToQColor(table.Cell(2, row)), gold);
    EXPECT_FALSE(added->icon(0).isNull());
    d.TreeView_Competic->setCurrentItem(page.entry("Liga"));
    // Choosing an entry moves the table's current row with it, and the level buttons write to that
    // row; the check makes sure it is Liga's.
    const int liga = table.CurrentRow();
    ASSERT_EQ(table.Cell(1, liga), "Liga");
    d.FRB_Local->setFocus();
    // The level is first set to "0" so that pressing "Internacional" is a real change: a button
    // already checked would report nothing, and neither the level nor the mark would move.
    QTest::keyClick(d.FRB_Local, Qt::Key_Space);
    EXPECT_EQ(table.Cell(4, liga), "0");
    ASSERT_TRUE(d.FRB_Local->isChecked());
    table.Tag = 0;
    d.FRB_Internacional->setFocus();
    QTest::keyClick(d.FRB_Internacional, Qt::Key_Space);
    EXPECT_EQ(table.Cell(4, liga), "4");
    EXPECT_EQ(table.Tag, 1);

    // Liga dropped on the last entry goes to the end; the table follows at
    // once, the section at "Aceptar".
    const QPoint last = d.TreeView_Competic->visualItemRect(added).center();
    d.CompetitionDrop(last);
    EXPECT_EQ(table.Cell(1, 0) + "," + table.Cell(1, 1) + "," + table.Cell(1, 2), "Copa,Supercopa,Liga");
    d.BitBtnAceptarSClick();
    const QStringList saved = savedSeason(place).Records(TeamTags::COMPETIC);
    ASSERT_EQ(saved.size(), 3);
    // The number at the head of each record is given anew by position: Liga changes from 0 to 2.
    // The level and colour must move along with their type, which the last two checks follow.
    EXPECT_TRUE(saved[0].startsWith("0;Copa;"));
    EXPECT_TRUE(saved[1].startsWith("1;Supercopa;"));
    EXPECT_TRUE(saved[2].startsWith("2;Liga;"));
    EXPECT_EQ(saved[2].split(';').value(4), "4") << saved[2].toStdString();
    EXPECT_EQ(saved[1].split(';').value(2), QColorToText(gold));
}

TEST(CompetitionTypes, EmptyListGetsATypeAndEveryTypeASwatch)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    openSampleSeason();
    ScriptedDialogs dialogs;
    TextTable &table = Form_Datos->HG_Competiciones;
    // A season without competition types.
    QStringList &lines = Form_Datos->Memo_Temporal_Equipo.Lines;
    const qsizetype section = lines.indexOf("#COMPETIC#");
    ASSERT_GT(section, 0);
    // Takes away lines until the next one starts with "#". It relies on another section following
    // this one, since nothing else stops the loop at the end of the list.
    while (!lines.at(section + 1).startsWith(u'#'))
        lines.removeAt(section + 1);
    table.Clear(1);
    {
        OwnTeamPage page;
        ASSERT_EQ(page.d->TreeView_Competic->topLevelItemCount(), 0);
        // The focus is sent elsewhere first, so that the list really receives it afterwards:
        // entering an empty list is what adds the first type.
        page.d->Memo_CampoJuego->setFocus();
        page.d->TreeView_Competic->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(page.d->TreeView_Competic->topLevelItemCount(), 1);
        EXPECT_EQ(table.Cell(0, 0), "0");
        EXPECT_EQ(table.Cell(1, 0), LangText[2171]);
    }
    // 54 types: the 55th still gets its swatch.
    for (int r = 0; r < 54; ++r)
        lines.insert(section + 1, QString::number(53 - r) + ";Torneo " + QString::number(53 - r) + ";$00123456;;0;0;;;");
    table.Clear(54);
    for (int r = 0; r < 54; ++r)
        table.SetRow(r, {QString::number(r), "Torneo " + QString::number(r), "$00123456", "", "0", "0", "", ""});
    OwnTeamPage page;
    page.d->Btn_MasCompeticClick();
    const QTreeWidgetItem *added = page.d->TreeView_Competic->currentItem();
    ASSERT_TRUE(added);
    // Rows count from 0, so the 55th type has index 54, and its swatch is looked for in the image
    // list under that same index.
    EXPECT_EQ(added->data(0, ItemDataRole).toInt(), 54);
    EXPECT_FALSE(Pictures().ImageList_Color_Competic.Get(54).isNull());
    EXPECT_FALSE(added->icon(0).isNull());
}

TEST(CompetitionTypes, FixturePageEditsThemInItsOwnView)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    openSampleSeason();
    ScriptedDialogs dialogs;
    FixturePage page("12/09/2026");
    ASSERT_TRUE(page.active);
    TFormSujetos &d = *page.d;
    d.Btn_EditCompeticClick();
    ASSERT_TRUE(d.TreeView_Competic->isVisible());
    // The rival's report button gives way while the types are being edited and is back once the
    // view closes, as checked at the end.
    EXPECT_TRUE(d.Btn_Informe_Rival0->isHidden());
    // The types' view leaves the match's own fields in sight.
    for (const QWidget *panel : {static_cast<QWidget *>(d.MiniPanel_EquipoLocal), static_cast<QWidget *>(d.MiniPanel_Resultado),
                                 static_cast<QWidget *>(d.MiniPanel_EquipoVisitante)}) {
        EXPECT_TRUE(panel->isVisible()) << panel->objectName().toStdString();
        EXPECT_FALSE(panel->geometry().intersects(d.MiniPanel_Equipo->geometry())) << panel->objectName().toStdString();
        EXPECT_TRUE(d.PanelDatosRegistro->rect().contains(panel->geometry())) << panel->objectName().toStdString();
    }
    ASSERT_TRUE(d.TreeView_Competic->currentItem());
    EXPECT_EQ(d.TreeView_Competic->currentItem()->text(0), "Liga");
    d.Btn_MasCompeticClick();
    QTreeWidgetItem *added = d.TreeView_Competic->currentItem();
    d.TreeView_Competic->closePersistentEditor(added, 0);
    added->setText(0, "Amistoso");
    QCoreApplication::processEvents();
    // Going on to the fixture closes the view with the new type chosen.
    d.TreeView_Competic->setFocus();
    focusTo(d.MemoGrupoSujetos);
    EXPECT_FALSE(d.TreeView_Competic->isVisible());
    EXPECT_TRUE(d.Btn_EditCompetic->isVisible());
    // Liga and Copa from the sample plus the new type: the box is filled again when the view
    // closes, not just given a new text.
    EXPECT_EQ(d.FCB_Equipo->count(), 3);
    EXPECT_EQ(d.FCB_Equipo->currentText(), "Amistoso");
    EXPECT_EQ(d.Label_TipoCompetic->text(), "Amistoso");
    EXPECT_FALSE(d.Btn_Informe_Rival0->isHidden());
}

namespace {
// A dragged type dropped on `target` as the list's own drag delivers it;
// then what the list does with the drag's answer: a move answered to it
// deletes the dragged (selected) entries from the list.
void dropTypeOnto(TFormSujetos &d, QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    d.TreeView_Competic->setCurrentItem(dragged);
    // The drag's data stays empty: the dragged entry is taken from the list's selection, which is
    // why it is made current first.
    QMimeData data;
    QDropEvent drop(QPointF(d.TreeView_Competic->visualItemRect(target).center()), Qt::MoveAction, &data,
                    Qt::LeftButton, Qt::NoModifier, QEvent::Drop);
    d.CompetitionDragEvent(&drop, true);
    // Repeats the clean-up of Qt's item views, which remove the selected entries after an accepted
    // move. The dialog has already moved the entry itself, so it must not answer with a move, or
    // the type would vanish from the list.
    if (drop.isAccepted() && drop.dropAction() == Qt::MoveAction)
        qDeleteAll(d.TreeView_Competic->selectedItems());
}

QStringList competitionNames(const TeamSeasonText &text)
{
    QStringList names;
    for (const QString &record : text.Records(TeamTags::COMPETIC))
        names << record.section(u';', 0, 1);
    return names;
}

// A day without a fixture given one on the fixture page and accepted.
void acceptFixture(const QString &day, const QString &competition)
{
    FixturePage page(day);
    page.d->FCB_Equipo->setCurrentText(competition);
    page.d->FCB_ELocal->setCurrentText(kTeam);
    page.d->FCB_EVisitante->setCurrentText("Rival Sur");
    page.d->BitBtnAceptarSClick();
}
} // namespace

TEST(CompetitionTypes, ADraggedTypeGoesAboveItsTargetAndTheOrderStays)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const TeamSeasonPlace place = openSampleSeason();
    ScriptedMessages boxes;
    {
        OwnTeamPage page;
        ASSERT_TRUE(page.active);
        // Copa stands below Liga and is dropped on it. It must take Liga's place and push it down,
        // unlike a drop on the last entry from above.
        dropTypeOnto(*page.d, page.entry("Copa"), page.entry("Liga"));
        EXPECT_EQ(entries(page.d->TreeView_Competic), QStringList({"Copa", "Liga"})) << "nothing deleted";
        page.d->BitBtnAceptarSClick();
    }
    EXPECT_EQ(competitionNames(savedSeason(place)), QStringList({"0;Copa", "1;Liga"}));
    // Any later writer of the section keeps that order: here a fixture's accept.
    acceptFixture("20/09/2026", "Copa");
    EXPECT_EQ(competitionNames(savedSeason(place)), QStringList({"0;Copa", "1;Liga"}));
    // A new page builds its list again, so this shows that the kept order, and not just the moved
    // entries of the first page, is what users see.
    OwnTeamPage again;
    EXPECT_EQ(entries(again.d->TreeView_Competic), QStringList({"Copa", "Liga"}));
}

TEST(CompetitionTypes, ATypeDeletedOnTheFixturePageIsGoneEverywhere)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const TeamSeasonPlace place = openSampleSeason();
    ScriptedMessages boxes(QMessageBox::Ok);
    ScriptedDialogs dialogs;
    {
        FixturePage page("12/09/2026");
        ASSERT_TRUE(page.active);
        TFormSujetos &d = *page.d;
        d.Btn_EditCompeticClick();
        d.TreeView_Competic->setCurrentItem(d.TreeView_Competic->findItems("Copa", Qt::MatchExactly).value(0));
        // The deletion asks first; Ok is the prepared answer, and exactly one question is
        // expected.
        d.Btn_MenosCompeticClick();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(entries(d.TreeView_Competic), QStringList{"Liga"});
        focusTo(d.MemoGrupoSujetos);
        d.BitBtnAceptarSClick();
    }
    // Deleting the type removes its record when the page is accepted, and Liga keeps the number 0.
    EXPECT_EQ(competitionNames(savedSeason(place)), QStringList{"0;Liga"});
    OwnTeamPage page;
    EXPECT_EQ(entries(page.d->TreeView_Competic), QStringList{"Liga"});
    // Emptying the tables and loading the file again stands for a restart: a type kept only in
    // memory, or written back by the accept, would reappear here.
    Form_Datos->ClearTablesForSignIn();
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    EXPECT_EQ(Form_Datos->HG_Competiciones.FindRow(1, "Copa"), -1) << "nor after a restart";
}

// Escape is the pages' cancel, but never drops what was edited: it asks
// first, and "Cancelar" keeps the page and its edits.
TEST(TeamDialogFrame, EscapeKeepsThePageAndItsEditsWhenTheQuestionIsCancelled)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    openSampleSeason();
    const struct { int mode; const char *what; } pages[] = {{2, "own team"}, {4, "web address"}};
    for (const auto &page : pages) {
        ScriptedMessages boxes(QMessageBox::Cancel);
        Program().SujetosMode = page.mode;
        TFormSujetos d(Form2);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d)) << page.what;
        // Mode 2 opens on its choice of teams and needs a further step to reach the page; mode 4
        // opens directly on the address.
        if (page.mode == 2)
            d.Btn_EquipoPropioClick();
        QPlainTextEdit *memo = d.MemoGrupoSujetos;
        if (page.mode == 4) {
            d.Edit_URL->setFocus();
            d.Edit_URL->setText("www.nuevo.es");
        } else {
            memo->setFocus();
            memo->setPlainText("Editado");
        }
        // Sent to the field that holds the focus, as a user would press it: the key has to get
        // from there to the dialog without the field using it up.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(boxes.asked.size(), 1) << page.what;
        EXPECT_TRUE(d.isVisible()) << page.what;
        EXPECT_EQ(page.mode == 4 ? d.Edit_URL->text() : memo->toPlainText(),
                  page.mode == 4 ? QString("www.nuevo.es") : QString("Editado"))
            << page.what;
    }
}

// A fixture moved onto a day that holds another asks: "No" leaves both
// where they were, "Sí" puts this one in the other's place; no day ever
// loses its fixture without the question.
TEST(FixturePage, AFixtureMovedOntoATakenDayAsks)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const struct { QMessageBox::StandardButton answer; bool replaced; } answers[] = {
        {QMessageBox::No, false}, {QMessageBox::Yes, true}};
    for (const auto &a : answers) {
        SCOPED_TRACE(a.replaced ? "replaced" : "both kept");
        // Writes the sample again in each round; otherwise the second one would begin with the
        // fixture that the first one added.
        const TeamSeasonPlace place = openSampleSeason();
        const QString taken = "12/09/2026;0;Liga;Atletico Sur;Rival Norte;2-1;0;0;$nota # con almohadilla$;";
        ScriptedMessages boxes(a.answer);
        {
            FixturePage page("20/09/2026");
            ASSERT_TRUE(page.active);
            TFormSujetos &d = *page.d;
            d.FCB_Equipo->setCurrentText("Copa");
            d.FCB_ELocal->setCurrentText(kTeam);
            d.FCB_EVisitante->setCurrentText("Rival Sur");
            d.MoveFixture(QDate(2026, 9, 12));
            ASSERT_EQ(boxes.asked.size(), 1);
            EXPECT_EQ(boxes.asked[0].text, LangText[9932].arg("12/09/2026", "Atletico Sur - Rival Norte (Liga)"));
            // The page keeps its day in this panel's tool tip, and the accept saves under that
            // day. After "No" it must still be the page's own, or the taken day would be
            // overwritten after all.
            EXPECT_EQ(d.FlatPanelSujetos->toolTip(), a.replaced ? "12/09/2026" : "20/09/2026");
            d.BitBtnAceptarSClick();
            EXPECT_FALSE(d.isVisible());
        }
        const QStringList records = savedSeason(place).Records(TeamTags::CALEND);
        const QString moved = (a.replaced ? "12/09/2026" : "20/09/2026") + QString(";0;Copa;Atletico Sur;Rival Sur;;0;0;$;");
        // The records are not sorted by day: the new fixture stands first, although 20/09 comes
        // after 12/09. In the replaced case only one record may be left for the day.
        EXPECT_EQ(records, a.replaced ? QStringList({moved}) : QStringList({moved, taken}));
    }
}

TEST(TeamDialogFrame, PicturesLargerThanTheirFrameShowWhole)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    openSampleSeason();
    // A large white picture in a thick red frame: its centre alone shows no red.
    QTemporaryDir dir;
    QImage picture(1000, 800, QImage::Format_RGB32);
    picture.fill(Qt::red);
    {
        QPainter p(&picture);
        // 150 pixels on each side leave a white middle of 700 by 500. A frame smaller than that
        // would show only white if the picture were centred without being scaled down.
        p.fillRect(picture.rect().adjusted(150, 150, -150, -150), Qt::white);
    }
    const QString path = dir.filePath("grande.png");
    ASSERT_TRUE(picture.save(path));
    const auto showsRed = [](QLabel *label) {
        const QImage shown = label->grab().toImage();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                // Limits instead of pure red, because scaling blends the border with the white
                // beside it.
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    return true;
            }
        return false;
    };
    Form2->show();
    Form2->Desk_Calendario->SeasonOpened("01/08/2026", "30/06/2027", path, QString());
    Form2->Desk_Calendario->ShowCalendarEntry(4, "12/09/2026");
    Program().SujetosMode = 2;
    TFormSujetos d(Form2);
    d.show();
    d.Btn_EquipoPropioClick();
    d.Btn_Menu_Plantilla2Click();
    QLabel *const frames[] = {Form2->Desk_Calendario->ImageEscudoEquipo, Form2->SeasonCalendar()->Imge_EscudoEA,
                              d.ImageEscudoGrupo, d.Img_EscudoEA, d.ImageFotoSujeto,
                              d.Image_EscudoEPropio};
    for (QLabel *frame : frames) {
        ASSERT_TRUE(LoadImageFile(path, frame));
        // Some frames may be tiny before they are laid out. At 40 by 40 the picture is scaled by
        // 0.04, so the red border is still 6 pixels wide and can be found. Resizing after loading
        // also requires the picture to follow its frame.
        frame->resize(qMax(frame->width(), 40), qMax(frame->height(), 40));
        EXPECT_TRUE(showsRed(frame)) << frame->objectName().toStdString();
    }
    Form2->hide();
}

TEST(TeamDialogFrame, TheChooserShowsTheOwnCrestOverItsButton)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    openSampleSeason();
    QPixmap crest(30, 30);
    crest.fill(Qt::red);
    // The crest is put on the desk before the dialog is built, because the chooser takes its own
    // from there.
    Form2->Desk_Calendario->ImageEscudoEquipo->setPixmap(crest);
    Program().SujetosMode = 2;
    TFormSujetos d(Form2);
    d.show();
    ASSERT_TRUE(d.Panel_EPropio_Rivales->isVisible());
    EXPECT_TRUE(d.Image_EscudoEPropio->isVisible());
    EXPECT_LE(d.Image_EscudoEPropio->geometry().bottom(), d.Btn_EquipoPropio->y());
    EXPECT_FALSE(d.Image_EscudoEPropio->pixmap().isNull());
}

TEST(TeamMenu, OwnPageButtonsStackAndThePageTwinReturnsOffTheControls)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    openSampleSeason();
    OwnTeamPage page;
    ASSERT_TRUE(page.active);
    TFormSujetos &d = *page.d;
    const QPushButton *buttons[] = {d.Btn_Menu_Equipo, d.Btn_Menu_Plantilla, d.Btn_Menu_Stat, d.Btn_Menu_Video};
    const QPushButton *twins[] = {d.Btn_Menu_Equipo2, d.Btn_Menu_Plantilla2, d.Btn_Menu_Stat2, d.Btn_Menu_Video2};
    // One under the other inside the panel, all of one size, each twin over its button.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(insideDialog(buttons[i])) << i;
        EXPECT_EQ(buttons[i]->size(), buttons[0]->size()) << i;
        EXPECT_EQ(twins[i]->geometry(), buttons[i]->geometry()) << i;
        if (i > 0)
            EXPECT_GT(buttons[i]->y(), buttons[i - 1]->geometry().bottom()) << i;
    }
    EXPECT_GT(buttons[0]->height(), 36) << "the buttons share the panel's height";
    EXPECT_TRUE(d.Btn_Menu_Equipo2->isVisible()) << "the page opens on the team's data";
    // The last column inside a panel is width() - 1, so the marker touches the panel's right edge
    // exactly.
    EXPECT_EQ(d.Menu_Selecc->geometry().right(), d.Panel_Menu_Equipo->width() - 1);
    EXPECT_TRUE(d.Menu_Selecc->geometry().intersects(d.Btn_Menu_Equipo2->geometry()));

    // Hovering "Plantilla" shows its twin; the pointer back on the dialog itself
    // shows the page's twin ("Equipo") alone again.
    QEvent enter(QEvent::Enter);
    // The event is sent by hand, so the result does not depend on where the real pointer is while
    // the tests run.
    QApplication::sendEvent(d.Btn_Menu_Plantilla, &enter);
    EXPECT_TRUE(d.Btn_Menu_Plantilla2->isVisible());
    EXPECT_FALSE(d.Btn_Menu_Equipo2->isVisible());
    const QPoint off(1, d.height() - 2);
    // The point has to be bare dialog; if a control lay there, the move below would rightly change
    // nothing and the test would fail for the wrong reason.
    ASSERT_EQ(d.childAt(off), nullptr);
    QMouseEvent overTwin(QEvent::MouseMove, QPointF(d.Btn_Menu_Plantilla2->mapTo(&d, QPoint(3, 3))), QPointF(),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The dialog itself gets this move, but at a place covered by the twin. Its handler must look
    // at what lies under the position; restoring the page's twin here would make the hovered
    // button flicker.
    QApplication::sendEvent(&d, &overTwin);
    EXPECT_TRUE(d.Btn_Menu_Plantilla2->isVisible()) << "over a control nothing changes";
    QMouseEvent move(QEvent::MouseMove, QPointF(off), QPointF(d.mapToGlobal(off)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&d, &move);
    EXPECT_TRUE(d.Btn_Menu_Equipo2->isVisible());
    for (const QPushButton *twin : {d.Btn_Menu_Plantilla2, d.Btn_Menu_Stat2, d.Btn_Menu_Video2})
        EXPECT_FALSE(twin->isVisible());
}

TEST(TeamDialogFrame, BusyImageStaysInsideTheDialog)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    openSampleSeason();
    Form2->Panel_Titulo_Temp->setToolTip("12/09/2026");
    Program().SujetosMode = 0;
    TFormSujetos d(Form2);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // The dialog's own size, then a smaller and a larger one, since a position fixed once would
    // leave the image outside the narrow dialog or short of the wide one's edge.
    for (const QSize size : {d.size(), QSize(420, 300), QSize(900, 600)}) {
        d.resize(size);
        QCoreApplication::processEvents();
        ASSERT_TRUE(d.Image1->isVisible());
        // The image may lie inside the header and not directly in the dialog, so its corner is
        // mapped to the dialog before the two rectangles are compared.
        const QRect busy(d.Image1->mapTo(&d, QPoint()), d.Image1->size());
        EXPECT_TRUE(d.rect().contains(busy)) << size.width();
        // The last column is width() - 1, so at most one free column is allowed to the right of
        // the image.
        EXPECT_GE(busy.right(), d.width() - 2) << "at the header's right end";
        EXPECT_LT(busy.width(), d.width() / 2) << "off the centred title";
    }
    // The web address page: a narrow dialog whose long title stays whole.
    Program().SujetosMode = 4;
    TFormSujetos web(Form2);
    web.show();
    QCoreApplication::processEvents();
    const QLabel *header = web.FlatPanelSujetos;
    // The title is centred, so its right end is half of the header's and the text's widths
    // together: a 300 pixel header with a 200 pixel title ends it at 250. The image must begin
    // beyond that or stay hidden.
    const int titleRight = (header->width() + QFontMetrics(header->font()).horizontalAdvance(header->text())) / 2;
    EXPECT_TRUE(web.Image1->isHidden() || web.Image1->x() > titleRight) << web.Image1->x() << " " << titleRight;
}
