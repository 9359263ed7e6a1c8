// The teams dialog's squad page (own team and rival pages): the squad tree in
// squad order and the selected player's values, each on a caption panel with
// its editor over it. Every edit goes straight into the player's row of
// HG_Jug_EquipoActual and marks the team modified; CommitShownRecord puts the
// squad as the tree shows it back into HG_Jug_FormSuj, which the accept
// writes, before the page shows anything else.
#include "teams/TeamSeasonText.h"
#include "teams/UnitSujetos.h"
#include "teams/UnitSujetosParts.h"

#include "formats/Colors.h"
#include "pictures/ProceduralIcons.h"
#include "platform/FileDialogs.h"
#include "platform/SafeNames.h"
#include "platform/SystemHelpers.h"
#include "setup/SetupRules.h"
#include "shell/MainWindowParts.h"
#include "platform/ClickLabel.h"
#include "widgets/SharedPictures.h"
#include "teams/RivalTeams.h"
#include "teams/SquadRules.h"
#include "teams/TeamLists.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "widgets/MemoFields.h"
#include "widgets/PictureControls.h"
#include "widgets/TextFilters.h"
#include "widgets/WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

using namespace SujetosParts;

namespace {
// The players' columns (the squad table's layout).
enum PlayerCol {
    // Column numbers of a player's row, shared by HG_Jug_FormSuj and HG_Jug_EquipoActual. Column
    // 11 has no name here; rows are copied whole between the tables, so its content travels along
    // untouched.
    Ref = 0, Name = 1, Number = 2, Nationality = 3, Photo = 4, FirstName = 5, Surname = 6, Birth = 7,
    Height = 8, Weight = 9, Position1 = 10, Position2 = 12, Team = 13, Notes = 14
};


// The squad entries' pictures: 153 at rest, 157 selected.
QIcon SquadIcon()
{
    // The icon takes the two pictures as they are at the time of the call. FillSquadTree therefore
    // redraws 153 and 157 in the team's colours before it makes its entries; an entry made earlier
    // would keep the old colours.
    QIcon icon;
    icon.addPixmap(Pictures().ImageList_Eventos.Get(153), QIcon::Normal);
    icon.addPixmap(Pictures().ImageList_Eventos.Get(157), QIcon::Selected);
    return icon;
}

// Makes an entry that carries its player's row number in ItemDataRole. That number, not the
// entry's place in the tree, links it to HG_Jug_EquipoActual, so entries can be moved about
// without touching the table.
QTreeWidgetItem *NewSquadEntry(const QString &text, int row)
{
    auto *item = new QTreeWidgetItem({text});
    item->setData(0, ItemDataRole, row);
    item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
    item->setData(0, ItemImageRole, 153);
    item->setData(0, ItemSelectedImageRole, 157);
    item->setIcon(0, SquadIcon());
    return item;
}

// A field that takes nothing (no player to edit) is greyed: it never looks
// as if it took typing.
void SetFieldLook(QWidget *w, const char *type, const QColor &fill, const QColor &frame)
{
    // The selector joins the widget's type and object name, so the rule reaches this one widget
    // and not its children. The widget needs its object name before the call. Each call replaces
    // the whole sheet, which is why the disabled look is stated again every time.
    w->setStyleSheet(QStringLiteral("%1#%2{background:%3; border:1px solid %4; padding-left:3px;}"
                                    "%1#%2:disabled{background:#ececec; border-color:#dcdcdc;}")
                         .arg(QLatin1String(type), w->objectName(), fill.name(), frame.name()));
}

// These predicates answer which characters a field accepts, so true means the character stays.
bool IsNotSemicolon(QChar c)
{
    return c != u';';
}

bool IsObservationsCharacter(QChar c)
{
    return !QStringLiteral(";&#$").contains(c);
}
} // namespace

// ---------------------------------------------------------------- building

