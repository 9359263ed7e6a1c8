// The new-report wizard: the kind and addressee pages, the details page
// (rival tree, crests, the game plan's date, teams and competition, the
// report's name and folder, the matches) and the finish.
#include "setup/UnitConfig.h"
#include "setup/UnitConfigParts.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "formats/DataFiles.h"
#include "formats/Formats.h"
#include "platform/ClickLabel.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/RedrawLock.h"
#include "platform/SafeNames.h"
#include "setup/AnalysisHandover.h"
#include "setup/SetupRules.h"
#include "reports/ReportFiles.h"
#include "reports/ReportsDesk.h"
#include "reports/UnitInformes.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "teams/RivalTeams.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "widgets/Glyphs.h"
#include "widgets/PictureControls.h"
#include "widgets/TextFilters.h"

#include <QCalendarWidget>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QComboBox>
#include <QLabel>

#include <exception>
#include <optional>
#include <utility>

using namespace ConfigParts;

namespace {
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kGreyText(0x80, 0x80, 0x80); // 8421504
// The dividing line of the team lists. Btn_Select_Partido_ITClick looks for this exact text before
// it removes the entry, while TakeChooserText recognises a dividing line by its first four dashes.
const QString kSeparator = QStringLiteral("------------------");
constexpr int kCrestSize = 64;
constexpr int kLogoSize = 48;
constexpr int kCaptionHeight = 20;
// The details page is laid out downwards in fixed steps. The match caption runs from 10 to 30 and
// its button from 30 to 66. The file caption runs from 232 to 252 and the name panel from 252 to
// 288. The crests, the team names and the addressee line have to fit between 66 and 232, or from
// 30 down in a game plan, which shows no match button.
constexpr int kMatchTop = 10;         // the match caption bar
constexpr int kMatchButtonHeight = 36;
constexpr int kFileCaptionTop = 232;  // the file-name panel's caption bar
constexpr int kFileWidth = 300;
constexpr int kFileHeight = 36;
constexpr int kLabelHeight = 24;

// Empty without a main window. The addressee tree and the match list compare team names with this
// text to tell the own team from its rivals.
QString OwnTeamName()
{
    return MainWindow() ? MainWindow()->Label_EQUIPO1->text() : QString();
}

// The team-season's reports folder of a subtype, with "/".
QString ReportsFolderOf(int subtype)
{
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    if (!place.IsValid())
        return QString();
    // Nothing is put between the two parts, so the place's folder has to end in "/" itself.
    // Subtype 2 gives "Report_DataBase/Report_2/" below it. An invalid place gives an empty text,
    // which the caller tests before making the folder.
    return place.Folder() + QStringLiteral("Report_DataBase/Report_") + QString::number(subtype) + QLatin1Char('/');
}

// The template list last filled by ListTemplates. An empty list means there is no template page to
// stop at, both going forward and when Back leaves the details page.
QStringList TemplateLines()
{
    return MainWindow() && MainWindow()->Desk_Informes ? MainWindow()->Desk_Informes->Memo_Files_Playlist : QStringList();
}

// Labels draw their text with WindowText and buttons with ButtonText. Setting both lets one helper
// serve the addressee line and the finish button.
void SetTextColour(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

// The rule names the class and the object, as in "QToolButton#Btn_Informe_Equipo2{...}", so the
// border does not spread to child widgets. The widget must already have its object name. Its whole
// style sheet is replaced, so anything else set there before is lost.
void SetBorder(QWidget *w, const QColor &c)
{
    w->setStyleSheet(QStringLiteral("%1#%2{border:1px solid %3; background:white;}")
                         .arg(QLatin1String(w->metaObject()->className()), w->objectName(), c.name()));
    // Keeps the colour as a value that can be read back without parsing the style sheet.
    w->setProperty("BorderColor", c);
}

// Copies the picture the teams dialog holds for teams without a crest. Without that dialog the
// label keeps whatever it showed before.
void ShowDefaultCrest(QLabel *crest)
{
    if (Form_Datos)
        crest->setPixmap(Form_Datos->ImageEscudo_X_Defecto->pixmap());
}
} // namespace

// ---------------------------------------------------------------- building

void TFormConfig::BuildReportWizardPages()
{
    // Run this once, after the panels and the buttons it merely connects (the match button and the
    // wizard's own) have been made. A second run would connect their signals twice, and one click
    // would then act twice.
    QWidget *launcher = Panel_NuevoInformeTecnico;
    const int centre = launcher->width() / 2;
    const auto bigButton = [](QWidget *parent, const char *name, const QString &text, const QString &hint,
                              const QString &glyph) {
        auto *b = MakeNamed<QToolButton>(parent, name);
        b->setText(text);
        b->setToolTip(hint);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIcon(Glyph(glyph, QSize(48, 48), QColor(0x5A, 0x5A, 0x5A)));
        b->setIconSize(QSize(48, 48));
        b->setAutoRaise(false);
        return b;
    };
    // Kind page: the launcher itself.
    Btn_TipoPLAYLIST = bigButton(launcher, "Btn_TipoPLAYLIST", LangText[4300],
                                 LangText[8407],
                                 QStringLiteral("media-playback-start"));
    Btn_TipoMULTIMEDIA = bigButton(launcher, "Btn_TipoMULTIMEDIA", LangText[8406],
                                   LangText[8408],
                                   QStringLiteral("view-presentation"));
    // The two buttons stand 16 pixels apart around the centre. In a launcher 800 wide they start
    // at 192 and 408. The centre is taken at building time, so the launcher needs its width by
    // then.
    Btn_TipoPLAYLIST->setGeometry(centre - 8 - 200, 110, 200, 140);
    Btn_TipoMULTIMEDIA->setGeometry(centre + 8, 110, 200, 140);
    connect(Btn_TipoPLAYLIST, &QToolButton::clicked, this, &TFormConfig::Btn_TipoPLAYLISTClick);
    connect(Btn_TipoMULTIMEDIA, &QToolButton::clicked, this, &TFormConfig::Btn_TipoMULTIMEDIAClick);

    // Addressee page.
    QWidget *page2 = Panel02_NuevoInformeTecnico;
    Btn_Informe_Equipo2 = bigButton(page2, "Btn_Informe_Equipo2", LangText[9616],
                                    LangText[8409], QStringLiteral("go-home"));
    Btn_Informe_Rival2 = bigButton(page2, "Btn_Informe_Rival2", LangText[9614],
                                   LangText[8410], QStringLiteral("system-users"));
    Btn_Informe_PlanJuego2 = bigButton(page2, "Btn_Informe_PlanJuego2", LangText[9615],
                                       LangText[8411],
                                       QStringLiteral("view-calendar-month"));
    Btn_Informe_Jugador2 = bigButton(page2, "Btn_Informe_Jugador2", LangText[9032],
                                     LangText[8412], QStringLiteral("user-online"));
    // Just the size and the height are settled here. ShowAddresseePage sets the horizontal places
    // each time, because they depend on the report's kind, and reads the common height back from
    // the rival button.
    for (QToolButton *b : {Btn_Informe_Equipo2, Btn_Informe_Rival2, Btn_Informe_PlanJuego2, Btn_Informe_Jugador2}) {
        b->resize(150, 120);
        b->move(b->x(), 170);
    }
    SetBorder(Btn_Informe_Equipo2, QColor(0xAA, 0xAA, 0xAA));
    Panel_EscudoEPropio = MakeFlatPanel(page2, "Panel_EscudoEPropio");
    Panel_EscudoEPropio->resize(kCrestSize + 8, kCrestSize + 8);
    Image_EscudoEPropio = MakeNamed<ClickLabel>(Panel_EscudoEPropio, "Image_EscudoEPropio");
    Image_EscudoEPropio->setGeometry(4, 4, kCrestSize, kCrestSize);
    Image_EscudoEPropio->setScaledContents(true);
    Image_EscudoEPropio->setCursor(Qt::PointingHandCursor);
    connect(Btn_Informe_Rival2, &QToolButton::clicked, this, &TFormConfig::Btn_Informe_Rival2Click);
    connect(Btn_Informe_Equipo2, &QToolButton::clicked, this, &TFormConfig::Btn_Informe_Equipo2Click);
    // The crest above the own team's button is a second way to press it, so both lead to the same
    // method.
    connect(Image_EscudoEPropio, &ClickLabel::clicked, this, &TFormConfig::Btn_Informe_Equipo2Click);
    connect(Btn_Informe_PlanJuego2, &QToolButton::clicked, this, &TFormConfig::Btn_Informe_PlanJuego2Click);
    connect(Btn_Informe_Jugador2, &QToolButton::clicked, this, &TFormConfig::Btn_Informe_Jugador2Click);
    // The own team's button takes a black border under the pointer.
    OnEventDo(Btn_Informe_Equipo2, QEvent::Enter, [this] { SetBorder(Btn_Informe_Equipo2, Qt::black); });
    OnEventDo(Btn_Informe_Equipo2, QEvent::Leave,
              [this] { SetBorder(Btn_Informe_Equipo2, QColor(0xAA, 0xAA, 0xAA)); });

    // Details page.
    QWidget *page4 = Panel04_NuevoInformeTecnico;
    Panel_Destinatario_IT = MakeFlatPanel(page4, "Panel_Destinatario_IT");
    MiniPanel2_Destinatario_IT = MakeCaption(Panel_Destinatario_IT, "MiniPanel2_Destinatario_IT",
                                             LangText[8413]);
    Btn_MasEquipo = MakeNamed<QToolButton>(Panel_Destinatario_IT, "Btn_MasEquipo");
    Btn_MasEquipo->setToolTip(LangText[8414]);
    Btn_MasEquipo->setIcon(Glyph(QStringLiteral("list-add"), QSize(16, 16), Qt::white));
    Btn_MasEquipo->setAutoRaise(true);
    // Pressed, it takes the focus first: a name being typed is given before
    // another new rival is made.
    Btn_MasEquipo->setFocusPolicy(Qt::ClickFocus);
    TreeView_Destinatario_IT = MakeNamed<QTreeWidget>(Panel_Destinatario_IT, "TreeView_Destinatario_IT");
    TreeView_Destinatario_IT->setHeaderHidden(true);
    TreeView_Destinatario_IT->setRootIsDecorated(false);
    // No click or key opens an editor in the tree. Editing starts from the code's own editItem
    // calls, which are made for the new rival waiting for its name.
    TreeView_Destinatario_IT->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A new rival's name: a folder, and a field of ";"-separated records.
    FilterTyping(TreeView_Destinatario_IT, Separators(QStringLiteral(";")));
    // This also fires when the code itself changes the selection. Methods that refill or extend
    // the tree raise AddresseeTreeUpdating to keep the handler quiet meanwhile.
    connect(TreeView_Destinatario_IT, &QTreeWidget::currentItemChanged, this,
            [this] { TreeView_Destinatario_ITChange(); });
    // The typed name arrives through this signal, but so does each change the code makes to an
    // entry's text, data or flags. TreeView_Destinatario_ITEdited has to tell them apart.
    connect(TreeView_Destinatario_IT, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *node) { TreeView_Destinatario_ITEdited(node, node->text(0)); });
    connect(Btn_MasEquipo, &QToolButton::clicked, this, &TFormConfig::Btn_MasEquipoClick);
    // The "+" button lies over the right end of the caption, so it is raised after being placed.
    // For a panel 300 wide it covers 280 to 300. The tree stays one pixel inside the left, right
    // and bottom edges.
    OnEventDo(Panel_Destinatario_IT, QEvent::Resize, [this] {
        const int w = Panel_Destinatario_IT->width();
        MiniPanel2_Destinatario_IT->setGeometry(0, 0, w, kCaptionHeight);
        Btn_MasEquipo->setGeometry(w - kCaptionHeight, 0, kCaptionHeight, kCaptionHeight);
        Btn_MasEquipo->raise();
        TreeView_Destinatario_IT->setGeometry(1, kCaptionHeight, w - 2, Panel_Destinatario_IT->height() - kCaptionHeight - 1);
    });

