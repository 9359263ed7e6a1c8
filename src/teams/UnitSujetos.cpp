/*
 * Runs one dialog that does several jobs, picked by the mode number in Program().SujetosMode:
 * sign-in, fixture, own team, rivals, links and profile choice. The constructor builds the
 * controls of all jobs at once; ShowSujetosMode then shows and places those of the current one and
 * sizes the window around them. The fixture, own-team and link pages keep a text snapshot of their
 * values as opened, and closing compares the page with it and asks before edits are dropped. The
 * accept button runs the commit of the current mode. Every regular end goes through done(), which
 * on a rejection puts shared program state back.
 */
#include "teams/UnitSujetos.h"
#include "teams/SeasonCalendar.h"
#include "widgets/WindowParts.h"
#include "teams/UnitSujetosParts.h"

#include "platform/ClickLabel.h"
#include "options/UnitOptions.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeNames.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "formats/Colors.h"
#include "app/ErrorLog.h"
#include "formats/Formats.h"
#include "app/LanguageTable.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/Glyphs.h"
#include "widgets/MemoFields.h"
#include "widgets/PictureControls.h"
#include "widgets/TextFilters.h"
#include "pictures/ProceduralIcons.h"
#include "platform/SystemHelpers.h"
#include "platform/SessionKeepers.h"
#include "teams/TeamLists.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "teams/UserOptions.h"
#include "teams/UserProfiles.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QScopedValueRollback>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QFrame>
#include <QLabel>

using namespace SujetosParts;

namespace {
// The pages of each job; the dialog shows exactly these.
const QHash<int, QStringList> &PageTable()
{
    // Built on the first call and kept for the life of the program. Mode 7 has no row. A panel
    // inside another needs both names in the row to be seen, as MiniPanel_Equipo inside
    // PanelDatosRegistro. Controls named in no row are not touched by the page switch and keep the
    // visibility set elsewhere.
    static const QHash<int, QStringList> table = {
        {-1, {"Panel_EPropio_Rivales"}},
        {0, {"PanelDatosRegistro", "MiniPanel_Equipo", "MiniPanel_Resultado", "MiniPanel_EquipoLocal",
             "MiniPanel_EquipoVisitante", "PanelObservaciones", "Img_EscudoEA", "Img_EscudoEB",
             "Btn_CrearLumo_desdeCompetic", "Btn_InformesTecnicos", "Btn_Informe_Rival0", "Btn_Informe_PlanJuego0",
             "Btn_Informe_Equipo0"}},
        {1, {"Panel_Usuario", "PanelDatosRegistro", "MiniPanel_Equipo", "MiniPanel_Temporada", "ImgEscudoEquipoTemp",
             "MiniPanel_EquipoLocal"}},
        {2, {"Panel_EPropio_Rivales", "Panel_Menu_Equipo", "PanelDatosRegistro", "MiniPanel_LogoEquipo",
             "MiniPanel_TempColor", "MiniPanel_NCorto", "MiniPanel_Pais", "MiniPanel_Temporada", "PanelObservaciones",
             "Panel_CampoJuego", "Panel_TW_Competic", "Panel_Web", "MiniPanel_Equipo", "Panel_Icon"}},
        {3, {"Panel_EPropio_Rivales", "Panel_Menu_Equipo", "PanelDatosRegistro", "Panel_TW_Competic",
             "MiniPanel_LogoEquipo", "MiniPanel_TempColor", "MiniPanel_NCorto", "MiniPanel_Pais", "Panel_CampoJuego",
             "PanelObservaciones", "Panel_Web"}},
        {4, {"PanelDatosRegistro", "MiniPanel_LogoEquipo", "MiniPanel_EquipoVisitante"}},
        {5, {"PanelDatosRegistro", "MiniPanel_LogoEquipo", "MiniPanel_Resultado", "Panel_Descripcion",
             "MiniPanel_EquipoVisitante"}},
        {6, {"PanelDatosRegistro", "MiniPanel_LogoEquipo", "MiniPanel_Resultado", "Panel_Descripcion",
             "MiniPanel_EquipoVisitante"}},
        {8, {"Panel_Usuario"}},
        {9, {"Panel_Usuario"}},
    };
    return table;
}
} // namespace

QStringList TFormSujetos::PagesOfMode(int mode)
{
    // A mode without a row, such as 7, gives an empty list from QHash::value, and ShowSujetosMode
    // then hides every page.
    return PageTable().value(mode);
}

// The union of all rows, which ShowSujetosMode walks so that the pages of the other jobs are
// hidden as well as the wanted ones shown.
QStringList TFormSujetos::AllPages()
{
    // Repeated names are left out, so PanelDatosRegistro comes once although several modes list
    // it. The order follows the hash and is unspecified, so nothing may depend on it.
    QStringList all;
    for (const QStringList &pages : PageTable())
        for (const QString &p : pages)
            if (!all.contains(p))
                all.append(p);
    return all;
}

