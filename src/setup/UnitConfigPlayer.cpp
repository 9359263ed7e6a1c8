// The teams page's selected-player panel: the player's values on small
// panels, each opening its edit on a click; every key typed goes straight
// into the player's row of HG_Jug_EquiposConfig (no commit step, no undo).
// Also whole new players, the player's photo and nationality.
#include "setup/UnitConfig.h"
#include "setup/UnitConfigParts.h"
#include "setup/SetupRules.h"

#include "app/LanguageTable.h"
#include "platform/ClickLabel.h"
#include "platform/FileDialogs.h"
#include "platform/RichTree.h"
#include "platform/SafeNames.h"
#include "teams/TeamSeasonText.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "widgets/MemoFields.h"
#include "widgets/PictureControls.h"
#include "widgets/TextFilters.h"
#include "shell/MainWindowParts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QTreeWidget>

using namespace ConfigParts;

namespace {
// Shows the selected player of a team and writes edits straight into the current row of
// HG_Jug_EquiposConfig. A tree selection sets the current row, the panel is cleared and refilled
// from it, and clicking a value lays an edit box over its label. Typing goes through filters into
// the row and marks the team as modified; leaving a box copies its text back to the label. Two
// flags keep this loop apart: m_showingPlayer stops programmatic fills from being written back,
// and AddingPlayer stops a refill while a new row is being set up. A row whose Ref cell is empty
// counts as no player.
constexpr int kCaption = 20;

// The player's columns (the squad table's layout).
enum PlayerCol {
    // The numbers are column positions in the table, so they can't be renumbered freely. Column 11
    // is skipped: the second position sits in 12.
    Ref = 0, Name = 1, Number = 2, Nationality = 3, Photo = 4, FirstName = 5, Surname = 6, Birth = 7,
    Height = 8, Weight = 9, Position1 = 10, Position2 = 12, Team = 13, Notes = 14
};


// An empty value stays empty instead of becoming a bare unit, because callers test the label's
// text to decide whether to show it. "82" with " kg" gives "82 kg".
QString withUnit(const QString &value, const char *unit)
{
    return value.isEmpty() ? QString() : value + QLatin1String(unit);
}

// Text 2116 is the name NuevoJugador1Click gives a new player. A name that counts as a placeholder
// keeps its edit box open, as if nothing had been typed.
bool isPlaceholderName(const QString &name)
{
    return name.isEmpty() || name == LangText[2116] || name == LangText[2146];
}

// The selector names both the class and the object, so the border doesn't spread to child widgets.
// The type passed in must match the widget's class, and the widget needs its object name set
// beforehand.
void setBorder(QWidget *w, const char *type, const QColor &colour)
{
    w->setStyleSheet(QStringLiteral("%1#%2{background:white; border:1px solid %3;}")
                         .arg(QLatin1String(type), w->objectName(), colour.name()));
}

// QLineEdit::setText doesn't emit textEdited, so opening a box writes nothing into the row. The
// text is selected last, so the first key typed replaces it.
void openEdit(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    edit->show();
    edit->raise();
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
}

// The shirt number in the side's colour, its text readable on it.
void paintShirtNumber(QLabel *number, const QColor &colour)
{
    // Weighted brightness from 0 to 2040, with green counting most. Pure red gives 510 and gets
    // white text, pure green gives 1275 and gets black; among greys, 127 gives 1016 (white text)
    // and 128 gives 1024 (black text).
    const bool dark = 2 * colour.red() + 5 * colour.green() + colour.blue() <= 1023;
    number->setStyleSheet(QStringLiteral("ClickLabel#Panel_Dorsal{background:%1; color:%2; border:1px solid #c8c8c8;}")
                              .arg(colour.name(), dark ? QStringLiteral("white") : QStringLiteral("black")));
}

// Focus in a combo box can sit on its inner line edit, so descendants count as well as the widget
// itself. A null widget, meaning no widget received the focus, gives false.
bool inside(const QWidget *w, const QWidget *area)
{
    return w && (w == area || area->isAncestorOf(w));
}
} // namespace

// ---------------------------------------------------------------- building

