/*
 * Pins down how days become text keys and back, and how month bounds, today and yesterday follow
 * from them. Days are local days, so tests that depend on the zone set one through a guard before
 * they build or read a local time. Several cases sit on clock changes, where a day has 23 or 25
 * hours or lacks its midnight.
 */
#include "core/utils/dates.h"
#include "core/utils/fake_clock.h"
#include "tz_guard.h"

#include <gtest/gtest.h>

using namespace dravik;
using dravik::test::TimeZoneGuard;

namespace {

// A fake clock standing at a given UTC instant.
FakeClock clockAt(const QDateTime& instant)
{
    // The fake clock takes microseconds, hence the factor of 1000.
    return FakeClock(instant.toMSecsSinceEpoch() * 1000);
}

QDateTime utc(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

} // namespace

TEST(Dates, KeyIsZeroPadded)
{
    // Four digits are the least a year gets, not the most: 5 becomes "0005", while 12345 keeps its
    // five.
    const std::pair<QDate, const char*> cases[] = {
        {QDate(2025, 1, 9), "2025-01-09"},
        {QDate(987, 1, 9), "0987-01-09"},
        {QDate(5, 12, 31), "0005-12-31"},
        {QDate(2025, 3, 5), "2025-03-05"},
        {QDate(2024, 12, 31), "2024-12-31"},
        {QDate(12345, 6, 7), "12345-06-07"},
    };
    for (const auto& [date, expected] : cases) {
        EXPECT_EQ(Dates::key(date), expected);
        EXPECT_EQ(Dates::key(Dates::localMidnight(date)), expected);
    }
}

TEST(Dates, KeyTakesTheDateTimesOwnFields)
{
    TimeZoneGuard tz("Pacific/Kiritimati"); // UTC+14: the local day is ahead of UTC
    const QDateTime local = QDateTime(QDate(2025, 3, 5), QTime(23, 59, 59), Qt::LocalTime);
    EXPECT_EQ(Dates::key(local), "2025-03-05");
}

TEST(Dates, MonthBounds)
{
    struct Case {
        QDate date;
        QDate start;
        QDate end;
    };
    // The last two cases cover the century rule: 1900 is no leap year, 2000 is one, as it divides
    // by 400.
    const Case cases[] = {
        {QDate(2024, 2, 1), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2024, 2, 29), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2025, 2, 14), QDate(2025, 2, 1), QDate(2025, 2, 28)},
        {QDate(2025, 12, 1), QDate(2025, 12, 1), QDate(2025, 12, 31)},
        {QDate(2025, 12, 31), QDate(2025, 12, 1), QDate(2025, 12, 31)},
        {QDate(2025, 4, 30), QDate(2025, 4, 1), QDate(2025, 4, 30)},
        {QDate(1900, 2, 10), QDate(1900, 2, 1), QDate(1900, 2, 28)},
        {QDate(2000, 2, 10), QDate(2000, 2, 1), QDate(2000, 2, 29)},
    };
    for (const auto& c : cases) {
        const QDateTime start = Dates::monthStart(c.date);
        const QDateTime end = Dates::monthEnd(c.date);
        EXPECT_EQ(start, Dates::localMidnight(c.start))
            << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(end, Dates::localMidnight(c.end)) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(start.timeSpec(), Qt::LocalTime);
        // The month's end is the start of its last day, not its last instant. Something at noon on
        // the 31st lies after it, so compare day keys, not instants, when the last day must count.
        EXPECT_EQ(end.time(), QTime(0, 0));
    }
}