// The order matters here: first the controls, then the signals, then the texts and the page
// handlers, and ShowSujetosMode last, because it places and shows controls of every part.
TFormSujetos::TFormSujetos(QWidget *parent)
    : DimmedDialog(parent)
{
    setObjectName(QStringLiteral("FormSujetos"));
    // Set before any control is made, so code called during the rest of the construction already
    // finds the dialog through the global pointer.
    FormSujetos = this;
    // The team-season this dialog opens goes onto the desk's calendar and tiles.
    if (MainWindow())
        MainWindow()->EnsureDesk();
    setWindowTitle(QString());
    // A copy of the mode the dialog was opened in. Mode() reads the program's value afresh at each
    // call; done() decides what to put back by this copy, so a later change of the program's value
    // does not alter that.
    SujetosMode = Program().SujetosMode;
    // What was open is noted before the sign-in can change it: the team-season name, the user
    // options and, for all modes, the active profile that done() gives back in modes 8 and 9.
    m_fromSignIn = SujetosMode == 1;
    m_userAtOpen = Program().CurrentUserName;
    if (m_fromSignIn) {
        m_openAtSignIn = Program().TeamSeasonName;
        if (Form_Datos)
            m_optionsAtOpen = Form_Datos->UserOptions_TXT;
    }
    setStyleSheet(QStringLiteral("TFormSujetos{background:#f0f0f0;}"));

    FlatPanelSujetos = Make<QLabel>(this, "FlatPanelSujetos");
    FlatPanelSujetos->setAlignment(Qt::AlignCenter);
    QFont hf = FlatPanelSujetos->font();
    hf.setPointSize(hf.pointSize() + 3);
    hf.setBold(true);
    FlatPanelSujetos->setFont(hf);
    Image1 = Make<QLabel>(FlatPanelSujetos, "Image1");
    Timer4 = Make<QTimer>(this, "Timer4");
    // Five ticks a second for the busy bars in the header. FormActivate starts the timer and
    // hideEvent stops it, so it does not run while the dialog is hidden.
    Timer4->setInterval(200);
    connect(Timer4, &QTimer::timeout, this, &TFormSujetos::Timer4Timer);

    // ---- user panel ----
    Panel_Usuario = MakePanel(this, "Panel_Usuario");
    MiniPanel_Usuario = MakePanel(Panel_Usuario, "MiniPanel_Usuario");
    // Makes the title bar, the label, the list box and the new-name field in one go and hands them
    // back through the four pointers, so these members may not be used before this call.
    MakeNameChoice(MiniPanel_Usuario, "Usuario", &MiniPanel2_Usuario, &LabelMiniPanel_Usuario, &FCB_Select_UsuarioEquipo,
                   &Edit_Nuevo_UsuarioEquipo);
    FCB_Select_UsuarioEquipo->setObjectName(QStringLiteral("FCB_Select_UsuarioEquipo"));
    Edit_Nuevo_UsuarioEquipo->setObjectName(QStringLiteral("Edit_Nuevo_UsuarioEquipo"));
    Btn_MasUsuario = MakeTitleButton(MiniPanel2_Usuario, "Btn_MasUsuario", QStringLiteral("+"));
    Btn_MenosUsuario = MakeTitleButton(MiniPanel2_Usuario, "Btn_MenosUsuario", QStringLiteral("−"));
    Btn_PanelGrabacion = MakeSmallButton(MiniPanel2_Usuario, "Btn_PanelGrabacion", QString());
    Btn_PanelGrabacion->hide(); // shown while the profile has pending clip exports
    Btn_Usuario = MakeSmallButton(Panel_Usuario, "Btn_Usuario", QString());
    Btn_NuevoUsuario = MakeSmallButton(Panel_Usuario, "Btn_NuevoUsuario", QString());
    Btn_Herramientas = MakeSmallButton(Panel_Usuario, "Btn_Herramientas", QString());
    const struct { QToolButton *button; const char *glyph; } userGlyphs[] = {
        {Btn_Usuario, "configure"}, {Btn_NuevoUsuario, "list-add-user"}, {Btn_Herramientas, "tools"}};
    for (const auto &g : userGlyphs) {
        // The paler second picture is given for the disabled state, so Qt does not derive a greyed
        // one of its own from the dark glyph.
        QIcon icon(Glyph(QLatin1String(g.glyph), QSize(24, 24), QColor(0x31, 0x36, 0x3B)));
        icon.addPixmap(Glyph(QLatin1String(g.glyph), QSize(24, 24), QColor(0xB0, 0xB4, 0xB8)), QIcon::Disabled);
        g.button->setIcon(icon);
        g.button->setIconSize(QSize(24, 24));
    }

    // ---- data panel: team, season, crest, key ----
    PanelDatosRegistro = MakePanel(this, "PanelDatosRegistro");
    MiniPanel_Equipo = MakePanel(PanelDatosRegistro, "MiniPanel_Equipo");
    MakeNameChoice(MiniPanel_Equipo, "Equipo", &MiniPanel2_Equipo, &LabelMiniPanel_Equipo, &FCB_Equipo,
                   &Edit_Nuevo_EquipoTemp);
    Edit_Nuevo_EquipoTemp->setObjectName(QStringLiteral("Edit_Nuevo_EquipoTemp"));
    Btn_MasCompetic = MakeTitleButton(MiniPanel2_Equipo, "Btn_MasCompetic", QStringLiteral("+"));
    Btn_MenosCompetic = MakeTitleButton(MiniPanel2_Equipo, "Btn_MenosCompetic", QStringLiteral("−"));
    MiniPanel_Temporada = MakePanel(PanelDatosRegistro, "MiniPanel_Temporada");
    MakeNameChoice(MiniPanel_Temporada, "Temporada", &MiniPanel2_Temporada, &LabelMiniPanel_Temporada, &FCB_Temporada,
                   &Edit_Nuevo_TempEquipo);
    Edit_Nuevo_TempEquipo->setObjectName(QStringLiteral("Edit_Nuevo_TempEquipo"));
    Label_Inicio0 = Make<QLabel>(MiniPanel_Temporada, "Label_Inicio0");
    Label_Inicio0->setText(LangText[9602]);
    Label_Inicio1 = Make<QLabel>(MiniPanel_Temporada, "Label_Inicio1");
    Label_Final0 = Make<QLabel>(MiniPanel_Temporada, "Label_Final0");
    Label_Final0->setText(LangText[9603]);
    Label_Final1 = Make<QLabel>(MiniPanel_Temporada, "Label_Final1");
    ImgEscudoEquipoTemp = Make<QLabel>(PanelDatosRegistro, "ImgEscudoEquipoTemp");
    ImgEscudoEquipoTemp->setAlignment(Qt::AlignCenter);
    MiniPanel_EquipoLocal = MakePanel(PanelDatosRegistro, "MiniPanel_EquipoLocal");
    Label_CA = Make<QLabel>(MiniPanel_EquipoLocal, "Label_CA");
    Label_CA->setText(LangText[9600]);
    Edit_Password = Make<QLineEdit>(MiniPanel_EquipoLocal, "Edit_Password");
    Edit_Password->setEchoMode(QLineEdit::Password);
    Edit_Password->setMaxLength(kAccessKeyLength);
    // A child of the data panel, not of the key panel, because at sign-in it is laid exactly over
    // the key panel and raised; as a child of that panel it would be hidden together with it.
    Btn_Password = Make<QPushButton>(PanelDatosRegistro, "Btn_Password");
    Btn_Password->setText(LangText[2186]);
    Btn_Password->setStyleSheet(QStringLiteral("QPushButton{background:white; color:grey; border:1px solid #c8c8c8;}"
                                               "QPushButton:hover{color:navy;}"));
    FCB_ELocal = Make<QComboBox>(MiniPanel_EquipoLocal, "FCB_ELocal");
    FCB_ELocal->setEditable(true);

    // ---- pages of the other jobs ----
    MiniPanel_Resultado = MakePanel(PanelDatosRegistro, "MiniPanel_Resultado");
    Edit_Resultado = Make<QLineEdit>(MiniPanel_Resultado, "Edit_Resultado");
    MiniPanel_EquipoVisitante = MakePanel(PanelDatosRegistro, "MiniPanel_EquipoVisitante");
    FCB_EVisitante = Make<QComboBox>(MiniPanel_EquipoVisitante, "FCB_EVisitante");
    FCB_EVisitante->setEditable(true);
    PanelObservaciones = MakePanel(PanelDatosRegistro, "PanelObservaciones");
    MemoGrupoSujetos = Make<QPlainTextEdit>(PanelObservaciones, "MemoGrupoSujetos");
    Img_EscudoEA = Make<QLabel>(PanelDatosRegistro, "Img_EscudoEA");
    Img_EscudoEB = Make<QLabel>(PanelDatosRegistro, "Img_EscudoEB");
    for (QLabel *crest : {Img_EscudoEA, Img_EscudoEB}) {
        crest->setStyleSheet(QStringLiteral("background:white;"));
        crest->setAlignment(Qt::AlignCenter);
        FitPictureToFrame(crest);
    }
    Btn_CrearLumo_desdeCompetic = Make<QPushButton>(PanelDatosRegistro, "Btn_CrearLumo_desdeCompetic");
    Btn_InformesTecnicos = Make<QPushButton>(PanelDatosRegistro, "Btn_InformesTecnicos");
    Btn_Informe_Rival0 = Make<QPushButton>(PanelDatosRegistro, "Btn_Informe_Rival0");
    Btn_Informe_Rival0->setText(LangText[9614]);
    Btn_Informe_PlanJuego0 = Make<QPushButton>(PanelDatosRegistro, "Btn_Informe_PlanJuego0");
    Btn_Informe_PlanJuego0->setText(LangText[9615]);
    Btn_Informe_Equipo0 = Make<QPushButton>(PanelDatosRegistro, "Btn_Informe_Equipo0");
    Btn_Informe_Equipo0->setText(LangText[9616]);
    Panel_TW_Competic = MakePanel(PanelDatosRegistro, "Panel_TW_Competic");
    TreeView_Competic = Make<QTreeWidget>(Panel_TW_Competic, "TreeView_Competic");
    TreeView_Competic->setHeaderHidden(true);
    // The rival page's list has a title bar; the competition list has none.
    MiniPanel2_Rivales = MakeTitle(Panel_TW_Competic, "MiniPanel2_Rivales", LangText[9085]);
    MiniPanel2_Rivales->hide();
    MiniPanel_LogoEquipo = MakePanel(PanelDatosRegistro, "MiniPanel_LogoEquipo");
    MiniPanel_TempColor = MakePanel(PanelDatosRegistro, "MiniPanel_TempColor");
    MiniPanel_NCorto = MakePanel(PanelDatosRegistro, "MiniPanel_NCorto");
    MiniPanel_Pais = MakePanel(PanelDatosRegistro, "MiniPanel_Pais");
    Panel_CampoJuego = MakePanel(PanelDatosRegistro, "Panel_CampoJuego");
    Panel_Web = MakePanel(PanelDatosRegistro, "Panel_Web");
    Edit_URL = Make<QLineEdit>(Panel_Web, "Edit_URL");
    Panel_Icon = MakePanel(PanelDatosRegistro, "Panel_Icon");
    Panel_Descripcion = MakePanel(PanelDatosRegistro, "Panel_Descripcion");
    Edit_LinkDescripcion = Make<QLineEdit>(Panel_Descripcion, "Edit_LinkDescripcion");
    TreeView_Plantilla = Make<QTreeWidget>(PanelDatosRegistro, "TreeView_Plantilla");
    TreeView_Plantilla->hide();
    Panel_Menu_Equipo = MakePanel(this, "Panel_Menu_Equipo");
    setMouseTracking(true); // the page's menu twin shows again off the controls
    CreateTeamPageControls();
    CreateTeamDataControls();
    CreateSquadControls();
    // The panels' captions: the language's text, or none.
    const struct { QFrame *panel; int text; const char *fixed; } captions[] = {
        {MiniPanel_Resultado, 2532, nullptr},     {MiniPanel_EquipoVisitante, 2511, nullptr},
        {PanelObservaciones, 9508, nullptr},      {MiniPanel_LogoEquipo, 9500, nullptr},
        {MiniPanel_TempColor, 9501, nullptr},     {MiniPanel_NCorto, 9502, nullptr},
        {MiniPanel_Pais, 9503, nullptr},          {Panel_CampoJuego, 9504, nullptr},
        {Panel_Web, 9505, nullptr},               {Panel_Icon, 9506, nullptr},
        {Panel_Descripcion, 9621, nullptr},    {Panel_TW_Competic, 0, ""}};
    // A row's text number counts only when its fixed text is null. Panel_TW_Competic has an empty
    // fixed text, so it gets a blank title and its 0 is never looked up.
    for (const auto &c : captions) {
        QLabel *title = MakeTitle(c.panel, "", c.fixed ? QString::fromUtf8(c.fixed) : LangText[c.text]);
        title->setObjectName(QString());
        // Wider than any panel here, so the caption needs no resizing when a page gives its panel
        // another width: a child is clipped at its parent's edge.
        title->setGeometry(0, 0, 2000, 20);
        title->lower();
    }

    Panel_EPropio_Rivales = MakePanel(this, "Panel_EPropio_Rivales");
    Btn_EquipoPropio = Make<QPushButton>(Panel_EPropio_Rivales, "Btn_EquipoPropio");
    Btn_EquiposRivales = Make<QPushButton>(Panel_EPropio_Rivales, "Btn_EquiposRivales");
    Btn_EquiposRivales->setText(LangText[9085]);
    Image_EscudoEPropio = Make<QLabel>(Panel_EPropio_Rivales, "Image_EscudoEPropio");
    Image_EscudoEPropio->setAlignment(Qt::AlignCenter);
    FitPictureToFrame(Image_EscudoEPropio);
    Image_EscudoEPropio->hide();

    // ---- buttons ----
    Panel_Botones_FormSujetos = Make<QFrame>(this, "Panel_Botones_FormSujetos");
    Panel_Botones_FormSujetos->setProperty("Tag", 0);
    // Never shown: enabled once the dialog has made a rival's folder.
    Btn_GuardarCambiosEquipos = Make<QPushButton>(Panel_Botones_FormSujetos, "Btn_GuardarCambiosEquipos");
    Btn_GuardarCambiosEquipos->setEnabled(false);
    Btn_GuardarCambiosEquipos->hide();
    BitBtnAceptarS = Make<QPushButton>(this, "BitBtnAceptarS");
    BitBtnAyudaS = Make<QPushButton>(this, "BitBtnAyudaS");
    BtnNuevoEquipoTemp = Make<QPushButton>(this, "BtnNuevoEquipoTemp");
    for (QPushButton *b : {BitBtnAceptarS, BitBtnAyudaS, BtnNuevoEquipoTemp}) {
        b->setIconSize(QSize(42, 21));
        b->setMinimumHeight(34);
        // QDialog presses an auto-default button on Enter. These must not be pressed that way,
        // because Enter in the name and key fields has its own meaning in eventFilter.
        b->setAutoDefault(false);
    }
    // Tag 1 means the button accepts and 0 that it cancels. SetAcceptLook keeps it in step with
    // the icon and text, and the own-team branch of BitBtnAceptarSClick reads it.
    BitBtnAceptarS->setProperty("Tag", 1);
    BtnNuevoEquipoTemp->hide();

    // The names name folders and files and go into the records: what a
    // folder name or a record cannot hold, and what the data files cannot,
    // is refused with the reason however it comes in, never left out
    // quietly. A season is digits and hyphens (its shape).
    const TextRule names = NameOfAFile(QString::fromUtf8(kNameRefused));
    FilterTyping(Edit_Nuevo_UsuarioEquipo, names);
    FilterTyping(Edit_Nuevo_EquipoTemp, names);
    FilterTyping(Edit_Nuevo_TempEquipo,
                 NameOfAFile(QString::fromUtf8(kNameRefused), [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'-'; }));
    // The access key is kept as its hash, of any character.
    TakesAnyText(Edit_Password);

    // eventFilter has branches of its own for the profile, key and season fields. The new-team
    // field has none there, so its events are seen just by the page handlers called first.
    for (QWidget *w : {static_cast<QWidget *>(Edit_Nuevo_UsuarioEquipo), static_cast<QWidget *>(Edit_Password),
                       static_cast<QWidget *>(Edit_Nuevo_TempEquipo), static_cast<QWidget *>(Edit_Nuevo_EquipoTemp)})
        w->installEventFilter(this);

    connect(BitBtnAceptarS, &QPushButton::clicked, this, &TFormSujetos::BitBtnAceptarSClick);
    connect(BtnNuevoEquipoTemp, &QPushButton::clicked, this, &TFormSujetos::BtnNuevoEquipoTempClick);
    // The activated signal comes from a choice by the user, not from filling a list or setting its
    // current text in code. The lists can therefore be refilled without running these handlers,
    // but a choice made in code must call the handler itself.
    connect(FCB_Select_UsuarioEquipo, &QComboBox::activated, this, &TFormSujetos::FCB_Select_UsuarioEquipoChange);
    connect(FCB_Equipo, &QComboBox::activated, this, &TFormSujetos::FCB_EquipoChange);
    connect(FCB_Temporada, &QComboBox::activated, this, &TFormSujetos::FCB_TemporadaChange);
    // The season box is as wide as the seasons it lists need.
    connect(FCB_Temporada->model(), &QAbstractItemModel::rowsInserted, this, &TFormSujetos::MiniPanel_TemporadaResize);
    connect(FCB_Temporada->model(), &QAbstractItemModel::rowsRemoved, this, &TFormSujetos::MiniPanel_TemporadaResize);
    connect(FCB_Temporada->model(), &QAbstractItemModel::modelReset, this, &TFormSujetos::MiniPanel_TemporadaResize);
    connect(Btn_MasUsuario, &QToolButton::clicked, this, &TFormSujetos::Btn_MasUsuarioClick);
    connect(Btn_NuevoUsuario, &QToolButton::clicked, this, &TFormSujetos::Btn_MasUsuarioClick);
    connect(Btn_MenosUsuario, &QToolButton::clicked, this, &TFormSujetos::Btn_MenosUsuarioClick);
    connect(Btn_PanelGrabacion, &QToolButton::clicked, this, &TFormSujetos::Btn_PanelGrabacionClick);
    connect(Btn_Usuario, &QToolButton::clicked, this, [this] {
        if (!MainWindow())
            return;
        Program().OptionsPage = 0;
        // A plain hide() does not pass through done(), which would treat the end as a cancel and
        // set CurrentUserName back to m_userAtOpen. The options page then opens for the profile
        // just chosen.
        if (Mode() == 8)
            hide(); // ends the dialog without giving the profile back
        MainWindow()->OpenOptionsPage(0, 0);
        RestoreOverlay();
    });
    connect(Btn_Herramientas, &QToolButton::clicked, this, [this] {
        if (!Program().CurrentUserName.isEmpty()) {
            Program().OptionsPage = 8;
            MainWindow()->OpenOptionsPage(8, 0);
            RestoreOverlay();
        }
    });
    connect(Btn_Password, &QPushButton::clicked, this, &TFormSujetos::Btn_PasswordClick);
    connect(Btn_MasCompetic, &QToolButton::clicked, this, &TFormSujetos::Btn_MasCompeticClick);
    connect(Edit_Nuevo_EquipoTemp, &QLineEdit::textEdited, this, &TFormSujetos::Edit_Nuevo_EquipoTempChange);
    connect(Edit_Nuevo_TempEquipo, &QLineEdit::textEdited, this, &TFormSujetos::Edit_Nuevo_TempEquipoChange);
    connect(Edit_Nuevo_UsuarioEquipo, &QLineEdit::textEdited, this, [this] {
        const int m = Mode();
        // The button follows the typed name in the two profile-choice modes alone. In every other
        // mode typing here turns it off, since there the profile is made when the field is left.
        BitBtnAceptarS->setEnabled((m == 8 || m == 9) && !Edit_Nuevo_UsuarioEquipo->text().isEmpty());
    });
    connect(Btn_EquipoPropio, &QPushButton::clicked, this, &TFormSujetos::Btn_EquipoPropioClick);
    connect(Btn_EquiposRivales, &QPushButton::clicked, this, &TFormSujetos::Btn_EquiposRivalesClick);
    connect(Btn_CrearLumo_desdeCompetic, &QPushButton::clicked, this, [] { ShowFeatureUnavailable(); });
    // There is no help: the button says it is not available.
    SayUnavailableWhenUsed(BitBtnAyudaS);
    connect(Btn_MenosCompetic, &QToolButton::clicked, this, &TFormSujetos::Btn_MenosCompeticClick);

    // The label-and-box pattern: a click on the label shows its box, or the
    // new-name field when the box's list is empty.
    const auto reveal = [](QComboBox *box, QLineEdit *field) {
        // The pick depends on the list's contents at the time of the click, so the same label
        // opens the list once a first name exists and the empty field before that.
        QWidget *shown = box->count() > 0 ? static_cast<QWidget *>(box) : field;
        // Text left from an earlier, abandoned entry is dropped, so it does not come back as if
        // newly typed.
        if (shown == field)
            field->clear();
        shown->show();
        shown->raise();
        shown->setFocus();
    };
    connect(LabelMiniPanel_Usuario, &ClickLabel::clicked, this, [this, reveal] {
        // reveal is called with a filled list here, so it shows the list. An empty list goes
        // through the same handler as the "+" button instead of merely opening the field.
        if (FCB_Select_UsuarioEquipo->count() > 0)
            reveal(FCB_Select_UsuarioEquipo, Edit_Nuevo_UsuarioEquipo);
        else
            Btn_MasUsuarioClick();
    });
    connect(LabelMiniPanel_Equipo, &ClickLabel::clicked, this, [this, reveal] {
        if (Mode() == 1 && !Program().CurrentUserName.isEmpty())
            reveal(FCB_Equipo, Edit_Nuevo_EquipoTemp);
    });
    connect(LabelMiniPanel_Temporada, &ClickLabel::clicked, this, [this, reveal] {
        if (Mode() == 1 && FCB_Temporada->isEnabled())
            reveal(FCB_Temporada, Edit_Nuevo_TempEquipo);
    });

    // An exception from the texts, icons, page handlers or first layout is logged and ends there.
    // The dialog still exists afterwards, laid out as far as it got, and the session-end hook
    // below is still installed.
    try {
        SetAcceptLook(true);
        BitBtnAyudaS->setIcon(Pictures().ImageList_Btn21x42.Get(4));
        BtnNuevoEquipoTemp->setIcon(Pictures().ImageList_Btn21x42.Get(6));
        BitBtnAyudaS->setText(LangText[2004]);
        BtnNuevoEquipoTemp->setText(LangText[2162]);
        MiniPanel2_Equipo->setText(LangText[9030]);
        MiniPanel2_Usuario->setText(LangText[600]);
        MiniPanel2_Temporada->setText(LangText[9086]);
        Btn_NuevoUsuario->setToolTip(LangText[2179]);
        Btn_MasUsuario->setToolTip(LangText[2179]);
        Btn_Usuario->setToolTip(LangText[2103]);
        Btn_Herramientas->setToolTip(LangText[2104]);
        Btn_MenosUsuario->setToolTip(LangText[2180]);
        Btn_Password->setToolTip(LangText[2186]);
        InstallFieldGuards();
        InstallFixtureHandlers();
        CreateCompetitionControls();
        CreateLinkControls();
        // The own-team and rival pages work on the dialog's own copies of the players and teams
        // tables, so an abandoned edit does not show in the tables of Form_Datos. The copies must
        // be made before ShowSujetosMode lays the pages out.
        if ((SujetosMode == 2 || SujetosMode == 3) && Form_Datos) {
            CopyTable(HG_Jug_FormSuj, Form_Datos->HG_Jugadores);
            CopyTable(HG_Equipos, Form_Datos->HG_Equipos);
        }
        // While this is false eventFilter passes everything on. It is turned on after the last
        // Create call, because the page handlers behind the filter work on controls made by those
        // calls.
        m_filtering = true;
        ShowSujetosMode(SujetosMode);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: OFSU3901 ") + QString::fromLocal8Bit(e.what()));
    }
    // The session ending with the dialog open keeps its edits as its
    // "Aceptar" does; a page whose "Aceptar" stops (a question, a refused
    // value) stays open with them, and they are left as stored.
    KeepAtSessionEnd(this, [this] {
        // True means that nothing is left to keep. After the accept the dialog's visibility tells
        // the result: a commit that succeeded has closed it, while one that stopped leaves it on
        // screen and gives false.
        if (!HasUnsavedEdits())
            return true;
        BitBtnAceptarSClick();
        return !isVisible();
    });
}