void TFormConfig::BuildPlayerPanel()
{
    // It takes the observations' place, as the line-up views do.
    const QRect area = MemoObsEquipoA->geometry();
    // The geometry is copied once, at building time, so MemoObsEquipoA must already have its final
    // place when this runs.
    PanelJugSelecc = MakeFlatPanel(PanelConfig_Equipos, "PanelJugSelecc", Qt::white, QColor(0x5A, 0x5A, 0x5A));
    PanelJugSelecc->setGeometry(area);
    PanelJugSelecc->hide();
    const int width = area.width(), height = area.height();
    Panel2_JugSelecc = MakeCaption(PanelJugSelecc, "Panel2_JugSelecc", LangText[2169]);
    Panel2_JugSelecc->setGeometry(1, 1, width - 2, kCaption);
    Btn_EditJug = MakeNamed<QToolButton>(Panel2_JugSelecc, "Btn_EditJug");
    Btn_EditJug->setText(QStringLiteral("✎"));
    Btn_EditJug->setToolTip(LangText[9789]);
    Btn_EditJug->setAutoRaise(true);
    Btn_EditJug->setStyleSheet(QStringLiteral("QToolButton{color:white;} QToolButton:disabled{color:#8a8a8a;}"));
    Btn_EditJug->setGeometry(width - kCaption - 4, 0, kCaption, kCaption);

    PanelFoto_jug = MakeNamed<QFrame>(PanelJugSelecc, "PanelFoto_jug");
    PanelFoto_jug->setGeometry(6, 26, 76, 92);
    Image_Jug_Actual = MakeNamed<ClickLabel>(PanelFoto_jug, "Image_Jug_Actual");
    Image_Jug_Actual->setGeometry(2, 2, 72, 88);
    Image_Jug_Actual->setScaledContents(true);
    Image_Jug_Actual->setCursor(Qt::PointingHandCursor);
    Image_BanderaPaisJug = MakeNamed<ClickLabel>(PanelJugSelecc, "Image_BanderaPaisJug");
    Image_BanderaPaisJug->setGeometry(6, 124, 20, 13);
    Image_BanderaPaisJug->setScaledContents(true);
    Image_BanderaPaisJug->setCursor(Qt::PointingHandCursor);
    // Framed, so that a player without a country still shows where to click.
    Image_BanderaPaisJug->setStyleSheet(QStringLiteral("ClickLabel{border:1px solid #c8c8c8;}"));

    // The values right of the photo: number and sporting name; name and
    // surname; birth date, height and weight; positions.
    const int left = 90, span = width - 6 - left;
    // Makes a clickable label for one value. The edit boxes made by the next helper get the same
    // or an overlapping rectangle and start hidden, so a value switches between reading and
    // editing in one spot.
    const auto value = [this](const char *name, const QRect &at, const QString &hint) {
        auto *panel = MakeNamed<ClickLabel>(PanelJugSelecc, name);
        panel->setGeometry(at);
        panel->setToolTip(hint);
        panel->setCursor(Qt::PointingHandCursor);
        panel->setStyleSheet(QStringLiteral("ClickLabel#%1{background:white; border:1px solid #c8c8c8; padding-left:3px;}")
                                 .arg(QLatin1String(name)));
        return panel;
    };
    const auto edit = [this](const char *name, const QRect &at, const QString &placeholder) {
        auto *e = MakeNamed<QLineEdit>(PanelJugSelecc, name);
        e->setGeometry(at);
        e->setPlaceholderText(placeholder);
        e->hide();
        return e;
    };
    const QRect number(left, 26, 32, 28), sporting(left + 36, 26, span - 36, 28);
    Panel_Dorsal = value("Panel_Dorsal", number, LangText[9547]);
    Panel_Dorsal->setAlignment(Qt::AlignCenter);
    EditDorsal = edit("EditDorsal", number, QString());
    EditDorsal->setAlignment(Qt::AlignCenter);
    EditDorsal->setToolTip(LangText[9547]);
    Panel_NombreCortoJug = value("Panel_NombreCortoJug", sporting, LangText[9540]);
    EditNombreCortoJug = edit("EditNombreCortoJug", sporting, LangText[9540]);
    QFont big = Panel_NombreCortoJug->font();
    big.setPointSize(big.pointSize() + 2);
    big.setBold(true);
    // Label and box share one font, so the number and the sporting name don't change size when
    // editing starts.
    for (QWidget *w : {static_cast<QWidget *>(Panel_Dorsal), static_cast<QWidget *>(EditDorsal),
                       static_cast<QWidget *>(Panel_NombreCortoJug), static_cast<QWidget *>(EditNombreCortoJug)})
        w->setFont(big);
    const int half = span / 2;
    Panel_NombreApellidos = value("Panel_NombreApellidos", QRect(left, 58, span, 24), LangText[9541] + u' ' + LangText[9542]);
    EditNombre = edit("EditNombre", QRect(left, 58, half - 2, 24), LangText[9541]);
    EditApellidos = edit("EditApellidos", QRect(left + half, 58, span - half, 24), LangText[9542]);
    // Three columns with two 4-pixel gaps; the last takes the rounding remainder. A panel 300 wide
    // has a span of 204, so third is 65: the columns start at 90, 159 and 228, and the last is 66
    // wide, ending at 294.
    const int third = (span - 8) / 3;
    const QRect birth(left, 86, third, 24), tall(left + third + 4, 86, third, 24),
        weight(left + 2 * (third + 4), 86, span - 2 * (third + 4), 24);
    Panel_Nacimiento = value("Panel_Nacimiento", birth, QString());
    EditEdad = edit("EditEdad", birth, LangText[9543]);
    Panel_Talla = value("Panel_Talla", tall, LangText[9544]);
    EditAltura = edit("EditAltura", tall, LangText[9544]);
    Panel_Peso = value("Panel_Peso", weight, LangText[9545]);
    EditPeso = edit("EditPeso", weight, LangText[9545]);
    Panel_Demarcacion = value("Panel_Demarcacion", QRect(left, 114, span, 24), LangText[9546]);
    FCB_Demarcacion = MakeNamed<QComboBox>(PanelJugSelecc, "FCB_Demarcacion");
    FCB_Demarcacion2 = MakeNamed<QComboBox>(PanelJugSelecc, "FCB_Demarcacion2");
    for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2}) {
        combo->setEditable(true);
        // Without NoInsert, Enter would add the typed text to one combo box alone. The key handler
        // in PlayerEditConnections adds it to both lists instead.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->lineEdit()->setPlaceholderText(LangText[9546]);
        combo->hide();
    }
    FCB_Demarcacion->setGeometry(left, 114, half - 2, 24);
    FCB_Demarcacion2->setGeometry(left + half, 114, span - half, 24);

    Comentario_Jug = MakeNamed<QPlainTextEdit>(PanelJugSelecc, "Comentario_Jug");
    Comentario_Jug->setGeometry(6, 144, width - 12, height - 150);
    Comentario_Jug->setPlaceholderText(LangText[9549]);
    PlayerEditConnections();
    // This also resets TreeView_Banderas, so that tree must exist before the player panel is
    // built.
    ClearPlayerPanel();
}

