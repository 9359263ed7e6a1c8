// The new-report wizard's template page: the strip of template cards after
// the blank-report button, their highlight, the choice of a card, the way to
// the details page, and the strip's scrolling.
#include "setup/UnitConfig.h"
#include "setup/UnitConfigParts.h"

#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "platform/ClickLabel.h"
#include "platform/RedrawLock.h"
#include "reports/UnitInformes.h"
#include "formats/Formats.h"
#include "formats/StandInDate.h"
#include "teams/Unit_DATOS.h"
#include "shell/MainWindowParts.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>

#include <optional>

using namespace ConfigParts;

namespace {
// Fills the strip with the blank-report label, the selection frame and the first template card,
// then wires hovering, choosing and scrolling. Cards and their labels are siblings in the strip,
// paired by an equal tag and recognised by their object-name prefix. Hovering ends in
// HighlightTemplate, which records the tag in SelectedTemplate; releasing the mouse on a card
// stores it in ChosenTemplateCard and leads to GoToReportDetails, as the blank-report button does
// with no card. The strip's own tag is the scroll direction: the arrow buttons set it to 1 or 2,
// and ScrollTemplateStrip moves the strip until the tag is back at 0.
const QColor kButtonBorder(0xAA, 0xAA, 0xAA);
const QColor kGreyText(0x80, 0x80, 0x80);
constexpr int kCardSize = 150;

// The selector is built from class and object name, so the border stays on this widget and does
// not cascade to its children; the object name must therefore be set beforehand. The colour is
// also kept as a property because HighlightTemplate reads the resting colour back from
// Btn_NuevoPlaylist.
void SetCardBorder(QWidget *card, const QColor &colour)
{
    card->setProperty("BorderColor", colour);
    card->setStyleSheet(QStringLiteral("%1#%2{background:white; border:1px solid %3;}")
                            .arg(QLatin1String(card->metaObject()->className()), card->objectName(), colour.name()));
}

void SetLabelColour(QLabel *label, const QColor &colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// Both tests are needed: QLabel derives from QFrame, so the cast alone would accept labels, and it
// would accept Panel_Selected too.
bool IsCard(const QObject *o)
{
    return o->objectName().startsWith(QLatin1String("Panel_CargarPL_")) && qobject_cast<const QFrame *>(o);
}
bool IsCardLabel(const QObject *o)
{
    return o->objectName().startsWith(QLatin1String("Label_CargarPL_")) && qobject_cast<const QLabel *>(o);
}
} // namespace

// Btn_NuevoPlaylist, the two arrow buttons and the strip must exist before this runs, since
// positions are taken from the button and signals are connected to all three buttons.
void TFormConfig::BuildTemplateStrip()
{
    QWidget *strip = Panel2_Nuevo_Cargar_Playlist;
    SetCardBorder(Btn_NuevoPlaylist, kButtonBorder);
    Label_NuevoPlaylist = MakeNamed<ClickLabel>(strip, "Label_NuevoPlaylist");
    Label_NuevoPlaylist->setText(LangText[9783]);
    Label_NuevoPlaylist->setAlignment(Qt::AlignCenter);
    Label_NuevoPlaylist->setGeometry(Btn_NuevoPlaylist->x(), Btn_NuevoPlaylist->y() + kCardSize + 2, kCardSize, 18);
    SetLabelColour(Label_NuevoPlaylist, kSilver);
    Panel_Selected = MakeNamed<QFrame>(strip, "Panel_Selected");
    Panel_Selected->setStyleSheet(QStringLiteral("QFrame#Panel_Selected{border:2px solid red; background:transparent;}"));
    // The frame is raised over the highlighted card, so without this it would take the mouse
    // events meant for the card beneath it.
    Panel_Selected->setAttribute(Qt::WA_TransparentForMouseEvents);
    Panel_Selected->hide();

    Panel_CargarPL_01 = MakeNamed<QFrame>(strip, "Panel_CargarPL_01");
    SetTag(Panel_CargarPL_01, 1);
    SetCardBorder(Panel_CargarPL_01, kButtonBorder);
    // Placed from the blank button's own margin: with the button at x = 10 the card starts at 3 *
    // 10 + 150 = 180.
    Panel_CargarPL_01->setGeometry(3 * Btn_NuevoPlaylist->x() + kCardSize, Btn_NuevoPlaylist->y(), kCardSize, kCardSize);
    SG_CargarPL_01 = MakeNamed<DiagramView>(Panel_CargarPL_01, "SG_CargarPL_01");
    // One pixel is left free on each side, 148 of 150, so that the card's border stays visible
    // around the thumbnail.
    SG_CargarPL_01->setGeometry(1, 1, kCardSize - 2, kCardSize - 2);
    SG_CargarPL_01->setToolTip(LangText[9784]);
    Label_CargarPL_01 = MakeNamed<ClickLabel>(strip, "Label_CargarPL_01");
    SetTag(Label_CargarPL_01, 1);
    Label_CargarPL_01->setText(LangText[9785]);
    Label_CargarPL_01->setAlignment(Qt::AlignCenter);
    Label_CargarPL_01->setGeometry(Panel_CargarPL_01->x(), Label_NuevoPlaylist->y(), kCardSize, 18);
    ConnectTemplateCard(SG_CargarPL_01, Label_CargarPL_01);

    connect(Btn_NuevoPlaylist, &QToolButton::clicked, this, &TFormConfig::Btn_NuevoPlaylistClick);
    connect(Label_NuevoPlaylist, &ClickLabel::clicked, this, &TFormConfig::Btn_NuevoPlaylistClick);
    for (QWidget *w : {static_cast<QWidget *>(Btn_NuevoPlaylist), static_cast<QWidget *>(Label_NuevoPlaylist)}) {
        OnEventDo(w, QEvent::Enter, [this] { Btn_NuevoPlaylistMouseEnter(); });
        OnEventDo(w, QEvent::Leave, [this] { Btn_NuevoPlaylistMouseLeave(); });
    }

    const struct {
        QToolButton *button;
        int which;
    } arrows[] = {{Btn_MoverIzda_CargarPL, 1}, {Btn_MoverDcha_CargarPL, 2}};
    for (const auto &a : arrows) {
        // Copied into a local so the lambdas hold the number by value; the arrows array is gone
        // once this method returns.
        const int which = a.which;
        // Qt emits pressed, released and then clicked. A short click thus sets the strip's tag,
        // clears it again and finally moves one step through MoveStripClick.
        connect(a.button, &QToolButton::clicked, this, [this, which] { MoveStripClick(which); });
        connect(a.button, &QToolButton::pressed, this, [this, which] { MoveStripMouseDown(which); });
        connect(a.button, &QToolButton::released, this, &TFormConfig::MoveStripMouseUp);
        OnEventDo(a.button, QEvent::Enter, [this, which] { MoveStripMouseEnter(which); });
        OnEventDo(a.button, QEvent::Leave, [this, which] { MoveStripMouseLeave(which); });
        a.button->setIconSize(QSize(16, 16));
        // Puts up the resting icon from the start, as if the mouse had just left the button.
        MoveStripMouseLeave(which);
    }
}

// Wires one card, and either argument may be null. The thumbnail must be a direct child of its
// card, because the handlers find the card through parentWidget(); the label is matched by its tag
// instead.
void TFormConfig::ConnectTemplateCard(QWidget *thumbnail, QLabel *label)
{
    if (thumbnail) {
        // Without tracking, Qt sends move events only while a button is held, and hovering would
        // not highlight the card.
        thumbnail->setMouseTracking(true);
        OnEventDo(thumbnail, QEvent::MouseMove, [this, thumbnail] { SG_CargarPL_01MouseMove(thumbnail); });
        OnEventDo(thumbnail, QEvent::MouseButtonRelease, [this, thumbnail] { SG_CargarPL_01MouseUp(thumbnail); });
    }
    if (label) {
        OnEventDo(label, QEvent::Enter, [this, label] { Label_CargarPL_01MouseEnter(label); });
        OnEventDo(label, QEvent::MouseButtonRelease, [this, label] { SG_CargarPL_01MouseUp(label); });
    }
}

// ---------------------------------------------------------------- highlight

void TFormConfig::HighlightTemplate(int tag)
{
    // Makes the card with this tag the only highlighted one and sends the others back to rest. Tag
    // 0 is used to clear them all, as the blank button does on entry.
    SelectedTemplate = tag;
    Panel_Selected->hide();
    // The resting border is whatever the blank button has at this moment, so that button must not
    // be black yet when this runs.
    const QColor rest = Btn_NuevoPlaylist->property("BorderColor").value<QColor>();
    // A copy of the list, because raise() below reorders the parent's children while the loop is
    // still walking them.
    const QObjectList children = Panel2_Nuevo_Cargar_Playlist->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QObject *child = *it;
        if (IsCard(child)) {
            auto *card = static_cast<QFrame *>(child);
            if (TagOf(card) == tag) {
                SetCardBorder(card, Qt::black);
                // Two pixels wider on each side, so a 150 pixel card gets a 154 pixel frame whose
                // 2 pixel border lies just outside it. Card and frame share a parent, so the
                // coordinates need no mapping.
                Panel_Selected->setGeometry(card->geometry().adjusted(-2, -2, 2, 2));
                Panel_Selected->show();
                Panel_Selected->raise();
            } else {
                SetCardBorder(card, rest);
            }
        } else if (IsCardLabel(child)) {
            auto *label = static_cast<QLabel *>(child);
            SetLabelColour(label, TagOf(label) == tag ? QColor(Qt::black) : kSilver);
        }
    }
}

