// The main window's language choice: the flags of the start panel, the
// country lists and the captions and hints that every long-lived window takes
// from the language texts.
#include "shell/Calend.h"

#include "analysis/Unit_Lumo.h"
#include "reports/UnitInformes.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/video/OpenProgressOverlay.h"

#include <QAction>
#include <QApplication>
#include <QLibraryInfo>
#include <QPainter>
#include <QTranslator>

namespace {
// The start panel shows the 16 x 11 flags at twice their size.
constexpr QSize kStartFlagSize(32, 22);
const QColor kChosenFrame(0xF4, 0xA5, 0x00);

// The start panel's look of a language flag; the chosen one is framed.
QPixmap startPanelFlag(const QImage &flag, bool chosen)
{
    QPixmap pm(kStartFlagSize);
    // A new QPixmap starts with undefined pixels, so it is cleared before anything is drawn; any
    // part of the flag that is itself transparent then shows the panel behind it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    if (chosen) {
        // The flag shrinks to 28 x 18 and moves in by 2, which leaves a margin 2 pixels wide on
        // all four sides for the frame.
        p.drawImage(QRect(QPoint(2, 2), kStartFlagSize - QSize(4, 4)), flag);
        p.setPen(QPen(kChosenFrame, 2));
        // The pen is 2 wide and centred on the rectangle's edge, so the rectangle runs from 1 to
        // 31 across and 1 to 21 down. The stroke then covers 0 to 2 and 30 to 32 across, exactly
        // the margin left by the flag. A change to the pen width needs matching changes to the
        // inset here and to the one above.
        p.drawRect(QRectF(1, 1, kStartFlagSize.width() - 2, kStartFlagSize.height() - 2));
    } else {
        p.drawImage(QRect(QPoint(0, 0), kStartFlagSize), flag);
    }
    return pm;
}

// What a binding sets: a control's caption or its hint.
enum class Target { Caption, Hint };
// How its text is made from the language texts.
enum class Compose {
    Text,      // text n
    Ellipsis,  // text n + "..."
    WithTitle, // text n + " " + the product title
    Pair,      // text n + " / " + text `second`
};

// One row of a window's table: which control, caption or hint, and how the text is made. A control
// that needs both has two rows, as BtnNomenclatura does. The defaults let a plain row stop after
// the text number, so the order of the fields is part of how the tables are written.
struct LanguageBinding {
    // The control's object name, matched exactly at run time. Renaming a control without changing
    // its row raises no error: the row is skipped and the control keeps the text it had.
    const char *name;
    Target target;
    // An index into LangText, not a text. It is looked up each time the row is applied, so the
    // same constant tables serve every language.
    int text;
    Compose compose = Compose::Text;
    // Read only when compose is Pair; every other row leaves it at 0.
    int second = 0;
};

// Short names that keep the table rows to one narrow line each.
constexpr Target C = Target::Caption;
constexpr Target H = Target::Hint;