void TFormSujetos::CreateSquadControls()
{
    // Builds the page once, hidden; Btn_Menu_Plantilla2Click lays it out, shows it and fills it.
    // The order inside matters: controls first, then the typing filters, then the handlers that
    // write to the player's row.
    PanelDatosSujeto = MakePanel(PanelDatosRegistro, "PanelDatosSujeto");
    PanelDatosSujeto->hide();
    QLabel *title = MakeTitle(PanelDatosSujeto, "", LangText[9029]);
    title->setObjectName(QStringLiteral("PanelDatosSujetoTitle"));
    Btn_MasPlantilla = MakeTitleButton(PanelDatosSujeto, "Btn_MasPlantilla", QStringLiteral("+"), true);
    Btn_MasPlantilla->setToolTip(LangText[9607]);
    Btn_MenosPlantilla = MakeTitleButton(PanelDatosSujeto, "Btn_MenosPlantilla", QStringLiteral("−"), true);
    Btn_MenosPlantilla->setToolTip(LangText[9608]);

    // The squad tree: in squad order, dragged into a new one.
    TreeView_Plantilla->setParent(PanelDatosSujeto);
    TreeView_Plantilla->setHeaderHidden(true);
    TreeView_Plantilla->setRootIsDecorated(false);
    TreeView_Plantilla->setDragEnabled(true);
    TreeView_Plantilla->setAcceptDrops(true);
    TreeView_Plantilla->setDropIndicatorShown(true);
    // Drops are carried out by SquadEvent, not by the view. With a copy as the action the view
    // does not delete the dragged entry afterwards, as it would after a move.
    TreeView_Plantilla->setDragDropMode(QAbstractItemView::DragDrop);
    TreeView_Plantilla->setDefaultDropAction(Qt::CopyAction);
    TreeView_Plantilla->setStyleSheet(QStringLiteral(
        "QTreeWidget#TreeView_Plantilla::item:selected{background:#208FFF; color:white;}"));
    // Drag and drop events of an item view arrive at its viewport, not at the tree itself, and
    // SquadEvent compares against that same object.
    TreeView_Plantilla->viewport()->installEventFilter(this);
    TreeView_Plantilla->show();

    // The order menu, on the squad tree, the competition tree and the
    // sporting name; it always orders the squad.
    PopupMenu_TreeViewEquipo = new QMenu(this);
    PopupMenu_TreeViewEquipo->setObjectName(QStringLiteral("PopupMenu_TreeViewEquipo"));
    AdelantarJugador1 = PopupMenu_TreeViewEquipo->addAction(LangText[2152]);
    AdelantarJugador1->setObjectName(QStringLiteral("AdelantarJugador1"));
    RetrasarJugador1 = PopupMenu_TreeViewEquipo->addAction(LangText[2153]);
    RetrasarJugador1->setObjectName(QStringLiteral("RetrasarJugador1"));
    connect(AdelantarJugador1, &QAction::triggered, this, &TFormSujetos::AdelantarJugador1Click);
    connect(RetrasarJugador1, &QAction::triggered, this, &TFormSujetos::RetrasarJugador1Click);

    // The photo and the nationality.
    MiniPanel_Actualizado = Make<QFrame>(PanelDatosSujeto, "MiniPanel_Actualizado");
    Panel_FotoJug = Make<QFrame>(MiniPanel_Actualizado, "Panel_FotoJug");
    SetFieldLook(Panel_FotoJug, "QFrame", Qt::white, QColor(0xC8, 0xC8, 0xC8));
    ImageFotoSujeto = Make<ClickLabel>(Panel_FotoJug, "ImageFotoSujeto");
    ImageFotoSujeto->setAlignment(Qt::AlignCenter);
    FitPictureToFrame(ImageFotoSujeto);
    ImageFotoSujeto->setCursor(Qt::PointingHandCursor);
    Panel_Nacionalidad = Make<ClickLabel>(MiniPanel_Actualizado, "Panel_Nacionalidad");
    // Leaves room for the flag: LayoutSquadPanel puts it at x 4 with a width of 20, so it ends at
    // 24 and the code starts 4 pixels further on.
    Panel_Nacionalidad->setIndent(28);
    Panel_Nacionalidad->setCursor(Qt::PointingHandCursor);
    SetFieldLook(Panel_Nacionalidad, "ClickLabel", Qt::white, QColor(0xC8, 0xC8, 0xC8));
    Image_IconoEquipo = Make<ClickLabel>(Panel_Nacionalidad, "Image_IconoEquipo");
    Image_IconoEquipo->setScaledContents(true);
    Image_IconoEquipo->setStyleSheet(QStringLiteral("ClickLabel{border:1px solid #c8c8c8;}"));

    // The values: a caption panel each, its editor over it.
    const auto caption = [this](const char *name, const QString &hint) {
        // The caption shows the value at rest and opens the editor when clicked. Both get the same
        // rectangle in LayoutSquadPanel, so whichever is visible and on top is the one seen.
        auto *panel = Make<ClickLabel>(PanelDatosSujeto, name);
        panel->setToolTip(hint);
        panel->setCursor(Qt::PointingHandCursor);
        SetFieldLook(panel, "ClickLabel", Qt::white, QColor(0xC8, 0xC8, 0xC8));
        return panel;
    };
    // A maxLength of 0 leaves the line edit's own default limit in place.
    const auto editor = [this](const char *name, const QString &placeholder, int maxLength) {
        auto *e = Make<QLineEdit>(PanelDatosSujeto, name);
        e->setPlaceholderText(placeholder);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    };
    Panel_Identificacion = caption("Panel_Identificacion", LangText[9540]);
    Edit_Jug_Seleccionado = editor("Edit_Jug_Seleccionado", LangText[9540], 25);
    QFont big = Panel_Identificacion->font();
    big.setBold(true);
    Panel_Identificacion->setFont(big);
    Edit_Jug_Seleccionado->setFont(big);
    Panel_Dorsal = caption("Panel_Dorsal", LangText[9547]);
    Panel_Dorsal->setAlignment(Qt::AlignCenter);
    Panel_Dorsal->setFont(big);
    EditDorsal = editor("EditDorsal", LangText[9547], 2);
    EditDorsal->setAlignment(Qt::AlignCenter);
    Panel_Nombre = caption("Panel_Nombre", LangText[9541]);
    EditNombre = editor("EditNombre", LangText[9541], 0);
    Panel_Apellidos = caption("Panel_Apellidos", LangText[9542]);
    EditApellidos = editor("EditApellidos", LangText[9542], 0);
    // No fixed hint here: ShowAgeHint sets the tooltip from the birth date each time a player is
    // shown or the date is typed.
    Panel_Nacimiento = caption("Panel_Nacimiento", QString());
    EditEdad = editor("EditEdad", LangText[9543], 10);
    Panel_Talla = caption("Panel_Talla", LangText[9550]);
    // Four characters hold a height such as "1,85"; the weight below gets five, enough for
    // "102,5". The handler further down cuts to the same limits through maxLength().
    EditAltura = editor("EditAltura", LangText[9550], 4);
    Panel_Peso = caption("Panel_Peso", LangText[9545]);
    EditPeso = editor("EditPeso", LangText[9545], 5);
    Panel_Demarcacion = caption("Panel_Demarcacion", LangText[9546]);
    FCB_Demarcacion = Make<QComboBox>(PanelDatosSujeto, "FCB_Demarcacion");
    FCB_Demarcacion2 = Make<QComboBox>(PanelDatosSujeto, "FCB_Demarcacion2");
    for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2}) {
        // Editable, so a position outside the list can be typed. NoInsert keeps Qt from adding the
        // text on Enter by itself; SquadEvent does that instead, sorted and in both lists.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->lineEdit()->setPlaceholderText(LangText[9546]);
        combo->installEventFilter(this);
    }
    MemoObservaciones = Make<QPlainTextEdit>(PanelDatosSujeto, "MemoObservaciones");
    MemoObservaciones->setPlaceholderText(LangText[9508]);
    MemoObservaciones->setTabChangesFocus(false);

    // What each field takes, typed or pasted: the squad record's separator
    // never reaches a value.
    FilterTyping(Edit_Jug_Seleccionado, TextRule(IsSportingNameCharacter, QStringLiteral(";#$")), 25);
    FilterTyping(EditDorsal, [](QChar c) { return c.isDigit(); }, 2);
    FilterTyping(EditNombre, SeparatorsRefusedBy(IsNotSemicolon));
    FilterTyping(EditApellidos, SeparatorsRefusedBy(IsNotSemicolon));
    FilterTyping(EditEdad, [](QChar c) { return c.isDigit() || c == u'/'; }, 10);
    for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2})
        FilterTyping(combo, SeparatorsRefusedBy(IsNotSemicolon));
    FilterTyping(MemoObservaciones, SeparatorsRefusedBy(IsObservationsCharacter));
    // Digits and "," (one "," is kept below).
    for (QLineEdit *e : {EditAltura, EditPeso})
        FilterTyping(e, [](QChar c) { return (c >= u'0' && c <= u'9') || c == u','; });
    // This handler is connected before the one that writes height and weight, so the row receives
    // the corrected text. setText does not emit textEdited, so the correction does not call the
    // handler again.
    for (QLineEdit *e : {EditAltura, EditPeso})
        connect(e, &QLineEdit::textEdited, this, [e] {
            const QString text = e->text(); // as the filter above left it
            // Digits and one "," as the decimal separator.
            const QString kept = KeepMeasureText(text).left(e->maxLength());
            if (kept != text) {
                // setText moves the cursor to the end, so its place is worked out first. With
                // "1,8," and the cursor at 4, one dropped character gives "1,8" and the cursor at
                // 3; qBound keeps it inside the shorter text.
                const int cursor = e->cursorPosition() - int(text.size() - kept.size());
                e->setText(kept);
                e->setCursorPosition(qBound(0, cursor, int(kept.size())));
            }
        });

    // Clicks.
    connect(Btn_MasPlantilla, &QToolButton::clicked, this, &TFormSujetos::Btn_MasPlantillaClick);
    connect(Btn_MenosPlantilla, &QToolButton::clicked, this, &TFormSujetos::Btn_MenosPlantillaClick);
    connect(Btn_Menu_Plantilla2, &QPushButton::clicked, this, &TFormSujetos::Btn_Menu_Plantilla2Click);
    // The signal also fires when code fills, moves or deletes entries. Those places set
    // ListsUpdating, which makes TreeView_PlantillaChange return at once.
    connect(TreeView_Plantilla, &QTreeWidget::currentItemChanged, this, &TFormSujetos::TreeView_PlantillaChange);
    // Selecting the item emits this signal once more, but by then the item is selected and the
    // handler stops there.
    connect(TreeView_Plantilla, &QTreeWidget::itemSelectionChanged, this, [this] {
        // A click beside the entries keeps the player shown marked.
        if (QTreeWidgetItem *item = TreeView_Plantilla->currentItem(); item && !item->isSelected())
            item->setSelected(true);
    });
    for (QWidget *w : {static_cast<QWidget *>(TreeView_Plantilla), static_cast<QWidget *>(TreeView_Competic),
                       static_cast<QWidget *>(Edit_Jug_Seleccionado)}) {
        // On the line edit this replaces its usual copy and paste menu. The menu's entries are
        // shown or greyed for the current player just before it pops up.
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint &at) {
            PopupMenu_TreeViewEquipoPopup();
            PopupMenu_TreeViewEquipo->popup(w->mapToGlobal(at));
        });
    }
    connect(ImageFotoSujeto, &ClickLabel::clicked, this, &TFormSujetos::ImageFotoSujetoClick);
    // The flag is part of its panel's click (one click, one toggle).
    Image_IconoEquipo->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(Panel_Nacionalidad, &ClickLabel::clicked, this, &TFormSujetos::Image_IconoEquipoClick);
    MiniPanel_Actualizado->installEventFilter(this);
    // Column -1 marks fields whose caption holds the full value, so the editor can open on the
    // caption's text. Height and weight name their column because their captions are trimmed: a
    // stored "1," shows as "1" and would lose its comma if it were reopened from the caption.
    const struct { ClickLabel *panel; QLineEdit *editor; int column; } opened[] = {
        {Panel_Identificacion, Edit_Jug_Seleccionado, -1}, {Panel_Dorsal, EditDorsal, -1},
        {Panel_Nombre, EditNombre, -1}, {Panel_Apellidos, EditApellidos, -1}, {Panel_Nacimiento, EditEdad, -1},
        {Panel_Talla, EditAltura, Height}, {Panel_Peso, EditPeso, Weight}};
    for (const auto &o : opened)
        connect(o.panel, &ClickLabel::clicked, this, [this, o] {
            if (SelectedPlayerRow() < 0)
                return;
            // Height and weight open on the stored text, commas and all.
            OpenPlayerEditor(o.editor, o.column < 0 ? o.panel->text()
                                                     : HG_Jug_EquipoActual.Cell(o.column, HG_Jug_EquipoActual.CurrentRow()));
        });
    connect(Panel_Demarcacion, &ClickLabel::clicked, this, [this] {
        const int row = SelectedPlayerRow();
        if (row < 0)
            return;
        BuildPositionLists();
        {
            // While m_showingPlayer is set, the fields' handlers take changes as display and not
            // as input, so opening the two lists does not write to the row or mark the team
            // modified.
            const QScopedValueRollback showing(m_showingPlayer, true);
            FCB_Demarcacion->setEditText(HG_Jug_EquipoActual.Cell(Position1, row));
            FCB_Demarcacion2->setEditText(HG_Jug_EquipoActual.Cell(Position2, row));
        }
        // The combos leave a gap of 4 pixels between them through which the caption's text would
        // show. LeavePositionCombo fills it again from the row.
        Panel_Demarcacion->clear();
        for (QComboBox *combo : {FCB_Demarcacion2, FCB_Demarcacion}) {
            combo->show();
            combo->raise();
        }
        FCB_Demarcacion->setFocus(Qt::MouseFocusReason);
        FCB_Demarcacion->lineEdit()->selectAll();
    });

    // Typing writes the player's row at once.
    // (The filters have already dropped what the field refuses: the fields'
    // own texts are written, never the edit as it came.)
    connect(Edit_Jug_Seleccionado, &QLineEdit::textEdited, this, [this] {
        // textEdited comes from the user's typing and not from setText, so these line edits need
        // no m_showingPlayer check when a player is shown.
        const int row = SelectedPlayerRow();
        if (row < 0)
            return;
        const QString text = Edit_Jug_Seleccionado->text();
        // The entry joins number and name, so a change to one has to fetch the other. Here the
        // number comes from the row and the name is the one just typed.
        TreeView_Plantilla->currentItem()->setText(0, SquadEntryText(HG_Jug_EquipoActual.Cell(Number, row), text));
        SetPlayerCell(Name, text);
    });
    connect(EditDorsal, &QLineEdit::textEdited, this, [this] {
        if (SelectedPlayerRow() < 0)
            return;
        const QString text = EditDorsal->text();
        // The name comes from its caption: by the time the number is being typed the name's editor
        // has been left, and SportingNameLeft has copied its text to the caption.
        TreeView_Plantilla->currentItem()->setText(0, SquadEntryText(text, Panel_Identificacion->text()));
        SetPlayerCell(Number, text);
    });
    // These fields do not appear in the squad tree, so their text goes to the row with no entry to
    // update. The birth date also refreshes the age hint on every keystroke.
    const struct { QLineEdit *editor; int column; } typed[] = {
        {EditNombre, FirstName}, {EditApellidos, Surname}, {EditEdad, Birth}, {EditAltura, Height}, {EditPeso, Weight}};
    for (const auto &t : typed)
        connect(t.editor, &QLineEdit::textEdited, this, [this, t] {
            if (SelectedPlayerRow() < 0)
                return;
            SetPlayerCell(t.column, t.editor->text());
            if (t.editor == EditEdad)
                ShowAgeHint(t.editor->text());
        });
    for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2}) {
        const int column = combo == FCB_Demarcacion ? Position1 : Position2;
        // One writer serves typing and choosing alike. If no player is selected, whatever came in
        // is wiped from both combos, under the flag so that the wiping is not taken for input.
        const auto write = [this, combo, column] {
            if (m_showingPlayer)
                return;
            if (SelectedPlayerRow() < 0) {
                const QScopedValueRollback showing(m_showingPlayer, true);
                for (QComboBox *c : {FCB_Demarcacion, FCB_Demarcacion2})
                    c->setEditText(QString());
                return;
            }
            SetPlayerCell(column, combo->currentText());
        };
        // Two signals are needed: textEdited of the inner line edit covers typing, activated
        // covers a pick from the list, which does not count as typing.
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, write);
        connect(combo, &QComboBox::activated, this, write);
    }
    connect(MemoObservaciones, &QPlainTextEdit::textChanged, this, [this] {
        // Unlike textEdited, textChanged of a plain text edit also fires when code sets the text.
        // Without this check, merely showing a player would write his notes back and mark the team
        // modified.
        if (m_showingPlayer)
            return;
        if (SelectedPlayerRow() < 0) {
            // No player: nothing to observe.
            const QScopedValueRollback showing(m_showingPlayer, true);
            MemoObservaciones->clear();
            return;
        }
        SetPlayerCell(Notes, MemoToDollarText(MemoObservaciones));
    });

    // Leaving a field.
    OnFocusExit(Edit_Jug_Seleccionado, [this](QWidget *) { SportingNameLeft(); });
    OnFocusExit(EditDorsal, [this](QWidget *) { LeavePlayerEditor(EditDorsal, Panel_Dorsal, EditDorsal->text()); });
    OnFocusExit(EditNombre, [this](QWidget *) { LeavePlayerEditor(EditNombre, Panel_Nombre, EditNombre->text()); });
    OnFocusExit(EditApellidos,
                [this](QWidget *) { LeavePlayerEditor(EditApellidos, Panel_Apellidos, EditApellidos->text()); });
    OnFocusExit(EditEdad, [this](QWidget *) { LeavePlayerEditor(EditEdad, Panel_Nacimiento, EditEdad->text()); });
    for (const auto &m : {std::pair{EditAltura, Panel_Talla}, std::pair{EditPeso, Panel_Peso}})
        OnFocusExit(m.first, [this, m](QWidget *) {
            // The caption loses a leading and a trailing ","; the row keeps what was typed.
            LeavePlayerEditor(m.first, m.second, TrimMeasureCommas(m.first->text()));
        });
    for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2}) {
        OnFocusEnter(combo, [this] {
            // The list is rebuilt on each entry because positions typed for other players may have
            // joined the squad since. Both combos get the darker frame together, as they act as
            // one field; LeavePositionCombo lightens both again.
            BuildPositionLists();
            for (QComboBox *c : {FCB_Demarcacion, FCB_Demarcacion2})
                SetFieldLook(c, "QComboBox", Qt::white, QColor(0x80, 0x80, 0x80));
        });
        OnFocusExit(combo, [this](QWidget *now) { LeavePositionCombo(now); });
    }
    OnFocusEnter(MemoObservaciones, [this] {
        // Without a player there is nothing to write notes about, so focus is handed to the tree.
        // The visibility test avoids sending it to a tree that cannot be seen.
        if (SelectedPlayerRow() < 0 && TreeView_Plantilla->isVisible()) {
            TreeView_Plantilla->setFocus();
            return;
        }
        SetFieldLook(MemoObservaciones, "QPlainTextEdit", Qt::white, QColor(0x80, 0x80, 0x80));
    });
    OnFocusExit(MemoObservaciones, [this](QWidget *) {
        SetFieldLook(MemoObservaciones, "QPlainTextEdit", Qt::white, QColor(0xC8, 0xC8, 0xC8));
    });
    SetFieldLook(MemoObservaciones, "QPlainTextEdit", Qt::white, QColor(0xC8, 0xC8, 0xC8));
    // Comes last because it touches nearly every control made above. With the tree still empty it
    // also leaves the fields disabled until a squad is filled in.
    ClearPlayerFields();
}

