// The analysis window's workspace: the three layouts of its panels, the work
// area under the pointer with its highlight, the neutral look of every area,
// the marks of the team and variable trees, and the search panel's place.
#include "analysis/Unit_Lumo.h"

#include "analysis/EventRegister.h"
#include "analysis/LumoEventGrid.h"
#include "analysis/OpenMatches.h"
#include "analysis/Unit_LumoParts.h"
#include "analysis/Workspace.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "platform/RedrawLock.h"
#include "platform/RichTree.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "reports/UnitInformes.h"
#include "app/ProgramState.h"
#include "teams/Unit_DATOS.h"
#include "widgets/TextFilters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

using namespace LumoParts;

namespace {
const QColor kHighlightFrame = Qt::black;
// The menu: its header over the two mode buttons' row.
constexpr int kMenuHeight = kHeaderHeight + 34;

// The work areas are reset on every crossing of the pointer: a style sheet
// set again re-polishes the widget and all below it even when unchanged, so
// only a change is applied.
void SetStyleSheetOnChange(QWidget *w, const QString &sheet)
{
    if (w->styleSheet() != sheet)
        w->setStyleSheet(sheet);
}

void SetPaletteOnChange(QWidget *w, const QPalette &pal)
{
    if (w->palette() != pal || w->palette().resolveMask() != pal.resolveMask())
        w->setPalette(pal);
}

// A panel header's highlighted look: a label over the whole header, below
// the header's own buttons, showing its caption in the highlight's colours.
// The header keeps its neutral sheet, and the switch only shows or hides this
// label: a header's sheet set anew re-parses and re-polishes it (its font
// too) on every crossing of the pointer. The pointer passes through it to
// the header, whose cursor, drags and clicks stay as they are.
class LitHeader : public QLabel
{
public:
    explicit LitHeader(QLabel *header) : QLabel(header), m_header(header)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        Follow();
        lower();
        header->installEventFilter(this);
    }

    // The caption, alignment and size of the header, which may change while
    // this label shows.
    void Follow()
    {
        if (text() != m_header->text())
            setText(m_header->text());
        if (alignment() != m_header->alignment())
            setAlignment(m_header->alignment());
        if (geometry() != m_header->rect())
            setGeometry(m_header->rect());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_header && event->type() == QEvent::Resize)
            setGeometry(m_header->rect());
        return false;
    }

    void paintEvent(QPaintEvent *event) override
    {
        // A new caption repaints the header and so this label over it.
        if (text() != m_header->text())
            setText(m_header->text());
        QLabel::paintEvent(event);
    }

private:
    QLabel *m_header;
};

void SetHeaderLook(QLabel *header, const QColor &background, const QColor &text)
{
    const QString look = QStringLiteral("background:%1; color:%2; padding-left:22px; font-weight:bold;");
    // Every header is set to its neutral sheet on every switch: built once.
    static QHash<QString, QString> neutralSheets;
    QString &neutral = neutralSheets[header->objectName()];
    if (neutral.isEmpty())
        neutral = QStringLiteral("QLabel#%1{%2}").arg(header->objectName(),
                                                      look.arg(kNeutralHeader.name(), kNeutralHeaderFont.name()));
    SetStyleSheetOnChange(header, neutral);
    auto *lit = header->findChild<LitHeader *>(QString(), Qt::FindDirectChildrenOnly);
    if (background == kNeutralHeader && text == kNeutralHeaderFont) {
        if (lit && !lit->isHidden())
            lit->hide();
        return;
    }
    if (!lit)
        lit = new LitHeader(header);
    SetStyleSheetOnChange(lit, QStringLiteral("QLabel{%1}").arg(look.arg(background.name(), text.name())));
    lit->Follow();
    if (lit->isHidden())
        lit->show();
}

// A framed control's one-pixel frame in another colour than its sheet's
// border: once the control has painted itself, its outer ring (the border's
// place, under all the control holds) is painted in that colour. A colour
// switched this way repaints that ring alone, where a sheet or a re-polish
// would re-lay and repaint the control and all inside it on every crossing
// of the pointer.
class FramePainter : public QObject
{
public:
    static FramePainter &Instance()
    {
        static FramePainter painter;
        return painter;
    }

    // The frame painted in `colour`, or as the control's sheet draws it when
    // `colour` is invalid.
    void Set(QWidget *frame, const QColor &colour)
    {
        const auto it = m_colours.find(frame);
        if (it == m_colours.end()) {
            if (!colour.isValid())
                return;
            frame->installEventFilter(this);
            connect(frame, &QObject::destroyed, this, [this](QObject *gone) { m_colours.remove(gone); });
            m_colours.insert(frame, colour);
        } else if (*it == colour) {
            return;
        } else {
            *it = colour;
        }
        const QRect r = frame->rect();
        frame->update(QRegion(r) - QRegion(r.adjusted(1, 1, -1, -1)));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const QColor colour = m_colours.value(watched);
        if (!colour.isValid())
            return false;
        auto *frame = static_cast<QWidget *>(watched);
        static_cast<QObject *>(frame)->event(event);
        QPainter p(frame);
        const QRect r = frame->rect();
        p.fillRect(r.left(), r.top(), r.width(), 1, colour);
        p.fillRect(r.left(), r.bottom(), r.width(), 1, colour);
        p.fillRect(r.left(), r.top(), 1, r.height(), colour);
        p.fillRect(r.right(), r.top(), 1, r.height(), colour);
        return true;
    }

private:
    QHash<const QObject *, QColor> m_colours;
};

