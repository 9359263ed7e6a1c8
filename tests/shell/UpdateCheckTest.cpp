// The update check against a small HTTP server on this machine.
#include "TestSupport.h"
#include "platform/Cp1252.h"
#include "shell/Calend.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/ProgramIni.h"
#include "shell/Startup.h"
#include "shell/UnitPerform.h"

#include <QApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {
// Answers every request with one fixed status and body.
class TinyHttpServer : public QObject
{
public:
    TinyHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_request += s->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    ++requests;
                    if (silent)
                        return;
                    s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/plain\r\nContent-Length: "
                             + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    s->disconnectFromHost();
                    m_request.clear();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QUrl Url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/Lumora/Lumo_Upgrade.ver").arg(m_server.serverPort())); }
    void Close() { m_server.close(); }

    int status = 200;
    QByteArray body;
    int requests = 0;
    bool silent = false; // takes the request and never answers

private:
    QTcpServer m_server;
    QByteArray m_request;
};

void setManifestUrl(const QString &url)
{
    QSettings ini(ProgramIniPath(), QSettings::IniFormat);
    ini.setValue(UpdateManifestUrlKey(), url);
    ini.sync();
}

QDate programDate()
{
    return QDate::fromString(SettingsFile::ProgramFileDate(), QStringLiteral("dd/MM/yyyy"));
}

QByteArray manifest(const QString &version, const QDate &date)
{
    return ToCp1252(version + QStringLiteral("\r\n") + date.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r\n"));
}

// Whether the start panel's update button says the check is still out:
// disabled, with the text it has before an answer.
bool CheckStillOut()
{
    return !Form2->Btn_ActualizacionPpal->isEnabled() && Form2->Btn_ActualizacionPpal->text() == LangText[93];
}

// Starts the program's windows, lets the start-up check finish and returns.
struct StartedAndChecked {
    StartedAndChecked()
    {
        ok = CreateLongLivedWindows();
        if (ok && CheckStillOut()) {
            QSignalSpy done(Form2, &TForm2::updateCheckDone);
            done.wait(10000);
        }
    }
    ~StartedAndChecked()
    {
        if (ok)
            FreeLongLivedWindows();
    }
    bool ok = false;
};

// A fresh program folder whose update address is a server answering `status`
// with `body`, and the program started there with its check done.
struct ServedStart {
    ServedStart(int status, const QByteArray &body)
    {
        server.status = status;
        server.body = body;
        setManifestUrl(server.Url().toString());
        started.emplace();
    }
    TempProgramFolder home;
    TinyHttpServer server;
    std::optional<StartedAndChecked> started;
};
} // namespace

TEST(UpdateCheck, ButtonFollowsTheManifest)
{
    const struct {
        const char *what;
        int status;
        QByteArray body;
        bool enabled;
        int tag;
        int caption; // text number
        bool saved;
    } cases[] = {
        {"newer", 200, manifest("1.4.0", programDate().addDays(1)), true, 1, 250, true},
        {"same day", 200, manifest("1.3.9", programDate()), true, 0, 93, true},
        {"older", 200, manifest("1.3.1", programDate().addDays(-40)), true, 0, 93, true},
        {"malformed", 200, "<html><body>Not here</body></html>", false, 0, 94, false},
        {"bad date", 200, "1.5.0\r\n31/02/2027\r\n", false, 0, 94, false},
        {"not found", 404, "1.5.0\r\n01/01/2099\r\n", false, 0, 94, false},
        {"too large", 200, "1.5.0\r\n01/01/2099\r\n" + QByteArray(70 * 1024, 'x'), false, 0, 94, false},
    };
    for (const auto &c : cases) {
        ServedStart s(c.status, c.body);
        ASSERT_TRUE(s.started->ok);
        EXPECT_EQ(s.server.requests, 1) << c.what;
        EXPECT_EQ(Form2->Btn_ActualizacionPpal->isEnabled(), c.enabled) << c.what;
        EXPECT_EQ(Form2->Btn_ActualizacionPpal->property("Tag").toInt(), c.tag) << c.what;
        const QString caption = c.caption == 250 ? LangText[250] + " 1.4.0" : LangText[c.caption];
        EXPECT_EQ(Form2->Btn_ActualizacionPpal->text(), caption) << c.what;
        EXPECT_EQ(QFileInfo::exists(s.home.File("Lumo_Upgrade.ver")), c.saved) << c.what;
        if (c.saved) {
            EXPECT_EQ(ReadAll(s.home.File("Lumo_Upgrade.ver")), c.body) << c.what;
            EXPECT_EQ(Form2->Memo_UltimaVersion.value(0), FromCp1252(c.body).section("\r\n", 0, 0)) << c.what;
        }
        if (c.tag == 1)
            EXPECT_TRUE(Form2->Btn_ActualizacionPpal->toolTip().endsWith("1.4.0")) << c.what;
    }
}