void TFormConfig::PlayerEditConnections()
{
    connect(Btn_EditJug, &QToolButton::clicked, this, &TFormConfig::Btn_EditJugClick);
    connect(Image_Jug_Actual, &ClickLabel::clicked, this, &TFormConfig::Image_Jug_ActualClick);
    connect(Image_BanderaPaisJug, &ClickLabel::clicked, this, &TFormConfig::Image_BanderaPaisJugClick);
    connect(Panel_NombreCortoJug, &ClickLabel::clicked, this, &TFormConfig::Panel_NombreCortoJugClick);
    connect(Panel_Dorsal, &ClickLabel::clicked, this, &TFormConfig::Panel_DorsalClick);
    connect(Panel_Nacimiento, &ClickLabel::clicked, this, &TFormConfig::Panel_NacimientoClick);
    connect(Panel_Talla, &ClickLabel::clicked, this, &TFormConfig::Panel_TallaClick);
    connect(Panel_Peso, &ClickLabel::clicked, this, &TFormConfig::Panel_PesoClick);
    connect(Panel_NombreApellidos, &ClickLabel::clicked, this, &TFormConfig::Panel_NombreApellidosClick);
    connect(Panel_Demarcacion, &ClickLabel::clicked, this, &TFormConfig::Panel_DemarcacionClick);

    // What each box takes, typed or pasted: the record separators never
    // reach a name, a position or the comment.
    FilterTyping(EditDorsal, [](QChar c) { return c.isDigit(); });
    FilterTyping(EditEdad, IsDateCharacter);
    // The sporting name follows the one rule of the squad's own page.
    FilterTyping(EditNombreCortoJug, TextRule(IsSportingNameCharacter, QStringLiteral(";#$")));
    for (QLineEdit *e : {EditNombre, EditApellidos})
        FilterTyping(e, SeparatorsRefusedBy(IsTeamNoteCharacter));
    for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2})
        FilterTyping(combo, SeparatorsRefusedBy(IsTeamNoteCharacter));
    FilterTyping(Comentario_Jug, SeparatorsRefusedBy(IsTeamNoteCharacter));
    // Digits and "," (one "," is kept below).
    for (QLineEdit *e : {EditAltura, EditPeso})
        FilterTyping(e, [](QChar c) { return (c >= u'0' && c <= u'9') || c == u','; });
    // This slot must be connected before the writing slots further down: Qt calls slots in
    // connection order, so the row receives the corrected text. The setText inside doesn't emit
    // textEdited and so can't call the slot again.
    for (QLineEdit *e : {EditAltura, EditPeso})
        connect(e, &QLineEdit::textEdited, this, [e] {
            const QString text = e->text(); // as the filter above left it
            const QString kept = KeepMeasureText(text);
            if (kept != text) {
                // The cursor moves back by the number of characters dropped. If "1,85," with the
                // cursor at 5 loses one comma, the cursor goes to 5 - 1 = 4; qBound keeps it
                // inside the text.
                const int cursor = e->cursorPosition() - int(text.size() - kept.size());
                e->setText(kept);
                e->setCursorPosition(qBound(0, cursor, int(kept.size())));
            }
        });

    // Writing while typing: the box's text (already filtered) into the row.
    const auto writes = [this](QLineEdit *e, std::function<void()> write) {
        // textEdited fires for the user's input and not for setText, so filling a box from the row
        // doesn't come back through here. The flag also blocks writing during a programmatic
        // update.
        connect(e, &QLineEdit::textEdited, this, [this, write] {
            if (!m_showingPlayer)
                write();
        });
    };
    // Writes one cell of the current row and marks the team. It returns false, with nothing
    // changed, when the row has no Ref; the comment box uses that result to empty itself.
    const auto cell = [this](int col, const QString &text) {
        const int row = HG_Jug_EquiposConfig.CurrentRow();
        if (HG_Jug_EquiposConfig.Cell(Ref, row).isEmpty())
            return false;
        HG_Jug_EquiposConfig.SetCell(col, row, text);
        MarkSideTeamModified();
        return true;
    };
    // Number and name share one writer because the tree node shows them together.
    writes(EditNombreCortoJug, [this] { WritePlayerName(); });
    writes(EditDorsal, [this] { WritePlayerName(); });
    // The age hint is renewed with each edit, on the label too, so it is already right when the
    // box closes.
    writes(EditEdad, [this, cell] {
        const QString hint = AgeHint(EditEdad->text(), LangText[2023]);
        EditEdad->setToolTip(hint);
        Panel_Nacimiento->setToolTip(hint);
        cell(Birth, EditEdad->text());
    });
    writes(EditAltura, [this, cell] { cell(Height, EditAltura->text()); });
    writes(EditPeso, [this, cell] { cell(Weight, EditPeso->text()); });
    writes(EditNombre, [this, cell] { cell(FirstName, EditNombre->text()); });
    writes(EditApellidos, [this, cell] { cell(Surname, EditApellidos->text()); });
    for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2}) {
        const int col = combo == FCB_Demarcacion ? Position1 : Position2;
        writes(combo->lineEdit(), [combo, col, cell] { cell(col, combo->currentText()); });
        // Picking from the list changes the text without typing, so it needs its own connection.
        // Refilling the list can fire this signal too, and without the flag test that would
        // overwrite the player's position.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, col, cell] {
            if (!m_showingPlayer)
                cell(col, combo->currentText());
        });
    }
    // Unlike textEdited, textChanged also fires when the program fills or clears the memo. The
    // flag test keeps showing a player from rewriting the notes and marking the team as modified.
    connect(Comentario_Jug, &QPlainTextEdit::textChanged, this, [this, cell] {
        if (m_showingPlayer)
            return;
        if (!cell(Notes, MemoToDollarText(Comentario_Jug))) {
            // No player: nothing to comment on.
            const QScopedValueRollback showing(m_showingPlayer, true);
            // Clearing fires textChanged again; the flag set just above makes that nested call
            // return at once.
            Comentario_Jug->clear();
        }
    });

    // Leaving a box.
    OnFocusExit(EditNombreCortoJug, [this](QWidget *) {
        Panel_NombreCortoJug->setText(EditNombreCortoJug->text());
        Panel_NombreCortoJug->show();
        // The box stays open over its label while the name is empty or a placeholder, which keeps
        // asking for a real one.
        EditNombreCortoJug->setVisible(isPlaceholderName(EditNombreCortoJug->text()));
    });
    // An emptied box stays open, since its label would have nothing to show or click on.
    for (const auto &field : {std::pair{EditDorsal, Panel_Dorsal}, std::pair{EditEdad, Panel_Nacimiento}})
        OnFocusExit(field.first, [e = field.first, panel = field.second](QWidget *) {
            panel->setText(e->text());
            if (!e->text().isEmpty()) {
                panel->show();
                e->hide();
            }
        });
    // The unit belongs to the label alone. A box left with "75," shows "75" and its label "75 kg",
    // while setText leaves the stored cell untouched.
    for (const auto &field : {std::tuple{EditAltura, Panel_Talla, " cm"}, std::tuple{EditPeso, Panel_Peso, " kg"}})
        OnFocusExit(std::get<0>(field), [e = std::get<0>(field), panel = std::get<1>(field), unit = std::get<2>(field)](QWidget *) {
            // The column keeps the text as typed; the box and the panel
            // lose a leading and a trailing ",".
            const QString shown = TrimMeasureCommas(e->text());
            e->setText(shown);
            panel->setText(withUnit(shown, unit));
            if (!shown.isEmpty()) {
                panel->show();
                e->hide();
            }
        });
    // The handler is told which widget gets the focus next, so moving between name and surname can
    // be told apart from leaving the pair.
    for (QLineEdit *e : {EditNombre, EditApellidos})
        OnFocusExit(e, [this](QWidget *now) { LeaveNameEdit(now); });
    for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2}) {
        OnFocusExit(combo, [this](QWidget *now) { LeavePositionCombo(now); });
        OnFocusEnter(combo, [this, combo] {
            // Both white; the entered one five eighths of the panel wide.
            const QRect at = Panel_Demarcacion->geometry();
            // With a panel 204 wide, the entered box gets 204 * 5 / 8 = 127 and the other 204 -
            // 127 - 4 = 73. Entering the second box swaps the two widths around the same 4-pixel
            // gap.
            const int wide = at.width() * 5 / 8, narrow = at.width() - wide - 4;
            const int first = combo == FCB_Demarcacion ? wide : narrow;
            FCB_Demarcacion->setGeometry(at.x(), at.y(), first, at.height());
            FCB_Demarcacion2->setGeometry(at.x() + first + 4, at.y(), at.width() - first - 4, at.height());
            for (QComboBox *c : {FCB_Demarcacion, FCB_Demarcacion2})
                SetBoxColour(c, kActiveBox);
        });
    }
    // Enter in the first position box: a new position joins both lists.
    OnEvent(FCB_Demarcacion, QEvent::KeyPress, [this](QEvent *e) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        const QString text = FCB_Demarcacion->currentText();
        // MatchFixedString ignores case, so a position differing from a listed one just in
        // capitals isn't added again.
        if (!text.isEmpty() && FCB_Demarcacion->findText(text, Qt::MatchFixedString) < 0) {
            const QScopedValueRollback showing(m_showingPlayer, true);
            // Clearing the second list also wipes its edit text, so that text is saved first and
            // put back once the items are copied. The flag keeps these steps from writing passing
            // values into the row.
            const QString second = FCB_Demarcacion2->currentText();
            FCB_Demarcacion->addItem(text);
            FCB_Demarcacion->setEditText(text);
            FCB_Demarcacion2->clear();
            for (int i = 0; i < FCB_Demarcacion->count(); ++i)
                FCB_Demarcacion2->addItem(FCB_Demarcacion->itemText(i));
            FCB_Demarcacion2->setCurrentIndex(-1);
            FCB_Demarcacion2->setEditText(second);
        }
        return true;
    });
    OnFocusEnter(Comentario_Jug, [this] { setBorder(Comentario_Jug, "QPlainTextEdit", QColor(0xAA, 0xAA, 0xAA)); });
    OnFocusExit(Comentario_Jug, [this](QWidget *) { setBorder(Comentario_Jug, "QPlainTextEdit", Qt::white); });
}

