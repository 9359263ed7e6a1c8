// The font configuration read on a thread of its own while the program
// connects to the display: the warm-up reads it before anything else asks
// for it, the configuration it read is the one in place once it is waited
// for, and it is waited for when gone.
#include "platform/FontWarmUp.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Run in a process of its own, whose font configuration nobody has read: the
// configuration file is a pipe, so the warm-up's reading of it is what gives
// the pipe a reader, and only then can the test open it to write the
// configuration (the system's own, included). Once the warm-up is waited for,
// the pipe goes: a configuration read again would find no file and no fonts.
// The exit code says what failed (0: nothing).
int WarmUpReadsThroughAPipe()
{
    const QTemporaryDir dir;
    const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("fonts.conf")));
    if (!dir.isValid() || ::mkfifo(pipe.constData(), 0600) != 0)
        return 2;
    qputenv("FONTCONFIG_FILE", pipe);
    FontWarmUp fonts;
    int writer = -1;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK)) < 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (writer < 0) {
        std::fputs("the warm-up never read the font configuration\n", stderr);
        return 3;
    }
    const QByteArray config = "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                              "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n</fontconfig>\n";
    ::fcntl(writer, F_SETFL, ::fcntl(writer, F_GETFL) & ~O_NONBLOCK);
    const bool written = ::write(writer, config.constData(), size_t(config.size())) == config.size();
    ::close(writer);
    fonts.Wait();
    ::unlink(pipe.constData());
    if (!written)
        return 4;
    const FcFontSet *installed = FcConfigGetFonts(FcConfigGetCurrent(), FcSetSystem);
    if (!installed || installed->nfont <= 0) {
        std::fputs("no fonts in the configuration the warm-up read\n", stderr);
        return 5;
    }
    return 0;
}

} // namespace

TEST(FontWarmUp, ReadsTheFontConfigurationBeforeAnythingElseAsks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(WarmUpReadsThroughAPipe()), testing::ExitedWithCode(0), "");
}

namespace {

// Holds work back until the test lets it go, and counts the work finished.
struct Gate {
    std::mutex Lock;
    std::condition_variable Opened;
    bool Open = false;
    std::atomic<int> Finished {0};

    void LetGo()
    {
        {
            std::lock_guard lock(Lock);
            Open = true;
        }
        Opened.notify_all();
    }
    // Lets the work go from another thread a moment from now, so that the
    // test is already waiting for it by then (on a loaded machine the
    // moment may be longer; the outcome is the same).
    std::thread LetGoSoon()
    {
        return std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            LetGo();
        });
    }
};

// Work on a thread of its own that finishes only once its gate is open.
class HeldWork : public WarmUpThread
{
public:
    explicit HeldWork(Gate *gate)
    {
        Begin([gate] {
            std::unique_lock lock(gate->Lock);
            gate->Opened.wait(lock, [gate] { return gate->Open; });
            ++gate->Finished;
        });
    }
};

} // namespace

// Wait() returns only once the work has finished, and then at once, without
// running it again; gone without a wait, the work is still waited for; with
// no work begun, Wait() returns.
TEST(FontWarmUp, IsWaitedForWhenGoneAndAtOnceTheSecondTime)
{
    {
        Gate gate;
        HeldWork work(&gate);
        std::thread opener = gate.LetGoSoon();
        work.Wait();
        EXPECT_EQ(gate.Finished, 1) << "Wait() returned before the work finished";
        work.Wait();
        EXPECT_EQ(gate.Finished, 1);
        opener.join();
    }
    {
        Gate gate;
        std::thread opener;
        {
            HeldWork unwaited(&gate);
            opener = gate.LetGoSoon();
        }
        EXPECT_EQ(gate.Finished, 1) << "the end waited for the work";
        opener.join();
    }
    WarmUpThread none;
    none.Wait();
}
