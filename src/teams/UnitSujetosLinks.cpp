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

// ---------------------------------------------------------------- web address and favourite links

bool TFormSujetos::CommitWeb()
{
    const QString url = Edit_URL->text();
    if (!url.startsWith(QLatin1String("www.")) && !url.startsWith(QLatin1String("http://"))) {
        ShowMessage(MsgIcon::Warning, QStringLiteral("Compruebe que ha introducido una dirección válida de Internet (URL)."),
                    LangText[1014]);
        Edit_URL->setFocus();
        return false;
    }
    if (Mode() == 4) {
        Form_Datos->Memo_Temporal_Equipo.SetHeader(TeamTags::WEB, url);
        QString why;
        if (!Form_Datos->SaveTeamSeasonFile(0, &why))
            WriteLog(QStringLiteral("Exception: GWEB3145 ") + why);
    }
    return true;
}

bool TFormSujetos::CommitLink()
{
    if (Mode() == 5) {
        const QString url = Edit_Link->text();
        if (!url.startsWith(QLatin1String("www.")) && !url.startsWith(QLatin1String("http://"))) {
            ShowMessage(MsgIcon::Warning,
                        QStringLiteral("Compruebe que ha introducido una dirección válida de Internet (URL)."),
                        LangText[1014]);
            Edit_Link->setFocus();
            return false;
        }
        return true;
    }
    if (!QFileInfo(Edit_Link->text()).isFile()) {
        ShowMessage(MsgIcon::Warning, QStringLiteral("Compruebe que ha introducido un vínculo correcto a un documento."),
                    LangText[1014]);
        Edit_Link->setFocus();
        return false;
    }
    return true;
}
