// The analysis window's movable panels: header drags within their limits,
// the lock that keeps the window from repainting until the release, the
// header double-clicks and the columns floating over the video.
#include "TestSupport.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "reports/UnitInformes.h"
#include "shell/Calend.h"
#include "widgets/WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct LaidOutWindow {
    LaidOutWindow()
    {
        if (!app.ok)
            return;
        w = Form_Lumo;
        w->resize(1028, 592);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        w->ArrangeWorkspace(0);
    }
    ~LaidOutWindow()
    {
        if (!w)
            return;
        w->FinishPanelDrag();
        if (w->VideoLayoutMode == 1)
            w->Action_FullScreamExecute();
        SetTag(w->Panel_Menu_Lumo, 0);
        if (Form_Informe1)
            Form_Informe1->hide();
        w->ArrangeWorkspace(0);
        w->hide();
    }
    // Press on a header, move by (dx, dy) on the screen, and, unless told
    // otherwise, release.
    void Drag(QWidget *header, int dx, int dy, bool release = true)
    {
        const QPoint local(20, 5);
        const QPoint start = header->mapToGlobal(local);
        send(header, QEvent::MouseButtonPress, local, start, Qt::LeftButton);
        send(header, QEvent::MouseMove, local + QPoint(dx, dy), start + QPoint(dx, dy), Qt::LeftButton);
        if (release)
            send(header, QEvent::MouseButtonRelease, local + QPoint(dx, dy), start + QPoint(dx, dy), Qt::NoButton);
    }
    static void send(QWidget *to, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    }
    Started app;
    TForm_Lumo *w = nullptr;
};
} // namespace

TEST(LumoPanels, HeaderDragsResizeOnlyWithinTheirLimits)
{
    LaidOutWindow s;
    ASSERT_TRUE(s.w);
    TForm_Lumo *w = s.w;
    const int W = w->width(), H = w->height();
    const int container = w->Panel2Lumo->height();

    // Teams column: a fifth < width < a third; refused widths still re-align the column and the video.
    const int teams = w->PanelEquipos->width();
    s.Drag(w->BtnPanelEquipos, (W / 5 + W / 3) / 2 - teams, 0);
    EXPECT_EQ(w->PanelEquipos->width(), (W / 5 + W / 3) / 2);
    const int accepted = w->PanelEquipos->width();
    s.Drag(w->BtnPanelEquipos, W / 3 - accepted, 0);
    EXPECT_EQ(w->PanelEquipos->width(), accepted) << "a third is too wide";
    s.Drag(w->BtnPanelEquipos, W / 5 - accepted, 0);
    EXPECT_EQ(w->PanelEquipos->width(), accepted) << "a fifth is too narrow";
    for (QWidget *p : {w->PanelVariables, w->PanelActa, w->PanelCampo})
        EXPECT_EQ(p->width(), accepted) << p->objectName().toStdString();
    EXPECT_EQ(w->PanelPartido->x(), accepted - 1);
    EXPECT_EQ(w->PanelPartido->geometry().right(), w->PanelEventos->x());

    // Events column: a sixth < width < a half.
    const int eventsWidth = container > 0 ? w->Panel2Lumo->width() - w->PanelEventos->x() : 0;
    const int wanted = (W / 6 + W / 2) / 2;
    s.Drag(w->BtnPanelEventos, eventsWidth - wanted, 0);
    EXPECT_EQ(w->Panel2Lumo->width() - w->PanelEventos->x(), wanted);
    EXPECT_EQ(w->PanelEventos->width(), wanted);
    EXPECT_EQ(w->Panel_TipoBusqueda->x(), w->PanelEventos->x());
    EXPECT_EQ(w->PanelPartido->geometry().right(), w->PanelEventos->x());
    s.Drag(w->BtnPanelEventos, wanted - W / 2, 0);
    EXPECT_EQ(w->PanelEventos->width(), wanted) << "half the window is too wide";

    // Timeline and tagging tops: the height below within a fifth and a half, an eighth and a half.
    const struct {
        QWidget *header;
        QWidget *panel;
        int low, high;
    } rows[] = {{w->BtnPanelCronograma, w->PanelCronograma, H / 5, H / 2},
                {w->BtnPanelInsertEvent, w->PanelInsertEvent, H / 8, H / 2}};
    for (const auto &r : rows) {
        const int target = (r.low + r.high) / 2;
        s.Drag(r.header, 0, (container - target) - r.panel->y());
        EXPECT_EQ(r.panel->y(), container - target) << r.panel->objectName().toStdString();
        EXPECT_EQ(r.panel->height(), target);
        EXPECT_EQ(w->PanelPartido->height(), r.panel->y() + 1);
        s.Drag(r.header, 0, (container - r.high) - r.panel->y());
        EXPECT_EQ(r.panel->y(), container - target) << "too high: " << r.panel->objectName().toStdString();
    }

    // The variables boundary: refused, nothing moves at all.
    const QRect variables = w->PanelVariables->geometry(), teamsBlock = w->PanelEquipos->geometry();
    s.Drag(w->BtnPanelVariables, 0, (container - H * 3 / 4) - variables.y());
    EXPECT_EQ(w->PanelVariables->geometry(), variables);
    EXPECT_EQ(w->PanelEquipos->geometry(), teamsBlock);
    // Accepted: the variables take the new top down to the pitch, the teams block follows.
    const int top = container - H / 2;
    s.Drag(w->BtnPanelVariables, 0, top - variables.y());
    EXPECT_EQ(w->PanelVariables->y(), top - 1);
    EXPECT_EQ(w->PanelVariables->geometry().bottom(), w->PanelCampo->y());
    EXPECT_EQ(w->PanelActa->y(), w->PanelEquipos->height() - 1);
}

