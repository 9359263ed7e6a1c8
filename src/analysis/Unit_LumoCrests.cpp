// The scoreboard's pictures chosen by the analyst: each team's crest (copied
// into the team's folder and recorded in the match row and the team's row,
// whose rival file is rewritten), the competition's logo and colour
// (recorded in the competitions table and the team-season's text).
#include "analysis/Unit_Lumo.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "platform/ClickLabel.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/SafeNames.h"
#include "platform/SystemHelpers.h"
#include "app/ProgramState.h"
#include "teams/TeamSeasonText.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"
#include "widgets/PictureControls.h"
#include "widgets/SaveFailures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>
#include <stdexcept>

namespace {
// Prepares the shared picture dialog: no file name, a starting folder.
FileDialog *PictureDialog(const QString &folder)
{
    // The dialog is shared, so the name left by an earlier choice is cleared. An empty folder
    // means the caller has no starting place to offer.
    FileDialog *d = OpenPictureDialogSuj();
    d->FileName.clear();
    d->InitialDir = folder;
    return d;
}

// The modal scope ends with the message, before the log is written. A fault of None stands for
// failures that did not come from writing a file.
void PictureFailed(TForm_Lumo *w, const QString &code, WriteFault fault = WriteFault::None)
{
    QApplication::beep();
    {
        ModalBoxScope modal(w);
        TellPictureNotTaken(fault);
    }
    WriteLog(QStringLiteral("Exception: ") + code + u' ');
}

// The scope object must outlive Execute, so that the modal state covers the whole time the dialog
// is open. False means that nothing was chosen.
bool ChoosePicture(TForm_Lumo *w, FileDialog *dialog)
{
    ModalBoxScope modal(w);
    return dialog->Execute(w);
}
} // namespace

void TForm_Lumo::Image_Escudo_EAMouseDown()
{
    ImportCrest(1);
}

void TForm_Lumo::Image_Escudo_EBMouseDown()
{
    ImportCrest(2);
}

// Side is 1 or 2 and serves three times: as the column of the team's name, as the offset of its
// crest column and to pick the label and log code.
void TForm_Lumo::ImportCrest(int side)
{
    if (!Form_Datos)
        return;
    TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    const int row = CurrentMatchRow();
    const QString team = matches.Cell(side, row);
    // Side 1 gives column 36 and side 2 gives column 37.
    const int crestColumn = 35 + side;
    const QString code = side == 1 ? QStringLiteral("ESCA3454") : QStringLiteral("ESCB3394");
    ClickLabel *image = side == 1 ? Image_Escudo_EA : Image_Escudo_EB;
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    // The team's folder: its name becomes a path part only when it is a valid one.
    const QString teamFolder = place.IsValid() ? place.RivalFolder(team) : QString();

    const QString stored = NormalizeStoredPath(matches.Cell(crestColumn, row));
    QString start;
    // The dialog opens where the present crest lies. If that file is gone, it opens in the team's
    // folder, created first so that there is one to open; without a valid folder the start stays
    // empty.
    if (!stored.isEmpty() && QFileInfo(stored).isFile()) {
        start = QFileInfo(stored).absolutePath();
    } else if (!teamFolder.isEmpty()) {
        MakeFolderPath(teamFolder);
        start = teamFolder;
    }
    FileDialog *dialog = PictureDialog(start);
    if (!ChoosePicture(this, dialog))
        return;
    // Declared outside the try block so that the handler can still read what CopyFileInto put
    // there.
    WriteFault fault = WriteFault::None;
    try {
        const QString chosen = dialog->FileName;
        if (QFileInfo(chosen).isFile())
            LoadImageFile(chosen, image);
        // Throwing sends this case through the same handler as a failed copy, with the fault still
        // None.
        if (teamFolder.isEmpty())
            throw std::runtime_error("the team's name is no folder name");
        QString why;
        const QString copied = CopyFileInto(chosen, teamFolder, &why, QString(), &fault);
        if (copied.isEmpty())
            throw std::runtime_error(why.toStdString());
        // The path is stored only after the copy succeeded, so a failure leaves the match row with
        // its former crest.
        matches.SetCell(crestColumn, row, copied);
        MarkMatchChanged(row);
        TextTable &teams = Form_Datos->HG_Equipos;
        const int teamRow = teams.FindRow(TableStore::TeamName, team);
        // An empty team name must not match a row whose name is blank, or that row would receive
        // the crest.
        if (teamRow >= 0 && !team.isEmpty()) {
            teams.SetCell(TableStore::TeamCrest, teamRow, copied);
            // The mark has to stand before the save call below, which writes the modified teams.
            teams.SetCell(TableStore::TeamModified, teamRow, QStringLiteral("SI"));
            Form_Datos->SaveModifiedRivalTeams();
        }
    } catch (const std::exception &) {
        PictureFailed(this, code, fault);
    }
}

