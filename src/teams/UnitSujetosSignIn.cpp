/*
 * Lets a user choose a team and season, open the pair they name, or make it when it has no folder
 * yet. Lists and typed names both end up in two labels, and ExaminePair reads those labels to
 * decide which buttons work. CommitSignIn opens a chosen pair after its key check, and
 * CreateEmptyTeamSeason makes a new one; both leave the loaded data in m_data and show it on the
 * desk. m_keyText holds the stored text a typed key is checked against, and m_newKey holds the
 * first entry of a new key until it is repeated. ExaminePair empties both, so it has to follow a
 * change of the labels and come before a key is typed.
 */
#include "teams/UnitSujetos.h"
#include "teams/UnitSujetosParts.h"

#include "platform/ClickLabel.h"
#include "platform/DimmedDialog.h"
#include "options/UnitOptions.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeNames.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "formats/Colors.h"
#include "app/ErrorLog.h"
#include "app/FolderMessages.h"
#include "formats/Formats.h"
#include "app/LanguageTable.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/MemoFields.h"
#include "widgets/PictureControls.h"
#include "pictures/ProceduralIcons.h"
#include "platform/SystemHelpers.h"
#include "teams/SeasonCalendar.h"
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

// ---------------------------------------------------------------- team and season

QString TFormSujetos::ChosenTeam() const
{
    // The label counts, not the list or the edit field: picking and typing both copy their name
    // here, so later steps need not know which was used.
    return LabelMiniPanel_Equipo->text();
}

QString TFormSujetos::ChosenSeason() const
{
    return LabelMiniPanel_Temporada->text();
}

// Looks for the folder only, not for the file inside it. An empty name, or names that give no
// valid place, count as not existing, so such a pair is never offered for opening.
bool TFormSujetos::PairFolderExists() const
{
    if (!MainWindow() || ChosenTeam().isEmpty() || ChosenSeason().isEmpty())
        return false;
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, ChosenTeam(), ChosenSeason());
    return place.IsValid() && QFileInfo(place.Folder()).isDir();
}

// Puts the button in place of the key field but leaves the field's text alone. Callers that want
// the text gone clear it themselves; CommitSignIn clears it when it finds this button visible and
// enabled.
void TFormSujetos::ShowKeyButton(bool enabled)
{
    Label_CA->hide();
    Edit_Password->hide();
    Btn_Password->show();
    Btn_Password->raise();
    Btn_Password->setEnabled(enabled);
}

// Sets the page for one of three cases: both names given and the folder there (accept), both given
// without a folder (new), or a name missing (neither).
void TFormSujetos::ExaminePair()
{
    // Key text and a half-entered new key belong to the pair chosen before; kept, they would be
    // checked against or written into another team-season.
    m_keyText.reset();
    m_newKey.clear();
    SetKeyLabel(LangText[9600]);
    if (!ChosenTeam().isEmpty() && !ChosenSeason().isEmpty()) {
        if (PairFolderExists()) {
            BtnNuevoEquipoTemp->hide();
            BitBtnAceptarS->setEnabled(true);
            Edit_Password->setEnabled(true);
            SetHeader(LangText[2106]);
            // Stays after accept is enabled: a file that cannot be read makes this call disable it
            // again.
            AccessKeyPrompt();
        } else {
            BtnNuevoEquipoTemp->show();
            BtnNuevoEquipoTemp->raise();
            BtnNuevoEquipoTemp->setEnabled(true);
            BitBtnAceptarS->setEnabled(false);
            // A pair still to be made can be given a key first, so the button works here though
            // accept does not.
            ShowKeyButton(true);
            SetHeader(LangText[2107]);
            ShowCrestThumbnail(QString());
        }
    } else {
        BitBtnAceptarS->setEnabled(false);
        BtnNuevoEquipoTemp->setEnabled(false);
        Edit_Password->setEnabled(false);
        SetHeader(LangText[2105]);
        ShowKeyButton(false);
    }
}