TEST(LumoPanels, TheWindowStaysLockedDuringADragAndTheEventsHeaderRefusesBesideAReportOrFloating)
{
    LaidOutWindow s;
    ASSERT_TRUE(s.w);
    TForm_Lumo *w = s.w;
    // Another routine's lock is replaced by the drag's, which the release clears.
    RedrawLockOwner() = 9;
    s.Drag(w->BtnPanelEquipos, 12, 0, false);
    EXPECT_TRUE(w->PanelDragging);
    EXPECT_EQ(w->PanelDragKind, 1);
    EXPECT_EQ(RedrawLockOwner(), RedrawLockGuard::kPanelDrag);
    EXPECT_FALSE(w->updatesEnabled()) << "nothing repaints until the release";
    w->FinishPanelDrag();
    EXPECT_FALSE(w->PanelDragging);
    EXPECT_EQ(RedrawLockOwner(), 0);
    EXPECT_TRUE(w->updatesEnabled());
    EXPECT_EQ(w->PanelDragKind, 1) << "the kind stays after the release";

    // Beside the reports window the events column keeps its left edge.
    const int left = w->PanelEventos->x();
    Form_Informe1->show();
    s.Drag(w->BtnPanelEventos, -40, 0);
    EXPECT_EQ(w->PanelEventos->x(), left);
    Form_Informe1->hide();
    // So does a floating one (at left 0).
    w->PanelEventos->move(0, w->PanelEventos->y());
    s.Drag(w->BtnPanelEventos, 40, 0);
    EXPECT_EQ(w->PanelEventos->x(), 0);
}

