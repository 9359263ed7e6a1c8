// The main window's season calendar, its results strip, legend, selection
// marks, the quick-info panel of a day's fixture and the rival search.
#include "shell/CalendSeason.h"
#include "reports/UnitInformes.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "formats/Formats.h"
#include "formats/RecordCodecs.h"
#include "platform/MessageBoxes.h"
#include "platform/ExternalOpen.h"
#include "widgets/OpenOutside.h"
#include "platform/ProgramFolder.h"
#include "platform/RedrawLock.h"
#include "platform/SafeNames.h"
#include "platform/SystemHelpers.h"
#include "platform/TextGuard.h"
#include "teams/TeamLists.h"
#include "teams/TeamSeasonText.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"
#include "teams/UserOptions.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/MemoFields.h"
#include "widgets/PictureControls.h"
#include "widgets/MouseEvents.h"
#include "widgets/WindowParts.h"
#include "teams/TeamServices.h"
#include "widgets/SaveFailures.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <memory>

using namespace SeasonCalendar;

namespace {

// Free pixels between the title panel's bottom and the top of the calendar picture.
// DrawSeasonCalendar adds them to the title's height, so a title 26 pixels high puts the picture
// at y 30.
constexpr int kTitleGap = 4;

// The mark starts hidden and is owned by its parent through Qt. MarkSelectedDay gives it its place
// and shows it, so the size a caller sets on it holds only until then.
QFrame *redMark(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setStyleSheet(QStringLiteral("background:red;"));
    f->hide();
    return f;
}

QLabel *plainLabel(QWidget *parent, const char *name, Qt::Alignment align = Qt::AlignCenter)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(align);
    return l;
}

// Without a focus policy the button leaves the keyboard focus where it was when it is clicked, so
// a click does not change which widget receives the next key.
QPushButton *flatButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFocusPolicy(Qt::NoFocus);
    b->setFlat(true);
    return b;
}

// Right and Bottom of a cell lie one past its last pixel, while a QRect made from two points
// includes both of them. A cell from Left 10 to Right 30 becomes x 10 to 29, 20 pixels wide;
// without the minus one it would be 21.
QRect Box(const CellRect &c)
{
    return QRect(QPoint(c.Left, c.Top), QPoint(c.Right - 1, c.Bottom - 1));
}

// Gives the start of the baseline, which is where drawText puts a text, not its top left corner.
// In a cell 40 wide and 20 high at the origin, a text 20 wide with height 14 and ascent 11 starts
// at x 20 - 10 = 10 and y 10 - 7 + 11 = 14.
QPoint CentredText(const QFontMetrics &fm, const CellRect &c, const QString &text)
{
    const int x = c.Left + (c.Right - c.Left) / 2 - fm.horizontalAdvance(text) / 2;
    const int y = c.Top + (c.Bottom - c.Top) / 2 - fm.height() / 2 + fm.ascent();
    return {x, y};
}

// Looks the competition up by name in column 1 of the competitions' table and reads its colour
// from column 2. Grey is the answer for an empty name, a name not in the table, a colour that
// cannot be read, and when Form_Datos is not there.
QColor CompetitionColour(const QString &competition)
{
    const int row = Form_Datos && !competition.isEmpty() ? Form_Datos->HG_Competiciones.FindRow(1, competition) : -1;
    return row < 0 ? QColor(0x80, 0x80, 0x80)
                   : TextToQColor(Form_Datos->HG_Competiciones.Cell(2, row), QColor(0x80, 0x80, 0x80));
}

// Turns a text that may be empty or unreadable into a date that can be used at once. The fallback
// decides what a bad text means: today for a season's limits, 1 September 1900 for the checks on
// reports.
QDate DateOr(const QString &text, QDate fallback)
{
    const QDate d = ParseDate(text);
    return d.isValid() ? d : fallback;
}

// Writes one line of the user's options and saves them all. Nothing is changed or saved unless the
// list has exactly its full number of lines; that keeps the index within the list and a
// half-filled list from being written out.
void SetUserOption(int line, const QString &value)
{
    if (!Form_Datos || Form_Datos->UserOptions_TXT.size() != kUserOptionLines)
        return;
    Form_Datos->UserOptions_TXT[line] = value;
    Form_Datos->SaveUserOptions();
}

} // namespace

