// The analysis browser's frame: its panels, the layout of modes 2 and 5, the
// filter tree, the selected list's buttons, and the matches chosen for a new
// report. Scanning, filtering, previewing and listing come with the browser.
#include "setup/UnitConfig.h"
#include "setup/UnitConfigParts.h"
#include "setup/SetupRules.h"

#include "app/LanguageTable.h"
#include "platform/Cp1252.h"
#include "shell/Calend.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace ConfigParts;

namespace {
constexpr int kCaption = 20;

QTreeWidget *makeList(QWidget *parent, const char *name)
{
    auto *t = MakeNamed<QTreeWidget>(parent, name);
    t->setHeaderHidden(true);
    t->setRootIsDecorated(false);
    t->setIconSize(QSize(16, 16));
    return t;
}
} // namespace

void TFormConfig::BuildBrowser()
{
    PanelArchivoCargar = MakeFlatPanel(this, "PanelArchivoCargar", QColor(0xF0, 0xF0, 0xF0), QColor(0xF0, 0xF0, 0xF0));
    PanelArchivoCargar->setGeometry(10, kHeaderHeight + 9, 960, 520);
    PanelArchivoCargar->hide();

    // Team under analysis.
    Panel_EquipoSelect = MakeFlatPanel(PanelArchivoCargar, "Panel_EquipoSelect");
    Panel_EquipoSelect->setGeometry(0, 0, 220, 90);
    MakeCaption(Panel_EquipoSelect, "FlatPanel4", QStringLiteral("Equipo objeto de análisis"))->setGeometry(0, 0, 220, kCaption);
    FCB_EquipoAnalisis = MakeNamed<QComboBox>(Panel_EquipoSelect, "FCB_EquipoAnalisis");
    FCB_EquipoAnalisis->setGeometry(6, 28, 208, 24);
    FCB_EquipoAnalisis->setToolTip(QStringLiteral("Listado de Equipos analizados"));
    ComboBoxCargar = MakeNamed<QComboBox>(Panel_EquipoSelect, "ComboBoxCargar");
    ComboBoxCargar->hide();

    // Search filter.
    Panel_Filtro_Busqueda = MakeFlatPanel(PanelArchivoCargar, "Panel_Filtro_Busqueda");
    Panel_Filtro_Busqueda->setGeometry(0, 96, 220, 424);
    FlatPanel7 = MakeCaption(Panel_Filtro_Busqueda, "FlatPanel7");
    FlatPanel7->setGeometry(0, 0, 220, kCaption);
    FCB_Aplicar_Filtro_Busqueda = MakeNamed<QCheckBox>(FlatPanel7, "FCB_Aplicar_Filtro_Busqueda");
    FCB_Aplicar_Filtro_Busqueda->setText(QStringLiteral("Aplicar filtro de búsqueda"));
    FCB_Aplicar_Filtro_Busqueda->setStyleSheet(QStringLiteral("color:white;"));
    FCB_Aplicar_Filtro_Busqueda->setGeometry(4, 0, 212, kCaption);
    TreeView_FiltroBusqueda = MakeNamed<QTreeWidget>(Panel_Filtro_Busqueda, "TreeView_FiltroBusqueda");
    TreeView_FiltroBusqueda->setHeaderHidden(true);
    TreeView_FiltroBusqueda->setGeometry(2, kCaption + 2, 216, 424 - kCaption - 4);

    // Analysed matches and the selected list, one over the other.
    Panel_Listado_Partidos = MakeFlatPanel(PanelArchivoCargar, "Panel_Listado_Partidos");
    Panel_Listado_Partidos->setGeometry(226, 0, 360, 280);
    Panel2_Listado_Partidos = MakeCaption(Panel_Listado_Partidos, "Panel2_Listado_Partidos",
                                          QStringLiteral("Partidos analizados"));
    TreeView_BuscarEquipo = makeList(Panel_Listado_Partidos, "TreeView_BuscarEquipo");
    TreeView_BuscarEquipo->setGeometry(2, kCaption + 2, 356, 280 - kCaption - 4);
    Panel_Listado_PartidosSelect = MakeFlatPanel(PanelArchivoCargar, "Panel_Listado_PartidosSelect");
    Panel_Listado_PartidosSelect->setGeometry(226, 286, 360, 234);
    Panel2_Listado_PartidosSelect = MakeCaption(Panel_Listado_PartidosSelect, "Panel2_Listado_PartidosSelect",
                                                QStringLiteral("Listado de Partidos seleccionados"));
    TreeView_ListadoP = makeList(Panel_Listado_PartidosSelect, "TreeView_ListadoP");
    PanelBotonesListadoP = MakeFlatPanel(Panel_Listado_PartidosSelect, "PanelBotonesListadoP");
    PanelBotonesListadoP->setGeometry(2, kCaption + 2, 356, 26);
    PanelBotonesListadoP->hide();
    const struct {
        QToolButton **button;
        const char *name, *hint;
    } strip[] = {
        {&BtnSubirPLista, "BtnSubirPLista", "Adelantar en la lista el Partido seleccionado"},
        {&BtnBajarPLista, "BtnBajarPLista", "Retrasar en la lista el Partido seleccionado"},
        {&BtnBorrarPLista, "BtnBorrarPLista", "No incluir en la Lista el Partido seleccionado"},
        {&BtnBorrarTodosPLista, "BtnBorrarTodosPLista", "Borrar todos los Partidos actualmente incluidos en el listado"},
    };
    const char *const stripGlyphs[] = {"▲", "▼", "✕", "✕✕"};
    for (int i = 0; i < 4; ++i) {
        *strip[i].button = MakeNamed<QToolButton>(PanelBotonesListadoP, strip[i].name);
        (*strip[i].button)->setToolTip(QString::fromUtf8(strip[i].hint));
        (*strip[i].button)->setText(QString::fromUtf8(stripGlyphs[i]));
        (*strip[i].button)->setEnabled(false);
        (*strip[i].button)->setGeometry(i * 88, 0, i == 3 ? 356 - 3 * 88 : 89, 26);
    }
    BtnVerBotonesPSelect = MakeNamed<QToolButton>(Panel2_Listado_PartidosSelect, "BtnVerBotonesPSelect");
    BtnOcultarBotonesPSelect = MakeNamed<QToolButton>(Panel2_Listado_PartidosSelect, "BtnOcultarBotonesPSelect");
    BtnVerBotonesPSelect->setToolTip(QStringLiteral("Mostrar panel de botones adicionales"));
    BtnOcultarBotonesPSelect->setToolTip(QStringLiteral("Ocultar panel de botones adicionales"));
    BtnVerBotonesPSelect->setText(QStringLiteral("▾"));
    BtnOcultarBotonesPSelect->setText(QStringLiteral("▴"));
    for (QToolButton *b : {BtnVerBotonesPSelect, BtnOcultarBotonesPSelect}) {
        b->setAutoRaise(true);
        b->setGeometry(360 - kCaption - 2, 0, kCaption, kCaption);
    }
    BtnVerBotonesPSelect->setEnabled(false);
    HideMatchListButtons();

    // The chosen match: its data, the analysis's date panel, and the cover
    // laid over them while no match is chosen.
    PanelCargarLumo_Match = MakeFlatPanel(PanelArchivoCargar, "PanelCargarLumo_Match");
    PanelCargarLumo_Match->setGeometry(593, 0, 367, 520);
    MakeCaption(PanelCargarLumo_Match, "Panel2_CargarLumo_Match", QStringLiteral("Partido"))->setGeometry(0, 0, 367, kCaption);
    PanelCargarLumo_Date = MakeFlatPanel(PanelCargarLumo_Match, "PanelCargarLumo_Date");
    PanelCargarLumo_Date->setGeometry(6, 150, 355, 60);
    MakeCaption(PanelCargarLumo_Date, "PanelCreacion", LangText[9000])->setGeometry(0, 0, 355, kCaption);
    Panel_TaparDatos = MakeFlatPanel(PanelArchivoCargar, "Panel_TaparDatos", QColor(0xF7, 0xF7, 0xF7));
    Panel_TaparDatos->hide();
}

