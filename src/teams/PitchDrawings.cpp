#include "teams/PitchDrawings.h"

#include "canvas/DiagramGraph.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace {
constexpr TColor kGreenPen = 0x008000;

bool IsMarker(const TGraphObject *o)
{
    return o->IsNode() && o->Options().Has(TGraphObjectOption::goSelectable);
}

TGraphNode *Background(TDiagramGraph &graph)
{
    for (TGraphObject *o : graph.Objects())
        if (!o->Options().Has(TGraphObjectOption::goSelectable))
            return o->IsNode() ? static_cast<TGraphNode *>(o) : nullptr;
    return nullptr;
}

// An upright pitch; the "b" picture of a mirrored pair is the "a" picture
// turned half round (its darker half, the side the team defends, changes
// ends), so turning a drawing keeps the pitch upright.
void PaintPitch(QImage &img, bool mirrored)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = img.width(), h = img.height();
    img.fill(QColor(0x2E, 0x8B, 0x3A));
    const QRect ownHalf = mirrored ? QRect(0, 0, w, h / 2) : QRect(0, h / 2, w, h - h / 2);
    p.fillRect(ownHalf, QColor(0x28, 0x7A, 0x33));
    p.setPen(QPen(Qt::white, 3));
    p.drawRect(10, 10, w - 21, h - 21);
    p.drawLine(10, h / 2, w - 11, h / 2);
    p.drawEllipse(QPoint(w / 2, h / 2), w / 8, w / 8);
    p.drawRect(w / 2 - w / 4, 10, w / 2, h / 6);
    p.drawRect(w / 2 - w / 4, h - 11 - h / 6, w / 2, h / 6);
}

// A square part of the pitch seen upright: its goal at the top ("a") or at
// the bottom ("b"). `half` shows the half up to the halfway line with the
// centre circle; otherwise the penalty area and its surroundings, closer in.
void PaintPartialPitch(QImage &img, bool half, bool mirrored)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = img.width(), h = img.height();
    img.fill(QColor(0x2E, 0x8B, 0x3A));
    // Drawn with the goal at the top, then turned half round for "b".
    if (mirrored) {
        p.translate(w, h);
        p.rotate(180);
    }
    p.setPen(QPen(Qt::white, 3));
    const int margin = 10;
    if (half) {
        p.drawRect(margin, margin, w - 2 * margin - 1, h - margin); // open at the halfway line
        p.drawLine(margin, h - 2, w - margin - 1, h - 2);
        p.drawArc(QRect(w / 2 - w / 8, h - 2 - w / 8, w / 4, w / 4), 0, 180 * 16);
        p.drawRect(w / 2 - w / 4, margin, w / 2, h / 3);
        p.drawRect(w / 2 - w / 9, margin, 2 * w / 9, h / 9);
        p.drawArc(QRect(w / 2 - w / 8, margin + h / 3 - w / 8, w / 4, w / 4), 200 * 16, 140 * 16);
    } else {
        p.drawLine(margin, margin, w - margin - 1, margin);
        p.drawRect(w / 8, margin, w - w / 4, h / 2);
        p.drawRect(w / 2 - w / 5, margin, 2 * w / 5, h / 6);
        p.drawArc(QRect(w / 2 - w / 5, margin + h / 2 - w / 5, 2 * w / 5, 2 * w / 5), 200 * 16, 140 * 16);
        p.setBrush(Qt::white);
        p.drawEllipse(QPoint(w / 2, margin + h / 3), 3, 3);
    }
}
} // namespace

QImage PitchPicture(int pitchNumber)
{
    // "a" and "b" pictures mirror each other; 201 and 202 show the whole
    // pitch, 211 to 214 a square part of it.
    QImage img;
    switch (pitchNumber) {
    case 201: case 202:
        img = QImage(PitchPictureSize(pitchNumber), QImage::Format_RGB32);
        PaintPitch(img, pitchNumber == 202);
        break;
    case 211: case 212: case 213: case 214:
        img = QImage(PitchPictureSize(pitchNumber), QImage::Format_RGB32);
        PaintPartialPitch(img, pitchNumber <= 212, pitchNumber % 2 == 0);
        break;
    default: return {};
    }
    return img;
}

QSize PitchPictureSize(int pitchNumber)
{
    switch (pitchNumber) {
    case 201: case 202: return {340, 520};
    case 211: case 212: case 213: case 214: return {340, 340};
    default: return {};
    }
}

