#include "shell/Calend.h"
#include "platform/FileWrites.h"
#include "platform/SafeNames.h"
#include "shell/Startup.h"

#include "analysis/Unit_Lumo.h"
#include "pictures/EventIcons.h"
#include "pictures/ProceduralIcons.h"
#include "options/UnitOptions.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/RedrawLock.h"
#include "reports/ReportsDesk.h"
#include "reports/UnitInformes.h"
#include "app/AppInfo.h"
#include "app/DeskLayout.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/SystemHelpers.h"
#include "platform/WindowMinimise.h"
#include "shell/CalendSeason.h"
#include "shell/SessionEnd.h"
#include "shell/DeskTiles.h"
#include "shell/Unit1Splash.h"
#include "shell/UnitTransparent.h"
#include "app/Version.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/SaveFailures.h"
#include "widgets/WindowParts.h"
#include "teams/TeamServices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTreeWidget>

TForm2 *Form2 = nullptr;

namespace {

// The accent of the top bar and the dialogs' title panels ($F4A500 in the
// colour texts' BGR order).
const QColor kDefaultAccent(0x00, 0xA5, 0xF4);

QToolButton *makeToolButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
} // namespace

TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form2"));
    // A new main window starts the program afresh: no one signed in, no
    // options read, no pictures made yet.
    Program() = ProgramState{};
    Pictures() = SharedPictures();
    setMinimumSize(800, 600);

    // The desk is the client area; the top bar lies over it.
    PanelEscritorio = new QFrame(this);
    PanelEscritorio->setObjectName(QStringLiteral("PanelEscritorio"));
    // Its style before its children: a style set later is set again on each.
    PanelEscritorio->setStyleSheet(
        QStringLiteral("QFrame#PanelEscritorio{background:%1;}").arg(DeskColor().name(QColor::HexRgb)));
    PanelTop = new QFrame(this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setAutoFillBackground(true);
    LabelTitulo01 = new QLabel(PanelTop);
    LabelTitulo01->setObjectName(QStringLiteral("LabelTitulo01"));
    LabelTitulo01->setStyleSheet(QStringLiteral("color:white; font-weight:bold;"));
    BtnFormMax = makeToolButton(PanelTop, "BtnFormMax", QStringLiteral("✕"));
    BtnFormMin = makeToolButton(PanelTop, "BtnFormMin", QStringLiteral("–"));
    BtnFormMax->setStyleSheet(QStringLiteral("color:white; font-size:16px;"));
    BtnFormMin->setStyleSheet(QStringLiteral("color:white; font-size:16px;"));
    connect(BtnFormMax, &QToolButton::clicked, this, &TForm2::BtnFormMaxClick);
    connect(BtnFormMin, &QToolButton::clicked, this, &TForm2::BtnFormMinClick);

    Panel_Inicio = new QFrame(PanelEscritorio);
    Panel_Inicio->setObjectName(QStringLiteral("Panel_Inicio"));
    Panel_Inicio->setStyleSheet(QStringLiteral("QFrame#Panel_Inicio{background:#03162f;}"));
    Image_Portada2 = new QLabel(Panel_Inicio);
    Image_Portada2->setObjectName(QStringLiteral("Image_Portada2"));
    Image_Portada2->setAlignment(Qt::AlignCenter);

    BitBtnIni = new QPushButton(Panel_Inicio);
    BitBtnIni->setObjectName(QStringLiteral("BitBtnIni"));
    BitBtnIni->setCursor(Qt::PointingHandCursor);
    BitBtnIni->setStyleSheet(QStringLiteral(
        "QPushButton{background:#f4a500; color:white; font-size:18px; font-weight:bold; border:none; border-radius:4px;}"
        "QPushButton:hover{background:#ffb81c;}"));
    connect(BitBtnIni, &QPushButton::clicked, this, &TForm2::BitBtnIniClick);

    AcercaDe = makeToolButton(Panel_Inicio, "AcercaDe", QStringLiteral("?"));
    Btn_Config_INI = makeToolButton(Panel_Inicio, "Btn_Config_INI", QStringLiteral("⚙"));
    for (QToolButton *b : {AcercaDe, Btn_Config_INI})
        b->setStyleSheet(QStringLiteral("color:white; font-size:20px;"));
    Btn_ActualizacionPpal = new QPushButton(Panel_Inicio);
    Btn_ActualizacionPpal->setObjectName(QStringLiteral("Btn_ActualizacionPpal"));
    Btn_ActualizacionPpal->setFlat(true);
    Btn_ActualizacionPpal->setStyleSheet(QStringLiteral("color:#c8dcf0; text-align:left;"));
    Btn_ActualizacionPpal->setProperty("Tag", 0);

    LabelVersionPpal = new QLabel(PanelTop);
    LabelVersionPpal->setObjectName(QStringLiteral("LabelVersionPpal"));
    LabelVersionPpal->setStyleSheet(QStringLiteral("color:#c8dcf0;"));


    CreateLanguageControls();
    BuildDesk();
    m_filtering = true;
}

