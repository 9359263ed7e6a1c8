// The analysis browser's frame: its panels, the layout of modes 2 and 5, the
// team chooser, the scan of a team's analysis records, the filter tree and
// its filter, the selected list's buttons, and the matches chosen for a new
// report. The lists, the match panel with its preview and the splitters are
// in UnitConfigBrowserLists.cpp.
#include "setup/UnitConfig.h"
#include "platform/SafeNames.h"
#include "setup/UnitConfigParts.h"
#include "setup/AnalysedMatches.h"
#include "setup/SetupRules.h"

#include "app/AppInfo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "formats/Formats.h"
#include "platform/MessageBoxes.h"
#include "platform/FileDialogs.h"
#include "platform/RichTree.h"
#include "widgets/Glyphs.h"
#include "widgets/PictureControls.h"
#include "platform/Cp1252.h"
#include "shell/MainWindowParts.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QFrame>
#include <QLabel>

using namespace ConfigParts;

namespace {
// Height in pixels of a panel's caption strip. The lists start two pixels under it, and the show
// and hide buttons are squares of this side, so a new value moves all of them together.
constexpr int kCaption = 20;

// Gives the list its look but no position. The caller places it, or leaves that to a later layout
// step as with TreeView_ListadoP.
QTreeWidget *makeList(QWidget *parent, const char *name)
{
    auto *t = MakeNamed<QTreeWidget>(parent, name);
    t->setHeaderHidden(true);
    t->setRootIsDecorated(false);
    t->setIconSize(QSize(16, 16));
    return t;
}
} // namespace