SeasonCalendarDesk::SeasonCalendarDesk(TForm2 *main) : QObject(main), m_main(main)
{
    // The controls are made as Qt children of the main window's calendar panel, desk and
    // quick-info panel, which therefore own them. Whatever must move over the whole desk, such as
    // the rival search, is a child of the desk; whatever lies on the calendar is a child of its
    // panel. Positions are mostly left to DrawSeasonCalendar and the resize methods.
    QFrame *panel = main->PanelCalendario;
    QFrame *desk = main->PanelEscritorio;

    MiniPanel_LogoEquipo = new QFrame(panel);
    MiniPanel_LogoEquipo->setObjectName(QStringLiteral("MiniPanel_LogoEquipo"));
    MiniPanel_LogoEquipo->hide();
    ImageEscudoEquipo = plainLabel(MiniPanel_LogoEquipo, "ImageEscudoEquipo");
    ImageEscudoEquipo->setScaledContents(false);
    FitPictureToFrame(ImageEscudoEquipo);
    ImageEscudoEquipo->setCursor(Qt::PointingHandCursor);
    ImageEscudoEquipo->setContextMenuPolicy(Qt::CustomContextMenu);
    ImageEscudoEquipo->installEventFilter(this);
    PopupMenu_Escudo = new QMenu(ImageEscudoEquipo);
    PopupMenu_Escudo->setObjectName(QStringLiteral("PopupMenu_Escudo"));
    PopupMenu_Escudo->addAction(LangText[742], this,
                                &SeasonCalendarDesk::OpenWebAddressPage)
        ->setObjectName(QStringLiteral("ModificarvnculoaWeb1"));
    connect(ImageEscudoEquipo, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { PopupMenu_Escudo->popup(ImageEscudoEquipo->mapToGlobal(p)); });
    // This label stays hidden and serves as storage: SeasonOpened puts the club's web address in
    // it and ImageEscudoEquipoClick reads it back.
    URL_Club = plainLabel(panel, "URL_Club");
    URL_Club->hide();

    Image_Calendario_Temp = plainLabel(panel, "Image_Calendario_Temp", Qt::AlignLeft | Qt::AlignTop);
    Image_Calendario_Result = plainLabel(panel, "Image_Calendario_Result", Qt::AlignLeft | Qt::AlignTop);
    for (QWidget *w : {static_cast<QWidget *>(Image_Calendario_Temp), static_cast<QWidget *>(Image_Calendario_Result)}) {
        // Tracking makes move events arrive with no button held, and the event filter needs those
        // to take the legend and the quick info down as the pointer passes. The same filter paints
        // both labels, so they hold no picture of their own.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    // This frame lies over the selected day's cell and so receives the mouse there in place of the
    // picture below. That is why it has its own branch in the event filter, and why a press on a
    // day already selected does something else than the first press.
    Celda_Selected = new QFrame(panel);
    Celda_Selected->setObjectName(QStringLiteral("Celda_Selected"));
    Celda_Selected->setStyleSheet(QStringLiteral("QFrame#Celda_Selected{border:2px solid red; background:transparent;}"));
    Celda_Selected->hide();
    Dia_Semana_Selected = redMark(panel, "Dia_Semana_Selected");
    Dia_Semana_Selected->resize(10, 3);
    Mes_Selected = redMark(panel, "Mes_Selected");
    Mes_Selected->resize(3, 10);
    Competi_Selected = redMark(panel, "Competi_Selected");
    Competi_Selected->resize(2, 10);
    for (QWidget *w : {static_cast<QWidget *>(Celda_Selected), static_cast<QWidget *>(Competi_Selected)})
        w->installEventFilter(this);

    BtnMasMes = new QToolButton(panel);
    BtnMasMes->setObjectName(QStringLiteral("BtnMasMes"));
    BtnMasMes->setArrowType(Qt::UpArrow);
    BtnMenosMes = new QToolButton(panel);
    BtnMenosMes->setObjectName(QStringLiteral("BtnMenosMes"));
    BtnMenosMes->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {BtnMasMes, BtnMenosMes}) {
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
    }
    connect(BtnMasMes, &QToolButton::clicked, this, &SeasonCalendarDesk::BtnMasMesClick);
    connect(BtnMenosMes, &QToolButton::clicked, this, &SeasonCalendarDesk::BtnMenosMesClick);

    Panel_Nomenclatura = new QFrame(panel);
    Panel_Nomenclatura->setObjectName(QStringLiteral("Panel_Nomenclatura"));
    Panel_Nomenclatura->setStyleSheet(QStringLiteral("QFrame#Panel_Nomenclatura{background:white; border:1px solid silver;}"));
    Panel_Nomenclatura->hide();
    Image_Nomenclatura = plainLabel(Panel_Nomenclatura, "Image_Nomenclatura", Qt::AlignLeft | Qt::AlignTop);
    Image_Nomenclatura->installEventFilter(this);
    BtnNomenclatura = new QToolButton(panel);
    BtnNomenclatura->setObjectName(QStringLiteral("BtnNomenclatura"));
    BtnNomenclatura->setText(LangText[2044]);
    BtnNomenclatura->setAutoRaise(true);
    BtnNomenclatura->setFocusPolicy(Qt::NoFocus);
    BtnNomenclatura->installEventFilter(this);

    // These two stand in the same place and take turns: the first shows while the calendar has its
    // normal height, the second while it is enlarged. Btn_PanelCalendarioMasClick and
    // Btn_PanelCalendarioMenosClick swap them.
    Btn_PanelCalendarioMas = new QToolButton(panel);
    Btn_PanelCalendarioMas->setObjectName(QStringLiteral("Btn_PanelCalendarioMas"));
    Btn_PanelCalendarioMas->setArrowType(Qt::UpArrow);
    Btn_PanelCalendarioMenos = new QToolButton(panel);
    Btn_PanelCalendarioMenos->setObjectName(QStringLiteral("Btn_PanelCalendarioMenos"));
    Btn_PanelCalendarioMenos->setArrowType(Qt::DownArrow);
    Btn_PanelCalendarioMenos->hide();
    // A child of the desk, not of the calendar panel, because it stands at the desk's left edge
    // once the calendar has been widened. The button above and this one both lead back to the
    // normal size through the same method.
    BtnContraer_Calendario = new QToolButton(desk);
    BtnContraer_Calendario->setObjectName(QStringLiteral("BtnContraer_Calendario"));
    BtnContraer_Calendario->setArrowType(Qt::RightArrow);
    BtnContraer_Calendario->resize(8, 40);
    BtnContraer_Calendario->hide();
    main->BtnExpandir_Calendario->setArrowType(Qt::LeftArrow);
    for (QToolButton *b : {Btn_PanelCalendarioMas, Btn_PanelCalendarioMenos, BtnContraer_Calendario}) {
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    // Month and expand buttons take their glyphs from the image lists, lit under the pointer.
    for (QToolButton *b : {BtnMasMes, BtnMenosMes, Btn_PanelCalendarioMas, Btn_PanelCalendarioMenos}) {
        ShowHoverGlyph(b, false);
        b->installEventFilter(this);
    }
    connect(Btn_PanelCalendarioMas, &QToolButton::clicked, this, &SeasonCalendarDesk::Btn_PanelCalendarioMasClick);
    connect(Btn_PanelCalendarioMenos, &QToolButton::clicked, this, &SeasonCalendarDesk::Btn_PanelCalendarioMenosClick);
    connect(BtnContraer_Calendario, &QToolButton::clicked, this, &SeasonCalendarDesk::Btn_PanelCalendarioMenosClick);
    connect(main->BtnExpandir_Calendario, &QToolButton::clicked, this, &SeasonCalendarDesk::BtnExpandir_CalendarioClick);
    // The title is watched for its double click, the panel for its size and the pointer's moves,
    // and the desk for its first paint, the pointer's moves and the release of a button.
    main->Panel_Titulo_Temp->installEventFilter(this);
    panel->installEventFilter(this);
    desk->installEventFilter(this);

    FlatMemo1 = new QPlainTextEdit(desk);
    FlatMemo1->setObjectName(QStringLiteral("FlatMemo1"));
    FlatMemo1->hide();
    FlatMemo1->setReadOnly(true); // filled by the program only

    // Quick info.
    QFrame *info = main->Panel_InfoRapida_Competic;
    info->resize(300, 260);
    Btn_EditCompetic = flatButton(info, "Btn_EditCompetic", LangText[2032]);
    Btn_BorrarCompetic = flatButton(info, "Btn_BorrarCompetic", LangText[2033]);
    connect(Btn_EditCompetic, &QPushButton::clicked, this, &SeasonCalendarDesk::Btn_EditCompeticClick);
    connect(Btn_BorrarCompetic, &QPushButton::clicked, this, &SeasonCalendarDesk::Btn_BorrarCompeticClick);
    Label_Fecha_Competic = plainLabel(info, "Label_Fecha_Competic");
    Panel_InfoRap_Logo = new QFrame(info);
    Panel_InfoRap_Logo->setObjectName(QStringLiteral("Panel_InfoRap_Logo"));
    Image_InfoRap_Logo = plainLabel(Panel_InfoRap_Logo, "Image_InfoRap_Logo");
    Panel_EscudoEA = new QFrame(info);
    Panel_EscudoEA->setObjectName(QStringLiteral("Panel_EscudoEA"));
    Panel_EscudoEB = new QFrame(info);
    Panel_EscudoEB->setObjectName(QStringLiteral("Panel_EscudoEB"));
    Imge_EscudoEA = plainLabel(Panel_EscudoEA, "Imge_EscudoEA");
    Imge_EscudoEB = plainLabel(Panel_EscudoEB, "Imge_EscudoEB");
    // The three frames begin on the same spot. Panel_InfoRapida_CompeticResize sets them apart,
    // since their places depend on a width known only once a fixture's team names are in.
    for (QFrame *f : {Panel_InfoRap_Logo, Panel_EscudoEA, Panel_EscudoEB})
        f->setGeometry(8, 42, 44, 44);
    for (QLabel *l : {Image_InfoRap_Logo, Imge_EscudoEA, Imge_EscudoEB}) {
        l->setGeometry(2, 2, 40, 40);
        // Whole, in its proportions, however large the picture.
        l->setAlignment(Qt::AlignCenter);
        FitPictureToFrame(l);
    }
    for (QLabel *l : {Imge_EscudoEA, Imge_EscudoEB}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    Panel_InfoRap_Local = plainLabel(info, "Panel_InfoRap_Local");
    Panel_InfoRap_Visit = plainLabel(info, "Panel_InfoRap_Visit");
    Panel_InfoRap_Marc_L = plainLabel(info, "Panel_InfoRap_Marc_L");
    Panel_InfoRap_Marc_V = plainLabel(info, "Panel_InfoRap_Marc_V");
    for (QLabel *l : {Panel_InfoRap_Marc_L, Panel_InfoRap_Marc_V}) {
        QFont f = l->font();
        f.setPointSize(f.pointSize() + 6);
        f.setBold(true);
        l->setFont(f);
        l->resize(44, 28);
    }
    Memo_InfoRapida_Competic = new QPlainTextEdit(info);
    Memo_InfoRapida_Competic->setObjectName(QStringLiteral("Memo_InfoRapida_Competic"));
    Memo_InfoRapida_Competic->setReadOnly(true);
    Memo_InfoRapida_Competic->move(8, 0);
    Memo_InfoRapida_Competic->resize(100, 54);
    Btn_Informe1 = flatButton(info, "Btn_Informe1", QString());
    Btn_Informe2 = flatButton(info, "Btn_Informe2", QString());
    Btn_Informe3 = flatButton(info, "Btn_Informe3", QString());
    Btn_Informe1->setToolTip(LangText[9617]);
    Btn_Informe2->setToolTip(LangText[9618]);
    Btn_Informe3->setToolTip(LangText[9619]);
    const char *const glyphs[] = {"R", "P", "E"};
    int g = 0;
    for (QPushButton *b : {Btn_Informe1, Btn_Informe2, Btn_Informe3}) {
        b->setText(QLatin1String(glyphs[g++]));
        b->resize(30, 30);
        b->setFlat(false);
    }
    connect(Btn_Informe1, &QPushButton::clicked, this, [this] { ReportFolderClick(1); });
    connect(Btn_Informe2, &QPushButton::clicked, this, [this] { ReportFolderClick(2); });
    connect(Btn_Informe3, &QPushButton::clicked, this, &SeasonCalendarDesk::Btn_Informe3Click);

    // Rival search.
    FCB_BuscarRival = new QComboBox(desk);
    FCB_BuscarRival->setObjectName(QStringLiteral("FCB_BuscarRival"));
    FCB_BuscarRival->setEditable(true);
    TakesAnyText(FCB_BuscarRival); // a search, never stored
    // Keeps Return from adding the typed text to the list, which is meant to hold the season's
    // opponents and nothing typed.
    FCB_BuscarRival->setInsertPolicy(QComboBox::NoInsert);
    FCB_BuscarRival->resize(240, 24);
    FCB_BuscarRival->hide();
    FCB_BuscarRival->installEventFilter(this);
    FCB_BuscarRival->lineEdit()->installEventFilter(this);
    // Each change of the text searches again, first filling the list of dates and then setting the
    // step buttons by it. The buttons must come second, because they are judged by the number of
    // dates found and by the current one.
    connect(FCB_BuscarRival, &QComboBox::currentTextChanged, this, [this] {
        FindRivalInCalendar();
        UpdateRivalSearchButtons();
    });
    PanelEquiposSearch = new QFrame(desk);
    PanelEquiposSearch->setObjectName(QStringLiteral("PanelEquiposSearch"));
    PanelEquiposSearch->resize(200, 26);
    PanelEquiposSearch->hide();
    BtnBuscarE_Ant = flatButton(PanelEquiposSearch, "BtnBuscarE_Ant", LangText[2112] + QStringLiteral("..."));
    BtnBuscarE_Sig = flatButton(PanelEquiposSearch, "BtnBuscarE_Sig", LangText[2113] + QStringLiteral("..."));
    BtnBuscarE_Ant->setGeometry(0, 0, 100, 26);
    BtnBuscarE_Sig->setGeometry(100, 0, 100, 26);
    connect(BtnBuscarE_Ant, &QPushButton::clicked, this, [this] { StepRivalDate(-1); });
    connect(BtnBuscarE_Sig, &QPushButton::clicked, this, [this] { StepRivalDate(1); });
    // The rival search while the desk shows the calendar (also after the
    // video-analysis set-up was opened over it), not the reports.
    connect(main->BtnBuscarForm2, &QToolButton::clicked, this, [this] {
        if (!m_main->PanelInformes || m_main->PanelInformes->isHidden())
            BtnBuscarForm2Click();
    });

    // Left, Right and Return act on the calendar wherever the main window has the focus.
    m_searchEdit = FCB_BuscarRival->lineEdit();
    // Set once the controls exist and before the application's filter goes in. Until then the
    // event filter leaves keys and mouse alone, as it compares the watched object with pointers
    // that the constructor is still filling.
    m_ready = true;
    // An application filter sees an event before the filters on the object itself. A widget
    // watched both ways therefore brings the same event here twice, unless the first look returns
    // true. Branches that let the event go on must bear being run a second time.
    qApp->installEventFilter(this);
}

// ---------------------------------------------------------------- season state

QDate SeasonCalendarDesk::SelectedDate() const
{
    // The selected day is kept as the text of the title panel's tool tip, and that is its one
    // home: presses, keys, the rival search, the quick info and the delete button all read or
    // write it there. The result is an invalid date when the text cannot be parsed.
    return ParseDate(m_main->Panel_Titulo_Temp->toolTip());
}

// Changes the stored day and nothing on screen. The caller goes on with MarkSelectedDay to move
// the marks to it.
void SeasonCalendarDesk::SetSelectedDate(QDate date)
{
    m_main->Panel_Titulo_Temp->setToolTip(FormatDate(date));
}

void SeasonCalendarDesk::SeasonOpened(const QString &start, const QString &end, const QString &crestPath,
                                      const QString &web)
{
    // Runs at the opening of each season, so the unique connection keeps the handler from being
    // joined once more every time. Qt offers that check for member functions but not for lambdas.
    if (Form_Datos)
        connect(Form_Datos->FCBFechasEquipo, &QComboBox::currentIndexChanged, this,
                &SeasonCalendarDesk::UpdateRivalSearchButtons, Qt::UniqueConnection);
    const QDate today = QDate::currentDate();
    // A limit that cannot be read becomes today. With both unreadable the season is a single day,
    // today, which still gives the calendar valid dates to draw with.
    const QDate first = DateOr(start, today), last = DateOr(end, today);
    m_main->Label_INI->setText(FormatDate(first));
    m_main->Label_FIN->setText(FormatDate(last));
    m_main->Label_CalStart->setText(FormatDate(first));
    // The season opens on its own first day, selected: a day selected in the
    // season open before never carries over to this one's calendar.
    m_main->Panel_Titulo_Temp->setToolTip(FormatDate(first));
    // Emptied first, so that a season with no crest, or with one whose file is gone, does not show
    // the crest of the season before. DrawSeasonCalendar takes an empty picture as the sign to
    // hide the crest's panel and give its width to the calendar.
    ImageEscudoEquipo->setPixmap(QPixmap());
    if (!crestPath.isEmpty() && QFileInfo(crestPath).isFile())
        LoadImageFile(crestPath, ImageEscudoEquipo);
    PopupMenu_Escudo->actions().constFirst()->setText(LangText[742]);
    URL_Club->setText(web.trimmed());
    m_main->BtnExpandir_Calendario->setVisible(!m_expanded);
    // The drawing comes before the marks: it works out the cells that MarkSelectedDay looks the
    // day up in, and it hides whatever marks were showing.
    Redraw();
    MarkSelectedDay();
}

void SeasonCalendarDesk::Redraw()
{
    // The season's limits and the calendar's first month are read from the three labels, so
    // whoever wants another month on view writes Label_CalStart first and then calls this. The end
    // goes before the start in the argument order. The marks are left hidden afterwards.
    DrawSeasonCalendar(ParseDate(m_main->Label_FIN->text()), ParseDate(m_main->Label_INI->text()),
                       ParseDate(m_main->Label_CalStart->text()));
}

// ---------------------------------------------------------------- drawing

int SeasonCalendarDesk::StripLeft() const
{
    // Cells are numbered from 1, row by row. Cell 1 is the corner over the month names, so cell 2
    // begins the first column of days. The strip runs from there to the last column's right edge,
    // and keeps in line with the calendar above it.
    return Cells.Rect[2].Left;
}

int SeasonCalendarDesk::StripRight() const
{
    return Cells.Rect[kColumns].Right;
}

void SeasonCalendarDesk::DrawSeasonCalendar(QDate seasonEnd, QDate seasonStart, QDate calendarStart)
{
    // Lays out the panel, works out the cells and gathers what the two pictures need; the painting
    // itself happens later, in the paint events. With either season limit invalid it leaves at
    // once, and the former layout and pictures stay as they were.
    if (!seasonStart.isValid() || !seasonEnd.isValid())
        return;
    if (!calendarStart.isValid())
        calendarStart = seasonStart;
    TrimWorkingSet();
    // Kept for the methods that work between drawings: the painters, the marks, the hit tests, and
    // the keys and month buttons, which step from these dates.
    m_start = seasonStart;
    m_end = seasonEnd;
    m_calStart = calendarStart;
    QFrame *panel = m_main->PanelCalendario;
    const int ph = panel->height(), pw = panel->width();

    // Sizes.
    // 18 pixels more for each competition type after the second; never
    // lower than with two, where the month band still has its room.
    int types = 0;
    if (Form_Datos)
        for (int r = 0; r < Form_Datos->HG_Competiciones.RowCount(); ++r)
            types += !Form_Datos->HG_Competiciones.Cell(1, r).isEmpty();
    // One or two competition types, or none, give 68 pixels; three give 86 and four give 104. The
    // heights of the result lanes below follow from this number.
    const int stripH = qMax(1, types - 1) * 18 + 50;
    const int imageTop = m_main->Panel_Titulo_Temp->height() + kTitleGap;
    // The strip begins 15 pixels above the calendar picture's end, so the two labels overlap by
    // that much and the strip, made later, lies on top. With a panel 500 high, a title of 26 and a
    // strip of 68, the picture runs from 30 to 432 and the strip starts at 417.
    const int stripTop = ph - stripH - 15;
    const int imageH = qMax(15, ph - stripH - imageTop);
    // Heights measured from the strip's own top. For a strip of 68 pixels the base line is at 40,
    // the won lane at 3, the lost lane at 40 - 8 = 32 and the drawn lane at 14 + 3 + 1 = 18,
    // midway between them. A taller strip spreads the lanes but keeps the base line.
    StripBaseY = 40;
    StripWonY = stripH / 20;
    StripLostY = 40 - stripH / 8;
    StripDrawnY = (StripLostY - StripWonY) / 2 + StripWonY + 1;
    int left = MiniPanel_LogoEquipo->x();
    MiniPanel_LogoEquipo->setGeometry(5, imageTop, 64, 64);
    ImageEscudoEquipo->setGeometry(0, 0, 64, 64);
    // A crest takes the first 79 pixels of the panel: 5 of margin, 64 of picture and 10 of gap.
    // Without one the calendar begins at x 5.
    if (!ImageEscudoEquipo->pixmap().isNull()) {
        left = MiniPanel_LogoEquipo->x() + MiniPanel_LogoEquipo->width() + 10;
        MiniPanel_LogoEquipo->show();
    } else {
        left = MiniPanel_LogoEquipo->x();
        MiniPanel_LogoEquipo->hide();
    }
    int width = pw - left - 3;
    // With the legend open the calendar gives up the legend's present width, so that width has to
    // be right before this runs. The picture's own width is still the one of the last drawing: 880
    // before, a panel of 900, left 79 and a legend of 200 give 20 + 900 - 79 - 200 - 10 = 631.
    if (Panel_Nomenclatura->isVisible())
        width = Image_Calendario_Temp->width() / 44 + pw - left - Panel_Nomenclatura->width() - 10;
    width = qMax(44, width);
    Image_Calendario_Temp->setGeometry(left, imageTop, width, imageH);
    Image_Calendario_Result->setGeometry(left, stripTop, width, stripH);
    // The marks were placed for the old cells and would stand in the wrong place over the new
    // ones. Callers bring them back with MarkSelectedDay once this method is done.
    HideMarks();

    // Cells.
    BuildCellRects(Cells, width, imageH);
    BuildCellTexts(Cells, calendarStart, [](int month, int year) {
        return LangText[500 + month] + QStringLiteral(" - ") + QString::number(year);
    }, {LangText[9661], LangText[9662], LangText[9663], LangText[9664], LangText[9665], LangText[9666], LangText[9667]});

    // What the pictures are drawn from, kept as it is now: the labels draw
    // them each time they paint, holding no picture of their size.
    PictureInputs &in = m_pictures;
    in.calendar = QSize(width, imageH);
    in.strip = QSize(width, stripH);
    in.titleFont = m_main->Panel_Titulo_Temp->font();
    in.screenW = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size().width() : 1280;
    in.today = QDate::currentDate();
    in.cells = Cells;
    in.baseY = StripBaseY;
    in.wonY = StripWonY;
    in.drawnY = StripDrawnY;
    in.lostY = StripLostY;
    // Short names in capitals, January at index 0, so the strip looks a month up with its number
    // minus one.
    in.months.clear();
    for (int month = 1; month <= 12; ++month)
        in.months.append(LangText[500 + month].left(3).toUpper());
    in.laneWords = QStringList{LangText[2533], LangText[2534], LangText[2535]};
    in.legend = Panel_Nomenclatura->isVisible();
    in.fixtures = Form_Datos ? Fixtures(Form_Datos->Memo_Temporal_Equipo) : QList<Fixture>();
    // Runs parallel to the fixtures: the colour at index k belongs to the fixture at index k. Both
    // lists must be filled together, because PaintCalendar reads them with one index.
    in.fixtureColours.clear();
    for (const Fixture &f : in.fixtures)
        in.fixtureColours.append(CompetitionColour(f.competition));
    // One text line for each result, taken apart by field number in PaintStrip: competition, date,
    // shape of the mark and result code. The hidden memo receives the same lines.
    in.results = ResultList(in.fixtures, m_main->Label_EQUIPO1->text());
    FlatMemo1->setPlainText(in.results.join(u'\n'));
    in.lanes.clear();
    if (Form_Datos) {
        const TextTable &competitions = Form_Datos->HG_Competiciones;
        // The strip's lanes end at the first row without a name, and at 51 rows in any case. Their
        // order is also the painting order, so where two marks meet the later competition's lies
        // on top.
        for (int row = 0; row < qMin(51, competitions.RowCount()); ++row) {
            const QString name = competitions.Cell(1, row);
            if (name.isEmpty())
                break;
            in.lanes.append({name, TextToQColor(competitions.Cell(2, row), QColor(0x80, 0x80, 0x80))});
        }
    }

    m_main->Panel_Titulo_Temp->setText(SeasonTitle(LangText[9086], seasonStart, seasonEnd));
    // The two month buttons share the corner cell, from the top of the heading row down. The
    // second takes what the first leaves, so an odd width has no gap: of 41 pixels the first gets
    // 20 and the second 21.
    const CellRect &corner = Cells.Rect[1];
    const int buttonTop = Cells.Rect[2].Top, buttonH = qMax(4, corner.Bottom - buttonTop);
    BtnMasMes->setGeometry(left + corner.Left, imageTop + buttonTop, qMax(4, (corner.Right - corner.Left) / 2), buttonH);
    BtnMenosMes->setGeometry(BtnMasMes->geometry().right() + 1, imageTop + buttonTop,
                             qMax(4, left + corner.Right - BtnMasMes->geometry().right() - 1), buttonH);
    // The reports window (and its glyph list) is made after the desk.
    for (QToolButton *b : {BtnMasMes, BtnMenosMes})
        if (b->arrowType() != Qt::NoArrow)
            ShowHoverGlyph(b, false);
    BtnMasMes->show();
    BtnMenosMes->show();
    BtnMasMes->raise();
    BtnMenosMes->raise();

    Image_Calendario_Temp->update();
    Image_Calendario_Result->update();
    // Does nothing while the legend is hidden. While it shows, it is drawn again here because its
    // place depends on the panel's size.
    DrawCalendarLegend();
    Image_Calendario_Temp->show();
    Image_Calendario_Result->show();
    TrimWorkingSet();
}

namespace {
// A painter in the state a fresh one has on a picture, whatever it paints
// on: a label's painter would start with the label's font and colours.
void StartAsOnAPicture(QPainter &p, QSize size)
{
    p.setFont(QFont());
    p.setPen(QPen());
    p.setBrush(QBrush());
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
}
} // namespace

void SeasonCalendarDesk::PaintCalendar(QPainter &p) const
{
    // Paints in passes, each over the last: cell backgrounds, then names and day numbers, then
    // blank cells and today, and finally the fixtures' corners. Their order matters, since a later
    // pass covers what an earlier one put in the same cell. It reads the copy made by
    // DrawSeasonCalendar, together with the season's limits.
    const PictureInputs &in = m_pictures;
    StartAsOnAPicture(p, in.calendar);
    p.save();
    QFont font = in.titleFont;
    const int screenW = in.screenW;
    // The title's point size is adapted to the screen's width. Starting from 9, a screen 800 wide
    // gives 7, one of 1024 gives 8, one of 1366 stays at 9, 1920 gives 10 and 2560 gives 11; the
    // result does not go below 5. A font sized in pixels reports no point size and counts as 9.
    int size = font.pointSize() > 0 ? font.pointSize() : 9;
    if (screenW <= 800)
        size -= 2;
    else if (screenW <= 1024)
        size -= 1;
    else if (screenW <= 1680)
        ;
    else if (screenW <= 1920)
        size += 1;
    else if (screenW <= 9999)
        size += 2;
    font.setPointSize(qMax(5, size));
    font.setBold(false);
    p.setFont(font);
    const QFontMetrics fm(font);
    const QDate today = in.today;
    const QDate seasonStart = m_start, seasonEnd = m_end;
    const SeasonCalendar::Cells &Cells = in.cells;

    for (int i = 1; i <= kCells; ++i) {
        const CellRect &c = Cells.Rect[i];
        // Cells that begin at the left edge get no background here; they hold the months' names,
        // and their outline comes with the text pass.
        if (c.Left <= 1)
            continue;
        // Column 1 holds the months, so the days begin in column 2 with a Monday. Saturdays fall
        // on columns 7, 14, 21, 28 and 35, and Sundays on 8, 15, 22, 29 and 36. The lower limit of
        // 8 keeps the month column, which also leaves a remainder of 1, from being tinted.
        const int column = (i - 1) % kColumns + 1;
        QColor fill(0xF8, 0xF8, 0xF8);
        if (column <= 35 && column % 7 == 0)
            fill = QColor(0xEF, 0xEF, 0xEF); // Saturdays
        else if (column >= 8 && column <= 36 && column % 7 == 1)
            fill = QColor(0xE2, 0xE2, 0xE2); // Sundays
        p.setPen(QColor(Qt::lightGray));
        p.setBrush(fill);
        p.drawRect(Box(c));
    }
    p.setBrush(Qt::NoBrush);
    // Tells names from dates by the first two characters: a date starts with two digits, while
    // anything else, an empty text included, is a label. A blank cell's text starts with 00/ and
    // so is no label; it falls through to the date test, which rejects it.
    const auto isLabel = [](const QString &text) {
        return text.size() < 2 || !text.at(0).isDigit() || !text.at(1).isDigit();
    };
    // The months' labels in a size at which every one fits its cell: the
    // cells narrow when the legend takes the calendar's width.
    const auto isMonth = [](int cell) { return (cell - 1) % kColumns == 0; };
    QFont monthFont = font;
    // Goes down one point at a time until the widest month name leaves 6 pixels free in its cell,
    // so a cell 80 wide takes a name of up to 74. The smallest size tried is 6, and that one stays
    // even if a name is still too wide.
    for (int size = monthFont.pointSize(); size > 5; --size) {
        monthFont.setPointSize(size);
        const QFontMetrics mfm(monthFont);
        bool fits = true;
        for (int i = 1; i <= kCells && fits; ++i)
            if (isMonth(i) && isLabel(Cells.Text[i]))
                fits = mfm.horizontalAdvance(Cells.Text[i]) <= Cells.Rect[i].Right - Cells.Rect[i].Left - 6;
        if (fits)
            break;
    }
    const QFontMetrics monthMetrics(monthFont);
    for (int i = 1; i <= kCells; ++i) {
        const CellRect &c = Cells.Rect[i];
        const QString &text = Cells.Text[i];
        if (isLabel(text)) {
            p.setPen(Qt::gray);
            p.drawRect(Box(c));
            p.setPen(Qt::black);
            p.setFont(isMonth(i) ? monthFont : font);
            p.drawText(CentredText(isMonth(i) ? monthMetrics : fm, c, text), text);
            p.setFont(font);
            continue;
        }
        const QDate day = CellDate(text);
        if (!day.isValid())
            continue;
        const QString number = QString::number(day.day());
        // Days within the season, both limits included, get a black number and a black outline.
        // Days of the same months outside it keep a light grey number and the outline of the first
        // pass.
        const bool inside = day >= seasonStart && day <= seasonEnd;
        p.setPen(inside ? Qt::black : QColor(Qt::lightGray));
        if (inside)
            p.drawRect(Box(c));
        p.drawText(CentredText(fm, c, number), number);
    }
    for (int i = 1; i <= kCells; ++i) {
        const CellRect &c = Cells.Rect[i];
        const QString &text = Cells.Text[i];
        // A cell that stands for no day of its month is painted white, over any weekend tint from
        // the first pass. That is why this has to come after the backgrounds.
        if (text.startsWith(QStringLiteral("00/"))) {
            p.setPen(QColor(0xF0, 0xF0, 0xF0));
            p.setBrush(Qt::white);
            p.drawRect(Box(c));
            continue;
        }
        // From here on the cell is today's. The number is written again in bold over the plain
        // one, dark blue within the season and grey outside it.
        if (CellDate(text) != today)
            continue;
        QFont bold = font;
        bold.setBold(true);
        p.setFont(bold);
        p.setBrush(Qt::NoBrush);
        const QColor colour = today >= seasonStart && today <= seasonEnd ? QColor(0, 0, 128) : QColor(Qt::gray);
        p.setPen(colour);
        const QString number = QString::number(today.day());
        p.drawText(CentredText(QFontMetrics(bold), c, number), number);
        // Besides the day, this frames its weekday heading and its month's name. The row counts
        // from 0 and the heading is row 0, so the heading's cell number is the column itself and
        // the month's cell is the first of the row: a day in row 2, column 5 frames cells 5 and 2
        // * kColumns + 1.
        const int column = (i - 1) % kColumns + 1, row = (i - 1) / kColumns;
        for (int cell : {i, column, row * kColumns + 1})
            p.drawRect(Box(Cells.Rect[cell]).adjusted(1, 1, -1, -1));
        p.setFont(font);
    }
    p.setPen(Qt::white);
    p.setBrush(Qt::white);
    // Clears the corner cell, where the two month buttons lie.
    p.drawRect(Box(Cells.Rect[1]));
    p.restore();
    // The fixture days' corners in their competition's colour.
    const int a = (Cells.Rect[30].Right - Cells.Rect[30].Left) / 2;
    for (qsizetype k = 0; k < in.fixtures.size(); ++k) {
        const Fixture &f = in.fixtures.at(k);
        const QDate day = ParseDate(f.date);
        if (!day.isValid())
            continue;
        const QColor &colour = in.fixtureColours.at(k);
        // The record's date is parsed and written out again, so it has the same form as the cells'
        // texts and the two can be compared as strings. A fixture on a day outside the months on
        // view matches no cell and is not drawn.
        const QString text = FormatDate(day);
        for (int i = 1; i <= kCells; ++i) {
            if (Cells.Text[i] != text)
                continue;
            const CellRect &c = Cells.Rect[i];
            p.setPen(Qt::black);
            p.setBrush(colour);
            const QPoint corners[3] = {{c.Right - a, c.Top}, {c.Right - 1, c.Top}, {c.Right - 1, c.Top + a - 1}};
            p.drawPolygon(corners, 3);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(Qt::lightGray));
            // Three squares of 5 pixels side by side, from cx - 8 to cx + 6, form a bar 15 wide
            // near the bottom of the cell.
            const int cx = c.Left + (c.Right - c.Left) / 2 + 1;
            for (int dx : {-8, -3, 2})
                p.drawRect(cx + dx, c.Bottom - 7, 5, 5);
        }
    }
}

void SeasonCalendarDesk::PaintStrip(QPainter &p) const
{
    // Paints the month band first, then the result lanes, today's mark and last the results, so
    // that these lie over everything else. Heights come from the copied layout, and places across
    // the strip from StripX, the same function the red mark uses.
    const PictureInputs &in = m_pictures;
    StartAsOnAPicture(p, in.strip);
    const int L = in.cells.Rect[2].Left, R = in.cells.Rect[kColumns].Right, h = in.strip.height();
    const int StripWonY = in.wonY, StripDrawnY = in.drawnY, StripLostY = in.lostY, StripBaseY = in.baseY;
    // Month band.
    p.save();
    p.setPen(QColor(Qt::lightGray));
    p.drawLine(L, StripBaseY, R, StripBaseY);
    p.drawLine(L - 1, StripBaseY - 3, L - 1, StripBaseY + 4);
    p.drawLine(R - 1, StripBaseY - 3, R - 1, StripBaseY + 4);
    // StripX answers with a distance from the strip's left edge, so L is added to get a place in
    // the picture.
    const auto x = [&](QDate d) { return int(StripX(d, m_start, m_end, L, R)) + L; };
    const auto block = [&](QDate monthStart, int x0, int x1) {
        p.setPen(QColor(Qt::lightGray));
        p.setBrush(QColor(0xF8, 0xF8, 0xF8));
        const int top = StripBaseY + h / 8;
        p.drawRect(QRect(QPoint(x0, top), QPoint(x1 - 1, h - 3)));
        const QString text = in.months.at(monthStart.month() - 1);
        p.setPen(Qt::gray);
        p.setBrush(Qt::NoBrush);
        p.drawText(x0 + (x1 - x0) / 2 - p.fontMetrics().horizontalAdvance(text) / 2,
                   top + 3 + p.fontMetrics().ascent(), text);
    };
    // Walks the season day by day and closes a month's block on the first day of the next month. A
    // season starting on 15 August reaches 1 September at k = 17, and there draws August from its
    // first day. The last month has no following day to close it and is drawn after the loop.
    const qint64 days = m_start.daysTo(m_end);
    QDate monthStart(m_start.year(), m_start.month(), 1);
    for (qint64 k = 1; k <= days; ++k) {
        const QDate d = m_start.addDays(k);
        if (d.month() != d.addDays(-1).month()) {
            block(monthStart, x(monthStart) - 3, x(d) - 2);
            monthStart = d;
        }
    }
    // The last block reaches the end of its month, whenever the season ends. Day 30 exists in all
    // months but February, so a valid date results without asking for the month's length.
    const QDate lastEnd(monthStart.year(), monthStart.month(), monthStart.month() == 2 ? 28 : 30);
    block(monthStart, x(monthStart) - 3, x(lastEnd));
    p.setPen(Qt::white);
    p.setBrush(Qt::white);
    // The first and last blocks cover whole months and may stick out beyond the season's ends.
    // These two white areas cover what lies left and right of the strip, so they must be painted
    // after the blocks and before the frame.
    p.drawRect(QRect(0, 0, L - 1, h));
    p.drawRect(QRect(R + 1, 0, in.strip.width() - R, h));
    p.setPen(QColor(Qt::lightGray));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(L - 1, 0), QPoint(R, h - 1)));
    p.restore();
    // The results' lanes and marks.
    p.setPen(QColor(0xF0, 0xF0, 0xF0));
    p.setBrush(Qt::white);
    p.drawRect(QRect(QPoint(L, StripWonY), QPoint(R, StripLostY)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF7, 0xF7, 0xF7));
    p.drawRect(QRect(QPoint(L, StripWonY), QPoint(R, StripWonY + 6)));
    p.drawRect(QRect(QPoint(L, StripLostY - 5), QPoint(R, StripLostY + 1)));
    p.drawRect(QRect(QPoint(L, StripDrawnY - 3), QPoint(R, StripDrawnY + 3)));
    if (in.legend) {
        // Each lane's name beside it, in a size at which the three keep apart.
        QFont font = p.font();
        int g = 0, tops[3] = {};
        // Shrinks the font until no name overlaps the next. With lanes at 3, 18 and 32, a line
        // height of 14 puts the first two at 0 and 11, which collide; a height of 12 gives 0, 12
        // and 26, which fit. The search stops at 6 pixels whether they fit or not.
        for (int px = qMax(6, QFontMetrics(font).height()); px >= 6; --px) {
            font.setPixelSize(px);
            g = QFontMetrics(font).height();
            tops[0] = qMax(0, StripWonY - g / 2);
            tops[1] = StripDrawnY - g / 2;
            tops[2] = StripLostY - g / 2;
            if (tops[0] + g <= tops[1] && tops[1] + g <= tops[2])
                break;
        }
        p.setFont(font);
        p.setPen(QColor(Qt::lightGray));
        const QFontMetrics fm(font);
        for (int i = 0; i < 3; ++i)
            p.drawText(L - fm.horizontalAdvance(in.laneWords.at(i) + QStringLiteral("  ")), tops[i] + fm.ascent(),
                       in.laneWords.at(i));
    }
    const QDate today = in.today;
    // Today's mark appears only while today lies within the season, as its place would otherwise
    // fall outside the strip.
    if (today >= m_start && today <= m_end) {
        p.setPen(QColor(0, 0, 128));
        p.setBrush(QColor(0, 0, 128));
        const int x = int(StripX(today, m_start, m_end, L, R)) + L;
        const int y = StripBaseY + h / 8;
        p.drawLine(x - 1, y - 2, x - 1, y - 2 + h / 10);
        p.drawRect(QRect(QPoint(x - 3, y - 3), QPoint(x + 1, y + 3)));
    }
    // Goes through the results once for each lane and takes those of its competition, so a result
    // whose competition is not among the lanes has no mark.
    for (const auto &[name, colour] : in.lanes) {
        for (const QString &line : in.results) {
            if (RecordField(line, 1) != name)
                continue;
            const QDate day = QDate::fromString(RecordField(line, 2), QStringLiteral("yyyy/MM/dd"));
            // Dates up to 1 September 1900 count as no date. The report checks further down use
            // the same day as their fallback.
            if (!day.isValid() || day <= QDate(1900, 9, 1))
                continue;
            const int x = int(StripX(day, m_start, m_end, L, R)) + L;
            const int code = RecordField(line, 4).toInt();
            // Code 1 goes to the won lane, 0 to the drawn and 2 to the lost one; any other code
            // stays on the base line. Code -1 also gets a light grey outline where the others have
            // a black one.
            const int y = code == 1 ? StripWonY : code == 0 ? StripDrawnY : code == 2 ? StripLostY : StripBaseY;
            p.setPen(code == -1 ? QColor(Qt::lightGray) : QColor(Qt::black));
            p.setBrush(colour);
            const QRect mark(QPoint(x - 4, y - 3), QPoint(x + 2, y + 3));
            // Square or round follows field 3, and the legend explains the two shapes in its last
            // two rows.
            if (RecordField(line, 3) == u"1")
                p.drawRect(mark);
            else
                p.drawEllipse(mark);
        }
    }
}

