/*
 * Checks the hand-driven clock: timers fire only while advance moves time, and a coroutine can
 * sleep on it. It counts microseconds inside and reports milliseconds.
 */
#include "core/utils/fake_clock.h"
#include "support/async.h"

#include <gtest/gtest.h>

#include <vector>

using namespace dravik;
using namespace std::chrono_literals;

TEST(FakeClock, FiresDueTimersInOrderAtTheirOwnTime)
{
    FakeClock c(1'000'000);
    std::vector<std::pair<int, std::int64_t>> fired;
    // The handles must stay in variables, since destroying one cancels its timer.
    auto a = c.singleShot(300ms, [&] { fired.push_back({1, c.nowMs()}); });
    auto b = c.singleShot(100ms, [&] { fired.push_back({2, c.nowMs()}); });
    auto p = c.periodic(200ms, [&] { fired.push_back({3, c.nowMs()}); });
    // Runs from 1000 to 1450 ms. The periodic timer fires at 1200 and 1400; its next turn, 1600,
    // is out of reach.
    c.advance(450ms);
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired[0], (std::pair<int, std::int64_t>{2, 1100}));
    EXPECT_EQ(fired[1], (std::pair<int, std::int64_t>{3, 1200}));
    EXPECT_EQ(fired[2], (std::pair<int, std::int64_t>{1, 1300}));
    EXPECT_EQ(fired[3], (std::pair<int, std::int64_t>{3, 1400}));
    EXPECT_EQ(c.nowMs(), 1450);
}

TEST(FakeClock, DestroyedHandleCancels)
{
    FakeClock c;
    int n = 0;
    {
        auto h = c.singleShot(10ms, [&] { ++n; });
    }
    c.advance(20ms);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(c.pendingTimers(), 0);
}

TEST(Clock, NowMsFloorsNegativeMicros)
{
    // -1500 microseconds are -1.5 ms. Plain integer division would cut that to -1; rounding down
    // gives -2.
    FakeClock c(-1500);
    EXPECT_EQ(c.nowMs(), -2);
}

TEST(Clock, SleepForResumesOnTheGivenClock)
{
    FakeClock c;
    bool done = false;
    // The lambda must outlive its coroutine: its captures live in the lambda object.
    auto body = [&]() -> QCoro::Task<> {
        co_await sleepFor(c, 5s);
        done = true;
    };
    auto t = body();
    c.advance(4s);
    EXPECT_FALSE(done);
    // Reaches exactly 5 s, so a timer due at the very end of an advance still fires.
    c.advance(1s);
    EXPECT_TRUE(done);
}
