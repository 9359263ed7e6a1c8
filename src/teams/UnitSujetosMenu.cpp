// The teams dialog's team menu (own-team and rival pages), the competition
// panel's controls and the season-date picker's wiring.
#include "teams/UnitSujetos.h"
#include "teams/UnitSujetosParts.h"

#include "app/LanguageTable.h"
#include "app/ProgramState.h"
#include "teams/Unit_DATOS.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/PictureControls.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QCalendarWidget>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QRadioButton>
#include <QTreeWidget>
#include <QFrame>
#include <QLabel>

using namespace SujetosParts;

// Makes the controls and wires them. The panels, season labels, report buttons and combo boxes it
// refers to without making them must exist by now, because filters and signals are attached to
// them directly. CreateTeamDataControls in turn connects to Memo_CampoJuego, which is made here,
// so this method has to run before it.
void TFormSujetos::CreateTeamPageControls()
{
    Memo_CampoJuego = Make<QPlainTextEdit>(Panel_CampoJuego, "Memo_CampoJuego");
    Memo_CampoJuego->setGeometry(6, 24, 188, 70);
    ImageEscudoGrupo = Make<QLabel>(MiniPanel_LogoEquipo, "ImageEscudoGrupo");
    ImageEscudoGrupo->setAlignment(Qt::AlignCenter);
    FitPictureToFrame(ImageEscudoGrupo);
    ImageEscudoGrupo->setGeometry(5, 22, 80, 64);

    // The competition panel: hidden until a page places it.
    Label_TipoCompetic = Make<QLabel>(PanelDatosRegistro, "Label_TipoCompetic");
    Competicion_Color = Make<QFrame>(PanelDatosRegistro, "Competicion_Color");
    Competicion_Color->setToolTip(LangText[9611]);
    Competicion_Color->setAutoFillBackground(true);
    Image_Icon = Make<QLabel>(Panel_Icon, "Image_Icon");
    Image_Icon->setAlignment(Qt::AlignCenter);
    FitPictureToFrame(Image_Icon);
    Image_Icon->setGeometry(2, 22, 60, 40);
    Panel_NivelCompetic = Make<QFrame>(PanelDatosRegistro, "Panel_NivelCompetic");
    Panel_NivelCompetic->setToolTip(LangText[400]);
    FRB_Local = Make<QRadioButton>(Panel_NivelCompetic, "FRB_Local");
    FRB_Nacional = Make<QRadioButton>(Panel_NivelCompetic, "FRB_Nacional");
    FRB_Internacional = Make<QRadioButton>(Panel_NivelCompetic, "FRB_Internacional");
    int y = 2;
    for (QRadioButton *level : {FRB_Local, FRB_Nacional, FRB_Internacional}) {
        // Each comparison counts as 0 or 1, which gives text 401 for FRB_Local, 402 for
        // FRB_Nacional (401 + 1) and 403 for FRB_Internacional (401 + 2).
        level->setText(LangText[401 + (level == FRB_Nacional) + 2 * (level == FRB_Internacional)]);
        level->setGeometry(4, y, 150, 20);
        y += 22;
        // A level set with the mouse marks the competitions changed.
        level->installEventFilter(this);
    }
    Panel_NivelCompetic->resize(160, y + 2);
    for (QWidget *w : {static_cast<QWidget *>(Label_TipoCompetic), static_cast<QWidget *>(Competicion_Color),
                       static_cast<QWidget *>(Panel_NivelCompetic)})
        w->hide();
    // Has to wait until Image_Icon has its geometry and the level buttons exist: the reset scales
    // the default picture to the label's size and checks FRB_Local.
    ResetCompetitionPanel();

    // The team menu.
    const struct { QPushButton **button, **twin; const char *name, *twinName; QString caption; } menu[] = {
        {&Btn_Menu_Equipo, &Btn_Menu_Equipo2, "Btn_Menu_Equipo", "Btn_Menu_Equipo2", LangText[9030]},
        {&Btn_Menu_Plantilla, &Btn_Menu_Plantilla2, "Btn_Menu_Plantilla", "Btn_Menu_Plantilla2", LangText[9029]},
        {&Btn_Menu_Stat, &Btn_Menu_Stat2, "Btn_Menu_Stat", "Btn_Menu_Stat2", LangText[3000]},
        {&Btn_Menu_Video, &Btn_Menu_Video2, "Btn_Menu_Video", "Btn_Menu_Video2", LangText[9604]},
    };
    y = 30;
    // The table holds addresses of the member pointers, so one loop can fill them. Each pair
    // shares caption and place, at tops 30, 74, 118 and 162, so a visible twin lies exactly over
    // its plain button.
    for (const auto &m : menu) {
        *m.button = Make<QPushButton>(Panel_Menu_Equipo, m.name);
        *m.twin = Make<QPushButton>(Panel_Menu_Equipo, m.twinName);
        for (QPushButton *b : {*m.button, *m.twin}) {
            b->setText(m.caption);
            b->setGeometry(10, y, 120, 36);
            b->setFlat(true);
            b->setCursor(Qt::PointingHandCursor);
        }
        (*m.button)->setStyleSheet(QStringLiteral("QPushButton{color:#505050; text-align:left; padding-left:8px;}"));
        (*m.twin)->setStyleSheet(QStringLiteral("QPushButton{color:black; font-weight:bold; background:white;"
                                                " text-align:left; padding-left:8px; border:1px solid #c8c8c8;}"));
        (*m.twin)->hide();
        (*m.button)->installEventFilter(this);
        y += 44;
    }
    Menu_Selecc = Make<QLabel>(Panel_Menu_Equipo, "Menu_Selecc");
    Menu_Selecc->setStyleSheet(QStringLiteral("background:#FF8F20;"));
    Menu_Selecc->resize(6, 18);
    // Clicks are wired to the twins rather than the plain buttons, because moving the mouse onto a
    // plain button already brings its twin up over it (the Enter branch of TeamPageEvent), and the
    // twin then receives the press.
    for (QPushButton *twin : {Btn_Menu_Stat2, Btn_Menu_Video2})
        connect(twin, &QPushButton::clicked, this, [this, twin] { TeamMenuOtherPage(twin); });
    // "Equipo": back to the team's values, the squad's edits kept.
    connect(Btn_Menu_Equipo2, &QPushButton::clicked, this, [this] {
        CommitShownRecord();
        ForgetSquad();
        // Tag holds the number of the current page, 1 here. FormMouseMove reads it to bring back
        // this page's twin after the mouse has passed over other buttons.
        Panel_Botones_FormSujetos->setProperty("Tag", 1);
        ShowMenuTwin(1);
        if (QWidget *squad = findChild<QWidget *>(QStringLiteral("PanelDatosSujeto")))
            squad->hide();
        // Centres the marker on the button and keeps its x, which Panel_Menu_EquipoResize sets. A
        // button at y 30 and 36 high puts the 18-pixel marker at 30 + 18 - 9 = 39.
        Menu_Selecc->move(Menu_Selecc->x(), Btn_Menu_Equipo2->y() + Btn_Menu_Equipo2->height() / 2
                                                - Menu_Selecc->height() / 2);
        Menu_Selecc->show();
        Menu_Selecc->raise();
    });

    // The season-date picker.
    CalendarIniFin = Make<QCalendarWidget>(this, "CalendarIniFin");
    CalendarIniFin->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    CalendarIniFin->setFirstDayOfWeek(Qt::Monday);
    // Month and day names in the language of the interface, not the system's.
    CalendarIniFin->setLocale(InterfaceLocale(Program().LanguageIndex));
    CalendarIniFin->hide();
    connect(CalendarIniFin, &QCalendarWidget::clicked, this, &TFormSujetos::CalendarIniFinClick);
    // Qt emits activated on Enter or a double click. A single click therefore hands over the day
    // and leaves the picker open, while activating a day also closes it; in mode 0 the activated
    // day goes to MoveFixture instead.
    connect(CalendarIniFin, &QCalendarWidget::activated, this, [this](QDate day) {
        if (Mode() == 0) {
            MoveFixture(day);
            return;
        }
        CalendarIniFinClick(day);
        HideDatePicker();
    });
    // The signal covers the whole application, and now is null when no widget has the focus, as
    // after a switch to another program; the picker stays open then.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Leaving the picker hides it; its own pop-ups and other windows do not count.
        if (CalendarIniFin->isVisible() && now && now->window() == this && now != CalendarIniFin
            && !CalendarIniFin->isAncestorOf(now))
            HideDatePicker();
    });
    for (QWidget *w : {static_cast<QWidget *>(Label_Inicio0), static_cast<QWidget *>(Label_Inicio1),
                       static_cast<QWidget *>(Label_Final0), static_cast<QWidget *>(Label_Final1),
                       static_cast<QWidget *>(MiniPanel_Temporada), static_cast<QWidget *>(FlatPanelSujetos),
                       static_cast<QWidget *>(ImageEscudoGrupo), static_cast<QWidget *>(Image_Icon),
                       static_cast<QWidget *>(FCB_Temporada)})
        w->installEventFilter(this);
    for (QPushButton *report : {Btn_Informe_Rival0, Btn_Informe_PlanJuego0, Btn_Informe_Equipo0}) {
        const int kind = report == Btn_Informe_Rival0 ? 1 : (report == Btn_Informe_PlanJuego0 ? 2 : 3);
        connect(report, &QPushButton::clicked, this, [this, kind] { NewReportClick(kind); });
    }
    connect(FCB_Equipo, &QComboBox::currentIndexChanged, this, &TFormSujetos::CompetitionBoxChange);
    for (QComboBox *side : {FCB_ELocal, FCB_EVisitante})
        connect(side, &QComboBox::editTextChanged, this, &TFormSujetos::UpdateReportButtons);
}

