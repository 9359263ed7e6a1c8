// The presentation timeline under the slide: the strip of numbered clip
// panels for the selected section or slide, the graph of covers, sections
// and slides with the lengths of the inserted clips and of the playlist, the
// drops on the strip, the clicks on a clip panel and the header drag.
#include "reports/UnitInformes.h"
#include "app/LanguageTable.h"

#include "analysis/Unit_Lumo.h"
#include "canvas/DiagramView.h"
#include "canvas/GraphObject.h"
#include "platform/RedrawLock.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "reports/PanelPaint.h"
#include "reports/ReportClips.h"
#include "reports/ReportTimeline.h"
#include "reports/SlideFiles.h"
#include "widgets/Glyphs.h"
#include "widgets/MouseEvents.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <optional>

namespace {

const QColor kStripColour(0x27, 0x27, 0x27);
const QColor kGreyLabel(0x80, 0x80, 0x80);
// The size a clip panel shows its picture at.
const QSize kPanelArt(24, 24);
// Every clip panel's object name starts with this, followed by its three-digit number; the
// searches below recognise panels by it, and the picture and label names end in the same digits.
const QString kPanelPrefix = QStringLiteral("Panel_Clip_");
// The mime type a clip panel's drag carries (its Tag, the row's Num).
const QString kClipPanelMime = QStringLiteral("application/x-lumora-clip-panel");

// The strip's clip panel a widget is, or lies in (its number or picture).
QFrame *ClipPanelOf(QWidget *w, const QWidget *strip)
{
    // Climbs from the widget to its parents until one is a direct child of the strip with a panel
    // name, so a click on the number or the picture leads to its panel. The template
    // Panel_Clip_000 matches too, so callers that must leave it out have to test for it. A null
    // widget gives null.
    for (; w; w = w->parentWidget())
        if (w->parentWidget() == strip && w->objectName().startsWith(kPanelPrefix))
            return qobject_cast<QFrame *>(w);
    return nullptr;
}

// Tells real panels from the hidden template by Tag: the template holds -2, while the panels hold
// the clip's number. A widget without a Tag reads as 0 and would count as a panel.
bool IsTimelineCopy(const QWidget *w)
{
    return w && w->property("Tag").toInt() >= -1;
}

} // namespace

// Builds the strip and its companions once. Panel_TimeLine, Panel2_VideosInforme,
// Image_TimeLine_Informe and SG_Diapositiva are used here without being created, so they must
// exist before this call.
void TForm_Informe1::BuildTimeline()
{
    SB_VideoSec = new QFrame(Panel_TimeLine);
    SB_VideoSec->setObjectName(QStringLiteral("SB_VideoSec"));
    Paint(SB_VideoSec, kStripColour);
    SB_VideoSec->setAcceptDrops(true);
    // The template stays hidden and is never a clip itself: each new panel takes its size, its y,
    // its number font and its context menu policy from it. The Tag of -2 is what keeps it out of
    // TimelineClipPanels.
    Panel_Clip_000 = new QFrame(SB_VideoSec);
    Panel_Clip_000->setObjectName(QStringLiteral("Panel_Clip_000"));
    Panel_Clip_000->setProperty("Tag", -2);
    Panel_Clip_000->setGeometry(2, 2, 44, 50);
    Panel_Clip_000->hide();
    Label_Clip_000 = new QLabel(Panel_Clip_000);
    Label_Clip_000->setObjectName(QStringLiteral("Label_Clip_000"));
    QFont number = Label_Clip_000->font();
    number.setPointSize(8);
    number.setBold(true);
    Label_Clip_000->setFont(number);
    Image_Clip_000 = new QLabel(Panel_Clip_000);
    Image_Clip_000->setObjectName(QStringLiteral("Image_Clip_000"));
    Image_Clip_Insertado = new QLabel(Panel_TimeLine);
    Image_Clip_Insertado->setObjectName(QStringLiteral("Image_Clip_Insertado"));
    // The clip icons are drawn large: a clip marker on a slide takes its size
    // from them; the strip shows them at kPanelArt.
    Image_Clip_Insertado->setPixmap(Glyph(QStringLiteral("media-playback-start"), QSize(48, 48), QColor(0xF0, 0x80, 0x20)));
    Image_Clip_PreSeleccionado = new QLabel(Panel_TimeLine);
    Image_Clip_PreSeleccionado->setObjectName(QStringLiteral("Image_Clip_PreSeleccionado"));
    Image_Clip_PreSeleccionado->setPixmap(Glyph(QStringLiteral("media-playback-start"), QSize(48, 48), kGreyLabel));
    Image_Clip_Insertado->hide();
    Image_Clip_PreSeleccionado->hide();
    Btn_MoverIzda_PanelClips = new QToolButton(Panel_TimeLine);
    Btn_MoverIzda_PanelClips->setObjectName(QStringLiteral("Btn_MoverIzda_PanelClips"));
    Btn_MoverIzda_PanelClips->setIcon(QIcon(Glyph(QStringLiteral("go-previous"), QSize(16, 16), Qt::white)));
    Btn_MoverDcha_PanelClips = new QToolButton(Panel_TimeLine);
    Btn_MoverDcha_PanelClips->setObjectName(QStringLiteral("Btn_MoverDcha_PanelClips"));
    Btn_MoverDcha_PanelClips->setIcon(QIcon(Glyph(QStringLiteral("go-next"), QSize(16, 16), Qt::white)));
    for (QToolButton *b : {Btn_MoverIzda_PanelClips, Btn_MoverDcha_PanelClips}) {
        b->setAutoRaise(true);
        b->hide();
        Paint(b, kStripColour);
    }
    // The left button moves the strip to the right, which brings the panels hidden on the left
    // into view; the right button does the opposite.
    connect(Btn_MoverIzda_PanelClips, &QToolButton::clicked, this, [this] { MoveTimelineStrip(1); });
    connect(Btn_MoverDcha_PanelClips, &QToolButton::clicked, this, [this] { MoveTimelineStrip(-1); });
    Panel_Dur_ClpisInsertados = new QLabel(Panel_TimeLine);
    Panel_Dur_ClpisInsertados->setObjectName(QStringLiteral("Panel_Dur_ClpisInsertados"));
    Paint(Panel_Dur_ClpisInsertados, QColor(0x20, 0x20, 0x20), Qt::white);
    Panel_Dur_ClpisInsertados->setAlignment(Qt::AlignCenter);
    Panel_Dur_ClpisInsertados->hide();
    Label_DuracTOTAL_Presentacion = new QLabel(Panel_TimeLine);
    Label_DuracTOTAL_Presentacion->setObjectName(QStringLiteral("Label_DuracTOTAL_Presentacion"));
    Label_DuracTOTAL_Presentacion->hide();
    // Panel_TimeLineResize reads this x back and uses it as the margin on both sides of the graph.
    Image_TimeLine_Informe->move(10, Image_TimeLine_Informe->y());
    // Mouse tracking makes moves arrive with no button held, which the area highlighting in
    // TimelineEvent depends on.
    for (QWidget *w : std::initializer_list<QWidget *>{SB_VideoSec, Panel2_VideosInforme, Panel_Clip_000,
                                                       Label_Clip_000, Image_Clip_000, Btn_MoverIzda_PanelClips,
                                                       Btn_MoverDcha_PanelClips}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    SG_Diapositiva->setAcceptDrops(true);
    SG_Diapositiva->installEventFilter(this);
}

// Returns a list of its own, not a view of the strip's children, so a caller may delete the panels
// while it walks through the result.
QList<QFrame *> TForm_Informe1::TimelineClipPanels() const
{
    QList<QFrame *> panels;
    for (QObject *o : SB_VideoSec->children())
        if (auto *f = qobject_cast<QFrame *>(o); f && f->objectName().startsWith(kPanelPrefix) && IsTimelineCopy(f))
            panels.append(f);
    return panels;
}

// A highlight is just the border colour: passing kStripColour makes the border equal the
// background and so removes it. The selector names the panel because QLabel derives from QFrame,
// and a bare QFrame rule would also frame the number and the picture inside.
void TForm_Informe1::SetClipPanelHighlight(QFrame *panel, const QColor &colour)
{
    panel->setProperty("HighlightColor", colour);
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; }")
                             .arg(panel->objectName(), kStripColour.name(), colour.name()));
}