// The dialog now open, or null. The constructor sets it and the destructor clears it, so it must
// be checked before use.
TFormSujetos *FormSujetos = nullptr;

TFormSujetos::~TFormSujetos()
{
    // Turned off first, so an event sent during the teardown is not handed to page handlers whose
    // controls are going away.
    m_filtering = false;
    DetachWindowHooks(this);
    // Cleared only while it still points here. If another dialog was made in the meantime, the
    // pointer is that one's and stays.
    if (FormSujetos == this)
        FormSujetos = nullptr;
}

int TFormSujetos::Mode() const
{
    // The live value, not the copy taken at opening. Code in this class that must judge by the
    // opening mode uses the SujetosMode member instead.
    return Program().SujetosMode;
}

void TFormSujetos::SetHeader(const QString &text)
{
    FlatPanelSujetos->setText(text);
    // The space left for the busy bars depends on the width of the title, so they are placed again
    // after each change of text.
    PlaceBusyImage();
}

void TFormSujetos::PlaceBusyImage()
{
    // At the header's right end, inside the dialog, wide enough to show its
    // bars but never over the centred title.
    const int w = FlatPanelSujetos->width();
    const int title = QFontMetrics(FlatPanelSujetos->font()).horizontalAdvance(FlatPanelSujetos->text());
    // The free space on one side of the centred title, less a gap of 8. A header 600 wide with a
    // title of 200 leaves (600 - 200) / 2 - 8 = 192. A title wider than the header gives a
    // negative number, which the next line turns into a width of 0.
    const int room = (w - title) / 2 - 8;
    const int busyWidth = qMin(BusyIndicatorWidth(kHeaderHeight), room);
    Image1->setGeometry(w - 1 - qMax(0, busyWidth), 0, qMax(0, busyWidth), kHeaderHeight);
    // Bars narrower than the header is high are not shown at all. At sign-in they stay hidden
    // whatever the room.
    Image1->setVisible(busyWidth >= kHeaderHeight && Mode() != 1);
}

