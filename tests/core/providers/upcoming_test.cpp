/*
 * Checks what a month still has ahead: one-off expenses, payments of monthly rules and dated plans
 * that fall after today, with totals per currency. The plain tests pass hand-made rows to
 * computeUpcoming and compare each item as a line of text. The last test goes through the store
 * and upcomingProvider and moves the clock over midnight. The row builders default to RUB, so
 * another currency is named just where a test needs one.
 */
#include "providers_fixture.h"

#include "core/providers/upcoming.h"
#include "core/utils/dates.h"

#include <gtest/gtest.h>

using namespace dravik;
using namespace dravik::test;

namespace {

Expense oneOff(
    const QString& id, const QString& day, std::int64_t amount, const QString& currency = "RUB")
{
    Expense e;
    e.id = id;
    e.spentOn = day;
    e.amountMinor = amount;
    e.currency = currency;
    return e;
}

Expense rule(
    const QString& id, const QString& first, std::int64_t amount, const QString& currency = "RUB")
{
    Expense e = oneOff(id, first, amount, currency);
    // The recurrence is the one difference from a one-off. The first day then sets the day of the
    // month: a start on 2024-01-18 pays on 2024-03-18.
    e.recurrence = "monthly";
    return e;
}

WishlistItem plan(const QString& id, std::optional<QString> day, std::int64_t amount,
    const QString& currency = "RUB", bool purchased = false)
{
    WishlistItem w;
    w.id = id;
    w.plannedOn = std::move(day);
    w.amountMinor = amount;
    w.currency = currency;
    w.purchased = purchased;
    return w;
}

// Gives "date kind id" per item, so one comparison covers order, kind and origin. An item without
// an expense must have a plan, which is read unchecked; a recurring item carries its rule as the
// expense.
QStringList describe(const Upcoming& u)
{
    QStringList out;
    for (const auto& i : u.items)
        out << i.date + " " + toString(i.kind) + " " + (i.expense ? i.expense->id : i.plan->id);
    return out;
}

// The month shown is passed apart from today, so tests can put today before, inside or after it.
const QDateTime march = Dates::monthStart(QDate(2024, 3, 1));

TEST(UpcomingTest, SameDayKeepsExpenseThenPaymentThenPlan)
{
    // "past" falls on today itself and is left out. The rows are passed out of date order, so the
    // sorting is checked too.
    const auto u = computeUpcoming(march, "2024-03-15",
        {oneOff("late", "2024-03-20", 5), oneOff("x", "2024-03-18", 1),
            oneOff("past", "2024-03-15", 9)},
        {rule("r", "2024-01-18", 100, "USD")},
        {plan("p", QString("2024-03-18"), 7), plan("early", QString("2024-03-16"), 3)});
    EXPECT_EQ(describe(u),
        (QStringList{
            "2024-03-16 UpcomingKind.plan early",
            "2024-03-18 UpcomingKind.expense x",
            "2024-03-18 UpcomingKind.recurring r",
            "2024-03-18 UpcomingKind.plan p",
            "2024-03-20 UpcomingKind.expense late",
        }));
    // Currencies in the order they first appear among the sorted items.
    ASSERT_EQ(u.totals.size(), 2u);
    // RUB comes first because the earliest item, "early", is in RUB; USD first appears with the
    // rule on the 18th.
    EXPECT_EQ(u.totals.entries()[0], (CurrencyTotals::Entry{Currency::rub, 3 + 1 + 7 + 5}));
    EXPECT_EQ(u.totals.entries()[1], (CurrencyTotals::Entry{Currency::usd, 100}));
}

TEST(UpcomingTest, RulePaymentCountsOnlyAfterToday)
{
    // On the 15th the payment of 10 March is over; seen from the 5th it is still ahead.
    EXPECT_TRUE(
        computeUpcoming(march, "2024-03-15", {}, {rule("r", "2024-02-10", 1)}, {}).items.isEmpty());
    const auto u = computeUpcoming(march, "2024-03-05", {}, {rule("r", "2024-02-10", 1)}, {});
    EXPECT_EQ(describe(u), QStringList{"2024-03-10 UpcomingKind.recurring r"});
}

TEST(UpcomingTest, PlansNeedADayInTheMonthAfterTodayAndNoPurchase)
{
    // Four plans each fail one condition: bought, in the next month, on today, without a day. A
    // price of 0 does not keep "free" out of the list.
    const auto u = computeUpcoming(march, "2024-03-15", {}, {},
        {plan("free", QString("2024-03-20"), 0),
            plan("bought", QString("2024-03-20"), 5, "RUB", true),
            plan("april", QString("2024-04-01"), 5), plan("today", QString("2024-03-15"), 5),
            plan("undated", std::nullopt, 5)});
    EXPECT_EQ(describe(u), QStringList{"2024-03-20 UpcomingKind.plan free"});
    EXPECT_TRUE(u.totals.isEmpty()) << "a plan priced 0 adds nothing";
}

TEST(UpcomingTest, LastDayOfTheMonthAndPastMonthsHaveNothing)
{
    const QList<Expense> rules{rule("r", "2024-01-31", 1)};
    // The rule pays on the 31st, which is today and so no longer ahead.
    EXPECT_TRUE(computeUpcoming(march, "2024-03-31", {}, rules, {}).items.isEmpty());
    EXPECT_TRUE(computeUpcoming(march, "2024-04-02", {oneOff("a", "2024-03-30", 1)}, rules, {})
                    .items.isEmpty());
    // Seen from February all of March is ahead, so both the expense on the 1st and the payment on
    // the 31st count.
    EXPECT_EQ(computeUpcoming(march, "2024-02-10", {oneOff("a", "2024-03-01", 1)}, rules, {})
                  .items.size(),
        2);
}

TEST(UpcomingTest, UndatedPlansTotalsSkipZeroDatedAndBought)
{
    // Only "a" and "b" count. RUB stays at 100; the dated "d" would make it 150 and the bought "e"
    // 170.
    const auto t = undatedPlansTotals({plan("a", std::nullopt, 100),
        plan("b", std::nullopt, 5, "USD"), plan("c", std::nullopt, 0),
        plan("d", QString("2024-03-20"), 50), plan("e", std::nullopt, 70, "RUB", true)});
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.entries()[0], (CurrencyTotals::Entry{Currency::rub, 100}));
    EXPECT_EQ(t.entries()[1], (CurrencyTotals::Entry{Currency::usd, 5}));
}

TEST(UpcomingTest, KindTextNamesTheMember)
{
    EXPECT_EQ(toString(UpcomingKind::recurring), "UpcomingKind.recurring");
}

using UpcomingNodeTest = ProvidersTest;

TEST_F(UpcomingNodeTest, FollowsTheStoreAndMidnight)
{
    setLocal(QDate(2024, 3, 15), QTime(23, 59, 59));
    put(expense("tomorrow", "2024-03-16", 40));
    put(expense("rent", "2024-02-20", 1000, "RUB", "monthly"));
    auto sub = container->listen(upcomingProvider, {});
    // The stored rows reach the node through the event loop, so the test waits for both before
    // reading totals: 40 + 1000 = 1040.
    ASSERT_TRUE(waitUntil([&] { return container->read(upcomingProvider).items.size() == 2; }));
    EXPECT_EQ(container->read(upcomingProvider).totals.get(Currency::rub), 1040);
    // Goes to 00:00:01 on the 16th, when the day moves on. The expense of the 16th is then today's
    // and drops out; the rent on the 20th stays.
    clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(describe(container->read(upcomingProvider)),
        QStringList{"2024-03-20 UpcomingKind.recurring rent"});
}

} // namespace