// Builds the browser's widgets once and leaves the frame hidden; ShowBrowserLayout does the sizing
// and filling for a visit. Panel_VisorVideoConfig and the two Btn_VerVideo buttons must exist
// before this runs, because BuildMatchPanel puts pictures in the first and connects the others.
void TFormConfig::BuildBrowser()
{
    PanelArchivoCargar = MakeFlatPanel(this, "PanelArchivoCargar", QColor(0xF0, 0xF0, 0xF0), QColor(0xF0, 0xF0, 0xF0));
    // The panels inside share this 960 by 520 area: the left column is 220 wide, the lists run
    // from 226 to 586, and the match panel from 593 to 960.
    PanelArchivoCargar->setGeometry(10, kHeaderHeight + 9, 960, 520);
    PanelArchivoCargar->hide();

    // Team under analysis.
    Panel_EquipoSelect = MakeFlatPanel(PanelArchivoCargar, "Panel_EquipoSelect");
    Panel_EquipoSelect->setGeometry(0, 0, 220, 90);
    FlatPanel4 = MakeCaption(Panel_EquipoSelect, "FlatPanel4", LangText[9792]);
    FlatPanel4->setGeometry(0, 0, 220, kCaption);
    FlatPanel4->setFocusPolicy(Qt::ClickFocus);
    ImageMiniEscudoEquipo = MakeNamed<QLabel>(Panel_EquipoSelect, "ImageMiniEscudoEquipo");
    ImageMiniEscudoEquipo->setGeometry(6, 26, 36, 36);
    ImageMiniEscudoEquipo->setScaledContents(true);
    ImageMiniEscudoEquipo->setCursor(Qt::PointingHandCursor);
    OnEventDo(ImageMiniEscudoEquipo, QEvent::MouseButtonPress, [this] { ImageMiniEscudoEquipoMouseDown(); });
    FCB_EquipoAnalisis = MakeNamed<QComboBox>(Panel_EquipoSelect, "FCB_EquipoAnalisis");
    FCB_EquipoAnalisis->setGeometry(48, 28, 166, 24);
    FCB_EquipoAnalisis->setToolTip(LangText[9793]);
    // A choice rescans; typing picks nothing.
    connect(FCB_EquipoAnalisis, &QComboBox::activated, this, [this] { FCB_EquipoAnalisisChange(); });
    // The test picks out keys that carry text. Arrow keys carry none, so they still move through
    // the teams, while Tab does carry text and has to be named to keep focus travel working.
    OnEvent(FCB_EquipoAnalisis, QEvent::KeyPress,
            [](QEvent *e) {
                const auto *key = static_cast<QKeyEvent *>(e);
                return !key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab;
            });
    NombreCorto_EquipoSelect = MakeNamed<QLabel>(Panel_EquipoSelect, "NombreCorto_EquipoSelect");
    NombreCorto_EquipoSelect->setGeometry(48, 58, 166, 24);
    OnEventDo(Panel_EquipoSelect, QEvent::MouseButtonPress, [this] { Panel_EquipoSelectClick(); });
    // Never shown from here: it only holds the lines that ReadRecentAnalyses loads.
    ComboBoxCargar = MakeNamed<QComboBox>(Panel_EquipoSelect, "ComboBoxCargar");
    ComboBoxCargar->hide();

    // Search filter.
    Panel_Filtro_Busqueda = MakeFlatPanel(PanelArchivoCargar, "Panel_Filtro_Busqueda");
    Panel_Filtro_Busqueda->setGeometry(0, 96, 220, 424);
    FlatPanel7 = MakeCaption(Panel_Filtro_Busqueda, "FlatPanel7");
    FlatPanel7->setGeometry(0, 0, 220, kCaption);
    FCB_Aplicar_Filtro_Busqueda = MakeNamed<QCheckBox>(FlatPanel7, "FCB_Aplicar_Filtro_Busqueda");
    FCB_Aplicar_Filtro_Busqueda->setText(LangText[9794]);
    FCB_Aplicar_Filtro_Busqueda->setStyleSheet(QStringLiteral("color:white;"));
    FCB_Aplicar_Filtro_Busqueda->setGeometry(4, 0, 212, kCaption);
    TreeView_FiltroBusqueda = MakeNamed<QTreeWidget>(Panel_Filtro_Busqueda, "TreeView_FiltroBusqueda");
    TreeView_FiltroBusqueda->setHeaderHidden(true);
    TreeView_FiltroBusqueda->setGeometry(2, kCaption + 2, 216, 424 - kCaption - 4);

    // Analysed matches and the selected list, one over the other.
    Panel_Listado_Partidos = MakeFlatPanel(PanelArchivoCargar, "Panel_Listado_Partidos");
    Panel_Listado_Partidos->setGeometry(226, 0, 360, 280);
    Panel2_Listado_Partidos = MakeCaption(Panel_Listado_Partidos, "Panel2_Listado_Partidos",
                                          LangText[9795]);
    TreeView_BuscarEquipo = makeList(Panel_Listado_Partidos, "TreeView_BuscarEquipo");
    TreeView_BuscarEquipo->setGeometry(2, kCaption + 2, 356, 280 - kCaption - 4);
    Panel_Listado_PartidosSelect = MakeFlatPanel(PanelArchivoCargar, "Panel_Listado_PartidosSelect");
    Panel_Listado_PartidosSelect->setGeometry(226, 286, 360, 234);
    Panel2_Listado_PartidosSelect = MakeCaption(Panel_Listado_PartidosSelect, "Panel2_Listado_PartidosSelect",
                                                LangText[9796]);
    TreeView_ListadoP = makeList(Panel_Listado_PartidosSelect, "TreeView_ListadoP");
    PanelBotonesListadoP = MakeFlatPanel(Panel_Listado_PartidosSelect, "PanelBotonesListadoP");
    PanelBotonesListadoP->setGeometry(2, kCaption + 2, 356, 26);
    PanelBotonesListadoP->hide();
    // The table holds the addresses of the member pointers, so the loop below can create each
    // button and store it in its member.
    const struct {
        QToolButton **button;
        const char *name;
        int hint;
    } strip[] = {
        {&BtnSubirPLista, "BtnSubirPLista", 8700},
        {&BtnBajarPLista, "BtnBajarPLista", 8701},
        {&BtnBorrarPLista, "BtnBorrarPLista", 8702},
        {&BtnBorrarTodosPLista, "BtnBorrarTodosPLista", 8703},
    };
    const char *const stripGlyphs[] = {"▲", "▼", "✕", "✕✕"};
    // Buttons start 88 pixels apart but are 89 wide, so neighbours share a one-pixel border. The
    // last starts at 264 and takes the remaining 92, which brings the strip to exactly 356.
    for (int i = 0; i < 4; ++i) {
        *strip[i].button = MakeNamed<QToolButton>(PanelBotonesListadoP, strip[i].name);
        (*strip[i].button)->setToolTip(LangText[strip[i].hint]);
        (*strip[i].button)->setText(QString::fromUtf8(stripGlyphs[i]));
        (*strip[i].button)->setEnabled(false);
        (*strip[i].button)->setGeometry(i * 88, 0, i == 3 ? 356 - 3 * 88 : 89, 26);
    }
    BtnVerBotonesPSelect = MakeNamed<QToolButton>(Panel2_Listado_PartidosSelect, "BtnVerBotonesPSelect");
    BtnOcultarBotonesPSelect = MakeNamed<QToolButton>(Panel2_Listado_PartidosSelect, "BtnOcultarBotonesPSelect");
    BtnVerBotonesPSelect->setToolTip(LangText[9797]);
    BtnOcultarBotonesPSelect->setToolTip(LangText[9798]);
    BtnVerBotonesPSelect->setText(QStringLiteral("▾"));
    BtnOcultarBotonesPSelect->setText(QStringLiteral("▴"));
    // Both buttons sit on the same spot at the right of the caption, so whichever was raised last
    // is the one seen and clicked.
    for (QToolButton *b : {BtnVerBotonesPSelect, BtnOcultarBotonesPSelect}) {
        b->setAutoRaise(true);
        b->setGeometry(360 - kCaption - 2, 0, kCaption, kCaption);
    }
    BtnVerBotonesPSelect->setEnabled(false);
    // Has to follow the creation of the strip, the list and both buttons, since it hides the
    // first, lays out the list again and raises BtnVerBotonesPSelect.
    HideMatchListButtons();

    // The chosen match: its data, the analysis's date panel, and the cover
    // laid over them while no match is chosen.
    PanelCargarLumo_Match = MakeFlatPanel(PanelArchivoCargar, "PanelCargarLumo_Match");
    PanelCargarLumo_Match->setGeometry(593, 0, 367, 520);
    MakeCaption(PanelCargarLumo_Match, "Panel2_CargarLumo_Match", LangText[9046])->setGeometry(0, 0, 367, kCaption);
    PanelCargarLumo_Date = MakeFlatPanel(PanelCargarLumo_Match, "PanelCargarLumo_Date");
    PanelCargarLumo_Date->setGeometry(6, 150, 355, 60);
    MakeCaption(PanelCargarLumo_Date, "PanelCreacion", LangText[9000])->setGeometry(0, 0, 355, kCaption);
    // A sibling of the match panel rather than its child, so it can be raised over it.
    // ShowBrowserLayout gives it its place in the same coordinates.
    Panel_TaparDatos = MakeFlatPanel(PanelArchivoCargar, "Panel_TaparDatos", QColor(0xF7, 0xF7, 0xF7));
    Panel_TaparDatos->hide();
    BuildMatchPanel();
    BuildBrowserLists();
}

