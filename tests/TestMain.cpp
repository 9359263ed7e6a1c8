// Shared main of every test executable: a QApplication on the offscreen
// platform and a temporary program folder, so no test touches a real one.
#include "app/ProgramState.h"
#include "platform/FileWrites.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir home;
    qputenv("LUMORA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    // Data files are written only inside the data folder. A test that sets no
    // data root writes its files in temporary folders of its own: the
    // temporary area stands for the data folder then. A test that sets one
    // (the write-path tests above all) is held to it.
    Program();
    SetDataFolderSource([] { return Program().DataRoot.isEmpty() ? QDir::tempPath() + u'/' : Program().DataRoot; });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
