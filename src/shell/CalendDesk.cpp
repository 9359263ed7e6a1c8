// The main window's desk: layout of the top bar, start panel, module menu and
// desk panels; the module buttons and their looks; the openers other windows
// call; the team theme; the update check and the updater.
#include "shell/Calend.h"
#include "comments/UnitComenTec.h"

#include "options/UnitOptions.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/RedrawLock.h"
#include "app/DeskLayout.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/ProgramIni.h"
#include "shell/ShellGlyphs.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/Glyphs.h"
#include "widgets/PictureControls.h"
#include "widgets/WindowParts.h"
#include "platform/SystemHelpers.h"
#include "shell/Unit1Splash.h"
#include "shell/UnitPerform.h"
#include "app/Version.h"
#include "teams/UnitSujetos.h"
#include "setup/UnitConfig.h"
#include "reports/ReportsDesk.h"
#include "shell/CalendSeason.h"
#include "shell/DeskTiles.h"
#include "teams/Unit_DATOS.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QResizeEvent>
#include <QScreen>
#include <QSet>
#include <memory>

namespace {
// Sizes in pixels. The top bar's height and the menu's width go into ComputeDeskLayout; the others
// are used directly by the layout methods below.
constexpr int kTopBarHeight = 32;
constexpr int kMenuWidth = 112;
constexpr int kMenuTitleHeight = 26;
constexpr int kStartButtonWidth = 220;
constexpr int kStartButtonHeight = 64;
constexpr int kTopButtonWidth = 40;

QString cssColor(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

// The style is bound to this frame by its object name. Without the "QFrame#name" selector the
// border and background would also fall on the frames and labels inside, since a QLabel is itself
// a QFrame. The name passed must therefore be the one the selector uses, which is why both come
// from the same argument.
QFrame *makePanel(QWidget *parent, const char *name, const QString &style)
{
    auto *p = new QFrame(parent);
    p->setObjectName(QLatin1String(name));
    p->setStyleSheet(QStringLiteral("QFrame#%1{%2}").arg(QLatin1String(name), style));
    return p;
}

QToolButton *makeButton(QWidget *parent, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A module button of the menu: its glyph centred with the caption under it.
// The caption shows only while the "CaptionShown" property is set (the
// pointer is over the button); at rest the glyph stands alone.
class ModuleButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The button's own painting is replaced whole, so checked, pressed and style sheet looks
        // do not show here. What changes the picture is the icon, the icon size, the text and the
        // "CaptionShown" property.
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const bool caption = property("CaptionShown").toBool();
        const QFontMetrics fm(font());
        // The glyph under the pointer is the larger one of its list.
        int side = iconSize().height() * (caption ? 75 : 64) / 64;
        // The glyph gives way to the caption when the button is low. With an icon size of 64, a
        // button 90 high and a font 15 high, the hovered glyph would be 75 but is held to 90 - 15
        // - 10 = 65. It does not go under 8, however small the button gets.
        side = qMax(8, qMin(side, height() - fm.height() - 10));
        // The caption's room is counted even at rest, so the glyph stays in nearly the same place
        // when the caption appears. In the case above the total is 65 + 4 + 15 = 84 and the glyph
        // starts at 45 - 42 = 3.
        const int total = side + 4 + fm.height();
        const int top = height() / 2 - total / 2;
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(QRect(width() / 2 - side / 2, top, side, side), icon().pixmap(QSize(75, 75)));
        if (caption) {
            p.setPen(Qt::black);
            p.drawText(QRect(0, top + side + 4, width(), fm.height()), Qt::AlignCenter, text());
        }
    }
};

// The marker beside the menu: a small arrow pointing at the module shown.
QPixmap drawModeMarker(const QColor &color)
{
    QPixmap pm(9, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The tip lies on the left edge at half height and the base fills the right edge, so the
    // marker has to stand flush with the menu's right side, where PlaceModeMarker puts it.
    p.drawPolygon(QPolygonF({QPointF(9, 0), QPointF(0, 9), QPointF(9, 18)}));
    return pm;
}

// The program's logo in the start panel's corner, beside a custom cover.
QPixmap StartLogo(const QPixmap &picture)
{
    return picture.scaledToWidth(200, Qt::SmoothTransformation);
}

} // namespace

// ---------------------------------------------------------------- building

void TForm2::BuildDesk()
{
    ShellGlyphLists glyphs;
    FillShellGlyphLists(glyphs);
    // The glyph lists are filled before any widget is set up, because the buttons below take their
    // icons from Pictures() as they are made.
    Pictures().ImageList_Btn64 = glyphs.Btn64;
    Pictures().ImageList_Btn75 = glyphs.Btn75;
    Pictures().ImageList_Btn16 = glyphs.Btn16;
    Pictures().ImageList_Btn21x42 = glyphs.Btn21x42;
    Pictures().ImageList_Btn22 = glyphs.Btn22;
    Pictures().ImageList_Btn16x32 = glyphs.Btn16x32;
    // Ten empty lines stand in until UpdateCheckFinished puts the manifest's lines in their place.
    for (int i = 0; i < 10; ++i)
        Memo_UltimaVersion << QString();

    PanelEscritorio->installEventFilter(this);

    // Top bar.
    PanelTop->installEventFilter(this);
    Panel_IconoLumo = new QFrame(PanelTop);
    Panel_IconoLumo->setObjectName(QStringLiteral("Panel_IconoLumo"));
    ImagePanelPpal = new QLabel(Panel_IconoLumo);
    ImagePanelPpal->setObjectName(QStringLiteral("ImagePanelPpal"));
    ImagePanelPpal->setPixmap(Glyph(QStringLiteral("camera-video"), QSize(20, 20), Qt::white));
    // The icon and the title are watched for the double click that opens the about box.
    ImagePanelPpal->installEventFilter(this);
    LabelTitulo01->setParent(Panel_IconoLumo);
    // Giving a widget a new parent hides it in Qt, so it has to be shown again.
    LabelTitulo01->show();
    LabelTitulo01->installEventFilter(this);
    LabelVersionPpal->setStyleSheet(QStringLiteral("color:white;"));
    Label_EQUIPO1 = new QLabel(PanelTop);
    Label_EQUIPO1->setObjectName(QStringLiteral("Label_EQUIPO1"));
    Label_EQUIPO2 = new QLabel(PanelTop);
    Label_EQUIPO2->setObjectName(QStringLiteral("Label_EQUIPO2"));
    for (QLabel *l : {Label_EQUIPO1, Label_EQUIPO2}) {
        QFont f = l->font();
        f.setPointSize(f.pointSize() + 3);
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
    }
    Btn_Ayudanos = makeButton(PanelTop, "Btn_Ayudanos");
    Btn_Ayudanos->setIcon(Pictures().ImageList_Btn16.Get(80));
    // The news panel points at this button, so it always shows; without a
    // feedback page set up it says the feature is not available.
    connect(Btn_Ayudanos, &QToolButton::clicked, this, [] {
        if (!OpenProgramIniPage(FeedbackPageKey()))
            ::ShowFeatureUnavailable();
    });
    Btn_Config_Form2 = makeButton(PanelTop, "Btn_Config_Form2");
    Btn_Config_Form2->setIcon(Pictures().ImageList_Btn16.Get(34));
    Btn_Config_Form2->hide(); // shown by a successful sign-in
    connect(Btn_Config_Form2, &QToolButton::clicked, this, &TForm2::Btn_Config_Form2Click);
    BtnFormMax->setText(QString());
    BtnFormMax->setIcon(Pictures().ImageList_Btn16.Get(38));
    BtnFormMin->setText(QString());
    BtnFormMin->setIcon(Pictures().ImageList_Btn16.Get(36));
    for (QToolButton *b : {BtnFormMax, BtnFormMin, Btn_Ayudanos, Btn_Config_Form2}) {
        b->setIconSize(QSize(16, 16));
        b->installEventFilter(this);
    }

    // Start panel.
    Panel_Inicio->installEventFilter(this);
    Image_Portada1 = new QLabel(Panel_Inicio);
    Image_Portada1->setObjectName(QStringLiteral("Image_Portada1"));
    // This Tag tells which cover is in use: 1 for the custom picture, 0 for the program's own.
    // LayoutStartPanel sets it; eventFilter and StartCoverPicture read it.
    Image_Portada1->setProperty("Tag", 0);
    Image_Portada1->setScaledContents(true);
    Image_Portada1->lower();
    // The label stretches its picture to its own size. LayoutStartPanel relies on this to show the
    // custom cover scaled without making a scaled copy.
    Image_Portada2->setScaledContents(true);
    Image_Portada2->hide();
    SetStartButtonLook(false);
    BitBtnIni->installEventFilter(this);
    AcercaDe->setText(QString());
    AcercaDe->setIcon(Pictures().ImageList_Btn64.Get(30));
    Btn_Config_INI->setText(QString());
    Btn_Config_INI->setIcon(Pictures().ImageList_Btn64.Get(32));
    for (QToolButton *b : {AcercaDe, Btn_Config_INI}) {
        b->setIconSize(QSize(40, 40));
        b->setAutoRaise(false);
        b->setStyleSheet(QStringLiteral("QToolButton{background:#0b2b52; border:1px solid #c8c8c8;}"));
        b->installEventFilter(this);
    }
    connect(AcercaDe, &QToolButton::clicked, this, &TForm2::OpenAboutBox);
    // No settings window opens from the start panel: the button says so.
    SayUnavailableWhenUsed(Btn_Config_INI);
    Btn_ActualizacionPpal->setStyleSheet(QStringLiteral(
        "QPushButton{background:#0b2b52; color:#c8dcf0; border:1px solid #c8c8c8; padding:4px;}"
        "QPushButton:disabled{color:#7d8ea3;}"));
    Btn_ActualizacionPpal->setIconSize(QSize(22, 22));
    Btn_ActualizacionPpal->installEventFilter(this);

    // Module menu.
    Panel_Aplicaciones = makePanel(PanelEscritorio, "Panel_Aplicaciones", QStringLiteral("background:white; border:1px solid #dcdcdc;"));
    // This Tag holds the number of the module shown, read through ModuleShown: 0 for the calendar,
    // 3 for the reports browser. The setup dialog's button sets it to 2.
    Panel_Aplicaciones->setProperty("Tag", 0);
    Panel_Aplicaciones->installEventFilter(this);
    Panel2_Aplicaciones = new QLabel(QStringLiteral("Menú"), Panel_Aplicaciones);
    Panel2_Aplicaciones->setObjectName(QStringLiteral("Panel2_Aplicaciones"));
    Panel2_Aplicaciones->setAlignment(Qt::AlignCenter);
    Panel2_Aplicaciones->setStyleSheet(QStringLiteral("background:#e9e9e9; color:#404040; font-weight:bold;"));
    Panel2_Aplicaciones->installEventFilter(this);
    // Glyph index, caption and hint text numbers of each module button.
    const struct { QToolButton **button; const char *name; int glyph, caption, hint; } modules[] = {
        {&Btn_Aplic_Competic2, "Btn_Aplic_Competic2", 2, 2504, 180},
        {&Btn_Aplic_Equipo2, "Btn_Aplic_Equipo2", 0, 9031, 182},
        {&Btn_Aplic_EditarLumo2, "Btn_Aplic_EditarLumo2", 3, 9000, 183},
        {&Btn_Aplic_PlanJuego2, "Btn_Aplic_PlanJuego2", 4, 9004, 184}};
    // The table holds the address of each member pointer, so one pass both makes the button and
    // stores it in its member. The glyph and text numbers travel on as properties, which
    // MenuButtonEnter and MenuButtonLeave read without needing the table.
    for (const auto &m : modules) {
        QToolButton *b = new ModuleButton(Panel_Aplicaciones);
        b->setObjectName(QLatin1String(m.name));
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setProperty("Glyph", m.glyph);
        b->setProperty("CaptionText", m.caption);
        b->setProperty("HintText", m.hint);
        b->installEventFilter(this);
        *m.button = b;
    }
    // Two of the four module buttons work by their click signal. Btn_Aplic_Equipo2 and
    // Btn_Aplic_EditarLumo2 are served in eventFilter instead, on mouse release and on mouse
    // press.
    connect(Btn_Aplic_Competic2, &QToolButton::clicked, this, &TForm2::Btn_Aplic_Competic2Click);
    connect(Btn_Aplic_PlanJuego2, &QToolButton::clicked, this, &TForm2::Btn_Aplic_PlanJuego2Click);
    Modo_Selecc = new QLabel(Panel_Aplicaciones);
    Modo_Selecc->setObjectName(QStringLiteral("Modo_Selecc"));
    Modo_Selecc->setPixmap(drawModeMarker(DefaultTopBarColor()));
    Modo_Selecc->resize(9, 18);
    Modo_Selecc->hide();

    BtnExpandir_Calendario = makeButton(PanelEscritorio, "BtnExpandir_Calendario");
    BtnExpandir_Calendario->resize(8, 40);
    BtnExpandir_Calendario->hide(); // the season calendar shows it

    // Desk panels; the calendar, reports browser, notes and favourites fill them.
    const QString deskPanel = QStringLiteral("background:white; border:1px solid #dcdcdc;");
    PanelCalendario = makePanel(PanelEscritorio, "PanelCalendario", deskPanel);
    Panel_Titulo_Temp = new QLabel(PanelCalendario);
    Panel_Titulo_Temp->setObjectName(QStringLiteral("Panel_Titulo_Temp"));
    Panel_Titulo_Temp->setAlignment(Qt::AlignCenter);
    Panel_Titulo_Temp->setStyleSheet(QStringLiteral("background:#e9e9e9; color:#404040; font-weight:bold;"));
    // Hidden holders of the open season's start and end and of the first day the calendar shows.
    for (QLabel **holder : {&Label_INI, &Label_FIN, &Label_CalStart}) {
        *holder = new QLabel(PanelCalendario);
        (*holder)->hide();
    }
    Label_INI->setObjectName(QStringLiteral("Label_INI"));
    Label_FIN->setObjectName(QStringLiteral("Label_FIN"));
    Label_CalStart->setObjectName(QStringLiteral("Label_CalStart"));
    PanelInformes = makePanel(PanelEscritorio, "PanelInformes", deskPanel);
    PanelInformes->hide();
    Panel_Notas = makePanel(PanelEscritorio, "Panel_Notas", deskPanel);
    Panel_Internet = makePanel(PanelEscritorio, "Panel_Internet", deskPanel);
    BtnBuscarForm2 = makeButton(PanelEscritorio, "BtnBuscarForm2");
    BtnBuscarForm2->hide(); // the season calendar's rival search shows it
    Btn_Mas = makeButton(PanelEscritorio, "Btn_Mas");
    Btn_Mas->hide();
    Panel_InfoRapida_Competic = makePanel(PanelEscritorio, "Panel_InfoRapida_Competic", deskPanel);
    Panel_InfoRapida_Competic->hide();

    // Widgets made later lie above their older siblings, so the start panel is lifted over the
    // desk panels just made, and then the top bar over the start panel, which covers the whole
    // desk.
    Panel_Inicio->raise();
    PanelTop->raise();
}

void TForm2::EnsureDesk()
{
    // Desk_Calendario stands for all three parts, which are made together, so later calls return
    // at once. It is assigned after its constructor has run; that constructor must not call
    // EnsureDesk, or the parts would be made again.
    if (Desk_Calendario)
        return;
    // The calendar, notes and favourites lie behind the start panel until the
    // sign-in: made on their first need rather than at start, so the start
    // panel shows without waiting on them. So does the module menu: its
    // buttons take their glyphs now.
    RestMenuButtons();
    MakeDeskParts([this] {
        Desk_Calendario = new SeasonCalendarDesk(this);
        Desk_Notas = new DeskNotes(this);
        Desk_Favoritos = new DeskFavourites(this);
    });
}

// Works like EnsureDesk for the reports browser alone: the first call makes it, later ones return
// at once.
void TForm2::EnsureReportsDesk()
{
    if (Desk_Informes)
        return;
    // The reports browser, shown in the calendar's place only when asked for.
    MakeDeskParts([this] { Desk_Informes = new ReportsDesk(this, PanelInformes); });
}

// Runs the given maker and then brings what it made into line with a window that may already be on
// screen: new children are shown, texts set, panels laid out and the stacking restored. EnsureDesk
// and EnsureReportsDesk both build through it.
void TForm2::MakeDeskParts(const std::function<void()> &make)
{
    // The widgets there beforehand are noted so that the new ones can be told apart afterwards,
    // whichever panel they were put in.
    QSet<QWidget *> before;
    for (QWidget *w : findChildren<QWidget *>())
        before.insert(w);
    make();
    // A child made in a parent already shown stays hidden until shown: the
    // desk's parts show as they would have had they been there at start,
    // and those they hide stay hidden.
    for (QWidget *w : findChildren<QWidget *>()) {
        // Qt marks a widget as explicitly shown or hidden once show() or hide() has been called on
        // it. A new child with the hidden mark but without that one was simply never shown, while
        // a part that called hide() carries both and is left alone. Windows are skipped, so a
        // dialog made along the way does not pop up.
        if (!before.contains(w) && !w->isWindow() && w->testAttribute(Qt::WA_WState_Hidden)
            && !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            w->show();
    }
    // Their texts in the language chosen by now, and their layout in panels
    // already laid out (a window not shown yet lays them out when shown).
    ApplyMainWindowTexts();
    for (QWidget *panel : {PanelCalendario, PanelInformes, Panel_Notas, Panel_Internet, Panel_InfoRapida_Competic}) {
        // A panel with a resize still pending will get it from Qt when it is shown, so laying it
        // out here would be done twice.
        if (panel->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        // Old and new size are the same: the event is sent just to make the new parts place
        // themselves, since a panel whose size does not change gets no resize from Qt. The event
        // can live on the stack because sendEvent delivers it before returning.
        QResizeEvent resized(panel->size(), panel->size());
        QCoreApplication::sendEvent(panel, &resized);
    }
    // isHidden() is asked rather than isVisible(): before the window itself is shown the start
    // panel is not visible yet, but it must still end up on top of the new parts.
    if (!Panel_Inicio->isHidden())
        Panel_Inicio->raise();
    PanelTop->raise();
}

// ---------------------------------------------------------------- layout

void TForm2::resizeEvent(QResizeEvent *e)
{
    // The desk fills the window, and the rest follows from its resize: eventFilter calls
    // PanelEscritorioResize, which sets the inner panels, and their own resizes lead to
    // PanelTopResize, Panel_AplicacionesResize and LayoutStartPanel.
    QWidget::resizeEvent(e);
    PanelEscritorio->setGeometry(rect());
}

void TForm2::PanelEscritorioResize()
{
    // While a panel is being dragged the drag owns the redraw lock, and laying out here would move
    // the panels under it.
    if (RedrawLockOwner() == RedrawLockGuard::kPanelDrag)
        return; // laid out once when the drag ends
    RedrawLockGuard lock(RedrawLockOwner(), 3, this);
    const DeskGeometry d = ComputeDeskLayout(PanelEscritorio->size(), kTopBarHeight, kMenuWidth, Program().PanelGap);
    PanelTop->setGeometry(d.TopBar);
    Panel_Aplicaciones->setGeometry(d.Menu);
    PanelCalendario->setGeometry(d.Calendar);
    // The reports browser has the very rectangle of the calendar, since one is shown in place of
    // the other.
    PanelInformes->setGeometry(d.Calendar);
    BtnBuscarForm2->move(d.Calendar.x(), BtnBuscarForm2->y());
    // Centred on the menu's height. With the menu at 32 and 600 high, the 40 high button stands at
    // 32 + 300 - 20 = 312.
    BtnExpandir_Calendario->move(1, d.Menu.y() + d.Menu.height() / 2 - BtnExpandir_Calendario->height() / 2);
    Panel_Notas->setGeometry(d.Notes);
    Panel_Titulo_Temp->setGeometry(0, 0, d.Calendar.width(), Panel_Titulo_Temp->sizeHint().height() + 8);
    Panel_Internet->setGeometry(d.Favourites);
    // The start panel covers the whole desk, the strip under the top bar included. That is why
    // LayoutStartPanel adds the bar's height when it places the flags and the logo.
    Panel_Inicio->setGeometry(PanelEscritorio->rect());
}

// Runs on each resize of the top bar and also straight from ShowDesk, because showing the
// configuration button shifts its neighbours without any resize. It works from the right edge
// inwards, then from the left, and gives the team's name what remains.
void TForm2::PanelTopResize()
{
    const int w = PanelTop->width();
    const int h = PanelTop->height();
    BtnFormMax->setGeometry(w - kTopButtonWidth, 0, kTopButtonWidth, h);
    BtnFormMin->setGeometry(BtnFormMax->x() - kTopButtonWidth + 1, 0, kTopButtonWidth, h);
    // For a bar 1000 wide, BtnFormMax starts at 960 and BtnFormMin at 921, overlapping by one
    // pixel. The next button then stands at 921 - 10 - 40 = 871, and the help button at 831 once
    // the configuration button is shown.
    const int beside = BtnFormMin->x() - 10 - kTopButtonWidth;
    Btn_Config_Form2->setGeometry(beside, 0, kTopButtonWidth, h);
    // After a sign-in the help button moves left of the configuration button.
    Btn_Ayudanos->setGeometry(!Btn_Config_Form2->isHidden() ? beside - kTopButtonWidth : beside, 0, kTopButtonWidth, h);

    const int iconH = h;
    ImagePanelPpal->setGeometry(8, (iconH - 20) / 2, 20, 20);
    LabelTitulo01->adjustSize();
    LabelTitulo01->move(ImagePanelPpal->x() + ImagePanelPpal->width() + 6, iconH / 2 - LabelTitulo01->height() / 2);
    const int titleRight = LabelTitulo01->x() + LabelTitulo01->width();
    // Moves the panel down one pixel when the bar's height is odd: 33 gives 17 - 16 = 1, while 32
    // gives 0.
    Panel_IconoLumo->setGeometry(0, ((iconH + 1) / 2) - (iconH / 2), titleRight + 6, iconH);
    LabelVersionPpal->adjustSize();
    // The title's place is relative to Panel_IconoLumo, so the panel's own offset is added to
    // bring the version beside it at the same height.
    LabelVersionPpal->move(Panel_IconoLumo->x() + titleRight + 5, Panel_IconoLumo->y() + LabelTitulo01->y());

    // The team's name across the middle, its two labels one pixel apart for relief.
    const int nameLeft = LabelVersionPpal->x() + LabelVersionPpal->width() + 20;
    // Before the sign-in both buttons have the same place, afterwards the help button is the one
    // further left. The smaller x is the right limit in either case.
    const int nameRight = qMin(Btn_Ayudanos->x(), Btn_Config_Form2->x()) - 20;
    const int nameW = qMax(0, nameRight - nameLeft);
    // Centred on the window where the room allows.
    const int half = qMin(w / 2 - nameLeft, nameRight - w / 2);
    const QRect name = half > 0 ? QRect(w / 2 - half, 0, 2 * half, h) : QRect(nameLeft, 0, nameW, h);
    Label_EQUIPO1->setGeometry(name.translated(1, 1));
    Label_EQUIPO2->setGeometry(name);
    // The name must lie over its shadow, which is offset by one pixel and otherwise covers it.
    Label_EQUIPO2->raise();
}

// Places the flags, the buttons and the cover. The buttons are laid out in any case; the cover
// pictures are loaded and placed only while the start panel is in use. It runs on the panel's
// resize and from ShowStartPanel.
void TForm2::LayoutStartPanel()
{
    const int w = Panel_Inicio->width();
    const int h = Panel_Inicio->height();
    if (w <= 0 || h <= 0)
        return;
    // The covers are measured against the screen, not the window. When no screen is known, the
    // panel's own size stands in.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(w, h);

    // Flags in pairs (the chosen look and the clickable one share a place).
    const int flagTop = PanelTop->height() + 10;
    int x = 15;
    // The place moves on by the flag's width plus 10, so flags 40 wide stand at 15, 65 and 115.
    for (auto pair : {std::pair{ImageESP1, ImageESP2}, std::pair{ImageING1, ImageING2}, std::pair{ImagePOR1, ImagePOR2}}) {
        pair.first->move(x, flagTop);
        pair.second->move(x, flagTop);
        x += pair.first->width() + 10;
    }

    // The three buttons and the update button under them share one-pixel borders. On a panel of
    // 1000 by 700 the start button is at 390, 581; the about button at 327; the configuration
    // button at 609, ending at 673. The update button spans 327 to 673 at height 644.
    BitBtnIni->setGeometry(w / 2 - kStartButtonWidth / 2, h - kStartButtonHeight - 55, kStartButtonWidth, kStartButtonHeight);
    AcercaDe->setGeometry(BitBtnIni->x() - kStartButtonHeight + 1, BitBtnIni->y(), kStartButtonHeight, kStartButtonHeight);
    Btn_Config_INI->setGeometry(BitBtnIni->x() + BitBtnIni->width() - 1, BitBtnIni->y(), kStartButtonHeight,
                                kStartButtonHeight);
    Btn_Config_INI->show();
    const int updateRight = Btn_Config_INI->x() + Btn_Config_INI->width();
    Btn_ActualizacionPpal->setGeometry(AcercaDe->x(), BitBtnIni->y() + BitBtnIni->height() - 1,
                                       updateRight - AcercaDe->x(), 34);

    // ShowDesk has given the cover pictures back by now; a resize of the hidden panel must not
    // load them again.
    if (m_startPanelGone)
        return;
    // The custom cover "Image.jpg" beside the program, read again only when it changes.
    const QFileInfo cover(ProgramFolder() + QStringLiteral("Image.jpg"));
    if (cover.isFile()) {
        // A file that cannot be read leaves m_customCover null. The default cover is then used,
        // and the next layout tries the file again and logs again if it still fails.
        if (cover.lastModified() != m_customCoverTime || m_customCover.isNull()) {
            QImageReader reader(cover.filePath());
            const QImage image = reader.read();
            m_customCoverTime = cover.lastModified();
            m_customCover = QPixmap::fromImage(image);
            if (image.isNull())
                WriteLog(QStringLiteral("Exception: RSZE9924 ") + reader.errorString());
        }
    } else {
        // Once the file is gone, the next layout returns to the default cover.
        m_customCover = QPixmap();
    }

    const QPixmap splash = FormSplash ? FormSplash->Picture() : DrawSplashPicture(QSize(560, 320));
    if (!m_customCover.isNull()) {
        // With a custom cover the two labels change roles: the first becomes the logo in the
        // corner, without the veil, and the second carries the picture itself.
        Image_Portada1->setProperty("Tag", 1);
        SetPictureVeil(Image_Portada1, false);
        const QPixmap logo = StartLogo(splash);
        Image_Portada1->setPixmap(logo);
        Image_Portada1->setGeometry(w - logo.width() - 15, PanelTop->height() + 15, logo.width(), logo.height());
        // The size comes from the picture and the screen, so changing the window's size moves the
        // cover but does not rescale it.
        const QSize shown = ScaleCustomCover(m_customCover.size(), screenSize);
        Image_Portada2->setPixmap(m_customCover);
        // Centred, then lifted by a third of the start button's height, 21 pixels for a button of
        // 64, to leave room for the buttons below.
        Image_Portada2->setGeometry(w / 2 - shown.width() / 2,
                                    (h / 2 - shown.height() / 2) - BitBtnIni->height() / 3, shown.width(),
                                    shown.height());
        Image_Portada2->show();
    } else {
        // The default cover: the program's picture, dimmed; the start button
        // lights it.
        Image_Portada1->setProperty("Tag", 0);
        Image_Portada1->setPixmap(splash);
        SetPictureVeil(Image_Portada1, true);
        const QSize size = splash.size();
        // Centred, then lifted by 5 per cent of the screen's height: 54 pixels on a screen 1080
        // high.
        const QRect place(w / 2 - size.width() / 2, (h / 2 - size.height() / 2) - screenSize.height() * 5 / 100,
                          size.width(), size.height());
        Image_Portada1->setGeometry(place);
        // The same picture without the veil lies exactly over the dimmed one, so showing or hiding
        // this label is what lights and dims the cover. A layout keeps it lit if the pointer is on
        // the start button at that moment.
        Image_Portada2->setPixmap(splash);
        Image_Portada2->setGeometry(place);
        Image_Portada2->setVisible(BitBtnIni->underMouse());
    }
}

QImage TForm2::StartCoverPicture()
{
    // While the start panel is in use the label itself holds the picture. Once ShowDesk has
    // cleared it, the picture is made again from the splash, and the Tag left by the last layout
    // tells whether it was the logo or the dimmed cover.
    if (!m_startPanelGone)
        return PictureAsShown(Image_Portada1);
    const QPixmap splash = FormSplash ? FormSplash->Picture() : DrawSplashPicture(QSize(560, 320));
    if (TagOf(Image_Portada1) == 1)
        return StartLogo(splash).toImage();
    return VeiledPicture(splash.toImage());
}

void TForm2::Panel_AplicacionesResize()
{
    const int w = Panel_Aplicaciones->width();
    const int h = Panel_Aplicaciones->height();
    Panel2_Aplicaciones->setGeometry(0, 0, w, kMenuTitleHeight);
    const MenuGeometry m = ComputeMenuLayout(h, kMenuTitleHeight);
    // The buttons keep 8 pixels free on each side: a menu 112 wide gives buttons 96 wide starting
    // at 8.
    const int bw = w - 16;
    const int left = w / 2 - bw / 2;
    // The glyph leaves 24 pixels of the button's height free and stays between 16 and 64. A button
    // 80 high gets 56, one of 100 gets 64 and one of 30 gets 16. ModuleButton works out its
    // painted size from this icon size.
    const int glyph = qMin(64, qMax(16, m.ButtonHeight - 24));
    for (QToolButton *b : {Btn_Aplic_Competic2, Btn_Aplic_Equipo2, Btn_Aplic_EditarLumo2, Btn_Aplic_PlanJuego2})
        b->setIconSize(QSize(glyph, glyph));
    Btn_Aplic_Competic2->setGeometry(left, m.CompeticTop, bw, m.ButtonHeight);
    Btn_Aplic_Equipo2->setGeometry(left, m.EquipoTop, bw, m.ButtonHeight);
    Btn_Aplic_EditarLumo2->setGeometry(left, m.EditarLumoTop, bw, m.ButtonHeight);
    Btn_Aplic_PlanJuego2->setGeometry(left, m.PlanJuegoTop, bw, m.ButtonHeight);
    Modo_Selecc->move(w - Modo_Selecc->width(), Modo_Selecc->y());
    // The buttons have just moved, so the marker has to be set again beside the one of the module
    // shown. It must come after their setGeometry calls, since PlaceModeMarker reads the button's
    // place.
    switch (ModuleShown()) {
    case 0: PlaceModeMarker(Btn_Aplic_Competic2); break;
    case 3: PlaceModeMarker(Btn_Aplic_PlanJuego2); break;
    default: break;
    }
}

// ---------------------------------------------------------------- events

bool TForm2::eventFilter(QObject *watched, QEvent *e)
{
    // Filters are installed while BuildDesk is still making widgets, and the handlers below use
    // widgets made later on. Until m_filtering is set, events go straight to their widgets.
    if (!m_filtering)
        return false;
    const QEvent::Type type = e->type();
    if (type == QEvent::Resize) {
        if (watched == PanelEscritorio)
            PanelEscritorioResize();
        else if (watched == PanelTop)
            PanelTopResize();
        else if (watched == Panel_Inicio)
            LayoutStartPanel();
        else if (watched == Panel_Aplicaciones)
            Panel_AplicacionesResize();
        // A resize is observed, not consumed: the widget still handles it itself.
        return false;
    }
    auto *button = qobject_cast<QToolButton *>(watched);
    const bool menuButton = button && button->parentWidget() == Panel_Aplicaciones;
    // Glyphs at rest and under the pointer of the start-panel and top-bar buttons.
    const struct { QToolButton *button; const ImageList *list; int rest, hover; bool raise, hidesQuickInfo; } looks[] = {
        {AcercaDe, &Pictures().ImageList_Btn64, 30, 31, true, false},
        {Btn_Config_INI, &Pictures().ImageList_Btn64, 32, 33, true, false},
        {BtnFormMin, &Pictures().ImageList_Btn16, 36, 37, true, true},
        {BtnFormMax, &Pictures().ImageList_Btn16, 38, 39, true, true},
        {Btn_Config_Form2, &Pictures().ImageList_Btn16, 34, 35, false, true},
        {Btn_Ayudanos, &Pictures().ImageList_Btn16, 80, 81, false, false}};
    if (type == QEvent::Enter || type == QEvent::Leave) {
        const bool enter = type == QEvent::Enter;
        if (menuButton) {
            enter ? MenuButtonEnter(button) : MenuButtonLeave(button);
        } else if (watched == BitBtnIni) {
            // Without a custom cover the start button lights the program's picture.
            if (Image_Portada1->property("Tag").toInt() == 0)
                Image_Portada2->setVisible(enter);
            SetStartButtonLook(enter);
            if (enter)
                BitBtnIni->raise();
        } else if (watched == Btn_ActualizacionPpal) {
            if (enter)
                Btn_ActualizacionPpal->raise();
        } else {
            for (const auto &l : looks) {
                if (watched != l.button)
                    continue;
                // The glyphs come from the table on entering and leaving, so a button's new icon
                // has to be put there too, or the first pass of the pointer would replace it.
                l.button->setIcon(l.list->Get(enter ? l.hover : l.rest));
                // Neighbouring buttons overlap by a pixel; the one under the pointer is raised so
                // that its whole border shows.
                if (enter && l.raise)
                    l.button->raise();
                if (enter && l.hidesQuickInfo)
                    HideQuickInfo();
            }
        }
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(e);
        // The setup dialog opens on the press itself. The event is consumed, so the button never
        // goes down and does not wait for a release that the dialog would take away.
        if (watched == Btn_Aplic_EditarLumo2 && me->button() == Qt::LeftButton) {
            Btn_Aplic_EditarLumo2MouseDown();
            return true;
        }
        // A right click with no other mouse button held and no modifier key does the same as the
        // start button.
        if (watched == Btn_Aplic_Equipo2 && me->button() == Qt::RightButton && me->buttons() == Qt::RightButton
            && me->modifiers() == Qt::NoModifier) {
            BitBtnIniClick();
            return true;
        }
        if (watched == Btn_ActualizacionPpal) {
            // A filter sees mouse events before Qt drops them for a disabled widget, so the state
            // has to be checked here. The press is consumed either way.
            if (Btn_ActualizacionPpal->isEnabled())
                Btn_ActualizacionPpalMouseDown(me->button(), me->modifiers());
            return true;
        }
        // A click on the menu's title changes the size of the season title's font: the left button
        // makes it one point larger, any other one smaller, down to 6.
        if (watched == Panel2_Aplicaciones) {
            QFont f = Panel_Titulo_Temp->font();
            f.setPointSize(qMax(6, f.pointSize() + (me->button() == Qt::LeftButton ? 1 : -1)));
            Panel_Titulo_Temp->setFont(f);
            return true;
        }
        return false;
    }
    if (type == QEvent::MouseButtonRelease && watched == Btn_Aplic_Equipo2) {
        auto *me = static_cast<QMouseEvent *>(e);
        // The release has to fall inside the button, so moving the pointer off before letting go
        // cancels the click. The event is passed on afterwards, so the button also gets its
        // release.
        if (me->button() == Qt::LeftButton && me->buttons() == Qt::NoButton && Btn_Aplic_Equipo2->rect().contains(me->pos()))
            Btn_Aplic_Equipo2MouseUp(me->button(), me->modifiers());
        return false;
    }
    if (type == QEvent::MouseButtonDblClick && (watched == ImagePanelPpal || watched == LabelTitulo01)) {
        OpenAboutBox();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- menu looks

void TForm2::SetMenuButtonLook(QToolButton *b, const QPixmap &glyph, bool captionShown)
{
    b->setIcon(glyph);
    b->setProperty("CaptionShown", captionShown);
    // Changing a dynamic property does not repaint a widget, and the painting depends on
    // "CaptionShown", so the repaint is asked for here.
    b->update();
}

void TForm2::SetStartButtonLook(bool hot)
{
    BitBtnIni->setStyleSheet(
        QStringLiteral("QPushButton{background:#f7f7f7; color:%1; font-size:20px; font-weight:bold; border:1px solid #c8c8c8;}")
            .arg(hot ? QStringLiteral("green") : QStringLiteral("grey")));
}

void TForm2::MenuButtonEnter(QToolButton *b)
{
    const int glyph = b->property("Glyph").toInt();
    SetMenuButtonLook(b, Pictures().ImageList_Btn75.Get(glyph), true);
    // Texts of the language in use at this moment.
    b->setText(LangText[b->property("CaptionText").toInt()]);
    b->setToolTip(LangText[b->property("HintText").toInt()]);
    HideQuickInfo();
}

// Puts a button back to its resting look. Besides the pointer leaving, it serves RestMenuButtons
// and the change of module, so callers must set the menu's Tag first: the button of the module
// still recorded as shown is left as it is.
void TForm2::MenuButtonLeave(QToolButton *b)
{
    // The button of the module shown keeps its highlighted look.
    if ((b == Btn_Aplic_Competic2 && ModuleShown() == 0) || (b == Btn_Aplic_PlanJuego2 && ModuleShown() == 3))
        return;
    SetMenuButtonLook(b, Pictures().ImageList_Btn64.Get(b->property("Glyph").toInt()), false);
}

// With the Tag at 0, as BuildDesk leaves it, Btn_Aplic_Competic2 is passed over here and takes its
// glyph from Btn_Aplic_Competic2Click.
void TForm2::RestMenuButtons()
{
    for (QToolButton *b : {Btn_Aplic_Equipo2, Btn_Aplic_Competic2, Btn_Aplic_EditarLumo2, Btn_Aplic_PlanJuego2})
        MenuButtonLeave(b);
}

void TForm2::PlaceModeMarker(QToolButton *b)
{
    Modo_Selecc->move(Panel_Aplicaciones->width() - Modo_Selecc->width(), b->y() + b->height() / 2 - Modo_Selecc->height() / 2);
    Modo_Selecc->show();
    Modo_Selecc->raise();
}

void TForm2::HideQuickInfo()
{
    Panel_InfoRapida_Competic->hide();
}

int TForm2::ModuleShown() const
{
    return Panel_Aplicaciones->property("Tag").toInt();
}

// ---------------------------------------------------------------- modules

void TForm2::ShowDesk()
{
    // The desk's parts are made while the start panel still covers them, and the panel is hidden
    // afterwards.
    EnsureDesk();
    Panel_Inicio->hide();
    if (!m_startPanelGone) {
        // Set before the pictures are cleared and kept until ShowStartPanel, so the clean-up is
        // done once per visit to the desk and LayoutStartPanel leaves the cover alone.
        m_startPanelGone = true;
        Image_Portada1->clear();
        Image_Portada2->clear();
        m_customCover = QPixmap();
        if (FormSplash)
            FormSplash->ReleasePicture();
    }
    Btn_Config_Form2->show();
    // The top bar's size has not changed, so the new place of the help button and the room for the
    // name must be worked out by a direct call.
    PanelTopResize();
    Btn_Aplic_Competic2Click();
}

void TForm2::ShowStartPanel()
{
    // Nothing of the team-season that was open is left to save or to show.
    ShowDeskTiles(nullptr, nullptr);
    for (QLabel *name : {Label_EQUIPO1, Label_EQUIPO2}) {
        name->clear();
        name->hide();
    }
    Btn_Config_Form2->hide();
    BtnBuscarForm2->hide();
    // The cover is drawn anew: it was given back when the desk came.
    m_startPanelGone = false;
    Panel_Inicio->show();
    Panel_Inicio->raise();
    // Showing the panel at its old size brings no resize, so the cover is asked for directly.
    // m_startPanelGone has to be false by then, or the layout would stop before the cover.
    LayoutStartPanel();
}

void TForm2::Btn_Aplic_Competic2Click()
{
    // The Tag changes first: MenuButtonLeave would otherwise take the reports button for the one
    // shown and leave it highlighted.
    Panel_Aplicaciones->setProperty("Tag", 0);
    SetMenuButtonLook(Btn_Aplic_Competic2, Pictures().ImageList_Btn75.Get(2), Btn_Aplic_Competic2->underMouse());
    MenuButtonLeave(Btn_Aplic_PlanJuego2);
    PlaceModeMarker(Btn_Aplic_Competic2);
    // The calendar is not shown explicitly; it appears because the reports panel over the same
    // place goes away.
    PanelInformes->hide();
    // Both modules share this search button, so each sets the hint and the place again when it
    // comes up.
    BtnBuscarForm2->setToolTip(LangText[602]);
    BtnBuscarForm2->move(PanelCalendario->pos());
    BtnBuscarForm2->raise();
    // The calendar's rival search once a team-season is open.
    BtnBuscarForm2->setVisible(!Program().TeamSeasonName.isEmpty());
    Btn_Mas->hide();
    SeasonCalendar()->PanelCalendarioResize();
}

void TForm2::Btn_Aplic_PlanJuego2Click()
{
    // The reports browser takes the calendar's place.
    EnsureDesk();
    EnsureReportsDesk();
    // As in Btn_Aplic_Competic2Click, the Tag must change before MenuButtonLeave, so that the
    // calendar's button loses its highlight.
    Panel_Aplicaciones->setProperty("Tag", 3);
    SetMenuButtonLook(Btn_Aplic_PlanJuego2, Pictures().ImageList_Btn75.Get(4), Btn_Aplic_PlanJuego2->underMouse());
    MenuButtonLeave(Btn_Aplic_Competic2);
    PlaceModeMarker(Btn_Aplic_PlanJuego2);
    RedrawLockGuard lock(RedrawLockOwner(), 5, this);
    HideQuickInfo();
    PanelInformes->setGeometry(PanelCalendario->geometry());
    BtnBuscarForm2->setToolTip(LangText[725]);
    BtnBuscarForm2->move(PanelInformes->pos());
    // QRect::right() is the last pixel inside, hence the + 1. A panel at 112 and 500 wide has
    // right() = 611, so a button 30 wide starts at 612 - 30 = 582 and ends flush with the panel.
    Btn_Mas->move(PanelInformes->geometry().right() + 1 - Btn_Mas->width(), PanelInformes->y());
    // The browser is refreshed before its panel appears, so old contents are not seen first.
    Desk_Informes->Refresh();
    PanelInformes->show();
    PanelInformes->raise();
    BtnBuscarForm2->show();
    BtnBuscarForm2->raise();
    Btn_Mas->raise();
    TrimWorkingSet();
}

void TForm2::Btn_Aplic_Equipo2MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    if (button != Qt::LeftButton || keys != Qt::NoModifier)
        return;
    if (!findChildren<TFormSujetos *>(Qt::FindDirectChildrenOnly).isEmpty())
        return; // a teams dialog is already open
    BusyCursor busy;
    // The mode is set before the dialog is made and put back to -1 as soon as its constructor
    // returns; it does not stay set while the dialog runs.
    Program().SujetosMode = 2;
    std::unique_ptr<TFormSujetos> dialog(new TFormSujetos(this));
    Program().SujetosMode = -1;
    if (auto *accept = dialog->findChild<QAbstractButton *>(QStringLiteral("BitBtnAceptarS"))) {
        accept->setIcon(Pictures().ImageList_Btn21x42.Get(2));
        accept->setText(LangText[2002]);
        accept->setProperty("Tag", 0);
    }
    if (QWidget *buttons = dialog->findChild<QWidget *>(QStringLiteral("Panel_Botones_FormSujetos")))
        buttons->setProperty("Tag", 1);
    QCoreApplication::processEvents();
    // The dialog took the open team-season's squad and teams as it was made;
    // each of its pages reads the rest of the team-season's text as it opens.
    if (Form_Datos)
        Form_Datos->hide();
    TrimWorkingSet();
    // The normal cursor must be back before exec(), which does not return until the dialog closes.
    busy.Restore();
    try {
        dialog->exec();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: EQUI2231 ") + QString::fromLocal8Bit(e.what()));
    }
    // The dialog is destroyed before the memory is trimmed, so that what it held can be given back
    // too.
    dialog.reset();
    TrimWorkingSet();
}

void TForm2::Btn_Aplic_EditarLumo2MouseDown()
{
    BusyCursor busy;
    Panel_Aplicaciones->setProperty("Tag", 2);
    Program().ConfigMode = 0;
    {
        // The inner block ends the dialog's life before TrimWorkingSet runs. The other openers
        // below use the same pattern.
        std::unique_ptr<TFormConfig> setup(new TFormConfig(this));
        busy.Restore();
        setup->exec();
    }
    TrimWorkingSet();
}

void TForm2::Btn_Config_Form2Click()
{
    // From the start panel this opens the about box; the options need the desk.
    if (Panel_Inicio->isVisible()) {
        OpenAboutBox();
        return;
    }
    Program().OptionsPage = 0;
    OpenOptionsPage(0, 0);
}

// Takes one of three ways. Without profiles, the options dialog opens with OptionsPage at -1, and
// the page asked for is stored after it closes. With profiles but no current user, the teams
// dialog opens in mode 8. Otherwise the options open on the page asked for. Form_Datos must exist,
// since the profiles are read from it first.
void TForm2::OpenOptionsPage(int page, int /*hook: no user hook is set*/)
{
    Form_Datos->RefillUserProfiles();
    if (Form_Datos->UserProfileCount() == 0) {
        Program().CurrentUserName.clear();
        Program().OptionsPage = -1;
        {
            std::unique_ptr<TForm_Options> options(new TForm_Options(this));
            options->exec();
        }
        Program().OptionsPage = page;
        return;
    }
    if (Program().CurrentUserName.isEmpty()) {
        // The dialog lets the user choose a profile and goes on to the options.
        Program().SujetosMode = 8;
        {
            std::unique_ptr<TFormSujetos> dialog(new TFormSujetos(this));
            Form_Datos->hide();
            dialog->exec();
        }
        TrimWorkingSet();
        return;
    }
    RedrawLockGuard lock(RedrawLockOwner(), 72, this);
    Program().OptionsPage = page;
    std::unique_ptr<TForm_Options> options(new TForm_Options(this));
    options->ShowOptionsMode(page);
    // Indexed by page number. Page 0 has no button, so its entry is null and the range check below
    // starts at 1; a new page needs both an entry here and a higher upper limit there.
    static const char *const pageButtons[] = {nullptr,
                                              "Btn_Op_Edicion",
                                              "Btn_Op_Busqueda",
                                              "Btn_Op_Grabacion",
                                              "Btn_Op_Visor",
                                              "Btn_Op_Informe_Edicion",
                                              "Btn_Op_Informe_Presentacion",
                                              "Btn_Op_Informe_Grabacion"};
    if (page >= 1 && page <= 7)
        if (auto *b = options->findChild<QAbstractButton *>(QLatin1String(pageButtons[page])))
            b->click();
    options->exec();
}

// Decides as OpenOptionsPage does, by profiles and current user, but the teams dialog gets mode 9
// here. The two edit fields are handed to the comments dialog as the targets of its insertions, so
// they must outlive it; it is closed and destroyed before this returns.
void TForm2::OpenTechCommentsEditor(int mode, QPlainTextEdit *memo, QTextEdit *richEdit)
{
    try {
        Form_Datos->RefillUserProfiles();
        const int profiles = Form_Datos->UserProfileCount();
        if (profiles > 0 && !Program().CurrentUserName.isEmpty()) {
            try {
                {
                    std::unique_ptr<TForm_ComenTec> comments(new TForm_ComenTec(this));
                    comments->InsertTargetMemo = memo;
                    comments->InsertTargetRichEdit = richEdit;
                    comments->SetComenTecMode(mode);
                    comments->exec();
                }
                TrimWorkingSet();
            } catch (const std::exception &e) {
                WriteLog(QStringLiteral("Exception: OFCT7327 ") + QString::fromLocal8Bit(e.what()));
                ShowMessage(MsgIcon::Warning, QStringLiteral("Error code: OFCT7327"), QStringLiteral("Error"));
            }
        } else if (profiles > 0) {
            Program().SujetosMode = 9;
            {
                std::unique_ptr<TFormSujetos> dialog(new TFormSujetos(this));
                Form_Datos->hide();
                dialog->exec();
            }
            TrimWorkingSet();
        } else {
            Program().CurrentUserName.clear();
            Program().OptionsPage = -1;
            std::unique_ptr<TForm_Options> options(new TForm_Options(this));
            options->exec();
        }
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: OFCT7328 ") + QString::fromLocal8Bit(e.what()));
    }
}

void TForm2::OpenAboutBox()
{
    {
        BusyCursor busy;
        std::unique_ptr<TFormPerformance> about(new TFormPerformance(this));
        busy.Restore();
        about->exec();
    }
    TrimWorkingSet();
}

// ---------------------------------------------------------------- theme

void TForm2::ApplyTeamColors(const QColor &c1, const QColor &c2, const QColor &c3)
{
    // The whole theme is worked out from the three team colours and the desk's colour, and the
    // lines below hand it to the bar, its labels, its buttons and the menu's marker. Something new
    // on the bar has to be coloured here as well, or it keeps its old look when the team changes.
    const TeamTheme t = ComputeTeamTheme(c1, c2, c3, DeskColor());
    Program().AccentColor = t.Accent;
    QPalette pal = PanelTop->palette();
    pal.setColor(QPalette::Window, t.TopBar);
    PanelTop->setPalette(pal);

    // A teams dialog that is open at this moment takes the new accent colour at once.
    for (TFormSujetos *dialog : findChildren<TFormSujetos *>(Qt::FindDirectChildrenOnly))
        dialog->PaintHeader(Program().AccentColor);

    const QString text = cssColor(t.Text);
    LabelTitulo01->setStyleSheet(QStringLiteral("color:%1; font-weight:bold;").arg(text));
    LabelVersionPpal->setStyleSheet(QStringLiteral("color:%1;").arg(text));
    // The team's name reads in the text colour the bar's lightness chooses;
    // its shadow, one pixel off, is the bar's own colour shaded away from it.
    const bool lightBar = IsLightColor(t.TopBar);
    Label_EQUIPO2->setStyleSheet(QStringLiteral("color:%1;").arg(text));
    Label_EQUIPO1->setStyleSheet(QStringLiteral("color:%1;").arg(
        cssColor(lightBar ? LightenColor(t.TopBar, 45) : DarkenColor(t.TopBar, 25))));
    const QString hover = cssColor(DarkenColor(t.TopBar, t.DarkenPercent));
    // BtnFormMax gets the bar's own colour for hovering too, so its background does not change
    // under the pointer; its glyph still does.
    for (QToolButton *b : {BtnFormMin, BtnFormMax, Btn_Config_Form2, Btn_Ayudanos})
        b->setStyleSheet(QStringLiteral("QToolButton{background:%1; border:none;} QToolButton:hover{background:%2;}")
                             .arg(cssColor(t.TopBar), b == BtnFormMax ? cssColor(t.TopBar) : hover));
    Modo_Selecc->setPixmap(drawModeMarker(t.TopBar));
}

// ---------------------------------------------------------------- update check

void TForm2::StartUpdateCheck()
{
    // The checker is made and connected once and then used again. Connecting on each check would
    // make UpdateCheckFinished run several times for one answer.
    if (!m_updateChecker) {
        m_updateChecker = new UpdateChecker(this);
        connect(m_updateChecker, &UpdateChecker::finished, this, &TForm2::UpdateCheckFinished);
    }
    if (m_updateChecker->Running())
        return;
    // The old answer is dropped first, because RefreshUpdateButton chooses its text by this flag.
    // The button is disabled after that call, and UpdateCheckFinished brings it up to date when
    // the answer comes.
    m_updateChecked = false;
    Btn_ActualizacionPpal->setProperty("Tag", 0);
    RefreshUpdateButton();
    Btn_ActualizacionPpal->setEnabled(false); // until the answer is in
    m_updateChecker->Start(ProgramIniUrl(UpdateManifestUrlKey()));
}

void TForm2::UpdateCheckFinished(const UpdateCheckResult &result)
{
    try {
        m_updateResult = result;
        m_updateChecked = true;
        if (!result.Error.isEmpty())
            WriteLog(QStringLiteral("Exception: UPDT4471 ") + result.Error);
        // Only a completed check replaces the stored lines; after a failed one the earlier ones
        // remain.
        if (result.Status == UpdateCheckStatus::Checked) {
            Memo_UltimaVersion = result.Manifest.Lines;
            Memo_VersionActual.SetText(SettingsFile::DateLine, SettingsFile::ProgramFileDate());
        }
        RefreshUpdateButton();
        // The Tag was just set by RefreshUpdateButton, so the order matters. The offer opens by
        // itself only over the start panel and not on top of another dialog; in other cases the
        // button alone tells of the new version.
        if (Btn_ActualizacionPpal->property("Tag").toInt() == 1 && Panel_Inicio->isVisible()
            && !QApplication::activeModalWidget()) {
            // Lets the button show its new text before the dialog takes over.
            QCoreApplication::processEvents();
            ShowUpdateAvailable();
        }
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: UPDT4472 ") + QString::fromLocal8Bit(e.what()));
    }
    // Outside the try block, so whoever waits for the signal gets it after a failure too. If the
    // offer was opened, it comes after that dialog has closed.
    emit updateCheckDone();
}

// Sets text, hint and Tag from the last answer. Tag 1 means a newer version is known, and
// Btn_ActualizacionPpalMouseDown starts the updater on it. The enabled state is left alone while
// no answer is in, since StartUpdateCheck sets it itself.
void TForm2::RefreshUpdateButton()
{
    // Removes the icon that a click without a newer version puts on the button.
    Btn_ActualizacionPpal->setIcon(QIcon());
    if (!m_updateChecked) {
        Btn_ActualizacionPpal->setText(LangText[93]);
        Btn_ActualizacionPpal->setToolTip(QString());
        return;
    }
    if (m_updateResult.Status != UpdateCheckStatus::Checked) {
        // Without an update address the check is off, which is no failure to check.
        const bool off = m_updateResult.Status == UpdateCheckStatus::NotConfigured;
        Btn_ActualizacionPpal->setEnabled(false);
        Btn_ActualizacionPpal->setText(LangText[off ? 9521 : 94]);
        Btn_ActualizacionPpal->setToolTip(off ? LangText[9522] : QString());
        Btn_ActualizacionPpal->setProperty("Tag", 0);
        return;
    }
    const UpdateManifest &m = m_updateResult.Manifest;
    // The format must match the text that ProgramFileDate() gives; a text that does not fit yields
    // an invalid date.
    const QDate programDate = QDate::fromString(SettingsFile::ProgramFileDate(), QStringLiteral("dd/MM/yyyy"));
    if (IsNewerRelease(m.Date, programDate)) {
        Btn_ActualizacionPpal->setText(LangText[250] + QLatin1Char(' ') + m.Version);
        Btn_ActualizacionPpal->setToolTip(LangText[9656].arg(QStringLiteral(LUMORA_SHORT_VERSION), m.Version));
        Btn_ActualizacionPpal->setProperty("Tag", 1);
    } else {
        Btn_ActualizacionPpal->setText(LangText[93]);
        Btn_ActualizacionPpal->setToolTip(QString());
        Btn_ActualizacionPpal->setProperty("Tag", 0);
    }
    Btn_ActualizacionPpal->setEnabled(true);
}

void TForm2::ShowUpdateAvailable()
{
    if (FormSplash)
        FormSplash->hide();
    {
        std::unique_ptr<TFormPerformance> about(new TFormPerformance(this));
        about->ShowUpdatePanel();
        about->exec();
    }
    TrimWorkingSet();
}

void TForm2::Btn_ActualizacionPpalMouseDown(Qt::MouseButton, Qt::KeyboardModifiers keys)
{
    // Holding Shift starts the updater even when no newer version is known.
    if (Btn_ActualizacionPpal->property("Tag").toInt() == 1 || keys.testFlag(Qt::ShiftModifier)) {
        StartUpdater(LangText[1216], QStringLiteral("ACTU2293"));
        return;
    }
    // No newer version known: say so; no check is made.
    BusyCursor busy;
    // This text and icon stay until the next RefreshUpdateButton.
    Btn_ActualizacionPpal->setText(LangText[95]);
    Btn_ActualizacionPpal->setIcon(Pictures().ImageList_Btn22.Get(23));
}

// Tells the user and starts the updater, then ends the session. If the updater is missing or does
// not start, a message says where to get it and the program goes on. The failure code only marks
// the log lines.
void TForm2::StartUpdater(const QString &notice, const QString &failureCode)
{
    try {
        const QString updater = UpdaterPath();
        // The download address is a setting: without it the sentence names
        // no address rather than a placeholder.
        const QString page = ProgramIniUrl(UpdatePageKey()).toString();
        QString download = LangText[1218];
        // The placeholder goes together with the space after it, so no double space is left: "at
        // %1 into" becomes "at into".
        download = page.isEmpty() ? download.replace(QStringLiteral("%1 "), QString()) : download.arg(page);
        const QString where = LangText[1217] + download + ProgramFolder();
        const QFileInfo info(updater);
        // Checked before the notice, so the user is not told of an update that cannot begin.
        if (!info.isFile() || !info.isExecutable()) {
            ShowMessage(MsgIcon::Warning, where, LangText[1219]);
            return;
        }
        ShowMessage(MsgIcon::Information, notice, LangText[1004]);
        // A fixed program and argument list, no shell in between.
        if (QProcess::startDetached(updater, QStringList(), ProgramFolder())) {
            // The session ends only once the updater has started; it runs detached and so outlives
            // this program.
            EndSession();
            return;
        }
        WriteLog(QStringLiteral("Exception: ") + failureCode + QStringLiteral(" no se ha podido iniciar ") + updater);
        ShowMessage(MsgIcon::Error, where, LangText[1006]);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: ") + failureCode + QLatin1Char(' ') + QString::fromLocal8Bit(e.what()));
    }
}
