// The captured frames beside the event tree: one thumbnail per photo event,
// stacked in grid order in a column that scrolls with two thin buttons, the
// current event's thumbnail framed in red, a click on a thumbnail choosing
// its event; the panel's width dragged at its right edge.
#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"

#include "analysis/Unit_LumoParts.h"
#include "app/ErrorLog.h"
#include "platform/RedrawLock.h"
#include "platform/SafeNames.h"
#include "platform/SystemHelpers.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/Glyphs.h"

#include <QComboBox>
#include <QIcon>
#include <QMouseEvent>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <cmath>
#include <stdexcept>

using namespace LumoParts;
using namespace EventCol;

namespace {
// The widths below derive from this one: a panel of 113 gives a viewport of 111, a column of 109,
// thumbnails of 103 and pictures of 101.
constexpr int kPhotosPanelWidth = 113;
constexpr int kScrollButtonHeight = 8;

// The object name ties an event to its thumbnail: key 12 gives "Imagen12", and the methods below
// find the widget again by that name. The template's "Imagen00" cannot clash, because a number
// written by QString::number has no leading zero.
QString ThumbnailName(const QString &key)
{
    return QStringLiteral("Imagen") + key;
}

// Names the picture label inside the thumbnail of the same key, so both are found from the one
// key.
QString ImageName(const QString &key)
{
    return QStringLiteral("Grafico") + key;
}

QString Message(const std::exception &e)
{
    return QString::fromLocal8Bit(e.what());
}
} // namespace

// The parents and the timer used here (PanelEventos, PanelBotonesEventos, FlatPanelEventos,
// Timer_Scroll) must exist before this runs, since it builds children on them and connects to
// them.
void TForm_Lumo::CreatePhotosPanel()
{
    PanelFramesCapturados = MakePanel(PanelEventos, "PanelFramesCapturados", Qt::white);
    PanelFramesCapturados->resize(kPhotosPanelWidth, 175);
    PanelFramesCapturados->hide();
    BtnPanelFotos_Up = Make<QToolButton>(PanelFramesCapturados, "BtnPanelFotos_Up");
    BtnPanelFotos_Down = Make<QToolButton>(PanelFramesCapturados, "BtnPanelFotos_Down");
    BtnPanelFotos_Up->setArrowType(Qt::UpArrow);
    BtnPanelFotos_Down->setArrowType(Qt::DownArrow);
    ScrollBoxFotos0 = Make<QFrame>(PanelFramesCapturados, "ScrollBoxFotos0");
    ScrollBoxFotos0->setGeometry(1, kScrollButtonHeight, kPhotosPanelWidth - 2, 159);
    // Scrolling works with two nested frames: ScrollBoxFotos0 is the fixed viewport, and
    // ScrollBoxFotos is the column holding the thumbnails. Moving the column to a negative y shows
    // its lower part, with the viewport clipping the rest.
    ScrollBoxFotos = Make<QFrame>(ScrollBoxFotos0, "ScrollBoxFotos");
    ScrollBoxFotos->setGeometry(1, 0, ScrollBoxFotos0->width() - 2, ScrollBoxFotos0->height());
    // The marker is a filled red panel, not an outline. It is a child of the column so that it
    // scrolls with the thumbnails and can be stacked directly beneath one of them.
    MarcadorEjercicioActivo = MakePanel(ScrollBoxFotos, "MarcadorEjercicioActivo", Qt::red, Qt::red);
    MarcadorEjercicioActivo->hide();
    // The template each thumbnail copies.
    Imagen00 = MakePanel(ScrollBoxFotos, "Imagen00", Qt::black, Qt::black);
    Grafico00 = Make<QLabel>(Imagen00, "Grafico00");
    Grafico00->setScaledContents(true);
    Imagen00->hide();

    BtnFotoPartido = MakeButton(PanelBotonesEventos, "BtnFotoPartido", QString(),
                                LangText[141]);
    BtnVerFramesCapturados = MakeButton(PanelBotonesEventos, "BtnVerFramesCapturados", QString(),
                                        LangText[8545]);
    BtnOcultarFramesCapturados = MakeButton(PanelBotonesEventos, "BtnOcultarFramesCapturados", QString(),
                                            LangText[8546]);
    BtnVerFramesCapturados->hide();
    BtnOcultarFramesCapturados->hide();
    // Beside the clock-prefix button at the head of the events panel.
    BtnFotoPartido->setIcon(QIcon(Glyph(QStringLiteral("camera-photo"), {16, 16}, QColor(0x60, 0x60, 0x60))));
    // A picture alone: its hint names it to whoever reads the screen.
    BtnFotoPartido->setAccessibleName(LangText[141]);
    BtnFotoPartido->setGeometry(72, 0, 24, 22);

    connect(BtnFotoPartido, &QToolButton::clicked, this, &TForm_Lumo::BtnFotoPartidoClick);
    connect(BtnVerFramesCapturados, &QToolButton::clicked, this, &TForm_Lumo::BtnVerFramesCapturadosClick);
    connect(BtnOcultarFramesCapturados, &QToolButton::clicked, this, &TForm_Lumo::BtnOcultarFramesCapturadosClick);
    // Holding a button scrolls: the press stores the direction in the timer's tag (5 up, 6 down)
    // and starts the timer, and the release stops it. The first step comes with the first timeout,
    // not with the press itself.
    for (QToolButton *b : {BtnPanelFotos_Up, BtnPanelFotos_Down}) {
        const int tag = b == BtnPanelFotos_Up ? 5 : 6;
        connect(b, &QToolButton::pressed, this, [this, tag] {
            SetTag(Timer_Scroll, tag);
            Timer_Scroll->start();
        });
        connect(b, &QToolButton::released, Timer_Scroll, &QTimer::stop);
    }
    connect(Timer_Scroll, &QTimer::timeout, this, &TForm_Lumo::Timer_ScrollTimer);
    // Sizes travel in a chain: a resize of the events panel sets the height of the photos panel,
    // whose own resize then lays out the buttons, the viewport and the column.
    OnEventDo(FlatPanelEventos, QEvent::Resize, [this] { FlatPanelEventosResize(); });
    OnEventDo(PanelFramesCapturados, QEvent::Resize, [this] { PanelFramesCapturadosResize(); });
    OnEvent(PanelFramesCapturados, QEvent::MouseButtonPress, [this](QEvent *e) {
        auto *press = static_cast<QMouseEvent *>(e);
        PanelFramesCapturadosMouseDown(press->position().toPoint(), press->globalPosition().toPoint());
        return false;
    });
    OnEvent(PanelFramesCapturados, QEvent::MouseMove, [this](QEvent *e) {
        PanelFramesCapturadosMouseMove(static_cast<QMouseEvent *>(e)->globalPosition().toPoint());
        return false;
    });
    OnEvent(PanelFramesCapturados, QEvent::MouseButtonRelease, [this](QEvent *) {
        PanelFramesCapturadosMouseUp();
        return false;
    });
    // Without tracking, Qt reports moves only while a button is held. With it, merely hovering
    // over the panel reaches PanelFramesCapturadosMouseMove, which activates work area 4.
    PanelFramesCapturados->setMouseTracking(true);
}

