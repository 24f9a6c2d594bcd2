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
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Messages recorded, for the version check's answer.
class Recorded : public TMessages {
public:
    QStringList log;
    void Warning(const QString& key) override { log << "warning " + key; }
    void WarningText(const QString& text) override { log << "warning-text " + text; }
    void Information(const QString& key) override { log << "information " + key; }
    // Logs the question and answers no at once, where a real dialog would wait for a user.
    bool Confirm(const QString& key) override {
        log << "confirm " + key;
        return false;
    }
    void ErrorReport(const QString& text) override { log << "error " + text; }
    SaveAnswer AskToSave(const QString&) override { return SaveAnswer::Discard; }
    bool GoOn(const QString&) override { return true; }
};

// A certificate and key for 127.0.0.1, made for the test by openssl.
struct TestCertificate {
    TempDir dir;
    QSslCertificate certificate;
    QSslKey key;
    // The server is reached by number, so the certificate needs the address as an IP entry in
    // subjectAltName for the host check to pass. -nodes leaves the key without a passphrase, which
    // lets QSslKey read it directly. Being self-signed, the certificate also serves as its own
    // authority in trusting().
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
// `response` is empty; or, given a function, lets that answer on the connection.
class VersionServer {
public:
    using Answer = std::function<void(QSslSocket*)>;
    // Wraps the fixed response in an Answer and delegates to the other constructor. The empty case
    // returns without closing the connection, so the client is left waiting until its own
    // deadline; otherwise disconnectFromHost closes only after the pending bytes are written.
    VersionServer(const TestCertificate& tls, const QByteArray& response)
        : VersionServer(tls, Answer([response](QSslSocket* socket) {
                            if (response.isEmpty())
                                return;
                            socket->write(response);
                            socket->disconnectFromHost();
                        })) {}
    // The certificate must be in place before listen(), since connections may arrive from then on.
    // The port is left to the system, so url() is right only after construction.
    VersionServer(const TestCertificate& tls, Answer answer) : answer_(std::move(answer)) {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(tls.certificate);
        conf.setPrivateKey(tls.key);
        server_.setSslConfiguration(conf);
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] {
            auto* socket = static_cast<QSslSocket*>(server_.nextPendingConnection());
            QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
                // A blank line ends the headers of the request; answer_ runs only when it is seen.
                if (socket->readAll().contains("\r\n\r\n"))
                    answer_(socket);
            });
        });
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    }
    QUrl url() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/software/pinmarq.ver").arg(server_.serverPort())); }

private:
    QSslServer server_;
    Answer answer_;
};

// Answers with headers and then one byte of the body every `everyMs`, for ever.
VersionServer::Answer drip(int everyMs) {
    // With 50 ms per byte the announced 100000000 bytes would take 5000000 seconds, so the body
    // never completes within a test. The steady trickle also keeps the connection from looking
    // idle, so a limit on idle time alone would not end it. The timer is a child of the socket and
    // goes with it.
    return [everyMs](QSslSocket* socket) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\nConnection: close\r\n\r\n");
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("1"); });
        timer->start(everyMs);
    };
}

// Answers with `headers` and then `size` bytes of body, as fast as the client takes them, never
// holding more than a few chunks here.
VersionServer::Answer stream(const QByteArray& headers, qint64 size,
                             const QByteArray& chunk = QByteArray(1 << 16, '9')) {
    return [=](QSslSocket* socket) {
        socket->write(headers);
        // Shared because the lambda is copied: the copy held by the connection and the one called
        // directly must count the same bytes.
        auto sent = std::make_shared<qint64>(0);
        auto more = [=] {
            // Counts both the plain bytes still to be encrypted and the encrypted ones still to be
            // sent. With the default chunk of 65536 bytes, writing pauses at 262144 pending bytes
            // and resumes on the next encryptedBytesWritten, so the server's own buffers do not
            // distort the memory measured in this process.
            while (*sent < size &&
                   socket->encryptedBytesToWrite() + socket->bytesToWrite() < 4 * chunk.size()) {
                const QByteArray piece = chunk.first(qMin<qint64>(chunk.size(), size - *sent));
                socket->write(piece);
                *sent += piece.size();
            }
        };
        QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, more);
        more();
    };
}

