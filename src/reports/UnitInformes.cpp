/*
 * Builds the report window: its picture lists, its tree of named widgets, its timers, its keys and
 * the signal connections between them. The constructor fills the picture lists first, then
 * BuildAreas creates the widgets from the background up and hands over to the builders of the
 * separate tools, and FormCreate runs last. Event filters are attached along the way but stay
 * inactive until m_filtering is set at the end of BuildAreas. The button pictures can also be had
 * without a window: ReportButtonGlyph reads the window's own list if there is a window and the
 * shared starting list if not.
 */
#include "reports/UnitInformes.h"
#include "app/LanguageTable.h"

#include "canvas/DiagramView.h"
#include "platform/FileDialogs.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "widgets/Glyphs.h"
#include "widgets/TextFilters.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

LazyWindow<TForm_Informe1> Form_Informe1;

namespace {

// The object name matters as much as the widget, because other code finds these controls by name.
// Auto-fill makes the frame paint its own palette background instead of letting the parent show
// through.
QFrame *Panel(QWidget *parent, const char *name)
{
    auto *p = new QFrame(parent);
    p->setObjectName(QLatin1String(name));
    p->setAutoFillBackground(true);
    return p;
}

// A header given no text here starts blank and gets its caption later, when the report's kind or
// the window's state is known.
QLabel *Header(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAutoFillBackground(true);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Unlike Header, this label does not fill its background, so the parent panel shows behind it. It
// also serves for the Image_ members, which are labels used as picture canvases.
QLabel *Caption(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Auto-raise keeps the button flat until the pointer is over it. An empty hint simply means no
// tooltip.
QToolButton *Button(QWidget *parent, const char *name, const QString &hint = QString())
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    return b;
}

TrcTreeView *Tree(QWidget *parent, const char *name)
{
    auto *t = new TrcTreeView(parent);
    t->setObjectName(QLatin1String(name));
    return t;
}

} // namespace

const ImageList &ReportButtonGlyphs()
{
    // The lambda runs once, on the first call, and later calls return the same list. Its index
    // numbers are a contract with the callers, so a picture may be redrawn but not renumbered.
    static const ImageList glyphs = [] {
        ImageList list(QSize(22, 22));
        const QColor rest(0x5A, 0x5A, 0x5A), hover(0x00, 0x74, 0xAC);
        const struct {
            int index;
            const char *name;
            QColor color;
        } table[] = {
            {6, "document-open", rest},         {7, "document-open", hover},
            {38, "audio-volume-high", rest},    {39, "audio-volume-high", hover},
            {40, "audio-volume-muted", rest},   {41, "audio-volume-muted", hover},
            {58, "go-first", rest},             {59, "go-first", hover},
            {60, "go-last", rest},              {61, "go-last", hover},
            {68, "document-new-from-template", rest},
            // The set-up window's template strip: scroll buttons active and at rest.
            {53, "go-previous", hover},         {55, "go-next", hover},
            {56, "go-previous", rest},          {57, "go-next", rest},
            // The season calendar's month buttons: 62/63 a month later, 64/65 a month earlier (hover, rest).
            {62, "arrow-down", hover},          {63, "arrow-down", rest},
            {64, "arrow-up", hover},            {65, "arrow-up", rest},
        };
        // Each drawn when first read: the season calendar shows two of them
        // long before any report window wants the rest.
        for (const auto &g : table)
            PutGlyphLater(list, g.index, g.name, g.color);
        return list;
    }();
    return glyphs;
}

QPixmap ReportButtonGlyph(int index)
{
    // The window's list comes first because its panels may have replaced some pictures since the
    // constructor took over the shared ones.
    if (const TForm_Informe1 *window = Form_Informe1.Existing())
        return window->ImageList_Btn.Get(index);
    return ReportButtonGlyphs().Get(index);
}

TForm_Informe1::TForm_Informe1(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_Informe1"));
    setWindowTitle(LangText[8200]);
    setWindowFlag(Qt::FramelessWindowHint);
    VG_Rec = new TVideoEngine(this);
    VG_Rec->setObjectName(QStringLiteral("VG_Rec"));
    VG_Rec->hide();

    // The window starts from the shared pictures; whatever it puts into its own list afterwards is
    // what ReportButtonGlyph hands out.
    ImageList_Btn = ReportButtonGlyphs();
    const QColor hover(0x00, 0x74, 0xAC);
    // Each row names its target list, so one loop can fill both the button list and the outline
    // list.
    const struct {
        ImageList *list;
        int index;
        const char *name;
        QColor color;
    } glyphs[] = {
        {&ImageList_BtnG, 5, "view-refresh", hover},
        // The outline's node kinds: 0 cover, 5/6 slide, 9/10 section, 21-24 clips.
        {&ImageList_TVDiapositivas, 0, "go-home", QColor(0xE0, 0xA0, 0x20)},
        {&ImageList_TVDiapositivas, 5, "view-presentation", QColor(0x90, 0x90, 0x90)},
        {&ImageList_TVDiapositivas, 6, "view-presentation", QColor(0xD0, 0xD0, 0xD0)},
        {&ImageList_TVDiapositivas, 9, "folder", QColor(0xF0, 0xF0, 0xF0)},
        {&ImageList_TVDiapositivas, 10, "folder", QColor(0x90, 0x90, 0x90)},
        {&ImageList_TVDiapositivas, 21, "media-playback-start", QColor(0x90, 0x90, 0x90)},
        {&ImageList_TVDiapositivas, 22, "media-playback-start", QColor(0x40, 0xC0, 0x40)},
        {&ImageList_TVDiapositivas, 23, "media-playback-start", QColor(0xA0, 0xA0, 0xA0)},
        {&ImageList_TVDiapositivas, 24, "media-playback-start", QColor(0xF0, 0x80, 0x20)},
        // State images: 1 finished, 3 in progress, 20 a presentation's item.
        {&ImageList_TVDiapositivas, 1, "checkmark", QColor(0x40, 0xC0, 0x40)},
        {&ImageList_TVDiapositivas, 3, "view-refresh", QColor(0xE0, 0xA0, 0x20)},
        {&ImageList_TVDiapositivas, 20, "view-presentation", QColor(0x60, 0x90, 0xD0)},
        // The outline menu's commands: delete section / slide or clip, new section, new slide, duplicate.
        {&ImageList_TVDiapositivas, 11, "edit-delete", QColor(0xD0, 0x50, 0x50)},
        {&ImageList_TVDiapositivas, 12, "edit-delete", QColor(0xD0, 0x50, 0x50)},
        {&ImageList_TVDiapositivas, 13, "folder-new", QColor(0x50, 0x50, 0x50)},
        {&ImageList_TVDiapositivas, 14, "document-new", QColor(0x50, 0x50, 0x50)},
        {&ImageList_TVDiapositivas, 15, "edit-copy", QColor(0x50, 0x50, 0x50)},
        {&ImageList_TVDiapositivas, 16, "edit-copy", QColor(0x50, 0x50, 0x50)},
    };
    // These glyphs are drawn at once, at the size of the list they go into: 32 pixels for
    // ImageList_BtnG and 16 for the outline's list.
    for (const auto &g : glyphs)
        g.list->Put(g.index, Glyph(QLatin1String(g.name), g.list->Size(), g.color));

    // The positioning editor finds the document's tables by name.
    for (TextTable *table : {&HG_Diapos, &HG_Clips_Diapo})
        table->setParent(this);
    // Both tables are members of the window, not heap objects. C++ destroys members before the
    // QWidget base deletes its children, and a QObject leaves its parent when destroyed, so having
    // the window as parent does not delete them twice.
    HG_Diapos.setObjectName(QStringLiteral("HG_Diapos"));
    HG_Clips_Diapo.setObjectName(QStringLiteral("HG_Clips_Diapo"));
    // Many widget pointers have no initial value in the class and are unusable until BuildAreas
    // has assigned them, so FormCreate has to come second. The picture lists must be ready before
    // both, since the outline tree is given one of them.
    BuildAreas();
    FormCreate();
}

// Creates the widgets and ties them together. Order matters: Qt places a new child above its
// earlier siblings, so Panel_INFORMES, made first, lies behind the other areas, and a control can
// be connected only once it exists. Few widgets get a position here; the resize and arrange
// methods place the rest.
void TForm_Informe1::BuildAreas()
{
    // Background and the thin button at its left edge.
    Panel_INFORMES = Panel(this, "Panel_INFORMES");
    BtnExpandir_Menu = Button(Panel_INFORMES, "BtnExpandir_Menu", LangText[8201]);

    // Title bar.
    FlatPanel_Informes_Tecnicos = Panel(this, "FlatPanel_Informes_Tecnicos");
    Panel_IconoLumo = Panel(FlatPanel_Informes_Tecnicos, "Panel_IconoLumo");
    LabelTitulo01FormInformes = Caption(Panel_IconoLumo, "LabelTitulo01FormInformes");
    Label_INFORME1 = Caption(FlatPanel_Informes_Tecnicos, "Label_INFORME1");
    Label_INFORME2 = Caption(FlatPanel_Informes_Tecnicos, "Label_INFORME2");
    LabelVersionFormInformes = Caption(FlatPanel_Informes_Tecnicos, "LabelVersionFormInformes");
    Btn_Ayudanos = Button(FlatPanel_Informes_Tecnicos, "Btn_Ayudanos");
    Btn_Config_FormInformes = Button(FlatPanel_Informes_Tecnicos, "Btn_Config_FormInformes",
                                     LangText[166]);
    BtnFormMin = Button(FlatPanel_Informes_Tecnicos, "BtnFormMin", LangText[165]);
    BtnFormMax = Button(FlatPanel_Informes_Tecnicos, "BtnFormMax", LangText[4330]);
    Btn_Ayudanos->setIcon(QIcon(Glyph(QStringLiteral("help-contents"), QSize(16, 16), Qt::white)));
    Btn_Config_FormInformes->setIcon(QIcon(Glyph(QStringLiteral("configure"), QSize(16, 16), Qt::white)));

    // Mode bar.
    Panel_Menu_Informe = Panel(this, "Panel_Menu_Informe");
    // The Tag property is the window mode itself, which WindowMode reports; 0 means that no mode
    // has been chosen yet.
    Panel_Menu_Informe->setProperty("Tag", 0);
    Panel2_Menu_Informe = Header(Panel_Menu_Informe, "Panel2_Menu_Informe", LangText[351]);
    Btn_Informe_Info2 = Button(Panel_Menu_Informe, "Btn_Informe_Info2", LangText[4312]);
    Btn_Informe_Diapo2 = Button(Panel_Menu_Informe, "Btn_Informe_Diapo2", LangText[8204]);
    Btn_Informe_Play2 = Button(Panel_Menu_Informe, "Btn_Informe_Play2", LangText[4313]);
    for (QToolButton *b : {Btn_Informe_Info2, Btn_Informe_Diapo2, Btn_Informe_Play2})
        b->setIconSize(QSize(48, 48));
    Btn_Informe_Guardar2 = new QPushButton(Panel_Menu_Informe);
    Btn_Informe_Guardar2->setObjectName(QStringLiteral("Btn_Informe_Guardar2"));
    Btn_Informe_Guardar2->hide();
    Modo_Selecc = Panel(Panel_Menu_Informe, "Modo_Selecc");
    Modo_Selecc->hide();

    // Outline panel.
    Panel_EsquemaTV = Panel(this, "Panel_EsquemaTV");
    Panel2_EsquemaTV = Header(Panel_EsquemaTV, "Panel2_EsquemaTV");
    PanelBotonesEsquema = Panel(Panel_EsquemaTV, "PanelBotonesEsquema");
    PanelBotonesEsquema->hide();
    FlatPanelEsquema = Panel(Panel_EsquemaTV, "FlatPanelEsquema");
    TV_Esquema = Tree(FlatPanelEsquema, "TV_Esquema");
    // One list serves both the node pictures and the state pictures, so the two share a single
    // numbering. A new node kind must not take 1, 3 or 20, which are state images.
    TV_Esquema->SetImages(&ImageList_TVDiapositivas);
    TV_Esquema->SetStateImages(&ImageList_TVDiapositivas);
    TV_Esquema->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TV_Esquema->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The flag is read at each collapse, not when the handler is set. Code that folds the outline
    // has to raise CollapseAllowed first and lower it afterwards, or the tree refuses.
    TV_Esquema->OnCollapsing = [this](RichTreeNode *) { return CollapseAllowed; };
    TV_Esquema->installEventFilter(this);
    Panel_Menu_VideoClipsPL = Panel(Panel_EsquemaTV, "Panel_Menu_VideoClipsPL");
    Panel_Menu_VideoClipsPL->hide();
    // This second tree belongs to the window, not to the outline panel, and stays hidden: it holds
    // a copy of the outline and is not meant to be seen.
    TV_Copia_Esquema = Tree(this, "TV_Copia_Esquema");
    TV_Copia_Esquema->hide();

    // Design panel, with the general-data page.
    Panel_DisenioDiapo = Panel(this, "Panel_DisenioDiapo");
    Panel2_DisenioDiapo = Header(Panel_DisenioDiapo, "Panel2_DisenioDiapo");
    Panel_BotonesVideo = Panel(Panel_DisenioDiapo, "Panel_BotonesVideo");
    PanelBotonesDiapo = Panel(Panel_DisenioDiapo, "PanelBotonesDiapo");
    Panel_FormatoDlg = Panel(Panel_DisenioDiapo, "Panel_FormatoDlg");
    // The tool bars start hidden because no slide is open yet; they are shown when the design area
    // has something to work on.
    for (QFrame *f : {Panel_BotonesVideo, PanelBotonesDiapo, Panel_FormatoDlg})
        f->hide();
    BtnMaxVideo_Clip = Button(Panel_DisenioDiapo, "BtnMaxVideo_Clip");
    BtnMaxVideo_Clip->hide();
    Panel_Info_ModoPresentac = Panel(Panel_DisenioDiapo, "Panel_Info_ModoPresentac");
    Panel_Info_ModoPresentac->hide();
    Diapo_Disenyo = Panel(Panel_DisenioDiapo, "Diapo_Disenyo");
    Diapo_Disenyo->hide();
    SG_Diapositiva = new DiagramView(Diapo_Disenyo);
    SG_Diapositiva->setObjectName(QStringLiteral("SG_Diapositiva"));
    SG_Diapositiva->Graph().SetShowGrid(false);
    Edit_TextObjeto = new QTextEdit(Panel_DisenioDiapo);
    Edit_TextObjeto->setObjectName(QStringLiteral("Edit_TextObjeto"));
    Edit_TextObjeto->hide();
    TakesAnyText(Edit_TextObjeto); // a slide's text, kept as UTF-8
    Btn_MaxVentana = Button(Panel_DisenioDiapo, "Btn_MaxVentana");
    Btn_MaxVentana->setProperty("Tag", 0);
    Btn_MaxVentana->hide();
    // Made after SG_Diapositiva under the same parent, so once shown it covers the slide.
    // Panel_VG_Playlist follows and lies above both; changing this order changes what hides what.
    SG_Foto = new DiagramView(Diapo_Disenyo);
    SG_Foto->Graph().SetShowGrid(false);
    SG_Foto->setObjectName(QStringLiteral("SG_Foto"));
    SG_Foto->hide();
    Panel_VG_Playlist = Panel(Diapo_Disenyo, "Panel_VG_Playlist");
    Panel_VG_Playlist->hide();
    // A child widget is clipped to its parent's area. With the window itself as parent, the viewer
    // can be placed over any of the areas, not just the design panel.
    PanelVideoClipInforme = Panel(this, "PanelVideoClipInforme");
    PanelVideoClipInforme->hide();

    Panel_DatosGenerales = Panel(Panel_DisenioDiapo, "Panel_DatosGenerales");
    Panel_DatosGenerales->hide();
    Panel_Titulo_Informe = Caption(Panel_DatosGenerales, "Panel_Titulo_Informe");
    Panel_FileInformeTecnico = Caption(Panel_DatosGenerales, "Panel_FileInformeTecnico");
    Panel_AutorInformeTecnico = Caption(Panel_DatosGenerales, "Panel_AutorInformeTecnico");
    Panel_EqpoPropioRival = Panel(Panel_DatosGenerales, "Panel_EqpoPropioRival");
    Label_EqpoPropioRival = Caption(Panel_EqpoPropioRival, "Label_EqpoPropioRival");
    Panel_EqpoLocal = Panel(Panel_DatosGenerales, "Panel_EqpoLocal");
    Panel2_EqpoLocal = Header(Panel_EqpoLocal, "Panel2_EqpoLocal");
    Label_EqpoLocal = Caption(Panel_EqpoLocal, "Label_EqpoLocal");
    Panel_EqpoVisit = Panel(Panel_DatosGenerales, "Panel_EqpoVisit");
    Panel2_EqpoVisit = Header(Panel_EqpoVisit, "Panel2_EqpoVisit");
    Label_EqpoVisit = Caption(Panel_EqpoVisit, "Label_EqpoVisit");
    Panel_Competic = Panel(Panel_DatosGenerales, "Panel_Competic");
    Panel2_Competic = Header(Panel_Competic, "Panel2_Competic", LangText[2504]);
    Label_Competic = Caption(Panel_Competic, "Label_Competic");
    Panel_ImageCompetic = Panel(Panel_Competic, "Panel_ImageCompetic");
    // The chooser shares the competition block with Label_Competic and stays hidden until it is
    // needed to pick another competition.
    FCB_Competic = new QComboBox(Panel_Competic);
    FCB_Competic->setObjectName(QStringLiteral("FCB_Competic"));
    FCB_Competic->hide();
    Panel_Fecha = Caption(Panel_DatosGenerales, "Panel_Fecha");
    Panel_Hora = Caption(Panel_DatosGenerales, "Panel_Hora");
    Image_EqpoPropioRival = Caption(Panel_EqpoPropioRival, "Image_EqpoPropioRival");
    Image_EqpoLocal = Caption(Panel_EqpoLocal, "Image_EqpoLocal");
    Image_EqpoVisit = Caption(Panel_EqpoVisit, "Image_EqpoVisit");
    Image_Competic = Caption(Panel_ImageCompetic, "Image_Competic");
    Panel_Marcador_L = Caption(Panel_DatosGenerales, "Panel_Marcador_L");
    Panel_Marcador_V = Caption(Panel_DatosGenerales, "Panel_Marcador_V");
    // The label's text is the score itself, so it starts as a number and not as an empty string.
    for (QLabel *score : {Panel_Marcador_L, Panel_Marcador_V}) {
        score->setText(QStringLiteral("0"));
        score->setAlignment(Qt::AlignCenter);
    }
    Panel_InformeComentarios = Panel(Panel_DatosGenerales, "Panel_InformeComentarios");
    Memo_InformeComentarios = new QPlainTextEdit(Panel_InformeComentarios);
    Memo_InformeComentarios->setObjectName(QStringLiteral("Memo_InformeComentarios"));
    Panel_ListadoPartidosAnalizados = Panel(Panel_DatosGenerales, "Panel_ListadoPartidosAnalizados");
    Panel2_ListadoPartidosAnalizados = Header(Panel_ListadoPartidosAnalizados, "Panel2_ListadoPartidosAnalizados",
                                              LangText[8205]);
    TV_PartidosAnalizados = Tree(Panel_ListadoPartidosAnalizados, "TV_PartidosAnalizados");
    // Answering false for each node keeps the list of analysed matches from being edited in place,
    // unlike the outline tree.
    TV_PartidosAnalizados->OnEditing = [](RichTreeNode *) { return false; };
    Panel_Info_ClipsVideo_Informe = Panel(Panel_DatosGenerales, "Panel_Info_ClipsVideo_Informe");

    // Timeline and key images share one place.
    Panel_TimeLine = Panel(this, "Panel_TimeLine");
    Panel2_VideosInforme = Header(Panel_TimeLine, "Panel2_VideosInforme");
    Panel_Videos_Playlist = Panel(this, "Panel_Videos_Playlist");
    Panel2_Videos_Playlist = Header(Panel_Videos_Playlist, "Panel2_Videos_Playlist");
    // Only one of the two panels that share this place may show at a time, and the timeline is the
    // one left visible at the start.
    Panel_Videos_Playlist->hide();
    Image_TimeLine_Informe = Caption(Panel_TimeLine, "Image_TimeLine_Informe");
    Image_LineasFotos = Caption(Panel_Videos_Playlist, "Image_LineasFotos");
    // The clip player's controls: the clip graph and its position strip.
    PanelBotonesPlay_VideoPL = Panel(Panel_Videos_Playlist, "PanelBotonesPlay_VideoPL");
    PanelTrackBar_ClipVideoPL = Panel(PanelBotonesPlay_VideoPL, "PanelTrackBar_ClipVideoPL");
    Image_EVC = Caption(PanelTrackBar_ClipVideoPL, "Image_EVC");
    Image_Pos_EVC = Caption(PanelTrackBar_ClipVideoPL, "Image_Pos_EVC");
    // The canvases need a size before any layout has run, as a label without one gives drawing
    // code nothing sensible to work with. The strip begins where the graph ends (0 + 40 = 40) and
    // has the same width, so an x position means the same in both.
    Image_EVC->setGeometry(0, 0, 400, 40);
    Image_Pos_EVC->setGeometry(0, 40, 400, 8);
    // The offset of 22 in these two leaves the top of each panel free for its header.
    Image_TimeLine_Informe->setGeometry(0, 22, 400, 60);
    Image_LineasFotos->setGeometry(0, 22, 400, 8);

    OpenDialog_Esquema = new FileDialog(DialogKind::OpenFile, QStringLiteral("OpenDialog_Esquema"), this);

    cbxFontName = new QComboBox(this);
    cbxFontName->setObjectName(QStringLiteral("cbxFontName"));
    cbxFontName->hide();

    // The document's modified flags: hidden buttons, enabled = modified.
    Btn_GuardarEsquema = new QPushButton(this);
    Btn_GuardarEsquema->setObjectName(QStringLiteral("Btn_GuardarEsquema"));
    Btn_GuardarDiapo = new QPushButton(this);
    Btn_GuardarDiapo->setObjectName(QStringLiteral("Btn_GuardarDiapo"));
    // A hidden button still keeps its enabled state, which is what lets it act as a flag. Both
    // start disabled because nothing has been changed yet.
    for (QPushButton *b : {Btn_GuardarEsquema, Btn_GuardarDiapo}) {
        b->hide();
        b->setEnabled(false);
    }

    Timer_Guardar = new QTimer(this);
    Timer_Guardar->setObjectName(QStringLiteral("Timer_Guardar"));
    // The save timer fires every 30 seconds once started; setting the interval does not start it.
    Timer_Guardar->setInterval(30000);
    connect(Timer_Guardar, &QTimer::timeout, this, &TForm_Informe1::Timer_GuardarTimer);
    TimerDiapositiva = new QTimer(this);
    TimerDiapositiva->setObjectName(QStringLiteral("TimerDiapositiva"));
    // Two ticks a second, so code that counts whole seconds on this timer must allow for the half
    // steps. It is not running yet either.
    TimerDiapositiva->setInterval(500);

    connect(BtnExpandir_Menu, &QToolButton::clicked, this, &TForm_Informe1::BtnExpandir_MenuClick);
    connect(Btn_Informe_Info2, &QToolButton::clicked, this, &TForm_Informe1::Btn_Informe_Info2Click);
    connect(Btn_Informe_Diapo2, &QToolButton::clicked, this, &TForm_Informe1::Btn_Informe_Diapo2Click);
    connect(Btn_Config_FormInformes, &QToolButton::clicked, this, &TForm_Informe1::Btn_Config_FormInformesClick);
    connect(BtnFormMax, &QToolButton::clicked, this, &TForm_Informe1::BtnFormMaxClick);
    connect(BtnFormMin, &QToolButton::clicked, this, &TForm_Informe1::BtnFormMinClick);
    // The list type is written out because the elements are of different widget classes, from
    // which the compiler could not deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{Panel_Menu_Informe, Panel2_Menu_Informe, Btn_Informe_Info2,
                                                       Btn_Informe_Diapo2, Btn_Informe_Play2, Panel_EsquemaTV,
                                                       Panel_DisenioDiapo, Panel_TimeLine, Panel_Videos_Playlist,
                                                       Panel_DatosGenerales, Panel2_DisenioDiapo}) {
        // Without tracking, Qt sends mouse moves only while a button is held. Tracking is set
        // widget by widget and is not inherited, so each child that must notice a hovering pointer
        // is listed with its panel.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    // These widgets are filtered without tracking: presses, resizes and enter or leave events
    // reach the filter, but moves only during a drag. Panel2_EsquemaTV is the exception and gets
    // tracking just below.
    for (QWidget *w : std::initializer_list<QWidget *>{Panel_Competic, Panel_ListadoPartidosAnalizados, Panel_EqpoLocal,
                                                       Panel_EqpoVisit, Panel2_EsquemaTV})
        w->installEventFilter(this);
    Panel2_EsquemaTV->setMouseTracking(true);
    // The builders run only now because they work on widgets made above; BuildActions, for one,
    // connects Btn_Informe_Play2.
    BuildActions();
    BuildAutocompleteMenu();
    BuildOutlineTools();
    BuildClipPlayer();
    BuildShow();
    BuildGeneralDataPage();
    BuildClipViewer();
    BuildTimeline();
    BuildKeyImageControls();
    BuildSlideDesigner();
    // The window's keys are seen before its controls see them.
    qApp->installEventFilter(this);
    // Kept as the last step: filters have been attached since the outline tree was made, and
    // events that arrived earlier could have reached handlers whose widgets did not exist yet.
    m_filtering = true;
}

