// Key images: the capture of a clip's frame as a slide of its own, the strip
// of thumbnails with its marks over the clip graph, choosing, deleting and
// scrolling them, the wheel zoom of the clip graph, the stop on them in the
// show; and the playlist's import of a whole video file as a clip.
#include "reports/UnitInformes.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "canvas/GraphObject.h"
#include "formats/Formats.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/SystemHelpers.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "reports/PanelPaint.h"
#include "reports/ReportClips.h"
#include "reports/ReportKeyImages.h"
#include "reports/SlideFiles.h"
#include "app/ProgramState.h"
#include "teams/Unit_DATOS.h"
#include "widgets/Glyphs.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>

#include <optional>

// Outside a show the stored row and frame keep their last values. During one they are replaced by
// the hit that follows `frame` for the current item row.
void TForm_Informe1::FindNextKeyImage(qint64 frame)
{
    if (!ShowRunning)
        return;
    const NextKeyImageHit hit = NextKeyImage(HG_Clips_Diapo, HG_Clips_Diapo.CurrentRow(), frame);
    NextKeyImageRow = hit.row;
    NextKeyImageFrame = int(hit.frame);
}

// Puts a key image's slide over the design area in place of the player. The player is hidden last,
// so a slide that is missing or fails to load leaves it on view.
void TForm_Informe1::ShowKeyImage(int row)
{
    const QString slide = HG_Clips_Diapo.Cell(ccDiapo, row);
    const QString path = SlidePath(slide);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    TDiagramGraph &g = SG_Foto->Graph();
    try {
        g.Clear();
        g.LoadFromFile(path);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: FOTO4415 ") + QString::fromLocal8Bit(e.what()));
        return;
    }
    g.SetCommandMode(0);
    const QSize page = SlidePageExtent(g);
    SG_Foto->setGeometry(Diapo_Disenyo->rect());
    // The zoom is a whole percentage, the smaller of the two ratios, so the entire page fits. A
    // page of 800 by 600 in an area of 400 by 450 gives min(50, 75) = 50. The floor of 1 keeps a
    // tiny area from giving zoom 0.
    if (page.width() > 0 && page.height() > 0)
        g.SetZoom(std::max(1, std::min(Diapo_Disenyo->width() * 100 / page.width(),
                                       Diapo_Disenyo->height() * 100 / page.height())));
    SG_Foto->show();
    SG_Foto->raise();
    Panel_VG_Playlist->hide();
}

// ---- The key-image strip ----

namespace {

// Thumbnail panels are recognised by this name prefix, in the press handling as well as in the
// listing, so a panel renamed without it stops reacting and is no longer found.
const QLatin1String kThumbPanel("Panel_DiapoPortadaClip_"), kThumbCanvas("SG_DiapoPortadaClip");

// A widget without the property reads as 0, the value the code also uses for the cover and for
// "not scrolling".
int TagOf(const QWidget *w)
{
    return w->property("Tag").toInt();
}

void SetTag(QWidget *w, qint64 value)
{
    w->setProperty("Tag", value);
}

// Two is the least width, not a limit: 3 gives "03" and 100 stays "100".
QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The thumbnail panel a press landed on (the panel itself or its canvas); none elsewhere.
QFrame *ThumbPanelOf(QObject *o)
{
    // Climbs from the object pressed, so a press on the canvas finds the panel around it. Reaching
    // the strip itself means the press was beside the thumbnails.
    for (QObject *p = o; p; p = p->parent()) {
        if (p->objectName().startsWith(kThumbPanel))
            return qobject_cast<QFrame *>(p);
        if (p->objectName() == QLatin1String("SB_VideoPlaylist"))
            return nullptr;
    }
    return nullptr;
}

} // namespace

void TForm_Informe1::BuildKeyImageControls()
{
    // KeyImageEvent, ArrangeKeyImageStrip and DrawKeyImageMarks test this pointer and do nothing
    // while it is null.
    Panel_ImageClave_Selected = new QFrame(SB_VideoPlaylist);
    Panel_ImageClave_Selected->setObjectName(QStringLiteral("Panel_ImageClave_Selected"));
    Panel_ImageClave_Selected->setStyleSheet(
        QStringLiteral("#Panel_ImageClave_Selected { border: 2px solid red; background: transparent; }"));
    // The frame lies on top of the chosen thumbnail; without this attribute it would take the
    // presses meant for that thumbnail.
    Panel_ImageClave_Selected->setAttribute(Qt::WA_TransparentForMouseEvents);
    Panel_ImageClave_Selected->hide();
    // The strip's Tag is the scroll direction: 0 at rest, 1 while the left arrow is held, 2 for
    // the right one.
    SetTag(SB_VideoPlaylist, 0);
    // Their events reach KeyImageEvent through the window's application-wide filter.
    for (QWidget *w : std::initializer_list<QWidget *>{Panel_DiapoPortadaClip_00, SG_DiapoPortadaClip}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &at) { OpenClipInformePopup(w->mapToGlobal(at)); });
    }
    // A key image's thumbnail carries its frame number here. The cover's 0 keeps it out of
    // KeyImageThumbs and tells a press to look for the "DP" row.
    SetTag(Panel_DiapoPortadaClip_00, 0);
    SB_VideoPlaylist->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SB_VideoPlaylist, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { OpenClipInformePopup(SB_VideoPlaylist->mapToGlobal(at)); });

    PopupMenu_ClipInforme = new QMenu(this);
    PopupMenu_ClipInforme->setObjectName(QStringLiteral("PopupMenu_ClipInforme"));
    Eliminar2 = PopupMenu_ClipInforme->addAction(LangText[737], this, &TForm_Informe1::Eliminar2Click);
    Eliminar2->setObjectName(QStringLiteral("Eliminar2"));

    Btn_MoverIzda_ImagClave = new QToolButton(Panel_Videos_Playlist);
    Btn_MoverIzda_ImagClave->setObjectName(QStringLiteral("Btn_MoverIzda_ImagClave"));
    Btn_MoverIzda_ImagClave->setToolTip(LangText[9802]);
    Btn_MoverDcha_ImagClave = new QToolButton(Panel_Videos_Playlist);
    Btn_MoverDcha_ImagClave->setObjectName(QStringLiteral("Btn_MoverDcha_ImagClave"));
    Btn_MoverDcha_ImagClave->setToolTip(LangText[9803]);
    // 52 / 54 lit while the strip can move that way; 53 / 55 at rest (shared with the set-up window's strip).
    ImageList_Btn.Put(52, Glyph(QStringLiteral("go-previous"), ImageList_Btn.Size(), Qt::white));
    ImageList_Btn.Put(54, Glyph(QStringLiteral("go-next"), ImageList_Btn.Size(), Qt::white));
    for (QToolButton *b : {Btn_MoverIzda_ImagClave, Btn_MoverDcha_ImagClave}) {
        b->setAutoRaise(true);
        b->setIconSize(ImageList_Btn.Size());
        b->setIcon(QIcon(ImageList_Btn.Get(b == Btn_MoverIzda_ImagClave ? 53 : 55)));
        // Both arrows share this handler, since letting go of either one clears the same
        // direction.
        connect(b, &QToolButton::released, this, &TForm_Informe1::Btn_MoverIzda_ImagClaveMouseUp);
    }
    // Pressing starts the repeated scrolling and a click moves one step. Qt emits released before
    // clicked, so a short press first clears the direction and then still moves the strip once.
    connect(Btn_MoverIzda_ImagClave, &QToolButton::pressed, this, &TForm_Informe1::Btn_MoverIzda_ImagClaveMouseDown);
    connect(Btn_MoverIzda_ImagClave, &QToolButton::clicked, this, &TForm_Informe1::Btn_MoverIzda_ImagClaveClick);
    connect(Btn_MoverDcha_ImagClave, &QToolButton::pressed, this, &TForm_Informe1::Btn_MoverDcha_ImagClaveMouseDown);
    connect(Btn_MoverDcha_ImagClave, &QToolButton::clicked, this, &TForm_Informe1::Btn_MoverDcha_ImagClaveClick);
    connect(Btn_FotoClip, &QToolButton::clicked, this, &TForm_Informe1::Btn_FotoClipClick);
    connect(VG_Clip_Playlist, &TVideoEngine::OnPlayerOpened, this, &TForm_Informe1::VG_Clip_PlaylistPreviewStarted);
    connect(VG_Clip_Playlist, &TVideoEngine::OnFrameCaptureCompleted, this,
            &TForm_Informe1::VG_Clip_PlaylistFrameCaptureCompleted);
}

