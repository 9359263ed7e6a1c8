#include "teams/UnitSujetos.h"

#include "platform/ClickLabel.h"
#include "options/UnitOptions.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeNames.h"
#include "shell/Calend.h"
#include "shell/Colors.h"
#include "shell/ErrorLog.h"
#include "shell/Formats.h"
#include "shell/LanguageTable.h"
#include "shell/MemoFields.h"
#include "shell/PictureControls.h"
#include "shell/ProceduralIcons.h"
#include "shell/SystemHelpers.h"
#include "teams/TeamLists.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "teams/UserOptions.h"
#include "teams/UserProfiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {
constexpr int kHeaderHeight = 40;
constexpr int kMargin = 10;

// Characters a new profile or team name never holds.
const char kNameFilter[] = "[^#$%&/\\\\()!*\u00e7^:;\u00a1?\u00bf<>\"]*";

template <class W>
W *Make(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QFrame *MakePanel(QWidget *parent, const char *name)
{
    auto *f = Make<QFrame>(parent, name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setStyleSheet(QStringLiteral("QFrame#%1{background:white; border:1px solid #c8c8c8;}").arg(QLatin1String(name)));
    return f;
}

QLabel *MakeTitle(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *l = Make<QLabel>(parent, name);
    l->setText(text);
    l->setStyleSheet(QStringLiteral("background:#5a5a5a; color:white; padding-left:4px;"));
    return l;
}

QToolButton *MakeSmallButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = Make<QToolButton>(parent, name);
    b->setText(text);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The label-and-box parts of a choice panel: its title "MiniPanel2_" + what,
// the label "LabelMiniPanel_" + what, the box "FCB_" + what and the
// new-name field (the caller names the last two where they differ).
void MakeNameChoice(QFrame *panel, const char *what, QLabel **title, ClickLabel **label, QComboBox **box,
                    QLineEdit **field)
{
    const QByteArray w(what);
    *title = MakeTitle(panel, ("MiniPanel2_" + w).constData());
    *label = Make<ClickLabel>(panel, ("LabelMiniPanel_" + w).constData());
    *box = Make<QComboBox>(panel, ("FCB_" + w).constData());
    *field = Make<QLineEdit>(panel, ("Edit_Nuevo_" + w).constData());
}

void CopyTable(TextTable &to, const TextTable &from)
{
    to.SetColCount(from.ColCount());
    to.Clear(from.RowCount());
    for (int row = 0; row < from.RowCount(); ++row)
        to.SetRow(row, from.Row(row));
}

void WarnTeamSeasonChoice(const QString &code, const std::exception &e)
{
    ShowMessage(MsgIcon::Warning, QStringLiteral("No se ha podido cargar los datos del Equipo y la Temporada seleccionados."),
                QStringLiteral("Información"));
    WriteLog(QStringLiteral("Exception: ") + code + u' ' + QString::fromLocal8Bit(e.what()));
}

QString Quoted(const QString &s)
{
    return u'"' + s + u'"';
}

// The pages of each job; the dialog shows exactly these.
const QHash<int, QStringList> &PageTable()
{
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
             "Panel_CampoJuego", "Panel_TW_Competic"}},
        {3, {"Panel_EPropio_Rivales", "Panel_Menu_Equipo", "PanelDatosRegistro", "Panel_TW_Competic",
             "MiniPanel_LogoEquipo", "MiniPanel_TempColor", "MiniPanel_NCorto", "MiniPanel_Pais", "Panel_CampoJuego",
             "PanelObservaciones", "Panel_Web"}},
        {4, {"PanelDatosRegistro", "MiniPanel_LogoEquipo", "Panel_Web"}},
        {5, {"PanelDatosRegistro", "Panel_Icon", "Panel_Identificador", "Panel_Descripcion", "Panel_Link"}},
        {6, {"PanelDatosRegistro", "Panel_Icon", "Panel_Identificador", "Panel_Descripcion", "Panel_Link"}},
        {8, {"Panel_Usuario"}},
        {9, {"Panel_Usuario"}},
    };
    return table;
}
} // namespace

QStringList TFormSujetos::PagesOfMode(int mode)
{
    return PageTable().value(mode);
}

QStringList TFormSujetos::AllPages()
{
    QStringList all;
    for (const QStringList &pages : PageTable())
        for (const QString &p : pages)
            if (!all.contains(p))
                all.append(p);
    return all;
}

