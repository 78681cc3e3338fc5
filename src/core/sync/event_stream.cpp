#include "core/sync/event_stream.h"

#include "core/sync/server_address.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace dravik {

namespace {

// Counts handler nesting, so teardown knows whether Qt is still inside our slot.
struct HandlerScope {
    int& depth;
    explicit HandlerScope(int& d)
        : depth(d)
    {
        ++depth;
    }
    ~HandlerScope() { --depth; }
};

} // namespace

SyncEventStream::SyncEventStream(QString server, QString token, std::function<void()> onChange,
    std::function<void()> onUnauthorized, NetworkFactory network)
    : server_(std::move(server))
    , token_(std::move(token))
    , onChange_(std::move(onChange))
    , onUnauthorized_(std::move(onUnauthorized))
    , network_(std::move(network))
{
}

SyncEventStream::~SyncEventStream()
{
    stop();
    *generation_ = -1;
}

std::chrono::milliseconds SyncEventStream::backoff(int attempt)
{
    const int n = std::min(attempt, 5);
    const std::int64_t seconds = std::clamp<std::int64_t>(std::int64_t(1) << n, 1, 30);
    return std::chrono::seconds(seconds);
}

void SyncEventStream::start()
{
    stopped_ = false;
    _open();
}

void SyncEventStream::stop()
{
    stopped_ = true;
    ++*generation_;
    retry_.reset();
    closeConnection();
}

void SyncEventStream::post(std::function<void()> action, bool unlessStopped)
{
    std::weak_ptr<int> generation = generation_;
    const int at = *generation_;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [action = std::move(action), generation, at, unlessStopped] {
            if (unlessStopped) {
                const auto g = generation.lock();
                if (!g || *g != at)
                    return;
            }
            action();
        },
        Qt::QueuedConnection);
}

void SyncEventStream::_open()
{
    if (stopped_)
        return;
    QUrl url;
    try {
        url = endpointUrl(server_, QStringLiteral("/v1/events"));
        requireSecureEndpoint(url);
    } catch (const std::exception&) {
        _scheduleRetry();
        return;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + token_.toUtf8());
    request.setRawHeader("Accept", "text/event-stream");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    http_ = network_();
    listening_ = false;
    decoder_.resetState();
    line_.clear();
    skipLf_ = false;
    reply_ = http_->get(request);
    QNetworkReply* reply = reply_.data();
    QObject::connect(reply, &QNetworkReply::metaDataChanged, [this] { onHeaders(); });
    QObject::connect(reply, &QNetworkReply::readyRead, [this] { onReadyRead(); });
    QObject::connect(reply, &QNetworkReply::finished, [this] { onFinished(); });
}

void SyncEventStream::onHeaders()
{
    HandlerScope scope(handlerDepth_);
    if (!reply_ || listening_)
        return;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    if (status.toInt() == 401) {
        stop();
        post(onUnauthorized_, false);
        return;
    }
    if (status.toInt() != 200) {
        _scheduleRetry();
        return;
    }
    attempts_ = 0;
    listening_ = true;
}

void SyncEventStream::onReadyRead()
{
    HandlerScope scope(handlerDepth_);
    if (!reply_ || !listening_)
        return;
    const QString text = decoder_.decode(reply_->readAll());
    if (decoder_.hasError()) {
        _scheduleRetry();
        return;
    }
    takeText(text);
}

void SyncEventStream::onFinished()
{
    HandlerScope scope(handlerDepth_);
    if (!reply_)
        return;
    if (!listening_) {
        // Finished before any usable status line: the status decides, else it is a failure.
        onHeaders();
        if (!reply_)
            return;
        if (!listening_) {
            _scheduleRetry();
            return;
        }
    }
    onReadyRead();
    if (!reply_)
        return;
    // The body ended; a last line without its end still counts.
    if (reply_->error() == QNetworkReply::NoError && !line_.isEmpty())
        endLine();
    _scheduleRetry();
}

void SyncEventStream::takeText(const QString& text)
{
    for (QChar ch : text) {
        if (skipLf_) {
            skipLf_ = false;
            if (ch == u'\n')
                continue;
        }
        if (ch == u'\n') {
            endLine();
        } else if (ch == u'\r') {
            endLine();
            skipLf_ = true;
        } else {
            line_.append(ch);
        }
    }
}

void SyncEventStream::endLine()
{
    if (line_.startsWith(QLatin1String("data:")))
        post(onChange_, true);
    line_.clear();
}

void SyncEventStream::closeConnection()
{
    listening_ = false;
    if (reply_) {
        QNetworkReply* reply = reply_.data();
        reply_ = nullptr;
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    if (http_) {
        if (handlerDepth_ > 0)
            http_.release()->deleteLater();
        else
            http_.reset();
    }
}

void SyncEventStream::_scheduleRetry()
{
    closeConnection();
    if (stopped_)
        return;
    ++attempts_;
    retry_ = clock().singleShot(backoff(attempts_), [this] { _open(); });
}

} // namespace dravik