// Returning true keeps the event from its widget: that happens for the wheel over the clip graph
// and for presses on a thumbnail. Entering and leaving the arrows is only observed, so the buttons
// still get those events.
bool TForm_Informe1::KeyImageEvent(QObject *watched, QEvent *event)
{
    if (!Panel_ImageClave_Selected)
        return false; // still being built
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel) {
        // Over the clip graph the wheel zooms it.
        auto *w = qobject_cast<QWidget *>(watched);
        // The two position markers are tested by themselves, so the wheel works over them whatever
        // their parent widget is.
        const bool overGraph = w && (w == PanelTrackBar_ClipVideoPL || PanelTrackBar_ClipVideoPL->isAncestorOf(w)
                                     || w == PositionTrackBar_IniJ || w == PositionTrackBar_FinJ);
        if (!overGraph)
            return false;
        // WheelZoomClipGraph does nothing unless this Tag is -4, so it has to be set before the
        // calls below.
        SetTag(PanelBotonesPlay_VideoPL, -4);
        // Turning the wheel down zooms in and turning it up zooms out. A purely sideways turn has
        // dy 0: it zooms nothing but is still consumed.
        const int dy = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (dy < 0)
            FormMouseWheelDown();
        else if (dy > 0)
            FormMouseWheelUp();
        return true;
    }
    if (type == QEvent::MouseButtonPress) {
        QFrame *panel = ThumbPanelOf(watched);
        if (!panel)
            return false;
        // The button isn't looked at: a right press chooses the thumbnail too, which makes its row
        // current, and the popup decides by that row whether to open.
        SG_DiapoPortadaClipMouseDown(qobject_cast<QWidget *>(watched));
        return true;
    }
    if (type == QEvent::Enter || type == QEvent::Leave) {
        const bool in = type == QEvent::Enter;
        if (watched == Btn_MoverIzda_ImagClave || watched == Btn_MoverDcha_ImagClave) {
            auto *b = static_cast<QToolButton *>(watched);
            const bool left = b == Btn_MoverIzda_ImagClave;
            if (in) {
                if (ActiveArea != 10)
                    HighlightArea(10);
                const int x = SB_VideoPlaylist->x(), width = SB_VideoPlaylist->width(), room = SB0_VideoPlaylist->width();
                // The left arrow uncovers what is hidden on the left, so it lights up when the
                // strip can move right, and the other way round.
                if (left ? KeyImageStripCanMoveRight(x, width, room) : KeyImageStripCanMoveLeft(x, width, room))
                    b->setIcon(QIcon(ImageList_Btn.Get(left ? 52 : 54)));
            } else {
                b->setIcon(QIcon(ImageList_Btn.Get(left ? 53 : 55)));
                // Leaving the arrow with the button still down ends the scrolling as well.
                SetTag(SB_VideoPlaylist, 0);
            }
        }
    }
    return false;
}

// Thumbnails of key images only: the cover's Tag of 0 fails the test. The result is a separate
// list, so a caller may delete the panels while going through it.
QList<QFrame *> TForm_Informe1::KeyImageThumbs() const
{
    QList<QFrame *> thumbs;
    for (QObject *child : SB_VideoPlaylist->children())
        if (auto *f = qobject_cast<QFrame *>(child); f && f->objectName().startsWith(kThumbPanel) && TagOf(f) > 0)
            thumbs << f;
    return thumbs;
}