void TFormSujetos::LayoutSquadPanel()
{
    // Right of the rival list on the rival page; the whole data panel on the own-team page.
    const QRect area = PanelDatosRegistro->rect();
    // Mode 3 is the rival page, where the panel starts 11 pixels right of the rival list.
    // Otherwise it starts 10 from the edge; the width keeps 10 free on the right in both cases.
    const int left = Mode() == 3 ? Panel_TW_Competic->geometry().right() + 11 : 10;
    PanelDatosSujeto->setGeometry(left, 10, area.width() - left - 10, area.height() - 20);
    const int w = PanelDatosSujeto->width(), h = PanelDatosSujeto->height();
    // The title is looked up by the object name given in CreateSquadControls, as no member holds
    // it.
    if (auto *title = PanelDatosSujeto->findChild<QLabel *>(QStringLiteral("PanelDatosSujetoTitle")))
        title->setGeometry(0, 0, w, 20);
    Btn_MasPlantilla->setGeometry(w - 44, 1, 20, 18);
    Btn_MenosPlantilla->setGeometry(w - 22, 1, 20, 18);
    Btn_MasPlantilla->raise();
    Btn_MenosPlantilla->raise();
    // Two fifths of the panel, at most 180: a panel 400 wide gives the tree 160, one 600 wide
    // gives it 180.
    const int treeW = qMin(180, w * 2 / 5);
    TreeView_Plantilla->setGeometry(4, 24, treeW, h - 28);

    // x0 is the left edge and fw the width of everything beside the tree. For a panel 600 wide,
    // treeW is 180, x0 is 190 and fw is 404, which ends 6 pixels before the panel's edge.
    const int x0 = treeW + 10, fw = w - x0 - 6;
    MiniPanel_Actualizado->setGeometry(x0, 24, 76, 116);
    Panel_FotoJug->setGeometry(0, 0, 76, 92);
    ImageFotoSujeto->setGeometry(2, 2, 72, 88);
    Panel_Nacionalidad->setGeometry(0, 96, 76, 20);
    Image_IconoEquipo->setGeometry(4, 3, 20, 14);
    // The fields beside the photo start 82 further right, 6 past the photo's 76. With fw at 404
    // they are 322 wide.
    const int x1 = x0 + 82, w1 = fw - 82;
    // Caption and editor share one rectangle, so switching between them does not shift the page.
    const auto place = [](QWidget *caption, QWidget *editor, const QRect &at) {
        caption->setGeometry(at);
        editor->setGeometry(at);
    };
    // The number's box shows its whole hint ("Dorsal") while it is empty.
    const int dorsalW = qMax(32, QFontMetrics(EditDorsal->font()).horizontalAdvance(EditDorsal->placeholderText()) + 14);
    place(Panel_Identificacion, Edit_Jug_Seleccionado, QRect(x1, 24, w1 - dorsalW - 4, 26));
    place(Panel_Dorsal, EditDorsal, QRect(x1 + w1 - dorsalW, 24, dorsalW, 26));
    place(Panel_Nombre, EditNombre, QRect(x1, 56, w1, 22));
    place(Panel_Apellidos, EditApellidos, QRect(x1, 82, w1, 22));
    // Height and weight at least as wide as their hints (and their values).
    const QFontMetrics metrics(EditAltura->font());
    int hint = 0;
    for (const QString &text : {EditAltura->placeholderText(), EditPeso->placeholderText(), QStringLiteral("000,00")})
        hint = qMax(hint, metrics.horizontalAdvance(text) + 16);
    // Height and weight get a quarter each or more if their hints need it, and the birth date
    // takes what is left. With w1 at 322 and short hints, measure is 78 and birth 158: 158 + 4 +
    // 78 + 4 + 78 fills the 322 exactly.
    const int measure = qMax((w1 - 8) / 4, hint), birth = w1 - 2 * measure - 8;
    place(Panel_Nacimiento, EditEdad, QRect(x1, 108, birth, 22));
    place(Panel_Talla, EditAltura, QRect(x1 + birth + 4, 108, measure, 22));
    place(Panel_Peso, EditPeso, QRect(x1 + birth + measure + 8, 108, measure, 22));
    Panel_Demarcacion->setGeometry(x0, 146, fw, 24);
    FCB_Demarcacion->setGeometry(x0, 146, fw / 2 - 2, 24);
    // The width is taken as fw - fw / 2 so that an odd fw loses no pixel. For 405 the first combo
    // is 200 wide, the second starts at 204 and is 201 wide, ending at 405.
    FCB_Demarcacion2->setGeometry(x0 + fw / 2 + 2, 146, fw - fw / 2 - 2, 24);
    MemoObservaciones->setGeometry(x0, 176, fw, h - 180);
}

