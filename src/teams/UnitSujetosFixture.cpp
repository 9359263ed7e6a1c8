#include "teams/UnitSujetos.h"
#include "teams/UnitSujetosParts.h"

#include "platform/ClickLabel.h"
#include "options/UnitOptions.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeNames.h"
#include "shell/Calend.h"
#include "formats/Colors.h"
#include "app/ErrorLog.h"
#include "formats/Formats.h"
#include "app/LanguageTable.h"
#include "widgets/MemoFields.h"
#include "widgets/PictureControls.h"
#include "pictures/ProceduralIcons.h"
#include "platform/SystemHelpers.h"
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

// ---------------------------------------------------------------- fixture

bool TFormSujetos::CommitFixture()
{
    const QString competition = FCB_Equipo->currentText();
    const QString home = FCB_ELocal->currentText(), away = FCB_EVisitante->currentText();
    if (competition.isEmpty()) {
        ShowMessage(MsgIcon::Information, QStringLiteral("Debe seleccionar un Tipo de Competición para esta sesión."),
                    LangText[1014]);
        FCB_Equipo->setFocus();
        return false;
    }
    if (home.isEmpty() || away.isEmpty()) {
        ShowMessage(MsgIcon::Information,
                    QStringLiteral("Debe completar la información correspondiente al Equipo Local y al Equipo Visitante."),
                    LangText[1014]);
        (home.isEmpty() ? FCB_ELocal : FCB_EVisitante)->setFocus();
        return false;
    }
    const QString day = FlatPanelSujetos->toolTip();
    TeamSeasonText &text = Form_Datos->Memo_Temporal_Equipo;
    const qsizetype tag = text.Lines.indexOf(TeamTags::CALEND.toString(), 20);
    if (tag >= 0) {
        // The day's own record, never one that only mentions the date.
        const int old = text.DayFixtureLine(day);
        if (old > tag)
            text.Lines.removeAt(old);
        const QStringList fields = {day, QStringLiteral("0"), competition, home, away, Edit_Resultado->text(),
                                    QStringLiteral("0"), QStringLiteral("0"), MemoToDollarText(MemoGrupoSujetos)};
        text.Lines.insert(tag + 1, fields.join(u';') + u';');
    }
    SaveCompetitionsSection(text, Form_Datos->HG_Competiciones);
    Form_Datos->SaveModifiedRivalTeams();
    QString why;
    if (!Form_Datos->SaveTeamSeasonFile(0, &why))
        WriteLog(QStringLiteral("Exception: GCAL1144 ") + why);
    return true;
}
