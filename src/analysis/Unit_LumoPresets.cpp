// The match-sheet preset buttons of the analysis window: one press registers
// a goal, a missed penalty, a card or an intervention for the subject picked
// in a team tree (with its match-sheet entry), or, in search mode, searches
// for the events of that kind.
#include "analysis/Unit_Lumo.h"

#include "analysis/OpenMatches.h"
#include "analysis/Unit_LumoParts.h"
#include "app/LanguageTable.h"
#include "platform/MessageBoxes.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "teams/Unit_DATOS.h"
#include "widgets/SharedPictures.h"
#include "widgets/FeatureUnavailable.h"

#include <QApplication>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

using namespace LumoParts;

namespace {
// The two intervention buttons' own glyphs: a plus on green, a minus on red.
QIcon InterventionGlyph(bool positive)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(positive ? QColor(0x2E, 0x8B, 0x3E) : QColor(0xC0, 0x39, 0x2B));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 7, 8, 2));
    if (positive)
        p.drawRect(QRectF(7, 4, 2, 8));
    return QIcon(pm);
}
} // namespace

void TForm_Lumo::CreatePresetButtons()
{
    QToolButton **hidden[] = {&BtnSujetos06, &BtnSujetos07, &BtnSujetos08};
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = "BtnSujetos0" + QByteArray::number(i + 6);
        *hidden[i] = Make<QToolButton>(PanelBotonesSujetos, name.constData());
        (*hidden[i])->setAutoRaise(true);
        (*hidden[i])->hide();
    }
    PanelBotonesSujetos2->setGeometry(0, PanelBotonesSujetos->y(), 2 * 26, PanelBotonesSujetos->height());
    PanelBotonesSujetos2->show();
    BtnSujetos2_01 = Make<QToolButton>(PanelBotonesSujetos2, "BtnSujetos2_01");
    BtnSujetos2_02 = Make<QToolButton>(PanelBotonesSujetos2, "BtnSujetos2_02");
    SetTag(BtnSujetos2_01, 27);
    SetTag(BtnSujetos2_02, 28);
    BtnSujetos2_01->setToolTip(LangText[SubjectHintText]);
    BtnSujetos2_02->setToolTip(LangText[SubjectHintText + 1]);
    BtnSujetos2_01->setIcon(InterventionGlyph(true));
    BtnSujetos2_02->setIcon(InterventionGlyph(false));

    FCB_Bus_Variables = Make<QRadioButton>(PanelTB2, "FCB_Bus_Variables");
    FCB_Bus_Variables->setText(LangText[8554]);

    for (QToolButton *b : {BtnSujetos01, BtnSujetos02, BtnSujetos03, BtnSujetos04, BtnSujetos05, BtnSujetos06,
                           BtnSujetos07, BtnSujetos08, BtnSujetos2_01, BtnSujetos2_02}) {
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIconSize(QSize(16, 16));
        connect(b, &QToolButton::clicked, this, [this, b] { BtnSujetos01Click(b); });
    }

    // The bars share the sheet panel: the interventions right-aligned, the
    // presets filling the rest, their buttons overlapping by one pixel.
    OnEventDo(PanelActa, QEvent::Resize, [this] {
        const int left = PanelBotonesSujetos->x();
        PanelBotonesSujetos2->move(PanelActa->width() - left - PanelBotonesSujetos2->width() - 1,
                                   PanelBotonesSujetos->y());
        PanelBotonesSujetos->resize(qMax(0, PanelBotonesSujetos2->x() - 2 * left + 1), PanelBotonesSujetos->height());
        BtnPanelActa->resize(PanelActa->width(), BtnPanelActa->height());
    });
    OnEventDo(PanelBotonesSujetos, QEvent::Resize, [this] {
        QToolButton *buttons[] = {BtnSujetos01, BtnSujetos02, BtnSujetos03, BtnSujetos04,
                                  BtnSujetos05, BtnSujetos06, BtnSujetos07, BtnSujetos08};
        const int n = qMin(TagOf(PanelBotonesSujetos), 8);
        if (n <= 0)
            return;
        const int bar = PanelBotonesSujetos->width(), height = PanelBotonesSujetos->height();
        const int width = n == 1 ? bar : (bar + n) / n;
        if (n >= 2)
            buttons[n - 1]->setGeometry(bar - width, 0, width, height);
        for (int i = n - 2; i >= 1; --i)
            buttons[i]->setGeometry(buttons[i + 1]->x() - width + 1, 0, width, height);
        buttons[0]->setGeometry(0, 0, n == 1 ? bar : buttons[1]->x() + 1, height);
        for (int i = 0; i < 8; ++i)
            buttons[i]->setVisible(i < n);
    });
    OnEventDo(PanelBotonesSujetos2, QEvent::Resize, [this] {
        const int bar = PanelBotonesSujetos2->width(), height = PanelBotonesSujetos2->height();
        BtnSujetos2_01->setGeometry(0, 0, bar / 2, height);
        const int second = BtnSujetos2_01->x() + BtnSujetos2_01->width() - 1;
        BtnSujetos2_02->setGeometry(second, 0, bar - second, height);
    });
}