// ---------------------------------------------------------------- the team shown

QString TFormSujetos::ShownTeamName() const
{
    // Mode 2 is the own team, mode 3 the rival selected in the competition tree. An empty result
    // means no team is shown, and callers such as Btn_MasPlantillaClick stop on it.
    if (Mode() == 2)
        return TForm_Datos::CurrentPlace().ownTeam;
    const QTreeWidgetItem *rival = TreeView_Competic->currentItem();
    return Mode() == 3 && rival ? rival->text(0) : QString();
}

void TFormSujetos::MarkShownTeamModified()
{
    // The row the squad's write-back looks at.
    if (const int row = EditedTeamRow(); row >= 1)
        HG_Equipos.SetCurrentRow(row);
    MarkTeamModified();
}

QString TFormSujetos::PlayerPhotoFolder() const
{
    // The own team's photos lie in the season's folder itself, a rival's in a folder of its own
    // below the same place. An empty result means there is no valid season to look in; with no
    // rival selected the season's folder is returned.
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    if (!place.IsValid())
        return QString();
    const QString team = Mode() == 3 ? ShownTeamName() : QString();
    return team.isEmpty() ? place.Folder() : place.RivalFolder(team);
}

int TFormSujetos::SelectedPlayerRow() const
{
    // The check that most handlers start with: -1 means there is no player to edit. Player rows
    // start at 1, so an entry without a stored row, whose data reads as 0, is turned away as well,
    // as is a row past the table's end.
    const QTreeWidgetItem *item = TreeView_Plantilla->currentItem();
    if (!item || TreeView_Plantilla->topLevelItemCount() == 0)
        return -1;
    const int row = item->data(0, ItemDataRole).toInt();
    return row >= 1 && row < HG_Jug_EquipoActual.RowCount() ? row : -1;
}

void TFormSujetos::SetPlayerCell(int column, const QString &value)
{
    // The way typed and chosen values reach the table. The change stays in the working copy
    // HG_Jug_EquipoActual until CommitShownRecord takes it to HG_Jug_FormSuj. Without a selected
    // player nothing is written and the team is not marked.
    const int row = SelectedPlayerRow();
    if (row < 0)
        return;
    HG_Jug_EquipoActual.SetCell(column, row, value);
    MarkShownTeamModified();
}

// ---------------------------------------------------------------- the squad shown, committed

void TFormSujetos::CommitShownRecord()
{
    // Works on m_squadTeam, the team the working copy was filled for, and not on ShownTeamName:
    // the selected rival may already be another one by the time this runs, and the squad would
    // land under the wrong team.
    const int mode = Mode();
    if (m_squadTeam.isEmpty() || (mode != 2 && mode != 3))
        return;
    // The squad as the tree shows it, against what the table holds of it.
    QVector<int> order;
    QList<QStringList> shown, stored;
    for (int i = 0; i < TreeView_Plantilla->topLevelItemCount(); ++i) {
        const int row = TreeView_Plantilla->topLevelItem(i)->data(0, ItemDataRole).toInt();
        if (row < 1 || row >= HG_Jug_EquipoActual.RowCount())
            continue;
        // The rows are gathered in tree order, which is where a new order made by dragging or by
        // the menu is read. The first column is left out of the comparison because FillSquadTree
        // renumbers it in the working copy.
        order.append(row);
        shown.append(HG_Jug_EquipoActual.Row(row).mid(1));
    }
    // Players without a sporting name have no entry in the tree, so they are left out here too. If
    // they were counted, the two lists would differ on every call and the team would be marked
    // modified for nothing.
    for (int r = 0; r < HG_Jug_FormSuj.RowCount(); ++r)
        if (HG_Jug_FormSuj.Cell(Team, r) == m_squadTeam && !HG_Jug_FormSuj.Cell(Name, r).isEmpty())
            stored.append(HG_Jug_FormSuj.Row(r).mid(1));
    // The lists are compared place by place, so two swapped players count as a change just as an
    // edited value does. An untouched squad leaves the tables and the modified mark alone.
    if (shown == stored)
        return;
    CommitSquadOrder(HG_Jug_FormSuj, HG_Jug_EquipoActual, m_squadTeam, order);
    // The own team is row 1. A rival is searched from kFirstRivalRow on, so one with the same name
    // as the own team does not hit the own team's row. The test below covers a team that is not
    // found.
    const int teamRow = mode == 2 ? 1 : HG_Equipos.FindRow(TableStore::TeamName, m_squadTeam, kFirstRivalRow);
    if (teamRow >= 1) {
        HG_Equipos.SetCell(TableStore::TeamModified, teamRow, QStringLiteral("SI"));
        if (mode == 3)
            m_editedTeams.insert(m_squadTeam);
    }
}