// Answers true when a press has been dealt with here and false when the event should go on to its
// widget. The layout checks, the level buttons' release and the hover swap all end in false, since
// the widgets still need those events.
bool TFormSujetos::TeamPageEvent(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::Resize && watched == MiniPanel_Temporada)
        MiniPanel_TemporadaResize();
    // The room the season box's text needs depends on the box's look (its
    // colours are style sheets, set as it takes and leaves the focus) and font.
    if (watched == FCB_Temporada
        && (e->type() == QEvent::Show || e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange))
        MiniPanel_TemporadaResize();
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == Label_Inicio0 || watched == Label_Inicio1) {
            SeasonDateClick(1);
            return true;
        }
        if (watched == Label_Final0 || watched == Label_Final1) {
            SeasonDateClick(2);
            return true;
        }
        // Closes the picker but lets the press through, unlike the date labels, which consume
        // theirs.
        if (watched == MiniPanel_Temporada && CalendarIniFin->isVisible())
            HideDatePicker();
        if (watched == FlatPanelSujetos && Mode() == 0) {
            FixtureDateClick();
            return true;
        }
        if (watched == ImageEscudoGrupo || watched == Image_Icon) {
            // After the press: the picker opens a modal dialog.
            QTimer::singleShot(0, this, watched == Image_Icon ? &TFormSujetos::Image_IconClick
                                                              : &TFormSujetos::ImageEscudoGrupoClick);
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonRelease
               && (watched == FRB_Local || watched == FRB_Nacional || watched == FRB_Internacional)) {
        // The release must still reach the radio button, which checks itself on it. Because the
        // mark hangs on the mouse and not on the checked state, setting a level from code, as
        // ResetCompetitionPanel does, leaves Tag alone.
        TreeView_Competic->setStyleSheet(QStringLiteral("QTreeWidget{background:white;}"));
        if (Form_Datos)
            Form_Datos->HG_Competiciones.Tag = 1;
    } else if (e->type() == QEvent::Enter) {
        // Both arrays must keep the same order, as the index found in one picks the twin in the
        // other: entering Btn_Menu_Stat gives i = 2, which shows Btn_Menu_Stat2 and hides the
        // other three. The page Tag is not touched, so FormMouseMove can undo the swap.
        const QPushButton *menu[] = {Btn_Menu_Equipo, Btn_Menu_Plantilla, Btn_Menu_Stat, Btn_Menu_Video};
        QPushButton *twins[] = {Btn_Menu_Equipo2, Btn_Menu_Plantilla2, Btn_Menu_Stat2, Btn_Menu_Video2};
        for (int i = 0; i < 4; ++i) {
            if (watched != menu[i])
                continue;
            for (int k = 0; k < 4; ++k)
                twins[k]->setVisible(k == i);
            twins[i]->raise();
            twins[i]->setFocus();
        }
    }
    return false;
}