// Fills the panels BuildBrowser has just made, so it can't be called before them. The value labels
// are kept in members because their text changes with the chosen match; the captions beside them
// are fixed.
void TFormConfig::BuildMatchPanel()
{
    // The match: home, score and away on one line, then competition and date.
    const auto value = [](QWidget *parent, const char *name, const QRect &at, Qt::Alignment align, bool bold) {
        auto *l = MakeNamed<QLabel>(parent, name);
        l->setGeometry(at);
        l->setAlignment(align | Qt::AlignVCenter);
        QFont f = l->font();
        f.setBold(bold);
        l->setFont(f);
        return l;
    };
    const auto caption = [](QWidget *parent, const QString &text, const QRect &at) {
        // No member keeps this label: its parent owns it and deletes it.
        auto *l = new QLabel(text + u':', parent);
        l->setGeometry(at);
        l->setStyleSheet(QStringLiteral("color:#5a5a5a;"));
    };
    QWidget *m = PanelCargarLumo_Match;
    Label_ELocal = value(m, "Label_ELocal", {8, 34, 146, 24}, Qt::AlignRight, true);
    Label_Resultado = value(m, "Label_Resultado", {156, 34, 55, 24}, Qt::AlignHCenter, true);
    Label_EVisitante = value(m, "Label_EVisitante", {213, 34, 146, 24}, Qt::AlignLeft, true);
    caption(m, LangText[2504], {8, 74, 100, 20});
    LabelCompeticion = value(m, "LabelCompeticion", {110, 74, 249, 20}, Qt::AlignLeft, false);
    caption(m, LangText[2515], {8, 100, 100, 20});
    LabelFechaCompetic = value(m, "LabelFechaCompetic", {110, 100, 249, 20}, Qt::AlignLeft, false);
    QWidget *d = PanelCargarLumo_Date;
    caption(d, LangText[2515], {8, 30, 60, 20});
    LabelFechaFC = value(d, "LabelFechaFC", {70, 30, 100, 20}, Qt::AlignLeft, false);
    caption(d, LangText[2517], {176, 30, 60, 20});
    LabelAutorLumo = value(d, "LabelAutorLumo", {238, 30, 111, 20}, Qt::AlignLeft, false);

    // Whether the match's video is where its record says, over the viewer;
    // a click on the found picture previews it.
    const auto picture = [this](const char *name, const QString &glyph) {
        // The picture starts hidden and without a size. It gets its size from the resize handler
        // below, so it covers the viewer whatever size the viewer is given.
        auto *l = MakeNamed<QLabel>(Panel_VisorVideoConfig, name);
        l->setAlignment(Qt::AlignCenter);
        l->setPixmap(Glyph(glyph, QSize(64, 64), QColor(0xC0, 0xC0, 0xC0)));
        l->hide();
        return l;
    };
    Image_Video_Encontrado = picture("Image_Video_Encontrado", QStringLiteral("camera-video"));
    Image_Video_Encontrado->setCursor(Qt::PointingHandCursor);
    Image_Video_NoEncontrado = picture("Image_Video_NoEncontrado", QStringLiteral("video-missing"));
    OnEventDo(Image_Video_Encontrado, QEvent::MouseButtonRelease, [this] { Image_Video_EncontradoClick(); });
    OnEventDo(Panel_VisorVideoConfig, QEvent::Resize, [this] {
        Image_Video_Encontrado->setGeometry(Panel_VisorVideoConfig->rect());
        Image_Video_NoEncontrado->setGeometry(Panel_VisorVideoConfig->rect());
    });
    connect(Btn_VerVideo_SI, &QToolButton::clicked, this, &TFormConfig::Btn_VerVideo_SIClick);
    connect(Btn_VerVideo_NO, &QToolButton::clicked, this, &TFormConfig::Btn_VerVideo_NOClick);
    Btn_VerVideo_SI->setIcon(QIcon(Glyph(QStringLiteral("view-visible"), QSize(16, 16), Qt::white)));
    Btn_VerVideo_NO->setIcon(QIcon(Glyph(QStringLiteral("view-hidden"), QSize(16, 16), Qt::white)));
}

