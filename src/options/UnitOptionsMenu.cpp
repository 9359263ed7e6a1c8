// The options window's side menu (each entry a small button with a
// highlighted twin), the tabs of the Vídeo-Análisis and Informes pages and
// the behaviour check boxes of those pages.
#include "options/UnitOptions.h"
#include "options/UnitOptionsParts.h"

#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "platform/ClickLabel.h"
#include "app/ProgramState.h"

#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QFrame>

using namespace OptionsParts;

namespace {
// Height of the caption strip at the top of the menu; Panel_Menu_OpcionesResize centres the three
// entries in what remains below it.
constexpr int kMenuTitleHeight = 26;

// An accent colour that was never set is invalid, so the fixed blue stands in and TextColorOn and
// DarkenColor get a real colour to work from.
QColor TwinColour()
{
    return Program().AccentColor.isValid() ? Program().AccentColor : QColor(0x00, 0xA5, 0xF4);
}

// Rows are 30 pixels apart from y = 25, so row 2 sits at 85. The width is read from the page once,
// at this call, so the page needs its final geometry before its boxes are made.
QCheckBox *MakeCheck(QWidget *page, const char *name, const QString &caption, int row)
{
    auto *box = MakeNamed<QCheckBox>(page, name);
    box->setText(caption);
    box->setGeometry(20, 25 + row * 30, page->width() - 30, 24);
    return box;
}
} // namespace

void TForm_Options::BuildMenu()
{
    Panel_Menu_Opciones = MakeFlatPanel(this, "Panel_Menu_Opciones", Qt::white);
    Panel_Menu_Opciones->setGeometry(kMenuLeft, kMenuTop, kMenuWidth, kGeneralHeight);
    Panel2_Menu_Opciones = MakeNamed<QLabel>(Panel_Menu_Opciones, "Panel2_Menu_Opciones");
    Panel2_Menu_Opciones->setAlignment(Qt::AlignCenter);
    SetFlatLook(Panel2_Menu_Opciones, QColor(0x5A, 0x5A, 0x5A), Qt::white, QColor(0x5A, 0x5A, 0x5A));

    const QColor twin = TwinColour();
    // Makes one entry as two buttons on the same panel and hands them back through the pointers,
    // which are the form's own members. The twin starts hidden; Panel_Menu_OpcionesResize gives
    // both their place.
    auto makeEntry = [&](const char *smallName, const char *twinName, QPushButton **small, QPushButton **big) {
        *small = MakeNamed<QPushButton>(Panel_Menu_Opciones, smallName);
        *big = MakeNamed<QPushButton>(Panel_Menu_Opciones, twinName);
        (*small)->setFlat(true);
        (*small)->setCursor(Qt::PointingHandCursor);
        (*big)->setCursor(Qt::PointingHandCursor);
        SetFlatLook(*small, QColor(0xF4, 0xF4, 0xF4), QColor(0x40, 0x40, 0x40), QColor(0xDC, 0xDC, 0xDC));
        SetFlatLook(*big, twin, TextColorOn(twin), DarkenColor(twin, 30));
        QFont f = (*big)->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 1);
        (*big)->setFont(f);
        (*big)->hide();
        for (QPushButton *b : {*small, *big}) {
            // In a dialog an auto-default button can be pressed by the Enter key; the menu entries
            // must not take that key.
            b->setAutoDefault(false);
            // The swap between an entry and its twin hangs on the Enter and Leave events that
            // eventFilter gets through this.
            b->installEventFilter(this);
        }
    };
    makeEntry("Btn_Config_General", "Btn_Config_General2", &Btn_Config_General, &Btn_Config_General2);
    makeEntry("Btn_Op_User_Edit", "Btn_Op_User_Edit2", &Btn_Op_User_Edit, &Btn_Op_User_Edit2);
    makeEntry("Btn_Op_User_Present", "Btn_Op_User_Present2", &Btn_Op_User_Present, &Btn_Op_User_Present2);
    // The remembered tabs of the two paged entries.
    SetTag(Btn_Op_User_Edit2, 1);
    // Pages are numbered through both entries, 1 to 4 for the first and 5 to 7 for this one.
    // SelectTab rewrites these tags, so an entry opens again on the tab last used.
    SetTag(Btn_Op_User_Present2, 5);
    // Both buttons of an entry lead to one handler: under the pointer the twin covers the small
    // button and takes the click, otherwise the small one does.
    for (QPushButton *b : {Btn_Config_General, Btn_Config_General2})
        connect(b, &QPushButton::clicked, this, &TForm_Options::Btn_Config_General2Click);
    for (QPushButton *b : {Btn_Op_User_Edit, Btn_Op_User_Edit2})
        connect(b, &QPushButton::clicked, this, &TForm_Options::Btn_Op_User_Edit2Click);
    for (QPushButton *b : {Btn_Op_User_Present, Btn_Op_User_Present2})
        connect(b, &QPushButton::clicked, this, &TForm_Options::Btn_Op_User_Present2Click);
    // The panel is watched too, so that mouse moves between the entries reach eventFilter.
    Panel_Menu_Opciones->installEventFilter(this);
    Panel_Menu_OpcionesResize();
}

