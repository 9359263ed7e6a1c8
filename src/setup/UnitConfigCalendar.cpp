// The date calendar of the set-up window ("Seleccionar Partido"), shared by
// the match-data page, the browser's date filter and the new-report page:
// each opens it beside its own field, and a double-clicked day goes back to
// the field it was opened for.
#include "setup/UnitConfig.h"
#include "setup/UnitConfigParts.h"

#include "app/LanguageTable.h"
#include "formats/Formats.h"
#include "app/ProgramState.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QLabel>

using namespace ConfigParts;

namespace {
constexpr int kCalendarWidth = 262;
constexpr int kCalendarHeight = 206;
constexpr int kCaption = 20;
} // namespace

void TFormConfig::BuildDateCalendar()
{
    Panel_CalendarFecha = MakeFlatPanel(this, "Panel_CalendarFecha", Qt::white, QColor(0x5A, 0x5A, 0x5A));
    Panel_CalendarFecha->resize(kCalendarWidth, kCalendarHeight);
    Panel_CalendarFecha->hide();
    QLabel *caption = MakeCaption(Panel_CalendarFecha, "Panel2_CalendarFecha", LangText[9787]);
    caption->setGeometry(1, 1, kCalendarWidth - 2, kCaption);
    CalendarFecha_Lumo = MakeNamed<QCalendarWidget>(Panel_CalendarFecha, "CalendarFecha_Lumo");
    CalendarFecha_Lumo->setGeometry(1, kCaption + 1, kCalendarWidth - 2, kCalendarHeight - kCaption - 2);
    CalendarFecha_Lumo->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    CalendarFecha_Lumo->setFirstDayOfWeek(Qt::Monday);
    // Month and day names in the language of the interface.
    CalendarFecha_Lumo->setLocale(InterfaceLocale(Program().LanguageIndex));
    // A double click on a day (or Enter on it) takes the date.
    connect(CalendarFecha_Lumo, &QCalendarWidget::activated, this, [this] { CalendarFecha_LumoDblClick(); });
    OnFocusExit(Panel_CalendarFecha, [this](QWidget *) { CalendarFecha_LumoExit(); });
}

void TFormConfig::CalendarFecha_LumoDblClick()
{
    const QString day = FormatDate(CalendarFecha_Lumo->selectedDate());
    // The match date of a new analysis's general data, or the browser's
    // date filter, or the game plan's date of a new report.
    if (Panel04_NuevoInformeTecnico->isVisible()) {
        TakeGamePlanDate(CalendarFecha_Lumo->selectedDate());
    } else if (Panel_NuevoLumo->isVisible()) {
        EditFechaComp->setText(day);
        Label_Fecha->setText(day);
        Panel_CalendarFecha->hide();
    } else if (PanelArchivoCargar->isVisible()) {
        TakeFilterDate(CalendarFecha_Lumo->selectedDate());
    }
}

void TFormConfig::CalendarFecha_LumoExit()
{
    Panel_CalendarFecha->hide();
}

void TFormConfig::EditFechaCompEnter()
{
    // Under the date block when the calendar fits there in the window, else
    // over the fields before the date (above its block): never over the
    // place beside the date, which is filled next. Standing there it would
    // take the click meant for the place, and the text typed after it. Only
    // when neither fits, to the right of the block, level with it.
    const QPoint page = PanelConfig_Info->mapTo(this, QPoint(0, 0));
    const QRect block = Panel_Fecha->geometry();
    const int height = Panel_CalendarFecha->height();
    const int belowTop = page.y() + block.y() + block.height() + 5;
    const int aboveTop = page.y() + block.y() - 5 - height;
    const int centred = (width() - Panel_CalendarFecha->width()) / 2;
    if (belowTop + height <= this->height()) {
        Panel_CalendarFecha->move(centred, belowTop);
    } else if (aboveTop >= page.y()) {
        Panel_CalendarFecha->move(centred, aboveTop);
    } else {
        const int top = qMax(0, qMin(page.y() + block.y(), this->height() - height));
        Panel_CalendarFecha->move(page.x() + block.x() + block.width() - 1, top);
    }
    // It opens on the typed date when there is one after 15/01/1900.
    const QDate typed = ParseDate(EditFechaComp->text());
    const QDate shown = typed.isValid() && typed > QDate(1900, 1, 15) ? typed : QDate::currentDate();
    CalendarFecha_Lumo->setSelectedDate(shown);
    CalendarFecha_Lumo->setCurrentPage(shown.year(), shown.month());
    Panel_CalendarFecha->show();
    Panel_CalendarFecha->raise();
}