void TFormConfig::ShowBrowserLayout(int mode)
{
    BusyCursor busy;
    if (mode == 2)
        SetHeader(LangText[9000].toUpper() + QStringLiteral(" (") + LangText[2163].toUpper() + u')');
    else if (ReportKind == 1)
        SetHeader(QStringLiteral("Nuevo Informe Técnico (PLAYLIST): Equipo rival"));
    else if (ReportKind == 2)
        SetHeader(QStringLiteral("Nuevo Informe Técnico (MULTIMEDIA): Equipo rival"));

    const QRect match = PanelCargarLumo_Match->geometry();
    PanelArchivoCargar->resize(match.x() + match.width(), match.y() + match.height());
    Panel_NuevoInformeTecnico->hide();
    SetClientSize(PanelArchivoCargar->width() + 2 * PanelArchivoCargar->x(),
                  PanelArchivoCargar->y() + PanelArchivoCargar->height() + BitBtnCancelar->height() + 40);
    PanelConfig_Menu->hide();
    Panel_NuevoLumo->hide();

    Panel_TaparDatos->setGeometry(match.adjusted(1, kCaption, -1, -1));
    Panel_TaparDatos->show();
    Panel_TaparDatos->raise();
    Btn_VerVideo_SI->show();
    Btn_VerVideo_NO->show();
    Btn_VerVideo_NO->raise();
    BtnMaxFormVideo->hide();
    // The preview under the date panel, as wide as the match panel less its
    // margins; it shows once a match is chosen.
    const int margin = PanelCargarLumo_Date->x();
    const QPoint date = PanelCargarLumo_Date->mapTo(this, QPoint(0, PanelCargarLumo_Date->height()));
    Panel_VideoConfig->setGeometry(date.x(), date.y() + margin, match.width() - 2 * margin,
                                   PanelArchivoCargar->mapTo(this, match.bottomLeft()).y() - date.y() - 2 * margin);
    Panel2_Listado_Partidos->setGeometry(0, 0, Panel_Listado_Partidos->width(), kCaption);
    Panel2_Listado_PartidosSelect->setGeometry(0, 0, Panel_Listado_PartidosSelect->width(), kCaption);
    PanelArchivoCargar->show();
    PanelArchivoCargar->raise();
    Panel_VideoConfig->raise();
    Panel_VideoConfig->hide();
    for (QPushButton *b : {BtnSiguiente, BtnFinalizar})
        b->move(Panel_PasoN->width() - b->width() - 2, 2);
    CentreBottomButtons();

    BuildFilterTree();
    ReadRecentAnalyses();
    // The analysed teams are listed here by the browser's scanner.
    TreeView_BuscarEquipo->clear();
    UpdateMatchListButtons();
}

