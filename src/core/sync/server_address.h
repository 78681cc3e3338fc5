#pragma once

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

namespace dravik {

// The endpoint URL: the server address followed directly by the path. UrlFormatError when
// the result is not an absolute http(s) URL with a host.
QUrl endpointUrl(const QString& server, const QString& path);

// Whether a secret (sign-in code, code check, bearer token) may be sent to this URL without
// asking the resolver: HTTPS, or plain HTTP to a literal loopback address (127.0.0.0/8, ::1).
bool isSecureEndpoint(const QUrl& url);

// Whether plain HTTP to this host name stays on this machine: the system resolves it, and
// only to loopback addresses ("localhost" on an ordinary system). A name that does not
// resolve, or resolves to any other address, is not trusted.
QCoro::Task<bool> resolvesOnlyToLoopback(QString host);

// Throws the ApiException the sign-in screen shows when `url` is not a secure endpoint:
// neither HTTPS, nor a literal loopback address, nor a name resolving only to loopback.
QCoro::Task<> requireSecureEndpoint(QUrl url);

} // namespace dravik
