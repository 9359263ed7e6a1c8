// The desk's notes: coloured tiles with a date header and a text, added,
// dragged, recoloured, deleted and kept under "#NOTAS#".
#include "shell/DeskTiles.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "formats/Formats.h"
#include "formats/StandInDate.h"
#include "platform/ClickLabel.h"
#include "platform/SystemHelpers.h"
#include "shell/Calend.h"
#include "teams/DeskRecords.h"
#include "teams/TeamSeasonText.h"
#include "teams/Unit_DATOS.h"
#include "widgets/MemoFields.h"
#include "widgets/TextFilters.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QToolButton>

#include <stdexcept>

namespace {
// Keeps a box of coloured tiles, each with a painted date header and a plain-text memo below it.
// The colour lives in the tile's Colour property, the date in its tooltip and the text in its
// memo; NoteRecords gathers them for saving and ReadNotes builds tiles from stored records.
// CreateNotePanel both makes tiles and repaints existing ones. One event filter watches label and
// memo: the header drags the note, typing in the memo renews its date. CurrentNoteName and
// CurrentNoteMemo are set separately and need not mean the same note.
const QSize kNoteSize(141, 104);
const QString kPrefix = QStringLiteral("Nota_");

QLabel *ImageOf(const QFrame *tile)
{
    return tile->findChild<QLabel *>(QStringLiteral("Image_") + tile->objectName(), Qt::FindDirectChildrenOnly);
}

// Null when the tile has no memo under its expected name, "Memo_" plus the tile's name.
QPlainTextEdit *MemoOf(const QFrame *tile)
{
    return tile->findChild<QPlainTextEdit *>(QStringLiteral("Memo_") + tile->objectName(),
                                             Qt::FindDirectChildrenOnly);
}

// Characters a note may not hold: they would break its record.
bool IsNoteCharacter(QChar c)
{
    return c != u';' && c != u'&' && c != u'#' && c != u'$';
}

// The font colour is not part of a note's record, so loaded and recoloured notes work it out again
// from the background.
QColor FontColourOn(const QColor &colour)
{
    return IsLightColor(colour) ? Qt::black : Qt::white;
}

// The memo needs a sheet of its own, because the tile's rule is bound to the tile's name and does
// not reach its children.
void StyleMemo(QPlainTextEdit *memo, const QColor &colour, const QColor &font)
{
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit{background:%1; color:%2; border:none;}")
                            .arg(colour.name(), font.name()));
}
} // namespace

DeskNotes::DeskNotes(TForm2 *main)
    : DeskTileBox(main, main->Panel_Notas, kPrefix, kNoteSize)
{
    Title->setText(LangText[2040]);
    AddButton->setToolTip(LangText[2041]);
    PopupMenu1 = new QMenu(main);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Color1 = PopupMenu1->addAction(LangText[740] + QStringLiteral("..."));
    Color1->setObjectName(QStringLiteral("Color1"));
    PopupMenu1->addSeparator();
    EliminarNota1 = PopupMenu1->addAction(QStringLiteral("Eliminar Nota"));
    EliminarNota1->setObjectName(QStringLiteral("EliminarNota1"));
    connect(AddButton, &QToolButton::clicked, this, &DeskNotes::Btn_AddNotaClick);
    // The cast is not checked at run time: it relies on DeskTileBox making Title a ClickLabel.
    connect(static_cast<ClickLabel *>(Title), &ClickLabel::clicked, this, &DeskNotes::Panel2_NotasClick);
    // The colour chooser is modal: it opens after the menu has closed.
    connect(Color1, &QAction::triggered, this, [this] { QMetaObject::invokeMethod(this, &DeskNotes::Color1Click, Qt::QueuedConnection); });
    connect(EliminarNota1, &QAction::triggered, this, &DeskNotes::EliminarNota1Click);
    OnFocusExit(Panel, [this](QWidget *) { Panel_NotasExit(); });
}

