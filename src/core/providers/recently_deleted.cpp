/*
 * Reads deleted expenses and plans from the store, merges them into one list and brings chosen
 * rows back. A row's updatedAtMs serves as its deletion stamp and travels through DeletedItem into
 * the DeletedRef given to the store on restore.
 */
#include "core/providers/recently_deleted.h"

#include "core/providers/sync_scheduler.h"

#include <algorithm>

namespace dravik {

DeletedRef DeletedItem::ref() const
{
    // Payments are rows of the expenses table too, so only a plan selects the other one.
    return {kind == Kind::plan ? Table::wishlistItems : Table::expenses, id, deletedAtMs};
}

QList<DeletedItem> mergeDeleted(
    const QList<Expense>& expenses, const QList<WishlistItem>& plans, int limit)
{
    QList<DeletedItem> out;
    out.reserve(expenses.size() + plans.size());
    for (const Expense& e : expenses) {
        const auto kind = e.recurrence == QLatin1String("none") ? DeletedItem::Kind::expense
                                                                : DeletedItem::Kind::payment;
        out.append({kind, e.id, e.title, e.amountMinor, e.currency, e.spentOn, e.updatedAtMs});
    }
    for (const WishlistItem& w : plans)
        out.append({DeletedItem::Kind::plan, w.id, w.title, w.amountMinor, w.currency, w.plannedOn,
            w.updatedAtMs});
    std::stable_sort(out.begin(), out.end(), [](const DeletedItem& a, const DeletedItem& b) {
        if (a.deletedAtMs != b.deletedAtMs)
            return a.deletedAtMs > b.deletedAtMs;
        const bool aPlan = a.kind == DeletedItem::Kind::plan;
        const bool bPlan = b.kind == DeletedItem::Kind::plan;
        // When just one of the two is a plan, `a` goes first exactly when `b` is that plan.
        if (aPlan != bPlan)
            return bPlan;
        return a.id < b.id;
    });
    // A negative limit also gets here and empties the list.
    if (out.size() > limit)
        out.resize(std::max(0, limit));
    return out;
}

QCoro::Task<QList<DeletedItem>> readRecentlyDeleted(
    std::shared_ptr<AppDatabase> db, std::int64_t nowMs, int limit)
{
    // 30 days are 2,592,000,000 ms, too many for a 32-bit int; the day count is 64-bit, so the
    // product is too.
    const std::int64_t since = nowMs - kRecentlyDeletedDays * 86'400'000;
    // Both queries get the full limit, since the newest rows may all be of one kind; the merge
    // makes the final cut.
    auto expensesTask = db->deletedExpensesSince(since, limit);
    const QList<Expense> expenses = co_await expensesTask;
    auto plansTask = db->deletedWishlistSince(since, limit);
    const QList<WishlistItem> plans = co_await plansTask;
    co_return mergeDeleted(expenses, plans, limit);
}

QCoro::Task<QStringList> restoreDeletedRows(std::shared_ptr<AppDatabase> db,
    std::shared_ptr<SyncScheduler> scheduler, QList<DeletedRef> rows)
{
    auto restoring = db->restoreDeleted(std::move(rows));
    const QStringList restored = co_await restoring;
    if (!restored.isEmpty() && scheduler)
        scheduler->scheduleSync();
    co_return restored;
}

} // namespace dravik