// A flat panel's body and one-pixel frame (the look MakePanel gives). The
// sheet holds the neutral frame (or a frame colour of its own); the frame
// colours the work areas switch to are painted over it.
void SetPanelLook(QFrame *panel, const QColor &body, const QColor &frame)
{
    if (!panel)
        return;
    const bool painted = frame == kHighlightFrame || frame == QColor(Qt::white);
    struct Built {
        QString name;
        QRgb body = 0, base = 0;
        QString sheet;
    };
    // The sheet is built once per panel and body.
    static QHash<const QFrame *, Built> built;
    const QRgb base = (painted ? kNeutralFrame : frame).rgb();
    Built &b = built[panel];
    if (b.sheet.isEmpty() || b.body != body.rgb() || b.base != base || b.name != panel->objectName()) {
        b.name = panel->objectName();
        b.body = body.rgb();
        b.base = base;
        b.sheet = QStringLiteral("QFrame#%1{background:%2; border:1px solid %3;}")
                      .arg(b.name, body.name(), QColor(base).name());
    }
    SetStyleSheetOnChange(panel, b.sheet);
    FramePainter::Instance().Set(panel, painted ? frame : QColor());
}

// The comment memo's border: grey, or black while the events area is current.
void SetMemoBorder(QWidget *memo, bool lit)
{
    static const QString sheet = QStringLiteral("QPlainTextEdit{border:1px solid %1;}").arg(kNeutralFrame.name());
    SetStyleSheetOnChange(memo, sheet);
    FramePainter::Instance().Set(memo, lit ? kHighlightFrame : QColor());
}

void Paint(QWidget *w, const QColor &colour)
{
    if (!w)
        return;
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    SetPaletteOnChange(w, pal);
}

// A tree's vertical scroll bar shown or hidden; set again, the same policy
// still lays the tree's scroll area out anew.
void SetScrollBarPolicy(TrcTreeView *tree, Qt::ScrollBarPolicy policy)
{
    if (tree->verticalScrollBarPolicy() != policy)
        tree->setVerticalScrollBarPolicy(policy);
}

void SetTextColour(QWidget *w, const QColor &colour)
{
    if (!w)
        return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    pal.setColor(QPalette::ButtonText, colour);
    SetPaletteOnChange(w, pal);
}

// Every node of a tree, roots included.
void ForEachNode(TrcTreeView *tree, const std::function<void(RichTreeNode *)> &act)
{
    for (RichTreeNode *node : tree->Items()->Nodes())
        act(node);
}
} // namespace

// ---------------------------------------------------------------- controls

void TForm_Lumo::CreateSearchPanelControls()
{
    // The search panel's own controls, laid out here and filled by the
    // search work.
    FCB_Bus_MostrarTodos = Make<QRadioButton>(PanelTB2, "FCB_Bus_MostrarTodos");
    FCB_Bus_MostrarTodos->setText(LangText[8585]);
    FCB_Bus_MostrarTodos->setChecked(true);
    FCB_Bus_Texto = Make<QRadioButton>(PanelTB2, "FCB_Bus_Texto");
    FCB_Bus_MatrizDatos = Make<QRadioButton>(PanelTB2, "FCB_Bus_MatrizDatos");
    FCB_Bus_MatrizDatos->setText(LangText[8507]);
    Edit_BuscarTexto = Make<QComboBox>(PanelTB2, "Edit_BuscarTexto");
    Edit_BuscarTexto->setEditable(true);
    TakesAnyText(Edit_BuscarTexto); // a search, never stored
    BitBtnInicioBusqueda = MakeButton(PanelTB2, "BitBtnInicioBusqueda", LangText[8526]);
    FCB_FiltrosChecks = Make<QCheckBox>(PanelTB2, "FCB_FiltrosChecks");
    Btn_FiltroRojo = MakeButton(PanelTB2, "Btn_FiltroRojo", QString());
    Btn_FiltroNaranja = MakeButton(PanelTB2, "Btn_FiltroNaranja", QString());
    Btn_FiltroVerde = MakeButton(PanelTB2, "Btn_FiltroVerde", QString());
    BtnJugadaxJugada = MakeButton(PanelTB2, "BtnJugadaxJugada", QString(),
                                  LangText[8586]);
    BtnJugadaxJugada->setEnabled(false);

    const int line = 22;
    FCB_Bus_MostrarTodos->setGeometry(6, 4, 170, line);
    FCB_Bus_Texto->setGeometry(6, 4 + line, 175, line);
    FCB_Bus_Variables->setGeometry(6, 4 + 2 * line, 175, line);
    FCB_Bus_MatrizDatos->setGeometry(6, 4 + 3 * line, 175, line);
    Edit_BuscarTexto->setGeometry(185, 4 + line, 160, line);
    BitBtnInicioBusqueda->setGeometry(349, 4 + line, 60, line);
    FCB_FiltrosChecks->setGeometry(6, 4 + 4 * line, 20, line);
    int x = 28;
    const QColor filters[] = {QColor(0xE0, 0x30, 0x30), QColor(0xF0, 0x90, 0x20), QColor(0x30, 0xB0, 0x40)};
    QToolButton *filterButtons[] = {Btn_FiltroRojo, Btn_FiltroNaranja, Btn_FiltroVerde};
    for (int i = 0; i < 3; ++i) {
        filterButtons[i]->setCheckable(true);
        filterButtons[i]->setGeometry(x, 4 + 4 * line + 3, 16, 16);
        // Released a pale swatch, pressed the full colour sunk in a dark frame.
        filterButtons[i]->setStyleSheet(QStringLiteral("QToolButton{background:%1; border:1px solid silver;}"
                                                       "QToolButton:checked{background:%2; border:2px solid black;}")
                                            .arg(LightenColor(filters[i], 65).name(), filters[i].name()));
        x += 20;
    }
    BtnJugadaxJugada->resize(200, 24);
}

