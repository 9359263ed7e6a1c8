#pragma once
// A small team-season on disk for the team tests: a data root in a temporary
// folder, the team-season folder and a text with every header line and
// section.
#include "app/ProgramState.h"
#include "teams/TableStore.h"
#include "teams/TeamSeasonText.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

inline QStringList SmallTeamSeasonText(const QString &dataRoot, const QString &key = QString())
{
    const QString ts = QStringLiteral("Atletico Sur [2026-2027]");
    return {
        "#DTA#" + dataRoot,
        "#TAM#" + dataRoot + "Teams/" + ts + "/" + ts + ".tam",
        "#E-T#" + ts,
        "#LUMOS#" + key,
        "#INI#01/08/2026",
        "#FIN#30/06/2027",
        "#SKD#crest.jpg",
        "#CR1#clRed",
        "#CR2#$00FFFFFF",
        "#CR3#clBlack",
        "#OBS#$Primera linea$con # dentro$",
        "#WEB#https://example.org",
        "#IDI#",
        "#CAM#$Estadio Sur$",
        "#PAIS#ESP - España",
        "#COR#ATS",
        "#L16#", "#L17#", "#L18#", "#L19#",
        "#COMPETIC#",
        "0;Liga;clRed;liga.png;2;0;;;",
        "1;Copa;clBlue;;4;1;;;",
        "#CALEND#",
        "12/09/2026;0;Liga;Atletico Sur;Rival Norte;2-1;0;0;$nota # con almohadilla$;",
        "#LUMONAS#",
        "#DEPORTISTAS#",
        "Juan;9;ESP;juan.jpg;Juan;Perez;01/01/2000;1,80;75;DC;ESP;ED;Otro;$$;",
        "Luis;1;ESP;;Luis;Gomez;02/02/1999;1,90;85;PO;ESP;;Otro;$;",
        "#TECNICOS#",
        "#NOTAS#",
        "Nota_00001;$009FFFFF;8;25;07/09/2026;$Llamar$;",
        "#LINKS#",
        "Fav_00001;5;Club;Web del club;https://example.org;10;10;Icono;;;",
        "#CONFIG#",
        "#END#",
    };
}

// A rival's file as its writer lays it out, its header's lines all there and
// empty but the short name, then its squad's lines.
inline QStringList SmallRivalText(const QString &shortName, const QStringList &squadLines)
{
    QStringList lines = {"#DTA#", "#TDB#", "#E-T#", "#LUMOS#", "#INI#", "#FIN#", "#SKD#", "#CR1#", "#CR2#", "#CR3#",
                         "#OBS#", "#WEB#", "#IDI#", "#CAM#", "#PAIS#", "#COR#" + shortName, "#L16#", "#L17#", "#L18#",
                         "#L19#", "#DEPORTISTAS#"};
    return lines + squadLines;
}

// The data root is the program's for the test: data files are written
// inside it only.
struct TeamSeasonFolder {
    TeamSeasonFolder() : keptDataRoot(Program().DataRoot)
    {
        dataRoot = dir.path() + QLatin1Char('/');
        Program().DataRoot = dataRoot;
        place = TeamSeasonPlace::For(dataRoot, QStringLiteral("Atletico Sur"), QStringLiteral("2026-2027"));
        QDir().mkpath(place.RivalsFolder());
    }
    ~TeamSeasonFolder() { Program().DataRoot = keptDataRoot; }
    QTemporaryDir dir;
    QString dataRoot;
    TeamSeasonPlace place;
    QString keptDataRoot;
};