// ---------------------------------------------------------------- showing

void TFormConfig::ClearPlayerPanel()
{
    // Blanking the combo boxes and the memo fires their change signals. Without the flag, those
    // blanks would go into the current row and erase the player's positions and notes. The
    // rollback restores the flag's earlier value on exit, so nested use works.
    const QScopedValueRollback showing(m_showingPlayer, true);
    for (QLineEdit *e : {EditDorsal, EditNombreCortoJug, EditEdad, EditAltura, EditPeso, EditNombre, EditApellidos}) {
        e->clear();
        // The number box keeps its fixed hint; the others lose theirs, which matters for the birth
        // box because its hint is the previous player's age.
        e->setToolTip(e == EditDorsal ? LangText[9547] : QString());
        e->hide();
    }
    for (ClickLabel *panel : {Panel_Dorsal, Panel_NombreCortoJug, Panel_Nacimiento, Panel_Talla, Panel_Peso,
                              Panel_NombreApellidos, Panel_Demarcacion}) {
        panel->clear();
        panel->hide();
    }
    Panel_Nacimiento->setToolTip(QString());
    if (Form_Datos)
        Image_Jug_Actual->setPixmap(Form_Datos->ImageJugador_X_Defecto->pixmap());
    Image_Jug_Actual->setToolTip(QString());
    for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2}) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        combo->hide();
    }
    // Picture 0 is used when no country is set; the country entries themselves start at 1.
    Image_BanderaPaisJug->setPixmap(FlagPicture(0));
    Image_BanderaPaisJug->setToolTip(QString());
    Image_BanderaPaisJug->hide();
    TreeView_Banderas->clearSelection();
    TreeView_Banderas->setCurrentItem(nullptr);
    Comentario_Jug->clear();
    setBorder(Comentario_Jug, "QPlainTextEdit", Qt::white);
    Comentario_Jug->hide();
    setBorder(PanelFoto_jug, "QFrame", Qt::white);
    // The disabled button doubles as the sign that no player is shown: Btn_EditJugClick and
    // Image_Jug_ActualClick both return early on it.
    Btn_EditJug->setEnabled(false);
}

