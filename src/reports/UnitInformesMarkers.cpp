// The two kinds of slide object bound to rows of the presentation items:
// clip markers (dropped analysed sequences and timeline clips, their click,
// double click and deletion) and pitch pictures (their click, flip and the
// drawing editor on a double click), with the pitch palette of the slide
// tool bar.
#include "reports/UnitInformes.h"
#include "widgets/SaveFailures.h"

#include "analysis/PositioningDrawing.h"
#include "analysis/Unit_Dibujo.h"
#include "app/ErrorLog.h"
#include "canvas/DiagramView.h"
#include "platform/SystemHelpers.h"
#include "platform/TrcTreeView.h"
#include "reports/ClipMarkers.h"
#include "reports/SlideFiles.h"
#include "teams/PitchDrawings.h"
#include "teams/Unit_DATOS.h"
#include "widgets/FeatureUnavailable.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

namespace {

namespace Tag = SlideObjectTag;

const QColor kSilver(0xC0, 0xC0, 0xC0), kGrey(0x80, 0x80, 0x80);

// A cell read as a whole number; `none` when it is not one.
int NumberOf(const QString &cell, int none)
{
    bool ok = false;
    // Blanks around the number are dropped first, so " 12 " gives 12, while an empty cell or "12a"
    // gives `none`.
    const int n = cell.trimmed().toInt(&ok);
    return ok ? n : none;
}

} // namespace

// ---- Clip markers -----------------------------------------------------------

int TForm_Informe1::InsertClipMarkerNode(int x, int y)
{
    // Gives back the ID of the new node, or 0 when the graph inserts nothing. The ID is what ties
    // a clip row to its marker, so both drop paths call this before they touch the row.
    TDiagramGraph &g = SG_Diapositiva->Graph();
    const QPixmap icon = Image_Clip_Insertado->pixmap();
    const GraphRect bounds =
        ClipMarkerBounds(x, y, g.Zoom(), SG_Diapositiva->height(), SlideScreenSize().height(), icon.size());
    TGraphNode *marker = g.InsertNode(bounds, &TRectangularNode::StaticClass());
    if (!marker)
        return 0;
    marker->BeginUpdate();
    marker->SetTag(Tag::ClipMarker);
    marker->SetBrush({clWhite, TBrushStyle::bsSolid});
    TGraphPen pen = marker->Pen();
    pen.Color = TColor(0x0000FF); // red
    pen.Style = TPenStyle::psSolid;
    pen.Width = 1;
    marker->SetPen(pen);
    marker->SetBackground(GraphPictureOf(icon));
    marker->SetNodeOptions({TGraphNodeOption::gnoMovable, TGraphNodeOption::gnoShowBackground});
    // The node options above replace the whole set, while these general options are read, extended
    // and put back, so those already on stay on.
    TGraphObjectOptions options = marker->Options();
    options.Include(TGraphObjectOption::goSelectable);
    marker->SetOptions(options);
    marker->BringToFront();
    marker->EndUpdate();
    marker->SetVisible(true);
    // The slide is saved before any clip is bound to the marker. A marker that ends up without a
    // clip is therefore already in the slide file and has to be taken out of it again.
    SetSlideModified(true);
    SaveCurrentSlide(WindowMode(), CurrentSlideFile);
    return int(marker->ID());
}