QByteArray PitchPictureBytes(int pitchNumber)
{
    const QImage img = PitchPicture(pitchNumber);
    if (img.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP");
    return bytes;
}

DrawingLook LookOfDrawing(const TDiagramGraph &graph)
{
    DrawingLook look;
    for (const TGraphObject *o : graph.Objects()) {
        if (IsMarker(o) && o->Pen().Color == clWhite)
            look.namesShown = false;
        else if (o->IsLink() && !o->Visible())
            look.linksShown = false;
    }
    return look;
}

DrawingLook LoadDrawingFile(TDiagramGraph &graph, const QString &file, int pitchNumber, QSize graphSize)
{
    DrawingLook look;
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        graph.LoadFromFile(file);
        look = LookOfDrawing(graph);
        look.loaded = true;
        SetPlayerNodeStyle(graph, 1);
        AdjustGraphNodes(graph, graphSize);
        return look;
    }
    graph.Clear();
    TGraphNode *pitch = graph.InsertNode({0, 0, graphSize.width() - 1, graphSize.height() - 1},
                                         &TRectangularNode::StaticClass());
    if (pitch) {
        pitch->BeginUpdate();
        pitch->SetBrush({clWhite, TBrushStyle::bsClear});
        TGraphPen pen;
        pen.Color = clWhite;
        pen.Width = 1;
        pitch->SetPen(pen);
        pitch->SetHint(QString());
        pitch->SetOptions({TGraphObjectOption::goShowCaption});
        pitch->SetNodeOptions({TGraphNodeOption::gnoMovable, TGraphNodeOption::gnoShowBackground});
        pitch->SetBackground(TGraphPicture::FromFileBytes(PitchPictureBytes(pitchNumber)));
        pitch->SetTag(pitchNumber);
        pitch->EndUpdate();
    }
    graph.ClearSelection();
    return look;
}

void SetPlayerNodeStyle(TDiagramGraph &graph, int mode)
{
    if (mode != 1 && mode != 2)
        return;
    graph.BeginUpdate();
    for (TGraphObject *o : graph.Objects()) {
        if (!IsMarker(o))
            continue;
        auto *node = static_cast<TGraphNode *>(o);
        const QString text = node->Text();
        const qsizetype bracket = text.indexOf(u'[');
        const QString number = bracket >= 0 ? text.mid(bracket) : QString();
        const bool compact = mode == 1;
        if (node->Pen().Color == (compact ? kGreenPen : clWhite)) {
            const int oldLeft = node->Left(), oldWidth = node->Width();
            const int w = compact ? 24 : 64, h = compact ? 29 : 43;
            node->SetNodeOptions(AllGraphNodeOptions);
            node->SetBounds(oldLeft + oldWidth / 2 - w / 2, node->Top(), w, h);
            node->SetBackgroundMargins(compact ? TBackgroundMargins{15, 0, 15, 45} : TBackgroundMargins{37, 0, 37, 62});
            TGraphPen pen = node->Pen();
            pen.Color = compact ? clWhite : kGreenPen;
            node->SetPen(pen);
            node->SetNodeOptions({TGraphNodeOption::gnoMovable, TGraphNodeOption::gnoShowBackground});
            node->SetText(compact ? number : node->Hint() + QStringLiteral("\n\r") + number);
        }
        TGraphBrush brush = node->Brush();
        brush.Style = TBrushStyle::bsClear;
        node->SetBrush(brush);
    }
    graph.EndUpdate();
}

void AdjustGraphNodes(TDiagramGraph &graph, QSize graphSize)
{
    TGraphNode *background = Background(graph);
    if (!background || background->Width() <= 0 || background->Height() <= 0)
        return;
    const int W = background->Width(), H = background->Height();
    const quint32 id = background->ID();
    graph.BeginUpdate();
    // The background first: the drawing's limits may keep it smaller than
    // asked, and the markers follow the size it took. Scaled to the size
    // asked for, they would move outwards at every open and save of a
    // drawing its limits keep the same.
    int w = W, h = H;
    if (auto *bg = static_cast<TGraphNode *>(graph.FindObjectByID(id))) {
        bg->BeginUpdate();
        TGraphNodeOptions options = bg->NodeOptions();
        options.Include(TGraphNodeOption::gnoResizable);
        bg->SetNodeOptions(options);
        bg->SetBounds(bg->Left(), bg->Top(), graphSize.width(), graphSize.height());
        bg->EndUpdate();
        w = bg->Width();
        h = bg->Height();
    }
    for (TGraphObject *o : graph.Objects()) {
        if (!IsMarker(o))
            continue;
        auto *node = static_cast<TGraphNode *>(o);
        // The centre keeps its exact share of the pitch. Whole percentages
        // and a nudge down would move every marker a little at each open
        // and save of the drawing, until it sat on the goal line.
        const double cx = node->Left() + node->Width() / 2.0, cy = node->Top() + node->Height() / 2.0;
        node->SetBounds(qRound(cx * w / W - node->Width() / 2.0), qRound(cy * h / H - node->Height() / 2.0),
                        node->Width(), node->Height());
    }
    graph.EndUpdate();
}
