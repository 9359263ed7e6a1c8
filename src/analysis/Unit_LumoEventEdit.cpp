// The user's direct work on the event register: choosing an event or a
// match in the event tree (the video goes to it), the event menu with the
// adjusted and colour marks, collapsing and expanding, the clock prefix, and
// the comment of the current event or match.
#include "analysis/Unit_Lumo.h"

#include "analysis/LumoEventGrid.h"
#include "analysis/OpenMatches.h"
#include "analysis/Unit_LumoParts.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "formats/RecordCodecs.h"
#include "platform/SafeNames.h"
#include "platform/SystemHelpers.h"
#include "platform/TrcTreeView.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/video/TVideoEngine.h"
#include "shell/MainWindowParts.h"
#include "widgets/SharedPictures.h"
#include "teams/Unit_DATOS.h"
#include "widgets/MemoFields.h"
#include "widgets/PictureControls.h"
#include "widgets/TextFilters.h"

#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

#include <optional>

using namespace LumoParts;
using namespace EventCol;

namespace {
// The colour marks: font colour and "Select" of each menu item.
struct ColourMark {
    QColor font;
    const char *select;
    int mark;   // text of the item that sets the colour
    int unmark; // and of the one that takes it away
};
const ColourMark kColourMarks[3] = {
    {QColor(Qt::red), "147", 8516, 8519},
    {QColor(0xEB, 0x95, 0x14), "148", 8517, 8520},
    {QColor(0x00, 0xC6, 0x00), "149", 8518, 8521},
};

// The event tree's own keys: characters that separate fields in the record
// files are not typed into it.
bool IsRecordSeparator(const QString &text)
{
    static const QString separators = QStringLiteral("#$%&/\"!*^:;?¡¿");
    return text.size() == 1 && separators.contains(text[0]);
}
} // namespace

// ---------------------------------------------------------------- connections

void TForm_Lumo::ConnectEventEditing()
{
    connect(TreeView_Eventos, &QAbstractItemView::pressed, this,
            [this](const QModelIndex &) { TreeView_EventosMouseDown(QApplication::mouseButtons()); });
    connect(TreeView_Eventos, &QAbstractItemView::clicked, this, [this] { TreeView_EventosClick(); });
    connect(TreeView_Eventos, &QTreeView::collapsed, this, [this] { ShowCurrentEventPanel(); });
    // A node that goes takes its event off the current-event panel.
    connect(TreeView_Eventos->Items(), &QAbstractItemModel::rowsRemoved, this, [this] { RefreshEventPanel(); });
    // The title over the video names the current sequence by its caption, and
    // follows it however it changes (a hot key or the label editor relabelling
    // it, the replay mark taking its clock away); the whole match played
    // keeps its own title.
    connect(TreeView_Eventos->Items(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &changed, const QModelIndex &, const QList<int> &roles) {
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
                    return;
                const RichTreeNode *node = TreeView_Eventos->Items()->NodeOf(changed);
                const RichTreeNode *selected = TreeView_Eventos->Selected();
                if (node && selected && (node == selected || node == selected->Parent())
                    && PanelTituloPartido->text() != LangText[9025])
                    UpdateMatchTitle();
            });
    connect(SecuenciaAjustada1, &QAction::triggered, this, &TForm_Lumo::SecuenciaAjustada1Click);
    connect(SecuenciaNoAjustada2, &QAction::triggered, this, &TForm_Lumo::SecuenciaNoAjustada2Click);
    connect(CambiarColorTexto1, &QAction::triggered, this, &TForm_Lumo::CambiarColorTexto1Click);
    connect(CambiarColorTexto2, &QAction::triggered, this, &TForm_Lumo::CambiarColorTexto2Click);
    connect(CambiarColorTexto3, &QAction::triggered, this, &TForm_Lumo::CambiarColorTexto3Click);
    connect(BtnContraer, &QToolButton::clicked, this, &TForm_Lumo::BtnContraerClick);
    connect(BtnNoContraer, &QToolButton::clicked, this, &TForm_Lumo::BtnNoContraerClick);
    connect(Btn_RefTiempoClip, &QToolButton::clicked, this, &TForm_Lumo::Btn_RefTiempoClipClick);
    connect(Btn_EditorComenTec, &QToolButton::clicked, this, &TForm_Lumo::Btn_EditorComenTecClick);
    // What the comment shows is stored as it changes, however the text came
    // in; nothing is dropped in.
    Memo_ComentarioEvento->setAcceptDrops(false);
    Memo_ComentarioEvento->setToolTip(LangText[717]);
    Memo_ComentarioEvento->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo_ComentarioEvento, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu_EventosPopup();
        PopupMenu_Eventos->popup(Memo_ComentarioEvento->mapToGlobal(at));
    });
    BtnContraer->setToolTip(LangText[8530]);
    BtnNoContraer->setToolTip(LangText[8531]);
    Btn_RefTiempoClip->setToolTip(LangText[8532]);
    Memo_ComentarioEvento->installEventFilter(this);
    TreeView_Eventos->installEventFilter(this);
    // The comment is one field of its record, its lines "$"-separated; Tab
    // moves on, as in every box of one record field (a tab typed there would
    // be stored, and trimmed from the box when read again).
    Memo_ComentarioEvento->setTabChangesFocus(true);
    FilterTyping(Memo_ComentarioEvento, Separators(QStringLiteral(";$")));
    OnTextEdited(Memo_ComentarioEvento, [this] { Memo_ComentarioEventoKeyUp(); });
    FilterTyping(TreeView_Eventos);

    // Labels: the tree's own editor gives way to the label combo.
    connect(MultiEtiquetar1, &QAction::triggered, this, &TForm_Lumo::MultiEtiquetar1Click);
    FCB_Autocompletar = Make<QComboBox>(FlatPanelEventos, "FCB_Autocompletar");
    FCB_Autocompletar->setEditable(true);
    FCB_Autocompletar->setInsertPolicy(QComboBox::NoInsert);
    FCB_Autocompletar->setMaxVisibleItems(10);
    FCB_Autocompletar->setFrame(false);
    FCB_Autocompletar->hide();
    FCB_Autocompletar->installEventFilter(this);
    FCB_Autocompletar->lineEdit()->installEventFilter(this);
    // A label is a field of the event's record.
    FilterTyping(FCB_Autocompletar, Separators(QStringLiteral(";#$&")));
    connect(FCB_Autocompletar, &QComboBox::activated, this, [this] {
        // A choice from the dropped-down list.
        if (FCB_Autocompletar->view()->isVisible() || !FCB_Autocompletar->lineEdit()->hasFocus())
            CloseLabelCombo(true);
    });
    TreeView_Eventos->SetReadOnly(false);
    TreeView_Eventos->OnEditing = [this](RichTreeNode *node) { return TreeView_EventosEditing(node); };
    connect(TreeView_Eventos->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // Scrolled away from the node it covers, the combo goes.
        if (FCB_Autocompletar->isVisible() && TreeView_Eventos->GetNodeAt(QPoint(1, 1)) != AutocompleteTopItem)
            CloseLabelCombo(false);
    });

    // Replays are dragged inside the tree only.
    TreeView_Eventos->setAcceptDrops(true);
    TreeView_Eventos->setDragDropMode(QAbstractItemView::DragDrop);
    TreeView_Eventos->setDragEnabled(false);
    TreeView_Eventos->viewport()->installEventFilter(this);
    TreeView_Eventos->viewport()->setMouseTracking(true);
}