void TFormSujetos::ForgetSquad()
{
    // Drops the working copy without committing it; a caller who wants the edits kept has to call
    // CommitShownRecord first. With m_squadTeam empty, a later commit returns at once instead of
    // comparing an empty tree with the team's stored players.
    m_squadTeam.clear();
    HG_Jug_EquipoActual.Clear(1);
    {
        const QScopedValueRollback updating(ListsUpdating, true);
        TreeView_Plantilla->clear();
    }
    // Runs after the tree is emptied, since it looks at the number of entries to decide whether
    // the fields are enabled.
    ClearPlayerFields();
}

// ---------------------------------------------------------------- opening and filling

void TFormSujetos::Btn_Menu_Plantilla2Click()
{
    const int mode = Mode();
    if (mode != 2 && mode != 3)
        return;
    // Tag 2 means the squad page is already the one open, so a second click does not refill it.
    if (Panel_Botones_FormSujetos->property("Tag").toInt() == 2)
        return;
    Panel_Botones_FormSujetos->setProperty("Tag", 2);
    for (QPushButton *twin : {Btn_Menu_Equipo2, Btn_Menu_Stat2, Btn_Menu_Video2})
        twin->hide();
    Btn_Menu_Plantilla2->show();
    // Centres the marker on the button's height: a button at y 100 that is 30 high and a marker 20
    // high give 100 + 15 - 10 = 105.
    Menu_Selecc->move(Menu_Selecc->x(),
                      Btn_Menu_Plantilla2->y() + Btn_Menu_Plantilla2->height() / 2 - Menu_Selecc->height() / 2);
    Menu_Selecc->show();
    Menu_Selecc->raise();
    if (mode == 3 && TreeView_Competic->topLevelItemCount() == 0) {
        ShowMessage(MsgIcon::Information, LangText[1204], LangText[1004]);
        return;
    }
    // ShownTeamName needs a selected rival, so the first one is shown if there is none yet. This
    // has to come before the tree is filled.
    if (mode == 3 && !TreeView_Competic->currentItem())
        ShowRival(TreeView_Competic->topLevelItem(0));
    LayoutSquadPanel();
    PanelDatosSujeto->raise();
    PanelDatosSujeto->show();
    FillSquadTree(ShownTeamName());
}

void TFormSujetos::FillSquadTree(const QString &team)
{
    BusyCursor busy;
    // The squad shown before is in the tables first, whoever asks for the refill.
    CommitShownRecord();
    // Changed only after the commit above, which still needs the name of the squad shown before.
    m_squadTeam = team;
    HG_Jug_EquipoActual.Clear(1);
    {
        // Keeps TreeView_PlantillaChange quiet while entries come and go. The method calls it once
        // itself at the end, when tree and table agree again.
        const QScopedValueRollback updating(ListsUpdating, true);
        TreeView_Plantilla->setUpdatesEnabled(false);
        TreeView_Plantilla->clear();
        if (const int row = EditedTeamRow(); row >= 1)
            HG_Equipos.SetCurrentRow(row);

        // The two player pictures: the selected one in the team's first colour.
        const QString colour = HG_Equipos.Cell(TableStore::TeamColor1, HG_Equipos.CurrentRow());
        const QColor main = colour.isEmpty() || colour == u"$00F7F7F7" ? QColor(0x00, 0x80, 0x00)
                                                                       : TextToQColor(colour, QColor(0x00, 0x80, 0x00));
        Pictures().ImageList_Eventos.Put(157, QPixmap::fromImage(DrawIcon16(30, QColor(0xC4, 0x8E, 0x11), main,
                                                                        QColor(0xED, 0xA8, 0x54))));
        Pictures().ImageList_Eventos.Put(153, QPixmap::fromImage(DrawIcon16(30, QColor(0xC9, 0xC9, 0xC9),
                                                                        QColor(0xEB, 0xEB, 0xEB),
                                                                        QColor(0xC9, 0xC9, 0xC9))));
        if (!team.isEmpty()) {
            for (int r = 0; r < HG_Jug_FormSuj.RowCount(); ++r) {
                if (HG_Jug_FormSuj.Cell(Team, r) != team)
                    continue;
                // The stored row is copied whole into the working copy, and its first column
                // becomes the row number there. If the team's first player sits in row 37 of
                // HG_Jug_FormSuj, he becomes row 1 here when the table was just cleared to its
                // heading.
                const int k = HG_Jug_EquipoActual.AppendRow();
                QStringList cells = HG_Jug_FormSuj.Row(r);
                cells[Ref] = QString::number(k);
                HG_Jug_EquipoActual.SetRow(k, cells);
                // A row without a sporting name is kept but never shown.
                if (!cells[Name].isEmpty())
                    TreeView_Plantilla->addTopLevelItem(NewSquadEntry(SquadEntryText(cells[Number], cells[Name]), k));
            }
        }
        if (TreeView_Plantilla->topLevelItemCount() > 0)
            TreeView_Plantilla->setCurrentItem(TreeView_Plantilla->topLevelItem(0));
        TreeView_Plantilla->setUpdatesEnabled(true);
    }
    // Called once for the case of an empty squad, where no player follows and the fields have to
    // end up blank and disabled. It must come after the tree is filled because it counts the
    // entries.
    ClearPlayerFields();
    if (TreeView_Plantilla->topLevelItemCount() > 0)
        TreeView_PlantillaChange();
    HG_Jug_EquipoActual.Tag = 0;
}

// ---------------------------------------------------------------- showing a player

void TFormSujetos::TreeView_PlantillaChange()
{
    if (ListsUpdating)
        return;
    // Clearing first matters because showing a player skips what he lacks: without it, a player
    // with no nationality would keep the flag and code of the one shown before.
    ClearPlayerFields();
    const int row = SelectedPlayerRow();
    if (row < 0)
        return;
    HG_Jug_EquipoActual.SetCurrentRow(row);
    HG_Jug_EquipoActualClick();
}

