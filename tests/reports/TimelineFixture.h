#pragma once
// A presentation or a playlist in slide design with clips under a slide or
// a section, for the timeline's and the clip markers' tests.
#include "ReportsFixture.h"

#include "canvas/DiagramView.h"
#include "canvas/GraphNode.h"
#include "platform/TrcTreeView.h"
#include "reports/SlideFiles.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTest>

// A report in slide design: a presentation (kind 2) has section S, slide s1
// with clips c1 (on the slide, marker `markerId`) and c2 (not placed); a
// playlist (kind 1) has section A with clips a1 (10 s, no frame rate) and a2
// (20 s, hidden), and section B.
struct TimelineFixture {
    explicit TimelineFixture(int kind)
    {
        if (!f.app.ok)
            return;
        w = f.w;
        f.NewReport(kind, kind);
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << "the window never became active";
        w->Btn_Informe_Diapo2Click();
        auto slide = [this](const QStringList &cells) { w->HG_Diapos.SetRow(w->HG_Diapos.RowCount(), cells); };
        auto item = [this](const QStringList &cells) { w->HG_Clips_Diapo.SetRow(w->HG_Clips_Diapo.RowCount(), cells); };
        if (kind == 2) {
            slide({"1", "0", "", "S", "clWhite", "fsBold", "9", "9", "", "", "", "", "D0002.dps"});
            slide({"2", "1", "1", "s1", "clSilver", "", "6", "6", "", "", "", "", "D0003.dps"});
            slide({"3", "2", "2", "c1", "clSilver", "", "22", "24", "", "", "", "", "D0004.dps"});
            slide({"4", "2", "2", "c2", "clGray", "", "21", "23", "", "", "SI", "", "D0005.dps"});
            item({"1", "", "D0002.dps", "", "", "", "", "", "", "", "", "", "", "D"});
            item({"2", "", "D0003.dps", "", "", "", "", "", "", "", "", "", "", "D"});
            item({"3", "", "D0004.dps", "", "0", "0", "25", "", "", "", "", "", "", "DP"});
            item({"4", "", "D0004.dps", "v.mp4", "0", "100", "25", "uno|dos", "", "SI", "77", "", "", "V"});
            item({"5", "", "D0005.dps", "", "0", "0", "25", "", "", "", "", "", "", "DP"});
            item({"6", "", "D0005.dps", "v.mp4", "0", "250", "25", "tres", "", "", "", "", "", "V"});
        } else {
            slide({"1", "0", "", "A", "clWhite", "fsBold", "9", "9", "", "", "", "", "D0002.dps"});
            slide({"2", "1", "1", "a1", "clSilver", "", "22", "24", "", "", "", "", "D0003.dps"});
            slide({"3", "1", "1", "a2", "clGray", "", "21", "23", "", "", "SI", "", "D0004.dps"});
            slide({"4", "0", "", "B", "clWhite", "fsBold", "9", "9", "", "", "", "", "D0005.dps"});
            item({"1", "", "D0002.dps", "", "", "", "", "", "", "", "", "", "", "D"});
            item({"2", "", "D0003.dps", "", "0", "0", "", "", "", "", "", "", "", "DP"});
            item({"3", "", "D0003.dps", "v.mp4", "0", "250", "", "a1", "", "", "", "", "", "V"});
            item({"4", "", "D0004.dps", "", "0", "0", "25", "", "", "", "", "", "", "DP"});
            item({"5", "", "D0004.dps", "v.mp4", "0", "500", "25", "a2", "", "", "", "", "", "V"});
            item({"6", "", "D0005.dps", "", "", "", "", "", "", "", "", "", "", "D"});
        }
        w->RebuildOutlineTree();
        w->TV_Esquema->FullExpand();
    }
    RichTreeNode *Node(const char *text) const
    {
        for (RichTreeNode *n : w->TV_Esquema->Items()->Nodes())
            if (n->Text() == QLatin1String(text))
                return n;
        return nullptr;
    }
    void Select(const char *text)
    {
        w->TV_Esquema->SetSelected(Node(text));
        QApplication::processEvents();
    }
    QFrame *Panel(const char *nnn) const
    {
        return w->SB_VideoSec->findChild<QFrame *>(QStringLiteral("Panel_Clip_") + QLatin1String(nnn));
    }
    QColor LabelColour(const char *nnn) const
    {
        auto *label = w->SB_VideoSec->findChild<QLabel *>(QStringLiteral("Label_Clip_") + QLatin1String(nnn));
        return label ? label->property("FontColor").value<QColor>() : QColor();
    }
    // The item row of a "Num".
    int Row(int num) const { return w->HG_Clips_Diapo.FindRow(ccNum, QString::number(num)); }

    ReportsFixture f;
    TForm_Informe1 *w = nullptr;
};

// A clip panel's highlight and shadow colour.
inline QColor Highlight(const QFrame *panel)
{
    return panel->property("HighlightColor").value<QColor>();
}