// With an existing tile only the colours and the date change; place and text are ignored, which is
// why callers then pass 0, 0 and an empty string. A new tile becomes the current note, and
// CurrentNoteMemo points to its memo on return.
QFrame *DeskNotes::CreateNotePanel(QFrame *tile, const QColor &colour, const QColor &fontColour, int left, int top,
                                   const QString &date, const QString &text)
{
    if (tile) {
        if (QPlainTextEdit *memo = MemoOf(tile))
            StyleMemo(memo, colour, fontColour);
        PaintNote(tile, colour, date);
        return tile;
    }
    tile = NewTile(left, top + ScrollPosition(), QStringLiteral("DIBU2727"));
    tile->setToolTip(date);
    CurrentNoteName = tile->objectName();
    auto *image = new QLabel(tile);
    image->setObjectName(QStringLiteral("Image_") + tile->objectName());
    image->setGeometry(1, 1, tile->width() - 2, tile->height() - 2);
    image->setContextMenuPolicy(Qt::PreventContextMenu);
    image->installEventFilter(this);
    // Made after the label, so it lies above it; the label fills the tile and would otherwise
    // cover the memo.
    auto *memo = new QPlainTextEdit(tile);
    memo->setObjectName(QStringLiteral("Memo_") + tile->objectName());
    memo->setFrameShape(QFrame::NoFrame);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = memo->font();
    font.setPointSize(8);
    memo->setFont(font);
    // The memo starts 10 pixels below a seventh of the label: for a tile 104 high the label is
    // 102, so 102 / 7 + 10 = 24. The memo is then 104 - 10 - 24 = 70 high and leaves 10 pixels of
    // the note free at the bottom.
    const int headerBottom = image->height() / 7 + 10;
    memo->setGeometry(5, headerBottom, tile->width() - 10, tile->height() - 10 - headerBottom);
    FilterTyping(memo, SeparatorsRefusedBy(IsNoteCharacter));
    // Filled before textChanged is connected, so a starting text does not ask for a save.
    if (!text.isEmpty())
        memo->setPlainText(text);
    memo->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(memo, &QPlainTextEdit::textChanged, this, &DeskNotes::SaveSoon);
    memo->installEventFilter(this);
    // Both are watched because the viewport gets the mouse presses and the memo itself the keys.
    memo->viewport()->installEventFilter(this);
    StyleMemo(memo, colour, fontColour);
    memo->show();
    image->show();
    CurrentNoteMemo = memo;
    PaintNote(tile, colour, date);
    UpdateRange();
    return tile;
}

// Stores the colour and the date on the tile as well as painting them; NoteRecords and TouchNote
// read them back from there, so a change to either should go through here.
void DeskNotes::PaintNote(QFrame *tile, const QColor &colour, const QString &date)
{
    tile->setProperty("Colour", colour);
    tile->setToolTip(date);
    tile->setStyleSheet(QStringLiteral("QFrame#%1{background:%2; border:1px solid white;}")
                            .arg(tile->objectName(), colour.name()));
    QLabel *image = ImageOf(tile);
    if (!image)
        return;
    const int w = image->width(), h = image->height();
    QPixmap pm(w, h);
    QPainter p(&pm);
    p.setPen(QPen(DarkenColor(colour, 45), 1));
    p.setBrush(colour);
    // Outline and fill together cover the whole pixmap, which starts with undefined contents and
    // is not cleared first.
    p.drawRect(0, 0, w - 1, h - 1);
    const QColor header = DarkenColor(colour, 12);
    p.setPen(header);
    p.setBrush(header);
    // The strip is about a seventh of the label's height, 14 of 102 pixels, and matches the part
    // where eventFilter accepts presses.
    p.drawRect(QRect(QPoint(1, 1), QPoint(w - 2, h / 7 - 1)));
    QFont f = p.font();
    f.setPointSize(7);
    p.setFont(f);
    // The date is a darker shade of a light note, or a lighter shade of a dark one.
    p.setPen(IsLightColor(colour) ? DarkenColor(colour, 45) : LightenColor(colour, 60));
    const int th = p.fontMetrics().height();
    // Centred on h / 14, the middle of the strip: with h = 102 and a line height of 12 the text
    // runs from 1 to 13.
    p.drawText(QRect(0, h / 14 - th / 2, w, th), Qt::AlignCenter, date);
    p.end();
    image->setPixmap(pm);
}