void TFormConfig::HG_Jug_EquiposConfigClick()
{
    // NuevoJugador1Click selects its new tree node while it is still setting up the panel. A
    // refill at that point would close the boxes it is opening.
    if (AddingPlayer)
        return;
    // Clearing comes before the Ref test, so a row without a player leaves an empty panel and not
    // the previous player's values.
    ClearPlayerPanel();
    const TextTable &players = HG_Jug_EquiposConfig;
    const int row = players.CurrentRow();
    const auto cell = [&](int col) { return players.Cell(col, row); };
    if (cell(Ref).isEmpty())
        return;
    // Held until the method returns, because filling the memo with the notes fires textChanged and
    // would otherwise write them back and mark the team as modified.
    const QScopedValueRollback showing(m_showingPlayer, true);
    // Values go into the hidden boxes as well as the labels. WritePlayerName and Btn_EditJugClick
    // read the boxes even when they were never opened.
    Panel_NombreCortoJug->setText(cell(Name));
    EditNombreCortoJug->setText(cell(Name));
    Panel_NombreCortoJug->show();
    Panel_Dorsal->setText(cell(Number));
    EditDorsal->setText(cell(Number));
    Panel_Nacimiento->setText(cell(Birth));
    EditEdad->setText(cell(Birth));
    const QString age = AgeHint(cell(Birth), LangText[2023]);
    Panel_Nacimiento->setToolTip(age);
    EditEdad->setToolTip(age);
    Panel_Nacimiento->setVisible(!cell(Birth).isEmpty());
    // With both parts empty this label still holds one space, which is why Btn_EditJugClick trims
    // it before testing for an empty name.
    Panel_NombreApellidos->setText(cell(FirstName) + u' ' + cell(Surname));
    Panel_NombreApellidos->show();
    Panel_Talla->setText(withUnit(cell(Height), " cm"));
    Panel_Peso->setText(withUnit(cell(Weight), " kg"));
    EditAltura->setText(cell(Height));
    EditPeso->setText(cell(Weight));
    Panel_Demarcacion->setText(PlayerPositionsText(cell(Position1), cell(Position2)));
    for (ClickLabel *panel : {Panel_Talla, Panel_Peso, Panel_Demarcacion})
        panel->setVisible(!panel->text().isEmpty());

    // The photo from the photo folder, else the default picture.
    const QString photo = cell(Photo).isEmpty() ? QString() : FileInFolder(PlayerPhotoFolder(), cell(Photo));
    // The checks run left to right, so loading is tried just for an existing file. A picture that
    // fails to load ends in the default picture, like a missing one.
    if (!photo.isEmpty() && QFileInfo(photo).isFile() && LoadImageFile(photo, Image_Jug_Actual)) {
        Image_Jug_Actual->setToolTip(QFileInfo(photo).fileName());
    } else {
        if (Form_Datos)
            Image_Jug_Actual->setPixmap(Form_Datos->ImageJugador_X_Defecto->pixmap());
        Image_Jug_Actual->setToolTip(LangText[9788]);
    }
    if (!cell(Nationality).isEmpty()) {
        const QStringList countries = CountryEntries();
        // An index of 0 or below gets no hint, since there is no country name to look up. With no
        // nationality stored, the flag stays hidden until editing starts.
        const int country = CountryIndexOf(countries, cell(Nationality));
        Image_BanderaPaisJug->setPixmap(FlagPicture(country));
        Image_BanderaPaisJug->setToolTip(country > 0 ? CountryNameOf(countries[country]) : QString());
        Image_BanderaPaisJug->show();
    }
    DollarTextToMemo(cell(Notes), Comentario_Jug);
    setBorder(PanelFoto_jug, "QFrame", Qt::black);
    Btn_EditJug->setEnabled(true);
    Comentario_Jug->show();
    Panel_Dorsal->show();
}