// The main window: start panel, top bar, desk, menu and reports browser.
const LanguageBinding kMainWindowTexts[] = {
    {"BitBtnIni", C, 81},
    {"Btn_Config_INI", H, 67},
    {"AcercaDe", H, 115},
    {"BtnFormMax", H, 164, Compose::WithTitle},
    {"BtnFormMin", H, 165, Compose::WithTitle},
    {"Btn_Config_Form2", H, 166},
    {"Btn_Ayudanos", H, 167},
    // desk
    {"Panel2_Notas", C, 2040},
    {"Btn_AddNota", H, 2041},
    {"Panel2_Internet", C, 2042},
    {"Btn_AddFavorito", H, 2043},
    {"BtnNomenclatura", H, 2044},
    {"BtnNomenclatura", C, 2044},
    {"BtnBuscarE_Ant", C, 2112, Compose::Ellipsis},
    {"BtnBuscarE_Sig", C, 2113, Compose::Ellipsis},
    {"Btn_EditCompetic", C, 2032},
    {"Btn_BorrarCompetic", C, 2033},
    {"Btn_PanelCalendarioMas", H, 2045},
    {"Btn_PanelCalendarioMenos", H, 2046},
    {"ImageEscudoEquipo", H, 190},
    {"Btn_Informe1", H, 9617},
    {"Btn_Informe2", H, 9618},
    {"Btn_Informe3", H, 9619},
    // menu
    {"Panel2_Aplicaciones", C, 351},
    {"Btn_Aplic_Competic2", H, 180},
    {"Btn_Aplic_Competic2", C, 2504},
    {"Btn_Aplic_EditarLumo2", H, 183},
    {"Btn_Aplic_EditarLumo2", C, 9000},
    {"Btn_Aplic_PlanJuego2", H, 184},
    {"Btn_Aplic_PlanJuego2", C, 9004},
    // reports browser
    {"Panel_Titulo_InformesTec", C, 2164},
    {"Btn_EditarInforme", H, 726},
    {"Btn_EditarInforme", C, 726},
    {"Label_Cargar_IT_00", C, 727},
    {"Btn_Mas", H, 725},
    {"Label_FiltrarPorEquipo", C, 728},
    {"Label_FiltrarXArchivo", C, 729},
    {"Label_FiltrarXIT", C, 730},
    {"FRB_TodosEquipos", C, 731},
    {"FRB_FiltrarTexto_Todos", C, 731},
    {"FRB_TipoIT_Todos", C, 731},
    {"FRB_TodosNumIT", C, 731},
    {"FRB_FiltrarEquipo", C, 9030, Compose::Ellipsis},
    {"FRB_FiltrarTexto_Texto", C, 732, Compose::Ellipsis},
    {"FRB_TipoIT_Playlist", C, 4300},
    {"FRB_TipoIT_Multimedia", C, 4301},
    {"FRB_CreacionIT", C, 2505},
    {"FRB_ModificacionIT", C, 2506},
    {"FCB_OrdenarPorFecha", C, 733},
    {"Label_NumITmostrados", C, 734},
    {"FRB_MaxNumIT", C, 735},
    // menu items
    {"Eliminar_IT", C, 737},
    {"Nuevo1", C, 727},
    {"Eliminarfavorito1", C, 738},
    {"Modificar1", C, 739, Compose::Ellipsis},
    {"Color1", C, 740, Compose::Ellipsis},
    {"EliminarNota1", C, 741},
    {"ModificarvnculoaWeb1", C, 742},
};