    // Pictures of whatever size are scaled to the label's square. The competition logo is made
    // with the same helper and then cut down to its own smaller size.
    const auto crest = [page4](const char *name) {
        auto *l = MakeNamed<ClickLabel>(page4, name);
        l->resize(kCrestSize, kCrestSize);
        l->setScaledContents(true);
        l->setCursor(Qt::PointingHandCursor);
        return l;
    };
    Image_Icono1_NuevoIT = crest("Image_Icono1_NuevoIT");
    Image_Icono2_NuevoIT = crest("Image_Icono2_NuevoIT");
    connect(Image_Icono1_NuevoIT, &ClickLabel::clicked, this, &TFormConfig::Image_Icono1_NuevoITMouseDown);
    connect(Image_Icono2_NuevoIT, &ClickLabel::clicked, this, &TFormConfig::Image_Icono2_NuevoITMouseDown);
    const auto label = [page4](const char *name, const QString &text) {
        auto *l = MakeNamed<ClickLabel>(page4, name);
        l->setText(text);
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 2);
        l->setFont(f);
        return l;
    };
    Label_Destinatario_IT = label("Label_Destinatario_IT", QStringLiteral("..."));
    // These two texts double as the mark for "no team chosen". The crest click, the team chooser
    // and the finish compare the labels with them, so they must be set from the same language
    // entries everywhere.
    Label_Local_PJ = label("Label_Local_PJ", LangText[2530]);
    Label_Visit_PJ = label("Label_Visit_PJ", LangText[2531]);
    for (ClickLabel *l : {Label_Local_PJ, Label_Visit_PJ})
        l->setCursor(Qt::PointingHandCursor);
    connect(Label_Destinatario_IT, &ClickLabel::clicked, this, &TFormConfig::Label_Destinatario_ITClick);
    connect(Label_Local_PJ, &ClickLabel::clicked, this, &TFormConfig::Label_Local_PJClick);
    connect(Label_Visit_PJ, &ClickLabel::clicked, this, &TFormConfig::Label_Visit_PJClick);
    Image_LogoCompetic = crest("Image_LogoCompetic");
    Image_LogoCompetic->resize(kLogoSize, kLogoSize);
    connect(Image_LogoCompetic, &ClickLabel::clicked, this, &TFormConfig::Image_LogoCompeticMouseDown);

    // One box serves three targets, told apart by its tag: 1 for the home team, 2 for the away
    // team, 3 for the competition, and 0 when nothing is being chosen. It stays hidden until one
    // of them opens it over the page.
    FCB_ELocalVisit = MakeNamed<QComboBox>(page4, "FCB_ELocalVisit");
    FCB_ELocalVisit->setEditable(true);
    // A typed name is taken as it stands and is not added to the list when Enter is pressed.
    FCB_ELocalVisit->setInsertPolicy(QComboBox::NoInsert);
    FCB_ELocalVisit->completer()->setCompletionMode(QCompleter::PopupCompletion);
    FilterTyping(FCB_ELocalVisit, IsTeamNameCharacter, 25);
    FCB_ELocalVisit->hide();
    // Activated comes from the user's pick and not from index changes made by code, so filling the
    // list does not choose a team.
    connect(FCB_ELocalVisit, &QComboBox::activated, this, [this] { FCB_ELocalVisitChange(); });
    OnFocusExit(FCB_ELocalVisit, [this](QWidget *) { FCB_ELocalVisitExit(); });
    OnEvent(FCB_ELocalVisit, QEvent::KeyPress, [this](QEvent *e) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Enter takes the text just as leaving the box does, and returning true keeps the key from
        // going any further.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            FCB_ELocalVisitExit();
            return true;
        }
        if (k->key() == Qt::Key_Delete)
            return true;
        // Nothing is typed over part of the text.
        QLineEdit *line = FCB_ELocalVisit->lineEdit();
        // Keys that carry text are held back while just a part is selected. With "Rea" selected in
        // "Real" a letter does nothing, while with all of "Real" selected it replaces the name.
        // Arrow keys carry no text and pass.
        return !k->text().isEmpty() && line->hasSelectedText() && line->selectedText() != line->text();
    });
    // On release the text already shows the key's effect, so an emptied box can be recognised.
    OnEventDo(FCB_ELocalVisit, QEvent::KeyRelease, [this] { FCB_ELocalVisitKeyUp(); });

    Panel2_FileNameIT = MakeCaption(page4, "Panel2_FileNameIT", LangText[2102]);
    Panel2_FileNameIT->setAlignment(Qt::AlignCenter);
    Panel_FileNameIT = MakeNamed<ClickLabel>(page4, "Panel_FileNameIT");
    Panel_FileNameIT->setAlignment(Qt::AlignCenter);
    // The rule is tied to the panel's object name because the name field is its child and has a
    // red border of its own.
    Panel_FileNameIT->setStyleSheet(QStringLiteral("QLabel#Panel_FileNameIT{background:white; border:1px solid #c8c8c8;}"));
    connect(Panel_FileNameIT, &ClickLabel::clicked, this, &TFormConfig::Panel_FileNameITClick);
    // The field lies on top of the panel. Field shown means the name is still being typed. Field
    // hidden means the name is settled and the panel shows it. The finish relies on this
    // difference.
    Edit_Name_Informe = MakeNamed<QLineEdit>(Panel_FileNameIT, "Edit_Name_Informe");
    Edit_Name_Informe->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid red;}"));
    Edit_Name_Informe->setAlignment(Qt::AlignCenter);
    FilterTyping(Edit_Name_Informe, IsReportNameCharacter, 25);
    connect(Edit_Name_Informe, &QLineEdit::returnPressed, this, &TFormConfig::Edit_Name_InformeEnter);
    OnEventDo(Edit_Name_Informe, QEvent::KeyRelease, [this] { Edit_Name_InformeKeyUp(); });
    // Besides the key release, this catches pasted text and changes made by code. Clearing the
    // field elsewhere therefore also switches the finish button off. After a key both handlers
    // run, and the second one finds nothing left to clean.
    connect(Edit_Name_Informe, &QLineEdit::textChanged, this, [this] { Edit_Name_InformeKeyUp(); });

    MiniPanel2_Partido_IT = MakeCaption(page4, "MiniPanel2_Partido_IT", LangText[9787]);
    connect(Btn_Select_Partido_IT, &QPushButton::clicked, this, &TFormConfig::Btn_Select_Partido_ITClick);
    OnEventDo(page4, QEvent::Resize, [this] { Panel04_NuevoInformeTecnicoResize(); });
    OnEventDo(page4, QEvent::MouseButtonPress, [this] { Panel04_NuevoInformeTecnicoClick(); });

    // The wizard's buttons.
    connect(BitBtnAnteriorNuevoIT, &QPushButton::clicked, this, &TFormConfig::BitBtnAnteriorNuevoITClick);
    connect(BitBtnFinalizarNuevoIT, &QPushButton::clicked, this, &TFormConfig::BitBtnFinalizarNuevoITClick);
    OnEventDo(BitBtnFinalizarNuevoIT, QEvent::Enter, [this] { BitBtnFinalizarNuevoITMouseEnter(); });
    OnEventDo(BitBtnFinalizarNuevoIT, QEvent::Leave, [this] { SetButtonGlyph(BitBtnFinalizarNuevoIT, 0); });
    // The picture numbers at rest and under the pointer, with -1 for none. The Back button has no
    // pictures to swap but still closes the popups and takes the focus. Each handler copies its
    // entry, since the array is gone when the events come.
    const struct {
        QPushButton *button;
        int rest, hover;
    } hovers[] = {{BitBtnAnteriorNuevoIT, -1, -1}, {Btn_CancelarNuevoPlaylist, 2, 3}, {Btn_AyudaNuevoPlaylist, 4, 5}};
    for (const auto &h : hovers) {
        OnEventDo(h.button, QEvent::Enter, [this, h] {
            if (h.hover >= 0)
                SetButtonGlyph(h.button, h.hover);
            HideDetailsPopups();
            h.button->setFocus();
        });
        if (h.rest >= 0)
            OnEventDo(h.button, QEvent::Leave, [this, h] { SetButtonGlyph(h.button, h.rest); });
    }
}

