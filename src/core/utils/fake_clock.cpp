/*
 * Simulates time that moves only by hand. Timers wait in a map ordered by due time, and advance()
 * walks it from the front, setting the clock to each due entry and running its callback. The map
 * and the handle given to the caller share one Entry, so cancelling only clears a flag; the entry
 * itself leaves the map when advance() next finds it at the front.
 */
#include "core/utils/fake_clock.h"

namespace dravik {

struct FakeClock::Entry {
    std::function<void()> callback;
    std::int64_t intervalMicros = 0; // 0 for a one-shot timer
    bool active = true;
};

class FakeTimerHandle final : public TimerHandle {
public:
    explicit FakeTimerHandle(std::shared_ptr<FakeClock::Entry> e)
        : entry_(std::move(e))
    {
    }
    // Dropping the handle cancels the timer, so the caller must keep it for as long as the
    // callback should fire.
    ~FakeTimerHandle() override { cancel(); }
    void cancel() override { entry_->active = false; }
    bool isActive() const override { return entry_->active; }

private:
    std::shared_ptr<FakeClock::Entry> entry_;
};

FakeClock::FakeClock(std::int64_t startMicros)
    : nowMicros_(startMicros)
{
}
FakeClock::~FakeClock() = default;

std::unique_ptr<TimerHandle> FakeClock::singleShot(
    std::chrono::milliseconds delay, std::function<void()> callback)
{
    auto e = std::make_shared<Entry>();
    e->callback = std::move(callback);
    timers_.emplace(std::make_pair(nowMicros_ + delay.count() * 1000, nextSeq_++), e);
    return std::make_unique<FakeTimerHandle>(e);
}

std::unique_ptr<TimerHandle> FakeClock::periodic(
    std::chrono::milliseconds interval, std::function<void()> callback)
{
    auto e = std::make_shared<Entry>();
    e->callback = std::move(callback);
    // At least 1 µs, because 0 marks a one-shot timer and advance() would not rearm it.
    e->intervalMicros = std::max<std::int64_t>(1, interval.count() * 1000);
    timers_.emplace(std::make_pair(nowMicros_ + e->intervalMicros, nextSeq_++), e);
    return std::make_unique<FakeTimerHandle>(e);
}

void FakeClock::setNow(const QDateTime& t)
{
    nowMicros_ = t.toMSecsSinceEpoch() * 1000;
}

void FakeClock::setNowMs(std::int64_t ms)
{
    nowMicros_ = ms * 1000;
}

void FakeClock::advance(std::chrono::milliseconds by)
{
    const std::int64_t target = nowMicros_ + by.count() * 1000;
    for (;;) {
        // Drop cancelled timers, then fire the earliest one that is due.
        auto it = timers_.begin();
        while (it != timers_.end() && !it->second->active)
            it = timers_.erase(it);
        if (it == timers_.end() || it->first.first > target)
            break;
        auto entry = it->second;
        // After setNow() has jumped past a due time, the late timer fires at the current time; the
        // clock does not step back.
        nowMicros_ = std::max(nowMicros_, it->first.first);
        timers_.erase(it);
        if (entry->intervalMicros > 0)
            timers_.emplace(std::make_pair(nowMicros_ + entry->intervalMicros, nextSeq_++), entry);
        else
            entry->active = false;
        auto cb = entry->callback;
        cb();
    }
    nowMicros_ = target;
}

int FakeClock::pendingTimers() const
{
    int n = 0;
    for (const auto& [key, e] : timers_)
        n += e->active ? 1 : 0;
    return n;
}

std::int64_t FakeClock::msUntilNextTimer() const
{
    // The first active entry is the next one due. Rounding up turns 1500 µs into 2 ms, enough for
    // advance() to reach it.
    for (const auto& [key, e] : timers_)
        if (e->active)
            return (key.first - nowMicros_ + 999) / 1000;
    return -1;
}

} // namespace dravik
