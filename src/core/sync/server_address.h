#pragma once

#include <QString>
#include <QUrl>

namespace dravik {

// The endpoint URL: the server address followed directly by the path. UrlFormatError when
// the result is not an absolute http(s) URL with a host.
QUrl endpointUrl(const QString& server, const QString& path);

// Whether a secret (sign-in code, code check, bearer token) may be sent to this URL: HTTPS,
// or plain HTTP to a loopback address (127.0.0.0/8, ::1, localhost) for development.
bool isSecureEndpoint(const QUrl& url);

// Throws the ApiException the sign-in screen shows when `url` is not a secure endpoint.
void requireSecureEndpoint(const QUrl& url);

} // namespace dravik