// Prepares one visit of the browser: title, sizes and stacking first, then the filter tree, the
// recent analyses and the teams. No records are scanned here; that waits until a team is chosen.
// The list of selected matches isn't cleared, so its buttons are brought up to date from whatever
// it holds.
void TFormConfig::ShowBrowserLayout(int mode)
{
    BusyCursor busy;
    // Starts a new visit for the warnings: a record that was named as unreadable last time may be
    // named again.
    ReportedUnreadableRecords.clear();
    if (mode == 2)
        SetHeader(LangText[9000].toUpper() + QStringLiteral(" (") + LangText[2163].toUpper() + u')');
    // The matches are picked for the addressee chosen before.
    else if ((ReportKind == 1 || ReportKind == 2) && ReportSubtype == 3)
        SetReportTitle(LangText[9616]);
    else if (ReportKind == 1)
        SetHeader(LangText[9799]);
    else if (ReportKind == 2)
        SetHeader(LangText[9800]);

    // The frame is cut to end where the match panel ends. With the sizes set in BuildBrowser that
    // is 593 + 367 = 960 wide and 520 high.
    const QRect match = PanelCargarLumo_Match->geometry();
    PanelArchivoCargar->resize(match.x() + match.width(), match.y() + match.height());
    Panel_NuevoInformeTecnico->hide();
    // Leaves the same margin on the right as on the left, so 960 + 2 * 10 = 980, and room below
    // the frame for the row of bottom buttons.
    SetClientSize(PanelArchivoCargar->width() + 2 * PanelArchivoCargar->x(),
                  PanelArchivoCargar->y() + PanelArchivoCargar->height() + BitBtnCancelar->height() + 40);
    PanelConfig_Menu->hide();
    Panel_NuevoLumo->hide();

    // Starts below the caption and one pixel inside the border, so the match panel's title and
    // outline stay visible. A match panel of 367 by 520 gives a cover of 365 by 499.
    Panel_TaparDatos->setGeometry(match.adjusted(1, kCaption, -1, -1));
    Panel_TaparDatos->show();
    Panel_TaparDatos->raise();
    // The preview is on (Btn_VerVideo_SI's tag 0): the button that turns it
    // off shows in front.
    Btn_VerVideo_SI->show();
    Btn_VerVideo_NO->show();
    if (TagOf(Btn_VerVideo_SI) == 0)
        Btn_VerVideo_SI->raise();
    else
        Btn_VerVideo_NO->raise();
    BtnMaxFormVideo->hide();
    // The preview under the date panel, as wide as the match panel less its
    // margins; it shows once a match is chosen.
    const int margin = PanelCargarLumo_Date->x();
    // The preview is placed in the form's coordinates while the date panel lies two panels deep,
    // so the point under it is mapped up to the form first.
    const QPoint date = PanelCargarLumo_Date->mapTo(this, QPoint(0, PanelCargarLumo_Date->height()));
    // With the built sizes the date panel ends at 210 inside the frame and the margin is 6. The
    // preview then starts at 216, is 367 - 12 = 355 wide and 519 - 210 - 12 = 297 high, which
    // leaves a margin below it too.
    Panel_VideoConfig->setGeometry(date.x(), date.y() + margin, match.width() - 2 * margin,
                                   PanelArchivoCargar->mapTo(this, match.bottomLeft()).y() - date.y() - 2 * margin);
    // The captions are fitted again to whatever width the list panels have at this moment.
    Panel2_Listado_Partidos->setGeometry(0, 0, Panel_Listado_Partidos->width(), kCaption);
    Panel2_Listado_PartidosSelect->setGeometry(0, 0, Panel_Listado_PartidosSelect->width(), kCaption);
    PanelArchivoCargar->show();
    PanelArchivoCargar->raise();
    // Raised after the frame, or the frame would cover it. The stacking order survives hiding, so
    // showing the preview later is enough.
    Panel_VideoConfig->raise();
    Panel_VideoConfig->hide();
    // Both buttons take the same right-hand place in the panel, two pixels from its edge.
    for (QPushButton *b : {BtnSiguiente, BtnFinalizar})
        b->move(Panel_PasoN->width() - b->width() - 2, 2);
    CentreBottomButtons();

    BuildFilterTree();
    ReadRecentAnalyses();
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    // Without a valid team-season the box keeps the entries it had.
    if (place.IsValid())
        ListAnalysedTeams(place.MatchesFolder());
    // ListAnalysedTeams leaves no team chosen, so the match list has to start empty too.
    TreeView_BuscarEquipo->clear();
    UpdateMatchListButtons();
}

