#pragma once
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

// The video-analysis window. It lives for the whole run, hidden until an
// analysis is opened. Other windows set ModalBoxOpen while they show a modal
// box or dialog; while it is set the autosave and keyboard shortcuts pause.
class TForm_Lumo : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_Lumo(QWidget *parent = nullptr);

    quint8 ModalBoxOpen = 0;

    QTimer *Timer_Ir_Al_Frame;
    QTimer *Timer_TiempoCompeticion;
    QTimer *Timer_Scroll;

    // Stops the timers that must not fire while the program ends.
    void StopExitTimers();

    // Pitch drawing scale and height factor (the field is scale x factor high).
    double PitchScale = 1.0;
    int PitchHeightFactor = 0;

    // Identifying colours of team A and team B.
    QFrame *PanelColorJ1_P;
    QFrame *PanelColorJ2_P;
    // Subject buttons: each registers the event whose icon number is its Tag;
    // the panel's Tag is the number of buttons in use.
    QFrame *PanelBotonesSujetos;
    QToolButton *BtnSujetos01, *BtnSujetos02, *BtnSujetos03, *BtnSujetos04, *BtnSujetos05;
    // Scoreboard layout.
    QFrame *PanelEquipos_2;
    QFrame *PanelTW_Equipo1, *PanelTW_Equipo2;
    QFrame *PanelInfo_TiempoPosesion;
    QFrame *PanelTiempo_P;
    QLabel *GraficaPeriodosTiempo_P;
    QFrame *PanelMarcador_Ppal;
    QFrame *PanelBotonesPartido;
};

extern TForm_Lumo *Form_Lumo;
