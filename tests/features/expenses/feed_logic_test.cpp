/*
 * Pins down how the expense feed turns rows and limits into what it shows: which days it lists,
 * how they are grouped, and the texts of labels, titles and budget lines in English and Russian.
 * Days go in as ISO text and today is an argument, so the expected results do not depend on the
 * date of the run; the daylight-saving test takes its days from a fake clock instead. Amounts are
 * in minor units, so 100 is one rouble.
 */
#include "features/expenses/feed_logic.h"

#include "../../core/utils/tz_guard.h"
#include "core/utils/dates.h"
#include "core/utils/fake_clock.h"
#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// The case tables keep the address of what this returns, so the object has to outlive them.
const AppLocalizations& en()
{
    return lookupAppLocalizations(QStringLiteral("en"));
}
const AppLocalizations& ru()
{
    return lookupAppLocalizations(QStringLiteral("ru"));
}

// The title repeats the id, and the fields not set here keep their defaults. The tests compare
// lists by id through ids().
Expense expense(const QString& id, const QString& day, std::int64_t amount,
    const QString& currency = QStringLiteral("RUB"))
{
    Expense e;
    e.id = id;
    e.title = id;
    e.amountMinor = amount;
    e.currency = currency;
    e.spentOn = day;
    return e;
}

QStringList ids(const QList<Expense>& list)
{
    QStringList out;
    for (const Expense& e : list)
        out << e.id;
    return out;
}

TEST(FeedList, LeavesDaysAfterTodayToTheUpcomingCard)
{
    const QList<Expense> month = {expense("tomorrow", "2025-03-16", 100),
        expense("today", "2025-03-15", 100), expense("early", "2025-03-01", 100)};
    // Today itself stays in the list, tomorrow is dropped, and the order of the rest is kept. With
    // today at 28 February all three days lie ahead, so nothing is left.
    EXPECT_EQ(ids(feed::feedList(month, "2025-03-15")), QStringList({"today", "early"}));
    EXPECT_TRUE(feed::feedList(month, "2025-02-28").isEmpty());
}

TEST(FeedList, EmptyOnlyWhenNothingUpcomingEither)
{
    // Either argument is enough to make the feed not empty: a count of 1 with no rows, or one row
    // with a count of 0.
    EXPECT_TRUE(feed::isEmpty({}, 0));
    EXPECT_FALSE(feed::isEmpty({}, 1));
    EXPECT_FALSE(feed::isEmpty({expense("a", "2025-03-01", 1)}, 0));
}

TEST(GroupByDay, NewestDayFirstAndFeedOrderWithinADay)
{
    // The store hands out days descending, latest change first; a later recompute may
    // interleave, so grouping must not rely on adjacency.
    const QList<Expense> feed = {expense("b2", "2025-03-14", 1), expense("a1", "2025-03-15", 1),
        expense("b1", "2025-03-14", 1), expense("c1", "2025-03-02", 1),
        expense("a2", "2025-03-15", 1)};
    const auto groups = feed::groupByDay(feed);
    // An ASSERT, since the lines below index the groups and a short result would be read past its
    // end.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].day, "2025-03-15");
    EXPECT_EQ(ids(groups[0].expenses), QStringList({"a1", "a2"}));
    EXPECT_EQ(groups[1].day, "2025-03-14");
    // b2 and b1 are parted by a1 in the input, yet they share one group and keep their order
    // there.
    EXPECT_EQ(ids(groups[1].expenses), QStringList({"b2", "b1"}));
    EXPECT_EQ(groups[2].day, "2025-03-02");
}

TEST(DayLabel, TodayYesterdayAndDatesInBothLanguages)
{
    struct Case {
        const char* day;
        const AppLocalizations* texts;
        const char* expected;
    };
    const Case cases[] = {
        {"2026-12-15", &en(), "Today"},
        {"2026-12-15", &ru(), "Сегодня"},
        {"2026-12-14", &en(), "Yesterday"},
        {"2026-12-14", &ru(), "Вчера"},
        {"2026-12-01", &en(), "1 December, Tuesday"},
        // Genitive month, lower-case weekday.
        {"2026-12-01", &ru(), "1 декабря, вторник"},
        {"2026-03-08", &ru(), "8 марта, воскресенье"},
        // Another year names it.
        {"2025-12-01", &en(), "1 December 2025, Monday"},
        {"2025-12-01", &ru(), "1 декабря 2025, понедельник"},
    };
    // Yesterday is handed in rather than worked out from today. The year is left out when it
    // equals that of today: 1 December 2026 goes without it, 1 December 2025 carries it.
    for (const Case& c : cases)
        EXPECT_EQ(feed::dayLabel(c.day, "2026-12-15", "2026-12-14", *c.texts), c.expected)
            << c.day << " " << c.texts->localeName().toStdString();
}

