// Appends N numbered lines to the log of LUMORA_HOME: "<tag> <i>", every
// other one written in the background, the last of them just before the
// program ends.
#include "app/ErrorLog.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString tag = QString::fromLocal8Bit(argv[1]);
    const int n = QString::fromLocal8Bit(argv[2]).toInt();
    for (int i = 0; i < n; ++i) {
        const QString line = tag + QLatin1Char(' ') + QString::number(i);
        if (i % 2)
            WriteLogInBackground(line);
        else
            WriteLog(line);
    }
    return 0;
}
