/*
 * Keeps one GET open to the server's event address and turns its data lines into queued change
 * signals. Each attempt runs from _open through an address check to _connect; the reply's signals
 * then drive the header, read and finish handlers. Failures funnel into _scheduleRetry, which
 * closes the connection and sets a timer that calls _open again. A null reply_ tells a handler
 * that the connection was closed under it, possibly by another handler it has just called.
 */
#include "core/sync/event_stream.h"

#include "core/sync/api_client.h"
#include "core/sync/server_address.h"
#include "core/sync/sync_errors.h"

#include <QHostAddress>
#include <QHostInfo>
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
        // Handlers nest: onFinished calls onHeaders and onReadyRead, which raises the depth to 2,
        // so a plain flag would be cleared too early.
        ++depth;
    }
    ~HandlerScope() { --depth; }
};

} // namespace

SyncEventStream::SyncEventStream(
    QString server, QString token, Clock& clock, NetworkFactory network, QObject* parent)
    : QObject(parent)
    , server_(std::move(server))
    , token_(std::move(token))
    , clock_(clock)
    , network_(std::move(network))
{
}

SyncEventStream::~SyncEventStream()
{
    stop();
}

std::chrono::milliseconds SyncEventStream::backoff(int attempt)
{
    const int n = std::min(attempt, 5);
    // Attempts 1 to 4 give 2, 4, 8 and 16 seconds; from 5 on the shift gives 32, cut to 30.
    // Capping the exponent first keeps the shift from overflowing.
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
    // Makes a host lookup still in flight stale, so its answer is ignored even if start() is
    // called again before it arrives.
    ++lookups_;
    retry_.reset();
    closeConnection();
}

void SyncEventStream::_open()
{
    if (stopped_)
        return;
    QUrl url;
    try {
        url = endpointUrl(server_, QStringLiteral("/v1/events"));
        if (!isBearerToken(token_))
            throw ResponseFormatError("the sign-in token is not a bearer token");
    } catch (const std::exception&) {
        // An exception from the address or token check becomes a retry instead of escaping from
        // start() or the timer callback.
        _scheduleRetry();
        return;
    }
    if (isSecureEndpoint(url)) {
        _connect(url);
        return;
    }
    if (url.scheme().toLower() != u"http") {
        _scheduleRetry();
        return;
    }
    // Plain HTTP only to a name that stays on this machine; asked anew for every attempt.
    const int attempt = ++lookups_;
    QHostInfo::lookupHost(url.host(), this, [this, url, attempt](const QHostInfo& info) {
        if (stopped_ || attempt != lookups_)
            return;
        bool local = info.error() == QHostInfo::NoError && !info.addresses().isEmpty();
        for (const QHostAddress& a : info.addresses())
            local = local && a.isLoopback();
        if (local)
            _connect(url);
        else
            _scheduleRetry();
    });
}

void SyncEventStream::_connect(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + token_.toUtf8());
    request.setRawHeader("Accept", "text/event-stream");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    http_ = network_();
    listening_ = false;
    // Half a character or half a line left from the previous connection must not join the start of
    // this one.
    decoder_.resetState();
    lines_.reset();
    reply_ = http_->get(request);
    QNetworkReply* reply = reply_.data();
    // A server that sends faster than we read waits on TCP instead of filling our memory.
    reply->setReadBufferSize(kReadBufferBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, &SyncEventStream::onHeaders);
    connect(reply, &QNetworkReply::readyRead, this, &SyncEventStream::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &SyncEventStream::onFinished);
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
        // Queued on this object: gone with the stream, reported even though it is stopped.
        QMetaObject::invokeMethod(
            this, [this] { emit unauthorized(); }, Qt::QueuedConnection);
        return;
    }
    if (status.toInt() != 200) {
        _scheduleRetry();
        return;
    }
    // A 200 restarts the count, so the next break waits 2 seconds again.
    attempts_ = 0;
    listening_ = true;
}

void SyncEventStream::onReadyRead()
{
    HandlerScope scope(handlerDepth_);
    if (!reply_ || !listening_)
        return;
    // The decoder keeps a character split between two reads until its remaining bytes arrive.
    const QString text = decoder_.decode(reply_->readAll());
    if (decoder_.hasError()) {
        _scheduleRetry();
        return;
    }
    announce(lines_.feed(text));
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
    // Takes what is still buffered before the end is judged; a decoding error in it closes the
    // connection, hence the second null check.
    onReadyRead();
    if (!reply_)
        return;
    // The body ended; a last line without its end still counts.
    const int last = lines_.finish();
    // After a network error the unfinished line may be cut short, so it is not counted.
    if (reply_->error() == QNetworkReply::NoError)
        announce(last);
    _scheduleRetry();
}

void SyncEventStream::announce(int dataLines)
{
    if (dataLines == 0 || announceQueued_)
        return;
    announceQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before emitting, so lines that arrive while receivers run can queue another
            // announcement.
            announceQueued_ = false;
            if (!stopped_)
                emit changeAnnounced();
        },
        Qt::QueuedConnection);
}

void SyncEventStream::closeConnection()
{
    listening_ = false;
    if (reply_) {
        QNetworkReply* reply = reply_.data();
        // Cleared and disconnected before the abort, because abort() emits finished at once and
        // would otherwise re-enter onFinished and schedule a second retry.
        reply_ = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    if (http_) {
        // Deleting the manager also deletes its replies, one of which may be emitting the signal
        // being handled, so inside a handler the deletion waits for the event loop.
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
    // Counted before the delay is computed, so the first retry uses attempt 1.
    ++attempts_;
    // The timer handle is this object's own: it cannot fire after the stream is gone.
    retry_ = clock_.singleShot(backoff(attempts_), [this] { _open(); });
}

} // namespace dravik