// The calendar and the chooser float over the details page and do not close by themselves when
// another control is used. A click on the bare page, the finish and the hovered buttons come
// through here.
void TFormConfig::HideDetailsPopups()
{
    Panel_CalendarFecha->hide();
    CloseInPlaceEditor(FCB_ELocalVisit);
}

// ---------------------------------------------------------------- kind

void TFormConfig::Btn_TipoPLAYLISTClick()
{
    ChooseReportKind(1, 109);
}

void TFormConfig::Btn_TipoMULTIMEDIAClick()
{
    ChooseReportKind(2, 48);
}

// Kind 1 and kind 2 have their own titles, and any other kind takes the general one that Back also
// restores on the kind page. An addressee follows after a colon, and an empty one leaves the bare
// title.
void TFormConfig::SetReportTitle(const QString &addressee)
{
    QString title = ReportKind == 1   ? LangText[9808]
                    : ReportKind == 2 ? LangText[9809]
                                      : LangText[9807];
    if (!addressee.isEmpty())
        title += QStringLiteral(": ") + addressee;
    SetHeader(title);
}

// Kind 1 is the playlist and kind 2 the multimedia report. A subtype already set when this is
// called skips the addressee page and runs that addressee's handler at once; subtype 0 asks for
// it. The redraw lock is held until the method returns, whichever way it goes.
void TFormConfig::ChooseReportKind(int kind, int lockOwner)
{
    BusyCursor busy;
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), lockOwner, this);
    // This has to come before the addressee handlers below, which read the kind for the template
    // list and for the title.
    ReportKind = kind;
    // A new report starts from the opener's presets (all empty from the desk).
    if (Form_Informe1 && Mode() == 13) {
        // The first preset lands in ReportDate, but for a rival's report Btn_Informe_Rival2Click
        // reads that field as the name of the rival to select. The own team's report overwrites it
        // with the own team's name.
        const auto &p = Form_Informe1->NewReportPresets;
        Form_Informe1->ReportDate = p[0];
        Form_Informe1->ReportHomeTeam = p[1];
        Form_Informe1->ReportAwayTeam = p[2];
        Form_Informe1->ReportCompetition = p[3];
    }
    const int preset = ReportSubtype;
    // A playlist report is not made for a game plan or a player, nor a multimedia report for a
    // player. Such a preset leaves the kind page as it is. Subtype 3 with kind 1 goes on.
    if (preset != 0) {
        if ((kind == 1 && (preset == 2 || preset == 4)) || (kind == 2 && preset == 4))
            return;
        if (preset == 1)
            Btn_Informe_Rival2Click();
        else if (preset == 2)
            Btn_Informe_PlanJuego2Click();
        else if (preset == 3)
            Btn_Informe_Equipo2Click();
        BitBtnAnteriorNuevoIT->show();
        BitBtnFinalizarNuevoIT->show();
        // Set after the handler, because listing templates may have put the tag at 2. The
        // addressee page was skipped here, so Back has to lead straight to the kind page.
        SetTag(BitBtnAnteriorNuevoIT, 1);
        return;
    }
    SetReportTitle(QString());
    BitBtnAnteriorNuevoIT->show();
    BitBtnFinalizarNuevoIT->show();
    SetTag(BitBtnAnteriorNuevoIT, 1);
    ShowAddresseePage();
}

// Places the addressee buttons for the current kind and brings the page to the front. Call it
// after ReportKind is set.
void TFormConfig::ShowAddresseePage()
{
    QWidget *page = Panel02_NuevoInformeTecnico;
    const int centre = page->width() / 2;
    const int w = Btn_Informe_Rival2->width();
    // The own crest of the desk, when the desk shows one.
    QLabel *deskCrest = MainWindow() && MainWindow()->Desk_Calendario ? MainWindow()->Desk_Calendario->ImageEscudoEquipo : nullptr;
    // Asks whether the crest itself is shown on the desk, which holds even while the main window
    // is not on screen. A hidden or missing crest gives a null picture, and the frame above the
    // button is then hidden.
    const QPixmap own = deskCrest && deskCrest->isVisibleTo(MainWindowWidget()) ? deskCrest->pixmap() : QPixmap();
    Panel_EscudoEPropio->setVisible(!own.isNull());
    Image_EscudoEPropio->setPixmap(own);
    Image_EscudoEPropio->setToolTip(Btn_Informe_Equipo2->toolTip());
    // A playlist has no game plan, so three buttons are centred on the rival's. With the centre at
    // 400 and buttons 150 wide they start at 163, 325 and 487. Otherwise four share the row,
    // starting at 88, 246, 404 and 562.
    if (ReportKind == 1) {
        Btn_Informe_Rival2->move(centre - w / 2, Btn_Informe_Rival2->y());
        Btn_Informe_Equipo2->move(Btn_Informe_Rival2->x() - 12 - w, Btn_Informe_Rival2->y());
        Btn_Informe_Jugador2->move(Btn_Informe_Rival2->x() + w + 12, Btn_Informe_Rival2->y());
        Btn_Informe_PlanJuego2->hide();
    } else {
        Btn_Informe_Rival2->move(centre - 4 - w, Btn_Informe_Rival2->y());
        Btn_Informe_Equipo2->move(Btn_Informe_Rival2->x() - 8 - w, Btn_Informe_Rival2->y());
        Btn_Informe_PlanJuego2->move(centre + 4, Btn_Informe_Rival2->y());
        Btn_Informe_Jugador2->move(Btn_Informe_PlanJuego2->x() + w + 8, Btn_Informe_Rival2->y());
        Btn_Informe_PlanJuego2->show();
    }
    // This needs the own team's button in its final place. The frame is centred over it and ends
    // 10 pixels above: for a button at height 170 and a frame of 72 it starts at 88.
    Panel_EscudoEPropio->move(Btn_Informe_Equipo2->x() + (w - Panel_EscudoEPropio->width()) / 2,
                              Btn_Informe_Equipo2->y() - Panel_EscudoEPropio->height() - 10);
    Panel03_NuevoInformeTecnico->hide();
    Panel04_NuevoInformeTecnico->hide();
    page->show();
    page->raise();
}

