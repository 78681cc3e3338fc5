#include "core/sync/server_address.h"

#include "core/sync/api_exception.h"
#include "core/sync/sync_errors.h"

#include <QHostAddress>

namespace dravik {

QUrl endpointUrl(const QString& server, const QString& path)
{
    const QUrl url(server + path, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        throw UrlFormatError("invalid server address: " + (server + path).toStdString());
    return url;
}

bool isSecureEndpoint(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    const QString host = url.host().toLower();
    if (host == u"localhost")
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

void requireSecureEndpoint(const QUrl& url)
{
    if (!isSecureEndpoint(url))
        throw ApiException(0,
            QStringLiteral("Refusing to send sign-in data over an unencrypted connection; "
                           "the server address must start with https://"));
}

} // namespace dravik
