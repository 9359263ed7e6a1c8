// Operations of the analysis window whose parts are built by other steps of
// the window (work areas, the current-event panel, the video area, the
// timeline, captured frames, search, playback). Each does here only what the
// register and the saving rely on; its own part replaces the body.
#include "analysis/Unit_Lumo.h"

#include "platform/video/TVideoEngine.h"
#include "reports/ReportsDesk.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "widgets/FeatureUnavailable.h"

#include <QDate>

// No templates are listed yet: the wizard goes on as with none, to a blank
// report.
void TForm_Lumo::ListReportTemplates(int /*kind*/, int /*subtype*/)
{
    if (Form2 && Form2->Desk_Informes)
        Form2->Desk_Informes->Memo_Files_Playlist.clear();
    if (FormConfig) {
        FormConfig->Panel2_Nuevo_Cargar_Playlist->move(0, FormConfig->Panel2_Nuevo_Cargar_Playlist->y());
        FormConfig->Btn_NuevoPlaylistClick();
    }
}

// The report itself cannot be made yet: the user is told so.
bool TForm_Lumo::CreateTechnicalReport(const QString & /*folder*/, const QString & /*name*/, int /*kind*/,
                                       int /*subtype*/, const QString & /*addressee*/, const QDate & /*matchDate*/,
                                       const QString & /*home*/, const QString & /*away*/,
                                       const QString & /*competition*/, const QString & /*score*/,
                                       int /*matchCount*/)
{
    ShowFeatureUnavailable();
    return false;
}
