#pragma once
#include "platform/ClickLabel.h"
#include "platform/ImageList.h"
#include "shell/RecordCodecs.h"
#include "shell/SettingsFile.h"

#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

// The main window: start panel, top bar, and the shared state that every
// other window reads or sets through Form2.
class TForm2 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    // ---- Shared state ----
    QString DataRoot;          // data folder, with a trailing "/"
    QString VideoFolder;       // user's video folder (empty = the team-season's own)
    QString ReportFolder;      // user's report folder
    QString TeamSeasonName;    // "Team [season]" of the open team-season
    unsigned SportCode = 0;    // 13 (football) once created
    QString ProductTitle;
    int LanguageIndex = 0;     // 1 Spanish, 2 English, 3 Portuguese
    QString CurrentUserName;
    QString TeamSeasonAccessKey;
    int PanelGap = 10;
    QColor AccentColor;
    int OptionsPage = 0;
    quint8 PauseAfterEventOption = 1;
    quint8 PauseOnPhotoOption = 1;
    quint8 RewindToSequenceStartOption = 0;
    quint8 SearchCommentsOnlyOption = 0;
    quint8 ShowHotKeysOption = 0;
    int CallUpLimit = 18;
    int StartersTeamA = 11;
    int StartersTeamB = 11;
    int ConfigMode = 0;
    quint8 IsNewAnalysis = 0;
    int SujetosMode = 0;
    QString LastComenTecPanelPath;
    int RedrawLockOwner = 0;
    SepPosTable SepPos{};      // separator positions of the last FindSeparators, slots 1 to 500

    // Fills SepPos from the line; returns the line's separator count (more
    // than 500 means the table could not keep them all).
    int FindSeparators(const QString &sep, QStringView line)
    {
        return sep.isEmpty() ? (SepPos.fill(0), 0) : ::FindSeparators(sep.at(0), line, SepPos);
    }

    SettingsFile Memo_VersionActual;   // the settings file's lines while the program runs
    ImageList ImageList_TeclasRapidas; // hot-key icons, 501 images
    ImageList ImageList_Banderas;      // country flags: image k is the flag of country item k

    // ---- Controls ----
    QFrame *PanelTop;
    QLabel *LabelTitulo01;
    QToolButton *BtnFormMax;    // the top bar's close button: the way out of the program
    QToolButton *BtnFormMin;
    QFrame *Panel_Inicio;       // start panel
    QLabel *Image_Portada2;
    QPushButton *BitBtnIni;     // "&Empezar..."
    QToolButton *AcercaDe;
    QToolButton *Btn_Config_INI;
    QPushButton *Btn_ActualizacionPpal;
    QLabel *LabelVersionPpal;
    ClickLabel *ImageESP1, *ImageESP2, *ImageING1, *ImageING2, *ImagePOR1, *ImagePOR2;
    // Hidden country lists: the chosen language's (the dialogs take country
    // names from it) and one per language.
    QComboBox *ComboBox_BanderaPais;
    QComboBox *ComboBox_BanderaPais_ESP, *ComboBox_BanderaPais_ING, *ComboBox_BanderaPais_POR;

    // ---- Handlers ----
    // The create handler; false when start-up could not complete (the reason
    // was shown and logged) and the program must end.
    bool FormCreate();
    void FormActivate();
    void BitBtnIniClick();
    void BtnFormMaxClick();
    void BtnFormMinClick();
    void ImageESP2Click();
    void ImageING2Click();
    void ImagePOR2Click();

    // Loads a language table (0 = by the user's locale) and applies its texts.
    void LoadLanguage(int n);
    // Sets one settings line and saves the file; a failure is logged.
    bool WriteSettingsLine(int line, const QString &text);
    void ShowFeatureUnavailable(int kind = 1);

    // True once the exit was confirmed and the end marker written.
    bool ExitConfirmed() const { return m_exitConfirmed; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void LayoutStartPanel();
    void CreateLanguageControls();
    void RestackFlags(int languageIndex);
    void SelectLanguageByFlag(int languageIndex);
    void ApplyLanguageTexts();
    bool CreateDataFolders();
    int CountPendingClipExports() const;
    void OpenPendingExportPanel();

    bool m_exitConfirmed = false;
};

extern TForm2 *Form2;