// Builds the filter afresh with nothing ticked. The order of the items is a contract: FilterNode
// finds them by counting, giving side 0 with 1 and 2, result 3 with 4 to 6, period 7 with 8 and 9,
// and competition 10 with its names from 11 on. An item added or moved here shifts the numbers
// used by the filter methods below.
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
    // The dots mean that no date has been chosen yet. RecomputeFilterIcons looks for them, and
    // TakeFilterDate replaces them with the date.
    add(period, LangText[2537] + QStringLiteral(" ..."));
    add(period, LangText[2538] + QStringLiteral(" ..."));
    // Stays without children until a scan supplies the competition names. It must remain the last
    // root, because the scan deletes it and appends a new one at the end.
    QTreeWidgetItem *competition = add(nullptr, LangText[2504]);
    for (QTreeWidgetItem *root : {side, result, period, competition})
        SetItemBold(root, true);
    // The clear above deleted the items, so a date node remembered from before would point to
    // freed memory.
    m_filterDateNode = nullptr;
    tree->collapseAll();
    tree->setCurrentItem(nullptr);
    tree->clearSelection();
    tree->setUpdatesEnabled(true);
}

void TFormConfig::ReadRecentAnalyses()
{
    // The team-season's list of recent analyses, read only, when there is one.
    ComboBoxCargar->clear();
    if (!MainWindow())
        return;
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    if (!place.IsValid())
        return;
    QFile file(place.Folder() + QStringLiteral("HistoryList.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString text = FromCp1252(file.readAll());
    // Line ends are made uniform before the split; otherwise each line of a CRLF file would keep a
    // trailing carriage return.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // A file that ends in a line break splits into one empty string too many: "a\nb\n" gives "a",
    // "b" and "". An empty file gives a single empty string and so adds nothing. Blank lines in
    // between are kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    ComboBoxCargar->addItems(lines);
}

// The list is laid out after the strip is hidden, so the layout sees the strip's new state.
// Raising the show button then covers the hide button in the same spot.
void TFormConfig::HideMatchListButtons()
{
    PanelBotonesListadoP->hide();
    LayoutMatchList();
    BtnVerBotonesPSelect->raise();
}

// Sets the buttons from the number of selected matches and the current row, so it has to run after
// a change to either. An empty list also hides the strip and blocks BitBtnAceptarS.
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
        // With no current item the index is -1 and both moves stay off. In a list of three, row 0
        // can only go down, row 1 both ways and row 2 only up.
        const int selected = TreeView_ListadoP->indexOfTopLevelItem(TreeView_ListadoP->currentItem());
        BtnSubirPLista->setEnabled(selected > 0);
        BtnBajarPLista->setEnabled(selected >= 0 && selected < listed - 1);
    }
}

// Returns from the browser to the new report's panel with the selected matches. The button there
// shows the first match, or a red border when none is selected, and then the list is handed on in
// its present order.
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
    // Comes before the fill, so that what is kept is the state from before this selection.
    KeepOpenMatchesForCancel();
    // Each item carries a row number in its data role. They are read from top to bottom, so the
    // order made with the up and down buttons is passed on. An empty list still runs the fill,
    // with no rows.
    QVector<int> rows;
    for (int i = 0; i < listed; ++i)
        rows.append(TreeView_ListadoP->topLevelItem(i)->data(0, ItemDataRole).toInt());
    FillOpenMatchesFromSelection(Form_Datos->HG_ListaMultiPartidos, Form_Datos->HyperGrid_ListaPartidosSelect, rows);
}

// ---------------------------------------------------------------- team box

namespace {
// Stands between the own team and the others in the box. The handlers recognise it by its first
// four dashes, so it must keep at least those.
const QString kSeparator = QStringLiteral("------------------");

QString OwnTeam()
{
    return MainWindow() ? MainWindow()->Label_EQUIPO1->text() : QString();
}

// Answers -1 for a null item, which lets the filter methods pass on the result of FilterNode
// unchecked: a node that isn't there counts as neither ticked nor active.
int ImageOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, ItemImageRole).toInt() : -1;
}

// Ignores a null item and one that already shows the image, so callers can set icons freely
// without needless repaints.
void SetImage(QTreeWidgetItem *item, int image)
{
    if (item && ImageOf(item) != image)
        SetItemImages(item, image, image);
}
} // namespace

// Fills the box with the own team at 0, the separator at 1 and the others from 2.
// FCB_EquipoAnalisisChange relies on the own team being first.
void TFormConfig::ListAnalysedTeams(const QString &folder)
{
    const QSignalBlocker quiet(FCB_EquipoAnalisis);
    FCB_EquipoAnalisis->clear();
    FCB_EquipoAnalisis->addItem(OwnTeam());
    FCB_EquipoAnalisis->addItem(kSeparator);
    // The leading colons are needed: without them the name would mean this method and not the free
    // function that lists the folder.
    FCB_EquipoAnalisis->addItems(::ListAnalysedTeams(folder, OwnTeam()));
    // Adding the first entry to an empty box makes it current, so the choice has to be taken back
    // for the box to start blank.
    FCB_EquipoAnalisis->setCurrentIndex(-1);
}