// A new team drops the season chosen for the old one, lists its own seasons and takes the one the
// list has selected, if any. With no team the season list is disabled.
void TFormSujetos::FCB_EquipoChange()
{
    if (Mode() != 1 || !MainWindow())
        return;
    try {
        const QString team = FCB_Equipo->currentText();
        LabelMiniPanel_Equipo->setText(team);
        // Emptied before the new list is read, so that the old season is not paired with the new
        // team when nothing is selected.
        LabelMiniPanel_Temporada->clear();
        if (!team.isEmpty()) {
            FCB_Temporada->setEnabled(true);
            ListTeamSeasons(Program().DataRoot, team, FCB_Temporada);
            FCB_Equipo->hide();
            // An index of -1 means no season is selected: the label stays empty, the list stays
            // open to pick from, and ExaminePair sees an incomplete pair.
            if (FCB_Temporada->currentIndex() >= 0) {
                LabelMiniPanel_Temporada->setText(FCB_Temporada->currentText());
                FCB_Temporada->hide();
            }
            Edit_Nuevo_EquipoTemp->hide();
        } else {
            FCB_Temporada->setEnabled(false);
        }
        ExaminePair();
    } catch (const std::exception &e) {
        WarnTeamSeasonChoice(QStringLiteral("EQUC9395"), e);
    }
}

void TFormSujetos::FCB_TemporadaChange()
{
    if (Mode() != 1)
        return;
    try {
        LabelMiniPanel_Temporada->setText(FCB_Temporada->currentText());
        ExaminePair();
        // With an existing pair the labels alone show the choice. Otherwise the lists and fields
        // keep their state, so the names can still be changed.
        if (PairFolderExists()) {
            for (QWidget *w : {static_cast<QWidget *>(FCB_Equipo), static_cast<QWidget *>(FCB_Temporada),
                               static_cast<QWidget *>(Edit_Nuevo_EquipoTemp),
                               static_cast<QWidget *>(Edit_Nuevo_TempEquipo)})
                w->hide();
        }
    } catch (const std::exception &e) {
        WarnTeamSeasonChoice(QStringLiteral("CART5343"), e);
    }
}

// The labels are emptied before ExaminePair, which reads them. The key field is cleared here
// because ExaminePair does not touch its text.
void TFormSujetos::ForgetTeamSeasonChoice()
{
    FCB_Equipo->setCurrentIndex(-1);
    FCB_Temporada->clear();
    LabelMiniPanel_Equipo->clear();
    LabelMiniPanel_Temporada->clear();
    FCB_Temporada->setEnabled(false);
    m_keyText.reset();
    m_newKey.clear();
    Edit_Password->clear();
    SetKeyLabel(LangText[9600]);
    ExaminePair(); // nothing chosen: accept and key button disabled
    ShowCrestThumbnail(QString());
}

// An empty path is the way to ask for no crest. A missing file and a picture that cannot be
// decoded also hide the label, so an earlier team's crest does not stay in view.
void TFormSujetos::ShowCrestThumbnail(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ImgEscudoEquipoTemp->clear();
        ImgEscudoEquipoTemp->hide();
        return;
    }
    const QPixmap crest(path);
    if (crest.isNull()) {
        ImgEscudoEquipoTemp->hide();
        return;
    }
    // Only the height is fixed and the width follows the picture's proportions: in a label 100
    // high, a crest of 300 by 400 becomes 75 by 100.
    ImgEscudoEquipoTemp->setPixmap(crest.scaledToHeight(ImgEscudoEquipoTemp->height(), Qt::SmoothTransformation));
    ImgEscudoEquipoTemp->show();
}

