#include "platform/FontWarmUp.h"
#include "platform/SessionBusWarmUp.h"
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The session bus and the font configuration are made ready while Qt
    // connects to the display.
    SessionBusWarmUp bus;
    FontWarmUp fonts;
    QApplication app(argc, argv);
    fonts.Wait();
    bus.Finish();
    return RunLumora(app);
}