// Empties what belonged to the previous team, loads the new one, scans its records and rebuilds
// the match list from them. The box's activated signal comes only from the user, so the
// setCurrentIndex calls here don't start it again.
void TFormConfig::FCB_EquipoAnalisisChange()
{
    if (!Form_Datos)
        return;
    BusyCursor busy;
    int index = FCB_EquipoAnalisis->currentIndex();
    TreeView_BuscarEquipo->clear();
    CoverMatchDetails();
    // Choosing the separator counts as choosing the own team, at index 0.
    if (FCB_EquipoAnalisis->currentText().startsWith(QLatin1String("----")))
        index = 0;
    // The tag remembers the choice while the team is loaded and scanned; the index is set from it
    // again at the end.
    SetTag(FlatPanel4, index);
    FCB_EquipoAnalisis->setCurrentIndex(index);
    const QString team = FCB_EquipoAnalisis->currentText();
    Form_Datos->LoadRivalTeamFile(team);
    Form_Datos->ShowTeamCrest(team, ImageMiniEscudoEquipo, NombreCorto_EquipoSelect);
    // Count and grid are reset together because the scan is given both, and records of the
    // previous team must not stay among the new ones.
    FoundRecordCount = 0;
    Form_Datos->HyperGrid_BuscarPartidos.Clear(500);
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    // The 1 also asks for the competition branch of the filter to be rebuilt from this team's
    // records.
    if (place.IsValid())
        ScanAnalysisRecords(place.MatchesFolder(), team, 1);
    BuildMatchList();
    FCB_EquipoAnalisis->setCurrentIndex(TagOf(FlatPanel4));
    // Takes the focus off the box, so arrow keys pressed afterwards don't move on to another team.
    FlatPanel4->setFocus();
}

void TFormConfig::Panel_EquipoSelectClick()
{
    // The next team, as if chosen in the box.
    const int count = FCB_EquipoAnalisis->count();
    if (count == 0)
        return;
    // With own team, separator, A and B, a click at 0 skips 1 and lands on 2, and a click at 3
    // wraps to 0. A blank box is at -1 and goes to 0. The loop makes at most one round, so it ends
    // even if no other team is listed.
    int next = FCB_EquipoAnalisis->currentIndex();
    for (int step = 0; step < count; ++step) {
        next = (next + 1) % count;
        if (!FCB_EquipoAnalisis->itemText(next).startsWith(QLatin1String("----")))
            break;
    }
    FCB_EquipoAnalisis->setCurrentIndex(next);
    // Setting the index in code doesn't send activated, so the handler is called directly.
    FCB_EquipoAnalisisChange();
}

// Lets the user pick a new crest for the team in the box. The label's tooltip doubles as the
// record of the crest's file path: it is read to open the dialog and written once the new picture
// has been copied.
void TFormConfig::ImageMiniEscudoEquipoMouseDown()
{
    const QString team = FCB_EquipoAnalisis->currentText();
    if (!MainWindow() || !Form_Datos || team.isEmpty() || team.startsWith(QLatin1String("----")))
        return;
    // The own team's crest lies in the team-season's folder and any other
    // team is a rival, taken the one way every window takes one.
    const CrestOwner owner = TakeCrestOwner(TForm_Datos::CurrentPlace(), team, QStringLiteral("IMGM3099"));
    if (owner.folder.isEmpty())
        return;
    const QString current = ImageMiniEscudoEquipo->toolTip();
    FileDialog *dialog = OpenPictureDialogSuj();
    dialog->FileName.clear();
    // The dialog opens beside the present crest if that file exists. Otherwise it opens in the
    // owner's folder, which is created first so there is something to open.
    if (QFileInfo(current).isFile()) {
        dialog->InitialDir = QFileInfo(current).absolutePath();
    } else {
        MakeFolderPath(owner.folder);
        dialog->InitialDir = owner.folder;
    }
    if (!dialog->Execute(this))
        return;
    ModalBoxFlag modal;
    const QString copy = TakePictureInto(dialog->FileName, owner.folder, ImageMiniEscudoEquipo, QStringLiteral("IMGM3099"));
    // An empty path means no copy was made. Leaving here keeps the old path in the tooltip and
    // records no new crest.
    if (copy.isEmpty())
        return;
    ImageMiniEscudoEquipo->setToolTip(copy);
    KeepTeamCrest(owner, copy, QStringLiteral("IMGM3099"));
}

// ---------------------------------------------------------------- scan

