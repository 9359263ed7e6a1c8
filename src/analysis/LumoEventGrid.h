#pragma once
// A part of the analysis window: the event register shown as a grid on the
// hidden data panel PanelMostrarDATOS (read-only until a double click makes
// its cells editable), and the photo-edit button BtnEditarFoto that stands
// over the duration strip while a photo event is current.
#include <QObject>

class QFrame;
class QKeyEvent;
class QTableView;
class QToolButton;
class TForm_Lumo;

class EventGridPanel : public QObject
{
public:
    // Creates the controls on the window; the window owns the part.
    explicit EventGridPanel(TForm_Lumo *window);
    // The window's part (null before it is made).
    static EventGridPanel *Of(const TForm_Lumo *window);

    // The grid's cells become editable.
    void HyperGrid_EventosDblClick();
    // True when the grid must not see the key: in the events, video and
    // search areas the arrows drive playback.
    bool HyperGrid_EventosKeyDown(QKeyEvent *key);
    void PanelMostrarDATOSDblClick();
    // Shown in front for a photo event, hidden otherwise.
    void ShowPhotoEditButton(bool show);
    // From the duration strip down to the foot of the play-button panel.
    void PlacePhotoEditButton();

    QFrame *PanelMostrarDATOS = nullptr;
    QTableView *HyperGrid_Eventos = nullptr;   // the view over the window's event table
    QToolButton *BtnEditarFoto = nullptr;

private:
    TForm_Lumo *w;
};