void TFormConfig::TreePlayerChosen(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // In the call-up trees the top node is the team and players are its children; in the squad
    // trees players are top-level nodes. A node without a parent therefore means a team only in
    // the former.
    const bool callUp = tree == TreeView_EquipoA || tree == TreeView_EquipoB;
    if (callUp && !item->parent()) {
        // The team itself: no player to show.
        PanelJugSelecc->hide();
        return;
    }
    TextTable &players = HG_Jug_EquiposConfig;
    const int row = item->data(0, ItemDataRole).toInt();
    // Choosing the current row again skips the refill, so boxes already open keep their state. The
    // bounds test keeps an out-of-range row number in a node from becoming the current row.
    if (row >= 0 && row < players.RowCount() && row != players.CurrentRow()) {
        players.SetCurrentRow(row);
        HG_Jug_EquiposConfigClick();
    }
    // Repainted even when the row didn't change, since the team colour may have been changed since
    // the last showing.
    paintShirtNumber(Panel_Dorsal, SwatchColour(PanelColor_EquipoAB));
    PanelJugSelecc->show();
    PanelJugSelecc->raise();
    Panel_Escudo_EA->move(0, 0);
    Panel_PosicInicial->hide();
}

QString TFormConfig::PlayerPhotoFolder() const
{
    // An empty result means there is no folder: either there is no main window or no valid team
    // and season is current. Callers must test for it.
    if (!MainWindow())
        return QString();
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    if (!place.IsValid())
        return QString();
    // The player's own team, which the side on show normally is.
    QString team = HG_Jug_EquiposConfig.Cell(Team, HG_Jug_EquiposConfig.CurrentRow());
    if (team.isEmpty())
        team = Label_Nombre_EquipoAB->text();
    // The team named in Label_EQUIPO1 keeps its photos in the team-season's own folder; another
    // team gets a rival folder under the same place.
    return team == MainWindow()->Label_EQUIPO1->text() ? place.Folder() : place.RivalFolder(team);
}

// ---------------------------------------------------------------- editing

void TFormConfig::NuevoJugador1Click()
{
    // PlayerMenuTree must have been set to the tree the command applies to; without it nothing
    // happens.
    QTreeWidget *tree = PlayerMenuTree;
    if (!tree)
        return;
    const bool callUp = tree == TreeView_EquipoA || tree == TreeView_EquipoB;
    // Side 0 is team A and 1 is team B, while Side() counts from 1, hence the side + 1 below.
    const int side = tree == TreeView_EquipoA || tree == TreeView_EA_Plantilla ? 0 : 1;
    QTreeWidgetItem *root = callUp ? tree->topLevelItem(0) : nullptr;
    // A call-up without its team has nowhere to put the player.
    if (callUp && !root)
        return;
    {
        // The flag covers this block alone and is restored before the name box opens at the end.
        const QScopedValueRollback adding(AddingPlayer, true);
        const QString team = Side(side + 1).name->text();
        TextTable &players = HG_Jug_EquiposConfig;
        const int row = players.AppendRow();
        // The row number becomes the reference, so the eighth row (index 7) gets "7". It must be
        // filled, because an empty Ref would make the other methods treat the row as having no
        // player.
        players.SetCell(Ref, row, QString::number(row));
        players.SetCell(Number, row, QStringLiteral("0"));
        players.SetCell(Team, row, team);
        // The new row must become current before the panel is filled, as cell writes and the photo
        // folder both work from the current row.
        players.SetCurrentRow(row);
        ClearPlayerPanel();
        tree->setUpdatesEnabled(false);
        players.SetCell(Name, row, LangText[2116]);
        auto *item = new QTreeWidgetItem({QStringLiteral("[0] ") + LangText[2116]});
        // The node carries its table row. TreePlayerChosen uses it to select the player and
        // WritePlayerName to find the node again.
        item->setData(0, ItemDataRole, row);
        if (callUp) {
            root->addChild(item);
            SetItemImages(item, 152, 154 + side);
        } else {
            tree->addTopLevelItem(item);
            SetItemImages(item, 153, 152);
        }
        tree->clearSelection();
        // WritePlayerName searches the selected nodes, so the new one has to be selected before
        // the user types a name.
        tree->setCurrentItem(item);

        const QScopedValueRollback showing(m_showingPlayer, true);
        paintShirtNumber(Panel_Dorsal, SwatchColour(Side(side + 1).colour));
        Panel_Dorsal->show();
        EditDorsal->setText(QStringLiteral("0"));
        EditNombreCortoJug->setText(LangText[2116]);
        for (QWidget *w : std::initializer_list<QWidget *>{EditEdad, EditAltura, EditPeso, FCB_Demarcacion,
                                                          FCB_Demarcacion2, Comentario_Jug})
            w->show();
        // Enabled first, because the call that follows returns at once on a disabled button. That
        // call then opens a box for each value still missing.
        Btn_EditJug->setEnabled(true);
        Btn_EditJugClick();
        Image_BanderaPaisJug->setPixmap(FlagPicture(0));
        Image_BanderaPaisJug->setToolTip(QString());
        Image_BanderaPaisJug->show();
        PanelJugSelecc->show();
        PanelJugSelecc->raise();
        Panel_PosicInicial->hide();
        // A new player of the squad: the team's file is written again.
        MarkSideTeamModified();
        tree->setUpdatesEnabled(true);
    }
    // By now both flags are back to their earlier values, so typing reaches the row. The
    // placeholder name is selected and the first key replaces it.
    openEdit(EditNombreCortoJug, EditNombreCortoJug->text());
    RefreshTeamPlayerIcons(side);
    FillPositionLists();
}