bool TForm_Lumo::EventTreeDragFilter(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
        TreeView_EventosStartDrag();
        [[fallthrough]];
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const QPoint at = drag->position().toPoint();
        // Near the top or bottom edge the tree scrolls by a line.
        QScrollBar *bar = TreeView_Eventos->verticalScrollBar();
        if (at.y() < 12)
            bar->setValue(bar->value() - 1);
        else if (at.y() > TreeView_Eventos->viewport()->height() - 12)
            bar->setValue(bar->value() + 1);
        if (drag->source() == TreeView_Eventos && TreeView_EventosDragOver(TreeView_Eventos->GetNodeAt(at)))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->source() == TreeView_Eventos) {
            drop->setDropAction(Qt::IgnoreAction);
            drop->accept();
            TreeView_EventosDragDrop(TreeView_Eventos->GetNodeAt(drop->position().toPoint()));
        }
        return true;
    }
    case QEvent::DragLeave:
        return true;
    case QEvent::MouseMove:
        TreeView_EventosMouseMove();
        return false;
    case QEvent::MouseButtonPress:
        // The press may choose another match's root, which makes that match
        // current before the press handler runs.
        m_matchRowAtPress = CurrentMatchRow();
        return false;
    default:
        return false;
    }
}

bool TForm_Lumo::EventEditingFilter(QObject *watched, QEvent *event)
{
    if (watched == TreeView_Eventos->viewport())
        return EventTreeDragFilter(event);
    if (FCB_Autocompletar && (watched == FCB_Autocompletar || watched == FCB_Autocompletar->lineEdit())) {
        // The keyboard is the window's again however the combo goes (a work
        // area made current or a panel resized hides it too): left set, the
        // flag would keep every shortcut and hot key off for good.
        if (event->type() == QEvent::Hide && watched == FCB_Autocompletar) {
            ModalBoxOpen = 0;
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                CloseLabelCombo(key != Qt::Key_Escape);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Another control of the window chosen drops the label; a message
            // box or another window taking the keyboard for a while does not:
            // it comes back to the box, whose text is still the one shown.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason
                && !FCB_Autocompletar->hasFocus() && !FCB_Autocompletar->lineEdit()->hasFocus())
                CloseLabelCombo(false);
        }
        return false;
    }
    if (watched == Memo_ComentarioEvento) {
        switch (event->type()) {
        case QEvent::FocusIn:
            Memo_ComentarioEventoEnter();
            break;
        case QEvent::FocusOut:
            ModalBoxOpen = 0;
            break;
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool selected = TreeView_Eventos->Selected() != nullptr;
            // No line breaks, nothing without a selection (the record's
            // separators are the filter's, refused with the reason).
            if (!selected || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                return !(key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll));
            break;
        }
        default:
            break;
        }
    } else if (watched == TreeView_Eventos && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (TreeView_Eventos->Selected() && IsRecordSeparator(key->text()))
            return true;
    } else if (watched == TreeView_Eventos && event->type() == QEvent::FocusIn) {
        TreeView_Eventos->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        TreeView_Eventos->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else if (watched == TreeView_Eventos && event->type() == QEvent::FocusOut) {
        SelectEventAtPlayback();
        TreeView_Eventos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        TreeView_Eventos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    return false;
}

// ---------------------------------------------------------------- choosing

void TForm_Lumo::TreeView_EventosMouseDown(Qt::MouseButtons buttons)
{
    if (!CurrentPlayer || !Form_Datos)
        return;
    if (WorkArea != 4)
        ActivateWorkArea(4);
    if (CurrentPlayer->PlayerFrameRate() < 1)
        return;
    TrimWorkingSet();
    RichTreeNode *node = TreeView_Eventos->Selected();
    if (TreeView_Eventos->Items()->Count() > 0)
        TreeView_Eventos->setFocus();
    if (node)
        CurrentPlayer->PausePlayer();
    Q_UNUSED(buttons);
    {
        BusyCursor busy;
        if (node && node->Level() > 0) {
            const int row = FindEventRow(HyperGrid_Eventos, node->Data());
            if (row > 0)
                HyperGrid_EventosClick(row);
            const QString type = HyperGrid_Eventos.Cell(Type, row);
            const bool beside = TagOf(Panel_Menu_Lumo) == 1 && ReportWindowVisible();
            TreeView_Eventos->setDragEnabled(type == QLatin1String("3") || (beside && type.toInt() < 6));
            BtnPlayJugada->raise();
        } else if (node) {
            // A match: its comment, no event current. The current match's
            // root takes its video to the start; another match's root only
            // switches to that match, whose video keeps its frame.
            const int matchRow = MatchRowOfRef(QString::number(node->Data()));
            const int before = m_matchRowAtPress >= 0 ? m_matchRowAtPress : CurrentMatchRow();
            if (matchRow >= 0 && matchRow != CurrentMatchRow())
                HG_ListaMultiPartidosClick(matchRow);
            const QString comment = Form_Datos->HG_ListaMultiPartidos.Cell(15, CurrentMatchRow());
            if (!comment.isEmpty())
                DollarTextToMemo(comment, Memo_ComentarioEvento);
            HyperGrid_Eventos.SetCurrentRow(EventListEnd(HyperGrid_Eventos));
            if (matchRow < 0 || matchRow == before)
                CurrentPlayer->SetPlayerFramePosition(PeriodFrames[1] < 1 ? 1 : PeriodFrames[1]);
        }
        m_matchRowAtPress = -1;
        SelectMatchSheetRowAtFrame(CurrentPlayer->PlayerFramePosition());
    }
    if (node && node->Level() > 0) {
        const int row = HyperGrid_Eventos.CurrentRow();
        const qint64 frame = CurrentPlayer->PlayerFramePosition();
        if (frame < CellNumber(HyperGrid_Eventos, Start, row) || frame > CellNumber(HyperGrid_Eventos, End, row))
            CurrentPlayer->SetPlayerFramePosition(CellNumber(HyperGrid_Eventos, Start, row));
    }
}

void TForm_Lumo::TreeView_EventosMouseMove()
{
    if (WorkArea != 4)
        ActivateWorkArea(4);
    if (TreeView_Eventos->Items()->Count() > 0 && TreeView_Eventos->Selected() && !FCB_Autocompletar->isVisible()
        && !TextEditorHasKeyboard())
        TreeView_Eventos->setFocus();
}

void TForm_Lumo::SelectEventAtPlayback()
{
    if (!CurrentPlayer)
        return;
    try {
        RichTreeModel *items = TreeView_Eventos->Items();
        if (items->Count() == 1) {
            TreeView_Eventos->SetSelected(nullptr);
            return;
        }
        const TextTable &grid = HyperGrid_Eventos;
        const int row = grid.CurrentRow();
        if (row < 1 || grid.Cell(Number, row).isEmpty())
            return;
        const qint64 frame = CurrentPlayer->PlayerFramePosition();
        if (frame < CellNumber(grid, Start, row) || frame > CellNumber(grid, End, row))
            return;
        bool ok = false;
        const qint64 key = grid.Cell(Key, row).toLongLong(&ok);
        // Roots carry match references, not event keys.
        if (RichTreeNode *node = ok ? items->FindByData(key, 1) : nullptr; node && node != items->Selected())
            TreeView_Eventos->SetSelected(node);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: SLCT8111 ") + QString::fromLocal8Bit(e.what()));
    }
}

void TForm_Lumo::TreeView_EventosClick()
{
    if (TreeView_Eventos->Selected()) {
        PlaybackMode = 1;
        if (TagOf(Panel_Menu_Lumo) == 0) {
            BtnFrIniJug->raise();
            BtnFrFinJug->setEnabled(false);
        }
    }
    PanelInfo_TiempoPosesion->hide();
    TreeView_Eventos->viewport()->update();
}

void TForm_Lumo::ShowEventStill(int row)
{
    const TextTable &grid = HyperGrid_Eventos;
    PhotoEventRow = row;
    HighlightEventPhoto(row);
    const QString match = grid.Cell(Match, row);
    const QString picture = FileInFolder(MatchFolder(MatchRowOfRef(match)), grid.Cell(Photo, row));
    if (!picture.isEmpty() && QFileInfo(picture).isFile()) {
        LoadImageFile(picture, Image_FotoPlay);
        Image_FotoPlay->show();
        Panel_FotoPlay->show();
        Panel_FotoPlay->raise();
        FitStillPictureToVideo();
    }
}

void TForm_Lumo::HyperGrid_EventosClick(int row)
{
    TextTable &grid = HyperGrid_Eventos;
    if (!Form_Datos || !CurrentPlayer || grid.Cell(Number, row).isEmpty() || CurrentPlayer->PlayerFrameRate() < 1)
        return;
    const QString match = grid.Cell(Match, row);
    if (match.isEmpty())
        return;
    // 1. The event's match becomes the match shown, its video and squads
    // with it, through the one switch of the current match.
    const int matchRow = MatchRowOfRef(match);
    if (matchRow >= 0 && matchRow != CurrentMatchRow()) {
        HG_ListaMultiPartidosClick(matchRow);
        if (matchRow != CurrentMatchRow() || !CurrentPlayer)
            return;
    } else if (match.toInt() < 0) {
        CurrentPlayer = VG_Partido0;
    }
    grid.SetCurrentRow(row);
    // 2. The event's frames and the next sequence.
    CurrentEventStart = CellNumber(grid, Start, row);
    CurrentEventEnd = CellNumber(grid, End, row);
    NextSequenceRow = 0;
    NextSequenceStart = NextSequenceEnd = 0;
    const int end = EventListEnd(grid);
    for (int r = row + 1; r < end; ++r) {
        if (grid.Cell(Level, r) == QLatin1String("0")) {
            NextSequenceRow = r;
            NextSequenceStart = CellNumber(grid, Start, r);
            NextSequenceEnd = CellNumber(grid, End, r);
            break;
        }
    }
    // 3. The video goes to the event.
    bool startOk = false, endOk = false;
    const qint64 start = grid.Cell(Start, row).toLongLong(&startOk);
    grid.Cell(End, row).toLongLong(&endOk);
    if (const RichTreeNode *node = TreeView_Eventos->Selected(); node && startOk && endOk) {
        Image_TipoClip->setPixmap(Pictures().ImageList_Eventos.Get(node->SelectedIndex()));
        Image_TipoClip->move(Panel_TipoClip->width() / 2 - 8, Panel_TipoClip->height() / 2 - 7);
        CurrentPlayer->SetPlayerFramePosition(start);
        SelectMatchSheetRowAtFrame(start);
        if (!CurrentPlayer->PlayerFileName().isEmpty())
            DrawPeriodGraph(0, GraficaPeriodosTiempo_P, CurrentPlayer);
    }
    // 4. The still picture of a photo event.
    const bool photo = grid.Cell(Type, row).toInt() == PhotoEvent;
    if (EventGridPanel *part = EventGridPanel::Of(this))
        part->ShowPhotoEditButton(photo);
    if (!photo) {
        Panel_FotoPlay->hide();
        MarcadorEjercicioActivo->hide();
    } else {
        ShowEventStill(row);
    }
    // 5. The trim bar, the panel under the tree and the comment.
    SyncClipBarToPlayback();
    RefreshEventPanel();
    DollarTextToMemo(grid.Cell(Comment, row), Memo_ComentarioEvento);
}

// ---------------------------------------------------------------- the menu

void TForm_Lumo::PopupMenu_EventosPopup()
{
    const RichTreeNode *node = TreeView_Eventos->Selected();
    const bool event = node && node->Level() > 0;
    const int row = event ? FindEventRow(HyperGrid_Eventos, node->Data()) : -1;
    for (QAction *a : {SecuenciaAjustada1, SecuenciaNoAjustada2, Desmarcar1, MultiEtiquetar1, CambiarColorTexto1,
                       CambiarColorTexto2, CambiarColorTexto3, EliminarEvento1, Grabarclipdevdeo1,
                       GuardarParaExportar1, AbrirenPaneldeExportacin1})
        a->setVisible(false);
    BorrartodoslosEventos1->setVisible(!event);
    BorrartodoslosEventos1->setEnabled(TreeView_Eventos->Items()->Count() > 0);
    const ImageList *glyphs = &Pictures().ImageList_Btn16;
    if (event && row > 0) {
        for (QAction *a : {CambiarColorTexto1, CambiarColorTexto2, CambiarColorTexto3, EliminarEvento1, MultiEtiquetar1})
            a->setVisible(true);
        const QString adjusted = HyperGrid_Eventos.Cell(Adjusted, row);
        const bool plain = adjusted.isEmpty() || adjusted == QLatin1String("0") || adjusted == QLatin1String("1");
        SecuenciaAjustada1->setVisible(plain);
        SecuenciaNoAjustada2->setVisible(adjusted == QLatin1String("2"));
        Grabarclipdevdeo1->setVisible(plain || adjusted == QLatin1String("2"));
        GuardarParaExportar1->setVisible(plain || adjusted == QLatin1String("2"));
        AbrirenPaneldeExportacin1->setVisible(adjusted == QLatin1String("3"));
        Desmarcar1->setVisible(adjusted == QLatin1String("3") || adjusted == QLatin1String("4"));
        const bool multi = node->Level() == 1 && HyperGrid_Eventos.Cell(Type, row) != QLatin1String("4");
        MultiEtiquetar1->setEnabled(multi);
        const bool clip = CellNumber(HyperGrid_Eventos, End, row) - CellNumber(HyperGrid_Eventos, Start, row) > 0;
        Grabarclipdevdeo1->setEnabled(clip);
        GuardarParaExportar1->setEnabled(clip);
        if (glyphs) {
            MultiEtiquetar1->setIcon(glyphs->Get(multi ? 53 : 52));
            Grabarclipdevdeo1->setIcon(glyphs->Get(clip ? 65 : 92));
            GuardarParaExportar1->setIcon(glyphs->Get(clip ? 93 : 4));
        }
    }
    QAction *marks[3] = {CambiarColorTexto1, CambiarColorTexto2, CambiarColorTexto3};
    for (int i = 0; i < 3; ++i) {
        marks[i]->setChecked(false);
        const bool on = node && node->FontColor() == kColourMarks[i].font;
        marks[i]->setText(LangText[on ? kColourMarks[i].unmark : kColourMarks[i].mark]);
    }
}

// ---------------------------------------------------------------- marks

void TForm_Lumo::SetAdjustedMark(bool adjusted)
{
    RichTreeNode *node = TreeView_Eventos->Selected();
    const int row = node && node->Level() > 0 ? FindEventRow(HyperGrid_Eventos, node->Data()) : -1;
    if (row > 0) {
        const QString state = HyperGrid_Eventos.Cell(Adjusted, row);
        const bool acts = adjusted ? state.isEmpty() || state.toInt() < 2 : state == QLatin1String("2");
        if (acts) {
            TreeView_Eventos->Items()->BeginUpdate();
            // The icon is the adjusted or plain member of the event's pair.
            QStringList cells = HyperGrid_Eventos.Row(row);
            cells[Adjusted] = adjusted ? QStringLiteral("2") : QStringLiteral("1");
            const int icon = EventIcon(cells);
            node->SetImageIndex(icon);
            node->SetSelectedIndex(icon);
            if (node->Level() == 1) {
                node->SetStateIndex(adjusted ? 2 : 1);
                HyperGrid_Eventos.SetCell(Adjusted, row, cells[Adjusted]);
            } else {
                node->SetStateIndex(-1);
            }
            if (adjusted && node->FontColor() == PlainEventColor)
                node->SetFontColor(Qt::black);
            TreeView_Eventos->Items()->EndUpdate();
        }
    }
    MarkMatchChanged();
}

void TForm_Lumo::SecuenciaAjustada1Click()
{
    SetAdjustedMark(true);
}

void TForm_Lumo::SecuenciaNoAjustada2Click()
{
    SetAdjustedMark(false);
}

void TForm_Lumo::ToggleColourMark(int mark)
{
    RichTreeNode *node = TreeView_Eventos->Selected();
    const int row = node && node->Level() > 0 ? FindEventRow(HyperGrid_Eventos, node->Data()) : -1;
    if (row <= 0)
        return;
    const ColourMark &m = kColourMarks[mark];
    const bool remove = node->FontColor() == m.font;
    HyperGrid_Eventos.SetCell(EventCol::Mark, row, remove ? QString() : QString::fromLatin1(m.select));
    // Unmarked, the node takes the colour its row gives it (as a rebuild would).
    node->SetFontColor(remove ? EventFontColor(HyperGrid_Eventos.Row(row), PlainEventColor) : m.font);
    if (TagOf(Panel_Menu_Lumo) == 1)
        BuildEventTree(TreeView_EventosBusqueda);
    MarkMatchChanged();
}

void TForm_Lumo::CambiarColorTexto1Click()
{
    ToggleColourMark(0);
}

void TForm_Lumo::CambiarColorTexto2Click()
{
    ToggleColourMark(1);
}

void TForm_Lumo::CambiarColorTexto3Click()
{
    ToggleColourMark(2);
}

// ---------------------------------------------------------------- tree buttons

void TForm_Lumo::BtnContraerClick()
{
    RichTreeModel *items = TreeView_Eventos->Items();
    if (items->Count() < 2)
        return;
    QVector<RichTreeNode *> open;
    for (RichTreeNode *n : items->Nodes())
        if (n->Level() == 1 && n->HasChildren() && TreeView_Eventos->IsExpanded(n))
            open.append(n);
    if (!open.isEmpty()) {
        for (RichTreeNode *n : open)
            TreeView_Eventos->Collapse(n);
    } else {
        TreeView_Eventos->FullCollapse();
        BtnNoContraer->raise();
    }
}

void TForm_Lumo::BtnNoContraerClick()
{
    RichTreeModel *items = TreeView_Eventos->Items();
    if (items->Count() < 2)
        return;
    bool rootOpen = false;
    for (int i = 0; i < items->TopLevelCount(); ++i)
        if (items->TopLevel(i)->HasChildren() && TreeView_Eventos->IsExpanded(items->TopLevel(i)))
            rootOpen = true;
    TreeView_Eventos->FullExpand();
    if (rootOpen) {
        BtnContraer->raise();
    } else {
        // The first expand shows each match's events without their children.
        for (RichTreeNode *n : items->Nodes())
            if (n->Level() == 1 && n->HasChildren())
                TreeView_Eventos->Collapse(n);
    }
}

void TForm_Lumo::Btn_RefTiempoClipClick()
{
    SetTag(Btn_RefTiempoClip, TagOf(Btn_RefTiempoClip) == 0 ? 1 : 0);
    BuildEventTree(TreeView_Eventos);
    UpdateMatchTitle();
}

// ---------------------------------------------------------------- comment

void TForm_Lumo::Memo_ComentarioEventoEnter()
{
    if (WorkArea != 4)
        ActivateWorkArea(4);
    if (!TreeView_Eventos->Selected())
        return;
    // Making the events area current hands the keyboard to the event tree:
    // the box clicked into takes it back, so what is typed goes into it.
    if (!Memo_ComentarioEvento->hasFocus())
        Memo_ComentarioEvento->setFocus(Qt::OtherFocusReason);
    ModalBoxOpen = 1;
}

void TForm_Lumo::Memo_ComentarioEventoKeyUp()
{
    const RichTreeNode *node = TreeView_Eventos->Selected();
    if (!node || !Form_Datos)
        return;
    const QString field = MemoToDollarText(Memo_ComentarioEvento->toPlainText());
    if (node->Level() > 0) {
        const int row = FindEventRow(HyperGrid_Eventos, node->Data());
        if (row > 0)
            HyperGrid_Eventos.SetCell(Comment, row, field);
    } else {
        Form_Datos->HG_ListaMultiPartidos.SetCell(15, CurrentMatchRow(), field);
    }
    MarkMatchChanged();
}

void TForm_Lumo::Btn_EditorComenTecClick()
{
    if (MainWindow())
        MainWindow()->OpenTechCommentsEditor(1, Memo_ComentarioEvento, nullptr);
}

// ---------------------------------------------------------------- labels

void TForm_Lumo::MultiEtiquetar1Click()
{
    RichTreeNode *parent = TreeView_Eventos->Selected();
    if (!parent || parent->Level() != 1 || !CurrentPlayer || !Form_Datos)
        return;
    TextTable &grid = HyperGrid_Eventos;
    const int parentRow = FindEventRow(grid, parent->Data());
    if (parentRow <= 0 || grid.Cell(Type, parentRow) == QLatin1String("4"))
        return;
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 71, this);
    RichTreeNode *label = nullptr;
    {
        RichTreeModel *items = TreeView_Eventos->Items();
        TreeView_Eventos->BeginUpdate();
        const auto update = qScopeGuard([this] { TreeView_Eventos->EndUpdate(); });
        const int row = InsertLabelRow(grid, parentRow, CurrentPlayer->PlayerFramePosition(), LangText[315]);
        // Before the node of the next row when that is a sibling, else last.
        const int next = row + 1;
        RichTreeNode *sibling = grid.Cell(Parent, next) == grid.Cell(Parent, row)
                                        && grid.Cell(Match, next) == grid.Cell(Match, row)
                                    ? items->FindByData(CellNumber(grid, Key, next, -1), 2, 2)
                                    : nullptr;
        label = sibling && sibling->Parent() == parent ? items->Insert(sibling, LangText[315])
                                                       : items->AddChild(parent, LangText[315]);
        MakeRegister().DressEventNode(label, row);
        items->SetSelected(label);
    }
    MarkMatchChanged();
    Memo_ComentarioEvento->clear();
    if (TagOf(Panel_Menu_Lumo) == 1)
        BuildEventTree(TreeView_EventosBusqueda);
    TreeView_Eventos->viewport()->update();
    ShowCurrentEventPanel();
    lock.reset();
    TreeView_Eventos->setFocus();
    TreeView_Eventos->EditText(label);
}

