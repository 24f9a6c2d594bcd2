#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <optional>

class QWidget;

// Where the version file is: PINMARQ_VERSION_URL when set (for administrators and tests), else
// /software/pinmarq.ver on the configured host, over HTTPS.
QUrl VersionFileUrl();

// A version file is a few bytes; an answer longer than this, before or after decompression, is
// not one and is not read on.
constexpr qint64 kMaxVersionFileBytes = 64 * 1024;

struct TVersionRequest {
    QUrl url = VersionFileUrl();
    // The deadline of the whole request, however slowly the answer keeps arriving.
    int timeoutMs = 10000;
    // Certificates to trust instead of the system's; only tests set it.
    std::optional<QSslConfiguration> ssl;
};

// Fetches the version file with one GET and returns its body. Only https addresses are fetched;
// certificates are always checked, and redirects are followed only to HTTPS. With a `window`, a
// progress dialog over it shows `waitText` and a Cancel button meanwhile; the function returns
// nothing when the user pressed Cancel. Raises a PinmarqError with the address and the reason when
// the address is not https, the request fails, does not end within the deadline, the answer is
// longer than kMaxVersionFileBytes or the server answers with an error status.
std::optional<QString> FetchVersionFile(const TVersionRequest& request, QWidget* window = nullptr,
                                        const QString& waitText = QString());

// The progress dialog's text in the window's language ("de", "en", "fr"; English otherwise).
QString VersionCheckWaitText(const QString& language);