// Reads the chosen pair's stored text into m_keyText, then shows the key field if that text has a
// key, or the key button if not. CommitSignIn later checks the typed key against this same text.
void TFormSujetos::AccessKeyPrompt()
{
    if (!MainWindow() || !Form_Datos)
        return;
    QString unreadable;
    m_keyText = TForm_Datos::ReadTeamSeasonForKeyCheck(ChosenTeam(), ChosenSeason(), &unreadable);
    if (!unreadable.isEmpty()) {
        // Whether it has a key is not known, nor can it be opened: said
        // when it is chosen, with nothing offered to accept or protect.
        BitBtnAceptarS->setEnabled(false);
        // Disabled, so that no new key can be started for a file that could not be read.
        ShowKeyButton(false);
        ShowCrestThumbnail(QString());
        ShowMessage(MsgIcon::Warning, unreadable, LangText[1006]);
        return;
    }
    // No text and no complaint counts as unprotected, so the key button is offered.
    if (m_keyText && HasAccessKey(*m_keyText)) {
        Btn_Password->hide();
        MiniPanel_EquipoLocal->show();
        Label_CA->show();
        Edit_Password->show();
        Edit_Password->clear();
        Edit_Password->setEnabled(true);
        Edit_Password->setFocus();
    } else {
        ShowKeyButton(true);
    }
    // Only the thumbnail shows the chosen crest: the tables hold the open
    // team-season until the chosen one is loaded, which takes its crest.
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, ChosenTeam(), ChosenSeason());
    // The text names the crest relative to the team-season's folder. Without a text the path is
    // empty, which hides the thumbnail.
    const QString crest = m_keyText ? FileInFolder(place.Folder(), m_keyText->Header(TeamTags::SKD)) : QString();
    ShowCrestThumbnail(crest);
}

// Opens an empty key field for a new key. m_newKey is dropped so that what is typed next counts as
// the first entry, not as the repeat of an abandoned one.
void TFormSujetos::Btn_PasswordClick()
{
    MiniPanel_EquipoLocal->show();
    Label_CA->show();
    SetKeyLabel(LangText[9600]);
    Edit_Password->show();
    Edit_Password->setEnabled(true);
    Edit_Password->clear();
    m_newKey.clear();
    Edit_Password->setFocus();
    // CommitSignIn takes a visible, enabled button to mean that no key is wanted and clears the
    // field, so the button must go while a key is typed.
    Btn_Password->hide();
    ArrangeKeyPanel();
}

// Escape abandons the key; any other key passed in submits the page as the matching button would.
void TFormSujetos::EditPasswordKey(int key)
{
    if (key == Qt::Key_Escape) {
        // The key panel goes and the key button comes back; a protected
        // team-season still opens only with its key, typed after that button.
        m_newKey.clear();
        SetKeyLabel(LangText[9600]);
        Edit_Password->clear();
        ShowKeyButton(true);
        return;
    }
    // The buttons stand as ExaminePair left them: accept enabled with the new button hidden means
    // an existing pair, the new button enabled and in view means one to be made. If neither holds,
    // nothing happens.
    if (BitBtnAceptarS->isEnabled() && BtnNuevoEquipoTemp->isHidden())
        BitBtnAceptarSClick();
    else if (BtnNuevoEquipoTemp->isEnabled() && BtnNuevoEquipoTemp->isVisible())
        BtnNuevoEquipoTempClick();
}

// One button with a meaning per mode: a rival in 3, a competition in 0 and 2, and in 1 two blank
// name fields in place of the lists.
void TFormSujetos::Btn_MasCompeticClick()
{
    if (Mode() == 3) {
        AddRival();
        return;
    }
    if (Mode() == 0 || Mode() == 2) {
        AddCompetition();
        return;
    }
    if (Mode() != 1)
        return;
    FCB_Equipo->setCurrentIndex(-1);
    FCB_Temporada->clear();
    LabelMiniPanel_Equipo->clear();
    LabelMiniPanel_Temporada->clear();
    Edit_Nuevo_EquipoTemp->clear();
    Edit_Nuevo_TempEquipo->clear();
    FCB_Equipo->hide();
    FCB_Temporada->hide();
    Edit_Nuevo_EquipoTemp->show();
    Edit_Nuevo_TempEquipo->show();
    Edit_Nuevo_EquipoTemp->raise();
    Edit_Nuevo_TempEquipo->raise();
    Edit_Nuevo_EquipoTemp->setFocus();
    // Disabled while both names are blank; ExaminePair enables it again once a complete pair is
    // typed.
    ShowKeyButton(false);
    BitBtnAceptarS->setEnabled(false);
    SetHeader(LangText[2107]);
    ShowCrestThumbnail(QString());
}