// The video-analysis window.
const LanguageBinding kAnalysisWindowTexts[] = {
    {"BtnFotoPartido", H, 141},
    {"ButtonRepeticion", H, 142},
    {"BtnSonidoSI", H, 143},
    {"Btn_Config_FormLumo", H, 166},
    {"Btn_Ayudanos", H, 167},
    {"Btn_AplicLumo_Editar2", H, 700},
    {"Btn_AplicLumo_Buscar2", H, 701},
    {"Btn_IniClip", H, 4208},
    {"Btn_FinClip", H, 4209},
    {"Btn_EditorComenTec", H, 716},
    {"Memo_ComentarioEvento", H, 717},
    {"Btn_MostrarTodos", H, 719},
    {"BtnPlayJugada", H, 720},
    {"BtnPauseJugada", H, 721},
    {"BtnMaxVideo_VG_Objetivo", H, 722},
    {"PositionTrackBar_IniJ", H, 723},
    {"PositionTrackBar_FinJ", H, 724},
    // The module's own buttons: they close and minimise the module, not the program.
    {"BtnFormMax", H, 8501},
    {"BtnFormMin", H, 165},
    {"Panel_Variables_GX", C, 705},
    {"FCB_Bus_MostrarTodos", C, 706},
    {"FCB_Bus_Variables", C, 709},
    {"FCB_Bus_MatrizDatos", C, 710},
    {"FCB_FiltrosChecks", C, 711},
    {"BtnPanelInsertEvent", C, 714},
    {"BtnPanelActa", C, 715},
    {"BtnPanelEventos", C, 123},
    {"BtnPanelCronograma", C, 125},
    {"Btn_MostrarTodos", C, 718},
    {"BtnPanelEquipos", C, 9031, Compose::Pair, 9034},
    {"BtnPanelCampo", C, 5414},
    // Panel headers, menu and tagging buttons.
    {"Btn_MatrizDatos", C, 8507},
    {"Btn_AplicLumo_Editar2", C, 2032},
    {"Btn_AplicLumo_Buscar2", C, 8526},
    {"Btn_AplicLumo_Nuevo2", C, 2162},
    {"Btn_AplicLumo_Nuevo2", H, 8528},
    {"Btn_AplicLumo_Guardar2", C, 8529},
    {"Btn_AplicLumo_Guardar2", H, 107},
    {"Btn_Config", H, 8508},
    {"Btn_InserVoz", H, 8509},
    {"Btn_RefTiempoClip", H, 8532},
    {"BtnFrIniJug", C, 9776},
    {"BtnFrIniJug", H, 8573},
    {"BtnFrFinJug", C, 9777},
    {"BtnFrFinJug", H, 8574},
    {"Btn_InsertarEvent", C, 9003},
    {"Btn_InsertarEvent", H, 8572},
    {"BtnInsertarEvent2", H, 8571},
    {"ButtonRepeticion", C, 9010},
    {"Btn_TeclasRapidas", C, 8541},
    {"Btn_TeclasRapidas", H, 8542},
    {"Edit_TeclaRapidaVar", H, 8543},
    {"Label_SegAntes", H, 9749},
    {"Label_SegDespues", H, 9752},
    {"Label_segbefore", C, 9748},
    {"Label_segafter", C, 9751},
    {"Memo_Observac_Variable", H, 9753},
    {"BitBtnInicioBusqueda", C, 8526},
    {"BitBtnInicioBusqueda", H, 8564},
    {"BtnJugadaxJugada", H, 8586},
    // The events panel, its menu and the export panel.
    {"BtnCerrarVentanaEventos", H, 76},
    {"BtnContraer", H, 8530},
    {"BtnNoContraer", H, 8531},
    {"BtnEditarFoto", H, 1065},
    {"BtnVerFramesCapturados", H, 8545},
    {"BtnOcultarFramesCapturados", H, 8546},
    {"Btn_ImportEvents", H, 8534},
    {"BtnExportarCSV", H, 8535},
    {"Btn_PanelGrabac", H, 8536},
    {"PanelCapExport", C, 8537},
    {"Btn_CerrarExport", H, 8538},
    {"BtnExportarCSV2", H, 8535},
    {"SecuenciaAjustada1", C, 8511},
    {"SecuenciaNoAjustada2", C, 8512},
    {"Desmarcar1", C, 8513},
    {"CambiarColorTexto1", C, 8516}, // the menu sets mark or unmark as it opens
    {"CambiarColorTexto2", C, 8517},
    {"CambiarColorTexto3", C, 8518},
    {"MultiEtiquetar1", C, 8514},
    {"MultiEtiquetar1", H, 8515},
    {"EliminarEvento1", C, 737},
    {"BorrartodoslosEventos1", C, 8522},
    {"Grabarclipdevdeo1", C, 8523},
    {"GuardarParaExportar1", C, 8524},
    {"AbrirenPaneldeExportacin1", C, 8525},
    {"MostrarTeclasRapidasLumo", C, 9740},
    {"OcultarTeclasRapidasLumo", C, 9741},
    // Pitch, video, matrix and timeline buttons.
    {"BtnVerBotonesCampo", H, 132},
    {"BtnOcultarBotonesCampo", H, 133},
    {"Btn_InsertarPosicionamiento", H, 8547},
    {"Btn_SistemaJuego", H, 8548},
    {"Btn_DibujoLibre", H, 8549},
    {"BtnOcultarBotonesVisor", H, 8559},
    {"BtnVerBotonesVisor", H, 8560},
    {"BtnCerrarVentanaMatriz", H, 8561},
    {"Btn_MasMatrizDatos", H, 8562},
    {"Btn_MenosMatrizDatos", H, 8563},
    {"BtnVerBotonesCronograma", H, 132},
    {"BtnOcultarBotonesCronograma", H, 133},
    {"BtnVerEquipCronoG", H, 8578},
    {"BtnOcultarEquipCronoG", H, 8579},
    {"Btn_VerActaDigital", H, 8580},
    {"Btn_CapturarCronograma", H, 8581},
};

