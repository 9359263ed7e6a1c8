// The event register as a grid on the hidden data panel, and the
// photo-edit button of a photo event.
#include "analysis/LumoEventGrid.h"

#include "analysis/EventRegister.h"
#include "analysis/Unit_Lumo.h"
#include "analysis/Unit_LumoParts.h"
#include "app/LanguageTable.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/Glyphs.h"
#include "widgets/TextFilters.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include <functional>

using namespace LumoParts;

namespace {
// The event table seen through a view: every cell as text, written back into
// the table when the view edits it.
class EventGridModel : public QAbstractTableModel
{
public:
    // The table is held by reference and not owned, so it must outlive this model.
    EventGridModel(TextTable &table, QObject *parent) : QAbstractTableModel(parent), m_table(table) {}

    // The grid is flat, so a valid parent cell reports no rows or columns beneath it.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_table.RowCount(); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_table.ColCount();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The same text serves for display and as the editor's starting value; other roles get an
        // empty variant and keep the view's defaults.
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        // The table takes the column first while Qt counts by row first: the index at row 2,
        // column 5 reads Cell(5, 2).
        return m_table.Cell(index.column(), index.row());
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // When the table refuses the text, no change is signalled and the view keeps showing the
        // stored value.
        if (role != Qt::EditRole || !m_table.SetCell(index.column(), index.row(), value.toString()))
            return false;
        emit dataChanged(index, index);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const Qt::ItemFlags f = QAbstractTableModel::flags(index);
        return Editable ? f | Qt::ItemIsEditable : f;
    }
    // The table changes without telling: the view reads it afresh.
    void Reload()
    {
        // The empty reset pair makes attached views drop what they hold and ask again for counts
        // and cells. It also clears the view's selection.
        beginResetModel();
        endResetModel();
    }
    // Starts false and is switched on by HyperGrid_EventosDblClick; nothing here switches it back.
    bool Editable = false;

private:
    TextTable &m_table;
};

// The grid's key handler: true swallows the key. The window's key preview
// has seen it already.
class KeyDownFilter : public QObject
{
public:
    KeyDownFilter(std::function<bool(QKeyEvent *)> handler, QObject *parent)
        : QObject(parent), m_handler(std::move(handler))
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The type test comes first, so the handler runs only for key presses and the cast is
        // valid.
        return event->type() == QEvent::KeyPress && m_handler(static_cast<QKeyEvent *>(event));
    }

private:
    std::function<bool(QKeyEvent *)> m_handler;
};
} // namespace

EventGridPanel::EventGridPanel(TForm_Lumo *window) : QObject(window), w(window)
{
    // Of() finds the panel by this name, so the two strings must stay equal.
    setObjectName(QStringLiteral("EventGridPanel"));
    PanelMostrarDATOS = MakePanel(w->Panel2Lumo, "PanelMostrarDATOS");
    PanelMostrarDATOS->hide();
    auto *model = new EventGridModel(w->HyperGrid_Eventos, PanelMostrarDATOS);
    HyperGrid_Eventos = Make<QTableView>(PanelMostrarDATOS, "HyperGrid_Eventos");
    HyperGrid_Eventos->setModel(model);
    HyperGrid_Eventos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FilterTyping(HyperGrid_Eventos);
    HyperGrid_Eventos->setSelectionBehavior(QAbstractItemView::SelectRows);
    HyperGrid_Eventos->setSelectionMode(QAbstractItemView::SingleSelection);
    HyperGrid_Eventos->verticalHeader()->setDefaultSectionSize(18);
    // Qt runs the filter installed last first, so this one sees a key ahead of filters put on the
    // grid earlier.
    HyperGrid_Eventos->installEventFilter(
        new KeyDownFilter([this](QKeyEvent *key) { return HyperGrid_EventosKeyDown(key); }, HyperGrid_Eventos));
    // The grid leaves a 4 pixel border free: a 300 x 200 panel gives it 292 x 192.
    OnEventDo(PanelMostrarDATOS, QEvent::Resize,
              [this] { HyperGrid_Eventos->setGeometry(PanelMostrarDATOS->rect().adjusted(4, 4, -4, -4)); });
    // Table changes made while the panel is hidden reach the view through this reload.
    OnEventDo(PanelMostrarDATOS, QEvent::Show, [model] { model->Reload(); });
    OnEventDo(PanelMostrarDATOS, QEvent::MouseButtonDblClick, [this] { PanelMostrarDATOSDblClick(); });
    connect(HyperGrid_Eventos, &QTableView::clicked, this,
            [this](const QModelIndex &index) { w->HyperGrid_EventosClick(index.row()); });
    connect(HyperGrid_Eventos, &QTableView::doubleClicked, this, [this] { HyperGrid_EventosDblClick(); });
    // The grid's cursor follows the register's current row.
    connect(&w->HyperGrid_Eventos, &TextTable::CurrentRowChanged, HyperGrid_Eventos, [this](int row) {
        if (PanelMostrarDATOS->isVisible())
            HyperGrid_Eventos->selectRow(row);
    });

    // A photo has no stretch to play or trim: the button covers the strip.
    BtnEditarFoto = MakeButton(w->PanelEventos, "BtnEditarFoto", QString(), LangText[1065]);
    BtnEditarFoto->setIcon(QIcon(Glyph(QStringLiteral("document-edit"), {22, 22}, QColor(0x40, 0x40, 0x40))));
    BtnEditarFoto->setIconSize({22, 22});
    BtnEditarFoto->setToolButtonStyle(Qt::ToolButtonIconOnly);
    BtnEditarFoto->hide();
    connect(BtnEditarFoto, &QToolButton::clicked, this, [] { ShowFeatureUnavailable(); });
}