void SeasonCalendarDesk::DrawCalendarLegend()
{
    // The legend's width is settled here and read back by DrawSeasonCalendar, so when it opens
    // this runs first. Closed, it costs nothing.
    if (!Panel_Nomenclatura->isVisible())
        return;
    QStringList names;
    if (Form_Datos)
        for (int r = 0; r < Form_Datos->HG_Competiciones.RowCount(); ++r)
            if (!Form_Datos->HG_Competiciones.Cell(1, r).isEmpty())
                names.append(Form_Datos->HG_Competiciones.Cell(1, r));
    // The panel is as wide as the longest entry, and at least as wide as the fixed text, with 50
    // pixels more: the texts start at x 30, right of their signs.
    const QFontMetrics fm(m_main->font());
    int wide = fm.horizontalAdvance(QStringLiteral("Presentación multimedia"));
    for (const QString &n : names)
        wide = qMax(wide, fm.horizontalAdvance(n));
    const int legendW = wide + 50, th = fm.height(), n = int(names.size());
    // Each entry takes two text lines, one of them blank, and six lines remain for the two shapes
    // and the margins. With a line height of 15 and three competitions the panel is 180 high:
    // names at 15, 45 and 75, the dividing line at 105, and the shapes' rows at 120 and 150.
    const int panelH = th * (2 * n + 6);
    QImage image(legendW - 4, panelH - 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is turned into a pixmap below; an
        // image should not be copied while a painter is still active on it.
        QPainter p(&image);
        p.setFont(m_main->font());
        for (int i = 0; i < n; ++i) {
            const int y = (2 * i + 2) * th - th + 2;
            p.setPen(Qt::black);
            p.setBrush(CompetitionColour(names.at(i)));
            const QPoint tri[3] = {{10, y}, {20, y}, {20, y + 10}};
            p.drawPolygon(tri, 3);
            p.drawText(30, (2 * i + 2) * th - th + fm.ascent(), names.at(i));
        }
        if (n > 0) {
            p.setPen(m_main->palette().color(QPalette::Highlight));
            p.drawLine(0, (2 * n + 2) * th - th, image.width(), (2 * n + 2) * th - th);
        }
        p.setPen(QColor(Qt::lightGray));
        p.setBrush(QColor(Qt::lightGray));
        p.drawRect(QRect(QPoint(12, (2 * n + 2) * th + 4), QPoint(18, (2 * n + 2) * th + 10)));
        p.drawEllipse(QRect(QPoint(11, (2 * n + 4) * th + 3), QPoint(18, (2 * n + 4) * th + 10)));
        p.setPen(Qt::black);
        p.drawText(30, (2 * n + 2) * th + fm.ascent(), LangText[2530]);
        p.drawText(30, (2 * n + 4) * th + fm.ascent(), LangText[2531]);
    }
    QFrame *panel = m_main->PanelCalendario;
    // At the right, where the calendar gave up its width for it.
    Panel_Nomenclatura->setGeometry(panel->width() - legendW - 3, panel->height() - panelH - 2, legendW, panelH);
    Image_Nomenclatura->setGeometry(2, 2, image.width(), image.height());
    Image_Nomenclatura->setPixmap(QPixmap::fromImage(image));
    Panel_Nomenclatura->raise();
}