// ---------------------------------------------------------------- addressee

void TFormConfig::ListTemplates(int kind, int subtype)
{
    // A card chosen from an earlier list must not reach the finish, which would fill the new
    // report from it.
    ChosenTemplateCard = nullptr;
    if (Form_Lumo)
        Form_Lumo->ListReportTemplates(kind, subtype);
    if (!TemplateLines().isEmpty()) {
        // The template page opens just when there is something to choose. With an empty list
        // neither the page nor the Back tag is changed here.
        Panel04_NuevoInformeTecnico->hide();
        Panel03_NuevoInformeTecnico->show();
        Panel03_NuevoInformeTecnico->raise();
        SetTag(BitBtnAnteriorNuevoIT, 2);
    }
}

void TFormConfig::Btn_Informe_Rival2Click()
{
    BusyCursor busy;
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 15, this);
    // Set before the layout call below, which shows and places the controls by this number.
    ReportSubtype = 1;
    ListTemplates(ReportKind, 1);
    SetReportTitle(LangText[9614]);
    Panel04_NuevoInformeTecnicoResize();
    if (!Form_Datos)
        return;
    const TextTable &teams = Form_Datos->HG_Equipos;
    const QString own = OwnTeamName();
    // Clearing and filling would otherwise run the selection handler on a half-built tree and
    // change the label, the crest and the teams table's current row.
    AddresseeTreeUpdating = 1;
    TreeView_Destinatario_IT->clear();
    QTreeWidgetItem *preset = nullptr;
    // For a rival's report this field carries a team name, not a date: the rival to select at the
    // start, or nothing.
    const QString presetName = Form_Informe1 ? Form_Informe1->ReportDate : QString();
    for (int row = 1; row < teams.RowCount(); ++row) {
        const QString name = teams.Cell(TableStore::TeamName, row);
        // The first row with neither a reference nor a name ends the teams, and later rows are not
        // read. The own team is passed over, as it cannot be its own rival.
        if (teams.Cell(TableStore::TeamRef, row).isEmpty() && name.isEmpty())
            break;
        if (name == own)
            continue;
        // The entry keeps its table row, so sorting the tree afterwards does not break the link.
        // Where two teams share the preset name, the first one read is selected.
        QTreeWidgetItem *node = AddAddresseeNode(name, row);
        if (!presetName.isEmpty() && name == presetName && !preset)
            preset = node;
    }
    // In the order of the teams dialog's rival list: by name.
    TreeView_Destinatario_IT->sortItems(0, Qt::AscendingOrder);
    AddresseeTreeUpdating = 0;
    if (preset) {
        // The updating flag is down again, so a change of selection also runs the usual handler.
        // The lines below set the same things directly and do not depend on that signal.
        TreeView_Destinatario_IT->setCurrentItem(preset);
        Label_Destinatario_IT->setText(preset->text(0));
        Form_Datos->HG_Equipos.SetCurrentRow(preset->data(0, ItemDataRole).toInt());
        Form_Datos->ShowTeamCrest(preset->text(0), Image_Icono1_NuevoIT);
        // A name already settled in the panel is kept. The field opens for a new one just when the
        // panel is empty.
        if (Panel_FileNameIT->text().isEmpty()) {
            Edit_Name_Informe->clear();
            Edit_Name_Informe->show();
        }
    }
}

// The row is the team's place in the teams table, or -1 for a rival that has no row yet. The tree
// owns the entry. It starts out not editable, so the changes made here are ignored by the handler
// for typed names.
QTreeWidgetItem *TFormConfig::AddAddresseeNode(const QString &name, int row)
{
    auto *node = new QTreeWidgetItem(TreeView_Destinatario_IT, {name});
    node->setData(0, ItemDataRole, row);
    node->setData(0, ItemImageRole, 51);
    node->setData(0, ItemSelectedImageRole, 52);
    node->setIcon(0, Pictures().ImageList_Color_Competic.Get(51));
    return node;
}

void TFormConfig::Btn_Informe_Equipo2Click()
{
    BusyCursor busy;
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 16, this);
    ReportSubtype = 3;
    if (Form_Informe1) {
        // ReportDate holds the addressee's name here, as it does for a rival. The other three are
        // emptied so that no teams or competition of an earlier choice stay with a report on the
        // own team.
        Form_Informe1->ReportDate = OwnTeamName();
        Form_Informe1->ReportHomeTeam.clear();
        Form_Informe1->ReportAwayTeam.clear();
        Form_Informe1->ReportCompetition.clear();
    }
    ListTemplates(ReportKind, 3);
    SetReportTitle(LangText[9616]);
    Panel04_NuevoInformeTecnicoResize();
    Edit_Name_Informe->clear();
    Edit_Name_Informe->show();
}

void TFormConfig::Btn_Informe_PlanJuego2Click()
{
    BusyCursor busy;
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 15, this);
    // A game plan is a multimedia report whatever was chosen before, so the kind is set again
    // before the templates are listed and the title is made.
    ReportKind = 2;
    ReportSubtype = 2;
    ListTemplates(2, 2);
    SetReportTitle(LangText[9615]);
    Panel04_NuevoInformeTecnicoResize();
}

void TFormConfig::Btn_Informe_Jugador2Click()
{
    ReportSubtype = 4;
}

// ---------------------------------------------------------------- details layout

void TFormConfig::Panel04_NuevoInformeTecnicoResize()
{
    QWidget *page = Panel04_NuevoInformeTecnico;
    const int W = page->width();
    // The chooser was placed over a label by that label's old geometry and would be left standing
    // in the wrong place.
    CloseInPlaceEditor(FCB_ELocalVisit);
    if (ReportSubtype < 1 || ReportSubtype > 3)
        return;
    // Subtype 1 shows the rival tree and the match button. Subtype 2 shows two teams, a logo and a
    // date instead of the match button. Subtype 3 shows the match button and one crest. Subtype 0
    // has left the method already, as nothing is chosen yet.
    const bool rival = ReportSubtype == 1, plan = ReportSubtype == 2;
    Panel_Destinatario_IT->setVisible(rival);
    Image_Icono2_NuevoIT->setVisible(plan);
    Label_Local_PJ->setVisible(plan);
    Label_Visit_PJ->setVisible(plan);
    Image_LogoCompetic->setVisible(plan);
    MiniPanel2_Partido_IT->setVisible(!plan);
    Btn_Select_Partido_IT->setVisible(!plan);
    Image_Icono1_NuevoIT->show();
    // The part of the page right of the addressee panel (all of it without).
    const int restLeft = rival ? W / 3 : 0;
    const int restWidth = W - restLeft;
    const int restCentre = restLeft + restWidth / 2;
    if (rival)
        Panel_Destinatario_IT->setGeometry(0, 0, W / 3, page->height());
    MiniPanel2_Partido_IT->setGeometry(restLeft, kMatchTop, restWidth, kCaptionHeight);
    Btn_Select_Partido_IT->setGeometry(restLeft, kMatchTop + kCaptionHeight, restWidth, kMatchButtonHeight);
    Panel2_FileNameIT->setGeometry(restCentre - kFileWidth / 2, kFileCaptionTop, kFileWidth, kCaptionHeight);
    Panel_FileNameIT->setGeometry(Panel2_FileNameIT->x(), kFileCaptionTop + kCaptionHeight, kFileWidth, kFileHeight);
    Edit_Name_Informe->setGeometry(4, 4, kFileWidth - 8, kFileHeight - 8);
    const int buttonTop = Btn_Select_Partido_IT->y();
    if (plan) {
        // On a page 1000 wide the crests are centred at 290 and 710. The team names, 333 wide, run
        // from 124 to 457 and from 544 to 877. That leaves the middle free for the logo at 476 to
        // 524.
        Image_Icono1_NuevoIT->move(W / 5 + W / 10 - 10 - kCrestSize / 2, buttonTop + 15);
        Image_Icono2_NuevoIT->move(3 * W / 5 + W / 10 + 10 - kCrestSize / 2, buttonTop + 15);
        const int teamTop = Image_Icono1_NuevoIT->y() + kCrestSize + 4;
        for (auto [team, crest] : {std::pair{Label_Local_PJ, Image_Icono1_NuevoIT}, std::pair{Label_Visit_PJ, Image_Icono2_NuevoIT}})
            team->setGeometry(crest->x() + kCrestSize / 2 - W / 6, teamTop, W / 3, kLabelHeight);
        // In a game plan this line holds the match's date and can be clicked to open the calendar.
        // The logo is placed from its top, so the line has to be placed first.
        Label_Destinatario_IT->setGeometry(10, kFileCaptionTop - 24 - kLabelHeight, W - 20, kLabelHeight);
        SetTextColour(Label_Destinatario_IT, kGreyText);
        Image_LogoCompetic->move(W / 2 - kLogoSize / 2, Label_Destinatario_IT->y() - 10 - kLogoSize);
    } else {
        Image_Icono1_NuevoIT->move(restCentre - kCrestSize / 2,
                                   Btn_Select_Partido_IT->y() + kMatchButtonHeight + 15);
        Label_Destinatario_IT->setGeometry(restLeft + 10, kFileCaptionTop - 30 - kLabelHeight, restWidth - 20,
                                           kLabelHeight);
        SetTextColour(Label_Destinatario_IT, Qt::black);
    }
}

