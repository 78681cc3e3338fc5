#pragma once

#include <QDateTime>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace dravik {

// A running timer; destroying the handle cancels it.
class TimerHandle {
public:
    virtual ~TimerHandle() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// The one source of time. Everything that reads the time or waits is handed the clock of
// its run, so tests can move time (to 23:59:59.5, across a daylight-saving change).
class Clock {
public:
    virtual ~Clock() = default;

    // Wall-clock time in microseconds since the Unix epoch.
    virtual std::int64_t nowMicros() const = 0;

    // Calls `callback` once, `delay` from now, on the thread's event loop.
    virtual std::unique_ptr<TimerHandle> singleShot(
        std::chrono::milliseconds delay, std::function<void()> callback)
        = 0;
    // Calls `callback` every `interval` until the handle is cancelled or destroyed.
    virtual std::unique_ptr<TimerHandle> periodic(
        std::chrono::milliseconds interval, std::function<void()> callback)
        = 0;

    // Milliseconds since the epoch, rounded toward negative infinity.
    std::int64_t nowMs() const;
    // The current local date-time.
    QDateTime now() const;
};

// The real clock, with QTimer-based timers.
class SystemClock final : public Clock {
public:
    std::int64_t nowMicros() const override;
    std::unique_ptr<TimerHandle> singleShot(
        std::chrono::milliseconds delay, std::function<void()> callback) override;
    std::unique_ptr<TimerHandle> periodic(
        std::chrono::milliseconds interval, std::function<void()> callback) override;
};

// Resumes after `delay` on `clock`, which must outlive the wait.
QCoro::Task<> sleepFor(Clock& clock, std::chrono::milliseconds delay);

} // namespace dravik