// Stacks the entries around the middle of the space below the title, 2 pixels apart. With h = 400,
// bh is (400 - 26 - 20) / 3 = 118 and middle is 26 + 128 = 154, so the rows start at 34, 154 and
// 274 and 8 pixels stay free above and below.
void TForm_Options::Panel_Menu_OpcionesResize()
{
    const int w = Panel_Menu_Opciones->width(), h = Panel_Menu_Opciones->height();
    Panel2_Menu_Opciones->setGeometry(0, 0, w, kMenuTitleHeight);
    const int bh = (h - kMenuTitleHeight - 20) / 3;
    const int bw = w - 4;
    const int x = (w - bw) / 2;
    const int middle = kMenuTitleHeight + (h - kMenuTitleHeight - bh) / 2;
    const struct { QPushButton *small, *twin; int y; } rows[] = {
        {Btn_Config_General, Btn_Config_General2, middle - 2 - bh},
        {Btn_Op_User_Edit, Btn_Op_User_Edit2, middle},
        {Btn_Op_User_Present, Btn_Op_User_Present2, middle + bh + 2}};
    for (const auto &r : rows) {
        // Both get the same rectangle, so a raised twin hides its small button completely and
        // nothing shifts when they swap.
        r.small->setGeometry(x, r.y, bw, bh);
        r.twin->setGeometry(x, r.y, bw, bh);
    }
}

// Keeps at most one twin visible, since the other two are hidden in the same pass. A null twin
// hides all three.
void TForm_Options::ShowMenuTwin(QPushButton *twin)
{
    for (QPushButton *t : {Btn_Config_General2, Btn_Op_User_Edit2, Btn_Op_User_Present2})
        t->setVisible(t == twin);
    if (twin)
        twin->raise();
}

void TForm_Options::MenuTwinLeft(QPushButton *twin)
{
    // Leaving a twin hides it; the pointer then stands over another entry
    // (which shows its own twin) or elsewhere on the window, where the twin of
    // the page shown comes back.
    twin->hide();
    // The cursor position is global, while the geometries compared below are relative to the menu
    // panel.
    const QPoint at = Panel_Menu_Opciones->mapFromGlobal(QCursor::pos());
    for (const auto &[small, big] : {std::pair{Btn_Config_General, Btn_Config_General2},
                                     std::pair{Btn_Op_User_Edit, Btn_Op_User_Edit2},
                                     std::pair{Btn_Op_User_Present, Btn_Op_User_Present2}}) {
        // The twin just left is skipped even if the pointer still reads as inside its entry; it
        // then comes back only if its page is the current one.
        if (small->geometry().contains(at) && big != twin) {
            ShowMenuTwin(big);
            return;
        }
    }
    ShowCurrentPageTwin();
}

// Turns the page number into its entry: 0 is the general page, 1 to 4 the first paged entry, 5 to
// 7 the second. Any other number leaves the twins as they are.
void TForm_Options::ShowCurrentPageTwin()
{
    const int page = Program().OptionsPage;
    if (page == 0)
        ShowMenuTwin(Btn_Config_General2);
    else if (page >= 1 && page <= 4)
        ShowMenuTwin(Btn_Op_User_Edit2);
    else if (page >= 5 && page <= 7)
        ShowMenuTwin(Btn_Op_User_Present2);
}

