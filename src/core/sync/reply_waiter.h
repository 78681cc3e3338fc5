#pragma once

#include "core/utils/clock.h"

#include <QNetworkReply>
#include <QPointer>

#include <chrono>
#include <coroutine>
#include <memory>

namespace dravik {

// Awaits the end of a reply, for at most `limit` on the installed clock. The result tells
// how the wait ended; on a time-out the reply is left running and deletes itself when done.
class ReplyWaiter {
public:
    enum class Outcome { finished, timedOut, destroyed };

    ReplyWaiter(QNetworkReply* reply, std::chrono::milliseconds limit);
    ~ReplyWaiter();
    // Moved only before it is awaited.
    ReplyWaiter(ReplyWaiter&&) noexcept = default;

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h);
    Outcome await_resume() const noexcept { return outcome_; }

private:
    void settle(Outcome outcome);

    QPointer<QNetworkReply> reply_;
    std::chrono::milliseconds limit_;
    std::coroutine_handle<> handle_;
    std::unique_ptr<TimerHandle> timer_;
    QMetaObject::Connection finished_;
    QMetaObject::Connection destroyed_;
    Outcome outcome_ = Outcome::finished;
    bool settled_ = false;
};

} // namespace dravik
