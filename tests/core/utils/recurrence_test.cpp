/*
 * Checks which days a recurring payment falls on within a range, and the ids given to those
 * payments. Fixed cases cover month ends, leap days, end days, the step cap and clock changes; a
 * randomised test then compares recurrenceDays with a plain loop that takes each step in turn.
 * Monthly and yearly steps are calendar steps counted from the first payment, while weekly ones
 * are elapsed time. Range bounds are local instants, so a zone guard has to be set before they are
 * built.
 */
#include "core/utils/dates.h"
#include "core/utils/recurrence.h"
#include "tz_guard.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>
#include <random>

using namespace dravik;
using dravik::test::TimeZoneGuard;

namespace {

// Leaving out until means the rule has no end day. An empty string is something else: an end day
// that cannot be read, for which recurrenceDays returns no days.
RecurrenceRule rule(
    const QString& firstDay, const QString& recurrence, std::optional<QString> until = std::nullopt)
{
    return {firstDay, recurrence, std::move(until)};
}

// Uses the zone in force at the call, so under a TimeZoneGuard it must be called after the guard
// is set.
QDateTime midnight(int y, int m, int d)
{
    return Dates::localMidnight(QDate(y, m, d));
}

// The projection as a person would do it by hand: every step from the first payment, one
// after the other. recurrenceDays skips the steps before the range; both must agree.
QStringList stepByStep(const RecurrenceRule& r, const QDateTime& start, const QDateTime& end)
{
    QStringList out;
    const auto firstDay = Dates::parseDay(r.firstDay);
    // These two cases give an empty list in recurrenceDays as well, so the comparison also holds
    // for them.
    if (r.recurrence == "none" || !firstDay)
        return out;
    QDateTime limit = end;
    // The end day itself still counts, as its midnight passes the <= below. parseKey is
    // dereferenced unchecked, so until must be a readable key here; the randomised test builds it
    // with Dates::key.
    if (r.until)
        limit = std::min(*Dates::parseKey(*r.until), end);
    const QDateTime first = Dates::localMidnight(*firstDay);
    QDateTime a = first;
    // n counts steps from the first payment, including those before start, so the cap limits the
    // age of a rule and not the length of the result.
    for (int n = 0; a <= limit && n < maxRecurrenceSteps; ++n) {
        if (a >= start)
            out.push_back(Dates::key(a));
        // A week is 604'800 elapsed seconds, so its local hour may move at a clock change. The
        // other branches count months from firstDay, not from the last payment, so a clamped day
        // does not stick. From 31 January 2024 the second payment is 29 February; the next step is
        // 1 + 1 = 2 months from January and gives 31 March again. Text other than "weekly" and
        // "yearly" takes the monthly branch.
        if (r.recurrence == "weekly")
            a = a.addSecs(604'800);
        else if (r.recurrence == "yearly")
            a = detail::addMonthClamped(
                *firstDay, 12 * (a.date().year() - firstDay->year() + 1), firstDay->day());
        else
            a = detail::addMonthClamped(*firstDay,
                12 * (a.date().year() - firstDay->year()) + a.date().month() - firstDay->month()
                    + 1,
                firstDay->day());
    }
    return out;
}

} // namespace

TEST(AddMonthClamped, ClampsToTheTargetMonthsLength)
{
    struct Case {
        QDate base;
        int months;
        int day;
        QDate expected;
    };
    // The cases cross one or two year ends as well as short months: November 2024 plus 3 is
    // February 2025, December 2024 plus 14 is February 2026. December plus 1 checks that month 12
    // rolls over into January.
    const Case cases[] = {
        {QDate(2024, 1, 31), 1, 31, QDate(2024, 2, 29)},
        {QDate(2025, 1, 31), 1, 31, QDate(2025, 2, 28)},
        {QDate(2024, 1, 31), 2, 31, QDate(2024, 3, 31)},
        {QDate(2024, 1, 31), 3, 31, QDate(2024, 4, 30)},
        {QDate(2024, 11, 15), 3, 15, QDate(2025, 2, 15)},
        {QDate(2024, 2, 29), 12, 29, QDate(2025, 2, 28)},
        {QDate(2024, 2, 29), 48, 29, QDate(2028, 2, 29)},
        {QDate(2024, 12, 31), 14, 31, QDate(2026, 2, 28)},
        {QDate(2024, 12, 10), 1, 10, QDate(2025, 1, 10)},
        // The day argument wins over the base's own day.
        {QDate(2024, 2, 29), 1, 31, QDate(2024, 3, 31)},
    };
    for (const auto& c : cases) {
        const QDateTime result = detail::addMonthClamped(c.base, c.months, c.day);
        EXPECT_EQ(result, midnight(c.expected.year(), c.expected.month(), c.expected.day()))
            << c.base.toString(Qt::ISODate).toStdString() << " +" << c.months;
        EXPECT_EQ(result.timeSpec(), Qt::LocalTime);
    }
}

TEST(RecurrenceDays, MonthlyFromThe31stNeverDrifts)
{
    // After each 30-day month the day returns to 31, which would fail if a step started from the
    // clamped day before it.
    EXPECT_EQ(
        recurrenceDays(rule("2024-01-31", "monthly"), midnight(2024, 1, 1), midnight(2024, 12, 31)),
        QStringList({"2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30", "2024-05-31",
            "2024-06-30", "2024-07-31", "2024-08-31", "2024-09-30", "2024-10-31", "2024-11-30",
            "2024-12-31"}));
}

TEST(RecurrenceDays, YearlyFromTheLeapDay)
{
    // The range opens on 1 March 2024, so the first payment is left out but still anchors the
    // rest: three years clamp to the 28th and 2028 has the 29th again.
    EXPECT_EQ(
        recurrenceDays(rule("2024-02-29", "yearly"), midnight(2024, 3, 1), midnight(2028, 12, 31)),
        QStringList({"2025-02-28", "2026-02-28", "2027-02-28", "2028-02-29"}));
}

TEST(RecurrenceDays, RangeAndEndDay)
{
    struct Case {
        const char* name;
        RecurrenceRule rule;
        QDateTime start;
        QDateTime end;
        QStringList expected;
    };
    // The end day, the range bounds and the first payment each limit the result, and the earliest
    // limit wins. In the 60-day case, 5'184'000 seconds before noon on 10 June is noon on 11
    // April, so the payment of 10 April is out, while midnight of 10 June lies before the end and
    // is in.
    const Case cases[] = {
        {"end day on a payment day is included", rule("2024-01-15", "monthly", "2024-03-15"),
            midnight(2024, 1, 1), midnight(2024, 12, 31),
            {"2024-01-15", "2024-02-15", "2024-03-15"}},
        {"end day between payments", rule("2024-01-15", "monthly", "2024-03-14"),
            midnight(2024, 1, 1), midnight(2024, 12, 31), {"2024-01-15", "2024-02-15"}},
        {"end day before the first payment", rule("2024-01-15", "monthly", "2024-01-14"),
            midnight(2024, 1, 1), midnight(2024, 12, 31), {}},
        {"end day after the range", rule("2024-01-15", "monthly", "2030-01-01"),
            midnight(2024, 2, 1), midnight(2024, 3, 31), {"2024-02-15", "2024-03-15"}},
        {"both ends of the range are inclusive", rule("2024-01-15", "monthly"),
            midnight(2024, 2, 15), midnight(2024, 4, 15),
            {"2024-02-15", "2024-03-15", "2024-04-15"}},
        {"the last 60 days of a rule started 5 months ago", rule("2024-01-10", "monthly"),
            QDateTime(QDate(2024, 6, 10), QTime(12, 0)).addSecs(-5'184'000),
            QDateTime(QDate(2024, 6, 10), QTime(12, 0)), {"2024-05-10", "2024-06-10"}},
        {"first payment after the range", rule("2025-01-01", "weekly"), midnight(2024, 1, 1),
            midnight(2024, 12, 31), {}},
        {"weekly", rule("2024-02-26", "weekly"), midnight(2024, 3, 1), midnight(2024, 3, 31),
            {"2024-03-04", "2024-03-11", "2024-03-18", "2024-03-25"}},
        {"unknown recurrence counts as monthly", rule("2024-01-20", "fortnightly"),
            midnight(2024, 1, 1), midnight(2024, 3, 31),
            {"2024-01-20", "2024-02-20", "2024-03-20"}},
        {"none is passed over", rule("2024-01-20", "none"), midnight(2024, 1, 1),
            midnight(2024, 3, 31), {}},
        {"unreadable first day", rule("20.01.2024", "monthly"), midnight(2024, 1, 1),
            midnight(2024, 3, 31), {}},
        {"unreadable end day", rule("2024-01-20", "monthly", ""), midnight(2024, 1, 1),
            midnight(2024, 3, 31), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recurrenceDays(c.rule, c.start, c.end), c.expected) << c.name;
}

TEST(RecurrenceDays, WeeklyStopsAfter3000StepsFromTheFirstPayment)
{
    // In UTC each week has 168 hours, so the expected last day can be found by adding plain days.
    TimeZoneGuard tz("UTC");
    const QDate first(2000, 1, 3);
    // The first payment is step number 0, so with 3000 steps the last one lies 2999 weeks later,
    // in 2057 and well before the range ends.
    const QDate last = first.addDays(7 * (maxRecurrenceSteps - 1));

    const QStringList all = recurrenceDays(
        rule(Dates::key(first), "weekly"), midnight(1999, 1, 1), midnight(2100, 1, 1));
    ASSERT_EQ(all.size(), maxRecurrenceSteps);
    EXPECT_EQ(all.front(), Dates::key(first));
    EXPECT_EQ(all.back(), Dates::key(last));

    // Steps before the range count too: a range starting late sees only the tail.
    const QDate start(2050, 1, 1);
    const QStringList tail = recurrenceDays(
        rule(Dates::key(first), "weekly"), midnight(2050, 1, 1), midnight(2100, 1, 1));
    // Division rounded up: the number of payments before the range. From 3 January 2000 to 1
    // January 2050 there are 18261 days, and (18261 + 6) / 7 = 2609 payments are skipped, which
    // leaves 391.
    const qint64 skipped = (first.daysTo(start) + 6) / 7;
    ASSERT_EQ(tail.size(), maxRecurrenceSteps - skipped);
    EXPECT_EQ(tail.back(), Dates::key(last));
    EXPECT_GE(tail.front(), QString("2050-01-01"));
}

TEST(RecurrenceDays, MonthlyStopsAfter3000Steps)
{
    TimeZoneGuard tz("UTC");
    const QStringList all
        = recurrenceDays(rule("1800-01-31", "monthly"), midnight(1800, 1, 1), midnight(2200, 1, 1));
    ASSERT_EQ(all.size(), maxRecurrenceSteps);
    // The first payment takes one of the 3000 steps, so the last is 2999 months after January
    // 1800: December 2049.
    EXPECT_EQ(all.back(), "2049-12-31"); // 3000 months = 250 years
}

TEST(RecurrenceDays, WeeklyStepsAreElapsedTimeAcrossDaylightSaving)
{
    TimeZoneGuard tz("Europe/Berlin");
    // Spring: the week with the change has 167 hours, so later payments fall at 01:00 of
    // the same day.
    const QStringList spring
        = recurrenceDays(rule("2025-03-24", "weekly"), midnight(2025, 3, 1), midnight(2025, 4, 8));
    EXPECT_EQ(spring, QStringList({"2025-03-24", "2025-03-31", "2025-04-07"}));

    // Autumn: the week has 169 hours, so the next payment lands at 23:00 of the day before
    // and keeps that day from then on.
    const QStringList autumn = recurrenceDays(
        rule("2025-10-20", "weekly"), midnight(2025, 10, 1), midnight(2025, 11, 30));
    EXPECT_EQ(autumn,
        QStringList(
            {"2025-10-20", "2025-10-26", "2025-11-02", "2025-11-09", "2025-11-16", "2025-11-23"}));
    // 23:00 on 30 November is after the range end (the start of 30 November).
}

TEST(RecurrenceDays, MonthlyStaysOnLocalMidnightAcrossDaylightSaving)
{
    TimeZoneGuard tz("Europe/Berlin");
    const QStringList days = recurrenceDays(
        rule("2025-02-28", "monthly"), midnight(2025, 1, 1), midnight(2025, 12, 31));
    // February to December makes 11 payments. Index 1 lies before the spring change and index 8
    // after the autumn one, so an hour of drift, as in the weekly case, would show up as 27
    // October.
    EXPECT_EQ(days.size(), 11);
    EXPECT_EQ(days[1], "2025-03-28");
    EXPECT_EQ(days[8], "2025-10-28");
}

// Old rules, late ranges, ranges before the first payment, month ends, leap days, end days
// and the step cap, in a zone with daylight saving and one without.
TEST(RecurrenceDays, SkippingTheStepsBeforeTheRangeGivesTheSameDaysAsStepping)
{
    // "quarterly" stands for unknown text and takes the monthly path.
    const char* recurrences[] = {"weekly", "monthly", "yearly", "quarterly"};
    for (const char* zone : {"Europe/Berlin", "America/Santiago", "UTC"}) {
        TimeZoneGuard tz(zone);
        // Seeded anew for each zone, so the zones see the same rules and ranges and a failure can
        // be repeated.
        std::mt19937 random(20270102);
        auto day = [&](int fromYear, int years) {
            return QDate(fromYear, 1, 1)
                .addDays(std::uniform_int_distribution<int>(0, 365 * years)(random));
        };
        for (int i = 0; i < 600; ++i) {
            // Days late in the month are the ones that clamp.
            QDate first = day(1850, 180);
            // Moves the first payment of each third case to the last day of its month.
            if (i % 3 == 0)
                first = QDate(first.year(), first.month(), first.daysInMonth());
            const QString recurrence = recurrences[i % 4];
            std::optional<QString> until;
            // Each fifth rule has an end day, from 30 days before the first payment, which leaves
            // no payments, to 40'000 days after it.
            if (i % 5 == 0)
                until = Dates::key(
                    first.addDays(std::uniform_int_distribution<int>(-30, 40'000)(random)));
            // Ranges begin between 3 years before the first payment and about 177 years after it.
            // A weekly rule runs out of steps after some 57 years, so late ranges also test the
            // cap.
            const QDate from = day(first.year() - 3, 180);
            // Ranges span up to 62 days, but up to 4000 where i is a multiple of 7. The span may
            // be 0, and then a start later in the day lies after the end; both sides must return
            // nothing.
            const QDate to
                = from.addDays(std::uniform_int_distribution<int>(0, i % 7 ? 62 : 4000)(random));
            const RecurrenceRule r{Dates::key(first), recurrence, until};
            // Start at midnight or later in the day; the end is an instant too.
            const QDateTime start = Dates::localMidnight(from).addSecs(i % 2 ? 0 : 3600 * (i % 24));
            const QDateTime end = Dates::localMidnight(to);
            ASSERT_EQ(recurrenceDays(r, start, end), stepByStep(r, start, end))
                << zone << " " << r.firstDay.toStdString() << " " << recurrence.toStdString()
                << " until " << until.value_or("-").toStdString() << " in "
                << Dates::key(start).toStdString() << ".." << Dates::key(end).toStdString();
        }
    }
}

TEST(OccurrenceId, IsTheVersion5UuidOfTheRuleAndDay)
{
    // Expected values computed independently (Python's uuid.uuid5 with NAMESPACE_URL).
    const std::tuple<QString, QString, QString> cases[] = {
        {"rule-1", "2024-01-31", "9318791c-5a6e-58df-a4bd-f1b64f683c25"},
        {"6f1c2a1e-0000-4000-8000-000000000001", "2025-03-05",
            "ead64193-a25c-5540-b56f-7630f1b17c1e"},
        {QString::fromUtf8("правило"), "2025-03-05", "4dfeaf8c-fade-5e76-b66e-d2b64564c586"},
    };
    // The ids must be reproducible from the rule and day alone. The Cyrillic rule id also fixes
    // the encoding: uuid5 in Python hashes the name as UTF-8, so another encoding would give a
    // different id.
    for (const auto& [ruleId, day, expected] : cases)
        EXPECT_EQ(occurrenceId(ruleId, day), expected);
    // The day takes part in the hash, so two payments of one rule get different ids.
    EXPECT_NE(occurrenceId("rule-1", "2024-01-31"), occurrenceId("rule-1", "2024-02-29"));
}