TFormSujetos::TFormSujetos(QWidget *parent)
    : DimmedDialog(parent)
{
    setObjectName(QStringLiteral("FormSujetos"));
    setWindowTitle(QString());
    if (Form2)
        SujetosMode = Form2->SujetosMode;
    m_fromSignIn = SujetosMode == 1;
    if (Form2)
        m_userAtOpen = Form2->CurrentUserName;
    setStyleSheet(QStringLiteral("TFormSujetos{background:#f0f0f0;}"));

    FlatPanelSujetos = Make<QLabel>(this, "FlatPanelSujetos");
    FlatPanelSujetos->setAlignment(Qt::AlignCenter);
    QFont hf = FlatPanelSujetos->font();
    hf.setPointSize(hf.pointSize() + 3);
    hf.setBold(true);
    FlatPanelSujetos->setFont(hf);
    Image1 = Make<QLabel>(FlatPanelSujetos, "Image1");
    Timer4 = Make<QTimer>(this, "Timer4");
    Timer4->setInterval(200);
    connect(Timer4, &QTimer::timeout, this, &TFormSujetos::Timer4Timer);

    // ---- user panel ----
    Panel_Usuario = MakePanel(this, "Panel_Usuario");
    MiniPanel_Usuario = MakePanel(Panel_Usuario, "MiniPanel_Usuario");
    MakeNameChoice(MiniPanel_Usuario, "Usuario", &MiniPanel2_Usuario, &LabelMiniPanel_Usuario, &FCB_Select_UsuarioEquipo,
                   &Edit_Nuevo_UsuarioEquipo);
    FCB_Select_UsuarioEquipo->setObjectName(QStringLiteral("FCB_Select_UsuarioEquipo"));
    Edit_Nuevo_UsuarioEquipo->setObjectName(QStringLiteral("Edit_Nuevo_UsuarioEquipo"));
    Btn_MasUsuario = MakeSmallButton(MiniPanel2_Usuario, "Btn_MasUsuario", QStringLiteral("+"));
    Btn_MenosUsuario = MakeSmallButton(MiniPanel2_Usuario, "Btn_MenosUsuario", QStringLiteral("−"));
    Btn_PanelGrabacion = MakeSmallButton(MiniPanel2_Usuario, "Btn_PanelGrabacion", QString());
    Btn_Usuario = MakeSmallButton(Panel_Usuario, "Btn_Usuario", QStringLiteral("⚙"));
    Btn_NuevoUsuario = MakeSmallButton(Panel_Usuario, "Btn_NuevoUsuario", QStringLiteral("＋"));
    Btn_Herramientas = MakeSmallButton(Panel_Usuario, "Btn_Herramientas", QStringLiteral("✎"));

    // ---- data panel: team, season, crest, key ----
    PanelDatosRegistro = MakePanel(this, "PanelDatosRegistro");
    MiniPanel_Equipo = MakePanel(PanelDatosRegistro, "MiniPanel_Equipo");
    MakeNameChoice(MiniPanel_Equipo, "Equipo", &MiniPanel2_Equipo, &LabelMiniPanel_Equipo, &FCB_Equipo,
                   &Edit_Nuevo_EquipoTemp);
    Edit_Nuevo_EquipoTemp->setObjectName(QStringLiteral("Edit_Nuevo_EquipoTemp"));
    Btn_MasCompetic = MakeSmallButton(MiniPanel2_Equipo, "Btn_MasCompetic", QStringLiteral("+"));
    Btn_MenosCompetic = MakeSmallButton(MiniPanel2_Equipo, "Btn_MenosCompetic", QStringLiteral("−"));
    MiniPanel_Temporada = MakePanel(PanelDatosRegistro, "MiniPanel_Temporada");
    MakeNameChoice(MiniPanel_Temporada, "Temporada", &MiniPanel2_Temporada, &LabelMiniPanel_Temporada, &FCB_Temporada,
                   &Edit_Nuevo_TempEquipo);
    Edit_Nuevo_TempEquipo->setObjectName(QStringLiteral("Edit_Nuevo_TempEquipo"));
    Label_Inicio0 = Make<QLabel>(MiniPanel_Temporada, "Label_Inicio0");
    Label_Inicio0->setText(QStringLiteral("Inicio:"));
    Label_Inicio1 = Make<QLabel>(MiniPanel_Temporada, "Label_Inicio1");
    Label_Final0 = Make<QLabel>(MiniPanel_Temporada, "Label_Final0");
    Label_Final0->setText(QStringLiteral("Final:"));
    Label_Final1 = Make<QLabel>(MiniPanel_Temporada, "Label_Final1");
    ImgEscudoEquipoTemp = Make<QLabel>(PanelDatosRegistro, "ImgEscudoEquipoTemp");
    ImgEscudoEquipoTemp->setAlignment(Qt::AlignCenter);
    MiniPanel_EquipoLocal = MakePanel(PanelDatosRegistro, "MiniPanel_EquipoLocal");
    Label_CA = Make<QLabel>(MiniPanel_EquipoLocal, "Label_CA");
    Label_CA->setText(QStringLiteral("Clave de acceso:"));
    Edit_Password = Make<QLineEdit>(MiniPanel_EquipoLocal, "Edit_Password");
    Edit_Password->setEchoMode(QLineEdit::Password);
    Edit_Password->setMaxLength(10);
    Btn_Password = Make<QPushButton>(PanelDatosRegistro, "Btn_Password");
    Btn_Password->setText(QStringLiteral("Proteger con Clave"));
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
    MemoObservaciones = Make<QPlainTextEdit>(PanelObservaciones, "MemoObservaciones");
    Img_EscudoEA = Make<QLabel>(PanelDatosRegistro, "Img_EscudoEA");
    Img_EscudoEB = Make<QLabel>(PanelDatosRegistro, "Img_EscudoEB");
    for (QLabel *crest : {Img_EscudoEA, Img_EscudoEB}) {
        crest->setStyleSheet(QStringLiteral("background:white;"));
        crest->setAlignment(Qt::AlignCenter);
    }
    Btn_CrearLumo_desdeCompetic = Make<QPushButton>(PanelDatosRegistro, "Btn_CrearLumo_desdeCompetic");
    Btn_InformesTecnicos = Make<QPushButton>(PanelDatosRegistro, "Btn_InformesTecnicos");
    Btn_Informe_Rival0 = Make<QPushButton>(PanelDatosRegistro, "Btn_Informe_Rival0");
    Btn_Informe_Rival0->setText(QStringLiteral("Equipo rival"));
    Btn_Informe_PlanJuego0 = Make<QPushButton>(PanelDatosRegistro, "Btn_Informe_PlanJuego0");
    Btn_Informe_PlanJuego0->setText(QStringLiteral("Plan de juego"));
    Btn_Informe_Equipo0 = Make<QPushButton>(PanelDatosRegistro, "Btn_Informe_Equipo0");
    Btn_Informe_Equipo0->setText(QStringLiteral("Equipo propio"));
    Panel_TW_Competic = MakePanel(PanelDatosRegistro, "Panel_TW_Competic");
    TreeView_Competic = Make<QTreeWidget>(Panel_TW_Competic, "TreeView_Competic");
    TreeView_Competic->setHeaderHidden(true);
    MiniPanel_LogoEquipo = MakePanel(PanelDatosRegistro, "MiniPanel_LogoEquipo");
    MiniPanel_TempColor = MakePanel(PanelDatosRegistro, "MiniPanel_TempColor");
    MiniPanel_NCorto = MakePanel(PanelDatosRegistro, "MiniPanel_NCorto");
    MiniPanel_Pais = MakePanel(PanelDatosRegistro, "MiniPanel_Pais");
    Panel_CampoJuego = MakePanel(PanelDatosRegistro, "Panel_CampoJuego");
    Panel_Web = MakePanel(PanelDatosRegistro, "Panel_Web");
    Edit_URL = Make<QLineEdit>(Panel_Web, "Edit_URL");
    Panel_Icon = MakePanel(PanelDatosRegistro, "Panel_Icon");
    Panel_Identificador = MakePanel(PanelDatosRegistro, "Panel_Identificador");
    Edit_Identificador = Make<QLineEdit>(Panel_Identificador, "Edit_Identificador");
    Edit_Identificador->setMaxLength(14);
    Panel_Descripcion = MakePanel(PanelDatosRegistro, "Panel_Descripcion");
    Edit_LinkDescripcion = Make<QLineEdit>(Panel_Descripcion, "Edit_LinkDescripcion");
    Panel_Link = MakePanel(PanelDatosRegistro, "Panel_Link");
    Edit_Link = Make<QLineEdit>(Panel_Link, "Edit_Link");
    TreeView_Plantilla = Make<QTreeWidget>(PanelDatosRegistro, "TreeView_Plantilla");
    TreeView_Plantilla->hide();
    Panel_Menu_Equipo = MakePanel(this, "Panel_Menu_Equipo");
    // Captions of the pages whose fields come with their own editors.
    const std::pair<QFrame *, const char *> captions[] = {
        {MiniPanel_Resultado, "Resultado"}, {MiniPanel_EquipoVisitante, "Equipo Visitante"},
        {PanelObservaciones, "Observaciones"}, {MiniPanel_LogoEquipo, "Escudo"}, {MiniPanel_TempColor, "Colores"},
        {MiniPanel_NCorto, "Nombre corto"}, {MiniPanel_Pais, "País"}, {Panel_CampoJuego, "Campo de juego"},
        {Panel_Web, "Web"}, {Panel_Icon, "Icono"}, {Panel_Identificador, "Identificador"},
        {Panel_Descripcion, "Descripción"}, {Panel_Link, "Vínculo"}, {Panel_TW_Competic, ""}};
    for (const auto &[panel, caption] : captions) {
        QLabel *title = MakeTitle(panel, "", QString::fromUtf8(caption));
        title->setObjectName(QString());
        title->setGeometry(0, 0, 2000, 20);
        title->lower();
    }

    Panel_EPropio_Rivales = MakePanel(this, "Panel_EPropio_Rivales");
    Btn_EquipoPropio = Make<QPushButton>(Panel_EPropio_Rivales, "Btn_EquipoPropio");
    Btn_EquiposRivales = Make<QPushButton>(Panel_EPropio_Rivales, "Btn_EquiposRivales");
    Btn_EquiposRivales->setText(QStringLiteral("Equipos rivales"));

    // ---- buttons ----
    Panel_Botones_FormSujetos = Make<QFrame>(this, "Panel_Botones_FormSujetos");
    Panel_Botones_FormSujetos->setProperty("Tag", 0);
    BitBtnAceptarS = Make<QPushButton>(this, "BitBtnAceptarS");
    BitBtnAyudaS = Make<QPushButton>(this, "BitBtnAyudaS");
    BtnNuevoEquipoTemp = Make<QPushButton>(this, "BtnNuevoEquipoTemp");
    for (QPushButton *b : {BitBtnAceptarS, BitBtnAyudaS, BtnNuevoEquipoTemp}) {
        b->setIconSize(QSize(42, 21));
        b->setMinimumHeight(34);
        b->setAutoDefault(false);
    }
    BitBtnAceptarS->setProperty("Tag", 1);
    BtnNuevoEquipoTemp->hide();

    // Name fields drop the characters a folder name cannot hold; seasons take digits and hyphens.
    const QRegularExpression names(QString::fromUtf8(kNameFilter));
    Edit_Nuevo_UsuarioEquipo->setValidator(new QRegularExpressionValidator(names, this));
    Edit_Nuevo_EquipoTemp->setValidator(new QRegularExpressionValidator(names, this));
    Edit_Nuevo_TempEquipo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), this));

    for (QWidget *w : {static_cast<QWidget *>(Edit_Nuevo_UsuarioEquipo), static_cast<QWidget *>(Edit_Password),
                       static_cast<QWidget *>(Edit_Nuevo_TempEquipo), static_cast<QWidget *>(Edit_Nuevo_EquipoTemp)})
        w->installEventFilter(this);

    connect(BitBtnAceptarS, &QPushButton::clicked, this, &TFormSujetos::BitBtnAceptarSClick);
    connect(BtnNuevoEquipoTemp, &QPushButton::clicked, this, &TFormSujetos::BtnNuevoEquipoTempClick);
    connect(FCB_Select_UsuarioEquipo, &QComboBox::activated, this, &TFormSujetos::FCB_Select_UsuarioEquipoChange);
    connect(FCB_Equipo, &QComboBox::activated, this, &TFormSujetos::FCB_EquipoChange);
    connect(FCB_Temporada, &QComboBox::activated, this, &TFormSujetos::FCB_TemporadaChange);
    connect(Btn_MasUsuario, &QToolButton::clicked, this, &TFormSujetos::Btn_MasUsuarioClick);
    connect(Btn_NuevoUsuario, &QToolButton::clicked, this, &TFormSujetos::Btn_MasUsuarioClick);
    connect(Btn_MenosUsuario, &QToolButton::clicked, this, &TFormSujetos::Btn_MenosUsuarioClick);
    connect(Btn_PanelGrabacion, &QToolButton::clicked, this, &TFormSujetos::Btn_PanelGrabacionClick);
    connect(Btn_Usuario, &QToolButton::clicked, this, [this] {
        if (!Form2)
            return;
        Form2->OptionsPage = 0;
        if (Mode() == 8)
            hide(); // ends the dialog without giving the profile back
        Form2->OpenOptionsPage(0, 0);
        RestoreOverlay();
    });
    connect(Btn_Herramientas, &QToolButton::clicked, this, [this] {
        if (Form2 && !Form2->CurrentUserName.isEmpty()) {
            Form2->OptionsPage = 8;
            Form2->OpenOptionsPage(8, 0);
            RestoreOverlay();
        }
    });
    connect(Btn_Password, &QPushButton::clicked, this, &TFormSujetos::Btn_PasswordClick);
    connect(Btn_MasCompetic, &QToolButton::clicked, this, &TFormSujetos::Btn_MasCompeticClick);
    connect(Edit_Nuevo_EquipoTemp, &QLineEdit::textEdited, this, &TFormSujetos::Edit_Nuevo_EquipoTempChange);
    connect(Edit_Nuevo_TempEquipo, &QLineEdit::textEdited, this, &TFormSujetos::Edit_Nuevo_TempEquipoChange);
    connect(Edit_Nuevo_UsuarioEquipo, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int m = Mode();
        BitBtnAceptarS->setEnabled((m == 8 || m == 9) && !text.isEmpty());
    });
    for (QLineEdit *target : {Edit_URL, Edit_Link})
        connect(target, &QLineEdit::textEdited, this, [this] {
            if (Mode() >= 4 && Mode() <= 6)
                BitBtnAceptarS->setEnabled(true);
        });
    connect(Btn_EquipoPropio, &QPushButton::clicked, this, &TFormSujetos::Btn_EquipoPropioClick);
    connect(Btn_EquiposRivales, &QPushButton::clicked, this, &TFormSujetos::Btn_EquiposRivalesClick);
    connect(Btn_CrearLumo_desdeCompetic, &QPushButton::clicked, this, [] {
        if (Form2)
            Form2->ShowFeatureUnavailable();
    });

    // The label-and-box pattern: a click on the label shows its box, or the
    // new-name field when the box's list is empty.
    const auto reveal = [](QComboBox *box, QLineEdit *field) {
        QWidget *shown = box->count() > 0 ? static_cast<QWidget *>(box) : field;
        if (shown == field)
            field->clear();
        shown->show();
        shown->raise();
        shown->setFocus();
    };
    connect(LabelMiniPanel_Usuario, &ClickLabel::clicked, this, [this, reveal] {
        if (FCB_Select_UsuarioEquipo->count() > 0)
            reveal(FCB_Select_UsuarioEquipo, Edit_Nuevo_UsuarioEquipo);
        else
            Btn_MasUsuarioClick();
    });
    connect(LabelMiniPanel_Equipo, &ClickLabel::clicked, this, [this, reveal] {
        if (Mode() == 1 && Form2 && !Form2->CurrentUserName.isEmpty())
            reveal(FCB_Equipo, Edit_Nuevo_EquipoTemp);
    });
    connect(LabelMiniPanel_Temporada, &ClickLabel::clicked, this, [this, reveal] {
        if (Mode() == 1 && FCB_Temporada->isEnabled())
            reveal(FCB_Temporada, Edit_Nuevo_TempEquipo);
    });

    try {
        SetAcceptLook(true);
        if (Form2) {
            BitBtnAyudaS->setIcon(Form2->ImageList_Btn21x42.Get(4));
            BtnNuevoEquipoTemp->setIcon(Form2->ImageList_Btn21x42.Get(6));
        }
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
        if ((SujetosMode == 2 || SujetosMode == 3) && Form_Datos) {
            CopyTable(HG_Jug_FormSuj, Form_Datos->HG_Jugadores);
            CopyTable(HG_Equipos, Form_Datos->HG_Equipos);
        }
        ShowSujetosMode(SujetosMode);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: OFSU3901 ") + QString::fromLocal8Bit(e.what()));
    }
}

