// Saving the open analyses: the records of the marked matches with their
// rival files, the autosave, and the questions before hiding the window or
// starting another analysis.
#include "analysis/Unit_Lumo.h"

#include "analysis/AnalysisRecord.h"
#include "analysis/Unit_LumoParts.h"
#include "widgets/WindowParts.h"
#include "app/ErrorLog.h"
#include "app/ReadFaultText.h"
#include "app/LanguageTable.h"
#include "options/UnitOptions.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramIni.h"
#include "platform/SafeNames.h"
#include "platform/SystemHelpers.h"
#include "platform/WindowMinimise.h"
#include "platform/video/TVideoEngine.h"
#include "reports/UnitInformes.h"
#include "setup/UnitConfig.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "teams/TeamSeasonText.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/SaveFailures.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QCloseEvent>
#include <QHideEvent>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <memory>
#include <stdexcept>
#include <utility>

using namespace LumoParts;

namespace {

// The folders of the open team-season and of the current analysis.
void MakeAnalysisFolders(const TeamSeasonPlace &place)
{
    if (!place.IsValid())
        return;
    const QString folder = place.Folder();
    for (const char *sub : {"Match_DataBase", "Team_DataBase", "Report_DataBase", "Video_DataBase"})
        MakeFolderPath(folder + QLatin1String(sub));
    QString stem = LangText[LangTextArray::kCurrentAnalysisName];
    const int dot = stem.lastIndexOf(u'.');
    if (dot > 0)
        stem.truncate(dot);
    if (IsValidPathName(stem))
        MakeFolderPath(folder + QStringLiteral("Match_DataBase/") + stem);
}

template <class W>
void CloseOpenWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<W *>(w))
            window->close();
}
} // namespace

void TForm_Lumo::BuildAnalysisFileText(int matchRow)
{
    BusyCursor wait;
    Form_Datos->MemoEventos =
        ::BuildAnalysisFileText(*Form_Datos, HyperGrid_Eventos, matchRow, QDateTime::currentDateTime());
}

WriteResult TForm_Lumo::SaveTeamDatabaseFile(int /*ignored*/, int column, int matchRow)
{
    const QString team = Form_Datos->HG_ListaMultiPartidos.Cell(column, matchRow);
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    // The own team is the main window's team label, and the team-season's.
    if (MainWindow() && team == MainWindow()->Label_EQUIPO1->text())
        return {};
    return ::SaveTeamDatabaseFile(*Form_Datos, place, team, place.ownTeam);
}

void TForm_Lumo::Btn_AplicLumo_Guardar2MouseDown(Qt::MouseButton button)
{
    // What the label combo shows is saved as the label it shows; a save
    // nobody asked for leaves it to the user still typing there.
    if (button == Qt::LeftButton && !SavingUnasked)
        CloseLabelCombo(true);
    SavingAnalysis = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{SavingAnalysis};
    TrimWorkingSet();
    if (!MainWindow() || !Form_Datos || Program().TeamSeasonName.isEmpty())
        return;
    MakeAnalysisFolders(TForm_Datos::CurrentPlace());
    if (button != Qt::LeftButton)
        return;

    BusyCursor wait;
    // A rival file a save before could not write, once its match's record
    // was: written by this save, as the box that told of it promised.
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    for (const QString &team : QStringList(RivalFilesUnsaved.values())) {
        const QString file = IsValidPathName(team) ? place.RivalFilePath(team) : team;
        WriteResult written;
        try {
            written = ::SaveTeamDatabaseFile(*Form_Datos, place, team, place.ownTeam);
        } catch (const std::exception &e) {
            written = NotWritten(QString::fromLocal8Bit(e.what()));
        }
        if (written) {
            RivalFilesUnsaved.remove(team);
            SaveFailuresTold.remove(file);
            continue;
        }
        TellSaveFailure(file, file, written, true);
        WriteLog(QStringLiteral("Exception: GUAR2773 ") + written.error);
    }
    TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    for (int r = 0; r < matches.RowCount(); ++r) {
        if (matches.Cell(TableStore::MatchUnsaved, r) != QLatin1String("1"))
            continue;
        // The file being written, for the message when it cannot be.
        QString file = NormalizeStoredPath(matches.Cell(8, r));
        const QString record = file;
        bool recordWritten = false;
        WriteResult written;
        try {
            BuildAnalysisFileText(r);
            written = WriteAnalysisRecord(Form_Datos->MemoEventos, matches.Cell(8, r));
            if (written) {
                matches.SetCell(TableStore::MatchUnsaved, r, QString());
                recordWritten = true;
                for (const int column : {1, 2}) {
                    const QString team = matches.Cell(column, r);
                    file = IsValidPathName(team) ? TForm_Datos::CurrentPlace().RivalFilePath(team) : team;
                    if (written = SaveTeamDatabaseFile(0, column, r); !written) {
                        RivalFilesUnsaved.insert(team);
                        break;
                    }
                    RivalFilesUnsaved.remove(team);
                }
            }
        } catch (const std::exception &e) {
            written = NotWritten(QString::fromLocal8Bit(e.what()));
        }
        if (written) {
            SaveFailuresTold.remove(record);
            continue;
        }
        // This match alone: it keeps its mark unless its record was written,
        // and the others are still saved. The box says why.
        TellSaveFailure(record, file, written, recordWritten);
        WriteLog(QStringLiteral("Exception: GUAR2773 ") + written.error);
    }
    Form_Datos->SaveUserOptions();
}

