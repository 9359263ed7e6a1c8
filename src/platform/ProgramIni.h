#pragma once
#include <QString>
#include <QUrl>

// "Lumora.ini" beside the settings file: the program's own settings that are
// not line-indexed (addresses of the maker's pages, the update manifest).
// Nothing here has a built-in default host: an unset key means "not set up".
QString ProgramIniPath();

// An http or https address read from the INI under `key`; an empty URL when
// the key is unset or holds anything else (no file:, no relative paths).
QUrl ProgramIniUrl(const QString &key);

// Opens the web page set under `key` in the default browser; false (and
// nothing opened) when the key is not set.
bool OpenProgramIniPage(const QString &key);

// Keys read through ProgramIniUrl.
inline QString UpdateManifestUrlKey() { return QStringLiteral("Update/ManifestUrl"); }
inline QString ProductSiteKey() { return QStringLiteral("Web/ProductSite"); }
inline QString UpdatePageKey() { return QStringLiteral("Web/UpdatePage"); }
inline QString FeedbackPageKey() { return QStringLiteral("Web/FeedbackPage"); }