// ---------------------------------------------------------------- layouts

void TForm_Lumo::ArrangeWorkspace(int layout)
{
    WorkspaceLayout = layout;
    const int margin = Program().PanelGap;
    PanelLumo->setGeometry(rect());
    PanelTop_Lumo->setGeometry(0, 0, PanelLumo->width(), kTopBarHeight);
    const int top = PanelTop_Lumo->y() + PanelTop_Lumo->height() + margin;
    Panel2Lumo->setGeometry(margin, top, qMax(0, PanelLumo->width() - margin - margin),
                            qMax(0, PanelLumo->height() - top - margin));
    Panel_IconoLumo->show();
    LabelVersionFormLumo->show();

    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 9, this);
    // The busy cover goes on every way out (after the lock, which is released last).
    struct HideCover {
        QWidget *cover;
        ~HideCover() { cover->hide(); }
    } hideCover{Panel_HourGlass};

    const int W = Panel2Lumo->width(), H = Panel2Lumo->height();
    const auto teamsColumn = [&] {
        const int gap = PanelEquipos_2->x();
        PanelEquipos->resize(PanelEquipos->width(), PanelEquipos_2->y() + PanelEquipos_2->height() + gap);
        PanelActa->setGeometry(0, PanelEquipos->height() - 1, PanelEquipos->width(),
                               PanelBotonesSujetos->y() + PanelBotonesSujetos->height() + PanelBotonesSujetos->x());
        // The pitch collapsed to its header at the bottom.
        PitchPanelHeight = PanelEquipos->width() * 4 / 7;
        SetTag(BtnPanelCampo, 0);
        PanelCampo->setGeometry(0, PanelCampo->y(), PanelEquipos->width(), PanelCampo->height());
        PlacePitchPanel();
        const int variablesTop = PanelActa->height() > 0 ? PanelActa->y() + PanelActa->height() - 1
                                                         : PanelEquipos->y() + PanelEquipos->height() - 1;
        PanelVariables->setGeometry(0, variablesTop, PanelEquipos->width(),
                                    qMax(0, PanelCampo->y() - variablesTop + 1));
    };

    if (layout == 0) {
        const int teamsWidth = ReportWindowVisible() ? W / 2 : W / 4 + PanelModoCampograma->width();
        PanelEquipos->setGeometry(0, 0, teamsWidth, PanelEquipos->height());
        teamsColumn();
        PanelPartido->setGeometry(PanelEquipos->width() - 1, 0, W * 3 / 7, H * 3 / 4);
        // The events column (its left and width first: the search panel
        // takes them), the menu at its top.
        const int eventsLeft = PanelPartido->x() + PanelPartido->width() - 1;
        Panel_Menu_Lumo->setGeometry(eventsLeft, 0, W - eventsLeft, kMenuHeight);
        PanelEventos->setGeometry(eventsLeft, PanelEventos->y(), W - eventsLeft, PanelEventos->height());
        Panel_TipoBusqueda->move(Panel_TipoBusqueda->x(), Panel_Menu_Lumo->height() - 1);
        if (TagOf(Panel_Menu_Lumo) == 1) {
            LayoutSearchPanel(TagOf(PanelTB2));
        } else {
            // In edit mode the search panel has no height.
            Panel_TipoBusqueda->setGeometry(eventsLeft, Panel_TipoBusqueda->y(), W - eventsLeft, 0);
        }
        const int eventsTop = Panel_TipoBusqueda->y() + qMax(0, Panel_TipoBusqueda->height() - 1);
        PanelEventos->setGeometry(eventsLeft, eventsTop, W - eventsLeft, H - eventsTop);
        const int underVideo = PanelPartido->y() + PanelPartido->height() - 1;
        PanelInsertEvent->setGeometry(PanelPartido->x(), underVideo, PanelPartido->width(), H - underVideo);
        PanelCronograma->setGeometry(PanelInsertEvent->geometry());
        const int gap = PanelEquipos_2->x();
        const int insertTop = BtnPanelInsertEvent->height() + gap;
        Btn_InsertarEvent->setGeometry(gap, insertTop, PanelInsertEvent->width() / 2 - 3 * gap / 2,
                                       qMax(0, PanelInsertEvent->height() - insertTop - gap));
        // What the layouts beside a report hid or covered comes back: the
        // variables and the menu (the video below).
        PanelVariables->show();
        Panel_Menu_Lumo->raise();
    } else if (layout == 8 || layout == 9) {
        PlaceReportHeaderButtons();
        Panel_IconoLumo->hide();
        LabelVersionFormLumo->hide();
        Panel_Menu_Lumo->lower();
        Panel_TipoBusqueda->move(Panel_TipoBusqueda->x(), 0);
        Panel_TipoBusqueda->raise();
        const int title = PanelTituloPartido->height();
        if (layout == 8) {
            LayoutSearchPanel(-1);
            RunEventSearch(-1);
            Panel_TipoBusqueda->raise();
            PanelPartido->raise();
            PanelEventos->raise();
            for (QWidget *back : {PanelEquipos, PanelActa, PanelCampo, PanelVariables})
                back->lower();
            PanelVariables->hide();
            Panel_TipoBusqueda->setGeometry(0, Panel_TipoBusqueda->y(), W, Panel_TipoBusqueda->height());
            Panel_TipoBusqueda->show();
            Panel_TipoBusqueda->raise();
            PanelPartido->setGeometry(0, Panel_TipoBusqueda->height() - 1, W, W * 9 / 16 + title);
        } else {
            PanelInsertEvent->lower();
            PanelCronograma->hide();
            PanelCronograma->lower();
            PanelEquipos->setGeometry(0, 0, W * 4 / 10, PanelEquipos->height());
            teamsColumn();
            PanelVariables->show();
            const int left = PanelEquipos->width() - 1;
            PanelEventos->setGeometry(left, PanelEventos->y(), W - left, PanelEventos->height());
            LayoutSearchPanel(1);
            Panel_TipoBusqueda->setGeometry(left, Panel_TipoBusqueda->y(), W - left, Panel_TipoBusqueda->height());
            PanelPartido->setGeometry(left, Panel_TipoBusqueda->height() - 1, Panel_TipoBusqueda->width(),
                                      Panel_TipoBusqueda->width() * 9 / 16 + title);
        }
        PanelTituloPartido->resize(PanelPartido->width(), title);
        const int eventsTop = PanelPartido->y() + PanelPartido->height() + 1;
        PanelEventos->setGeometry(PanelPartido->x(), eventsTop, PanelPartido->width(), qMax(0, H - eventsTop));
        PanelEventos->show();
        if (layout == 9) {
            // Top first: variables, teams, events, video, search panel.
            for (QWidget *w : {static_cast<QWidget *>(Panel_TipoBusqueda), static_cast<QWidget *>(PanelPartido),
                               static_cast<QWidget *>(PanelEventos), static_cast<QWidget *>(PanelEquipos),
                               static_cast<QWidget *>(PanelVariables)})
                w->raise();
        }
        UpdateMatchTitle();
        LayoutVideoArea(2, TagOf(PanelMarcador_Ppal));
    }
    LayoutPanelInsides();
    // The video beside a report filled its panel's width under the title:
    // alone it goes back in its panel, under the scoreboard.
    if (layout == 0 && VideoLayoutMode == 2)
        PlaceVideoArea(0, TagOf(PanelMarcador_Ppal));
}