void SeasonCalendarDesk::HideMarks()
{
    // The selected day itself stays stored in the title panel. Only the four marks go, and
    // MarkSelectedDay can bring them back.
    for (QWidget *w : {Celda_Selected, Dia_Semana_Selected, Mes_Selected, Competi_Selected})
        w->hide();
}

bool SeasonCalendarDesk::MarkSelectedDay()
{
    // Looks the stored day up among the cells now on view. Cell 0 means the day is in none of
    // them: the marks go away and the answer is false, while the day remains selected.
    SelectedDayCell = CellOfDate(Cells, m_main->Panel_Titulo_Temp->toolTip());
    if (SelectedDayCell == 0) {
        HideMarks();
        return false;
    }
    const CellRect &c = Cells.Rect[SelectedDayCell];
    // Cells are measured within the picture, but the marks are the picture's siblings in the
    // panel, so its position has to be added.
    const QPoint image = Image_Calendario_Temp->pos();
    Celda_Selected->setGeometry(Box(c).translated(image));
    // Two thin bars point at the day from outside the grid: one just above the weekday headings
    // over its column, the other just left of the month names beside its row.
    Dia_Semana_Selected->setGeometry(c.Left + image.x(), Cells.Rect[2].Top + image.y() - 3 - 1, c.Right - c.Left, 3);
    Mes_Selected->setGeometry(Cells.Rect[1].Left + image.x() - 3 - 1, c.Top + image.y(), 3, c.Bottom - c.Top);
    const int h = Image_Calendario_Result->height();
    // The strip's mark runs from the won lane to a little below the top of the month band. In a
    // strip of 68 that is from 3 to 40 + 8 + 4 = 52, so 49 pixels.
    const int top = Image_Calendario_Result->y() + StripWonY;
    const int bottom = Image_Calendario_Result->y() + StripBaseY + h / 8 + 4;
    Competi_Selected->setGeometry(int(StripX(CellDate(Cells.Text[SelectedDayCell]), m_start, m_end, StripLeft(), StripRight()))
                                      + Image_Calendario_Result->x() + StripLeft() - 2,
                                  top, 2, qMax(2, bottom - top));
    // Raised on each call, because the marks must lie above the picture labels, and the cell's
    // frame must be the one to get the mouse.
    for (QWidget *w : {Celda_Selected, Dia_Semana_Selected, Mes_Selected, Competi_Selected}) {
        w->show();
        w->raise();
    }
    return true;
}

