// What the desk's notes and favourites share: the panel with its title bar,
// add button and scroll box, tiles found by name and numbered from 1, the
// mouse drag inside the box, and the records' way into the team-season text.
#include "shell/DeskTiles.h"

#include "app/ErrorLog.h"
#include "platform/ClickLabel.h"
#include "shell/Calend.h"
#include "teams/TeamSeasonText.h"
#include "teams/Unit_DATOS.h"
#include "widgets/Glyphs.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QFrame>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

namespace {
constexpr int kTitleHeight = 17;
constexpr int kLastNumber = 9999;
constexpr int kTypingPause = 400; // ms

// Gives 0 for what is no tile: the name must be the prefix plus exactly five characters, and toInt
// gives 0 when they are not a number. With "00012" after the prefix the result is 12; "00000"
// counts as no tile, since callers ask for more than 0.
int TileNumber(const QObject *tile, const QString &prefix)
{
    const QString name = tile->objectName();
    if (!name.startsWith(prefix) || name.size() != prefix.size() + 5)
        return 0;
    return name.mid(prefix.size()).toInt();
}
} // namespace

DeskTileBox::DeskTileBox(TForm2 *main, QFrame *panel, const QString &prefix, QSize tileSize)
    : QObject(main), Panel(panel), m_main(main), m_prefix(prefix), m_tileSize(tileSize)
{
    // Names: Panel2_Notas / Panel2_Internet, ScrollBox_Notas / ScrollBox_Links, ...
    const bool notes = prefix.startsWith(u"Nota");
    auto *title = new ClickLabel(panel);
    title->setObjectName(notes ? QStringLiteral("Panel2_Notas") : QStringLiteral("Panel2_Internet"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("background:#e9e9e9; color:#404040; font-weight:bold; border:none;"));
    Title = title;
    AddButton = new QToolButton(Title);
    AddButton->setObjectName(notes ? QStringLiteral("Btn_AddNota") : QStringLiteral("Btn_AddFavorito"));
    AddButton->setAutoRaise(true);
    AddButton->setIcon(Glyph(QStringLiteral("list-add"), QSize(14, 14), QColor(0x40, 0x40, 0x40)));
    AddButton->setCursor(Qt::PointingHandCursor);
    ScrollBox = new QScrollArea(panel);
    ScrollBox->setObjectName(notes ? QStringLiteral("ScrollBox_Notas") : QStringLiteral("ScrollBox_Links"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox->setStyleSheet(QStringLiteral("QScrollArea{background:white; border:none;}"));
    // Made without a parent because setWidget hands it to the scroll area, which then owns it. The
    // area is not told to resize it, so UpdateRange sets its size by hand.
    Content = new QWidget;
    Content->setObjectName(ScrollBox->objectName() + QStringLiteral("_Area"));
    Content->setStyleSheet(QStringLiteral("background:white;"));
    ScrollBox->setWidget(Content);
    Marker = new QFrame(Content);
    Marker->setObjectName(notes ? QStringLiteral("Panel_ForzarScroll_Notas")
                                : QStringLiteral("Panel_ForzarScroll_Favoritos"));
    Marker->setGeometry(0, 0, 2, 2);
    Marker->setStyleSheet(QStringLiteral("background:white; border:none;"));
    Panel->installEventFilter(this);
    ScrollBox->installEventFilter(this);
    m_saveTimer = new QTimer(this);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(kTypingPause);
    connect(m_saveTimer, &QTimer::timeout, this, [] { SaveDeskSections(); });
}

// Starting a running timer begins its wait again, so keys less than 400 ms apart lead to one save,
// after the last of them.
void DeskTileBox::SaveSoon()
{
    if (!m_rebuilding)
        m_saveTimer->start();
}

void DeskTileBox::ForgetPendingSave()
{
    m_saveTimer->stop();
}

QList<QFrame *> DeskTileBox::Tiles() const
{
    QList<QFrame *> tiles;
    // Frames nested inside a tile are not looked at. Marker is a direct child too, but its name
    // yields no number.
    for (QFrame *f : Content->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly))
        if (TileNumber(f, m_prefix) > 0)
            tiles.append(f);
    // NewTile relies on this order to find the first gap in the numbers.
    std::sort(tiles.begin(), tiles.end(),
              [this](QFrame *a, QFrame *b) { return TileNumber(a, m_prefix) < TileNumber(b, m_prefix); });
    return tiles;
}

QFrame *DeskTileBox::Tile(const QString &name) const
{
    // A null name would match any frame in findChild, so an empty one is refused first.
    if (name.isEmpty())
        return nullptr;
    QFrame *tile = Content->findChild<QFrame *>(name, Qt::FindDirectChildrenOnly);
    return tile && TileNumber(tile, m_prefix) > 0 ? tile : nullptr;
}

int DeskTileBox::ScrollPosition() const
{
    return ScrollBox->verticalScrollBar()->value();
}

void DeskTileBox::SetScrollPosition(int y)
{
    // The bar clamps a value to its present range, so the area is fitted to the tiles before the
    // value is set.
    UpdateRange();
    ScrollBox->verticalScrollBar()->setValue(y);
}

int DeskTileBox::MaxTileLeft() const
{
    // In a box 300 wide, a tile 100 wide may start at 198, or at 178 when the area is higher than
    // the box and the bar takes room. The result can be negative in a very narrow box, so callers
    // apply their own lower limit.
    const bool bar = Content->height() > ScrollBox->height();
    return ScrollBox->width() - m_tileSize.width() - (bar ? 22 : 2);
}

QPoint DeskTileBox::FreePlace(QPoint from, const QFrame *moving) const
{
    constexpr int kGap = 10;
    // At least from.x(), so each row tries one place even in a box narrower than a tile. The
    // search then ends at the latest in a row below all tiles. From x 10 with tiles 100 wide and a
    // limit of 198, a row tries 10 and 120.
    const int right = std::max(from.x(), MaxTileLeft());
    const QList<QFrame *> tiles = Tiles();
    for (int y = from.y();; y += m_tileSize.height() + kGap)
        for (int x = from.x(); x <= right; x += m_tileSize.width() + kGap) {
            const QRect place(QPoint(x, y), m_tileSize);
            if (std::none_of(tiles.begin(), tiles.end(), [&](const QFrame *t) {
                    return t != moving && t->geometry().intersects(place);
                }))
                return {x, y};
        }
}

QPoint DeskTileBox::FreePlaceInView(QPoint from) const
{
    // Scrolled down by 50, a start of (10, 10) in the view is searched from (10, 60) in the
    // content, and 50 is taken off the place found.
    const QPoint scrolled(0, ScrollPosition());
    return FreePlace(from + scrolled) - scrolled;
}

void DeskTileBox::SettleBroughtIn(const QList<QFrame *> &broughtIn, QPoint from)
{
    if (broughtIn.isEmpty())
        return;
    // The furthest left a tile keeps depends on the scroll bar, which the
    // lowest tile decides.
    UpdateRange();
    const QList<QFrame *> tiles = Tiles();
    // Geometries are read afresh for each tile, so earlier moves count: of two tiles that cover
    // only each other, the first moves and the second stays. UpdateRange follows each move because
    // a lower tile can bring up the bar and reduce MaxTileLeft for the next.
    for (QFrame *tile : broughtIn) {
        const bool covers = std::any_of(tiles.begin(), tiles.end(), [tile](const QFrame *t) {
            return t != tile && t->geometry().intersects(tile->geometry());
        });
        if (covers) {
            tile->move(FreePlace(from, tile));
            UpdateRange();
        }
    }
}

void DeskTileBox::PutInside(QFrame *tile)
{
    // The lower limit is applied last, so 2 wins when the box is too narrow for the tile. There is
    // no limit downwards: the area grows to hold the tile.
    const int left = std::max(2, std::min(tile->x(), MaxTileLeft()));
    tile->move(left, std::max(2, tile->y()));
    Marker->move(Marker->x(), tile->y() + tile->height());
    UpdateRange();
}

void DeskTileBox::UpdateRange()
{
    // The scrolled area is as wide as the box shows and reaches the lowest
    // tile and the marker.
    int bottom = Marker->y() + Marker->height();
    for (const QFrame *tile : Tiles())
        bottom = std::max(bottom, tile->y() + tile->height() + 2);
    const int viewHeight = ScrollBox->height();
    const int height = std::max(viewHeight, bottom);
    // The content is never lower than the view, so its being higher is the test for a visible bar
    // here, in MaxTileLeft and in PanelResize.
    const int barWidth = height > viewHeight ? ScrollBox->verticalScrollBar()->sizeHint().width() : 0;
    Content->resize(std::max(0, ScrollBox->width() - barWidth), height);
}

void DeskTileBox::PanelResize(const QString &code)
{
    const int w = Panel->width(), h = Panel->height();
    Title->setGeometry(0, 0, w, kTitleHeight);
    AddButton->setGeometry(w - kTitleHeight - 1, 0, kTitleHeight, kTitleHeight);
    // This can send the box a resize event that comes back here through eventFilter. The inner
    // call sets the same geometry, which sends no further event, so the recursion ends.
    ScrollBox->setGeometry(1, kTitleHeight, std::max(0, w - 3), std::max(0, h - kTitleHeight - 2));
    UpdateRange();
    // Without vertical scrolling the tiles keep their places; only a box with a bar brings them in
    // from the right.
    if (Content->height() <= ScrollBox->height())
        return;
    try {
        const int most = MaxTileLeft();
        QList<QFrame *> broughtIn;
        for (QFrame *tile : Tiles())
            if (tile->x() > most) {
                tile->move(std::max(2, most), tile->y());
                broughtIn.append(tile);
            }
        if (!broughtIn.isEmpty())
            SettleBroughtIn(broughtIn, NewTilePlace());
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: ") + code + QLatin1Char(' ') + QString::fromLocal8Bit(e.what()));
    }
}

QFrame *DeskTileBox::NewTile(int left, int top, const QString &cascadeCode)
{
    const QList<QFrame *> tiles = Tiles();
    try {
        for (QFrame *tile : tiles)
            if (tile->x() == left && tile->y() == top)
                tile->move(left + 20, top + 20);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: ") + cascadeCode + QLatin1Char(' ') + QString::fromLocal8Bit(e.what()));
    }
    // Takes the smallest unused number by walking the sorted tiles until one is out of step: with
    // 1, 2 and 4 present the new tile gets 3, named with "00003". Past 9999 it throws, which the
    // caller must expect.
    int number = 1;
    for (QFrame *tile : tiles) {
        if (TileNumber(tile, m_prefix) != number)
            break;
        ++number;
    }
    if (number > kLastNumber)
        throw std::runtime_error("no free tile number");
    auto *tile = new QFrame(Content);
    tile->setObjectName(m_prefix + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0')));
    tile->setGeometry(left, top, m_tileSize.width(), m_tileSize.height());
    tile->setFocusPolicy(Qt::ClickFocus);
    // A child added to a parent already on screen stays hidden until it is shown.
    tile->show();
    return tile;
}

void DeskTileBox::FreeTiles(const QString &code)
{
    // The tile is about to be deleted, and eventFilter would go on using the pointer.
    m_dragged = nullptr;
    // Set before the focus is cleared, so that PanelExit and SaveSoon do not save a half-emptied
    // desk. The former value comes back on return, which lets a caller that has already set the
    // flag keep it set.
    QScopedValueRollback rebuilding(m_rebuilding, true);
    if (QWidget *focus = QApplication::focusWidget(); focus && Content->isAncestorOf(focus))
        focus->clearFocus();
    try {
        for (QFrame *tile : Tiles())
            delete tile;
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: ") + code + QLatin1Char(' ') + QString::fromLocal8Bit(e.what()));
    }
    // Left where the last drag put it, the marker would keep the emptied area high.
    Marker->move(0, 0);
    SetScrollPosition(0);
}

bool DeskTileBox::DeleteTile(const QString &name)
{
    QFrame *tile = Tile(name);
    if (!tile)
        return false;
    if (m_dragged == tile)
        m_dragged = nullptr;
    delete tile;
    UpdateRange();
    SaveDeskSections();
    return true;
}

void DeskTileBox::PanelExit()
{
    if (!m_rebuilding && !Program().TeamSeasonName.isEmpty())
        SaveDeskSections();
}

void DeskTileBox::BeginDrag(QFrame *tile, const QPointF &global)
{
    // The grab is the distance from the tile's corner to the press. A tile at (100, 200) on screen
    // pressed at (110, 205) gives (10, 5); with the mouse at (150, 250) its corner goes to (140,
    // 245), which eventFilter maps into the content.
    m_dragged = tile;
    m_grab = global - QPointF(tile->mapToGlobal(QPoint(0, 0)));
}

bool DeskTileBox::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((watched == Panel || watched == ScrollBox) && type == QEvent::Resize) {
        PanelResize(m_prefix.startsWith(u"Nota") ? QStringLiteral("RSZE7725") : QStringLiteral("RSZE1889"));
        return false;
    }
    // A drag is driven by events of the dragged tile's direct children, so this filter must be
    // installed on the child that takes the press.
    if (!m_dragged || !watched->isWidgetType() || static_cast<QWidget *>(watched)->parentWidget() != m_dragged)
        return false;
    if (type == QEvent::MouseMove) {
        // The tile follows the mouse over the scrolled area.
        const QPointF global = static_cast<QMouseEvent *>(event)->globalPosition();
        const QPoint at = Content->mapFromGlobal((global - m_grab).toPoint());
        m_dragged->move(at);
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        QFrame *tile = m_dragged;
        // Cleared before the calls below, since processEvents can deliver more mouse moves, which
        // must no longer shift the tile.
        m_dragged = nullptr;
        PutInside(tile);
        DragEnded(tile);
        // The tile's new place is kept at once.
        SaveDeskSections();
        QCoreApplication::processEvents();
        return false;
    }
    return false;
}

// ---------------------------------------------------------------- records and the team-season text

void PutDeskRecords(TeamSeasonSections &sections)
{
    // The tiles of a team-season read or written go on the desk: it is built for them.
    if (Form2)
        Form2->EnsureDesk();
    if (!Form2 || !Form2->Desk_Notas || !Form2->Desk_Favoritos)
        return;
    sections.notes = Form2->Desk_Notas->NoteRecords();
    sections.links = Form2->Desk_Favoritos->FavouriteRecords();
}

void ShowDeskTiles(const QStringList *notes, const QStringList *links)
{
    // The tiles of a team-season read or written go on the desk: it is built for them.
    if (Form2)
        Form2->EnsureDesk();
    if (!Form2 || !Form2->Desk_Notas || !Form2->Desk_Favoritos)
        return;
    // A null list empties the notes, while a list without records still goes through ReadNotes.
    // The favourites below follow the same rule.
    if (notes)
        Form2->Desk_Notas->ReadNotes(*notes);
    else
        Form2->Desk_Notas->ClearNotes();
    if (links)
        Form2->Desk_Favoritos->ReadFavourites(*links);
    else
        Form2->Desk_Favoritos->ClearFavourites();
}

void SaveDeskSections()
{
    if (!Form2 || !Form_Datos || !Form2->Desk_Notas || !Form2->Desk_Favoritos)
        return;
    // One call writes both sections, so both timers stop. They stop before the checks below, so a
    // save that is turned down there is not tried again by a waiting timer.
    Form2->Desk_Notas->ForgetPendingSave();
    Form2->Desk_Favoritos->ForgetPendingSave();
    if (Program().TeamSeasonName.isEmpty())
        return;
    // Only into the text the tiles were read from.
    bool named = false;
    // With `named` set, a different season in the text stops the save, or one team's tiles would
    // overwrite another's. With it unset the text is accepted.
    const QString textSeason = Form_Datos->Memo_Temporal_Equipo.Header(TeamTags::ET, &named);
    if (named && textSeason != Program().TeamSeasonName)
        return;
    Form2->Desk_Notas->SaveNotesSection();
    Form2->Desk_Favoritos->SaveFavouritesSection();
    // Saved after every change of a note or a favourite: a failure is said
    // once until a save succeeds again.
    Form_Datos->SaveTeamSeasonFileTelling(QStringLiteral("DESK1122"), true);
}
