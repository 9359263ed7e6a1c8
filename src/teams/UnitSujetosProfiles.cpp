/*
 * Handles choosing, creating and deleting user profiles in the teams dialog, together with the
 * button for pending clip exports. Program().CurrentUserName holds the profile in use, and the
 * box, the new-name field, the label and the buttons are set to match it. A choice goes through
 * FCB_Select_UsuarioEquipoChange, which reads the profile's options and in mode 1 offers its last
 * team and season. Creation and deletion act on the folder first and change the dialog's state
 * only once that has succeeded. CommitProfileChoice ends the choice by creating the typed profile
 * or opening the window the mode calls for.
 */
#include "teams/UnitSujetos.h"
#include "teams/UnitSujetosParts.h"

#include "analysis/Unit_Lumo.h"
#include "platform/ClickLabel.h"
#include "reports/UnitInformes.h"
#include "options/UnitOptions.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeNames.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "formats/Colors.h"
#include "app/ErrorLog.h"
#include "app/FolderMessages.h"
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

// ---------------------------------------------------------------- profiles

void TFormSujetos::RefillProfiles()
{
    // The choice is kept by its text, as a refill can shift the indexes. A name no longer listed
    // gives -1 from findText, which leaves the box with nothing chosen.
    const QString current = FCB_Select_UsuarioEquipo->currentText();
    ListUserProfiles(FCB_Select_UsuarioEquipo);
    const int i = FCB_Select_UsuarioEquipo->findText(current);
    FCB_Select_UsuarioEquipo->setCurrentIndex(i);
}

void TFormSujetos::ShowProfileButtons(bool profileActive)
{
    Btn_Usuario->setVisible(profileActive);
    Btn_NuevoUsuario->setVisible(!profileActive);
    Btn_Herramientas->setEnabled(profileActive);
    // With a profile "Ana" in use both tooltips end in " (Ana)". The name comes from Program(), so
    // callers set CurrentUserName before they pass true.
    const QString suffix = profileActive && MainWindow() ? QStringLiteral(" (") + Program().CurrentUserName + u')' : QString();
    Btn_Usuario->setToolTip(LangText[2103] + suffix);
    Btn_Herramientas->setToolTip(LangText[2104] + suffix);
}

// The handler is called outright, so the choice takes effect even when entry 0 was already current
// and the box has no change to signal.
void TFormSujetos::ChooseOnlyProfile()
{
    FCB_Select_UsuarioEquipo->setCurrentIndex(0);
    Edit_Nuevo_UsuarioEquipo->setText(FCB_Select_UsuarioEquipo->currentText());
    FCB_Select_UsuarioEquipoChange();
}