void TFormSujetos::HG_Jug_EquipoActualClick()
{
    // Fills the fields from the table's current row, so the caller has to set that row first. A
    // player without a sporting name is not shown and the fields stay as ClearPlayerFields left
    // them.
    const int row = HG_Jug_EquipoActual.CurrentRow();
    if (SelectedPlayerRow() < 0 || row < 1 || HG_Jug_EquipoActual.Cell(Name, row).isEmpty())
        return;
    const QScopedValueRollback showing(m_showingPlayer, true);
    const auto cell = [&](int column) { return HG_Jug_EquipoActual.Cell(column, row); };
    const struct { ClickLabel *caption; QLineEdit *editor; int column; } values[] = {
        {Panel_Identificacion, Edit_Jug_Seleccionado, Name}, {Panel_Dorsal, EditDorsal, Number},
        {Panel_Nombre, EditNombre, FirstName}, {Panel_Apellidos, EditApellidos, Surname},
        {Panel_Nacimiento, EditEdad, Birth}, {Panel_Talla, EditAltura, Height}, {Panel_Peso, EditPeso, Weight}};
    for (const auto &v : values) {
        const QString text = cell(v.column);
        // The caption gets the trimmed measure and the editor the stored text. The editor is
        // visible only if the caption is empty, so its placeholder tells what the field is for. A
        // stored "," alone leaves the caption empty, and the editor stays open with the comma in
        // it.
        v.caption->setText(v.column == Height || v.column == Weight ? TrimMeasureCommas(text) : text);
        v.editor->setText(text);
        v.editor->setVisible(v.caption->text().isEmpty());
        v.editor->raise();
    }
    ShowAgeHint(cell(Birth));

    // Nationality by its three-letter code.
    if (!cell(Nationality).isEmpty()) {
        // The country names come from the main window's country list. Without that window the list
        // stays empty; an index of 0 or less leaves code and hints blank.
        QStringList countries;
        if (MainWindow() && MainWindow()->ComboBox_BanderaPais)
            for (int i = 0; i < MainWindow()->ComboBox_BanderaPais->count(); ++i)
                countries << MainWindow()->ComboBox_BanderaPais->itemText(i);
        const int country = CountryIndexOf(countries, cell(Nationality));
        Image_IconoEquipo->setPixmap(Pictures().ImageList_Banderas.Get(country));
        Panel_Nacionalidad->setText(country > 0 ? CountryCodeOf(countries[country]).toUpper() : QString());
        Panel_Nacionalidad->setToolTip(country > 0 ? CountryNameOf(countries[country]) : QString());
        Image_IconoEquipo->setToolTip(Panel_Nacionalidad->toolTip());
    }

    // The photo from the team's photo folder, else the default picture.
    const QString photo = cell(Photo).isEmpty() ? QString() : FileInFolder(PlayerPhotoFolder(), cell(Photo));
    // The load itself is part of the test: a file that exists but cannot be read as a picture also
    // ends in the default picture.
    if (!photo.isEmpty() && QFileInfo(photo).isFile() && LoadImageFile(photo, ImageFotoSujeto)) {
        ImageFotoSujeto->setToolTip(QFileInfo(photo).fileName());
    } else {
        if (Form_Datos)
            ImageFotoSujeto->setPixmap(Form_Datos->ImageJugador_X_Defecto->pixmap());
        ImageFotoSujeto->setToolTip(LangText[9609]);
    }

    Panel_Demarcacion->setText(PlayerPositionsText(cell(Position1), cell(Position2)));
    FCB_Demarcacion->setEditText(cell(Position1));
    FCB_Demarcacion2->setEditText(cell(Position2));
    for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2}) {
        // With no position stored, both combos stay open to show their hints; with one or two, the
        // joined caption is shown instead.
        combo->setVisible(Panel_Demarcacion->text().isEmpty());
        combo->raise();
    }
    DollarTextToMemo(cell(Notes), MemoObservaciones);
}

void TFormSujetos::ClearPlayerFields()
{
    // Resets the fields in two ways. With entries in the tree, the editors are shown empty and
    // HG_Jug_EquipoActualClick then hides those that have a value. With none, the editors are
    // hidden and the controls disabled. The flag is needed because clearing the notes emits
    // textChanged.
    const QScopedValueRollback showing(m_showingPlayer, true);
    const bool none = TreeView_Plantilla->topLevelItemCount() == 0;
    for (QLineEdit *e : {Edit_Jug_Seleccionado, EditDorsal, EditNombre, EditApellidos, EditEdad, EditAltura, EditPeso}) {
        e->clear();
        e->setVisible(!none);
        e->raise();
    }
    for (ClickLabel *c : {Panel_Identificacion, Panel_Dorsal, Panel_Nombre, Panel_Apellidos, Panel_Nacimiento,
                          Panel_Talla, Panel_Peso, Panel_Demarcacion})
        c->clear();
    Image_IconoEquipo->setPixmap(Pictures().ImageList_Banderas.Get(0));
    Panel_Nacionalidad->clear();
    Panel_Nacionalidad->setToolTip(QString());
    Image_IconoEquipo->setToolTip(QString());
    if (Form_Datos)
        ImageFotoSujeto->setPixmap(Form_Datos->ImageJugador_X_Defecto->pixmap());
    ImageFotoSujeto->setToolTip(QString());
    ShowAgeHint(QString());
    for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2}) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        combo->setVisible(!none);
        combo->raise();
    }
    MemoObservaciones->clear();
    // Nothing to edit without a player.
    for (QWidget *w : std::initializer_list<QWidget *>{
             Panel_Identificacion, Panel_Dorsal, MiniPanel_Actualizado, Panel_Nombre, Panel_Apellidos,
             Panel_Nacimiento, Panel_Talla, Panel_Peso, Panel_Demarcacion, MemoObservaciones, Edit_Jug_Seleccionado,
             EditDorsal, EditNombre, EditApellidos, EditEdad, EditAltura, EditPeso, FCB_Demarcacion, FCB_Demarcacion2})
        w->setEnabled(!none);
    Btn_MenosPlantilla->setEnabled(!none);
}

void TFormSujetos::ShowAgeHint(const QString &birthDate)
{
    // The hint goes on editor and caption alike, since either can be the one under the mouse.
    const QString hint = AgeHint(birthDate, LangText[2023]);
    EditEdad->setToolTip(hint);
    Panel_Nacimiento->setToolTip(hint);
}

// ---------------------------------------------------------------- editors

void TFormSujetos::OpenPlayerEditor(QLineEdit *editor, const QString &text)
{
    // setText does not emit textEdited, so opening an editor does not write to the row. The text
    // is selected so that typing replaces it.
    editor->setText(text);
    editor->show();
    editor->raise();
    editor->setFocus(Qt::MouseFocusReason);
    editor->selectAll();
}

void TFormSujetos::LeavePlayerEditor(QLineEdit *editor, ClickLabel *caption, const QString &shown)
{
    // An empty value keeps the editor visible, with its placeholder. The test is on the shown
    // text, so a height of "," counts as empty although the row still holds it.
    caption->setText(shown);
    editor->setVisible(shown.isEmpty());
}

void TFormSujetos::SportingNameLeft()
{
    const QString text = Edit_Jug_Seleccionado->text();
    // The entries' shown text: a name with a shirt number never equals a bare one.
    int alike = 0;
    // The player's own entry is normally the first match, so the message needs a second one. With
    // two entries "Ana", the first raises alike to 1 and goes on, the second raises it to 2 and
    // warns. An empty name skips the loop.
    for (int i = 0; i < TreeView_Plantilla->topLevelItemCount() && !text.isEmpty(); ++i) {
        if (TreeView_Plantilla->topLevelItem(i)->text(0) != text || ++alike < 2)
            continue;
        ShowMessage(MsgIcon::Information,
                    LangText[9639].arg(Quoted(text)), LangText[9640]);
        if (Edit_Jug_Seleccionado->isVisible())
            Edit_Jug_Seleccionado->setFocus();
        break;
    }
    // The warning does not refuse the name: the row already has it and the caption takes it too.
    // If focus went back to the editor after the warning, the editor stays open on the name.
    Panel_Identificacion->setText(text);
    if (!text.isEmpty() && !Edit_Jug_Seleccionado->hasFocus())
        Edit_Jug_Seleccionado->hide();
}

void TFormSujetos::BuildPositionLists()
{
    if (SelectedPlayerRow() < 0)
        return;
    // Both tables go in, so a position typed a moment ago is offered before the squad is
    // committed.
    const QStringList positions = SquadPositions(HG_Jug_FormSuj, HG_Jug_EquipoActual);
    const QScopedValueRollback showing(m_showingPlayer, true);
    for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2})
        SetComboItemsKeepingText(combo, positions);
}