void TForm_Options::mouseMoveEvent(QMouseEvent *event)
{
    // A move that reaches the window itself is outside the entries, so a twin shown by hovering
    // gives way to the current page's.
    ShowCurrentPageTwin();
    DimmedDialog::mouseMoveEvent(event);
}

void TForm_Options::Btn_Config_General2Click()
{
    // Set first, because ShowCurrentPageTwin below picks the twin from this number.
    Program().OptionsPage = 0;
    Panel_Config_General2->show();
    // The other page panels are not hidden here; raising this one puts it in front of them.
    Panel_Config_General2->raise();
    Panel2_Config_General2Click();
    ShowCurrentPageTwin();
}

void TForm_Options::Btn_Op_User_Edit2Click()
{
    // The twin's tag holds the tab last chosen by SelectTab, or 1 from BuildMenu; a tag of 0 opens
    // tab 4.
    int tab = TagOf(Btn_Op_User_Edit2);
    if (tab == 0)
        tab = 4;
    Panel_Config_Lumo->show();
    Panel_Config_Lumo->raise();
    // SelectTab also stores the page number, so it has to run before ShowCurrentPageTwin reads it.
    SelectTab(tab);
    ShowCurrentPageTwin();
}

void TForm_Options::Btn_Op_User_Present2Click()
{
    int tab = TagOf(Btn_Op_User_Present2);
    // A tag outside 5 to 7 falls back to 5. A number from 1 to 4 passed on to SelectTab would
    // select a tab on the other panel, not on the one just raised.
    if (tab < 5 || tab > 7)
        tab = 5;
    Panel_Config_Presentacion->show();
    Panel_Config_Presentacion->raise();
    SelectTab(tab);
    ShowCurrentPageTwin();
}

// ---------------------------------------------------------------- tabs

void TForm_Options::BuildAnalysisPages()
{
    Panel_Config_Lumo = MakeFlatPanel(this, "Panel_Config_Lumo", kPageColour);
    Panel_Config_Lumo->setGeometry(kGeneralLeft, kGeneralTop, kGeneralWidth, kGeneralHeight);
    // Stays hidden until Btn_Op_User_Edit2Click shows it.
    Panel_Config_Lumo->hide();
    // Each row points at the members to fill, so one loop creates tab and page together; caption
    // is an index into LangText.
    const struct { QPushButton **tab; QFrame **page; const char *tabName, *pageName; int caption; } tabs[] = {
        {&Btn_Op_Edicion, &Panel_Op_Edicion, "Btn_Op_Edicion", "Panel_Op_Edicion", 9710},
        {&Btn_Op_Busqueda, &Panel_Op_Busqueda, "Btn_Op_Busqueda", "Panel_Op_Busqueda", 9711},
        {&Btn_Op_Grabacion, &Panel_Op_Grabacion, "Btn_Op_Grabacion", "Panel_Op_Grabacion", 9712},
        {&Btn_Op_Visor, &Panel_Op_Visor, "Btn_Op_Visor", "Panel_Op_Visor", 9713}};
    for (const auto &t : tabs) {
        *t.tab = MakeNamed<QPushButton>(Panel_Config_Lumo, t.tabName);
        (*t.tab)->setText(LangText[t.caption]);
        (*t.tab)->setAutoDefault(false);
        *t.page = MakeFlatPanel(Panel_Config_Lumo, t.pageName, kTabPageColour);
    }
    // Has to come before the check boxes, because MakeCheck takes their width from the page as it
    // is at that moment.
    LayoutTabs(Panel_Config_Lumo, {Btn_Op_Edicion, Btn_Op_Busqueda, Btn_Op_Grabacion, Btn_Op_Visor},
               {Panel_Op_Edicion, Panel_Op_Busqueda, Panel_Op_Grabacion, Panel_Op_Visor});
    connect(Btn_Op_Edicion, &QPushButton::clicked, this, &TForm_Options::Btn_Op_EdicionClick);
    connect(Btn_Op_Busqueda, &QPushButton::clicked, this, &TForm_Options::Btn_Op_BusquedaClick);
    connect(Btn_Op_Grabacion, &QPushButton::clicked, this, &TForm_Options::Btn_Op_GrabacionClick);
    connect(Btn_Op_Visor, &QPushButton::clicked, this, &TForm_Options::Btn_Op_VisorClick);

    // The last argument is the row within the page, so it starts again at 0 on each page.
    FCB_Opcion_MostrarTeclasAccesoRapido = MakeCheck(
        Panel_Op_Edicion, "FCB_Opcion_MostrarTeclasAccesoRapido",
        LangText[9714], 0);
    FCB_PausarVideoTrasInsertarEvento = MakeCheck(
        Panel_Op_Edicion, "FCB_PausarVideoTrasInsertarEvento",
        LangText[9715], 1);
    FCB_Opcion_RebobinarAlPrincipioDeSecuencia = MakeCheck(
        Panel_Op_Edicion, "FCB_Opcion_RebobinarAlPrincipioDeSecuencia",
        LangText[9716], 2);
    FCB_Opcion_BuscarXTextoSoloObservaciones = MakeCheck(
        Panel_Op_Busqueda, "FCB_Opcion_BuscarXTextoSoloObservaciones",
        LangText[9717], 0);
    FCB_PausarVideoAlEncontrarFoto = MakeCheck(
        Panel_Op_Visor, "FCB_PausarVideoAlEncontrarFoto",
        LangText[9718], 0);
    BuildCompressorPage();
    // Only the look is set. SelectTab would also overwrite Program().OptionsPage and the
    // remembered tab while the window is still being built.
    SelectTabLook(1);
}

