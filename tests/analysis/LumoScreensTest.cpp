// The analysis window among the program's other windows: on a real X server
// (an Xvfb of the test's own) message boxes, dialogs and the dimming overlay
// stand above it and it above the main window; on a desk of two screens it
// goes beside a report on the main window's screen. Each case runs in a child
// run of this program on the platform it needs (the platform is chosen
// before the application starts).
#include "TestSupport.h"

#include "analysis/Unit_Lumo.h"
#include "platform/DimmedDialog.h"
#include "platform/MessageBoxes.h"
#include "reports/UnitInformes.h"
#include "shell/Calend.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Waits for the next modal window to be on screen and settled, notes which
// window stands at its centre and at `elsewhere`, then closes it. `modal`
// is only compared: a message box is gone once it returns.
struct ModalProbe {
    QWidget *modal = nullptr;
    QWidget *atCentre = nullptr;
    QWidget *atElsewhere = nullptr;
    QPoint elsewhere;

    void Arm()
    {
        auto *timer = new QTimer;
        timer->setInterval(50);
        auto settled = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [this, timer, settled] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || !m->isVisible() || !m->windowHandle() || !m->windowHandle()->isExposed())
                return;
            if (++*settled < 6)   // let the overlay's own raise of the dialog run
                return;
            modal = m;
            atCentre = QApplication::topLevelAt(m->frameGeometry().center());
            atElsewhere = QApplication::topLevelAt(elsewhere);
            static_cast<QDialog *>(m)->done(0);
            timer->stop();
            timer->deleteLater();
        });
        timer->start();
    }
};

} // namespace

TEST(LumoScreens, BoxesAndDialogsStandAboveTheWindowOnAnXServer)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_LumoScreensChild.StackingOnX");
}

TEST(LumoScreens, BesideAReportOnTheMainWindowsScreen)
{
    QTemporaryDir dir;
    // A smaller primary screen on the left, the main window's on the right.
    const QString platform = OffscreenScreens(dir, {QSize(1024, 768), QSize(1600, 1000)});
    ASSERT_FALSE(platform.isEmpty());
    QString output;
    EXPECT_TRUE(RunChild(QStringLiteral("DISABLED_LumoScreensChild.TwoScreens"), ChildEnvironment(platform), &output))
        << qPrintable(output);
}

// ---------------------------------------------------------------- child runs

TEST(DISABLED_LumoScreensChild, StackingOnX)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    Started app;
    ASSERT_TRUE(app.ok);
    Form2->setGeometry(0, 0, 1200, 760);
    Form2->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    TForm_Lumo *w = Form_Lumo;
    w->setGeometry(Form2->geometry());
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QPoint corner(40, 40);   // inside both windows, outside any box
    ASSERT_EVENTUALLY(QApplication::topLevelAt(corner) == w, 10000);
    // The main window taking the focus (as a click on it does) leaves the
    // analysis window above it: once the main window is active, and what its
    // activation set going has run.
    Form2->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::topLevelAt(corner), w);

    ModalProbe box;
    box.elsewhere = corner;
    box.Arm();
    ShowMessage(MsgIcon::Information, QStringLiteral("Texto"), QStringLiteral("Título"));
    ASSERT_NE(box.modal, nullptr);
    EXPECT_EQ(box.atCentre, box.modal);

    // A dialog of the window: the dialog on top, the dimming overlay between
    // it and the analysis window.
    {
        DimmedDialog dialog(w);
        dialog.resize(300, 200);
        ModalProbe probe;
        probe.elsewhere = corner;
        probe.Arm();
        dialog.exec();
        ASSERT_EQ(probe.modal, &dialog);
        EXPECT_EQ(probe.atCentre, &dialog);
        EXPECT_NE(probe.atElsewhere, w);
        EXPECT_NE(probe.atElsewhere, nullptr);
    }
    // The overlay goes with the dialog: the analysis window shows again.
    ASSERT_EVENTUALLY(QApplication::topLevelAt(corner) == w, 10000);
    w->hide();
    Form2->hide();
}

TEST(DISABLED_LumoScreensChild, TwoScreens)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    Started app;
    ASSERT_TRUE(app.ok);
    // The main window on the second screen, a report over its left part.
    const QRect desk = screens[1]->geometry().adjusted(20, 10, -20, -10);
    Form2->setGeometry(desk);
    Form2->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    Form_Informe1->setGeometry(desk.x(), desk.y(), desk.width() * 3 / 4, desk.height());
    Form_Informe1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form_Informe1));

    // The analysis window over the main window, in search mode; picking the
    // text search puts it beside the report.
    TForm_Lumo *w = Form_Lumo;
    w->setGeometry(desk);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->Btn_AplicLumo_Buscar2->click();
    w->FCB_Bus_Texto->click();
    EXPECT_EQ(w->WorkspaceLayout, 8);
    // Once the window system has moved it.
    ASSERT_EVENTUALLY_EQ(w->geometry().left(), Form_Informe1->geometry().right(), 10000);
    EXPECT_EQ(w->screen(), screens[1]);
    EXPECT_EQ(w->geometry().right(), desk.right());
    EXPECT_EQ(w->geometry().top(), desk.top());
    EXPECT_EQ(w->height(), desk.height());
    // Its panels laid out in its own width, not the primary screen's.
    EXPECT_LE(w->PanelVideoPartido->mapTo(w, QPoint(w->PanelVideoPartido->width(), 0)).x(), w->width());
    w->Btn_AplicLumo_Editar2->click();
    w->hide();
    Form_Informe1->hide();
    Form2->hide();
}