TEST(DayLabel, YesterdayIsTwentyFourHoursBackAcrossDaylightSaving)
{
    // The zone has to be set before the clock: a QDateTime made from a date and a time is in local
    // time, so the same 00:30 would be another instant elsewhere.
    test::TimeZoneGuard tz("Europe/Berlin");
    FakeClock fake;
    // Clocks went forward at 02:00 on 30 March 2025: 00:30 on the 31st minus 24 hours is
    // 23:30 on the 29th, two calendar days back.
    fake.setNow(QDateTime(QDate(2025, 3, 31), QTime(0, 30)));
    const QString today = Dates::today(fake);
    const QString yesterday = Dates::yesterdayKey(fake);
    ASSERT_EQ(today, "2025-03-31");
    EXPECT_EQ(feed::dayLabel("2025-03-29", today, yesterday, en()), "Yesterday");
    // The calendar day before today gets its plain date here, because the label follows the key it
    // is given and that key is the 29th.
    EXPECT_EQ(feed::dayLabel("2025-03-30", today, yesterday, en()), "30 March, Sunday");
}

TEST(DayTotals, OnlyForDaysWithMoreThanOneExpenseInOrderOfFirstCurrency)
{
    EXPECT_TRUE(feed::dayTotals({expense("a", "2025-03-15", 500)}).isEmpty());
    // Dollars come first because the first expense is in dollars, and their total is 500 + 200 =
    // 700. The lone 300 still gets an entry, as the day has more than one expense.
    const auto totals = feed::dayTotals({expense("a", "2025-03-15", 500, "USD"),
        expense("b", "2025-03-15", 300, "EUR"), expense("c", "2025-03-15", 200, "USD")});
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals.entries()[0], std::make_pair(Currency::usd, std::int64_t(700)));
    // Any code but "USD" counts as roubles.
    EXPECT_EQ(totals.entries()[1], std::make_pair(Currency::rub, std::int64_t(300)));
}

TEST(HeaderTotals, RoublesThenDollarsAboveZeroElseRoublesAtZero)
{
    // Dollars are added first and still come out second: the header has a fixed order, unlike the
    // day totals, which follow the first appearance.
    CurrencyTotals t;
    t.add(Currency::usd, 500);
    t.add(Currency::rub, 100);
    const auto both = feed::headerTotals(t);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].first, Currency::rub);
    EXPECT_EQ(both[1].first, Currency::usd);

    // With no totals at all the header still has one entry, zero roubles, so its list is not
    // empty.
    const auto none = feed::headerTotals({});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0], std::make_pair(Currency::rub, std::int64_t(0)));
}

TEST(MonthTitle, TheMonthStandsInTheNominative)
{
    struct Case {
        QDate month;
        const AppLocalizations& texts;
        QString expected;
    };
    const Case cases[] = {
        {QDate(2026, 3, 1), en(), "Spent in March"},
        {QDate(2026, 3, 1), ru(), "Потрачено за март"},
        {QDate(2026, 1, 1), ru(), "Потрачено за январь"},
        {QDate(2026, 5, 1), ru(), "Потрачено за май"},
        {QDate(2026, 8, 1), ru(), "Потрачено за август"},
        // Another year names it.
        {QDate(2025, 12, 1), en(), "Spent in December 2025"},
        {QDate(2025, 12, 1), ru(), "Потрачено за декабрь 2025"},
    };
    // The month is passed as its first day, and its year is named only when it differs from the
    // year of today, 2026 here.
    for (const Case& c : cases)
        EXPECT_EQ(feed::monthTitle(c.month, "2026-03-18", c.texts), c.expected)
            << c.month.toString().toStdString();
}

