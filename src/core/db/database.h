#pragma once

#include "core/db/expense_search.h"
#include "core/db/job.h"
#include "core/db/records.h"
#include "core/db/remote_rows.h"
#include "core/db/sql.h"
#include "core/db/store_error.h"
#include "core/db/sync_refusals.h"
#include "core/db/table_set.h"
#include "core/db/watch_query.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

#include <qcoro/qcorotask.h>

class QTimer;

namespace dravik {

class Clock;

// A deleted row to bring back: its table (expenses or wishlist items), its id and the stamp
// its deletion carried when it was read.
struct DeletedRef {
    Table table;
    QString id;
    std::int64_t deletedAtMs = 0;
    bool operator==(const DeletedRef&) const = default;
};

// A row to write back as it was at an earlier step of the run (undo, redo): every column as
// given, `deleted` included, and only while the stored row still has `expectedAtMs`.
struct RowVersion {
    std::variant<Expense, WishlistItem> row;
    std::int64_t expectedAtMs = 0;
};

// The local store: the one object through which the application reads and writes
// "tallo.sqlite".
//
// Threads. Create it, call it and await it on the UI thread. All SQL runs on the store's
// own worker thread, one job at a time, in call order; awaiting callers resume on the UI
// thread and never block. The file is opened (created, or its schema upgraded) by the first
// job; if that fails, every operation fails with the same StoreError.
//
// Errors. Every failure (SQLite error, constraint violation, refused insert, closed store)
// is a StoreError thrown into the awaiting caller.
//
// Writes. upsertExpense and upsertWishlistItem stamp the row (updated_at_ms = nowMs() on the
// store's clock,
// pending = 1) whatever the change set says, insert it, and on an existing id update exactly
// the columns present in the change set. Every write completes once SQLite has committed
// it, and the reactive queries reading the written table then run again.
//
// Lifetime. close() ends the store: it waits for the jobs already queued, closes the file
// and stops the worker; afterwards every operation fails. The destructor closes too.
class AppDatabase {
public:
    static constexpr const char* kFileName = "tallo.sqlite";
    static constexpr int kRecentExpensesLimit = 300;

    // The file at `filePath`. `clock` stamps the writes and must outlive the store.
    AppDatabase(QString filePath, Clock& clock);
    // "tallo.sqlite" in `folder` (the documents folder of the run), which is created when
    // missing. An empty folder (the platform has none) fails every operation.
    static std::unique_ptr<AppDatabase> inFolder(QString folder, Clock& clock);
    ~AppDatabase();
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    void close();
    bool isClosed() const;

    // ---- reactive queries (see WatchQuery for the subscription rules) ----

    // Live tags by sort_order.
    WatchQuery<QList<Tag>> watchTags();
    // Live expenses (templates included) with from <= spent_on <= to as text, later days
    // first, then the most recently changed first.
    WatchQuery<QList<Expense>> watchExpensesBetween(QString from, QString to);
    // Live wishlist items: not yet bought first, then priority ascending, then the most
    // recently changed first.
    WatchQuery<QList<WishlistItem>> watchWishlist();
    // Live templates of regular payments (recurrence other than "none"), by first day, then
    // id, so that lists of them keep their order from one run to the next.
    WatchQuery<QList<Expense>> watchRecurring();

    // ---- one-shot queries ----

    QCoro::Task<QList<Expense>> recurringTemplatesOnce();
    // Live ordinary expenses, most recently changed first (equal stamps: the row written
    // later first), at most kRecentExpensesLimit. The table is read in slices, so that writes
    // made meanwhile wait for one slice only.
    QCoro::Task<QList<Expense>> recentExpensesOnce();
    // Live expenses, templates included, by spent_on ascending.
    QCoro::Task<QList<Expense>> allExpensesOnce();
    // The same rows in the same order (equal days: the row written first first), handed one
    // by one to `each` ON THE STORE'S WORKER, for a reader that must not hold them all (the
    // CSV export of a million rows). The table is read in slices and the rows in batches, so
    // writes made meanwhile wait for one of them; a row changed meanwhile comes as it is when
    // its batch is read. Completes once every row has been handed on.
    QCoro::Task<> forEachExpenseByDay(std::function<void(const Expense&)> each);
    // Every expense with one of `ids`, deleted ones included; no SQL for an empty list.
    QCoro::Task<QList<Expense>> expensesByIdsOnce(QStringList ids);
    // The same for wishlist items.
    QCoro::Task<QList<WishlistItem>> wishlistByIdsOnce(QStringList ids);
    // Rows with pending = 1, deleted ones included.
    QCoro::Task<QList<Tag>> pendingTags();
    QCoro::Task<QList<Expense>> pendingExpenses();
    QCoro::Task<QList<WishlistItem>> pendingWishlist();
    // At most `limit` pending rows whose id sorts after `afterId`, by id: the pages of a push
    // made in several requests ("" starts at the first row).
    QCoro::Task<QList<Tag>> pendingTagsAfter(QString afterId, int limit);
    QCoro::Task<QList<Expense>> pendingExpensesAfter(QString afterId, int limit);
    QCoro::Task<QList<WishlistItem>> pendingWishlistAfter(QString afterId, int limit);
    // The pages above pass over a version of a row that the server refused (sync_refusals.h)
    // until the row changes. What waits: the pending rows that will go out, counted in
    // slices, and the refused versions still held.
    QCoro::Task<SyncBacklog> syncBacklogOnce();