TEST(UpdateCheck, UnreachableOrUnsetNeverTakesAStaleManifestForNews)
{
    for (const bool configured : {true, false}) {
        TempProgramFolder home;
        // A copy from an earlier run that announced a newer version.
        const QByteArray stale = manifest("9.9.9", programDate().addDays(10));
        QFile f(home.File("Lumo_Upgrade.ver"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(stale);
        f.close();
        if (configured) {
            TinyHttpServer gone;
            const QString url = gone.Url().toString();
            gone.Close();
            setManifestUrl(url);
        }
        StartedAndChecked s;
        ASSERT_TRUE(s.ok);
        EXPECT_FALSE(Form2->Btn_ActualizacionPpal->isEnabled());
        EXPECT_EQ(Form2->Btn_ActualizacionPpal->property("Tag").toInt(), 0);
        // Without an address the check is off, which is no failure to check.
        EXPECT_EQ(Form2->Btn_ActualizacionPpal->text(), LangText[configured ? 94 : 9521]);
        EXPECT_EQ(Form2->Btn_ActualizacionPpal->toolTip(), configured ? QString() : LangText[9522]);
        EXPECT_EQ(ReadAll(home.File("Lumo_Upgrade.ver")), stale) << "the old copy is left alone";
        // Start-up's line is written in the background.
        ASSERT_EVENTUALLY(FromCp1252(ReadAll(home.File("Lumora.log"))).contains("\\/"), 5000) << "start-up went on";
        const QString log = FromCp1252(ReadAll(home.File("Lumora.log")));
        EXPECT_EQ(log.contains("UPDT4471"), configured) << "a failed check is logged, an unset address is not";
    }
}

// Without an address the check never touches the network library, so a
// start that checks nothing never loads it.
TEST(UpdateCheck, UnsetAddressMakesNoNetworkAccess)
{
    UpdateChecker checker;
    QSignalSpy done(&checker, &UpdateChecker::finished);
    checker.Start(QUrl());
    ASSERT_TRUE(done.wait());
    EXPECT_EQ(done.at(0).at(0).value<UpdateCheckResult>().Status, UpdateCheckStatus::NotConfigured);
    EXPECT_TRUE(checker.findChildren<QNetworkAccessManager *>().isEmpty());
}

TEST(UpdateCheck, AddressMustBeWeb)
{
    for (const char *bad : {"file:///etc/passwd", "ftp://example.org/x", "not a url", "/tmp/x"}) {
        TempProgramFolder home;
        setManifestUrl(bad);
        EXPECT_TRUE(ProgramIniUrl(UpdateManifestUrlKey()).isEmpty()) << bad;
    }
}

TEST(UpdateCheck, NewerVersionOpensTheUpdatePanelOnceShown)
{
    TempProgramFolder home;
    TinyHttpServer server;
    server.body = manifest("1.4.0", programDate().addDays(3));
    setManifestUrl(server.Url().toString());
    ASSERT_TRUE(CreateLongLivedWindows());
    ShowMainWindow();
    bool updatePanel = false;
    QString title;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *about = qobject_cast<TFormPerformance *>(QApplication::activeModalWidget())) {
            updatePanel = about->Panel_UPDATE->isVisible();
            title = about->windowTitle();
            about->reject();
        }
    });
    closer.start(20);
    QSignalSpy done(Form2, &TForm2::updateCheckDone);
    EXPECT_TRUE(done.wait(10000));
    closer.stop();
    EXPECT_TRUE(updatePanel);
    EXPECT_EQ(title, LangText[9658]);
    EXPECT_TRUE(Form2->findChildren<TFormPerformance *>().isEmpty()) << "the box is freed";
    FreeLongLivedWindows();
}