// Follows the typing: both names go to the labels and the pair is examined at each change, so the
// page switches between new and accept as soon as the names match an existing folder or stop
// matching it.
void TFormSujetos::NamesChanged(bool seasonField)
{
    try {
        LabelMiniPanel_Equipo->setText(Edit_Nuevo_EquipoTemp->text());
        LabelMiniPanel_Temporada->setText(Edit_Nuevo_TempEquipo->text());
        // Only the team decides which seasons are listed, so a change in the season field does not
        // read them again.
        if (!seasonField && !Edit_Nuevo_EquipoTemp->text().isEmpty() && MainWindow())
            ListTeamSeasons(Program().DataRoot, Edit_Nuevo_EquipoTemp->text(), FCB_Temporada);
        ExaminePair();
    } catch (const std::exception &e) {
        WarnTeamSeasonChoice(seasonField ? QStringLiteral("NUEQ8445") : QStringLiteral("NUEQ8444"), e);
    }
}

void TFormSujetos::Edit_Nuevo_EquipoTempChange()
{
    if (Mode() == 1)
        NamesChanged(false);
}

void TFormSujetos::Edit_Nuevo_TempEquipoChange()
{
    if (Mode() == 1)
        NamesChanged(true);
}

// Offers a copy of the team's latest season when it has one, and otherwise makes an empty
// team-season. A No goes on to the empty one; a Yes without the right key makes nothing.
void TFormSujetos::BtnNuevoEquipoTempClick()
{
    if (Mode() != 1 || !MainWindow() || !Form_Datos)
        return;
    const QString team = ChosenTeam(), season = ChosenSeason();
    // A listed team (picked or typed alike) may start from its latest
    // season; the question waits while a new key is being repeated, since
    // that follows a No.
    const QStringList seasons = TeamSeasonNames(Program().DataRoot, team);
    if (!seasons.isEmpty() && FCB_Equipo->findText(team, Qt::MatchExactly) >= 0
        && FCB_Temporada->property("Tag").toInt() != 1 && m_newKey.isEmpty()) {
        // The copy relies on the order of the list: its last season is taken as the latest.
        const QString latest = seasons.last();
        const QString question = LangText[9649].arg(Quoted(team), latest);
        if (ShowMessage(MsgIcon::Question, question, LangText[1004], QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes) {
            // A protected season's data is read into another only with its key.
            if (!LatestSeasonKeyGiven(team, latest))
                return;
            // Marks that a copy was started; the test above then skips the question on a later
            // press.
            FCB_Temporada->setProperty("Tag", 1);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            CopyLatestSeason(team, latest, season);
            QApplication::restoreOverrideCursor();
            return;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Failures are caught here so that the wait cursor set above is taken off again.
    try {
        CreateEmptyTeamSeason();
    } catch (const std::exception &e) {
        WarnTeamSeasonChoice(QStringLiteral("NUEQ8443"), e);
    }
    QApplication::restoreOverrideCursor();
}

// With a key this runs twice. For "abc" the first press finds m_newKey empty, stores "abc" and
// clears the field; on the second, "abc" matches and the folder is made, while "abd" asks for the
// repeat again. Without a key both are empty, so they match at once.
void TFormSujetos::CreateEmptyTeamSeason()
{
    // A key typed after "Proteger con Clave" waits to be repeated.
    if (m_newKey.isEmpty() && !Edit_Password->text().isEmpty()) {
        AskKeyAgain();
        return;
    }
    if (Edit_Password->text() != m_newKey) {
        KeysDiffer();
        return;
    }
    const QString team = ChosenTeam(), season = ChosenSeason();
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, team, season);
    if (!place.IsValid()) {
        RefuseTeamSeasonName(LangText[9512]);
        return;
    }
    // A folder already there is left untouched, so an existing team-season is never overwritten
    // with an empty one.
    if (QFileInfo::exists(place.Folder()))
        return;
    // The folder and the team-season file inside it take the name: both must fit.
    QString detail;
    // Tested before the folder is made, so that a name too long for the file leaves no folder
    // behind.
    FolderFailure failure = FitsNameLength(place.teamSeason + QStringLiteral(".tam")) ? FolderFailure::None
                                                                                     : FolderFailure::NameTooLong;
    if (failure == FolderFailure::None) {
        QDir::setCurrent(ProgramFolder());
        failure = MakeFolderPath(place.Folder(), &detail);
    } else {
        detail = place.Folder() + QStringLiteral(": the name is too long for the team-season file");
    }
    if (failure != FolderFailure::None) {
        WriteLog(QStringLiteral("Exception: NUEQ8443 ") + detail);
        RefuseTeamSeasonName(FolderFailureMessage(failure, place.teamSeason, Program().DataRoot + QStringLiteral("Teams"),
                                                  detail));
        return;
    }
    Edit_Nuevo_EquipoTemp->hide();
    Edit_Nuevo_TempEquipo->hide();
    TakeProfileForNewTeamSeason();
    std::optional<TeamSeasonData> data = Form_Datos->LoadTeamSeasonFile(0, team, season);
    if (!data)
        return;
    // Dated from its name, as a copy is: its title never names another season.
    const SeasonCalendar::SeasonSpan span = SeasonCalendar::SeasonSpanOfName(season, QDate::currentDate());
    data->start = span.start;
    data->end = span.end;
    // Built after the dates are set, since the header takes them from the data.
    TeamSeasonHeader header = HeaderFromData(*data);
    header.accessKey = m_newKey;
    QString why;
    // A failed write leaves by exception before the program's open team-season is renamed below,
    // so later saves are not pointed at a file that was not written.
    if (!WriteTeamSeasonHeader(*Form_Datos, header, place, {}, &why))
        throw std::runtime_error(why.toStdString());
    // Missing subfolders are only logged: the team-season file is already written, so the work
    // goes on.
    if (!MakeTeamSeasonSubfolders(place, &why))
        WriteLog(QStringLiteral("Exception: NUEQ8443 ") + why);
    Program().TeamSeasonName = place.teamSeason;
    // Read from the memo's header, not from m_newKey, so it has to stay after the header write.
    Program().TeamSeasonAccessKey = Form_Datos->Memo_Temporal_Equipo.Header(TeamTags::LUMOS);
    ShowMadeTeamSeasonOnDesk(team, season, *data);
    m_data = data;
    m_newKey.clear();
    Program().SujetosMode = 2;
    ShowSujetosMode(2);
    Btn_EquipoPropioClick();
}


// ---------------------------------------------------------------- sign-in commit

void TFormSujetos::AskKeyAgain()
{
    // The first entry waits (never in a control) until it is typed again.
    m_newKey = Edit_Password->text();
    SetKeyLabel(LangText[9601]);
    ArrangeKeyPanel();
    Edit_Password->clear();
    Edit_Password->setEnabled(true);
    Edit_Password->setFocus();
}

// m_keyText is kept, so the next try is checked against the same stored text without reading the
// file again.
void TFormSujetos::WrongKey()
{
    ShowMessage(MsgIcon::Information, LangText[9511], LangText[1014]);
    Edit_Password->clear();
    Edit_Password->setEnabled(true);
    Edit_Password->setFocus();
}

void TFormSujetos::KeysDiffer()
{
    // The first entry keeps waiting; the repeat is typed again.
    ShowMessage(MsgIcon::Warning, LangText[9510], LangText[1014]);
    Edit_Password->clear();
    Edit_Password->setEnabled(true);
    Edit_Password->setFocus();
}

void TFormSujetos::RefuseTeamSeasonName(const QString &why)
{
    // The page stays where the names can be corrected: both fields shown
    // with what was typed, "Nuevo" ready for the next try.
    ShowMessage(MsgIcon::Warning, why, LangText[1014]);
    for (QLineEdit *field : {Edit_Nuevo_EquipoTemp, Edit_Nuevo_TempEquipo}) {
        field->show();
        field->raise();
    }
    Edit_Nuevo_EquipoTemp->setText(ChosenTeam());
    Edit_Nuevo_TempEquipo->setText(ChosenSeason());
    SetHeader(LangText[2107]);
    Edit_Nuevo_EquipoTemp->setFocus();
}

// Fills m_data and the tables. The first argument is 1 when the folder exists and 0 when it does
// not. False means nothing was loaded, and callers must stop before OpenTeamSeason.
bool TFormSujetos::LoadChosenTeamSeason()
{
    const QString team = ChosenTeam(), season = ChosenSeason();
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, team, season);
    m_data = Form_Datos->LoadTeamSeasonFile(QFileInfo(place.Folder()).isDir() ? 1 : 0, team, season);
    return m_data.has_value();
}

// Commits the profile first, even when no pair is chosen, then takes one of four ways: check a
// stored key, take the repeat of a new key, ask for that repeat, or open without a key. The stored
// key comes first, so a protected team-season cannot be given a new key by this path.
void TFormSujetos::CommitSignIn()
{
    // 1. The profile.
    const QString user = FCB_Select_UsuarioEquipo->currentText().isEmpty() ? LabelMiniPanel_Usuario->text()
                                                                          : FCB_Select_UsuarioEquipo->currentText();
    // An empty, invalid or reserved name gets no folder and leaves the program without a current
    // profile.
    if (!user.isEmpty() && IsValidPathName(user) && !IsReservedProfileName(user)) {
        QDir::setCurrent(ProgramFolder());
        MakeFolderPath(Program().DataRoot + QStringLiteral("Users/") + user);
        Program().CurrentUserName = user;
    } else {
        Program().CurrentUserName.clear();
    }
    if (ChosenTeam().isEmpty() || ChosenSeason().isEmpty())
        return;
    // 2. Nothing of the team-season changes before its key is checked.
    if (Btn_Password->isVisible() && Btn_Password->isEnabled()) {
        Edit_Password->clear();
        m_newKey.clear();
    }
    const bool isProtected = m_keyText && HasAccessKey(*m_keyText);
    if (isProtected) {
        // Checked before anything is loaded: a wrong key leaves the open team-season's tables as
        // they were.
        if (!CheckAccessKey(*m_keyText, Edit_Password->text())) {
            WrongKey();
            return;
        }
        if (!LoadChosenTeamSeason())
            return;
        OpenTeamSeason();
        return;
    }
    if (!m_newKey.isEmpty()) {
        // The repeated entry of a key that protects the team-season from now on.
        if (Edit_Password->text() != m_newKey) {
            KeysDiffer();
            return;
        }
        // The load must come before SetAccessKey, which works on the memo holding the loaded text.
        if (!LoadChosenTeamSeason())
            return;
        SetAccessKey(Form_Datos->Memo_Temporal_Equipo, m_newKey);
        QString why;
        // Opened only once the key is on disk. When the save fails m_newKey and the field keep
        // their text, so the next accept matches again and retries.
        if (!Form_Datos->SaveTeamSeasonFile(0, &why)) {
            WriteLog(QStringLiteral("Exception: SELU8473 ") + why);
            ShowMessage(MsgIcon::Warning,
                        QStringLiteral("Error code: SELU8473\n")
                            + QDir::toNativeSeparators(TForm_Datos::CurrentPlace().FilePath()),
                        QStringLiteral("Error"));
            return;
        }
        m_newKey.clear();
        OpenTeamSeason();
        return;
    }
    // A first entry of "abc" reaches this point with m_newKey empty and is sent to be repeated;
    // the next accept then takes the branch above. A field opened but left empty falls through and
    // opens without a key.
    if (!(Btn_Password->isVisible() && Btn_Password->isEnabled()) && !Edit_Password->text().isEmpty()) {
        // The key field was opened to protect the team-season: ask the key again.
        AskKeyAgain();
        return;
    }
    if (!LoadChosenTeamSeason())
        return;
    OpenTeamSeason();
}

// Expects m_data to be loaded and the key settled, as it checks neither. It names the team-season
// as the open one, shows it on the desk and remembers it in the user's options.
void TFormSujetos::OpenTeamSeason()
{
    const QString team = ChosenTeam(), season = ChosenSeason();
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, team, season);
    Program().TeamSeasonName = place.teamSeason;
    Program().CurrentUserName = IsValidPathName(FCB_Select_UsuarioEquipo->currentText())
                                 ? FCB_Select_UsuarioEquipo->currentText()
                                 : LabelMiniPanel_Usuario->text();
    QDir::setCurrent(ProgramFolder());
    QString why;
    if (!MakeTeamSeasonSubfolders(place, &why))
        WriteLog(QStringLiteral("Exception: SELU8474 ") + why);
    ShowTeamSeasonOnDesk(team, m_data.value_or(TeamSeasonData{}));
    // A reference, so the team and season written below land in the list that SaveUserOptions is
    // called on. The size is tested before each use because the lines are reached by fixed index.
    QStringList &options = Form_Datos->UserOptions_TXT;
    if (options.size() == kUserOptionLines && options[UserOptionLine::CalendarEnlarged].toInt() > 0)
        MainWindow()->Desk_Calendario->Btn_PanelCalendarioMasClick();
    if (options.size() == kUserOptionLines) {
        options[UserOptionLine::LastTeam] = team;
        options[UserOptionLine::LastSeason] = season;
        Form_Datos->SaveUserOptions();
    }
    EndCommit();
}