// The colour is also state. For ReportKind 1, DrawPresentationTimeline reads the FontColor
// property back and counts a clip as inserted when it is exactly white, so a new colour for
// inserted clips must be changed there as well.
void TForm_Informe1::SetClipLabelColour(QLabel *label, const QColor &colour)
{
    // Through the style sheet: the panel's own style sheet would override a palette.
    label->setProperty("FontColor", colour);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(colour.name()));
}

void TForm_Informe1::ClearClipPanelHighlights()
{
    for (QFrame *panel : TimelineClipPanels())
        SetClipPanelHighlight(panel, kStripColour);
}

// Switches an existing panel between the inserted and the preselected look without rebuilding the
// strip. The id is the three-digit text AddTimelineClipPanel returned; an empty one means the clip
// has no panel, and nothing happens.
void TForm_Informe1::ShowClipPanelPlaced(const QString &panelId, bool placed)
{
    if (panelId.isEmpty())
        return;
    if (auto *picture = SB_VideoSec->findChild<QLabel *>(QStringLiteral("Image_Clip_") + panelId))
        picture->setPixmap((placed ? Image_Clip_Insertado : Image_Clip_PreSeleccionado)->pixmap());
    if (auto *label = SB_VideoSec->findChild<QLabel *>(QStringLiteral("Label_Clip_") + panelId))
        SetClipLabelColour(label, placed ? QColor(Qt::white) : kGreyLabel);
}

