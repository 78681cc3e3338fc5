/*
 * Runs the store's queries and writes as jobs on the worker of a shared core, which gives each job
 * the SQLite connection. A watched query pairs its full SELECT, in most cases, with a patch that
 * brings the list up to date from the changed rows. Edits and deletions of expenses and wishes
 * stamp the row with the clock's time, mark it pending for the sync and name the rows written, so
 * that watchers know what to read again. Writes that must stand or fall together share one
 * transaction. Jobs run after the calling code has moved on, so they capture copies of their
 * values.
 */
#include "core/db/database.h"

#include "core/db/select_rows.h"
#include "core/db/store_backup.h"
#include "core/db/sync_refusals.h"
#include "core/db/table_scans.h"
#include "core/utils/clock.h"

#include <dravik/protocol/limits.h>

#include <QDir>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace dravik {

using detail::readAll;
using detail::selectByIds;
using detail::selectByIdsWhere;

namespace {

// Plain pointers to string literals in UTF-8; seedIfEmpty converts them to QString. The place in
// the array below becomes the tag's sort order, so moving an entry changes the order new
// installations start with.
struct DefaultTag {
    const char* id;
    const char* name;
    const char* color;
    const char* icon;
};

// Same ids on every installation, so that two devices seeding alone agree after a sync.
const std::array<DefaultTag, 6> kDefaultTags = {{
    {"7a000001-0000-4000-8000-000000000001", "Еда", "#F0B13F", "food"},
    {"7a000001-0000-4000-8000-000000000002", "Транспорт", "#419AED", "transport"},
    {"7a000001-0000-4000-8000-000000000003", "Дом", "#5AAE69", "home"},
    {"7a000001-0000-4000-8000-000000000004", "Развлечения", "#D977BF", "fun"},
    {"7a000001-0000-4000-8000-000000000005", "Здоровье", "#F5688A", "health"},
    {"7a000001-0000-4000-8000-000000000006", "Подписки", "#9585F4", "subs"},
}};

QString locateIn(const QString& folder)
{
    // Refused before QDir sees it: to QDir an empty path means the current directory, and the
    // store would be created wherever the program was started.
    if (folder.isEmpty())
        throw StoreError("The documents folder cannot be found");
    QDir().mkpath(folder);
    return QDir(folder).filePath(QString::fromLatin1(AppDatabase::kFileName));
}

// For statements without parameters: nothing is bound before the rows are read.
template <typename R> QList<R> selectAll(SqlConnection& db, std::string_view sql)
{
    return readAll<R>(db.cached(sql));
}

// INSERT of the present columns; with `conflictKey`, an existing row with that key gets
// exactly those columns instead. Only column names of our own tables go into the text;
// values are bound.
std::string insertSql(
    std::string_view table, const ColumnValues& columns, std::string_view conflictKey = {})
{
    // For the columns id and title of "expenses" with the key "id", the text becomes INSERT INTO
    // "expenses" ("id", "title") VALUES (?, ?) ON CONFLICT("id") DO UPDATE SET "id" =
    // excluded."id", "title" = excluded."title".
    std::string names, params, updates;
    for (const ColumnValue& c : columns) {
        // The three lists grow together, so one test for the first column serves them all.
        if (!names.empty()) {
            names += ", ";
            params += ", ";
            updates += ", ";
        }
        names += '"';
        names += c.column;
        names += '"';
        params += '?';
        updates += '"';
        updates += c.column;
        updates += "\" = excluded.\"";
        updates += c.column;
        updates += '"';
    }
    std::string sql
        = "INSERT INTO \"" + std::string(table) + "\" (" + names + ") VALUES (" + params + ")";
    if (!conflictKey.empty())
        sql += " ON CONFLICT(\"" + std::string(conflictKey) + "\") DO UPDATE SET " + updates;
    return sql;
}

void insertRow(SqlConnection& db, std::string_view table, const ColumnValues& columns,
    std::string_view conflictKey = {})
{
    // The text depends only on the table, the key and which columns are present, so rows of the
    // same shape share one statement.
    SqlStatement& s = db.cached(insertSql(table, columns, conflictKey));
    int i = 0;
    // Parameters count from 1 and follow the order in which insertSql wrote the names. The update
    // half needs no values of its own, since it reads them from `excluded`.
    for (const ColumnValue& c : columns)
        s.bind(++i, c.value);
    s.execute();
}

// Every column of a stored row, stamped with `now` and pending.
ColumnValues versionColumns(const Expense& e, std::int64_t now)
{
    return ExpensesCompanion::of(e).copyWith(now).toColumns();
}

ColumnValues versionColumns(const WishlistItem& w, std::int64_t now)
{
    return WishlistItemsCompanion::of(w).copyWith(now).toColumns();
}

} // namespace

