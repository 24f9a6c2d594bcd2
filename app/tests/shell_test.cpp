// The tables below hold many ASCII texts; spelling each out as QStringLiteral would hide them.
#undef QT_NO_CAST_FROM_ASCII

#include "error.h"
#include "fmain.h"
#include "freadme.h"
#include "fsplash.h"
#include "qt_printers.h"
#include "shell.h"
#include "temp_dir.h"
#include "versioncheck.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Messages recorded, for the version check's answer.
class Recorded : public TMessages {
public:
    QStringList log;
    void Warning(const QString& key) override { log << "warning " + key; }
    void Information(const QString& key) override { log << "information " + key; }
    bool Confirm(const QString& key) override {
        log << "confirm " + key;
        return false;
    }
    void ErrorReport(const QString& text) override { log << "error " + text; }
    SaveAnswer AskToSave(const QString&) override { return SaveAnswer::Discard; }
};

// A certificate and key for 127.0.0.1, made for the test by openssl.
struct TestCertificate {
    TempDir dir;
    QSslCertificate certificate;
    QSslKey key;
    TestCertificate() {
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                                  dir.path("key.pem"), "-out", dir.path("cert.pem")});
        EXPECT_TRUE(openssl.waitForFinished(60000));
        EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
        certificate = QSslCertificate(TempDir::read(dir.path("cert.pem")));
        key = QSslKey(TempDir::read(dir.path("key.pem")), QSsl::Rsa);
    }
};

// An HTTPS server on a free local port that answers every request with `response`, or never when
// `response` is empty.
class VersionServer {
public:
    VersionServer(const TestCertificate& tls, const QByteArray& response) : response_(response) {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(tls.certificate);
        conf.setPrivateKey(tls.key);
        server_.setSslConfiguration(conf);
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] {
            auto* socket = static_cast<QSslSocket*>(server_.nextPendingConnection());
            QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
                if (!socket->readAll().contains("\r\n\r\n") || response_.isEmpty())
                    return;
                socket->write(response_);
                socket->disconnectFromHost();
            });
        });
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    }
    QUrl url() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/software/pinmarq.ver").arg(server_.serverPort())); }

private:
    QSslServer server_;
    QByteArray response_;
};

QByteArray ok(const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

QSslConfiguration trusting(const TestCertificate& tls) {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setCaCertificates({tls.certificate});
    return conf;
}

} // namespace

TEST(VersionCheck, AnswersFromTheVersionFile) {
    const TestCertificate tls;
    const struct {
        const char* local;
        QByteArray body;
        const char* answer;
    } cases[] = {
        {"1.2.3", "1.2.4", "information rsNewVersionAvailable"},
        {"1.2.3", "1.2.3", "information rsAlreadyNewest"},
        {"1.2.10", "1.2.9", "information rsAlreadyNewest"},
        {"1.2.3", "1.2.4\r\n", "information rsNewVersionAvailable"}, // a server's line break hides nothing
        {"", "0.1", "information rsNewVersionAvailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.local + std::string(" / ") + c.body.toStdString());
        VersionServer server(tls, ok(c.body));
        EXPECT_EQ(FetchVersionFile({server.url(), 5000, trusting(tls)}), QString::fromUtf8(c.body));
        // Through the menu command, with the address from the environment.
        qputenv("PINMARQ_VERSION_URL", server.url().toString().toUtf8());
        const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
        QSslConfiguration::setDefaultConfiguration(trusting(tls));
        Recorded messages;
        TPinmarqShell shell;
        TMain main(&messages);
        main.setShellWindows(&shell);
        main.FormCreate(std::nullopt, QString::fromLatin1(c.local));
        main.mNewVersionClick();
        EXPECT_EQ(messages.log, QStringList{c.answer});
        EXPECT_TRUE(main.isEnabled());
        QSslConfiguration::setDefaultConfiguration(systemDefault);
        qunsetenv("PINMARQ_VERSION_URL");
    }
}

// Every failure is an error with the address and a reason, never a version answer.
TEST(VersionCheck, FailuresAreErrorsWithAReason) {
    const TestCertificate tls;
    VersionServer missing(tls, "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nNot Found");
    VersionServer silent(tls, QByteArray());
    VersionServer untrusted(tls, ok("9.9"));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    const struct {
        const char* what;
        TVersionRequest request;
        const char* reason;
    } cases[] = {
        {"404", {missing.url(), 5000, trusting(tls)}, "Not Found"},
        {"no answer", {silent.url(), 300, trusting(tls)}, "did not answer"},
        {"untrusted certificate", {untrusted.url(), 5000, std::nullopt}, "certificate"},
        {"nothing listening", {QUrl(QStringLiteral("https://127.0.0.1:%1/v").arg(closedPort)), 5000, std::nullopt},
         "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            FetchVersionFile(c.request);
            ADD_FAILURE() << "no error";
        } catch (const PinmarqError& e) {
            EXPECT_TRUE(e.text().contains(c.request.url.toDisplayString())) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(c.reason), Qt::CaseInsensitive)) << e.text().toStdString();
        }
    }
}