void TFormConfig::Panel04_NuevoInformeTecnicoClick()
{
    HideDetailsPopups();
}

// ---------------------------------------------------------------- rival tree

void TFormConfig::TreeView_Destinatario_ITChange()
{
    // The methods that fill the tree set the label and the crest themselves once they are done.
    if (AddresseeTreeUpdating == 1 || !Form_Datos)
        return;
    QTreeWidgetItem *node = TreeView_Destinatario_IT->currentItem();
    if (!node)
        return;
    Label_Destinatario_IT->setText(node->text(0));
    // A new rival not named yet has no row: nothing of the table's to show.
    if (const int row = node->data(0, ItemDataRole).toInt(); row >= kFirstRivalRow) {
        // The teams table's current row follows the tree's selection, so code that works on the
        // current team finds the chosen rival.
        Form_Datos->HG_Equipos.SetCurrentRow(row);
        Form_Datos->ShowTeamCrest(node->text(0), Image_Icono1_NuevoIT);
    } else {
        ShowDefaultCrest(Image_Icono1_NuevoIT);
    }
    if (Panel_FileNameIT->text().isEmpty()) {
        Edit_Name_Informe->clear();
        Edit_Name_Informe->show();
        // The panel's hint is where the report's folder is kept until the finish. With the name
        // open again, a folder found earlier no longer counts.
        Panel_FileNameIT->setToolTip(QString());
    }
    // The button's text is empty until matches are chosen, and the red border points that out.
    SetBorder(Btn_Select_Partido_IT, Btn_Select_Partido_IT->text().isEmpty() ? QColor(Qt::red) : kSilver);
}

namespace {
// The addressee "+" added that has no name yet (one at most).
QTreeWidgetItem *UnnamedAddressee(QTreeWidget *tree)
{
    // The waiting entry is known by its negative row and not by its text, so a real rival named
    // with the placeholder's words is not taken for it.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (QTreeWidgetItem *node = tree->topLevelItem(i); node->data(0, ItemDataRole).toInt() < 0)
            return node;
    return nullptr;
}
} // namespace

void TFormConfig::Btn_MasEquipoClick()
{
    if (!Form_Datos)
        return;
    ShowDefaultCrest(Image_Icono1_NuevoIT);
    Image_Icono1_NuevoIT->setToolTip(LangText[9786]);
    // The new rival is filed in the teams table only once it is named (one
    // left unnamed leaves nothing for a later save to write); the one still
    // waiting for its name is the new rival.
    if (QTreeWidgetItem *waiting = UnnamedAddressee(TreeView_Destinatario_IT)) {
        TreeView_Destinatario_IT->setCurrentItem(waiting);
        TreeView_Destinatario_IT->setFocus();
        TreeView_Destinatario_IT->editItem(waiting, 0);
        return;
    }
    Label_Destinatario_IT->setText(QStringLiteral("..."));
    // The row -1 marks the entry as not filed yet, and UnnamedAddressee finds it by that.
    EditNewRivalNode(-1);
}

// Adds the placeholder entry, selects it and opens its editor. With the updating flag up the
// selection handler stays out, so the label is set here by hand. The editable flag given here is
// one of the marks by which the typed name is later accepted.
void TFormConfig::EditNewRivalNode(int row)
{
    AddresseeTreeUpdating = 1;
    QTreeWidgetItem *node = AddAddresseeNode(LangText[302], row);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    TreeView_Destinatario_IT->setCurrentItem(node);
    AddresseeTreeUpdating = 0;
    TreeView_Destinatario_IT->setFocus();
    Label_Destinatario_IT->setText(LangText[302]);
    TreeView_Destinatario_IT->editItem(node, 0);
}

void TFormConfig::TreeView_Destinatario_ITEdited(QTreeWidgetItem *node, const QString &name)
{
    // Only the unnamed new rival is named here, whatever flag the list has
    // up: a name given as "+" is pressed again is filed as one given with
    // Enter. The list's own changes (the placeholder, a named entry's flags)
    // say nothing new.
    if (!node || !(node->flags() & Qt::ItemIsEditable) || node->data(0, ItemDataRole).toInt() >= 0 || !Form_Datos
        || name == LangText[302])
        return;
    const int row = NameNewRival(TForm_Datos::CurrentPlace(), Form_Datos->HG_Equipos, -1, name, QStringLiteral("IMGI3001"));
    // The flag is later put back to what it was and not to 0, because a name can arrive while
    // another method already has it up.
    const quint8 updating = std::exchange(AddresseeTreeUpdating, quint8(1));
    if (row < 0) {
        // Refused (said): the entry is the unnamed new rival again.
        node->setText(0, LangText[302]);
        AddresseeTreeUpdating = updating;
        if (node == TreeView_Destinatario_IT->currentItem()) {
            Label_Destinatario_IT->setText(LangText[302]);
            // Open again once the refused name's editor has closed.
            QTimer::singleShot(0, this, [this] {
                // The waiting entry is looked up again and not remembered, since the tree may have
                // been refilled or the selection moved before this runs.
                QTreeWidgetItem *waiting = UnnamedAddressee(TreeView_Destinatario_IT);
                if (!waiting || waiting != TreeView_Destinatario_IT->currentItem())
                    return;
                TreeView_Destinatario_IT->setFocus();
                TreeView_Destinatario_IT->editItem(waiting, 0);
            });
        }
        return;
    }
    // The name is read back from the table, so the tree and the label show what was filed even
    // where it differs from what was typed.
    const QString named = Form_Datos->HG_Equipos.Cell(TableStore::TeamName, row);
    // The row goes in first. Each change below sends the edited signal again, and an entry that
    // already has a row is ignored there. With the text set first, the same rival would be filed a
    // second time.
    node->setData(0, ItemDataRole, row);
    node->setText(0, named);
    node->setFlags(node->flags() & ~Qt::ItemIsEditable);
    TreeView_Destinatario_IT->sortItems(0, Qt::AscendingOrder);
    AddresseeTreeUpdating = updating;
    // If the user has gone to another rival meanwhile, the label and the table's current row stay
    // with that one.
    if (node == TreeView_Destinatario_IT->currentItem()) {
        Form_Datos->HG_Equipos.SetCurrentRow(row);
        Label_Destinatario_IT->setText(named);
    }
}

// ---------------------------------------------------------------- crests

void TFormConfig::Image_Icono1_NuevoITMouseDown()
{
    ChooseReportCrest(1);
}

void TFormConfig::Image_Icono2_NuevoITMouseDown()
{
    ChooseReportCrest(2);
}