    // ---- writes ----

    // Stamped upserts. The change set must carry every column required on insert, also for
    // an update; otherwise an IntegrityError and nothing is written.
    QCoro::Task<> upsertExpense(ExpensesCompanion changes);
    QCoro::Task<> upsertWishlistItem(WishlistItemsCompanion changes);
    // Marks the row deleted and pending with a fresh stamp; an unknown id changes nothing.
    QCoro::Task<> softDeleteExpense(QString id);
    QCoro::Task<> softDeleteWishlistItem(QString id);
    // A plan bought: `expense` upserted and `item` upserted in ONE transaction, both stamped
    // with the same time; the queries of both tables run again. Either both rows are written
    // or neither, so a failure never leaves an expense beside a plan still open (which a
    // retry would pay twice).
    QCoro::Task<> purchaseWishlistItem(ExpensesCompanion expense, WishlistItemsCompanion item);

    // ---- search ----

    // Finds the live expenses, rules and plans that match `query` (see expense_search.h):
    // `found` hears each slice's finds on the UI thread as soon as it is read. True once
    // everything is read; false when `generation` moved past `mine` first (a newer search).
    QCoro::Task<bool> search(SearchQuery query, SearchGeneration generation, std::uint64_t mine,
        std::function<void(const SearchFinds&)> found);
    // Reads what a search compares into memory ahead of the first search, in slices.
    QCoro::Task<> prepareSearch();
    // Drops that copy now: the next search reads it again.
    QCoro::Task<> releaseSearch();
    // Drops it once `after` has passed, unless a search or prepareSearch() comes first (the
    // search page closing: a person coming back soon finds it still in memory).
    void releaseSearchAfter(std::chrono::milliseconds after);
    bool searchReleasePending() const;
    // Rows the copy holds now.
    QCoro::Task<std::size_t> searchRowsHeld();

    // ---- recently deleted ----

    // Deleted rows whose deletion is stamped at `sinceMs` or later (updated_at_ms), newest
    // first, at most `limit`; expenses include the templates of regular payments. The table is
    // read in slices, so writes made meanwhile wait for one slice.
    QCoro::Task<QList<Expense>> deletedExpensesSince(std::int64_t sinceMs, int limit);
    QCoro::Task<QList<WishlistItem>> deletedWishlistSince(std::int64_t sinceMs, int limit);
    // Brings deleted rows back as an ordinary local write, in one transaction: deleted 0, a
    // fresh stamp, pending 1. A row that changed since its deletion was read (another stamp,
    // for instance a newer version that came by sync, or live again) is left as it is. Gives
    // the ids brought back; the queries of the tables run again.
    QCoro::Task<QStringList> restoreDeleted(QList<DeletedRef> rows);

    // ---- earlier versions ----

    // Writes `rows` back as an ordinary local write, in ONE transaction: each with every column
    // as given, a fresh stamp and pending 1. If any row no longer has its expected stamp (it
    // changed since, for instance a newer version came by sync) or is gone, nothing is written
    // and the result is empty. Gives the stamp written.
    QCoro::Task<std::optional<std::int64_t>> putBackRows(QList<RowVersion> rows);

    // ---- snapshots ----

    // Writes a copy of the whole store to `path` through SQLite's online backup, a few pages
    // per job, so writes go on meanwhile (see backupStore in store_backup.h); `progress`
    // hears (pages copied, pages in all) on the UI thread after every step, each of
    // `pagesPerStep` pages.
    QCoro::Task<> backupTo(
        QString path, std::function<void(int, int)> progress = {}, int pagesPerStep = 256);
    // Replaces the store's whole content with the checked copy at `path`, atomically; every
    // query runs again. The file's schema is brought up to date at the next open.
    QCoro::Task<> restoreFrom(QString path);

    // ---- key-value pairs ----

    QCoro::Task<std::optional<QString>> getValue(QString key);
    QCoro::Task<> setValue(QString key, QString value);
    // Removing an absent key does nothing.
    QCoro::Task<> deleteValue(QString key);
    // The same with SQLite's secure_delete on for that statement: the value is overwritten
    // in the file instead of lingering in its free pages (for a secret that was stored).
    QCoro::Task<> deleteValueSecurely(QString key);

