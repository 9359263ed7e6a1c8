#pragma once
// The main window's desk tiles: the notes ("Tareas pendientes") on
// Panel_Notas and the favourites ("Favoritos") on Panel_Internet. Each panel
// has a title bar with an add button and a scroll box whose tiles the user
// drags with the mouse; the tiles are kept as the records of "#NOTAS#" and
// "#LINKS#" in the open team-season's text (see teams/DeskRecords.h).
#include "shell/MainWindowParts.h"

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QScrollArea;
class QTimer;
class QToolButton;
class QWidget;
class TForm2;
struct TeamSeasonSections;

// One panel of tiles: title bar, add button, scroll box (vertical bar only)
// with its scroll marker, and the tiles named prefix + five digits.
class DeskTileBox : public QObject
{
    Q_OBJECT
public:
    DeskTileBox(TForm2 *main, QFrame *panel, const QString &prefix, QSize tileSize);

    QFrame *Panel;
    QLabel *Title;
    QToolButton *AddButton;
    QScrollArea *ScrollBox;
    QWidget *Content;  // the scrolled area the tiles lie on
    QFrame *Marker;    // Panel_ForzarScroll_...: moved under a dragged tile

    QSize TileSize() const { return m_tileSize; }
    // Every tile in number order; a tile by its name (null when none).
    QList<QFrame *> Tiles() const;
    QFrame *Tile(const QString &name) const;
    int ScrollPosition() const;
    void SetScrollPosition(int y);
    // The furthest left a tile keeps when the box is resized or a drag ends.
    int MaxTileLeft() const;
    // The drag's end: left and top inside the box, the marker under the tile.
    void PutInside(QFrame *tile);
    // The scrolled area reaches every tile and the marker.
    void UpdateRange();
    // The first place from `from` (content coordinates), row by row in
    // steps of a tile and a gap, where a new tile covers no other (`moving`,
    // a tile looking for a new place, aside).
    QPoint FreePlace(QPoint from, const QFrame *moving = nullptr) const;
    // The same from a place in the box as scrolled now, given back that way:
    // where a new tile goes.
    QPoint FreePlaceInView(QPoint from) const;
    // Where the box looks for a new tile's place first (in the box as shown).
    virtual QPoint NewTilePlace() const { return {10, 10}; }
    // Panel_NotasResize / Panel_InternetResize; `code` marks a failure in the log.
    void PanelResize(const QString &code);
    // Forgets a save asked for by typing and not yet done (SaveDeskSections
    // does it).
    void ForgetPendingSave();

protected:
    // A new tile named with the first free number; tiles already at the
    // place (content coordinates) move 20 pixels right and down first.
    QFrame *NewTile(int left, int top, const QString &cascadeCode);
    // Tiles brought inside the box from a place it no longer reaches (read
    // from a wider box, or the box made narrower): each one that covers
    // another tile takes the first free place from `from` (content
    // coordinates) instead, as a new tile does, so that a narrower box never
    // piles them up.
    void SettleBroughtIn(const QList<QFrame *> &broughtIn, QPoint from);
    // Frees every tile; a failure is logged with `code` and stops the loop.
    void FreeTiles(const QString &code);
    // A tile deleted (no question), then the sections and the file saved;
    // false when there is no such tile.
    bool DeleteTile(const QString &name);
    // The focus left the panel: with a team-season open, sections and file saved.
    void PanelExit();
    // Starts a mouse drag of `tile` from a press at `global`.
    void BeginDrag(QFrame *tile, const QPointF &global);
    // The drag ended and the tile is inside again.
    virtual void DragEnded(QFrame *tile) { (void)tile; }
    // Typing in a tile: the desk is saved as soon as the typing pauses (or
    // earlier, by any way out of the desk), not at every key.
    void SaveSoon();
    bool eventFilter(QObject *watched, QEvent *event) override;

    TForm2 *m_main;
    // Tiles are being freed or read: the focus leaving them saves nothing.
    bool m_rebuilding = false;

private:
    QString m_prefix;
    QSize m_tileSize;
    QFrame *m_dragged = nullptr;
    QPointF m_grab; // where in the tile the drag took it
    QTimer *m_saveTimer;
};

// The notes.
class DeskNotes : public DeskTileBox
{
    Q_OBJECT
public:
    explicit DeskNotes(TForm2 *main);

    QString CurrentNoteName;                   // the tile the popup menu acts on
    QPlainTextEdit *CurrentNoteMemo = nullptr; // its memo
    QMenu *PopupMenu1;                         // "Color...", "Eliminar Nota"
    QAction *Color1, *EliminarNota1;

    // With a tile: repaints it in `colour` with its memo's text in
    // `fontColour` and `date` as its header. Without: a new tile at (left,
    // top) of the visible box. Returns the tile.
    QFrame *CreateNotePanel(QFrame *tile, const QColor &colour, const QColor &fontColour, int left, int top,
                            const QString &date, const QString &text);
    void ClearNotes();
    // The "#NOTAS#" records of every tile, in number order.
    QStringList NoteRecords() const;
    // The section of the open team-season's text rewritten from the tiles.
    void SaveNotesSection();
    // The tiles anew from the section's records (a failing one is logged
    // and skipped).
    void ReadNotes(const QStringList &records);

    void Btn_AddNotaClick();
    void Color1Click();
    void EliminarNota1Click();
    void Panel_NotasExit();
    void Panel2_NotasClick();
    // A tile's colour as its record writes it.
    QColor NoteColour(const QFrame *tile) const;
    QPoint NewTilePlace() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PaintNote(QFrame *tile, const QColor &colour, const QString &date);
    void TouchNote(QFrame *tile);
};

// The favourites.
class DeskFavourites : public DeskTileBox
{
    Q_OBJECT
public:
    explicit DeskFavourites(TForm2 *main);

    QString CurrentFavouriteName; // the tile the popup menu acts on
    QMenu *PopupMenu4;            // "Modificar...", "Eliminar favorito"
    QAction *Modificar1, *Eliminarfavorito1;

    // With a tile: caption, target and description changed. Without: a new
    // tile at (left, top) of the visible box. Kind 5 web address, 6 document
    // or program. Returns the tile.
    QFrame *CreateFavouritePanel(QFrame *tile, int left, int top, const QString &kind, const QString &identifier,
                                 const QString &description, const QString &target, const QString &iconFile);
    void ClearFavourites();
    QStringList FavouriteRecords() const;
    void SaveFavouritesSection();
    void ReadFavourites(const QStringList &records);

    void Btn_AddFavoritoClick();
    void Modificar1Click();
    void Eliminarfavorito1Click();
    void Panel_InternetExit();
    // Double click: the address in the browser, the document in its program.
    void Image_Favorito00000DblClick(QFrame *tile);
    // A favourite's picture: the web picture for kind 5, the file's own icon
    // for kind 6 (null picture otherwise).
    static QPixmap FavouriteIcon(int kind, const QString &target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void DragEnded(QFrame *tile) override;

private:
    void PaintFavourite(QFrame *tile);
    void SetBorder(QFrame *tile, bool black);
};