// Takes a drop from two sources. One from the event tree has a new clip row made for its marker;
// one from the clip strip binds the row that is already current. Any other source is ignored.
void TForm_Informe1::SG_DiapositivaDragDrop(QObject *source, const QPoint &at)
{
    const TimelineDragSource kind = TimelineDragSourceOf(source);
    if (kind == TimelineDragSource::EventTree) {
        PanelVideoClipInforme->hide();
        ClearClipPanelHighlights();
        // The slide name and the row count are taken before the insertion, which can add rows and
        // leave another slide on the canvas. Read afterwards, they could not tell which file holds
        // the marker or which rows are new.
        const QString slide = CurrentSlideFile;
        const int rowsBefore = HG_Clips_Diapo.RowCount();
        const int id = InsertClipMarkerNode(at.x(), at.y());
        if (id > 0) {
            InsertAnalysisSequence(TV_Esquema->Selected(), id);
            // A marker stands for a clip: when none came (no event chosen, an
            // empty outline, a failed insertion) it goes again.
            bool bound = false;
            // Only rows added by the insertion are tested: with 5 rows before and 6 after, just
            // row 5. It must say "SI" and carry this marker's ID. When no row was added the loop
            // does not run and the marker counts as unbound.
            for (int r = rowsBefore; r < HG_Clips_Diapo.RowCount() && !bound; ++r)
                bound = HG_Clips_Diapo.Cell(ccInsertada, r) == QLatin1String("SI")
                        && NumberOf(HG_Clips_Diapo.Cell(ccObjectID, r), 0) == id;
            if (!bound)
                RemoveUnboundMarker(slide, quint32(id));
        }
        SetOutlineModified(true);
        Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 0, 0);
        return;
    }
    if (kind != TimelineDragSource::ClipPanel)
        return;
    // A clip of the strip (its press made it the current item) placed on the slide.
    PanelVideoClipInforme->hide();
    // The row is checked before the marker is made, so that a drop without a current clip leaves
    // no marker on the slide.
    const int row = HG_Clips_Diapo.CurrentRow();
    if (row < 0 || row >= HG_Clips_Diapo.RowCount())
        return;
    const int id = InsertClipMarkerNode(at.x(), at.y());
    if (id <= 0)
        return;
    // These two cells together are the binding: "SI" and the marker's ID as text. TakeClipOffSlide
    // clears both, so they must be kept in step.
    HG_Clips_Diapo.SetCell(ccInsertada, row, QStringLiteral("SI"));
    HG_Clips_Diapo.SetCell(ccObjectID, row, QString::number(id));
    const QString cover = HG_Clips_Diapo.Cell(ccDiapo, row);
    // An empty file name is not searched for, as it could match a row whose file cell is empty.
    // The three cells set here are the placed state; TakeClipOffSlide puts back "SI", 21 and 23.
    if (const int slideRow = cover.isEmpty() ? -1 : HG_Diapos.FindRow(dcFile, cover); slideRow >= 0) {
        HG_Diapos.SetCell(dcOculta, slideRow, QString());
        HG_Diapos.SetCell(dcImageIndex, slideRow, QStringLiteral("22"));
        HG_Diapos.SetCell(dcSelectedIndex, slideRow, QStringLiteral("24"));
    }
    if (const RichTreeNode *selected = TV_Esquema->Selected(); selected && selected->HasChildren()
                                                                && selected->ImageIndex() == 6)
        for (int i = 0; i < selected->Count(); ++i)
            if (RichTreeNode *child = selected->Item(i); child->ImageIndex() == 23) {
                child->SetImageIndex(24);
                child->SetSelectedIndex(24);
                child->SetFontColor(kSilver);
                break;
            }
    TV_Esquema->viewport()->update();
    ShowClipPanelPlaced(HG_Clips_Diapo.Cell(ccPanelID, row), true);
    DrawPresentationTimeline();
    SetOutlineModified(true);
    Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 0, 0);
}

// Takes back a marker that got no clip, on the canvas if its slide is still the current one,
// otherwise in the slide's file. An empty slide name leaves everything as it is.
void TForm_Informe1::RemoveUnboundMarker(const QString &slideFile, quint32 markerId)
{
    if (slideFile.isEmpty())
        return;
    // The ID alone is not enough: an object with that ID but another tag is left in place. The
    // result is true only when something was deleted, and only then is the slide saved.
    auto take = [markerId](TDiagramGraph &g) {
        TGraphObject *marker = g.FindObjectByID(markerId);
        return marker && marker->Tag() == Tag::ClipMarker && marker->Delete();
    };
    if (slideFile == CurrentSlideFile) {
        if (take(SG_Diapositiva->Graph())) {
            SetSlideModified(true);
            SaveCurrentSlide(WindowMode(), CurrentSlideFile);
        }
        return;
    }
    // The insertion left another slide on the canvas: the marker's own file is mended.
    const QString path = SlidePath(slideFile);
    if (path.isEmpty())
        return;
    // The file is loaded into a graph of its own, so the slide on the canvas is not disturbed. A
    // standard exception while loading or saving is logged and reported here, and the drop goes
    // on.
    try {
        TDiagramGraph g;
        g.LoadFromFile(path);
        if (take(g))
            g.SaveToFile(path);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: ") + QString::fromLocal8Bit(e.what()) + QStringLiteral(" (") + path
                 + u')');
        TellFileNotSavedOnce({path, WriteFaultOf(e)});
    }
}