AppDatabase::AppDatabase(StoreWorker::Locate locate, Clock& clock)
    : core_(std::make_shared<detail::StoreCore>(std::move(locate)))
    , clock_(clock)
{
}

AppDatabase::AppDatabase(QString filePath, Clock& clock)
    : AppDatabase([filePath] { return filePath; }, clock)
{
}

std::unique_ptr<AppDatabase> AppDatabase::inFolder(QString folder, Clock& clock)
{
    // Found on the worker by the first job, so a missing folder fails the operations, not
    // the creation.
    return std::unique_ptr<AppDatabase>(
        new AppDatabase([folder] { return locateIn(folder); }, clock));
}

AppDatabase::~AppDatabase()
{
    // Closed explicitly, because letting go of this object's pointer need not end the core:
    // watched queries and the search timer's callback hold it too.
    close();
}

// Throws nothing, so a caller already handling a failed statement keeps that first error. The
// transaction is asked about first because SQLite reports an error for a ROLLBACK outside one.
void AppDatabase::rollback(SqlConnection& db) noexcept
{
    try {
        if (db.inTransaction())
            db.execute("ROLLBACK");
    } catch (...) {
        // SQLite has already rolled back when ROLLBACK itself fails.
    }
}

void AppDatabase::close()
{
    // The destructor comes here again after an explicit close, so closing the worker has to bear a
    // second call.
    core_->worker.close();
}

bool AppDatabase::isClosed() const
{
    return core_->worker.isClosed();
}

std::int64_t AppDatabase::nowMs() const
{
    return clock_.nowMs();
}

// ---- reactive queries ----

WatchQuery<QList<Tag>> AppDatabase::watchTags()
{
    // Given no row patch, unlike the three watches below, so its order has no twin in C++ to keep
    // in step.
    return watch<QList<Tag>>(Table::tags, [](SqlConnection& db) {
        return selectAll<Tag>(
            db, R"(SELECT * FROM "tags" WHERE "deleted" = 0 ORDER BY "sort_order" ASC)");
    });
}

// The patches below restate each query's WHERE and ORDER BY in C++; the ORDER BYs end on the
// id so that the order is total and a patched list equals a fresh read, ties included. Day
// keys and ids are ASCII, where QString's order is SQLite's byte order.

// Months of expenses repeat a few texts many times over (days, currencies, tags, titles):
// one copy of each, shared, instead of one per row. A month window of a large store holds
// tens of thousands of rows.
static void shareRepeatedTexts(QList<Expense>& rows)
{
    QSet<QString> seen;
    auto share = [&seen](QString& text) {
        if (text.isEmpty())
            return;
        const auto it = seen.constFind(text);
        // QString shares its buffer implicitly: the assignment points this row at the first copy
        // and lets its own go. Of 1000 rows with one currency, 999 give up their buffers. Changing
        // one row's text later detaches it and leaves the others as they were.
        if (it != seen.constEnd())
            text = *it;
        else
            seen.insert(text);
    };
    // Ids are left out: they differ from row to row, so looking them up would cost time and save
    // nothing.
    for (Expense& e : rows) {
        share(e.title);
        share(e.currency);
        share(e.spentOn);
        share(e.recurrence);
        if (e.tagId)
            share(*e.tagId);
    }
}