// Fills the desk from the data handed in, not from m_data, so callers may show a team-season
// before they store it. The main window must exist; it is not tested here.
void TFormSujetos::ShowTeamSeasonOnDesk(const QString &team, const TeamSeasonData &data)
{
    MainWindow()->Label_EQUIPO1->setText(team);
    MainWindow()->Label_EQUIPO2->setText(team);
    MainWindow()->ApplyTeamColors(TextToQColor(data.colors[0]), TextToQColor(data.colors[1]),
                                  TextToQColor(data.colors[2]));
    MainWindow()->ShowDesk();
    MainWindow()->Label_EQUIPO1->show();
    MainWindow()->Label_EQUIPO2->show();
    MainWindow()->Desk_Calendario->SeasonOpened(FormatDate(data.start), FormatDate(data.end), data.crestPath, data.web);
}

void TFormSujetos::NameNewSeasonOnDesk(const QString &season)
{
    // Only holds the place: CalendarIniFinClick overwrites it when a start date is picked.
    MainWindow()->Label_CalStart->setText(QStringLiteral("01/09/1900"));
    MainWindow()->Panel_Titulo_Temp->setText(LangText[9086] + u' ' + season);
}

// The order matters: the new season's start date and title are written after the general desk
// filling, so they are what remains on view.
void TFormSujetos::ShowMadeTeamSeasonOnDesk(const QString &team, const QString &season, const TeamSeasonData &data)
{
    ShowTeamSeasonOnDesk(team, data);
    // Its calendar's first month is chosen when its own-team page is accepted.
    NameNewSeasonOnDesk(season);
    if (isVisible())
        ShowDimmingOverlay(this);
}