void TFormConfig::Btn_NuevoPlaylistMouseEnter()
{
    // Must come before the border turns black, since HighlightTemplate copies this button's border
    // colour to the resting cards. It also sets SelectedTemplate to 0, so going back to the same
    // card counts as a change and highlights it again.
    HighlightTemplate(0);
    SetLabelColour(Label_NuevoPlaylist, Qt::black);
    SetCardBorder(Btn_NuevoPlaylist, Qt::black);
    Panel_Selected->setGeometry(Btn_NuevoPlaylist->geometry().adjusted(-2, -2, 2, 2));
    Panel_Selected->show();
    Panel_Selected->raise();
}

void TFormConfig::Btn_NuevoPlaylistMouseLeave()
{
    SetLabelColour(Label_NuevoPlaylist, kSilver);
    SetCardBorder(Btn_NuevoPlaylist, kButtonBorder);
    Panel_Selected->hide();
}

void TFormConfig::SG_CargarPL_01MouseMove(QWidget *thumbnail)
{
    const int tag = thumbnail && thumbnail->parentWidget() ? TagOf(thumbnail->parentWidget()) : 0;
    // Move events arrive in quick succession; restyling the whole strip is worth it only when the
    // card has changed.
    if (tag != SelectedTemplate)
        HighlightTemplate(tag);
}

