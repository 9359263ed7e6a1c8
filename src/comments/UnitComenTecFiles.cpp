// The comments window's panel files: listing, opening, loading, creating,
// saving, saving as and deleting, and the panel-name checks.
#include "comments/UnitComenTec.h"
#include "comments/UnitComenTecParts.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "comments/ComenTecPanelFile.h"
#include "platform/ClickLabel.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/SafeNames.h"
#include "formats/TaggedText.h"
#include "app/ProgramState.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace ComenTecParts;
using namespace ComenTec;

namespace {

QString UsersRoot()
{
    // DataRoot is joined without a separator and so has to end with one; the result itself ends
    // with none.
    return Program().DataRoot + QStringLiteral("Users");
}

QString UserFolder()
{
    return ComenTecUserFolder(UsersRoot(), Program().CurrentUserName);
}

void SetLastPanelPath(const QString &path)
{
    // The path is shared by the whole program. The insert popup offers its create commands when
    // this is not empty, so it has to follow each load, save and delete.
    Program().LastComenTecPanelPath = path;
}

} // namespace

QString TForm_ComenTec::PanelName() const
{
    // The combo's text is the panel's name even while the combo is hidden behind the label, so
    // code that changes panels has to set that text.
    return FCB_File_ComenTec->currentText();
}

bool TForm_ComenTec::NewPanelEditShown() const
{
    // isVisibleTo asks whether the field would show within its panel, so the answer holds even
    // while the window itself is not on screen.
    return Edit_NuevaFile_ComenTec->isVisibleTo(MiniPanel_FileComenTec);
}

void TForm_ComenTec::ShowNameAsLabel()
{
    // The label takes a copy of the name, so the combo's text has to be set before this is called.
    Label_MiniPanel_FileComenT->setText(PanelName());
    Label_MiniPanel_FileComenT->show();
    FCB_File_ComenTec->hide();
}

void TForm_ComenTec::ShowCombo()
{
    Label_MiniPanel_FileComenT->hide();
    FCB_File_ComenTec->show();
}

void TForm_ComenTec::EmptyPanel()
{
    Catalogue->Clear();
    // The flags are lowered after Clear, so that whatever the clearing marks does not make an
    // emptied panel look worth saving.
    Catalogue->SetPanelModified(false);
    Catalogue->SetCommentsModified(false);
}

void TForm_ComenTec::LoadComenTecPanel(const QString &path)
{
    // A path that is no file is passed over without an exception, so LoadPanelReporting returns
    // true for it although nothing was loaded.
    if (!QFileInfo(path).isFile())
        return;
    QStringList lines;
    QString why;
    // A file that can't be read, deciphered or that holds no panel changes nothing.
    if (!ReadComenTecPanelFile(path, &lines, &why))
        throw std::runtime_error(why.toStdString());
    // Either section is enough for a panel; a file is refused when both are missing.
    if (FindSection(lines, kCategoriesTag, kFirstTagLine) < 0 && FindSection(lines, kCommentsTag, kFirstTagLine) < 0)
        throw std::runtime_error((path + QStringLiteral(": no es un panel de Comentarios Técnicos")).toStdString());
    // The window's state changes from here on. Both throws lie above, so a refused file leaves the
    // open panel, its path and its name as they were.
    CurrentPanelPath = path;
    SetLastPanelPath(path);
    FCB_File_ComenTec->setEditText(QFileInfo(path).completeBaseName());
    Catalogue->LoadLines(lines);
    // Filling the trees is not an edit: the flags are lowered after LoadLines, or a panel just
    // opened could be saved again for nothing.
    Catalogue->SetPanelModified(false);
    Catalogue->SetCommentsModified(false);
}

bool TForm_ComenTec::LoadPanelReporting(const QString &path)
{
    try {
        LoadComenTecPanel(path);
        return true;
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: RCCT0390 ") + QString::fromLocal8Bit(e.what()));
        ModalBoxFrame frame;
        ShowMessage(MsgIcon::Warning, LangText[9674],
                    LangText[1014]);
        return false;
    }
}