QColor DeskNotes::NoteColour(const QFrame *tile) const
{
    return tile->property("Colour").value<QColor>();
}

void DeskNotes::ClearNotes()
{
    FreeTiles(QStringLiteral("BORN8201"));
    CurrentNoteName.clear();
    // The memo goes with its tile, so a pointer kept here would lead to a freed widget.
    CurrentNoteMemo = nullptr;
}

QStringList DeskNotes::NoteRecords() const
{
    QStringList records;
    for (const QFrame *tile : Tiles()) {
        NoteRecord note;
        note.name = tile->objectName();
        note.colour = QColorToText(NoteColour(tile));
        note.left = tile->x();
        note.top = tile->y(); // the place in the scrolled area: the top plus the scroll position
        note.date = tile->toolTip();
        // A tile without a memo is still saved, with an empty text.
        if (const QPlainTextEdit *memo = MemoOf(tile))
            note.text = MemoToDollarText(memo);
        records.append(NoteRecordLine(note));
    }
    return records;
}

void DeskNotes::SaveNotesSection()
{
    if (Form_Datos)
        Form_Datos->Memo_Temporal_Equipo.ReplaceRecords(TeamTags::NOTAS, NoteRecords());
}

void DeskNotes::ReadNotes(const QStringList &records)
{
    // On while notes are freed and made, and put back on every way out, exceptions included.
    QScopedValueRollback rebuilding(m_rebuilding, true);
    ClearNotes();
    QList<QFrame *> broughtIn;
    for (const QString &line : records) {
        try {
            const NoteRecord note = ReadNoteRecord(line);
            const QColor colour = TextToQColor(note.colour);
            const int left = NoteLeftInside(note.left, Panel->width(), TileSize().width());
            const int top = TileTopInside(note.top);
            QFrame *tile = CreateNotePanel(nullptr, colour, FontColourOn(colour), left, top, note.date, QString());
            // Thrown to reach the catch below, so a tile that could not be made is logged and
            // skipped like an unreadable record.
            if (!tile)
                throw std::runtime_error("no tile");
            // Relies on CreateNotePanel having just set CurrentNoteMemo to this note's memo. The
            // memo is already connected to SaveSoon, so the change of text signals while
            // m_rebuilding is set.
            DollarTextToMemo(note.text, CurrentNoteMemo);
            // A note moved to fit may now cover another, so it is handed to SettleBroughtIn once
            // all notes exist.
            if (left != note.left || top != note.top)
                broughtIn.append(tile);
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Exception: DNOT8383 ") + QString::fromLocal8Bit(e.what()));
        }
    }
    SettleBroughtIn(broughtIn, NewTilePlace());
}

// The place where the search for a free spot starts, just under the title: a title 20 high gives
// (8, 28).
QPoint DeskNotes::NewTilePlace() const
{
    return {8, Title->height() + 8};
}

// ---------------------------------------------------------------- handlers

void DeskNotes::Btn_AddNotaClick()
{
    try {
        // A new note takes a free place of the box, never over another one.
        const QPoint at = FreePlaceInView(NewTilePlace());
        QFrame *tile = CreateNotePanel(nullptr, TextToQColor(u"$009FFFFF"), Qt::black, at.x(), at.y(),
                                       FormatDate(QDate::currentDate()), QString());
        if (tile)
            ScrollBox->ensureWidgetVisible(tile);
        SaveDeskSections();
        // What the user types next belongs in the new note.
        if (CurrentNoteMemo)
            CurrentNoteMemo->setFocus();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: DIBU2727 ") + QString::fromLocal8Bit(e.what()));
    }
}

// Gives a note today's date when its text is being typed in; colour, place and text stay as they
// are.
void DeskNotes::TouchNote(QFrame *tile)
{
    CurrentNoteName = tile->objectName();
    QDate date = ParseDate(tile->toolTip());
    if (!date.isValid())
        date = StandInDate();
    // Leaves early once the note has today's date, so further typing does not repaint the header
    // at each key.
    if (date == QDate::currentDate())
        return;
    const QColor colour = NoteColour(tile);
    CreateNotePanel(tile, colour, FontColourOn(colour), 0, 0, FormatDate(QDate::currentDate()), QString());
}