// Both ends belong to the range, as BETWEEN and the two <= in the patch agree; with `from` after
// `to` the list is empty.
WatchQuery<QList<Expense>> AppDatabase::watchExpensesBetween(QString from, QString to)
{
    auto query = [from, to](SqlConnection& db) {
        SqlStatement& s = db.cached(R"(SELECT * FROM "expenses")"
                                    R"( WHERE "deleted" = 0 AND "spent_on" BETWEEN ? AND ?)"
                                    R"( ORDER BY "spent_on" DESC, "updated_at_ms" DESC, "id" ASC)");
        s.bindAll(from, to);
        QList<Expense> rows = readAll<Expense>(s);
        shareRepeatedTexts(rows);
        return rows;
    };
    // The condition stands in three places: the full query, the test of a single row and the
    // reading of changed ids. A change to one has to reach the others, or a patched list would
    // differ from a fresh one.
    RowPatch<Expense> patch{
        Table::expenses,
        [from, to](const Expense& e) { return !e.deleted && from <= e.spentOn && e.spentOn <= to; },
        [](const Expense& a, const Expense& b) {
            // DESC in the query becomes > here. Of two expenses on one day with stamps 500 and
            // 900, the one with 900 comes first; with equal stamps the smaller id does.
            if (a.spentOn != b.spentOn)
                return a.spentOn > b.spentOn;
            if (a.updatedAtMs != b.updatedAtMs)
                return a.updatedAtMs > b.updatedAtMs;
            return a.id < b.id;
        },
        [from, to](SqlConnection& db, const QStringList& ids) {
            // A changed row that was deleted or moved to a day outside the range is missing from
            // this result, which is how its leaving the list shows.
            return selectByIdsWhere<Expense>(
                db, "expenses", ids, R"("deleted" = 0 AND "spent_on" BETWEEN ? AND ?)", from, to);
        },
    };
    return WatchQuery<QList<Expense>>(core_, Table::expenses, std::move(query), std::move(patch));
}

WatchQuery<QList<WishlistItem>> AppDatabase::watchWishlist()
{
    auto query = [](SqlConnection& db) {
        return selectAll<WishlistItem>(db,
            R"(SELECT * FROM "wishlist_items" WHERE "deleted" = 0)"
            R"( ORDER BY "purchased" ASC, "priority" ASC, "updated_at_ms" DESC, "id" ASC)");
    };
    RowPatch<WishlistItem> patch{
        Table::wishlistItems,
        [](const WishlistItem& w) { return !w.deleted; },
        [](const WishlistItem& a, const WishlistItem& b) {
            // SQL sorts 0 before 1, so wishes still open come first: where the flags differ, `a`
            // goes ahead exactly when it is the one not purchased.
            if (a.purchased != b.purchased)
                return !a.purchased;
            if (a.priority != b.priority)
                return a.priority < b.priority;
            if (a.updatedAtMs != b.updatedAtMs)
                return a.updatedAtMs > b.updatedAtMs;
            return a.id < b.id;
        },
        [](SqlConnection& db, const QStringList& ids) {
            // No condition is passed here, unlike in the expenses' patches; it is the test of
            // `deleted` above that keeps deleted wishes out of the list.
            return selectByIds<WishlistItem>(db, "wishlist_items", ids);
        },
    };
    return WatchQuery<QList<WishlistItem>>(
        core_, Table::wishlistItems, std::move(query), std::move(patch));
}

static QList<Expense> selectRecurring(SqlConnection& db)
{
    // One query for both watchRecurring and recurringTemplatesOnce, so the two agree on which rows
    // count and on their order. The patch in watchRecurring repeats its condition and order and
    // has to change with it.
    return selectAll<Expense>(db,
        R"(SELECT * FROM "expenses" WHERE "deleted" = 0 AND "recurrence" <> 'none')"
        R"( ORDER BY "spent_on" ASC, "id" ASC)");
}

WatchQuery<QList<Expense>> AppDatabase::watchRecurring()
{
    RowPatch<Expense> patch{
        Table::expenses,
        [](const Expense& e) { return !e.deleted && e.recurrence != QLatin1String("none"); },
        [](const Expense& a, const Expense& b) {
            // Oldest day first, the reverse of the month's list.
            if (a.spentOn != b.spentOn)
                return a.spentOn < b.spentOn;
            return a.id < b.id;
        },
        [](SqlConnection& db, const QStringList& ids) {
            return selectByIdsWhere<Expense>(
                db, "expenses", ids, R"("deleted" = 0 AND "recurrence" <> 'none')");
        },
    };
    return WatchQuery<QList<Expense>>(core_, Table::expenses, &selectRecurring, std::move(patch));
}

// ---- one-shot queries ----

QCoro::Task<QList<Expense>> AppDatabase::recurringTemplatesOnce()
{
    return run<QList<Expense>>(&selectRecurring);
}

