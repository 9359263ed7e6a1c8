// The teams dialog's competition types (own-team page, and the fixture
// page's editing view): added, renamed, coloured, levelled and ordered in
// TreeView_Competic. Edits go into the table store's HG_Competiciones, whose
// Tag marks the section to be rewritten by the page's "Aceptar"; a dialog
// left without it puts the table back as it was (NotePageOpened).
#include "teams/UnitSujetos.h"
#include "teams/UnitSujetosParts.h"

#include "formats/Colors.h"
#include "pictures/ProceduralIcons.h"
#include "platform/FileDialogs.h"
#include "platform/RedrawLock.h"
#include "platform/SystemHelpers.h"
#include "shell/MainWindowParts.h"
#include "widgets/SharedPictures.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "widgets/TextFilters.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QDropEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeWidget>
#include <QFrame>
#include <QToolButton>

using namespace SujetosParts;

namespace {
const QColor kDefaultShade(0xE4, 0xE4, 0xE4);
} // namespace

void TFormSujetos::CreateCompetitionControls()
{
    // Names edited in place never hold ";" (it would split their record).
    FilterTyping(TreeView_Competic, Separators(QStringLiteral(";")));
    // A double click opens the editor too: after a refused name, the entry
    // is already selected, and a quick second click would only cancel the
    // slow one's editing.
    TreeView_Competic->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                                       | QAbstractItemView::DoubleClicked);
    TreeView_Competic->viewport()->installEventFilter(this);
    Competicion_Color->setCursor(Qt::PointingHandCursor);
    Competicion_Color->installEventFilter(this);
    // Every change of level is kept, by mouse or by keyboard.
    const struct { QRadioButton *button; const char *level; } levels[] = {
        {FRB_Local, "0"}, {FRB_Nacional, "2"}, {FRB_Internacional, "4"}};
    for (const auto &l : levels)
        connect(l.button, &QRadioButton::clicked, this, [this, level = QString::fromLatin1(l.level)] {
            const int mode = Mode();
            if ((mode != 0 && mode != 2) || !Form_Datos || !TreeView_Competic->currentItem())
                return;
            TextTable &competitions = Form_Datos->HG_Competiciones;
            competitions.SetCell(4, competitions.CurrentRow(), level);
            competitions.Tag = 1;
        });
    OnFocusEnter(TreeView_Competic, [this] {
        const int mode = Mode();
        if ((mode != 0 && mode != 2) || !TreeView_Competic->isVisible())
            return;
        TreeView_Competic->setStyleSheet(QStringLiteral("QTreeWidget{background:white;}"));
        if (TreeView_Competic->topLevelItemCount() == 0 && !CompetitionAdding)
            QTimer::singleShot(0, this, &TFormSujetos::AddCompetition);
    });
    OnFocusExit(TreeView_Competic, [this](QWidget *now) {
        if (Mode() != 0 || !Panel_TW_Competic->isVisible() || TreeView_Competic->topLevelItemCount() == 0)
            return;
        const QWidget *closers[] = {Edit_Resultado, FCB_ELocal, FCB_ELocal->lineEdit(), FCB_EVisitante,
                                    FCB_EVisitante->lineEdit(), MemoGrupoSujetos, BitBtnAceptarS};
        for (const QWidget *c : closers)
            if (now == c) {
                CloseCompetitionEditing();
                return;
            }
    });
    connect(Btn_EditCompetic, &QToolButton::clicked, this, &TFormSujetos::Btn_EditCompeticClick);
    Btn_EditCompetic->setToolTip(LangText[9612]);
}