bool TForm_Lumo::TreeView_EventosEditing(RichTreeNode *node)
{
    if (!node || node->Level() == 0 || !Form_Datos || KeepSheetEvent(FindEventRow(HyperGrid_Eventos, node->Data())))
        return false;
    BusyCursor busy;
    FCB_Autocompletar->clear();
    FCB_Autocompletar->addItems(LabelChoices(HyperGrid_Eventos, Form_Datos->HyperGrid_Lumo_Variables));
    const QRect rect = TreeView_Eventos->visualRect(TreeView_Eventos->Items()->IndexOf(node));
    const QRect tree = TreeView_Eventos->geometry();
    const int left = tree.left() + rect.left();
    FCB_Autocompletar->setGeometry(left, tree.top() + rect.top() - 1, qMax(40, tree.right() - 20 - left),
                                   FCB_Autocompletar->sizeHint().height());
    FCB_Autocompletar->setEditText(LabelEditText(node->Text()));
    FCB_Autocompletar->lineEdit()->selectAll();
    AutocompleteTopItem = TreeView_Eventos->GetNodeAt(QPoint(1, 1));
    ModalBoxOpen = 1;
    FCB_Autocompletar->show();
    FCB_Autocompletar->raise();
    FCB_Autocompletar->setFocus();
    // The list is not dropped down at once: a shown list would take the keys
    // the user types; the combo completes them from the same list.
    return false;
}

