// The teams dialog's picture picker: a team's crest and a competition's logo.
#include "teams/UnitSujetos.h"
#include "teams/UnitSujetosParts.h"

#include "platform/ExternalOpen.h"
#include "widgets/OpenOutside.h"
#include "platform/SystemHelpers.h"
#include "platform/FileDialogs.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "widgets/PictureControls.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QTreeWidget>

using namespace SujetosParts;

void TFormSujetos::ImageEscudoGrupoClick()
{
    PickPicture(false);
}

void TFormSujetos::Image_IconClick()
{
    PickPicture(true);
}

void TFormSujetos::PickPicture(bool logo)
{
    const int mode = Mode();
    if (mode == 4 && !logo) {
        // The team's web page: the crest opens the address typed.
        OpenAndTell(TypedWebAddressUrl(Edit_URL->text()));
        return;
    }
    if (!Form_Datos || (mode != 0 && mode != 2 && mode != 3))
        return;
    const QTreeWidgetItem *node = TreeView_Competic->currentItem();
    if (logo && (!Panel_TW_Competic->isVisible() || !node))
        return;
    if (mode == 3 && !node)
        return;
    // The rival's own folder on the rival page, else the team-season's.
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    const QString folder = mode == 3 ? place.RivalFolder(node->text(0)) : place.Folder();
    FileDialog *dialog = OpenPictureDialogSuj();
    dialog->FileName.clear();
    dialog->InitialDir = QFileInfo(folder).isDir() ? folder : QString();
    if (!dialog->Execute(this) || !QFileInfo(dialog->FileName).isFile())
        return;
    // The table names the copy only once it is there.
    const QString copy = TakePictureInto(dialog->FileName, place.IsValid() ? folder : QString(),
                                         logo ? Image_Icon : ImageEscudoGrupo, QStringLiteral("IMES3983"));
    if (copy.isEmpty())
        return;
    if (logo) {
        TextTable &competitions = Form_Datos->HG_Competiciones;
        const int row = competitions.FindRow(1, node->text(0));
        if (row >= 0) {
            competitions.SetCurrentRow(row);
            competitions.SetCell(3, row, copy);
            competitions.Tag = 1;
        }
        return;
    }
    // The own team's row on its page, the selected rival's on the rival page.
    if (mode != 0)
        MarkTeamModified(TableStore::TeamCrest, copy);
}