QCoro::Task<QList<Expense>> AppDatabase::recentExpensesOnce()
{
    return detail::newestExpenses(core_, kRecentExpensesLimit);
}

QCoro::Task<QList<Expense>> AppDatabase::allExpensesOnce()
{
    // Holds the whole table in memory at once. Rows of one day come in no promised order, as the
    // sort has no second key.
    return run<QList<Expense>>([](SqlConnection& db) {
        return selectAll<Expense>(
            db, R"(SELECT * FROM "expenses" WHERE "deleted" = 0 ORDER BY "spent_on" ASC)");
    });
}

QCoro::Task<> AppDatabase::forEachExpenseByDay(std::function<void(const Expense&)> each)
{
    return detail::expensesByDay(core_, std::move(each));
}

QCoro::Task<QList<Expense>> AppDatabase::expensesByIdsOnce(QStringList ids)
{
    // Nothing to look for, so no job is queued and the worker is not waited for.
    if (ids.isEmpty())
        co_return QList<Expense>();
    ids.removeDuplicates(); // a row found by two chunks would come back twice
    std::function<QList<Expense>(SqlConnection&)> job
        = [ids](SqlConnection& db) { return selectByIds<Expense>(db, "expenses", ids); };
    auto task = run<QList<Expense>>(std::move(job));
    co_return co_await task;
}

QCoro::Task<QList<WishlistItem>> AppDatabase::wishlistByIdsOnce(QStringList ids)
{
    if (ids.isEmpty())
        co_return QList<WishlistItem>();
    ids.removeDuplicates();
    std::function<QList<WishlistItem>(SqlConnection&)> job
        = [ids](SqlConnection& db) { return selectByIds<WishlistItem>(db, "wishlist_items", ids); };
    auto task = run<QList<WishlistItem>>(std::move(job));
    co_return co_await task;
}

QCoro::Task<QList<Tag>> AppDatabase::pendingTags()
{
    // Deleted rows are included, here and in the other two pending queries: a deletion is itself a
    // change that the sync has to send.
    return run<QList<Tag>>([](SqlConnection& db) {
        return selectAll<Tag>(db, R"(SELECT * FROM "tags" WHERE "pending" = 1)");
    });
}

QCoro::Task<QList<Expense>> AppDatabase::pendingExpenses()
{
    return run<QList<Expense>>([](SqlConnection& db) {
        return selectAll<Expense>(db, R"(SELECT * FROM "expenses" WHERE "pending" = 1)");
    });
}

QCoro::Task<QList<Tag>> AppDatabase::pendingTagsAfter(QString afterId, int limit)
{
    // The three paged readers go through one template and differ only in row type and table name,
    // so a change to the paging reaches tags, expenses and wishes alike.
    return detail::pendingRowsAfter<Tag>(core_, "tags", std::move(afterId), limit);
}

QCoro::Task<QList<Expense>> AppDatabase::pendingExpensesAfter(QString afterId, int limit)
{
    return detail::pendingRowsAfter<Expense>(core_, "expenses", std::move(afterId), limit);
}

QCoro::Task<QList<WishlistItem>> AppDatabase::pendingWishlistAfter(QString afterId, int limit)
{
    return detail::pendingRowsAfter<WishlistItem>(
        core_, "wishlist_items", std::move(afterId), limit);
}

QCoro::Task<SyncBacklog> AppDatabase::syncBacklogOnce()
{
    return detail::syncBacklog(core_);
}

QCoro::Task<QList<WishlistItem>> AppDatabase::pendingWishlist()
{
    return run<QList<WishlistItem>>([](SqlConnection& db) {
        return selectAll<WishlistItem>(db, R"(SELECT * FROM "wishlist_items" WHERE "pending" = 1)");
    });
}

// ---- writes ----