// Creates the panel of one clip at the end of the numbering and returns its three-digit id, which
// the caller keeps to find the panel again. A num of -1 stands for no usable number: no panel is
// made and the id is empty.
QString TForm_Informe1::AddTimelineClipPanel(int num, const QString &caption, bool inserted)
{
    if (num == -1)
        return {};
    // The template is gathered here along with the real panels, with its Tag beside its name, so
    // the numbering function is given both and can tell them apart.
    QVector<TimelinePanelName> names;
    for (QObject *o : SB_VideoSec->children())
        if (auto *f = qobject_cast<QFrame *>(o); f && f->objectName().startsWith(kPanelPrefix))
            names.append({f->objectName(), f->property("Tag").toInt()});
    const int number = NextTimelinePanelNumber(names);
    const QString nnn = TimelinePanelNumberText(number);
    const QSize size = Panel_Clip_000->size();
    // Panel numbers start at 1 while positions start at 0, hence the minus one.
    const QPoint at = TimelinePanelPosition(number - 1, size, Panel_Clip_000->y(), Panel_TimeLine->width());
    QString hint = caption;
    hint.replace(u'|', u'/');

    auto *panel = new QFrame(SB_VideoSec);
    panel->setObjectName(kPanelPrefix + nnn);
    panel->setGeometry(QRect(at, size));
    panel->setProperty("Tag", num);
    // A new panel starts with a visible border; RebuildTimelineClipPanels clears the borders after
    // it has added the whole set.
    SetClipPanelHighlight(panel, Background(FlatPanel_Informes_Tecnicos));
    auto *label = new QLabel(QString::number(number), panel);
    label->setObjectName(QStringLiteral("Label_Clip_") + nnn);
    label->setFont(Label_Clip_000->font());
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignCenter);
    const int labelH = label->sizeHint().height();
    // The number sits 5 pixels above the panel's lower edge, inside the 1-pixel border. With a
    // panel of 44 by 50 and a label 13 high it starts at y 32.
    label->setGeometry(1, size.height() - 5 - labelH, size.width() - 2, labelH);
    SetClipLabelColour(label, inserted ? QColor(Qt::white) : kGreyLabel);
    auto *picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("Image_Clip_") + nnn);
    picture->setPixmap((inserted ? Image_Clip_Insertado : Image_Clip_PreSeleccionado)->pixmap());
    picture->setAttribute(Qt::WA_TranslucentBackground);
    picture->setScaledContents(true);
    const QSize art = kPanelArt;
    // Centred across, and raised by half the label's height to leave room for the number. With a
    // panel of 44 by 50 and a label 13 high the picture lies at x 10 and y 13 - 6 = 7, so it ends
    // just above the label. The scaled contents shrink the 48-pixel icon to this size.
    picture->setGeometry((size.width() - art.width()) / 2, (size.height() - art.height()) / 2 - labelH / 2,
                         art.width(), art.height());
    // The number and the picture cover most of the panel and receive the mouse events themselves,
    // so they need the same filter, tracking and hint as the panel. ClipPanelOf later leads from
    // them back to the panel.
    for (QWidget *w : std::initializer_list<QWidget *>{panel, label, picture}) {
        w->setToolTip(hint);
        w->setMouseTracking(true);
        w->installEventFilter(this);
        w->setContextMenuPolicy(Panel_Clip_000->contextMenuPolicy());
    }
    // A child created under a parent that is already on screen stays hidden until it is shown
    // explicitly.
    panel->show();

    // The strip is made to end 2 pixels past the panel just added and is then centred again, so it
    // grows to both sides as panels arrive. The move buttons are checked last because they depend
    // on the new width.
    SB_VideoSec->resize(panel->x() + panel->width() + 2, SB_VideoSec->height());
    SB_VideoSec->move(Panel_TimeLine->width() / 2 - SB_VideoSec->width() / 2, SB_VideoSec->y());
    ShowTimelineMoveButtons();
    return nnn;
}

void TForm_Informe1::ShowTimelineMoveButtons()
{
    // The 34 pixels are the two move buttons at 16 each plus 2 to spare. In a timeline 800 wide
    // the buttons appear once the strip is wider than 766.
    const bool wide = SB_VideoSec->width() > Panel_TimeLine->width() - 34;
    for (QToolButton *b : {Btn_MoverIzda_PanelClips, Btn_MoverDcha_PanelClips}) {
        b->setVisible(wide);
        // The strip and the buttons share a parent and overlap when the strip is wide, so the
        // buttons must be brought to the front to stay clickable.
        if (wide)
            b->raise();
    }
}

void TForm_Informe1::MoveTimelineStrip(int panels)
{
    // The strip keeps its panels on one row; each click shows one panel more
    // on that side, never past either end of the strip.
    const int step = Panel_Clip_000->width() + 10;
    const int inner = Btn_MoverIzda_PanelClips->width();
    // The leftmost position at which the strip's right end still touches the right button. With a
    // timeline of 800, a button of 16 and a strip of 1000 it is -216, so the strip moves between
    // -216 and 16, by 54 for a panel 44 wide.
    const int minLeft = Panel_TimeLine->width() - inner - SB_VideoSec->width();
    // For a strip that fits between the buttons minLeft is larger than inner; the inner std::min
    // keeps the lower bound from passing the upper one, which std::clamp does not allow. The strip
    // then rests at inner.
    const int left = std::clamp(SB_VideoSec->x() + panels * step, std::min(minLeft, inner), inner);
    SB_VideoSec->move(left, SB_VideoSec->y());
}

// Replaces the strip's panels with those of the video clips on the slides whose parent cell equals
// ref. The old panels go first, so a node that shows no clips leaves the strip empty.
void TForm_Informe1::RebuildTimelineClipPanels(const QString &ref)
{
    // The panels are deleted at once, not with deleteLater: the numbering in AddTimelineClipPanel
    // looks at the strip's children and would otherwise still see the old names.
    for (QFrame *panel : TimelineClipPanels())
        delete panel;
    SB_VideoSec->resize(0, SB_VideoSec->height());
    const RichTreeNode *node = TV_Esquema->Selected();
    if (!node || !node->HasChildren())
        return;
    const int image = node->ImageIndex();
    if (image != 0 && image != 9 && image != 6)
        return;
    for (int r = 0; r < HG_Diapos.RowCount(); ++r) {
        // The test for an empty ref matters because slides with an empty parent cell would
        // otherwise all match it.
        if (HG_Diapos.Cell(dcParent, r) != ref || ref.isEmpty())
            continue;
        const QString file = HG_Diapos.Cell(dcFile, r);
        for (int c = 0; c < HG_Clips_Diapo.RowCount(); ++c) {
            if (HG_Clips_Diapo.Cell(ccDiapo, c) != file || HG_Clips_Diapo.Cell(ccTipoObjeto, c) != QLatin1String("V"))
                continue;
            // What counts as inserted depends on the report kind: for kind 1 the slide's dcOculta
            // cell must be empty, for the others the clip's own row must say SI.
            const bool inserted = ReportKind == 1 ? HG_Diapos.Cell(dcOculta, r).isEmpty()
                                                  : HG_Clips_Diapo.Cell(ccInsertada, c) == QLatin1String("SI");
            bool ok = false;
            const int num = HG_Clips_Diapo.Cell(ccNum, c).trimmed().toInt(&ok);
            // A number cell that does not parse becomes -1, which yields no panel and an empty id.
            // Writing the id back in each case replaces the one from the previous build, whose
            // panel has been deleted.
            HG_Clips_Diapo.SetCell(ccPanelID, c,
                                   AddTimelineClipPanel(ok ? num : -1, HG_Clips_Diapo.Cell(ccCaption, c), inserted));
        }
    }
    ClearClipPanelHighlights();
    SB_VideoSec->show();
}