RichTreeNode *TForm_Lumo::LabelComboTarget() const
{
    // Open is not hidden by its own hide: the window may be off the screen
    // while it closes, the combo still holding what it showed.
    RichTreeNode *node = TreeView_Eventos->Selected();
    if (!FCB_Autocompletar || FCB_Autocompletar->isHidden() || TreeView_Eventos->Items()->Count() == 0 || !node
        || node->Level() == 0 || !Form_Datos)
        return nullptr;
    // A goal, card or substitution is never relabelled (its combo never opens).
    const int row = FindEventRow(HyperGrid_Eventos, node->Data());
    if (row <= 0 || IsMatchSheetEvent(HyperGrid_Eventos, row))
        return nullptr;
    // The text the combo opened with, confirmed as it was, changes nothing:
    // an event tagged with a subject and a variable shows only the variable
    // there, and would lose its subject as a free label.
    if (FCB_Autocompletar->currentText().trimmed() == LabelEditText(node->Text()).trimmed())
        return nullptr;
    return node;
}

void TForm_Lumo::ApplyAutocompleteLabel()
{
    RichTreeNode *node = LabelComboTarget();
    if (!node)
        return;
    TextTable &grid = HyperGrid_Eventos;
    const int row = FindEventRow(grid, node->Data());
    // The filter keeps the record files' field separators out of it.
    const QString typed = FCB_Autocompletar->currentText();
    QString label = typed;
    // A variable's name counts as that variable while a subject is chosen.
    const TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    int variable = -1;
    const QString match = CurrentMatchRef();
    if (!EventSubjectText.isEmpty())
        for (int r = 1; r < variables.RowCount(); ++r)
            if (!variables.Cell(2, r).isEmpty() && variables.Cell(2, r) == typed) {
                // The current match's own variable first: its trees give its path.
                if (variable < 0 || variables.Cell(11, r) == match)
                    variable = r;
                if (variables.Cell(11, r) == match)
                    break;
            }
    // The event is tagged with the variable as a press tags it: its path,
    // so that search and matrix find it under the variable.
    QString path;
    if (variable > 0) {
        path = typed.trimmed();
        const RichTreeNode *own = variables.Cell(11, variable) == match
                                      ? VariableTree(int(CellNumber(variables, 1, variable, 1)) - 1)
                                            ->Items()
                                            ->FindByData(CellNumber(variables, 0, variable, -1))
                                      : nullptr;
        if (own && own->Text() == typed)
            path = VariableNodePath(own);
    }
    const int level = node->Level();
    TreeView_Eventos->BeginUpdate();
    const auto update = qScopeGuard([this] { TreeView_Eventos->EndUpdate(); });
    if (variable > 0) {
        label = EventSubjectText + kCaptionSeparator + path;
        if (level == 1 || level == 2) {
            const QString image = variables.Cell(6, variable);
            grid.SetCell(Image, row, image);
            grid.SetCell(SelectedImage, row, image);
            bool ok = false;
            const int icon = image.toInt(&ok);
            node->SetImageIndex(ok ? icon : 17);
            node->SetSelectedIndex(node->ImageIndex());
        }
    }
    if (variable > 0 && level == 1) {
        grid.SetCell(Label, row, QString());
        grid.SetCell(Subject, row, EventSubjectText);
        grid.SetCell(Text, row, path);
    } else {
        if (variable > 0)
            grid.SetCell(Type, row, QStringLiteral("2"));
        grid.SetCell(Label, row, label);
        grid.SetCell(Subject, row, QString());
        grid.SetCell(Text, row, QString());
    }
    const int type = int(CellNumber(grid, Type, row, -1));
    const qint64 adjusted = CellNumber(grid, Adjusted, row, -1);
    if (type >= 1 && type <= 5) {
        node->SetFontColor(Qt::black);
        if (adjusted < 2)
            grid.SetCell(Adjusted, row, QStringLiteral("1"));
        if (type == 2)
            grid.SetCell(Type, row, QStringLiteral("1"));
    } else if (type == LabelEvent) {
        node->SetImageIndex(25);
        node->SetSelectedIndex(25);
        node->SetFontColor(Qt::black);
        if (adjusted < 2)
            grid.SetCell(Adjusted, row, QStringLiteral("2"));
    }
    for (const ColourMark &m : kColourMarks)
        if (grid.Cell(EventCol::Mark, row) == QLatin1String(m.select))
            node->SetFontColor(m.font);
    const int matchRow = MatchRowOfRef(grid.Cell(Match, row));
    node->SetText(MakeRegister().CaptionClock(row, matchRow) + label.trimmed());
    if (type == PhotoEvent)
        RenameEventPhoto(row, typed, node);
    // The line over the video words the new label as it words any event.
    UpdateMatchTitle();
    if (TagOf(Panel_Menu_Lumo) == 1)
        BuildEventTree(TreeView_EventosBusqueda);
    MarkMatchChanged(matchRow);
}