SeasonCalendarDesk *TForm2::SeasonCalendar()
{
    EnsureDesk();
    return static_cast<SeasonCalendarDesk *>(Desk_Calendario);
}

MainWindowParts *MainWindow()
{
    return Form2;
}

QWidget *MainWindowWidget()
{
    return Form2;
}

TForm2::~TForm2()
{
    // The controls go after this part of the window, and the desks watch
    // them and the application and read the window: the desks go first, and
    // nothing of the window sees the controls going.
    m_filtering = false;
    DetachWindowHooks(this);
    delete Desk_Informes;
    delete SeasonCalendar();
    delete Desk_Notas;
    delete Desk_Favoritos;
    Desk_Informes = nullptr;
    Desk_Calendario = nullptr;
    Desk_Notas = nullptr;
    Desk_Favoritos = nullptr;
}

bool TForm2::FormCreate(int tableHeld)
{
    Program().SportCode = kSportCode;
    if (FormSplash)
        Image_Portada2->setPixmap(FormSplash->Picture());
    Panel_Inicio->raise();

    Program().TeamSeasonName.clear();
    Program().ProductTitle = ::ProductTitle();
    Program().PanelGap = 10;

    // Settings file and language.
    QString error;
    LoadLanguage(Memo_VersionActual.StartLanguage(&error), tableHeld);
    if (!error.isEmpty()) {
        // No table was named: it is said in Spanish, the program's own language.
        ShowMessage(MsgIcon::Error, LangText[1212], LangText[1006]);
        WriteLog(QStringLiteral("Exception: IDIO1175 ") + error);
    }

    RedrawLockOwner() = 0;
    Program().OptionsPage = 0;
    Program().AccentColor = kDefaultAccent;
    QPalette pal = PanelTop->palette();
    pal.setColor(QPalette::Window, Program().AccentColor);
    PanelTop->setPalette(pal);

    Program().PauseAfterEventOption = 1;
    Program().PauseOnPhotoOption = 1;
    Program().RewindToSequenceStartOption = 0;
    Program().SearchCommentsOnlyOption = 0;
    Program().ShowHotKeysOption = 0;

    QDir::setCurrent(ProgramFolder());
    if (!CreateDataFolders())
        return false;
    // What saves cut short by a kill left behind (whole copies of files)
    // goes now, not when each file happens to be saved again.
    ClearLeftTemporaries(ProgramFolder(), false);
    ClearLeftTemporaries(Program().DataRoot);

    Pictures().ImageList_TeclasRapidas = ImageList(QSize(16, 16));
    const QPixmap blank = QPixmap::fromImage(BlankHotKeyBadge());
    while (Pictures().ImageList_TeclasRapidas.Count() < 501)
        Pictures().ImageList_TeclasRapidas.Add(blank);
    BuildTeamMarkerIcons(1);
    for (int state = 0; state < kTreeStateIconCount; ++state)
        Pictures().ImageList_StateTreeView.Put(state, QPixmap::fromImage(TreeStateIcon16(state)));

    Panel_Inicio->raise();
    TrimWorkingSet();
    // The check runs in the background: start-up never waits on the network.
    StartUpdateCheck();

    LabelVersionPpal->setText(QStringLiteral("  v.") + QStringLiteral(LUMORA_FILE_VERSION) + QStringLiteral("  "));
    LayoutStartPanel();
    WriteLogInBackground(QStringLiteral("\\/"));
    return true;
}