void TFormSujetos::LayoutCompetitionPanel(bool editing)
{
    // The colour, the logo and the level above the list.
    for (QWidget *w : {static_cast<QWidget *>(Competicion_Color), static_cast<QWidget *>(Panel_Icon),
                       static_cast<QWidget *>(Panel_NivelCompetic), static_cast<QWidget *>(Panel_TW_Competic)})
        if (w->parentWidget() != MiniPanel_Equipo)
            w->setParent(MiniPanel_Equipo);
    const int w = MiniPanel_Equipo->width(), h = MiniPanel_Equipo->height();
    MiniPanel2_Rivales->hide();
    MiniPanel2_Equipo->setGeometry(0, 0, w, 20);
    Btn_MasCompetic->setParent(MiniPanel2_Equipo);
    Btn_MenosCompetic->setParent(MiniPanel2_Equipo);
    Btn_MenosCompetic->setGeometry(w - 22, 1, 20, 18);
    Btn_MasCompetic->setGeometry(w - 43, 1, 20, 18);
    Btn_MasCompetic->setToolTip(LangText[2184]);
    Btn_MenosCompetic->setToolTip(LangText[2182]);
    Competicion_Color->setGeometry(6, 26, 96, 18);
    Panel_Icon->setGeometry(6, 48, 96, 70);
    Panel_NivelCompetic->move(108, 26);
    if (editing)
        Panel_TW_Competic->setGeometry(274, 26, w - 280, h - 32);
    else
        Panel_TW_Competic->setGeometry(6, 124, w - 12, h - 130);
    TreeView_Competic->setGeometry(2, 2, Panel_TW_Competic->width() - 4, Panel_TW_Competic->height() - 4);
    for (QWidget *shown : {static_cast<QWidget *>(Competicion_Color), static_cast<QWidget *>(Panel_Icon),
                           static_cast<QWidget *>(Panel_NivelCompetic), static_cast<QWidget *>(Panel_TW_Competic),
                           static_cast<QWidget *>(TreeView_Competic), static_cast<QWidget *>(Btn_MasCompetic),
                           static_cast<QWidget *>(Btn_MenosCompetic)})
        shown->show();
    Btn_EditCompetic->hide();
    TreeView_Competic->setDragDropMode(QAbstractItemView::InternalMove);
    TreeView_Competic->setDefaultDropAction(Qt::MoveAction);
}

// ---------------------------------------------------------------- adding, renaming, colour

void TFormSujetos::PaintCompetitionSwatch(QTreeWidgetItem *item)
{
    if (!item || !MainWindow() || !Form_Datos)
        return;
    const int row = item->data(0, ItemDataRole).toInt();
    const QColor colour = TextToQColor(Form_Datos->HG_Competiciones.Cell(2, row), kDefaultShade);
    // The list grows with the rows: every type has its swatch.
    Pictures().ImageList_Color_Competic.Put(row, QPixmap::fromImage(DrawIcon16(10, Qt::white, Qt::white, colour)));
    SetItemImages(item, row, row);
    item->setIcon(0, Pictures().ImageList_Color_Competic.Get(row));
}

void TFormSujetos::AddCompetition()
{
    const int mode = Mode();
    if ((mode != 0 && mode != 2) || !Form_Datos)
        return;
    CompetitionAdding = true;
    ListsUpdating = true;
    TreeView_Competic->setUpdatesEnabled(false);
    Panel_TW_Competic->setStyleSheet(QStringLiteral("QFrame#Panel_TW_Competic{background:white; border:1px solid #AAAAAA;}"));
    // An empty last row is reused; otherwise a row is appended.
    TextTable &competitions = Form_Datos->HG_Competiciones;
    int row = competitions.RowCount() - 1;
    if (row < 0 || !competitions.Cell(0, row).isEmpty())
        row = competitions.AppendRow();
    competitions.SetCurrentRow(row);
    competitions.SetRow(row, {QString::number(row), LangText[2171], QColorToText(kDefaultShade), QString(),
                              QStringLiteral("0"), QStringLiteral("0"), QString(), QString()});
    auto *item = new QTreeWidgetItem(TreeView_Competic, {LangText[2171]});
    item->setData(0, ItemDataRole, row);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    PaintCompetitionSwatch(item);
    TreeView_Competic->setCurrentItem(item);
    Competicion_Color->setStyleSheet(QStringLiteral("QFrame#Competicion_Color{background:%1;}").arg(kDefaultShade.name()));
    FRB_Local->setChecked(true);
    Image_Icon->clear();
    if (TreeView_Competic->isVisible())
        TreeView_Competic->setFocus();
    CompetitionAdding = false;
    ListsUpdating = false;
    TreeView_Competic->setUpdatesEnabled(true);
    TreeView_Competic->editItem(item, 0);
}

