#include "versioncheck.h"

#include "error.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QWidget>

QUrl VersionFileUrl() {
    const QString configured = qEnvironmentVariable("PINMARQ_VERSION_URL");
    if (!configured.isEmpty())
        return QUrl(configured);
    return QUrl(QStringLiteral("https://" PINMARQ_VERSION_HOST "/software/pinmarq.ver"));
}

QString FetchVersionFile(const TVersionRequest& request, QWidget* window) {
    QNetworkAccessManager net;
    QNetworkRequest get(request.url);
    get.setTransferTimeout(request.timeoutMs);
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (request.ssl)
        get.setSslConfiguration(*request.ssl);
    // The window waits for the answer, as a blocking request would make it, but keeps painting.
    QPointer<QWidget> blocked = window;
    const bool wasEnabled = window && window->isEnabled();
    if (window)
        window->setEnabled(false);
    QNetworkReply* reply = net.get(get);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (blocked)
        blocked->setEnabled(wasEnabled);
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        QString reason = reply->errorString();
        if (reply->error() == QNetworkReply::OperationCanceledError)
            reason = QStringLiteral("the server did not answer within %1 seconds").arg(request.timeoutMs / 1000.0);
        throw PinmarqError(QStringLiteral("The version file \"%1\" could not be fetched: %2")
                               .arg(request.url.toDisplayString(), reason));
    }
    return QString::fromUtf8(reply->readAll());
}