// ---------------------------------------------------------------- quick info

int SeasonCalendarDesk::ShowCalendarEntry(int mode, const QString &date)
{
    // Looks up the day's fixture and hands it on by mode: 4 fills the quick-info panel, 5 passes
    // it to the open teams dialog, and another value, such as the 0 of a plain press, only
    // refreshes the hint on the selected cell. The result is the record's line, but also 0 when
    // the day has none, so 0 alone does not tell the two apart.
    BusyCursor busy;
    const Fixture f = Form_Datos ? DayFixture(Form_Datos->Memo_Temporal_Equipo, date) : Fixture{};
    // Mode 8: the new-report wizard's game plan shows the day's fixture.
    if (mode == 8) {
        if (FormConfig)
            FormConfig->ShowGamePlanFixture(f.line >= 0, f.competition, f.home, f.away);
        return qMax(0, f.line);
    }
    QFrame *info = m_main->Panel_InfoRapida_Competic;
    Celda_Selected->setToolTip(QString());
    // A day with no fixture has nothing to show. Clearing the tag here is what tells
    // PlaceQuickInfo and ShowQuickInfoAboveStrip, which call this after setting it, to leave the
    // panel hidden.
    if (f.line < 0) {
        info->hide();
        m_quickTag = 0;
        if (mode == 5 && FormSujetos)
            FormSujetos->ShowDayFixture(f.line, f.competition, f.home, f.away, f.score, f.observations);
        return 0;
    }
    Celda_Selected->setToolTip(FixtureHint(f.home, f.score, f.away));
    if (mode == 4) {
        // A competition not in the table shows a white panel.
        QColor c = Qt::white;
        info->setStyleSheet(QStringLiteral("QFrame#Panel_InfoRapida_Competic{background:white; border:1px solid silver;}"));
        // Cleared before the lookup because PostMatchReportOffered takes this hint as proof of a
        // known competition. One left from the fixture before would enable the report button for a
        // competition that is not in the table.
        Image_InfoRap_Logo->setToolTip(QString());
        if (Form_Datos && Form_Datos->HG_Competiciones.FindRow(1, f.competition) >= 0) {
            // Names the competition in its hint only when its logo shows.
            Form_Datos->ShowCompetitionLogo(f.competition, Image_InfoRap_Logo, nullptr);
            c = CompetitionColour(f.competition);
        } else if (Form_Datos) {
            Image_InfoRap_Logo->setPixmap(Form_Datos->ImageCompetic_X_Defecto->pixmap());
        }
        info->setStyleSheet(QStringLiteral("QFrame#Panel_InfoRapida_Competic{background:%1; border:1px solid silver;}")
                                .arg(c.name()));
        // The texts and borders are shades of the competition's own colour, darker on a light one
        // and lighter on a dark one, so they stay readable on any background.
        const bool light = IsLightColor(c);
        const QColor dateColour = light ? DarkenColor(c, 45) : LightenColor(c, 65);
        const QColor border = light ? DarkenColor(c, 20) : LightenColor(c, 35);
        const QColor memoText = light ? DarkenColor(c, 55) : LightenColor(c, 65);
        Label_Fecha_Competic->setStyleSheet(QStringLiteral("color:%1; font-weight:bold;").arg(dateColour.name()));
        Memo_InfoRapida_Competic->setStyleSheet(
            QStringLiteral("QPlainTextEdit{background:%1; color:%2; border:1px solid %3;}")
                .arg(c.name(), memoText.name(), border.name()));
        // "Editar" and "Borrar" stand on the competition's colour: their
        // captions take the colour that reads on it, black or white.
        for (QPushButton *b : {Btn_EditCompetic, Btn_BorrarCompetic})
            b->setStyleSheet(QStringLiteral("QPushButton{color:%1;}").arg(TextColorOn(c).name()));
        // A button that would do nothing for this fixture looks disabled.
        for (QPushButton *b : {Btn_Informe1, Btn_Informe2, Btn_Informe3})
            b->setStyleSheet(QStringLiteral("QPushButton{background:white; border:1px solid %1;}"
                                            "QPushButton:hover{background:%2;}"
                                            "QPushButton:disabled{color:silver; border:1px solid #d8d8d8;}")
                                 .arg(c.name(), LightenColor(c, 20).name()));
        for (QWidget *w : {static_cast<QWidget *>(Panel_EscudoEA), static_cast<QWidget *>(Panel_EscudoEB),
                           static_cast<QWidget *>(Panel_InfoRap_Logo), static_cast<QWidget *>(Panel_InfoRap_Local),
                           static_cast<QWidget *>(Panel_InfoRap_Visit), static_cast<QWidget *>(Panel_InfoRap_Marc_L),
                           static_cast<QWidget *>(Panel_InfoRap_Marc_V)})
            w->setStyleSheet(QStringLiteral("background:white;"));
        Label_Fecha_Competic->setText(f.date);
        Panel_InfoRap_Local->setText(f.home);
        Panel_InfoRap_Visit->setText(f.away);
        // Whether the memo shows decides where the report buttons go, so this must be settled
        // before the layout is worked out below.
        if (ObservationsEmpty(f.observations)) {
            Memo_InfoRapida_Competic->hide();
        } else {
            DollarTextToMemo(f.observations, Memo_InfoRapida_Competic);
            Memo_InfoRapida_Competic->show();
        }
        // The score is split at its first dash: "2-1" gives 2 for the home side and 1 for the
        // visitors. A score without a dash leaves both fields empty.
        const qsizetype dash = f.score.indexOf(u'-');
        Panel_InfoRap_Marc_L->setText(dash < 0 ? QString() : GoalText(f.score.left(dash)));
        Panel_InfoRap_Marc_V->setText(dash < 0 ? QString() : GoalText(f.score.mid(dash + 1)));
        const QString own = m_main->Label_EQUIPO1->text();
        const auto team = [&](const QString &name, QLabel *label, QLabel *crest) {
            QFont font = label->font();
            font.setBold(name == own);
            label->setFont(font);
            if (!Form_Datos)
                return;
            // The own team's crest comes from its file in the teams' table, with the default
            // picture when there is no path or the file will not load. Any other team's crest is
            // looked up by name. The hint keeps the file's path, which TeamCrestMouseDown uses as
            // the folder to start in.
            if (name == own) {
                const QString path = Form_Datos->HG_Equipos.Cell(2, 1);
                if (path.isEmpty() || !LoadImageFile(path, crest))
                    crest->setPixmap(Form_Datos->ImageEscudo_X_Defecto->pixmap());
                crest->setToolTip(path);
            } else {
                Form_Datos->ShowTeamCrest(name, crest);
            }
        };
        team(f.home, Panel_InfoRap_Local, Imge_EscudoEA);
        team(f.away, Panel_InfoRap_Visit, Imge_EscudoEB);
        // Measured after the fonts are set, as the own team's name is bold and so wider. Both
        // halves get room for the longer name: 120 pixels make the panel 271 wide, unless a
        // seventh of the desk is more.
        const int wider = qMax(Panel_InfoRap_Local->fontMetrics().horizontalAdvance(f.home),
                               Panel_InfoRap_Visit->fontMetrics().horizontalAdvance(f.away));
        info->resize(qMax(2 * wider + 30 + 1, m_main->PanelEscritorio->width() / 7), info->height());
        Panel_InfoRapida_CompeticResize();
        // Comes last, since the checks read the date, the team names and the logo's hint that were
        // filled in above.
        for (QPushButton *b : {Btn_Informe1, Btn_Informe2})
            b->setEnabled(ReportFoldersOffered());
        Btn_Informe3->setEnabled(PostMatchReportOffered());
    } else if (mode == 5 && FormSujetos) {
        FormSujetos->ShowDayFixture(f.line, f.competition, f.home, f.away, f.score, f.observations);
    }
    return f.line;
}