// Lays the timeline out from top to bottom: header, strip, then the graph in what remains. Each
// part reads the geometry of the one above, so the order matters, and the drawing comes last
// because it takes its size from the graph.
void TForm_Informe1::Panel_TimeLineResize()
{
    // Hidden until DrawPresentationTimeline places it again; if that returns early, no label is
    // left at an outdated position.
    Label_DuracTOTAL_Presentacion->hide();
    const int w = Panel_TimeLine->width();
    Paint(SB_VideoSec, Background(Panel_TimeLine));
    Panel2_VideosInforme->setGeometry(0, 0, w, Panel2_VideosInforme->height());
    const int stripH = Panel_Clip_000->y() + Panel_Clip_000->height() + 2;
    SB_VideoSec->setGeometry(w / 2 - SB_VideoSec->width() / 2, Panel2_VideosInforme->height() + 2, SB_VideoSec->width(),
                             stripH);
    Panel_Videos_Playlist->setGeometry(Panel_TimeLine->geometry());
    const int graphLeft = Image_TimeLine_Informe->x();
    const int graphTop = SB_VideoSec->y() + SB_VideoSec->height();
    // With a timeline 800 wide and a graph at x 10, the graph is 780 wide. The lower bound of 1
    // keeps the size valid in a very low or narrow timeline, since a pixmap without area cannot be
    // painted on.
    Image_TimeLine_Informe->setGeometry(graphLeft, graphTop, std::max(1, w - 2 * graphLeft),
                                        std::max(1, Panel_TimeLine->height() - 5 - graphTop));
    const int bottom = SB_VideoSec->y() + SB_VideoSec->height();
    Btn_MoverIzda_PanelClips->setGeometry(0, SB_VideoSec->y(), 16, bottom - SB_VideoSec->y());
    Btn_MoverDcha_PanelClips->setGeometry(w - 16, SB_VideoSec->y(), 16, bottom - SB_VideoSec->y());
    ShowTimelineMoveButtons();
    DrawPresentationTimeline();
}