QCoro::Task<> AppDatabase::upsertExpense(ExpensesCompanion changes)
{
    const ExpensesCompanion stamped = changes.copyWith(nowMs());
    // Checked for an edit as well, since whether the id already exists is known only inside the
    // job. A row that fails the check never reaches the worker.
    stamped.checkInsert();
    std::function<void(SqlConnection&)> job
        = [columns = stamped.toColumns(), id = stamped.id.value()](SqlConnection& db) {
              insertRow(db, "expenses", columns, "id");
              // A refusal noted for the earlier version says nothing about the new one, so it is
              // dropped in the same job that writes the row.
              sync_refusals::forget(db, QStringLiteral("expenses"), id);
          };
    // Names the row and not just its table, so that a patched watch can read this one id again
    // instead of running its whole query.
    auto task = run<void>(std::move(job), Written().rows(Table::expenses, {stamped.id.value()}));
    co_await task;
}

QCoro::Task<> AppDatabase::upsertWishlistItem(WishlistItemsCompanion changes)
{
    const WishlistItemsCompanion stamped = changes.copyWith(nowMs());
    stamped.checkInsert();
    std::function<void(SqlConnection&)> job
        = [columns = stamped.toColumns(), id = stamped.id.value()](SqlConnection& db) {
              insertRow(db, "wishlist_items", columns, "id");
              sync_refusals::forget(db, QStringLiteral("wishlist_items"), id);
          };
    auto task
        = run<void>(std::move(job), Written().rows(Table::wishlistItems, {stamped.id.value()}));
    co_await task;
}

QCoro::Task<> AppDatabase::softDeleteExpense(QString id)
{
    // The time is taken when the deletion is asked for, not when the worker gets to it. An unknown
    // id matches no row, and the job still succeeds.
    return run<void>(
        [id, now = nowMs()](SqlConnection& db) {
            // A deletion keeps no more text than the server holds: an old row past its limits
            // would otherwise be refused as a tombstone too, and never deleted elsewhere.
            db.cached(R"(UPDATE "expenses" SET "updated_at_ms" = ?, "deleted" = 1, "pending" = 1,)"
                      R"( "title" = substr("title", 1, ?), "note" = substr("note", 1, ?))"
                      R"( WHERE "id" = ?)")
                .bindAll(now, std::int64_t(protocol::kMaxTitleChars),
                    std::int64_t(protocol::kMaxNoteChars), id)
                .execute();
            sync_refusals::forget(db, QStringLiteral("expenses"), id);
        },
        Written().rows(Table::expenses, {id}));
}

QCoro::Task<> AppDatabase::softDeleteWishlistItem(QString id)
{
    return run<void>(
        [id, now = nowMs()](SqlConnection& db) {
            // The values are bound in the order of the question marks: stamp, title limit, note
            // limit, id. substr counts characters from 1 and leaves a shorter text whole.
            db.cached(R"(UPDATE "wishlist_items" SET "updated_at_ms" = ?, "deleted" = 1,)"
                      R"( "pending" = 1, "title" = substr("title", 1, ?),)"
                      R"( "note" = substr("note", 1, ?) WHERE "id" = ?)")
                .bindAll(now, std::int64_t(protocol::kMaxTitleChars),
                    std::int64_t(protocol::kMaxNoteChars), id)
                .execute();
            sync_refusals::forget(db, QStringLiteral("wishlist_items"), id);
        },
        Written().rows(Table::wishlistItems, {id}));
}

QCoro::Task<> AppDatabase::purchaseWishlistItem(
    ExpensesCompanion expense, WishlistItemsCompanion item)
{
    // One reading of the clock for both rows, so the expense and the wish it came from carry the
    // same stamp.
    const std::int64_t now = nowMs();
    const ExpensesCompanion stampedExpense = expense.copyWith(now);
    const WishlistItemsCompanion stampedItem = item.copyWith(now);
    stampedExpense.checkInsert();
    stampedItem.checkInsert();
    std::function<void(SqlConnection&)> job
        = [expenseColumns = stampedExpense.toColumns(), itemColumns = stampedItem.toColumns(),
              expenseId = stampedExpense.id.value(),
              itemId = stampedItem.id.value()](SqlConnection& db) {
              insertRow(db, "expenses", expenseColumns, "id");
              insertRow(db, "wishlist_items", itemColumns, "id");
              sync_refusals::forget(db, QStringLiteral("expenses"), expenseId);
              sync_refusals::forget(db, QStringLiteral("wishlist_items"), itemId);
          };
    Written written;
    written.rows(Table::expenses, {stampedExpense.id.value()})
        .rows(Table::wishlistItems, {stampedItem.id.value()});
    // One transaction for the two rows: a failure in the second insert takes back the first, so no
    // expense is left beside a wish that still counts as open.
    auto task = runOn<void>(core_, wrapInTransaction<void>(std::move(job)), std::move(written));
    co_await task;
}

