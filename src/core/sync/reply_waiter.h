#pragma once

#include "core/utils/clock.h"

#include <QNetworkReply>
#include <QPointer>

#include <chrono>
#include <coroutine>
#include <memory>

namespace dravik {

// Awaits the end of a reply, for at most `limit` on `clock` (which outlives the wait). The result
// tells how the wait ended; on a time-out the reply is left running and deletes itself when done.
// Await it as a named variable (GCC destroys temporaries of a co_await twice).
class ReplyWaiter {
public:
    enum class Outcome { finished, timedOut, destroyed };

    ReplyWaiter(QNetworkReply* reply, std::chrono::milliseconds limit, Clock& clock);

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h);
    Outcome await_resume() const noexcept;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace dravik
