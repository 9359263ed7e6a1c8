// The match video filling the analysis window is a view the user always
// finds the way back from: each way into it (Space, F11, the enlarge button
// over the video, a sequence begun with "Inicio" and ended with "Fin" while
// the video fills the window, Space with a sequence open) followed by each
// way out (Escape as often as the keyboard's Escape handling asks: a
// floating panel docked first, an open sequence cancelled first; F11) gives
// back the window's layout: the video in its panel, the panels beside it.
#include "JourneySteps.h"

#include <QRadioButton>

using namespace journey;

namespace {

// Where the video and the panels stand in the window's own layout.
struct Layout {
    QRect video, panels;
    bool operator==(const Layout &) const = default;
};

Layout Shown(TForm_Lumo *a)
{
    QCoreApplication::processEvents();
    return {a->PanelVideoPartido->geometry(), a->Panel2Lumo->geometry()};
}

std::ostream &operator<<(std::ostream &out, const Layout &l)
{
    const auto rect = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    return out << "video " << rect(l.video) << ", panels " << rect(l.panels);
}

// The video covers the whole window.
bool Whole(TForm_Lumo *a)
{
    QCoreApplication::processEvents();
    return a->PanelVideoPartido->geometry() == QRect(QPoint(0, 0), a->PanelLumo->size());
}

// A panel of the window floating over the video, as the user sees it: the
// panels' container shown in front of the video.
bool FloatingPanelShown(TForm_Lumo *a)
{
    QCoreApplication::processEvents();
    const QObjectList &layers = a->PanelLumo->children();
    return a->Panel2Lumo->isVisible() && layers.indexOf(a->Panel2Lumo) > layers.indexOf(a->PanelVideoPartido);
}

// Space as a person gives it: to the window that has the keyboard.
void Space(TForm_Lumo *a)
{
    Key(a->windowHandle(), Qt::Key_Space);
    QTest::qWait(200);
}

struct WayIn {
    const char *name;
    std::function<void(TForm_Lumo *)> go;
};

const std::vector<WayIn> &WaysIn()
{
    static const std::vector<WayIn> ways = {
        {"Space", [](TForm_Lumo *a) { Space(a); }},
        {"F11", [](TForm_Lumo *a) { Key(a->windowHandle(), Qt::Key_F11); }},
        {"the enlarge button",
         [](TForm_Lumo *a) {
             Hover(a->PanelVideoPartido);
             Hover(a->PanelVideoPartido, a->PanelVideoPartido->rect().center() + QPoint(5, 5));
             ASSERT_EVENTUALLY(a->BtnMaxVideo_VG_Objetivo->isVisible(), 5000);
             Click(a->BtnMaxVideo_VG_Objetivo);
         }},
        {"Inicio, Space, Space, Fin",
         [](TForm_Lumo *a) {
             Click(a->BtnFrIniJug);
             QTest::qWait(300);
             Space(a);
             Space(a);
             // "Fin" where the user saw it before the video filled the window.
             Click(a->BtnFrFinJug);
         }},
        {"Inicio, Space", [](TForm_Lumo *a) {
             Click(a->BtnFrIniJug);
             QTest::qWait(300);
             Space(a);
         }},
    };
    return ways;
}

struct WayOut {
    const char *name;
    std::function<void(TForm_Lumo *)> go;
};

const std::vector<WayOut> &WaysOut()
{
    static const std::vector<WayOut> ways = {
        {"Escape",
         [](TForm_Lumo *a) {
             // A floating panel showing over the video goes with an Escape
             // of its own; then one Escape leaves the view, whatever else
             // (an open sequence) is under the video.
             if (FloatingPanelShown(a)) {
                 Key(a->windowHandle(), Qt::Key_Escape);
                 QTest::qWait(200);
                 EXPECT_FALSE(FloatingPanelShown(a));
             }
             Key(a->windowHandle(), Qt::Key_Escape);
         }},
        {"F11", [](TForm_Lumo *a) { Key(a->windowHandle(), Qt::Key_F11); }},
    };
    return ways;
}

} // namespace