void TForm_Options::BuildReportPages()
{
    Panel_Config_Presentacion = MakeFlatPanel(this, "Panel_Config_Presentacion", kPageColour);
    Panel_Config_Presentacion->setGeometry(kGeneralLeft, kGeneralTop, kGeneralWidth, kGeneralHeight);
    Panel_Config_Presentacion->hide();
    const struct { QPushButton **tab; QFrame **page; const char *tabName, *pageName; int caption; } tabs[] = {
        {&Btn_Op_Informe_Edicion, &Panel_Op_Informe_Edicion, "Btn_Op_Informe_Edicion", "Panel_Op_Informe_Edicion",
         9719},
        {&Btn_Op_Informe_Presentacion, &Panel_Op_Informe_Presentacion, "Btn_Op_Informe_Presentacion",
         "Panel_Op_Informe_Presentacion", 9720},
        {&Btn_Op_Informe_Grabacion, &Panel_Op_Informe_Grabacion, "Btn_Op_Informe_Grabacion",
         "Panel_Op_Informe_Grabacion", 9721}};
    for (const auto &t : tabs) {
        *t.tab = MakeNamed<QPushButton>(Panel_Config_Presentacion, t.tabName);
        (*t.tab)->setText(LangText[t.caption]);
        (*t.tab)->setAutoDefault(false);
        *t.page = MakeFlatPanel(Panel_Config_Presentacion, t.pageName, kTabPageColour);
    }
    // As on the analysis pages, the layout precedes the check boxes that measure their page.
    LayoutTabs(Panel_Config_Presentacion, {Btn_Op_Informe_Edicion, Btn_Op_Informe_Presentacion, Btn_Op_Informe_Grabacion},
               {Panel_Op_Informe_Edicion, Panel_Op_Informe_Presentacion, Panel_Op_Informe_Grabacion});
    connect(Btn_Op_Informe_Edicion, &QPushButton::clicked, this, &TForm_Options::Btn_Op_Informe_EdicionClick);
    connect(Btn_Op_Informe_Presentacion, &QPushButton::clicked, this,
            &TForm_Options::Btn_Op_Informe_PresentacionClick);
    connect(Btn_Op_Informe_Grabacion, &QPushButton::clicked, this, &TForm_Options::Btn_Op_Informe_GrabacionClick);

    // Page 5 shows nothing: its three report-edition choices stay hidden.
    FCB_Op_MostrarPosicionamiento = MakeCheck(Panel_Op_Informe_Edicion, "FCB_Op_MostrarPosicionamiento",
                                              LangText[9722], 0);
    FCB_Op_MostrarCronograma = MakeCheck(Panel_Op_Informe_Edicion, "FCB_Op_MostrarCronograma",
                                         LangText[9723], 1);
    FCB_Op_MostrarComentarios = MakeCheck(Panel_Op_Informe_Edicion, "FCB_Op_MostrarComentarios",
                                          LangText[9724], 2);
    // A child hidden explicitly stays hidden when its parent is shown, so selecting tab 5 does not
    // bring these back.
    for (QCheckBox *b : {FCB_Op_MostrarPosicionamiento, FCB_Op_MostrarCronograma, FCB_Op_MostrarComentarios})
        b->hide();
    FCB_Op_MostrarNumeroDiapositiva = MakeCheck(Panel_Op_Informe_Presentacion, "FCB_Op_MostrarNumeroDiapositiva",
                                                LangText[9725], 0);
    BuildRecordingPage();
    // Gives the first report tab its active look without making page 5 the current page.
    SelectTabLook(5);
}