// ---- recently deleted ----

QCoro::Task<bool> AppDatabase::search(SearchQuery query, SearchGeneration generation,
    std::uint64_t mine, std::function<void(const SearchFinds&)> found)
{
    // Stops a release still waiting on the timer, which could otherwise drop the search's data
    // while it is in use.
    keepSearch();
    return detail::searchStore(
        core_, std::move(query), std::move(generation), mine, std::move(found));
}

QCoro::Task<> AppDatabase::prepareSearch()
{
    keepSearch();
    return detail::prepareSearch(core_);
}

QCoro::Task<> AppDatabase::releaseSearch()
{
    // The release happens now, so one still waiting on the timer has nothing more to do.
    keepSearch();
    return detail::releaseSearch(core_);
}

void AppDatabase::releaseSearchAfter(std::chrono::milliseconds after)
{
    // Made on the first request and reused afterwards. A QTimer belongs to the thread that created
    // it and needs that thread's event loop, so the calls that start and stop it have to come from
    // there.
    if (!searchRelease_) {
        searchRelease_ = std::make_unique<QTimer>();
        searchRelease_->setSingleShot(true);
        // Captures the shared core and not `this`. The connection ends with the timer, so nothing
        // is posted after the timer has been destroyed.
        QObject::connect(searchRelease_.get(), &QTimer::timeout, [core = core_] {
            // Nobody waits for it; a closed store has nothing left to drop.
            core->worker.post(detail::releaseSearchJob(), [](std::exception_ptr) {});
        });
    }
    // Starting a running timer begins its wait anew: asked at 0 s and again at 3 s for a delay of
    // 10 s, it fires once, at 13 s.
    searchRelease_->start(after);
}

bool AppDatabase::searchReleasePending() const
{
    // False also before the first request, when there is no timer yet, and again once it has fired
    // or been stopped.
    return searchRelease_ && searchRelease_->isActive();
}

void AppDatabase::keepSearch()
{
    if (searchRelease_)
        searchRelease_->stop();
}

QCoro::Task<std::size_t> AppDatabase::searchRowsHeld()
{
    return detail::searchRowsHeld(core_);
}

QCoro::Task<QList<Expense>> AppDatabase::deletedExpensesSince(std::int64_t sinceMs, int limit)
{
    return detail::deletedRowsSince<Expense>(core_, "expenses", sinceMs, limit);
}

QCoro::Task<QList<WishlistItem>> AppDatabase::deletedWishlistSince(std::int64_t sinceMs, int limit)
{
    return detail::deletedRowsSince<WishlistItem>(core_, "wishlist_items", sinceMs, limit);
}

QCoro::Task<QStringList> AppDatabase::restoreDeleted(QList<DeletedRef> rows)
{
    QStringList expenseIds, wishIds;
    // Sorted by table here only for the notice to the watchers; the job goes through `rows` in the
    // caller's order.
    for (const DeletedRef& r : rows)
        (r.table == Table::wishlistItems ? wishIds : expenseIds).append(r.id);
    std::function<QStringList(SqlConnection&)> job = [rows, now = nowMs()](SqlConnection& db) {
        QStringList restored;
        for (const DeletedRef& r : rows) {
            const bool wish = r.table == Table::wishlistItems;
            SqlStatement& up = db.cached(wish
                    ? R"(UPDATE "wishlist_items" SET "deleted" = 0, "updated_at_ms" = ?,)"
                      R"( "pending" = 1 WHERE "id" = ? AND "deleted" = 1 AND "updated_at_ms" = ?)"
                    : R"(UPDATE "expenses" SET "deleted" = 0, "updated_at_ms" = ?,)"
                      R"( "pending" = 1 WHERE "id" = ? AND "deleted" = 1 AND "updated_at_ms" = ?)");
            // A soft deletion stamps the row, so its stamp is also the time of the deletion. A
            // reference made at 1000 restores nothing if the row has been stamped 1500 since: the
            // WHERE does not match, and a later change is not overwritten.
            up.bindAll(now, r.id, r.deletedAtMs).execute();
            // Counts the rows of the statement just executed, so it has to be read before the
            // connection runs another. Ids that matched nothing are left out of the result.
            if (db.changes() > 0)
                restored.append(r.id);
        }
        return restored;
    };
    // Names all the ids asked for, because which of them get restored is known only after the job
    // has run. Reading an unchanged row again merely finds it as it was.
    Written written;
    if (!expenseIds.isEmpty())
        written.rows(Table::expenses, expenseIds);
    if (!wishIds.isEmpty())
        written.rows(Table::wishlistItems, wishIds);
    auto task = runOn<QStringList>(
        core_, wrapInTransaction<QStringList>(std::move(job)), std::move(written));
    co_return co_await task;
}