void TFormSujetos::MiniPanel_TemporadaResize()
{
    const int w = MiniPanel_Temporada->width(), h = MiniPanel_Temporada->height();
    MiniPanel2_Temporada->setGeometry(0, 0, w, 20);
    // The season box with equal margins, 6 pixels above the bottom; its
    // label and the new-season field over it. The half-wide panel leaves a
    // season such as "2026-2027" a few pixels short beside the box's arrow:
    // the side margins give way (down to 1 pixel) before a season is cut.
    const int margin = 6, boxH = 24;
    int boxW = w - 2 * margin;
    QStyleOptionComboBox option;
    // Describes the box as it would be at width boxW and asks the style for the room left to the
    // text, as arrow and frame differ between styles and style sheets.
    option.initFrom(FCB_Temporada);
    option.editable = FCB_Temporada->isEditable();
    option.frame = FCB_Temporada->hasFrame();
    option.rect = QRect(0, 0, boxW, boxH);
    const int field =
        FCB_Temporada->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, FCB_Temporada)
            .width();
    int widest = 0;
    for (int i = 0; i < FCB_Temporada->count(); ++i)
        widest = qMax(widest, FCB_Temporada->fontMetrics().horizontalAdvance(FCB_Temporada->itemText(i)));
    widest += 2; // the box draws its text 1 pixel inside its field
    // With a field of 70 and a text of 73, (3 + 1) / 2 * 2 adds 4 pixels, two a side. The limit of
    // w - 2 is what holds the margin at 1 pixel, even if a text is still too wide.
    if (widest > field) // grown by an even number of pixels, so the margins stay equal
        boxW = qMin(w - 2, boxW + (widest - field + 1) / 2 * 2);
    FCB_Temporada->setGeometry((w - boxW) / 2, h - margin - boxH, boxW, boxH);
    for (QWidget *over : {static_cast<QWidget *>(LabelMiniPanel_Temporada), static_cast<QWidget *>(Edit_Nuevo_TempEquipo)})
        over->setGeometry(FCB_Temporada->geometry().adjusted(1, 1, -1, -1));
    // The dates centred, their captions 4 pixels to their left.
    const int dateW = 100, captionW = 50, lineH = 20;
    const int dateLeft = (w - dateW) / 2;
    Label_Inicio1->setGeometry(dateLeft, 30, dateW, lineH);
    Label_Final1->setGeometry(dateLeft, 58, dateW, lineH);
    Label_Inicio0->setGeometry(dateLeft - 4 - captionW, 30, captionW, lineH);
    Label_Final0->setGeometry(Label_Inicio0->x(), 58, captionW, lineH);
}

