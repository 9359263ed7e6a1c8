#pragma once
#include "platform/TextTable.h"
#include "teams/TeamSeasonText.h"

#include <QStringList>

// The shared in-memory tables and text buffers of the whole run, window-free
// so that every file model can be exercised without a window. The hidden
// table window owns one and shows nothing of it.
//
// Columns are fixed by position (the titles are documentation only):
//  HG_Equipos           15 cols, 500 rows; row 0 titles only, row 1 the own
//                       team, rows 2.. the rivals. Cols: 0 Ref, 1 Equipo,
//                       2 Escudo (full path), 3 Pais, 4-6 Color1-3, 7 Campo,
//                       8 Observac, 9 Web, 10 Cargado ("SI"), 11 Modificado
//                       ("SI"), 12 Nombre corto, 13 Libre4, 14 Libre5.
//  HG_Competiciones     8 cols, 1 row; row = the record's Ref. Tag 1 = the
//                       competitions section must be rewritten.
//  HG_Jugadores         15 cols, 1 row; players of every loaded squad,
//                       col 13 = the team the player belongs to.
//  HyperGrid_BuscarPartidos (500 rows), HyperGrid_ListaPartidosSelect (300),
//  HG_ListaMultiPartidos (1): 48-column match records; col 40 "1" = unsaved.
//  HG_ActaDigital       14 cols, 1 row: the digital match sheet.
//  HyperGrid_Lumo_Variables 14 cols, 1000 rows: variables of the open matches.
//  StringGrid_Colores   8 cols, 121 rows: only its current row is used.
class TableStore
{
public:
    TableStore();
    virtual ~TableStore() = default;
    TableStore(const TableStore &) = delete;
    TableStore &operator=(const TableStore &) = delete;

    // Column indexes used by more than one file model.
    enum TeamColumn {
        TeamRef = 0, TeamName = 1, TeamCrest = 2, TeamCountry = 3, TeamColor1 = 4, TeamColor2 = 5,
        TeamColor3 = 6, TeamPitch = 7, TeamNotes = 8, TeamWeb = 9, TeamLoaded = 10, TeamModified = 11,
        TeamShortName = 12, TeamFree4 = 13, TeamFree5 = 14
    };
    enum PlayerColumn { PlayerRef = 0, PlayerName = 1, PlayerTeam = 13, PlayerNotes = 14 };
    enum MatchColumn { MatchRef = 0, MatchAccessKey = 17, MatchUnsaved = 40 };

    TextTable HG_Equipos;
    TextTable HG_Competiciones;
    TextTable HG_Jugadores;
    TextTable HyperGrid_BuscarPartidos;
    TextTable HyperGrid_ListaPartidosSelect;
    TextTable HG_ListaMultiPartidos;
    TextTable HG_ActaDigital;
    TextTable HyperGrid_Lumo_Variables;
    TextTable StringGrid_Colores;

    // The deciphered team-season text while a team-season is open.
    TeamSeasonText Memo_Temporal_Equipo;
    QStringList MemoTemporal_ED;      // enciphered lines on their way to or from a file
    QStringList MemoDatosEquipoTemp;  // one rival-team text while it is built or read
    QStringList Memo1;                // raw lines of a rival-team file
    QStringList UserOptions_TXT;      // the active user's options, 500 lines
    QStringList MemoEventos;          // the analysis-record text being built or read
    QStringList MemoVariablesLumo;    // a deciphered analysis record read for line-ups

    // Empties the shared tables, back to their start sizes, when a
    // team-season is loaded in place of the open one or none is open any
    // longer, in this order: players, variables, searches, selection, open
    // matches, match sheet, teams, competitions.
    void ClearTablesForSignIn();
};