bool TForm2::CreateDataFolders()
{
    Program().DataRoot = ProgramFolder() + QStringLiteral("DATA/");
    const QStringList folders = {QString(), QStringLiteral("Teams"), QStringLiteral("Users"),
                                 QStringLiteral("Users/Var"), QStringLiteral("Users/TechComments"),
                                 QStringLiteral("Users/Templates")};
    for (const QString &sub : folders) {
        const QString path = Program().DataRoot + sub;
        if (QFileInfo(path).isDir())
            continue;
        if (MakeFolderPath(path) != FolderFailure::None) {
            // Without its data folders the program cannot keep anything: say
            // so and end cleanly rather than half start.
            WriteLog(QStringLiteral("Exception: OFDT1101 No se ha podido crear la carpeta ") + path);
            ShowMessage(MsgIcon::Error,
                        QStringLiteral("%1\n%2\n\n%3").arg(LangText[8816], QDir::toNativeSeparators(path), LangText[8817]),
                        LangText[1006].isEmpty() ? QStringLiteral("Error") : LangText[1006]);
            return false;
        }
    }
    return true;
}

void TForm2::FormActivate()
{
    try {
        if (FormSplash)
            FormSplash->hide();
        if (isMaximized() || isFullScreen()) {
            RedrawLockGuard lock(RedrawLockOwner(), 4, this);
            const bool lumo = Form_Lumo.IsVisible();
            const bool informe = Form_Informe1.IsVisible();
            if (lumo || informe)
                lower();
            if (lumo)
                Form_Lumo->raise();
            if (informe)
                Form_Informe1->raise();
        }
        // Back from another window with the reports browser shown: refresh it.
        if (PanelInformes->isVisible())
            Btn_Aplic_PlanJuego2Click();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: FACT73822 ") + QString::fromLocal8Bit(e.what()));
    }
}

void TForm2::BitBtnIniClick()
{
    if (Memo_VersionActual.Number(SettingsFile::NewsLine) < FormTransparent->NewsNumber()) {
        FormTransparent->ShowNews(QRect(Btn_Ayudanos->mapToGlobal(QPoint(0, 0)), Btn_Ayudanos->size()));
        return;
    }
    // The analysis and the report shown belong to the team-season open now:
    // they close first, asking about their work not saved yet, as when
    // leaving the program. The user may still go back to them. They close
    // before the sign-in opens, whatever it then does: it may change the
    // profile, its folders or the team-season under them, and an analysis
    // kept open over those could save its events where they do not belong.
    // So the question says that the analysis closes with either answer.
    if (!CloseShownWork(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, LangText[9961]))
        return;
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = 0;
    EnsureDesk();
    EnsureTableStore();
    Program().SujetosMode = 1;
    // The shared tables keep the open team-season until the sign-in loads
    // another in its place: a sign-in left without one leaves it whole.
    Form_Datos->RefillUserProfiles();
    WriteSettingsLine(SettingsFile::LanguageLine, QString::number(Program().LanguageIndex));

    auto *dialog = new TFormSujetos(this);
    Form_Datos->hide();
    // The analysis window's scoreboard, subject buttons and the squad limits
    // for football, before the sign-in opens a team-season.
    ConfigureScoreboardForSport();
    TrimWorkingSet();
    try {
        dialog->exec();
    } catch (...) {
        // The dialog reports its own failures; it is freed in any case.
    }
    delete dialog;
    TrimWorkingSet();
    QApplication::restoreOverrideCursor();
}

void TForm2::OpenPendingExportPanel()
{
    auto *options = new TForm_Options(this);
    options->ShowOptionsMode(11);
    ScanPendingClipExports();
    options->TV_ExportClips->expandAll();
    if (options->TV_ExportClips->topLevelItemCount() > 0)
        options->TV_ExportClips->setCurrentItem(options->TV_ExportClips->topLevelItem(0));
    options->UpdateExportClipCounters();
    options->exec();
    delete options;
}