void TFormSujetos::RenameCompetition(QTreeWidgetItem *item)
{
    if (!Form_Datos)
        return;
    QString name = item->text(0);
    if (name.contains(u';')) {
        // Pasted or set in another way: dropped here too.
        name.remove(u';');
        ListsUpdating = true;
        item->setText(0, name);
        ListsUpdating = false;
    }
    if (name == LangText[302])
        return;
    TextTable &competitions = Form_Datos->HG_Competiciones;
    const int row = item->data(0, ItemDataRole).toInt();
    // The list also reports its icons and flags: only a new name counts.
    if (competitions.Cell(1, row) == name)
        return;
    competitions.SetCurrentRow(row);
    competitions.SetCell(1, row, name);
    if (competitions.Cell(2, row).isEmpty())
        competitions.SetCell(2, row, QColorToText(kDefaultShade));
    competitions.Tag = 1;
    // A type still in the default shade gets its colour at once (after the editor closes).
    if (TextToQColor(competitions.Cell(2, row)) == kDefaultShade)
        QTimer::singleShot(0, this, &TFormSujetos::Competicion_ColorClick);
}

void TFormSujetos::Competicion_ColorClick()
{
    QTreeWidgetItem *item = TreeView_Competic->currentItem();
    if (!MainWindow() || !Form_Datos || !Panel_TW_Competic->isVisible() || !item)
        return;
    TextTable &competitions = Form_Datos->HG_Competiciones;
    const int row = item->data(0, ItemDataRole).toInt();
    HideDatePicker();
    ColorDialog *dialog = ColorDialog1();
    dialog->Color = TextToQColor(competitions.Cell(2, row), kDefaultShade);
    QCoreApplication::processEvents();
    TrimWorkingSet();
    if (!dialog->Execute(this))
        return;
    competitions.SetCell(2, row, QColorToText(dialog->Color));
    Competicion_Color->setStyleSheet(QStringLiteral("QFrame#Competicion_Color{background:%1;}").arg(dialog->Color.name()));
    PaintCompetitionSwatch(item);
    competitions.Tag = 1;
}

// ---------------------------------------------------------------- order

void TFormSujetos::CompetitionsFollowList()
{
    if (!Form_Datos)
        return;
    // The table takes the list's order (a deleted type's row goes), and each
    // entry its new row and the swatch there.
    QVector<int> rows;
    for (int i = 0; i < TreeView_Competic->topLevelItemCount(); ++i)
        rows.append(TreeView_Competic->topLevelItem(i)->data(0, ItemDataRole).toInt());
    TextTable &competitions = Form_Datos->HG_Competiciones;
    const QTreeWidgetItem *selected = TreeView_Competic->currentItem();
    OrderCompetitionRows(competitions, rows);
    const QScopedValueRollback updating(ListsUpdating, true);
    for (int i = 0; i < TreeView_Competic->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = TreeView_Competic->topLevelItem(i);
        item->setData(0, ItemDataRole, i);
        PaintCompetitionSwatch(item);
        if (item == selected)
            competitions.SetCurrentRow(i);
    }
    competitions.Tag = 1;
}

void TFormSujetos::CompetitionDrop(const QPoint &at)
{
    const int mode = Mode();
    QTreeWidgetItem *moved = TreeView_Competic->currentItem();
    if ((mode != 0 && mode != 2) || !Form_Datos || !moved || TreeView_Competic->topLevelItemCount() < 2)
        return;
    QTreeWidgetItem *hit = TreeView_Competic->itemAt(at);
    if (hit && hit != moved) {
        const int last = TreeView_Competic->topLevelItemCount() - 1;
        const int hitAt = TreeView_Competic->indexOfTopLevelItem(hit);
        const QScopedValueRollback updating(ListsUpdating, true);
        TreeView_Competic->takeTopLevelItem(TreeView_Competic->indexOfTopLevelItem(moved));
        // Onto the last entry: to the end; onto one above: just before it;
        // onto one below: just before the entry after it (the same index,
        // the moved entry being out of the list).
        if (hitAt == last)
            TreeView_Competic->addTopLevelItem(moved);
        else
            TreeView_Competic->insertTopLevelItem(hitAt, moved);
        TreeView_Competic->setCurrentItem(moved);
    }
    // The table follows the list at once, in its order; the page's
    // "Aceptar" writes the section as the table holds it.
    CompetitionsFollowList();
}

