#pragma once
// The reports window over a started program: a temporary report folder,
// scripted message boxes and dialogs, and open matches in the table store.
#include "TestSupport.h"
#include "app/LanguageTable.h"

#include "reports/UnitInformes.h"
#include "teams/Unit_DATOS.h"

#include <QDir>

// A node's caption as a test's cases name it: "PORTADA" stands for the cover,
// which the program names in the chosen language.
inline QString OutlineCaption(const QString &name)
{
    return name == QLatin1String("PORTADA") ? LangText[8125] : name;
}

struct ReportsFixture {
    ReportsFixture()
    {
        TForm_Informe1::ScreenSize = [this] { return screen; };
        // Inside the data folder, where reports are written.
        folder = home.Path() + QStringLiteral("DATA/Informe_1/");
        QDir().mkpath(folder);
        if (!app.ok)
            return;
        w = Form_Informe1;
        TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
        matches.SetColCount(48);
        const QStringList row = {"1", "Atlético Sur", "Real Norte", "2-1", "12/09/2026", "Liga"};
        for (int c = 0; c < row.size(); ++c)
            matches.SetCell(c, 0, row[c]);
        w->resize(1280, 760);
    }
    ~ReportsFixture() { TForm_Informe1::ScreenSize = {}; }

    // A new presentation started as the analysis window starts one.
    void NewReport(int kind = 2, int subtype = 2)
    {
        w->CurrentReportFolder = folder;
        w->CurrentOutlinePath = folder + QStringLiteral("Informe_1.im2");
        w->InitReportFromAnalysis(1, QStringLiteral("2-1"), QStringLiteral("Liga"), QStringLiteral("Real Norte"),
                                  QStringLiteral("Atlético Sur"), QDate(2026, 9, 12), QStringLiteral("12/09/2026"),
                                  subtype, kind);
    }

    TempProgramFolder home;
    Started app;
    ScriptedMessages messages{QMessageBox::No};
    ScriptedDialogs dialogs;
    QSize screen{1280, 1024};
    QString folder;
    TForm_Informe1 *w = nullptr;
};