void TForm_Options::LayoutTabs(QFrame *page, const QList<QPushButton *> &tabs, const QList<QFrame *> &pages)
{
    // Tabs of equal width, each starting one pixel before the previous one
    // ends, the last one reaching the page's end; the pages below them.
    const int w = page->width();
    // The list must not be empty, as its size is the divisor. With w = 403 and four tabs, each is
    // 100: the first three are 101 wide at 0, 100 and 200, and the last takes the remaining 103
    // from 300.
    const int each = w / int(tabs.size());
    int x = 0;
    for (int i = 0; i < tabs.size(); ++i) {
        const int width = i + 1 == tabs.size() ? w - x : each + 1;
        tabs[i]->setGeometry(x, 0, width, kTabHeight);
        x += width - 1;
    }
    // The pages start on the last pixel row of the tabs and still end at the panel's bottom edge,
    // hence the one pixel added to the height.
    for (QFrame *p : pages)
        p->setGeometry(0, kTabHeight - 1, w, page->height() - kTabHeight + 1);
}

// Expects 1 to 7 and does not check it, since the number becomes a list index: page 3 gives index
// 2 of the analysis tabs, page 6 index 1 of the report tabs. Only the group the page belongs to is
// touched.
void TForm_Options::SelectTabLook(int page)
{
    const QList<QPushButton *> tabs = page <= 4
        ? QList<QPushButton *>{Btn_Op_Edicion, Btn_Op_Busqueda, Btn_Op_Grabacion, Btn_Op_Visor}
        : QList<QPushButton *>{Btn_Op_Informe_Edicion, Btn_Op_Informe_Presentacion, Btn_Op_Informe_Grabacion};
    const QList<QFrame *> pages = page <= 4
        ? QList<QFrame *>{Panel_Op_Edicion, Panel_Op_Busqueda, Panel_Op_Grabacion, Panel_Op_Visor}
        : QList<QFrame *>{Panel_Op_Informe_Edicion, Panel_Op_Informe_Presentacion, Panel_Op_Informe_Grabacion};
    const int active = page <= 4 ? page - 1 : page - 5;
    for (int i = 0; i < tabs.size(); ++i) {
        if (i == active)
            SetFlatLook(tabs[i], kTabPageColour, Qt::black);
        else
            SetFlatLook(tabs[i], kIdleTabColour, kIdleTabCaption);
    }
    // The sibling pages are not hidden, only covered. The tab is raised after its page so that it
    // lies over the shared pixel row and over its neighbours' edges; the other way round the page
    // would cut its bottom line.
    pages[active]->show();
    pages[active]->raise();
    tabs[active]->raise();
}

