// The teams dialog's pages that edit a team-season's contents: the fixture
// page's captions, the own team's values, the rival teams and the
// competition types.
#include "TeamsFixture.h"
#include "TestSupport.h"

#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "formats/DataFiles.h"
#include "platform/ClickLabel.h"
#include "shell/Calend.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
const QString kTeam = QStringLiteral("Atletico Sur");
const QString kSeason = QStringLiteral("2026-2027");

// The sample team-season on disk and open.
TeamSeasonPlace openSampleSeason()
{
    const TeamSeasonPlace place = TeamSeasonPlace::For(Form2->DataRoot, kTeam, kSeason);
    QDir().mkpath(place.Folder());
    TeamSeasonText text;
    text.Lines = SmallTeamSeasonText(Form2->DataRoot);
    EXPECT_TRUE(SaveTeamSeasonFile(text, place.FilePath()));
    EXPECT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    return place;
}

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
    target->setFocus();
    QCoreApplication::processEvents();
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
    Form2->Panel_Titulo_Temp->setToolTip("12/09/2026");
    Form2->SujetosMode = 0;
    TFormSujetos d(Form2);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));

    // The day's fixture as captions, the boxes holding it hidden.
    EXPECT_EQ(d.Label_TipoCompetic->text(), "Liga");
    EXPECT_EQ(d.LabelMiniPanel_EquipoLocal->text(), kTeam);
    EXPECT_EQ(d.LabelMiniPanel_EquipoVisitante->text(), "Rival Norte");
    EXPECT_EQ(d.LabelMiniPanel_Resultado->text(), "2-1");
    for (QWidget *box : {static_cast<QWidget *>(d.FCB_Equipo), static_cast<QWidget *>(d.FCB_ELocal),
                         static_cast<QWidget *>(d.FCB_EVisitante), static_cast<QWidget *>(d.Edit_Resultado)})
        EXPECT_TRUE(box->isHidden()) << box->objectName().toStdString();

    // A click on the caption opens its box with the value; leaving settles it again.
    QTest::mouseClick(d.LabelMiniPanel_EquipoVisitante, Qt::LeftButton);
    ASSERT_TRUE(d.FCB_EVisitante->isVisible());
    EXPECT_EQ(d.FCB_EVisitante->currentText(), "Rival Norte");
    d.FCB_EVisitante->setCurrentText("rival norte");
    focusTo(d.MemoGrupoSujetos);
    EXPECT_TRUE(d.FCB_EVisitante->isHidden());
    EXPECT_EQ(d.LabelMiniPanel_EquipoVisitante->text(), "Rival Norte") << "the list's spelling";

    // An emptied result leaves its box shown and the caption empty.
    QTest::mousePress(d.MiniPanel_Resultado, Qt::LeftButton, {}, QPoint(3, d.MiniPanel_Resultado->height() - 3));
    ASSERT_TRUE(d.Edit_Resultado->isVisible());
    EXPECT_EQ(d.Edit_Resultado->text(), "2-1");
    d.Edit_Resultado->setText("   ");
    focusTo(d.MemoGrupoSujetos);
    EXPECT_TRUE(d.Edit_Resultado->isVisible());
    EXPECT_TRUE(d.LabelMiniPanel_Resultado->text().isEmpty());

    // The accept reads the boxes, shown or not.
    d.BitBtnAceptarSClick();
    const TeamSeasonText saved = savedSeason(place);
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
    Form2->SujetosMode = 2;
    TFormSujetos d(Form2);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.Btn_EquipoPropioClick();

    // The stored values shown.
    EXPECT_EQ(d.Label_NCorto->text(), "ATS");
    EXPECT_TRUE(d.Edit_NCorto->isHidden());
    EXPECT_EQ(d.Label_Pais->text(), "ESP");
    EXPECT_EQ(d.Label_Edit_URL->text(), "https://example.org");
    EXPECT_EQ(d.Memo_CampoJuego->toPlainText(), "Estadio Sur");
    EXPECT_EQ(d.Equipo_Color1->property("ColorText").toString(), "clRed");

    // Colours: a chosen one, and a cancelled one that still writes the swatch's colour.
    const QColor blue(0x11, 0x22, 0x99);
    dialogs.answers = {ScriptedDialogs::Colour(blue)};
    d.Equipo_ColorClick(1);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].color, TextToQColor(QStringLiteral("clRed")));
    d.HG_Equipos.SetCell(TableStore::TeamModified, 1, QString());
    d.HG_Equipos.SetCell(TableStore::TeamColor3, 1, QString());
    d.Equipo_ColorClick(3);
    EXPECT_EQ(d.HG_Equipos.Cell(TableStore::TeamColor3, 1), QColorToText(Qt::black));
    EXPECT_EQ(d.HG_Equipos.Cell(TableStore::TeamModified, 1), "SI");

    // Country: a flag chosen; the empty node clears what shows but not the column.
    d.Image_BanderaPaisClick();
    ASSERT_TRUE(d.Panel_ElegirIconoEquipo->isVisible());
    ASSERT_GE(d.TreeView_Banderas->topLevelItemCount(), 20);
    EXPECT_TRUE(d.TreeView_Banderas->currentItem()->text(0).startsWith("ESP")) << "preselected by the caption";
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
    EXPECT_EQ(d.HG_Equipos.Cell(TableStore::TeamCountry, 1), country);
    // A player's nationality picked in the same tree is no team country.
    d.Panel_ElegirIconoEquipo->setProperty("Tag", 2);
    d.TreeView_Banderas->setCurrentItem(d.TreeView_Banderas->topLevelItem(9));
    d.TreeView_BanderasChoose();
    focusTo(d.Memo_CampoJuego);
    EXPECT_FALSE(d.Panel_ElegirIconoEquipo->isVisible()) << "leaving the tree hides it";

    // Short name: emptied keeps its editor; typed in upper case.
    QTest::mouseClick(d.Label_NCorto, Qt::LeftButton);
    ASSERT_TRUE(d.Edit_NCorto->isVisible());
    d.Edit_NCorto->clear();
    focusTo(d.Memo_CampoJuego);
    EXPECT_TRUE(d.Edit_NCorto->isVisible());
    EXPECT_TRUE(d.HG_Equipos.Cell(TableStore::TeamShortName, 1).isEmpty());
    d.Edit_NCorto->setFocus();
    QTest::keyClicks(d.Edit_NCorto, "rsux");
    focusTo(d.Memo_CampoJuego);
    EXPECT_EQ(d.Label_NCorto->text(), "RSU");
    EXPECT_TRUE(d.Edit_NCorto->isHidden());

    // Web address: stored as typed; with no known prefix the button opens nothing.
    d.WebAddressClick();
    ASSERT_TRUE(d.Edit_URL->isVisible());
    d.Edit_URL->clear();
    QTest::keyClicks(d.Edit_URL, "club(sur).example");
    focusTo(d.Memo_CampoJuego);
    EXPECT_EQ(d.Label_Edit_URL->text(), "clubsur.example") << "brackets are refused";
    EXPECT_TRUE(d.Edit_URL->isHidden());
    EXPECT_TRUE(TeamWebAddressUrl(d.Label_Edit_URL->text()).isEmpty());

    d.Memo_CampoJuego->setPlainText("Campo\nnuevo");
    d.MemoGrupoSujetos->setPlainText("Obs");
    d.BitBtnAceptarSClick();
    EXPECT_TRUE(boxes.asked.isEmpty());
    const TeamSeasonText saved = savedSeason(place);
    EXPECT_EQ(saved.Header(TeamTags::CR1), QColorToText(blue));
    EXPECT_EQ(saved.Header(TeamTags::CR2), "$00FFFFFF");
    EXPECT_EQ(saved.Header(TeamTags::CR3), QColorToText(Qt::black));
    EXPECT_EQ(saved.Header(TeamTags::PAIS), country);
    EXPECT_EQ(saved.Header(TeamTags::COR), "RSU");
    EXPECT_EQ(saved.Header(TeamTags::WEB), "clubsur.example");
    EXPECT_EQ(saved.Header(TeamTags::OBS), "$Obs$");
    EXPECT_EQ(saved.Header(TeamTags::CAM), "$Campo$nuevo$");
    EXPECT_EQ(Form_Datos->HG_Equipos.Cell(TableStore::TeamShortName, 1), "RSU");
}