#if defined(__SANITIZE_ADDRESS__)
// Some compilers define a macro, others answer through __has_feature. That test is nested, since a
// preprocessor without __has_feature could not parse the call even behind a defined() check on the
// same line.
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif
#else
constexpr bool underAddressSanitizer = false;
#endif

// The peak resident memory since the last reset (Linux: VmHWM, reset through clear_refs).
qint64 peakResidentKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmHWM:    5120 kB" gives 5120: mid(6) drops the label, trimming removes the
    // padding and the first word is the number. The unit is KiB, although the kernel writes kB.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

qint64 resetPeakResident() {
    QFile refs("/proc/self/clear_refs");
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    // QFile buffers the write, so the close must come before the peak is read, or the reset would
    // not have reached the kernel.
    refs.close();
    return peakResidentKiB();
}

QByteArray ok(const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Replaces the list of authorities, so only certificates backed by the test's own are accepted.
// Without it the handshake with VersionServer fails, as the untrusted case below shows.
QSslConfiguration trusting(const TestCertificate& tls) {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setCaCertificates({tls.certificate});
    return conf;
}

} // namespace

// Each body is fetched twice: directly, to see that it comes back unchanged, line break included,
// and through the menu command, to see which message follows. "1.2.10" against "1.2.9" shows that
// the parts compare as numbers, since as text the former would be the older; an empty local
// version counts as older than "0.1".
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
        EXPECT_EQ(FetchVersionFile({server.url(), 5000, trusting(tls)}).value_or("(none)"),
                  QString::fromUtf8(c.body));
        // Through the menu command, with the address from the environment.
        qputenv("PINMARQ_VERSION_URL", server.url().toString().toUtf8());
        const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
        // The menu command offers no way to pass a configuration, so the trust goes in through the
        // process-wide default. It is put back at the end of the round, because it would otherwise
        // stay in force for later tests.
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
    // Listening and closing again yields a port number that was free a moment ago; it has to be
    // read while the server still listens.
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

// However the answer comes, the request ends within its deadline and holds at most the cap; the
// window stays usable meanwhile and the user can cancel.
TEST(VersionCheck, HardBoundsOnTimeAndSize) {
    const TestCertificate tls;
    // qCompress puts four bytes with the uncompressed length before the zlib stream. HTTP's
    // deflate coding wants the stream alone, so they are cut off.
    const QByteArray bomb = qCompress(QByteArray(24 << 20, '1'), 9).mid(4); // zlib data, 24 MiB inflated
    VersionServer dripping(tls, drip(50));
    VersionServer large(tls,
                        stream("HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\nConnection: close\r\n\r\n",
                               qint64(2) << 30));
    VersionServer chunked(tls,
                          stream("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n",
                                 qint64(1) << 30, "10000\r\n" + QByteArray(0x10000, '9') + "\r\n"));
    VersionServer compressed(tls,
                             ok(bomb).replace("Content-Type", "Content-Encoding: deflate\r\nContent-Type"));
    VersionServer justRight(tls, ok(QByteArray(kMaxVersionFileBytes, '7')));
    // Random digits carry about 3.3 bits in each 8-bit character, so they shrink to a little over
    // 40 percent. That is far from the ratio of the single repeated digit above, so the cap on the
    // decompressed size has to stop this body.
    QByteArray digits(1 << 20, Qt::Uninitialized);
    for (char& c : digits)
        c = char('0' + QRandomGenerator::global()->bounded(10));
    VersionServer compressedText(
        tls,
        ok(qCompress(digits, 9).mid(4)).replace("Content-Type", "Content-Encoding: deflate\r\nContent-Type"));
    const struct {
        const char* what;
        VersionServer& server;
        const char* reason; // nullptr: the body comes back
    } cases[] = {
        {"one byte every 50 ms", dripping, "did not answer within 2 seconds"},
        {"a body of 2 GiB", large, "longer than 65536 bytes"},
        {"a chunked body without end", chunked, "longer than 65536 bytes"},
        {"24 MiB after decompression, a bomb", compressed, "Decompression failed"},
        {"exactly the cap", justRight, nullptr},
        {"1 MiB of text, compressed to less than half", compressedText, "longer than 65536 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 before = resetPeakResident();
        QElapsedTimer clock;
        clock.start();
        try {
            const std::optional<QString> body = FetchVersionFile({c.server.url(), 2000, trusting(tls)});
            EXPECT_EQ(c.reason, nullptr) << "no error";
            ASSERT_TRUE(body.has_value());
            // The cap is inclusive: a body of exactly this many bytes is returned whole.
            EXPECT_EQ(body->size(), kMaxVersionFileBytes);
        } catch (const PinmarqError& e) {
            // A row without a reason must not throw; the assertion ends the test before a null
            // reason reaches fromLatin1.
            ASSERT_NE(c.reason, nullptr) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(c.reason))) << e.text().toStdString();
        }
        // The deadline, and a little for the last event.
        EXPECT_LT(clock.elapsed(), 3000);
        // AddressSanitizer keeps freed memory in quarantine, so only a plain build measures this.
        if (!underAddressSanitizer) {
            // The limit is 64 MiB, written in KiB. Client and server share this process, so both
            // sides count; buffering the bodies of 1 or 2 GiB would exceed it many times.
            EXPECT_LT(peakResidentKiB() - before, 64 * 1024) << "KiB more at the peak";
        }
        std::printf("[ figure   ] %s: %lld ms, peak resident +%lld KiB\n", c.what, qint64(clock.elapsed()),
                    peakResidentKiB() - before);
    }
}

