/*
 * Builds the list of what is still ahead in a month from three sources, and sums it per currency.
 * The providers watch the inputs and pass plain values to free functions, so the rules here depend
 * only on their arguments. Dates are compared as day-key text throughout, which requires keys
 * whose text order is their date order.
 */
#include "core/providers/upcoming.h"

#include "core/db/recurring_expenses.h"
#include "core/providers/app_providers.h"
#include "core/utils/dates.h"

#include <algorithm>
#include <vector>

namespace dravik {

QString toString(UpcomingKind kind)
{
    switch (kind) {
    case UpcomingKind::expense:
        return QStringLiteral("UpcomingKind.expense");
    case UpcomingKind::recurring:
        return QStringLiteral("UpcomingKind.recurring");
    case UpcomingKind::plan:
        return QStringLiteral("UpcomingKind.plan");
    }
    return {};
}

QString UpcomingItem::toString() const
{
    // The values are substituted in one pass, so a "%" sequence inside a nested text is not
    // expanded again.
    return QStringLiteral("UpcomingItem(date: %1, kind: %2, expense: %3, plan: %4)")
        .arg(date, dravik::toString(kind), expense ? expense->toString() : QStringLiteral("null"),
            plan ? plan->toString() : QStringLiteral("null"));
}

Upcoming computeUpcoming(const QDateTime& month, const QString& today,
    const QList<Expense>& monthExpenses, const QList<Expense>& rules,
    const QList<WishlistItem>& wishlist)
{
    const QDateTime startTime = Dates::monthStart(month);
    const QDateTime endTime = Dates::monthEnd(month);
    const QString s = Dates::key(startTime);
    const QString e = Dates::key(endTime);

    Upcoming out;
    for (const Expense& x : monthExpenses) {
        // Strictly after: an expense dated today is left out. There is no check against the
        // month's end, so the caller must pass expenses of that month only.
        if (x.spentOn > today)
            out.items.push_back({x.spentOn, UpcomingKind::expense, x, std::nullopt});
    }
    const auto projected
        = projectRecurring(std::vector<Expense>(rules.begin(), rules.end()), startTime, endTime);
    for (const auto& o : projected) {
        if (o.date > today)
            out.items.push_back({o.date, UpcomingKind::recurring, o.rule, std::nullopt});
    }
    // The wishlist is not limited to a month, so plans are checked against both month bounds, each
    // inclusive.
    for (const WishlistItem& w : wishlist) {
        if (w.purchased || !w.plannedOn)
            continue;
        const QString& d = *w.plannedOn;
        if (d > today && d >= s && d <= e)
            out.items.push_back({d, UpcomingKind::plan, std::nullopt, w});
    }
    // Stability keeps the order in which the three loops appended items that share a day.
    std::stable_sort(out.items.begin(), out.items.end(),
        [](const UpcomingItem& a, const UpcomingItem& b) { return a.date < b.date; });

    for (const UpcomingItem& item : out.items) {
        const std::int64_t amount = item.expense ? item.expense->amountMinor
            : item.plan                          ? item.plan->amountMinor
                                                 : 0;
        // An item without a positive amount stays in the list but adds nothing: amounts 500 and 0
        // in one currency give two items and a total of 500.
        if (amount <= 0)
            continue;
        const QString code = item.expense ? item.expense->currency
            : item.plan                   ? item.plan->currency
                                          : QStringLiteral("RUB");
        out.totals.add(code, amount);
    }
    return out;
}

CurrencyTotals undatedPlansTotals(const QList<WishlistItem>& wishlist)
{
    CurrencyTotals totals;
    for (const WishlistItem& w : wishlist) {
        // Having any planned day excludes an item, even a day that is past or in another month.
        if (w.purchased || w.plannedOn || w.amountMinor < 1)
            continue;
        totals.add(w.currency, w.amountMinor);
    }
    return totals;
}

const Provider<Upcoming> upcomingProvider("upcomingProvider", [](Ref& ref) {
    const QDateTime month = ref.watch(selectedMonthProvider);
    const QString today = ref.watch(todayProvider);
    // A loading stream counts with its last value, or as empty; one that failed without
    // ever having a value makes this node fail too.
    const auto expenses = ref.watch(monthExpensesProvider).valueOr({});
    const auto rules = ref.watch(recurringProvider).valueOr({});
    const auto wishlist = ref.watch(wishlistProvider).valueOr({});
    return computeUpcoming(month, today, expenses, rules, wishlist);
});

// Watches neither the month nor today, so moving to another month does not recompute these sums.
const Provider<CurrencyTotals> undatedPlansTotalsProvider("undatedPlansTotalsProvider",
    [](Ref& ref) { return undatedPlansTotals(ref.watch(wishlistProvider).valueOr({})); });

} // namespace dravik