// Undoes a sign-in in two independent parts, first the profile with its options, then the
// team-season. Either is left alone if it is still what it was when the dialog opened.
void TFormSujetos::ReturnToWhatWasOpen()
{
    if (!MainWindow() || !Form_Datos)
        return;
    // The profile of before, while it is there; its options with it.
    if (Program().CurrentUserName != m_userAtOpen) {
        const bool there = !m_userAtOpen.isEmpty() && IsValidPathName(m_userAtOpen)
                           && QFileInfo(Program().DataRoot + QStringLiteral("Users/") + m_userAtOpen).isDir();
        Program().CurrentUserName = there ? m_userAtOpen : QString();
        // The options saved at opening are taken back only if the profile's folder still exists
        // and the list is complete; otherwise they are reset, so another profile's options do not
        // carry over.
        if (there && m_optionsAtOpen.size() == kUserOptionLines)
            Form_Datos->UserOptions_TXT = m_optionsAtOpen;
        else
            Form_Datos->ResetUserOptions();
    }
    // Nothing was loaded in place of the open team-season: it is whole.
    if (Program().TeamSeasonName == m_openAtSignIn)
        return;
    // A team-season made here was loaded and its own-team page left: the one
    // open before is read again from its file, as it was last saved.
    const TeamSeasonPlace before{Program().DataRoot, m_openAtSignIn, TeamSeasonPlace::TeamOf(m_openAtSignIn)};
    // The stored name is split back into team and season for the load. A folder that is there but
    // whose file does not load falls through to the closing below.
    if (!m_openAtSignIn.isEmpty() && before.IsValid() && QFileInfo(before.Folder()).isDir()) {
        if (const std::optional<TeamSeasonData> data =
                Form_Datos->LoadTeamSeasonFile(1, before.ownTeam, TeamSeasonPlace::SeasonOf(m_openAtSignIn))) {
            m_data = data;
            QDir::setCurrent(ProgramFolder());
            ShowTeamSeasonOnDesk(before.ownTeam, *data);
            return;
        }
    }
    // Reached when nothing was open before, or when it can no longer be read. Closing keeps the
    // team-season made here from staying open after its page was left.
    CloseOpenTeamSeason();
}
