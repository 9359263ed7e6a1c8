#include "platform/FontWarmUp.h"
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The font configuration is read while Qt connects to the display.
    FontWarmUp fonts;
    QApplication app(argc, argv);
    fonts.Wait();
    return RunLumora(app);
}