// Goes from the marker to its clip row, then marks the matching panel, outline node and marker
// pen. Without a row the current clip stays, but the panel highlights are still cleared and an
// empty file name is passed on for the outline.
void TForm_Informe1::ClipMarkerClicked(TGraphNode *marker)
{
    // Qt stacks override cursors, so this one needs exactly one restore. That call stands after
    // the catch, where it is also reached when a standard exception cuts the work short.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const QString parentRef = HG_Diapos.Cell(dcRef, NodeRow(TV_Esquema->Selected()));
        const int row = MarkerClipRow(HG_Diapos, HG_Clips_Diapo, parentRef, marker->ID());
        if (row >= 0)
            HG_Clips_Diapo.SetCurrentRow(row);
        ClearClipPanelHighlights();
        if (row >= 0) {
            // A panel without a "Tag" property reads as 0, so a fallback of 0 for a cell that is
            // not a number could light up such a panel; -3 does not match it.
            const int num = NumberOf(HG_Clips_Diapo.Cell(ccNum, row), -3);
            for (QFrame *panel : TimelineClipPanels())
                if (panel->property("Tag").toInt() == num)
                    SetClipPanelHighlight(panel, Qt::red);
        }
        MarkClipNodeOfFile(row >= 0 ? HG_Clips_Diapo.Cell(ccDiapo, row) : QString());
        SetClipMarkerPens(QString::number(marker->ID()));
        // The highlight shows before the click ends.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: ") + QString::fromLocal8Bit(e.what()));
    }
    QApplication::restoreOverrideCursor();
}

// Undoes the binding made when the clip was dropped. The marker itself is neither deleted nor
// saved here, and its ID must still be readable, since the clip is looked up by it.
void TForm_Informe1::TakeClipOffSlide(TGraphNode *marker)
{
    // The marker's own clip: the one its click made current, found again so
    // that a marker selected without a click never frees another clip.
    const QString id = QString::number(marker->ID());
    const QString parentRef = HG_Diapos.Cell(dcRef, NodeRow(TV_Esquema->Selected()));
    int row = MarkerClipRow(HG_Diapos, HG_Clips_Diapo, parentRef, marker->ID());
    // The current row is only a second choice, taken when it says "SI" and holds this very ID. For
    // marker 7 a current row with "7" is accepted; with "8" nothing is changed.
    if (const int current = HG_Clips_Diapo.CurrentRow();
        row < 0 && HG_Clips_Diapo.Cell(ccInsertada, current) == QLatin1String("SI")
        && HG_Clips_Diapo.Cell(ccObjectID, current).trimmed() == id)
        row = current;
    if (row < 0)
        return;
    HG_Clips_Diapo.SetCurrentRow(row);
    HG_Clips_Diapo.SetCell(ccInsertada, row, QString());
    HG_Clips_Diapo.SetCell(ccObjectID, row, QString());
    const QString cover = HG_Clips_Diapo.Cell(ccDiapo, row);
    if (const int slideRow = cover.isEmpty() ? -1 : HG_Diapos.FindRow(dcFile, cover, 1); slideRow >= 0) {
        HG_Diapos.SetCell(dcOculta, slideRow, QStringLiteral("SI"));
        HG_Diapos.SetCell(dcImageIndex, slideRow, QStringLiteral("21"));
        HG_Diapos.SetCell(dcSelectedIndex, slideRow, QStringLiteral("23"));
        // The row may have no node in the outline; its cells are then updated all the same and
        // only the tree drawing is skipped.
        if (RichTreeNode *node = NodeOfRow(slideRow)) {
            node->SetImageIndex(21);
            node->SetSelectedIndex(23);
            node->SetFontColor(kGrey);
        }
        TV_Esquema->viewport()->update();
    }
    ShowClipPanelPlaced(HG_Clips_Diapo.Cell(ccPanelID, row), false);
    ClearClipPanelHighlights();
    DrawPresentationTimeline();
    // The freed clip must reach the outline file with the slide that lost its marker.
    SetOutlineModified(true);
}