TEST(LumoPanels, DoubleClicksCollapseAndRestoreTheirPanels)
{
    LaidOutWindow s;
    ASSERT_TRUE(s.w);
    TForm_Lumo *w = s.w;
    const QRect sheet = w->PanelActa->geometry(), variables = w->PanelVariables->geometry();
    const QRect pitch = w->PanelCampo->geometry();

    // Teams: the sheet and the variables cover the team trees, then step back.
    w->BtnPanelEquiposDblClick();
    EXPECT_EQ(TagOf(w->BtnPanelEquipos), 0);
    EXPECT_EQ(w->PanelActa->y(), w->BtnPanelEquipos->height() - 1);
    EXPECT_EQ(w->PanelVariables->y(), w->PanelActa->geometry().bottom());
    w->BtnPanelEquiposDblClick();
    EXPECT_EQ(TagOf(w->BtnPanelEquipos), 1);
    EXPECT_EQ(w->PanelActa->geometry(), sheet);
    EXPECT_EQ(w->PanelVariables->geometry(), variables);

    // Match sheet: down to its header and back.
    w->BtnPanelActaDblClick();
    EXPECT_EQ(w->PanelActa->height(), w->BtnPanelActa->height());
    EXPECT_EQ(w->PanelVariables->y(), w->PanelActa->geometry().bottom());
    w->BtnPanelActaDblClick();
    EXPECT_EQ(w->PanelActa->geometry(), sheet);
    EXPECT_EQ(w->PanelVariables->geometry(), variables);

    // Pitch: shown, then back to its header with the variables as they were.
    w->BtnPanelCampoDblClick();
    EXPECT_EQ(w->PanelCampo->geometry().bottom(), w->Panel2Lumo->height() - 1);
    w->BtnPanelCampoDblClick();
    EXPECT_EQ(w->PanelCampo->geometry(), pitch);
    EXPECT_EQ(w->PanelVariables->geometry(), variables);
    EXPECT_EQ(RedrawLockOwner(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(LumoPanels, F2AndF3FloatTheirColumnsOnlyOverTheWholeWindowVideo)
{
    LaidOutWindow s;
    ASSERT_TRUE(s.w);
    TForm_Lumo *w = s.w;
    QAction *f3 = w->Action_MostrarPanelEventos, *f2 = w->Action_MostrarPanelVariables;
    ASSERT_TRUE(f3 && f2);
    EXPECT_EQ(f3->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(f2->shortcut(), QKeySequence(Qt::Key_F2));

    // The video in its panel: neither key does anything.
    f3->trigger();
    f2->trigger();
    EXPECT_EQ(w->FloatingPanelMode, 0);

    w->Action_FullScreamExecute();
    ASSERT_EQ(w->VideoLayoutMode, 1);
    const int margin = Program().PanelGap;
    const QSize events = w->PanelEventos->size();
    f3->trigger();
    EXPECT_EQ(w->FloatingPanelMode, 4);
    EXPECT_EQ(w->Panel2Lumo->geometry(),
              QRect(w->PanelLumo->width() - events.width() - margin,
                    w->Panel_Menu_Lumo->height() + w->PanelTop_Lumo->height() + margin, events.width(), events.height()));
    EXPECT_EQ(w->PanelEventos->pos(), QPoint(0, 0));
    EXPECT_TRUE(w->BtnCerrarVentanaEventos->isVisible());
    const auto videoInFront = [w] {
        const QObjectList order = w->PanelLumo->children();
        return order.indexOf(w->PanelVideoPartido) > order.indexOf(w->Panel2Lumo);
    };
    EXPECT_FALSE(videoInFront());

    // Closed: the video covers it, its bounds stay; F3 shows it again.
    const QRect floating = w->Panel2Lumo->geometry();
    w->BtnCerrarVentanaEventos->click();
    EXPECT_EQ(w->FloatingPanelMode, 0);
    EXPECT_TRUE(videoInFront());
    EXPECT_EQ(w->Panel2Lumo->geometry(), floating);
    f3->trigger();
    EXPECT_EQ(w->FloatingPanelMode, 4);
    EXPECT_FALSE(videoInFront());
    f3->trigger();
    EXPECT_EQ(w->FloatingPanelMode, 0) << "F3 again docks it";

    // F2: not in search mode; in edit mode the teams-and-variables column floats at the left.
    SetTag(w->Panel_Menu_Lumo, 1);
    f2->trigger();
    EXPECT_EQ(w->FloatingPanelMode, 0);
    SetTag(w->Panel_Menu_Lumo, 0);
    f2->trigger();
    EXPECT_EQ(w->FloatingPanelMode, 2);
    EXPECT_EQ(w->Panel2Lumo->geometry().topLeft(), QPoint(margin, w->PanelTop_Lumo->height() + margin));
    EXPECT_EQ(w->Panel2Lumo->width(), w->PanelEquipos->width());
    f2->trigger();
    EXPECT_EQ(w->FloatingPanelMode, 0);
    EXPECT_EQ(RedrawLockOwner(), 0);
}

TEST(LumoPanels, TheTopBarsWindowButtons)
{
    LaidOutWindow s;
    ASSERT_TRUE(s.w);
    TForm_Lumo *w = s.w;
    QStringList boxes;
    SetMessageResponder([&](const MessageRecord &box) {
        boxes << box.text;
        return QMessageBox::Ok;
    });
    // Centred on its screen while no report window shows.
    const QRect screen = w->screen()->geometry();
    w->resize(900, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->pos(), QPoint(screen.x() + screen.width() / 2 - 450, screen.y() + screen.height() / 2 - 250));
    // Without a feedback page the feedback button says the feature is not available.
    w->Btn_Ayudanos->click();
    EXPECT_EQ(boxes, QStringList{LangText[1210]});
    // Close: hidden, "Mostrar todas" checked, no search type.
    w->FCB_Bus_Texto->setChecked(true);
    SetTag(w->PanelTB2, 3);
    w->BtnFormMax->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->FCB_Bus_MostrarTodos->isChecked());
    EXPECT_EQ(TagOf(w->PanelTB2), -1);
    SetMessageResponder(nullptr);
}

namespace {
bool ShowsPicture(const QToolButton *button, const QPixmap &picture)
{
    if (picture.isNull() || button->icon().isNull())
        return false;
    return button->icon().pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32)
           == picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

int StackIndex(const QWidget *w)
{
    return int(w->parentWidget()->children().indexOf(const_cast<QWidget *>(w)));
}
} // namespace

TEST(LumoPanels, PanelsArrangeTheirInsidesByTheirOwnRules)
{
    LaidOutWindow s;
    ASSERT_TRUE(s.w);
    TForm_Lumo *w = s.w;
    // The variables header's caption by the panel's width.
    const struct { int width; int text; } captions[] = {{281, 120}, {280, 121}, {400, 120}};
    for (const auto &c : captions) {
        w->PanelVariables->resize(c.width, 300);
        EXPECT_EQ(w->BtnPanelVariables->text(), LangText[c.text]) << c.width;
        // The hot-key button at the header's right end, off the group buttons.
        EXPECT_EQ(w->Btn_TeclasRapidas->parentWidget(), w->BtnPanelVariables);
        EXPECT_EQ(w->Btn_TeclasRapidas->geometry().right(), c.width - 1);
    }
    // The group buttons share their bar, G5 up to its end.
    const QRect bar = w->PanelBotonesVariables->rect();
    EXPECT_EQ(w->BtnVariables_G1->x(), 0);
    EXPECT_EQ(w->BtnVariables_G2->x(), w->BtnVariables_G1->width() - 1);
    EXPECT_EQ(w->BtnVariables_G5->geometry().right(), bar.right());
    // The tree frame shows only while taller than 80 pixels.
    QFrame *frame = w->FlatPanelVariables_G1;
    const struct { int frameHeight; bool shown; } frames[] = {{80, false}, {81, true}};
    for (const auto &f : frames) {
        w->PanelVariables->resize(300, f.frameHeight + frame->y() + frame->x());
        EXPECT_EQ(frame->height(), f.frameHeight);
        EXPECT_EQ(frame->isVisibleTo(w->PanelVariables), f.shown) << f.frameHeight;
    }

    // A quiet rule waits for the end of a header drag, then runs once.
    w->PanelVariables->resize(300, 300);
    s.Drag(w->BtnPanelEquipos, 1, 0, false);
    w->PanelVariables->resize(260, 300);
    EXPECT_EQ(frame->width(), 300 - 2 * frame->x());
    w->FinishPanelDrag();
    EXPECT_EQ(frame->width(), 260 - 2 * frame->x());

    // The team trees side by side, the second overlapping the first by a pixel.
    w->PanelEquipos_2->resize(301, 150);
    EXPECT_EQ(w->PanelTW_Equipo1->width(), 150);
    EXPECT_EQ(w->PanelTW_Equipo2->geometry(), QRect(149, 0, 152, 150));
    EXPECT_EQ(w->TreeView_Equipo2->geometry(), QRect(5, 5, 142, 140));

    // The events bar (shown with its area): equal buttons overlapping by one
    // pixel, the last filling it.
    w->ActivateWorkArea(4);
    w->PanelEventos->resize(302, w->PanelEventos->height());
    ASSERT_EQ(w->PanelBotonesEventos->width(), 300);
    EXPECT_EQ(w->BtnContraer->geometry(), QRect(50, 0, 51, 22));
    EXPECT_EQ(w->BtnNoContraer->geometry(), w->BtnContraer->geometry());
    EXPECT_EQ(w->Btn_PanelGrabac->geometry(), QRect(250, 0, 50, 22));

    // The top bar: titles and the extra buttons only on a bar wider than the
    // screen less a sixth of it.
    const int screen = w->screen()->geometry().width();
    const struct { int width; bool shown; } bars[] = {{screen - screen / 6, false}, {screen - screen / 6 + 1, true}};
    for (const auto &b : bars) {
        w->resize(b.width, 592);
        QCoreApplication::processEvents();
        ASSERT_EQ(w->PanelTop_Lumo->width(), b.width);
        for (QWidget *part : {static_cast<QWidget *>(w->Panel_IconoLumo), static_cast<QWidget *>(w->Label_PanelTop_Lumo_01),
                              static_cast<QWidget *>(w->Label_PanelTop_Lumo_02),
                              static_cast<QWidget *>(w->Btn_Config_FormLumo), static_cast<QWidget *>(w->Btn_Ayudanos),
                              static_cast<QWidget *>(w->LabelVersionFormLumo)})
            EXPECT_EQ(part->isVisibleTo(w), b.shown) << part->objectName().toStdString() << " " << b.width;
        EXPECT_TRUE(w->BtnFormMax->isVisibleTo(w));
        EXPECT_EQ(w->BtnFormMax->geometry().right(), b.width - 1);
        EXPECT_EQ(w->BtnFormMin->geometry().right(), w->BtnFormMax->x());
        EXPECT_EQ(w->Btn_Config_FormLumo->geometry().right(), w->BtnFormMin->x() - 11);
    }
    // Its colour is the main window's top bar's; the buttons' focus 5 % darker.
    ASSERT_TRUE(Form2 && Form2->PanelTop);
    const QColor main = Form2->PanelTop->palette().color(QPalette::Window);
    EXPECT_EQ(w->TopBarColor(), main);
    EXPECT_EQ(w->BtnFormMin->property("FocusColor").value<QColor>(), DarkenColor(main, 5));
    EXPECT_EQ(w->LabelTitulo01FormLumo->text(), Form2->LabelTitulo01->text());
    EXPECT_EQ(w->LabelVersionFormLumo->text(), Form2->LabelVersionPpal->text());
}

TEST(LumoPanels, TheFootballScoreboardAndItsStrips)
{
    LaidOutWindow s;
    ASSERT_TRUE(s.w);
    TForm_Lumo *w = s.w;
    w->PanelPartido->resize(500, 400);
    const QFrame *crest = w->Panel_EscudoCompetic;
    const int board = w->PanelMarcador_Ppal->width();
    EXPECT_EQ(crest->geometry(), QRect(board / 2 - 17, 6, 35, 35));
    EXPECT_EQ(w->Panel_TipoCompetic->geometry(), QRect(crest->x(), 0, 35, 7));
    for (const QFrame *square : {w->PanelBanderaJ1_P, w->PanelBanderaJ2_P})
        EXPECT_EQ(square->size(), QSize(41, 41));
    EXPECT_EQ(w->PanelBanderaJ2_P->x(), board - 41 - w->PanelBanderaJ1_P->x());
    // The goal counters beside the competition crest, under the short names.
    EXPECT_EQ(w->PanelJ1_Puntos_P->geometry().right(), crest->x());
    EXPECT_EQ(w->PanelJ2_Puntos_P->x(), crest->geometry().right());
    EXPECT_EQ(w->PanelJ1_Puntos_P->y(), w->Panel_EA_Corto->geometry().bottom());
    EXPECT_EQ(w->PanelJ1_Puntos_P->geometry().bottom(), 40);
    EXPECT_EQ(w->PanelMarcador_Ppal->height(), 7 + 35 + w->PanelMarcador_Ppal->x());

    w->PanelJ1_Puntos_P->setText("2");
    w->PanelJ2_Puntos_P->setText("1");
    w->UpdateSetScores();
    EXPECT_EQ(w->ScoreMarkerTexts[1], "2-1");
    EXPECT_EQ(w->ScoreMarkerTexts[2], "1//");

    // The strips hide and show the scoreboard, the other strip in front.
    w->BtnOcultarBotonesVisor->click();
    EXPECT_EQ(TagOf(w->PanelMarcador_Ppal), 0);
    EXPECT_FALSE(w->PanelMarcador_Ppal->isVisible());
    EXPECT_GT(StackIndex(w->BtnVerBotonesVisor), StackIndex(w->BtnOcultarBotonesVisor));
    EXPECT_EQ(w->WorkArea, 10);
    w->BtnVerBotonesVisor->click();
    EXPECT_EQ(TagOf(w->PanelMarcador_Ppal), 1);
    EXPECT_TRUE(w->PanelMarcador_Ppal->isVisible());
    EXPECT_GT(StackIndex(w->BtnOcultarBotonesVisor), StackIndex(w->BtnVerBotonesVisor));
    w->PanelJ1_Puntos_P->setText("0");
    w->PanelJ2_Puntos_P->setText("0");
}

TEST(LumoPanels, TheModeMenuPicturesAndTheHoverLooks)
{
    LaidOutWindow s;
    ASSERT_TRUE(s.w);
    TForm_Lumo *w = s.w;
    ASSERT_TRUE(Form2);
    // The selected mode gets the big picture only on a big button; the other its plain one.
    const struct { QSize menu; const ImageList *list; int picture; } menus[] = {
        {{400, 200}, &Pictures().ImageList_Btn75, 9}, {{400, 100}, &Pictures().ImageList_Btn64, 22}};
    for (const auto &m : menus) {
        w->Panel_Menu_Lumo->resize(m.menu);
        EXPECT_TRUE(ShowsPicture(w->Btn_AplicLumo_Editar2, m.list->Get(m.picture))) << m.menu.height();
        EXPECT_TRUE(ShowsPicture(w->Btn_AplicLumo_Buscar2, Pictures().ImageList_Btn64.Get(10)));
        EXPECT_EQ(w->Btn_AplicLumo_Buscar2->x(), 200);
        EXPECT_EQ(w->Btn_AplicLumo_Editar2->geometry().right(), 199);
        const QRect edit = w->Btn_AplicLumo_Editar2->geometry();
        EXPECT_EQ(w->Modo_Selecc->x(), edit.x() + edit.width() / 2 - w->Modo_Selecc->width() / 2);
    }

    const auto hover = [](QWidget *b, bool enter) {
        QEvent e(enter ? QEvent::Enter : QEvent::Leave);
        QApplication::sendEvent(b, &e);
    };
    // The sound button by the volume.
    w->CurrentPlayer = w->VG_Partido0;
    const struct { int volume; bool muted; int picture; } sounds[] = {
        {10, false, 50}, {11, false, 51}, {22000, false, 51}, {22001, false, 52}, {44001, false, 53}, {60000, true, 50}};
    for (const auto &v : sounds) {
        w->VG_Partido0->SetAudioVolume(v.volume);
        w->PlayerMuted = v.muted;
        hover(w->BtnSonidoSI, true);
        EXPECT_TRUE(ShowsPicture(w->BtnSonidoSI, Pictures().ImageList_Btn22.Get(v.picture))) << v.volume;
        hover(w->BtnSonidoSI, false);
        EXPECT_TRUE(ShowsPicture(w->BtnSonidoSI, Pictures().ImageList_Btn22.Get(v.picture - 50))) << v.volume;
    }
    w->PlayerMuted = false;
    w->CurrentPlayer = nullptr;

    // The sequence buttons: the window's own pictures and the tagging area.
    w->ActivateWorkArea(1);
    hover(w->BtnFrFinJug, true);
    EXPECT_TRUE(ShowsPicture(w->BtnFrFinJug, w->ImageList_Btn210.Get(0)));
    EXPECT_EQ(w->WorkArea, 7);
    hover(w->BtnFrFinJug, false);
    EXPECT_TRUE(ShowsPicture(w->BtnFrFinJug, w->ImageList_Btn210.Get(1)));

    // Minimise leaves in the picture for the bar's lightness.
    const QPalette saved = Form2->PanelTop->palette();
    const struct { QColor bar; int picture; } bars[] = {{Qt::white, 42}, {QColor(0x20, 0x20, 0x20), 36}};
    for (const auto &b : bars) {
        QPalette pal = saved;
        pal.setColor(QPalette::Window, b.bar);
        Form2->PanelTop->setPalette(pal);
        hover(w->BtnFormMin, false);
        EXPECT_TRUE(ShowsPicture(w->BtnFormMin, Pictures().ImageList_Btn16.Get(b.picture))) << b.picture;
    }
    Form2->PanelTop->setPalette(saved);

    // A group button comes to the front, then the shown group's again.
    SetTag(w->PanelVariables, 0);
    hover(w->BtnVariables_G3, true);
    EXPECT_GT(StackIndex(w->BtnVariables_G1), StackIndex(w->BtnVariables_G3));
    EXPECT_GT(StackIndex(w->BtnVariables_G3), StackIndex(w->BtnVariables_G2));
}