void TForm_Lumo::BtnFotoPartidoClick()
{
    ShowFeatureUnavailable();
}

// ---------------------------------------------------------------- thumbnails

void TForm_Lumo::AddPhotoThumbnail(const QString &file, qint64 eventKey, int width, int height)
{
    // Cleared before anything can return or fail, so that after an early exit or a logged error it
    // does not still point at the previous event's picture.
    CurrentPhotoImage = nullptr;
    if (ReportWindowVisible())
        return;
    try {
        const QString key = QString::number(eventKey);
        // Names must stay unique among the column's direct children, because lookups go by name. A
        // second call with the same key ends in the handler below: it is logged, the first
        // thumbnail stays and the count does not change.
        if (ScrollBoxFotos->findChild<QWidget *>(ThumbnailName(key), Qt::FindDirectChildrenOnly))
            throw std::runtime_error("A component named " + ThumbnailName(key).toStdString() + " already exists");
        auto *thumbnail = MakePanel(ScrollBoxFotos, ThumbnailName(key).toLatin1().constData(), Qt::black, Qt::black);
        SetTag(thumbnail, int(eventKey));
        thumbnail->setProperty("Hint", FileNamePart(file));
        // The 6 pixels are 3 on either side, the room the red marker needs. In a column of 109 the
        // width is 103, and a 1920 x 1080 picture gets 103 * 1080 / 1920 = 57.9, rounded to a
        // height of 58.
        const int w = ScrollBoxFotos->width() - 6;
        // A picture without a size is shown square.
        const int h = width > 0 && height > 0 ? int(std::lround(double(w) * height / width)) : w;
        // This position is provisional and the thumbnail stays hidden: RestackPhotoThumbnails
        // gives it its place in grid order and shows it.
        thumbnail->setGeometry(3, 3, w, h);
        thumbnail->hide();
        auto *image = Make<QLabel>(thumbnail, ImageName(key).toLatin1().constData());
        // Grafico00MouseUp turns this tag back into the key text to find the event's row.
        SetTag(image, int(eventKey));
        image->setScaledContents(true);
        image->setToolTip(FileNamePart(file));
        // One pixel is left free all round, so the black panel behind shows as a thin border.
        image->setGeometry(1, 1, w - 2, h - 2);
        OnEvent(image, QEvent::MouseButtonPress, [this, image](QEvent *e) {
            Grafico00MouseDown(image, static_cast<QMouseEvent *>(e)->button());
            return true;
        });
        OnEvent(image, QEvent::MouseButtonRelease, [this, image](QEvent *) {
            Grafico00MouseUp(image);
            return true;
        });
        ++PhotoThumbnailCount;
        SelectedPhotoPanelName = thumbnail->objectName();
        CurrentPhotoImage = image;
        update();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: CRPF8821 ") + Message(e));
    }
}