void TForm2::BtnFormMaxClick()
{
    // The question takes the screen: a report's show ends first, as Esc
    // ends it, so that its recording holds only the show.
    if (TForm_Informe1 *report = Form_Informe1.Existing())
        report->EndShow();
    const int pending = ScanPendingClipExports();
    bool end = false;
    const QString question = LangText[1001] + QLatin1Char(' ') + Program().ProductTitle + QLatin1Char('.');
    if (pending == 0) {
        end = ShowMessage(MsgIcon::Information, question, LangText[1000], QMessageBox::Ok | QMessageBox::Cancel)
              == QMessageBox::Ok;
    } else {
        const QString text = pending == 1
            ? LangText[9652]
            : LangText[9653].arg(pending);
        if (ShowMessage(MsgIcon::Information, text, LangText[9654], QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes) {
            OpenPendingExportPanel();
        } else {
            end = ShowMessage(MsgIcon::Information, question, LangText[1000], QMessageBox::Ok | QMessageBox::Cancel)
                  == QMessageBox::Ok;
        }
    }
    if (end)
        EndSession();
    QCoreApplication::processEvents();
    QApplication::restoreOverrideCursor();
}

bool TForm2::CloseShownWork(QMessageBox::StandardButtons answers, const QString &closing)
{
    TForm_Lumo *lumo = Form_Lumo.Existing();
    if (lumo && lumo->HasUnsavedMatches()) {
        QMessageBox::StandardButton answer;
        {
            ModalBoxScope modal(lumo);
            const QString question =
                closing.isEmpty() ? LangText[1026] : LangText[1026] + QStringLiteral("\n\n") + closing;
            answer = ShowMessage(MsgIcon::Information, question, LangText[1025], answers);
        }
        // The session ended while the question was up: its end has saved
        // every match already, and nobody gave this answer.
        if (SessionEndWatch::Ended())
            return false;
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return false;
        if (answer == QMessageBox::Yes)
            lumo->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
        else
            lumo->ForgetUnsavedMatches();
        // Events that could not be written stay, with the analysis shown.
        if (lumo->HasUnsavedMatches()) {
            lumo->show();
            lumo->raise();
            return false;
        }
    }
    // A report still shown closes as its own close does: it saves its slide
    // and asks to keep the outline's changes.
    if (TForm_Informe1 *report = Form_Informe1.Existing(); report && report->isVisible())
        report->hide();
    // The analysis closes through its own close, which empties it: nothing
    // of it is left to show or to save afterwards.
    if (lumo) {
        if (lumo->isVisible())
            lumo->hide();
        else
            lumo->FormHide();
    }
    // The session ended while a question was up: its end has saved and
    // written the end marker already, and nothing else may close or ask.
    return !SessionEndWatch::Ended();
}

void TForm2::EndSession()
{
    if (!CloseShownWork(QMessageBox::Yes | QMessageBox::No))
        return;
    if (TForm_Lumo *lumo = Form_Lumo.Existing())
        lumo->StopExitTimers();
    // The desk's notes and favourites go back into the open team-season's
    // text, and the text to its file: edits made since the focus last left
    // their panels would be lost otherwise.
    SaveDeskSections();
    WriteLog(QStringLiteral("/\\"));
    m_exitConfirmed = true;
    QCoreApplication::quit();
}

void TForm2::BtnFormMinClick()
{
    if (!MinimiseWindows({this}))
        return;
    if (QWidget *w = focusWidget())
        w->clearFocus();
}

bool TForm2::WriteSettingsLine(int line, const QString &text)
{
    QString error;
    WriteFault fault = WriteFault::Other;
    if (Memo_VersionActual.WriteSettingsLine(line, text, &error, &fault)) {
        FileSavedAgain(Memo_VersionActual.Path());
        return true;
    }
    WriteLog(QStringLiteral("Exception: SETT1104 ") + error);
    TellFileNotSavedOnce({Memo_VersionActual.Path(), fault});
    return false;
}

void TForm2::ShowFeatureUnavailable()
{
    ::ShowFeatureUnavailable();
}

bool TForm2::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(e);
}

void TForm2::closeEvent(QCloseEvent *e)
{
    // The window system's close goes through the program's exit question.
    if (m_exitConfirmed) {
        e->accept();
        return;
    }
    e->ignore();
    BtnFormMaxClick();
}
