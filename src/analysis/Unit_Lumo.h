#pragma once
#include <QTimer>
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
};

extern TForm_Lumo *Form_Lumo;
