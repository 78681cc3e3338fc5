/*
 * Downloads the feed as one coroutine that waits on a single shared Watch. fetchAppcast checks the
 * address, sends the request, and lets connectWatch tie the reply's signals and a timer to the
 * Watch; the first of them to settle it resumes the coroutine. It then turns the kept Ending into
 * an error, or checks the reply's own error, status and size before returning the body. The Ending
 * has to be read first, since an aborted reply also reports an error of its own.
 */
#include "platform/appcast/appcast_fetch.h"

#include "core/utils/clock.h"
#include "platform/appcast/appcast.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <string>
#include <utility>

namespace dravik {

namespace {

enum class Ending { finished, tooLarge, timedOut, insecureRedirect, destroyed };

// One reply watched to its end: its size and redirects are checked as they come, and the
// time limit aborts it. Shared with the reply's connections, which may fire after the
// awaiting frame has moved on.
struct Watch {
    QPointer<QNetworkReply> reply;
    qint64 maxBytes = 0;
    Ending ending = Ending::finished;
    bool settled = false;
    std::coroutine_handle<> waiter;
    std::unique_ptr<TimerHandle> timer;

    void stop(Ending why)
    {
        if (settled)
            return;
        ending = why;
        // abort() emits finished, which settles with the reason kept here.
        if (reply && !reply->isFinished())
            reply->abort();
        // Covers a reply that is gone or already finished, where no abort() runs; after an abort
        // the watch is already settled and this returns at once.
        settle();
    }
    void settle()
    {
        if (settled)
            return;
        settled = true;
        if (timer)
            timer->cancel();
        // The handle is cleared before resuming, because the frame runs on inside this call and
        // may end there.
        if (waiter)
            std::exchange(waiter, nullptr).resume();
    }
};

struct WatchAwaiter {
    std::shared_ptr<Watch> watch;
    // If the watch settled before the wait began, no signal would come to resume the frame, so it
    // must not suspend.
    bool await_ready() const noexcept { return watch->settled; }
    void await_suspend(std::coroutine_handle<> h) { watch->waiter = h; }
    void await_resume() const noexcept { }
};

void connectWatch(const std::shared_ptr<Watch>& w, QNetworkReply* reply, Clock& clock,
    std::chrono::milliseconds timeout)
{
    const auto checkSize = [w](qint64 size) {
        if (size > w->maxBytes)
            w->stop(Ending::tooLarge);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [w, checkSize] {
        if (!w->reply)
            return;
        bool ok = false;
        const qint64 declared
            = w->reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        // A declared length over the limit stops the download before the whole body has arrived;
        // without one, the progress count guards the size.
        if (ok)
            checkSize(declared);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
        [checkSize](qint64 received, qint64) { checkSize(received); });
    // Qt holds the redirect until redirectAllowed is emitted. The target may be relative, so it is
    // resolved first: "/feed.xml" on an https address stays https and passes.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [w](const QUrl& to) {
        if (!w->reply)
            return;
        if (appcast::isAllowedFeedUrl(w->reply->url().resolved(to)))
            emit w->reply->redirectAllowed();
        else
            w->stop(Ending::insecureRedirect);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [w] { w->settle(); });
    QObject::connect(reply, &QObject::destroyed, reply, [w] {
        if (!w->settled)
            w->ending = Ending::destroyed;
        w->settle();
    });
    // Weak: the watch owns the timer.
    const std::weak_ptr<Watch> weak = w;
    w->timer = clock.singleShot(timeout, [weak] {
        if (auto watch = weak.lock())
            watch->stop(Ending::timedOut);
    });
}

} // namespace

QCoro::Task<QByteArray> fetchAppcast(
    QNetworkAccessManager& http, QUrl url, Clock& clock, AppcastLimits limits)
{
    if (!appcast::isAllowedFeedUrl(url))
        throw AppcastFetchError("the update feed must be an https:// address");
    QNetworkRequest request(url);
    // Each redirect is checked against the same rule as the feed's own address.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setRawHeader("Accept", "application/rss+xml, application/xml, text/xml");

    auto watch = std::make_shared<Watch>();
    watch->maxBytes = limits.maxBytes;
    QNetworkReply* reply = http.get(request);
    watch->reply = reply;
    connectWatch(watch, reply, clock, limits.timeout);
    WatchAwaiter wait{watch};
    co_await wait;

    // The reply is ours to delete, later: it may still be inside its own signal.
    if (watch->reply)
        watch->reply->deleteLater();
    switch (watch->ending) {
    case Ending::tooLarge:
        throw AppcastFetchError("the update feed is too large");
    case Ending::timedOut:
        throw AppcastFetchError("the update feed did not arrive in time");
    case Ending::insecureRedirect:
        throw AppcastFetchError("the update feed redirects to an address that is not https://");
    case Ending::destroyed:
        throw AppcastFetchError("the update check was cancelled");
    case Ending::finished:
        break;
    }
    // The raw pointer is still good here: a destroyed reply has thrown above, and deleteLater
    // waits for the event loop.
    if (reply->error() != QNetworkReply::NoError)
        throw AppcastFetchError(
            "the update feed could not be read: " + reply->errorString().toStdString());
    // A missing status reads as 0 and fails the test below.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200)
        throw AppcastFetchError("the update feed answered " + std::to_string(status));
    // One byte over the limit is asked for, so that an oversized body shows: with 1048576 allowed,
    // 1048577 bytes read means too large.
    QByteArray body = reply->read(limits.maxBytes + 1);
    if (body.size() > limits.maxBytes)
        throw AppcastFetchError("the update feed is too large");
    co_return body;
}

} // namespace dravik