void TFormConfig::ScanAnalysisRecords(const QString &folder, const QString &team, int flag)
{
    if (!Form_Datos)
        return;
    BusyCursor busy;
    const RecordScan scan = ::ScanAnalysisRecords(folder, team, Form_Datos->HyperGrid_BuscarPartidos, FoundRecordCount);
    // An unreadable record is named once per visit of the browser, however
    // many scans (one per team chosen) meet it.
    QStringList names;
    for (qsizetype i = 0; i < scan.skipped.size(); ++i) {
        const QString &path = scan.skipped.at(i);
        if (!ReportedUnreadableRecords.contains(path)) {
            ReportedUnreadableRecords.insert(path);
            names.append(QFileInfo(path).fileName() + QStringLiteral(": ") + scan.skippedReasons.value(i));
        }
    }
    if (!names.isEmpty()) {
        // Gives the normal cursor back before the box opens, since the busy one would otherwise
        // stay while the message waits for an answer.
        busy.Restore();
        ShowMessage(MsgIcon::Warning, LangText[1053] + u'\n' + names.join(u'\n'), LangText[1119]);
    }
    if (!scan.otherSport.isEmpty()) {
        busy.Restore();
        QApplication::beep();
        ShowMessage(MsgIcon::Warning, LangText[1027] + u' ' + ProductTitle() + u'.', LangText[1119]);
        // Leaves before the competition branch is touched, so that branch stays as it was.
        return;
    }
    if (flag != 1)
        return;
    QTreeWidget *tree = TreeView_FiltroBusqueda;
    tree->setUpdatesEnabled(false);
    // Deleting the root takes it out of the tree along with its names, and a null result is
    // harmless. The new root is appended last and so becomes node 10 again. Its names start
    // unticked, which means competition ticks don't carry over from one team to the next.
    delete FilterNode(10);
    auto *root = new QTreeWidgetItem(tree, {LangText[2504]});
    SetItemImages(root, 22, 22);
    SetItemBold(root, true);
    for (const QString &name : scan.competitions) {
        auto *item = new QTreeWidgetItem(root, {name});
        SetItemImages(item, 22, 22);
    }
    // A new root starts collapsed, while the other branches are open whenever the filter is on.
    if (FCB_Aplicar_Filtro_Busqueda->isChecked())
        root->setExpanded(true);
    tree->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------- filter

QTreeWidgetItem *TFormConfig::FilterNode(int index) const
{
    // Nodes by position: roots 0, 3, 7 and 10 with their items after them.
    int at = 0;
    for (int r = 0; r < TreeView_FiltroBusqueda->topLevelItemCount(); ++r) {
        QTreeWidgetItem *root = TreeView_FiltroBusqueda->topLevelItem(r);
        if (at++ == index)
            return root;
        for (int c = 0; c < root->childCount(); ++c)
            if (at++ == index)
                return root->child(c);
    }
    return nullptr;
}

// Switching the filter off only greys and folds the tree. The ticks stay and apply again when it
// is switched on, so the match list is rebuilt both ways.
void TFormConfig::FCB_Aplicar_Filtro_BusquedaClick()
{
    const bool on = FCB_Aplicar_Filtro_Busqueda->isChecked();
    TreeView_FiltroBusqueda->setStyleSheet(on ? QStringLiteral("QTreeWidget{color:black; background:white;}")
                                              : QStringLiteral("QTreeWidget{color:#c0c0c0; background:#f0f0f0;}"));
    if (on)
        TreeView_FiltroBusqueda->expandAll();
    else
        TreeView_FiltroBusqueda->collapseAll();
    Panel_Filtro_Busqueda->setStyleSheet(on ? QStringLiteral("QFrame#Panel_Filtro_Busqueda{background:white;}")
                                            : QString());
    TreeView_FiltroBusqueda->clearSelection();
    TreeView_FiltroBusqueda->setCurrentItem(nullptr);
    BuildMatchList();
}

// Handles a click on a filter item, with x in the viewport's coordinates. Clicking the text of a
// date item opens the calendar, clicking a root clears its branch, and clicking elsewhere on a
// child flips its tick. The root icons are worked out again afterwards, because FilterFromTree
// reads them.
void TFormConfig::TreeView_FiltroBusquedaMouseDown(QTreeWidgetItem *item, int x)
{
    if (!item)
        return;
    if ((item == FilterNode(8) || item == FilterNode(9)) && x >= 52) {
        // The date of "Desde" or "Hasta" is chosen in the calendar.
        m_filterDateNode = item;
        const QRect at = TreeView_FiltroBusqueda->visualItemRect(item);
        const QPoint click = TreeView_FiltroBusqueda->viewport()->mapTo(this, QPoint(x, at.center().y()));
        // Opens just beside the click, but is pulled back where it would run over the form's right
        // or bottom edge.
        Panel_CalendarFecha->move(qMin(click.x() + 6, width() - Panel_CalendarFecha->width()),
                                  qMin(click.y() + 6, height() - Panel_CalendarFecha->height()));
        CalendarFecha_Lumo->setSelectedDate(QDate::currentDate());
        Panel_CalendarFecha->show();
        Panel_CalendarFecha->raise();
        CalendarFecha_Lumo->setFocus();
        return;
    }
    Panel_CalendarFecha->hide();
    // A click on anything else drops the date choice that was pending.
    m_filterDateNode = nullptr;
    // A root only ever clears: it and its children go back to unticked, and there is no click that
    // ticks them all. A date already chosen stays in its item's text and can be ticked again.
    if (!item->parent()) {
        SetImage(item, 22);
        for (int c = 0; c < item->childCount(); ++c)
            SetImage(item->child(c), 22);
    } else {
        const bool tick = ImageOf(item) != 21;
        SetImage(item, tick ? 21 : 22);
        // Home and away exclude each other, so ticking one unticks the other. The results and
        // competitions can be ticked in any combination.
        if (tick && item == FilterNode(1))
            SetImage(FilterNode(2), 22);
        else if (tick && item == FilterNode(2))
            SetImage(FilterNode(1), 22);
    }
    RecomputeFilterIcons();
    TreeView_FiltroBusqueda->clearSelection();
    TreeView_FiltroBusqueda->setCurrentItem(nullptr);
    if (FCB_Aplicar_Filtro_Busqueda->isChecked())
        BuildMatchList();
}

// Receives the day picked in the calendar, writes it into the waiting node and ticks it. The node
// is forgotten at once, so a second call without a new click changes no date.
void TFormConfig::TakeFilterDate(const QDate &day)
{
    QTreeWidgetItem *node = m_filterDateNode;
    m_filterDateNode = nullptr;
    // The remembered pointer is compared with the nodes now in the tree before it is used.
    if (node && (node == FilterNode(8) || node == FilterNode(9))) {
        // The date has to stay at the very end of the text, because FilterFromTree reads it back
        // from there.
        node->setText(0, LangText[node == FilterNode(8) ? 2537 : 2538] + QStringLiteral(": ") + FormatDate(day));
        SetImage(node, 21);
        SetImage(FilterNode(7), 24);
    }
    TreeView_FiltroBusqueda->clearSelection();
    TreeView_FiltroBusqueda->setCurrentItem(nullptr);
    Panel_CalendarFecha->hide();
    BuildMatchList();
}

// Derives the root icons from the children: 22 is unticked, 21 a ticked item, 23 a root with all
// items ticked and 24 a root with only some. It must run after ticks change by a click, since the
// filter takes only 24 as active.
void TFormConfig::RecomputeFilterIcons()
{
    // A date item counts only once its date is chosen.
    for (int n : {8, 9})
        if (QTreeWidgetItem *date = FilterNode(n); date && date->text(0).contains(QLatin1String("...")))
            SetImage(date, 22);
    for (int r = 0; r < TreeView_FiltroBusqueda->topLevelItemCount(); ++r) {
        QTreeWidgetItem *root = TreeView_FiltroBusqueda->topLevelItem(r);
        int ticked = 0;
        for (int c = 0; c < root->childCount(); ++c)
            ticked += ImageOf(root->child(c)) == 21;
        const int all = root->childCount();
        // For the three results, no tick gives 22, one or two give 24 and three give 23. A root
        // without children gets 22, not 23, although its count of ticks equals its count of items.
        SetImage(root, all == 0 || ticked == 0 ? 22 : ticked == all ? 23 : 24);
    }
    // Period is set apart because two ticked dates are still a restriction. The loop above would
    // give 23 for both, which counts as inactive, so one or both give 24 here.
    if (QTreeWidgetItem *period = FilterNode(7))
        SetImage(period, ImageOf(FilterNode(8)) == 21 || ImageOf(FilterNode(9)) == 21 ? 24 : 22);
}

// Turns the icons into the filter's conditions. A root with every item ticked shows 23 and isn't
// active: allowing all results, or all competitions, is the same as not filtering by them.
MatchFilter TFormConfig::FilterFromTree() const
{
    MatchFilter f;
    f.on = FCB_Aplicar_Filtro_Busqueda->isChecked();
    const auto active = [this](int root) { return ImageOf(FilterNode(root)) == 24; };
    const auto ticked = [this](int node) { return ImageOf(FilterNode(node)) == 21; };
    f.sideActive = active(0);
    f.home = ticked(1);
    f.away = ticked(2);
    f.resultActive = active(3);
    f.won = ticked(4);
    f.drawn = ticked(5);
    f.lost = ticked(6);
    f.periodActive = active(7);
    // The date is the node's last ten characters.
    if (ticked(8))
        f.from = ParseDate(FilterNode(8)->text(0).right(10));
    // Either end can be missing, and an unticked date leaves its field as it was. A ticked one
    // does hold a date, since RecomputeFilterIcons unticks items that still show the dots.
    if (ticked(9))
        f.to = ParseDate(FilterNode(9)->text(0).right(10));
    f.competitionActive = active(10);
    // The names are collected even when the root isn't active, so competitionActive has to be
    // looked at before the list.
    if (QTreeWidgetItem *root = FilterNode(10))
        for (int c = 0; c < root->childCount(); ++c)
            if (ImageOf(root->child(c)) == 21)
                f.competitions.append(root->child(c)->text(0));
    return f;
}
