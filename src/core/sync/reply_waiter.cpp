#include "core/sync/reply_waiter.h"

#include <QNetworkRequest>

namespace dravik {

struct ReplyWaiter::State {
    QPointer<QNetworkReply> reply;
    std::chrono::milliseconds limit;
    Clock* clock = nullptr;
    qint64 maxBytes = 0;
    std::coroutine_handle<> handle;
    std::unique_ptr<TimerHandle> timer;
    QList<QMetaObject::Connection> connections;
    Outcome outcome = Outcome::finished;
    bool settled = false;

    ~State() { disconnectAll(); }

    void disconnectAll()
    {
        for (const QMetaObject::Connection& c : connections)
            QObject::disconnect(c);
        connections.clear();
    }

    // The announced length, once the headers are in.
    void checkAnnounced()
    {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            settle(Outcome::tooLarge);
    }

    void settle(Outcome how)
    {
        if (settled)
            return;
        settled = true;
        outcome = how;
        disconnectAll();
        if (timer && how != Outcome::timedOut)
            timer->cancel();
        if (how != Outcome::finished && how != Outcome::destroyed && reply)
            reply->abort();
        handle.resume();
    }
};

ReplyWaiter::ReplyWaiter(
    QNetworkReply* reply, std::chrono::milliseconds limit, Clock& clock, qint64 maxBytes)
    : state_(std::make_shared<State>())
{
    state_->reply = reply;
    state_->limit = limit;
    state_->clock = &clock;
    state_->maxBytes = maxBytes;
}

bool ReplyWaiter::await_ready() const noexcept
{
    return !state_->reply || state_->reply->isFinished();
}

void ReplyWaiter::await_suspend(std::coroutine_handle<> h)
{
    State* s = state_.get();
    s->handle = h;
    // The waiter lives in the awaiting frame until it resumes, so a raw pointer is enough.
    // The connections end with the reply or with the state (its destructor disconnects).
    QNetworkReply* reply = s->reply.data();
    s->connections = {
        QObject::connect(
            reply, &QNetworkReply::finished, reply, [s] { s->settle(Outcome::finished); }),
        QObject::connect(reply, &QObject::destroyed, reply, [s] { s->settle(Outcome::destroyed); }),
        QObject::connect(
            reply, &QNetworkReply::metaDataChanged, reply, [s] { s->checkAnnounced(); }),
        // Every arrival, not the progress signal, which Qt holds back to one per interval.
        QObject::connect(reply, &QNetworkReply::readyRead, reply,
            [s] {
                if (s->reply && s->reply->bytesAvailable() > s->maxBytes)
                    s->settle(Outcome::tooLarge);
            }),
    };
    s->timer = s->clock->singleShot(s->limit, [s] { s->settle(Outcome::timedOut); });
}

ReplyWaiter::Outcome ReplyWaiter::await_resume() const noexcept
{
    if (!state_->settled && !state_->reply)
        return Outcome::destroyed;
    return state_->outcome;
}

} // namespace dravik
