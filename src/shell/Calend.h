#pragma once
#include "shell/MainWindowParts.h"
#include "platform/ClickLabel.h"
#include "platform/RedrawLock.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "platform/FileDialogs.h"
#include "platform/ImageList.h"
#include "formats/RecordCodecs.h"
#include "app/SettingsFile.h"
#include "app/UpdateCheck.h"

#include <QColor>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <functional>

class QPlainTextEdit;
class QTextEdit;
// The main window: start panel, top bar and desk. The other windows act on
// its parts through MainWindowParts.h.
class ReportsDesk;
class SeasonCalendarDesk;
class DeskNotes;
class DeskFavourites;
class TForm_Lumo;
class TForm_Informe1;

class TForm2 : public QWidget, public MainWindowParts
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    QWidget *Window() override { return this; }
    // The season calendar with all its controls (Desk_Calendario); the first
    // call makes the desk.
    SeasonCalendarDesk *SeasonCalendar();
    // Builds the desk's calendar, reports browser, notes and favourites once:
    // the sign-in and the desk's openers call it, and so may whatever needs
    // the desk before the sign-in.
    void EnsureDesk() override;
    void EnsureReportsDesk() override;
    QImage StartCoverPicture() override;

    SepPosTable SepPos{};      // separator positions of the last FindSeparators, slots 1 to 500

    // Fills SepPos from the line; returns the line's separator count (more
    // than 500 means the table could not keep them all).
    int FindSeparators(const QString &sep, QStringView line)
    {
        return sep.isEmpty() ? (SepPos.fill(0), 0) : ::FindSeparators(sep.at(0), line, SepPos);
    }

    SettingsFile Memo_VersionActual;   // the settings file's lines while the program runs
    QStringList Memo_UltimaVersion;    // the update manifest's lines (placeholders until read)

    // ---- Controls ----
    QToolButton *BtnFormMax;    // the top bar's close button: the way out of the program
    QToolButton *BtnFormMin;
    QFrame *Panel_Inicio;       // start panel
    QLabel *Image_Portada2;
    QPushButton *BitBtnIni;     // "&Empezar..."
    QToolButton *AcercaDe;
    QToolButton *Btn_Config_INI;
    QPushButton *Btn_ActualizacionPpal;
    ClickLabel *ImageESP1, *ImageESP2, *ImageING1, *ImageING2, *ImagePOR1, *ImagePOR2;

    // ---- Desk (CalendDesk.cpp) ----
    QFrame *Panel_IconoLumo;
    QLabel *ImagePanelPpal;
    QToolButton *Btn_Ayudanos;
    QToolButton *Btn_Config_Form2;
    QLabel *Panel2_Aplicaciones;      // its title
    QToolButton *Btn_Aplic_Competic2, *Btn_Aplic_Equipo2, *Btn_Aplic_EditarLumo2, *Btn_Aplic_PlanJuego2;
    QLabel *Modo_Selecc;              // marker of the module shown
    QToolButton *BtnExpandir_Calendario;
    QFrame *Panel_InfoRapida_Competic;
    QFrame *Panel_Notas;
    QFrame *Panel_Internet;           // favourites
    DeskNotes *Desk_Notas = nullptr;          // the notes' tiles on Panel_Notas (DeskTiles.h)
    DeskFavourites *Desk_Favoritos = nullptr; // the favourites' tiles on Panel_Internet

    // ---- Handlers ----
    // The create handler; false when start-up could not complete (the reason
    // was shown and logged) and the program must end. `tableHeld`: the
    // language whose table the texts hold already (0 none), read no second
    // time when it is the one to load.
    bool FormCreate(int tableHeld = 0);
    void FormActivate();
    void BitBtnIniClick();
    void BtnFormMaxClick();
    void BtnFormMinClick();
    void ImageESP2Click();
    void ImageING2Click();
    void ImagePOR2Click();

    // Loads a language table (0 = by the user's locale) and applies its texts;
    // the table is not read again when it is `tableHeld`, the one the texts
    // hold already.
    void LoadLanguage(int n, int tableHeld = 0);
    // The texts of the language loaded, on the analysis and report windows:
    // LoadLanguage sets them on the windows made by then, start-up on each
    // when it is made.
    void ApplyAnalysisWindowTexts(TForm_Lumo *window);
    void ApplyReportWindowTexts(TForm_Informe1 *window);
    // Sets one settings line and saves the file; a failure is logged.
    bool WriteSettingsLine(int line, const QString &text);
    // The "not available" box (widgets/FeatureUnavailable.h), for the
    // windows that reach it through the main window.
    void ShowFeatureUnavailable() override;

    // ---- Desk, module menu and openers (CalendDesk.cpp) ----
    // Shows the desk instead of the start panel (the sign-in calls it).
    void ShowDesk() override;
    void ShowStartPanel() override;
    void Btn_Aplic_Competic2Click();
    void Btn_Aplic_PlanJuego2Click() override;
    // The teams button released with the given button and keys.
    void Btn_Aplic_Equipo2MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers keys);
    void Btn_Aplic_EditarLumo2MouseDown();
    void Btn_Config_Form2Click();
    void OpenOptionsPage(int page, int hook) override;
    void OpenTechCommentsEditor(int mode, QPlainTextEdit *memo, QTextEdit *richEdit) override;
    // Themes the window with the own team's three colours.
    void ApplyTeamColors(const QColor &c1, const QColor &c2, const QColor &c3) override;

    // Mouse-leave looks of the four module buttons.
    void RestMenuButtons();
    void OpenAboutBox() override;
    void PutFavourite(bool editCurrent, int kind, const QString &caption, const QString &description,
                      const QString &target) override;

    // ---- Update check (CalendDesk.cpp) ----
    void StartUpdateCheck();
    void ShowUpdateAvailable();
    void Btn_ActualizacionPpalMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers keys);
    // Starts the updater after `notice`; the program then ends. A missing or
    // failing updater is reported; `failureCode` marks a logged failure.
    void StartUpdater(const QString &notice, const QString &failureCode);
    // Caption of the update button for the last check (for a language change).
    void RefreshUpdateButton();