void TFormSujetos::FCB_Select_UsuarioEquipoChange()
{
    const int mode = Mode();
    // Hidden until the scan at the end finds something to show; every early return below leaves it
    // hidden.
    Btn_PanelGrabacion->hide();
    const QString name = FCB_Select_UsuarioEquipo->currentText();
    // No choice means no profile: the new-name field takes the place of the box, and modes 8 and 9
    // cannot be accepted until a name is chosen.
    if (name.isEmpty()) {
        if (mode == 8 || mode == 9)
            BitBtnAceptarS->setEnabled(false);
        ShowProfileButtons(false);
        Btn_NuevoUsuario->setToolTip(LangText[2179]);
        FCB_Select_UsuarioEquipo->hide();
        Edit_Nuevo_UsuarioEquipo->show();
        return;
    }
    if (!MainWindow() || !Form_Datos)
        return;
    Program().CurrentUserName = name;
    LabelMiniPanel_Usuario->setText(name);
    ShowProfileButtons(true);
    FCB_Select_UsuarioEquipo->hide();
    Edit_Nuevo_UsuarioEquipo->hide();
    Program().LastComenTecPanelPath.clear();
    if (mode == 8 || mode == 9)
        BitBtnAceptarS->setEnabled(true);
    // The profile is already in use by this point, so a failure while reading its options is only
    // logged and does not undo the choice.
    try {
        // No file: nothing to read. A link in its place is read as refused.
        if (const QFileInfo file(UserOptionsPath(Program().DataRoot, name)); !file.exists() && !file.isSymLink())
            return;
        const UserOptionsRead read =
            ReadUserOptions(Form_Datos->UserOptions_TXT, Program().DataRoot, name, Program().LanguageIndex);
        if (read.firstReport)
            ShowMessage(MsgIcon::Warning, LangText[1240].arg(name), LangText[1014]);
        if (!read.fromFile)
            return;
        // The last team and season signed in are offered only while they
        // are still there: a deleted one is never offered to be made again.
        // A team whose last season went offers its latest one.
        const bool teamListed = FCB_Equipo->findText(read.lastTeam, Qt::MatchExactly) >= 0;
        // Only mode 1 goes on to a team and season. An empty or unlisted last team leaves the team
        // boxes as they were.
        if (mode == 1 && !read.lastTeam.isEmpty() && teamListed) {
            LabelMiniPanel_Equipo->setText(read.lastTeam);
            FCB_Equipo->setCurrentIndex(FCB_Equipo->findText(read.lastTeam, Qt::MatchExactly));
            FCB_Equipo->hide();
            Edit_Nuevo_EquipoTemp->hide();
            Btn_MasCompetic->setEnabled(true);
            Btn_MenosCompetic->setEnabled(true);
            ListTeamSeasons(Program().DataRoot, read.lastTeam, FCB_Temporada);
            FCB_Temporada->setEnabled(true);
            const int season = FCB_Temporada->findText(read.lastSeason, Qt::MatchExactly);
            if (season >= 0)
                FCB_Temporada->setCurrentIndex(season);
            LabelMiniPanel_Temporada->setText(FCB_Temporada->currentText());
            // The season box gives way to its label only when there is a season to show; a team
            // without seasons keeps the box or field in view.
            if (!FCB_Temporada->currentText().isEmpty()) {
                FCB_Temporada->hide();
                Edit_Nuevo_TempEquipo->hide();
            }
            ExaminePair();
        }
        ShowPendingClipsButton(ScanPendingClipExports());
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: SELU8472 ") + QString::fromLocal8Bit(e.what()));
    }
}

void TFormSujetos::Btn_MasUsuarioClick()
{
    // Emptied before a new name is typed: CommitProfileChoice takes a name still empty after
    // CreateUserProfile as a creation that did not happen, and stops there.
    Program().CurrentUserName.clear();
    FCB_Select_UsuarioEquipo->setCurrentIndex(-1);
    LabelMiniPanel_Usuario->clear();
    Edit_Nuevo_UsuarioEquipo->clear();
    ShowProfileButtons(false);
    FCB_Select_UsuarioEquipo->hide();
    Edit_Nuevo_UsuarioEquipo->show();
    Edit_Nuevo_UsuarioEquipo->raise();
    Edit_Nuevo_UsuarioEquipo->setFocus();
    if (Mode() == 1)
        ShowTeamChoice(false);
}

// The boxes and the new-name fields exclude each other. With a profile and three teams the boxes
// show, with a profile and no team the fields do, and without a profile all four are hidden and
// both competition buttons disabled.
void TFormSujetos::ShowTeamChoice(bool profileActive)
{
    // A team-season is chosen only after a profile: the team and season
    // boxes, or the new-name fields when there is no team yet.
    const bool teams = FCB_Equipo->count() > 0;
    FCB_Equipo->setVisible(profileActive && teams);
    FCB_Temporada->setVisible(profileActive && teams);
    Edit_Nuevo_EquipoTemp->setVisible(profileActive && !teams);
    Edit_Nuevo_TempEquipo->setVisible(profileActive && !teams);
    Btn_MasCompetic->setEnabled(profileActive);
    Btn_MenosCompetic->setEnabled(profileActive);
}

