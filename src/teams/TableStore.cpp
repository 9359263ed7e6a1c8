/*
 * Gives each shared table its name, size and column titles, and later empties the tables between
 * team-seasons. Construction and clearing both walk kTables, so a start size is written once and
 * the order of its rows is also the order of clearing. The text buffers of the class are not
 * touched by either.
 */
#include "teams/TableStore.h"

namespace {
// Titles go by position and must stay in step with the 48 columns and the MatchColumn indexes:
// "Pasword" is index 17 (MatchAccessKey) and the second "Libre" is index 40 (MatchUnsaved). A
// title inserted in the middle would shift all that follow. "Libre" occurs twice, so a title does
// not identify a column.
const QStringList kMatchTitles = {
    "Ref.", "E Local", "E Visitante", "Marcador", "Fecha", "Competic", "Fecha_Lumo", "Autor_Lumo",
    "Path_ArchivoLumo", "Archivo_Video1", "FrameRate1", "Archivo_Video2", "FrameRate2", "Hora_Lumo",
    "Organizacion_Lumo", "Comentarios_Lumo", "Lugar_Partido", "Pasword", "Categoria", "G_Variables",
    "Libre", "Ref_Temp1", "Ref_Temp2", "Color_EquipoA", "Color_EquipoB", "Nombre_CortoA",
    "Nombre_CortoB", "Jug_EquipoA", "Jug_EquipoB", "JugA_Selecc", "JugB_Selecc", "V1", "V2", "V3",
    "V4", "V5", "Escudo_EA", "Escudo_EB", "Pais_EA", "Pais_EB", "Libre", "Var_G1", "Var_G2",
    "Var_G3", "Var_G4", "Var_G5", "Observac EA", "Observac EB"};

// The pointer to member names a table without needing a store, so one constant list serves any
// TableStore; it is applied with this->*.
struct TableShape {
    TextTable TableStore::*table;
    const char *name;
    int columns;
    int rows;
};

// Start sizes; the clear before a sign-in returns each table to them.
const TableShape kTables[] = {
    {&TableStore::HG_Jugadores, "HG_Jugadores", 15, 1},
    {&TableStore::HyperGrid_Lumo_Variables, "HyperGrid_Lumo_Variables", 14, 1000},
    {&TableStore::HyperGrid_BuscarPartidos, "HyperGrid_BuscarPartidos", 48, 500},
    {&TableStore::HyperGrid_ListaPartidosSelect, "HyperGrid_ListaPartidosSelect", 48, 300},
    {&TableStore::HG_ListaMultiPartidos, "HG_ListaMultiPartidos", 48, 1},
    {&TableStore::HG_ActaDigital, "HG_ActaDigital", 14, 1},
    {&TableStore::HG_Equipos, "HG_Equipos", 15, 500},
    {&TableStore::HG_Competiciones, "HG_Competiciones", 8, 1},
    {&TableStore::StringGrid_Colores, "StringGrid_Colores", 8, 121},
};
} // namespace

TableStore::TableStore()
{
    // Shapes come first for all the tables; the titles below are then set one table at a time, as
    // StringGrid_Colores has none.
    for (const TableShape &shape : kTables) {
        TextTable &table = this->*shape.table;
        table.setObjectName(QString::fromLatin1(shape.name));
        table.SetColCount(shape.columns);
        table.Clear(shape.rows);
    }
    HG_Equipos.ColumnTitles = {"Ref", "Equipo", "Escudo", "Pais", "Color1", "Color2", "Color3", "Campo",
                               "Observac", "Web", "Cargado", "Modificado", "Nombre corto", "Libre4", "Libre5"};
    HG_Competiciones.ColumnTitles = {"Ref", "Competicion", "Color", "Logo", "Nivel", "Tipo sesion",
                                     "Libre2", "Libre3"};
    // SquadPositions reads columns 10 and 12 by number, here "Demarc1" and "Demarc2", so moving a
    // title does not move the data it describes.
    HG_Jugadores.ColumnTitles = {"Ref", "Identificacion", "Dorsal", "Nacionalidad", "Foto", "Nombre",
                                 "Apellidos", "Nacim.", "Talla", "Peso", "Demarc1", "Pais", "Demarc2",
                                 "Equipo", "Observac"};
    HyperGrid_BuscarPartidos.ColumnTitles = kMatchTitles;
    HyperGrid_ListaPartidosSelect.ColumnTitles = kMatchTitles;
    HG_ListaMultiPartidos.ColumnTitles = kMatchTitles;
    // The titles of the first two columns are swapped with respect to what
    // they hold (column 0 is the match's Ref.), as the grid has always shown.
    HG_ActaDigital.ColumnTitles = {"Ref_No_Evento", "Ref_Match", "Frame_Exacto", "Frame_INI", "Frame_FIN",
                                   "Marcador_EA", "Marcador_EB", "Tipo_Evento", "Icono", "Equipo_Jug",
                                   "Event1", "Event2", "Jugs_EA", "Jugs_AB"};
    HyperGrid_Lumo_Variables.ColumnTitles = {"Ref", "Grupo", "Text", "AbsoluteIndex", "Level", "Index",
                                             "ImageIndex", "Seg_Antes", "Seg_Despues", "Observac",
                                             "NCorto", "REF_Match", "Tecla", "Color"};
}

void TableStore::ClearTablesForSignIn()
{
    // Goes through the list in order and passes each table its start row count again; column
    // counts are not set anew. The colour table is recognised by its member pointer and left as it
    // is.
    for (const TableShape &shape : kTables)
        if (shape.table != &TableStore::StringGrid_Colores)
            (this->*shape.table).Clear(shape.rows);
}