// ---- Pitch pictures -------------------------------------------------------------

void TForm_Informe1::PitchPictureClicked(TGraphNode *picture)
{
    // A picture without a row of its own leaves the current row as it was; the text box is emptied
    // and the text section folded in either case.
    if (const int row = PitchPictureRow(HG_Clips_Diapo, CurrentSlideFile, picture->ID()); row >= 0)
        HG_Clips_Diapo.SetCurrentRow(row);
    Edit_TextObjeto->clear();
    SetFormatSectionExpanded(PFD_Texto, false);
}

// Swaps the picture for its mirrored pitch inside the same node. The node is not replaced, so rows
// that refer to its ID still find it. The slide is only flagged as modified here, not saved.
void TForm_Informe1::FlipPitchPicture(TGraphNode *picture)
{
    if (!IsPitchPictureTag(picture->Tag()) || !Form_Datos)
        return;
    const int partner = MirroredPitch(picture->Tag());
    const QLabel *source = Form_Datos->PitchPicture(partner);
    if (!source)
        return;
    picture->BeginUpdate();
    picture->SetBackground(GraphPictureOf(source->pixmap()));
    // The tag has to change with the background: the next flip and the drawing editor both read
    // the pitch from it, not from the image.
    picture->SetTag(partner);
    picture->EndUpdate();
    SetSlideModified(true);
}

void TForm_Informe1::SG_DiapositivaObjectDblClick(TGraphObject *object)
{
    // The handler works on the first selected object instead of the one passed in.
    Q_UNUSED(object);
    TDiagramGraph &g = SG_Diapositiva->Graph();
    // A narrow design panel ignores the double click. The product is formed before the division,
    // so a screen 1920 wide gives 672 and a panel of 671 returns; 35 / 100 on its own would be 0.
    const TGraphObjectList &selected = g.SelectedObjects();
    if (g.Objects().IsEmpty() || selected.IsEmpty()
        || Panel_DisenioDiapo->width() < SlideScreenSize().width() * 35 / 100)
        return;
    TGraphObject *first = selected[0];
    if (first->Tag() == Tag::ClipMarker) {
        // The click before made the marker's clip the current item; it plays over its panel.
        const int num = NumberOf(HG_Clips_Diapo.Cell(ccNum, HG_Clips_Diapo.CurrentRow()), -3);
        const QList<QFrame *> panels = TimelineClipPanels();
        // The panels are searched from the last to the first, and the break makes sure that only
        // one viewer opens even if several panels carry the number.
        for (auto it = panels.crbegin(); it != panels.crend(); ++it)
            if ((*it)->property("Tag").toInt() == num) {
                OpenClipViewerOverPanel(*it, true);
                break;
            }
        return;
    }
    // A running show leaves the format panel alone. The pitch editor further down is outside this
    // test, so it opens during a show too.
    if (!ShowRunning) {
        SetFormatPanelExpanded(1);
        if (PanelBotonesDiapo->isVisible())
            Panel_FormatoDlg->raise();
        if (g.CommandMode() == 2)
            PrepareFormatPanel(first->Tag(), first);
    }
    // The drawing editor needs a single selected object, and IsNode is tested before the cast that
    // relies on it.
    if (selected.Count() == 1 && first->IsNode() && IsPitchPictureTag(first->Tag()))
        EditPitchDrawing(static_cast<TGraphNode *>(first));
}