// Finds out which team the clicked crest belongs to, then that team's folder, and only then asks
// for a picture. Number 1 is the left or single crest and 2 the right one, which exists in a game
// plan alone. The second crest of another subtype does nothing.
void TFormConfig::ChooseReportCrest(int which)
{
    Panel_CalendarFecha->hide();
    if (!MainWindow() || !Form_Datos)
        return;
    QString team;
    if (ReportSubtype == 1 && which == 1) {
        QTreeWidgetItem *node = TreeView_Destinatario_IT->currentItem();
        if (!node)
            return;
        // The new rival not named yet is no team (not even one kept under
        // the placeholder's words): its name is asked for first.
        if (node == UnnamedAddressee(TreeView_Destinatario_IT)) {
            TreeView_Destinatario_IT->setFocus();
            TreeView_Destinatario_IT->editItem(node, 0);
            return;
        }
        team = node->text(0);
    } else if (ReportSubtype == 2) {
        ClickLabel *label = which == 1 ? Label_Local_PJ : Label_Visit_PJ;
        // A side without a team has no folder for a picture, so the click asks for the team first.
        if (label->text() == LangText[which == 1 ? 2530 : 2531] || label->text().isEmpty()) {
            OpenTeamChooser(which);
            return;
        }
        team = label->text();
    } else if (ReportSubtype == 3 && which == 1) {
        team = Label_Destinatario_IT->text();
    } else {
        return;
    }
    const QString code = which == 1 ? QStringLiteral("IMGI3002") : QStringLiteral("IMGI2033");
    // The own team's crest is the team-season's own; any other team is a
    // rival, taken the one way every window takes a typed opponent.
    const CrestOwner owner = TakeCrestOwner(TForm_Datos::CurrentPlace(), team, code);
    if (owner.folder.isEmpty())
        return;
    FileDialog *dialog = OpenPictureDialogSuj();
    // The dialog object is fetched and not made here, so a file name from an earlier use could
    // still be in it.
    dialog->FileName.clear();
    dialog->InitialDir = owner.folder;
    if (!dialog->Execute(this))
        return;
    QLabel *crest = which == 1 ? Image_Icono1_NuevoIT : Image_Icono2_NuevoIT;
    const QString copy = TakePictureInto(dialog->FileName, owner.folder, crest, code);
    // With no picture taken, the hint and the team's stored crest stay as they were. They change
    // together, once the new file's path is known.
    if (copy.isEmpty())
        return;
    crest->setToolTip(copy);
    KeepTeamCrest(owner, copy, code);
}

// ---------------------------------------------------------------- game plan

void TFormConfig::Label_Destinatario_ITClick()
{
    // In the other subtypes this label is the addressee's name, not a date.
    if (ReportSubtype != 2)
        return;
    CloseInPlaceEditor(FCB_ELocalVisit);
    if (Panel_CalendarFecha->isVisible()) {
        Panel_CalendarFecha->hide();
        return;
    }
    const QRect label(Label_Destinatario_IT->mapTo(this, QPoint(0, 0)), Label_Destinatario_IT->size());
    // The calendar is placed in the window's coordinates, so the label's place is converted first.
    // Their lower edges meet: a label from 200 to 224 and a calendar 200 high put its top at 24. A
    // taller calendar is kept from starting above the window.
    Panel_CalendarFecha->move((width() - Panel_CalendarFecha->width()) / 2,
                             qMax(0, label.bottom() + 1 - Panel_CalendarFecha->height()));
    const QDate typed = ParseDate(Label_Destinatario_IT->text());
    // Text that is no date, such as the "...", opens the calendar on today, and so does a date up
    // to 15 January 1900. The page is set along with the selection so that the month shown is the
    // right one.
    const QDate shown = typed.isValid() && typed > QDate(1900, 1, 15) ? typed : QDate::currentDate();
    CalendarFecha_Lumo->setSelectedDate(shown);
    CalendarFecha_Lumo->setCurrentPage(shown.year(), shown.month());
    Panel_CalendarFecha->show();
    Panel_CalendarFecha->raise();
}

void TFormConfig::TakeGamePlanDate(const QDate &day)
{
    const QString text = FormatDate(day);
    Label_Destinatario_IT->setText(text);
    if (MainWindow() && MainWindow()->Desk_Calendario)
        MainWindow()->Desk_Calendario->ShowCalendarEntry(8, text);
    else
        ShowGamePlanFixture(false, QString(), QString(), QString());
    Panel_CalendarFecha->hide();
}

// Fills the game plan from the chosen day's fixture, or clears it when there is none. The
// competition's name is kept in the logo's hint, which FinishGamePlan reads later, so logo and
// hint have to change together.
void TFormConfig::ShowGamePlanFixture(bool found, const QString &competition, const QString &home,
                                      const QString &away)
{
    if (!Form_Datos)
        return;
    if (found) {
        Form_Datos->ShowCompetitionLogo(competition, Image_LogoCompetic);
        Image_LogoCompetic->setToolTip(competition);
        SetPlanTeam(1, home);
        SetPlanTeam(2, away);
    } else {
        Image_LogoCompetic->setPixmap(Form_Datos->ImageCompetic_X_Defecto->pixmap());
        Image_LogoCompetic->setToolTip(QString());
        SetPlanTeam(1, QString());
        SetPlanTeam(2, QString());
    }
}

// Keeps the team's label, its crest and the report window's field in step; team changes should go
// through here. With an empty team the label shows its default words while the field gets an empty
// text, so those words are not stored as a team.
void TFormConfig::SetPlanTeam(int side, const QString &team)
{
    ClickLabel *label = side == 1 ? Label_Local_PJ : Label_Visit_PJ;
    ClickLabel *crest = side == 1 ? Image_Icono1_NuevoIT : Image_Icono2_NuevoIT;
    if (team.isEmpty()) {
        label->setText(LangText[side == 1 ? 2530 : 2531]);
        ShowDefaultCrest(crest);
    } else {
        label->setText(team);
        if (Form_Datos)
            Form_Datos->ShowTeamCrest(team, crest);
    }
    if (Form_Informe1)
        (side == 1 ? Form_Informe1->ReportHomeTeam : Form_Informe1->ReportAwayTeam) = team;
}

void TFormConfig::Label_Local_PJClick()
{
    OpenTeamChooser(1);
}

void TFormConfig::Label_Visit_PJClick()
{
    OpenTeamChooser(2);
}

void TFormConfig::OpenTeamChooser(int side)
{
    ClickLabel *label = side == 1 ? Label_Local_PJ : Label_Visit_PJ;
    // The tag tells the box's handlers which side they are choosing for. Signals are blocked while
    // the list is filled so that no entry counts as picked.
    SetTag(FCB_ELocalVisit, side);
    const QSignalBlocker quiet(FCB_ELocalVisit);
    FillRivalLists(false, true, true, nullptr, FCB_ELocalVisit, nullptr);
    const QString text = label->text();
    // Index -1 empties the edit text as well, so the label's text has to be put in afterwards. A
    // side without a team starts with an empty box, not with the default words.
    FCB_ELocalVisit->setCurrentIndex(-1);
    FCB_ELocalVisit->setEditText(text == LangText[2530] || text == LangText[2531] ? QString() : text);
    // Box and label share the same parent, so the label's place can be used unconverted. The box
    // covers the label it changes.
    FCB_ELocalVisit->setGeometry(label->x(), label->y() - 2, label->width(), FCB_ELocalVisit->sizeHint().height());
    FCB_ELocalVisit->show();
    FCB_ELocalVisit->raise();
    FCB_ELocalVisit->setFocus();
    Panel_CalendarFecha->hide();
}

void TFormConfig::Image_LogoCompeticMouseDown()
{
    Panel_CalendarFecha->hide();
    SetTag(FCB_ELocalVisit, 3);
    const QSignalBlocker quiet(FCB_ELocalVisit);
    FillCompetitionList(nullptr, FCB_ELocalVisit);
    FCB_ELocalVisit->setCurrentIndex(-1);
    // The hint is the competition's name as it stands, and an empty one opens an empty box.
    FCB_ELocalVisit->setEditText(Image_LogoCompetic->toolTip());
    FCB_ELocalVisit->setGeometry(Panel04_NuevoInformeTecnico->width() / 2 - 60, Label_Local_PJ->y() - 2, 120,
                                 FCB_ELocalVisit->sizeHint().height());
    FCB_ELocalVisit->show();
    FCB_ELocalVisit->raise();
    FCB_ELocalVisit->setFocus();
}

void TFormConfig::FCB_ELocalVisitKeyUp()
{
    if (!FCB_ELocalVisit->currentText().isEmpty())
        return;
    // An emptied chooser puts its target back to the default.
    switch (TagOf(FCB_ELocalVisit)) {
    case 1:
    case 2:
        SetPlanTeam(TagOf(FCB_ELocalVisit), QString());
        break;
    case 3:
        if (Form_Datos)
            Image_LogoCompetic->setPixmap(Form_Datos->ImageCompetic_X_Defecto->pixmap());
        Image_LogoCompetic->setToolTip(QString());
        break;
    default:
        break;
    }
}

