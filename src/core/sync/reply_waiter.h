#pragma once

#include "core/utils/clock.h"

#include <QNetworkReply>
#include <QPointer>

#include <chrono>
#include <coroutine>
#include <memory>

namespace dravik {

// Awaits the end of a reply, for at most `limit` on `clock` (which outlives the wait), and
// for a body of at most `maxBytes` (announced or received). The result tells how the wait
// ended. A reply that ran out of time or grew too large is aborted at once, so that it holds
// neither a connection nor memory; the caller still deletes it.
// Await it as a named variable (GCC destroys temporaries of a co_await twice).
class ReplyWaiter {
public:
    enum class Outcome { finished, timedOut, tooLarge, destroyed };

    ReplyWaiter(
        QNetworkReply* reply, std::chrono::milliseconds limit, Clock& clock, qint64 maxBytes);

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h);
    Outcome await_resume() const noexcept;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace dravik