// The technical-reports window.
const LanguageBinding kReportWindowTexts[] = {
    {"BtnFormMax", H, 4330},
    {"BtnFormMin", H, 165},
    {"Btn_Config_FormInformes", H, 166},
    {"Btn_Ayudanos", H, 167},
    {"Btn_Informe_Info2", H, 4312},
    {"Btn_Informe_Play2", H, 4313},
    {"Btn_NuevaBusquedaClip", H, 4315},
    {"Btn_IniClip", H, 4208},
    {"Btn_FinClip", H, 4209},
    {"BtnMaxVideo_Clip", H, 722},
    {"PositionTrackBar_IniJ", H, 723},
    {"PositionTrackBar_FinJ", H, 724},
    {"Btn_CronoExpo", H, 4344},
    {"Btn_AtrasExpo", H, 4345},
    {"Panel2_Menu_Informe", C, 351},
    {"Panel2_Videos_Playlist", C, 4314},
    {"Panel2_Info_ModoPresentac", C, 4346},
    // title bar, mode bar and general data
    {"Btn_Informe_Diapo2", H, 8204},
    {"Panel2_Competic", C, 2504},
    {"Panel2_FileInformeTecnico", C, 2102},
    {"Panel2_AutorInformeTecnico", C, 2517},
    {"Panel2_CreacionArchivoIT", C, 8345},
    {"Panel2_ModifArchivoIT", C, 8346},
    {"Panel2_Fecha", C, 8347},
    {"Panel2_InformeComentarios", C, 8348},
    {"Panel2_Info_ClipsVideo_Informe", C, 8349},
    // outline tool bar and menus
    {"BtnNuevaCarpeta", H, 8372},
    {"Btn_NuevaDiapo", H, 8373},
    {"Btn_ImportarClip", H, 8374},
    {"Btn_ImprimirDiapo", H, 8375},
    {"Btn_VerMiniaturas", H, 8376},
    {"BtnContraer", H, 8377},
    {"BtnNoContraer", H, 8378},
    {"Formatodefondo1", C, 8339},
    {"Eliminar2", C, 737},
    {"Btn_MoverIzda_ImagClave", H, 9802},
    {"Btn_MoverDcha_ImagClave", H, 9803},
    // clip editing and viewer
    {"Btn_ReloadClip", H, 8216},
    {"Centrargrfica1", C, 8217},
    {"Btn_CerrarVentanaClipInforme", H, 76},
    {"Btn_CampoClip", H, 8231},
    // slide design tool bars and shapes
    {"Btn_CargarDiapo", H, 8223},
    {"Btn_GuardarComoDiapo", H, 8224},
    {"Btn_Deshacer", H, 8225},
    {"Btn_Rahacer", H, 8226},
    {"Btn_CopyFormat", H, 8227},
    {"Btn_InsertarTexto", H, 8228},
    {"Btn_InsertFormaBasica", H, 8229},
    {"Btn_InsertFormaAdic", H, 8230},
    {"Btn_InsertCampo", H, 8231},
    {"Btn_Cuadrado", H, 8237},
    {"Btn_Circulo", H, 8238},
    {"Btn_RoundRect", H, 8239},
    {"Btn_Triangulo", H, 8240},
    {"Btn_Rombo", H, 8241},
    {"Btn_Pentagono", H, 8242},
    {"Btn_Hexagono", H, 8242},
    {"Btn_Linea", H, 8243},
    {"Btn_Flecha1", H, 8244},
    {"Btn_Flecha2", H, 8245},
    // the object menu
    {"Cortar1", C, 8250},
    {"Copiar1", C, 8251},
    {"Pegar1", C, 8252},
    {"Borrar1", C, 2033},
    {"Ordenar1", C, 8253},
    {"Traeralfrente1", C, 8254},
    {"Enviaralfondo1", C, 8255},
    {"Alineacion1", C, 8256},
    {"AlinearIzquierda1", C, 8257},
    {"AlinearCentradoV1", C, 8258},
    {"AlinearDerecha1", C, 8259},
    {"DistribuirV1", C, 8260},
    {"AlinearSuperior1", C, 8261},
    {"AlinearCentradoH1", C, 8262},
    {"AlinearInferior1", C, 8263},
    {"DistribuirH1", C, 8264},
    {"GirarVoltear1", C, 8265},
    {"Girar90D1", C, 8266},
    {"Girar90I1", C, 8267},
    {"VoltearV1", C, 8268},
    {"VoltearH1", C, 8269},
    {"InvertirDireccion1", C, 8272},
    {"Formatodeobjeto1", C, 8273},
    {"ColordeFondo1", C, 8274},
    {"ImagendeFondo1", C, 8275},
    {"Autocompletarcon1", C, 8367},
    {"EqpoPropio1", C, 8278},
    {"EqpoRival1", C, 8279},
    {"EqpoLocal1", C, 8280},
    {"EqpoVisit1", C, 8281},
    {"Competicion1", C, 2504},
    {"NameEqpoPropio", C, 8418},
    {"NameEqpoRival", C, 8418},
    {"NameEqpoLocal", C, 8418},
    {"NameEqpoVisit", C, 8418},
    {"ImageEqpoPropio", C, 9500},
    {"ImageEqpoRival", C, 9500},
    {"ImageEqpoLocal", C, 9500},
    {"ImageEqpoVisit", C, 9500},
    {"Marcador_ELocal", C, 2519},
    {"Marcador_EVisit", C, 2519},
    {"AlineacionEqpoPropio1", C, 8405},
    {"AlineacionEqpoRival1", C, 8405},
    {"AlineacionEqpoLocal1", C, 8405},
    {"AlineacionEqpoVisit1", C, 8405},
    {"NombreCompetic", C, 8418},
    {"IconoCompetic", C, 9506},
    {"FechaCompetic", C, 2515},
    {"HoraCompetic", C, 2516},
    {"Marcadorpartido1", C, 8282},
    {"TituloSeccion1", C, 8283},
    {"TitulodeDiapositiva1", C, 8284},
    {"AnularAutocompletado", C, 8368},
    {"Actualizarautocompletado1", C, 8369},
    // the format panel
    {"Color_Linea", H, 8294},
    {"Grosor_Linea", H, 8295},
    {"Btn_Linea0", H, 8296},
    {"Btn_Linea1", H, 8297},
    {"Btn_Linea2", H, 8298},
    {"Btn_Linea3", H, 8299},
    {"Btn_LineaOrigen", H, 8300},
    {"Btn_LineaFinal", H, 8301},
    {"Color_Relleno", C, 740},
    {"Btn_MargenImagen", H, 8304},
    {"Relleno_Trasparente", C, 8305},
    {"Image_Proporcional", C, 8306},
    {"FSE_Up", H, 8307},
    {"FSE_Rigth", H, 8308},
    {"FSE_Down", H, 8309},
    {"FSE_Left", H, 8310},
    {"Color_Fuente", H, 8311},
    {"Btn_Font_Negrita", H, 8312},
    {"Btn_Font_Cursiva", H, 8313},
    {"Btn_Font_Subrayada", H, 8314},
    {"Btn_Font_Negrita", C, 8129},
    {"Btn_Font_Cursiva", C, 8130},
    {"Btn_Font_Subrayada", C, 8131},
    {"Btn_Font_Left", H, 8315},
    {"Btn_Font_Center", H, 8316},
    {"Btn_Font_Rigth", H, 8317},
    {"Btn_Font_Up", H, 8318},
    {"Btn_Font_Middle", H, 8319},
    {"Btn_Font_Down", H, 8320},
    {"Btn_EditorCoemenTec", H, 716},
    {"Btn_Alinear_V_Up", H, 8261},
    {"Btn_Alinear_V_Center", H, 8262},
    {"Btn_Alinear_V_Down", H, 8263},
    {"Btn_Alinear_V_Space", H, 8264},
    {"Btn_Alinear_H_Left", H, 8257},
    {"Btn_Alinear_H_Center", H, 8258},
    {"Btn_Alinear_H_Rigth", H, 8259},
    {"Btn_Alinear_H_Space", H, 8260},
    {"Btn_BringToFront", C, 8254},
    {"Btn_SendToBack", C, 8255},
    {"Btn_Girar_90D", H, 8266},
    {"Btn_Girar_90I", H, 8267},
    {"Btn_Voltear_V", H, 8268},
    {"Btn_Voltear_H", H, 8269},
    {"Btn_Pos_X", H, 8326},
    {"Btn_Pos_Y", H, 8327},
    {"Btn_Height", H, 8328},
    {"Btn_Width", H, 8329},
    {"Btn_Bloqueado", H, 8270},
    {"Btn_DesBloqueado", H, 8271},
    {"Btn_NoSeleccionable", H, 8331},
    {"Btn_TodoSeleccionable", H, 8332},
    {"Btn_ColorFondo", C, 8274},
    {"FRB_AplicarFondoTodas", C, 8333},
    {"FRB_AplicarFondoDiapoActual", C, 8334},
    // presentation: tool bar and menu
    {"Btn_PizarraTactica", H, 8286},
    {"Btn_PunteroLaser", H, 9735},
    {"Anterior1", C, 2112},
    {"Siguiente1", C, 2113},
    {"Diapositivainicial1", C, 8364},
    {"Diapositivafinal1", C, 8365},
    {"ConfigurarGrabacion1", C, 8287},
    {"VerEsquemadeDiapositivas1", C, 8366},
};

