// The text rule's refusal notice on a real window system: it stands clear of
// the field and of its window's controls where it can, takes neither the
// keyboard nor a click (a press where it shows reaches the control under it,
// and ends it), and goes with its window. Each case runs on an X server of
// its own, with the pointer and the keys of the X server (xdotool).
#include "JourneyOutputs.h"

#include "app/LanguageTable.h"
#include "teams/UnitSujetos.h"
#include "widgets/TextFilters.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

using namespace journey;

namespace {

QRect GlobalRect(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The X server's own pointer and keys.
void Xdotool(const QStringList &arguments)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << arguments.join(u' ').toStdString();
}

void RealClick(const QPoint &global)
{
    Xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

QMessageBox *ShownNotice(QWidget *window)
{
    auto *notice = window->findChild<QMessageBox *>(QStringLiteral("Notice"));
    return notice && notice->isVisible() ? notice : nullptr;
}

// The presses the program's widgets get.
struct Presses : QObject {
    Presses() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            to << static_cast<QWidget *>(watched);
        return false;
    }
    QList<QPointer<QWidget>> to;
};

// A click into `field` as a person makes it: once its window has the
// keyboard. On a loaded X server the window manager may hand the keyboard on
// once more as the window before closes, and a field of a window without it
// never takes the focus; the window is brought back in front and clicked
// again then.
bool ClickInto(QWidget *window, QWidget *field)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000) {
        if (!WaitInFront(window))
            continue;
        Click(field);
        if (QTest::qWaitFor([&] { return field->hasFocus() && window->isActiveWindow(); }, 2000))
            return true;
    }
    return false;
}

} // namespace

TEST(RefusalNotice, OnTheSignInItCoversNoControlAndTakesNoKey)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        GTEST_SKIP() << "no openbox for the window manager's frames";
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_RefusalNoticeOnX.OnTheSignIn");
}

TEST(RefusalNotice, KeysTypedAfterARefusedPasteIntoTheReportsCommentsGoToThem)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        GTEST_SKIP() << "no openbox for the window manager's frames";
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_RefusalNoticeOnX.AfterAPasteIntoTheReportsComments");
}

TEST(RefusalNotice, WithNoPlaceClearOfControlsAClickGoesThroughIt)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_RefusalNoticeOnX.OverControls");
}

// A window manager of the X server's own, as a desktop has one: it frames
// and places the windows it manages.
struct WindowManager {
    WindowManager()
    {
        process.start(QStringLiteral("openbox"), QStringList());
        process.waitForStarted(10000);
    }
    ~WindowManager()
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
    }
    QProcess process;
};

// The sign-in's new team name refuses a character, under a window manager:
// the notice (frame and all) leaves the field, "Proteger con Clave" and the
// other fields clear, so that what is typed on shows; typed keys go on into
// the field; the click meant for "Proteger con Clave" reaches it and ends
// the notice; the next notice goes when the sign-in closes.
TEST(DISABLED_RefusalNoticeOnX, OnTheSignIn)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    WindowManager manager;
    ASSERT_EQ(manager.process.state(), QProcess::Running);
    const Club club;
    Click(Form2->ImageESP2->isVisible() ? Form2->ImageESP2 : Form2->ImageESP1);
    {
        ScriptedMessages boxes(QMessageBox::Ok);
        Click(Form2->BitBtnIni);
        Click(FormTransparent->BitBtnAceptarNovedades);
    }
    QPointer<QMessageBox> lastNotice;
    const bool signIn = InModal<TFormSujetos>([] { Click(Form2->BitBtnIni); }, [&](TFormSujetos *d) {
        {
            ScriptedMessages boxes(QMessageBox::Ok);
            Click(d->Btn_NuevoUsuario);
            Type(d->Edit_Nuevo_UsuarioEquipo, club.user);
            InModal<TForm_Options>([&] { Key(d->Edit_Nuevo_UsuarioEquipo, Qt::Key_Return); },
                                   [](TForm_Options *o) { o->reject(); });
        }
        ASSERT_TRUE(WaitInFront(d));
        ASSERT_TRUE(QTest::qWaitFor([&] { return d->frameGeometry() != d->geometry(); }, 10000))
            << "the window manager frames the sign-in";
        QLineEdit *team = d->Edit_Nuevo_EquipoTemp;
        ASSERT_TRUE(ClickInto(d, team));
        QTest::keyClicks(team, QStringLiteral("Sur;"));
        ASSERT_EQ(team->text(), "Sur");
        ASSERT_TRUE(QTest::qWaitFor([&] { return ShownNotice(d) != nullptr; }, 5000));
        QMessageBox *notice = ShownNotice(d);
        const QRect at = notice->frameGeometry();
        for (QWidget *control : std::initializer_list<QWidget *>{team, d->Btn_Password, d->Edit_Nuevo_TempEquipo,
                                                                  d->Edit_Nuevo_UsuarioEquipo, d->BitBtnAceptarS})
            if (control->isVisible())
                EXPECT_FALSE(at.intersects(GlobalRect(control))) << control->objectName().toStdString();
        EXPECT_TRUE(d->isActiveWindow()) << "the notice takes no keyboard";
        EXPECT_FALSE(notice->isActiveWindow());
        // Typed on with the X server's keys: into the field.
        Xdotool({"type", "--delay", "50", "te"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return team->text() == "Surte"; }, 10000)) << team->text().toStdString();
        EXPECT_TRUE(ShownNotice(d)) << "typing leaves the notice";

        // The click meant for "Proteger con Clave" reaches it, and the notice goes.
        Presses presses;
        RealClick(GlobalRect(d->Btn_Password).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !presses.to.isEmpty(); }, 10000));
        EXPECT_EQ(presses.to.first(), d->Btn_Password);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ShownNotice(d); }, 5000));

        // Another refusal; its notice goes with the sign-in.
        Click(team);
        QTest::keyClick(team, Qt::Key_End);
        QTest::keyClicks(team, QStringLiteral(";"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ShownNotice(d) != nullptr; }, 5000));
        lastNotice = ShownNotice(d);
        Key(d->windowHandle(), Qt::Key_Escape);
        if (d->isVisible())
            Key(d->windowHandle(), Qt::Key_Escape);
    });
    ASSERT_TRUE(signIn);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lastNotice || !lastNotice->isVisible(); }, 5000))
        << "the notice went with the sign-in";
}