TEST(VersionCheck, AddressFromTheEnvironmentOrTheConfiguredHost) {
    qunsetenv("PINMARQ_VERSION_URL");
    EXPECT_EQ(VersionFileUrl().scheme(), "https");
    EXPECT_EQ(VersionFileUrl().path(), "/software/pinmarq.ver");
    qputenv("PINMARQ_VERSION_URL", "https://mirror.example.net/v.txt");
    EXPECT_EQ(VersionFileUrl(), QUrl("https://mirror.example.net/v.txt"));
    qunsetenv("PINMARQ_VERSION_URL");
}

// The info window shows the version, stays in front without taking the focus, and closes itself.
TEST(InfoWindow, ShowsTheVersionAndClosesItself) {
    Recorded messages;
    TPinmarqShell shell;
    shell.infoCloseAfterMs = 200;
    TMain main(&messages);
    main.setShellWindows(&shell);
    main.FormCreate(std::nullopt, "1.2.3");
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.ShowInfo();
    main.ShowInfo(); // a second one may be open at the same time
    QList<TSplash*> splashes = main.findChildren<TSplash*>();
    ASSERT_EQ(splashes.size(), 2);
    TSplash* splash = splashes.first();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(350, 300));
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    auto* version = splash->findChild<QLabel*>("lVersion");
    EXPECT_EQ(version->text(), "1.2.3");
    EXPECT_EQ(version->pos(), QPoint(19, 272));
    EXPECT_TRUE(version->font().bold());
    EXPECT_EQ(version->palette().color(QPalette::WindowText), QColor(0xFF, 0xB7, 0x00));
    EXPECT_FALSE(splash->findChild<QLabel*>("Image1")->pixmap().isNull());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &main);
    EXPECT_EQ(splash->frameGeometry().center(), main.frameGeometry().center());
    QTRY_COMPARE_WITH_TIMEOUT(main.findChildren<TSplash*>().size(), 0, 5000);
}

TEST(HelpWindow, ShowsTheHelpTextOfTheLanguageAsRichText) {
    for (const char* language : {"de", "en", "fr"}) {
        SCOPED_TRACE(language);
        Recorded messages;
        TMain main(&messages);
        main.FormCreate(QString::fromLatin1(language), QString());
        const QString help = main.MyLang.Getressource("rsReadmeText");
        TReadme readme(help, &main);
        EXPECT_EQ(readme.windowTitle(), "Pinmarq Readme");
        EXPECT_EQ(readme.size(), QSize(640, 480));
        auto* label = readme.findChild<QLabel*>("lReadme");
        EXPECT_EQ(label->textFormat(), Qt::RichText);
        QTextDocument rendered;
        rendered.setHtml(label->text());
        const QString shown = rendered.toPlainText();
        EXPECT_FALSE(shown.contains("<P>", Qt::CaseInsensitive)) << shown.toStdString();
        EXPECT_FALSE(shown.contains("<B>", Qt::CaseInsensitive));
        EXPECT_TRUE(shown.contains(u'•'));
        readme.show();
        QApplication::processEvents();
        EXPECT_GT(readme.findChild<QScrollArea*>("VertScrollBox1")->verticalScrollBar()->maximum(), 0)
            << "the help text is longer than the window";
    }
}

TEST(Program, HelpAndVersionAnswerWithoutAWindow) {
    const QString program = QString::fromLocal8Bit(PINMARQ_PROGRAM);
    const struct {
        QStringList args;
        const char* output;
    } cases[] = {{{"--version"}, "pinmarq 0.1.0"}, {{"--help"}, "lang=CODE"}, {{"-h"}, "[file]"}};
    for (const auto& c : cases) {
        QProcess p;
        p.start(program, c.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_TRUE(p.readAllStandardOutput().contains(c.output)) << c.output;
    }
}

int main(int argc, char** argv) {
    // Before QApplication, so that test discovery works without a display too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