void TForm_Lumo::RenameEventPhoto(int row, const QString &name, RichTreeNode *node)
{
    TextTable &grid = HyperGrid_Eventos;
    const QString folder = MatchFolder(MatchRowOfRef(grid.Cell(Match, row)));
    const QString stored = grid.Cell(Photo, row);
    const QString oldFile = FileInFolder(folder, stored);
    if (folder.isEmpty() || oldFile.isEmpty() || !QFileInfo::exists(oldFile))
        return;
    const QString newName = name.trimmed() + QStringLiteral(".jpg");
    const QString newFile = FileInFolder(folder, newName);
    if (newFile == oldFile)
        return;
    // A name that is no plain file name, or one already taken, leaves the
    // picture as it is.
    if (!IsValidPathName(newName) || !FitsNameLength(newName) || FileNamePart(newName) != newName
        || QFileInfo::exists(newFile) || !RenameFileInside(oldFile, newFile, DataFolder())) {
        {
            ModalBoxScope modal(this);
            QApplication::beep();
            const QString text = IsValidPathName(newName) && QFileInfo::exists(newFile)
                                     ? LangText[1112] + QStringLiteral(" \"") + newName + QStringLiteral("\". ")
                                           + LangText[1113]
                                     : LangText[1113];
            ShowMessage(MsgIcon::Information, text, LangText[1004]);
        }
        QString caption = FileNamePart(stored);
        if (const int dot = caption.lastIndexOf(u'.'); dot > 0)
            caption.truncate(dot);
        node->SetText(caption);
        return;
    }
    grid.SetCell(Photo, row, newName);
    if (CurrentPhotoImage)
        CurrentPhotoImage->setToolTip(newName);
}