void TFormConfig::Label_CargarPL_01MouseEnter(QLabel *label)
{
    if (TagOf(label) != SelectedTemplate)
        HighlightTemplate(TagOf(label));
}

// ---------------------------------------------------------------- choice

void TFormConfig::SG_CargarPL_01MouseUp(QObject *sender)
{
    // Resolves the sender to a card in three ways: a label through its tag, a card directly, and a
    // thumbnail through its parent. A label with tag 4 looks for the card with tag 4, for example.
    QFrame *card = nullptr;
    if (IsCardLabel(sender)) {
        // The first card's label only highlights.
        if (TagOf(sender) <= 1)
            return;
        for (QObject *child : Panel2_Nuevo_Cargar_Playlist->children())
            if (IsCard(child) && TagOf(child) == TagOf(sender))
                card = static_cast<QFrame *>(child);
    } else if (IsCard(sender)) {
        card = static_cast<QFrame *>(sender);
    } else if (auto *w = qobject_cast<QWidget *>(sender); w && w->parentWidget() && IsCard(w->parentWidget())) {
        card = static_cast<QFrame *>(w->parentWidget());
    }
    // A label without a matching card, or an unrelated sender, leaves the wizard on this page.
    if (!card)
        return;
    ChosenTemplateCard = card;
    GoToReportDetails();
}

