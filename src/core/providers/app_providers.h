#pragma once

// The application's shared state: today, the selected month with its expenses and totals,
// the tags, the wishlist and the regular-payment templates. The store and sync engine
// nodes are in store_nodes.h.

#include "core/db/records.h"
#include "core/providers/month_window.h"
#include "core/providers/store_nodes.h"
#include "core/state/state.h"
#include "core/utils/money.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace dravik {

// Today's day key; a timer moves it on one second after every local midnight.
extern const Provider<QString> todayProvider;
// Local midnight of day 1 of the month on show; the screens set it.
extern const StateProvider<QDateTime> selectedMonthProvider;
// Live tags by sort order.
extern const StreamProvider<QList<Tag>> tagsProvider;
// The store's expenses of the selected month and the months around it (month_window.h).
extern const Provider<std::shared_ptr<MonthWindow>> monthWindowProvider;
// The selected month's one-off expenses (templates left out), latest day first; a step to
// the next or previous month has them at once.
extern const StreamProvider<QList<Expense>> monthExpensesProvider;
// Per-currency sums of the selected month's expenses up to today.
extern const Provider<CurrencyTotals> monthTotalsProvider;
// Live wishlist items in the store's order.
extern const StreamProvider<QList<WishlistItem>> wishlistProvider;
// Live templates of regular payments.
extern const StreamProvider<QList<Expense>> recurringProvider;

// The sums of `expenses` per currency, leaving out days after `today` (keys compared as
// text). Currencies without a counted expense are absent.
CurrencyTotals monthTotals(const QList<Expense>& expenses, const QString& today);

} // namespace dravik
