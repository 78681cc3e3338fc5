/*
 * Checks the functions that turn stored plans and recurring expenses into what the plans feature
 * lists, shows and writes. Nothing here opens a database or reads a clock: the current day or
 * moment, the id maker and the update stamp are passed in, so results can be compared with fixed
 * values. Small builders make a plan or a rule with just the fields a test needs, and many tests
 * run a table of cases through one function. Saving and purchasing are checked on the records they
 * would write, with an empty result standing for refused input.
 */
#include "features/plans/plans_logic.h"

#include "l10n/app_localizations.h"
#include "presentation/plan_variant.h"

#include <QTime>

#include <gtest/gtest.h>

namespace dravik {
namespace {

const AppLocalizations& en()
{
    return lookupAppLocalizations(QStringLiteral("en"));
}
const AppLocalizations& ru()
{
    return lookupAppLocalizations(QStringLiteral("ru"));
}

// Handed in as the id maker. Its fixed answer shows in the result whether a new id was asked for
// or an existing one kept.
QString fixedId()
{
    return QStringLiteral("new-id");
}

// Amounts are in hundredths, so 100000 is 1000.00, and 0 stands for "no amount". Note, tag and
// planned day are left for the tests that need them to fill in.
WishlistItem item(const QString& id, std::int64_t priority, std::int64_t amount,
    const QString& currency = QStringLiteral("RUB"), bool purchased = false)
{
    WishlistItem w;
    w.id = id;
    w.title = QStringLiteral("Item ") + id;
    w.amountMinor = amount;
    w.currency = currency;
    w.priority = priority;
    w.purchased = purchased;
    return w;
}

// Listing clamps the stored priority to 1..3: 0 and -5 go to 1, 4 and 99 to 3. A row with an odd
// value is thus still shown somewhere.
TEST(PlansPriority, OutOfRangeIsListedUnderTheNearest)
{
    const std::pair<std::int64_t, int> cases[]
        = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {-5, 1}, {4, 3}, {99, 3}};
    for (const auto& [stored, listed] : cases)
        EXPECT_EQ(plans::listedPriority(stored), listed) << stored;

