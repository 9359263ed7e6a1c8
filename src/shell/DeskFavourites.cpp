// The desk's favourites: tiles with an icon and a caption that open a web
// address or a document on a double click, added and edited through the
// teams dialog, dragged, deleted and kept under "#LINKS#".
#include "shell/DeskTiles.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/ExternalOpen.h"
#include "widgets/OpenOutside.h"
#include "platform/SystemHelpers.h"
#include "shell/Calend.h"
#include "teams/DeskRecords.h"
#include "teams/TeamSeasonText.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"
#include "widgets/WindowParts.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QToolButton>

#include <memory>

namespace {
// Keeps a box of small tiles, each a frame with a painted label inside, standing for a web address
// or a document. A tile carries its own record in dynamic properties (Tag, Caption, Target, Icon)
// and in the label's tooltip, so painting, editing and saving read it back from the widgets.
// Stored records come in through ReadFavourites and dialog results through TForm2::PutFavourite;
// both end in CreateFavouritePanel. The event filter on the labels handles the mouse, and
// CurrentFavouriteName tells the menu, the border and the deletion which tile is meant.
const QSize kFavouriteSize(81, 81);
const QString kPrefix = QStringLiteral("Favorito_");
const QColor kRestBorder(0xDD, 0xDD, 0xDD);

// Finds the label by name, "Image_" plus the tile's own name, so the two names must stay in step.
// Null when the tile has no such direct child, which callers test for.
QLabel *ImageOf(const QFrame *tile)
{
    return tile->findChild<QLabel *>(QStringLiteral("Image_") + tile->objectName(), Qt::FindDirectChildrenOnly);
}

// The teams dialog opened modally on a favourite, then freed.
void OpenFavouriteDialog(int mode, const std::function<void(TFormSujetos *)> &prepare)
{
    // Nothing opens without the main window as parent, or while FormSujetos is already set.
    if (!Form2 || FormSujetos)
        return;
    // Set before the dialog is constructed, so the mode is already in place when its constructor
    // runs.
    Program().SujetosMode = mode;
    std::unique_ptr<TFormSujetos> dialog;
    {
        // The inner block ends the busy cursor before exec, which would otherwise keep it up for
        // as long as the dialog is open.
        BusyCursor busy;
        dialog = std::make_unique<TFormSujetos>(Form2);
    }
    // An exception from filling or running the dialog is logged here, so the dialog is still freed
    // below.
    try {
        prepare(dialog.get());
        dialog->exec();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: OFSU3901 ") + QString::fromLocal8Bit(e.what()));
    }
    dialog.reset();
    TrimWorkingSet();
}
} // namespace

DeskFavourites::DeskFavourites(TForm2 *main)
    : DeskTileBox(main, main->Panel_Internet, kPrefix, kFavouriteSize)
{
    Title->setText(LangText[2042]);
    AddButton->setToolTip(LangText[2043]);
    PopupMenu4 = new QMenu(main);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    Modificar1 = PopupMenu4->addAction(LangText[739] + QStringLiteral("..."));
    Modificar1->setObjectName(QStringLiteral("Modificar1"));
    PopupMenu4->addSeparator();
    Eliminarfavorito1 = PopupMenu4->addAction(QStringLiteral("Eliminar favorito"));
    Eliminarfavorito1->setObjectName(QStringLiteral("Eliminarfavorito1"));
    connect(AddButton, &QToolButton::clicked, this, &DeskFavourites::Btn_AddFavoritoClick);
    // The teams dialog is modal: it opens after the menu has closed.
    connect(Modificar1, &QAction::triggered, this,
            [this] { QMetaObject::invokeMethod(this, &DeskFavourites::Modificar1Click, Qt::QueuedConnection); });
    connect(Eliminarfavorito1, &QAction::triggered, this, &DeskFavourites::Eliminarfavorito1Click);
    OnFocusExit(Panel, [this](QWidget *) { Panel_InternetExit(); });
    // A press on the empty ground takes the focus off the tile, whose FocusOut handler then
    // removes the black border.
    OnEventDo(ScrollBox->viewport(), QEvent::MouseButtonPress, [this] { ScrollBox->setFocus(); });
}

