#include "versioncheck.h"

#include "error.h"
#include "owntext.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressDialog>
#include <QTimer>
#include <memory>

QUrl VersionFileUrl() {
    const QString configured = qEnvironmentVariable("PINMARQ_VERSION_URL");
    if (!configured.isEmpty())
        return QUrl(configured);
    return QUrl(QStringLiteral("https://" PINMARQ_VERSION_HOST "/software/pinmarq.ver"));
}

QString VersionCheckWaitText(const QString& language) {
    return TOwnText{u"Es wird nach einer neuen Version gesucht …", u"Checking for a new version…",
                    u"Recherche d'une nouvelle version…"}
        .In(language);
}

std::optional<QString> FetchVersionFile(const TVersionRequest& request, QWidget* window,
                                        const QString& waitText) {
    auto fail = [&](const QString& reason) {
        throw PinmarqError(QStringLiteral("The version file \"%1\" could not be fetched: %2")
                               .arg(request.url.toDisplayString(), reason));
    };
    // Certificates are what makes the answer trustworthy; plain HTTP would let anyone answer.
    if (request.url.scheme().compare(u"https", Qt::CaseInsensitive) != 0)
        fail(QStringLiteral("only https addresses are fetched."));
    QNetworkAccessManager net;
    QNetworkRequest get(request.url);
    // Qt's transfer time-out only measures silence; the deadline below bounds the whole request.
    get.setTransferTimeout(request.timeoutMs);
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Qt refuses compressed content that grows more than 40 times once this much has come out;
    // anything else is cut at the same size below.
    get.setDecompressedSafetyCheckThreshold(kMaxVersionFileBytes);
    if (request.ssl)
        get.setSslConfiguration(*request.ssl);
    QNetworkReply* reply = net.get(get);
    // Qt stops reading from the connection while this much waits unread, so a large answer is
    // never held in memory; decompressed content counts as it arrives.
    reply->setReadBufferSize(kMaxVersionFileBytes + 1);

    QByteArray body;
    QString failure;
    bool cancelled = false;
    auto stop = [&](const QString& reason) {
        if (failure.isEmpty())
            failure = reason;
        reply->abort();
    };
    const QString tooLong = QStringLiteral("the answer is longer than %1 bytes, which no version file is.")
                                .arg(kMaxVersionFileBytes);
    auto readSome = [&] {
        // Called from the event loop, which must not see an exception.
        try {
            body += reply->read(kMaxVersionFileBytes + 1 - body.size());
            if (body.size() > kMaxVersionFileBytes)
                stop(tooLong);
        } catch (const std::exception& e) {
            stop(QString::fromLocal8Bit(e.what()));
        }
    };
    const QString late =
        QStringLiteral("the server did not answer within %1 seconds.").arg(request.timeoutMs / 1000.0);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, readSome);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { stop(late); });
    deadline.start(request.timeoutMs);
    // The window stays responsive and can be moved; only its commands wait, behind the dialog.
    std::unique_ptr<QProgressDialog> progress;
    if (window) {
        progress = std::make_unique<QProgressDialog>(window);
        progress->setObjectName(QStringLiteral("VersionCheckProgress"));
        progress->setWindowTitle(QStringLiteral("Pinmarq"));
        progress->setLabelText(waitText);
        progress->setRange(0, 0);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(300); // a quick answer shows no dialog
        QObject::connect(progress.get(), &QProgressDialog::canceled, &loop, [&] {
            cancelled = true;
            reply->abort();
        });
    }
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();
    progress.reset();
    if (cancelled)
        return std::nullopt;
    if (failure.isEmpty() && reply->error() == QNetworkReply::NoError)
        readSome(); // whatever came with the end
    if (!failure.isEmpty())
        fail(failure);
    if (reply->error() != QNetworkReply::NoError)
        fail(reply->error() == QNetworkReply::OperationCanceledError ? late : reply->errorString());
    return QString::fromUtf8(body);
}