// Through the menu: the window is not disabled while the answer drips in, a progress dialog with
// Cancel stands over it, and Cancel ends the check without a message.
TEST(VersionCheck, TheWindowStaysUsableAndTheCheckCanBeCancelled) {
    const TestCertificate tls;
    VersionServer dripping(tls, drip(50));
    qputenv("PINMARQ_VERSION_URL", dripping.url().toString().toUtf8());
    const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
    QSslConfiguration::setDefaultConfiguration(trusting(tls));
    Recorded messages;
    TPinmarqShell shell;
    TMain main(&messages);
    main.setShellWindows(&shell);
    main.FormCreate(QStringLiteral("de"), "1.2.3");
    main.show();
    bool sawDialog = false;
    bool enabledMeanwhile = false;
    QString text;
    QTimer poll;
    // mNewVersionClick returns only when the check is over, so the dialog can be inspected only
    // from a timer that fires while the command runs. The findings go into variables and are
    // judged after the return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* progress = main.findChild<QProgressDialog*>("VersionCheckProgress");
        if (!progress || !progress->isVisible())
            return;
        sawDialog = true;
        enabledMeanwhile = main.isEnabled();
        text = progress->labelText();
        auto* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    poll.start(50);
    QElapsedTimer clock;
    clock.start();
    main.mNewVersionClick();
    poll.stop();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(enabledMeanwhile);
    EXPECT_EQ(text, VersionCheckWaitText("de"));
    EXPECT_EQ(messages.log, QStringList{}); // cancelled: no answer, no error
    EXPECT_EQ(main.findChild<QProgressDialog*>("VersionCheckProgress"), nullptr);
    QSslConfiguration::setDefaultConfiguration(systemDefault);
    qunsetenv("PINMARQ_VERSION_URL");
}

// An address from the environment that is not https is refused before anything is sent.
TEST(VersionCheck, OnlyHttpsAddresses) {
    for (const char* address :
         {"http://127.0.0.1:9/v", "ftp://127.0.0.1/v", "file:///etc/passwd", "127.0.0.1/v"}) {
        SCOPED_TRACE(address);
        qputenv("PINMARQ_VERSION_URL", address);
        try {
            // A default request takes its address from the environment, hence a new one for each
            // round, after the variable is set.
            FetchVersionFile(TVersionRequest{});
            ADD_FAILURE() << "no error";
        } catch (const PinmarqError& e) {
            EXPECT_TRUE(e.text().contains("only https")) << e.text().toStdString();
        }
        qunsetenv("PINMARQ_VERSION_URL");
    }
}