void SeasonCalendarDesk::Panel_InfoRapida_CompeticResize()
{
    // Lays the panel out from top to bottom, each part below the one before, and finally sets the
    // panel's height to fit. It takes the width as given and must run again whenever the width
    // changes or the memo appears or goes.
    QFrame *info = m_main->Panel_InfoRapida_Competic;
    const int w = info->width();
    Btn_EditCompetic->setGeometry(0, 0, w / 2, 22);
    // Begins one pixel inside its neighbour so that their edges share a line, and ends at the
    // panel's right edge. At a width of 271 the first button covers 0 to 134 and this one 134 to
    // 270.
    Btn_BorrarCompetic->setGeometry(Btn_EditCompetic->width() - 1, 0, w - Btn_EditCompetic->width() + 1, 22);
    Label_Fecha_Competic->setGeometry(0, 24, w, 16);
    Panel_InfoRap_Logo->move(w / 2 - Panel_InfoRap_Logo->width() / 2, 42);
    Panel_EscudoEA->move(8, 42);
    Panel_EscudoEB->move(w - Panel_EscudoEB->width() - Panel_EscudoEA->x(), 42);
    // Worked through from here: the crests end at 86, the names start at 94, the goals at 124 and
    // the memo at 167.
    const int homeLeft = 8, namesTop = Panel_EscudoEA->y() + Panel_EscudoEA->height() + Panel_EscudoEA->x();
    const int homeW = (w - 2 * homeLeft) / 2;
    Panel_InfoRap_Local->setGeometry(homeLeft, namesTop, homeW, 20);
    Panel_InfoRap_Visit->setGeometry(homeLeft + homeW - 1, namesTop, w - homeLeft - (homeLeft + homeW - 1), 20);
    const int goalsTop = namesTop + 20 + 10;
    for (auto [goal, team] : {std::pair{Panel_InfoRap_Marc_L, Panel_InfoRap_Local}, std::pair{Panel_InfoRap_Marc_V, Panel_InfoRap_Visit}})
        goal->move(team->x() + team->width() / 2 - goal->width() / 2, goalsTop);
    const int memoLeft = 8;
    Memo_InfoRapida_Competic->setGeometry(memoLeft, goalsTop + Panel_InfoRap_Marc_L->height() + 15, w - 2 * memoLeft,
                                          Memo_InfoRapida_Competic->height());
    // Asks whether the memo would show once the panel does. The panel is often still hidden while
    // it is being filled, and plain isVisible would then say no. With a memo 54 high the buttons
    // stand at 237 and the panel is 275 high; without it they move up to 167 and the panel shrinks
    // to 205.
    const int buttonsTop = Memo_InfoRapida_Competic->isVisibleTo(info)
                               ? Memo_InfoRapida_Competic->geometry().bottom() + 1 + 2 * memoLeft
                               : Memo_InfoRapida_Competic->y();
    Btn_Informe2->move(w / 2 - Btn_Informe2->width() / 2, buttonsTop);
    Btn_Informe1->move(Btn_Informe2->x() - 7 - Btn_Informe1->width(), buttonsTop);
    Btn_Informe3->move(Btn_Informe2->x() + Btn_Informe2->width() + 7, buttonsTop);
    info->resize(w, Btn_Informe2->geometry().bottom() + 1 + memoLeft);
}

void SeasonCalendarDesk::PlaceQuickInfo(int tag, int xInDesk, int topInDesk, int bottomTest)
{
    QFrame *info = m_main->Panel_InfoRapida_Competic;
    QWidget *desk = m_main->PanelEscritorio;
    // The tag goes in before the panel is filled, because ShowCalendarEntry puts it back to 0 on a
    // day without a fixture, and the test at the end relies on that. A panel tagged 1 also goes
    // away when the pointer moves over the calendar.
    m_quickTag = tag;
    ShowCalendarEntry(4, m_main->Panel_Titulo_Temp->toolTip());
    // Placed after the filling, which sets the panel's width and height. It is centred on the
    // given x, moved in from the desk's right edge with 5 pixels to spare, and kept from going
    // left of 0.
    int left = xInDesk - info->width() / 2;
    if (left + info->width() > desk->width())
        left = desk->width() - info->width() - 5;
    int top = topInDesk;
    // The caller names the height from which the panel must still fit below. A negative value
    // switches the test off, as the strip's callers do, since their panel opens upwards.
    if (bottomTest >= 0 && bottomTest + info->height() > desk->height())
        top = desk->height() - info->height();
    info->move(qMax(0, left), qMax(0, top));
    if (m_quickTag > 0) {
        info->show();
        info->raise();
    }
}

void SeasonCalendarDesk::ShowQuickInfoAboveStrip(int tag)
{
    QFrame *info = m_main->Panel_InfoRapida_Competic;
    QFrame *panel = m_main->PanelCalendario;
    m_quickTag = tag;
    ShowCalendarEntry(4, m_main->Panel_Titulo_Temp->toolTip());
    // Takes its place from the red mark on the strip, so MarkSelectedDay has to run before this.
    // The panel's last row overlaps the strip by one pixel, which joins the two.
    int left = panel->x() + Competi_Selected->x() - info->width() / 2;
    if (left + info->width() > m_main->PanelEscritorio->width())
        left = m_main->PanelEscritorio->width() - info->width() - 5;
    info->move(qMax(0, left), qMax(0, panel->y() + Image_Calendario_Result->y() - info->height() + 1));
    if (m_quickTag > 0) {
        info->show();
        info->raise();
    }
}

// ---------------------------------------------------------------- mouse

void SeasonCalendarDesk::CalendarMouseDown(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys)
{
    m_main->Panel_InfoRapida_Competic->hide();
    SelectedDayCell = 0;
    // A field that kept the focus would go on receiving the arrow keys and Return, which
    // FormKeyDown leaves to whatever field is being typed in.
    if (QWidget *f = QApplication::focusWidget(); f && f->window() == m_main)
        f->clearFocus();
    // Cell 0 means that the press hit no day of the season. The marks and the hint go, but the day
    // stored in the title stays as it was.
    const int cell = HitDayCell(Cells, pos.x(), pos.y(), m_start, m_end);
    if (cell == 0) {
        HideMarks();
        Celda_Selected->setToolTip(QString());
        return;
    }
    m_main->Panel_Titulo_Temp->setToolTip(Cells.Text[cell]);
    MarkSelectedDay();
    // A plain left press only selects the day and refreshes its hint. Any other button, or a
    // modifier key held down, goes on to open the quick info under the cell.
    if (buttons == Qt::LeftButton && keys == Qt::NoModifier) {
        ShowCalendarEntry(0, Cells.Text[cell]);
        return;
    }
    QWidget *desk = m_main->PanelEscritorio;
    const QPoint click = Image_Calendario_Temp->mapTo(desk, pos);
    const int top = Celda_Selected->mapTo(desk, QPoint(0, Celda_Selected->height())).y() - 2;
    PlaceQuickInfo(1, click.x(), top, click.y());
}

void SeasonCalendarDesk::StripMouseDown(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers)
{
    const QDate day = StripDateAt(pos.x(), StripLeft(), StripRight(), m_start, m_end);
    if (!day.isValid())
        return;
    m_main->Panel_Titulo_Temp->setToolTip(FormatDate(day));
    // The day under the pointer may be in a month the calendar is not showing. The calendar then
    // moves to a start that shows it, and has to be drawn again before the marks can find the
    // day's cell; with the same start no drawing is needed.
    const QDate calStart = CalendarStartShowing(day, m_calStart);
    if (calStart != m_calStart) {
        m_main->Label_CalStart->setText(FormatDate(calStart));
        Redraw();
    }
    MarkSelectedDay();
    QWidget *desk = m_main->PanelEscritorio;
    const QPoint click = Image_Calendario_Result->mapTo(desk, pos);
    const int top = Image_Calendario_Result->mapTo(desk, QPoint(0, 0)).y() - m_main->Panel_InfoRapida_Competic->height() + 1;
    PlaceQuickInfo(buttons == Qt::RightButton ? 1 : 2, click.x(), top, -1);
}

void SeasonCalendarDesk::Celda_SelectedMouseDown(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    // The day is already selected here, so a plain left press opens its page. With another button,
    // with a modifier, or while the teams dialog is open, the quick info appears below the cell.
    if (button == Qt::LeftButton && keys == Qt::NoModifier && !FormSujetos) {
        OpenDay();
        return;
    }
    QWidget *desk = m_main->PanelEscritorio;
    const QPoint click = Celda_Selected->mapTo(desk, pos);
    const int bottom = Celda_Selected->mapTo(desk, QPoint(0, Celda_Selected->height())).y();
    PlaceQuickInfo(1, click.x(), bottom - 2, bottom);
}

void SeasonCalendarDesk::OpenDay()
{
    OpenTeamsDialog(0);
}

void SeasonCalendarDesk::OpenTeamsDialog(int mode)
{
    // One teams dialog at a time: with one already there, a further call does nothing. The mode
    // tells it what to open on; this code uses 0 for a day and 4 for the club's web address.
    if (FormSujetos)
        return;
    BusyCursor busy;
    // Set before the dialog is made, so the mode is in place from its constructor on.
    Program().SujetosMode = mode;
    std::unique_ptr<TFormSujetos> dialog(new TFormSujetos(m_main));
    // The dialog runs its own event loop in exec, and the user should not work in it under the
    // waiting pointer.
    busy.Restore();
    // An exception ends the dialog but not the program: it is written to the log, and the clean-up
    // below still runs.
    try {
        dialog->exec();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: CALE2011 ") + QString::fromLocal8Bit(e.what()));
    }
    // Destroyed before the trim, so that the memory it held can be given back as well.
    dialog.reset();
    TrimWorkingSet();
}

void SeasonCalendarDesk::CalendarMouseUp()
{
    // Ends whatever a press had opened. The rival search is closed along with the quick info, so a
    // click on the calendar or the desk also leaves the search.
    if (m_quickTag == 1)
        m_quickTag = 0;
    m_main->Panel_InfoRapida_Competic->hide();
    FCB_BuscarRival->hide();
    PanelEquiposSearch->hide();
}

void SeasonCalendarDesk::Btn_EditCompeticClick()
{
    m_main->Panel_InfoRapida_Competic->hide();
    m_quickTag = 0;
    OpenDay();
}

void SeasonCalendarDesk::Btn_BorrarCompeticClick()
{
    m_main->Panel_InfoRapida_Competic->hide();
    m_quickTag = 0;
    if (!Form_Datos)
        return;
    // The day to delete is the selected one from the title. The question names it, and nothing is
    // removed until the user has confirmed.
    const QString date = m_main->Panel_Titulo_Temp->toolTip();
    TeamSeasonText &text = Form_Datos->Memo_Temporal_Equipo;
    // The day's own record only, never one that mentions the date.
    const int line = text.DayFixtureLine(date);
    if (line < 0)
        return;
    if (ShowMessage(MsgIcon::Warning,
                    LangText[9651].arg(date),
                    LangText[1014], QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    // The record goes out of the text in memory first, because the drawing takes its fixtures from
    // there. The file is saved at the end.
    text.Lines.removeAt(line);
    Redraw();
    MarkSelectedDay();
    Form_Datos->SaveTeamSeasonFileTelling(QStringLiteral("BORC1120"));
}

// ---------------------------------------------------------------- keys and buttons

bool SeasonCalendarDesk::TypingInAField() const
{
    QWidget *f = QApplication::focusWidget();
    return qobject_cast<QLineEdit *>(f) || qobject_cast<QPlainTextEdit *>(f) || qobject_cast<QTextEdit *>(f)
           || qobject_cast<QAbstractSpinBox *>(f);
}

bool SeasonCalendarDesk::FormKeyDown(int key)
{
    // Keys are left alone while a text field or spin box has the focus, and before any season is
    // open, when there are no dates to step through.
    if (TypingInAField() || !m_start.isValid())
        return false;
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && Celda_Selected->isVisible()) {
        QDate day = SelectedDate();
        // The day stops at the season's limits: Left on the first day keeps that day, and the key
        // still counts as taken and shows its quick info.
        if (key == Qt::Key_Left && day > m_start)
            day = day.addDays(-1);
        else if (key == Qt::Key_Right && day < m_end)
            day = day.addDays(1);
        SetSelectedDate(day);
        MarkSelectedDay();
        ShowQuickInfoAboveStrip(2);
        return true;
    }
    // Return opens the selected day only while the calendar is what the user is working with: no
    // rival search showing, the applications' panel at tag 0 and no teams dialog open.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Celda_Selected->isVisible() && FCB_BuscarRival->isHidden()
        && m_main->Panel_Aplicaciones->property("Tag").toInt() == 0 && !FormSujetos) {
        OpenDay();
        return true;
    }
    return false;
}