void TFormSujetos::LeavePositionCombo(QWidget *now)
{
    // Going from one combo to the other, or to a line edit inside one of them, is not leaving the
    // field. A null widget, as when focus goes nowhere, does count as leaving.
    for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2})
        if (now && (now == combo || combo->isAncestorOf(now)))
            return;
    const int row = SelectedPlayerRow();
    const QScopedValueRollback showing(m_showingPlayer, true);
    if (row < 0) {
        for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2})
            combo->setEditText(QString());
        return;
    }
    for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2})
        SetFieldLook(combo, "QComboBox", Qt::white, QColor(0xC8, 0xC8, 0xC8));
    // Read from the row and not from the combos, as the row is what will be kept. The combos are
    // hidden only if this gives some text; otherwise they stay as the empty field with its hint.
    Panel_Demarcacion->setText(
        PlayerPositionsText(HG_Jug_EquipoActual.Cell(Position1, row), HG_Jug_EquipoActual.Cell(Position2, row)));
    if (!Panel_Demarcacion->text().isEmpty()) {
        FCB_Demarcacion->hide();
        FCB_Demarcacion2->hide();
    }
}

bool TFormSujetos::SquadEvent(QObject *watched, QEvent *e)
{
    // True means the event is used up, false lets the widget handle it as usual. Mouse and paint
    // events of the tree therefore pass through, so that selecting entries and starting drags
    // still work.
    if (watched == TreeView_Plantilla->viewport()) {
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            // Only a tree's entries are taken.
            auto *drag = static_cast<QDragMoveEvent *>(e);
            if (qobject_cast<QTreeWidget *>(drag->source())) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        if (e->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(e);
            if (!qobject_cast<QTreeWidget *>(drop->source()))
                return true;
            // Beside the entries itemAt gives null, and the drop then changes nothing. What is
            // moved is the tree's current player, not anything read from the drag's data.
            TreeView_PlantillaDragDrop(TreeView_Plantilla->itemAt(drop->position().toPoint()));
            // A copy as far as the drag knows: the view removes nothing itself.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            return true;
        }
        return false;
    }
    if (e->type() == QEvent::MouseButtonRelease && watched == MiniPanel_Actualizado) {
        // Only a click on the panel itself: the photo's and the flag's own
        // clicks come up here too once they are done.
        if (!MiniPanel_Actualizado->childAt(static_cast<QMouseEvent *>(e)->position().toPoint()))
            Image_IconoEquipoClick();
        return true;
    }
    if (e->type() == QEvent::KeyPress && (watched == FCB_Demarcacion || watched == FCB_Demarcacion2)) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // A new position joins both lists.
        const QString text = FCB_Demarcacion->currentText();
        // The match is case-sensitive, so "Portero" and "portero" can both be in the list, while
        // the sort below ignores case and puts them together. The row was already written while
        // typing; Enter only extends the lists.
        if (!text.isEmpty() && FCB_Demarcacion->findText(text, Qt::MatchExactly) < 0) {
            const QScopedValueRollback showing(m_showingPlayer, true);
            QStringList items;
            for (int i = 0; i < FCB_Demarcacion->count(); ++i)
                items << FCB_Demarcacion->itemText(i);
            items << text;
            items.sort(Qt::CaseInsensitive);
            for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2})
                SetComboItemsKeepingText(combo, items);
        }
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- add, delete, order

void TFormSujetos::Btn_MasPlantillaClick()
{
    const QString team = ShownTeamName();
    if (team.isEmpty() || !PanelDatosSujeto->isVisible())
        return;
    QTreeWidgetItem *item = nullptr;
    {
        // Making the new entry current would otherwise load it through the tree's signal before
        // the row is ready. The calls after this block do it in order: clear, which also enables
        // the fields for a first player, then show, then mark, then open the name.
        const QScopedValueRollback updating(ListsUpdating, true);
        const int row = HG_Jug_EquipoActual.AppendRow();
        HG_Jug_EquipoActual.SetCurrentRow(row);
        HG_Jug_EquipoActual.SetCell(Ref, row, QString::number(row));
        // The row needs a provisional name: a row with an empty one is not shown by
        // HG_Jug_EquipoActualClick and gets no entry in FillSquadTree. The editor opens with this
        // name selected, ready to be typed over.
        HG_Jug_EquipoActual.SetCell(Name, row, LangText[2116]);
        HG_Jug_EquipoActual.SetCell(Team, row, team);
        item = NewSquadEntry(LangText[2116], row);
        TreeView_Plantilla->addTopLevelItem(item);
        TreeView_Plantilla->setCurrentItem(item);
    }
    ClearPlayerFields();
    HG_Jug_EquipoActualClick();
    MarkShownTeamModified();
    OpenPlayerEditor(Edit_Jug_Seleccionado, LangText[2116]);
}

void TFormSujetos::Btn_MenosPlantillaClick()
{
    QTreeWidgetItem *item = TreeView_Plantilla->currentItem();
    const int row = SelectedPlayerRow();
    if (item && row >= 0) {
        Edit_Jug_Seleccionado->setText(Panel_Identificacion->text());
        const QString name = HG_Jug_EquipoActual.Cell(Name, row);
        if (ShowMessage(MsgIcon::Information,
                        LangText[9641].arg(Quoted(name)), LangText[1002], QMessageBox::Ok | QMessageBox::Cancel)
            == QMessageBox::Ok) {
            const QString photo = HG_Jug_EquipoActual.Cell(Photo, row);
            {
                const QScopedValueRollback updating(ListsUpdating, true);
                // Only the entry goes. The row stays in HG_Jug_EquipoActual, so the row numbers
                // held by the other entries remain right, and CommitShownRecord leaves the player
                // out because it gathers rows from the tree.
                delete item;
            }
            // The photo goes with him only when no player that stays, nor the
            // team's crest, names the same file.
            QStringList stillNamed;
            for (int i = 0; i < TreeView_Plantilla->topLevelItemCount(); ++i)
                stillNamed << HG_Jug_EquipoActual.Cell(Photo, TreeView_Plantilla->topLevelItem(i)->data(0, ItemDataRole).toInt());
            // Counts the team's rows in HG_Jug_FormSuj in the order FillSquadTree copied them, so
            // the k-th one matches row k of the working copy. When row 3 is deleted, the team's
            // third stored row is skipped, as it is his own; the others still protect their
            // photos.
            int k = 0;
            for (int r = 1; r < HG_Jug_EquipoActual.RowCount(); ++r)
                if (HG_Jug_EquipoActual.Cell(Name, r).isEmpty())
                    stillNamed << HG_Jug_EquipoActual.Cell(Photo, r); // rows without an entry stay
            for (int r = 0; r < HG_Jug_FormSuj.RowCount(); ++r)
                if (HG_Jug_FormSuj.Cell(Team, r) == m_squadTeam && ++k != row)
                    stillNamed << HG_Jug_FormSuj.Cell(Photo, r); // as the data files still hold them
            const int teamRow = EditedTeamRow();
            const QString crest = teamRow >= 1 ? HG_Equipos.Cell(TableStore::TeamCrest, teamRow) : QString();
            const QString file = photo.isEmpty() ? QString() : FileInFolder(PlayerPhotoFolder(), photo);
            if (!file.isEmpty() && QFileInfo(file).isFile() && PhotoMayBeDeleted(photo, stillNamed, crest)) {
                QFile gone(file);
                // A file that cannot be deleted is logged, and the player leaves the squad all the
                // same.
                if (!gone.remove())
                    WriteLog(QStringLiteral("Exception: BORP0393 ") + file + QStringLiteral(": ") + gone.errorString());
            }
            ClearPlayerFields();
            MarkShownTeamModified();
            if (TreeView_Plantilla->topLevelItemCount() > 0) {
                if (!TreeView_Plantilla->currentItem())
                    TreeView_Plantilla->setCurrentItem(TreeView_Plantilla->topLevelItem(0));
                // The entry was deleted with the signal muted, so the player who is now current
                // has to be shown by hand.
                TreeView_PlantillaChange();
            }
        }
    }
    if (TreeView_Plantilla->isVisible())
        TreeView_Plantilla->setFocus();
}