// Paints the graph into a pixmap, then adds up the lengths for the two duration labels. With no
// selection, while ShowRunning is set or in another window mode it returns at once and the
// previous graph stays.
void TForm_Informe1::DrawPresentationTimeline()
{
    const RichTreeNode *selected = TV_Esquema->Selected();
    if (!selected || ShowRunning || WindowMode() != 3)
        return;
    Panel_Dur_ClpisInsertados->hide();
    Label_DuracTOTAL_Presentacion->hide();
    const QVector<RichTreeNode *> nodes = TV_Esquema->Items()->Nodes();
    QVector<int> images;
    for (const RichTreeNode *n : nodes)
        images.append(n->ImageIndex());
    const int graphLeft = Image_TimeLine_Informe->x(), graphTop = Image_TimeLine_Informe->y();
    const int boxWidth = TimelineBoxWidth(Panel_TimeLine->width(), graphLeft, TimelineBoxCount(images));
    const QSize size = Image_TimeLine_Informe->size();
    // In a graph 100 high the axis lies at 60 and a quarter is 25, so tall boxes reach from 35 to
    // 85 and the others, 3 pixels smaller at each end, from 38 to 82.
    const int axis = size.height() * 3 / 5, quarter = size.height() / 4;

    QPixmap graph(size);
    graph.fill(Background(Panel_TimeLine));
    QPainter p(&graph);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(0, axis, size.width() - 1, axis);
    p.drawLine(0, axis - 3, 0, axis + 4);
    p.drawLine(size.width() - 1, axis - 3, size.width() - 1, axis + 4);
    const int durH = Panel_Dur_ClpisInsertados->height();
    // Settles the height, centred on the axis; the x follows below once the selected box is known.
    Panel_Dur_ClpisInsertados->move(Panel_Dur_ClpisInsertados->x(), graphTop + axis - durH / 2);

    std::optional<QRect> chosen;
    // The images were gathered in the order of the nodes, so box.node can index the node list
    // directly. The selected box is remembered and framed after the loop.
    for (const TimelineBox &box : TimelineBoxes(images, boxWidth)) {
        const int inset = box.tall ? 0 : 3;
        const QRect r(QPoint(box.left, axis - quarter + inset), QPoint(box.right, axis + quarter - inset));
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(box.tall ? QColor(0xC0, 0xC0, 0xC0) : QColor(0x80, 0x80, 0x80));
        p.drawRect(r);
        if (nodes[box.node] == selected)
            chosen = r;
    }
    if (chosen) {
        const QRect r = *chosen;
        // The frame 3 pixels inside, 3 pixels wide, filled white.
        p.setPen(Qt::NoPen);
        p.setBrush(HighlightColor);
        p.drawRect(r.adjusted(3, 3, -3, -3));
        p.setBrush(Qt::white);
        p.drawRect(r.adjusted(6, 6, -6, -6));
        const int image = selected->ImageIndex();
        const bool clipsBelow = selected->HasChildren()
                                && ((ReportKind == 1 && image == 9) || (ReportKind == 2 && image == 6));
        if (clipsBelow) {
            const int middle = size.width() / 2, cx = r.center().x();
            p.setPen(QPen(HighlightColor, 1));
            // A line climbs from the selected box to the middle of the graph's upper edge, where
            // it meets a bracket spanning the strip, to tie the panels above to their box.
            p.drawPolyline(QPolygon({{cx, r.top()}, {cx, r.top() - 8}, {middle, 12}, {middle, 4}}));
            // The strip's position is in timeline coordinates and the drawing in graph
            // coordinates, so graphLeft is subtracted. The bracket reaches 4 pixels past the strip
            // on both sides.
            const int from = SB_VideoSec->x() - graphLeft - 4, to = SB_VideoSec->x() + SB_VideoSec->width() - graphLeft + 4;
            p.drawLine(from, 4, to, 4);
            p.drawLine(from, 0, from, 4);
            p.drawLine(to, 0, to, 4);
        }
        Panel_Dur_ClpisInsertados->move(graphLeft + r.center().x() - Panel_Dur_ClpisInsertados->width() / 2,
                                        Panel_Dur_ClpisInsertados->y());
        // For this kind a double arrow runs from the graph's left end to the right edge of the
        // selected box, with the playlist length shown beside it. The label's text is set further
        // down, after the lengths are worked out.
        if (ReportKind == 1) {
            const int y = r.bottom() + 10, x1 = 5, x2 = r.right() - 1;
            p.setPen(QPen(HighlightColor, 1));
            p.drawLine(x1, y, x2, y);
            p.setBrush(HighlightColor);
            p.drawPolygon(QPolygon({{x1, y}, {x1 + 3, y - 3}, {x1 + 3, y + 3}}));
            p.drawPolygon(QPolygon({{x2, y}, {x2 - 3, y - 3}, {x2 - 3, y + 3}}));
            Paint(Label_DuracTOTAL_Presentacion, Background(Panel_TimeLine), HighlightColor);
            Label_DuracTOTAL_Presentacion->move(graphLeft + r.right() - 52, graphTop + r.bottom() + 2);
            Label_DuracTOTAL_Presentacion->show();
            Label_DuracTOTAL_Presentacion->raise();
        }
    }
    // The painter must be finished with the pixmap before the label takes it over.
    p.end();
    Image_TimeLine_Informe->setPixmap(graph);

    // The inserted clips of the strip, each counted once.
    const bool busy = TimelineBusy;
    TimelineBusy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<int> counted;
    int seconds = 0;
    // isHidden asks whether the strip itself was hidden; isVisible would also be false when a
    // parent is hidden, and the clips would then be left out.
    for (QFrame *panel : SB_VideoSec->isHidden() ? QList<QFrame *>() : TimelineClipPanels()) {
        const QString num = QString::number(panel->property("Tag").toInt());
        // The last three characters of the panel's name are its number, which the label's name
        // shares.
        const auto *label = panel->findChild<QLabel *>(QStringLiteral("Label_Clip_") + panel->objectName().right(3));
        // Matches panels to rows by clip number. Rows are remembered by index, so when two panels
        // carry the same number the row they share adds its seconds once.
        for (int r = 0; r < HG_Clips_Diapo.RowCount(); ++r) {
            if (HG_Clips_Diapo.Cell(ccTipoObjeto, r) != QLatin1String("V") || HG_Clips_Diapo.Cell(ccNum, r).trimmed() != num
                || counted.contains(r))
                continue;
            // Kind 1 has its inserted state in the colour of the panel's number, as set by
            // SetClipLabelColour; the others have it in the clip's row.
            const bool inserted = ReportKind == 1
                                      ? label && label->property("FontColor").value<QColor>() == QColor(Qt::white)
                                      : HG_Clips_Diapo.Cell(ccInsertada, r) == QLatin1String("SI");
            if (inserted) {
                counted.append(r);
                seconds += ClipLengthSeconds(HG_Clips_Diapo, r);
            }
        }
    }
    // With nothing inserted the duration panel stays hidden, as it was left at the start of the
    // drawing.
    if (seconds > 0) {
        const QString clock = ClipClockText(seconds);
        Panel_Dur_ClpisInsertados->setText(u' ' + clock + u' ');
        Panel_Dur_ClpisInsertados->setToolTip(LangText[8370] + QLatin1Char(' ') + QString::number(counted.size())
                                              + QStringLiteral(" / ") + LangText[8371] + QLatin1Char(' ') + clock);
        Panel_Dur_ClpisInsertados->adjustSize();
        Panel_Dur_ClpisInsertados->show();
        Panel_Dur_ClpisInsertados->raise();
    }
    if (ReportKind == 1)
        Label_DuracTOTAL_Presentacion->setText(
            QStringLiteral("  ")
            + ClipClockText(PlaylistLengthSeconds(*TV_Esquema->Items(), HG_Diapos, HG_Clips_Diapo, selected))
            + u' ');
    Label_DuracTOTAL_Presentacion->adjustSize();
    QApplication::restoreOverrideCursor();
    TimelineBusy = busy;
}

// ---- Drags onto the strip and the slide ----

bool TForm_Informe1::SB_VideoSecDragOver(QObject *source)
{
    return StripAcceptsDrag(ReportKind, TimelineDragSourceOf(source));
}