void DeskNotes::Color1Click()
{
    QFrame *tile = Tile(CurrentNoteName);
    if (!tile || !ColorDialog1())
        return;
    // Lets waiting events, such as repaints, run before the modal chooser takes over.
    QCoreApplication::processEvents();
    TrimWorkingSet();
    ColorDialog1()->Color = NoteColour(tile);
    // Cancelling leaves the note's colour and date untouched and saves nothing.
    if (!ColorDialog1()->Execute(m_main))
        return;
    ModalBoxScope modal;
    const QColor colour = ColorDialog1()->Color;
    // A new colour counts as a change to the note, so it gets today's date as well.
    CreateNotePanel(tile, colour, FontColourOn(colour), 0, 0, FormatDate(QDate::currentDate()), QString());
    SaveDeskSections();
}

void DeskNotes::EliminarNota1Click()
{
    QFrame *tile = Tile(CurrentNoteName);
    // A header press changes the current name but not the memo pointer, so the two may belong to
    // different notes; the pointer is dropped only if its memo sits in the tile to be deleted.
    // This has to be asked before DeleteTile, while both widgets can still be followed.
    if (tile && CurrentNoteMemo && CurrentNoteMemo->parentWidget() == tile)
        CurrentNoteMemo = nullptr;
    if (DeleteTile(CurrentNoteName))
        CurrentNoteName.clear();
}

void DeskNotes::Panel_NotasExit()
{
    PanelExit();
}

void DeskNotes::Panel2_NotasClick()
{
    SetScrollPosition(0);
}

// Events come from three widgets of a note: the label, the memo and the memo's viewport. The tile
// is found by climbing from whichever it was, and anything that leads to no tile of this box goes
// to the base class.
bool DeskNotes::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    QWidget *w = watched->isWidgetType() ? static_cast<QWidget *>(watched) : nullptr;
    // The memo's viewport takes its mouse presses.
    QPlainTextEdit *memo = w ? qobject_cast<QPlainTextEdit *>(w) : nullptr;
    if (!memo && w && w->parentWidget())
        memo = qobject_cast<QPlainTextEdit *>(w->parentWidget());
    QFrame *tile = memo ? qobject_cast<QFrame *>(memo->parentWidget())
                        : (w ? qobject_cast<QFrame *>(w->parentWidget()) : nullptr);
    if (!tile || !Tile(tile->objectName()))
        return DeskTileBox::eventFilter(watched, event);
    if (memo) {
        if (type == QEvent::MouseButtonPress) {
            // The menu is shared: its colour entry is hidden for a press in the text and shown
            // again for one on the header.
            Color1->setVisible(false);
            tile->raise();
            CurrentNoteName = tile->objectName();
            CurrentNoteMemo = memo;
            if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
                PopupMenu1->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
                // Swallowed, so the memo does not act on the right press too.
                return true;
            }
        } else if (type == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->text().isEmpty()) {
            // Keys without text, such as the arrows, leave the date alone. This runs before the
            // memo has handled the key.
            TouchNote(tile);
        }
        // Not consumed, so the memo still places its cursor and takes the typing.
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // With a tile 104 high the limit is 104 / 7 = 14: a press at 14 acts, one at 15 is
        // swallowed without selecting the note.
        if (mouse->position().y() > tile->height() / 7)
            return true; // only the header strip acts
        Color1->setVisible(true);
        CurrentNoteName = tile->objectName();
        tile->raise();
        // Takes the keyboard away from a memo being typed in.
        tile->setFocus();
        if (mouse->button() == Qt::LeftButton)
            BeginDrag(tile, mouse->globalPosition());
        else if (mouse->button() == Qt::RightButton)
            PopupMenu1->popup(mouse->globalPosition().toPoint());
        return true;
    }
    if (type == QEvent::MouseButtonRelease)
        CurrentNoteName = tile->objectName();
    return DeskTileBox::eventFilter(watched, event);
}
