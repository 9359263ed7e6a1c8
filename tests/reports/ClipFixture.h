#pragma once
// A playlist in slide design with one clip on a real 100-frame video, for
// the clip player's and the key images' tests; and the helpers they share.
#include "ReportsFixture.h"

#include "analysis/EventRegister.h"
#include "analysis/Unit_Lumo.h"
#include "platform/video/TVideoEngine.h"

#include "canvas/DiagramGraph.h"
#include "canvas/GraphNode.h"
#include "platform/TrcTreeView.h"
#include "platform/VideoSamples.h"
#include "reports/SlideFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <cmath>

inline RichTreeNode *NodeNamed(TForm_Informe1 *w, const QString &text)
{
    for (RichTreeNode *n : w->TV_Esquema->Items()->Nodes())
        if (n->Text() == text)
            return n;
    return nullptr;
}

// A slide file holding a black page and the video placeholder.
inline void WriteClipCover(const QString &path)
{
    TDiagramGraph g;
    TGraphNode *page = g.InsertNode({0, 0, 640, 360});
    page->SetTag(SlideObjectTag::Background);
    TGraphNode *video = g.InsertNode({80, 0, 560, 361});
    video->SetTag(SlideObjectTag::VideoPlaceholder);
    g.SaveToFile(path);
}

// The slide's video placeholder (Tag 10004); none when it has none.
inline const TGraphNode *VideoPlaceholderOf(const TDiagramGraph &g)
{
    for (TGraphObject *o : g.Objects())
        if (o->Tag() == SlideObjectTag::VideoPlaceholder)
            return dynamic_cast<const TGraphNode *>(o);
    return nullptr;
}

// How `button` looks on its parent with the pointer over it (its hover
// glyph is light): the parent's picture of the button's place.
inline QImage HoveredLook(QAbstractButton *button)
{
    button->setAttribute(Qt::WA_UnderMouse, true);
    const QImage look = button->parentWidget()->grab(button->geometry()).toImage();
    button->setAttribute(Qt::WA_UnderMouse, false);
    return look;
}

inline int ColourDistance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// PSNR of two pictures of one size (RGB).
inline double Psnr(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB888), y = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar *p = x.constScanLine(row), *q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i)
            sum += double(p[i] - q[i]) * (p[i] - q[i]);
    }
    const double mse = sum / (double(x.width()) * x.height() * 3);
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// A playlist in slide design: section A with clip "a1" (frames 20 to 60 of
// a 100-frame video, its cover "D0003.dps" with a video placeholder).
struct ClipFixture {
    ClipFixture()
    {
        if (!f.app.ok)
            return;
        video = SamplePath(VideoSamples()[0]);
        w = f.w;
        f.NewReport(1, 1);
        w->show();
        // Asked of the window system too: on an X server of its own, Qt alone
        // cannot make it active.
        w->activateWindow();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << "the window never became active";
        w->Btn_Informe_Diapo2Click();
        auto slide = [this](const QStringList &cells) { w->HG_Diapos.SetRow(w->HG_Diapos.RowCount(), cells); };
        slide({"1", "0", "", "A", "clWhite", "fsBold", "9", "9", "", "", "", "", "D0002.dps"});
        slide({"2", "1", "1", "a1", "clSilver", "", "22", "24", "3", "", "", "", "D0003.dps"});
        auto item = [this](const QStringList &cells) { w->HG_Clips_Diapo.SetRow(w->HG_Clips_Diapo.RowCount(), cells); };
        item({"1", "", "D0002.dps", "", "0", "0", "", "", "", "", "", "", "", "D"});
        item({"2", "", "D0003.dps", "", "20", "20", "25,00000000000", "", "", "", "", "", "", "DP"});
        item({"3", "", "D0003.dps", video, "20", "60", "25,00000000000", "a1", "", "", "", "", "", "V"});
        WriteClipCover(f.folder + QStringLiteral("D0003.dps"));
        w->RebuildOutlineTree();
        w->TV_Esquema->FullExpand();
    }
    void SelectClip()
    {
        w->TV_Esquema->SetSelected(NodeNamed(w, QStringLiteral("a1")));
        QApplication::processEvents();
    }
    QString Cell(int column, const char *kind)
    {
        for (int r = 0; r < w->HG_Clips_Diapo.RowCount(); ++r)
            if (w->HG_Clips_Diapo.Cell(ccTipoObjeto, r) == QLatin1String(kind))
                return w->HG_Clips_Diapo.Cell(column, r);
        return {};
    }
    // Drags a marker one pixel at a time, `steps` times.
    void Drag(QLabel *marker, int steps)
    {
        const QPoint press(4, 4);
        w->MarkerMouseDown(marker, press);
        for (int i = 0; i < std::abs(steps); ++i)
            w->MarkerMouseMove(marker, press + QPoint(steps > 0 ? 1 : -1, 0));
        w->MarkerMouseUp(marker);
    }

    ReportsFixture f;
    TForm_Informe1 *w = nullptr;
    QString video;
};

// The analysis window's selected event (frames 30 to 70, a comment) over
// the open match whose video is `video`; the analysis window's player open
// on it when it is not empty.
struct SelectedEvent {
    SelectedEvent(ReportsFixture &f, const QString &video)
        : lumo(Form_Lumo)
    {
        TextTable &events = lumo->HyperGrid_Eventos;
        events.SetCell(EventCol::Number, 1, QStringLiteral("1"));
        events.SetCell(EventCol::Start, 1, QStringLiteral("30"));
        events.SetCell(EventCol::End, 1, QStringLiteral("70"));
        events.SetCell(EventCol::Comment, 1, QStringLiteral("presión alta"));
        events.SetCurrentRow(1);
        node = lumo->TreeView_Eventos->Items()->AddChild(nullptr, QStringLiteral("00:01 Recuperación"));
        node->SetData(1);
        lumo->TreeView_Eventos->blockSignals(true);
        lumo->TreeView_Eventos->SetSelected(node);
        lumo->TreeView_Eventos->blockSignals(false);
        TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
        matches.SetCell(8, 0, f.folder + QStringLiteral("partido.lum"));
        matches.SetCell(9, 0, video);
        matches.SetCell(10, 0, QStringLiteral("25"));
        matches.SetCell(19, 0, QStringLiteral("25.00000000000"));
        matches.SetCurrentRow(0);
        saved = lumo->CurrentPlayer;
        if (!video.isEmpty()) {
            player.SetPlayerFileName(video);
            player.OpenPlayer();
            lumo->CurrentPlayer = &player;
        }
    }
    explicit SelectedEvent(ClipFixture &c) : SelectedEvent(c.f, c.video) {}
    ~SelectedEvent()
    {
        lumo->CurrentPlayer = saved;
        lumo->TreeView_Eventos->Items()->Clear();
    }
    TForm_Lumo *lumo;
    RichTreeNode *node = nullptr;
    TVideoEngine player;
    TVideoEngine *saved = nullptr;
};