void TForm_Lumo::LayoutSearchPanel(int kind)
{
    Panel_TipoBusqueda->setGeometry(PanelEventos->x(), Panel_TipoBusqueda->y(), PanelEventos->width(),
                                    Panel_TipoBusqueda->height());
    BtnJugadaxJugada->move(FCB_FiltrosChecks->x(), Btn_FiltroRojo->y() + Btn_FiltroRojo->height() + 8);
    FCB_Bus_Texto->setText(LangText[708]);
    Edit_BuscarTexto->move(185, Edit_BuscarTexto->y());
    BtnJugadaxJugada->raise();
    const int gap = 4;
    PanelTB2->setGeometry(gap, kHeaderHeight + gap, qMax(0, Panel_TipoBusqueda->width() - 2 * gap),
                          BtnJugadaxJugada->y() + BtnJugadaxJugada->height());
    Panel_TipoBusqueda->resize(Panel_TipoBusqueda->width(), PanelTB2->y() + PanelTB2->height() + PanelTB2->x());
    const QWidget *above = ReportWindowVisible() ? static_cast<QWidget *>(PanelPartido) : Panel_TipoBusqueda;
    const int eventsTop = above->y() + above->height() - 1;
    PanelEventos->setGeometry(PanelEventos->x(), eventsTop, PanelEventos->width(),
                              qMax(0, Panel2Lumo->height() - eventsTop));

    const bool text = kind == 0;
    // The search types' captions take the width their rows leave them: the
    // text box shares the text search's row only while it shows.
    const int full = qMax(0, PanelTB2->width() - 2 * FCB_Bus_Texto->x());
    for (QRadioButton *type : {FCB_Bus_MostrarTodos, FCB_Bus_Variables})
        type->resize(full, type->height());
    FCB_Bus_Texto->resize(text ? qMax(0, Edit_BuscarTexto->x() - FCB_Bus_Texto->x() - 2) : full,
                          FCB_Bus_Texto->height());
    FCB_Bus_Texto->setToolTip(FCB_Bus_Texto->text());
    Edit_BuscarTexto->setVisible(text);
    BitBtnInicioBusqueda->setVisible(text);
    if (text)
        Panel_TipoBusqueda->raise();
    if (kind == 1 || kind == 2) {
        for (TrcTreeView *tree : {TreeView_Equipo1, TreeView_Equipo2, TreeViewVariables_G1, TreeViewVariables_G2,
                                  TreeViewVariables_G3, TreeViewVariables_G4, TreeViewVariables_G5})
            tree->SetSelected(nullptr);
    }
    if (kind == 1) {
        PanelActa->move(PanelActa->x(), PanelEquipos->height() - 1);
        const int variablesTop = PanelActa->height() > 0 ? PanelActa->y() + PanelActa->height() - 1
                                                         : PanelEquipos->y() + PanelEquipos->height() - 1;
        PanelCronograma->setGeometry(PanelInsertEvent->x(), PanelCronograma->y(), PanelPartido->width(),
                                     PanelCronograma->height());
        PanelVariables->setGeometry(PanelVariables->x(), variablesTop, PanelVariables->width(),
                                    qMax(0, PanelCampo->y() - variablesTop + 1));
    }
    Panel_MatrizDatos->setVisible(kind == 2);
    if (kind == 2)
        Panel_MatrizDatos->raise();
    Panel_TipoBusqueda->show();
    if (kind >= 0 && kind <= 2 && ImageCronograma1->width() > 0 && ImageCronograma1->height() > 0) {
        QPixmap white(ImageCronograma1->size());
        white.fill(Qt::white);
        ImageCronograma1->setPixmap(white);
    }
}

