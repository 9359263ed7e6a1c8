/*
 * Checks an address, then hands it to the first opener there is: the installed responder, xdg-open
 * on Unix other than macOS, or Qt's desktop services. A failure found on the spot calls the
 * callback and returns false. With xdg-open the call returns true once the process has been told
 * to start, and its failure reaches the callback through the process signals.
 */
#include "platform/ExternalOpen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
ExternalOpenResponder &Responder()
{
    static ExternalOpenResponder responder;
    return responder;
}

bool Fail(const OpenFailed &failed, OpenFailure why)
{
    if (failed)
        failed(why);
    return false;
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// The desktop's opener, watched: it tells by its exit code whether anything
// could open the address (0 yes, 2 a file that is not there, 3 no program
// found, 4 the program failed). Its output goes nowhere, so that a browser
// it starts outlives the program without a broken pipe.
bool OpenWithDesktopOpener(const QString &opener, const QUrl &url, const OpenFailed &failed)
{
    // The process outlives this call, so the application owns it; the handler that sees it end
    // releases it with deleteLater, as it is still emitting its signal then.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status == QProcess::NormalExit && code == 0)
            return;
        Fail(failed, status == QProcess::NormalExit && code == 2 ? OpenFailure::Missing : OpenFailure::NoProgram);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        // Only a failed start is handled here, because finished never follows it; a crash emits
        // both signals and would otherwise be reported twice.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        Fail(failed, OpenFailure::NoProgram);
    });
    process->start();
    return true;
}
#endif
} // namespace

void SetExternalOpenResponder(ExternalOpenResponder responder)
{
    Responder() = std::move(responder);
}

bool OpenExternally(const QUrl &url, OpenFailed failed)
{
    if (url.isEmpty() || !url.isValid())
        return Fail(failed, OpenFailure::NoAddress);
    // isFile is false for folders too, so a local address of a directory is reported as Missing.
    if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isFile())
        return Fail(failed, OpenFailure::Missing);
    // Asked after the checks, so a responder never sees an empty address or an absent document.
    if (Responder())
        return Responder()(url) || Fail(failed, OpenFailure::NoProgram);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open")); !opener.isEmpty())
        return OpenWithDesktopOpener(opener, url, failed);
#endif
    return QDesktopServices::openUrl(url) || Fail(failed, OpenFailure::NoProgram);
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
