// The teams dialog's new season copied from the latest one, and the season
// dates of the own-team page.
#include "teams/UnitSujetos.h"
#include "teams/UnitSujetosParts.h"

#include "app/ErrorLog.h"
#include "formats/Formats.h"
#include "platform/KeyPrompt.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeNames.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "teams/SeasonCalendar.h"
#include "teams/TeamSeasonFolders.h"
#include "teams/Unit_DATOS.h"

#include <QCalendarWidget>
#include <QDir>
#include <QPushButton>
#include <QLabel>

using namespace SujetosParts;

// ---------------------------------------------------------------- copy of the latest season

bool TFormSujetos::CopyLatestSeason(const QString &team, const QString &latest, const QString &season)
{
    const TeamSeasonPlace from = TeamSeasonPlace::For(Program().DataRoot, team, latest);
    const TeamSeasonPlace to = TeamSeasonPlace::For(Program().DataRoot, team, season);
    try {
        QString why;
        // The desk's latest moves and lines reach the file the copy is made from.
        SaveDeskSections();
        QDir::setCurrent(ProgramFolder());
        if (!CopyTeamSeasonFolder(from, to, &why))
            throw std::runtime_error(why.toStdString());
        TakeProfileForNewTeamSeason();
        // The copy's text: new paths and today's dates, the season's
        // fixtures, analysed matches and notes gone; it reaches the disk at
        // the own-team accept.
        m_data = Form_Datos->LoadTeamSeasonFile(2, team, season);
        if (!m_data) {
            // Nothing of the new season was used yet: it goes again.
            DeleteTeamSeasonFolder(to);
            return false;
        }
        // The season's dates fit its name, so that its own-team page can be
        // accepted as it comes (a season of one day never could).
        const SeasonCalendar::SeasonSpan span = SeasonCalendar::SeasonSpanOfName(season, QDate::currentDate());
        m_data->start = span.start;
        m_data->end = span.end;
        Form_Datos->Memo_Temporal_Equipo.SetHeader(TeamTags::INI, FormatDate(span.start));
        Form_Datos->Memo_Temporal_Equipo.SetHeader(TeamTags::FIN, FormatDate(span.end));
        m_unsavedCopy = to;
        // The chooser's pages edit copies of what the copy brought (rivals, squads).
        CopyTable(HG_Jug_FormSuj, Form_Datos->HG_Jugadores);
        CopyTable(HG_Equipos, Form_Datos->HG_Equipos);
        Edit_Nuevo_EquipoTemp->hide();
        Edit_Nuevo_TempEquipo->hide();
        Label_Inicio1->setText(FormatDate(span.start));
        Label_Final1->setText(FormatDate(span.end));
        ShowMadeTeamSeasonOnDesk(team, season, *m_data);
        m_newKey.clear();
        Program().SujetosMode = 2;
        ShowSujetosMode(2);
        return true;
    } catch (const std::exception &e) {
        WarnTeamSeasonChoice(QStringLiteral("NUEQ8443"), e);
    }
    return false;
}

bool TFormSujetos::LatestSeasonKeyGiven(const QString &team, const QString &latest)
{
    const std::optional<TeamSeasonText> stored = TForm_Datos::ReadTeamSeasonForKeyCheck(team, latest);
    if (!stored || !HasAccessKey(*stored))
        return true;
    const std::optional<QString> typed = AskForKey(this, {LangText[9900].arg(Quoted(team), latest), LangText[9600]},
                                                   LangText[2000], LangText[2002], kAccessKeyLength);
    if (!typed)
        return false;
    if (!CheckAccessKey(*stored, *typed)) {
        ShowMessage(MsgIcon::Warning, LangText[9511], LangText[1014]);
        return false;
    }
    return true;
}

