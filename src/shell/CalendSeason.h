#pragma once
// The main window's season calendar: twelve months of day cells in one
// picture, the results strip under it, the legend, the four selection marks,
// the quick-info panel of a day's fixture and the rival search. It lives on
// the main window's `PanelCalendario` and reads the open team-season's text
// and tables (see teams/SeasonCalendar.h for its rules).
#include "shell/MainWindowParts.h"
#include "teams/SeasonCalendar.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QObject>

class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TForm2;

class SeasonCalendarDesk : public QObject, public SeasonCalendarParts
{
    Q_OBJECT
public:
    SeasonCalendarDesk(TForm2 *main);

    // ---- Controls on PanelCalendario ----
    QLabel *Image_Calendario_Temp, *Image_Calendario_Result;
    QFrame *Celda_Selected, *Dia_Semana_Selected, *Mes_Selected, *Competi_Selected;
    QToolButton *BtnMasMes, *BtnMenosMes;
    QFrame *Panel_Nomenclatura;
    QLabel *Image_Nomenclatura;
    QToolButton *BtnNomenclatura;
    QFrame *MiniPanel_LogoEquipo;
    QMenu *PopupMenu_Escudo;
    QToolButton *Btn_PanelCalendarioMas, *Btn_PanelCalendarioMenos;
    QToolButton *BtnContraer_Calendario; // on the desk, beside BtnExpandir_Calendario
    QPlainTextEdit *FlatMemo1;           // hidden: the sorted result list

    // ---- Quick-info panel (Panel_InfoRapida_Competic) ----
    QPushButton *Btn_EditCompetic, *Btn_BorrarCompetic;
    QLabel *Label_Fecha_Competic;
    QFrame *Panel_InfoRap_Logo;
    QLabel *Image_InfoRap_Logo;
    QFrame *Panel_EscudoEA, *Panel_EscudoEB;
    QLabel *Imge_EscudoEA, *Imge_EscudoEB;
    QLabel *Panel_InfoRap_Local, *Panel_InfoRap_Visit, *Panel_InfoRap_Marc_L, *Panel_InfoRap_Marc_V;
    QPlainTextEdit *Memo_InfoRapida_Competic;
    QPushButton *Btn_Informe1, *Btn_Informe2, *Btn_Informe3;

    // ---- Rival search ----
    QComboBox *FCB_BuscarRival;
    QFrame *PanelEquiposSearch;
    QPushButton *BtnBuscarE_Ant, *BtnBuscarE_Sig;

    // ---- Fields ----
    SeasonCalendar::Cells Cells;       // DayCellRect and DayCellText
    int SelectedDayCell = 0;
    int StripBaseY = 40, StripWonY = 0, StripDrawnY = 0, StripLostY = 0;

    // ---- Drawing ----
    void DrawSeasonCalendar(QDate seasonEnd, QDate seasonStart, QDate calendarStart);
    // With the dates of Label_FIN, Label_INI and Label_CalStart.
    void Redraw() override;
    void DrawCalendarLegend();
    bool MarkSelectedDay() override;

    // The open team-season's state: season labels (today for a date that
    // does not read), calendar start, crest and web address; then drawn,
    // the season's first day selected.
    void SeasonOpened(const QString &start, const QString &end, const QString &crestPath, const QString &web) override;

    // ---- Quick info ----
    // The day's fixture line (0 when none); see the modes in the .cpp.
    int ShowCalendarEntry(int mode, const QString &date) override;
    void Panel_InfoRapida_CompeticResize();

    // ---- Input ----
    void CalendarMouseDown(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys);
    void StripMouseDown(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys);
    void Celda_SelectedMouseDown(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers keys);
    void CalendarMouseUp();
    // A key press on the main window; true when the calendar used it.
    bool FormKeyDown(int key);
    void BtnMasMesClick();
    void BtnMenosMesClick();
    void Btn_PanelCalendarioMasClick() override;
    void Btn_PanelCalendarioMenosClick();
    void BtnExpandir_CalendarioClick();
    void Panel_Titulo_TempDblClick() override;
    void PanelCalendarioResize();
    void Btn_EditCompeticClick();
    void Btn_BorrarCompeticClick();
    void OpenDay();
    // The teams dialog opened modally in a mode, then freed.
    void OpenTeamsDialog(int mode);

    // ---- Rival search ----
    void BtnBuscarForm2Click();
    void FCB_BuscarRivalEnter();
    void FindRivalInCalendar();
    void UpdateRivalSearchButtons();
    void StepRivalDate(int step);

    // ---- Crests, web, reports ----
    void TeamCrestMouseDown(bool home);
    void ImageEscudoEquipoClick();
    void OpenWebAddressPage();
    // Whether the quick-info panel's report buttons act for the fixture
    // shown: the rival and game-plan folders off the fixture's day, the
    // post-match report with both teams named and the competition's logo
    // shown, off the day too.
    bool ReportFoldersOffered() const;
    bool PostMatchReportOffered() const;
    void ReportFolderClick(int kind);
    void Btn_Informe3Click();

    QDate SelectedDate() const;
    void SetSelectedDate(QDate date);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the calendar and the strip were last drawn from.
    struct PictureInputs {
        QSize calendar, strip;
        QFont titleFont;
        int screenW = 1280;
        QDate today;
        SeasonCalendar::Cells cells;
        int baseY = 40, wonY = 0, drawnY = 0, lostY = 0;
        QStringList months, laneWords; // month abbreviations; won, drawn, lost
        bool legend = false;
        QList<SeasonCalendar::Fixture> fixtures;
        QList<QColor> fixtureColours;
        QStringList results;
        QList<QPair<QString, QColor>> lanes; // competition name and colour
    };
    void PaintCalendar(QPainter &p) const;
    void PaintStrip(QPainter &p) const;
    PictureInputs m_pictures;
    bool m_trimmedAfterFirstPaint = false;

    int StripLeft() const;
    int StripRight() const;
    void PlaceQuickInfo(int tag, int xInDesk, int topInDesk, int bottomTest);
    void ShowQuickInfoAboveStrip(int tag);
    void HideMarks();
    bool TypingInAField() const;
    // A month or expand button's glyph at rest or under the pointer.
    void ShowHoverGlyph(QToolButton *button, bool hot);

    TForm2 *m_main;
    QDate m_start, m_end, m_calStart;
    int m_quickTag = 0;
    bool m_expanded = false;
    bool m_ready = false;            // every control made
    QObject *m_searchEdit = nullptr; // the rival box's editor (compared, never used)
};
