#include "analysis/Unit_Lumo.h"

TForm_Lumo *Form_Lumo = nullptr;

namespace {
QTimer *makeTimer(QObject *parent, const char *name, int ms)
{
    auto *t = new QTimer(parent);
    t->setObjectName(QLatin1String(name));
    t->setInterval(ms);
    return t;
}
} // namespace

TForm_Lumo::TForm_Lumo(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_Lumo"));
    Timer_Ir_Al_Frame = makeTimer(this, "Timer_Ir_Al_Frame", 500);
    Timer_TiempoCompeticion = makeTimer(this, "Timer_TiempoCompeticion", 5000);
    Timer_Scroll = makeTimer(this, "Timer_Scroll", 50);
}

void TForm_Lumo::StopExitTimers()
{
    Timer_Ir_Al_Frame->stop();
    Timer_TiempoCompeticion->stop();
    Timer_Scroll->stop();
}
