#include "teams/UnitSujetos.h"
#include "teams/UnitSujetosParts.h"

#include "platform/ClickLabel.h"
#include "options/UnitOptions.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeNames.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "formats/Colors.h"
#include "app/ErrorLog.h"
#include "formats/Formats.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "widgets/MemoFields.h"
#include "widgets/PictureControls.h"
#include "pictures/ProceduralIcons.h"
#include "platform/SystemHelpers.h"
#include "teams/RivalTeams.h"
#include "teams/TeamLists.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "teams/UserOptions.h"
#include "teams/UserProfiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace SujetosParts;

// ---------------------------------------------------------------- own team / rivals chooser

void TFormSujetos::Btn_EquipoPropioClick()
{
    if (!MainWindow())
        return;
    Program().SujetosMode = 2;
    if (Form_Datos) {
        // The own team's values come from the open team-season, so that the
        // page's accept writes back what was there.
        if (!m_data && !Form_Datos->Memo_Temporal_Equipo.IsEmpty())
            m_data = ParseTeamSeasonData(Form_Datos->Memo_Temporal_Equipo, 2, *Form_Datos, TForm_Datos::CurrentPlace());
        CopyTable(HG_Jug_FormSuj, Form_Datos->HG_Jugadores);
        CopyTable(HG_Equipos, Form_Datos->HG_Equipos);
    }
    Panel_EPropio_Rivales->hide();
    Panel_Botones_FormSujetos->setProperty("Tag", 1);
    SetAcceptLook(true);
    BitBtnAceptarS->setEnabled(true);
    // The season's dates: those of the loaded team-season, today's by default.
    const TeamSeasonData data = m_data.value_or(TeamSeasonData{});
    const QDate today = QDate::currentDate();
    Label_Inicio1->setText(FormatDate(data.start.isValid() ? data.start : today));
    Label_Final1->setText(FormatDate(data.end.isValid() ? data.end : today.addDays(100)));
    SetHeader(LangText[2175]);
    if (Form_Datos) {
        FillCompetitionList(TreeView_Competic, FCB_Equipo);
        for (int i = 0; i < TreeView_Competic->topLevelItemCount(); ++i)
            TreeView_Competic->topLevelItem(i)->setFlags(TreeView_Competic->topLevelItem(i)->flags()
                                                         | Qt::ItemIsEditable);
        if (TreeView_Competic->topLevelItemCount() > 0)
            TreeView_Competic->setCurrentItem(TreeView_Competic->topLevelItem(0));
        Form_Datos->HG_Competiciones.SetCurrentRow(0);
        Form_Datos->HG_CompeticionesClick();
    }
    ShowTeamRow(1);
    NotePageOpened();
}

// ---------------------------------------------------------------- squad