void TFormConfig::Btn_NuevoPlaylistClick()
{
    // A blank report leaves any card chosen before.
    ChosenTemplateCard = nullptr;
    GoToReportDetails();
}

// Empties the details page, fills it according to ReportSubtype and swaps it in for the template
// page. ChosenTemplateCard is not touched here, so callers set it first.
void TFormConfig::GoToReportDetails()
{
    BusyCursor busy;
    std::optional<RedrawLockGuard> lock;
    // Held to the end of the method, so it spans the resetting, the filling and the change of
    // panels.
    lock.emplace(RedrawLockOwner(), 177, this);
    Panel_FileNameIT->clear();
    Panel_FileNameIT->setToolTip(QString());
    Edit_Name_Informe->clear();
    BitBtnFinalizarNuevoIT->setEnabled(false);
    BitBtnFinalizarNuevoIT->setToolTip(QString());
    SetLabelColour(Label_NuevoPlaylist, kSilver);
    {
        QPalette p = BitBtnFinalizarNuevoIT->palette();
        p.setColor(QPalette::ButtonText, kGreyText);
        BitBtnFinalizarNuevoIT->setPalette(p);
    }
    // Cleared before the switch so that no picture from an earlier visit remains when a case has
    // none to set, as in case 1 without Form_Datos.
    Image_Icono1_NuevoIT->clear();
    const auto defaultCrest = [](QLabel *crest) {
        if (Form_Datos)
            crest->setPixmap(Form_Datos->ImageEscudo_X_Defecto->pixmap());
    };
    switch (ReportSubtype) {
    case 1:
        defaultCrest(Image_Icono1_NuevoIT);
        Image_Icono1_NuevoIT->setToolTip(LangText[9786]);
        Label_Destinatario_IT->setText(QStringLiteral("..."));
        // The current item and the selection are separate states in a tree view, so both are
        // reset.
        TreeView_Destinatario_IT->setCurrentItem(nullptr);
        TreeView_Destinatario_IT->clearSelection();
        Edit_Name_Informe->hide();
        Btn_Select_Partido_IT->setText(QString());
        Btn_Select_Partido_IT->setStyleSheet(QStringLiteral("QPushButton{border:1px solid red;}"));
        break;
    case 2: {
        // Without Form_Informe1 the teams and competition are empty, and an empty competition gets
        // the default picture.
        const QString home = Form_Informe1 ? Form_Informe1->ReportHomeTeam : QString();
        const QString away = Form_Informe1 ? Form_Informe1->ReportAwayTeam : QString();
        const QString competition = Form_Informe1 ? Form_Informe1->ReportCompetition : QString();
        SetPlanTeam(1, home);
        SetPlanTeam(2, away);
        if (Form_Datos) {
            if (competition.isEmpty())
                Image_LogoCompetic->setPixmap(Form_Datos->ImageCompetic_X_Defecto->pixmap());
            else
                Form_Datos->ShowCompetitionLogo(competition, Image_LogoCompetic);
        }
        Image_LogoCompetic->setToolTip(competition);
        const QDate date = ParseDate(Form_Informe1 ? Form_Informe1->ReportDate : QString());
        // An invalid date, or the one StandInDate() returns, is shown as today's date.
        Label_Destinatario_IT->setText(FormatDate(date.isValid() && date != StandInDate() ? date : QDate::currentDate()));
        Edit_Name_Informe->show();
        Btn_Select_Partido_IT->setText(QString());
        break;
    }
    case 3:
        if (Form_Datos)
            Form_Datos->ShowTeamCrest(MainWindow() ? MainWindow()->Label_EQUIPO1->text() : QString(), Image_Icono1_NuevoIT);
        // Recipient and crest both come from the team name on the main window's label; without a
        // main window the name is empty.
        Label_Destinatario_IT->setText(MainWindow() ? MainWindow()->Label_EQUIPO1->text() : QString());
        Edit_Name_Informe->show();
        Btn_Select_Partido_IT->setText(QString());
        Btn_Select_Partido_IT->setStyleSheet(QStringLiteral("QPushButton{border:1px solid red;}"));
        break;
    case 4:
        Image_Icono1_NuevoIT->setPixmap(Btn_Informe_Jugador2->icon().pixmap(48, 48));
        break;
    default:
        break;
    }
    SetTag(BitBtnAnteriorNuevoIT, 3);
    Panel03_NuevoInformeTecnico->hide();
    // Laid out while still hidden, so the page does not appear in its old arrangement first.
    Panel04_NuevoInformeTecnicoResize();
    Panel04_NuevoInformeTecnico->show();
    Panel04_NuevoInformeTecnico->raise();
}