// ---------------------------------------------------------------- layout

void TFormSujetos::ShowSujetosMode(int mode)
{
    const QStringList shown = PagesOfMode(mode);
    // Pages are found by object name, and a name that finds nothing is passed over silently.
    // Renaming a control without changing PageTable therefore leaves it out of the switch, with no
    // message.
    for (const QString &name : AllPages())
        if (QWidget *w = findChild<QWidget *>(name))
            w->setVisible(shown.contains(name));
    // From here to the switch the state common to all modes is set, so that a case has to state
    // just what differs. Whatever a case shows must be hidden or set here too.
    Panel_Botones_FormSujetos->hide();
    HideDatePicker();
    BtnNuevoEquipoTemp->hide();
    BitBtnAceptarS->show();
    BitBtnAceptarS->setEnabled(true);

    // The team panel is the competition box of a fixture, the season panel
    // holds the season box at sign-in and the dates on the own-team page, the
    // key panel holds the home team of a fixture.
    const bool signIn = mode == 1;
    for (QWidget *w : {static_cast<QWidget *>(LabelMiniPanel_Equipo), static_cast<QWidget *>(Btn_MasCompetic),
                       static_cast<QWidget *>(Btn_MenosCompetic)})
        w->setVisible(signIn);
    FCB_Equipo->setVisible(signIn || mode == 0);
    Btn_EditCompetic->hide();
    MiniPanel2_EquipoLocal->setVisible(mode == 0);
    Edit_Nuevo_EquipoTemp->hide();
    for (QWidget *w : {static_cast<QWidget *>(LabelMiniPanel_Temporada), static_cast<QWidget *>(FCB_Temporada)})
        w->setVisible(signIn);
    Edit_Nuevo_TempEquipo->hide();
    for (QWidget *w : {Label_Inicio0, Label_Inicio1, Label_Final0, Label_Final1})
        w->setVisible(mode == 2);
    Label_CA->setVisible(signIn);
    Edit_Password->setVisible(signIn);
    Btn_Password->setVisible(signIn);
    FCB_ELocal->setVisible(mode == 0);
    MiniPanel2_Equipo->setText(mode == 0 ? QStringLiteral("          ") + LangText[2504] : LangText[9030]);
    for (QWidget *w : {static_cast<QWidget *>(LabelMiniPanel_EquipoLocal),
                       static_cast<QWidget *>(LabelMiniPanel_EquipoVisitante),
                       static_cast<QWidget *>(LabelMiniPanel_Resultado), static_cast<QWidget *>(Label_TipoCompetic)})
        w->setVisible(mode == 0);
    Panel_ElegirIconoEquipo->hide();
    for (QWidget *w : {static_cast<QWidget *>(Label_Edit_URL), static_cast<QWidget *>(Btn_Selec_Link)})
        w->setVisible(mode == 2 || mode == 3);
    FCB_Equipo->setEditable(false);

    // The rectangle of the data area, from which the window size is worked out after the switch.
    // Mode -1 leaves it empty, with a width and height of 0.
    QRect data;
    switch (mode) {
    case -1:
        SetHeader(LangText[2175]);
        break;
    case 0: {
        // The day chosen on the desk travels as the tooltip text of the main window's title panel,
        // written as day/month/year.
        QString day = MainWindow() ? MainWindow()->Panel_Titulo_Temp->toolTip() : QString();
        QDate date = ParseDate(day);
        // Without a readable day both the text and the date fall back to the first of September
        // 1900, so the header, the lookup of the fixture and the stored day agree with each other.
        if (!date.isValid()) {
            day = QStringLiteral("01/09/1900");
            date = QDate(1900, 9, 1);
        }
        SetHeader(FixtureHeaderText(date));
        // The header's tooltip is the page's record of the fixture's day: OpenedPageState builds
        // the record from it, and done() compares it with m_fixtureOpenedOn.
        FlatPanelSujetos->setToolTip(day);
        m_fixtureOpenedOn = day;
        setWindowTitle(LangText[9660]);
        data = QRect(kMargin, kHeaderHeight + kMargin, 640, 330);
        PanelDatosRegistro->resize(data.size());
        PlaceFixturePanels(false);
        Btn_CrearLumo_desdeCompetic->setGeometry(430, 142, 200, 40);
        Btn_InformesTecnicos->setGeometry(430, 192, 200, 40);
        Btn_Informe_Rival0->setGeometry(430, 236, 200, 24);
        Btn_Informe_PlanJuego0->setGeometry(430, 262, 200, 24);
        Btn_Informe_Equipo0->setGeometry(430, 288, 200, 24);
        Btn_CrearLumo_desdeCompetic->setText(LangText[9000]);
        Btn_InformesTecnicos->setText(LangText[2164]);
        for (QPushButton *b : {Btn_Informe_Rival0, Btn_Informe_PlanJuego0, Btn_Informe_Equipo0})
            b->setEnabled(false);
        FCB_Equipo->setGeometry(6, 26, 256, 24);
        Btn_EditCompetic->show();
        // Each value as its panel's caption where its box sits.
        Competicion_Color->setParent(MiniPanel_Equipo);
        Competicion_Color->setGeometry(MiniPanel_Equipo->width() / 2 - 30, 21, 60, 4);
        // setParent hides a widget, so everything moved to another parent on this page has to be
        // shown again.
        Competicion_Color->show();
        Label_TipoCompetic->setParent(MiniPanel_Equipo);
        Label_TipoCompetic->setGeometry(FCB_Equipo->geometry());
        // The label has the same rectangle as the competition box and goes underneath it, so it
        // can be read when the box is hidden.
        Label_TipoCompetic->lower();
        Label_TipoCompetic->show();
        MemoGrupoSujetos->setGeometry(6, 24, 398, 70);
        if (Form_Datos) {
            FillCompetitionList(nullptr, FCB_Equipo);
            // The competition box was filled on the line above, so this call asks for no
            // competitions and passes no box for them.
            FillRivalLists(false, true, true, nullptr, FCB_ELocal, FCB_EVisitante);
            const SeasonCalendar::Fixture f = SeasonCalendar::DayFixture(Form_Datos->Memo_Temporal_Equipo, day);
            ShowDayFixture(f.line, f.competition, f.home, f.away, f.score, f.observations);
        }
        // The snapshot comes after the stored fixture has been shown. Taken earlier, the filling
        // of the fields would itself count as an unsaved edit.
        NotePageOpened();
        break;
    }
    case 1: {
        SetHeader(LangText[2105]);
        Panel_Usuario->setGeometry(kMargin, kHeaderHeight + kMargin, 430, 64);
        // QRect::bottom() is y + height - 1, so the + 1 gives the true lower edge before the
        // margin is added.
        data = QRect(kMargin, Panel_Usuario->geometry().bottom() + 1 + kMargin, 430, 200);
        MiniPanel_Equipo->setGeometry(10, 10, 200, 56);
        MiniPanel_Temporada->setGeometry(220, 10, 100, 56);
        ImgEscudoEquipoTemp->setGeometry(330, 10, 90, 90);
        MiniPanel_EquipoLocal->setGeometry(10, 110, 410, 40);
        Btn_Password->setGeometry(MiniPanel_EquipoLocal->geometry());
        Btn_Password->raise();
        // The "+" and "−" buttons are shared: here they sit in the title of the team panel, on the
        // rival page in the title of the rival list. Their parent, tooltips and places are set
        // anew by the mode that uses them, and they are shown again because setParent hides them.
        Btn_MasCompetic->setParent(MiniPanel2_Equipo);
        Btn_MenosCompetic->setParent(MiniPanel2_Equipo);
        Btn_MasCompetic->setToolTip(LangText[2185]);
        Btn_MenosCompetic->setToolTip(LangText[2181]);
        Btn_MasCompetic->show();
        Btn_MenosCompetic->show();
        SetKeyLabel(LangText[9600]);
        m_newKey.clear();
        ShowKeyButton(false);
        // Nothing can be accepted yet. The steps that complete a sign-in have to turn the button
        // on again.
        BitBtnAceptarS->setEnabled(false);

        // Profiles.
        RefillProfiles();
        const int profiles = FCB_Select_UsuarioEquipo->count();
        FCB_Select_UsuarioEquipo->hide();
        Edit_Nuevo_UsuarioEquipo->hide();
        // With no profile nobody is active, and a single one is taken without asking. With several
        // the active user stays as it is, subject to the folder check below.
        if (profiles == 0 && MainWindow()) {
            Program().CurrentUserName.clear();
            LabelMiniPanel_Usuario->clear();
        } else if (profiles == 1 && MainWindow()) {
            Program().CurrentUserName = FCB_Select_UsuarioEquipo->itemText(0);
        }
        const QString user = Program().CurrentUserName;
        // The name is checked before it is joined into a path, and its folder must exist. A user
        // whose folder has gone is therefore treated as nobody, and the name is cleared below.
        const bool active = !user.isEmpty() && IsValidPathName(user)
                            && QFileInfo(Program().DataRoot + QStringLiteral("Users/") + user).isDir();
        if (active) {
            FCB_Select_UsuarioEquipo->setCurrentText(user);
            LabelMiniPanel_Usuario->setText(user);
        } else {
            Program().CurrentUserName.clear();
            LabelMiniPanel_Usuario->clear();
            // The list is opened at once when there is something to choose from: two profiles,
            // neither active, show it, while an empty list stays hidden.
            FCB_Select_UsuarioEquipo->setVisible(profiles > 1);
        }
        ShowProfileButtons(active);

        // Teams.
        ListTeamFolders(1, Program().DataRoot, FCB_Equipo);
        LabelMiniPanel_Equipo->clear();
        LabelMiniPanel_Temporada->clear();
        FCB_Temporada->setEnabled(false);
        ShowTeamChoice(active);
        SetHeader(FCB_Equipo->count() == 0 ? LangText[2107] : LangText[2105]);
        // Setting the box's text above ran no handler, so the choice is applied by hand. It comes
        // last, after the team and season labels have been cleared, as those lines would wipe what
        // it shows.
        if (active)
            FCB_Select_UsuarioEquipoChange();
        break;
    }
    case 2:
    case 3: {
        SetHeader(mode == 2 ? LangText[2175] : LangText[2176]);
        Panel_Menu_Equipo->setGeometry(kMargin, kHeaderHeight + kMargin, 140, 330);
        ShowMenuTwin(1); // the pages open on the team's data
        Panel_Menu_EquipoResize();
        // Both pages as wide: the rival page's squad fields need the room.
        data = QRect(160, kHeaderHeight + kMargin, 760, 330);
        const int quarter = 180;
        // On the rival page the list takes x 10 to 190, so with a quarter of 180 the other panels
        // start at 200. The own-team page has no list there and starts at 10.
        int x = mode == 3 ? quarter + 20 : 10;
        if (mode == 3) {
            // The rival list at the left of the page.
            if (Panel_TW_Competic->parentWidget() != PanelDatosRegistro)
                Panel_TW_Competic->setParent(PanelDatosRegistro);
            Panel_TW_Competic->setGeometry(10, 10, quarter, data.height() - 20);
            // Shown explicitly because a change of parent just above would have hidden it.
            Panel_TW_Competic->show();
        }
        MiniPanel_LogoEquipo->setGeometry(x, 10, 90, 90);
        MiniPanel_TempColor->setGeometry(x + 100, 10, 130, 46);
        MiniPanel_NCorto->setGeometry(x + 240, 10, 100, 46);
        MiniPanel_Pais->setGeometry(x + 100, 58, 240, 42);
        PanelObservaciones->setGeometry(x, 110, 200, 100);
        Panel_CampoJuego->setGeometry(x + 210, 110, 200, 100);
        Panel_Web->setGeometry(x, 220, 410, 56);
        if (mode == 3) {
            // The rival's texts take the page's width: the pitch at its
            // right edge, the observations up to it.
            const int right = data.width() - 10;
            // With the page 760 wide, right is 750: the pitch panel starts at 550, the
            // observations run from 200 for 550 - 10 - 200 = 340, and the web panel is 550 wide.
            Panel_CampoJuego->setGeometry(right - 200, 110, 200, 100);
            PanelObservaciones->setGeometry(x, 110, Panel_CampoJuego->x() - 10 - x, 100);
            Panel_Web->setGeometry(x, 220, right - x, 56);
            LayoutRivalValuePanels(x + 100);
        }
        // Both text fields take their width from their panels, 6 less on each side, so these two
        // lines must stay after the rival page has changed the panel widths.
        MemoGrupoSujetos->setGeometry(6, 24, PanelObservaciones->width() - 12, 70);
        Memo_CampoJuego->setGeometry(6, 24, Panel_CampoJuego->width() - 12, 70);
        if (mode == 2) {
            MiniPanel_Temporada->setGeometry(x + 350, 10, 230, 90);
            MiniPanel2_Temporada->setText(MainWindow() ? LangText[9086] : QString());
            MiniPanel_TemporadaResize();
            // The competitions panel: colour, logo and level over the list.
            MiniPanel_Equipo->setGeometry(x + 420, 110, 320, 210);
            MiniPanel2_Equipo->setText(LangText[9084]);
            LayoutCompetitionPanel(false);
        }
        LayoutTeamDataPanels();
        if (mode == 3) {
            Btn_MasCompetic->setParent(Panel_TW_Competic);
            Btn_MenosCompetic->setParent(Panel_TW_Competic);
            Btn_MasCompetic->setToolTip(LangText[2187]);
            Btn_MenosCompetic->setToolTip(LangText[2183]);
            MiniPanel2_Rivales->setGeometry(1, 1, Panel_TW_Competic->width() - 2, 20);
            MiniPanel2_Rivales->show();
            Btn_MasCompetic->setParent(MiniPanel2_Rivales);
            Btn_MenosCompetic->setParent(MiniPanel2_Rivales);
            // Measured inside the title bar, which is 2 narrower than the list panel. For a panel
            // of 180 the title is 178, "+" takes 135 to 155 and "−" 156 to 176.
            Btn_MasCompetic->setGeometry(MiniPanel2_Rivales->width() - 43, 1, 20, 18);
            Btn_MenosCompetic->setGeometry(MiniPanel2_Rivales->width() - 22, 1, 20, 18);
            Btn_MasCompetic->show();
            Btn_MenosCompetic->show();
            TreeView_Competic->setGeometry(2, 22, Panel_TW_Competic->width() - 4, Panel_TW_Competic->height() - 24);
        }
        // The chooser covers the client area below the header until a team is chosen.
        SetAcceptLook(false);
        // The upper button of the chooser carries the name of the own team, taken out of the name
        // of the open team-season.
        Btn_EquipoPropio->setText(TeamSeasonPlace::TeamOf(Program().TeamSeasonName));
        break;
    }
    case 4:
    case 5:
    case 6:
        data = LayoutLinkPage(mode);
        break;
    case 8:
    case 9: {
        SetHeader(LangText[2178]);
        Panel_Usuario->setGeometry(kMargin, kHeaderHeight + kMargin, 430, 64);
        // The data panel is not shown in these two modes, but the window is sized from this
        // rectangle all the same, so it is given the place and size of the profile panel.
        data = QRect(kMargin, Panel_Usuario->y(), 430, Panel_Usuario->height());
        if (Form_Datos) {
            FCB_Select_UsuarioEquipo->clear();
            for (int i = 0; i < Form_Datos->FCB_ListadoPerfilesUsuario->count(); ++i)
                FCB_Select_UsuarioEquipo->addItem(Form_Datos->FCB_ListadoPerfilesUsuario->itemText(i));
        }
        RefillProfiles();
        // Three cases: no profile opens the new-name field straight away, one is chosen without
        // asking, and several show the list.
        const int profiles = FCB_Select_UsuarioEquipo->count();
        BitBtnAceptarS->setEnabled(false);
        Edit_Nuevo_UsuarioEquipo->setVisible(profiles == 0);
        FCB_Select_UsuarioEquipo->setVisible(profiles > 1);
        if (profiles == 0)
            ShowProfileButtons(false);
        else if (profiles == 1)
            ChooseOnlyProfile();
        break;
    }
    default:
        break;
    }

    // The user panel's parts.
    const int uw = Panel_Usuario->width();
    // The name part leaves 90 at the right for the tool buttons. At a width of 430 it takes 340,
    // and the buttons stand at 344 to 384 and 386 to 426.
    MiniPanel_Usuario->setGeometry(0, 0, uw - 90, Panel_Usuario->height());
    MiniPanel2_Usuario->setGeometry(0, 0, MiniPanel_Usuario->width(), 20);
    Btn_MasUsuario->setGeometry(MiniPanel2_Usuario->width() - 66, 1, 20, 18);
    Btn_MenosUsuario->setGeometry(MiniPanel2_Usuario->width() - 44, 1, 20, 18);
    Btn_PanelGrabacion->setGeometry(MiniPanel2_Usuario->width() - 22, 1, 20, 18);
    for (QWidget *w : {static_cast<QWidget *>(LabelMiniPanel_Usuario), static_cast<QWidget *>(FCB_Select_UsuarioEquipo)})
        w->setGeometry(8, 28, MiniPanel_Usuario->width() - 16, 26);
    Edit_Nuevo_UsuarioEquipo->setGeometry(FCB_Select_UsuarioEquipo->geometry().adjusted(1, 1, -1, -1));
    Btn_Usuario->setGeometry(uw - 86, 8, 40, 48);
    // The new-profile button shares its place with the profile button, so showing both would cover
    // one with the other.
    Btn_NuevoUsuario->setGeometry(Btn_Usuario->geometry());
    Btn_Herramientas->setGeometry(uw - 44, 8, 40, 48);
    // The team and season panels' parts.
    for (QFrame *panel : {MiniPanel_Equipo, MiniPanel_Temporada}) {
        const int pw = panel->width();
        panel->findChild<QLabel *>(panel == MiniPanel_Equipo ? QStringLiteral("MiniPanel2_Equipo")
                                                              : QStringLiteral("MiniPanel2_Temporada"))
            ->setGeometry(0, 0, pw, 20);
    }
    // Sign-in alone is laid out here. The fixture page has already placed the team box itself, and
    // on the rival page the two buttons live in another title bar.
    if (mode == 1) {
        Btn_MasCompetic->setGeometry(MiniPanel_Equipo->width() - 44, 1, 20, 18);
        Btn_MenosCompetic->setGeometry(MiniPanel_Equipo->width() - 22, 1, 20, 18);
        for (QWidget *w : {static_cast<QWidget *>(LabelMiniPanel_Equipo), static_cast<QWidget *>(FCB_Equipo)})
            w->setGeometry(6, 26, MiniPanel_Equipo->width() - 12, 24);
        MiniPanel_TemporadaResize();
    }
    // Follows the team box, so it has to come after the last line that moves the box. The field is
    // 1 smaller on each side.
    Edit_Nuevo_EquipoTemp->setGeometry(FCB_Equipo->geometry().adjusted(1, 1, -1, -1));

    PanelDatosRegistro->setGeometry(data);
    const int buttonH = qMax(BitBtnAceptarS->sizeHint().height(), BitBtnAceptarS->minimumHeight());
    // isVisibleTo is needed because this runs from the constructor, when isVisible would be false
    // for every child of the unshown dialog. With the side menu the right margin equals the menu's
    // left one; without it the data area's own margin is used on both sides.
    const int clientW = Panel_Menu_Equipo->isVisibleTo(this)
                            ? data.x() + data.width() + Panel_Menu_Equipo->x()
                            : data.width() + 2 * data.x();
    // LayoutButtons leaves 15 under the buttons, so of the 40 added here 25 remain between the
    // data area and the buttons.
    const int clientH = data.y() + data.height() + buttonH + 40;
    // The width never falls below 300, which is what mode -1 gets with its empty rectangle. What
    // follows is placed by width() and height(), so it must come after this line.
    setFixedSize(qMax(clientW, 300), clientH);
    if (mode == 2 || mode == 3 || mode == -1) {
        Panel_EPropio_Rivales->setGeometry(0, kHeaderHeight, width(), height() - kHeaderHeight);
        Panel_EPropio_Rivales->raise();
        Btn_EquipoPropio->setGeometry(width() / 2 - 150, Panel_EPropio_Rivales->height() / 2 - 40, 300, 60);
        Btn_EquiposRivales->setGeometry(Btn_EquipoPropio->x(), Btn_EquipoPropio->geometry().bottom() + 21, 300, 60);
        // The own team's crest over its button, when the main window shows one.
        const QPixmap crest = MainWindow() && MainWindow()->Desk_Calendario ? MainWindow()->Desk_Calendario->ImageEscudoEquipo->pixmap()
                                                              : QPixmap();
        // Without a crest the pixmap is null and the label is hidden, leaving just the two
        // buttons.
        Image_EscudoEPropio->setPixmap(crest);
        Image_EscudoEPropio->setGeometry(width() / 2 - 40, Btn_EquipoPropio->y() - 88, 80, 80);
        Image_EscudoEPropio->setVisible(!crest.isNull());
    }
    LayoutButtons();
    ArrangeKeyPanel();
}