// Groups of thousands are parted by a no-break space in the Russian and the English texts alike.
// An ordinary space in an expected text looks the same but fails the comparison.
const QString nbsp = QStringLiteral("\u00A0");

TEST(BudgetLines, TextsAndPerDayFigure)
{
    struct Case {
        const char* name;
        const char* today;
        std::int64_t limit;
        std::int64_t spent;
        const AppLocalizations* texts;
        QString expected;
        bool over;
    };
    // The line shows limit minus spent: 1 000 000 - 1 250 000 is 250 000 kopecks too much, or 2
    // 500 roubles. Spending that equals the limit is not over it and leaves zero, both in total
    // and per day.
    const Case cases[] = {
        {"over, en", "2025-03-15", 1000000, 1250000, &en(), "2" + nbsp + "500 ₽ over budget",
            true},
        {"over, ru", "2025-03-15", 1000000, 1250000, &ru(), "перерасход 2" + nbsp + "500 ₽",
            true},
        {"exactly at the limit", "2025-03-15", 500000, 500000, &en(), "0 ₽ left · 0 ₽/day",
            false},
        // 17 days remain from the 15th of a 31-day month: 170 000 / 17.
        {"middle, ru", "2025-03-15", 3000000, 1300000, &ru(),
            "осталось 17" + nbsp + "000 ₽ · 1" + nbsp + "000 ₽/день", false},
        // Last day: the divisor is 1.
        {"last day", "2025-03-31", 300000, 100000, &en(),
            "2" + nbsp + "000 ₽ left · 2" + nbsp + "000 ₽/day", false},
        // Day 1 of a 31-day month: the divisor is 31; 1000 / 31 truncates to 32,25 ₽.
        {"first day", "2025-03-01", 100000, 0, &en(), "1" + nbsp + "000 ₽ left · 32,25 ₽/day",
            false},
        // Integer division toward zero: 100 kopecks / 31 is 3 kopecks.
        {"truncation", "2025-03-01", 100, 0, &en(), "1 ₽ left · 0,03 ₽/day", false},
    };
    for (const Case& c : cases) {
        CurrencyTotals limits;
        limits.add(Currency::rub, c.limit);
        CurrencyTotals spent;
        // A zero is not added, so these rows also show that a limit without any spending in its
        // currency counts as nothing spent.
        if (c.spent)
            spent.add(Currency::rub, c.spent);
        const auto lines = feed::budgetLines(QDate(2025, 3, 1), c.today, limits, spent, *c.texts);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].text, c.expected) << c.name;
        EXPECT_EQ(lines[0].over, c.over) << c.name;
    }
}

TEST(BudgetLines, DollarsInTheirOwnConventionsAndInLimitOrder)
{
    CurrencyTotals limits;
    limits.add(Currency::rub, 100000);
    limits.add(Currency::usd, 10000);
    CurrencyTotals spent;
    spent.add(Currency::usd, 2500);
    // Today is the last day of a leap February, so one day remains and the daily figure equals
    // what is left: 10000 - 2500 = 7500 cents, $75 in both places. Roubles have a limit but no
    // spending, and still get their line, first as in the limits.
    const auto lines = feed::budgetLines(QDate(2024, 2, 1), "2024-02-29", limits, spent, ru());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].currency, Currency::rub);
    EXPECT_EQ(lines[1].text, "осталось $75 · $75/день");
}

TEST(BudgetLines, NothingOutsideTheCurrentMonthOrWithoutLimits)
{
    CurrencyTotals limits;
    limits.add(Currency::rub, 100000);
    // A past month, a coming month, and the current month without limits: each gives no lines at
    // all, not lines at zero.
    EXPECT_TRUE(feed::budgetLines(QDate(2025, 2, 1), "2025-03-15", limits, {}, en()).empty());
    EXPECT_TRUE(feed::budgetLines(QDate(2025, 4, 1), "2025-03-15", limits, {}, en()).empty());
    EXPECT_TRUE(feed::budgetLines(QDate(2025, 3, 1), "2025-03-15", {}, {}, en()).empty());
}

} // namespace
} // namespace dravik
