/*
 * Reads web addresses from the program's INI file and opens them in the browser, with
 * ProgramIniUrl deciding which ones count.
 */
#include "platform/ProgramIni.h"

#include "platform/ProgramFolder.h"

#include <QDesktopServices>
#include <QSettings>

QString ProgramIniPath()
{
    return ProgramFolder() + QStringLiteral("Lumora.ini");
}

QUrl ProgramIniUrl(const QString &key)
{
    const QSettings ini(ProgramIniPath(), QSettings::IniFormat);
    const QUrl url(ini.value(key).toString().trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return url;
}

bool OpenProgramIniPage(const QString &key)
{
    const QUrl url = ProgramIniUrl(key);
    return !url.isEmpty() && QDesktopServices::openUrl(url);
}