// ---------------------------------------------------------------- work areas

QLabel *TForm_Lumo::WorkAreaHeader(int area) const
{
    switch (area) {
    case 0: return Panel2_Menu_Lumo;
    case 1: return BtnPanelEquipos;
    case 2: return BtnPanelVariables;
    case 4: return BtnPanelEventos;
    case 5: return BtnPanelCronograma;
    case 6: return BtnPanelCampo;
    case 7: return BtnPanelInsertEvent;
    case 9: return BtnPanelActa;
    case 10: return PanelTituloPartido;
    case 11: return Panel_Variables_GX;
    case 12: return Btn_MatrizDatos;
    default: return nullptr;
    }
}

void TForm_Lumo::ResetWorkspaceAppearance()
{
    // 1-2. No area; the scroll timer and the overlays over the video off.
    WorkArea = 0;
    if (PanelBotonesPlay_VideoPL)
        SetTag(PanelBotonesPlay_VideoPL, 0);
    SetTag(PanelPlayPartido, 0);
    Timer_Scroll->stop();
    Btn_Config->hide();
    Btn_InserVoz->hide();
    if (CurrentPlayer)
        CurrentPlayer->unsetCursor();
    PanelVideoPartido->unsetCursor();
    for (QWidget *overlay : {static_cast<QWidget *>(PanelPlayPartido), static_cast<QWidget *>(PanelBotonesPartido),
                             static_cast<QWidget *>(PositionTrackBarPartido),
                             static_cast<QWidget *>(Position2TrackBarPartido)})
        overlay->hide();
    // 3-5. Drag buttons, the current-event mark, the pop-up.
    if (EventSubjectText.isEmpty() || TagOf(Panel_Menu_Lumo) == 1) {
        BtnMOVIL_Equipos->hide();
        SetTag(BtnMOVIL_Equipos, -1);
    }
    BtnMOVIL_Variables->hide();
    SetTag(BtnMOVIL_Variables, -1);
    if (PlaybackMode == 1 || PlaybackMode == 3)
        MarcadorCronoG1_EventoActual->hide();
    if (!PanelDragArmed)
        PanelVolSpeed->hide();
    // 6. The selection bar under the mode button.
    QToolButton *mode = TagOf(Panel_Menu_Lumo) == 1 ? Btn_AplicLumo_Buscar2 : Btn_AplicLumo_Editar2;
    Modo_Selecc->move(mode->x(), mode->y() + mode->height() - Modo_Selecc->height() - 1);
    Paint(Modo_Selecc, Qt::gray);

    // 7. The neutral look of every area.
    for (int area : {0, 1, 2, 4, 5, 6, 7, 9, 10, 11, 12})
        SetHeaderLook(WorkAreaHeader(area), kNeutralHeader, kNeutralHeaderFont);
    BtnMaxVideo_VG_Objetivo->hide();
    for (QFrame *panel : {PanelEquipos, PanelEquipos_2, PanelActa, PanelVariables, PanelEventos, FlatPanelEventos,
                          PanelCronograma, PanelCronograma1, PanelCronograma0, PanelBotonesCronograma,
                          PanelInsertEvent, PanelCampo, Panel_TipoBusqueda, PanelTB2})
        SetPanelLook(panel, Qt::white, kNeutralFrame);
    SetPanelLook(PanelTW_Equipo1, Qt::white, Qt::white);
    SetPanelLook(PanelTW_Equipo2, Qt::white, Qt::white);
    SetScrollBarPolicy(TreeView_Equipo1, Qt::ScrollBarAlwaysOff);
    SetScrollBarPolicy(TreeView_Equipo2, Qt::ScrollBarAlwaysOff);
    Destacar_EquipoJugador_Seleccionado();
    for (QWidget *bar : {static_cast<QWidget *>(PanelBotonesSujetos), static_cast<QWidget *>(PanelBotonesSujetos2)})
        SetPanelLook(static_cast<QFrame *>(bar), Qt::white, kNeutralFrame);
    if (Panel_InfoVariable)
        Panel_InfoVariable->hide();
    PanelBotonesEventos->hide();
    if (FCB_Autocompletar)
        FCB_Autocompletar->hide();
    SetTextColour(Label_PanelDuracion, Qt::gray);
    for (QToolButton *b : {BtnPlayJugada, BtnPauseJugada, BtnJugadaxJugada})
        b->setEnabled(false);
    Memo_ComentarioEvento->raise();
    SetTextColour(Memo_ComentarioEvento, QColor(0xC0, 0xC0, 0xC0));
    SetMemoBorder(Memo_ComentarioEvento, false);
    HyperGrid_Eventos.setProperty("Highlight", QColor(0xC0, 0xC0, 0xC0));
    for (QWidget *trim : {static_cast<QWidget *>(PanelTrackBar_ClipVideoPL), static_cast<QWidget *>(Btn_IniClip),
                          static_cast<QWidget *>(Btn_FinClip)})
        trim->hide();
    for (QFrame *line : {LineaMargenIzdoCronograma1, LineaMargenDchoCronograma1, LineaMargenInfCronograma1})
        Paint(line, kNeutralFrame);
    ImageCronograma1->setCursor(Qt::ArrowCursor);
    for (QWidget *control : {static_cast<QWidget *>(FCB_Bus_MostrarTodos), static_cast<QWidget *>(FCB_Bus_Texto),
                             static_cast<QWidget *>(FCB_Bus_Variables), static_cast<QWidget *>(FCB_Bus_MatrizDatos),
                             static_cast<QWidget *>(FCB_FiltrosChecks)})
        SetTextColour(control, QColor(0xC0, 0xC0, 0xC0));

    // 8. The event tree follows the playing frame.
    SelectEventAtPlayback();
}