// Switches the button between accept and cancel. Icon, text and Tag must change together, as the
// click on the own-team page acts by the Tag and not by what the user reads.
void TFormSujetos::SetAcceptLook(bool accept)
{
    BitBtnAceptarS->setIcon(Pictures().ImageList_Btn21x42.Get(accept ? 0 : 2));
    BitBtnAceptarS->setText(LangText[accept ? 2000 : 2002]);
    BitBtnAceptarS->setProperty("Tag", accept ? 1 : 0);
}

void TFormSujetos::LayoutButtons()
{
    const int w = 140, h = qMax(BitBtnAceptarS->sizeHint().height(), BitBtnAceptarS->minimumHeight());
    const int top = height() - 15 - h;
    // The two buttons stand 7 to each side of the middle. In a window 600 wide the accept button
    // takes 153 to 293 and the help button starts at 307.
    BitBtnAceptarS->setGeometry(width() / 2 - 7 - w, top, w, h);
    BitBtnAyudaS->setGeometry(width() / 2 + 7, top, w, h);
    // The new-team button lies exactly on the accept button and is raised after it, so while it is
    // visible it takes the clicks.
    BtnNuevoEquipoTemp->setGeometry(BitBtnAceptarS->geometry());
    BitBtnAceptarS->raise();
    BtnNuevoEquipoTemp->raise();
    BitBtnAyudaS->raise();
}