void TFormSujetos::CompetitionDragEvent(QDropEvent *drop, bool fromList)
{
    const int mode = Mode();
    // Only the list's own entries, and never on the rival page.
    if ((mode != 0 && mode != 2) || !fromList) {
        drop->ignore();
        return;
    }
    drop->setDropAction(Qt::MoveAction);
    drop->accept();
    if (drop->type() != QEvent::Drop)
        return;
    CompetitionDrop(drop->position().toPoint());
    // The entry is moved already: a move answered to the drag would have the
    // list delete the dragged entry as well.
    drop->setDropAction(Qt::IgnoreAction);
}

bool TFormSujetos::CompetitionEvent(QObject *watched, QEvent *e)
{
    const int mode = Mode();
    if (watched == TreeView_Competic->viewport()) {
        const QEvent::Type type = e->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto *drop = static_cast<QDropEvent *>(e);
        CompetitionDragEvent(drop, drop->source() == TreeView_Competic);
        return true;
    }
    if (watched == Competicion_Color && e->type() == QEvent::MouseButtonPress && (mode == 0 || mode == 2)) {
        QTimer::singleShot(0, this, &TFormSujetos::Competicion_ColorClick);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the fixture page's editing view

void TFormSujetos::Btn_EditCompeticClick()
{
    if (Mode() != 0 || !MainWindow() || !Form_Datos)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        RedrawLockGuard lock(RedrawLockOwner(), 77, MainWindowWidget());
        for (QWidget *w : {static_cast<QWidget *>(Btn_Informe_Rival0), static_cast<QWidget *>(Btn_Informe_PlanJuego0),
                           static_cast<QWidget *>(Btn_Informe_Equipo0), static_cast<QWidget *>(Btn_CrearLumo_desdeCompetic),
                           static_cast<QWidget *>(Btn_InformesTecnicos)})
            w->hide();
        const QString shown = FCB_Equipo->currentText();
        FCB_Equipo->hide();
        Label_TipoCompetic->hide();
        // The types above the match's fields, which move down out of their way.
        PlaceFixturePanels(true);
        MiniPanel_Equipo->raise();
        LayoutCompetitionPanel(true);
        FillCompetitionList(TreeView_Competic, FCB_Equipo);
        FCB_Equipo->hide();
        for (int i = 0; i < TreeView_Competic->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = TreeView_Competic->topLevelItem(i);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            if (item->text(0) == shown)
                TreeView_Competic->setCurrentItem(item);
        }
        TreeView_Competic->setFocus();
    }
    QApplication::restoreOverrideCursor();
}

void TFormSujetos::CloseCompetitionEditing()
{
    if (Mode() != 0)
        return;
    QStringList names;
    for (int i = 0; i < TreeView_Competic->topLevelItemCount(); ++i)
        names << TreeView_Competic->topLevelItem(i)->text(0);
    const QTreeWidgetItem *selected = TreeView_Competic->currentItem();
    const QString name = selected ? selected->text(0) : QString();
    for (QWidget *w : {static_cast<QWidget *>(Btn_MasCompetic), static_cast<QWidget *>(Btn_MenosCompetic),
                       static_cast<QWidget *>(Panel_TW_Competic), static_cast<QWidget *>(Panel_NivelCompetic),
                       static_cast<QWidget *>(Panel_Icon)})
        w->hide();
    Btn_EditCompetic->show();
    PlaceFixturePanels(false);
    MiniPanel2_Equipo->setGeometry(0, 0, MiniPanel_Equipo->width() - Btn_EditCompetic->width() + 1, 20);
    Competicion_Color->setGeometry(MiniPanel_Equipo->width() / 2 - 30, 21, 60, 4);
    for (QWidget *w : {static_cast<QWidget *>(Btn_Informe_Rival0), static_cast<QWidget *>(Btn_Informe_PlanJuego0),
                       static_cast<QWidget *>(Btn_Informe_Equipo0), static_cast<QWidget *>(Btn_CrearLumo_desdeCompetic),
                       static_cast<QWidget *>(Btn_InformesTecnicos)})
        w->show();
    {
        const QSignalBlocker quiet(FCB_Equipo);
        FCB_Equipo->clear();
        FCB_Equipo->addItems(names);
        FCB_Equipo->setCurrentIndex(names.indexOf(name));
    }
    CompetitionBoxChange();
    Label_TipoCompetic->setText(name);
    Label_TipoCompetic->show();
    SettleFixtureBox(FCB_Equipo);
}