// Rebuilds the column from the grid, so it must run after thumbnails are added, rows change order
// or the column changes width. A photo row that has no thumbnail is skipped and takes no space.
void TForm_Lumo::RestackPhotoThumbnails()
{
    try {
        const TextTable &grid = HyperGrid_Eventos;
        // The running top of the next thumbnail. With heights of 58 the first stands at 3 and the
        // second at 3 + 58 + 5 = 66; the gap of 5 holds the marker's 3 pixel rim.
        int y = 3;
        QWidget *last = nullptr;
        const int end = EventListEnd(grid);
        for (int r = 1; r < end; ++r) {
            if (grid.Cell(Type, r) != QLatin1String("4"))
                continue;
            const QString key = grid.Cell(Key, r);
            auto *thumbnail = ScrollBoxFotos->findChild<QWidget *>(ThumbnailName(key), Qt::FindDirectChildrenOnly);
            if (!thumbnail)
                continue;
            // The left margin is mirrored on the right: x is 3, so a column of 109 gives 103
            // again.
            const int w = ScrollBoxFotos->width() - 2 * thumbnail->x();
            // The original picture size is not kept, so the proportions come from the thumbnail's
            // present size: 103 x 58 widened to 150 becomes 150 * 58 / 103 = 84.5, rounded to 84.
            // A thumbnail without a size becomes square.
            const int h = thumbnail->width() > 0 && thumbnail->height() > 0
                              ? int(std::lround(double(w) * thumbnail->height() / thumbnail->width()))
                              : w;
            thumbnail->setGeometry(thumbnail->x(), y, w, h);
            if (auto *image = thumbnail->findChild<QLabel *>(ImageName(key)))
                image->setGeometry(1, 1, w - 2, h - 2);
            thumbnail->show();
            y += h + 5;
            last = thumbnail;
        }
        if (last) {
            // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge.
            // The further 4 leave room for the marker under the last thumbnail: a single one at 3
            // with height 58 gives a column of 65.
            ScrollBoxFotos->resize(ScrollBoxFotos->width(), last->geometry().bottom() + 1 + 4);
            ScrollBoxFotos->lower();
            // The thumbnails have just moved, so the marker has to be placed again around the
            // current one.
            HighlightEventPhoto(grid.CurrentRow());
        }
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: ORPF6638 ") + Message(e));
    }
}

void TForm_Lumo::HighlightEventPhoto(int row)
{
    try {
        // Hidden first, so that a row of another type, or a photo without a thumbnail, leaves
        // nothing framed.
        MarcadorEjercicioActivo->hide();
        const TextTable &grid = HyperGrid_Eventos;
        if (grid.Cell(Type, row) != QLatin1String("4"))
            return;
        const QString key = grid.Cell(Key, row);
        auto *thumbnail = ScrollBoxFotos->findChild<QWidget *>(ThumbnailName(key), Qt::FindDirectChildrenOnly);
        if (!thumbnail)
            return;
        FramePhotoThumbnail(thumbnail);
        if (auto *image = thumbnail->findChild<QLabel *>(ImageName(key)))
            CurrentPhotoImage = image;
        // A frame below the viewport's end brings the column to its lower end.
        if (ScrollBoxFotos0->height() < ScrollBoxFotos->y() + MarcadorEjercicioActivo->y())
            ScrollBoxFotos->move(ScrollBoxFotos->x(), ScrollBoxFotos0->height() - ScrollBoxFotos->height());
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: LPFA8221 ") + Message(e));
    }
}

