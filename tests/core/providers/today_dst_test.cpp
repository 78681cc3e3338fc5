#include "core/utils/tz_guard.h"
#include "providers_fixture.h"

#include <gtest/gtest.h>

using namespace dravik;
using namespace dravik::test;
using namespace std::chrono_literals;

namespace {

// Shortly before a local midnight next to a daylight-saving change: the day key must
// move on one second after the new day starts (01:00 where midnight is skipped), and the
// next timer must be armed for one second after the following midnight, across a day of
// 23 or 25 hours.
struct DstCase {
    const char* name;
    const char* zone;
    QDateTime startUtc;
    QString before;
    QString after;
    std::int64_t firstDelayMs;
    std::int64_t nextDelayMs;
};

class TodayDstTest : public ProvidersTest, public ::testing::WithParamInterface<DstCase> { };

TEST_P(TodayDstTest, MovesToTheNewDayAndArmsTheNextTimer)
{
    const DstCase& c = GetParam();
    TimeZoneGuard zone(c.zone);
    clock.setNowMs(c.startUtc.toMSecsSinceEpoch());

    std::vector<QString> seen;
    auto sub = container->listen(
        todayProvider, [&](const auto&, const QString& v) { seen.push_back(v); }, true);
    EXPECT_EQ(seen, std::vector<QString>{c.before});
    EXPECT_EQ(clock.msUntilNextTimer(), c.firstDelayMs);

    clock.advance(std::chrono::milliseconds(c.firstDelayMs - 1));
    EXPECT_EQ(container->read(todayProvider), c.before);
    clock.advance(1ms);
    EXPECT_EQ(seen, (std::vector<QString>{c.before, c.after}));
    EXPECT_EQ(clock.pendingTimers(), 1);
    EXPECT_EQ(clock.msUntilNextTimer(), c.nextDelayMs);

    sub.close();
    closeSession();
}

QDateTime utc(int y, int m, int d, int h, int min, int s, int ms)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::UTC);
}

constexpr std::int64_t hourMs = 3'600'000;

INSTANTIATE_TEST_SUITE_P(Zones, TodayDstTest,
    ::testing::Values(
        // 2024-09-07 24:00 -04 is 2024-09-08 01:00 -03: the day starts at 01:00 and lasts 23 h.
        DstCase{"SantiagoSkipsMidnight", "America/Santiago", utc(2024, 9, 8, 3, 59, 59, 500),
            "2024-09-07", "2024-09-08", 1500, 23 * hourMs},
        // Armed at noon the day before: the skipped midnight must not read as "now".
        DstCase{"SantiagoNoonBeforeTheSkippedMidnight", "America/Santiago",
            utc(2024, 9, 7, 16, 0, 0, 0), "2024-09-07", "2024-09-08", 12 * hourMs + 1000,
            23 * hourMs},
        // 2024-04-06 24:00 -03 goes back to 23:00 -04: the last hour of the old day runs
        // twice, and midnight comes an hour later.
        DstCase{"SantiagoRepeatsTheLastHour", "America/Santiago", utc(2024, 4, 7, 2, 59, 59, 500),
            "2024-04-06", "2024-04-07", hourMs + 1500, 24 * hourMs},
        // 2024-03-31 is 23 hours long in Berlin, 2024-10-27 is 25.
        DstCase{"BerlinShortDay", "Europe/Berlin", utc(2024, 3, 30, 22, 59, 59, 500), "2024-03-30",
            "2024-03-31", 1500, 23 * hourMs},
        DstCase{"BerlinLongDay", "Europe/Berlin", utc(2024, 10, 26, 21, 59, 59, 500), "2024-10-26",
            "2024-10-27", 1500, 25 * hourMs}),
    [](const ::testing::TestParamInfo<DstCase>& p) { return std::string(p.param.name); });

} // namespace