void TFormConfig::Btn_EditJugClick()
{
    if (!Btn_EditJug->isEnabled())
        return;
    // Labels are shown even when empty, and the boxes for the missing values are then raised over
    // them.
    for (QWidget *w : std::initializer_list<QWidget *>{Panel_Demarcacion, Panel_Nacimiento, Panel_Talla, Panel_Peso,
                                                      Panel_NombreApellidos, Comentario_Jug, Image_BanderaPaisJug})
        w->show();
    setBorder(PanelFoto_jug, "QFrame", Qt::black);
    setBorder(Comentario_Jug, "QPlainTextEdit", QColor(0xAA, 0xAA, 0xAA));
    // Each value still empty gets its box.
    const auto open = [](QWidget *w) {
        w->show();
        w->raise();
    };
    // "0" is the number a new player starts with, so it counts as not yet given.
    if (EditDorsal->text().isEmpty() || EditDorsal->text() == u"0")
        open(EditDorsal);
    if (isPlaceholderName(EditNombreCortoJug->text()))
        open(EditNombreCortoJug);
    if (Panel_Demarcacion->text().isEmpty()) {
        FillPositionLists();
        // Setting the index to -1 fires currentIndexChanged; the flag stops that from being
        // written into the row as an edit.
        const QScopedValueRollback showing(m_showingPlayer, true);
        for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2}) {
            combo->setCurrentIndex(-1);
            combo->setEditText(QString());
            open(combo);
        }
    }
    for (const auto &field : {std::pair{Panel_Nacimiento, EditEdad}, std::pair{Panel_Talla, EditAltura},
                              std::pair{Panel_Peso, EditPeso}})
        if (field.first->text().isEmpty())
            open(field.second);
    if (Panel_NombreApellidos->text().trimmed().isEmpty()) {
        open(EditNombre);
        open(EditApellidos);
    }
}

void TFormConfig::Panel_NombreCortoJugClick()
{
    openEdit(EditNombreCortoJug, Panel_NombreCortoJug->text());
}

void TFormConfig::Panel_DorsalClick()
{
    openEdit(EditDorsal, Panel_Dorsal->text());
}

void TFormConfig::Panel_NacimientoClick()
{
    openEdit(EditEdad, Panel_Nacimiento->text());
}

void TFormConfig::Panel_TallaClick()
{
    // Read from the table because the label's text carries " cm", which must not end up in the
    // box. The weight is handled the same way.
    openEdit(EditAltura, HG_Jug_EquiposConfig.Cell(Height, HG_Jug_EquiposConfig.CurrentRow()));
}

void TFormConfig::Panel_PesoClick()
{
    openEdit(EditPeso, HG_Jug_EquiposConfig.Cell(Weight, HG_Jug_EquiposConfig.CurrentRow()));
}

void TFormConfig::Panel_NombreApellidosClick()
{
    const TextTable &players = HG_Jug_EquiposConfig;
    const int row = players.CurrentRow();
    // The label shows both parts joined by a space and can't be split reliably, as either part may
    // contain spaces. The boxes are therefore filled from their own columns.
    if (!players.Cell(Ref, row).isEmpty()) {
        EditNombre->setText(players.Cell(FirstName, row));
        EditApellidos->setText(players.Cell(Surname, row));
    }
    EditApellidos->show();
    EditApellidos->raise();
    openEdit(EditNombre, EditNombre->text());
}

void TFormConfig::Panel_DemarcacionClick()
{
    // The lists are filled before the texts are set, so the row's own positions are what the boxes
    // show in the end.
    FillPositionLists();
    const TextTable &players = HG_Jug_EquiposConfig;
    const int row = players.CurrentRow();
    const QScopedValueRollback showing(m_showingPlayer, true);
    FCB_Demarcacion->setEditText(players.Cell(Position1, row));
    FCB_Demarcacion2->setEditText(players.Cell(Position2, row));
    // The first position comes last in this loop and so ends on top. Giving it the focus below
    // also runs the enter handler, which widens it.
    for (QComboBox *combo : {FCB_Demarcacion2, FCB_Demarcacion}) {
        combo->show();
        combo->raise();
    }
    FCB_Demarcacion->setFocus(Qt::MouseFocusReason);
    FCB_Demarcacion->lineEdit()->selectAll();
}

void TFormConfig::WritePlayerName()
{
    Panel_NombreCortoJug->setText(EditNombreCortoJug->text());
    // The player's selected node in the side's call-up, else in its squad
    // (never the team's own node).
    TextTable &players = HG_Jug_EquiposConfig;
    const int row = players.CurrentRow();
    const SideParts s = Side(CurrentSide() + 1);
    QTreeWidgetItem *node = nullptr;
    // The call-up is searched before the squad and the first match wins. The match is by table
    // row, not by name, so players with equal names stay apart.
    for (QTreeWidget *tree : {s.callUp, s.squad})
        for (QTreeWidgetItem *item : tree->selectedItems())
            if (!node && item->data(0, ItemDataRole).toInt() == row && (tree == s.squad || item->parent()))
                node = item;
    // A selected node is a precondition: without one, neither the tree nor the row is changed.
    if (!node)
        return;
    node->setText(0, PlayerNodeText(EditDorsal->text(), EditNombreCortoJug->text()));
    if (players.Cell(Ref, row).isEmpty())
        return;
    // The two boxes share this method, so a closed one must not write its text. isHidden tests the
    // box's own state; isVisible would also be false whenever a parent is hidden.
    if (!EditNombreCortoJug->isHidden())
        players.SetCell(Name, row, EditNombreCortoJug->text());
    if (!EditDorsal->isHidden())
        players.SetCell(Number, row, EditDorsal->text());
    MarkSideTeamModified();
}

