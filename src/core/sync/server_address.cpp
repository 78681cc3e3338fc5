/*
 * Builds endpoint URLs and decides whether a secret may travel to them. isSecureEndpoint() answers
 * from the URL alone; requireSecureEndpoint() asks it first and consults the resolver only for
 * plain HTTP to a host that is not a literal address of this machine. Being a coroutine, it
 * delivers its refusal when the task is awaited, so the caller must await it before sending
 * anything.
 */
#include "core/sync/server_address.h"

#include "core/sync/api_exception.h"
#include "core/sync/sync_errors.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QPointer>

#include <coroutine>
#include <memory>

namespace dravik {

namespace {

ApiException insecure()
{
    return ApiException(0,
        QStringLiteral("Refusing to send sign-in data over an unencrypted connection; "
                       "the server address must start with https://"));
}

// One lookup through the system resolver, awaited. The context object goes with the
// awaiter, so a coroutine destroyed while it waits is never resumed.
class HostLookup {
public:
    explicit HostLookup(QString host)
        : host_(std::move(host))
    {
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h)
    {
        context_ = std::make_shared<QObject>();
        // The result is stored before resuming, because h.resume() runs await_resume(), which
        // reads it.
        QHostInfo::lookupHost(host_, context_.get(), [this, h](const QHostInfo& info) {
            info_ = info;
            h.resume();
        });
    }
    QHostInfo await_resume() const { return info_; }

private:
    QString host_;
    QHostInfo info_;
    std::shared_ptr<QObject> context_;
};

} // namespace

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
    // QHostAddress parses only literal addresses and is null for a name, so "localhost" is not
    // accepted here and is left to the resolver.
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

QCoro::Task<bool> resolvesOnlyToLoopback(QString host)
{
    // A literal address is not looked up: it is what it says.
    const QHostAddress literal(host);
    if (!literal.isNull())
        co_return literal.isLoopback();
    HostLookup lookup(host);
    const QHostInfo info = co_await lookup;
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
        co_return false;
    // One address outside loopback is enough to refuse, since a connection might use any of them.
    for (const QHostAddress& a : info.addresses())
        if (!a.isLoopback())
            co_return false;
    co_return true;
}

QCoro::Task<> requireSecureEndpoint(QUrl url)
{
    if (isSecureEndpoint(url))
        co_return;
    // Schemes other than http are refused without a lookup, as a loopback host would not make them
    // acceptable.
    if (url.scheme().toLower() != u"http")
        throw insecure();
    const bool local = co_await resolvesOnlyToLoopback(url.host());
    if (!local)
        throw insecure();
}

} // namespace dravik
