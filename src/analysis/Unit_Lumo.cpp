#include "analysis/Unit_Lumo.h"

TForm_Lumo *Form_Lumo = nullptr;

namespace {
template <class W>
W *makeChild(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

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

    PanelEquipos_2 = makeChild<QFrame>(this, "PanelEquipos_2");
    PanelTW_Equipo1 = makeChild<QFrame>(PanelEquipos_2, "PanelTW_Equipo1");
    PanelTW_Equipo2 = makeChild<QFrame>(PanelEquipos_2, "PanelTW_Equipo2");
    PanelTW_Equipo1->setGeometry(4, 4, 180, 190);
    PanelTW_Equipo2->setGeometry(188, 4, 180, 190);
    PanelColorJ1_P = makeChild<QFrame>(PanelTW_Equipo1, "PanelColorJ1_P");
    PanelColorJ2_P = makeChild<QFrame>(PanelTW_Equipo2, "PanelColorJ2_P");
    for (auto [panel, colour] : {std::pair{PanelColorJ1_P, QColor(0x00, 0x80, 0x00)},
                                 std::pair{PanelColorJ2_P, QColor(0x00, 0x00, 0xFF)}}) {
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, colour);
        panel->setPalette(pal);
        panel->setGeometry(2, 2, 16, 16);
    }
    PanelMarcador_Ppal = makeChild<QFrame>(this, "PanelMarcador_Ppal");
    PanelInfo_TiempoPosesion = makeChild<QFrame>(PanelMarcador_Ppal, "PanelInfo_TiempoPosesion");
    PanelTiempo_P = makeChild<QFrame>(PanelMarcador_Ppal, "PanelTiempo_P");
    GraficaPeriodosTiempo_P = makeChild<QLabel>(PanelTiempo_P, "GraficaPeriodosTiempo_P");
    PanelBotonesPartido = makeChild<QFrame>(this, "PanelBotonesPartido");
    PanelBotonesSujetos = makeChild<QFrame>(this, "PanelBotonesSujetos");
    QToolButton **buttons[] = {&BtnSujetos01, &BtnSujetos02, &BtnSujetos03, &BtnSujetos04, &BtnSujetos05};
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "BtnSujetos0" + QByteArray::number(i + 1);
        *buttons[i] = makeChild<QToolButton>(PanelBotonesSujetos, name.constData());
        (*buttons[i])->setGeometry(i * 26, 0, 24, 24);
    }
}

void TForm_Lumo::StopExitTimers()
{
    Timer_Ir_Al_Frame->stop();
    Timer_TiempoCompeticion->stop();
    Timer_Scroll->stop();
}
