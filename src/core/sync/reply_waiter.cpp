#include "core/sync/reply_waiter.h"

namespace dravik {

struct ReplyWaiter::State {
    QPointer<QNetworkReply> reply;
    std::chrono::milliseconds limit;
    Clock* clock = nullptr;
    std::coroutine_handle<> handle;
    std::unique_ptr<TimerHandle> timer;
    QMetaObject::Connection finished;
    QMetaObject::Connection destroyed;
    Outcome outcome = Outcome::finished;
    bool settled = false;

    ~State()
    {
        QObject::disconnect(finished);
        QObject::disconnect(destroyed);
    }

    void settle(Outcome how)
    {
        if (settled)
            return;
        settled = true;
        outcome = how;
        QObject::disconnect(finished);
        QObject::disconnect(destroyed);
        if (how == Outcome::timedOut && reply) {
            // Nobody reads this answer any more; let it finish or fail on its own.
            QObject::connect(
                reply.data(), &QNetworkReply::finished, reply.data(), &QObject::deleteLater);
        } else if (timer) {
            timer->cancel();
        }
        handle.resume();
    }
};

ReplyWaiter::ReplyWaiter(QNetworkReply* reply, std::chrono::milliseconds limit, Clock& clock)
    : state_(std::make_shared<State>())
{
    state_->reply = reply;
    state_->limit = limit;
    state_->clock = &clock;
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
    // Both connections end with the reply or with the state (its destructor disconnects).
    QNetworkReply* reply = s->reply.data();
    s->finished = QObject::connect(
        reply, &QNetworkReply::finished, reply, [s] { s->settle(Outcome::finished); });
    s->destroyed = QObject::connect(
        reply, &QObject::destroyed, reply, [s] { s->settle(Outcome::destroyed); });
    s->timer = s->clock->singleShot(s->limit, [s] { s->settle(Outcome::timedOut); });
}

ReplyWaiter::Outcome ReplyWaiter::await_resume() const noexcept
{
    if (!state_->settled && !state_->reply)
        return Outcome::destroyed;
    return state_->outcome;
}

} // namespace dravik