TEST(UpdateCheck, UpdaterStartsFromTheProgramFolderThenTheProgramEnds)
{
    TempProgramFolder home;
    ASSERT_TRUE(CreateLongLivedWindows());
    {
        // No updater: say where to get it; the program goes on.
        ScriptedMessages boxes;
        Form2->Btn_ActualizacionPpalMouseDown(Qt::LeftButton, Qt::ShiftModifier);
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].title, LangText[1219]);
        EXPECT_TRUE(boxes.asked[0].text.endsWith(home.Path()));
        EXPECT_FALSE(boxes.asked[0].text.contains(QLatin1String("%1"))) << "no address set: none is named";
        EXPECT_FALSE(Form2->ExitConfirmed());
    }
    {
        // With the update page set, the message names it.
        QSettings ini(ProgramIniPath(), QSettings::IniFormat);
        ini.setValue(UpdatePageKey(), QStringLiteral("https://updates.example/lumora"));
        ini.sync();
        ScriptedMessages boxes;
        Form2->Btn_ActualizacionPpalMouseDown(Qt::LeftButton, Qt::ShiftModifier);
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_TRUE(boxes.asked[0].text.contains(QLatin1String("https://updates.example/lumora")));
        ini.remove(UpdatePageKey());
    }
    {
        // No newer version and no Shift: it only says the program is up to date.
        ScriptedMessages boxes;
        Form2->Btn_ActualizacionPpalMouseDown(Qt::LeftButton, Qt::NoModifier);
        EXPECT_TRUE(boxes.asked.isEmpty());
        EXPECT_EQ(Form2->Btn_ActualizacionPpal->text(), LangText[95]);
    }
    QFile script(home.File("lumora-update"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$#\" > \"$PWD/updater-ran\"\n");
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner | QFile::ExeUser);
    {
        ScriptedMessages boxes;
        Form2->Btn_ActualizacionPpalMouseDown(Qt::LeftButton, Qt::ShiftModifier);
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[1216]);
        EXPECT_EQ(boxes.asked[0].title, LangText[1004]);
    }
    EXPECT_TRUE(Form2->ExitConfirmed());
    // The shell creates the file before it writes to it: wait for its text.
    (void)QTest::qWaitFor([&] { return !ReadAll(home.File("updater-ran")).trimmed().isEmpty(); }, 60000);
    EXPECT_EQ(ReadAll(home.File("updater-ran")).trimmed(), "0") << "started with no arguments, in the program folder";
    EXPECT_TRUE(FromCp1252(ReadAll(home.File("Lumora.log"))).contains("/\\")) << "the end marker is written";
    FreeLongLivedWindows();
}

TEST(UpdateCheck, AboutBoxChecksAgainOnItsVersionPage)
{
    // The caption: text 250 and the version, text 95 and a full stop, text 94.
    const struct { const char *what; int status; QByteArray body; bool enabled; int caption; } cases[] = {
        {"newer", 200, manifest("2.0.1", programDate().addDays(2)), true, 250},
        {"same day", 200, manifest("1.3.8", programDate()), false, 95},
        {"unreachable", 503, "", false, 94},
    };
    for (const auto &c : cases) {
        ServedStart s(c.status, c.body);
        ASSERT_TRUE(s.started->ok);
        TFormPerformance about(Form2);
        ASSERT_TRUE(about.VersionCheckRunning()) << c.what;
        QSignalSpy done(&about, &TFormPerformance::versionCheckDone);
        ASSERT_TRUE(done.wait(10000)) << c.what;
        EXPECT_EQ(about.Btn_Actualizacion->isEnabled(), c.enabled) << c.what;
        const QString caption = c.caption == 250 ? LangText[250] + " 2.0.1"
                                : c.caption == 95 ? LangText[95] + "."
                                                  : LangText[94];
        EXPECT_EQ(about.Btn_Actualizacion->text(), caption) << c.what;
        EXPECT_EQ(s.server.requests, 2) << c.what << ": start-up and the version page";
        EXPECT_TRUE(QFileInfo::exists(s.home.File("Lumo_Actual.ver"))) << "the version page saves the settings";
    }
}

TEST(UpdateCheck, SilentServerTimesOut)
{
    TempProgramFolder home;
    TinyHttpServer server;
    server.silent = true;
    // Two checks of the silent server, started together: the one with the
    // short timeout gives up while the other, whose timeout is the default,
    // is still waiting. Their order shows the timeout is the one given,
    // whatever the machine's pace.
    UpdateChecker checker, patient;
    QSignalSpy done(&checker, &UpdateChecker::finished);
    QSignalSpy patientDone(&patient, &UpdateChecker::finished);
    patient.Start(server.Url());
    checker.Start(server.Url(), 300);
    EXPECT_TRUE(checker.Running());
    ASSERT_TRUE(done.wait(UpdateChecker::kDefaultTimeoutMs * 4));
    EXPECT_TRUE(patientDone.isEmpty()) << "gave up only on its own timeout";
    EXPECT_TRUE(patient.Running());
    EXPECT_EQ(done.at(0).at(0).value<UpdateCheckResult>().Status, UpdateCheckStatus::Unreachable);
    EXPECT_FALSE(checker.Running());
    EXPECT_FALSE(QFileInfo::exists(home.File("Lumo_Upgrade.ver")));
}

TEST(UpdateCheck, StartUpNeverWaitsForTheServer)
{
    TempProgramFolder home;
    TinyHttpServer server;
    server.silent = true;
    setManifestUrl(server.Url().toString());
    // The server never answers: start-up returning with the check still out
    // shows it did not wait (no clock, which a loaded machine would fool).
    ASSERT_TRUE(CreateLongLivedWindows());
    EXPECT_TRUE(CheckStillOut()) << "no answer yet";
    ASSERT_EVENTUALLY(FromCp1252(ReadAll(home.File("Lumora.log"))).contains("\\/"), 5000) << "start-up finished";
    // Ending while the check is still out is clean.
    FreeLongLivedWindows();
}