    // Writes the six default tags, in one transaction, when `tags` has never held a row.
    QCoro::Task<> seedIfEmpty();

    // Wall-clock milliseconds since the epoch, from the store's clock.
    std::int64_t nowMs() const;

    // ---- transactions ----
    //
    // Runs `job(SqlConnection&)` on the worker inside ONE transaction (BEGIN IMMEDIATE ...
    // COMMIT); other store operations queue behind it until it ends. The job uses the
    // connection directly: connection.cached(sql) for statements reused within and across
    // jobs, connection.prepare(sql) for one-off ones, bind values as parameters only.
    // Records can be read with Tag::fromRow(statement.row()) and so on.
    //
    // - After the commit, every reactive query that reads one of `touched` runs again;
    //   pass every table the job may write. A table given with the ids of every row the
    //   job may have written (Written::rows) lets the queries over it patch those rows in
    //   instead of running again.
    // - If the job throws, the transaction is rolled back and the exception reaches the
    //   awaiting caller unchanged; no query is notified.
    // - The job must not call back into AppDatabase (it runs on the worker) and must not
    //   begin or end transactions itself.
    // - The result R is returned to the awaiting caller on the UI thread (void allowed).
    //
    // Name the job before awaiting: GCC 12 destroys the captures of a closure written inside
    // a co_await expression twice, and only the optimised build shows the heap corruption.
    // The same goes for any temporary with a destructor built inline in the awaited call.
    //
    // Example:
    //   auto clearPending = [rows](SqlConnection& c) {
    //       auto& up = c.cached("UPDATE \"expenses\" SET \"pending\" = 0 WHERE \"id\" = ?");
    //       for (const QString& id : rows) { up.reset(); up.bindAll(id).execute(); }
    //   };
    //   co_await db.transaction(std::move(clearPending), TableSet(Table::expenses));
    template <typename Job, typename R = std::invoke_result_t<Job&, SqlConnection&>>
    QCoro::Task<R> transaction(Job job, Written touched) const
    {
        return runOn<R>(core_,
            wrapInTransaction<R>(std::function<R(SqlConnection&)>(std::move(job))),
            std::move(touched));
    }

    // The sync engine's apply step: runs `job(RemoteRows&)` as transaction() runs its job, with
    // the store's writer of received rows over that transaction's connection.
    template <typename Job, typename R = std::invoke_result_t<Job&, RemoteRows&>>
    QCoro::Task<R> applyRemote(Job job, Written touched) const
    {
        return transaction(
            [job = std::move(job)](SqlConnection& c) mutable -> R {
                RemoteRows rows(c);
                return job(rows);
            },
            std::move(touched));
    }

    // Builds a reactive query over custom SQL, for callers that need one beyond the above.
    template <typename T>
    WatchQuery<T> watch(TableSet reads, std::function<T(SqlConnection&)> query)
    {
        return WatchQuery<T>(core_, reads, std::move(query));
    }

private:
    AppDatabase(StoreWorker::Locate locate, Clock& clock);

    template <typename R>
    static std::function<R(SqlConnection&)> wrapInTransaction(std::function<R(SqlConnection&)> job)
    {
        return [job = std::move(job)](SqlConnection& db) -> R {
            db.execute("BEGIN IMMEDIATE");
            try {
                if constexpr (std::is_void_v<R>) {
                    job(db);
                    db.execute("COMMIT");
                } else {
                    R result = job(db);
                    db.execute("COMMIT");
                    return result;
                }
            } catch (...) {
                rollback(db);
                throw;
            }
        };
    }

    // Ends a failed transaction; its own failure must not hide the job's exception.
    static void rollback(SqlConnection& db) noexcept;

    // Runs one job on the worker (no transaction of its own beyond SQLite's implicit one).
    template <typename R>
    QCoro::Task<R> run(std::function<R(SqlConnection&)> job, Written touched = {})
    {
        return runOn<R>(core_, std::move(job), std::move(touched));
    }
    // Same, for coroutines that must not touch `this` after their first wait.
    template <typename R>
    static QCoro::Task<R> runOn(std::shared_ptr<detail::StoreCore> core,
        std::function<R(SqlConnection&)> job, Written touched = {})
    {
        // Named, not a temporary inside co_await: GCC mishandles those.
        detail::JobAwaiter<R> awaiter(std::move(core), std::move(job), std::move(touched));
        if constexpr (std::is_void_v<R>)
            co_await awaiter;
        else
            co_return co_await awaiter;
    }

    void keepSearch();

    std::shared_ptr<detail::StoreCore> core_;
    Clock& clock_;
    std::unique_ptr<QTimer> searchRelease_;
};

} // namespace dravik