// The source needs no look here: TimelineEvent has already put it through SB_VideoSecDragOver
// before calling. The new material goes to the selected outline node, and the outline is then
// marked as modified.
void TForm_Informe1::SB_VideoSecDragDrop(QObject *source)
{
    Q_UNUSED(source);
    HighlightArea(4);
    PanelVideoClipInforme->hide();
    ClearClipPanelHighlights();
    InsertAnalysisSequence(TV_Esquema->Selected(), 0);
    SetOutlineModified(true);
}

bool TForm_Informe1::SG_DiapositivaDragOver(QObject *source)
{
    // Pressing a panel makes its clip the current row, so for a panel's drag the current row's
    // ccInsertada cell describes the clip being dragged.
    return SlideAcceptsDrag(ReportKind, TimelineDragSourceOf(source),
                            HG_Clips_Diapo.Cell(ccInsertada, HG_Clips_Diapo.CurrentRow()));
}

TimelineDragSource TForm_Informe1::TimelineDragSourceOf(QObject *source) const
{
    // Qt gives no source object for a drag that comes from another application; it is classed as
    // Other.
    if (!source)
        return TimelineDragSource::Other;
    // Existing is tested first because the form may not have been created, and then there is no
    // event tree to compare with.
    if (Form_Lumo.Existing() && source == Form_Lumo.Existing()->TreeView_Eventos)
        return TimelineDragSource::EventTree;
    if (auto *w = qobject_cast<QWidget *>(source); ClipPanelOf(w, SB_VideoSec))
        return TimelineDragSource::ClipPanel;
    return TimelineDragSource::Other;
}

// ---- Clicks on the clip panels ----

void TForm_Informe1::MarkClipMarkers(const QString &objectId)
{
    // The graph's own selection is cleared before the pens are set, leaving the marker's frame as
    // the sign of the chosen clip.
    SG_Diapositiva->Graph().ClearSelection();
    SetClipMarkerPens(objectId);
}

// Frames the marker with the given object id and hides the frame of the other markers. An empty or
// non-numeric id matches none, so every marker loses its frame. Objects with another Tag are left
// alone.
void TForm_Informe1::SetClipMarkerPens(const QString &objectId)
{
    TDiagramGraph &graph = SG_Diapositiva->Graph();
    bool ok = false;
    const quint32 id = objectId.trimmed().toUInt(&ok);
    for (int i = 0; i < graph.Objects().Count(); ++i) {
        TGraphObject *o = graph.Objects()[i];
        if (o->Tag() != SlideObjectTag::ClipMarker)
            continue;
        TGraphPen pen = o->Pen();
        const bool chosen = ok && o->ID() == id;
        pen.Style = chosen ? TPenStyle::psSolid : TPenStyle::psClear;
        pen.Color = chosen ? TColor(0x0000FF) : pen.Color; // red (BGR)
        pen.Width = chosen ? 4 : pen.Width;
        o->SetPen(pen);
    }
}

void TForm_Informe1::MarkClipNodeOfFile(const QString &file)
{
    // Images 21 and 22 are the plain forms and 23 and 24 their marked counterparts, each two
    // higher. The children of the selected node are first set back to plain, so a clip clicked
    // earlier does not stay marked.
    if (const RichTreeNode *selected = TV_Esquema->Selected())
        for (int i = 0; i < selected->Count(); ++i) {
            RichTreeNode *child = selected->Item(i);
            if (child->ImageIndex() == 23)
                child->SetImageIndex(21);
            else if (child->ImageIndex() == 24)
                child->SetImageIndex(22);
        }
    const int row = file.isEmpty() ? -1 : HG_Diapos.FindRow(dcFile, file, 1);
    // A node's Data is compared with a row of HG_Diapos, so the node found is the one standing for
    // the file's slide. The whole tree is searched, not just the selected node's children.
    if (row >= 0)
        for (RichTreeNode *n : TV_Esquema->Items()->Nodes())
            if (n->Data() == row) {
                if (n->ImageIndex() == 21)
                    n->SetImageIndex(23);
                else if (n->ImageIndex() == 22)
                    n->SetImageIndex(24);
            }
    TV_Esquema->viewport()->update();
}

// Shared by both press handlers: moves the highlight to the panel, makes its clip the current row,
// decides whether a drag may follow and frames the marker on the slide. The later steps of a drag
// rely on the current row set here.
void TForm_Informe1::SelectClipPanel(QFrame *panel, const QColor &highlight, Qt::MouseButton button, bool dragWhileViewer)
{
    ClearClipPanelHighlights();
    SetClipPanelHighlight(panel, highlight);
    const int row = HG_Clips_Diapo.FindRow(ccNum, QString::number(panel->property("Tag").toInt()));
    if (row >= 0)
        HG_Clips_Diapo.SetCurrentRow(row);
    const QString insertada = HG_Clips_Diapo.Cell(ccInsertada, row);
    // A press does not start a drag, it merely arms one. That takes the left button, a clip whose
    // cell is empty or NO, and either a hidden viewer or dragWhileViewer; a clip marked SI cannot
    // be dragged. Clearing first drops a panel armed by an earlier press.
    ClipPanelDragPending = nullptr;
    if (button == Qt::LeftButton && (dragWhileViewer || !PanelVideoClipInforme->isVisible())
        && (insertada.isEmpty() || insertada == QLatin1String("NO")))
        ClipPanelDragPending = panel;
    MarkClipMarkers(HG_Clips_Diapo.Cell(ccObjectID, row));
}

