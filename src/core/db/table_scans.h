#pragma once

// Reads that go through a whole table, there being no index for them (the schema has none
// beyond the keys): the newest expenses, the pages of pending rows and every expense by day. They
// read the table in slices of its rows, one store job each, so that a write queued meanwhile (the
// quick-add sheet's Enter, a sync's apply) waits for one slice, not for a million rows.

#include "core/db/records.h"
#include "core/db/sync_refusals.h"
#include "core/db/watch_query.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <qcoro/qcorotask.h>

namespace dravik::detail {

// The live one-off expenses with the newest stamps, newest first (equal stamps: the row
// written later first), at most `limit`. Exact: a write between two slices starts the read
// again, and one that keeps coming makes the third try read the table in one job.
QCoro::Task<QList<Expense>> newestExpenses(std::shared_ptr<StoreCore> core, int limit);

// Hands every live expense (templates included) to `each`, oldest day first, and on one day
// in the order the rows were first written; `each` runs on the store's worker. Each job reads
// a slice, or a batch of rows in order, so a write made meanwhile waits for one of them. A row
// changed while the reading goes on is read as it is when its batch comes: the list is that
// of the start, each row as late as its batch.
QCoro::Task<> expensesByDay(
    std::shared_ptr<StoreCore> core, std::function<void(const Expense&)> each);

// At most `limit` pending rows of `table` whose id sorts after `afterId`, by id. A row that
// becomes pending while the page is read may be left to the next page or the next sync,
// which the write that made it pending asks for; a row that was pending before is never
// left out. For Tag, Expense and WishlistItem.
// The rows of `table` deleted at `sinceMs` or later (by the stamp of the deletion), newest
// first (equal stamps: the row written later first), at most `limit`. A row deleted or
// restored while the slices are read may be missed or left out: the list is read again
// after every restore. For Expense and WishlistItem.
template <typename R>
QCoro::Task<QList<R>> deletedRowsSince(
    std::shared_ptr<StoreCore> core, std::string table, std::int64_t sinceMs, int limit);

template <typename R>
QCoro::Task<QList<R>> pendingRowsAfter(
    std::shared_ptr<StoreCore> core, std::string table, QString afterId, int limit);

// The pending rows that will go out, counted in slices of each table, and the refused
// versions the rows still hold. A row written while the count goes on may be counted or not.
QCoro::Task<SyncBacklog> syncBacklog(std::shared_ptr<StoreCore> core);

} // namespace dravik::detail