void TForm_Options::SelectTab(int page)
{
    // Page 0, the general page, has no tabs and is ignored here like any number out of range.
    if (page < 1 || page > 7)
        return;
    Program().OptionsPage = page;
    if (page <= 4) {
        SetTag(Btn_Op_User_Edit2, page);
        // Laid out again at each selection, so tabs and pages follow the panel's present size.
        LayoutTabs(Panel_Config_Lumo, {Btn_Op_Edicion, Btn_Op_Busqueda, Btn_Op_Grabacion, Btn_Op_Visor},
                   {Panel_Op_Edicion, Panel_Op_Busqueda, Panel_Op_Grabacion, Panel_Op_Visor});
    } else {
        SetTag(Btn_Op_User_Present2, page);
        // Only the report pages write this second tag; choosing a tab from 1 to 4 leaves it at the
        // last report page.
        SetTag(BitBtnAceptarO, page);
        LayoutTabs(Panel_Config_Presentacion,
                   {Btn_Op_Informe_Edicion, Btn_Op_Informe_Presentacion, Btn_Op_Informe_Grabacion},
                   {Panel_Op_Informe_Edicion, Panel_Op_Informe_Presentacion, Panel_Op_Informe_Grabacion});
    }
    SelectTabLook(page);
    // Pages 3 and 7 load their contents each time they are selected, after the tab is already in
    // front.
    if (page == 3)
        FillCompressorLists();
    if (page == 7) {
        SetPanelLook(Panel_Op_Informe_Grabacion, kRecordingPageColour, QColor(0xC8, 0xC8, 0xC8));
        LoadRecordingPage();
    }
}

void TForm_Options::Btn_Op_EdicionClick() { SelectTab(1); }
void TForm_Options::Btn_Op_BusquedaClick() { SelectTab(2); }
void TForm_Options::Btn_Op_GrabacionClick() { SelectTab(3); }
void TForm_Options::Btn_Op_VisorClick() { SelectTab(4); }
void TForm_Options::Btn_Op_Informe_EdicionClick() { SelectTab(5); }
void TForm_Options::Btn_Op_Informe_PresentacionClick() { SelectTab(6); }
void TForm_Options::Btn_Op_Informe_GrabacionClick() { SelectTab(7); }

// ---------------------------------------------------------------- events

bool TForm_Options::eventFilter(QObject *watched, QEvent *e)
{
    // While this is false, events go on to their widgets untouched and neither the handlers below
    // nor the base class filter see them.
    if (!m_filtering)
        return false;
    // These two are asked first, in this order; when either claims the event, it stops here and
    // the watched widget does not get it.
    if (ExportPanelEvent(watched, e) || ClipEditorEvent(watched, e))
        return true;
    switch (e->type()) {
    case QEvent::Enter:
        // Only the small buttons bring up a twin. Everything else, the twins included, goes to the
        // hover framing.
        if (watched == Btn_Config_General)
            ShowMenuTwin(Btn_Config_General2);
        else if (watched == Btn_Op_User_Edit)
            ShowMenuTwin(Btn_Op_User_Edit2);
        else if (watched == Btn_Op_User_Present)
            ShowMenuTwin(Btn_Op_User_Present2);
        else
            FrameButtonHover(watched, true);
        break;
    case QEvent::Leave:
        // Only the twin's Leave counts for the menu. A small button is left as soon as its twin
        // covers it, and reacting to that would hide the twin again under the pointer.
        if (watched == Btn_Config_General2 || watched == Btn_Op_User_Edit2 || watched == Btn_Op_User_Present2)
            MenuTwinLeft(static_cast<QPushButton *>(watched));
        else
            FrameButtonHover(watched, false);
        break;
    case QEvent::MouseMove:
        if (watched == Panel_Menu_Opciones)
            ShowCurrentPageTwin();
        break;
    case QEvent::MouseButtonPress:
        // A press on the general page's own surface calls this handler, and the event then still
        // goes on to the base class.
        if (watched == Panel_Config_General2)
            Btn_CerrarSelectDirClick();
        break;
    case QEvent::KeyPress:
        // The handler's answer decides whether the edit still gets the key: true swallows it, and
        // the base class is not asked in either case.
        if (watched == Edit_NameArchivoRecExposicion)
            return RecordingNameKey(static_cast<QKeyEvent *>(e));
        break;
    case QEvent::FocusOut:
        // Not consumed, so the edit still handles its own loss of focus afterwards.
        if (watched == Edit_NameArchivoRecExposicion)
            LeaveRecordingNameEdit();
        break;
    default:
        break;
    }
    return DimmedDialog::eventFilter(watched, e);
}
