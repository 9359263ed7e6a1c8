/*
 * Downloads a small version manifest, checks it and reports the outcome through one signal. Start
 * sends the request, ReplyProgress cuts off an oversized answer, ReplyFinished sorts the result
 * into a status, and Finish ends the check and emits it. m_running admits one check at a time, and
 * m_tooLarge carries the reason for a cut-off from one slot to the other. IsNewerRelease then
 * compares the manifest's date with the program's.
 */
#include "app/UpdateCheck.h"

#include "platform/Cp1252.h"
#include "platform/ProgramFolder.h"
#include "platform/FileWrites.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

std::optional<UpdateManifest> UpdateManifest::Parse(const QByteArray &bytes)
{
    const QStringList lines = SplitLines(FromCp1252(bytes));
    if (lines.size() < 2)
        return std::nullopt;
    UpdateManifest m;
    m.Lines = lines;
    m.Version = lines.at(0).trimmed();
    m.Date = QDate::fromString(lines.at(1).trimmed(), QStringLiteral("dd/MM/yyyy"));
    // The version is shown on a button: a short printable text only.
    if (m.Version.isEmpty() || m.Version.size() > 40 || !m.Date.isValid())
        return std::nullopt;
    // Trimming cleared only the ends, so a control character in the middle is still possible and
    // rejects the manifest.
    for (const QChar c : m.Version)
        if (!c.isPrint())
            return std::nullopt;
    return m;
}

bool IsNewerRelease(const QDate &published, const QDate &programDate)
{
    // An invalid date on either side counts as not newer, so a doubtful date announces nothing.
    return published.isValid() && programDate.isValid() && published > programDate;
}

QString UpdaterFileName()
{
    return QStringLiteral("lumora-update");
}

QString UpdaterPath()
{
    return ProgramFolder() + UpdaterFileName();
}

UpdateChecker::UpdateChecker(QObject *parent)
    : QObject(parent)
{
    // Registered so that the result can also travel through a queued connection, which has to copy
    // it.
    qRegisterMetaType<UpdateCheckResult>();
}

UpdateChecker::~UpdateChecker()
{
    if (m_reply) {
        // abort() emits finished() at once; without disconnecting first, ReplyFinished would run
        // on an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void UpdateChecker::Start(const QUrl &url, int timeoutMs)
{
    // A call during a running check is dropped and brings no finished() of its own.
    if (m_running)
        return;
    m_running = true;
    if (url.isEmpty()) {
        UpdateCheckResult r;
        r.Status = UpdateCheckStatus::NotConfigured;
        // The result is captured by copy because r is gone when the timer fires. With this as
        // context, the call is dropped if the checker is destroyed first.
        QTimer::singleShot(0, this, [this, r] { Finish(r); });
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    // Always the newest manifest, never a cached copy.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Cleared for each request, or one oversized answer would mark the next as invalid too.
    m_tooLarge = false;
    // Without an address to check (the usual start) the network library is
    // never needed: the program loads it on this first call into it.
    if (!m_net)
        m_net = new QNetworkAccessManager(this);
    m_reply = m_net->get(request);
    connect(m_reply, SIGNAL(downloadProgress(qint64,qint64)), this, SLOT(ReplyProgress(qint64,qint64)));
    connect(m_reply, SIGNAL(finished()), this, SLOT(ReplyFinished()));
}

void UpdateChecker::ReplyProgress(qint64 received, qint64)
{
    if (received > kMaxManifestBytes && m_reply) {
        // Set before abort(), which runs ReplyFinished before it returns; that slot needs the flag
        // to tell this stop from a network failure.
        m_tooLarge = true;
        m_reply->abort();
    }
}

void UpdateChecker::ReplyFinished()
{
    QNetworkReply *reply = m_reply;
    // Cleared before Finish, so that a new check started from finished() can store its own reply
    // here.
    m_reply = nullptr;
    if (!reply)
        return;
    // Deletion waits for the event loop because this slot runs inside the reply's own signal.
    reply->deleteLater();
    UpdateCheckResult r;
    const int http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Size comes first: an aborted reply also carries an error and would otherwise count as
    // unreachable. The second test catches a body that no progress signal reported as too large.
    if (m_tooLarge || reply->bytesAvailable() > kMaxManifestBytes) {
        r.Status = UpdateCheckStatus::Invalid;
        r.Error = QStringLiteral("la respuesta supera %1 bytes").arg(kMaxManifestBytes);
    } else if (reply->error() != QNetworkReply::NoError) {
        r.Status = UpdateCheckStatus::Unreachable;
        r.Error = reply->errorString();
    } else if (http != 0 && http != 200) {
        // Catches answers that are no network error but bring no manifest, such as 204. A status
        // of 0 means the reply carried no HTTP code.
        r.Status = UpdateCheckStatus::Unreachable;
        r.Error = QStringLiteral("HTTP %1").arg(http);
    } else {
        const QByteArray body = reply->readAll();
        if (const std::optional<UpdateManifest> m = UpdateManifest::Parse(body)) {
            r.Status = UpdateCheckStatus::Checked;
            r.Manifest = *m;
            // The copy beside the program is for the updater; the check itself
            // uses what was just downloaded.
            const WriteResult written =
                WriteFileInside(ProgramFolder() + UpdateManifest::FileName(), body, ProgramFolder());
            // A failed save adds only the error text; the status stays Checked and the manifest is
            // still delivered.
            if (!written)
                r.Error = QStringLiteral("no se ha podido guardar %1: %2").arg(UpdateManifest::FileName(), written.error);
        } else {
            r.Status = UpdateCheckStatus::Invalid;
            r.Error = QStringLiteral("%1 no es un manifiesto válido").arg(reply->url().toString());
        }
    }
    Finish(r);
}

void UpdateChecker::Finish(const UpdateCheckResult &result)
{
    // Cleared before the signal, so a receiver may call Start again straight from its slot.
    m_running = false;
    emit finished(result);
}