// Grows the marker by 3 pixels on each side and puts it under the thumbnail, so just its rim stays
// visible: a thumbnail at 3, 66 sized 103 x 58 gives a marker at 0, 63 sized 109 x 64. stackUnder
// needs both widgets to have the same parent, here the column.
void TForm_Lumo::FramePhotoThumbnail(QWidget *thumbnail)
{
    MarcadorEjercicioActivo->setGeometry(thumbnail->geometry().adjusted(-3, -3, 3, 3));
    MarcadorEjercicioActivo->show();
    MarcadorEjercicioActivo->stackUnder(thumbnail);
    SelectedPhotoPanelName = thumbnail->objectName();
}

// The first half of a click: the press frames the thumbnail and pauses the player, while the
// release chooses the event in the grid and the tree. Any button activates the work area, but the
// rest is for the left one.
void TForm_Lumo::Grafico00MouseDown(QLabel *image, Qt::MouseButton button)
{
    if (WorkArea != 4)
        ActivateWorkArea(4);
    if (button != Qt::LeftButton || !image)
        return;
    FramePhotoThumbnail(image->parentWidget());
    CurrentPhotoImage = image;
    if (CurrentPlayer)
        CurrentPlayer->PausePlayer();
    if (ScrollBoxFotos->focusPolicy() != Qt::NoFocus)
        ScrollBoxFotos->setFocus();
}

void TForm_Lumo::Grafico00MouseUp(QLabel *image)
{
    BusyCursor busy;
    TextTable &grid = HyperGrid_Eventos;
    const QString key = QString::number(TagOf(image));
    // Stays -1 when no photo row carries the key. The search ends at the first row with an empty
    // Start cell, which closes the list.
    int found = -1;
    for (int r = 1; r < grid.RowCount() && !grid.Cell(Start, r).isEmpty(); ++r)
        if (grid.Cell(Type, r) == QLatin1String("4") && grid.Cell(Key, r) == key) {
            found = r;
            break;
        }
    if (found > 0)
        grid.SetCurrentRow(found);
    // Read back from the grid rather than taken from the search: without a match the row that was
    // already current is used, its tree node is selected, and the grid's click handler is not run.
    const int row = grid.CurrentRow();
    if (row <= 0)
        return;
    PhotoEventRow = row;
    if (RichTreeNode *node = TreeView_Eventos->Items()->FindByData(CellNumber(grid, Key, row, -1), 1)) {
        TreeView_Eventos->SetSelected(node);
        if (found > 0)
            HyperGrid_EventosClick(row);
    }
}

// ---------------------------------------------------------------- the panel

void TForm_Lumo::PlaceEventsBesidePhotos()
{
    // With the photos panel visible, the events panel starts on its last pixel column, so their
    // frames share one line. A photos panel at x 11 and 113 wide gives a left of 123, and in a
    // parent of 600 a width of 600 - 123 - 11 = 466.
    const int left = PanelFramesCapturados->isVisible() ? PanelFramesCapturados->x() + PanelFramesCapturados->width() - 1
                                                        : FlatPanelEventos->x();
    const int width = PanelFramesCapturados->isVisible() ? PanelEventos->width() - left - 11 : PanelEventos->width() - 22;
    FlatPanelEventos->setGeometry(left, FlatPanelEventos->y(), qMax(20, width), FlatPanelEventos->height());
}

void TForm_Lumo::BtnVerFramesCapturadosClick()
{
    if (WorkArea != 4)
        ActivateWorkArea(4);
    // The photos panel takes over the events panel's top left corner, so this must come before the
    // events panel is moved aside.
    PanelFramesCapturados->setGeometry(FlatPanelEventos->x(), FlatPanelEventos->y(), PanelFramesCapturados->width(),
                                       FlatPanelEventos->height());
    // Must precede PlaceEventsBesidePhotos, which asks isVisible() to decide whether to leave room
    // for the photos.
    PanelFramesCapturados->show();
    PanelFramesCapturados->raise();
    PlaceEventsBesidePhotos();
    BtnVerFramesCapturados->lower();
}

void TForm_Lumo::BtnOcultarFramesCapturadosClick()
{
    if (WorkArea != 4)
        ActivateWorkArea(4);
    PanelFramesCapturados->hide();
    PlaceEventsBesidePhotos();
    BtnOcultarFramesCapturados->lower();
}