// With no competition set, the click offers the teams dialog to define one and ends there.
// Otherwise it copies the chosen logo into the team-season's folder and records the copy's path.
void TForm_Lumo::Image_InfoRap_LogoClick()
{
    if (!Form_Datos)
        return;
    const QString competition = Panel_TipoCompetic->toolTip();
    if (competition.isEmpty()) {
        QApplication::beep();
        // Declared outside the block so that the message's modal scope has ended before the teams
        // dialog opens its own.
        QMessageBox::StandardButton answer;
        {
            ModalBoxScope modal(this);
            answer = ShowMessage(MsgIcon::Information,
                                 LangText[8533],
                                 LangText[1004], QMessageBox::Ok | QMessageBox::Cancel);
        }
        if (answer != QMessageBox::Ok)
            return;
        // The own team's page of the teams dialog defines the competitions.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Program().SujetosMode = 2;
        std::unique_ptr<TFormSujetos> dialog(new TFormSujetos(this));
        if (QWidget *buttons = dialog->findChild<QWidget *>(QStringLiteral("Panel_Botones_FormSujetos")))
            buttons->setProperty("Tag", 1);
        // The button's handler is called directly to bring up its page before the dialog is shown.
        // The events are processed under the wait cursor, which is restored before the user gets
        // the dialog.
        dialog->Btn_EquipoPropioClick();
        QCoreApplication::processEvents();
        QApplication::restoreOverrideCursor();
        {
            ModalBoxScope modal(this);
            dialog->exec();
        }
        // The dialog is destroyed first, so that its memory is already released when the working
        // set is trimmed.
        dialog.reset();
        TrimWorkingSet();
        return;
    }
    TextTable &competitions = Form_Datos->HG_Competiciones;
    const int row = competitions.FindRow(1, competition);
    if (row < 0)
        return;
    competitions.SetCurrentRow(row);
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    FileDialog *dialog = PictureDialog(place.IsValid() ? place.Folder() : QString());
    if (!ChoosePicture(this, dialog))
        return;
    const QString chosen = dialog->FileName;
    if (QFileInfo(chosen).isFile()) {
        WriteFault fault = WriteFault::None;
        try {
            LoadImageFile(chosen, Image_InfoRap_Logo);
            if (!place.IsValid())
                throw std::runtime_error("no team-season is open");
            QString why;
            const QString copied = CopyFileInto(chosen, place.Folder(), &why, QString(), &fault);
            if (copied.isEmpty())
                throw std::runtime_error(why.toStdString());
            competitions.SetCell(3, row, copied);
            competitions.Tag = 1;
        } catch (const std::exception &) {
            PictureFailed(this, QStringLiteral("INFR7332"), fault);
        }
    }
    // Reached after a failed copy too, when the section is written with the logo path it had; a
    // cancelled dialog has returned earlier.
    SaveCompetitionsSection(Form_Datos->Memo_Temporal_Equipo, competitions);
}

void TForm_Lumo::Panel_TipoCompeticClick()
{
    if (!Form_Datos)
        return;
    const QString competition = Panel_TipoCompetic->toolTip();
    TextTable &competitions = Form_Datos->HG_Competiciones;
    // An empty name skips the search and takes the same exit as an unknown competition, so a row
    // with a blank name is not picked.
    const int row = competition.isEmpty() ? -1 : competitions.FindRow(1, competition);
    if (row < 0)
        return;
    competitions.SetCurrentRow(row);
    ColorDialog *dialog = ColorDialog1();
    // The dialog starts from the stored colour, with silver as the fallback for text that gives
    // none.
    dialog->Color = TextToQColor(competitions.Cell(2, row), TextToQColor(u"clSilver"));
    TrimWorkingSet();
    bool chosen = false;
    {
        ModalBoxScope modal(this);
        chosen = dialog->Execute(this);
    }
    if (chosen) {
        competitions.SetCell(2, row, QColorToText(dialog->Color));
        // QColor's name has the form #rrggbb, such as #ff0000 for red, which a style sheet accepts
        // as it is.
        Panel_TipoCompetic->setStyleSheet(QStringLiteral("background-color: %1;").arg(dialog->Color.name()));
        competitions.Tag = 1;
    }
    // Unlike the logo's path, a cancelled choice also gets here and saves the section with its
    // colour unchanged.
    SaveCompetitionsSection(Form_Datos->Memo_Temporal_Equipo, competitions);
}
