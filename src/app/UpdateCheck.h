#pragma once
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// "Lumo_Upgrade.ver", published by the maker: line 0 the latest version as
// text, line 1 its publication date "dd/mm/yyyy".
struct UpdateManifest {
    QString Version;
    QDate Date;
    QStringList Lines;

    static QString FileName() { return QStringLiteral("Lumo_Upgrade.ver"); }
    // The manifest in `bytes` (CP1252 text), or nothing when the text is not
    // one: fewer than two lines, an empty or overlong version, a bad date.
    static std::optional<UpdateManifest> Parse(const QByteArray &bytes);
};

// A release published on a later day than the program file's date is news; one
// of the same day or older is not.
bool IsNewerRelease(const QDate &published, const QDate &programDate);

// The external updater in the program folder, started before the program ends.
QString UpdaterFileName();
QString UpdaterPath();

enum class UpdateCheckStatus {
    NotConfigured, // no manifest address in the INI
    Unreachable,   // connection refused, timeout, HTTP error
    Invalid,       // an answer came but it is not a manifest
    Checked        // a manifest was downloaded and read
};

struct UpdateCheckResult {
    UpdateCheckStatus Status = UpdateCheckStatus::NotConfigured;
    UpdateManifest Manifest; // meaningful only when Checked
    QString Error;           // why, for the log
};

// Fetches the manifest asynchronously so that nothing waits on the network.
// Only a complete, valid download counts: it is then saved whole (atomically)
// into the program folder; a copy left from an earlier run is never read.
class UpdateChecker : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 8000;
    static constexpr qint64 kMaxManifestBytes = 64 * 1024;

    explicit UpdateChecker(QObject *parent = nullptr);
    ~UpdateChecker() override;

    // Starts a check of `url` (an empty URL ends at once as NotConfigured).
    // finished() is always emitted later from the event loop, never from here.
    void Start(const QUrl &url, int timeoutMs = kDefaultTimeoutMs);
    bool Running() const { return m_running; }

signals:
    void finished(const UpdateCheckResult &result);

private slots:
    // Connected by name: the network library loads on the first check that
    // goes out (see Start), so nothing here names its classes' tables.
    void ReplyProgress(qint64 received, qint64 total);
    void ReplyFinished();

private:
    void Finish(const UpdateCheckResult &result);

    QNetworkAccessManager *m_net = nullptr; // made by the first check that goes out
    QPointer<QNetworkReply> m_reply;
    bool m_tooLarge = false;
    bool m_running = false;
};