// Makes an empty thumbnail, owned by the strip; its slide still has to be loaded and the strip
// arranged by the caller.
QFrame *TForm_Informe1::AddKeyImageThumb(qint64 frame)
{
    // The cover's panel counts too, so the first key image gets 02. With 00, 02 and 03 on the
    // strip and 02 deleted, two panels remain; 03 is taken, so the next one becomes 04.
    int panels = 0;
    for (QObject *child : SB_VideoPlaylist->children())
        if (child->objectName().startsWith(kThumbPanel))
            ++panels;
    // The number after the panels on the strip; a name still in use (after a deletion) is skipped.
    int n = panels + 1;
    while (SB_VideoPlaylist->findChild<QObject *>(kThumbPanel + TwoDigits(n), Qt::FindDirectChildrenOnly))
        ++n;
    auto *panel = new QFrame(SB_VideoPlaylist);
    panel->setObjectName(kThumbPanel + TwoDigits(n));
    Paint(panel, Qt::black);
    const QRect cover = Panel_DiapoPortadaClip_00->geometry();
    // A provisional place, 8 pixels to the right of the cover: a cover at 0 and 100 wide puts the
    // panel at 108. ArrangeKeyImageStrip works out the real one from the frame numbers.
    panel->setGeometry(cover.right() + 1 + 8, cover.y(), cover.width(), cover.height());
    // The frame is what ties the thumbnail to its "F" row; choosing and deleting both match on it.
    SetTag(panel, frame);
    auto *canvas = new DiagramView(panel);
    canvas->setObjectName(kThumbCanvas + TwoDigits(n));
    canvas->setGeometry(SG_DiapoPortadaClip->geometry());
    canvas->Graph().SetShowGrid(false);
    canvas->Graph().SetZoom(SG_DiapoPortadaClip->Graph().Zoom());
    canvas->Graph().SetCommandMode(0);
    SetTag(canvas, n);
    canvas->setProperty("Hint", QString::number(frame));
    for (QWidget *w : std::initializer_list<QWidget *>{panel, canvas}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &at) { OpenClipInformePopup(w->mapToGlobal(at)); });
    }
    // Qt leaves a child hidden when it is added to a parent already on view, so it has to be shown
    // explicitly.
    panel->show();
    return panel;
}

namespace {

DiagramView *CanvasOf(const QFrame *panel)
{
    return panel->findChild<DiagramView *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

// A slide file shown view-only on a small canvas; a missing or damaged file leaves it empty (false).
bool TForm_Informe1::LoadSlidePreview(DiagramView *canvas, const QString &path)
{
    TDiagramGraph &g = canvas->Graph();
    // Emptied before anything can fail, so a slide shown earlier never passes for the one asked
    // for. The catch below empties it again, because a load that broke off may have left some
    // objects behind.
    g.Clear();
    if (!QFileInfo::exists(path))
        return false;
    try {
        g.LoadFromFile(path);
    } catch (const std::exception &) {
        g.Clear();
        return false;
    }
    for (TGraphObject *o : g.Objects()) {
        // Options are copied, changed and set back. Without goSelectable the objects can't be
        // picked on the thumbnail.
        TGraphObjectOptions options = o->Options();
        options.Exclude(TGraphObjectOption::goSelectable);
        o->SetOptions(options);
    }
    g.SetCommandMode(0);
    return true;
}

// This name is the key that ties item rows to the clip: a cover row holds it in ccDiapo, a key
// image row in ccRefHGDiapos. It is empty when the outline row has no slide.
QString TForm_Informe1::CurrentClipSlide() const
{
    return HG_Diapos.Cell(dcFile, HG_Diapos.CurrentRow());
}

// Makes the thumbnails anew from the table, for the clip of the current outline row. They all
// stand at the same provisional place until ArrangeKeyImageStrip has run.
void TForm_Informe1::BuildKeyImageStrip()
{
    SB_VideoPlaylist->move(0, SB_VideoPlaylist->y());
    SelectedKeyImageName.clear();
    Panel_ImageClave_Selected->hide();
    // The cover isn't in this list, so its panel survives and only its slide changes from clip to
    // clip.
    for (QFrame *thumb : KeyImageThumbs())
        delete thumb;
    const QString clip = CurrentClipSlide();
    if (clip.isEmpty())
        return;
    for (int r = 0; r < HG_Clips_Diapo.RowCount(); ++r) {
        // An "F" row belongs to the clip named in ccRefHGDiapos; its ccDiapo is the key image's
        // own slide.
        if (HG_Clips_Diapo.Cell(ccTipoObjeto, r) != QLatin1String("F") || HG_Clips_Diapo.Cell(ccRefHGDiapos, r) != clip)
            continue;
        QFrame *panel = AddKeyImageThumb(ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, r), 1));
        // A failed load is accepted: the thumbnail stays on the strip, empty, and can still be
        // chosen or deleted.
        LoadSlidePreview(CanvasOf(panel), SlidePath(HG_Clips_Diapo.Cell(ccDiapo, r)));
    }
}

void TForm_Informe1::ArrangeKeyImageStrip()
{
    if (!Panel_ImageClave_Selected)
        return; // still being built
    // Frames, widths and thumbs share one order. In the result, place 0 is the cover and place i +
    // 1 is thumbs[i].
    const QList<QFrame *> thumbs = KeyImageThumbs();
    std::vector<qint64> frames;
    std::vector<int> widths;
    for (const QFrame *t : thumbs) {
        frames.push_back(TagOf(t));
        widths.push_back(t->width());
    }
    const int coverWidth = Panel_DiapoPortadaClip_00->width();
    const std::vector<int> lefts = KeyImageStripLefts(coverWidth, frames, widths);
    const int top = Panel_DiapoPortadaClip_00->y();
    Panel_DiapoPortadaClip_00->move(lefts[0], top);
    // The right edge is the largest one found, because the thumbnails need not be listed from left
    // to right.
    int right = lefts[0] + coverWidth;
    for (int i = 0; i < thumbs.size(); ++i) {
        thumbs[i]->move(lefts[size_t(i) + 1], top);
        right = std::max(right, thumbs[i]->x() + thumbs[i]->width());
    }
    // The strip is as wide as its thumbnails.
    SB_VideoPlaylist->resize(std::max(right + 5, 1), SB0_VideoPlaylist->height());
    // Uses the width set just above, so the resize has to come first.
    SB_VideoPlaylist->move(KeyImageStripRest(SB_VideoPlaylist->width(), SB0_VideoPlaylist->width(), coverWidth), 0);
    // The frame goes with the chosen thumbnail (the cover's too); with none
    // chosen any more it would stand over whatever now lies in its place.
    if (Panel_ImageClave_Selected->isVisible()) {
        QFrame *chosen = nullptr;
        // The chosen thumbnail is remembered by its canvas's name, not by a pointer, so a deleted
        // one simply isn't found here.
        for (QFrame *t : QList<QFrame *>{Panel_DiapoPortadaClip_00} + thumbs)
            if (!SelectedKeyImageName.isEmpty() && CanvasOf(t) && CanvasOf(t)->objectName() == SelectedKeyImageName)
                chosen = t;
        if (chosen)
            FrameKeyImage(chosen);
        else
            Panel_ImageClave_Selected->hide();
    }
}