signals:
    // The update check has set the update button.
    void updateCheckDone();

public:

    // True once the exit was confirmed and the end marker written.
    bool ExitConfirmed() const { return m_exitConfirmed; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class ReportsDesk;
    void LayoutStartPanel();
    void CreateLanguageControls();
    void BuildDesk();
    // Runs `make`, which builds parts of the desk in the window already made.
    void MakeDeskParts(const std::function<void()> &make);
    void PanelEscritorioResize();
    void PanelTopResize();
    void Panel_AplicacionesResize();
    void MenuButtonEnter(QToolButton *button);
    void MenuButtonLeave(QToolButton *button);
    void SetMenuButtonLook(QToolButton *button, const QPixmap &glyph, bool captionShown);
    void SetStartButtonLook(bool hot);
    void PlaceModeMarker(QToolButton *button);
    void HideQuickInfo() override;
    int ModuleShown() const override;
    void UpdateCheckFinished(const UpdateCheckResult &result);
    void EndSession();
    // The analysis and the report shown close through their own closes, the
    // analysis first asking about its events not saved yet with `answers`
    // (Yes saves them, No lets them go, Cancel goes back); `closing` is the
    // question's last sentence, saying what closes whatever the answer. False
    // when the user went back or the events could not be saved: the analysis
    // is then shown with them and nothing has closed.
    bool CloseShownWork(QMessageBox::StandardButtons answers, const QString &closing = QString());
    void RestackFlags(int languageIndex);
    void SelectLanguageByFlag(int languageIndex);
    void ApplyLanguageTexts();
    void ApplyMainWindowTexts();
    bool CreateDataFolders();
    void OpenPendingExportPanel();

    bool m_filtering = false; // the event filter acts from the end of building to the start of destruction
    bool m_exitConfirmed = false;
    UpdateChecker *m_updateChecker = nullptr;
    UpdateCheckResult m_updateResult;
    bool m_updateChecked = false;
    QPixmap m_customCover;
    // Set once the desk has replaced the start panel, which does not come
    // back in a session (leaving the desk ends it): its pictures are given
    // back and no longer laid out.
    bool m_startPanelGone = false;
    QDateTime m_customCoverTime;
};

extern TForm2 *Form2;

// Loads Qt's own translation of its standard dialogs for the language.
void InstallStandardDialogTranslation(int languageIndex);
