// The teams dialog's minus button: a team-season with all its files, a
// competition type, or a rival's folder, by the page shown.
#include "teams/UnitSujetos.h"
#include "teams/UnitSujetosParts.h"

#include "platform/ProgramFolder.h"
#include "platform/SafeNames.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "teams/TeamSeasonFolders.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QDir>
#include <QScopedValueRollback>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>

using namespace SujetosParts;

void TFormSujetos::Btn_MenosCompeticClick()
{
    if (!MainWindow() || !Form_Datos)
        return;
    switch (Mode()) {
    case 1:
        DeleteTeamSeason();
        break;
    case 0:
    case 2:
        DeleteCompetitionType();
        break;
    case 3:
        DeleteRival();
        break;
    default:
        break;
    }
}

void TFormSujetos::DeleteTeamSeason()
{
    const QString team = ChosenTeam(), season = ChosenSeason();
    if (team.isEmpty() || season.isEmpty() || Edit_Nuevo_EquipoTemp->isVisible() || Edit_Nuevo_TempEquipo->isVisible())
        return;
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, team, season);
    if (!place.IsValid() || !QFileInfo(place.Folder()).isDir())
        return;
    // The key is read afresh: what the page examined before may be stale.
    const std::optional<TeamSeasonText> stored = TForm_Datos::ReadTeamSeasonForKeyCheck(team, season);
    if (stored && !CheckAccessKey(*stored, Edit_Password->text())) {
        ShowMessage(MsgIcon::Warning, LangText[9511], LangText[1014]);
        return;
    }
    const QString question = LangText[9634].arg(Quoted(team), season);
    if (ShowMessage(MsgIcon::Warning, question, LangText[1002], QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    QDir::setCurrent(ProgramFolder());
    QString why;
    if (!DeleteTeamSeasonFolder(place, &why)) {
        WriteLog(QStringLiteral("Exception: BORE3003 ") + why);
        ShowMessage(MsgIcon::Warning, LangText[9636].arg(place.teamSeason), LangText[1006]);
        return;
    }
    if (m_unsavedCopy && m_unsavedCopy->teamSeason == place.teamSeason)
        m_unsavedCopy.reset();
    CloseGoneTeamSeason(place);
    QCoreApplication::processEvents();
    ListTeamFolders(1, Program().DataRoot, FCB_Equipo);
    ForgetTeamSeasonChoice();
    ShowTeamChoice(!Program().CurrentUserName.isEmpty());
}

void TFormSujetos::DeleteCompetitionType()
{
    QTreeWidgetItem *node = TreeView_Competic->currentItem();
    if (!node) {
        ShowMessage(MsgIcon::Information,
                    LangText[9637],
                    LangText[1004]);
    } else if (ShowMessage(MsgIcon::Question,
                           LangText[9638].arg(Quoted(node->text(0))),
                           LangText[1002], QMessageBox::Ok | QMessageBox::Cancel)
               == QMessageBox::Ok) {
        delete node;
        // Gone from the table as well, whichever page it was deleted on:
        // every later writer of the section leaves it out.
        CompetitionsFollowList();
        if (TreeView_Competic->topLevelItemCount() == 0)
            ResetCompetitionPanel();
    }
    if (TreeView_Competic->isVisible())
        TreeView_Competic->setFocus();
}

namespace {
// A deleted rival's players leave `players` and its row leaves `teams`, the
// rows below keeping their numbers as their places. The row it had, or -1.
int ForgetTeam(TextTable &players, TextTable &teams, const QString &team)
{
    for (int r = players.RowCount() - 1; r >= 0; --r)
        if (players.Cell(TableStore::PlayerTeam, r) == team)
            players.DeleteRow(r);
    if (players.RowCount() == 0)
        players.SetRowCount(1); // the table keeps its one empty row
    // Row 1 is the own team's, never a rival's.
    const int row = teams.FindRow(TableStore::TeamName, team, 2);
    if (row < 0)
        return -1;
    teams.DeleteRow(row);
    for (int below = row; below < teams.RowCount() && !teams.Cell(TableStore::TeamRef, below).isEmpty(); ++below)
        teams.SetCell(TableStore::TeamRef, below, QString::number(below));
    return row;
}
} // namespace

void TFormSujetos::DeleteRival()
{
    QTreeWidgetItem *node = TreeView_Competic->currentItem();
    if (!node)
        return;
    const QString rival = node->text(0);
    const QString question = LangText[9635].arg(Quoted(rival), MainWindow()->Panel_Titulo_Temp->text());
    // A new rival still unnamed has no folder: it goes from the page alone,
    // asked first when something was typed for it.
    if (node == UnnamedRivalEntry()) {
        CommitShownRecord();
        const int row = node->data(0, ItemDataRole).toInt();
        if (UnnamedRivalHoldsData(row)
            && ShowMessage(MsgIcon::Warning, question, LangText[1002], QMessageBox::Ok | QMessageBox::Cancel)
                   != QMessageBox::Ok)
            return;
        if (m_squadTeam == rival)
            ForgetSquad();
        for (int r = HG_Jug_FormSuj.RowCount() - 1; r >= 0; --r)
            if (HG_Jug_FormSuj.Cell(TableStore::PlayerTeam, r) == rival)
                HG_Jug_FormSuj.DeleteRow(r);
        if (HG_Jug_FormSuj.RowCount() == 0)
            HG_Jug_FormSuj.SetRowCount(1);
        if (row >= 2)
            HG_Equipos.SetRow(row, {});
        {
            const QScopedValueRollback updating(ListsUpdating, true);
            delete node;
        }
        ShowRival(TreeView_Competic->currentItem());
        return;
    }
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    const QString folder = place.RivalFolder(rival);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    if (ShowMessage(MsgIcon::Warning, question, LangText[1002], QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    QDir::setCurrent(ProgramFolder());
    QString why;
    if (!DeleteRivalFolder(place, rival, &why)) {
        WriteLog(QStringLiteral("Exception: BORE3838 ") + why);
        ShowMessage(MsgIcon::Warning, LangText[9636].arg(rival), LangText[1006]);
        return;
    }
    // The squad shown is the deleted rival's: nothing of it goes back.
    if (m_squadTeam == rival)
        ForgetSquad();
    m_editedTeams.remove(rival);
    // The folder is gone for good, whatever the page's accept: its row and
    // its players leave the page's tables and the program's at once, so no
    // list offers the rival again.
    if (const int row = ForgetTeam(HG_Jug_FormSuj, HG_Equipos, rival); row > 1) {
        // The entries below it name the rows that moved up.
        for (int i = 0; i < TreeView_Competic->topLevelItemCount(); ++i) {
            QTreeWidgetItem *entry = TreeView_Competic->topLevelItem(i);
            if (const int at = entry->data(0, ItemDataRole).toInt(); at > row)
                entry->setData(0, ItemDataRole, at - 1);
        }
    }
    ForgetTeam(Form_Datos->HG_Jugadores, Form_Datos->HG_Equipos, rival);
    {
        const QScopedValueRollback updating(ListsUpdating, true);
        delete node;
    }
    ShowRival(TreeView_Competic->currentItem());
}