void SeasonCalendarDesk::BtnMasMesClick()
{
    // The upward arrow goes to the earlier month. The date is set to the first of its month before
    // the step, so the calendar begins on a first day: a start of 15 August becomes 1 July.
    m_main->Label_CalStart->setText(FormatDate(QDate(m_calStart.year(), m_calStart.month(), 1).addMonths(-1)));
    Redraw();
    MarkSelectedDay();
}

void SeasonCalendarDesk::BtnMenosMesClick()
{
    // Counterpart of BtnMasMesClick, one month later: 15 August becomes 1 September. Redraw reads
    // the label, so it has to be written first.
    m_main->Label_CalStart->setText(FormatDate(QDate(m_calStart.year(), m_calStart.month(), 1).addMonths(1)));
    Redraw();
    MarkSelectedDay();
}

void SeasonCalendarDesk::Btn_PanelCalendarioMasClick()
{
    QFrame *panel = m_main->PanelCalendario;
    // Once enlarged, the panel covers its neighbours and must lie over them. The search button is
    // raised after it, or the panel would hide it.
    if (m_main->Panel_Aplicaciones->property("Tag").toInt() == 0) {
        panel->raise();
        m_main->BtnBuscarForm2->raise();
    }
    panel->resize(panel->width(), m_main->Panel_Aplicaciones->height());
    // SeasonOpened reads this to decide whether the widening button shows. The option written at
    // the end of this method stores the same choice among the user's options.
    m_expanded = true;
    Redraw();
    MarkSelectedDay();
    Btn_PanelCalendarioMenos->show();
    Btn_PanelCalendarioMas->hide();
    PanelCalendarioResize();
    BtnContraer_Calendario->move(BtnContraer_Calendario->x(), panel->y() + panel->height() / 2 - BtnContraer_Calendario->height() / 2);
    SetUserOption(UserOptionLine::CalendarEnlarged, QStringLiteral("1"));
}

void SeasonCalendarDesk::Btn_PanelCalendarioMenosClick()
{
    QFrame *panel = m_main->PanelCalendario;
    // Works the normal rectangle out again from the neighbouring panels, with no size remembered.
    // With a gap of 6, applications 200 wide and a desk of 1200, the calendar starts at 212 and is
    // 982 wide; its height ends one gap above the notes, but is at least 100.
    const int gap = Program().PanelGap;
    const int left = 2 * gap + m_main->Panel_Aplicaciones->width();
    panel->setGeometry(left, panel->y(), m_main->PanelEscritorio->width() - left - gap,
                       qMax(100, m_main->Panel_Notas->y() - panel->y() - gap));
    m_main->BtnBuscarForm2->move(panel->x(), m_main->BtnBuscarForm2->y());
    m_expanded = false;
    m_main->Panel_Titulo_Temp->resize(panel->width(), m_main->Panel_Titulo_Temp->height());
    Redraw();
    MarkSelectedDay();
    Btn_PanelCalendarioMas->show();
    Btn_PanelCalendarioMenos->hide();
    BtnContraer_Calendario->hide();
    m_main->BtnExpandir_Calendario->show();
    PanelCalendarioResize();
    SetUserOption(UserOptionLine::CalendarEnlarged, QStringLiteral("0"));
}

void SeasonCalendarDesk::BtnExpandir_CalendarioClick()
{
    QFrame *panel = m_main->PanelCalendario;
    const int gap = Program().PanelGap;
    // Takes the full width first and then calls the method that takes the full height, so the
    // drawing done there already has the final width. That call also sets the height of the button
    // that narrows the calendar again, of which only the x is set here.
    panel->setGeometry(gap, panel->y(), m_main->PanelEscritorio->width() - 2 * gap, panel->height());
    m_main->BtnBuscarForm2->move(panel->x(), m_main->BtnBuscarForm2->y());
    m_main->Panel_Titulo_Temp->resize(panel->width(), m_main->Panel_Titulo_Temp->height());
    Btn_PanelCalendarioMasClick();
    m_main->BtnExpandir_Calendario->hide();
    BtnContraer_Calendario->move(1, BtnContraer_Calendario->y());
    BtnContraer_Calendario->show();
    BtnContraer_Calendario->raise();
    MarkSelectedDay();
}

void SeasonCalendarDesk::Panel_Titulo_TempDblClick()
{
    // The widening button is hidden while the calendar fills the desk, so its visibility tells
    // which way the double click should go.
    if (m_main->BtnExpandir_Calendario->isVisible())
        BtnExpandir_CalendarioClick();
    else
        Btn_PanelCalendarioMenosClick();
    m_main->Panel_InfoRapida_Competic->hide();
}

void SeasonCalendarDesk::PanelCalendarioResize()
{
    // Places what hangs on the panel's lower edge. It is called on each resize of the panel, and
    // again by the methods that enlarge and reduce it.
    QFrame *panel = m_main->PanelCalendario;
    BtnNomenclatura->adjustSize();
    BtnNomenclatura->move(3, panel->height() - BtnNomenclatura->height() - 2);
    const int gap = Program().PanelGap;
    for (QToolButton *b : {Btn_PanelCalendarioMas, Btn_PanelCalendarioMenos})
        b->setGeometry(panel->width() / 2 - 20, panel->height() - (gap - 1) - 2, 40, gap - 1);
    // An open reports panel takes the calendar's place and follows its left, top and width, but
    // reaches down to the end of the notes.
    if (m_main->Desk_Informes && m_main->Panel_Aplicaciones->property("Tag").toInt() == 3
        && m_main->PanelInformes->isVisible())
        m_main->PanelInformes->setGeometry(panel->x(), panel->y(), panel->width(),
                                           m_main->Panel_Notas->geometry().bottom() + 1 - panel->y());
}

// ---------------------------------------------------------------- rival search

void SeasonCalendarDesk::BtnBuscarForm2Click()
{
    // The same button opens and closes the search. Closing takes the step buttons and the quick
    // info away too, as both belong to the rival last found.
    if (FCB_BuscarRival->isVisible()) {
        FCB_BuscarRival->hide();
        PanelEquiposSearch->hide();
        m_main->Panel_InfoRapida_Competic->hide();
        return;
    }
    const QRect p = m_main->PanelCalendario->geometry();
    FCB_BuscarRival->move(p.x() + m_main->BtnBuscarForm2->width() + 4, p.y() + 2);
    FCB_BuscarRival->lineEdit()->setPlaceholderText(LangText[602]);
    FCB_BuscarRival->show();
    FCB_BuscarRival->raise();
    FCB_BuscarRival->setFocus();
    FCB_BuscarRival->lineEdit()->selectAll();
}

void SeasonCalendarDesk::FCB_BuscarRivalEnter()
{
    if (!Form_Datos)
        return;
    const QString typed = FCB_BuscarRival->currentText();
    // Refilling the list changes the text several times, and each change would start a search. The
    // typed text is saved above and put back at the end for the same reason.
    const QSignalBlocker block(FCB_BuscarRival);
    FCB_BuscarRival->clear();
    QStringList names = OpponentNames(Form_Datos->Memo_Temporal_Equipo, TForm_Datos::CurrentPlace(), true, false);
    const QString own = m_main->Label_EQUIPO1->text();
    // Leaves out the own team, empty names and the dividing row, none of which is a rival to look
    // for.
    names.removeIf([&](const QString &n) { return n.isEmpty() || n == own || n == u"------------------"; });
    FCB_BuscarRival->addItems(names);
    // Filling an empty list selects its first entry and puts that name in the field. The selection
    // is taken off before the typed text goes back.
    FCB_BuscarRival->setCurrentIndex(-1);
    FCB_BuscarRival->setEditText(typed);
    // The last search stays, selected: what is typed now replaces it.
    FCB_BuscarRival->lineEdit()->selectAll();
}

void SeasonCalendarDesk::FindRivalInCalendar()
{
    RedrawLockGuard lock(RedrawLockOwner(), 2, m_main);
    m_main->Panel_InfoRapida_Competic->hide();
    QComboBox *dates = Form_Datos ? Form_Datos->FCBFechasEquipo : nullptr;
    if (!dates)
        return;
    const QString needle = FCB_BuscarRival->currentText();
    // The dates found are kept in this combo box, and its current index is the place in the
    // search. Its signals are held back while it is refilled, so the buttons are not judged by a
    // half-made list.
    const QSignalBlocker block(dates);
    dates->clear();
    if (needle.isEmpty()) {
        PanelEquiposSearch->hide();
        return;
    }
    dates->addItems(RivalSearchDates(Form_Datos->Memo_Temporal_Equipo, needle));
    if (dates->count() == 0) {
        PanelEquiposSearch->hide();
        return;
    }
    PanelEquiposSearch->move(FCB_BuscarRival->x() + FCB_BuscarRival->width() + 4, FCB_BuscarRival->y());
    // With a single date there is nothing to step to, so the buttons appear from two dates on. The
    // first date is selected and shown at once, through a step of 0.
    PanelEquiposSearch->setVisible(dates->count() >= 2);
    PanelEquiposSearch->raise();
    dates->setCurrentIndex(0);
    StepRivalDate(0);
}

void SeasonCalendarDesk::UpdateRivalSearchButtons()
{
    if (!PanelEquiposSearch->isVisible() || !Form_Datos)
        return;
    const QComboBox *dates = Form_Datos->FCBFechasEquipo;
    const int n = dates->count(), i = dates->currentIndex();
    // With three dates, the first one allows only the next button, the second allows both and the
    // last only the previous one.
    BtnBuscarE_Ant->setEnabled(n >= 2 && i > 0);
    BtnBuscarE_Sig->setEnabled(n >= 2 && i < n - 1);
}

void SeasonCalendarDesk::StepRivalDate(int step)
{
    if (!Form_Datos)
        return;
    RedrawLockGuard lock(RedrawLockOwner(), step > 0 ? 6 : step < 0 ? 7 : 2, m_main);
    QComboBox *dates = Form_Datos->FCBFechasEquipo;
    const int i = qBound(0, dates->currentIndex() + step, dates->count() - 1);
    if (dates->count() == 0)
        return;
    {
        // The signals are blocked because the call just below updates the buttons anyway. The new
        // index is held within the list, so stepping on from the last date stays there.
        const QSignalBlocker block(dates);
        dates->setCurrentIndex(i);
    }
    UpdateRivalSearchButtons();
    // The list writes its dates year first, unlike the title, which takes the form FormatDate
    // gives. The text is therefore parsed and written anew, not copied across.
    SetSelectedDate(QDate::fromString(dates->currentText(), QStringLiteral("yyyy/MM/dd")));
    MarkSelectedDay();
    ShowQuickInfoAboveStrip(2);
}

// ---------------------------------------------------------------- crests, web and reports