void TFormSujetos::PopupMenu_TreeViewEquipoPopup()
{
    // Without a player the two actions are hidden; with one they are greyed at the ends. For the
    // first of three entries, moving up is disabled and moving down enabled.
    const int count = TreeView_Plantilla->topLevelItemCount();
    QTreeWidgetItem *item = TreeView_Plantilla->currentItem();
    const bool shown = count > 0 && item;
    AdelantarJugador1->setVisible(shown);
    RetrasarJugador1->setVisible(shown);
    if (!shown)
        return;
    const int at = TreeView_Plantilla->indexOfTopLevelItem(item);
    AdelantarJugador1->setEnabled(count > 1 && at > 0);
    RetrasarJugador1->setEnabled(count > 1 && at < count - 1);
}

void TFormSujetos::MoveSquadEntry(int from, int to)
{
    // Here "to" is the place the entry ends up in, counted after it has been taken out. With A B C
    // D, moving 0 to 2 leaves B C D and inserts A at 2, giving B C A D.
    const int count = TreeView_Plantilla->topLevelItemCount();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    {
        const QScopedValueRollback updating(ListsUpdating, true);
        QTreeWidgetItem *item = TreeView_Plantilla->takeTopLevelItem(from);
        TreeView_Plantilla->insertTopLevelItem(to, item);
        // Taking an entry out makes the tree choose another current one, so the moved player is
        // made current again. The signal is muted throughout, so the fields keep showing him. The
        // table's rows do not move; CommitShownRecord reads the new order from the tree.
        TreeView_Plantilla->setCurrentItem(item);
    }
    // The order shown is the order kept, by the menu as by a drag.
    MarkShownTeamModified();
}

void TFormSujetos::AdelantarJugador1Click()
{
    // Without a current entry the index is -1, and the test below fails just as it does for the
    // first entry.
    const int at = TreeView_Plantilla->indexOfTopLevelItem(TreeView_Plantilla->currentItem());
    if (at >= 1)
        MoveSquadEntry(at, at - 1);
}

void TFormSujetos::RetrasarJugador1Click()
{
    // With one entry or more after it, the selected player goes down one place.
    const int at = TreeView_Plantilla->indexOfTopLevelItem(TreeView_Plantilla->currentItem());
    if (at >= 0 && at + 1 < TreeView_Plantilla->topLevelItemCount())
        MoveSquadEntry(at, at + 1);
}

void TFormSujetos::TreeView_PlantillaDragDrop(QTreeWidgetItem *target)
{
    const int count = TreeView_Plantilla->topLevelItemCount();
    QTreeWidgetItem *selected = TreeView_Plantilla->currentItem();
    if (!target || !selected || count < 2)
        return;
    // Onto the last entry: to the end; above the selected one: before the
    // target; below it: after the target. The player takes the target's place.
    MoveSquadEntry(TreeView_Plantilla->indexOfTopLevelItem(selected), TreeView_Plantilla->indexOfTopLevelItem(target));
}

// ---------------------------------------------------------------- nationality and photo

void TFormSujetos::Image_IconoEquipoClick()
{
    if (SelectedPlayerRow() < 0)
        return;
    // The same click opens and closes the chooser.
    if (Panel_ElegirIconoEquipo->isVisible()) {
        Panel_ElegirIconoEquipo->hide();
        return;
    }
    BuildFlagTree();
    // The player's country preselected, the empty node without one.
    const QString code = Panel_Nacionalidad->text();
    // Node 0 is the empty one, so the search for a country starts at 1. The code shown is compared
    // with the start of each node's text; if none fits, no node is preselected here.
    QTreeWidgetItem *pick = code.isEmpty() ? TreeView_Banderas->topLevelItem(0) : nullptr;
    for (int i = 1; !pick && i < TreeView_Banderas->topLevelItemCount(); ++i)
        if (TreeView_Banderas->topLevelItem(i)->text(0).startsWith(code, Qt::CaseInsensitive))
            pick = TreeView_Banderas->topLevelItem(i);
    if (pick)
        TreeView_Banderas->setCurrentItem(pick);
    Panel_ElegirIconoEquipo->setProperty("Tag", 2);
    // At the player's flag (the team's country chooser sits under the team's
    // flag, which the squad panel covers).
    const QRect flag(Image_IconoEquipo->mapTo(this, QPoint(0, 0)), Image_IconoEquipo->size());
    ShowFlagList(flag, flag.x() - TreeView_Banderas->x());
}

void TFormSujetos::ChooseNationality(QTreeWidgetItem *node)
{
    if (!node || SelectedPlayerRow() < 0)
        return;
    Image_IconoEquipo->clear();
    const QString text = node->text(0);
    if (text.isEmpty()) {
        // No country shown; the record keeps its value and the chooser stays.
        Image_IconoEquipo->setPixmap(Pictures().ImageList_Banderas.Get(0));
        Panel_Nacionalidad->clear();
        Panel_Nacionalidad->setToolTip(QString());
        Image_IconoEquipo->setToolTip(QString());
        return;
    }
    Image_IconoEquipo->setPixmap(Pictures().ImageList_Banderas.Get(node->data(0, ItemDataRole).toInt()));
    // The node's whole text is stored, and HG_Jug_EquipoActualClick finds the country from it
    // again. With a text laid out like "ESP - España", left(3) gives the code "ESP" and mid(6) the
    // name "España".
    SetPlayerCell(Nationality, text);
    Panel_Nacionalidad->setText(text.left(3).toUpper());
    Panel_Nacionalidad->setToolTip(text.mid(6));
    Image_IconoEquipo->setToolTip(text.mid(6));
    Panel_ElegirIconoEquipo->hide();
}

void TFormSujetos::ImageFotoSujetoClick()
{
    const int row = SelectedPlayerRow();
    if (row < 0 || !MainWindow())
        return;
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    const QString folder = PlayerPhotoFolder();
    if (!place.IsValid() || folder.isEmpty())
        return;
    FileDialog *dialog = OpenPictureDialogSuj();
    // The dialog object is kept between calls, so the last file name is cleared while its folder
    // is remembered. On the rival page the start folder is set again each time, to the rival's own
    // folder if it exists.
    dialog->FileName.clear();
    if (dialog->InitialDir.isEmpty())
        dialog->InitialDir = place.Folder();
    if (Mode() == 3)
        dialog->InitialDir = QFileInfo(folder).isDir() ? folder
                                                       : (QFileInfo(place.Folder()).isDir() ? place.Folder() : dialog->InitialDir);
    if (!dialog->Execute(this) || !QFileInfo(dialog->FileName).isFile())
        return;
    const QString picked = dialog->FileName;
    // A name another player's photo already has in the folder is not taken
    // over: the copy gets the first free "name_n" instead.
    const auto named = [this, row](const QString &name) {
        // Rows of players deleted since the squad was filled are still in this table, so their
        // photo names count as taken too.
        for (int r = 1; r < HG_Jug_EquipoActual.RowCount(); ++r)
            if (r != row && FileNamePart(HG_Jug_EquipoActual.Cell(Photo, r)).trimmed() == name)
                return true;
        // The stored squad is checked as well, because it can still name a photo that the working
        // copy has replaced. The player himself is recognised by sporting name here, as row
        // numbers differ between the two tables.
        for (int r = 0; r < HG_Jug_FormSuj.RowCount(); ++r)
            if (HG_Jug_FormSuj.Cell(Team, r) == m_squadTeam && FileNamePart(HG_Jug_FormSuj.Cell(Photo, r)).trimmed() == name
                && HG_Jug_FormSuj.Cell(Name, r) != HG_Jug_EquipoActual.Cell(Name, row))
                return true;
        return false;
    };
    const QString copy = TakePictureInto(picked, folder, ImageFotoSujeto, QStringLiteral("FOTS2333"),
                                         PhotoCopyName(picked, folder, named));
    // An empty result means no picture was taken over, and the player keeps the photo his row
    // names.
    if (copy.isEmpty())
        return;
    // The copy's name is stored, which can differ from the picked file's. It is stored without a
    // folder; HG_Jug_EquipoActualClick joins it to PlayerPhotoFolder when it shows the player.
    const QString name = QFileInfo(copy).fileName();
    ImageFotoSujeto->setToolTip(name);
    SetPlayerCell(Photo, name);
    dialog->InitialDir = QFileInfo(picked).absolutePath();
}
