#include "core/sync/reply_waiter.h"

namespace dravik {

ReplyWaiter::ReplyWaiter(QNetworkReply* reply, std::chrono::milliseconds limit)
    : reply_(reply)
    , limit_(limit)
{
}

ReplyWaiter::~ReplyWaiter()
{
    QObject::disconnect(finished_);
    QObject::disconnect(destroyed_);
}

bool ReplyWaiter::await_ready() const noexcept
{
    return !reply_ || reply_->isFinished();
}

void ReplyWaiter::await_suspend(std::coroutine_handle<> h)
{
    handle_ = h;
    finished_ = QObject::connect(
        reply_.data(), &QNetworkReply::finished, [this] { settle(Outcome::finished); });
    destroyed_ = QObject::connect(
        reply_.data(), &QObject::destroyed, [this] { settle(Outcome::destroyed); });
    timer_ = clock().singleShot(limit_, [this] { settle(Outcome::timedOut); });
}

void ReplyWaiter::settle(Outcome outcome)
{
    if (settled_)
        return;
    settled_ = true;
    outcome_ = outcome;
    QObject::disconnect(finished_);
    QObject::disconnect(destroyed_);
    if (outcome == Outcome::timedOut && reply_) {
        // Nobody reads this answer any more; let it finish or fail on its own.
        QObject::connect(
            reply_.data(), &QNetworkReply::finished, reply_.data(), &QObject::deleteLater);
    } else if (timer_) {
        timer_->cancel();
    }
    handle_.resume();
}

} // namespace dravik
