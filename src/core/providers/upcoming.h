#pragma once

#include "core/db/records.h"
#include "core/state/state.h"
#include "core/utils/money.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace dravik {

// What an upcoming item is.
enum class UpcomingKind { expense, recurring, plan };
// "UpcomingKind.expense" and so on.
QString toString(UpcomingKind kind);

// One thing still to come in the selected month.
struct UpcomingItem {
    QString date; // day key
    UpcomingKind kind = UpcomingKind::expense;
    // The expense (expense) or the rule (recurring); nothing for a plan.
    std::optional<Expense> expense;
    // The wishlist item of a plan; nothing otherwise.
    std::optional<WishlistItem> plan;

    bool operator==(const UpcomingItem&) const = default;
    QString toString() const;
};

// Value of upcomingProvider: the items by day, and their per-currency sums.
struct Upcoming {
    QList<UpcomingItem> items;
    CurrencyTotals totals;

    bool operator==(const Upcoming&) const = default;
};

// Gathers one-off expenses, rule payments and dated plans after `today` within the month
// of `month`, sorted by day (stable: expenses, then payments, then plans), with totals.
Upcoming computeUpcoming(const QDateTime& month, const QString& today,
    const QList<Expense>& monthExpenses, const QList<Expense>& rules,
    const QList<WishlistItem>& wishlist);
// Sums of the wishlist items that are not purchased, have no day and cost at least 1.
CurrencyTotals undatedPlansTotals(const QList<WishlistItem>& wishlist);

extern const Provider<Upcoming> upcomingProvider;
extern const Provider<CurrencyTotals> undatedPlansTotalsProvider;

} // namespace dravik
