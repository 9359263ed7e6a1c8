// Opening addresses and documents outside the program, and the access-key
// question: what reaches the caller when nothing can open an address, and the
// real prompt behind the test responder.
#include "TestSupport.h"
#include "platform/ExternalOpen.h"
#include "platform/KeyPrompt.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace {
// A desktop opener of the test's own first on the PATH: it refuses
// "nadie.es" as a desktop with no browser does (exit code 3).
struct FakeDesktopOpener {
    FakeDesktopOpener() : oldPath(qgetenv("PATH"))
    {
        QFile script(bin.filePath("xdg-open"));
        ok = script.open(QIODevice::WriteOnly)
             && script.write("#!/bin/sh\ncase \"$1\" in *nadie*) exit 3;; esac\nexit 0\n") > 0;
        script.close();
        ok = ok && script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + oldPath);
    }
    ~FakeDesktopOpener() { qputenv("PATH", oldPath); }
    QTemporaryDir bin;
    QByteArray oldPath;
    bool ok = false;
};

bool OpenersRunning()
{
    return !QCoreApplication::instance()->findChildren<QProcess *>().isEmpty();
}
} // namespace

TEST(ExternalOpen, WhatKeepsAnAddressFromOpeningReachesTheCaller)
{
    FakeDesktopOpener opener;
    ASSERT_TRUE(opener.ok);
    QTemporaryDir dir;
    const struct {
        QUrl url;
        std::optional<OpenFailure> failure;
    } cases[] = {
        {QUrl("http://www.club.es"), std::nullopt},
        {QUrl("http://www.nadie.es"), OpenFailure::NoProgram}, // found only when the opener ends
        {QUrl(), OpenFailure::NoAddress},
        {QUrl::fromLocalFile(dir.filePath("no.pdf")), OpenFailure::Missing},
    };
    for (const auto &c : cases) {
        std::optional<OpenFailure> failed;
        OpenExternally(c.url, [&failed](OpenFailure why) { failed = why; });
        ASSERT_EVENTUALLY(!OpenersRunning(), 20000);
        EXPECT_EQ(failed, c.failure) << c.url.toString().toStdString();
    }
}

TEST(KeyPrompt, TheKeyIsTypedHiddenAndACancelGivesNothing)
{
    for (const bool accept : {true, false}) {
        QString echoed;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *prompt = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!prompt)
                return;
            poll.stop();
            auto *field = prompt->findChild<QLineEdit *>("Edit_Clave");
            ASSERT_NE(field, nullptr);
            echoed = field->echoMode() == QLineEdit::Password ? "hidden" : "shown";
            QTest::keyClicks(field, "clave-larga-de-mas");
            prompt->findChild<QPushButton *>(accept ? "Btn_AceptarClave" : "Btn_CancelarClave")->click();
        });
        poll.start(5);
        const std::optional<QString> key = AskForKey(nullptr, {"¿Clave?", "Clave de acceso:"}, "Aceptar", "Cancelar", 10);
        EXPECT_EQ(echoed, "hidden");
        if (accept)
            EXPECT_EQ(key, QString("clave-larg")) << "at most the length asked";
        else
            EXPECT_FALSE(key.has_value());
    }
}