// The picture by kind: 5 borrows a button's picture from Form_Datos, 6 asks the desktop for the
// document's own icon. Any other kind, or a document that is not there, gives a null pixmap, and
// PaintFavourite then draws the caption alone.
QPixmap DeskFavourites::FavouriteIcon(int kind, const QString &target)
{
    if (kind == 5)
        return Form_Datos ? Form_Datos->Image_Btn_10->pixmap() : QPixmap();
    if (kind == 6 && QFileInfo(target).exists())
        return QFileIconProvider().icon(QFileInfo(target)).pixmap(32, 32);
    return {};
}

// Makes a tile when given null, else refreshes the one given. Place and kind are read for a new
// tile only: an existing one keeps its position, its Tag and its name, and takes just the texts
// and the icon.
QFrame *DeskFavourites::CreateFavouritePanel(QFrame *tile, int left, int top, const QString &kind,
                                             const QString &identifier, const QString &description,
                                             const QString &target, const QString &iconFile)
{
    if (!tile) {
        // The top is counted from the visible edge, so the scroll position is added: with the box
        // scrolled down by 100, a top of 10 becomes 110.
        tile = NewTile(left, top + ScrollPosition(), QStringLiteral("DIBU7627"));
        bool ok = false;
        const int k = kind.trimmed().toInt(&ok);
        // A kind that does not read as a number becomes 0, which has no icon by kind and opens
        // nothing on a double click.
        tile->setProperty("Tag", ok ? k : 0);
        CurrentFavouriteName = tile->objectName();
        SetBorder(tile, false);
        auto *image = new QLabel(tile);
        image->setObjectName(QStringLiteral("Image_") + tile->objectName());
        image->setGeometry(1, 1, tile->width() - 2, tile->height() - 2);
        // The event filter opens the menu on the right press; this policy keeps the context-menu
        // event from being passed up to a parent as well.
        image->setContextMenuPolicy(Qt::PreventContextMenu);
        image->installEventFilter(this);
        image->show();
        // Looks up the current tile by name when the focus leaves, not the tile that loses it. The
        // press handler in eventFilter depends on this order.
        OnEventDo(tile, QEvent::FocusOut, [this] { SetBorder(Tile(CurrentFavouriteName), false); });
    }
    tile->setProperty("Caption", identifier);
    tile->setProperty("Target", target);
    if (QLabel *image = ImageOf(tile))
        image->setToolTip(description);
    // A picture file of the caller's own, when there is one; else by kind.
    QPixmap icon;
    // Only an absolute path to an existing file counts. The callers here pass the bare name
    // "kk.bmp", which fails the test and leads to the icon by kind.
    if (!iconFile.isEmpty() && QFileInfo(iconFile).isAbsolute() && QFileInfo(iconFile).isFile())
        icon.load(iconFile);
    // Also reached when the picture file did not load, since the pixmap then stays null.
    if (icon.isNull())
        icon = FavouriteIcon(tile->property("Tag").toInt(), target);
    tile->setProperty("Icon", icon);
    PaintFavourite(tile);
    UpdateRange();
    return tile;
}

// Redraws the whole picture from the tile's properties, so it must run after any of them changes.
void DeskFavourites::PaintFavourite(QFrame *tile)
{
    QLabel *image = ImageOf(tile);
    if (!image)
        return;
    const int w = image->width(), h = image->height();
    QPixmap pm(w, h);
    pm.fill(Qt::white);
    QPainter p(&pm);
    QFont f = p.font();
    f.setPointSize(7);
    p.setFont(f);
    const int th = p.fontMetrics().height();
    const QPixmap icon = tile->property("Icon").value<QPixmap>();
    if (!icon.isNull()) {
        const QSize s = icon.deviceIndependentSize().toSize();
        // Centred on the tile, then raised by half a text line to leave room for the caption. For
        // an 81 by 81 tile, a 32 pixel icon and a line height of 12, that is x = 40 - 16 = 24 and
        // y = 40 - 6 - 16 = 18.
        p.drawPixmap(tile->width() / 2 - s.width() / 2, tile->height() / 2 - th / 2 - s.height() / 2, icon);
    }
    p.setPen(Qt::black);
    const QString caption = p.fontMetrics().elidedText(tile->property("Caption").toString(), Qt::ElideRight, w - 2);
    // The caption starts five thirds of a line above the bottom: with a label 79 high and a line
    // of 12, from 59 to 71.
    p.drawText(QRect(0, h - 5 * th / 3, w, th), Qt::AlignHCenter | Qt::AlignTop, caption);
    p.end();
    image->setPixmap(pm);
}