void TForm_Informe1::FitKeyImageThumbs()
{
    // The cover: a 16:9 box as high as the strip, its canvas zoomed to the slide's page.
    const int height = std::max(1, SB_VideoPlaylist->height() - 4);
    // A first size, kept only if the cover's slide has no page. A strip 94 high gives a height of
    // 90 and a width of 89 * 16 / 9 - 1 = 157.
    Panel_DiapoPortadaClip_00->setGeometry(Panel_DiapoPortadaClip_00->x(), 3, ((height - 1) * 16) / 9 - 1, height);
    TDiagramGraph &g = SG_DiapoPortadaClip->Graph();
    const QSize page = SlidePageExtent(g);
    if (page.width() > 0 && page.height() > 0) {
        // Two pixels are taken off so that the panel shows one pixel round the canvas. For a page
        // of 800 by 600 in a panel 90 high the zoom is 88 * 100 / 600 = 14, the canvas 112 by 84
        // and the panel 114 by 86.
        const int zoom = std::max(1, (Panel_DiapoPortadaClip_00->height() - 2) * 100 / page.height());
        g.SetZoom(zoom);
        const int h = int(RoundHalfEven(zoom * page.height() / 100.0));
        const int w = int(RoundHalfEven(zoom * page.width() / 100.0));
        SG_DiapoPortadaClip->setGeometry(1, 1, w, h);
        Panel_DiapoPortadaClip_00->resize(w + 2, h + 2);
    }
    // A key image's slide has the cover's page: its thumbnail the cover's size and zoom.
    for (QFrame *thumb : KeyImageThumbs()) {
        thumb->setGeometry(thumb->x(), Panel_DiapoPortadaClip_00->y(), Panel_DiapoPortadaClip_00->width(),
                           Panel_DiapoPortadaClip_00->height());
        if (DiagramView *canvas = CanvasOf(thumb)) {
            canvas->setGeometry(SG_DiapoPortadaClip->geometry());
            // Taken from the cover's graph after its zoom was set above, so that step has to come
            // first.
            canvas->Graph().SetZoom(g.Zoom());
        }
    }
}

// The panel must be a direct child of the strip, as the frame is, because its geometry is used
// without conversion. The frame stands out 2 pixels on each side and is raised, since thumbnails
// added later would cover it.
void TForm_Informe1::FrameKeyImage(QWidget *panel)
{
    Panel_ImageClave_Selected->setGeometry(panel->geometry().adjusted(-2, -2, 2, 2));
    Panel_ImageClave_Selected->show();
    Panel_ImageClave_Selected->raise();
}

// Draws the whole mark strip anew from the item rows, the player's position and the chosen frame,
// so it has to be called after a change to any of these.
void TForm_Informe1::DrawKeyImageMarks()
{
    if (!Panel_ImageClave_Selected)
        return; // still being built
    // At least one pixel each way, because a painter can't draw on an empty pixmap.
    const QSize size = Image_LineasFotos->size().expandedTo(QSize(1, 1));
    QPixmap strip(size);
    strip.fill(Background(PanelBotonesPlay_VideoPL));
    const QString clip = CurrentClipSlide();
    const int clipRow = FindCurrentClipRow();
    // Without a clip the blank strip is still set at the end, which wipes the marks of the clip
    // shown before.
    if (!clip.isEmpty() && clipRow >= 0) {
        QPainter p(&strip);
        const qint64 in = TagOf(PositionTrackBar_IniJ);
        // The position strip's left on the mark strip, less 1.
        const int origin = PanelTrackBar_ClipVideoPL->x() + Image_Pos_EVC->x() - Image_LineasFotos->x() - 1;
        const int bottom = size.height() - 1;
        // A closed player has no position; -1 then keeps marks with ordinary frame numbers from
        // being drawn as chosen.
        const qint64 at = VG_Clip_Playlist->PlayerState() != ps_Closed ? VG_Clip_Playlist->PlayerFramePosition() : -1;
        for (int r = 0; r < HG_Clips_Diapo.RowCount(); ++r) {
            const QString kind = HG_Clips_Diapo.Cell(ccTipoObjeto, r);
            const bool key = kind == QLatin1String("F") && HG_Clips_Diapo.Cell(ccRefHGDiapos, r) == clip;
            const bool cover = kind == QLatin1String("DP") && HG_Clips_Diapo.Cell(ccDiapo, r) == clip;
            if (!key && !cover)
                continue;
            const int x = KeyImageMarkX(HG_Clips_Diapo.Cell(ccInicio, r), in, ClipGraphScale,
                                        HG_Clips_Diapo.Cell(ccFrameRate, r), origin);
            // Both must hold: the red frame is on view and the player stands on this row's frame.
            // Once the player moves on, the mark turns grey again at the next drawing.
            const bool chosen = Panel_ImageClave_Selected->isVisible()
                                && ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, r), 25) == at;
            p.setPen(QPen(chosen ? Qt::red : Qt::black, 1));
            p.drawLine(x, bottom - 10, x, bottom);
            if (chosen) {
                // The connector from the chosen thumbnail down to its mark.
                const QPoint centre = Panel_ImageClave_Selected->geometry().center();
                // The thumbnail and the mark strip have different parents, so the point goes
                // through screen coordinates. The result shifts as the thumbnails scroll, which is
                // why MoveKeyImageStrip redraws the marks.
                const int cx = Image_LineasFotos->mapFromGlobal(SB_VideoPlaylist->mapToGlobal(centre)).x();
                p.drawLine(cx, 0, cx, 7);
                p.drawLine(cx, 7, x, bottom - 10);
            } else {
                p.setPen(QPen(Qt::black, 1));
                p.setBrush(QColor(0xC0, 0xC0, 0xC0));
                p.drawRect(x - 2, bottom - 10, 5, 4);
            }
        }
    }
    Image_LineasFotos->setPixmap(strip);
}