void TForm_Lumo::TellSaveFailure(const QString &record, const QString &file, const WriteResult &written,
                                 bool recordWritten)
{
    QString text;
    if (recordWritten)
        text = FilesNotSavedMessage({FileNotSaved(file, written)});
    else if (file.isEmpty())
        text = LangText[1037] + WriteFaultLine(written);
    else
        text = LangText[1037] + u'\n' + QDir::toNativeSeparators(file) + WriteFaultLine(written);
    // Told once while it lasts to a save nobody asked for: told at every
    // autosave or every time the pointer comes onto the close button, it
    // would take the click meant for the window.
    const auto told = SaveFailuresTold.constFind(record);
    if (SavingUnasked && told != SaveFailuresTold.cend() && *told == text)
        return;
    SaveFailuresTold.insert(record, text);
    ModalBoxScope modal(this);
    QApplication::restoreOverrideCursor();
    ShowMessage(MsgIcon::Warning, text, LangText[1014]);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TForm_Lumo::Btn_AplicLumo_Guardar2MouseLeave()
{
    // The button stays in its place on the menu: hidden it could not be
    // pressed again.
    Btn_AplicLumo_Guardar2->setDown(false);
}

void TForm_Lumo::Timer_GuardarTimer()
{
    if (ModalBoxOpen || SavingAnalysis || Program().TeamSeasonName.isEmpty())
        return;
    AutomaticSave();
}

void TForm_Lumo::AutomaticSave()
{
    const bool unasked = std::exchange(SavingUnasked, true);
    struct Restore {
        bool &flag;
        bool was;
        ~Restore() { flag = was; }
    } restore{SavingUnasked, unasked};
    Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
}

void TForm_Lumo::BtnFormMaxMouseEnter()
{
    BtnFormMax->raise();
    BtnFormMax->setIcon(Pictures().ImageList_Btn16.Get(41));
    AutomaticSave();
    // The report shown beside the analysis is saved with it.
    if (ReportWindowVisible())
        Form_Informe1->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
}

bool TForm_Lumo::SettleUnsavedMatches()
{
    if (!HasUnsavedMatches())
        return true;
    QMessageBox::StandardButton answer;
    {
        ModalBoxScope modal(this);
        answer = ShowMessage(MsgIcon::Information, LangText[1026], LangText[1025], QMessageBox::Yes | QMessageBox::No);
    }
    if (answer != QMessageBox::Yes) {
        ForgetUnsavedMatches();
        return true;
    }
    Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
    // A match that could not be written keeps its events and its mark.
    return !HasUnsavedMatches();
}

void TForm_Lumo::BtnFormMaxClick()
{
    // Asked before the window goes: a save asked for that fails keeps it,
    // with its match playing where it was.
    if (!SettleUnsavedMatches())
        return;
    hide();
    if (CurrentPlayer)
        CurrentPlayer->ClosePlayer();
    Panel_MatrizDatos->hide();
    FCB_Bus_MostrarTodos->setChecked(true);
    SetTag(PanelTB2, -1);
    // A report shown beside the analysis takes the whole place back by
    // itself, as the analysis hides, however it was closed.
}

void TForm_Lumo::BtnFormMinClick()
{
    // The program goes down as a whole: every window it shows; where nothing
    // can minimise them, every window stays as it is.
    QWidgetList shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown.append(w);
    if (!MinimiseWindows(shown))
        return;
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
}

void TForm_Lumo::Btn_AyudanosClick()
{
    if (!OpenProgramIniPage(FeedbackPageKey()))
        ShowFeatureUnavailable();
}

void TForm_Lumo::PanelTop_LumoDblClick()
{
    if (MainWindow())
        MainWindow()->OpenAboutBox();
}

void TForm_Lumo::FormResize()
{
    // Beside a report the two windows share the main window's place.
    if (ReportWindowVisible())
        return;
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->geometry();
    move(area.x() + area.width() / 2 - width() / 2, area.y() + area.height() / 2 - height() / 2);
}

void TForm_Lumo::HideForScreen()
{
    const bool hiding = std::exchange(HidingForScreen, true);
    hide();
    HidingForScreen = hiding;
    // Unseen, the match must not go on playing (and sounding) under the show.
    if (CurrentPlayer)
        CurrentPlayer->PausePlayer();
}

void TForm_Lumo::closeEvent(QCloseEvent *event)
{
    if (!SettleUnsavedMatches()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TForm_Lumo::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimising hides the window too, and so does the report's show for the
    // time it runs: only a real hide closes the analysis.
    if (!event->spontaneous() && !HidingForScreen)
        FormHide();
}

void TForm_Lumo::FormHide()
{
    CloseOpenWindows<TFormConfig>();
    CloseOpenWindows<TFormSujetos>();
    CloseOpenWindows<TForm_Options>();
    bool empty = true;
    try {
        // A hide that did not ask first asks here; when the save asked for
        // fails, the window comes back with what it holds, as if it had
        // never closed.
        if (!SettleUnsavedMatches()) {
            empty = false;
            QTimer::singleShot(0, this, [this] {
                if (!isVisible()) {
                    show();
                    raise();
                }
            });
        }
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: OCUL4021 ") + QString::fromLocal8Bit(e.what()));
    }
    if (CurrentPlayer)
        CurrentPlayer->PausePlayer();
    ModalBoxOpen = 0;
    if (empty && Form_Datos) {
        // Nothing it showed is left to keep: it opens again with the window.
        CloseLabelCombo(false);
        DeleteAllEvents();
        // The emptied register must never be written over the stored records.
        TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
        for (int r = 0; r < matches.RowCount(); ++r)
            matches.SetCell(TableStore::MatchUnsaved, r, QString());
    }
}

void TForm_Lumo::Btn_AplicLumo_Nuevo2Click()
{
    if (HasUnsavedMatches()) {
        ModalBoxScope modal(this);
        const bool save = ShowMessage(MsgIcon::Information, LangText[1026], LangText[1025],
                                      QMessageBox::Yes | QMessageBox::No)
                          == QMessageBox::Yes;
        if (save)
            Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
        if (CurrentPlayer)
            CurrentPlayer->PausePlayer();
        if (save)
            return;
    }
    if (!MainWindow())
        return;
    Program().ConfigMode = 0;
    {
        BusyCursor wait;
        std::unique_ptr<TFormConfig> setup(new TFormConfig(this));
        QApplication::restoreOverrideCursor();
        setup->exec();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    TrimWorkingSet();
}