void TFormSujetos::DropUnsavedCopy()
{
    if (!m_unsavedCopy)
        return;
    const TeamSeasonPlace copy = *m_unsavedCopy;
    m_unsavedCopy.reset();
    QDir::setCurrent(ProgramFolder());
    QString why;
    if (!DeleteTeamSeasonFolder(copy, &why))
        WriteLog(QStringLiteral("Exception: NUEQ8443 ") + why);
    CloseGoneTeamSeason(copy);
}

void TFormSujetos::CloseGoneTeamSeason(const TeamSeasonPlace &gone)
{
    // Nothing may write into a team-season that is gone, nor show or name
    // it: no save brings its folder back, no sign-in offers it again.
    if (Program().TeamSeasonName == gone.teamSeason)
        CloseOpenTeamSeason();
}

void TFormSujetos::CloseOpenTeamSeason()
{
    Program().TeamSeasonName.clear();
    Program().TeamSeasonAccessKey.clear();
    m_data.reset();
    if (Form_Datos) {
        Form_Datos->Memo_Temporal_Equipo.Clear();
        Form_Datos->MemoTemporal_ED.clear();
        Form_Datos->ClearTablesForSignIn();
    }
    if (MainWindow())
        MainWindow()->ShowStartPanel();
}

void TFormSujetos::TakeProfileForNewTeamSeason()
{
    const QString user = FCB_Select_UsuarioEquipo->currentText().isEmpty() ? LabelMiniPanel_Usuario->text()
                                                                          : FCB_Select_UsuarioEquipo->currentText();
    Program().CurrentUserName = IsValidPathName(user) ? user : QString();
}

// ---------------------------------------------------------------- season dates

void TFormSujetos::SeasonDateClick(int which)
{
    if (Mode() != 2)
        return;
    const bool editingIt = CalendarIniFin->isVisible() && Label_Inicio0->property("Tag").toInt() == which;
    if (editingIt) {
        HideDatePicker();
        return;
    }
    QLabel *date = which == 1 ? Label_Inicio1 : Label_Final1;
    Label_Inicio0->setProperty("Tag", which);
    Label_Inicio1->setStyleSheet(QStringLiteral("color:%1;").arg(which == 1 ? "red" : "black"));
    Label_Final1->setStyleSheet(QStringLiteral("color:%1;").arg(which == 2 ? "red" : "black"));
    QDate shown = ParseDate(date->text());
    if (!shown.isValid()) {
        WriteLog(which == 1 ? QStringLiteral("Exception: CDAT3738 ") : QStringLiteral("Exception: CDAT3739 "));
        shown = QDate::currentDate();
    }
    CalendarIniFin->setSelectedDate(shown);
    // Centred under the date, 2 pixels below it, kept 5 pixels above the accept button.
    CalendarIniFin->resize(CalendarIniFin->sizeHint());
    const QPoint at = date->mapTo(this, QPoint(0, 0));
    int x = at.x() + date->width() / 2 - CalendarIniFin->width() / 2;
    int y = at.y() + date->height() + 2;
    if (y + CalendarIniFin->height() > BitBtnAceptarS->y() - 5)
        y = BitBtnAceptarS->y() - 5 - CalendarIniFin->height();
    x = qBound(0, x, qMax(0, width() - CalendarIniFin->width()));
    CalendarIniFin->move(x, qMax(0, y));
    CalendarIniFin->show();
    CalendarIniFin->raise();
    CalendarIniFin->setFocus();
}

void TFormSujetos::CalendarIniFinClick(QDate day)
{
    if (Mode() != 2)
        return;
    const QString text = FormatDate(day);
    if (Label_Inicio0->property("Tag").toInt() == 1) {
        Label_Inicio1->setText(text);
        if (MainWindow())
            MainWindow()->Label_CalStart->setText(text);
    } else if (Label_Inicio0->property("Tag").toInt() == 2) {
        Label_Final1->setText(text);
    }
}

void TFormSujetos::HideDatePicker()
{
    CalendarIniFin->hide();
    Label_Inicio1->setStyleSheet(QStringLiteral("color:black;"));
    Label_Final1->setStyleSheet(QStringLiteral("color:black;"));
}