void TFormSujetos::ArrangeKeyPanel()
{
    // The key field centred in its panel, its label 4 pixels to its left.
    const int fieldW = 120, fieldH = 24;
    const QRect panel = MiniPanel_EquipoLocal->rect();
    // The + 40 moves the field right of the exact middle to leave room for its label. In a panel
    // of 410 by 40 the field stands at x = 205 - 60 + 40 = 185 and y = 20 - 12 = 8.
    Edit_Password->setGeometry(panel.width() / 2 - fieldW / 2 + 40, panel.height() / 2 - fieldH / 2, fieldW, fieldH);
    // The label must have its new size before the move, because its place is counted back from the
    // field by its own width.
    Label_CA->adjustSize();
    Label_CA->move(Edit_Password->x() - 4 - Label_CA->width(), panel.height() / 2 - Label_CA->height() / 2);
}

// The label is set against the left of the key field, so a text of another length needs the panel
// arranged again.
void TFormSujetos::SetKeyLabel(const QString &text)
{
    Label_CA->setText(text);
    ArrangeKeyPanel();
}

// Escape is dealt with here and not passed on, because QDialog answers it with reject(), which
// skips closeEvent and with it the question about unsaved edits. Other keys go to the base class.
void TFormSujetos::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // The sign-in has no cancel button: Escape leaves it, whatever it
        // holds (no profile left, a key not known), so that the program can
        // always be left.
        if (Mode() == 1) {
            // Goes straight to done() with a rejection. HasUnsavedEdits has no case for the
            // sign-in, so no question is passed over.
            reject();
            return;
        }
        // An open picker or list takes the key to close, and only itself.
        if (CalendarIniFin->isVisible()) {
            HideDatePicker();
            return;
        }
        if (Panel_ElegirIconoEquipo->isVisible()) {
            Panel_ElegirIconoEquipo->hide();
            return;
        }
        // Elsewhere it is the page's cancel, as the close is: the pages have
        // no other way out without a window manager. Unsaved edits are
        // asked about first, so none is lost to the key.
        close();
        return;
    }
    DimmedDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------- leaving with unsaved edits

