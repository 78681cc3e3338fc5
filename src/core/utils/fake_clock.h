#pragma once

#include "core/utils/clock.h"

#include <map>
#include <memory>

namespace dravik {

// A clock that stands still until told to move. Timers fire, in due order, while
// `advance` moves time past them; nothing fires on its own. Used by tests and by the
// screenshot renderer's fixed clock.
class FakeClock final : public Clock {
public:
    explicit FakeClock(std::int64_t startMicros = 0);
    ~FakeClock() override;

    std::int64_t nowMicros() const override { return nowMicros_; }
    std::unique_ptr<TimerHandle> singleShot(
        std::chrono::milliseconds delay, std::function<void()> callback) override;
    std::unique_ptr<TimerHandle> periodic(
        std::chrono::milliseconds interval, std::function<void()> callback) override;

    // Sets the time without firing timers (for setting up a scene).
    void setNow(const QDateTime& t);
    void setNowMs(std::int64_t ms);
    // Moves time forward by `by`, firing every timer that comes due, each at its own time.
    void advance(std::chrono::milliseconds by);
    // Number of timers armed and not yet fired or cancelled.
    int pendingTimers() const;
    // Milliseconds until the next armed timer fires, or -1 when none is armed.
    std::int64_t msUntilNextTimer() const;

    struct Entry;

private:
    friend class FakeTimerHandle;
    std::int64_t nowMicros_;
    std::uint64_t nextSeq_ = 0;
    // Keyed by (due time in µs, arming order), so equal due times fire in arming order.
    std::map<std::pair<std::int64_t, std::uint64_t>, std::shared_ptr<Entry>> timers_;
};

} // namespace dravik