void TForm_Lumo::ActivateWorkArea(int area)
{
    // Showing or hiding a control under the pointer (the subject button, the
    // transport strip) makes the toolkit send enter events at once, and their
    // handlers ask for a work area again before WorkArea holds this one: such
    // a request is the pointer's echo of this call and is dropped, never run
    // inside it.
    if (m_activatingWorkArea)
        return;
    // An event's label being typed keeps the keyboard while the pointer only
    // passes over another area (as it does when a message box closes over
    // it): taking the area would close the box and lose what it shows. A
    // click elsewhere still ends it, by the box's own focus rule.
    if (FCB_Autocompletar && FCB_Autocompletar->isVisible() && area != WorkArea
        && QApplication::mouseButtons() == Qt::NoButton)
        return;
    const QScopedValueRollback activating(m_activatingWorkArea, true);
    // While the video is paused the switch holds the program's update lock
    // (no other rebuild takes it meanwhile), but leaves the window's updates
    // on: nothing here lets the event loop run, so its many look changes
    // already reach the screen in one paint, of the controls that changed.
    // Turning the window's updates off and on again would repaint all of it,
    // every panel, tree and the video picture, on every crossing of the
    // pointer.
    std::optional<RedrawLockGuard> lock;
    if (CurrentPlayer && CurrentPlayer->PlayerState() == ps_Paused)
        lock.emplace(RedrawLockOwner(), 252, nullptr);
    ResetWorkspaceAppearance();
    WorkArea = area;
    if (area == -1)
        return;
    const QColor bar = PanelTop_Lumo->palette().color(QPalette::Window);
    if (QLabel *header = WorkAreaHeader(area))
        SetHeaderLook(header, bar, TextColorOn(bar));

    const bool editMode = TagOf(Panel_Menu_Lumo) == 0;
    switch (area) {
    case 0:
        Paint(Modo_Selecc, bar);
        break;
    case 1: {
        for (TrcTreeView *tree : {TreeView_Equipo1, TreeView_Equipo2}) {
            if (!tree->Selected())
                continue;
            tree->setFocus();
            auto *frame = static_cast<QFrame *>(tree->parentWidget());
            SetPanelLook(frame, Qt::white, kHighlightFrame);
            frame->raise();
            SetScrollBarPolicy(tree, Qt::ScrollBarAsNeeded);
        }
        PlaceCornerButtons(BtnPanelEquipos, editMode);
        break;
    }
    case 2:
        if (editMode || TagOf(PanelTB2) == 1) {
            SetPanelLook(PanelBotonesVariables, Qt::white, kHighlightFrame);
            PanelBotonesVariables->show();
        }
        if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
            focus->clearFocus();
        PlaceCornerButtons(BtnPanelVariables, editMode);
        break;
    case 4: {
        PanelBotonesEventos->show();
        SetPanelLook(FlatPanelEventos, Qt::white, kHighlightFrame);
        SetTextColour(Label_PanelDuracion, Qt::blue);
        for (QWidget *trim : {static_cast<QWidget *>(PanelTrackBar_ClipVideoPL), static_cast<QWidget *>(Btn_IniClip),
                              static_cast<QWidget *>(Btn_FinClip)})
            trim->show();
        HyperGrid_Eventos.setProperty("Highlight", ColorValueToQColor(0xFF8000));
        SetTextColour(Memo_ComentarioEvento, Qt::black);
        SetMemoBorder(Memo_ComentarioEvento, true);
        SelectGridRowAtPlayback();
        if (TreeView_Eventos->Selected()) {
            BtnPlayJugada->setEnabled(true);
            BtnPauseJugada->setEnabled(true);
            if (CurrentPlayer && CurrentPlayer->PlayerState() == ps_Paused)
                SyncClipBarToPlayback();
            const int current = HyperGrid_Eventos.CurrentRow();
            if (EventGridPanel *part = EventGridPanel::Of(this))
                part->ShowPhotoEditButton(current > 0
                                          && HyperGrid_Eventos.Cell(EventCol::Type, current).toInt() == PhotoEvent);
            if (TreeView_Eventos->isVisible() && Panel2Lumo->isVisible() && !TextEditorHasKeyboard())
                TreeView_Eventos->setFocus();
        }
        RefreshEventPanel();
        break;
    }
    case 5:
        for (QFrame *panel : {PanelCronograma1, PanelCronograma0, PanelBotonesCronograma})
            SetPanelLook(panel, Qt::white, kHighlightFrame);
        for (QFrame *line : {LineaMargenIzdoCronograma1, LineaMargenDchoCronograma1, LineaMargenInfCronograma1})
            Paint(line, kHighlightFrame);
        if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
            focus->clearFocus();
        break;
    case 6:
        if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
            focus->clearFocus();
        break;
    case 9:
        SetPanelLook(PanelBotonesSujetos, Qt::white, kHighlightFrame);
        SetPanelLook(PanelBotonesSujetos2, Qt::white, kHighlightFrame);
        break;
    case 10:
        if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
            focus->clearFocus();
        if (Panel_MatrizDatos->isHidden() || Panel_MatrizDatos->width() == PanelEquipos->width())
            PlaceCornerButtons(PanelTituloPartido, false);
        if (FloatingPanelMode == 0)
            PanelVideoPartido->raise();
        if (!ReportWindowVisible()) {
            BtnMaxVideo_VG_Objetivo->show();
            BtnMaxVideo_VG_Objetivo->raise();
        }
        break;
    case 11:
        SetPanelLook(Panel_TipoBusqueda, Qt::white, kHighlightFrame);
        SetPanelLook(PanelTB2, Qt::white, kHighlightFrame);
        for (QWidget *control : {static_cast<QWidget *>(FCB_Bus_MostrarTodos), static_cast<QWidget *>(FCB_Bus_Texto),
                                 static_cast<QWidget *>(FCB_Bus_Variables), static_cast<QWidget *>(FCB_Bus_MatrizDatos),
                                 static_cast<QWidget *>(FCB_FiltrosChecks)})
            SetTextColour(control, Qt::black);
        BtnJugadaxJugada->setEnabled(TreeView_Eventos->Items()->Count() >= 2 && TagOf(BtnJugadaxJugada) >= 1);
        break;
    default:
        break;
    }
}