// ---- Capturing ----

void TForm_Informe1::Btn_FotoClipClick()
{
    if (VG_Clip_Playlist->PlayerState() == ps_Closed || VG_Clip_Playlist->PlayerFileName().isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Paused before the position is read, so that the frame number stored and the picture captured
    // belong together.
    if (VG_Clip_Playlist->PlayerState() != ps_Paused)
        VG_Clip_Playlist->PausePlayer();
    VG_Clip_Playlist->RefreshPlayerOverlays();
    const qint64 at = VG_Clip_Playlist->PlayerFramePosition();
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 44, this);
    TimelineBusy = true;
    try {
        const QString clip = CurrentClipSlide();
        // The row below which the key image goes. A negative value leads to the catch, which only
        // logs; the clean-up after it still runs.
        const int after = KeyImageInsertAfter(HG_Clips_Diapo, clip, at);
        if (after < 0)
            throw std::runtime_error("the clip has no video row");
        // Never the cover's name, even when its file is missing.
        const QString slide = NextFreeSlideName(CurrentReportFolder, 2);
        QStringList key(kOutlineColumns);
        // The key image takes the number of the row it follows instead of a new one.
        key[ccNum] = HG_Clips_Diapo.Cell(ccNum, after);
        key[ccDiapo] = slide;
        // A key image is one frame, so its start and end are equal.
        key[ccInicio] = key[ccFin] = QString::number(at);
        const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
        const int match = matches.CurrentRow();
        // The rate comes from column 19 of the current match, else from column 10, else from the
        // player if it reports one; otherwise the cell stays empty.
        key[ccFrameRate] = !matches.Cell(19, match).isEmpty() ? matches.Cell(19, match) : matches.Cell(10, match);
        if (key[ccFrameRate].isEmpty() && VG_Clip_Playlist->PlayerFrameRate() > 0)
            key[ccFrameRate] = FormatFrameRate(VG_Clip_Playlist->PlayerFrameRate());
        key[ccTipoObjeto] = QStringLiteral("F");
        key[ccRefHGDiapos] = clip;
        const bool suspended = OutlineChangeSuspended, busy = TimelineBusy;
        OutlineChangeSuspended = true;
        const int row = after + 1;
        // Behind the last row, setting the row is enough to append it; anywhere else a row is
        // inserted first so that the next one isn't overwritten.
        if (after == HG_Clips_Diapo.RowCount() - 1)
            HG_Clips_Diapo.SetRow(row, key);
        else {
            HG_Clips_Diapo.InsertRow(row);
            HG_Clips_Diapo.SetRow(row, key);
        }
        HG_Clips_Diapo.SetCurrentRow(row);
        OutlineChangeSuspended = suspended;
        TimelineBusy = busy;
        CurrentSlideFile = slide;

        QFrame *panel = AddKeyImageThumb(at);
        // The thumbnail gets its real place here, so the frame can be put round it only
        // afterwards.
        ArrangeKeyImageStrip();
        FrameKeyImage(panel);
        // Grey while a key image is chosen; adding a clip paints both markers red.
        for (QLabel *marker : {PositionTrackBar_IniJ, PositionTrackBar_FinJ})
            Paint(marker, QColor(0xC0, 0xC0, 0xC0));
        DiagramView *canvas = CanvasOf(panel);
        SelectedKeyImageName = canvas->objectName();
        if (!slide.isEmpty()) {
            // The key image's page is given the cover's size, which FitKeyImageThumbs counts on
            // when it hands every thumbnail the cover's zoom.
            const QSize page = SlidePageExtent(SG_DiapoPortadaClip->Graph());
            TDiagramGraph &g = canvas->Graph();
            g.BeginUpdate();
            MakeKeyImageSlide(g, page, QSize(VG_Clip_Playlist->VideoWidth(), VG_Clip_Playlist->VideoHeight()));
            g.EndUpdate();
            // The slide is on disk before the capture is called with its name; the save after it
            // stores the graph as the capture left it.
            g.SaveToFile(SlidePath(slide));
            CaptureFrameIntoSlide(0, canvas, slide);
            g.SaveToFile(SlidePath(slide));
            g.SetCommandMode(0);
        }
        panel->show();
        // The thumbnail is raised first and the red frame after it, or the frame would end up
        // behind.
        panel->raise();
        Panel_ImageClave_Selected->raise();
        SG_Diapositiva->Graph().Clear();
        if (const QString path = SlidePath(slide); !path.isEmpty() && QFileInfo::exists(path)) {
            SG_Diapositiva->Graph().LoadFromFile(path);
            CurrentSlideFile = slide;
        }
        // The player gives way to the design area, which now shows the new slide.
        Panel_VG_Playlist->hide();
        Panel_VG_Playlist->lower();
        Diapo_Disenyo->show();
        Diapo_Disenyo->raise();
        DrawKeyImageMarks();
        SetOutlineModified(true);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: FOTO4420 ") + QString::fromLocal8Bit(e.what()));
    }
    // Also reached after a failure. Pending events are handled with the timeline free again but
    // the redraw lock still held; the lock goes before the cursor.
    TimelineBusy = false;
    QApplication::processEvents();
    lock.reset();
    TrimWorkingSet();
    QApplication::restoreOverrideCursor();
}

// ---- Choosing a thumbnail ----

