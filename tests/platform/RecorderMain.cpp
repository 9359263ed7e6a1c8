// Main of the screen-recording tests: they record a real X screen, so each
// run starts an X server of its own (Xvfb, on the first free display) and
// the application on Qt's "xcb" platform. Listing the tests needs no screen.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t server = -1;

// Starts Xvfb and returns its display number (-1 when it would not start).
int StartXvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    server = fork();
    if (server == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp",
               "-noreset", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (server < 0)
        return -1;
    char text[32] = {};
    size_t got = 0;
    while (got < sizeof text - 1) {
        const ssize_t n = read(fds[0], text + got, sizeof text - 1 - got);
        if (n <= 0)
            break;
        got += size_t(n);
        if (std::strchr(text, '\n'))
            break;
    }
    close(fds[0]);
    return got > 0 ? std::atoi(text) : -1;
}

void StopXvfb()
{
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        server = -1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    if (listing) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        const int display = StartXvfb();
        if (display < 0) {
            std::fprintf(stderr, "Xvfb would not start\n");
            return 1;
        }
        qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QTemporaryDir home;
    qputenv("LUMORA_HOME", home.path().toLocal8Bit());
    int rc;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
    }
    StopXvfb();
    return rc;
}
