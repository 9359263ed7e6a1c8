#include "TeamsFixture.h"
#include "EncipheredFixtures.h"
#include "TestSupport.h"
#include "app/LanguageTable.h"
#include "shell/Calend.h"
#include "formats/DataFiles.h"
#include "teams/AccessKey.h"
#include "teams/RivalTeams.h"
#include "teams/Unit_DATOS.h"

#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(TableStore, StartSizesAndClearBeforeSignIn)
{
    TableStore s;
    struct { const TextTable *t; int cols, rows; } sizes[] = {
        {&s.HG_Equipos, 15, 500}, {&s.HG_Competiciones, 8, 1}, {&s.HG_Jugadores, 15, 1},
        {&s.HyperGrid_BuscarPartidos, 48, 500}, {&s.HyperGrid_ListaPartidosSelect, 48, 300},
        {&s.HG_ListaMultiPartidos, 48, 1}, {&s.HG_ActaDigital, 14, 1}, {&s.HyperGrid_Lumo_Variables, 14, 1000},
        {&s.StringGrid_Colores, 8, 121}};
    for (const auto &z : sizes) {
        EXPECT_EQ(z.t->ColCount(), z.cols) << z.t->objectName().toStdString();
        EXPECT_EQ(z.t->RowCount(), z.rows) << z.t->objectName().toStdString();
        EXPECT_EQ(z.t->ColumnTitles.size(), z.t == &s.StringGrid_Colores ? 0 : z.cols);
    }
    s.HG_Equipos.SetCell(1, 7, "Rival");
    s.HG_Jugadores.AppendRow();
    s.HG_ListaMultiPartidos.SetCell(40, 0, "1");
    s.ClearTablesForSignIn();
    EXPECT_EQ(s.HG_Equipos.Cell(1, 7), "");
    EXPECT_EQ(s.HG_Jugadores.RowCount(), 1);
    EXPECT_EQ(s.HG_ListaMultiPartidos.Cell(40, 0), "");
}

// The window over the store: start-up options, and a crest lookup that loads
// a registered rival once.
TEST(TableStore, FormDatosCrestLookupLoadsRivalOnce)
{
    Started started;
    ASSERT_TRUE(started.ok);
    EXPECT_EQ(Form_Datos->UserOptions_TXT.size(), 500);
    EXPECT_EQ(Form_Datos->UserOptions_TXT[1], "kk");

    TeamSeasonFolder ts;
    QDir().mkpath(ts.place.RivalsFolder() + "Rival Norte");
    Program().DataRoot = ts.dataRoot;
    Program().TeamSeasonName = ts.place.teamSeason;
    RegisterRivalTeams(Form_Datos->HG_Equipos, ts.place.RivalsFolder(), ts.place.ownTeam);

    QLabel image, label;
    label.setText("old");
    Form_Datos->ShowTeamCrest("Rival Norte", &image, &label);
    const int row = Form_Datos->HG_Equipos.FindRow(1, "Rival Norte");
    EXPECT_EQ(Form_Datos->HG_Equipos.CurrentRow(), row);
    EXPECT_EQ(Form_Datos->HG_Equipos.Cell(TableStore::TeamLoaded, row), "SI");
    EXPECT_EQ(label.text(), "");
    EXPECT_FALSE(image.toolTip().isEmpty());

    // Loaded once: a second lookup must not reset what the editor changed.
    Form_Datos->HG_Equipos.SetCell(TableStore::TeamColor1, row, "clRed");
    Form_Datos->ShowTeamCrest("Rival Norte", &image, &label);
    EXPECT_EQ(Form_Datos->HG_Equipos.Cell(TableStore::TeamColor1, row), "clRed");

    EXPECT_EQ(Form_Datos->SaveModifiedRivalTeams(), 1);
    EXPECT_TRUE(QFile::exists(ts.place.RivalFilePath("Rival Norte")));

    Form_Datos->ShowTeamCrest("", &image, &label);
    EXPECT_EQ(label.text(), "");
    Form_Datos->ClearTablesForSignIn();
}