TEST(Dates, MonthStartOfLateEveningIsLocalMidnightOfDayOne)
{
    const QDateTime late(QDate(2025, 3, 31), QTime(23, 59), Qt::LocalTime);
    EXPECT_EQ(Dates::monthStart(late), QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(Dates::key(Dates::monthStart(late)), "2025-03-01");
    EXPECT_EQ(Dates::key(Dates::monthEnd(late)), "2025-03-31");
    // An expense on the last day lies inside the inclusive text range of the month.
    EXPECT_TRUE(QString("2025-03-31") >= Dates::key(Dates::monthStart(late)));
    // Comparing keys as text works because zero padding makes text order equal date order for
    // four-digit years.
    EXPECT_TRUE(QString("2025-03-31") <= Dates::key(Dates::monthEnd(late)));
    EXPECT_EQ(Dates::monthEnd(late).date().day(), 31);
}

TEST(Dates, KeyReadBackIsLocalMidnightInEveryZone)
{
    const char* zones[] = {"UTC", "Europe/Berlin", "America/Los_Angeles", "Pacific/Kiritimati",
        "Pacific/Pago_Pago", "Asia/Kolkata"};
    // 30 March and 26 October 2025 are the days on which Berlin changes its clocks. That happens
    // in the small hours, so both days still have a midnight.
    const char* keys[] = {"2025-03-05", "2025-03-30", "2025-10-26", "2024-02-29", "0987-01-09"};
    for (const char* zone : zones) {
        TimeZoneGuard tz(zone);
        for (const char* key : keys) {
            const auto parsed = Dates::parseKey(key);
            ASSERT_TRUE(parsed.has_value()) << zone << " " << key;
            EXPECT_EQ(parsed->time(), QTime(0, 0)) << zone << " " << key;
            EXPECT_EQ(parsed->timeSpec(), Qt::LocalTime);
            EXPECT_EQ(Dates::key(*parsed), key) << zone;
        }
    }
}

TEST(Dates, KeyReadBackWhereMidnightIsSkippedStaysOnItsDay)
{
    // Santiago moves its clocks from 00:00 to 01:00 on 8 September 2024.
    TimeZoneGuard tz("America/Santiago");
    const auto parsed = Dates::parseKey("2024-09-08");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(parsed->isValid());
    // With 00:00 skipped, 01:00 is the first instant of that day. Falling back to 23:00 would put
    // the key on 7 September.
    EXPECT_EQ(parsed->time(), QTime(1, 0));
    EXPECT_EQ(Dates::key(*parsed), "2024-09-08");
    // The month's first day has an ordinary midnight, so the change a week later must not shift
    // it.
    EXPECT_EQ(Dates::monthStart(QDate(2024, 9, 20)).time(), QTime(0, 0));
}

TEST(Dates, ParseKeyRejectsWhatIsNotADay)
{
    // Covers wrong widths, a wrong separator, days the calendar lacks, year 0, text before or
    // after the day, and a sign. The form must match exactly, with no trimming.
    const char* bad[] = {"", "2025-3-05", "2025-03-5", "2025/03/05", "2025-02-30", "2025-13-01",
        "0000-01-01", "25-03-05", "2025-03-05T00:00", " 2025-03-05", "2025-0a-05", "+2025-03-05"};
    for (const char* key : bad)
        EXPECT_FALSE(Dates::parseKey(key).has_value()) << key;
    EXPECT_EQ(Dates::parseDay("2024-02-29"), QDate(2024, 2, 29));
}

TEST(Dates, TodayReadsTheGivenClock)
{
    TimeZoneGuard tz("Europe/Berlin");
    // 23:30 UTC on 5 March is 00:30 on 6 March in Berlin.
    const FakeClock at = clockAt(utc(2025, 3, 5, 23, 30));
    EXPECT_EQ(Dates::today(at), "2025-03-06");
}

// The step back is 24 hours of elapsed time, not one calendar day. At 00:30 on 31 March in Berlin
// it leads to 23:30 on the 29th, as the 30th had only 23 hours. At 23:30 on 26 October it leads to
// 00:30 of the same day, which had 25. Code that needs the previous calendar day cannot rely on
// this key.
TEST(Dates, YesterdayIsTwentyFourHoursBack)
{
    TimeZoneGuard tz("Europe/Berlin");
    struct Case {
        QDateTime nowUtc;
        const char* today;
        const char* yesterday;
    };
    const Case cases[] = {
        // An ordinary day.
        {utc(2025, 3, 5, 12, 0), "2025-03-05", "2025-03-04"},
        // 00:30 the night after the spring change (the day had 23 hours): two days ago.
        {utc(2025, 3, 30, 22, 30), "2025-03-31", "2025-03-29"},
        // 23:30 on the autumn change day (the day had 25 hours): today.
        {utc(2025, 10, 26, 22, 30), "2025-10-26", "2025-10-26"},
    };
    for (const auto& c : cases) {
        const FakeClock at = clockAt(c.nowUtc);
        EXPECT_EQ(Dates::today(at), c.today);
        EXPECT_EQ(Dates::yesterdayKey(at), c.yesterday) << c.today;
    }
}
