// The common dialogs: filter texts, default extensions, the test responder and
// the real Qt dialogs behind them.
#include "TestSupport.h"
#include "platform/FileDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Runs `answer` on the first modal dialog that shows while `run` runs.
template <class Dialog>
void answerModal(const std::function<void(Dialog *)> &answer, const std::function<void()> &run)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            poll.stop();
            answer(d);
        }
    });
    poll.start(10);
    run();
}
} // namespace

TEST(FileDialogs, FilterTextsBecomeQtNameFilters)
{
    const struct {
        const char *filter;
        QStringList expected;
    } cases[] = {
        {"Archivo de Variables (*.var)|*.var", {"Archivo de Variables (*.var)"}},
        {"Archivo de Variables (*.var;*.lumos)|*.var;*.lumos", {"Archivo de Variables (*.var *.lumos)"}},
        {"All (*.jpg;*.bmp)|*.jpg;*.bmp|Bitmaps (*.bmp)|*.bmp", {"All (*.jpg *.bmp)", "Bitmaps (*.bmp)"}},
        {"Archivos de imagen|*.bmp;*.jpg", {"Archivos de imagen (*.bmp *.jpg)"}},
        {"", {}},
        {"Only a description", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QtNameFilters(QString::fromUtf8(c.filter)), c.expected) << c.filter;

    EXPECT_EQ(WithDefaultExtension("/d/listado", "var"), "/d/listado.var");
    EXPECT_EQ(WithDefaultExtension("/d/listado.VAR", "var"), "/d/listado.VAR");
    EXPECT_EQ(WithDefaultExtension("/d.x/listado", "var"), "/d.x/listado.var");
    EXPECT_EQ(WithDefaultExtension("/d/listado", ""), "/d/listado");
}

TEST(FileDialogs, TheResponderSeesTheSetUpAndAnswersForTheUser)
{
    ScriptedDialogs dialogs;
    FileDialog save(DialogKind::SaveFile, "SaveDialogVariables");
    save.Title = "Guardar listado de Variables...";
    save.Filter = "Archivo de Variables (*.var)|*.var";
    save.InitialDir = "/data/Users/Ana";
    save.DefaultExt = "var";
    save.FileName = "previo";

    // Cancelled: nothing changes.
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName, "previo");
    ASSERT_EQ(dialogs.asked.size(), 1);
    const DialogRecord &r = dialogs.asked[0];
    EXPECT_EQ(r.kind, DialogKind::SaveFile);
    EXPECT_EQ(r.name, "SaveDialogVariables");
    EXPECT_EQ(r.title, save.Title);
    EXPECT_EQ(r.filter, save.Filter);
    EXPECT_EQ(r.initialDir, save.InitialDir);
    EXPECT_EQ(r.fileName, "previo");
    EXPECT_EQ(r.defaultExt, "var");

    // Chosen: a save name without extension takes the default one.
    dialogs.answers = {ScriptedDialogs::File("/data/Users/Ana/nuevo")};
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, "/data/Users/Ana/nuevo.var");

    // An open dialog keeps the name as chosen.
    FileDialog open(DialogKind::OpenFile, "DlgOpen");
    open.DefaultExt = "avi";
    dialogs.answers = {ScriptedDialogs::File("/videos/partido")};
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, "/videos/partido");

    ColorDialog colour("ColorDialog_Config");
    colour.Color = Qt::red;
    EXPECT_FALSE(colour.Execute());
    EXPECT_EQ(colour.Color, QColor(Qt::red));
    EXPECT_EQ(dialogs.asked.last().kind, DialogKind::Color);
    EXPECT_EQ(dialogs.asked.last().color, QColor(Qt::red));
    dialogs.answers = {ScriptedDialogs::Colour(QColor(0, 0xCE, 0))};
    EXPECT_TRUE(colour.Execute());
    EXPECT_EQ(colour.Color, QColor(0, 0xCE, 0));
}

TEST(FileDialogs, RealDialogsOpenOnTheirSetUpAndReturnTheChoice)
{
    QTemporaryDir dir;
    FileDialog save(DialogKind::SaveFile, "SaveDialogVariables");
    save.Title = "Guardar listado de Variables...";
    save.Filter = "Texto|*.txt|Archivo de Variables (*.var)|*.var";
    save.FilterIndex = 2;
    save.InitialDir = dir.path();
    save.DefaultExt = "var";
    answerModal<QFileDialog>(
        [&](QFileDialog *d) {
            EXPECT_EQ(d->windowTitle(), save.Title);
            EXPECT_EQ(d->directory().absolutePath(), QDir(dir.path()).absolutePath());
            EXPECT_EQ(d->selectedNameFilter(), "Archivo de Variables (*.var)");
            d->selectFile(dir.path() + "/nuevo");
            QMetaObject::invokeMethod(d, "accept");
        },
        [&] { EXPECT_TRUE(save.Execute()); });
    EXPECT_EQ(save.FileName, dir.path() + "/nuevo.var");
    EXPECT_EQ(save.FilterIndex, 2);

    ColorDialog colour("ColorDialog1");
    colour.Color = QColor(10, 20, 30);
    answerModal<QColorDialog>([](QColorDialog *d) { d->reject(); }, [&] { EXPECT_FALSE(colour.Execute()); });
    EXPECT_EQ(colour.Color, QColor(10, 20, 30));
    answerModal<QColorDialog>(
        [](QColorDialog *d) {
            d->setCurrentColor(QColor(1, 2, 3));
            d->accept();
        },
        [&] { EXPECT_TRUE(colour.Execute()); });
    EXPECT_EQ(colour.Color, QColor(1, 2, 3));
}