void TForm_ComenTec::ListComenTecPanels(const QString &usersRoot, const QString &userFolder)
{
    FCB_File_ComenTec->clear();
    const QString shared = ComenTecSharedFolder(usersRoot);
    // The shared folder is made if need be before it is listed, so a first run finds an empty
    // folder.
    MakeFolderPath(shared);
    const QStringList names = ListComenTecPanelNames(shared, userFolder);
    FCB_File_ComenTec->addItems(names);
    if (names.size() == 1) {
        // A single panel is opened without asking. The text is set first because the handler
        // called next reads the name from it.
        FCB_File_ComenTec->setEditText(names.first());
        FCB_File_ComenTecChange();
    } else if (names.size() > 1) {
        EmptyPanel();
        FCB_File_ComenTec->setEditText(QString());
        ShowCombo();
    } else {
        // With no panel to choose, the window goes straight to naming a new one.
        Btn_NewFileComenTClick();
    }
}

bool TForm_ComenTec::SaveComenTecPanel(const QString &path)
{
    // True means no save failed, which includes having nothing to save. A caller that needs the
    // file written regardless has to mark the panel modified first, as creating and saving as do.
    if ((!Catalogue->PanelModified() && !Catalogue->CommentsModified()) || PanelName().isEmpty())
        return true;
    // The flag is read before PanelText composes the file, so the failure branch can put back the
    // value it had before the save began.
    const bool commentsModified = Catalogue->CommentsModified();
    SetLastPanelPath(path);
    const QStringList text = Catalogue->PanelText(QDate::currentDate());
    // The file is tried after its folder is there; `written` keeps the first of the two failures
    // for the report.
    WriteResult written = MakeFolderInside(QFileInfo(path).absolutePath(), QString());
    if (written)
        written = WriteComenTecPanelFile(path, text);
    if (!written) {
        // Nothing was written: the changes stay marked, to be saved again.
        Catalogue->SetCommentsModified(commentsModified);
        // This is raised even if just the comments had changed, so the next save does not take the
        // early return.
        Catalogue->SetPanelModified(true);
        ReportSaveFailure(path, written);
        return false;
    }
    // A success lets the timer's save report again, once, should a later one fail.
    m_saveFailureShown = false;
    // MatchFixedString alone ignores case, so MatchCaseSensitive is added: names that differ in
    // case get entries of their own.
    if (FCB_File_ComenTec->findText(QFileInfo(path).completeBaseName(), Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        FCB_File_ComenTec->addItem(PanelName());
    Edit_NuevaFile_ComenTec->hide();
    Catalogue->SetPanelModified(false);
    return true;
}

void TForm_ComenTec::ReportSaveFailure(const QString &path, const WriteResult &why)
{
    WriteLog(QStringLiteral("Exception: GCTC4651 ") + why.error);
    // Said at every save the user asks for (the save, "Aceptar", the close);
    // the timer's, which retries every 30 s, says it once until a save
    // succeeds again.
    if (m_saveFailureShown && m_savingUnasked)
        return;
    m_saveFailureShown = true;
    ModalBoxFrame frame;
    ShowMessage(MsgIcon::Warning,
                LangText[1230] + QStringLiteral("\n") + QDir::toNativeSeparators(path) + QStringLiteral(": ")
                    + WriteFaultText(why),
                LangText[1014]);
}

bool TForm_ComenTec::Btn_SaveComenTClick()
{
    const QString name = PanelName();
    // No name yet, an open box or a label being edited put the save off, not make it fail. The
    // result is true and the changes stay marked for a later call.
    if (name.isEmpty() || ModalBoxFrame::Open() || TV_Categorias->IsEditing() || TV_ComentariosT->IsEditing())
        return true;
    if (!IsPanelFileName(name))
        return true;
    const QString target = ComenTecSaveTarget(CurrentPanelPath, UserFolder(), UsersRoot(), name);
    // The tooltip names the target even when SaveComenTecPanel then finds nothing changed and
    // writes nothing.
    Btn_SaveComenT->setToolTip(LangText[9679].arg(target));
    return SaveComenTecPanel(target);
}

void TForm_ComenTec::CreateComenTecPanel()
{
    const QString name = Edit_NuevaFile_ComenTec->text();
    // LangText[2162] is refused as a name even if it would do for a file. ValidatePanelName is
    // called for its message; its result is not needed here.
    if (!IsPanelFileName(name) || name == LangText[2162]) {
        ValidatePanelName(name);
        Edit_NuevaFile_ComenTec->setFocus();
        return;
    }
    const bool signedIn = !Program().CurrentUserName.isEmpty();
    // A signed-in user's panel goes into the user's folder, otherwise into the shared one. The
    // name is joined on directly, so both folder functions have to return a trailing separator.
    const QString path = (signedIn ? UserFolder() : ComenTecSharedFolder(UsersRoot())) + name + kExtension;
    CurrentPanelPath = path;
    // A panel of the name in either folder: the list holds the name once and
    // opens the shared one, so a second panel of that name could never be
    // opened by its name.
    if (QFileInfo::exists(path) || !FindComenTecPanel(ComenTecSharedFolder(UsersRoot()), UserFolder(), name).isEmpty()) {
        {
            // The inner block closes the frame before the focus goes back to the field.
            ModalBoxFrame frame;
            ShowMessage(MsgIcon::Warning,
                        LangText[9673].arg(Quoted(name)),
                        LangText[1004]);
        }
        Edit_NuevaFile_ComenTec->setFocus();
        return;
    }
    SetLastPanelPath(path);
    // The new panel has no changes yet, and SaveComenTecPanel skips an unmarked one; without this
    // no file would be created.
    Catalogue->SetPanelModified(true);
    FCB_File_ComenTec->setEditText(name);
    if (FCB_File_ComenTec->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        FCB_File_ComenTec->addItem(name);
    // Qt makes the first item added to an empty combo the current one, so the text is set again
    // after the add.
    FCB_File_ComenTec->setEditText(name);
    ShowNameAsLabel();
    // The empty panel file exists from now on.
    Btn_SaveComenTClick();
    // A successful save has hidden the field already; this covers the save that was put off or
    // failed.
    Edit_NuevaFile_ComenTec->hide();
}

bool TForm_ComenTec::ValidatePanelName(const QString &name)
{
    if (!name.isEmpty() && name != LangText[2162] && IsPanelFileName(name))
        return true;
    {
        ModalBoxFrame frame;
        ShowMessage(MsgIcon::Information,
                    LangText[9675],
                    LangText[1014]);
    }
    // The combo can be hidden behind the label or the new-name field; then the focus is left
    // alone.
    if (FCB_File_ComenTec->isVisible()) {
        FCB_File_ComenTec->setFocus();
        FCB_File_ComenTec->lineEdit()->selectAll();
    }
    return false;
}

void TForm_ComenTec::FCB_File_ComenTecChange()
{
    // The old panel is saved to its own path: the combo already holds the name of the panel to
    // open next.
    if (Catalogue->PanelModified() && !CurrentPanelPath.isEmpty())
        SaveComenTecPanel(CurrentPanelPath);
    const QString name = PanelName();
    // While a new panel is being named, a change of the combo's text must not load anything.
    if (name.isEmpty() || NewPanelEditShown())
        return;
    const QString path = FindComenTecPanel(ComenTecSharedFolder(UsersRoot()), UserFolder(), name);
    if (!path.isEmpty())
        LoadPanelReporting(path);
    ShowNameAsLabel();
}

void TForm_ComenTec::BtnRecuperarComenTecClick()
{
    FileDialog *dialog = OpenDialog_ComenTec;
    dialog->Title = LangText[9677];
    dialog->Filter = LangText[8147] + QStringLiteral(" (*.ctc)|*.ctc");
    dialog->DefaultExt = QStringLiteral("ctc");
    // The first use starts in the users' root; after that the dialog starts in the folder of the
    // file chosen last.
    if (dialog->InitialDir.isEmpty())
        dialog->InitialDir = UsersRoot();
    dialog->FileName.clear();
    bool chosen = false;
    {
        ModalBoxFrame frame;
        // Accepting the dialog is not enough: a typed name that is no existing file counts as
        // nothing chosen.
        chosen = dialog->Execute(this) && QFileInfo(dialog->FileName).isFile();
    }
    if (!chosen)
        return;
    ModalBoxFrame frame;
    BusyCursor busy;
    const QString path = dialog->FileName;
    dialog->InitialDir = QFileInfo(path).absolutePath();
    try {
        if (Catalogue->PanelModified() || Catalogue->CommentsModified()) {
            // The panel open so far is kept before another one replaces it.
            const QString name = PanelName();
            // The frame above is open, so Btn_SaveComenTClick would put the save off;
            // SaveComenTecPanel is called directly.
            if (!name.isEmpty() && IsPanelFileName(name))
                SaveComenTecPanel(ComenTecSaveTarget(CurrentPanelPath, UserFolder(), UsersRoot(), name));
        }
    } catch (const std::exception &e) {
        // An exception while keeping the old panel is logged, and the chosen file is still loaded.
        WriteLog(QStringLiteral("Exception: GCTC4652 ") + QString::fromLocal8Bit(e.what()));
    }
    if (LoadPanelReporting(path)) {
        ShowNameAsLabel();
        Edit_NuevaFile_ComenTec->hide();
    }
}

void TForm_ComenTec::Btn_SaveAsComenTClick()
{
    if (PanelName().isEmpty())
        return;
    FileDialog *dialog = SaveDialog_ComenTec;
    dialog->Title = LangText[9678];
    dialog->DefaultExt = QStringLiteral("ctc");
    dialog->Filter = LangText[8148] + QStringLiteral(" (*.ctc)|*.ctc|All Files (*.*)|*.*");
    // The dialog starts beside the open panel's file, or in the user's folder if that file does
    // not exist.
    dialog->InitialDir = QFileInfo(CurrentPanelPath).isFile() ? QFileInfo(CurrentPanelPath).absolutePath() : UserFolder();
    dialog->FileName = PanelName();
    ModalBoxFrame frame;
    if (!dialog->Execute(this))
        return;
    const QString path = WithDefaultExtension(dialog->FileName, dialog->DefaultExt);
    // The new name is set before the save, because SaveComenTecPanel adds the combo's text to the
    // list.
    FCB_File_ComenTec->setEditText(QFileInfo(path).completeBaseName());
    // An unchanged panel has to be written under its new name too, so it is marked to get past the
    // early return.
    Catalogue->SetPanelModified(true);
    // The box is open until the end, so the save runs directly.
    if (SaveComenTecPanel(path)) {
        // The window moves over to the new file once it is written; after a failure later saves
        // still go by the old path.
        CurrentPanelPath = path;
        SetLastPanelPath(path);
    }
    ShowNameAsLabel();
}

void TForm_ComenTec::Btn_BorrarFileComenTClick()
{
    // While a new panel is being named there is nothing to delete, so the command calls the naming
    // off.
    if (NewPanelEditShown()) {
        Salir_NuevoArchivoExecute();
        return;
    }
    if (CurrentPanelPath.isEmpty() || !QFileInfo(CurrentPanelPath).isFile())
        return;
    ModalBoxFrame frame;
    const QString name = QFileInfo(CurrentPanelPath).completeBaseName();
    const auto answer = ShowMessage(
        MsgIcon::Warning,
        LangText[9676].arg(Quoted(name)),
        LangText[1002], QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return;
    try {
        QFile file(CurrentPanelPath);
        // remove() reports failure by its result; the throw turns that into a log entry and skips
        // the rest, so the panel stays open as it was.
        if (!file.remove())
            throw std::runtime_error((CurrentPanelPath + QStringLiteral(": ") + file.errorString()).toStdString());
        SetLastPanelPath(QString());
        // The deleted panel's changes go with it.
        EmptyPanel();
        // Emptying the panel and clearing its path come before the listing, which can reach a
        // save: a panel still marked would be written again and bring the deleted file back.
        CurrentPanelPath.clear();
        ListComenTecPanels(UsersRoot(), UserFolder());
        // Whatever the listing opened, the window ends on the new-name field with an empty panel.
        Btn_NewFileComenTClick();
        FCB_File_ComenTec->setEditText(QString());
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: BORF9291 ") + QString::fromLocal8Bit(e.what()));
    }
}

void TForm_ComenTec::Btn_NewFileComenTClick()
{
    // The open panel is saved first, while its name and path still stand; the lines below drop
    // both along with its contents.
    Btn_SaveComenTClick();
    // The field lies over the combo, one pixel inside each edge: a combo of 200 x 24 at (10, 5)
    // gives 198 x 22 at (11, 6).
    Edit_NuevaFile_ComenTec->setGeometry(FCB_File_ComenTec->geometry().adjusted(1, 1, -1, -1));
    Edit_NuevaFile_ComenTec->clear();
    Label_MiniPanel_FileComenT->hide();
    Edit_NuevaFile_ComenTec->show();
    Edit_NuevaFile_ComenTec->raise();
    Edit_NuevaFile_ComenTec->setFocus();
    FCB_File_ComenTec->setEditText(QString());
    FCB_File_ComenTec->hide();
    EmptyPanel();
    CurrentPanelPath.clear();
}

void TForm_ComenTec::Edit_NuevaFile_ComenTecKeyPress()
{
    // An empty field is passed over here, so it brings up no message about the name.
    if (!Edit_NuevaFile_ComenTec->text().isEmpty())
        CreateComenTecPanel();
}

void TForm_ComenTec::Salir_NuevoArchivoExecute()
{
    Edit_NuevaFile_ComenTec->clear();
    Edit_NuevaFile_ComenTec->hide();
    ShowCombo();
}

void TForm_ComenTec::Label_MiniPanel_FileComenTClick()
{
    // With panels in the list the click offers them; with none there is nothing to pick, so the
    // field for a new name opens instead.
    if (FCB_File_ComenTec->count() > 0) {
        ShowCombo();
        FCB_File_ComenTec->setFocus();
    } else {
        Label_MiniPanel_FileComenT->hide();
        Edit_NuevaFile_ComenTec->clear();
        Edit_NuevaFile_ComenTec->show();
        Edit_NuevaFile_ComenTec->setFocus();
    }
}

void TForm_ComenTec::BitBtnAceptarComTecClick()
{
    // No panel chosen: nothing of a panel to keep. The text composed to be
    // inserted is handed over all the same: "Aceptar" is the insert.
    if (FCB_File_ComenTec->isVisibleTo(this) && PanelName().isEmpty()) {
        if (ComenTecMode == 1)
            DeliverInsertedText();
        accept();
        return;
    }
    // A name typed but not yet confirmed creates its panel now. If the name is refused the field
    // stays up, the next test fails and the window does not close.
    if (NewPanelEditShown() && !Edit_NuevaFile_ComenTec->text().isEmpty())
        CreateComenTecPanel();
    if (!NewPanelEditShown() && ValidatePanelName(PanelName())) {
        // The text is handed over before accept() ends the dialog.
        if (ComenTecMode == 1)
            DeliverInsertedText();
        accept();
        return;
    }
    if (NewPanelEditShown())
        Edit_NuevaFile_ComenTec->setFocus();
}