// Creates one action for each row of the table and stores it in the member the row points to. To
// add a key, add a row; a row without a method still claims its key.
void TForm_Informe1::BuildActions()
{
    // The window's keys: new section and new slide act on the outline; F9
    // starts the show, during which F2 shows or hides the outline and F1
    // the info panel. Shift+Del and Ctrl+Del are taken and do nothing.
    const struct {
        // The address of the member pointer, so that the loop can assign the action it creates.
        QAction **action;
        const char *name;
        // Window-wide keys must be unique within the window: Qt treats two enabled actions with
        // the same key as ambiguous and triggers neither.
        QKeySequence key;
        void (TForm_Informe1::*execute)();
    } kActions[] = {
        {&NuevaSeccion, "NuevaSeccion", QKeySequence(Qt::Key_Insert), &TForm_Informe1::NuevaSeccionExecute},
        {&NuevaDiapositiva, "NuevaDiapositiva", QKeySequence(Qt::SHIFT | Qt::Key_Insert),
         &TForm_Informe1::NuevaDiapositivaExecute},
        {&BorrarDiapo, "BorrarDiapo", QKeySequence(Qt::SHIFT | Qt::Key_Delete), nullptr},
        {&BorrarTodo, "BorrarTodo", QKeySequence(Qt::CTRL | Qt::Key_Delete), nullptr},
        {&PlayPresentacion, "PlayPresentacion", QKeySequence(Qt::Key_F9), &TForm_Informe1::PlayPresentacionExecute},
        {&MostrarEsquema, "MostrarEsquema", QKeySequence(Qt::Key_F2), &TForm_Informe1::MostrarEsquemaExecute},
        {&Ayuda, "Ayuda", QKeySequence(Qt::Key_F1), &TForm_Informe1::AyudaExecute},
    };
    for (const auto &a : kActions) {
        *a.action = new QAction(this);
        (*a.action)->setObjectName(QLatin1String(a.name));
        (*a.action)->setShortcut(a.key);
        (*a.action)->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only for an action that has been added to a widget; being the action's
        // parent is not enough.
        addAction(*a.action);
        // A row with a null method is left unconnected. Its action exists and takes the key press,
        // so the key does not go on to the focused control.
        if (a.execute)
            connect(*a.action, &QAction::triggered, this, a.execute);
    }
    // The button goes through the action, so a click and F9 take the same path, and disabling the
    // action stops both. This has to follow the loop, which is where PlayPresentacion gets its
    // value.
    connect(Btn_Informe_Play2, &QToolButton::clicked, PlayPresentacion, &QAction::trigger);
}