void TForm_Lumo::CloseLabelCombo(bool apply)
{
    if (!FCB_Autocompletar || FCB_Autocompletar->isHidden())
        return;
    // The keyboard goes back to the event tree only when the combo held it
    // (Enter, Escape, a scroll): a control the user clicked, which takes the
    // keyboard before the combo hears of it, keeps it.
    const QWidget *focus = QApplication::focusWidget();
    const bool held = !focus || focus == FCB_Autocompletar || FCB_Autocompletar->isAncestorOf(focus);
    if (apply)
        ApplyAutocompleteLabel();
    FCB_Autocompletar->hide();
    ModalBoxOpen = 0;
    if (held && TreeView_Eventos->Selected() && TreeView_Eventos->isVisible() && Panel2Lumo->isVisible())
        TreeView_Eventos->setFocus();
}

// ---------------------------------------------------------------- replay drag

void TForm_Lumo::TreeView_EventosStartDrag()
{
    if (const RichTreeNode *node = TreeView_Eventos->Selected(); node && node->Level() > 0) {
        const int row = FindEventRow(HyperGrid_Eventos, node->Data());
        if (row > 0)
            HyperGrid_Eventos.SetCurrentRow(row);
    }
}

bool TForm_Lumo::TreeView_EventosDragOver(const RichTreeNode *target) const
{
    const RichTreeNode *dragged = TreeView_Eventos->Selected();
    if (!target || !dragged || target->Level() != 1 || dragged->Level() == 0 || target == dragged->Parent())
        return false;
    return ReplayDropAllowed(HyperGrid_Eventos, HyperGrid_Eventos.CurrentRow(),
                             FindEventRow(HyperGrid_Eventos, target->Data()));
}