void TFormSujetos::CreateUserProfile()
{
    const QString name = Edit_Nuevo_UsuarioEquipo->text();
    if (!MainWindow() || !Form_Datos || name.isEmpty())
        return;
    QString detail;
    FolderFailure failure = FolderFailure::None;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ProfileCreation result = CreateUserProfileFolder(Program().DataRoot, name, &detail, &failure);
    // Restored before the result is looked at, so that no message below appears under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    // A refused name is said why and stays in the field to be corrected; a
    // taken one is emptied, as before.
    const auto refuse = [this](const QString &text, bool keepName) {
        ShowMessage(MsgIcon::Warning, text, LangText[1014]);
        if (!keepName)
            Edit_Nuevo_UsuarioEquipo->clear();
        Edit_Nuevo_UsuarioEquipo->show();
        Edit_Nuevo_UsuarioEquipo->setFocus();
    };
    // Every result but Created returns from inside the switch; what follows it can rely on the
    // folder having been made.
    switch (result) {
    case ProfileCreation::Reserved:
        refuse(LangText[9513].arg(name), false);
        return;
    case ProfileCreation::Invalid:
        refuse(LangText[9512], true);
        return;
    case ProfileCreation::Exists:
        ShowMessage(MsgIcon::Warning,
                    LangText[1220] + u' ' + Quoted(name) + QStringLiteral(". ") + LangText[1221], LangText[1004]);
        Edit_Nuevo_UsuarioEquipo->clear();
        Edit_Nuevo_UsuarioEquipo->show();
        Edit_Nuevo_UsuarioEquipo->setFocus();
        return;
    case ProfileCreation::Failed:
        WriteLog(QStringLiteral("Exception: CRUS3121 ") + detail);
        refuse(FolderFailureMessage(failure, name, Program().DataRoot + QStringLiteral("Users"), detail), true);
        return;
    case ProfileCreation::Created:
        break;
    }
    Program().CurrentUserName = name;
    // A new profile starts from the defaults, never from the options of the
    // profile signed in before.
    Form_Datos->ResetUserOptions();
    // RefillProfiles puts the earlier choice back, so the new name is selected after it, and can
    // be found only once the box has been refilled.
    RefillProfiles();
    FCB_Select_UsuarioEquipo->setCurrentIndex(FCB_Select_UsuarioEquipo->findText(name));
    Form_Datos->RefillUserProfiles();
    Edit_Nuevo_UsuarioEquipo->clear();
    Edit_Nuevo_UsuarioEquipo->hide();
    FCB_Select_UsuarioEquipo->hide();
    LabelMiniPanel_Usuario->setText(name);
    ShowProfileButtons(true);
    const int mode = Mode();
    if (mode == 1)
        ShowTeamChoice(true);
    MainWindow()->OpenOptionsPage(0, 0);
    RestoreOverlay();
}

void TFormSujetos::RestoreOverlay()
{
    // A window opened from this one took the overlay away when it closed.
    if (isVisible())
        ShowDimmingOverlay(this);
}