// Builds the text from whatever LangText holds at the moment of the call, so the language table
// must be loaded first. The product title matters only to WithTitle rows, which occur only in the
// main window's table.
QString composeText(const LanguageBinding &b, const QString &productTitle)
{
    switch (b.compose) {
    case Compose::Ellipsis: return LangText[b.text] + QStringLiteral("...");
    case Compose::WithTitle: return LangText[b.text] + QLatin1Char(' ') + productTitle;
    // For example, the BtnPanelEquipos row gives text 9031, then " / ", then text 9034.
    case Compose::Pair: return LangText[b.text] + QStringLiteral(" / ") + LangText[b.second];
    // A plain row leaves the switch for the return below, which also gives the function a result
    // on every path. With no default label, a compiler can warn when a new Compose value has no
    // case here.
    case Compose::Text: break;
    }
    return LangText[b.text];
}

// A caption goes to whatever the control shows as its text: buttons, labels
// and menu items their text, group boxes their title.
void setCaption(QObject *control, const QString &text)
{
    // Actions are QObjects but not widgets. They are settled here and return, so the property
    // search below is left to the other kinds of control.
    if (auto *action = qobject_cast<QAction *>(control)) {
        action->setText(text);
        return;
    }
    // The first name the control declares wins, and only that one is set. A QGroupBox has no
    // "text" property, so it falls through to "title". A control with none of the three is left
    // unchanged.
    for (const char *property : {"text", "title", "caption"}) {
        // The meta-object is asked first because setProperty on an undeclared name would quietly
        // attach a dynamic property to the object, and nothing on screen would change.
        if (control->metaObject()->indexOfProperty(property) >= 0) {
            control->setProperty(property, text);
            return;
        }
    }
}