// Opens the drawing kept for this picture, or a bare pitch, in a modal editor. No row means that
// no drawing was found, and the current row then stays unchanged.
void TForm_Informe1::EditPitchDrawing(TGraphNode *picture)
{
    const int row = PitchDrawingRow(HG_Clips_Diapo, CurrentSlideFile, picture->ID(), CurrentReportFolder);
    if (row >= 0)
        HG_Clips_Diapo.SetCurrentRow(row);
    // The editor has both a Qt parent and an owning pointer. Deleting it through the pointer also
    // takes it out of the parent's children, so it is not deleted twice.
    auto editor = std::make_unique<TForm_Dibujo>(this);
    editor->ReportWindow = this;
    editor->DrawingMode = 2;
    editor->SlideObjectId = int(picture->ID());
    DiagramView *canvas = editor->SG_PosInicial_MAX;
    // The canvas size follows from the pitch tag and is set before loading; the bare pitch is laid
    // out with the same size.
    const QSize size = PitchEditorCanvas(picture->Tag());
    canvas->resize(size);
    bool loaded = false;
    if (row >= 0) {
        const QString path = CurrentReportFolder + HG_Clips_Diapo.Cell(ccArchivoLumos, row);
        try {
            canvas->Graph().LoadFromFile(path);
            loaded = true;
        } catch (const std::exception &e) {
            // An unreadable drawing starts again from the bare pitch.
            WriteLog(QStringLiteral("Exception: ") + QString::fromLocal8Bit(e.what()) + QStringLiteral(" (") + path
                     + u')');
        }
    }
    // Reached both when there is no row and when reading its file failed. The empty path stands
    // for no saved drawing, so the pitch comes from the tag.
    if (!loaded)
        LoadDrawingFile(canvas->Graph(), QString(), picture->Tag(), size);
    // The look is read from the graph, so this has to come after the drawing or the bare pitch is
    // loaded.
    editor->ShowDrawingLook(LookOfDrawing(canvas->Graph()));
    editor->SetDrawingMode(2);
    // This blocks until the editor closes. The editor is then destroyed before the working set is
    // trimmed, so that its memory has already been released.
    editor->exec();
    editor.reset();
    TrimWorkingSet();
}

// ---- The pitch palette ----------------------------------------------------------

void TForm_Informe1::BuildPitchPalette()
{
    // The palette is built hidden and empty of images; hovering over the insert button fills,
    // places and shows it.
    Panel_InsertarCamposJuego = new QFrame(Panel_DisenioDiapo);
    Panel_InsertarCamposJuego->setObjectName(QStringLiteral("Panel_InsertarCamposJuego"));
    Panel_InsertarCamposJuego->setFrameShape(QFrame::Box);
    Panel_InsertarCamposJuego->setAutoFillBackground(true);
    Panel_InsertarCamposJuego->hide();
    Indicador_CampoSelect = new QFrame(Panel_InsertarCamposJuego);
    Indicador_CampoSelect->setObjectName(QStringLiteral("Indicador_CampoSelect"));
    Indicador_CampoSelect->hide();
    // The table holds the addresses of the member pointers, so that the loop can store each new
    // label in its own member.
    const struct {
        QLabel **thumbnail;
        const char *name;
        int width;
    } thumbnails[] = {{&Image_Campo1a, "Image_Campo1a", 56}, {&Image_Campo3a, "Image_Campo3a", 84},
                      {&Image_Campo4a, "Image_Campo4a", 84}};
    constexpr int kMargin = 8, kHeight = 84;
    // x is the left edge of the next thumbnail: 8, 72 and 164. It ends at 256 with the right
    // margin included, so the palette becomes 256 wide and 84 + 16 = 100 high.
    int x = kMargin;
    for (const auto &t : thumbnails) {
        auto *label = new QLabel(Panel_InsertarCamposJuego);
        label->setObjectName(QLatin1String(t.name));
        label->setScaledContents(true);
        label->setGeometry(x, kMargin, t.width, kHeight);
        label->setCursor(Qt::PointingHandCursor);
        // Without tracking, Qt sends mouse moves only while a button is held, and the selection
        // frame would not follow a plain hover.
        label->setMouseTracking(true);
        label->installEventFilter(this);
        *t.thumbnail = label;
        x += t.width + kMargin;
    }
    Panel_InsertarCamposJuego->resize(x, kHeight + 2 * kMargin);
}