void TFormSujetos::Panel_Menu_EquipoResize()
{
    QPushButton *const buttons[] = {Btn_Menu_Equipo, Btn_Menu_Plantilla, Btn_Menu_Stat, Btn_Menu_Video};
    QPushButton *const twins[] = {Btn_Menu_Equipo2, Btn_Menu_Plantilla2, Btn_Menu_Stat2, Btn_Menu_Video2};
    const int pw = Panel_Menu_Equipo->width();
    if (Mode() == 2) {
        // The own-team page's buttons share the panel's height around its middle.
        const int h = (Panel_Menu_Equipo->height() - 24) / 4 - 1;
        // Tops are measured from the second button, which ends just above the middle. At a height
        // of 200, h is 176 / 4 - 1 = 43 and plantilla 100 - 43 - 1 = 56, so the tops are 11, 56,
        // 101 and 146.
        const int plantilla = Panel_Menu_Equipo->height() / 2 - h - 1;
        const int tops[] = {plantilla - h - 2, plantilla, plantilla + h + 2, plantilla + 2 * (h + 2)};
        for (int i = 0; i < 4; ++i)
            buttons[i]->setGeometry(5, tops[i], pw - 10, h);
    } else {
        for (int i = 0; i < 4; ++i)
            buttons[i]->setGeometry(10, 30 + 44 * i, 120, 36);
    }
    for (int i = 0; i < 4; ++i)
        twins[i]->setGeometry(buttons[i]->geometry());
    // The marker at the right edge, on the page's button.
    QPushButton *shown = Btn_Menu_Equipo2;
    // isVisibleTo asks whether the twin would show if the panel did, so the answer holds while the
    // panel or dialog is still hidden; isVisible would say no for every twin then. With no twin
    // shown the marker falls back to Btn_Menu_Equipo2.
    for (QPushButton *twin : twins)
        if (twin->isVisibleTo(Panel_Menu_Equipo))
            shown = twin;
    Menu_Selecc->move(pw - Menu_Selecc->width(), shown->y() + shown->height() / 2 - Menu_Selecc->height() / 2);
}