void SeasonCalendarDesk::TeamCrestMouseDown(bool home)
{
    if (!Form_Datos)
        return;
    QLabel *crest = home ? Imge_EscudoEA : Imge_EscudoEB;
    const QString team = (home ? Panel_InfoRap_Local : Panel_InfoRap_Visit)->text();
    // No team name means no owner for a picture, so the click does nothing.
    if (team.trimmed().isEmpty())
        return;
    QDir::setCurrent(ProgramFolder());
    // The own team's crest lies in the team-season's folder and any other
    // team is a rival, taken the one way every window takes one (asked
    // before a new one is made, a kept one in whatever letters).
    const CrestOwner owner = TakeCrestOwner(TForm_Datos::CurrentPlace(), team, QStringLiteral("ESCU7711"));
    if (owner.folder.isEmpty())
        return;
    FileDialog *dialog = OpenPictureDialogSuj();
    dialog->FileName.clear();
    // The crest's hint holds the path of its file. When that file exists the dialog opens beside
    // it, otherwise in the owner's folder, which is made first so that there is something to open.
    const QString current = crest->toolTip();
    if (!current.isEmpty() && QFileInfo(current).isFile()) {
        dialog->InitialDir = QFileInfo(current).absolutePath();
    } else {
        MakeFolderPath(owner.folder);
        dialog->InitialDir = owner.folder;
    }
    if (!dialog->Execute(m_main))
        return;
    const QString copy = TakePictureInto(dialog->FileName, owner.folder, crest, QStringLiteral("ESCU7711"));
    // An empty path means that no copy was taken. The crest's hint and the stored crest then keep
    // what they had.
    if (copy.isEmpty())
        return;
    crest->setToolTip(copy);
    KeepTeamCrest(owner, copy, QStringLiteral("ESCU7711"));
}

void SeasonCalendarDesk::ImageEscudoEquipoClick()
{
    const QString address = URL_Club->text().trimmed();
    // Without an address the click opens the page where one can be entered; with one it opens that
    // address outside the program.
    if (address.isEmpty()) {
        OpenWebAddressPage();
        return;
    }
    OpenAndTell(TypedWebAddressUrl(address));
}

void SeasonCalendarDesk::OpenWebAddressPage()
{
    OpenTeamsDialog(4);
}

bool SeasonCalendarDesk::ReportFoldersOffered() const
{
    // A day that cannot be read counts as 1 September 1900. That is never today, so such a text
    // does not refuse the report buttons; today's date and the lack of an open team-season do.
    const QDate day = DateOr(m_main->Panel_Titulo_Temp->toolTip(), QDate(1900, 9, 1));
    return day != QDate::currentDate() && !Program().TeamSeasonName.isEmpty();
}

bool SeasonCalendarDesk::PostMatchReportOffered() const
{
    // Asks the quick-info panel's own fields, so it is about the fixture shown there. It needs
    // both team names, a day other than today and the logo's hint, which is empty for a
    // competition missing from the table.
    const QDate day = DateOr(Label_Fecha_Competic->text(), QDate(1900, 9, 1));
    return !Panel_InfoRap_Local->text().isEmpty() && !Panel_InfoRap_Visit->text().isEmpty()
           && !Image_InfoRap_Logo->toolTip().isEmpty() && day != QDate::currentDate();
}

void SeasonCalendarDesk::ReportFolderClick(int kind)
{
    if (!ReportFoldersOffered())
        return;
    QDir::setCurrent(ProgramFolder());
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    // Kind 1 gives the folder Report_DataBase/Report_1 inside the team-season's own, and kind 2
    // the one ending in 2. Without a valid team-season there is no folder to build on, so nothing
    // is made.
    if (place.IsValid())
        MakeFolderPath(place.Folder() + QStringLiteral("Report_DataBase/Report_") + QString::number(kind));
}

void SeasonCalendarDesk::Btn_Informe3Click()
{
    if (!PostMatchReportOffered())
        return;
    {
        RedrawLockGuard lock(RedrawLockOwner(), 51, m_main);
        BusyCursor busy;
        // Set before the set-up opens, so the mode is already there when it starts.
        Program().ConfigMode = 13;
        m_main->Panel_InfoRapida_Competic->hide();
        busy.Restore();
        try {
            OpenNewReportSetup(3, 0);
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Exception: INFT4903 ") + QString::fromLocal8Bit(e.what()));
        }
        TrimWorkingSet();
        // Lets the events that piled up during the set-up run while the redraw lock is still held;
        // the lock ends with this block.
        QCoreApplication::processEvents();
    }
}

// ---------------------------------------------------------------- events

void SeasonCalendarDesk::ShowHoverGlyph(QToolButton *button, bool hot)
{
    QPixmap picture;
    if (button == BtnMasMes || button == BtnMenosMes) {
        // The reports window's pictures, without making the window for them.
        if (Form_Informe1)
            picture = ReportButtonGlyph(button == BtnMasMes ? (hot ? 64 : 65) : (hot ? 62 : 63));
    } else {
        picture = Pictures().ImageList_Btn16.Get(button == Btn_PanelCalendarioMas ? (hot ? 29 : 28) : (hot ? 27 : 26));
    }
    // Without the list (no reports window) the button keeps its arrow.
    if (picture.isNull())
        return;
    // A tool button with an arrow type draws the arrow and not its icon, so it has to be switched
    // off for the picture to show.
    button->setArrowType(Qt::NoArrow);
    button->setIcon(picture);
}

bool SeasonCalendarDesk::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Paint && (watched == Image_Calendario_Temp || watched == Image_Calendario_Result)) {
        if (m_pictures.calendar.isEmpty())
            return true; // not drawn yet: the panel's white shows
        // Painting on a widget is allowed here because the filter runs inside that widget's paint
        // event. Returning true afterwards keeps the label's own painting from following.
        QPainter p(static_cast<QWidget *>(watched));
        if (watched == Image_Calendario_Temp)
            PaintCalendar(p);
        else
            PaintStrip(p);
        return true;
    }
    if (type == QEvent::Paint && watched == m_main->PanelEscritorio && !m_trimmedAfterFirstPaint) {
        // The start and sign-in leave freed heap behind that nothing asks
        // for again; once the desk is on screen it goes back, from the event
        // loop after this paint.
        m_trimmedAfterFirstPaint = true;
        QTimer::singleShot(0, this, [] { TrimWorkingSet(); });
    }
    if (!m_ready)
        return false;
    if (type == QEvent::KeyPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        // Keys count only for the main window itself, with no dialog or menu open. Otherwise an
        // arrow key pressed in another window would move the selected day behind it.
        if (w->window() == m_main && QApplication::activeModalWidget() == nullptr
            && QApplication::activePopupWidget() == nullptr) {
            auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && (watched == FCB_BuscarRival || watched == m_searchEdit)) {
                if (!FCB_BuscarRival->currentText().isEmpty())
                    FindRivalInCalendar();
                return true;
            }
            // A key the calendar takes goes no further; one it leaves reaches
            // the filter again on its way up and is left again.
            if (FormKeyDown(key->key()))
                return true;
        }
        return false;
    }
    if (watched == m_searchEdit && type == QEvent::FocusIn)
        FCB_BuscarRivalEnter();
    if ((type == QEvent::Enter || type == QEvent::Leave)
        && (watched == BtnMasMes || watched == BtnMenosMes || watched == Btn_PanelCalendarioMas
            || watched == Btn_PanelCalendarioMenos)) {
        ShowHoverGlyph(static_cast<QToolButton *>(watched), type == QEvent::Enter);
        return false;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
        || type == QEvent::MouseButtonDblClick || type == QEvent::Enter) {
        const QMouseEvent *mouse = MouseEventOf(event); // read only under a mouse type: an Enter is none
        // A double click's second press reaches a widget as the double click
        // alone: it goes down like the first, so that a double click on a day
        // marks it and then opens it from the frame that now lies over it.
        const bool down = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        if (watched == Image_Calendario_Temp) {
            if (down)
                CalendarMouseDown(mouse->position().toPoint(), mouse->buttons(), mouse->modifiers());
            else if (type == QEvent::MouseButtonRelease)
                CalendarMouseUp();
            else if (type == QEvent::MouseMove) {
                // The legend lasts while the pointer stays on it or its button. A move over the
                // calendar, the strip, the panel or the desk takes it down.
                Panel_Nomenclatura->hide();
                if (m_quickTag == 1) {
                    m_quickTag = 0;
                    m_main->Panel_InfoRapida_Competic->hide();
                }
            }
        } else if (watched == Image_Calendario_Result) {
            if (down)
                StripMouseDown(mouse->position().toPoint(), mouse->buttons(), mouse->modifiers());
            else if (type == QEvent::MouseButtonRelease)
                CalendarMouseUp();
            else if (type == QEvent::MouseMove)
                Panel_Nomenclatura->hide();
        } else if (watched == Celda_Selected) {
            if (down) {
                Celda_SelectedMouseDown(mouse->position().toPoint(), mouse->button(), mouse->modifiers());
                // Taken here: this filter also sees the press as the
                // application's, and a second look would open the day's
                // page again as soon as the first one closed.
                return true;
            }
            if (type == QEvent::MouseButtonRelease)
                CalendarMouseUp();
        } else if (watched == Competi_Selected) {
            // The red mark covers part of the strip and receives the presses made there. A right
            // press on it opens the quick info for the day already selected, just above the strip.
            if (down && mouse->buttons() == Qt::RightButton) {
                QWidget *desk = m_main->PanelEscritorio;
                const QPoint at = Competi_Selected->mapTo(desk, QPoint(0, 0));
                PlaceQuickInfo(1, at.x(), Image_Calendario_Result->mapTo(desk, QPoint(0, 0)).y()
                                                - m_main->Panel_InfoRapida_Competic->height() + 1,
                               -1);
            } else if (type == QEvent::MouseButtonRelease) {
                CalendarMouseUp();
            }
        } else if (watched == m_main->PanelEscritorio) {
            if (type == QEvent::MouseButtonRelease)
                CalendarMouseUp();
            else if (type == QEvent::MouseMove)
                Panel_Nomenclatura->hide();
        } else if (watched == m_main->PanelCalendario && type == QEvent::MouseMove) {
            Panel_Nomenclatura->hide();
        } else if (watched == m_main->Panel_Titulo_Temp && type == QEvent::MouseButtonDblClick) {
            Panel_Titulo_TempDblClick();
            return true; // once: a second look would undo it
        } else if (watched == BtnNomenclatura) {
            if (type == QEvent::Enter) {
                // Shown before anything is drawn, because both the legend and the calendar's width
                // depend on whether this panel is visible.
                Panel_Nomenclatura->show();
                m_main->Panel_InfoRapida_Competic->hide();
                DrawCalendarLegend(); // its width first: the calendar gives it up
                Redraw();
                MarkSelectedDay();
                BtnNomenclatura->setToolTip(QString());
            } else if (type == QEvent::MouseButtonRelease) {
                // Hidden before the drawing, so that the calendar takes its full width back. The
                // marks follow, as the cells have changed size.
                Panel_Nomenclatura->hide();
                Redraw();
                MarkSelectedDay();
                BtnNomenclatura->setToolTip(LangText[2044]);
            }
        } else if (watched == Image_Nomenclatura && type == QEvent::MouseButtonRelease) {
            Panel_Nomenclatura->hide();
            Redraw();
            MarkSelectedDay();
            BtnNomenclatura->setToolTip(LangText[2044]);
        } else if (watched == ImageEscudoEquipo && type == QEvent::MouseButtonRelease
                   && mouse->button() == Qt::LeftButton) {
            ImageEscudoEquipoClick();
            return true; // once: the address or its page opens a single time
        } else if ((watched == Imge_EscudoEA || watched == Imge_EscudoEB) && type == QEvent::MouseButtonPress) {
            // Tells the sides apart by the crest pressed. The press is taken here, so one click
            // opens the picture dialog once.
            TeamCrestMouseDown(watched == Imge_EscudoEA);
            return true;
        }
    }
    // The buttons on the panel's lower edge follow each change of its size. The pictures do not:
    // they keep their size until the next drawing.
    if (watched == m_main->PanelCalendario && type == QEvent::Resize)
        PanelCalendarioResize();
    return false;
}