void TForm_Informe1::Btn_InsertCampoMouseEnter()
{
    Btn_InsertCampo->raise();
    HideInsertPalettes();
    QFrame *palette = Panel_InsertarCamposJuego;
    // One pixel less than the lower edge lets the palette overlap the button bar: a bar at 0 with
    // height 40 gives 39.
    const int top = PanelBotonesDiapo->y() + PanelBotonesDiapo->height() - 1;
    // The palette is placed in the coordinates of Panel_DisenioDiapo, its parent, so the button's
    // corner is mapped there first.
    const QPoint button = Btn_InsertCampo->mapTo(Panel_DisenioDiapo, QPoint(0, 0));
    // Centres the palette under the button: a button at 300, 40 wide, with a palette of 256 gives
    // 300 + 20 - 128 = 192.
    palette->move(button.x() + Btn_InsertCampo->width() / 2 - palette->width() / 2, top);
    // The images are copied again at each hover. While Form_Datos does not exist the thumbnails
    // keep what they had.
    if (Form_Datos) {
        const struct {
            QLabel *thumbnail;
            const QLabel *picture;
        } pictures[] = {{Image_Campo1a, Form_Datos->PitchPicture(201)},
                        {Image_Campo3a, Form_Datos->PitchPicture(211)},
                        {Image_Campo4a, Form_Datos->PitchPicture(213)}};
        for (const auto &p : pictures)
            p.thumbnail->setPixmap(p.picture->pixmap());
    }
    palette->show();
    palette->raise();
    // Beside an unfolded format dialog the palette ends 10 pixels before it.
    if (Panel_FormatoDlg->isVisible() && Panel_FormatoDlg->height() > PanelBotonesDiapo->height()
        && Panel_FormatoDlg->x() < palette->x() + palette->width())
        palette->move(Panel_FormatoDlg->x() - palette->width() - 10, top);
    // The shift to the left can go past the edge: a dialog at 200 gives 200 - 256 - 10 = -66,
    // which becomes 0.
    palette->move(std::max(0, palette->x()), top);
    Btn_InsertCampo->setIcon(QIcon(ImageList_Btn.Get(21)));
}

// Leaving the button only puts its icon back. The palette stays open, so the mouse can move on to
// the thumbnails.
void TForm_Informe1::Btn_InsertCampoMouseLeave()
{
    Btn_InsertCampo->setIcon(QIcon(ImageList_Btn.Get(20)));
}

// Frame and thumbnails share a parent, so the geometry can be used directly. Two pixels on each
// side turn 56 by 84 into 60 by 88, and lowering the frame leaves just its border visible around
// the image.
void TForm_Informe1::Image_Campo1aMouseMove(QLabel *thumbnail)
{
    Indicador_CampoSelect->setGeometry(thumbnail->geometry().adjusted(-2, -2, 2, 2));
    Indicador_CampoSelect->setStyleSheet(
        QStringLiteral("QFrame#Indicador_CampoSelect { border: 2px solid %1; background: transparent; }")
            .arg(HighlightColor.name()));
    Indicador_CampoSelect->setProperty("PenColor", HighlightColor);
    Indicador_CampoSelect->show();
    Indicador_CampoSelect->lower();
}

void TForm_Informe1::Image_Campo1aMouseUp()
{
    Indicador_CampoSelect->hide();
}

void TForm_Informe1::Image_Campo1aClick()
{
    // Pitch pictures are not laid from the palette: the box says the tool is
    // not available.
    ShowToolInDevelopment();
}

// Hands the events of the insert button and the three thumbnails to their handlers. Only a button
// release on a thumbnail is consumed; everything else returns false and takes its normal course.
bool TForm_Informe1::MarkersEvent(QObject *watched, QEvent *event)
{
    if (!Panel_InsertarCamposJuego)
        return false; // still being built
    const QEvent::Type type = event->type();
    if (watched == Btn_InsertCampo) {
        if (type == QEvent::Enter)
            Btn_InsertCampoMouseEnter();
        else if (type == QEvent::Leave)
            Btn_InsertCampoMouseLeave();
        return false;
    }
    auto *thumbnail = qobject_cast<QLabel *>(watched);
    if (!thumbnail || (thumbnail != Image_Campo1a && thumbnail != Image_Campo3a && thumbnail != Image_Campo4a))
        return false;
    if (type == QEvent::MouseMove) {
        Image_Campo1aMouseMove(thumbnail);
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        // Qt sends the release to the widget that was pressed, even when the mouse has left it.
        // The position test makes a press dragged off the thumbnail no click, while the frame is
        // hidden either way.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && thumbnail->rect().contains(mouse->position().toPoint()))
            Image_Campo1aClick();
        Image_Campo1aMouseUp();
        return true;
    }
    return false;
}