// Sets the tool tip of an action or a widget and ignores any other kind of object. For a widget
// the accessible name follows the hint only if it already has one, so a picture button must be
// given some accessible name when it is made to have it kept in the current language.
void setHint(QObject *control, const QString &text)
{
    if (auto *action = qobject_cast<QAction *>(control))
        action->setToolTip(text);
    else if (auto *widget = qobject_cast<QWidget *>(control)) {
        widget->setToolTip(text);
        // A picture-only button is named by its hint, in the language on show.
        if (!widget->accessibleName().isEmpty())
            widget->setAccessibleName(text);
    }
}

// Applies a window's bindings; controls the window does not have are skipped.
template <std::size_t N>
void applyTexts(QWidget *window, const LanguageBinding (&bindings)[N], const QString &productTitle)
{
    // A null window is accepted and nothing is done. N is deduced from the array itself, so a
    // table can grow or shrink without a count to keep in step.
    if (!window)
        return;
    // Rows are applied from top to bottom, so if two rows named the same control and the same
    // target, the lower one would decide the text.
    for (const LanguageBinding &b : bindings) {
        // The search goes through all descendants of the window passed in, and asks for QObject
        // rather than QWidget so that menu actions are found too. It yields a single match, so a
        // name should be unique within its window. Different windows can share a name: BtnFormMax
        // has a row in all three tables, each with its own text.
        QObject *control = window->findChild<QObject *>(QLatin1String(b.name));
        if (!control)
            continue;
        const QString text = composeText(b, productTitle);
        if (b.target == Target::Caption)
            setCaption(control, text);
        else
            setHint(control, text);
    }
}

// Makes a combo box that serves as a named list rather than as something to click. The parent owns
// it, and the object name lets it be found with findChild.
QComboBox *makeHiddenCombo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->hide();
    return combo;
}

// The language whose country names a list holds: Spanish for any but English
// and Portuguese.
int CountryLanguage(int languageIndex)
{
    // For example, kPortuguese comes back as itself, while any index other than kEnglish or
    // kPortuguese becomes kSpanish. The result is therefore one of three values, whatever is
    // passed in.
    return languageIndex == kEnglish || languageIndex == kPortuguese ? languageIndex : kSpanish;
}

} // namespace

// Creates the six flag labels, the hidden country list and the flag picture list. It has to run
// before LoadLanguage, which uses the labels and the list through the pointers set here, and it
// should run once, since each call makes a new set of controls. It does not decide which look of a
// flag is visible; RestackFlags does that.
void TForm2::CreateLanguageControls()
{
    // Each flag read once for its two looks.
    const QImage spanish = CountryFlag(QStringLiteral("ESP")), english = CountryFlag(QStringLiteral("GBR")),
                 portuguese = CountryFlag(QStringLiteral("POR"));
    // Makes one look of one flag as a child of Panel_Inicio, which owns it. The picture is drawn
    // at its final size here, so a change of language only shows or hides labels and never redraws
    // them.
    auto flag = [this](const char *name, const QImage &picture, bool chosen, const QString &hint) {
        auto *l = new ClickLabel(Panel_Inicio);
        l->setObjectName(QLatin1String(name));
        l->setPixmap(startPanelFlag(picture, chosen));
        l->resize(kStartFlagSize);
        // An empty hint marks the framed look: it gets neither tool tip nor hand cursor, though it
        // still answers clicks through the connections below.
        if (!hint.isEmpty()) {
            l->setToolTip(hint);
            l->setCursor(Qt::PointingHandCursor);
        }
        return l;
    };
    ImageESP1 = flag("ImageESP1", spanish, true, QString());
    ImageING1 = flag("ImageING1", english, true, QString());
    ImagePOR1 = flag("ImagePOR1", portuguese, true, QString());
    // These hints are each written in their own flag's language and have no row in the binding
    // tables, so they stay the same whichever language is loaded.
    ImageESP2 = flag("ImageESP2", spanish, false, QStringLiteral("Idioma Español"));
    ImageING2 = flag("ImageING2", english, false, QStringLiteral("English language"));
    ImagePOR2 = flag("ImagePOR2", portuguese, false, QStringLiteral("Idioma Portugués"));
    connect(ImageESP2, &ClickLabel::clicked, this, &TForm2::ImageESP2Click);
    connect(ImageING2, &ClickLabel::clicked, this, &TForm2::ImageING2Click);
    connect(ImagePOR2, &ClickLabel::clicked, this, &TForm2::ImagePOR2Click);
    // A click on the chosen flag's look chooses that language again.
    connect(ImageESP1, &ClickLabel::clicked, this, &TForm2::ImageESP2Click);
    connect(ImageING1, &ClickLabel::clicked, this, &TForm2::ImageING2Click);
    connect(ImagePOR1, &ClickLabel::clicked, this, &TForm2::ImagePOR2Click);

    // Left empty here; LoadLanguage fills it with the country names of the language in use.
    ComboBox_BanderaPais = makeHiddenCombo(this, "ComboBox_BanderaPais", {});

    Pictures().ImageList_Banderas = ImageList(QSize(16, 11));
    // Drawn when a window first takes a flag from the list.
    Pictures().ImageList_Banderas.Defer([](ImageList &flags) {
        // The Spanish list is used only for its length. Pictures are added in ascending order from
        // 0, so that a picture's place in the list is the country number given to CountryFlag. The
        // lambda captures nothing, so it does not depend on this window when it runs later.
        const qsizetype count = CountryList(kSpanish).size();
        for (int k = 0; k < count; ++k)
            flags.Add(QPixmap::fromImage(CountryFlag(k)));
    });
}

