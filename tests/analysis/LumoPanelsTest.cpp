// The analysis window's movable panels: header drags within their limits,
// the lock that keeps the window from repainting until the release, the
// header double-clicks and the columns floating over the video.
#include "TestSupport.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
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
        QTest::qWaitForWindowExposed(w);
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
    Form2->RedrawLockOwner = 9;
    s.Drag(w->BtnPanelEquipos, 12, 0, false);
    EXPECT_TRUE(w->PanelDragging);
    EXPECT_EQ(w->PanelDragKind, 1);
    EXPECT_EQ(Form2->RedrawLockOwner, RedrawLockGuard::kPanelDrag);
    EXPECT_FALSE(w->updatesEnabled()) << "nothing repaints until the release";
    w->FinishPanelDrag();
    EXPECT_FALSE(w->PanelDragging);
    EXPECT_EQ(Form2->RedrawLockOwner, 0);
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
    EXPECT_EQ(Form2->RedrawLockOwner, 0);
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
    const int margin = Form2->PanelGap;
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
    EXPECT_EQ(Form2->RedrawLockOwner, 0);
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