// A window whose controls leave the notice no clear place (a field in the
// middle of a screen full of buttons): the notice stands beside the field,
// over buttons, and the press meant for the button under it reaches that
// button.
TEST(DISABLED_RefusalNoticeOnX, OverControls)
{
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    QWidget window;
    auto *grid = new QGridLayout(&window);
    QList<QPushButton *> buttons;
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 5; ++column) {
            if (row == 4 && column == 2)
                continue;
            auto *button = new QPushButton(QStringLiteral("%1.%2").arg(row).arg(column), &window);
            button->setMinimumSize(40, 40);
            grid->addWidget(button, row, column);
            buttons << button;
        }
    auto *field = new QLineEdit(&window);
    grid->addWidget(field, 4, 2);
    FilterTyping(field, SeparatorsOfTheUser(QStringLiteral(";")));
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.show();
    ASSERT_TRUE(WaitInFront(&window));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000));
    QTest::keyClicks(field, QStringLiteral("a;"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownNotice(&window) != nullptr; }, 5000));
    QMessageBox *notice = ShownNotice(&window);
    const QRect at = notice->frameGeometry();
    EXPECT_FALSE(at.intersects(GlobalRect(field))) << "the field stays in sight";
    EXPECT_TRUE(window.isActiveWindow());
    QPushButton *under = nullptr;
    for (QPushButton *b : buttons)
        if (!under && at.intersects(GlobalRect(b)))
            under = b;
    ASSERT_NE(under, nullptr) << "the notice stands over a button";
    int clicked = 0;
    QObject::connect(under, &QPushButton::clicked, [&] { ++clicked; });
    RealClick(at.intersected(GlobalRect(under)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicked == 1; }, 10000)) << "the button under the notice was pressed";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ShownNotice(&window); }, 5000)) << "and the notice went";

    // The notice goes with its window.
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral(";"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownNotice(&window) != nullptr; }, 5000));
    QPointer<QMessageBox> last = ShownNotice(&window);
    window.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !last || !last->isVisible(); }, 5000));
}

// A paste the report's comments refuse, under a window manager: the
// notice leaves the comments in sight and the keyboard in them, so that the
// keys typed just after go on into the comments, where they show.
TEST(DISABLED_RefusalNoticeOnX, AfterAPasteIntoTheReportsComments)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    WindowManager manager;
    ASSERT_EQ(manager.process.state(), QProcess::Running);
    const Club club;
    ASSERT_NO_FATAL_FAILURE(ReportOnANewAnalysis(club, QStringLiteral("Comentarios")));
    TForm_Informe1 *r = Form_Informe1;
    if (!r->Panel_DatosGenerales->isVisible())
        Click(r->Btn_Informe_Info2);
    ASSERT_TRUE(WaitInFront(r));
    QPlainTextEdit *memo = r->Memo_InformeComentarios;
    ASSERT_TRUE(memo->isVisible());
    RealClick(GlobalRect(memo->viewport()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return memo->hasFocus() && r->isActiveWindow(); }, 10000));
    QGuiApplication::clipboard()->setText(QStringLiteral("Bien;presionado"));
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownNotice(r) != nullptr; }, 5000));
    ASSERT_EQ(memo->toPlainText(), "") << "the paste is refused whole";
    EXPECT_FALSE(ShownNotice(r)->frameGeometry().intersects(GlobalRect(memo))) << "the comments stay in sight";
    Xdotool({"type", "--delay", "50", "Bien arriba"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return memo->toPlainText() == "Bien arriba"; }, 10000))
        << memo->toPlainText().toStdString();
    EXPECT_TRUE(r->isActiveWindow()) << "the notice takes no keyboard";
    EXPECT_TRUE(memo->hasFocus());
}