// Takes the box's text for the target named by its tag. Blank text changes nothing and leaves the
// box open, so a caller that is done with it must close it. The flag lookUp is set for an entry
// picked from the list and makes a competition's logo load as well.
void TFormConfig::TakeChooserText(bool lookUp)
{
    BusyCursor busy;
    // A dividing line is no name, so the first entry of the list is taken in its place.
    if (FCB_ELocalVisit->currentText().startsWith(QLatin1String("----")) && FCB_ELocalVisit->count() > 0)
        FCB_ELocalVisit->setCurrentIndex(0);
    const QString text = FCB_ELocalVisit->currentText().trimmed();
    if (text.isEmpty())
        return;
    const int tag = TagOf(FCB_ELocalVisit);
    if (tag == 1 || tag == 2) {
        SetPlanTeam(tag, text);
    } else if (tag == 3) {
        Image_LogoCompetic->setToolTip(text);
        if (lookUp && Form_Datos) {
            // The competition is looked up by name and its logo's path read from the same row.
            // With no such row, no path or no such file, the picture shown before stays.
            const int row = Form_Datos->HG_Competiciones.FindRow(1, text);
            const QString logo = row >= 0 ? Form_Datos->HG_Competiciones.Cell(3, row) : QString();
            if (!logo.isEmpty() && QFileInfo::exists(logo))
                LoadImageFile(logo, Image_LogoCompetic);
        }
        if (Form_Informe1)
            Form_Informe1->ReportCompetition = text;
    }
    CloseInPlaceEditor(FCB_ELocalVisit);
}

void TFormConfig::FCB_ELocalVisitChange()
{
    if (FCB_ELocalVisit->currentIndex() < 0 || TagOf(FCB_ELocalVisit) == 0)
        return;
    TakeChooserText(true);
}

void TFormConfig::FCB_ELocalVisitExit()
{
    // Tag 0 means the choice has been dealt with, so a late loss of focus does not apply the text
    // again.
    if (TagOf(FCB_ELocalVisit) == 0)
        return;
    TakeChooserText(false);
    // Closes the box also when its text was blank, where TakeChooserText returned before closing
    // it. The tag is cleared last, since the text needs it to find its target.
    CloseInPlaceEditor(FCB_ELocalVisit);
    SetTag(FCB_ELocalVisit, 0);
}

// ---------------------------------------------------------------- matches

void TFormConfig::Btn_Select_Partido_ITClick()
{
    Program().ConfigMode = 5;
    ShowConfigMode(5);
    const QString own = OwnTeamName();
    {
        const QSignalBlocker quiet(FCB_EquipoAnalisis);
        if (ReportSubtype == 1) {
            // The dividing line goes before the own team, because removing entry 0 first would
            // move it up to 0. A list of own team, line, A, B becomes A, B. Both are removed only
            // where they are found in their expected places.
            if (FCB_EquipoAnalisis->count() > 1 && FCB_EquipoAnalisis->itemText(1) == kSeparator)
                FCB_EquipoAnalisis->removeItem(1);
            if (FCB_EquipoAnalisis->count() > 0 && FCB_EquipoAnalisis->itemText(0) == own)
                FCB_EquipoAnalisis->removeItem(0);
            const QString rival =
                TreeView_Destinatario_IT->currentItem() ? TreeView_Destinatario_IT->currentItem()->text(0) : QString();
            // A rival missing from the list is added, so the selection below finds it. Without a
            // rival the index is -1 and no matches are listed.
            if (!rival.isEmpty() && FCB_EquipoAnalisis->findText(rival) < 0)
                FCB_EquipoAnalisis->addItem(rival);
            FCB_EquipoAnalisis->setCurrentIndex(rival.isEmpty() ? -1 : FCB_EquipoAnalisis->findText(rival));
        } else {
            FCB_EquipoAnalisis->clear();
            FCB_EquipoAnalisis->addItem(own);
            FCB_EquipoAnalisis->setCurrentIndex(0);
        }
    }
    // Matches found or chosen for an earlier addressee are dropped. The change handler is called
    // directly afterwards, because the team was set with signals blocked.
    TreeView_BuscarEquipo->clear();
    TreeView_ListadoP->clear();
    if (FCB_EquipoAnalisis->currentIndex() >= 0)
        FCB_EquipoAnalisisChange();
    UpdateMatchListButtons();
}

// ---------------------------------------------------------------- name and folder

void TFormConfig::Edit_Name_InformeKeyUp()
{
    const QString cleaned = CleanReportName(Edit_Name_Informe->text());
    // Setting the text sends the change signal and runs this method again. The comparison ends
    // that as soon as cleaning changes nothing.
    if (cleaned != Edit_Name_Informe->text())
        Edit_Name_Informe->setText(cleaned);
    // A name that cannot name a folder never finishes.
    const bool ready = !cleaned.isEmpty() && IsValidPathName(cleaned);
    BitBtnFinalizarNuevoIT->setEnabled(ready);
    SetTextColour(BitBtnFinalizarNuevoIT, ready ? kNavy : kSilver);
    BitBtnFinalizarNuevoIT->setToolTip(ready ? LangText[8415] : QString());
}

void TFormConfig::Edit_Name_InformeEnter()
{
    // Enter does not pass through the button, so its disabled state is tested here. The name is
    // settled first, as the pointer's arrival would do, and then the finish runs.
    if (Edit_Name_Informe->text().isEmpty() || !BitBtnFinalizarNuevoIT->isEnabled())
        return;
    BitBtnFinalizarNuevoITMouseEnter();
    BitBtnFinalizarNuevoITClick();
}

void TFormConfig::Panel_FileNameITClick()
{
    // A field already open keeps what is being typed. Otherwise the settled name is opened for
    // changing, and the finish then looks for a folder anew.
    if (!Edit_Name_Informe->isHidden())
        return;
    Edit_Name_Informe->setText(Panel_FileNameIT->text());
    Edit_Name_Informe->show();
    Edit_Name_Informe->setFocus();
    Edit_Name_Informe->selectAll();
}

// Turns the typed name into a settled one with a folder, ready for the click. It does not create
// the report, but it may create the subtype's root folder.
void TFormConfig::BitBtnFinalizarNuevoITMouseEnter()
{
    const QString name = Edit_Name_Informe->text();
    if (name.isEmpty() || !IsValidPathName(name)) {
        SetTextColour(BitBtnFinalizarNuevoIT, kGreyText);
        return;
    }
    HideDetailsPopups();
    SetTextColour(BitBtnFinalizarNuevoIT, kNavy);
    SetButtonGlyph(BitBtnFinalizarNuevoIT, 1);
    BitBtnFinalizarNuevoIT->setFocus();
    // Relative paths used below start from the program's folder, whatever the working directory
    // had become.
    QDir::setCurrent(ProgramFolder());
    if (ReportSubtype == 2) {
        if (Label_Local_PJ->text().isEmpty())
            Label_Local_PJ->setText(LangText[2530]);
        if (Label_Visit_PJ->text().isEmpty())
            Label_Visit_PJ->setText(LangText[2531]);
        // A game plan needs both teams. The first side still showing its default words is named in
        // a message and its chooser opened, home before away. The empty hint leaves the report
        // without a folder, so it cannot be finished yet.
        const struct {
            ClickLabel *label;
            int text;
            int message;
        } sides[] = {{Label_Local_PJ, 2530, 8416}, {Label_Visit_PJ, 2531, 8417}};
        for (int i = 0; i < 2; ++i) {
            if (sides[i].label->text() != LangText[sides[i].text])
                continue;
            ShowMessage(MsgIcon::Information, LangText[sides[i].message], LangText[1004]);
            OpenTeamChooser(i + 1);
            Panel_FileNameIT->setToolTip(QString());
            Edit_Name_Informe->show();
            return;
        }
    }
    // Stays empty when the subtype has no reports folder or no free folder was found. The empty
    // hint then holds the finish back and the name field stays open.
    QString folder;
    if (ReportSubtype >= 1 && ReportSubtype <= 3) {
        const QString root = ReportsFolderOf(ReportSubtype);
        if (!root.isEmpty())
            MakeFolderPath(root);
        if (const auto free = FreeReportFolder(root, name)) {
            folder = free->folder;
            // Shows the name that came back with the free folder, which need not be the one typed.
            Panel_FileNameIT->setText(free->name);
        }
    }
    Panel_FileNameIT->setToolTip(folder);
    if (!folder.isEmpty())
        Edit_Name_Informe->hide();
}

// ---------------------------------------------------------------- finish