TEST(WholeWindowVideo, EveryWayInHasItsWayOut)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    Club club;
    ASSERT_NO_FATAL_FAILURE(ClubWithNewAnalysis(club));
    TForm_Lumo *a = Form_Lumo;
    ScriptedMessages boxes(QMessageBox::Ok);
    Click(a->Btn_AplicLumo_Editar2);
    SeekMatch(a, 200);
    const Layout window = Shown(a);
    int n = 0;
    for (const WayIn &in : WaysIn())
        for (const WayOut &out : WaysOut()) {
            SCOPED_TRACE(std::string(in.name) + ", then " + out.name);
            ++n;
            ASSERT_TRUE(WaitInFront(a));
            ASSERT_NO_FATAL_FAILURE(in.go(a));
            Snapshot(a, QStringLiteral("whole_in_%1").arg(n));
            EXPECT_TRUE(Whole(a)) << Shown(a);
            ASSERT_NO_FATAL_FAILURE(out.go(a));
            QTest::qWait(300);
            Snapshot(a, QStringLiteral("whole_out_%1").arg(n));
            EXPECT_EQ(Shown(a), window);
            // Whatever is left over is put away for the next case.
            if (a->CurrentPlayer->PlayerState() == ps_Playing)
                a->CurrentPlayer->PausePlayer();
            for (int i = 0; i < 3 && !(Shown(a) == window); ++i) {
                Key(a->windowHandle(), Qt::Key_Escape);
                QTest::qWait(200);
            }
            ASSERT_EQ(Shown(a), window);
        }
}

namespace {

// Counts the clicks of every button of the program's windows: a key meant
// for the analysis window never also presses one of them. A window such a
// press opens (the options) is closed again and named.
struct ButtonPresses {
    QStringList names;
    std::vector<QMetaObject::Connection> links;
    QTimer closer;

    ButtonPresses()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
                if (b->window() == window)
                    links.push_back(QObject::connect(b, &QAbstractButton::clicked,
                                                     [this, b] { names << b->objectName(); }));
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                names << QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        closer.start();
    }
    ~ButtonPresses()
    {
        for (const QMetaObject::Connection &link : links)
            QObject::disconnect(link);
    }
};

struct KeyboardPlace {
    const char *name;
    std::function<void(TForm_Lumo *)> go;
};

} // namespace

// Wherever the keyboard sits in the analysis window (where the load of a
// match leaves it, a control reached with Tab, a choice clicked in the
// search panel), Space does the window's one thing: the video fills the
// window, no control of this or another window is pressed as well, no box
// comes up; and one Escape brings the window back.
TEST(WholeWindowVideo, SpaceAfterALoadIsTheWindowsAlone)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    Club club;
    ASSERT_NO_FATAL_FAILURE(ClubWithNewAnalysis(club));
    TForm_Lumo *a = Form_Lumo;
    {
        ScriptedMessages boxes(QMessageBox::Ok);
        Click(a->Btn_AplicLumo_Guardar2);
    }
    a->hide();
    ASSERT_NO_FATAL_FAILURE(LoadAnalysis(club));
    ASSERT_EVENTUALLY(a->isVisible() && a->TreeView_Eventos->Items()->TopLevelCount() == 1, 10000);
    ASSERT_TRUE(WaitInFront(a));
    const Layout window = Shown(a);

    const std::vector<KeyboardPlace> places = {
        {"as the load leaves it", [](TForm_Lumo *) {}},
        {"Tab", [](TForm_Lumo *a) { Key(a->windowHandle(), Qt::Key_Tab); }},
        {"a click on \"Mostrar todos\"",
         [](TForm_Lumo *a) {
             ASSERT_TRUE(a->FCB_Bus_MostrarTodos->isVisible() && a->FCB_Bus_MostrarTodos->isEnabled());
             Click(a->FCB_Bus_MostrarTodos);
         }},
    };
    int n = 0;
    for (const KeyboardPlace &place : places) {
        SCOPED_TRACE(place.name);
        ++n;
        ASSERT_TRUE(WaitInFront(a));
        ASSERT_NO_FATAL_FAILURE(place.go(a));
        QTest::qWait(200);
        ScriptedMessages boxes(QMessageBox::Ok);
        ButtonPresses presses;
        const QWidget *keyboard = QApplication::focusWidget();
        SCOPED_TRACE("the keyboard at " + (keyboard ? keyboard->objectName() : QStringLiteral("nothing")).toStdString());
        Space(a);
        Snapshot(a, QStringLiteral("space_only_%1").arg(n));
        EXPECT_TRUE(Whole(a)) << Shown(a);
        EXPECT_TRUE(presses.names.isEmpty()) << presses.names.join(", ").toStdString();
        EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
        EXPECT_TRUE(a->isActiveWindow());
        Key(a->windowHandle(), Qt::Key_Escape);
        QTest::qWait(300);
        EXPECT_EQ(Shown(a), window);
        EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
        // Whatever is left over is put away for the next case.
        if (a->CurrentPlayer->PlayerState() == ps_Playing)
            a->CurrentPlayer->PausePlayer();
        for (int i = 0; i < 3 && !(Shown(a) == window); ++i) {
            Key(a->windowHandle(), Qt::Key_Escape);
            QTest::qWait(200);
        }
        ASSERT_EQ(Shown(a), window);
    }
}