void TForm_Informe1::SG_DiapoPortadaClipMouseDown(QWidget *sender)
{
    // The sender may be the panel or the canvas inside it; both lead to the same thumbnail.
    QFrame *panel = ThumbPanelOf(sender);
    if (!panel)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 45, this);
    if (VG_Clip_Playlist->PlayerState() == ps_Playing)
        VG_Clip_Playlist->PausePlayer();
    TimelineBusy = true;
    if (DiagramView *canvas = CanvasOf(panel)) {
        if (sender == canvas || sender == panel)
            SelectedKeyImageName = canvas->objectName();
        const QString clip = CurrentClipSlide();
        // Rows shift when key images are added or deleted, so the row is searched for on each
        // press: Tag 0 finds the clip's cover row, any other value the "F" row starting at that
        // frame. The first match ends the search.
        const qint64 frame = TagOf(panel);
        int row = -1;
        for (int r = 0; r < HG_Clips_Diapo.RowCount() && row < 0; ++r) {
            const QString kind = HG_Clips_Diapo.Cell(ccTipoObjeto, r);
            if (frame == 0 ? (kind == QLatin1String("DP") && HG_Clips_Diapo.Cell(ccDiapo, r) == clip)
                           : (kind == QLatin1String("F") && HG_Clips_Diapo.Cell(ccRefHGDiapos, r) == clip
                              && ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, r), 1) == frame))
                row = r;
        }
        if (row >= 0) {
            // This row is what the popup and Eliminar2Click act on.
            HG_Clips_Diapo.SetCurrentRow(row);
            if (VG_Clip_Playlist->PlayerState() != ps_Closed)
                VG_Clip_Playlist->SetPlayerFramePosition(ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row), 0));
            // Cleared before the file is looked for, so a missing slide leaves the canvas empty
            // and not showing the previous choice.
            SG_Diapositiva->Graph().Clear();
            const QString slide = HG_Clips_Diapo.Cell(ccDiapo, row);
            if (const QString path = SlidePath(slide); !path.isEmpty() && QFileInfo::exists(path)) {
                try {
                    SG_Diapositiva->Graph().LoadFromFile(path);
                    CurrentSlideFile = slide;
                } catch (const std::exception &e) {
                    WriteLog(QStringLiteral("Exception: FOTO4421 ") + QString::fromLocal8Bit(e.what()));
                }
            }
        }
    }
    ShowItemEditor(WindowMode());
    FrameKeyImage(panel);
    for (QLabel *marker : {PositionTrackBar_IniJ, PositionTrackBar_FinJ})
        Paint(marker, QColor(0xC0, 0xC0, 0xC0));
    DrawReportClipPlayPosition(VG_Clip_Playlist->PlayerFramePosition());
    // Comes last, because a mark turns red only when the frame is on view and the player stands on
    // the key image.
    DrawKeyImageMarks();
    TimelineBusy = false;
    lock.reset();
    QApplication::restoreOverrideCursor();
}

// Deleting is the one action added to this menu and it is only for key images. The result tells
// the caller whether there is anything to show, so no empty menu opens.
bool TForm_Informe1::PopupMenu_ClipInformePopup()
{
    const bool key = HG_Clips_Diapo.Cell(ccTipoObjeto, HG_Clips_Diapo.CurrentRow()) == QLatin1String("F");
    Eliminar2->setVisible(key);
    Eliminar2->setEnabled(key);
    return key;
}

void TForm_Informe1::OpenClipInformePopup(const QPoint &globalAt)
{
    if (PopupMenu_ClipInformePopup())
        PopupMenu_ClipInforme->popup(globalAt);
}

// ---- Deleting ----

void TForm_Informe1::Eliminar2Click()
{
    const int row = HG_Clips_Diapo.CurrentRow();
    if (row < 0)
        return;
    // The active area decides what is deleted: 4 takes the clip from the timeline, 10 the chosen
    // key image, and any other area nothing.
    if (ActiveArea == 4) {
        DeleteTimelineClip();
        return;
    }
    if (ActiveArea != 10 || HG_Clips_Diapo.Cell(ccTipoObjeto, row) != QLatin1String("F"))
        return;
    // The thumbnail is found by its frame, which has to be read while the row still exists.
    const qint64 frame = ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row), 1);
    for (QFrame *thumb : KeyImageThumbs())
        if (TagOf(thumb) == frame) {
            // The name is forgotten with its thumbnail; a later one could be given the same name
            // and would then pass for the chosen one.
            if (CanvasOf(thumb) && CanvasOf(thumb)->objectName() == SelectedKeyImageName)
                SelectedKeyImageName.clear();
            delete thumb;
            break;
        }
    Panel_ImageClave_Selected->hide();
    // Only a key image's own slide in the report folder is deleted, never a file another row still names.
    const QString slide = HG_Clips_Diapo.Cell(ccDiapo, row);
    // Both tables are searched, since a slide can be named by an item row or by an outline row.
    // One other use is enough to keep the file.
    bool shared = false;
    for (int r = 0; r < HG_Clips_Diapo.RowCount() && !shared; ++r)
        shared = r != row && HG_Clips_Diapo.Cell(ccDiapo, r) == slide;
    for (int r = 0; r < HG_Diapos.RowCount() && !shared; ++r)
        shared = HG_Diapos.Cell(dcFile, r) == slide;
    const QString path = SlidePath(slide);
    // A file that can't be removed is only logged; the row goes all the same.
    if (IsDeletableKeyImageSlide(slide) && !shared && !path.isEmpty() && QFileInfo::exists(path)
        && !QFile::remove(path))
        WriteLog(QStringLiteral("Exception: ELIM4422 ") + path);
    // Runs after the thumbnail is gone, so the others close the gap.
    ArrangeKeyImageStrip();
    const bool suspended = OutlineChangeSuspended;
    OutlineChangeSuspended = true;
    HG_Clips_Diapo.DeleteRow(row);
    // After the last row is deleted the one before it becomes current: row 5 of 6 gives min(5, 4)
    // = 4. An emptied table gives -1.
    HG_Clips_Diapo.SetCurrentRow(std::min(row, HG_Clips_Diapo.RowCount() - 1));
    OutlineChangeSuspended = suspended;
    ShowSlideClipInPlayer();
    // The player moved to the next key image (or the clip's start): so does the position strip.
    DrawReportClipPlayPosition(VG_Clip_Playlist->PlayerFramePosition());
    SetOutlineModified(true);
}