void TForm_Lumo::BtnSujetos01Click(QToolButton *Sender)
{
    if (!Sender)
        return;
    const int tag = TagOf(Sender);
    const QString hint = Sender->toolTip();
    BusyCursor wait;

    // Search mode: the events of the button's kind.
    if (TagOf(Panel_Menu_Lumo) == 1) {
        TreeView_Eventos->BeginUpdate();
        const auto resume = qScopeGuard([this] { TreeView_Eventos->EndUpdate(); });
        FCB_Bus_Variables->setToolTip(hint);
        RunEventSearch(2);
        return;
    }

    SetTag(PanelActa, tag);
    PanelActa->setToolTip(QString());
    if (tag == 168) {
        ShowFeatureUnavailable();
        return;
    }
    if (EventSubjectText.isEmpty()) {
        ModalBoxScope modal(this);
        QApplication::beep();
        ShowMessage(MsgIcon::Information, LangText[8555],
                    LangText[1004]);
        return;
    }
    EventDescriptionText = hint;
    // A press that registers nothing leaves no event text behind for the
    // next event.
    bool registered = false;
    const auto close = qScopeGuard([this, &registered] {
        EventDescriptionText.clear();
        if (!registered)
            return;
        if (PlaybackMode == 2)
            ActivateWorkArea(4);
        MarkMatchChanged();
    });

    // One team tree holds the pick (a pick in one clears the other).
    RichTreeNode *pickA = TreeView_Equipo1->Selected(), *pickB = TreeView_Equipo2->Selected();
    if (!pickA == !pickB)
        return;
    TrcTreeView *tree = pickA ? TreeView_Equipo1 : TreeView_Equipo2;
    RichTreeNode *node = pickA ? pickA : pickB;
    const bool teamA = tree == TreeView_Equipo1;
    const qint64 frame = CurrentPlayer ? CurrentPlayer->PlayerFramePosition() : 0;
    // The sheet entry of the event just registered, at the frame it was
    // registered at.
    const auto sheet = [this](int code) {
        bool ok = false;
        const int at = HyperGrid_Eventos.Cell(EventCol::Registered, HyperGrid_Eventos.CurrentRow()).toInt(&ok);
        AddMatchSheetEntry(code, ok ? at : -1, 0);
    };
    const auto insert = [&](int type, int kind, int before, int after, int image, int selected) {
        InsertEvent(type, kind, frame, before, after, image, selected);
        registered = true;
    };

    switch (tag) {
    case 27: insert(PlainEvent, 2, 0, 0, 172, 171); break;
    case 28: insert(PlainEvent, 2, 0, 0, 174, 173); break;
    case 113:
        insert(PresetEvent, 2, 12, 4, 114, 113);
        sheet(113);
        break;
    case 124:
        insert(PresetEvent, 2, 6, 4, 126, 125);
        sheet(124);
        break;
    case 158: {
        BtnMOVIL_Equipos->setIcon(QIcon());
        if (node->Level() < 1 || node->ImageIndex() == 158)
            return;
        const int selected = teamA ? 160 : 161;
        insert(PresetEvent, 3, 30, 3, 159, selected);
        node->SetImageIndex(158);
        node->SetSelectedIndex(selected);
        KeepCallUpMarks(teamA ? 0 : 1, {node});
        BtnMOVIL_Equipos->setIcon(Pictures().ImageList_Eventos.Get(selected));
        sheet(158);
        break;
    }
    case 162: {
        // A player already sent off shows 163 until the sheet redraws the
        // line-ups, then 162 (sent off on the pitch): either ends the press.
        if (node->Level() < 1 || node->ImageIndex() == 162 || node->ImageIndex() == 163)
            return;
        insert(PresetEvent, 3, 30, 3, 163, teamA ? 164 : 165);
        {
            tree->BeginUpdate();
            const auto resume = qScopeGuard([tree] { tree->EndUpdate(); });
            RichTreeModel *items = tree->Items();
            const QString text = node->Text();
            items->Delete(node);
            RichTreeNode *root = items->GetFirstNode();
            tree->SetSelected(root);
            RichTreeNode *last = items->AddChild(root, text);
            last->SetImageIndex(163);
            last->SetSelectedIndex(163);
            tree->SetSelected(last);
            // The call-up lists him last too, so the tree refilled from it
            // (the match shown again, the record loaded again) keeps him there.
            if (Form_Datos) {
                TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
                const int column = teamA ? 27 : 28, row = CurrentMatchRow();
                matches.SetCell(column, row, WithPlayerLast(matches.Cell(column, row), text));
            }
            KeepCallUpMarks(teamA ? 0 : 1, {last});
        }
        BtnMOVIL_Equipos->hide();
        sheet(162);
        break;
    }
    default: break;
    }
}
