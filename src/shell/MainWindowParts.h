#pragma once
// The main window's own widgets and services that the other windows act on,
// and the desk and overlay they reach through it. The one header of the shell
// that the windows below it include: what they only read (the program's state,
// the shared pictures and dialogs, the redraw lock) lies below the shell.
#include <QImage>
#include <QString>
#include <QStringList>

class QColor;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QTextEdit;
class QToolButton;
class QWidget;
class ReportsDesk;
struct TeamSeasonSections;

// The season calendar on the desk, as the other windows act on it.
class SeasonCalendarParts
{
public:
    QLabel *ImageEscudoEquipo = nullptr; // the own team's crest
    QLabel *URL_Club = nullptr;          // hidden: the club's web address ("" = none)

    // With the dates of Label_FIN, Label_INI and Label_CalStart.
    virtual void Redraw() = 0;
    virtual bool MarkSelectedDay() = 0;
    // The day's fixture line (0 when none).
    virtual int ShowCalendarEntry(int mode, const QString &date) = 0;
    // The open team-season's dates, crest and web address; then drawn.
    virtual void SeasonOpened(const QString &start, const QString &end, const QString &crestPath,
                              const QString &web) = 0;
    virtual void Btn_PanelCalendarioMasClick() = 0;
    virtual void Panel_Titulo_TempDblClick() = 0;

protected:
    ~SeasonCalendarParts() = default;
};

class MainWindowParts
{
public:
    // ---- Widgets ----
    QFrame *PanelTop = nullptr;
    QLabel *LabelTitulo01 = nullptr;
    QLabel *LabelVersionPpal = nullptr;
    QLabel *Image_Portada1 = nullptr;
    // Hidden: the chosen language's country names (the dialogs take them from it).
    QComboBox *ComboBox_BanderaPais = nullptr;
    QFrame *PanelEscritorio = nullptr; // the client area
    QLabel *Label_EQUIPO1 = nullptr, *Label_EQUIPO2 = nullptr;
    QFrame *Panel_Aplicaciones = nullptr; // module menu; Tag: module shown last (0, 2, 3)
    QFrame *PanelCalendario = nullptr;
    QLabel *Panel_Titulo_Temp = nullptr;
    // Hidden "dd/mm/yyyy" holders: the open season's start and end, and the
    // first day the calendar shows ("01/09/1900" until a season sets it).
    QLabel *Label_INI = nullptr, *Label_FIN = nullptr, *Label_CalStart = nullptr;
    QToolButton *BtnBuscarForm2 = nullptr;
    QToolButton *Btn_Mas = nullptr;
    QFrame *PanelInformes = nullptr;         // technical-reports browser, in the calendar's place
    ReportsDesk *Desk_Informes = nullptr;    // the browser's tiles and filters on PanelInformes
    SeasonCalendarParts *Desk_Calendario = nullptr; // the season calendar on PanelCalendario

    // ---- Services ----
    // The main window itself.
    virtual QWidget *Window() = 0;
    // Shows the desk instead of the start panel (the sign-in calls it).
    virtual void ShowDesk() = 0;
    // The start panel again instead of the desk, when no team-season is open
    // any more (the one open was deleted): the desk's tiles emptied without
    // a save, the team's name gone.
    virtual void ShowStartPanel() = 0;
    // Makes the desk (Desk_Calendario and the tiles) on its first call, and
    // does nothing after; the sign-in calls it before it opens a team-season.
    virtual void EnsureDesk() = 0;
    // Makes the reports browser (Desk_Informes) on its first call: on
    // the first showing of the reports module, or when a window first asks
    // for the template list it keeps.
    virtual void EnsureReportsDesk() = 0;
    // The start panel's cover as it shows (the program's picture dimmed, or
    // its logo beside a custom cover); made anew once the desk has replaced
    // the start panel.
    virtual QImage StartCoverPicture() = 0;
    // Themes the window with the own team's three colours.
    virtual void ApplyTeamColors(const QColor &c1, const QColor &c2, const QColor &c3) = 0;
    virtual void OpenOptionsPage(int page, int hook) = 0;
    virtual void OpenTechCommentsEditor(int mode, QPlainTextEdit *memo, QTextEdit *richEdit) = 0;
    // The "not available" box.
    virtual void ShowFeatureUnavailable() = 0;
    virtual void OpenAboutBox() = 0;
    virtual void Btn_Aplic_PlanJuego2Click() = 0;
    // The module the desk shows (0, 2, 3).
    virtual int ModuleShown() const = 0;
    virtual void HideQuickInfo() = 0;
    // A favourite's tile on the desk: the one the favourites' menu acts on
    // (`editCurrent`) changed, or a new one; kind 5 web address, 6 document or
    // program. The desk is then saved.
    virtual void PutFavourite(bool editCurrent, int kind, const QString &caption, const QString &description,
                              const QString &target) = 0;

protected:
    ~MainWindowParts() = default;
};

// The main window; null while there is none (start-up, a window on its own).
MainWindowParts *MainWindow();
// The main window as a widget (a parent, a lock's window); null while there is none.
QWidget *MainWindowWidget();

// The dimming overlay behind every modal dialog; null while there is none.
QWidget *DimmingOverlay();

// ---- The desk's tiles in the open team-season ----
// The desk's records into a header rebuild of the open team-season.
void PutDeskRecords(TeamSeasonSections &sections);
// After the open team-season's text was parsed: the tiles of its records
// (a full load), or none (a team-season without a file yet).
void ShowDeskTiles(const QStringList *notes, const QStringList *links);
// Both sections written into the open team-season's text and the file
// saved: after every move, recolouring, deletion and typing of a tile, at the
// exit, and before the desk is rebuilt for another team-season (or the same
// one read again), so that nothing on the desk is lost by any way out.
void SaveDeskSections();