void TForm_Lumo::FlatPanelEventosResize()
{
    // During a panel drag PlaceEventsBesidePhotos resizes the events panel on each accepted move;
    // returning here keeps those resizes from setting the photos panel's geometry in turn.
    if (RedrawLockOwner() == RedrawLockGuard::kPanelDrag)
        return;
    if (FCB_Autocompletar)
        FCB_Autocompletar->hide();
    PanelFramesCapturados->setGeometry(PanelFramesCapturados->x(), FlatPanelEventos->y(), PanelFramesCapturados->width(),
                                       FlatPanelEventos->height());
}

void TForm_Lumo::PanelFramesCapturadosResize()
{
    // The viewport fills the panel between the two scroll buttons.
    const int w = PanelFramesCapturados->width(), h = PanelFramesCapturados->height();
    BtnPanelFotos_Up->setGeometry(1, 0, w - 2, kScrollButtonHeight);
    BtnPanelFotos_Down->setGeometry(1, h - kScrollButtonHeight, w - 2, kScrollButtonHeight);
    ScrollBoxFotos0->setGeometry(1, kScrollButtonHeight, w - 2, qMax(0, h - 2 * kScrollButtonHeight));
    // Only the width follows the viewport; the height belongs to the stacked thumbnails and is set
    // by RestackPhotoThumbnails. A column shorter than the viewport goes back to the top, as the
    // scroll buttons do nothing for it.
    ScrollBoxFotos->resize(ScrollBoxFotos0->width() - 2, ScrollBoxFotos->height());
    if (ScrollBoxFotos->height() < ScrollBoxFotos0->height())
        ScrollBoxFotos->move(ScrollBoxFotos->x(), 1);
}

void TForm_Lumo::PanelFramesCapturadosMouseDown(const QPoint &at, const QPoint &globalAt)
{
    // A drag begins in the last 4 pixels at the right edge: in a panel of 113, from x 109 on.
    if (at.x() < PanelFramesCapturados->width() - 4)
        return;
    m_photoDragging = true;
    // The start values stay fixed for the whole drag, and each move computes the width from them,
    // so rounding or ignored moves do not add up.
    m_photoDragStartX = globalAt.x();
    m_photoDragStartWidth = PanelFramesCapturados->width();
    RedrawLockGuard::BeginPanelDrag(RedrawLockOwner(), this);
}

void TForm_Lumo::PanelFramesCapturadosMouseMove(const QPoint &globalAt)
{
    if (WorkArea != 4)
        ActivateWorkArea(4);
    if (!m_photoDragging)
        return;
    PanelFramesCapturados->setCursor(Qt::SizeHorCursor);
    // A drag begun at screen x 500 with a width of 113 gives 153 when the pointer reaches 540.
    const int width = m_photoDragStartWidth + globalAt.x() - m_photoDragStartX;
    // Both limits are exclusive: with a parent of 600 the width may run from 61 to 299. Beyond
    // them the panel keeps its last accepted width.
    if (width > 60 && width < PanelEventos->width() / 2) {
        // The order matters: the resize first brings the column to its new width, then the events
        // panel is put against the new edge, and the restacking reads the column's width to scale
        // the thumbnails.
        PanelFramesCapturados->resize(width, PanelFramesCapturados->height());
        PlaceEventsBesidePhotos();
        RestackPhotoThumbnails();
    }
}

void TForm_Lumo::PanelFramesCapturadosMouseUp()
{
    // A release without a drag must not end a lock that was never begun; BeginPanelDrag and
    // EndPanelDrag have to stay paired.
    if (!m_photoDragging)
        return;
    m_photoDragging = false;
    PanelFramesCapturados->unsetCursor();
    RedrawLockGuard::EndPanelDrag(RedrawLockOwner(), this);
    FinishPanelDrag();
}

void TForm_Lumo::Timer_ScrollTimer()
{
    // A column that fits in the viewport has nothing to scroll.
    if (ScrollBoxFotos->height() <= ScrollBoxFotos0->height())
        return;
    const int top = ScrollBoxFotos->y();
    // Scrolling up moves the column down by 10 until its top passes 0, and the next tick puts it
    // at 1: from -15 it goes to -5, 5 and then 1, where it stays.
    if (TagOf(Timer_Scroll) == 5)
        ScrollBoxFotos->move(ScrollBoxFotos->x(), top > 0 ? 1 : top + 10);
    else if (TagOf(Timer_Scroll) == 6)
        ScrollBoxFotos->move(ScrollBoxFotos->x(), top - 10);
}
