/*
 * Implements the shared time arithmetic and the QTimer-backed clock. A timer's callback runs from
 * the event loop and stops coming once its handle is cancelled or destroyed. sleepFor builds on
 * the same one-shot timers to suspend a coroutine, so whichever Clock it is given decides when the
 * wait ends.
 */
#include "core/utils/clock.h"

#include <QTimer>

#include <chrono>

namespace dravik {

namespace {

class QtTimerHandle final : public TimerHandle {
public:
    QtTimerHandle(std::chrono::milliseconds interval, bool repeat, std::function<void()> callback)
        : callback_(std::move(callback))
    {
        // Coarse timers, the QTimer default, may be off by about 5 percent.
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(!repeat);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            // Copy first: the callback may destroy this handle.
            auto cb = callback_;
            cb();
        });
        timer_.start(interval);
    }
    void cancel() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> callback_;
};

} // namespace

std::int64_t Clock::nowMs() const
{
    // Plain division would truncate toward zero and turn -1 microsecond into 0 ms; here -1 and
    // -1000 give -1, and -1001 gives -2.
    const std::int64_t us = nowMicros();
    // Floor division: times before the epoch round down too.
    return us >= 0 ? us / 1000 : -((-us + 999) / 1000);
}

QDateTime Clock::now() const
{
    return QDateTime::fromMSecsSinceEpoch(nowMs(), Qt::LocalTime);
}

std::int64_t SystemClock::nowMicros() const
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::unique_ptr<TimerHandle> SystemClock::singleShot(
    std::chrono::milliseconds delay, std::function<void()> callback)
{
    return std::make_unique<QtTimerHandle>(delay, false, std::move(callback));
}

std::unique_ptr<TimerHandle> SystemClock::periodic(
    std::chrono::milliseconds interval, std::function<void()> callback)
{
    return std::make_unique<QtTimerHandle>(interval, true, std::move(callback));
}

namespace {

// Awaitable that resumes the coroutine when the clock's one-shot timer fires.
struct SleepAwaiter {
    Clock& clock;
    std::chrono::milliseconds delay;
    std::unique_ptr<TimerHandle> handle;

    // Never ready, so even a zero delay goes through the timer.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h)
    {
        // The handle lives in the awaiter inside the suspended frame, so destroying that frame
        // cancels the timer and nothing resumes a dead coroutine. Resuming can also destroy the
        // handle during its own callback.
        handle = clock.singleShot(delay, [h] { h.resume(); });
    }
    void await_resume() noexcept { }
};

} // namespace

QCoro::Task<> sleepFor(Clock& clock, std::chrono::milliseconds delay)
{
    co_await SleepAwaiter{clock, delay, {}};
}

} // namespace dravik
