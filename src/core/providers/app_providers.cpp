/*
 * Wires the app's shared state as a graph of providers: the clock gives today and the first
 * selected month, the database feeds the live lists, and the month's expenses and totals are
 * derived from both. A node that watches another is rebuilt when that one changes, while a plain
 * read makes no such link.
 */
#include "core/providers/app_providers.h"

#include "core/providers/month_window.h"
#include "core/providers/service_nodes.h"
#include "core/utils/dates.h"
#include "core/utils/recurrence.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace dravik {

const Provider<QString> todayProvider("todayProvider", [](Ref& ref) {
    const auto clock = ref.watch(clockProvider);
    const QDateTime now = clock->now();
    // Calendar arithmetic carries the day into the next month and year; where the clocks
    // skip midnight the next day starts at its first local time that exists.
    const QDateTime nextMidnight = Dates::localMidnight(now.date().addDays(1));
    const auto delay = std::chrono::milliseconds(now.msecsTo(nextMidnight) + 1000);
    // The timer fires once: invalidating the node runs this function again, which sets the next
    // one. At 23:59:30 the delay is 31 seconds, so the rebuild lands safely past midnight.
    std::shared_ptr<TimerHandle> timer = clock->singleShot(delay, [ref] { ref.invalidateSelf(); });
    // A rebuild for another reason, such as a new clock, must not leave the old timer running.
    ref.onDispose([timer] { timer->cancel(); });
    return Dates::key(now);
});

// The clock is read, not watched, so midnight or a new clock does not move the person off the
// month they chose.
const StateProvider<QDateTime> selectedMonthProvider("selectedMonthProvider",
    [](Ref& ref) { return Dates::monthStart(ref.read(clockProvider)->now()); });

const StreamProvider<QList<Tag>> tagsProvider(
    "tagsProvider", [](Ref& ref) { return sourceOf(ref.watch(dbProvider)->watchTags()); });

// Does not watch the selected month, so one window outlives the steps between months.
const Provider<std::shared_ptr<MonthWindow>> monthWindowProvider("monthWindowProvider",
    [](Ref& ref) { return std::make_shared<MonthWindow>(ref.watch(dbProvider)); });

const StreamProvider<QList<Expense>> monthExpensesProvider("monthExpensesProvider", [](Ref& ref) {
    const QDateTime month = ref.watch(selectedMonthProvider);
    auto window = ref.watch(monthWindowProvider);
    return window->month(Dates::monthStart(month).date()).map([](QList<Expense> all) {
        // Usually no template falls in the month: the list stays shared with the window's.
        if (std::none_of(all.cbegin(), all.cend(),
                [](const Expense& e) { return e.recurrence != recurrence::none; }))
            return all;
        QList<Expense> oneOff;
        oneOff.reserve(all.size());
        // Looping over the non-const list detaches it from the window's copy first, so the moves
        // below do not empty the shared expenses.
        for (auto& e : all) {
            if (e.recurrence == recurrence::none)
                oneOff.push_back(std::move(e));
        }
        return oneOff;
    });
});

CurrencyTotals monthTotals(const QList<Expense>& expenses, const QString& today)
{
    CurrencyTotals totals;
    for (const Expense& e : expenses) {
        if (e.spentOn > today)
            continue;
        totals.add(e.currency, e.amountMinor);
    }
    return totals;
}

// Watching today as well lets an expense dated tomorrow enter the totals after midnight without a
// change in the store.
const Provider<CurrencyTotals> monthTotalsProvider("monthTotalsProvider", [](Ref& ref) {
    const QList<Expense> list = ref.watch(monthExpensesProvider).valueOr({});
    const QString today = ref.watch(todayProvider);
    return monthTotals(list, today);
});

const StreamProvider<QList<WishlistItem>> wishlistProvider(
    "wishlistProvider", [](Ref& ref) { return sourceOf(ref.watch(dbProvider)->watchWishlist()); });

const StreamProvider<QList<Expense>> recurringProvider("recurringProvider",
    [](Ref& ref) { return sourceOf(ref.watch(dbProvider)->watchRecurring()); });

} // namespace dravik