// The variable is cleared first, because one inherited from the caller's environment would hide
// the configured address. Of that address only the scheme and path are checked; the host is left
// open.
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
    // The main window has to be active before the splashes appear, otherwise the later check that
    // it still is would prove nothing.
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
    // Lets a pending activation of a splash arrive, and be handed back by TSplash::event, before
    // the active window is checked.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &main);
    EXPECT_EQ(splash->frameGeometry().center(), main.frameGeometry().center());
    // Closing a splash also deletes it, so an empty child list shows both. The deletion is
    // deferred, which is why the list is polled.
    QTRY_COMPARE_WITH_TIMEOUT(main.findChildren<TSplash*>().size(), 0, 5000);
}

// A file named at start that cannot be read: its error shows with the info window already gone.
TEST(InfoWindow, GoesBeforeAnErrorShows) {
    TPinmarqShell shell;
    TMain main; // Qt's own message boxes
    main.setShellWindows(&shell);
    main.FormCreate(QStringLiteral("en"), "1.2.3");
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.ShowInfo();
    ASSERT_EQ(main.findChildren<TSplash*>().size(), 1);
    // The starting values are the failing ones: if the watcher never finds a message box, both
    // expectations below fail.
    bool seen = false, splashShown = true;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        watch.stop();
        seen = true;
        splashShown = false;
        // A closed splash may still be among the children until its deferred deletion, so
        // visibility counts, not presence.
        for (TSplash* splash : main.findChildren<TSplash*>())
            splashShown = splashShown || splash->isVisible();
        // OpenPOIFile waits in the box's own event loop; without this the test would hang.
        box->done(QMessageBox::Ok);
    });
    watch.start(10);
    main.OpenPOIFile(QStringLiteral("/nonexistent/folder/places.ov2"));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(splashShown);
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
        // Rendering the HTML and reading it back as plain text leaves out the tags that were
        // understood, so a tag still visible was escaped or broken in the help text.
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
    } cases[] = {{{"--version"}, "pinmarq 0.1.0"}, {{"--help"}, "lang=CODE"}, {{"-h"}, "[file [poi-file]]"},
                 {{"--help"}, "Usage: pinmarq [options]"}};
    for (const auto& c : cases) {
        QProcess p;
        p.start(program, c.args);
        // A program that had opened its window would stay in its event loop and miss this limit,
        // so finishing at all shows that the option was answered first.
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_TRUE(p.readAllStandardOutput().contains(c.output)) << c.output;
    }
}

// The window ignores SIGXFSZ, so that a save over a file-size limit (ulimit -f) fails with "File too
// large" and the list survives, and catches SIGTERM, SIGINT and SIGHUP to remove a save's temporary
// file before it ends by the signal as before.
TEST(Program, SignalsOfTheWindow) {
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(environment);
    p.start(QString::fromLocal8Bit(PINMARQ_PROGRAM), QStringList{});
    ASSERT_TRUE(p.waitForStarted(30000));
    // Reads one signal mask of the running program from /proc. It is hexadecimal, and 0 comes back
    // when the file or field is missing, which the loop below takes as not ready yet.
    auto mask = [&p](const char* field) {
        QFile status(QStringLiteral("/proc/%1/status").arg(p.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return quint64(0);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(qstrlen(field)).trimmed().toULongLong(nullptr, 16);
        return quint64(0);
    };
    // Signal n is bit n-1: on Linux SIGHUP 1, SIGINT 2 and SIGTERM 15 together make 0x4003.
    auto bit = [](int signal) { return quint64(1) << (signal - 1); };
    const quint64 caught = bit(SIGTERM) | bit(SIGINT) | bit(SIGHUP);
    QElapsedTimer clock;
    clock.start();
    // waitForStarted tells only that the process exists, so the handlers may come later and are
    // polled for.
    while ((mask("SigCgt:") & caught) != caught && clock.elapsed() < 30000)
        QTest::qWait(20);
    EXPECT_EQ(mask("SigCgt:") & caught, caught);
    // Needs no polling: the program ignores SIGXFSZ before it installs the handlers seen above.
    EXPECT_TRUE(mask("SigIgn:") & bit(SIGXFSZ));
    QTest::qWait(500); // past start-up, into the event loop
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(30000));
    // QProcess reports death by a signal as CrashExit; a handler that ended with a plain exit
    // would give NormalExit.
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit); // ended by the signal, as before
}

int main(int argc, char** argv) {
    // Before QApplication, so that test discovery works without a display too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