// Shows one look of each flag and hides the other. With kEnglish, for instance, ImageING1 appears
// framed while ImageESP2 and ImagePOR2 appear plain. An index that matches none of the three
// leaves all the flags plain. Calling it again with the same index changes nothing visible.
void TForm2::RestackFlags(int languageIndex)
{
    const struct { ClickLabel *chosen, *clickable; int index; } flags[] = {
        {ImageESP1, ImageESP2, kSpanish}, {ImageING1, ImageING2, kEnglish}, {ImagePOR1, ImagePOR2, kPortuguese}};
    for (const auto &f : flags) {
        const bool isChosen = f.index == languageIndex;
        // The two visibilities are exact opposites, so a flag is never shown twice or missing. The
        // look on show is then raised above its hidden twin and the other children of the panel.
        f.chosen->setVisible(isChosen);
        f.clickable->setVisible(!isChosen);
        (isChosen ? f.chosen : f.clickable)->raise();
    }
}

// The path taken by a click on a flag: it loads the language and also stores it as the user's
// setting. LoadLanguage on its own stores nothing.
void TForm2::SelectLanguageByFlag(int languageIndex)
{
    RestackFlags(languageIndex);
    LoadLanguage(languageIndex);
    // Must follow LoadLanguage, which is what updates Program().LanguageIndex; written earlier,
    // the line would save the language being left.
    WriteSettingsLine(SettingsFile::LanguageLine, QString::number(Program().LanguageIndex));
}

// Each of these three handlers serves both looks of its flag, the plain and the framed.
void TForm2::ImageESP2Click() { SelectLanguageByFlag(kSpanish); }
void TForm2::ImageING2Click() { SelectLanguageByFlag(kEnglish); }
void TForm2::ImagePOR2Click() { SelectLanguageByFlag(kPortuguese); }

// Switches the whole program to language n, where 0 means the language that suits the locale. The
// argument tableHeld names the language whose texts LangText already holds: when it equals the
// resolved index, the table is not read again. Passing a language that is not really loaded would
// therefore leave the wrong texts on show. The steps run in a fixed order, index first and
// captions last, because each relies on what the earlier ones set.
void TForm2::LoadLanguage(int n, int tableHeld)
{
    // The default locale is the user's unless the program set another.
    Program().LanguageIndex = n != 0 ? n : LanguageForLocale(QLocale());
    // The chosen language's country names, read from its list (its hidden
    // list, when made, holds the same).
    ComboBox_BanderaPais->clear();
    // addItems appends, so without the clear above the new names would follow those of the
    // previous language.
    ComboBox_BanderaPais->addItems(CountryList(CountryLanguage(Program().LanguageIndex)));
    // Takes the resolved index rather than n, because n may be 0, the request to follow the
    // locale.
    RestackFlags(Program().LanguageIndex);
    // A table that cannot be read leaves the texts loaded before; the
    // captions are applied from them all the same.
    if (tableHeld != Program().LanguageIndex
        && ApplyLanguageTable(BuiltInLanguageTable(Program().LanguageIndex), LangText) == 0)
        WriteLog(QStringLiteral("Exception: IDIO1938 No se ha podido leer la tabla de idioma %1").arg(Program().LanguageIndex));
    InstallStandardDialogTranslation(Program().LanguageIndex);
    // Reads LangText, so it has to come after the table has been applied; before that it would
    // hand over the previous language's texts.
    OpenProgressOverlay::SetTexts(LangText[9840], LangText[2002]);
    // Comes last because it copies the texts in LangText to the windows, which do not follow later
    // changes to the table by themselves.
    ApplyLanguageTexts();
}