void TFormSujetos::Btn_MenosUsuarioClick()
{
    if (!MainWindow() || !Form_Datos)
        return;
    // The label stands in when the box has no choice.
    const QString name = FCB_Select_UsuarioEquipo->currentText().isEmpty() ? LabelMiniPanel_Usuario->text()
                                                                           : FCB_Select_UsuarioEquipo->currentText();
    if (name.isEmpty()) {
        ShowMessage(MsgIcon::Information,
                    LangText[9646],
                    LangText[1004]);
        return;
    }
    // An empty name has been turned away above; with it this path would be the Users folder
    // itself, holding all the profiles.
    const QString folder = Program().DataRoot + QStringLiteral("Users/") + name;
    // A name that is no valid path name, or has no folder, deletes nothing: the box is shown again
    // for another choice.
    if (!IsValidPathName(name) || !QFileInfo(folder).isDir()) {
        FCB_Select_UsuarioEquipo->setCurrentIndex(-1);
        FCB_Select_UsuarioEquipo->show();
        FCB_Select_UsuarioEquipo->setFocus();
        return;
    }
    if (ShowMessage(MsgIcon::Warning,
                    LangText[9647].arg(Quoted(name)),
                    LangText[1002], QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    // Windows does not remove a folder that is a process's current directory, so the process moves
    // to the program folder first.
    QDir::setCurrent(ProgramFolder());
    QString why;
    // On failure the method returns before any state is cleared, and the profile stays the current
    // one.
    if (!DeleteUserProfileFolder(Program().DataRoot, name, &why)) {
        ShowMessage(MsgIcon::Warning, LangText[1081], LangText[1004]);
        WriteLog(QStringLiteral("Exception: BORU3082 ") + why);
        return;
    }
    Program().CurrentUserName.clear();
    LabelMiniPanel_Usuario->clear();
    ShowProfileButtons(false);
    ListUserProfiles(FCB_Select_UsuarioEquipo);
    FCB_Select_UsuarioEquipo->setCurrentIndex(-1);
    Form_Datos->RefillUserProfiles();
    Edit_Nuevo_UsuarioEquipo->hide();
    // The box is shown only when two or more profiles remain to choose between.
    FCB_Select_UsuarioEquipo->setVisible(FCB_Select_UsuarioEquipo->count() >= 2);
    if (Mode() == 1) {
        // A team-season is chosen only after a profile: the one the deleted
        // profile had chosen is chosen no more.
        ForgetTeamSeasonChoice();
        ShowTeamChoice(false);
    }
}

void TFormSujetos::Btn_PanelGrabacionClick()
{
    if (!MainWindow())
        return;
    if (ScanPendingClipExports() == 0) {
        // Only damaged jobs, or none: said so, with the damaged ones named.
        ShowMessage(DamagedClipJobsText().isEmpty() ? MsgIcon::Information : MsgIcon::Warning, NoPendingClipsText(),
                    LangText[1004]);
        ShowPendingClipsButton(0);
        return;
    }
    std::unique_ptr<TForm_Options> options(new TForm_Options(this));
    options->ShowOptionsMode(11);
    ScanPendingClipExports();
    QTreeWidget *tree = options->TV_ExportClips;
    tree->expandAll();
    // Counts the top entries plus the children of the first. One entry with no child gives 1 and
    // nothing is selected; one with a single child gives 2 and the top entry is. The inner test
    // keeps an empty tree, whose topLevelItem(0) is null, from being dereferenced.
    if (tree->topLevelItemCount() + (tree->topLevelItemCount() ? tree->topLevelItem(0)->childCount() : 0) > 1)
        tree->setCurrentItem(tree->topLevelItem(0));
    options->UpdateExportClipCounters();
    options->exec();
    // Destroyed here and not at the end of the method, so the window is gone before the rescan and
    // the trim.
    options.reset();
    // The list may have exported or deleted clips: the button counts what is left.
    ShowPendingClipsButton(ScanPendingClipExports());
    TrimWorkingSet();
    RestoreOverlay();
}

void TFormSujetos::ShowPendingClipsButton(int pending)
{
    // The damaged jobs the scan found are named with the count, also when
    // they are all there is: they stay in the folder until dealt with.
    const QString damaged = DamagedClipJobsText();
    if (pending <= 0 && damaged.isEmpty()) {
        Btn_PanelGrabacion->hide();
        return;
    }
    // The tooltip has up to two paragraphs: with 3 pending clips and damaged jobs, the count comes
    // first and the damaged ones after a blank line.
    QStringList hint;
    if (pending > 0)
        hint << (pending == 1 ? LangText[9644] : LangText[9645].arg(pending));
    if (!damaged.isEmpty())
        hint << damaged;
    Btn_PanelGrabacion->setIcon(Pictures().ImageList_Btn16.Get(65));
    Btn_PanelGrabacion->setToolTip(hint.join(QStringLiteral("\n\n")));
    Btn_PanelGrabacion->show();
}


void TFormSujetos::CommitProfileChoice()
{
    const int mode = Mode();
    // A name typed in the visible field wins over whatever the box holds.
    if (Edit_Nuevo_UsuarioEquipo->isVisible() && !Edit_Nuevo_UsuarioEquipo->text().isEmpty()) {
        // The new profile's options window opens from the creation; nothing else follows.
        CreateUserProfile();
        if (Program().CurrentUserName.isEmpty())
            return;
    } else {
        const QString name = FCB_Select_UsuarioEquipo->currentText();
        if (name.isEmpty())
            return;
        Program().CurrentUserName = name;
        if (mode == 8) {
            hide();
            MainWindow()->OpenOptionsPage(Program().OptionsPage, 0);
        } else {
            // The comments window opens for the chosen profile, inserting into
            // the event comment when only the analysis window shows, into the
            // slide object's text when only the reports window does.
            const bool analysis = Form_Lumo.IsVisible();
            const bool reports = Form_Informe1.IsVisible();
            // At most one of the two targets is set. With both windows showing, or neither, both
            // stay null; each form is reached into only when it is visible.
            QPlainTextEdit *memo = analysis && !reports ? Form_Lumo->Memo_ComentarioEvento : nullptr;
            QTextEdit *richEdit = reports && !analysis ? Form_Informe1->Edit_TextObjeto : nullptr;
            MainWindow()->OpenTechCommentsEditor(1, memo, richEdit);
        }
    }
    // The mode was read at the start, before other windows were opened; if SujetosMode differs by
    // now, EndCommit is not called.
    if (Program().SujetosMode == mode)
        EndCommit();
}