// With the timeline active: the clip of the highlighted timeline panel leaves the slide.
void TForm_Informe1::DeleteTimelineClip()
{
    QWidget *highlighted = nullptr;
    // A highlighted panel is known only by its colour, the same as this bar's, so the two have to
    // be painted alike for the search to work.
    const QColor bar = Background(FlatPanel_Informes_Tecnicos);
    for (QFrame *panel : Panel_TimeLine->findChildren<QFrame *>())
        if (panel->objectName().startsWith(QLatin1String("Panel_Clip_")) && panel->isVisible()
            && Background(panel) == bar) {
            highlighted = panel;
            break;
        }
    // The current row is used when no panel is highlighted or when the panel's number isn't in the
    // table.
    int row = HG_Clips_Diapo.CurrentRow();
    if (highlighted) {
        // The row of the highlighted panel: its Tag is the row's Num.
        const int found = HG_Clips_Diapo.FindRow(ccNum, QString::number(TagOf(highlighted)));
        if (found >= 0)
            row = found;
    }
    if (row < 0)
        return;
    // A clip tied to a slide object also loses its marker there. Only objects with the ClipMarker
    // tag and this ID go, so other objects with the same ID stay.
    if (HG_Clips_Diapo.Cell(ccInsertada, row) == QLatin1String("SI")) {
        bool ok = false;
        const qint64 id = HG_Clips_Diapo.Cell(ccObjectID, row).toLongLong(&ok);
        if (ok && id >= 0) {
            TDiagramGraph &g = SG_Diapositiva->Graph();
            // Gathered first and deleted afterwards, so that the list isn't changed while the loop
            // runs through it.
            QList<TGraphObject *> gone;
            for (TGraphObject *o : g.Objects())
                if (o->Tag() == SlideObjectTag::ClipMarker && qint64(o->ID()) == id)
                    gone << o;
            for (TGraphObject *o : gone)
                o->Delete();
            if (!gone.isEmpty())
                SetSlideModified(true);
        }
    }
    if (highlighted) {
        // Hidden at once, and so passed over by the search above, but destroyed only back in the
        // event loop, as the call may come from one of the panel's own events.
        highlighted->hide();
        highlighted->deleteLater();
    }
    // The row itself stays, so the indexes of the others don't change; with an empty slide name it
    // no longer belongs to any slide.
    HG_Clips_Diapo.SetCell(ccDiapo, row, QString());
    SetOutlineModified(true);
}

// ---- Scrolling the strip ----

int TForm_Informe1::KeyImageStripStep() const
{
    // A third of the cover's width: 114 gives 38. The floor of 1 keeps a very narrow cover from
    // giving steps that move nothing.
    return std::max(1, Panel_DiapoPortadaClip_00->width() / 3);
}

// One step: direction 1 brings back what is hidden on the left, 2 what is hidden on the right.
void TForm_Informe1::MoveKeyImageStrip(int direction)
{
    const int left = ScrollKeyImageStripStep(SB_VideoPlaylist->x(), SB_VideoPlaylist->width(),
                                             SB0_VideoPlaylist->width(), KeyImageStripStep(), direction);
    SB_VideoPlaylist->move(left, SB_VideoPlaylist->y());
    DrawKeyImageMarks();
}

void TForm_Informe1::Btn_MoverIzda_ImagClaveClick()
{
    MoveKeyImageStrip(1);
}

void TForm_Informe1::Btn_MoverDcha_ImagClaveClick()
{
    MoveKeyImageStrip(2);
}

void TForm_Informe1::Btn_MoverIzda_ImagClaveMouseDown()
{
    const int x = SB_VideoPlaylist->x();
    // A strip that fits, or stands too far right, goes back to 0 and doesn't scroll. Otherwise
    // there is something to uncover only if x is negative. The timer starts either way; with
    // direction 0 its first scrolling step stops it.
    if (x > 0 || SB_VideoPlaylist->width() <= SB0_VideoPlaylist->width()) {
        SB_VideoPlaylist->move(0, SB_VideoPlaylist->y());
        SetTag(SB_VideoPlaylist, 0);
    } else {
        SetTag(SB_VideoPlaylist, x < 0 ? 1 : 0);
    }
    StartKeyImageScrolling();
}

void TForm_Informe1::Btn_MoverDcha_ImagClaveMouseDown()
{
    const int x = SB_VideoPlaylist->x(), width = SB_VideoPlaylist->width(), room = SB0_VideoPlaylist->width();
    if (width <= room) {
        SB_VideoPlaylist->move(0, SB_VideoPlaylist->y());
        SetTag(SB_VideoPlaylist, 0);
        return;
    }
    // The right end is still hidden if it lies beyond the room. With a width of 500 and room for
    // 300, x = -100 puts the end at 400, so the strip scrolls; at x = -200 the end is at 300 and
    // the strip stays flush.
    if (x + width > room) {
        SetTag(SB_VideoPlaylist, 2);
    } else {
        SB_VideoPlaylist->move(room - width, SB_VideoPlaylist->y());
        SetTag(SB_VideoPlaylist, 0);
    }
    StartKeyImageScrolling();
}

void TForm_Informe1::StartKeyImageScrolling()
{
    // The timer is left alone while a show runs; an arrow then moves the strip only by the single
    // step of its click.
    if (ShowRunning)
        return;
    // Five steps a second for as long as the arrow is held.
    TimerDiapositiva->setInterval(200);
    TimerDiapositiva->start();
}

void TForm_Informe1::Btn_MoverIzda_ImagClaveMouseUp()
{
    // Only the direction is cleared; the timer ends itself in ScrollKeyImageStrip at its next
    // tick.
    SetTag(SB_VideoPlaylist, 0);
}

// One step of the scrolling for an arrow held down. The place before the step is kept because an
// unchanged x is the sign that the end of the strip was reached.
void TForm_Informe1::ScrollKeyImageStrip()
{
    const int direction = TagOf(SB_VideoPlaylist);
    const int before = SB_VideoPlaylist->x();
    if (direction != 0)
        MoveKeyImageStrip(direction);
    // A limit reached, or no direction, ends the scrolling.
    if (direction == 0 || SB_VideoPlaylist->x() == before) {
        SetTag(SB_VideoPlaylist, 0);
        TimerDiapositiva->stop();
    }
}

// ---- The player's events and the wheel ----

void TForm_Informe1::VG_Clip_PlaylistPreviewStarted()
{
    // In this play mode the next key image is looked up as soon as the video is open, from the
    // position it opened at.
    if (ClipPlayMode == 4)
        FindNextKeyImage(VG_Clip_Playlist->PlayerFramePosition());
}

void TForm_Informe1::VG_Clip_PlaylistFrameCaptureCompleted()
{
    VG_Clip_Playlist->unsetCursor();
}

void TForm_Informe1::FormMouseWheelDown()
{
    WheelZoomClipGraph(true);
}

void TForm_Informe1::FormMouseWheelUp()
{
    WheelZoomClipGraph(false);
}