// page counts from 1 in the order of the array: 3 shows Btn_Menu_Stat2 and hides the rest. A
// number outside 1 to 4 leaves the twins as they are, which includes the 0 that toInt gives for a
// Tag not yet set.
void TFormSujetos::ShowMenuTwin(int page)
{
    QPushButton *const twins[] = {Btn_Menu_Equipo2, Btn_Menu_Plantilla2, Btn_Menu_Stat2, Btn_Menu_Video2};
    if (page < 1 || page > 4)
        return;
    for (int i = 0; i < 4; ++i)
        twins[i]->setVisible(i == page - 1);
    twins[page - 1]->raise();
}

// Undoes the hover swap of TeamPageEvent: the twin of the page stored in Tag comes back and the
// others hide.
void TFormSujetos::FormMouseMove()
{
    ResetFieldColors();
    ShowMenuTwin(Panel_Botones_FormSujetos->property("Tag").toInt());
}

// Commits the shown record before either message. Tag keeps its number, since the page does not
// change, so the next FormMouseMove shows that page's twin again.
void TFormSujetos::TeamMenuOtherPage(QPushButton *twin)
{
    Menu_Selecc->move(Menu_Selecc->x(), twin->y() + twin->height() / 2 - Menu_Selecc->height() / 2);
    CommitShownRecord();
    if (TreeView_Competic->topLevelItemCount() == 0)
        ShowMessage(MsgIcon::Information, LangText[1204], LangText[1004]);
    else
        ShowFeatureUnavailable();
}

void TFormSujetos::ResetCompetitionPanel()
{
    Label_TipoCompetic->clear();
    // The selector with the object name keeps the grey on this frame; a bare rule would also reach
    // its tooltip, which inherits the sheet.
    Competicion_Color->setStyleSheet(QStringLiteral("QFrame#Competicion_Color{background:#E4E4E4;}"));
    // Form_Datos may be null and its default picture may be empty, and either case clears the
    // label. The picture keeps its proportions: a square one is limited by the height and comes
    // out 40 by 40 in the 60 by 40 label.
    if (Form_Datos && Form_Datos->ImageCompetic_X_Defecto->pixmap().isNull() == false)
        Image_Icon->setPixmap(Form_Datos->ImageCompetic_X_Defecto->pixmap().scaled(
            Image_Icon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        Image_Icon->clear();
    // Radio buttons with the same parent exclude one another, so this also unchecks the other two.
    FRB_Local->setChecked(true);
}
