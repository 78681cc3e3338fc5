/*
 * Checks the nodes for the current day, the selected month's expenses and their totals, as time
 * passes and rows are written. The day node arms a timer on the fake clock; when it fires, the day
 * changes and the totals that depend on it follow. Tests therefore set the local time before the
 * first read and then advance the clock to either side of the change. Listeners are kept where a
 * test needs updates to arrive by themselves.
 */
#include "providers_fixture.h"

#include "core/utils/dates.h"

#include <gtest/gtest.h>

using namespace dravik;
using namespace dravik::test;
using namespace std::chrono_literals;

namespace {

using TodayTest = ProvidersTest;

TEST_F(TodayTest, ArmsItsTimerForOneSecondAfterMidnightAndMovesOn)
{
    setLocal(QDate(2024, 12, 31), QTime(23, 59, 59, 500));
    std::vector<QString> seen;
    // The final true delivers the current value at once, so the list already holds one day before
    // the clock moves.
    auto sub = container->listen(
        todayProvider, [&](const auto&, const QString& v) { seen.push_back(v); }, true);
    EXPECT_EQ(seen, std::vector<QString>{"2024-12-31"});
    // 500 ms remain until midnight, and the extra second makes 1500.
    EXPECT_EQ(clock.msUntilNextTimer(), 1500);

    clock.advance(1499ms);
    // The clock now reads 00:00:00.999 on 1 January, yet the old day holds until the timer fires.
    EXPECT_EQ(container->read(todayProvider), "2024-12-31");
    clock.advance(1ms);
    EXPECT_EQ(seen, (std::vector<QString>{"2024-12-31", "2025-01-01"}));
    EXPECT_EQ(clock.msUntilNextTimer(), 86'400'000) << "the next midnight, plus one second";
    // The fired timer is replaced by one new timer; they do not pile up.
    EXPECT_EQ(clock.pendingTimers(), 1);
}

TEST_F(TodayTest, TimerIsCancelledWithTheContainer)
{
    container->read(todayProvider);
    EXPECT_EQ(clock.pendingTimers(), 1);
    container->dispose();
    EXPECT_EQ(clock.pendingTimers(), 0);
}

using MonthTest = ProvidersTest;

TEST_F(MonthTest, TotalsLeaveOutTomorrowUntilOneSecondAfterMidnight)
{
    setLocal(QDate(2024, 3, 15), QTime(23, 59, 59));
    put(expense("today", "2024-03-15", 100));
    put(expense("tomorrow", "2024-03-16", 50));
    put(expense("usd", "2024-03-01", 200, "USD"));
    put(expense("eur", "2024-03-02", 7, "EUR"));
    put(expense("lower", "2024-03-03", 3, "usd"));
    // A rule is a template, so its 999 must appear in neither the list nor the totals.
    put(expense("rule", "2024-03-10", 999, "RUB", "monthly"));
    put(expense("april", "2024-04-01", 1000));

    auto sub = container->listen(monthTotalsProvider, {});
    const auto list = dataOf(monthExpensesProvider).value();
    QStringList ids;
    for (const auto& e : *list)
        ids << e.id;
    // Newest day first. Tomorrow's expense is listed although the totals still leave it out.
    EXPECT_EQ(ids, (QStringList{"tomorrow", "today", "lower", "eur", "usd"}));

    CurrencyTotals before = container->read(monthTotalsProvider);
    // Currency codes other than the exact "RUB" and "USD" count as roubles, even lower-case "usd":
    // 100 + 7 + 3 = 110. Tomorrow's 50 is not in yet.
    EXPECT_EQ(before.get(Currency::rub), 110);
    EXPECT_EQ(before.get(Currency::usd), 200);
    EXPECT_EQ(before.entries().front().first, Currency::rub);

    // One second to midnight plus one second after it is 2000 ms, so this stops one millisecond
    // short.
    clock.advance(1999ms);
    EXPECT_EQ(container->read(todayProvider), "2024-03-15");
    clock.advance(1ms);
    EXPECT_EQ(container->read(todayProvider), "2024-03-16");
    // The 50 dated 16 March has joined: 110 + 50 = 160.
    EXPECT_EQ(container->read(monthTotalsProvider).get(Currency::rub), 160);
}

TEST_F(MonthTest, TemplatesAreInRecurringButNotInTheMonth)
{
    put(expense("rule", "2024-03-10", 999, "RUB", "monthly"));
    put(expense("one", "2024-03-11", 1));
    const auto month = dataOf(monthExpensesProvider).value();
    ASSERT_EQ(month->size(), 1);
    EXPECT_EQ(month->front().id, "one");
    const auto rules = dataOf(recurringProvider).value();
    ASSERT_EQ(rules->size(), 1);
    EXPECT_EQ(rules->front().id, "rule");
}

TEST_F(MonthTest, MonthWhollyAfterTodayHasEmptyTotals)
{
    put(expense("may", "2024-05-02", 10));
    container->controller(selectedMonthProvider).set(Dates::monthStart(QDate(2024, 5, 1)));
    auto sub = container->listen(monthTotalsProvider, {});
    // The month still lists the expense; only the totals stop at today, 15 March.
    EXPECT_EQ(dataOf(monthExpensesProvider).value()->size(), 1);
    EXPECT_TRUE(container->read(monthTotalsProvider).isEmpty());
}

TEST_F(MonthTest, FebruaryOfALeapYearRunsToThe29th)
{
    // Each id is its own date, and the days just outside February check both ends of the range.
    for (const char* day : {"2024-01-31", "2024-02-01", "2024-02-29", "2024-03-01"})
        put(expense(QString::fromLatin1(day), QString::fromLatin1(day)));
    container->controller(selectedMonthProvider).set(Dates::monthStart(QDate(2024, 2, 1)));
    QStringList ids;
    const auto list = *dataOf(monthExpensesProvider).value();
    for (const auto& e : list)
        ids << e.id;
    EXPECT_EQ(ids, (QStringList{"2024-02-29", "2024-02-01"}));
}

TEST_F(MonthTest, NewWriteReachesTheTotalsOfAWatchingScreen)
{
    std::vector<std::int64_t> seen;
    auto sub = container->listen(
        monthTotalsProvider,
        [&](const auto&, const CurrencyTotals& t) { seen.push_back(t.get(Currency::rub)); }, true);
    // Lets the list settle while it is still empty, so the 250 has to arrive through the later
    // write.
    dataOf(monthExpensesProvider);
    put(expense("a", "2024-03-02", 250));
    // The update arrives asynchronously, possibly after other values, so only the latest one is
    // compared.
    ASSERT_TRUE(waitUntil([&] { return !seen.empty() && seen.back() == 250; }));
}

TEST_F(MonthTest, StoreIsClosedWhenTheContainerGoes)
{
    // This handle outlives the container, so the test can ask the store whether it was closed.
    auto store = container->read(dbProvider);
    EXPECT_FALSE(store->isClosed());
    container->dispose();
    EXPECT_TRUE(store->isClosed());
}

} // namespace
