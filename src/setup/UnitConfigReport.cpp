// The new-report launcher's frame: its pages and buttons, and the layouts of
// modes 10 (a report being created), 11 (template chooser) and 13 (new
// report). The wizard's steps are in UnitConfigReportWizard.cpp.
#include "setup/UnitConfig.h"
#include "setup/UnitConfigParts.h"

#include "app/LanguageTable.h"
#include "teams/Unit_DATOS.h"
#include "widgets/FeatureUnavailable.h"

#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

using namespace ConfigParts;

namespace {
// From this size follow a page of 680 x 350 at (10, 10), ending at y = 360, and the button row at
// y = 370.
constexpr int kLauncherWidth = 700;
constexpr int kLauncherHeight = 420;
} // namespace

// Creates the launcher and its parts once, nearly all of them hidden; the Show... methods below
// later choose what is visible. The pages and the bottom buttons must exist before the template
// strip and the wizard pages are built, so those two calls come last.
void TFormConfig::BuildReportLauncher()
{
    Panel_NuevoInformeTecnico = MakeFlatPanel(this, "Panel_NuevoInformeTecnico");
    // The panel starts one pixel left of the window, and the layouts make the client area two
    // pixels narrower than it. Its 700 columns run from -1 to 698 while the client shows 0 to 697,
    // so the outermost column on each side is cut off.
    Panel_NuevoInformeTecnico->setGeometry(-1, kHeaderHeight - 1, kLauncherWidth, kLauncherHeight);
    Panel_NuevoInformeTecnico->hide();
    const QRect page(10, 10, kLauncherWidth - 20, kLauncherHeight - 70);
    Panel02_NuevoInformeTecnico = MakeFlatPanel(Panel_NuevoInformeTecnico, "Panel02_NuevoInformeTecnico");
    Panel03_NuevoInformeTecnico = MakeFlatPanel(Panel_NuevoInformeTecnico, "Panel03_NuevoInformeTecnico");
    Panel04_NuevoInformeTecnico = MakeFlatPanel(Panel_NuevoInformeTecnico, "Panel04_NuevoInformeTecnico");
    // The three pages lie exactly on top of each other, so the one to be seen must be shown and,
    // if others are visible, raised.
    for (QFrame *p : {Panel02_NuevoInformeTecnico, Panel03_NuevoInformeTecnico, Panel04_NuevoInformeTecnico}) {
        p->setGeometry(page);
        p->hide();
    }

    // Busy panel with the logo while a report is created.
    Panel_HourGlassIT = MakeFlatPanel(Panel_NuevoInformeTecnico, "Panel_HourGlassIT");
    Panel_HourGlassIT->setGeometry(page);
    Panel_HourGlassIT->hide();
    ImageLogoIT = MakeNamed<QLabel>(Panel_HourGlassIT, "ImageLogoIT");
    ImageLogoIT->setAlignment(Qt::AlignCenter);
    ImageLogoIT->setGeometry(0, 0, page.width(), page.height());
    ImageLogoIT->hide();

    // Template page: the strip window with the blank-report button and the
    // scroll buttons at its ends.
    Panel_Nuevo_Cargar_Playlist = MakeFlatPanel(Panel03_NuevoInformeTecnico, "Panel_Nuevo_Cargar_Playlist");
    Panel_Nuevo_Cargar_Playlist->setGeometry(40, 40, page.width() - 80, 200);
    // The inner strip is a child of the strip window and is clipped to it: whatever part lies
    // beyond the window's 600 x 200 is not seen.
    Panel2_Nuevo_Cargar_Playlist = MakeFlatPanel(Panel_Nuevo_Cargar_Playlist, "Panel2_Nuevo_Cargar_Playlist");
    Panel2_Nuevo_Cargar_Playlist->setGeometry(0, 0, page.width() - 80, 200);
    Btn_NuevoPlaylist = MakeNamed<QToolButton>(Panel2_Nuevo_Cargar_Playlist, "Btn_NuevoPlaylist");
    Btn_NuevoPlaylist->setGeometry(10, 10, 150, 150);
    Btn_NuevoPlaylist->setToolTip(LangText[9801]);
    Btn_MoverIzda_CargarPL = MakeNamed<QToolButton>(Panel03_NuevoInformeTecnico, "Btn_MoverIzda_CargarPL");
    Btn_MoverDcha_CargarPL = MakeNamed<QToolButton>(Panel03_NuevoInformeTecnico, "Btn_MoverDcha_CargarPL");
    Btn_MoverIzda_CargarPL->setToolTip(LangText[9802]);
    Btn_MoverDcha_CargarPL->setToolTip(LangText[9803]);
    // Both scroll buttons stand 6 pixels clear of the strip window, which spans x = 40 to 640: the
    // left one ends at 34, the right one starts at 646. At y = 120 and 40 high they are centred on
    // the window's height.
    Btn_MoverIzda_CargarPL->setGeometry(8, 120, 26, 40);
    Btn_MoverDcha_CargarPL->setGeometry(page.width() - 34, 120, 26, 40);

    // Wizard buttons along the launcher's bottom.
    const int row = kLauncherHeight - 50;
    // The buttons are children of the launcher, not of a page, so they stay in place when pages
    // change. Each starts hidden until a layout shows it. Auto-default is off because Enter in a
    // dialog could otherwise press one of them.
    const auto button = [this, row](const char *name, const QString &text, int x) {
        auto *b = MakeNamed<QPushButton>(Panel_NuevoInformeTecnico, name);
        b->setText(text);
        b->setIconSize(QSize(21, 21));
        b->setGeometry(x, row, kButtonWidth, kButtonHeight);
        b->setAutoDefault(false);
        b->hide();
        return b;
    };
    // The window's own words for these buttons, so that they follow the
    // chosen language like the wizard's step buttons do.
    BitBtnAnteriorNuevoIT = button("BitBtnAnteriorNuevoIT", LangText[2112], 10);
    // The right-hand group is laid out from the right edge, each x taken from the button before,
    // so this order must be kept. For a button width w, help starts at 690 - w, cancel at 682 - 2w
    // and finish at 674 - 3w.
    Btn_AyudaNuevoPlaylist = button("Btn_AyudaNuevoPlaylist", LangText[2004], kLauncherWidth - 10 - kButtonWidth);
    SayUnavailableWhenUsed(Btn_AyudaNuevoPlaylist); // there is no help
    Btn_CancelarNuevoPlaylist = button("Btn_CancelarNuevoPlaylist", LangText[2002],
                                       Btn_AyudaNuevoPlaylist->x() - 8 - kButtonWidth);
    BitBtnFinalizarNuevoIT = button("BitBtnFinalizarNuevoIT", LangText[2114],
                                    Btn_CancelarNuevoPlaylist->x() - 8 - kButtonWidth);
    BitBtnFinalizarNuevoIT->setEnabled(false);
    connect(Btn_CancelarNuevoPlaylist, &QPushButton::clicked, this, &TFormConfig::close);

    Btn_Select_Partido_IT = MakeNamed<QPushButton>(Panel04_NuevoInformeTecnico, "Btn_Select_Partido_IT");
    Btn_Select_Partido_IT->setGeometry(10, page.height() - 50, page.width() - 20, 36);
    Btn_Select_Partido_IT->setToolTip(LangText[9804]);
    Btn_Select_Partido_IT->setAutoDefault(false);
    BuildTemplateStrip();
    BuildReportWizardPages();
}