void TForm_Lumo::SelectGridRowAtPlayback()
{
    if (!CurrentPlayer || !Form_Datos)
        return;
    TextTable &grid = HyperGrid_Eventos;
    const qint64 frame = CurrentPlayer->PlayerFramePosition();
    if (frame >= CellNumber(grid, EventCol::Start, grid.CurrentRow()))
        return;
    const int row = EventRowHoldingFrame(grid, frame, CurrentMatchRef());
    if (row >= 0)
        grid.SetCurrentRow(row);
}

// ---------------------------------------------------------------- tree marks

void TForm_Lumo::ResetTreeHighlights(int teamMode, int variableMode)
{
    if (TreeView_Equipo1->Items()->Count() == 0 || TreeView_Equipo2->Items()->Count() == 0)
        return;
    TrcTreeView *teams[] = {TreeView_Equipo1, TreeView_Equipo2};
    TrcTreeView *variables[] = {TreeViewVariables_G1, TreeViewVariables_G2, TreeViewVariables_G3,
                                TreeViewVariables_G4, TreeViewVariables_G5};
    struct Updates {
        std::vector<TrcTreeView *> trees;
        ~Updates()
        {
            for (TrcTreeView *t : trees)
                t->EndUpdate();
        }
    } updates;
    for (TrcTreeView *t : teams)
        updates.trees.push_back(t);
    for (TrcTreeView *t : variables)
        updates.trees.push_back(t);
    for (TrcTreeView *t : updates.trees)
        t->BeginUpdate();

    const bool search = TagOf(Panel_Menu_Lumo) == 1;
    const int kind = TagOf(PanelTB2);
    if (!search || kind != 2) {
        const QColor font = !search || kind == 1 ? QColor(Qt::black) : QColor(Qt::gray);
        for (TrcTreeView *t : updates.trees)
            SetTextColour(t, font);
    }
    if (teamMode == 0 || teamMode == 1) {
        if (teamMode == 0)
            PickSubject(nullptr, nullptr);
        for (int side = 0; side < 2; ++side) {
            TrcTreeView *tree = teams[side];
            // The register's marks in edit mode are the call-up's own (called
            // up, bench, booked), so that a match shown or a return from search
            // keeps them, and with them what the call-up column stores.
            QHash<QString, int> callUp;
            if (teamMode == 1 && !search && Form_Datos) {
                const QVector<QStringList> records =
                    TeamCallUpRecords(Form_Datos->HG_ListaMultiPartidos.Cell(27 + side, CurrentMatchRow()));
                for (int i = int(records.size()) - 1; i >= 1; --i)
                    callUp.insert(records[i].value(0), CallUpImage(records[i]));
            }
            ForEachNode(tree, [&](RichTreeNode *node) {
                if (node->Level() == 0) {
                    node->SetImageIndex(10);
                    node->SetSelectedIndex(side == 0 ? 1 : 2);
                } else {
                    node->SetImageIndex(teamMode == 1 && !search ? callUp.value(node->Text(), 152) : 153);
                }
            });
            // The selection shown is the subject the tags take, or none.
            if (teamMode == 1) {
                const int index = EventSubjectText.isEmpty() ? -1 : TagOf(tree);
                tree->SetSelected(index >= 0 ? tree->Items()->NodeAt(index) : nullptr);
            }
        }
    }
    if (variableMode == 0 || variableMode == 1) {
        if (variableMode == 0)
            EventDescriptionText.clear();
        for (TrcTreeView *tree : variables) {
            ForEachNode(tree, [&](RichTreeNode *node) {
                node->SetImageIndex(variableMode == 0 ? 29 : node->SelectedIndex());
            });
            tree->SetSelected(nullptr);
        }
    }
}

