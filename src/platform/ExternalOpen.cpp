#include "platform/ExternalOpen.h"

#include <QDesktopServices>

namespace {
ExternalOpenResponder &Responder()
{
    static ExternalOpenResponder responder;
    return responder;
}
} // namespace

void SetExternalOpenResponder(ExternalOpenResponder responder)
{
    Responder() = std::move(responder);
}

bool OpenExternally(const QUrl &url)
{
    if (url.isEmpty() || !url.isValid())
        return false;
    if (Responder())
        return Responder()(url);
    return QDesktopServices::openUrl(url);
}

QUrl TypedWebAddressUrl(const QString &typed)
{
    const QString address = typed.trimmed();
    if (address.isEmpty())
        return QUrl();
    const bool schemed = address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
                         || address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    return QUrl(schemed ? address : QStringLiteral("http://") + address, QUrl::TolerantMode);
}
