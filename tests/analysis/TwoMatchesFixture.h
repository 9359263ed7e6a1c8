#pragma once
// Two open matches in the analysis window on real videos (25 and 50 frames
// per second), as the loader leaves them: call-ups, colours, short names,
// scores and variables of their own.
#include "AnalysisFixture.h"
#include "TestSupport.h"
#include "platform/VideoSamples.h"

#include "analysis/Unit_Lumo.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "shell/Calend.h"
#include "teams/TeamSeasonText.h"
#include "teams/Unit_DATOS.h"
#include "widgets/WindowParts.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace lumo_fixture {
inline const QString kTeamSeason = QStringLiteral("Atletico Sur [2026-2027]");

// A one-second video at 50 frames per second, made once per build.
inline QString Video50()
{
    QDir().mkpath(SampleFolder());
    const QString path = SampleFolder() + "analysis_50fps.mp4";
    QLockFile lock(path + ".lock");
    lock.lock();
    if (!QFileInfo(path).isFile())
        RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=50", "-t", "1", "-c:v", "libx264", "-pix_fmt",
                   "yuv420p", path});
    return path;
}

// Two open matches as the loader leaves them: match 0 on a 25 fps video in
// VG_Partido0, match 1 on a 50 fps video in VG_Partido1; call-ups, colours,
// short names, scores and variables of their own.
struct TwoMatches {
    TwoMatches()
    {
        if (!app.ok)
            return;
        Program().TeamSeasonName = kTeamSeason;
        Form2->Label_EQUIPO1->setText("Atletico Sur");
        place = TForm_Datos::CurrentPlace();
        TextTable &m = Matches();
        m.Clear(0);
        SetMatchRow(m, 0, "Atletico Sur", "Rival Norte", Record("Partido1"));
        SetMatchRow(m, 1, "Norte", "Atletico Sur", Record("Partido2"));
        const QStringList first = {"3-1", "clRed", "clWhite", "ATS", "RNO", SamplePath("h264_bframes.mp4")};
        const QStringList second = {"0-2", "$0000FF00", "clNavy", "NOR", "ATS", Video50()};
        for (int r = 0; r < 2; ++r) {
            const QStringList &v = r == 0 ? first : second;
            m.SetCell(3, r, v[0]);
            m.SetCell(23, r, v[1]);
            m.SetCell(24, r, v[2]);
            m.SetCell(25, r, v[3]);
            m.SetCell(26, r, v[4]);
            m.SetCell(9, r, v[5]);
            m.SetCell(21, r, "1;49;51;100;0;0;0;0;0;0;0;0;0;0;0;0;0;0;");
        }
        m.SetCell(27, 0, "Atletico Sur;0;0;0;10;1;$[1] Luis;1;1;0;152;154;$[9] Juan;2;1;1;;;$");
        m.SetCell(28, 0, "Rival Norte;0;0;0;10;2;$[4] Pedro;1;1;0;152;155;$[7] Ana;2;1;1;152;155;$");
        m.SetCell(27, 1, "Norte;0;0;0;10;1;$[3] Eva;1;1;0;152;154;$");
        m.SetCell(28, 1, "Atletico Sur;0;0;0;10;2;$[5] Pepe;1;1;0;152;155;$");
        m.SetCell(41, 0, "Ataque;Fases de ataque");
        TextTable &v = Form_Datos->HyperGrid_Lumo_Variables;
        v.Clear(10);
        v.SetRow(1, {"1", "1", "Ataque", "0", "0", "0", "40", "10", "3", "", "", "0", "", ""});
        v.SetRow(2, {"2", "1", "Pase", "0", "1", "0", "41", "10", "3", "", "", "0", "P", ""});
        v.SetRow(3, {"3", "1", "Robo", "0", "0", "0", "50", "10", "3", "", "", "1", "", ""});
        m.SetCurrentRow(0);

        w = Form_Lumo;
        second_ = new TVideoEngine(w->PanelVideoPartido);
        second_->setObjectName("VG_Partido1");
        for (int r = 0; r < 2; ++r) {
            TVideoEngine *p = Player(r);
            p->SetPlayerFileName(m.Cell(9, r));
            ok = p->OpenPlayer() && (r == 0 || ok);
        }
        w->DeleteAllEvents();
    }
    ~TwoMatches()
    {
        if (w)
            w->CurrentPlayer = nullptr;
        delete second_;
    }
    TextTable &Matches() const { return Form_Datos->HG_ListaMultiPartidos; }
    QString Record(const QString &stem) const
    {
        return place.Folder() + "Match_DataBase/" + stem + "/" + stem + ".lumos";
    }
    TVideoEngine *Player(int r) const { return r == 0 ? w->VG_Partido0 : second_; }
    QVector<int> RootStates() const
    {
        QVector<int> states;
        const RichTreeModel *tree = w->TreeView_Eventos->Items();
        for (int i = 0; i < tree->TopLevelCount(); ++i)
            states << tree->TopLevel(i)->StateIndex();
        return states;
    }

    TempProgramFolder home;
    Started app;
    bool ok = false;
    TeamSeasonPlace place;
    TForm_Lumo *w = nullptr;
    TVideoEngine *second_ = nullptr;
};
// Presses the subject button over a node of a team tree.
inline void PressSubject(TForm_Lumo *w, TrcTreeView *tree, RichTreeNode *node)
{
    w->ActiveTree = tree;
    SetTag(w->BtnMOVIL_Equipos, node->AbsoluteIndex());
    w->BtnMOVIL_EquiposMouseDown(Qt::LeftButton);
}

// The middle of a node as the tree shows it.
inline QPoint At(TrcTreeView *tree, RichTreeNode *node)
{
    return tree->visualRect(tree->Items()->IndexOf(node)).center();
}
} // namespace lumo_fixture
using lumo_fixture::At;
using lumo_fixture::PressSubject;
using lumo_fixture::TwoMatches;
using lumo_fixture::kTeamSeason;
using lumo_fixture::Video50;