// ---------------------------------------------------------------- scrolling

void TFormConfig::MoveStripClick(int button)
{
    QFrame *strip = Panel2_Nuevo_Cargar_Playlist;
    const int step = StripScrollStep(Btn_NuevoPlaylist->width());
    const int left = button == 1 ? StripLeftAfterRightStep(strip->x(), step)
                                 : StripLeftAfterLeftStep(strip->x(), step, strip->width(),
                                                          Panel_Nuevo_Cargar_Playlist->width());
    strip->move(left, strip->y());
}

// Starts a continuous scroll only if something is hidden on that side, otherwise snaps the strip
// to its end. With a window of 600 and a strip of 900, button 2 sets tag 2 at x = -200 (right edge
// 700), but at x = -300 the edge is exactly 600 and the strip just stays aligned.
void TFormConfig::MoveStripMouseDown(int button)
{
    QFrame *strip = Panel2_Nuevo_Cargar_Playlist;
    const int window = Panel_Nuevo_Cargar_Playlist->width();
    if (button == 1) {
        if (strip->x() < 0) {
            SetTag(strip, 1);
        } else {
            strip->move(0, strip->y());
            SetTag(strip, 0);
        }
    } else if (strip->x() + strip->width() > window) {
        SetTag(strip, 2);
    } else {
        // Right edges aligned, but never past the strip's start.
        strip->move(qMin(0, window - strip->width()), strip->y());
        SetTag(strip, 0);
    }
}

void TFormConfig::MoveStripMouseUp()
{
    SetTag(Panel2_Nuevo_Cargar_Playlist, 0);
}

// The icon changes only if the strip can still move that way, using the same edge tests as
// MoveStripMouseDown.
void TFormConfig::MoveStripMouseEnter(int button)
{
    const QFrame *strip = Panel2_Nuevo_Cargar_Playlist;
    if (!Form_Informe1)
        return;
    if (button == 1 && strip->x() < 0)
        Btn_MoverIzda_CargarPL->setIcon(ReportButtonGlyph(53));
    else if (button == 2 && strip->x() + strip->width() > Panel_Nuevo_Cargar_Playlist->width())
        Btn_MoverDcha_CargarPL->setIcon(ReportButtonGlyph(55));
}

void TFormConfig::MoveStripMouseLeave(int button)
{
    // Done before the Form_Informe1 test, so leaving the button ends the scroll even when no icon
    // can be set.
    SetTag(Panel2_Nuevo_Cargar_Playlist, 0);
    if (!Form_Informe1)
        return;
    if (button == 1)
        Btn_MoverIzda_CargarPL->setIcon(ReportButtonGlyph(56));
    else
        Btn_MoverDcha_CargarPL->setIcon(ReportButtonGlyph(57));
}

// Moves one step per call in the direction held in the strip's tag, and does nothing for other
// tags.
void TFormConfig::ScrollTemplateStrip()
{
    QFrame *strip = Panel2_Nuevo_Cargar_Playlist;
    const int tag = TagOf(strip);
    if (tag != 1 && tag != 2)
        return;
    const int window = Panel_Nuevo_Cargar_Playlist->width();
    const int step = StripScrollStep(Btn_NuevoPlaylist->width());
    const int left = tag == 1 ? StripLeftAfterRightStep(strip->x(), step)
                              : StripLeftAfterLeftStep(strip->x(), step, strip->width(), window);
    strip->move(left, strip->y());
    // The tag is cleared on reaching the end, so later calls do nothing. With a window of 600 and
    // a strip of 900, direction 2 ends once left is -300 or less.
    if ((tag == 1 && left >= 0) || (tag == 2 && left + strip->width() <= window))
        SetTag(strip, 0);
}