// The rule names the tile because QLabel is a QFrame too: a plain QFrame rule would also draw a
// border round the label inside. A null tile is accepted, as callers pass whatever Tile() finds
// for a name.
void DeskFavourites::SetBorder(QFrame *tile, bool black)
{
    if (!tile)
        return;
    tile->setStyleSheet(QStringLiteral("QFrame#%1{background:white; border:1px solid %2;}")
                            .arg(tile->objectName(), black ? QStringLiteral("black") : kRestBorder.name()));
}

void DeskFavourites::ClearFavourites()
{
    FreeTiles(QStringLiteral("BORF5520"));
    CurrentFavouriteName.clear();
}

// Rebuilds the records from the widgets. A tile without its label is left out, since the
// description lives in the label's tooltip.
QStringList DeskFavourites::FavouriteRecords() const
{
    QStringList records;
    for (const QFrame *tile : Tiles()) {
        const QLabel *image = ImageOf(tile);
        if (!image)
            continue;
        FavouriteRecord f;
        f.name = tile->objectName();
        f.kind = tile->property("Tag").toInt();
        f.identifier = tile->property("Caption").toString();
        f.description = image->toolTip();
        f.target = tile->property("Target").toString();
        f.left = tile->x();
        f.top = tile->y();
        records.append(FavouriteRecordLine(f));
    }
    return records;
}

// Replaces the whole section with the tiles as they stand now; without Form_Datos nothing is
// written.
void DeskFavourites::SaveFavouritesSection()
{
    if (Form_Datos)
        Form_Datos->Memo_Temporal_Equipo.ReplaceRecords(TeamTags::LINKS, FavouriteRecords());
}

void DeskFavourites::ReadFavourites(const QStringList &records)
{
    // Stays set while the tiles are freed and made again, and returns to its former value however
    // the function is left.
    QScopedValueRollback rebuilding(m_rebuilding, true);
    ClearFavourites();
    QList<QFrame *> broughtIn;
    for (const QString &line : records) {
        // Caught for each record, so one bad line is logged and the rest still load.
        try {
            const FavouriteRecord f = ReadFavouriteRecord(line);
            const int left = FavouriteLeftInside(f.left, ScrollBox->width(), TileSize().width());
            const int top = TileTopInside(f.top);
            QFrame *tile = CreateFavouritePanel(nullptr, left, top, QString::number(f.kind), f.identifier,
                                                f.description, f.target, QStringLiteral("kk.bmp"));
            // Tiles whose stored place had to be changed are remembered, because the new place may
            // lie over another tile. They are settled only after every record has its tile.
            if (tile && (left != f.left || top != f.top))
                broughtIn.append(tile);
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Exception: DFAV3325 ") + QString::fromLocal8Bit(e.what()));
        }
    }
    SettleBroughtIn(broughtIn, NewTilePlace());
}

// ---------------------------------------------------------------- handlers

void DeskFavourites::Btn_AddFavoritoClick()
{
    // Dialog modes use the same numbers as the kinds, so a new favourite starts as kind 5. The
    // first argument is 0 for a new one and 1 for an edit.
    OpenFavouriteDialog(5, [](TFormSujetos *dialog) { dialog->PrepareFavourite(0, QString(), QString(), QString()); });
}