// Opening through the window: an old key becomes a verifier at once (the
// main window never holds it in clear), a copy clears the season records,
// and a damaged file is reported and never overwritten.
TEST(TableStore, FormDatosOpensCopiesAndProtectsTeamSeasons)
{
    Started started;
    ASSERT_TRUE(started.ok);
    ScriptedMessages boxes;
    TeamSeasonFolder ts;
    Program().DataRoot = ts.dataRoot;
    ASSERT_TRUE(WriteEnciphered(ts.place.FilePath(), SmallTeamSeasonText(ts.dataRoot, "Clave1")));

    const auto key = TForm_Datos::ReadTeamSeasonForKeyCheck("Atletico Sur", "2026-2027");
    ASSERT_TRUE(key.has_value());
    EXPECT_TRUE(CheckAccessKey(*key, "Clave1"));

    auto data = Form_Datos->LoadTeamSeasonFile(1, "Atletico Sur", "2026-2027");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(Program().TeamSeasonName, "Atletico Sur [2026-2027]");
    EXPECT_TRUE(IsAccessKeyVerifier(Program().TeamSeasonAccessKey));
    EXPECT_EQ(Form_Datos->Memo_Temporal_Equipo.Records(TeamTags::CALEND).size(), 1);
    ASSERT_TRUE(Form_Datos->SaveTeamSeasonFile(0));
    EXPECT_FALSE(ReadAll(ts.place.FilePath()).isEmpty());

    data = Form_Datos->LoadTeamSeasonFile(2, "Atletico Sur", "2026-2027");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->start, QDate::currentDate());
    EXPECT_TRUE(Form_Datos->Memo_Temporal_Equipo.Records(TeamTags::CALEND).isEmpty());
    EXPECT_EQ(Form_Datos->Memo_Temporal_Equipo.Records(TeamTags::LINKS).size(), 1);

    data = Form_Datos->LoadTeamSeasonFile(1, "Atletico Sur", "2030-2031");   // no file: defaults
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->end, data->start.addDays(100));
    EXPECT_TRUE(Program().TeamSeasonAccessKey.isEmpty());

    const QByteArray damaged = "damaged, not base64 !";
    {
        QFile f(ts.place.FilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    EXPECT_FALSE(Form_Datos->LoadTeamSeasonFile(1, "Atletico Sur", "2026-2027").has_value());
    // The desk of the team-season open so far is saved first: it was never
    // read from a file, so there is no team-season text to write, and the
    // user is told which file was not written.
    ASSERT_EQ(boxes.asked.size(), 2);
    const QString unsaved = TeamSeasonPlace::For(Program().DataRoot, "Atletico Sur", "2030-2031").FilePath();
    EXPECT_EQ(boxes.asked[0].text, LangText[8722] + "\n" + QDir::toNativeSeparators(unsaved) + ": " + LangText[9987]
                                       + "\n" + LangText[8723]);
    boxes.asked.removeFirst();
    // The file is named, with why it cannot be read, and kept.
    EXPECT_EQ(boxes.asked[0].text, LangText[9517].arg("Atletico Sur", "2026-2027") + "\n\n"
                                       + LangText[9950].arg(QDir::toNativeSeparators(ts.place.FilePath()), LangText[9594]));
    EXPECT_EQ(Program().TeamSeasonName, "Atletico Sur [2030-2031]") << "what was open stays open";
    EXPECT_TRUE(LangText[9517].arg("Atletico Sur", "2026-2027").contains(" Atletico Sur ")) << "the names stand apart";
    EXPECT_FALSE(Form_Datos->SaveTeamSeasonFile(0));
    EXPECT_EQ(ReadAll(ts.place.FilePath()), damaged);
    Form_Datos->ClearTablesForSignIn();
}