// ---- earlier versions ----

QCoro::Task<std::optional<std::int64_t>> AppDatabase::putBackRows(QList<RowVersion> rows)
{
    // Ids are collected by table for the watchers; a version that is not an Expense is taken to be
    // a WishlistItem, and std::get throws if it is something else.
    QStringList expenseIds, wishIds;
    for (const RowVersion& v : rows) {
        if (const auto* e = std::get_if<Expense>(&v.row))
            expenseIds.append(e->id);
        else
            wishIds.append(std::get<WishlistItem>(v.row).id);
    }
    using Result = std::optional<std::int64_t>;
    // Gives the stamp that all the rows now carry, which a caller can hand in as expectedAtMs for
    // a further step, or nullopt when a row was refused.
    std::function<Result(SqlConnection&)> job = [rows, now = nowMs()](SqlConnection& db) -> Result {
        // Every row is checked before any is written, so a refusal writes nothing at all.
        for (const RowVersion& v : rows) {
            const bool wish = std::holds_alternative<WishlistItem>(v.row);
            const QString id
                = wish ? std::get<WishlistItem>(v.row).id : std::get<Expense>(v.row).id;
            SqlStatement& read
                = db.cached(wish ? R"(SELECT "updated_at_ms" FROM "wishlist_items" WHERE "id" = ?)"
                                 : R"(SELECT "updated_at_ms" FROM "expenses" WHERE "id" = ?)");
            const auto stamp = read.bindAll(id).first(
                [](const SqlRow& row) { return row.int64("updated_at_ms"); });
            // Refuses a row that is gone as well as one changed since: with 2000 expected and 2500
            // stored, the whole list is turned down, even if the other rows match.
            if (!stamp || *stamp != v.expectedAtMs)
                return std::nullopt;
        }
        for (const RowVersion& v : rows) {
            if (const auto* e = std::get_if<Expense>(&v.row)) {
                // All columns are written, `deleted` among them, so putting back a deleted version
                // deletes the row again and putting back a live one revives it. The stamp is the
                // present time, not the old version's.
                insertRow(db, "expenses", versionColumns(*e, now), "id");
                sync_refusals::forget(db, QStringLiteral("expenses"), e->id);
            } else {
                const auto& w = std::get<WishlistItem>(v.row);
                insertRow(db, "wishlist_items", versionColumns(w, now), "id");
                sync_refusals::forget(db, QStringLiteral("wishlist_items"), w.id);
            }
        }
        return now;
    };
    Written written;
    if (!expenseIds.isEmpty())
        written.rows(Table::expenses, expenseIds);
    if (!wishIds.isEmpty())
        written.rows(Table::wishlistItems, wishIds);
    // Checks and writes share one transaction, so a failure halfway through the writes leaves none
    // of the versions in place.
    auto task = runOn<Result>(core_, wrapInTransaction<Result>(std::move(job)), std::move(written));
    co_return co_await task;
}

// ---- snapshots ----

QCoro::Task<> AppDatabase::backupTo(
    QString path, std::function<void(int, int)> progress, int pagesPerStep)
{
    return detail::backupStore(core_, std::move(path), std::move(progress), pagesPerStep);
}

QCoro::Task<> AppDatabase::restoreFrom(QString path)
{
    return detail::restoreStore(core_, std::move(path));
}

// ---- key-value pairs ----

QCoro::Task<std::optional<QString>> AppDatabase::getValue(QString key)
{
    return run<std::optional<QString>>([key](SqlConnection& db) {
        // A missing key gives nullopt, which a caller can tell from a stored empty text.
        return db.cached(R"(SELECT "value" FROM "key_values" WHERE "key" = ?)")
            .bindAll(key)
            .first([](const SqlRow& row) { return row.text("value"); });
    });
}