void TFormConfig::BitBtnFinalizarNuevoITClick()
{
    // The pointer coming over the button takes the typed name and finds its
    // folder; a click that came without it (the button pressed from the
    // keyboard, or the pointer's arrival still on its way from the window
    // system after a box closed) does that itself first, rather than doing
    // nothing.
    if (!Edit_Name_Informe->isHidden() || Panel_FileNameIT->toolTip().isEmpty())
        BitBtnFinalizarNuevoITMouseEnter();
    const QString folder = Panel_FileNameIT->toolTip();
    // Still no name or folder after that attempt: the user is sent back to the name field and
    // nothing has been made.
    if (Edit_Name_Informe->text().isEmpty() || folder.isEmpty()) {
        Edit_Name_Informe->show();
        Edit_Name_Informe->setFocus();
        return;
    }
    BusyCursor busy;
    Program().ConfigMode = 10;
    ShowConfigMode(10);
    // Paints the busy page at once, before the redraw lock is taken.
    repaint();
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 19, this);
    try {
        NewReportRequest r;
        r.folder = folder;
        // Taken from the panel and not from the field, so that the name matches the folder found
        // for it.
        r.name = Panel_FileNameIT->text();
        r.kind = ReportKind;
        r.subtype = ReportSubtype;
        r.addressee = Label_Destinatario_IT->text();
        // The matches' values come from the first listed match itself: the
        // open matches may still be the analysis open before.
        const bool chosen = !Btn_Select_Partido_IT->text().isEmpty() && TreeView_ListadoP->topLevelItemCount() > 0;
        // The first match's record when the loader would refuse it: why, as
        // the user is told it.
        QString refusedRecord;
        // These keep their values from one report to the next, so they are emptied first. A report
        // without matches would otherwise carry the last one's teams and score.
        ReportMatchDate.clear();
        ReportMatchHome.clear();
        ReportMatchAway.clear();
        ReportMatchCompetition.clear();
        ReportMatchScore.clear();
        if (chosen && Form_Datos) {
            const TextTable &listed = Form_Datos->HyperGrid_ListaPartidosSelect;
            const QString ref = TreeView_ListadoP->topLevelItem(0)->data(0, ItemDataRole).toString();
            // The first match is found again by the reference stored on its entry. If the list no
            // longer has it, the values stay empty and the report is still made.
            const int row = listed.FindRow(0, ref);
            if (row >= 0) {
                ReportMatchDate = listed.Cell(4, row);
                ReportMatchHome = listed.Cell(1, row);
                ReportMatchAway = listed.Cell(2, row);
                ReportMatchCompetition = listed.Cell(5, row);
                ReportMatchScore = listed.Cell(3, row);
                // The score the analysis shows, its sheet's goals, rather
                // than the one the match was set up with (the record's name),
                // from a record read as the loader reads it.
                RecordToOpen read;
                ReportMatchScore = ReportScoreOf(listed.Cell(8, row), ReportMatchScore, &read);
                // A missing record file is passed over here. Other faults are logged at once,
                // while the message for the user waits until it is known whether the matches are
                // going to be loaded.
                if (!read.Ok() && read.fault.file != ReadFault::File::Missing) {
                    WriteLog(QStringLiteral("Exception: NINF1912 ") + read.log);
                    refusedRecord = RecordRefusedText(LangText[1053], NormalizeStoredPath(listed.Cell(8, row)), read);
                }
            }
        }
        r.matchCount = chosen ? TreeView_ListadoP->topLevelItemCount() : 0;
        // This has to run before the request is filled below, because it replaces the match values
        // with the plan's own date, teams and competition.
        if (ReportSubtype == 2)
            FinishGamePlan();
        r.matchDate = ReportMatchDateOf(ReportMatchDate);
        r.home = ReportMatchHome;
        r.away = ReportMatchAway;
        r.competition = ReportMatchCompetition;
        r.score = ReportMatchScore;
        const bool created =
            CreateReport ? CreateReport(r)
                         : (Form_Lumo && Form_Lumo->CreateTechnicalReport(r.folder, r.name, r.kind, r.subtype, r.addressee,
                                                                          r.matchDate, r.home, r.away, r.competition,
                                                                          r.score, r.matchCount));
        if (created && ChosenTemplateCard && Form_Informe1) {
            // The card's hint is the listed line: a time stamp and the path, or the
            // bare path when the file's dates could not be read.
            Form_Informe1->CreateReportFromTemplate(ReportPathOf(ChosenTemplateCard->toolTip()), folder);
            Form_Informe1->LoadOrCreateSlide(3, Form_Informe1->HG_Diapos.Cell(12, 0));
        }
        // A record that does not open is named once: by the load of the
        // chosen matches that follows a report made (it names each record
        // it cannot open), or here when no load follows.
        if (!refusedRecord.isEmpty() && !(created && chosen && MainWindow() && Form_Datos && Form_Lumo))
            ShowMessage(MsgIcon::Warning, refusedRecord, LangText[1119]);
        if (created && chosen) {
            // The chosen matches are opened just for a report that was made. After a failure the
            // analysis open before stays as it is.
            CommitOpenMatches();
            LoadSelectedAnalyses();
        }
    } catch (const std::exception &e) {
        // A failure is logged and goes no further, so the lock is still released and the window
        // still closes.
        WriteLog(QStringLiteral("Exception: NINF1910 ") + QString::fromLocal8Bit(e.what()));
    }
    // Released before the window closes and the report window comes forward, and not at the end of
    // the method.
    lock.reset();
    close();
    if (Form_Informe1.IsVisible())
        Form_Informe1->raise();
}

// Copies the plan from the screen to the report window and to the match values the request is
// built from, then enters the fixture in the season calendar when it is complete.
void TFormConfig::FinishGamePlan()
{
    const QString home = Label_Local_PJ->text(), away = Label_Visit_PJ->text();
    const QString competition = Image_LogoCompetic->toolTip();
    const QString date = Label_Destinatario_IT->text();
    if (Form_Informe1) {
        Form_Informe1->ReportHomeTeam = home;
        Form_Informe1->ReportAwayTeam = away;
        Form_Informe1->ReportCompetition = competition;
    }
    ReportMatchHome = home;
    ReportMatchAway = away;
    ReportMatchCompetition = competition;
    ReportMatchDate = date;
    // A coming match gets its fixture in the season calendar.
    const bool teamsChosen = home != LangText[2530] && away != LangText[2531];
    // The fixture is added last in this test, after the teams and the date have been found good,
    // because adding it changes the season's data. If nothing was added, there is nothing to save.
    if (!Form_Datos || !teamsChosen || !ParseDate(date).isValid()
        || !AddGamePlanFixture(Form_Datos->Memo_Temporal_Equipo, date, competition, home, away))
        return;
    QString error;
    // A failed save is logged and told to the user, but the report is still made, and the calendar
    // is redrawn with the data in memory.
    if (const WriteResult written = Form_Datos->SaveTeamSeasonFile(0, &error); !written) {
        WriteLog(QStringLiteral("Exception: NINF1911 ") + error);
        ShowMessage(MsgIcon::Warning,
                    LangText[1996] + QStringLiteral(" NINF1911\n")
                        + QDir::toNativeSeparators(TForm_Datos::CurrentPlace().FilePath()) + WriteFaultLine(written),
                    LangText[1006]);
    }
    if (MainWindow() && MainWindow()->Desk_Calendario)
        MainWindow()->Desk_Calendario->Redraw();
}

// ---------------------------------------------------------------- back

void TFormConfig::BitBtnAnteriorNuevoITClick()
{
    // The tag says which page Back is leaving: 1 for the addressee page, 2 for the templates, 3
    // for the details. Each case sets the tag of the page it returns to.
    switch (TagOf(BitBtnAnteriorNuevoIT)) {
    case 1:
        // Hiding the pages uncovers the kind page, which is the panel with the two kind buttons.
        // The casts give the list one common type, which the loop needs.
        for (QWidget *w : {static_cast<QWidget *>(Panel02_NuevoInformeTecnico),
                           static_cast<QWidget *>(Panel03_NuevoInformeTecnico),
                           static_cast<QWidget *>(Panel04_NuevoInformeTecnico),
                           static_cast<QWidget *>(BitBtnAnteriorNuevoIT), static_cast<QWidget *>(BitBtnFinalizarNuevoIT)})
            w->hide();
        SetHeader(LangText[9807]);
        // Without this, ChooseReportKind would take the last addressee for a preset and skip the
        // addressee page.
        ReportSubtype = 0;
        SetTag(BitBtnAnteriorNuevoIT, 0);
        break;
    case 2:
        BitBtnAnteriorNuevoIT->show();
        BitBtnFinalizarNuevoIT->show();
        SetTag(BitBtnAnteriorNuevoIT, 1);
        SetReportTitle(QString());
        ShowAddresseePage();
        break;
    case 3:
        HideDetailsPopups();
        Panel04_NuevoInformeTecnico->hide();
        // Back follows the way the user came: over the template page where templates are listed,
        // otherwise straight to the addressee page.
        if (!TemplateLines().isEmpty()) {
            Panel03_NuevoInformeTecnico->show();
            Panel03_NuevoInformeTecnico->raise();
            SetTag(BitBtnAnteriorNuevoIT, 2);
        } else {
            SetReportTitle(QString());
            ShowAddresseePage();
            SetTag(BitBtnAnteriorNuevoIT, 1);
        }
        break;
    default:
        break;
    }
}