TFormSujetos::~TFormSujetos() = default;

int TFormSujetos::Mode() const
{
    return Form2 ? Form2->SujetosMode : SujetosMode;
}

void TFormSujetos::SetHeader(const QString &text)
{
    FlatPanelSujetos->setText(text);
}

// ---------------------------------------------------------------- layout

void TFormSujetos::ShowSujetosMode(int mode)
{
    const QStringList shown = PagesOfMode(mode);
    for (const QString &name : AllPages())
        if (QWidget *w = findChild<QWidget *>(name))
            w->setVisible(shown.contains(name));
    Panel_Botones_FormSujetos->hide();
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
    MiniPanel2_Equipo->setText(mode == 0 ? QStringLiteral("          Competición") : LangText[9030]);
    FCB_Equipo->setEditable(false);

    QRect data;
    switch (mode) {
    case -1:
        SetHeader(LangText[2175]);
        break;
    case 0: {
        QString day = Form2 ? Form2->Panel_Titulo_Temp->toolTip() : QString();
        QDate date = ParseDate(day);
        if (!date.isValid()) {
            day = QStringLiteral("01/09/1900");
            date = QDate(1900, 9, 1);
        }
        SetHeader(QStringLiteral("%1  %2  %3").arg(date.day(), 2, 10, QLatin1Char('0')).arg(LangText[500 + date.month()]).arg(date.year(), 4, 10, QLatin1Char('0')));
        FlatPanelSujetos->setToolTip(day);
        setWindowTitle(QStringLiteral(" Editar Competición"));
        data = QRect(kMargin, kHeaderHeight + kMargin, 640, 330);
        MiniPanel_Equipo->setGeometry(10, 10, 300, 56);
        MiniPanel_Resultado->setGeometry(320, 10, 100, 56);
        MiniPanel_EquipoLocal->setGeometry(10, 76, 300, 56);
        MiniPanel_EquipoVisitante->setGeometry(320, 76, 300, 56);
        Img_EscudoEA->setGeometry(10, 142, 64, 64);
        Img_EscudoEB->setGeometry(320, 142, 64, 64);
        PanelObservaciones->setGeometry(10, 216, 410, 100);
        Btn_CrearLumo_desdeCompetic->setGeometry(430, 142, 200, 40);
        Btn_InformesTecnicos->setGeometry(430, 192, 200, 40);
        Btn_Informe_Rival0->setGeometry(430, 236, 200, 24);
        Btn_Informe_PlanJuego0->setGeometry(430, 262, 200, 24);
        Btn_Informe_Equipo0->setGeometry(430, 288, 200, 24);
        Btn_CrearLumo_desdeCompetic->setText(LangText[9000]);
        Btn_InformesTecnicos->setText(QStringLiteral("Informes Técnicos"));
        for (QPushButton *b : {Btn_Informe_Rival0, Btn_Informe_PlanJuego0, Btn_Informe_Equipo0})
            b->setEnabled(false);
        FCB_Equipo->setGeometry(6, 26, 288, 24);
        FCB_ELocal->setGeometry(6, 26, 288, 24);
        FCB_EVisitante->setGeometry(6, 26, 288, 24);
        Edit_Resultado->setGeometry(6, 26, 88, 24);
        MemoObservaciones->setGeometry(6, 24, 398, 70);
        if (Form_Datos) {
            FillCompetitionList(nullptr, FCB_Equipo);
            FillRivalLists(false, true, true, nullptr, FCB_ELocal, FCB_EVisitante);
        }
        break;
    }
    case 1: {
        SetHeader(LangText[2105]);
        Panel_Usuario->setGeometry(kMargin, kHeaderHeight + kMargin, 430, 64);
        data = QRect(kMargin, Panel_Usuario->geometry().bottom() + 1 + kMargin, 430, 200);
        MiniPanel_Equipo->setGeometry(10, 10, 200, 56);
        MiniPanel_Temporada->setGeometry(220, 10, 100, 56);
        ImgEscudoEquipoTemp->setGeometry(330, 10, 90, 90);
        MiniPanel_EquipoLocal->setGeometry(10, 110, 410, 40);
        Btn_Password->setGeometry(MiniPanel_EquipoLocal->geometry());
        Btn_Password->raise();
        Btn_MasCompetic->setParent(MiniPanel2_Equipo);
        Btn_MenosCompetic->setParent(MiniPanel2_Equipo);
        Btn_MasCompetic->setToolTip(LangText[2185]);
        Btn_MenosCompetic->setToolTip(LangText[2181]);
        Btn_MasCompetic->show();
        Btn_MenosCompetic->show();
        Label_CA->setText(QStringLiteral("Clave de acceso:"));
        m_newKey.clear();
        ShowKeyButton(false);
        BitBtnAceptarS->setEnabled(false);

        // Profiles.
        RefillProfiles();
        const int profiles = FCB_Select_UsuarioEquipo->count();
        FCB_Select_UsuarioEquipo->hide();
        Edit_Nuevo_UsuarioEquipo->hide();
        if (profiles == 0 && Form2) {
            Form2->CurrentUserName.clear();
            LabelMiniPanel_Usuario->clear();
        } else if (profiles == 1 && Form2) {
            Form2->CurrentUserName = FCB_Select_UsuarioEquipo->itemText(0);
        }
        const QString user = Form2 ? Form2->CurrentUserName : QString();
        const bool active = !user.isEmpty() && IsValidPathName(user)
                            && QFileInfo(Form2->DataRoot + QStringLiteral("Users/") + user).isDir();
        if (active) {
            FCB_Select_UsuarioEquipo->setCurrentText(user);
            LabelMiniPanel_Usuario->setText(user);
        } else {
            if (Form2)
                Form2->CurrentUserName.clear();
            LabelMiniPanel_Usuario->clear();
            FCB_Select_UsuarioEquipo->setVisible(profiles > 1);
        }
        ShowProfileButtons(active);

        // Teams.
        ListTeamFolders(1, Form2 ? Form2->DataRoot : QString(), FCB_Equipo);
        LabelMiniPanel_Equipo->clear();
        LabelMiniPanel_Temporada->clear();
        FCB_Temporada->setEnabled(false);
        ShowTeamChoice(active);
        SetHeader(FCB_Equipo->count() == 0 ? LangText[2107] : LangText[2105]);
        if (active)
            FCB_Select_UsuarioEquipoChange();
        break;
    }
    case 2:
    case 3: {
        SetHeader(mode == 2 ? LangText[2175] : LangText[2176]);
        Panel_Menu_Equipo->setGeometry(kMargin, kHeaderHeight + kMargin, 140, 330);
        data = QRect(160, kHeaderHeight + kMargin, 600, 330);
        const int quarter = data.width() / 4;
        int x = mode == 3 ? quarter + 20 : 10;
        if (mode == 3)
            Panel_TW_Competic->setGeometry(10, 10, quarter, data.height() - 20);
        MiniPanel_LogoEquipo->setGeometry(x, 10, 90, 90);
        MiniPanel_TempColor->setGeometry(x + 100, 10, 130, 40);
        MiniPanel_NCorto->setGeometry(x + 240, 10, 100, 40);
        MiniPanel_Pais->setGeometry(x + 100, 60, 240, 40);
        PanelObservaciones->setGeometry(x, 110, 200, 100);
        Panel_CampoJuego->setGeometry(x + 210, 110, 200, 100);
        MemoObservaciones->setGeometry(6, 24, 188, 70);
        if (mode == 2) {
            MiniPanel_Temporada->setGeometry(x + 350, 10, 220, 90);
            MiniPanel2_Temporada->setText(Form2 ? LangText[9086] : QString());
            Label_Inicio0->setGeometry(10, 30, 50, 20);
            Label_Inicio1->setGeometry(64, 30, 100, 20);
            Label_Final0->setGeometry(10, 58, 50, 20);
            Label_Final1->setGeometry(64, 58, 100, 20);
            Panel_TW_Competic->setGeometry(x, 220, 410, 100);
        } else {
            Panel_Web->setGeometry(x, 220, 410, 50);
            Edit_URL->setGeometry(6, 14, 398, 24);
        }
        Btn_MasCompetic->setParent(Panel_TW_Competic);
        Btn_MenosCompetic->setParent(Panel_TW_Competic);
        Btn_MasCompetic->setToolTip(LangText[mode == 2 ? 2184 : 2187]);
        Btn_MenosCompetic->setToolTip(LangText[mode == 2 ? 2182 : 2183]);
        Btn_MasCompetic->setGeometry(Panel_TW_Competic->width() - 44, 2, 20, 18);
        Btn_MenosCompetic->setGeometry(Panel_TW_Competic->width() - 22, 2, 20, 18);
        Btn_MasCompetic->show();
        Btn_MenosCompetic->show();
        TreeView_Competic->setGeometry(2, 22, Panel_TW_Competic->width() - 4, Panel_TW_Competic->height() - 24);
        // The chooser covers the client area below the header until a team is chosen.
        SetAcceptLook(false);
        Btn_EquipoPropio->setText(TeamSeasonPlace::TeamOf(Form2 ? Form2->TeamSeasonName : QString()));
        break;
    }
    case 4:
        SetHeader(LangText[2177]);
        data = QRect(kMargin, kHeaderHeight + kMargin, 460, 120);
        MiniPanel_LogoEquipo->setGeometry(10, 10, 90, 90);
        Panel_Web->setGeometry(110, 10, 340, 90);
        Edit_URL->setGeometry(6, 30, 328, 24);
        BitBtnAceptarS->setEnabled(false);
        break;
    case 5:
    case 6: {
        SetHeader(LangText[2173]);
        const int deskWidth = Form2 ? Form2->PanelEscritorio->width() : 1200;
        data = QRect(kMargin, kHeaderHeight + kMargin, qMax(420, deskWidth / 2), 170);
        Panel_Icon->setGeometry(10, 10, 64, 64);
        Panel_Identificador->setGeometry(84, 10, data.width() / 6 + 20, 64);
        Edit_Identificador->setGeometry(6, 30, data.width() / 6, 24);
        Panel_Descripcion->setGeometry(Panel_Identificador->geometry().right() + 10, 10,
                                       data.width() - Panel_Identificador->geometry().right() - 20, 64);
        Edit_LinkDescripcion->setGeometry(6, 30, Panel_Descripcion->width() - 12, 24);
        Panel_Link->setGeometry(10, 84, data.width() - 20, 70);
        Edit_Link->setGeometry(6, 30, Panel_Link->width() - 12, 24);
        Panel_Icon->setToolTip(QStringLiteral("Haga clic para insertar una imagen/icono asociada a este vínculo"));
        Panel_Botones_FormSujetos->setProperty("Tag", mode == 5 ? 6 : 5);
        BitBtnAceptarS->setEnabled(Edit_LinkDescripcion->property("Tag").toInt() == 1);
        break;
    }
    case 8:
    case 9: {
        SetHeader(LangText[2178]);
        Panel_Usuario->setGeometry(kMargin, kHeaderHeight + kMargin, 430, 64);
        data = QRect(kMargin, Panel_Usuario->y(), 430, Panel_Usuario->height());
        if (Form_Datos) {
            FCB_Select_UsuarioEquipo->clear();
            for (int i = 0; i < Form_Datos->FCB_ListadoPerfilesUsuario->count(); ++i)
                FCB_Select_UsuarioEquipo->addItem(Form_Datos->FCB_ListadoPerfilesUsuario->itemText(i));
        }
        RefillProfiles();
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
    MiniPanel_Usuario->setGeometry(0, 0, uw - 90, Panel_Usuario->height());
    MiniPanel2_Usuario->setGeometry(0, 0, MiniPanel_Usuario->width(), 20);
    Btn_MasUsuario->setGeometry(MiniPanel2_Usuario->width() - 66, 1, 20, 18);
    Btn_MenosUsuario->setGeometry(MiniPanel2_Usuario->width() - 44, 1, 20, 18);
    Btn_PanelGrabacion->setGeometry(MiniPanel2_Usuario->width() - 22, 1, 20, 18);
    for (QWidget *w : {static_cast<QWidget *>(LabelMiniPanel_Usuario), static_cast<QWidget *>(FCB_Select_UsuarioEquipo)})
        w->setGeometry(8, 28, MiniPanel_Usuario->width() - 16, 26);
    Edit_Nuevo_UsuarioEquipo->setGeometry(FCB_Select_UsuarioEquipo->geometry().adjusted(1, 1, -1, -1));
    Btn_Usuario->setGeometry(uw - 86, 8, 40, 48);
    Btn_NuevoUsuario->setGeometry(Btn_Usuario->geometry());
    Btn_Herramientas->setGeometry(uw - 44, 8, 40, 48);
    // The team and season panels' parts.
    for (QFrame *panel : {MiniPanel_Equipo, MiniPanel_Temporada}) {
        const int pw = panel->width();
        panel->findChild<QLabel *>(panel == MiniPanel_Equipo ? QStringLiteral("MiniPanel2_Equipo")
                                                              : QStringLiteral("MiniPanel2_Temporada"))
            ->setGeometry(0, 0, pw, 20);
    }
    if (mode == 1) {
        Btn_MasCompetic->setGeometry(MiniPanel_Equipo->width() - 44, 1, 20, 18);
        Btn_MenosCompetic->setGeometry(MiniPanel_Equipo->width() - 22, 1, 20, 18);
        for (QWidget *w : {static_cast<QWidget *>(LabelMiniPanel_Equipo), static_cast<QWidget *>(FCB_Equipo)})
            w->setGeometry(6, 26, MiniPanel_Equipo->width() - 12, 24);
        for (QWidget *w : {static_cast<QWidget *>(LabelMiniPanel_Temporada), static_cast<QWidget *>(FCB_Temporada)})
            w->setGeometry(6, 26, MiniPanel_Temporada->width() - 12, 24);
    }
    Edit_Nuevo_EquipoTemp->setGeometry(FCB_Equipo->geometry().adjusted(1, 1, -1, -1));
    Edit_Nuevo_TempEquipo->setGeometry(FCB_Temporada->geometry().adjusted(1, 1, -1, -1));

    PanelDatosRegistro->setGeometry(data);
    const int buttonH = qMax(BitBtnAceptarS->sizeHint().height(), BitBtnAceptarS->minimumHeight());
    const int clientW = Panel_Menu_Equipo->isVisibleTo(this)
                            ? data.x() + data.width() + Panel_Menu_Equipo->x()
                            : data.width() + 2 * data.x();
    const int clientH = data.y() + data.height() + buttonH + 40;
    setFixedSize(qMax(clientW, 300), clientH);
    if (mode == 2 || mode == 3 || mode == -1) {
        Panel_EPropio_Rivales->setGeometry(0, kHeaderHeight, width(), height() - kHeaderHeight);
        Panel_EPropio_Rivales->raise();
        Btn_EquipoPropio->setGeometry(width() / 2 - 150, Panel_EPropio_Rivales->height() / 2 - 70, 300, 60);
        Btn_EquiposRivales->setGeometry(Btn_EquipoPropio->x(), Btn_EquipoPropio->geometry().bottom() + 21, 300, 60);
    }
    LayoutButtons();
    ArrangeKeyPanel();
}

void TFormSujetos::SetAcceptLook(bool accept)
{
    BitBtnAceptarS->setIcon(Form2 ? Form2->ImageList_Btn21x42.Get(accept ? 0 : 2) : QIcon());
    BitBtnAceptarS->setText(LangText[accept ? 2000 : 2002]);
    BitBtnAceptarS->setProperty("Tag", accept ? 1 : 0);
}

void TFormSujetos::LayoutButtons()
{
    const int w = 140, h = qMax(BitBtnAceptarS->sizeHint().height(), BitBtnAceptarS->minimumHeight());
    const int top = height() - 15 - h;
    BitBtnAceptarS->setGeometry(width() / 2 - 7 - w, top, w, h);
    BitBtnAyudaS->setGeometry(width() / 2 + 7, top, w, h);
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
    Edit_Password->setGeometry(panel.width() / 2 - fieldW / 2 + 40, panel.height() / 2 - fieldH / 2, fieldW, fieldH);
    Label_CA->adjustSize();
    Label_CA->move(Edit_Password->x() - 4 - Label_CA->width(), panel.height() / 2 - Label_CA->height() / 2);
}

void TFormSujetos::resizeEvent(QResizeEvent *event)
{
    DimmedDialog::resizeEvent(event);
    FlatPanelSujetos->setGeometry(-1, 0, width() + 2, kHeaderHeight);
    Image1->setGeometry(FlatPanelSujetos->width() - 15 - kHeaderHeight, 0, kHeaderHeight, kHeaderHeight);
    LayoutButtons();
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// ---------------------------------------------------------------- show, activate, close

bool TFormSujetos::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return DimmedDialog::event(e);
}

void TFormSujetos::FormActivate()
{
    const QColor accent = Form2 ? Form2->AccentColor : QColor(0x00, 0xA5, 0xF4);
    FlatPanelSujetos->setStyleSheet(QStringLiteral("background:%1; color:%2; border:1px solid %3;")
                                        .arg(accent.name(), IsLightColor(accent) ? QStringLiteral("black")
                                                                                 : QStringLiteral("white"),
                                             DarkenColor(accent, 50).name()));
    const int mode = Mode();
    if (mode != 8 && mode != 9 && mode != -1 && (mode < 2 || mode > 3))
        PanelDatosRegistro->setVisible(true);
    if (mode == 1) {
        if (Panel_Usuario->isVisible() && FCB_Select_UsuarioEquipo->isVisible())
            FCB_Select_UsuarioEquipo->setFocus();
        else if (FCB_Equipo->isVisible())
            FCB_Equipo->setFocus();
        const bool profile = Form2 && !Form2->CurrentUserName.isEmpty();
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

void TFormSujetos::Timer4Timer()
{
    if (!Image1->isVisible())
        return;
    QImage img(Image1->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    m_busyTag = DrawBusyIndicator(&img, Form2 ? Form2->AccentColor : QColor(Qt::gray), m_busyTag);
    Image1->setPixmap(QPixmap::fromImage(img));
}

void TFormSujetos::done(int result)
{
    // Choosing a profile only to open another window: a cancel leaves the
    // active profile as it was.
    if (result == QDialog::Rejected && Form2 && (SujetosMode == 8 || SujetosMode == 9))
        Form2->CurrentUserName = m_userAtOpen;
    DimmedDialog::done(result);
}

void TFormSujetos::hideEvent(QHideEvent *e)
{
    Timer4->stop();
    DimmedDialog::hideEvent(e);
    QCoreApplication::processEvents();
}

bool TFormSujetos::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == Edit_Password && (enter || key == Qt::Key_Escape)) {
            EditPasswordKey(key);
            return true;
        }
        if (watched == Edit_Nuevo_UsuarioEquipo && enter && !Edit_Nuevo_UsuarioEquipo->text().isEmpty()) {
            if (Mode() == 8 || Mode() == 9)
                BitBtnAceptarSClick();
            else
                Panel_Usuario->setFocus(); // leaving the field creates the profile
            return true;
        }
        if (watched == Edit_Nuevo_TempEquipo && enter) {
            if (BtnNuevoEquipoTemp->isVisible() && BtnNuevoEquipoTemp->isEnabled())
                BtnNuevoEquipoTempClick();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && watched == Edit_Nuevo_UsuarioEquipo) {
        if (Mode() < 8 && !Edit_Nuevo_UsuarioEquipo->text().isEmpty() && Edit_Nuevo_UsuarioEquipo->isVisible()) {
            // Deferred: the field may be hidden or refocused by what the creation shows.
            QTimer::singleShot(0, this, [this] {
                if (Edit_Nuevo_UsuarioEquipo->text().isEmpty())
                    return;
                CreateUserProfile();
            });
        } else if (Mode() < 8) {
            Edit_Nuevo_UsuarioEquipo->hide();
        }
    }
    return DimmedDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- profiles

void TFormSujetos::RefillProfiles()
{
    const QString current = FCB_Select_UsuarioEquipo->currentText();
    ListUserProfiles(FCB_Select_UsuarioEquipo);
    const int i = FCB_Select_UsuarioEquipo->findText(current);
    FCB_Select_UsuarioEquipo->setCurrentIndex(i);
}

void TFormSujetos::ShowProfileButtons(bool profileActive)
{
    Btn_Usuario->setVisible(profileActive);
    Btn_NuevoUsuario->setVisible(!profileActive);
    Btn_Herramientas->setEnabled(profileActive);
    const QString suffix = profileActive && Form2 ? QStringLiteral(" (") + Form2->CurrentUserName + u')' : QString();
    Btn_Usuario->setToolTip(LangText[2103] + suffix);
    Btn_Herramientas->setToolTip(LangText[2104] + suffix);
}

void TFormSujetos::ChooseOnlyProfile()
{
    FCB_Select_UsuarioEquipo->setCurrentIndex(0);
    Edit_Nuevo_UsuarioEquipo->setText(FCB_Select_UsuarioEquipo->currentText());
    FCB_Select_UsuarioEquipoChange();
}

void TFormSujetos::FCB_Select_UsuarioEquipoChange()
{
    const int mode = Mode();
    Btn_PanelGrabacion->hide();
    const QString name = FCB_Select_UsuarioEquipo->currentText();
    if (name.isEmpty()) {
        if (mode == 8 || mode == 9)
            BitBtnAceptarS->setEnabled(false);
        ShowProfileButtons(false);
        Btn_NuevoUsuario->setToolTip(LangText[2179]);
        FCB_Select_UsuarioEquipo->hide();
        Edit_Nuevo_UsuarioEquipo->show();
        return;
    }
    if (!Form2 || !Form_Datos)
        return;
    Form2->CurrentUserName = name;
    LabelMiniPanel_Usuario->setText(name);
    ShowProfileButtons(true);
    FCB_Select_UsuarioEquipo->hide();
    Edit_Nuevo_UsuarioEquipo->hide();
    Form2->LastComenTecPanelPath.clear();
    if (mode == 8 || mode == 9)
        BitBtnAceptarS->setEnabled(true);
    try {
        if (!QFileInfo::exists(UserOptionsPath(Form2->DataRoot, name)))
            return;
        const UserOptionsRead read =
            ReadUserOptions(Form_Datos->UserOptions_TXT, Form2->DataRoot, name, Form2->LanguageIndex);
        if (!read.fromFile)
            return;
        if (mode == 1) {
            if (!read.lastTeam.isEmpty()) {
                LabelMiniPanel_Equipo->setText(read.lastTeam);
                FCB_Equipo->setCurrentIndex(FCB_Equipo->findText(read.lastTeam));
                FCB_Equipo->hide();
                Edit_Nuevo_EquipoTemp->hide();
                Btn_MasCompetic->setEnabled(true);
                Btn_MenosCompetic->setEnabled(true);
                ListTeamSeasons(Form2->DataRoot, read.lastTeam, FCB_Temporada);
                FCB_Temporada->setEnabled(true);
            }
            if (!read.lastSeason.isEmpty()) {
                LabelMiniPanel_Temporada->setText(read.lastSeason);
                FCB_Temporada->setCurrentIndex(FCB_Temporada->findText(read.lastSeason));
                FCB_Temporada->hide();
                Edit_Nuevo_TempEquipo->hide();
            }
            if (!read.lastTeam.isEmpty() && !read.lastSeason.isEmpty())
                ExaminePair();
        }
        const int pending = Form2->ScanPendingClipExports();
        if (pending > 0) {
            Btn_PanelGrabacion->setIcon(Form2->ImageList_Btn16.Get(65));
            Btn_PanelGrabacion->setToolTip(pending == 1
                                               ? QStringLiteral("1 clip de vídeo pendiente de exportación")
                                               : QString::number(pending)
                                                     + QStringLiteral(" clips de vídeo pendientes de exportación"));
            Btn_PanelGrabacion->show();
        }
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: SELU8472 ") + QString::fromLocal8Bit(e.what()));
    }
}

void TFormSujetos::Btn_MasUsuarioClick()
{
    if (Form2)
        Form2->CurrentUserName.clear();
    FCB_Select_UsuarioEquipo->setCurrentIndex(-1);
    LabelMiniPanel_Usuario->clear();
    Edit_Nuevo_UsuarioEquipo->clear();
    ShowProfileButtons(false);
    FCB_Select_UsuarioEquipo->hide();
    Edit_Nuevo_UsuarioEquipo->show();
    Edit_Nuevo_UsuarioEquipo->raise();
    Edit_Nuevo_UsuarioEquipo->setFocus();
    if (Mode() == 1)
        ShowTeamChoice(false);
}

void TFormSujetos::ShowTeamChoice(bool profileActive)
{
    // A team-season is chosen only after a profile: the team and season
    // boxes, or the new-name fields when there is no team yet.
    const bool teams = FCB_Equipo->count() > 0;
    FCB_Equipo->setVisible(profileActive && teams);
    FCB_Temporada->setVisible(profileActive && teams);
    Edit_Nuevo_EquipoTemp->setVisible(profileActive && !teams);
    Edit_Nuevo_TempEquipo->setVisible(profileActive && !teams);
    Btn_MasCompetic->setEnabled(profileActive);
    Btn_MenosCompetic->setEnabled(profileActive);
}

void TFormSujetos::CreateUserProfile()
{
    const QString name = Edit_Nuevo_UsuarioEquipo->text();
    if (!Form2 || !Form_Datos || name.isEmpty())
        return;
    QString why;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ProfileCreation result = CreateUserProfileFolder(Form2->DataRoot, name, &why);
    QApplication::restoreOverrideCursor();
    switch (result) {
    case ProfileCreation::Reserved:
    case ProfileCreation::Invalid:
        Edit_Nuevo_UsuarioEquipo->clear();
        Edit_Nuevo_UsuarioEquipo->show();
        Edit_Nuevo_UsuarioEquipo->setFocus();
        return;
    case ProfileCreation::Exists:
        ShowMessage(MsgIcon::Warning,
                    LangText[1220] + u' ' + Quoted(name) + QStringLiteral(". ") + LangText[1221], LangText[1004]);
        Edit_Nuevo_UsuarioEquipo->clear();
        Edit_Nuevo_UsuarioEquipo->show();
        Edit_Nuevo_UsuarioEquipo->setFocus();
        return;
    case ProfileCreation::Failed:
        WriteLog(QStringLiteral("Exception: CRUS3121 ") + why);
        ShowMessage(MsgIcon::Warning, LangText[1081], LangText[1004]);
        return;
    case ProfileCreation::Created:
        break;
    }
    Form2->CurrentUserName = name;
    // A new profile starts from the defaults, never from the options of the
    // profile signed in before.
    Form_Datos->ResetUserOptions();
    RefillProfiles();
    FCB_Select_UsuarioEquipo->setCurrentIndex(FCB_Select_UsuarioEquipo->findText(name));
    Form_Datos->RefillUserProfiles();
    Edit_Nuevo_UsuarioEquipo->clear();
    Edit_Nuevo_UsuarioEquipo->hide();
    FCB_Select_UsuarioEquipo->hide();
    LabelMiniPanel_Usuario->setText(name);
    ShowProfileButtons(true);
    const int mode = Mode();
    if (mode == 1)
        ShowTeamChoice(true);
    Form2->OpenOptionsPage(0, 0);
    RestoreOverlay();
}

void TFormSujetos::RestoreOverlay()
{
    // A window opened from this one took the overlay away when it closed.
    if (isVisible())
        ShowDimmingOverlay(this);
}

void TFormSujetos::Btn_MenosUsuarioClick()
{
    if (!Form2 || !Form_Datos)
        return;
    const QString name = FCB_Select_UsuarioEquipo->currentText().isEmpty() ? LabelMiniPanel_Usuario->text()
                                                                           : FCB_Select_UsuarioEquipo->currentText();
    if (name.isEmpty()) {
        ShowMessage(MsgIcon::Information,
                    QStringLiteral("Primero debe seleccionar el perfil de Usuario que desea eliminar de forma permanente."),
                    LangText[1004]);
        return;
    }
    const QString folder = Form2->DataRoot + QStringLiteral("Users/") + name;
    if (!IsValidPathName(name) || !QFileInfo(folder).isDir()) {
        FCB_Select_UsuarioEquipo->setCurrentIndex(-1);
        FCB_Select_UsuarioEquipo->show();
        FCB_Select_UsuarioEquipo->setFocus();
        return;
    }
    if (ShowMessage(MsgIcon::Warning,
                    QStringLiteral("¿Está seguro de que desea eliminar el perfil de usuario  ") + Quoted(name)
                        + QStringLiteral("  y todo su contenido?"),
                    LangText[1002], QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    QDir::setCurrent(ProgramFolder());
    QString why;
    if (!DeleteUserProfileFolder(Form2->DataRoot, name, &why)) {
        ShowMessage(MsgIcon::Warning, LangText[1081], LangText[1004]);
        WriteLog(QStringLiteral("Exception: BORU3082 ") + why);
        return;
    }
    Form2->CurrentUserName.clear();
    LabelMiniPanel_Usuario->clear();
    ShowProfileButtons(false);
    ListUserProfiles(FCB_Select_UsuarioEquipo);
    FCB_Select_UsuarioEquipo->setCurrentIndex(-1);
    Form_Datos->RefillUserProfiles();
    Edit_Nuevo_UsuarioEquipo->hide();
    FCB_Select_UsuarioEquipo->setVisible(FCB_Select_UsuarioEquipo->count() >= 2);
    if (Mode() == 1)
        ShowTeamChoice(false);
}

void TFormSujetos::Btn_PanelGrabacionClick()
{
    if (!Form2)
        return;
    if (Form2->ScanPendingClipExports() == 0) {
        ShowMessage(MsgIcon::Information,
                    QStringLiteral("No se han encontrado clips de vídeo guardados (pendientes de exportación)."),
                    LangText[1004]);
        Btn_PanelGrabacion->hide();
        return;
    }
    std::unique_ptr<TForm_Options> options(new TForm_Options(this));
    options->ShowOptionsMode(11);
    Form2->ScanPendingClipExports();
    QTreeWidget *tree = options->TV_ExportClips;
    tree->expandAll();
    if (tree->topLevelItemCount() + (tree->topLevelItemCount() ? tree->topLevelItem(0)->childCount() : 0) > 1)
        tree->setCurrentItem(tree->topLevelItem(0));
    options->UpdateExportClipCounters();
    options->exec();
    options.reset();
    TrimWorkingSet();
    RestoreOverlay();
}

// ---------------------------------------------------------------- team and season

QString TFormSujetos::ChosenTeam() const
{
    return LabelMiniPanel_Equipo->text();
}

QString TFormSujetos::ChosenSeason() const
{
    return LabelMiniPanel_Temporada->text();
}

bool TFormSujetos::PairFolderExists() const
{
    if (!Form2 || ChosenTeam().isEmpty() || ChosenSeason().isEmpty())
        return false;
    const TeamSeasonPlace place = TeamSeasonPlace::For(Form2->DataRoot, ChosenTeam(), ChosenSeason());
    return place.IsValid() && QFileInfo(place.Folder()).isDir();
}

void TFormSujetos::ShowKeyButton(bool enabled)
{
    Label_CA->hide();
    Edit_Password->hide();
    Btn_Password->show();
    Btn_Password->raise();
    Btn_Password->setEnabled(enabled);
}

void TFormSujetos::ExaminePair()
{
    m_keyText.reset();
    m_newKey.clear();
    Label_CA->setText(QStringLiteral("Clave de acceso:"));
    if (!ChosenTeam().isEmpty() && !ChosenSeason().isEmpty()) {
        if (PairFolderExists()) {
            BtnNuevoEquipoTemp->hide();
            BitBtnAceptarS->setEnabled(true);
            Edit_Password->setEnabled(true);
            SetHeader(LangText[2106]);
            AccessKeyPrompt();
        } else {
            BtnNuevoEquipoTemp->show();
            BtnNuevoEquipoTemp->raise();
            BtnNuevoEquipoTemp->setEnabled(true);
            BitBtnAceptarS->setEnabled(false);
            ShowKeyButton(true);
            SetHeader(LangText[2107]);
            ShowCrestThumbnail(QString());
        }
    } else {
        BitBtnAceptarS->setEnabled(false);
        BtnNuevoEquipoTemp->setEnabled(false);
        Edit_Password->setEnabled(false);
        SetHeader(LangText[2105]);
        ShowKeyButton(false);
    }
}

void TFormSujetos::FCB_EquipoChange()
{
    if (Mode() != 1 || !Form2)
        return;
    try {
        const QString team = FCB_Equipo->currentText();
        LabelMiniPanel_Equipo->setText(team);
        LabelMiniPanel_Temporada->clear();
        if (!team.isEmpty()) {
            FCB_Temporada->setEnabled(true);
            ListTeamSeasons(Form2->DataRoot, team, FCB_Temporada);
            FCB_Equipo->hide();
            if (FCB_Temporada->currentIndex() >= 0) {
                LabelMiniPanel_Temporada->setText(FCB_Temporada->currentText());
                FCB_Temporada->hide();
            }
            Edit_Nuevo_EquipoTemp->hide();
        } else {
            FCB_Temporada->setEnabled(false);
        }
        ExaminePair();
    } catch (const std::exception &e) {
        WarnTeamSeasonChoice(QStringLiteral("EQUC9395"), e);
    }
}

void TFormSujetos::FCB_TemporadaChange()
{
    if (Mode() != 1)
        return;
    try {
        LabelMiniPanel_Temporada->setText(FCB_Temporada->currentText());
        ExaminePair();
        if (PairFolderExists()) {
            for (QWidget *w : {static_cast<QWidget *>(FCB_Equipo), static_cast<QWidget *>(FCB_Temporada),
                               static_cast<QWidget *>(Edit_Nuevo_EquipoTemp),
                               static_cast<QWidget *>(Edit_Nuevo_TempEquipo)})
                w->hide();
        }
    } catch (const std::exception &e) {
        WarnTeamSeasonChoice(QStringLiteral("CART5343"), e);
    }
}

void TFormSujetos::ShowCrestThumbnail(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ImgEscudoEquipoTemp->clear();
        ImgEscudoEquipoTemp->hide();
        return;
    }
    const QPixmap crest(path);
    if (crest.isNull()) {
        ImgEscudoEquipoTemp->hide();
        return;
    }
    ImgEscudoEquipoTemp->setPixmap(crest.scaledToHeight(ImgEscudoEquipoTemp->height(), Qt::SmoothTransformation));
    ImgEscudoEquipoTemp->show();
}

void TFormSujetos::AccessKeyPrompt()
{
    if (!Form2 || !Form_Datos)
        return;
    m_keyText = TForm_Datos::ReadTeamSeasonForKeyCheck(ChosenTeam(), ChosenSeason());
    if (m_keyText && HasAccessKey(*m_keyText)) {
        Btn_Password->hide();
        MiniPanel_EquipoLocal->show();
        Label_CA->show();
        Edit_Password->show();
        Edit_Password->clear();
        Edit_Password->setEnabled(true);
        Edit_Password->setFocus();
    } else {
        ShowKeyButton(true);
    }
    const TeamSeasonPlace place = TeamSeasonPlace::For(Form2->DataRoot, ChosenTeam(), ChosenSeason());
    const QString crest = m_keyText ? FileInFolder(place.Folder(), m_keyText->Header(TeamTags::SKD)) : QString();
    const bool present = !crest.isEmpty() && QFileInfo(crest).isFile();
    Form_Datos->HG_Equipos.SetCell(TableStore::TeamCrest, 1, present ? crest : QString());
    ShowCrestThumbnail(present ? crest : QString());
}

void TFormSujetos::Btn_PasswordClick()
{
    MiniPanel_EquipoLocal->show();
    Label_CA->show();
    Label_CA->setText(QStringLiteral("Clave de acceso:"));
    Edit_Password->show();
    Edit_Password->setEnabled(true);
    Edit_Password->clear();
    m_newKey.clear();
    Edit_Password->setFocus();
    Btn_Password->hide();
    ArrangeKeyPanel();
}

void TFormSujetos::EditPasswordKey(int key)
{
    if (key == Qt::Key_Escape) {
        m_newKey.clear();
        Label_CA->setText(QStringLiteral("Clave de acceso:"));
        Edit_Password->clear();
        ShowKeyButton(true);
        return;
    }
    if (BitBtnAceptarS->isEnabled() && BtnNuevoEquipoTemp->isHidden())
        BitBtnAceptarSClick();
    else if (BtnNuevoEquipoTemp->isEnabled() && BtnNuevoEquipoTemp->isVisible())
        BtnNuevoEquipoTempClick();
}

void TFormSujetos::Btn_MasCompeticClick()
{
    if (Mode() != 1)
        return;
    FCB_Equipo->setCurrentIndex(-1);
    FCB_Temporada->clear();
    LabelMiniPanel_Equipo->clear();
    LabelMiniPanel_Temporada->clear();
    Edit_Nuevo_EquipoTemp->clear();
    Edit_Nuevo_TempEquipo->clear();
    FCB_Equipo->hide();
    FCB_Temporada->hide();
    Edit_Nuevo_EquipoTemp->show();
    Edit_Nuevo_TempEquipo->show();
    Edit_Nuevo_EquipoTemp->raise();
    Edit_Nuevo_TempEquipo->raise();
    Edit_Nuevo_EquipoTemp->setFocus();
    ShowKeyButton(false);
    BitBtnAceptarS->setEnabled(false);
    SetHeader(LangText[2107]);
    ShowCrestThumbnail(QString());
}

void TFormSujetos::NamesChanged(bool seasonField)
{
    try {
        LabelMiniPanel_Equipo->setText(Edit_Nuevo_EquipoTemp->text());
        LabelMiniPanel_Temporada->setText(Edit_Nuevo_TempEquipo->text());
        if (!seasonField && !Edit_Nuevo_EquipoTemp->text().isEmpty() && Form2)
            ListTeamSeasons(Form2->DataRoot, Edit_Nuevo_EquipoTemp->text(), FCB_Temporada);
        ExaminePair();
    } catch (const std::exception &e) {
        WarnTeamSeasonChoice(seasonField ? QStringLiteral("NUEQ8445") : QStringLiteral("NUEQ8444"), e);
    }
}

void TFormSujetos::Edit_Nuevo_EquipoTempChange()
{
    if (Mode() == 1)
        NamesChanged(false);
}

void TFormSujetos::Edit_Nuevo_TempEquipoChange()
{
    if (Mode() == 1)
        NamesChanged(true);
}

void TFormSujetos::BtnNuevoEquipoTempClick()
{
    if (Mode() != 1 || !Form2 || !Form_Datos)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        CreateEmptyTeamSeason();
    } catch (const std::exception &e) {
        WarnTeamSeasonChoice(QStringLiteral("NUEQ8443"), e);
    }
    QApplication::restoreOverrideCursor();
}

void TFormSujetos::CreateEmptyTeamSeason()
{
    // A key typed after "Proteger con Clave" waits to be repeated.
    if (m_newKey.isEmpty() && !Edit_Password->text().isEmpty()) {
        AskKeyAgain();
        return;
    }
    if (Edit_Password->text() != m_newKey)
        return; // a repeated key that differs does nothing
    const QString team = ChosenTeam(), season = ChosenSeason();
    const TeamSeasonPlace place = TeamSeasonPlace::For(Form2->DataRoot, team, season);
    if (!place.IsValid() || QFileInfo::exists(place.Folder()))
        return;
    Edit_Nuevo_EquipoTemp->hide();
    Edit_Nuevo_TempEquipo->hide();
    const QString user = FCB_Select_UsuarioEquipo->currentText().isEmpty() ? LabelMiniPanel_Usuario->text()
                                                                          : FCB_Select_UsuarioEquipo->currentText();
    Form2->CurrentUserName = IsValidPathName(user) ? user : QString();
    QDir::setCurrent(ProgramFolder());
    if (!QDir().mkpath(place.Folder()))
        throw std::runtime_error((place.Folder() + QStringLiteral(": the folder cannot be created")).toStdString());
    const std::optional<TeamSeasonData> data = Form_Datos->LoadTeamSeasonFile(0, team, season);
    if (!data)
        return;
    TeamSeasonHeader header = HeaderFromData(*data);
    header.accessKey = m_newKey;
    QString why;
    if (!WriteTeamSeasonHeader(*Form_Datos, header, place, {}, &why))
        throw std::runtime_error(why.toStdString());
    if (!MakeTeamSeasonSubfolders(place, &why))
        WriteLog(QStringLiteral("Exception: NUEQ8443 ") + why);
    Form2->TeamSeasonName = place.teamSeason;
    Form2->TeamSeasonAccessKey = Form_Datos->Memo_Temporal_Equipo.Header(TeamTags::LUMOS);
    Form2->Label_EQUIPO1->setText(team);
    Form2->Label_EQUIPO2->setText(team);
    m_data = data;
    m_newKey.clear();
    Form2->SujetosMode = 2;
    ShowSujetosMode(2);
    Btn_EquipoPropioClick();
}

// ---------------------------------------------------------------- own team / rivals chooser

void TFormSujetos::Btn_EquipoPropioClick()
{
    if (!Form2)
        return;
    Form2->SujetosMode = 2;
    if (Form_Datos) {
        // The own team's values come from the open team-season, so that the
        // page's accept writes back what was there.
        if (!m_data && !Form_Datos->Memo_Temporal_Equipo.IsEmpty())
            m_data = ParseTeamSeasonData(Form_Datos->Memo_Temporal_Equipo, 2, *Form_Datos, TForm_Datos::CurrentPlace());
        CopyTable(HG_Jug_FormSuj, Form_Datos->HG_Jugadores);
        CopyTable(HG_Equipos, Form_Datos->HG_Equipos);
    }
    Panel_EPropio_Rivales->hide();
    Panel_Botones_FormSujetos->setProperty("Tag", 1);
    SetAcceptLook(true);
    BitBtnAceptarS->setEnabled(true);
    // The season's dates: those of the loaded team-season, today's by default.
    const TeamSeasonData data = m_data.value_or(TeamSeasonData{});
    const QDate today = QDate::currentDate();
    Label_Inicio1->setText(FormatDate(data.start.isValid() ? data.start : today));
    Label_Final1->setText(FormatDate(data.end.isValid() ? data.end : today.addDays(100)));
    SetHeader(LangText[2175]);
}

void TFormSujetos::Btn_EquiposRivalesClick()
{
    if (!Form2)
        return;
    Form2->SujetosMode = 3;
    ShowSujetosMode(3);
    Panel_EPropio_Rivales->hide();
    Panel_Botones_FormSujetos->setProperty("Tag", 1);
    SetAcceptLook(true);
    TreeView_Competic->clear();
    for (int row = 2; row < HG_Equipos.RowCount(); ++row) {
        const QString name = HG_Equipos.Cell(TableStore::TeamName, row);
        if (!name.isEmpty())
            (new QTreeWidgetItem(TreeView_Competic, {name}))->setData(0, ItemDataRole, row);
    }
}

// ---------------------------------------------------------------- squad

void TFormSujetos::CommitSquadEdits(const QString &team)
{
    const int mode = Mode();
    if ((mode != 2 && mode != 3) || Panel_Botones_FormSujetos->property("Tag").toInt() != 2
        || HG_Equipos.Cell(TableStore::TeamModified, HG_Equipos.CurrentRow()).isEmpty()
        || TreeView_Plantilla->topLevelItemCount() == 0)
        return;
    QVector<int> order;
    for (int i = 0; i < TreeView_Plantilla->topLevelItemCount(); ++i)
        order.append(TreeView_Plantilla->topLevelItem(i)->data(0, ItemDataRole).toInt());
    CommitSquadOrder(HG_Jug_FormSuj, HG_Jug_EquipoActual, team, order);
}

// ---------------------------------------------------------------- accept

void TFormSujetos::BitBtnAceptarSClick()
{
    if (!Form2 || !Form_Datos) {
        close();
        return;
    }
    switch (Mode()) {
    case -1:
        close();
        return;
    case 0:
        if (!CommitFixture())
            return;
        break;
    case 1:
        CommitSignIn();
        return; // ends the commit itself (or stops at a key)
    case 2:
        if (!CommitOwnTeam())
            return;
        break;
    case 3:
        CommitRivals();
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
    if (Form2)
        Form2->Label_EQUIPO2->setText(Form2->Label_EQUIPO1->text());
    accept();
}

void TFormSujetos::AskKeyAgain()
{
    // The first entry waits (never in a control) until it is typed again.
    m_newKey = Edit_Password->text();
    Label_CA->setText(QStringLiteral("Repetir Clave"));
    ArrangeKeyPanel();
    Edit_Password->clear();
    Edit_Password->setEnabled(true);
    Edit_Password->setFocus();
}

void TFormSujetos::WrongKey()
{
    ShowMessage(MsgIcon::Information, QStringLiteral("Clave incorrecta. Inténtelo de nuevo"), LangText[1014]);
    Edit_Password->clear();
    Edit_Password->setEnabled(true);
    Edit_Password->setFocus();
}

bool TFormSujetos::LoadChosenTeamSeason()
{
    const QString team = ChosenTeam(), season = ChosenSeason();
    const TeamSeasonPlace place = TeamSeasonPlace::For(Form2->DataRoot, team, season);
    m_data = Form_Datos->LoadTeamSeasonFile(QFileInfo(place.Folder()).isDir() ? 1 : 0, team, season);
    return m_data.has_value();
}

void TFormSujetos::CommitSignIn()
{
    // 1. The profile.
    const QString user = FCB_Select_UsuarioEquipo->currentText().isEmpty() ? LabelMiniPanel_Usuario->text()
                                                                          : FCB_Select_UsuarioEquipo->currentText();
    if (!user.isEmpty() && IsValidPathName(user) && !IsReservedProfileName(user)) {
        QDir::setCurrent(ProgramFolder());
        QDir().mkpath(Form2->DataRoot + QStringLiteral("Users/") + user);
        Form2->CurrentUserName = user;
    } else {
        Form2->CurrentUserName.clear();
    }
    if (ChosenTeam().isEmpty() || ChosenSeason().isEmpty())
        return;
    // 2. Nothing of the team-season changes before its key is checked.
    if (Btn_Password->isVisible() && Btn_Password->isEnabled()) {
        Edit_Password->clear();
        m_newKey.clear();
    }
    const bool isProtected = m_keyText && HasAccessKey(*m_keyText);
    if (isProtected) {
        if (!CheckAccessKey(*m_keyText, Edit_Password->text())) {
            WrongKey();
            return;
        }
        if (!LoadChosenTeamSeason())
            return;
        OpenTeamSeason();
        return;
    }
    if (!m_newKey.isEmpty()) {
        // The repeated entry of a key that protects the team-season from now on.
        if (Edit_Password->text() != m_newKey) {
            WrongKey();
            return;
        }
        if (!LoadChosenTeamSeason())
            return;
        SetAccessKey(Form_Datos->Memo_Temporal_Equipo, m_newKey);
        QString why;
        if (!Form_Datos->SaveTeamSeasonFile(0, &why)) {
            WriteLog(QStringLiteral("Exception: SELU8473 ") + why);
            ShowMessage(MsgIcon::Warning, QStringLiteral("Error code: SELU8473"), QStringLiteral("Error"));
            return;
        }
        m_newKey.clear();
        OpenTeamSeason();
        return;
    }
    if (!(Btn_Password->isVisible() && Btn_Password->isEnabled()) && !Edit_Password->text().isEmpty()) {
        // The key field was opened to protect the team-season: ask the key again.
        AskKeyAgain();
        return;
    }
    if (!LoadChosenTeamSeason())
        return;
    OpenTeamSeason();
}

void TFormSujetos::OpenTeamSeason()
{
    const QString team = ChosenTeam(), season = ChosenSeason();
    const TeamSeasonPlace place = TeamSeasonPlace::For(Form2->DataRoot, team, season);
    Form2->TeamSeasonName = place.teamSeason;
    Form2->Label_EQUIPO1->setText(team);
    Form2->Label_EQUIPO2->setText(team);
    Form2->CurrentUserName = IsValidPathName(FCB_Select_UsuarioEquipo->currentText())
                                 ? FCB_Select_UsuarioEquipo->currentText()
                                 : LabelMiniPanel_Usuario->text();
    QDir::setCurrent(ProgramFolder());
    QString why;
    if (!MakeTeamSeasonSubfolders(place, &why))
        WriteLog(QStringLiteral("Exception: SELU8474 ") + why);
    if (m_data)
        Form2->ApplyTeamColors(TextToQColor(m_data->colors[0]), TextToQColor(m_data->colors[1]),
                               TextToQColor(m_data->colors[2]));
    Form2->ShowDesk();
    Form2->Label_EQUIPO1->show();
    Form2->Label_EQUIPO2->show();
    QStringList &options = Form_Datos->UserOptions_TXT;
    if (options.size() == kUserOptionLines) {
        options[UserOptionLine::LastTeam] = team;
        options[UserOptionLine::LastSeason] = season;
        Form_Datos->SaveUserOptions();
    }
    EndCommit();
}

bool TFormSujetos::CommitFixture()
{
    const QString competition = FCB_Equipo->currentText();
    const QString home = FCB_ELocal->currentText(), away = FCB_EVisitante->currentText();
    if (competition.isEmpty()) {
        ShowMessage(MsgIcon::Information, QStringLiteral("Debe seleccionar un Tipo de Competición para esta sesión."),
                    LangText[1014]);
        FCB_Equipo->setFocus();
        return false;
    }
    if (home.isEmpty() || away.isEmpty()) {
        ShowMessage(MsgIcon::Information,
                    QStringLiteral("Debe completar la información correspondiente al Equipo Local y al Equipo Visitante."),
                    LangText[1014]);
        (home.isEmpty() ? FCB_ELocal : FCB_EVisitante)->setFocus();
        return false;
    }
    const QString day = FlatPanelSujetos->toolTip();
    TeamSeasonText &text = Form_Datos->Memo_Temporal_Equipo;
    const qsizetype tag = text.Lines.indexOf(TeamTags::CALEND.toString(), 20);
    if (tag >= 0) {
        for (qsizetype i = tag + 1; i < text.Lines.size() && !text.Lines.at(i).startsWith(u'#'); ++i) {
            if (text.Lines.at(i).contains(day)) {
                text.Lines.removeAt(i);
                break;
            }
        }
        const QStringList fields = {day, QStringLiteral("0"), competition, home, away, Edit_Resultado->text(),
                                    QStringLiteral("0"), QStringLiteral("0"), MemoToDollarText(MemoObservaciones)};
        text.Lines.insert(tag + 1, fields.join(u';') + u';');
    }
    SaveCompetitionsSection(text, Form_Datos->HG_Competiciones);
    Form_Datos->SaveModifiedRivalTeams();
    QString why;
    if (!Form_Datos->SaveTeamSeasonFile(0, &why))
        WriteLog(QStringLiteral("Exception: GCAL1144 ") + why);
    return true;
}

bool TFormSujetos::CommitOwnTeam()
{
    const QDate start = ParseDate(Label_Inicio1->text()), end = ParseDate(Label_Final1->text());
    if (!start.isValid() || !end.isValid() || end <= start) {
        ShowMessage(MsgIcon::Warning, QStringLiteral("Debe fijar fechas válidas de inicio y finalización de la temporada."),
                    LangText[1014]);
        return false;
    }
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    CommitSquadEdits(place.ownTeam);
    Form_Datos->HG_Equipos.SetRow(1, HG_Equipos.Row(1));
    TeamSeasonHeader header = m_data ? HeaderFromData(*m_data) : TeamSeasonHeader{};
    header.accessKey = Form_Datos->Memo_Temporal_Equipo.Header(TeamTags::LUMOS);
    header.start = Label_Inicio1->text();
    header.end = Label_Final1->text();
    TeamSeasonSections sections;
    sections.squad = &HG_Jug_FormSuj;
    QString why;
    if (!WriteTeamSeasonHeader(*Form_Datos, header, place, sections, &why)) {
        WriteLog(QStringLiteral("Exception: GEQU3140 ") + why);
        ShowMessage(MsgIcon::Warning, QStringLiteral("Error code: GEQU3140"), QStringLiteral("Error"));
        return false;
    }
    CopyTable(Form_Datos->HG_Jugadores, HG_Jug_FormSuj);
    Form_Datos->HG_Equipos.SetCell(TableStore::TeamModified, 1, QString());
    MakeTeamSeasonSubfolders(place);
    if (m_data)
        Form2->ApplyTeamColors(TextToQColor(m_data->colors[0]), TextToQColor(m_data->colors[1]),
                               TextToQColor(m_data->colors[2]));
    Form2->Label_EQUIPO1->setText(place.ownTeam);
    Form2->Label_EQUIPO1->show();
    Form2->Label_EQUIPO2->show();
    if (m_fromSignIn) {
        // A team-season created at sign-in is the user's last one from now on.
        QStringList &options = Form_Datos->UserOptions_TXT;
        if (options.size() == kUserOptionLines) {
            options[UserOptionLine::LastTeam] = place.ownTeam;
            options[UserOptionLine::LastSeason] = place.teamSeason.mid(place.ownTeam.size() + 2).chopped(1);
            Form_Datos->SaveUserOptions();
        }
    }
    Form2->ShowDesk();
    return true;
}

void TFormSujetos::CommitRivals()
{
    if (const QTreeWidgetItem *rival = TreeView_Competic->currentItem())
        CommitSquadEdits(rival->text(0));
    TextTable &teams = Form_Datos->HG_Equipos;
    teams.Clear(teams.RowCount());
    for (int row = 0; row < HG_Equipos.RowCount(); ++row) {
        if (HG_Equipos.Cell(TableStore::TeamRef, row).isEmpty()
            && HG_Equipos.Cell(TableStore::TeamRef, row + 1).isEmpty())
            break;
        QStringList cells = HG_Equipos.Row(row);
        if (row > 0)
            cells[TableStore::TeamRef] = QString::number(row);
        teams.SetRow(row, cells);
    }
    CopyTable(Form_Datos->HG_Jugadores, HG_Jug_FormSuj);
    Form_Datos->SaveModifiedRivalTeams();
}

bool TFormSujetos::CommitWeb()
{
    const QString url = Edit_URL->text();
    if (!url.startsWith(QLatin1String("www.")) && !url.startsWith(QLatin1String("http://"))) {
        ShowMessage(MsgIcon::Warning, QStringLiteral("Compruebe que ha introducido una dirección válida de Internet (URL)."),
                    LangText[1014]);
        Edit_URL->setFocus();
        return false;
    }
    if (Mode() == 4) {
        Form_Datos->Memo_Temporal_Equipo.SetHeader(TeamTags::WEB, url);
        QString why;
        if (!Form_Datos->SaveTeamSeasonFile(0, &why))
            WriteLog(QStringLiteral("Exception: GWEB3145 ") + why);
    }
    return true;
}

bool TFormSujetos::CommitLink()
{
    if (Mode() == 5) {
        const QString url = Edit_Link->text();
        if (!url.startsWith(QLatin1String("www.")) && !url.startsWith(QLatin1String("http://"))) {
            ShowMessage(MsgIcon::Warning,
                        QStringLiteral("Compruebe que ha introducido una dirección válida de Internet (URL)."),
                        LangText[1014]);
            Edit_Link->setFocus();
            return false;
        }
        return true;
    }
    if (!QFileInfo(Edit_Link->text()).isFile()) {
        ShowMessage(MsgIcon::Warning, QStringLiteral("Compruebe que ha introducido un vínculo correcto a un documento."),
                    LangText[1014]);
        Edit_Link->setFocus();
        return false;
    }
    return true;
}

void TFormSujetos::CommitProfileChoice()
{
    const int mode = Mode();
    if (Edit_Nuevo_UsuarioEquipo->isVisible() && !Edit_Nuevo_UsuarioEquipo->text().isEmpty()) {
        // The new profile's options window opens from the creation; nothing else follows.
        CreateUserProfile();
        if (Form2->CurrentUserName.isEmpty())
            return;
    } else {
        const QString name = FCB_Select_UsuarioEquipo->currentText();
        if (name.isEmpty())
            return;
        Form2->CurrentUserName = name;
        if (mode == 8) {
            hide();
            Form2->OpenOptionsPage(Form2->OptionsPage, 0);
        } else {
            // The comments window opens for the chosen profile.
            Form2->OpenTechCommentsEditor(1, nullptr, nullptr);
        }
    }
    if (Form2->SujetosMode == mode)
        EndCommit();
}