void TFormConfig::BuildFilterTree()
{
    QTreeWidget *tree = TreeView_FiltroBusqueda;
    tree->setUpdatesEnabled(false);
    tree->clear();
    const auto add = [tree](QTreeWidgetItem *parent, const QString &text) {
        auto *item = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(tree, {text});
        SetItemImages(item, 22, 22);
        return item;
    };
    QTreeWidgetItem *side = add(nullptr, LangText[2530] + u'/' + LangText[2531]);
    add(side, LangText[2530]);
    add(side, LangText[2531]);
    QTreeWidgetItem *result = add(nullptr, LangText[2532]);
    for (int text : {2533, 2534, 2535})
        add(result, LangText[text]);
    QTreeWidgetItem *period = add(nullptr, LangText[2536]);
    add(period, LangText[2537] + QStringLiteral(" ..."));
    add(period, LangText[2538] + QStringLiteral(" ..."));
    QTreeWidgetItem *competition = add(nullptr, LangText[2504]);
    for (QTreeWidgetItem *root : {side, result, period, competition})
        SetItemBold(root, true);
    tree->collapseAll();
    tree->setCurrentItem(nullptr);
    tree->clearSelection();
    tree->setUpdatesEnabled(true);
}

void TFormConfig::ReadRecentAnalyses()
{
    // The team-season's list of recent analyses, read only, when there is one.
    ComboBoxCargar->clear();
    if (!Form2)
        return;
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    if (!place.IsValid())
        return;
    QFile file(place.Folder() + QStringLiteral("HistoryList.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString text = FromCp1252(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    ComboBoxCargar->addItems(lines);
}

void TFormConfig::HideMatchListButtons()
{
    PanelBotonesListadoP->hide();
    const int top = BtnOcultarBotonesPSelect->y() + BtnOcultarBotonesPSelect->height() + 6;
    TreeView_ListadoP->setGeometry(2, top, Panel_Listado_PartidosSelect->width() - 4,
                                   Panel_Listado_PartidosSelect->height() - top - 3);
    BtnVerBotonesPSelect->raise();
}

void TFormConfig::UpdateMatchListButtons()
{
    const int listed = TreeView_ListadoP->topLevelItemCount();
    if (listed == 0) {
        HideMatchListButtons();
        BtnVerBotonesPSelect->setEnabled(false);
        BitBtnAceptarS->setEnabled(false);
        return;
    }
    BtnBorrarPLista->setEnabled(true);
    BtnVerBotonesPSelect->setEnabled(true);
    BitBtnAceptarS->setEnabled(true);
    BtnBorrarTodosPLista->setEnabled(listed > 1);
    BtnSubirPLista->setEnabled(false);
    BtnBajarPLista->setEnabled(false);
    if (listed > 1) {
        const int selected = TreeView_ListadoP->indexOfTopLevelItem(TreeView_ListadoP->currentItem());
        BtnSubirPLista->setEnabled(selected > 0);
        BtnBajarPLista->setEnabled(selected >= 0 && selected < listed - 1);
    }
}

void TFormConfig::CopyReportMatches()
{
    SetClientSize(Panel_NuevoInformeTecnico->width() - 2,
                  Panel_NuevoInformeTecnico->y() + Panel_NuevoInformeTecnico->height() - 1);
    Panel04_NuevoInformeTecnico->show();
    Panel04_NuevoInformeTecnico->raise();
    Panel_NuevoInformeTecnico->show();
    Panel_NuevoInformeTecnico->raise();
    SetTag(BitBtnAnteriorNuevoIT, 3);
    const int listed = TreeView_ListadoP->topLevelItemCount();
    if (listed == 0) {
        Btn_Select_Partido_IT->setStyleSheet(QStringLiteral("QPushButton{border:1px solid red;}"));
    } else {
        Btn_Select_Partido_IT->setText(TreeView_ListadoP->topLevelItem(0)->text(0));
        Btn_Select_Partido_IT->setStyleSheet(QStringLiteral("QPushButton{border:1px solid %1;}").arg(kSilver.name()));
    }
    if (!Form_Datos)
        return;
    KeepOpenMatchesForCancel();
    QVector<int> rows;
    for (int i = 0; i < listed; ++i)
        rows.append(TreeView_ListadoP->topLevelItem(i)->data(0, ItemDataRole).toInt());
    FillOpenMatchesFromSelection(Form_Datos->HG_ListaMultiPartidos, Form_Datos->HyperGrid_ListaPartidosSelect, rows);
}