    // `a` (0) joins `d` (1) in the first group and `c` (7) lands in the third. `e` has a valid
    // priority 3 but is purchased, which takes it out of the priority groups altogether.
    const plans::Grouped g = plans::group({item("a", 0, 0), item("b", 2, 0), item("c", 7, 0),
        item("d", 1, 0), item("e", 3, 0, "RUB", true)});
    // Compares order as well as membership: within a group the items keep the order they came in.
    auto ids = [](const QList<WishlistItem>& l) {
        QStringList out;
        for (const auto& w : l)
            out << w.id;
        return out;
    };
    // `open` is indexed from zero, so priority 1 is at index 0.
    EXPECT_EQ(ids(g.open[0]), (QStringList{"a", "d"}));
    EXPECT_EQ(ids(g.open[1]), (QStringList{"b"}));
    EXPECT_EQ(ids(g.open[2]), (QStringList{"c"}));
    EXPECT_EQ(ids(g.purchased), (QStringList{"e"}));
    // 2 + 1 + 1 over the three open groups; the purchased item is not counted.
    EXPECT_EQ(g.openCount(), 4);
    // Labels clamp too: 0 gets the text of priority 1.
    EXPECT_EQ(plans::priorityLabel(0, en()), QStringLiteral("Must do"));
    EXPECT_EQ(plans::priorityLabel(3, ru()), QStringLiteral("Если получится"));
}

TEST(PlansTotals, PerPriorityInFirstCurrencyOrderSkippingThoseWithoutAmounts)
{
    const QList<WishlistItem> open = {
        item("a", 1, 100000), item("b", 1, 50000, "USD"), item("c", 1, 20000),
        item("d", 2, 0), // a priority with no amount has no line
        item("e", 2, 0, "USD"), item("f", 3, 1000, "USD"),
        item("g", 3, 0), // no amount: its currency does not count as first
        item("h", 9, 5000), // listed under 3
        item("i", 1, 700000, "RUB", true), // purchased items never count
    };
    // Priority 1 adds `a` and `c` to 120000 in roubles and keeps the 50000 in dollars apart, as
    // currencies are never added together. Priority 3 starts with the dollars of `f`, because `g`
    // has no amount, and then takes the roubles of `h`.
    const auto totals = plans::priorityTotals(open);
    // Priority 2 holds only zero amounts and drops out, so the second entry is priority 3. Read
    // the `priority` field here; the index does not give it.
    ASSERT_EQ(totals.size(), 2);
    EXPECT_EQ(totals[0].priority, 1);
    ASSERT_EQ(totals[0].sums.size(), 2);
    EXPECT_EQ(totals[0].sums[0], std::make_pair(Currency::rub, std::int64_t(120000)));
    EXPECT_EQ(totals[0].sums[1], std::make_pair(Currency::usd, std::int64_t(50000)));
    EXPECT_EQ(totals[1].priority, 3);
    ASSERT_EQ(totals[1].sums.size(), 2);
    EXPECT_EQ(totals[1].sums[0].first, Currency::usd);
    EXPECT_EQ(totals[1].sums[1], std::make_pair(Currency::rub, std::int64_t(5000)));
    EXPECT_EQ(plans::totalsText(totals[1]),
        Money::format(1000, Currency::usd) + " + " + Money::format(5000, Currency::rub));

    // With no amounts at all the list is empty, not a list of zero totals.
    EXPECT_TRUE(plans::priorityTotals({item("x", 2, 0)}).isEmpty());
}

TEST(PlansAmountText, EditingTextOfAnAmount)
{
    // The text has no grouping spaces and drops a zero fraction: 150000 gives "1500", while 150050
    // keeps both decimals. 5 is padded to "0.05", and 0 gives an empty field instead of a "0" to
    // delete.
    const std::pair<std::int64_t, const char*> cases[]
        = {{150050, "1500.50"}, {150000, "1500"}, {0, ""}, {5, "0.05"}, {1299000, "12990"}};
    for (const auto& [minor, text] : cases)
        EXPECT_EQ(plans::amountText(minor), QString::fromLatin1(text)) << minor;
    // The same missing amount is a dash on a tile, where the editing text is empty.
    EXPECT_EQ(tileAmount(item("a", 2, 0)), QStringLiteral("\u2014"));
    EXPECT_EQ(tileAmount(item("a", 2, 150000, "USD")), Money::format(150000, Currency::usd));
}

// `spentOn` doubles as the first occurrence, and its day of the month or year sets the later ones.
// `until` is the last day allowed and itself counts.
Expense rule(
    const QString& first, const QString& recurrence, std::optional<QString> until = std::nullopt)
{
    Expense e;
    e.id = QStringLiteral("rule");
    e.title = QStringLiteral("Rent");
    e.amountMinor = 4500000;
    e.currency = QStringLiteral("RUB");
    e.spentOn = first;
    e.recurrence = recurrence;
    e.recurrenceUntil = std::move(until);
    return e;
}

TEST(PlansNextDay, FirstOccurrenceAfterNowWithin500Days)
{
    // Friday 31 January 2025, midday: today's occurrence is already past.
    const QDateTime now(QDate(2025, 1, 31), QTime(12, 0));
    // An empty `next` means there is no coming day to show.
    struct Case {
        Expense rule;
        std::optional<QString> next;
    };
    // Both limits are inclusive. For the rule due on 28 February, an end on the 27th leaves
    // nothing and an end on the 28th still gives that day. Likewise a first day exactly 500 days
    // ahead is found and one a day later is not. A rule that starts in the future gives its own
    // first day.
    const Case cases[] = {
        // Day 31 clamped into February, which comes first.
        {rule("2024-10-31", "monthly"), QStringLiteral("2025-02-28")},
        {rule("2025-01-31", "weekly"), QStringLiteral("2025-02-07")},
        {rule("2023-06-10", "yearly"), QStringLiteral("2025-06-10")},
        {rule("2025-03-05", "monthly"), QStringLiteral("2025-03-05")},
        // An unknown recurrence counts as monthly.
        {rule("2025-01-10", "fortnightly"), QStringLiteral("2025-02-10")},
        // The end has passed, or comes before the next occurrence.
        {rule("2024-10-31", "monthly", QStringLiteral("2025-01-15")), std::nullopt},
        {rule("2024-10-31", "monthly", QStringLiteral("2025-02-27")), std::nullopt},
        {rule("2024-10-31", "monthly", QStringLiteral("2025-02-28")), QStringLiteral("2025-02-28")},
        // 500 days from now is 15 June 2026.
        {rule("2026-06-15", "yearly"), QStringLiteral("2026-06-15")},
        {rule("2026-06-16", "yearly"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plans::nextDay(c.rule, now), c.next)
            << c.rule.spentOn.toStdString() << " " << c.rule.recurrence.toStdString();
}

TEST(PlansRuleDetails, FrequencyNextDayAndEndJoined)
{
    const QDateTime now(QDate(2025, 1, 31), QTime(12, 0));
    // The next day carries no year while it falls in the year of `now`.
    EXPECT_EQ(plans::ruleDetails(rule("2024-10-31", "monthly"), now, en()),
        QStringLiteral("Monthly \u00B7 next \u2014 28 February"));
    EXPECT_EQ(plans::ruleDetails(rule("2024-10-31", "monthly", "2027-01-05"), now, ru()),
        QStringLiteral("Каждый месяц \u00B7 следующий \u2014 28 февраля \u00B7 До 5 янв. 2027"));
    // Ended: frequency and end only.
    EXPECT_EQ(plans::ruleDetails(rule("2024-01-01", "weekly", "2024-12-01"), now, en()),
        QStringLiteral("Weekly \u00B7 Until 1 Dec 2024"));
    // 1 January 2025 is already past on the 31st, so the next one is in 2026, and the text names
    // that year.
    EXPECT_EQ(plans::ruleDetails(rule("2024-01-01", "yearly"), now, ru()),
        QStringLiteral("Раз в год \u00B7 следующий \u2014 1 января 2026"));
}

TEST(PlansWishDetails, DayAndNoteEitherAlone)
{
    const QString today = QStringLiteral("2025-03-15");
    // One item is changed step by step, so each expectation rests on the edits above it: neither
    // part, note alone, both, day alone, then a day in another year.
    WishlistItem w = item("a", 1, 0);
    EXPECT_EQ(plans::wishDetails(w, today, "en"), QString());
    w.note = QStringLiteral("Black");
    EXPECT_EQ(plans::wishDetails(w, today, "en"), QStringLiteral("Black"));
    w.plannedOn = QStringLiteral("2025-04-12");
    EXPECT_EQ(plans::wishDetails(w, today, "en"), QStringLiteral("12 April \u00B7 Black"));
    w.note.clear();
    EXPECT_EQ(plans::wishDetails(w, today, "ru"), QStringLiteral("12 апреля"));
    // Another year names it.
    w.plannedOn = QStringLiteral("2026-01-10");
    EXPECT_EQ(plans::wishDetails(w, today, "ru"), QStringLiteral("10 января 2026"));
}

TEST(PlansDatePicker, RangeTakesInThePlannedDay)
{
    const QDate today(2025, 3, 15);
    struct Case {
        std::optional<QString> planned;
        plans::PickerRange range;
    };
    // The range runs from yesterday to 1 January 2035 and is stretched at one end when the planned
    // day lies outside it. The picker opens at the planned day, or today if there is none, so the
    // opening day is always within the range. The plan for 2024 moves `from` back, the one for
    // 2040 moves `to` forward.
    const Case cases[] = {
        {std::nullopt, {"2025-03-14", "2025-03-15", "2035-01-01"}},
        {QStringLiteral("2025-05-01"), {"2025-03-14", "2025-05-01", "2035-01-01"}},
        // An old plan opens at its own day.
        {QStringLiteral("2024-01-10"), {"2024-01-10", "2024-01-10", "2035-01-01"}},
        {QStringLiteral("2040-06-01"), {"2025-03-14", "2040-06-01", "2040-06-01"}},
        // A damaged day is treated as none.
        {QStringLiteral("soon"), {"2025-03-14", "2025-03-15", "2035-01-01"}},
    };
    for (const Case& c : cases) {
        const auto r = plans::plannedDayRange(c.planned, today);
        EXPECT_EQ(r.from, c.range.from) << c.planned.value_or("none").toStdString();
        EXPECT_EQ(r.initial, c.range.initial) << c.planned.value_or("none").toStdString();
        EXPECT_EQ(r.to, c.range.to) << c.planned.value_or("none").toStdString();
    }
    // With no day planned the label is the plain word for a date.
    EXPECT_EQ(plans::plannedDayLabel(std::nullopt, "2025-03-15", ru()), QStringLiteral("Дата"));
    EXPECT_EQ(plans::plannedDayLabel(QStringLiteral("2025-05-01"), "2025-03-15", en()),
        QStringLiteral("1 May"));
    EXPECT_EQ(plans::plannedDayLabel(QStringLiteral("2026-05-01"), "2025-03-15", en()),
        QStringLiteral("1 May 2026"));
    EXPECT_EQ(plans::purchaseDayLabel("2025-03-15", "2025-03-15", en()), QStringLiteral("Today"));
    EXPECT_EQ(plans::purchaseDayLabel("2025-03-02", "2025-03-15", en()), QStringLiteral("2 Mar"));
    // The days are three apart, but the year differs, and that alone decides whether it is shown.
    EXPECT_EQ(
        plans::purchaseDayLabel("2024-12-30", "2025-01-02", en()), QStringLiteral("30 Dec 2024"));
}

TEST(PlansSave, NewPlanFromTheTitleAlone)
{
    plans::PlanFields f;
    f.title = QStringLiteral("  Headphones ");
    // No existing plan is given, so the id comes from `fixedId`; 777 is the update stamp and must
    // arrive unchanged.
    const auto c = plans::buildPlan(f, std::nullopt, fixedId, 777);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->id.value(), QStringLiteral("new-id"));
    EXPECT_EQ(c->title.value(), QStringLiteral("Headphones"));
    EXPECT_EQ(c->note.value(), QString());
    EXPECT_EQ(c->amountMinor.value(), 0);
    EXPECT_EQ(c->currency.value(), QStringLiteral("RUB"));
    EXPECT_EQ(c->priority.value(), 2);
    // The value is itself an optional: an empty one here means the plan has no tag.
    EXPECT_EQ(c->tagId.value(), std::nullopt);
    EXPECT_EQ(c->plannedOn.value(), std::nullopt);
    EXPECT_FALSE(c->purchased.value());
    EXPECT_EQ(c->updatedAtMs.value(), 777);
    // The save leaves these two unset instead of writing a value of its own for them.
    EXPECT_FALSE(c->deleted.present());
    EXPECT_FALSE(c->pending.present());
}

TEST(PlansSave, AmountsTitlesAndEdits)
{
    // A grouping space and a decimal comma are accepted. Text that is no number, such as "1,2,3",
    // does not block the save: the plan is stored with 0, that is, without an amount.
    const std::pair<const char*, std::int64_t> amounts[]
        = {{"1 500,50", 150050}, {"12990", 1299000}, {"abc", 0}, {"", 0}, {"1,2,3", 0}};
    for (const auto& [typed, minor] : amounts) {
        plans::PlanFields f;
        f.title = QStringLiteral("Lamp");
        f.amount = QString::fromUtf8(typed);
        EXPECT_EQ(plans::buildPlan(f, std::nullopt, fixedId, 1)->amountMinor.value(), minor)
            << typed;
    }
    // The title is trimmed before the check, so spaces, tabs and newlines count as empty, and a
    // good amount does not make up for it.
    for (const char* blank : {"", "   ", "\t\n"}) {
        plans::PlanFields f;
        f.title = QString::fromLatin1(blank);
        f.amount = QStringLiteral("100");
        EXPECT_FALSE(plans::buildPlan(f, std::nullopt, fixedId, 1)) << "blank title writes nothing";
    }

    // Differs from the form below in priority and is already purchased, so the checks can tell
    // which values come from the form and which from the stored plan.
    WishlistItem edited = item("old-id", 3, 5000, "USD", true);
    plans::PlanFields f;
    f.title = QStringLiteral("Lamp");
    f.note = QStringLiteral(" warm light ");
    f.currency = Currency::usd;
    f.priority = 1;
    f.tagId = QStringLiteral("tag");
    f.plannedOn = QStringLiteral("2025-05-01");
    const auto c = plans::buildPlan(
        f, edited,
        [] {
            ADD_FAILURE() << "an edit makes no new id";
            return QString();
        },
        9);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->id.value(), QStringLiteral("old-id"));
    // The form has no field for this, so it must be carried over from the stored plan; otherwise
    // editing a bought plan would reopen it.
    EXPECT_TRUE(c->purchased.value());
    EXPECT_EQ(c->note.value(), QStringLiteral("warm light"));
    EXPECT_EQ(c->currency.value(), QStringLiteral("USD"));
    EXPECT_EQ(c->priority.value(), 1);
    EXPECT_EQ(c->tagId.value(), std::optional<QString>("tag"));
    EXPECT_EQ(c->plannedOn.value(), std::optional<QString>("2025-05-01"));
}

TEST(PlansPurchase, ExpenseOfThePaidAmountAndThePlanMarked)
{
    WishlistItem w = item("plan", 1, 100000, "USD");
    w.note = QStringLiteral("black");
    w.tagId = QStringLiteral("tag");
    w.plannedOn = QStringLiteral("2025-04-01");
    // The paid 950 (95000) differs from the planned 100000, and the purchase day from the planned
    // one, so a mix-up between the two records would show.
    const auto p = plans::buildPurchase(w, QStringLiteral("950"), "2025-03-10", fixedId, 5);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->expense.id.value(), QStringLiteral("new-id"));
    EXPECT_EQ(p->expense.title.value(), w.title);
    EXPECT_EQ(p->expense.note.value(), QStringLiteral("black"));
    EXPECT_EQ(p->expense.amountMinor.value(), 95000);
    // Only a number is typed, so the currency is that of the plan.
    EXPECT_EQ(p->expense.currency.value(), QStringLiteral("USD"));
    EXPECT_EQ(p->expense.tagId.value(), std::optional<QString>("tag"));
    // The day of the purchase, not the planned 1 April.
    EXPECT_EQ(p->expense.spentOn.value(), QStringLiteral("2025-03-10"));
    EXPECT_FALSE(p->expense.recurrence.present()) << "an ordinary expense by the column default";
    EXPECT_FALSE(p->expense.recurrenceUntil.present());
    // The plan keeps its own amount.
    EXPECT_EQ(p->item.id.value(), QStringLiteral("plan"));
    EXPECT_EQ(p->item.amountMinor.value(), 100000);
    EXPECT_TRUE(p->item.purchased.value());
    EXPECT_EQ(p->item.priority.value(), 1);
    EXPECT_EQ(p->item.plannedOn.value(), std::optional<QString>("2025-04-01"));

    // Without one it takes the amount paid.
    const auto q
        = plans::buildPurchase(item("plan", 2, 0), QStringLiteral("950"), "2025-03-10", fixedId, 5);
    ASSERT_TRUE(q);
    // 0 meant no amount, so the 95000 paid fills the gap; in the case above the plan's 100000 was
    // kept.
    EXPECT_EQ(q->item.amountMinor.value(), 95000);

    // Stricter than saving a plan, where "abc" becomes 0: a purchase needs an amount above zero.
    // "0,00" reads as a number and is still refused, so neither an expense nor a purchased mark
    // comes of it.
    for (const char* refused : {"", "0", "0,00", "abc", "1.2.3"})
        EXPECT_FALSE(
            plans::buildPurchase(w, QString::fromLatin1(refused), "2025-03-10", fixedId, 5))
            << refused;
}

} // namespace
} // namespace dravik