bool TFormSujetos::CommitOwnTeam()
{
    const QDate start = ParseDate(Label_Inicio1->text()), end = ParseDate(Label_Final1->text());
    if (!start.isValid() || !end.isValid() || end <= start) {
        ShowMessage(MsgIcon::Warning, LangText[9650],
                    LangText[1014]);
        return false;
    }
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    CommitShownRecord();
    TeamSeasonHeader header = OwnTeamHeader();
    HG_Equipos.SetCell(TableStore::TeamPitch, 1, header.pitch);
    HG_Equipos.SetCell(TableStore::TeamNotes, 1, header.observations);
    HG_Equipos.SetCell(TableStore::TeamWeb, 1, header.web);
    HG_Equipos.SetCell(TableStore::TeamShortName, 1, header.shortName);
    for (int i = 0; i < 3; ++i)
        HG_Equipos.SetCell(TableStore::TeamColor1 + i, 1, header.colors[i]);
    Form_Datos->HG_Equipos.SetRow(1, HG_Equipos.Row(1));
    header.accessKey = Form_Datos->Memo_Temporal_Equipo.Header(TeamTags::LUMOS);
    header.start = Label_Inicio1->text();
    header.end = Label_Final1->text();
    TeamSeasonSections sections;
    sections.squad = &HG_Jug_FormSuj;
    PutDeskRecords(sections);
    // The competitions as the page's tree lists them (a deleted type gone).
    QStringList competitions;
    for (int i = 0; i < TreeView_Competic->topLevelItemCount(); ++i)
        competitions.append(TreeView_Competic->topLevelItem(i)->text(0));
    if (Form_Datos->HG_Competiciones.Tag != 0)
        sections.competitionOrder = &competitions;
    QString why;
    if (const WriteResult written = WriteTeamSeasonHeader(*Form_Datos, header, place, sections, &why); !written) {
        WriteLog(QStringLiteral("Exception: GEQU3140 ") + why);
        ShowMessage(MsgIcon::Warning,
                    QStringLiteral("Error code: GEQU3140\n") + QDir::toNativeSeparators(place.FilePath())
                        + WriteFaultLine(written),
                    QStringLiteral("Error"));
        return false;
    }
    CopyTable(Form_Datos->HG_Jugadores, HG_Jug_FormSuj);
    if (sections.competitionOrder) {
        // The table follows the file: a deleted type's row is emptied.
        TextTable &table = Form_Datos->HG_Competiciones;
        for (int r = 0; r < table.RowCount(); ++r)
            if (!table.Cell(1, r).isEmpty() && !competitions.contains(table.Cell(1, r)))
                table.SetRow(r, {});
    }
    Form_Datos->HG_Equipos.SetCell(TableStore::TeamModified, 1, QString());
    MakeTeamSeasonSubfolders(place);
    MainWindow()->ApplyTeamColors(TextToQColor(header.colors[0]), TextToQColor(header.colors[1]),
                           TextToQColor(header.colors[2]));
    MainWindow()->Label_EQUIPO1->setText(place.ownTeam);
    MainWindow()->Label_EQUIPO1->show();
    MainWindow()->Label_EQUIPO2->show();
    if (m_fromSignIn) {
        // A team-season created at sign-in is the user's last one from now on.
        QStringList &options = Form_Datos->UserOptions_TXT;
        if (options.size() == kUserOptionLines) {
            options[UserOptionLine::LastTeam] = place.ownTeam;
            options[UserOptionLine::LastSeason] = TeamSeasonPlace::SeasonOf(place.teamSeason);
            Form_Datos->SaveUserOptions();
        }
    }
    MainWindow()->ShowDesk();
    // The calendar follows the accepted season: dates, crest and web address;
    // its first month moves only when nothing was shown yet; the season's
    // first day is the selected day, marked (the opening selects it).
    const bool unset = MainWindow()->Label_CalStart->text() == u"01/09/1900" || MainWindow()->Label_CalStart->text().isEmpty();
    const QString calStart = MainWindow()->Label_CalStart->text();
    MainWindow()->Desk_Calendario->SeasonOpened(header.start, header.end, Form_Datos->HG_Equipos.Cell(TableStore::TeamCrest, 1),
                                         header.web);
    if (!unset) {
        MainWindow()->Label_CalStart->setText(calStart);
        MainWindow()->Desk_Calendario->Redraw();
    }
    MainWindow()->Desk_Calendario->MarkSelectedDay();
    return true;
}

bool TFormSujetos::CommitRivals()
{
    CommitShownRecord();
    // A rival is kept only under a name the user gave it: one still under
    // the placeholder gets no row, no folder and no file. What was typed for
    // it goes only once the user has said so.
    if (NameUnnamedRivalFirst())
        return false;
    const QSet<int> unnamed = UnnamedRivalRows();
    TextTable &teams = Form_Datos->HG_Equipos;
    teams.Clear(teams.RowCount());
    int to = 0;
    for (int row = 0; row < HG_Equipos.RowCount(); ++row) {
        if (HG_Equipos.Cell(TableStore::TeamRef, row).isEmpty()
            && HG_Equipos.Cell(TableStore::TeamRef, row + 1).isEmpty())
            break;
        if (unnamed.contains(row))
            continue;
        QStringList cells = HG_Equipos.Row(row);
        if (to > 0)
            cells[TableStore::TeamRef] = QString::number(to);
        teams.SetRow(to++, cells);
    }
    CopyTable(Form_Datos->HG_Jugadores, HG_Jug_FormSuj);
    // Its players go with it (a rival kept under the placeholder's words
    // keeps its own).
    TextTable &players = Form_Datos->HG_Jugadores;
    for (int r = players.RowCount() - 1; r >= 0; --r)
        if (players.Cell(TableStore::PlayerTeam, r) == kUnnamedRivalKey)
            players.DeleteRow(r);
    if (players.RowCount() == 0)
        players.SetRowCount(1); // the table keeps its one empty row
    Form_Datos->SaveModifiedRivalTeams();
    // A rival file the save could not write keeps the page open with its
    // work: the save said why, and the next "Aceptar" tries again.
    return !RivalChangesUnwritten(*Form_Datos, TForm_Datos::CurrentPlace());
}