EventGridPanel *EventGridPanel::Of(const TForm_Lumo *window)
{
    // Gives null for a null window, and also before the panel has been constructed as the window's
    // direct child.
    return window ? window->findChild<EventGridPanel *>(QStringLiteral("EventGridPanel"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void EventGridPanel::HyperGrid_EventosDblClick()
{
    // Editing needs both the model's item flag and the view's edit triggers, so both are opened
    // here. The cast relies on the constructor having set an EventGridModel.
    static_cast<EventGridModel *>(HyperGrid_Eventos->model())->Editable = true;
    HyperGrid_Eventos->setSelectionBehavior(QAbstractItemView::SelectItems);
    HyperGrid_Eventos->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                       | QAbstractItemView::AnyKeyPressed);
    // Tab now moves the focus out of the grid instead of stepping to the next cell.
    HyperGrid_Eventos->setTabKeyNavigation(false);
}

bool EventGridPanel::HyperGrid_EventosKeyDown(QKeyEvent *key)
{
    // In these areas Left and Right are kept from moving the grid's cursor. With WorkArea 4, Left
    // returns true and is swallowed, while Up returns false and reaches the grid.
    const bool playbackArea = w->WorkArea == 4 || w->WorkArea == 10 || w->WorkArea == 11;
    return playbackArea && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right);
}

void EventGridPanel::PanelMostrarDATOSDblClick()
{
    PanelMostrarDATOS->hide();
}

void EventGridPanel::ShowPhotoEditButton(bool show)
{
    if (!show) {
        BtnEditarFoto->hide();
        return;
    }
    // Geometry is taken afresh at each showing, since the strip may have moved; raising then puts
    // the button above its siblings.
    PlacePhotoEditButton();
    BtnEditarFoto->show();
    BtnEditarFoto->raise();
}

void EventGridPanel::PlacePhotoEditButton()
{
    QWidget *strip = w->PanelDuracion_J;
    QWidget *foot = w->PanelBotonesPlay_VideoPL;
    // Without a foot panel the strip's own lower edge is used. Positions are not mapped, so strip,
    // foot and button must share the same parent coordinates.
    const int bottom = (foot ? foot : strip)->geometry().bottom();
    const int left = strip->x();
    // The left margin is repeated on the right: a width of 400 with left 12 gives 376. QRect's
    // bottom is the last pixel inside, hence the + 1: a strip at y 10 and a foot ending at 69 give
    // height 60. Negative sizes become 0.
    BtnEditarFoto->setGeometry(left, strip->y(), qMax(0, w->PanelEventos->width() - 2 * left),
                               qMax(0, bottom - strip->y() + 1));
}