// ---------------------------------------------------------------- pointer

void TForm_Lumo::InstallWorkAreaTracking()
{
    const auto track = [this](int area, std::initializer_list<QWidget *> controls, bool events = false) {
        for (QWidget *w : controls) {
            if (!w)
                continue;
            w->setMouseTracking(true);
            for (QEvent::Type type : {QEvent::MouseMove, QEvent::Enter}) {
                OnEventDo(w, type, [this, area, events] {
                    if (events) {
                        if (PanelBotonesPlay_VideoPL)
                            SetTag(PanelBotonesPlay_VideoPL, 0);
                    }
                    if (WorkArea != area)
                        ActivateWorkArea(area);
                });
            }
        }
    };
    track(0, {Panel_Menu_Lumo, Panel2_Menu_Lumo, Modo_Selecc, Btn_AplicLumo_Editar2, Btn_AplicLumo_Buscar2,
              Btn_AplicLumo_Nuevo2});
    track(1, {PanelEquipos, BtnPanelEquipos});
    track(2, {PanelVariables, BtnPanelVariables});
    track(4,
          {PanelEventos, findChild<QWidget *>(QStringLiteral("PanelBotonesPlay_VideoPL")), Label_PanelDuracion,
           Memo_ComentarioEvento, PanelDuracion_J, BtnPlayJugada, BtnPauseJugada,
           findChild<QWidget *>(QStringLiteral("BtnEditarFoto")), findChild<QWidget *>(QStringLiteral("PanelCapExport")),
           BtnPanelEventos},
          true);
    track(5, {PanelCronograma, ImageCronograma1, BtnPanelCronograma});
    track(7, {PanelInsertEvent, Btn_InsertarEvent, BtnPanelInsertEvent, BtnFrIniJug, BtnFrFinJug});
    track(9, {PanelActa, PanelBotonesSujetos, BtnPanelActa});
    track(10, {PanelPartido, PanelTituloPartido, BtnPlayPartido, BtnPausePartido, BtnAvanceLentoPartido,
               BtnForwardPartido});
    track(11, {Panel_TipoBusqueda, PanelTB2, FCB_Bus_Variables, FCB_Bus_Texto, FCB_Bus_MostrarTodos,
               FCB_Bus_MatrizDatos, BitBtnInicioBusqueda, BtnJugadaxJugada, Panel_Variables_GX});
    track(12, {Panel_MatrizDatos, Btn_MatrizDatos});
    // The transport's button strip also takes the volume pop-up away.
    PanelBotonesPartido->setMouseTracking(true);
    for (QEvent::Type type : {QEvent::MouseMove, QEvent::Enter})
        OnEventDo(PanelBotonesPartido, type, [this] {
            if (!PanelDragArmed)
                PanelVolSpeed->hide();
            if (WorkArea != 10)
                ActivateWorkArea(10);
        });
}