void TForm_Informe1::WheelZoomClipGraph(bool zoomIn)
{
    // The Tag is -4 only after KeyImageEvent saw the wheel over the clip graph. Without a current
    // clip row there is no graph to zoom.
    if (!VG_Clip_Playlist || TagOf(PanelBotonesPlay_VideoPL) != -4 || FindCurrentClipRow() < 0)
        return;
    ZoomClipGraphStep(zoomIn);
    // Lets the repaints happen now, so each turn of the wheel is visible before the next.
    QApplication::processEvents();
}

// ---- Importing a video file as a clip ----

namespace {

QString ImportFilter()
{
    static const char *const kPatterns[] = {"mp*", "vro", "avi", "asf", "wmv", "vob", "avs", "mov", "divx", "mp4",
                                            "mts", "3gp", "swf", "m2v", "mkv", "flv", "wemb", "ts", "m4v", "mp4v",
                                            "ogg", "amv", "rm", "m2t*"};
    QStringList patterns;
    for (const char *p : kPatterns)
        patterns << QStringLiteral("*.") + QLatin1String(p);
    // Names are matched whatever their case, as on the system the files come from.
    QStringList both = patterns;
    for (const QString &p : patterns)
        both << p.toUpper();
    const QString list = both.join(u';');
    // The same list replaces both %1: in brackets for the user to read and behind the bar as the
    // patterns. arg applies to the literal alone, so the translated text in front is never
    // searched for placeholders.
    return LangText[8134] + QStringLiteral(" (%1)|%1").arg(list);
}

} // namespace

void TForm_Informe1::Btn_ImportarClipClick()
{
    RichTreeModel *items = TV_Esquema->Items();
    if (ReportKind != 1 || items->Count() == 0)
        return;
    RichTreeNode *selected = items->Selected();
    // A clip needs a section to go into: an outline with one node, no selection, or a selected
    // node with image 0 gets the warning instead.
    if (items->Count() == 1 || !selected || selected->ImageIndex() == 0) {
        ShowMessage(MsgIcon::Warning, LangText[8356],
                    LangText[1004], QMessageBox::Ok);
        return;
    }
    PanelVideoClipInforme->hide();
    // A top-level node is itself the section; from a deeper one its parent is taken, so the new
    // clip becomes a sibling of the node selected.
    RichTreeNode *section = selected->Level() == 0 ? selected : selected->Parent();
    if (!section)
        return;
    FileDialog *dialog = DlgOpen();
    dialog->FileName.clear();
    dialog->InitialDir = Program().DataRoot + QStringLiteral("Teams/") + Program().TeamSeasonName + QStringLiteral("/Video_DataBase/");
    dialog->Title = LangText[2014];
    dialog->Filter = ImportFilter();
    dialog->FilterIndex = 1;
    bool chosen = false;
    {
        // The scope ends with the dialog, before the file is opened in the player.
        ModalBoxScope box;
        chosen = dialog->Execute(this);
    }
    const QString file = dialog->FileName;
    if (!chosen || !QFileInfo::exists(file))
        return;
    // The video is opened first: a file the player can't read adds nothing.
    OpenClipInPlayer(VG_Clip_Playlist, file, 1);
    // The name is compared because a failed open may leave an earlier video in the player, whose
    // length would then be taken for this file's.
    const qint64 frames = VG_Clip_Playlist->PlayerFileName() == file ? VG_Clip_Playlist->PlayerFrameCount() : 0;
    if (frames <= 0) {
        WriteLog(QStringLiteral("Exception: IMPC4416 ") + VG_Clip_Playlist->LastError());
        // An open the user cancelled needs no word; any other failure is a
        // file without a video the player can read.
        if (!VG_Clip_Playlist->Player()->OpenCancelled())
            ShowMessage(MsgIcon::Warning, LangText[9561].arg(QFileInfo(file).fileName(), LangText[9599]),
                        LangText[1014], QMessageBox::Ok);
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 363, this);
    Btn_Informe_Diapo2Click();
    const bool suspended = OutlineChangeSuspended;
    OutlineChangeSuspended = true;
    const QString name = QFileInfo(file).completeBaseName();
    RichTreeNode *node = AddClipOutlineRow(section, name, true, 22);
    // Null when no outline row has a number to count on from; then only the clean-up below runs
    // and nothing is added.
    if (node) {
        const int row = int(node->Data());
        LoadOrCreateSlide(10, HG_Diapos.Cell(dcFile, row));
        const QString slide = HG_Diapos.Cell(dcFile, row);
        const double playerRate = VG_Clip_Playlist->PlayerFrameRate();
        const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
        // The file's own rate comes first here; the match's column 10 serves only when the player
        // reports none.
        const QString rate = playerRate > 0 ? FormatFrameRate(playerRate) : matches.Cell(10, matches.CurrentRow());
        QStringList cover(kOutlineColumns), clip(kOutlineColumns);
        cover[ccDiapo] = clip[ccDiapo] = slide;
        // Frames count from 1, so the clip covers the whole file: a video of 1500 frames runs from
        // 1 to 1500, and its cover stands on frame 1.
        cover[ccInicio] = cover[ccFin] = clip[ccInicio] = QStringLiteral("1");
        clip[ccFin] = QString::number(frames);
        cover[ccFrameRate] = clip[ccFrameRate] = rate;
        clip[ccPathVideo] = file;
        clip[ccCaption] = name;
        AppendClipItemRows(cover, clip);
        ShowClipCoverPreview(slide);
        // Put back before TV_EsquemaChange is called directly, so that the handler runs with the
        // flag as it was before the import.
        OutlineChangeSuspended = suspended;
        FitSlideToPanel();
        ArrangeKeyImageStrip();
        for (QLabel *marker : {PositionTrackBar_IniJ, PositionTrackBar_FinJ})
            Paint(marker, Qt::red);
        LastHandledNode = nullptr;
        TV_EsquemaChange(node);
        // Back to the first frame after the handler has run, so that the capture gives the slide
        // the picture its cover row names.
        VG_Clip_Playlist->SetPlayerFramePosition(1);
        CaptureFrameIntoSlide(0, SG_Diapositiva, slide);
        ArrangeReportPanels(WindowMode());
        SetOutlineModified(true);
    }
    // Needed when no node was made; otherwise the flag already has this value.
    OutlineChangeSuspended = suspended;
    lock.reset();
    QApplication::restoreOverrideCursor();
}