// The standard buttons and dialogs (message boxes, file and colour dialogs)
// speak the chosen language through Qt's own translations.
void InstallStandardDialogTranslation(int languageIndex)
{
    // The translator now installed, kept between calls, or null when none could be loaded. It has
    // no parent, so this pointer is its only owner.
    static QTranslator *translator = nullptr;
    if (translator) {
        // The old translator is taken out before it is deleted and before the next one goes in, so
        // translators do not pile up from one language change to the next.
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    // The same rule as CountryLanguage: anything but English and Portuguese is treated as Spanish.
    // Portuguese uses Qt's Brazilian texts.
    const QString name = languageIndex == kEnglish      ? QStringLiteral("qtbase_en")
                         : languageIndex == kPortuguese ? QStringLiteral("qtbase_pt_BR")
                                                        : QStringLiteral("qtbase_es");
    auto *t = new QTranslator;
    if (t->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(t);
        // Remembered only once it has been loaded and installed, so the next call never tries to
        // remove one that was not in use.
        translator = t;
    } else {
        // With no translation file the pointer stays null and the previous translator is already
        // gone, so Qt's dialogs fall back to the English texts built into Qt. The rest of the
        // language change goes on.
        delete t;
    }
}

// Copies the loaded texts to the windows and dialogs that exist now. It loads nothing itself, so
// it can be repeated at no risk to the language choice. A window made afterwards gets nothing from
// this pass and needs its own call to the function for its kind.
void TForm2::ApplyLanguageTexts()
{
    QApplication::setApplicationDisplayName(QString());
    setWindowTitle(Program().ProductTitle);
    LabelTitulo01->setText(Program().ProductTitle);
    ApplyMainWindowTexts();
    // The picture dialog has no rows in the binding tables, so its title and the texts of its
    // filter are set here by number.
    OpenPictureDialogSuj()->Title = LangText[9659];
    OpenPictureDialogSuj()->Filter =
        PictureOpenFilter(LangText[8135], LangText[9954], LangText[8136], LangText[8137], LangText[8138]);
    // The update button's caption follows the last check's outcome.
    RefreshUpdateButton();

    // Either window may not exist yet; both functions accept null and return at once.
    ApplyAnalysisWindowTexts(Form_Lumo.Existing());
    ApplyReportWindowTexts(Form_Informe1.Existing());
    // Runs at the end, when the start panel's title, captions and flags are already those of the
    // new language.
    LayoutStartPanel();
}

void TForm2::ApplyMainWindowTexts()
{
    // The product title is used by two rows here, the hints of BtnFormMax and BtnFormMin: text 164
    // or 165, a space, then the title.
    applyTexts(this, kMainWindowTexts, Program().ProductTitle);
}

void TForm2::ApplyAnalysisWindowTexts(TForm_Lumo *window)
{
    if (!window)
        return;
    applyTexts(window, kAnalysisWindowTexts, Program().ProductTitle);
    // Called after the table, so that a text it sets for the window's present state replaces the
    // general one from the table, not the other way round.
    window->ApplyStateTexts();
    // The variables panel's button takes the short caption when the panel is
    // narrow.
    if (auto *b = window->findChild<QWidget *>(QStringLiteral("BtnPanelVariables"))) {
        // Looked up separately from the button, and allowed to be missing: without the panel the
        // full caption is used.
        const QWidget *panel = window->findChild<QWidget *>(QStringLiteral("PanelVariables"));
        // A panel 280 wide gives text 121, the short caption; at 281 or more it is text 120. The
        // width is read only at this moment, so a later resize does not change the caption through
        // this code.
        setCaption(b, LangText[panel && panel->width() < 281 ? 121 : 120]);
    }
}

// Works in two steps, the fixed table first and then the window's own method, so the window has
// the last word on any control that both of them set.
void TForm2::ApplyReportWindowTexts(TForm_Informe1 *window)
{
    if (!window)
        return;
    applyTexts(window, kReportWindowTexts, Program().ProductTitle);
    // The texts that follow the window's state, and the captions made of more than one text.
    window->ApplyLanguageTexts();
}
