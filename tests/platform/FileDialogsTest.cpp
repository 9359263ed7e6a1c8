// The common dialogs: filter texts, default extensions, the test responder and
// the real Qt dialogs behind them.
#include "TestSupport.h"
#include "platform/Cp1252.h"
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
    // The modal dialog holds up `run` until it closes, so the answer has to come from inside the
    // dialog's own event loop. The timer fires there and looks for a modal widget of the wanted
    // class; other widgets are passed over and the polling goes on.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            // Stopped before answering, so that one dialog is answered once even if the answer
            // itself lets events run.
            poll.stop();
            answer(d);
        }
    });
    // Started before `run`, which returns only when the dialog has been closed.
    poll.start(10);
    run();
}
} // namespace

TEST(FileDialogs, FilterTextsBecomeQtNameFilters)
{
    // Descriptions and patterns alternate between the bars, and Qt wants the patterns in
    // parentheses separated by spaces. A description that already ends in its patterns doesn't get
    // them twice, one without them gains them ("Archivos de imagen" becomes "Archivos de imagen
    // (*.bmp *.jpg)"), and a description with no pattern after it gives no filter.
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

    // An extension already there is kept, case included, and only the file name counts: the dot in
    // the folder "/d.x" does not stop "listado" from getting ".var". With an empty default no
    // trailing dot is added.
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
    // This refers into the list of records, which grows with each Execute(), so it is read only
    // before the next one.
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
    // Set so that the check means something: without a default extension the name would come back
    // bare from a save dialog too.
    open.DefaultExt = "avi";
    dialogs.answers = {ScriptedDialogs::File("/videos/partido")};
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, "/videos/partido");

    ColorDialog colour("ColorDialog_Config");
    colour.Color = Qt::red;
    // The single scripted answer went to the open dialog, so this call finds none left and counts
    // as a cancel.
    EXPECT_FALSE(colour.Execute());
    EXPECT_EQ(colour.Color, QColor(Qt::red));
    // The list still holds the records of the save and open dialogs, so the colour dialog's is the
    // last one.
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
    // The index counts from one: 2 selects the second pair, the variables filter, as the check
    // inside the dialog shows.
    save.FilterIndex = 2;
    save.InitialDir = dir.path();
    save.DefaultExt = "var";
    answerModal<QFileDialog>(
        [&](QFileDialog *d) {
            EXPECT_EQ(d->windowTitle(), save.Title);
            EXPECT_EQ(d->directory().absolutePath(), QDir(dir.path()).absolutePath());
            EXPECT_EQ(d->selectedNameFilter(), "Archivo de Variables (*.var)");
            d->selectFile(dir.path() + "/nuevo");
            // QFileDialog::accept() is protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(d, "accept");
        },
        [&] { EXPECT_TRUE(save.Execute()); });
    EXPECT_EQ(save.FileName, dir.path() + "/nuevo.var");
    EXPECT_EQ(save.FilterIndex, 2);

    ColorDialog colour("ColorDialog1");
    colour.Color = QColor(10, 20, 30);
    // Cancelled first and accepted afterwards on the same object, so the starting colour must
    // survive the cancel.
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

// The data files keep a picked path in their code page: a path holding a
// character it does not hold is refused at the pick, in every kind of file
// dialog, the box naming the character; the dialog then comes again from
// the refused pick's folder, and a path the files hold is taken as it was
// picked. A cancel after a refusal leaves the dialog as its user set it.
TEST(FileDialogs, APathTheDataFilesCannotHoldIsRefusedAtThePickNamingItsCharacter)
{
    const QString refusedFolders[] = {QStringLiteral("/datos/Jornada 3 ⚽"), QStringLiteral("/home/Łukasz/Vídeos")};
    // The first name is plain ASCII, so with it the refusal can come only from the folder; the
    // second has characters of its own to refuse.
    const QString refusedFiles[] = {QStringLiteral("Sur-Lodz.mp4"), QStringLiteral("Sur-Łódź.mp4")};
    // The euro sign is in code page 1252 but not in Latin-1, so a check against Latin-1 would
    // wrongly refuse this path.
    const QString kept = QStringLiteral("/datos/Jornada 3 ñ €/Sur-Córdoba.mp4");
    for (const DialogKind kind : {DialogKind::OpenFile, DialogKind::SaveFile, DialogKind::OpenPicture,
                                  DialogKind::SavePicture}) {
        for (const QString &folder : refusedFolders) {
            for (const QString &file : refusedFiles) {
                const QString refused = folder + u'/' + file;
                SCOPED_TRACE(refused.toStdString() + " kind " + std::to_string(int(kind)));
                const QStringList characters = CharactersOutsideCp1252(refused);
                // With an empty list the loop over the characters below would check nothing and
                // still pass.
                ASSERT_FALSE(characters.isEmpty());
                FileDialog dialog(kind, "DlgOpen");
                dialog.InitialDir = "/datos";
                dialog.FileName = "previo.mp4";
                {
                    ScriptedDialogs dialogs;
                    ScriptedMessages boxes;
                    // The first pick is refused and the second taken within one Execute(), which
                    // therefore asks twice and shows one box.
                    dialogs.answers = {ScriptedDialogs::File(refused), ScriptedDialogs::File(kept)};
                    EXPECT_TRUE(dialog.Execute());
                    EXPECT_EQ(dialog.FileName, kept);
                    ASSERT_EQ(boxes.asked.size(), 1);
                    EXPECT_EQ(boxes.asked[0].icon, MsgIcon::Warning);
                    for (const QString &c : characters)
                        EXPECT_TRUE(boxes.asked[0].text.contains(c)) << boxes.asked[0].text.toStdString();
                    ASSERT_EQ(dialogs.asked.size(), 2) << "the dialog comes again for another pick";
                    EXPECT_EQ(dialogs.asked[1].initialDir, folder);
                }
                {
                    ScriptedDialogs dialogs;
                    ScriptedMessages boxes;
                    // The pass above left the accepted path in FileName, so both fields are set
                    // again to give the cancel known values to keep.
                    dialog.InitialDir = "/datos";
                    dialog.FileName = "previo.mp4";
                    // Only one answer: when the dialog comes again after the refusal there is none
                    // left, which cancels it.
                    dialogs.answers = {ScriptedDialogs::File(refused)};
                    EXPECT_FALSE(dialog.Execute()) << "cancelled after the refusal";
                    EXPECT_EQ(boxes.asked.size(), 1);
                    EXPECT_EQ(dialog.FileName, "previo.mp4");
                    // The refused pick's folder serves only for asking again and must not stay in
                    // InitialDir after the cancel.
                    EXPECT_EQ(dialog.InitialDir, "/datos");
                }
            }
        }
    }
}