void TForm_Informe1::Image_Clip_000MouseDown(QWidget *sender, Qt::MouseButton button)
{
    QFrame *panel = ClipPanelOf(sender, SB_VideoSec);
    if (!panel)
        return;
    std::optional<RedrawLockGuard> lock;
    // The guard lives until the function returns, so the lock covers the panel, the outline and
    // the viewer changes together.
    lock.emplace(RedrawLockOwner(), 41, this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SelectClipPanel(panel, Qt::red, button, false);
    // Must follow SelectClipPanel, which makes the clicked clip the current row read here.
    MarkClipNodeOfFile(HG_Clips_Diapo.Cell(ccDiapo, HG_Clips_Diapo.CurrentRow()));
    // An open clip viewer follows the clicked clip (without playing it).
    if (PanelVideoClipInforme->isVisible())
        OpenClipViewerOverPanel(panel, false);
    QApplication::restoreOverrideCursor();
}

void TForm_Informe1::Panel_Clip_000MouseDown(QWidget *sender, Qt::MouseButton button)
{
    QFrame *panel = ClipPanelOf(sender, SB_VideoSec);
    if (!panel)
        return;
    // Unlike the handler above, this one lets a drag start while the viewer is open and leaves the
    // outline's images as they are.
    SelectClipPanel(panel, Background(FlatPanel_Informes_Tecnicos), button, true);
}

void TForm_Informe1::StartClipPanelDrag()
{
    QFrame *panel = ClipPanelDragPending;
    // Cleared before the drag starts, because exec runs its own event loop until the drop and a
    // further mouse move could otherwise start a second drag.
    ClipPanelDragPending = nullptr;
    if (!panel)
        return;
    auto *mime = new QMimeData;
    mime->setData(kClipPanelMime, QByteArray::number(panel->property("Tag").toInt()));
    // The panel is the drag's source, which is how TimelineDragSourceOf recognises it when it
    // reaches the strip or the slide. Qt disposes of the drag object and its mime data after exec.
    auto *drag = new QDrag(panel);
    drag->setMimeData(mime);
    drag->setPixmap(panel->grab());
    drag->exec(Qt::CopyAction);
}

void TForm_Informe1::OpenClipViewerOverPanel(QFrame *panel, bool play)
{
    if (const int row = HG_Clips_Diapo.FindRow(ccNum, QString::number(panel->property("Tag").toInt())); row >= 0)
        HG_Clips_Diapo.SetCurrentRow(row);
    // Either of the two Tags being non-zero means the viewer floats; it then keeps its own place
    // and all positioning below is skipped.
    const bool floating = PanelVideoAsociado->property("Tag").toInt() != 0
                          || Btn_CerrarVentanaClipInforme->property("Tag").toInt() != 0;
    // Set before Image_Clip_000DblClick is called: 1 for a floating viewer, 2 for a docked one.
    PanelVideoClipInforme->setProperty("Tag", floating ? 1 : 2);
    if (!floating) {
        // Docked: half the timeline wide, centred over the panel, its bottom 2 pixels above it.
        const int w = Panel_TimeLine->width() / 2;
        // A height below 40 is taken as not yet laid out and replaced by a 16:9 picture plus 48
        // pixels. For a timeline of 800 the width is 400 and the height 225 + 48 = 273.
        const int h = PanelVideoClipInforme->height() >= 40 ? PanelVideoClipInforme->height() : w * 9 / 16 + 48;
        // The panel's x is relative to the strip and the strip's to the timeline, so the three
        // offsets are added up before centring.
        int left = panel->x() + Panel_TimeLine->x() + SB_VideoSec->x() + panel->width() / 2 - w / 2;
        const int top = panel->y() + Panel_TimeLine->y() + SB_VideoSec->y() - h - 2;
        if (left + w > width() - 5)
            left = width() - 5 - w;
        // The left limit is applied after the right one, so when the viewer is too wide for both
        // margins its left edge stays in view.
        left = std::max(5, left);
        PanelVideoClipInforme->setGeometry(left, top, w, h);
    }
    Image_Clip_000DblClick();
    if (!floating) // the viewer's own layout may have changed its height
        PanelVideoClipInforme->move(PanelVideoClipInforme->x(), panel->y() + Panel_TimeLine->y() + SB_VideoSec->y()
                                                                    - PanelVideoClipInforme->height() - 2);
    // The clip is opened the same way in both cases; when it should not play, it is paused
    // afterwards if the player has started.
    if (!play && VG_Clip_Informe->PlayerState() == ps_Playing)
        VG_Clip_Informe->PausePlayer();
}

// ---- The header drag ----

void TForm_Informe1::Panel2_VideosInformeMouseDown(const QPoint &globalPos)
{
    HeaderDrag.outline = HeaderDrag.timeline = true;
    // With the mouse grabbed, the moves and the release keep coming to the header even when the
    // pointer leaves it. Panel2_VideosInformeMouseUp gives the grab back.
    Panel2_VideosInforme->grabMouse();
    // The start point and the timeline's geometry are kept for the whole drag: each move is
    // measured from them, not from the previous move, so small errors do not add up.
    HeaderDrag.start = globalPos;
    HeaderDrag.bounds = Panel_TimeLine->geometry();
    RedrawLockGuard::BeginPanelDrag(RedrawLockOwner(), this);
}

void TForm_Informe1::Panel2_VideosInformeMouseMove(const QPoint &globalPos)
{
    if (ActiveArea != 4)
        HighlightArea(4);
    // Moves also arrive with no button held, because the header tracks the mouse; without a drag
    // they do no more than highlight the area.
    if (!HeaderDrag.timeline)
        return;
    Panel2_VideosInforme->setCursor(Qt::SizeVerCursor);
    // No value means the top edge stays where it is; the sizes below are still worked out from the
    // current position.
    if (const std::optional<int> top = TimelineHeaderTop(HeaderDrag.bounds.y(), globalPos.y() - HeaderDrag.start.y(),
                                                         Panel_INFORMES->height(), height()))
        Panel_TimeLine->move(Panel_TimeLine->x(), *top);
    const int margin = Panel_Menu_Informe->x();
    // The timeline fills the form down to a margin equal to the menu panel's x. In a form 900
    // high, with the timeline at 600 and a margin of 5, it becomes 295 high. The resize event then
    // leads to Panel_TimeLineResize.
    Panel_TimeLine->resize(Panel_TimeLine->width(), std::max(0, height() - Panel_TimeLine->y() - margin));
    // The slide's panel ends 1 pixel below the timeline's upper edge, so no gap shows between the
    // two; raising the timeline hides the overlap. The slide is fitted after that, since it
    // depends on this height.
    Panel_DisenioDiapo->resize(Panel_DisenioDiapo->width(), Panel_TimeLine->y() + 1 - Panel_DisenioDiapo->y());
    Panel_TimeLine->raise();
    FitSlideToPanel();
    Panel_TimeLine->setProperty("Tag", Panel_TimeLine->height());
}

void TForm_Informe1::Panel2_VideosInformeMouseUp()
{
    // A release can arrive without a drag in progress, so the cursor, the grab and the flags are
    // touched only if one began. The grab is given back only if the header still holds it.
    if (HeaderDrag.timeline) {
        Panel2_VideosInforme->unsetCursor();
        if (QWidget::mouseGrabber() == Panel2_VideosInforme)
            Panel2_VideosInforme->releaseMouse();
        HeaderDrag.outline = HeaderDrag.timeline = false;
    }
    RedrawLockGuard::EndPanelDrag(RedrawLockOwner(), this);
    DrawPresentationTimeline();
}

// ---- Events ----

bool TForm_Informe1::TimelineEvent(QObject *watched, QEvent *event)
{
    // Returning true keeps the event from going any further; returning false lets the widget
    // handle it as usual.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    const QEvent::Type type = event->type();
    if (watched == Panel_TimeLine && type == QEvent::Resize) {
        Panel_TimeLineResize();
        return false;
    }
    QFrame *panel = ClipPanelOf(widget, SB_VideoSec);
    const bool stripPart = watched == SB_VideoSec || watched == Btn_MoverIzda_PanelClips
                           || watched == Btn_MoverDcha_PanelClips || panel;
    // Comes before the special cases so that pointing at any part of the strip makes area 4 the
    // active one, even when the event is consumed further down.
    if ((type == QEvent::MouseMove || type == QEvent::Enter) && stripPart && ActiveArea != 4)
        HighlightArea(4);
    if (watched == Panel2_VideosInforme) {
        const QMouseEvent *mouse = MouseEventOf(event);
        if (mouse && type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            Panel2_VideosInformeMouseDown(mouse->globalPosition().toPoint());
        else if (mouse && type == QEvent::MouseMove)
            Panel2_VideosInformeMouseMove(mouse->globalPosition().toPoint());
        else if (type == QEvent::MouseButtonRelease)
            Panel2_VideosInformeMouseUp();
        // The header's events are passed on after use, so its normal handling still takes place.
        return false;
    }
    if (const QMouseEvent *mouse = panel ? MouseEventOf(event) : nullptr) {
        // Qt sends a press and a release before the double click, so the clip has already been
        // selected when the viewer opens.
        if (type == QEvent::MouseButtonDblClick && panel != Panel_Clip_000) {
            OpenClipViewerOverPanel(panel, true);
            return true;
        }
        if (type == QEvent::MouseButtonPress) {
            // Kept in global coordinates because the press may reach the panel, its number or its
            // picture, each with its own origin. Consuming the press stops it from climbing from a
            // label to the panel and being handled twice.
            ClipPanelPressPoint = mouse->globalPosition().toPoint();
            if (panel == Panel_Clip_000)
                Panel_Clip_000MouseDown(widget, mouse->button());
            else
                Image_Clip_000MouseDown(widget, mouse->button());
            return true;
        }
        // The drag starts once the pointer has gone Qt's start distance from the press point, so a
        // slightly unsteady click remains a click.
        if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) && ClipPanelDragPending
            && (mouse->globalPosition().toPoint() - ClipPanelPressPoint).manhattanLength()
                   >= QApplication::startDragDistance()) {
            StartClipPanelDrag();
            return true;
        }
        // A press that ended without a drag must not leave the panel armed for a later move.
        if (type == QEvent::MouseButtonRelease)
            ClipPanelDragPending = nullptr;
    }
    if (watched == SB_VideoSec || watched == SG_Diapositiva) {
        const bool strip = watched == SB_VideoSec;
        if (type == QEvent::DragEnter || type == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both types.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (strip ? SB_VideoSecDragOver(drag->source()) : SG_DiapositivaDragOver(drag->source()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        if (type == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            // The acceptance rule is asked again at the drop, so the drop handlers are called only
            // for sources it allows.
            if (strip ? SB_VideoSecDragOver(drop->source()) : SG_DiapositivaDragOver(drop->source())) {
                // The source is told that no action took place, so a view that removes its items
                // after a move does not remove them. The drop is still accepted, and the work is
                // done by the handlers below.
                drop->setDropAction(Qt::IgnoreAction);
                drop->accept();
                if (strip)
                    SB_VideoSecDragDrop(drop->source());
                else
                    SG_DiapositivaDragDrop(drop->source(), drop->position().toPoint());
            }
            return true;
        }
    }
    return false;
}