void TFormSujetos::NotePageOpened()
{
    // The competition types are edited in the program's own table, which
    // every panel of these pages shows: what it held is put back when the
    // dialog is left without its "Aceptar".
    if (Form_Datos && (Mode() == 0 || Mode() == 2) && !m_competitionsAtOpen) {
        // Taken on the first call and kept by the check above. A second call with the dialog still
        // open would otherwise record edited types as the stored ones, and a cancel could no
        // longer undo them.
        m_competitionsAtOpen = Form_Datos->HG_Competiciones.Save();
        // The table's changed mark is noted with its rows; restoring the rows alone would leave
        // the table marked as edited after a cancel.
        m_competitionsTagAtOpen = Form_Datos->HG_Competiciones.Tag;
    }
    // Unlike the competition rows, this is renewed at each call, so the page counts as unchanged
    // from this moment on.
    m_openedState = OpenedPageState();
}

// Puts all that the page's accept would write into one string, used only to compare the page with
// itself. It changes nothing, so edits still in the fields must be stored by CommitShownRecord
// beforehand.
QString TFormSujetos::OpenedPageState() const
{
    const int mode = Mode();
    QStringList parts{QString::number(mode)};
    // The competition types, as the accept of both pages writes them: only
    // once they are marked changed (a type added and not named yet is not).
    if ((mode == 0 || mode == 2) && Form_Datos) {
        const TextTable &competitions = Form_Datos->HG_Competiciones;
        // While the table is not marked as changed the rows noted at opening stand in for the
        // current ones. A type added but not yet named therefore leaves the string as it was.
        const QVector<QStringList> rows =
            competitions.Tag == 0 && m_competitionsAtOpen ? m_competitionsAtOpen->rows : competitions.Save().rows;
        for (const QStringList &row : rows)
            parts << row.join(u';');
    }
    if (mode == 0) {
        parts << FixtureRecord(FlatPanelSujetos->toolTip());
        for (auto it = m_fixtureCrests.cbegin(); it != m_fixtureCrests.cend(); ++it)
            parts << it.key() + u'=' + it.value();
    } else if (mode == 2) {
        // What the accept writes: the header's values, the dates, the squad.
        const TeamSeasonHeader h = OwnTeamHeader();
        parts << h.crestPath << h.colors[0] << h.colors[1] << h.colors[2] << h.observations << h.web << h.pitch
              << h.country << h.shortName << Label_Inicio1->text() << Label_Final1->text();
        parts << SquadRecords(HG_Jug_FormSuj, TForm_Datos::CurrentPlace().ownTeam, false);
    } else if (mode >= 4 && mode <= 6) {
        parts << Edit_URL->text() << Edit_Resultado->text() << Edit_LinkDescripcion->text();
    } else {
        // The other modes have no snapshot. The result is a null string, which HasUnsavedEdits
        // reads as nothing opened.
        return {};
    }
    // A control character parts the values, so that moving text from one field to the next does
    // not give the same string: "ab" and "c" differ from "a" and "bc".
    return parts.join(QChar(0x1F));
}