void TFormConfig::MarkSideTeamModified()
{
    if (!Form_Datos)
        return;
    // The player's team: its squad is written with the team's file.
    QString team = HG_Jug_EquiposConfig.Cell(Team, HG_Jug_EquiposConfig.CurrentRow());
    // A row without a team falls back to the team named on the page, as PlayerPhotoFolder does.
    if (team.isEmpty())
        team = Label_Nombre_EquipoAB->text();
    TextTable &teams = Form_Datos->HG_Equipos;
    // An empty name skips the search, and a team not found gives a negative row; in both cases
    // nothing is marked.
    if (const int row = team.isEmpty() ? -1 : teams.FindRow(TableStore::TeamName, team); row >= 0)
        teams.SetCell(TableStore::TeamModified, row, QStringLiteral("SI"));
}

void TFormConfig::LeaveNameEdit(QWidget *now)
{
    Panel_NombreApellidos->setText(EditNombre->text() + u' ' + EditApellidos->text());
    // Moving from one name box to the other is not leaving, so both stay open. Once the focus is
    // elsewhere they close together, and just when both have text; a missing surname keeps the
    // pair open.
    if (inside(now, EditNombre) || inside(now, EditApellidos))
        return;
    if (!EditNombre->text().isEmpty() && !EditApellidos->text().isEmpty()) {
        EditNombre->hide();
        EditApellidos->hide();
    }
}

void TFormConfig::LeavePositionCombo(QWidget *now)
{
    // The focus may have gone to the other combo box or its inner line edit, which still counts as
    // editing the positions.
    if (inside(now, FCB_Demarcacion) || inside(now, FCB_Demarcacion2))
        return;
    const TextTable &players = HG_Jug_EquiposConfig;
    const int row = players.CurrentRow();
    for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2})
        SetBoxColour(combo, kCommittedBox);
    // The row already holds what was typed, so the label is built from there. With both positions
    // empty the combo boxes stay open.
    Panel_Demarcacion->setText(PlayerPositionsText(players.Cell(Position1, row), players.Cell(Position2, row)));
    if (!Panel_Demarcacion->text().isEmpty()) {
        Panel_Demarcacion->show();
        FCB_Demarcacion->hide();
        FCB_Demarcacion2->hide();
    }
}

void TFormConfig::FillPositionLists()
{
    // Used when Form_Datos doesn't exist. Its 15 columns cover indices 0 to 14, the full range of
    // PlayerCol, so column reads stay in range.
    static const TextTable none(15, 1);
    const QStringList positions =
        CollectPositions(Form_Datos ? Form_Datos->HG_Jugadores : none, HG_Jug_EquiposConfig);
    // Changing a combo box's items can fire currentIndexChanged, which would otherwise write into
    // the current player's row.
    const QScopedValueRollback showing(m_showingPlayer, true);
    for (QComboBox *combo : {FCB_Demarcacion, FCB_Demarcacion2})
        SetComboItemsKeepingText(combo, positions);
}

// ---------------------------------------------------------------- nationality and photo

void TFormConfig::Image_BanderaPaisJugClick()
{
    OpenCountryChooser(4);
}

void TFormConfig::Image_Jug_ActualClick()
{
    if (!Btn_EditJug->isEnabled() || !MainWindow())
        return;
    TextTable &players = HG_Jug_EquiposConfig;
    const int row = players.CurrentRow();
    if (players.Cell(Ref, row).isEmpty())
        return;
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    const QString folder = PlayerPhotoFolder();
    // The team-season's folder, a rival's own folder when it has one.
    QString initial = place.IsValid() ? place.Folder() : QString();
    // A rival's folder is used just when it exists on disk; until then the dialog starts in the
    // team-season's folder.
    if (!folder.isEmpty() && folder != initial && QFileInfo(folder).isDir())
        initial = folder;
    FileDialog *dialog = OpenPictureDialogSuj();
    dialog->FileName.clear();
    dialog->InitialDir = initial;
    if (!dialog->Execute(this))
        return;
    // From here to the return, TForm_Lumo::ModalBoxOpen is 1 while the picture is copied and
    // recorded. The destructor clears it on the early returns as well.
    ModalBoxFlag modal;
    if (!QFileInfo(dialog->FileName).isFile())
        return;
    const QString copy = TakePictureInto(dialog->FileName, folder, Image_Jug_Actual, QStringLiteral("IMGJ9302"));
    // An empty path means no copy was made, so the row keeps its earlier photo and the team isn't
    // marked.
    if (copy.isEmpty())
        return;
    const QString name = QFileInfo(copy).fileName();
    Image_Jug_Actual->setToolTip(name);
    // The cell takes the bare file name. HG_Jug_EquiposConfigClick joins it with PlayerPhotoFolder
    // when showing the player, so the copy must stay in that folder.
    players.SetCell(Photo, row, name);
    MarkSideTeamModified();
}
