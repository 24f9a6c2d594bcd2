#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <optional>

class QWidget;

// Where the version file is: PINMARQ_VERSION_URL when set (for administrators and tests), else
// /software/pinmarq.ver on the configured host, over HTTPS.
QUrl VersionFileUrl();

struct TVersionRequest {
    QUrl url = VersionFileUrl();
    int timeoutMs = 10000;
    // Certificates to trust instead of the system's; only tests set it.
    std::optional<QSslConfiguration> ssl;
};

// Fetches the version file with one GET and returns its body. Certificates are always checked, and
// redirects are followed only to HTTPS. `window`, if given, takes no input meanwhile. Raises a
// PinmarqError with the address and the reason when the request fails, times out or the server
// answers with an error status.
QString FetchVersionFile(const TVersionRequest& request, QWidget* window = nullptr);
