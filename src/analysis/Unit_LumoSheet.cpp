// The digital match sheet of the analysis window: the entries events add,
// and the score texts of a new event.
#include "analysis/Unit_Lumo.h"

#include "analysis/Unit_LumoParts.h"
#include "platform/TrcTreeView.h"
#include "teams/Unit_DATOS.h"

using namespace LumoParts;

// The two marks are tested with isHidden rather than isVisible, so a mark whose parent is off
// screen still counts as shown.
void TForm_Lumo::UpdateSetScores()
{
    ::UpdateSetScores(ScoreMarkerTexts, PanelJ1_Puntos_P->text(), PanelJ2_Puntos_P->text(), !SaqueJ1_P->isHidden(),
                      !SaqueJ2_P->isHidden());
}

// A tree without nodes leaves its team's name empty, and without Form_Datos both short names stay
// empty too.
SheetTeams TForm_Lumo::CurrentSheetTeams() const
{
    SheetTeams teams;
    if (const RichTreeNode *a = TreeView_Equipo1->Items()->GetFirstNode())
        teams.rootA = a->Text();
    if (const RichTreeNode *b = TreeView_Equipo2->Items()->GetFirstNode())
        teams.rootB = b->Text();
    if (Form_Datos) {
        const TextTable &m = Form_Datos->HG_ListaMultiPartidos;
        teams.shortA = m.Cell(25, CurrentMatchRow());
        teams.shortB = m.Cell(26, CurrentMatchRow());
    }
    return teams;
}

// Does nothing unless the current event row is 1 or more and has a number, since the entry is
// built from that event. The team trees' selections go along as names, empty where nothing is
// selected. Score, line-ups and period graph are refreshed last, after the entry has been added.
void TForm_Lumo::AddMatchSheetEntry(int Code, qint64 Frame, int /*Row: not used*/)
{
    if (!Form_Datos)
        return;
    const int eventRow = HyperGrid_Eventos.CurrentRow();
    if (eventRow < 1 || HyperGrid_Eventos.Cell(EventCol::Number, eventRow).isEmpty())
        return;
    SheetPick pick;
    pick.teams = CurrentSheetTeams();
    if (const RichTreeNode *a = TreeView_Equipo1->Selected())
        pick.selectedA = a->Text();
    if (const RichTreeNode *b = TreeView_Equipo2->Selected())
        pick.selectedB = b->Text();
    ::AddMatchSheetEntry(Form_Datos->HG_ActaDigital, HyperGrid_Eventos, eventRow, Code, Frame, pick);
    ShowScoreAndLineups(0);
    DrawPeriodGraph(1, ImageCronograma1, CurrentPlayer);
}