QCoro::Task<> AppDatabase::setValue(QString key, QString value)
{
    // A pair carries only its key and value: no stamp and no pending mark are set, unlike for
    // expenses and wishes. Setting an existing key replaces its value.
    const KeyValuesCompanion pair = KeyValuesCompanion::insert(key, value);
    return run<void>([columns = pair.toColumns()](
                         SqlConnection& db) { insertRow(db, "key_values", columns, "key"); },
        Table::keyValues);
}

QCoro::Task<> AppDatabase::deleteValue(QString key)
{
    return run<void>(
        [key](SqlConnection& db) {
            // Removes the row outright, leaving no tombstone; a key that is not there is no error.
            db.cached(R"(DELETE FROM "key_values" WHERE "key" = ?)").bindAll(key).execute();
        },
        Table::keyValues);
}

QCoro::Task<> AppDatabase::deleteValueSecurely(QString key)
{
    return run<void>(
        [key](SqlConnection& db) {
            // The pragma takes no parameters: both settings are constants. The connection's
            // own setting (SQLite's build default) comes back afterwards.
            const bool wasOn
                = db.prepare("PRAGMA secure_delete")
                      .first([](const SqlRow& row) { return row.int64("secure_delete") != 0; })
                      .value_or(false);
            // Has to come before the DELETE: with this setting SQLite overwrites deleted content
            // with zeros as it goes, where otherwise the old bytes may stay in the file's free
            // space.
            db.execute("PRAGMA secure_delete = ON");
            std::exception_ptr failure;
            try {
                db.cached(R"(DELETE FROM "key_values" WHERE "key" = ?)").bindAll(key).execute();
            } catch (...) {
                // Held back so that the setting is put back after a failed deletion too; the error
                // goes on to the caller below.
                failure = std::current_exception();
            }
            // The connection serves later jobs as well, and leaving the setting on would make
            // their deletions pay for the extra writing.
            if (!wasOn)
                db.execute("PRAGMA secure_delete = OFF");
            if (failure)
                std::rethrow_exception(failure);
        },
        Table::keyValues);
}

// ---- seeding ----

static std::int64_t countTags(SqlConnection& db)
{
    // Deleted rows count: a store that ever held a tag is never seeded again.
    return *db.cached(R"(SELECT COUNT(*) AS "n" FROM "tags")").first([](const SqlRow& row) {
        // COUNT(*) gives one row even for an empty table, so the optional dereferenced above holds
        // a value.
        return row.int64("n");
    });
}

QCoro::Task<> AppDatabase::seedIfEmpty()
{
    // Only the shared core and values taken before it are used past the first wait.
    auto core = core_;
    const std::int64_t now = nowMs();
    // Takes the core as an argument, so the job and the code after the wait do not depend on this
    // object still being there.
    auto countTask = runOn<std::int64_t>(core, &countTags);
    const std::int64_t count = co_await countTask;
    if (count > 0)
        co_return;

    QList<ColumnValues> rows;
    for (std::size_t i = 0; i < kDefaultTags.size(); ++i) {
        const DefaultTag& t = kDefaultTags[i];
        TagsCompanion tag;
        tag.id = QString::fromUtf8(t.id);
        tag.name = QString::fromUtf8(t.name);
        tag.color = QString::fromUtf8(t.color);
        tag.icon = QString::fromUtf8(t.icon);
        // Counted from 0: the first default tag gets 0 and the last of the six gets 5.
        tag.sortOrder = std::int64_t(i);
        tag.updatedAtMs = now;
        tag.checkInsert();
        rows.append(tag.toColumns());
    }
    std::function<void(SqlConnection&)> insert = [rows](SqlConnection& db) {
        // No conflict key is given, so an id already in the table makes the insert fail instead of
        // overwriting that tag.
        for (const ColumnValues& columns : rows)
            insertRow(db, "tags", columns);
    };
    // One transaction for all six, so a failure leaves no partial set behind; a later start would
    // count such a set as seeded and never complete it.
    auto insertTask = runOn<void>(core, wrapInTransaction<void>(std::move(insert)), Table::tags);
    co_await insertTask;
}

} // namespace dravik