void TForm_Lumo::TreeView_EventosDragDrop(RichTreeNode *target)
{
    RichTreeNode *dragged = TreeView_Eventos->Selected();
    const auto manual = qScopeGuard([this] { TreeView_Eventos->setDragEnabled(false); });
    if (!target || !dragged || target == dragged || target->IsDescendantOf(dragged)
        || !TreeView_EventosDragOver(target))
        return;
    TextTable &grid = HyperGrid_Eventos;
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 74, this);
    RichTreeModel *items = TreeView_Eventos->Items();
    TreeView_Eventos->BeginUpdate();
    const auto update = qScopeGuard([this] { TreeView_Eventos->EndUpdate(); });
    // The grid decides where the replay stands: under the target, past its
    // earlier children; the node follows it there.
    const int targetRow = MoveReplayUnder(grid, grid.CurrentRow(), FindEventRow(grid, target->Data()));
    const int moved = FindEventRow(grid, dragged->Data());
    const int next = moved + 1;
    RichTreeNode *sibling = grid.Cell(Parent, next) == grid.Cell(Parent, moved)
                                    && grid.Cell(Match, next) == grid.Cell(Match, moved)
                                ? items->FindByData(CellNumber(grid, Key, next, -1), 2, 2)
                                : nullptr;
    if (sibling && sibling->Parent() == target)
        items->MoveTo(dragged, sibling, RichTreeModel::Attach::Insert);
    else
        items->MoveTo(dragged, target, RichTreeModel::Attach::AddChild);
    dragged->SetStateIndex(-1);
    items->SetSelected(target);
    grid.SetCurrentRow(targetRow);
    MarkMatchChanged(MatchRowOfRef(grid.Cell(Match, targetRow)));
}
