// Shared main of every test executable: a QApplication on the offscreen
// platform and a temporary program folder, so no test touches a real one.
#include "app/ProgramState.h"
#include "platform/FileWrites.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Each test starts with the data folder the run started with, whatever the
// test before it signed into: a test run alone and in its program's whole
// run writes to the same place.
class DataRootKept : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override { kept = Program().DataRoot; }
    void OnTestEnd(const ::testing::TestInfo &) override { Program().DataRoot = kept; }
    QString kept;
};
} // namespace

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new DataRootKept);
    return RUN_ALL_TESTS();
}