// Layout while a report is being created: the launcher shows only its busy panel with the logo,
// and the loading panel with its progress bar lies in front. It hides the template strip and the
// cancel button, which ShowTemplateLayout brings back.
void TFormConfig::ShowCreationLayout()
{
    SetHeader(LangText[9805]);
    SetHeaderColor(kReportHeader);
    // The window takes the loading panel's size, as on the start menu.
    SetClientSize(Panel_CargandoComponentes->width() - 2,
                  Panel_CargandoComponentes->y() + Panel_CargandoComponentes->height() - 1);
    Panel_Cargando->setText(LangText[9806]);
    ProgressBar_CargandoComponentes->setStyleSheet(
        QStringLiteral("QProgressBar{border:1px solid #c8c8c8; background:white;}"
                       "QProgressBar::chunk{background:%1;}")
            .arg(kReportHeader.name()));
    // One pixel higher than where the launcher was built. The other layouts work out the client
    // height from the panel's y(), so they follow this move.
    Panel_NuevoInformeTecnico->move(-1, kHeaderHeight - 2);
    Panel_NuevoInformeTecnico->show();
    Panel_HourGlassIT->show();
    ImageLogoIT->show();
    // The logo comes from Form_Datos; without that window the label keeps what it had.
    if (Form_Datos)
        ImageLogoIT->setPixmap(Form_Datos->ProductLogo());
    // The casts are needed because a braced list in a range-for must have elements of one single
    // type, and these are pointers to different widget classes.
    for (QWidget *w : {static_cast<QWidget *>(Panel_Nuevo_Cargar_Playlist), static_cast<QWidget *>(Btn_MoverIzda_CargarPL),
                       static_cast<QWidget *>(Btn_MoverDcha_CargarPL), static_cast<QWidget *>(Btn_CancelarNuevoPlaylist)})
        w->hide();
    for (QWidget *w : {static_cast<QWidget *>(BitBtnCancelar), static_cast<QWidget *>(BitBtnAyuda)})
        w->hide();
    // The selector names this one frame, so the border is not passed on to the widgets inside it,
    // as a rule without a selector would be.
    Panel_CargandoComponentes->setStyleSheet(
        QStringLiteral("QFrame#Panel_CargandoComponentes{background:white; border:1px solid #c8c8c8;}"));
    ProgressBar_CargandoComponentes->setValue(30);
    Panel_CargandoComponentes->show();
    // Raised after the launcher has been shown, so that it lies on top where the two overlap.
    Panel_CargandoComponentes->raise();
}