bool TFormSujetos::HasUnsavedEdits()
{
    switch (Mode()) {
    case 0:
    case 2:
    case 4:
    case 5:
    case 6:
        // This check is not passive: what stands in the fields is first stored as the shown
        // record, so that a value still being typed is part of the comparison.
        CommitShownRecord();
        // Nothing is opened before the own team's page is chosen.
        return !m_openedState.isNull() && OpenedPageState() != m_openedState;
    case 3: {
        // The rival page has no snapshot. It goes by an unnamed new rival that holds data and by
        // the modified marks of the teams edited here.
        CommitShownRecord();
        if (const QTreeWidgetItem *unnamed = UnnamedRivalEntry();
            unnamed && UnnamedRivalHoldsData(unnamed->data(0, ItemDataRole).toInt()))
            return true;
        for (const QString &team : std::as_const(m_editedTeams)) {
            if (team == kUnnamedRivalKey)
                continue;
            // The search starts at the first rival row, so the rows before it cannot match. A team
            // no longer in the table gives -1 and is passed over.
            const int row = HG_Equipos.FindRow(TableStore::TeamName, team, kFirstRivalRow);
            if (row >= 0 && !HG_Equipos.Cell(TableStore::TeamModified, row).isEmpty())
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// True means that the caller may go on closing. "Yes" gives false as well, because the accept
// closes the dialog by itself, and so does "Cancel", where nothing may close.
bool TFormSujetos::MayLeave()
{
    if (!HasUnsavedEdits())
        return true;
    const QMessageBox::StandardButton answer = ShowMessage(
        MsgIcon::Information, LangText[9930], LangText[1025], QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No)
        return true;
    // Kept: the page's own "Aceptar", which closes the dialog, or keeps it
    // open with the reason when it cannot store them.
    if (answer == QMessageBox::Yes || answer == QMessageBox::Ok)
        BitBtnAceptarSClick();
    return false;
}

void TFormSujetos::closeEvent(QCloseEvent *event)
{
    // m_leaving marks that the question is being dealt with. The accept run from MayLeave may call
    // close() itself, and without the mark this would ask a second time. A hidden dialog is not
    // asked about.
    if (isVisible() && !m_leaving) {
        // The mark goes back to its former value on every way out of this block, the early return
        // included, so a later close asks again.
        const QScopedValueRollback leaving(m_leaving, true);
        if (!MayLeave()) {
            event->ignore();
            return;
        }
    }
    DimmedDialog::closeEvent(event);
}

void TFormSujetos::showEvent(QShowEvent *event)
{
    DimmedDialog::showEvent(event);
    // The link pages are filled by their openers after the dialog is made.
    const int mode = Mode();
    // Taken only while no snapshot exists, so hiding the dialog and showing it again does not make
    // edited values count as the opened ones.
    if (m_openedState.isNull() && mode >= 4 && mode <= 6)
        NotePageOpened();
}

void TFormSujetos::resizeEvent(QResizeEvent *event)
{
    DimmedDialog::resizeEvent(event);
    // One pixel wider than the window on each side, which puts the header's left and right border
    // lines out of sight.
    FlatPanelSujetos->setGeometry(-1, 0, width() + 2, kHeaderHeight);
    PlaceBusyImage();
    LayoutButtons();
    // The window is centred again at each resize, since the modes differ in size. It uses the
    // available area of its screen, which leaves out task bars.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// ---------------------------------------------------------------- show, activate, close

bool TFormSujetos::event(QEvent *e)
{
    // Both kinds of event are only observed here and still go on to the base class. Moves over the
    // bare dialog arrive without a pressed button because the constructor turned mouse tracking
    // on.
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    else if (e->type() == QEvent::MouseMove && !childAt(static_cast<QMouseEvent *>(e)->position().toPoint()))
        FormMouseMove();
    return DimmedDialog::event(e);
}

// Runs each time the window becomes active, so also after a message box closes. Whatever is added
// here must bear being repeated in the middle of an entry.
void TFormSujetos::FormActivate()
{
    PaintHeader(Program().AccentColor);
    const int mode = Mode();
    // Modes -1, 2, 3, 8 and 9 are left alone: they keep the visibility that the page switch gave
    // the data panel.
    if (mode != 8 && mode != 9 && mode != -1 && (mode < 2 || mode > 3))
        PanelDatosRegistro->setVisible(true);
    if (mode == 1) {
        if (Panel_Usuario->isVisible() && FCB_Select_UsuarioEquipo->isVisible())
            FCB_Select_UsuarioEquipo->setFocus();
        else if (FCB_Equipo->isVisible())
            FCB_Equipo->setFocus();
        const bool profile = !Program().CurrentUserName.isEmpty();
        // The team choice is set up again only without a profile, or when no team is chosen and no
        // new name is being entered. Coming back from a message box thus does not disturb a choice
        // or a half-typed name.
        if (!profile || (LabelMiniPanel_Equipo->text().isEmpty() && !Edit_Nuevo_EquipoTemp->isVisible()))
            ShowTeamChoice(profile);
        Image1->hide();
    }
    if (mode == 4 && Edit_URL->isVisible())
        Edit_URL->setFocus();
    ArrangeKeyPanel();
    setWindowTitle(QString());
    Timer4->start();
}

void TFormSujetos::PaintHeader(const QColor &accent)
{
    // Only the header itself: a style without a selector would frame the
    // busy image too, which then looks like a blank button.
    FlatPanelSujetos->setStyleSheet(QStringLiteral("QLabel#FlatPanelSujetos{background:%1; color:%2; border:1px solid %3;}")
                                        .arg(accent.name(), IsLightColor(accent) ? QStringLiteral("black")
                                                                                 : QStringLiteral("white"),
                                             DarkenColor(accent, 50).name()));
}

void TFormSujetos::Timer4Timer()
{
    // The timer keeps running while the bars are hidden, for lack of room or at sign-in; the
    // drawing is skipped then.
    if (!Image1->isVisible())
        return;
    // The picture has an alpha channel and starts transparent, so the header's colour shows around
    // the bars.
    QImage img(Image1->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // The value returned is handed in again at the next tick, which is how the drawing advances
    // from one frame to the next.
    m_busyTag = DrawBusyIndicator(&img, Program().AccentColor, m_busyTag);
    Image1->setPixmap(QPixmap::fromImage(img));
}

// Both accept() and reject() end here. The steps for a rejection put shared state back before the
// base class closes the dialog, so the code that opened it already finds the old state.
void TFormSujetos::done(int result)
{
    // Left without "Aceptar": the competition types as they were stored
    // (before what follows reads another team-season's in their place).
    if (result == QDialog::Rejected && m_competitionsAtOpen && Form_Datos) {
        Form_Datos->HG_Competiciones.Restore(*m_competitionsAtOpen);
        // Put back after the rows, so the table ends with the mark it had at opening whatever
        // Restore does to it.
        Form_Datos->HG_Competiciones.Tag = m_competitionsTagAtOpen;
    }
    // Dropped after an accept too, so that a later end of the same dialog cannot bring the old
    // rows back over accepted ones.
    m_competitionsAtOpen.reset();
    // Choosing a profile only to open another window: a cancel leaves the
    // active profile as it was.
    if (result == QDialog::Rejected && MainWindow() && (SujetosMode == 8 || SujetosMode == 9))
        Program().CurrentUserName = m_userAtOpen;
    if (result == QDialog::Rejected)
        DropUnsavedCopy();
    // A fixture page left without its accept: the fixture stays on its day,
    // and so does the desk's choice of day.
    if (result == QDialog::Rejected && SujetosMode == 0 && MainWindow() && !m_fixtureOpenedOn.isEmpty()
        && FlatPanelSujetos->toolTip() != m_fixtureOpenedOn)
        MainWindow()->Panel_Titulo_Temp->setToolTip(m_fixtureOpenedOn);
    if (result == QDialog::Rejected && m_fromSignIn)
        ReturnToWhatWasOpen();
    DimmedDialog::done(result);
}

void TFormSujetos::hideEvent(QHideEvent *e)
{
    Timer4->stop();
    DimmedDialog::hideEvent(e);
    // Waiting events are handled inside the hide, so other handlers of the program may run before
    // the code that closed the dialog goes on.
    QCoreApplication::processEvents();
}

bool TFormSujetos::eventFilter(QObject *watched, QEvent *e)
{
    if (!m_filtering)
        return false;
    // The first handler that returns true takes the event; those after it and the branches below
    // do not see it. The order of the calls therefore decides when two of them care about the same
    // control.
    if (TeamPageEvent(watched, e) || GuardEvent(watched, e) || FixtureEvent(watched, e)
        || TeamDataEvent(watched, e) || SquadEvent(watched, e) || CompetitionEvent(watched, e))
        return true;
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Escape in the key field is handled here and does not reach keyPressEvent, so it does not
        // leave the sign-in as it does elsewhere on that page.
        if (watched == Edit_Password && (enter || key == Qt::Key_Escape)) {
            EditPasswordKey(key);
            return true;
        }
        // In modes 8 and 9 Enter accepts the name. Elsewhere it moves the focus away, and the
        // FocusOut branch below then creates the profile, so typing a name and pressing Enter does
        // the same as clicking elsewhere.
        if (watched == Edit_Nuevo_UsuarioEquipo && enter && !Edit_Nuevo_UsuarioEquipo->text().isEmpty()) {
            if (Mode() == 8 || Mode() == 9)
                BitBtnAceptarSClick();
            else
                Panel_Usuario->setFocus(); // leaving the field creates the profile
            return true;
        }
        if (watched == Edit_Nuevo_TempEquipo && enter) {
            // Enter does what the button would do, and nothing while the button is hidden or
            // disabled. The key is consumed in both cases.
            if (BtnNuevoEquipoTemp->isVisible() && BtnNuevoEquipoTemp->isEnabled())
                BtnNuevoEquipoTempClick();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && watched == Edit_Nuevo_UsuarioEquipo) {
        // A message box or another window taking the focus is no leaving of
        // the field: a refused name waits there to be corrected.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return DimmedDialog::eventFilter(watched, e);
        // Modes 8 and 9 are left out because there the accept button takes the name; leaving the
        // field for that button must not create the profile beforehand.
        if (Mode() < 8 && !Edit_Nuevo_UsuarioEquipo->text().isEmpty() && Edit_Nuevo_UsuarioEquipo->isVisible()) {
            // Deferred: the field may be hidden or refocused by what the creation shows.
            QTimer::singleShot(0, this, [this] {
                // Checked again because time has passed: the name may have been cleared between
                // losing the focus and this call.
                if (Edit_Nuevo_UsuarioEquipo->text().isEmpty())
                    return;
                CreateUserProfile();
            });
        } else if (Mode() < 8) {
            // A field left empty is put away, which uncovers the label or list under it.
            Edit_Nuevo_UsuarioEquipo->hide();
        }
    }
    return DimmedDialog::eventFilter(watched, e);
}


// ---------------------------------------------------------------- accept

void TFormSujetos::BitBtnAceptarSClick()
{
    if (!MainWindow() || !Form_Datos) {
        close();
        return;
    }
    // A break leads to EndCommit, which closes the dialog as accepted. A return leaves the end to
    // the branch: either it has closed the dialog itself or the page stays open.
    switch (Mode()) {
    case -1:
        close();
        return;
    case 0:
        // False keeps the page open with its values. The commits of the own team, rivals, web and
        // link pages are used in the same way.
        if (!CommitFixture())
            return;
        break;
    case 1:
        CommitSignIn();
        return; // ends the commit itself (or stops at a key)
    case 2:
        // The chooser's button reads "Cancelar": it leaves without saving.
        if (BitBtnAceptarS->property("Tag").toInt() == 0) {
            reject();
            return;
        }
        if (!CommitOwnTeam())
            return;
        // Released only after a successful commit. Until then a cancel still runs DropUnsavedCopy
        // for a copied season that was not accepted.
        m_unsavedCopy.reset();
        break;
    case 3:
        if (!CommitRivals())
            return;
        // A season just copied from the latest one is accepted here as on
        // its own-team page: its file holds its own text from now on, not
        // the latest season's as it was copied.
        if (m_unsavedCopy && !Form_Datos->SaveTeamSeasonFileTelling(QStringLiteral("GEQU3140")))
            return;
        m_unsavedCopy.reset();
        break;
    case 4:
        if (!CommitWeb())
            return;
        break;
    case 5:
    case 6:
        if (!CommitLink())
            return;
        break;
    case 8:
    case 9:
        CommitProfileChoice();
        return;
    default:
        close();
        return;
    }
    EndCommit();
}

void TFormSujetos::EndCommit()
{
    if (MainWindow())
        MainWindow()->Label_EQUIPO2->setText(MainWindow()->Label_EQUIPO1->text());
    // Comes last because accept() runs done(), which hides the dialog and hands control back to
    // its opener. With an accepted result none of the steps that restore old state are run.
    accept();
}