void DeskFavourites::Modificar1Click()
{
    QFrame *tile = Tile(CurrentFavouriteName);
    if (!tile)
        return;
    SetBorder(tile, false);
    const int kind = tile->property("Tag").toInt();
    const QString identifier = tile->property("Caption").toString();
    const QString description = ImageOf(tile) ? ImageOf(tile)->toolTip() : QString();
    const QString target = tile->property("Target").toString();
    // The texts were copied out of the tile and are captured by value, so the dialog does not
    // depend on the tile. A kind below 5, such as the 0 of an unreadable record, opens in mode 5.
    OpenFavouriteDialog(kind >= 5 ? kind : 5, [=](TFormSujetos *dialog) {
        dialog->PrepareFavourite(1, identifier, description, target);
    });
}

void DeskFavourites::Eliminarfavorito1Click()
{
    // The name is dropped only when the tile was really deleted; otherwise it stays the current
    // one.
    if (DeleteTile(CurrentFavouriteName))
        CurrentFavouriteName.clear();
}

void DeskFavourites::Panel_InternetExit()
{
    PanelExit();
}

void DeskFavourites::Image_Favorito00000DblClick(QFrame *tile)
{
    const int kind = tile->property("Tag").toInt();
    const QString target = tile->property("Target").toString();
    // Whatever keeps it from opening is said: an empty address, a document
    // no longer there, nothing on the desktop that opens it.
    if (kind == 5)
        OpenAndTell(TypedWebAddressUrl(target));
    else if (kind == 6)
        OpenAndTell(target.trimmed().isEmpty() ? QUrl() : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
}

void DeskFavourites::DragEnded(QFrame *tile)
{
    SetBorder(tile, false);
}

bool DeskFavourites::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *w = watched->isWidgetType() ? static_cast<QWidget *>(watched) : nullptr;
    QFrame *tile = w ? qobject_cast<QFrame *>(w->parentWidget()) : nullptr;
    // Only the label of a tile in this box is handled here; everything else goes to the base
    // class.
    if (!tile || !Tile(tile->objectName()) || w != ImageOf(tile))
        return DeskTileBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The old border is removed by hand, because once the name changes the old tile's FocusOut
        // handler no longer finds that tile.
        if (QFrame *previous = Tile(CurrentFavouriteName))
            SetBorder(previous, false);
        CurrentFavouriteName = tile->objectName();
        tile->raise();
        if (tile->isVisible())
            tile->setFocus();
        // Must follow setFocus: moving the focus runs the old tile's FocusOut handler, which
        // clears the border of the current tile, by now this one.
        SetBorder(tile, true);
        if (mouse->button() == Qt::LeftButton) {
            BeginDrag(tile, mouse->globalPosition());
        } else if (mouse->button() == Qt::RightButton) {
            PopupMenu4->popup(mouse->globalPosition().toPoint());
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Unlike the press and the double click, the release goes on to DeskTileBox.
        CurrentFavouriteName = tile->objectName();
        return DeskTileBox::eventFilter(watched, event);
    case QEvent::MouseButtonDblClick:
        Image_Favorito00000DblClick(tile);
        return true;
    default:
        break;
    }
    return DeskTileBox::eventFilter(watched, event);
}

// Edits the current favourite when asked to and its tile still exists; in every other case a new
// tile is added.
void TForm2::PutFavourite(bool editCurrent, int kind, const QString &caption, const QString &description,
                          const QString &target)
{
    if (!Desk_Favoritos)
        return;
    DeskFavourites *desk = Desk_Favoritos;
    QFrame *edited = editCurrent ? desk->Tile(desk->CurrentFavouriteName) : nullptr;
    try {
        // A new tile takes a free place of the box, never over another one.
        const QPoint at = edited ? QPoint(10, 10) : desk->FreePlaceInView(desk->NewTilePlace());
        QFrame *tile = desk->CreateFavouritePanel(edited, at.x(), at.y(), QString::number(kind), caption, description,
                                                  target, QStringLiteral("kk.bmp"));
        if (!edited && tile)
            desk->ScrollBox->ensureWidgetVisible(tile);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: DIBU7627 ") + QString::fromLocal8Bit(e.what()));
    }
    // Reached after a logged failure too, so the sections are saved either way.
    SaveDeskSections();
}