// Layout of the template chooser. It also undoes the creation layout by hiding the busy panel,
// which covers the same rectangle as the pages, and by showing the strip and the cancel button
// again.
void TFormConfig::ShowTemplateLayout()
{
    SetHeader(LangText[9805]);
    SetHeaderColor(kReportHeader);
    // The position is relative to the launcher panel, not to the window.
    Panel03_NuevoInformeTecnico->move(10, 10);
    Panel03_NuevoInformeTecnico->show();
    Panel03_NuevoInformeTecnico->raise();
    SetClientSize(Panel_NuevoInformeTecnico->width() - 2,
                  Panel_NuevoInformeTecnico->y() + Panel_NuevoInformeTecnico->height() - 1);
    Panel_HourGlassIT->hide();
    ImageLogoIT->hide();
    for (QWidget *w : {static_cast<QWidget *>(Panel_Nuevo_Cargar_Playlist), static_cast<QWidget *>(Btn_CancelarNuevoPlaylist),
                       static_cast<QWidget *>(Btn_AyudaNuevoPlaylist)})
        w->show();
    // There is no step to go back to or to finish on this page, so both buttons are hidden in case
    // a wizard step has left them visible.
    BitBtnAnteriorNuevoIT->hide();
    BitBtnFinalizarNuevoIT->hide();
    Panel_NuevoInformeTecnico->show();
    Panel_NuevoInformeTecnico->raise();
}

// Prepares the frame for a new report: title, window size and the cancel and help buttons. It puts
// the three pages in place but shows none of them; that choice is left to the wizard's steps.
void TFormConfig::ShowNewReportLayout()
{
    SetHeader(LangText[9807]);
    SetHeaderColor(kReportHeader);
    SetClientSize(Panel_NuevoInformeTecnico->width() - 2,
                  Panel_NuevoInformeTecnico->y() + Panel_NuevoInformeTecnico->height() - 1);
    Panel_NuevoInformeTecnico->show();
    Panel_NuevoInformeTecnico->raise();
    for (QFrame *p : {Panel02_NuevoInformeTecnico, Panel03_NuevoInformeTecnico, Panel04_NuevoInformeTecnico})
        p->move(10, 10);
    for (QPushButton *b : {Btn_CancelarNuevoPlaylist, Btn_AyudaNuevoPlaylist})
        b->show();
}

// Fits the window to the launcher and brings it to the front without touching its pages, buttons
// or header colour, so whatever was visible in it stays so. Only the title depends on the report:
// kind 1 has its own, and every other value shares the second.
void TFormConfig::ShowLauncherPage()
{
    SetClientSize(Panel_NuevoInformeTecnico->width() - 2,
                  Panel_NuevoInformeTecnico->y() + Panel_NuevoInformeTecnico->height() - 1);
    Panel_NuevoInformeTecnico->show();
    Panel_NuevoInformeTecnico->raise();
    SetHeader(ReportKind == 1 ? LangText[9808]
                              : LangText[9809]);
}
